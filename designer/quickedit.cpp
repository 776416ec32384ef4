#include "designer/quickedit.h"

namespace qx {

namespace {
bool gQuickEditKeyActive = false;
}

bool QuickEditKeyActive() {
  return gQuickEditKeyActive;
}

void SetQuickEditKeyActive(bool on) {
  gQuickEditKeyActive = on;
}

}  // namespace qx
