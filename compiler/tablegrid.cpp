/*
 * Turns a container's absolutely placed children into the rows and cells of an HTML table inside
 * an XSL stylesheet. CompileContainer drives the work: it pushes a table entry, hands the child
 * rectangles to TTableMatrix, which settles the whole grid in its constructor, and then lets
 * TGridPrinter walk that grid row by row and compile each child in its cell. The steps communicate
 * through shared style buffers, size-mode and nesting stacks and the table entry, so their order
 * matters: a cell's style is prepared directly before its child is compiled. Hidden fields are
 * collected after the grid is printed, so the grid can only leave a placeholder for them.
 */
#include "compiler/tablegrid.h"

#include <QCoreApplication>

#include <algorithm>
#include <memory>

#include "compiler/compilesettings.h"
#include "compiler/elementwalk.h"
#include "compiler/emit/emitters.h"
#include "compiler/emit/support.h"
#include "compiler/stylestacks.h"
#include "compiler/xslcompiler.h"
#include "compiler/xslprinter.h"
#include "foundation/containers.h"
#include "foundation/eventlog.h"
#include "foundation/format.h"
#include "foundation/strutils.h"
#include "model/element.h"
#include "pagemodel/descriptors.h"

namespace qx {

namespace {

constexpr int kPageKind = 2, kCondPanelKind = 7, kConditionKind = 8, kTextKind = 19, kRichTextKind = 21,
              kActionKind = 28;

// Answers 0 for a null node or one without an element; 0 equals none of the kind constants, so
// callers compare without a null check.
int KindOf(const TElmNode* node) {
  return node && node->Element() ? node->Element()->GetElementType() : 0;
}

std::string& CellAttributes() {
  static std::string text;
  return text;
}

// The sorted distinct edges, completed up to Size.
std::vector<int> Edges(std::vector<int> edges, int size) {
  // Needs at least one edge, because back() is read; the callers seed the list with 0. Edges {0,
  // 50, 150, 50} with size 300 become {0, 50, 150, 300}. An edge beyond size stays, so the grid
  // can end up wider than the container.
  std::sort(edges.begin(), edges.end());
  edges.erase(std::unique(edges.begin(), edges.end()), edges.end());
  if (edges.back() < size) edges.push_back(size);
  return edges;
}

// Exact only for a value that is in the list. Place asks only for rectangle edges, and the
// constructor put each of those in.
int IndexOf(const std::vector<int>& edges, int value) {
  return static_cast<int>(std::lower_bound(edges.begin(), edges.end(), value) - edges.begin());
}

std::string Percent(int value) {
  return std::to_string(value) + kPercentMarker;
}

// A size as the caller asks for it: pixels when fixed, else a share of the enclosing size in fluid mode.
std::string SizeText(int size, bool fixed, int mode, int enclosing) {
  // The division truncates: 150 of 400 gives 37 percent. An enclosing size of zero or less falls
  // through to pixels, which also avoids dividing by zero.
  if (!fixed && mode == 1 && enclosing > 0) return Percent(size * 100 / enclosing);
  return std::to_string(size) + "px";
}

void ProcessMessages() {
  ProcessPendingMessages();
}

void Print(const std::string& text) {
  if (!text.empty()) XSLPrinter().PrintLine(text);
}

std::string IfOpen(const std::string& condition) {
  return "<xsl:if test=\"" + condition + "\">";
}

// Hidden fields of the table may still go here; never into a conditional part.
bool HiddensWanted(const TTableInfo* entry) {
  return entry && entry->HiddensPending && !entry->InConditional;
}

// Sets the table entry's conditional mark for a scope.
class TConditionalScope {
public:
  // The entry must not be null. The former mark is saved and put back, so a scope inside an
  // already conditional part does not end that part early.
  explicit TConditionalScope(TTableInfo* entry) : entry_(entry), was_(entry->InConditional) {
    entry_->InConditional = true;
  }
  ~TConditionalScope() { entry_->InConditional = was_; }
  TConditionalScope(const TConditionalScope&) = delete;
  TConditionalScope& operator=(const TConditionalScope&) = delete;

private:
  TTableInfo* entry_;
  bool was_;
};

// Pops the table entry of a container also when a child fails.
class TTableEntryScope {
public:
  TTableEntryScope() : entry_(TableStack().PushNew()) {}
  ~TTableEntryScope() { TableStack().Pop(); }
  TTableEntryScope(const TTableEntryScope&) = delete;
  TTableEntryScope& operator=(const TTableEntryScope&) = delete;
  TTableInfo* Entry() const { return entry_; }

private:
  TTableInfo* entry_;
};

// A child whose cell another child takes (the same top left point, or an
// overlap that covers its corner) would vanish from the page; say which.
void ReportHiddenChildren(const TTableMatrix& matrix, const TSeperateElements& children) {
  // Works in two steps that mirror how the grid decides. An earlier child with the same origin
  // wins, as in IndexChildren. Otherwise, if the child's origin cell is no longer printed, a later
  // child has covered it; the search runs from the last child backwards because later placements
  // overwrite earlier ones. For example, a child at 50,50 followed by one at 0,0 of size 200 by
  // 200 loses its corner cell and is reported.
  const auto name = [](TElmNode* node) { return ElementPathName(node->Element()); };
  for (int i = 0; i < children.LayoutCount(); ++i) {
    int col = 0, row = 0;
    // Children that take no cell, such as those without area, are passed over without an event.
    if (!matrix.Origin(i, col, row)) continue;
    TElmNode* other = nullptr;
    for (int j = 0; j < i && !other; ++j) {
      int c = 0, r = 0;
      if (matrix.Origin(j, c, r) && c == col && r == row) other = children.Layout(j);
    }
    if (!other && !matrix.Cell(col, row).Printed) {
      const TElementRect& at = children.Layout(i)->Rect();
      for (int j = children.LayoutCount() - 1; j > i && !other; --j) {
        const TElementRect& r = children.Layout(j)->Rect();
        // Right and bottom edges are exclusive, so children that merely touch do not count as
        // overlapping.
        if (at.Left >= r.Left && at.Left < r.Left + r.Width && at.Top >= r.Top && at.Top < r.Top + r.Height)
          other = children.Layout(j);
      }
    }
    if (other)
      GetEventHandler()->AddEvent(Format("Element \"%s\" is left out of the page: element \"%s\" takes its place "
                                         "(left %d, top %d). Move one of them.",
                                         name(children.Layout(i)), name(other), children.Layout(i)->Rect().Left,
                                         children.Layout(i)->Rect().Top),
                                  3);
  }
}

class TGridPrinter {
public:
  // Create it while the container is the current element and its own table entry is already
  // pushed: the node and the parent's compact state are read from the shared stacks here.
  TGridPrinter(TXSLCompiler& compiler, TTableMatrix& matrix, const TSeperateElements& children, TTableInfo* entry,
               int border)
      : compiler_(compiler),
        matrix_(matrix),
        children_(children),
        entry_(entry),
        node_(CurrentElementNode()),
        box_(node_->Rect()),
        innerWidth_(box_.Width - 2 * border),
        innerHeight_(box_.Height - 2 * border),
        parentCompact_(TableStack().ParentIsCompact()) {}

