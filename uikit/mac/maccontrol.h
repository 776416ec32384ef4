#pragma once
// The common base of the mac-style controls: a border of nine kinds with an
// optional coloured band inside it, one image of an image list beside the
// caption, lightened colours, and the hot and pressed states of the mouse with
// the capture cycle that the derived controls refine.
//
// The border takes the place of the non-client frame: it is kept out of the
// client area through the contents margins, and every client coordinate
// (mouse positions, the rectangles below, the canvas of Paint) starts at the
// client area's top-left corner.

#include <QPointer>
#include <QWidget>
#include <memory>

#include "uikit/mac/macdraw.h"

class QAction;

namespace qx {

class TCustomImageList;
class TmacControlActionLink;

enum TmacImageLayout { milBottom, milLeft, milRight, milTop };

enum TMouseButton { mbLeft, mbRight, mbMiddle };

enum TShiftFlag : unsigned {
  ssShift = 1,
  ssAlt = 2,
  ssCtrl = 4,
  ssLeft = 8,
  ssRight = 16,
  ssMiddle = 32,
  ssDouble = 64,
};
using TShiftState = unsigned;
TShiftState ShiftStateOf(Qt::MouseButtons buttons, Qt::KeyboardModifiers modifiers);

class TmacCustomControl : public QWidget {
  Q_OBJECT

public:
  explicit TmacCustomControl(QWidget* parent = nullptr);
  ~TmacCustomControl() override;

  TmacControlBorder Border() const { return border_; }
  void SetBorder(TmacControlBorder v);
  // The band inside the border kind, painted in BorderColor.
  int BorderWidth() const { return borderWidth_; }
  void SetBorderWidth(int v);
  TColor BorderColor() const { return borderColor_; }
  void SetBorderColor(TColor v);
  TColor FlatColor() const { return flatColor_; }
  void SetFlatColor(TColor v);
  bool BlendColor() const { return blendColor_; }
  void SetBlendColor(bool v);
  TCustomImageList* Images() const { return images_; }
  void SetImages(TCustomImageList* v);
  int ImageIndex() const { return imageIndex_; }
  void SetImageIndex(int v);
  TmacImageLayout ImageLayout() const { return imageLayout_; }
  void SetImageLayout(TmacImageLayout v);
  int Indent() const { return indent_; }
  virtual void SetIndent(int v);
  QString Caption() const { return caption_; }
  void SetCaption(const QString& v);
  // The control's colour; while ParentColor is set it is the parent's.
  TColor Color() const;
  void SetColor(TColor v);  // clears ParentColor
  bool ParentColor() const { return parentColor_; }
  void SetParentColor(bool v);
  bool TabStop() const { return focusPolicy() != Qt::NoFocus; }
  void SetTabStop(bool v);
  QAction* Action() const;
  void SetAction(QAction* action);

  int ClientWidth() const { return contentsRect().width(); }
  int ClientHeight() const { return contentsRect().height(); }
  TmacRect ClientRect() const { return {0, 0, ClientWidth(), ClientHeight()}; }

  // The mouse is over the control.
  bool Hot() const { return hot_; }
  // A left press was accepted and the mouse is captured.
  bool Pressed() const { return pressed_; }
  // Client position of the accepted press; (-1, -1) when not pressed.
  QPoint PressPoint() const { return pressPoint_; }

