// The property grid on its own: rows and nodes, the update bracket, focus,
// the in-place editors and their keys, hints and the drawing rules.
#include "inspector/propertygrid.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QImage>
#include <QLineEdit>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPointer>
#include <QTest>
#include <QToolButton>

namespace qx {
namespace {

// Gives each test its own shown and activated grid. gtest builds a new fixture object per test, so
// rows, handlers and focus never carry over from one test to the next.
class GridTest : public ::testing::Test {
protected:
  // Focus, key and grab tests need a window that is really on screen, so this waits for exposure
  // before activating. A failed ASSERT in SetUp is fatal, and gtest then does not run the test
  // body.
  void SetUp() override {
    grid.resize(320, 400);
    grid.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&grid));
    grid.activateWindow();
  }

  TInspectorGrid grid;
};

// Two orders are kept apart here. The row list follows the order of adding, so a, b, child, first
// get indexes 0 to 3. The node tree follows position, so AddRowFirst puts its node at the top
// while its row still goes last. The child hangs under a and therefore counts in neither TopCount
// nor the model's root rows: four rows, three top nodes.
TEST_F(GridTest, RowsKeepTheirOrderNodesAndChildren) {
  auto* a = grid.Add<TInspectorTextRow>();
  auto* b = grid.Add<TInspectorTextRow>();
  auto* child = grid.Add<TInspectorTextRow>(a->Node());
  auto* first = grid.AddRowFirst(std::make_unique<TInspectorTextRow>());
  EXPECT_EQ(grid.RowCount(), 4);
  EXPECT_EQ(grid.IndexOfRow(child), 2);
  EXPECT_EQ(grid.Row(3), first);
  ASSERT_EQ(grid.TopCount(), 3);
  EXPECT_EQ(grid.TopNode(0)->Row(), first);
  EXPECT_EQ(grid.TopNode(1)->Row(), a);
  EXPECT_EQ(child->Node()->Parent(), a->Node());
  EXPECT_EQ(a->Node()->Count(), 1);
  EXPECT_EQ(grid.model()->rowCount(QModelIndex()), 3);

  // Four rows less a and its child leaves two, and b moves from index 1 to 0. From here the
  // pointers of the removed rows serve as lookup values and must not be dereferenced.
  grid.RemoveRow(a);  // takes its child with it
  EXPECT_EQ(grid.RowCount(), 2);
  EXPECT_EQ(grid.IndexOfRow(child), -1);
  EXPECT_EQ(grid.IndexOfRow(b), 0);
  grid.ClearRows();
  EXPECT_EQ(grid.RowCount(), 0);
  EXPECT_EQ(grid.model()->rowCount(QModelIndex()), 0);
}

// BeginUpdate nests, and the model resets once, when the last open bracket ends. The row list
// itself changes at once: RowCount is already 1 while the view has heard nothing.
TEST_F(GridTest, UpdateBracketShowsRowsAtItsOutermostEnd) {
  int resets = 0;
  // The grid outlives the test body; the guard ends the connection with it.
  QObject guard;
  QObject::connect(grid.model(), &QAbstractItemModel::modelReset, &guard, [&] { ++resets; });
  grid.BeginUpdate();
  grid.BeginUpdate();
  grid.Add<TInspectorTextRow>()->SetCaption("One");
  // Closes the inner bracket of two, so the grid is still updating.
  grid.EndUpdate();
  EXPECT_EQ(grid.RowCount(), 1);
  EXPECT_EQ(resets, 0) << "the view heard of the change before the end";
  grid.EndUpdate();
  EXPECT_EQ(resets, 1);
  EXPECT_EQ(grid.model()->rowCount(QModelIndex()), 1);
  EXPECT_EQ(grid.model()->index(0, 0, QModelIndex()).data().toString(), "One");
  grid.EndUpdate();  // never below zero
  EXPECT_FALSE(grid.IsUpdating());
}

