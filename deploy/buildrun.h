#pragma once
// The build engine's run: the three entries the windows call, the run
// callbacks the progress dialog starts, the order of one run (RunBuild), the
// build variables and the three endings (normal, abort, error), each passing
// through FinishBuild so that "@.dep", "@.pbl" and "latestBuild.log" are
// written and the dependency file is unlocked whatever happens.
//
// A run turns the project's first site into the web application folder of
// one deployment configuration. It runs on the GUI thread; long loops let the
// dialog process its events, and the dialog's Abort button only sets a flag
// that the run polls (BuildAborted).

#include <cstddef>
#include <functional>
#include <string>

namespace qx {

class TBuildProgress;
class TBuildRow;
class TDepConfig;
class TEPage;
class TProject;
class TVarPool;

// What the run asks of the parts that others provide. An empty member does
// the plain thing noted with it.
struct TBuildRunHooks {
  // Writes the server configuration of the build target (test-server mode:
  // the private local server's ports). None: nothing to write, success.
  std::function<bool(TDepConfig* config, bool testServerMode)> PrepareServerConfiguration;
  // Makes the web application from the runtime template on a first or full
  // build. None: the web application folders only.
  std::function<bool()> InitializeWebApplication;
  // Brings the template copy up to date on every run: 0 done, 1 aborted, 2
  // failed. None: done.
  std::function<int()> CopyRuntimeTemplate;
  // Reads the "sysinfo.xml" template into the compile pool. None: nothing.
  std::function<void()> ReadSysinfoTemplate;
  // Writes "sysinfo.xml" for the run; false ends the run (it has ended it
  // through EndBuildWithError). None: nothing written, the file not tracked.
  std::function<bool()> WriteSysinfo;
  // The build's page cache: a page's content is loaded when it compiles and
  // only the last few loaded stay. Begin at the compile step, Ensure before a
  // page compiles, End when the run finishes (unloads what it loaded). None:
  // pages the build loads stay loaded until the run ends.
  std::function<void(int capacity)> BeginPageCache;
  std::function<void(TEPage* page)> EnsurePageLoaded;
  std::function<void()> EndPageCache;
  // Copies a ".js" file through script compaction; raises on failure. None:
  // a plain copy.
  std::function<bool(const std::string& source, const std::string& target)> CompactScriptCopy;
  // Opens the build log window. None: nothing.
  std::function<void()> ShowLatestBuildLog;
  // The program runs a command-line batch.
  std::function<bool()> InBuildMode;
};
void SetBuildRunHooks(TBuildRunHooks hooks);
TBuildRunHooks& BuildRunHooks();

// --- entries ---
// Builds the configuration; true when it ran and was neither aborted nor counted errors
// (false also when it did not run: busy, low resources, no server configuration).
bool BuildDeployment(TDepConfig* config, bool fullBuild);
// Builds before publishing; true when a run took place and counted no errors
// (an aborted run counts as success).
bool BuildForPublish(TDepConfig* config, bool fullBuild);
// Builds one page with the current configuration.
void BuildSinglePage(TEPage* page);

// The run callbacks; the batch build calls RunDeploymentBuild once per line
// inside its one progress dialog (SetBatchProgress).
bool RunDeploymentBuild(TDepConfig* config, bool fullBuild);
bool RunPublishBuild(TDepConfig* config, bool fullBuild);
bool RunSinglePageBuild(TEPage* page);
// One run; false when it stopped before its end.
bool RunBuild(TDepConfig* config, bool fullBuild, TEPage* page);

// The dialog the run reports to; a run without one reports nowhere.
TBuildProgress* BuildProgress();
// The batch build keeps one dialog for all its lines (not owned); none ends that.
void SetBatchProgress(TBuildProgress* progress);

// --- routines every build part uses ---
TBuildRow* AddBuildProgressRow(const std::string& text, int kind);
// Processes pending events; true (after AbortBuild) when an abort was asked for.
bool BuildAborted();
void AbortBuild();
// Ends the run as failed. Message says why; it becomes an error row of the
// log (unless the run has written that row already) and the dialog's
// caption. A failed build without a reason is a defect: an empty text does
// not compile, and an empty string stops a debug build.
void EndBuildWithError(const std::string& message);
template <std::size_t N>
void EndBuildWithError(const char (&message)[N]) {
  static_assert(N > 1, "a failed build says why");
  EndBuildWithError(std::string(message));
}
// Tries to make the folder with its missing parents and answers why it
// cannot be made: that a part of it is a file, or the system's reason for
// the first part it refused; empty when the folder is there.
std::string WhyFolderCannotBeMade(const std::string& folder);
void FinishBuild();
void WriteBuildSummary();
// In an incremental build, the reason after a page's name.
std::string ChangeReasonSuffix(const std::string& reason);
bool IsMainApplication();
// Also used by the page preview outside a build.
void SetBuildVariables();
// The project's "ctdef" definitions file evaluated for the functions it defines.
void LoadProjectDefinitions(TVarPool* pool);
// Runs the message loop (or the dialog's) once.
void ProcessBuildMessages();

// Loads a page's content for its compile (through the page cache when one is installed).
void BuildLoadPage(TEPage* page);
// Makes the compiler record into the run and add to its copy list and rows.
void InstallBuildEngine();

// The project being built: the program's current one.
TProject* BuildProject();

// Seconds the main window waits before it opens the tested application.
int ReloadWaitSeconds();
TDepConfig* CurrentConfiguration();

}  // namespace qx
