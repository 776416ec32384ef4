#pragma once
// Shortcut values as the settings files keep them: a 16-bit number, the
// virtual-key code of the key plus 8192 for Shift, 16384 for Ctrl and 32768
// for Alt; 0 is none.

#include <QKeySequence>

namespace qx {

// An empty sequence for 0 or a key code that has no key here.
QKeySequence ShortcutValueToKeySequence(int value);
// The first key of the sequence; 0 when it has no virtual-key code.
int KeySequenceToShortcutValue(const QKeySequence& sequence);

}  // namespace qx
