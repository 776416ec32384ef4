// The list operations of the rich-text editor on bridged documents: which
// paragraphs join, leave or move in a list, how they are grouped for counting,
// what reads back into the model, and one undo step each; and the numbering
// texts of the list-item tables.
#include <gtest/gtest.h>

#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextList>
#include <QTextTable>
#include <string>
#include <vector>

#include "foundation/qtstring.h"
#include "foundation/richdoc/richdocqt.h"
#include "foundation/richdoc/richedit.h"
#include "foundation/richdoc/richnumbers.h"
#include "foundation/tests/richdoc_sample.h"

namespace qx {
namespace {

using test::AddRichItem;
using test::AddRichMarker;
using test::AddRichText;

// Indents grow by 40 per level, with the text 20 beyond the marker: for k = 2 the marker is at 80
// and the text at 100.
TRichListLevel Level(int type, const std::string& format, int k) {
  TRichListLevel l;
  l.ListType = type;
  l.FormatString = format;
  l.MarkerIndent = 40 * k;
  l.LeftIndent = 40 * k + 20;
  return l;
}

// List 0 bullets of three levels, list 1 decimal of three levels; paragraphs given by word.
struct Lists {
  Lists() {
    TRichListStyle bullets, numbers;
    for (int k = 0; k < 3; ++k) {
      bullets.Levels.push_back(Level(ltBullet, "l", k));
      // The placeholder index equals the level, giving "%0:s.", "%1:s." and "%2:s.", so each level
      // shows its own counter.
      numbers.Levels.push_back(Level(ltDecimal, "%" + std::to_string(k) + ":s.", k));
    }
    // The position in this vector is the list number used throughout the tests.
    data.Style.ListStyles = {bullets, numbers};
  }
  // A negative list number makes a plain paragraph. Otherwise the marker is added first and opens
  // the paragraph, and the word follows it.
  void Para(const std::string& word, int list = -1, int level = 0) {
    if (list >= 0) {
      AddRichMarker(data.Document, list, level);
      AddRichText(data.Document, word, 0);
    } else {
      AddRichText(data.Document, word, 0, 0, rsParagraph);
    }
  }
  // Call this after the last Para; paragraphs added later reach the model but not the document.
  void Build() { RichToTextDocument(data, doc); }
  // Gives the paragraph of the first match. The search also matches inside words and ignores case,
  // so a test's words must not occur within earlier ones.
  QTextBlock Block(const std::string& word) { return doc.find(ToQString(word)).block(); }
  QTextCursor Caret(const std::string& word) {
    QTextCursor c = doc.find(ToQString(word));
    // One character into the word without a selection, so the caret is clearly inside this
    // paragraph and not on its border.
    c.setPosition(c.selectionStart() + 1);
    return c;
  }
  // From the start of one word to the end of another.
  QTextCursor Span(const std::string& from, const std::string& to) {
    QTextCursor c(&doc);
    c.setPosition(doc.find(ToQString(from)).selectionStart());
    c.setPosition(doc.find(ToQString(to)).selectionEnd(), QTextCursor::KeepAnchor);
    return c;
  }
  // The result of RichBlockMarker is ignored: for a paragraph without a list the marker keeps
  // ListNo -1, which tests compare against.
  TRichMarker Marker(const std::string& word) {
    TRichMarker m;
    RichBlockMarker(Block(word), m);
    return m;
  }
  // The markers as the model reads them back, in document order.
  std::vector<TRichListMarkerItem> ReadMarkers() {
    TRichData back = data;
    RichFromTextDocument(doc, back);
    std::vector<TRichListMarkerItem> out;
    WalkRichItems(back.Document, [&](const TRichItem& item) {
      // The items are copied because back, which owns them, is gone when the function returns.
      if (item.Kind() == rkListMarker) out.push_back(static_cast<const TRichListMarkerItem&>(item));
    });
    return out;
  }

