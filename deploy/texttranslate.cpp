/*
 * Replaces text ids between a pair of ^ signs by their texts, from a dictionary or, without one,
 * from the default text inside the id. ConvertTextIds drives it: it detects the encoding, decodes
 * the input to UTF-8, replaces line by line and encodes the result again. A missing input or
 * dictionary file and a failed write raise EDictError. Unknown ids and unpaired signs do not stop
 * the conversion; they gather in the one log behind QXLog, which keeps entries of earlier
 * conversions until Clear.
 */
#include "deploy/texttranslate.h"

#include <QFile>
#include <QSaveFile>
#include <algorithm>
#include <map>

#include "foundation/format.h"
#include "foundation/nativepath.h"
#include "foundation/pathfuncs.h"
#include "foundation/qtstring.h"
#include "foundation/strutils.h"
#include "foundation/widestrings.h"
#include "foundation/xmltext.h"

namespace qx {
namespace {

bool ReadBytes(const std::string& fileName, std::string& bytes) {
  QFile f(ToQString(ToNativePath(fileName)));
  if (!f.open(QIODevice::ReadOnly)) return false;
  const QByteArray data = f.readAll();
  bytes.assign(data.constData(), static_cast<size_t>(data.size()));
  return true;
}

bool Exists(const std::string& fileName) {
  return QFile::exists(ToQString(ToNativePath(fileName)));
}

bool StartsWithBytes(const std::string& bytes, const char* mark) {
  const std::string m(mark);
  return bytes.compare(0, m.size(), m) == 0;
}

// Valid UTF-8 up to a sequence that the cut may have split.
bool Utf8Prefix(std::string_view bytes, bool cut) {
  if (IsValidUtf8(bytes)) return true;
  if (!cut) return false;
  // A UTF-8 sequence has at most four bytes, so a cut leaves at most three of them at the end.
  // Where the cut leaves E2 82 of a euro sign, dropping two bytes makes the rest valid.
  for (size_t drop = 1; drop <= 3 && drop < bytes.size(); ++drop)
    if (IsValidUtf8(bytes.substr(0, bytes.size() - drop))) return true;
  return false;
}

std::string DecodeText(const std::string& bytes) {
  if (bytes.empty()) return {};
  if (StartsWithBytes(bytes, "\xFF\xFE")) return Utf16BytesToUtf8(std::string_view(bytes).substr(2), false);
  if (StartsWithBytes(bytes, "\xFE\xFF")) return Utf16BytesToUtf8(std::string_view(bytes).substr(2), true);
  if (StartsWithBytes(bytes, "\xEF\xBB\xBF")) return bytes.substr(3);
  const std::string head = bytes.substr(0, 80);
  // The searched text has 11 characters, and UTF-8 with its closing quote has 6. Text without a
  // mark or such a declaration is taken as 8-bit, even when it is valid UTF-8.
  const size_t at = head.find(" encoding=\"");
  if (at != std::string::npos && SameText(bytes.substr(at + 11, 6), "UTF-8\"")) return bytes;
  return EightBitToUtf8(bytes);
}

// The 8-bit form of a text that was read as Windows-1252; characters that
// code page lacks become "?".
std::string Utf8ToWindows1252(const std::string& text) {
  // Turns the decoder around: bytes 80 to FF are decoded once, and the results map back to their
  // bytes.
  static const std::map<char16_t, char> table = [] {
    std::map<char16_t, char> m;
    std::string all;
    for (int b = 0x80; b < 0x100; ++b) all += static_cast<char>(b);
    const std::u16string wide = Windows1252ToWide(all);
    for (size_t i = 0; i < wide.size() && i < all.size(); ++i) m.emplace(wide[i], all[i]);
    return m;
  }();
  std::string out;
  for (const char16_t c : Utf8ToWide(text)) {
    if (c < 0x80) {
      out += static_cast<char>(c);
    } else if (const auto it = table.find(c); it != table.end()) {
      out += it->second;
    } else {
      out += '?';
    }
  }
  return out;
}

// Grid.Title~:Orders gives Orders; an id without ~: or :~ is its own text.
std::string DefaultText(const std::string& id) {
  if (const size_t at = id.find("~:"); at != std::string::npos) return id.substr(at + 2);
  if (const size_t at = id.find(":~"); at != std::string::npos) return id.substr(at + 2);
  return id;
}

}  // namespace

bool DetectTextFileEncoding(const std::string& fileName, int& code) {
  std::string bytes;
  if (!ReadBytes(fileName, bytes)) return false;
  // UTF-16 needs pairs of bytes, so an odd size rules it out in spite of the mark.
  const bool even = bytes.size() % 2 == 0;
  if (StartsWithBytes(bytes, "\xFF\xFE") && even)
    code = tecUtf16LE;
  else if (StartsWithBytes(bytes, "\xFE\xFF") && even)
    code = tecUtf16BE;
  else if (StartsWithBytes(bytes, "\xEF\xBB\xBF"))
    code = tecUtf8Bom;
  else if (bytes.size() < 1005)
    code = Utf8Prefix(bytes, false) ? tecUtf8 : tecEightBit;
  else
    code = Utf8Prefix(std::string_view(bytes).substr(0, 1005), true) ? tecUtf8 : tecEightBit;
  return true;
}

// --- dictionary ------------------------------------------------------------------------

TQXDict::TQXDict(const std::string& fileName) {
  if (!Exists(fileName)) throw EDictError(Format("Dictionary File \"%s\" not found.", ToDisplayPath(fileName)));
  std::string bytes;
  // A file that exists but cannot be read leaves an empty dictionary, where each lookup fails.
  if (!ReadBytes(fileName, bytes)) return;
  for (const std::string& line : SplitTextLines(DecodeText(bytes))) lines_.push_back(Trim(line));
  used_ = lines_;
}

// The first line with exactly this key wins, and the value starts behind the first =, so A=B=C
// gives B=C for A. Clearing the entry in used_ leaves there the lines that were not asked for;
// both lists keep the same indexes.
std::string TQXDict::Lookup(const std::string& id) {
  for (size_t i = 0; i < lines_.size(); ++i) {
    const size_t eq = lines_[i].find('=');
    if (eq == std::string::npos || lines_[i].compare(0, eq, id) != 0 || eq != id.size()) continue;
    used_[i].clear();
    return lines_[i].substr(eq + 1);
  }
  return "???";
}

// --- problem log -------------------------------------------------------------------------

void TQXLog::AddMissingTextId(const std::string& file, int line, const std::string& id) {
  MissingEntries.push_back(Format("file(%s) line(%d) textid(%s)", ToDisplayPath(file), line, id));
  if (std::find(MissingIds.begin(), MissingIds.end(), id) == MissingIds.end()) MissingIds.push_back(id);
}

void TQXLog::AddError(const std::string& file, int line, const std::string& message) {
  Errors.push_back(Format("file(%s) line(%d). %s", ToDisplayPath(file), line, message));
}

void TQXLog::Clear() {
  MissingEntries.clear();
  MissingIds.clear();
  Errors.clear();
}

TQXLog& QXLog() {
  static TQXLog log;
  return log;
}

// --- converter ----------------------------------------------------------------------------

std::string ReadTextFileAsWide(const std::string& fileName) {
  std::string bytes;
  if (!ReadBytes(fileName, bytes)) return {};
  return DecodeText(bytes);
}

void ConvertTextIds(const std::string& input, const std::string& output, TQXDict* dictionary) {
  if (!Exists(input)) throw EDictError(Format("Input File \"%s\" not found.", ToDisplayPath(input)));
  int code = tecEightBit;
  DetectTextFileEncoding(input, code);
  const bool formFile = UpperCase(ExtractFileExt(input)).find("DFM") != std::string::npos;
  std::string text;
  // DecodeText would treat UTF-8 without a mark or declaration as 8-bit, so these bytes are taken
  // as they are.
  if (code == tecUtf8) {
    std::string bytes;
    ReadBytes(input, bytes);
    text = bytes;
  } else {
    text = ReadTextFileAsWide(input);
  }
  const std::vector<std::string> lines = SplitTextLines(text);

  // A declaration in the first six lines overrules the detected encoding for the output.
  for (size_t i = 0; i < lines.size() && i < 6; ++i) {
    const std::string& line = lines[i];
    if (line.find("encoding=\"UTF-8\"?>") != std::string::npos ||
        line.find("encoding=\"utf-8\"?>") != std::string::npos) {
      code = tecUtf8Bom;
      break;
    }
    if (line.find("encoding=\"UTF-16\"?>") != std::string::npos ||
        line.find("encoding=\"utf-16\"?>") != std::string::npos) {
      code = tecUtf16LE;
      break;
    }
  }

  std::string result;
  for (size_t index = 0; index < lines.size(); ++index) {
    std::string line = lines[index];
    // Form files split long strings. A line ending in '^Grid.' + followed by 'Title^' is joined to
    // '^Grid.Title^', so that an id across the break is found.
    while (formFile && EndsWithText(line, "' +") && index + 1 < lines.size()) {
      line.resize(line.size() - 3);
      ++index;
      const std::string next = Trim(lines[index]);
      if (!next.empty()) line += next.substr(1);
    }
    size_t from = 0;
    for (;;) {
      const size_t open = line.find('^', from);
      if (open == std::string::npos) break;
      const size_t close = line.find('^', open + 1);
      if (close == std::string::npos) {
        QXLog().AddError(input, static_cast<int>(index), "Unpaired \"^\" detected");
        break;
      }
      const std::string id = line.substr(open + 1, close - open - 1);
      std::string replacement;
      if (dictionary) {
        replacement = dictionary->Lookup(id);
        if (replacement == "???") QXLog().AddMissingTextId(input, static_cast<int>(index), id);
      } else {
        replacement = DefaultText(id);
      }
      line.replace(open, close - open + 1, replacement);
      // Goes on behind the inserted text, so a ^ in it is not taken for a marker. In a ^X~:Y^ b
      // the marker at 2 is replaced by Y and the search resumes at 3.
      from = open + replacement.size();
    }
    result += line + "\r\n";
  }

  std::string bytes;
  if (code == tecUtf16LE || code == tecUtf16BE) {
    // Big-endian input is written little-endian too.
    bytes = "\xFF\xFE";
    for (const char16_t c : Utf8ToWide(result)) {
      bytes += static_cast<char>(c & 0xFF);
      bytes += static_cast<char>(c >> 8);
    }
  } else if (code == tecEightBit) {
    bytes = Utf8ToWindows1252(result);
  } else {
    bytes = result;
  }
  // QSaveFile replaces the target only in commit, so a failed write leaves an older output as it
  // was.
  QSaveFile out(ToQString(ToNativePath(output)));
  if (!out.open(QIODevice::WriteOnly) ||
      out.write(bytes.data(), static_cast<qint64>(bytes.size())) != static_cast<qint64>(bytes.size()) || !out.commit())
    throw EDictError(Format("Unable to write to file \"%s\"", ToDisplayPath(output)));
}

}  // namespace qx
