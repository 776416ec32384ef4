#pragma once
// The mac-style three-state check box: a small drawn box with a check mark,
// or three pictures of an image list. A release of a press over the box or
// its caption moves the state on; every state change raises the click.

#include "uikit/controltypes.h"
#include "uikit/mac/macbutton.h"

namespace qx {

// taLeftJustify or taRightJustify; taCenter is no value of it.
using TLeftRight = TAlignment;

enum TmacCheckBoxState { mcbUnchecked, mcbChecked, mcbGrayed };

class TmacCustomCheckbox : public TmacCustomButton {
  Q_OBJECT

public:
  explicit TmacCustomCheckbox(QWidget* parent = nullptr);

  // taRightJustify: the box at the left, the caption right of it;
  // taLeftJustify: the box at the right edge, the caption left of it.
  TLeftRight Alignment() const { return alignment_; }
  void SetAlignment(TLeftRight v);  // taCenter is refused
  TmacCheckBoxState State() const { return state_; }
  void SetState(TmacCheckBoxState v);
  bool AllowGrayed() const { return allowGrayed_; }
  void SetAllowGrayed(bool v);
  // Checked is read through GetChecked and set through SetChecked.
  bool Checked() const { return GetChecked(); }
  int CheckedImageIndex() const { return checkedImageIndex_; }
  void SetCheckedImageIndex(int v);
  int UnCheckedImageIndex() const { return unCheckedImageIndex_; }
  void SetUnCheckedImageIndex(int v);
  int GrayedImageIndex() const { return grayedImageIndex_; }
  void SetGrayedImageIndex(int v);
  bool UseImages() const { return useImages_; }
  void SetUseImages(bool v);

  // Changed, then the push button's click.
  void Click() override;
  // Unchecked goes to grayed (with AllowGrayed) or checked, checked to
  // unchecked, grayed to checked; nothing while a change raises its click.
  virtual void Toggle();
  virtual bool GetChecked() const { return state_ == mcbChecked; }
  virtual void SetChecked(bool v) { SetState(v ? mcbChecked : mcbUnchecked); }

protected:
  virtual void DrawCheckMark(QPainter& canvas, const TmacRect& rect);
  // The class library's change notification; nothing listens to it here.
  virtual void Changed() {}

  void DrawImage(QPainter& canvas) override;
  TmacRect GetImageSize() const override;
  TmacRect GetImageRect() const override;
  TmacRect GetTextRect() const override;
  bool IsCaptureArea(int x, int y) const override;
  void MouseCaptureUp(TMouseButton button, TShiftState shift, int x, int y) override;

private:
  void repaintImages();

  TLeftRight alignment_ = taRightJustify;
  TmacCheckBoxState state_ = mcbUnchecked;
  bool allowGrayed_ = false;
  bool firing_ = false;  // a state change is raising its click
  int checkedImageIndex_ = -1;
  int unCheckedImageIndex_ = -1;
  bool useImages_ = false;
  int grayedImageIndex_ = -1;
};

class TmacCheckbox : public TmacCustomCheckbox {
  Q_OBJECT

public:
  explicit TmacCheckbox(QWidget* parent = nullptr) : TmacCustomCheckbox(parent) {}
};

}  // namespace qx
