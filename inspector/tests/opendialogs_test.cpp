// The project-aware open dialog on a throw-away tree: places, the root that
// keeps the list inside them, names and the default extension, the check
// before OK, bringing files, new folders, and the list's columns and views.
#include "inspector/dialogs/opendialogs.h"
#include "inspector/tests/opendialogfixture.h"

#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QComboBox>
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileSystemModel>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMenu>
#include <QTest>
#include <QTreeView>
#include <functional>
#include <memory>

#include "foundation/gui/ambrelbutton.h"
#include "foundation/gui/tests/guitestutil.h"
#include "foundation/inifile.h"
#include "foundation/nativepath.h"
#include "foundation/pathfuncs.h"
#include "foundation/pathorganizer.h"
#include "foundation/projectutils.h"
#include "foundation/qtstring.h"
#include "foundation/settings.h"
#include "foundation/testing/tempuser.h"
#include "foundation/testing/testutil.h"
#include "inspector/dialogs/placesbar.h"
#include "uikit/ambrelbmpbutton.h"
#include "uikit/filtercombo.h"

namespace qx::test {

using OpenDialogTest = DialogTreeTest<TOpenDialogForm>;

// Drives the open dialog through its own calls and through simulated keys and clicks, then
// compares its root, current folder and file name, the files on disk and the recorded message
// boxes. Paths are written with S() relative to the tree. A case that needs a running dialog hands
// a lambda to Run, which tells whether the dialog closed with OK; the name rules are a table of
// such cases behind one parameterised test. Tests that bring files first install a hook that
// answers for the file chooser, and button answers go into the recorder before the call that asks.
TEST(PlaceGroups, KindsChooseTheirGroups) {
  // Pairs of kind and expected group index. Kinds 1, 6, 7 and 8 keep their number, 10 maps to 9,
  // and 9, 11 and -1 fall back to group 0, so a kind without a group still gives a usable index.
  const std::pair<int, int> cases[] = {{0, 0}, {1, 1}, {6, 6}, {7, 7}, {8, 8}, {9, 0}, {10, 9}, {11, 0}, {-1, 0}};
  for (const auto& [kind, group] : cases) EXPECT_EQ(PlaceGroupOfKind(kind), group) << kind;
  const std::vector<TPlaceGroup> open = OpenDialogPlaceGroups();
  const std::vector<TPlaceGroup> pictures = PictureDialogPlaceGroups();
  // Asserted, not expected: open[10] and pictures[9] are read below and would run past the end of
  // a shorter list.
  ASSERT_EQ(open.size(), 11u);
  ASSERT_EQ(pictures.size(), 10u);
  EXPECT_EQ(open[9].Caption, "My Computer");
  EXPECT_EQ(open[10].Caption, "All buttons");
  EXPECT_EQ(pictures[9].Caption, "All buttons");
  ASSERT_EQ(open[8].Items.size(), 2u);
  EXPECT_EQ(open[8].Items[0].Word, "site");
  EXPECT_EQ(open[8].Items[1].Word, "lib");
}

// A bare prefix comparison would fail here, because the text P/site10 begins with P/site1. Only
// the root folder itself and what lies below it count as inside.
TEST_F(OpenDialogTest, TheRootKeepsSiblingsWithALongerNameOutside) {
  TOpenDialogForm* d = Dialog();
  // Given without its trailing separator, the root still ends at the folder's name.
  d->SetRootFolder(S("P/site1"));
  EXPECT_EQ(d->RootFolder(), S("P/site1") + "\\");
  // The refused rows are the edges: a longer sibling name, the same name in other letter case, a
  // climb through ".." written with slashes and with backslashes, and the parent of the root.
  // P/site1/../site10/a.txt starts with the root's text but resolves to P/site10/a.txt, so ".."
  // must be resolved before the comparison.
  const std::pair<std::string, bool> cases[] = {
      {S("P/site10/a.txt"), false},
      {S("P/site1/a.txt"), true},
      {S("P/site1"), true},
      {S("P/site1/images/x.png"), true},
      {S("P/Site1/a.txt"), false},
      {S("P/site1/../site10/a.txt"), false},
      {S("P/site1") + "\\..\\site10", false},
      {S("P"), false},
  };
  for (const auto& [path, inside] : cases) EXPECT_EQ(d->IsInsideRoot(path), inside) << path;
}

TEST_F(OpenDialogTest, NavigationStopsAtTheRoot) {
  TOpenDialogForm* d = Dialog();
  // The moves below are measured from this start, with root and current folder both at P/site1.
  ASSERT_EQ(d->RootFolder(), S("P/site1") + "\\");
  ASSERT_EQ(d->CurrentFolder(), S("P/site1"));
  // With a root set the edit shows the place and the path combo is hidden; without one they swap.
  // isHidden reads the widget's own flag, so it works before the dialog is shown, when isVisible
  // would be false for both.
  EXPECT_FALSE(d->LookinEdit()->isHidden());
  EXPECT_TRUE(d->LookinCombo()->isHidden());
  // The text is the folder relative to the root: the root itself gives "Root folder/", and
  // P/site1/images gives "Root folder/images".
  EXPECT_EQ(d->LookinText(), "Root folder/");

  // Outside the root nothing moves.
  d->NavigateTo(S("P/site10"));
  EXPECT_EQ(d->CurrentFolder(), S("P/site1"));
  // The parent is refused as well, although it contains the root.
  d->NavigateTo(S("P"));
  EXPECT_EQ(d->CurrentFolder(), S("P/site1"));

  d->NavigateTo(S("P/site1/images"));
  EXPECT_EQ(d->CurrentFolder(), S("P/site1/images"));
  EXPECT_EQ(d->LookinText(), "Root folder/images");
  d->UpOneLevel();
  EXPECT_EQ(d->CurrentFolder(), S("P/site1"));
  d->UpOneLevel();
  EXPECT_EQ(d->CurrentFolder(), S("P/site1"));

  // Backspace in the list: up from the sub-folder, nothing at the root.
  d->show();
  d->NavigateTo(S("P/site1/sub"));
  // The key goes to whichever view is active, since the list swaps between an icon view and a
  // details view.
  QTest::keyClick(d->FileList()->ActiveView(), Qt::Key_Backspace);
  EXPECT_EQ(d->CurrentFolder(), S("P/site1"));
  QTest::keyClick(d->FileList()->ActiveView(), Qt::Key_Backspace);
  EXPECT_EQ(d->CurrentFolder(), S("P/site1"));

  d->NavigateTo(S("P/site1/images"));
  d->GotoRootFolder();
  EXPECT_EQ(d->CurrentFolder(), S("P/site1"));
}

TEST_F(OpenDialogTest, PlacesChooseTheRoot) {
  TOpenDialogForm* d = Dialog();
  std::vector<std::string> captions;
  for (int i = 0; i < d->SideBar()->count(); ++i) captions.push_back(FromQString(d->SideBar()->item(i)->text()));
  EXPECT_EQ(captions, (std::vector<std::string>{"Site", "Library"}));

  d->SelectSideBarItem(1);
  // Choosing a place sets the root and moves the current folder to it.
  EXPECT_EQ(d->RootFolder(), S("lib") + "\\");
  EXPECT_EQ(d->CurrentFolder(), S("lib"));
  d->SelectSideBarItem(7);  // out of range
  EXPECT_EQ(d->RootFolder(), S("lib") + "\\");

  // The same place again keeps the folder the list shows inside it.
  d->NavigateTo(S("lib/cpn/buttons"));
  // The root narrows from lib to lib/cpn. The folder lib/cpn/buttons is still inside it, so the
  // list stays there instead of jumping to the new root.
  d->SelectGroupByKind(3);
  EXPECT_EQ(d->RootFolder(), S("lib/cpn") + "\\");
  EXPECT_EQ(d->CurrentFolder(), S("lib/cpn/buttons"));
  // Here lib/cpn/buttons lies outside the chosen place, so the folder does move.
  d->SelectGroupByKind(5);
  EXPECT_EQ(d->CurrentFolder(), S("lib/tpl"));

  // "My Computer" leaves everything where it is.
  d->SelectGroupByKind(9);
  // Kind 9 has no group of its own and falls back to group 0, which ends with prjs selected.
  EXPECT_EQ(d->SideBar()->SelectedWord(), "prjs");
  d->SelectGroupByKind(10);
  // Kind 10 leads to group 9, My Computer. The selection moves to its item while the folder
  // remains prjs.
  EXPECT_EQ(d->SideBar()->SelectedWord(), "mycomp");
  EXPECT_EQ(d->CurrentFolder(), S("prjs"));

  // A click that would leave no place chosen keeps the last one.
  d->SelectGroupByKind(6);
  // Deselecting from code plays the part of such a click. The bar has to put the last word back,
  // and the root must not change on the way.
  d->SideBar()->item(0)->setSelected(false);
  EXPECT_EQ(d->SideBar()->SelectedWord(), "prjs");
  EXPECT_EQ(d->RootFolder(), S("prjs") + "\\");
}

// An empty project directory leaves the project place nothing to keep the list inside: the root
// becomes empty, the folder falls back to GetPersonalFolder() and the path combo takes the place
// of the edit.
TEST_F(OpenDialogTest, TheProjectPlaceWithoutAProjectIsTheDocumentsFolderUnrestricted) {
  PathOrganizer().SetProjectDir("");
  TOpenDialogForm* d = Dialog();
  d->SelectGroupByKind(1);
  EXPECT_EQ(d->RootFolder(), "");
  EXPECT_EQ(d->CurrentFolder(), GetPersonalFolder());
  EXPECT_FALSE(d->LookinCombo()->isHidden());
  EXPECT_TRUE(d->LookinEdit()->isHidden());
  // Without a root the whole path is shown in display form, with no "Root folder/" in front.
  EXPECT_EQ(d->LookinText(), ToDisplayPath(GetPersonalFolder()));
  // An empty root means no limit, so a path that the root P/site1 refuses is inside now.
  EXPECT_TRUE(d->IsInsideRoot(S("P/site10/a.txt")));
  d->NavigateTo(S("P/site10"));
  EXPECT_EQ(d->CurrentFolder(), S("P/site10"));
  // The path combo goes to a typed folder.
  d->LookinCombo()->setEditText(ToQString(ToDisplayPath(S("src"))));
  // The combo holds display text while CurrentFolder is compared with the plain S() form, so the
  // dialog has to convert the typed path back.
  QTest::keyClick(d->LookinCombo()->lineEdit(), Qt::Key_Return);
  EXPECT_EQ(d->CurrentFolder(), S("src"));
}

// --- names --------------------------------------------------------------------------------------

struct NameCase {
  // Becomes part of the test's name, so it must be unique in the table and valid as a gtest name.
  const char* name;
  // Gets the fixture as well as the form, because S, Run and Messages belong to the fixture.
  std::function<void(OpenDialogTest& t, TOpenDialogForm* d)> run;
};
// gtest finds this through argument-dependent lookup, so it must stay in the namespace of
// NameCase. A failing case then prints its name instead of raw bytes.
void PrintTo(const NameCase& c, std::ostream* os) {
  *os << c.name;
}

// Adds the case table to the fixture. WithParamInterface is used rather than TestWithParam because
// the fixture already derives from testing::Test, and a second copy of that base would be
// ambiguous.
class OpenDialogNames : public OpenDialogTest, public ::testing::WithParamInterface<NameCase> {};

TEST_P(OpenDialogNames, FollowTheRules) {
  // The first entry is in force until another is picked, so a case starts under *.js unless it
  // sets a filter of its own.
  Dialog()->SetFilter("JScript files (*.js)|*.js|All files (*.*)|*.*");
  GetParam().run(*this, Dialog());
}

// Types key by key, so the edit sends the signals a user's typing would; setText does not emit
// textEdited.
void Type(TOpenDialogForm* d, const char* text) {
  d->FileNameEdit()->clear();
  QTest::keyClicks(d->FileNameEdit(), text);
}

const NameCase kNameCases[] = {
    {"TypedNameTakesTheDefaultExtension",
     [](OpenDialogTest& t, TOpenDialogForm* d) {
       // The extension is given with its dot and goes only to a name without one: readme becomes
       // readme.js, while logo.JS keeps its own ending and its letters.
       d->SetDefaultExt(".js");
       Type(d, "readme");
       EXPECT_EQ(d->FileName(), t.S("P/site1") + "\\readme.js");
       Type(d, "logo.JS");
       EXPECT_EQ(d->FileName(), t.S("P/site1") + "\\logo.JS");
       // An empty default turns the adding off, so the same word now stays readme.
       d->SetDefaultExt("");
       Type(d, "readme");
       EXPECT_EQ(d->FileName(), t.S("P/site1") + "\\readme");
     }},
    {"LeadingBackslashWithoutDriveIsDropped",
     [](OpenDialogTest& t, TOpenDialogForm* d) {
       // The literal stands for \sub\a.js. With no drive in front it is taken relative to the
       // current folder, which gives sub\a.js below P/site1.
       Type(d, "\\sub\\a.js");
       EXPECT_EQ(d->FileName(), t.S("P/site1") + "\\sub\\a.js");
       // A native absolute path stays itself.
       Type(d, ToDisplayPath(t.S("src/x.txt")).c_str());
       // FileName only resolves the text: src lies outside the root P/site1, and the path still
       // comes back whole.
       EXPECT_EQ(d->FileName(), t.S("src/x.txt"));
     }},
    {"EnterOnATypedFolderOpensIt",
     [](OpenDialogTest& t, TOpenDialogForm*) {
       // The lambda's checks run while the dialog is up. Enter on a folder name navigates instead
       // of accepting, so nothing closes the dialog with OK and Run returns false.
       const bool ok = t.Run([&t](TOpenDialogForm* d) {
         Type(d, "sub");
         QTest::keyClick(d->FileNameEdit(), Qt::Key_Return);
         EXPECT_TRUE(d->isVisible());
         EXPECT_EQ(d->CurrentFolder(), t.S("P/site1/sub"));
       });
       EXPECT_FALSE(ok);
       EXPECT_TRUE(t.Messages().empty());
     }},
    {"EnterOnAnAcceptedFileClosesWithOK",
     [](OpenDialogTest& t, TOpenDialogForm* d) {
       const bool ok = t.Run([](TOpenDialogForm* d) {
         Type(d, "logo.js");
         QTest::keyClick(d->FileNameEdit(), Qt::Key_Return);
       });
       EXPECT_TRUE(ok);
       // Read after the dialog has closed, as a caller would take the result, so closing must not
       // reset the name.
       EXPECT_EQ(d->FileName(), t.S("P/site1/logo.js"));
     }},
    {"EnterOnAFileTheFilterRefusesStays",
     [](OpenDialogTest& t, TOpenDialogForm* d) {
       // Leaves *.js as the only entry. The tree does have an a.txt in P/site1, so it is the
       // filter that refuses it and not a missing file.
       d->SetFilter("JScript files (*.js)|*.js");
       const bool ok = t.Run([](TOpenDialogForm* d) {
         Type(d, "a.txt");
         QTest::keyClick(d->FileNameEdit(), Qt::Key_Return);
         EXPECT_TRUE(d->isVisible());
       });
       EXPECT_FALSE(ok);
     }},
    {"OpenWithEmptyNameAndNoSelectionDoesNothing",
     [](OpenDialogTest& t, TOpenDialogForm*) {
       const bool ok = t.Run([](TOpenDialogForm* d) {
         // Cleared first, because Open takes a selected file when there is one, as the next case
         // shows.
         d->FileList()->ClearSelection();
         QTest::mouseClick(d->OpenButton(), Qt::LeftButton);
         EXPECT_TRUE(d->isVisible());
         EXPECT_EQ(d->FileName(), "");
       });
       EXPECT_FALSE(ok);
       EXPECT_TRUE(t.Messages().empty());
     }},
    {"OpenWithASelectedFileClosesWithOK",
     [](OpenDialogTest& t, TOpenDialogForm* d) {
       const bool ok = t.Run([&t](TOpenDialogForm* d) {
         // A failed ASSERT leaves only this lambda; the checks after Run still follow. Selecting
         // the file also has to copy its name into the edit.
         ASSERT_TRUE(d->FileList()->SelectPath(t.S("P/site1/logo.js")));
         EXPECT_EQ(d->FileNameEdit()->text(), "logo.js");
         QTest::mouseClick(d->OpenButton(), Qt::LeftButton);
       });
       EXPECT_TRUE(ok);
       EXPECT_EQ(d->FileName(), t.S("P/site1/logo.js"));
     }},
    {"OKOnAMissingNameSaysNotFound",
     [](OpenDialogTest& t, TOpenDialogForm*) {
       const bool ok = t.Run([](TOpenDialogForm* d) {
         // The name passes the *.js filter but is not on disk, so the check for an existing file
         // is the one that stops OK.
         Type(d, "nothing.js");
         QTest::mouseClick(d->OpenButton(), Qt::LeftButton);
         EXPECT_TRUE(d->isVisible());
       });
       EXPECT_FALSE(ok);
       // The path appears in display form, and a carriage return parts the two sentences.
       EXPECT_EQ(t.Messages(), std::vector<std::string>{"Open: File \"" + ToDisplayPath(t.S("P/site1/nothing.js")) +
                                                        "\" not found.\rPlease make sure that file name is correct."});
     }},
    {"ARefusedFileShowsTheCallersMessage",
     [](OpenDialogTest& t, TOpenDialogForm* d) {
       std::vector<std::string> asked;
       // The callback answers through its two references: accept decides whether the dialog may
       // close, and message is the text shown when it may not.
       d->OnValidateFile = [&asked](TOpenDialogForm*, const std::string& file, std::string& message, bool& accept) {
         asked.push_back(file);
         message = "Scripts only, please.";
         accept = false;
       };
       const bool ok = t.Run([&t](TOpenDialogForm* d) {
         ASSERT_TRUE(d->FileList()->SelectPath(t.S("P/site1/logo.js")));
         QTest::mouseClick(d->OpenButton(), Qt::LeftButton);
         EXPECT_TRUE(d->isVisible());
       });
       EXPECT_FALSE(ok);
       // One entry with the full path: asking twice for a single OK would show up here as a second
       // one.
       EXPECT_EQ(asked, std::vector<std::string>{t.S("P/site1/logo.js")});
       EXPECT_EQ(t.Messages(), std::vector<std::string>{"Information: Scripts only, please."});
       // Messages() gives text only, so the kind of box is read from the recorder; the size is
       // asserted before the first entry is used.
       ASSERT_EQ(Recorder().Calls.size(), 1u);
       EXPECT_EQ(Recorder().Calls[0].type, TMsgDlgType::mtInformation);
     }},
    {"ARefusalWithoutMessageStaysQuietly",
     [](OpenDialogTest& t, TOpenDialogForm* d) {
       // Only accept is changed. With no text in message, the refusal opens no box and the dialog
       // just stays up.
       d->OnValidateFile = [](TOpenDialogForm*, const std::string&, std::string&, bool& accept) { accept = false; };
       const bool ok = t.Run([&t](TOpenDialogForm* d) {
         ASSERT_TRUE(d->FileList()->SelectPath(t.S("P/site1/logo.js")));
         QTest::mouseClick(d->OpenButton(), Qt::LeftButton);
         EXPECT_TRUE(d->isVisible());
       });
       EXPECT_FALSE(ok);
       EXPECT_TRUE(t.Messages().empty());
     }},
    {"SetFileNameOpensTheFolderAndSelectsTheFile",
     [](OpenDialogTest& t, TOpenDialogForm* d) {
       // The path is resolved first: P/site1/sub/../logo.js is P/site1/logo.js, so sub is not
       // opened.
       d->SetFileName(t.S("P/site1/sub/../logo.js"));
       EXPECT_EQ(d->FileName(), t.S("P/site1/logo.js"));
       EXPECT_EQ(d->FileNameEdit()->text(), "logo.js");
       EXPECT_EQ(d->FileList()->SelectedPaths(), std::vector<std::string>{t.S("P/site1/logo.js")});
       // Outside the root nothing is taken.
       d->SetFileName(t.S("P/site10/a.txt"));
       EXPECT_EQ(d->FileName(), t.S("P/site1/logo.js"));
       EXPECT_EQ(d->CurrentFolder(), t.S("P/site1"));
       // A missing file: its folder opens and its name goes into the edit.
       d->SetFileName(t.S("P/site1/images/gone.png"));
       EXPECT_EQ(d->CurrentFolder(), t.S("P/site1/images"));
       EXPECT_EQ(d->FileNameEdit()->text(), "gone.png");
       // The name is built from the current folder and the edit, since there is no item to select
       // for a missing file.
       EXPECT_EQ(d->FileName(), t.S("P/site1/images/gone.png"));
       // Nothing: the edit empties and nothing is chosen.
       d->SetFileName("");
       EXPECT_EQ(d->FileNameEdit()->text(), "");
       // Checked by existence, so the exact text FileName returns for an empty edit is left open
       // here.
       EXPECT_FALSE(IsExistingFile(d->FileName()));
     }},
};

// The last argument names each test after its case, so a failure ends in
// LeadingBackslashWithoutDriveIsDropped, for example, and not in an index.
INSTANTIATE_TEST_SUITE_P(Cases, OpenDialogNames, ::testing::ValuesIn(kNameCases),
                         [](const ::testing::TestParamInfo<NameCase>& info) { return std::string(info.param.name); });

TEST_F(OpenDialogTest, DoubleClickTakesAFileAndOpensAFolder) {
  const bool ok = Run([this](TOpenDialogForm* d) {
    // ActivateItem plays the double click. The folder comes first because the file closes the
    // dialog, so one run covers both.
    d->ActivateItem(S("P/site1/sub"));
    EXPECT_EQ(d->CurrentFolder(), S("P/site1/sub"));
    EXPECT_TRUE(d->isVisible());
    d->ActivateItem(S("P/site1/logo.js"));
  });
  EXPECT_TRUE(ok);
  EXPECT_EQ(Dialog()->FileName(), S("P/site1/logo.js"));
}

TEST_F(OpenDialogTest, EscapeClosesOnlyFromTheNameTheButtonsOrNowhere) {
  const bool ok = Run([](TOpenDialogForm* d) {
    // The focus is set before each key because it decides what Escape does: from the list the
    // dialog stays, from the name edit it closes without OK.
    d->FileList()->ActiveView()->setFocus();
    QTest::keyClick(d->FileList()->ActiveView(), Qt::Key_Escape);
    EXPECT_TRUE(d->isVisible());
    d->FileNameEdit()->setFocus();
    QTest::keyClick(d->FileNameEdit(), Qt::Key_Escape);
    EXPECT_FALSE(d->isVisible());
  });
  EXPECT_FALSE(ok);
}

// --- bringing files ----------------------------------------------------------------------------------

TEST_F(OpenDialogTest, BringingFilesCopiesIntoTheCurrentFolder) {
  std::vector<std::string> chosen;
  std::vector<std::string> titles;
  // Returning true means the user chose files. The list is read by reference, so later steps
  // change the answer without a new hook, and titles also counts how often the chooser was opened.
  TOpenDialogForm::SetChooseFilesHook(
      [&](const std::string& filter, const std::string& title, QWidget*, std::vector<std::string>& files) {
        titles.push_back(title + " | " + filter);
        files = chosen;
        return true;
      });
  TOpenDialogForm* d = Dialog();
  d->SetFilter("Text (*.txt)|*.txt");

  // From the current folder into itself: nothing.
  chosen = {S("P/site1/a.txt")};
  // An empty argument means the current folder. The file would be copied onto itself, so it is
  // passed over, the result is false and its content has to survive.
  EXPECT_FALSE(d->BringFiles(""));
  EXPECT_EQ(Read("P/site1/a.txt"), "a");

  chosen = {S("src/x.txt"), S("src/y.txt")};
  EXPECT_TRUE(d->BringFiles(""));
  EXPECT_EQ(Read("P/site1/x.txt"), "new x");
  EXPECT_EQ(Read("P/site1/y.txt"), "new y");
  EXPECT_EQ(titles.back(), "Bring file(s) | Text (*.txt)|*.txt");
  // Neither name was in P/site1 before, so there was nothing to ask about.
  EXPECT_TRUE(Messages().empty());

  // Outside the root nothing is written, and nothing is asked.
  const size_t asked = titles.size();
  EXPECT_FALSE(d->BringFiles(S("P/site10")));
  EXPECT_EQ(titles.size(), asked);
  // Read returns a marker text for a file that is not there, so this shows that nothing was
  // written.
  EXPECT_EQ(Read("P/site10/x.txt"), "<missing>");

  // A missing file is left out.
  chosen = {S("src/none.txt")};
  // With the only chosen file left out nothing is copied, and the result is false.
  EXPECT_FALSE(d->BringFiles(""));
}

TEST_F(OpenDialogTest, AFileOfTheSameNameIsReplacedOnlyWhenTheUserAgrees) {
  std::vector<std::string> chosen{S("src/x.txt")};
  TOpenDialogForm::SetChooseFilesHook(
      [&](const std::string&, const std::string&, QWidget*, std::vector<std::string>& files) {
        files = chosen;
        return true;
      });
  // mrNo and mrCancel both keep the old file; with a single file chosen they cannot be told apart.
  const std::pair<int, QByteArray> answers[] = {{mrNo, "old x"}, {mrCancel, "old x"}, {mrYes, "new x"}};
  for (const auto& [answer, content] : answers) {
    // Each round starts from the old content and an empty recorder, so the one call counted below
    // belongs to this answer alone.
    Write("P/site1/x.txt", "old x");
    Recorder().Calls.clear();
    Recorder().Answers = {answer};
    Dialog()->BringFiles("");
    EXPECT_EQ(Read("P/site1/x.txt"), content) << answer;
    ASSERT_EQ(Recorder().Calls.size(), 1u);
    EXPECT_EQ(Recorder().Calls[0].type, TMsgDlgType::mtConfirmation);
    EXPECT_NE(Recorder().Calls[0].message.find("x.txt"), std::string::npos);
  }
  // "Yes to all" asks once for several.
  Write("P/site1/x.txt", "old x");
  Write("P/site1/y.txt", "old y");
  chosen = {S("src/x.txt"), S("src/y.txt")};
  Recorder().Calls.clear();
  // One answer for two clashing files: if the second asked again, the recorder would hold two
  // calls.
  Recorder().Answers = {mrYesToAll};
  Dialog()->BringFiles("");
  EXPECT_EQ(Recorder().Calls.size(), 1u);
  EXPECT_EQ(Read("P/site1/x.txt"), "new x");
  EXPECT_EQ(Read("P/site1/y.txt"), "new y");
}

TEST_F(OpenDialogTest, TheListMenuBringsIntoTheSelectedSubFolderAndOpensIt) {
  TOpenDialogForm::SetChooseFilesHook(
      [this](const std::string&, const std::string&, QWidget*, std::vector<std::string>& files) {
        files = {S("src/x.txt"), S("src/y.txt")};
        return true;
      });
  TOpenDialogForm* d = Dialog();
  ASSERT_TRUE(d->FileList()->SelectPath(S("P/site1/sub")));
  QMenu* menu = d->MakeListMenu();
  // Guards front(), which must not be called on an empty list.
  ASSERT_FALSE(menu->actions().isEmpty());
  EXPECT_EQ(menu->actions().front()->text(), "Bring file...");
  menu->actions().front()->trigger();
  // The menu belongs to the caller, who deletes it after use.
  delete menu;
  EXPECT_EQ(Read("P/site1/sub/x.txt"), "new x");
  EXPECT_EQ(Read("P/site1/sub/y.txt"), "new y");
  EXPECT_FALSE(Exists("P/site1/x.txt"));
  EXPECT_EQ(d->CurrentFolder(), S("P/site1/sub"));
  // With a file selected they go into the current folder.
  ASSERT_TRUE(Pump([&] { return d->FileList()->SelectPath(S("P/site1/sub/x.txt")); }));
  Recorder().Calls.clear();
  // Both names are in sub from the first round, so each copy asks and needs its own answer. The
  // count of 2 proves that the files went into the current folder.
  Recorder().Answers = {mrYes, mrYes};
  d->BringFilesFromMenu();
  EXPECT_EQ(d->CurrentFolder(), S("P/site1/sub"));
  EXPECT_EQ(Recorder().Calls.size(), 2u);
}

TEST_F(OpenDialogTest, ReadOnlyWritesNothing) {
  bool asked = false;
  // The hook would report a choice if it were reached, so asked staying false proves that
  // read-only is checked before the chooser opens.
  TOpenDialogForm::SetChooseFilesHook([&](const std::string&, const std::string&, QWidget*, std::vector<std::string>&) {
    asked = true;
    return true;
  });
  TOpenDialogForm* d = Dialog();
  d->SetReadOnly(true);
  EXPECT_FALSE(d->BringFiles(""));
  EXPECT_FALSE(asked);
  // An empty result means that no folder was made.
  EXPECT_EQ(d->CreateNewFolder(), "");
  EXPECT_FALSE(Exists("P/site1/New Folder"));
  EXPECT_FALSE(d->BringFileButton()->isEnabled());
  d->SetReadOnly(false);
  EXPECT_TRUE(d->BringFileButton()->isEnabled());
}

// --- folders, columns and views -------------------------------------------------------------------------

TEST_F(OpenDialogTest, NewFoldersAreNumberedAndOpenForRenaming) {
  TOpenDialogForm* d = Dialog();
  d->show();
  EXPECT_EQ(d->CreateNewFolder(), S("P/site1/New Folder"));
  EXPECT_TRUE(Exists("P/site1/New Folder"));
  // The editor opens once the list has taken in the new folder, which can be after CreateNewFolder
  // has returned, so events are pumped instead of checking at once.
  ASSERT_TRUE(Pump([d] { return d->FileList()->IsRenaming(); }));
  // Open while renaming only ends the rename.
  d->OpenButtonClick();
  EXPECT_FALSE(d->FileList()->IsRenaming());
  EXPECT_TRUE(d->isVisible());

  // "New Folder" exists by now, so the numbering starts at 2.
  EXPECT_EQ(d->CreateNewFolder(), S("P/site1/New Folder (2)"));
  ASSERT_TRUE(Pump([d] { return d->FileList()->IsRenaming(); }));
  // The editor stays (or comes back) while the model takes in the change.
  Pump([] { return false; }, 300);
  // The pointer is tested before isVisible because the editor may be gone for a moment while the
  // list settles.
  ASSERT_TRUE(Pump([d] { return d->FileList()->RenameEditor() && d->FileList()->RenameEditor()->isVisible(); }));
  // Fetched only after the pause; a pointer taken earlier could belong to an editor that has since
  // been replaced.
  QLineEdit* edit = d->FileList()->RenameEditor();
  EXPECT_EQ(edit->text(), "New Folder (2)");
  edit->selectAll();
  QTest::keyClicks(edit, "scripts");
  QTest::keyClick(edit, Qt::Key_Return);
  EXPECT_TRUE(Pump([&] { return Exists("P/site1/scripts") && !Exists("P/site1/New Folder (2)"); }));
  EXPECT_TRUE(Exists("P/site1/New Folder"));

  // In a folder the list showed before, too.
  d->NavigateTo(S("P/site1/sub"));
  // Waits until the list really shows the empty sub-folder, so that going up returns to a folder
  // it had left.
  ASSERT_TRUE(Pump([d] { return d->FileList()->ItemCount() == 0; }));
  d->UpOneLevel();
  ASSERT_EQ(d->CurrentFolder(), S("P/site1"));
  // The earlier "New Folder (2)" was renamed to scripts, so its number is free and is used again.
  EXPECT_EQ(d->CreateNewFolder(), S("P/site1/New Folder (2)"));
  EXPECT_TRUE(Pump([d] { return d->FileList()->IsRenaming(); }));
}

TEST_F(OpenDialogTest, ColumnWidthsComeFromThePositionsFileAndGoBack) {
  // Written before Run, so that the dialog finds the widths when it opens.
  TIniFile ini(GetPositionsIniPath());
  ini.WriteInteger("DialogColumns", "Column0", 180);
  // A width below zero must not reach the header: -5 comes back as 0 in the second column.
  ini.WriteInteger("DialogColumns", "Column1", -5);
  ini.WriteInteger("DialogColumns", "Column2", 70);
  std::vector<int> seen;
  Run([&seen](TOpenDialogForm* d) {
    // The widths belong to the details view, so the style is switched before they are read.
    d->SetViewStyle(TFileListStyle::Details);
    seen = d->FileList()->ColumnWidths();
    d->FileList()->DetailsView()->header()->resizeSection(2, 90);
  });
  ASSERT_GE(seen.size(), 3u);
  EXPECT_EQ(seen[0], 180);
  EXPECT_EQ(seen[1], 0);
  EXPECT_EQ(seen[2], 70);
  // A fresh TIniFile reads what closing the dialog has written, here the 90 set in the header in
  // place of 70.
  EXPECT_EQ(TIniFile(GetPositionsIniPath()).ReadInteger("DialogColumns", "Column2", 0), 90);
}

TEST_F(OpenDialogTest, TheFilterMasksTheList) {
  TOpenDialogForm* d = Dialog();
  d->SetFilter("JScript files (*.js)|*.js|All files (*.*)|*.*");
  // Sorted, so the comparison does not depend on the order in which the list holds its items.
  auto names = [d] {
    std::vector<std::string> n = d->FileList()->ItemNames();
    std::sort(n.begin(), n.end());
    return n;
  };
  // Folders are not masked: images and sub stay in the list under *.js, and only a.txt drops out.
  const std::vector<std::string> scripts{"images", "logo.js", "sub"};
  EXPECT_TRUE(Pump([&] { return names() == scripts; })) << ::testing::PrintToString(names());
  d->FilterCombo()->setCurrentIndex(1);
  // QComboBox emits activated for a user's choice but not for setCurrentIndex, so the test sends
  // the signal itself.
  emit d->FilterCombo()->activated(1);
  const std::vector<std::string> all{"a.txt", "images", "logo.js", "sub"};
  EXPECT_TRUE(Pump([&] { return names() == all; })) << ::testing::PrintToString(names());
}

TEST_F(OpenDialogTest, TheViewMenuSwitchesTheList) {
  TOpenDialogForm* d = Dialog();
  const std::vector<std::string> captions{"Large Icons", "Small Icons", "List", "Details"};
  ASSERT_EQ(d->ViewMenu()->actions().size(), 4);
  for (int i = 0; i < 4; ++i) EXPECT_EQ(FromQString(d->ViewMenu()->actions()[i]->text()), captions[i]);
  d->ViewMenu()->actions()[3]->trigger();
  EXPECT_EQ(d->FileList()->ActiveView(), d->FileList()->DetailsView());
  d->ViewMenu()->actions()[0]->trigger();
  EXPECT_EQ(d->FileList()->ActiveView(), d->FileList()->IconView());
  EXPECT_EQ(d->FileList()->IconView()->viewMode(), QListView::IconMode);
  // List shares the icon view with Large Icons; only the view mode and the flow tell them apart,
  // while Details has a view of its own.
  d->ViewMenu()->actions()[2]->trigger();
  EXPECT_EQ(d->FileList()->IconView()->viewMode(), QListView::ListMode);
  EXPECT_EQ(d->FileList()->IconView()->flow(), QListView::TopToBottom);
  EXPECT_TRUE(d->ViewMenu()->actions()[2]->isChecked());
}

}  // namespace qx::test
