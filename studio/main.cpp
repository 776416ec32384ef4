// qxstudio, the studio.
#include <iostream>
#include <string>
#include <vector>

#include "studio/appevents.h"
#include "studio/studiomain.h"

int main(int argc, char** argv) {
  {
    // Answered before any window or display is needed.
    const std::vector<std::string> given(argv + 1, argv + argc);
    // A result of zero or more ends the program with that exit code; a negative one lets the
    // studio start.
    const int status = qx::SettleCommandLine(given, std::cout, std::cerr);
    if (status >= 0) return status;
  }
  // Must precede the application object, whose constructor loads Qt's platform plugin.
  qx::ChoosePlatformForCommandLine(argc, argv);
  qx::TStudioApplication app(argc, argv);
  QApplication::setApplicationVersion(QX_STUDIO_VERSION);
  std::vector<std::string> args;
  for (int i = 1; i < argc; ++i) args.emplace_back(argv[i]);
  return qx::RunStudio(app, args);
}
