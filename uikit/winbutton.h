#pragma once
// A standard push button (default and cancel roles, modal result, Enter and
// Escape of its window) that draws itself: the system button frame, a face in
// its own colour, an optional flat look, a frame while it is the active
// default button and an embossed caption when disabled.

#include <QPushButton>

#include "foundation/colorutils.h"

namespace qx {

class TAmbrelWinButton : public QPushButton {
  Q_OBJECT

public:
  explicit TAmbrelWinButton(QWidget* parent = nullptr);
  ~TAmbrelWinButton() override;

  bool Flat() const { return flat_; }
  void SetFlat(bool v);
  bool FocusRect() const { return focusRect_; }
  void SetFocusRect(bool v);
  TColor Color() const { return color_; }
  void SetColor(TColor v);
  QString Caption() const { return text(); }
  void SetCaption(const QString& v) { setText(v); }
  bool Default() const { return isDefault(); }
  void SetDefault(bool v) { setDefault(v); }
  // Escape in its window clicks it.
  bool Cancel() const { return cancel_; }
  void SetCancel(bool v) { cancel_ = v; }
  // Set on the dialog by a click; a non-zero one ends a modal dialog.
  int ModalResult() const { return modalResult_; }
  void SetModalResult(int v) { modalResult_ = v; }

  // The button takes Enter for its window: it has the focus, or it is the
  // default one while no other standard push button has it.
  bool IsActiveDefault() const;
  // Enter or Escape with no Shift, Ctrl or Alt for this button's role: it clicks.
  bool DialogKey(int key, Qt::KeyboardModifiers modifiers);

protected:
  bool event(QEvent* e) override;
  void paintEvent(QPaintEvent* e) override;

private:
  void focusChanged(QWidget* now);
  void setModalResultOfForm();
  void watchWindowKeys();

  bool flat_ = false;
  bool focusRect_ = false;
  TColor color_ = clBtnFace;
  bool cancel_ = false;
  int modalResult_ = 0;
  bool activeDefault_ = false;  // as last drawn
  QMetaObject::Connection focusHook_;
};

}  // namespace qx
