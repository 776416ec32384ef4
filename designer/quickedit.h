#pragma once
// The page window's quick-edit mode: set while an editor it opened with F3
// or Alt+S runs. A value dialog ends the mode on F2 or a mouse press, and
// closes itself when F3 or Alt+S is released while the mode is on.

namespace qx {

bool QuickEditKeyActive();
void SetQuickEditKeyActive(bool on);

}  // namespace qx
