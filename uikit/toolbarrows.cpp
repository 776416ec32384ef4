/*
 * Spreads toolbars over rows by first fit and rebuilds the top toolbar area to match. The packing
 * works on plain widths and indices, so it needs no widgets; the arranging step measures the bars,
 * packs them and turns the indices back into bars.
 */
#include "uikit/toolbarrows.h"

#include <QGuiApplication>
#include <QMainWindow>
#include <QScreen>
#include <QStyle>
#include <QToolBar>
#include <algorithm>

namespace qx {

int ToolBarRowWidth(const QWidget* window) {
  const QScreen* screen = window ? window->screen() : QGuiApplication::primaryScreen();
  const int available = screen ? screen->availableGeometry().width() : 0;
  return std::max(available, kNarrowestScreenWidth);
}

std::vector<std::vector<int>> PackToolBarRows(const std::vector<int>& widths, int width, int spacing) {
  std::vector<std::vector<int>> rows;
  std::vector<int> used;
  for (int i = 0; i < static_cast<int>(widths.size()); ++i) {
    const int need = widths[i] + spacing;
    // The search starts at the first row for each bar, so a later bar can fill an earlier gap.
    // Widths 300, 500, 200 with width 600 and spacing 10 give the rows {0, 2} and {1}.
    size_t row = 0;
    while (row < rows.size() && used[row] + need > width) ++row;
    if (row == rows.size()) {
      // A bar wider than a row gets one of its own.
      rows.emplace_back();
      used.push_back(0);
    }
    rows[row].push_back(i);
    used[row] += need;
  }
  return rows;
}

void ArrangeToolBarRows(QMainWindow* window, const std::vector<QToolBar*>& bars, int width) {
  if (!window) return;
  // Grows in step with widths, skipping null bars, so that an index from the packing finds its
  // bar.
  std::vector<QToolBar*> placed;
  std::vector<int> widths;
  for (QToolBar* bar : bars) {
    if (!bar) continue;
    placed.push_back(bar);
    widths.push_back(bar->sizeHint().width());
  }
  // Room between bars and at the window's edges.
  const int spacing = 2 * window->style()->pixelMetric(QStyle::PM_ToolBarItemSpacing, nullptr, window) + 4;
  const std::vector<std::vector<int>> rows = PackToolBarRows(widths, width - spacing, spacing);
  // Re-adding a bar moves it to the end of the last row.
  for (QToolBar* bar : bars)
    if (bar) window->removeToolBarBreak(bar);
  for (size_t r = 0; r < rows.size(); ++r) {
    if (r > 0) window->addToolBarBreak(Qt::TopToolBarArea);
    for (int i : rows[r]) window->addToolBar(Qt::TopToolBarArea, placed[static_cast<size_t>(i)]);
  }
}

}  // namespace qx
