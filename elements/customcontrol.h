#pragma once
// TECustomControl: the painted base of most element simulators. It keeps the
// feature set of TElementFamily on a plain QWidget, draws the element frame
// (alert, group, focus and flat colours), lists the children that stick out
// of its client area or overlap each other (the alert list), applies the
// design flags and the dock memory to bounds changes, and keeps the picture
// the placeholder elements show. Subclasses paint their look in Paint().

#include <QImage>
#include <QList>
#include <QPointer>
#include <QWidget>
#include <memory>

#include "elements/elementfamily.h"

namespace qx {

class TECustomControl : public QWidget, public TElementFamily {
  Q_OBJECT
  Q_PROPERTY(qx::TEBorderProperties* Border READ Border)
  Q_PROPERTY(qx::TEBoundsProperties* BoundsProps READ BoundsProps)
  Q_PROPERTY(qx::TEGroupProperties* Group READ Group)
  Q_PROPERTY(bool Alert READ GetAlert WRITE SetAlert)
  Q_PROPERTY(int AlertColor READ AlertColor WRITE SetAlertColor)
  Q_PROPERTY(bool DisableClick READ DisableClick WRITE SetDisableClick)
  Q_PROPERTY(int FlatColor READ FlatColor WRITE SetFlatColor)
  Q_PROPERTY(int FocusColor READ FocusColor WRITE SetFocusColor)
  Q_PROPERTY(bool ShowFlat READ GetShowFlat WRITE SetShowFlat)
  Q_PROPERTY(bool ShowFocus READ ShowFocus WRITE SetShowFocus)
  Q_PROPERTY(int Color READ GetColor WRITE SetColor)
  Q_PROPERTY(bool ParentColor READ ParentColor WRITE SetParentColor)
  Q_PROPERTY(bool ParentFont READ ParentFont WRITE SetParentFont)
  Q_PROPERTY(QFont Font READ font WRITE setFont)

public:
  explicit TECustomControl(QWidget* parent = nullptr);
  ~TECustomControl() override;

  // --- the virtual operations of the base ---
  void SetAlert(bool value) override;
  void SetCanAlert(bool value) override;
  virtual void SetHandlePos(int code);
  int HandlePos() const { return handlePos_; }
  // Whether the flat look draws its frame.
  virtual bool ShowsFlatFrame() const { return true; }
  // The fill of the border area around the client area.
  virtual void GetBorderFill(TColor& color, Qt::BrushStyle& style) const;
  void SetShowFlat(bool value) override;
  void SetBorderWidth(int value) override;
  void DrawMarker(QPainter& painter, int x, int y) { DrawAlertMarker(painter, x, y); }
  virtual bool IsOutsideParent() const;

  // --- hooks ---
  virtual void UpdateAlertIcon(bool /*recreate*/) {}
  virtual void UpdateHandleControl(bool /*hide*/) {}
  virtual void AlertChanged() {}
  void RedrawFrame() override;
  bool UpdateListedState() override;
  virtual void RefreshAlerts();
  // Recomputes the alert list; true when a child conflicts or this control sticks out.
  virtual bool CheckOverlaps();
  // The class library's child alignment, then the alert check.
  virtual void AlignControls();
  // Growth to content (containers); the base only applies the dock memory.
  virtual void AdjustSize();
  // Whether a new size is accepted; may change the requested size.
  virtual bool CanResize(int& width, int& height);
  // A container that decides the listed state of its children itself (the
  // condition tab asks its condition panel); true when it did.
  virtual bool OverrideChildListedState(QWidget* /*child*/, bool& /*value*/) { return false; }
  bool IsAligning() const { return aligning_; }

  const QList<QPointer<QWidget>>& AlertList() const { return alertList_; }
  bool HasConflicts() const { return hasConflicts_; }
  bool IsChecking() const { return checking_; }
  bool InSetBounds() const { return f_.InSetBounds; }
  int UpdateCount() const { return updateCount_; }

  void EndDesignUpdate() override;
  void SetBounds(int left, int top, int width, int height) override;
  QRect ClientRect() const override;
  QPoint ClientOrigin() const override;
  void SetAlign(TAlign align) override;
  void BoundsApplied(const QRect& old, const QRect& now) override;
  // The client area changed size: anchored children follow, aligned ones are laid out again.
  void ClientResized();

  // None frees the picture; otherwise the control keeps its own copy.
  void SetDesignImage(const QImage* image);
  const QImage* DesignImage() const { return designImage_.get(); }

  TColor GetColor() const override;
  void SetColor(TColor v) override;
  bool ParentColor() const { return parentColor_; }
  void SetParentColor(bool v);
  bool ParentFont() const { return !testAttribute(Qt::WA_SetFont); }
  void SetParentFont(bool v);
  // The size change adjusted the children; used by the font-change bracket.
  void RaiseUpdateCount() { ++updateCount_; }
  void LowerUpdateCount();

  // The z-order changes of the class library.
  void BringToFront();
  void SendToBack();

protected:
  // Fills the client rectangle with Color; subclasses draw their look.
  virtual void Paint(QPainter& painter);
  void PaintClientFrame(QPainter& painter);
  virtual void PaintBorderFrame(QPainter& painter);
  // The frame rule's focus state.
  bool IsFocusedLook() const;

  void paintEvent(QPaintEvent* e) override;
  void resizeEvent(QResizeEvent* e) override;
  void moveEvent(QMoveEvent* e) override;
  void enterEvent(QEnterEvent* e) override;
  void leaveEvent(QEvent* e) override;
  void focusInEvent(QFocusEvent* e) override;
  void focusOutEvent(QFocusEvent* e) override;
  void mousePressEvent(QMouseEvent* e) override;
  void changeEvent(QEvent* e) override;
  bool event(QEvent* e) override;
  void childEvent(QChildEvent* e) override;

  // Child alignment is switched off while the controller creates children.
  bool alignDisabled_ = false;

public:
  void DisableAlign() { alignDisabled_ = true; }
  void EnableAlign();

private:
  QList<QPointer<QWidget>> alertList_;
  std::unique_ptr<QImage> designImage_;
  TColor color_ = clBtnFace;
  bool parentColor_ = false;
  bool checking_ = false;
  bool hasConflicts_ = false;
  int updateCount_ = 0;
  int handlePos_ = 0;
  bool aligning_ = false;
  QSize lastClientSize_;
};

}  // namespace qx
