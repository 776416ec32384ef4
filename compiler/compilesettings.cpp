/*
 * Derives output values from the compile settings and tracks the current site through one shared
 * notifier, which clears the pointer when that site is released.
 */
#include "compiler/compilesettings.h"

#include "foundation/pathfuncs.h"
#include "foundation/settings.h"
#include "model/element.h"

namespace qx {

namespace {

struct TSiteWatch {
  TBaseElement* site = nullptr;
  TOMNodeNotifier notifier;
};

// Never destroyed: a site freed during the program's exit still finds its notifier.
TSiteWatch& SiteWatch() {
  static TSiteWatch* watch = new TSiteWatch;
  return *watch;
}

}  // namespace

std::string EmptyElementTerminator() {
  return CompileSettings().Xhtml ? "/" : "";
}

std::string GetPreviewFolder() {
  const std::string& folder = CompileSettings().PreviewFolder;
  return PathAppendBackslash(folder.empty() ? GetSettingsFolder() + "preview" : folder);
}

TBaseElement* CurrentSite() {
  return SiteWatch().site;
}

// Setting the same site again returns early, so the notifier is not added twice. It is detached
// from the old site before moving on, and a null site leaves nothing watched.
void SetCurrentSite(TBaseElement* site) {
  TSiteWatch& watch = SiteWatch();
  if (watch.site == site) return;
  if (watch.site) watch.site->RemoveNotifier(&watch.notifier);
  watch.site = site;
  if (!site) return;
  watch.notifier.OnRelease = [](TOMNode*) { SiteWatch().site = nullptr; };
  site->AddNotifier(&watch.notifier);
}

}  // namespace qx
