#include "foundation/gui/ambrelbutton.h"

#include <QDialog>
#include <QPainter>
#include <QStyleOptionButton>
#include <QStylePainter>

namespace qx {

TAmbrelButton::TAmbrelButton(QWidget* parent) : QPushButton(parent) {
  setAttribute(Qt::WA_Hover);
  connect(this, &QPushButton::clicked, this, &TAmbrelButton::closeModalForm);
}

void TAmbrelButton::SetDefault(bool v) {
  if (v && parentWidget()) {
    for (TAmbrelButton* other : parentWidget()->findChildren<TAmbrelButton*>(Qt::FindDirectChildrenOnly))
      if (other != this) other->setDefault(false);
  }
  setDefault(v);
}

void TAmbrelButton::SetFlat(bool v) {
  setFlat(v);
  update();
}

void TAmbrelButton::SetDefaultFrameColor(const QColor& v) {
  defaultFrameColor_ = v;
  update();
}

void TAmbrelButton::SetMouseEnterColor(const QColor& v) {
  mouseEnterColor_ = v;
  update();
}

void TAmbrelButton::SetFocusFontColor(const QColor& v) {
  focusFontColor_ = v;
  update();
}

void TAmbrelButton::SetMouseEnterFontColor(const QColor& v) {
  mouseEnterFontColor_ = v;
  update();
}

void TAmbrelButton::closeModalForm() {
  // As a standard button does: a modal result ends the modal form it sits on.
  if (modalResult_ == 0) return;
  if (auto* dialog = qobject_cast<QDialog*>(window())) dialog->done(modalResult_);
}

void TAmbrelButton::enterEvent(QEnterEvent* e) {
  QPushButton::enterEvent(e);
  update();
}

void TAmbrelButton::leaveEvent(QEvent* e) {
  QPushButton::leaveEvent(e);
  update();
}

void TAmbrelButton::paintEvent(QPaintEvent* e) {
  const bool hot = isEnabled() && underMouse();
  if (!isFlat() && !(hot && mouseEnterColor_.isValid()) && !(hasFocus() && focusFontColor_.isValid())) {
    QPushButton::paintEvent(e);
    return;
  }
  QStylePainter p(this);
  QStyleOptionButton opt;
  initStyleOption(&opt);
  if (hot && mouseEnterColor_.isValid()) opt.palette.setColor(QPalette::Button, mouseEnterColor_);
  if (hot && mouseEnterFontColor_.isValid())
    opt.palette.setColor(QPalette::ButtonText, mouseEnterFontColor_);
  else if (hasFocus() && focusFontColor_.isValid())
    opt.palette.setColor(QPalette::ButtonText, focusFontColor_);
  if (!isFlat()) {
    p.drawControl(QStyle::CE_PushButton, opt);
    return;
  }
  // Flat: a plain fill, a one-pixel frame (the default frame colour on a
  // default button) and the label.
  const QRect r = rect().adjusted(0, 0, -1, -1);
  p.fillRect(rect(), isDown() ? opt.palette.color(QPalette::Mid) : opt.palette.color(QPalette::Button));
  const QColor frame =
      isDefault() && defaultFrameColor_.isValid() ? defaultFrameColor_ : opt.palette.color(QPalette::Mid);
  if (hot || isDefault() || isDown()) {
    p.setPen(frame);
    p.drawRect(r);
  }
  opt.features |= QStyleOptionButton::Flat;
  p.drawControl(QStyle::CE_PushButtonLabel, opt);
}

}  // namespace qx
