#include "uikit/mac/machsv.h"

#include <QPainter>
#include <QPolygon>
#include <algorithm>

#include "foundation/gui/winutils.h"

namespace qx {

namespace {

// -1 (no colour) is no system colour.
TColor rgbOf(TColor c) {
  return c == -1 ? -1 : ColorToRGB(c);
}

void hsvOf(TColor color, int& h, int& s, int& v) {
  const TColor rgb = ColorToRGB(color);
  RGBToHSV(static_cast<std::uint8_t>(GetRValue(rgb)), static_cast<std::uint8_t>(GetGValue(rgb)),
           static_cast<std::uint8_t>(GetBValue(rgb)), h, s, v);
}

// The ellipse of the class library's canvas: Right and Bottom lie outside.
void ellipse(QPainter& canvas, const TmacRect& r, TColor pen, TColor brush) {
  canvas.save();
  canvas.setRenderHint(QPainter::Antialiasing, false);
  canvas.setPen(QPen(ColorToQColor(pen), 1));
  canvas.setBrush(ColorToQColor(brush));
  canvas.drawEllipse(QRect(r.Left, r.Top, r.Width() - 1, r.Height() - 1));
  canvas.restore();
}

void polygon(QPainter& canvas, const QPolygon& points, TColor pen, TColor brush) {
  canvas.save();
  canvas.setRenderHint(QPainter::Antialiasing, false);
  canvas.setPen(QPen(ColorToQColor(pen), 1));
  canvas.setBrush(ColorToQColor(brush));
  canvas.drawPolygon(points);
  canvas.restore();
}

}  // namespace

// --- TmacCustomColorGradient -------------------------------------------------------------

TmacCustomColorGradient::TmacCustomColorGradient(QWidget* parent) : TmacCustomControl(parent) {
  resize(180, 200);
}

void TmacCustomColorGradient::SetColorCount(int v) {
  v = std::clamp(v, 10, 255);
  if (v == colorCount_) return;
  colorCount_ = v;
  Changed(true);
}

void TmacCustomColorGradient::SetColorPointer(TmacColorPointerType v) {
  if (v == colorPointer_) return;
  colorPointer_ = v;
  update();
}

void TmacCustomColorGradient::SetSelectedColor(TColor v) {
  if (rgbOf(v) == rgbOf(selectedColor_)) return;
  selectedColor_ = v;
  update();
  if (OnChange) OnChange(this);
}

void TmacCustomColorGradient::Changed(bool rebuild) {
  rebuild_ = rebuild_ || rebuild;
  update();
  if (OnChange) OnChange(this);
}

void TmacCustomColorGradient::resizeEvent(QResizeEvent* e) {
  TmacCustomControl::resizeEvent(e);
  rebuild_ = resize_ = true;
}

void TmacCustomColorGradient::Paint(QPainter& canvas) {
  if (rebuild_) {
    rebuild_ = false;
    if (resize_ || bitmap_.isNull())
      bitmap_ = QImage(std::max(ClientWidth(), 0), std::max(ClientHeight(), 0), QImage::Format_RGB32);
    resize_ = false;
    if (!bitmap_.isNull()) {
      bitmap_.fill(ColorToQColor(topLeft_));
      QPainter p(&bitmap_);
      GradientFill4(&p, {0, 0, bitmap_.width(), bitmap_.height()}, topLeft_, topRight_, bottomLeft_, bottomRight_,
                    colorCount_);
    }
  }
  if (bitmap_.isNull()) {
    canvas.fillRect(ClientRect().ToQRect(), ColorToQColor(Color()));
    return;
  }
  canvas.drawImage(0, 0, bitmap_);
  DrawPointer(canvas);
}

void TmacCustomColorGradient::DrawPointer(QPainter& canvas) {
  if (selectedColor_ == -1) return;
  const int x = pointer_.x(), y = pointer_.y();
  const TmacRect square{x - 6, y - 6, x + 6, y + 6};
  const TColor color = selectedColor_;
  auto squarePointer = [&] {
    canvas.fillRect(square.ToQRect(), ColorToQColor(color));
    TmacRect r = square;
    DrawRoundFrame(&canvas, r, 0x000000, 0x000000, 1, 0);
    DrawRoundFrame(&canvas, r, 0xFFFFFF, 0xFFFFFF, 1, 0);
  };
  switch (colorPointer_) {
    case mcptSquare: squarePointer(); break;
    case mcptFlippedSquare: {
      const int cx = (square.Left + square.Right) / 2, cy = (square.Top + square.Bottom) / 2;
      auto diamond = [&](int dy) {
        return QPolygon(
            {{cx, square.Top + dy}, {square.Right, cy + dy}, {cx, square.Bottom + dy}, {square.Left, cy + dy}});
      };
      polygon(canvas, diamond(0), 0x000000, color);
      polygon(canvas, diamond(-1), 0xFFFFFF, color);
      break;
    }
    case mcptCircle: {
      TmacRect outer = square;
      outer.Inflate(1, 1);
      outer.Right += 1, outer.Bottom += 1;
      ellipse(canvas, outer, 0x000000, color);
      TmacRect inner = outer;
      inner.Inflate(-1, -1);
      ellipse(canvas, inner, 0xFFFFFF, color);
      break;
    }
    case mcptCross: {
      TmacRect g = square;
      g.Inflate(4, 4);
      const int cx = x, cy = y;
      // Five-pixel ticks from the middle of each side towards the pointer.
      CanvasLine(&canvas, {cx, g.Top}, {cx, g.Top + 5}, 0x000000);
      CanvasLine(&canvas, {cx + 1, g.Top}, {cx + 1, g.Top + 5}, 0xFFFFFF);
      CanvasLine(&canvas, {cx, g.Bottom - 1}, {cx, g.Bottom - 6}, 0x000000);
      CanvasLine(&canvas, {cx + 1, g.Bottom - 1}, {cx + 1, g.Bottom - 6}, 0xFFFFFF);
      CanvasLine(&canvas, {g.Left, cy}, {g.Left + 5, cy}, 0x000000);
      CanvasLine(&canvas, {g.Left, cy + 1}, {g.Left + 5, cy + 1}, 0xFFFFFF);
      CanvasLine(&canvas, {g.Right - 1, cy}, {g.Right - 6, cy}, 0x000000);
      CanvasLine(&canvas, {g.Right - 1, cy + 1}, {g.Right - 6, cy + 1}, 0xFFFFFF);
      squarePointer();
      break;
    }
  }
}

void TmacCustomColorGradient::MouseCaptureDown(TMouseButton button, TShiftState shift, int x, int y) {
  TmacCustomControl::MouseCaptureDown(button, shift, x, y);
  if (button != mbLeft) return;
  leftDown_ = true;
  SetPointer(x, y);
}

void TmacCustomColorGradient::MouseCaptureMove(TShiftState shift, int x, int y) {
  TmacCustomControl::MouseCaptureMove(shift, x, y);
  if (leftDown_) SetPointer(x, y);
}

void TmacCustomColorGradient::MouseCaptureUp(TMouseButton button, TShiftState shift, int x, int y) {
  if (button == mbLeft && leftDown_) {
    SetPointer(x, y);
    leftDown_ = false;
  }
  TmacCustomControl::MouseCaptureUp(button, shift, x, y);
}

// --- TmacHSVGradient ----------------------------------------------------------------------

TmacHSVGradient::TmacHSVGradient(QWidget* parent) : TmacCustomColorGradient(parent) {
  topLeft_ = 0x000000;
  bottomLeft_ = 0x000000;
  topRight_ = 0x0000FF;
  bottomRight_ = 0xFFFFFF;
  selectedColor_ = 0x000000;
  pointer_ = QPoint(0, 0);
}

void TmacHSVGradient::SetRightTop(TColor v) {
  if (v == topRight_) return;
  topRight_ = v;
  Changed(true);
}

void TmacHSVGradient::SetReverse(bool v) {
  if (v == reverse_) return;
  reverse_ = v;
  topLeft_ = reverse_ ? 0xFFFFFF : 0x000000;
  bottomRight_ = reverse_ ? 0x000000 : 0xFFFFFF;
  if (selectedColor_ != -1) {
    int h, s, val;
    hsvOf(selectedColor_, h, s, val);
    topRight_ = HSVToColor(h, 255, 255);
    placePointer(selectedColor_);
  }
  rebuild_ = true;
  update();
}

void TmacHSVGradient::placePointer(TColor color) {
  int h, s, v;
  hsvOf(color, h, s, v);
  s = std::min(s, 255);
  v = std::min(v, 255);
  const int w = ClientWidth(), ht = ClientHeight();
  if (!reverse_)
    pointer_ = QPoint(MulDiv(v, w, 255), ht - MulDiv(s, ht, 255));
  else
    pointer_ = QPoint(MulDiv(s, w, 255), ht - MulDiv(v, ht, 255));
}

void TmacHSVGradient::SetPointer(int x, int y) {
  const int w = ClientWidth(), ht = ClientHeight();
  x = std::clamp(x, 0, std::max(w, 0));
  y = std::clamp(y, 0, std::max(ht, 0));
  if (QPoint(x, y) == pointer_) return;
  pointer_ = QPoint(x, y);
  int h, s, v;
  hsvOf(topRight_, h, s, v);
  const int a = w > 0 ? MulDiv(x, 255, w) : 0;
  const int b = ht > 0 ? 255 - MulDiv(y, 255, ht) : 255;
  selectedColor_ = reverse_ ? HSVToColor(h, a, b) : HSVToColor(h, b, a);
  update();
  if (OnChange) OnChange(this);
}

void TmacHSVGradient::SetSelectedColor(TColor v) {
  if (rgbOf(v) == rgbOf(selectedColor_)) return;
  int h, s, val;
  hsvOf(v, h, s, val);
  const TColor hue = HSVToColor(h, 255, 255);
  if (hue != topRight_) {
    topRight_ = hue;
    rebuild_ = true;
  }
  placePointer(v);
  selectedColor_ = v;
  update();
  if (OnChange) OnChange(this);
}

// --- TmacCustomColorSlider ----------------------------------------------------------------

TmacCustomColorSlider::TmacCustomColorSlider(QWidget* parent) : TmacCustomControl(parent) {
  resize(255, 30);
}

void TmacCustomColorSlider::Changed(bool rebuild, bool notify) {
  rebuild_ = rebuild_ || rebuild;
  update();
  if (notify && OnChange) OnChange(this);
}

void TmacCustomColorSlider::SetPosition(int v) {
  v = std::clamp(v, min_, std::max(min_, max_));
  if (v == position_) return;
  position_ = v;
  Changed(false, true);
}

void TmacCustomColorSlider::SetColor(TColor v) {
  if (ColorToRGB(v) == ColorToRGB(color_)) return;
  color_ = v;
  Changed(false, true);
}

void TmacCustomColorSlider::SetOriantation(TmacColorSliderOrientation v) {
  if (v == oriantation_) return;
  oriantation_ = v;
  rebuild_ = true;
  setGeometry(x(), y(), height(), width());
  update();
}

void TmacCustomColorSlider::SetProgressBorder(TmacControlBorder v) {
  if (v == progressBorder_) return;
  progressBorder_ = v;
  update();
}

void TmacCustomColorSlider::SetThumbStyle(TmacThumbStyle v) {
  if (v == thumbStyle_) return;
  thumbStyle_ = v;
  Changed(true, false);
}

void TmacCustomColorSlider::SetThumbType(TmacSliderThumbType v) {
  if (v == thumbType_) return;
  thumbType_ = v;
  Changed(true, false);
}

void TmacCustomColorSlider::SetTopIndent(int v) {
  v = std::clamp(v, 0, 20);
  if (v == topIndent_) return;
  topIndent_ = v;
  Changed(true, false);
}

void TmacCustomColorSlider::SetIndent(int v) {
  TmacCustomControl::SetIndent(std::clamp(v, 0, 20));
}

void TmacCustomColorSlider::IndentChanged() {
  Changed(true, false);
}

void TmacCustomColorSlider::resizeEvent(QResizeEvent* e) {
  TmacCustomControl::resizeEvent(e);
  rebuild_ = true;
}

int TmacCustomColorSlider::GetThumbLength() const {
  switch (thumbStyle_) {
    case TmacThumbStyle::mtsMac:
    case TmacThumbStyle::mtsPS: return 7;
    case TmacThumbStyle::mtsNew: return 18;
    case TmacThumbStyle::mtsWindows: return 12;
  }
  return 7;
}

int TmacCustomColorSlider::GetThumbWidth() const {
  return thumbStyle_ == TmacThumbStyle::mtsNew ? 12 : 10;
}

TmacRect TmacCustomColorSlider::GetBarRect() const {
  TmacRect r = ClientRect();
  const int along = Indent() + (GetThumbWidth() + 1) / 2, across = topIndent_;
  const int len = GetThumbLength();
  const bool lower = thumbType_ == msttDown || thumbType_ == msttBoth;
  const bool upper = thumbType_ == msttUp || thumbType_ == msttBoth;
  if (oriantation_ == mcsoHorizontal) {
    r.Left += along, r.Right -= along, r.Top += across, r.Bottom -= across;
    if (lower) r.Bottom -= len;
    if (upper) r.Top += len;
  } else {
    r.Top += along, r.Bottom -= along, r.Left += across, r.Right -= across;
    if (lower) r.Right -= len;
    if (upper) r.Left += len;
  }
  const int b = ControlBorderWidth(progressBorder_);
  r.Inflate(-b, -b);
  return r;
}

int TmacCustomColorSlider::positionPixel() const {
  const TmacRect bar = GetBarRect();
  const int span = max_ - min_;
  if (oriantation_ == mcsoHorizontal)
    return span <= 0 ? bar.Left : bar.Left + MulDiv(position_ - min_, bar.Width(), span);
  return span <= 0 ? bar.Top : bar.Bottom - MulDiv(position_ - min_, bar.Height(), span);
}

TmacRect TmacCustomColorSlider::GetLowerThumbRect() const {
  if (thumbType_ != msttDown && thumbType_ != msttBoth) return {};
  TmacRect bar = GetBarRect();
  const int b = ControlBorderWidth(progressBorder_);
  bar.Inflate(b, b);
  const int p = positionPixel(), w = GetThumbWidth(), len = GetThumbLength();
  if (oriantation_ == mcsoHorizontal) return {p - w / 2, bar.Bottom, p - w / 2 + w, bar.Bottom + len};
  return {bar.Right, p - w / 2, bar.Right + len, p - w / 2 + w};
}

TmacRect TmacCustomColorSlider::GetUpperThumbRect() const {
  if (thumbType_ != msttUp && thumbType_ != msttBoth) return {};
  TmacRect bar = GetBarRect();
  const int b = ControlBorderWidth(progressBorder_);
  bar.Inflate(b, b);
  const int p = positionPixel(), w = GetThumbWidth(), len = GetThumbLength();
  if (oriantation_ == mcsoHorizontal) return {p - w / 2, bar.Top - len, p - w / 2 + w, bar.Top};
  return {bar.Left - len, p - w / 2, bar.Left, p - w / 2 + w};
}

void TmacCustomColorSlider::RebuildBar(bool resize) {
  const TmacRect bar = GetBarRect();
  if (resize || bar_.isNull()) bar_ = QImage(std::max(bar.Width(), 0), std::max(bar.Height(), 0), QImage::Format_RGB32);
  if (!bar_.isNull()) bar_.fill(ColorToQColor(Color()));
}

void TmacCustomColorSlider::Paint(QPainter& canvas) {
  // Every paint covers the whole client area.
  canvas.fillRect(ClientRect().ToQRect(), ColorToQColor(Color()));
  PaintBar(canvas);
}

void TmacCustomColorSlider::PaintBar(QPainter& canvas) {
  const TmacRect bar = GetBarRect();
  if (rebuild_ || bar_.width() != std::max(bar.Width(), 0) || bar_.height() != std::max(bar.Height(), 0)) {
    rebuild_ = false;
    RebuildBar(true);
  }
  if (!bar_.isNull()) canvas.drawImage(bar.Left, bar.Top, bar_);
  TmacRect frame = bar;
  const int b = ControlBorderWidth(progressBorder_);
  frame.Inflate(b, b);
  DrawControlBorder(&canvas, frame, FlatColor(), progressBorder_);
  PaintThumbs(canvas);
}

void TmacCustomColorSlider::PaintThumbs(QPainter& canvas) {
  const bool horizontal = oriantation_ == mcsoHorizontal;
  const QColor back = ColorToQColor(Color());
  const TmacRect lower = GetLowerThumbRect(), upper = GetUpperThumbRect();
  const int p = positionPixel();
  if (!lower.IsEmpty()) {
    // The thumb's whole strip along the client first.
    const TmacRect strip = horizontal ? TmacRect{0, lower.Top, ClientWidth(), lower.Bottom}
                                      : TmacRect{lower.Left, 0, lower.Right, ClientHeight()};
    canvas.fillRect(strip.ToQRect(), back);
    if (horizontal)
      DrawThumbUp(&canvas, {p, lower.Top + 1}, lower.Width(), lower.Height() - 2, thumbStyle_, clNone);
    else
      DrawThumbLeft(&canvas, {lower.Left + 1, p}, lower.Height(), lower.Width() - 2, thumbStyle_, clNone);
  }
  if (!upper.IsEmpty()) {
    const TmacRect strip = horizontal ? TmacRect{0, upper.Top, ClientWidth(), upper.Bottom}
                                      : TmacRect{upper.Left, 0, upper.Right, ClientHeight()};
    canvas.fillRect(strip.ToQRect(), back);
    if (horizontal)
      DrawThumbDown(&canvas, {p, upper.Bottom - 2}, upper.Width(), upper.Height() - 2, thumbStyle_, clNone);
    else
      DrawThumbRight(&canvas, {upper.Right - 2, p}, upper.Height(), upper.Width() - 2, thumbStyle_, clNone);
  }
}

void TmacCustomColorSlider::setPositionFrom(int x, int y) {
  const TmacRect bar = GetBarRect();
  const int span = max_ - min_;
  if (span <= 0) return;
  if (oriantation_ == mcsoHorizontal) {
    if (bar.Width() <= 0) return;
    x = std::clamp(x, bar.Left, bar.Right);
    SetPosition(min_ + MulDiv(x - bar.Left, span, bar.Width()));
  } else {
    if (bar.Height() <= 0) return;
    y = std::clamp(y, bar.Top, bar.Bottom);
    SetPosition(max_ - MulDiv(y - bar.Top, span, bar.Height()));
  }
}

void TmacCustomColorSlider::MouseCaptureDown(TMouseButton button, TShiftState shift, int x, int y) {
  TmacCustomControl::MouseCaptureDown(button, shift, x, y);
  if (button != mbLeft) return;
  leftDown_ = true;
  setPositionFrom(x, y);
}

void TmacCustomColorSlider::MouseCaptureMove(TShiftState shift, int x, int y) {
  TmacCustomControl::MouseCaptureMove(shift, x, y);
  if (leftDown_) setPositionFrom(x, y);
}

void TmacCustomColorSlider::MouseCaptureUp(TMouseButton button, TShiftState shift, int x, int y) {
  if (button == mbLeft && leftDown_) {
    setPositionFrom(x, y);
    leftDown_ = false;
  }
  TmacCustomControl::MouseCaptureUp(button, shift, x, y);
}

// --- TmacHueSlider -------------------------------------------------------------------------

TmacHueSlider::TmacHueSlider(QWidget* parent) : TmacCustomColorSlider(parent) {
  max_ = 360;
  color_ = 0x0000FF;
}

void TmacHueSlider::SetHSVGradient(TmacHSVGradient* v) {
  if (v == gradient_) return;
  gradient_ = v;
  if (gradient_) gradient_->SetSelectedColor(GetColor());
}

void TmacHueSlider::SetPosition(int v) {
  v = std::clamp(v, 0, 360);
  if (v != position_) color_ = HSVToColor(v, 255, 255);
  TmacCustomColorSlider::SetPosition(v);
  if (gradient_) gradient_->SetSelectedColor(color_);
}

void TmacHueSlider::SetColor(TColor v) {
  if (ColorToRGB(v) == ColorToRGB(color_)) return;
  int h, s, val;
  const TColor rgb = ColorToRGB(v);
  RGBToHSV(static_cast<std::uint8_t>(GetRValue(rgb)), static_cast<std::uint8_t>(GetGValue(rgb)),
           static_cast<std::uint8_t>(GetBValue(rgb)), h, s, val);
  position_ = h;
  TmacCustomColorSlider::SetColor(HSVToColor(h, 255, 255));
  if (gradient_) gradient_->SetSelectedColor(v);
}

void TmacHueSlider::RebuildBar(bool resize) {
  TmacCustomColorSlider::RebuildBar(resize);
  if (bar_.isNull()) return;
  QPainter p(&bar_);
  const TmacRect r{0, 0, bar_.width(), bar_.height()};
  // Hue 0 at the left or at the bottom.
  if (Oriantation() == mcsoHorizontal)
    DrawHueGradientHorizontal(&p, r, false);
  else
    DrawHueGradientVertical(&p, r, true);
}

}  // namespace qx
