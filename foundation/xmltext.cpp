/*
 * Turns bytes and text into the forms the compiler reads and writes. Decoding runs from a
 * byte-order mark test through UTF-16 or 8-bit conversion, and both conversions build their output
 * with AppendUtf8CodePoint. The text helpers scan a string once and keep no state of their own,
 * but two of them depend on the installed hooks, and the path test depends on a list filled
 * beforehand. Generated files follow an optional sequence: set the old version aside, save over
 * it, drop what was not reused, then flush the file system once.
 */
#include "foundation/xmltext.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <atomic>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <vector>

#include "foundation/exceptions.h"
#include "foundation/format.h"
#include "foundation/nativepath.h"
#include "foundation/qtstring.h"

namespace qx {

namespace {

TXmlTextCompileHooks g_hooks;
std::vector<std::string> g_libraryFolders;

bool htmlMode() {
  return g_hooks.HtmlMode && g_hooks.HtmlMode();
}
bool compileInProgress() {
  return g_hooks.CompileInProgress && g_hooks.CompileInProgress();
}

// The length test comes first, so substr never gets a position past the end, where it would throw.
bool startsWith(std::string_view s, size_t at, std::string_view what) {
  return s.size() >= at + what.size() && s.substr(at, what.size()) == what;
}

// Only the text is folded, and only A to Z, so the pattern must be passed in lower case: "&#XA;"
// matches "&#xa;", but a pattern with a capital letter could never match.
bool startsWithNoCase(std::string_view s, size_t at, std::string_view what) {
  if (s.size() < at + what.size()) return false;
  for (size_t i = 0; i < what.size(); ++i) {
    char c = s[at + i];
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c + 32);
    if (c != what[i]) return false;
  }
  return true;
}

}  // namespace

// Does not check its argument: surrogates and values above 0x10FFFF would be encoded as invalid
// UTF-8, so callers must replace them first, as Utf16BytesToUtf8 does. Example for three bytes:
// U+20AC gives 0xE0 | 2, 0x80 | 0x02, 0x80 | 0x2C, that is E2 82 AC.
void AppendUtf8CodePoint(std::string& out, char32_t cp) {
  if (cp < 0x80) {
    out += static_cast<char>(cp);
  } else if (cp < 0x800) {
    out += static_cast<char>(0xC0 | (cp >> 6));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else if (cp < 0x10000) {
    out += static_cast<char>(0xE0 | (cp >> 12));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (cp >> 18));
    out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  }
}

namespace {

// Windows-1252 in the range 0x80..0x9F; the five unassigned bytes keep their C1 code.
constexpr char16_t kCp1252High[32] = {0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                      0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
                                      0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                      0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

}  // namespace

void SetXmlTextCompileHooks(TXmlTextCompileHooks hooks) {
  g_hooks = std::move(hooks);
}

// Entities already in the text are escaped again: "&lt;" becomes "&amp;lt;". Pass raw text, and
// only once.
std::string EscapeXmlContent(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (char c : text) {
    switch (c) {
      case '&': out += "&amp;"; break;
      case '>': out += "&gt;"; break;
      case '<': out += "&lt;"; break;
      default: out += c;
    }
  }
  return out;
}

std::string EscapeXmlAttribute(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (char c : text) {
    switch (c) {
      case '&': out += "&amp;"; break;
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      case '"': out += "&quot;"; break;
      default: out += c;
    }
  }
  return out;
}

std::string EscapeXmlText(std::string_view text) {
  // Asked once, so the whole text is treated alike and the hook is not called for each character.
  const bool keepApostrophe = htmlMode();
  std::string out;
  out.reserve(text.size());
  for (char c : text) {
    switch (c) {
      case '&': out += "&amp;"; break;
      case '\'':
        if (keepApostrophe)
          out += c;
        else
          out += "&apos;";
        break;
      case '>': out += "&gt;"; break;
      case '<': out += "&lt;"; break;
      case '"': out += "&quot;"; break;
      default: out += c;
    }
  }
  return out;
}

// Works in one pass and does not look at its own output again. Other entities are copied as they
// stand, so "&amp;nbsp;" stays unchanged.
std::string UnescapeSpaces(std::string_view text) {
  if (text.find('&') == std::string_view::npos) return std::string(text);
  std::string out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size();) {
    if (text[i] == '&') {
      if (startsWith(text, i, "&nbsp;")) {
        out += ' ';
        i += 6;
        continue;
      }
      if (startsWithNoCase(text, i, "&#x20;")) {
        out += ' ';
        i += 6;
        continue;
      }
      if (startsWithNoCase(text, i, "&#xa;")) {
        out += "\r\n";
        i += 5;
        continue;
      }
    }
    out += text[i++];
  }
  return out;
}

