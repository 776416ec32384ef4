// The list commands of the controller on a rich-text element in live editing:
// the studio's level shape, the bullets-and-numbering dialog as the commands
// seed and read it (answered by the test), indents, pasted lists brought into
// shape, and one undo step per command.
#include "controller/richtextlists.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QSpinBox>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextList>
#include <functional>
#include <string>

#include "controller/projecthandler.h"
#include "controller/richtextevents.h"
#include "designer/dialogs/listdialogs.h"
#include "elements/richtext.h"
#include "foundation/qtstring.h"
#include "foundation/richdoc/richdocqt.h"
#include "foundation/richdoc/richedit.h"

namespace qx {
namespace {

// Appends one text run with text style 0; the document takes ownership and the reference points at
// the stored item. With the default start the text continues the line of the item before it, as a
// text behind a list marker must; a paragraph without a marker has to pass rsParagraph.
TRichTextItem& AddText(TRichDocument& doc, const std::string& text, int para = 0, TRichItemStart start = rsSameLine) {
  auto item = std::make_unique<TRichTextItem>(text, 0);
  item->ParaNo = para;
  item->Start = start;
  return doc.Add(std::move(item));
}

// Adds just the marker. The text of the paragraph has to follow as a same-line item, which is how
// InList pairs the two calls.
void AddMarker(TRichDocument& doc, int list, int level, int para = 0) {
  auto m = std::make_unique<TRichListMarkerItem>();
  m->ListNo = list;
  m->Level = level;
  m->ParaNo = para;
  doc.Add(std::move(m));
}

// What the dialog was given, and what the test chooses in it.
struct DialogAnswer {
  // Handed back to the command as the dialog's result; false stands for Cancel.
  bool ok = true;
  // Runs after the seeded state has been recorded, so the values below show what the command put
  // in and not what the test chose.
  std::function<void(TRV_NewListItemForm&)> choose;
  // Counts the openings, so a test can tell that one command asked exactly once.
  int shown = 0;
  bool bulletPage = false, numberPage = false;
  // -1 means not recorded yet; the form's own values seen in these tests start at 0.
  int activePage = -1, bulletKind = -1, numberKind = -1, startFrom = -1;
};

// Runs the commands against a real editor in a shown window, with the dialog runner replaced by a
// function that fills in and closes the form at once. Without that replacement a test would depend
// on the runner installed outside it.
class RichLists : public ::testing::Test {
protected:
  // The editor has to exist before the handler is attached to it, and the old runner has to be
  // saved before the new one overwrites it.
  void SetUp() override {
    SetRichTextHost({});
    window.resize(400, 300);
    // The window is the parent and deletes the editor, so there is no delete in TearDown.
    edit = new TERichViewEdit(&window);
    edit->setGeometry(10, 10, 300, 200);
    handler.AttachRichTextEvents(edit);
    window.show();
    QApplication::processEvents();
    savedRunner = ListDialogRunner();
    // The function captures the fixture and writes into its current answer, so a test may replace
    // the whole answer between two commands without installing the runner again.
    ListDialogRunner() = [this](TRV_NewListItemForm& form) {
      ++answer.shown;
      answer.bulletPage = form.BulletPageVisible();
      answer.numberPage = form.NumberPageVisible();
      answer.activePage = form.ActivePage();
      answer.bulletKind = form.GetBulletKind();
      answer.numberKind = form.GetNumberKind();
      answer.startFrom = form.StartFrom()->value();
      if (answer.choose) answer.choose(form);
      return answer.ok;
    };
  }
  // Needed because the installed function refers to this fixture object, which is gone after the
  // test; a later dialog would otherwise call into a destroyed object.
  void TearDown() override { ListDialogRunner() = savedRunner; }

