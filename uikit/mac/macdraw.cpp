/*
 * Turns class-library colour values into pixels: rounding arithmetic, colour shifts, blends and
 * HSV conversion come first, then the painting that uses them. Colours are resolved with
 * ColorToRGB before their channels are read, since system colours are not plain RGB. Gradients all
 * run through forEachBand for the band edges and bandColor for the colours, with the bands cut to
 * the target rectangle. Thin lines go pixel by pixel through CanvasLine, which leaves out the end
 * point, so the order of points in a polyline decides which end pixel stays unpainted. Slider
 * thumbs are described once in tip-relative offsets and turned to four directions by ThumbPainter.
 * The only state is OSVersion, set during start-up.
 */
#include "uikit/mac/macdraw.h"

#include <QGuiApplication>
#include <QPainter>
#include <QPolygonF>
#include <QStyleHints>
#include <algorithm>
#include <cstdlib>
#include <vector>

#include "foundation/gui/ambrelbutton.h"
#include "foundation/gui/winutils.h"

namespace qx {

int GetOSVersion() {
  // No version query of the old family applies here; this desktop can do
  // everything the newest code stands for.
  return 8;
}

// Runs during dynamic initialisation, so a global in another source file must not count on it
// being set yet. The catch keeps an exception from ending the program before main and leaves -1,
// which GetWheelScrollLines treats like any version below 5.
int OSVersion = [] {
  try {
    return GetOSVersion();
  } catch (...) {
    return -1;
  }
}();

const TColor HueColors[7] = {0x000000FF, 0x0000FFFF, 0x0000FF00, 0x00FFFF00, 0x00FF0000, 0x00FF00FF, 0x000000FF};

// Rounds on magnitudes and puts the sign back afterwards, because integer division truncates
// towards zero and adding half to a negative product would round the wrong way. MulDiv(-5, 1, 2)
// gives a = 5, b = 2, q = (5 + 1) / 2 = 3, so -3. The band and percentage arithmetic below relies
// on this symmetry.
int MulDiv(int number, int numerator, int denominator) {
  if (denominator == 0) return -1;
  // Widened before multiplying; an int product could overflow.
  const std::int64_t product = static_cast<std::int64_t>(number) * numerator;
  const std::int64_t d = denominator;
  const bool negative = (product < 0) != (d < 0);
  const std::int64_t a = std::llabs(product), b = std::llabs(d);
  const std::int64_t q = (a + b / 2) / b;  // halves away from zero
  return static_cast<int>(negative ? -q : q);
}

namespace {

QColor toQColor(TColor c) {
  return ColorToQColor(c);
}

int clampByte(int v) {
  return std::clamp(v, 0, 255);
}

// The empty test also catches the inverted rectangles that intersect returns when two rectangles
// do not overlap.
void fill(QPainter* canvas, const TmacRect& r, TColor color) {
  if (r.IsEmpty()) return;
  canvas->fillRect(r.ToQRect(), toQColor(color));
}

TmacRect intersect(const TmacRect& a, const TmacRect& b) {
  return {std::max(a.Left, b.Left), std::max(a.Top, b.Top), std::min(a.Right, b.Right), std::min(a.Bottom, b.Bottom)};
}

// Band edges along one axis: band i ends MulDiv(i, extent - 1, steps) further
// on than it began; an empty band is one pixel. Without steps there is one
// band over the whole extent (a division by zero would give wrong colours).
template <class F>
void forEachBand(int origin, int extent, int steps, F paint) {
  // The bands together reach at least the full extent when steps is no more than extent - 1, and
  // may run past it, so painters must clip. Extent 10 with 3 steps gives 0-3, 3-6, 6-9 and 9-12;
  // the last is cut to 9-10 by intersect.
  if (steps < 1) {
    paint(0, origin, origin + extent);
    return;
  }
  int pos = origin;
  for (int i = 0; i <= steps; ++i) {
    // For i = 0 the subtracted term is negative, which gives the first band its length: 0 -
    // MulDiv(-1, 9, 3) = 3 in the example above.
    int end = pos + MulDiv(i, extent - 1, steps) - MulDiv(i - 1, extent - 1, steps);
    if (end <= pos) end = pos + 1;
    paint(i, pos, end);
    pos = end;
  }
}

// Band i of Steps between two RGB values: band 0 is First, band Steps Second.
TColor bandColor(TColor first, TColor second, int i, int steps) {
  // Without steps there is just the one band, and the division below would have a zero divisor.
  // Otherwise each channel moves from first by its share of the difference: from 255 to 0 in 4
  // steps, band 1 is 255 - MulDiv(1, 255, 4) = 255 - 64 = 191, and band 4 is exactly 0.
  if (steps < 1) return first;
  auto ch = [&](int a, int b) { return clampByte(a - MulDiv(i, a - b, steps)); };
  return RGB(ch(GetRValue(first), GetRValue(second)), ch(GetGValue(first), GetGValue(second)),
             ch(GetBValue(first), GetBValue(second)));
}

void gradientFill(QPainter* canvas, const TmacRect& rect, TColor beginColor, TColor endColor, int steps, bool reverse,
                  bool vertical) {
  if (!canvas || rect.IsEmpty()) return;
  const int extent = vertical ? rect.Height() : rect.Width();
  // One pixel of extent leaves no room for a second band, so it takes beginColor, whatever reverse
  // says.
  if (extent == 1 || beginColor == endColor) {
    fill(canvas, rect, beginColor);
    return;
  }
  // bandColor reads the channels directly, so system colours must be resolved first.
  TColor first = ColorToRGB(beginColor), second = ColorToRGB(endColor);
  if (reverse) std::swap(first, second);
  // No more than extent - 1 steps, so that no band is thinner than a pixel, and no more than 255,
  // which makes 256 bands. A steps argument below 1 passes through and ends as a single band of
  // the first colour.
  steps = std::min({steps, extent - 1, 255});
  forEachBand(vertical ? rect.Top : rect.Left, extent, steps, [&](int i, int from, int to) {
    const TmacRect band =
        vertical ? TmacRect{rect.Left, from, rect.Right, to} : TmacRect{from, rect.Top, to, rect.Bottom};
    fill(canvas, intersect(band, rect), bandColor(first, second, i, steps));
  });
}

// Six gradients joined end to end, one between each pair of neighbouring HueColors entries. Both
// edges of a section are computed from the whole extent, so rounding leaves no gap or overlap: 100
// pixels split at 0, 17, 33, 50, 67, 83 and 100. Below six pixels some sections are empty, and
// gradientFill skips those.
void drawHue(QPainter* canvas, const TmacRect& rect, bool reverse, bool vertical) {
  if (!canvas || rect.IsEmpty()) return;
  const int extent = vertical ? rect.Height() : rect.Width();
  const int origin = vertical ? rect.Top : rect.Left;
  for (int k = 1; k <= 6; ++k) {
    const int from = origin + MulDiv(k - 1, extent, 6), to = origin + MulDiv(k, extent, 6);
    const TmacRect section =
        vertical ? TmacRect{rect.Left, from, rect.Right, to} : TmacRect{from, rect.Top, to, rect.Bottom};
    // Reversing walks the table from its end: section 1 runs from entry 6 to entry 5. The colours
    // are already swapped here, hence the false passed for reverse below.
    const TColor a = reverse ? HueColors[7 - k] : HueColors[k - 1];
    const TColor b = reverse ? HueColors[6 - k] : HueColors[k];
    gradientFill(canvas, section, a, b, 255, false, vertical);
  }
}

void widePolyline(QPainter* canvas, std::initializer_list<QPoint> points, TColor color, int width) {
  // Thin lines keep the canvas rule of leaving out the last point; the wide pen further down
  // covers both ends.
  if (width <= 1) {
    CanvasPolyline(canvas, points, color);
    return;
  }
  // A geometric pen is centred on the line with round ends and joins.
  canvas->save();
  canvas->setRenderHint(QPainter::Antialiasing, false);
  canvas->setPen(QPen(toQColor(color), width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
  QPolygonF poly;
  // Half a pixel is added so the pen is centred on pixel centres instead of on the grid lines
  // between them.
  for (const QPoint& p : points) poly << QPointF(p) + QPointF(0.5, 0.5);
  canvas->drawPolyline(poly);
  canvas->restore();
}

// The first and the last column of Row inside the region, or an empty pair.
std::pair<int, int> regionSpan(const TmacRect& region, int ew, int eh, int row) {
  // Starts at Right - 2 because RoundRectRegionContains leaves out the column at Right - 1. Both
  // ends then walk inwards to the first pixel inside. In a row without such a pixel, left passes
  // right, and callers must test for left > right.
  int left = region.Left, right = region.Right - 2;
  while (left <= right && !RoundRectRegionContains(region, ew, eh, left, row)) ++left;
  while (right >= left && !RoundRectRegionContains(region, ew, eh, right, row)) --right;
  return {left, right};
}

}  // namespace

// --- colours ---------------------------------------------------------------------

TColor GetNearestScreenColor(TColor color) {
  return ColorToRGB(color);
}

// The sign of an amount does not choose the direction, lighten alone does. Channel 240 with amount
// -42 becomes 255 when lightened (282 capped) and 198 when darkened.
TColor ShiftRGB(TColor rgb, int dR, int dG, int dB, bool lighten) {
  auto shift = [lighten](int c, int d) {
    return lighten ? std::min(c + std::abs(d), 255) : std::max(c - std::abs(d), 0);
  };
  return RGB(shift(GetRValue(rgb), dR), shift(GetGValue(rgb), dG), shift(GetBValue(rgb), dB));
}

TColor ShiftColor(TColor color, int dR, int dG, int dB, bool lighten) {
  return GetNearestScreenColor(ShiftRGB(ColorToRGB(color), dR, dG, dB, lighten));
}

TColor BlendSystemColors(int facePercent, int highlightPercent, int windowPercent) {
  // The mask drops the top byte so that the comparison with black and white looks at the channels
  // alone.
  const TColor face = ColorToRGB(clBtnFace) & 0xFFFFFF, highlight = ColorToRGB(clHighlight) & 0xFFFFFF,
               window = ColorToRGB(clWindow) & 0xFFFFFF;
  if (face == 0x000000 || face == 0xFFFFFF) return highlight;
  auto mix = [&](int (*channel)(TColor)) {
    // The percentages may be negative and need not add up to 100; only the sum is clamped. With
    // -2, 30 and 72 on face 240, highlight 0 and window 255, a channel is -5 + 0 + 184 = 179.
    return clampByte(MulDiv(channel(face), facePercent, 100) + MulDiv(channel(highlight), highlightPercent, 100) +
                     MulDiv(channel(window), windowPercent, 100));
  };
  return RGB(mix([](TColor c) { return GetRValue(c); }), mix([](TColor c) { return GetGValue(c); }),
             mix([](TColor c) { return GetBValue(c); }));
}

bool IsLightColor(TColor color) {
  const TColor rgb = ColorToRGB(color);
  // The sum is a whole number, so a third of it never ends in exactly one half and the tie rule
  // plays no part. The limit is a sum of 674: 674 / 3 = 224.67 rounds to 225 and counts as light,
  // 673 gives 224 and does not.
  return RoundHalfEven((GetRValue(rgb) + GetGValue(rgb) + GetBValue(rgb)) / 3.0) >= 225;
}

TColor GetXPFaceColor() {
  const TColor face = ColorToRGB(clBtnFace);
  // Moves a channel 16 percent of the way to white, so it cannot pass 255: 192 becomes 192 +
  // MulDiv(63, 16, 100) = 202.
  auto up = [](int c) { return c + MulDiv(255 - c, 16, 100); };
  return GetNearestScreenColor(RGB(up(GetRValue(face)), up(GetGValue(face)), up(GetBValue(face))));
}

TColor GetXPHotColor() {
  return GetNearestScreenColor(BlendSystemColors(-2, 30, 72));
}

TColor GetXPDownColor() {
  return GetNearestScreenColor(BlendSystemColors(14, 44, 40));
}

int GetWheelScrollLines() {
  // The style hints are asked only while an application object exists; before that, one line is
  // the answer.
  if (OSVersion < 5 || !qGuiApp) return 1;
  return QGuiApplication::styleHints()->wheelScrollLines();
}

// --- HSV ---------------------------------------------------------------------------

void HSVToRGB(int h, int s, int v, std::uint8_t& r, std::uint8_t& g, std::uint8_t& b) {
  // Grey has no hue, so h is ignored here, even when it is out of range.
  if (s == 0) {
    r = g = b = static_cast<std::uint8_t>(v);
    return;
  }
  if (h == 360) h = 0;
  int rr = 0, gg = 0, bb = 0;
  // A negative hue skips the calculation and stays black, like one above 360.
  if (h >= 0) {
    // i is the sixth of the colour circle, f the position within it from 0 to 59. The divisor
    // 15300 is 255 * 60, which scales saturation and f in one division. For h = 90, s = 255, v =
    // 200: i = 1, f = 30, p = 0, q = 200 - 100 = 100, giving red 100, green 200, blue 0.
    const int f = h % 60, i = h / 60;
    const int p = v - (v * s) / 255;
    const int q = v - (v * s * f) / 15300;
    const int t = v - (v * s * (60 - f)) / 15300;
    switch (i) {
      case 0: rr = v, gg = t, bb = p; break;
      case 1: rr = q, gg = v, bb = p; break;
      case 2: rr = p, gg = v, bb = t; break;
      case 3: rr = p, gg = q, bb = v; break;
      case 4: rr = t, gg = p, bb = v; break;
      case 5: rr = v, gg = p, bb = q; break;
      default: break;  // above 360: black
    }
  }
  r = static_cast<std::uint8_t>(rr), g = static_cast<std::uint8_t>(gg), b = static_cast<std::uint8_t>(bb);
}

// The hue is measured from the strongest channel, in sixths of 60 degrees. Red 100, green 200,
// blue 0 gives v = 200, delta = 200, s = 255 and h = MulDiv(-100, 60, 200) + 120 = 90, the inverse
// of the example in HSVToRGB.
void RGBToHSV(std::uint8_t r, std::uint8_t g, std::uint8_t b, int& h, int& s, int& v) {
  v = std::max({r, g, b});
  const int delta = v - std::min({r, g, b});
  s = v == 0 ? 0 : MulDiv(delta, 255, v);
  // s is 0 exactly when the three channels are equal, since any difference gives at least 1.
  // Returning here also keeps delta from being 0 as a divisor below.
  if (s == 0) {
    h = 0;
    return;
  }
  if (r == v)
    h = MulDiv(g - b, 60, delta);
  else if (g == v)
    h = MulDiv(b - r, 60, delta) + 120;
  else
    h = MulDiv(r - g, 60, delta) + 240;
  // Reds that lean to blue come out negative: red 255, green 0, blue 255 gives -60, which becomes
  // 300.
  if (h < 0) h += 360;
}

void HSVPercentToRGB(int h, int sPercent, int vPercent, std::uint8_t& r, std::uint8_t& g, std::uint8_t& b) {
  // Both scales round, so 50 percent becomes 128, and RGBToHSVPercent brings 128 back to 50.
  HSVToRGB(h, MulDiv(sPercent, 255, 100), MulDiv(vPercent, 255, 100), r, g, b);
}

void RGBToHSVPercent(std::uint8_t r, std::uint8_t g, std::uint8_t b, int& h, int& sPercent, int& vPercent) {
  int s = 0, v = 0;
  RGBToHSV(r, g, b, h, s, v);
  sPercent = MulDiv(s, 100, 255);
  vPercent = MulDiv(v, 100, 255);
}

TColor HSVToColor(int h, int s, int v) {
  std::uint8_t r, g, b;
  HSVToRGB(h, s, v, r, g, b);
  return RGB(r, g, b);
}

TColor HSVPercentToColor(int h, int sPercent, int vPercent) {
  std::uint8_t r, g, b;
  HSVPercentToRGB(h, sPercent, vPercent, r, g, b);
  return RGB(r, g, b);
}

// --- painting ------------------------------------------------------------------------

void CanvasLine(QPainter* canvas, QPoint from, QPoint to, TColor color) {
  if (!canvas) return;
  const QColor c = toQColor(color);
  int x = from.x(), y = from.y();
  const int dx = std::abs(to.x() - x), dy = std::abs(to.y() - y);
  const int sx = x < to.x() ? 1 : -1, sy = y < to.y() ? 1 : -1;
  // Integer error stepping: err tells which axis lags behind. From (0,0) to (3,1) the pixels are
  // (0,0), (1,0) and (2,1); the loop stops on reaching (3,1) without painting it. Equal end points
  // therefore paint nothing.
  int err = dx - dy;
  while (x != to.x() || y != to.y()) {
    canvas->fillRect(x, y, 1, 1, c);
    const int e2 = 2 * err;
    if (e2 > -dy) err -= dy, x += sx;
    if (e2 < dx) err += dx, y += sy;
  }
}

void CanvasPolyline(QPainter* canvas, std::initializer_list<QPoint> points, TColor color) {
  if (!canvas || points.size() < 2) return;
  // Each joint is left out by the segment that ends there and painted by the one that starts
  // there, so only the very last point stays free.
  for (auto it = points.begin(); it + 1 != points.end(); ++it) CanvasLine(canvas, *it, *(it + 1), color);
}

void GradientFillVertical(QPainter* canvas, const TmacRect& rect, TColor beginColor, TColor endColor, int steps,
                          bool reverse) {
  gradientFill(canvas, rect, beginColor, endColor, steps, reverse, true);
}

void GradientFillHorizontal(QPainter* canvas, const TmacRect& rect, TColor beginColor, TColor endColor, int steps,
                            bool reverse) {
  gradientFill(canvas, rect, beginColor, endColor, steps, reverse, false);
}

void GradientFill4(QPainter* canvas, const TmacRect& rect, TColor topLeft, TColor topRight, TColor bottomLeft,
                   TColor bottomRight, int steps) {
  if (!canvas || rect.IsEmpty()) return;
  if ((rect.Width() == 1 && rect.Height() == 1) ||
      (topLeft == topRight && topLeft == bottomLeft && topLeft == bottomRight)) {
    fill(canvas, rect, topLeft);
    return;
  }
  const TColor tl = ColorToRGB(topLeft), tr = ColorToRGB(topRight), bl = ColorToRGB(bottomLeft),
               br = ColorToRGB(bottomRight);
  const int stepsX = std::min({steps, rect.Width() - 1, 255});
  const int stepsY = std::min({steps, rect.Height() - 1, 255});
  // Each row band first finds its own left and right colours by blending down the two sides, then
  // blends across between them. A rectangle one pixel wide gets stepsX = 0, and the inner band is
  // simply the left colour.
  forEachBand(rect.Top, rect.Height(), stepsY, [&](int j, int top, int bottom) {
    const TColor left = bandColor(tl, bl, j, stepsY), right = bandColor(tr, br, j, stepsY);
    forEachBand(rect.Left, rect.Width(), stepsX, [&](int i, int l, int r) {
      fill(canvas, intersect({l, top, r, bottom}, rect), bandColor(left, right, i, stepsX));
    });
  });
}

void DrawHueGradientVertical(QPainter* canvas, const TmacRect& rect, bool reverse) {
  drawHue(canvas, rect, reverse, true);
}

void DrawHueGradientHorizontal(QPainter* canvas, const TmacRect& rect, bool reverse) {
  drawHue(canvas, rect, reverse, false);
}

void DrawRoundFrame(QPainter* canvas, TmacRect& rect, TColor topLeftColor, TColor bottomRightColor, int penWidth,
                    int roundness) {
  if (!canvas || rect.IsEmpty()) return;
  // The frame is drawn from this copy, because rect is handed back shrunk for the caller to go on
  // with. A null canvas or an empty rectangle leaves rect untouched.
  TmacRect c = rect;
  rect.Inflate(-1, -1);
  // The lines run through pixel positions, so the last column and row inside the rectangle are
  // needed, not the outside edges.
  c.Right = std::max(c.Right - 1, c.Left);
  c.Bottom = std::max(c.Bottom - 1, c.Top);
  // A rectangle one pixel wide or high has no room for two sides and becomes a single line.
  if (c.IsEmpty()) {
    CanvasLine(canvas, {c.Left, c.Top}, {c.Right, c.Bottom}, bottomRightColor);
    return;
  }
  int r = roundness / 2;
  if (r > 0) r = std::min({r, c.Height(), c.Width()});
  const int L = c.Left, T = c.Top, R = c.Right, B = c.Bottom;
  // The first path ends where the second starts. With a thin pen that shared pixel is left out
  // here and painted by the second path, which runs on to L + r - 1 so that its last painted pixel
  // is L + r.
  widePolyline(canvas, {{L + r, B}, {L, B - r}, {L, T + r}, {L + r, T}, {R - r, T}}, topLeftColor, penWidth);
  widePolyline(canvas, {{R - r, T}, {R, T + r}, {R, B - r}, {R - r, B}, {L + r - 1, B}}, bottomRightColor, penWidth);
}

bool RoundRectRegionContains(const TmacRect& rect, int ellipseW, int ellipseH, int x, int y) {
  // Region rectangles of this shape leave out their right column and bottom row.
  const int w = rect.Width() - 1, h = rect.Height() - 1;
  if (w <= 0 || h <= 0) return false;
  if (x < rect.Left || x >= rect.Left + w || y < rect.Top || y >= rect.Top + h) return false;
  // An ellipse larger than the region is cut to its size, so the corners meet but never overlap. A
  // zero axis means square corners.
  const double rx = std::clamp(ellipseW, 0, w) / 2.0, ry = std::clamp(ellipseH, 0, h) / 2.0;
  if (rx <= 0 || ry <= 0) return true;
  // The test uses the pixel's centre. cx and cy move to the nearest corner centre only if the
  // pixel lies in a corner's column or row range.
  const double px = x + 0.5, py = y + 0.5;
  double cx = px, cy = py;
  if (px < rect.Left + rx)
    cx = rect.Left + rx;
  else if (px > rect.Left + w - rx)
    cx = rect.Left + w - rx;
  if (py < rect.Top + ry)
    cy = rect.Top + ry;
  else if (py > rect.Top + h - ry)
    cy = rect.Top + h - ry;
  if (cx == px || cy == py) return true;  // beside a straight edge
  // Ellipse equation around the corner centre. In a 10 x 10 region with a 6 x 6 ellipse, pixel
  // (0,0) gives 0.69 + 0.69 and is outside, pixel (1,0) gives 0.25 + 0.69 = 0.94 and is inside.
  const double ex = (px - cx) / rx, ey = (py - cy) / ry;
  return ex * ex + ey * ey <= 1.0;
}

void FillRoundRectRegion(QPainter* canvas, const TmacRect& rect, int ellipseW, int ellipseH, TColor color) {
  if (!canvas) return;
  const QColor c = toQColor(color);
  // Stops one row early, as the region leaves out its bottom row.
  for (int y = rect.Top; y < rect.Bottom - 1; ++y) {
    const auto [left, right] = regionSpan(rect, ellipseW, ellipseH, y);
    if (left <= right) canvas->fillRect(left, y, right - left + 1, 1, c);
  }
}

void FillRoundCorners(QPainter* canvas, const TmacRect& rect, TColor color, int roundness) {
  if (!canvas || rect.Left >= rect.Right || rect.Top >= rect.Bottom) return;
  // One pixel larger, because the region drops its last column and row; what remains covers rect
  // exactly.
  const TmacRect region{rect.Left, rect.Top, rect.Right + 1, rect.Bottom + 1};
  const QColor c = toQColor(color);
  for (int y = rect.Top; y < rect.Bottom; ++y) {
    const auto [left, right] = regionSpan(region, roundness, roundness, y);
    // No pixel of this row is inside the rounded shape, so the whole row belongs to the outside.
    if (left > right) {
      canvas->fillRect(rect.Left, y, rect.Width(), 1, c);
      continue;
    }
    if (left > rect.Left) canvas->fillRect(rect.Left, y, left - rect.Left, 1, c);
    if (right < rect.Right - 1) canvas->fillRect(right + 1, y, rect.Right - 1 - right, 1, c);
  }
}

// Must agree with DrawControlBorder: one pixel for kinds that draw one edge or outline, two for
// kinds that draw two, which is what the default stands for.
int ControlBorderWidth(TmacControlBorder kind) {
  switch (kind) {
    case mcbNone: return 0;
    case mcbFlat:
    case mcbRaised:
    case mcbLowered: return 1;
    default: return 2;
  }
}

// The rectangle is a copy, so the shrinking between edges does not reach the caller. The kinds
// differ only in which edges they combine and in what order: the first call is the outer ring, the
// next one lies inside it.
void DrawControlBorder(QPainter* canvas, TmacRect rect, TColor color, TmacControlBorder kind) {
  if (!canvas || rect.IsEmpty()) return;
  // One edge of the system's 3D frames, then the rectangle moves in past it.
  auto edge = [&](TColor topLeft, TColor bottomRight) {
    DrawFrame3D(canvas, rect.ToQRect(), toQColor(topLeft), 1, toQColor(bottomRight));
    rect.Inflate(-1, -1);
  };
  auto raisedOuter = [&] { edge(cl3DLight, cl3DDkShadow); };
  auto raisedInner = [&] { edge(clBtnHighlight, clBtnShadow); };
  auto sunkenOuter = [&] { edge(clBtnShadow, clBtnHighlight); };
  auto sunkenInner = [&] { edge(cl3DDkShadow, cl3DLight); };
  switch (kind) {
    case mcbNone: break;
    case mcbFlat: DrawOutlineRect(canvas, rect.ToQRect(), toQColor(color)); break;
    case mcb3DRaised: raisedOuter(), raisedInner(); break;
    case mcb3DLowered: sunkenOuter(), sunkenInner(); break;
    case mcbRaised: raisedInner(); break;
    case mcbLowered: sunkenOuter(); break;
    case mcbBumped: raisedInner(), sunkenOuter(); break;
    case mcbEtched: sunkenOuter(), raisedInner(); break;
    case mcbMac:
      sunkenOuter();
      DrawOutlineRect(canvas, rect.ToQRect(), toQColor(clWindowFrame));
      break;
  }
}

// --- slider thumbs ---------------------------------------------------------------------

namespace {

// One thumb in its own frame: A runs across the thumb, B from the tip into the
// body. Up is the frame itself; Down mirrors it, Left and Right transpose Up
// and Down.
class ThumbPainter {
public:
  enum Dir { Up, Down, Left, Right };

  ThumbPainter(QPainter* canvas, QPoint tip, Dir dir) : canvas_(canvas), tip_(tip), dir_(dir) {}

  // Turns thumb offsets into canvas positions. With the tip at (10,20), at(3,5) is (13,25) for Up,
  // (13,15) for Down, (15,23) for Left and (5,23) for Right.
  QPoint at(int a, int b) const {
    switch (dir_) {
      case Up: return {tip_.x() + a, tip_.y() + b};
      case Down: return {tip_.x() + a, tip_.y() - b};
      case Left: return {tip_.x() + b, tip_.y() + a};
      case Right: return {tip_.x() - b, tip_.y() + a};
    }
    return tip_;
  }
  // Down and Right have their body above or left of the tip.
  bool mirrored() const { return dir_ == Down || dir_ == Right; }

  void line(std::initializer_list<QPoint> offsets, TColor color) const {
    // The points are converted before drawing, so leaving out the end point and the stepping of
    // slanted lines happen in canvas positions.
    std::vector<QPoint> pts;
    for (const QPoint& o : offsets) pts.push_back(at(o.x(), o.y()));
    for (size_t i = 0; i + 1 < pts.size(); ++i) CanvasLine(canvas_, pts[i], pts[i + 1], color);
  }
  void pixel(int a, int b, TColor color) const {
    const QPoint p = at(a, b);
    canvas_->fillRect(p.x(), p.y(), 1, 1, toQColor(color));
  }
  void polygon(std::initializer_list<QPoint> offsets, TColor fillColor, TColor outline) const {
    QPolygonF poly;
    std::vector<QPoint> pts;
    for (const QPoint& o : offsets) {
      pts.push_back(at(o.x(), o.y()));
      poly << QPointF(pts.back()) + QPointF(0.5, 0.5);
    }
    canvas_->save();
    canvas_->setRenderHint(QPainter::Antialiasing, false);
    canvas_->setPen(Qt::NoPen);
    canvas_->setBrush(toQColor(fillColor));
    // Fills without a pen; the outline is then drawn with CanvasLine, so that it matches the lines
    // laid over it pixel by pixel.
    canvas_->drawPolygon(poly);
    canvas_->restore();
    // The modulo closes the shape: the last segment returns to the first point, and every corner
    // is painted once as a start.
    for (size_t i = 0; i < pts.size(); ++i) CanvasLine(canvas_, pts[i], pts[(i + 1) % pts.size()], outline);
  }

  // The outline's 3D lines: edges facing up or left light, those facing down
  // or right dark with the shadow one pixel inside.
  void shadowLine(int h, int L) const {
    // Turning or mirroring the thumb changes which edges face the light, so the point lists differ
    // and not just the positions. The order matters too, as the final point of each list stays
    // unpainted.
    if (mirrored())
      line({{h - 1, L - 1}, {h - 1, h}, {0, 1}, {-h, h + 1}}, clBtnShadow);
    else
      line({{0, 1}, {h - 1, h}, {h - 1, L - 1}, {-h, L - 1}}, clBtnShadow);
  }
  void highlightLine(int h, int L) const {
    if (mirrored())
      line({{-h, h}, {-h, L}, {h, L}}, clBtnHighlight);
    else
      line({{0, 0}, {-h, h}, {-h, L}}, clBtnHighlight);
  }
  void darkLine(int h, int L) const {
    if (mirrored())
      line({{h, L}, {h, h}, {0, 0}, {-h, h}}, cl3DDkShadow);
    else
      line({{0, 0}, {h, h}, {h, L}, {-h - 1, L}}, cl3DDkShadow);
  }

private:
  QPainter* canvas_;
  QPoint tip_;
  Dir dir_;
};

void drawThumb(QPainter* canvas, QPoint tip, int width, int length, TmacThumbStyle style, TColor color,
               ThumbPainter::Dir dir) {
  if (!canvas || width <= 0 || length <= 0) return;
  const ThumbPainter t(canvas, tip, dir);
  // The body reaches from -h to h, so widths 10 and 11 both cover 11 pixels.
  const int h = width / 2;
  // The shoulders sit h behind the tip; a shorter body would fold back over them.
  const int L = std::max(length, h);
  const TColor fillColor = color == clNone ? clBtnFace : color;
  switch (style) {
    case TmacThumbStyle::mtsWindows:
      t.polygon({{0, 0}, {h, h}, {h, L}, {-h, L}, {-h, h}}, fillColor, clBtnFace);
      // The order decides who owns shared pixels: the dark line comes last and takes the tip from
      // the highlight.
      t.shadowLine(h, L);
      t.highlightLine(h, L);
      t.darkLine(h, L);
      break;
    case TmacThumbStyle::mtsMac:
    case TmacThumbStyle::mtsPS: {
      TColor triangleFill = color;
      // Without a given colour the two triangle styles differ only in this fill.
      if (color == clNone) triangleFill = style == TmacThumbStyle::mtsMac ? clWindowFrame : clBtnFace;
      t.polygon({{-1, 0}, {-1 + h, length}, {-1 - h, length}}, triangleFill, clWindowFrame);
      break;
    }
    case TmacThumbStyle::mtsNew: {
      const TColor lightHighlight = ShiftColor(clHighlight, 42, 36, 16, true);
      const TColor darkHighlight = ShiftColor(clHighlight, 42, 36, 16, false);
      t.polygon({{0, 0}, {h, h}, {h, L}, {-h, L}, {-h, h}}, fillColor, clBtnShadow);
      t.shadowLine(h, L);
      t.line({{0, 3}, {-h + 1, h + 2}, {-h + 1, L - 1}}, clBtnHighlight);
      t.line({{0, 2}, {h - 2, h}, {h - 2, L - 1}}, ShiftColor(clBtnFace, 48, 48, 48, false));
      // Two passes one pixel apart make the coloured chevron behind the tip two pixels thick; the
      // loop below makes a three-row band at the base.
      for (int k = 0; k <= 1; ++k) t.line({{-h + 1, h + k}, {0, 1 + k}, {h, h + 1 + k}}, clHighlight);
      t.line({{-h + 1, h}, {1, 0}}, lightHighlight);
      for (int i = 0; i <= 2; ++i) t.line({{h - 1, L - 3 + i}, {-h, L - 3 + i}}, clHighlight);
      t.line({{-h + 1, L - 3}, {-h + 1, L}}, lightHighlight);
      t.line({{h - 1, L - 3}, {h - 1, L}}, darkHighlight);
      t.darkLine(h, L);
      // Painted after the dark line, to take the two base corners back to the face colour and make
      // them look rounded.
      t.pixel(-h, L, clBtnFace);
      t.pixel(h, L, clBtnFace);
      break;
    }
  }
}

}  // namespace

void DrawThumbUp(QPainter* canvas, QPoint tip, int width, int length, TmacThumbStyle style, TColor color) {
  drawThumb(canvas, tip, width, length, style, color, ThumbPainter::Up);
}

void DrawThumbDown(QPainter* canvas, QPoint tip, int width, int length, TmacThumbStyle style, TColor color) {
  drawThumb(canvas, tip, width, length, style, color, ThumbPainter::Down);
}

void DrawThumbLeft(QPainter* canvas, QPoint tip, int width, int length, TmacThumbStyle style, TColor color) {
  drawThumb(canvas, tip, width, length, style, color, ThumbPainter::Left);
}

void DrawThumbRight(QPainter* canvas, QPoint tip, int width, int length, TmacThumbStyle style, TColor color) {
  drawThumb(canvas, tip, width, length, style, color, ThumbPainter::Right);
}

}  // namespace qx
