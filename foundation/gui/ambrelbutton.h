#pragma once
// The in-house push buttons. TAmbrelButton is the OK, Cancel and command
// button of the dialogs (the message dialog creates it in code); the bitmap
// button of the UI kit shares its base. Both draw themselves completely, take
// Enter and Escape for their form as default and cancel buttons, click on
// their mnemonic and keep one default button per parent: the focused push
// button is the default one.

#include <QPushButton>

#include "foundation/colorutils.h"

class QPainter;

namespace qx {

// Rounds to the nearest integer, halves to the even neighbour, as the drawing
// code of the in-house controls does.
int RoundHalfEven(double x);

// Frame helpers. Rectangles are taken as the class library held them: Left and
// Top inside, Right = x + width and Bottom = y + height outside.
// Width lines, each one pixel further in: left column and top row in TopLeft,
// right column and bottom row (both corners they reach included) in
// BottomRight. The rectangle itself is not changed.
void DrawFrame3D(QPainter* canvas, const QRect& rect, const QColor& topLeft, int width, const QColor& bottomRight);
// The closed one-pixel outline of the rectangle.
void DrawOutlineRect(QPainter* canvas, const QRect& rect, const QColor& color);
// The system's dotted focus rectangle: every other pixel of the outline.
void DrawFocusRect(QPainter* canvas, const QRect& rect, const QColor& color);

// What both in-house push buttons share: caption, roles, modal result,
// colours, the mouse and space flags, the dialog keys and the default rule.
class TAmbrelCustomButton : public QPushButton {
  Q_OBJECT

public:
  ~TAmbrelCustomButton() override;

  QString Caption() const { return text(); }
  void SetCaption(const QString& v);
  bool Cancel() const { return cancel_; }
  void SetCancel(bool v) { cancel_ = v; }
  bool Default() const { return default_; }
  // Setting it to true clears Default on the other push buttons of the parent.
  void SetDefault(bool v);
  int ModalResult() const { return modalResult_; }
  void SetModalResult(int v) { modalResult_ = v; }
  bool Flat() const { return flat_; }
  void SetFlat(bool v);
  bool FocusRect() const { return focusRect_; }
  void SetFocusRect(bool v);
  TColor DefaultFrameColor() const { return defaultFrameColor_; }
  void SetDefaultFrameColor(TColor v);
  TColor FocusFontColor() const { return focusFontColor_; }
  void SetFocusFontColor(TColor v);
  TColor MouseEnterColor() const { return mouseEnterColor_; }
  void SetMouseEnterColor(TColor v);
  TColor MouseEnterFontColor() const { return mouseEnterFontColor_; }
  void SetMouseEnterFontColor(TColor v);
  // The button's own colour; while ParentColor is set it is the parent's.
  TColor Color() const;
  void SetColor(TColor v);  // clears ParentColor
  bool ParentColor() const { return parentColor_; }
  void SetParentColor(bool v);

  // Sets the modal result of the dialog it sits on (a non-zero one ends a
  // modal dialog), then clicks; nothing when disabled.
  void Click() { click(); }
  // Enter for the default button, Escape for the cancel one, with no Shift,
  // Ctrl or Alt, while the button can take the focus: it clicks and answers true.
  bool DialogKey(int key, Qt::KeyboardModifiers modifiers);
  // A mnemonic typed without Alt that no control took; only the bitmap button answers it.
  virtual bool DialogChar(const QString&) { return false; }

  bool MouseInside() const { return mouseInside_; }
  bool MousePressed() const { return mousePressed_; }
  bool SpacePressed() const { return spacePressed_; }

signals:
  void OnMouseEnter();
  void OnMouseLeave();

protected:
  TAmbrelCustomButton(QWidget* parent, TColor defaultFrameColor);

  // Clears Default on the buttons of the parent that count as its kind.
  virtual void ResetSiblingDefaults() = 0;
  // The focus rule: when this control takes the focus, this button stops being the default.
  virtual bool YieldsDefaultTo(const QWidget* focused) const = 0;
  virtual void DrawButton(QPainter& p) = 0;
  // The colour a caption is drawn in when no state recolours it.
  QColor FontColor() const { return palette().color(foregroundRole()); }
  // The accelerator letter of the caption ("&OK" gives "O"); empty for none.
  QString AccelChar() const;
  bool CanFocus() const { return isEnabled() && isVisible(); }

  bool event(QEvent* e) override;
  void paintEvent(QPaintEvent* e) override;
  void enterEvent(QEnterEvent* e) override;
  void leaveEvent(QEvent* e) override;
  void keyPressEvent(QKeyEvent* e) override;
  void keyReleaseEvent(QKeyEvent* e) override;
  void focusInEvent(QFocusEvent* e) override;
  void focusOutEvent(QFocusEvent* e) override;

  bool mouseInside_ = false;
  bool mousePressed_ = false;
  bool spacePressed_ = false;

private:
  void setModalResultOfForm();
  void watchWindowKeys();
  void focusChanged(QWidget* now);

  bool cancel_ = false;
  bool default_ = false;
  int modalResult_ = 0;
  bool flat_ = false;
  bool focusRect_ = false;
  TColor defaultFrameColor_;
  TColor focusFontColor_;
  TColor mouseEnterColor_;
  TColor mouseEnterFontColor_;
  TColor color_;
  bool parentColor_ = true;
  // QWidget's destructor moves the focus after ours has run; the hook is cut first.
  QMetaObject::Connection focusHook_;
};

class TAmbrelButton : public TAmbrelCustomButton {
  Q_OBJECT

public:
  explicit TAmbrelButton(QWidget* parent = nullptr);

  TColor FrameColor() const { return frameColor_; }
  void SetFrameColor(TColor v);

  void DrawButton(QPainter& p) override;

protected:
  void ResetSiblingDefaults() override;
  bool YieldsDefaultTo(const QWidget* focused) const override;
  void mousePressEvent(QMouseEvent* e) override;
  void mouseReleaseEvent(QMouseEvent* e) override;

private:
  TColor frameColor_;
};

}  // namespace qx
