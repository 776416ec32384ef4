/*
 * Builds numerals by repeated subtraction and letters by repeated division, most significant part
 * first; the lower-case form is made from the upper-case one.
 */
#include "foundation/richdoc/richnumbers.h"

#include <algorithm>
#include <cctype>

namespace qx {

std::string IntToRoman(int n) {
  // Values must fall, pairs such as CM included, for the greedy loop: 1994 gives M, CM, XC, IV.
  static const struct {
    int value;
    const char* symbol;
  } kTable[] = {{1000, "M"}, {900, "CM"}, {500, "D"}, {400, "CD"}, {100, "C"}, {90, "XC"}, {50, "L"},
                {40, "XL"},  {10, "X"},   {9, "IX"},  {5, "V"},    {4, "IV"},  {1, "I"}};
  std::string out;
  for (const auto& row : kTable)
    while (n >= row.value) {
      out += row.symbol;
      n -= row.value;
    }
  return out;
}

std::string IntToRomanLower(int n) {
  std::string out = IntToRoman(n);
  std::transform(out.begin(), out.end(), out.begin(), [](unsigned char c) { return std::tolower(c); });
  return out;
}

std::string IntToAlpha(int n) {
  if (n < 1) return "A";
  std::string out;
  while (n > 0) {
    // Digits run from 1 to 26, hence n - 1: 28 gives B, then 1 gives A in front, so AB.
    out.insert(out.begin(), static_cast<char>('A' + (n - 1) % 26));
    n = (n - 1) / 26;
  }
  return out;
}

}  // namespace qx
