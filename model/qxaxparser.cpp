#include "model/qxaxparser.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <utility>
#include <vector>

#include "foundation/eventlog.h"
#include "foundation/exceptions.h"
#include "foundation/format.h"
#include "foundation/nativepath.h"
#include "foundation/pathorganizer.h"
#include "foundation/qtstring.h"
#include "foundation/xmltext.h"
#include "model/dictionaries.h"

namespace qx {

namespace {

// Beyond the parser's own codes: the text ended with an element still open.
constexpr int kUnclosedElement = -1008;
// A file marked as UTF-8 that is not.
constexpr int kInvalidUtf8 = -1009;

// The offset of the first byte that does not belong to a well-formed UTF-8
// sequence (overlong forms, surrogates and values above U+10FFFF included); npos when none.
size_t FirstInvalidUtf8(std::string_view text) {
  size_t i = 0;
  while (i < text.size()) {
    const auto c = static_cast<unsigned char>(text[i]);
    size_t n = 0;
    unsigned min = 0, value = 0;
    if (c < 0x80) {
      ++i;
      continue;
    } else if ((c & 0xE0) == 0xC0) {
      n = 1, min = 0x80, value = c & 0x1F;
    } else if ((c & 0xF0) == 0xE0) {
      n = 2, min = 0x800, value = c & 0x0F;
    } else if ((c & 0xF8) == 0xF0) {
      n = 3, min = 0x10000, value = c & 0x07;
    } else {
      return i;
    }
    for (size_t k = 1; k <= n; ++k) {
      if (i + k >= text.size()) return i;
      const auto cc = static_cast<unsigned char>(text[i + k]);
      if ((cc & 0xC0) != 0x80) return i;
      value = (value << 6) | (cc & 0x3F);
    }
    if (value < min || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF)) return i;
    i += n + 1;
  }
  return std::string_view::npos;
}

// Plain 7-bit text, which is valid UTF-8 as it stands; most files are. Eight
// bytes at a time.
bool IsAscii(std::string_view text) {
  size_t i = 0;
  for (; i + 8 <= text.size(); i += 8) {
    std::uint64_t word;
    std::memcpy(&word, text.data() + i, sizeof word);
    if (word & 0x8080808080808080ull) return false;
  }
  for (; i < text.size(); ++i)
    if (static_cast<unsigned char>(text[i]) >= 0x80) return false;
  return true;
}

// Line and column of a byte, counted as the parser counts them.
void PositionOf(std::string_view text, size_t offset, int& line, int& column) {
  line = 1;
  column = 0;
  for (size_t i = 0; i < offset && i < text.size(); ++i) {
    ++column;
    if (text[i] == '\n' || (text[i] == '\r' && (i + 1 >= text.size() || text[i + 1] != '\n'))) {
      ++line;
      column = 0;
    }
  }
  ++column;
}

// The one place the include check learns its folders from: an included file
// must lie in the library folder or in the folder of the bound project.
struct IncludeRoots {
  std::string library;
  std::string project;
};

IncludeRoots includeRoots() {
  const TPathOrganizer& po = PathOrganizer();
  return {po.GetLibraryDir(), po.ProjectDir()};
}

// Backslashes, no "." or empty segments, ".." applied. Empty when ".." climbs
// above the start of the path.
std::string normalizePath(std::string path) {
  for (char& c : path)
    if (c == '/') c = '\\';
  std::string prefix;
  size_t i = 0;
  if (path.size() >= 2 && path[1] == ':') {
    prefix = path.substr(0, 2);
    i = 2;
  }
  if (i < path.size() && path[i] == '\\') prefix += '\\';
  std::vector<std::string> parts;
  while (i < path.size()) {
    size_t end = path.find('\\', i);
    if (end == std::string::npos) end = path.size();
    const std::string part = path.substr(i, end - i);
    if (part == "..") {
      if (parts.empty()) return {};
      parts.pop_back();
    } else if (!part.empty() && part != ".") {
      parts.push_back(part);
    }
    i = end + 1;
  }
  std::string out = prefix;
  for (size_t k = 0; k < parts.size(); ++k) {
    if (k) out += '\\';
    out += parts[k];
  }
  return out;
}

bool isInside(const std::string& file, const std::string& root) {
  if (root.empty()) return false;
  std::string r = normalizePath(root);
  if (r.empty()) return false;
  if (r.back() != '\\') r += '\\';
  if (file.compare(0, r.size(), r) != 0) return false;
  // A link inside the folder must not lead out of it.
  const QFileInfo f(ToQString(ToNativePath(file)));
  const QFileInfo d(ToQString(ToNativePath(r)));
  if (!f.exists() || !d.exists()) return true;
  const QString cf = f.canonicalFilePath();
  QString cd = d.canonicalFilePath();
  if (!cd.endsWith('/')) cd += '/';
  return cf.startsWith(cd);
}

std::string folderOf(const std::string& file) {
  const size_t slash = file.find_last_of("\\/");
  return slash == std::string::npos ? std::string() : file.substr(0, slash + 1);
}

bool startsWithNoCase(std::string_view s, size_t at, std::string_view what) {
  if (s.size() < at + what.size()) return false;
  for (size_t i = 0; i < what.size(); ++i) {
    char c = s[at + i];
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c + 32);
    char w = what[i];
    if (w >= 'A' && w <= 'Z') w = static_cast<char>(w + 32);
    if (c != w) return false;
  }
  return true;
}