bool ContainsMacroCall(std::string_view text) {
  if (compileInProgress() && htmlMode()) return false;
  // The shortest call that can match, "$if(", has four characters.
  if (text.size() < 4) return false;
  if (text.find("***VOFD_INSERTION_POINT:") != std::string_view::npos) return true;
  static constexpr std::string_view names[] = {"bind(", "vof(", "if(", "xsl(", "repeat("};
  for (size_t i = text.find('$'); i != std::string_view::npos; i = text.find('$', i + 1)) {
    // In "$$bind(" the first "$" is followed by "$" and the second is skipped here, so a doubled
    // sign never counts as a call.
    if (i > 0 && text[i - 1] == '$') continue;
    for (std::string_view n : names)
      if (startsWith(text, i + 1, n)) return true;
  }
  return false;
}

// Returns a position that counts from 1, so a caller continues with the result plus 1. In
// "a(b,c),d" a search for "," from 1 skips the comma in the parentheses and returns 7. Nesting is
// counted from the start position, not from the start of the text, so the search should begin
// outside any bracket or quote.
int FindDelimiterOutsideNesting(std::string_view text, int from, char delimiter) {
  if (from < 1) from = 1;
  char quote = 0;
  std::vector<char> closers;  // expected closing characters, innermost last
  for (size_t i = static_cast<size_t>(from - 1); i < text.size(); ++i) {
    const char c = text[i];
    // Tested before the character is taken as an opener or quote, so a delimiter such as "(" is
    // still found at the outer level.
    if (c == delimiter && quote == 0 && closers.empty()) return static_cast<int>(i + 1);
    // Within quotes brackets have no meaning, and only the same quote character ends the run. An
    // unclosed quote hides the rest of the text and the result is 0.
    if (quote != 0) {
      if (c == quote) quote = 0;
      continue;
    }
    switch (c) {
      case '\'':
      case '"':
      case '\x0F':
      case '\x10': quote = c; continue;
      case '(': closers.push_back(')'); continue;
      case '[': closers.push_back(']'); continue;
      case '{': closers.push_back('}'); continue;
      case '\x0E': closers.push_back(';'); continue;
      default: break;
    }
    // Only the innermost expected closer counts. A stray one is ignored: in "a),b" the comma is
    // still found, at 3.
    if (!closers.empty() && c == closers.back()) closers.pop_back();
  }
  return 0;
}

void AddLibraryFolder(const std::string& name) {
  // An empty name would make every path a library path.
  if (!name.empty()) g_libraryFolders.push_back(name);
}

void ClearLibraryFolders() {
  g_libraryFolders.clear();
}

bool IsLibraryOrSystemPath(std::string_view path) {
  if (startsWith(path, 0, "\\cpn\\") || startsWith(path, 0, "\\sys\\")) return true;
  for (const std::string& folder : g_libraryFolders)
    if (startsWith(path, 0, folder)) return true;
  return false;
}

void SaveTextAsUtf8File(std::string_view text, const std::string& fileName, bool withDeclaration) {
  std::string bytes;
  if (withDeclaration && !text.empty()) bytes = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n";
  bytes += text;
  QSaveFile f(ToQString(ToNativePath(fileName)));
  // The order matters: commit, which puts the new file in place of the old one, is reached only
  // after every byte was accepted. If an earlier step fails, QSaveFile discards its temporary
  // file.
  const bool ok = f.open(QIODevice::WriteOnly) &&
                  f.write(bytes.data(), static_cast<qint64>(bytes.size())) == static_cast<qint64>(bytes.size()) &&
                  f.commit();
  if (!ok)
    throw EFileCreateError(
        Format("Cannot create file \"%s\". %s", ToDisplayPath(fileName), FromQString(f.errorString())));
}

namespace {

std::string SetAsideName(const std::string& nativeFile) {
  return nativeFile + ".~prev";
}

// A file set aside that may be written over: a plain file of one name, opened
// without following a link.
int OpenSetAside(const std::string& aside) {
  // O_NOFOLLOW makes the open fail on a symbolic link, so the write cannot land in a file
  // elsewhere.
  const int fd = ::open(aside.c_str(), O_WRONLY | O_NOFOLLOW | O_CLOEXEC);
  if (fd < 0) return -1;
  struct stat st;
  // Checks the opened file itself, not its name. With a second hard link, writing in place would
  // change the content under the other name too.
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || st.st_nlink != 1) {
    ::close(fd);
    return -1;
  }
  return fd;
}

}  // namespace

