#include "deploy/runstate.h"

#include "deploy/buildlist.h"
#include "deploy/compileloop.h"
#include "deploy/deptree.h"
#include "model/buildservices.h"

namespace qx {

TBuildRunState& BuildRun() {
  static TBuildRunState state;
  return state;
}

void InstallDependencyHooks() {
  // Outside a page the run's own assignments (build variables) go to the host.
  SetDepItemHooks(
      []() -> TDepItemBase* {
        TBuildRunState& run = BuildRun();
        if (!run.Building) return nullptr;
        return run.CurrentPageItem ? run.CurrentPageItem : run.HostItem;
      },
      []() -> TDepItemBase* { return BuildRun().Building ? BuildRun().ComponentItem : nullptr; });
}

}  // namespace qx
