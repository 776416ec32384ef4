/*
 * Tests the style objects of form elements: which number texts they accept, which values they
 * start with, how they treat colours and how their parts are copied. Most tests build the style
 * with no control behind it and go straight through setters and getters. The colour tests need a
 * real control, because the kind of control decides whether a colour is passed on or ignored.
 */
#include "elements/formstyle.h"

#include <gtest/gtest.h>
#include <ostream>

#include "elements/elementfamily.h"
#include "elements/elementmap.h"
#include "elements/linepanels.h"

namespace qx {
namespace {

struct NumberCase {
  const char* Text;
  const char* Stored;  // after starting from "7"
};
void PrintTo(const NumberCase& c, std::ostream* os) {
  *os << '"' << c.Text << '"';
}
class StyleNumbers : public ::testing::TestWithParam<NumberCase> {};

// The four properties must obey one rule, so they run through the same texts. Starting from "7"
// shows a refusal: 40000, -1 and "big" leave it unchanged. " 12 " is accepted and stored with its
// blanks, while a text of blanks alone is stored as empty.
TEST_P(StyleNumbers, FollowTheNumericRule) {
  TFormElementFontStyle font(nullptr);
  TFormElementTextStyle text(nullptr);
  font.SetSize("7");
  text.SetIndent("7");
  text.SetLetterSpacing("7");
  text.SetLineHeight("7");
  font.SetSize(GetParam().Text);
  text.SetIndent(GetParam().Text);
  text.SetLetterSpacing(GetParam().Text);
  text.SetLineHeight(GetParam().Text);
  EXPECT_EQ(font.Size(), GetParam().Stored);
  EXPECT_EQ(text.Indent(), GetParam().Stored);
  EXPECT_EQ(text.LetterSpacing(), GetParam().Stored);
  EXPECT_EQ(text.LineHeight(), GetParam().Stored);
}

INSTANTIATE_TEST_SUITE_P(All, StyleNumbers,
                         ::testing::Values(NumberCase{"12", "12"}, NumberCase{" 12 ", " 12 "},
                                           NumberCase{"32767", "32767"}, NumberCase{"40000", "7"},
                                           NumberCase{"-1", "7"}, NumberCase{"big", "7"}, NumberCase{"   ", ""}));

// These are the values of an untouched style, so a changed default shows up here first.
TEST(StyleInitialValues, MatchTheTables) {
  TFormElementStyleAttributes s(nullptr);
  EXPECT_EQ(s.Alignment()->Floating(), TFormElementAlignmentStyle::fafNone);
  EXPECT_EQ(s.Alignment()->Margin()->Left(), 0u);
  EXPECT_EQ(s.Color()->Attachment(), TFormElementColorStyle::easFixed);
  EXPECT_EQ(s.Color()->HorizontalPos(), TFormElementColorStyle::ahpCenter);
  EXPECT_EQ(s.Color()->VerticalPos(), TFormElementColorStyle::avpCenter);
  EXPECT_EQ(s.Color()->RepeatStyle(), TFormElementColorStyle::arsNoRepeat);
  EXPECT_EQ(s.Text()->Decoration(), TFormElementTextStyle::ftdNone);
  EXPECT_EQ(s.Text()->Style(), TFormElementTextStyle::ftsNormal);
  EXPECT_EQ(s.Text()->TextAlignment(), TFormElementTextStyle::ftaLeft);
  EXPECT_EQ(s.Text()->VerticalAlignment(), TFormElementTextStyle::ftvaMiddle);
  EXPECT_EQ(s.Text()->Weight(), TFormElementTextStyle::ftwNormal);
  // Stored by position, in the order of the table.
  EXPECT_EQ(int(TFormElementTextStyle::ftw900), 12);
  // The numeric positions are part of the contract: inserting or reordering enumerators would
  // change the meaning of stored numbers.
  EXPECT_EQ(int(TFormElementTextStyle::ftvaTop), 7);
}

// For a control that does not forward colours, the getters answer the window colours whatever was
// written, and the control's own colour stays untouched as well.
TEST(StyleColours, LineReadsWindowColoursAndIgnoresWrites) {
  TEVLineSim line;
  TFormElementColorStyle* c = line.HTMLAttributes()->Style()->Color();
  EXPECT_FALSE(c->ForwardsColors());
  EXPECT_EQ(c->Background(), clWindow);
  EXPECT_EQ(c->Foreground(), clWindowText);
  c->SetBackground(0x000000FF);
  EXPECT_EQ(c->Background(), clWindow);
  EXPECT_EQ(line.GetColor(), clWindow);
}

TEST(StyleColours, ButtonForwardsItsOwnColours) {
  const TElementClassInfo* info = FindDeclaredClass("TEButtonSim");
  if (!info) GTEST_SKIP() << "button simulator not linked";
  // Created without a parent, the button belongs to this pointer alone. The style below is
  // declared later and so is destroyed first, while its widget still exists.
  std::unique_ptr<QObject> made(info->Create(nullptr));
  auto* w = qobject_cast<QWidget*>(made.get());
  ASSERT_NE(w, nullptr);
  TFormElementColorStyle c(w);
  EXPECT_TRUE(c.ForwardsColors());
  c.SetBackground(0x00336699);
  EXPECT_EQ(c.Background(), 0x00336699);
  c.SetForeground(0x00112233);
  EXPECT_EQ(c.Foreground(), 0x00112233);
}

// The source values differ from the defaults, so a part that was not copied would be noticed.
// Margin and padding have no call of their own here: they must travel inside the alignment.
TEST(StyleCopy, CopiesEveryPart) {
  TFormElementStyleAttributes a(nullptr), b(nullptr);
  a.Alignment()->SetFloating(TFormElementAlignmentStyle::fafRight);
  a.Alignment()->Margin()->SetTop(4);
  a.Alignment()->Padding()->SetBottom(9);
  a.Font()->SetPrimary("Arial");
  a.Font()->SetSize("10");
  a.Text()->SetWeight(TFormElementTextStyle::ftw600);
  a.Color()->SetBkImage("bg.gif");
  b.SetAlignment(*a.Alignment());
  b.SetFont(*a.Font());
  b.SetText(*a.Text());
  b.SetColor(*a.Color());
  EXPECT_EQ(b.Alignment()->Floating(), TFormElementAlignmentStyle::fafRight);
  EXPECT_EQ(b.Alignment()->Margin()->Top(), 4u);
  EXPECT_EQ(b.Alignment()->Padding()->Bottom(), 9u);
  EXPECT_EQ(b.Font()->Primary(), "Arial");
  EXPECT_EQ(b.Font()->Size(), "10");
  EXPECT_EQ(b.Text()->Weight(), TFormElementTextStyle::ftw600);
  EXPECT_EQ(b.Color()->BkImage(), "bg.gif");
}

}  // namespace
}  // namespace qx
