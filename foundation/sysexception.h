#pragma once
// The exception that carries the event log's lines: whatever went wrong in a
// load, a compile or a command becomes one of these, so that the main window
// can show the reason and its details.

#include <exception>
#include <string>
#include <vector>

#include "foundation/exceptions.h"

namespace qx {

class TVantorEventHandler;

class EQXSysException : public EqxSafeException {
public:
  // A message on one line at that event-log level, with no lines.
  EQXSysException(std::string msg, int level);
  static EQXSysException CreateLevel(std::string msg, int level) { return EQXSysException(std::move(msg), level); }

  int Level() const { return level_; }
  void SetLevel(int v) { level_ = v; }
  // The detail lines, in the order of the event log.
  std::vector<std::string>& Lines() { return lines_; }
  const std::vector<std::string>& Lines() const { return lines_; }

  // Writes any exception into a log: a system exception its lines (last
  // first, as indented detail entries) and then its message; any other one
  // its text at level 3. Nothing happens when either is missing.
  static void LogTo(const std::exception* e, TVantorEventHandler* handler);

private:
  int level_;
  std::vector<std::string> lines_;
};

// A system exception from a message and the application's event log: the
// log's highest level (4 for an empty log) and its entries as lines. Line
// breaks become blanks. The caller throws it.
EQXSysException CreateSysException(const std::string& msg);

void LogToHandler(TVantorEventHandler* handler, const std::string& text, int level);
void LogAsSysException(TVantorEventHandler* handler, const std::string& text);
// Target takes copies of Source's entries.
void MergeEventLog(const TVantorEventHandler* source, TVantorEventHandler* target);
// Empty for none, else the exception's message.
std::string GetExceptionText(const std::exception* e);

// Every CR LF, lone CR and lone LF becomes one blank.
std::string FoldLineBreaks(const std::string& text);

}  // namespace qx
