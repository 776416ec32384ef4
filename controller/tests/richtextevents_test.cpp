// The controller's rich-text handlers on a rich-text element outside a design
// surface (live editing): conversions with the pending values, the format bar
// following the caret, the background colour shown, pasted list levels,
// pictures, the Tab and menu keys, and the drawing of links and checkpoints.
#include "controller/richtextevents.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QBuffer>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QMimeData>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextTable>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "controller/projecthandler.h"
#include "controller/tests/controllerfixture.h"
#include "designer/pageform.h"
#include "elements/richtext.h"
#include "foundation/gui/winutils.h"
#include "foundation/nativepath.h"
#include "foundation/pathfuncs.h"
#include "foundation/qtstring.h"
#include "foundation/richdoc/richdocqt.h"
#include "foundation/richdoc/richedit.h"

namespace qx {
namespace {

// A TColor holds red in its lowest byte, then green, then blue. 0x00FFFF is therefore red and
// green without blue, which is yellow, and 0xFFFF00 is aqua.
constexpr TColor kYellow = 0x00FFFF;
constexpr TColor kSilver = 0xC0C0C0;
constexpr TColor kAqua = 0xFFFF00;
constexpr TColor kTeal = 0x808000;

// The document takes ownership of the item. The returned reference lets a caller set further
// fields, such as Tag or Checkpoint, before the document is loaded. With the default start the
// text continues the current paragraph; rsParagraph begins a new one.
TRichTextItem& AddText(TRichDocument& doc, const std::string& text, int style, int para = 0,
                       TRichItemStart start = rsSameLine) {
  auto item = std::make_unique<TRichTextItem>(text, style);
  item->ParaNo = para;
  item->Start = start;
  return doc.Add(std::move(item));
}

// What the handlers show on the main window.
struct FormatBar {
  TProjectHandler* handler = nullptr;
  int styleItems = 4;
  // Starts at a value that differs from -1, which stands for "no item", so a combo that was never
  // set can be told from one that was emptied.
  int styleItem = -2;
  std::string fontName, fontSize;
  bool bold = false, italic = false, underline = false, strike = false;
  int alignment = -1;
  TColor fontColor = -1, backColor = -1;
  bool plain = false, numbering = false;
  // The counter goes up at begin and down at end and must return to 0. The number of begins shows
  // that there were updates at all, as a counter at 0 alone would not.
  int counter = 0, begins = 0;
  std::vector<bool> syncing;  // SyncingFormatBar as each control was set
  std::vector<std::string> calls;

  // The hooks keep a pointer to this object, so it must stay where it is and live for as long as
  // they are installed.
  TRichTextHost Make() {
    TRichTextHost h;
    h.BeginFormatControlsUpdate = [this] {
      ++counter;
      ++begins;
    };
    h.EndFormatControlsUpdate = [this] { --counter; };
    h.UpdateRichTextActions = [this](QWidget*, bool popup) { calls.push_back(popup ? "update popup" : "update"); };
    // Calls are logged as text with their arguments, so one comparison checks both what was called
    // and in which order.
    h.PopupRichTextMenu = [this](const QPoint& at) {
      calls.push_back("popup " + std::to_string(at.x()) + "," + std::to_string(at.y()));
    };
    h.EnableItemProperties = [this](bool on) { calls.push_back(on ? "item properties on" : "item properties off"); };
    h.ShowStyleItem = [this](int i) { styleItem = i; };
    h.StyleItemCount = [this] { return styleItems; };
    // The flag is sampled here, at the moment the handler fills in the font name.
    h.ShowFontName = [this](const std::string& n) {
      fontName = n;
      syncing.push_back(handler && handler->SyncingFormatBar);
    };
    h.ShowFontSize = [this](const std::string& s) { fontSize = s; };
    h.ShowStyleMarks = [this](bool b, bool i, bool u, bool s) { bold = b, italic = i, underline = u, strike = s; };
    h.ShowFontColor = [this](TColor c) { fontColor = c; };
    h.ShowBackColor = [this](TColor c) { backColor = c; };
    h.ShowAlignment = [this](int a) { alignment = a; };
    h.ShowListMarks = [this](bool p, bool n) { plain = p, numbering = n; };
    h.BulletImages = [] { return DrawBulletImages(); };
    h.TableCommand = [this](QWidget*, int code) { calls.push_back("table " + std::to_string(code)); };
    return h;
  }
};

class RichEvents : public ::testing::Test {
protected:
  void SetUp() override {
    bar.handler = &handler;
    SetRichTextHost(bar.Make());
    window.resize(400, 300);
    // The window owns the editor and deletes it.
    edit = new TERichViewEdit(&window);
    edit->setGeometry(10, 10, 300, 200);
    handler.AttachRichTextEvents(edit);
    window.show();
    // Lets the events of showing the window run before the test starts to count or compare.
    QApplication::processEvents();
  }
  // The installed hooks point into the fixture's bar, so they are replaced before the fixture goes
  // away.
  void TearDown() override { SetRichTextHost({}); }