  // Paragraphs "first", "second" and "third" on the element's own style sheet.
  void Plain() {
    // Works on a copy of the editor's data, so the style sheet survives and just the document
    // content is exchanged.
    TRichData d = edit->Data();
    d.Document.Clear();
    for (const char* word : {"first", "second", "third"}) AddText(d.Document, word, 0, rsParagraph);
    edit->LoadData(d);
  }
  // The three paragraphs in List at the given levels (-1: none).
  void InList(const TRichListStyle& list, int a, int b, int c) {
    TRichData d = edit->Data();
    // Replaces all list styles by this one, so list number 0 in the tests that use this helper is
    // the given list.
    d.Style.ListStyles = {list};
    d.Document.Clear();
    const std::pair<const char*, int> paras[] = {{"first", a}, {"second", b}, {"third", c}};
    for (const auto& [word, level] : paras) {
      // A list paragraph is a marker followed by text on the same line; a paragraph outside the
      // list has no marker and therefore starts itself with rsParagraph.
      if (level >= 0) {
        AddMarker(d.Document, 0, level);
        AddText(d.Document, word);
      } else {
        AddText(d.Document, word, 0, rsParagraph);
      }
    }
    edit->LoadData(d);
  }
  // Finds the first occurrence from the start of the document, so the words of a test have to be
  // distinct. A failed ASSERT leaves just this helper, and the calling test goes on.
  void Caret(const char* word) {
    QTextCursor c = edit->document()->find(QString::fromUtf8(word));
    ASSERT_TRUE(c.hasSelection()) << word;
    // One character into the word, so the caret is clearly inside the paragraph and not at its
    // edge.
    c.setPosition(c.selectionStart() + 1);
    edit->SetEditCursor(c);
  }
  void Select(const char* from, const char* to) {
    QTextCursor c(edit->document());
    c.setPosition(edit->document()->find(QString::fromUtf8(from)).selectionStart());
    c.setPosition(edit->document()->find(QString::fromUtf8(to)).selectionEnd(), QTextCursor::KeepAnchor);
    edit->SetEditCursor(c);
  }
  // Reads the marker from the live text document, so it shows what a command did there. The tests
  // take ListNo -1 as "in no list".
  TRichMarker Marker(const char* word) {
    TRichMarker m;
    RichBlockMarker(edit->document()->find(QString::fromUtf8(word)).block(), m);
    return m;
  }
  // Looks up the paragraph's list number in the editor's style sheet. The result refers to the
  // stored entry and is no copy, so read it before running another command that may change the
  // list styles.
  const TRichListStyle& ListOf(const char* word) {
    const int no = Marker(word).ListNo;
    EXPECT_GE(no, 0) << word;
    // With no list the expectation above has already failed; entry 0 then stands in, so that no
    // negative index is looked up.
    return edit->Data().Style.ListStyles.at(no < 0 ? 0 : no);
  }
  // Writes one letter per level, which makes the cycle readable: disc gives "l", square gives "n",
  // and the circle, whose own text is a different one, is written as "o". A list with fewer levels
  // than count gives a shorter string.
  static std::string Bullets(const TRichListStyle& list, int count = 4) {
    std::string out;
    for (int k = 0; k < count && k < static_cast<int>(list.Levels.size()); ++k) {
      const std::string& f = list.Levels[k].FormatString;
      out += f == kRichBulletCircle ? "o" : f;
    }
    return out;
  }

