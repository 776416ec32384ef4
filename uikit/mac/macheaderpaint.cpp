// Painting of the header: the background, each column's fill, image, text
// and bevel, the client bevel over the free area, the XOR sizing line and the
// arrows at the drop place of a column drag.

#include <QFontMetrics>
#include <QPainter>
#include <QPolygon>

#include "foundation/gui/winutils.h"
#include "uikit/mac/imagelist.h"
#include "uikit/mac/macheader.h"

namespace qx {

namespace {

// Turns the header's current state into pixels on each repaint. Paint fills the background, then
// gives each column a clipped canvas with its origin at the column's corner, so PaintColumn and
// its helpers work in column-local coordinates. PaintColumn lays down fill and content and calls
// PaintColumnBevel last, so the edges end up over the content. The sizing line and drop arrows
// follow all columns because they may cross column borders. The hot, press, sizing and drop fields
// are only read here, so a change to them shows only after a repaint, which RepaintColumn requests
// for a single column.
constexpr TColor clGray = 0x00808080;

// Shifts the three channels by the same amount, upwards here and downwards in Minus, so bevel
// shades are derived from the column's own colour.
TColor Plus(TColor c, int n) {
  return ShiftColor(c, n, n, n, true);
}
TColor Minus(TColor c, int n) {
  return ShiftColor(c, n, n, n, false);
}

void Line(QPainter& p, int x0, int y0, int x1, int y1, TColor c) {
  CanvasLine(&p, {x0, y0}, {x1, y1}, c);
}

// Top and left in one colour, bottom and right in the other; R shrinks by one pixel.
void Frame3D(QPainter& p, TmacRect& r, TColor topLeft, TColor bottomRight) {
  DrawRoundFrame(&p, r, topLeft, bottomRight, 1, 0);
}

// Drops each ampersand that marks a shortcut letter and keeps the character after it: "&File"
// gives "File" and "A && B" gives "A & B". An ampersand at the very end has nothing to mark and
// stays.
QString withoutAccelerators(const QString& text) {
  QString out;
  for (int i = 0; i < text.size(); ++i) {
    if (text[i] == QLatin1Char('&') && i + 1 < text.size()) ++i;
    out += text[i];
  }
  return out;
}

}  // namespace

void TmacHeader::Paint(QPainter& canvas) {
  const TmacRect client = ClientRect();
  canvas.fillRect(client.ToQRect(), ColorToQColor(BlendIfEnabled(Color())));
  canvas.setFont(font());
  for (int i = 0; i < columns_.Count(); ++i) {
    const TmacRect r = GetColumnRect(i);
    if (r.IsEmpty()) continue;
    // Each column paints on a canvas of its own size.
    canvas.save();
    canvas.translate(r.Left, r.Top);
    // Intersecting keeps any clip already on the canvas. PaintColumnBevel relies on this clip,
    // since the mhbSpace look draws partly outside the column.
    canvas.setClipRect(QRect(0, 0, r.Width(), r.Height()), Qt::IntersectClip);
    PaintColumn(column(i), canvas, true, {0, 0, r.Width(), r.Height()});
    canvas.restore();
  }
  // With no columns at all the header stays plain background, whatever the client bevel.
  if (columns_.Count() > 0 && clientBevel_ != mhbNone) {
    // Past the right edge, so that the framed looks show no right-hand line.
    TmacRect r = GetFreeAreaRect();
    r.Right += 4;
    switch (clientBevel_) {
      case mhbRaised: Frame3D(canvas, r, clBtnHighlight, clBtnShadow); break;
      case mhbFlat: Frame3D(canvas, r, clBtnShadow, clBtnShadow); break;
      case mhb3DRaised:
        // Frame3D shrinks r, so the second call draws just inside the first; swapping the two
        // would swap outer and inner edge.
        Frame3D(canvas, r, clBtnHighlight, cl3DDkShadow);
        Frame3D(canvas, r, clBtnFace, clBtnShadow);
        break;
      case mhbSpace:
        Line(canvas, r.Left, r.Bottom - 1, r.Right, r.Bottom - 1, clBtnHighlight);
        Line(canvas, r.Left, r.Bottom - 2, r.Right, r.Bottom - 2, clBtnShadow);
        break;
      case mhbMac8:
        Frame3D(canvas, r, clBtnShadow, cl3DDkShadow);
        Frame3D(canvas, r, clBtnHighlight, clBtnShadow);
        break;
      case mhbWinXP:
        Line(canvas, r.Left, r.Bottom - 1, r.Right, r.Bottom - 1, Minus(Color(), 36));
        Line(canvas, r.Left, r.Bottom - 2, r.Right, r.Bottom - 2, Minus(Color(), 24));
        Line(canvas, r.Left, r.Bottom - 3, r.Right, r.Bottom - 3, Minus(Color(), 12));
        break;
      case mhbNone: break;
    }
  }
  if (sizing_ && !fullDrag_) {
    // A two-pixel pen centred on the press position.
    canvas.save();
    canvas.setCompositionMode(QPainter::RasterOp_SourceXorDestination);
    // XOR with mid grey flips the top bit of each channel, so the line contrasts with whatever
    // lies below: a channel of 240 becomes 112. With X at 50 it covers pixels 49 and 50.
    canvas.fillRect(QRect(pressInfo_.X - 1, 0, 2, ClientHeight()), ColorToQColor(clGray));
    canvas.restore();
  }
  if (Dragging() && dropIndex_ >= 0) drawArrows(canvas);
}

void TmacHeader::drawArrows(QPainter& canvas) {
  const int count = columns_.Count();
  if (count == 0) return;
  // A drop index equal to the count means behind the last column, which has no column of its own
  // to mark. With 3 columns, index 3 uses the right edge of column 2.
  const bool pastEnd = dropIndex_ >= count;
  const TmacRect mark = GetColumnRect(pastEnd ? count - 1 : dropIndex_);
  const int x = pastEnd ? mark.Right : mark.Left, y = (mark.Top + mark.Bottom) / 2;
  canvas.save();
  canvas.setRenderHint(QPainter::Antialiasing, false);
  canvas.setPen(QPen(ColorToQColor(arrowBorderColor_), 0));
  canvas.setBrush(ColorToQColor(arrowColor_));
  // The two arrows share their tip at (x, y) and point at each other. With x at 100, side -1 spans
  // 90 to 100 and side 1 spans 100 to 110; each is 14 high at the head and 6 at the shaft.
  for (int side : {-1, 1}) {
    QPolygon arrow;
    arrow << QPoint(x, y) << QPoint(x + side * 7, y + 7) << QPoint(x + side * 7, y + 3) << QPoint(x + side * 10, y + 3)
          << QPoint(x + side * 10, y - 3) << QPoint(x + side * 7, y - 3) << QPoint(x + side * 7, y - 7);
    canvas.drawPolygon(arrow);
  }
  canvas.restore();
}

void TmacHeader::RepaintColumn(int index) {
  // Lets callers pass -1 for no column.
  if (!validColumn(index)) return;
  TmacRect r = GetColumnRect(index);
  // Column rectangles count from the client origin, while update() expects widget coordinates.
  r.Offset(contentsRect().left(), contentsRect().top());
  // The sizing line is part of every paint.
  update(r.ToQRect());
}

// Yields where the image goes, and also where the text beside it starts. Without an image the
// result has no width and sits at the aligned side, so the text can take the whole column.
void TmacHeader::GetColumnImageRect(const TmacHeaderColumn* col, const TmacRect& rect, TmacRect& imageRect) const {
  imageRect = rect;
  if (col->Style() == mhsOwnerDraw || col->Style() == mhsText) {
    imageRect.Right = imageRect.Left;
    return;
  }
  const TAlignment align = col->Alignment();
  if (align == taLeftJustify || align == taCenter) imageRect.Left += 1;
  if (align == taRightJustify || align == taCenter) imageRect.Right -= 1;
  if (Images() && IsValidImageIndex(col->ImageIndex()) && Images()->Width() > 0 && Images()->Height() > 0) {
    const int iw = Images()->Width(), ih = Images()->Height();
    // An image taller than the column gets a negative offset and is cut evenly at top and bottom
    // by the clip.
    imageRect.Top += (imageRect.Height() - ih) / 2;
    imageRect.Bottom = imageRect.Top + ih;
    // In a slot from 1 to 99, a 16-pixel image lands at 2 to 18 on the left, 82 to 98 on the right
    // and 42 to 58 centred. An image that does not fit keeps the full slot and starts at its left.
    if (iw < imageRect.Width()) {
      switch (align) {
        case taLeftJustify: imageRect.Right = imageRect.Left + iw; break;
        case taRightJustify: imageRect.Left = imageRect.Right - iw; break;
        case taCenter:
          imageRect.Left += (imageRect.Width() - iw) / 2;
          imageRect.Right = imageRect.Left + iw;
          break;
      }
    }
    return;
  }
  if (align == taRightJustify)
    imageRect.Left = imageRect.Right;
  else
    imageRect.Right = imageRect.Left;
}

void TmacHeader::drawImage(TmacHeaderColumn* col, QPainter& canvas, const TmacRect& rect, bool pressed) {
  if (!col->Visible() || !IsValidImageIndex(col->ImageIndex())) return;
  TmacRect r;
  GetColumnImageRect(col, rect, r);
  if (pressed) r.Offset(1, 1);
  // Also covers a missing image list: GetColumnImageRect then returns a rectangle without width,
  // so Images() is not dereferenced below.
  if (r.IsEmpty()) return;
  Images()->Draw(&canvas, r.Left, r.Top, col->ImageIndex(), col->Enabled() && isEnabled());
}

// Draws with the pen and font that PaintColumn has set. The rectangle is a copy, as indent and
// pressed offset change it.
void TmacHeader::drawText(TmacHeaderColumn* col, QPainter& canvas, TmacRect r, bool pressed) {
  if (!col->Visible()) return;
  const int indent = static_cast<int>(col->Indent());
  Qt::Alignment align = Qt::AlignLeft;
  switch (col->Alignment()) {
    case taLeftJustify: r.Left += indent + 1; break;
    case taRightJustify:
      r.Right -= indent + 1;
      align = Qt::AlignRight;
      break;
    case taCenter:
      r.Left += indent;
      r.Right -= indent;
      align = Qt::AlignHCenter;
      break;
  }
  if (pressed) r.Offset(1, 1);
  if (r.IsEmpty()) return;
  canvas.save();
  canvas.setBrush(Qt::NoBrush);
  const QFontMetrics fm(canvas.font());
  const int flags = int(align | Qt::AlignVCenter | Qt::TextSingleLine);
  const QString& text = col->Text();
  // The width is measured without the shortcut marks. The shortened text is drawn without the
  // mnemonic flag, so its ampersands must be removed first or they would show.
  if (col->EndEllipsis() && fm.size(Qt::TextSingleLine | Qt::TextShowMnemonic, text).width() > r.Width())
    canvas.drawText(r.ToQRect(), flags, fm.elidedText(withoutAccelerators(text), Qt::ElideRight, r.Width()));
  else
    canvas.drawText(r.ToQRect(), flags | Qt::TextShowMnemonic, text);
  canvas.restore();
}

// With looks off, fill, text colour and content offset ignore the hot and pressed states.
void TmacHeader::PaintColumn(TmacHeaderColumn* col, QPainter& canvas, bool looks, const TmacRect& rect) {
  const bool hot = hotTrack_ && col->Index() == hotInfo_.Column;
  const bool pressed = looks && col->Pressed();
  const TColor c = col->Color();
  TColor fill = BlendIfEnabled(c);
  // While the left button is held, only a pressed column keeps the hot fill.
  if (looks && hot && col->Bevel() == mhbWinXP && (!leftButton_ || col->Pressed()))
    fill = Plus(c, 32);
  else if (looks && col->Bevel() == mhbMac8 && pressed)
    fill = Minus(c, 64);
  canvas.fillRect(rect.ToQRect(), ColorToQColor(fill));

  canvas.setFont(font());
  QColor textColor = FontColor();
  if (looks && hot) textColor = ColorToQColor(hotTrackFontColor_);
  // Comes after the hot colour so that disabled text stays grey under the pointer.
  if (!col->Enabled() || !isEnabled()) textColor = ColorToQColor(clGrayText);
  canvas.setPen(textColor);
  if (!col->Visible()) return;

  TmacRect slot = rect;  // less one pixel at the left and at the right
  slot.Left += 1;
  slot.Right -= 1;
  switch (col->Style()) {
    case mhsOwnerDraw:
      if (OnDrawColumn) OnDrawColumn(this, col, canvas, rect);
      break;
    case mhsImage: drawImage(col, canvas, slot, pressed); break;
    case mhsImageAndText: {
      drawImage(col, canvas, slot, pressed);
      // Centred, the image stands alone.
      if (col->Alignment() == taCenter) break;
      TmacRect i;
      GetColumnImageRect(col, slot, i);
      i.Top = rect.Top + 1;
      i.Bottom = rect.Bottom - 1;
      // Undoes the one-pixel inset of the empty image rectangle, so the text lines up with the
      // mhsText style: left-aligned, 2 goes back to 1.
      if (!IsValidImageIndex(col->ImageIndex())) {
        i.Left += 1;
        i.Right -= 1;
      }
      // In a column 100 wide with a 16-pixel image, left-aligned text gets 18 to 100 and
      // right-aligned text 0 to 82, before drawText takes off its indent.
      if (col->Alignment() == taLeftJustify)
        drawText(col, canvas, {i.Right, i.Top, rect.Right, i.Bottom}, pressed);
      else
        drawText(col, canvas, {rect.Left, i.Top, i.Left, i.Bottom}, pressed);
      break;
    }
    case mhsText: drawText(col, canvas, {rect.Left + 1, rect.Top + 1, rect.Right - 1, rect.Bottom - 1}, pressed); break;
  }
  PaintColumnBevel(col, canvas, looks, rect);
}

void TmacHeader::PaintColumnBevel(TmacHeaderColumn* col, QPainter& canvas, bool looks, const TmacRect& rect) {
  if (!col->Visible() || rect.Width() == 0) return;
  const bool hot = hotTrack_ && col->Index() == hotInfo_.Column && !leftButton_;
  const bool pressed = looks && col->Pressed();
  TmacRect r = rect;
  // A single pixel has no room for two edges, so it takes the header's background colour.
  if (r.Width() == 1 && col->Bevel() != mhbNone) {
    const TColor h = BlendIfEnabled(Color());
    Frame3D(canvas, r, h, h);
    return;
  }
  const TColor c = col->Color();
  switch (col->Bevel()) {
    case mhbNone:
      if (pressed) Frame3D(canvas, r, clBtnShadow, clBtnHighlight);
      break;
    case mhbRaised:
      if (pressed)
        Frame3D(canvas, r, clBtnShadow, clBtnHighlight);
      else
        Frame3D(canvas, r, clBtnHighlight, clBtnShadow);
      break;
    case mhbFlat:
      if (pressed)
        Frame3D(canvas, r, clBtnShadow, clBtnHighlight);
      else
        Frame3D(canvas, r, col->BorderColor(), col->BorderColor());
      break;
    case mhb3DRaised:
      if (pressed) {
        Frame3D(canvas, r, clBtnShadow, clBtnShadow);
      } else {
        Frame3D(canvas, r, clBtnHighlight, cl3DDkShadow);
        Frame3D(canvas, r, clBtnFace, clBtnShadow);
      }
      break;
    case mhbSpace:
      if (pressed) {
        Frame3D(canvas, r, clBtnShadow, clBtnHighlight);
      } else {
        // Moves the left and top lines of both frames to -2 and -1, outside the clip. Only the
        // right and bottom pairs remain, highlight outermost and shadow inside it.
        r.Left -= 2;
        r.Top -= 2;
        Frame3D(canvas, r, clBtnHighlight, clBtnHighlight);
        Frame3D(canvas, r, clBtnShadow, clBtnShadow);
      }
      break;
    case mhbMac8:
      if (pressed) {
        Frame3D(canvas, r, clWindowFrame, cl3DDkShadow);
        // The pressed fill is the colour less 64, so less 96 reads as shadow and less 24 as light,
        // which makes the column look sunken.
        Frame3D(canvas, r, Minus(c, 96), Minus(c, 24));
      } else {
        Frame3D(canvas, r, clBtnShadow, cl3DDkShadow);
        Frame3D(canvas, r, Plus(c, 128), Minus(c, 48));
      }
      break;
    case mhbWinXP: {
      if (pressed) {
        Frame3D(canvas, r, Minus(c, 48), Minus(c, 48));
        break;
      }
      const int L = r.Left, T = r.Top, R = r.Right, B = r.Bottom;
      if (!hot || pressed_) {
        // Three bottom lines fade from the edge into the fill.
        Line(canvas, L, B - 1, R, B - 1, Minus(c, 36));
        Line(canvas, L, B - 2, R, B - 2, Minus(c, 24));
        Line(canvas, L, B - 3, R, B - 3, Minus(c, 12));
        // The dark and light pair forms a groove between columns; it needs a height above 8.
        if (T + 3 < B - 5) {
          Line(canvas, R - 2, T + 3, R - 2, B - 5, Minus(c, 36));
          Line(canvas, R - 1, T + 3, R - 1, B - 5, Plus(c, 80));
        }
      } else {
        const TColor hotColor = col->XPHotColor();
        // The hot underline narrows by one pixel a side on each lower line, which rounds its
        // bottom corners.
        Line(canvas, L, B - 3, R, B - 3, hotColor);
        Line(canvas, L + 1, B - 2, R - 1, B - 2, hotColor);
        // Below 4 pixels the line from L + 2 to R - 2 would run backwards.
        if (r.Width() >= 4) {
          const TColor dark = Minus(hotColor, 32);
          Line(canvas, L + 2, B - 1, R - 2, B - 1, dark);
          Line(canvas, L, B - 3, L + 2, B - 1, dark);
          Line(canvas, R - 1, B - 3, R - 3, B - 1, dark);
        }
      }
      break;
    }
  }
}

}  // namespace qx
