/*
 * Keeps the single build state, made on first use.
 */
#include "build/runstate.h"

#include "build/deptree.h"
#include "model/buildservices.h"

namespace qx {

TBuildRunState& BuildRun() {
  static TBuildRunState state;
  return state;
}

// The hooks read the state at each call, so they follow later changes of the current items.
void InstallDependencyHooks() {
  SetDepItemHooks([]() -> TDepItemBase* { return BuildRun().CurrentPageItem; },
                  []() -> TDepItemBase* { return BuildRun().ComponentItem; });
}

}  // namespace qx
