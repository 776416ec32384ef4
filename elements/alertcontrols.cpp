/*
 * Paints two small badges on top of a container, hands their mouse input to that container, and
 * edits a control's anchors one flag at a time. Both badges place themselves against the parent's
 * client area and draw a picture that is built once per process. A mouse event is first offered to
 * the parent through ForwardMouseToParent, and falls back to normal widget handling when the
 * parent is absent or does not accept it. The anchors object holds no flags itself, so reads and
 * writes go straight to the control.
 */
#include "elements/alertcontrols.h"

#include <QCoreApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QPolygon>

#include "elements/elementfamily.h"
#include "foundation/gui/winutils.h"

namespace qx {

namespace {
// The two pictures, made on first paint and shared by all icons and handles.
const QImage& AlertPicture() {
  static const QImage picture = [] {
    QImage img(14, 14, QImage::Format_RGB32);
    img.fill(Qt::red);
    QPainter p(&img);
    p.fillRect(QRect(6, 2, 2, 6), Qt::white);
    p.fillRect(QRect(6, 10, 2, 2), Qt::white);
    return img;
  }();
  return picture;
}

const QImage& HandlePicture() {
  static const QImage picture = [] {
    QImage img(15, 15, QImage::Format_RGB32);
    img.fill(QColor(0x8A, 0x2B, 0xE2));
    QPainter p(&img);
    p.setPen(Qt::white);
    p.drawLine(7, 2, 7, 12);
    p.drawLine(2, 7, 12, 7);
    p.setBrush(Qt::white);
    // The arrow tips sit at 1 and 13, one pixel beyond the cross lines that run from 2 to 12, so
    // rows and columns 0 and 14 keep the background colour.
    p.drawPolygon(QPolygon({QPoint(7, 1), QPoint(5, 3), QPoint(9, 3)}));
    p.drawPolygon(QPolygon({QPoint(7, 13), QPoint(5, 11), QPoint(9, 11)}));
    p.drawPolygon(QPolygon({QPoint(1, 7), QPoint(3, 5), QPoint(3, 9)}));
    p.drawPolygon(QPolygon({QPoint(13, 7), QPoint(11, 5), QPoint(11, 9)}));
    return img;
  }();
  return picture;
}

bool IsForwardedMouse(QEvent::Type t) {
  return t == QEvent::MouseMove || t == QEvent::MouseButtonPress || t == QEvent::MouseButtonRelease ||
         t == QEvent::MouseButtonDblClick;
}
}  // namespace

bool ForwardMouseToParent(QWidget* child, QEvent* e) {
  QWidget* parent = child ? child->parentWidget() : nullptr;
  if (!parent) return false;
  // The cast is unchecked, so callers must pass nothing but mouse events; both event() methods
  // test IsForwardedMouse first.
  auto* me = static_cast<QMouseEvent*>(e);
  if (QWidget* grabber = QWidget::mouseGrabber(); grabber == child) child->releaseMouse();
  // A press at (3, 4) in a child placed at (185, 21) reaches the parent as (188, 25). The global
  // position is passed on unchanged.
  const QPointF local = child->mapTo(parent, me->position().toPoint());
  QMouseEvent copy(me->type(), local, me->globalPosition(), me->button(), me->buttons(), me->modifiers());
  return QCoreApplication::sendEvent(parent, &copy) && copy.isAccepted();
}

// --- alert icon ------------------------------------------------------------------------

TEAlertControl::TEAlertControl(QWidget* container) : QWidget(container) {
  // Qt does not erase the background of an opaque widget, so paintEvent has to cover the whole
  // rectangle.
  setAttribute(Qt::WA_OpaquePaintEvent);
  Place();
}

void TEAlertControl::Place() {
  setGeometry(QRect(QPoint(0, 0) + ClientOriginOf(parentWidget()), QSize(14, 14)));
}

void TEAlertControl::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.fillRect(rect(), Qt::white);
  p.drawImage(0, 0, AlertPicture());
}

bool TEAlertControl::event(QEvent* e) {
  if (IsForwardedMouse(e->type()) && ForwardMouseToParent(this, e)) return true;
  return QWidget::event(e);
}

// --- handle ------------------------------------------------------------------------------

TEHandleControl::TEHandleControl(QWidget* container) : QWidget(container) {
  setAttribute(Qt::WA_OpaquePaintEvent);
  resize(15, 15);
  Place();
}

void TEHandleControl::SetPosition(int code) {
  // An unchanged code returns without moving anything, so after a resize of the parent Place()
  // must be called directly.
  if (code == position_) return;
  position_ = code;
  Place();
}

void TEHandleControl::Place() {
  QWidget* p = parentWidget();
  if (!p) {
    setGeometry(0, 0, 15, 15);
    return;
  }
  const QRect c = ClientRectOf(p);
  const int w = 15, h = 15;
  QPoint at(0, 0);
  // In a 200 x 36 client area code 4 gives (200 - 15, 36 - 15) = (185, 21). Codes 0 and 1, like
  // unknown ones, mean the top-left corner.
  switch (position_) {
    case 2: at = QPoint(c.width() - w, 0); break;
    case 3: at = QPoint(0, c.height() - h); break;
    case 4: at = QPoint(c.width() - w, c.height() - h); break;
    default: break;
  }
  setGeometry(QRect(at + ClientOriginOf(p), QSize(w, h)));
}

void TEHandleControl::paintEvent(QPaintEvent*) {
  QPainter p(this);
  QWidget* parent = parentWidget();
  QColor fill = Qt::white;
  if (auto* f = AsElementFamily(parent)) fill = ColorToQColor(f->GetColor());
  p.fillRect(rect(), fill);
  p.drawImage(0, 0, HandlePicture());
}

bool TEHandleControl::event(QEvent* e) {
  if (IsForwardedMouse(e->type()) && ForwardMouseToParent(this, e)) return true;
  return QWidget::event(e);
}

// --- anchors -------------------------------------------------------------------------------

TEAnchors::TEAnchors(QWidget* control, QObject* owner) : QObject(owner), control_(control) {}

bool TEAnchors::get(int bit) const {
  // control_ is a guarded pointer that turns null when the control is destroyed; the flags then
  // read as left and top, and writes are dropped.
  const TElementAnchors a = control_ ? ControlAnchors(control_) : TElementAnchors(akLeft | akTop);
  return (a & bit) != 0;
}

void TEAnchors::set(int bit, bool on) {
  if (!control_) return;
  TElementAnchors a = ControlAnchors(control_);
  // Starting from left and top, switching right on yields left, top and right, while switching top
  // off leaves left.
  a = on ? (a | bit) : (a & ~bit);
  SetControlAnchors(control_, a);
}

bool TEAnchors::Left() const {
  return get(akLeft);
}
void TEAnchors::SetLeft(bool v) {
  set(akLeft, v);
}
bool TEAnchors::Top() const {
  return get(akTop);
}
void TEAnchors::SetTop(bool v) {
  set(akTop, v);
}
bool TEAnchors::Right() const {
  return get(akRight);
}
void TEAnchors::SetRight(bool v) {
  set(akRight, v);
}
bool TEAnchors::Bottom() const {
  return get(akBottom);
}
void TEAnchors::SetBottom(bool v) {
  set(akBottom, v);
}

void TEAnchors::Assign(const TEAnchors& source) {
  if (!control_) return;
  const TElementAnchors a = source.control_ ? ControlAnchors(source.control_) : TElementAnchors(akLeft | akTop);
  SetControlAnchors(control_, a);
}

}  // namespace qx
