#pragma once
// Helpers for tests: fixture paths and the recording UI services.

#include <memory>
#include <string>

#include "foundation/uiservices.h"

namespace qx::test {

// The recording services of the test main; installs fresh ones if a test replaced them.
inline RecordingUIServices& Recorder() {
  auto* r = dynamic_cast<RecordingUIServices*>(&GetUIServices());
  if (!r) {
    SetUIServices(std::make_unique<RecordingUIServices>());
    r = dynamic_cast<RecordingUIServices*>(&GetUIServices());
  }
  return *r;
}

// Piece, n times over: the large inputs tests make as they run.
inline std::string Repeat(const std::string& piece, int n) {
  std::string out;
  out.reserve(piece.size() * static_cast<std::size_t>(n > 0 ? n : 0));
  for (int i = 0; i < n; ++i) out += piece;
  return out;
}

// A fixture of the folder's tests/data.
inline std::string DataPath(const std::string& name) {
  return std::string(QX_TEST_DATA) + "/" + name;
}

}  // namespace qx::test