  void Print() {
    TXSLPrinter& printer = XSLPrinter();
    const bool page = KindOf(node_) == kPageKind;
    if (page) OpenPageTable();
    // Must come before the rows, which read the child index, the row lists and the column heights
    // filled here.
    IndexChildren();
    printer.Indent();
    for (int r = 0; r < matrix_.RowCount(); ++r) PrintRow(r);
    printer.Outdent();
    if (page) {
      printer.PrintLine("</table>");
      StyleStacks().PopAll(TagKindBit(tkTable));
    }
  }

private:
  void OpenPageTable() {
    // Opened here and closed by PopAll at the end of Print, so the rows in between are compiled
    // inside the table's style level.
    StyleStacks().PushAll(tkTable);
    ResetElementAttributes();
    TStyleBuffer& style = TableStyle();
    style.Reset(tkTable);
    ApplyFont(style, false);
    SetStackedStyle(style, csTextAlign, "left");
    // Mode 1 gives 100 percent, mode 0 the grid's pixel width; other modes leave the width unset.
    const int widthMode = WidthModeStack().Top();
    if (widthMode == 1)
      style.SetStyle("width", Percent(100));
    else if (widthMode == 0)
      style.SetStyle("width", std::to_string(matrix_.TotalWidth()) + "px");
    if (HeightModeStack().Top() == 1) style.SetStyle("height", Percent(100));
    ApplyElementAttrList(style, "table");
    XSLPrinter().PrintLine(
        Format("<table cellspacing=\"0\" cellpadding=\"0\"%s>%s", GetStaticAttributes(), GetDynamicAttributes(false)));
  }

