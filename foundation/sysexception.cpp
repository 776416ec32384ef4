#include "foundation/sysexception.h"

#include "foundation/eventlog.h"
#include "foundation/strutils.h"

namespace qx {

std::string FoldLineBreaks(const std::string& text) {
  std::string out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (c == '\r') {
      if (i + 1 < text.size() && text[i + 1] == '\n') ++i;
      out += ' ';
    } else if (c == '\n') {
      out += ' ';
    } else {
      out += c;
    }
  }
  return out;
}

EQXSysException::EQXSysException(std::string msg, int level) : EqxSafeException(std::move(msg)), level_(level) {}

void EQXSysException::LogTo(const std::exception* e, TVantorEventHandler* handler) {
  if (!e || !handler) return;
  if (const auto* sys = dynamic_cast<const EQXSysException*>(e)) {
    const std::string message = Trim(sys->Message());
    for (auto it = sys->lines_.rbegin(); it != sys->lines_.rend(); ++it) {
      const std::string line = Trim(*it);
      if (!line.empty() && !SameText(line, message)) handler->AddEvent("    " + line, -1);
    }
    handler->AddEvent(sys->Message(), sys->Level());
    return;
  }
  // C++ has no access-violation exception to leave out: a fault ends the process.
  handler->AddEvent(GetExceptionText(e), 3);
}

EQXSysException CreateSysException(const std::string& msg) {
  // Reads the application's log without a lock: GUI thread only.
  TVantorEventHandler* log = GetEventHandler();
  EQXSysException e(FoldLineBreaks(msg), log->Count() > 0 ? log->HighestLevel() : 4);
  for (int i = 0; i < log->Count(); ++i) {
    const std::string line = Trim(FoldLineBreaks(log->GetItem(i)->Text()));
    if (!line.empty()) e.Lines().push_back(line);
  }
  return e;
}

void LogToHandler(TVantorEventHandler* handler, const std::string& text, int level) {
  if (handler) handler->AddEvent(text, level);
}

void LogAsSysException(TVantorEventHandler* handler, const std::string& text) {
  if (!handler) return;
  const EQXSysException e = CreateSysException(text);
  EQXSysException::LogTo(&e, handler);
}

void MergeEventLog(const TVantorEventHandler* source, TVantorEventHandler* target) {
  if (source && target) target->AssignEvents(source);
}

std::string GetExceptionText(const std::exception* e) {
  return e ? e->what() : std::string();
}

}  // namespace qx
