// What the main window keeps in main.ini, section by section, and its caption.
#include "studio/mainsettings.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <set>

#include "foundation/inifile.h"
#include "foundation/nativepath.h"
#include "foundation/qtstring.h"

namespace qx {
namespace {

// Checks the main.ini settings against a real file in a temporary folder, then the caption text
// and the screen size index, which need no file. A test puts raw text on disk with Ini, hands the
// TIniFile to a Read or Write function, and compares the returned values or the raw file through
// Text. Text reads the disk while the TIniFile is still alive, so a Write function must have its
// output there when it returns. Text gives LF line ends, so expected file text uses LF or goes
// through Lf. gtest builds a new fixture for each test, so no main.ini is shared between tests.
class IniTest : public testing::Test {
protected:
  // A fatal failure in SetUp keeps the test body from running, so no test works with a folder that
  // could not be made.
  void SetUp() override { ASSERT_TRUE(dir.isValid()); }
  // A main.ini with the given text.
  TIniFile Ini(const std::string& text) {
    QFile f(dir.path() + "/main.ini");
    // Truncate lets a test call Ini several times: the new text replaces the old file at the same
    // path. Without the Text flag the bytes go out unchanged, so the CRLF in the test strings
    // reaches the disk as written.
    EXPECT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(text.data(), static_cast<qint64>(text.size()));
    // Closing flushes the buffered text, so it is on disk before the TIniFile is made on the same
    // path.
    f.close();
    return TIniFile(FromNativePath(FromQString(dir.path())) + "\\main.ini");
  }
  std::string Text() {
    QFile f(dir.path() + "/main.ini");
    EXPECT_TRUE(f.open(QIODevice::ReadOnly));
    // The line ends are the INI class's business.
    return f.readAll().replace("\r\n", "\n").toStdString();
  }
  static std::string Lf(std::string s) {
    // The search runs in the loop condition and the body erases only the "\r" it found, so
    // "a\r\nb" becomes "a\nb". A "\r" with no "\n" after it stays.
    for (std::size_t i; (i = s.find("\r\n")) != std::string::npos;) s.erase(i, 1);
    return s;
  }
  // Gives the studio form of a path in the temporary folder, with a backslash before the name, as
  // the list functions under test take and return it. The file need not exist.
  std::string Studio(const std::string& name) { return FromNativePath(FromQString(dir.path())) + "\\" + name; }
  // Removes the folder and everything in it when the fixture is destroyed.
  QTemporaryDir dir;
};

// --- [Reopen] ---

struct ReopenCase {
  const char* name;
  int fileCount;                      // File1..FileN, all existing unless listed in gone
  std::set<int> gone;                 // numbers of files that do not exist
  std::vector<int> duplicate;         // numbers whose line names file 1 in other letter case
  std::vector<std::string> expected;  // names kept, in list order
  // gtest prints the parameter through this operator. The instantiations give no name generator,
  // so the tests themselves are only numbered and this text tells which row failed.
  friend std::ostream& operator<<(std::ostream& os, const ReopenCase& c) { return os << c.name; }
};

// IniTest already derives from testing::Test, so the parameter comes in through
// WithParamInterface; TestWithParam would add a second Test base.
class Reopen : public IniTest, public testing::WithParamInterface<ReopenCase> {};

TEST_P(Reopen, ReadsTheLastExisting) {
  const ReopenCase& c = GetParam();
  std::string text = "[Reopen]\r\n";
  for (int i = 1; i <= c.fileCount; ++i) {
    const std::string name = "p" + std::to_string(i) + ".qxpr";
    // Opening for writing is enough to create an empty file, and the temporary QFile closes it at
    // once. Numbers in gone still get their line in the list, but no file.
    if (!c.gone.count(i)) QFile(dir.path() + "/" + QString::fromStdString(name)).open(QIODevice::WriteOnly);
    const bool dup = std::find(c.duplicate.begin(), c.duplicate.end(), i) != c.duplicate.end();
    text += "File" + std::to_string(i) + "=" + (dup ? Studio("P1.QXPR") : Studio(name)) + "\r\n";
  }
  // The duplicate names differ only in case from p1, which exists.
  const TFileProbe exists = [](const std::string& p) {
    // The second condition makes the upper-case name count as existing whatever the real file
    // system says, so the case tests the removal of duplicates and not the disk.
    return StudioFileExists(p) || p.find("P1.QXPR") != std::string::npos;
  };
  std::vector<std::string> expected;
  // The table is built before the temporary folder exists, so it holds bare names and the folder
  // is added here.
  for (const std::string& name : c.expected) expected.push_back(Studio(name));
  // The limit of 10 counts existing files only, taken from the end of the list. With twelve files
  // p1 and p2 fall out; with 11 and 12 missing, p1 to p10 all fit.
  EXPECT_EQ(ReadReopenList(Ini(text), 10, exists), expected);
}

INSTANTIATE_TEST_SUITE_P(Table, Reopen,
                         testing::Values(ReopenCase{"TwelveKeepTheLastTen",
                                                    12,
                                                    {},
                                                    {},
                                                    {"p3.qxpr", "p4.qxpr", "p5.qxpr", "p6.qxpr", "p7.qxpr", "p8.qxpr",
                                                     "p9.qxpr", "p10.qxpr", "p11.qxpr", "p12.qxpr"}},
                                         ReopenCase{"MissingFilesLeaveRoom",
                                                    12,
                                                    {11, 12},
                                                    {},
                                                    {"p1.qxpr", "p2.qxpr", "p3.qxpr", "p4.qxpr", "p5.qxpr", "p6.qxpr",
                                                     "p7.qxpr", "p8.qxpr", "p9.qxpr", "p10.qxpr"}},
                                         ReopenCase{"Empty", 0, {}, {}, {}},
                                         // The later line wins; the earlier one of the same file goes.
                                         ReopenCase{"SameFileInOtherCaseOnce", 3, {}, {3}, {"p2.qxpr", "P1.QXPR"}}));

TEST_F(IniTest, ReopenWriteDropsFilesDeletedSinceTheLastRun) {
  for (const char* n : {"a.qxpr", "b.qxpr", "c.qxpr"}) QFile(dir.path() + "/" + n).open(QIODevice::WriteOnly);
  TIniFile ini = Ini("[Reopen]\r\nFile1=old\r\n");
  // The one line names a file that does not exist, so the list comes back empty.
  std::vector<std::string> list = ReadReopenList(ini);
  EXPECT_TRUE(list.empty());
  list = {Studio("a.qxpr"), Studio("b.qxpr"), Studio("c.qxpr")};
  // The file goes after the list was filled, so only a check inside WriteReopenList can leave it
  // out.
  QFile::remove(dir.path() + "/b.qxpr");
  WriteReopenList(ini, list);
  // The kept files are numbered without a gap: c moves from third place to File2, and the old
  // File1 line is gone.
  EXPECT_EQ(Text(), "[Reopen]\nFile1=" + Studio("a.qxpr") + "\nFile2=" + Studio("c.qxpr") + "\n");
  EXPECT_EQ(ReadReopenList(ini), (std::vector<std::string>{Studio("a.qxpr"), Studio("c.qxpr")}));
}

// --- [PreviewInBrowsers] ---

struct BrowserCase {
  const char* name;
  std::string section;
  std::vector<std::string> entries;
  // The value as read, with no limit applied: 9 and -4 come back unchanged.
  int defaultIndex;
  std::string written;  // the section as written back
  friend std::ostream& operator<<(std::ostream& os, const BrowserCase& c) { return os << c.name; }
};

class Browsers : public IniTest, public testing::WithParamInterface<BrowserCase> {};

TEST_P(Browsers, RoundTrip) {
  const BrowserCase& c = GetParam();
  TIniFile ini = Ini("[PreviewInBrowsers]\r\n" + c.section);
  const TBrowserSettings b = ReadBrowserList(ini);
  EXPECT_EQ(b.Entries, c.entries);
  EXPECT_EQ(b.DefaultIndex, c.defaultIndex);
  WriteBrowserList(ini, b);
  // The whole file is compared, so a leftover key of the old section would fail the test too.
  EXPECT_EQ(Text(), "[PreviewInBrowsers]\n" + Lf(c.written));
}

// Entries are written back numbered from Browser2, so a lone Browser3 becomes Browser2. Default is
// limited on writing to the range from 0 to the entry count plus one: with one entry 9 becomes 2,
// and -4 becomes 0. MYBROWSER shows that "browser" may stand inside the key in any letter case.
INSTANTIATE_TEST_SUITE_P(
    Table, Browsers,
    testing::Values(BrowserCase{"TwoEntries",
                                "Browser2=<Firefox><firefox %s>\r\nBrowser3=<Lynx><lynx>\r\nDefault=3\r\n",
                                {"<Firefox><firefox %s>", "<Lynx><lynx>"},
                                3,
                                "Browser2=<Firefox><firefox %s>\r\nBrowser3=<Lynx><lynx>\r\nDefault=3\r\n"},
                    BrowserCase{"ValueWithoutAngleBracketsIgnored",
                                "Browser2=firefox\r\nBrowser3=<Lynx><lynx>\r\nDefault=1\r\n",
                                {"<Lynx><lynx>"},
                                1,
                                "Browser2=<Lynx><lynx>\r\nDefault=1\r\n"},
                    BrowserCase{"KeyWithoutBrowserIgnored",
                                "Other=<A><a>\r\nMYBROWSER=<B><b>\r\n",
                                {"<B><b>"},
                                0,
                                "Browser2=<B><b>\r\nDefault=0\r\n"},
                    BrowserCase{"DefaultAboveCountPlusOneLimited",
                                "Browser2=<A><a>\r\nDefault=9\r\n",
                                {"<A><a>"},
                                9,
                                "Browser2=<A><a>\r\nDefault=2\r\n"},
                    BrowserCase{"NegativeDefaultBecomesZero", "Default=-4\r\n", {}, -4, "Default=0\r\n"}));

// --- [CustomColors] ---

struct ColorCase {
  const char* name;
  std::string section;
  std::vector<std::string> colors;
  friend std::ostream& operator<<(std::ostream& os, const ColorCase& c) { return os << c.name; }
};

class CustomColors : public IniTest, public testing::WithParamInterface<ColorCase> {};

TEST_P(CustomColors, Read) {
  const ColorCase& c = GetParam();
  EXPECT_EQ(ReadCustomColors(Ini("[CustomColors]\r\n" + c.section)), c.colors);
}

// The number of keys sets how far the numbering is read. In the last row two keys mean Color1 and
// Color2 are looked up, so Color3 is not reached and only red remains.
INSTANTIATE_TEST_SUITE_P(
    Table, CustomColors,
    testing::Values(ColorCase{"NamesAndHex", "Color1=navy\r\nColor2=#A0B0C0\r\n", {"navy", "#A0B0C0"}},
                    ColorCase{"NoColourDropped", "Color1=navy\r\nColor2=nocolour\r\nColor3=red\r\n", {"navy", "red"}},
                    ColorCase{"BlankAndNoneDropped", "Color1=  \r\nColor2=none\r\nColor3=#123456\r\n", {"#123456"}},
                    ColorCase{"OnlyAsManyAsKeys", "Color1=red\r\nColor3=blue\r\n", {"red"}}));

TEST_F(IniTest, CustomColorsWriteAndComboEntries) {
  TIniFile ini = Ini("[CustomColors]\r\nColor1=old\r\nColor2=older\r\n");
  // The names are written as given, without a change of letter case.
  WriteCustomColors(ini, {"NAVY", "#102030"});
  EXPECT_EQ(Text(), "[CustomColors]\nColor1=NAVY\nColor2=#102030\n");
  std::vector<std::string> base;
  for (int i = 0; i < 20; ++i) base.push_back("c" + std::to_string(i));
  const std::vector<std::string> combo = ColorComboEntries(base, ReadCustomColors(ini));
  // Of the twenty base entries the first seventeen, c0 to c16, stay in front and the two custom
  // colours follow, which makes 19.
  ASSERT_EQ(combo.size(), 19u);
  EXPECT_EQ(combo[16], "c16");
  // The file holds NAVY, but the combo entry is spelled Navy; the hex value stays as it is.
  EXPECT_EQ(combo[17], "Navy");
  EXPECT_EQ(combo[18], "#102030");
}

// --- [Main], [FontHistory], [PageOptions], [OtherSettings], [HelperTomcat] ---

TEST_F(IniTest, MainSectionDefaultsAndRoundTrip) {
  TIniFile ini = Ini("");
  const TMainSettings d = ReadMainSection(ini);
  EXPECT_EQ(d.Expwidth, 210);
  EXPECT_TRUE(d.Expvisible);
  EXPECT_TRUE(d.ElmBorders);
  EXPECT_EQ(d.pgLayout, 1);
  // The layout value 7 is not kept but written as 0, although a missing key reads as 1. The two
  // flags are written as 0.
  WriteMainSection(ini, {333, false, false, 7});
  EXPECT_EQ(Text(), "[Main]\nExpwidth=333\nExpvisible=0\nElmBorders=0\npgLayout=0\n");
  const TMainSettings r = ReadMainSection(ini);
  EXPECT_EQ(r.Expwidth, 333);
  EXPECT_FALSE(r.Expvisible);
  EXPECT_EQ(r.pgLayout, 0);
}

TEST_F(IniTest, FontHistory) {
  // With no section at all the defaults are returned, unlike the empty section at the end of this
  // test.
  EXPECT_EQ(ReadFontHistory(Ini("")), DefaultFontHistory());
  EXPECT_EQ(DefaultFontHistory().size(), 6u);
  // Keys are ignored; a line without "=" is dropped.
  TIniFile ini = Ini("[FontHistory]\r\nx=Arial\r\nnoequals\r\nHistory9=Tahoma;Sans\r\n");
  EXPECT_EQ(ReadFontHistory(ini), (std::vector<std::string>{"Arial", "Tahoma;Sans"}));
  // Writing replaces the whole section, so the keys x and History9 disappear and numbering starts
  // at History1.
  WriteFontHistory(ini, {"Verdana"});
  EXPECT_EQ(Text(), "[FontHistory]\nHistory1=Verdana\n");
  // An existing empty section is no reason for the defaults.
  EXPECT_TRUE(ReadFontHistory(Ini("[FontHistory]\r\n")).empty());
}

TEST_F(IniTest, PageOptionsDefaultToTheCurrentValues) {
  TPageDesign current;
  current.GridWidth = 9;
  const TPageDesign d = ReadPageOptions(Ini("[PageOptions]\r\nGridHeight=11\r\nShowGrid=0\r\n"), current);
  // GridWidth has no key in the text, so the 9 comes from the values passed in.
  EXPECT_EQ(d.GridWidth, 9);
  EXPECT_EQ(d.GridHeight, 11);
  EXPECT_FALSE(d.ShowGrid);
  EXPECT_EQ(d.GridColor, 15263976);
  TIniFile ini = Ini("");
  WritePageOptions(ini, d);
  // Reading starts from a fresh TPageDesign here, so the width 9, height 11 and hidden grid can
  // only come from the file.
  EXPECT_EQ(ReadPageOptions(ini, TPageDesign{}), d);
}

struct OtherCase {
  const char* name;
  std::string text;
  std::string extensions;
  int consoleWindow, debugPort, idleTime;
  bool autoStart;
  friend std::ostream& operator<<(std::ostream& os, const OtherCase& c) { return os << c.name; }
};

class Other : public IniTest, public testing::WithParamInterface<OtherCase> {};

TEST_P(Other, Read) {
  const OtherCase& c = GetParam();
  const TOtherSettings o = ReadOtherSettings(Ini(c.text));
  EXPECT_EQ(o.AsciiExtensions, c.extensions);
  EXPECT_EQ(o.ConsoleWindow, c.consoleWindow);
  EXPECT_EQ(o.DebugPort, c.debugPort);
  EXPECT_EQ(o.IdleTime, c.idleTime);
  EXPECT_EQ(o.AutoStart, c.autoStart);
}

// ConsoleWindow takes the number in front of the text, so "2.Hidden" gives 2, while "x" falls back
// to 1. AutoStart is on when its key is missing, but a value of 2 reads as off.
INSTANTIATE_TEST_SUITE_P(
    Table, Other,
    testing::Values(OtherCase{"Defaults", "", kDefaultAsciiExtensions, 1, 0, 20, true},
                    OtherCase{"Given",
                              "[OtherSettings]\r\nASCIIExtensions=txt;\r\n[HelperTomcat]\r\nConsoleWindow=2.Hidden\r\n"
                              "DebugPort=8000\r\nIdleTime=5\r\nAutoStart=0\r\n",
                              "txt;", 2, 8000, 5, false},
                    OtherCase{"ConsoleNotANumber", "[HelperTomcat]\r\nConsoleWindow=x\r\nAutoStart=2\r\n",
                              kDefaultAsciiExtensions, 1, 0, 20, false}));

TEST_F(IniTest, ToolbarLayoutVersion) {
  // A file without IniVers counts as version 1.0, so it is current for "1.0" and out of date for
  // "6.0".
  EXPECT_TRUE(ToolbarLayoutIsCurrent(Ini(""), "1.0"));
  EXPECT_FALSE(ToolbarLayoutIsCurrent(Ini(""), "6.0"));
  EXPECT_TRUE(ToolbarLayoutIsCurrent(Ini("[Main]\r\nIniVers=6.0\r\n"), "6.0"));
}

// --- caption ---

struct CaptionCase {
  const char* name;
  std::string file;
  bool readOnly;
  std::string id;
  std::string caption;
  std::string title;
  friend std::ostream& operator<<(std::ostream& os, const CaptionCase& c) { return os << c.name; }
};

// The caption is computed from its arguments alone, so this fixture needs no temporary folder.
class Caption : public testing::TestWithParam<CaptionCase> {};

TEST_P(Caption, Text) {
  const CaptionCase& c = GetParam();
  const TCaption got = MainCaption(c.file, c.readOnly, c.id);
  EXPECT_EQ(got.Caption, c.caption);
  EXPECT_EQ(got.Title, c.title);
}

// Caption shows the short project name and Title the full native path. For a file named "@" the
// short name is its folder, less a .qxpr ending, so "Old.qxpr\@.qxpr" gives Old; in the root there
// is no folder name and "@" stays. A blank file gives the bare program name and a blank id adds
// nothing.
INSTANTIATE_TEST_SUITE_P(
    Table, Caption,
    testing::Values(
        CaptionCase{"NoProject", "  ", false, "", "Quillon Application Studio", "Quillon Application Studio"},
        CaptionCase{"Named", "Z:\\home\\me\\shop\\shop.qxpr", false, "", "Quillon Application Studio - [shop]",
                    "Quillon Application Studio - [/home/me/shop/shop.qxpr]"},
        CaptionCase{"AtFileTakesTheFolder", "Z:\\home\\me\\Store\\@.qxpr", false, "",
                    "Quillon Application Studio - [Store]", "Quillon Application Studio - [/home/me/Store/@.qxpr]"},
        CaptionCase{"AtFileInFolderNamedQxpr", "Z:\\p\\Old.qxpr\\@.qxpr", false, "",
                    "Quillon Application Studio - [Old]", "Quillon Application Studio - [/p/Old.qxpr/@.qxpr]"},
        CaptionCase{"AtFileInTheRoot", "Z:\\@.qxpr", false, "", "Quillon Application Studio - [@]",
                    "Quillon Application Studio - [/@.qxpr]"},
        CaptionCase{"ReadOnly", "Z:\\a\\shop.qxpr", true, "", "Quillon Application Studio - [shop] (Read-only)",
                    "Quillon Application Studio - [/a/shop.qxpr] (Read-only)"},
        CaptionCase{"WithId", "Z:\\a\\shop.qxpr", true, "5A3C19E7",
                    "Quillon Application Studio - [shop : 5A3C19E7] (Read-only)",
                    "Quillon Application Studio - [/a/shop.qxpr : 5A3C19E7] (Read-only)"},
        CaptionCase{"BlankId", "Z:\\a\\shop.qxpr", false, "  ", "Quillon Application Studio - [shop]",
                    "Quillon Application Studio - [/a/shop.qxpr]"}));

TEST(ResolutionIndex, Table) {
  // Width and height must match as a pair: 800x800 shares its width with index 1 but gives 6, the
  // result for sizes not in the list, as does 0x0.
  const int cases[][3] = {{640, 480, 0},   {800, 600, 1},   {1024, 768, 2}, {1152, 864, 3},
                          {1280, 1024, 4}, {1600, 1200, 5}, {800, 800, 6},  {0, 0, 6}};
  for (const auto& c : cases) EXPECT_EQ(GetResolutionIndex(c[0], c[1]), c[2]) << c[0] << "x" << c[1];
}

}  // namespace
}  // namespace qx
