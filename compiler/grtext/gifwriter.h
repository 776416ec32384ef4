#pragma once
// Colour reduction to an 8-bit palette and the GIF encoder of the
// graphic-text pictures, which writes the image data in run-length coding. A picture with at most 256 colours keeps
// them exactly; a richer one is quantised (median cut) and every pixel takes the nearest palette colour, without
// dithering. A transparent colour keeps a palette entry of its own that only its own pixels use.

#include <QByteArray>
#include <QImage>
#include <cstdint>
#include <optional>
#include <vector>

namespace qx {

struct TIndexedImage {
  int Width = 0;
  int Height = 0;
  std::vector<QRgb> Palette;         // opaque colours, at most 256
  std::vector<std::uint8_t> Pixels;  // Width * Height indexes, row by row
  int TransparentIndex = -1;         // -1: none
};

// Raises EqxException when the quantiser fails.
TIndexedImage ReduceColors(const QImage& image, std::optional<QRgb> transparent);
// An 8-bit indexed QImage of the same picture (the transparent entry stays opaque).
QImage IndexedToQImage(const TIndexedImage& image);
// A GIF89a stream, its image data in run-length coding; the transparent entry
// is marked in a graphic control extension. Raises EqxException for an empty picture.
QByteArray EncodeGif(const TIndexedImage& image);

}  // namespace qx
