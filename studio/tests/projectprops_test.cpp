// The "Project Properties" dialog over the shipped sample project, opened by
// the real controller: the copy with the definition's defaults, OK and
// Cancel, the value-editor hooks, and the main window's command.
#include "studio/dialogs/projectpropsform.h"

#include <gtest/gtest.h>

#include "controller/projecthandler.h"
#include "controller/projectwatcher.h"
#include "foundation/gui/ambrelbutton.h"
#include "foundation/pathfuncs.h"
#include "inspector/propedit.h"
#include "inspector/propertygrid.h"
#include "model/builtindefs.h"
#include "model/element.h"
#include "model/elementsaver.h"
#include "model/notify.h"
#include "model/page.h"
#include "pagemodel/project.h"
#include "studio/dialogs/dialogcommon.h"
#include "studio/mainform.h"
#include "studio/projectcommands.h"
#include "studio/tests/dialogfixture.h"

namespace qx {
namespace {

// Checks the project dialog on a private copy of the sample, so that tests may change and save the
// project freely. SetUp builds a main window and opens the copy through its controller; the tests
// then change either the project or the dialog's scratch copy and compare both through Value.
// Changes to the scratch copy stay there until OK is clicked, and Cancel drops them. The colour
// chooser hook outlives a single test, so it is saved and put back around each one. The path test
// at the end works without this fixture.
class ProjectPropsTest : public testing::Test {
protected:
  // Runs once, before the first SetUp, because opening the project and the defaults checked below
  // depend on the definitions loaded here.
  static void SetUpTestSuite() {
    InstallPageElementFactory();
    InstallElementSaver();
    InstallProjectServices();
    BuildBaseDefinitions();
    LoadElementTypeDefinitions();
  }

  void SetUp() override {
    savedPalette = ColorPaletteRunner();
    // A failed assertion here ends SetUp and skips the test body, but TearDown still runs; that is
    // why TearDown tests form before using it.
    ASSERT_TRUE(CopyFolderTree(FromNativePath(std::string(QX_SOURCE_ROOT) + "/samples/shop"), u.Studio("work/shop")));
    TMainFormHooks hooks;
    // Empty hooks keep these windows from opening in the middle of a test.
    hooks.ShowFirstAid = [] {};
    hooks.ShowStartPage = [] {};
    form = std::make_unique<TMainForm>(nullptr, TMainFormProject{}, std::move(hooks));
    form->ProjectCommands().Hooks().StartServer = [] {};
    file = u.Studio("work/shop/shop.qxpr");
    // The controller alone: the main window's open would add its page design.
    ASSERT_TRUE(form->Controller()->OpenProject(file, false));
    project = form->Controller()->Project();
    ASSERT_NE(project, nullptr);
    // Later checks of GetModified mean something only if the project starts out unmodified.
    ASSERT_FALSE(project->GetModified());
    form->UpdateActionStates();
  }

  void TearDown() override {
    // A test may have installed a lambda that captures its own locals by reference. Those are gone
    // by now, so the hook must not stay in place for the next test.
    ColorPaletteRunner() = savedPalette;
    // The project is released while the window that owns the controller still exists; form.reset()
    // then takes both away.
    if (form && form->Controller()) form->Controller()->ReleaseProject();
    form.reset();
    UnlockOMNotifications();
    // Waits up to ten seconds for the folder watcher threads to end, so that none runs on into the
    // next test. EXPECT rather than ASSERT lets the line after it run even on a timeout.
    EXPECT_TRUE(QTest::qWaitFor([] { return TProjectDirWatcher::LiveThreadCount() == 0; }, 10000));
    SetCurrentProject(nullptr);
  }

  // The grid row showing a property of the copy, by its caption.
  static TInspectorRow* RowCaptioned(TProjectPropsForm& dialog, const QString& caption) {
    // The first row with this caption wins, so a caption used in two groups yields the upper one.
    TInspectorGrid* grid = dialog.Inspector();
    for (int i = 0; i < grid->RowCount(); ++i)
      if (grid->Row(i)->Caption() == caption) return grid->Row(i);
    return nullptr;
  }
  static std::string Value(TProperty* owner, const char* path) {
    TProperty* p = owner->FindByPath(path);
    return p ? p->GetValue() : "<none>";
  }

