/*
 * Draws a caption over a tiled nine-part skin and encodes the result as GIF, PNG, JPEG or BMP.
 * Changes to the font, picture, slices and inner image travel up through OnChange callbacks to the
 * painter, which marks itself dirty and tells its own listener. Render() builds the image anew on
 * each call: background colour, skin slices, inner image, caption, then an optional grey pass over
 * a reduced palette. Paint() puts that image on a canvas, SaveToStream() paints it on white and
 * encodes it, and SaveToFile() stores the bytes. Rendering a non-empty size needs a
 * QGuiApplication.
 */
#include "compiler/grtext/grtextpainter.h"

#include <QBuffer>
#include <QFont>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QImageReader>
#include <QImageWriter>
#include <QPainter>
#include <QSaveFile>
#include <algorithm>

#include "compiler/grtext/gifwriter.h"
#include "compiler/grtext/pngwriter.h"
#include "foundation/colorutils.h"
#include "foundation/exceptions.h"
#include "foundation/format.h"
#include "foundation/nativepath.h"
#include "foundation/qtstring.h"

namespace qx {

namespace {

// Fits both drawn skins: the 15 x 13 button keeps a 5 x 3 centre to tile, the 20 x 20 dummy a 10 x
// 10 one.
constexpr int kDefaultSkinMargin = 5;

// The low byte of the converted value is red and the third byte blue, the reverse of QRgb:
// 0x0000FF gives pure red.
QColor ToQColor(TColor color) {
  const auto c = static_cast<std::uint32_t>(ColorToRGB(color));
  return QColor(static_cast<int>(c & 0xFF), static_cast<int>((c >> 8) & 0xFF), static_cast<int>((c >> 16) & 0xFF));
}

// Fonts live in the GUI application; without one Qt aborts the process instead of failing.
void RequireGuiApplication() {
  // The cast also yields null when there is no application object at all, so both cases end in the
  // exception.
  if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
    throw EqxException("Graphic texts need the fonts of the GUI application.");
}

// Colours are compared with the alpha byte forced to 0xFF, so 0x00FF00FF and 0xFFFF00FF count as
// the same colour.
QRgb Opaque(QRgb c) {
  return c | 0xFF000000u;
}

// The built-in skins are drawn here rather than shipped: only their size,
// the magenta corners and the general look matter.
QImage MakeButtonSkin() {
  QImage skin(15, 13, QImage::Format_ARGB32);
  const QRgb face = qRgb(0x4A, 0x7E, 0xC8), light = qRgb(0xA9, 0xC6, 0xEE), dark = qRgb(0x23, 0x46, 0x7F);
  skin.fill(face);
  for (int x = 0; x < skin.width(); ++x) {
    skin.setPixel(x, 0, light);
    skin.setPixel(x, skin.height() - 1, dark);
  }
  for (int y = 0; y < skin.height(); ++y) {
    skin.setPixel(0, y, light);
    skin.setPixel(skin.width() - 1, y, dark);
  }
  // The corners are set last because the edge loops above have already coloured them. Alpha 0 lets
  // the painter colour show there.
  for (const QPoint corner : {QPoint(0, 0), QPoint(14, 0), QPoint(0, 12), QPoint(14, 12)})
    skin.setPixel(corner, qRgba(0xFF, 0x00, 0xFF, 0));
  return skin;
}

QImage MakeDummySkin() {
  QImage skin(20, 20, QImage::Format_ARGB32);
  skin.fill(qRgba(0xFF, 0x00, 0xFF, 0));
  QPainter p(&skin);
  // Two nested fills leave a clear rim one pixel wide, a frame of two pixels and a 14 x 14 face.
  p.fillRect(1, 1, 18, 18, QColor(0x8C, 0x84, 0xA8));
  p.fillRect(3, 3, 14, 14, QColor(0xF0, 0xE6, 0xB4));
  return skin;
}

// Left, top, right, bottom of a rectangle as the platform keeps them.
struct TBox {
  // Right and bottom are exclusive, so the width is r - l and a box with r == l is empty.
  int l, t, r, b;
  bool Empty() const { return r <= l || b <= t; }
};

// Rounds up so that the tiles cover the whole length: 22 pixels in steps of 5 take (22 + 4) / 5 =
// 5 tiles. The step must be above zero; callers check that first.
int TileCount(int length, int step) {
  return length <= 0 ? 0 : (length + step - 1) / step;
}

QString CaptionText(const std::string& text) {
  QString s = ToQString(text);
  // The pair has to go before the single "\r"; in the other order "a\r\nb" would become two line
  // breaks.
  s.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  s.replace(QLatin1Char('\r'), QLatin1Char('\n'));
  return s;
}

}  // namespace

// --- TEGraphicPicture --------------------------------------------------------------------

void TEGraphicPicture::LoadFromFile(const std::string& fileName) {
  QImageReader reader(ToQString(ToNativePath(fileName)));
  const QImage image = reader.read();
  if (image.isNull())
    throw EFileOpenError(
        Format("Cannot open file \"%s\". %s", ToDisplayPath(fileName), FromQString(reader.errorString())));
  // Members change only after a successful read, so a failed load leaves the previous picture in
  // place and notifies nobody.
  image_ = image;
  bitmap_ = reader.format() == "bmp";
  Changed();
}

void TEGraphicPicture::SetGraphic(const QImage& image, bool bitmap) {
  image_ = image;
  bitmap_ = bitmap;
  Changed();
}

void TEGraphicPicture::Clear() {
  if (image_.isNull()) return;
  image_ = QImage();
  bitmap_ = false;
  Changed();
}

void TEGraphicPicture::Assign(const TEGraphicPicture& other) {
  image_ = other.image_;
  bitmap_ = other.bitmap_;
  transparent_ = other.transparent_;
  Changed();
}

// Two ways lead to true: a bitmap with the transparent flag, which is keyed by colour, or an image
// whose format has an alpha channel, even if every pixel in it is opaque.
bool TEGraphicPicture::ReportsTransparent() const {
  return !image_.isNull() && ((bitmap_ && transparent_) || image_.hasAlphaChannel());
}

// The bottom-left pixel decides the key colour; without an image the answer is opaque black.
QRgb TEGraphicPicture::KeyColor() const {
  return image_.isNull() ? 0xFF000000u : Opaque(image_.pixel(0, image_.height() - 1));
}

QImage TEGraphicPicture::Drawable() const {
  // Only a flagged bitmap without alpha needs keying. Other images are returned as they are, a
  // null one included.
  if (image_.isNull() || !bitmap_ || !transparent_ || image_.hasAlphaChannel()) return image_;
  QImage keyed = image_.convertToFormat(QImage::Format_ARGB32);
  const QRgb key = KeyColor();
  for (int y = 0; y < keyed.height(); ++y) {
    auto* line = reinterpret_cast<QRgb*>(keyed.scanLine(y));
    // The key is matched over the whole image, not just at the edge, so pixels of that colour
    // inside the motif turn clear too.
    for (int x = 0; x < keyed.width(); ++x)
      if (Opaque(line[x]) == key) line[x] = 0;
  }
  return keyed;
}

void TEGraphicPicture::Changed() const {
  if (OnChange) OnChange();
}

// --- TEGraphicFont -----------------------------------------------------------------------

template <class T>
void TEGraphicFont::Set(T& field, const T& value) {
  // Setting the same value again must stay silent, since each notification marks the painter
  // dirty.
  if (field == value) return;
  field = value;
  if (OnChange) OnChange();
}

void TEGraphicFont::SetName(const std::string& name) {
  Set(name_, name);
}
void TEGraphicFont::SetSize(int points) {
  Set(size_, points);
}
void TEGraphicFont::SetColor(TColor color) {
  Set(color_, color);
}
void TEGraphicFont::SetBold(bool on) {
  Set(bold_, on);
}
void TEGraphicFont::SetItalic(bool on) {
  Set(italic_, on);
}
void TEGraphicFont::SetUnderline(bool on) {
  Set(underline_, on);
}
void TEGraphicFont::SetStrikeOut(bool on) {
  Set(strikeOut_, on);
}

// Copies the fields directly instead of using the setters, so listeners hear once, after the font
// is complete. The OnChange handler itself is not copied.
void TEGraphicFont::Assign(const TEGraphicFont& other) {
  name_ = other.name_;
  size_ = other.size_;
  color_ = other.color_;
  bold_ = other.bold_;
  italic_ = other.italic_;
  underline_ = other.underline_;
  strikeOut_ = other.strikeOut_;
  if (OnChange) OnChange();
}

QFont TEGraphicFont::ToQFont(bool antialiased) const {
  QFont font(ToQString(name_));
  // Qt rejects point sizes of zero or less, so those fall back to 8 points.
  font.setPointSize(size_ > 0 ? size_ : 8);
  font.setBold(bold_);
  font.setItalic(italic_);
  font.setUnderline(underline_);
  font.setStrikeOut(strikeOut_);
  font.setStyleStrategy(antialiased ? QFont::PreferAntialias : QFont::NoAntialias);
  return font;
}

// --- TEGraphicSlices ---------------------------------------------------------------------

void TEGraphicSlices::Set(int& field, int value) {
  // Negative margins are clamped before the comparison: setting -3 on a field that holds 0 is no
  // change and notifies nobody.
  value = std::max(0, value);
  if (field == value) return;
  field = value;
  if (!updating_ && OnChange) OnChange();
}

void TEGraphicSlices::Assign(const TEGraphicSlices& other) {
  // The flag holds back the notifications of the four setters; one follows when all margins are in
  // place, so no listener sees a half-copied set.
  updating_ = true;
  SetLeft(other.left_);
  SetTop(other.top_);
  SetRight(other.right_);
  SetBottom(other.bottom_);
  updating_ = false;
  if (OnChange) OnChange();
}

// --- TEGraphicInnerImage -----------------------------------------------------------------

TEGraphicInnerImage::TEGraphicInnerImage() {
  // The picture takes this object's transparent flag before the change is passed on. The handler
  // captures this, so the object must stay at its address as long as the picture can fire.
  picture_.OnChange = [this] {
    picture_.SetTransparent(transparent_);
    Changed();
  };
}

void TEGraphicInnerImage::SetLeft(int v) {
  v = std::max(0, v);
  if (left_ == v) return;
  left_ = v;
  Changed();
}

void TEGraphicInnerImage::SetTop(int v) {
  v = std::max(0, v);
  if (top_ == v) return;
  top_ = v;
  Changed();
}

void TEGraphicInnerImage::SetTransparent(bool on) {
  if (transparent_ == on) return;
  transparent_ = on;
  Changed();
}

void TEGraphicInnerImage::Assign(const TEGraphicInnerImage& other) {
  updating_ = true;
  SetLeft(other.left_);
  SetTop(other.top_);
  // Has to come before the picture is assigned: that assignment fires the picture's handler, which
  // copies transparent_ into the picture over the value just taken from the other one.
  SetTransparent(other.transparent_);
  picture_.Assign(other.picture_);
  updating_ = false;
  Changed();
}

void TEGraphicInnerImage::Changed() {
  if (!updating_ && OnChange) OnChange();
}

// --- TEGraphicTextPainter ----------------------------------------------------------------

TEGraphicTextPainter::TEGraphicTextPainter() {
  font_.OnChange = [this] { Changed(); };
  picture_.OnChange = [this] { Changed(); };
  slices_.OnChange = [this] { Changed(); };
  innerImage_.OnChange = [this] { Changed(); };
}

TEGraphicTextPainter::~TEGraphicTextPainter() = default;

const QImage& TEGraphicTextPainter::DefaultSkin() const {
  // Built on first use and then shared by every painter, hence handed out as a const reference.
  static const QImage skin = MakeButtonSkin();
  return skin;
}

const QImage& TEDummyTextPainter::DefaultSkin() const {
  static const QImage skin = MakeDummySkin();
  return skin;
}

void TEGraphicTextPainter::Changed() {
  // Set before the callback, so a listener that looks at the painter already finds it dirty.
  dirty_ = true;
  if (OnChange) OnChange();
}

template <class T>
void TEGraphicTextPainter::Set(T& field, const T& value) {
  if (field == value) return;
  field = value;
  Changed();
}

void TEGraphicTextPainter::SetAlignment(int alignment) {
  Set(alignment_, alignment);
}
void TEGraphicTextPainter::SetLayout(TTextLayout layout) {
  Set(layout_, layout);
}
void TEGraphicTextPainter::SetText(const std::string& text) {
  Set(text_, text);
}
void TEGraphicTextPainter::SetColor(TColor color) {
  Set(color_, color);
}
void TEGraphicTextPainter::SetGrayout(bool on) {
  Set(grayout_, on);
}
void TEGraphicTextPainter::SetTransparent(bool on) {
  Set(transparent_, on);
}
void TEGraphicTextPainter::SetWordWrap(bool on) {
  Set(wordWrap_, on);
}
void TEGraphicTextPainter::SetUseDefPic(bool on) {
  Set(useDefPic_, on);
}

// Both dimensions change together with one notification. Zero is accepted: Render() then returns a
// null image and SaveToStream() raises.
void TEGraphicTextPainter::SetSize(int width, int height) {
  width = std::max(0, width);
  height = std::max(0, height);
  if (width == width_ && height == height_) return;
  width_ = width;
  height_ = height;
  Changed();
}

bool TEGraphicTextPainter::PictureUsable() const {
  return !picture_.Empty() && picture_.Width() > 0 && picture_.Height() > 0;
}

// A usable picture of the painter's own wins over the built-in skin, even when useDefPic_ is on.
bool TEGraphicTextPainter::UsesDefaultSkin() const {
  return useDefPic_ && !DefaultSkin().isNull() && !PictureUsable();
}

bool TEGraphicTextPainter::HasSkin() const {
  return (useDefPic_ && !DefaultSkin().isNull()) || PictureUsable();
}

QSize TEGraphicTextPainter::SkinSize() const {
  if (!picture_.Empty()) return picture_.Graphic().size();
  if (!DefaultSkin().isNull()) return DefaultSkin().size();
  return QSize(0, 0);
}

// The built-in skin ignores slices_. Without any skin slices_ still applies, so the caption keeps
// its margins on a plain background.
TEGraphicTextPainter::TMargins TEGraphicTextPainter::Margins() const {
  if (UsesDefaultSkin()) return {kDefaultSkinMargin, kDefaultSkinMargin, kDefaultSkinMargin, kDefaultSkinMargin};
  return {slices_.Left(), slices_.Top(), slices_.Right(), slices_.Bottom()};
}

void TEGraphicTextPainter::Paint(QPainter& canvas, int x, int y) const {
  const QImage image = Render();
  if (!image.isNull()) canvas.drawImage(x, y, image);
}

QImage TEGraphicTextPainter::Render() const {
  // Checked before the application test, so an empty size gives a null image even without a GUI
  // application.
  if (width_ <= 0 || height_ <= 0) return QImage();
  RequireGuiApplication();
  // A greyed image is drawn with its key colour left out, when it has one.
  std::optional<QRgb> key;
  if (grayout_ && transparent_) {
    if (UsesDefaultSkin())
      key = kSkinKeyColor;
    else if (!picture_.Empty() && (picture_.IsBitmap() || picture_.ReportsTransparent()))
      key = picture_.KeyColor();
  }

  QImage image(width_, height_, QImage::Format_RGB32);
  {
    QPainter p(&image);
    // A new QImage holds undefined pixels, so the whole area is filled before anything is drawn on
    // it.
    p.fillRect(image.rect(), ToQColor(color_));
    if (HasSkin()) {
      PaintSlices(p);
      const TEGraphicPicture& inner = innerImage_.Picture();
      if (!inner.Empty()) p.drawImage(innerImage_.Left(), innerImage_.Top(), inner.Drawable());
    }
    PaintText(p);
  }
  if (!grayout_) return image;

  // Greying works on the palette, so each colour is converted once. A picture with more than 256
  // colours is reduced on the way.
  TIndexedImage reduced = ReduceColors(image, key);
  for (size_t i = 0; i < reduced.Palette.size(); ++i) {
    if (static_cast<int>(i) == reduced.TransparentIndex) continue;
    const QRgb c = reduced.Palette[i];
    // The plain average of the channels: (200, 100, 30) becomes 330 / 3 = 110.
    const int grey = (qRed(c) + qGreen(c) + qBlue(c)) / 3;
    reduced.Palette[i] = qRgb(grey, grey, grey);
  }
  QImage greyed(width_, height_, QImage::Format_ARGB32);
  for (int y = 0; y < height_; ++y) {
    auto* line = reinterpret_cast<QRgb*>(greyed.scanLine(y));
    for (int x = 0; x < width_; ++x) {
      const int index = reduced.Pixels[static_cast<size_t>(y) * static_cast<size_t>(width_) + static_cast<size_t>(x)];
      // Without a transparent entry the index is -1, which no pixel can equal, so the image stays
      // opaque throughout.
      line[x] = index == reduced.TransparentIndex ? 0u : reduced.Palette[static_cast<size_t>(index)];
    }
  }
  return greyed;
}

void TEGraphicTextPainter::PaintSlices(QPainter& p) const {
  const QSize skinSize = SkinSize();
  const int sw0 = skinSize.width(), sh0 = skinSize.height();
  if (sw0 == 0 || sh0 == 0) return;
  const QImage skin = UsesDefaultSkin() ? DefaultSkin() : picture_.Drawable();
  const TMargins m = Margins();
  const int L = m.Left, T = m.Top, R = m.Right, B = m.Bottom;
  const int W = width_, H = height_;
  // Margins wider than the skin give a zero centre here instead of a reversed box.
  const int w = std::max(0, sw0 - L - R), h = std::max(0, sh0 - T - B);

  // Column order: 0 top-left, 1 left, 2 bottom-left, 3 top, 4 centre, 5 bottom, 6 top-right, 7 right, 8 bottom-right.
  const TBox source[9] = {
      {0, 0, L, T},
      {0, T, L, T + h},
      {0, std::max(0, sh0 - B), L, sh0},
      {L, 0, L + w, T},
      {L, T, L + w, T + h},
      {L, std::max(0, sh0 - B), L + w, sh0},
      {std::max(0, sw0 - R), 0, sw0, T},
      {std::max(0, sw0 - R), T, sw0, T + h},
      {std::max(0, sw0 - R), std::max(0, sh0 - B), sw0, sh0},
  };
  QImage slice[9];
  for (int i = 0; i < 9; ++i) {
    TBox r = source[i];
    // Near edges are clamped first because std::clamp needs its lower bound not to exceed the
    // upper one. A left margin of 20 on a skin 15 wide thus cuts the box at 15.
    r.t = std::clamp(r.t, 0, sh0);
    r.b = std::clamp(r.b, r.t, sh0);
    r.l = std::clamp(r.l, 0, sw0);
    r.r = std::clamp(r.r, r.l, sw0);
    // The slice stays a null image, which the drawing helpers below skip.
    if (r.Empty()) continue;
    // Transparent skin pixels come out in the painter colour.
    slice[i] = QImage(r.r - r.l, r.b - r.t, QImage::Format_RGB32);
    slice[i].fill(ToQColor(color_));
    QPainter sp(&slice[i]);
    sp.drawImage(-r.l, -r.t, skin);
  }

  // Tile steps, deliberately not clamped: at zero or below the tiling is skipped, which also keeps
  // TileCount() from dividing by zero.
  const int sw = sw0 - L - R, sh = sh0 - T - B;
  const auto drawable = [&](const TBox& d, const QImage& bitmap) {
    return !d.Empty() && d.l < W && d.t < H && !bitmap.isNull();
  };
  // Whole tiles: the last one may reach past the destination; later slices paint over it.
  const auto tileRow = [&](const TBox& d, const QImage& bitmap) {
    if (sw <= 0 || !drawable(d, bitmap)) return;
    for (int i = 0; i < TileCount(d.r - d.l, sw); ++i) p.drawImage(d.l + i * sw, d.t, bitmap);
  };
  const auto tileColumn = [&](const TBox& d, const QImage& bitmap) {
    if (sh <= 0 || !drawable(d, bitmap)) return;
    for (int j = 0; j < TileCount(d.b - d.t, sh); ++j) p.drawImage(d.l, d.t + j * sh, bitmap);
  };
  const auto corner = [&](const TBox& d, const QImage& bitmap, bool sized) {
    // Corners are drawn at their full size, neither scaled nor cut to the box.
    if (sized && drawable(d, bitmap)) p.drawImage(d.l, d.t, bitmap);
  };

  // The centre goes first because its last tiles can overrun. On a face 32 wide with the button
  // skin, five tiles from 5 reach 30, and the right column then covers 27 to 32.
  const TBox centre{L, T, W - R, H - B};
  if (sw > 0 && sh > 0 && drawable(centre, slice[4]))
    for (int i = 0; i < TileCount(centre.r - centre.l, sw); ++i)
      for (int j = 0; j < TileCount(centre.b - centre.t, sh); ++j) p.drawImage(L + i * sw, T + j * sh, slice[4]);
  tileRow({L, 0, W - R, T}, slice[3]);
  tileRow({L, std::max(0, H - B), W - R, H}, slice[5]);
  // Taking at least T as the bottom makes the box empty when the face is lower than both margins
  // together.
  tileColumn({0, T, L, std::max(T, H - B)}, slice[1]);
  tileColumn({W - R, T, W, std::max(T, H - B)}, slice[7]);
  // Corners go last, over the overrun of rows and columns. On a face narrower than L + R they
  // overlap and the later one wins.
  corner({0, 0, L, T}, slice[0], L > 0 && T > 0);
  corner({std::max(0, W - R), 0, W, T}, slice[6], R > 0 && T > 0);
  corner({std::max(0, W - R), std::max(0, H - B), W, H}, slice[8], R > 0 && B > 0);
  corner({0, std::max(0, H - B), L, H}, slice[2], L > 0 && B > 0);
}

void TEGraphicTextPainter::PaintText(QPainter& p) const {
  unsigned flags = DT_EXPANDTABS | (wordWrap_ ? DT_WORDBREAK : 0u);
  flags |= alignment_ == gtaLeftJustify ? DT_LEFT : alignment_ == gtaRightJustify ? DT_RIGHT : DT_CENTER;
  const QRect box(0, 0, width_, height_);
  const TMargins m = Margins();
  int offset = m.Top;
  if (layout_ != tlTop) {
    // First pass: only measures the caption, as its height is needed to place it at the centre or
    // bottom.
    const int textHeight = DrawCaption(p, box, false, flags | DT_CALCRECT, box).height();
    // With height 40, text 16 and a bottom margin of 5 the offset is 19 at the bottom and 12 in
    // the centre. Text taller than the image gives a negative offset when centred, so it sticks
    // out evenly above and below.
    offset = layout_ == tlBottom ? height_ - textHeight - m.Bottom : (height_ - textHeight) / 2;
  }
  DrawCaption(p, box.translated(0, offset), true, flags, box);
}

QRect TEGraphicTextPainter::DrawCaption(QPainter& canvas, const QRect& rect, bool antialiased, unsigned flags,
                                        const QRect& box) const {
  RequireGuiApplication();
  const QFont font = font_.ToQFont(antialiased);
  canvas.setFont(font);
  canvas.setPen(ToQColor(font_.Color()));
  canvas.setRenderHint(QPainter::TextAntialiasing, antialiased);
  // Always top-aligned in Qt, since PaintText() has already moved the rectangle to the vertical
  // position.
  int qtFlags = Qt::AlignTop;
  if (flags & DT_WORDBREAK) qtFlags |= Qt::TextWordWrap;
  if (flags & DT_EXPANDTABS) qtFlags |= Qt::TextExpandTabs;
  const QString text = CaptionText(text_);

  if (flags & DT_CALCRECT) {
    const QFontMetrics metrics(font, canvas.device());
    const QRect needed = metrics.boundingRect(rect, qtFlags | Qt::AlignLeft, text);
    // Only the size is taken from the metrics; the position stays that of the given rectangle.
    return QRect(rect.topLeft(), needed.size());
  }

  if (flags & DT_RIGHT)
    qtFlags |= Qt::AlignRight;
  else if (flags & DT_CENTER)
    qtFlags |= Qt::AlignHCenter;
  else
    qtFlags |= Qt::AlignLeft;
  const TMargins m = Margins();
  // Edges are computed from width and height because QRect::right() and bottom() lie one pixel
  // inside.
  TBox r{rect.left(), rect.top(), rect.left() + rect.width(), rect.top() + rect.height()};
  // Only the margin on the aligned side counts; centred text uses the full width.
  if (alignment_ == gtaLeftJustify) r.l = std::max(r.l, m.Left);
  if (alignment_ == gtaRightJustify) r.r = std::min(r.r, box.width() - m.Right);
  if (layout_ == tlTop) r.t = std::max(r.t, m.Top);
  // The moved rectangle still has the full image height. In the example of PaintText() it runs
  // from 19 to 59 and is cut to 35, which leaves exactly the 16 pixels of the text.
  if (layout_ == tlBottom) r.b = std::min(r.b, box.height() - m.Bottom);
  // Large margins can cross the edges over; the box then shrinks to nothing instead of getting a
  // negative size.
  if (r.b < r.t) r.b = r.t;
  if (r.r < r.l) r.r = r.l;
  const QRect target(r.l, r.t, r.r - r.l, r.b - r.t);
  canvas.drawText(target, qtFlags, text);
  return target;
}

QByteArray TEGraphicTextPainter::SaveToStream(TGraphicFileFormat format) const {
  if (width_ <= 0 || height_ <= 0) throw EqxException("An image without width or height cannot be written.");
  QImage bitmap(width_, height_, QImage::Format_RGB32);
  // Greyed images can have clear pixels, which show this white in the file.
  bitmap.fill(Qt::white);
  {
    QPainter p(&bitmap);
    Paint(p, 0, 0);
  }
  // A transparent image is keyed by the colour of its bottom-left pixel.
  std::optional<QRgb> key;
  // Read from the finished picture, skin and caption included, so at least that one pixel has the
  // key colour.
  if (transparent_) key = Opaque(bitmap.pixel(0, height_ - 1));
  if (format == gfGif) return EncodeGif(ReduceColors(bitmap, key));

  // The other formats have no key colour: its pixels take the background colour.
  if (key) {
    const QRgb background = Opaque(ToQColor(color_).rgb());
    for (int y = 0; y < height_; ++y) {
      auto* line = reinterpret_cast<QRgb*>(bitmap.scanLine(y));
      for (int x = 0; x < width_; ++x)
        if (Opaque(line[x]) == *key) line[x] = background;
    }
  }
  // No key is passed, as its pixels were recoloured above; all 256 palette entries serve visible
  // colours.
  const TIndexedImage indexed = ReduceColors(bitmap, std::nullopt);
  if (format == gfPng) return EncodeInterlacedPng(indexed);
  QImage reduced = IndexedToQImage(indexed);
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  const char* kind = format == gfJpeg ? "jpg" : "bmp";
  QImageWriter writer(&buffer, kind);
  if (format == gfJpeg) {
    writer.setQuality(100);
    // JPEG has no palette, so the indexed image is expanded first; BMP is written with its 8-bit
    // palette.
    reduced = reduced.convertToFormat(QImage::Format_RGB32);
  }
  if (!writer.write(reduced))
    throw EqxException(Format("The image cannot be written as %s. %s", kind, FromQString(writer.errorString())));
  return bytes;
}

void TEGraphicTextPainter::SaveToFile(const std::string& fileName, TGraphicFileFormat format) const {
  // Encoding comes first, so an exception there leaves the disk untouched.
  const QByteArray bytes = SaveToStream(format);
  QSaveFile out(ToQString(ToNativePath(fileName)));
  // QSaveFile writes to a temporary file and replaces the target only in commit(); if any step
  // fails, an existing file keeps its content.
  if (!out.open(QIODevice::WriteOnly) || out.write(bytes) != bytes.size() || !out.commit())
    throw EFileCreateError(
        Format("Cannot create file \"%s\". %s", ToDisplayPath(fileName), FromQString(out.errorString())));
}

}  // namespace qx
