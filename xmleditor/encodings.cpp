/*
 * Maps between encoding codes and list positions, guesses a file's encoding, encodes UTF-16 text
 * as bytes and searches files for text. The search ties these together: it detects the encoding,
 * encodes the wanted text the same way and compares bytes, so the file is never decoded as a
 * whole. ANSI conversions in both directions share one table, built on first use and constant
 * afterwards. Detection answers ANSI in its out parameter whenever it fails.
 */
#include "xmleditor/encodings.h"

#include <QChar>
#include <QCoreApplication>
#include <QFile>
#include <array>

#include "foundation/nativepath.h"
#include "foundation/qtstring.h"
#include "foundation/widestrings.h"
#include "uikit/utf8check.h"

namespace qx {

namespace {

// Characters of the bytes 80..9F of the ANSI code page, taken from foundation's decoder.
const std::array<char16_t, 32>& AnsiHighChars() {
  static const std::array<char16_t, 32> table = [] {
    std::array<char16_t, 32> t{};
    std::string bytes;
    for (int b = 0x80; b < 0xA0; ++b) bytes += static_cast<char>(b);
    const std::u16string wide = Windows1252ToWide(bytes);
    for (int i = 0; i < 32; ++i) t[i] = wide[i];
    return t;
  }();
  return table;
}

// The ANSI byte of a character; false when the code page has none.
bool AnsiByteOf(char16_t c, unsigned char& byte) {
  // Outside 80..9F the byte equals the character code, so only that range needs the table. The
  // euro sign U+20AC, for example, is found there as byte 80.
  if (c < 0x80 || (c >= 0xA0 && c <= 0xFF)) {
    byte = static_cast<unsigned char>(c);
    return true;
  }
  const auto& high = AnsiHighChars();
  for (int i = 0; i < 32; ++i)
    if (high[i] == c) {
      byte = static_cast<unsigned char>(0x80 + i);
      return true;
    }
  return false;
}

char16_t AnsiCharOf(unsigned char b) {
  return (b >= 0x80 && b < 0xA0) ? AnsiHighChars()[b - 0x80] : char16_t(b);
}

char16_t LowerChar(char16_t c) {
  return QChar(c).toLower().unicode();
}

bool OpenForReading(const std::string& fileName, QFile& file) {
  file.setFileName(ToQString(ToNativePath(fileName)));
  return file.open(QIODevice::ReadOnly);
}

// Lower-cases a piece of the file in its own encoding.
void LowerBytes(std::string& bytes, TEncodingCode code) {
  if (code == ecUtf16LE || code == ecUtf16BE) {
    const int lo = code == ecUtf16LE ? 0 : 1, hi = 1 - lo;
    // An odd byte at the end is left unchanged.
    for (size_t i = 0; i + 1 < bytes.size(); i += 2) {
      const auto unit = static_cast<char16_t>(static_cast<unsigned char>(bytes[i + lo]) |
                                              (static_cast<unsigned char>(bytes[i + hi]) << 8));
      const char16_t lower = LowerChar(unit);
      bytes[i + lo] = static_cast<char>(lower & 0xFF);
      bytes[i + hi] = static_cast<char>(lower >> 8);
    }
    return;
  }
  // Each byte is taken as one ANSI character, which would not suit multi-byte UTF-8;
  // FileContainsText does not call this for UTF-8 files. A byte whose lower-case form has no ANSI
  // byte stays as it is.
  for (char& ch : bytes) {
    unsigned char b;
    if (AnsiByteOf(LowerChar(AnsiCharOf(static_cast<unsigned char>(ch))), b)) ch = static_cast<char>(b);
  }
}

// A match inside UTF-16 text must start on a character, or ASCII patterns
// would be found inside runs of other characters.
bool ContainsAligned(const std::string& haystack, const std::string& pattern, size_t step) {
  // Advances by one byte, not by the pattern's length, because a misaligned hit may overlap an
  // aligned one. In little-endian text the bytes 00 41 00 00 hold "A" (41 00) at offset 1, which
  // is refused.
  for (size_t at = haystack.find(pattern); at != std::string::npos; at = haystack.find(pattern, at + 1))
    if (at % step == 0) return true;
  return false;
}

}  // namespace

int EncodingToChoiceIndex(int code) {
  // Only the low seven bits decide, so a code with higher bits set gives the same index. The two
  // UTF-8 forms stand in the list with the marked one first.
  switch (code & 0x7F) {
    case ecAnsi: return 0;
    case ecUtf8: return 2;
    case ecUtf8Bom: return 1;
    case ecUtf16LE: return 3;
    case ecUtf16BE: return 4;
    default: return -1;
  }
}

TEncodingCode ChoiceIndexToEncoding(int index) {
  switch (index) {
    case 0: return ecAnsi;
    case 1: return ecUtf8Bom;
    case 2: return ecUtf8;
    case 3: return ecUtf16LE;
    case 4: return ecUtf16BE;
    default: return ecNone;
  }
}

bool DetectFileEncoding(const std::string& fileName, TEncodingCode& code) {
  code = ecAnsi;
  QFile file;
  if (!OpenForReading(fileName, file)) return false;
  const qint64 size = file.size();
  if (size < 2) return false;
  const QByteArray head = file.read(size > 2 ? 3 : 2);
  if (head.size() < 2) return false;
  const auto b0 = static_cast<unsigned char>(head[0]), b1 = static_cast<unsigned char>(head[1]);
  // UTF-16 units take two bytes, so a file of odd size is not accepted as UTF-16 even if it starts
  // with the mark.
  if (size % 2 == 0 && b0 == 0xFF && b1 == 0xFE) {
    code = ecUtf16LE;
    return true;
  }
  if (size % 2 == 0 && b0 == 0xFE && b1 == 0xFF) {
    code = ecUtf16BE;
    return true;
  }
  if (head.size() == 3 && b0 == 0xEF && b1 == 0xBB && static_cast<unsigned char>(head[2]) == 0xBF) {
    code = ecUtf8Bom;
    return true;
  }
  // The mark test has already consumed the first bytes; the sample must begin at the start of the
  // file again.
  if (!file.seek(0)) return false;
  // A file of 1004 bytes is judged whole. One of 1005 is judged by its first 1000, with the next
  // five passed separately as what follows the sample.
  const QByteArray text = file.read(size < 1005 ? size : 1000);
  const QByteArray following = size < 1005 ? QByteArray() : file.read(5);
  if (text.isEmpty() && size > 0) return false;
  code = LooksLikeUtf8(std::string_view(text.constData(), text.size()),
                       std::string_view(following.constData(), following.size()))
             ? ecUtf8
             : ecAnsi;
  return true;
}

bool CanEncodeAsAnsi(std::u16string_view text) {
  unsigned char unused;
  for (char16_t c : text)
    if (c > 0xFF && !AnsiByteOf(c, unused)) return false;
  return true;
}

std::string EncodeWideText(std::u16string_view text, int code) {
  switch (code) {
    // A character beyond the 16-bit range is one four-byte sequence, never
    // two encoded halves: those would not read back as UTF-8.
    case ecUtf8:
    case ecUtf8Bom: return WideToUtf8(text);
    case ecUtf16LE:
    case ecUtf16BE: {
      // Two bytes per unit and no byte order mark: U+20AC becomes AC 20 in little-endian order and
      // 20 AC in big-endian.
      std::string out(text.size() * 2, '\0');
      const int lo = code == ecUtf16LE ? 0 : 1, hi = 1 - lo;
      for (size_t i = 0; i < text.size(); ++i) {
        out[2 * i + lo] = static_cast<char>(text[i] & 0xFF);
        out[2 * i + hi] = static_cast<char>(text[i] >> 8);
      }
      return out;
    }
    // Takes ANSI and every code not named above.
    default: {
      std::string out;
      out.reserve(text.size());
      for (size_t i = 0; i < text.size(); ++i) {
        unsigned char b;
        if (AnsiByteOf(text[i], b)) {
          out += static_cast<char>(b);
          continue;
        }
        out += '?';
        // One "?" for a character, not for each half of it.
        if (QChar::isHighSurrogate(text[i]) && i + 1 < text.size() && QChar::isLowSurrogate(text[i + 1])) ++i;
      }
      return out;
    }
  }
}

bool FileContainsText(const std::string& fileName, std::u16string_view text, bool caseSensitive, TEncodingCode& code) {
  code = ecAnsi;
  if (text.empty()) return false;
  QFile file;
  if (!OpenForReading(fileName, file)) return false;
  // A file too short to judge, such as one of a single byte, is searched as ANSI.
  if (!DetectFileEncoding(fileName, code)) code = ecAnsi;
  // UTF-8 files are compared exactly even when case is to be ignored.
  const bool exact = caseSensitive || code == ecUtf8 || code == ecUtf8Bom;
  std::u16string wanted(text);
  if (!exact)
    for (char16_t& c : wanted) c = LowerChar(c);
  // A character the code page lacks cannot be in an ANSI file; its "?" must not match one.
  if (code == ecAnsi) {
    unsigned char unused;
    for (char16_t c : wanted)
      if (!AnsiByteOf(c, unused)) return false;
  }
  const std::string pattern = EncodeWideText(wanted, code);
  const qint64 length = static_cast<qint64>(pattern.size());
  if (file.size() < length) return false;
  // Skips the byte order mark, three bytes for UTF-8 and two for UTF-16, so that it cannot take
  // part in a match.
  const qint64 start = code == ecUtf8Bom ? 3 : (code == ecUtf16LE || code == ecUtf16BE) ? 2 : 0;
  if (!file.seek(start)) return false;
  const size_t step = (code == ecUtf16LE || code == ecUtf16BE) ? 2 : 1;

  std::string previous;
  for (int chunks = 1;; ++chunks) {
    // Pieces are as long as the pattern, so a match touches at most two of them: four bytes at
    // offset 6 lie in pieces 4..7 and 8..11. For UTF-16 that length is even, which keeps offsets
    // in the joined pieces aligned with the characters.
    const QByteArray read = file.read(length);
    // The end of the file and a read error both end the search as not found.
    if (read.isEmpty()) return false;
    std::string current(read.constData(), static_cast<size_t>(read.size()));
    if (!exact) LowerBytes(current, code);
    // The previous piece in front, so that a match across the boundary counts.
    if (ContainsAligned(previous + current, pattern, step)) return true;
    previous = std::move(current);
    // Keeps the program responsive in a long search, so other event handlers can run before this
    // function returns.
    if (chunks % 50 == 0 && QCoreApplication::instance()) QCoreApplication::processEvents();
  }
}

}  // namespace qx
