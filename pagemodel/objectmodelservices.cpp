#include "pagemodel/objectmodelservices.h"

#include "model/elementloader.h"
#include "model/elementsaver.h"
#include "model/page.h"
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

}  // namespace qx
