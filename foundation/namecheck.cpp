/*
 * Validates typed names, URL paths, hosts and ports by scanning their characters, and shortens a
 * path until the caller's measuring function accepts it. The checks only answer with a bool, so
 * insisting on a value and telling the user, for instance through ShowWarning, are left to the
 * caller. ShortenPathToWidth keeps drive, folder and name apart and applies CutFirstFolder to the
 * folder again and again.
 */
#include "foundation/namecheck.h"

#include "foundation/strutils.h"
#include "foundation/uiservices.h"

namespace qx {

namespace {

bool IsLetter(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}
bool IsDigit(char c) {
  return c >= '0' && c <= '9';
}
bool Contains(std::string_view s, std::string_view part) {
  return s.find(part) != std::string_view::npos;
}

// One shortening step of a folder: the first folder name gives way to "...\".
void CutFirstFolder(std::string& folder) {
  if (folder == "\\") {
    folder.clear();
    return;
  }
  const bool root = !folder.empty() && folder[0] == '\\';
  if (root) folder.erase(0, 1);
  // These four characters are the "...\" of the step before: "...\b\c\" becomes "b\c\" here and
  // "...\c\" below, so the dots do not pile up.
  if (!folder.empty() && folder[0] == '.') folder.erase(0, 4);
  const std::size_t p = folder.find('\\');
  folder = p == std::string::npos ? std::string() : "...\\" + folder.substr(p + 1);
  if (root) folder.insert(0, "\\");
}

}  // namespace

bool IsValidIdentifierName(std::string_view name) {
  const std::string n = Trim(name);
  if (n.empty()) return true;
  if (!IsLetter(n[0]) && n[0] != '_') return false;
  for (char c : n)
    if (!IsLetter(c) && !IsDigit(c) && c != '_' && c != '-' && c != '.') return false;
  return true;
}

bool IsValidUrlPath(std::string_view path) {
  const std::string p = Trim(path);
  if (p.empty() || p == "/") return true;
  if (p[0] != '/' || p.size() < 2) return false;
  if (p.back() == '/' || p.back() == '.') return false;
  if (Contains(p, "//") || Contains(p, "...") || StartsWithText(p, "..")) return false;
  return p.find_first_of(":|*?\"<>\\") == std::string::npos;
}

bool IsValidHostAddress(std::string_view text) {
  std::string t = Trim(text);
  if (t.empty()) return true;
  if (Contains(t, "..") || Contains(t, ".-") || Contains(t, "-.")) return false;
  if (t.front() == '.' || t.back() == '.' || t.back() == '/') return false;
  const std::size_t scheme = t.find("//");
  if (scheme != std::string::npos) {
    const std::string before = t.substr(0, scheme);
    if (before != "http:" && before != "ftp:") return false;
    t.erase(0, scheme + 2);
  }
  if (t.empty() || t[0] == '/' || Contains(t, "//")) return false;
  for (char c : t)
    if (!IsLetter(c) && !IsDigit(c) && c != '-' && c != '.' && c != '/') return false;
  return true;
}

bool IsValidPortText(std::string_view text) {
  const std::string t = Trim(text);
  if (t.empty()) return true;
  long value = 0;
  for (char c : t) {
    if (!IsDigit(c)) return false;
    value = value * 10 + (c - '0');
    // Leaving at the first value above 65535 keeps a long run of digits from overflowing. Leading
    // zeros pass: "0080" counts as 80.
    if (value > 65535) return false;
  }
  return value >= 1;
}

void ShowWarning(const std::string& message) {
  QXMessageDlg("", message, TMsgDlgType::mtWarning, mbOKOnly);
}

std::string ShortenPathToWidth(std::string_view path, const std::function<int(const std::string&)>& textWidth,
                               int maxWidth) {
  const std::size_t slash = path.rfind('\\');
  std::string folder = slash == std::string_view::npos ? std::string() : std::string(path.substr(0, slash + 1));
  const std::string name(slash == std::string_view::npos ? path : path.substr(slash + 1));
  std::string drive;
  if (folder.size() >= 2 && folder[1] == ':') {
    drive = folder.substr(0, 2);
    folder.erase(0, 2);
  }
  while ((!folder.empty() || !drive.empty()) && textWidth(drive + folder + name) > maxWidth) {
    // Only the drive is left to give up: "c:\...\a.txt" turns into "...\a.txt", and the next round
    // drops "...\" too. With folder and drive both empty the loop ends, even if the bare name is
    // still wider than maxWidth.
    if (folder == "\\...\\") {
      drive.clear();
      folder = "...\\";
    } else if (!folder.empty()) {
      CutFirstFolder(folder);
    } else {
      drive.clear();
    }
  }
  return drive + folder + name;
}

}  // namespace qx
