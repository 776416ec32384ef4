#pragma once
// A page form with a design surface and the element factory, shown offscreen
// so that the simulators have their windows; helpers to create simulators by
// class name, to write element properties the controller's way and to read
// pixels of a simulator's picture.

#include <gtest/gtest.h>
#include <QApplication>
#include <QImage>
#include <QWidget>
#include <string>

#include "elements/designholder.h"
#include "elements/elementcontrols.h"
#include "elements/elementmap.h"
#include "foundation/gui/winutils.h"

namespace qx::test {

struct SimFixture : ::testing::Test {
  QWidget form;
  TDesignHolder* holder = new TDesignHolder(&form);
  TEDesignController* controller = new TEDesignController(&form);

  SimFixture() {
    form.resize(800, 600);
    holder->resize(800, 600);
    form.show();
  }

  template <class T>
  T* Create(const char* className, QPoint at = QPoint(10, 10)) {
    RegisterClass(className);
    QWidget* w = controller->CreateElement(holder, className, at);
    EXPECT_NE(w, nullptr) << className;
    T* sim = qobject_cast<T*>(w);
    EXPECT_NE(sim, nullptr) << className;
    if (w) w->show();
    QApplication::processEvents();
    return sim;
  }

  // The controller's road for one property value of the element.
  static void Set(QObject* control, const std::string& path, const std::string& value) {
    SetElementPropertyText(control, path, value);
  }

  static QImage Grab(QWidget* w) { return w->grab().toImage().convertToFormat(QImage::Format_RGB32); }

  static QRgb Rgb(TColor c) { return ColorToQColor(c).rgb() | 0xFF000000u; }
  static QRgb Pixel(const QImage& image, int x, int y) { return image.pixel(x, y) | 0xFF000000u; }
};

}  // namespace qx::test
