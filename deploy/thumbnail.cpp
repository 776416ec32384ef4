/*
 * Loads a picture file, stretches it to a requested size and writes the result in the format asked
 * for. LoadGraphic fills a TQXGraphic with frames, delays and loop count; the thumbnailer holds it
 * with the two sizes, and MakeThumbnail builds a second TQXGraphic from them without changing the
 * first. SaveThumbnail has that one encoded and puts the bytes on disk. GIF output goes frame by
 * frame through giflib, other kinds through Qt's image writer. Loading resets the sizes, so they
 * have to be set after it.
 */
#include "deploy/thumbnail.h"

#include <gif_lib.h>

#include <QBuffer>
#include <QFile>
#include <QImageReader>
#include <QImageWriter>
#include <QPainter>
#include <QSaveFile>
#include <optional>

#include "compiler/grtext/gifwriter.h"
#include "foundation/exceptions.h"
#include "foundation/format.h"
#include "foundation/nativepath.h"
#include "foundation/qtstring.h"
#include "foundation/strutils.h"

namespace qx {
namespace {

// The colour that stands for transparent pixels while a picture is reduced.
constexpr QRgb kTransparentKey = 0xFFFE00FEu;

// An unknown or empty format name gives gkSource. MakeThumbnail turns that into PNG when no output
// kind was set either.
int KindOfFormat(const QByteArray& format) {
  const QByteArray f = format.toLower();
  if (f == "gif") return gkGif;
  if (f == "png") return gkPng;
  if (f == "jpeg" || f == "jpg") return gkJpeg;
  if (f == "bmp") return gkBitmap;
  return gkSource;
}

// Alpha 128 is the border: a pixel with alpha 127 counts as transparent, one with 128 as opaque.
// ReduceFrame uses the same border, so a key is set exactly when some pixel will be painted with
// it.
bool HasTransparentPixels(const QImage& image) {
  if (!image.hasAlphaChannel()) return false;
  const QImage argb = image.convertToFormat(QImage::Format_ARGB32);
  for (int y = 0; y < argb.height(); ++y) {
    const auto* line = reinterpret_cast<const QRgb*>(argb.constScanLine(y));
    for (int x = 0; x < argb.width(); ++x)
      if (qAlpha(line[x]) < 128) return true;
  }
  return false;
}

// The 256-colour form of a picture; transparent pixels keep a palette entry of their own.
TIndexedImage ReduceFrame(const QImage& image) {
  // Qt images share their data until written to; the non-const scanLine below detaches this one,
  // so the caller's picture keeps its pixels.
  QImage argb = image.convertToFormat(QImage::Format_ARGB32);
  std::optional<QRgb> key;
  if (HasTransparentPixels(argb)) {
    key = kTransparentKey;
    // Palette transparency is on or off, so partial alpha is settled here: alpha 127 becomes the
    // key colour, alpha 128 keeps its red, green and blue and becomes fully opaque.
    for (int y = 0; y < argb.height(); ++y) {
      auto* line = reinterpret_cast<QRgb*>(argb.scanLine(y));
      for (int x = 0; x < argb.width(); ++x)
        line[x] = qAlpha(line[x]) < 128 ? kTransparentKey : (line[x] | 0xFF000000u);
    }
  }
  return ReduceColors(argb, key);
}

// The palette entry for transparent pixels comes back as an ordinary colour. Clearing its alpha
// byte makes all pixels using that index transparent: an entry 0xFFFE00FE becomes 0x00FE00FE.
// colorTable() hands out a copy, hence the setColorTable afterwards.
QImage ReducedImage(const QImage& image) {
  const TIndexedImage indexed = ReduceFrame(image);
  QImage out = IndexedToQImage(indexed);
  if (indexed.TransparentIndex >= 0) {
    QList<QRgb> table = out.colorTable();
    table[indexed.TransparentIndex] &= 0x00FFFFFFu;
    out.setColorTable(table);
  }
  return out;
}

// Smooth scaling blends neighbouring pixels into colours a palette may lack, so the picture is
// made 32-bit first. A picture already of the right size is returned as it is, in its own format.
QImage Stretch(const QImage& image, int width, int height) {
  if (image.width() == width && image.height() == height) return image;
  return image.convertToFormat(QImage::Format_ARGB32)
      .scaled(width, height, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}

// The write callback of giflib. UserData is the pointer given to EGifOpen, here the output byte
// array; returning the full length reports success.
int WriteToBuffer(GifFileType* gif, const GifByteType* data, int length) {
  static_cast<QByteArray*>(gif->UserData)->append(reinterpret_cast<const char*>(data), length);
  return length;
}

// Lets unique_ptr release a colour map with giflib's own function, also when fail() throws in the
// middle of a frame.
struct TMapFree {
  void operator()(ColorMapObject* map) const { GifFreeMapObject(map); }
};

// Every frame with its own colour map, its delay and transparency in a
// graphic control extension; a loop extension when the source had one.
QByteArray EncodeAnimatedGif(const TQXGraphic& graphic) {
  QByteArray out;
  int error = 0;
  GifFileType* gif = EGifOpen(&out, WriteToBuffer, &error);
  if (!gif) throw EqxException(Format("GIF encoder error %d", error));
  // Closes the encoder when an exception leaves the function. It refers to the variable gif
  // itself, so setting that to null further down disarms it.
  struct Closer {
    GifFileType*& gif;
    ~Closer() {
      if (gif) EGifCloseFile(gif, nullptr);
    }
  } closer{gif};
  auto fail = [&] { throw EqxException(Format("GIF encoder error %d", gif->Error)); };
  // Selects GIF89a, which the extension blocks need. It must precede the screen descriptor,
  // because that call writes the version header.
  EGifSetGifVersion(gif, true);
  if (EGifPutScreenDesc(gif, graphic.Width(), graphic.Height(), 8, 0, nullptr) != GIF_OK) fail();
  // In the loop block 0 means forever, so -1 is written as 0. The count is stored low byte first:
  // 300 gives the bytes 1, 44, 1, as 300 = 1 * 256 + 44. A single frame gets no loop block.
  if (graphic.Frames.size() > 1 && graphic.LoopCount != 0) {
    const int loops = graphic.LoopCount < 0 ? 0 : graphic.LoopCount;
    const GifByteType loop[3] = {1, static_cast<GifByteType>(loops & 0xFF), static_cast<GifByteType>(loops >> 8)};
    if (EGifPutExtensionLeader(gif, APPLICATION_EXT_FUNC_CODE) != GIF_OK ||
        EGifPutExtensionBlock(gif, 11, "NETSCAPE2.0") != GIF_OK || EGifPutExtensionBlock(gif, 3, loop) != GIF_OK ||
        EGifPutExtensionTrailer(gif) != GIF_OK)
      fail();
  }
  for (size_t f = 0; f < graphic.Frames.size(); ++f) {
    const TIndexedImage frame = ReduceFrame(graphic.Frames[f]);
    if (frame.Width <= 0 || frame.Height <= 0) throw EqxException("The picture is empty.");
    // A GIF colour map must have a power of two as its size, and at least 2 entries here: 5
    // colours give 3 bits and 8 entries, 256 colours give 8 bits. The entries beyond the palette
    // stay unused.
    int bits = 1;
    while ((1 << bits) < static_cast<int>(frame.Palette.size())) ++bits;
    std::unique_ptr<ColorMapObject, TMapFree> map(GifMakeMapObject(1 << bits, nullptr));
    if (!map) fail();
    for (size_t i = 0; i < frame.Palette.size(); ++i)
      map->Colors[i] = {static_cast<GifByteType>(qRed(frame.Palette[i])),
                        static_cast<GifByteType>(qGreen(frame.Palette[i])),
                        static_cast<GifByteType>(qBlue(frame.Palette[i]))};
    GraphicsControlBlock gcb{};
    // The frame's area is cleared before the next frame is drawn; otherwise the old frame would
    // show through the next one's transparent pixels.
    gcb.DisposalMode = DISPOSE_BACKGROUND;
    // GIF counts delays in hundredths of a second: 100 ms becomes 10, and 45 ms is cut to 4. A
    // frame without a stored delay gets 0.
    gcb.DelayTime = f < graphic.Delays.size() ? graphic.Delays[f] / 10 : 0;
    gcb.TransparentColor = frame.TransparentIndex >= 0 ? frame.TransparentIndex : NO_TRANSPARENT_COLOR;
    GifByteType extension[4];
    const size_t length = EGifGCBToExtension(&gcb, extension);
    // A graphic control extension applies to the image that follows it, so it has to be written
    // before the image descriptor.
    if (EGifPutExtension(gif, GRAPHICS_EXT_FUNC_CODE, static_cast<int>(length), extension) != GIF_OK) fail();
    if (EGifPutImageDesc(gif, 0, 0, frame.Width, frame.Height, false, map.get()) != GIF_OK) fail();
    for (int y = 0; y < frame.Height; ++y) {
      auto* row = const_cast<GifByteType*>(frame.Pixels.data() + static_cast<size_t>(y) * frame.Width);
      if (EGifPutLine(gif, row, frame.Width) != GIF_OK) fail();
    }
  }
  // Closing writes the GIF trailer into out, so it must happen before the return, and its failure
  // must be reported. Taking the handle away from closer first keeps it from being closed twice.
  GifFileType* done = gif;
  gif = nullptr;
  if (EGifCloseFile(done, &error) != GIF_OK) throw EqxException(Format("GIF encoder error %d", error));
  return out;
}

}  // namespace

// Only GIF output uses all frames; the other kinds write the first one. gkSource and unknown kinds
// are encoded as PNG.
QByteArray TQXGraphic::Encode() const {
  if (Empty()) throw EqxException("The picture is empty.");
  if (Kind == gkGif) return EncodeAnimatedGif(*this);
  const char* format = Kind == gkJpeg ? "JPEG" : Kind == gkBitmap ? "BMP" : "PNG";
  QByteArray out;
  QBuffer buffer(&out);
  buffer.open(QIODevice::WriteOnly);
  QImageWriter writer(&buffer, format);
  if (Kind == gkJpeg) writer.setQuality(100);
  if (!writer.write(Frames.front())) throw EqxException(FromQString(writer.errorString()));
  return out;
}

// The extension includes its dot and may be in either case: ".JPG" gives gkJpeg, while "jpg"
// without the dot falls through to gkGif.
int ThumbnailKindOfExtension(const std::string& extension) {
  const std::string e = LowerCase(extension);
  if (e == ".bmp") return gkBitmap;
  if (e == ".jpg" || e == ".jpeg") return gkJpeg;
  if (e == ".png") return gkPng;
  return gkGif;
}

std::unique_ptr<TQXGraphic> LoadGraphic(const std::string& fileName) {
  const QString native = ToQString(ToNativePath(fileName));
  if (!QFile::exists(native)) return nullptr;
  QImageReader reader(native);
  // The content decides, not the name: a PNG file named "a.gif" is read as PNG and gets the kind
  // gkPng.
  reader.setDecideFormatFromContent(true);
  auto graphic = std::make_unique<TQXGraphic>();
  graphic->Kind = KindOfFormat(reader.format());
  const bool animated = graphic->Kind == gkGif && reader.supportsAnimation();
  // Frames and Delays grow together, so one index serves both. Reading stops at the first frame
  // that cannot be read, and the frames before it are kept; a still picture stops after one.
  for (;;) {
    QImage frame;
    if (!reader.read(&frame)) break;
    graphic->Frames.push_back(frame);
    graphic->Delays.push_back(animated ? reader.nextImageDelay() : 0);
    if (!animated) break;
  }
  if (animated) graphic->LoopCount = reader.loopCount();
  if (graphic->Empty()) return nullptr;
  return graphic;
}

bool TQXThumbnailer::LoadFromFile(const std::string& fileName) {
  width_ = height_ = -1;
  picture_.reset();
  picture_ = LoadGraphic(fileName);
  return picture_ != nullptr;
}

// 0 is kept as 0, and NeedsResize then answers false, unlike -1, which stands for the picture's
// own size.
void TQXThumbnailer::SetWidth(int width) {
  width_ = width < -1 ? -1 : width;
}
void TQXThumbnailer::SetHeight(int height) {
  height_ = height < -1 ? -1 : height;
}

bool TQXThumbnailer::NeedsResize() const {
  if (!picture_ || picture_->Empty() || picture_->Width() <= 0 || picture_->Height() <= 0) return false;
  if ((width_ != -1 && width_ <= 0) || (height_ != -1 && height_ <= 0)) return false;
  // One side that is too large is enough. An 800x600 picture with 900x500 requested gives true,
  // since 600 > 500, and its width is then stretched up to 900.
  return picture_->Height() > height_ || picture_->Width() > width_;
}

std::unique_ptr<TQXGraphic> TQXThumbnailer::MakeThumbnail() const {
  if (!NeedsResize()) return nullptr;
  try {
    const TQXGraphic& source = *picture_;
    const int w = width_ == -1 ? source.Width() : width_;
    const int h = height_ == -1 ? source.Height() : height_;
    // The requested output kind wins, then the source's kind, and PNG when neither is known.
    const int kind = OutputKind == gkSource ? (source.Kind == gkSource ? gkPng : source.Kind) : OutputKind;
    auto result = std::make_unique<TQXGraphic>();
    result->Kind = kind;
    // Reached with both sizes at -1, for example: nothing changes, so the copy keeps all frames
    // and delays.
    if (w == source.Width() && h == source.Height() && kind == source.Kind) {
      *result = source;
      return result;
    }
    const bool paletteSource = source.Kind == gkGif || source.Kind == gkJpeg;
    // Only GIF to GIF keeps the animation; any other pair of kinds goes on with the first frame.
    if (kind == gkGif && source.Kind == gkGif) {
      for (size_t f = 0; f < source.Frames.size(); ++f) result->Frames.push_back(Stretch(source.Frames[f], w, h));
      result->Delays = source.Delays;
      result->LoopCount = source.LoopCount;
      return result;
    }
    // One picture; GIF and JPEG sources go through the colour reduction.
    QImage frame = Stretch(source.Frames.front(), w, h);
    // PNG output is reduced to 256 colours whatever the source. Bitmap and JPEG output is reduced
    // only for GIF and JPEG sources, and ends as RGB32, without the alpha channel that JPEG cannot
    // store.
    switch (kind) {
      case gkGif: break;  // reduced by the encoder
      case gkPng: frame = ReducedImage(frame); break;
      case gkJpeg:
      case gkBitmap:
      default:
        if (paletteSource) frame = ReducedImage(frame);
        if (kind == gkJpeg || kind == gkBitmap) frame = frame.convertToFormat(QImage::Format_RGB32);
        break;
    }
    result->Frames.push_back(frame);
    result->Delays.push_back(0);
    return result;
  } catch (const std::exception&) {
    return nullptr;
  }
}

// Encoding is finished before the target is opened, so a failure there leaves an existing file
// alone. QSaveFile replaces the target only in commit(), which is reached only after all bytes
// were written.
bool TQXThumbnailer::SaveThumbnail(const std::string& fileName) {
  const std::unique_ptr<TQXGraphic> thumbnail = MakeThumbnail();
  if (!thumbnail) return false;
  QByteArray bytes;
  try {
    bytes = thumbnail->Encode();
  } catch (const std::exception&) {
    return false;
  }
  QSaveFile file(ToQString(ToNativePath(fileName)));
  if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit())
    throw EFileCreateError(Format("Cannot create file \"%s\"", ToDisplayPath(fileName)));
  return true;
}

// The factory makes a new thumbnailer at each call, so sizes and picture are not shared between
// users.
void InstallThumbnailer() {
  SetThumbnailerFactory([] { return std::make_unique<TQXThumbnailer>(); });
}

}  // namespace qx
