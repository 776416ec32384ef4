#include "foundation/richdoc/richedit.h"

#include <gtest/gtest.h>

#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextTable>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "foundation/qtstring.h"
#include "foundation/richdoc/richdocqt.h"
#include "foundation/tests/richdoc_sample.h"

namespace qx {
namespace {

using test::AddRichItem;
using test::AddRichText;

constexpr TColor kRed = 0x0000FF;
constexpr TColor kYellow = 0x00FFFF;
constexpr TColor kGreen = 0x00FF00;

// Style 0 plain, 1 bold, 2 plain on yellow; paragraphs "one bold" and "two".
TRichData Words() {
  TRichData d;
  d.Style.TextStyles.resize(1);
  TRichTextStyle bold;
  bold.Bold = true;
  d.Style.TextStyles.push_back(bold);
  TRichTextStyle yellow;
  yellow.BackColor = kYellow;
  d.Style.TextStyles.push_back(yellow);
  AddRichText(d.Document, "one ", 0, 0, rsParagraph);
  AddRichText(d.Document, "bold", 1, 0);
  AddRichText(d.Document, "two", 0, 0, rsParagraph);
  return d;
}

// A document on the bridge with its style sheet, edited as the editor does.
struct Edited {
  explicit Edited(TRichData d) : data(std::move(d)) { RichToTextDocument(data, doc); }

  QTextCursor Select(const std::string& word) {
    QTextCursor c = doc.find(ToQString(word));
    EXPECT_TRUE(c.hasSelection()) << word;
    return c;
  }
  QTextCursor SelectAll() {
    QTextCursor c(&doc);
    c.select(QTextCursor::Document);
    return c;
  }
  QTextCursor At(int pos) {
    QTextCursor c(&doc);
    c.setPosition(pos);
    return c;
  }
  // The text style of the first character of Word.
  int StyleOf(const std::string& word) {
    QTextCursor c = doc.find(ToQString(word));
    c.setPosition(c.selectionStart() + 1);
    return RichTextStyleNoOf(c.charFormat());
  }
  int ParaOf(const std::string& word) { return RichParaStyleNoOf(doc.find(ToQString(word)).blockFormat()); }
  TRichData ReadBack() {
    TRichData back = data;
    RichFromTextDocument(doc, back);
    return back;
  }
  // Applies code to the cursor's selection through the conversion rules.
  void Convert(QTextCursor c, int code, const TRichConversionValues& values = {}) { ConvertOn(c, code, values); }
  void ConvertOn(QTextCursor& c, int code, const TRichConversionValues& values) {
    ApplyStyleConversion(c, data.Style, code,
                         [&](int no, int k) { return RichConvertTextStyle(data.Style, no, k, values); });
  }

