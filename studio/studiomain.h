#pragma once
// The studio's main routine: start-up order, the interactive message loop or
// the unattended batch, and the program's exit status.

#include <iosfwd>
#include <string>
#include <vector>

namespace qx {

class TStudioApplication;

// Before the application object exists, what needs no window: --help and -h
// print the usage, --projects-folder the folder of the sample projects (made
// on first use), and a build whose project or batch file is missing or cannot
// be read is refused. Answers the exit status, or -1 to start the studio.
int SettleCommandLine(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

// Before the application object exists: when the command line asks for a
// batch and no display is named, the offscreen platform is chosen.
void ChoosePlatformForCommandLine(int argc, char** argv);

// Args without the program name. Answers the exit status: 0, or in build
// mode the batch's status.
int RunStudio(TStudioApplication& app, const std::vector<std::string>& args);

}  // namespace qx
