// Combo box and list box: the options they show, the index rules, the list
// box's rows, scroll bar and mouse selection.
#include "elements/optionlist.h"

#include <QTest>
#include <algorithm>
#include <tuple>
#include <vector>

#include "elements/elementcontrols.h"
#include "elements/tests/formcontrolfixture.h"
#include "foundation/uiservices.h"

namespace qx {
namespace {

using test::SimFixture;

// Appends to whatever the list already holds. Names and values count from 1, so index 0 is "Option
// 1" with the value "1".
void Fill(TESelectOptions* items, int n) {
  items->BeginUpdate();
  for (int i = 0; i < n; ++i) items->Add(QStringLiteral("Option %1").arg(i + 1), QString::number(i + 1));
  items->EndUpdate();
}

// The share of pixels of the colour inside R.
double Share(const QImage& img, const QRect& r, QRgb color) {
  // The alpha byte is forced on before comparing, so the colour passed in must be opaque. A
  // rectangle without pixels gives 0 instead of a division by zero.
  int hits = 0, all = 0;
  for (int y = r.top(); y <= r.bottom(); ++y)
    for (int x = r.left(); x <= r.right(); ++x, ++all)
      if ((img.pixel(x, y) | 0xFF000000u) == color) ++hits;
  return all ? double(hits) / all : 0;
}

TEST_F(SimFixture, ComboBoxShowsTheSelectedOption) {
  auto* combo = Create<TEComboBoxSim>("TEComboBoxSim");
  EXPECT_EQ(combo->width(), 117);
  Fill(combo->Items(), 3);
  // Adding options does not select one. The index stays -1 until the first paint, so a test that
  // needs a selection has to call Grab first.
  EXPECT_EQ(combo->ItemIndex(), -1);
  const QImage first = Grab(combo);  // the first paint repairs the index
  EXPECT_EQ(combo->ItemIndex(), 0);
  // An index past the end clears the selection; it is not clamped to the last option.
  combo->SetItemIndex(5);
  EXPECT_EQ(combo->ItemIndex(), -1);
  combo->SetItemIndex(2);
  EXPECT_EQ(combo->ItemIndex(), 2);
  const QImage third = Grab(combo);
  EXPECT_NE(first, third);  // another option's text
  // The text area holds dark text pixels.
  const QRect text(6, 4, combo->width() - kScrollBarWidth - 12, combo->height() - 8);
  EXPECT_GT(Share(third, text, Rgb(clWindowText)), 0.0);

  // The selected option is deleted first, then the one before it. One option is left and the index
  // ends on it, at 0, while Clear below leaves nothing to select.
  combo->Items()->Delete(2);
  combo->Items()->Delete(1);
  EXPECT_EQ(combo->ItemIndex(), 0);
  combo->Items()->Clear();
  EXPECT_EQ(combo->ItemIndex(), -1);
}

// The element's "options" value reaches both lists through their attribute
// holder, in each stored form, replacing what they held.
TEST_F(SimFixture, AnOptionsValueFillsTheListsOfBothSelectElements) {
  // The expected options are listed as name, value and selected flag, which is not the order of
  // the stored text.
  struct Case {
    const char* value;
    std::vector<std::tuple<QString, QString, bool>> options;
  };
  // In the bracketed forms the value comes before the name: "(order),(An order),1" gives the name
  // "An order", the value "order" and a selected option. In the tag form the value comes from the
  // name attribute, and without that attribute it is empty. An empty text empties the list.
  const Case cases[] = {
      {"(order),(An order),1;(return),(A return),0", {{"An order", "order", true}, {"A return", "return", false}}},
      {"<o>(s),(Small),0</o><o>(l),(Large),1</o>", {{"Small", "s", false}, {"Large", "l", true}}},
      {"<option name=\"x\">Ex</option>\r\n<option selected=\"true\">Why</option>",
       {{"Ex", "x", false}, {"Why", "", true}}},
      {"", {}},
  };
  auto* combo = Create<TEComboBoxSim>("TEComboBoxSim");
  auto* list = Create<TEListBoxSim>("TEListBoxSim");
  // The casts give both pointers the common base type, which the braced list needs in order to
  // deduce its element type.
  for (TEOptionListSim* sim : {static_cast<TEOptionListSim*>(combo), static_cast<TEOptionListSim*>(list)}) {
    // Four old options are put in first, so a parser that appended would show 6 instead of 2 after
    // the first case.
    Fill(sim->Items(), 4);
    for (const Case& c : cases) {
      SetElementPropertyText(sim, "options", c.value);
      ASSERT_EQ(sim->Items()->Count(), static_cast<int>(c.options.size())) << c.value;
      for (int i = 0; i < sim->Items()->Count(); ++i) {
        EXPECT_EQ(sim->Items()->Item(i)->Name(), std::get<0>(c.options[i])) << c.value;
        EXPECT_EQ(sim->Items()->Item(i)->Value(), std::get<1>(c.options[i])) << c.value;
        EXPECT_EQ(sim->Items()->Item(i)->Selected(), std::get<2>(c.options[i])) << c.value;
      }
    }
  }
  // The combo box shows the first of new options.
  SetElementPropertyText(combo, "options", cases[0].value);
  // The last case above left the list empty, so the options are set again, and painting then picks
  // the index.
  Grab(combo);
  EXPECT_EQ(combo->ItemIndex(), 0);
}

TEST_F(SimFixture, ComboBoxInTheDesignStateShowsTheFirstSelectedOption) {
  auto* combo = Create<TEComboBoxSim>("TEComboBoxSim");
  Fill(combo->Items(), 3);
  // Marking the second option tells the two rules apart: in the design state painting goes to
  // index 1, where the plain repair seen above would give 0.
  combo->Items()->Item(1)->SetSelected(true);
  combo->SetDesigning(true);
  Grab(combo);
  EXPECT_EQ(combo->ItemIndex(), 1);
  // Reading Options through the holder of a combo box without a selection selects the first.
  combo->SetDesigning(false);
  auto* fresh = Create<TEComboBoxSim>("TEComboBoxSim", QPoint(200, 10));
  fresh->SetItems(*combo->Items());
  // This must be read before Options() on the next line, because that call itself moves the index
  // to 0.
  EXPECT_EQ(fresh->ItemIndex(), -1);
  EXPECT_EQ(fresh->HTMLAttributes()->Options()->Count(), 3);
  EXPECT_EQ(fresh->ItemIndex(), 0);
}

TEST_F(SimFixture, BgcolorAlwaysEndsParentColor) {
  auto* list = Create<TEListBoxSim>("TEListBoxSim");
  list->SetParentColor(true);
  const TColor inherited = list->GetColor();
  // The same colour is assigned on purpose. A setter that returned early on an equal value would
  // leave ParentColor on and fail here.
  list->HTMLAttributes()->SetBgcolor(inherited);
  EXPECT_FALSE(list->ParentColor());
  EXPECT_EQ(list->GetColor(), inherited);
}

// Gives each test a list of ten options with four visible rows, in the live editing state that
// scrolling by the arrows needs.
struct ListFixture : SimFixture {
  TEListBoxSim* list = nullptr;
  void SetUp() override {
    list = Create<TEListBoxSim>("TEListBoxSim");
    list->SetBounds(10, 10, 117, 106);
    list->SetHeightByItem(4);
    Fill(list->Items(), 10);
    list->SetHeightByItem(4);
    list->SetState(essEdit);
  }
  // The middle of a visible row, counted from the top of the view and not from the first option.
  // Two pixels of frame are left out at top and bottom: a height of 106 with 4 rows gives a pitch
  // of 25, and row 3 has its middle at 2 + 75 + 12 = 89.
  QPoint RowPoint(int row) const {
    const int pitch = (list->height() - 4) / list->HeightByItem();
    return QPoint(20, 2 + row * pitch + pitch / 2);
  }
};

TEST_F(ListFixture, ScrollBarAppearsWithMoreOptionsThanRows) {
  EXPECT_TRUE(list->HasScrollBar());
  list->Items()->Clear();
  Fill(list->Items(), 2);
  // Two options in two rows just fit, so adding one more is exactly what brings the bar.
  list->SetHeightByItem(2);
  EXPECT_FALSE(list->HasScrollBar());
  const QImage without = Grab(list);
  list->Items()->Add("Third", "3");
  EXPECT_TRUE(list->HasScrollBar());
  const QImage with = Grab(list);
  // The arrow buttons of the scroll bar fill their corner with the button face.
  const QRect up(list->width() - kScrollBarWidth - 1, 4, kScrollBarWidth - 4, 4);
  EXPECT_GT(Share(with, up, Rgb(clBtnFace)), 0.5);
  EXPECT_LT(Share(without, up, Rgb(clBtnFace)), 0.5);
}

TEST_F(ListFixture, ArrowsScrollOnlyInLiveEditing) {
  const QPoint down(list->width() - 2 - kScrollBarWidth / 2, list->height() - 2 - kScrollBarWidth / 2);
  // Confirms the point first. A click that missed the arrow would leave the top row at 0 and make
  // the design-state check pass for the wrong reason.
  ASSERT_EQ(list->HitArea(down), TEListBoxSim::Area::Down);
  list->SetState(essDesign);
  QTest::mouseClick(list, Qt::LeftButton, {}, down);
  EXPECT_EQ(list->TopRow(), 0);
  list->SetState(essEdit);
  // Twenty clicks are more than needed, which shows that the top row stops at 10 - 4 = 6, with the
  // last option in the last row. One click up then gives 5.
  for (int i = 0; i < 20; ++i) QTest::mouseClick(list, Qt::LeftButton, {}, down);
  EXPECT_EQ(list->TopRow(), 10 - list->HeightByItem());
  const QPoint up(down.x(), 2 + kScrollBarWidth / 2);
  QTest::mouseClick(list, Qt::LeftButton, {}, up);
  EXPECT_EQ(list->TopRow(), 10 - list->HeightByItem() - 1);
}

TEST_F(ListFixture, ShiftClickSelectsTheRangeBeyondTheAnchor) {
  list->SetMultiSelect(true);
  QTest::mouseClick(list, Qt::LeftButton, {}, RowPoint(0));
  // The plain click set the anchor at 0, so the range is 0 to 3 and option 4 stays out.
  QTest::mouseClick(list, Qt::LeftButton, Qt::ShiftModifier, RowPoint(3));
  std::vector<bool> selected;
  for (int i = 0; i < 5; ++i) selected.push_back(list->Items()->Item(i)->Selected());
  EXPECT_EQ(selected, (std::vector<bool>{true, true, true, true, false}));
  // A control click toggles option 1 off and leaves the others alone. The anchor and the index
  // still move to it, although it is no longer selected.
  QTest::mouseClick(list, Qt::LeftButton, Qt::ControlModifier, RowPoint(1));
  EXPECT_FALSE(list->Items()->Item(1)->Selected());
  EXPECT_EQ(list->Anchor(), 1);
  EXPECT_EQ(list->ItemIndex(), 1);
}

TEST_F(ListFixture, ItemIndexScrollsIntoView) {
  list->SetItemIndex(8);
  EXPECT_EQ(list->ItemIndex(), 8);
  // Scrolling goes just far enough: option 8 becomes the last of four rows, so the top is 8 - 4 +
  // 1 = 5. Option 1 then lies above the view and becomes the top row itself.
  EXPECT_EQ(list->TopRow(), 8 - list->HeightByItem() + 1);
  list->SetItemIndex(1);
  EXPECT_EQ(list->TopRow(), 1);
  // With ten options, 12 is out of range: the selection is cleared and the list returns to the
  // top.
  list->SetItemIndex(12);
  EXPECT_EQ(list->ItemIndex(), -1);
  EXPECT_EQ(list->TopRow(), 0);
  // The selected row is painted highlighted.
  list->SetItemIndex(0);
  const QImage img = Grab(list);
  EXPECT_EQ(Pixel(img, 8, 5), Rgb(clHighlight));
}

TEST_F(ListFixture, HeightByItemOutsideTheRangeWarns) {
  auto* ui = dynamic_cast<RecordingUIServices*>(&GetUIServices());
  ASSERT_NE(ui, nullptr);
  // Emptied so that the count below covers this test's two calls alone.
  ui->Calls.clear();
  list->SetHeightByItem(1);
  // Both 1 and 100 are refused with a message apiece and the old 4 stays; the limit 99 is accepted
  // further down.
  list->SetHeightByItem(100);
  EXPECT_EQ(list->HeightByItem(), 4);
  ASSERT_EQ(ui->Calls.size(), 2u);
  EXPECT_EQ(ui->Calls[0].caption, "ListBox element error");
  EXPECT_EQ(ui->Calls[0].message, "Please enter an integer between 2 and 99");
  list->SetHeightByItem(99);
  EXPECT_EQ(list->HeightByItem(), 99);
}

TEST_F(ListFixture, FixedWidthKeepsTheWidthAndResetsTheTopRow) {
  list->SetTopRow(3);
  list->SetFreeWidth(false);
  // With the free width off, the new height is taken but the width stays at 117. The top row set
  // to 3 above is back at 0 afterwards.
  list->SetBounds(10, 10, 200, 120);
  EXPECT_EQ(list->width(), 117);
  EXPECT_EQ(list->height(), 120);
  EXPECT_EQ(list->TopRow(), 0);
}

}  // namespace
}  // namespace qx