bool SetAsideGeneratedFile(const std::string& fileName) {
  const std::string target = ToNativePath(fileName);
  struct stat st;
  // lstat looks at the link itself, so a symbolic link is not mistaken for the regular file it
  // points to.
  if (::lstat(target.c_str(), &st) != 0) return false;
  // A link, a folder or a file of several names is deleted as before.
  if (!S_ISREG(st.st_mode) || st.st_nlink != 1 || ::rename(target.c_str(), SetAsideName(target).c_str()) != 0) {
    ::unlink(target.c_str());
    return false;
  }
  return true;
}

void DropSetAsideGeneratedFile(const std::string& fileName) {
  ::unlink(SetAsideName(ToNativePath(fileName)).c_str());
}

// Writes under a side name and renames at the end, so readers see the old file or the complete new
// one, never a part. The descriptor comes either from the set-aside version or from a new
// temporary file; from there on both take the same path.
void SaveGeneratedFile(std::string_view text, const std::string& fileName, bool withDeclaration) {
  static std::atomic<unsigned> counter{0};
  // The process id separates processes that write to the same folder, the atomic counter separates
  // threads and calls within one.
  static const long pid = static_cast<long>(::getpid());
  const auto fail = [&fileName](const std::string& why) {
    throw EFileCreateError(Format("Cannot create file \"%s\". %s", ToDisplayPath(fileName), why));
  };
  // A build writes thousands of these: plain system calls, one look at the
  // old file, no flush.
  std::string target = ToNativePath(fileName);
  struct stat existing;
  bool replaces = ::lstat(target.c_str(), &existing) == 0;
  if (replaces && S_ISLNK(existing.st_mode)) {
    // Through a link the linked file is written and the link stays.
    target = FromQString(QFileInfo(ToQString(target)).symLinkTarget());
    // A link whose target does not exist leaves this false, and the save then creates the target.
    replaces = ::stat(target.c_str(), &existing) == 0;
  }
  std::string temp;
  int fd = -1;
  bool overAside = false;
  // The set-aside version is tried only when nothing has the target name. It keeps its own
  // permission bits, so the fchmod below is not needed for it.
  if (!replaces) {
    temp = SetAsideName(target);
    fd = OpenSetAside(temp);
    overAside = fd >= 0;
  }
  // Skipped when the set-aside file was opened. Otherwise up to ten names are tried, and only
  // EEXIST leads to another; any other error ends the save at once, because fail throws.
  for (int attempt = 0; fd < 0; ++attempt) {
    // Unique within the folder; a name left by a crash only costs a retry.
    temp = target + ".~" + std::to_string(pid) + "-" + std::to_string(counter++);
    fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd >= 0) break;
    if (attempt == 9 || errno != EEXIST) fail(std::strerror(errno));
  }
  const auto write = [fd](std::string_view bytes) {
    while (!bytes.empty()) {
      const ssize_t n = ::write(fd, bytes.data(), bytes.size());
      // A signal may interrupt the call before anything is written; the same bytes are then tried
      // again. A short write continues with the rest.
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) return false;
      bytes.remove_prefix(static_cast<std::size_t>(n));
    }
    return true;
  };
  constexpr std::string_view kDeclaration = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n";
  bool ok = (!withDeclaration || text.empty() || write(kDeclaration)) && write(text);
  // Written over, the old file is cut to the new length.
  if (ok && overAside) {
    // The write position is the new length. If 120 bytes go over an old file of 500, the cut at
    // 120 removes the 380 old bytes that would otherwise follow the new text.
    const off_t length = ::lseek(fd, 0, SEEK_CUR);
    ok = length >= 0 && ::ftruncate(fd, length) == 0;
  }
  // The permission bits of the file it replaces (not the set-id and sticky bits).
  ok = ok && (!replaces || ::fchmod(fd, existing.st_mode & 0777) == 0);
  // Taken before close, which may change errno.
  std::string why = ok ? std::string() : std::string(std::strerror(errno));
  // close can report a write error that came late, so the rename waits for its result. An earlier
  // error keeps its own message.
  if (::close(fd) != 0 && ok) {
    ok = false;
    why = std::strerror(errno);
  }
  if (ok && ::rename(temp.c_str(), target.c_str()) != 0) {
    ok = false;
    why = std::strerror(errno);
  }
  if (!ok) {
    ::unlink(temp.c_str());
    fail(why);
  }
}

bool FlushGeneratedFiles(const std::string& fileName) {
  const std::string path = ToNativePath(fileName);
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return false;
#ifdef __linux__
  // Covers the whole file system that holds the descriptor, so one call serves all files of a
  // build there and a read-only descriptor is enough.
  const bool ok = ::syncfs(fd) == 0;
#else
  ::sync();
  // sync returns no result, so here only a failed open gives false.
  const bool ok = true;
#endif
  ::close(fd);
  return ok;
}

