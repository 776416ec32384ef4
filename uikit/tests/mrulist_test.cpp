/*
 * Checks the order, the notifications and the ownership rules of a most-recently-used list. A test
 * typically fills a lister, attaches a Recorder that turns callbacks into strings, acts, and
 * compares the log, so a missing, extra or reordered event fails. Attaching the recorder late
 * keeps the setup out of the log.
 */
#include "uikit/mrulist.h"
#include <ostream>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "foundation/exceptions.h"

namespace qx {
namespace {

std::vector<std::string> Names(const TEMRULister& l) {
  std::vector<std::string> names;
  for (int i = 0; i < l.GetCount(); ++i) names.push_back(l.GetItem(i)->Name());
  return names;
}

// Every notification of a lister, in order.
struct Recorder {
  std::vector<std::string> log;
  // The lambdas hold this, so a Recorder must not be copied or moved once built. Where it dies
  // before its lister, that works because destroying a lister notifies nobody.
  explicit Recorder(TEMRULister& l) {
    l.OnItemAdded = [this](TEMRUItem* item, int index) {
      // Name and index are joined without a space. An item is announced before it has its name, so
      // adding "c" at index 1 logs "added 1".
      log.push_back("added " + item->Name() + std::to_string(index));
    };
    l.OnItemChanged = [this](TEMRUItem* item) { log.push_back("changed " + item->Name()); };
    l.OnItemDeleted = [this](TEMRUItem* item, int index) {
      log.push_back("deleted " + item->Name() + std::to_string(index));
    };
    l.OnItemExtracted = [this](TEMRUItem* item, int) { log.push_back("extracted " + item->Name()); };
    l.OnIndexChanged = [this](TEMRULister* sender) { log.push_back("index " + std::to_string(sender->ItemIndex())); };
  }
};

struct LimitCase {
  const char* name;
  int maxCount;
  int added;         // entries "1".."added"
  int lowerTo;       // MaxCount set to this afterwards, -1 for no change
  int addedAfter;    // further entries, numbered on
  int readMaxCount;  // MaxCount as it reads back
  std::vector<std::string> names;
};

// Test names stay readable in the test list.
void PrintTo(const LimitCase& c, std::ostream* os) {
  *os << c.name;
}

class MRULimitTest : public testing::TestWithParam<LimitCase> {};

TEST_P(MRULimitTest, KeepsNewestInOrder) {
  const LimitCase& c = GetParam();
  TEMRULister l;
  l.SetMaxCount(c.maxCount);
  // Counts on over both loops, so the names left over show which entries were dropped: 8 entries
  // and then 1 more end with "9".
  int n = 0;
  for (int i = 0; i < c.added; ++i) l.Add(std::to_string(++n));
  if (c.lowerTo >= 0) l.SetMaxCount(c.lowerTo);
  for (int i = 0; i < c.addedAfter; ++i) l.Add(std::to_string(++n));
  EXPECT_EQ(l.MaxCount(), c.readMaxCount);
  EXPECT_EQ(Names(l), c.names);
  EXPECT_EQ(l.ItemIndex(), l.GetCount() - 1);  // the newest entry is current
}

// A negative limit reads back as 0, which means no limit: -3 keeps the three entries just as 0
// does.
INSTANTIATE_TEST_SUITE_P(
    Cases, MRULimitTest,
    testing::Values(LimitCase{"Unlimited", 0, 3, -1, 0, 0, {"1", "2", "3"}},
                    LimitCase{"OldestDropped", 2, 3, -1, 0, 2, {"2", "3"}},
                    LimitCase{"EleventhOfTen", 10, 11, -1, 0, 10, {"2", "3", "4", "5", "6", "7", "8", "9", "10", "11"}},
                    LimitCase{"NegativeIsUnlimited", -3, 3, -1, 0, 0, {"1", "2", "3"}},
                    // Lowering shortens nothing, and the count never equals the new limit again.
                    LimitCase{"LoweredBelowCount", 10, 8, 5, 1, 5, {"1", "2", "3", "4", "5", "6", "7", "8", "9"}}),
    [](const testing::TestParamInfo<LimitCase>& info) { return info.param.name; });

// At the limit the oldest entry goes before the new one comes. The deletion moves the index from 1
// to 0 and the new entry takes it back to 1. A deleted item is reported with index -1, not with
// its old place.
TEST(MRULister, FullListDropsOldestBeforeAdding) {
  TEMRULister l;
  l.SetMaxCount(2);
  l.Add("a");
  l.Add("b");
  Recorder r(l);
  l.Add("c");
  EXPECT_EQ(r.log, (std::vector<std::string>{"deleted a-1", "index 0", "added 1", "changed c", "index 1"}));
}

// The 0 in "added 0" is the index. An empty name brings no "changed" entry.
TEST(MRULister, EmptyNameIsAddedWithoutChange) {
  TEMRULister l;
  Recorder r(l);
  l.Add("");
  EXPECT_EQ(r.log, (std::vector<std::string>{"added 0", "index 0"}));
}

TEST(MRULister, NamesFindWithoutCaseAndChangeWithCase) {
  TEMRULister l;
  QObject window;
  l.Add("Shop.qxpr");
  TEMRUItem* page = l.AddObject("Page", &window);
  EXPECT_EQ(l.IndexOfName("SHOP.QXPR"), 0);
  EXPECT_EQ(l.IndexOfName("other"), -1);
  EXPECT_EQ(l.IndexOfObject(&window), 1);
  // The first entry was added without an object, yet a null lookup does not match it.
  EXPECT_EQ(l.IndexOfObject(nullptr), -1);
  EXPECT_EQ(l.IndexOfItem(page), 1);
  Recorder r(l);
  page->SetName("PAGE");
  page->SetName("PAGE");
  page->SetData(nullptr);
  // Setting the same name again is reported again, while clearing the data is not reported.
  EXPECT_EQ(r.log, (std::vector<std::string>{"changed PAGE", "changed PAGE"}));
  // Index 2 equals the count. GetItem throws for it, where Delete ignores such an index.
  EXPECT_THROW(l.GetItem(2), EListError);
}

TEST(MRULister, DeleteMovesTheIndex) {
  TEMRULister l;
  l.Add("a");
  l.Add("b");
  Recorder r(l);
  l.Delete(-1);
  l.Delete(2);
  EXPECT_TRUE(r.log.empty());
  l.Delete(1);
  l.Delete(0);
  EXPECT_EQ(r.log, (std::vector<std::string>{"deleted b-1", "index 0", "deleted a-1", "index -1"}));
}

TEST(MRULister, KeepLocationKeepsDeletedItemsUntilSwitchedOff) {
  TEMRULister l;
  QObject window;
  l.SetKeepLocation(true);
  TEMRUItem* kept = l.Add("kept");
  // While locations are kept, Delete leaves the item in memory, so a pointer held elsewhere stays
  // usable.
  l.Delete(0);
  EXPECT_EQ(kept->Name(), "kept");  // still alive for whoever holds it
  l.Add("plain");
  l.AddObject("page", &window);
  l.Add("plain2");
  Recorder r(l);
  // Switching off removes the entries without an object, starting from the back; "page" stays
  // because it has one. "kept" was deleted before the recorder was attached and leaves no line in
  // the log.
  l.SetKeepLocation(false);
  EXPECT_EQ(Names(l), (std::vector<std::string>{"page"}));
  EXPECT_EQ(r.log, (std::vector<std::string>{"deleted plain2-1", "deleted plain-1"}));
}

TEST(MRULister, AssignsToAndFromNameLists) {
  TEMRULister l;
  QObject a;
  l.SetMaxCount(2);
  l.Add("old");
  // Three names against a limit of 2 leave y and z, each with its own object. AssignTo replaces
  // what the target held, so "stale" is gone.
  l.Assign({{"x", nullptr}, {"y", &a}, {"z", nullptr}});
  TMRUNameList out{{"stale", nullptr}};
  l.AssignTo(out);
  EXPECT_EQ(out, (TMRUNameList{{"y", &a}, {"z", nullptr}}));
}

TEST(MRULister, ExtractedItemLeavesWithoutBeingFreed) {
  auto l = std::make_unique<TEMRULister>();
  Recorder r(*l);
  TEMRUItem* item = l->Add("a");
  // Ownership passes to the caller with the same pointer that Add returned.
  std::unique_ptr<TEMRUItem> owned = l->Extract(item);
  ASSERT_EQ(owned.get(), item);
  EXPECT_EQ(l->GetCount(), 0);
  EXPECT_EQ(r.log.back(), "extracted a");
  // The item outlives the lister here, so renaming it would reach freed memory if it still
  // referred to the lister.
  l.reset();
  owned->SetName("b");  // the lister is gone: nobody is told
}

TEST(MRULister, DestructionTellsNobody) {
  std::vector<std::string> log;
  {
    TEMRULister l;
    // Added before the handlers are set, so only the destruction could write to the log. The log
    // stands outside the block because the handlers refer to it.
    l.Add("a");
    l.OnItemDeleted = [&](TEMRUItem*, int) { log.push_back("deleted"); };
    l.OnIndexChanged = [&](TEMRULister*) { log.push_back("index"); };
  }
  EXPECT_TRUE(log.empty());
}

}  // namespace
}  // namespace qx
