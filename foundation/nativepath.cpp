#include "foundation/nativepath.h"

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

}  // namespace qx
