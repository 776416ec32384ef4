/*
 * Keeps all build settings in one static record that the getters and setters share, without a
 * lock.
 */
#include "foundation/buildstate.h"

namespace qx {

namespace {

struct BuildState {
  bool running = false;
  bool buildMode = false;
  std::string folderPrefix, urlPrefix, pathPrefix;
  TCurrentSiteNameHook currentSite;
};

// Built on the first call, so start-up code in other source files can use it too.
BuildState& State() {
  static BuildState s;
  return s;
}

}  // namespace

bool BuildRunning() {
  return State().running;
}
void SetBuildRunning(bool running) {
  State().running = running;
}

bool BuildMode() {
  return State().buildMode;
}
void SetBuildMode(bool on) {
  State().buildMode = on;
}

const std::string& SubAppFolderPrefix() {
  return State().folderPrefix;
}
const std::string& SubAppUrlPrefix() {
  return State().urlPrefix;
}
const std::string& SubAppPathPrefix() {
  return State().pathPrefix;
}

// "shop" gives "shop\", "shop/" and "\shop". References returned earlier by the prefix getters
// show the new text.
void SetSubApplication(const std::string& name) {
  BuildState& s = State();
  if (name.empty()) {
    s.folderPrefix.clear();
    s.urlPrefix.clear();
    s.pathPrefix.clear();
  } else {
    s.folderPrefix = name + "\\";
    s.urlPrefix = name + "/";
    s.pathPrefix = "\\" + name;
  }
}

void SetCurrentSiteNameHook(TCurrentSiteNameHook hook) {
  State().currentSite = std::move(hook);
}

// An empty hook must not be called: std::function would throw. The hook itself may also answer
// nullopt.
std::optional<std::string> CurrentSiteName() {
  const BuildState& s = State();
  if (!s.currentSite) return std::nullopt;
  return s.currentSite();
}

}  // namespace qx
