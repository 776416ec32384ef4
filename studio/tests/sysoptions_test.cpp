// The "Options" dialog: its rows against main.ini, the resolution rules, the
// row buttons, and the main window's Options command around it.
#include "studio/dialogs/sysoptionsform.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QLineEdit>
#include <QTreeWidget>

#include "foundation/gui/ambrelbutton.h"
#include "foundation/inifile.h"
#include "studio/actionsmain.h"
#include "studio/dialogs/dialogcommon.h"
#include "studio/dialogs/ftpasciiform.h"
#include "studio/mainform.h"
#include "studio/projectcommands.h"
#include "studio/tests/dialogfixture.h"

namespace qx {
namespace {

// Gives each test a user of its own through the DialogUser member and protects the one global the
// tests replace. ColorPaletteRunner returns a reference to the installed runner, so SetUp copies
// it and TearDown assigns it back; a runner that captures a test's local variables must not stay
// installed after that test.
class SystemOptionsTest : public testing::Test {
protected:
  void SetUp() override { savedPalette = ColorPaletteRunner(); }
  void TearDown() override { ColorPaletteRunner() = savedPalette; }

  std::string Ini(const char* section, const char* key) const {
    return TIniFile(GetMainIniPath()).ReadString(section, key, "<none>");
  }

  test::DialogUser u;
  TColorPaletteRunner savedPalette;
};

TEST_F(SystemOptionsTest, RowsComeFromMainIniAndGoBackAsTheTableSays) {
  // The values are written before the form is created, so they are there whenever it loads its
  // rows.
  TIniFile ini(GetMainIniPath());
  ini.WriteString("IDE", "Font.Name", "DejaVu Sans");
  ini.WriteString("PageProps", "ResMarker", "255");
  ini.WriteString("PageProps", "Width", "1234");  // the main window's defaults win
  TSystemOptionsForm form;
  TPageDesign defaults;
  defaults.ResWidth = 1024;
  defaults.ResHeight = 768;
  defaults.GridWidth = 9;
  defaults.ShowResMarkers = true;
  // These values take precedence over main.ini: the width row shows 1024 although the file holds
  // 1234.
  form.SetPageDefaults(defaults);
  form.show();

  // Covers values from the file, from the page defaults and from the form's own defaults. The
  // library path is shown in native form here, while the file keeps the studio's form. The
  // resolution row is not set by anyone; it follows from 1024 and 768.
  const struct {
    const char* row;
    std::string shown;
  } loaded[] = {{"FontName", "DejaVu Sans"},
                {"FontSize", "8"},
                {"LibraryPath", u.Native("lib").toStdString()},
                {"ServicePort", ""},
                {"ConsolePort", ""},
                {"ResWidthRow", "1024"},
                {"ResHeightRow", "768"},
                {"ResolutionRow", "1024 x 768"},
                {"GridWidthRow", "9"},
                {"GridSnapRow", "1"},
                {"ShowResMarkersRow", "1"},
                // Never chosen: the colour new projects get now; a stored one as stored.
                {"GridColorRow", "15263976"},
                {"ResMarkerRow", "255"},
                {"FtpASCIIRow", "js;vbs;asp;php;pl;bat;sh;txt;nfo;log;pas;c;h;mak;"}};
  for (const auto& c : loaded) EXPECT_EQ(form.RowText(c.row), c.shown) << c.row;
  // Filling the rows must not count as an edit; OK becomes available only through a change by the
  // user.
  EXPECT_FALSE(form.OKButton()->isEnabled());

  // The font name is stored as "2", cut at the dot, while the dot in the projects path below
  // survives. The two rows together show that the cut does not apply to every row.
  form.SetRowText("FontName", "2. Minimized");
  form.SetRowText("ProjectsPath", "C:\\Work.Projects");
  // An unusual number on purpose: the saved file is searched for it further down.
  form.SetRowText("GridWidthRow", "33");
  form.SetRowText("GridSnapRow", "0");
  form.SaveOptions();
  // The width 1234 written at the start is replaced by the 1024 of the row, and a grid colour that
  // was never chosen is stored with the value shown.
  const struct {
    const char* section;
    const char* key;
    std::string stored;
  } saved[] = {{"IDE", "Font.Name", "2"},
               {"IDE", "Font.Size", "8"},
               {"Paths", "Projects", "C:\\Work.Projects"},
               {"Paths", "Library", u.Studio("lib")},
               {"Ports", "Service", ""},
               {"Ports", "Shutdown", ""},
               {"Ports", "Debug", ""},
               {"Ports", "Console", ""},
               {"PageProps", "Resolution", "1024 x 768"},
               {"PageProps", "Width", "1024"},
               {"PageProps", "GridColor", "15263976"},
               {"PageProps", "ShowResMarkers", "1"},
               {"OtherSettings", "ASCIIExtensions", "js;vbs;asp;php;pl;bat;sh;txt;nfo;log;pas;c;h;mak;"}};
  for (const auto& c : saved) EXPECT_EQ(Ini(c.section, c.key), c.stored) << c.section << " " << c.key;
  // The grid and snap travel only to the main window.
  EXPECT_EQ(TIniFile(GetMainIniPath()).ReadSection("PageProps").size(), 7u);
  // Goes through every key instead of a few expected names, so the grid width would be found under
  // whatever key it had been saved.
  const TIniFile written(GetMainIniPath());
  for (const std::string& section : written.ReadSections())
    for (const std::string& key : written.ReadSection(section))
      EXPECT_EQ(written.ReadString(section, key, "").find("33"), std::string::npos) << section << " " << key;
  // The rows are laid over the design passed in: its grid width of 9 comes back as 33, and snap,
  // shown as 1 at first, comes back off.
  EXPECT_EQ(form.TakePageDefaults(defaults).GridWidth, 33);
  EXPECT_FALSE(form.TakePageDefaults(defaults).Snap);
}

TEST_F(SystemOptionsTest, WidthHeightAndResolutionFollowEachOther) {
  TSystemOptionsForm form;
  TPageDesign defaults;
  defaults.ResWidth = 1000;
  defaults.ResHeight = 600;
  form.SetPageDefaults(defaults);
  form.show();
  // 1000 x 600 matches none of the listed resolutions.
  EXPECT_EQ(form.RowText("ResolutionRow"), "Custom");
  // The rows build on each other, so their order matters. 3000 is cut to 2500 and the height stays
  // 600; 800 then completes the listed 800 x 600; "abc" turns the height into the minimum 5, and
  // 99999 into the maximum 32000. Picking a resolution sets both sizes, picking Custom leaves them
  // alone, and 481 takes 640 x 480 back to Custom.
  const struct {
    const char* row;
    const char* typed;
    const char* width;
    const char* height;
    const char* resolution;
  } cases[] = {
      {"ResWidthRow", "3000", "2500", "600", "Custom"},
      {"ResWidthRow", "800", "800", "600", "800 x 600"},
      {"ResHeightRow", "abc", "800", "5", "Custom"},
      {"ResHeightRow", "99999", "800", "32000", "Custom"},
      {"ResolutionRow", "1280 x 1024", "1280", "1024", "1280 x 1024"},
      {"ResolutionRow", "Custom", "1280", "1024", "Custom"},
      {"ResolutionRow", "640 x 480", "640", "480", "640 x 480"},
      {"ResHeightRow", "481", "640", "481", "Custom"},
  };
  for (const auto& c : cases) {
    form.EditRow(c.row, c.typed);
    EXPECT_EQ(form.RowText("ResWidthRow"), c.width) << c.row << " " << c.typed;
    EXPECT_EQ(form.RowText("ResHeightRow"), c.height) << c.row << " " << c.typed;
    EXPECT_EQ(form.RowText("ResolutionRow"), c.resolution) << c.row << " " << c.typed;
  }
  EXPECT_TRUE(form.OKButton()->isEnabled());

  // Through the row's own in-place editor.
  QTreeWidget* grid = form.Inspector();
  QTreeWidgetItem* width = form.Row("ResWidthRow");
  // Column 1 holds the value. Opening the editor there creates the line edit that is then looked
  // up below the viewport.
  grid->setCurrentItem(width, 1);
  grid->editItem(width, 1);
  auto* editor = grid->viewport()->findChild<QLineEdit*>();
  ASSERT_NE(editor, nullptr);
  // With the old text selected, typing replaces it instead of adding to it.
  editor->selectAll();
  QTest::keyClicks(editor, "3000");
  // The text still reads 3000 while it is being typed; the cut to 2500 happens only when the
  // editor is committed.
  EXPECT_EQ(editor->text(), "3000");  // four characters at most
  QTest::keyClick(editor, Qt::Key_Return);
  // The view commits a closing editor from the event loop.
  EXPECT_TRUE(QTest::qWaitFor([&] { return form.RowText("ResWidthRow") == "2500"; }, 2000));
  EXPECT_EQ(form.RowText("ResolutionRow"), "Custom");
}

TEST_F(SystemOptionsTest, RowButtonsOpenTheirChoosers) {
  TSystemOptionsForm form;
  form.show();
  std::vector<std::string> titles, starts;
  // Stands in for the folder dialog: it records what it was asked and answers with a folder ending
  // in a backslash. Returning true means that the user accepted.
  form.SelectFolder = [&](const std::string& start, const std::string& title, std::string& folder) {
    titles.push_back(title);
    starts.push_back(start);
    folder = u.Studio("newlib") + "\\";
    return true;
  };
  form.RowButtonClick("LibraryPath");
  ASSERT_EQ(titles.size(), 1u);
  EXPECT_EQ(titles[0], "Select \"Library Path\" Directory...");
  // The chooser starts from the studio's form of the path although the row displays the native
  // one. The answer travels the other way, so its closing backslash appears as a slash in the row.
  EXPECT_EQ(starts[0], u.Studio("lib"));
  EXPECT_EQ(form.RowText("LibraryPath"), u.Native("newlib").toStdString() + "/");
  EXPECT_TRUE(form.OKButton()->isEnabled());
  form.SetRowText("BuildPath", "/no/such/folder");
  form.RowButtonClick("BuildPath");
  EXPECT_EQ(titles.back(), "Select \"Build Path\" Directory...");
  // A folder that does not exist is not offered as the starting point; the chooser gets an empty
  // start instead.
  EXPECT_EQ(starts.back(), "");

  // The palette opens on the row's colour, under the focused row.
  std::vector<TColor> seeds;
  // Replaces the global runner until TearDown restores it. The colour is passed by reference: it
  // arrives as the seed and leaves as the choice.
  ColorPaletteRunner() = [&](TColor& color, const TPaletteRequest& request) {
    seeds.push_back(color);
    EXPECT_EQ(request.Caller, &form);
    EXPECT_TRUE(request.At.has_value());
    color = 0x00336699;
    return true;
  };
  // The row is made current first, because the request is expected to carry a position.
  form.Inspector()->setCurrentItem(form.Row("GridColorRow"));
  form.SetRowText("GridColorRow", "not a number");
  form.RowButtonClick("GridColorRow");
  ASSERT_EQ(seeds.size(), 1u);
  // Text that is no number falls back to this colour as the seed.
  EXPECT_EQ(seeds[0], 12632256);
  // The row keeps colours as decimal text, so 0x00336699 reads 3368601.
  EXPECT_EQ(form.RowText("GridColorRow"), std::to_string(0x00336699));

  // The FTP row's dialog is made for the click; its list comes back as text.
  test::WhenModal<TFtpASCIIForm>([](TFtpASCIIForm& ascii) {
    EXPECT_EQ(ascii.GetText(), "js;vbs;asp;php;pl;bat;sh;txt;nfo;log;pas;c;h;mak;");
    ascii.SetText("js;c");
    ascii.done(mrOk);
  });
  form.RowButtonClick("FtpASCIIRow");
  // The list is put back with a closing semicolon, so "js;c" becomes "js;c;".
  EXPECT_EQ(form.RowText("FtpASCIIRow"), "js;c;");
  EXPECT_TRUE(form.findChildren<TFtpASCIIForm*>().isEmpty());

  // A switch row opens no chooser; its button changes the value in place.
  form.RowButtonClick("ShowGridRow");
  EXPECT_EQ(form.RowText("ShowGridRow"), "0");
}

// Puts a main window around the same user and replaces its outside effects with counters, so the
// tests can tell whether applying the options reloaded the library or started the server.
class OptionsCommandTest : public SystemOptionsTest {
protected:
  void SetUp() override {
    SystemOptionsTest::SetUp();
    TMainFormProject project;
    // The lambdas read the fixture's fields when called, so a test can change a field between two
    // commands and the window sees the new value.
    project.IsOpen = [this] { return projectOpen; };
    TMainFormHooks hooks;
    hooks.ShowFirstAid = [] {};
    hooks.ShowStartPage = [] {};
    hooks.ReloadLibrary = [this] { ++libraryReloads; };
    form = std::make_unique<TMainForm>(nullptr, std::move(project), std::move(hooks));
    TProjectCommandHooks& h = form->ProjectCommands().Hooks();
    h.ServerRunning = [this] { return serverRunning; };
    h.StartServer = [this] { ++serverStarts; };
  }
  void TearDown() override {
    // The hooks capture the fixture, and the counters are declared after the window, so they would
    // be destroyed before it. Releasing the window here keeps its hooks from reaching fields that
    // are gone.
    form.reset();
    SystemOptionsTest::TearDown();
  }

