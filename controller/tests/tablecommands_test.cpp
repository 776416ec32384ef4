// The table commands of the controller on a rich-text editor: rows, columns,
// merge, split and unmerge, Tab in the last cell, list-item tables, new tables
// and the dialogs, each compared as a model before and after and undone in one step.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QRadioButton>
#include <QSpinBox>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextTable>
#include <functional>
#include <string>

#include "controller/projecthandler.h"
#include "controller/richtextevents.h"
#include "controller/richtexttables.h"
#include "designer/dialogs/listdialogs.h"
#include "designer/repeatdialog.h"
#include "designer/tabledialogs.h"
#include "elements/richtext.h"
#include "foundation/richdoc/richdocqt.h"
#include "foundation/richdoc/richedit.h"
#include "foundation/richdoc/richedittables.h"
#include "uikit/imagebox.h"
#include "uikit/mac/imagelist.h"
#include "uikit/mac/maccolorselector.h"

namespace qx {
namespace {

// Loads a small table into a rich-text editor, sends the handler a command and compares the
// document before and after as a TRichData model. LoadTable fills the editor, CaretIn or Select
// places the cursor, and RunAndUndo runs the command, passes the new model to a check and undoes
// one step. Dialogs are not run: SetUp puts a function into the shared TableDialogRunner that lets
// answer fill in the form and returns accept, so both must be set before the command. Cell texts
// name their original position, which shows where a cell has moved.
std::string CellText(const TRichTableCell* cell) {
  std::string s;
  // A missing cell, such as one covered by a merge, reads "-" and so differs from a cell that
  // exists but is empty.
  if (!cell) return "-";
  for (const auto& item : cell->Document)
    if (item->IsText()) s += static_cast<const TRichTextItem&>(*item).Text;
  return s;
}

// Gives each test its own window, editor and handler. The rich-text host and the dialog runner
// outlive the fixture and therefore have to be reset.
class TableCommands : public ::testing::Test {
protected:
  void SetUp() override {
    // Starts from an empty host, whatever an earlier test has set.
    SetRichTextHost({});
    window.resize(520, 420);
    // The window is the parent and deletes the editor, so the plain pointer needs no cleanup.
    edit = new TERichViewEdit(&window);
    edit->setGeometry(10, 10, 480, 380);
    edit->setReadOnly(false);
    handler.AttachRichTextEvents(edit);
    window.show();
    QApplication::processEvents();
    // Kept before the runner is replaced, so that TearDown can put it back.
    saved = TableDialogRunner();
    TableDialogRunner() = [this](QWidget& dialog) {
      ++shown;
      // The form is filled in but not executed; the value returned next stands for OK or Cancel.
      // Without an answer the form keeps its initial values.
      if (answer) answer(dialog);
      return accept;
    };
  }
  // The replacement captures this fixture, so leaving it installed would let later dialogs call
  // into a destroyed object.
  void TearDown() override { TableDialogRunner() = saved; }

