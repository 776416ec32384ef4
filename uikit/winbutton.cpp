/*
 * Draws a push button by hand from system colours and gives it the dialog roles of Enter, Escape
 * and a modal result. One filter object per window offers a key press that reached the window to
 * the window's buttons until one accepts it. The accepted key ends in click(), and the clicked
 * signal then sets the dialog's result. The active default is worked out from the focus on demand,
 * and activeDefault_ remembers the last answer, so a focus change repaints just the buttons whose
 * role changed.
 */
#include "uikit/winbutton.h"

#include <QApplication>
#include <QDialog>
#include <QEvent>
#include <QKeyEvent>
#include <QPainter>

#include "foundation/gui/ambrelbutton.h"
#include "foundation/gui/winutils.h"

namespace qx {

namespace {

// The system's three-dimensional edge width.
constexpr int kEdge = 2;

QColor Q(TColor c) {
  return ColorToQColor(c);
}

// Enter and Escape that no control of the window took go to its buttons.
class WinButtonKeyFilter : public QObject {
public:
  explicit WinButtonKeyFilter(QWidget* window) : QObject(window) {
    setObjectName(QStringLiteral("qx_winbuttonkeys"));
    window->installEventFilter(this);
  }

protected:
  // Key presses reach the window after the focused control ignored them, so a control that uses
  // Enter keeps it. The search is recursive and also finds buttons of child windows, hence the
  // window() test. Returning true keeps the key from the window's own handler, which in a QDialog
  // would act on it again.
  bool eventFilter(QObject* watched, QEvent* e) override {
    if (e->type() != QEvent::KeyPress || watched != parent()) return false;
    auto* key = static_cast<QKeyEvent*>(e);
    auto* window = static_cast<QWidget*>(watched);
    for (TAmbrelWinButton* b : window->findChildren<TAmbrelWinButton*>())
      if (b->window() == window && b->DialogKey(key->key(), key->modifiers())) return true;
    return false;
  }
};

bool IsStandardPushButton(const QWidget* w) {
  return qobject_cast<const QPushButton*>(w) && !qobject_cast<const TAmbrelCustomButton*>(w);
}

}  // namespace

TAmbrelWinButton::TAmbrelWinButton(QWidget* parent) : QPushButton(parent) {
  setAttribute(Qt::WA_OpaquePaintEvent);
  connect(this, &QAbstractButton::clicked, this, &TAmbrelWinButton::setModalResultOfForm);
  focusHook_ = connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) { focusChanged(now); });
  watchWindowKeys();
}

TAmbrelWinButton::~TAmbrelWinButton() {
  // The focus can still move while the QWidget part is torn down, and the lambda would then run on
  // a half-destroyed button.
  disconnect(focusHook_);
}

void TAmbrelWinButton::SetFlat(bool v) {
  if (v == flat_) return;
  flat_ = v;
  update();
}

void TAmbrelWinButton::SetFocusRect(bool v) {
  if (v == focusRect_) return;
  focusRect_ = v;
  update();
}

void TAmbrelWinButton::SetColor(TColor v) {
  if (v == color_) return;
  color_ = v;
  update();
}

bool TAmbrelWinButton::IsActiveDefault() const {
  if (hasFocus()) return true;
  if (!isDefault()) return false;
  // A standard push button that has the focus takes the role for the time.
  const QWidget* focus = QApplication::focusWidget();
  // Another TAmbrelWinButton counts as a standard push button too, so the focused one takes Enter
  // from the default one.
  return !(focus && focus->window() == window() && IsStandardPushButton(focus));
}

void TAmbrelWinButton::focusChanged(QWidget*) {
  const bool active = IsActiveDefault();
  if (active == activeDefault_) return;
  activeDefault_ = active;
  update();
}

