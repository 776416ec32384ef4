#pragma once
// The file-system boundary. Inside the studio absolute paths keep the studio's
// notation: backslash separators and the pseudo drive "Z:" for the native root
// ("Z:\home\me\a.png" stands for "/home/me/a.png"). Only calls that touch the
// disk convert, through these two helpers.
//
// Every path a person reads (window, tab and dialog captions, fields, lists,
// the status bar, messages, the build log) is shown in the native form too,
// through ToDisplayPath, and a path typed into a field is taken back with
// FromDisplayPath; the drive form stays inside the code and in stored files.

#include <string>
#include <string_view>

namespace qx {

// "Z:\home\me\a.png" -> "/home/me/a.png"; a relative path only changes its
// separators. Other drive letters have no native root and keep their text
// (with "/" separators), so they can never reach outside a checked root.
std::string ToNativePath(std::string_view studioPath);

// "/home/me/a.png" -> "Z:\home\me\a.png"; a relative path only changes its separators.
std::string FromNativePath(std::string_view nativePath);

// The form a person reads: the native one, a path a file manager takes.
// "Z:\home\me\a.png" -> "/home/me/a.png"; a project path ":\Shop\home.qxpa"
// and a library path "\cpn\nav.qxel" become the native full path in the bound
// project's or the library's folder (left as they are while that folder is
// not known); a web path "/a/b" stays as it is.
std::string ToDisplayPath(std::string_view studioPath);
// A typed path, native ("/home/me/a.xml") or already in the studio's form.
inline std::string FromDisplayPath(std::string_view typedPath) {
  return FromNativePath(typedPath);
}

}  // namespace qx
