/*
 * Keeps the program's own cursors in a table by number and does the start-up work of the user
 * interface. InitProjectSubUtils fills the table and sets the caption colours in separate steps,
 * and DoneProjectSubUtils empties the table again.
 */
#include "foundation/gui/startup.h"

#include <QPainter>
#include <QPixmap>
#include <cstdio>
#include <exception>
#include <map>

#include "foundation/gui/winutils.h"
#include "foundation/resourceguard.h"

namespace qx {

namespace {

std::map<int, QCursor>& cursors() {
  static std::map<int, QCursor> c;
  return c;
}

// Cross hairs with a small element box beside them: the palette element
// waiting to be placed.
QCursor insertElementCursor() {
  QPixmap pm(32, 32);
  pm.fill(Qt::transparent);
  QPainter p(&pm);
  // A wide white line under a thin black one keeps the cross visible on dark and light ground.
  p.setPen(QPen(Qt::white, 3));
  p.drawLine(8, 0, 8, 16);
  p.drawLine(0, 8, 16, 8);
  p.setPen(QPen(Qt::black, 1));
  p.drawLine(8, 0, 8, 16);
  p.drawLine(0, 8, 16, 8);
  p.fillRect(14, 14, 14, 10, Qt::white);
  p.drawRect(14, 14, 14, 10);
  p.end();
  // The hot spot is where the two lines cross.
  return QCursor(pm, 8, 8);
}

template <class Fn>
void step(const char* what, Fn fn) {
  // A standard exception ends just its own step; the later ones still run.
  try {
    fn();
  } catch (const std::exception& e) {
    std::fprintf(stderr, "start-up step %s skipped: %s\n", what, e.what());
  }
}

}  // namespace

QCursor ScreenCursor(int id) {
  const auto it = cursors().find(id);
  // An unknown number gives the arrow, as does any number after DoneProjectSubUtils.
  return it == cursors().end() ? QCursor(Qt::ArrowCursor) : it->second;
}

void RegisterScreenCursor(int id, const QCursor& cursor) {
  cursors()[id] = cursor;
}

bool IsScreenCursorRegistered(int id) {
  return cursors().count(id) > 0;
}

void InitProjectSubUtils() {
  step("os code", [] { SetUnitOSCode(GetOSCodeNow()); });
  step("cursors", [] {
    cursors()[crHandPointer] = QCursor(Qt::PointingHandCursor);
    cursors()[crInsertPaletteElement] = insertElementCursor();
  });
  step("caption colours", [] {
    InstallPaletteSystemColors();
    ReadGradientCaptionsSetting();
    UpdateCaptionColors();
  });
  // The free-resource meter of the old family has nothing to set up here.
}

void DoneProjectSubUtils() {
  cursors().clear();
}

}  // namespace qx