  std::unique_ptr<TMainForm> form;
  bool projectOpen = true;
  bool serverRunning = true;
  int libraryReloads = 0;
  int serverStarts = 0;
};

TEST_F(OptionsCommandTest, CancelChangesNothing) {
  // The whole text of the file is kept, so a change to any key would show, not just to the rows
  // edited below.
  const std::string before = u.Read(GetMainIniPath());
  const TPageDesign defaults = form->PageDefaults();
  test::WhenModal<TSystemOptionsForm>([](TSystemOptionsForm& dialog) {
    EXPECT_EQ(dialog.objectName(), "SystemOptionsForm");
    EXPECT_EQ(dialog.property(kHelpContextProperty).toInt(), 1);
    EXPECT_EQ(dialog.windowTitle(), "Options");
    EXPECT_FALSE(dialog.OKButton()->isEnabled());
    // Real edits are made first; without them an unchanged file would prove nothing about Cancel.
    dialog.EditRow("ResWidthRow", "640");
    dialog.EditRow("ResHeightRow", "480");
    dialog.CancelButton()->click();
  });
  // The command reports success even though the dialog was cancelled: the result says that it ran,
  // not that options were applied.
  ASSERT_TRUE(form->ExecuteCommand("actToolSystemOptions1"));
  EXPECT_EQ(u.Read(GetMainIniPath()), before);
  EXPECT_EQ(form->PageDefaults(), defaults);
  // Both counters only ever go up from 0, so a sum of 0 means that neither moved.
  EXPECT_EQ(libraryReloads + serverStarts, 0);
}

TEST_F(OptionsCommandTest, OkAppliesTheRowsAndReloadsWhatChanged) {
  // The new library folder exists before the dialog names it.
  QDir().mkpath(u.Native("lib2"));
  test::WhenModal<TSystemOptionsForm>([this](TSystemOptionsForm& dialog) {
    dialog.EditRow("LibraryPath", u.Native("lib2").toStdString());
    dialog.EditRow("ResolutionRow", "1280 x 1024");
    dialog.EditRow("GridHeightRow", "12");
    dialog.RowButtonClick("ShowResMarkersRow");
    dialog.OKButton()->click();
  });
  form->ExecuteCommand("actToolSystemOptions1");
  EXPECT_EQ(Ini("Paths", "Library"), u.Studio("lib2"));
  // The running path organizer must know the new folder as well as the file does, and it returns
  // it with a closing backslash.
  EXPECT_EQ(PathOrganizer().GetLibraryDir(), u.Studio("lib2") + "\\");
  EXPECT_EQ(libraryReloads, 1);
  // The server counts as running here, so applying the options starts it once.
  EXPECT_EQ(serverStarts, 1);
  EXPECT_EQ(form->PageDefaults().ResWidth, 1280);
  EXPECT_EQ(form->PageDefaults().ResHeight, 1024);
  EXPECT_EQ(form->PageDefaults().GridHeight, 12);
  EXPECT_TRUE(form->PageDefaults().ShowResMarkers);
  // The colours the user never touched stay the main window's own.
  EXPECT_EQ(form->PageDefaults().GridColor, 15263976);
  // The flag must be down again once the command has returned.
  EXPECT_FALSE(form->ApplyingOptions);

  // Again, with the library kept and no server running: neither is reloaded.
  serverRunning = false;
  // This second round changes no row. OK is available from the start, and the dialog shows the
  // resolution applied in the first round.
  test::WhenModal<TSystemOptionsForm>([](TSystemOptionsForm& dialog) {
    EXPECT_TRUE(dialog.OKButton()->isEnabled());  // kept from the first use
    EXPECT_EQ(dialog.RowText("ResolutionRow"), "1280 x 1024");
    dialog.OKButton()->click();
  });
  form->ExecuteCommand("actToolSystemOptions1");
  // Both counts are totals over the two rounds, so staying at 1 means that the second round added
  // nothing.
  EXPECT_EQ(libraryReloads, 1);
  EXPECT_EQ(serverStarts, 1);
}

}  // namespace
}  // namespace qx
