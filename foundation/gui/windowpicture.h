#pragma once
// The picture of a window for the help pages, with a caption bar drawn in the
// style of the studio's pictures, which the offscreen platform does not draw.
// Used by the programs that make those pictures.

#include <QApplication>
#include <QFontMetrics>
#include <QImage>
#include <QPainter>
#include <QWidget>

namespace qx {

inline QImage FramedWindowPicture(QWidget* window) {
  const QImage body = window->grab().toImage().convertToFormat(QImage::Format_RGB888);
  const int bar = QFontMetrics(QApplication::font()).height() + 10;
  QImage framed(body.width() + 2, body.height() + bar + 1, QImage::Format_RGB888);
  framed.fill(QColor(0x2f, 0x5f, 0x9a));
  QPainter painter(&framed);
  painter.drawImage(1, bar, body);
  QFont font = QApplication::font();
  font.setBold(true);
  painter.setFont(font);
  painter.setPen(Qt::white);
  painter.drawText(QRect(8, 0, framed.width() - 16, bar), Qt::AlignVCenter | Qt::AlignLeft, window->windowTitle());
  return framed;
}

}  // namespace qx
