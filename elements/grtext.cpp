/*
 * Draws a caption over a skin picture in a widget and lets named attributes read and set it. Most
 * setters pass their value to the painter, whose OnChange leads to painterChanged; that either
 * resizes the control through ApplyAutoSize or marks the painter dirty and asks for a repaint.
 * Paint then renders into cache_ when needed and lays the result over the background. The
 * attribute objects hold a plain pointer to the control and keep only the source paths themselves,
 * so they see the painter that is in place at the time of the call.
 */
#include "elements/grtext.h"

#include <QFontInfo>
#include <QPainter>
#include <QResizeEvent>

#include "elements/elementmap.h"
#include "elements/formcontrolrules.h"
#include "elements/formstyle.h"
#include "foundation/exceptions.h"
#include "foundation/qtstring.h"
#include "uikit/bitmaps.h"

namespace qx {

QX_DECLARE_ELEMENT_CLASS(TEGraphicText);
QX_DECLARE_ELEMENT_CLASS(TEDummyText);

// --- slices and inner image -------------------------------------------------------------

TEGraphicSlices* TEGraphicSlicesAttrs::slices() const {
  // Looked up on each call and not stored, because ReplacePainter destroys the painter that owns
  // the slices. With no control the getters answer 0 and the setters do nothing.
  return control_ ? &control_->Slices() : nullptr;
}
int TEGraphicSlicesAttrs::Left() const {
  return slices() ? slices()->Left() : 0;
}
void TEGraphicSlicesAttrs::SetLeft(int v) {
  if (slices()) slices()->SetLeft(v);
}
int TEGraphicSlicesAttrs::Top() const {
  return slices() ? slices()->Top() : 0;
}
void TEGraphicSlicesAttrs::SetTop(int v) {
  if (slices()) slices()->SetTop(v);
}
int TEGraphicSlicesAttrs::Bottom() const {
  return slices() ? slices()->Bottom() : 0;
}
void TEGraphicSlicesAttrs::SetBottom(int v) {
  if (slices()) slices()->SetBottom(v);
}
int TEGraphicSlicesAttrs::Right() const {
  return slices() ? slices()->Right() : 0;
}
void TEGraphicSlicesAttrs::SetRight(int v) {
  if (slices()) slices()->SetRight(v);
}

void TEGraphicSlicesAttrs::Assign(const TEGraphicSlicesAttrs& source) {
  // A target without a control has nowhere to keep the values, so nothing is copied.
  if (&source == this || !slices()) return;
  TEGraphicSlices copy;
  copy.SetLeft(source.Left());
  copy.SetTop(source.Top());
  copy.SetRight(source.Right());
  copy.SetBottom(source.Bottom());
  // The four values are gathered in a local object first, so the painter's slices take them in one
  // step and not side by side.
  slices()->Assign(copy);
}

TEGraphicInnerImage* TEGraphicInnerImageAttrs::inner() const {
  return control_ ? &control_->InnerImage() : nullptr;
}

namespace {

// Loads an existing file into the picture; a missing or unreadable one clears it.
void loadOrClear(TEGraphicPicture& picture, const QString& path) {
  // Success returns early; both a missing file and a caught Exception fall through to Clear, so
  // the old picture never stays under a new path.
  if (PictureFileExists(path)) {
    try {
      picture.LoadFromFile(FromQString(path));
      return;
    } catch (const Exception&) {
      // An unreadable file clears the picture, as a missing one does.
    }
  }
  picture.Clear();
}

}  // namespace

void TEGraphicInnerImageAttrs::SetSource(const QString& v) {
  // A path that differs only in case counts as the same, and setting the same path again does not
  // read a changed file anew.
  if (v.compare(source_, Qt::CaseInsensitive) == 0) return;
  // The path is kept even if the load fails, so repeating a missing path does not try again.
  source_ = v;
  if (inner()) loadOrClear(inner()->Picture(), v);
}

int TEGraphicInnerImageAttrs::Left() const {
  return inner() ? inner()->Left() : 0;
}
void TEGraphicInnerImageAttrs::SetLeft(int v) {
  if (inner()) inner()->SetLeft(v);
}
int TEGraphicInnerImageAttrs::Top() const {
  return inner() ? inner()->Top() : 0;
}
void TEGraphicInnerImageAttrs::SetTop(int v) {
  if (inner()) inner()->SetTop(v);
}
// Without a control the answer is true, unlike the outer attributes' Transparent, which answers
// false.
bool TEGraphicInnerImageAttrs::Transparent() const {
  return inner() ? inner()->Transparent() : true;
}
void TEGraphicInnerImageAttrs::SetTransparent(bool v) {
  if (inner()) inner()->SetTransparent(v);
}

void TEGraphicInnerImageAttrs::Assign(const TEGraphicInnerImageAttrs& source) {
  if (&source == this) return;
  TEGraphicInnerImage* target = inner();
  // Without a control only the path can be kept; position and transparency live in the painter's
  // inner image.
  if (!target) {
    source_ = source.source_;
    return;
  }
  // One notification at the end: the changes run silently, the last one tells.
  auto notify = std::move(target->OnChange);
  // A moved-from std::function has an unspecified value, so it is emptied explicitly before the
  // setters run.
  target->OnChange = nullptr;
  target->SetLeft(source.Left());
  target->SetTop(source.Top());
  target->SetTransparent(source.Transparent());
  SetSource(source.Source());
  target->OnChange = std::move(notify);
  // Called even if no value differed; the handler must be back in place before this.
  if (target->OnChange) target->OnChange();
}

// --- holder -----------------------------------------------------------------------------

TEGraphicTextHTMLAttributes::TEGraphicTextHTMLAttributes(TEGraphicText* control)
    : control_(control),
      inner_(std::make_unique<TEGraphicInnerImageAttrs>(control)),
      slices_(std::make_unique<TEGraphicSlicesAttrs>(control)),
      anchors_(std::make_unique<TEAnchors>(control)) {}

TEGraphicTextHTMLAttributes::~TEGraphicTextHTMLAttributes() = default;

// The painter's alignment number is cast straight to TAlignment, so both enumerations must number
// their values alike.
QString TEGraphicTextHTMLAttributes::Align() const {
  return control_ ? AlignmentWord(static_cast<TAlignment>(control_->Alignment())) : QStringLiteral("left");
}
void TEGraphicTextHTMLAttributes::SetAlign(const QString& v) {
  if (control_) control_->SetAlignment(AlignmentFromWord(v));
}
bool TEGraphicTextHTMLAttributes::AutoSize() const {
  return control_ && control_->AutoSize();
}
void TEGraphicTextHTMLAttributes::SetAutoSize(bool v) {
  if (control_) control_->SetAutoSize(v);
}
TColor TEGraphicTextHTMLAttributes::BgColor() const {
  return control_ ? control_->GetColor() : clWhite;
}
void TEGraphicTextHTMLAttributes::SetBgColor(TColor v) {
  if (control_) control_->SetColor(v);
}
QString TEGraphicTextHTMLAttributes::Caption() const {
  return control_ ? control_->Caption() : QString();
}
void TEGraphicTextHTMLAttributes::SetCaption(const QString& v) {
  if (control_) control_->SetCaption(v);
}
QString TEGraphicTextHTMLAttributes::Dock() const {
  return DockWordOf(control_);
}
void TEGraphicTextHTMLAttributes::SetDock(const QString& v) {
  SetDockWord(control_, v);
}
bool TEGraphicTextHTMLAttributes::Grayout() const {
  return control_ && control_->Grayout();
}
void TEGraphicTextHTMLAttributes::SetGrayout(bool v) {
  if (control_) control_->SetGrayout(v);
}
int TEGraphicTextHTMLAttributes::Height() const {
  return control_ ? control_->height() : 0;
}
// Keeps position and width. With auto-size on, the next ApplyAutoSize can replace the height set
// here; the same holds for SetWidth.
void TEGraphicTextHTMLAttributes::SetHeight(int v) {
  if (!control_) return;
  const QRect r = control_->BoundsRect();
  control_->SetBounds(r.x(), r.y(), r.width(), v);
}
int TEGraphicTextHTMLAttributes::Width() const {
  return control_ ? control_->width() : 0;
}
void TEGraphicTextHTMLAttributes::SetWidth(int v) {
  if (!control_) return;
  const QRect r = control_->BoundsRect();
  control_->SetBounds(r.x(), r.y(), v, r.height());
}
void TEGraphicTextHTMLAttributes::SetSource(const QString& v) {
  // Follows the same rule as the inner image's SetSource: case is ignored, and an unchanged path
  // is not loaded again.
  if (v.compare(source_, Qt::CaseInsensitive) == 0) return;
  source_ = v;
  if (control_) loadOrClear(control_->Picture(), v);
}
bool TEGraphicTextHTMLAttributes::Transparent() const {
  return control_ && control_->Transparent();
}
void TEGraphicTextHTMLAttributes::SetTransparent(bool v) {
  if (control_) control_->SetTransparent(v);
}
bool TEGraphicTextHTMLAttributes::UseDefPic() const {
  return control_ ? control_->UseDefPic() : true;
}
void TEGraphicTextHTMLAttributes::SetUseDefPic(bool v) {
  if (control_) control_->SetUseDefPic(v);
}
QString TEGraphicTextHTMLAttributes::VAlign() const {
  if (!control_) return QStringLiteral("top");
  switch (control_->Layout()) {
    case tlCenter: return QStringLiteral("middle");
    case tlBottom: return QStringLiteral("bottom");
    default: return QStringLiteral("top");
  }
}
// Any word other than "middle" and "bottom" means top. For example, " Middle " is trimmed, sets
// tlCenter and reads back as "middle", while "baseline" reads back as "top".
void TEGraphicTextHTMLAttributes::SetVAlign(const QString& v) {
  if (!control_) return;
  const QString w = v.trimmed();
  if (w.compare(QLatin1String("middle"), Qt::CaseInsensitive) == 0)
    control_->SetLayout(tlCenter);
  else if (w.compare(QLatin1String("bottom"), Qt::CaseInsensitive) == 0)
    control_->SetLayout(tlBottom);
  else
    control_->SetLayout(tlTop);
}
bool TEGraphicTextHTMLAttributes::Multiline() const {
  return control_ && control_->WordWrap();
}
void TEGraphicTextHTMLAttributes::SetMultiline(bool v) {
  if (control_) control_->SetWordWrap(v);
}

// Caption, colour, alignment and the other attributes keep their values. AutoSize goes first
// because turning it on resizes at once, and the explicit height and width are then set over that
// result.
void TEGraphicTextHTMLAttributes::Assign(const TEGraphicTextHTMLAttributes& source) {
  if (&source == this) return;
  SetAutoSize(source.AutoSize());
  SetHeight(source.Height());
  SetWidth(source.Width());
  SetSource(source.Source());
  inner_->Assign(*source.InnerImage());
  slices_->Assign(*source.Slices());
}

// --- the control ------------------------------------------------------------------------

TEGraphicText::TEGraphicText(QWidget* parent)
    : TECustomControl(parent), painter_(std::make_unique<TEGraphicTextPainter>()) {
  // The callback captures this, so it must be cut before the control goes away; the destructor
  // does so.
  painter_->OnChange = [this] { painterChanged(); };
  attributes_ = std::make_unique<TEGraphicTextHTMLAttributes>(this);
  const QRect r = BoundsRect();
  SetBounds(r.x(), r.y(), 92, 25);
  updatePainterFont();
  updatePainterColor();
  // Qt holds back the resize event of a hidden widget until it is shown, so the painter is given
  // its size directly.
  updatePainterSize();
}

TEGraphicText::~TEGraphicText() {
  BeginDestroy();
  attributes_.reset();
  // painter_ is the first member declared and so the last destroyed; a late notification would
  // reach caption_ and cache_ after their end.
  if (painter_) painter_->OnChange = nullptr;
}

// Takes ownership of a painter that must not be null. Font, colour, size and caption are carried
// over; alignment, layout, wrapping, slices and pictures are those of the new painter. References
// obtained earlier from Painter(), Picture() or Slices() dangle afterwards.
void TEGraphicText::ReplacePainter(std::unique_ptr<TEGraphicTextPainter> painter) {
  painter_->OnChange = nullptr;
  painter_ = std::move(painter);
  painter_->OnChange = [this] { painterChanged(); };
  updatePainterFont();
  updatePainterColor();
  updatePainterSize();
  painter_->SetText(FromQString(caption_));
}

TColor TEGraphicText::backgroundColor() const {
  const TColor own = GetColor();
  // The parent's colour stands in only for a transparent control with a skin; without a skin the
  // control's own colour is used even when Transparent is set.
  if (Transparent() && painter_->HasSkin() && parentWidget()) {
    const TColor parent = ParentColorOf(this, own);
    if (ColorToRGB(parent) != ColorToRGB(own)) return parent;
  }
  return own;
}

void TEGraphicText::updatePainterColor() {
  painter_->SetColor(ColorToRGB(backgroundColor()));
}

void TEGraphicText::updatePainterFont() {
  const QFont f = font();
  TEGraphicFont& pf = painter_->Font();
  // The handler is taken out while the font is half changed. Otherwise a setter's notification
  // could measure the caption with, say, the new name and the old size.
  auto notify = std::move(pf.OnChange);
  pf.OnChange = nullptr;
  pf.SetName(FromQString(QFontInfo(f).family()));
  // pointSize() is -1 for a font set in pixels, so such a font is painted at size 8.
  pf.SetSize(f.pointSize() > 0 ? f.pointSize() : 8);
  TColor c = ControlFontColor(this);
  pf.SetColor(c == clNone ? 0 : ColorToRGB(c));
  pf.SetBold(f.bold());
  pf.SetItalic(f.italic());
  pf.SetUnderline(f.underline());
  pf.SetStrikeOut(f.strikeOut());
  pf.OnChange = std::move(notify);
  if (pf.OnChange) pf.OnChange();
}

void TEGraphicText::updatePainterSize() {
  const QRect c = ClientRect();
  painter_->SetSize(c.width(), c.height());
}

void TEGraphicText::painterChanged() {
  // After a real size change no dirty mark is needed, since Paint rebuilds a cache whose size
  // differs from the client area.
  if (!ApplyAutoSize()) {
    painter_->SetDirty(true);
    update();
  }
}

void TEGraphicText::SetAutoSize(bool v) {
  if (v == autoSize_) return;
  autoSize_ = v;
  // Turning the option on resizes at once; turning it off leaves the current size, because
  // ApplyAutoSize then returns immediately.
  ApplyAutoSize();
}

void TEGraphicText::SetCaption(const QString& v) {
  if (v == caption_) return;
  // Stored before the painter hears of it, because a notification from SetText can run
  // ApplyAutoSize, which reads caption_.
  caption_ = v;
  painter_->SetText(FromQString(v));
}

void TEGraphicText::SetGrayout(bool v) {
  painter_->SetGrayout(v);
  updatePainterColor();
}

void TEGraphicText::SetTransparent(bool v) {
  painter_->SetTransparent(v);
  // backgroundColor depends on Transparent, so the painter's colour is worked out again after the
  // switch.
  updatePainterColor();
}

void TEGraphicText::SetUseDefPic(bool v) {
  painter_->SetUseDefPic(v);
  updatePainterColor();
}

void TEGraphicText::SetColor(TColor v) {
  TECustomControl::SetColor(v);
  updatePainterColor();
  // Marked dirty by hand, because the painter's colour may stay the same when the parent's colour
  // stands in.
  painter_->SetDirty(true);
  update();
}

// Caption size plus slices, but no smaller than the skin. A caption measuring 60 by 14 with slices
// of 5 left and right and 3 top and bottom gives 70 by 20; a skin of 80 by 18 then raises that to
// 80 by 20. With neither caption nor skin, the client size is kept.
bool TEGraphicText::ApplyAutoSize() {
  if (IsLoading() || !autoSize_ || !painter_ || inAutoSize_) return false;
  // SetBounds below can come back here through resizeEvent, updatePainterSize and painterChanged.
  // The nested call answers false, so painterChanged marks the painter dirty instead of resizing
  // again.
  inAutoSize_ = true;
  const QRect client = ClientRect();
  int w = client.width(), h = client.height();
  const QRect bounds = BoundsRect();
  int left = bounds.x();
  if (!caption_.isEmpty()) {
    // Measuring needs an active QPainter but no real surface, so one pixel is enough; DT_CALCRECT
    // asks for the rectangle without drawing.
    QImage scratch(1, 1, QImage::Format_RGB32);
    QPainter p(&scratch);
    unsigned flags = DT_CALCRECT | DT_EXPANDTABS;
    if (painter_->WordWrap()) flags |= DT_WORDBREAK;
    const QRect measured = painter_->DrawCaption(p, client, false, flags, client);
    if (painter_->Alignment() == gtaRightJustify) left += w - measured.width();
    const TEGraphicSlices& s = painter_->Slices();
    w = measured.width() + s.Left() + s.Right();
    h = measured.height() + s.Top() + s.Bottom();
  }
  if (painter_->HasSkin()) {
    const QSize skin = painter_->SkinSize();
    w = std::max(w, skin.width());
    h = std::max(h, skin.height());
  }
  const QSize before = size();
  SetBounds(left, bounds.y(), w, h);
  inAutoSize_ = false;
  // Compares the size actually reached, so a mere shift of the left edge answers false and the
  // caller still repaints.
  return size() != before;
}

void TEGraphicText::Paint(QPainter& painter) {
  const QRect client = ClientRect();
  if (client.isEmpty()) return;
  QImage work(client.size(), QImage::Format_ARGB32_Premultiplied);
  work.fill(PaintColor(backgroundColor()));
  // The size test also catches a resize that left no dirty mark.
  if (painter_->Dirty() || cache_.size() != client.size()) {
    painter_->SetDirty(false);
    cache_ = QImage(client.size(), QImage::Format_ARGB32_Premultiplied);
    cache_.fill(Qt::transparent);
    // QImage is null if its memory could not be allocated, and a QPainter cannot be opened on a
    // null image.
    if (!cache_.isNull()) {
      QPainter cp(&cache_);
      painter_->Paint(cp, 0, 0);
    }
  }
  {
    // The inner block ends this painter before work is drawn to the widget.
    QPainter wp(&work);
    // For a transparent control one colour, picked by TransparentColorOf, is taken out of the
    // cached image so that the background filled into work shows there. The cache itself stays
    // unchanged.
    if (painter_->Transparent() && !cache_.isNull())
      wp.drawImage(0, 0, WithoutColor(cache_, TransparentColorOf(cache_)));
    else
      wp.drawImage(0, 0, cache_);
  }
  painter.drawImage(ClientOrigin(), work);
}

void TEGraphicText::resizeEvent(QResizeEvent* e) {
  TECustomControl::resizeEvent(e);
  updatePainterSize();
}

void TEGraphicText::showEvent(QShowEvent* e) {
  TECustomControl::showEvent(e);
  // Size changes made while hidden may not have reached the painter yet, so it is brought up to
  // date before the first paint.
  updatePainterSize();
  painter_->SetDirty(true);
  update();
}

void TEGraphicText::changeEvent(QEvent* e) {
  TECustomControl::changeEvent(e);
  switch (e->type()) {
    case QEvent::FontChange: updatePainterFont(); break;
    case QEvent::PaletteChange:
      // The font colour is part of what updatePainterFont passes on, so a new palette needs it as
      // well as the background.
      updatePainterFont();
      updatePainterColor();
      painter_->SetDirty(true);
      update();
      break;
    case QEvent::ParentChange:
      painter_->SetDirty(true);
      update();
      break;
    default: break;
  }
}

// --- the dummy element ------------------------------------------------------------------

TEDummyText::TEDummyText(QWidget* parent) : TEGraphicText(parent) {
  // The base constructor has already built a plain painter and set 92 by 25; both are replaced
  // here, the painter first.
  ReplacePainter(std::make_unique<TEDummyTextPainter>());
  const QRect r = BoundsRect();
  SetBounds(r.x(), r.y(), 20, 20);
}

}  // namespace qx
