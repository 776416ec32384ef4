// Text-id translation of copied files: markers with and without a
// dictionary, the problem log, and the encodings kept or changed on the way.
#include "deploy/texttranslate.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>
#include <ostream>

#include "foundation/nativepath.h"
#include "foundation/testing/testutil.h"

namespace qx {
namespace {

// The tests convert small fixture files into one output file and compare its bytes. A marker such
// as ^a~:text^ is replaced by its default text when no dictionary is given, otherwise by what the
// dictionary holds for the whole string between the carets. Problems do not stop a conversion but
// gather in the global QXLog, whereas files that cannot be opened raise EDictError.
std::string Fixture(const std::string& name) {
  return FromNativePath(test::DataPath("b2/texts/" + name));
}

class TextIdTest : public ::testing::Test {
protected:
  void SetUp() override {
    // The log is global, so entries of an earlier test would break the exact comparisons.
    QXLog().Clear();
    out = FromNativePath(dir.path().toStdString()) + "\\out";
  }
  // Opened without text mode, so line ends and byte order marks reach the comparison unchanged.
  std::string Output() const {
    QFile f(dir.path() + "/out");
    if (!f.open(QIODevice::ReadOnly)) return "<missing>";
    return f.readAll().toStdString();
  }
  QTemporaryDir dir;
  std::string out;
};

TEST_F(TextIdTest, WithoutADictionaryMarkersBecomeTheirDefaultTexts) {
  ConvertTextIds(Fixture("page.xml"), out, nullptr);
  EXPECT_EQ(
      Output(),
      "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<page title=\"Welcome\">\r\n"
      "  <p>Hello world and plain</p>\r\n  <p>one caret ^ only</p>\r\n  <p>case stays missing</p>\r\n</page>\r\n");
  ASSERT_EQ(QXLog().Errors.size(), 1u);
  // Lines are counted from 0: the single caret stands on the fourth line of the text and is
  // reported as line(3).
  EXPECT_EQ(QXLog().Errors[0], "file(" + ToNativePath(Fixture("page.xml")) + ") line(3). Unpaired \"^\" detected");
  EXPECT_TRUE(QXLog().MissingEntries.empty());
}

TEST_F(TextIdTest, WithADictionaryMarkersAreTranslatedAndMissingIdsBecomeQuestionMarks) {
  TQXDict dict(Fixture("de.dict"));
  ConvertTextIds(Fixture("page.xml"), out, &dict);
  EXPECT_EQ(Output(),
            "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<page title=\"Willkommen\">\r\n"
            "  <p>Hallo Welt and ???"
            "</p>\r\n  <p>one caret ^ only</p>\r\n  <p>??? stays missing</p>\r\n</page>\r\n");
  const std::string file = ToNativePath(Fixture("page.xml"));
  // The entries name file and line, while MissingIds holds the bare ids; both follow the order in
  // the text. A marker without a separator, such as "plain", is its own id.
  EXPECT_EQ(QXLog().MissingEntries, (std::vector<std::string>{"file(" + file + ") line(2) textid(plain)",
                                                              "file(" + file + ") line(4) textid(case)"}));
  EXPECT_EQ(QXLog().MissingIds, (std::vector<std::string>{"plain", "case"}));
}

TEST_F(TextIdTest, DictionaryLookupIsExactAndCaseSensitive) {
  TQXDict dict(Fixture("de.dict"));
  // The key is the full marker text, separator and default text included, not just the id "title".
  EXPECT_EQ(dict.Lookup("title~:Welcome"), "Willkommen");
  EXPECT_EQ(dict.Lookup("greeting:~Hello world"), "Hallo Welt");
  EXPECT_EQ(dict.Lookup("case"), "???");
  EXPECT_EQ(dict.Lookup("no separator line"), "???");
}

TEST_F(TextIdTest, MissingFilesRaiseTheirMessages) {
  // The constructor already reads the file, so creating the object is enough to raise the error.
  try {
    TQXDict dict(Fixture("none.dict"));
    FAIL() << "no error";
  } catch (const EDictError& e) {
    EXPECT_EQ(std::string(e.what()), "Dictionary File \"" + ToNativePath(Fixture("none.dict")) + "\" not found.");
  }
  try {
    ConvertTextIds(Fixture("none.txt"), out, nullptr);
    FAIL() << "no error";
  } catch (const EDictError& e) {
    EXPECT_EQ(std::string(e.what()), "Input File \"" + ToNativePath(Fixture("none.txt")) + "\" not found.");
  }
  // The input is valid and the folder is missing, so the error comes from the output side: the
  // conversion does not create folders.
  const std::string blocked = FromNativePath(dir.path().toStdString()) + "\\no-folder\\out";
  EXPECT_THROW(ConvertTextIds(Fixture("utf8.txt"), blocked, nullptr), EDictError);
}

// The expected bytes are a std::string because UTF-16 text contains zero bytes, at which a C
// string would end.
struct EncodingCase {
  const char* input;
  int code;
  std::string expected;
};
void PrintTo(const EncodingCase& c, std::ostream* os) {
  *os << c.input;
}

class TextIdEncodingTest : public TextIdTest, public ::testing::WithParamInterface<EncodingCase> {};

TEST_P(TextIdEncodingTest, KeepsTheEncodingFamily) {
  // Starts at a value that no case expects, so a detection that leaves it unset fails.
  int code = -1;
  ASSERT_TRUE(DetectTextFileEncoding(Fixture(GetParam().input), code));
  EXPECT_EQ(code, GetParam().code);
  ConvertTextIds(Fixture(GetParam().input), out, nullptr);
  EXPECT_EQ(Output(), GetParam().expected);
}

// Writes the mark FF FE and then the low byte first: U+00FC becomes FC 00.
std::string Utf16LE(const std::u16string& text) {
  std::string bytes = "\xFF\xFE";
  for (const char16_t c : text) {
    bytes += static_cast<char>(c & 0xFF);
    bytes += static_cast<char>(c >> 8);
  }
  return bytes;
}

// The family is kept, not the exact form: the UTF-8 mark is dropped, and big-endian UTF-16 comes
// out little-endian with a mark. A last line without a line end, as in utf16be.txt, gains one.
INSTANTIATE_TEST_SUITE_P(Cases, TextIdEncodingTest,
                         ::testing::Values(EncodingCase{"utf8.txt", 1, "Caption = Caf\xC3\xA9 \xE2\x82\xAC\r\n"},
                                           EncodingCase{"utf8bom.txt", 2, "BOM mark\r\n"},
                                           EncodingCase{"ansi.txt", 0, "ANSI caf\xE9 \x80\r\n"},
                                           EncodingCase{"utf16be.txt", 4, Utf16LE(u"BE \u00FCber\r\nline2\r\n")},
                                           EncodingCase{"form.dfm", 1, "  Caption = 'Long text'\r\n  Hint = 'h'\r\n"}));

TEST_F(TextIdTest, ReadsWideTextByItsMarks) {
  // The result is UTF-8 whatever the source was. The literal is split after \xBC because the b of
  // "ber" is a hex digit and would be taken into the escape.
  EXPECT_EQ(ReadTextFileAsWide(Fixture("utf16be.txt")),
            "BE ^a~:\xC3\xBC"
            "ber^\r\nline2");
  EXPECT_EQ(ReadTextFileAsWide(Fixture("utf8bom.txt")), "BOM ^x~:mark^\r\n");
  // Byte 80 becomes the euro sign, as in Windows code page 1252.
  EXPECT_EQ(ReadTextFileAsWide(Fixture("ansi.txt")), "ANSI ^x~:caf\xC3\xA9^ \xE2\x82\xAC");
}

}  // namespace
}  // namespace qx
