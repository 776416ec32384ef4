/*
 * Covers the event log: how levels are stored and tracked in HighestLevel, how nested locks hold
 * off Clear, and how logs are copied. The first tests use logs of their own; the last two work on
 * the shared one from GetEventHandler, so they must cope with entries left there.
 */
#include "foundation/eventlog.h"

#include <gtest/gtest.h>

#include <vector>

namespace qx {
namespace {

TEST(EventLog, LevelsClampOnEntryButNotInHighestLevel) {
  struct Case {
    int level;
    int stored;
    int highestAfter;
  };
  // Each row adds one entry to the same log, in order.
  const Case cases[] = {{0, 0, 0}, {9, 4, 9}, {-5, -1, 9}, {3, 3, 9}};
  TVantorEventHandler log;
  EXPECT_EQ(log.HighestLevel(), 0);
  for (const Case& c : cases) {
    TEEventItem* e = log.AddEvent("x", c.level);
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->Level(), c.stored) << c.level;
    EXPECT_EQ(log.HighestLevel(), c.highestAfter) << c.level;
  }
  EXPECT_EQ(log.Count(), 4);
}

TEST(EventLog, HintsOnlyKeepHighestAtZero) {
  TVantorEventHandler log;
  log.AddEvent("hint", 0);
  log.AddEvent("line", -1);
  EXPECT_EQ(log.HighestLevel(), 0);
}

TEST(EventLog, NestedClearLocks) {
  TVantorEventHandler log;
  log.AddEvent("a", 3);
  log.LockClear();
  log.LockClear();
  log.UnlockClear();
  // One of two locks is still held, so this does nothing. The extra UnlockClear below finds the
  // count at 0 and leaves it there.
  log.Clear();
  EXPECT_EQ(log.Count(), 1);
  EXPECT_EQ(log.HighestLevel(), 3);
  log.UnlockClear();
  log.Clear();
  EXPECT_EQ(log.Count(), 0);
  EXPECT_EQ(log.HighestLevel(), 0);
  log.UnlockClear();
  EXPECT_EQ(log.ClearLock(), 0);
}

TEST(EventLog, AssignEventsCopiesAndIgnoresNoSource) {
  TVantorEventHandler src, dst;
  src.AddEventAt("one", 2, 100.0, 0.5);
  src.AddEvent("two", 3);
  dst.AddEvent("old", 1);
  dst.AssignEvents(nullptr);
  ASSERT_EQ(dst.Count(), 1);
  EXPECT_EQ(dst.GetItem(0)->Text(), "old");

  dst.AssignEvents(&src);
  ASSERT_EQ(dst.Count(), 2);
  EXPECT_EQ(dst.GetItem(0)->Text(), "one");
  EXPECT_EQ(dst.GetItem(1)->Level(), 3);
  EXPECT_NE(dst.GetItem(0)->Date(), 100.0);  // copies are stamped now
  EXPECT_EQ(dst.HighestLevel(), 3);
}

TEST(EventLog, EventsReportAdditionsAndChanges) {
  TVantorEventHandler log;
  std::vector<int> added;
  int changes = 0;
  log.OnAddItem = [&](void*, int index) { added.push_back(index); };
  log.OnChange = [&](void*) { ++changes; };
  log.AddEvent("a", 1);
  TEEventItem* b = log.AddEvent("b", 1);
  EXPECT_EQ(added, (std::vector<int>{0, 1}));
  EXPECT_EQ(changes, 0);  // filling an entry is silent
  // Setting the value it already has counts as no change, so OnChange stays quiet.
  b->SetLevel(1);
  EXPECT_EQ(changes, 0);
  b->SetText("c");
  EXPECT_EQ(changes, 1);
}

TEST(EventLog, SingletonRecreatedAfterFree) {
  TVantorEventHandler* first = GetEventHandler();
  first->AddEvent("x", 2);
  delete first;
  TVantorEventHandler* second = GetEventHandler();
  // Checks the contents, not the address, since a new log may land where the deleted one was.
  EXPECT_EQ(second->Count(), 0);
  EXPECT_EQ(second->HighestLevel(), 0);
}

TEST(EventLog, ScopesKeepOuterMessages) {
  TVantorEventHandler* log = GetEventHandler();
  log->AddEvent("stale", 3);
  {
    TEventLogScope outer(true);
    EXPECT_EQ(log->Count(), 0);
    log->AddEvent("outer", 2);
    {
      TEventLogScope inner(false);
      log->AddEvent("inner", 3);
    }
    // The inner scope neither cleared the outer entry when it opened nor removed its own when it
    // closed.
    EXPECT_EQ(log->Count(), 2);
    EXPECT_TRUE(outer.Failed());
  }
  EXPECT_EQ(log->ClearLock(), 0);
  log->Clear();
  EXPECT_EQ(log->Count(), 0);
}

}  // namespace
}  // namespace qx
