/*
 * Keeps two program-wide mode flags, both off at start; a setter overwrites its flag, so nested
 * uses aren't counted.
 */
#include "designer/quickedit.h"

namespace qx {

namespace {
bool gQuickEditKeyActive = false;
bool gHoverEditActive = false;
}

bool QuickEditKeyActive() {
  return gQuickEditKeyActive;
}

void SetQuickEditKeyActive(bool on) {
  gQuickEditKeyActive = on;
}

bool HoverEditActive() {
  return gHoverEditActive;
}

void SetHoverEditActive(bool on) {
  gHoverEditActive = on;
}

}  // namespace qx
