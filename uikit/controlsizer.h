#pragma once
// A 19 x 19 size grip that keeps itself in the bottom-right corner of its
// parent; a press on it resizes the parent from that corner.

#include <QPoint>
#include <QPointer>
#include <QSize>
#include <QWidget>

#include "foundation/colorutils.h"
#include "uikit/controlcolor.h"

namespace qx {

enum TOCSizerStyle { ocsWindows, ocsMac };

class TAmbrelControlSizer : public QWidget {
  Q_OBJECT

public:
  explicit TAmbrelControlSizer(QWidget* parent = nullptr);

  static constexpr int kSize = 19;

  TOCSizerStyle Style() const { return style_; }
  void SetStyle(TOCSizerStyle v);
  // Fill with the colour lightened by 24 on every channel.
  bool BlendColor() const { return blendColor_; }
  void SetBlendColor(bool v);
  TColor Color() const { return color_.Value(this); }
  void SetColor(TColor v);
  bool ParentColor() const { return color_.ParentColor(); }
  void SetParentColor(bool v);

  // Back into the parent's bottom-right corner at its own size.
  void PlaceInCorner();

protected:
  virtual TColor GetNearestScreenColor(TColor color) const;
  // Each channel moves by the absolute amount, up to 255 or down to 0.
  virtual TColor ShiftRGB(TColor color, int red, bool lighten, int blue, int green) const;
  // System colours become RGB first; the result is a colour the screen shows.
  virtual TColor GetBlendedColor(TColor color, int red, bool lighten, int blue, int green) const;
  virtual void DrawWindowsGrip(QPainter& canvas);
  virtual void DrawMacGrip(QPainter& canvas);

  bool event(QEvent* e) override;
  bool eventFilter(QObject* watched, QEvent* e) override;
  void paintEvent(QPaintEvent* e) override;
  void moveEvent(QMoveEvent* e) override;
  void resizeEvent(QResizeEvent* e) override;
  void mousePressEvent(QMouseEvent* e) override;
  void mouseMoveEvent(QMouseEvent* e) override;
  void mouseReleaseEvent(QMouseEvent* e) override;

private:
  void watchParent();

  TOCSizerStyle style_ = ocsWindows;
  bool blendColor_ = false;
  TControlColor color_{clBtnFace, false};
  bool placing_ = false;
  QPointer<QWidget> watched_;
  // Without a resize by the window system the grip drags the parent itself.
  bool dragging_ = false;
  QPoint dragStart_;
  QSize startSize_;
};

}  // namespace qx