// Strict check: besides broken sequences it refuses overlong forms, surrogates and values above
// U+10FFFF. Empty input is valid.
bool IsValidUtf8(std::string_view bytes) {
  const auto* s = reinterpret_cast<const unsigned char*>(bytes.data());
  const size_t n = bytes.size();
  for (size_t i = 0; i < n;) {
    const unsigned char c = s[i];
    if (c < 0x80) {
      ++i;
      continue;
    }
    size_t len;
    char32_t cp;
    // C0 and C1 could only begin overlong forms of ASCII, so two-byte sequences need no range test
    // later.
    if (c >= 0xC2 && c <= 0xDF) {
      len = 2;
      cp = c & 0x1F;
    } else if (c >= 0xE0 && c <= 0xEF) {
      len = 3;
      cp = c & 0x0F;
    } else if (c >= 0xF0 && c <= 0xF4) {
      len = 4;
      cp = c & 0x07;
    } else {
      return false;
    }
    // Must come before the loop, which would otherwise read past the end when the text stops
    // inside a sequence.
    if (i + len > n) return false;
    for (size_t k = 1; k < len; ++k) {
      if ((s[i + k] & 0xC0) != 0x80) return false;
      cp = (cp << 6) | (s[i + k] & 0x3F);
    }
    // The value shows what the byte patterns do not: E0 80 80 decodes to 0, which is below 0x800
    // and so overlong, and ED A0 80 decodes to the surrogate D800.
    if ((len == 3 && cp < 0x800) || (len == 4 && (cp < 0x10000 || cp > 0x10FFFF)) || (cp >= 0xD800 && cp <= 0xDFFF))
      return false;
    i += len;
  }
  return true;
}

// Decides for the text as a whole: a single invalid byte makes all of it Windows-1252, including
// parts that would be valid UTF-8. Byte 80 goes through the table to U+20AC; from A0 up the byte
// is the code point, so E9 becomes C3 A9.
std::string EightBitToUtf8(std::string_view bytes) {
  if (IsValidUtf8(bytes)) return std::string(bytes);
  std::string out;
  out.reserve(bytes.size() + bytes.size() / 4);
  for (char ch : bytes) {
    const auto c = static_cast<unsigned char>(ch);
    if (c < 0x80)
      out += ch;
    else if (c < 0xA0)
      AppendUtf8CodePoint(out, kCp1252High[c - 0x80]);
    else
      AppendUtf8CodePoint(out, c);
  }
  return out;
}

std::string Utf16BytesToUtf8(std::string_view bytes, bool bigEndian) {
  const size_t n = bytes.size() / 2;
  auto unit = [&](size_t i) -> char32_t {
    const auto a = static_cast<unsigned char>(bytes[2 * i]);
    const auto b = static_cast<unsigned char>(bytes[2 * i + 1]);
    return bigEndian ? (a << 8) | b : (b << 8) | a;
  };
  std::string out;
  out.reserve(n);
  for (size_t i = 0; i < n; ++i) {
    char32_t u = unit(i);
    // The index test guards the look at the next unit, so a high surrogate at the very end falls
    // to the replacement below.
    if (u >= 0xD800 && u <= 0xDBFF && i + 1 < n && unit(i + 1) >= 0xDC00 && unit(i + 1) <= 0xDFFF) {
      // Each half carries ten bits: D83D DE00 gives 0x10000 + 0xF400 + 0x200 = 0x1F600. The extra
      // increment then skips the second half.
      u = 0x10000 + ((u - 0xD800) << 10) + (unit(i + 1) - 0xDC00);
      ++i;
    } else if (u >= 0xD800 && u <= 0xDFFF) {
      u = 0xFFFD;
    }
    AppendUtf8CodePoint(out, u);
  }
  return out;
}

std::string TextFileBytesToUtf8(std::string_view bytes) {
  if (bytes.size() >= 2 && bytes.substr(0, 2) == "\xFF\xFE") return Utf16BytesToUtf8(bytes.substr(2), false);
  if (bytes.size() >= 2 && bytes.substr(0, 2) == "\xFE\xFF") return Utf16BytesToUtf8(bytes.substr(2), true);
  // The mark is dropped but not relied on: the rest is still checked, and is read as Windows-1252
  // if it is not valid UTF-8.
  if (bytes.size() >= 3 && bytes.substr(0, 3) == "\xEF\xBB\xBF") bytes.remove_prefix(3);
  return EightBitToUtf8(bytes);
}

}  // namespace qx
