/*
 * Converts between colour values and HTML colour texts, and between HTML font sizes and points.
 * Colour output first turns system colours into RGB through the installed resolver or, without
 * one, the identifier table. The font functions share one size table and one clamp, and accept
 * three forms of text: a bare number, a number with "pt", and a list entry with a parenthesis.
 */
#include "foundation/colorutils.h"

#include <algorithm>
#include <cctype>
#include <optional>

#include "foundation/format.h"
#include "foundation/strutils.h"

namespace qx {

namespace {

// Empty until SetSystemColorResolver fills it; an empty one selects the identifier table in
// ColorToRGB.
TSystemColorResolver& resolver() {
  static TSystemColorResolver r;
  return r;
}

// The identifiers of the system colours by index; 25 has none.
const char* const kSystemColorIdents[COLOR_COUNT] = {"clScrollBar",
                                                     "clBackground",
                                                     "clActiveCaption",
                                                     "clInactiveCaption",
                                                     "clMenu",
                                                     "clWindow",
                                                     "clWindowFrame",
                                                     "clMenuText",
                                                     "clWindowText",
                                                     "clCaptionText",
                                                     "clActiveBorder",
                                                     "clInactiveBorder",
                                                     "clAppWorkSpace",
                                                     "clHighlight",
                                                     "clHighlightText",
                                                     "clBtnFace",
                                                     "clBtnShadow",
                                                     "clGrayText",
                                                     "clBtnText",
                                                     "clInactiveCaptionText",
                                                     "clBtnHighlight",
                                                     "cl3DDkShadow",
                                                     "cl3DLight",
                                                     "clInfoText",
                                                     "clInfoBk",
                                                     "",
                                                     "clHotLight",
                                                     "clGradientActiveCaption",
                                                     "clGradientInactiveCaption",
                                                     "clMenuHighlight",
                                                     "clMenuBar"};

struct FontSizeRow {
  int html;
  int points;
};
// 12 points appear twice, for sizes 0 and 3. The searches take the first match, so a search by
// points must skip row 0 if it is to find 3.
constexpr FontSizeRow kFontSizes[] = {{0, 12}, {1, 8}, {2, 10}, {3, 12}, {4, 14}, {5, 18}, {6, 24}, {7, 36}};

int clampPoints(int p) {
  return std::clamp(p, 6, 72);
}

std::optional<int> toInt(const std::string& text) {
  std::int32_t v = 0;
  if (!TryReadInteger(Trim(text), v)) return std::nullopt;
  return v;
}

// The casts matter: tolower is undefined for negative values, which a plain char can hold for
// non-ASCII bytes.
bool endsWithPt(const std::string& t) {
  return t.size() >= 2 && std::tolower(static_cast<unsigned char>(t[t.size() - 2])) == 'p' &&
         std::tolower(static_cast<unsigned char>(t.back())) == 't';
}

std::optional<int> pointsOfHtmlSize(int html) {
  for (const FontSizeRow& r : kFontSizes)
    if (r.html == html) return r.points;
  return std::nullopt;
}

bool isHtmlSize(int n) {
  return pointsOfHtmlSize(n).has_value();
}

}  // namespace

void SetSystemColorResolver(TSystemColorResolver r) {
  resolver() = std::move(r);
}

TColor ColorToRGB(TColor color) {
  if (!IsSystemColor(color)) return color;
  // The low byte is the index, so it can be as high as 255. A resolver gets it unchecked; the
  // table is read just below COLOR_COUNT, and higher indexes give 0, which is black.
  const int index = color & 0xFF;
  if (resolver()) return resolver()(index);
  TColor rgb = 0;
  if (index < COLOR_COUNT) ColorFromIdent(kSystemColorIdents[index], rgb);
  return rgb;
}

bool IsHtmlColorName(const std::string& text) {
  TColor unused;
  return HtmlColorFromName(Trim(text), unused);
}

bool IsValidHtmlColor(const std::string& text) {
  if (IsHtmlColorName(text)) return true;
  const std::string t = Trim(text);
  if (t.empty() || t == "#") return false;
  // A "#" may stand in first place only, and the number of digits is not checked: "F" and "#12AB"
  // pass, "12#3" does not.
  for (size_t i = 0; i < t.size(); ++i) {
    const char c = t[i];
    if (i == 0 && c == '#') continue;
    if (!std::isxdigit(static_cast<unsigned char>(c))) return false;
  }
  return true;
}

TColor HtmlColorToColor(const std::string& text) {
  // Only the "#" form forgives blanks around it; the rest is read as given.
  return IsValidHtmlColor(text) ? ParseHtmlColor(text) : clNone;
}

TColor TextToColorOrNone(const std::string& text) {
  return text.empty() ? clNone : HtmlColorToColor(text);
}

// The name follows the current value of a system colour, so it can change with the resolver.
std::string ColorToHtmlName(TColor color) {
  const std::string name = HtmlColorNameOf(ColorToRGB(color));
  return name.empty() ? ColorToHexText(color) : name;
}

std::string ColorToHexText(TColor color) {
  const TColor rgb = ColorToRGB(color);
  // Red sits in the low byte, so the bytes are written in reverse: $000080FF becomes "#FF8000".
  return Format("#%.2X%.2X%.2X", rgb & 0xFF, (rgb >> 8) & 0xFF, (rgb >> 16) & 0xFF);
}

int ParseFontSize(const std::string& text) {
  const std::string t = Trim(text);
  if (t.empty()) return 10;
  const size_t paren = t.find('(');
  if (paren == std::string::npos) {
    if (endsWithPt(t)) return clampPoints(toInt(t.substr(0, t.size() - 2)).value_or(12));
    int n = toInt(t).value_or(10);
    if (n < 0) n = 10;
    // 0 to 7 are HTML sizes and larger numbers are points: "5" gives 18, "9" gives 9 and "100"
    // gives 72.
    return pointsOfHtmlSize(n).value_or(clampPoints(n));
  }
  // Reads just the part before the parenthesis, so "4  (14 pt)" gives 14. A number outside the
  // table, or none, gives 36.
  return pointsOfHtmlSize(toInt(t.substr(0, paren)).value_or(10)).value_or(36);
}

std::string FontSizeDisplayText(int points) {
  const int p = clampPoints(points);
  for (const FontSizeRow& r : kFontSizes) {
    if (r.html != 0 && r.points == p)
      return std::to_string(r.html) + "  (" + (p < 10 ? "  " : "") + std::to_string(p) + " pt)";
  }
  return std::to_string(p) + "pt";
}

// Neither clamps nor skips row 0: 12 gives 0, and 11 or 100 gives -1.
int HtmlSizeForPoints(int points) {
  for (const FontSizeRow& r : kFontSizes)
    if (r.points == points) return r.html;
  return -1;
}

// 14 becomes "4", 15 becomes "15pt" and 100 becomes "72pt".
std::string FontSizeToHtmlText(int points) {
  // Row 0 only stands for "no size given": 12 points are written as 3.
  const int p = clampPoints(points);
  for (const FontSizeRow& r : kFontSizes)
    if (r.html != 0 && r.points == p) return std::to_string(r.html);
  return std::to_string(p) + "pt";
}

std::string NormalizeFontSizeText(const std::string& text) {
  // Empty text stays empty, so a missing size is not turned into a real one.
  if (text.empty()) return text;
  const std::string t = Trim(text);
  const size_t paren = t.find('(');
  if (paren == std::string::npos) {
    if (endsWithPt(t)) return std::to_string(clampPoints(toInt(t.substr(0, t.size() - 2)).value_or(12))) + "pt";
    const std::optional<int> n = toInt(t);
    // Size 2 is 10 points, the same size ParseFontSize falls back to for such text.
    if (!n || *n < 0) return "2";
    if (isHtmlSize(*n)) return std::to_string(*n);
    return std::to_string(clampPoints(*n)) + "pt";
  }
  const std::optional<int> n = toInt(t.substr(0, paren));
  if (!n || *n < 0) return "3";
  // "5 (18 pt)" becomes "5". A number outside the table becomes "36", which ParseFontSize reads as
  // 36 points.
  return isHtmlSize(*n) ? std::to_string(*n) : "36";
}

}  // namespace qx
