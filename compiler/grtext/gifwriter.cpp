#include "compiler/grtext/gifwriter.h"

#include <gif_lib.h>

#include <algorithm>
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

// Codes packed low bit first, as GIF streams are.
class TCodeWriter {
public:
  void Put(int code, int width) {
    bits_ |= static_cast<std::uint64_t>(code) << count_;
    count_ += width;
    while (count_ >= 8) {
      bytes_.push_back(static_cast<char>(bits_ & 0xFF));
      bits_ >>= 8;
      count_ -= 8;
    }
  }
  QByteArray Finish() {
    if (count_ > 0) bytes_.push_back(static_cast<char>(bits_ & 0xFF));
    bits_ = 0;
    count_ = 0;
    return bytes_;
  }

private:
  QByteArray bytes_;
  std::uint64_t bits_ = 0;
  int count_ = 0;
};

// The image data in run-length coding: every run of one colour starts after a
// clear code with the colour itself, then names the strings of two, three, ...
// copies of it that the decoder's table gains on the way (each code asks for
// the entry that it creates), and ends with the table entry of the rest. Every
// GIF decoder reads it; no string table has to be searched.
QByteArray RunLengthCodes(const std::vector<std::uint8_t>& pixels, int minCodeSize) {
  const int clear = 1 << minCodeSize, end = clear + 1;
  constexpr int kTableLimit = 4000;  // well below the 4096 entries of a table
  TCodeWriter out;
  int width = minCodeSize + 1, next = clear + 2;
  bool first = true;
  const auto putCode = [&](int code) {
    out.Put(code, width);
    // The decoder adds an entry for every code but the first after a clear.
    if (first) {
      first = false;
      return;
    }
    ++next;
    if (next == (1 << width) && width < 12) ++width;
  };
  const auto clearTable = [&] {
    out.Put(clear, width);
    width = minCodeSize + 1;
    next = clear + 2;
    first = true;
  };
  for (size_t i = 0; i < pixels.size();) {
    const int colour = pixels[i];
    size_t n = 1;
    while (i + n < pixels.size() && pixels[i + n] == colour) ++n;
    i += n;
    while (n > 0) {
      clearTable();
      putCode(colour);
      --n;
      // Table entry base + k holds k + 2 copies of the colour.
      const int base = next;
      size_t length = 2;
      while (n >= length && next < kTableLimit) {
        putCode(next);
        n -= length;
        ++length;
      }
      if (n > 0 && n < length && next < kTableLimit) {
        putCode(n == 1 ? colour : base + static_cast<int>(n) - 2);
        n = 0;
      }
    }
  }
  out.Put(end, width);
  return out.Finish();
}

void PutWord(QByteArray& bytes, int value) {
  bytes.append(static_cast<char>(value & 0xFF));
  bytes.append(static_cast<char>((value >> 8) & 0xFF));
}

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
  if (image.Width <= 0 || image.Height <= 0 || image.Palette.empty() || image.Width > 0xFFFF || image.Height > 0xFFFF)
    throw EqxException("An empty picture cannot be written as GIF.");
  if (image.Pixels.size() != static_cast<size_t>(image.Width) * static_cast<size_t>(image.Height))
    throw EqxException("The picture's pixels do not fill its size.");
  // The colour table holds a power of two entries, at least four (a code size of two).
  int bits = 2;
  while ((1 << bits) < static_cast<int>(image.Palette.size())) ++bits;
  QByteArray gif("GIF89a");
  PutWord(gif, image.Width);
  PutWord(gif, image.Height);
  gif.append(static_cast<char>(0x80 | ((bits - 1) << 4) | (bits - 1)));  // global table, its size
  gif.append('\0');                                                      // background colour
  gif.append('\0');                                                      // no aspect ratio
  for (int i = 0; i < (1 << bits); ++i) {
    const QRgb c = i < static_cast<int>(image.Palette.size()) ? image.Palette[static_cast<size_t>(i)] : 0;
    gif.append(static_cast<char>(qRed(c)));
    gif.append(static_cast<char>(qGreen(c)));
    gif.append(static_cast<char>(qBlue(c)));
  }
  if (image.TransparentIndex >= 0) {
    const char control[] = {'\x21', '\xF9', '\x04', '\x01', '\0', '\0'};
    gif.append(control, sizeof control);
    gif.append(static_cast<char>(image.TransparentIndex));
    gif.append('\0');
  }
  gif.append('\x2C');
  PutWord(gif, 0);
  PutWord(gif, 0);
  PutWord(gif, image.Width);
  PutWord(gif, image.Height);
  gif.append('\0');  // no local table, not interlaced
  gif.append(static_cast<char>(bits));
  const QByteArray data = RunLengthCodes(image.Pixels, bits);
  for (qsizetype at = 0; at < data.size(); at += 255) {
    const qsizetype length = std::min<qsizetype>(255, data.size() - at);
    gif.append(static_cast<char>(length));
    gif.append(data.constData() + at, length);
  }
  gif.append('\0');
  gif.append('\x3B');
  return gif;
}

}  // namespace qx
