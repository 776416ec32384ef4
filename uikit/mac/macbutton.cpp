/*
 * Implements buttons that are clicked by mouse, accelerator, Enter or Escape and paint themselves
 * from the flags pressed_, hot_ and down_. Keys arrive over two paths: a filter on the window
 * offers those that reach it to the buttons, and a grabbed shortcut comes in through event(). Both
 * end in the virtual Click, which sets the dialog's result before the base class acts. The speed
 * button latches in its own Click and keeps its group exclusive by telling its siblings through
 * ButtonPressed. Its painting builds on the base looks, so the qualified calls between the paint
 * methods matter.
 */
#include "uikit/mac/macbutton.h"

#include <QAction>
#include <QApplication>
#include <QContextMenuEvent>
#include <QDialog>
#include <QKeyEvent>
#include <QKeySequence>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>

#include "foundation/gui/winutils.h"
#include "uikit/mac/imagelist.h"

namespace qx {

namespace {

// One key filter per window hands the keys that no control took to the
// mac-style buttons of the window, in child order.
class MacDialogKeyFilter : public QObject {
public:
  explicit MacDialogKeyFilter(QWidget* window) : QObject(window) {
    setObjectName(QStringLiteral("qx_macdialogkeys"));
    window->installEventFilter(this);
  }

protected:
  bool eventFilter(QObject* watched, QEvent* e) override {
    // Only presses delivered to the window itself count; a key gets there when the focus control
    // and the parents in between left it unaccepted.
    if (e->type() != QEvent::KeyPress || watched != parent()) return false;
    auto* key = static_cast<QKeyEvent*>(e);
    auto* window = static_cast<QWidget*>(watched);
    // The search also returns buttons in child windows, which the window() test below leaves out.
    // Each pass returns right after a hit, because the click may have destroyed buttons in this
    // list.
    const QList<TmacCustomButton*> buttons = window->findChildren<TmacCustomButton*>();
    for (TmacCustomButton* b : buttons)
      if (b->window() == window && b->DialogKey(key->key(), key->modifiers())) return true;
    for (TmacCustomButton* b : buttons)
      if (b->window() == window && b->DialogChar(key->text(), key->modifiers())) return true;
    return false;
  }
};

// The accelerator letter of a caption ("&OK" gives "O"); empty for none.
QString accelChar(const QString& caption) {
  // In "Save && &Exit" the pair is skipped and "E" is returned; a lone ampersand at the end has no
  // letter after it and is not looked at.
  for (int i = 0; i + 1 < caption.size(); ++i) {
    if (caption[i] != QLatin1Char('&')) continue;
    if (caption[i + 1] != QLatin1Char('&')) return caption.mid(i + 1, 1);
    ++i;  // "&&" is a plain ampersand
  }
  return QString();
}

void setFormModalResult(QWidget* control, int modalResult) {
  auto* form = qobject_cast<QDialog*>(control->window());
  if (!form) return;
  // A non-zero result ends a modal dialog; 0 keeps it open.
  if (modalResult != 0 && form->isModal() && form->isVisible())
    form->done(modalResult);
  else
    form->setResult(modalResult);
}

}  // namespace

// --- TmacCustomButton ---------------------------------------------------------------

TmacCustomButton::TmacCustomButton(QWidget* parent) : TmacCustomControl(parent) {
  resize(64, 26);
  SetTabStop(true);
  focusHook_ = connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) { focusChanged(now); });
  watchWindowKeys();
}

TmacCustomButton::~TmacCustomButton() {
  disconnect(focusHook_);
  disconnect(popupGone_);
}

void TmacCustomButton::SetDefault(bool v) {
  if (v == default_) return;
  default_ = v;
  // Every button of the form works out again whether it takes Enter.
  QWidget* form = window();
  if (form == this) {
    active_ = default_;
    return;
  }
  for (TmacCustomButton* b : form->findChildren<TmacCustomButton*>()) b->updateActive(form->focusWidget());
}

QMenu* TmacCustomButton::PopupMenu() const {
  return popupMenu_;
}

