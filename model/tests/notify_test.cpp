#include "model/notify.h"

#include <gtest/gtest.h>

#include <memory>

#include "model/tests/testnodes.h"

namespace qx {
namespace {

using test::EventRecorder;
using test::TBox;

class NotifyTest : public ::testing::Test {
protected:
  void SetUp() override {
    box = MakeNode<TBox>();
    box->SetNameRaw("box");
  }
  void TearDown() override {
    UnlockOMNotifications();
    ResumeMessenger();
  }
  NodePtr<TBox> box;
};

TEST_F(NotifyTest, AnObserverHearsTheEventsInOrder) {
  EventRecorder rec;
  TOMNode* a = box->items.AddNew("a");
  a->SetBroadcasts(true);
  a->SetName("b");
  a->NotifyChanged();
  NodePtr<TOMNode> taken = box->items.Extract(a);
  box->items.AddNew("c");
  box->items.Delete(0);
  taken.reset();  // outside any list: released with no owner
  box->items.Clear();
  EXPECT_EQ(rec.events, (std::vector<std::string>{"0 box a", "7 b a>b", "5 b", "1 box b", "0 box c", "2 box c",
                                                  "4 nil b", "3 nil box"}));
}

TEST_F(NotifyTest, TheLockSilencesBroadcastsWithoutReplay) {
  EventRecorder rec;
  LockOMNotifications();
  TOMNode* a = box->items.AddNew("a");
  a->SetBroadcasts(true);
  a->SetName("b");
  box->items.Delete(0);
  UnlockOMNotifications();
  EXPECT_TRUE(rec.events.empty());
  box->NotifyChanged();
  EXPECT_EQ(rec.events, (std::vector<std::string>{"5 box"}));
}

TEST_F(NotifyTest, TheLockGuardOnlyReleasesWhatItTook) {
  {
    TOMNotificationLock outer;
    {
      TOMNotificationLock inner;
      EXPECT_TRUE(OMNotificationsLocked());
    }
    EXPECT_TRUE(OMNotificationsLocked());
  }
  EXPECT_FALSE(OMNotificationsLocked());
}

TEST_F(NotifyTest, PausingInsideAHandlerStopsTheDispatch) {
  EventRecorder first, second;
  first.link.OnChanged = [&](TOMNode*) {
    first.events.push_back("heard");
    if (first.events.size() == 1) PauseMessenger();
  };
  box->NotifyChanged();
  EXPECT_EQ(first.events, (std::vector<std::string>{"heard"}));
  EXPECT_TRUE(second.events.empty());
  EXPECT_TRUE(MessengerPaused());
  box->NotifyChanged();
  EXPECT_EQ(first.events.size(), 1u);  // paused: nobody hears
  ResumeMessenger();
  box->NotifyChanged();
  EXPECT_EQ(second.events, (std::vector<std::string>{"5 box"}));
}

TEST_F(NotifyTest, AnEmptyHandlerIsSkippedForItsEventOnly) {
  EventRecorder rec;
  rec.link.OnChanged = nullptr;
  box->NotifyChanged();
  box->items.AddNew("a");
  EXPECT_EQ(rec.events, (std::vector<std::string>{"0 box a"}));
}

TEST_F(NotifyTest, TheMessengerLivesAsLongAsItsLinks) {
  {
    EventRecorder rec;
    ASSERT_NE(OMMessenger(), nullptr);
    EXPECT_EQ(OMMessenger()->Count(), 1);
    PauseMessenger();
  }  // the last link goes: the messenger with it
  EXPECT_EQ(OMMessenger(), nullptr);
  EXPECT_FALSE(MessengerPaused());
  PauseMessenger();  // nothing to pause
  EventRecorder again;
  ASSERT_NE(OMMessenger(), nullptr);
  EXPECT_FALSE(MessengerPaused());
  box->NotifyChanged();
  EXPECT_EQ(again.events, (std::vector<std::string>{"5 box"}));
}

TEST_F(NotifyTest, LinksMayGoAwayDuringADispatch) {
  auto doomed = std::make_unique<EventRecorder>();
  auto last = std::make_unique<EventRecorder>();
  EventRecorder* lastRaw = last.get();
  doomed->link.OnChanged = [&](TOMNode*) {
    last.reset();
    doomed.reset();  // the last link of all: the messenger waits for the dispatch to end
  };
  box->NotifyChanged();
  EXPECT_EQ(doomed, nullptr);
  EXPECT_EQ(last, nullptr);
  (void)lastRaw;
  EXPECT_EQ(OMMessenger(), nullptr);
}

// The designer sends these about one node, without owner or list.
TEST_F(NotifyTest, DesignerEventsReachTheirOwnHandlers) {
  EventRecorder rec;
  for (int kind : {evThemedElementReset, evPasteStarted, evPasteFinished, evModifiedChanged})
    BroadcastNodeEvent(kind, nullptr, box.get(), nullptr);
  EXPECT_EQ(rec.events, (std::vector<std::string>{"12 box", "10 box", "11 box", "6 box"}));
}

TEST_F(NotifyTest, KindsOutsideTheTableCallNothing) {
  EventRecorder rec;
  BroadcastNodeEvent(13, nullptr, box.get(), nullptr);
  DispatchNodeEvent(9, nullptr, box.get(), nullptr, "old", "new");
  EXPECT_EQ(rec.events, (std::vector<std::string>{"9 box new"}));
}

// Events with no link to hear them end before the dispatch; whoever registers
// next, even inside a handler whose own link has just gone, hears what follows.
TEST_F(NotifyTest, EventsWithNobodyListeningReachTheNextLinkOnceItIsThere) {
  { EventRecorder gone; }
  ASSERT_EQ(OMMessenger(), nullptr);
  box->NotifyChanged();  // nobody listens
  box->items.AddNew("a");
  auto first = std::make_unique<EventRecorder>();
  std::unique_ptr<EventRecorder> second;
  std::vector<std::string> heardInside;
  first->link.OnChanged = [&](TOMNode*) {
    // The handler goes with its link: only locals are used after it.
    TBox* b = box.get();
    std::unique_ptr<EventRecorder>& next = second;
    std::vector<std::string>& heard = heardInside;
    first.reset();  // the only link goes: nobody hears the next event
    b->NotifyChanged();
    next = std::make_unique<EventRecorder>();  // not this event, but the next one
    b->items.AddNew("b");
    heard = next->events;
  };
  box->NotifyChanged();
  ASSERT_NE(second, nullptr);
  EXPECT_EQ(heardInside, (std::vector<std::string>{"0 box b"}));
  EXPECT_EQ(OMMessenger()->Count(), 1);
  box->NotifyChanged();
  box->items.Delete(0);
  EXPECT_EQ(second->events, (std::vector<std::string>{"0 box b", "5 box", "2 box a"}));
  second.reset();
  EXPECT_EQ(OMMessenger(), nullptr);
  box->NotifyChanged();  // nobody again
}

}  // namespace
}  // namespace qx
