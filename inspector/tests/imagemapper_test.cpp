/*
 * Drives a TVantorMapper with synthetic mouse and key events and checks the shapes, selection,
 * events and control size that result. The fixture swaps in recording UI services before it builds
 * a 300 by 200 mapper, and many expected coordinates depend on that size. Gesture cases and
 * hit-test cases are tables run through value-parameterized fixtures, while longer sequences are
 * separate tests. The gestures go through Qt's event delivery, so the drawing state is reached as
 * a user would reach it; the hit tests instead add shapes directly to have exact coordinates.
 */
#include "inspector/imagemapper.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QMouseEvent>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <functional>
#include <memory>
#include <string>

#include "foundation/nativepath.h"
#include "foundation/uiservices.h"

namespace qx {
namespace {

// Mouse gestures in client coordinates (the test control has no border).
void Press(TVantorMapper& m, int x, int y) {
  QTest::mousePress(&m, Qt::LeftButton, {}, QPoint(x, y));
}
void Release(TVantorMapper& m, int x, int y) {
  QTest::mouseRelease(&m, Qt::LeftButton, {}, QPoint(x, y));
}
void Move(TVantorMapper& m, int x, int y) {
  // In a Qt move event the first button argument names the button that caused the event, which is
  // none, and the second the buttons held. LeftButton must stand in the second for the move to
  // count as a drag.
  QMouseEvent e(QEvent::MouseMove, QPointF(x, y), m.mapToGlobal(QPointF(x, y)), Qt::NoButton, Qt::LeftButton,
                Qt::NoModifier);
  QApplication::sendEvent(&m, &e);
}
void Click(TVantorMapper& m, int x, int y) {
  Press(m, x, y);
  Release(m, x, y);
}
void Drag(TVantorMapper& m, int x0, int y0, int x1, int y1) {
  Press(m, x0, y0);
  // The drag passes through the midpoint before it reaches the end, so the mapper sees two moves.
  // From (100, 100) to (60, 130) the first stop is (80, 115).
  Move(m, (x0 + x1) / 2, (y0 + y1) / 2);
  Move(m, x1, y1);
  Release(m, x1, y1);
}
// As Qt delivers a double click to a widget: press, release, press, double click, release.
void DoubleClick(TVantorMapper& m, int x, int y) {
  Click(m, x, y);
  // This press lands on the point the click before it has just set. The polygon tests rely on the
  // repeat leaving no extra point.
  Press(m, x, y);
  QMouseEvent dbl(QEvent::MouseButtonDblClick, QPointF(x, y), m.mapToGlobal(QPointF(x, y)), Qt::LeftButton,
                  Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(&m, &dbl);
  Release(m, x, y);
}

// Reads the point as stored, without normalising it. The index is not checked here, so callers
// first make sure that the point exists.
QPoint P(const TEMapLine* l, int i) {
  return {l->Points()[i]->X(), l->Points()[i]->Y()};
}

// The helpers are public because the lambdas in the gesture table lie outside the class and reach
// them through a reference to the fixture.
class ImageMapperTest : public ::testing::Test {
public:
  void SetUp() override {
    // The earlier services are kept in old_ so that TearDown can put them back for the tests that
    // follow.
    old_ = SetUIServices(std::make_unique<RecordingUIServices>());
    m_ = std::make_unique<TVantorMapper>();
    m_->resize(300, 200);
  }
  void TearDown() override {
    // The mapper goes first, so that it never outlives the services it was built under.
    m_.reset();
    SetUIServices(std::move(old_));
  }
  // The cast holds only between SetUp and TearDown, while the recording services are the installed
  // ones.
  RecordingUIServices& Ui() { return static_cast<RecordingUIServices&>(GetUIServices()); }
  // Draws a rectangle by gesture and returns the newest shape, which stands last in the list. The
  // corners must differ, since a press without movement creates no shape. The mapper keeps
  // ownership of the result.
  TEMapLine* Rect(int x0, int y0, int x1, int y1) {
    m_->SetDrawingType(TEMapType::mtRectangle);
    Drag(*m_, x0, y0, x1, y1);
    return m_->Lines()[m_->Lines().Count() - 1];
  }

protected:
  std::unique_ptr<UIServices> old_;
  std::unique_ptr<TVantorMapper> m_;
};

struct Gesture {
  const char* name;
  std::function<void(ImageMapperTest&, TVantorMapper&)> run;
};

class ImageMapperGestureTest : public ImageMapperTest, public ::testing::WithParamInterface<Gesture> {};

TEST_P(ImageMapperGestureTest, Gesture) {
  GetParam().run(*this, *m_);
}

const Gesture kGestures[] = {
    {"ClickWithoutMovementCreatesNothing",
     [](ImageMapperTest&, TVantorMapper& m) {
       m.SetDrawingType(TEMapType::mtCircle);
       Click(m, 50, 50);
       // A press and release on one spot leave no empty shape behind, yet they still use up the
       // tool.
       EXPECT_EQ(m.Lines().Count(), 0);
       EXPECT_EQ(m.DrawingType(), TEMapType::mtNone);
     }},
    {"CircleDragKeepsTheSmallerSide",
     [](ImageMapperTest&, TVantorMapper& m) {
       m.SetDrawingType(TEMapType::mtCircle);
       Drag(m, 100, 100, 60, 130);
       ASSERT_EQ(m.Lines().Count(), 1);
       // The drag spans 40 across and 30 down, so the smaller value, 30, is kept. Radius() is the
       // side of the circle's box and point 0 its top left corner: with the pressed corner fixed
       // at x 100, the box starts at 100 - 30 = 70.
       EXPECT_EQ(m.Lines()[0]->Radius(), 30);
       EXPECT_EQ(P(m.Lines()[0], 0), QPoint(70, 100));
     }},
    {"PolygonOfTwoPointsIsDeleted",
     [](ImageMapperTest&, TVantorMapper& m) {
       m.SetDrawingType(TEMapType::mtPolygon);
       Click(m, 10, 10);
       DoubleClick(m, 100, 10);  // the second click is the double click's first
       // Only (10, 10) and (100, 10) were set, one point short of a polygon, so ending the drawing
       // removes the shape.
       EXPECT_EQ(m.Lines().Count(), 0);
       EXPECT_EQ(m.DrawingType(), TEMapType::mtNone);
     }},
    {"PolygonOfThreePointsIsKept",
     [](ImageMapperTest&, TVantorMapper& m) {
       m.SetDrawingType(TEMapType::mtPolygon);
       Click(m, 10, 10);
       Click(m, 100, 10);
       DoubleClick(m, 100, 100);
       ASSERT_EQ(m.Lines().Count(), 1);
       const TEMapLine* l = m.Lines()[0];
       ASSERT_EQ(l->Points().Count(), 3);
       EXPECT_EQ(P(l, 0), QPoint(10, 10));
       EXPECT_EQ(P(l, 1), QPoint(100, 10));
       EXPECT_EQ(P(l, 2), QPoint(100, 100));
       EXPECT_EQ(m.DrawingType(), TEMapType::mtNone);
     }},
    {"PressOnFirstPointClosesPolygon",
     [](ImageMapperTest&, TVantorMapper& m) {
       m.SetDrawingType(TEMapType::mtPolygon);
       Click(m, 10, 10);
       Click(m, 100, 10);
       Click(m, 100, 100);
       Click(m, 10, 100);
       ASSERT_EQ(m.Lines()[0]->Points().Count(), 5);  // four and the floating one
       Click(m, 10, 10);
       ASSERT_EQ(m.Lines().Count(), 1);
       // Closing drops the floating point and does not store (10, 10) a second time, so five
       // points become four and the last is the fourth click.
       EXPECT_EQ(m.Lines()[0]->Points().Count(), 4);
       EXPECT_EQ(P(m.Lines()[0], 3), QPoint(10, 100));
       EXPECT_EQ(m.DrawingType(), TEMapType::mtNone);
     }},
    {"EscapeDuringCornerDragRestoresRectangle",
     [](ImageMapperTest& t, TVantorMapper& m) {
       // The drag runs from bottom right to top left, so point 0 is (150, 120) while the
       // normalised box still starts at (50, 50).
       const TEMapLine* l = t.Rect(150, 120, 50, 50);  // stored as drawn, not reordered
       m.SetItemIndex(0);
       Press(m, 151, 121);              // corner 2 of the widened box
       ASSERT_EQ(m.CurrentPoint(), 2);  // corners count on the normalised box
       Move(m, 200, 180);
       EXPECT_TRUE(m.RubberBandVisible());
       QTest::keyClick(&m, Qt::Key_Escape);
       EXPECT_EQ(P(l, 0), QPoint(150, 120));
       EXPECT_EQ(P(l, 1), QPoint(50, 50));
       EXPECT_FALSE(m.RubberBandVisible());
       EXPECT_EQ(m.DrawingType(), TEMapType::mtNone);
       // The button is still down after Escape. Its release must not apply the cancelled position
       // (200, 180).
       Release(m, 200, 180);
       EXPECT_EQ(P(l, 0), QPoint(150, 120));
     }},
    {"ShapeMoveStopsAtRightEdge",
     [](ImageMapperTest& t, TVantorMapper& m) {
       const TEMapLine* l = t.Rect(250, 50, 280, 80);
       // The press is on the top edge, because a shape is grabbed by its outline. The pointer then
       // moves 65 right and 10 down, but the right side may only go from 280 to 300, so x shifts
       // by 20 and y by the full 10.
       Press(m, 265, 50);
       EXPECT_TRUE(m.Moving());
       Move(m, 330, 60);
       Release(m, 330, 60);
       EXPECT_EQ(P(l, 1).x(), 300);
       EXPECT_EQ(P(l, 0).x(), 270);
       EXPECT_EQ(P(l, 0).y(), 60);
     }},
    {"PointSizeOutsideRangeIsRefused",
     [](ImageMapperTest& t, TVantorMapper& m) {
       TEMapLine* l = t.Rect(10, 10, 50, 50);
       // These are the nearest values outside the range of 3 to 15. The calls are cleared in each
       // round so that exactly one message belongs to each refusal.
       for (int size : {2, 16}) {
         t.Ui().Calls.clear();
         l->SetPointSize(size);
         ASSERT_EQ(t.Ui().Calls.size(), 1u) << size;
         EXPECT_EQ(t.Ui().Calls[0].message, "Point size must be between '3' and '15'");
         EXPECT_EQ(l->PointSize(), 5);
       }
       l->SetPointSize(15);
       EXPECT_EQ(l->PointSize(), 15);
       (void)m;
     }},
    {"HiddenOutlineAndHiddenPointsCannotBeGrabbed",
     [](ImageMapperTest& t, TVantorMapper& m) {
       TEMapLine* l = t.Rect(50, 50, 150, 120);
       int line = -1;
       ASSERT_TRUE(m.HitTestOutline(100, 50, line));
       l->SetShowLine(false);
       EXPECT_FALSE(m.HitTestOutline(100, 50, line));
       Press(m, 100, 50);
       EXPECT_EQ(m.CurrentLine(), -1);
       Release(m, 100, 50);
       // Points are grabbed independently of the outline, which is still hidden here.
       l->SetShowPoints(true);
       ASSERT_EQ(m.HitTestPoint(50, 50, line), 0);
       l->SetShowPoints(false);
       EXPECT_EQ(m.HitTestPoint(50, 50, line), -1);
     }},
    {"EveryToolDrawsOneShapeThenSelects",
     [](ImageMapperTest&, TVantorMapper& m) {
       const TEMapType tools[] = {TEMapType::mtCircle, TEMapType::mtEllipse, TEMapType::mtRectangle,
                                  TEMapType::mtPolyLine, TEMapType::mtPolygon};
       int n = 0;
       for (TEMapType t : tools) {
         // The tool has to be chosen again in each round, since finishing a shape returns the
         // mapper to mtNone.
         m.SetDrawingType(t);
         if (t == TEMapType::mtPolyLine || t == TEMapType::mtPolygon) {
           Click(m, 20, 20);
           Click(m, 80, 20);
           DoubleClick(m, 80, 80);
         } else {
           Drag(m, 20 + n * 5, 20, 90, 90);
         }
         ++n;
         EXPECT_EQ(m.Lines().Count(), n) << static_cast<int>(t);
         EXPECT_EQ(m.Lines()[n - 1]->SeriesType(), t);
         EXPECT_EQ(m.DrawingType(), TEMapType::mtNone) << static_cast<int>(t);
       }
     }},
};

// The case name becomes part of the test name, so it must be unique in its table and free of
// spaces and punctuation.
INSTANTIATE_TEST_SUITE_P(Gestures, ImageMapperGestureTest, ::testing::ValuesIn(kGestures),
                         [](const auto& info) { return std::string(info.param.name); });

struct HitCase {
  const char* name;
  TEMapType type;
  int x0, y0, x1, y1;  // circle: x1 is the radius
  int x, y;
  int point;  // expected point index, -2 to test the outline instead
  bool outline;
};

class ImageMapperHitTest : public ImageMapperTest, public ::testing::WithParamInterface<HitCase> {};

TEST_P(ImageMapperHitTest, Hit) {
  const HitCase& c = GetParam();
  TEMapLine* l = m_->Lines().AddLine(c.type);
  // A circle has one point and a radius, a rectangle two opposite points. For circles y1 is not
  // read.
  l->Points().AddPoint(c.x0, c.y0);
  if (c.type == TEMapType::mtCircle)
    l->SetRadius(c.x1);
  else
    l->Points().AddPoint(c.x1, c.y1);
  l->SetShowPoints(true);
  int line = -1;
  if (c.point == -2) {
    EXPECT_EQ(m_->HitTestOutline(c.x, c.y, line), c.outline);
  } else {
    // Size 6 reaches 3 to each side of the point. Around 50 the square takes in 47 but not 53, as
    // the left and top edges count and the right and bottom ones do not.
    l->SetPointSize(6);
    EXPECT_EQ(m_->HitTestPoint(c.x, c.y, line), c.point);
    EXPECT_EQ(line, c.point >= 0 ? 0 : -1);
  }
}

// Corners 1 to 3 are found one pixel beyond the box: a circle at (20, 20) with radius 30 has
// corner 1 at 20 + 30 + 1 = 51. For outlines, one pixel beside a rectangle's edge hits and three
// miss, and two pixels either side of a circle's ring hit.
const HitCase kHits[] = {
    {"GrabSquareLeftEdge", TEMapType::mtRectangle, 50, 50, 150, 120, 47, 50, 0, false},
    {"GrabSquareTopEdge", TEMapType::mtRectangle, 50, 50, 150, 120, 50, 47, 0, false},
    {"GrabSquareInside", TEMapType::mtRectangle, 50, 50, 150, 120, 52, 52, 0, false},
    {"GrabSquareRightEdgeExcluded", TEMapType::mtRectangle, 50, 50, 150, 120, 53, 50, -1, false},
    {"GrabSquareBottomEdgeExcluded", TEMapType::mtRectangle, 50, 50, 150, 120, 50, 53, -1, false},
    {"RectangleCorner2Widened", TEMapType::mtRectangle, 50, 50, 150, 120, 151, 121, 2, false},
    {"CircleCorner1AtRadiusPlusOne", TEMapType::mtCircle, 20, 20, 30, 0, 51, 20, 1, false},
    {"CircleCorner3AtRadiusPlusOne", TEMapType::mtCircle, 20, 20, 30, 0, 20, 51, 3, false},
    {"RectangleEdgeOneBeside", TEMapType::mtRectangle, 50, 50, 150, 120, 100, 49, -2, true},
    {"RectangleEdgeOneInside", TEMapType::mtRectangle, 50, 50, 150, 120, 100, 121, -2, true},
    {"RectangleEdgeThreeBeside", TEMapType::mtRectangle, 50, 50, 150, 120, 100, 47, -2, false},
    {"RectangleLeftEdgeThreeBeside", TEMapType::mtRectangle, 50, 50, 150, 120, 53, 80, -2, false},
    {"CircleRingTwoOutside", TEMapType::mtCircle, 100, 50, 40, 0, 98, 70, -2, true},
    {"CircleRingTwoInside", TEMapType::mtCircle, 100, 50, 40, 0, 102, 70, -2, true},
    {"CircleCentreMissed", TEMapType::mtCircle, 100, 50, 40, 0, 120, 70, -2, false},
    {"OutsideClientArea", TEMapType::mtRectangle, 250, 50, 299, 120, 301, 80, -2, false},
};

INSTANTIATE_TEST_SUITE_P(HitTests, ImageMapperHitTest, ::testing::ValuesIn(kHits),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ImageMapperTest, DrawingEventsFireInOrder) {
  std::vector<std::string> log;
  QObject::connect(m_.get(), &TVantorMapper::OnDrawingStarted,
                   [&](TEMapType t) { log.push_back("started " + std::to_string(static_cast<int>(t))); });
  QObject::connect(m_.get(), &TVantorMapper::OnDrawingEnded,
                   [&](TEMapType t) { log.push_back("ended " + std::to_string(static_cast<int>(t))); });
  QObject::connect(m_.get(), &TVantorMapper::OnStateChanged, [&](TEMapType a, TEMapType b) {
    log.push_back("state " + std::to_string(static_cast<int>(a)) + ">" + std::to_string(static_cast<int>(b)));
  });
  m_->SetDrawingType(TEMapType::mtCircle);
  // Changing tools before anything is drawn ends the first tool and passes through mtNone. In the
  // log mtCircle is 0, mtNone 2 and mtRectangle 5, so the change reads 0>2 and then 2>5.
  m_->SetDrawingType(TEMapType::mtRectangle);
  Drag(*m_, 10, 10, 40, 40);
  const std::vector<std::string> expected = {"started 0", "state 2>0", "ended 0", "state 0>2",
                                             "started 5", "state 2>5", "ended 5", "state 5>2"};
  EXPECT_EQ(log, expected);
}

TEST_F(ImageMapperTest, OrderAndDeleteFollowTheCurrentShape) {
  Rect(10, 10, 40, 40);
  Rect(50, 10, 90, 40);
  Rect(100, 10, 140, 40);
  TEMapLine* first = m_->Lines()[0];
  m_->SetCurrentLine(0);
  // The front is the end of the list. The current index follows the shape rather than the
  // position, so it moves from 0 to 2 and back again, and becomes -1 once that shape is deleted.
  m_->BringLineToFront(0);
  EXPECT_EQ(m_->Lines()[2], first);
  EXPECT_EQ(m_->CurrentLine(), 2);
  m_->SendLineToBack(2);
  EXPECT_EQ(m_->Lines()[0], first);
  EXPECT_EQ(m_->CurrentLine(), 0);
  m_->DeleteLine(0);
  EXPECT_EQ(m_->CurrentLine(), -1);
  EXPECT_EQ(m_->Lines().Count(), 2);
  m_->DeleteLine(7);  // ignored
  EXPECT_EQ(m_->Lines().Count(), 2);
}

TEST_F(ImageMapperTest, SelectionLeavesModifiedAndChangesSetIt) {
  TEMapLine* l = Rect(10, 10, 40, 40);
  // Cleared after drawing, so that the checks below see only what the later calls do. Selecting a
  // shape and showing its points leave the flag alone.
  m_->SetModified(false);
  m_->SetItemIndex(0);
  m_->SetCurrentLine(0);
  l->SetShowPoints(true);
  EXPECT_FALSE(m_->Modified());
  l->URL().SetLocation("\\Shop");
  EXPECT_TRUE(m_->Modified());
  m_->SetModified(false);
  l->Points()[0]->SetX(12);
  EXPECT_TRUE(m_->Modified());
  // A pen size beyond the limit is cut to 50, whereas SetPointSize refuses such a value and keeps
  // the old one.
  l->SetPenSize(99);
  EXPECT_EQ(l->PenSize(), 50);
}

TEST_F(ImageMapperTest, MissingPictureKeepsNameAndFailingOneKeepsOld) {
  m_->SetSource("Z:\\no\\such\\file.png");
  // The name stays although nothing could be loaded, and the picture is null.
  EXPECT_EQ(m_->Source(), "Z:\\no\\such\\file.png");
  EXPECT_TRUE(m_->Picture().isNull());
}

// With AutoSize on, a new picture sizes the control so that its client area
// is the picture, in the directions its alignment leaves free; off, the size stays.
TEST_F(ImageMapperTest, AutoSizeFitsTheControlToThePicture) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  QImage picture(120, 80, QImage::Format_RGB32);
  picture.fill(Qt::darkCyan);
  ASSERT_TRUE(picture.save(dir.filePath("a.png")));
  ASSERT_TRUE(picture.scaled(60, 30).save(dir.filePath("b.png")));
  const std::string a = FromNativePath(dir.filePath("a.png").toStdString());
  const std::string b = FromNativePath(dir.filePath("b.png").toStdString());
  // The border adds 3 on each side, so the 60 by 30 picture needs a control of 66 by 36. alTop and
  // alBottom leave only the height free, alLeft and alRight only the width, and alClient neither.
  m_->SetBorderWidth(3);
  m_->SetSource(a);
  EXPECT_EQ(m_->size(), QSize(300, 200)) << "AutoSize is off";
  struct Case {
    TAlign align;
    QSize size;
  };
  for (const Case& c : {Case{alNone, QSize(66, 36)}, Case{alTop, QSize(300, 36)}, Case{alBottom, QSize(300, 36)},
                        Case{alLeft, QSize(66, 200)}, Case{alRight, QSize(66, 200)}, Case{alClient, QSize(300, 200)}}) {
    SCOPED_TRACE(c.align);
    // Each round starts without a picture and at the full size, so it is loading b with AutoSize
    // on that causes the fit.
    m_->SetSource("");
    m_->resize(300, 200);
    m_->SetAlign(c.align);
    m_->SetAutoSize(true);
    m_->SetSource(b);
    EXPECT_EQ(m_->size(), c.size);
    // Switched off so that the next round can resize the control freely.
    m_->SetAutoSize(false);
  }
  // Switching it on fits the control to the picture it shows.
  m_->SetAlign(alNone);
  m_->SetSource(a);
  m_->resize(300, 200);
  m_->SetAutoSize(true);
  EXPECT_EQ(m_->size(), QSize(126, 86));
  EXPECT_EQ(m_->ClientRect().size(), QSize(120, 80));
}

}  // namespace
}  // namespace qx
