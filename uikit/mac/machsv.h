#pragma once
// Picking a colour by hue, saturation and value: the gradient shows, for one
// hue, the plane of all saturations and values with a pointer on the picked
// colour; the hue slider is a bar painted with the hue rainbow (0..360) with
// one or two thumbs. A slider linked to a gradient re-colours it on every
// hue change.

#include <QImage>
#include <QPointer>

#include "uikit/mac/maccollection.h"

namespace qx {

enum TmacColorPointerType { mcptSquare, mcptFlippedSquare, mcptCircle, mcptCross };
enum TmacColorSliderOrientation { mcsoHorizontal, mcsoVertical };
enum TmacSliderThumbType { msttDown, msttUp, msttBoth };

class TmacCustomColorGradient : public TmacCustomControl {
  Q_OBJECT

public:
  explicit TmacCustomColorGradient(QWidget* parent = nullptr);

  TmacNotifyEvent<TmacCustomColorGradient> OnChange;

  // Below 10 gives 10, above 255 gives 255.
  int ColorCount() const { return colorCount_; }
  void SetColorCount(int v);
  TmacColorPointerType ColorPointer() const { return colorPointer_; }
  void SetColorPointer(TmacColorPointerType v);
  TColor TopLeft() const { return topLeft_; }
  TColor TopRight() const { return topRight_; }
  TColor BottomLeft() const { return bottomLeft_; }
  TColor BottomRight() const { return bottomRight_; }
  // The pointer in client pixels.
  QPoint PointerPos() const { return pointer_; }

  // -1: none.
  virtual TColor GetSelectedColor() const { return selectedColor_; }
  virtual void SetSelectedColor(TColor v);
  TColor SelectedColor() const { return GetSelectedColor(); }

protected:
  // Moves the pointer to a client point; nothing in the base.
  virtual void SetPointer(int, int) {}
  virtual void DrawPointer(QPainter& canvas);
  // Rebuild ORs into the rebuild flag; repaints and fires OnChange.
  void Changed(bool rebuild);

  void Paint(QPainter& canvas) override;
  void MouseCaptureDown(TMouseButton button, TShiftState shift, int x, int y) override;
  void MouseCaptureMove(TShiftState shift, int x, int y) override;
  void MouseCaptureUp(TMouseButton button, TShiftState shift, int x, int y) override;
  void resizeEvent(QResizeEvent* e) override;

  TColor topLeft_ = 0x000000, topRight_ = 0x0000FF, bottomLeft_ = 0x808080, bottomRight_ = 0xFFFFFF;
  int colorCount_ = 80;
  TmacColorPointerType colorPointer_ = mcptSquare;
  TColor selectedColor_ = -1;
  QPoint pointer_;
  QImage bitmap_;
  bool rebuild_ = true, resize_ = true;
  bool leftDown_ = false;
};

class TmacHSVGradient : public TmacCustomColorGradient {
  Q_OBJECT

public:
  explicit TmacHSVGradient(QWidget* parent = nullptr);

  // False: value grows to the right and saturation upwards; true: saturation
  // to the right and value upwards.
  bool Reverse() const { return reverse_; }
  void SetReverse(bool v);
  // The hue as its fully saturated, full-value colour.
  TColor RightTop() const { return topRight_; }
  void SetRightTop(TColor v);

  void SetSelectedColor(TColor v) override;

protected:
  void SetPointer(int x, int y) override;

private:
  // The pointer of a colour's saturation and value.
  void placePointer(TColor color);

  bool reverse_ = false;
};

class TmacCustomColorSlider : public TmacCustomControl {
  Q_OBJECT

public:
  explicit TmacCustomColorSlider(QWidget* parent = nullptr);

  TmacNotifyEvent<TmacCustomColorSlider> OnChange;

  int Min() const { return min_; }
  int Max() const { return max_; }
  int Position() const { return position_; }
  // Clamped to Min..Max.
  virtual void SetPosition(int v);
  // The colour the slider stands for. The control's own colour stays
  // Color() and TmacCustomControl::SetColor.
  virtual TColor GetColor() const { return color_; }
  virtual void SetColor(TColor v);
  TmacColorSliderOrientation Oriantation() const { return oriantation_; }
  void SetOriantation(TmacColorSliderOrientation v);
  TmacControlBorder ProgressBorder() const { return progressBorder_; }
  void SetProgressBorder(TmacControlBorder v);
  TmacThumbStyle ThumbStyle() const { return thumbStyle_; }
  void SetThumbStyle(TmacThumbStyle v);
  TmacSliderThumbType ThumbType() const { return thumbType_; }
  void SetThumbType(TmacSliderThumbType v);
  // 0..20.
  int TopIndent() const { return topIndent_; }
  virtual void SetTopIndent(int v);
  // 0..20.
  void SetIndent(int v) override;

  virtual int GetThumbLength() const;
  virtual int GetThumbWidth() const;
  // The bar inside its border, in client coordinates.
  virtual TmacRect GetBarRect() const;
  // The strips of the thumbs below (right of) and above (left of) the bar;
  // empty where the thumb type has none.
  virtual TmacRect GetLowerThumbRect() const;
  virtual TmacRect GetUpperThumbRect() const;

protected:
  virtual void Changed(bool rebuild, bool notify);
  // Sizes the bar bitmap (Resize) and fills it.
  virtual void RebuildBar(bool resize);
  virtual void PaintBar(QPainter& canvas);
  virtual void PaintThumbs(QPainter& canvas);

  void Paint(QPainter& canvas) override;
  void MouseCaptureDown(TMouseButton button, TShiftState shift, int x, int y) override;
  void MouseCaptureMove(TShiftState shift, int x, int y) override;
  void MouseCaptureUp(TMouseButton button, TShiftState shift, int x, int y) override;
  void IndentChanged() override;
  void resizeEvent(QResizeEvent* e) override;

  int min_ = 0, max_ = 255;
  int position_ = 0;
  TColor color_ = 0x000000;
  QImage bar_;
  bool rebuild_ = true;

private:
  // The pixel of the position along the bar.
  int positionPixel() const;
  void setPositionFrom(int x, int y);

  TmacColorSliderOrientation oriantation_ = mcsoHorizontal;
  TmacControlBorder progressBorder_ = mcb3DLowered;
  TmacThumbStyle thumbStyle_ = TmacThumbStyle::mtsMac;
  TmacSliderThumbType thumbType_ = msttDown;
  int topIndent_ = 0;
  bool leftDown_ = false;
};

class TmacHueSlider : public TmacCustomColorSlider {
  Q_OBJECT

public:
  explicit TmacHueSlider(QWidget* parent = nullptr);

  // Not owned; cleared when the gradient goes.
  TmacHSVGradient* HSVGradient() const { return gradient_; }
  void SetHSVGradient(TmacHSVGradient* v);

  // Clamped to 0..360; the linked gradient gets the pure hue.
  void SetPosition(int v) override;
  // The hue of the colour; the linked gradient gets the colour itself.
  void SetColor(TColor v) override;

protected:
  void RebuildBar(bool resize) override;

private:
  QPointer<TmacHSVGradient> gradient_;
};

}  // namespace qx
