/*
 * Draws a slider for one channel of a colour: a ramp, with a child widget as the thumb that holds
 * the keyboard focus. Mouse positions and key presses both end in SetRGBValue, which clamps the
 * value, moves the thumb, replaces that channel in selectedColor_ and emits OnRGBChange. Focus
 * arrives at the slider and is handed on to the thumb, so the thumb needs its own Tab handling.
 * Both widgets fill their whole area themselves, so a new background colour has to repaint both.
 */
#include "uikit/rgbcontrols.h"

#include <QEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <algorithm>

#include "foundation/gui/ambrelbutton.h"
#include "foundation/gui/winutils.h"
#include "uikit/mac/macdraw.h"

namespace qx {

namespace {

constexpr int kPointerWidth = 9;
constexpr int kPointerHeight = 12;
// The ramp leaves this much room at the bottom for the thumb.
constexpr int kBottomCut = 12;

QColor Q(TColor c) {
  return ColorToQColor(c);
}

bool TakesTab(const QWidget* w, const QWidget* window) {
  return w->window() == window && (w->focusPolicy() & Qt::TabFocus) && w->isVisible() && w->isEnabled() &&
         !w->focusProxy();
}

}  // namespace

// --- TAmbrelRGBPointer ---------------------------------------------------------------------

TAmbrelRGBPointer::TAmbrelRGBPointer(TAmbrelRGBControl* slider) : QWidget(slider), slider_(slider) {
  // The slider takes the mouse itself, at its own coordinates.
  setAttribute(Qt::WA_TransparentForMouseEvents);
  setAttribute(Qt::WA_OpaquePaintEvent);
  setFocusPolicy(Qt::NoFocus);
  resize(kPointerWidth, kPointerHeight);
}

// Tab is caught here because QWidget::event() turns it into a focus change before keyPressEvent()
// is reached.
bool TAmbrelRGBPointer::event(QEvent* e) {
  if (e->type() == QEvent::KeyPress) {
    auto* k = static_cast<QKeyEvent*>(e);
    const bool tab = k->key() == Qt::Key_Tab, backtab = k->key() == Qt::Key_Backtab;
    if ((tab || backtab) && !(k->modifiers() & (Qt::ControlModifier | Qt::AltModifier))) {
      // From the slider on, not from the thumb: the slider before the thumb
      // would only hand the focus back.
      const bool next = tab && !(k->modifiers() & Qt::ShiftModifier);
      QWidget* w = slider_;
      // The focus chain is a ring, so the walk ends when it comes back to the slider. If no widget
      // takes the focus it stays put, and the key is consumed all the same.
      for (;;) {
        w = next ? w->nextInFocusChain() : w->previousInFocusChain();
        if (!w || w == slider_) break;
        if (w != this && TakesTab(w, window())) {
          w->setFocus(next ? Qt::TabFocusReason : Qt::BacktabFocusReason);
          break;
        }
      }
      return true;
    }
  }
  return QWidget::event(e);
}

// Steps past either end are left to the clamp in SetRGBValue: Page Up at 10 asks for -15 and gets
// 0. Keys not handled go to the base class, which ignores them so that the parent can have them.
void TAmbrelRGBPointer::keyPressEvent(QKeyEvent* e) {
  const bool keypad = e->modifiers() & Qt::KeypadModifier;
  const int v = slider_->RGBValue();
  switch (e->key()) {
    case Qt::Key_PageUp: slider_->SetRGBValue(v - 25); break;
    case Qt::Key_PageDown: slider_->SetRGBValue(v + 25); break;
    case Qt::Key_End: slider_->SetRGBValue(255); break;
    case Qt::Key_Home: slider_->SetRGBValue(0); break;
    case Qt::Key_Left:
    case Qt::Key_Down:
    case Qt::Key_Minus: slider_->SetRGBValue(v - 1); break;
    case Qt::Key_Up:
    case Qt::Key_Right: slider_->SetRGBValue(v + 1); break;
    // Only the numeric pad's plus and the main keyboard's 4 (key code 52).
    case Qt::Key_Plus:
      if (!keypad) return QWidget::keyPressEvent(e);
      slider_->SetRGBValue(v + 1);
      break;
    case Qt::Key_4:
      if (keypad) return QWidget::keyPressEvent(e);
      slider_->SetRGBValue(v + 1);
      break;
    default: return QWidget::keyPressEvent(e);
  }
}

void TAmbrelRGBPointer::focusInEvent(QFocusEvent* e) {
  QWidget::focusInEvent(e);
  update();
}

void TAmbrelRGBPointer::focusOutEvent(QFocusEvent* e) {
  QWidget::focusOutEvent(e);
  update();
}

void TAmbrelRGBPointer::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.fillRect(rect(), Q(slider_->Color()));
  const int w = width(), h = height(), half = w / 2;
  const bool focused = hasFocus();
  const TColor light = focused ? clHighlight : clBtnHighlight;
  const TColor dark = focused ? clHighlight : clWindowFrame;
  const TColor shadow = focused ? clHighlight : clBtnShadow;
  // A house pointing up at the ramp.
  CanvasPolyline(&p, {{half, 0}, {0, half}, {0, h - 1}}, light);
  // At 9 by 12 pixels half is 4, so this line climbs from (8, 4) through the tip at (4, 0) and
  // ends outside the widget at (3, -1).
  CanvasPolyline(&p, {{0, h - 1}, {w - 1, h - 1}, {w - 1, half}, {half - 1, -1}}, dark);
  CanvasPolyline(&p, {{1, h - 2}, {w - 2, h - 2}, {w - 2, half}, {half - 1, 0}}, shadow);
}

// --- TAmbrelRGBControl ---------------------------------------------------------------------