void TmacCustomButton::SetPopupMenu(QMenu* v) {
  if (v == popupMenu_) return;
  disconnect(popupGone_);
  popupMenu_ = v;
  // The QPointer turns null when the menu dies, but a drawn arrow stays until a repaint, so the
  // menu's end triggers one.
  if (v) popupGone_ = connect(v, &QObject::destroyed, this, [this] { update(); });
  update();
}

void TmacCustomButton::focusChanged(QWidget* now) {
  // Focus that goes to another window or program leaves active_ unchanged; only moves inside this
  // window are judged.
  if (!now || now->window() != window()) return;
  updateActive(now);
}

void TmacCustomButton::updateActive(QWidget* focused) {
  // With OK as the default and the focus on Cancel, only Cancel is active; once an edit field has
  // the focus, OK is active again.
  active_ = qobject_cast<TmacCustomButton*>(focused) ? focused == this : default_;
  update();
}

void TmacCustomButton::watchWindowKeys() {
  QWidget* w = window();
  // A button without a parent yet gets no filter; event() calls this again once it is reparented
  // or shown.
  if (w == this) return;
  if (!w->findChild<MacDialogKeyFilter*>(QStringLiteral("qx_macdialogkeys"), Qt::FindDirectChildrenOnly))
    new MacDialogKeyFilter(w);
}

void TmacCustomButton::Click() {
  // For a visible modal dialog a non-zero result ends it here, so the base Click runs with the
  // dialog already done.
  setFormModalResult(this, modalResult_);
  TmacCustomControl::Click();
}

bool TmacCustomButton::DialogKey(int key, Qt::KeyboardModifiers modifiers) {
  if (modifiers & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier)) return false;
  const bool enter = key == Qt::Key_Return || key == Qt::Key_Enter;
  const bool escape = key == Qt::Key_Escape;
  // CanFocus keeps a disabled or hidden default button from swallowing the key; false lets the
  // filter offer it to the next button.
  if (!((enter && active_) || (escape && cancel_)) || !CanFocus()) return false;
  Click();
  return true;
}

bool TmacCustomButton::DialogChar(const QString& typed, Qt::KeyboardModifiers modifiers) {
  if (modifiers & (Qt::ControlModifier | Qt::MetaModifier)) return false;
  const QString accel = accelChar(Caption());
  if (typed.isEmpty() || accel.isEmpty() || typed.compare(accel, Qt::CaseInsensitive) != 0 || !CanFocus()) return false;
  Click();
  return true;
}

void TmacCustomButton::Paint(QPainter& canvas) {
  PaintButton(canvas);
}

void TmacCustomButton::PaintButton(QPainter& canvas) {
  if (pressed_) {
    if (hot_)
      PaintPressed(canvas);
    else
      PaintDown(canvas);
  } else {
    PaintUp(canvas);
  }
}

void TmacCustomButton::PaintDown(QPainter& canvas) {
  canvas.fillRect(ClientRect().ToQRect(), ColorToQColor(GetFaceColor()));
  DrawImage(canvas);
  DrawCaption(canvas);
  DrawDropDownArrow(canvas);
}

void TmacCustomButton::PaintUp(QPainter& canvas) {
  // The qualified name avoids virtual dispatch: the speed button's PaintDown calls
  // TmacCustomButton::PaintUp, so a plain call would recurse without end.
  TmacCustomButton::PaintDown(canvas);
}

void TmacCustomButton::PaintPressed(QPainter& canvas) {
  TmacCustomButton::PaintDown(canvas);
}

void TmacCustomButton::DrawImage(QPainter& canvas) {
  const TmacRect r = GetImageRect();
  if (!Images() || !IsValidImageIndex(ImageIndex()) || r.IsEmpty()) return;
  Images()->Draw(&canvas, r.Left, r.Top, ImageIndex(), isEnabled());
}

void TmacCustomButton::DrawCaption(QPainter& canvas) {
  const TmacRect r = GetTextRect();
  if (Caption().isEmpty() || r.IsEmpty()) return;
  canvas.save();
  canvas.setFont(font());
  canvas.setPen(isEnabled() ? FontColor() : ColorToQColor(clGrayText));
  canvas.setBrush(Qt::NoBrush);
  canvas.drawText(r.ToQRect(), Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine | Qt::TextShowMnemonic, Caption());
  canvas.restore();
}

