// The preview browser dialogs over the controller's browser list: the fixed
// rows, the default mark, the moves, Add and Edit through the edit dialog,
// the write-back, and the list as main.ini gives it.
#include "studio/dialogs/browsersform.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QLineEdit>
#include <QToolButton>
#include <QTreeWidget>

#include "controller/controllerlists.h"
#include "foundation/gui/ambrelbutton.h"
#include "foundation/inifile.h"
#include "studio/dialogs/dialogcommands.h"
#include "studio/dialogs/dialogcommon.h"
#include "studio/mainform.h"
#include "studio/tests/dialogfixture.h"

namespace qx {
namespace {

// Fixture for the browser dialog tests: each test builds a form over its own list, acts on it as a
// user would, and reads the list again after OK. Two countings meet here. The default index counts
// form rows, with the two fixed rows as 0 and 1, while GetEntry counts entries alone, so entry 0
// stands in row 2.
class BrowsersTest : public testing::Test {
protected:
  void SetUp() override {
    list.Clear();
    list.SetDefaultIndex(0);
  }
  // Takes the default as a row number: 3 marks the second entry given, not the fourth.
  void Fill(std::initializer_list<const char*> entries, int defaultIndex) {
    list.Clear();
    for (const char* e : entries) list.Add(e);
    list.SetDefaultIndex(defaultIndex);
  }
  // The defaulted comparison lets one EXPECT_EQ check four buttons at once. States fills the
  // fields by position, so their order here and there must stay the same.
  struct Buttons {
    bool edit, remove, up, down;
    bool operator==(const Buttons&) const = default;
  };
  static Buttons States(const TBrowsersForm& form) {
    return {form.EditButton()->isEnabled(), form.RemoveButton()->isEnabled(), form.UpButton()->isEnabled(),
            form.DownButton()->isEnabled()};
  }
  static std::vector<std::string> Captions(const TBrowsersForm& form) {
    std::vector<std::string> out;
    for (int i = 0; i < form.RowCount(); ++i) out.push_back(form.RowCaption(i));
    return out;
  }
  // The key goes to the tree and not to the form, so the list's own key handling is what gets
  // tested.
  static void CtrlKey(TBrowsersForm& form, Qt::Key key) {
    QTest::keyClick(form.BrowsersTreeList(), key, Qt::ControlModifier);
  }

  test::DialogUser u;
  TQXBrowsersList list;
};

TEST_F(BrowsersTest, AnEmptyListShowsTheTwoFixedRowsWithNothingToEditOrMove) {
  TBrowsersForm form(list);
  EXPECT_EQ(form.objectName(), "BrowsersForm");
  EXPECT_EQ(form.property(kHelpContextProperty).toInt(), 1);
  form.show();
  ASSERT_EQ(form.RowCount(), 2);
  EXPECT_EQ(Captions(form), (std::vector<std::string>{"Internal Web Browser", "Default System Web Browser"}));
  EXPECT_EQ(form.RowApplication(0), "{IBrowser}");
  EXPECT_EQ(form.RowApplication(1), "{DSBrowser}");
  EXPECT_EQ(form.DefaultRow(), 0);
  // Edit and Remove are called directly, past their disabled buttons, so the methods themselves
  // must leave the fixed rows alone. No handler waits for an edit dialog here, because none may
  // open.
  for (int row : {0, 1}) {
    form.SetFocusedRow(row);
    EXPECT_EQ(States(form), (Buttons{false, false, false, false})) << row;
    form.Edit();
    form.Remove();
    CtrlKey(form, Qt::Key_End);
    CtrlKey(form, Qt::Key_Down);
  }
  EXPECT_EQ(form.RowCount(), 2);
  EXPECT_TRUE(form.AddButton()->isEnabled());
  // Space makes the focused row the default.
  QTest::keyClick(form.BrowsersTreeList(), Qt::Key_Space);
  // Row 1 still has the focus from the last pass of the loop.
  EXPECT_EQ(form.DefaultRow(), 1);
  // A press and release on the mark of the same row makes it the default; on its text they do not.
  QTreeWidget* tree = form.BrowsersTreeList();
  const QRect first = tree->visualItemRect(tree->topLevelItem(0));
  // The text is clicked first, while row 1 holds the default. After the click on the mark row 0
  // would hold it already, and a click on the text could no longer show a wrong change.
  QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, QPoint(first.left() + 150, first.center().y()));
  EXPECT_EQ(form.DefaultRow(), 1);
  QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, QPoint(first.left() + 8, first.center().y()));
  EXPECT_EQ(form.DefaultRow(), 0);
}

