// "Repeat": the instruction built from the fields and read back into them, the
// grid of row conditions with its fixed otherwise row, the keys that are
// dropped, the field dialogs and Convert.
#include "designer/repeatdialog.h"

#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QApplication>
#include <QDir>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>
#include <QTreeWidget>

#include "foundation/richdoc/richrepeat.h"
#include "foundation/testing/tempuser.h"
#include "foundation/testing/testutil.h"
#include "foundation/uiservices.h"

namespace qx {
namespace {

// Grabs the widget as it is drawn and saves it under the given name in the directory named by
// QX_SCREENSHOT_DIR. With the variable unset or empty it returns at once, so an ordinary run
// writes no picture.
void Snapshot(QWidget& w, const char* name) {
  const QByteArray dir = qgetenv("QX_SCREENSHOT_DIR");
  if (dir.isEmpty()) return;
  w.grab().save(QDir(QString::fromLocal8Bit(dir)).filePath(QString::fromLatin1(name)));
}

// Holds one dialog per test and reads its grid by index. Condition rows come first and the
// otherwise row is last, so with n condition rows the otherwise row is Row(n). The user member is
// declared before the form, so it is set up first and outlives it.
class RepeatDialog : public ::testing::Test {
public:
  void SetUp() override { form.ResetRepeatDialog(); }
  QTreeWidget* Grid() { return form.ConditionsTreeList(); }
  int Rows() { return Grid()->topLevelItemCount(); }
  QTreeWidgetItem* Row(int i) { return Grid()->topLevelItem(i); }
  // The three columns in order: From, Count, When.
  std::vector<std::string> Shown(int i) {
    return {Row(i)->text(0).toStdString(), Row(i)->text(1).toStdString(), Row(i)->text(2).toStdString()};
  }
  // A condition row From, Count, When above the otherwise row.
  void AddRow(int from, int count, const char* when) {
    form.AddButtonClick();
    // A new row goes in directly above the otherwise row, so it is the second from the end: with
    // one row before the click there are two after it, and the new one is Row(0).
    QTreeWidgetItem* row = Row(Rows() - 2);
    row->setText(0, QString::number(from));
    row->setText(1, QString::number(count));
    row->setText(2, QString::fromUtf8(when));
  }
  // Makes the row current, which is what the button states and the move and delete actions go by.
  void Focus(int i) { Grid()->setCurrentItem(Row(i), 0); }

