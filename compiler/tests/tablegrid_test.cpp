// The layout grid: children at absolute rectangles cut into columns and rows
// with spans, the cells that carry the sizes, the completion row and column,
// merged empty cells, overlaps, and the cell styles by width and height mode.
#include "compiler/tablegrid.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "compiler/tests/emitfixture.h"

namespace qx {
namespace {

// Rows separated by " / "; each printed cell as o (occupied) or e (empty),
// ColSpan x RowSpan and the flags w (width fixed) and h (height fixed); "-" for
// a covered cell.
std::string Dump(const TTableMatrix& m) {
  std::string out;
  for (int r = 0; r < m.RowCount(); ++r) {
    if (r > 0) out += " / ";
    for (int c = 0; c < m.ColCount(); ++c) {
      if (c > 0) out += " ";
      const TTableCell& cell = m.Cell(c, r);
      if (!cell.Printed) {
        out += "-";
        continue;
      }
      out += std::string(cell.Occupied ? "o" : "e") + std::to_string(cell.ColSpan) + "x" +
             std::to_string(cell.RowSpan) + (cell.WidthFixed ? "w" : "") + (cell.HeightFixed ? "h" : "");
    }
  }
  return out;
}

struct GridCase {
  const char* name;
  int width, height;
  std::vector<TGridRect> rects;
  std::string cells;
  int extraColumn, extraRow;
};

TTableMatrix Build(const GridCase& c) {
  TRectList rects;
  for (const TGridRect& r : c.rects) rects.Add(r.Left, r.Top, r.Right, r.Bottom);
  return TTableMatrix(std::move(rects), c.width, c.height);
}

TEST(TableGrid, ChildrenBecomeCellsWithSpans) {
  const GridCase cases[] = {
      {"two side by side leave the last column a single empty cell",
       300,
       50,
       {{0, 0, 100, 50}, {100, 0, 200, 50}},
       "o1x1wh o1x1w o1x1w",
       -1,
       -1},
      {"a column without a one-column cell gets a zero-height last row",
       200,
       100,
       {{0, 0, 150, 50}, {50, 50, 200, 100}},
       "o2x1h - e1x1 / o1x1h o2x1 - / o1x1 o1x1 o1x1",
       -1,
       2},
      {"a row without a one-row cell gets a zero-width last column",
       100,
       200,
       {{0, 0, 50, 150}, {50, 50, 100, 200}},
       "o1x2w o1x1w o1x1 / - o1x2 o1x1 / e1x1 - o1x1",
       2,
       -1},
      {"empty cells of equal spans merge across and down",
       300,
       150,
       {{0, 0, 100, 50}, {100, 0, 200, 50}, {200, 0, 300, 50}, {0, 50, 100, 100}, {0, 100, 100, 150}},
       "o1x1wh o1x1w o1x1w / o1x1h e2x2 - / o1x1h - -",
       -1,
       -1},
      {"an empty run over rows of different column spans stays apart",
       300,
       150,
       {{0, 0, 100, 50},
        {100, 0, 200, 50},
        {200, 0, 300, 50},
        {0, 50, 100, 100},
        {0, 100, 100, 150},
        {200, 100, 300, 150}},
       "o1x1wh o1x1w o1x1w / o1x1h e2x1 - / o1x1h e1x1 o1x1",
       -1,
       -1},
      {"a later rectangle covering an earlier origin hides it",
       200,
       50,
       {{50, 0, 150, 50}, {0, 0, 100, 50}},
       "o2x1h - - e1x1 / o1x1 o1x1 o1x1 o1x1",
       -1,
       1},
      {"a later origin inside an earlier rectangle is printed again",
       200,
       50,
       {{0, 0, 200, 50}, {100, 0, 200, 50}},
       "o2x1h o1x1 / o1x1 o1x1",
       -1,
       1},
      {"a rectangle without area takes no cell",
       100,
       50,
       {{0, 0, 100, 50}, {40, 10, 40, 30}},
       "o2x3 - o1x1 / - - o1x1 / - - o1x1 / o1x1 o1x1 o1x1",
       2,
       3},
  };
  for (const GridCase& c : cases) {
    const TTableMatrix m = Build(c);
    EXPECT_EQ(Dump(m), c.cells) << c.name;
    EXPECT_EQ(m.ExtraColumnIndex(), c.extraColumn) << c.name;
    EXPECT_EQ(m.ExtraRowIndex(), c.extraRow) << c.name;
  }
}

TEST(TableGrid, EdgesComeFromTheChildrenAndTheContainer) {
  TRectList rects;
  rects.Add(20, 10, 120, 40);
  TTableMatrix m(std::move(rects), 300, 100);
  // Columns 0-20-120-300 and rows 0-10-40-100.
  ASSERT_EQ(m.ColCount(), 3);
  ASSERT_EQ(m.RowCount(), 3);
  EXPECT_EQ(m.TotalWidth(), 300);
  const TTableCell& child = m.Cell(1, 1);
  EXPECT_EQ((std::vector<int>{child.Left, child.Top, child.Right, child.Bottom}), (std::vector<int>{20, 10, 120, 40}));
  int col = 0, row = 0;
  ASSERT_TRUE(m.Origin(0, col, row));
  EXPECT_EQ(col, 1);
  EXPECT_EQ(row, 1);

  // A container without a size ends at its children.
  TRectList loose;
  loose.Add(0, 0, 80, 30);
  EXPECT_EQ(TTableMatrix(std::move(loose), -1, -1).TotalWidth(), 80);
}

class CellStyleTest : public test::EmitTest {
protected:
  void TearDown() override {
    CompileSettings().DocTypeLevel = 0;
    test::EmitTest::TearDown();
  }
  // The cell buffer's attributes after Fill, on a level of its own that repeats no inherited value.
  static std::string Styled(const std::function<std::string()>& fill) {
    StyleStacks().PushAll(tkNone);
    std::string text = fill();
    if (text.empty()) text = CellStyle().GetAttributes(false, true);
    StyleStacks().PopAll(0);
    return text;
  }
  // The style of an empty cell under the given width mode and enclosing width.
  static std::string EmptyCell(TTableMatrix& m, int col, int row, int widthMode, int enclosing, bool fixed) {
    WidthModeStack().Push(widthMode);
    WidthNestingStack().Push(enclosing);
    const std::string style = Styled([&] { return m.CellStyle(nullptr, col, row, fixed, fixed, 0); });
    WidthNestingStack().Pop();
    WidthModeStack().Pop();
    return style;
  }
};

TEST_F(CellStyleTest, WidthsAreFixedPixelsOrSharesOfTheRow) {
  TRectList rects;
  rects.Add(0, 0, 150, 20);
  rects.Add(150, 0, 300, 20);
  rects.Add(0, 20, 300, 40);
  TTableMatrix m(std::move(rects), 300, 40);
  const std::string percent = kPercentMarker;
  // The cells of the first row carry the column widths and its first the row height.
  EXPECT_EQ(EmptyCell(m, 0, 0, 1, 600, false), " width=\"25" + percent + "\" height=\"20\"");
  EXPECT_EQ(EmptyCell(m, 0, 0, 1, 600, true), " width=\"150\" height=\"20\"");
  EXPECT_EQ(EmptyCell(m, 0, 0, 0, 600, false), " width=\"150\" height=\"20\"");
  EXPECT_EQ(EmptyCell(m, 1, 0, 1, 0, false), " width=\"150\"");
  EXPECT_EQ(EmptyCell(m, 0, 1, 0, 600, false), " colspan=\"2\" height=\"20\"");
  CompileSettings().DocTypeLevel = 4;
  EXPECT_EQ(EmptyCell(m, 0, 1, 1, 600, false), " colspan=\"2\" style=\"width:50" + percent + "; height:20px\"");
}

TEST_F(CellStyleTest, ElementsKeepTheirStyleInTheCellBuffer) {
  TBaseElement* button = Add(panel, "B1", test::kButton);
  Set(button, "onslip.align", "Center");
  TBaseElement* inner = Add(panel, "P2", test::kPanel);
  Add(inner, "B2", test::kButton);
  TRectList rects;
  rects.Add(0, 0, 100, 50);
  rects.Add(100, 0, 200, 20);
  TTableMatrix m(std::move(rects), 200, 50);
  TElmNode* buttonNode = MakeCurrent(button);
  TElmNode* innerNode = MakeCurrent(inner);

  // No size mode: a leaf writes only its span; the answer is left to its own td.
  WidthModeStack().Push(2);
  EXPECT_EQ(Styled([&] {
              EXPECT_EQ(m.CellStyle(buttonNode, 0, 0, true, true, 0), "");
              return std::string();
            }),
            " rowspan=\"2\" align=\"center\"");
  WidthModeStack().Pop();
  // An explicit width wins; a container with children and a fixed height mode gets only its row span.
  EXPECT_EQ(Styled([&] { return m.CellStyle(buttonNode, 0, 0, true, true, 90); }),
            " width=\"90\" rowspan=\"2\" align=\"center\"");
  EXPECT_EQ(Styled([&] { return m.CellStyle(innerNode, 0, 0, true, true, 0); }), " width=\"100\" rowspan=\"2\"");
}

}  // namespace
}  // namespace qx
