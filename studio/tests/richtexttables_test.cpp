// The table commands end to end in the real main window on the sample project:
// "Insert Table..." in Shop\home's "Welcome" (the dialog answered by the test),
// Tab in the bottom-right cell, "Cell Properties..." undone in one step, and
// the same table back after the page is closed and opened again.
#include <gtest/gtest.h>

#include <QAction>
#include <QKeyEvent>
#include <QSpinBox>
#include <QTextCursor>
#include <QTextFrame>
#include <QTextTable>

#include "controller/richtexttables.h"
#include "designer/tabledialogs.h"
#include "elements/richtext.h"
#include "foundation/richdoc/richdocqt.h"
#include "foundation/richdoc/richedittables.h"
#include "studio/actions.h"
#include "studio/richtextactions.h"
#include "studio/richtextcommands.h"
#include "studio/richtexttablecommands.h"
#include "studio/tests/richmainfixture.h"
#include "uikit/mac/maccolorselector.h"

namespace qx::test {
namespace {

class RichTableRoad : public RichMainWindowTest {
protected:
  void SetUp() override {
    RichMainWindowTest::SetUp();
    saved = TableDialogRunner();
    TableDialogRunner() = [this](QWidget& dialog) {
      ++shown;
      if (answer) answer(dialog);
      return true;
    };
  }
  void TearDown() override {
    TableDialogRunner() = saved;
    RichMainWindowTest::TearDown();
  }
  TECustomRichViewEdit* Welcome() { return qobject_cast<TECustomRichViewEdit*>(Control("Welcome")); }
  QTextTable* FirstTable() {
    for (QTextFrame* f : Welcome()->document()->rootFrame()->childFrames())
      if (auto* t = qobject_cast<QTextTable*>(f)) return t;
    return nullptr;
  }
  void CaretIn(int r, int c) {
    Welcome()->setFocus();
    Welcome()->SetEditCursor(FirstTable()->cellAt(r, c).firstCursorPosition());
    QApplication::processEvents();
  }
  void Run(const char* action) {
    QAction* a = Actions().Action(action);
    ASSERT_NE(a, nullptr);
    form->UpdateActionStates(nullptr);
    ASSERT_TRUE(a->isEnabled()) << action;
    Actions().Execute(a);
    QApplication::processEvents();
  }
  TRichTableItem TableModel() {
    TRichData d = Welcome()->Data();
    RichFromTextDocument(*Welcome()->document(), d);
    for (const auto& item : d.Document)
      if (item->Kind() == rkTable) return static_cast<const TRichTableItem&>(*item);
    return {};
  }

  std::function<bool(QWidget&)> saved;
  std::function<void(QWidget&)> answer;
  int shown = 0;
};

TEST_F(RichTableRoad, InsertTabCellFillUndoAndReopen) {
  OpenHome();
  form->resize(1400, 900);
  QApplication::setActiveWindow(form.get());
  window->SetDesignerActive(false);
  ASSERT_NE(Welcome(), nullptr);
  Welcome()->setFocus();
  QTextCursor end(Welcome()->document());
  end.movePosition(QTextCursor::End);
  Welcome()->SetEditCursor(end);
  QApplication::processEvents();

  answer = [](QWidget& w) {
    auto& dialog = dynamic_cast<TRV_InsertNewTableForm&>(w);
    dialog.RowCount()->setValue(2);
    dialog.ColCount()->setValue(2);
  };
  Run("actRVTableInsert");
  ASSERT_EQ(shown, 1);
  ASSERT_NE(FirstTable(), nullptr);
  EXPECT_EQ(FirstTable()->rows(), 2);

  // Tab in the bottom-right cell: a third row, the caret in its first cell.
  CaretIn(1, 1);
  QKeyEvent tab(QEvent::KeyPress, Qt::Key_Tab, Qt::NoModifier, QStringLiteral("\t"));
  QApplication::sendEvent(Welcome(), &tab);
  QApplication::processEvents();
  ASSERT_EQ(FirstTable()->rows(), 3);
  const QTextTableCell at = FirstTable()->cellAt(Welcome()->EditCursor().position());
  EXPECT_EQ(at.row(), 2);
  EXPECT_EQ(at.column(), 0);

  // "Cell Properties..." fills one cell; one undo takes it away.
  CaretIn(0, 1);
  answer = [](QWidget& w) { dynamic_cast<TRV_NewCellPropsForm&>(w).Fill()->SetSelectedColor(0x0000FF); };
  Run("actRVCellProperties");
  EXPECT_EQ(TableModel().Cell(0, 1)->Color, 0x0000FF);
  EXPECT_EQ(TableModel().Cell(0, 0)->Color, clNone);
  Welcome()->document()->undo();
  EXPECT_EQ(TableModel().Cell(0, 1)->Color, clNone);
  EXPECT_EQ(FirstTable()->rows(), 3);

  // Closed and opened again, the same table.
  const TRichTableItem before = TableModel();
  Welcome()->clearFocus();
  QApplication::processEvents();
  ASSERT_TRUE(window->SavePage());
  delete window;
  window = nullptr;
  ASSERT_TRUE(form->Controller()->CloseProject());
  OpenHome();
  window->SetDesignerActive(false);
  ASSERT_NE(FirstTable(), nullptr);
  EXPECT_TRUE(TableModel().Equals(before));
  EXPECT_EQ(TableModel().RowCount(), 3);
}

TEST(RichTableActions, EveryTableActionExistsAndRunsItsCode) {
  for (const TTableCommandAction& a : TableCommandActions()) {
    EXPECT_NE(FindActionDef(a.Name), nullptr) << a.Name;
    EXPECT_TRUE(RichCommandHasOperation(a.Name)) << a.Name;
  }
  EXPECT_EQ(TableCommandActions().size(), 36u);
}

}  // namespace
}  // namespace qx::test
