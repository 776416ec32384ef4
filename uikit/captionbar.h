#pragma once
// The caption strip of a docked tool window: a vertical two-segment gradient
// with three grip dots at the left, the caption in a small bold font and a
// close cross at the right. While active (or focused) the strip shows a flat
// highlight tint instead of the gradient.

#include <QRect>
#include <QString>
#include <QWidget>

#include "foundation/colorutils.h"

class QPainter;

namespace qx {

// The drawing helpers of the strip. In a namespace of their own: the
// program-wide caption colours of the window helpers use the same names.
namespace ambrelpanel {

enum TGradientDirection { gdHorizontal, gdVertical };

// A ramp from C1 to the middle colour (Percent / 2 % of the way to C2) over
// the first half and on to C2 over the second, in at most 256 bands.
void GradientFillRect(QPainter* canvas, const QRect& rect, TColor c1, TGradientDirection direction, int percent,
                      TColor c2);
// A tint of button face, highlight and window; the highlight alone when the
// face is black or white.
TColor ActiveCaptionColor();
// One line in the small bold caption font, vertically centred, cut with an
// ellipsis; nothing for an empty text or rectangle.
void DrawCaptionText(QPainter* canvas, const QString& text, const QRect& rect, TColor color);
// Two diagonals through the box, drawn twice side by side.
void DrawCloseCross(QPainter* canvas, const QRect& box, TColor color);

}  // namespace ambrelpanel

class TAmbrelCaption : public QWidget {
  Q_OBJECT

public:
  explicit TAmbrelCaption(QWidget* parent = nullptr);

  bool Active() const { return active_; }
  void SetActive(bool v);
  TColor Gradient1() const { return gradient1_; }
  void SetGradient1(TColor v);
  TColor Gradient2() const { return gradient2_; }
  void SetGradient2(TColor v);
  // Values below 1 become 1.
  int GradientPercent() const { return gradientPercent_; }
  void SetGradientPercent(int v);
  TColor HandleColor1() const { return handleColor1_; }
  void SetHandleColor1(TColor v);
  TColor HandleColor2() const { return handleColor2_; }
  void SetHandleColor2(TColor v);
  TColor IconColor() const { return iconColor_; }
  void SetIconColor(TColor v);
  const QString& Caption() const { return caption_; }
  void SetCaption(const QString& v);

  // The area of the close cross.
  QRect CloseRect() const;
  // A left press started on the close cross.
  bool ClosePressed() const { return closePressed_; }

signals:
  void OnCloseClick();

protected:
  bool event(QEvent* e) override;
  void paintEvent(QPaintEvent* e) override;
  void mousePressEvent(QMouseEvent* e) override;
  void mouseReleaseEvent(QMouseEvent* e) override;
  void focusInEvent(QFocusEvent* e) override;
  void focusOutEvent(QFocusEvent* e) override;

private:
  bool active_ = false;
  TColor gradient1_ = clBtnHighlight;
  TColor gradient2_ = clBtnFace;
  int gradientPercent_ = 41;
  TColor handleColor1_ = clBtnShadow;
  TColor handleColor2_ = clBtnHighlight;
  TColor iconColor_ = clBtnText;
  QString caption_;
  bool closePressed_ = false;
};

}  // namespace qx
