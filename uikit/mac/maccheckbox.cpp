/*
 * Keeps a three-state value and paints it as a drawn box or as one of three pictures. SetState
 * alone writes the state and Toggle goes through it, so a mouse release and a direct call both end
 * in Click. The geometry is chained: GetImageRect places the box, GetTextRect places the caption
 * against it, and IsCaptureArea takes its limit from the caption.
 */
#include "uikit/mac/maccheckbox.h"

#include <QPainter>

#include "foundation/gui/winutils.h"
#include "uikit/mac/imagelist.h"

namespace qx {

TmacCustomCheckbox::TmacCustomCheckbox(QWidget* parent) : TmacCustomButton(parent) {
  resize(97, 17);
  SetTabStop(true);
}

void TmacCustomCheckbox::SetAlignment(TLeftRight v) {
  if (v == alignment_ || (v != taLeftJustify && v != taRightJustify)) return;
  alignment_ = v;
  update();
}

void TmacCustomCheckbox::SetState(TmacCheckBoxState v) {
  if (v == state_) return;
  state_ = v;
  update();
  // A click handler may call Toggle; without firing_ raised, that call would move the state on
  // again from inside the change. The flag blocks Toggle alone, so a handler can still call
  // SetState.
  firing_ = true;
  Click();
  firing_ = false;
}

void TmacCustomCheckbox::SetAllowGrayed(bool v) {
  if (v == allowGrayed_) return;
  allowGrayed_ = v;
  // A grayed box leaves that state through Toggle, which takes it to checked and raises a click.
  if (!v && state_ == mcbGrayed) Toggle();
}

void TmacCustomCheckbox::repaintImages() {
  if (Images() && useImages_) update();
}

void TmacCustomCheckbox::SetCheckedImageIndex(int v) {
  if (v == checkedImageIndex_) return;
  checkedImageIndex_ = v;
  repaintImages();
}

void TmacCustomCheckbox::SetUnCheckedImageIndex(int v) {
  if (v == unCheckedImageIndex_) return;
  unCheckedImageIndex_ = v;
  repaintImages();
}

void TmacCustomCheckbox::SetGrayedImageIndex(int v) {
  if (v == grayedImageIndex_) return;
  grayedImageIndex_ = v;
  repaintImages();
}

void TmacCustomCheckbox::SetUseImages(bool v) {
  if (v == useImages_) return;
  useImages_ = v;
  update();
}

void TmacCustomCheckbox::Click() {
  Changed();
  TmacCustomButton::Click();
}

void TmacCustomCheckbox::Toggle() {
  if (firing_) return;
  switch (state_) {
    case mcbUnchecked: SetState(allowGrayed_ ? mcbGrayed : mcbChecked); break;
    case mcbChecked: SetState(mcbUnchecked); break;
    case mcbGrayed: SetState(mcbChecked); break;
  }
  Changed();
}

void TmacCustomCheckbox::MouseCaptureUp(TMouseButton button, TShiftState shift, int x, int y) {
  // The toggle comes before the base class handles the release, so pressed_ is read before the
  // base code can change it.
  if (button == mbLeft && CanCapture() && pressed_ && IsCaptureArea(x, y)) Toggle();
  TmacCustomButton::MouseCaptureUp(button, shift, x, y);
}

TmacRect TmacCustomCheckbox::GetImageSize() const {
  if (useImages_) return TmacCustomButton::GetImageSize();
  return {0, 0, 14, 12};
}

TmacRect TmacCustomCheckbox::GetImageRect() const {
  TmacRect r = GetImageSize();
  // In a client area of 97 by 17, the drawn cell of 14 by 12 lands at x = 2 for taRightJustify and
  // at 97 - 14 - 2 = 81 otherwise; y is (17 - 12) / 2 = 2.
  const int x = alignment_ == taRightJustify ? 2 : ClientWidth() - r.Width() - 2;
  r.Offset(x, (ClientHeight() - r.Height()) / 2);
  return r;
}

TmacRect TmacCustomCheckbox::GetTextRect() const {
  const TmacRect cell = GetImageRect();
  TmacRect r = GetTextSize();
  const int w = r.Width();
  const int x = alignment_ == taRightJustify ? cell.Right + Indent() + 2 : cell.Left - Indent() - w - 2;
  r.Offset(x, (ClientHeight() - r.Height()) / 2);
  return r;
}

bool TmacCustomCheckbox::IsCaptureArea(int x, int y) const {
  TmacRect r = ClientRect();
  const TmacRect caption = GetTextRect();
  // The area keeps the full client height but ends at the far side of the caption, so a press in
  // the blank space beyond the text does not count.
  if (alignment_ == taRightJustify)
    r.Right = caption.Right;
  else
    r.Left = caption.Left;
  return r.Contains(x, y);
}

void TmacCustomCheckbox::DrawImage(QPainter& canvas) {
  const TmacRect cell = GetImageRect();
  if (useImages_) {
    if (!Images()) return;
    // While pressed over the box, the picture of the state a release gives.
    const bool pressing = pressed_ && hot_;
    int index = unCheckedImageIndex_;
    // These cases follow the cycle in Toggle and must change with it: a press on an unchecked box
    // shows the grayed picture with allowGrayed_, else the checked one.
    switch (state_) {
      case mcbUnchecked:
        index = !pressing ? unCheckedImageIndex_ : allowGrayed_ ? grayedImageIndex_ : checkedImageIndex_;
        break;
      case mcbChecked: index = pressing ? unCheckedImageIndex_ : checkedImageIndex_; break;
      case mcbGrayed: index = pressing ? checkedImageIndex_ : grayedImageIndex_; break;
    }
    Images()->Draw(&canvas, cell.Left, cell.Top, index, isEnabled());
    return;
  }
  TmacRect r = cell;
  r.Right -= 2;
  if (r.IsEmpty()) return;
  if (state_ == mcbGrayed) canvas.fillRect(r.ToQRect(), ColorToQColor(ShiftColor(GetFaceColor(), 32, 32, 32, true)));
  if (isEnabled()) {
    TmacRect bevel = r;
    bevel.Inflate(-1, -1);
    if (pressed_ && hot_)
      DrawRoundFrame(&canvas, bevel, clBtnShadow, clBtnHighlight, 1, 0);
    else
      DrawRoundFrame(&canvas, bevel, clBtnHighlight, clBtnShadow, 1, 0);
  }
  if (state_ == mcbChecked || state_ == mcbGrayed) {
    TmacRect mark = cell;
    // The box takes 12 of the 14 columns. The mark starts at cell.Left + 2, so its upper tip at a
    // + 11 lies in column 13, just outside the box.
    mark.Left += 2;
    DrawCheckMark(canvas, mark);
  }
  TmacRect outline = r;
  const TColor frame = isEnabled() ? clWindowFrame : clBtnShadow;
  DrawRoundFrame(&canvas, outline, frame, frame, 1, 0);
}

void TmacCustomCheckbox::DrawCheckMark(QPainter& canvas, const TmacRect& rect) {
  if (rect.IsEmpty()) return;
  const int a = rect.Left, c = rect.Top;
  TColor pen = clWindowFrame;
  if (!isEnabled())
    pen = clBtnShadow;
  else if (state_ == mcbGrayed)
    pen = ShiftColor(clBtnShadow, 64, 64, 64, false);
  CanvasPolyline(&canvas, {{a, c + 5}, {a + 3, c + 8}, {a + 11, c}}, pen);
  CanvasPolyline(&canvas, {{a + 1, c + 5}, {a + 3, c + 7}, {a + 10, c}}, pen);
  if (isEnabled()) {
    const TColor light = ShiftColor(clBtnShadow, 48, 48, 48, true);
    CanvasLine(&canvas, {a + 1, c + 7}, {a + 4, c + 10}, light);
    CanvasLine(&canvas, {a + 4, c + 9}, {a + 12, c + 1}, light);
    CanvasLine(&canvas, {a + 3, c + 9}, {a + 11, c + 1}, clBtnShadow);
  }
}

}  // namespace qx
