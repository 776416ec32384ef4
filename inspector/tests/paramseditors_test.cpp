// The params and event-queue editors: the stored forms, the name checks, the
// row keys and the closing rules.
#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QLineEdit>
#include <QTest>

#include "foundation/gui/ambrelbutton.h"
#include "foundation/gui/tests/guitestutil.h"
#include "foundation/qtstring.h"
#include "foundation/testing/tempuser.h"
#include "foundation/testing/testutil.h"
#include "inspector/dialogs/listgrid.h"
#include "inspector/dialogs/paramseditors.h"
#include "uikit/mac/macbutton.h"

namespace qx::test {
namespace {

// Checks how the params and event-queue editors turn grid rows into stored text and back, and how
// they answer typed names, row keys and buttons. The functions that build the text are fed from
// tables, while the forms are filled by LoadValue, driven by cell edits and keys, and read back
// through GetValue or the grid's cells. The fixture gives each test its own form, empties the
// message recorder before it and removes the static value editor after it. Cell edits commit
// through queued events, so these have to be processed before a cell is read.
class ParamsEditorTest : public ::testing::Test {
protected:
  void SetUp() override { Recorder().Calls.clear(); }
  void TearDown() override { TParamsEditorForm::SetValueEditor(nullptr); }
  TListGrid* Grid() const { return form.Grid(); }
  // Types Text into a cell's editor and commits it as Enter does.
  void Type(int row, int column, const QString& text) {
    Grid()->EditCell(row, column);
    // The editor has the focus only once the window is active, so otherwise it is looked up among
    // the grid's children.
    auto* editor = qobject_cast<QLineEdit*>(QApplication::focusWidget());
    if (!editor) editor = Grid()->findChild<QLineEdit*>();
    // A failed ASSERT returns from this helper alone; the calling test goes on.
    ASSERT_NE(editor, nullptr);
    editor->setText(text);
    QTest::keyClick(editor, Qt::Key_Return);
    QApplication::processEvents();  // the delegate commits queued
  }

