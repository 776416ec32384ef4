// The studio's own save dialog on a throw-away user's library and projects
// folder: the places, the root confinement, typed names and the Save rules.
#include "studio/dialogs/savedialog.h"

#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QCheckBox>
#include <QComboBox>
#include <QFileSystemModel>
#include <QLineEdit>
#include <QListWidget>
#include <QTest>
#include <QToolButton>

#include "foundation/gui/ambrelbutton.h"
#include "foundation/inifile.h"
#include "foundation/pathfuncs.h"
#include "studio/tests/dialogfixture.h"
#include "uikit/filtercombo.h"

namespace qx {
namespace {

// Drives TSaveDialogForm through its calls and its widgets, then reads back the root, the current
// folder, FileName and the messages. Paths come in two notations: u.Studio builds the one the
// dialog takes and returns, u.Native the one Qt's file classes need for the same place on disk.
// Questions and errors open no box here: test::Recorder() keeps them in Calls and replies from
// Answers, so a reply has to be queued before the click that asks.
class SaveDialogTest : public testing::Test {
protected:
  // The caller's settings of the element save command.
  void AsElementSave(TSaveDialogForm& dialog) {
    dialog.DefaultExt = ".qxel";
    dialog.SetFilter("Quillon Elements (*.qxel)|*.qxel");
    // Not one of the standard captions, so ApplyPlace leaves it alone, while the element filter
    // set above is standard and gets replaced.
    dialog.SetCaption("Save element as...");
  }
  // keyClicks inserts into the text already there, so the field is emptied first.
  void Type(TSaveDialogForm& dialog, const char* text) {
    dialog.FileNameEdit()->clear();
    QTest::keyClicks(dialog.FileNameEdit(), text);
  }

