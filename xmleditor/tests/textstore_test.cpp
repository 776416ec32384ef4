// The text store under the document windows' text view: loading with every
// kind of line break, the maps between positions and lines, replacing against
// a plain string as the model, and the undo history.

#include <gtest/gtest.h>
#include <QSignalSpy>
#include <random>
#include <string>
#include <vector>

#include "xmleditor/textstore.h"

namespace qx {
namespace {

// The line starts of a text whose breaks are "\n".
std::vector<int> StartsOf(const std::u16string& text) {
  // The first line starts at 0 even in an empty text, so there is at least one line. A break at
  // the very end opens an empty last line: "a\n" gives starts 0 and 2.
  std::vector<int> starts{0};
  for (std::size_t i = 0; i < text.size(); ++i)
    if (text[i] == u'\n') starts.push_back(static_cast<int>(i) + 1);
  return starts;
}

// The store holds exactly Text, and its line index agrees.
void ExpectHolds(const TTextStore& store, const std::u16string& text) {
  // A failed ASSERT leaves just this function, so callers that go on afterwards wrap the call in
  // ASSERT_NO_FATAL_FAILURE.
  ASSERT_EQ(store.Length(), static_cast<int>(text.size()));
  ASSERT_EQ(store.ToString(), text);
  const std::vector<int> starts = StartsOf(text);
  ASSERT_EQ(store.LineCount(), static_cast<int>(starts.size()));
  for (std::size_t k = 0; k < starts.size(); ++k) {
    ASSERT_EQ(store.LineStart(static_cast<int>(k)), starts[k]) << "line " << k;
    // The break isn't part of a line's length. The last line has none and runs to the end of the
    // text.
    const int end = k + 1 < starts.size() ? starts[k + 1] - 1 : static_cast<int>(text.size());
    ASSERT_EQ(store.LineLength(static_cast<int>(k)), end - starts[k]) << "line " << k;
  }
}

struct TLoadCase {
  std::u16string Given;
  std::u16string Kept;
};

class TextStoreLoad : public testing::TestWithParam<TLoadCase> {};

TEST_P(TextStoreLoad, EveryBreakBecomesOneLineFeed) {
  TTextStore store;
  store.SetText(GetParam().Given);
  ExpectHolds(store, GetParam().Kept);
  // Loading is not an edit, even when breaks were converted: the text is unmodified and there is
  // nothing to undo.
  EXPECT_FALSE(store.Modified());
  EXPECT_FALSE(store.IsUndoAvailable());
}

// A carriage return followed by a line feed is one break, so "\r\r\n\n\r" holds four. The
// paragraph separator U+2029 also breaks a line. A zero character is kept as a blank, and its text
// needs the explicit length of 4, as the string would otherwise end at the zero.
INSTANTIATE_TEST_SUITE_P(Breaks, TextStoreLoad,
                         testing::Values(TLoadCase{u"", u""}, TLoadCase{u"a", u"a"}, TLoadCase{u"a\n", u"a\n"},
                                         TLoadCase{u"a\r\nb\rc\n\nd", u"a\nb\nc\n\nd"},
                                         TLoadCase{u"\r\r\n\n\r", u"\n\n\n\n"}, TLoadCase{u"x\u2029y", u"x\ny"},
                                         // A line separator is a character of its line.
                                         TLoadCase{u"x\u2028y", u"x\u2028y"},
                                         TLoadCase{std::u16string(u"a\0b\t", 4), u"a b\t"}));

TEST(TextStore, MapsPositionsAndLinesWithinTheText) {
  TTextStore store;
  store.SetText(u"ab\n\ncde");
  struct {
    int Position, Line, Column;
  } const cases[] = {{-5, 0, 0}, {0, 0, 0}, {2, 0, 2}, {3, 1, 0}, {4, 2, 0}, {7, 2, 3}, {99, 2, 3}};
  for (const auto& c : cases) {
    EXPECT_EQ(store.LineOf(c.Position), c.Line) << c.Position;
    EXPECT_EQ(store.ColumnOf(c.Position), c.Column) << c.Position;
  }
  EXPECT_EQ(store.PositionOf(0, 9), 2);
  EXPECT_EQ(store.PositionOf(1, 5), 3);
  EXPECT_EQ(store.PositionOf(-1, 1), 1);
  EXPECT_EQ(store.PositionOf(7, 1), 5);
  EXPECT_EQ(store.LineText(2), u"cde");
  EXPECT_EQ(store.LineText(1), u"");
  // The two ends may come in either order; the text between 1 and 6 is returned.
  EXPECT_EQ(store.Text(6, 1), u"b\n\ncd");
  EXPECT_EQ(store.At(2), u'\n');
  // The end of the text is a valid position to read and gives a zero character.
  EXPECT_EQ(store.At(7), u'\0');
}

TEST(TextStore, ReplacesAsAPlainStringDoesAndUndoesAndRedoesEveryStep) {
  // The fixed seed gives the same sequence of edits in repeated runs, so a failing round can be
  // reproduced.
  std::mt19937 random(35);
  const std::u16string pieces[] = {u"", u"x", u"yz", u"\n", u"a\nb", u"\n\n", u"long piece of text", u"\r\n"};
  std::u16string model = u"first\nsecond\n\nfourth line\nfifth";
  TTextStore store;
  store.SetText(model);
  std::vector<std::u16string> states{model};
  for (int round = 0; round < 400; ++round) {
    const int size = static_cast<int>(model.size());
    int from = std::uniform_int_distribution<int>(0, size)(random);
    int to = std::min(size, from + std::uniform_int_distribution<int>(0, 6)(random));
    // Runs down and up the text as replace-all does, and jumps.
    if (round % 3 == 1) from = to = std::min(size, round / 3 % (size + 1));
    const std::u16string piece = pieces[std::uniform_int_distribution<int>(0, 7)(random)];
    // Such a round changes nothing, and the list of states must have one entry for each undo step.
    if (from == to && piece.empty()) continue;
    const int end = store.Replace(from, to, piece);
    // A carriage return with line feed is stored as one line feed when inserted too, so the model
    // takes the converted piece and the returned end counts one character.
    const std::u16string stored = piece == u"\r\n" ? u"\n" : piece;
    model.replace(static_cast<std::size_t>(from), static_cast<std::size_t>(to - from), stored);
    EXPECT_EQ(end, from + static_cast<int>(stored.size()));
    ASSERT_NO_FATAL_FAILURE(ExpectHolds(store, model)) << "round " << round;
    // Reading in place in between moves the gap away from the edits.
    if (round % 50 == 0) {
      // Read as a whole, the store must give one continuous text, whatever the edits did to its
      // inner layout.
      ASSERT_EQ(store.View(), model);
    }
    if (round % 50 == 25) {
      ASSERT_EQ(store.Prefix(from), model.substr(0, static_cast<std::size_t>(from)));
    }
    // Finds from anywhere, with the gap wherever the last edit left it.
    const TTextSearch search{round % 2 ? u"x" : u"b", false, round % 4 < 2};
    const int start = std::uniform_int_distribution<int>(0, static_cast<int>(model.size()))(random);
    // Searching the plain model string gives the expected position, for both directions and random
    // starts.
    ASSERT_EQ(store.Find(search, start, round % 5 < 3), FindInText(model, search, start, round % 5 < 3));
    states.push_back(model);
  }
  int caret = 0;
  // Each undo leads from one recorded state to the one before it. After the last of them the text
  // is the loaded one and counts as unmodified again.
  for (std::size_t k = states.size() - 1; k > 0; --k) {
    ASSERT_TRUE(store.Undo(caret));
    ASSERT_NO_FATAL_FAILURE(ExpectHolds(store, states[k - 1]));
  }
  EXPECT_FALSE(store.Undo(caret));
  EXPECT_FALSE(store.Modified());
  for (std::size_t k = 1; k < states.size(); ++k) {
    ASSERT_TRUE(store.Redo(caret));
    ASSERT_NO_FATAL_FAILURE(ExpectHolds(store, states[k]));
  }
  EXPECT_FALSE(store.Redo(caret));
}

TEST(TextStore, ReplaceAllDownALargeTextKeepsTheLineIndex) {
  std::u16string text;
  // The breaks are loaded as single line feeds, which is why the model further down is built
  // without carriage returns.
  for (int i = 0; i < 20000; ++i) text += u"<item id=\"a\">b</item>\r\n";
  TTextStore store;
  store.SetText(text);
  const TTextSearch search{u"\"a\"", true, false};
  // Everything up to the end of the group is one undo step, so a single undo takes back all 20000
  // replacements.
  store.BeginEditGroup();
  // The replacement has six characters, so the search goes on right behind it and can't find a
  // place inside it.
  for (int at = store.Find(search, 0, true); at >= 0; at = store.Find(search, at + 6, true))
    store.Replace(at, at + 3, u"\"long\"");
  store.EndEditGroup();
  std::u16string model;
  for (int i = 0; i < 20000; ++i) model += u"<item id=\"long\">b</item>\n";
  ASSERT_NO_FATAL_FAILURE(ExpectHolds(store, model));
  int caret = 0;
  ASSERT_TRUE(store.Undo(caret));
  EXPECT_FALSE(store.IsUndoAvailable());
  // The first match covers positions 9 to 12, and the caret ends behind the restored text there.
  EXPECT_EQ(caret, 12);
  EXPECT_EQ(store.LineText(19999), u"<item id=\"a\">b</item>");
}

TEST(TextStore, TypingAndDeletingUndoByRunsThatALineBreakEnds) {
  TTextStore store;
  store.SetText(u"ab");
  int at = 2;
  for (const char16_t* c : {u"c", u"d", u"e"}) at = store.Insert(at, c, TUndoMerge::Typing);
  // The break neither joins the run before it nor lets the next letter join. The history holds
  // "cde", the break and "f" as three steps.
  at = store.Insert(at, u"\n", TUndoMerge::Typing);
  at = store.Insert(at, u"f", TUndoMerge::Typing);
  EXPECT_EQ(store.ToString(), u"abcde\nf");
  int caret = -1;
  ASSERT_TRUE(store.Undo(caret));
  EXPECT_EQ(store.ToString(), u"abcde\n");
  ASSERT_TRUE(store.Undo(caret));
  EXPECT_EQ(store.ToString(), u"abcde");
  ASSERT_TRUE(store.Undo(caret));
  EXPECT_EQ(store.ToString(), u"ab");
  EXPECT_EQ(caret, 2);
  EXPECT_FALSE(store.IsUndoAvailable());

  // Backspace three times, then Delete twice, then typing elsewhere.
  store.SetText(u"0123456789");
  // Removes positions 4, 3 and 2 in turn, that is the digits 4, 3 and 2. The Deletes that follow
  // stay at position 2 and take 5 and 6. Each kind of edit forms a run of its own, so three undos
  // lead back to the start.
  for (int p = 5; p > 2; --p) store.Replace(p - 1, p, u"", TUndoMerge::Backspace);
  store.Replace(2, 3, u"", TUndoMerge::Delete);
  store.Replace(2, 3, u"", TUndoMerge::Delete);
  store.Insert(0, u"x", TUndoMerge::Typing);
  EXPECT_EQ(store.ToString(), u"x01789");
  ASSERT_TRUE(store.Undo(caret));
  EXPECT_EQ(store.ToString(), u"01789");
  ASSERT_TRUE(store.Undo(caret));
  EXPECT_EQ(store.ToString(), u"0156789");
  // After undoing the Deletes the caret is behind the restored "56", at 2 plus 2.
  EXPECT_EQ(caret, 4);
  ASSERT_TRUE(store.Undo(caret));
  EXPECT_EQ(store.ToString(), u"0123456789");
  EXPECT_EQ(caret, 5);
  ASSERT_TRUE(store.Redo(caret));
  EXPECT_EQ(store.ToString(), u"0156789");
  // Redoing the Backspaces puts the caret where the last of them left it.
  EXPECT_EQ(caret, 2);
}

TEST(TextStore, TypingRunsStopAtTheSavedStateAndAfterAnUndo) {
  TTextStore store;
  store.SetText(u"");
  store.Insert(0, u"a", TUndoMerge::Typing);
  // Marks the present text as the saved one. The next letter must start a new step, or undo would
  // skip this state.
  store.SetModified(false);
  store.Insert(1, u"b", TUndoMerge::Typing);
  int caret = 0;
  ASSERT_TRUE(store.Undo(caret));
  EXPECT_EQ(store.ToString(), u"a");
  EXPECT_FALSE(store.Modified());
  // After an undo typing starts a new step too: "c" and "d" merge with each other but not with the
  // "a" before them. The undone "b" can no longer be redone.
  store.Insert(1, u"c", TUndoMerge::Typing);
  store.Insert(2, u"d", TUndoMerge::Typing);
  EXPECT_TRUE(store.Modified());
  EXPECT_FALSE(store.IsRedoAvailable());
  ASSERT_TRUE(store.Undo(caret));
  EXPECT_EQ(store.ToString(), u"a");
  EXPECT_FALSE(store.Modified());
  ASSERT_TRUE(store.Undo(caret));
  EXPECT_EQ(store.ToString(), u"");
  // Going back beyond the saved state is also a difference from it, even though no step is left.
  EXPECT_TRUE(store.Modified());
}

TEST(TextStore, TheSavedStateIsLostWhenTheChangesAfterItAreReplaced) {
  TTextStore store;
  store.SetText(u"abc");
  store.Insert(3, u"d");
  store.SetModified(false);
  int caret = 0;
  ASSERT_TRUE(store.Undo(caret));
  // The saved text "abcd" was reachable by redo alone, and this insertion discards the redo steps.
  // The undo below returns to the loaded "abc", which still counts as modified because it isn't
  // the saved text.
  store.Insert(3, u"e");
  ASSERT_TRUE(store.Undo(caret));
  EXPECT_EQ(store.ToString(), u"abc");
  EXPECT_TRUE(store.Modified());

  // Clearing the history keeps the modified state as it is.
  store.ClearUndo();
  EXPECT_TRUE(store.Modified());
  EXPECT_FALSE(store.IsUndoAvailable());
  store.SetModified(false);
  store.ClearUndo();
  EXPECT_FALSE(store.Modified());
}

TEST(TextStore, TheUndoHistoryDropsItsOldestStepsBeyondItsLimits) {
  TTextStore store;
  store.SetText(u"");
  // The first limit counts steps and the second bytes, where 0 means no limit.
  store.SetUndoLimits(3, 0);
  // These inserts ask for no merging, so each is a step. The last three are kept, and undoing them
  // leaves "ab".
  for (char16_t c : std::u16string(u"abcde")) store.Insert(store.Length(), std::u16string(1, c));
  EXPECT_EQ(store.UndoLevels(), 3);
  int caret = 0;
  while (store.Undo(caret)) {
  }
  EXPECT_EQ(store.ToString(), u"ab");
  // The unmodified state was among the dropped steps: it cannot come back.
  EXPECT_TRUE(store.Modified());

  // Bytes: 8 characters of two bytes hold four one-character inserts; a
  // larger step alone stays the latest.
  store.SetText(u"");
  store.SetUndoLimits(0, 8);
  for (char16_t c : std::u16string(u"abcdef")) store.Insert(store.Length(), std::u16string(1, c));
  EXPECT_EQ(store.UndoLevels(), 4);
  // Ten characters take 20 bytes, more than the limit. All older steps are dropped, but the latest
  // remains so that it can be undone.
  store.Insert(0, u"0123456789");
  EXPECT_EQ(store.UndoLevels(), 1);
  ASSERT_TRUE(store.Undo(caret));
  EXPECT_EQ(store.ToString(), u"abcdef");
  EXPECT_FALSE(store.Undo(caret));

  // A saved state that is kept stays reachable.
  store.SetText(u"");
  store.SetUndoLimits(2, 0);
  store.Insert(0, u"a");
  store.Insert(1, u"b");
  // Of the three inserts the first is dropped at the limit of two. The state saved here lies
  // between the remaining steps, so undoing "c" reaches it.
  store.SetModified(false);
  store.Insert(2, u"c");
  ASSERT_TRUE(store.Undo(caret));
  EXPECT_FALSE(store.Modified());
}

TEST(TextStore, TellsItsListenersWhatChanged) {
  TTextStore store;
  store.SetText(u"one\ntwo\nthree");
  std::vector<TTextChange> changes;
  QObject::connect(&store, &TTextStore::changed, [&](const TTextChange& c) { changes.push_back(c); });
  QSignalSpy modified(&store, &TTextStore::modificationChanged);
  QSignalSpy undo(&store, &TTextStore::undoAvailable);
  QSignalSpy redo(&store, &TTextStore::redoAvailable);

  store.Replace(2, 9, u"X\nY\nZ");  // "e\ntwo\nt" across lines 0 to 2
  ASSERT_EQ(changes.size(), 1u);
  const TTextChange& c = changes.front();
  // Positions and lines count from 0. The lengths count characters, and the line values count
  // breaks: seven characters with two breaks gave way to five with two.
  EXPECT_EQ(c.Position, 2);
  EXPECT_EQ(c.Removed, 7);
  EXPECT_EQ(c.Added, 5);
  EXPECT_EQ(c.Line, 0);
  EXPECT_EQ(c.RemovedLines, 2);
  EXPECT_EQ(c.AddedLines, 2);
  ASSERT_EQ(modified.count(), 1);
  EXPECT_TRUE(modified.at(0).at(0).toBool());
  // These signals tell of a switch, not of a step: undo has become available, and redo was and
  // remains unavailable.
  EXPECT_EQ(undo.count(), 1);
  EXPECT_EQ(redo.count(), 0);

  int caret = 0;
  store.Undo(caret);
  EXPECT_EQ(store.ToString(), u"one\ntwo\nthree");
  // The undo switches all three at once: the text is unmodified, undo has run out and redo is
  // available.
  EXPECT_EQ(modified.count(), 2);
  EXPECT_EQ(undo.count(), 2);
  EXPECT_EQ(redo.count(), 1);

  // A new text is one change of everything.
  changes.clear();
  store.SetText(u"a\nb");
  ASSERT_EQ(changes.size(), 1u);
  // The old text has 3 + 1 + 3 + 1 + 5 characters, with two breaks.
  EXPECT_EQ(changes[0].Removed, 13);
  EXPECT_EQ(changes[0].RemovedLines, 2);
  EXPECT_EQ(changes[0].Added, 3);
  EXPECT_EQ(changes[0].AddedLines, 1);
  EXPECT_FALSE(store.IsRedoAvailable());
}

TEST(TextStore, FindsAcrossTheGap) {
  TTextStore store;
  store.SetText(u"alpha beta gamma");
  store.Insert(5, u"!");  // the gap now sits in the middle
  const TTextSearch search{u"BETA", false, true};
  // The insertion moved the word from 6 to 7. The search ignores case, so "BETA" finds it.
  EXPECT_EQ(store.Find(search, 0, true), 7);
  // A search forward from behind the start of the match finds nothing, as it doesn't begin again
  // at the top. The one below runs backwards from the end of the text at 17.
  EXPECT_EQ(store.Find(search, 8, true), -1);
  EXPECT_EQ(store.Find(search, 17, false), 7);
}

}  // namespace
}  // namespace qx