  // Style 0 Verdana 10, 4 Arial 14 bold; paragraphs "plain words" (left) and "big" (centered).
  void LoadTwoStyles() {
    // Data() is copied, changed and loaded back. The new style is appended behind the four default
    // ones, numbers 0 to 3, and so gets number 4.
    TRichData d = edit->Data();
    TRichTextStyle big;
    big.FontName = "Arial";
    big.Size = 14;
    big.Bold = true;
    d.Style.TextStyles.push_back(big);
    d.Document.Clear();
    AddText(d.Document, "plain words", 0, 0, rsParagraph);
    AddText(d.Document, "big", 4, 1, rsParagraph);
    edit->LoadData(d);
  }

  // With the default offset the caret stands behind the first letter, inside the word, so that the
  // word's own style counts and not that of the text before it. The events are processed so that
  // the format bar has followed before the test looks at it.
  void PutCaret(const char* word, int offset = 1) {
    QTextCursor c = edit->document()->find(QString::fromUtf8(word));
    ASSERT_TRUE(c.hasSelection()) << word;
    c.setPosition(c.selectionStart() + offset);
    edit->SetEditCursor(c);
    QApplication::processEvents();
  }
  // The cursor that find() returns has the word selected, and it is handed to the editor with that
  // selection.
  void SelectWord(const char* word) {
    QTextCursor c = edit->document()->find(QString::fromUtf8(word));
    ASSERT_TRUE(c.hasSelection()) << word;
    edit->SetEditCursor(c);
    QApplication::processEvents();
  }
  // Qt's charFormat() describes the character before the cursor, so the position is moved one past
  // the start of the word.
  int StyleOf(const char* word) {
    QTextCursor c = edit->document()->find(QString::fromUtf8(word));
    c.setPosition(c.selectionStart() + 1);
    return RichTextStyleNoOf(c.charFormat());
  }

