/*
 * Converts a shortcut between three forms: the stored number, its text and a Qt key sequence. The
 * number is the hub: its low byte is a virtual-key code and the three modifier bits sit above it,
 * so both pairs of public functions split or join those parts. Key codes go through KeyOf and
 * VirtualKeyOf, names through KeyName and KeyOfName. The functions keep no state and need no order
 * of calls.
 */
#include "uikit/shortcuts/shortcutkeys.h"

#include <array>
#include <utility>

#include "foundation/strutils.h"

namespace qx {

namespace {

constexpr int kShift = 8192, kCtrl = 16384, kAlt = 32768;

// Virtual-key codes without a rule of their own below.
constexpr std::array<std::pair<int, Qt::Key>, 36> kKeys = {{
    {0x08, Qt::Key_Backspace}, {0x09, Qt::Key_Tab},          {0x0D, Qt::Key_Return},     {0x1B, Qt::Key_Escape},
    {0x20, Qt::Key_Space},     {0x21, Qt::Key_PageUp},       {0x22, Qt::Key_PageDown},   {0x23, Qt::Key_End},
    {0x24, Qt::Key_Home},      {0x25, Qt::Key_Left},         {0x26, Qt::Key_Up},         {0x27, Qt::Key_Right},
    {0x28, Qt::Key_Down},      {0x2D, Qt::Key_Insert},       {0x2E, Qt::Key_Delete},     {0x6A, Qt::Key_Asterisk},
    {0x6B, Qt::Key_Plus},      {0x6D, Qt::Key_Minus},        {0x6E, Qt::Key_Period},     {0x6F, Qt::Key_Slash},
    {0xBA, Qt::Key_Semicolon}, {0xBB, Qt::Key_Equal},        {0xBC, Qt::Key_Comma},      {0xBD, Qt::Key_Minus},
    {0xBE, Qt::Key_Period},    {0xBF, Qt::Key_Slash},        {0xC0, Qt::Key_QuoteLeft},  {0xDB, Qt::Key_BracketLeft},
    {0xDC, Qt::Key_Backslash}, {0xDD, Qt::Key_BracketRight}, {0xDE, Qt::Key_Apostrophe}, {0x13, Qt::Key_Pause},
    {0x2C, Qt::Key_Print},     {0x91, Qt::Key_ScrollLock},   {0x90, Qt::Key_NumLock},    {0x14, Qt::Key_CapsLock},
}};

// Letters and digits have the same code in both systems, the ASCII one. The number pad is folded
// into the main digits: 0x61 becomes Key_1, which VirtualKeyOf turns into 0x31 and not back into
// 0x61.
int KeyOf(int vk) {
  if ((vk >= '0' && vk <= '9') || (vk >= 'A' && vk <= 'Z')) return vk;
  if (vk >= 0x60 && vk <= 0x69) return Qt::Key_0 + (vk - 0x60);  // the number pad's digits
  if (vk >= 0x70 && vk <= 0x87) return Qt::Key_F1 + (vk - 0x70);
  for (const auto& [code, key] : kKeys)
    if (code == vk) return key;
  return 0;
}

int VirtualKeyOf(int key) {
  if ((key >= Qt::Key_0 && key <= Qt::Key_9) || (key >= Qt::Key_A && key <= Qt::Key_Z)) return key;
  if (key >= Qt::Key_F1 && key <= Qt::Key_F24) return 0x70 + (key - Qt::Key_F1);
  // Qt reports Shift+Tab as Key_Backtab, and the Shift bit comes separately from the modifiers.
  if (key == Qt::Key_Backtab) return 0x09;
  if (key == Qt::Key_Enter) return 0x0D;
  // The main keyboard's codes win over the number pad's for the keys both have.
  for (const auto& [code, k] : kKeys)
    if (k == key && code >= 0xBA) return code;
  // Reached by keys without a code from 0xBA up. Key_Minus has already returned 0xBD above, while
  // Key_Plus is found here as 0x6B.
  for (const auto& [code, k] : kKeys)
    if (k == key) return code;
  return 0;
}

// Names of the keys that are neither letters, digits nor function keys.
constexpr std::array<std::pair<int, const char*>, 27> kKeyNames = {{
    {0x08, "BkSp"}, {0x09, "Tab"},   {0x0D, "Enter"}, {0x1B, "Esc"},   {0x20, "Space"}, {0x21, "PgUp"},  {0x22, "PgDn"},
    {0x23, "End"},  {0x24, "Home"},  {0x25, "Left"},  {0x26, "Up"},    {0x27, "Right"}, {0x28, "Down"},  {0x2D, "Ins"},
    {0x2E, "Del"},  {0x6A, "Num *"}, {0x6B, "Num +"}, {0x6D, "Num -"}, {0x6E, "Num ."}, {0x6F, "Num /"}, {0xBA, ";"},
    {0xBB, "="},    {0xBC, ","},     {0xBD, "-"},     {0xBE, "."},     {0xBF, "/"},     {0xC0, "`"},
}};

// A few codes in kKeys, such as 0xDB, have no name and give an empty text, which makes
// ShortcutToText empty as well.
std::string KeyName(int vk) {
  if ((vk >= '0' && vk <= '9') || (vk >= 'A' && vk <= 'Z')) return std::string(1, static_cast<char>(vk));
  if (vk >= 0x60 && vk <= 0x69) return "Num " + std::to_string(vk - 0x60);
  if (vk >= 0x70 && vk <= 0x87) return "F" + std::to_string(vk - 0x70 + 1);
  for (const auto& [code, name] : kKeyNames)
    if (code == vk) return name;
  return "";
}

int KeyOfName(const std::string& name) {
  if (name.size() == 1) {
    const char c = UpperCase(name)[0];
    if ((c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z')) return c;
  }
  // The range spans the number pad and F1 to F24, whose names KeyName builds, so each one is
  // generated and compared.
  for (int vk = 0x60; vk <= 0x87; ++vk)
    if (SameText(KeyName(vk), name)) return vk;
  for (const auto& [code, n] : kKeyNames)
    if (SameText(n, name)) return code;
  return 0;
}

}  // namespace

std::string ShortcutToText(int value) {
  // The key decides whether there is a text at all: modifier bits without a named key give none.
  // 24688 is 8192 + 16384 + 0x70 and reads "Shift+Ctrl+F1".
  const std::string key = value > 0 ? KeyName(value & 0xFF) : std::string();
  if (key.empty()) return "";
  std::string text;
  if (value & kShift) text += "Shift+";
  if (value & kCtrl) text += "Ctrl+";
  if (value & kAlt) text += "Alt+";
  return text + key;
}

int TextToShortcut(const std::string& text) {
  static const std::pair<const char*, int> kModifiers[] = {{"Shift+", kShift}, {"Ctrl+", kCtrl}, {"Alt+", kAlt}};
  std::string rest = text;
  int modifiers = 0;
  // Passes repeat until one strips nothing, so the modifiers may come in any order. "Alt+Ctrl+A"
  // loses "Alt+" in the first pass and "Ctrl+" in the second, leaving "A" and the value 32768 +
  // 16384 + 65 = 49217.
  for (bool found = true; found;) {
    found = false;
    for (const auto& [prefix, bit] : kModifiers) {
      const std::string p = prefix;
      // "Ctrl++" names the plus key: a prefix never swallows the whole text.
      if (rest.size() > p.size() && SameText(rest.substr(0, p.size()), p)) {
        rest.erase(0, p.size());
        modifiers |= bit;
        found = true;
      }
    }
  }
  const int key = KeyOfName(rest);
  // An unknown key name drops the modifiers too, so a value never consists of modifier bits alone.
  return key ? key | modifiers : 0;
}

QKeySequence ShortcutValueToKeySequence(int value) {
  const int key = KeyOf(value & 0xFF);
  if (value <= 0 || !key) return {};
  int modifiers = 0;
  if (value & kShift) modifiers |= Qt::SHIFT;
  if (value & kCtrl) modifiers |= Qt::CTRL;
  if (value & kAlt) modifiers |= Qt::ALT;
  // Qt also keeps the modifiers in bits above the key code, so the two can be joined: 16449 is
  // 16384 + 65 and becomes Qt::CTRL with Key_A.
  return QKeySequence(key | modifiers);
}

int KeySequenceToShortcutValue(const QKeySequence& sequence) {
  if (sequence.isEmpty()) return 0;
  const QKeyCombination combination = sequence[0];
  const int vk = VirtualKeyOf(combination.key());
  if (!vk) return 0;
  // Only these three modifiers have a bit in the stored number; Meta and the keypad flag are
  // dropped.
  const Qt::KeyboardModifiers m = combination.keyboardModifiers();
  int value = vk;
  if (m & Qt::ShiftModifier) value |= kShift;
  if (m & Qt::ControlModifier) value |= kCtrl;
  if (m & Qt::AltModifier) value |= kAlt;
  return value;
}

}  // namespace qx
