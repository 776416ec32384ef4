#pragma once
// The stateless drawing and colour toolbox of the mac-style controls: colour
// shifts and blends, banded gradients, bevel-cornered frames, the border
// kinds, the HSV colour model and the slider thumbs. Colours are TColor
// values; painting goes through a QPainter and follows the pixel rules of the
// class library's canvas (lines leave out their end point, rectangles hold
// Left and Top but not Right and Bottom).

#include <QPoint>
#include <QRect>
#include <cstdint>
#include <initializer_list>

#include "foundation/colorutils.h"

class QPainter;

namespace qx {

// A rectangle as the class library held it: Right and Bottom lie outside.
struct TmacRect {
  int Left = 0, Top = 0, Right = 0, Bottom = 0;

  int Width() const { return Right - Left; }
  int Height() const { return Bottom - Top; }
  bool IsEmpty() const { return Right <= Left || Bottom <= Top; }
  bool Contains(int x, int y) const { return x >= Left && x < Right && y >= Top && y < Bottom; }
  void Inflate(int dx, int dy) { Left -= dx, Top -= dy, Right += dx, Bottom += dy; }
  void Offset(int dx, int dy) { Left += dx, Top += dy, Right += dx, Bottom += dy; }
  QRect ToQRect() const { return QRect(Left, Top, Right - Left, Bottom - Top); }
  static TmacRect Of(const QRect& r) { return {r.x(), r.y(), r.x() + r.width(), r.y() + r.height()}; }
  bool operator==(const TmacRect&) const = default;
};

enum TmacControlBorder {
  mcbNone,
  mcbFlat,
  mcb3DRaised,
  mcb3DLowered,
  mcbRaised,
  mcbLowered,
  mcbBumped,
  mcbEtched,
  mcbMac
};

// Scoped: the tab set's styles use some of the same names.
enum class TmacThumbStyle { mtsWindows, mtsMac, mtsPS, mtsNew };

// The operating-system version code, computed once at start-up (-1 when the
// query failed). This platform answers 8, a current system.
extern int OSVersion;
int GetOSVersion();

// Red, yellow, lime, aqua, blue, fuchsia, red.
extern const TColor HueColors[7];

// 64-bit product, divided and rounded to the nearest integer, halves away
// from zero; -1 when the divisor is 0.
int MulDiv(int number, int numerator, int denominator);

constexpr int GetRValue(TColor rgb) {
  return rgb & 0xFF;
}
constexpr int GetGValue(TColor rgb) {
  return (rgb >> 8) & 0xFF;
}
constexpr int GetBValue(TColor rgb) {
  return (rgb >> 16) & 0xFF;
}
constexpr TColor RGB(int r, int g, int b) {
  return (r & 0xFF) | ((g & 0xFF) << 8) | ((b & 0xFF) << 16);
}

// --- colours ---------------------------------------------------------------------

// The screens here show every RGB value, so this only resolves system colours.
TColor GetNearestScreenColor(TColor color);
// Each amount is taken as its absolute value; channels stop at 0 and 255.
TColor ShiftRGB(TColor rgb, int dR, int dG, int dB, bool lighten);
// The library's lighten and darken operation.
TColor ShiftColor(TColor color, int dR, int dG, int dB, bool lighten);
// A mix of button face, highlight and window; the highlight alone when the
// face is black or white.
TColor BlendSystemColors(int facePercent, int highlightPercent, int windowPercent);
bool IsLightColor(TColor color);
TColor GetXPFaceColor();
TColor GetXPHotColor();
TColor GetXPDownColor();
int GetWheelScrollLines();

// --- HSV (hue in degrees, saturation and value 0..255 or percent) -------------------

void HSVToRGB(int h, int s, int v, std::uint8_t& r, std::uint8_t& g, std::uint8_t& b);
void RGBToHSV(std::uint8_t r, std::uint8_t g, std::uint8_t b, int& h, int& s, int& v);
void HSVPercentToRGB(int h, int sPercent, int vPercent, std::uint8_t& r, std::uint8_t& g, std::uint8_t& b);
void RGBToHSVPercent(std::uint8_t r, std::uint8_t g, std::uint8_t b, int& h, int& sPercent, int& vPercent);
TColor HSVToColor(int h, int s, int v);
TColor HSVPercentToColor(int h, int sPercent, int vPercent);

// --- painting (nothing happens without a canvas or on an empty rectangle) ------------

// Canvas lines: from A towards B, B itself left out.
void CanvasLine(QPainter* canvas, QPoint from, QPoint to, TColor color);
void CanvasPolyline(QPainter* canvas, std::initializer_list<QPoint> points, TColor color);

// At most 256 bands from BeginColor to EndColor, top to bottom (left to right).
void GradientFillVertical(QPainter* canvas, const TmacRect& rect, TColor beginColor, TColor endColor, int steps,
                          bool reverse);
void GradientFillHorizontal(QPainter* canvas, const TmacRect& rect, TColor beginColor, TColor endColor, int steps,
                            bool reverse);
void GradientFill4(QPainter* canvas, const TmacRect& rect, TColor topLeft, TColor topRight, TColor bottomLeft,
                   TColor bottomRight, int steps);
void DrawHueGradientVertical(QPainter* canvas, const TmacRect& rect, bool reverse);
void DrawHueGradientHorizontal(QPainter* canvas, const TmacRect& rect, bool reverse);

// A frame with corners cut diagonally by Roundness div 2 pixels; Rect shrinks
// by one pixel on every side.
void DrawRoundFrame(QPainter* canvas, TmacRect& rect, TColor topLeftColor, TColor bottomRightColor, int penWidth,
                    int roundness);
// Paints what lies outside the rounded rectangle of that roundness.
void FillRoundCorners(QPainter* canvas, const TmacRect& rect, TColor color, int roundness);
// The region of a rounded rectangle (Right and Bottom one pixel in, corners cut
// by ellipses of EllipseW x EllipseH): whether it holds the pixel.
bool RoundRectRegionContains(const TmacRect& rect, int ellipseW, int ellipseH, int x, int y);
// Fills that region.
void FillRoundRectRegion(QPainter* canvas, const TmacRect& rect, int ellipseW, int ellipseH, TColor color);

// Pixels each border kind takes on every side.
int ControlBorderWidth(TmacControlBorder kind);
// The border kind on the rectangle; Color is the mcbFlat line.
void DrawControlBorder(QPainter* canvas, TmacRect rect, TColor color, TmacControlBorder kind);

// Slider thumbs, the tip at Tip and the body behind it; light from the top left.
void DrawThumbUp(QPainter* canvas, QPoint tip, int width, int length, TmacThumbStyle style, TColor color);
void DrawThumbDown(QPainter* canvas, QPoint tip, int width, int length, TmacThumbStyle style, TColor color);
void DrawThumbLeft(QPainter* canvas, QPoint tip, int width, int length, TmacThumbStyle style, TColor color);
void DrawThumbRight(QPainter* canvas, QPoint tip, int width, int length, TmacThumbStyle style, TColor color);

}  // namespace qx
