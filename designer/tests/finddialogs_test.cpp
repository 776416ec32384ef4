// The "Find..." and "Replace..." dialogs: their buttons follow the texts, the
// keys, the results they close with, and where they open.
#include "designer/finddialogs.h"

#include <gtest/gtest.h>
#include <QApplication>
#include <QCheckBox>
#include <QGuiApplication>
#include <QLineEdit>
#include <QRadioButton>
#include <QScreen>
#include <QTest>
#include <QTimer>
#include <functional>

#include "foundation/gui/ambrelbutton.h"
#include "foundation/inifile.h"
#include "foundation/settings.h"
#include "foundation/testing/tempuser.h"
#include "foundation/uiservices.h"

namespace qx {
namespace {

// Runs Act on the dialog once its modal loop runs, then answers what exec returned.
int RunModal(QDialog& dialog, std::function<void()> act) {
  // The zero timer can't fire until exec has started its event loop, so act runs while the dialog
  // is modal. Passing the dialog as context drops the call if the dialog is destroyed first.
  QTimer::singleShot(0, &dialog, [act] { act(); });
  // Returns once the dialog is closed, so act has to close it. An act that leaves it open blocks
  // the test here.
  return dialog.exec();
}

// One form serves all rows, so each row also checks that the buttons leave the state of the row
// before: the second row must enable what the first disabled.
TEST(ReplaceDialog, TheButtonsFollowTheSearchAndTheReplacementText) {
  // Declared before the form, so it is set up first and torn down last.
  test::TempUser user;
  TReplaceDialogForm d;
  const struct {
    const char* find;
    const char* replace;
    bool enabled;
  } cases[] = {
      {"word", "word", false},  // the same text: nothing to replace
      {"word", "Word", true},   // one letter's case differs
      {"", "term", false},
      {"word", "", true},
  };
  for (const auto& c : cases) {
    d.FindEdit()->setText(c.find);
    d.ReplaceEdit()->setText(c.replace);
    EXPECT_EQ(d.OKButton()->isEnabled(), c.enabled) << c.find << "/" << c.replace;
    EXPECT_EQ(d.ReplaceAllButton()->isEnabled(), c.enabled) << c.find << "/" << c.replace;
    // The default mark moves between OK and Cancel, so Enter acts on Cancel while there is nothing
    // to replace.
    EXPECT_EQ(d.OKButton()->Default(), c.enabled) << c.find << "/" << c.replace;
    EXPECT_EQ(d.CancelButton()->Default(), !c.enabled) << c.find << "/" << c.replace;
  }
}

// Unlike replacing, finding needs no second text: one character enables the button, and clearing
// the field hands the default mark back to Cancel.
TEST(FindDialog, FindIsEnabledForAnyTextAndTheDirectionIsKept) {
  test::TempUser user;
  TFindDialogForm d;
  EXPECT_FALSE(d.OKButton()->isEnabled());
  EXPECT_TRUE(d.DownRadioButton()->isChecked());
  d.FindEdit()->setText("x");
  EXPECT_TRUE(d.OKButton()->isEnabled());
  EXPECT_TRUE(d.OKButton()->Default());
  d.FindEdit()->clear();
  EXPECT_TRUE(d.CancelButton()->Default());
  d.SetSearchUp(true);
  EXPECT_TRUE(d.GetSearchUp());
  d.SetSearchUp(false);
  EXPECT_TRUE(d.DownRadioButton()->isChecked());
  // Replacing always runs downward.
  TReplaceDialogForm r;
  // The replace form takes the call but keeps its direction, so callers may use the same setter on
  // both forms.
  r.SetSearchUp(true);
  EXPECT_FALSE(r.GetSearchUp());
}

// The two dialogs are shared by the rows and keep their texts between runs, so each act sets the
// texts it relies on before it sends its key or click.
TEST(SearchDialogs, KeysAndResults) {
  test::TempUser user;
  TFindDialogForm find;
  TReplaceDialogForm replace;
  const struct {
    const char* what;
    // Points at a dialog on this test's stack, which outlives the table.
    QDialog* dialog;
    std::function<void()> act;
    int result;
  } cases[] = {
      {"Escape closes the find dialog", &find,
       [&] {
         find.FindEdit()->setText("word");
         QTest::keyClick(find.FindEdit(), Qt::Key_Escape);
       },
       0},
      {"Escape closes the replace dialog", &replace,
       [&] {
         replace.FindEdit()->setText("word");
         // Sent to the check box, to show that Escape works from a control other than the edits.
         QTest::keyClick(replace.MatchCheckEdit(), Qt::Key_Escape);
       },
       0},
      {"Enter finds", &find,
       [&] {
         find.FindEdit()->setText("word");
         QTest::keyClick(find.MatchCheckEdit(), Qt::Key_Return);
       },
       mrOk},
      {"Enter replaces", &replace,
       [&] {
         replace.FindEdit()->setText("word");
         replace.ReplaceEdit()->setText("term");
         // Key_Enter is the keypad key, while the find rows use Key_Return. Both have to trigger
         // the default button.
         QTest::keyClick(replace.ReplaceEdit(), Qt::Key_Enter);
       },
       mrOk},
      {"Replace all", &replace,
       [&] {
         replace.FindEdit()->setText("word");
         replace.ReplaceEdit()->setText("term");
         replace.ReplaceAllButton()->click();
       },
       TReplaceDialogForm::kReplaceAll},
      {"Enter with nothing to find", &find,
       [&] {
         find.FindEdit()->clear();
         QTest::keyClick(find.FindEdit(), Qt::Key_Return);
         // Ends the modal loop if the key left the dialog open; otherwise exec would not return.
         find.reject();
       },
       0},
  };
  for (const auto& c : cases) EXPECT_EQ(RunModal(*c.dialog, c.act), c.result) << c.what;
  // Still answers for the run that has ended: the last row to use this dialog closed it with
  // kReplaceAll.
  EXPECT_TRUE(replace.ReplaceAll());
  // A later run closed another way must clear the answer, or a cancelled dialog would still report
  // replace all.
  RunModal(replace, [&] { replace.CancelButton()->click(); });
  EXPECT_FALSE(replace.ReplaceAll());
}

TEST(SearchDialogs, WhereTheyOpen) {
  // The corner is kept at least 100 pixels from the right and bottom edges: 700 exceeds 720 - 100
  // and becomes 620, and below 1000 becomes 1024 - 100 = 924. A corner within the limits is
  // returned unchanged.
  EXPECT_EQ(TSearchDialogBase::KeepOnScreen({100, 700}, {1024, 720}), QPoint(100, 620));
  EXPECT_EQ(TSearchDialogBase::KeepOnScreen({1000, 100}, {1024, 768}), QPoint(924, 100));
  EXPECT_EQ(TSearchDialogBase::KeepOnScreen({100, 100}, {1024, 768}), QPoint(100, 100));

  test::TempUser user;
  // Expectations are computed from the real screen, so the test doesn't depend on one resolution.
  const QSize screen = QGuiApplication::primaryScreen()->size();
  {
    // Never saved: centred.
    TFindDialogForm d;
    EXPECT_TRUE(d.CentreOnShow());
    d.show();
    QApplication::processEvents();
    // The first show uses the flag up, so showing the dialog again would not centre it once more.
    EXPECT_FALSE(d.CentreOnShow());
    EXPECT_EQ(d.pos(), QPoint((screen.width() - d.width()) / 2, (screen.height() - d.height()) / 2));
  }
  {
    // Saved below the bottom of this screen: 100 pixels above its bottom edge.
    TIniFile ini(GetPositionsIniPath());
    // Written before the replace form is constructed, because the form already knows right after
    // construction that it has a saved place and need not centre.
    ini.WriteInteger("ReplaceTextDlg", "Left", 40);
    ini.WriteInteger("ReplaceTextDlg", "Top", screen.height() + 200);
    ini.WriteInteger("ReplaceTextDlg", "Width", 500);
    ini.WriteInteger("ReplaceTextDlg", "Height", 206);
  }
  TReplaceDialogForm d;
  EXPECT_FALSE(d.CentreOnShow());
  d.show();
  QApplication::processEvents();
  // On a screen 768 high the saved top is 968 and the dialog opens at 668.
  EXPECT_EQ(d.pos().y(), screen.height() - 100);
  EXPECT_LT(d.pos().x(), 50);  // the saved left, as the saver places it
}

// The accessor hands out the same form until that form is deleted, then makes a new one, so it
// must notice the deletion. The second form isn't compared with the first, since a new object may
// get the freed address.
TEST(SearchDialogs, OneInstanceEachMadeAgainAfterItWasFreed) {
  test::TempUser user;
  TFindDialogForm* a = FindDialogForm();
  EXPECT_EQ(FindDialogForm(), a);
  delete a;
  TFindDialogForm* b = FindDialogForm();
  ASSERT_NE(b, nullptr);
  delete b;
  TReplaceDialogForm* r = ReplaceDialogForm();
  EXPECT_EQ(ReplaceDialogForm(), r);
  delete r;
}

}  // namespace
}  // namespace qx
