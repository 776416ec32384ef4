// The rich-text action states over fixture documents in a live rich-text
// element: a snapshot of the caret and selection, then the rules.
#include "studio/richtextactions.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QTextCursor>
#include <QTextTable>
#include <functional>
#include <memory>
#include <string>

#include "elements/richtext.h"
#include "foundation/richdoc/richdocqt.h"
#include "studio/actions.h"

namespace qx {
namespace {

// Empty in two cases: the rules made no entry for the name, or the entry leaves Enabled unset.
// Comparing with false therefore fails when the rules said nothing; a command has to be switched
// off explicitly to pass.
std::optional<bool> Enabled(const TRuleResult& r, const char* name) {
  const TActionState* state = r.Find(name);
  return state ? state->Enabled : std::nullopt;
}
std::optional<bool> Checked(const TRuleResult& r, const char* name) {
  const TActionState* state = r.Find(name);
  return state ? state->Checked : std::nullopt;
}

// The document takes ownership of the item; the returned reference is good only as long as the
// document keeps it. With the default start the text continues the current line, so the first text
// of a paragraph needs rsParagraph.
TRichTextItem& AddText(TRichDocument& doc, const std::string& text, int style, int para = 0,
                       TRichItemStart start = rsSameLine) {
  auto item = std::make_unique<TRichTextItem>(text, style);
  item->ParaNo = para;
  item->Start = start;
  return doc.Add(std::move(item));
}

// The caret or selection of one state, set on a document made for it.
struct StateCase {
  // Also the suffix of the test's name, so it must be unique in kStates and made of characters a
  // test name may hold.
  const char* name;
  // Empty leaves the new editor with the document it starts with.
  std::function<void(TRichData&)> document;
  std::function<void(TERichViewEdit&)> select;  // none: no focused editor
  std::function<void(const TRuleResult&)> check;
};

// Puts the caret one character into the word: for "item" found at position p it stands at p + 1,
// between "i" and "t". At p itself a format query would look at the character before the word. A
// missing word ends only this helper, with the failure recorded; the calling test runs on.
void Caret(TERichViewEdit& e, const char* word) {
  QTextCursor c = e.document()->find(QString::fromUtf8(word));
  ASSERT_TRUE(c.hasSelection()) << word;
  c.setPosition(c.selectionStart() + 1);
  e.SetEditCursor(c);
}

// A 1 x 2 table whose cells hold "left" and "right", with cell settings.
void Table(TRichData& d, const std::function<void(TRichTableItem&)>& change, int firstPara = 0) {
  auto t = std::make_unique<TRichTableItem>(1, 2);
  const char* words[] = {"left", "right"};
  // Each cell is emptied first so that it holds just the one paragraph added here. Only the left
  // cell gets firstPara; the right one stays at paragraph style 0.
  for (int c = 0; c < 2; ++c) {
    t->Cell(0, c)->Document.Clear();
    AddText(t->Cell(0, c)->Document, words[c], 0, c == 0 ? firstPara : 0, rsParagraph);
  }
  // The case's settings go in while the table is still owned here; after the move below the local
  // pointer is empty.
  change(*t);
  t->Start = rsParagraph;
  d.Document.Add(std::move(t));
}

// Selects from the start of the left cell to the end of the right one. With fromRight the anchor
// is at the right end and the caret at the left, so the same cells are covered by a selection made
// backwards.
void SelectBothCells(TERichViewEdit& e, bool fromRight) {
  QTextCursor c = e.document()->find("left");
  QTextTable* t = c.currentTable();
  ASSERT_NE(t, nullptr);
  const int a = t->cellAt(0, 0).firstPosition(), b = t->cellAt(0, 1).lastPosition();
  // The first call moves anchor and caret together, the second only the caret, which is what makes
  // a selection out of the two positions.
  c.setPosition(fromRight ? b : a);
  c.setPosition(fromRight ? a : b, QTextCursor::KeepAnchor);
  e.SetEditCursor(c);
}

// Replaces the document's list styles by a single one with one level of the given type, then adds
// a marker and its text. Both carry paragraph style 4, and the text keeps the default rsSameLine
// so that it stays in the marker's paragraph.
void List(TRichData& d, int type) {
  TRichListStyle list;
  TRichListLevel level;
  level.ListType = type;
  level.FormatString = type == ltBullet ? "l" : "%0:s.";
  list.Levels = {level};
  d.Style.ListStyles = {list};
  auto m = std::make_unique<TRichListMarkerItem>();
  m->ParaNo = 4;
  d.Document.Add(std::move(m));
  AddText(d.Document, "item", 0, 4);
}

// One row for each state. The cases run independently, each on an editor of its own, so their
// order does not matter.
const StateCase kStates[] = {
    {"NoFocusedEditor", nullptr, nullptr,
     [](const TRuleResult& r) {
       // Without an editor these must be off, not just left out of the result.
       for (const char* name :
            {"actFormatBold1", "actRVTableInsert", "actRVPlainBullets", "actEditHyperlink", "actRVTableMergeCells"})
         EXPECT_EQ(Enabled(r, name), false) << name;
       EXPECT_EQ(r.Controls.FontName, "");
       EXPECT_EQ(r.Controls.FontSize, "0  (12 pt)");
       for (const char* name : {"actFormatBold1", "actFormatItalic1", "actFormatAlgnLeft1"})
         EXPECT_EQ(Checked(r, name), false) << name;
     }},
    {"BulletedParagraph", [](TRichData& d) { List(d, ltBullet); }, [](TERichViewEdit& e) { Caret(e, "item"); },
     [](const TRuleResult& r) {
       // Both bullet commands are checked in each list case, so that a list of one kind cannot
       // light up the other's button.
       EXPECT_EQ(Checked(r, "actRVPlainBullets"), true);
       EXPECT_EQ(Checked(r, "actRVNumberBullets"), false);
     }},
    {"NumberedParagraph", [](TRichData& d) { List(d, ltDecimal); }, [](TERichViewEdit& e) { Caret(e, "item"); },
     [](const TRuleResult& r) {
       EXPECT_EQ(Checked(r, "actRVPlainBullets"), false);
       EXPECT_EQ(Checked(r, "actRVNumberBullets"), true);
     }},
    {"PlainText", [](TRichData& d) { AddText(d.Document, "words", 0, 0, rsParagraph); },
     [](TERichViewEdit& e) { Caret(e, "words"); },
     [](const TRuleResult& r) {
       EXPECT_EQ(Enabled(r, "actEditHyperlink"), true);
       EXPECT_EQ(Enabled(r, "actRVClearLink"), true);
       EXPECT_EQ(Enabled(r, "actRVTableMergeCells"), false);
       EXPECT_EQ(Checked(r, "actRVVertAlignDefault"), true);
     }},
    {"TextAndPicture",
     [](TRichData& d) {
       AddText(d.Document, "words", 0, 0, rsParagraph);
       auto pic = std::make_unique<TRichPictureItem>();
       pic->FileName = "a.gif";
       d.Document.Add(std::move(pic));
     },
     [](TERichViewEdit& e) {
       // The selection spans the whole document, and so covers the text and the picture together.
       QTextCursor c(e.document());
       c.select(QTextCursor::Document);
       e.SetEditCursor(c);
     },
     [](const TRuleResult& r) {
       for (const char* name : {"actEditHyperlink", "actRVInsertBookmark", "actRVClearLink"})
         EXPECT_EQ(Enabled(r, name), false) << name;
     }},
    {"ListItemTable",
     [](TRichData& d) {
       // The same table as in OrdinaryTable below, except that the left cell's paragraph has style
       // 4, as the items of List do, instead of 0. The expected row and bullet-item states turn
       // round with that one number.
       Table(
           d, [](TRichTableItem&) {}, 4);
     },
     [](TERichViewEdit& e) { Caret(e, "left"); },
     [](const TRuleResult& r) {
       for (const char* name : {"actRVTableInsertRowAbove", "actRVTableInsertColumnLeft", "actRVTableDeleteRows",
                                "actRVTableDeleteColumns", "actRVTableMergeCells"})
         EXPECT_EQ(Enabled(r, name), false) << name;
       EXPECT_EQ(Enabled(r, "actRVInsertBulletItem"), true);
       EXPECT_EQ(Enabled(r, "actRVTableProperties"), true);
     }},
    {"OrdinaryTable", [](TRichData& d) { Table(d, [](TRichTableItem&) {}); },
     [](TERichViewEdit& e) { Caret(e, "left"); },
     [](const TRuleResult& r) {
       EXPECT_EQ(Enabled(r, "actRVTableInsertRowAbove"), true);
       EXPECT_EQ(Enabled(r, "actRVInsertBulletItem"), false);
       EXPECT_EQ(Enabled(r, "actRVTableMergeCells"), false) << "one cell";
       EXPECT_EQ(Checked(r, "actRVVertAlignDefault"), true);
     }},
    {"CellsOfDifferentVerticalAlignment",
     [](TRichData& d) {
       Table(d, [](TRichTableItem& t) {
         // Two alignments that disagree: none of the four buttons may be checked, the default one
         // included.
         t.Cell(0, 0)->VAlign = cvTop;
         t.Cell(0, 1)->VAlign = cvBottom;
       });
     },
     [](TERichViewEdit& e) { SelectBothCells(e, false); },
     [](const TRuleResult& r) {
       for (const char* name :
            {"actRVVertAlignTop", "actRVVertAlignMid", "actRVVertAlignBottom", "actRVVertAlignDefault"})
         EXPECT_EQ(Checked(r, name), false) << name;
       EXPECT_EQ(Enabled(r, "actRVTableMergeCells"), true);
     }},
    {"CellsOfOneVerticalAlignment",
     [](TRichData& d) {
       Table(d, [](TRichTableItem& t) {
         // Both cells agree, so their button is checked. The selection is made from the right,
         // which shows that its direction makes no difference.
         t.Cell(0, 0)->VAlign = cvMiddle;
         t.Cell(0, 1)->VAlign = cvMiddle;
       });
     },
     [](TERichViewEdit& e) { SelectBothCells(e, true); },
     [](const TRuleResult& r) { EXPECT_EQ(Checked(r, "actRVVertAlignMid"), true); }},
    {"CellsSharingAColour",
     [](TRichData& d) {
       Table(d, [](TRichTableItem& t) {
         // The table's own colour differs from the cells', so the check passes only if the cells'
         // shared colour is reported.
         t.Color = 0x808000;
         t.Cell(0, 0)->Color = t.Cell(0, 1)->Color = 0x00FFFF;
       });
     },
     [](TERichViewEdit& e) { SelectBothCells(e, false); },
     [](const TRuleResult& r) { EXPECT_EQ(r.Controls.BackgroundColor, ColorToHtmlName(0x00FFFF)); }},
};

class RichActionStates : public ::testing::TestWithParam<StateCase> {};

// Builds the document, places the caret, takes the snapshot and runs the rules on it; the case's
// check then sees only the rule result. The order is fixed: the selection is looked up in the
// loaded text, and the snapshot reads the selection.
TEST_P(RichActionStates, FromTheCaret) {
  const StateCase& tc = GetParam();
  QWidget window;
  // Owned by the window, which deletes it when the test ends.
  auto* edit = new TERichViewEdit(&window);
  edit->resize(300, 200);
  window.show();
  if (tc.document) {
    // Starts from the editor's own data so that its styles are kept, as the fixture texts refer to
    // text style 0; only the content is cleared.
    TRichData d = edit->Data();
    d.Document.Clear();
    tc.document(d);
    edit->LoadData(d);
  }
  if (tc.select) tc.select(*edit);
  // A case without a selection hands over no editor at all, which stands for "nothing focused",
  // although the widget exists.
  const TRichTextSnapshot s = TakeRichTextSnapshot(tc.select ? edit : nullptr, true);
  TRuleResult r;
  RichTextActionRules(s, r, true);
  tc.check(r);
}

// The rows run as "RichText/RichActionStates.FromTheCaret/PlainText" and so on. The plain tests
// below use the suite name without the prefix, so the two groups do not collide.
INSTANTIATE_TEST_SUITE_P(RichText, RichActionStates, ::testing::ValuesIn(kStates),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(RichActionStates, WithoutAControllerTheListAndTableCommandsAreOff) {
  TRichTextSnapshot s;
  // Set by hand, with no editor behind it: everything the text commands ask for is there, and only
  // the last argument of the rules is false.
  s.Usable = s.HasStyle = s.CanChange = true;
  TRuleResult r;
  RichTextActionRules(s, r, false);
  EXPECT_EQ(Enabled(r, "actFormatBold1"), true);
  EXPECT_EQ(Enabled(r, "actRVPlainBullets"), false);
  EXPECT_EQ(Enabled(r, "actRVTableProperties"), false);
}

TEST(RichActionStates, PopupLayoutNamesCommandsOfTheTable) {
  // Follows the nesting of the layout: an entry starting with ">" opens a sub-menu, "<" closes one
  // and "-" is a separator. One sub-menu with a command in it takes depth from 0 to 1 and back to
  // 0.
  int depth = 0;
  for (const char* entry : RichTextPopupLayout()) {
    const std::string e = entry;
    if (e == "-") continue;
    if (e[0] == '>') {
      ++depth;
      continue;
    }
    if (e == "<") {
      --depth;
      continue;
    }
    EXPECT_NE(FindActionDef(e), nullptr) << e;
  }
  EXPECT_EQ(depth, 0);
  for (const char* name : {"actRVTableMergeCells", "actRVPopupTableSplit", "actRVTableInsert", "actRVInsertBulletList",
                           "actRVInsertBulletItem", "actRVDeleteBulletItem", "actRVPopupVertAlignTop",
                           "actRVCellProperties", "actRVPopupTableRepeat", "actRVParagraphProperties", "actRVFormatItemProperties", "actRVInsertPicture",
                           "actRVInsertBookmark", "actRVClearLink", "actRVInsertLine"})
    EXPECT_TRUE(RichCommandHasOperation(name)) << name;
  // The one command here that has no operation; the name must be spelled as it stands, since the
  // lookup goes by the string.
  EXPECT_FALSE(RichCommandHasOperation("actRVFormatBackGroudPicture"));
  EXPECT_TRUE(RichCommandHasOperation("actFormatBold1"));
  EXPECT_TRUE(RichCommandHasOperation("actEditHyperlink"));
}

}  // namespace
}  // namespace qx
