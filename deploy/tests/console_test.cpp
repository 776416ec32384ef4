// The Tomcat console without its window: the line store, the sharing protocol
// between two studio instances on loopback, and the caption and buttons.
#include <gtest/gtest.h>

#include <QTcpServer>
#include <QTest>
#include <ostream>
#include <string>
#include <thread>
#include <vector>

#include "deploy/server/console.h"
#include "deploy/server/localserver.h"
#include "deploy/tests/serverfixture.h"

namespace qx {
namespace {

// One call of ConsoleReply with the exact reply expected. The name takes no part in the check;
// PrintTo hands it to GoogleTest, so a failing case is shown by a word instead of a dump of the
// struct.
struct ReplyCase {
  const char* name;
  const char* request;
  std::vector<std::string> lines;
  const char* reply;
};
void PrintTo(const ReplyCase& c, std::ostream* os) {
  *os << c.name;
}

class ConsoleReplyTest : public ::testing::TestWithParam<ReplyCase> {};

TEST_P(ConsoleReplyTest, AnswersOneLinePerRequest) {
  EXPECT_EQ(ConsoleReply(GetParam().request, GetParam().lines), GetParam().reply);
}

// Five lines keep the line count (5) and the last index (4) apart, so a reply that gave the count
// would fail.
const std::vector<std::string> kFive = {"l0", "l1", "l2", "l3", "l4"};

// Request 0 asks for the last index, so the line at index 0 cannot be fetched by number. Text that
// is no number, or is negative, counts as 0, and blanks around a number are ignored. An empty
// console gives the null reply even to 0, which tells it from a console of one line, whose last
// index is 0.
INSTANTIATE_TEST_SUITE_P(Cases, ConsoleReplyTest,
                         ::testing::Values(ReplyCase{"countIsLastIndex", "0", kFive, "~L I N E C O U N T~~4"},
                                           ReplyCase{"notANumberCountsAsZero", "abc", kFive, "~L I N E C O U N T~~4"},
                                           ReplyCase{"negativeCountsAsZero", "-3", kFive, "~L I N E C O U N T~~4"},
                                           ReplyCase{"aLine", "2", kFive, "~NOT N U L L~~l2"},
                                           ReplyCase{"theLastLine", " 4 ", kFive, "~NOT N U L L~~l4"},
                                           ReplyCase{"pastTheEnd", "5", kFive, "~N U L L~~"},
                                           ReplyCase{"emptyConsoleCount", "0", {}, "~N U L L~~"},
                                           ReplyCase{"emptyConsoleLine", "3", {}, "~N U L L~~"},
                                           ReplyCase{"oneLine", "0", {"only"}, "~L I N E C O U N T~~0"}));

class ConsoleTest : public test::ServerTest {
protected:
  void SetUp() override {
    ServerTest::SetUp();
    // Both servers get the same console port, the fourth entry, so a core on serverB finds what a
    // core on serverA serves.
    serverA.SetPorts({0, 0, 0, bases.console});
    serverB.SetPorts({0, 0, 0, bases.console});
  }
  static bool WaitForLines(const TConsoleCore& c, int count, int ms = 5000) {
    // qWaitFor runs this thread's event loop while it polls. Surplus lines pass the >= here and
    // have to be caught by the comparison of Lines() that follows.
    return QTest::qWaitFor([&] { return c.LineCount() >= count; }, ms);
  }