// Setting the focus calls OnChangeNode with the old and the new node and opens an editor filled
// from the row. Expanding a parent is no focus change: the expected calls are exactly (null, a)
// and (a, inner), although MakeNodeVisible runs between them.
TEST_F(GridTest, FocusingANodeTellsTheChangeAndOpensItsEditor) {
  auto* a = grid.Add<TInspectorTextRow>();
  auto* cat = grid.Add<TInspectorTextRow>();
  cat->SetIsCategory(true);
  auto* inner = grid.Add<TInspectorTextRow>(cat->Node());
  inner->SetText("inner");
  std::vector<std::pair<TInspectorNode*, TInspectorNode*>> changes;
  grid.OnChangeNode = [&](TInspectorNode* o, TInspectorNode* n) { changes.emplace_back(o, n); };

  grid.SetFocusedNode(a->Node());
  EXPECT_EQ(grid.FocusedRow(), a);
  grid.MakeNodeVisible(inner->Node());
  EXPECT_TRUE(cat->Node()->Expanded());
  grid.SetFocusedNode(inner->Node());
  EXPECT_EQ(grid.FocusedNode(), inner->Node());
  // Must be an ASSERT, as the lines below index into the vector and would read past its end if a
  // call were missing.
  ASSERT_EQ(changes.size(), 2u);
  EXPECT_EQ(changes[0].first, nullptr);
  EXPECT_EQ(changes[1].first, a->Node());
  EXPECT_EQ(changes[1].second, inner->Node());
  ASSERT_TRUE(grid.HasEditor());
  EXPECT_EQ(grid.EditorText(), "inner");
  EXPECT_FALSE(grid.EditorModified());
  grid.HideEditor();
  EXPECT_FALSE(grid.HasEditor());
  grid.ShowEditor();
  EXPECT_TRUE(grid.HasEditor());
}

// Follows one typed value through a refusal and then an acceptance. While the validator sets its
// flag to false, PostEditor returns false, the row keeps its old text and OnEdited stays silent.
TEST_F(GridTest, TypedTextIsValidatedThenGivenToTheRow) {
  auto* row = grid.Add<TInspectorTextRow>();
  row->SetText("old");
  std::vector<QString> edited;
  bool accept = true;
  // Captures accept by reference, so changing the local later in the test changes the verdict
  // without setting a new handler.
  grid.OnEditValidate = [&](TInspectorRow*, QString&, bool& ok) { ok = accept; };
  grid.OnEdited = [&](TInspectorRow* r) { edited.push_back(r->Text()); };
  grid.SetFocusedNode(row->Node());
  ASSERT_TRUE(grid.HasEditor());
  auto* line = qobject_cast<QLineEdit*>(grid.Editor()->Field());
  ASSERT_NE(line, nullptr);

  accept = false;
  // Selects "old" so that the typed keys replace it. Otherwise the result would depend on where
  // the caret stands.
  line->selectAll();
  QTest::keyClicks(line, "refused");
  EXPECT_TRUE(grid.EditorModified());
  EXPECT_FALSE(grid.PostEditor());
  EXPECT_EQ(row->Text(), "old");
  EXPECT_TRUE(edited.empty());

  accept = true;
  // Nothing is typed again: the refused text must still be in the editor for Return to post it
  // now.
  QTest::keyClick(line, Qt::Key_Return);
  QApplication::processEvents();  // the view commits after the key
  EXPECT_EQ(row->Text(), "refused");
  ASSERT_EQ(edited.size(), 1u);
  EXPECT_EQ(edited[0], "refused");
}

// Both ends of the range can be reached but not passed. From 5, Down stays at 5, the first Up
// gives 6 and the second Up stays there. The checks read the editor's text, as nothing is posted
// to the row here.
TEST_F(GridTest, SpinEditorStepsInsideItsRange) {
  auto* spin = grid.Add<TInspectorTextSpinRow>();
  spin->MinValue = 5;
  spin->MaxValue = 6;
  spin->SetText("5");
  grid.SetFocusedNode(spin->Node());
  ASSERT_TRUE(grid.HasEditor());
  QWidget* field = grid.Editor()->Field();
  QTest::keyClick(field, Qt::Key_Down);
  EXPECT_EQ(grid.EditorText(), "5");
  QTest::keyClick(field, Qt::Key_Up);
  QTest::keyClick(field, Qt::Key_Up);
  EXPECT_EQ(grid.EditorText(), "6");
  EXPECT_TRUE(grid.EditorModified());
}

