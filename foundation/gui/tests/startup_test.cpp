#include "foundation/gui/startup.h"

#include <gtest/gtest.h>

#include "foundation/gui/winutils.h"
#include "foundation/resourceguard.h"

namespace qx {
namespace {

TEST(StartUp, SetsTheOSCodeCursorsAndCaptionColours) {
  EXPECT_EQ(ScreenCursor(crHandPointer).shape(), Qt::ArrowCursor);
  InitProjectSubUtils();
  EXPECT_EQ(UnitOSCode(), GetOSCodeNow());
  EXPECT_FALSE(IsWin9xFamily());
  EXPECT_EQ(ScreenCursor(crHandPointer).shape(), Qt::PointingHandCursor);
  EXPECT_EQ(ScreenCursor(crInsertPaletteElement).shape(), Qt::BitmapCursor);
  EXPECT_EQ(ScreenCursor(1).shape(), Qt::ArrowCursor);
  EXPECT_EQ(ActiveCaptionColor(), clActiveCaption);
  DoneProjectSubUtils();
  EXPECT_EQ(ScreenCursor(crInsertPaletteElement).shape(), Qt::ArrowCursor);
  SetSystemColorResolver(nullptr);
}

}  // namespace
}  // namespace qx
