/*
 * Converts a table's repeat instruction between its text and its fields. Reading walks the text
 * from one pair of quotes to the next and fills the result as it goes, so an unpaired quote ends
 * the walk but keeps the attributes before it. Writing collects the attributes that have a value
 * and wraps them. Both directions share one notation for row ranges, with -1 as the unset row.
 */
#include "foundation/richdoc/richrepeat.h"

#include <algorithm>

#include "foundation/strutils.h"

namespace qx {

namespace {

// Unreadable text and negative numbers both end as -1, so callers test for one unset value.
int RowNumber(std::string_view text) {
  std::int32_t v;
  if (!TryReadInteger(Trim(text), v)) return -1;
  return std::max(v, -1);
}

// "2-4" gives 2 and 4; "5" gives 5 and -1, a single row.
void ReadRange(std::string_view text, int& first, int& last) {
  const std::size_t dash = text.find('-');
  if (dash == std::string_view::npos) {
    first = RowNumber(text);
    last = -1;
  } else {
    first = RowNumber(text.substr(0, dash));
    last = RowNumber(text.substr(dash + 1));
  }
}

// With only a last row the range is written from 0, so -1 and 4 become "0-4" and read back as 0
// and 4. Both unset give "".
std::string RangeText(int first, int last) {
  if (first >= 0) return last >= 0 ? std::to_string(first) + "-" + std::to_string(last) : std::to_string(first);
  if (last >= 0) return "0-" + std::to_string(last);
  return {};
}

// Each attribute ends with a blank that separates it from the next; BuildRepeatInstruction cuts
// off the last one.
void AddAttribute(std::string& out, const char* name, std::string_view value) {
  const std::string v = Trim(value);
  if (v.empty()) return;
  out += name;
  out += "=\"";
  out += v;
  out += "\" ";
}

}  // namespace

TRichTableRepeat ParseRepeatInstruction(std::string_view text) {
  TRichTableRepeat r;
  std::string t(text);
  std::replace_if(
      t.begin(), t.end(), [](char c) { return c == '\r' || c == '\n'; }, ' ');
  t = Trim(t);
  static constexpr std::string_view kOpen = "$repeat(";
  // The size test comes first, so that the body's length below cannot wrap around; "$repeat()"
  // just passes, with an empty body.
  if (t.size() < kOpen.size() + 1 || !SameText(std::string_view(t).substr(0, kOpen.size()), kOpen) || t.back() != ')')
    return r;
  const std::string body = t.substr(kOpen.size(), t.size() - kOpen.size() - 1);
  bool seenIf = false, seenForEach = false, seenSort = false, seenParms = false, seenOtherwise = false;
  std::size_t pos = 0;
  while (pos < body.size()) {
    const std::size_t open = body.find('"', pos);
    if (open == std::string::npos) break;
    const std::size_t close = body.find('"', open + 1);
    if (close == std::string::npos) break;
    std::string name;
    for (char c : body.substr(pos, open - pos))
      if (c != ' ') name += c;
    name = LowerCase(name);
    if (!name.empty()) name.pop_back();  // the equals sign
    const std::string value = Trim(std::string_view(body).substr(open + 1, close - open - 1));
    pos = close + 1;
    // The first occurrence wins even when its value is empty, because seen is set either way.
    auto once = [&](bool& seen, std::string& field) {
      if (!seen) field = value;
      seen = true;
    };
    if (name == "if") {
      once(seenIf, r.If);
    } else if (name == "for-each") {
      once(seenForEach, r.ForEach);
    } else if (name == "sort") {
      once(seenSort, r.Sort);
    } else if (name == "parms") {
      once(seenParms, r.Params);
    } else if (name == "row-otherwise") {
      if (!seenOtherwise) ReadRange(value, r.OtherwiseFirst, r.OtherwiseLast);
      seenOtherwise = true;
    } else if (name == "row") {
      TRichRepeatRow row;
      ReadRange(value, row.FirstRow, row.LastRow);
      r.Rows.push_back(row);
    } else if (name == "row-when") {
      TRichRepeatRow row;
      // Only the first colon separates: "2-4:a:b" gives rows 2 to 4 and the condition "a:b".
      // Without a colon the whole value is the range.
      const std::size_t colon = value.find(':');
      ReadRange(std::string_view(value).substr(0, colon), row.FirstRow, row.LastRow);
      if (colon != std::string::npos) row.Condition = value.substr(colon + 1);
      r.Rows.push_back(row);
    }
  }
  return r;
}

std::string BuildRepeatInstruction(const TRichTableRepeat& repeat) {
  std::string a;
  AddAttribute(a, "if", repeat.If);
  AddAttribute(a, "for-each", repeat.ForEach);
  AddAttribute(a, "sort", repeat.Sort);
  AddAttribute(a, "parms", repeat.Params);
  for (const TRichRepeatRow& row : repeat.Rows) {
    const std::string range = RangeText(row.FirstRow, row.LastRow);
    // A row without a range is dropped together with its condition.
    if (range.empty()) continue;
    const std::string condition = Trim(row.Condition);
    if (condition.empty())
      AddAttribute(a, "row", range);
    else
      AddAttribute(a, "row-when", range + ":" + condition);
  }
  AddAttribute(a, "row-otherwise", RangeText(repeat.OtherwiseFirst, repeat.OtherwiseLast));
  if (a.empty()) return {};
  a.pop_back();
  return "$repeat(" + a + ")";
}

}  // namespace qx