struct MultiKeyCase {
  // Also becomes the last part of the test's name, so it must be unique among the cases and hold
  // no spaces or punctuation.
  const char* name;
  Qt::Key key;
  Qt::KeyboardModifiers mods;
  bool clicksButton;
};

// gtest finds this by argument-dependent lookup, so it has to stay in the namespace of the struct.
// Without it a failure would print the raw bytes of the case.
void PrintTo(const MultiKeyCase& c, std::ostream* os) {
  *os << c.name;
}

// Uses WithParamInterface because GridTest already derives from testing::Test. TestWithParam would
// bring in that base a second time.
class MultiLineKeys : public GridTest, public ::testing::WithParamInterface<MultiKeyCase> {};

// Sends one key to the memo and checks that it neither closes the editor nor posts the value. The
// button's handler does nothing to the grid, so the editor has to stay open even in the case that
// presses the button.
TEST_P(MultiLineKeys, StayInTheEditorOrPressTheButton) {
  auto* row = grid.Add<TInspectorMultiTextButtonRow>();
  row->SetText("one\ntwo\nthree");
  int clicks = 0;
  row->OnButtonClick = [&](TInspectorRow*) { ++clicks; };
  int edits = 0;
  grid.OnEdited = [&](TInspectorRow*) { ++edits; };
  grid.SetFocusedNode(row->Node());
  ASSERT_TRUE(grid.HasEditor());
  auto* memo = qobject_cast<QPlainTextEdit*>(grid.Editor()->Field());
  ASSERT_NE(memo, nullptr);
  memo->setFocus();
  QTextCursor c = memo->textCursor();
  // Offsets 0 to 3 are "one" and its line break, so 5 falls between the "t" and the "w". On the
  // middle line both Up and Down have a line to move to inside the memo.
  c.setPosition(5);  // inside "two"
  memo->setTextCursor(c);

  QTest::keyClick(memo, GetParam().key, GetParam().mods);
  EXPECT_EQ(clicks, GetParam().clicksButton ? 1 : 0);
  EXPECT_TRUE(grid.HasEditor()) << "the editor closed";
  EXPECT_EQ(edits, 0) << "the key posted the value";
}