  // Declared ahead of the window, so it is destroyed after the window and its editor; members go
  // in reverse order.
  TProjectHandler handler;
  QWidget window;
  TERichViewEdit* edit = nullptr;
  DialogAnswer answer;
  std::function<bool(TRV_NewListItemForm&)> savedRunner;
};

// Checks the numbers of a level for a step of 40: the marker stands at level times step, the text
// 20 further. Level 3 gives 3 * 40 = 120 and 140, level 2 gives 80 and 100.
TEST(RichListShape, LevelsOfTheStudiosLists) {
  const TRichListLevel bullet = MakeBulletLevel(3, 5, 40);
  EXPECT_EQ(bullet.ListType, ltBullet);
  EXPECT_EQ(bullet.MarkerIndent, 120);
  EXPECT_EQ(bullet.LeftIndent, 140);
  EXPECT_EQ(bullet.FirstIndent, 0);
  EXPECT_EQ(bullet.MarkerAlignment, raLeft);
  EXPECT_EQ(bullet.FontName, "Wingdings");
  EXPECT_EQ(bullet.FontSize, 7);
  EXPECT_EQ(bullet.Charset, 2);
  // Variant 5 wraps round the three bullets: 5 mod 3 = 2, the square.
  EXPECT_EQ(bullet.FormatString, kRichBulletSquare);
  // A start below 1 is raised to 1, so 0 and -4 both give 1, while 3 stays.
  for (const auto& [start, shown] : {std::pair{0, 1}, {-4, 1}, {3, 3}}) {
    const TRichListLevel number = MakeNumberLevel(2, ltUpperRoman, start, 40);
    EXPECT_EQ(number.FontName, "Verdana");
    EXPECT_EQ(number.FontSize, 10);
    // The number text refers to the level by its own index, counted from 0.
    EXPECT_EQ(number.FormatString, "%2:s.");
    EXPECT_EQ(number.StartFrom, shown) << start;
    EXPECT_EQ(number.MarkerIndent, 80);
    EXPECT_EQ(number.LeftIndent, 100);
  }
  // The wrap has to work below zero too: -1 is the square and -2 the circle. The plain % of C++
  // would give a negative remainder there.
  for (const auto& [v, bulletText] : {std::pair{0, kRichBulletDisc},
                                      {1, kRichBulletCircle},
                                      {2, kRichBulletSquare},
                                      {3, kRichBulletDisc},
                                      {-1, kRichBulletSquare},
                                      {-2, kRichBulletCircle}})
    EXPECT_EQ(BulletOfVariant(v), bulletText) << v;
  const TRichListStyle list = MakeNumberList(ltDecimal, 1, 16, 40);
  EXPECT_EQ(list.Levels.size(), 16u);
  EXPECT_FALSE(list.Standard);
}

// GetListKind gives the kind of one level, counted from 1 in the order of the dialog's choices,
// and tells of the list as a whole whether it is numbered.
TEST(RichListShape, ListKinds) {
  TRichStyleSheet sheet;
  TRichListStyle bullets;
  // The last entry is the letter "o", which is not the circle's text; it is a bullet the dialog
  // doesn't offer and has to read as kind 0.
  for (const char* b : {kRichBulletDisc, kRichBulletCircle, kRichBulletSquare, "o"}) {
    TRichListLevel l;
    l.FormatString = b;
    bullets.Levels.push_back(l);
  }
  TRichListStyle numbers;
  for (int type : {ltDecimal, ltUpperRoman, ltUpperAlpha, ltLowerAlpha, ltLowerRoman}) {
    TRichListLevel l;
    l.ListType = type;
    numbers.Levels.push_back(l);
  }
  // Levels 0 to 3 are bullets and level 4 is decimal. That one number level makes the list count
  // as numbered, even when asked about level 3.
  TRichListStyle mixed = bullets;
  mixed.Levels.push_back(numbers.Levels[0]);
  sheet.ListStyles = {bullets, numbers, mixed};
  // A level out of range gives kind 0 but still tells whether the list is numbered (0/9 and 2/-1);
  // a list number out of range leaves that open as nullopt (5 and -1).
  const struct {
    int list, level, kind;
    std::optional<bool> numbered;
  } cases[] = {
      {0, 0, 1, false}, {0, 1, 2, false}, {0, 2, 3, false}, {0, 3, 0, false},        {1, 0, 1, true},
      {1, 1, 2, true},  {1, 2, 3, true},  {1, 3, 4, true},  {1, 4, 5, true},         {2, 3, 0, true},
      {2, 9, 0, true},  {2, -1, 0, true}, {0, 9, 0, false}, {5, 0, 0, std::nullopt}, {-1, 0, 0, std::nullopt},
  };
  for (const auto& c : cases) {
    // Starts at a value no case expects, so a kind of 0 has to come from the call.
    int kind = -1;
    std::optional<bool> numbered;
    GetListKind(sheet, c.list, c.level, kind, numbered);
    EXPECT_EQ(kind, c.kind) << c.list << "/" << c.level;
    EXPECT_EQ(numbered, c.numbered) << c.list << "/" << c.level;
  }
}

TEST_F(RichLists, PlainBulletsOnAPlainParagraphCycleTheBulletsOverTheLevels) {
  Plain();
  Caret("second");
  // Both flags start opposite to the expected result, so the checks below hold only if the command
  // writes them.
  bool plain = false, numbering = true;
  EXPECT_TRUE(handler.SetPlainBullets(edit, plain, numbering, true));
  EXPECT_TRUE(plain);
  EXPECT_FALSE(numbering);
  EXPECT_EQ(Marker("second"), (TRichMarker{0, 0, false, 1}));
  EXPECT_EQ(Marker("first").ListNo, -1);
  const TRichListStyle& list = ListOf("second");
  EXPECT_EQ(list.Levels.size(), 16u);
  EXPECT_FALSE(list.Standard);
  // Level 0 has the disc, then circle and square follow, and level 3 is the disc again.
  EXPECT_EQ(Bullets(list), "lonl");
  EXPECT_EQ(RichLastUndoName(*edit->document()), kRichUndoApplyList);
  // Off again: the paragraph leaves the list.
  EXPECT_TRUE(handler.SetPlainBullets(edit, plain, numbering, false));
  EXPECT_FALSE(plain);
  EXPECT_EQ(Marker("second").ListNo, -1);
  // Each was one step.
  edit->document()->undo();
  // The first undo takes back the switching off, the second the switching on.
  EXPECT_EQ(Marker("second").ListNo, 0);
  edit->document()->undo();
  EXPECT_EQ(Marker("second").ListNo, -1);
}

// The second command has to find the equal style already in the sheet and use it again; adding one
// per command would let the sheet grow and split the numbering.
TEST_F(RichLists, NumberingTwiceOnDifferentParagraphsAddsOneListStyle) {
  Plain();
  const std::size_t before = edit->Data().Style.ListStyles.size();
  bool plain = true, numbering = false;
  Caret("first");
  handler.SetNumbering(edit, plain, numbering, true);
  EXPECT_FALSE(plain);
  EXPECT_TRUE(numbering);
  Caret("third");
  handler.SetNumbering(edit, plain, numbering, true);
  EXPECT_EQ(edit->Data().Style.ListStyles.size(), before + 1);
  EXPECT_EQ(Marker("first").ListNo, Marker("third").ListNo);
  // The two count as one list.
  EXPECT_EQ(edit->document()->find("third").block().textList()->itemNumber(edit->document()->find("third").block()), 1);
  // Looks at a deep level too, since the command defines all levels and not just the one in use.
  const TRichListLevel& level = ListOf("third").Levels[4];
  EXPECT_EQ(level.ListType, ltDecimal);
  EXPECT_EQ(level.FormatString, "%4:s.");
}

// The form's kinds are one higher than those of GetListKind: 1 is "none", 2 the first choice, and
// 0 is seen on the page that doesn't match the paragraph's list. The circle, kind 2, is therefore
// seeded as 3; choosing 4 gives the square.
TEST_F(RichLists, TheDialogSeedsAndAppliesTheChosenList) {
  const TRichListStyle bullets = MakeBulletList(0, 16, 40);
  const TRichListStyle decimals = MakeNumberList(ltDecimal, 1, 16, 40);
  const struct {
    const char* what;
    const TRichListStyle* list;  // nil: plain paragraphs
    int level;                   // of "second"
    bool itemOnly;
    std::function<void(TRV_NewListItemForm&)> choose;
    // What the dialog was given.
    bool bulletPage, numberPage;
    // Page 0 has the bullets and page 1 the numbers; a paragraph without a list opens on the
    // bullets with "none" on both pages.
    int activePage, bulletKind, numberKind;
    // What the paragraph is afterwards: "" no list, else the bullets of levels 0-3 or the number type.
    std::string shown;
    int type;
    bool plain, numbering;
  } cases[] = {
      {"chosen bullet at level 1", &bullets, 1, false, [](TRV_NewListItemForm& f) { f.SetBulletKind(4); }, true, true,
       0, 3, 0, "onlo", ltBullet, true, false},
      {"none of the bullets", &bullets, 0, false, [](TRV_NewListItemForm& f) { f.SetBulletKind(1); }, true, true, 0, 2,
       0, "", -1, false, false},
      {"none of the numbers", &decimals, 0, false, [](TRV_NewListItemForm& f) { f.SetNumberKind(1); }, true, true, 1, 0,
       2, "", -1, false, false},
      {"upper Roman for a plain paragraph", nullptr, 0, false,
       [](TRV_NewListItemForm& f) {
         f.SetActivePage(1);
         f.SetNumberKind(3);
       },
       true, true, 0, 1, 1, "num", ltUpperRoman, false, true},
      {"item properties of a numbered paragraph", &decimals, 0, true,
       [](TRV_NewListItemForm& f) { f.SetNumberKind(6); }, false, true, 1, 0, 2, "num", ltLowerRoman, false, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    if (c.list)
      InList(*c.list, 0, c.level, c.level + 1);
    else
      Plain();
    Caret("second");
    // A new answer for each case, so the opening count starts at 0 again and nothing recorded
    // earlier is left.
    answer = DialogAnswer();
    answer.choose = c.choose;
    bool plain = !c.plain, numbering = !c.numbering;
    EXPECT_TRUE(handler.BulletsAndNumbering(edit, plain, numbering, c.itemOnly));
    EXPECT_EQ(answer.shown, 1);
    EXPECT_EQ(answer.bulletPage, c.bulletPage);
    EXPECT_EQ(answer.numberPage, c.numberPage);
    EXPECT_EQ(answer.activePage, c.activePage);
    EXPECT_EQ(answer.bulletKind, c.bulletKind);
    EXPECT_EQ(answer.numberKind, c.numberKind);
    // The lists here start at 1 and the markers have no start of their own; the plain paragraph is
    // seeded with 1 as well.
    EXPECT_EQ(answer.startFrom, 1);
    EXPECT_EQ(plain, c.plain);
    EXPECT_EQ(numbering, c.numbering);
    const TRichMarker m = Marker("second");
    // After "none" there is no list to look at, so the remaining checks are skipped.
    if (c.shown.empty()) {
      EXPECT_EQ(m.ListNo, -1);
      continue;
    }
    ASSERT_GE(m.ListNo, 0);
    EXPECT_EQ(m.Level, c.list ? c.level : 0);  // each paragraph keeps its level
    const TRichListStyle& list = edit->Data().Style.ListStyles[m.ListNo];
    if (c.type == ltBullet)
      EXPECT_EQ(Bullets(list), c.shown);
    else
      EXPECT_EQ(list.Levels[0].ListType, c.type);
    // Only the caret's paragraph: the nested one after it keeps its list.
    if (c.list) {
      EXPECT_EQ(Marker("third").ListNo, 0);
      EXPECT_EQ(Marker("third").Level, c.level + 1);
    }
  }
}

// The choice made in the form would take the paragraph out of its list, so a command that ignored
// the result would show up here. Both flags come back false on Cancel.
TEST_F(RichLists, CancelledDialogChangesNothing) {
  InList(MakeBulletList(0, 16, 40), 0, 0, 0);
  Caret("second");
  answer.ok = false;
  answer.choose = [](TRV_NewListItemForm& f) { f.SetBulletKind(1); };
  bool plain = true, numbering = true;
  EXPECT_FALSE(handler.BulletsAndNumbering(edit, plain, numbering, false));
  EXPECT_FALSE(plain);
  EXPECT_FALSE(numbering);
  EXPECT_EQ(Marker("second").ListNo, 0);
  // Loading the document leaves no undo step of its own, so an available one could only come from
  // the cancelled command.
  EXPECT_FALSE(edit->document()->isUndoAvailable());
}

TEST_F(RichLists, TheDialogStartsFromTheOwnStartOfARestartingParagraph) {
  TRichData d = edit->Data();
  // The list itself starts at 1; only the marker below says 7, so the seeded value shows which of
  // the two was read.
  d.Style.ListStyles = {MakeNumberList(ltDecimal, 1, 16, 40)};
  d.Document.Clear();
  auto m = std::make_unique<TRichListMarkerItem>();
  m->UseStartFrom = true;
  m->StartFrom = 7;
  d.Document.Add(std::move(m));
  AddText(d.Document, "seventh");
  edit->LoadData(d);
  Caret("seventh");
  answer.choose = [](TRV_NewListItemForm& f) {
    // Keeps the decimal numbers, so that just the start changes.
    f.SetNumberKind(2);
    f.SetStartFrom(3);
  };
  bool plain = false, numbering = false;
  EXPECT_TRUE(handler.BulletsAndNumbering(edit, plain, numbering, false));
  EXPECT_EQ(answer.startFrom, 7);
  // The chosen start goes into the list's levels.
  EXPECT_EQ(ListOf("seventh").Levels[0].StartFrom, 3);
}

TEST_F(RichLists, IndentsStayWithinTheLevelsAndTheLargestIndent) {
  InList(MakeBulletList(0, 16, 40), 0, -1, -1);
  Caret("first");
  // More increases than there are levels: 15 of them lead from level 0 to 15, the last of 16, and
  // the other five have to be ignored.
  for (int i = 0; i < 20; ++i) handler.ChangeListIndent(edit, true);
  const TRichMarker deep = Marker("first");
  EXPECT_EQ(deep.ListNo, 0);
  EXPECT_EQ(deep.Level, 15);
  EXPECT_LE(edit->document()->find("first").block().textList()->format().indent(), 16);
  // At level 15 the text stands at 15 * 40 + 20 = 620, still within 16 * 40 = 640.
  EXPECT_LE(handler.CurrentParaLeftIndent(edit), handler.MaxListIndent());
  EXPECT_EQ(handler.MaxListIndent(), 640);
  EXPECT_EQ(RichLastUndoName(*edit->document()), kRichUndoListIndent);
  // One step each; the increases beyond the deepest level changed nothing.
  edit->document()->undo();
  // One undo leads to 14; had the ignored increases left steps, the level would still be 15.
  EXPECT_EQ(Marker("first").Level, 14);
  for (int i = 0; i < 20; ++i) handler.ChangeListIndent(edit, false);
  EXPECT_EQ(Marker("first").Level, 0);
  // A decrease at level 0 has nowhere to go and leaves the level at 0.
  handler.ChangeListIndent(edit, false);
  EXPECT_EQ(Marker("first").Level, 0);
}

// The list has just levels 0 and 1, so moving from 1 to 2 needs a list of all 16. The bullet of
// the level left behind decides where the cycle stands.
TEST_F(RichLists, AListWithoutTheTargetLevelBecomesABulletListOfAllLevels) {
  TRichListStyle shallow;
  for (int k = 0; k < 2; ++k) shallow.Levels.push_back(MakeBulletLevel(k, 2 + k, 40));  // "n", "l"
  InList(shallow, 1, -1, -1);
  Caret("first");
  handler.ChangeListIndent(edit, true);
  const TRichMarker m = Marker("first");
  EXPECT_EQ(m.Level, 2);
  const TRichListStyle& list = ListOf("first");
  EXPECT_EQ(list.Levels.size(), 16u);
  // Level 1 keeps its "l"; the others cycle on from it.
  EXPECT_EQ(Bullets(list), "nlon");
}

// Marker indents are rounded to the step of 40 and the text is put 20 further: 37 becomes 40 and
// 85 becomes 80. The level's index plays no part, as level 0 ends at 40 and not at 0.
TEST_F(RichLists, PastedListsAreBroughtIntoTheStudiosShape) {
  TRichListStyle pasted;
  TRichListLevel a;
  a.MarkerIndent = 37;
  a.LeftIndent = 50;
  a.FormatString = "o";
  a.FontName = "Symbol";
  TRichListLevel b;
  b.ListType = ltDecimal;
  b.FormatString = "%1:s)";
  b.MarkerIndent = 85;
  b.FontName = "Arial";
  b.FontSize = 12;
  pasted.Levels = {a, b};
  InList(pasted, 0, 1, -1);
  handler.NormalizeListStyles(edit);
  const TRichListStyle& list = edit->Data().Style.ListStyles[0];
  EXPECT_EQ(list.Levels[0].MarkerIndent, 40);
  EXPECT_EQ(list.Levels[0].LeftIndent, 60);
  EXPECT_EQ(list.Levels[1].MarkerIndent, 80);
  EXPECT_EQ(list.Levels[1].LeftIndent, 100);
  // The foreign bullet becomes the disc, and font and size change with it, since the bullet's
  // letter shows as a disc only in the symbol font.
  EXPECT_EQ(list.Levels[0].FormatString, kRichBulletDisc);
  EXPECT_EQ(list.Levels[0].FontName, "Wingdings");
  EXPECT_EQ(list.Levels[0].FontSize, 7);
  EXPECT_EQ(list.Levels[1].FontName, "Verdana");
  EXPECT_EQ(list.Levels[1].FontSize, 10);
  EXPECT_EQ(list.Levels[1].FormatString, "%1:s)");  // the number text stays
  // The markers read back as they were.
  TRichData back = edit->Data();
  // Reads the text document into a copy, so the editor's own data stays as it is for the checks
  // after it.
  RichFromTextDocument(*edit->document(), back);
  std::vector<std::pair<int, int>> markers;
  WalkRichItems(back.Document, [&](const TRichItem& item) {
    if (item.Kind() == rkListMarker)
      markers.emplace_back(static_cast<const TRichListMarkerItem&>(item).ListNo,
                           static_cast<const TRichListMarkerItem&>(item).Level);
  });
  // The third paragraph has no marker, so two entries are expected, with list and level as loaded.
  EXPECT_EQ(markers, (std::vector<std::pair<int, int>>{{0, 0}, {0, 1}}));
  // A list in shape already changes nothing.
  const int steps = edit->document()->availableUndoSteps();
  handler.NormalizeListStyles(edit);
  EXPECT_EQ(edit->document()->availableUndoSteps(), steps);
}

// Rounds to the nearest step of 40, halves upwards, and holds the result within 0 and 16: 19 gives
// 0, 20 gives 1, 100 is 2.5 steps and gives 3, 700 would be 18 and gives 16.
TEST_F(RichLists, LevelFromIndentRoundsTheParagraphsIndent) {
  const struct { int indent, level; } cases[] = {{0, 0}, {-30, 0}, {19, 0}, {20, 1}, {100, 3}, {700, 16}, {4000, 16}};
  for (const auto& c : cases) {
    TRichData d = edit->Data();
    // Makes index 8 the last paragraph style, so the indent under test has a style of its own and
    // the text can name it.
    d.Style.ParaStyles.resize(9);
    d.Style.ParaStyles[8].LeftIndent = c.indent;
    d.Document.Clear();
    AddText(d.Document, "indented", 8, rsParagraph);
    edit->LoadData(d);
    Caret("indented");
    // The indent is reported as it is, even when negative or beyond the largest list indent; the
    // limits belong to the level.
    EXPECT_EQ(handler.CurrentParaLeftIndent(edit), c.indent);
    EXPECT_EQ(handler.LevelFromIndent(edit), c.level) << c.indent;
  }
  // Plain bullets there start at the deepest level there is.
  bool plain = false, numbering = false;
  handler.SetPlainBullets(edit, plain, numbering, true);
  // The last case left an indent of 4000, whose level is 16, but a list has levels 0 to 15; the
  // command has to stop at 15.
  EXPECT_EQ(Marker("indented").Level, 15);
}

}  // namespace
}  // namespace qx
