/*
 * Checks that resources count as sufficient under three system codes, that freeing an object
 * depends on the code, and that system facts are available. The code is shared by the whole
 * process, so each test saves it and puts it back.
 */
#include "foundation/resourceguard.h"

#include <gtest/gtest.h>

#include "foundation/testing/testutil.h"

namespace qx {
namespace {

TEST(ResourceGuard, AlwaysEnoughWithoutAMessage) {
  auto& rec = test::Recorder();
  rec.Calls.clear();
  const int saved = UnitOSCode();
  for (int code : {-1, 2, GetOSCodeNow()}) {
    SetUnitOSCode(code);
    EXPECT_TRUE(CheckSystemResources(10)) << code;
    EXPECT_FALSE(IsResourceLow(100)) << code;
    EXPECT_EQ(GetFreeResourcePercent(0), -1);
    EXPECT_EQ(GetFreeUserPercent(), -1);
  }
  EXPECT_TRUE(rec.Calls.empty());
  SetUnitOSCode(saved);
}

TEST(ResourceGuard, FreesOnlyOnTheOldFamily) {
  const int saved = UnitOSCode();
  SetUnitOSCode(GetOSCodeNow());
  EXPECT_FALSE(IsWin9xFamily());
  int* form = new int(1);
  // Under the current code the object stays alive and the pointer unchanged. Code 1 lets the call
  // free it and set the pointer to null, so a further call finds nothing and returns false.
  EXPECT_FALSE(FreeAndNilOnWin9x(form));
  EXPECT_NE(form, nullptr);
  SetUnitOSCode(1);
  EXPECT_TRUE(IsWin9xFamily());
  EXPECT_TRUE(FreeAndNilOnWin9x(form));
  EXPECT_EQ(form, nullptr);
  EXPECT_FALSE(FreeAndNilOnWin9x(form));
  SetUnitOSCode(saved);
}

TEST(ResourceGuard, SystemFacts) {
  const int saved = UnitOSCode();
  const std::pair<int, const char*> names[] = {{0, "Windows 3.x"}, {3, "Windows98-SE"}, {5, "WindowsNT"},
                                               {7, "WindowsXP"},   {8, "Unknown OS"},   {-1, "Unknown OS"}};
  for (const auto& [code, name] : names) {
    SetUnitOSCode(code);
    EXPECT_EQ(GetOSName(), name);
  }
  SetUnitOSCode(saved);
  EXPECT_GT(GetTotalPhysicalMemory(), 0u);
  EXPECT_FALSE(GetOSBuildNumber().empty());
  EXPECT_EQ(GetOSServicePack(), "0");
}

}  // namespace
}  // namespace qx
