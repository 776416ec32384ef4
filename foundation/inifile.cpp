/*
 * Reads and edits INI files as lists of lines, so that comments, blank lines and order survive a
 * write. Each call loads the file again through IniText and keeps nothing afterwards, so outside
 * changes are seen but every read costs a full parse. A lookup finds the section header first and
 * then the key between it and the next header. Writes change the loaded lines and save the whole
 * file.
 */
#include "foundation/inifile.h"

#include <QFile>
#include <QSaveFile>
#include <optional>
#include <string_view>

#include "foundation/exceptions.h"
#include "foundation/format.h"
#include "foundation/nativepath.h"
#include "foundation/qtstring.h"
#include "foundation/strutils.h"

namespace qx {

namespace {

// The result points into the caller's characters, so it must not outlive them.
std::string_view TrimView(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
  return s;
}

// Folds only the letters A to Z, independent of locale; other bytes, such as those of UTF-8
// letters, must match exactly.
bool SameName(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    unsigned char x = a[i], y = b[i];
    if (x >= 'A' && x <= 'Z') x += 'a' - 'A';
    if (y >= 'A' && y <= 'Z') y += 'a' - 'A';
    if (x != y) return false;
  }
  return true;
}

// The file as lines, so that a write changes one line and keeps the rest.
struct IniText {
  std::vector<std::string> lines;
  std::string eol = "\n";
  bool bom = false;
  bool exists = false;

  static IniText Load(const std::string& fileName) {
    IniText t;
    QFile f(ToQString(ToNativePath(fileName)));
    // A file that cannot be opened gives no lines rather than an error, so reads fall back to
    // their defaults.
    if (!f.open(QIODevice::ReadOnly)) return t;
    t.exists = true;
    QByteArray data = f.readAll();
    // The view refers to the bytes in data; each line is copied into the list before data goes
    // away.
    std::string_view s(data.constData(), static_cast<size_t>(data.size()));
    if (s.substr(0, 3) == "\xEF\xBB\xBF") {
      t.bom = true;
      s.remove_prefix(3);
    }
    bool crlf = false;
    while (!s.empty()) {
      size_t nl = s.find('\n');
      std::string_view line = s.substr(0, nl);
      if (!line.empty() && line.back() == '\r') {
        line.remove_suffix(1);
        // A single CRLF line is enough for the whole file to be saved with CRLF.
        crlf = true;
      }
      t.lines.emplace_back(line);
      // Keeps a last line that has no line break. If the text ends with a break, the loop stops on
      // the empty rest and adds no extra blank line.
      if (nl == std::string_view::npos) break;
      s.remove_prefix(nl + 1);
    }
    if (crlf) t.eol = "\r\n";
    return t;
  }

  void Save(const std::string& fileName) const {
    std::string out;
    if (bom) out = "\xEF\xBB\xBF";
    for (const std::string& l : lines) {
      out += l;
      // The last line gets a line end too, even if it had none when loaded.
      out += eol;
    }
    // QSaveFile writes to a temporary file and replaces the real one only on commit, which runs
    // only after a complete write. A failure thus leaves the old file in place.
    QSaveFile f(ToQString(ToNativePath(fileName)));
    bool ok = f.open(QIODevice::WriteOnly) &&
              f.write(out.data(), static_cast<qint64>(out.size())) == static_cast<qint64>(out.size()) && f.commit();
    if (!ok) throw EqxSafeException(Format("Unable to write to \"%s\"", ToDisplayPath(fileName)));
  }

  // A header line gives its section name.
  static std::optional<std::string_view> Header(std::string_view line) {
    line = TrimView(line);
    if (line.empty() || line.front() != '[') return std::nullopt;
    line.remove_prefix(1);
    size_t close = line.find(']');
    // Text after the bracket is ignored, so "[ Main ] x" gives "Main". Without a closing bracket
    // the rest of the line is the name.
    return TrimView(line.substr(0, close));
  }