  test::DialogUser u;
  std::unique_ptr<TMainForm> form;
  std::string file;
  TProject* project = nullptr;
  TColorPaletteRunner savedPalette;
};

TEST_F(ProjectPropsTest, TheCopyHoldsTheDefinitionDefaultsUnderTheProjectsValues) {
  // The project has no such group of its own, so the page design values found in the copy must
  // come from the definition.
  ASSERT_EQ(project->SubProperties().Find("pagedesign"), nullptr);
  // An attribute and a row the definition does not declare.
  project->SubProperties().Find("projectprops")->Attributes().SetValue("owner", "ops");
  project->SubProperties().Find("projectprops")->SubProperties().AddProperty("ticket", 4)->SetValue("QX-7");
  // Clears the flag after the preparation, so that the check at the end sees only what the dialog
  // did.
  project->SetModified(false);

  TProjectPropsForm dialog;
  dialog.SetProject(project);
  TBaseElement* copy = dialog.Scratch();
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(copy->GetFileName(), ":\\@.qxpr");
  // Values are compared as text, so case matters: "True" and "false" both occur. The last entry is
  // the undeclared row, which must survive the copying.
  const struct {
    const char* path;
    const char* value;
  } cases[] = {{"pagedesign.gridwidth", "10"},
               {"pagedesign.gridheight", "13"},
               {"pagedesign.resmarkcolor", "silver"},
               {"pagedesign.snaptogrid", "True"},
               {"pagedesign.showgrid", "False"},
               {"pagedefaults.language", "1033"},
               {"pagedefaults.width", "1024"},
               {"projectprops.randomParameters", "1. Auto Generate"},
               {"projectprops.enableSubSessions", "false"},
               {"projectprops.ticket", "QX-7"}};
  for (const auto& c : cases) EXPECT_EQ(Value(copy, c.path), c.value) << c.path;
  EXPECT_EQ(copy->FindByPath("projectprops")->GetAttr("owner"), "ops");
  EXPECT_NE(copy->FindByPath("pagedesign.gridwidth")->GetDefinition(), nullptr);
  // The groups and their rows are on the grid, without the name row.
  for (const char* caption : {"Project", "Page Defaults", "Page Design Area", "Grid width", "Library"})
    EXPECT_NE(RowCaptioned(dialog, caption), nullptr) << caption;
  EXPECT_EQ(dialog.PropEdit().NameRow(), nullptr);

  // A modal dialog opened with show() returns at once, unlike exec(), so the test can click the
  // buttons itself.
  dialog.setModal(true);
  const std::string before = u.Read(file);
  dialog.show();
  dialog.CancelButton()->click();
  EXPECT_EQ(u.Read(file), before);
  EXPECT_EQ(dialog.Scratch(), nullptr);
  // Cancel must not leave even an empty group behind in the project.
  EXPECT_EQ(project->SubProperties().Find("pagedesign"), nullptr);
  EXPECT_FALSE(project->GetModified());
}

TEST_F(ProjectPropsTest, OkMergesTheCopyBackAndMarksTheProjectModified) {
  project->SubProperties().Find("projectprops")->Attributes().SetValue("owner", "ops");
  project->SubProperties().Find("projectprops")->SubProperties().AddProperty("ticket", 4)->SetValue("QX-7");
  project->SetModified(false);
  TProjectPropsForm dialog;
  dialog.SetProject(project);
  dialog.setModal(true);
  dialog.show();
  // An edit through the grid's own editor.
  TInspectorRow* width = RowCaptioned(dialog, "Width");
  ASSERT_NE(width, nullptr);
  TInspectorGrid* grid = dialog.Inspector();
  // The editor opens on the focused node, so the focus has to be set first.
  grid->SetFocusedNode(width->Node());
  grid->ShowEditor();
  ASSERT_TRUE(grid->HasEditor());
  grid->SetEditorText("800");
  // The text was set by code and not typed, so the edit is flagged as pending by hand.
  grid->SetEditorModified(true);
  dialog.OKButton()->click();  // the pending edit is posted first

  EXPECT_TRUE(project->GetModified());
  EXPECT_EQ(Value(project, "pagedefaults.width"), "800");
  // This row was never edited: OK writes the definition's defaults into the project along with the
  // changed value.
  EXPECT_EQ(Value(project, "pagedesign.gridheight"), "13");
  EXPECT_EQ(Value(project, "projectprops.randomParameters"), "1. Auto Generate");
  EXPECT_EQ(project->FindByPath("projectprops")->GetAttr("owner"), "ops");
  EXPECT_EQ(Value(project, "projectprops.ticket"), "QX-7");
  EXPECT_EQ(dialog.Scratch(), nullptr);
  ASSERT_TRUE(form->Controller()->SaveProject());
  const std::string saved = u.Read(file);
  EXPECT_NE(saved.find("<gridheight>13</gridheight>"), std::string::npos);
  EXPECT_NE(saved.find("<ticket>QX-7</ticket>"), std::string::npos);
  EXPECT_NE(saved.find("<width>800</width>"), std::string::npos);

  // OK without an edit still writes the copy back and marks the project.
  project->SetModified(false);
  // OK discarded the copy, so the same dialog object needs SetProject again to get a new one.
  dialog.SetProject(project);
  dialog.setModal(true);
  dialog.show();
  dialog.OKButton()->click();
  EXPECT_TRUE(project->GetModified());
  EXPECT_EQ(Value(project, "pagedefaults.width"), "800");
}

TEST_F(ProjectPropsTest, FolderAndColourRowsOpenTheirChoosers) {
  project->SubProperties().Find("projectprops")->SubProperties().SetValue("library", "\\cpn");
  QDir().mkpath(u.Native("lib/cpn"));
  TProjectPropsForm dialog;
  std::vector<std::string> starts, titles;
  // Stands in for the folder chooser: it records what it was asked and returns true, as if the
  // user had picked the folder.
  dialog.SelectFolder = [&](const std::string& start, const std::string& title, std::string& folder) {
    starts.push_back(start);
    titles.push_back(title);
    folder = u.Studio("lib/cpn/forms") + "\\";
    return true;
  };
  dialog.SetProject(project);
  dialog.setModal(true);
  dialog.show();
  TInspectorRow* library = RowCaptioned(dialog, "Library");
  ASSERT_NE(library, nullptr);
  dialog.PropEdit().EditFolder(library);
  ASSERT_EQ(starts.size(), 1u);
  EXPECT_EQ(PathStripBackslash(starts[0]), u.Studio("lib/cpn"));
  EXPECT_EQ(titles[0], "Library");
  // The picked folder is stored as a full path with its trailing backslash, although it lies below
  // the library folder.
  EXPECT_EQ(Value(dialog.Scratch(), "projectprops.library"), u.Studio("lib/cpn/forms") + "\\");

  std::vector<TColor> seeds;
  // The colour goes both ways: it arrives holding the row's current value and leaves holding the
  // choice.
  ColorPaletteRunner() = [&](TColor& color, const TPaletteRequest& request) {
    seeds.push_back(color);
    EXPECT_EQ(request.Caller, &dialog);
    // The lowest byte is red, so 0x80 there is a half-bright red; the row then stores its name,
    // not the number.
    color = 0x00000080;  // maroon
    return true;
  };
  TInspectorRow* gridColor = RowCaptioned(dialog, "Grid color");
  ASSERT_NE(gridColor, nullptr);
  dialog.PropEdit().EditColor(gridColor);
  ASSERT_EQ(seeds.size(), 1u);
  EXPECT_EQ(seeds[0], 0x00C0C0C0);  // silver
  EXPECT_EQ(Value(dialog.Scratch(), "pagedesign.gridcolor"), "maroon");
  dialog.OKButton()->click();
  EXPECT_EQ(Value(project, "pagedesign.gridcolor"), "maroon");
}

TEST_F(ProjectPropsTest, TheCommandRunsTheDialogAndAppliesThePageDesign) {
  // Set up before the command, which does not return until the dialog closes; the handler
  // therefore has to click a button itself.
  test::WhenModal<TProjectPropsForm>([](TProjectPropsForm& dialog) {
    EXPECT_EQ(dialog.objectName(), "ProjectPropsForm");
    EXPECT_EQ(dialog.property(kHelpContextProperty).toInt(), 1);
    EXPECT_EQ(dialog.windowTitle(), "Project Properties");
    dialog.Scratch()->FindByPath("pagedesign.gridwidth")->SetValue("17");
    dialog.CancelButton()->click();
  });
  ASSERT_TRUE(form->ExecuteCommand("actProjectProperties1"));
  EXPECT_FALSE(project->GetModified());
  EXPECT_EQ(project->SubProperties().Find("pagedesign"), nullptr);

  test::WhenModal<TProjectPropsForm>([](TProjectPropsForm& dialog) {
    dialog.Scratch()->FindByPath("pagedesign.gridwidth")->SetValue("17");
    dialog.OKButton()->click();
  });
  form->ExecuteCommand("actProjectProperties1");
  EXPECT_TRUE(project->GetModified());
  EXPECT_EQ(Value(project, "pagedesign.gridwidth"), "17");
  // The new width reaches the open window's page design as well as the project: "17" as text
  // there, 17 as a number here.
  EXPECT_EQ(form->PageDesign().GridWidth, 17);
}

// A leading backslash leads to the library folder and a colon with a backslash to the project
// folder; a full path is kept. A bare name is taken from the referrer's folder, so "img" seen from
// site/page.qxpa gives site/img. Empty input stays empty.
TEST(ResolveDialogPath, NotationsAndReferrers) {
  test::DialogUser u;
  const struct {
    std::string stored, referrer, expected;
  } cases[] = {
      {"", "", ""},
      {"\\cpn", "", u.Studio("lib/cpn")},
      {":\\img", "", u.Studio("work/shop/img")},
      {u.Studio("elsewhere"), "", u.Studio("elsewhere")},
      {"img", u.Studio("work/shop/site/page.qxpa"), u.Studio("work/shop/site/img")},
  };
  for (const auto& c : cases)
    EXPECT_EQ(PathStripBackslash(ResolveDialogPath(c.stored, c.referrer)), c.expected) << c.stored;
}

}  // namespace
}  // namespace qx
