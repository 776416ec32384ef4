/*
 * Paints the title strip of a tool window and turns a click on its cross into OnCloseClick. The
 * property setters drop equal values, store new ones and call update; paintEvent then draws
 * background, caption, grip and cross over one another. CloseRect derives the cross area from the
 * current size, and painting and both mouse handlers use it, so picture and hit area move
 * together. The flag closePressed_ links a press to its release.
 */
#include "uikit/captionbar.h"

#include <QApplication>
#include <QEvent>
#include <QFont>
#include <QFontMetrics>
#include <QMouseEvent>
#include <QPaintDevice>
#include <QPainter>
#include <algorithm>

#include "foundation/gui/winutils.h"
#include "uikit/mac/macdraw.h"

namespace qx {

namespace {

QColor Q(TColor c) {
  return ColorToQColor(c);
}

// The right and bottom edges are exclusive: Ltrb(0, 0, 10, 5) is 10 wide and 5 high. Crossed edges
// give a rectangle that isEmpty reports.
QRect Ltrb(int l, int t, int r, int b) {
  return QRect(l, t, r - l, b - t);
}

}  // namespace

namespace ambrelpanel {

void GradientFillRect(QPainter* canvas, const QRect& rect, TColor c1, TGradientDirection direction, int percent,
                      TColor c2) {
  if (!canvas || rect.isEmpty()) return;
  c1 = ColorToRGB(c1) & 0xFFFFFF;
  c2 = ColorToRGB(c2) & 0xFFFFFF;
  if (c1 == c2) {
    canvas->fillRect(rect, Q(c1));
    return;
  }
  const bool vertical = direction == gdVertical;
  const int extent = vertical ? rect.height() : rect.width();
  const int origin = vertical ? rect.y() : rect.x();
  const int bands = std::min(extent, 256);
  // The ramps are laid out over the bands, so that a strip taller than 256
  // pixels still reaches the middle colour halfway and C2 at its far edge.
  const int half = bands / 2;
  int start[3], middle[3], end[3], rampUp[3], rampDown[3];
  for (int ch = 0; ch < 3; ++ch) {
    const int shift = 8 * ch;
    const int a = (c1 >> shift) & 0xFF, b = (c2 >> shift) & 0xFF;
    const int m = a - MulDiv(a - b, percent, 200);
    start[ch] = a, middle[ch] = m, end[ch] = b;
    // Each ramp is stretched over the full band count, so both halves can divide by bands - 1.
    // From 200 to 100 at 50 percent in 100 bands the middle is 175, rampUp 150 and rampDown 250:
    // band 0 gives 200, band 49 about 175, band 99 exactly 100.
    rampUp[ch] = a - MulDiv(a - m, bands, half);
    rampDown[ch] = b + MulDiv(m - b, bands, half);
  }
  int from = origin;
  for (int k = 0; k < bands; ++k) {
    // Each edge is computed from the origin, so rounding does not add up: with 300 pixels in 256
    // bands the last edge lands on 300.
    const int to = origin + MulDiv(k + 1, extent, bands);
    TColor color = 0;
    for (int ch = 0; ch < 3; ++ch) {
      int v;
      if (k < half)
        v = start[ch] + MulDiv(k, rampUp[ch] - start[ch], bands - 1);
      else if (k == half)
        v = middle[ch];
      else
        v = rampDown[ch] + MulDiv(k, end[ch] - rampDown[ch], bands - 1);
      color |= (v & 0xFF) << (8 * ch);  // each channel is one byte
    }
    if (to > from) {
      if (vertical)
        canvas->fillRect(rect.x(), from, rect.width(), to - from, Q(color));
      else
        canvas->fillRect(from, rect.y(), to - from, rect.height(), Q(color));
    }
    from = to;
    if (to >= origin + extent) break;
  }
}

TColor ActiveCaptionColor() {
  return GetNearestScreenColor(BlendSystemColors(11, 15, 73));
}

void DrawCaptionText(QPainter* canvas, const QString& text, const QRect& rect, TColor color) {
  if (!canvas || rect.isEmpty() || text.isEmpty()) return;
  QFont f = QApplication::font();
  f.setFamily(QStringLiteral("Tahoma"));
  f.setBold(true);
  const int dpi = canvas->device() ? canvas->device()->logicalDpiY() : 96;
  // Eight points are 10.67 pixels at 96 dpi, where the lower limit of 11 applies, and 16 at 144
  // dpi.
  f.setPixelSize(std::max(MulDiv(8, dpi, 72), 11));
  // The painter is the caller's, so its font and pen are put back at the end.
  canvas->save();
  canvas->setFont(f);
  canvas->setPen(Q(color));
  const QString shown = QFontMetrics(f).elidedText(text, Qt::ElideRight, rect.width());
  canvas->drawText(rect, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, shown);
  canvas->restore();
}

void DrawCloseCross(QPainter* canvas, const QRect& box, TColor color) {
  if (!canvas) return;
  const int l = box.x(), t = box.y(), r = box.x() + box.width(), b = box.y() + box.height();
  for (int dx = 0; dx < 2; ++dx) {
    CanvasLine(canvas, {l + dx, t}, {r + dx, b}, color);
    CanvasLine(canvas, {r - 1 + dx, t}, {l - 1 + dx, b}, color);
  }
}

}  // namespace ambrelpanel

// --- TAmbrelCaption --------------------------------------------------------------------

TAmbrelCaption::TAmbrelCaption(QWidget* parent) : QWidget(parent) {
  resize(400, 25);
  setFocusPolicy(Qt::ClickFocus);
  setAttribute(Qt::WA_OpaquePaintEvent);
}

void TAmbrelCaption::SetActive(bool v) {
  if (v == active_) return;
  active_ = v;
  update();
}

void TAmbrelCaption::SetGradient1(TColor v) {
  if (v == gradient1_) return;
  gradient1_ = v;
  update();
}

void TAmbrelCaption::SetGradient2(TColor v) {
  if (v == gradient2_) return;
  gradient2_ = v;
  update();
}

void TAmbrelCaption::SetGradientPercent(int v) {
  // Limited before the comparison, so that 0 on top of a stored 1 counts as no change.
  v = std::max(v, 1);
  if (v == gradientPercent_) return;
  gradientPercent_ = v;
  update();
}

void TAmbrelCaption::SetHandleColor1(TColor v) {
  if (v == handleColor1_) return;
  handleColor1_ = v;
  update();
}

void TAmbrelCaption::SetHandleColor2(TColor v) {
  if (v == handleColor2_) return;
  handleColor2_ = v;
  update();
}

void TAmbrelCaption::SetIconColor(TColor v) {
  if (v == iconColor_) return;
  iconColor_ = v;
  update();
}

void TAmbrelCaption::SetCaption(const QString& v) {
  if (v == caption_) return;
  caption_ = v;
  update();
}

QRect TAmbrelCaption::CloseRect() const {
  const int right = width(), top = (height() - 15) / 2;
  // At the initial 400 x 25 the area runs from 383 to 398 across and from 5 to 20 down.
  return Ltrb(right - 17, top, right - 2, top + 15);
}

bool TAmbrelCaption::event(QEvent* e) {
  switch (e->type()) {
    case QEvent::EnabledChange:
    case QEvent::Show:
    // A press held across such a change is forgotten, so its release emits nothing.
    case QEvent::Hide: closePressed_ = false; break;
    case QEvent::PaletteChange:
    case QEvent::StyleChange: update(); break;
    default: break;
  }
  return QWidget::event(e);
}

void TAmbrelCaption::paintEvent(QPaintEvent*) {
  QPainter p(this);
  const QRect r = rect();
  const QRect c = CloseRect();
  if (active_ || hasFocus())
    p.fillRect(r, Q(ambrelpanel::ActiveCaptionColor()));
  else
    ambrelpanel::GradientFillRect(&p, r, gradient1_, ambrelpanel::gdVertical, gradientPercent_, gradient2_);

  // Starts at 14, right of the grip dots, and stops 3 pixels before the cross area.
  const QRect text = Ltrb(r.x() + 9 + 5, r.y() - 2, c.x() - 3, r.y() + r.height() + 2);
  if (!text.isEmpty()) ambrelpanel::DrawCaptionText(&p, caption_, text, clBtnText);

  const int h = r.height();
  int a = h - 4;
  if (a < 0) a = h - 1;
  // This value centres the dots; their step stays 4. Height 25 gives 4 and rows at 7, 11 and 15.
  // Below height 8 it becomes 0 and no grip is drawn.
  a = a < 20 ? a / 4 : 4;
  if (a > 0) {
    const int x = r.x() + 5;
    for (int i = 0; i < 3; ++i) {
      const int y = r.y() + (h - 4 * a) / 2 + 3 + 4 * i;
      // Drawn first, so that the main dot covers the overlapping pixel.
      p.fillRect(x + 1, y + 1, 2, 2, Q(handleColor2_));
      p.fillRect(x, y, 2, 2, Q(handleColor1_));
    }
  }

  const int left = std::max(c.x() + (c.width() - 7) / 2, c.x());
  const int top = std::max(c.y() + (c.height() - 7) / 2, c.y());
  ambrelpanel::DrawCloseCross(&p, QRect(left + 2, top, 7, 7), iconColor_);
}

void TAmbrelCaption::mousePressEvent(QMouseEvent* e) {
  setFocus(Qt::MouseFocusReason);
  // Assigned for any button, so a right press during a held left one cancels the close.
  closePressed_ = e->button() == Qt::LeftButton && CloseRect().contains(e->position().toPoint());
  QWidget::mousePressEvent(e);
}

void TAmbrelCaption::mouseReleaseEvent(QMouseEvent* e) {
  if (closePressed_) {
    // Cleared before the signal, so a slot already reads ClosePressed as false. A release off the
    // cross emits nothing.
    closePressed_ = false;
    if (e->button() == Qt::LeftButton && CloseRect().contains(e->position().toPoint())) emit OnCloseClick();
  }
  QWidget::mouseReleaseEvent(e);
}

void TAmbrelCaption::focusInEvent(QFocusEvent* e) {
  QWidget::focusInEvent(e);
  update();
}

void TAmbrelCaption::focusOutEvent(QFocusEvent* e) {
  QWidget::focusOutEvent(e);
  closePressed_ = false;
  update();
}

}  // namespace qx
