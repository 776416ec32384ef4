#pragma once
// Colour texts of HTML and colour values ($00BBGGRR, system colours with the
// high bit set, clNone for no colour), and the HTML font sizes of the
// designer's font lists.

#include <cstdint>
#include <functional>
#include <string>

#include "foundation/vocabulary.h"

namespace qx {

constexpr TColor clSystemColor = static_cast<TColor>(0x80000000u);

// System colours: clSystemColor | index.
enum TSysColorIndex : int {
  COLOR_SCROLLBAR,
  COLOR_BACKGROUND,
  COLOR_ACTIVECAPTION,
  COLOR_INACTIVECAPTION,
  COLOR_MENU,
  COLOR_WINDOW,
  COLOR_WINDOWFRAME,
  COLOR_MENUTEXT,
  COLOR_WINDOWTEXT,
  COLOR_CAPTIONTEXT,
  COLOR_ACTIVEBORDER,
  COLOR_INACTIVEBORDER,
  COLOR_APPWORKSPACE,
  COLOR_HIGHLIGHT,
  COLOR_HIGHLIGHTTEXT,
  COLOR_BTNFACE,
  COLOR_BTNSHADOW,
  COLOR_GRAYTEXT,
  COLOR_BTNTEXT,
  COLOR_INACTIVECAPTIONTEXT,
  COLOR_BTNHIGHLIGHT,
  COLOR_3DDKSHADOW,
  COLOR_3DLIGHT,
  COLOR_INFOTEXT,
  COLOR_INFOBK,
  COLOR_UNUSED25,
  COLOR_HOTLIGHT,
  COLOR_GRADIENTACTIVECAPTION,
  COLOR_GRADIENTINACTIVECAPTION,
  COLOR_MENUHILIGHT,
  COLOR_MENUBAR,
  COLOR_COUNT
};

constexpr TColor SystemColor(TSysColorIndex index) {
  return clSystemColor | index;
}
constexpr TColor clActiveCaption = SystemColor(COLOR_ACTIVECAPTION);
constexpr TColor clInactiveCaption = SystemColor(COLOR_INACTIVECAPTION);
constexpr TColor clWindow = SystemColor(COLOR_WINDOW);
constexpr TColor clWindowText = SystemColor(COLOR_WINDOWTEXT);
constexpr TColor clHighlight = SystemColor(COLOR_HIGHLIGHT);
constexpr TColor clBtnFace = SystemColor(COLOR_BTNFACE);
constexpr TColor clBtnText = SystemColor(COLOR_BTNTEXT);
constexpr TColor clWindowFrame = SystemColor(COLOR_WINDOWFRAME);
constexpr TColor clBtnShadow = SystemColor(COLOR_BTNSHADOW);
constexpr TColor clGrayText = SystemColor(COLOR_GRAYTEXT);
constexpr TColor clBtnHighlight = SystemColor(COLOR_BTNHIGHLIGHT);
constexpr TColor cl3DDkShadow = SystemColor(COLOR_3DDKSHADOW);
constexpr TColor cl3DLight = SystemColor(COLOR_3DLIGHT);
constexpr TColor clGradientActiveCaption = SystemColor(COLOR_GRADIENTACTIVECAPTION);
constexpr TColor clGradientInactiveCaption = SystemColor(COLOR_GRADIENTINACTIVECAPTION);

inline bool IsSystemColor(TColor c) {
  return c < 0;
}

// The current RGB value ($00BBGGRR) of a system colour index. Without a
// resolver (core code, tests) the classic light theme of the colour
// identifiers answers; the GUI library installs one that reads the
// application's palette.
using TSystemColorResolver = std::function<TColor(int index)>;
void SetSystemColorResolver(TSystemColorResolver resolver);
// System colours become their current RGB value; other values stay.
TColor ColorToRGB(TColor color);

// Text without blanks is one of the colour names (any case).
bool IsHtmlColorName(const std::string& text);
// A colour name, or "#"-optional hexadecimal digits (not a lone "#").
bool IsValidHtmlColor(const std::string& text);
// clNone when the text is no valid colour; "#RRGGBB", names, colour
// identifiers and numbers otherwise.
TColor HtmlColorToColor(const std::string& text);
TColor TextToColorOrNone(const std::string& text);
// The first colour name of the value, else ColorToHexText.
std::string ColorToHtmlName(TColor color);
// "#RRGGBB" in upper-case digits.
std::string ColorToHexText(TColor color);

// HTML font sizes and point sizes (points are clamped to 6..72).
int ParseFontSize(const std::string& text);
std::string FontSizeDisplayText(int points);
int HtmlSizeForPoints(int points);
std::string FontSizeToHtmlText(int points);
std::string NormalizeFontSizeText(const std::string& text);

}  // namespace qx
