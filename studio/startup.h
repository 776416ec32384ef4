#pragma once
// The studio's command line and its unattended batch builds. Nothing here
// shows a window: the batch reports through the UI services and writes the
// build log to a stream, so the same code runs in tests and with no display.
//
// Command line: "/C<configuration>", "/B<batch file>", "/Full" (case-
// sensitive; the last of a kind wins) and a project file. An argument that
// names an existing file or folder is a path even when it begins like a
// switch ("/Clients/a.qxpr").

#include <functional>
#include <iosfwd>
#include <string>
#include <vector>

namespace qx {

class TBuildProgress;
class TDepConfig;

struct TCommandLine {
  std::string StartupAtomName;
  // Absolute, studio notation; empty when no existing file was named.
  std::string CmdProjectFile;
  std::string CmdConfigName;
  // As typed.
  std::string CmdBatchFile;
  // "Full" or empty.
  std::string CmdBuildKind;
  // The last candidate project that names no existing file, native and
  // absolute; empty when every candidate was found.
  std::string MissingProjectFile;
  bool BuildMode = false;
  bool OpenProjectAtStart = false;
  // Neither a batch nor a project opened at start shows the splash.
  bool ShowSplash() const { return !BuildMode && !OpenProjectAtStart; }
};

// The studio runs as an unattended batch builder: BuildMode() of
// foundation/buildstate.h, set once at start from the command line.
// The user-interface font every form takes after its stored layout.
extern std::string IdeFontName;
extern int IdeFontSize;

// The program's own command line, as parsed at start.
TCommandLine& StartupCommandLine();

// What the parser asks of the disk: 0 nothing there, 1 a file, 2 a folder.
// Tests stand in for places they cannot make (a folder "/Clients").
using TPathProbe = std::function<int(const std::string& studioPath)>;
int ProbeDisk(const std::string& studioPath);

// Args without the program name, as the system gives them (native paths).
// CurrentFolder: studio notation with a trailing backslash. Keeps
// CmdBuildKind of an earlier call, as the old parser did.
void ParseCommandLine(TCommandLine& line, const std::vector<std::string>& args, const std::string& currentFolder,
                      const TPathProbe& probe = ProbeDisk);
// The usage of the command line, the batch file, the lines the batch writes
// and the exit statuses, as --help prints it.
std::string CommandLineUsage();
// A build asked for on the command line (a configuration with /C, or a batch
// with /B) that cannot start: its project or batch file is missing or cannot
// be read. Writes why to Err and answers bsNotRun; bsSucceeded when the
// start-up can go on. Needs no window and no display.
int CheckBuildRequest(const TCommandLine& line, const std::string& currentFolder, std::ostream& err);

// The name after "\n" in the first argument, trimmed; empty when none.
std::string StartupAtomArgument(const std::vector<std::string>& args);
// The current folder of the process in studio notation with "\".
std::string CurrentFolderPath();

// The system's user-interface font at size 8, overridden by main.ini [IDE]
// "Font.Name" and "Font.Size" when main.ini exists.
void ChooseIdeFont();

// --- batch builds ---

// One line of a batch file: blank lines and lines whose very first character
// is "#" are none. The project text ends at the first "/C" that follows a
// blank or tab; without one the line's configuration is DefaultConfig.
struct TBatchLine {
  std::string Project;
  std::string Config;
};
bool ParseBatchLine(const std::string& line, const std::string& defaultConfig, TBatchLine& out);

// How a batch ended, as the program's exit status.
enum TBatchStatus : int {
  bsSucceeded = 0,
  // A build counted errors, was aborted or did not start.
  bsBuildFailed = 1,
  // The batch could not run as asked: batch file, project or configuration
  // missing, project not opened, an exception.
  bsNotRun = 2,
};

// What the batch needs of the project controller and the build engine.
struct TBatchHost {
  // Opens the project file (studio notation); false when it is not open afterwards.
  std::function<bool(const std::string& projectFile)> OpenProject;
  // The open project's configuration of that name, or nil.
  std::function<TDepConfig*(const std::string& name)> FindConfiguration;
  // Runs one build inside the batch's dialog; false when it did not start.
  std::function<bool(TDepConfig* config, bool fullBuild)> Build;
  // Whether the last build counted errors or was aborted.
  std::function<bool()> LastBuildFailed;
};

struct TBatchRun {
  std::vector<std::string> Lines;
  // A file of the folder relative project paths start from (the batch file,
  // or the current folder followed by a backslash).
  std::string BaseFolder;
  std::string DefaultConfig;
  bool FullBuild = false;
};

// Builds every line in order inside one dialog. Each line's rows go to Out
// as "latestBuild.log" lines when its build ends, its error rows also to Err
// as plain text; then the summary row. A missing project or configuration,
// or a project that does not open, ends the batch. Never throws.
TBatchStatus RunBatchBuilds(const TBatchRun& run, TBuildProgress& dialog, const TBatchHost& host, std::ostream& out,
                            std::ostream& err);

// One row of the build log as "latestBuild.log" holds it (without the line end).
std::string BuildLogLine(int image, const std::string& kindCode, const std::string& text);

// Reads the batch file named on the command line: the lines, the base folder.
// False after reporting "Cannot load batch file " + the expanded name (missing)
// or "Error in compiling with batch file " + the name as typed (unreadable).
bool LoadBatchFile(const std::string& typedName, const std::string& currentFolder, TBatchRun& run);

}  // namespace qx