  // An entry line gives its key and value (comments and lines without "=" give none).
  static bool Entry(std::string_view line, std::string_view& key, std::string_view& value) {
    std::string_view t = TrimView(line);
    if (t.empty() || t.front() == ';' || t.front() == '[') return false;
    // The first "=" splits the line: "a=b=c" has key "a" and value "b=c". Both results point into
    // the line.
    size_t eq = t.find('=');
    if (eq == std::string_view::npos) return false;
    key = TrimView(t.substr(0, eq));
    value = TrimView(t.substr(eq + 1));
    return true;
  }

  // Index of the section's header line, or -1.
  int FindSection(std::string_view section) const {
    section = TrimView(section);
    for (size_t i = 0; i < lines.size(); ++i) {
      auto h = Header(lines[i]);
      // The first match wins when a section name occurs more than once.
      if (h && SameName(*h, section)) return static_cast<int>(i);
    }
    return -1;
  }

  // One past the section's last line.
  int SectionEnd(int header) const {
    // For the last section this is the number of lines, so it works as an exclusive bound and as
    // an insert position.
    size_t i = static_cast<size_t>(header) + 1;
    while (i < lines.size() && !Header(lines[i])) ++i;
    return static_cast<int>(i);
  }

  // Accepts -1 as header, so the result of FindSection can be passed straight in. The value points
  // into lines and is valid only until they change or the object dies.
  int FindKey(int header, std::string_view key, std::string_view* value = nullptr) const {
    if (header < 0) return -1;
    key = TrimView(key);
    int end = SectionEnd(header);
    for (int i = header + 1; i < end; ++i) {
      std::string_view k, v;
      if (Entry(lines[i], k, v) && SameName(k, key)) {
        if (value) *value = v;
        return i;
      }
    }
    return -1;
  }
};

std::string Unquote(std::string_view v) {
  // Removes one matching pair only. The length test keeps a lone quote character from being
  // treated as both ends.
  if (v.size() >= 2 && (v.front() == '"' || v.front() == '\'') && v.back() == v.front()) {
    v.remove_prefix(1);
    v.remove_suffix(1);
  }
  return std::string(v);
}

// A "]" would end the name early when read back, and a line break would split the header.
void CheckSection(const std::string& section) {
  if (section.find_first_of("]\r\n") != std::string::npos)
    throw EqxFatalException(Format("Invalid INI section name \"%s\"", section));
}

// Rejects names that could not be found again: a leading ";" or "[" turns the line into a comment
// or header, and an "=" would cut the key short.
void CheckKey(const std::string& key) {
  std::string_view k = TrimView(key);
  if (k.empty() || k.front() == ';' || k.front() == '[' || k.find_first_of("=\r\n") != std::string_view::npos)
    throw EqxFatalException(Format("Invalid INI key name \"%s\"", key));
}

}  // namespace

std::string TIniFile::ReadString(const std::string& section, const std::string& key,
                                 const std::string& defaultValue) const {
  IniText t = IniText::Load(fileName_);
  std::string_view v;
  if (t.FindKey(t.FindSection(section), key, &v) < 0) return defaultValue;
  // Unquote makes a copy, which is needed because v points into t.
  return Unquote(v);
}

int TIniFile::ReadInteger(const std::string& section, const std::string& key, int defaultValue) const {
  if (!ValueExists(section, key)) return defaultValue;
  return ToIntDef(ReadString(section, key, ""), defaultValue);
}

// Any non-zero integer counts as true, so a stored 2 does as well as 1.
bool TIniFile::ReadBool(const std::string& section, const std::string& key, bool defaultValue) const {
  return ReadInteger(section, key, defaultValue ? 1 : 0) != 0;
}

bool TIniFile::SectionExists(const std::string& section) const {
  return IniText::Load(fileName_).FindSection(section) >= 0;
}

bool TIniFile::ValueExists(const std::string& section, const std::string& key) const {
  IniText t = IniText::Load(fileName_);
  return t.FindKey(t.FindSection(section), key) >= 0;
}

