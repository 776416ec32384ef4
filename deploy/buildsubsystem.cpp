#include "deploy/buildsubsystem.h"

#include "compiler/xslcompiler.h"
#include "deploy/buildrun.h"
#include "deploy/server/serverconfig.h"
#include "deploy/thumbnail.h"
#include "deploy/webappinit.h"

namespace qx {

void InstallBuildSubsystem() {
  // The engine adds its own hooks to the compiler's link services: compiler first.
  InstallPageCompiler();
  InstallBuildEngine();
  InstallBuildRunSupport();
  InstallServerConfiguration();
  InstallThumbnailer();
}

}  // namespace qx
