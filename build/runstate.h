#pragma once
// The run variables of a build that the parts of the build engine share: one
// set for the program, on the GUI thread, reset by the build run. The
// sub-application folder itself is foundation's SubAppFolderPrefix.

#include <memory>
#include <string>

#include "foundation/copylist.h"

namespace qx {

class TDepItem;

struct TBuildRunState {
  // The configuration of the last run has a sub-application; while set, a new
  // project build list also loads the lists of its sibling applications. The
  // publish run clears it before it loads build lists.
  bool HasSubApp = false;
  // The copy tasks of the run; none outside a run (no task is made then).
  std::unique_ptr<TCopyList> CopyList;
  // The language of the page at hand (an alternate's name or the generated
  // language); empty when none.
  std::string CurrentLanguage;
  // The file of the page being compiled, in project notation; links are
  // resolved against its folder.
  std::string CompilingPageFile;
  // The dependency items that the model and the compiler record into: the
  // page (or configuration) item being built and the item of the component
  // compiled inside it. Not owned.
  TDepItem* CurrentPageItem = nullptr;
  TDepItem* ComponentItem = nullptr;
};

TBuildRunState& BuildRun();

// Makes the model and the compiler record into the run's current items.
void InstallDependencyHooks();

}  // namespace qx
