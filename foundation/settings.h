#pragma once
// The per-user settings folder and its files, one-value INI helpers over them,
// and starting other programs. Every path here is in studio notation
// ("Z:\home\me\..."); folders returned "with \" end in a backslash.

#include <string>
#include <vector>

namespace qx {

// Folder of the running program, with "\". The environment variable
// QX_INSTALL_DIR (a native folder) overrides it, for tests and for running
// from the build tree.
std::string GetProgramFolder();
// The user's home folder, without "\".
std::string GetHomeFolder();
// The XDG documents folder when it exists, else the home folder; without "\".
std::string GetDocumentsFolder();
// $XDG_CONFIG_HOME (when absolute), else the home folder's ".config"; without "\".
std::string GetUserConfigFolder();

// GetUserConfigFolder() + "\Vessar\Quillon Application Studio 6" (no "\" at the end).
std::string GetUserAppDataFolder();
// The settings folder, with "\", created on first use. When it cannot be made
// or written, a per-user folder in the home folder (".Vessar\...") is used;
// when even that fails the user is told once and the first folder is answered
// (each write then reports the file it could not write).
std::string GetSettingsFolder();
// The wizard data folder, found the same way.
std::string GetWizardDataFolder();

std::string GetMainIniPath();       // "main.ini"
std::string GetShortcutsIniPath();  // "shortcuts.ini"
std::string GetPositionsIniPath();  // "positions.ini"
std::string GetPagePosIniPath();    // "pagepos.ini"
std::string GetBarsIniPath();       // "bars_en.ini": toolbar layout of the user-interface language

// One value per call, read from or written to the file at once. An empty file
// name means "main.ini"; a bare file name lies in the settings folder.
std::string ReadIniString(const std::string& section, const std::string& key, const std::string& defaultValue,
                          const std::string& fileName = "");
int ReadIniInteger(const std::string& section, const std::string& key, int defaultValue,
                   const std::string& fileName = "");
// "0" is false, any other number true; Default when missing or not a number.
bool ReadIniBool(const std::string& section, const std::string& key, bool defaultValue,
                 const std::string& fileName = "");
// The writers answer false (and log a warning naming the file) when the file
// could not be written; the old file then stays whole.
bool WriteIniString(const std::string& section, const std::string& key, const std::string& value,
                    const std::string& fileName = "");
bool WriteIniInteger(const std::string& section, const std::string& key, int value, const std::string& fileName = "");
bool WriteIniBool(const std::string& section, const std::string& key, bool value, const std::string& fileName = "");

// Start results: above 32 means started; the failures are the codes below.
enum TStartResult : int {
  srOutOfResources = 0,
  srFileNotFound = 2,
  srPathNotFound = 3,
  srAccessDenied = 5,
  srNoAssociation = 31,
  srStarted = 33,
};

// Starts a program with an argument list; no shell sees the arguments. Without
// a program name, Arguments must hold exactly one document, which the desktop's
// opener opens. A failure raises EqxSafeException with the system's message
// for its code; success answers srStarted. Nothing waits for the program.
int RunProgram(const std::string& programName, const std::vector<std::string>& arguments);
// The message RunProgram raises for a failure code; empty for other codes.
std::string StartResultMessage(int code);
// Hands exactly one file, folder or URL to the desktop's opener, with
// Directory as its working folder when given. Answers a start result; raises nothing.
int ShellOpen(const std::string& fileName, const std::string& directory = "");
// Starts a program with an argument list in the program's own folder; true when it started.
bool RunProcess(const std::string& programFile, const std::vector<std::string>& arguments);
// Opens an existing document with the application the desktop registers for
// its MIME type, ArgumentPrefix (each item one argument) in front of the file;
// false when the file is missing, no application is registered or it did not start.
bool OpenWithAssociatedProgram(const std::string& fileName, const std::vector<std::string>& argumentPrefix = {});
// True when the program exists under the name given or, for a bare name, as an
// executable file in a folder of PATH (also with each extension of PATHEXT when
// that is set and the name has no extension).
bool FindInSearchPath(const std::string& programName);

}  // namespace qx
