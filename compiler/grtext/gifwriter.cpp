#include "compiler/grtext/gifwriter.h"

#include <gif_lib.h>

#include <limits>
#include <memory>
#include <unordered_map>

#include "foundation/exceptions.h"
#include "foundation/format.h"

namespace qx {

namespace {

constexpr int kMaxColors = 256;

QRgb Opaque(QRgb c) {
  return c | 0xFF000000u;
}

int Distance(QRgb a, QRgb b) {
  const int dr = qRed(a) - qRed(b), dg = qGreen(a) - qGreen(b), db = qBlue(a) - qBlue(b);
  return dr * dr + dg * dg + db * db;
}

// Median cut over the picture's colours, then the palette colour nearest to each pixel.
void Quantize(const QImage& rgb, std::optional<QRgb> transparent, TIndexedImage& out) {
  const int w = rgb.width(), h = rgb.height();
  const size_t n = static_cast<size_t>(w) * static_cast<size_t>(h);
  std::vector<GifByteType> red(n), green(n), blue(n), mapped(n);
  for (int y = 0; y < h; ++y) {
    const auto* line = reinterpret_cast<const QRgb*>(rgb.constScanLine(y));
    for (int x = 0; x < w; ++x) {
      const size_t i = static_cast<size_t>(y) * static_cast<size_t>(w) + static_cast<size_t>(x);
      red[i] = static_cast<GifByteType>(qRed(line[x]));
      green[i] = static_cast<GifByteType>(qGreen(line[x]));
      blue[i] = static_cast<GifByteType>(qBlue(line[x]));
    }
  }
  int size = transparent ? kMaxColors - 1 : kMaxColors;
  std::vector<GifColorType> map(kMaxColors);
  if (GifQuantizeBuffer(static_cast<unsigned>(w), static_cast<unsigned>(h), &size, red.data(), green.data(),
                        blue.data(), mapped.data(), map.data()) != GIF_OK)
    throw EqxException("The colours of the picture cannot be reduced.");
  out.Palette.clear();
  for (int i = 0; i < size; ++i) out.Palette.push_back(qRgb(map[i].Red, map[i].Green, map[i].Blue));
  const int quantized = static_cast<int>(out.Palette.size());
  if (transparent) {
    out.TransparentIndex = quantized;
    out.Palette.push_back(Opaque(*transparent));
  }
  std::unordered_map<QRgb, std::uint8_t> nearest;
  for (int y = 0; y < h; ++y) {
    const auto* line = reinterpret_cast<const QRgb*>(rgb.constScanLine(y));
    for (int x = 0; x < w; ++x) {
      const QRgb c = Opaque(line[x]);
      std::uint8_t index = 0;
      if (transparent && c == Opaque(*transparent)) {
        index = static_cast<std::uint8_t>(out.TransparentIndex);
      } else if (const auto found = nearest.find(c); found != nearest.end()) {
        index = found->second;
      } else {
        int best = std::numeric_limits<int>::max();
        for (int i = 0; i < quantized; ++i)
          if (const int d = Distance(c, out.Palette[static_cast<size_t>(i)]); d < best) {
            best = d;
            index = static_cast<std::uint8_t>(i);
          }
        nearest.emplace(c, index);
      }
      out.Pixels[static_cast<size_t>(y) * static_cast<size_t>(w) + static_cast<size_t>(x)] = index;
    }
  }
}

int WriteToBuffer(GifFileType* gif, const GifByteType* data, int length) {
  static_cast<QByteArray*>(gif->UserData)->append(reinterpret_cast<const char*>(data), length);
  return length;
}

struct TMapFree {
  void operator()(ColorMapObject* map) const { GifFreeMapObject(map); }
};

}  // namespace

TIndexedImage ReduceColors(const QImage& image, std::optional<QRgb> transparent) {
  const QImage rgb = image.convertToFormat(QImage::Format_RGB32);
  TIndexedImage out;
  out.Width = rgb.width();
  out.Height = rgb.height();
  out.Pixels.resize(static_cast<size_t>(out.Width) * static_cast<size_t>(out.Height));
  if (rgb.isNull()) return out;

  // Few colours (the usual caption on a plain or skinned face) stay exact.
  std::unordered_map<QRgb, std::uint8_t> exact;
  bool tooMany = false;
  for (int y = 0; y < rgb.height() && !tooMany; ++y) {
    const auto* line = reinterpret_cast<const QRgb*>(rgb.constScanLine(y));
    for (int x = 0; x < rgb.width(); ++x) {
      const QRgb c = Opaque(line[x]);
      if (exact.count(c)) continue;
      if (exact.size() == kMaxColors) {
        tooMany = true;
        break;
      }
      exact.emplace(c, static_cast<std::uint8_t>(out.Palette.size()));
      out.Palette.push_back(c);
    }
  }
  if (tooMany) {
    Quantize(rgb, transparent, out);
    return out;
  }
  for (int y = 0; y < rgb.height(); ++y) {
    const auto* line = reinterpret_cast<const QRgb*>(rgb.constScanLine(y));
    for (int x = 0; x < rgb.width(); ++x)
      out.Pixels[static_cast<size_t>(y) * static_cast<size_t>(out.Width) + static_cast<size_t>(x)] =
          exact[Opaque(line[x])];
  }
  if (transparent)
    if (const auto found = exact.find(Opaque(*transparent)); found != exact.end()) out.TransparentIndex = found->second;
  return out;
}

QImage IndexedToQImage(const TIndexedImage& image) {
  QImage out(image.Width, image.Height, QImage::Format_Indexed8);
  if (out.isNull()) return out;
  out.setColorTable(QList<QRgb>(image.Palette.begin(), image.Palette.end()));
  for (int y = 0; y < image.Height; ++y)
    std::copy_n(image.Pixels.begin() + static_cast<std::ptrdiff_t>(y) * image.Width, image.Width, out.scanLine(y));
  return out;
}

QByteArray EncodeGif(const TIndexedImage& image) {
  if (image.Width <= 0 || image.Height <= 0 || image.Palette.empty())
    throw EqxException("An empty picture cannot be written as GIF.");
  // The colour table holds a power of two entries, at least two.
  int tableSize = 2;
  while (tableSize < static_cast<int>(image.Palette.size())) tableSize *= 2;
  std::vector<GifColorType> colors(static_cast<size_t>(tableSize), GifColorType{0, 0, 0});
  for (size_t i = 0; i < image.Palette.size(); ++i)
    colors[i] = GifColorType{static_cast<GifByteType>(qRed(image.Palette[i])),
                             static_cast<GifByteType>(qGreen(image.Palette[i])),
                             static_cast<GifByteType>(qBlue(image.Palette[i]))};
  std::unique_ptr<ColorMapObject, TMapFree> map(GifMakeMapObject(tableSize, colors.data()));
  if (!map) throw EqxException("The GIF colour table cannot be made.");

  QByteArray bytes;
  int error = 0;
  GifFileType* gif = EGifOpen(&bytes, WriteToBuffer, &error);
  if (!gif) throw EqxException(Format("GIF encoder: %s", GifErrorString(error)));
  const auto fail = [&]() {
    const int code = gif->Error;
    EGifCloseFile(gif, &error);
    throw EqxException(Format("GIF encoder: %s", GifErrorString(code)));
  };
  EGifSetGifVersion(gif, true);
  if (EGifPutScreenDesc(gif, image.Width, image.Height, 8, 0, map.get()) != GIF_OK) fail();
  if (image.TransparentIndex >= 0) {
    GraphicsControlBlock control{};
    control.DisposalMode = DISPOSAL_UNSPECIFIED;
    control.UserInputFlag = false;
    control.DelayTime = 0;
    control.TransparentColor = image.TransparentIndex;
    GifByteType extension[4];
    const size_t length = EGifGCBToExtension(&control, extension);
    if (EGifPutExtension(gif, GRAPHICS_EXT_FUNC_CODE, static_cast<int>(length), extension) != GIF_OK) fail();
  }
  if (EGifPutImageDesc(gif, 0, 0, image.Width, image.Height, false, nullptr) != GIF_OK) fail();
  std::vector<GifPixelType> line(static_cast<size_t>(image.Width));
  for (int y = 0; y < image.Height; ++y) {
    std::copy_n(image.Pixels.begin() + static_cast<std::ptrdiff_t>(y) * image.Width, image.Width, line.begin());
    if (EGifPutLine(gif, line.data(), image.Width) != GIF_OK) fail();
  }
  if (EGifCloseFile(gif, &error) != GIF_OK) throw EqxException(Format("GIF encoder: %s", GifErrorString(error)));
  return bytes;
}

}  // namespace qx