void TmacCustomButton::MouseCaptureDown(TMouseButton button, TShiftState shift, int x, int y) {
  TmacCustomControl::MouseCaptureDown(button, shift, x, y);
  if (pressed_) update();
}

void TmacCustomButton::MouseCaptureUp(TMouseButton button, TShiftState shift, int x, int y) {
  TmacCustomControl::MouseCaptureUp(button, shift, x, y);
  update();
}

void TmacCustomButton::MouseEnter() {
  TmacCustomControl::MouseEnter();
  update();
}

void TmacCustomButton::MouseLeave() {
  TmacCustomControl::MouseLeave();
  update();
}

void TmacCustomButton::TextChanged() {
  // Alt and the accelerator reach the button before any control of the window.
  if (mnemonic_) releaseShortcut(mnemonic_);
  const QKeySequence seq = QKeySequence::mnemonic(Caption());
  mnemonic_ = seq.isEmpty() ? 0 : grabShortcut(seq);
  TmacCustomControl::TextChanged();
}

bool TmacCustomButton::event(QEvent* e) {
  switch (e->type()) {
    case QEvent::Shortcut:
      if (CanFocus()) Click();
      return true;
    case QEvent::ParentChange:
    // A move of an ancestor sends the button no ParentChange, so Show looks at the window once
    // more.
    case QEvent::Show: watchWindowKeys(); break;
    default: break;
  }
  return TmacCustomControl::event(e);
}

void TmacCustomButton::contextMenuEvent(QContextMenuEvent* e) {
  if (popupMenu_ && !popupMenu_->actions().isEmpty()) {
    popupMenu_->popup(e->globalPos());
    e->accept();
    return;
  }
  TmacCustomControl::contextMenuEvent(e);
}

// --- TmacCustomSpeedButton -------------------------------------------------------------

TmacCustomSpeedButton::TmacCustomSpeedButton(QWidget* parent) : TmacCustomButton(parent) {
  SetTabStop(false);
  resize(25, 20);
  focusOnPress_ = false;
}

void TmacCustomSpeedButton::SetDown(bool v) {
  if (groupIndex_ == 0) v = false;
  if (v == down_ || (down_ && !allowAllUp_)) return;
  down_ = v;
  update();
  // Only after down_ is set, since the siblings read Down() of this button to decide whether to
  // give way.
  if (down_) UpdateExclusive();
}

void TmacCustomSpeedButton::SetDownColor(TColor v) {
  if (v == downColor_) return;
  downColor_ = v;
  update();
}

void TmacCustomSpeedButton::SetInColor(TColor v) {
  if (v == inColor_) return;
  inColor_ = v;
  update();
}

void TmacCustomSpeedButton::SetFlat(bool v) {
  if (v == flat_) return;
  flat_ = v;
  update();
}

void TmacCustomSpeedButton::SetGroupIndex(int v) {
  if (v == groupIndex_) return;
  groupIndex_ = v;
  UpdateExclusive();
  if (v == 0) SetDown(false);
  update();
}

void TmacCustomSpeedButton::SetAllowAllUp(bool v) {
  if (v == allowAllUp_) return;
  allowAllUp_ = v;
  UpdateExclusive();
}

void TmacCustomSpeedButton::SetRounded(bool v) {
  if (v == rounded_) return;
  rounded_ = v;
  update();
}

void TmacCustomSpeedButton::SetRaised(bool v) {
  if (v == raised_) return;
  raised_ = v;
  update();
}

void TmacCustomSpeedButton::SetShowCaption(bool v) {
  if (v == showCaption_) return;
  showCaption_ = v;
  update();
}

void TmacCustomSpeedButton::UpdateExclusive() {
  QWidget* parent = parentWidget();
  // Groups reach no further than the direct children of one parent; equal group numbers under
  // different parents do not affect each other.
  if (groupIndex_ == 0 || !parent) return;
  for (QObject* child : parent->children())
    if (auto* b = qobject_cast<TmacCustomSpeedButton*>(child)) b->ButtonPressed(groupIndex_, this);
}