  test::TempUser user;
  TRepeatForm form;
};

using V = std::vector<std::string>;

TEST_F(RepeatDialog, ResetLeavesTheOtherwiseRowAlone) {
  EXPECT_EQ(form.windowTitle(), "Repeat");
  EXPECT_GE(form.minimumWidth(), 448);
  EXPECT_GE(form.minimumHeight(), 424);
  ASSERT_EQ(Rows(), 1);
  // A From and Count of 0 mean that no otherwise rows are set, which is why the instruction built
  // below is empty.
  EXPECT_EQ(Shown(0), V({"0", "0", "otherwise"}));
  EXPECT_TRUE(form.AddButton()->isEnabled());
  EXPECT_FALSE(form.DeleteButton()->isEnabled());
  EXPECT_FALSE(form.MoveUpButton()->isEnabled());
  EXPECT_FALSE(form.MoveDownButton()->isEnabled());
  EXPECT_EQ(form.BuildRepeatInstruction(), "");
}

TEST_F(RepeatDialog, Building) {
  // Each case fills a freshly reset form and names the instruction expected from it. A range is
  // written as first-last, with last = From + Count - 1: From 2 and Count 3 give 2-4, and a Count
  // of 1 gives the single number.
  const struct {
    const char* name;
    std::function<void(RepeatDialog&)> fill;
    const char* built;
  } cases[] = {
      {"display condition", [](RepeatDialog& t) { t.form.DisplayIfEdit()->setText(" count(x) > 0 "); },
       "$repeat(if=\"count(x) > 0\")"},
      {"rows 2 to 4 with a condition", [](RepeatDialog& t) { t.AddRow(2, 3, "position() = 1"); },
       "$repeat(row-when=\"2-4:position() = 1\")"},
      {"count 1", [](RepeatDialog& t) { t.AddRow(7, 1, ""); }, "$repeat(row=\"7\")"},
      {"count 0 and no condition: left out", [](RepeatDialog& t) { t.AddRow(3, 0, ""); }, ""},
      {"the otherwise rows",
       [](RepeatDialog& t) {
         // After a reset Row(0) is the otherwise row itself. From 5 and Count 2 cover rows 5 and
         // 6.
         t.Row(0)->setText(0, QStringLiteral("5"));
         t.Row(0)->setText(1, QStringLiteral("2"));
       },
       "$repeat(row-otherwise=\"5-6\")"},
      {"every field",
       [](RepeatDialog& t) {
         t.form.DisplayIfEdit()->setText(QStringLiteral("a"));
         t.form.ForEachEdit()->setText(QStringLiteral("items/item"));
         t.form.SortEdit()->setText(QStringLiteral("name,a"));
         t.form.ParametersEdit()->setText(QStringLiteral("p:1"));
       },
       "$repeat(if=\"a\" for-each=\"items/item\" sort=\"name,a\" parms=\"p:1\")"},
      {"pasted double quotes",
       [](RepeatDialog& t) {
         // setText puts the quotes in the field without any key press, so it is the building that
         // has to drop them. Double quotes delimit the values in the instruction, and one inside a
         // value would end it early.
         t.form.DisplayIfEdit()->setText(QStringLiteral("name = \"x\""));
         t.AddRow(1, 1, "a=\"b\"");
       },
       "$repeat(if=\"name = x\" row-when=\"1:a=b\")"},
  };
  for (const auto& k : cases) {
    // The cases share one form, so what the last one filled in has to go first.
    form.ResetRepeatDialog();
    k.fill(*this);
    EXPECT_EQ(form.BuildRepeatInstruction(), k.built) << k.name;
    // The Convert box follows the fields without a call to refresh it.
    EXPECT_EQ(form.ConvertEdit()->toPlainText().toStdString(), k.built) << k.name;
    // What is built reads back into the same fields.
    const std::string built = form.BuildRepeatInstruction();
    form.LoadRepeatInstruction(built);
    EXPECT_EQ(form.BuildRepeatInstruction(), built) << k.name;
  }
}

TEST_F(RepeatDialog, Loading) {
  // Names match in any case, spaces around the equals sign are accepted, and the unknown name x is
  // passed over.
  form.LoadRepeatInstruction("$REPEAT( IF = \"a\" For-Each =\"b\" x=\"skipped\" )");
  EXPECT_EQ(form.DisplayIfEdit()->text(), "a");
  EXPECT_EQ(form.ForEachEdit()->text(), "b");
  EXPECT_EQ(Rows(), 1);

  // Without the closing parenthesis nothing is taken over, not even the readable if value, and the
  // "a" and "b" of the load before are cleared.
  form.LoadRepeatInstruction("$repeat(if=\"a\"");
  EXPECT_EQ(form.DisplayIfEdit()->text(), "");
  EXPECT_EQ(form.BuildRepeatInstruction(), "");

  form.LoadRepeatInstruction(
      "$repeat(row-when=\"5:odd\" row=\"2-3\" row-when=\":blank range\" row=\"x\" row-otherwise=\"8\")");
  // Three condition rows and the otherwise row. Both row-when and row fill the grid in the order
  // written; "2-3" becomes From 2, Count 2; an empty range keeps its condition with 0 and 0;
  // row="x" has no number and adds no row.
  ASSERT_EQ(Rows(), 4);
  EXPECT_EQ(Shown(0), V({"5", "1", "odd"}));
  EXPECT_EQ(Shown(1), V({"2", "2", ""}));
  EXPECT_EQ(Shown(2), V({"0", "0", "blank range"}));
  EXPECT_EQ(Shown(3), V({"8", "1", "otherwise"}));
  EXPECT_EQ(form.ConvertEdit()->toPlainText().toStdString(), form.BuildRepeatInstruction());
}

TEST_F(RepeatDialog, AddProposesTheFirstFreeRow) {
  form.AddButtonClick();
  EXPECT_EQ(Shown(0), V({"1", "1", ""}));  // an empty grid starts at the first table row
  form.ResetRepeatDialog();
  AddRow(0, 2, "");
  AddRow(4, 2, "");
  form.AddButtonClick();
  ASSERT_EQ(Rows(), 4);
  // The row at 4 with Count 2 takes 4 and 5, so 6 is proposed. The gap at 2 and 3 is not filled.
  EXPECT_EQ(Shown(2), V({"6", "1", ""}));
  EXPECT_EQ(Row(3)->text(2), "otherwise");
  EXPECT_EQ(Grid()->currentItem(), Row(2));
  // Insert in the grid adds too.
  QTest::keyClick(Grid(), Qt::Key_Insert);
  EXPECT_EQ(Rows(), 5);
  EXPECT_EQ(Shown(3), V({"7", "1", ""}));
}

TEST_F(RepeatDialog, TheOtherwiseRowStaysLast) {
  AddRow(1, 1, "a");
  AddRow(2, 1, "b");
  Focus(2);
  EXPECT_FALSE(form.DeleteButton()->isEnabled());
  EXPECT_FALSE(form.MoveUpButton()->isEnabled());
  // Called directly, since a click on a disabled button would not reach the handlers. They have to
  // leave the otherwise row alone by themselves.
  form.DeleteButtonClick();
  form.MoveUpButtonClick();
  EXPECT_EQ(Rows(), 3);
  EXPECT_EQ(Row(2)->text(2), "otherwise");

  // The row above it does not move below it.
  Focus(1);
  EXPECT_TRUE(form.DeleteButton()->isEnabled());
  EXPECT_TRUE(form.MoveUpButton()->isEnabled());
  EXPECT_FALSE(form.MoveDownButton()->isEnabled());
  QTest::keyClick(Grid(), Qt::Key_Down, Qt::ControlModifier);
  QTest::keyClick(Grid(), Qt::Key_End, Qt::ControlModifier);
  EXPECT_EQ(Row(1)->text(2), "b");
  EXPECT_EQ(Row(2)->text(2), "otherwise");
  QTest::keyClick(Grid(), Qt::Key_Home, Qt::ControlModifier);
  EXPECT_EQ(Row(0)->text(2), "b");
  // The instruction lists conditions in grid order, not by row number.
  EXPECT_EQ(form.BuildRepeatInstruction(), "$repeat(row-when=\"2:b\" row-when=\"1:a\")");
  Focus(0);
  EXPECT_TRUE(form.MoveDownButton()->isEnabled());
  QTest::keyClick(Grid(), Qt::Key_Delete, Qt::ControlModifier);
  EXPECT_EQ(Rows(), 2);
  EXPECT_EQ(Row(0)->text(2), "a");

  // Its "When" takes no editor and gives the focus to the column before.
  Grid()->setCurrentIndex(Grid()->model()->index(1, 2));
  EXPECT_EQ(Grid()->currentIndex().column(), 1);
}

TEST_F(RepeatDialog, DoubleQuotesAndPageDownAreDropped) {
  form.show();
  // A field reports keyboard focus while its window is the active one, so the window is shown and
  // activated before the focus checks.
  QApplication::setActiveWindow(&form);
  form.DisplayIfEdit()->setFocus();
  QTest::keyClicks(form.DisplayIfEdit(), QStringLiteral("a\"b"));
  EXPECT_EQ(form.DisplayIfEdit()->text(), "ab");
  QTest::keyClick(form.DisplayIfEdit(), Qt::Key_PageDown);
  // Page Down must not take the focus out of the field.
  EXPECT_TRUE(form.DisplayIfEdit()->hasFocus());

  // From the sort dialog.
  RepeatDialogServices().Sort = [](std::string& value, QWidget*) {
    // The service receives the current field text and changes it in place; returning true accepts
    // the new value.
    EXPECT_EQ(value, "old");
    value = "name,\"a\"";
    return true;
  };
  form.SortEdit()->setText(QStringLiteral("old"));
  form.SortButtonClick();
  RepeatDialogServices().Sort = nullptr;
  // The field shows the dialog's value with its quotes; they are dropped in the instruction.
  EXPECT_EQ(form.SortEdit()->text(), "name,\"a\"");
  EXPECT_EQ(form.BuildRepeatInstruction(), "$repeat(if=\"ab\" sort=\"name,a\")");

  // In a grid editor; while it is open its text counts.
  form.AddButtonClick();
  Grid()->setCurrentItem(Row(0), 2);
  Grid()->editItem(Row(0), 2);
  QApplication::processEvents();
  auto* editor = Grid()->findChild<QLineEdit*>();
  ASSERT_NE(editor, nullptr);
  QTest::keyClicks(editor, QStringLiteral("x=\"y\""));
  EXPECT_EQ(editor->text(), "x=y");
  // The editor is still open and nothing has been committed to the row, yet its text is already in
  // the instruction. The 1 is the row proposed by Add.
  EXPECT_EQ(form.BuildRepeatInstruction(), "$repeat(if=\"ab\" sort=\"name,a\" row-when=\"1:x=y\")");
  EXPECT_EQ(form.ConvertEdit()->toPlainText().toStdString(), form.BuildRepeatInstruction());
  form.hide();
}

TEST_F(RepeatDialog, ConvertAsksFirst) {
  form.DisplayIfEdit()->setText(QStringLiteral("kept"));
  form.ConvertEdit()->setPlainText(QStringLiteral("  $repeat(for-each=\"new\")  "));
  auto& recorder = test::Recorder();
  // The recorder is shared, so calls left by earlier tests would spoil the count below.
  recorder.Calls.clear();
  recorder.Answers = {mrNo};
  form.ConvertButtonClick();
  ASSERT_EQ(recorder.Calls.size(), 1u);
  EXPECT_EQ(recorder.Calls[0].caption, "Warning");
  EXPECT_EQ(recorder.Calls[0].message, "This will clear all your current repeat settings. Do you want to continue?");
  EXPECT_EQ(recorder.Calls[0].buttons, mbYesNo);
  // Answering No leaves the fields as they were.
  EXPECT_EQ(form.DisplayIfEdit()->text(), "kept");

  // Set again so that the second half does not depend on what the refused Convert left in the box.
  // The spaces around the instruction do not stop it from being read.
  form.ConvertEdit()->setPlainText(QStringLiteral("  $repeat(for-each=\"new\")  "));
  recorder.Answers = {mrYes};
  form.ConvertButtonClick();
  // Convert replaces the settings instead of merging them: the new instruction has no if, so that
  // field ends up empty.
  EXPECT_EQ(form.DisplayIfEdit()->text(), "");
  EXPECT_EQ(form.ForEachEdit()->text(), "new");
}

TEST_F(RepeatDialog, Picture) {
  form.LoadRepeatInstruction(
      "$repeat(if=\"count(items/item) &gt; 0\" for-each=\"items/item\" sort=\"name,a,u,en,t\" "
      "row-when=\"1:position() mod 2 = 1\" row-when=\"2-3:@special\" row-otherwise=\"4\")");
  form.resize(448, 424);
  form.show();
  QApplication::processEvents();
  EXPECT_EQ(Rows(), 3);
  // Where the platform gives no widget the focus, the second half lets the test pass.
  EXPECT_TRUE(form.DisplayIfEdit()->hasFocus() || !QApplication::focusWidget());
  Snapshot(form, "repeat-dialog.png");
  form.hide();
}

}  // namespace
}  // namespace qx
