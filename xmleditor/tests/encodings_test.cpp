#include "xmleditor/encodings.h"

#include <gtest/gtest.h>
#include <QFile>
#include <QTemporaryDir>
#include <string>

#include "foundation/nativepath.h"

namespace qx {
namespace {

class EncodingFiles : public ::testing::Test {
protected:
  // Writes the bytes to a file of the temporary folder; answers its studio path.
  std::string Write(const std::string& name, const std::string& bytes) {
    const QString path = dir_.filePath(QString::fromStdString(name));
    QFile f(path);
    EXPECT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes.data(), static_cast<qint64>(bytes.size()));
    return FromNativePath(path.toStdString());
  }

  QTemporaryDir dir_;
};

TEST_F(EncodingFiles, DetectionByMarkAndByUtf8Test) {
  struct Case {
    std::string bytes;
    bool recognised;
    TEncodingCode code;
  };
  const std::string ascii(2000, 'a');
  // The 1000th byte opens a two-byte sequence that the 1001st completes.
  const std::string cutAtSample = std::string(999, 'a') + "\xC3\xA9" + std::string(100, 'b');
  const Case cases[] = {
      {std::string("\xFF\xFE\x41\x00", 4), true, ecUtf16LE},
      {"\xFF\xFE\x41", true, ecAnsi},  // odd size: never UTF-16
      {std::string("\xFE\xFF\x00\x41", 4), true, ecUtf16BE},
      {"\xEF\xBB\xBF\xFF\xFF", true, ecUtf8Bom},  // the mark decides
      {"plain 7-bit text", true, ecAnsi},
      {"caf\xC3\xA9", true, ecUtf8},
      {"caf\xE9s", true, ecAnsi},          // the ANSI byte of "é" before a letter
      {ascii + "\xC3\xA9", true, ecAnsi},  // beyond the bytes that are tested
      {cutAtSample, true, ecUtf8},
      {"A", false, ecAnsi},
      {"", false, ecAnsi},
  };
  int n = 0;
  for (const Case& c : cases) {
    TEncodingCode code = ecNone;
    EXPECT_EQ(DetectFileEncoding(Write("f" + std::to_string(n++), c.bytes), code), c.recognised) << c.bytes;
    EXPECT_EQ(int(code), int(c.code)) << c.bytes;
  }
  TEncodingCode code = ecNone;
  EXPECT_FALSE(DetectFileEncoding(FromNativePath(dir_.filePath("missing").toStdString()), code));
  EXPECT_EQ(code, ecAnsi);
}

TEST(Encodings, ChoiceIndexesSwapTheTwoUtf8Rows) {
  const int codes[] = {ecAnsi, ecUtf8, ecUtf8Bom, ecUtf16LE, ecUtf16BE, ecNone, 0x80 | ecUtf8, 9};
  const int indexes[] = {0, 2, 1, 3, 4, -1, 2, -1};
  for (size_t i = 0; i < std::size(codes); ++i) EXPECT_EQ(EncodingToChoiceIndex(codes[i]), indexes[i]) << codes[i];
  const TEncodingCode back[] = {ecAnsi, ecUtf8Bom, ecUtf8, ecUtf16LE, ecUtf16BE, ecNone, ecNone};
  const int choices[] = {0, 1, 2, 3, 4, 5, -1};
  for (size_t i = 0; i < std::size(choices); ++i) EXPECT_EQ(ChoiceIndexToEncoding(choices[i]), back[i]) << choices[i];
}

TEST(Encodings, TextInEachEncoding) {
  // "A", "é", "€" and a character beyond the 16-bit range.
  const std::u16string text = u"A\u00E9\u20AC\U0001D11E";
  struct Case {
    int code;
    std::string bytes;
  };
  const Case cases[] = {
      {ecAnsi, std::string("A\xE9\x80?")},
      {ecUtf8, "A\xC3\xA9\xE2\x82\xAC\xF0\x9D\x84\x9E"},
      {ecUtf8Bom, "A\xC3\xA9\xE2\x82\xAC\xF0\x9D\x84\x9E"},
      {ecUtf16LE, std::string("\x41\x00\xE9\x00\xAC\x20\x34\xD8\x1E\xDD", 10)},
      {ecUtf16BE, std::string("\x00\x41\x00\xE9\x20\xAC\xD8\x34\xDD\x1E", 10)},
      {ecNone, std::string("A\xE9\x80?")},
  };
  for (const Case& c : cases) EXPECT_EQ(EncodeWideText(text, c.code), c.bytes) << c.code;
}

TEST(Encodings, LossInAnsiIsFoundAboveLatin1Only) {
  struct Case {
    std::u16string text;
    bool fits;
  };
  const Case cases[] = {
      {u"", true},
      {u"caf\u00E9 \u20AC \u2122 \u0178", true},  // the code page's own characters above 255
      {u"\u0080\u009F", true},                    // up to 255 nothing is tested
      {u"\u03A9", false},
      {u"ok \U0001D11E", false},
  };
  for (const Case& c : cases) EXPECT_EQ(CanEncodeAsAnsi(c.text), c.fits);
}

TEST_F(EncodingFiles, SearchInsideFiles) {
  struct Case {
    std::string bytes;
    std::u16string text;
    bool caseSensitive;
    bool found;
    TEncodingCode code;
  };
  const std::string utf16abc(
      "\xFF\xFE"
      "x\0 \0a\0b\0c\0 \0",
      14);
  const Case cases[] = {
      {utf16abc, u"ABC", false, true, ecUtf16LE},
      {utf16abc, u"ABC", true, false, ecUtf16LE},
      {"x abc \xC3\xA9", u"ABC", false, false, ecUtf8},  // UTF-8 files are searched with case
      {"x abc \xC3\xA9", u"abc", false, true, ecUtf8},
      {"x \xC4"
       "bc",
       u"\u00E4BC", false, true, ecAnsi},       // ANSI case rules
      {"abcdefg", u"cde", true, true, ecAnsi},  // across the boundary of two pieces
      {"abc", u"abcd", true, false, ecAnsi},    // longer than the file
      {"abc", u"", true, false, ecAnsi},
      {"what?", u"\u03A9", true, false, ecAnsi},  // not the "?" that stands for a missing character
      // "AB" in UTF-16 only as the bytes across three other characters.
      {std::string("\xFF\xFE\x00\x41\x00\x42\x00\x20", 8), u"AB", true, false, ecUtf16LE},
  };
  int n = 0;
  for (const Case& c : cases) {
    TEncodingCode code = ecNone;
    const std::string file = Write("s" + std::to_string(n++), c.bytes);
    EXPECT_EQ(FileContainsText(file, c.text, c.caseSensitive, code), c.found) << n;
    EXPECT_EQ(int(code), int(c.code)) << n;
  }
}

}  // namespace
}  // namespace qx
