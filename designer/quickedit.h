#pragma once
// The page window's quick-edit mode: set while an editor it opened with F3
// or Alt+S runs. A value dialog ends the mode on F2 or a mouse press, and
// closes itself when F3 or Alt+S is released while the mode is on.

namespace qx {

bool QuickEditKeyActive();
void SetQuickEditKeyActive(bool on);

// The page window's preview flag: set while an editor opened to preview a
// value runs; the Code Editor then opens read-only and clears it on closing.
bool HoverEditActive();
void SetHoverEditActive(bool on);

}  // namespace qx
