// qxstudio, the studio.
#include <string>
#include <vector>

#include "studio/appevents.h"
#include "studio/studiomain.h"

int main(int argc, char** argv) {
  qx::ChoosePlatformForCommandLine(argc, argv);
  qx::TStudioApplication app(argc, argv);
  QApplication::setApplicationVersion(QX_STUDIO_VERSION);
  std::vector<std::string> args;
  for (int i = 1; i < argc; ++i) args.emplace_back(argv[i]);
  return qx::RunStudio(app, args);
}
