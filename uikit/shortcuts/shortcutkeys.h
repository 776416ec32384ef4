#pragma once
// Shortcut values as the settings files keep them: a 16-bit number, the
// virtual-key code of the key plus 8192 for Shift, 16384 for Ctrl and 32768
// for Alt; 0 is none.

#include <QKeySequence>

#include <string>

namespace qx {

// An empty sequence for 0 or a key code that has no key here.
QKeySequence ShortcutValueToKeySequence(int value);
// The first key of the sequence; 0 when it has no virtual-key code.
int KeySequenceToShortcutValue(const QKeySequence& sequence);

// The stored texts of shortcut values: modifiers "Shift+", "Ctrl+", "Alt+" in
// that order before the key's name ("Ctrl+A", "Shift+Ctrl+F1", "Ins",
// "Alt+BkSp"). No shortcut is the empty text; a text that is no shortcut is 0.
std::string ShortcutToText(int value);
int TextToShortcut(const std::string& text);

}  // namespace qx