  // A member, so each test gets a new one and it outlives the dialogs, which are locals of the
  // test bodies.
  test::DialogUser u;
};

// Each row gives a place key and what ApplyPlace must make of it. "elm" and "cmp" share the root
// lib/cpn, so a check of the root alone would not tell them apart.
TEST_F(SaveDialogTest, EachPlaceSetsRootFilterCaptionAndExtension) {
  const struct {
    const char* key;
    std::string root;
    const char* filter;
    const char* caption;
    const char* ext;
  } cases[] = {
      {"prjs", u.Studio("work"), "Quillon Projects (*.qxpr)|*.qxpr", "Save project", ".qxpr"},
      {"prj", u.Studio("work/shop"), "Quillon Projects (*.qxpr)|*.qxpr", "Save project", ".qxpr"},
      {"site", u.Studio("work/shop/site1"), "Quillon Pages (*.qxpa)|*.qxpa", "Open an existing page", ".qxpa"},
      {"lib", u.Studio("lib"), "Quillon Elements (*.qxel)|*.qxel", "Open an existing element", ".qxel"},
      {"elm", u.Studio("lib/cpn"), "Quillon Elements (*.qxel)|*.qxel", "Save element", ".qxel"},
      {"tmp", u.Studio("lib/tpl"), "Quillon Page Templates (*.qxte)|*.qxte", "Save template", ".qxte"},
      {"cmp", u.Studio("lib/cpn"), "Quillon Components (*.qxcp)|*.qxcp", "Save component", ".qxco"},
      {"prjelms", u.Studio("work/shop/plib"), "Quillon Elements (*.qxel)|*.qxel", "Open an existing element", ".qxel"},
  };
  // The folder has to be on disk to serve as a root: SetRootFolder with a missing folder leaves
  // RootFolder empty.
  QDir().mkpath(u.Native("work/shop/site1"));
  TSaveDialogForm dialog;
  // The "site" place joins this name to the project folder, which gives work/shop/site1.
  dialog.SetSiteFolder("site1");
  for (const auto& c : cases) {
    // Standard values are replaced by the place's own.
    dialog.SetFilter("Quillon Components (*.qxcp)|*.qxcp");
    dialog.SetCaption("Open an existing template");
    // Upper case on purpose of the check: the value still counts as a standard extension, and
    // "tmp" turns it into ".qxte".
    dialog.DefaultExt = ".QXTE";
    dialog.ApplyPlace(c.key);
    EXPECT_EQ(dialog.RootFolder(), c.root) << c.key;
    EXPECT_EQ(dialog.CurrentFolder(), c.root) << c.key;
    EXPECT_EQ(dialog.GetFilter(), c.filter) << c.key;
    EXPECT_EQ(dialog.windowTitle().toStdString(), c.caption) << c.key;
    EXPECT_EQ(dialog.DefaultExt, c.ext) << c.key;
    // The dialog is never shown in this test, so isVisible would be false; isVisibleTo tells
    // whether the field would appear with it.
    EXPECT_TRUE(dialog.LookinEdit()->isVisibleTo(&dialog)) << c.key;
  }

  // A caller's own values outside the standard lists survive every place.
  AsElementSave(dialog);
  dialog.SetFilter("Page Parts (*.part)|*.part");
  dialog.DefaultExt = ".part";
  for (const char* key : {"prjs", "lib", "tmp"}) {
    dialog.ApplyPlace(key);
    EXPECT_EQ(dialog.windowTitle().toStdString(), "Save element as...") << key;
    EXPECT_EQ(dialog.GetFilter(), "Page Parts (*.part)|*.part") << key;
    EXPECT_EQ(dialog.DefaultExt, ".part") << key;
  }
  // The element filter is a standard one: the projects place replaces it.
  dialog.SetFilter("Quillon Elements (*.qxel)|*.qxel");
  dialog.ApplyPlace("prjs");
  EXPECT_EQ(dialog.GetFilter(), "Quillon Projects (*.qxpr)|*.qxpr");
  // Filter and caption are judged separately: the same call has just replaced the filter and kept
  // the caption.
  EXPECT_EQ(dialog.windowTitle().toStdString(), "Save element as...");
}

TEST_F(SaveDialogTest, ProjectElementsCreatesThePrivateLibraryOrSaysItCannot) {
  TSaveDialogForm dialog;
  // Without this check the folder found below could have been there before, and its creation would
  // not be proved.
  ASSERT_FALSE(QFileInfo::exists(u.Native("work/shop/plib")));
  // Choosing a group applies its first place at once, so this one call also creates plib.
  dialog.SetPlaceGroup(9);
  EXPECT_EQ(dialog.PlacesBar()->count(), 1);
  EXPECT_EQ(dialog.PlacesBar()->item(0)->text(), "Project Elements");
  EXPECT_TRUE(QFileInfo(u.Native("work/shop/plib")).isDir());
  EXPECT_EQ(dialog.RootFolder(), u.Studio("work/shop/plib"));
  EXPECT_TRUE(test::Recorder().Calls.empty());

  // A file where the folder should be: the folder cannot be made.
  u.Touch("work/other/plib");
  // The open dialog picks up the new project folder, because the place works out its root when it
  // is applied.
  PathOrganizer().SetProjectDir(u.Studio("work/other") + "\\");
  dialog.ApplyPlace("prjs");
  // Has to follow ApplyPlace("prjs"), which would otherwise replace the standard element filter
  // that is compared after the failure.
  AsElementSave(dialog);
  const std::string root = dialog.RootFolder();
  dialog.ApplyPlace("prjelms");
  ASSERT_EQ(test::Recorder().Calls.size(), 1u);
  EXPECT_EQ(test::Recorder().Calls[0].message,
            "An error occurred while creating folder \"" + u.Native("work/other/plib").toStdString() + "\".");
  // A place that cannot be applied changes nothing: root, filter and caption stay as they were
  // before the call.
  EXPECT_EQ(dialog.RootFolder(), root);
  EXPECT_EQ(dialog.GetFilter(), "Quillon Elements (*.qxel)|*.qxel");
  EXPECT_EQ(dialog.windowTitle().toStdString(), "Save element as...");
}

TEST_F(SaveDialogTest, PlaceModesSelectTheirGroups) {
  const struct {
    int mode;
    std::vector<std::string> items;
  } cases[] = {{0, {"Projects"}},
               {4, {"Elements"}},
               {8, {"Site", "Library", "Project Elements"}},
               {9, {"Project Elements"}},
               {10, {"Projects", "Components", "Elements", "Templates"}},
               {11, {"Projects"}}};
  // One dialog serves all the modes, so the bar must be refilled and not added to: mode 9 has to
  // shrink the three items of mode 8 to one.
  TSaveDialogForm dialog;
  for (const auto& c : cases) {
    dialog.SetPlaceGroup(c.mode);
    std::vector<std::string> items;
    for (int i = 0; i < dialog.PlacesBar()->count(); ++i)
      items.push_back(dialog.PlacesBar()->item(i)->text().toStdString());
    EXPECT_EQ(items, c.items) << c.mode;
    EXPECT_EQ(dialog.PlacesBar()->currentRow(), 0) << c.mode;
  }
  // Mode 4 opens on the components folder as its root.
  dialog.SetPlaceGroup(4);
  EXPECT_EQ(dialog.RootFolder(), u.Studio("lib/cpn"));
  // Choosing the mode already selected applies its place again.
  dialog.GoToFolder(u.Studio("lib/cpn/forms"));
  // Moves the root away from lib/cpn; otherwise the last check would hold even if the second
  // SetPlaceGroup(4) did nothing.
  dialog.ApplyPlace("prjs");
  dialog.SetPlaceGroup(4);
  EXPECT_EQ(dialog.RootFolder(), u.Studio("lib/cpn"));
}

TEST_F(SaveDialogTest, InsideTheRootMeansWholePathComponents) {
  // "p/AB" starts with the text "p/A" but is a different folder, and "p/a" differs only in case.
  // Both must count as outside, which needs a file system that tells A from a.
  for (const char* folder : {"p/A/x", "p/AB/x", "p/a/x"}) QDir().mkpath(u.Native(folder));
  TSaveDialogForm dialog;
  dialog.SetRootFolder(u.Studio("p/A"));
  const struct {
    const char* path;
    bool inside;
  } cases[] = {{"p/A", true},    {"p/A/x", true},        {"p/A/x/new.qxel", true},  {"p/AB/x", false}, {"p", false},
               {"p/a/x", false}, {"p/A/../AB/x", false}, {"p/A/x/../../AB", false}, {"p/A/x/..", true}};
  for (const auto& c : cases) {
    // Dots are resolved before comparing: p/A/../AB/x becomes p/AB/x and is outside, p/A/x/..
    // becomes the root itself and is inside. The path need not exist, as new.qxel shows.
    EXPECT_EQ(dialog.IsInsideRoot(u.Studio(c.path)), c.inside) << c.path;
    // A trailing backslash must not change the result.
    EXPECT_EQ(dialog.IsInsideRoot(u.Studio(c.path) + "\\"), c.inside) << c.path;
  }
  // Folders outside are never entered.
  dialog.GoToFolder(u.Studio("p/AB/x"));
  // A refused folder leaves the current one in place.
  EXPECT_EQ(dialog.CurrentFolder(), u.Studio("p/A"));
  dialog.GoToFolder(u.Studio("p/A/x"));
  EXPECT_EQ(dialog.CurrentFolder(), u.Studio("p/A/x"));
  EXPECT_EQ(dialog.LookinEdit()->text(), "Root folder/x");
  // Without a root, nothing confines the dialog; it starts in the documents folder.
  dialog.SetRootFolder(u.Studio("missing"));
  EXPECT_EQ(dialog.RootFolder(), "");
  // The same path was outside while p/A was the root; an empty root lets it through.
  EXPECT_TRUE(dialog.IsInsideRoot(u.Studio("p/AB/x")));
  EXPECT_TRUE(dialog.FolderCombo()->isVisibleTo(&dialog));
  EXPECT_FALSE(dialog.LookinEdit()->isVisibleTo(&dialog));
}

TEST_F(SaveDialogTest, TypedNamesTakeTheExtensionAndTheCurrentFolder) {
  TSaveDialogForm dialog;
  AsElementSave(dialog);
  dialog.SetPlaceGroup(4);
  dialog.show();
  dialog.GoToFolder(u.Studio("lib/cpn/forms"));
  ASSERT_EQ(dialog.CurrentFolder(), u.Studio("lib/cpn/forms"));
  EXPECT_EQ(dialog.LookinEdit()->text(), "Root folder/forms");
  const struct {
    const char* typed;
    std::string fileName;
  } cases[] = {{"myelement", u.Studio("lib/cpn/forms/myelement.qxel")},
               {"x.QXEL", u.Studio("lib/cpn/forms/x.QXEL")},
               {"  spaced  ", u.Studio("lib/cpn/forms/spaced.qxel")},
               {"sub/deep", u.Studio("lib/cpn/forms/sub/deep.qxel")},
               {"../up", u.Studio("lib/cpn/up.qxel")}};
  for (const auto& c : cases) {
    Type(dialog, c.typed);
    // FileName follows the typing, before Save is pressed. "x.QXEL" already has the extension,
    // whatever its case, and stays as typed; "../up" starts from lib/cpn/forms and lands in
    // lib/cpn, still inside the root.
    EXPECT_EQ(dialog.FileName, c.fileName) << c.typed;
  }

  // A name that climbs out of the root is never taken.
  Type(dialog, "../../../outside");
  // Three steps up from lib/cpn/forms leave lib altogether. FileName does hold such a path, so it
  // is the Save button that has to refuse it.
  EXPECT_FALSE(dialog.IsInsideRoot(dialog.FileName));
  dialog.SaveButton()->click();
  EXPECT_TRUE(dialog.isVisible());
  EXPECT_FALSE(QFileInfo::exists(u.Native("outside.qxel")));

  // A new name inside closes with OK, without a question.
  Type(dialog, "fresh");
  dialog.SaveButton()->click();
  EXPECT_FALSE(dialog.isVisible());
  EXPECT_EQ(dialog.result(), QDialog::Accepted);
  EXPECT_EQ(dialog.FileName, u.Studio("lib/cpn/forms/fresh.qxel"));
  // Nothing empties the recorder in between, so this also shows that the outside name was refused
  // without a message.
  EXPECT_TRUE(test::Recorder().Calls.empty());
}

TEST_F(SaveDialogTest, SaveOnAFolderNameMovesIntoItAndUpStopsAtTheRoot) {
  TSaveDialogForm dialog;
  AsElementSave(dialog);
  dialog.SetPlaceGroup(4);
  dialog.show();
  Type(dialog, "forms");
  // The name of an existing folder gets no extension, which lets Save recognise it as a folder.
  EXPECT_EQ(dialog.FileName, u.Studio("lib/cpn/forms"));
  dialog.SaveButton()->click();
  EXPECT_TRUE(dialog.isVisible());
  EXPECT_EQ(dialog.CurrentFolder(), u.Studio("lib/cpn/forms"));
  EXPECT_EQ(dialog.FileNameEdit()->text(), "");

  dialog.UpFolderToolButton()->click();
  EXPECT_EQ(dialog.CurrentFolder(), u.Studio("lib/cpn"));
  dialog.UpFolderToolButton()->click();  // the root
  EXPECT_EQ(dialog.CurrentFolder(), u.Studio("lib/cpn"));
  dialog.GoToFolder(u.Studio("lib/cpn/forms"));
  dialog.RootFolderToolButton()->click();
  EXPECT_EQ(dialog.CurrentFolder(), u.Studio("lib/cpn"));
  EXPECT_EQ(dialog.LookinEdit()->text(), "Root folder");

  // Without a root Up climbs to the top of the file system.
  dialog.SetRootFolder("");
  // The count of 64 ends the loop if Up ever gets stuck, so the test fails and does not hang.
  for (int i = 0; i < 64 && dialog.CurrentFolder() != "Z:\\"; ++i) dialog.UpOneLevel();
  EXPECT_EQ(dialog.CurrentFolder(), "Z:\\");
  dialog.UpOneLevel();
  EXPECT_EQ(dialog.CurrentFolder(), "Z:\\");
}

TEST_F(SaveDialogTest, AnExistingFileAsksBeforeItIsReplaced) {
  u.Touch("lib/cpn/forms/old.qxel");
  TSaveDialogForm dialog;
  AsElementSave(dialog);
  dialog.SetPlaceGroup(4);
  dialog.show();
  dialog.GoToFolder(u.Studio("lib/cpn/forms"));
  // Choosing the file in the list takes it.
  QFileSystemModel* model = dialog.FileModel();
  const QModelIndex file = model->index(u.Native("lib/cpn/forms/old.qxel"));
  ASSERT_TRUE(file.isValid());
  // Selecting a row fills both FileName, with the whole path, and the name field, with the bare
  // name.
  dialog.FileList()->setCurrentIndex(file);
  EXPECT_EQ(dialog.FileName, u.Studio("lib/cpn/forms/old.qxel"));
  EXPECT_EQ(dialog.FileNameEdit()->text(), "old.qxel");

  test::Recorder().Answers.push_back(mrNo);
  dialog.SaveButton()->click();
  ASSERT_EQ(test::Recorder().Calls.size(), 1u);
  // Refers into the recorder's list, so read it before the next Save adds a second entry.
  const auto& question = test::Recorder().Calls[0];
  EXPECT_EQ(question.caption, "Confirm");
  EXPECT_EQ(question.type, TMsgDlgType::mtConfirmation);
  EXPECT_EQ(question.buttons, mbYesNo);
  EXPECT_EQ(question.message,
            "\"" + u.Native("lib/cpn/forms/old.qxel").toStdString() + "\" already exists.\rDo you want to replace it?");
  EXPECT_TRUE(dialog.isVisible());

  test::Recorder().Answers.push_back(mrYes);
  // "old" becomes old.qxel, the same existing file, so the question comes a second time and is now
  // answered with Yes.
  Type(dialog, "old");
  dialog.SaveButton()->click();
  EXPECT_EQ(test::Recorder().Calls.size(), 2u);
  EXPECT_FALSE(dialog.isVisible());
  EXPECT_EQ(dialog.result(), QDialog::Accepted);
  EXPECT_EQ(dialog.FileName, u.Studio("lib/cpn/forms/old.qxel"));

  // The column widths went to positions.ini.
  const TIniFile positions(GetPositionsIniPath());
  // The dialog object still exists here, so these entries cannot have been written by its
  // destructor.
  EXPECT_TRUE(positions.ValueExists("DialogColumns", "Column0"));
  EXPECT_TRUE(positions.SectionExists("SaveDialog"));
}

TEST_F(SaveDialogTest, NewFoldersGetFreeNames) {
  TSaveDialogForm dialog;
  dialog.SetPlaceGroup(5);
  dialog.show();
  dialog.NewFolderToolButton()->click();
  EXPECT_TRUE(dialog.Renaming());
  // The new folder goes straight into renaming; the edit field is a child of the list's viewport.
  QLineEdit* field = dialog.FileList()->viewport()->findChild<QLineEdit*>();
  ASSERT_NE(field, nullptr);
  EXPECT_EQ(field->text(), "New Folder");
  // Escape ends the renaming without closing the dialog, and the folder keeps its default name.
  // That makes the next one "New Folder (2)".
  QTest::keyClick(field, Qt::Key_Escape);
  EXPECT_FALSE(dialog.Renaming());
  EXPECT_TRUE(dialog.isVisible());
  dialog.NewFolderToolButton()->click();
  EXPECT_TRUE(QFileInfo(u.Native("lib/tpl/New Folder")).isDir());
  EXPECT_TRUE(QFileInfo(u.Native("lib/tpl/New Folder (2)")).isDir());
  EXPECT_TRUE(dialog.isVisible());
}

TEST_F(SaveDialogTest, TheEditorCheckBoxIsShownOnlyWhenAskedFor) {
  TSaveDialogForm dialog;
  dialog.SetShowOpenWithEditor(true);
  dialog.SetOpenWithEditor(true);
  dialog.show();
  EXPECT_TRUE(dialog.Checkbox()->isVisible());
  EXPECT_EQ(dialog.Checkbox()->text(), "Open with qxedit.exe after save");
  dialog.reject();
  // Closing withdraws the request for the check box but keeps its value, so a caller has to ask
  // for the box again before each showing.
  EXPECT_FALSE(dialog.ShowOpenWithEditor());
  EXPECT_TRUE(dialog.GetOpenWithEditor());
  dialog.show();
  EXPECT_FALSE(dialog.Checkbox()->isVisible());
  EXPECT_EQ(dialog.minimumSize(), QSize(500, 362));
  EXPECT_EQ(dialog.windowTitle(), "Save");
}

}  // namespace
}  // namespace qx
