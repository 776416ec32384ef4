#include "model/node.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <stdexcept>
#include <string>

#include "foundation/eventlog.h"
#include "model/tests/testnodes.h"

namespace qx {
namespace {

using test::EventRecorder;
using test::TBox;
using test::TItem;

class NodeTest : public ::testing::Test {
protected:
  void SetUp() override { GetEventHandler()->Clear(); }
  void TearDown() override { UnlockOMNotifications(); }
};

TEST_F(NodeTest, ConstructionLeavesTheNodeOutsideAnyList) {
  TBox box;
  TItem raw(&box);
  EXPECT_TRUE(raw.HasState(nsConstructing));  // only MakeNode finishes construction
  auto node = MakeNode<TItem>(&box);
  EXPECT_EQ(node->GetState(), 0u);
  EXPECT_EQ(node->GetOwner(), &box);
  EXPECT_EQ(node->GetOwnerList(), nullptr);
  EXPECT_FALSE(node->Broadcasts());
  EXPECT_STREQ(node->ClassName(), "TItem");
}

TEST_F(NodeTest, RenameNotifiesOnlyRealChanges) {
  auto box = MakeNode<TBox>();
  box->SetNameRaw("box");
  TOMNode* a = box->items.AddNew("a");
  a->SetBroadcasts(true);
  box->records.clear();
  box->kinds.clear();
  EventRecorder rec;

  a->SetName("a");
  EXPECT_TRUE(rec.events.empty());
  EXPECT_TRUE(box->records.empty());

  a->SetName("A");  // case only: a change, and valid in a case-sensitive list
  EXPECT_EQ(a->GetName(), "A");
  EXPECT_EQ(rec.events, (std::vector<std::string>{"7 A a>A"}));
  EXPECT_EQ(box->kinds, (std::vector<std::string>{"A:7"}));
  EXPECT_EQ(box->records, (std::vector<std::string>{"A:1:A:a"}));

  rec.events.clear();
  box->records.clear();
  LockOMNotifications();
  a->SetName("b");
  UnlockOMNotifications();
  EXPECT_EQ(a->GetName(), "b");
  EXPECT_TRUE(rec.events.empty());  // nothing is replayed after the lock
  EXPECT_TRUE(box->records.empty());

  a->IncludeState(nsDetached);
  a->SetName("c");
  EXPECT_EQ(rec.events, (std::vector<std::string>{"7 c b>c"}));
  EXPECT_TRUE(box->records.empty());  // a detached node sends no change record
}

TEST_F(NodeTest, DuplicateNamesAreRefusedAndEmptyOnesNeverClash) {
  auto box = MakeNode<TBox>();
  TOMNode* a = box->items.AddNew("a");
  TOMNode* b = box->items.AddNew("b");
  GetEventHandler()->Clear();
  try {
    b->SetName("a");
    FAIL() << "no error";
  } catch (const EOMInternalError& e) {
    EXPECT_STREQ(e.what(), "Duplicate Name. \"a\"");
  }
  EXPECT_EQ(b->GetName(), "b");
  ASSERT_EQ(GetEventHandler()->Count(), 1);
  EXPECT_EQ(GetEventHandler()->GetItem(0)->Text(), "Internal error: Duplicate Name. \"a\"");
  EXPECT_EQ(GetEventHandler()->GetItem(0)->Level(), 4);

  a->SetName("");
  b->SetName("");
  EXPECT_EQ(a->GetName(), "");
  EXPECT_EQ(b->GetName(), "");
}

TEST_F(NodeTest, AssignmentCopiesKindStateAndName) {
  TItem source(nullptr, okProperty);
  source.SetNameRaw("src");
  source.SetBroadcasts(true);
  source.SetState(nsPasting | nsBounds | nsRemoved);
  auto target = MakeNode<TItem>();
  target->Assign(&source, false);
  EXPECT_EQ(target->GetName(), "src");
  EXPECT_EQ(target->GetKind(), okProperty);
  EXPECT_EQ(target->GetState(), nsPasting | nsBounds | nsRemoved);
  EXPECT_TRUE(target->Broadcasts());

  struct Case {
    TOMNode* source;
    TOMNode* target;
  };
  const Case cases[] = {{nullptr, target.get()}, {target.get(), nullptr}, {target.get(), target.get()}};
  for (const Case& c : cases) {
    try {
      if (c.source)
        c.source->AssignTo(c.target, false);
      else
        c.target->Assign(nullptr, false);
      FAIL() << "no error";
    } catch (const EqxFatalException& e) {
      EXPECT_STREQ(e.what(), "Cannot assign a nil to a TItem");
    }
  }
  EXPECT_EQ(GetEventHandler()->Count(), 0);  // never logged
}

// A state word of a node or a list counts among the load-bit holders while it
// holds detached, loading or resetting, once however many of them it holds;
// it stops counting when it holds none, or when its node or list goes.
TEST_F(NodeTest, TheLoadBitHoldersFollowEveryStateWord) {
  const std::ptrdiff_t base = TOMNode::LoadBitHolders();
  auto box = MakeNode<TBox>();
  TOMNode* a = box->items.AddNew("a");
  TOMNode* b = box->items.AddNew("b");
  EXPECT_EQ(TOMNode::LoadBitHolders(), base);  // made and added under an owner that is not loading
  struct Step {
    const char* what;
    std::function<void()> run;
    std::ptrdiff_t holders;
  };
  const Step steps[] = {
      {"other bits", [&] { a->IncludeState(nsPasting | nsUpdating); }, 0},
      {"detached", [&] { a->IncludeState(nsDetached); }, 1},
      {"loading as well", [&] { a->IncludeState(nsLoading); }, 1},
      {"detached out, loading kept", [&] { a->ExcludeState(nsDetached); }, 1},
      {"one stored for another", [&] { a->SetState(nsResetting | nsPasting); }, 1},
      {"stored quietly without", [&] { a->SetStateQuiet(nsPasting, false); }, 0},
      {"the list's word", [&] { box->items.IncludeState(nsLoading, false); }, 1},
      {"deep into the items", [&] { box->items.IncludeState(nsDetached, true); }, 3},
      {"the list of a removed owner keeps its word",
       [&] {
         box->IncludeState(nsRemoved);
         box->items.ExcludeState(nsDetached | nsLoading, true);
         box->ExcludeState(nsRemoved);
       },
       3},
      {"the list's and the items' words reset", [&] { box->items.ResetStates(); }, 0},
      {"a node freed holding one",
       [&] {
         b->IncludeState(nsResetting);
         TOMNode::Free(b);
       },
       0},
      {"a list freed holding one, with its item",
       [&] {
         box->items.IncludeState(nsDetached, true);
         box.reset();
       },
       0},
  };
  for (const Step& step : steps) {
    step.run();
    EXPECT_EQ(TOMNode::LoadBitHolders(), base + step.holders) << step.what;
  }
}

TEST_F(NodeTest, ReleaseRunsItsStepsInOrder) {
  auto box = MakeNode<TBox>();
  box->SetNameRaw("box");
  TOMNode* a = box->items.AddNew("a");
  a->SetBroadcasts(true);
  box->records.clear();
  std::vector<std::string> order;
  TOMNodeNotifier first, second;
  first.OnRelease = [&](TOMNode* n) { order.push_back("first " + n->GetName()); };
  second.OnRelease = [&](TOMNode* n) {
    order.push_back("second " + n->GetName());
    EXPECT_TRUE(n->IsReleasing());
    EXPECT_TRUE(n->HasState(nsRemoved));
  };
  a->AddNotifier(&first);
  a->AddNotifier(&second);
  a->AddNotifier(&second);  // no duplicates
  a->AddNotifier(nullptr);
  EventRecorder rec;

  TOMNode::Free(a);
  EXPECT_EQ(order, (std::vector<std::string>{"second a", "first a"}));
  EXPECT_EQ(box->records, (std::vector<std::string>{"a:3::"}));
  EXPECT_EQ(box->items.Count(), 0);
  // Released (4) while still owned, then the list lets it go (2).
  EXPECT_EQ(rec.events, (std::vector<std::string>{"4 box a", "2 box a"}));
}

TEST_F(NodeTest, AFailingReleaseStepIsLoggedAndTheReleaseGoesOn) {
  auto box = MakeNode<TBox>();
  TOMNode* a = box->items.AddNew("a");
  int later = 0;
  TOMNodeNotifier ok, bad;
  ok.OnRelease = [&](TOMNode*) { ++later; };
  bad.OnRelease = [](TOMNode*) { throw std::runtime_error("observer broke"); };
  a->AddNotifier(&ok);
  a->AddNotifier(&bad);  // called first
  GetEventHandler()->Clear();
  TOMNode::Free(a);
  EXPECT_EQ(later, 1);
  EXPECT_EQ(box->items.Count(), 0);
  ASSERT_EQ(GetEventHandler()->Count(), 1);
  EXPECT_EQ(GetEventHandler()->GetItem(0)->Text(), "Error while releasing \"a\" (notifier): observer broke");
}

TEST_F(NodeTest, AThrowingReleaseListenerDoesNotStopTheRelease) {
  struct Watcher : TItem {
    using TItem::TItem;
    void LinkedNodeReleased(TOMNode* node) override { heard.push_back(node); }
    std::vector<TOMNode*> heard;
  };
  auto box = MakeNode<TBox>();
  box->SetNameRaw("box");
  TOMNode* a = box->items.AddNew("a");
  a->SetBroadcasts(true);
  Watcher watcher;
  watcher.LinkTo(a);
  EventRecorder rec;
  rec.link.OnNodeReleased = [](TOMNode*, TOMNode*) { throw std::runtime_error("listener broke"); };
  GetEventHandler()->Clear();
  TOMNode::Free(a);
  EXPECT_EQ(box->items.Count(), 0);
  EXPECT_EQ(watcher.heard, (std::vector<TOMNode*>{a}));
  EXPECT_TRUE(watcher.LinksOut().empty());
  ASSERT_EQ(GetEventHandler()->Count(), 1);
  EXPECT_EQ(GetEventHandler()->GetItem(0)->Text(), "Error while releasing \"a\" (broadcast): listener broke");
  EXPECT_EQ(GetEventHandler()->GetItem(0)->Level(), 3);
  box->items.AddNew("b");  // the messenger still dispatches
  EXPECT_EQ(rec.events.back(), "0 box b");
}

TEST_F(NodeTest, ReleasingALinkedNodeTellsEveryLinkerOnce) {
  struct Watcher : TItem {
    using TItem::TItem;
    void LinkedNodeReleased(TOMNode* node) override { heard.push_back(node); }
    std::vector<TOMNode*> heard;
  };
  Watcher w1, w2;
  auto target = MakeNode<TItem>();
  auto other = MakeNode<TItem>();
  w1.LinkTo(target.get());
  w1.LinkTo(target.get());  // no duplicates
  w2.LinkTo(target.get());
  target->LinkTo(other.get());
  target->LinkTo(nullptr);
  target->LinkTo(target.get());
  ASSERT_EQ(target->LinksIn().size(), 2u);
  ASSERT_EQ(target->LinksOut().size(), 1u);

  TOMNode* t = target.get();
  target.reset();
  EXPECT_EQ(w1.heard, (std::vector<TOMNode*>{t}));
  EXPECT_EQ(w2.heard, (std::vector<TOMNode*>{t}));
  EXPECT_TRUE(w1.LinksOut().empty());
  EXPECT_TRUE(w2.LinksOut().empty());
  EXPECT_TRUE(other->LinksIn().empty());
}

TEST_F(NodeTest, NodeDeletedWithoutFreeStillLeavesItsList) {
  auto box = MakeNode<TBox>();
  TOMNode* a = box->items.AddNew("a");
  box->items.AddNew("b");
  delete a;  // skips the derived steps but not the way out of the list
  ASSERT_EQ(box->items.Count(), 1);
  EXPECT_EQ(box->items.GetItem(0)->GetName(), "b");
}

TEST_F(NodeTest, BubblingStopsAtQuietNodes) {
  auto outer = MakeNode<TBox>();
  outer->SetNameRaw("outer");
  auto owned = MakeNode<TBox>();
  TBox* inner = owned.get();
  ASSERT_EQ(outer->items.Add(owned), 0);
  inner->SetNameRaw("inner");
  struct Case {
    TOMNodeState state;
    bool kindArrives;
    bool recordArrives;
  };
  const Case cases[] = {
      {0, true, true},           {nsConstructing, false, false}, {nsDetached, false, false},
      {nsLoading, false, false}, {nsStamping, false, true},      {nsRemoved, true, true},
  };
  for (const Case& c : cases) {
    outer->kinds.clear();
    outer->records.clear();
    inner->SetState(c.state);
    inner->PropertyChanged(inner, evChanged);
    inner->Changed(inner, ccValue, "n", "o");
    EXPECT_EQ(outer->kinds.size(), c.kindArrives ? 1u : 0u) << c.state;
    EXPECT_EQ(outer->records.size(), c.recordArrives ? 1u : 0u) << c.state;
  }
  inner->SetState(0);
  outer->kinds.clear();
  outer->records.clear();
  LockOMNotifications();
  inner->PropertyChanged(inner, evChanged);
  inner->Changed(inner, ccValue, "n", "o");
  UnlockOMNotifications();
  EXPECT_TRUE(outer->kinds.empty());
  EXPECT_EQ(outer->records.size(), 1u);  // change records pass the lock
  // Taken out, the inner box is the top of its chain: what reaches it goes no further.
  NodePtr<TOMNode> taken = outer->items.Extract(inner);
  ASSERT_EQ(inner->GetOwner(), nullptr);
  const TOMNodeState topStates[] = {0, nsDetached};
  for (const TOMNodeState state : topStates) {
    outer->kinds.clear();
    outer->records.clear();
    inner->kinds.clear();
    inner->SetState(state);
    inner->PropertyChanged(inner, evChanged);
    inner->Changed(inner, ccValue, "n", "o");
    EXPECT_EQ(inner->kinds, (std::vector<std::string>{"inner:" + std::to_string(evChanged)})) << state;
    EXPECT_TRUE(outer->kinds.empty());
    EXPECT_TRUE(outer->records.empty());
  }
}

// A node watched by many observers: they leave in any order, the rest still
// hear the release newest first, and one that left is not called.
TEST_F(NodeTest, ManyNotifiersComeAndGoInAnyOrderAndHearTheReleaseNewestFirst) {
  auto box = MakeNode<TBox>();
  TOMNode* a = box->items.AddNew("a");
  constexpr int kCount = 300;
  std::vector<TOMNodeNotifier> notifiers(kCount);
  std::vector<int> heard;
  for (int i = 0; i < kCount; ++i) {
    notifiers[i].OnRelease = [&heard, i](TOMNode*) { heard.push_back(i); };
    a->AddNotifier(&notifiers[i]);
  }
  // Every third goes, the oldest ones first, then a few from the newest end.
  std::vector<bool> gone(kCount, false);
  for (int i = 0; i < kCount; i += 3) gone[i] = true;
  for (int i = kCount - 1; i > kCount - 20; --i) gone[i] = true;
  for (int i = 0; i < kCount; ++i)
    if (gone[i]) a->RemoveNotifier(&notifiers[i]);
  a->RemoveNotifier(&notifiers[0]);  // twice is harmless
  for (int i = 0; i < kCount; ++i) EXPECT_EQ(a->HasNotifier(&notifiers[i]), !gone[i]) << i;
  // One that left and comes back is the newest now; adding twice adds once.
  a->AddNotifier(&notifiers[3]);
  a->AddNotifier(&notifiers[3]);
  a->AddNotifier(&notifiers[4]);
  gone[3] = false;

  std::vector<int> expected{3};
  for (int i = kCount - 1; i >= 0; --i)
    if (!gone[i] && i != 3) expected.push_back(i);
  TOMNode::Free(a);
  EXPECT_EQ(heard, expected);
}

// Observers that leave oldest first while new ones come, as the designer nodes
// of pages that a cache loads and resets watch a shared definition: after many
// rounds every one that stays is still found and removed, one that left is
// not held, and the release reaches the rest newest first.
TEST_F(NodeTest, NotifiersLeavingOldestFirstStayFoundRoundAfterRound) {
  struct Case {
    int kept;    // observers held at a time
    int rounds;  // one new, then one or more of the oldest leave
    int leave;   // how many of the oldest leave each round (then as many come)
  };
  for (const Case c : {Case{1, 50, 1}, Case{3, 200, 1}, Case{8, 300, 3}, Case{40, 500, 7}}) {
    auto box = MakeNode<TBox>();
    TOMNode* a = box->items.AddNew("a");
    const int total = c.kept + c.rounds * c.leave;
    std::vector<TOMNodeNotifier> notifiers(total);
    std::vector<int> heard;
    for (int i = 0; i < total; ++i) notifiers[i].OnRelease = [&heard, i](TOMNode*) { heard.push_back(i); };
    int oldest = 0, next = 0;
    for (; next < c.kept; ++next) a->AddNotifier(&notifiers[next]);
    for (int r = 0; r < c.rounds; ++r) {
      for (int k = 0; k < c.leave; ++k) a->AddNotifier(&notifiers[next++]);
      // Every few rounds one in the middle goes too and comes back as the newest.
      if (r % 5 == 4) {
        TOMNodeNotifier* middle = &notifiers[oldest + (next - oldest) / 2];
        a->RemoveNotifier(middle);
        EXPECT_FALSE(a->HasNotifier(middle));
        a->AddNotifier(middle);
      }
      for (int k = 0; k < c.leave; ++k) {
        a->RemoveNotifier(&notifiers[oldest]);
        EXPECT_FALSE(a->HasNotifier(&notifiers[oldest])) << c.kept << " " << r;
        ++oldest;
      }
      ASSERT_EQ(a->NotifierCount(), static_cast<std::size_t>(c.kept)) << c.kept << " " << r;
      for (int i = oldest; i < next; ++i) ASSERT_TRUE(a->HasNotifier(&notifiers[i])) << c.kept << " " << r << " " << i;
    }
    // Each one still held is found, removed and added back: newest last.
    for (int i = oldest; i < next; ++i) {
      a->RemoveNotifier(&notifiers[i]);
      EXPECT_EQ(a->NotifierCount(), static_cast<std::size_t>(c.kept - 1)) << c.kept << " " << i;
      a->AddNotifier(&notifiers[i]);
    }
    TOMNode::Free(a);
    std::vector<int> expected;
    for (int i = next - 1; i >= oldest; --i) expected.push_back(i);
    EXPECT_EQ(heard, expected) << c.kept;
    // Every registration is gone: each can watch another node anew.
    TOMNode* b = box->items.AddNew("b");
    for (int i = 0; i < total; ++i) b->AddNotifier(&notifiers[i]);
    EXPECT_EQ(b->NotifierCount(), static_cast<std::size_t>(total));
    for (int i = 0; i < total; i += 2) b->RemoveNotifier(&notifiers[i]);
    for (int i = 0; i < total; ++i) EXPECT_EQ(b->HasNotifier(&notifiers[i]), i % 2 == 1) << c.kept << " " << i;
    TOMNode::Free(b);
  }
}

TEST_F(NodeTest, ANotifierRemovedDuringTheReleaseIsNotCalled) {
  for (int count : {4, 100}) {  // below and above the size that keeps an index
    auto box = MakeNode<TBox>();
    TOMNode* a = box->items.AddNew("a");
    std::vector<TOMNodeNotifier> notifiers(count);
    std::vector<int> heard;
    for (int i = 0; i < count; ++i) {
      notifiers[i].OnRelease = [&, i](TOMNode* n) {
        heard.push_back(i);
        // The newest takes the two oldest with it.
        if (i == count - 1) {
          n->RemoveNotifier(&notifiers[0]);
          n->RemoveNotifier(&notifiers[1]);
        }
      };
      a->AddNotifier(&notifiers[i]);
    }
    TOMNode::Free(a);
    std::vector<int> expected;
    for (int i = count - 1; i >= 2; --i) expected.push_back(i);
    EXPECT_EQ(heard, expected) << count;
  }
}

TEST_F(NodeTest, ANotifierHeldByTwoNodesLeavesEachOnItsOwn) {
  auto box = MakeNode<TBox>();
  TOMNode* a = box->items.AddNew("a");
  TOMNode* b = box->items.AddNew("b");
  TOMNodeNotifier shared;
  std::vector<std::string> heard;
  shared.OnRelease = [&](TOMNode* n) { heard.push_back(n->GetName()); };
  a->AddNotifier(&shared);
  b->AddNotifier(&shared);
  b->AddNotifier(&shared);
  EXPECT_TRUE(a->HasNotifier(&shared));
  EXPECT_TRUE(b->HasNotifier(&shared));
  a->RemoveNotifier(&shared);
  EXPECT_FALSE(a->HasNotifier(&shared));
  EXPECT_TRUE(b->HasNotifier(&shared));
  // A copy watches nothing until it is added.
  TOMNodeNotifier copy = shared;
  EXPECT_FALSE(b->HasNotifier(&copy));
  b->RemoveNotifier(&copy);
  EXPECT_TRUE(b->HasNotifier(&shared));
  a->AddNotifier(&shared);
  a->RemoveNotifier(&shared);
  TOMNode::Free(a);
  TOMNode::Free(b);
  EXPECT_EQ(heard, (std::vector<std::string>{"b"}));
  // Free again, it can be added anew.
  TOMNode* c = box->items.AddNew("c");
  c->AddNotifier(&shared);
  EXPECT_TRUE(c->HasNotifier(&shared));
  TOMNode::Free(c);
  EXPECT_EQ(heard, (std::vector<std::string>{"b", "c"}));
}

// --- the release handler ---------------------------------------------------------

TEST(ReleaseHandlerTest, EveryKindOfCallableRunsAndIsKeptWhereItFits) {
  TItem node;
  node.SetNameRaw("n");
  std::vector<std::string> heard;
  struct Case {
    const char* what;
    TReleaseHandler handler;
    bool inlineKept;
  };
  static std::vector<std::string>* plainHeard = nullptr;
  plainHeard = &heard;
  void (*plain)(TOMNode*) = [](TOMNode* n) { plainHeard->push_back("plain " + n->GetName()); };
  const std::string tag = "string";
  std::vector<std::string>* out = &heard;
  Case cases[] = {
      {"one pointer", [out](TOMNode* n) { out->push_back("pointer " + n->GetName()); }, true},
      {"captureless", [](TOMNode* n) { plainHeard->push_back("none " + n->GetName()); }, true},
      {"function pointer", plain, true},
      {"two pointers", [out, &tag](TOMNode* n) { out->push_back("two " + tag + " " + n->GetName()); }, false},
      {"a string", [out, tag](TOMNode* n) { out->push_back("copy " + tag + " " + n->GetName()); }, false},
  };
  for (Case& c : cases) {
    SCOPED_TRACE(c.what);
    ASSERT_TRUE(c.handler);
    EXPECT_EQ(c.handler.IsInline(), c.inlineKept);
    heard.clear();
    c.handler(&node);
    // A copy runs the same callable and outlives the original.
    TReleaseHandler copy = c.handler;
    c.handler = nullptr;
    EXPECT_FALSE(c.handler);
    copy(&node);
    ASSERT_EQ(heard.size(), 2u);
    EXPECT_EQ(heard[0], heard[1]);
    EXPECT_EQ(heard[0].substr(heard[0].size() - 2), " n");
  }
}

TEST(ReleaseHandlerTest, AnEmptyHandlerSaysSoAndRaisesWhenCalled) {
  TReleaseHandler none;
  void (*nil)(TOMNode*) = nullptr;
  TReleaseHandler fromNil = nil;
  TReleaseHandler fromNullptr = nullptr;
  for (const TReleaseHandler* h : {&none, &fromNil, &fromNullptr}) {
    EXPECT_FALSE(*h);
    EXPECT_FALSE(h->IsInline());
    EXPECT_THROW((*h)(nullptr), std::bad_function_call);
  }
  TReleaseHandler copy = fromNil;
  EXPECT_FALSE(copy);
}

TEST(ReleaseHandlerTest, CopiesMovesAndResetsOwnTheCallableAsStdFunctionDoes) {
  auto counter = std::make_shared<int>(0);
  {
    // Mutable state: each copy counts on its own, as copies of a std::function do.
    TReleaseHandler a = [counter, calls = 0](TOMNode*) mutable { *counter = ++calls; };
    EXPECT_FALSE(a.IsInline());
    EXPECT_EQ(counter.use_count(), 2);
    a(nullptr);
    a(nullptr);
    EXPECT_EQ(*counter, 2);
    TReleaseHandler b = a;
    EXPECT_EQ(counter.use_count(), 3);
    b(nullptr);
    EXPECT_EQ(*counter, 3);
    a(nullptr);
    EXPECT_EQ(*counter, 3);  // a went on from its own 2
    TReleaseHandler c = std::move(a);
    EXPECT_FALSE(a);  // NOLINT(bugprone-use-after-move): a moved handler is empty
    EXPECT_EQ(counter.use_count(), 3);
    c = b;  // the one c held goes
    EXPECT_EQ(counter.use_count(), 3);
    TReleaseHandler& self = c;
    c = self;  // keeps what it holds
    c(nullptr);
    EXPECT_EQ(*counter, 4);
    b = nullptr;
    EXPECT_EQ(counter.use_count(), 2);
    int small = 0;
    c = [&small](TOMNode*) { ++small; };
    EXPECT_TRUE(c.IsInline());
    EXPECT_EQ(counter.use_count(), 1);
    c(nullptr);
    EXPECT_EQ(small, 1);
    c = [counter](TOMNode*) { ++*counter; };
  }
  // Every heap callable went with its handler.
  EXPECT_EQ(counter.use_count(), 1);
}

TEST_F(NodeTest, ACopiedNotifierTakesTheHandlerAndNotTheRegistrations) {
  auto box = MakeNode<TBox>();
  TOMNode* a = box->items.AddNew("a");
  TOMNode* b = box->items.AddNew("b");
  std::vector<std::string> heard;
  TOMNodeNotifier original;
  original.OnRelease = [&heard](TOMNode* n) { heard.push_back(n->GetName()); };
  a->AddNotifier(&original);
  TOMNodeNotifier copy(original);
  TOMNodeNotifier assigned;
  b->AddNotifier(&assigned);
  assigned = original;  // keeps its own registration, takes the handler
  EXPECT_TRUE(a->HasNotifier(&original));
  EXPECT_FALSE(a->HasNotifier(&copy));
  EXPECT_FALSE(a->HasNotifier(&assigned));
  EXPECT_TRUE(b->HasNotifier(&assigned));
  EXPECT_EQ(a->NotifierCount(), 1u);
  b->AddNotifier(&copy);
  TOMNode::Free(b);
  EXPECT_EQ(heard, (std::vector<std::string>{"b", "b"}));
  original.OnRelease = nullptr;  // the copies keep theirs
  TOMNode::Free(a);
  EXPECT_EQ(heard, (std::vector<std::string>{"b", "b"}));
}

TEST_F(NodeTest, LinksAndTheExplorerRowComeAndGoApart) {
  auto a = MakeNode<TItem>();
  auto b = MakeNode<TItem>();
  EXPECT_EQ(a->ExplorerRow(), nullptr);
  a->SetExplorerRow(nullptr);
  EXPECT_EQ(a->ExplorerRow(), nullptr);
  EXPECT_FALSE(b->NameMayBeIndexed());
  int row = 0;
  a->SetExplorerRow(&row);
  a->LinkTo(b.get());
  EXPECT_EQ(a->ExplorerRow(), &row);
  EXPECT_EQ(a->LinksOut(), (std::vector<TOMNode*>{b.get()}));
  EXPECT_EQ(b->LinksIn(), (std::vector<TOMNode*>{a.get()}));
  // A node that another links to may be listed under its name elsewhere.
  EXPECT_TRUE(b->NameMayBeIndexed());
  EXPECT_FALSE(a->NameMayBeIndexed());
  a->Unlink(b.get());
  EXPECT_TRUE(a->LinksOut().empty());
  EXPECT_TRUE(b->LinksIn().empty());
  EXPECT_FALSE(b->NameMayBeIndexed());
  EXPECT_EQ(a->ExplorerRow(), &row);
  b->Unlink(a.get());  // nothing to drop
  a->SetExplorerRow(nullptr);
  EXPECT_EQ(a->ExplorerRow(), nullptr);
  b->LinkTo(a.get());
  EXPECT_TRUE(a->NameMayBeIndexed());
  b.reset();
  EXPECT_TRUE(a->LinksIn().empty());
  EXPECT_FALSE(a->NameMayBeIndexed());
}

}  // namespace
}  // namespace qx