  // "before", then a Rows x Cols table whose cell (r, c) reads "r,c".
  void LoadTable(int rows, int cols) {
    // Starts from the editor's current data, so that the styles stay and only the document is
    // replaced.
    TRichData d = edit->Data();
    d.Document.Clear();
    // This paragraph also gives Table() the one block it steps over to reach the table.
    d.Document.Add(std::make_unique<TRichTextItem>("before", 0));
    auto t = std::make_unique<TRichTableItem>(rows, cols);
    for (int r = 0; r < rows; ++r)
      for (int c = 0; c < cols; ++c) {
        TRichDocument& cell = t->Cell(r, c)->Document;
        // Cleared first so that the cell holds exactly one text item.
        cell.Clear();
        cell.Add(std::make_unique<TRichTextItem>(std::to_string(r) + "," + std::to_string(c), 0));
      }
    d.Document.Add(std::move(t));
    edit->LoadData(d);
    QApplication::processEvents();
  }
  QTextTable* Table() {
    QTextCursor c(edit->document());
    // A new cursor stands in the first block, and one step down enters the first cell. This works
    // only with a single block ahead of the table; otherwise currentTable may return null.
    c.movePosition(QTextCursor::NextBlock);
    return c.currentTable();
  }
  void CaretIn(int r, int c) { edit->setTextCursor(Table()->cellAt(r, c).firstCursorPosition()); }
  // Cells (R0, C0) to (R1, C1) selected.
  void Select(int r0, int c0, int r1, int c1) {
    QTextCursor cur = Table()->cellAt(r0, c0).firstCursorPosition();
    // Keeping the anchor in the first cell while moving to the end of the last one makes Qt select
    // the whole rectangle of cells between them.
    cur.setPosition(Table()->cellAt(r1, c1).lastCursorPosition().position(), QTextCursor::KeepAnchor);
    edit->setTextCursor(cur);
  }
  TRichData Model() {
    TRichData d = edit->Data();
    // Reads the live document into the data, so that the model shows what the commands and undo
    // have done to the text.
    RichFromTextDocument(*edit->document(), d);
    return d;
  }
  // The first table of the model; nullptr without one.
  static const TRichTableItem* TableOf(const TRichData& d) {
    // Looks at top-level items only, not at tables inside cells. The pointer points into the given
    // data, so callers must keep that model alive while they use the table.
    for (const auto& item : d.Document)
      if (item->Kind() == rkTable) return static_cast<const TRichTableItem*>(item.get());
    return nullptr;
  }
  std::vector<std::string> Row(const TRichTableItem& t, int r) {
    std::vector<std::string> out;
    for (int c = 0; c < t.ColCount(); ++c) out.push_back(CellText(t.Cell(r, c)));
    return out;
  }
  // Runs Code and checks that one undo brings the model back.
  bool RunAndUndo(int code, const std::function<void(const TRichData&)>& check) {
    const TRichData before = Model();
    const bool changed = handler.TableCommand(edit, code);
    const TRichData after = Model();
    // The check runs before the undo, so it may also look at the live editor, for instance at the
    // caret.
    check(after);
    // Undoes one step whatever the command returned. A command that changes nothing does not
    // belong here, as the undo would then take back an earlier step.
    edit->document()->undo();
    EXPECT_EQ(Model(), before) << "code " << code;
    return changed;
  }
  // Looks the style up by name, because its number depends on the style list the editor holds.
  int ParaNamed(const char* name) { return FindParaStyleByName(edit->Data().Style.ParaStyles, name); }
  int FirstCellPara(const TRichTableItem& t, int r) { return t.Cell(r, 0)->Document.Item(0).ParaNo; }

