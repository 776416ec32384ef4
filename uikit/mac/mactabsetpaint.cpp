// Painting of the tab set: the whole control, each tab's fill, image,
// caption and outline per style and position, the frame with the opening
// under the selected tab, the drop-down button and the scrollers.

#include <QPainter>
#include <QPolygon>
#include <QToolTip>
#include <utility>
#include <vector>

#include "foundation/gui/winutils.h"
#include "uikit/mac/imagelist.h"
#include "uikit/mac/mactabset.h"

namespace qx {

namespace {

// Passes the same step for all three colour channels; the bevels below pair it with Minus around
// one base colour to get a light and a dark edge.
TColor Plus(TColor c, int n) {
  return ShiftColor(c, n, n, n, true);
}
TColor Minus(TColor c, int n) {
  return ShiftColor(c, n, n, n, false);
}

// Callers give the end point as one past the last pixel wanted: a full row runs from L to R, and R
// is already the first column outside the tab.
void Line(QPainter& p, int x0, int y0, int x1, int y1, TColor c) {
  CanvasLine(&p, {x0, y0}, {x1, y1}, c);
}

// Outermost first; each frame takes one pixel off R.
void Frames(QPainter& p, TmacRect r, std::initializer_list<std::pair<TColor, TColor>> frames) {
  // DrawRoundFrame shrinks the rectangle it is given, so each pair of colours lands inside the one
  // before. R is a copy, which leaves the caller's rectangle whole.
  for (const auto& [topLeft, bottomRight] : frames) DrawRoundFrame(&p, r, topLeft, bottomRight, 1, 0);
}

// Resolves the markers to plain text: "&File" gives "File" and "A&&B" gives "A&B", because the
// character after a marker is copied unexamined. A lone "&" at the very end stays.
QString withoutAccelerators(const QString& text) {
  QString out;
  for (int i = 0; i < text.size(); ++i) {
    if (text[i] == QLatin1Char('&') && i + 1 < text.size()) ++i;
    out += text[i];
  }
  return out;
}

// A caption as the system's text output draws it: "&" marks the accelerator,
// explicit line breaks make lines, and with EndEllipsis lines too wide end in "...".
void DrawCaption(QPainter& p, const TmacRect& r, const QString& text, Qt::Alignment align, bool endEllipsis) {
  const QFontMetrics fm(p.font());
  const int flags = int(align | Qt::AlignTop);
  // Measured with the markers hidden, so "&" does not count towards the width. With several lines
  // the widest one decides.
  if (endEllipsis && fm.size(Qt::TextShowMnemonic, text).width() > r.Width()) {
    // Markers are resolved before shortening, since the ellipsis could otherwise cut between "&"
    // and its letter. The shortened text is then drawn without TextShowMnemonic, or the "&" left
    // over from "&&" would be taken as a marker again; the accelerator underline is lost on this
    // path.
    QStringList lines = withoutAccelerators(text).split(QLatin1Char('\n'));
    // Each line is shortened on its own, so lines that fit stay as they are. A tab narrower than
    // its margins can give a negative width, which is raised to 0.
    for (QString& line : lines) line = fm.elidedText(line, Qt::ElideRight, std::max(r.Width(), 0));
    p.drawText(r.ToQRect(), flags, lines.join(QLatin1Char('\n')));
    return;
  }
  p.drawText(r.ToQRect(), flags | Qt::TextShowMnemonic, text);
}

}  // namespace

// The selected colour wins over both others; UseDefaultColor replaces only the tabs' own colours,
// so the selected tab stays distinguishable.
TColor TmacTabset::GetTabColor(const TmacTabsetPanel* t) const {
  if (t->Selected()) return selectedColor_;
  return useDefaultColor_ ? defaultTabColor_ : t->Color();
}

// Grey comes first: a disabled tab is grey even while selected, and disabling the control greys
// every caption.
TColor TmacTabset::GetTabTextColor(const TmacTabsetPanel* t) const {
  if (!t->Enabled() || !isEnabled()) return clGrayText;
  return t->Selected() ? selectedFontColor_ : QColorToColor(FontColor());
}

QFont TmacTabset::tabFont() const {
  return useSystemFont_ ? QToolTip::font() : font();
}

// Works from back to front: background, tabs, button, scrollers, frame. The frame has to come last
// because it draws over the tabs' page-edge row and then reopens that row under the selected tab.
void TmacTabset::Paint(QPainter& canvas) {
  const TmacRect client = ClientRect();
  canvas.fillRect(client.ToQRect(), ColorToQColor(GetFaceColor()));
  if (style_ == mtsOwnerDraw && OnDrawBkground) OnDrawBkground(this, canvas, client);
  const TmacRect area = GetTabsRect();
  const int first = clampTabIndex(firstIndex_);
  if (!area.IsEmpty() && first < tabs_.Count()) {
    for (int i = first; i < tabs_.Count(); ++i) {
      if (!tab(i)->Visible()) continue;
      const TmacRect r = GetTabRect(tab(i));
      if (r.IsEmpty()) continue;
      // A tab that does not fit ends the row.
      if (!insideTabs(r, area)) break;
      paintTabAt(i, canvas);
    }
    // mtsWindows: the selected tab lies over its neighbours.
    const int selected = GetSelected();
    // The selected tab was already painted in its turn, but the next tab then covered the 2 pixels
    // by which it overlaps to the right. Painting it again puts it on top.
    if (style_ == mtsWindows && isVisibleTab(selected) && selected >= first) {
      const TmacRect r = GetTabRect(tab(selected));
      // The fit is tested on the plain layout rectangle, as in the loop, so this pass cannot bring
      // up a tab the loop left out.
      if (!r.IsEmpty() && insideTabs(r, area)) paintTabAt(selected, canvas);
    }
  }
  if (buttonShown_) PaintDropButton(canvas);
  PaintScrollers(canvas, 0, 0);
  PaintFrame(canvas);
}

void TmacTabset::paintTabAt(int index, QPainter& canvas) {
  // The styled rectangle is what gives mtsWindows its wider selected tab and shorter neighbours;
  // the painting code below only sees the resulting size.
  const TmacRect r = GetStyledTabRect(tab(index));
  if (r.IsEmpty()) return;
  // Each tab paints on a canvas of its own size.
  canvas.save();
  canvas.translate(r.Left, r.Top);
  // Outline strokes may run to R or B, just outside the tab, and the clip cuts them off.
  // Intersecting keeps any clip already set on the canvas.
  canvas.setClipRect(QRect(0, 0, r.Width(), r.Height()), Qt::IntersectClip);
  PaintTab(tab(index), canvas, {0, 0, r.Width(), r.Height()});
  canvas.restore();
}

// Fill, image, caption, then outline, so that the outline lies over whatever reaches the tab's
// edge.
void TmacTabset::PaintTab(TmacTabsetPanel* t, QPainter& canvas, const TmacRect& rect) {
  if (!t->Visible()) return;
  canvas.fillRect(rect.ToQRect(), ColorToQColor(LightenColor(GetTabColor(t))));
  canvas.setFont(tabFont());
  // The handler starts with the tab filled and the font set, but image, caption and outline are
  // left to it. Without a handler the tab is just its fill.
  if (style_ == mtsOwnerDraw) {
    if (OnDrawTab) OnDrawTab(this, t, canvas, rect);
    return;
  }
  // An index outside the image list counts as no image, which also decides the caption's
  // alignment: left beside an image, centred without one.
  const bool image = Images() && t->ImageIndex() >= 0 && t->ImageIndex() < Images()->Count();
  if (image) {
    const TmacRect ir = tabImageRect(t, rect.Width(), rect.Height());
    Images()->Draw(&canvas, rect.Left + ir.Left, rect.Top + ir.Top, t->ImageIndex(), t->Enabled());
  }
  if (!t->Text().isEmpty()) {
    TmacRect tr = tabTextRect(t, rect.Width(), rect.Height());
    tr.Offset(rect.Left, rect.Top);
    canvas.setBrush(Qt::NoBrush);
    canvas.setPen(ColorToQColor(GetTabTextColor(t)));
    DrawCaption(canvas, tr, t->Text(), image ? Qt::AlignLeft : Qt::AlignHCenter, t->EndEllipsis());
  }
  PaintTabFrame(t, canvas, rect);
}

// R and B are exclusive, so the last column is R - 1 and the last row B - 1. The mtpBottom looks
// are drawn first and return; the mtpTop looks below swap the roles of top and bottom.
void TmacTabset::PaintTabFrame(TmacTabsetPanel* t, QPainter& canvas, const TmacRect& rect) {
  const int L = rect.Left, T = rect.Top, R = rect.Right, B = rect.Bottom;
  const bool selected = t->Selected();
  const TColor sel = selectedColor_, tabColor = GetTabColor(t), face = GetFaceColor();
  auto poly = [&canvas](std::initializer_list<QPoint> points, TColor c) { CanvasPolyline(&canvas, points, c); };
  const bool bottom = tabPosition_ == mtpBottom;

  // The bevelled corners show the control's background.
  if (style_ == mtsMac || style_ == mtsWindows || style_ == mtsWinXP) {
    // Only the pixels the outline later leaves free keep this colour. With mtsMac at the bottom
    // the outline cuts from (L, T + 2) to (L + 2, T), so (L, T), (L + 1, T) and (L, T + 1) remain
    // background.
    if (bottom)
      poly({{L, B}, {L, T}, {R - 1, T}, {R - 1, B}}, face);
    else
      poly({{L, T}, {L, B - 1}, {R - 1, B - 1}, {R - 1, T}}, face);
  }

  // DotNet separator: none beside the selected tab, none left of it.
  auto separatorColor = [&] {
    const TColor own = useDefaultColor_ ? defaultTabColor_ : t->Color();
    return IsLightColor(own) ? Minus(sel, 80) : Plus(sel, 80);
  };
  // Looks for the next visible tab, so hidden ones do not count: with tab 2 selected and tab 1
  // hidden, tab 0 gets no separator. The last visible tab finds none, keeps -1 and is separated.
  // Without a selection no tab is.
  auto separated = [&] {
    const int selectedIndex = GetSelected();
    if (selectedIndex < 0) return false;
    int next = -1;
    for (int i = t->Index() + 1; i < tabs_.Count() && next < 0; ++i)
      if (tab(i)->Visible()) next = i;
    return next != selectedIndex;
  };

  // Stays clNone for a selected tab, which has no line between itself and the page.
  TColor pageEdge = clNone;
  if (bottom) {
    switch (style_) {
      case mtsDotNet:
        if (selected) {
          Line(canvas, L, B - 1, R, B - 1, BlendIfEnabled(sel));
          poly({{L, B - 1}, {L, T}, {R - 1, T}}, BlendIfEnabled(sel));
          Line(canvas, R - 1, T, R - 1, B - 1, Minus(sel, 160));
          poly({{L + 1, B - 1}, {L + 1, T + 1}, {R - 2, T + 1}}, Plus(sel, 128));
          Line(canvas, R - 2, T + 1, R - 2, B - 1, Minus(sel, 64));
        } else {
          // The height test drops the line on tabs under 8 pixels high; at 7 it would run from row
          // 3 to row 2.
          if (separated() && T + 3 < B - 4) Line(canvas, R - 1, T + 3, R - 1, B - 5, separatorColor());
          pageEdge = clBtnHighlight;
        }
        break;
      case mtsMac:
        poly({{L, B - 1}, {L, T + 2}, {L + 2, T}, {R - 3, T}, {R - 1, T + 2}, {R - 1, B - 1}}, clWindowFrame);
        if (selected) {
          poly({{L + 1, B - 1}, {L + 1, T + 2}, {L + 2, T + 1}, {R - 3, T + 1}, {R - 2, T + 2}}, Plus(sel, 80));
          Line(canvas, R - 2, T + 2, R - 2, B - 1, Minus(sel, 64));
          Line(canvas, L, B - 1, R, B - 1, BlendIfEnabled(sel));
        } else {
          Line(canvas, L + 1, B, L + 1, T + 1, Plus(tabColor, 48));
          poly({{L + 2, T + 1}, {R - 3, T + 1}, {R - 2, T + 2}, {R - 2, B}}, BlendIfEnabled(tabColor));
          pageEdge = clWindowFrame;
        }
        break;
      case mtsWindows:
        poly({{L, B}, {L, T + 2}, {L + 2, T}, {R - 3, T}}, clBtnHighlight);
        poly({{R - 2, T + 1}, {R - 1, T + 2}, {R - 1, B}}, cl3DDkShadow);
        poly({{L + 1, B}, {L + 1, T + 2}, {L + 2, T + 1}, {R - 3, T + 1}, {R - 2, T + 2}}, BlendIfEnabled(tabColor));
        Line(canvas, R - 2, T + 2, R - 2, B, Minus(tabColor, 64));
        if (!selected) pageEdge = clBtnHighlight;
        break;
      case mtsWinXP:
        poly({{L, B}, {L, T + 2}, {L + 2, T}, {R - 3, T}, {R - 1, T + 2}, {R - 1, B}}, clBtnShadow);
        poly({{L + 1, B}, {L + 1, T + 2}, {L + 2, T + 1}, {R - 3, T + 1}, {R - 2, T + 2}}, BlendIfEnabled(tabColor));
        Line(canvas, R - 2, T + 2, R - 2, B, selected ? LightenColor(tabColor) : Minus(tabColor, 8));
        if (selected) {
          // Drawn over the grey outline, this starts a three-row stripe along the top. The two
          // lines after it fill rows T + 2 and T + 1, the upper one shorter to follow the bevel.
          poly({{L, T + 2}, {L + 2, T}, {R - 3, T}, {R, T + 3}}, xpHotColor_);
          Line(canvas, L + 1, T + 2, R - 1, T + 2, Plus(xpHotColor_, 48));
          Line(canvas, L + 2, T + 1, R - 2, T + 1, Plus(xpHotColor_, 48));
        } else {
          pageEdge = clBtnShadow;
        }
        break;
      case mtsOwnerDraw: break;
    }
    // Last, and over the full width, so it covers the feet of the outline and joins the
    // neighbouring tabs' lines without a gap.
    if (pageEdge != clNone) Line(canvas, L, B - 1, R, B - 1, pageEdge);
    return;
  }

  // The page now lies above, so the page-edge line is row T. Upward strokes end at T - 1, outside
  // the tab, so that row T is covered even where a stroke leaves out its end point.
  switch (style_) {
    case mtsDotNet:
      if (selected) {
        Line(canvas, L, T, R, T, BlendIfEnabled(sel));
        Line(canvas, L, T, L, B - 1, BlendIfEnabled(sel));
        poly({{L, B - 1}, {R - 1, B - 1}, {R - 1, T - 1}}, Minus(sel, 160));
        Line(canvas, L + 1, T, L + 1, B - 2, Plus(sel, 128));
        poly({{L + 1, B - 2}, {R - 2, B - 2}, {R - 2, T - 1}}, Minus(sel, 64));
      } else {
        if (separated() && T + 4 < B - 3) Line(canvas, R - 1, B - 4, R - 1, T + 4, separatorColor());
        pageEdge = cl3DDkShadow;
      }
      break;
    case mtsMac:
      poly({{L, T}, {L, B - 3}, {L + 2, B - 1}, {R - 3, B - 1}, {R - 1, B - 3}, {R - 1, T - 1}}, clWindowFrame);
      if (selected) {
        Line(canvas, L + 1, T, L + 1, B - 3, Plus(sel, 80));
        poly({{L + 1, B - 3}, {L + 2, B - 2}, {R - 3, B - 2}, {R - 2, B - 3}, {R - 2, T - 1}}, Minus(sel, 64));
      } else {
        Line(canvas, L + 1, T, L + 1, B - 2, Plus(tabColor, 48));
        poly({{L + 2, B - 2}, {R - 3, B - 2}, {R - 2, B - 3}, {R - 2, T}}, BlendIfEnabled(tabColor));
        pageEdge = clWindowFrame;
      }
      break;
    case mtsWindows:
      poly({{L, T}, {L, B - 3}, {L + 2, B - 1}}, clBtnHighlight);
      poly({{L + 2, B - 1}, {R - 3, B - 1}, {R - 2, B - 2}, {R - 1, B - 3}, {R - 1, T - 1}}, cl3DDkShadow);
      poly({{L + 1, T}, {L + 1, B - 3}, {L + 2, B - 2}}, BlendIfEnabled(tabColor));
      poly({{L + 2, B - 2}, {R - 3, B - 2}, {R - 2, B - 3}, {R - 2, T - 1}}, clBtnShadow);
      if (!selected) pageEdge = cl3DDkShadow;
      break;
    case mtsWinXP:
      poly({{L, T}, {L, B - 3}, {L + 2, B - 1}, {R - 3, B - 1}, {R - 2, B - 2}, {R - 1, B - 3}, {R - 1, T - 1}},
           clBtnShadow);
      poly({{L + 1, T}, {L + 1, B - 3}, {L + 2, B - 2}}, Plus(tabColor, 8));
      poly({{L + 2, B - 2}, {R - 3, B - 2}, {R - 2, B - 3}, {R - 2, T - 1}}, Minus(tabColor, 8));
      if (selected) {
        poly({{L, B - 3}, {L + 2, B - 1}, {R - 3, B - 1}, {R, B - 3}}, xpHotColor_);
        Line(canvas, L + 1, B - 3, R - 1, B - 3, Plus(xpHotColor_, 48));
        Line(canvas, L + 2, B - 2, R - 2, B - 2, Plus(xpHotColor_, 48));
      } else {
        pageEdge = clBtnShadow;
      }
      break;
    case mtsOwnerDraw: break;
  }
  if (pageEdge != clNone) Line(canvas, L, T, R, T, pageEdge);
}

// Draws the border or, without one, just the page-edge row, then overwrites the part under the
// selected tab with that tab's colour.
void TmacTabset::PaintFrame(QPainter& canvas) {
  const TmacRect client = ClientRect();
  const bool bottom = tabPosition_ == mtpBottom;
  if (drawBorder_) {
    TmacRect r = client;
    switch (style_) {
      case mtsMac: DrawRoundFrame(&canvas, r, clWindowFrame, clWindowFrame, 1, 0); break;
      case mtsWinXP: DrawRoundFrame(&canvas, r, clBtnShadow, clBtnShadow, 1, 0); break;
      default: DrawRoundFrame(&canvas, r, cl3DDkShadow, clBtnHighlight, 1, 0); break;
    }
  }
  const int row = bottom ? client.Bottom - 1 : client.Top;
  if (!drawBorder_) {
    // The same colours the border gives this row and the unselected tabs use for their page edge,
    // so the line looks continuous across the control.
    TColor c = bottom ? clBtnHighlight : cl3DDkShadow;
    if (style_ == mtsMac) c = clWindowFrame;
    if (style_ == mtsWinXP) c = clBtnShadow;
    Line(canvas, client.Left, row, client.Right, row, c);
  }
  // The selected tab opens into the page.
  const int selected = GetSelected();
  if (!isVisibleTab(selected)) return;
  const TmacTabsetPanel* t = tab(selected);
  const TmacRect r = GetTabRect(t);
  // A selected tab that was scrolled away or does not fit was not painted either, so the line
  // stays closed.
  if (r.IsEmpty() || !insideTabs(r, GetTabsRect())) return;
  const TColor c = BlendIfEnabled(GetTabColor(t));
  // A tab laid out from 10 to 60 opens from 8 to 62 in mtsWindows, its full widened size, and from
  // 11 to 59 in the other styles, which keeps the ends of its side outlines.
  if (style_ == mtsWindows) {
    const TmacRect wide = GetStyledTabRect(t);
    Line(canvas, wide.Left, row, wide.Right, row, c);
  } else {
    Line(canvas, r.Left + 1, row, r.Right - 1, row, c);
  }
}

void TmacTabset::PaintDropButton(QPainter& canvas) {
  if (!buttonShown_) return;
  const TmacRect r = GetButtonRect(true);
  if (r.IsEmpty()) return;
  const TColor face = BlendIfEnabled(buttonColor_);
  canvas.fillRect(r.ToQRect(), ColorToQColor(face));
  if (style_ == mtsOwnerDraw) {
    // DrawRoundFrame shrinks this copy, so the handler gets the area inside the frame.
    TmacRect inner = r;
    DrawRoundFrame(&canvas, inner, clBtnShadow, clBtnShadow, 1, 0);
    if (OnDrawButton) OnDrawButton(this, canvas, inner);
    return;
  }
  // The pressed look only while the pointer is over the button.
  const QPoint cursor = cursorPos();
  // Serves both as the one-pixel shift of the glyph and as the choice of frame, so dragging off a
  // held button makes it look released.
  const int p = buttonPressed_ && IsInButton(cursor.x(), cursor.y()) ? 1 : 0;
  const int w = r.Width(), h = r.Height();
  if (style_ == mtsMac) {
    // A triangle pointing right, in columns 8, 6, 4 and 2 pixels high. In a 16 by 20 button it
    // starts at (6, 6), centred as a 4 by 8 box.
    const int x = r.Left + (w - 4) / 2 + p, y = r.Top + (h - 8) / 2 + p;
    for (int i = 0; i <= 3; ++i) Line(canvas, x + i, y + i, x + i, y + 8 - i, LightenColor(clWindowFrame));
  } else {
    const int x = r.Left + (w - 8) / 2 + p, y = r.Top + (h - 5) / 2 + p;
    const TColor c = LightenColor(style_ == mtsWinXP ? cl3DDkShadow : clWindowFrame);
    // Two chevrons pointing right, 4 pixels apart, each drawn twice one pixel apart to make it
    // thicker; together they span 8 columns.
    for (int xx : {x, x + 1, x + 4, x + 5}) CanvasPolyline(&canvas, {{xx, y}, {xx + 2, y + 2}, {xx - 1, y + 5}}, c);
  }
  const bool flat = flatButton_, pressed = p != 0;
  switch (style_) {
    case mtsMac:
      // The flat mtsMac frame is the same pressed or not; only the shifted glyph shows the press.
      if (flat)
        Frames(canvas, r, {{clWindowFrame, clWindowFrame}});
      else if (pressed)
        Frames(canvas, r, {{clWindowFrame, clWindowFrame}, {Minus(face, 80), Plus(face, 80)}});
      else
        Frames(canvas, r, {{clWindowFrame, clWindowFrame}, {Plus(face, 80), Minus(face, 80)}});
      break;
    case mtsDotNet:
      if (flat) break;
      if (pressed)
        Frames(canvas, r, {{clBtnFace, clBtnFace}, {clBtnHighlight, clBtnHighlight}});
      else
        Frames(canvas, r, {{clBtnFace, clWindowFrame}, {clBtnHighlight, clBtnShadow}});
      break;
    case mtsWindows:
      if (flat)
        Frames(canvas, r, {pressed ? std::pair{clBtnHighlight, clBtnShadow} : std::pair{clBtnShadow, clBtnHighlight}});
      else if (pressed)
        Frames(canvas, r, {{clBtnShadow, clBtnHighlight}, {cl3DDkShadow, face}});
      else
        Frames(canvas, r, {{clBtnFace, clWindowFrame}, {clBtnHighlight, clBtnShadow}});
      break;
    case mtsWinXP: {
      // Pressing swaps the light and dark edges, which turns the raised bevel into a sunken one.
      const auto bevel =
          pressed ? std::pair{Minus(face, 16), Plus(face, 80)} : std::pair{Plus(face, 80), Minus(face, 16)};
      if (flat)
        Frames(canvas, r, {{clBtnShadow, clBtnShadow}, bevel});
      else
        Frames(canvas, r, {bevel});
      break;
    }
    case mtsOwnerDraw: break;
  }
}

void TmacTabset::PaintScrollers(QPainter& canvas, int dX, int dY) {
  if (!scrollersShown_) return;
  TmacRect r = GetScrollersRect(true);
  r.Offset(dX, dY);
  // The arrows are 10 pixels high, so nothing is drawn in a lower strip.
  if (r.IsEmpty() || r.Height() < 10) return;
  const TColor face = BlendIfEnabled(scrollerColor_);
  canvas.fillRect(r.ToQRect(), ColorToQColor(face));
  const int w = GetScrollerWidth();
  TmacRect halves[2] = {r, r};
  // Each half is measured from the opposite end: with a width of 16, a strip from 100 to 132
  // splits into 100 to 116 and 116 to 132.
  halves[0].Right = r.Right - w;
  halves[1].Left = r.Left + w;
  if (style_ == mtsOwnerDraw) {
    for (int k = 0; k < 2; ++k) {
      TmacRect inner = halves[k];
      DrawRoundFrame(&canvas, inner, clBtnShadow, clBtnShadow, 1, 0);
      if (OnDrawScroller) OnDrawScroller(this, canvas, inner, k == 0);
    }
    return;
  }
  for (int k = 0; k < 2; ++k) {
    const TmacRect& half = halves[k];
    const bool isLeft = k == 0;
    const bool enabled = isLeft ? canScrollBack_ : canScrollForward_;
    // scrollerSide_ is true for the left scroller, so the comparison picks out the one half that
    // the pressed and hot flags refer to.
    const bool side = scrollerSide_ == isLeft;
    // A direction that cannot scroll shows neither state, and pressed rules out hot, which the
    // frame choices below rely on.
    const bool pressed = enabled && scrollerPressed_ && side;
    const bool hot = enabled && !pressed && scrollerHot_ && side;

    const int f = pressed ? 1 : 0;
    const int y = half.Top + (half.Height() - 10) / 2 + f;
    QPolygon arrow;
    if (isLeft) {
      // When pressed, the arrow moves one pixel down and one outwards, the way it points.
      // Unpressed in a 16-pixel half starting at 100, its tip is at 105 and its base at 110.
      const int x = half.Left + (w - 5) / 2 - f;
      arrow << QPoint(x, y + 5) << QPoint(x + 5, y) << QPoint(x + 5, y + 10);
    } else {
      const int x = half.Right - (w - 5) / 2 + f;
      arrow << QPoint(x, y + 5) << QPoint(x - 5, y) << QPoint(x - 5, y + 10);
    }
    TColor pen = scrollArrowColor_, brush = scrollArrowColor_;
    // A disabled arrow is an outline filled with the scroller's own colour, except in mtsWindows,
    // where it is solid in the shadow colour.
    if (!enabled) {
      brush = scrollerColor_;
      if (style_ == mtsWindows) pen = brush = clBtnShadow;
    }
    canvas.save();
    // Without antialiasing the small triangle keeps hard edges; the surrounding save and restore
    // keep pen, brush and hint from reaching later drawing.
    canvas.setRenderHint(QPainter::Antialiasing, false);
    canvas.setPen(QPen(ColorToQColor(BlendIfEnabled(pen)), 0));
    canvas.setBrush(ColorToQColor(BlendIfEnabled(brush)));
    canvas.drawPolygon(arrow);
    canvas.restore();

    const bool flat = flatButton_;
    switch (style_) {
      case mtsMac:
        if (!flat && pressed)
          Frames(canvas, half, {{clWindowFrame, clWindowFrame}, {Minus(face, 80), Plus(face, 80)}});
        else if (!flat || hot)
          Frames(canvas, half, {{clWindowFrame, clWindowFrame}, {Plus(face, 80), Minus(face, 80)}});
        else if (pressed)
          Frames(canvas, half, {{clWindowFrame, clWindowFrame}});
        break;
      case mtsWinXP:
        if (!flat)
          Frames(canvas, half,
                 {{clBtnShadow, clBtnShadow},
                  pressed ? std::pair{Minus(face, 16), Plus(face, 80)} : std::pair{Plus(face, 80), Minus(face, 16)}});
        else if (pressed)
          Frames(canvas, half, {{Minus(face, 16), Plus(face, 80)}});
        else if (hot)
          Frames(canvas, half, {{Plus(face, 80), Minus(face, 16)}});
        break;
      // Only mtsDotNet and mtsWindows arrive here, since mtsOwnerDraw returned before the loop.
      default:
        if (!flat && pressed)
          Frames(canvas, half, {{cl3DDkShadow, cl3DDkShadow}, {clBtnShadow, clBtnShadow}});
        else if (!flat)
          Frames(canvas, half, {{clBtnFace, clWindowFrame}, {clBtnHighlight, clBtnShadow}});
        else if (pressed)
          Frames(canvas, half, {{clBtnShadow, clBtnHighlight}});
        else if (hot)
          Frames(canvas, half, {{clBtnHighlight, clBtnShadow}});
        break;
    }
  }
}

}  // namespace qx