void TmacCustomSpeedButton::ButtonPressed(int groupIndex, TmacCustomSpeedButton* sender) {
  if (sender == this || groupIndex != groupIndex_) return;
  if (sender->Down() && down_) {
    // Written directly, because SetDown would refuse the release when the group does not allow all
    // up.
    down_ = false;
    update();
  }
  // The setting spreads to the whole group, so the button that reported last decides it.
  allowAllUp_ = sender->AllowAllUp();
}

void TmacCustomSpeedButton::Click() {
  // Toggled before the base Click, so that a handler reads the new Down(). In a group that allows
  // all up, two clicks go down and up; otherwise the second leaves the button down.
  SetDown(!down_);
  TmacCustomButton::Click();
}

void TmacCustomSpeedButton::PaintButton(QPainter& canvas) {
  if (pressed_) {
    if (hot_)
      PaintPressed(canvas);
    else
      PaintDown(canvas);
  } else if (down_) {
    PaintDown(canvas);
  } else {
    PaintUp(canvas);
  }
  // Last, because the sunken look fills its face over the arrow that the base PaintUp drew.
  DrawDropDownArrow(canvas);
}

void TmacCustomSpeedButton::paintSunken(QPainter& canvas, TColor faceColor) {
  TmacCustomButton::PaintUp(canvas);
  const TmacRect client = ClientRect();
  // The face covers what the base painted, image and caption included, so both are drawn again on
  // top of it.
  FillRoundRectRegion(&canvas, {0, 0, client.Right + 1, client.Bottom + 1}, 6, 6, ShiftColor(faceColor, 8, 8, 8, true));
  DrawImage(canvas);
  DrawCaption(canvas);
  TmacRect r = client;
  if (rounded_ && raised_) {
    DrawRoundFrame(&canvas, r, clBtnShadow, clBtnHighlight, 1, 4);
    DrawRoundFrame(&canvas, r, cl3DDkShadow, clBtnFace, 1, 2);
    r.Inflate(1, 1);
    DrawRoundFrame(&canvas, r, cl3DDkShadow, clBtnFace, 1, 4);
  } else if (rounded_) {
    DrawRoundFrame(&canvas, r, clBtnShadow, clBtnHighlight, 1, 4);
  } else if (raised_) {
    DrawRoundFrame(&canvas, r, clBtnShadow, clBtnHighlight, 1, 0);
    DrawRoundFrame(&canvas, r, cl3DDkShadow, clBtnFace, 1, 0);
  } else {
    DrawRoundFrame(&canvas, r, clBtnShadow, clBtnHighlight, 1, 0);
  }
  // After the frames, so that the areas outside the rounded corners end up in the button's face
  // colour.
  if (rounded_) FillRoundCorners(&canvas, client, GetFaceColor(), 4);
}

void TmacCustomSpeedButton::PaintDown(QPainter& canvas) {
  paintSunken(canvas, downColor_);
}

void TmacCustomSpeedButton::PaintPressed(QPainter& canvas) {
  paintSunken(canvas, inColor_);
}

void TmacCustomSpeedButton::PaintUp(QPainter& canvas) {
  TmacCustomButton::PaintUp(canvas);
  const TmacRect client = ClientRect();
  // A flat button shows a frame only while hot_ is set. A raised one gets its double frame only
  // then too, so without hot_ no branch applies and it has no frame.
  if (!flat_ || hot_) {
    TmacRect r = client;
    if (rounded_ && !raised_) {
      DrawRoundFrame(&canvas, r, clBtnHighlight, clBtnShadow, 1, 4);
    } else if (rounded_ && hot_) {
      DrawRoundFrame(&canvas, r, clBtnHighlight, cl3DDkShadow, 1, 4);
      DrawRoundFrame(&canvas, r, clBtnFace, clBtnShadow, 1, 2);
      r.Inflate(1, 1);
      DrawRoundFrame(&canvas, r, clBtnFace, clBtnShadow, 1, 4);
    } else if (!rounded_ && !raised_) {
      DrawRoundFrame(&canvas, r, clBtnHighlight, clBtnShadow, 1, 0);
    } else if (!rounded_ && hot_) {
      DrawRoundFrame(&canvas, r, clBtnHighlight, cl3DDkShadow, 1, 0);
      DrawRoundFrame(&canvas, r, clBtnFace, clBtnShadow, 1, 0);
    }
  }
  if (rounded_) FillRoundCorners(&canvas, client, GetFaceColor(), 4);
}