TEST_F(BrowsersTest, TheMarkStaysOnItsRowThroughMovesAndGivesTheDefaultBack) {
  Fill({"<Firefox><\"/usr/bin/firefox\" %1>", "<Chromium><chromium %1>", "<Lynx><xterm -e lynx %1>"}, 3);
  TBrowsersForm form(list);
  form.setModal(true);
  form.show();
  EXPECT_EQ(Captions(form), (std::vector<std::string>{"Internal Web Browser", "Default System Web Browser", "Firefox",
                                                      "Chromium", "Lynx"}));
  // Only the angle brackets of the stored entry are taken off; the quotes around the program and
  // the "%1" stay in the command.
  EXPECT_EQ(form.RowApplication(2), "\"/usr/bin/firefox\" %1");
  EXPECT_EQ(form.DefaultRow(), 3);

  // The first entry cannot go up, since the fixed rows lie above it, and the last cannot go down;
  // the one between can do both.
  const struct {
    int focused;
    Buttons states;
  } states[] = {{2, {true, true, false, true}}, {3, {true, true, true, true}}, {4, {true, true, true, false}}};
  for (const auto& c : states) {
    form.SetFocusedRow(c.focused);
    EXPECT_EQ(States(form), c.states) << c.focused;
  }

  form.SetFocusedRow(3);
  // Chromium goes from row 3 to 2 and takes both focus and default mark along, so the second click
  // acts on Chromium again.
  form.UpButton()->click();
  EXPECT_EQ(form.RowCaption(2), "Chromium");
  EXPECT_EQ(form.DefaultRow(), 2);
  form.UpButton()->click();  // never above the fixed rows
  EXPECT_EQ(form.RowCaption(2), "Chromium");
  // Ctrl+Home on the last entry: the first entry place, below the fixed rows.
  form.SetFocusedRow(4);
  CtrlKey(form, Qt::Key_Home);
  // The move inserts and does not swap: Chromium, Firefox, Lynx becomes Lynx, Chromium, Firefox.
  // Ctrl+End then undoes it, and the mark follows Chromium from row 2 to 3 and back.
  EXPECT_EQ(Captions(form), (std::vector<std::string>{"Internal Web Browser", "Default System Web Browser", "Lynx",
                                                      "Chromium", "Firefox"}));
  CtrlKey(form, Qt::Key_End);
  EXPECT_EQ(form.RowCaption(4), "Lynx");
  EXPECT_EQ(form.RowCaption(2), "Chromium");
  EXPECT_EQ(form.DefaultRow(), 2);

  form.OKButton()->click();
  EXPECT_EQ(list.Count(), 3);
  EXPECT_EQ(list.GetEntry(0), "<Chromium><chromium %1>");
  EXPECT_EQ(list.GetEntry(2), "<Lynx><xterm -e lynx %1>");
  // The default was 3 at the start and is 2 now, yet it names Chromium both times.
  EXPECT_EQ(list.DefaultIndex(), 2);
}

TEST_F(BrowsersTest, EqualRowsBecomeOneEntryAndTheDefaultFollowsItsEntry) {
  // Rows 2 to 5 hold A, B, C and D, so the default 4 is C.
  Fill({"<A><a %1>", "<B><b %1>", "<C><c %1>", "<D><d %1>"}, 4);
  TBrowsersForm form(list);
  form.setModal(true);
  form.show();
  // B made equal to A; C, the default, moves up a place in the list.
  test::WhenModal<TBrowserEditForm>([](TBrowserEditForm& edit) {
    EXPECT_EQ(edit.Caption(), "B");
    EXPECT_FALSE(edit.IsDefault());
    edit.SetCaption("A");
    edit.SetApplication("a %1");
    edit.OKButton()->click();
  });
  form.SetFocusedRow(3);
  // Edit returns only once the edit dialog is closed, so the handler has to be set before this
  // call.
  form.Edit();
  // The form lets two equal rows stand; they become one entry only when OK writes the list.
  EXPECT_EQ(form.RowCaption(3), "A");
  form.OKButton()->click();
  EXPECT_EQ(list.Count(), 3);
  EXPECT_EQ(list.GetEntry(1), "<C><c %1>");
  EXPECT_EQ(list.DefaultIndex(), 3);  // C, not D, which took C's row number
}

