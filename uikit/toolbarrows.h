#pragma once
// The rows of a main window's toolbars. Each bar is put, in the given order,
// into the first row that still has room for it, so that no bar is cut at
// the screen's width and a wider screen needs fewer rows. A hidden bar has
// its place too, so that it fits where it appears when it is shown.

#include <vector>

class QMainWindow;
class QToolBar;
class QWidget;

namespace qx {

// The narrowest screen the rows are laid out for.
constexpr int kNarrowestScreenWidth = 1366;

// The width the rows may take: the available width of the window's screen,
// not below kNarrowestScreenWidth.
int ToolBarRowWidth(const QWidget* window);

// Row by row, the bars of Widths (in their order) that fit into Width
// together, each taking its width plus Spacing.
std::vector<std::vector<int>> PackToolBarRows(const std::vector<int>& widths, int width, int spacing);

// Lays the window's top toolbars out in those rows.
void ArrangeToolBarRows(QMainWindow* window, const std::vector<QToolBar*>& bars, int width);

}  // namespace qx
