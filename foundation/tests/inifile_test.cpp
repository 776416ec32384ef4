#include "foundation/inifile.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include "foundation/exceptions.h"
#include "foundation/nativepath.h"

namespace qx {
namespace {

class IniFileTest : public ::testing::Test {
protected:
  std::string Path(const char* name) const { return FromNativePath(dir.path().toStdString() + "/" + name); }
  void Put(const char* name, const std::string& text) const {
    QFile f(dir.path() + "/" + name);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(text.data(), static_cast<qint64>(text.size()));
  }
  std::string Get(const char* name) const {
    QFile f(dir.path() + "/" + name);
    if (!f.open(QIODevice::ReadOnly)) return "<missing>";
    return f.readAll().toStdString();
  }
  QTemporaryDir dir;
};

TEST_F(IniFileTest, AValueWrittenIsReadByASecondReaderAtOnce) {
  TIniFile writer(Path("a.ini"));
  writer.WriteString("Paths", "Library", "Z:\\opt\\lib\\");
  TIniFile reader(Path("a.ini"));
  EXPECT_EQ(reader.ReadString("paths", "LIBRARY", "none"), "Z:\\opt\\lib\\");
  writer.WriteString("PATHS", "library", "changed");
  EXPECT_EQ(reader.ReadString("Paths", "Library", "none"), "changed");
  // The key keeps the spelling it was first written with.
  EXPECT_EQ(Get("a.ini"), "[Paths]\nLibrary=changed\n");
}

TEST_F(IniFileTest, ReadingFollowsThePrivateProfileRules) {
  Put("r.ini",
      "; comment\r\n"
      "top=ignored\r\n"
      "[Main]\r\n"
      "  Spaced  =  value with blanks  \r\n"
      "Quoted=\"  kept  \"\r\n"
      "Single='x'\r\n"
      "Half=\"x\r\n"
      "Empty=\r\n"
      "NoEquals\r\n"
      ";Commented=1\r\n"
      "Dup=first\r\n"
      "Dup=second\r\n"
      "[ main ]\r\n"
      "Later=from second section\r\n");
  TIniFile ini(Path("r.ini"));
  struct Case {
    const char* section;
    const char* key;
    const char* expected;
  };
  const Case cases[] = {
      {"Main", "Spaced", "value with blanks"},
      {"Main", "Quoted", "  kept  "},
      {"Main", "Single", "x"},
      {"Main", "Half", "\"x"},
      {"Main", "Empty", ""},
      {"Main", "NoEquals", "<default>"},
      {"Main", "Commented", "<default>"},
      {"Main", "Dup", "first"},
      {"Main", "Later", "<default>"},  // only the first of duplicate sections is read
      {"", "top", "<default>"},
      {"Other", "Spaced", "<default>"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(ini.ReadString(c.section, c.key, "<default>"), c.expected) << c.section << "/" << c.key;
  EXPECT_TRUE(ini.ValueExists("MAIN", "empty"));
  EXPECT_FALSE(ini.ValueExists("Main", "NoEquals"));
  EXPECT_EQ(ini.ReadSections(), (std::vector<std::string>{"Main", "main"}));
  EXPECT_EQ(ini.ReadSection("Main"),
            (std::vector<std::string>{"Spaced", "Quoted", "Single", "Half", "Empty", "Dup", "Dup"}));
}

TEST_F(IniFileTest, NumbersAndBooleans) {
  Put("n.ini", "[N]\nDec=42\nNeg=-7\nHex=$1F\nText=abc\nBlank=\nZero=0\nTwo=2\nTrue=true\n");
  TIniFile ini(Path("n.ini"));
  struct Case {
    const char* key;
    int asInt;
    bool asBool;
  };
  // Default 99 / true: missing keys and texts that are not numbers give them.
  const Case cases[] = {{"Dec", 42, true},  {"Neg", -7, true},   {"Hex", 31, true},
                        {"Text", 99, true}, {"Blank", 99, true}, {"Zero", 0, false},
                        {"Two", 2, true},   {"True", 99, true},  {"Missing", 99, true}};
  for (const Case& c : cases) {
    EXPECT_EQ(ini.ReadInteger("N", c.key, 99), c.asInt) << c.key;
    EXPECT_EQ(ini.ReadBool("N", c.key, true), c.asBool) << c.key;
  }
  EXPECT_FALSE(ini.ReadBool("N", "Missing", false));
  ini.WriteBool("N", "Flag", true);
  ini.WriteInteger("N", "Count", -12);
  EXPECT_EQ(ini.ReadString("N", "Flag", ""), "1");
  EXPECT_EQ(ini.ReadString("N", "Count", ""), "-12");
}

TEST_F(IniFileTest, WritesKeepOrderCommentsAndLineBreaks) {
  Put("w.ini", "\xEF\xBB\xBF; settings\r\n[A]\r\nx=1\r\n\r\n[B]\r\ny=2\r\n");
  TIniFile ini(Path("w.ini"));
  ini.WriteString("a", "z", "3");   // new key: after the section's last entry
  ini.WriteString("b", "Y", "20");  // changed in place
  ini.WriteString("C", "w", "4");   // new section at the end
  ini.WriteString("A", "x", "1");   // unchanged
  EXPECT_EQ(Get("w.ini"), "\xEF\xBB\xBF; settings\r\n[A]\r\nx=1\r\nz=3\r\n\r\n[B]\r\ny=20\r\n[C]\r\nw=4\r\n");
  ini.DeleteKey("A", "X");
  ini.EraseSection("b");
  ini.DeleteKey("Missing", "x");
  EXPECT_EQ(Get("w.ini"), "\xEF\xBB\xBF; settings\r\n[A]\r\nz=3\r\n\r\n[C]\r\nw=4\r\n");
}

TEST_F(IniFileTest, AValueCannotAddKeysOrSections) {
  TIniFile ini(Path("v.ini"));
  ini.WriteString("S", "k", "a\r\n[Evil]\nx=1");
  EXPECT_EQ(ini.ReadString("S", "k", ""), "a  [Evil] x=1");
  EXPECT_FALSE(ini.SectionExists("Evil"));
  EXPECT_THROW(ini.WriteString("S", "a=b", "1"), EqxFatalException);
  EXPECT_THROW(ini.WriteString("S", "", "1"), EqxFatalException);
  EXPECT_THROW(ini.WriteString("S]x", "k", "1"), EqxFatalException);
  EXPECT_THROW(ini.WriteString("S\nT", "k", "1"), EqxFatalException);
}

TEST_F(IniFileTest, AFailedWriteSaysWhichFile) {
  std::string missing = Path("no-such-folder/x.ini");
  TIniFile ini(missing);
  EXPECT_EQ(ini.ReadString("S", "k", "d"), "d");
  try {
    ini.WriteString("S", "k", "v");
    FAIL() << "no exception";
  } catch (const EqxSafeException& e) {
    EXPECT_EQ(e.Message(), "Unable to write to \"" + ToNativePath(missing) + "\"");
  }
  EXPECT_EQ(Get("no-such-folder/x.ini"), "<missing>");
}

}  // namespace
}  // namespace qx
