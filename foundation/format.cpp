#include "foundation/format.h"

#include <cinttypes>
#include <cstdio>

namespace qx {

long long FormatArg::asInt() const {
  switch (kind_) {
    case Kind::Int: return i_;
    case Kind::UInt: return static_cast<long long>(u_);
    case Kind::Float: return static_cast<long long>(f_);
    default: return 0;
  }
}

unsigned long long FormatArg::asUInt() const {
  switch (kind_) {
    case Kind::Int: return static_cast<unsigned long long>(i_);
    case Kind::UInt: return u_;
    case Kind::Float: return static_cast<unsigned long long>(f_);
    case Kind::Pointer: return reinterpret_cast<std::uintptr_t>(p_);
    default: return 0;
  }
}

double FormatArg::asFloat() const {
  switch (kind_) {
    case Kind::Int: return static_cast<double>(i_);
    case Kind::UInt: return static_cast<double>(u_);
    case Kind::Float: return f_;
    default: return 0;
  }
}

std::string FormatArg::asText() const {
  switch (kind_) {
    case Kind::Text: return std::string(s_);
    case Kind::Int: return std::to_string(i_);
    case Kind::UInt: return std::to_string(u_);
    case Kind::Float: {
      char buf[64];
      std::snprintf(buf, sizeof buf, "%g", f_);
      return buf;
    }
    case Kind::Pointer: {
      char buf[32];
      std::snprintf(buf, sizeof buf, "%p", p_);
      return buf;
    }
  }
  return {};
}

namespace {

void pad(std::string& out, const std::string& piece, bool left, int width) {
  int fill = width - static_cast<int>(piece.size());
  if (fill > 0 && !left) out.append(fill, ' ');
  out += piece;
  if (fill > 0 && left) out.append(fill, ' ');
}

}  // namespace

std::string FormatList(std::string_view fmt, std::initializer_list<FormatArg> args) {
  std::string out;
  out.reserve(fmt.size() + 16 * args.size());
  auto next = args.begin();
  for (size_t i = 0; i < fmt.size(); ++i) {
    char c = fmt[i];
    if (c != '%') {
      out += c;
      continue;
    }
    if (i + 1 < fmt.size() && fmt[i + 1] == '%') {
      out += '%';
      ++i;
      continue;
    }
    size_t j = i + 1;
    bool left = false;
    if (j < fmt.size() && fmt[j] == '-') {
      left = true;
      ++j;
    }
    int width = 0;
    while (j < fmt.size() && fmt[j] >= '0' && fmt[j] <= '9') width = width * 10 + (fmt[j++] - '0');
    int prec = -1;
    if (j < fmt.size() && fmt[j] == '.') {
      ++j;
      prec = 0;
      while (j < fmt.size() && fmt[j] >= '0' && fmt[j] <= '9') prec = prec * 10 + (fmt[j++] - '0');
    }
    if (j >= fmt.size()) {  // a dangling "%" is copied as it stands
      out.append(fmt.substr(i));
      break;
    }
    char conv = fmt[j];
    if (next == args.end()) {  // too few arguments: keep the directive visible
      out.append(fmt.substr(i, j - i + 1));
      i = j;
      continue;
    }
    const FormatArg& a = *next++;
    char buf[128];
    std::string piece;
    switch (conv) {
      case 's':
        piece = a.asText();
        if (prec >= 0 && static_cast<size_t>(prec) < piece.size()) piece.resize(prec);
        break;
      case 'd':
        std::snprintf(buf, sizeof buf, "%.*lld", prec < 0 ? 1 : prec, a.asInt());
        piece = buf;
        break;
      case 'u':
        std::snprintf(buf, sizeof buf, "%.*llu", prec < 0 ? 1 : prec, a.asUInt());
        piece = buf;
        break;
      case 'x':
      case 'X':
        // Hexadecimal is written in upper case whichever letter is used.
        std::snprintf(buf, sizeof buf, "%.*llX", prec < 0 ? 1 : prec, a.asUInt());
        piece = buf;
        break;
      case 'f':
      case 'g':
      case 'e': {
        char directive[8] = {'%', '.', '*', conv, 0};
        std::snprintf(buf, sizeof buf, directive, prec < 0 ? (conv == 'g' ? 15 : 2) : prec, a.asFloat());
        piece = buf;
        break;
      }
      case 'p':
        std::snprintf(buf, sizeof buf, "%p", a.asPointer());
        piece = buf;
        break;
      default:
        piece = std::string(fmt.substr(i, j - i + 1));
        --next;
        break;
    }
    pad(out, piece, left, width);
    i = j;
  }
  return out;
}

}  // namespace qx
