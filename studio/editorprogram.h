#pragma once
// Starting the stand-alone editor program on a file: the program beside the
// studio (or, run from the build tree, in its own folder there), the file,
// "line:column" and the new-window switch as separate arguments, in the
// file's folder. Nothing is waited for.

#include <string>
#include <vector>

namespace qx {

// The editor program's path (drive form) the studio uses.
std::string EditorProgramPath();

struct TEditorStart {
  std::string Program;  // native
  std::vector<std::string> Arguments;
  std::string WorkingDir;  // native; empty for a file without a folder
};
// Raises EqxSafeException "File: '%s' can not be found." and
// "qxedit.exe can not be located at '%s'."; ShiftHeld leaves out "-nw".
TEditorStart PrepareEditorStart(const std::string& fileName, int line, int column, bool shiftHeld);
// Reads the Shift key and starts the editor; raises as PrepareEditorStart.
void OpenInEditorProgram(const std::string& fileName, int line, int column);

}  // namespace qx
