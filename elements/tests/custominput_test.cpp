/*
 * Checks the single-line and multi-line inputs: how alignment and indents become edit margins, how
 * line breaks differ between typed and returned text, the initial looks, and how alerts and design
 * flags behave. Two parameterized suites run a table of cases through one test body; the other
 * tests build their own controls. Where a control is parented to a TDesignHolder, setting its
 * bounds also involves the holder, whose overlap check raises alerts.
 */
#include "elements/custominput.h"

#include <gtest/gtest.h>
#include <ostream>

#include "elements/customcontrol.h"
#include "elements/designholder.h"
#include "foundation/gui/winutils.h"

namespace qx {
namespace {

struct MarginCase {
  TAlignment Alignment;
  int Left, Right;
};
// GoogleTest finds this overload through the argument's namespace, so it has to stay beside
// MarginCase; without it a failing case is printed as raw bytes.
void PrintTo(const MarginCase& c, std::ostream* os) {
  *os << "alignment " << int(c.Alignment);
}

class InputMargins : public ::testing::TestWithParam<MarginCase> {};

TEST_P(InputMargins, FollowTheAlignmentTable) {
  TECustomInput input;
  input.SetLeftIndent(5);
  input.SetRightIndent(7);
  input.SetAlignment(GetParam().Alignment);
  EXPECT_EQ(input.EditMargins(), qMakePair(GetParam().Left, GetParam().Right));
}

// With indents 5 and 7, right alignment gives the left margin up and puts 5 + 7 = 12 on the right,
// while centring keeps 5 on the left and still uses 12 on the right.
INSTANTIATE_TEST_SUITE_P(All, InputMargins,
                         ::testing::Values(MarginCase{taLeftJustify, 5, 7}, MarginCase{taRightJustify, 0, 12},
                                           MarginCase{taCenter, 5, 12}));

struct LineBreakCase {
  const char* In;
  const char* Out;
};
void PrintTo(const LineBreakCase& c, std::ostream* os) {
  *os << c.In;
}
class LineBreaks : public ::testing::TestWithParam<LineBreakCase> {};

TEST_P(LineBreaks, LoneBreaksBecomeCrLf) {
  EXPECT_EQ(NormalizeLineBreaks(GetParam().In), GetParam().Out);
}

// A "\r\n" pair counts as one break and stays as it is, but "\n\r" is two lone breaks and so
// becomes two pairs.
INSTANTIATE_TEST_SUITE_P(All, LineBreaks,
                         ::testing::Values(LineBreakCase{"a\nb", "a\r\nb"}, LineBreakCase{"a\rb", "a\r\nb"},
                                           LineBreakCase{"a\r\nb", "a\r\nb"}, LineBreakCase{"\n\n", "\r\n\r\n"},
                                           LineBreakCase{"\n\r", "\r\n\r\n"}, LineBreakCase{"plain", "plain"}));

TEST(TextArea, TypedLineFeedsReadBackAsCrLf) {
  TECustomMultiInput area;
  area.setPlainText("one\ntwo");
  EXPECT_EQ(area.Text(), "one\r\ntwo");
  // The document itself holds bare "\n", so the mixed breaks put in here are unified on the way in
  // and turned into pairs again by Text().
  area.SetText("x\r\ny\rz");
  EXPECT_EQ(area.toPlainText(), "x\ny\nz");
}

TEST(Inputs, InitialLooksDiffer) {
  TECustomInput edit;
  TECustomMultiInput area;
  EXPECT_TRUE(edit.GetShowFlat());
  EXPECT_TRUE(edit.ShowFocus());
  EXPECT_FALSE(area.GetShowFlat());
  EXPECT_TRUE(area.ShowFocus());
  EXPECT_EQ(edit.GetColor(), clWhite);
  EXPECT_EQ(area.GetColor(), clWhite);
  EXPECT_TRUE(edit.DrawsSunkenEdge() == false);
  // The text area shows the sunken edge: its outer top line is the shadow colour.
  area.resize(80, 40);
  // Grabbing renders the widget without showing it; the mask in the comparison drops the alpha
  // byte.
  const QImage img = area.grab().toImage();
  EXPECT_EQ(img.pixel(10, 0) & 0xFFFFFF, ColorToQColor(clBtnShadow).rgb() & 0xFFFFFF);
}

TEST(Inputs, CanAlertFalseRefusesAlert) {
  TECustomInput edit;
  edit.Border()->SetCanAlert(false);
  edit.Border()->SetAlert(true);
  EXPECT_FALSE(edit.GetAlert());
  edit.Border()->SetCanAlert(true);
  edit.Border()->SetAlert(true);
  EXPECT_TRUE(edit.GetAlert());
}

TEST(Inputs, ClearingAlertIgnoresTheParentListUntilItsNextCheck) {
  TDesignHolder holder;
  holder.resize(300, 200);
  auto* a = new TECustomInput(&holder);
  a->SetBounds(0, 0, 100, 20);
  auto* b = new TECustomInput(&holder);
  b->SetBounds(50, 10, 100, 20);
  ASSERT_TRUE(a->GetAlert());
  // The controls still share the area from 50,10 to 99,19. Clearing the flag changes nothing about
  // that, so the next check raises it again.
  a->SetAlert(false);
  EXPECT_FALSE(a->GetAlert());
  holder.CheckOverlaps();
  EXPECT_TRUE(a->GetAlert());
}

TEST(Inputs, RecolouringTheTextAreaKeepsTheSelection) {
  TECustomMultiInput area;
  area.setPlainText("hello world");
  QTextCursor c = area.textCursor();
  c.setPosition(6);
  c.setPosition(11, QTextCursor::KeepAnchor);
  area.setTextCursor(c);
  area.SetColor(0x00EEEEEE);
  EXPECT_EQ(area.textCursor().selectedText(), "world");
  EXPECT_EQ(area.GetColor(), 0x00EEEEEE);
}

TEST(Inputs, SetBoundsFollowsTheDesignFlags) {
  TDesignHolder holder;
  holder.resize(300, 200);
  // Declared after the holder so that it is destroyed first and leaves its parent; in the other
  // order the holder would delete an object on the stack.
  TECustomInput edit(&holder);
  edit.SetBounds(10, 10, 100, 20);
  edit.SetDesignFlags(dfPositionLocked);
  // The position lock holds back the move to 40,40 but lets the new size of 120 x 22 through.
  edit.SetBounds(40, 40, 120, 22);
  EXPECT_EQ(edit.BoundsRect(), QRect(10, 10, 120, 22));
  edit.SetDesignFlags(dfNotSelectable);
  EXPECT_TRUE(edit.testAttribute(Qt::WA_TransparentForMouseEvents));
}

}  // namespace
}  // namespace qx
