#pragma once
// The repeat instruction of a rich-text table, kept on the table as one text:
// $repeat(if="..." for-each="..." sort="..." parms="..." row-when="2-4:test" row="5" row-otherwise="6-7")
// The generated page shows the table when the test holds, repeats the chosen
// rows for each node of the data source and picks rows by conditions.

#include <string>
#include <string_view>
#include <vector>

namespace qx {

// A row condition; -1 is an unset row. An empty condition is a plain row range.
struct TRichRepeatRow {
  int FirstRow = -1;
  int LastRow = -1;
  std::string Condition;

  bool operator==(const TRichRepeatRow&) const = default;
};

struct TRichTableRepeat {
  std::string If;
  std::string ForEach;
  std::string Sort;
  std::string Params;
  std::vector<TRichRepeatRow> Rows;
  int OtherwiseFirst = -1;
  int OtherwiseLast = -1;

  bool operator==(const TRichTableRepeat&) const = default;
};

// Line breaks count as blanks; a text that does not begin with "$repeat(" (any
// case) and end with ")" holds no repeat. Names are read without regard to case
// or blanks; "if", "for-each", "sort", "parms" and "row-otherwise" count once,
// "row" and "row-when" add a row each, other names are skipped.
TRichTableRepeat ParseRepeatInstruction(std::string_view text);
// Attributes in the order above, each only with a value; the bare "$repeat()" is "".
std::string BuildRepeatInstruction(const TRichTableRepeat& repeat);

}  // namespace qx