  TRichData data;
  QTextDocument doc;
};

TEST(RichLists, ApplyingAListGroupsTheParagraphsAndIsOneUndoStep) {
  Lists l;
  l.Para("one");
  l.Para("two");
  l.Para("three");
  l.Build();
  QTextCursor c = l.Span("one", "two");
  // After the styles come the list number, the level, the start number, whether that start number
  // is used, and whether table cells are included.
  RichApplyListStyle(c, l.data.Style, 1, 0, 1, false, false);
  ASSERT_NE(l.Block("one").textList(), nullptr);
  // Paragraphs that count together share one QTextList object, so comparing pointers tests the
  // grouping.
  EXPECT_EQ(l.Block("one").textList(), l.Block("two").textList());
  // itemNumber starts at 0, so 1 is the second paragraph of the list.
  EXPECT_EQ(l.Block("two").textList()->itemNumber(l.Block("two")), 1);
  EXPECT_EQ(l.Block("three").textList(), nullptr);
  EXPECT_EQ(l.Block("one").textList()->format().style(), QTextListFormat::ListDecimal);
  EXPECT_EQ(l.Marker("two"), (TRichMarker{1, 0, false, 1}));
  const auto markers = l.ReadMarkers();
  ASSERT_EQ(markers.size(), 2u);
  EXPECT_EQ(markers[0].ListNo, 1);
  EXPECT_EQ(RichLastUndoName(l.doc), kRichUndoApplyList);
  l.doc.undo();
  EXPECT_EQ(l.Block("one").textList(), nullptr);
  EXPECT_EQ(l.Block("two").textList(), nullptr);
  EXPECT_FALSE(l.doc.isUndoAvailable());
}

TEST(RichLists, TheSelectionEndingAtAParagraphStartLeavesThatParagraphOut) {
  Lists l;
  l.Para("one");
  l.Para("two");
  l.Build();
  QTextCursor c(&l.doc);
  // The anchor stays at the document start and the position is right before the first letter of
  // "two", so no character of that paragraph is selected.
  c.setPosition(l.Block("two").position(), QTextCursor::KeepAnchor);
  EXPECT_EQ(RichSelectedParagraphs(c, false).size(), 1u);
  RichApplyListStyle(c, l.data.Style, 0, 0, 1, false, false);
  EXPECT_NE(l.Block("one").textList(), nullptr);
  EXPECT_EQ(l.Block("two").textList(), nullptr);
}

TEST(RichLists, LevelsAreKeptOrGivenAndTheFirstParagraphMayRestart) {
  const struct {
    const char* what;
    // With -1 each paragraph keeps the level it has, and a plain one gets level 0; any other value
    // here is given to all three.
    int level;
    // The start number 5 is passed in every case but counts only when this is true, and then for
    // the first paragraph alone.
    bool useStart;
    TRichMarker one, two, three;
  } cases[] = {
      {"own levels", -1, false, {1, 0, false, 1}, {1, 2, false, 1}, {1, 1, false, 1}},
      {"one level", 1, false, {1, 1, false, 1}, {1, 1, false, 1}, {1, 1, false, 1}},
      {"restarting", -1, true, {1, 0, true, 5}, {1, 2, false, 1}, {1, 1, false, 1}},
  };
  for (const auto& k : cases) {
    SCOPED_TRACE(k.what);
    Lists l;
    l.Para("one");
    // This and the next paragraph begin in list 0, so applying list 1 also shows that existing
    // markers are replaced.
    l.Para("two", 0, 2);
    l.Para("three", 0, 1);
    l.Build();
    QTextCursor c = l.Span("one", "three");
    RichApplyListStyle(c, l.data.Style, 1, k.level, 5, k.useStart, false);
    EXPECT_EQ(l.Marker("one"), k.one);
    EXPECT_EQ(l.Marker("two"), k.two);
    EXPECT_EQ(l.Marker("three"), k.three);
    const auto markers = l.ReadMarkers();
    ASSERT_EQ(markers.size(), 3u);
    EXPECT_EQ(markers[0].UseStartFrom, k.useStart);
    if (k.useStart) {
      EXPECT_EQ(markers[0].StartFrom, 5);
    }
  }
}

TEST(RichLists, RemovingLeavesTheOthersAndNoIndentBehind) {
  Lists l;
  l.Para("one", 0);
  l.Para("two", 0);
  l.Para("three", 0);
  l.Build();
  QTextCursor c = l.Caret("two");
  RichRemoveLists(c, l.data.Style, false);
  EXPECT_EQ(l.Block("two").textList(), nullptr);
  // Checked on the block as well, since leaving the QTextList could otherwise keep an indent on
  // the paragraph.
  EXPECT_EQ(l.Block("two").blockFormat().indent(), 0);
  EXPECT_NE(l.Block("one").textList(), nullptr);
  EXPECT_NE(l.Block("three").textList(), nullptr);
  // "three" still counts on after "one".
  EXPECT_EQ(l.Block("one").textList(), l.Block("three").textList());
  EXPECT_EQ(l.ReadMarkers().size(), 2u);
  EXPECT_EQ(RichLastUndoName(l.doc), kRichUndoRemoveLists);
}

TEST(RichLists, LevelChangesStayWithinTheLevelsOfTheList) {
  // The lists have levels 0 to 2 and results are clamped to them: from 1 by 5 would be 6 and
  // becomes 2, from 0 by -1 stays 0.
  const struct { int from, delta, to; } cases[] = {{0, 1, 1}, {2, 1, 2}, {0, -1, 0}, {2, -1, 1}, {1, 5, 2}};
  for (const auto& k : cases) {
    SCOPED_TRACE(std::to_string(k.from) + " by " + std::to_string(k.delta));
    Lists l;
    l.Para("item", 0, k.from);
    l.Para("plain");
    l.Build();
    QTextCursor c = l.Span("item", "plain");
    RichChangeListLevels(c, l.data.Style, k.delta);
    EXPECT_EQ(l.Marker("item").Level, k.to);
    // Qt counts list indents from 1, so level 2 appears as indent 3.
    EXPECT_EQ(l.Block("item").textList()->format().indent(), k.to + 1);
    EXPECT_EQ(l.Block("plain").textList(), nullptr);  // paragraphs outside lists stay so
  }
}

TEST(RichLists, AShallowerMarkerEndsTheCountingOfTheDeeperLevel) {
  Lists l;
  l.Para("a", 1, 1);
  l.Para("b", 1, 0);
  l.Para("c", 1, 1);
  l.Build();
  // "a" and "c" are both on level 1, but "b" on level 0 lies between them, so they need separate
  // lists and "c" starts counting again.
  EXPECT_NE(l.Block("a").textList(), l.Block("c").textList());
  // Moving "b" deeper makes the three one run of level 1.
  QTextCursor c = l.Caret("b");
  // A level change has to regroup the neighbours too: "a" and "c" are not selected, yet both end
  // up in one list with "b".
  RichChangeListLevels(c, l.data.Style, 1);
  EXPECT_EQ(l.Block("a").textList(), l.Block("b").textList());
  EXPECT_EQ(l.Block("b").textList(), l.Block("c").textList());
  // Counted from 0, so "c" is now the third item of the joined list.
  EXPECT_EQ(l.Block("c").textList()->itemNumber(l.Block("c")), 2);
}

// A paragraph, then a table whose cell holds a list paragraph.
void WithTable(Lists& l) {
  l.Para("before");
  auto t = std::make_unique<TRichTableItem>(1, 1);
  t->Cell(0, 0)->Document.Clear();
  AddRichMarker(t->Cell(0, 0)->Document, 0, 0);
  AddRichText(t->Cell(0, 0)->Document, "cell", 0);
  AddRichItem(l.data.Document, std::move(t), 0, rsParagraph);
  l.Para("after");
  l.Build();
}

TEST(RichLists, OnlyARecursiveChangeReachesTheParagraphsOfATable) {
  for (bool recursive : {false, true}) {
    SCOPED_TRACE(recursive ? "recursive" : "flat");
    Lists l;
    WithTable(l);
    QTextCursor c = l.Span("before", "after");
    RichApplyListStyle(c, l.data.Style, 1, -1, 1, false, recursive);
    EXPECT_EQ(l.Marker("before").ListNo, 1);
    EXPECT_EQ(l.Marker("after").ListNo, 1);
    // The cell starts in list 0 and stays there in the flat case, even though the selection runs
    // across the whole table.
    EXPECT_EQ(l.Marker("cell").ListNo, recursive ? 1 : 0);
    // The cell counts on its own.
    EXPECT_NE(l.Block("cell").textList(), l.Block("before").textList());
  }
  Lists l;
  WithTable(l);
  QTextCursor c = l.Span("before", "after");
  RichRemoveLists(c, l.data.Style, false);
  EXPECT_EQ(l.Marker("cell").ListNo, 0);
  // The same cursor still spans the table after the first removal, so the two calls differ in the
  // last argument alone.
  RichRemoveLists(c, l.data.Style, true);
  EXPECT_EQ(l.Marker("cell").ListNo, -1);
}

TEST(RichLists, MarkersSetAgainShowTheChangedStyleAndLeaveOtherListsAlone) {
  Lists l;
  l.Para("bullet", 0);
  l.Para("number", 1);
  l.Build();
  // Changed after Build, so the document still shows the old markers until they are set again.
  l.data.Style.ListStyles[0].Levels[0].FormatString = kRichBulletSquare;
  l.data.Style.ListStyles[1].Levels[0].ListType = ltUpperRoman;  // not named: stays as shown
  // With no list numbers given nothing is touched, and not even an empty undo step may appear.
  RichSetListMarkersAgain(l.doc, l.data.Style, {});
  EXPECT_FALSE(l.doc.isUndoAvailable());
  RichSetListMarkersAgain(l.doc, l.data.Style, {0});
  EXPECT_EQ(l.Block("bullet").textList()->format().style(), QTextListFormat::ListSquare);
  EXPECT_EQ(l.Block("number").textList()->format().style(), QTextListFormat::ListDecimal);
  // List number, level and start values stay as they were; the refresh changes how the marker
  // looks.
  EXPECT_EQ(l.Marker("bullet"), (TRichMarker{0, 0, false, 1}));
  EXPECT_EQ(RichLastUndoName(l.doc), kRichUndoListMarkers);
}

TEST(RichLists, AListNotMadeByTheBridgeIsLeftAsItIs) {
  Lists l;
  l.Para("own");
  l.Para("next");
  l.Build();
  QTextCursor own = l.Caret("own");
  // Created through Qt directly, so this list carries no marker of the bridge.
  own.createList(QTextListFormat::ListSquare);
  QTextCursor c = l.Caret("next");
  // Applied to the neighbouring paragraph, where regrouping could wrongly pull in or restyle the
  // foreign list.
  RichApplyListStyle(c, l.data.Style, 0, 0, 1, false, false);
  ASSERT_NE(l.Block("own").textList(), nullptr);
  EXPECT_EQ(l.Block("own").textList()->format().style(), QTextListFormat::ListSquare);
  TRichMarker m;
  EXPECT_FALSE(RichBlockMarker(l.Block("own"), m));
  EXPECT_EQ(m.ListNo, -1);
}

TEST(RichNumbers, RomanAndAlphabeticTexts) {
  // Roman 1994 splits into M, CM, XC and IV; 4000 repeats M, and values below 1 give no text. The
  // letters have no zero digit: 52 is 1 * 26 + 26, so "AZ", 702 is 26 * 26 + 26, so "ZZ", and 703
  // needs a third letter. Values below 1 give "A".
  const struct {
    std::string (*f)(int);
    int n;
    const char* text;
  } cases[] = {
      {IntToRoman, 1994, "MCMXCIV"}, {IntToRoman, 4000, "MMMM"},   {IntToRoman, 0, ""},      {IntToRoman, -5, ""},
      {IntToRoman, 49, "XLIX"},      {IntToRomanLower, 14, "xiv"}, {IntToAlpha, 0, "A"},     {IntToAlpha, 1, "A"},
      {IntToAlpha, 26, "Z"},         {IntToAlpha, 27, "AA"},       {IntToAlpha, 28, "AB"},   {IntToAlpha, 52, "AZ"},
      {IntToAlpha, 53, "BA"},        {IntToAlpha, 702, "ZZ"},      {IntToAlpha, 703, "AAA"}, {IntToAlpha, -3, "A"},
  };
  for (const auto& c : cases) EXPECT_EQ(c.f(c.n), c.text) << c.n;
}

}  // namespace
}  // namespace qx
