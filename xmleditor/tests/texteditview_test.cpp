// The text view over the text store: keys, typing and the editing options,
// mouse, scrolling, the gutter, and that only the lines that show are laid out.

#include <gtest/gtest.h>
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QFontDatabase>
#include <QImage>
#include <QKeyEvent>
#include <QScrollBar>
#include <QTest>

#include "xmleditor/editorsettings.h"
#include "xmleditor/texteditview.h"

namespace qx {
namespace {

// Fixture with one visible, focused view. Tests feed it real key and mouse events and read the
// result back from the view and its store, mostly through Marked().
class TextEditView : public testing::Test {
public:
  void SetUp() override {
    // A fixed-pitch font gives all characters the same width, which PointOf needs to turn a column
    // into pixels.
    view_.setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    view_.resize(500, 300);
    view_.show();
    view_.setFocus();
  }
  // The store's text with the caret "|" (and the anchor "^" of a selection).
  std::u16string Marked() const {
    std::u16string text = view_.Store()->ToString();
    const int caret = view_.Position(), anchor = view_.Anchor();
    // The anchor goes in first, and when it lies before the caret it pushes the caret's place one
    // further. With "abc", anchor 0 and caret 1, the text becomes "^abc" and then "^a|bc". An
    // anchor behind the caret leaves the caret's place as it is.
    if (anchor != caret && anchor >= 0) text.insert(static_cast<std::size_t>(anchor), u"^");
    text.insert(static_cast<std::size_t>(caret + (anchor < caret && anchor != caret ? 1 : 0)), u"|");
    return text;
  }
  // Takes the key as an int so that the case tables can hold it as a plain number.
  void Key(int key, Qt::KeyboardModifiers mods = Qt::NoModifier) {
    QTest::keyClick(&view_, static_cast<Qt::Key>(key), mods);
  }
  // Line and column count from 0 here, while CaretLine() counts lines from 1. The point lies one
  // pixel inside the left edge of the character and at half the line's height, and it takes no
  // account of scrolling, so it fits a view that shows the start of the text.
  QPoint PointOf(int line, int column) const {
    const QFontMetrics fm(view_.font());
    return {TTextEditView::TextMargin + column * fm.horizontalAdvance('x') + 1, line * fm.height() + fm.height() / 2};
  }
  TTextEditView view_;
};

TEST_F(TextEditView, TypesAndMovesTheCaretByKeys) {
  view_.Store()->SetText(u"one\ntwo three\nfour");
  QTest::keyClicks(&view_, "ab");
  EXPECT_EQ(Marked(), u"ab|one\ntwo three\nfour");
  Key(Qt::Key_Down);
  EXPECT_EQ(view_.CaretLine(), 2);
  EXPECT_EQ(view_.CaretColumn(), 2);
  Key(Qt::Key_End);
  Key(Qt::Key_Down);  // the column of the end is kept where the line is long enough
  EXPECT_EQ(Marked(), u"abone\ntwo three\nfour|");
  Key(Qt::Key_Home, Qt::ShiftModifier);
  EXPECT_EQ(Marked(), u"abone\ntwo three\n|four^");
  // From the start of a line the word step first goes to the end of the line before, and only the
  // next step reaches the start of "three".
  Key(Qt::Key_Left, Qt::ControlModifier);
  EXPECT_EQ(Marked(), u"abone\ntwo three|\nfour");
  Key(Qt::Key_Left, Qt::ControlModifier);
  EXPECT_EQ(Marked(), u"abone\ntwo |three\nfour");
  // "three" is the last word of its line, so the step stops at the line's end and leaves the break
  // out.
  Key(Qt::Key_Right, Qt::ControlModifier | Qt::ShiftModifier);
  EXPECT_EQ(view_.SelectedText(), u"three");
  Key(Qt::Key_Home, Qt::ControlModifier);
  EXPECT_EQ(view_.Position(), 0);
  Key(Qt::Key_End, Qt::ControlModifier);
  EXPECT_EQ(view_.Position(), view_.Store()->Length());
}

TEST_F(TextEditView, TypingUndoesAsOneStepAndBackspacesToo) {
  view_.Store()->SetText(u"x");
  Key(Qt::Key_End);
  QTest::keyClicks(&view_, "abc");
  Key(Qt::Key_Backspace);
  Key(Qt::Key_Backspace);
  // The history now holds two steps: the typing of "abc" and the two Backspaces. The first undo
  // therefore restores "bc" at once, and the second removes all three letters.
  EXPECT_EQ(Marked(), u"xa|");
  Key(Qt::Key_Z, Qt::ControlModifier);
  EXPECT_EQ(Marked(), u"xabc|");
  Key(Qt::Key_Z, Qt::ControlModifier);
  EXPECT_EQ(Marked(), u"x|");
  // Undoing everything leads back to the loaded text, which counts as unmodified.
  EXPECT_FALSE(view_.Store()->Modified());
  Key(Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
  EXPECT_EQ(Marked(), u"xabc|");
}

TEST_F(TextEditView, TakesTheEditingOptions) {
  // Each case sets the options, text and caret, sends its keys and compares the marked text. For
  // the unindenting Backspace the caret at 10 is behind six blanks on the second line: four of
  // them go, down to the indent of 2 of the line above, whereas without the option a single blank
  // goes. Return with auto indent copies the two leading blanks, and discarding trailing spaces
  // also trims the line that is left.
  struct {
    std::uint16_t Options;
    std::u16string Given;
    int Caret;
    std::function<void(TextEditView&)> Keys;
    std::u16string Expected;
  } const cases[] = {
      {eoAutoIndent, u"  a  ", 5, [](TextEditView& t) { t.Key(Qt::Key_Return); }, u"  a  \n  |"},
      {eoAutoIndent | eoDiscardTrailingSpaces, u"  a  ", 5, [](TextEditView& t) { t.Key(Qt::Key_Return); },
       u"  a\n  |"},
      {0, u"  a", 3, [](TextEditView& t) { t.Key(Qt::Key_Return); }, u"  a\n|"},
      {eoBackspaceUnindents, u"  a\n      b", 10, [](TextEditView& t) { t.Key(Qt::Key_Backspace); }, u"  a\n  |b"},
      {0, u"  a\n      b", 10, [](TextEditView& t) { t.Key(Qt::Key_Backspace); }, u"  a\n     |b"},
      {eoInsertKeyActive, u"abcd", 1,
       [](TextEditView& t) {
         // Insert switches to overwriting here. X, Y and Z replace "bcd", and W finds nothing more
         // to replace and extends the line.
         t.Key(Qt::Key_Insert);
         QTest::keyClicks(&t.view_, "XYZW");
       },
       u"aXYZW|"},
      {0, u"abcd", 1,
       [](TextEditView& t) {
         // Without the option the Insert key changes nothing, so X pushes "bcd" to the right.
         t.Key(Qt::Key_Insert);
         QTest::keyClicks(&t.view_, "X");
       },
       u"aX|bcd"},
      {eoUseTabCharacter, u"ab", 1, [](TextEditView& t) { t.Key(Qt::Key_Tab); }, u"a\t|b"},
  };
  for (const auto& c : cases) {
    view_.SetEditOptions(c.Options);
    // The case with the Insert key leaves the view overwriting, so the mode is reset for the next
    // one.
    view_.SetOverwriteMode(false);
    view_.Store()->SetText(c.Given);
    // Must follow SetText, which sends the caret back to the start.
    view_.SetCaret(c.Caret);
    c.Keys(*this);
    EXPECT_EQ(Marked(), c.Expected) << std::string(c.Given.begin(), c.Given.end());
  }
}

TEST_F(TextEditView, AClosingBracketRunsTheTagHook) {
  view_.Store()->SetText(u"<a");
  view_.SetCaret(2);
  int runs = 0;
  view_.OnTagClosed = [&] {
    ++runs;
    // The hook runs when the bracket is already in the text and the caret stands behind it, so a
    // handler can insert at the caret.
    EXPECT_EQ(Marked(), u"<a>|");
  };
  QTest::keyClicks(&view_, ">");
  EXPECT_EQ(runs, 1);
}

TEST_F(TextEditView, ReadOnlyMovesButNeverEdits) {
  view_.Store()->SetText(u"abc");
  view_.SetReadOnly(true);
  QTest::keyClicks(&view_, "x");
  Key(Qt::Key_Delete);
  Key(Qt::Key_Right, Qt::ShiftModifier);
  // The typed letter and Delete did nothing, while Shift+Right still moved the caret and selected
  // "a".
  EXPECT_EQ(Marked(), u"^a|bc");
  EXPECT_FALSE(view_.Store()->IsUndoAvailable());
}

TEST_F(TextEditView, CopiesCutsAndPastes) {
  view_.Store()->SetText(u"line one\nline two");
  // Positions 5 to 13 cover "one", the break and "line". Cutting them joins the two lines and
  // leaves the blank from either side, hence the two blanks below.
  view_.SetSelection(5, 13);
  Key(Qt::Key_X, Qt::ControlModifier);
  EXPECT_EQ(QApplication::clipboard()->text(), "one\nline");
  EXPECT_EQ(Marked(), u"line | two");
  Key(Qt::Key_End, Qt::ControlModifier);
  Key(Qt::Key_V, Qt::ControlModifier);
  EXPECT_EQ(Marked(), u"line  twoone\nline|");
  EXPECT_EQ(view_.Store()->LineCount(), 2);
}

TEST_F(TextEditView, TheMousePlacesSelectsAndPicksWords) {
  view_.Store()->SetText(u"alpha beta\ngamma delta");
  QTest::mouseClick(view_.viewport(), Qt::LeftButton, Qt::NoModifier, PointOf(1, 3));
  EXPECT_EQ(view_.CaretLine(), 2);
  EXPECT_EQ(view_.CaretColumn(), 3);
  QTest::mouseClick(view_.viewport(), Qt::LeftButton, Qt::ShiftModifier, PointOf(0, 2));
  EXPECT_EQ(view_.SelectedText(), u"pha beta\ngam");
  int menus = 0;
  QObject::connect(&view_, &TTextEditView::contextMenuRequested, [&] { ++menus; });
  // The point is outside the selection, yet the right button asks for the menu once and leaves
  // caret and selection alone.
  QTest::mousePress(view_.viewport(), Qt::RightButton, Qt::NoModifier, PointOf(0, 0));
  QTest::mouseRelease(view_.viewport(), Qt::RightButton, Qt::NoModifier, PointOf(0, 0));
  EXPECT_EQ(menus, 1);
  EXPECT_EQ(view_.SelectedText(), u"pha beta\ngam");
  QTest::mouseDClick(view_.viewport(), Qt::LeftButton, Qt::NoModifier, PointOf(1, 8));
  EXPECT_EQ(view_.SelectedText(), u"delta");
  // A third click right after selects the line.
  QTest::mousePress(view_.viewport(), Qt::LeftButton, Qt::NoModifier, PointOf(0, 1));
  QTest::mouseRelease(view_.viewport(), Qt::LeftButton, Qt::NoModifier, PointOf(0, 1));
  // The selected line includes its break. The click counts as the third by its timing, although it
  // lies on another line than the double click.
  EXPECT_EQ(view_.SelectedText(), u"alpha beta\n");
}

// Left and Right at the ends of a line, and typing beside its end.
struct CaretCase {
  const char* name;
  std::uint16_t options;
  int key;
  int start;              // caret position in "ab\ncd"
  // The extra value counts the columns between the end of the line and a caret that stands beside
  // it. Position stays at the line's end meanwhile, because there is no character to point at.
  int position, extra;    // after the key
  const char16_t* typed;  // the text after typing "x"
  // Lets GoogleTest show the case by its name in messages.
  friend std::ostream& operator<<(std::ostream& os, const CaretCase& c) { return os << c.name; }
};

// Adds the case parameter to the view fixture, so its view and helpers serve these tests too.
class TextEditCaret : public TextEditView, public testing::WithParamInterface<CaretCase> {};

TEST_P(TextEditCaret, WrapsOrStaysInItsLine) {
  const CaretCase& c = GetParam();
  view_.Store()->SetText(u"ab\ncd");
  view_.SetEditOptions(c.options);
  // In "ab\ncd" position 2 is the end of the first line and 3 the start of the second, the two
  // places where the options make a difference.
  view_.SetCaret(c.start);
  Key(c.key);
  EXPECT_EQ(view_.Position(), c.position);
  EXPECT_EQ(view_.ExtraColumns(), c.extra);
  // The visible column is that of the stored position plus the free columns beside the text.
  EXPECT_EQ(view_.CaretColumn(), view_.Store()->ColumnOf(c.position) + c.extra);
  QTest::keyClicks(&view_, "x");
  EXPECT_EQ(view_.Store()->ToString(), c.typed);
}

// With eoWrapCaret, Right at 2 goes on to 3. Without it the caret stays at 2 with one extra
// column, and typing then either fills that column with a blank, giving "ab x", or ignores it,
// giving "abx", depending on eoPutExtraSpaces. The names become parts of test names, so they must
// be unique and made of letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Options, TextEditCaret,
    testing::Values(CaretCase{"WrapCaretRightGoesOn", eoWrapCaret, Qt::Key_Right, 2, 3, 0, u"ab\nxcd"},
                    CaretCase{"WrapCaretLeftGoesBack", eoWrapCaret, Qt::Key_Left, 3, 2, 0, u"abx\ncd"},
                    CaretCase{"RightBesideTheEndPutsBlanks", eoPutExtraSpaces, Qt::Key_Right, 2, 2, 1, u"ab x\ncd"},
                    CaretCase{"RightBesideTheEndWithoutBlanks", 0, Qt::Key_Right, 2, 2, 1, u"abx\ncd"},
                    CaretCase{"LeftStaysAtTheStart", eoPutExtraSpaces, Qt::Key_Left, 3, 3, 0, u"ab\nxcd"}),
    [](const testing::TestParamInfo<CaretCase>& info) { return std::string(info.param.name); });

TEST_F(TextEditView, TheCaretKeepsItsColumnOnlyWhenAsked) {
  struct Case {
    const char* name;
    std::uint16_t options;
    int middleColumn, middleExtra, lastColumn;
  };
  // The caret starts in column 7 and goes down over "ab", which has two. With wrapping it shows at
  // 2 but column 7 is remembered for the last line. Without wrapping it stands at 7, that is 2
  // plus 5 extra. When the column isn't kept, 2 is the new column and stays so.
  const Case cases[] = {
      {"kept", eoKeepColumnPosition | eoWrapCaret, 2, 0, 7},
      {"kept beside the short line", eoKeepColumnPosition, 7, 5, 7},
      {"not kept", eoWrapCaret, 2, 0, 2},
  };
  for (const Case& c : cases) {
    view_.Store()->SetText(u"long line\nab\nlong line");
    view_.SetEditOptions(c.options);
    view_.SetCaret(7);
    Key(Qt::Key_Down);
    EXPECT_EQ(view_.CaretColumn(), c.middleColumn) << c.name;
    EXPECT_EQ(view_.ExtraColumns(), c.middleExtra) << c.name;
    Key(Qt::Key_Down);
    EXPECT_EQ(view_.CaretLine(), 3) << c.name;
    EXPECT_EQ(view_.CaretColumn(), c.lastColumn) << c.name;
  }
  // A click beside the end of a line puts the caret there; with Wrap caret at the end.
  view_.Store()->SetText(u"ab\ncd");
  view_.SetEditOptions(eoPutExtraSpaces);
  QTest::mouseClick(view_.viewport(), Qt::LeftButton, Qt::NoModifier, PointOf(0, 5));
  // The line has two characters, so column 5 means three extra columns.
  EXPECT_EQ(view_.CaretColumn(), 5);
  // Backspace in the free space moves back and deletes nothing.
  Key(Qt::Key_Backspace);
  EXPECT_EQ(view_.CaretColumn(), 4);
  EXPECT_EQ(view_.Store()->ToString(), u"ab\ncd");
  // The caret is in column 4, so two blanks are put in before the letter to reach it.
  QTest::keyClicks(&view_, "x");
  EXPECT_EQ(view_.Store()->ToString(), u"ab  x\ncd");
  view_.SetEditOptions(eoWrapCaret);
  QTest::mouseClick(view_.viewport(), Qt::LeftButton, Qt::NoModifier, PointOf(1, 5));
  EXPECT_EQ(view_.CaretColumn(), 2);
  EXPECT_EQ(view_.ExtraColumns(), 0);
}

TEST_F(TextEditView, LargeWordSelectTakesEverythingBetweenBlanks) {
  view_.Store()->SetText(u"see a.b/c here");
  view_.SetEditOptions(0);
  // Column 6 is the "b" between the dot and the slash. Both of them end a word unless large words
  // are selected.
  QTest::mouseDClick(view_.viewport(), Qt::LeftButton, Qt::NoModifier, PointOf(0, 6));
  EXPECT_EQ(view_.SelectedText(), u"b");
  // Without this pause the next double click could count as further clicks of the first one.
  QTest::qWait(QApplication::doubleClickInterval() + 50);
  view_.SetEditOptions(eoLargeWordSelect);
  QTest::mouseDClick(view_.viewport(), Qt::LeftButton, Qt::NoModifier, PointOf(0, 6));
  EXPECT_EQ(view_.SelectedText(), u"a.b/c");
}

TEST_F(TextEditView, FullLineSelectFillsTheSelectedLinesToTheRightEdge) {
  view_.Store()->SetText(u"ab\ncd");
  view_.SelectAll();
  // The point is in the first line, far right of its two characters, where the selection colour
  // can come only from filling the line.
  const QPoint right(view_.viewport()->width() - 20, PointOf(0, 0).y());
  const QColor highlight = view_.palette().highlight().color();
  for (const bool full : {false, true}) {
    view_.SetEditOptions(full ? eoFullLineSelect : 0);
    const QImage shot = view_.viewport()->grab().toImage();
    EXPECT_EQ(shot.pixelColor(right) == highlight, full) << full;
  }
}

TEST_F(TextEditView, DraggingBelowTheTextScrollsOnAndSelects) {
  std::u16string text;
  for (int i = 0; i < 300; ++i) text += u"line\n";
  view_.Store()->SetText(text);
  QTest::mousePress(view_.viewport(), Qt::LeftButton, Qt::NoModifier, PointOf(0, 2));
  const int last = view_.LastVisibleLine();
  // Moves the pointer ten pixels below the view with the left button held. This is the single move
  // that is sent.
  QMouseEvent move(QEvent::MouseMove, QPointF(20, view_.viewport()->height() + 10), QPointF(), Qt::NoButton,
                   Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(view_.viewport(), &move);
  // No mouse event arrives during this wait, so the view has to scroll by itself.
  QTest::qWait(400);
  QTest::mouseRelease(view_.viewport(), Qt::LeftButton, Qt::NoModifier, PointOf(0, 2));
  // LastVisibleLine counts from 0 and CaretLine from 1, so the caret must be at least two lines
  // below what was visible at the press.
  EXPECT_GT(view_.CaretLine(), last + 2);
  EXPECT_GT(view_.FirstVisibleLine(), 0);
  // The selection still begins where the button went down, although that place has scrolled away.
  EXPECT_EQ(view_.Anchor(), 2);
  const int line = view_.CaretLine();
  QTest::qWait(200);
  EXPECT_EQ(view_.CaretLine(), line);  // released: no more
}

TEST_F(TextEditView, TheMiddleButtonPastesWhatTheMouseSelected) {
  if (!QApplication::clipboard()->supportsSelection()) GTEST_SKIP() << "no X selection on this platform";
  view_.Store()->SetText(u"alpha beta");
  QTest::mouseDClick(view_.viewport(), Qt::LeftButton, Qt::NoModifier, PointOf(0, 2));
  QTest::mouseRelease(view_.viewport(), Qt::LeftButton, Qt::NoModifier, PointOf(0, 2));
  // Selecting with the mouse is enough to fill the selection clipboard; nothing was copied by a
  // command.
  EXPECT_EQ(QApplication::clipboard()->text(QClipboard::Selection), "alpha");
  // Column 10 is the end of the text, and the paste goes to the place clicked, not over the
  // selected word.
  QTest::mouseClick(view_.viewport(), Qt::MiddleButton, Qt::NoModifier, PointOf(0, 10));
  EXPECT_EQ(view_.Store()->ToString(), u"alpha betaalpha");
}

TEST_F(TextEditView, ALargeTextLaysOutOnlyTheLinesThatShow) {
  std::u16string text;
  // The letter cycles through the alphabet, and each row ends with a break. The text thus has
  // 200001 lines, the last of them empty.
  for (int i = 0; i < 200000; ++i) text += u"<row n=\"" + std::u16string(1, u'a' + i % 26) + u"\"/>\n";
  int formatted = 0;
  // Called for lines that are laid out, so its count shows how much work a repaint does.
  view_.LineFormats = [&](int, const QString&) {
    ++formatted;
    return QList<QTextLayout::FormatRange>();
  };
  view_.Store()->SetText(text);
  (void)view_.grab();
  EXPECT_GT(formatted, 0);
  // The view is 300 pixels high. The bound leaves room for small fonts and repeated layouts, yet
  // stays far below the number of lines.
  EXPECT_LT(formatted, 60);
  // The gutter fits the number of the last line.
  const QFontMetrics fm(view_.font());
  EXPECT_GE(view_.GutterWidthNow(), fm.horizontalAdvance("200001") + 8);

  view_.SetCaretPosition(150000, 2);
  EXPECT_LE(view_.FirstVisibleLine(), 149999);
  EXPECT_GE(view_.LastVisibleLine(), 149999);
  const int before = view_.CaretLine();
  Key(Qt::Key_PageDown);
  EXPECT_GT(view_.CaretLine(), before + 5);
  EXPECT_EQ(view_.CaretColumn(), 2);
  EXPECT_LE(view_.FirstVisibleLine(), view_.CaretLine() - 1);
  EXPECT_GE(view_.LastVisibleLine(), view_.CaretLine() - 1);
  // Counts again from zero, so the same bound is checked for a view in the middle of the text.
  formatted = 0;
  (void)view_.grab();
  EXPECT_LT(formatted, 60);
}

TEST_F(TextEditView, WrappedLinesScrollAsOneAndTheCaretWalksTheirRows) {
  std::u16string longLine;
  for (int i = 0; i < 40; ++i) longLine += u"word ";
  view_.Store()->SetText(u"short\n" + longLine + u"\nlast");
  view_.SetWordWrap(true);
  // Wrapped text fits the width, so there is nothing to scroll sideways. The middle line has 200
  // characters and brings the range back once wrapping is off.
  EXPECT_EQ(view_.horizontalScrollBar()->maximum(), 0);
  view_.SetCaret(0);
  Key(Qt::Key_Down);
  EXPECT_EQ(view_.CaretLine(), 2);
  Key(Qt::Key_Down);
  EXPECT_EQ(view_.CaretLine(), 2);  // the second row of the wrapped line
  EXPECT_GT(view_.CaretColumn(), 10);
  view_.SetWordWrap(false);
  EXPECT_GT(view_.horizontalScrollBar()->maximum(), 0);
}

TEST_F(TextEditView, KeepsTheCaretWhereItWasWhenTheStoreChangesElsewhere) {
  view_.Store()->SetText(u"0123456789");
  view_.SetSelection(4, 6);
  // Two characters become three, so everything behind moves by one and the selection goes from 4
  // and 6 to 5 and 7, around the same "45".
  view_.Store()->Replace(0, 2, u"abc");
  EXPECT_EQ(Marked(), u"abc23^45|6789");
  // The text has 11 characters, so the end of 12 is cut back to it. The change lies behind the
  // selection, which stays where it is.
  view_.Store()->Replace(8, 12, u"");
  EXPECT_EQ(Marked(), u"abc23^45|6");
  // A new text has no places in common with the old one: the caret returns to 0 and the selection
  // is gone.
  view_.Store()->SetText(u"new");
  EXPECT_EQ(Marked(), u"|new");
}

// Qt offers a key to the focused widget as a shortcut override before it looks for a matching
// shortcut. The view has to claim the editing keys there, or the window's actions would take them.
TEST(TextEditViewKeys, EditingKeysGoToTheTextBeforeTheWindowsShortcuts) {
  QWidget window;
  auto* view = new TTextEditView(&window);
  view->resize(300, 200);
  int fired = 0;
  int menu = 0;
  auto* mnemonic = new QAction(&window);
  mnemonic->setShortcut(QKeySequence("Alt+F"));
  window.addAction(mnemonic);
  QObject::connect(mnemonic, &QAction::triggered, [&] { ++menu; });
  for (const char* key : {"Del", "A", "Return", "Ctrl+Left"}) {
    auto* action = new QAction(&window);
    action->setShortcut(QKeySequence(key));
    action->setShortcutContext(Qt::WindowShortcut);
    window.addAction(action);
    QObject::connect(action, &QAction::triggered, [&] { ++fired; });
  }
  window.show();
  // Window shortcuts fire only while their window is active. In an inactive window the check for
  // no fired action would prove nothing.
  QApplication::setActiveWindow(&window);
  view->setFocus();
  view->Store()->SetText(u"xyz");
  view->SetCaret(3);
  QTest::keyClick(view, Qt::Key_Left, Qt::ControlModifier);
  QTest::keyClick(view, Qt::Key_Delete);
  QTest::keyClick(view, Qt::Key_A);
  QTest::keyClick(view, Qt::Key_Return);
  // Ctrl+Left goes from 3 to 0, Delete removes the "x", and then "a" and a break are typed before
  // "yz".
  EXPECT_EQ(view->Store()->ToString(), u"a\nyz");
  EXPECT_EQ(fired, 0);
  // Alt with a letter stays the menus'.
  QTest::keyClick(view, Qt::Key_F, Qt::AltModifier);
  EXPECT_EQ(menu, 1);
  EXPECT_EQ(view->Store()->ToString(), u"a\nyz");
}

}  // namespace
}  // namespace qx
