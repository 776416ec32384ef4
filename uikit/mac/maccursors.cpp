#include "uikit/mac/maccursors.h"

#include <QGuiApplication>
#include <QPainter>
#include <QPixmap>

#include "foundation/gui/startup.h"

namespace qx {

namespace {

// A pipette, its tip at the bottom-left corner where the colour is taken.
QCursor pickerCursor() {
  QPixmap pm(32, 32);
  pm.fill(Qt::transparent);
  QPainter p(&pm);
  p.setRenderHint(QPainter::Antialiasing, false);
  const QPolygon body({{1, 14}, {10, 5}, {12, 7}, {3, 16}});
  p.setPen(Qt::black);
  p.setBrush(Qt::white);
  p.drawPolygon(body);
  p.setBrush(Qt::black);
  p.drawPolygon(QPolygon({{9, 3}, {11, 1}, {16, 6}, {14, 8}}));
  p.drawLine(0, 16, 1, 15);
  p.end();
  return QCursor(pm, 0, 16);
}

}  // namespace

QCursor MacCursor(TCursor cursor) {
  switch (cursor) {
    case crDefault:
    case crArrow: return QCursor(Qt::ArrowCursor);
    case crCross: return QCursor(Qt::CrossCursor);
    case crIBeam: return QCursor(Qt::IBeamCursor);
    case crSizeNESW: return QCursor(Qt::SizeBDiagCursor);
    case crSizeNS: return QCursor(Qt::SizeVerCursor);
    case crSizeNWSE: return QCursor(Qt::SizeFDiagCursor);
    case crSizeWE: return QCursor(Qt::SizeHorCursor);
    case crUpArrow: return QCursor(Qt::UpArrowCursor);
    case crHourGlass: return QCursor(Qt::WaitCursor);
    case crNo: return QCursor(Qt::ForbiddenCursor);
    case crHandPoint: return QCursor(Qt::PointingHandCursor);
    case crSizeAll: return QCursor(Qt::SizeAllCursor);
    case crColorPicker: {
      // Made once, on first use; without a screen the cross stands in.
      if (!qGuiApp) return QCursor(Qt::CrossCursor);
      // Never freed: its picture must not be destroyed after the application object.
      static const QCursor* picker = new QCursor(pickerCursor());
      return *picker;
    }
    default: return cursor > 0 ? ScreenCursor(cursor) : QCursor(Qt::ArrowCursor);
  }
}

}  // namespace qx
