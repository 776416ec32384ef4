#include "foundation/colorutils.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <optional>

namespace qx {

namespace {

TSystemColorResolver& resolver() {
  static TSystemColorResolver r;
  return r;
}

constexpr TColor BGR(int r, int g, int b) {
  return (b << 16) | (g << 8) | r;
}

// A light desktop scheme, used when no palette is at hand.
constexpr TColor kDefaultSystemColors[COLOR_COUNT] = {
    BGR(200, 200, 200), BGR(0, 0, 0),       BGR(153, 180, 209), BGR(191, 205, 219), BGR(240, 240, 240),
    BGR(255, 255, 255), BGR(100, 100, 100), BGR(0, 0, 0),       BGR(0, 0, 0),       BGR(0, 0, 0),
    BGR(180, 180, 180), BGR(244, 247, 252), BGR(171, 171, 171), BGR(51, 153, 255),  BGR(255, 255, 255),
    BGR(240, 240, 240), BGR(160, 160, 160), BGR(109, 109, 109), BGR(0, 0, 0),       BGR(67, 78, 84),
    BGR(255, 255, 255), BGR(105, 105, 105), BGR(227, 227, 227), BGR(0, 0, 0),       BGR(255, 255, 225),
    BGR(0, 0, 0),       BGR(0, 102, 204),   BGR(185, 209, 234), BGR(215, 228, 242), BGR(51, 153, 255),
    BGR(240, 240, 240)};

struct FontSizeRow {
  int html;
  int points;
};
constexpr FontSizeRow kFontSizes[] = {{0, 12}, {1, 8}, {2, 10}, {3, 12}, {4, 14}, {5, 18}, {6, 24}, {7, 36}};

int clampPoints(int p) {
  return std::clamp(p, 6, 72);
}

std::string trim(const std::string& s) {
  size_t b = 0, e = s.size();
  while (b < e && static_cast<unsigned char>(s[b]) <= ' ') ++b;
  while (e > b && static_cast<unsigned char>(s[e - 1]) <= ' ') --e;
  return s.substr(b, e - b);
}

std::optional<int> toInt(const std::string& text) {
  const std::string t = trim(text);
  if (t.empty()) return std::nullopt;
  const char* first = t.data();
  if (*first == '+') ++first;
  int v = 0;
  const auto [end, ec] = std::from_chars(first, t.data() + t.size(), v);
  if (ec != std::errc() || end != t.data() + t.size()) return std::nullopt;
  return v;
}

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
  const int index = color & 0xFF;
  if (resolver()) return resolver()(index);
  return index < COLOR_COUNT ? kDefaultSystemColors[index] : 0;
}

int ParseFontSize(const std::string& text) {
  const std::string t = trim(text);
  if (t.empty()) return 10;
  const size_t paren = t.find('(');
  if (paren == std::string::npos) {
    if (endsWithPt(t)) return clampPoints(toInt(t.substr(0, t.size() - 2)).value_or(12));
    int n = toInt(t).value_or(10);
    if (n < 0) n = 10;
    return pointsOfHtmlSize(n).value_or(clampPoints(n));
  }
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

int HtmlSizeForPoints(int points) {
  for (const FontSizeRow& r : kFontSizes)
    if (r.points == points) return r.html;
  return -1;
}

std::string FontSizeToHtmlText(int points) {
  // Row 0 only stands for "no size given": 12 points are written as 3.
  const int p = clampPoints(points);
  for (const FontSizeRow& r : kFontSizes)
    if (r.html != 0 && r.points == p) return std::to_string(r.html);
  return std::to_string(p) + "pt";
}

std::string NormalizeFontSizeText(const std::string& text) {
  if (text.empty()) return text;
  const std::string t = trim(text);
  const size_t paren = t.find('(');
  if (paren == std::string::npos) {
    if (endsWithPt(t)) return std::to_string(clampPoints(toInt(t.substr(0, t.size() - 2)).value_or(12))) + "pt";
    const std::optional<int> n = toInt(t);
    if (!n || *n < 0) return "2";
    if (isHtmlSize(*n)) return std::to_string(*n);
    return std::to_string(clampPoints(*n)) + "pt";
  }
  const std::optional<int> n = toInt(t.substr(0, paren));
  if (!n || *n < 0) return "3";
  return isHtmlSize(*n) ? std::to_string(*n) : "36";
}

}  // namespace qx