  // Where the children were placed, taken once for the whole grid: the child
  // whose cell each cell is (the first one placed there), the children that
  // begin in each row, and the heights left to each column.
  void IndexChildren() {
    const int cols = matrix_.ColCount(), rows = matrix_.RowCount();
    childAt_.assign(static_cast<size_t>(std::max(cols, 0)) * static_cast<size_t>(std::max(rows, 0)), -1);
    rowChildren_.assign(static_cast<size_t>(std::max(rows, 0)), {});
    columnHeights_.assign(static_cast<size_t>(std::max(cols, 0)), box_.Height);
    // In a container of fluid height, each child of fixed height takes its pixels from the column
    // it begins in. With a box 400 high and a fixed child of 100, 300 remains as the base for
    // percent heights in that column. A child spanning several columns reduces only its first one.
    const bool fluidHeight = IsFluidHeight(node_);
    for (int i = 0; i < children_.LayoutCount(); ++i) {
      int c = 0, r = 0;
      if (!matrix_.Origin(i, c, r)) continue;
      int& at = childAt_[CellIndex(c, r)];
      // The first child keeps the cell when several share an origin; ReportHiddenChildren names
      // the others.
      if (at < 0) at = i;
      rowChildren_[static_cast<size_t>(r)].push_back(i);
      if (fluidHeight && !IsFluidHeight(children_.Layout(i)))
        columnHeights_[static_cast<size_t>(c)] -= children_.Layout(i)->Rect().Height;
    }
  }

  size_t CellIndex(int col, int row) const {
    // Column by column, like the matrix cells: with 3 rows, column 2, row 1 is entry 7. The row
    // count includes a completion row, since the matrix is finished before the printer exists.
    return static_cast<size_t>(col) * static_cast<size_t>(matrix_.RowCount()) + static_cast<size_t>(row);
  }

  // The child placed at the cell; nil for an empty cell.
  TElmNode* ChildAt(int col, int row) const {
    const int at = childAt_[CellIndex(col, row)];
    return at < 0 ? nullptr : children_.Layout(at);
  }

  void PrintRow(int row) {
    TXSLPrinter& printer = XSLPrinter();
    // The width left for percent sizes: a box of 600 with a fixed child of 200 leaves 400, so a
    // fluid size of 100 becomes 25 percent.
    int rowWidth = box_.Width;
    std::string condition;
    for (const int i : rowChildren_[static_cast<size_t>(row)]) {
      TElmNode* child = children_.Layout(i);
      if (!IsFluidWidth(child)) rowWidth -= child->Rect().Width;
      // A child as wide as the inner area fills its row, so its condition is lifted to the whole
      // row and no blank row remains when it fails. The first such child with a condition decides.
      if (condition.empty() && child->Rect().Width == innerWidth_) {
        const std::string dispif = GetProp("dispif", child);
        if (!dispif.empty()) condition = printer.RecordDataPaths(dispif);
      }
    }
    // Assigned for rows without a condition too; otherwise the previous row's condition would
    // carry over and PrintCell would ignore the cells' own ones.
    rowCondition_ = condition;
    WidthNestingStack().Push(rowWidth);
    // Lives until the method returns, so the entry stays marked conditional while the row's cells
    // are printed and no hidden field placeholder lands inside the test.
    std::unique_ptr<TConditionalScope> conditional;
    if (!condition.empty()) {
      printer.PrintLine(IfOpen(condition));
      conditional = std::make_unique<TConditionalScope>(entry_);
    }
    // A compact container, or one whose parent is compact, prints its cells without row tags.
    const bool rowTags = !entry_->Compact && !parentCompact_;
    if (rowTags) printer.PrintLine("<tr>");
    printer.Indent();
    for (int col = 0; col < matrix_.ColCount(); ++col) {
      // Pushed per cell, because the height left differs between columns; CellStyle reads the top
      // of this stack as its percent base.
      HeightNestingStack().Push(columnHeights_[static_cast<size_t>(col)]);
      PrintCell(col, row);
      HeightNestingStack().Pop();
    }
    WidthNestingStack().Pop();
    printer.Outdent();
    if (rowTags) printer.PrintLine("</tr>");
    if (!condition.empty()) printer.PrintLine("</xsl:if>");
  }