  TWizTomcat serverA;  // the instance that launched java
  TWizTomcat serverB;  // another instance on the same base
};

TEST_F(ConsoleTest, AFollowerStartsWithTheLastLineAndThenGetsEveryNewLineOnce) {
  TConsoleCore serving(&serverA);
  serving.AddLine("before sharing");
  serving.StartSharing();
  ASSERT_TRUE(serving.IsServing());
  EXPECT_EQ(serving.LineCount(), 0);  // sharing starts with an empty console
  for (int i = 1; i <= 5; ++i) serving.AddLine("line " + std::to_string(i));
  // Lines added while the console is shared are pending at first, so the test waits instead of
  // comparing at once.
  ASSERT_TRUE(WaitForLines(serving, 5));

  TConsoleCore follower(&serverB);
  ASSERT_TRUE(WaitForLines(follower, 1));
  EXPECT_EQ(follower.Lines(), (std::vector<std::string>{"line 5"}));

  serving.AddLine("line 6");
  // A line from the reader of the java output, on another thread.
  std::thread([&serving] { serving.AddLine("line 7"); }).join();
  ASSERT_TRUE(WaitForLines(follower, 3));
  // Gives further polls a second to run, so a line fetched twice would show up in the exact
  // comparison below.
  QTest::qWait(1000);
  EXPECT_EQ(follower.Lines(), (std::vector<std::string>{"line 5", "line 6", "line 7"}));
  EXPECT_EQ(serving.Lines(),
            (std::vector<std::string>{"line 1", "line 2", "line 3", "line 4", "line 5", "line 6", "line 7"}));
}

TEST_F(ConsoleTest, AFollowerWaitsForASecondLineAndFollowsAClearedServerFromItsEnd) {
  TConsoleCore serving(&serverA);
  serving.StartSharing();
  ASSERT_TRUE(serving.IsServing());
  TConsoleCore follower(&serverB);
  QTest::qWait(700);
  EXPECT_EQ(follower.LineCount(), 0);  // an empty server console answers nothing
  serving.AddLine("only");
  QTest::qWait(1000);
  // One line means last index 0, and the follower does not start on that. The second line moves
  // the index to 1, and only that line is taken.
  EXPECT_EQ(follower.LineCount(), 0);
  serving.AddLine("second");
  ASSERT_TRUE(WaitForLines(follower, 1));
  for (int i = 0; i < 6; ++i) serving.AddLine("more " + std::to_string(i));
  ASSERT_TRUE(WaitForLines(follower, 7));

  // Before the clear the server holds 8 lines (last index 7) and the follower 7. Afterwards the
  // last index is only 1, so the follower goes on from the new end: it takes "after clear 2",
  // skips "after clear 1" and ends with 7 + 1 = 8 lines.
  serving.Clear();
  serving.AddLine("after clear 1");
  serving.AddLine("after clear 2");
  ASSERT_TRUE(QTest::qWaitFor([&] { return follower.Lines().back() == "after clear 2"; }, 5000));
  EXPECT_EQ(follower.LineCount(), 8);
}

TEST_F(ConsoleTest, TheEndNoticeStopsServingAfterThreeTicks) {
  TConsoleCore serving(&serverA);
  // With the timers off, only the calls below count as ticks, which makes the third one the exact
  // end of serving.
  serving.StopTimers();
  serving.StartSharing();
  ASSERT_TRUE(serving.IsServing());
  serving.AddLine(kTomcatShutDownText);
  serving.StatusTick();
  serving.StatusTick();
  EXPECT_TRUE(serving.IsServing());
  serving.StatusTick();
  EXPECT_FALSE(serving.IsServing());
  // What was pending went in when serving ended; later lines go straight in.
  EXPECT_EQ(serving.Lines(), (std::vector<std::string>{kTomcatShutDownText}));
  serving.AddLine("after");
  EXPECT_EQ(serving.Lines(), (std::vector<std::string>{kTomcatShutDownText, "after"}));
}

TEST_F(ConsoleTest, APortInUseLeavesTheConsoleUnshared) {
  QTcpServer holder;
  ASSERT_TRUE(holder.listen(QHostAddress::LocalHost, static_cast<quint16>(bases.console)));
  TConsoleCore console(&serverA);
  console.StartSharing();
  EXPECT_FALSE(console.IsServing());
  console.AddLine("straight in");
  EXPECT_EQ(console.Lines(), (std::vector<std::string>{"straight in"}));
}

TEST_F(ConsoleTest, CaptionAndButtonsFollowTheServicePort) {
  TConsoleCore console(&serverB);
  console.StopTimers();
  serverB.SetPorts({bases.service, 0, bases.debug, 0});
  TConsoleStatus status = console.StatusTick();
  EXPECT_EQ(status.caption, "Tomcat Console - Not Running.");
  EXPECT_TRUE(status.startVisible);
  EXPECT_FALSE(status.stopVisible);

  {
    // Another program on the port is no server of the studio's: Start stays offered.
    QTcpServer other;
    ASSERT_TRUE(other.listen(QHostAddress::LocalHost, static_cast<quint16>(bases.service)));
    status = console.StatusTick();
    EXPECT_EQ(status.caption, "Tomcat Console - Not Running.");
    EXPECT_TRUE(status.startVisible);
    EXPECT_FALSE(status.stopVisible);
  }
  // The other listener closed with its block, which frees the port for the studio's own server
  // below.
  EXPECT_TRUE(console.StatusTick().startVisible);
  const auto service = OwnServerOn(bases.service);
  ASSERT_TRUE(service->Listening());
  status = console.StatusTick();
  // Another instance launched it: no marker.
  EXPECT_EQ(status.caption, "Tomcat Console - Running... Port: " + std::to_string(bases.service));
  EXPECT_FALSE(status.startVisible);
  EXPECT_TRUE(status.stopVisible);

  QTcpServer debug;
  ASSERT_TRUE(debug.listen(QHostAddress::LocalHost, static_cast<quint16>(bases.debug)));
  EXPECT_EQ(console.StatusTick().caption, "Tomcat Console - Running... Port: " + std::to_string(bases.service) +
                                              ", Java Debug Port: " + std::to_string(bases.debug));

  // Without a project both buttons go, although the service port is still being listened on.
  SetCurrentProject(nullptr);
  status = console.StatusTick();
  EXPECT_EQ(status.caption, "Tomcat Console - Not Running.");
  EXPECT_FALSE(status.startVisible);
  EXPECT_FALSE(status.stopVisible);
}

TEST_F(ConsoleTest, ALongConsoleStartsAgainPastTenThousandLines) {
  TConsoleCore console(&serverA);
  console.StopTimers();
  int cleared = 0;
  console.OnCleared = [&cleared] { ++cleared; };
  // The loop adds 10002 lines. One clear and one line left mean that 10001 lines went together and
  // the last one opened the new console.
  for (int i = 0; i <= 10001; ++i) console.AddLine("x");
  EXPECT_EQ(cleared, 1);
  EXPECT_EQ(console.LineCount(), 1);
}

}  // namespace
}  // namespace qx
