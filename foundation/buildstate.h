#pragma once
// Program-wide state that the compiler, the controller and the build set and
// that foundation reads while it makes paths: whether a build runs, the
// sub-application of the configuration being built, the current site.
// All of it lives on the GUI thread.

#include <functional>
#include <optional>
#include <string>

namespace qx {

// True from the start of a build to its end.
bool BuildRunning();
void SetBuildRunning(bool running);

// True when the program runs a command-line batch build: nothing is asked,
// and projects open read-only. Set once at start-up from the command line.
bool BuildMode();
void SetBuildMode(bool on);

// Set at the start of each build from the configuration's sub-application
// name: "name\", "name/" and "\name"; all three empty for none (and before any build).
const std::string& SubAppFolderPrefix();
const std::string& SubAppUrlPrefix();
const std::string& SubAppPathPrefix();
void SetSubApplication(const std::string& name);

// The name of the program-wide current site (the site being compiled,
// previewed or built); nullopt when there is none. The layer that owns the
// sites installs the hook; until then there is no current site.
using TCurrentSiteNameHook = std::function<std::optional<std::string>()>;
void SetCurrentSiteNameHook(TCurrentSiteNameHook hook);
std::optional<std::string> CurrentSiteName();

}  // namespace qx
