#include "foundation/sysexception.h"

#include <gtest/gtest.h>

#include <stdexcept>

#include "foundation/eventlog.h"

namespace qx {
namespace {

class SysExceptionTest : public ::testing::Test {
protected:
  void SetUp() override {
    log().ResetClearLock();
    log().Clear();
  }
  TVantorEventHandler& log() { return *GetEventHandler(); }
};

TEST_F(SysExceptionTest, EmptyLogGivesLevelFourAndNoLines) {
  const EQXSysException e = CreateSysException("Could not open");
  EXPECT_EQ(e.Level(), 4);
  EXPECT_TRUE(e.Lines().empty());
  EXPECT_STREQ(e.what(), "Could not open");
}

TEST_F(SysExceptionTest, TakesTheHighestLevelAndTheEntriesAsLines) {
  log().AddEvent("a warning", 2);
  log().AddEvent("  an error\r\nwith detail ", 3);
  log().AddEvent("   ", 1);
  const EQXSysException e = CreateSysException("Load failed");
  EXPECT_EQ(e.Level(), 3);
  EXPECT_EQ(e.Lines(), (std::vector<std::string>{"a warning", "an error with detail"}));
}

TEST_F(SysExceptionTest, FoldsLineBreaks) {
  const std::pair<const char*, const char*> cases[] = {{"a\r\nb", "a b"},  {"a\nb", "a b"},        {"a\rb", "a b"},
                                                       {"a\n\rb", "a  b"}, {"a\r\n\r\nb", "a  b"}, {"ab", "ab"}};
  for (const auto& [in, out] : cases) EXPECT_EQ(CreateSysException(in).Message(), out) << in;
}

TEST_F(SysExceptionTest, LogToWritesTheLinesBackwardsAndSkipsTheMessage) {
  EQXSysException e = EQXSysException::CreateLevel("Save failed", 3);
  e.Lines() = {"first", "  save FAILED ", "", "second"};
  TVantorEventHandler target;
  EQXSysException::LogTo(&e, &target);
  ASSERT_EQ(target.Count(), 3);
  EXPECT_EQ(target.GetItem(0)->Text(), "    second");
  EXPECT_EQ(target.GetItem(0)->Level(), -1);
  EXPECT_EQ(target.GetItem(1)->Text(), "    first");
  EXPECT_EQ(target.GetItem(2)->Text(), "Save failed");
  EXPECT_EQ(target.GetItem(2)->Level(), 3);
}

TEST_F(SysExceptionTest, LogToTakesAnyExceptionAndIgnoresMissingParts) {
  TVantorEventHandler target;
  const std::runtime_error plain("disk full");
  EQXSysException::LogTo(&plain, &target);
  ASSERT_EQ(target.Count(), 1);
  EXPECT_EQ(target.GetItem(0)->Text(), "disk full");
  EXPECT_EQ(target.GetItem(0)->Level(), 3);
  EQXSysException::LogTo(nullptr, &target);
  EQXSysException::LogTo(&plain, nullptr);
  EXPECT_EQ(target.Count(), 1);
  EXPECT_EQ(GetExceptionText(nullptr), "");
}

TEST_F(SysExceptionTest, LogHelpers) {
  log().AddEvent("detail", 2);
  TVantorEventHandler target;
  LogAsSysException(&target, "Build stopped");
  ASSERT_EQ(target.Count(), 2);
  EXPECT_EQ(target.GetItem(0)->Text(), "    detail");
  EXPECT_EQ(target.GetItem(1)->Text(), "Build stopped");
  EXPECT_EQ(target.GetItem(1)->Level(), 2);

  LogToHandler(&target, "more", 1);
  LogToHandler(nullptr, "lost", 1);
  EXPECT_EQ(target.Count(), 3);

  MergeEventLog(&log(), &target);
  ASSERT_EQ(target.Count(), 1);
  EXPECT_EQ(target.GetItem(0)->Text(), "detail");
  target.LockClear();
  MergeEventLog(&log(), &target);
  EXPECT_EQ(target.Count(), 2);
}

}  // namespace
}  // namespace qx