  // Members are destroyed in reverse order, so the handler goes first, while the window and its
  // editor still exist.
  QWidget window;
  TERichViewEdit* edit = nullptr;
  TProjectHandler handler;
  std::function<bool(QWidget&)> saved;
  std::function<void(QWidget&)> answer;
  // Stays as a test sets it, so a test that cancels one dialog has to set it back before accepting
  // another.
  bool accept = true;
  int shown = 0;
};

// --- rows, columns, merge, split -------------------------------------------------

struct StructureCase {
  const char* name;
  int code;
  int r0, c0, r1, c1;  // the selection; r1 < 0: the caret in (r0, c0)
  // Receives nullptr when the command has removed the table, which is what the cases deleting all
  // rows or columns expect.
  std::function<void(const TRichTableItem*)> check;
};

class TableStructure : public TableCommands, public ::testing::WithParamInterface<StructureCase> {};

TEST_P(TableStructure, ChangesTheTableAndOneUndoRestoresIt) {
  const StructureCase& k = GetParam();
  LoadTable(3, 3);
  if (k.r1 < 0)
    CaretIn(k.r0, k.c0);
  else
    Select(k.r0, k.c0, k.r1, k.c1);
  const bool changed = RunAndUndo(k.code, [&](const TRichData& d) { k.check(TableOf(d)); });
  EXPECT_TRUE(changed);
}

using V = std::vector<std::string>;

const StructureCase kStructureCases[] = {
    {"AddRow", tcAddRow, 1, 1, -1, -1,
     [](const TRichTableItem* t) {
       ASSERT_TRUE(t);
       EXPECT_EQ(t->RowCount(), 4);
       // The caret was in row 1, yet the empty row comes last, at index 3: this command appends
       // and does not insert at the caret.
       EXPECT_EQ(CellText(t->Cell(3, 0)), "");
     }},
    {"AddColumn", tcAddColumn, 0, 0, -1, -1,
     [](const TRichTableItem* t) {
       ASSERT_TRUE(t);
       EXPECT_EQ(t->ColCount(), 4);
       EXPECT_EQ(CellText(t->Cell(0, 3)), "");
       EXPECT_EQ(CellText(t->Cell(0, 2)), "0,2");
     }},
    {"InsertRowAbove", tcInsertRowAbove, 1, 1, -1, -1,
     [](const TRichTableItem* t) {
       ASSERT_EQ(t->RowCount(), 4);
       EXPECT_EQ(CellText(t->Cell(1, 0)), "");
       // The old row 1 has moved down to index 2, with its text unchanged.
       EXPECT_EQ(CellText(t->Cell(2, 0)), "1,0");
     }},
    {"InsertRowBelow", tcInsertRowBelow, 1, 1, -1, -1,
     [](const TRichTableItem* t) {
       ASSERT_EQ(t->RowCount(), 4);
       EXPECT_EQ(CellText(t->Cell(1, 0)), "1,0");
       EXPECT_EQ(CellText(t->Cell(2, 0)), "");
     }},
    {"InsertColumnLeft", tcInsertColumnLeft, 0, 1, -1, -1,
     [](const TRichTableItem* t) {
       ASSERT_EQ(t->ColCount(), 4);
       EXPECT_EQ(CellText(t->Cell(0, 1)), "");
       EXPECT_EQ(CellText(t->Cell(0, 2)), "0,1");
     }},
    {"InsertColumnRight", tcInsertColumnRight, 0, 1, 1, 2,
     [](const TRichTableItem* t) {
       ASSERT_EQ(t->ColCount(), 4);
       EXPECT_EQ(CellText(t->Cell(0, 2)), "0,2");
       // The selection covers columns 1 and 2, and the new column goes to the right of the last
       // one, at index 3.
       EXPECT_EQ(CellText(t->Cell(0, 3)), "");
     }},
    {"DeleteTwoRows", tcDeleteRows, 0, 1, 1, 1,
     [](const TRichTableItem* t) {
       ASSERT_EQ(t->RowCount(), 1);
       // The selection touches column 1 only, but whole rows 0 and 1 go, so the old row 2 is now
       // row 0.
       EXPECT_EQ(CellText(t->Cell(0, 0)), "2,0");
     }},
    {"DeleteAllRows", tcDeleteRows, 0, 0, 2, 0, [](const TRichTableItem* t) { EXPECT_EQ(t, nullptr); }},
    {"DeleteOneColumn", tcDeleteColumns, 2, 1, -1, -1,
     [](const TRichTableItem* t) {
       ASSERT_EQ(t->ColCount(), 2);
       // Column 1 is gone, so the old column 2 has moved to index 1.
       EXPECT_EQ(CellText(t->Cell(0, 1)), "0,2");
     }},
    {"DeleteAllColumns", tcDeleteColumns, 1, 0, 1, 2, [](const TRichTableItem* t) { EXPECT_EQ(t, nullptr); }},
    {"MergeTwoByTwo", tcMergeCells, 0, 0, 1, 1,
     [](const TRichTableItem* t) {
       ASSERT_TRUE(t->Cell(0, 0));
       EXPECT_EQ(t->Cell(0, 0)->ColSpan, 2);
       EXPECT_EQ(t->Cell(0, 0)->RowSpan, 2);
       // The positions covered by the merged cell have no cell of their own in the model.
       EXPECT_EQ(t->Cell(1, 1), nullptr);
       EXPECT_EQ(t->Cell(0, 2)->RowSpan, 1);
     }},
};

// The case names become part of the test names, so they must be unique and contain no spaces or
// punctuation.
INSTANTIATE_TEST_SUITE_P(Codes, TableStructure, ::testing::ValuesIn(kStructureCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(TableCommands, SplitHorizontallyIntoThreeSplitsEachSelectedCell) {
  LoadTable(3, 3);
  Select(0, 0, 0, 1);
  bool disabled = false;
  answer = [&](QWidget& w) {
    // The cast to a reference throws if the command opens a different dialog, so the test fails at
    // that point.
    auto& form = dynamic_cast<TRV_TableSplitForm&>(w);
    // The command already fixes the direction, so neither button may be changed. The flag starts
    // as false and thus also proves that the dialog was shown.
    disabled = !form.Horizontally()->isEnabled() && !form.Vertically()->isEnabled();
    EXPECT_EQ(form.Count()->value(), 2);
    EXPECT_TRUE(form.IsHorizontal());
    form.Count()->setValue(3);
  };
  EXPECT_TRUE(RunAndUndo(tcSplitHorizontally, [](const TRichData& d) {
    const TRichTableItem* t = TableOf(d);
    // The top row becomes three and the other two stay, which makes 3 + 2 = 5.
    ASSERT_EQ(t->RowCount(), 5);
    for (int c = 0; c < 2; ++c)
      for (int r = 0; r < 3; ++r) {
        ASSERT_TRUE(t->Cell(r, c)) << r << "," << c;
        EXPECT_EQ(t->Cell(r, c)->RowSpan, 1);
        EXPECT_EQ(t->Cell(r, c)->ColSpan, 1);
      }
    // The neighbour spans the new rows; the rows below stay.
    EXPECT_EQ(t->Cell(0, 2)->RowSpan, 3);
    EXPECT_EQ(CellText(t->Cell(3, 0)), "1,0");
  }));
  EXPECT_TRUE(disabled);
  // Two cells are split, but the dialog asks only once.
  EXPECT_EQ(shown, 1);
}

TEST_F(TableCommands, SplitVerticallyAndTheChoiceOfSplitCell) {
  LoadTable(2, 2);
  CaretIn(1, 0);
  answer = [&](QWidget& w) {
    auto& form = dynamic_cast<TRV_TableSplitForm&>(w);
    EXPECT_TRUE(form.Horizontally()->isEnabled());
    EXPECT_TRUE(form.IsHorizontal());  // "Split cell..." starts horizontally
    form.SetHorizontal(false);
  };
  EXPECT_TRUE(RunAndUndo(tcSplit, [](const TRichData& d) {
    const TRichTableItem* t = TableOf(d);
    // Splitting (1, 0) in two turns two columns into three. Its text stays in the left half, and
    // the cell above spans both halves.
    ASSERT_EQ(t->ColCount(), 3);
    EXPECT_EQ(CellText(t->Cell(1, 0)), "1,0");
    EXPECT_EQ(CellText(t->Cell(1, 1)), "");
    EXPECT_EQ(t->Cell(0, 0)->ColSpan, 2);
  }));
  // Cancelled: nothing.
  answer = [](QWidget& w) {
    auto& form = dynamic_cast<TRV_TableSplitForm&>(w);
    EXPECT_FALSE(form.IsHorizontal());  // "Vertically" is fixed
    EXPECT_FALSE(form.Horizontally()->isEnabled());
  };
  // The answer still runs and checks the form; only the result counts as Cancel.
  accept = false;
  const TRichData before = Model();
  EXPECT_FALSE(handler.TableCommand(edit, tcSplitVertically));
  EXPECT_EQ(Model(), before);
}

TEST_F(TableCommands, MergeThenUnmergeGivesTheCellsBack) {
  LoadTable(3, 3);
  Select(0, 0, 1, 1);
  // Called directly and not through RunAndUndo, since the merge has to stay for the steps below.
  ASSERT_TRUE(handler.TableCommand(edit, tcMergeCells));
  CaretIn(0, 0);
  const TRichData merged = Model();
  EXPECT_TRUE(RunAndUndo(tcUnmergeRowsAndColumns, [](const TRichData& d) {
    const TRichTableItem* t = TableOf(d);
    for (int r = 0; r < 2; ++r)
      for (int c = 0; c < 2; ++c) {
        ASSERT_TRUE(t->Cell(r, c));
        EXPECT_EQ(t->Cell(r, c)->ColSpan, 1);
      }
  }));
  EXPECT_EQ(Model(), merged);
  // Placed again before each command, as a command and its undo can leave the caret elsewhere.
  CaretIn(0, 0);
  RunAndUndo(tcUnmergeRows, [](const TRichData& d) {
    const TRichTableItem* t = TableOf(d);
    // Splitting only the rows turns the 2 x 2 cell into two cells, each one row high and two
    // columns wide. The columns case below is the mirror image.
    EXPECT_EQ(t->Cell(0, 0)->ColSpan, 2);
    EXPECT_EQ(t->Cell(0, 0)->RowSpan, 1);
    ASSERT_TRUE(t->Cell(1, 0));
    EXPECT_EQ(t->Cell(1, 0)->ColSpan, 2);
  });
  CaretIn(0, 0);
  RunAndUndo(tcUnmergeColumns, [](const TRichData& d) {
    const TRichTableItem* t = TableOf(d);
    EXPECT_EQ(t->Cell(0, 0)->RowSpan, 2);
    EXPECT_EQ(t->Cell(0, 0)->ColSpan, 1);
    ASSERT_TRUE(t->Cell(0, 1));
    EXPECT_EQ(t->Cell(0, 1)->RowSpan, 2);
  });
  // A single cell cannot be merged.
  CaretIn(2, 2);
  EXPECT_FALSE(handler.TableCommand(edit, tcMergeCells));
}

// --- Tab ------------------------------------------------------------------------

TEST_F(TableCommands, TabInTheBottomRightCellAddsARow) {
  LoadTable(2, 2);
  CaretIn(1, 1);
  EXPECT_TRUE(RunAndUndo(tcTab, [this](const TRichData& d) {
    EXPECT_EQ(TableOf(d)->RowCount(), 3);
    // Reads the caret of the live editor, which still shows the added row because the undo comes
    // later.
    const QTextTableCell at = Table()->cellAt(edit->textCursor().position());
    EXPECT_EQ(at.row(), 2);
    EXPECT_EQ(at.column(), 0);
  }));
  // Elsewhere: the next cell, no row.
  CaretIn(0, 0);
  const TRichData before = Model();
  // The result tells whether the table changed, so moving the caret to the next cell still returns
  // false.
  EXPECT_FALSE(handler.TableCommand(edit, tcTab));
  EXPECT_EQ(Model(), before);
  EXPECT_EQ(Table()->cellAt(edit->textCursor().position()).column(), 1);
  // The Tab key itself reaches the command.
  CaretIn(1, 1);
  edit->setFocus();
  // The event carries the tab character, so an editor that handled the key as plain typing would
  // insert it and fail the text check below.
  QKeyEvent tab(QEvent::KeyPress, Qt::Key_Tab, Qt::NoModifier, QStringLiteral("\t"));
  QApplication::sendEvent(edit, &tab);
  EXPECT_EQ(Table()->rows(), 3);
  EXPECT_EQ(CellText(TableOf(Model())->Cell(1, 1)), "1,1");  // no tab typed
}

TEST_F(TableCommands, ASpannedBottomRightCellCountsByItsLastRow) {
  LoadTable(2, 2);
  // Merges column 1 over both rows. The cell starts in row 0 but reaches row 1, so Tab in it must
  // add a row and give three.
  Select(0, 1, 1, 1);
  ASSERT_TRUE(handler.TableCommand(edit, tcMergeCells));
  CaretIn(0, 1);
  EXPECT_TRUE(handler.TableCommand(edit, tcTab));
  EXPECT_EQ(Table()->rows(), 3);
}

// --- list-item tables -------------------------------------------------------------

class ListItemTables : public TableCommands {
protected:
  // "Insert bullet list" with the bullet page (Kind 1, Choice) or the number page (Kind 2, Choice, Start).
  void InsertList(int kind, int choice, int count, int start = 1) {
    // Puts the caret at the start of the document, so the list table goes there.
    edit->setTextCursor(QTextCursor(edit->document()));
    answer = [=](QWidget& w) {
      auto& form = dynamic_cast<TRV_ListItemForm&>(w);
      // Kinds and choices count from 1, pages and image indexes from 0: kind 2 opens page 1, and
      // choice 3 selects image 2.
      form.SetActivePage(kind - 1);
      if (kind == 1) {
        form.BulletLister()->SetImageIndex(choice - 1);
        form.BulletCount()->setValue(count);
      } else {
        form.NumberLister()->SetImageIndex(choice - 1);
        form.NumberCount()->setValue(count);
        form.StartFrom()->setValue(start);
      }
    };
    handler.InsertListItemTable(edit);
    // Cleared so that a later command with another dialog does not run this answer, whose cast
    // would throw.
    answer = nullptr;
    QApplication::processEvents();
  }
  void EmptyDocument() {
    TRichData d = edit->Data();
    d.Document.Clear();
    // One empty text item leaves a single empty paragraph in which the list can be inserted.
    d.Document.Add(std::make_unique<TRichTextItem>("", 0));
    edit->LoadData(d);
  }
};

TEST_F(ListItemTables, BulletsChoiceTwoGiveThreeBulletRows) {
  EmptyDocument();
  InsertList(1, 2, 3);
  // Read before the undo below, while the insertion is still the last step.
  EXPECT_EQ(RichLastUndoName(*edit->document()), kUndoInsertBulletList);
  const TRichData d = Model();
  const TRichTableItem* t = TableOf(d);
  ASSERT_TRUE(t);
  ASSERT_EQ(t->RowCount(), 3);
  ASSERT_EQ(t->ColCount(), 2);
  EXPECT_EQ(t->BorderWidth, 0);
  EXPECT_EQ(t->CellPadding, 0);
  EXPECT_EQ(t->CellHSpacing, 2);
  EXPECT_EQ(t->CellVSpacing, 0);
  for (int r = 0; r < 3; ++r) {
    const TRichItem& first = t->Cell(r, 0)->Document.Item(0);
    ASSERT_EQ(first.Kind(), rkBullet);
    // The name and image index keep the choice counted from 1, so image 1 in the dialog gives
    // "bullet_2" and index 2.
    EXPECT_EQ(static_cast<const TRichBulletItem&>(first).Name, "bullet_2");
    EXPECT_EQ(static_cast<const TRichBulletItem&>(first).ImageIndex, 2);
    EXPECT_EQ(first.ParaNo, ParaNamed("BulletParagraph"));
    EXPECT_EQ(t->Cell(r, 0)->BestWidth, 16);
  }
  CaretIn(0, 1);
  EXPECT_TRUE(TProjectHandler::IsListItemTable(edit));
  // A single undo must remove the whole table with its rows and bullets.
  edit->document()->undo();
  EXPECT_EQ(TableOf(Model()), nullptr);
}

TEST_F(ListItemTables, UpperLettersFromTwentySix) {
  EmptyDocument();
  // Choice 3 with three rows starting at 26 gives Z, then goes on with two letters: AA and AB.
  InsertList(2, 3, 3, 26);
  const TRichData d = Model();
  const TRichTableItem* t = TableOf(d);
  ASSERT_TRUE(t);
  EXPECT_EQ(V({CellText(t->Cell(0, 0)), CellText(t->Cell(1, 0)), CellText(t->Cell(2, 0))}), V({"Z", "AA", "AB"}));
  for (int r = 0; r < 3; ++r) EXPECT_EQ(FirstCellPara(*t, r), ParaNamed("AlphaBulletParagraph"));
}

TEST_F(ListItemTables, TheOtherNumberings) {
  // Both rows count from 4. Upper and lower case of the same numbering share one paragraph style,
  // so the text alone tells them apart.
  const struct {
    int choice;
    V texts;
    const char* para;
  } cases[] = {{1, {"4", "5"}, "NumberBulletParagraph"},
               {2, {"IV", "V"}, "RomanBulletParagraph"},
               {4, {"d", "e"}, "AlphaBulletParagraph"},
               {5, {"iv", "v"}, "RomanBulletParagraph"}};
  for (const auto& k : cases) {
    // Empties the document for each case; otherwise TableOf could find the table of an earlier
    // case.
    EmptyDocument();
    InsertList(2, k.choice, 2, 4);
    const TRichData d = Model();
    const TRichTableItem* t = TableOf(d);
    ASSERT_TRUE(t) << k.choice;
    EXPECT_EQ(V({CellText(t->Cell(0, 0)), CellText(t->Cell(1, 0))}), k.texts);
    EXPECT_EQ(FirstCellPara(*t, 1), ParaNamed(k.para));
  }
}

TEST_F(ListItemTables, InsertRowBelowRepeatsTheBulletOrLeavesTheNumberOut) {
  EmptyDocument();
  InsertList(1, 2, 2);
  CaretIn(0, 1);
  EXPECT_TRUE(RunAndUndo(tcInsertRowBelow, [this](const TRichData& d) {
    const TRichTableItem* t = TableOf(d);
    ASSERT_EQ(t->RowCount(), 3);
    // Row 1 is the new one, inserted below the caret's row 0. It must carry a bullet of its own
    // with the same style.
    const TRichItem& first = t->Cell(1, 0)->Document.Item(0);
    ASSERT_EQ(first.Kind(), rkBullet);
    EXPECT_EQ(static_cast<const TRichBulletItem&>(first).Name, "bullet_2");
    EXPECT_EQ(first.ParaNo, ParaNamed("BulletParagraph"));
  }));
  // Tab at the end: the caret goes into the second cell of the new row.
  CaretIn(1, 1);
  EXPECT_TRUE(handler.TableCommand(edit, tcTab));
  const QTextTableCell at = Table()->cellAt(edit->textCursor().position());
  EXPECT_EQ(at.row(), 2);
  // Column 0 holds the bullet, so the caret goes to column 1, whereas a plain table ends in column
  // 0.
  EXPECT_EQ(at.column(), 1);

  EmptyDocument();
  InsertList(2, 1, 2, 1);
  CaretIn(0, 1);
  EXPECT_TRUE(RunAndUndo(tcInsertBulletItem, [](const TRichData& d) {
    const TRichTableItem* t = TableOf(d);
    ASSERT_EQ(t->RowCount(), 3);
    EXPECT_EQ(CellText(t->Cell(1, 0)), "");
    // The rows below are not renumbered: the old second row keeps its "2" although it now stands
    // third.
    EXPECT_EQ(CellText(t->Cell(2, 0)), "2");
  }));
}

TEST_F(ListItemTables, CommandsOfTheOtherKindDoNothing) {
  EmptyDocument();
  InsertList(1, 1, 2);
  CaretIn(0, 1);
  const TRichData listTable = Model();
  // Goes through the codes by number, so the range depends on the values of the command constants.
  for (int code = 0; code <= 14; ++code) {
    if (code == tcInsertRowBelow) continue;  // becomes the bullet item
    EXPECT_FALSE(handler.TableCommand(edit, code)) << code;
    EXPECT_EQ(Model(), listTable) << code;
  }
  // InsertList accounts for the one dialog, so no refused command got as far as opening its own.
  EXPECT_EQ(shown, 1);  // the list-item dialog alone
  // "Delete bullet item" with all rows: the table goes.
  Select(0, 0, 1, 1);
  EXPECT_TRUE(handler.TableCommand(edit, tcDeleteBulletItem));
  EXPECT_EQ(TableOf(Model()), nullptr);

  LoadTable(2, 2);
  CaretIn(0, 0);
  EXPECT_FALSE(TProjectHandler::IsListItemTable(edit));
  const TRichData plain = Model();
  // The reverse case: the bullet item commands must leave a plain table alone.
  EXPECT_FALSE(handler.TableCommand(edit, tcInsertBulletItem));
  EXPECT_FALSE(handler.TableCommand(edit, tcDeleteBulletItem));
  EXPECT_EQ(Model(), plain);
  // Outside a table nothing runs.
  edit->setTextCursor(QTextCursor(edit->document()));
  EXPECT_FALSE(handler.TableCommand(edit, tcAddRow));
  EXPECT_FALSE(handler.TableCommand(edit, tcTab));
}

// --- new tables -------------------------------------------------------------------------

TEST_F(TableCommands, InsertTableInsideACellTakesTheCellsWidth) {
  TRichData d = edit->Data();
  d.Document.Clear();
  auto outer = std::make_unique<TRichTableItem>(1, 2);
  outer->Cell(0, 0)->BestWidth = 200;
  outer->Cell(0, 1)->BestWidth = 100;
  d.Document.Add(std::move(outer));
  edit->LoadData(d);
  QApplication::processEvents();
  CaretIn(0, 0);
  // Measured before the insertion, because the expected width of the inner cells is worked out
  // from it.
  const int cellWidth = RichAvailableWidth(edit->textCursor(), 0);
  EXPECT_NEAR(cellWidth, 200, 2);
  int cols = 0, spacing = 0, padding = 0, border = 0, tableBorder = 0;
  answer = [&](QWidget& w) {
    auto& form = dynamic_cast<TRV_InsertNewTableForm&>(w);
    form.RowCount()->setValue(2);
    form.ColCount()->setValue(2);
    cols = 2;
    const TRichData none;
    // This table is built only to read the form's spacing, padding and borders, so the expected
    // width follows the dialog's defaults. The width given here does not matter for those values.
    auto probe = form.BuildTable(none, 1000);
    spacing = probe->CellHSpacing;
    padding = probe->CellPadding;
    border = probe->CellBorderWidth;
    tableBorder = probe->BorderWidth;
  };
  const TRichData before = Model();
  handler.InsertTable(edit);
  EXPECT_EQ(RichLastUndoName(*edit->document()), kUndoInsertTable);
  const TRichData after = Model();
  const TRichTableItem* outerAfter = TableOf(after);
  ASSERT_TRUE(outerAfter);
  const TRichTableItem* inner = nullptr;
  // TableOf sees top-level tables only, so the inner one is searched for in the document of the
  // outer cell.
  for (const auto& item : outerAfter->Cell(0, 0)->Document)
    if (item->Kind() == rkTable) inner = static_cast<const TRichTableItem*>(item.get());
  ASSERT_TRUE(inner);
  ASSERT_EQ(inner->RowCount(), 2);
  EXPECT_EQ(inner->Cell(0, 0)->BestWidth, TableCellWidth(cellWidth, cols, spacing, padding, border, tableBorder));
  // The cells and their spacing fill the cell's width.
  const int total =
      2 * tableBorder + spacing + cols * (inner->Cell(0, 0)->BestWidth + spacing + 2 * (padding + border));
  // The sum takes both outer borders, one leading spacing and, for each column, its width,
  // spacing, padding and borders. One pixel per column is allowed for rounding.
  EXPECT_NEAR(total, cellWidth, cols);
  edit->document()->undo();
  EXPECT_EQ(Model(), before);
  // A multi-cell selection inserts nothing.
  Select(0, 0, 0, 1);
  // The first insertion has already counted one dialog. Staying at 0 shows that the selection is
  // refused before the form appears.
  shown = 0;
  handler.InsertTable(edit);
  EXPECT_EQ(shown, 0);
}

TEST_F(TableCommands, InsertTableOutsideATableAndCancel) {
  TRichData d = edit->Data();
  d.Document.Clear();
  d.Document.Add(std::make_unique<TRichTextItem>("text", 0));
  edit->LoadData(d);
  answer = [](QWidget& w) {
    auto& form = dynamic_cast<TRV_InsertNewTableForm&>(w);
    form.RowCount()->setValue(2);
    form.ColCount()->setValue(2);
  };
  accept = false;
  const TRichData before = Model();
  // The form was filled in for a 2 x 2 table, but Cancel must leave the document untouched.
  handler.InsertTable(edit);
  EXPECT_EQ(Model(), before);
  accept = true;
  // Moves the caret behind the text, so that the accepted table is inserted outside any other
  // table.
  QTextCursor end(edit->document());
  end.movePosition(QTextCursor::End);
  edit->setTextCursor(end);
  handler.InsertTable(edit);
  const TRichData after = Model();
  const TRichTableItem* t = TableOf(after);
  ASSERT_TRUE(t);
  EXPECT_EQ(t->RowCount(), 2);
  EXPECT_EQ(t->ColCount(), 2);
}

// --- the dialogs -----------------------------------------------------------------

TEST_F(TableCommands, CellPropertiesSetAFillThatOneUndoTakesAway) {
  LoadTable(2, 2);
  CaretIn(1, 0);
  answer = [](QWidget& w) {
    auto* form = dynamic_cast<TRV_NewCellPropsForm*>(&w);
    // A pointer cast lets the failure message name the dialog that actually came up, where a
    // reference cast would only throw.
    ASSERT_TRUE(form) << w.metaObject()->className();
    form->Fill()->SetSelectedColor(0x00FF00);
  };
  EXPECT_TRUE(RunAndUndo(tcCellProperties, [](const TRichData& d) {
    const TRichTableItem* t = TableOf(d);
    EXPECT_EQ(t->Cell(1, 0)->Color, 0x00FF00);
    // Only the cell with the caret takes the fill; its neighbours keep no colour.
    EXPECT_EQ(t->Cell(0, 0)->Color, clNone);
  }));
  answer = [](QWidget& w) { dynamic_cast<TRV_TableCellPropsForm&>(w).CellPadding()->setValue(7); };
  EXPECT_TRUE(RunAndUndo(tcTableProperties, [](const TRichData& d) { EXPECT_EQ(TableOf(d)->CellPadding, 7); }));
  answer = nullptr;
  accept = false;
  const TRichData before = Model();
  EXPECT_FALSE(handler.TableCommand(edit, tcCellProperties));
  EXPECT_EQ(Model(), before);
}

TEST_F(TableCommands, TableRepeatEditsTheInstruction) {
  LoadTable(2, 2);
  CaretIn(0, 0);
  TProjectHandler::SetTableRepeatText(edit, "$repeat(if=\"a\" )");
  // Drops the setup from the undo history, so that the dialog's change is the only step left to
  // undo.
  edit->document()->clearUndoRedoStacks();
  std::string loaded;
  answer = [&](QWidget& w) {
    auto& form = dynamic_cast<TRepeatForm&>(w);
    loaded = form.DisplayIfEdit()->text().toStdString();
    form.ForEachEdit()->setText(QStringLiteral("items"));
  };
  EXPECT_TRUE(RunAndUndo(tcTableRepeat, [](const TRichData& d) {
    // The new attribute is added after the existing one, and the blank before the closing bracket
    // is gone.
    EXPECT_EQ(TableOf(d)->RepeatText, "$repeat(if=\"a\" for-each=\"items\")");
  }));
  EXPECT_EQ(loaded, "a");
}

TEST_F(TableCommands, VerticalAlignmentOfTheCells) {
  LoadTable(2, 2);
  Select(0, 0, 0, 1);
  EXPECT_TRUE(RunAndUndo(tcVAlignBottom, [](const TRichData& d) {
    // Checks the second selected cell, to show that the command reaches beyond the first, and then
    // a cell outside the selection.
    EXPECT_EQ(TableOf(d)->Cell(0, 1)->VAlign, cvBottom);
    EXPECT_EQ(TableOf(d)->Cell(1, 1)->VAlign, cvDefault);
  }));
}

TEST_F(ListItemTables, Picture) {
  TRichTextHost host;
  host.BulletImages = [] { return DrawBulletImages(); };
  // Must be set before the dialog opens, so that the bullet page has images to offer.
  SetRichTextHost(host);
  LoadTable(3, 3);
  Select(0, 0, 1, 1);
  ASSERT_TRUE(handler.TableCommand(edit, tcMergeCells));
  QTextCursor end(edit->document());
  // Moves out of the merged table, so that the list becomes a second top-level table and not one
  // nested in a cell.
  end.movePosition(QTextCursor::End);
  edit->setTextCursor(end);
  answer = [](QWidget& w) {
    auto& form = dynamic_cast<TRV_ListItemForm&>(w);
    form.SetActivePage(0);
    form.BulletLister()->SetImageIndex(0);
    form.BulletCount()->setValue(3);
  };
  handler.InsertListItemTable(edit);
  QApplication::processEvents();
  const TRichData d = Model();
  int tables = 0;
  // Each comparison adds 0 or 1, which counts the top-level tables: the merged one and the list.
  for (const auto& item : d.Document) tables += item->Kind() == rkTable;
  EXPECT_EQ(tables, 2);
  const QByteArray dir = qgetenv("QX_SCREENSHOT_DIR");
  // The picture is saved only when the variable names a folder; without it the test just counts
  // the tables.
  if (!dir.isEmpty()) window.grab().save(QString::fromLocal8Bit(dir) + QStringLiteral("/rich-tables.png"));
  // Clears the host for whatever runs next. If an ASSERT ends the test earlier, the next SetUp of
  // this fixture does the same.
  SetRichTextHost({});
}

}  // namespace
}  // namespace qx
