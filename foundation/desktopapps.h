#pragma once
// The application the desktop registers for a file's MIME type, read from the
// freedesktop lists (mimeapps.list, mimeinfo.cache) and desktop entries, and
// the argument list that starts it on one file. Paths here are native.

#include <optional>
#include <string>
#include <vector>

namespace qx {

// One word of an entry's Exec line, its escapes and quotes undone.
struct TExecWord {
  std::string Text;
  bool Quoted = false;  // field codes stand only in unquoted words
};

struct TDesktopApplication {
  std::string Id;         // "viewer.desktop"
  std::string EntryFile;  // the desktop entry it was read from
  std::string Name;
  std::string Icon;
  std::string Program;  // the first Exec word, found on PATH
  std::vector<TExecWord> Exec;
};

// The MIME type of a file, by its name and, where that is not enough, its content.
std::string FileMimeType(const std::string& file);

// The application to open a MIME type with: the first installed default of the
// lists in precedence order, else the first installed association that no
// list of higher precedence removes. An entry counts as installed when it is
// an application, not hidden, its Exec line reads and its program (and
// TryExec) is found. Nothing when none is.
std::optional<TDesktopApplication> FindDesktopApplication(const std::string& mimeType);

// The argument list starting the application on File, the program first.
// Prefix stands right before the file, where the entry's file or URL field
// code is, or at the end when it has none.
std::vector<std::string> DesktopCommand(const TDesktopApplication& app, const std::vector<std::string>& prefix,
                                        const std::string& file);

}  // namespace qx
