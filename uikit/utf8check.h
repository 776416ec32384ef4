#pragma once
// Tells a UTF-8 file from one in a single-byte code page by its first bytes,
// for files that carry no byte-order mark.

#include <string_view>

namespace qx {

// True when Text holds at least one non-ASCII byte and every multi-byte
// sequence in it is well-formed. Following is what comes after the sample in
// the file: a sequence cut at the end of Text is completed from it. A stray
// continuation byte (one with no lead) is no UTF-8.
bool LooksLikeUtf8(std::string_view text, std::string_view following);

}  // namespace qx
