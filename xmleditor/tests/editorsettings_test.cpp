/*
 * Checks where the editor keeps its files and how settings, options, the reopen list, defined
 * extensions and shortcuts are read from and written to them. The tests work on real files of a
 * temporary user: a test writes an INI text or saves an object, then loads into a fresh object or
 * looks at the file itself. The loaders must cope with a missing file, since that is the first
 * start. Some state, such as the extension list and InformUnmatchingEncoding, is global and
 * outlives a single test.
 */
#include "xmleditor/editorsettings.h"

#include <gtest/gtest.h>
#include <QFile>
#include <QFileInfo>
#include <QFontDatabase>
#include <QFontInfo>

#include "foundation/inifile.h"
#include "foundation/nativepath.h"
#include "foundation/settings.h"
#include "foundation/testing/tempuser.h"
#include "xmleditor/definedexts.h"

namespace qx {
namespace {

class EditorSettingsFiles : public ::testing::Test {
protected:
  // The INI file of the temporary user, written with the given text.
  std::string Ini(const QByteArray& text = {}) {
    // Without text this returns the name and leaves the file as it is, so Ini() means a missing
    // file at first and the saved one later. With text the old content is replaced.
    const std::string name = GetSettingsIniName();
    if (!text.isEmpty()) {
      QFile f(QString::fromStdString(ToNativePath(name)));
      EXPECT_TRUE(f.open(QIODevice::WriteOnly));
      f.write(text);
    }
    return name;
  }
  QByteArray FileText(const std::string& name) {
    QFile f(QString::fromStdString(ToNativePath(name)));
    // A missing file reads as empty text.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
  }

