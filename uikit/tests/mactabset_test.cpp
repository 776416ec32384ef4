/*
 * Checks a tab set control: its geometry, selection, mouse handling, scrolling, hints and
 * painting. Tests of pure state use a bare control that is never shown, while those that need
 * mouse input, the cursor or pixels put it in an active window. Most expected positions follow
 * from one layout: a control of 280 by 21 whose first tab starts at x 6, with tabs 50 wide.
 * Rectangles are left, top, right, bottom, with right and bottom exclusive. Colours given to the
 * control are 0xBBGGRR, whereas grabbed pixels are compared as 0xRRGGBB.
 */
#include "uikit/mac/mactabset.h"

#include <gtest/gtest.h>
#include <QAction>
#include <QApplication>
#include <QMouseEvent>
#include <QSignalSpy>
#include <QTest>
#include <QToolTip>
#include <vector>

#include "foundation/gui/winutils.h"
#include "uikit/mac/imagelist.h"

namespace qx {
namespace {

// Makes SetFirstIndex callable from the tests, so that they can start from any scroll position
// without clicking through the scrollers, and takes over the constructors of the tab set.
class Probe : public TmacTabset {
public:
  using TmacTabset::SetFirstIndex;
  using TmacTabset::TmacTabset;
};

// A shown window with one tab set in it. The tab set is created as a child of w, which therefore
// deletes it; ts only points to it.
struct Form {
  QWidget w;
  Probe* ts;
  explicit Form(int tabs = 0, int width = 280) {
    // Comes before the control is created, so that everything below works with the palette's
    // system colours.
    InstallPaletteSystemColors();
    w.resize(400, 100);
    ts = new Probe(&w);
    ts->resize(width, 21);
    for (int i = 0; i < tabs; ++i) ts->Tabs().Add()->SetText(QString("Tab %1").arg(i));
    w.show();
    QApplication::setActiveWindow(&w);
    // Only a non-fatal check can stand in a constructor, because the fatal ones return from the
    // function. If the window does not become active the test is marked as failed but still runs
    // on.
    EXPECT_TRUE(QTest::qWaitForWindowActive(&w));
  }
  TmacTabsetPanel* Tab(int i) const { return ts->Tabs().Items(i); }
};

// Drops the alpha byte, so that a pixel can be compared with Rgb() or with a plain 0xRRGGBB
// literal.
QRgb Pixel(const QImage& img, int x, int y) {
  return img.pixel(x, y) & 0xFFFFFF;
}
QRgb Rgb(TColor c) {
  return ColorToQColor(c).rgb() & 0xFFFFFF;
}
// Shifts all three channels by n. The painting tests use it because the control paints its face
// and tab colours shifted by 16 unless SetBlendColor(false) is called; after that the colours
// appear exactly as set.
TColor Lighter(TColor c, int n) {
  return ShiftColor(c, n, n, n, true);
}
QImage Solid(int w, int h, QRgb rgb) {
  QImage img(w, h, QImage::Format_RGB32);
  img.fill(rgb);
  return img;
}
// Sends the double-click event alone, with no press before it and no release after it. The caller
// has to send the release itself.
void SendDoubleClick(QWidget* w, QPoint pos) {
  QMouseEvent e(QEvent::MouseButtonDblClick, pos, w->mapToGlobal(pos), Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(w, &e);
}

TEST(MacTabset, CreatedWithItsDefaults) {
  Probe ts;
  EXPECT_EQ(ts.size(), QSize(280, 21));
  EXPECT_EQ(ts.Style(), mtsMac);
  EXPECT_EQ(ts.TabPosition(), mtpBottom);
  EXPECT_EQ(ts.Indent(), 3);
  EXPECT_EQ(ts.Color(), clBtnFace);
  EXPECT_TRUE(ts.ButtonVisible() && ts.ButtonShown() && ts.DrawBorder() && ts.UseSystemFont());
  EXPECT_FALSE(ts.ScrollersShown() || ts.ScrollButtons() || ts.AutoSizeTabs() || ts.FlatButton());
  EXPECT_EQ(ts.DefaultTabColor(), clBtnShadow);
  EXPECT_EQ(ts.XPHotColor(), 0x005A96E7);
  // -1 stands for no selected tab.
  EXPECT_EQ(ts.Selected(), -1);
  EXPECT_EQ(ts.font(), QToolTip::font());
  // The indent has an upper limit of 100, so 250 is cut down to it.
  ts.SetIndent(250);
  EXPECT_EQ(ts.Indent(), 100);

  // Set before the tab is added, because a new tab takes DefaultTabColor as its own colour and
  // starts with ParentColor off.
  ts.SetDefaultTabColor(0x123456);
  TmacTabsetPanel* t = ts.Tabs().Add();
  EXPECT_EQ(t->Width(), 50);
  EXPECT_EQ(t->Color(), 0x123456);
  EXPECT_FALSE(t->ParentColor());
  EXPECT_TRUE(t->Visible() && t->Enabled() && t->EndEllipsis());
  EXPECT_EQ(t->ImageIndex(), -1);
  // Tabs with ParentColor follow the tab set's colour.
  t->SetParentColor(true);
  EXPECT_EQ(t->Color(), clBtnFace);
  ts.SetColor(0x00FF00);
  EXPECT_EQ(t->Color(), 0x00FF00);
  // Giving a tab its own colour switches ParentColor off again, so it stops following the tab set.
  t->SetColor(0x0000FF);
  EXPECT_FALSE(t->ParentColor());
}

// One layout of a tab set in its default size of 280 by 21. button_rect and scrollers_rect are
// compared only if the matching flag is set, so the other rows leave them empty.
struct GeometryCase {
  TmacTabsetStyle style;
  TmacTabsetPosition position;
  bool border, button, scrollers;
  TmacRect tabs, button_rect, scrollers_rect;
};

TEST(MacTabset, AreasByStylePositionButtonAndScrollers) {
  // The last row shows how the parts share the width: the button takes 264 to 280, the scrollers
  // end at 261 and are two halves of 16 pixels starting at 229, and the tabs must end at 225.
  const GeometryCase cases[] = {
      {mtsMac, mtpBottom, true, true, false, {6, 3, 260, 21}, {264, 0, 280, 21}, {}},
      {mtsDotNet, mtpBottom, true, true, false, {6, 3, 272, 21}, {263, 1, 279, 20}, {}},
      {mtsWindows, mtpTop, false, true, false, {5, 0, 272, 19}, {263, 1, 279, 20}, {}},
      {mtsWinXP, mtpBottom, true, false, false, {6, 3, 277, 21}, {}, {}},
      {mtsOwnerDraw, mtpTop, true, false, true, {6, 0, 242, 20}, {}, {245, 3, 277, 18}},
      {mtsMac, mtpBottom, true, true, true, {6, 3, 225, 21}, {264, 0, 280, 21}, {229, 3, 261, 18}},
  };
  for (const GeometryCase& c : cases) {
    SCOPED_TRACE(testing::Message() << "style " << c.style << " border " << c.border);
    Probe ts;
    ts.SetStyle(c.style);
    ts.SetTabPosition(c.position);
    ts.SetDrawBorder(c.border);
    ts.SetButtonVisible(c.button);
    ts.SetScrollButtons(c.scrollers);
    // Without the auto-show options, the button and the scrollers are shown exactly when they are
    // switched on, whether or not the tabs fit.
    EXPECT_EQ(ts.ButtonShown(), c.button);
    EXPECT_EQ(ts.ScrollersShown(), c.scrollers);
    EXPECT_EQ(ts.GetTabsRect(), c.tabs);
    if (c.button) {
      EXPECT_EQ(ts.GetButtonRect(true), c.button_rect);
    }
    if (c.scrollers) {
      EXPECT_EQ(ts.GetScrollersRect(true), c.scrollers_rect);
      const TmacRect s = c.scrollers_rect;
      EXPECT_TRUE(ts.IsInLeftScroller(s.Left, s.Top));
      // The halves meet at Left + 16, and that column already belongs to the right one.
      EXPECT_FALSE(ts.IsInLeftScroller(s.Left + 16, s.Top));
      EXPECT_TRUE(ts.IsInRightScroller(s.Left + 16, s.Top));
    }
  }
}

TEST(MacTabset, TabsLieSideBySideFromTheFirstTab) {
  Form f(3);
  Probe* ts = f.ts;
  // A hidden tab takes no room but keeps its index: tab 2 moves up to 56, where tab 1 was, and a
  // hit there still returns 2.
  f.Tab(1)->SetVisible(false);
  EXPECT_EQ(ts->GetTabRect(f.Tab(0)), (TmacRect{6, 3, 56, 21}));
  EXPECT_TRUE(ts->GetTabRect(f.Tab(1)).IsEmpty());
  EXPECT_EQ(ts->GetTabRect(f.Tab(2)), (TmacRect{56, 3, 106, 21}));
  EXPECT_EQ(ts->TabAtPos({80, 10}), 2);
  EXPECT_EQ(ts->TabAtPos({3, 10}), -1);  // the left indent
  EXPECT_EQ(ts->TabAtPos({80, 1}), -1);  // above the tabs area
  // Tabs before the first index get an empty rectangle, and the first one shown starts at the left
  // edge of the tabs area, x 6.
  ts->SetFirstIndex(2);
  EXPECT_TRUE(ts->GetTabRect(f.Tab(0)).IsEmpty());
  EXPECT_EQ(ts->GetTabRect(f.Tab(2)), (TmacRect{6, 3, 56, 21}));
  ts->SetFirstIndex(0);
  f.Tab(1)->SetVisible(true);

  // mtsWindows: the selected tab is wider and hit first; the others are shorter away from the page.
  ts->SetStyle(mtsWindows);
  ts->SetSelected(0);
  // The selected tab grows by 2 pixels on each side, from 6..56 to 4..58, while tab 1 starts 2
  // pixels lower, at y 5. So x 57 lies in both tabs and goes to the selected one, and y 4 is above
  // tab 1 and hits nothing.
  EXPECT_EQ(ts->GetStyledTabRect(f.Tab(0)), (TmacRect{4, 3, 58, 21}));
  EXPECT_EQ(ts->GetStyledTabRect(f.Tab(1)), (TmacRect{56, 5, 106, 21}));
  EXPECT_EQ(ts->TabAtPos({57, 10}), 0);
  EXPECT_EQ(ts->TabAtPos({80, 4}), -1);
  ts->SetTabPosition(mtpTop);
  EXPECT_EQ(ts->GetStyledTabRect(f.Tab(1)), (TmacRect{56, 0, 106, 16}));

  // A tab that does not fit entirely is no target, nor is anything after it.
  ts->SetStyle(mtsMac);
  ts->SetTabPosition(mtpBottom);
  for (int i = 0; i < 3; ++i) ts->Tabs().Add();
  // Tab 5 starts at 6 + 5 * 50 = 256, but the tabs area ends at 260. The point at 258 is inside
  // the tab's rectangle and still misses, whereas tab 4 ends at 256 and can be hit.
  EXPECT_EQ(ts->GetTabRect(f.Tab(5)), (TmacRect{256, 3, 306, 21}));
  EXPECT_EQ(ts->TabAtPos({258, 10}), -1);
  EXPECT_EQ(ts->TabAtPos({250, 10}), 4);
}

TEST(MacTabset, AutoSizedTabWidths) {
  Probe ts;
  TCustomImageList list(16, 16);
  list.Add(Solid(16, 16, 0xFF0000));
  ts.SetImages(&list);
  ts.SetAutoSizeTabs(true);
  // Taken from the control's own font, so that the expected widths hold whatever font the system
  // supplies.
  const QFontMetrics fm(ts.font());
  const int wide = fm.horizontalAdvance("A rather long caption");
  struct {
    QString text;
    int image;
    int width;
  } cases[] = {
      {"", -1, 28},
      {"", 0, 28},  // 8 + 16 is less than 28
      {"", 3, 28},  // no such image
      {"A rather long caption", 0, 8 + 16 + wide + 2},
      {"A rather long caption", -1, 8 + wide},
  };
  // The expected widths are 8 pixels plus the text, with 16 + 2 more for an image that exists in
  // the list, and never less than 28.
  for (const auto& c : cases) {
    TmacTabsetPanel* t = ts.Tabs().Add();
    t->SetText(c.text);
    t->SetImageIndex(c.image);
    EXPECT_EQ(ts.GetTabWidth(t), c.width) << c.text.toStdString() << " " << c.image;
  }
  // Automatic sizing leaves the stored Width alone, so switching it off brings back the default
  // 50.
  ts.SetAutoSizeTabs(false);
  EXPECT_EQ(ts.GetTabWidth(ts.Tabs().Items(0)), 50);
}

TEST(MacTabset, SelectionIsClampedAndOnChangeMayVetoIt) {
  Probe ts;
  for (int i = 0; i < 3; ++i) ts.Tabs().Add();
  QSignalSpy clicks(&ts, &TmacCustomControl::OnClick);
  std::vector<std::pair<int, bool>> asked;
  bool answer = true;
  int nested = -100;
  // Records what the control proposes, then overrides it with answer. Both answer and nested are
  // captured by reference, so the test steers the handler by changing them between calls; -100
  // means no nested call.
  ts.OnChange = [&](TmacTabset* sender, int newTab, bool& allow) {
    asked.emplace_back(newTab, allow);
    if (nested != -100) sender->SetSelected(nested);  // has no effect
    allow = answer;
  };

  // With three tabs the index 5 is clamped to the last one, 2, before the handler is asked.
  ts.SetSelected(5);
  EXPECT_EQ(ts.Selected(), 2);
  EXPECT_TRUE(ts.Tabs().Items(2)->Selected());
  EXPECT_EQ(asked.back(), (std::pair{2, true}));
  EXPECT_EQ(clicks.count(), 1);
  ts.SetSelected(2);  // unchanged: no question
  EXPECT_EQ(asked.size(), 1u);

  // A negative index is -1, offered with AllowChange false.
  answer = false;
  ts.SetSelected(-7);
  EXPECT_EQ(asked.back(), (std::pair{-1, false}));
  EXPECT_EQ(ts.Selected(), 2);
  answer = true;
  // The deselection goes through once the handler allows it, but it adds no click: the total of 3
  // checked further down comes from selecting 2, then 1, then 2 again.
  ts.SetSelected(-7);
  EXPECT_EQ(ts.Selected(), -1);

  answer = false;
  ts.SetSelected(1);
  EXPECT_EQ(ts.Selected(), -1);
  answer = true;
  // The handler now tries to select tab 0 while tab 1 is being selected. If that nested call
  // raised OnChange again, the handler would call itself without end, so the control has to ignore
  // it.
  nested = 0;
  ts.SetSelected(1);
  EXPECT_EQ(ts.Selected(), 1);
  nested = -100;

  // A disabled or hidden tab arrives with AllowChange false and is never selected.
  ts.Tabs().Items(0)->SetEnabled(false);
  ts.Tabs().Items(2)->SetVisible(false);
  // The handler answers true in both of the next calls, yet the results differ. The disabled tab 0
  // is refused whatever the handler says, while for the hidden tab 2 the false offered is only a
  // proposal that the handler can overturn.
  ts.SetSelected(0);
  EXPECT_EQ(asked.back(), (std::pair{0, false}));
  EXPECT_EQ(ts.Selected(), 1);
  ts.SetSelected(2);
  EXPECT_EQ(asked.back(), (std::pair{2, false}));
  EXPECT_EQ(ts.Selected(), 2);  // the handler allowed it; a hidden tab may be selected

  // One click of the tab set per successful selection.
  EXPECT_EQ(clicks.count(), 3);
  // Without a handler the enabled state decides.
  ts.OnChange = nullptr;
  // With no handler the disabled tab 0 is refused, so the selection stays at 2, and the enabled
  // tab 1 is accepted.
  ts.SetSelected(0);
  EXPECT_EQ(ts.Selected(), 2);
  ts.SetSelected(1);
  EXPECT_EQ(ts.Selected(), 1);
}

TEST(MacTabset, MousePressesSelectAndReportToTheTabs) {
  Form f(3);
  Probe* ts = f.ts;
  struct Log {
    int clicks = 0, doubles = 0, downs = 0, ups = 0;
    QPoint at;
  } log[3];
  for (int i = 0; i < 3; ++i) {
    // Each handler keeps a reference to its own array element, so log has to outlive the clicks
    // sent below.
    Log& l = log[i];
    f.Tab(i)->OnClick = [&l](TmacTabsetPanel*) { ++l.clicks; };
    f.Tab(i)->OnDblClick = [&l](TmacTabsetPanel*) { ++l.doubles; };
    f.Tab(i)->OnMouseDown = [&l](TmacTabsetPanel*, TMouseButton, TShiftState, int x, int y) {
      ++l.downs;
      l.at = {x, y};
    };
    f.Tab(i)->OnMouseUp = [&l](TmacTabsetPanel*, TMouseButton, TShiftState, int, int) { ++l.ups; };
  }
  int ownDowns = 0;
  ts->OnMouseDown = [&](TmacTabset*, TMouseButton, TShiftState, int, int) { ++ownDowns; };

  QTest::mouseClick(ts, Qt::LeftButton, {}, QPoint(60, 10));
  EXPECT_EQ(ts->Selected(), 1);
  EXPECT_EQ(log[1].clicks, 1);
  // Tabs receive positions relative to their own corner: tab 1 starts at (56, 3), so (60, 10)
  // arrives as (4, 7).
  EXPECT_EQ(log[1].at, QPoint(4, 7));
  EXPECT_EQ(log[1].ups, 1);
  // A press on a tab goes to that tab and not to the tab set's own OnMouseDown.
  EXPECT_EQ(ownDowns, 0);

  // The second press of a double click: OnDblClick, and no click on its release.
  SendDoubleClick(ts, QPoint(60, 10));
  QTest::mouseRelease(ts, Qt::LeftButton, {}, QPoint(60, 10));
  EXPECT_EQ(log[1].doubles, 1);
  EXPECT_EQ(log[1].clicks, 1);
  EXPECT_EQ(log[1].ups, 2);

  // A right press reports but does not select; a release elsewhere raises nothing.
  QTest::mousePress(ts, Qt::RightButton, {}, QPoint(110, 10));
  QTest::mouseRelease(ts, Qt::RightButton, {}, QPoint(10, 10));
  EXPECT_EQ(ts->Selected(), 1);
  EXPECT_EQ(log[2].downs, 1);
  EXPECT_EQ(log[2].ups, 0);

  // A disabled tab raises nothing at all.
  f.Tab(0)->SetEnabled(false);
  QTest::mouseClick(ts, Qt::LeftButton, {}, QPoint(10, 10));
  // The disabled tab swallows the press: it does not pass it on to the tab set as if the place
  // were empty, and PressedTab stays -1.
  EXPECT_EQ(log[0].downs + log[0].clicks + log[0].ups, 0);
  EXPECT_EQ(ownDowns, 0);
  EXPECT_EQ(ts->Selected(), 1);
  EXPECT_EQ(ts->PressedTab(), -1);

  // Outside the tabs the control's own event comes.
  QTest::mouseClick(ts, Qt::LeftButton, {}, QPoint(200, 10));
  EXPECT_EQ(ownDowns, 1);
}

TEST(MacTabset, TheDropDownButtonClicksOnlyWhenReleasedOverIt) {
  Form f(2);
  Probe* ts = f.ts;
  int clicks = 0, downs = 0, ups = 0;
  ts->OnBtnClick = [&](TmacTabset*) { ++clicks; };
  ts->OnBtnMouseDown = [&](TmacTabset*, TMouseButton, TShiftState, int, int) { ++downs; };
  ts->OnBtnMouseUp = [&](TmacTabset*, TMouseButton, TShiftState, int, int) { ++ups; };
  // In this style the button spans 264 to 280, so x 270 is over it and x 100 is not.
  QTest::mousePress(ts, Qt::LeftButton, {}, QPoint(270, 10));
  EXPECT_TRUE(ts->ButtonPressed());
  QTest::mouseRelease(ts, Qt::LeftButton, {}, QPoint(270, 10));
  EXPECT_FALSE(ts->ButtonPressed());
  EXPECT_EQ(clicks, 1);
  QTest::mousePress(ts, Qt::LeftButton, {}, QPoint(270, 10));
  QTest::mouseRelease(ts, Qt::LeftButton, {}, QPoint(100, 10));
  EXPECT_EQ(clicks, 1);
  EXPECT_EQ(downs, 2);
  // OnBtnMouseUp follows every press on the button, even if the release is elsewhere; only the
  // click depends on where the release happens.
  EXPECT_EQ(ups, 2);
}

TEST(MacTabset, ButtonAndScrollersFollowTheFitOfTheTabs) {
  Form f(2);
  Probe* ts = f.ts;
  // The button and the scrollers are switched on, but with the auto-show options they appear only
  // when the tabs do not fit.
  ts->SetAutoShowButton(true);
  ts->SetScrollButtons(true);
  ts->SetAutoShowScrollers(true);
  EXPECT_FALSE(ts->ButtonShown());
  EXPECT_FALSE(ts->ScrollersShown());
  // 6 tabs of 50 need 300 of the 271 pixels between the indents.
  for (int i = 0; i < 4; ++i) ts->Tabs().Add();
  EXPECT_TRUE(ts->ButtonShown());
  EXPECT_TRUE(ts->ScrollersShown());
  EXPECT_TRUE(ts->CanScrollForward());
  EXPECT_FALSE(ts->CanScrollBack());
  // Five tabs need 250 pixels. That is less than the 271 of the bare control but more than the 219
  // left beside the button and scrollers, so the fit has to be measured without them, or they
  // would never go away again.
  ts->Tabs().Items(5)->SetVisible(false);
  EXPECT_FALSE(ts->ButtonShown());
  EXPECT_FALSE(ts->ScrollersShown());
  ts->Tabs().Items(5)->SetVisible(true);

  // A click on the right scroller scrolls, even when released elsewhere.
  const TmacRect s = ts->GetScrollersRect(true);
  QTest::mousePress(ts, Qt::LeftButton, {}, QPoint(s.Right - 4, 10));
  EXPECT_TRUE(ts->ScrollerPressed());
  QTest::mouseRelease(ts, Qt::LeftButton, {}, QPoint(10, 10));
  EXPECT_EQ(ts->FirstIndex(), 1);
  EXPECT_FALSE(ts->ScrollerPressed());
  EXPECT_TRUE(ts->CanScrollBack());
  QTest::mouseClick(ts, Qt::LeftButton, {}, QPoint(s.Left + 4, 10));
  EXPECT_EQ(ts->FirstIndex(), 0);

  // The scroller under the pointer is hot; leaving the control cools it.
  QTest::mouseClick(ts, Qt::LeftButton, {}, QPoint(3, 10));  // a press off the tabs
  QMouseEvent over(QEvent::MouseMove, QPoint(s.Right - 4, 10), ts->mapToGlobal(QPoint(s.Right - 4, 10)), Qt::NoButton,
                   Qt::NoButton, Qt::NoModifier);
  QApplication::sendEvent(ts, &over);
  EXPECT_TRUE(ts->ScrollerHot());
  // ScrollerSide is false for the right scroller.
  EXPECT_FALSE(ts->ScrollerSide());
  QEvent leave(QEvent::Leave);
  QApplication::sendEvent(ts, &leave);
  EXPECT_FALSE(ts->ScrollerHot());

  // Hiding the scrollers while scrolled goes back to the first tab.
  ts->SetFirstIndex(2);
  ts->SetScrollButtons(false);
  EXPECT_EQ(ts->FirstIndex(), 0);
}

TEST(MacTabset, ScrollingStopsWhereTheLastTabsFit) {
  Form f(10);
  Probe* ts = f.ts;
  ts->SetButtonVisible(false);
  ts->SetScrollButtons(true);
  // The table below rests on this width: 236 pixels hold four whole tabs of 50, so with ten tabs
  // the last useful first index is 6. Starting from 8 or 9, scrolling forward therefore moves back
  // to 6.
  ASSERT_EQ(ts->GetTabsRect().Width(), 236);
  struct {
    int from, first;
  } forward[] = {{0, 1}, {4, 5}, {5, 6}, {6, 6}, {8, 6}, {9, 6}};
  for (const auto& c : forward) {
    ts->SetFirstIndex(c.from);
    ts->ScrollForward(ts->FirstIndex());
    EXPECT_EQ(ts->FirstIndex(), c.first) << "from " << c.from;
  }
  EXPECT_TRUE(ts->CanScrollBack());
  EXPECT_FALSE(ts->CanScrollForward());
  // Scrolling back from 5 passes over the hidden tab 4 and stops at 3.
  ts->Tabs().Items(4)->SetVisible(false);
  ts->SetFirstIndex(5);
  ts->ScrollBack(ts->FirstIndex());
  EXPECT_EQ(ts->FirstIndex(), 3);
  // The argument, not the current first index of 3, is where the step starts, so 0 gives 0 and not
  // 2.
  ts->ScrollBack(0);
  EXPECT_EQ(ts->FirstIndex(), 0);
}

// A form with three tabs and a red 16 by 16 image on tab 0, shared by the painting tests.
struct Looks {
  Form f{3};
  TCustomImageList list{16, 16};
  Looks() {
    list.Add(Solid(16, 16, 0xFF0000));
    f.ts->SetImages(&list);
    f.Tab(0)->SetImageIndex(0);
  }
  QImage Grab() { return f.ts->grab().toImage(); }
};

TEST(MacTabset, PaintsEveryStyleAndPosition) {
  Looks l;
  Probe* ts = l.f.ts;
  ts->SetScrollButtons(true);
  // Goes through the styles by their numeric values, so a style outside this range would not be
  // painted here. mtsOwnerDraw runs without any draw handler set, which the painting has to cope
  // with.
  for (int style = mtsDotNet; style <= mtsOwnerDraw; ++style)
    for (TmacTabsetPosition pos : {mtpTop, mtpBottom})
      for (bool border : {false, true})
        for (int selected : {-1, 0, 2}) {
          ts->SetStyle(TmacTabsetStyle(style));
          ts->SetTabPosition(pos);
          ts->SetDrawBorder(border);
          // Tied to one of the selections, so that both looks of the button are painted without
          // another loop.
          ts->SetFlatButton(selected == 2);
          ts->SetSelected(selected);
          if (selected < 0) ts->SetSelected(-1);
          EXPECT_FALSE(l.Grab().isNull());
        }
}

TEST(MacTabset, MacLookAtChosenPoints) {
  Looks l;
  Probe* ts = l.f.ts;
  ts->SetSelected(1);  // tab 1 spans 56..106
  const QImage img = l.Grab();
  EXPECT_EQ(Pixel(img, 0, 0), Rgb(clWindowFrame));                // the border
  EXPECT_EQ(Pixel(img, 2, 10), Rgb(Lighter(clBtnFace, 16)));      // the face
  EXPECT_EQ(Pixel(img, 30, 3), Rgb(clWindowFrame));               // top edge of tab 0
  EXPECT_EQ(Pixel(img, 6, 3), Rgb(Lighter(clBtnFace, 16)));       // its bevelled corner
  EXPECT_EQ(Pixel(img, 30, 20), Rgb(clWindowFrame));              // page edge under tab 0
  EXPECT_EQ(Pixel(img, 80, 20), Rgb(Lighter(clBtnFace, 16)));     // the opening under tab 1
  EXPECT_EQ(Pixel(img, 56, 20), Rgb(clWindowFrame));              // one pixel of frame at each end
  EXPECT_EQ(Pixel(img, 80, 12), Rgb(Lighter(clBtnFace, 16)));     // tab 1 in SelectedColor
  EXPECT_EQ(Pixel(img, 130, 12), Rgb(Lighter(clBtnShadow, 16)));  // tab 2 in its own colour
  // The image starts 4 pixels into the tab, at 6 + 4 = 10, and the point is 8 pixels further in.
  // Its red appears unshifted.
  EXPECT_EQ(Pixel(img, 10 + 8, 10), 0xFF0000u);                   // tab 0's image at 4
  // The drop-down triangle.
  const TmacRect b = ts->GetButtonRect(true);
  // The triangle is 4 wide and 8 high, centred in the button. For a button of {264, 0, 280, 21}, x
  // is 264 + 12 / 2 = 270 and y is 13 / 2 = 6 in integer division, so the point compared is (270,
  // 10).
  const int x = b.Left + (b.Width() - 4) / 2, y = b.Top + (b.Height() - 8) / 2;
  EXPECT_EQ(Pixel(img, x, y + 4), Rgb(Lighter(clWindowFrame, 16)));
}

TEST(MacTabset, WindowsSelectedTabLiesOverItsNeighbours) {
  Looks l;
  Probe* ts = l.f.ts;
  ts->SetStyle(mtsWindows);
  ts->SetSelected(1);  // widened to 54..108
  const QImage img = l.Grab();
  EXPECT_EQ(Pixel(img, 54, 12), Rgb(clBtnHighlight));          // its left edge, over tab 0
  EXPECT_EQ(Pixel(img, 54, 20), Rgb(Lighter(clBtnFace, 16)));  // the opening spans the full width
  EXPECT_EQ(Pixel(img, 107, 20), Rgb(Lighter(clBtnFace, 16)));
  EXPECT_EQ(Pixel(img, 30, 4), Rgb(Lighter(clBtnFace, 16)));  // tab 0 is 2 pixels shorter
  // Widened into the left indent, the first tab still counts as fitting.
  ts->SetSelected(0);
  EXPECT_EQ(Pixel(l.Grab(), 4, 12), Rgb(clBtnHighlight));
  // The widened part from 4 to 6 is painted but cannot be hit, because hits count only inside the
  // tabs area, which starts at 6.
  EXPECT_EQ(ts->TabAtPos({5, 12}), -1);  // left of the tabs area
  EXPECT_EQ(ts->TabAtPos({7, 12}), 0);
}

TEST(MacTabset, DotNetSeparatorsFollowTheLightnessOfTheTabColour) {
  for (TmacTabsetPosition pos : {mtpBottom, mtpTop}) {
    Looks l;
    Probe* ts = l.f.ts;
    ts->SetStyle(mtsDotNet);
    ts->SetTabPosition(pos);
    l.f.Tab(2)->SetColor(0x808080);
    // Tab 3 gives tab 2 a neighbour on its right. Tab 2 spans 106 to 156, so its separator is in
    // the last column, 155; the same column of tab 0 is 55.
    ts->Tabs().Add();
    ts->SetSelected(1);
    QImage img = l.Grab();
    // Tab 0 lies directly left of the selected tab: no separator at its right.
    EXPECT_EQ(Pixel(img, 55, 10), Rgb(Lighter(clBtnShadow, 16))) << pos;
    EXPECT_EQ(Pixel(img, 155, 10), Rgb(Lighter(clBtnFace, 80))) << pos;
    ts->SetDefaultTabColor(0xF0F0F0);
    // The default colour now replaces the 0x808080 set on tab 2. As it is much lighter, the
    // separator is shifted the other way.
    ts->SetUseDefaultColor(true);
    img = l.Grab();
    EXPECT_EQ(Pixel(img, 155, 10), Rgb(ShiftColor(clBtnFace, 80, 80, 80, false))) << pos;
  }
}

TEST(MacTabset, ScrollerArrowsAreOutlinedWhereTheyCannotScroll) {
  for (TmacTabsetStyle style : {mtsMac, mtsWindows}) {
    Form f(10);
    Probe* ts = f.ts;
    ts->SetStyle(style);
    ts->SetScrollButtons(true);
    ts->SetScrollArrowColor(0x0000FF);
    ts->SetScrollerColor(0x00FF00);
    // Keeps the colours exactly as set, so that the arrow's 0x0000FF is found as the pixel
    // 0xFF0000.
    ts->SetBlendColor(false);
    ASSERT_TRUE(ts->CanScrollForward());
    ASSERT_FALSE(ts->CanScrollBack());
    const TmacRect s = ts->GetScrollersRect(true);
    // The middle row of an arrow 10 pixels high, centred in the scrollers. For a top of 3 and a
    // height of 15, this is 3 + 2 + 5 = 10.
    const int y = s.Top + (s.Height() - 10) / 2 + 5;
    const QImage img = ts->grab().toImage();
    const int back = s.Left + 5 + 3, forward = s.Right - 5 - 3;
    // The first tab is in view, so the back arrow is only an outline: in mtsMac the scroller's
    // colour shows inside it, in mtsWindows clBtnShadow does.
    EXPECT_EQ(Pixel(img, back, y), style == mtsWindows ? Rgb(clBtnShadow) : 0x00FF00u) << style;
    EXPECT_EQ(Pixel(img, forward, y), 0xFF0000u) << style;
  }
}

TEST(MacTabset, OwnerDrawRaisesItsEventsOnPreparedAreas) {
  Form f(2);
  Probe* ts = f.ts;
  ts->SetStyle(mtsOwnerDraw);
  ts->SetScrollButtons(true);
  ts->SetBlendColor(false);
  f.Tab(0)->SetColor(0x0000FF);
  std::vector<TmacRect> tabs, scrollers;
  TmacRect button;
  bool background = false;
  ts->OnDrawBkground = [&](TmacTabset*, QPainter&, const TmacRect& r) { background = r == ts->ClientRect(); };
  // The handlers only record their rectangles and draw nothing, so the pixels compared below come
  // from the control, which fills the areas before it raises the events.
  ts->OnDrawTab = [&](TmacTabset*, TmacTabsetPanel*, QPainter&, const TmacRect& r) { tabs.push_back(r); };
  ts->OnDrawButton = [&](TmacTabset*, QPainter&, const TmacRect& r) { button = r; };
  ts->OnDrawScroller = [&](TmacTabset*, QPainter&, const TmacRect& r, bool) { scrollers.push_back(r); };
  const QImage img = ts->grab().toImage();
  EXPECT_TRUE(background);
  ASSERT_EQ(tabs.size(), 2u);
  // The tab's rectangle starts at its own corner, while the button's is in the tab set's
  // coordinates and lies one pixel inside its frame at x 264.
  EXPECT_EQ(tabs[0], (TmacRect{0, 0, 50, 20}));  // the top indent is 1 with a border
  EXPECT_EQ(Pixel(img, 20, 10), 0xFF0000u);      // tab 0 filled in its colour
  EXPECT_EQ(button, (TmacRect{265, 1, 279, 20}));
  EXPECT_EQ(Pixel(img, 264, 10), Rgb(clBtnShadow));
  ASSERT_EQ(scrollers.size(), 2u);
  // Each half is 16 wide and loses one pixel on either side.
  EXPECT_EQ(scrollers[0].Width(), 14);
}

TEST(MacTabset, TabsAreCopiedByValue) {
  Probe a, b;
  for (int i = 0; i < 2; ++i) a.Tabs().Add()->SetText(QString("T%1").arg(i));
  a.Tabs().Items(1)->SetWidth(70);
  a.Tabs().Items(1)->SetHint("Hint");
  a.SetSelected(1);
  b.Tabs().Add();
  // The tab b already had is replaced, not added to, and the selected tab comes along with the
  // copies.
  b.SetTabs(a.Tabs());
  ASSERT_EQ(b.Tabs().Count(), 2);
  EXPECT_EQ(b.Tabs().Items(1)->Text(), "T1");
  EXPECT_EQ(b.Tabs().Items(1)->Width(), 70);
  EXPECT_EQ(b.Tabs().Items(1)->Hint(), "Hint");
  EXPECT_EQ(b.Selected(), 1);
  EXPECT_EQ(b.Tabs().Items(0)->DisplayName(), "T0");
}

TEST(MacTabset, TabsFollowTheirAction) {
  Probe ts;
  TmacTabsetPanel* t = ts.Tabs().Add();
  QAction act("&Open");
  // QAction has no image index of its own, so the tab reads it from this dynamic property.
  act.setProperty("ImageIndex", 2);
  t->SetAction(&act);
  EXPECT_EQ(t->Text(), "&Open");
  EXPECT_EQ(t->ImageIndex(), 2);
  act.setEnabled(false);
  act.setVisible(false);
  EXPECT_FALSE(t->Enabled());
  EXPECT_FALSE(t->Visible());
  act.setEnabled(true);
  act.setVisible(true);
  EXPECT_TRUE(t->Visible());
  QSignalSpy triggered(&act, &QAction::triggered);
  // SetAction also connects the tab's OnClick to the action, so calling it has to trigger the
  // action once.
  t->OnClick(t);
  EXPECT_EQ(triggered.count(), 1);
  {
    QAction gone("x");
    // The action is destroyed at the end of this block while the tab still uses it; the tab must
    // forget it and not keep a dangling pointer.
    t->SetAction(&gone);
  }
  EXPECT_EQ(t->Action(), nullptr);
}

TEST(MacTabset, HintsAndTheTabUnderTheCursor) {
  Form f(2);
  Probe* ts = f.ts;
  ts->setToolTip("The tab set");
  f.Tab(0)->SetHint("First");
  f.Tab(1)->SetHint("Second");
  f.Tab(1)->SetEnabled(false);
  QString text;
  TmacRect r;
  // Besides the text, HintAt returns the area for which the hint holds, here the whole of tab 0.
  EXPECT_TRUE(ts->HintAt({20, 10}, text, r));
  EXPECT_EQ(text, "First");
  EXPECT_EQ(r, (TmacRect{6, 3, 56, 21}));
  // False means no hint at all: neither place falls back to the tab set's own tooltip.
  EXPECT_FALSE(ts->HintAt({70, 10}, text, r));   // a disabled tab shows none
  EXPECT_FALSE(ts->HintAt({270, 10}, text, r));  // nor does the drop-down button
  // The control's hint stays until the pointer reaches a tab.
  EXPECT_TRUE(ts->HintAt({106, 10}, text, r));
  EXPECT_EQ(text, "The tab set");
  EXPECT_EQ(r, (TmacRect{106, 0, 108, 21}));
  EXPECT_TRUE(ts->HintAt({3, 10}, text, r));
  EXPECT_EQ(r, ts->GetLeftIndentRect());

  // GetTabUnderCursor asks for the real cursor position, so the window has to be on screen. It
  // returns the tab's index, or -1 for no tab, -2 for the drop-down button and -3 for a disabled
  // tab.
  QCursor::setPos(ts->mapToGlobal(QPoint(270, 10)));
  EXPECT_EQ(ts->GetTabUnderCursor(), -2);
  QCursor::setPos(ts->mapToGlobal(QPoint(20, 10)));
  EXPECT_EQ(ts->GetTabUnderCursor(), 0);
  QCursor::setPos(ts->mapToGlobal(QPoint(70, 10)));
  EXPECT_EQ(ts->GetTabUnderCursor(), -3);
  QCursor::setPos(ts->mapToGlobal(QPoint(200, 10)));
  EXPECT_EQ(ts->GetTabUnderCursor(), -1);
}

}  // namespace
}  // namespace qx
