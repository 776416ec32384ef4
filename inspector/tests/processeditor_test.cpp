// The Process List editor: the tree and the XML view in step, the tree
// commands and their rules, cell validation, the template picker, the tag
// closing of the code view, and when the dialog lets itself be closed.
#include "inspector/processeditor.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QImage>
#include <QPixmap>
#include <QTest>
#include <QTreeWidget>

#include "designer/quickedit.h"
#include "foundation/gui/tests/guitestutil.h"
#include "foundation/testing/tempuser.h"
#include "foundation/uiservices.h"
#include "inspector/valuedialogs.h"
#include "model/element.h"
#include "uikit/mac/macbutton.h"
#include "xmleditor/textview.h"

namespace qx::test {
namespace {

// A scripted picker: a test sets answer beforehand and reads shows, rule and shownWith afterwards.
// An empty answer plays a cancelled dialog (result 2, text kept); any other answer becomes the
// text and gives result 1.
class FakeTemplatePicker : public TDatasourceValueDialog {
public:
  std::string GenericCaption() const override { return std::string(); }
  std::string Caption() const override { return std::string(); }
  void SetCaption(const std::string&) override {}
  void SetText(const std::string& t) override { text = t; }
  std::string GetText() const override { return text; }
  void SetProject(TProject*) override {}
  void SetSelectionRule(const std::string& s) override { rule = s; }
  int FillForRule() override { return 0; }
  std::string CandidateValue(int) const override { return std::string(); }
  int ShowModal() override {
    ++shows;
    // Copied before answer overwrites text, so a test can still see which name the editor handed
    // to the picker.
    shownWith = text;
    if (answer.empty()) return 2;
    text = answer;
    return 1;
  }
  std::string text, rule, answer, shownWith;
  int shows = 0;
};

// Each test gets a form that knows two elements, one of type QueryProcess and one of type
// ProcessDef, and UI services that record messages instead of showing them. The form is handed raw
// pointers to the elements, while query and plain own them for the length of the test.
class ProcessEditorTest : public ::testing::Test {
protected:
  void SetUp() override {
    // The returned previous services are kept, because TearDown has to put them back for the tests
    // that follow.
    previousUi = SetUIServices(std::make_unique<RecordingUIServices>());
    query = MakeNode<TBaseElement>();
    query->SetName("q1");
    query->SetAttr("elmtype", "QueryProcess");
    plain = MakeNode<TBaseElement>();
    plain->SetName("p1");
    plain->SetAttr("elmtype", "ProcessDef");
    form = ProcessEditorForm();
    // The first part of each pair is block/name. The tests write the same elements as "q1
    // (Block1)" and "p1 (Block1)" in the name column.
    form->SetProcessElements({{"Block1/q1", query.get()}, {"Block1/p1", plain.get()}});
  }
  void TearDown() override {
    // The form goes first, while the elements it was given and the recording services are still
    // alive.
    delete ProcessEditorForm();
    // Drops the factory a test may have registered; its lambda holds a pointer that belongs to
    // that test alone.
    RegisterValueDialog<TValueDialogKind::DatasourceSelect>(nullptr);
    SetUIServices(std::move(previousUi));
  }
  // The cast is to a reference, so it throws std::bad_cast if other services are installed, rather
  // than giving a null pointer.
  RecordingUIServices& Ui() { return dynamic_cast<RecordingUIServices&>(GetUIServices()); }
  std::string LastMessage() { return Ui().Calls.empty() ? std::string() : Ui().Calls.back().message; }
  QTreeWidgetItem* Top(int i) { return form->ProcessTreeList()->topLevelItem(i); }
  void Focus(QTreeWidgetItem* item) { form->ProcessTreeList()->setCurrentItem(item); }
  bool Enabled(const char* button) { return form->Button(button)->isEnabled(); }
  std::string Code() { return form->CodeMemo()->toPlainText().toStdString(); }

