#pragma once
// Helpers of the widget tests of the owner-drawn controls: a shown, active
// form (focus and mnemonics only work there) and pixel colours.

#include <gtest/gtest.h>
#include <QApplication>
#include <QCursor>
#include <QImage>
#include <QTest>
#include <QWidget>

#include "foundation/colorutils.h"
#include "foundation/gui/winutils.h"

namespace qx::test {

struct Form {
  QWidget w;
  explicit Form(int width = 400, int height = 300) {
    w.resize(width, height);
    w.show();
    QApplication::setActiveWindow(&w);
    EXPECT_TRUE(QTest::qWaitForWindowActive(&w));
  }
  // Tests that move the pointer put it back where they found it.
  ~Form() { QCursor::setPos(pointer); }
  const QPoint pointer = QCursor::pos();
  template <class C>
  C* Add(int x = 0, int y = 0) {
    auto* c = new C(&w);
    c->move(x, y);
    c->show();
    return c;
  }
};

inline QRgb Pixel(const QImage& img, int x, int y) {
  return img.pixel(x, y) & 0xFFFFFF;
}
inline QRgb Pixel(QWidget* w, int x, int y) {
  return Pixel(w->grab().toImage(), x, y);
}
inline QRgb Rgb(TColor c) {
  return ColorToQColor(c).rgb() & 0xFFFFFF;
}
// Pixels of that colour in the rectangle.
inline int CountPixels(const QImage& img, const QRect& r, QRgb color) {
  int n = 0;
  for (int y = r.top(); y <= r.bottom(); ++y)
    for (int x = r.left(); x <= r.right(); ++x)
      if (img.valid(x, y) && Pixel(img, x, y) == color) ++n;
  return n;
}

}  // namespace qx::test
