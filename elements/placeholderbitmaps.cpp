/*
 * Draws the built-in pictures in code and hands them out by name from a cache. A request goes
 * through ElementResourceBitmap to make, which picks the drawing function and then removes the key
 * colour, read from the bottom-left pixel. A drawing on the magenta canvas must therefore leave
 * that corner untouched and not use magenta itself. The painters keep antialiasing off, as is
 * QPainter's default; blended edges would no longer equal the key colour and would stay as a pink
 * fringe.
 */
#include "elements/placeholderbitmaps.h"

#include <QPainter>
#include <QPolygon>
#include <map>

#include "uikit/bitmaps.h"

namespace qx {
namespace {

constexpr QRgb kMagenta = 0xFFFF00FF;

QImage canvas(int w, int h) {
  QImage img(w, h, QImage::Format_RGB32);
  img.fill(kMagenta);
  return img;
}

QImage noPicture() {
  QImage img(47, 36, QImage::Format_RGB32);
  img.fill(QColor(0xD4, 0xD0, 0xC8));
  QPainter p(&img);
  // A small landscape: sky, hills and a sun, the sign of a missing picture.
  p.fillRect(6, 5, 35, 26, QColor(0xFF, 0xFF, 0xFF));
  p.setPen(QColor(0x80, 0x80, 0x80));
  // With a one-pixel pen drawRect covers one pixel more than its width and height, so 34 x 25
  // frames the 35 x 26 white area exactly.
  p.drawRect(6, 5, 34, 25);
  p.setPen(Qt::NoPen);
  p.setBrush(QColor(0xFF, 0xCC, 0x00));
  p.drawEllipse(28, 8, 7, 7);
  p.setBrush(QColor(0x40, 0xA0, 0x40));
  p.drawPolygon(QPolygon({QPoint(7, 30), QPoint(17, 16), QPoint(25, 26), QPoint(30, 21), QPoint(40, 30)}));
  return img;
}

QImage htmlIcon() {
  QImage img = canvas(41, 52);
  QPainter p(&img);
  p.setPen(QColor(0x40, 0x60, 0xA0));
  p.setBrush(QColor(0xC8, 0xE0, 0xFF));
  p.drawRect(2, 1, 36, 49);
  p.setPen(QColor(0xA0, 0xA0, 0xA0));
  // Draws eight text lines, at y = 10, 15 and so on to 45, between the two angle brackets.
  for (int y = 10; y < 46; y += 5) p.drawLine(13, y, 27, y);
  QPen dark(QColor(0x00, 0x00, 0x80));
  dark.setWidth(2);
  p.setPen(dark);
  p.drawPolyline(QPolygon({QPoint(10, 20), QPoint(5, 25), QPoint(10, 30)}));
  p.drawPolyline(QPolygon({QPoint(30, 20), QPoint(35, 25), QPoint(30, 30)}));
  return img;
}

QImage smallIcon(const std::string& name) {
  QImage img = canvas(14, 14);
  QPainter p(&img);
  if (name == "SMALL_SCRIPTICON") {
    p.setPen(QColor(0x20, 0x60, 0xA0));
    p.setBrush(QColor(0xA0, 0xD0, 0xFF));
    p.drawRect(2, 1, 9, 11);
    p.drawLine(4, 4, 9, 4);
    p.drawLine(4, 7, 9, 7);
  } else if (name == "SMALL_DUMMYICON") {
    p.fillRect(1, 1, 12, 12, QColor(0xFF, 0xFF, 0xFF));
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0xC3, 0xB0, 0x91));
    p.drawPolygon(QPolygon({QPoint(13, 1), QPoint(13, 13), QPoint(1, 13)}));
    p.fillRect(1, 1, 2, 2, QColor(0x00, 0x80, 0x00));
    p.fillRect(11, 11, 2, 2, QColor(0x00, 0x80, 0x00));
  } else if (name == "SMALL_XSLICON" || name == "SMALL_XSLTEMPLATEICON") {
    QPen pen(QColor(0x80, 0x00, 0x80));
    pen.setWidth(2);
    p.setPen(pen);
    // The two strokes mirror each other around x = 7.
    p.drawPolyline(QPolygon({QPoint(5, 2), QPoint(1, 7), QPoint(5, 12)}));
    p.drawPolyline(QPolygon({QPoint(9, 2), QPoint(13, 7), QPoint(9, 12)}));
  } else if (name == "SMALL_CSSICON") {
    p.fillRect(1, 1, 12, 12, QColor(0xFF, 0xFF, 0xFF));
    p.setPen(QColor(0x80, 0x00, 0x80));
    p.drawRect(1, 1, 11, 11);
    QPen pen(QColor(0x80, 0x00, 0x80));
    pen.setWidth(2);
    p.setPen(pen);
    // Qt counts arc angles in sixteenths of a degree. The arc starts at 45 degrees and runs 270
    // counter-clockwise, which leaves the right side open like a letter C.
    p.drawArc(4, 4, 6, 6, 45 * 16, 270 * 16);
    p.fillRect(0, 0, 2, 2, QColor(0x00, 0x80, 0x00));
    p.fillRect(12, 12, 2, 2, QColor(0x00, 0x80, 0x00));
  } else {
    return {};
  }
  return img;
}

QImage activexIcon() {
  QImage img = canvas(32, 32);
  QPainter p(&img);
  p.setPen(QColor(0x00, 0x00, 0x80));
  p.setBrush(QColor(0xE0, 0xE0, 0xE0));
  p.drawRect(3, 3, 25, 25);
  p.setBrush(QColor(0x00, 0x80, 0xC0));
  p.drawEllipse(8, 8, 15, 15);
  p.setPen(QColor(0xFF, 0xFF, 0xFF));
  p.drawLine(12, 12, 19, 19);
  p.drawLine(19, 12, 12, 19);
  return img;
}

QImage make(const std::string& name) {
  QImage img;
  // Returns before the colour removal: the bottom-left pixel here is the grey field, which would
  // be taken for the key colour.
  if (name == "IMAGE_NOPICTURE")
    return noPicture();  // drawn opaque, the frame around it is the simulator's
  else if (name == "DEFAULT_HTMLICON")
    img = htmlIcon();
  else if (name == "QX_ACTIVEX_ICON")
    img = activexIcon();
  else
    img = smallIcon(name);
  // An unknown name ends here as a null image, before a corner pixel is read from it.
  if (img.isNull()) return img;
  return WithoutColor(img, TransparentColorOf(img));
}

}  // namespace

const QImage& ElementResourceBitmap(const std::string& name) {
  // GUI thread only, like every simulator.
  static std::map<std::string, QImage> cache;
  auto it = cache.find(name);
  // The find comes first so that make runs once per name, null results included. Nodes of a
  // std::map don't move on insertion, so references handed out earlier stay valid.
  if (it == cache.end()) it = cache.emplace(name, make(name)).first;
  return it->second;
}

}  // namespace qx
