#pragma once
// Puts back every hook and global a build test may have installed or left set,
// so that the next test starts from a program that has built nothing.

#include "compiler/compilesettings.h"
#include "compiler/elementwalk.h"
#include "compiler/emit/emitters.h"
#include "compiler/emit/links.h"
#include "compiler/xslcompiler.h"
#include "deploy/buildrun.h"
#include "deploy/buildrunprogress.h"
#include "deploy/deptree.h"
#include "deploy/runstate.h"
#include "foundation/buildstate.h"
#include "foundation/xmltext.h"
#include "model/buildservices.h"
#include "model/compilerservices.h"

namespace qx::test {

inline void ResetBuildState() {
  SetBuildRunHooks({});
  SetBatchProgress(nullptr);
  SetDepItemHooks({}, {});
  SetBuildRunning(false);
  SetElementWalk({});
  SetLinkServiceHooks({});
  CompileSettings() = TCompileSettings();
  SetCompilerServices(nullptr);
  SetXmlTextCompileHooks({});
  SetCurrentSiteNameHook({});
  SetCurrentSite(nullptr);
  BuildRun().CurrentConfiguration = nullptr;
  BuildRun().CurrentSite = nullptr;
}

}  // namespace qx::test
