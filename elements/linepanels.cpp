/*
 * Draws horizontal and vertical lines whose thickness follows from their settings, and gives two
 * panels their starting size. In the line controls, a change of line size, spacing, border width
 * or flat look, or an outside resize, ends in KeepForcedSize, which corrects the one dimension
 * that depends on those settings. The attribute holders keep no copy of sizes and colours; they
 * read and write the line control they belong to. Line and background colour together decide
 * whether Paint draws a groove or a solid bar.
 */
#include "elements/linepanels.h"

#include <QPainter>
#include <QResizeEvent>

#include "elements/elementmap.h"
#include "foundation/gui/winutils.h"

namespace qx {

QX_DECLARE_ELEMENT_CLASS(TEHLineSim);
QX_DECLARE_ELEMENT_CLASS(TEVLineSim);
QX_DECLARE_ELEMENT_CLASS(TEFormPanel);
QX_DECLARE_ELEMENT_CLASS(TERepeatPanel);

namespace {
// The one-pixel groove of a rule whose colour is its background.
void DrawGroove(QPainter& p, const QRect& r) {
  if (r.width() <= 0 || r.height() <= 0) return;
  const QRect o = r.adjusted(0, 0, -1, -1);
  p.setPen(ColorToQColor(clBtnShadow));
  p.drawLine(o.topLeft(), o.topRight());
  p.drawLine(o.topLeft(), o.bottomLeft());
  // Drawn last, so clBtnFace wins at the corners that both pairs of lines share.
  p.setPen(ColorToQColor(clBtnFace));
  p.drawLine(o.bottomLeft(), o.bottomRight());
  p.drawLine(o.topRight(), o.bottomRight());
}
}  // namespace

// --- attribute holders -------------------------------------------------------------------

THLineHTMLAttributes::THLineHTMLAttributes(TEHLineSim* line)
    : line_(line), style_(std::make_unique<TFormElementStyleAttributes>(line)) {}
THLineHTMLAttributes::~THLineHTMLAttributes() = default;
// line_ is used without a null test here and in the methods below, so the holder needs a live
// control and must not be used after it.
TColor THLineHTMLAttributes::BgColor() const {
  return line_->GetColor();
}
void THLineHTMLAttributes::SetBgColor(TColor v) {
  line_->SetColor(v);
}
TColor THLineHTMLAttributes::Color() const {
  return line_->LineColor();
}
void THLineHTMLAttributes::SetColor(TColor v) {
  line_->SetLineColor(v);
}
bool THLineHTMLAttributes::NoShade() const {
  return line_->NoShade();
}
void THLineHTMLAttributes::SetNoShade(bool v) {
  line_->SetNoShade(v);
}
int THLineHTMLAttributes::Size() const {
  return line_->LineSize();
}
void THLineHTMLAttributes::SetSize(int v) {
  line_->SetLineSize(v);
}
int THLineHTMLAttributes::Width() const {
  return line_->width();
}
void THLineHTMLAttributes::SetWidth(int v) {
  QRect b = line_->BoundsRect();
  b.setWidth(v);
  line_->SetBoundsRect(b);
}

TVLineHTMLAttributes::TVLineHTMLAttributes(TEVLineSim* line)
    : line_(line), style_(std::make_unique<TFormElementStyleAttributes>(line)) {}
TVLineHTMLAttributes::~TVLineHTMLAttributes() = default;
TColor TVLineHTMLAttributes::BgColor() const {
  return line_->GetColor();
}
void TVLineHTMLAttributes::SetBgColor(TColor v) {
  line_->SetColor(v);
}
TColor TVLineHTMLAttributes::Color() const {
  return line_->LineColor();
}
void TVLineHTMLAttributes::SetColor(TColor v) {
  line_->SetLineColor(v);
}
int TVLineHTMLAttributes::Height() const {
  return line_->height();
}
void TVLineHTMLAttributes::SetHeight(int v) {
  // The top edge stays, and the width is still held by ForcedWidth whatever this rectangle
  // carries.
  QRect b = line_->BoundsRect();
  b.setHeight(v);
  line_->SetBoundsRect(b);
}
int TVLineHTMLAttributes::LineSpace() const {
  return line_->LineSpace();
}
void TVLineHTMLAttributes::SetLineSpace(int v) {
  line_->SetLineSpace(v);
}
int TVLineHTMLAttributes::Size() const {
  return line_->LineSize();
}
void TVLineHTMLAttributes::SetSize(int v) {
  line_->SetLineSize(v);
}

// --- horizontal rule ---------------------------------------------------------------------

TEHLineSim::TEHLineSim(QWidget* parent) : TECustomControl(parent) {
  SetColor(clWindow);
  // 16 equals ForcedHeight() for line size 2 without border or flat look (2 + 14), so there is
  // nothing to correct at first.
  resize(400, 16);
  f_.SavedBounds = BoundsRect();
  attributes_ = std::make_unique<THLineHTMLAttributes>(this);
}

void TEHLineSim::resizeEvent(QResizeEvent* e) {
  TECustomControl::resizeEvent(e);
  if (!IsDestroying()) KeepForcedSize();
}

void TEHLineSim::BoundsApplied(const QRect& old, const QRect& now) {
  TECustomControl::BoundsApplied(old, now);
  KeepForcedSize();
}

void TEHLineSim::SetShowFlat(bool v) {
  // The base call comes first because ForcedHeight reads the setting it changes.
  TECustomControl::SetShowFlat(v);
  KeepForcedSize();
}

void TEHLineSim::SetBorderWidth(int v) {
  TECustomControl::SetBorderWidth(v);
  KeepForcedSize();
}

TEHLineSim::~TEHLineSim() {
  // attributes_ is freed after this body but before the base class, so the holder goes before the
  // control it points to.
  BeginDestroy();
}

void TEHLineSim::SetLineColor(TColor v) {
  if (v == lineColor_) return;
  lineColor_ = v;
  update();
}

void TEHLineSim::SetLineSize(int v) {
  // Out-of-range values are ignored, not clamped: 0 or 1001 leaves the old size.
  if (v == size_ || v < 1 || v > 1000) return;
  size_ = v;
  KeepForcedSize();
  update();
}

void TEHLineSim::KeepForcedSize() {
  // The comparison ends the cycle of resize, resizeEvent and KeepForcedSize: once the height fits,
  // no further resize is sent.
  if (height() != ForcedHeight()) resize(width(), ForcedHeight());
}

void TEHLineSim::SetNoShade(bool v) {
  if (v == noShade_) return;
  noShade_ = v;
  update();
}

int TEHLineSim::ForcedHeight() const {
  // The 14 is the 7 pixels that Paint leaves free above and below the rule. Line size 5, border
  // width 1 and the flat look give 5 + 14 + 2 + 2 = 23.
  return size_ + 14 + 2 * BorderWidth() + (GetShowFlat() ? 2 : 0);
}

void TEHLineSim::Paint(QPainter& p) {
  const QRect client = ClientRect().translated(ClientOrigin());
  p.fillRect(client, ColorToQColor(GetColor()));
  const QRect rule = client.adjusted(0, 7, 0, -7);
  // A line in the background colour would be invisible, so it becomes a groove, or a solid shadow
  // bar with noShade_. With a colour of its own, noShade_ has no effect.
  if (lineColor_ == GetColor()) {
    if (!noShade_)
      DrawGroove(p, rule);
    else
      p.fillRect(rule, ColorToQColor(clBtnShadow));
  } else {
    p.fillRect(rule, ColorToQColor(lineColor_));
  }
}

// --- vertical line -------------------------------------------------------------------------

TEVLineSim::TEVLineSim(QWidget* parent) : TECustomControl(parent) {
  SetColor(clWindow);
  resize(2 * lineSpace_ + 2, 300);
  f_.SavedBounds = BoundsRect();
  attributes_ = std::make_unique<TVLineHTMLAttributes>(this);
}

void TEVLineSim::resizeEvent(QResizeEvent* e) {
  TECustomControl::resizeEvent(e);
  if (!IsDestroying()) KeepForcedSize();
}

void TEVLineSim::BoundsApplied(const QRect& old, const QRect& now) {
  TECustomControl::BoundsApplied(old, now);
  KeepForcedSize();
}

void TEVLineSim::SetShowFlat(bool v) {
  TECustomControl::SetShowFlat(v);
  KeepForcedSize();
}

void TEVLineSim::SetBorderWidth(int v) {
  TECustomControl::SetBorderWidth(v);
  KeepForcedSize();
}

TEVLineSim::~TEVLineSim() {
  BeginDestroy();
}

void TEVLineSim::SetLineColor(TColor v) {
  if (v == lineColor_) return;
  lineColor_ = v;
  update();
}

void TEVLineSim::SetLineSize(int v) {
  if (v == size_ || v < 1 || v > 1000) return;
  size_ = v;
  KeepForcedSize();
  update();
}

void TEVLineSim::SetLineSpace(int v) {
  if (v == lineSpace_) return;
  // Unlike the line size, out-of-range spacing is clamped: 700 becomes 500 and -3 becomes 0.
  lineSpace_ = std::clamp(v, 0, 500);
  KeepForcedSize();
  update();
}

void TEVLineSim::KeepForcedSize() {
  if (width() != ForcedWidth()) resize(ForcedWidth(), height());
}

int TEVLineSim::ForcedWidth() const {
  // Spacing 5, line size 3, border width 1 and the flat look give 10 + 3 + 2 + 2 = 17. The
  // defaults give 4 + 2 = 6, the constructor's width.
  return 2 * lineSpace_ + size_ + 2 * BorderWidth() + (GetShowFlat() ? 2 : 0);
}

void TEVLineSim::Paint(QPainter& p) {
  const QRect client = ClientRect().translated(ClientOrigin());
  p.fillRect(client, ColorToQColor(GetColor()));
  const QRect line = client.adjusted(lineSpace_, 0, -lineSpace_, 0);
  if (lineColor_ == GetColor())
    DrawGroove(p, line);
  else
    p.fillRect(line, ColorToQColor(lineColor_));
}

// --- form and repeat panels ----------------------------------------------------------------

TEFormPanel::TEFormPanel(QWidget* parent) : TECustomPanel(parent) {
  resize(220, 60);
  // The saved bounds are set by hand to match the size just given.
  f_.SavedBounds = BoundsRect();
}

void TEFormPanel::resizeEvent(QResizeEvent* e) {
  TECustomPanel::resizeEvent(e);
  update();
}

TERepeatPanel::TERepeatPanel(QWidget* parent) : TECustomPanel(parent) {
  resize(500, 36);
  f_.SavedBounds = BoundsRect();
}

}  // namespace qx