  // Members are destroyed from the last to the first: the window goes with its editor while the
  // handler and the bar it reports to still exist.
  TProjectHandler handler;
  FormatBar bar;
  QWidget window;
  TERichViewEdit* edit = nullptr;
};

// --- format bar ------------------------------------------------------------

TEST_F(RichEvents, FormatBarFollowsTheCaret) {
  LoadTwoStyles();
  PutCaret("big");
  EXPECT_EQ(bar.fontName, "Arial");
  // The size is shown as a step with the points in brackets: 14 points is step 4, 10 points is
  // step 2.
  EXPECT_EQ(bar.fontSize, "4  (14 pt)");
  EXPECT_TRUE(bar.bold);
  EXPECT_EQ(bar.alignment, raCenter);
  // Style 4 has no entry in a combo of four items, whose last index is 3, so -1 is expected here.
  EXPECT_EQ(bar.styleItem, 4 < bar.styleItems ? 4 : -1);
  PutCaret("words");
  EXPECT_EQ(bar.fontName, "Verdana");
  EXPECT_EQ(bar.fontSize, "2  (10 pt)");
  EXPECT_FALSE(bar.bold);
  EXPECT_EQ(bar.alignment, raLeft);
  EXPECT_EQ(bar.styleItem, 0);
  // The flag and the counters were up while the controls were set, and are down again.
  ASSERT_FALSE(bar.syncing.empty());
  // The flag tells the handler that the controls are being filled, not changed by the user. It
  // must be up at each recorded moment.
  for (bool on : bar.syncing) EXPECT_TRUE(on);
  EXPECT_FALSE(handler.SyncingFormatBar);
  EXPECT_EQ(bar.counter, 0);
  EXPECT_GT(bar.begins, 0);
}

TEST_F(RichEvents, StyleComboShowsNoItemBeyondItsItems) {
  LoadTwoStyles();
  bar.styleItems = 4;  // the combo lists styles 0 to 3
  PutCaret("big");
  // The index equals the number of items, the first value that is out of range.
  EXPECT_EQ(bar.styleItem, -1);
  PutCaret("words");
  EXPECT_EQ(bar.styleItem, 0);
}

TEST_F(RichEvents, FailingFormatBarResetsTheFlagAndCounters) {
  LoadTwoStyles();
  TRichTextHost h = bar.Make();
  // The exception comes between the begin and the end of the update, where an early exit would
  // leave the counter at 1 and the flag set.
  h.ShowFontName = [](const std::string&) { throw std::runtime_error("combo gone"); };
  SetRichTextHost(h);
  // The caret moves in the middle of Qt's event handling, which exceptions must not cross, so the
  // handler has to stop it.
  EXPECT_NO_THROW(PutCaret("big"));
  EXPECT_FALSE(handler.SyncingFormatBar);
  EXPECT_EQ(bar.counter, 0);
}

// --- conversions with the pending values -------------------------------------

TEST_F(RichEvents, ConversionsTakeThePendingValues) {
  LoadTwoStyles();
  // The selection stays in place for the whole test, and each conversion builds on the style left
  // by the one before.
  SelectWord("words");
  handler.ApplyTextConversion(edit, rcBoldOn);
  // A conversion does not change the existing style, which other text may use. The word gets the
  // number of a style that has the new property.
  const int bold = StyleOf("words");
  EXPECT_TRUE(edit->Data().Style.TextStyles[bold].Bold);
  EXPECT_EQ(RichLastUndoName(*edit->document()), kRichUndoStyleConversion);
  EXPECT_TRUE(bar.bold) << "the format bar shows Bold at the caret";

  handler.ApplyTextConversion(edit, rcFontName);  // no pending font name: nothing
  EXPECT_EQ(StyleOf("words"), bold);
  // Conversion codes carry no value of their own: the font name and size are read from these
  // handler fields when the conversion runs.
  handler.PendingFontName = "Courier New";
  handler.ApplyTextConversion(edit, rcFontName);
  EXPECT_EQ(edit->Data().Style.TextStyles[StyleOf("words")].FontName, "Courier New");
  handler.PendingFontSize = 18;
  handler.ApplyTextConversion(edit, rcFontSize);
  EXPECT_EQ(edit->Data().Style.TextStyles[StyleOf("words")].Size, 18);
  // "plain" shares style 0 with "words" at the start, so this also shows that style 0 itself was
  // not rewritten.
  EXPECT_EQ(StyleOf("plain"), 0) << "outside the selection";

  // The stored value keeps the appended styles.
  const std::string xml = edit->GetXmlValue();
  EXPECT_NE(xml.find("Courier New"), std::string::npos);
}

TEST_F(RichEvents, ParagraphConversionsOnTheEditor) {
  LoadTwoStyles();
  PutCaret("words");
  handler.ApplyParaConversion(edit, rpAlignRight);
  // The paragraph takes the existing style that already fits instead of a new one.
  EXPECT_EQ(RichCurrentParaStyleNo(edit->EditCursor()), 2) << "the default \"Right\" style";
  EXPECT_EQ(bar.alignment, raRight);
  handler.ListIndentStep = 0;  // nothing happens without an indent step
  handler.ApplyParaConversion(edit, rpAlignCenter);
  // Still 2: had the conversion run, the paragraph would now have the number of a centered style.
  EXPECT_EQ(RichCurrentParaStyleNo(edit->EditCursor()), 2);
}

TEST_F(RichEvents, HandlersOfOtherWidgetsChangeNothing) {
  QWidget other;
  // The number is passed in and out by reference. It starts at 3 so that any write to it, even of
  // 0, can be seen.
  int no = 3;
  handler.ConvertTextStyle(&other, 0, rcBoldOn, true, no);
  EXPECT_EQ(no, 3);
  // A style number beyond the list, like the negative one below, must be turned away before it is
  // used as an index.
  handler.ConvertTextStyle(edit, 99, rcBoldOn, true, no);
  EXPECT_EQ(no, 3);
  handler.ConvertParaStyle(edit, -1, rpAlignLeft, false, no);
  EXPECT_EQ(no, 3);
  EXPECT_NO_THROW(handler.ApplyTextConversion(&other, rcBoldOn));
}

// --- background colour -----------------------------------------------------

struct BackCase {
  // One background on each level from the text outwards to the editor, and the colour that has to
  // win. clNone on a level means it has no colour of its own and the next level decides.
  const char* name;
  TColor textBack, paraBack, cellColor, tableColor;
  bool inTable;
  TColor editorColor;
  TColor expected;
};

class BackColors : public RichEvents, public ::testing::WithParamInterface<BackCase> {};

TEST_P(BackColors, ShownInTheBackgroundCombo) {
  const BackCase& tc = GetParam();
  TRichData d = edit->Data();
  TRichTextStyle text;
  text.BackColor = tc.textBack;
  d.Style.TextStyles.push_back(text);
  TRichParaStyle para;
  para.BackColor = tc.paraBack;
  d.Style.ParaStyles.push_back(para);
  // Both styles were just appended, so the last index is theirs.
  const int s = static_cast<int>(d.Style.TextStyles.size()) - 1;
  const int p = static_cast<int>(d.Style.ParaStyles.size()) - 1;
  d.Document.Clear();
  if (tc.inTable) {
    auto table = std::make_unique<TRichTableItem>(1, 2);
    table->Color = tc.tableColor;
    table->Cell(0, 0)->Color = tc.cellColor;
    // The cell has a document of its own. It is cleared before the text is added, so "here" is its
    // first item.
    TRichDocument& cell = table->Cell(0, 0)->Document;
    cell.Clear();
    AddText(cell, "here", s, p, rsParagraph);
    table->ParaNo = 0;
    table->Start = rsParagraph;
    d.Document.Add(std::move(table));
  } else {
    AddText(d.Document, "here", s, p, rsParagraph);
  }
  edit->SetColor(tc.editorColor);
  edit->LoadData(d);
  PutCaret("here");
  // The viewport is passed, not the editor: the function has to find the editor that the inner
  // widget belongs to.
  EXPECT_EQ(CurrentBackColor(edit->viewport()), tc.expected);
  EXPECT_EQ(bar.backColor, tc.expected);
}

// In the first four rows the levels further out keep their colours, so the expected one can win
// just by its rank. In the third, for example, aqua from the cell must beat teal from the table.
const BackCase kBackCases[] = {
    {"TextStyleFirst", kYellow, kSilver, kAqua, kTeal, true, clWindow, kYellow},
    {"ThenTheParagraph", clNone, kSilver, kAqua, kTeal, true, clWindow, kSilver},
    {"ThenTheEditedCell", clNone, clNone, kAqua, kTeal, true, clWindow, kAqua},
    {"ThenTheTable", clNone, clNone, clNone, kTeal, true, clWindow, kTeal},
    {"OutsideATableTheEditor", clNone, clNone, clNone, clNone, false, kAqua, kAqua},
    {"NoneWhenItTakesItsParents", clNone, clNone, clNone, clNone, false, clNone, clNone},
};

INSTANTIATE_TEST_SUITE_P(RichEvents, BackColors, ::testing::ValuesIn(kBackCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Cells 0 and 1 are aqua, cell 2 is yellow and the table is teal. A selection over the first two
// has one colour; with the third it has two, and the table's is shown.
TEST_F(RichEvents, SelectedCellsShowTheirSharedColour) {
  TRichData d = edit->Data();
  d.Document.Clear();
  auto table = std::make_unique<TRichTableItem>(1, 3);
  table->Color = kTeal;
  for (int c = 0; c < 3; ++c) {
    table->Cell(0, c)->Color = c < 2 ? kAqua : kYellow;
    table->Cell(0, c)->Document.Clear();
    AddText(table->Cell(0, c)->Document, "c" + std::to_string(c), 0, 0, rsParagraph);
  }
  table->Start = rsParagraph;
  d.Document.Add(std::move(table));
  edit->LoadData(d);
  auto cellsUpTo = [&](int last) {
    QTextCursor c = edit->document()->find("c0");
    QTextTable* t = c.currentTable();
    ASSERT_NE(t, nullptr);
    c.setPosition(t->cellAt(0, 0).firstPosition());
    // Keeping the anchor in the first cell stretches the selection across cells, which Qt treats
    // as a selection of whole cells.
    c.setPosition(t->cellAt(0, last).lastPosition(), QTextCursor::KeepAnchor);
    edit->SetEditCursor(c);
  };
  cellsUpTo(1);
  EXPECT_EQ(CurrentBackColor(edit), kAqua);
  cellsUpTo(2);
  EXPECT_EQ(CurrentBackColor(edit), kTeal) << "cells that differ show the table's colour";
}

// --- list marks --------------------------------------------------------------

TEST_F(RichEvents, ListMarksFollowTheCaret) {
  // List 0 has bullets, list 1 decimal numbers. The order matters, because the loop below uses the
  // same numbers as list indexes.
  TRichData d = edit->Data();
  TRichListStyle bullets, numbers;
  bullets.Levels.resize(2);
  TRichListLevel n;
  n.ListType = ltDecimal;
  n.FormatString = "%0:s.";
  numbers.Levels = {n, n};
  d.Style.ListStyles = {bullets, numbers};
  d.Document.Clear();
  for (int list : {0, 1}) {
    auto m = std::make_unique<TRichListMarkerItem>();
    m->ListNo = list;
    m->ParaNo = 4;
    m->Start = rsParagraph;
    d.Document.Add(std::move(m));
    // Without a start argument the text stays on the marker's line, so that marker and text form
    // one list paragraph.
    AddText(d.Document, list == 0 ? "dot" : "one", 0, 4);
  }
  AddText(d.Document, "none", 0, 0, rsParagraph);
  edit->LoadData(d);
  PutCaret("dot");
  EXPECT_TRUE(bar.plain);
  EXPECT_FALSE(bar.numbering);
  PutCaret("one");
  EXPECT_FALSE(bar.plain);
  EXPECT_TRUE(bar.numbering);
  // Both marks must go off again, not just keep their last state, when the caret leaves the lists.
  PutCaret("none");
  EXPECT_FALSE(bar.plain);
  EXPECT_FALSE(bar.numbering);
}

// --- keys and mouse ----------------------------------------------------------

TEST_F(RichEvents, TabRunsTheTableCommandAndTypesNothing) {
  LoadTwoStyles();
  PutCaret("words");
  // The key goes through the normal handling of a focused editor, where an unhandled Tab would be
  // typed into the text.
  edit->setFocus();
  const QString before = edit->toPlainText();
  QTest::keyClick(edit, Qt::Key_Tab);
  EXPECT_EQ(edit->toPlainText(), before);
  // The complete log is compared, so the key may run this one command and nothing else.
  EXPECT_EQ(bar.calls, std::vector<std::string>{"table 19"});
  edit->setReadOnly(true);  // a read-only editor keeps its Tab
  bar.calls.clear();
  QTest::keyClick(edit, Qt::Key_Tab);
  EXPECT_TRUE(bar.calls.empty());
}

TEST_F(RichEvents, MenuKeyOpensTheMenuAtTheTopLeftCorner) {
  LoadTwoStyles();
  PutCaret("words");
  // Placing the caret has already logged calls of its own.
  bar.calls.clear();
  // The menu opens when the key is released, so a release without a press is enough.
  QKeyEvent release(QEvent::KeyRelease, Qt::Key_Menu, Qt::NoModifier);
  QApplication::sendEvent(edit, &release);
  // There is no mouse position to go by with a key, so the editor's corner is used, in screen
  // coordinates.
  const QPoint corner = edit->mapToGlobal(QPoint(0, 0));
  const std::vector<std::string> expected = {"item properties on",
                                             "popup " + std::to_string(corner.x()) + "," + std::to_string(corner.y())};
  EXPECT_EQ(bar.calls, expected);
  bar.calls.clear();
  // The same key with Shift must do nothing at all.
  QKeyEvent shifted(QEvent::KeyRelease, Qt::Key_Menu, Qt::ShiftModifier);
  QApplication::sendEvent(edit, &shifted);
  EXPECT_TRUE(bar.calls.empty());
}

TEST_F(RichEvents, RightMouseUpUpdatesAndOpensTheMenu) {
  LoadTwoStyles();
  bar.calls.clear();
  const QTextCursor at = edit->document()->find("words");
  // cursorRect() gives viewport coordinates, which is why the clicks below are sent to the
  // viewport.
  const QPoint point = edit->cursorRect(at).center();
  QTest::mouseClick(edit->viewport(), Qt::RightButton, Qt::NoModifier, point);
  // The actions are brought up to date before the menu is shown, since the menu presents their
  // state.
  ASSERT_EQ(bar.calls.size(), 3u);
  EXPECT_EQ(bar.calls[0], "update popup");
  EXPECT_EQ(bar.calls[1], "item properties on");
  bar.calls.clear();
  QTest::mouseClick(edit->viewport(), Qt::LeftButton, Qt::NoModifier, point);
  // The left button may log other calls. rfind with position 0 returns npos for a text that does
  // not begin with "popup".
  for (const std::string& call : bar.calls) EXPECT_EQ(call.rfind("popup", 0), std::string::npos) << call;
}

// --- paste of the program's own data ---------------------------------------

TEST_F(RichEvents, PastedBulletsAreNormalised) {
  TRichData d = edit->Data();
  // A bullet unlike the program's own in each field that is checked below: the letter "o" in
  // Courier New, 12 points, indented by 50 with a first line of -8.
  TRichListStyle odd;
  TRichListLevel level;
  level.FormatString = "o";
  level.FontName = "Courier New";
  level.FontSize = 12;
  level.MarkerIndent = 10;
  level.LeftIndent = 50;
  level.FirstIndent = -8;
  odd.Levels = {level};
  d.Style.ListStyles = {odd};
  d.Document.Clear();
  auto m = std::make_unique<TRichListMarkerItem>();
  m->ParaNo = 4;
  d.Document.Add(std::move(m));
  AddText(d.Document, "first", 0, 4);
  edit->LoadData(d);
  QTextCursor all(edit->document());
  all.select(QTextCursor::Document);
  edit->SetEditCursor(all);
  edit->copy();
  // The levels are normalised for the program's own data, so the clipboard must count as the
  // program's before the paste means anything.
  ASSERT_TRUE(ClipboardOwnedByProgram());

  // A second, empty editor receives the paste and needs the handlers as well, since they do the
  // normalising.
  auto* target = new TERichViewEdit(&window);
  handler.AttachRichTextEvents(target);
  target->paste();
  target->ReadBack();
  const TRichData& pasted = target->Data();
  ASSERT_GT(pasted.Document.Count(), 0);
  // The kind is asserted first because the cast below does not check it.
  ASSERT_EQ(pasted.Document.Item(0).Kind(), rkListMarker);
  const auto& marker = static_cast<const TRichListMarkerItem&>(pasted.Document.Item(0));
  const TRichListLevel* got = pasted.ListLevelOf(marker);
  // The level lookup can come back empty, so it is checked before its fields are read.
  ASSERT_NE(got, nullptr);
  // The letter "o" has become the disc, 12 points have become 7, the indent has gone from 50 to 30
  // and the hanging first line from -8 to 0.
  EXPECT_EQ(got->FormatString, kRichBulletDisc);
  EXPECT_EQ(got->FontSize, 7);
  EXPECT_EQ(got->FontName, "Wingdings");
  EXPECT_EQ(got->LeftIndent, 30);
  EXPECT_EQ(got->FirstIndent, 0);
  EXPECT_NE(target->toPlainText().indexOf("first"), -1);
}

// Calls the normalising step directly, without clipboard or editor. Bullets get Wingdings 7 and
// numbers Verdana 10. Of the formats just "o" is replaced, by the disc; the others stay as they
// were.
TEST(RichListPaste, LevelsNormalisedByKind) {
  struct Case {
    int type;
    std::string format, font;
    int size;
  } cases[] = {
      {ltBullet, "n", "Wingdings", 7},
      {ltBullet, "\u00A1", "Wingdings", 7},
      {ltBullet, "o", "Wingdings", 7},
      {ltUpperRoman, "%0:s.", "Verdana", 10},
  };
  for (const Case& c : cases) {
    TRichData d;
    TRichListLevel level;
    level.ListType = c.type;
    level.FormatString = c.format == "o" ? "o" : c.format;
    level.FontName = "Arial";
    level.FontSize = 20;
    level.MarkerAlignment = raRight;
    d.Style.ListStyles = {TRichListStyle{"", true, {level}}};
    // A marker left at its defaults refers to the first level of the first list style, the one set
    // up above.
    TRichListMarkerItem marker;
    TProjectHandler::NormalizePastedListLevel(marker, d);
    const TRichListLevel& got = d.Style.ListStyles[0].Levels[0];
    EXPECT_EQ(got.FontName, c.font) << c.format;
    EXPECT_EQ(got.FontSize, c.size) << c.format;
    // The marker was aligned right; all kinds end up aligned left.
    EXPECT_EQ(got.MarkerAlignment, raLeft);
    EXPECT_EQ(got.FormatString, c.format == "o" ? std::string(kRichBulletDisc) : c.format);
  }
}

// --- painting ----------------------------------------------------------------

bool IsBlue(QRgb c) {
  // The limits let through pixels that are nearly pure blue and drop the pale ones at the smoothed
  // edges of letters.
  return qBlue(c) > 200 && qRed(c) < 60 && qGreen(c) < 60;
}

TEST_F(RichEvents, LinksAreUnderlinedBlueAndCheckpointsAreTriangles) {
  TRichData d = edit->Data();
  d.Document.Clear();
  AddText(d.Document, "go ", 0, 0, rsParagraph);
  auto& word = AddText(d.Document, "linked", 0, 0);
  // The tag has five bracketed fields, here with just the first one filled.
  word.Tag = "<page.qxpa><><><><>";
  AddText(d.Document, " on", 0, 0);
  auto& mark = AddText(d.Document, "mark", 0, 0, rsParagraph);
  mark.Checkpoint = TRichCheckpoint{"here", "", false};
  edit->LoadData(d);
  SelectWord("linked");
  handler.ApplyTextConversion(edit, rcMakeLink);
  // Moving the caret away also drops the selection; a selected link is not drawn in blue.
  PutCaret("mark", 0);
  QApplication::processEvents();

  const QTextCursor linked = edit->document()->find("linked");
  QTextCursor from(edit->document()), to(edit->document());
  from.setPosition(linked.selectionStart());
  to.setPosition(linked.selectionEnd());
  // The rectangles at the start and the end of the word together span it. They are in viewport
  // coordinates, while the grabbed image covers the whole editor with its frame, so they are
  // shifted by the viewport's position.
  const QRect word_rect = edit->cursorRect(from).united(edit->cursorRect(to)).translated(edit->viewport()->pos());
  auto blueIn = [&](const QImage& image) {
    int blue = 0;
    for (int y = word_rect.top(); y <= word_rect.bottom(); ++y)
      for (int x = word_rect.left(); x <= word_rect.right(); ++x)
        if (IsBlue(image.pixel(x, y))) ++blue;
    return blue;
  };
  const QImage shown = edit->grab().toImage();
  // A picture to look at, when asked for.
  if (qEnvironmentVariableIsSet("QX_SHOT_DIR"))
    shown.save(qEnvironmentVariable("QX_SHOT_DIR") + QStringLiteral("/richtext-element.png"));
  // The underline: a row of blue across most of the word.
  int longest = 0;
  // Two rows below the word are searched as well, as the line may lie under the caret's rectangle,
  // but not beyond the image.
  for (int y = word_rect.top(); y <= word_rect.bottom() + 2 && y < shown.height(); ++y) {
    int run = 0;
    for (int x = word_rect.left(); x <= word_rect.right(); ++x) {
      // Counts blue pixels in an unbroken row. Gaps between and inside letters set the count back
      // to 0, so a long run means a line.
      run = IsBlue(shown.pixel(x, y)) ? run + 1 : 0;
      longest = std::max(longest, run);
    }
  }
  // For a word 60 pixels wide the run must be longer than 40.
  EXPECT_GT(longest, word_rect.width() * 2 / 3);
  // Selected, the word is drawn in the selection's colours, not blue.
  SelectWord("linked");
  const QImage selected = edit->grab().toImage();
  // The plain link must have a fair amount of blue to begin with, or the comparison with a quarter
  // of it below would say little.
  EXPECT_GT(blueIn(shown), 20);
  EXPECT_LT(blueIn(selected), blueIn(shown) / 4);

  // The checkpoint: lines of 7, 5, 3 and 1 pixels of the checkpoint colour, one pixel apart.
  PutCaret("on", 0);
  // Grabbed again after the caret was moved off the marked paragraph, where it would be drawn at
  // the very spot that is compared.
  const QImage again = edit->grab().toImage();
  QTextCursor markAt(edit->document());
  markAt.setPosition(edit->document()->find("mark").selectionStart());
  const QRect caret = edit->cursorRect(markAt).translated(edit->viewport()->pos());
  const QColor green = ColorToQColor(kCheckpointColor);
  const int x = caret.left(), y = caret.top();
  const int widths[] = {7, 5, 3, 1};
  for (int k = 0; k < 4; ++k) {
    // The triangle starts one pixel above the caret's top, and its lines lie on neighbouring rows.
    const int row = y - 1 + k;
    for (int i = -1; i <= 7; ++i) {
      const bool inside = i >= k && i < k + widths[k];
      EXPECT_EQ(QColor(again.pixel(x + i, row)) == green, inside) << "row " << k << " pixel " << i;
    }
  }
}

// --- pictures ------------------------------------------------------------------

class RichPictures : public test::ControllerTest {};

TEST_F(RichPictures, LoadPictureFileByExtension) {
  // Names that begin with ":\" are resolved against the project, so one has to be open.
  ASSERT_TRUE(OpenTwoPasses(shopFile));
  const QString dir = QString::fromStdString(Native("shop/pics"));
  ASSERT_TRUE(QDir().mkpath(dir));
  // A GIF of 40 x 30 pixels, under a name whose extension is not in lower case.
  ASSERT_TRUE(QFile::copy(QStringLiteral(QX_TEST_DATA "/still.gif"), dir + "/logo.Gif"));
  {
    // The enclosing block closes the file, and so writes it out, before it is loaded.
    QFile fake(dir + "/fake.gif");
    ASSERT_TRUE(fake.open(QIODevice::WriteOnly));
    fake.write("not a picture");
  }
  QImage png(3, 2, QImage::Format_RGB32);
  png.fill(Qt::red);
  ASSERT_TRUE(png.save(dir + "/logo.png"));
  // A valid bitmap under a name ending in .wmf. It must not load, which shows that the extension
  // decides and not the content.
  ASSERT_TRUE(png.save(dir + "/x.wmf", "BMP"));
  ASSERT_TRUE(png.save(dir + "/pic.jpeg", "JPEG"));
  ASSERT_TRUE(png.save(dir + "/pic.dib", "BMP"));

  struct Case {
    std::string name;
    // QSize() is invalid and means that no image is expected. QSize(-2, -2) means that an image
    // must load, whatever its size.
    QSize size;  // invalid: nothing loads
  } cases[] = {
      {Work("shop/pics/logo.Gif"), QSize(40, 30)}, {Work("shop/pics/logo.png"), QSize(3, 2)},
      {Work("shop/pics/x.wmf"), QSize()},          {Work("shop/pics/pic.jpeg"), QSize(3, 2)},
      {Work("shop/pics/pic.dib"), QSize(3, 2)},    {Work("shop/pics/fake.gif"), QSize()},
      {Work("shop/pics/missing.png"), QSize()},    {":\\pics\\logo.png", QSize(3, 2)},
      {":\\Shop\\img\\logo.png", QSize(-2, -2)},  // the sample's own picture
  };
  for (const Case& c : cases) {
    const QImage image = LoadPictureFile(c.name);
    // The -2 marker is an invalid size too, so it has to be tested before the general check for
    // invalid sizes.
    if (c.size == QSize(-2, -2))
      EXPECT_FALSE(image.isNull()) << c.name;
    else if (!c.size.isValid())
      EXPECT_TRUE(image.isNull()) << c.name;
    else
      EXPECT_EQ(image.size(), c.size) << c.name;
  }
  // The editor's hooks: a picture by its stored name, and the stored name of a drive path.
  EXPECT_FALSE(handler->PictureNeeded(":\\pics\\logo.png").isNull());
  EXPECT_TRUE(handler->PictureNeeded(":\\pics\\none.png").isNull());
  // SaveImage rewrites its argument in place. A full path inside the project folder becomes the
  // stored form with a leading ":\", the form that PictureNeeded accepts above.
  std::string stored = Work("shop/pics/logo.png");
  handler->SaveImage(stored);
  EXPECT_EQ(stored, ":\\pics\\logo.png");
  // A name without a drive is left as it is.
  std::string relative = "img\\a.gif";
  handler->SaveImage(relative);
  EXPECT_EQ(relative, "img\\a.gif");
}

TEST(RichHelpers, OuterEditorTagsAndNames) {
  QWidget window;
  auto* edit = new TERichViewEdit(&window);
  QWidget plain;
  // An inner widget leads to its editor and an editor to itself. A widget that belongs to no
  // editor is returned unchanged, so a caller must still check what it got.
  EXPECT_EQ(GetOuterRichTextEditor(edit->viewport()), edit);
  EXPECT_EQ(GetOuterRichTextEditor(edit), edit);
  EXPECT_EQ(GetOuterRichTextEditor(&plain), &plain);
  EXPECT_EQ(GetOuterRichTextEditor(nullptr), nullptr);
  int first = 0, last = 0;
  // For a widget that is no rich-text editor both ends are set to -1, so the zeros from before do
  // not remain as a valid range.
  GetSelectedItemRange(&plain, first, last);
  EXPECT_EQ(first, -1);
  EXPECT_EQ(last, -1);
  GetSelectedItemRange(edit, first, last);
  EXPECT_EQ(first, 0);
  const auto& paras = edit->Data().Style.ParaStyles;
  // The name is given in lower case throughout; an unknown name or an empty list gives -1.
  EXPECT_EQ(FindParaStyleByName(paras, "numberbulletparagraph"), 5);
  EXPECT_EQ(FindParaStyleByName(paras, "Nothing"), -1);
  EXPECT_EQ(FindParaStyleByName({}, "Left"), -1);
  EXPECT_EQ(TagText(edit, "<a><b><c><d><e>"), "<a><b><c><d><e>");
  const auto bullets = DrawBulletImages();
  // The count is asserted before the three images are indexed.
  ASSERT_EQ(bullets.size(), 3u);
  EXPECT_EQ(qAlpha(bullets[0].pixel(8, 8)), 0) << "index 0 is blank";
  EXPECT_GT(qAlpha(bullets[1].pixel(8, 8)), 0);
  EXPECT_GT(qAlpha(bullets[2].pixel(5, 5)), 0);
  TProjectHandler handler;
  EXPECT_TRUE(handler.LoadBullet(1).isNull()) << "no main window: no bullet list";
}

}  // namespace
}  // namespace qx
