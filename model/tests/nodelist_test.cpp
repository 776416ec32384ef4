#include "model/nodelist.h"

#include <gtest/gtest.h>

#include <memory>

#include "foundation/eventlog.h"
#include "model/tests/testnodes.h"

namespace qx {
namespace {

using test::EventRecorder;
using test::TBox;
using test::TItem;

// A node that shows another node's name while it has one, as designer nodes
// show their model node's. Tracked ones note each turn to another target;
// loose ones forward the name and tell nobody.
class TAlias : public TOMNode {
  QX_OM_NODE_CLASS(TAlias)
  using TNameTracker = TAlias;
  explicit TAlias(TOMNode* owner = nullptr) : TOMNode(owner) {
    watcher_.OnRelease = [this](TOMNode*) { SetTarget(nullptr); };
  }
  ~TAlias() override { SetTarget(nullptr); }
  const std::string& GetName() const override { return target_ ? target_->GetName() : TOMNode::GetName(); }
  void SetTarget(TOMNode* target) {
    TNameWatch name(this);
    if (target_) target_->RemoveNotifier(&watcher_);
    target_ = target;
    name.Check();
    if (target_) target_->AddNotifier(&watcher_);
  }

private:
  TOMNode* target_ = nullptr;
  TOMNodeNotifier watcher_;
};

class TLooseAlias : public TOMNode {
  QX_OM_NODE_CLASS(TLooseAlias)
  explicit TLooseAlias(TOMNode* owner = nullptr) : TOMNode(owner) {}
  const std::string& GetName() const override { return target ? target->GetName() : TOMNode::GetName(); }
  TOMNode* target = nullptr;
};

// What FindByName answers by its definition: the last item of a name the list calls the same.
TOMNode* ScanByName(const TOMNodeList& list, const std::string& name) {
  for (int i = list.Count() - 1; i >= 0; --i)
    if (list.SameName(list.GetItem(i)->GetName(), name)) return list.GetItem(i);
  return nullptr;
}

class NodeListTest : public ::testing::Test {
protected:
  void SetUp() override {
    GetEventHandler()->Clear();
    box = MakeNode<TBox>();
    box->SetNameRaw("box");
  }
  std::vector<std::string> Names(const TOMNodeList& list) {
    std::vector<std::string> names;
    for (int i = 0; i < list.Count(); ++i) names.push_back(list.GetItem(i)->GetName());
    return names;
  }
  NodePtr<TBox> box;
};

TEST_F(NodeListTest, InsertionChecksRefuseAndLeaveTheListUnchanged) {
  TOMNodeList props(box.get(), KindBit(okProperty));
  auto first = MakeNode<TItem>(nullptr, okProperty);
  TOMNode* held = first.get();  // nameless: the name test lets it through
  ASSERT_EQ(props.Add(first), 0);
  auto named = MakeNode<TItem>(nullptr, okProperty);
  named->SetNameRaw("p");
  ASSERT_EQ(props.Add(named), 1);
  auto foreign = MakeNode<TItem>(nullptr, okAttribute);
  auto owned = MakeNode<TItem>(box.get(), okProperty);
  auto twin = MakeNode<TItem>(nullptr, okProperty);
  twin->SetNameRaw("p");
  auto high = MakeNode<TItem>(nullptr, 20);
  struct Case {
    TOMNode* node;
    const char* message;
  };
  const Case cases[] = {
      {nullptr, "Node is not initialized."},    {foreign.get(), "Invalid node type."},
      {high.get(), "Invalid node type."},       {held, "Node is already in the list."},
      {owned.get(), "Node has another owner."}, {twin.get(), "Duplicate Name. \"p\""},
  };
  for (const Case& c : cases) {
    GetEventHandler()->Clear();
    try {
      props.Add(c.node);
      ADD_FAILURE() << "no error: " << c.message;
    } catch (const EOMInternalError& e) {
      EXPECT_STREQ(e.what(), c.message);
    }
    EXPECT_EQ(props.Count(), 2) << c.message;
    ASSERT_EQ(GetEventHandler()->Count(), 1) << c.message;
    EXPECT_EQ(GetEventHandler()->GetItem(0)->Text(), std::string("Internal error: ") + c.message);
    EXPECT_EQ(GetEventHandler()->GetItem(0)->Level(), 4);
  }
  EXPECT_EQ(twin->GetName(), "p");

  TOMNodeList any(box.get(), 0);  // the empty set takes every kind
  EXPECT_EQ(any.Add(foreign), 0);
  EXPECT_EQ(foreign, nullptr);
  EXPECT_EQ(any.Add(high), 1);
}

TEST_F(NodeListTest, AddNewNamesItemsAfterTheItemClass) {
  TOMNodeList list(box.get(), TItem::StaticClass(), 0);
  EXPECT_EQ(list.AddNew("")->GetName(), "Item1");
  EXPECT_EQ(list.AddNew("  ")->GetName(), "Item2");
  list.Delete(0);
  TOMNode* again = list.AddNew("");
  EXPECT_EQ(again->GetName(), "Item1");
  EXPECT_EQ(again->GetOwner(), box.get());
  EXPECT_EQ(again->GetOwnerList(), &list);
  EXPECT_EQ(again->GetState(), 0u);  // creating and detached are gone again
  EXPECT_THROW(list.AddNew("Item2"), EOMInternalError);
  EXPECT_EQ(list.Count(), 2);
}

// Past the size where names are indexed, a nameless item still takes the first
// free number: one freed by an item that left or was renamed, else the next.
TEST_F(NodeListTest, NamelessItemsOfALongListTakeTheFirstFreeNumber) {
  TOMNodeList list(box.get(), TItem::StaticClass(), 0);
  for (int i = 1; i <= 40; ++i) ASSERT_EQ(list.AddNew("")->GetName(), "Item" + std::to_string(i));
  ASSERT_TRUE(list.NameIndexed());
  list.Delete(4);  // Item5
  EXPECT_EQ(list.AddNew("")->GetName(), "Item5");
  EXPECT_EQ(list.AddNew("")->GetName(), "Item41");
  list.FindByName("Item7")->SetNameRaw("seven");
  EXPECT_EQ(list.AddNew("")->GetName(), "Item7");
  list.AddNew("Item43");
  EXPECT_EQ(list.AddNew("")->GetName(), "Item42");
  EXPECT_EQ(list.AddNew("")->GetName(), "Item44");
  EXPECT_EQ(list.Count(), 45);
}

TEST_F(NodeListTest, AddNewTakesANameOfBlanksForNoName) {
  TOMNodeList list(box.get(), TItem::StaticClass(), 0);
  struct Case {
    std::string asked;
    const char* given;
  };
  const Case cases[] = {
      {"\t\n", "Item1"}, {std::string(1, '\x1f'), "Item2"}, {" x ", " x "},
      {"\x7f", "\x7f"},  {"\xc3\xa9", "\xc3\xa9"},          {std::string(20, ' '), "Item3"},
  };
  for (const Case& c : cases) EXPECT_EQ(list.AddNew(c.asked)->GetName(), c.given) << c.asked;
  EXPECT_THROW(list.AddNew(" x "), EOMInternalError);  // a name with blanks around is still checked
  EXPECT_EQ(list.Count(), 6);
}

TEST_F(NodeListTest, CreateNodeGivesAFreeNameAndNoOwner) {
  TOMNodeList list(box.get(), TItem::StaticClass(), 0);
  list.AddNew("Item");
  struct Case {
    const char* asked;
    const char* given;
  };
  const Case cases[] = {{"Item", "Item1"}, {"", "Item1"}, {"Other", "Other"}};
  for (const Case& c : cases) {
    NodePtr<TOMNode> node = list.CreateNode(c.asked);
    EXPECT_EQ(node->GetName(), c.given) << c.asked;
    EXPECT_EQ(node->GetOwner(), nullptr);
    EXPECT_EQ(list.IndexOf(node.get()), -1);
  }
  EXPECT_EQ(list.Count(), 1);
}

TEST_F(NodeListTest, FindByNameTakesTheLastMatchAndRespectsCase) {
  TOMNodeList list(box.get(), TItem::StaticClass(), 0);
  TOMNode* first = list.AddNew("a");
  TOMNode* second = list.AddNew("b");
  second->SetNameRaw("a");
  EXPECT_EQ(list.FindByName("a"), second);
  EXPECT_EQ(list.FindByName(""), nullptr);
  EXPECT_EQ(list.FindByName("A"), nullptr);
  list.SetIgnoreCase(true);
  EXPECT_EQ(list.FindByName("A"), second);
  list.Remove(second);
  EXPECT_EQ(list.FindByName("A"), first);
}

TEST_F(NodeListTest, LongListsFindWhatAScanFindsAfterEveryChangeOfAName) {
  TOMNodeList list(box.get(), TItem::StaticClass(), 0);
  std::vector<TOMNode*> items;
  for (int i = 0; i < 12; ++i) items.push_back(list.AddNew("n" + std::to_string(i)));
  ASSERT_GE(list.Count(), TOMNodeList::kIndexFrom);
  TItem target, other;  // unlisted nodes that aliases show
  target.SetNameRaw("t");
  other.SetNameRaw("o");
  auto alias = MakeNode<TAlias>();
  TAlias* tracked = alias.get();
  tracked->SetTarget(&target);
  ASSERT_GE(list.Add(alias), 0);
  const std::vector<std::string> probes = {"n0", "n3", "n5", "n11", "m", "t", "T", "o", "x", "own", "N3", "n12"};
  struct Step {
    const char* what;
    std::function<void()> change;
  };
  const Step steps[] = {
      {"rename", [&] { items[3]->SetName("m"); }},
      {"raw rename", [&] { items[5]->SetNameRaw("x"); }},
      {"raw rename to a name taken", [&] { items[0]->SetNameRaw("n11"); }},
      {"a shown node renamed", [&] { target.SetName("o"); }},
      {"the shown node renamed back", [&] { target.SetName("t"); }},
      {"an alias turns to another node", [&] { tracked->SetTarget(&other); }},
      {"an alias loses its node", [&] { tracked->SetTarget(nullptr); }},
      {"the alias's own name", [&] { tracked->SetNameRaw("own"); }},
      {"an alias gets its node back", [&] { tracked->SetTarget(&target); }},
      {"a move", [&] { list.Move(0, list.Count() - 1); }},
      {"a removal", [&] { list.Remove(items[7]); }},
      {"an append", [&] { list.AddNew("n12"); }},
      {"case-blind", [&] { list.SetIgnoreCase(true); }},
      {"the shown node freed", [&] { tracked->SetTarget(&other); }},
  };
  for (const Step& step : steps) {
    step.change();
    for (const std::string& name : probes) {
      EXPECT_EQ(list.FindByName(name), ScanByName(list, name)) << step.what << ": " << name;
    }
  }

  // A node that forwards its name without a word keeps its list from trusting any index.
  auto loose = MakeNode<TLooseAlias>();
  TLooseAlias* silent = loose.get();
  silent->target = &target;
  ASSERT_GE(list.Add(loose), 0);
  EXPECT_EQ(list.FindByName("t"), silent);
  target.SetNameRaw("z");  // unlisted and unobserved: nobody is told
  EXPECT_EQ(list.FindByName("z"), silent);
  EXPECT_EQ(list.FindByName("t"), nullptr);
}

TEST_F(NodeListTest, ALongListFindsANodeRenamedWhileItGoesIn) {
  // The owner renames each node it is told of, before the node knows its list.
  class TRenamingBox : public TBox {
  public:
    void PropertyChanged(TOMNode* node, int kind) override {
      if (kind == 0 && node != this) {
        found.push_back(items.FindByName(node->GetName()));
        node->SetNameRaw(node->GetName() + "!");
      }
      TBox::PropertyChanged(node, kind);
    }
    std::vector<TOMNode*> found;
  } owner;
  for (int i = 0; i < 12; ++i) {
    auto node = MakeNode<TItem>();
    node->SetNameRaw("n" + std::to_string(i));
    ASSERT_GE(owner.items.Add(node), 0);
    // From the eighth on, a lookup between the appends makes the index that the next appends join.
    if (i >= TOMNodeList::kIndexFrom - 1) {
      EXPECT_EQ(owner.items.FindByName("none"), nullptr);
    }
  }
  for (int i = 0; i < 12; ++i) {
    const std::string name = "n" + std::to_string(i);
    EXPECT_EQ(owner.items.FindByName(name), nullptr) << name;
    EXPECT_EQ(owner.items.FindByName(name + "!"), owner.items.GetItem(i)) << name;
    EXPECT_EQ(owner.found[i], owner.items.GetItem(i)) << name;  // an item from the start
  }
  owner.items.Clear();
}

TEST_F(NodeListTest, FreeingANodeInAListRemovesItOnce) {
  TOMNodeList list(box.get(), TItem::StaticClass(), 0);
  TOMNode* a = list.AddNew("a");
  list.AddNew("b");
  TOMNode::Free(a);  // the sanitizer build sees any second free
  EXPECT_EQ(Names(list), (std::vector<std::string>{"b"}));
}

// Appends what nobody hears being inserted, as the designer lists do.
class TUnheardList : public TOMNodeList {
public:
  using TOMNodeList::AppendUnheard;
  using TOMNodeList::TOMNodeList;
};

// Its owner change fails once it has an owner.
class TPicky : public TOMNode {
  QX_OM_NODE_CLASS(TPicky)
  explicit TPicky(TOMNode* owner = nullptr) : TOMNode(owner) {}
  void OwnerChanged() override {
    if (GetOwner()) throw EOMInternalError("no owner wanted");
  }
};

TEST_F(NodeListTest, AnUnheardAppendTiesTheNodeAsAnInsertionDoesAndTellsNobody) {
  EventRecorder heard;
  TUnheardList list(box.get(), TItem::StaticClass(), 0);
  auto made = MakeNode<TItem>();
  made->SetNameRaw("a");
  TOMNode* a = made.get();
  list.AppendUnheard(a);
  (void)made.release();
  EXPECT_EQ(a->GetOwner(), box.get());
  EXPECT_EQ(a->GetOwnerList(), &list);
  EXPECT_TRUE(list.Holds(a));
  EXPECT_EQ(list.FindByName("a"), a);
  EXPECT_TRUE(box->kinds.empty());
  EXPECT_TRUE(box->records.empty());
  EXPECT_TRUE(heard.events.empty());
  // Freed on its own, it leaves the list through its release hook.
  TOMNode::Free(a);
  EXPECT_EQ(list.Count(), 0);
  // A failing owner change takes the node out again; it stays the caller's.
  auto picky = MakeNode<TPicky>();
  EXPECT_THROW(list.AppendUnheard(picky.get()), EOMInternalError);
  EXPECT_EQ(list.Count(), 0);
  EXPECT_EQ(picky->GetOwner(), nullptr);
  EXPECT_EQ(picky->GetOwnerList(), nullptr);
}

// A designer list is long, searched often, filled unheard and cleared unheard
// when its page is reset: its name index must follow each of these.
TEST_F(NodeListTest, ALongListFilledAndClearedUnheardFindsWhatAScanFinds) {
  TUnheardList list(box.get(), TItem::StaticClass(), 0);
  auto appendUnheard = [&](const std::string& name) {
    auto made = MakeNode<TItem>();
    made->SetNameRaw(name);
    list.AppendUnheard(made.get());
    (void)made.release();
  };
  auto findAll = [&](const char* what, int count) {
    for (int round = 0; round <= TOMNodeList::kScansToIndex; ++round)  // past the scans that build the index
      for (int i = 0; i < count + 2; ++i) {
        const std::string name = "n" + std::to_string(i);
        EXPECT_EQ(list.FindByName(name), ScanByName(list, name)) << what << ": " << name;
      }
  };
  const int count = TOMNodeList::kIndexFrom * 2;
  for (int i = 0; i < count; ++i) appendUnheard("n" + std::to_string(i));
  findAll("filled", count);
  EXPECT_TRUE(list.NameIndexed());
  appendUnheard("n" + std::to_string(count));  // into the index
  findAll("one more", count + 1);
  EXPECT_NE(list.FindByName("n" + std::to_string(count)), nullptr);
  {
    TOMNodeList::TUnheardClearScope scope(box.get(), nullptr);
    ASSERT_TRUE(list.ClearsUnheard());
    list.Clear();
  }
  EXPECT_EQ(list.Count(), 0);
  EXPECT_EQ(list.FindByName("n0"), nullptr);  // the sanitizer build sees a freed node read
  for (int i = 0; i < count; ++i) appendUnheard("n" + std::to_string(i + 1));
  findAll("filled again", count);
  EXPECT_EQ(list.FindByName("n0"), nullptr);
}

// The index grows with the appends that follow its making, past the size
// of the blocks the pool keeps; every table it grows to answers as a scan.
TEST_F(NodeListTest, AnIndexGrownByAppendsFindsWhatAScanFinds) {
  TOMNodeList list(box.get(), TItem::StaticClass(), 0);
  std::vector<TOMNode*> items;
  for (int i = 0; i < TOMNodeList::kIndexFrom; ++i) items.push_back(list.AddNew("n" + std::to_string(i)));
  for (int round = 0; round <= TOMNodeList::kScansToIndex; ++round) EXPECT_EQ(list.FindByName("none"), nullptr);
  ASSERT_TRUE(list.NameIndexed());
  for (int i = TOMNodeList::kIndexFrom; i < 200; ++i) {
    items.push_back(list.AddNew("n" + std::to_string(i)));
    ASSERT_TRUE(list.NameIndexed()) << i;
    if ((i & (i - 1)) == 0 || i == 199) {  // around each doubling
      for (int k = 0; k <= i + 1; ++k) {
        const std::string name = "n" + std::to_string(k);
        EXPECT_EQ(list.FindByName(name), ScanByName(list, name)) << i << ": " << name;
      }
    }
  }
  items[150]->SetName("renamed");
  EXPECT_EQ(list.FindByName("renamed"), items[150]);
  EXPECT_EQ(list.FindByName("n150"), nullptr);
  EXPECT_EQ(list.FindByName("n151"), items[151]);
}

// Answers a load bit it does not hold, as a designer node answers its source's.
class TBorrowedState : public TItem {
  QX_OM_NODE_CLASS(TBorrowedState)
  explicit TBorrowedState(TOMNode* owner = nullptr) : TItem(owner) {}
  TOMNodeState GetState() const override { return TItem::GetState() | nsLoading; }
};

// The count of state words that hold a load bit stays right when an unheard
// clear stores the removed bit over a word with bits its node only answers.
TEST_F(NodeListTest, AnUnheardClearKeepsTheLoadBitCount) {
  const std::ptrdiff_t before = TOMNode::LoadBitHolders();
  TUnheardList list(box.get(), TItem::StaticClass(), 0);
  for (int i = 0; i < 3; ++i) {
    auto made = MakeNode<TBorrowedState>();
    made->SetNameRaw("b" + std::to_string(i));
    list.AppendUnheard(made.get());
    (void)made.release();
  }
  EXPECT_EQ(TOMNode::LoadBitHolders(), before);
  {
    TOMNodeList::TUnheardClearScope scope(box.get(), nullptr);
    ASSERT_TRUE(list.ClearsUnheard());
    list.Clear();
  }
  EXPECT_EQ(list.Count(), 0);
  EXPECT_EQ(TOMNode::LoadBitHolders(), before);
}

TEST_F(NodeListTest, DeleteExtractAndRemove) {
  TOMNodeList list(box.get(), TItem::StaticClass(), 0);
  list.AddNew("a");
  TOMNode* b = list.AddNew("b");
  list.AddNew("c");
  EXPECT_THROW(list.Delete(3), EListError);
  EXPECT_THROW(list.Delete(-1), EListError);
  EXPECT_THROW(list.GetItem(3), EListError);
  EXPECT_EQ(list.Count(), 3);

  box->records.clear();
  NodePtr<TOMNode> taken = list.Extract(b);
  ASSERT_EQ(taken.get(), b);
  EXPECT_TRUE(b->HasState(nsRemoved));
  EXPECT_EQ(b->GetOwner(), nullptr);
  EXPECT_EQ(b->GetOwnerList(), nullptr);
  EXPECT_EQ(box->records, (std::vector<std::string>{"b:3::"}));
  EXPECT_EQ(Names(list), (std::vector<std::string>{"a", "c"}));
  taken.reset();  // no longer the list's business
  EXPECT_EQ(list.Count(), 2);

  EXPECT_EQ(list.Remove(list.GetItem(1)), 1);
  EXPECT_EQ(list.Remove(nullptr), -1);
  EXPECT_EQ(Names(list), (std::vector<std::string>{"a"}));
}

TEST_F(NodeListTest, AddDuringClearIsRefused) {
  EventRecorder rec;
  box->items.AddNew("a");
  box->items.AddNew("b");
  auto late = MakeNode<TItem>();
  int addAnswer = 0;
  rec.link.OnListCleared = [&](TOMNode*, TOMNode*, TOMNodeList* list) { addAnswer = list->Add(late.get()); };
  rec.events.clear();
  box->items.Clear();
  EXPECT_EQ(addAnswer, -1);
  EXPECT_EQ(late->GetOwner(), nullptr);
  EXPECT_EQ(box->items.Count(), 0);
  EXPECT_TRUE(box->items.BroadcastChanges());  // restored after the clear
}

TEST_F(NodeListTest, ClearSendsOneEventAndFreesTheItems) {
  EventRecorder rec;
  box->items.AddNew("a");
  box->items.AddNew("b");
  rec.events.clear();
  box->kinds.clear();
  box->items.Clear();
  EXPECT_EQ(rec.events, (std::vector<std::string>{"3 nil box"}));
  EXPECT_EQ(box->kinds, (std::vector<std::string>{"box:3", "b:2", "a:2"}));
  EXPECT_EQ(box->items.Count(), 0);
}

// A node freed on its own, under no other node, tells nobody of its items
// going: only it would hear. A page (which counts its changes) and a node
// still under a live owner hear every removal as before.
TEST_F(NodeListTest, ItemsOfANodeFreedOnItsOwnGoUnheardUnlessSomeoneStays) {
  struct TLoggingBox : TBox {
    TLoggingBox(std::vector<std::string>& log, std::uint8_t kind) : log(log) { SetKind(kind); }
    void PropertyChanged(TOMNode* node, int kind) override {
      log.push_back(GetName() + " hears " + node->GetName() + ":" + std::to_string(kind));
      TBox::PropertyChanged(node, kind);
    }
    void Changed(TOMNode* node, int change, const std::string& newText, const std::string& oldText) override {
      log.push_back(GetName() + " record " + node->GetName() + ":" + std::to_string(change));
      TBox::Changed(node, change, newText, oldText);
    }
    std::vector<std::string>& log;
  };
  const std::vector<std::string> heard{"inner hears inner:3", "inner hears b:2", "inner record b:3", "inner hears a:2",
                                       "inner record a:3"};
  struct Case {
    const char* name;
    std::uint8_t kind;
    bool owned;
    std::vector<std::string> log;
  };
  for (const Case& c :
       {Case{"alone", okNode, false, {}}, Case{"page", okPage, false, heard}, Case{"owned", okNode, true, {}}}) {
    SCOPED_TRACE(c.name);
    std::vector<std::string> log;
    NodePtr<TLoggingBox> inner(new TLoggingBox(log, c.kind));
    inner->AfterConstruction();
    inner->SetNameRaw("inner");
    inner->items.AddNew("a");
    inner->items.AddNew("b");
    TLoggingBox* raw = inner.get();
    if (c.owned) {
      ASSERT_GE(box->items.Add(inner), 0);
    }
    box->kinds.clear();
    log.clear();
    if (c.owned) {
      TOMNode::Free(raw);  // still in the box's list while its items go
      EXPECT_EQ(box->kinds, (std::vector<std::string>{"inner:3", "b:2", "a:2", "inner:2"}));
      EXPECT_EQ(log, (std::vector<std::string>{"inner hears inner:3", "inner hears b:2", "inner record b:3",
                                               "inner hears a:2", "inner record a:3", "inner record inner:3"}));
    } else {
      inner.reset();
      EXPECT_EQ(log, c.log);
    }
  }
}

// Within a reset scope, while no link can hear an event, the lists of the
// node it names, and of the nodes freed below it, free their items without a
// word to the owner; observers of the items are still told. A listener, a
// scope for another node or no scope: the clear speaks as always.
TEST_F(NodeListTest, AResetScopeFreesItsOwnersItemsUnheardWhileNobodyListens) {
  enum class Link { None, Live, Paused };
  struct Case {
    const char* name;
    bool scope;
    bool scopeOfOther;
    Link link;
    bool heard;
  };
  const Case cases[] = {
      {"no scope", false, false, Link::None, true},
      {"scope", true, false, Link::None, false},
      {"scope, listened to", true, false, Link::Live, true},
      {"scope, messenger paused", true, false, Link::Paused, false},
      {"scope of another node", true, true, Link::None, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    box->items.AddNew("a");
    NodePtr<TBox> made = MakeNode<TBox>();
    made->SetNameRaw("inner");
    TBox* inner = made.get();
    ASSERT_GE(box->items.Add(made), 0);
    inner->items.AddNew("x");
    std::vector<std::string> released;
    TOMNodeNotifier watchA, watchX;
    watchA.OnRelease = watchX.OnRelease = [&](TOMNode* node) { released.push_back(node->GetName()); };
    box->items.GetItem(0)->AddNotifier(&watchA);
    inner->items.GetItem(0)->AddNotifier(&watchX);
    box->kinds.clear();
    box->records.clear();

    auto other = MakeNode<TBox>();
    std::unique_ptr<EventRecorder> rec;
    if (c.link != Link::None) rec = std::make_unique<EventRecorder>();
    if (c.link == Link::Paused) PauseMessenger();
    {
      std::unique_ptr<TOMNodeList::TUnheardClearScope> scope;
      if (c.scope)
        scope = std::make_unique<TOMNodeList::TUnheardClearScope>(c.scopeOfOther ? other.get() : box.get(), nullptr);
      box->items.Clear();
    }
    if (c.link == Link::Paused) ResumeMessenger();

    EXPECT_EQ(box->items.Count(), 0);
    EXPECT_FALSE(box->items.IsClearing());
    EXPECT_TRUE(box->items.BroadcastChanges());
    EXPECT_EQ(released, (std::vector<std::string>{"x", "a"}));
    if (c.heard) {
      EXPECT_EQ(box->kinds, (std::vector<std::string>{"box:3", "inner:2", "a:2"}));
      EXPECT_EQ(box->records, (std::vector<std::string>{"inner:3::", "a:3::"}));
    } else {
      EXPECT_EQ(box->kinds, std::vector<std::string>{});
      EXPECT_EQ(box->records, std::vector<std::string>{});
    }
    if (c.link == Link::Live) {
      EXPECT_EQ(rec->events, (std::vector<std::string>{"3 nil box", "3 nil inner", "4 nil inner"}));
    } else if (rec) {
      EXPECT_EQ(rec->events, std::vector<std::string>{});
    }
  }
}

TEST_F(NodeListTest, ReplaceSwapsQuietlyAndKeepsTheOldNode) {
  EventRecorder rec;
  TOMNode* a = box->items.AddNew("a");
  box->items.AddNew("b");
  rec.events.clear();
  box->records.clear();

  NodePtr<TOMNode> fresh = MakeNode<TItem>();
  fresh->SetNameRaw("x");
  TOMNode* x = fresh.get();
  auto stray = MakeNode<TItem>();
  NodePtr<TOMNode> none;
  NodePtr<TOMNode> old;
  EXPECT_FALSE(box->items.Replace(nullptr, fresh, &old));
  EXPECT_FALSE(box->items.Replace(stray.get(), fresh, &old));
  EXPECT_FALSE(box->items.Replace(a, none, &old));
  ASSERT_TRUE(box->items.Replace(a, fresh, &old));
  EXPECT_EQ(fresh, nullptr);
  EXPECT_EQ(old.get(), a);
  EXPECT_EQ(a->GetOwner(), nullptr);
  EXPECT_FALSE(a->HasState(nsRemoved));
  EXPECT_EQ(box->items.GetItem(0), x);
  EXPECT_EQ(x->GetOwner(), box.get());
  EXPECT_TRUE(rec.events.empty());
  EXPECT_TRUE(box->records.empty());

  NodePtr<TOMNode> again(box->items.GetItem(1));
  EXPECT_FALSE(box->items.Replace(x, again, &old));  // already in the list
  (void)again.release();

  TOMNode::Free(x);  // the new node also leaves the list when freed directly
  EXPECT_EQ(Names(box->items), (std::vector<std::string>{"b"}));
}

TEST_F(NodeListTest, UniqueNamesAcrossLists) {
  TOMNodeList mine(box.get(), TItem::StaticClass(), 0);
  TOMNodeList other(nullptr, TItem::StaticClass(), 0);
  mine.AddNew("Row1");
  other.AddNew("Row2");
  mine.AddNew("Row3");
  EXPECT_EQ(mine.MakeUniqueName("Row"), "Row2");
  EXPECT_EQ(mine.UniqueNumber("Row"), "2");
  EXPECT_EQ(mine.MakeUniqueNameAcross("Row", &other), "Row4");
  EXPECT_EQ(mine.MakeUniqueNameAcross("Row", nullptr), "Row2");
}

TEST_F(NodeListTest, StatesReachTheNodesUnlessTheOwnerIsRemoved) {
  TOMNode* a = box->items.AddNew("a");
  box->items.IncludeState(nsUpdating, false);
  EXPECT_FALSE(a->HasState(nsUpdating));
  EXPECT_TRUE(box->items.ListState() & nsUpdating);
  box->items.IncludeState(nsUpdating, true);
  EXPECT_TRUE(a->HasState(nsUpdating));

  box->IncludeState(nsRemoved);
  box->items.ExcludeState(nsUpdating, true);
  EXPECT_TRUE(a->HasState(nsUpdating));  // blocked
  box->items.ExcludeState(nsUpdating | nsRemoved, true);
  EXPECT_FALSE(a->HasState(nsUpdating));  // the removed bit gets through
  box->ExcludeState(nsRemoved);

  a->SetState(nsPasting);
  box->items.ResetStates();
  EXPECT_EQ(a->GetState(), 0u);
  EXPECT_EQ(box->items.ListState(), 0u);
}

TEST_F(NodeListTest, StackMarksNodesWhileTheyAreRead) {
  TOMStack stack;
  std::vector<std::string> calls;
  stack.OnPush = [&](TOMNode* n) { calls.push_back("push " + n->GetName()); };
  stack.OnPop = [&](TOMNode* n) { calls.push_back("pop " + n->GetName()); };
  TItem a;
  a.SetNameRaw("a");
  a.SetState(0);
  stack.Push(&a);
  EXPECT_EQ(a.GetState(), nsCreating | nsDetached);
  EXPECT_EQ(stack.Peek(), &a);
  EXPECT_EQ(stack.Pop(), &a);
  EXPECT_EQ(a.GetState(), 0u);
  EXPECT_EQ(stack.Pop(), nullptr);
  EXPECT_EQ(calls, (std::vector<std::string>{"push a", "pop a"}));
}

TEST_F(NodeListTest, InsertionUnderALoadingOwnerSendsNoRecord) {
  box->IncludeState(nsLoading);
  box->records.clear();
  TOMNode* a = box->items.AddNew("a");
  EXPECT_TRUE(box->records.empty());
  EXPECT_FALSE(a->HasState(nsDetached));
  box->ExcludeState(nsLoading);
  box->items.AddNew("b");  // named under its owner before it goes in
  EXPECT_EQ(box->records, (std::vector<std::string>{"b:1:b:", "b:2::"}));
}

}  // namespace
}  // namespace qx
