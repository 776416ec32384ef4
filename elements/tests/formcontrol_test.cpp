// Push button, check box, radio button and label: sizing by the font, the
// holder rules (kind captions, TabIndex texts), painting and clicking.
#include "elements/formcontrol.h"

#include <QFontMetrics>
#include <QMouseEvent>
#include <QTest>
#include <ostream>

#include "elements/optionlist.h"
#include "elements/tests/formcontrolfixture.h"

namespace qx {
namespace {

using test::SimFixture;

// Expected height of a one-line control: the font height less 1, plus padding of half that but at
// least 9, plus the border on both sides. A font height of 17 gives 16 + 9 = 25, and 21 gives 20 +
// 10 = 30; a border of 2 adds 4. Computing it from the live font keeps the tests independent of
// the fonts installed.
int LineBox(const QWidget* w, int border = 0) {
  const int h = QFontMetrics(w->font()).height();
  return (h - 1) + std::max(9, (h - 1) / 2) + 2 * border;
}

// Height and width follow different rules. The requested height of 60 is replaced by the font
// height, and later the 10 by the fixed 40. The fixed width of 100 applies at once, yet a later
// SetBounds may still change it to 150.
TEST_F(SimFixture, ButtonSizesByFontAndFixedSizes) {
  auto* b = Create<TEButtonSim>("TEButtonSim");
  EXPECT_EQ(b->size(), QSize(70, 26));
  EXPECT_EQ(b->Caption(), "Submit");
  b->SetBounds(10, 10, 70, 60);
  EXPECT_EQ(b->height(), LineBox(b));
  b->SetFixHeight(40);
  EXPECT_EQ(b->height(), 40);
  b->SetFixWidth(100);
  EXPECT_EQ(b->width(), 100);
  b->SetBounds(10, 10, 150, 10);
  EXPECT_EQ(b->size(), QSize(150, 40));
}

struct KindCase {
  const char* Caption;  // before the change
  const char* OldKind;
  const char* NewKind;
  const char* StoredKind;
  const char* CaptionAfter;
};
void PrintTo(const KindCase& c, std::ostream* os) {
  *os << c.OldKind << " -> " << c.NewKind;
}

class ButtonKinds : public SimFixture, public ::testing::WithParamInterface<KindCase> {};

// The caption is set after the old kind, so that the first kind change cannot overwrite it. Then
// the new kind goes in by the property road: "Submit" is the default of submit and turns into
// "Reset", while "Send" is the user's own text and stays. Blanks around a kind are trimmed, its
// case is kept, and an unknown kind such as "image" changes neither kind nor caption.
TEST_P(ButtonKinds, CaptionFollowsOnlyAnUnchangedDefault) {
  const KindCase& c = GetParam();
  auto* b = Create<TEButtonSim>("TEButtonSim");
  TButtonHTMLAttributes* a = b->HTMLAttributes();
  a->SetKind(c.OldKind);
  b->SetCaption(c.Caption);
  Set(b, "kind", c.NewKind);
  EXPECT_EQ(a->Kind(), c.StoredKind);
  EXPECT_EQ(b->Caption(), c.CaptionAfter);
}

INSTANTIATE_TEST_SUITE_P(Cases, ButtonKinds,
                         ::testing::Values(KindCase{"Submit", "submit", "reset", "reset", "Reset"},
                                           KindCase{"Send", "submit", "reset", "reset", "Send"},
                                           KindCase{"Submit", "", "SUBMIT", "SUBMIT", "Submit"},
                                           KindCase{"Submit", "submit", " normal ", "normal", "Normal"},
                                           KindCase{"Submit", "submit", "image", "submit", "Submit"}));

struct TabIndexCase {
  const char* Text;
  const char* Stored;  // starting from "7"
};
void PrintTo(const TabIndexCase& c, std::ostream* os) {
  *os << "'" << c.Text << "'";
}

class TabIndexTexts : public SimFixture, public ::testing::WithParamInterface<TabIndexCase> {};

// Starting from "7" makes a refused text visible: 40000, -1 and abc leave the 7 in place, whereas
// blanks count as a value and clear it. 32767 is still accepted.
TEST_P(TabIndexTexts, OnlyNumbersInRangeAreKept) {
  auto* b = Create<TEButtonSim>("TEButtonSim");
  b->HTMLAttributes()->SetTabIndex("7");
  Set(b, "tabindex", GetParam().Text);
  EXPECT_EQ(b->HTMLAttributes()->TabIndex(), GetParam().Stored);
}

INSTANTIATE_TEST_SUITE_P(Cases, TabIndexTexts,
                         ::testing::Values(TabIndexCase{"12", "12"}, TabIndexCase{"40000", "7"},
                                           TabIndexCase{"-1", "7"}, TabIndexCase{"abc", "7"}, TabIndexCase{"   ", ""},
                                           TabIndexCase{"32767", "32767"}));

TEST_F(SimFixture, CheckBoxFixedKindSizeAndClick) {
  auto* c = Create<TECheckBoxSim>("TECheckBoxSim");
  TCheckHTMLAttributes* a = c->HTMLAttributes();
  EXPECT_EQ(a->Name(), "C1");
  EXPECT_EQ(a->Value(), "ON");
  Set(c, "kind", "radio");
  EXPECT_EQ(a->Kind(), "checkbox");
  c->Border()->SetBorderWidth(2);
  c->SetBounds(10, 10, 300, 5);
  // The requested width of 300 is ignored: the box is 20 plus a border of 2 on each side.
  EXPECT_EQ(c->width(), 24);
  // The border enters twice, once inside LineBox and once in the final 4. With a font height of 17
  // this is 29 + 4 = 33.
  EXPECT_EQ(c->height(), std::max(20, LineBox(c, 2)) + 4);
  c->Border()->SetBorderWidth(0);
  // Relies on the control enforcing its own minimum; at a real 1 by 1 the clicks at (10, 10) would
  // miss it.
  c->SetBounds(10, 10, 1, 1);

  QTest::mouseClick(c, Qt::LeftButton, {}, QPoint(10, 10));
  EXPECT_TRUE(c->Checked());
  EXPECT_TRUE(a->Checked());
  QTest::mouseClick(c, Qt::LeftButton, {}, QPoint(10, 10));
  EXPECT_FALSE(c->Checked());
  Set(c, "disabled", "true");
  EXPECT_FALSE(c->isEnabled());
  EXPECT_TRUE(a->Disabled());
}

TEST_F(SimFixture, CheckBoxPaintsItsMark) {
  auto* c = Create<TECheckBoxSim>("TECheckBoxSim");
  c->SetBounds(10, 10, 20, 20);
  const QImage off = Grab(c);
  c->SetChecked(true);
  const QImage on = Grab(c);
  EXPECT_NE(off, on);
  // A control taller than 20 draws its box lower by the difference, so the probed pixels move down
  // too. A line box of 25 shifts them by 5, to (4, 9) and (9, 14).
  const int shift = std::max(0, LineBox(c) - 20);
  // Inside the white square: the sunken frame starts 4 pixels in.
  EXPECT_EQ(Pixel(off, 4, 4 + shift), Rgb(clBtnShadow));
  EXPECT_EQ(Pixel(off, 9, 9 + shift), Rgb(clWindow));
}

// The parent forms the group, not the name: r2 is renamed and still excludes r1, while r3 under
// another parent keeps its check. Setting the attribute must uncheck the others just as SetChecked
// does.
TEST_F(SimFixture, RadioButtonsOfOneParentExcludeEachOther) {
  auto* r1 = Create<TERadioButtonSim>("TERadioButtonSim", QPoint(10, 10));
  auto* r2 = Create<TERadioButtonSim>("TERadioButtonSim", QPoint(40, 10));
  QWidget other(holder);
  auto* r3 = new TERadioButtonSim(&other);
  r2->HTMLAttributes()->SetName("another");
  r3->SetChecked(true);
  r1->SetChecked(true);
  Set(r2, "checked", "true");
  EXPECT_FALSE(r1->Checked());
  EXPECT_TRUE(r2->Checked());
  EXPECT_TRUE(r3->Checked());
  EXPECT_EQ(r1->HTMLAttributes()->Kind(), "radio");
  // Clicks check only in live editing.
  r1->SetState(essDesign);
  QTest::mouseClick(r1, Qt::LeftButton, {}, QPoint(8, 8));
  EXPECT_FALSE(r1->Checked());
  r1->SetState(essEdit);
  QTest::mouseClick(r1, Qt::LeftButton, {}, QPoint(8, 8));
  EXPECT_TRUE(r1->Checked());
  EXPECT_FALSE(r2->Checked());
}

// Selection is refused in live editing, accepted in design state, and dropped again on the way
// back to live editing.
TEST_F(SimFixture, SelectedOnlyOutsideLiveEditing) {
  auto* b = Create<TEButtonSim>("TEButtonSim");
  b->SetSelected(true);
  EXPECT_FALSE(b->Selected());
  b->SetState(essDesign);
  b->SetSelected(true);
  EXPECT_TRUE(b->Selected());
  b->SetState(essEdit);
  EXPECT_FALSE(b->Selected());
}

TEST_F(SimFixture, LabelSizeAndLabeledId) {
  RegisterClass("TELabelSim");
  auto* label = Create<TELabelSim>("TELabelSim");
  label->SetCaption("");
  // The width is read after a repaint so that it reflects the new caption. An empty caption still
  // leaves 5 pixels, and the flat look adds 2.
  label->repaint();
  EXPECT_EQ(label->width(), 5);
  label->SetShowFlat(true);
  label->repaint();
  EXPECT_EQ(label->width(), 7);

  auto* list = Create<TEListBoxSim>("TEListBoxSim", QPoint(100, 100));
  list->HTMLAttributes()->SetId("L7");
  // The label shows the id of the control it is tied to. Deleting that control must also end the
  // tie, or the last check would read through a dangling pointer.
  label->SetLabeledTo(list);
  EXPECT_EQ(label->HTMLAttributes()->Id(), "L7");
  QWidget plain;
  label->SetLabeledTo(&plain);  // not a form control: ignored
  EXPECT_EQ(label->LabeledTo(), list);
  delete list;
  EXPECT_EQ(label->HTMLAttributes()->Id(), "");
}

}  // namespace
}  // namespace qx