  void PrintCell(int col, int row) {
    const TTableCell& cell = matrix_.Cell(col, row);
    // A cell covered by a neighbour's span must print nothing, or the rest of the row would shift
    // to the right.
    if (!cell.Printed) return;
    TElmNode* child = ChildAt(col, row);
    if (!child) return PrintEmptyCell(col, row);
    const bool container = IsContainerNode(child);
    // A leaf's cell and the walk up to its emitter read many of its properties in a row.
    const TElementReadScope reads(container ? nullptr : child->Element());
    // Read only when the row carries no condition, so a lifted condition is not tested a second
    // time around the cell.
    const std::string condition =
        rowCondition_.empty() ? XSLPrinter().RecordDataPaths(GetProp("dispif", child)) : std::string();
    if (container)
      PrintContainerCell(child, col, row, condition);
    else
      PrintLeafCell(child, col, row, condition);
  }

  void PrintEmptyCell(int col, int row) {
    const std::string style = matrix_.CellStyle(nullptr, col, row, false, false, 0);
    if (HiddensWanted(entry_))
      XSLPrinter().PrintLine("<td" + style + ">" + GetHiddensPlaceholder() + "</td>");
    else
      XSLPrinter().PrintLine("<td" + style + "/>");
  }

  // Chooses among four forms. Without a condition, a compact table compiles the child plainly with
  // no cell, and other tables wrap it in a cell. With a condition, a child as high as the inner
  // area has its whole cell tested, so the cell disappears with it. A lower child keeps its cell
  // and only the content is tested, so the other rows stay aligned.
  void PrintContainerCell(TElmNode* child, int col, int row, const std::string& condition) {
    TXSLPrinter& printer = XSLPrinter();
    // For a node, CellStyle leaves its result in the shared buffer, so the text is read out here.
    // It has to be taken before the child is compiled, because cells printed inside the child
    // reset the same buffer.
    const auto style = [&] {
      matrix_.CellStyle(child, col, row, !IsFluidHeight(child), !IsFluidWidth(child), 0);
      return qx::CellStyle().GetAttributes(false, true);
    };
    CellAttributes().clear();
    if (condition.empty() && entry_->Compact) {
      compiler_.CompileElement(child, epPlain, "");
      return;
    }
    if (condition.empty()) {
      const std::string attributes = style();
      printer.Indent();
      compiler_.CompileElement(child, epTableCell, attributes);
      printer.Outdent();
      printer.PrintLine("</td>");
      return;
    }
    if (child->Rect().Height == innerHeight_) {
      printer.PrintLine(IfOpen(condition));
      const std::string attributes = style();
      printer.Indent();
      compiler_.CompileElement(child, epTableCell, attributes);
      printer.Outdent();
      printer.PrintLine("</td>");
      printer.PrintLine("</xsl:if>");
      return;
    }
    const std::string attributes = style();
    printer.Indent();
    // Attributes and condition travel in one argument, joined by a tilde; the choose opened for
    // this mode is closed just below.
    compiler_.CompileElement(child, epConditionalTableCell, attributes + "~" + condition);
    printer.Outdent();
    printer.PrintLine("</xsl:when><xsl:otherwise>" + CompileSettings().Nbsp + "</xsl:otherwise></xsl:choose>");
    // After the choose: hidden fields must not depend on the cell's condition.
    if (HiddensWanted(entry_)) printer.PrintLine(GetHiddensPlaceholder());
    printer.PrintLine("</td>");
  }

  void PrintLeafCell(TElmNode* child, int col, int row, const std::string& condition) {
    TXSLPrinter& printer = XSLPrinter();
    bool widthFixed = true, heightFixed = true;
    int explicitWidth = 0;
    // Only text-like elements can have a fluid size here; others count as fixed. The explicit
    // width leaves out both borders: a width of 120 with a border of 2 gives 116.
    if (IsTextLikeElement(child)) {
      widthFixed = IsFixedWidth(child);
      heightFixed = IsFixedHeight(child);
      explicitWidth = child->Rect().Width - 2 * ToIntDef(GetProp("border.width", child), 0);
    }
    // The style waits in the shared buffer for the child's own td, so nothing may reset that
    // buffer before CompileElement.
    matrix_.CellStyle(child, col, row, heightFixed, widthFixed, explicitWidth);
    CellAttributes().clear();
    if (condition.empty()) {
      compiler_.CompileElement(child, epPlain, "");
      return;
    }
    if (child->Rect().Height == innerHeight_ || child->Rect().Width == innerWidth_) {
      printer.PrintLine(IfOpen(condition));
      {
        TConditionalScope conditional(entry_);
        compiler_.CompileElement(child, epPlain, "");
      }
      printer.PrintLine("</xsl:if>");
      return;
    }
    printer.PrintLine("<xsl:choose><xsl:when test=\"" + condition + "\">");
    {
      TConditionalScope conditional(entry_);
      compiler_.CompileElement(child, epPlain, "");
    }
    // Computed only after the child is compiled, since this call resets the buffer the child's
    // cell was using. The empty cell keeps the row's column count when the condition fails.
    const std::string style = matrix_.CellStyle(nullptr, col, row, false, false, 0);
    printer.PrintLine("</xsl:when><xsl:otherwise><td" + style + "/></xsl:otherwise></xsl:choose>");
  }