std::vector<std::string> TIniFile::ReadSection(const std::string& section) const {
  std::vector<std::string> keys;
  // Keys cannot contain "=", so the first one marks the key's end even when the value holds more.
  for (const std::string& line : ReadSectionValues(section)) keys.push_back(line.substr(0, line.find('=')));
  return keys;
}

std::vector<std::string> TIniFile::ReadSections() const {
  std::vector<std::string> names;
  // The loop's reference keeps the temporary IniText alive until the loop ends. Repeated sections
  // are listed each time.
  for (const std::string& line : IniText::Load(fileName_).lines)
    if (auto h = IniText::Header(line)) names.emplace_back(*h);
  return names;
}

std::vector<std::string> TIniFile::ReadSectionValues(const std::string& section) const {
  std::vector<std::string> out;
  IniText t = IniText::Load(fileName_);
  int h = t.FindSection(section);
  if (h < 0) return out;
  int end = t.SectionEnd(h);
  for (int i = h + 1; i < end; ++i) {
    std::string_view k, v;
    // Entries come out in the uniform form key=value, so a line like "Name = 'x y'" is returned as
    // "Name=x y".
    if (IniText::Entry(t.lines[i], k, v)) out.push_back(std::string(k) + "=" + Unquote(v));
  }
  return out;
}

void TIniFile::WriteString(const std::string& section, const std::string& key, const std::string& value) {
  // Both names are checked before the file is touched, so a bad name leaves it unchanged.
  CheckSection(section);
  CheckKey(key);
  std::string v = value;
  // An entry is one line, so line breaks in the value become blanks; otherwise the rest would be
  // read as separate lines.
  for (char& c : v)
    if (c == '\r' || c == '\n') c = ' ';
  IniText t = IniText::Load(fileName_);
  int h = t.FindSection(section);
  if (h < 0) {
    t.lines.push_back("[" + std::string(TrimView(section)) + "]");
    t.lines.push_back(std::string(TrimView(key)) + "=" + v);
  } else {
    int k = t.FindKey(h, key);
    if (k >= 0) {
      std::string_view storedKey, old;
      IniText::Entry(t.lines[k], storedKey, old);
      // Keeps the key's spelling from the file but not the blanks around "=": writing 2 for "key"
      // over "Key = 1" gives "Key=2".
      std::string line = std::string(storedKey) + "=" + v;
      // Nothing is saved when the line would stay the same.
      if (line == t.lines[k]) return;
      t.lines[k] = line;
    } else {
      // After the section's last non-blank line, so blank separators stay between sections.
      int at = t.SectionEnd(h);
      while (at > h + 1 && TrimView(t.lines[at - 1]).empty()) --at;
      t.lines.insert(t.lines.begin() + at, std::string(TrimView(key)) + "=" + v);
    }
  }
  t.Save(fileName_);
}

void TIniFile::WriteInteger(const std::string& section, const std::string& key, int value) {
  WriteString(section, key, std::to_string(value));
}

void TIniFile::WriteBool(const std::string& section, const std::string& key, bool value) {
  WriteString(section, key, value ? "1" : "0");
}

void TIniFile::DeleteKey(const std::string& section, const std::string& key) {
  IniText t = IniText::Load(fileName_);
  int k = t.FindKey(t.FindSection(section), key);
  // A missing section or key leaves the file unwritten.
  if (k < 0) return;
  t.lines.erase(t.lines.begin() + k);
  t.Save(fileName_);
}

void TIniFile::EraseSection(const std::string& section) {
  IniText t = IniText::Load(fileName_);
  int h = t.FindSection(section);
  if (h < 0) return;
  // Comments and blank lines up to the next header go along with the section.
  t.lines.erase(t.lines.begin() + h, t.lines.begin() + t.SectionEnd(h));
  t.Save(fileName_);
}

}  // namespace qx
