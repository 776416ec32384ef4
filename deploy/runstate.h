#pragma once
// The run variables of a build that the parts of the build engine share: one
// set for the program, on the GUI thread, reset by the build run. The
// sub-application folder itself is foundation's SubAppFolderPrefix.

#include <cstdint>
#include <memory>
#include <string>

#include "foundation/copylist.h"

namespace qx {

class TBuildList;
class TBuildPreview;
class TBuildRow;
class TDepConfig;
class TDepItem;
class TDepTree;
class TEPage;
class TProjectSite;

struct TBuildRunState {
  // True from the start of a run until it finishes (foundation's
  // BuildRunning follows it, so that the variable pool records).
  bool Building = false;
  // Full build asked for or forced (no "@.pbl", web application initialisation).
  bool FullBuild = false;
  // Runs in this process; an empty row separates a run from the one before.
  int RunCount = 0;
  // The configuration being built; the project's active one outside a run.
  TDepConfig* CurrentConfiguration = nullptr;
  // Set by the progress dialog's Abort button; the run polls it.
  bool AbortRequested = false;
  bool Aborted = false;
  int ErrorCount = 0;
  int WarningCount = 0;
  int StepIndex = -1;
  // Rows added while it is set nest under it.
  TBuildRow* CurrentPageRow = nullptr;

  // The configuration of the last run has a sub-application; while set, a new
  // project build list also loads the lists of its sibling applications. The
  // publish run clears it before it loads build lists.
  bool HasSubApp = false;
  bool IsMainApp = true;
  std::string GenerateLanguage;
  int LanguageMode = 0;  // 0: generate empty, 1: "*", 2: one language

  std::unique_ptr<TDepTree> DependencyTree;
  TDepItem* HostItem = nullptr;
  TDepItem* SysinfoItem = nullptr;
  TDepItem* CurrentPageFileItem = nullptr;
  std::unique_ptr<TBuildList> ProjectBuildList;
  // The copy tasks of the run; none outside a run (no task is made then).
  std::unique_ptr<TCopyList> CopyList;
  std::unique_ptr<TBuildPreview> BuildPreview;
  // The site being built (links are resolved in it).
  TProjectSite* CurrentSite = nullptr;

  int PagesToCompile = 0;
  int CompiledCount = 0;
  std::int64_t CopyTotalBytes = 0;
  std::int64_t CopiedBytes = 0;
  // Seconds the main window waits after a build before it opens the tested application.
  int ReloadWaitSeconds = 0;
  std::string ServiceExtension = "doms";
  std::string DisplayPrefix = "display.doms";
  int RandomParamsMode = 0;
  bool SubSessions = false;
  bool WizardProject = false;

  // The language of the page at hand (an alternate's name or the generated
  // language); empty when none.
  std::string CurrentLanguage;
  int PageLanguageMode = 0;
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