  // Declared before the form: members are built in this order and destroyed in reverse, so the
  // temporary user outlasts the form.
  TempUser user;
  TParamsEditorForm form;
};

struct StoredCase {
  std::vector<std::pair<std::string, std::string>> rows;
  const char* stored;
};

class ParamsStored : public ::testing::TestWithParam<StoredCase> {};

TEST_P(ParamsStored, RowsToText) {
  EXPECT_EQ(ParamsValueFromRows(GetParam().rows), GetParam().stored);
}

// The rows fix the format: an empty value gives a self-closing tag, a blank name loses its
// attribute, a name is trimmed while a value keeps its spaces, and CR LF stands between rows but
// not after the last. The bytes E2 82 AC are U+20AC, 8364 in decimal, so the sign is stored as a
// numeric reference.
INSTANTIATE_TEST_SUITE_P(
    ParamRows, ParamsStored,
    ::testing::Values(StoredCase{{}, ""},
                      StoredCase{{{"id", "7"}, {"sort", ""}}, "<param name=\"id\">7</param>\r\n<param name=\"sort\"/>"},
                      StoredCase{{{"", "v"}, {"  ", ""}}, "<param>v</param>\r\n<param/>"},
                      StoredCase{{{" a ", " x "}}, "<param name=\"a\"> x </param>"},
                      StoredCase{{{"q", "a<b & 'c'"}}, "<param name=\"q\">a&lt;b &amp; &apos;c&apos;</param>"},
                      StoredCase{{{"e\"", "5 \xE2\x82\xAC"}}, "<param name=\"e&quot;\">5 &#8364;</param>"}));

TEST_F(ParamsEditorTest, LoadAndSaveGoBothWays) {
  // An empty value gives no rows at all, not one blank row.
  form.LoadValue("");
  EXPECT_EQ(Grid()->RowCount(), 0);
  EXPECT_EQ(form.GetValue(), "");
  const std::string stored = "<param name=\"id\">7</param>\r\n<param name=\"sort\"/>";
  form.LoadValue(stored);
  ASSERT_EQ(Grid()->RowCount(), 2);
  EXPECT_EQ(Grid()->Cell(0, 0), "id");
  EXPECT_EQ(Grid()->Cell(0, 1), "7");
  EXPECT_EQ(form.GetValue(), stored);
  // Older values are name=value lines.
  form.LoadValue("a=1\r\nb=two");
  ASSERT_EQ(Grid()->RowCount(), 2);
  EXPECT_EQ(Grid()->Cell(1, 0), "b");
  EXPECT_EQ(Grid()->Cell(1, 1), "two");
  // The older form is only read; saving writes param tags, so a=1 does not come back as it was
  // loaded.
  EXPECT_EQ(form.GetValue(), "<param name=\"a\">1</param>\r\n<param name=\"b\">two</param>");
}

TEST_F(ParamsEditorTest, NamesAreCheckedWhenTyped) {
  form.LoadValue("<param name=\"id\">7</param>\r\n<param name=\"sort\"/>");
  form.show();
  Grid()->setFocus();
  Grid()->SetFocusedRow(1);
  // "ID" differs from the "id" of row 0 only in letter case and is still refused as a duplicate.
  Type(1, 0, "ID");
  EXPECT_EQ(Grid()->Cell(1, 0), "sort") << "refused";
  ASSERT_EQ(Recorder().Calls.size(), 1u);
  EXPECT_EQ(Recorder().Calls[0].message, "A parameter with name \"ID\" already exists.");
  // The cell is open again with what was typed.
  QApplication::processEvents();
  ASSERT_TRUE(Grid()->IsEditing());
  auto* again = qobject_cast<QLineEdit*>(Grid()->indexWidget(Grid()->model()->index(1, 0)));
  ASSERT_NE(again, nullptr);
  EXPECT_EQ(again->text(), "ID");
  // Spaces alone count as blank, and the cell keeps its last accepted name.
  Type(1, 0, "  ");
  EXPECT_EQ(Grid()->Cell(1, 0), "sort");
  ASSERT_EQ(Recorder().Calls.size(), 2u);
  EXPECT_EQ(Recorder().Calls[1].message, "Parameter name can not be blank.");
  Type(1, 0, "order");
  EXPECT_EQ(Grid()->Cell(1, 0), "order");
  // Still two calls, so the accepted name raised no further message.
  EXPECT_EQ(Recorder().Calls.size(), 2u);
  // A row's own name in other letters is no duplicate.
  EXPECT_EQ(form.CheckName(1, "ORDER"), "");
  form.hide();
}

TEST_F(ParamsEditorTest, TheRowKeysAndTheButtonStates) {
  form.LoadValue("a=1\r\nb=2\r\nc=3");
  form.show();
  Grid()->setFocus();
  EXPECT_TRUE(form.AddButton()->isEnabled());
  // No row has the focus after loading, so there is nothing to delete yet.
  EXPECT_FALSE(form.DeleteButton()->isEnabled());
  Grid()->SetFocusedRow(0);
  EXPECT_TRUE(form.DeleteButton()->isEnabled());
  EXPECT_FALSE(form.MoveUpButton()->isEnabled());
  EXPECT_TRUE(form.MoveDownButton()->isEnabled());
  // Moves row a to the end, giving b, c, a. The focus travels with it, which is why Move Down is
  // disabled next and Ctrl+Up then gives b, a, c.
  QTest::keyClick(Grid(), Qt::Key_End, Qt::ControlModifier);
  EXPECT_EQ(Grid()->Cell(2, 0), "a");
  EXPECT_FALSE(form.MoveDownButton()->isEnabled());
  QTest::keyClick(Grid(), Qt::Key_Up, Qt::ControlModifier);
  EXPECT_EQ(Grid()->Cell(1, 0), "a");
  QTest::keyClick(Grid(), Qt::Key_Home, Qt::ControlModifier);
  EXPECT_EQ(Grid()->Cell(0, 0), "a");
  QTest::keyClick(Grid(), Qt::Key_Delete, Qt::ControlModifier);
  EXPECT_EQ(Grid()->RowCount(), 2);
  // An extra modifier must keep a key from acting: Alt added to Ctrl+Up, or Shift added to Insert.
  QTest::keyClick(Grid(), Qt::Key_Up, Qt::ControlModifier | Qt::AltModifier);
  QTest::keyClick(Grid(), Qt::Key_Insert, Qt::ShiftModifier);
  EXPECT_EQ(Grid()->RowCount(), 2) << "Ctrl alone, Insert alone";
  QTest::keyClick(Grid(), Qt::Key_Insert);
  EXPECT_EQ(Grid()->RowCount(), 3);
  EXPECT_TRUE(Grid()->IsEditing());
  // Closes the editor that Insert opened without giving a name; the row stays and is stored
  // without a name attribute.
  Grid()->CloseEditor();
  EXPECT_EQ(form.GetValue(), "<param name=\"b\">2</param>\r\n<param name=\"c\">3</param>\r\n<param/>")
      << "a row left without a name";
  form.hide();
}

TEST_F(ParamsEditorTest, ReadOnlyTakesNoChange) {
  form.LoadValue("a=1\r\nb=2");
  form.SetReadOnly(true);
  form.show();
  EXPECT_FALSE(form.OKButton()->isEnabled());
  EXPECT_FALSE(form.AddButton()->isEnabled());
  Grid()->setFocus();
  Grid()->SetFocusedRow(0);
  EXPECT_FALSE(form.DeleteButton()->isEnabled());
  // In an editable grid these would add, delete or move a row or open a cell. The modifiers are
  // spelled out as Qt::KeyboardModifiers because the pairs in a braced list must all have one
  // type.
  for (auto [key, mods] : {std::pair{Qt::Key_Insert, Qt::KeyboardModifiers()},
                           std::pair{Qt::Key_Delete, Qt::KeyboardModifiers(Qt::ControlModifier)},
                           std::pair{Qt::Key_Down, Qt::KeyboardModifiers(Qt::ControlModifier)},
                           std::pair{Qt::Key_Return, Qt::KeyboardModifiers()}})
    QTest::keyClick(Grid(), key, mods);
  EXPECT_FALSE(Grid()->IsEditing());
  EXPECT_EQ(form.GetValue(), "<param name=\"a\">1</param>\r\n<param name=\"b\">2</param>");
  form.SetReadOnly(false);
  EXPECT_TRUE(form.OKButton()->isEnabled());
  form.hide();
}

TEST_F(ParamsEditorTest, EnterInACellNeverClosesAndOKActsOnlyAsTheActiveControl) {
  form.LoadValue("a=1");
  // The starting values are the failing ones, so the test cannot pass if the lambda below never
  // runs.
  bool visibleAfterEnter = false, visibleAfterClick = false, stillEditing = true;
  // Set up before exec, which blocks until the dialog closes; the lambda therefore has to end by
  // closing it.
  WhenModal([&](QWidget* w) {
    Grid()->setFocus();
    Grid()->SetFocusedRow(0);
    Grid()->EditCell(0, 0);
    // On a loaded machine the dialog may not be active yet: the cell editor
    // takes the focus once it is.
    QTest::qWaitFor([] { return QApplication::focusWidget() != nullptr; }, 10000);
    QWidget* editor = QApplication::focusWidget();
    EXPECT_NE(editor, nullptr);
    QTest::keyClick(editor ? editor : Grid(), Qt::Key_Return);
    QApplication::processEvents();
    visibleAfterEnter = w->isVisible();
    stillEditing = Grid()->IsEditing();
    // Escape ends a cell edit first and leaves the dialog up.
    Grid()->EditCell(0, 1);
    QTest::qWaitFor([] { return QApplication::focusWidget() != nullptr; }, 10000);
    QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : Grid(), Qt::Key_Escape);
    QApplication::processEvents();
    const bool upAfterEscape = w->isVisible();
    // click() does not move the focus, so OK is not the active control here and the dialog has to
    // stay.
    form.OKButton()->click();  // not the active control
    visibleAfterClick = w->isVisible() && upAfterEscape;
    form.OKButton()->setFocus();
    form.OKButton()->click();
  });
  EXPECT_EQ(form.exec(), mrOk);
  EXPECT_TRUE(visibleAfterEnter);
  EXPECT_FALSE(stillEditing);
  EXPECT_TRUE(visibleAfterClick);
}

TEST_F(ParamsEditorTest, TheColumnsCanBeRenamedAndTheButtonCellEditsTheValue) {
  EXPECT_EQ(form.ColumnCaptions(), std::make_pair(std::string("Name"), std::string("Value")));
  form.SetColumnCaptions("Name-Space Prefix", "Name-Space URL");
  EXPECT_EQ(form.ColumnCaptions().second, "Name-Space URL");
  form.SetColumnCaptions("Name", "Value");
  form.LoadValue("a=1");
  std::string seen;
  // Takes the place of a separate editor for the value: it changes the text by reference, and
  // returning true has it stored.
  TParamsEditorForm::SetValueEditor([&seen](std::string& value) {
    seen = value;
    value = "line 1\r\nline 2";
    return true;
  });
  form.show();
  Grid()->SetFocusedRow(0);
  // Columns 0 and 1 hold name and value, and 2 is the button cell. visualRect is in viewport
  // coordinates, so the click goes to the viewport and not to the grid.
  const QRect cell = Grid()->visualRect(Grid()->model()->index(0, 2));
  QTest::mouseClick(Grid()->viewport(), Qt::LeftButton, {}, cell.center());
  EXPECT_EQ(seen, "1");
  // The line break inside the value is stored as it is, not escaped.
  EXPECT_EQ(form.GetValue(), "<param name=\"a\">line 1\r\nline 2</param>");
  form.hide();
}

TEST_F(ParamsEditorTest, PictureWithTheButtonCellOnTheFocusedRow) {
  form.LoadValue("<param name=\"id\">7</param>\r\n<param name=\"sort\">name desc</param>\r\n<param name=\"q\"/>");
  form.resize(420, 260);
  form.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
  Grid()->setFocus();
  Grid()->SetFocusedRow(1);
  const QImage image = form.grab().toImage();
  ASSERT_FALSE(image.isNull());
  // The picture is saved only when QX_SHOTS_DIR is set; otherwise the test just checks that the
  // form can be drawn.
  if (const QByteArray dir = qgetenv("QX_SHOTS_DIR"); !dir.isEmpty()) {
    EXPECT_TRUE(image.save(QString::fromUtf8(dir) + "/paramseditor.png"));
  }
  form.hide();
}

// --- event queue ---

struct QueueCase {
  std::vector<std::string> rows;
  const char* stored;
};

class EventQueueStored : public ::testing::TestWithParam<QueueCase> {};

TEST_P(EventQueueStored, RowsToText) {
  EXPECT_EQ(EventQueueFromItems(GetParam().rows), GetParam().stored);
}

// A comma inside a name is stored as *comma. because a plain one separates names: the single row
// a,b becomes a*comma.b. Names are trimmed, and an empty first row vanishes while an empty row in
// the middle leaves x,,y.
INSTANTIATE_TEST_SUITE_P(QueueRows, EventQueueStored,
                         ::testing::Values(QueueCase{{"a", "b"}, "a,b"}, QueueCase{{"a,b"}, "a*comma.b"},
                                           QueueCase{{"", "x"}, "x"}, QueueCase{{"x", "", "y"}, "x,,y"},
                                           QueueCase{{"  a  ", " b"}, "a,b"}, QueueCase{{}, ""}));

TEST(EventQueueEditor, LoadsAndSavesTheCommaText) {
  TempUser user;
  TEventQueueEditorForm form;
  EXPECT_EQ(form.windowTitle(), "Event Queue");
  form.LoadValue("a,b");
  ASSERT_EQ(form.Grid()->RowCount(), 2);
  EXPECT_EQ(form.GetValue(), "a,b");
  form.LoadValue("a*comma.b,c");
  // The text is split at its plain commas before *comma. is turned back, so this makes two rows
  // and not three.
  ASSERT_EQ(form.Grid()->RowCount(), 2);
  EXPECT_EQ(form.Grid()->Cell(0, 0), "a,b");
  EXPECT_EQ(form.GetValue(), "a*comma.b,c");
  form.LoadValue("x,,y");
  // The empty entry between the commas gets a row of its own, which lets the text come back
  // unchanged.
  EXPECT_EQ(form.Grid()->RowCount(), 3);
  EXPECT_EQ(form.GetValue(), "x,,y");
  form.LoadValue("");
  EXPECT_EQ(form.Grid()->RowCount(), 0);
  // The blank check needs no existing row: it answers for index -1 and an empty grid.
  EXPECT_EQ(form.CheckName(-1, ""), "Parameter name can not be blank.");
}

}  // namespace
}  // namespace qx::test