  TRichData data;
  QTextDocument doc;
};

// --- the conversion rules, through the editing operations ------------------

struct ConversionCase {
  const char* name;
  std::function<void(TRichData&)> setup;  // extra styles
  const char* word;                       // "" the whole document
  int code;
  TRichConversionValues values;
  int appended;  // styles the conversion appends
  std::function<void(Edited&)> check;
};

class Conversions : public ::testing::TestWithParam<ConversionCase> {};

TEST_P(Conversions, AnswerReusesOrAppends) {
  const ConversionCase& tc = GetParam();
  TRichData d = Words();
  if (tc.setup) tc.setup(d);
  Edited e(d);
  const std::size_t before = e.data.Style.TextStyles.size();
  e.Convert(*tc.word ? e.Select(tc.word) : e.SelectAll(), tc.code, tc.values);
  EXPECT_EQ(e.data.Style.TextStyles.size(), before + tc.appended);
  for (std::size_t i = before; i < e.data.Style.TextStyles.size(); ++i)
    EXPECT_FALSE(e.data.Style.TextStyles[i].Standard);
  tc.check(e);
  // What the editor shows reads back with the answered numbers, nothing added by reading.
  const TRichData back = e.ReadBack();
  EXPECT_EQ(back.Style.TextStyles.size(), e.data.Style.TextStyles.size());
}

TRichConversionValues FontName(const char* name) {
  TRichConversionValues v;
  v.FontName = name;
  return v;
}
TRichConversionValues FontSize(int size) {
  TRichConversionValues v;
  v.FontSize = size;
  return v;
}
TRichConversionValues TextColor(TColor c, TColor back) {
  TRichConversionValues v;
  v.TextColor = c;
  v.BackColor = back;
  return v;
}
TRichConversionValues Highlight(TColor c) {
  TRichConversionValues v;
  v.HighlightColor = c;
  return v;
}

void AddStyle(TRichData& d, const std::function<void(TRichTextStyle&)>& change) {
  TRichTextStyle s;
  change(s);
  d.Style.TextStyles.push_back(s);
}

const ConversionCase kConversions[] = {
    {"BoldOnBold", nullptr, "bold", rcBoldOn, {}, 0, [](Edited& e) { EXPECT_EQ(e.StyleOf("bold"), 1); }},
    {"BoldReusesTheBoldStyle", nullptr, "one", rcBoldOn, {}, 0, [](Edited& e) { EXPECT_EQ(e.StyleOf("one"), 1); }},
    {"BoldOffFindsPlain", nullptr, "bold", rcBoldOff, {}, 0, [](Edited& e) { EXPECT_EQ(e.StyleOf("bold"), 0); }},
    {"ItalicAppendsOneCopy",
     nullptr,
     "",
     rcItalicOn,
     {},
     2,
     [](Edited& e) {
       // Two styles in the selection: one italic copy each, shared by the texts of a style.
       EXPECT_EQ(e.StyleOf("one"), e.StyleOf("two"));
       EXPECT_NE(e.StyleOf("one"), e.StyleOf("bold"));
       EXPECT_TRUE(e.data.Style.TextStyles[e.StyleOf("bold")].Bold);
       EXPECT_TRUE(e.data.Style.TextStyles[e.StyleOf("bold")].Italic);
     }},
    {"SameColourOnTwoTextsOfAStyle", nullptr, "", rcTextColor, TextColor(kRed, clNone), 2,
     [](Edited& e) {
       const int one = e.StyleOf("one");
       EXPECT_EQ(one, e.StyleOf("two"));
       EXPECT_EQ(e.data.Style.TextStyles[one].Color, kRed);
     }},
    {"MakeLinkTwice",
     nullptr,
     "two",
     rcMakeLink,
     {},
     1,
     [](Edited& e) {
       const int link = e.StyleOf("two");
       e.Convert(e.Select("two"), rcMakeLink);
       EXPECT_EQ(e.StyleOf("two"), link);
       const TRichTextStyle& s = e.data.Style.TextStyles[link];
       ASSERT_TRUE(s.Jump);
       ASSERT_GE(s.NextStyleNo, 0);
       const TRichTextStyle& next = e.data.Style.TextStyles[s.NextStyleNo];
       EXPECT_FALSE(next.Jump);
       TRichTextStyle unlinked = s;
       unlinked.Jump = false;
       EXPECT_TRUE(next.SameFormat(unlinked));
     }},
    {"MakePlainOnALink",
     [](TRichData& d) {
       d.Style.TextStyles[0].StyleName = "plain";
       AddStyle(d, [](TRichTextStyle& s) { s.Jump = true; });
       static_cast<TRichTextItem&>(d.Document.Item(2)).TextStyleNo = 3;
     },
     "two",
     rcMakePlain,
     {},
     0,
     [](Edited& e) { EXPECT_EQ(e.StyleOf("two"), 0); }},
    {"LinkKeepsItsFont",
     [](TRichData& d) {
       AddStyle(d, [](TRichTextStyle& s) {
         s.FontName = "Arial";
         s.Jump = true;
       });
     },
     "two",
     rcMakeLink,
     {},
     1,
     [](Edited& e) {
       const int link = e.StyleOf("two");
       EXPECT_NE(link, 3);
       EXPECT_EQ(e.data.Style.TextStyles[link].FontName, "Verdana");
     }},
    {"BlankFontName", nullptr, "one", rcFontName, FontName("  "), 0, [](Edited& e) { EXPECT_EQ(e.StyleOf("one"), 0); }},
    {"FontName", nullptr, "one", rcFontName, FontName("Courier New"), 1,
     [](Edited& e) { EXPECT_EQ(e.data.Style.TextStyles[e.StyleOf("one")].FontName, "Courier New"); }},
    {"NegativeSize", nullptr, "one", rcFontSize, FontSize(-1), 0, [](Edited& e) { EXPECT_EQ(e.StyleOf("one"), 0); }},
    {"Size", nullptr, "one", rcFontSize, FontSize(14), 1,
     [](Edited& e) { EXPECT_EQ(e.data.Style.TextStyles[e.StyleOf("one")].Size, 14); }},
    {"ColourSearchedWithTheBackColour",
     [](TRichData& d) {
       AddStyle(d, [](TRichTextStyle& s) { s.Color = kRed; });  // 3: red, no back colour
       AddStyle(d, [](TRichTextStyle& s) {                      // 4: red on yellow
         s.Color = kRed;
         s.BackColor = kYellow;
       });
     },
     "one", rcTextColor, TextColor(kRed, kYellow), 0, [](Edited& e) { EXPECT_EQ(e.StyleOf("one"), 4); }},
    {"ColourCopyKeepsItsBackColour", nullptr, "one", rcTextColor, TextColor(kRed, kYellow), 1,
     [](Edited& e) {
       const TRichTextStyle& s = e.data.Style.TextStyles[e.StyleOf("one")];
       EXPECT_EQ(s.Color, kRed);
       EXPECT_EQ(s.BackColor, clNone);
     }},
    {"HighlightKeepsTheTextColour",
     [](TRichData& d) {
       AddStyle(d, [](TRichTextStyle& s) {  // 3: yellow under another colour
         s.Color = kGreen;
         s.BackColor = kYellow;
       });
     },
     "one", rcHighlight, Highlight(kYellow), 0, [](Edited& e) { EXPECT_EQ(e.StyleOf("one"), 2); }},
    {"UnknownCode", nullptr, "one", 7, {}, 0, [](Edited& e) { EXPECT_EQ(e.StyleOf("one"), 0); }},
};

INSTANTIATE_TEST_SUITE_P(RichEdit, Conversions, ::testing::ValuesIn(kConversions),
                         [](const auto& info) { return std::string(info.param.name); });

// --- paragraphs ------------------------------------------------------------

struct ParaCase {
  const char* name;
  std::function<void(TRichParaStyle&)> first;  // the first paragraph's style
  int code;
  std::function<void(const TRichParaStyle&, int no, int before)> check;
};

class ParaConversions : public ::testing::TestWithParam<ParaCase> {};

TEST_P(ParaConversions, ParagraphsOfTheSelection) {
  const ParaCase& tc = GetParam();
  TRichData d = Words();
  TRichParaStyle own;
  tc.first(own);
  d.Style.ParaStyles.push_back(own);
  const int first = static_cast<int>(d.Style.ParaStyles.size()) - 1;
  d.Document.Item(0).ParaNo = first;
  d.Document.Item(1).ParaNo = first;
  Edited e(d);
  QTextCursor c = e.Select("one");
  const int before = static_cast<int>(e.data.Style.ParaStyles.size());
  ApplyParaStyleConversion(c, e.data.Style, tc.code,
                           [&](int no, int code) { return RichConvertParaStyle(e.data.Style, no, code, 640); });
  const int no = e.ParaOf("one");
  ASSERT_GE(no, 0);
  tc.check(e.data.Style.ParaStyles[no], no, before);
  EXPECT_EQ(e.ParaOf("two"), 0) << "outside the selection";
  EXPECT_EQ(e.ReadBack().Document.Item(0).ParaNo, no);
}

const ParaCase kParaCases[] = {
    {"ProtectedKeepsItsStyle",
     [](TRichParaStyle& p) {
       p.StyleProtect = true;
       p.LeftIndent = 700;
     },
     rpAlignCenter,
     [](const TRichParaStyle& p, int no, int before) {
       EXPECT_EQ(no, before - 1);
       EXPECT_EQ(p.Alignment, raLeft);
     }},
    {"IndentDownLimited", [](TRichParaStyle& p) { p.LeftIndent = 700; }, rpIndentDown,
     [](const TRichParaStyle& p, int no, int before) {
       EXPECT_EQ(p.LeftIndent, 640);
       EXPECT_EQ(no, before);
     }},
    {"IndentUpLimited", [](TRichParaStyle& p) { p.LeftIndent = 700; }, rpIndentUp,
     [](const TRichParaStyle& p, int, int) { EXPECT_EQ(p.LeftIndent, 640); }},
    {"NegativeIndentRaised", [](TRichParaStyle& p) { p.LeftIndent = -5; }, rpIndentUp,
     [](const TRichParaStyle& p, int, int) { EXPECT_EQ(p.LeftIndent, 0); }},
    {"CenterFindsTheCenteredStyle", [](TRichParaStyle& p) { p.Alignment = raRight; }, rpAlignCenter,
     [](const TRichParaStyle& p, int no, int) {
       EXPECT_EQ(p.Alignment, raCenter);
       EXPECT_LT(no, 8) << "one of the default paragraph styles";
     }},
    {"JustifyAppendsACopy", [](TRichParaStyle& p) { p.SpaceBefore = 3; }, rpAlignJustify,
     [](const TRichParaStyle& p, int no, int before) {
       EXPECT_EQ(no, before);
       EXPECT_EQ(p.Alignment, raJustify);
       EXPECT_EQ(p.SpaceBefore, 3);
       EXPECT_FALSE(p.Standard);
     }},
};

INSTANTIATE_TEST_SUITE_P(RichEdit, ParaConversions, ::testing::ValuesIn(kParaCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(RichEdit, ParagraphConversionReachesTableCells) {
  TRichData d = Words();
  auto table = std::make_unique<TRichTableItem>(1, 2);
  AddRichText(table->Cell(0, 1)->Document, "cell", 0, 0, rsParagraph);
  table->Cell(0, 1)->Document.Delete(0);
  AddRichItem(d.Document, std::move(table), 0, rsParagraph);
  AddRichText(d.Document, "after", 0, 0, rsParagraph);
  Edited e(d);
  QTextCursor c = e.SelectAll();
  ApplyParaStyleConversion(c, e.data.Style, rpAlignRight,
                           [&](int no, int code) { return RichConvertParaStyle(e.data.Style, no, code, 640); });
  for (const char* word : {"one", "cell", "after"})
    EXPECT_EQ(e.data.Style.ParaStyles[e.ParaOf(word)].Alignment, raRight) << word;
}

// --- one undo step -----------------------------------------------------------

TEST(RichEdit, OneConversionIsOneUndoStep) {
  TRichData d = Words();
  AddRichText(d.Document, " and", 2, 0);  // a third fragment in the last paragraph
  Edited e(d);
  const TRichData original = e.ReadBack();
  e.Convert(e.SelectAll(), rcBoldOn);
  EXPECT_EQ(RichLastUndoName(e.doc), kRichUndoStyleConversion);
  EXPECT_TRUE(e.data.Style.TextStyles[e.StyleOf("two")].Bold);
  EXPECT_TRUE(e.data.Style.TextStyles[e.StyleOf("and")].Bold);
  ASSERT_TRUE(e.doc.isUndoAvailable());
  e.doc.undo();
  EXPECT_FALSE(e.doc.isUndoAvailable());
  EXPECT_EQ(e.ReadBack().Document, original.Document);
}

TEST(RichEdit, AFailingAnswerKeepsTheProposal) {
  Edited e(Words());
  QTextCursor all = e.SelectAll();
  auto failing = [&](int no, int) -> int {
    if (no == 0) throw std::runtime_error("no style");
    return 0;
  };
  EXPECT_NO_THROW(ApplyStyleConversion(all, e.data.Style, rcBoldOn, failing));
  EXPECT_EQ(e.StyleOf("one"), 0) << "kept";
  EXPECT_EQ(e.StyleOf("bold"), 0) << "the other fragment is answered";
  EXPECT_NO_THROW(ApplyParaStyleConversion(all, e.data.Style, rpAlignRight,
                                           [](int, int) -> int { throw std::runtime_error("no style"); }));
  EXPECT_EQ(e.ParaOf("one"), 0);
}

// --- tags, typing ------------------------------------------------------------

TEST(RichEdit, LinkCodesCarryTheTag) {
  TRichData d = Words();
  d.Document.Item(2).Tag = "<page.qxpa><><><><>";
  Edited e(d);
  e.Convert(e.Select("two"), rcMakeLink);
  const TRichData linked = e.ReadBack();
  ASSERT_TRUE(linked.IsJump(linked.Document.Item(2)));
  EXPECT_EQ(linked.Document.Item(2).Tag, "<page.qxpa><><><><>");
  e.Convert(e.Select("two"), rcMakePlain);
  const TRichData plain = e.ReadBack();
  EXPECT_FALSE(plain.IsJump(plain.Document.Item(2)));
  EXPECT_EQ(plain.Document.Item(2).Tag, "<page.qxpa><><><><>");
}

TEST(RichEdit, TypingAfterALinkIsPlain) {
  Edited e(Words());
  e.Convert(e.Select("two"), rcMakeLink);
  const int link = e.StyleOf("two");
  QTextCursor end = e.Select("two");
  end.setPosition(end.selectionEnd());
  ASSERT_TRUE(PrepareTypingFormat(end, e.data.Style));
  end.insertText("xyz");
  const int typed = e.StyleOf("xyz");
  EXPECT_EQ(typed, e.data.Style.TextStyles[link].NextStyleNo);
  EXPECT_FALSE(e.data.Style.TextStyles[typed].Jump);
  EXPECT_FALSE(e.doc.find("xyz").charFormat().isAnchor());
  // Inside the link the text goes on in the link.
  QTextCursor inside = e.Select("two");
  inside.setPosition(inside.selectionStart() + 1);
  EXPECT_FALSE(PrepareTypingFormat(inside, e.data.Style));
}

TEST(RichEdit, TypingFormatWithoutASelection) {
  Edited e(Words());
  QTextCursor c = e.Select("two");
  c.setPosition(c.selectionEnd());
  e.ConvertOn(c, rcBoldOn, {});
  EXPECT_EQ(RichCurrentTextStyleNo(c), 1);
  c.insertText("!");
  EXPECT_EQ(e.StyleOf("!"), 1);
  EXPECT_EQ(e.StyleOf("two"), 0);
}

TEST(RichEdit, ApplyTextStyleSetsOneStyle) {
  Edited e(Words());
  QTextCursor c = e.SelectAll();
  ApplyTextStyle(c, e.data.Style, 2);
  for (const char* word : {"one", "bold", "two"}) EXPECT_EQ(e.StyleOf(word), 2) << word;
  EXPECT_EQ(RichLastUndoName(e.doc), kRichUndoApplyTextStyle);
  ApplyTextStyle(c, e.data.Style, 99);  // no such style: nothing
  EXPECT_EQ(e.StyleOf("one"), 2);
}

// --- queries -----------------------------------------------------------------

TEST(RichEdit, CurrentItemAndStyles) {
  TRichData d = test::RichSample();
  Edited e(d);
  QTextCursor c = e.Select("world");
  c.setPosition(c.selectionStart() + 2);
  const auto items = RichEditItems(c);
  const int at = RichItemNoAt(items, c);
  ASSERT_GE(at, 0);
  EXPECT_EQ(items[at].Kind, rkText);
  EXPECT_EQ(items[at].StyleNo, 1);
  EXPECT_EQ(RichCurrentTextStyleNo(c), 1);
  EXPECT_EQ(RichCurrentParaStyleNo(c), 1);
  EXPECT_EQ(RichParagraphStart(items, at), at - 1) << "\"Hello, \" starts the paragraph";
  EXPECT_EQ(RichParagraphStart(items, -1), -1);
}

TEST(RichEdit, MarkersStartTheirParagraph) {
  TRichData d = test::RichSample();
  d.Document.Clear();
  test::AddRichMarker(d.Document, 1, 0);
  AddRichText(d.Document, "item", 0);
  Edited e(d);
  QTextCursor c = e.Select("item");
  c.setPosition(c.selectionEnd());
  const auto items = RichEditItems(c);
  const int start = RichParagraphStart(items, RichItemNoAt(items, c));
  ASSERT_GE(start, 0);
  EXPECT_EQ(items[start].Kind, rkListMarker);
  EXPECT_EQ(items[start].ListNo, 1);
  EXPECT_EQ(items[start].ListLevel, 0);
}

TEST(RichEdit, CaretInATableCellCountsTheCell) {
  TRichData d = Words();
  auto table = std::make_unique<TRichTableItem>(1, 2);
  AddRichText(table->Cell(0, 1)->Document, "cell", 2, 0, rsParagraph);
  table->Cell(0, 1)->Document.Delete(0);
  AddRichItem(d.Document, std::move(table), 0, rsParagraph);
  Edited e(d);
  QTextCursor c = e.Select("cell");
  c.setPosition(c.selectionStart() + 1);
  const auto items = RichEditItems(c);
  ASSERT_EQ(items.size(), 1u);
  EXPECT_EQ(items[0].StyleNo, 2);
  int first = -1, last = -1;
  QTextCursor all = e.SelectAll();
  ASSERT_TRUE(RichSelectedItemRange(all, first, last));
  EXPECT_EQ(first, 0);
  EXPECT_EQ(last, 3) << "one, bold, two and the table";
}

struct RangeCase {
  const char* name;
  int from, to;  // positions in "one bold" + "two"
  int first, last;
  bool uniform;
};

class Ranges : public ::testing::TestWithParam<RangeCase> {};

TEST_P(Ranges, SelectionAsItemRange) {
  const RangeCase& tc = GetParam();
  TRichData d = Words();
  // A picture after "two" makes a selection of mixed kinds.
  auto pic = std::make_unique<TRichPictureItem>();
  pic->FileName = "a.gif";
  AddRichItem(d.Document, std::move(pic), 0, rsSameLine);
  Edited e(d);
  QTextCursor c = e.At(tc.from);
  c.setPosition(tc.to, QTextCursor::KeepAnchor);
  int first = -2, last = -2;
  RichSelectedItemRange(c, first, last);
  EXPECT_EQ(first, tc.first);
  EXPECT_EQ(last, tc.last);
  EXPECT_EQ(RichSelectionUniform(c), tc.uniform);
}

// Items: 0 "one " [0,4), 1 "bold" [4,8), 2 "two" [9,12), 3 picture [12,13).
const RangeCase kRanges[] = {
    {"Caret", 5, 5, 1, 1, true},
    {"InsideOneItem", 1, 3, 0, 0, true},
    {"StartAtTheEndOfItsItem", 4, 8, 1, 1, true},
    {"EndAtTheStartOfItsItem", 0, 4, 0, 0, true},
    {"AcrossParagraphs", 2, 10, 0, 2, true},
    {"TextAndPicture", 10, 13, 2, 3, false},
    {"PictureAlone", 12, 13, 3, 3, true},
};

INSTANTIATE_TEST_SUITE_P(RichEdit, Ranges, ::testing::ValuesIn(kRanges),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(RichEdit, EmptyDocumentHasOneEmptyItem) {
  QTextDocument doc;
  QTextCursor c(&doc);
  int first = -2, last = -2;
  EXPECT_TRUE(RichSelectedItemRange(c, first, last));
  EXPECT_EQ(first, 0);
  QTextCursor none;
  EXPECT_FALSE(RichSelectedItemRange(none, first, last));
  EXPECT_EQ(first, -1);
  EXPECT_EQ(last, -1);
}

// --- style-sheet searches ---------------------------------------------------

TEST(RichStyleSearch, OtherUnderMaskAndAppended) {
  TRichStyleSheet sheet;
  sheet.TextStyles.resize(2);  // two equal styles
  TRichTextStyle arialLink;
  arialLink.FontName = "Arial";
  arialLink.Jump = true;
  sheet.TextStyles.push_back(arialLink);
  EXPECT_EQ(sheet.FindOtherTextStyle(TRichTextStyle{}, 0), 1);
  EXPECT_EQ(sheet.FindOtherTextStyle(TRichTextStyle{}, 1), 0);
  TRichTextStyle link;
  link.Jump = true;
  EXPECT_EQ(sheet.FindTextStyleUnder(link, rtpAll), -1);
  EXPECT_EQ(sheet.FindTextStyleUnder(link, rtpAll & ~rtpFontName), 2);
  EXPECT_EQ(sheet.FindTextStyleUnder(TRichTextStyle{}, rtpAll, 1), 1);
  const int added = sheet.AppendTextStyleCopy(link);
  EXPECT_EQ(added, 3);
  EXPECT_FALSE(sheet.TextStyles[3].Standard);
  TRichParaStyle para;
  sheet.ParaStyles.push_back(para);
  EXPECT_EQ(sheet.FindOtherParaStyle(para, 0), -1);
  EXPECT_EQ(sheet.AppendParaStyleCopy(para), 1);
  EXPECT_EQ(sheet.FindOtherParaStyle(para, 0), 1);
}

}  // namespace
}  // namespace qx
