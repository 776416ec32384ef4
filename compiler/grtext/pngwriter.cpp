/*
 * Encodes a palette picture as a complete PNG held in memory. The signature is followed by the
 * header, the palette, the optional transparency, one compressed data chunk and the end chunk, in
 * the order PNG demands. The pixels are first gathered pass by pass into one raw buffer, so that
 * zlib compresses the picture in a single call.
 */
#include "compiler/grtext/pngwriter.h"

#include <zlib.h>

#include <cstdint>
#include <string>

#include "foundation/exceptions.h"

namespace qx {

namespace {

// Most significant byte first, as PNG stores its numbers: 300 is written as 00 00 01 2C.
void PutLong(QByteArray& bytes, std::uint32_t value) {
  for (int shift = 24; shift >= 0; shift -= 8) bytes.append(static_cast<char>((value >> shift) & 0xFF));
}

// The length counts the data alone, while the checksum covers the four type letters and the data;
// hence the two are joined in body before crc32 runs.
void PutChunk(QByteArray& png, const char* type, const QByteArray& data) {
  PutLong(png, static_cast<std::uint32_t>(data.size()));
  QByteArray body(type, 4);
  body += data;
  png += body;
  PutLong(png, static_cast<std::uint32_t>(
                   crc32(0L, reinterpret_cast<const Bytef*>(body.constData()), static_cast<uInt>(body.size()))));
}

// Start column, start row, column step and row step of the seven passes.
constexpr int kPasses[7][4] = {{0, 0, 8, 8}, {4, 0, 8, 8}, {0, 4, 4, 8}, {2, 0, 4, 4},
                               {0, 2, 2, 4}, {1, 0, 2, 2}, {0, 1, 1, 2}};

}  // namespace

QByteArray EncodeInterlacedPng(const TIndexedImage& image) {
  if (image.Width <= 0 || image.Height <= 0 || image.Palette.empty() || image.Palette.size() > 256)
    throw EqxException("An empty picture cannot be written as PNG.");
  // The pass loop below indexes Pixels by row times width plus column without a check of its own,
  // so it depends on this one.
  if (image.Pixels.size() != static_cast<size_t>(image.Width) * static_cast<size_t>(image.Height))
    throw EqxException("The picture's pixels do not fill its size.");

  QByteArray png("\x89PNG\r\n\x1a\n", 8);
  QByteArray header;
  PutLong(header, static_cast<std::uint32_t>(image.Width));
  PutLong(header, static_cast<std::uint32_t>(image.Height));
  header.append('\x08');  // bit depth
  header.append('\x03');  // palette colour
  header.append('\0');    // deflate
  header.append('\0');    // adaptive filtering
  header.append('\x01');  // Adam7
  PutChunk(png, "IHDR", header);

  QByteArray palette;
  for (const QRgb c : image.Palette) {
    palette.append(static_cast<char>(qRed(c)));
    palette.append(static_cast<char>(qGreen(c)));
    palette.append(static_cast<char>(qBlue(c)));
  }
  PutChunk(png, "PLTE", palette);
  // An index outside the palette, such as -1, means no transparent entry and no chunk. The chunk
  // may end early, as entries past its end are opaque: index 2 gives FF FF 00.
  if (image.TransparentIndex >= 0 && image.TransparentIndex < static_cast<int>(image.Palette.size())) {
    // Every entry before the transparent one stays opaque.
    QByteArray alpha(image.TransparentIndex + 1, '\xFF');
    alpha[image.TransparentIndex] = '\0';
    PutChunk(png, "tRNS", alpha);
  }

  // Each pass is a small image of its own; an empty pass has no rows at all.
  QByteArray raw;
  for (const auto& pass : kPasses) {
    const int x0 = pass[0], y0 = pass[1], dx = pass[2], dy = pass[3];
    // Without this test a picture narrower than the start column would still get filter bytes for
    // rows without pixels. A 1 x 1 picture fills only the first pass: one filter byte and one
    // pixel.
    if (x0 >= image.Width || y0 >= image.Height) continue;
    for (int y = y0; y < image.Height; y += dy) {
      raw.append('\0');  // no filter
      for (int x = x0; x < image.Width; x += dx)
        raw.append(static_cast<char>(
            image.Pixels[static_cast<size_t>(y) * static_cast<size_t>(image.Width) + static_cast<size_t>(x)]));
    }
  }
  // size goes in as the room available and comes out as the bytes used, so packed is cut to it
  // afterwards.
  uLongf size = compressBound(static_cast<uLong>(raw.size()));
  QByteArray packed(static_cast<qsizetype>(size), '\0');
  if (compress2(reinterpret_cast<Bytef*>(packed.data()), &size, reinterpret_cast<const Bytef*>(raw.constData()),
                static_cast<uLong>(raw.size()), Z_BEST_COMPRESSION) != Z_OK)
    throw EqxException("The picture cannot be compressed as PNG.");
  packed.resize(static_cast<qsizetype>(size));
  PutChunk(png, "IDAT", packed);
  PutChunk(png, "IEND", {});
  return png;
}

}  // namespace qx
