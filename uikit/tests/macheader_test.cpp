/*
 * Drives a column header widget with synthetic mouse and key events and checks its layout, hit
 * zones, callbacks and painted pixels. Tests of plain geometry build a bare Probe, while those
 * that need a shown window go through Form, whose columns start at x 0 so that pointer positions
 * follow from the widths. A drag is a press, one or more Move calls with the button held, then a
 * release or Escape, with the state checked between steps. Expected colours pass through Rgb and
 * grabbed ones through Pixel, which makes both plain 24-bit values.
 */
#include "uikit/mac/macheader.h"

#include <gtest/gtest.h>
#include <QApplication>
#include <QMouseEvent>
#include <QTest>
#include <vector>

#include "foundation/gui/winutils.h"
#include "uikit/mac/imagelist.h"

namespace qx {
namespace {

// The using-declarations open the image rectangle method to the tests and inherit the
// constructors, with or without a parent.
class Probe : public TmacHeader {
public:
  using TmacHeader::GetColumnImageRect;
  using TmacHeader::TmacHeader;
};

struct Form {
  QWidget w;
  Probe* h;
  explicit Form(std::initializer_list<int> widths, int width = 400) {
    InstallPaletteSystemColors();
    w.resize(500, 100);
    h = new Probe(&w);
    h->resize(width, 17);
    for (int cw : widths) h->Columns().Add()->SetWidth(cw);
    w.show();
    QApplication::setActiveWindow(&w);
    EXPECT_TRUE(QTest::qWaitForWindowActive(&w));
  }
  TmacHeaderColumn* Col(int i) const { return h->Columns().Items(i); }
};

QRgb Pixel(const QImage& img, int x, int y) {
  return img.pixel(x, y) & 0xFFFFFF;
}
// TColor keeps red in its low byte and QRgb keeps blue there, so a TColor of 0x0000FF comes out as
// 0xFF0000.
QRgb Rgb(TColor c) {
  return ColorToQColor(c).rgb() & 0xFFFFFF;
}
TColor Plus(TColor c, int n) {
  return ShiftColor(c, n, n, n, true);
}
TColor Minus(TColor c, int n) {
  return ShiftColor(c, n, n, n, false);
}
// A move event has no button of its own, so a button that is down must be passed in held, or the
// drag would look like hovering. sendEvent delivers at once, so the next line can check the
// result.
void Move(QWidget* w, QPoint pos, Qt::MouseButtons held = Qt::NoButton) {
  QMouseEvent e(QEvent::MouseMove, pos, w->mapToGlobal(pos), Qt::NoButton, held, Qt::NoModifier);
  QApplication::sendEvent(w, &e);
}
// Sends the double-click event alone; the first click before it and the release after it are up to
// the caller.
void SendDoubleClick(QWidget* w, QPoint pos) {
  QMouseEvent e(QEvent::MouseButtonDblClick, pos, w->mapToGlobal(pos), Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(w, &e);
}
QImage Solid(int w, int h, QRgb rgb) {
  QImage img(w, h, QImage::Format_RGB32);
  img.fill(rgb);
  return img;
}

TEST(MacHeader, CreatedWithItsDefaults) {
  Probe h;
  EXPECT_EQ(h.height(), 17);
  EXPECT_EQ(h.Color(), clBtnFace);
  EXPECT_EQ(h.ClientBevel(), mhbWinXP);
  EXPECT_EQ(h.DefaultBevel(), mhbWinXP);
  EXPECT_EQ(h.DefaultColWidth(), 100u);
  EXPECT_TRUE(h.FullDrag());
  EXPECT_FALSE(h.HotTrack() || h.AutoSize() || h.DragReorder() || h.LimitClient());
  EXPECT_EQ(h.ArrowColor(), 0x0000FF00);
  EXPECT_EQ(h.ArrowBorderColor(), 0x00800000);
  EXPECT_EQ(h.HotTrackFontColor(), 0x00FF0000);

  // A new column takes its width and bevel from the header when it is added, so these defaults
  // must be set before Add.
  h.SetDefaultColWidth(60);
  h.SetDefaultBevel(mhbMac8);
  TmacHeaderColumn* c = h.Columns().Add();
  EXPECT_EQ(c->Width(), 60);
  EXPECT_EQ(c->Bevel(), mhbMac8);
  EXPECT_EQ(c->Color(), clBtnFace);
  EXPECT_TRUE(c->ParentColor() && c->Sizable() && c->AllowClick() && c->Enabled() && c->Visible());
  EXPECT_EQ(c->Style(), mhsText);
  EXPECT_EQ(c->MinWidth(), 0);
  EXPECT_EQ(c->MaxWidth(), 10000);
  EXPECT_EQ(c->XPHotColor(), 0x005A96E7);
  // Columns with ParentColor follow the header.
  h.SetColor(0x336699);
  EXPECT_EQ(c->Color(), 0x336699);
  c->SetColor(0x112233);
  EXPECT_FALSE(c->ParentColor());
  h.SetColor(0x000000);
  EXPECT_EQ(c->Color(), 0x112233);
}

// The header is 120 wide. With space 5 and column 1 hidden, column 2 starts at 50 + 5 = 55: a
// hidden column is empty and adds no space of its own. Unlimited, 50 + 80 + 40 runs on to 170,
// while LimitClient cuts at 120 and leaves the third column empty. AutoSize stretches the last
// visible column to 120, yet the hidden one after it stays at its unstretched place, 30 + 20 = 50.
TEST(MacHeader, ColumnRectangles) {
  struct Case {
    unsigned space;
    bool limit, autoSize;
    std::vector<int> widths;
    int hidden;
    std::vector<TmacRect> rects;
    int freeLeft;
  } cases[] = {
      {5, false, false, {50, 30, 40}, 1, {{0, 0, 50, 17}, {55, 0, 55, 17}, {55, 0, 95, 17}}, 95},
      {0, false, false, {50, 80, 40}, -1, {{0, 0, 50, 17}, {50, 0, 130, 17}, {130, 0, 170, 17}}, 120},
      {0, true, false, {50, 80, 40}, -1, {{0, 0, 50, 17}, {50, 0, 120, 17}, {120, 0, 120, 17}}, 120},
      {0, false, true, {30, 20, 10}, 2, {{0, 0, 30, 17}, {30, 0, 120, 17}, {50, 0, 50, 17}}, 120},
  };
  for (const Case& c : cases) {
    Probe h;
    h.resize(120, 17);
    for (int w : c.widths) h.Columns().Add()->SetWidth(w);
    if (c.hidden >= 0) h.Columns().Items(c.hidden)->SetVisible(false);
    h.SetColumnSpace(c.space);
    h.SetLimitClient(c.limit);
    h.SetAutoSize(c.autoSize);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(h.GetColumnRect(i), c.rects[i]) << "column " << i << " space " << c.space;
    EXPECT_EQ(h.GetFreeAreaRect(), (TmacRect{c.freeLeft, 0, 120, 17}));
  }
}

// The edge zone is six pixels deep: 94 sizes column 0 and 93 does not. Column 0 has no left edge,
// as no column lies before it to size. In the 10-pixel column x 105 is within six pixels of both
// borders and still counts as hzColumn, so a narrow column stays clickable.
TEST(MacHeader, HitTestZones) {
  Probe h;
  h.resize(300, 17);
  for (int w : {100, 10, 60}) h.Columns().Add()->SetWidth(w);  // 0..100, 100..110, 110..170
  h.Columns().Items(2)->SetSizable(false);
  struct {
    int x;
    int column;
    THeaderHitZone zone;
  } cases[] = {
      {50, 0, hzColumn},    {3, 0, hzColumn},   {94, 0, hzRightEdge}, {93, 0, hzColumn},  {105, 1, hzColumn},
      {115, 2, hzLeftEdge}, {116, 2, hzColumn}, {168, 2, hzColumn},   {172, 2, hzColumn}, {200, -1, hzFreeArea},
  };
  for (const auto& c : cases) {
    TmacHeaderHitInfo info;
    h.HitTest({c.x, 8}, info);
    EXPECT_EQ(info.Column, c.column) << "x " << c.x;
    EXPECT_EQ(info.Zone, c.zone) << "x " << c.x;
    EXPECT_EQ(info.X, c.x);
  }
  TmacHeaderHitInfo info;
  h.Columns().Items(2)->SetSizable(true);
  h.HitTest({172, 8}, info);
  EXPECT_EQ(info.Zone, hzRightEdge);  // just right of the last column
  // A left edge sizes the column before it, so fixing column 1 turns the zone at 112 in column 2
  // into plain column.
  h.Columns().Items(1)->SetSizable(false);
  h.HitTest({112, 8}, info);
  EXPECT_EQ(info.Zone, hzColumn);
  h.SetAutoSize(true);
  h.HitTest({298, 8}, info);
  EXPECT_EQ(info.Column, 2);
  EXPECT_EQ(info.Zone, hzColumn);  // the stretched last column has no right edge
}

TEST(MacHeader, WidthsStayWithinTheirLimits) {
  Probe h;
  TmacHeaderColumn* c = h.Columns().Add();
  std::vector<int> resized;
  h.OnColumnResize = [&](TmacHeader*, TmacHeaderColumn* col) { resized.push_back(col->Width()); };
  // The width starts at the default 100, so the new maximum cuts it to 80 and reports that. A
  // minimum above the maximum is cut to the maximum.
  c->SetMaxWidth(80);
  EXPECT_EQ(c->Width(), 80);
  c->SetMinWidth(90);
  EXPECT_EQ(c->MinWidth(), 80);
  c->SetMinWidth(-5);
  EXPECT_EQ(c->MinWidth(), 0);
  c->SetMaxWidth(20000);
  EXPECT_EQ(c->MaxWidth(), 10000);
  c->SetWidth(20000);
  EXPECT_EQ(c->Width(), 10000);
  // Setting the same width again, or setting one on an unsizable column, changes nothing and so
  // adds nothing to the log.
  c->SetWidth(10000);
  c->SetSizable(false);
  c->SetWidth(30);
  EXPECT_EQ(c->Width(), 10000);
  EXPECT_EQ(resized, (std::vector<int>{80, 10000}));
}

TEST(MacHeader, DraggingAnEdgeSizesTheColumn) {
  Form f({100, 100});
  Probe* h = f.h;
  // The press is 3 pixels left of the border at 100, and the drag keeps that distance: x 120 gives
  // width 123, x 110 gives 113.
  QTest::mousePress(h, Qt::LeftButton, {}, QPoint(97, 8));
  EXPECT_TRUE(h->Sizing());
  Move(h, QPoint(120, 8), Qt::LeftButton);
  EXPECT_EQ(f.Col(0)->Width(), 123);
  Move(h, QPoint(110, 8), Qt::LeftButton);
  EXPECT_EQ(f.Col(0)->Width(), 113);
  QTest::mouseRelease(h, Qt::LeftButton, {}, QPoint(110, 8));
  EXPECT_EQ(f.Col(0)->Width(), 113);
  EXPECT_FALSE(h->Sizing());

  // The left edge of a column sizes the one before it.
  QTest::mousePress(h, Qt::LeftButton, {}, QPoint(115, 8));
  // The border is at 113 now and the press was 2 pixels right of it, so x 105 gives width 103.
  Move(h, QPoint(105, 8), Qt::LeftButton);
  QTest::mouseRelease(h, Qt::LeftButton, {}, QPoint(105, 8));
  EXPECT_EQ(f.Col(0)->Width(), 103);

  // Over an edge the cursor is the sizing one, elsewhere the header's own.
  Move(h, QPoint(100, 8));
  EXPECT_EQ(h->cursor().shape(), Qt::SplitHCursor);
  Move(h, QPoint(50, 8));
  EXPECT_EQ(h->cursor().shape(), Qt::ArrowCursor);
}

TEST(MacHeader, WithoutFullDragAnXorLineShowsTheNewEdge) {
  Form f({100, 100});
  Probe* h = f.h;
  h->SetFullDrag(false);
  const QRgb face = Pixel(h->grab().toImage(), 150, 8);
  QTest::mousePress(h, Qt::LeftButton, {}, QPoint(97, 8));
  // The width waits for the release. The line is two pixels wide and ends at the pointer, at 149
  // and 150, while the release adds the 3 pixels between press and border and gives 153.
  Move(h, QPoint(150, 8), Qt::LeftButton);
  EXPECT_EQ(f.Col(0)->Width(), 100);
  const QImage img = h->grab().toImage();
  EXPECT_EQ(Pixel(img, 150, 8), face ^ 0x808080u);
  EXPECT_EQ(Pixel(img, 149, 8), face ^ 0x808080u);
  EXPECT_EQ(Pixel(img, 151, 8), face);
  QTest::mouseRelease(h, Qt::LeftButton, {}, QPoint(150, 8));
  EXPECT_EQ(f.Col(0)->Width(), 153);
  EXPECT_EQ(Pixel(h->grab().toImage(), 150, 8), Pixel(h->grab().toImage(), 130, 8));
}

TEST(MacHeader, EscapeEndsASizingWhereItBegan) {
  Form f({100, 100});
  Probe* h = f.h;
  // The pointer alone would give 150 + 3 = 153, so 110 shows that the maximum holds during a drag.
  f.Col(0)->SetMaxWidth(110);
  h->setFocus();
  QTest::mousePress(h, Qt::LeftButton, {}, QPoint(97, 8));
  Move(h, QPoint(150, 8), Qt::LeftButton);
  EXPECT_EQ(f.Col(0)->Width(), 110);
  QTest::keyClick(h, Qt::Key_Escape);
  EXPECT_FALSE(h->Sizing());
  EXPECT_EQ(f.Col(0)->Width(), 100);
  // The button is still down after Escape, so this release must find no sizing left to finish.
  QTest::mouseRelease(h, Qt::LeftButton, {}, QPoint(150, 8));
  EXPECT_EQ(f.Col(0)->Width(), 100);
}

TEST(MacHeader, ClicksAndDoubleClicksOnColumns) {
  Form f({100, 100, 100});
  Probe* h = f.h;
  // Holds 'c' or 'd' with the column index, so one comparison checks the order of the calls and
  // that no extra ones came.
  std::vector<std::pair<char, int>> log;
  h->OnColumnClick = [&](TmacHeader*, TmacHeaderColumn* c) { log.emplace_back('c', c->Index()); };
  h->OnColumnDblClick = [&](TmacHeader*, TmacHeaderColumn* c) { log.emplace_back('d', c->Index()); };
  QPoint down;
  // The coordinates are relative to the column: x 150 in the header is 50 in column 1, which
  // starts at 100.
  f.Col(1)->OnMouseDown = [&](TmacHeaderColumn*, TMouseButton, TShiftState, int x, int y) { down = {x, y}; };

  QTest::mousePress(h, Qt::LeftButton, {}, QPoint(150, 8));
  EXPECT_TRUE(f.Col(1)->Pressed());
  EXPECT_EQ(down, QPoint(50, 8));
  Move(h, QPoint(250, 8), Qt::LeftButton);
  EXPECT_FALSE(f.Col(1)->Pressed());  // the pressed look follows the pointer
  Move(h, QPoint(150, 8), Qt::LeftButton);
  EXPECT_TRUE(f.Col(1)->Pressed());
  QTest::mouseRelease(h, Qt::LeftButton, {}, QPoint(150, 8));
  EXPECT_FALSE(f.Col(1)->Pressed());
  SendDoubleClick(h, QPoint(150, 8));
  QTest::mouseRelease(h, Qt::LeftButton, {}, QPoint(150, 8));
  EXPECT_EQ(log, (std::vector<std::pair<char, int>>{{'c', 1}, {'d', 1}}));

  // Released over another column: no click.
  log.clear();
  QTest::mousePress(h, Qt::LeftButton, {}, QPoint(50, 8));
  QTest::mouseRelease(h, Qt::LeftButton, {}, QPoint(250, 8));
  EXPECT_TRUE(log.empty());

  // No clicks and no pressed look without AllowClick, but the edges still size.
  f.Col(2)->SetAllowClick(false);
  QTest::mousePress(h, Qt::LeftButton, {}, QPoint(250, 8));
  EXPECT_FALSE(f.Col(2)->Pressed());
  QTest::mouseRelease(h, Qt::LeftButton, {}, QPoint(250, 8));
  // The press is 2 pixels left of the border at 300, so x 310 puts the border at 312 and the width
  // at 112.
  QTest::mousePress(h, Qt::LeftButton, {}, QPoint(298, 8));
  Move(h, QPoint(310, 8), Qt::LeftButton);
  QTest::mouseRelease(h, Qt::LeftButton, {}, QPoint(310, 8));
  EXPECT_EQ(f.Col(2)->Width(), 112);

  // A disabled column reports nothing.
  f.Col(0)->SetEnabled(false);
  QTest::mouseClick(h, Qt::LeftButton, {}, QPoint(50, 8));
  EXPECT_TRUE(log.empty());
  EXPECT_FALSE(f.Col(0)->Pressed());
}

TEST(MacHeader, HotTrackingFollowsThePointer) {
  Form f({100, 100});
  Probe* h = f.h;
  h->SetHotTrack(true);
  Move(h, QPoint(150, 8));
  EXPECT_EQ(h->HotInfo().Column, 1);
  // The hot column 1 has a face 32 lighter than clBtnFace, against 16 for the idle column 0, and
  // shows XPHotColor near its bottom.
  const QImage img = h->grab().toImage();
  EXPECT_EQ(Pixel(img, 150, 4), Rgb(Plus(clBtnFace, 32)));  // hot mhbWinXP face
  EXPECT_EQ(Pixel(img, 150, 14), Rgb(f.Col(1)->XPHotColor()));
  EXPECT_EQ(Pixel(img, 50, 4), Rgb(Plus(clBtnFace, 16)));
  QEvent leave(QEvent::Leave);
  QApplication::sendEvent(h, &leave);
  EXPECT_EQ(h->HotInfo().Column, -1);
}

TEST(MacHeader, DraggingAColumnReordersTheColumns) {
  Form f({100, 100, 100});
  Probe* h = f.h;
  h->SetDragReorder(true);
  for (int i = 0; i < 3; ++i) f.Col(i)->SetText(QString("C%1").arg(i));
  QTest::mousePress(h, Qt::LeftButton, {}, QPoint(50, 8));
  Move(h, QPoint(50 + QApplication::startDragDistance(), 8), Qt::LeftButton);
  ASSERT_TRUE(h->Dragging());
  EXPECT_EQ(h->DragColumn(), 0);
  Move(h, QPoint(260, 8), Qt::LeftButton);  // the right half of the last column
  // The drop index names a gap, counted before the dragged column is taken out. Column 2 spans
  // 200..300, so 260 is past its middle and gives gap 3; with C0 removed from the front, it lands
  // at index 2.
  EXPECT_EQ(h->DropIndex(), 3);
  const QImage img = h->grab().toImage();
  EXPECT_EQ(Pixel(img, 295, 8), 0x00FF00u);  // the arrows at the end of the last column
  QTest::mouseRelease(h, Qt::LeftButton, {}, QPoint(260, 8));
  EXPECT_FALSE(h->Dragging());
  EXPECT_EQ(f.Col(2)->Text(), "C0");
  EXPECT_EQ(f.Col(0)->Text(), "C1");

  // Escape leaves the order as it was.
  h->setFocus();
  QTest::mousePress(h, Qt::LeftButton, {}, QPoint(50, 8));
  Move(h, QPoint(70, 8), Qt::LeftButton);
  Move(h, QPoint(160, 8), Qt::LeftButton);
  ASSERT_TRUE(h->Dragging());
  EXPECT_EQ(h->DropIndex(), 2);
  QTest::keyClick(h, Qt::Key_Escape);
  EXPECT_FALSE(h->Dragging());
  QTest::mouseRelease(h, Qt::LeftButton, {}, QPoint(160, 8));
  EXPECT_EQ(f.Col(0)->Text(), "C1");
  EXPECT_EQ(f.Col(1)->Text(), "C2");
}

// The cell is 100 by 17 and the image 16 square. With a side margin of 1, left gives 1..17, right
// starts at 99 - 16 = 83 and centre at (100 - 16) / 2 = 42. An index without an image, -1 or 3 in
// a list of one, gives a zero-width rectangle of full height at the aligned margin; mhsText gives
// one without the margin.
TEST(MacHeader, ImageRectangleByStyleAndAlignment) {
  Probe h;
  TCustomImageList list(16, 16);
  list.Add(Solid(16, 16, 0xFF0000));
  h.SetImages(&list);
  TmacHeaderColumn* c = h.Columns().Add();
  c->SetStyle(mhsImageAndText);
  struct {
    TmacHeaderColStyle style;
    TAlignment align;
    int image;
    TmacRect rect;
  } cases[] = {
      {mhsImageAndText, taLeftJustify, 0, {1, 0, 17, 16}},
      {mhsImage, taRightJustify, 0, {83, 0, 99, 16}},
      {mhsImage, taCenter, 0, {42, 0, 58, 16}},
      {mhsImage, taLeftJustify, -1, {1, 0, 1, 17}},
      {mhsImageAndText, taRightJustify, 3, {99, 0, 99, 17}},
      {mhsText, taLeftJustify, 0, {0, 0, 0, 17}},
  };
  for (const auto& k : cases) {
    c->SetStyle(k.style);
    c->SetAlignment(k.align);
    c->SetImageIndex(k.image);
    TmacRect r;
    h.GetColumnImageRect(c, {0, 0, 100, 17}, r);
    EXPECT_EQ(r, k.rect) << k.style << " " << k.align << " " << k.image;
  }
}

TEST(MacHeader, PaintsEveryBevelAndLook) {
  Form f({60, 60, 1, 60});
  Probe* h = f.h;
  TCustomImageList list(16, 16);
  list.Add(Solid(16, 16, 0xFF0000));
  h->SetImages(&list);
  int ownerDrawn = 0;
  // Column 1 starts at x 60, yet the expected rectangle starts at 0, because the callback gets
  // coordinates local to the column. The count rises only on an exact match.
  h->OnDrawColumn = [&](TmacHeader*, TmacHeaderColumn*, QPainter&, const TmacRect& r) {
    ownerDrawn += r == TmacRect{0, 0, 60, 17};
  };
  const TmacHeaderColStyle styles[] = {mhsImage, mhsOwnerDraw, mhsImageAndText, mhsText};
  // Steps through the bevels by value and ends with mhbWinXP everywhere, which the pixel checks
  // after the loop rely on.
  for (int bevel = mhbNone; bevel <= mhbWinXP; ++bevel) {
    h->SetClientBevel(TmacHeaderColBevel(bevel));
    for (int i = 0; i < 4; ++i) {
      f.Col(i)->SetBevel(TmacHeaderColBevel(bevel));
      f.Col(i)->SetStyle(styles[i]);
      f.Col(i)->SetImageIndex(0);
      f.Col(i)->SetText("Text");
    }
    for (bool pressed : {false, true}) {
      f.Col(0)->SetPressed(pressed);
      EXPECT_FALSE(h->grab().toImage().isNull());
    }
  }
  EXPECT_GT(ownerDrawn, 0);
  for (int i = 0; i < 4; ++i) f.Col(i)->SetPressed(false);

  // mhbWinXP: three bottom rows and the separator; a one-pixel column is one line.
  h->SetBlendColor(false);
  // The columns cover 0..60, 60..120, 120..121 and 121..181. Red on the one-pixel column lets the
  // check at x 120 show that its line is drawn in clBtnFace and not in its own colour.
  f.Col(2)->SetColor(0x0000FF);
  const TColor c = clBtnFace;
  QImage img = h->grab().toImage();
  EXPECT_EQ(Pixel(img, 30, 16), Rgb(Minus(c, 36)));
  EXPECT_EQ(Pixel(img, 30, 15), Rgb(Minus(c, 24)));
  EXPECT_EQ(Pixel(img, 30, 14), Rgb(Minus(c, 12)));
  EXPECT_EQ(Pixel(img, 58, 8), Rgb(Minus(c, 36)));
  EXPECT_EQ(Pixel(img, 59, 8), Rgb(Plus(c, 80)));
  EXPECT_EQ(Pixel(img, 120, 8), Rgb(c));
  EXPECT_EQ(Pixel(img, 250, 16), Rgb(Minus(c, 36)));  // the client bevel over the free area
  // An mhbMac8 column pressed is its colour darkened by 64.
  f.Col(3)->SetBevel(mhbMac8);
  f.Col(3)->SetPressed(true);
  img = h->grab().toImage();
  EXPECT_EQ(Pixel(img, 175, 8), Rgb(Minus(c, 64)));
}

}  // namespace
}  // namespace qx
