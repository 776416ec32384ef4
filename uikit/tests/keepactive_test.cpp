/*
 * Checks that a window can be held in its active colours and gets its former palette state back on
 * release. Only a visible window can be held.
 */
#include "uikit/keepactive.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>
#include <QTreeWidget>

namespace qx {
namespace {

// While held, the inactive colours are the active ones, for the window and
// the children that inherit its colours; released, the window has its own again.
TEST(KeepActiveLook, TheHeldWindowKeepsTheActiveColoursUntilReleased) {
  QWidget window;
  auto* tree = new QTreeWidget(&window);
  QPalette own = window.palette();
  own.setColor(QPalette::Active, QPalette::Highlight, QColor(10, 20, 200));
  own.setColor(QPalette::Inactive, QPalette::Highlight, QColor(200, 200, 200));
  // The first pass gives the window a palette of its own, the second leaves it without one.
  // Release has to restore either state, which WA_SetPalette tells apart.
  for (const bool ownPalette : {true, false}) {
    SCOPED_TRACE(ownPalette);
    if (ownPalette) window.setPalette(own);
    const QPalette before = window.palette();
    // The window must be visible before Hold, which ignores a hidden one.
    window.show();
    TKeepActiveLook keep;
    keep.Hold(&window);
    EXPECT_EQ(keep.Held(), &window);
    for (QWidget* w : {&window, static_cast<QWidget*>(tree)})
      EXPECT_EQ(w->palette().color(QPalette::Inactive, QPalette::Highlight),
                before.color(QPalette::Active, QPalette::Highlight));
    keep.Release();
    EXPECT_EQ(keep.Held(), nullptr);
    EXPECT_EQ(window.palette().color(QPalette::Inactive, QPalette::Highlight),
              before.color(QPalette::Inactive, QPalette::Highlight));
    EXPECT_EQ(window.testAttribute(Qt::WA_SetPalette), ownPalette);
    window.hide();
    // An empty palette removes the window's own one, so the second pass starts without it.
    window.setPalette(QPalette());
  }
}

TEST(KeepActiveLook, AHiddenOrMissingWindowIsLeftAlone) {
  QWidget window;
  TKeepActiveLook keep;
  keep.Hold(nullptr);
  keep.Hold(&window);
  EXPECT_EQ(keep.Held(), nullptr);
  EXPECT_FALSE(window.testAttribute(Qt::WA_SetPalette));
}

}  // namespace
}  // namespace qx
