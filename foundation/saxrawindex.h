#pragma once
// Where the raw content of an element ends, for the 8-bit tokenizer (saxparser.h).
//
// An element that asks for its content raw makes the tokenizer look for its
// end (an end tag, or an end marker comment) from the start tag on. Where the
// end is found, the content is taken and the look does not pass that way
// again. Where it is not, the look has gone over the whole rest of the text,
// and the next such element would go over it once more: a text of many of
// them would take time with the square of its length. After the first look
// that finds nothing the tokenizer builds one of these over the rest of the
// text, once, and asks it instead. Each answers exactly what a search of the
// text would.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

namespace qx {

// The end tags of a text from a position on, by the names they begin with.
class TSaxEndTagIndex {
public:
  // Nil for a text too long for the index's positions; the searches stay.
  static std::unique_ptr<TSaxEndTagIndex> Build(std::string_view text, size_t from);
  // Whether "</" followed by Name stands in the text at or after At (At at
  // least the From of Build). True also where the index cannot tell (a name
  // holding a blank, ">" or "/"): the caller then searches the text.
  bool MayStand(std::string_view name, size_t at) const;

private:
  TSaxEndTagIndex() = default;
  std::string_view text_;
  // One entry per distinct name (the text after "</" up to a blank, ">" or
  // "/"), in name order: where the name starts, its length and where its last
  // end tag stands.
  struct Entry {
    std::uint32_t Start;
    std::uint32_t Length;
  };
  std::vector<Entry> names_;
  // Over names_: the latest end tag of each range of names (a max tree, leaves
  // from names_.size() on).
  std::vector<std::uint32_t> latest_;
};

// The comments of a text from a position on, by their texts.
class TSaxMarkerIndex {
public:
  static std::unique_ptr<TSaxMarkerIndex> Build(std::string_view text, size_t from);
  // Where "<!--" + Mark + "-->" first stands at or after At (At at least the
  // From of Build), npos when nowhere, and the first character after it that
  // is not white space (the text's size when none). False where the index
  // cannot tell (a mark holding "-->"): the caller then searches the text.
  bool Find(std::string_view mark, size_t at, size_t& found, size_t& next);

private:
  TSaxMarkerIndex() = default;
  std::string_view text_;
  // One entry per comment opener "<!--" that a "-->" closes, ordered by the
  // length and the hash of its text (up to the first "-->"), then by place.
  struct Entry {
    std::uint64_t Hash;
    std::uint32_t Length;
    std::uint32_t At;
    std::uint32_t Next;  // the first non-white character after its "-->", plus 1; 0 until asked for
  };
  std::vector<Entry> comments_;
  std::uint64_t base_ = 0;
};

}  // namespace qx
