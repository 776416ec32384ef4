#include "foundation/richdoc/richdoc.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "foundation/richdoc/richrepeat.h"
#include "foundation/tests/richdoc_sample.h"

namespace qx {
namespace {

std::vector<int> Counters(const TRichDocument& doc) {
  std::vector<int> r;
  for (const auto& item : doc)
    if (item->Kind() == rkListMarker) r.push_back(static_cast<const TRichListMarkerItem&>(*item).Counter);
  return r;
}

TEST(RichDocument, ListsAreNumberedPerListAndLevel) {
  TRichData d = test::RichSample();  // list 0: two bullet levels; list 1 starts at 3
  TRichDocument& doc = d.Document;
  doc.Clear();
  struct Step {
    int list, level, start;  // start 0: no own start value
  };
  const Step steps[] = {{0, 0, 0}, {0, 1, 0}, {0, 1, 0}, {0, 0, 0}, {0, 1, 0}, {1, 0, 0},
                        {0, 0, 0}, {1, 0, 0}, {1, 0, 7}, {1, 0, 0}, {0, 5, 0}};
  for (const Step& s : steps) {
    auto& m = test::AddRichMarker(doc, s.list, s.level);
    m.UseStartFrom = s.start > 0;
    m.StartFrom = s.start;
    test::AddRichText(doc, "x", 0);
  }
  d.Renumber();
  // A deeper level starts again after a shallower marker; other lists do not interrupt;
  // a missing level counts from 1.
  EXPECT_EQ(Counters(doc), (std::vector<int>{1, 1, 2, 2, 1, 3, 3, 4, 7, 8, 1}));
}

TEST(RichDocument, UnusedAppendedStylesAreDeletedAndNumbersFollow) {
  TRichData d;
  TRichTextStyle extra;
  extra.Standard = false;
  extra.StyleName = "unused";
  d.Style.TextStyles.push_back(extra);  // 4: dropped
  extra.StyleName = "after link";
  d.Style.TextStyles.push_back(extra);  // 5: kept as the next style of 6
  extra.StyleName = "link";
  extra.Jump = true;
  extra.NextStyleNo = 5;
  d.Style.TextStyles.push_back(extra);  // 6: used in a cell
  TRichParaStyle para;
  para.Standard = false;
  d.Style.ParaStyles.push_back(para);  // 8: dropped
  d.Style.ParaStyles.push_back(para);  // 9: used
  TRichListStyle list;
  list.Standard = false;
  list.Levels.resize(1);
  d.Style.ListStyles = {list, list};  // 0 dropped, 1 used
  auto table = std::make_unique<TRichTableItem>(1, 1);
  auto& cell = static_cast<TRichTextItem&>(table->Cell(0, 0)->Document.Item(0));
  cell.TextStyleNo = 6;
  cell.ParaNo = 9;
  test::AddRichItem(d.Document, std::move(table), 0, rsParagraph);
  test::AddRichMarker(d.Document, 1, 0, 9);

  d.DeleteUnusedStyles();
  ASSERT_EQ(d.Style.TextStyles.size(), 6u);
  EXPECT_EQ(d.Style.TextStyles[4].StyleName, "after link");
  EXPECT_EQ(d.Style.TextStyles[5].NextStyleNo, 4);
  EXPECT_EQ(d.Style.ParaStyles.size(), 9u);
  EXPECT_EQ(d.Style.ListStyles.size(), 1u);
  const auto& table2 = static_cast<const TRichTableItem&>(d.Document.Item(0));
  EXPECT_EQ(table2.Cell(0, 0)->Document.Item(0).StyleNo(), 5);
  EXPECT_EQ(table2.Cell(0, 0)->Document.Item(0).ParaNo, 8);
  EXPECT_EQ(static_cast<const TRichListMarkerItem&>(d.Document.Item(1)).ListNo, 0);
}

TEST(RichDocument, QueriesOfTheCompiler) {
  const TRichData d = test::RichSample();
  EXPECT_EQ(RichPictureNames(d), (std::vector<std::string>{"img\\logo.gif", "img\\button.gif", "img\\dot.gif"}));
  EXPECT_EQ(RichCheckpointNames(d.Document), std::vector<std::string>{"Top anchor"});

  std::vector<int> jumps;
  for (int i = 0; i < d.Document.Count(); ++i)
    if (d.IsJump(d.Document.Item(i))) jumps.push_back(i);
  EXPECT_EQ(jumps, (std::vector<int>{2, 5, 7}));  // link text, hot picture, hotspot
  EXPECT_EQ(d.Document.ParagraphStart(4), 0);     // a line break stays in the paragraph
  EXPECT_EQ(d.Document.ParagraphStart(8), 5);
  EXPECT_EQ(d.TextStyleOf(d.Document.Item(2)).StyleName, "Link");
  EXPECT_EQ(d.Style.TextStyle(99).StyleName, "Normal text");
  EXPECT_EQ(d.Style.ListLevel(0, 2), nullptr);

  // Checkpoints inside cells, named twice, blanks around the name.
  TRichDocument doc;
  auto table = std::make_unique<TRichTableItem>(1, 2);
  table->Cell(0, 1)->Document.Item(0).Checkpoint = TRichCheckpoint{" cell mark ", "", false};
  table->Cell(0, 0)->Document.Item(0).Checkpoint = TRichCheckpoint{"top", "", false};
  test::AddRichText(doc, "a", 0, 0, rsParagraph).Checkpoint = TRichCheckpoint{"top", "", false};
  test::AddRichItem(doc, std::move(table), 0, rsParagraph);
  EXPECT_EQ(RichCheckpointNames(doc), (std::vector<std::string>{"top", "cell mark"}));

  // A copy is deep.
  TRichData copy = d;
  EXPECT_TRUE(copy == d);
  auto& copied = static_cast<TRichTableItem&>(copy.Document.Item(16));
  copied.Cell(1, 1)->Color = 0;
  EXPECT_FALSE(copy == d);
}

TEST(RichDocument, FindsStylesByFormat) {
  TRichStyleSheet s = DefaultRichStyleSheet();
  ASSERT_EQ(s.TextStyles.size(), 4u);
  ASSERT_EQ(s.ParaStyles.size(), 8u);
  TRichTextStyle bold = s.TextStyles[0];
  bold.Bold = true;
  bold.StyleName = "other name";
  EXPECT_EQ(s.FindTextStyle(bold), -1);
  bold.Color = 0xFF0000;
  EXPECT_EQ(s.FindTextStyle(bold), 1);  // "Heading": equal but for the name
  EXPECT_EQ(s.FindOrAddTextStyle(s.TextStyles[0], 0), 0);
  TRichTextStyle red = s.TextStyles[0];
  red.Color = 0x0000FF;
  EXPECT_EQ(s.FindOrAddTextStyle(red), 4);
  EXPECT_EQ(s.FindOrAddTextStyle(red), 4);
  TRichParaStyle centered;
  centered.Alignment = raCenter;
  EXPECT_EQ(s.FindParaStyle(centered), 1);
}

TEST(RepeatInstruction, ReadAndWritten) {
  struct Case {
    const char* text;
    TRichTableRepeat repeat;
    const char* written;  // nullptr: the text itself
  };
  const Case cases[] = {
      {"", {}, nullptr},
      {"$repeat()", {}, ""},
      {"$repeat(if=\"a &gt; 1\")", {"a &gt; 1", "", "", "", {}, -1, -1}, nullptr},
      {"$repeat(for-each=\"row\" row-when=\"2-4:@id = 1\" row-otherwise=\"0-0\")",
       {"", "row", "", "", {{2, 4, "@id = 1"}}, 0, 0},
       nullptr},
      {"$repeat(row=\"5\" sort=\"name,d\" parms=\"a:x;b\")",
       {"", "", "name,d", "a:x;b", {{5, -1, ""}}, -1, -1},
       "$repeat(sort=\"name,d\" parms=\"a:x;b\" row=\"5\")"},
      {"  $REPEAT( IF = \" c \"\r\nFor-Each=\"d\" if=\"ignored\" odd=\"x\" row=\"x-3\")  ",
       {"c", "d", "", "", {{-1, 3, ""}}, -1, -1},
       "$repeat(if=\"c\" for-each=\"d\" row=\"0-3\")"},
      {"$repeat(if=\"x\"", {}, ""},  // no closing parenthesis: no repeat
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    const TRichTableRepeat r = ParseRepeatInstruction(c.text);
    EXPECT_TRUE(r == c.repeat);
    EXPECT_EQ(BuildRepeatInstruction(r), c.written ? c.written : c.text);
  }
}

}  // namespace
}  // namespace qx
