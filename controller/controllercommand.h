#pragma once
// How a controller command hands on what its body raised: as the system
// exception built from the message and the event log's entries.

#include "foundation/sysexception.h"

namespace qx {

template <class F>
auto ControllerCommand(F&& body) -> decltype(body()) {
  try {
    return body();
  } catch (const EQXSysException&) {
    throw;
  } catch (const std::exception& e) {
    throw CreateSysException(e.what());
  }
}

}  // namespace qx