// Shift+Enter is the one combination that presses the button. Ctrl+Enter and plain Enter share its
// key but must not, so the modifiers decide.
INSTANTIATE_TEST_SUITE_P(Keys, MultiLineKeys,
                         ::testing::Values(MultiKeyCase{"Enter", Qt::Key_Return, Qt::NoModifier, false},
                                           MultiKeyCase{"Up", Qt::Key_Up, Qt::NoModifier, false},
                                           MultiKeyCase{"Down", Qt::Key_Down, Qt::NoModifier, false},
                                           MultiKeyCase{"ShiftUp", Qt::Key_Up, Qt::ShiftModifier, false},
                                           MultiKeyCase{"ShiftDown", Qt::Key_Down, Qt::ShiftModifier, false},
                                           MultiKeyCase{"CtrlEnter", Qt::Key_Return, Qt::ControlModifier, false},
                                           MultiKeyCase{"ShiftEnter", Qt::Key_Return, Qt::ShiftModifier, true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(GridTest, EnterInTheMultiLineEditorBreaksTheLine) {
  auto* row = grid.Add<TInspectorMultiTextButtonRow>();
  grid.SetFocusedNode(row->Node());
  auto* memo = qobject_cast<QPlainTextEdit*>(grid.Editor()->Field());
  ASSERT_NE(memo, nullptr);
  QTest::keyClicks(memo, "a");
  QTest::keyClick(memo, Qt::Key_Return);
  QTest::keyClicks(memo, "b");
  EXPECT_EQ(grid.EditorText(), "a\nb");
  EXPECT_TRUE(grid.EditorModified());
}

// click() emits its signal directly, so both handlers have run by the time it returns and the
// vector holds their order.
TEST_F(GridTest, ButtonOfAnEditorFiresTheEditorEventThenTheRowEvent) {
  auto* row = grid.Add<TInspectorTextButtonRow>();
  std::vector<std::string> calls;
  row->OnEditButtonClick = [&](TInspectorRow*) { calls.push_back("edit"); };
  row->OnButtonClick = [&](TInspectorRow*) { calls.push_back("row"); };
  grid.SetFocusedNode(row->Node());
  ASSERT_TRUE(grid.HasEditor());
  ASSERT_NE(grid.Editor()->Button(), nullptr);
  EXPECT_EQ(grid.Editor()->Button()->text(), "...");
  grid.Editor()->Button()->click();
  EXPECT_EQ(calls, (std::vector<std::string>{"edit", "row"}));
}

// The row's dialog takes the focus from the editor, so the grid closes the
// editor while the dialog's loop runs and frees what was closed. The press
// of the button, by mouse or by Shift+Enter in the memo, is still being
// handled on the editor then: it must stay until the press is over.
struct PressCase {
  const char* name;
  bool multiLine;
};

void PrintTo(const PressCase& c, std::ostream* os) {
  *os << c.name;
}

class EditorClosedDuringItsPress : public GridTest, public ::testing::WithParamInterface<PressCase> {};

// The button's handler plays the part of the dialog: it closes the editor and flushes pending
// deletions in the middle of the press. The editor must survive that flush and be gone after the
// next one, once the press has returned.
TEST_P(EditorClosedDuringItsPress, GoesOnlyAfterThePress) {
  // Add returns a different pointer type in each branch. Casting one to the base gives the
  // conditional a common type to which the other converts.
  TInspectorRow* row = GetParam().multiLine ? static_cast<TInspectorRow*>(grid.Add<TInspectorMultiTextButtonRow>())
                                            : grid.Add<TInspectorTextButtonRow>();
  grid.SetFocusedNode(row->Node());
  ASSERT_TRUE(grid.HasEditor());
  // A QPointer turns null when its object is destroyed, so the test can ask whether the editor
  // still lives without touching freed memory.
  QPointer<TInspectorEdit> editor = grid.Editor();
  QPointer<QToolButton> button = editor->Button();
  ASSERT_NE(button, nullptr);
  bool aliveInDialog = false;
  row->OnButtonClick = [&](TInspectorRow*) {
    grid.HideEditor();
    // Naming DeferredDelete makes Qt deliver the deletions queued by deleteLater() right here. An
    // editor merely handed to deleteLater() by HideEditor would already be gone on the next line.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    aliveInDialog = !editor.isNull() && !button.isNull();
  };
  if (GetParam().multiLine)
    QTest::keyClick(editor->Field(), Qt::Key_Return, Qt::ShiftModifier);
  else
    QTest::mouseClick(button, Qt::LeftButton);
  EXPECT_TRUE(aliveInDialog) << "the editor went while its button's press was handled";
  EXPECT_FALSE(grid.HasEditor());
  // The same flush outside the press must now free the editor, which shows that it was held back
  // and not leaked.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_TRUE(editor.isNull()) << "the closed editor stays after the press";
}

INSTANTIATE_TEST_SUITE_P(Presses, EditorClosedDuringItsPress,
                         ::testing::Values(PressCase{"Button", false}, PressCase{"ShiftEnter", true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(GridTest, ListOnlyPickRowsOfferOnlyTheirEntries) {
  auto* row = grid.Add<TInspectorTextPickRow>();
  row->Items = {"none", "top", "left"};
  row->ListOnly = true;
  row->SetText("top");
  int changes = 0;
  // Set before the editor opens, so that a notification sent while the combo box is being filled
  // would be counted.
  row->OnChange = [&](TInspectorRow*) { ++changes; };
  grid.SetFocusedNode(row->Node());
  auto* combo = qobject_cast<QComboBox*>(grid.Editor()->Field());
  ASSERT_NE(combo, nullptr);
  EXPECT_FALSE(combo->isEditable());
  EXPECT_EQ(combo->currentText(), "top");
  EXPECT_EQ(changes, 0) << "filling the editor is no change";
  // Index 2 is "left", counting from zero. A change made in code emits currentIndexChanged but not
  // activated, and it must still reach OnChange and mark the editor as modified.
  combo->setCurrentIndex(2);
  EXPECT_EQ(changes, 1);
  EXPECT_EQ(grid.EditorText(), "left");
  EXPECT_TRUE(grid.EditorModified());
}

struct HintCase {
  const char* name;
  int kind;  // 0 text, 1 multi-line, 2 password
  int length;
  int cellWidth;
  bool showHint;
  // Counts the characters taken from the row's text. The dots come on top: 100 with dots means a
  // hint of 103 characters.
  int expectedLength;  // -1: no hint
  bool dots;
};

void PrintTo(const HintCase& c, std::ostream* os) {
  *os << c.name;
}

// Needs no grid, since HintText gets the cell width and the font metrics as arguments and a row
// can live on its own.
class Hints : public ::testing::TestWithParam<HintCase> {};

TEST_P(Hints, ShowWhatDoesNotFit) {
  const HintCase& c = GetParam();
  std::unique_ptr<TInspectorRow> row;
  if (c.kind == 1)
    row = std::make_unique<TInspectorMultiTextButtonRow>();
  else
    row = std::make_unique<TInspectorTextRow>();
  if (c.kind == 2) row->SetPasswordChar('*');
  row->SetShowHint(c.showHint);
  QString text;
  // The letters run from a to z and start again at index 26. The text holds no dots of its own, so
  // a trailing "..." can come only from the hint.
  for (int i = 0; i < c.length; ++i) text += QChar('a' + i % 26);
  row->SetText(text);
  const QString hint = row->HintText(c.cellWidth, QFontMetrics(QApplication::font()));
  // Returns early because the checks below use expectedLength as a count, and left(-1) would give
  // the whole string.
  if (c.expectedLength < 0) {
    EXPECT_TRUE(hint.isEmpty()) << hint.toStdString();
    return;
  }
  EXPECT_EQ(hint.left(c.expectedLength), text.left(c.expectedLength));
  EXPECT_EQ(hint.size(), c.expectedLength + (c.dots ? 3 : 0));
  EXPECT_EQ(hint.endsWith("..."), c.dots);
}

// A text wider than its cell is shown whole in a plain row, all 150 letters, but a multi-line row
// cuts it at 100 and adds dots; 60 letters stay uncut. A password gives no hint even when it does
// not fit, as the hint would reveal it.
INSTANTIATE_TEST_SUITE_P(Cases, Hints,
                         ::testing::Values(HintCase{"Fits", 0, 5, 500, true, -1, false},
                                           HintCase{"TooWide", 0, 150, 40, true, 150, false},
                                           HintCase{"MultiLineLong", 1, 150, 40, true, 100, false + true},
                                           HintCase{"MultiLineShort", 1, 60, 40, true, 60, false},
                                           HintCase{"Password", 2, 150, 40, true, -1, false},
                                           HintCase{"NoHint", 0, 150, 40, false, -1, false}),
                         [](const auto& info) { return std::string(info.param.name); });

// One mask character stands for each letter, six for "secret". The multi-line cell ends before the
// "\r\n", so no stray carriage return stays in the text.
TEST(GridRows, PasswordAndMultiLineRowsShowTheirCellText) {
  TInspectorTextRow password;
  password.SetPasswordChar('*');
  password.SetText("secret");
  EXPECT_EQ(password.DisplayText(), "******");
  TInspectorMultiTextButtonRow multi;
  multi.SetText("first\r\nsecond");
  EXPECT_EQ(multi.DisplayText(), "first");
}

struct CaptionColorCase {
  QRgb background;
  bool white;
};

// These cases have no name generator, so the printed background is what tells them apart in the
// test output.
void PrintTo(const CaptionColorCase& c, std::ostream* os) {
  *os << std::hex << c.background;
}

class UserCaptions : public ::testing::TestWithParam<CaptionColorCase> {};

// The caption turns white as soon as one channel of the background comes near the same channel of
// purple (128, 0, 128). The other two may be far off, as with 0x8C9FF0, where only red is near.
TEST_P(UserCaptions, ArePurpleUnlessTheBackgroundIsNearPurple) {
  const QColor c = TInspectorGrid::UserCaptionColor(QColor::fromRgb(GetParam().background));
  EXPECT_EQ(c == QColor(Qt::white), GetParam().white) << std::hex << GetParam().background;
  if (!GetParam().white) {
    EXPECT_EQ(c, QColor(0x80, 0x00, 0x80));
  }
}

// The limit itself is outside: red 148 is exactly 20 away from 128 and keeps the purple caption,
// while red 140 is 12 away and turns it white.
INSTANTIATE_TEST_SUITE_P(Backgrounds, UserCaptions,
                         ::testing::Values(CaptionColorCase{0xFFFFFF, false}, CaptionColorCase{0x800080, true},
                                           CaptionColorCase{0xF0F0F0, false},
                                           CaptionColorCase{0x8C9FF0, true},    // red 140 lies within 20 of 128
                                           CaptionColorCase{0x94FFFF, false},   // red 148 does not
                                           CaptionColorCase{0xFF10FF, true},    // green 16 lies within 20 of 0
                                           CaptionColorCase{0xFFFF75, true}));  // blue 117 lies within 20 of 128

TEST(ColorEntries, DrawTheSwatchAndTheText) {
  QImage image(120, 18, QImage::Format_RGB32);
  // Starts from black, so a white or red pixel can come only from the drawing call.
  image.fill(Qt::black);
  {
    // The inner scope ends the painter before the image is read and filled again.
    QPainter p(&image);
    DrawColorEntry(&p, image.rect(), "Red", QColor(Qt::red), Qt::white, Qt::black, false);
  }
  EXPECT_EQ(QColor(image.pixel(15, 9)), QColor(Qt::red)) << "inside the swatch";
  EXPECT_EQ(QColor(image.pixel(kSwatchWidth + 40, 1)), QColor(Qt::white)) << "the entry's background";
  EXPECT_NE(QColor(image.pixel(1, 9)), QColor(Qt::red)) << "the outer frame";
  // Wipes the first entry, so the white pixel checked below must come from the second call.
  image.fill(Qt::black);
  {
    QPainter p(&image);
    // A default QColor is invalid and stands for an entry without a colour. The background then
    // also covers the columns where the swatch would be.
    DrawColorEntry(&p, image.rect(), "Auto", QColor(), Qt::white, Qt::black, false);
  }
  EXPECT_EQ(QColor(image.pixel(15, 2)), QColor(Qt::white)) << "no swatch without a colour";
}

// The handler changes its colour argument for one row and leaves it alone for the other, so the
// second row shows that the colour does not spread.
TEST_F(GridTest, EditColorHandlerPaintsTheValueCell) {
  auto* row = grid.Add<TInspectorTextRow>();
  // An empty text keeps glyphs away from the centre of the cell, where the pixel is read.
  row->SetText("");
  grid.Add<TInspectorTextRow>();
  grid.OnGetEditColor = [&](TInspectorRow* r, QColor& c) {
    if (r == row) c = QColor(10, 200, 30);
  };
  // With no current index, neither an editor nor a focus highlight should cover the cell that is
  // sampled.
  grid.setCurrentIndex(QModelIndex());
  const QImage shot = grid.viewport()->grab().toImage();
  // visualRect gives viewport coordinates, which is why the viewport is grabbed and not the whole
  // grid.
  const QRect cell = grid.visualRect(grid.IndexOf(row->Node(), 1));
  EXPECT_EQ(QColor(shot.pixel(cell.center())), QColor(10, 200, 30));
  const QRect other = grid.visualRect(grid.IndexOf(grid.Row(1)->Node(), 1));
  EXPECT_NE(QColor(shot.pixel(other.center())), QColor(10, 200, 30));
}

TEST_F(GridTest, LeavingTheGridForAnotherWidgetTellsOnExit) {
  QLineEdit outside;
  outside.show();
  auto* row = grid.Add<TInspectorTextRow>();
  int exits = 0;
  grid.OnExit = [&] { ++exits; };
  grid.setFocus();
  grid.SetFocusedNode(row->Node());
  ASSERT_TRUE(grid.HasEditor());
  grid.Editor()->Field()->setFocus();
  QApplication::processEvents();
  // Focus has already moved from the grid into its editor. The test counts from here, so it checks
  // just the step to the outside widget.
  const int before = exits;
  outside.activateWindow();
  outside.setFocus();
  QApplication::processEvents();
  // Some platforms do not let a test move the focus between windows. The count would then say
  // nothing about OnExit, so the test is skipped, not failed.
  if (QApplication::focusWidget() != &outside) GTEST_SKIP() << "the platform keeps the focus";
  EXPECT_EQ(exits, before + 1);
}

}  // namespace
}  // namespace qx
