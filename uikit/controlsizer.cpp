#include "uikit/controlsizer.h"

#include <QEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QWindow>

#include "foundation/gui/winutils.h"
#include "uikit/mac/macdraw.h"

namespace qx {

TAmbrelControlSizer::TAmbrelControlSizer(QWidget* parent) : QWidget(parent) {
  setCursor(Qt::SizeFDiagCursor);
  setAttribute(Qt::WA_OpaquePaintEvent);
  resize(kSize, kSize);
  watchParent();
  PlaceInCorner();
}

void TAmbrelControlSizer::SetStyle(TOCSizerStyle v) {
  if (v == style_) return;
  style_ = v;
  update();
}

void TAmbrelControlSizer::SetBlendColor(bool v) {
  if (v == blendColor_) return;
  blendColor_ = v;
  update();
}

void TAmbrelControlSizer::SetColor(TColor v) {
  if (color_.Set(v)) update();
}

void TAmbrelControlSizer::SetParentColor(bool v) {
  if (color_.SetParentColor(v)) update();
}

TColor TAmbrelControlSizer::GetNearestScreenColor(TColor color) const {
  return qx::GetNearestScreenColor(color);
}

TColor TAmbrelControlSizer::ShiftRGB(TColor color, int red, bool lighten, int blue, int green) const {
  return qx::ShiftRGB(color, red, green, blue, lighten);
}

TColor TAmbrelControlSizer::GetBlendedColor(TColor color, int red, bool lighten, int blue, int green) const {
  return GetNearestScreenColor(ShiftRGB(ColorToRGB(color), red, lighten, blue, green));
}

void TAmbrelControlSizer::PlaceInCorner() {
  QWidget* parent = parentWidget();
  if (!parent || placing_) return;
  placing_ = true;
  setGeometry(parent->width() - kSize, parent->height() - kSize, kSize, kSize);
  placing_ = false;
}

void TAmbrelControlSizer::watchParent() {
  if (watched_ == parentWidget()) return;
  if (watched_) watched_->removeEventFilter(this);
  watched_ = parentWidget();
  if (watched_) watched_->installEventFilter(this);
}

bool TAmbrelControlSizer::event(QEvent* e) {
  switch (e->type()) {
    case QEvent::ParentChange:
      watchParent();
      PlaceInCorner();
      break;
    case QEvent::PaletteChange: update(); break;
    default: break;
  }
  return QWidget::event(e);
}

bool TAmbrelControlSizer::eventFilter(QObject* watched, QEvent* e) {
  // The parent's corner moves with its size.
  if (watched == watched_ && e->type() == QEvent::Resize) PlaceInCorner();
  return false;
}

void TAmbrelControlSizer::moveEvent(QMoveEvent* e) {
  QWidget::moveEvent(e);
  PlaceInCorner();
  update();
}

void TAmbrelControlSizer::resizeEvent(QResizeEvent* e) {
  QWidget::resizeEvent(e);
  PlaceInCorner();
  update();
}

void TAmbrelControlSizer::mousePressEvent(QMouseEvent* e) {
  QWidget* parent = parentWidget();
  if (!parent) return;
  // A top-level parent is resized by the window system from its corner.
  if (parent->isWindow() && parent->windowHandle() &&
      parent->windowHandle()->startSystemResize(Qt::BottomEdge | Qt::RightEdge))
    return;
  if (e->button() != Qt::LeftButton) return;
  dragging_ = true;
  dragStart_ = e->globalPosition().toPoint();
  startSize_ = parent->size();
}

void TAmbrelControlSizer::mouseMoveEvent(QMouseEvent* e) {
  setCursor(Qt::SizeFDiagCursor);
  if (!dragging_ || !parentWidget()) return;
  const QPoint delta = e->globalPosition().toPoint() - dragStart_;
  parentWidget()->resize(startSize_ + QSize(delta.x(), delta.y()));
}

void TAmbrelControlSizer::mouseReleaseEvent(QMouseEvent*) {
  dragging_ = false;
}

void TAmbrelControlSizer::paintEvent(QPaintEvent*) {
  PlaceInCorner();
  QPainter p(this);
  const QRect r(0, 0, width(), height());
  if (r.isEmpty()) return;
  const TColor fill = blendColor_ ? GetBlendedColor(Color(), 24, true, 24, 24) : Color();
  p.fillRect(r, ColorToQColor(fill));
  if (style_ == ocsWindows)
    DrawWindowsGrip(p);
  else
    DrawMacGrip(p);
}

void TAmbrelControlSizer::DrawWindowsGrip(QPainter& canvas) {
  const int w = width(), h = height();
  for (int i = 0; i < 3; ++i) {
    const int a = 4 * i + 3;
    CanvasLine(&canvas, {w - a, h}, {w, h - a}, clBtnShadow);
    CanvasLine(&canvas, {w - a - 1, h}, {w, h - a - 1}, clBtnShadow);
    CanvasLine(&canvas, {w - a - 2, h}, {w, h - a - 2}, clBtnHighlight);
  }
}

void TAmbrelControlSizer::DrawMacGrip(QPainter& canvas) {
  // A 16 pixel high box centred vertically, shrunk by 5 and moved by (2, 2).
  const int top = (height() - 16) / 2;
  const int x = width() - 5 + 2, y = top + 16 - 5 + 2;
  const TColor soft = GetBlendedColor(clBtnShadow, 24, true, 24, 24);
  for (int i = 0; i < 3; ++i) {
    const int c = 2 * i, d = c + 6;
    CanvasLine(&canvas, {x - d, y - c}, {x - c, y - d}, clBtnShadow);
    CanvasLine(&canvas, {x - d - 1, y - c - 1}, {x - c - 1, y - d - 1}, clBtnHighlight);
    CanvasLine(&canvas, {x - d - 1, y - c}, {x - d - 1, y - c - 1}, soft);
    CanvasLine(&canvas, {x - c - 1, y - d}, {x - c - 2, y - d}, clBtnHighlight);
  }
}

}  // namespace qx
