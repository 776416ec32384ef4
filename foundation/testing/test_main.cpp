// Main of every test program. CTest's discovery step runs the program without
// CTest's environment, so the offscreen platform is chosen here, before the
// application object exists.
#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <memory>

#include "foundation/uiservices.h"

#ifdef QX_TEST_GUI
#include <QApplication>
using App = QApplication;
#else
#include <QCoreApplication>
using App = QCoreApplication;
#endif

int main(int argc, char** argv) {
  // A test program never reads or writes the settings, documents or projects
  // folder of the person running it: HOME and the XDG folders point into a
  // folder of its own, removed at the end. Caches stay shared so that each
  // program does not rebuild them.
  QTemporaryDir home;
  if (home.isValid()) {
    if (!qEnvironmentVariableIsSet("XDG_CACHE_HOME") && qEnvironmentVariableIsSet("HOME"))
      qputenv("XDG_CACHE_HOME", qgetenv("HOME") + "/.cache");
    qputenv("HOME", home.path().toUtf8());
    qputenv("XDG_CONFIG_HOME", (home.path() + "/.config").toUtf8());
    qputenv("XDG_DATA_HOME", (home.path() + "/.local/share").toUtf8());
  }
  if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  if (!qEnvironmentVariableIsSet("QTWEBENGINE_DISABLE_SANDBOX")) qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
  App app(argc, argv);
  testing::InitGoogleTest(&argc, argv);
  qx::SetUIServices(std::make_unique<qx::RecordingUIServices>());
  return RUN_ALL_TESTS();
}