TAmbrelRGBControl::TAmbrelRGBControl(QWidget* parent) : QWidget(parent), pointer_(new TAmbrelRGBPointer(this)) {
  setAttribute(Qt::WA_OpaquePaintEvent);
  setFocusPolicy(Qt::StrongFocus);
  setFixedWidth(kWidth);
  resize(kWidth, 28);
  // A hidden widget gets its resize event only when it is shown, so the thumb is placed here as
  // well.
  placePointer();
}

TColor TAmbrelRGBControl::BaseColor() const {
  switch (rgbType_) {
    case rgbtRed: return 0x000000FF;
    case rgbtGreen: return 0x0000FF00;
    case rgbtBlue: break;
  }
  return 0x00FF0000;
}

void TAmbrelRGBControl::SetDrawBorder(bool v) {
  if (v == drawBorder_) return;
  drawBorder_ = v;
  update();
}

void TAmbrelRGBControl::SetRGBType(TAmbrelRGBType v) {
  if (v == rgbType_) return;
  rgbType_ = v;
  update();
  emit OnRGBChange();
}

void TAmbrelRGBControl::SetRGBValue(int v) {
  v = std::clamp(v, 0, 255);
  if (v == rgbValue_) return;
  rgbValue_ = v;
  placePointer();
  // TColor keeps red in the lowest byte. For green, 0x00102030 with v = 0x80 is masked to
  // 0x00100030 and becomes 0x00108030.
  const int shift = rgbType_ == rgbtRed ? 0 : rgbType_ == rgbtGreen ? 8 : 16;
  selectedColor_ = (selectedColor_ & ~(0xFF << shift)) | (v << shift);
  emit OnRGBChange();
}

void TAmbrelRGBControl::SetSelectedColor(TColor v) {
  if (v == selectedColor_) return;
  selectedColor_ = v;
  // The whole colour is stored before this call, so the channel replacement in SetRGBValue works
  // on the new colour and not on the old one.
  SetRGBValue(rgbType_ == rgbtRed ? GetRValue(v) : rgbType_ == rgbtGreen ? GetGValue(v) : GetBValue(v));
}

void TAmbrelRGBControl::SetColor(TColor v) {
  if (color_.Set(v)) {
    update();
    pointer_->update();
  }
}

void TAmbrelRGBControl::SetParentColor(bool v) {
  if (color_.SetParentColor(v)) {
    update();
    pointer_->update();
  }
}

void TAmbrelRGBControl::placePointer() {
  // The thumb's tip is 4 pixels from its left edge and the ramp starts at x = 4, so value 100 puts
  // the tip at 104, over ramp column 100.
  pointer_->move(rgbValue_, height() - pointer_->height());
}

bool TAmbrelRGBControl::event(QEvent* e) {
  switch (e->type()) {
    case QEvent::PaletteChange:
    case QEvent::ApplicationPaletteChange:
      update();
      pointer_->update();
      break;
    case QEvent::FocusIn:
      // The thumb holds the slider's focus.
      QWidget::event(e);
      pointer_->setFocus(static_cast<QFocusEvent*>(e)->reason());
      return true;
    default: break;
  }
  return QWidget::event(e);
}

void TAmbrelRGBControl::resizeEvent(QResizeEvent* e) {
  QWidget::resizeEvent(e);
  placePointer();
}

void TAmbrelRGBControl::paintEvent(QPaintEvent*) {
  QPainter p(this);
  const int w = width(), h = height();
  p.fillRect(rect(), Q(Color()));
  const TmacRect ramp{4, 0, w - 5, h - kBottomCut};
  const int rampWidth = ramp.Width();
  const TColor base = BaseColor();
  // A control no taller than the bottom cut has no ramp to draw, hence the height test.
  for (int f = 0; f < rampWidth && ramp.Height() > 0; ++f) {
    const int c = f * 255 / rampWidth;
    auto scaled = [c](int channel) { return RoundHalfEven(c * channel / 255.0); };
    const TColor line = RGB(scaled(GetRValue(base)), scaled(GetGValue(base)), scaled(GetBValue(base)));
    p.fillRect(ramp.Left + f, ramp.Top, 1, ramp.Height(), Q(line));
  }
  // Drawn after the ramp, because the frame's top row lies over the ramp's first row.
  if (drawBorder_) DrawFrame3D(&p, QRect(3, 0, w - 7, h - kBottomCut), Q(clWindowFrame), 1, Q(clBtnHighlight));
  placePointer();
}

void TAmbrelRGBControl::setFromX(int x) {
  // Undoes the 4-pixel offset of the ramp: x = 104 gives 100. A drag beyond either end is clamped
  // by SetRGBValue.
  SetRGBValue(x - 4);
}

void TAmbrelRGBControl::mousePressEvent(QMouseEvent* e) {
  // Any button brings the focus, which event() passes on to the thumb.
  setFocus(Qt::MouseFocusReason);
  if (e->button() != Qt::LeftButton) return QWidget::mousePressEvent(e);
  tracking_ = true;
  setFromX(e->position().toPoint().x());
}

void TAmbrelRGBControl::mouseMoveEvent(QMouseEvent* e) {
  if (tracking_) setFromX(e->position().toPoint().x());
  QWidget::mouseMoveEvent(e);
}

void TAmbrelRGBControl::mouseReleaseEvent(QMouseEvent* e) {
  if (e->button() != Qt::LeftButton) return QWidget::mouseReleaseEvent(e);
  // tracking_ is still true while this last value is set, so a handler of OnRGBChange sees
  // Tracking() as true.
  setFromX(e->position().toPoint().x());
  tracking_ = false;
}

}  // namespace qx
