#include "foundation/nativepath.h"

#include "foundation/pathorganizer.h"

namespace qx {

std::string ToNativePath(std::string_view p) {
  std::string out;
  if (p.size() >= 2 && (p[0] == 'Z' || p[0] == 'z') && p[1] == ':') {
    p.remove_prefix(2);
    if (p.empty() || (p[0] != '\\' && p[0] != '/')) out = "/";
  }
  out.reserve(out.size() + p.size());
  for (char c : p) out += c == '\\' ? '/' : c;
  return out;
}

std::string FromNativePath(std::string_view p) {
  std::string out;
  if (!p.empty() && p[0] == '/') out = "Z:";
  out.reserve(out.size() + p.size());
  for (char c : p) out += c == '/' ? '\\' : c;
  return out;
}

std::string ToDisplayPath(std::string_view p) {
  // Asking never makes the organizer: a path shown before it exists (or in
  // the editor, which has none) keeps its notation, which no native path has.
  if (p.size() >= 2 && p[0] == ':' && p[1] == '\\') {
    const std::string folder = PathOrganizerExists() ? PathOrganizer().ProjectDir() : std::string();
    return folder.empty() ? std::string(p) : ToNativePath(folder + std::string(p.substr(2)));
  }
  if (!p.empty() && p[0] == '\\' && (p.size() < 2 || p[1] != '\\')) {
    const std::string folder = PathOrganizerExists() ? PathOrganizer().GetLibraryDir() : std::string();
    return folder.empty() ? std::string(p) : ToNativePath(folder + std::string(p.substr(1)));
  }
  return ToNativePath(p);
}

}  // namespace qx
