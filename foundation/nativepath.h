#pragma once
// The file-system boundary. Inside the studio absolute paths keep the studio's
// notation: backslash separators and the pseudo drive "Z:" for the native root
// ("Z:\home\me\a.png" stands for "/home/me/a.png"). Only calls that touch the
// disk convert, through these two helpers.

#include <string>
#include <string_view>

namespace qx {

// "Z:\home\me\a.png" -> "/home/me/a.png"; a relative path only changes its
// separators. Other drive letters have no native root and keep their text
// (with "/" separators), so they can never reach outside a checked root.
std::string ToNativePath(std::string_view studioPath);

// "/home/me/a.png" -> "Z:\home\me\a.png"; a relative path only changes its separators.
std::string FromNativePath(std::string_view nativePath);

}  // namespace qx
