#pragma once
// The mac-style push button and the speed button of the tool bars. The push
// button answers Enter as the default or focused button, Escape as the cancel
// button and its caption's accelerator, hands its modal result to the dialog
// and paints in three looks (up, down, pressed). The speed button latches
// down, keeps one button of a group down among the buttons of its parent,
// draws rounded faces and can drop down a menu from its left button.

#include <QPointer>

#include "uikit/mac/maccontrol.h"

class QMenu;

namespace qx {

class TmacCustomButton : public TmacCustomControl {
  Q_OBJECT

public:
  explicit TmacCustomButton(QWidget* parent = nullptr);
  ~TmacCustomButton() override;

  bool Cancel() const { return cancel_; }
  void SetCancel(bool v) { cancel_ = v; }
  bool Default() const { return default_; }
  void SetDefault(bool v);
  int ModalResult() const { return modalResult_; }
  void SetModalResult(int v) { modalResult_ = v; }
  QMenu* PopupMenu() const;
  void SetPopupMenu(QMenu* v);
  // The button reacts to Enter: it has the focus, or it is the default button
  // and no other mac-style button has it.
  bool Active() const { return active_; }

  // The dialog takes the modal result (also 0), then the action or OnClick.
  void Click() override;
  // Keys that no control of the window took. Both click and answer true when they apply.
  bool DialogKey(int key, Qt::KeyboardModifiers modifiers);
  bool DialogChar(const QString& typed, Qt::KeyboardModifiers modifiers);

protected:
  virtual void UpdateExclusive() {}
  virtual void DrawDropDownArrow(QPainter&) {}
  virtual void DrawImage(QPainter& canvas);
  virtual void DrawCaption(QPainter& canvas);
  virtual void PaintButton(QPainter& canvas);
  virtual void PaintDown(QPainter& canvas);
  virtual void PaintUp(QPainter& canvas);
  virtual void PaintPressed(QPainter& canvas);

  void Paint(QPainter& canvas) override;
  void MouseCaptureDown(TMouseButton button, TShiftState shift, int x, int y) override;
  void MouseCaptureUp(TMouseButton button, TShiftState shift, int x, int y) override;
  void MouseEnter() override;
  void MouseLeave() override;
  void TextChanged() override;
  bool event(QEvent* e) override;
  void contextMenuEvent(QContextMenuEvent* e) override;
  bool CanFocus() const { return isEnabled() && isVisible(); }

private:
  void focusChanged(QWidget* now);
  void updateActive(QWidget* focused);
  void watchWindowKeys();

  bool active_ = false;
  bool cancel_ = false;
  bool default_ = false;
  int modalResult_ = 0;
  QPointer<QMenu> popupMenu_;
  QMetaObject::Connection popupGone_;
  int mnemonic_ = 0;  // the shortcut id of Alt and the accelerator
  // QWidget's destructor moves the focus after ours has run; the hook is cut first.
  QMetaObject::Connection focusHook_;
};

class TmacCustomSpeedButton : public TmacCustomButton {
  Q_OBJECT

public:
  explicit TmacCustomSpeedButton(QWidget* parent = nullptr);

  bool Down() const { return down_; }
  // A button of group 0 is never down; a down button whose group does not
  // allow all up is only released by another button of the group.
  void SetDown(bool v);
  TColor DownColor() const { return downColor_; }
  void SetDownColor(TColor v);
  TColor InColor() const { return inColor_; }
  void SetInColor(TColor v);
  bool Flat() const { return flat_; }
  void SetFlat(bool v);
  int GroupIndex() const { return groupIndex_; }
  void SetGroupIndex(int v);
  bool AllowAllUp() const { return allowAllUp_; }
  void SetAllowAllUp(bool v);
  bool Rounded() const { return rounded_; }
  void SetRounded(bool v);
  bool Raised() const { return raised_; }
  void SetRaised(bool v);
  bool ShowCaption() const { return showCaption_; }
  void SetShowCaption(bool v);

  void Click() override;
  // Another button of the parent went down or changed its group settings.
  virtual void ButtonPressed(int groupIndex, TmacCustomSpeedButton* sender);

protected:
  void UpdateExclusive() override;
  void DrawDropDownArrow(QPainter& canvas) override;
  void DrawCaption(QPainter& canvas) override;
  void PaintButton(QPainter& canvas) override;
  void PaintDown(QPainter& canvas) override;
  void PaintUp(QPainter& canvas) override;
  void PaintPressed(QPainter& canvas) override;
  bool IsCaptureArea(int x, int y) const override;
  TmacRect GetTextSize() const override;
  TmacRect GetImageRect() const override;
  TmacRect GetTextRect() const override;
  void MouseCaptureUp(TMouseButton button, TShiftState shift, int x, int y) override;
  void ActionChange(QAction* sender, bool checkDefaults) override;
  std::unique_ptr<TmacControlActionLink> CreateActionLink(QAction* action) override;
  void mousePressEvent(QMouseEvent* e) override;
  void contextMenuEvent(QContextMenuEvent* e) override;

private:
  void paintSunken(QPainter& canvas, TColor faceColor);

  bool down_ = false;
  TColor downColor_ = clBtnFace;
  TColor inColor_ = clWindow;
  bool flat_ = false;
  int groupIndex_ = 0;
  bool allowAllUp_ = false;
  bool rounded_ = true;
  bool raised_ = false;
  bool showCaption_ = false;
};

class TmacSpeedButton : public TmacCustomSpeedButton {
  Q_OBJECT

public:
  explicit TmacSpeedButton(QWidget* parent = nullptr) : TmacCustomSpeedButton(parent) {}
};

// Maps the action's checked state to Down.
class TmacTBActionLink : public TmacControlActionLink {
  Q_OBJECT

public:
  TmacTBActionLink(TmacCustomSpeedButton* client, QAction* action)
      : TmacControlActionLink(client, action), button_(client) {}

  bool IsCheckedLinked() const override;

protected:
  void SetChecked(bool v) override;

private:
  TmacCustomSpeedButton* button_;
};

}  // namespace qx
