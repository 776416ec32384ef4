#pragma once
// A bar that shows the ramp of one colour channel from 0 to 255 with a small
// thumb below it. The thumb sits at x = value, so that its tip points at the
// ramp column of that value; mouse and keys move it.

#include <QWidget>

#include "foundation/colorutils.h"
#include "uikit/controlcolor.h"

namespace qx {

enum TAmbrelRGBType { rgbtRed, rgbtGreen, rgbtBlue };

class TAmbrelRGBControl;

// The thumb of a channel slider; it takes the slider's focus and its keys.
class TAmbrelRGBPointer : public QWidget {
  Q_OBJECT

public:
  explicit TAmbrelRGBPointer(TAmbrelRGBControl* slider);

  TAmbrelRGBControl* Slider() const { return slider_; }

protected:
  bool event(QEvent* e) override;
  void paintEvent(QPaintEvent* e) override;
  void keyPressEvent(QKeyEvent* e) override;
  void focusInEvent(QFocusEvent* e) override;
  void focusOutEvent(QFocusEvent* e) override;

private:
  TAmbrelRGBControl* slider_;
};

class TAmbrelRGBControl : public QWidget {
  Q_OBJECT

public:
  explicit TAmbrelRGBControl(QWidget* parent = nullptr);

  static constexpr int kWidth = 264;

  bool DrawBorder() const { return drawBorder_; }
  void SetDrawBorder(bool v);
  TAmbrelRGBType RGBType() const { return rgbType_; }
  void SetRGBType(TAmbrelRGBType v);
  // Clamped to 0..255; replaces the RGBType channel of SelectedColor.
  int RGBValue() const { return rgbValue_; }
  void SetRGBValue(int v);
  // RGBValue takes that colour's channel of RGBType.
  TColor SelectedColor() const { return selectedColor_; }
  void SetSelectedColor(TColor v);
  TColor Color() const { return color_.Value(this); }
  void SetColor(TColor v);
  bool ParentColor() const { return color_.ParentColor(); }
  void SetParentColor(bool v);

  // The full value of the channel: $000000FF, $0000FF00 or $00FF0000.
  TColor BaseColor() const;
  TAmbrelRGBPointer* Pointer() const { return pointer_; }
  bool Tracking() const { return tracking_; }

signals:
  void OnRGBChange();

protected:
  bool event(QEvent* e) override;
  void paintEvent(QPaintEvent* e) override;
  void resizeEvent(QResizeEvent* e) override;
  void mousePressEvent(QMouseEvent* e) override;
  void mouseMoveEvent(QMouseEvent* e) override;
  void mouseReleaseEvent(QMouseEvent* e) override;

private:
  void placePointer();
  void setFromX(int x);

  bool drawBorder_ = true;
  TAmbrelRGBType rgbType_ = rgbtBlue;
  int rgbValue_ = 0;
  TColor selectedColor_ = 0;
  TControlColor color_{clBtnFace, true};
  bool tracking_ = false;
  TAmbrelRGBPointer* pointer_;
};

}  // namespace qx
