#pragma once
// The marker texts of the Roman and alphabetic numbering styles, for the
// numbered list-item tables of rich text.

#include <string>

namespace qx {

// Upper-case Roman numeral; no upper limit (4000 is MMMM); "" below 1.
std::string IntToRoman(int n);
std::string IntToRomanLower(int n);
// Upper-case letters in bijective base 26 (1 A, 26 Z, 27 AA); "A" below 1.
std::string IntToAlpha(int n);

}  // namespace qx
