#pragma once
// Packs a published folder into a Java web archive: a ZIP of every file below
// the folder with paths relative to it, sub-folders kept as folders, build
// lists and dependency files ("@.*") left out. The archive is written under
// the WAR name + ".zip" first and renamed over the WAR at the end.

#include <functional>
#include <string>

namespace qx {

enum class TWarResult {
  Written,
  CannotReplace,  // an existing WAR could not be deleted; the ".zip" stays
  Failed,
};

// Folder and WAR name in studio notation. Progress gets 0 to 100.
TWarResult PackWarFile(const std::string& folder, const std::string& warName,
                       const std::function<void(int percent)>& progress = {});

}  // namespace qx
