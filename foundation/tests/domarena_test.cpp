/*
 * Exercises the DOM's text holder, its owning list and the slabs a parsed tree lives in. The text
 * tests replace one value with another, also with a piece of itself, and read it back through
 * View. The list test watches destructors through a shared vector of ids, and the last test
 * compares the number of slabs held before a parse and after the tree is freed.
 */
#include "foundation/domarena.h"

#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "foundation/blockpool.h"
#include "foundation/dom.h"
#include "foundation/domparser.h"
#include "foundation/widestrings.h"

namespace qx {
namespace {

// Texts on both sides of the six characters kept inside, and one above the
// largest block of the DOM's slabs.
const std::vector<std::u16string>& Texts() {
  // The fifth text is 7 code units long, since U+1F600 takes two, so it sits just past the six
  // that fit inside.
  static const std::vector<std::u16string> texts = {
      u"", u"a", u"abcdef", u"abcdefg", u"x\u00e9\u4e2d\U0001F600yz", std::u16string(600, u'q')};
  return texts;
}

TEST(DomText, HoldsEveryTextAfterEveryOther) {
  for (const std::u16string& first : Texts())
    for (const std::u16string& second : Texts()) {
      TDomText t;
      t.Assign(first);
      ASSERT_EQ(t.View(), first);
      t.Assign(second);
      EXPECT_EQ(t.View(), second) << first.size() << " then " << second.size();
    }
  TDomText t;
  t.Assign(u"long enough to leave the node");
  t.Clear();
  EXPECT_EQ(t.View(), u"");
}

TEST(DomText, TakesAPartOfItself) {
  struct Case {
    std::u16string text;
    std::size_t from, count;
  };
  const Case cases[] = {
      {u"abcdef", 1, 3},                              // inside to inside
      {u"abcdefghijklmnop", 10, 4},                   // outside to inside
      {u"abcdefghijklmnop", 2, 12},                   // outside to outside
      {std::u16string(700, u'z') + u"end", 650, 53},  // heap to slab
  };
  for (const Case& c : cases) {
    TDomText t;
    t.Assign(c.text);
    // The argument is a view into t's own storage, so Assign has to read these characters before
    // it frees or overwrites them. In the last case, 650 and 53 select 50 z's and "end".
    t.Assign(t.View().substr(c.from, c.count));
    EXPECT_EQ(t.View(), c.text.substr(c.from, c.count));
  }
}

struct TNoted {
  TNoted(int id, std::vector<int>& gone) : Id(id), Gone(gone) {}
  ~TNoted() { Gone.push_back(Id); }
  int Id;
  std::vector<int>& Gone;
};

std::vector<int> Ids(const TDomList<TNoted>& list) {
  std::vector<int> ids;
  for (const auto& item : list) ids.push_back(item->Id);
  return ids;
}

TEST(DomList, InsertsErasesAndFreesInOrder) {
  // Declared outside the block because the items hold a reference to it and write to it when the
  // list dies.
  std::vector<int> gone;
  {
    TDomList<TNoted> list;
    for (int i = 1; i <= 5; ++i) list.push_back(std::make_unique<TNoted>(i, gone));
    list.insert(list.begin(), std::make_unique<TNoted>(0, gone));
    list.insert(list.begin() + 3, std::make_unique<TNoted>(9, gone));
    list.insert(list.end(), std::make_unique<TNoted>(6, gone));
    EXPECT_EQ(Ids(list), (std::vector<int>{0, 1, 2, 9, 3, 4, 5, 6}));
    EXPECT_TRUE(gone.empty());

    list.erase(list.begin() + 3);
    EXPECT_EQ(gone, std::vector<int>{9});
    list.erase(list.begin() + 1, list.begin() + 3);
    EXPECT_EQ(Ids(list), (std::vector<int>{0, 3, 4, 5, 6}));
    EXPECT_EQ(gone, (std::vector<int>{9, 1, 2}));

    std::unique_ptr<TNoted> taken = std::move(list.back());
    list.pop_back();
    EXPECT_EQ(taken->Id, 6);
    list.reserve(100);
    EXPECT_EQ(Ids(list), (std::vector<int>{0, 3, 4, 5}));
    EXPECT_EQ(list.front()->Id, 0);
    gone.clear();
  }
  // Locals die in reverse order, so taken frees 6 first, then the list frees what is left from
  // front to back.
  EXPECT_EQ(gone, (std::vector<int>{6, 0, 3, 4, 5}));
}

// A freed tree gives its slabs back, also when a thread other than the one
// that made it frees it.
TEST(DomArena, AFreedTreeGivesItsSlabsBack) {
  std::u16string text = u"<r>";
  for (int i = 0; i < 40000; ++i)
    text += u"<item id='i" + Utf8ToWide(std::to_string(i)) + u"'>a text long enough to leave the node</item>";
  text += u"</r>";
  const std::size_t before = DomArenaSlabsHeld();
  std::unique_ptr<TAXDomDocument> tree;
  std::thread([&] {
    // The parser is local to the thread, so it is gone before the slabs are counted, and the tree
    // has to outlive it.
    TAXDomParser parser;
    tree = parser.ParseText(text, false);
  }).join();
  ASSERT_TRUE(tree);
#ifndef QX_POOL_OFF
  EXPECT_GT(DomArenaSlabsHeld(), before + 4);
#endif
  std::thread([&] { tree.reset(); }).join();
  EXPECT_EQ(DomArenaSlabsHeld(), before);
}

}  // namespace
}  // namespace qx
