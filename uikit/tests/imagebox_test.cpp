/*
 * Tests a selectable image box, a picture cut into frames, and a grid that shows images or frames
 * and keeps one selected index. Painting is checked by grabbing a widget and comparing single
 * pixels, so the coordinates follow from indents, cell space and the client edge. A grid cell is
 * the image plus 4 pixels on each side, and the pitch from cell to cell adds the cell space. A
 * picture limits the frame size to its own size, so it has to be set before the frame width and
 * height.
 */
#include "uikit/imagebox.h"

#include <gtest/gtest.h>
#include <QKeyEvent>
#include <QPainter>
#include <QSignalSpy>
#include <QTest>
#include <memory>
#include <ostream>

#include "uikit/mac/imagelist.h"
#include "uikit/tests/widgettest.h"

namespace qx {
namespace {

using test::Form;
using test::Pixel;
using test::Rgb;

// Red sits in the lowest byte, unlike in QRgb, so images are filled through ColorToQColor and
// pixels compared through Rgb().
constexpr TColor kRed = 0x000000FF, kLime = 0x0000FF00, kBlue = 0x00FF0000;

QImage Filled(int w, int h, TColor c) {
  QImage img(w, h, QImage::Format_RGB32);
  img.fill(ColorToQColor(c));
  return img;
}

// --- image box ---------------------------------------------------------------------------------

TEST(EImageBox, GroupsBehaveLikeRadioButtons) {
  Form f;
  auto* a1 = f.Add<TEImageBox>(0, 0);
  auto* a2 = f.Add<TEImageBox>(100, 0);
  auto* b = f.Add<TEImageBox>(200, 0);
  auto* z1 = f.Add<TEImageBox>(0, 100);
  auto* z2 = f.Add<TEImageBox>(100, 100);
  // Declared after f so that it is destroyed first and leaves the form's child list; the form
  // would otherwise delete an object on the stack.
  QWidget other(&f.w);
  auto* elsewhere = new TEImageBox(&other);
  for (TEImageBox* box : {a1, a2, elsewhere}) box->SetGroupIndex(1);
  b->SetGroupIndex(2);
  elsewhere->SetSelected(true);

  QTest::mouseClick(a1, Qt::LeftButton);
  QTest::mouseClick(b, Qt::LeftButton);
  EXPECT_TRUE(a1->Selected() && b->Selected());
  // Created after the first clicks, so the spies count only the switch from a1 to a2: one signal
  // from the box cleared and one from the box selected.
  QSignalSpy a1Changes(a1, &TEImageBox::OnSelectionChange);
  QSignalSpy a2Changes(a2, &TEImageBox::OnSelectionChange);
  QTest::mouseClick(a2, Qt::LeftButton);
  EXPECT_TRUE(a2->Selected());
  EXPECT_TRUE(a2->hasFocus());
  EXPECT_FALSE(a1->Selected());
  EXPECT_EQ(a1Changes.count(), 1);
  EXPECT_EQ(a2Changes.count(), 1);
  EXPECT_TRUE(b->Selected());
  // Groups are kept per parent: this box shares index 1 with a1 and a2 but lies in another widget.
  EXPECT_TRUE(elsewhere->Selected());
  // Only a selected box clears the others.
  auto* a3 = f.Add<TEImageBox>(200, 100);
  a3->SetGroupIndex(1);
  EXPECT_TRUE(a2->Selected());
  // A box never deselects itself.
  a2->SetSelected(false);
  QTest::mouseClick(a2, Qt::LeftButton);
  EXPECT_TRUE(a2->Selected());

  QTest::mouseClick(z1, Qt::LeftButton);
  QTest::mouseClick(z2, Qt::LeftButton);
  // No group index was set on these two, so neither clears the other.
  EXPECT_TRUE(z1->Selected() && z2->Selected());
  // Joining a group clears its selected box.
  z1->SetGroupIndex(2);
  EXPECT_FALSE(b->Selected());
}

TEST(EImageBox, FocusAndClickSelectOnlyWhenAsked) {
  Form f;
  auto* box = f.Add<TEImageBox>(0, 0);
  box->SetSelectOnClick(false);
  box->SetSelectOnFocus(false);
  QTest::mouseClick(box, Qt::LeftButton);
  EXPECT_TRUE(box->hasFocus());
  EXPECT_FALSE(box->Selected());
  // The box already has the focus from the click; turning the option on selects it at once,
  // without a new focus event.
  box->SetSelectOnFocus(true);
  EXPECT_TRUE(box->Selected());
}

TEST(EImageBox, SelectionWidthAndIndentAreClamped) {
  TEImageBox box;
  // The width is held to 1..10, so 0 becomes 1, 25 becomes 10 and 4 passes unchanged. The indent
  // has a lower limit of 0.
  for (auto [set, stored] : {std::pair{0, 1}, {25, 10}, {4, 4}}) {
    box.SetSelectionWidth(set);
    EXPECT_EQ(box.SelectionWidth(), stored) << set;
  }
  box.SetSelectionIndent(-4);
  EXPECT_EQ(box.SelectionIndent(), 0);
}

TEST(EImageBox, PaintsTheImageCentredAndTheSelectionFrame) {
  TCustomImageList images(10, 10);
  images.Add(Filled(10, 10, kRed));
  auto list = std::make_unique<TCustomImageList>(10, 10);
  TEImageBox box;
  box.resize(40, 40);
  box.SetBorderStyle(bsNone);
  box.SetImages(&images);
  box.SetImageIndex(0);
  QImage img = box.grab().toImage();
  // (40 - 10) / 2 is 15, so the image covers 15 to 24 in both directions.
  EXPECT_EQ(Pixel(img, 15, 15), Rgb(kRed));
  EXPECT_EQ(Pixel(img, 24, 24), Rgb(kRed));
  EXPECT_EQ(Pixel(img, 14, 14), Rgb(clWindow));
  EXPECT_EQ(Pixel(img, 2, 2), Rgb(clWindow));

  box.SetSelected(true);
  img = box.grab().toImage();
  // Indent 2, width 3.
  EXPECT_EQ(Pixel(img, 1, 1), Rgb(clWindow));
  // That puts the frame in columns 2 to 4 on the left and 35 to 37 on the right of the 40 pixel
  // box.
  EXPECT_EQ(Pixel(img, 2, 20), Rgb(clHighlight));
  EXPECT_EQ(Pixel(img, 4, 20), Rgb(clHighlight));
  EXPECT_EQ(Pixel(img, 5, 20), Rgb(clWindow));
  EXPECT_EQ(Pixel(img, 37, 20), Rgb(clHighlight));

  // The client edge takes two pixels on each side.
  box.SetBorderStyle(bsSingle);
  img = box.grab().toImage();
  EXPECT_EQ(Pixel(img, 0, 0), Rgb(clBtnShadow));
  EXPECT_EQ(Pixel(img, 1, 1), Rgb(cl3DDkShadow));
  // The frame moves in with the edge, to 2 + 2 = 4. The image stays where it was, since 2 + (36 -
  // 10) / 2 is 15 again.
  EXPECT_EQ(Pixel(img, 4, 20), Rgb(clHighlight));
  EXPECT_EQ(Pixel(img, 20, 20), Rgb(kRed));

  // A list that goes away leaves the box without images.
  box.SetImages(list.get());
  list.reset();
  // The box has to drop its pointer when the list is destroyed, or the next grab would paint from
  // freed memory.
  EXPECT_EQ(box.Images(), nullptr);
  img = box.grab().toImage();
  EXPECT_EQ(Pixel(img, 20, 20), Rgb(clWindow));
}

// --- picture frames ----------------------------------------------------------------------------

struct FrameCase {
  // Width of a picture that is 98 high in each case; frames is the count expected for it.
  int width;
  unsigned frameWidth, frameHeight;
  int frames;
};

void PrintTo(const FrameCase& c, std::ostream* os) {
  *os << c.width << " wide, frames of " << c.frameWidth << " x " << c.frameHeight;
}

class FrameCountTest : public testing::TestWithParam<FrameCase> {};

TEST_P(FrameCountTest, CutsThePictureRoundingUp) {
  TEImageListPicture picture;
  picture.SetPicture(Filled(GetParam().width, 98, kRed));
  picture.SetFrameWidth(GetParam().frameWidth);
  picture.SetFrameHeight(GetParam().frameHeight);
  EXPECT_EQ(picture.FrameCount(), GetParam().frames);
}

// Columns and rows are rounded up separately and multiplied: 300 / 90 gives 4 frames with the last
// one partly empty, and frames 49 high give 3 x 2 = 6. A frame width of 0 gives no frames instead
// of a division by zero.
INSTANTIATE_TEST_SUITE_P(Strips, FrameCountTest,
                         testing::Values(FrameCase{270, 90, 98, 3}, FrameCase{300, 90, 98, 4},
                                         FrameCase{270, 90, 49, 6}, FrameCase{270, 0, 98, 0}));

TEST(EImageListPicture, FrameSizeStaysWithinThePicture) {
  TEImageListPicture picture;
  int notified = 0;
  picture.OnChange = [&] { ++notified; };
  picture.SetFrameWidth(90);
  // Without a picture the limit is 0, so the width does not change and OnChange is not called.
  EXPECT_EQ(picture.FrameWidth(), 0u);
  EXPECT_EQ(notified, 0);
  picture.SetPicture(Filled(270, 98, kRed));
  EXPECT_EQ(notified, 1);
  picture.SetFrameWidth(500);
  picture.SetFrameHeight(98);
  EXPECT_EQ(picture.FrameWidth(), 270u);
  // One call for the picture, one for the width cut from 500 to 270 and one for the height.
  EXPECT_EQ(notified, 3);
  // A smaller picture lowers the frame size.
  picture.SetPicture(Filled(60, 40, kRed));
  EXPECT_EQ(picture.FrameWidth(), 60u);
  EXPECT_EQ(picture.FrameHeight(), 40u);

  TEImageListPicture copy;
  int copyNotified = 0;
  copy.OnChange = [&] { ++copyNotified; };
  copy.Assign(picture);
  // Picture and frame size arrive together, with a single OnChange for the whole copy.
  EXPECT_EQ(copyNotified, 1);
  EXPECT_EQ(copy.FrameWidth(), 60u);
  EXPECT_EQ(copy.FrameHeight(), 40u);
}

// --- image lister ------------------------------------------------------------------------------

// Three frames of 90 x 98 in red, lime and blue, laid out as the bullet dialogs do.
struct StripLister {
  TEImageLister lister;
  explicit StripLister(int width = 270) {
    QImage strip(width, 98, QImage::Format_RGB32);
    // The white shows only where the strip is wider than its three frames: with a width of 300,
    // columns 270 to 299 stay white.
    strip.fill(Qt::white);
    QPainter p(&strip);
    const TColor colours[] = {kRed, kLime, kBlue};
    for (int i = 0; i < 3; ++i) p.fillRect(i * 90, 0, 90, 98, ColorToQColor(colours[i]));
    // Painting has to end before the image is handed to the lister.
    p.end();
    lister.SetBorderStyle(bsNone);
    lister.SetDrawType(ildtPicture);
    lister.SetColCount(3);
    lister.SetCellSpace(5);
    lister.SetLeftIndent(5);
    lister.SetTopIndent(5);
    lister.Picture().SetPicture(strip);
    lister.Picture().SetFrameWidth(90);
    lister.Picture().SetFrameHeight(98);
    // Wide enough for four cells in a row, which end at 314 + 98 = 412.
    lister.resize(420, 240);
  }
};

TEST(EImageLister, CellAtPosFollowsThePitchAndSkipsTheGaps) {
  StripLister s;
  TEImageLister& l = s.lister;
  // A cell is 90 + 8 wide and 98 + 8 high. With 5 pixels of space the pitch is 103, so cell 1
  // starts at 5 + 103 = 108.
  EXPECT_EQ(l.CellRect(1), QRect(108, 5, 98, 106));
  const struct {
    int x, y, cell;
  } cases[] = {{100, 10, 0}, {105, 10, -1}, {108, 10, 1}, {4, 10, -1},   {-1, 10, -1},
               {308, 10, 2}, {309, 10, -1}, {10, 110, 0}, {10, 111, -1}, {10, 200, -1}};
  // Cell 0 covers x 5 to 102 and y 5 to 110, so x 105 and y 111 fall into gaps and x 4 into the
  // indent. The point at y 200 lies in the second row, where the three frames leave no cell 3.
  for (const auto& c : cases) EXPECT_EQ(l.CellAtPos(c.x, c.y), c.cell) << c.x << "," << c.y;
  l.SetColCount(2);
  // With two columns, x 220 is right of the last one, and cell 2 wraps into the second row, which
  // starts at 5 + 111 = 116.
  EXPECT_EQ(l.CellAtPos(220, 10), -1);
  EXPECT_EQ(l.CellAtPos(10, 120), 2);
  l.SetColCount(0);
  EXPECT_EQ(l.ColCount(), 1);
}

TEST(EImageLister, PaintsFramesAndTheSelection) {
  StripLister s(300);  // a fourth frame, partly empty
  TEImageLister& l = s.lister;
  // Cell 3 must stay in the first row, where it starts at 5 + 3 x 103 = 314.
  l.SetColCount(4);
  l.SetCellColor(0x00808080);
  l.SetImageIndex(1);
  QImage img = l.grab().toImage();
  const QPoint inside(30, 30);
  EXPECT_EQ(Pixel(img, 5 + 4 + inside.x(), 5 + 4 + inside.y()), Rgb(kRed));
  EXPECT_EQ(Pixel(img, 108 + 4 + inside.x(), 5 + 4 + inside.y()), Rgb(kLime));
  EXPECT_EQ(Pixel(img, 211 + 4 + inside.x(), 5 + 4 + inside.y()), Rgb(kBlue));
  // Frame 3 holds 30 columns of picture; the rest shows the cell.
  EXPECT_EQ(Pixel(img, 314 + 4 + 10, 50), Rgb(0x00FFFFFF));
  EXPECT_EQ(Pixel(img, 314 + 4 + 40, 50), Rgb(0x00808080));
  // Unfocused selection: 2 pixels in the hide-selection colour.
  EXPECT_EQ(Pixel(img, 109, 50), Rgb(clBtnShadow));
  // Cell 1 starts at 108, so its selection frame ends at 109. Cell 0 has no frame, and x 2 is
  // still in the indent.
  EXPECT_EQ(Pixel(img, 110, 50), Rgb(0x00808080));
  EXPECT_EQ(Pixel(img, 5, 50), Rgb(0x00808080));
  EXPECT_EQ(Pixel(img, 2, 50), Rgb(clWindow));
  // The lister lacks the focus, and with this option it then draws no selection frame.
  l.SetHideSelection(true);
  EXPECT_EQ(Pixel(&l, 109, 50), Rgb(0x00808080));
  l.SetCellStyle(icsBox);
  img = l.grab().toImage();
  // Cell 0 runs from 5 to 102, so the box edge takes pixels 5 and 6 on the left, 101 and 102 on
  // the right.
  EXPECT_EQ(Pixel(img, 5, 50), Rgb(clBtnShadow));
  EXPECT_EQ(Pixel(img, 6, 50), Rgb(cl3DDkShadow));
  EXPECT_EQ(Pixel(img, 102, 50), Rgb(clBtnHighlight));
  EXPECT_EQ(Pixel(img, 101, 50), Rgb(clBtnFace));
}

TEST(EImageLister, FocusedSelectionIsHighlighted) {
  Form f(500, 300);
  auto* l = f.Add<TEImageLister>(0, 0);
  TCustomImageList images(16, 16);
  for (int i = 0; i < 4; ++i) images.Add(Filled(16, 16, kRed));
  l->SetBorderStyle(bsNone);
  l->SetImages(&images);
  l->SetImageIndex(0);
  l->setFocus();
  ASSERT_TRUE(l->hasFocus());
  // No indent is set, so cell 0 starts at 0: selection frame in 0 and 1, cell colour from 2, image
  // from 4 to 19.
  EXPECT_EQ(Pixel(l, 0, 10), Rgb(clHighlight));
  EXPECT_EQ(Pixel(l, 2, 10), Rgb(clWindow));
  EXPECT_EQ(Pixel(l, 10, 10), Rgb(kRed));
}

// Both ends are image indices; -1 means that nothing is selected.
struct KeyCase {
  Qt::Key key;
  int from, to;
};

void PrintTo(const KeyCase& c, std::ostream* os) {
  *os << "key " << c.key << " from " << c.from;
}

class ListerKeyTest : public testing::TestWithParam<KeyCase> {};

TEST_P(ListerKeyTest, MovesInTheGrid) {
  TCustomImageList images(16, 16);
  for (int i = 0; i < 7; ++i) images.Add(Filled(16, 16, kRed));
  TEImageLister l;
  l.SetImages(&images);
  l.SetImageIndex(GetParam().from);
  // The lister is not shown and has no focus, so the key is sent to it directly.
  QKeyEvent press(QEvent::KeyPress, GetParam().key, Qt::NoModifier);
  QCoreApplication::sendEvent(&l, &press);
  EXPECT_EQ(l.ImageIndex(), GetParam().to);
}

// Seven images in three columns make the rows 0-2, 3-5 and 6. Up and Down move by 3 and the result
// is held to 0..6: Down from -1 gives 2, Up from -1 gives 0, and Down from 4 would be 7 and gives
// 6. A key without a meaning here leaves the index alone.
INSTANTIATE_TEST_SUITE_P(Keys, ListerKeyTest,
                         testing::Values(KeyCase{Qt::Key_Down, -1, 2}, KeyCase{Qt::Key_Up, -1, 0},
                                         KeyCase{Qt::Key_Right, -1, 0}, KeyCase{Qt::Key_Left, 0, 0},
                                         KeyCase{Qt::Key_Up, 4, 1}, KeyCase{Qt::Key_Down, 4, 6},
                                         KeyCase{Qt::Key_Down, 2, 5}, KeyCase{Qt::Key_Right, 6, 6},
                                         KeyCase{Qt::Key_Home, 4, 0}, KeyCase{Qt::Key_End, 1, 6},
                                         KeyCase{Qt::Key_A, 3, 3}));

TEST(EImageLister, MouseSelectsAndDragsOverCells) {
  Form f(500, 300);
  auto* l = f.Add<TEImageLister>(0, 0);
  TCustomImageList images(16, 16);
  for (int i = 0; i < 5; ++i) images.Add(Filled(16, 16, kRed));
  l->SetImages(&images);
  l->SetCellSpace(4);
  l->resize(200, 200);
  // Pitch 28, cells 24 wide, after the client edge of 2.
  const auto at = [](int cell) { return QPoint(2 + (cell % 3) * 28 + 10, 2 + (cell / 3) * 28 + 10); };
  QTest::mousePress(l, Qt::LeftButton, {}, at(1));
  EXPECT_TRUE(l->Tracking());
  EXPECT_TRUE(l->hasFocus());
  EXPECT_EQ(l->ImageIndex(), 1);
  QTest::mouseMove(l, at(4));
  EXPECT_EQ(l->ImageIndex(), 4);
  // This is x 26 inside the edge, and cell 0 ends at 23. A drag across a gap keeps the last cell.
  QTest::mouseMove(l, QPoint(2 + 26, 12));  // in the gap
  EXPECT_EQ(l->ImageIndex(), 4);
  // The release counts as a last move: it selects the cell under it, and tracking is over.
  QTest::mouseRelease(l, Qt::LeftButton, {}, at(3));
  EXPECT_EQ(l->ImageIndex(), 3);
  EXPECT_FALSE(l->Tracking());
  // Off the cells nothing is tracked.
  QTest::mousePress(l, Qt::LeftButton, {}, QPoint(150, 150));
  EXPECT_FALSE(l->Tracking());
  QTest::mouseMove(l, at(0));
  QTest::mouseRelease(l, Qt::LeftButton, {}, at(0));
  EXPECT_EQ(l->ImageIndex(), 3);
}

TEST(EImageLister, SizesItselfToTheImageListAndFollowsItsChanges) {
  TCustomImageList images(16, 16);
  for (int i = 0; i < 5; ++i) images.Add(Filled(16, 16, kRed));
  TEImageLister l;
  l.SetCellSpace(2);
  l.SetLeftIndent(4);
  l.SetTopIndent(3);
  l.SetImages(&images);
  EXPECT_EQ(l.LastIndex(), 4);
  l.SetAutoSize(true);
  // 3 x 26 + 8 - 2 wide and 2 x 26 + 6 - 2 high, plus the client edges.
  EXPECT_EQ(l.size(), QSize(84 + 4, 56 + 4));
  // The lister follows its list: seven images need a third row, so the height becomes 3 x 26 + 6 -
  // 2 = 82 plus the edges.
  images.Add(Filled(16, 16, kRed));
  images.Add(Filled(16, 16, kRed));
  EXPECT_EQ(l.LastIndex(), 6);
  EXPECT_EQ(l.height(), 82 + 4);
  l.SetColCount(7);
  EXPECT_EQ(l.size(), QSize(7 * 26 + 6 + 4, 26 + 4 + 4));

  // The picture's range counts once it is the source, whichever came first.
  l.Picture().SetPicture(Filled(180, 50, kRed));
  l.Picture().SetFrameWidth(60);
  l.Picture().SetFrameHeight(50);
  // The picture already has 180 / 60 = 3 frames, but the image list stays the source until the
  // draw type changes.
  EXPECT_EQ(l.LastIndex(), 6);
  l.SetDrawType(ildtPicture);
  EXPECT_EQ(l.LastIndex(), 2);
  EXPECT_EQ(l.FirstIndex(), 0);
}

}  // namespace
}  // namespace qx