bool TAmbrelWinButton::DialogKey(int key, Qt::KeyboardModifiers modifiers) {
  // The keypad's Enter carries KeypadModifier, which is not tested here, so it clicks as well.
  if (modifiers & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier)) return false;
  const bool enter = key == Qt::Key_Return || key == Qt::Key_Enter;
  const bool escape = key == Qt::Key_Escape;
  if (!((enter && IsActiveDefault()) || (escape && cancel_)) || !isEnabled() || !isVisible()) return false;
  click();
  return true;
}

void TAmbrelWinButton::setModalResultOfForm() {
  auto* form = qobject_cast<QDialog*>(window());
  if (!form) return;
  // done() hides the dialog and ends its event loop; in the other cases the result is merely
  // stored, including a zero.
  if (modalResult_ != 0 && form->isModal() && form->isVisible())
    form->done(modalResult_);
  else
    form->setResult(modalResult_);
}

void TAmbrelWinButton::watchWindowKeys() {
  QWidget* w = window();
  if (w == this) return;
  if (!w->findChild<WinButtonKeyFilter*>(QStringLiteral("qx_winbuttonkeys"), Qt::FindDirectChildrenOnly))
    new WinButtonKeyFilter(w);
}

bool TAmbrelWinButton::event(QEvent* e) {
  switch (e->type()) {
    case QEvent::ParentChange:
    // A button whose ancestor was moved gets no ParentChange itself; Show is the second chance to
    // find its new window.
    case QEvent::Show: watchWindowKeys(); break;
    case QEvent::EnabledChange:
    case QEvent::FontChange: update(); break;
    default: break;
  }
  return QPushButton::event(e);
}

void TAmbrelWinButton::paintEvent(QPaintEvent*) {
  activeDefault_ = IsActiveDefault();
  QPainter p(this);
  QRect r = rect();
  const bool pressed = isDown(), focused = hasFocus(), enabled = isEnabled();
  const QColor face = Q(color_);

  if (activeDefault_ || focused) {
    DrawOutlineRect(&p, r, Q(clWindowFrame));
    r.adjust(1, 1, -1, -1);
  }
  if (!pressed) {
    // The system's push-button frame; the face is what it leaves inside.
    if (flat_) {
      DrawOutlineRect(&p, r, Q(clBtnShadow));
      r.adjust(1, 1, -1, -1);
    } else {
      DrawFrame3D(&p, r, Q(clBtnHighlight), 1, Q(cl3DDkShadow));
      r.adjust(1, 1, -1, -1);
      DrawFrame3D(&p, r, Q(cl3DLight), 1, Q(clBtnShadow));
      r.adjust(1, 1, -1, -1);
    }
    p.fillRect(r, face);
  } else {
    p.fillRect(r, face);
    DrawOutlineRect(&p, r, Q(clBtnShadow));
    r.adjust(1, 1, -1, -1);
  }

  if (!text().isEmpty()) {
    p.setFont(font());
    p.setLayoutDirection(layoutDirection());
    const int flags = Qt::AlignCenter | Qt::TextSingleLine | Qt::TextShowMnemonic;
    const QSize extent = fontMetrics().size(Qt::TextSingleLine | Qt::TextShowMnemonic, text());
    // Centred on the whole widget and not on r, so the caption stays put when the frame changes:
    // width 75 and text width 30 give (75 + 1 - 2 - 30) / 2 = 22.
    QRect tr(QPoint((width() + 1 - kEdge - extent.width()) / 2, (height() + 1 - kEdge - extent.height()) / 2), extent);
    if (pressed) tr.translate(1, 1);
    if (!enabled) {
      p.setPen(Q(clBtnHighlight));
      // The light copy goes first, so that the shadow-coloured text covers it and leaves an
      // embossed edge.
      p.drawText(tr.translated(1, 1), flags, text());
      p.setPen(Q(clBtnShadow));
    } else {
      p.setPen(Q(clBtnText));
    }
    p.drawText(tr, flags, text());
  }

  if (focusRect_ && activeDefault_ && focused) DrawFocusRect(&p, rect().adjusted(4, 4, -4, -4), Q(clBtnText));
}

}  // namespace qx