  TempUser user;
  std::unique_ptr<UIServices> previousUi;
  NodePtr<TBaseElement> query, plain;
  TProcessEditorForm* form = nullptr;
};

// Writes an item as name|step|block|condition, followed by its children in brackets. A call a with
// step s1, block B1, condition x = 1 and a child b becomes "a|s1|B1|x = 1[b|||]". Column 2 is left
// out, so a difference there goes unnoticed by the comparisons.
std::string Shape(QTreeWidgetItem* item) {
  std::string s = item->text(0).toStdString() + "|" + item->text(1).toStdString() + "|" + item->text(3).toStdString() +
                  "|" + item->text(4).toStdString();
  for (int i = 0; i < item->childCount(); ++i) s += "[" + Shape(item->child(i)) + "]";
  return s;
}

std::string TreeShape(QTreeWidget* tree) {
  std::string s;
  for (int i = 0; i < tree->topLevelItemCount(); ++i) s += "(" + Shape(tree->topLevelItem(i)) + ")";
  return s;
}

TEST_F(ProcessEditorTest, TheOlderFormShowsTheTreeOfItsXmlAndOkStoresTheXml) {
  const std::string xml =
      "<callQueryProcess name=\"a\" stepName=\"s1\" if=\"x = 1\" blockName=\"B1\">\r\n"
      "  <callProcess name=\"b\"/>\r\n</callQueryProcess>\r\n<callProcess name=\"c\"/>";
  form->SetValue(xml);
  const std::string fromXml = TreeShape(form->ProcessTreeList());
  // The same calls in the older list form: the second field is the depth, so b at 1 goes under a
  // at 0, and c at 0 is back on top. In "s1#B1" the step stands before the # and the block after
  // it; "s2" has no # and leaves b without a step.
  form->SetValue("a,0,s1#B1,x = 1;b,1,s2;c,0");
  EXPECT_EQ(TreeShape(form->ProcessTreeList()), fromXml);
  EXPECT_EQ(fromXml, "(a|s1|B1|x = 1[b|||])(c|||)");
  EXPECT_FALSE(form->Modified());

  std::string stored;
  // Arranged before exec(), which blocks until the click on OK ends it.
  WhenModal([&](QWidget*) { QTest::mouseClick(form->OKButton(), Qt::LeftButton); });
  EXPECT_EQ(form->exec(), mrOk);
  // The value was last set in the list form, yet it is returned as XML, with \r\n line ends and
  // two blanks of indentation.
  EXPECT_EQ(form->GetValue(), xml);
}

TEST_F(ProcessEditorTest, AfterAClickEscapeDoesNothingUntilOkOrCancel) {
  form->SetValue("<callProcess name=\"a\"/><callProcess name=\"b\"/>");
  form->show();
  EXPECT_FALSE(form->Modified());
  QTreeWidget* tree = form->ProcessTreeList();
  // visualItemRect gives viewport coordinates, so the click has to go to the viewport and not to
  // the tree widget itself.
  QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, tree->visualItemRect(Top(1)).center());
  EXPECT_TRUE(form->Modified());
  QTest::keyClick(tree, Qt::Key_Escape);
  EXPECT_TRUE(form->isVisible());
  // close() takes the same path as the window's close button; once Modified() is true it is
  // refused just like Escape.
  form->close();
  EXPECT_TRUE(form->isVisible());
  QTest::mouseClick(form->CancelButton(), Qt::LeftButton);
  EXPECT_FALSE(form->isVisible());
  EXPECT_EQ(form->result(), mrCancel);
}

TEST_F(ProcessEditorTest, EscapeClosesAnUntouchedDialog) {
  form->SetValue("<callProcess name=\"a\"/>");
  form->show();
  QTest::keyClick(form, Qt::Key_Escape);
  EXPECT_FALSE(form->isVisible());
}

// Indenting puts a call under the sibling before it, so that sibling must be a query process;
// adding a child asks the same of the focused call itself. Hence row 1 (after p1) can't be
// indented and row 3 (after q1) can, while a child can be added to row 2 but not to row 0.
TEST_F(ProcessEditorTest, IndentAndSubProcessNeedAQueryProcess) {
  form->SetValue(
      "<callProcess name=\"p1 (Block1)\"/><callProcess name=\"x\"/>"
      "<callProcess name=\"q1 (Block1)\"/><callProcess name=\"y\"/>");
  Focus(Top(1));
  EXPECT_FALSE(Enabled("MoveRightButton"));
  Focus(Top(0));
  EXPECT_FALSE(Enabled("AddChildButton"));
  EXPECT_FALSE(Enabled("MoveUpButton"));
  EXPECT_TRUE(Enabled("MoveDownButton"));
  EXPECT_FALSE(Enabled("MoveLeftButton"));
  Focus(Top(3));
  EXPECT_TRUE(Enabled("MoveRightButton"));
  Focus(Top(2));
  EXPECT_TRUE(Enabled("AddChildButton"));

  Focus(Top(3));
  form->IncreaseIndent();
  ASSERT_EQ(Top(2)->childCount(), 1);
  EXPECT_TRUE(Enabled("MoveLeftButton"));
  // The text comes from toPlainText(), which ends lines with \n, whereas GetValue() uses \r\n. The
  // tag of q1 has changed from callProcess to callQueryProcess.
  EXPECT_NE(Code().find("<callQueryProcess name=\"q1 (Block1)\">\n  <callProcess name=\"y\"/>"), std::string::npos);
  form->DecreaseIndent();
  EXPECT_EQ(Top(2)->childCount(), 0);
  // Moved out again, y lands directly behind its former parent q1, which stands at index 2.
  EXPECT_EQ(Top(3)->text(0), "y");
}

TEST_F(ProcessEditorTest, ANewNodeCarriesTheLoopPrecondition) {
  form->SetValue("");
  form->AddNode();
  ASSERT_EQ(form->ProcessTreeList()->topLevelItemCount(), 1);
  EXPECT_EQ(Top(0)->text(TProcessEditorForm::ConditionColumn), "_maxlcc = 0");
  EXPECT_EQ(Code(), "<callProcess name=\"\" if=\"_maxlcc = 0\"/>");
  form->ProcessTreeList()->setFocus();
  QTest::keyClick(form->ProcessTreeList(), Qt::Key_Escape);  // ends the name edit
  QTest::keyClick(form->ProcessTreeList(), Qt::Key_Insert);
  EXPECT_EQ(form->ProcessTreeList()->topLevelItemCount(), 2);
}

TEST_F(ProcessEditorTest, TheCodeViewClosesStartTags) {
  form->SetValue("");
  form->show();
  TEditorTextView* code = form->CodeMemo();
  code->setFocus();
  code->clear();
  // The > inside the quotes must not count as the end of the tag. Only the last character typed
  // completes it and brings in the closing tag.
  QTest::keyClicks(code, "<abc x=\"1>2\">");
  EXPECT_EQ(code->toPlainText(), "<abc x=\"1>2\"></abc>");
  // The typed text is 13 characters long, so the caret stands between the two tags and typing goes
  // on inside the element.
  EXPECT_EQ(code->textCursor().position(), 13);
  code->clear();
  QTest::keyClicks(code, "<a></a>");
  // After "<a>" the closing tag is already there, behind the caret. The "</a>" typed next is put
  // in front of it, neither merged with it nor followed by another one.
  EXPECT_EQ(code->toPlainText(), "<a></a></a>");
  code->clear();
  QTest::keyClicks(code, "<b/>");
  EXPECT_EQ(code->toPlainText(), "<b/>");
  EXPECT_TRUE(form->Modified());
}

struct CellCase {
  int column;
  const char* text;
  bool accepted;
};

TEST_F(ProcessEditorTest, CellsAreValidated) {
  form->SetValue("<callProcess name=\"a\"/>");
  const std::string step = TProcessEditorForm::kInvalidStepName;
  const std::string cond = TProcessEditorForm::kInvalidPrecondition;
  // A step name may be empty but can't begin with a digit or contain a blank. The two expression
  // columns need balanced brackets, where a bracket inside quotes doesn't count.
  const CellCase cases[] = {
      {TProcessEditorForm::StepNameColumn, "", true},
      {TProcessEditorForm::StepNameColumn, "step_1", true},
      {TProcessEditorForm::StepNameColumn, "1step", false},
      {TProcessEditorForm::StepNameColumn, "a b", false},
      {TProcessEditorForm::ConditionColumn, "(a = 1", false},
      {TProcessEditorForm::ConditionColumn, "a = 1)", false},
      {TProcessEditorForm::ConditionColumn, "a = ')'", true},
      {TProcessEditorForm::RecordFilterColumn, "_selected:OnlyOne", true},
      {TProcessEditorForm::RecordFilterColumn, "f(", false},
  };
  for (const CellCase& c : cases) {
    // Emptied for each case, so that LastMessage() and the check for silence concern this commit
    // alone.
    Ui().Calls.clear();
    const QString before = Top(0)->text(c.column);
    EXPECT_EQ(form->CommitCell(Top(0), c.column, c.text), c.accepted) << c.text;
    if (c.accepted) {
      EXPECT_EQ(Top(0)->text(c.column).toStdString(), c.text);
      EXPECT_TRUE(Ui().Calls.empty());
    } else {
      // A refused text leaves the cell as it was. The record filter column reports the same
      // message as the precondition column.
      EXPECT_EQ(Top(0)->text(c.column), before);
      EXPECT_EQ(LastMessage(), c.column == TProcessEditorForm::StepNameColumn ? step : cond) << c.text;
    }
  }
}

TEST_F(ProcessEditorTest, InvalidCodeKeepsTheDialogOpen) {
  form->SetValue("<callProcess name=\"a\"/>");
  form->show();
  TEditorTextView* code = form->CodeMemo();
  // The oops element is never closed, so the code can't be read as XML.
  code->setPlainText("<callProcess name=\"a\"><oops></callProcess>");
  form->OkClicked();
  EXPECT_TRUE(form->isVisible());
  EXPECT_FALSE(LastMessage().empty());
  // Without this the message from OkClicked would still be there, and the Ctrl+S check below would
  // pass even if that key reported nothing.
  Ui().Calls.clear();
  code->setFocus();
  QTest::keyClick(code, Qt::Key_S, Qt::ControlModifier);
  EXPECT_TRUE(form->isVisible());
  EXPECT_FALSE(LastMessage().empty());
  EXPECT_EQ(Top(0)->text(0), "a");
  // Once readable, Ctrl+S takes the code and closes with OK.
  code->setPlainText("<callTemplate name=\"t\"/>");
  QTest::keyClick(code, Qt::Key_S, Qt::ControlModifier);
  EXPECT_FALSE(form->isVisible());
  EXPECT_EQ(form->result(), mrOk);
  EXPECT_EQ(form->GetValue(), "<callTemplate name=\"t\"/>");
}

TEST_F(ProcessEditorTest, SelectATemplateOpensThePicker) {
  auto* picker = new FakeTemplatePicker;
  // The unique_ptr takes ownership, and the raw pointer stays for reading. As the lambda wraps the
  // same pointer each time, it may run only once, and the dialog must still exist after CommitCell
  // has returned.
  RegisterValueDialog<TValueDialogKind::DatasourceSelect>(
      [picker] { return std::unique_ptr<TDatasourceValueDialog>(picker); });
  form->SetValue("<callProcess name=\"p1\" blockName=\"Block1\"/>");
  EXPECT_EQ(form->NamePickList().back(), "Select a template...");
  // The answer is still empty, so the picker reports a cancel: the name stays p1, though
  // CommitCell returns true because nothing was invalid.
  EXPECT_TRUE(form->CommitCell(Top(0), 0, TProcessEditorForm::kSelectTemplate));
  EXPECT_EQ(picker->shows, 1);
  EXPECT_EQ(picker->rule, "ProcessTemplate;*ps*co;%n");
  EXPECT_EQ(picker->shownWith, "p1");
  EXPECT_EQ(Top(0)->text(0), "p1");

  picker->answer = "tmpl";
  EXPECT_TRUE(form->CommitCell(Top(0), 0, TProcessEditorForm::kSelectTemplate));
  EXPECT_EQ(Top(0)->text(0), "tmpl");
  // Taking a name from the picker also changes the kind from callProcess to callTemplate, while
  // the block name is kept.
  EXPECT_EQ(form->GetValue(), "<callTemplate name=\"tmpl\" blockName=\"Block1\"/>");
}

TEST_F(ProcessEditorTest, ChoosingAProcessSetsKindAndCutsThePath) {
  form->SetValue("<callTemplate name=\"t\"/>");
  // The text matches the QueryProcess element from SetUp. Its type sets the tag to
  // callQueryProcess, and the "(Block1)" part is cut from the stored name.
  EXPECT_TRUE(form->CommitCell(Top(0), 0, "q1 (Block1)"));
  EXPECT_EQ(Top(0)->text(0), "q1");
  EXPECT_EQ(form->GetValue(), "<callQueryProcess name=\"q1\"/>");
}

TEST_F(ProcessEditorTest, AReadOnlyDialogReturnsNothing) {
  RegisterProcessEditor();
  TProcessListValueDialog* dialog = ValueDialog<TValueDialogKind::ProcessEditor>();
  ASSERT_NE(dialog, nullptr);
  dialog->SetReadOnly(true);
  dialog->SetText("<callProcess name=\"a\"/>");
  WhenModal([](QWidget* w) {
    auto* form = static_cast<TProcessEditorForm*>(w);
    form->OkClicked();  // OK is disabled; nothing happens
    form->CodeMemo()->setFocus();
    QTest::keyClick(form->CodeMemo(), Qt::Key_S, Qt::ControlModifier);
    EXPECT_TRUE(form->isVisible());
    QTest::mouseClick(form->CancelButton(), Qt::LeftButton);
  });
  EXPECT_EQ(dialog->ShowModal(), 0);
  EXPECT_FALSE(form->OKButton()->isEnabled());
  RegisterValueDialog<TValueDialogKind::ProcessEditor>(nullptr);
  // TearDown asks ProcessEditorForm() again and doesn't use this member, so it can be cleared once
  // the registration is gone.
  form = nullptr;
}

TEST_F(ProcessEditorTest, TheCtrlKeysMoveTheFocusedCall) {
  struct MoveCase {
    Qt::Key key;
    int from;
    std::string order;
  };
  // Each case gives the key, the row it is pressed on and the names joined in their new order. Up
  // on row 0 is the edge case: there is nowhere to go, so "abc" stays.
  const MoveCase cases[] = {{Qt::Key_Up, 1, "bac"},  {Qt::Key_Down, 1, "acb"}, {Qt::Key_Home, 2, "cab"},
                            {Qt::Key_End, 0, "bca"}, {Qt::Key_Up, 0, "abc"},   {Qt::Key_Delete, 1, "ac"}};
  form->show();
  for (const MoveCase& c : cases) {
    // Loaded anew for each key, since every case starts from the order a, b, c.
    form->SetValue("<callProcess name=\"a\"/><callProcess name=\"b\"/><callProcess name=\"c\"/>");
    Focus(Top(c.from));
    form->ProcessTreeList()->setFocus();
    QTest::keyClick(form->ProcessTreeList(), c.key, Qt::ControlModifier);
    std::string order;
    for (int i = 0; i < form->ProcessTreeList()->topLevelItemCount(); ++i) order += Top(i)->text(0).toStdString();
    EXPECT_EQ(order, c.order) << c.key;
  }
  // Read-only, the keys do nothing.
  form->SetReadOnly(true);
  // The Delete case left a and c, so a working Ctrl+Down would put c first.
  Focus(Top(0));
  QTest::keyClick(form->ProcessTreeList(), Qt::Key_Down, Qt::ControlModifier);
  EXPECT_EQ(Top(0)->text(0), "a");
  form->SetReadOnly(false);
}

// Opened by F3 on the page, the tree has the focus; F2 pressed in the tree
// ends the quick-edit mode, so that releasing F3 there closes nothing.
TEST_F(ProcessEditorTest, F2InTheTreeEndsTheQuickEditMode) {
  form->SetValue("<callProcess name=\"a\"/>");
  SetQuickEditKeyActive(true);
  form->show();
  // Lets the pending show and activation events run, as the focus is checked next.
  QApplication::processEvents();
  EXPECT_EQ(QApplication::focusWidget(), form->ProcessTreeList());
  QTest::keyPress(form->ProcessTreeList(), Qt::Key_F2);
  EXPECT_FALSE(QuickEditKeyActive());
  QTest::keyRelease(form->ProcessTreeList(), Qt::Key_F3);
  EXPECT_TRUE(form->isVisible());
  // Without F2 first, the released F3 closes the dialog.
  SetQuickEditKeyActive(true);
  QTest::keyRelease(form->ProcessTreeList(), Qt::Key_F3);
  EXPECT_FALSE(form->isVisible());
  EXPECT_FALSE(QuickEditKeyActive());
}

TEST_F(ProcessEditorTest, DoubleClicksShowTheCompiledFormAndTheBlockList) {
  form->SetValue("<callProcess name=\"blk/p1\" blockName=\"B\" recordFilter=\"_selected:OnlyOne\"/>");
  form->show();
  QTest::mouseDClick(form->findChild<QWidget*>("Panel1"), Qt::LeftButton);
  // In the compiled form the path "blk/" is gone from the name and ":OnlyOne" from the filter. The
  // second panel joins both parts of that filter into one mode for block B.
  EXPECT_EQ(LastMessage(), "<callProcess name=\"p1\" blockName=\"B\" recordFilter=\"_selected\"/>");
  QTest::mouseDClick(form->findChild<QWidget*>("Panel2"), Qt::LeftButton, {}, QPoint(300, 5));
  EXPECT_EQ(LastMessage(), "B:OnlyOneSelected");
}

// Three calls, one under a query process, and the XML beside them; with
// QX_SHOTS_DIR set the picture is kept for a look.
TEST_F(ProcessEditorTest, PictureOfThreeCalls) {
  form->SetValue(
      "<callQueryProcess name=\"q1\" stepName=\"load\" blockName=\"Block1\" recordFilter=\"_selected\">"
      "<callProcess name=\"p1\" stepName=\"save\" logLevel=\"2\"/></callQueryProcess>"
      "<callTemplate name=\"mailer\" blockName=\"Block1:oos\"/>");
  form->resize(900, 480);
  form->show();
  // The layout has to be finished before the window is grabbed. The picture itself is only checked
  // for not being null.
  QApplication::processEvents();
  const QImage picture = form->grab().toImage();
  EXPECT_EQ(form->ProcessTreeList()->topLevelItem(0)->childCount(), 1);
  EXPECT_FALSE(picture.isNull());
  if (qEnvironmentVariableIsSet("QX_SHOTS_DIR"))
    picture.save(qEnvironmentVariable("QX_SHOTS_DIR") + "/processeditor.png");
  // An open precondition cell, with its pick list's editor.
  form->ProcessTreeList()->setCurrentItem(Top(1));
  form->ProcessTreeList()->editItem(Top(1), TProcessEditorForm::ConditionColumn);
  QApplication::processEvents();
  // Item views make a cell's editor a descendant of the view, so finding a combo box under the
  // tree shows that the cell has opened with its pick list.
  EXPECT_NE(form->ProcessTreeList()->findChild<QComboBox*>(), nullptr);
  if (qEnvironmentVariableIsSet("QX_SHOTS_DIR"))
    form->grab().save(qEnvironmentVariable("QX_SHOTS_DIR") + "/processeditor-cell.png");
}

}  // namespace
}  // namespace qx::test