TEST_F(BrowsersTest, AddAndEditGoThroughTheEditDialog) {
  TBrowsersForm form(list);
  form.setModal(true);
  form.show();
  test::WhenModal<TBrowserEditForm>([this](TBrowserEditForm& edit) {
    EXPECT_EQ(edit.objectName(), "BrowserEditForm");
    EXPECT_EQ(edit.windowTitle(), "Edit Browser");
    EXPECT_EQ(edit.Caption(), "");
    EXPECT_EQ(edit.height(), 138);
    std::vector<std::string> starts;
    // Stands in for the file dialog: it records the start folder and picks a program with a blank
    // in its name.
    edit.ChooseProgram = [&](const std::string& start, std::string& file) {
      starts.push_back(start);
      file = u.Studio("bin/web browser");
      return true;
    };
    // The blanks before and inside the quotes and the switch after them must not get in the way of
    // finding the program's folder.
    edit.SetApplication("  \"  " + u.Native("bin/old").toStdString() + "\" -new %1");
    QDir().mkpath(u.Native("bin"));
    edit.ApplicationEditButtonClick();
    ASSERT_EQ(starts.size(), 1u);
    EXPECT_EQ(starts[0], u.Studio("bin") + "\\");
    // The chosen path comes back in native form and in quotes, which keep its blank inside the
    // program name. The old "-new" is gone, and "%1" is put after the new program.
    EXPECT_EQ(edit.Application(), "\"" + u.Native("bin/web browser").toStdString() + "\" %1");
    edit.SetCaption("Web");
    edit.SetDefault(true);
    edit.OKButton()->click();
  });
  form.Add();
  ASSERT_EQ(form.RowCount(), 3);
  EXPECT_EQ(form.RowCaption(2), "Web");
  EXPECT_EQ(form.DefaultRow(), 2);

  // Clearing the box of the default row leaves the default where it is.
  test::WhenModal<TBrowserEditForm>([](TBrowserEditForm& edit) {
    EXPECT_TRUE(edit.IsDefault());
    edit.SetDefault(false);
    edit.SetCaption("Web2");
    edit.OKButton()->click();
  });
  const QPoint onRow = form.BrowsersTreeList()->visualItemRect(form.BrowsersTreeList()->topLevelItem(2)).center();
  // The single click puts the focus on the row, as a user's would; the double click then opens the
  // edit dialog.
  QTest::mouseClick(form.BrowsersTreeList()->viewport(), Qt::LeftButton, {}, onRow);
  QTest::mouseDClick(form.BrowsersTreeList()->viewport(), Qt::LeftButton, {}, onRow);
  EXPECT_EQ(form.RowCaption(2), "Web2");
  EXPECT_EQ(form.DefaultRow(), 2);

  // Removing the default row gives the default back to the internal browser.
  form.Remove();
  EXPECT_EQ(form.RowCount(), 2);
  EXPECT_EQ(form.DefaultRow(), 0);
  form.CancelButton()->click();
  EXPECT_EQ(list.Count(), 0);
}

TEST_F(BrowsersTest, TheListAsMainIniGivesIt) {
  {
    // The block ends the ini object's life before ReadBrowserList reads the same file.
    TIniFile ini(GetMainIniPath());
    ini.WriteString("PreviewInBrowsers", "BROWSER2", "<Firefox><firefox %1>");
    ini.WriteString("PreviewInBrowsers", "Other", "<Links><links %1>");
    // A key need not begin with "Browser" to count, and case does not matter; "Other" gives no
    // entry. The digits in the keys are not row numbers: Lynx lands in row 3, not 7.
    ini.WriteString("PreviewInBrowsers", "MyBrowser7", "<Lynx><lynx %1>");
    ini.WriteString("PreviewInBrowsers", "Default", "9");
  }
  TMainFormHooks hooks;
  hooks.ShowFirstAid = [] {};
  hooks.ShowStartPage = [] {};
  TMainForm main(nullptr, TMainFormProject{}, std::move(hooks));
  main.ReadBrowserList();
  ASSERT_EQ(BrowsersList().Count(), 2);
  // Two entries make row 3 the last one, so the stored 9 comes back as 3.
  EXPECT_EQ(BrowsersList().DefaultIndex(), 3);

  int rebuilt = 0;
  StudioDialogHooks().BrowsersChanged = [&] { ++rebuilt; };
  test::WhenModal<TBrowsersForm>([](TBrowsersForm& form) {
    EXPECT_EQ(form.RowCount(), 4);
    EXPECT_EQ(form.RowCaption(3), "Lynx");
    EXPECT_EQ(form.DefaultRow(), 3);
    form.SetFocusedRow(3);
    form.MoveUp();
    form.OKButton()->click();
  });
  ASSERT_TRUE(main.ExecuteCommand("actPreviewEditBrowsers1"));
  // The hook holds a reference to the local counter and is kept outside this test, so it must be
  // cleared before the counter goes.
  StudioDialogHooks().BrowsersChanged = nullptr;
  EXPECT_EQ(rebuilt, 1);
  EXPECT_EQ(BrowsersList().GetEntry(0), "<Lynx><lynx %1>");
  // MoveUp took Lynx from row 3 to 2, and the default went with it.
  EXPECT_EQ(BrowsersList().DefaultIndex(), 2);
  // This list is shared and not the fixture's own, so its entries would otherwise reach later
  // tests.
  BrowsersList().Clear();
}

}  // namespace
}  // namespace qx
