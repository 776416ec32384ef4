#pragma once
// The studio's main routine: start-up order, the interactive message loop or
// the unattended batch, and the program's exit status.

#include <string>
#include <vector>

namespace qx {

class TStudioApplication;

// Before the application object exists: when the command line asks for a
// batch and no display is named, the offscreen platform is chosen.
void ChoosePlatformForCommandLine(int argc, char** argv);

// Args without the program name. Answers the exit status: 0, or in build
// mode the batch's status.
int RunStudio(TStudioApplication& app, const std::vector<std::string>& args);

}  // namespace qx
