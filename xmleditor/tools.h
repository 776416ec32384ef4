#pragma once
// The user's tools: outside programs started from the Tools menu on the
// active document. The list lives in the editor's settings file, read on
// first use and written when the program ends.
//
// A tool starts with an argument list, never through a shell: its parameter
// text is split into arguments the way a command line is (blanks separate,
// double quotes group), and only then are the placeholders filled in, each
// inside its own argument, so a file name stays one argument whatever it
// holds (foundation/commandargs.h has the placeholders).
// The file names handed to a tool are native ones: the tool is a program of
// this system.

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "foundation/commandargs.h"

namespace qx {

struct TCommandItem {
  std::string Caption, Application, WorkingDir, Parameters;
  // Read and written back as stored; the editor never sets it.
  bool OnExplorer = false;
};

class TCommandList {
public:
  TCommandItem* Add();
  void Clear();
  int Count() const { return static_cast<int>(items_.size()); }
  // None outside 0..Count-1.
  TCommandItem* GetCommand(int index) const;

  // Section "CommandList" with "Count", one section "Command_<n>" per tool
  // from 1. Errors are logged; what was read stays.
  void LoadFromIni(const std::string& fileName);
  // Erases the sections of the count stored before.
  void SaveToIni(const std::string& fileName) const;

private:
  std::vector<std::unique_ptr<TCommandItem>> items_;
};

// The program's one list, read from the settings file on first use.
TCommandList& GetCommandList();
// Written when the program ends.
void SaveCommandList();

struct TToolLaunch {
  std::string Program;  // native; a bare name as found along the search path
  std::vector<std::string> Arguments;
  std::string WorkingDir;  // native; empty: the editor's current folder
};

// What starting the tool on the file means; none when its application is not found.
std::optional<TToolLaunch> PrepareTool(const TCommandItem& tool, const std::string& fileName);
// Starts it without waiting; false (and a log line) when it did not start.
bool StartTool(const TToolLaunch& launch);

}  // namespace qx
