// Main of every test program. CTest's discovery step runs the program without
// CTest's environment, so the offscreen platform is chosen here, before the
// application object exists.
#include <gtest/gtest.h>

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
  if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  if (!qEnvironmentVariableIsSet("QTWEBENGINE_DISABLE_SANDBOX")) qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
  App app(argc, argv);
  testing::InitGoogleTest(&argc, argv);
  qx::SetUIServices(std::make_unique<qx::RecordingUIServices>());
  return RUN_ALL_TESTS();
}