// The first 80 characters declare encoding="UTF-8".
bool declaresUtf8(std::string_view text) {
  const std::string_view head = text.substr(0, 80);
  for (size_t i = 0; i < head.size(); ++i)
    if (startsWithNoCase(head, i, " encoding=\"")) return startsWithNoCase(text, i + 11, "UTF-8\"");
  return false;
}

// The whole of a regular file, with one open, one stat and the reads; false
// for anything else or when it cannot be opened.
bool ReadRegularFile(const std::string& nativePath, std::string& bytes) {
  const int fd = ::open(nativePath.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return false;
  struct Closer {
    int fd;
    ~Closer() { ::close(fd); }
  } closer{fd};
  struct stat st;
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) return false;
  // The size is a hint: a file that grows or shrinks meanwhile is read to its
  // end. One byte more lets the read that finds the end need no more room.
  bytes.resize(static_cast<size_t>(st.st_size) + 1);
  size_t done = 0;
  for (;;) {
    if (done == bytes.size()) bytes.resize(done + std::max<size_t>(4096, done / 2));
    const ssize_t n = ::read(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    if (n == 0) break;
    done += static_cast<size_t>(n);
  }
  bytes.resize(done);
  return true;
}

}  // namespace

bool TQXAXParser::ParseFile(const std::string& fileName) {
  fileName_ = fileName;
  // Reading needs no share mode here: other programs may go on writing.
  std::string bytes;
  if (ReadRegularFile(ToNativePath(fileName), bytes)) return ParseBytes(std::move(bytes));
  // What is not a plain readable file fails or reads as the toolkit has it.
  QFile f(ToQString(ToNativePath(fileName)));
  if (!f.open(QIODevice::ReadOnly))
    throw EFileOpenError(Format("Cannot open file \"%s\". %s", ToDisplayPath(fileName), FromQString(f.errorString())));
  return ParseStream(f);
}

bool TQXAXParser::ParseStream(QIODevice& stream) {
  const QByteArray bytes = stream.readAll();
  return ParseBytes(std::string(bytes.constData(), static_cast<size_t>(bytes.size())));
}

void TQXAXParser::translate(std::string& text) const {
  if (TranslationFileName.empty()) return;
  if (TDictPool* pool = DictPool()) {
    pool->SelectDictionary(TranslationFileName);
    pool->Translate(text);
  }
}

bool TQXAXParser::ParseBytes(std::string bytes) {
  if (bytes.empty()) return false;
  std::string text;
  const std::string_view b = bytes;
  if (b.substr(0, 2) == "\xFF\xFE" || b.substr(0, 2) == "\xFE\xFF") {
    text = Utf16BytesToUtf8(b.substr(2), b[0] == '\xFE');
    translate(text);
  } else if (b.substr(0, 3) == "\xEF\xBB\xBF") {
    // The mark promises UTF-8: bytes that are not are a damaged file, not text.
    if (const size_t bad = FirstInvalidUtf8(b.substr(3)); bad != std::string_view::npos) {
      int line = 1, column = 0;
      PositionOf(b.substr(3), bad, line, column);
      Error(ESAXError("The file is marked as UTF-8 but holds bytes that are not UTF-8.", kInvalidUtf8, line, column));
      return false;
    }
    text = bytes.substr(3);
    translate(text);
  } else if (declaresUtf8(b)) {
    // Files of the original platform declare UTF-8 and hold Windows-1252.
    if (IsAscii(b) || IsValidUtf8(b))
      text = std::move(bytes);
    else
      text = EightBitToUtf8(b);
    translate(text);
  } else {
    text = EightBitToUtf8(b);
    translate(text);
  }
  return Parse(text);
}

