#pragma once
// Shared by the fuzz targets: the input as text and the quiet services that
// keep a target from waiting for a click or writing an ever longer log.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <string_view>

#include "foundation/eventlog.h"
#include "foundation/uiservices.h"

namespace qx::fuzz {

inline std::string_view Text(const std::uint8_t* data, std::size_t size) {
  return {reinterpret_cast<const char*>(data), size};
}

// Messages are answered with their default button and shown nowhere; a halt
// is a finding (hostile input must never end the program), so it aborts.
class QuietUIServices : public UIServices {
public:
  int MessageDlg(const std::string&, const std::string&, TMsgDlgType, TMsgDlgButtons buttons) override {
    return DefaultMsgResult(buttons);
  }
  [[noreturn]] void Halt(const std::string& message) override {
    std::fprintf(stderr, "halt: %s\n", message.c_str());
    std::abort();
  }
};

// Once per process.
inline void QuietServices() {
  static const bool done = [] {
    SetUIServices(std::make_unique<QuietUIServices>());
    return true;
  }();
  (void)done;
}

// The log keeps what one input gave, no more.
inline void ClearLog() {
  TVantorEventHandler* log = GetEventHandler();
  log->ResetClearLock();
  log->Clear();
}

}  // namespace qx::fuzz
