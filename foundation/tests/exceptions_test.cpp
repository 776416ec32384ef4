/*
 * Checks which raised errors reach the shared event log, at what level and with what text, then
 * how a processor message is split and how busy calls nest. The fixture clears the log before each
 * of its tests because the counts and indexes checked depend on an empty start.
 */
#include "foundation/exceptions.h"

#include <gtest/gtest.h>

#include "foundation/eventlog.h"

namespace qx {
namespace {

class OMErrorTest : public ::testing::Test {
protected:
  void SetUp() override { GetEventHandler()->Clear(); }
  TVantorEventHandler& log() { return *GetEventHandler(); }
};

TEST_F(OMErrorTest, UserErrorLogsAtThreeOrAtTheHighestLevel) {
  struct Case {
    int before;  // level logged first, -2 for none
    int expected;
  };
  // An earlier 2 still gives 3, while an earlier 4 carries over to the new entry.
  const Case cases[] = {{-2, 3}, {2, 3}, {4, 4}};
  for (const Case& c : cases) {
    log().Clear();
    if (c.before > -2) log().AddEvent("earlier", c.before);
    EXPECT_THROW(RaiseOMError<EOMUserError>("bad data"), EOMUserError);
    ASSERT_GT(log().Count(), 0);
    TEEventItem* last = log().GetItem(log().Count() - 1);
    EXPECT_EQ(last->Text(), "bad data");
    EXPECT_EQ(last->Level(), c.expected) << c.before;
  }
}

TEST_F(OMErrorTest, InternalErrorPrefixesTheLogButNotTheException) {
  try {
    RaiseOMErrorFmt<EOMInternalError>("Node %s is not initialized.", "x");
    FAIL();
  } catch (const EqxFatalException& e) {
    EXPECT_STREQ(e.what(), "Node x is not initialized.");
    EXPECT_NE(dynamic_cast<const EOMInternalError*>(&e), nullptr);
  }
  ASSERT_EQ(log().Count(), 1);
  EXPECT_EQ(log().GetItem(0)->Text(), "Internal error: Node x is not initialized.");
  EXPECT_EQ(log().GetItem(0)->Level(), 4);
}

TEST_F(OMErrorTest, OtherClassesAreNotLogged) {
  EXPECT_THROW(RaiseOMError<EOMErrorMessage>("shown as is"), EOMErrorMessage);
  // EXPECT_THROW accepts a derived class, so this also shows that EqxSafeException derives from
  // EqxLoggedException; the log stays empty all the same.
  EXPECT_THROW(RaiseOMError<EqxSafeException>("safe"), EqxLoggedException);
  EXPECT_EQ(log().Count(), 0);
}

TEST(XSLError, SplitsTheProcessorMessage) {
  const std::string longLine(300, 'd');
  struct Case {
    std::string message, reason, detail;
  };
  // The first line becomes Reason and the second Detail, both trimmed; further lines are dropped.
  // Detail is cut at 260 characters, as the 300 d's show.
  const Case cases[] = {
      {"  one line  ", "one line", ""},
      {"reason\r\n  detail here \r\nmore", "reason", "detail here"},
      {"r\n" + longLine, "r", std::string(260, 'd')},
      {"r\nshort\nthird", "r", "short"},
  };
  for (const Case& c : cases) {
    EOMXSLError e("home.qxpa", c.message, 0x80004005, "Display Precondition", "page.panel1");
    EXPECT_EQ(e.Reason, c.reason);
    EXPECT_EQ(e.Detail, c.detail);
    EXPECT_EQ(e.Message(), "An error occurred while processing \"home.qxpa\" for preview.");
    EXPECT_EQ(e.ErrorCode, static_cast<int>(0x80004005));
  }
}

TEST(BusyCounter, NestsAndNeverGoesNegative) {
  BeginBusy();
  BeginBusy();
  EndBusy();
  EXPECT_TRUE(IsBusy());
  EndBusy();
  EXPECT_FALSE(IsBusy());
  EndBusy();
  EXPECT_FALSE(IsBusy());
  // Had the extra EndBusy taken the count to -1, this call would just bring it back to 0 and
  // IsBusy would be false.
  BeginBusy();
  EXPECT_TRUE(IsBusy());
  EndBusy();
  EXPECT_FALSE(IsBusy());
}

}  // namespace
}  // namespace qx
