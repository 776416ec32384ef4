#pragma once
// The editor's settings files: where they live, the scrambled item names of
// its shortcut file, and the sections of its INI file that the main window
// reads at creation and writes when it closes. The load and save routines
// never raise: a missing or unreadable file gives the defaults, a failed
// write is logged.
//
// File names are in the studio's notation.

#include <array>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "foundation/vocabulary.h"

namespace qx {

// --- folder and files -----------------------------------------------------

// The user's application-data folder + "qxEditor", without "\".
std::string GetAppDataEditorFolder();
// That folder with "\" when it exists or can be made, else the program's
// folder. Chosen anew on every call.
std::string GetEditorSettingsFolder();
// The program's file name with "_1.2.ini" for its extension, in that folder.
std::string GetSettingsIniName();
std::string GetShortcutsFileName();  // the INI name with ".sct"
std::string GetPositionsFileName();  // ".pos"
std::string GetBarLayoutFileName();  // ".bar"

// --- shortcut file ----------------------------------------------------------

// The reversible scramble of item names in the shortcut file; the studio's
// shortcut editor writes the editor's file with it.
std::string ScrambleName(const std::string& text);
// Empty for an odd length; a pair that is no hexadecimal number is byte 0.
std::string UnscrambleName(const std::string& text);
// Item name and shortcut value of every "name=value" line of the section
// "Shortcuts"; a value that is no number is 0.
std::vector<std::pair<std::string, int>> LoadShortcutEntries(const std::string& fileName);

// --- settings of the INI file ---------------------------------------------

// Warn when a document's declared encoding differs from the one it is saved in.
extern bool InformUnmatchingEncoding;

// Bits of the option word.
enum TEditorOption : std::uint16_t {
  eoAutoIndent = 0x0001,
  eoBackspaceUnindents = 0x0002,
  eoDiscardTrailingSpaces = 0x0004,
  eoFullLineSelect = 0x0008,
  eoInsertKeyActive = 0x0010,
  eoKeepColumnPosition = 0x0020,
  eoLargeWordSelect = 0x0040,
  eoPutExtraSpaces = 0x0080,
  eoUndoAfterSave = 0x0100,
  eoUseSyntaxHighlighting = 0x0200,
  eoUseTabCharacter = 0x0400,
  eoWrapCaret = 0x0800,
  eoConvertTabsToSpacesOnLoad = 0x1000,
  eoWordWrap = 0x2000,
  eoShowGutter = 0x4000,
};
// The word before the file is read: every default except the tab conversion.
constexpr std::uint16_t DefaultEditorOptionFlags = 0x47B7;

struct TEditorOptionKey {
  const char* Key;
  std::uint16_t Flag;
  bool Default;
};
extern const TEditorOptionKey EditorOptionKeys[15];

// One highlighted kind of text; a colour of -1 is none of its own.
struct THighlightElement {
  const char* Section;
  bool Bold = false, Italic = false, Underline = false, Strikeout = false;
  TColor Background = -1;
  TColor Foreground = -1;
};
constexpr int HighlightElementCount = 16;
// The eleven of the XML highlighter, then the five of its address highlighter,
// with their design colours.
std::array<THighlightElement, HighlightElementCount> DefaultHighlightElements();

struct TEditorSettings {
  std::string FontName = "Verdana";
  int FontSize = 10;
  TColor GutterColor = 16239525;
  TColor GutterFontColor = 0;
  std::array<THighlightElement, HighlightElementCount> Elements = DefaultHighlightElements();
};

struct TEditorOptions {
  bool InformUnmatchingEncoding = true;
  std::uint16_t Flags = DefaultEditorOptionFlags;
  int BlockIndent = 2;
  int TabStops = 8;
};

// The family the text view uses for a stored one: the family itself when it
// is installed, else the system's fixed-width family (the first family of the
// list would be an arbitrary, usually proportional, one).
std::string EditorFontFamily(const std::string& stored);

// "EditorSettings" and the highlight sections. A font that is not installed
// becomes the system's fixed-width one.
void LoadEditorSettings(const std::string& iniName, TEditorSettings& settings);
void SaveEditorSettings(const std::string& iniName, const TEditorSettings& settings);
// "EditorOptions"; also sets the global InformUnmatchingEncoding. Block
// indent and tab stops are kept within 1..20.
void LoadEditorOptions(const std::string& iniName, TEditorOptions& options);
void SaveEditorOptions(const std::string& iniName, const TEditorOptions& options);
// Writes the global when it differs from the value read at start.
void SaveInformSetting(const std::string& iniName, bool valueAtStart);

// "MRUList": "File0" on, up to the first missing key, at most ten.
std::vector<std::string> LoadMRUList(const std::string& iniName);
void SaveMRUList(const std::string& iniName, const std::vector<std::string>& files);

// "DefinedExtension" and a section per type, into and out of GetDefinedExtensions().
// Saving writes only a modified list.
void LoadDefinedExtensions(const std::string& iniName);
void SaveDefinedExtensions(const std::string& iniName);

}  // namespace qx