  // Another window took over: the capture ends without a click.
  virtual void CancelCapture();
  bool CanUpdateLayout() const;
  // The action or OnClick.
  virtual void Click();

signals:
  void OnClick();
  void OnDblClick();

protected:
  virtual void MouseCaptureDown(TMouseButton button, TShiftState shift, int x, int y);
  virtual void MouseCaptureMove(TShiftState shift, int x, int y);
  virtual void MouseCaptureUp(TMouseButton button, TShiftState shift, int x, int y);
  // Paints the border kind and the band on the whole widget.
  virtual void PaintBorder(QPainter& canvas);
  virtual void RecreateBorder();
  virtual bool CanCapture() const { return true; }
  virtual QPoint BorderScreenToClient(QPoint screenPoint) const;
  virtual void IndentChanged();
  virtual void HotChanged() {}
  virtual bool IsCaptureArea(int, int) const { return true; }
  virtual TColor GetFaceColor() const;
  virtual int GetImageSpacing() const;
  virtual TmacRect GetImageSize() const;
  virtual TmacRect GetTextSize() const;
  virtual TmacRect GetImageRect() const;
  virtual TmacRect GetTextRect() const;
  virtual int GetBlendAmount() const;
  virtual TColor BlendIfEnabled(TColor color) const;
  virtual TColor LightenColor(TColor color) const;
  virtual bool IsValidImageIndex(int index) const;
  // The client area, on a canvas whose origin is the client's top-left corner.
  virtual void Paint(QPainter&) {}
  // The mouse entered or left (also while captured, when it crosses the edge).
  virtual void MouseEnter();
  virtual void MouseLeave();
  // The image list reported a change.
  virtual void ImageListChanged();
  // The caption changed; the base repaints.
  virtual void TextChanged();
  // Color or ParentColor changed; the base repaints.
  virtual void ColorChanged() { update(); }
  virtual void ActionChange(QAction* sender, bool checkDefaults);
  virtual std::unique_ptr<TmacControlActionLink> CreateActionLink(QAction* action);
  QColor FontColor() const;

  void paintEvent(QPaintEvent* e) override;
  void mousePressEvent(QMouseEvent* e) override;
  void mouseReleaseEvent(QMouseEvent* e) override;
  void mouseMoveEvent(QMouseEvent* e) override;
  void mouseDoubleClickEvent(QMouseEvent* e) override;
  void enterEvent(QEnterEvent* e) override;
  void leaveEvent(QEvent* e) override;
  void changeEvent(QEvent* e) override;
  void focusInEvent(QFocusEvent* e) override;
  void focusOutEvent(QFocusEvent* e) override;

  // A mouse press gives the control the keyboard focus first.
  bool focusOnPress_ = true;
  bool hot_ = false;
  bool pressed_ = false;
  QPoint pressPoint_{-1, -1};
  // A left press that may end in a click.
  bool clicked_ = false;

private:
  QPoint toClient(const QPointF& widgetPos) const;
  void updateMargins();

  int imageIndex_ = -1;
  TCustomImageList* images_ = nullptr;  // not owned
  QMetaObject::Connection imagesChange_, imagesGone_;
  TmacImageLayout imageLayout_ = milLeft;
  int indent_ = 0;
  bool blendColor_ = true;
  TmacControlBorder border_ = mcbNone;
  int borderWidth_ = 0;
  TColor borderColor_ = clBtnFace;
  TColor flatColor_ = clBtnShadow;
  QString caption_;
  TColor color_ = clWindow;
  bool parentColor_ = true;
  std::unique_ptr<TmacControlActionLink> actionLink_;
  bool destroying_ = false;
};

// Keeps a control in step with a QAction: a change of the action's caption,
// enabled state, hint, visibility or image index (the dynamic property
// "ImageIndex") reaches the control while the control still shows the
// action's former value.
class TmacControlActionLink : public QObject {
  Q_OBJECT

public:
  TmacControlActionLink(TmacCustomControl* client, QAction* action);
  ~TmacControlActionLink() override;

  QAction* Action() const { return action_; }
  void Execute();

  virtual bool IsCaptionLinked() const;
  virtual bool IsEnabledLinked() const;
  virtual bool IsHintLinked() const;
  virtual bool IsImageIndexLinked() const;
  virtual bool IsVisibleLinked() const;
  virtual bool IsCheckedLinked() const { return false; }
  bool IsShortCutLinked() const { return false; }

  // The image index an action carries; -1 without one.
  static int ActionImageIndex(const QAction* action);

protected:
  virtual void SetChecked(bool) {}
  bool eventFilter(QObject* watched, QEvent* e) override;
  // The action's values before its latest change.
  struct Values {
    QString caption, hint;
    bool enabled = true, visible = true, checked = false;
    int imageIndex = -1;
  };
  const Values& Former() const { return former_; }

private:
  void actionChanged();
  Values current() const;

  TmacCustomControl* client_;
  QPointer<QAction> action_;
  Values former_;
};

}  // namespace qx
