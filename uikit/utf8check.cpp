#include "uikit/utf8check.h"

#include <string>

namespace qx {

namespace {

struct TLeadClass {
  int continuations;
  unsigned char secondLow, secondHigh;
};

// False for a byte that starts no sequence.
bool LeadClassOf(unsigned char b, TLeadClass& c) {
  if (b >= 0xC2 && b <= 0xDF)
    c = {1, 0x80, 0xBF};
  else if (b == 0xE0)
    c = {2, 0xA0, 0xBF};
  else if (b >= 0xE1 && b <= 0xEF)
    c = {2, 0x80, 0xBF};
  else if (b == 0xF0)
    c = {3, 0x90, 0xBF};
  else if (b >= 0xF1 && b <= 0xF4)
    c = {3, 0x80, 0xBF};
  else
    return false;
  return true;
}

}  // namespace

bool LooksLikeUtf8(std::string_view sample, std::string_view following) {
  if (sample.empty()) return false;
  std::string text(sample);
  bool allAscii = true;
  std::size_t pos = 0;
  while (pos < text.size()) {
    const auto b = static_cast<unsigned char>(text[pos]);
    if (b <= 0x7F) {
      ++pos;
      continue;
    }
    allAscii = false;
    // A continuation byte with no lead before it is no UTF-8: an 8-bit file
    // whose only high byte is "\xA3" would otherwise be decoded and lose it.
    if (b <= 0xC1) return false;
    TLeadClass c;
    if (!LeadClassOf(b, c)) return false;
    const std::size_t n = static_cast<std::size_t>(c.continuations);
    if (pos + n >= text.size()) {
      // Cut at the end of the sample: the caller's next bytes complete it.
      if (following.size() < n) return false;
      text.append(following.substr(0, n));
    }
    const auto second = static_cast<unsigned char>(text[pos + 1]);
    if (second < c.secondLow || second > c.secondHigh) return false;
    for (std::size_t i = 2; i <= n; ++i) {
      const auto next = static_cast<unsigned char>(text[pos + i]);
      if (next < 0x80 || next > 0xBF) return false;
    }
    pos += n + 1;
  }
  return !allAscii;
}

}  // namespace qx
