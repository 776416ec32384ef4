#pragma once
// The layout grid: the children of a container sit at absolute pixel
// rectangles, and the container becomes one HTML table that reproduces them.
// The distinct left/right and top/bottom edges of the children cut the
// container into columns and rows; each child takes a rectangle of cells with
// its spans, empty areas merge into spanning empty cells, and a few cells carry
// the pixel or percent sizes that fix the column widths and row heights.
//
// Compile state: one compile at a time on the GUI thread; nothing is locked.

#include <string>
#include <vector>

namespace qx {

class TElmNode;
class TXSLCompiler;

struct TGridRect {
  int Left = 0, Top = 0, Right = 0, Bottom = 0;
};

// Rectangles relative to the container's inner area.
class TRectList {
public:
  void Add(int left, int top, int right, int bottom) { items_.push_back({left, top, right, bottom}); }
  int Count() const { return static_cast<int>(items_.size()); }
  const TGridRect& Get(int index) const { return items_.at(static_cast<size_t>(index)); }

private:
  std::vector<TGridRect> items_;
};

class TTableCell {
public:
  // The column and row edges around the cell.
  int Left = 0, Top = 0, Right = 0, Bottom = 0;
  // False for cells covered by a span.
  bool Printed = true;
  // Taken by a child, by a size-carrying cell or by the completion row or column.
  bool Occupied = false;
  int RowSpan = 1, ColSpan = 1;
  // The cell carries the row height / the column width.
  bool HeightFixed = false, WidthFixed = false;

  bool IsEmpty() const { return Printed && !Occupied; }
};

class TTableMatrix {
public:
  // Width and Height: the container's inner size.
  TTableMatrix(TRectList rects, int width, int height);

  int ColCount() const { return static_cast<int>(columnEdges_.size()) - 1; }
  int RowCount() const { return static_cast<int>(rowEdges_.size()) - 1; }
  TTableCell& Cell(int col, int row) { return cells_.at(static_cast<size_t>(col)).at(static_cast<size_t>(row)); }
  const TTableCell& Cell(int col, int row) const {
    return cells_.at(static_cast<size_t>(col)).at(static_cast<size_t>(row));
  }
  // The right edge of the last column; 0 without columns.
  int TotalWidth() const;
  // -1, or the zero-size row or column the completion added.
  int ExtraRowIndex() const { return extraRow_; }
  int ExtraColumnIndex() const { return extraColumn_; }
  int Width() const { return width_; }
  int Height() const { return height_; }
  const TRectList& Rects() const { return rects_; }
  // The cell where rectangle Index was placed; false for one that takes no cell.
  bool Origin(int index, int& col, int& row) const;

  // Fills the shared cell style buffer for the td of the cell. Node nil (an
  // empty cell): answers the buffer's attribute text; otherwise the style stays
  // in the buffer for the element's own td and the answer is empty.
  std::string CellStyle(TElmNode* node, int col, int row, bool heightFixed, bool widthFixed, int explicitWidth);

private:
  void Place();
  void Complete();
  void MergeEmptyCells();
  int SpannedWidth(int col, int span) const;
  int SpannedHeight(int row, int span) const;

  int width_, height_;
  int extraRow_ = -1, extraColumn_ = -1;
  TRectList rects_;
  std::vector<int> columnEdges_, rowEdges_;
  std::vector<std::vector<TTableCell>> cells_;  // [col][row]
  std::vector<std::pair<int, int>> origins_;    // per rectangle; -1 when not placed
};

// False for containers (kinds 1 to 10), text, rich text and actions shown as
// text; every other element prints its own td.
bool IsCellOwner(TElmNode* node);
// Text, rich text, or an action of kind "text".
bool IsTextLikeElement(TElmNode* node);

// The cell attributes the grid prepared for the element compiled in a cell;
// empty for leaves, whose cell style waits in the cell style buffer.
const std::string& PreparedCellAttributes();

// Lays out and compiles the children of the current element (page, form, panel, condition).
void CompileContainer(TXSLCompiler& compiler);
// The one cell of a container without grid elements.
void PrintEmptyContainerCell(int border, const std::string& content);

}  // namespace qx
