// The painting of the tip container: face, background picture, tip image,
// caption and text, check box, navigator and focus frame.

#include <QFontMetrics>
#include <QPainter>
#include <cmath>

#include "foundation/gui/ambrelbutton.h"
#include "foundation/gui/winutils.h"
#include "uikit/mac/imagelist.h"
#include "uikit/mac/mactipcontainer.h"

namespace qx {

namespace {

QColor textColor(TColor preferred, TColor fallback) {
  return ColorToQColor(preferred != clNone ? preferred : fallback);
}

}  // namespace

void TmacCustomTipContainer::PaintTip(QPainter& canvas) {
  canvas.fillRect(ClientRect().ToQRect(), ColorToQColor(GetFaceColor()));
  paintBackground(canvas);
  const TmacRect image = GetTipImageRect();
  if (IsValidImageIndex(ImageIndex()) && !image.IsEmpty())
    Images()->Draw(&canvas, image.Left, image.Top, ImageIndex(), isEnabled());
  paintText(canvas);
  paintCheckbox(canvas);
  paintNavigator(canvas);
  paintFocus(canvas);
}

void TmacCustomTipContainer::paintBackground(QPainter& canvas) {
  if (!bkground_.Visible() || !bkground_.HasPicture()) return;
  if (OnDrawBkPicture) OnDrawBkPicture(this);
  if (!bkground_.HasPicture()) return;
  const QImage picture = bkground_.DrawnPicture();
  QImage bitmap(picture.size(), QImage::Format_RGB32);
  bitmap.fill(ColorToQColor(GetFaceColor()));
  {
    QPainter p(&bitmap);
    p.drawImage(0, 0, picture);
  }
  const int pw = bitmap.width(), ph = bitmap.height();
  TmacRect area = ClientRect();
  area.Inflate(-bkground_.HorzIndent(), -bkground_.VertIndent());
  switch (bkground_.PicLayout()) {
    case tplLeftTop: canvas.drawImage(area.Left, area.Top, bitmap); break;
    case tplLeftBottom: canvas.drawImage(area.Left, area.Bottom - ph, bitmap); break;
    case tplRightTop: canvas.drawImage(area.Right - pw, area.Top, bitmap); break;
    case tplRightBottom: canvas.drawImage(area.Right - pw, area.Bottom - ph, bitmap); break;
    case tplCenter:
      canvas.drawImage(area.Left + (area.Width() - pw) / 2, area.Top + (area.Height() - ph) / 2, bitmap);
      break;
    case tplStrech:
      if (!area.IsEmpty()) canvas.drawImage(area.ToQRect(), bitmap);
      break;
    case tplTile: {
      const int w = ClientWidth(), h = ClientHeight();
      int columns = RoundHalfEven(static_cast<double>(w) / pw);
      if (columns * pw < w) ++columns;
      int rows = RoundHalfEven(static_cast<double>(h) / ph);
      if (rows * ph < h) ++rows;
      for (int i = 0; i <= columns; ++i)
        for (int j = 0; j <= rows; ++j) canvas.drawImage(i * pw, j * ph, bitmap);
      break;
    }
  }
}

void TmacCustomTipContainer::paintText(QPainter& canvas) {
  if (!tipShown()) return;
  const TmacRect area = GetTipTextRect();
  if (area.IsEmpty()) return;
  const TmacTipItem* tip = tips_.Items(tipIndex_);
  const int flags = Qt::AlignLeft | Qt::AlignTop | (endEllipsis_ ? Qt::TextSingleLine : Qt::TextWordWrap);
  auto shown = [&](const QString& text, const QFont& f, int width) {
    return endEllipsis_ ? QFontMetrics(f).elidedText(text, Qt::ElideRight, width) : text;
  };
  TmacRect textArea = area;
  canvas.save();
  if (!tip->Caption().isEmpty()) {
    const QFont& f = captionFont_.Font;
    canvas.setFont(f);
    canvas.setPen(textColor(tip->CaptionColor(), captionFont_.Color));
    const QString caption = shown(tip->Caption(), f, area.Width());
    TmacRect captionRect = area;
    if (!tip->Tip().isEmpty()) {
      // The text starts below the caption as it comes out.
      const QRect measured = canvas.boundingRect(area.ToQRect(), flags, caption);
      captionRect = TmacRect::Of(measured);
      textArea.Top = captionRect.Bottom + 4;
    }
    canvas.drawText(captionRect.ToQRect(), flags, caption);
  }
  if (!tip->Tip().isEmpty() && !textArea.IsEmpty()) {
    canvas.setFont(font());
    canvas.setPen(tip->TipColor() != clNone ? ColorToQColor(tip->TipColor()) : FontColor());
    canvas.drawText(textArea.ToQRect(), flags, shown(tip->Tip(), font(), textArea.Width()));
  }
  canvas.restore();
}

void TmacCustomTipContainer::paintCheckbox(QPainter& canvas) {
  if (!CheckboxShown()) return;
  const int index = GetCheckboxImageIndex();
  const QString& caption = checkbox_.Caption();
  if (index < 0 && caption.isEmpty()) return;
  const TmacRect r = GetCheckboxRect();
  if (r.IsEmpty()) return;
  const QFontMetrics fm(checkbox_.Font().Font);
  const int imgW = checkboxImages_->Width(), imgH = checkboxImages_->Height();
  const int textW = caption.isEmpty() ? 0 : fm.horizontalAdvance(caption), textH = caption.isEmpty() ? 0 : fm.height();
  const bool left = checkbox_.Layout() == tilLeftTop || checkbox_.Layout() == tilLeftBottom;
  const int imageX = left ? r.Left : r.Left + textW + 4;
  const int textX = left ? r.Left + imgW + 4 : r.Left;
  const int imageY = textH > imgH ? r.Top + (textH - imgH) / 2 : r.Top;
  const int textY = textH < imgH ? r.Top + (imgH - textH) / 2 : r.Top;
  if (!caption.isEmpty()) {
    canvas.save();
    canvas.setFont(checkbox_.Font().Font);
    const TColor highlight = hover_.Part == tpCheckbox ? checkbox_.HightlightColor() : clNone;
    canvas.setPen(textColor(highlight, checkbox_.Font().Color));
    canvas.drawText(QRect(textX, textY, textW, textH), Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, caption);
    canvas.restore();
  }
  if (index >= 0) checkboxImages_->Draw(&canvas, imageX, imageY, index, isEnabled());
}

void TmacCustomTipContainer::paintNavigator(QPainter& canvas) {
  if (!navigatorShown() || !navigatorImages_) return;
  const TmacRect prior = GetPriorRect();
  if (prior.IsEmpty()) return;
  if (const int i = GetPriorImageIndex(); i >= 0)
    navigatorImages_->Draw(&canvas, prior.Left, prior.Top, i, isEnabled());
  if (const int i = GetNextImageIndex(); i >= 0)
    navigatorImages_->Draw(&canvas, prior.Left + navigatorImages_->Width(), prior.Top, i, isEnabled());
}

void TmacCustomTipContainer::paintFocus(QPainter& canvas) {
  if (hideFocus_ || (!hasFocus() && hideFocusRect_)) return;
  const TColor c = hasFocus() ? focusColor_ : hideFocusColor_;
  TmacRect r = ClientRect();
  // A two-pixel pen that keeps inside the rectangle.
  DrawRoundFrame(&canvas, r, c, c, 1, 0);
  DrawRoundFrame(&canvas, r, c, c, 1, 0);
}

}  // namespace qx
