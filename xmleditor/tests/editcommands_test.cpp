// The editing commands of the document window, as text before and after with
// the caret and selection marked: "|" is the caret, "{" and "}" the two ends
// of a selection (the caret at "}").

#include <gtest/gtest.h>
#include <QKeyEvent>
#include <QTest>
#include <functional>
#include <ostream>

#include "foundation/testing/testutil.h"
#include "xmleditor/childeditform.h"
#include "xmleditor/definedexts.h"
#include "xmleditor/domtree.h"
#include "xmleditor/editorsettings.h"
#include "xmleditor/textcommands.h"
#include "xmleditor/texteditview.h"

namespace qx {
namespace {

using test::Recorder;

// Puts marked text into the window.
void SetMarked(TChildEditForm& window, const QString& marked) {
  // The text must hold either one "|" or a "{" with a "}" after it. The opening brace is removed
  // before the closing one is sought, so both offsets count in the unmarked text: "a\n{b\nc}\nd"
  // gives anchor 2 and caret 5.
  QString text = marked;
  int anchor = -1, caret = -1;
  if (const qsizetype open = text.indexOf('{'); open >= 0) {
    text.remove(open, 1);
    const qsizetype close = text.indexOf('}');
    text.remove(close, 1);
    anchor = static_cast<int>(open);
    caret = static_cast<int>(close);
  } else {
    caret = static_cast<int>(text.indexOf('|'));
    text.remove(caret, 1);
    anchor = caret;
  }
  // The text goes in first, because the offsets are positions in the new text.
  window.Document().SetText(text.toStdU16String());
  window.TextView()->SetSelection(anchor, caret);
}

// The reverse of SetMarked, except that the braces show the extent of the selection and not at
// which end the caret stands. The closing brace is inserted first: inserting at the start would
// shift the end offset by one.
QString Marked(const TChildEditForm& window) {
  const TTextEditView* view = window.TextView();
  QString text = QString::fromStdU16String(view->Store()->ToString());
  if (!view->HasSelection()) return text.insert(view->Position(), '|');
  text.insert(view->SelectionEnd(), '}');
  return text.insert(view->SelectionStart(), '{');
}

// One row of the table. The name becomes part of the test's name, so it must be unique and made of
// letters, digits or underscores.
struct EditCase {
  const char* name;
  const char* before;
  std::function<void(TChildEditForm&)> command;
  const char* after;
};
// GoogleTest finds this by its name and the argument's namespace; without it a failing row would
// be printed as raw bytes.
void PrintTo(const EditCase& c, std::ostream* os) {
  *os << c.name;
}

// Sends a key press to the view, so the closing of a tag is tested through the typing path,
// whereas kCloseTag calls the command directly.
void TypeGreater(TChildEditForm& w) {
  QTest::keyClick(w.TextView(), '>');
}

class EditCommand : public ::testing::TestWithParam<EditCase> {};

// Every row gets a window of its own and runs with the options a new window has, since none are
// applied here. Comparing the marked text checks content and caret or selection together.
TEST_P(EditCommand, ChangesTextAndCaret) {
  const EditCase& c = GetParam();
  TChildEditForm window(nullptr);
  SetMarked(window, QString::fromUtf8(c.before));
  c.command(window);
  EXPECT_EQ(Marked(window).toStdString(), c.after);
}

// The count is captured by value because the returned function lives on in the table after this
// call. The rows fix the limits: 25 is cut to 20 blanks, a line where the selection ends at column
// 0 is left alone, and nothing happens without a selection.
auto Indent(int n) {
  return [n](TChildEditForm& w) { w.IncreaseIndent(n); };
}
// Each line loses at most n leading blanks: by 2, indents of 3, 1 and 0 become 1, 0 and 0. A
// leading tab is first turned into 8 blanks, so outdenting it by 3 leaves 5.
auto Outdent(int n) {
  return [n](TChildEditForm& w) { w.DecreaseIndent(n); };
}
// With a selection, the line where it starts is the one deleted. The last line takes the break
// before it along, so "a\nb" becomes "a" and no empty line stays behind.
const auto kDeleteLine = [](TChildEditForm& w) { w.DeleteCurrentLine(); };
// A tab fills up to the next tab stop instead of giving a fixed number of blanks: in "c\td" it
// starts at column 1 and becomes 7 blanks. The first line keeps its tabs.
const auto kTabsToSpaces = [](TChildEditForm& w) { w.ConvertTabsToSpaces(); };
// The end tag goes in behind the caret, so typing continues inside the element. A selection is
// replaced, and nothing is inserted where no start tag is open directly before the text at the
// caret.
const auto kCloseTag = [](TChildEditForm& w) { w.CloseXmlTag(); };
// Selects the innermost element around the caret, from its start tag through its end tag; in the
// prolog the caret stays as it was.
const auto kSelectTag = [](TChildEditForm& w) { w.SelectCurrentTag(); };

// The window's tab width is 8 and its block indent 2.
const EditCase kEditCases[] = {
    {"DeleteMiddleLine", "a\nb|c\nd", kDeleteLine, "a\n|d"},
    {"DeleteLineOfSelectionStart", "a\n{b\nc}\nd", kDeleteLine, "a\n|c\nd"},
    {"DeleteLastLineWithItsBreak", "a\nb|", kDeleteLine, "|a"},
    {"DeleteOnlyLine", "ab|c", kDeleteLine, "|"},
    {"IndentSelectedLines", "{ab\ncd}", Indent(2), "  {ab\n  cd}"},
    {"IndentByTabWidth", "x{y}", Indent(8), "        x{y}"},
    {"IndentCappedAt20", "{a}", Indent(25), "                    {a}"},
    {"IndentLeavesLineWhereSelectionEndsAtColumn0", "1\n2\n{3\n4\n}5", Indent(1), "1\n2\n {3\n 4\n}5"},
    {"IndentWithoutSelectionDoesNothing", "a|b", Indent(2), "a|b"},
    {"IndentExpandsTabs", "{\ta}", Indent(1), " {        a}"},
    {"OutdentRemovesUpToN", "{   a\n b\nc}", Outdent(2), "{ a\nb\nc}"},
    {"OutdentTabBecomesBlanksFirst", "{\tx}", Outdent(3), "{     x}"},
    {"OutdentKeepsTheSelectedCharacters", "   a{b\n   c}d", Outdent(2), " a{b\n c}d"},
    {"OutdentWithNothingToRemoveChangesNothing", "{a\tb}", Outdent(2), "{a\tb}"},
    {"OutdentByZeroDoesNothing", "{  a}", Outdent(0), "{  a}"},
    {"TabsToSpacesKeepsFirstLine", "\ta\n\tb\nc\td|", kTabsToSpaces, "\ta\n        b\nc       d|"},
    {"TabsToSpacesOneLineUnchanged", "\ta|", kTabsToSpaces, "\ta|"},
    {"CloseTagAfterStartTag", "<a><b x=\"1\">|", kCloseTag, "<a><b x=\"1\">|</b>"},
    {"CloseTagAfterText", "<item>some text|", kCloseTag, "<item>some text|</item>"},
    {"CloseTagQuotedGreaterThan", "<a href=\"x>y\">|", kCloseTag, "<a href=\"x>y\">|</a>"},
    {"CloseTagNameEndsAtLineBreak", "<a\nb=\"1\">|", kCloseTag, "<a\nb=\"1\">|</a>"},
    {"CloseTagNameEndsAtTab", "<a\tb=\"1\">|", kCloseTag, "<a\tb=\"1\">|</a>"},
    {"CloseTagNothingAfterUrl", "<a>http://x|", kCloseTag, "<a>http://x|"},
    {"CloseTagNothingAfterEndTag", "<a></a>|", kCloseTag, "<a></a>|"},
    {"CloseTagNothingAfterEmptyElement", "<a/>|", kCloseTag, "<a/>|"},
    {"CloseTagNothingAfterInstruction", "<?xml version=\"1.0\"?>|", kCloseTag, "<?xml version=\"1.0\"?>|"},
    {"CloseTagNothingAfterComment", "<!-- c -->|", kCloseTag, "<!-- c -->|"},
    {"CloseTagNothingInsideTag", "<a |", kCloseTag, "<a |"},
    {"CloseTagReplacesSelection", "<p>{old}", kCloseTag, "<p>|</p>"},
    {"TypedGreaterClosesTag", "<row|", TypeGreater, "<row>|</row>"},
    {"TypedGreaterWithQuotedGreater", "<a t=\"1>2\"|", TypeGreater, "<a t=\"1>2\">|</a>"},
    {"TypedGreaterEndsEmptyElement", "<br/|", TypeGreater, "<br/>|"},
    {"TypedGreaterEndsInstruction", "<?pi x?|", TypeGreater, "<?pi x?>|"},
    {"TypedGreaterEndsComment", "<!-- c --|", TypeGreater, "<!-- c -->|"},
    {"SelectInnermostTag", "<a>\n  <b x=\"1\">t|ext</b>\n</a>", kSelectTag, "<a>\n  {<b x=\"1\">text</b>}\n</a>"},
    {"SelectOuterTagAcrossLines", "<a>|\n  <b/>\n</a>", kSelectTag, "{<a>\n  <b/>\n</a>}"},
    {"SelectNothingInProlog", "<?xml version=\"1.0\"?>|\n<a/>", kSelectTag, "<?xml version=\"1.0\"?>|\n<a/>"},
};

INSTANTIATE_TEST_SUITE_P(Table, EditCommand, ::testing::ValuesIn(kEditCases),
                         [](const ::testing::TestParamInfo<EditCase>& info) { return std::string(info.param.name); });

// The second argument is the caret offset, and text behind it does not count: in "<a>x<b>" offset
// 3 lies just after "<a>" and finds "a", while 7, the whole length, finds "b". Declarations and
// CDATA sections give an empty name.
TEST(EditCommands, FindOpenTagNameLooksOnlyBeforeTheCaret) {
  EXPECT_EQ(FindOpenTagName(u"<a>x<b>", 3), u"a");
  EXPECT_EQ(FindOpenTagName(u"<a>x<b>", 7), u"b");
  EXPECT_EQ(FindOpenTagName(u"<!DOCTYPE x>", 12), u"");
  EXPECT_EQ(FindOpenTagName(u"<![CDATA[x]]>", 13), u"");
  // The first character is seen only as the start of a tag.
  EXPECT_EQ(FindOpenTagName(u"<", 1), u"");
  EXPECT_EQ(FindOpenTagName(u"", 0), u"");
}

// "</a>" meets the open "b", so the text is not well formed. The command then moves the caret to
// the error and shows it in the message bar instead of selecting.
TEST(EditCommands, MalformedSelectCurrentTagReportsAndSelectsNothing) {
  TChildEditForm window(nullptr);
  SetMarked(window, "<a>\n<b>|</a>");
  window.SelectCurrentTag();
  EXPECT_EQ(Marked(window).toStdString(), "<a>\n<b></a>|");  // the caret at the error
  EXPECT_EQ(window.MessageBar()->Kind(), mkError);
}

// The recorder of messages and the list of defined extensions are shared by the tests of this
// program, so both are brought to a known state before each test.
class EditorOptions : public ::testing::Test {
protected:
  void SetUp() override {
    // Safe to repeat for each test, as defaults that are present are not added twice. The word
    // wrap test needs "xml" to be a defined type.
    GetDefinedExtensions().AddDefaults();
    Recorder().Calls.clear();
    Recorder().Answers.clear();
  }
  void TearDown() override { Recorder().Answers.clear(); }
};

// The word replaces the whole set of options: a flag missing from it switches its feature off, as
// the highlighter and the gutter show at first and word wrap shows after the second call.
TEST_F(EditorOptions, OptionWordReachesTheTextView) {
  TChildEditForm window(nullptr);
  TTextEditView* view = window.TextView();
  window.ApplyEditorOptions(eoWordWrap | eoAutoIndent);
  EXPECT_TRUE(view->WordWrap());
  EXPECT_TRUE(view->TabChangesFocus());
  EXPECT_FALSE(window.HasHighlighter());
  EXPECT_FALSE(window.GutterVisible());
  EXPECT_EQ(window.EditorOptionFlags(), eoWordWrap | eoAutoIndent);

  window.ApplyEditorOptions(DefaultEditorOptionFlags);
  EXPECT_FALSE(view->WordWrap());
  EXPECT_FALSE(view->TabChangesFocus());
  EXPECT_TRUE(window.HasHighlighter());
  EXPECT_TRUE(window.GutterVisible());
  // Applying a word with word wrap in it raised no question, unlike SetWordWrap on a file of a
  // defined type.
  EXPECT_TRUE(Recorder().Calls.empty());
}

TEST_F(EditorOptions, TheDocumentsUndoReachesBack1024Steps) {
  TChildEditForm window(nullptr);
  TTextEditView* view = window.TextView();
  view->setFocus();
  // Each typed line break is a step of its own.
  for (int i = 0; i < TChildEditForm::kUndoLevels + 10; ++i) QTest::keyClick(view, Qt::Key_Return);
  // 1034 breaks were typed, so the ten oldest steps have been dropped.
  EXPECT_EQ(window.Document().TextStore()->UndoLevels(), TChildEditForm::kUndoLevels);
  int undone = 0;
  int caret = 0;
  while (window.Document().TextStore()->Undo(caret)) ++undone;
  // The literal pins the value of kUndoLevels too. The ten breaks that can no longer be undone
  // leave 11 lines.
  EXPECT_EQ(undone, 1024);
  EXPECT_EQ(window.Document().TextStore()->LineCount(), 11);
  // One paste of more than 512 KB stays undoable; the steps before it go.
  QTest::keyClick(view, Qt::Key_Return);
  // 300000 characters of two bytes each are 600000 bytes, above the 524288 of 512 KB. The size
  // limit discards older steps but not the newest one.
  view->ReplaceSelection(std::u16string(300000, u'x'));
  EXPECT_EQ(window.Document().TextStore()->UndoLevels(), 1);
}

TEST_F(EditorOptions, TheDefaultWordLetsTheCaretStandBesideTheText) {
  TChildEditForm window(nullptr);
  window.ApplyEditorOptions(DefaultEditorOptionFlags);
  SetMarked(window, "<a>|\n<b/>");
  // The line ends at column 3. Two steps right reach column 5 of the same line instead of passing
  // to the next one, and the text is still unchanged.
  QTest::keyClick(window.TextView(), Qt::Key_Right);
  QTest::keyClick(window.TextView(), Qt::Key_Right);
  EXPECT_EQ(window.TextView()->CaretColumn(), 5);
  QTest::keyClicks(window.TextView(), "x");
  // The gap is filled when something is typed there: columns 3 and 4 become blanks before the "x".
  EXPECT_EQ(Marked(window).toStdString(), "<a>  x|\n<b/>");
}

// Return removes the three blanks behind "<a>" and repeats the indent of four on the new line. In
// the second text one Backspace takes two blanks of the indent, not one.
TEST_F(EditorOptions, TypingKeepsIndentAndDropsTrailingBlanks) {
  TChildEditForm window(nullptr);
  window.ApplyEditorOptions(eoAutoIndent | eoDiscardTrailingSpaces | eoBackspaceUnindents);
  SetMarked(window, "    <a>   |");
  QTest::keyClick(window.TextView(), Qt::Key_Return);
  EXPECT_EQ(Marked(window).toStdString(), "    <a>\n    |");
  SetMarked(window, "  a\n    b\n    |");
  QTest::keyClick(window.TextView(), Qt::Key_Backspace);
  EXPECT_EQ(Marked(window).toStdString(), "  a\n    b\n  |");
}

// A document without a name or with an undefined extension wraps at once. The "notes.txt" row has
// mrNo waiting, which would have prevented the wrap if the question had been asked. For "page.xml"
// the answer decides.
TEST_F(EditorOptions, WordWrapAsksOnlyForDefinedTypes) {
  struct Case {
    const char* file;
    int answer;
    bool asked, wrapped;
  };
  const Case cases[] = {
      {"", mrYes, false, true},
      {"Z:\\tmp\\notes.txt", mrNo, false, true},
      {"Z:\\tmp\\page.xml", mrNo, true, false},
      {"Z:\\tmp\\page.xml", mrYes, true, true},
  };
  for (const Case& c : cases) {
    TChildEditForm window(nullptr);
    window.Document().SetFileName(c.file);
    // Cleared after the file name is set, so that what is recorded comes from SetWordWrap.
    Recorder().Calls.clear();
    Recorder().Answers = {c.answer};
    window.SetWordWrap(true);
    EXPECT_EQ(!Recorder().Calls.empty(), c.asked) << c.file;
    if (c.asked) {
      EXPECT_EQ(Recorder().Calls[0].message, "XML does not allow word wrapping. Continue to set word wrap?");
    }
    EXPECT_EQ(window.WordWrap(), c.wrapped) << c.file;
  }
}

TEST_F(EditorOptions, GutterKeepsItsColoursWhenHiddenAndShown) {
  TChildEditForm window(nullptr);
  window.SetGutterColor(0x123456);
  window.SetGutterFontColor(0x654321);
  window.SetGutterVisible(false);
  EXPECT_FALSE(window.GutterVisible());
  window.SetGutterVisible(true);
  EXPECT_TRUE(window.GutterVisible());
  EXPECT_EQ(window.TextView()->GutterColor(), 0x123456);
  EXPECT_EQ(window.TextView()->GutterFontColor(), 0x654321);
}

// One sequence on one window, each step starting from the caret and text the last one left.
TEST_F(EditorOptions, QueriesAndSettersOfTheFrame) {
  TChildEditForm window(nullptr);
  SetMarked(window, "one two\nth|ree");
  EXPECT_EQ(window.WordAtCaret(), u"three");
  // 7 characters, one line break and 5 characters.
  EXPECT_EQ(window.TextLength(), 13);
  EXPECT_TRUE(window.CanDeleteLine());
  window.SetCaretLine(1);
  // A column past the end stops at the end of the line, here after the 7 characters of "one two".
  window.SetCaretColumn(99);
  EXPECT_EQ(Marked(window).toStdString(), "one two|\nthree");
  // Lines count from 1, so 0 leads to the first line.
  window.SetCaretLine(0);
  EXPECT_EQ(window.CaretLine(), 1);
  // With nothing selected this inserts at the caret, which ends up behind the new text.
  window.ReplaceSelection(u"!");
  EXPECT_EQ(Marked(window).toStdString(), "one two!|\nthree");
  // The insertion before had changed the document, so this shows that a reset clears the modified
  // state and the undo steps along with the text.
  window.ResetDocument();
  EXPECT_FALSE(window.CanDeleteLine());
  EXPECT_FALSE(window.IsModified());
  EXPECT_FALSE(window.CanUndo());
}

}  // namespace
}  // namespace qx
