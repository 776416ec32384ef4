// The painting of the colour palette: the cells in their nine looks, the
// marks of the hot, foreground and background colours, and the scroll buttons.

#include <QImage>
#include <QPainter>

#include "foundation/gui/winutils.h"
#include "uikit/mac/maccolorpalette.h"

namespace qx {

namespace {

void fill(QPainter& canvas, const TmacRect& r, TColor color) {
  if (!r.IsEmpty()) canvas.fillRect(r.ToQRect(), ColorToQColor(color));
}

// Edges are half-open, so rectangles that merely touch do not meet: a cell with Bottom 16 misses
// an area with Top 16 and is not painted.
bool intersects(const TmacRect& a, const TmacRect& b) {
  return a.Left < b.Right && b.Left < a.Right && a.Top < b.Bottom && b.Top < a.Bottom;
}

// The cut corners of the background-colour mark grow with the cells.
int backMarkRoundness(int cellWidth) {
  // The first matching limit wins, so the tests must stay in ascending order; the default width of
  // 16 gives 10.
  if (cellWidth < 12) return 0;
  if (cellWidth <= 14) return 6;
  if (cellWidth <= 19) return 10;
  if (cellWidth <= 28) return 14;
  return 18;
}

}  // namespace

void TmacColorPalette::Paint(QPainter& canvas) {
  if (ClientWidth() <= 0 || ClientHeight() <= 0) return;
  // A new QImage holds undefined pixels. That is harmless here because PaintToCanvas starts by
  // filling the whole client area.
  QImage buffer(ClientWidth(), ClientHeight(), QImage::Format_RGB32);
  {
    // The inner block ends this painter before the buffer is drawn; a QImage should not be read
    // while a painter is still active on it.
    QPainter p(&buffer);
    PaintToCanvas(p, 0, 0);
  }
  canvas.drawImage(0, 0, buffer);
}

// Works in client coordinates throughout; the translation moves them to (x, y), and the outer save
// and restore undo it on both ways out.
void TmacColorPalette::PaintToCanvas(QPainter& canvas, int x, int y) {
  canvas.save();
  canvas.translate(x, y);
  const TmacRect client = ClientRect();
  fill(canvas, client, GetFaceColor());
  if (cells_.Count() == 0) {
    canvas.restore();
    return;
  }
  canvas.save();
  const TmacRect area = CellArea();
  canvas.setClipRect(client.ToQRect());
  // Narrows the clip to the cell area, so that half-scrolled cells do not run into the button
  // strips.
  canvas.setClipRect(area.ToQRect(), Qt::IntersectClip);
  const bool vert = vertical();
  int firstLine = -1;
  walkCells([&](int i, const TmacRect& r, bool lineStart, int line) {
    // Lines follow one another along the scroll axis, so once a line starts beyond the area
    // nothing later can show and the walk ends. Cells scrolled off before the area are only
    // skipped, since visible ones follow.
    if (lineStart && (vert ? r.Top >= area.Bottom : r.Left >= area.Right)) return false;
    if (!intersects(r, area)) return true;
    if (firstLine < 0) firstLine = line;
    paintCell(canvas, i, r, lineStart, line == firstLine);
    return true;
  });
  // Drops the cell clip first, because the button strips lie outside CellArea.
  canvas.restore();
  paintScrollButtons(canvas);
  canvas.restore();
}

bool TmacColorPalette::isMarked(TColor c) const {
  // By colour: every cell of a marked colour shows the mark.
  return (showFocused_ && c == hotColor_) || (showForeColor_ && c == foreColor_) || (showBackColor_ && c == backColor_);
}

void TmacColorPalette::paintCell(QPainter& canvas, int index, const TmacRect& square, bool lineStart, bool firstLine) {
  const TmacColorCell* c = cell(index);
  // The fill may be the palette's own colour, but the mark below is decided by the cell's stored
  // colour.
  const TColor fillColor = !c->Enabled() || c->Color() == clNone ? Color() : c->Color();
  fill(canvas, square, fillColor);
  // A disabled cell ends as a plain square, even if its colour equals a marked one.
  if (!c->Enabled()) return;
  if (isMarked(c->Color()))
    paintMark(canvas, square, c->Color());
  else
    paintCellFrame(canvas, square, fillColor, lineStart, firstLine);
}

// Each frame call draws a one-pixel ring and shrinks r by it, so successive calls nest inwards.
// The untouched square is kept for the looks that need the outer edge again.
void TmacColorPalette::paintCellFrame(QPainter& canvas, TmacRect r, TColor fillColor, bool lineStart, bool firstLine) {
  const TmacRect square = r;
  auto frame = [&](TColor topLeft, TColor bottomRight) { DrawRoundFrame(&canvas, r, topLeft, bottomRight, 1, 0); };
  switch (style_) {
    case cpsNone: break;
    case cpsDefault:
      frame(clBtnShadow, clBtnHighlight);
      frame(cl3DDkShadow, clBtnFace);
      break;
    case cpsSunkenFlat: frame(clBtnShadow, clBtnHighlight); break;
    case cpsFlat: frame(cellBorderColor_, cellBorderColor_); break;
    case cpsExtraFlat:
      if (cellSpace_ >= 1) {
        frame(cellBorderColor_, cellBorderColor_);
        break;
      }
      // Without space the cells share their lines: each draws its right and
      // bottom one, the outer ones also the left and top edges.
      frame(fillColor, cellBorderColor_);
      {
        const QPoint topLeft(square.Left, square.Top);
        const QPoint leftEnd(square.Left, square.Bottom), topEnd(square.Right, square.Top);
        const bool vert = vertical();
        // A line is a row when vertical and a column when horizontal, so the two flags swap roles:
        // the left edge belongs to cells that start a row, or to all cells of the first visible
        // column.
        if (vert ? lineStart : firstLine) CanvasLine(&canvas, topLeft, leftEnd, cellBorderColor_);
        if (vert ? firstLine : lineStart) CanvasLine(&canvas, topLeft, topEnd, cellBorderColor_);
      }
      break;
    case cpsRaisedFlat: frame(clBtnHighlight, clBtnShadow); break;
    case cpsRaised:
      frame(clBtnHighlight, cl3DDkShadow);
      frame(clBtnFace, clBtnShadow);
      break;
    case cpsMac:
      frame(clBtnShadow, clBtnHighlight);
      frame(clWindowFrame, clWindowFrame);
      break;
    case cpsXP: {
      frame(clBtnHighlight, clBtnHighlight);
      TmacRect inner = square;
      // Leaves the right and bottom of the highlight ring uncovered: in a 16-pixel cell the dark
      // ring spans 0 to 15, and the light line at 15 to 16 remains.
      inner.Right -= 1, inner.Bottom -= 1;
      DrawRoundFrame(&canvas, inner, cl3DDkShadow, cl3DDkShadow, 1, 0);
      DrawRoundFrame(&canvas, inner, clBtnHighlight, clBtnFace, 1, 0);
      break;
    }
  }
}

// The mark is three nested one-pixel rings, with the middle one in a contrasting colour so that it
// stands out on a cell of the selection colour too.
void TmacColorPalette::paintMark(QPainter& canvas, const TmacRect& square, TColor cellColor) {
  TColor middle = 0x00FFFFFF;
  if (style_ == cpsMac)
    middle = selectionColor_;
  else if (style_ == cpsXP)
    middle = ShiftColor(selectionColor_, 172, 153, 104, true);
  auto frames = [&](TmacRect r, int roundness) {
    DrawRoundFrame(&canvas, r, selectionColor_, selectionColor_, 1, roundness);
    DrawRoundFrame(&canvas, r, middle, middle, 1, roundness);
    DrawRoundFrame(&canvas, r, selectionColor_, selectionColor_, 1, roundness);
  };
  TmacRect r = square;
  // Without space the left and top lines belong to the neighbouring cells, so the mark reaches one
  // pixel into them. Those neighbours come earlier in the walk and cannot paint over it.
  if (style_ == cpsExtraFlat && cellSpace_ == 0) r.Left -= 1, r.Top -= 1;
  frames(r, 0);
  // Drawn over the plain rings, so a background colour that is also hot or foreground still shows
  // its cut corners.
  if (showBackColor_ && cellColor == backColor_) frames(square, backMarkRoundness(cellWidth_));
}

void TmacColorPalette::paintScrollButtons(QPainter& canvas) {
  if (!ButtonsShown()) return;
  const int w = ClientWidth(), h = ClientHeight();
  const bool vert = vertical();
  for (const int b : {2, 1}) {
    const TmacRect strip = vert ? (b == 2 ? TmacRect{0, 0, w, kButtonStrip} : TmacRect{0, h - kButtonStrip, w, h})
                                : (b == 2 ? TmacRect{0, 0, kButtonStrip, h} : TmacRect{w - kButtonStrip, 0, w, h});
    fill(canvas, strip, LightenColor(clBtnFace));
    const TmacRect button = ScrollButtonRect(b);
    fill(canvas, button, LightenColor(scrollBtnColor_));
    // A held button looks sunken only while its repeat runs; when the repeat is paused it is drawn
    // raised again.
    const bool pressed = pressedButton_ == b && repeatRunning_ && !repeatPaused_;
    TmacRect f = button;
    if (pressed) {
      DrawRoundFrame(&canvas, f, flatButtons_ ? clBtnShadow : cl3DDkShadow, clBtnHighlight, 1, 0);
    } else if (!flatButtons_) {
      DrawRoundFrame(&canvas, f, clBtnHighlight, cl3DDkShadow, 1, 0);
      DrawRoundFrame(&canvas, f, clBtnFace, clBtnShadow, 1, 0);
    } else {
      DrawRoundFrame(&canvas, f, clBtnHighlight, clBtnShadow, 1, 0);
    }
    // Lines of 1, 3, 5 and 7 pixels, the tip pointing away from the cells.
    const TColor arrow = canScroll(b) ? scrollArrowColor_ : clBtnShadow;
    const int shift = pressed ? 1 : 0;
    // Centres an arrow 7 pixels wide and 4 deep: in a 14-pixel button it starts 3 pixels across
    // and 5 along.
    const int across = vert ? button.Left + (button.Width() - 7) / 2 : button.Top + (button.Height() - 7) / 2;
    const int along = vert ? button.Top + (button.Height() - 4) / 2 : button.Left + (button.Width() - 4) / 2;
    for (int k = 0; k < 4; ++k) {
      // The start button has its tip in the first row, the end button in the last, so one loop
      // serves both directions.
      const int row = along + (b == 2 ? k : 3 - k);
      // The end is exclusive: k = 0 covers 3 to 4, one pixel, and k = 3 covers 0 to 7, seven
      // pixels.
      const int from = across + 3 - k, to = across + 4 + k;
      if (vert)
        CanvasLine(&canvas, {from + shift, row + shift}, {to + shift, row + shift}, arrow);
      else
        CanvasLine(&canvas, {row + shift, from + shift}, {row + shift, to + shift}, arrow);
    }
  }
}

}  // namespace qx