bool TQXAXParser::ParseText(const std::string& text, const std::string& fileName) {
  if (fileName.empty()) return false;
  fileName_ = fileName;
  return Parse(text);
}

TEXMLState TQXAXParser::GetState() const {
  TEXMLState s = State();
  if (including_ && child_) s.Path += child_->GetState().Path;
  return s;
}

void TQXAXParser::clearCollected() {
  chars_.clear();
  comment_.clear();
  cdata_.clear();
  raw_ = false;
  inCData_ = false;
}

void TQXAXParser::StartElement(std::string_view name, TESAXAttributes& attributes) {
  clearCollected();
  TECustomSAXParser::StartElement(name, attributes);
}

void TQXAXParser::EndElement(std::string_view name, bool accumulated) {
  TECustomSAXParser::EndElement(name, accumulated);
  if (OnEndElementData) {
    endName_.assign(name);
    OnEndElementData(endName_, chars_, accumulated || raw_, cdata_, comment_);
  }
  clearCollected();
}

void TQXAXParser::Characters(std::string_view text, bool accumulated) {
  if (inCData_) {
    cdata_ += text;
  } else if (accumulated) {
    chars_ = text;
    raw_ = true;
  } else if (!raw_) {
    AppendDecodedEntities(chars_, text);
  }
  TECustomSAXParser::Characters(text, accumulated);
}

void TQXAXParser::Comment(const std::string& text) {
  comment_ += text;
  TECustomSAXParser::Comment(text);
}

void TQXAXParser::EndDocument() {
  // A file cut short after a complete tag would otherwise read as whole.
  const TEXMLState& state = State();
  if (!state.Path.empty()) {
    const std::string open = state.Path.substr(state.Path.rfind('.') + 1);
    Error(ESAXError(Format("The document ends while element \"%s\" is still open.", open), kUnclosedElement, state.Line,
                    state.Column));
    return;
  }
  TECustomSAXParser::EndDocument();
}

void TQXAXParser::StartCData() {
  inCData_ = true;
  TECustomSAXParser::StartCData();
}

void TQXAXParser::EndCData() {
  inCData_ = false;
  TECustomSAXParser::EndCData();
}

void TQXAXParser::ProcessingInstruction(const std::string& target, const std::string& data) {
  if (target == "include")
    include(data);
  else
    TECustomSAXParser::ProcessingInstruction(target, data);
}

// <?include "name"?>: the named file, beside the current one, is read at this
// point of the document with the same element and error handlers.
void TQXAXParser::include(const std::string& data) {
  const std::string position = Format(" File \"%s\" Line \"%d\".", ToDisplayPath(fileName_), State().Line);
  const size_t q1 = data.find('"');
  const size_t q2 = q1 == std::string::npos ? std::string::npos : data.find('"', q1 + 1);
  const std::string name = q2 == std::string::npos ? std::string() : data.substr(q1 + 1, q2 - q1 - 1);
  if (name.empty()) {
    GetEventHandler()->AddEvent("An include names no file." + position, 3);
    return;
  }
  const std::string file = normalizePath(folderOf(fileName_) + name);
  const IncludeRoots roots = includeRoots();
  if (file.empty() || !(isInside(file, roots.library) || isInside(file, roots.project))) {
    GetEventHandler()->AddEvent(
        Format("The included file \"%s\" lies outside the library folder and the project folder; it is not read.",
               ToDisplayPath(file.empty() ? name : file)) +
            position,
        3);
    return;
  }
  for (const TQXAXParser* p = this; p; p = p->parent_) {
    if (normalizePath(p->fileName_) == file) {
      GetEventHandler()->AddEvent(
          Format("The included file \"%s\" includes itself; it is not read again.", ToDisplayPath(file)) + position, 3);
      return;
    }
  }
  TQXAXParser child;
  child.parent_ = this;
  child.OnStartElement = OnStartElement;
  child.OnEndElement = OnEndElement;
  child.OnEndElementData = OnEndElementData;
  child.OnError = OnError;
  struct Including {
    TQXAXParser& p;
    ~Including() {
      p.including_ = false;
      p.child_ = nullptr;
    }
  } guard{*this};
  including_ = true;
  child_ = &child;
  child.ParseFile(file);
}

}  // namespace qx