void TmacCustomSpeedButton::DrawCaption(QPainter& canvas) {
  if (showCaption_) TmacCustomButton::DrawCaption(canvas);
}

void TmacCustomSpeedButton::DrawDropDownArrow(QPainter& canvas) {
  if (!PopupMenu()) return;
  TmacRect r{0, 0, 5, 4};
  // In a client area of 25 x 20 the 5 x 4 arrow box starts at (17, 13); pressed or down moves it
  // to (18, 14).
  r.Offset(ClientWidth() - 8, ClientHeight() - 7);
  if (pressed_ || down_) r.Offset(1, 1);
  CanvasLine(&canvas, {r.Right - 1, r.Top}, {r.Left, r.Bottom}, clBtnShadow);
  for (int i = 1; i <= 3; ++i) CanvasLine(&canvas, {r.Right - 1, r.Top + i}, {r.Left + i, r.Bottom}, clWindowFrame);
  CanvasLine(&canvas, {r.Right, r.Top + 1}, {r.Right, r.Bottom}, clBtnHighlight);
}

bool TmacCustomSpeedButton::IsCaptureArea(int x, int y) const {
  const TmacRect client = ClientRect();
  if (client.IsEmpty()) return false;
  return RoundRectRegionContains({client.Left, client.Top, client.Right + 1, client.Bottom + 1}, 4, 4, x, y);
}

TmacRect TmacCustomSpeedButton::GetTextSize() const {
  return showCaption_ ? TmacCustomButton::GetTextSize() : TmacRect{};
}

TmacRect TmacCustomSpeedButton::GetImageRect() const {
  TmacRect r = TmacCustomButton::GetImageRect();
  if (pressed_ || down_) r.Offset(1, 1);
  return r;
}

TmacRect TmacCustomSpeedButton::GetTextRect() const {
  TmacRect r = TmacCustomButton::GetTextRect();
  if (pressed_ || down_) r.Offset(1, 1);
  return r;
}

void TmacCustomSpeedButton::MouseCaptureUp(TMouseButton button, TShiftState shift, int x, int y) {
  const bool wasPressed = pressed_;
  TmacCustomButton::MouseCaptureUp(button, shift, x, y);
  if (wasPressed) update();
}

void TmacCustomSpeedButton::ActionChange(QAction* sender, bool checkDefaults) {
  TmacCustomButton::ActionChange(sender, checkDefaults);
  // With checkDefaults a button already down keeps its state; otherwise the action's checked state
  // is taken, within the limits of SetDown.
  if (sender && (!checkDefaults || !down_)) SetDown(sender->isChecked());
}

std::unique_ptr<TmacControlActionLink> TmacCustomSpeedButton::CreateActionLink(QAction* action) {
  return std::make_unique<TmacTBActionLink>(this, action);
}

void TmacCustomSpeedButton::mousePressEvent(QMouseEvent* e) {
  QMenu* menu = PopupMenu();
  if (e->button() == Qt::LeftButton && menu && !menu->actions().isEmpty()) {
    // The menu is the drop-down: no capture and no click.
    pressed_ = false;
    hot_ = false;
    clicked_ = false;
    update();
    menu->setProperty("PopupComponent", QVariant::fromValue(static_cast<QObject*>(this)));
    // popup returns at once, so this handler is finished while the menu is still open; the point
    // is the button's lower left corner.
    menu->popup(mapToGlobal(QPoint(0, height())));
    e->accept();
    return;
  }
  TmacCustomButton::mousePressEvent(e);
}

void TmacCustomSpeedButton::contextMenuEvent(QContextMenuEvent* e) {
  // No context menu: the popup menu serves as the drop-down.
  e->accept();
}

// --- TmacTBActionLink ---------------------------------------------------------------------

bool TmacTBActionLink::IsCheckedLinked() const {
  return Action() && Former().checked == button_->Down();
}

void TmacTBActionLink::SetChecked(bool v) {
  // SetDown may refuse: a checked action does not press a button of group 0, and an unchecked one
  // cannot release a button whose group does not allow all up.
  button_->SetDown(v);
}

}  // namespace qx