  TXSLCompiler& compiler_;
  TTableMatrix& matrix_;
  const TSeperateElements& children_;
  TTableInfo* entry_;
  TElmNode* node_;
  TElementRect box_;
  int innerWidth_, innerHeight_;
  bool parentCompact_;
  std::string rowCondition_;
  std::vector<int> childAt_;                   // [col * rows + row]: a child index, or -1
  std::vector<std::vector<int>> rowChildren_;  // per row, in child order
  std::vector<int> columnHeights_;
};

}  // namespace

// --- the grid ---------------------------------------------------------------------------------

TTableMatrix::TTableMatrix(TRectList rects, int width, int height)
    : width_(width), height_(height), rects_(std::move(rects)) {
  // Starting with 0 gives a gap at the left or top its own column or row. A child from 50 to 150
  // in a width of 300 yields the edges 0, 50, 150, 300, hence three columns.
  std::vector<int> xs{0}, ys{0};
  for (int i = 0; i < rects_.Count(); ++i) {
    const TGridRect& r = rects_.Get(i);
    xs.insert(xs.end(), {r.Left, r.Right});
    ys.insert(ys.end(), {r.Top, r.Bottom});
  }
  columnEdges_ = Edges(std::move(xs), width);
  rowEdges_ = Edges(std::move(ys), height);
  cells_.assign(static_cast<size_t>(std::max(ColCount(), 0)), std::vector<TTableCell>(std::max(RowCount(), 0)));
  for (int c = 0; c < ColCount(); ++c) {
    for (int r = 0; r < RowCount(); ++r) {
      TTableCell& cell = Cell(c, r);
      cell.Left = columnEdges_[static_cast<size_t>(c)];
      cell.Right = columnEdges_[static_cast<size_t>(c) + 1];
      cell.Top = rowEdges_[static_cast<size_t>(r)];
      cell.Bottom = rowEdges_[static_cast<size_t>(r) + 1];
    }
  }
  // The order is fixed: Complete searches the cells Place left printed, and merging comes last so
  // that cells chosen to carry a size are already occupied and stay out of the spans.
  Place();
  Complete();
  MergeEmptyCells();
}

int TTableMatrix::TotalWidth() const {
  return ColCount() > 0 && RowCount() > 0 ? Cell(ColCount() - 1, 0).Right : 0;
}

bool TTableMatrix::Origin(int index, int& col, int& row) const {
  if (index < 0 || index >= static_cast<int>(origins_.size())) return false;
  // For a rectangle that was not placed, both outputs become -1 along with the false answer; for
  // an index out of range they stay untouched.
  std::tie(col, row) = origins_[static_cast<size_t>(index)];
  return col >= 0;
}

// Spans are differences of edge indexes: with edges 0, 100, 250, a rectangle from 0 to 250 spans
// two columns. The covered cells are first all switched off, then the top left one is switched on
// again with the spans. Rectangles are handled in order, so a later one can switch off an earlier
// one's origin.
void TTableMatrix::Place() {
  origins_.assign(static_cast<size_t>(rects_.Count()), {-1, -1});
  for (int i = 0; i < rects_.Count(); ++i) {
    const TGridRect& r = rects_.Get(i);
    const int c0 = IndexOf(columnEdges_, r.Left), r0 = IndexOf(rowEdges_, r.Top);
    const int colSpan = IndexOf(columnEdges_, r.Right) - c0, rowSpan = IndexOf(rowEdges_, r.Bottom) - r0;
    // A rectangle without area (or outside the container) takes no cell.
    if (colSpan < 1 || rowSpan < 1 || c0 >= ColCount() || r0 >= RowCount()) continue;
    for (int c = c0; c < c0 + colSpan; ++c) {
      for (int rr = r0; rr < r0 + rowSpan; ++rr) {
        TTableCell& cell = Cell(c, rr);
        cell.Occupied = true;
        cell.Printed = false;
      }
    }
    TTableCell& origin = Cell(c0, r0);
    origin.Printed = true;
    origin.Occupied = true;
    origin.ColSpan = colSpan;
    origin.RowSpan = rowSpan;
    origins_[static_cast<size_t>(i)] = {c0, r0};
  }
}

// Each column needs a printed cell of span 1 to state its width, and each row one to state its
// height. If every column has such a cell, those are marked; if even one lacks it, a zero-height
// row is added whose cells state all the widths. Rows work the same way with a zero-width column.
// A single child spanning columns of 100 and 150 leaves neither with such a cell, so the added row
// carries 100 and 150.
void TTableMatrix::Complete() {
  std::vector<TTableCell*> widthCells, heightCells;
  bool everyColumn = true, everyRow = true;
  for (int c = 0; c < ColCount(); ++c) {
    TTableCell* found = nullptr;
    for (int r = 0; r < RowCount() && !found; ++r)
      if (Cell(c, r).Printed && Cell(c, r).ColSpan == 1) found = &Cell(c, r);
    if (found)
      widthCells.push_back(found);
    else
      everyColumn = false;
  }
  for (int r = 0; r < RowCount(); ++r) {
    TTableCell* found = nullptr;
    for (int c = 0; c < ColCount() && !found; ++c)
      if (Cell(c, r).Printed && Cell(c, r).RowSpan == 1) found = &Cell(c, r);
    if (found)
      heightCells.push_back(found);
    else
      everyRow = false;
  }
  // The marking must precede the additions below, because appending to a column can move its cells
  // and invalidate these pointers. Setting Occupied matters when the carrier is an empty cell: it
  // keeps MergeEmptyCells from absorbing it.
  if (everyColumn)
    for (TTableCell* cell : widthCells) cell->WidthFixed = cell->Occupied = true;
  if (everyRow)
    for (TTableCell* cell : heightCells) cell->HeightFixed = cell->Occupied = true;
  if (!everyRow && ColCount() > 0) {
    std::vector<TTableCell> column = cells_.back();
    for (TTableCell& cell : column) {
      cell = TTableCell{cell.Right, cell.Top, cell.Right, cell.Bottom};
      cell.Occupied = true;
    }
    cells_.push_back(std::move(column));
    // Repeating the last edge makes ColCount grow by one with a width of zero. The edges are then
    // no longer distinct, which is harmless to IndexOf because Place has already run.
    columnEdges_.push_back(columnEdges_.back());
    extraColumn_ = ColCount() - 1;
  }
  // Runs after the extra column was added, so that column also gets its bottom cell and the
  // columns stay equally long.
  if (!everyColumn && RowCount() > 0) {
    for (std::vector<TTableCell>& column : cells_) {
      TTableCell cell{column.back().Left, column.back().Bottom, column.back().Right, column.back().Bottom};
      cell.Occupied = true;
      column.push_back(cell);
    }
    rowEdges_.push_back(rowEdges_.back());
    extraRow_ = RowCount() - 1;
  }
}

// Merges empty cells across each row first, then downwards where the spans are equal, which keeps
// each merged area a rectangle. Four empty cells in a two by two block become two cells of column
// span 2, then one that also has row span 2.
void TTableMatrix::MergeEmptyCells() {
  for (int r = 0; r < RowCount(); ++r) {
    for (int c = 0; c + 1 < ColCount(); ++c) {
      TTableCell& first = Cell(c, r);
      if (!first.IsEmpty()) continue;
      int next = c + 1;
      for (; next < ColCount() && Cell(next, r).IsEmpty(); ++next) {
        Cell(next, r).Printed = false;
        ++first.ColSpan;
      }
      // The loop's own increment then moves to the cell that ended the run.
      c = next - 1;
    }
  }
  for (int c = 0; c < ColCount(); ++c) {
    for (int r = 0; r + 1 < RowCount(); ++r) {
      TTableCell& first = Cell(c, r);
      if (!first.IsEmpty()) continue;
      int next = r + 1;
      for (; next < RowCount() && Cell(c, next).IsEmpty() && Cell(c, next).ColSpan == first.ColSpan; ++next) {
        Cell(c, next).Printed = false;
        ++first.RowSpan;
      }
      r = next - 1;
    }
  }
}

int TTableMatrix::SpannedWidth(int col, int span) const {
  // Clamped to the last edge, so a span running past the grid cannot read beyond the list.
  const int last = std::min(col + span, ColCount());
  return columnEdges_[static_cast<size_t>(last)] - columnEdges_[static_cast<size_t>(col)];
}

int TTableMatrix::SpannedHeight(int row, int span) const {
  const int last = std::min(row + span, RowCount());
  return rowEdges_[static_cast<size_t>(last)] - rowEdges_[static_cast<size_t>(row)];
}

std::string TTableMatrix::CellStyle(TElmNode* node, int col, int row, bool heightFixed, bool widthFixed,
                                    int explicitWidth) {
  const bool textLike = node && IsTextLikeElement(node);
  // Nothing in this method pops this level, so it is still open when the text's own td is
  // compiled.
  if (textLike) StyleStacks().PushAll(tkCell);
  // The qualifier is needed: inside this class the plain name means this method, not the shared
  // buffer.
  TStyleBuffer& style = qx::CellStyle();
  style.Reset(tkCell);
  const TTableCell& cell = Cell(col, row);
  const bool docType = CompileSettings().DocTypeLevel != 0;

  const int widthMode = WidthModeStack().Top();
  const int enclosingWidth = WidthNestingStack().Top();
  // In mode 2 an element's cell states no width unless an explicit one is passed; only its span is
  // kept.
  if (explicitWidth == 0 && node && widthMode == 2) {
    if (cell.ColSpan > 1) style.SetAttribute("colspan", std::to_string(cell.ColSpan));
  } else {
    // -1 means no width. An explicit width wins; otherwise only cells chosen by Complete, or those
    // of the added row, state their column's width.
    int width = -1;
    if (explicitWidth > 0)
      width = explicitWidth;
    else if (cell.WidthFixed || row == extraRow_)
      width = cell.Right - cell.Left;
    if (width >= 0) style.SetStyle("width", SizeText(width, widthFixed, widthMode, enclosingWidth));
    if (cell.ColSpan > 1) {
      style.SetAttribute("colspan", std::to_string(cell.ColSpan));
      // Marked width cells have a span of 1, so this spanned width can only coincide with an
      // explicit one, which was set before it.
      if (docType) style.SetStyle("width", SizeText(SpannedWidth(col, cell.ColSpan), false, widthMode, enclosingWidth));
    }
  }

  const int heightMode = HeightModeStack().Top();
  const int enclosingHeight = HeightNestingStack().Top();
  // A node with children states no height outside percent mode, only its row span.
  if (node && node->HasChildElements() && heightMode != 1) {
    if (cell.RowSpan > 1) style.SetAttribute("rowspan", std::to_string(cell.RowSpan));
  } else {
    if (cell.HeightFixed || col == extraColumn_)
      style.SetStyle("height", SizeText(cell.Bottom - cell.Top, heightFixed, heightMode, enclosingHeight));
    if (cell.RowSpan > 1) {
      style.SetAttribute("rowspan", std::to_string(cell.RowSpan));
      if (docType)
        style.SetStyle("height", SizeText(SpannedHeight(row, cell.RowSpan), false, heightMode, enclosingHeight));
    }
  }

  if (node) {
    const bool own = textLike;
    // A text-like element is aligned by its own properties; another node's cell uses its onslip
    // properties.
    SetStackedStyle(style, csTextAlign, LowerCase(GetProp(own ? "align" : "onslip.align", node)));
    SetStackedStyle(style, csVerticalAlign, LowerCase(GetProp(own ? "valign" : "onslip.valign", node)));
    return {};
  }
  return style.GetAttributes(false, true);
}

// --- classification -------------------------------------------------------------------------

bool IsCellOwner(TElmNode* node) {
  const int kind = KindOf(node);
  // Kind 0, a node without an element, lies outside this range and so counts as a cell owner.
  if (kind >= 1 && kind <= 10) return false;
  return !IsTextLikeElement(node);
}

bool IsTextLikeElement(TElmNode* node) {
  const int kind = KindOf(node);
  if (kind == kTextKind || kind == kRichTextKind) return true;
  return kind == kActionKind && SameText(GetProp("kind", node), "text");
}

const std::string& PreparedCellAttributes() {
  return CellAttributes();
}

// --- containers -----------------------------------------------------------------------------

void CompileContainer(TXSLCompiler& compiler) {
  ProcessMessages();
  TXSLPrinter& printer = XSLPrinter();
  TElmNode* node = CurrentElementNode();
  const int kind = KindOf(node);
  const bool page = kind == kPageKind;
  TTableEntryScope table;
  TTableInfo* entry = table.Entry();
  entry->Compact = SameText(GetProp("compact"), "true") ? 1 : 0;
  const TSeperateElements children(node, false);

  if (!page) {
    // Prepared before the container's own leaf is compiled below; under a compact parent the
    // table's size styles are left out.
    PanelStyle().Reset(tkTable);
    if (!TableStack().ParentIsCompact()) ApplyTableSizeStyles(PanelStyle());
  }
  const TElementRect box = node->Rect();
  const int border = ToIntDef(GetProp("border.width"), 0);
  std::unique_ptr<TTableMatrix> matrix;
  if (children.LayoutCount() > 0) {
    TRectList rects;
    for (int i = 0; i < children.LayoutCount(); ++i) {
      const TElementRect& r = children.Layout(i)->Rect();
      rects.Add(r.Left, r.Top, r.Left + r.Width, r.Top + r.Height);
    }
    // A condition's box is its condition panel's.
    const int shrink = kind == kConditionKind ? border : 2 * border;
    matrix = std::make_unique<TTableMatrix>(std::move(rects), box.Width - shrink, box.Height - shrink);
    ReportHiddenChildren(*matrix, children);
  }

  // The container's own element is compiled in two halves around its children: mode 0 before the
  // grid, mode 1 after it. The tail from the first half is held back and printed at the very end.
  compiler.SetEmitMode(0);
  std::string tail;
  CompileLeaf(compiler, tail);
  (void)TakePendingText();

  for (int i = 0; i < children.DefinitionCount(); ++i)
    compiler.CompileElement(children.Definition(i), epConditionalPlain, "");

  if (matrix) TGridPrinter(compiler, *matrix, children, entry, border).Print();

  // Captured instead of printed, because the text belongs in the entry's Hiddens, which fills the
  // place the grid reserved. For a kind that holds no hidden fields the captured text is dropped.
  printer.BeginCapture();
  for (int i = 0; i < children.NonVisualCount(); ++i)
    compiler.CompileElement(children.NonVisual(i), epConditionalPlain, "");
  compiler.SetEmitMode(1);
  const bool holdsHiddens = IsContainerKind(kind) && kind != kCondPanelKind;
  if (holdsHiddens)
    for (int i = 0; i < children.HiddenCount(); ++i)
      compiler.CompileElement(children.Hidden(i), epConditionalPlain, "");
  entry->Hiddens = holdsHiddens ? printer.GetCapture() : std::string();
  printer.EndCapture();

  if (!matrix && !page) PrintEmptyContainerCell(border, TakePendingText());

  compiler.SetEmitMode(1);
  if (page) {
    Print(ElementCode(compiler));
  } else {
    std::string after;
    CompileLeaf(compiler, after);
  }
  // The tail's leading break only parts it from what came before; here it stands on its own line.
  if (StartsWithText(tail, "\x03\x04")) tail.erase(0, 2);
  Print(tail);
}

void PrintEmptyContainerCell(int border, const std::string& content) {
  const TCompileSettings& cs = CompileSettings();
  TElmNode* node = CurrentElementNode();
  const bool condition = KindOf(node) == kConditionKind;
  // The value false is fluid in either mode; auto or an empty value is fluid only when the mode is
  // 1. Anything else is fixed.
  const auto fluid = [](const std::string& value, int mode) {
    const std::string v = LowerCase(value);
    return v == "false" || ((v == "auto" || v.empty()) && mode == 1);
  };
  const bool fluidHeight = fluid(GetProp("fixedheight"), HeightModeStack().Top());
  const bool fluidWidth = fluid(GetProp("fixedwidth"), WidthModeStack().Top());
  const TElementRect box = node ? node->Rect() : kUnfilledRect;
  // A condition gives up both borders in height but one in width: 200 by 100 with a border of 2
  // gives a width of 198 and a height of 96.
  const int height = condition ? box.Height - 2 * border : box.Height;
  const int width = condition ? box.Width - border : box.Width;
  const auto size = [&](bool fluidSize, int value) {
    return fluidSize ? std::string("100%") : std::to_string(value) + (cs.Strict ? "px" : "");
  };
  const std::string h = size(fluidHeight, height), w = size(fluidWidth, width);
  TXSLPrinter& printer = XSLPrinter();
  printer.Indent();
  if (cs.Strict)
    printer.PrintLine("<tr><td style=\"height:" + h + ";width:" + w + ";\">" + content + "</td></tr>");
  else
    printer.PrintLine("<tr><td height=\"" + h + "\" width=\"" + w + "\">" + content + "</td></tr>");
  printer.Outdent();
}

}  // namespace qx
