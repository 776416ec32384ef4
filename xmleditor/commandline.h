#pragma once
// The editor's command line: a file, optionally a line with ":" and a column,
// and optionally the new-window switch "nw", "new" or "newwindow" (any case,
// with one "-" or "/" in front or none) asking a running editor to open the
// file. Argument 0 is the program.

#include <QStringList>
#include <optional>
#include <string>

namespace qx {

struct TCommandLineFile {
  std::string FileName;  // absolute, in studio notation
  int Line = -1;         // -1 when not given or no number
  int Column = -1;
};

// The file of argument 1 when it exists, with the line and column of argument 2.
std::optional<TCommandLineFile> CommandLineFile(const QStringList& arguments);

// Line and column of "12:5", "12" or anything else (-1 for a part that is no number).
void ParseLineColumn(const QString& text, int& line, int& column);

// Argument 1 names an existing file and a later argument is the switch.
bool IsNewWindowRequest(const QStringList& arguments);

// The command line as it is handed to a running editor: the file made
// absolute, since the receiver runs in another folder.
QStringList HandOverCommandLine(const QStringList& arguments);

}  // namespace qx
