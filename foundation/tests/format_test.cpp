#include "foundation/format.h"

#include <gtest/gtest.h>

#include "foundation/nativepath.h"

namespace qx {
namespace {

TEST(Format, Directives) {
  EXPECT_EQ(Format("File \"%s\" Line \"%d\".", "a.qxpa", 12), "File \"a.qxpa\" Line \"12\".");
  EXPECT_EQ(Format("Code: 0x%x", 255u), "Code: 0xFF");
  EXPECT_EQ(Format("%.8X", 0xCADBBE3Du), "CADBBE3D");
  EXPECT_EQ(Format("[%5s|%-4d]", "ab", 7), "[   ab|7   ]");
  EXPECT_EQ(Format("%.2f%%", 12.345), "12.35%");
  EXPECT_EQ(Format("%s and %s", "one"), "one and %s");
  EXPECT_EQ(Format("%d", -3), "-3");
}

TEST(NativePath, PseudoDriveRoundTrips) {
  struct Case {
    const char* studio;
    const char* native;
  };
  const Case cases[] = {{"Z:\\home\\me\\a.png", "/home/me/a.png"}, {"Z:\\", "/"}, {"rel\\x.txt", "rel/x.txt"}};
  for (const Case& c : cases) {
    EXPECT_EQ(ToNativePath(c.studio), c.native);
    EXPECT_EQ(FromNativePath(c.native), c.studio);
  }
  EXPECT_EQ(ToNativePath("z:"), "/");
}

}  // namespace
}  // namespace qx