  // GoogleTest builds a new fixture for each test, so each one starts with a user of its own.
  test::TempUser user_;
};

// The files share one base name and differ in the extension; the folder name ends with a
// backslash, so names are appended directly.
TEST_F(EditorSettingsFiles, NamesFollowTheProgramInTheEditorFolder) {
  const std::string folder = user_.Studio("home/.config/qxEditor") + "\\";
  EXPECT_EQ(GetEditorSettingsFolder(), folder);
  EXPECT_TRUE(QFileInfo(user_.Native("home/.config/qxEditor")).isDir());
  EXPECT_EQ(GetSettingsIniName(), folder + "qx_xmleditor_tests_1.2.ini");
  EXPECT_EQ(GetShortcutsFileName(), folder + "qx_xmleditor_tests_1.2.sct");
  EXPECT_EQ(GetPositionsFileName(), folder + "qx_xmleditor_tests_1.2.pos");
  EXPECT_EQ(GetBarLayoutFileName(), folder + "qx_xmleditor_tests_1.2.bar");

  // A folder that cannot be made puts the files beside the program.
  QFile blocker(user_.Native("blocker"));
  ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
  blocker.close();
  // A plain file now stands where the configuration folder should be, so no folder can be created
  // below it. The folder is worked out at each call, which is why the answer changes within one
  // run.
  qputenv("XDG_CONFIG_HOME", user_.Native("blocker").toUtf8());
  EXPECT_EQ(GetEditorSettingsFolder(), GetProgramFolder());
}

// No file has been written, so each loader has to supply its own defaults.
TEST_F(EditorSettingsFiles, FirstStartGivesTheDefaults) {
  TEditorSettings settings;
  LoadEditorSettings(Ini(), settings);
  // The installed fonts differ between machines, so the name may be any installed family, or
  // Verdana.
  EXPECT_TRUE(QFontDatabase::hasFamily(QString::fromStdString(settings.FontName)) || settings.FontName == "Verdana");
  EXPECT_EQ(settings.FontSize, 10);
  EXPECT_EQ(settings.GutterColor, 16239525);
  // Blue is the high byte of a colour and red the low one.
  EXPECT_EQ(settings.Elements[0].Foreground, 0xFF0000);  // the bracket in blue
  for (const THighlightElement& e : settings.Elements)
    EXPECT_FALSE(e.Bold || e.Italic || e.Underline || e.Strikeout) << e.Section;

  TEditorOptions options;
  LoadEditorOptions(Ini(), options);
  // Loading switches on one flag that the default word itself does not contain.
  EXPECT_EQ(options.Flags, DefaultEditorOptionFlags | eoConvertTabsToSpacesOnLoad);
  EXPECT_EQ(options.BlockIndent, 2);
  EXPECT_EQ(options.TabStops, 8);
  EXPECT_TRUE(options.InformUnmatchingEncoding);
  EXPECT_TRUE(LoadMRUList(Ini()).empty());
  LoadDefinedExtensions(Ini());
  EXPECT_EQ(GetDefinedExtensions().Count(), 5);
  EXPECT_FALSE(GetDefinedExtensions().Modified());
}

// Values below 1 become 1, as -5 and 0 do, and a tab width of 99 becomes 20; a 4 stays as stored.
TEST_F(EditorSettingsFiles, IndentAndTabWidthsAreClamped) {
  struct Case {
    const char* stored;
    int blockIndent, tabStops;
  };
  const Case cases[] = {{"BlockIndent=-5\nTabStops=0\n", 1, 1}, {"BlockIndent=4\nTabStops=99\n", 4, 20}};
  for (const Case& c : cases) {
    TEditorOptions options;
    LoadEditorOptions(Ini(QByteArray("[EditorOptions]\n") + c.stored), options);
    EXPECT_EQ(options.BlockIndent, c.blockIndent) << c.stored;
    EXPECT_EQ(options.TabStops, c.tabStops) << c.stored;
  }
}

// Saved values are loaded into new objects, so a match has to come from the file. Italic is
// checked as well, to show that the styles of one element are stored apart.
TEST_F(EditorSettingsFiles, SettingsAndOptionsRoundTrip) {
  TEditorSettings settings;
  settings.FontSize = 14;
  settings.GutterColor = 123456;
  settings.Elements[3].Bold = settings.Elements[3].Strikeout = true;
  settings.Elements[15].Background = -1;
  // As a signed 32-bit number this is -2147483640, so the file must carry the minus sign both
  // ways.
  settings.Elements[1].Foreground = static_cast<TColor>(0x80000008);  // a system colour reads negative
  SaveEditorSettings(Ini(), settings);
  TEditorSettings read;
  LoadEditorSettings(Ini(), read);
  EXPECT_EQ(read.FontSize, 14);
  EXPECT_EQ(read.GutterColor, 123456);
  EXPECT_TRUE(read.Elements[3].Bold && read.Elements[3].Strikeout && !read.Elements[3].Italic);
  EXPECT_EQ(read.Elements[15].Background, -1);
  EXPECT_EQ(read.Elements[1].Foreground, settings.Elements[1].Foreground);

  TEditorOptions options;
  options.Flags = eoWordWrap | eoShowGutter;
  options.BlockIndent = 3;
  SaveEditorOptions(Ini(), options);
  EXPECT_TRUE(FileText(Ini()).contains("WordWrap=1")) << FileText(Ini()).constData();
  // An option that is off is written as 0, not left out, so the file tells it from one never
  // stored.
  EXPECT_TRUE(FileText(Ini()).contains("AutoIndent=0"));
  TEditorOptions back;
  LoadEditorOptions(Ini(), back);
  EXPECT_EQ(back.Flags, options.Flags);
  EXPECT_EQ(back.BlockIndent, 3);

  // The inform setting is written only when it changed during the run.
  InformUnmatchingEncoding = true;
  // The second argument is the value to compare the global with. Equal values write nothing, and
  // SaveEditorOptions has not written the entry either.
  SaveInformSetting(Ini(), true);
  EXPECT_FALSE(FileText(Ini()).contains("InformUnmatchingEncoding"));
  InformUnmatchingEncoding = false;
  SaveInformSetting(Ini(), true);
  LoadEditorOptions(Ini(), back);
  EXPECT_FALSE(back.InformUnmatchingEncoding);
  EXPECT_FALSE(InformUnmatchingEncoding);
  // The variable is global, so it is set back for the tests that follow.
  InformUnmatchingEncoding = true;
}

// File2 is missing, so reading ends after File1 and File3 is not reached. Of twelve saved names
// the first ten, f0 to f9, come back.
TEST_F(EditorSettingsFiles, ReopenListStopsAtTheFirstGapAndKeepsTen) {
  EXPECT_EQ(LoadMRUList(Ini("[MRUList]\nFile0=a.xml\nFile1=b.xml\nFile3=d.xml\n")),
            (std::vector<std::string>{"a.xml", "b.xml"}));
  std::vector<std::string> many;
  for (int i = 0; i < 12; ++i) many.push_back("f" + std::to_string(i));
  SaveMRUList(Ini(), many);
  EXPECT_EQ(LoadMRUList(Ini()), std::vector<std::string>(many.begin(), many.begin() + 10));
}

TEST_F(EditorSettingsFiles, DefinedExtensionsLoadOverTheDefaultsAndSaveBack) {
  const std::string ini =
      Ini("[DefinedExtension]\nxml=1\nxsd=1\nbad=1\nmissing=1\n"
          "[xml]\nExtension=xml\nEncoding=utf-16\nDescription=\n"
          "[xsd]\nExtension=xsd\nEncoding=None\nDescription=Schema\n"
          "[bad]\nExtension=a.b\n");
  // Five defaults and "xsd" make 6: "a.b" is no valid extension and "missing" has no section. The
  // stored "xml" changes the default entry at index 0, whose description survives because the
  // stored one is empty.
  LoadDefinedExtensions(ini);
  TDefinedExtensionList& list = GetDefinedExtensions();
  ASSERT_EQ(list.Count(), 6);
  EXPECT_EQ(list.Items(0)->Encoding(), "utf-16");
  EXPECT_EQ(list.Items(0)->Description(), "Xml File");
  EXPECT_EQ(list.Items(5)->Extension(), "xsd");
  EXPECT_EQ(list.Items(5)->Encoding(), "");
  EXPECT_FALSE(list.Modified());

  SaveDefinedExtensions(ini);  // not modified: nothing written
  // The section of the refused entry is still there, which proves that the save left the file
  // alone.
  EXPECT_TRUE(TIniFile(ini).SectionExists("bad"));
  // A real change marks the list as modified, so the next save writes.
  list.Items(5)->SetDescription("XML Schema");
  SaveDefinedExtensions(ini);
  const TIniFile file(ini);
  // Saving drops sections that belong to no entry and lists the extensions in list order.
  EXPECT_FALSE(file.SectionExists("bad"));
  EXPECT_EQ(file.ReadSection("DefinedExtension"),
            (std::vector<std::string>{"xml", "qxpr", "qxpa", "qxco", "qxel", "xsd"}));
  EXPECT_TRUE(file.ValueExists("xsd", "Encoding"));
  // The "?" would come back if the entry were absent, so an empty encoding is stored as an empty
  // value.
  EXPECT_EQ(file.ReadString("xsd", "Encoding", "?"), "");
  LoadDefinedExtensions(ini);
  EXPECT_EQ(list.Items(5)->Description(), "XML Schema");
  EXPECT_EQ(list.Items(0)->Encoding(), "utf-16");
}

// Each byte becomes two hexadecimal digits, so any byte can stand in an INI key. The last name is
// built with an explicit length because it contains a zero byte.
TEST(ShortcutNames, ScrambleRoundTripsAndReadsLeniently) {
  for (const std::string& name :
       std::vector<std::string>{"", "actFileOpen", "Menu item \xC3\xA9", std::string("\0\xFF", 2)}) {
    const std::string s = ScrambleName(name);
    EXPECT_EQ(s.size(), name.size() * 2);
    EXPECT_EQ(s.find_first_not_of("0123456789ABCDEF"), std::string::npos) << s;
    EXPECT_EQ(UnscrambleName(s), name);
  }
  // An odd number of digits cannot be split into pairs and gives an empty name.
  EXPECT_EQ(UnscrambleName("ABC"), "");
  // A pair that is no number counts as byte 0.
  const std::string s = ScrambleName("xy");
  EXPECT_EQ(UnscrambleName("zz" + s.substr(2)).substr(0, 1), UnscrambleName("00" + s.substr(2)).substr(0, 1));
}

// A line without "=" is skipped, and a value that is no number, such as "F3", is read as 0 while
// its entry is kept.
TEST_F(EditorSettingsFiles, ShortcutEntriesAreUnscrambled) {
  QFile f(QString::fromStdString(ToNativePath(GetShortcutsFileName())));
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.write(QByteArray("[Shortcuts]\n") + ScrambleName("actSave").c_str() + "=16467\nno separator\n" +
          ScrambleName("actFind").c_str() + "=F3\n");
  f.close();
  const auto entries = LoadShortcutEntries(GetShortcutsFileName());
  // Stops the test here on a wrong count, as the lines below index both entries.
  ASSERT_EQ(entries.size(), 2u);
  EXPECT_EQ(entries[0], (std::pair<std::string, int>{"actSave", 16467}));
  EXPECT_EQ(entries[1], (std::pair<std::string, int>{"actFind", 0}));
}

TEST_F(EditorSettingsFiles, MissingFontFallsBackToTheFixedWidthOne) {
  const QString fixed = QFontInfo(QFontDatabase::systemFont(QFontDatabase::FixedFont)).family();
  ASSERT_FALSE(fixed.isEmpty());
  const QString installed = QFontDatabase::families().front();
  struct Case {
    QByteArray stored;  // empty: no settings file
    QString used;
  };
  const Case cases[] = {
      {{}, QFontDatabase::families().contains("Verdana") ? QString("Verdana") : fixed},
      {"[EditorSettings]\r\nFontName=No Such Family 42\r\n", fixed},
      {"[EditorSettings]\r\nFontName=" + installed.toUtf8() + "\r\n", installed},
  };
  for (const Case& c : cases) {
    // Ini() with empty text would leave an earlier file in place, so it is removed for the row
    // that needs none.
    QFile::remove(QString::fromStdString(ToNativePath(Ini())));
    TEditorSettings settings;
    LoadEditorSettings(Ini(c.stored), settings);
    EXPECT_EQ(QString::fromStdString(settings.FontName), c.used) << c.stored.toStdString();
  }
  // The cases tell the fallback from a stored family only when the two differ.
  // (Whether the desktop's fixed family is reported as fixed pitch depends on
  // the fonts installed: Noto Sans Mono, for one, is not.)
  EXPECT_NE(fixed, installed);
  // The file keeps what the user stored until the options are saved.
  EXPECT_NE(FileText(Ini()).indexOf(installed.toUtf8()), -1);
}

}  // namespace
}  // namespace qx
