/*
 * Compares two prebuilt indexes over raw XML text with plain std::string searches of the same
 * text. Random texts and random start offsets feed both comparison tests, and the queries run at
 * every offset from the one given to Build up to the end of the text. The last test covers the
 * queries for which the index gives no final answer and the caller has to search.
 */
#include "foundation/saxrawindex.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

namespace qx {
namespace {

// Texts made of the characters that end tags and comments are made of, so that
// near misses ("</", "<!-", "--", names that begin alike) are everywhere.
std::string RandomText(std::mt19937& random, size_t length) {
  static const std::vector<std::string> pieces = {"<",   "/",   "!",    "-",   ">",    "a",  "b",  " ",      "\n",
                                                  "</a", "</b", "<!--", "-->", "--->", "ab", "a<", "<!---->"};
  // The last piece is added whole, so the text can run up to six characters past length.
  std::string text;
  while (text.size() < length) text += pieces[random() % pieces.size()];
  return text;
}

// Every answer of the index is the answer of a search of the text.
TEST(SaxRawIndex, EndTagsAnswerAsTheSearchOfTheText) {
  std::mt19937 random(20260611);
  const std::vector<std::string> names = {"a", "b", "ab", "a<", "ba", "aa", "<", "!", "-", "a<b", "abc"};
  for (int round = 0; round < 400; ++round) {
    const std::string text = RandomText(random, 1 + random() % 120);
    // The offset may equal the text size, which leaves the index nothing to cover.
    const size_t from = random() % (text.size() + 1);
    const std::unique_ptr<TSaxEndTagIndex> index = TSaxEndTagIndex::Build(text, from);
    ASSERT_TRUE(index);
    for (size_t at = from; at <= text.size(); ++at)
      for (const std::string& name : names) {
        // Nothing is asked of what follows the name, so "</ab" counts as a hit for "a" as well as
        // for "ab".
        const bool stands = text.find("</" + name, at) != std::string::npos;
        ASSERT_EQ(index->MayStand(name, at), stands) << "text [" << text << "] at " << at << " name " << name;
      }
  }
}

TEST(SaxRawIndex, MarkersAnswerAsTheSearchOfTheText) {
  std::mt19937 random(20260612);
  const std::vector<std::string> marks = {"",  "a",  "b",     "ab",    "-",   "--",  "a-",  "-a",
                                          "<", "!-", "<!--a", "a<!--", "a--", "---", "> a", "b\n"};
  for (int round = 0; round < 400; ++round) {
    const std::string text = RandomText(random, 1 + random() % 120);
    const size_t from = random() % (text.size() + 1);
    const std::unique_ptr<TSaxMarkerIndex> index = TSaxMarkerIndex::Build(text, from);
    ASSERT_TRUE(index);
    for (size_t at = from; at <= text.size(); ++at)
      for (const std::string& mark : marks) {
        const size_t expected = text.find("<!--" + mark + "-->", at);
        size_t next = std::string::npos;
        if (expected != std::string::npos) {
          // Seven is the length of "<!--" plus "-->". Mark "ab" found at 0 puts next at 9, and
          // blanks and line breaks after it are then skipped.
          next = expected + mark.size() + 7;
          while (next < text.size() && std::string_view(" \t\r\n").find(text[next]) != std::string_view::npos) ++next;
        }
        size_t found = 0, after = 0;
        // True means the index could tell, even if the marker is absent; found is then npos.
        ASSERT_TRUE(index->Find(mark, at, found, after));
        ASSERT_EQ(found, expected) << "text [" << text << "] at " << at << " mark " << mark;
        if (expected != std::string::npos) {
          ASSERT_EQ(after, next) << "text [" << text << "] at " << at << " mark " << mark;
        }
      }
  }
}

// What the index cannot tell, it leaves to the search.
TEST(SaxRawIndex, NamesAndMarksItCannotTellAreLeftToTheSearch) {
  const std::string text = "<r></a b></a>";
  const std::unique_ptr<TSaxEndTagIndex> tags = TSaxEndTagIndex::Build(text, 0);
  EXPECT_TRUE(tags->MayStand("a b", 0));
  EXPECT_TRUE(tags->MayStand("a>", 0));
  // "</a/" is not in the text, so true promises no match.
  EXPECT_TRUE(tags->MayStand("a/", 0));
  EXPECT_FALSE(tags->MayStand("b", 0));
  size_t found = 0, next = 0;
  const std::unique_ptr<TSaxMarkerIndex> markers = TSaxMarkerIndex::Build("<!--a-->b-->", 0);
  EXPECT_FALSE(markers->Find("a-->b", 0, found, next));
}

}  // namespace
}  // namespace qx
