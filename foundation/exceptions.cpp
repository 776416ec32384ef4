#include "foundation/exceptions.h"

#include "foundation/eventlog.h"
#include "foundation/nativepath.h"

namespace qx {

namespace {

int g_busy = 0;

bool isCutChar(char c) {
  return static_cast<unsigned char>(c) <= ' ';
}

std::string cutEnds(const std::string& s) {
  size_t b = 0, e = s.size();
  while (b < e && isCutChar(s[b])) ++b;
  while (e > b && isCutChar(s[e - 1])) --e;
  return s.substr(b, e - b);
}

}  // namespace

EOMXSLError::EOMXSLError(const std::string& source, const std::string& processorMessage, int errorCode,
                         const std::string& propertyName, const std::string& elementName)
    : EqxSafeException(Format("An error occurred while processing \"%s\" for preview.", ToDisplayPath(source))),
      ElementName(elementName),
      PropertyName(propertyName),
      ErrorCode(errorCode) {
  const size_t br = processorMessage.find_first_of("\r\n");
  if (br == std::string::npos) {
    Reason = cutEnds(processorMessage);
    return;
  }
  Reason = cutEnds(processorMessage.substr(0, br));
  std::string detail = cutEnds(processorMessage.substr(br + 1, 260));
  const size_t br2 = detail.find_first_of("\r\n");
  if (br2 != std::string::npos) detail = cutEnds(detail.substr(0, br2));
  Detail = detail;
}

namespace detail {

void LogOMError(bool userError, const std::string& message) {
  TVantorEventHandler* log = GetEventHandler();
  if (userError) {
    const int level = log->HighestLevel() >= 4 ? log->HighestLevel() : 3;
    log->AddEvent(message, level);
  } else {
    log->AddEvent("Internal error: " + message, 4);
  }
}

}  // namespace detail

void BeginBusy() {
  ++g_busy;
}

void EndBusy() {
  if (g_busy > 0) --g_busy;
}

bool IsBusy() {
  return g_busy > 0;
}

}  // namespace qx
