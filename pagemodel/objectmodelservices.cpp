#include "pagemodel/objectmodelservices.h"

#include <exception>

#include "foundation/pathorganizer.h"
#include "foundation/sysutils.h"
#include "foundation/uiservices.h"
#include "model/builtindefs.h"
#include "model/dictionaries.h"
#include "model/elementloader.h"
#include "model/elementsaver.h"
#include "model/libmaint.h"
#include "model/page.h"
#include "model/varpool.h"
#include "pagemodel/clipboard.h"
#include "pagemodel/pageutils.h"
#include "pagemodel/project.h"
#include "pagemodel/wizard.h"

namespace qx {

void InstallObjectModelServices() {
  // The page factory comes first: the definition cache and the reader make pages through it.
  InstallPageElementFactory();
  InstallElementSaver();
  InstallElementLoader();
  // The project layer adds its fingerprint, lookup units and modified mark to what the reader and writer read.
  InstallProjectServices();
  InstallPageUtilsHooks();
  InstallElementClipboard();
  // Keeps the active-page hook of the reader and adds the wizard.
  InstallWizardRunner();
}

void InstallPathOrganizerServices(TPathOrganizer& organizer) {
  if (!organizer.GetVars()) InstallPathOrganizerPool(organizer);
  if (!organizer.HasOnSettingsReloaded()) organizer.SetOnSettingsReloaded(BuildBaseDefinitions);
}

void StartCoreServices() {
  // Before the first definitions are read: every page tree after them comes from the same heap.
  UseJoiningHeap();
  // First, so that whatever makes the organizer (the driver list reads the
  // library folder) gets the pool and the hook.
  SetPathOrganizerSetup(InstallPathOrganizerServices);
  LibMaintainer();
  DictPool();
  InstallObjectModelServices();
  try {
    BuildBaseDefinitions();
    LoadElementTypeDefinitions();
  } catch (const EHaltRequested&) {
    throw;
  } catch (const std::exception& e) {
    HaltWithMessage(e.what());
  }
  // The messenger is made with its unit; the pools are made here, in order.
  VarPool();
  BuildVarPool();
  PathOrganizer();
}

}  // namespace qx
