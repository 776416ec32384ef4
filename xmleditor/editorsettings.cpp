/*
 * Reads and writes the editor's settings: an INI file for fonts, colours, options, recent files
 * and extensions, and a shortcut file with scrambled names. The file names all derive from
 * GetSettingsIniName, which depends on the settings folder and the program's own name. Loading and
 * saving come in pairs that must agree on sections and keys. Failures are caught and logged inside
 * each pair, so callers go on with defaults or with what was read so far. InformUnmatchingEncoding
 * and the extension list are shared by the whole program, while other settings travel in the
 * caller's structures.
 */
#include "xmleditor/editorsettings.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QFontDatabase>
#include <QFontInfo>
#include <algorithm>
#include <exception>

#include "foundation/colorutils.h"
#include "foundation/inifile.h"
#include "foundation/pathfuncs.h"
#include "foundation/qtstring.h"
#include "foundation/settings.h"
#include "foundation/strutils.h"
#include "xmleditor/definedexts.h"

namespace qx {

// Set by LoadEditorOptions and stored by SaveInformSetting; SaveEditorOptions leaves it out.
bool InformUnmatchingEncoding = true;

// Loading and saving both walk this table, so a new option needs only a row here and a higher
// array bound. Key is the name in the file: renaming one makes stored values fall back to Default.
const TEditorOptionKey EditorOptionKeys[15] = {
    {"AutoIndent", eoAutoIndent, true},
    {"BackspaceUnindents", eoBackspaceUnindents, true},
    {"DiscardTrailingSpaces", eoDiscardTrailingSpaces, true},
    {"FullLineSelect", eoFullLineSelect, false},
    {"InsertKeyActive", eoInsertKeyActive, true},
    {"KeepColumnPosition", eoKeepColumnPosition, true},
    {"LargeWordSelect", eoLargeWordSelect, false},
    {"PutExtraSpaces", eoPutExtraSpaces, true},
    {"UndoAfterSave", eoUndoAfterSave, true},
    {"UseSyntaxHighlighting", eoUseSyntaxHighlighting, true},
    {"UseTabCharacter", eoUseTabCharacter, true},
    {"WrapCaret", eoWrapCaret, false},
    {"ConvertTabsToSpacesOnLoad", eoConvertTabsToSpacesOnLoad, true},
    {"WordWrap", eoWordWrap, false},
    {"ShowGutter", eoShowGutter, true},
};

namespace {

// The platform's standard colours ($00BBGGRR).
constexpr TColor clBlue = 0xFF0000, clMaroon = 0x000080, clGreen = 0x008000, clOlive = 0x008080, clGray = 0x808080,
                 clPurple = 0x800080, clRed = 0x0000FF, clSilver = 0xC0C0C0;
const TColor clInfoBk = SystemColor(COLOR_INFOBK);

// The scrambler's constants; the studio's shortcut editor uses the same.
constexpr std::uint32_t kScrambleSeed = 0x51C3A7E9u;
// The arithmetic wraps at 32 bits. Writing and reading share these values, and changing one makes
// names already stored unreadable.
constexpr std::uint32_t kScrambleMultiplier = 1664525u;
constexpr std::uint32_t kScrambleAddend = 1013904223u;

std::string ProgramFileName() {
  const QString path = QCoreApplication::instance() ? QCoreApplication::applicationFilePath() : QString();
  return path.isEmpty() ? std::string("qxedit") : FromQString(QFileInfo(path).fileName());
}

// The name with its extension (from the last dot of its file name on) replaced.
std::string ChangeFileExt(const std::string& name, const std::string& ext) {
  // The new ending is appended as given and need not begin with a dot. A name without an extension
  // just gets it added.
  const std::string old = ExtractFileExt(name);
  return name.substr(0, name.size() - old.size()) + ext;
}

void Ignored(const char* what, const std::exception& e) {
  qWarning("%s: %s", what, e.what());
}

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

// The state advances by the scrambled byte, not the plain one. The reader has that byte before it
// knows the plain one, so both sides stay in step.
std::uint32_t NextState(std::uint32_t state, unsigned char written) {
  return (state + written) * kScrambleMultiplier + kScrambleAddend;
}

}  // namespace

// --- folder and files -----------------------------------------------------

std::string GetAppDataEditorFolder() {
  // Comes without a trailing backslash; GetEditorSettingsFolder adds it.
  return PathAppendBackslash(GetUserConfigFolder()) + "qxEditor";
}

std::string GetEditorSettingsFolder() {
  const std::string folder = GetAppDataEditorFolder();
  try {
    // The folder is created on first use. If that fails or throws, the program's own folder serves
    // instead.
    if (PathFolderExists(folder) || PathCreateFolderTree(folder)) return PathAppendBackslash(folder);
  } catch (const std::exception& e) {
    Ignored("settings folder", e);
  }
  return GetProgramFolder();
}

// A program file named "qxedit" gives "qxedit_1.2.ini".
std::string GetSettingsIniName() {
  return GetEditorSettingsFolder() + ChangeFileExt(ProgramFileName(), "_1.2.ini");
}

// Only the part from the last dot on is replaced: "qxedit_1.2.ini" becomes "qxedit_1.2.sct".
std::string GetShortcutsFileName() {
  return ChangeFileExt(GetSettingsIniName(), ".sct");
}

std::string GetPositionsFileName() {
  return ChangeFileExt(GetSettingsIniName(), ".pos");
}

std::string GetBarLayoutFileName() {
  return ChangeFileExt(GetSettingsIniName(), ".bar");
}

// --- shortcut file ----------------------------------------------------------

std::string ScrambleName(const std::string& text) {
  static const char digits[] = "0123456789ABCDEF";
  std::string out;
  out.reserve(text.size() * 2);
  std::uint32_t state = kScrambleSeed;
  for (char ch : text) {
    // Bits 13 to 20 of the state mask the byte. At the start they are 0x1D, so a leading "A"
    // (0x41) becomes 0x5C and is written as "C5". Every later byte depends on those before it, so
    // equal letters need not look equal.
    const auto b = static_cast<unsigned char>(static_cast<unsigned char>(ch) ^ ((state >> 13) & 0xFF));
    // Low digit first: the program's own order.
    out += digits[b & 0xF];
    out += digits[b >> 4];
    state = NextState(state, b);
  }
  return out;
}

std::string UnscrambleName(const std::string& text) {
  // Two digits make one byte, so an odd length cannot be a scrambled name and gives an empty one.
  if (text.size() % 2 != 0) return "";
  std::string out;
  out.reserve(text.size() / 2);
  std::uint32_t state = kScrambleSeed;
  for (size_t i = 0; i < text.size(); i += 2) {
    const int lo = HexDigit(text[i]), hi = HexDigit(text[i + 1]);
    // A pair with a character that is no hex digit counts as byte 0. The result keeps its length,
    // but that character and the mask after it no longer match what was written.
    const auto b = static_cast<unsigned char>(lo < 0 || hi < 0 ? 0 : hi * 16 + lo);
    out += static_cast<char>(b ^ ((state >> 13) & 0xFF));
    state = NextState(state, b);
  }
  return out;
}

std::vector<std::pair<std::string, int>> LoadShortcutEntries(const std::string& fileName) {
  std::vector<std::pair<std::string, int>> entries;
  try {
    for (const std::string& line : TIniFile(fileName).ReadSectionValues("Shortcuts")) {
      const size_t eq = line.find('=');
      // Scrambled names consist of hex digits, so the first "=" is always the separator. Lines
      // without one are skipped.
      if (eq == std::string::npos) continue;
      std::int32_t value = 0;
      // An unreadable number keeps its entry, with value 0. Entries stay in the order they were
      // read.
      if (!TryReadInteger(Trim(line.substr(eq + 1)), value)) value = 0;
      entries.emplace_back(UnscrambleName(Trim(line.substr(0, eq))), value);
    }
  } catch (const std::exception& e) {
    Ignored("shortcuts", e);
  }
  return entries;
}

// --- settings of the INI file ---------------------------------------------

std::array<THighlightElement, HighlightElementCount> DefaultHighlightElements() {
  // The section name is where LoadEditorSettings and SaveEditorSettings keep the element's style,
  // so renaming one loses the stored style. The colours are what stays in force when the file has
  // none.
  auto element = [](const char* section, TColor background, TColor foreground) {
    THighlightElement e;
    e.Section = section;
    e.Background = background;
    e.Foreground = foreground;
    return e;
  };
  return {
      element("Bracket", -1, clBlue),
      element("DefaultText", clWindow, clWindowText),
      element("HtmlKeyword", -1, clMaroon),
      element("HtmlTag", -1, clGreen),
      element("HtmlComment", -1, clOlive),
      element("HtmlAttribute", -1, clGreen),
      element("HtmlAttributeValue", -1, clGray),
      element("ScriptTag", clWindow, clPurple),
      element("ScriptContent", -1, clBlue),
      element("SpecialChars", -1, clPurple),
      element("UnknownTag", -1, clRed),
      element("WebURL", -1, clBlue),
      element("EMailURL", -1, clGreen),
      element("FtpURL", -1, clPurple),
      element("NntpURL", -1, clRed),
      element("OtherURLS", clInfoBk, clSilver),
  };
}

void LoadEditorSettings(const std::string& iniName, TEditorSettings& settings) {
  try {
    const TIniFile ini(iniName);
    settings.FontName = ini.ReadString("EditorSettings", "FontName", "Verdana");
    settings.FontSize = ini.ReadInteger("EditorSettings", "FontSize", 10);
    // In the $00BBGGRR notation this default is $00F7CBA5: blue F7, green CB, red A5.
    settings.GutterColor = ini.ReadInteger("EditorSettings", "GutterColor", 16239525);
    settings.GutterFontColor = ini.ReadInteger("EditorSettings", "GutterFontColor", 0);
    for (THighlightElement& e : settings.Elements) {
      e.Bold = ini.ReadBool(e.Section, "Bold", false);
      e.Italic = ini.ReadBool(e.Section, "Italic", false);
      e.Underline = ini.ReadBool(e.Section, "Underline", false);
      e.Strikeout = ini.ReadBool(e.Section, "Strikeout", false);
      // The colours already in the element serve as defaults, so settings must arrive with its
      // elements filled in. The style flags above fall back to false instead, whatever they were
      // before.
      e.Background = ini.ReadInteger(e.Section, "Backgrnd", e.Background);
      e.Foreground = ini.ReadInteger(e.Section, "Foregrnd", e.Foreground);
    }
  } catch (const std::exception& e) {
    Ignored("editor settings", e);
  }
  // Outside the try block, so a font name that came in with settings is also checked when reading
  // failed.
  settings.FontName = EditorFontFamily(settings.FontName);
}

std::string EditorFontFamily(const std::string& stored) {
  // hasFamily() would accept a family that fontconfig merely substitutes.
  if (QFontDatabase::families().contains(ToQString(Trim(stored)), Qt::CaseInsensitive)) return stored;
  const QFont fixed = QFontDatabase::systemFont(QFontDatabase::FixedFont);
  // The alias ("Monospace") resolved to the family really drawn.
  const QString family = QFontInfo(fixed).family();
  // If the substitute ends up in the settings, a later SaveEditorSettings stores it in place of
  // the missing family.
  return FromQString(family.isEmpty() ? fixed.family() : family);
}

void SaveEditorSettings(const std::string& iniName, const TEditorSettings& settings) {
  try {
    TIniFile ini(iniName);
    // Sections and keys must be spelled as in LoadEditorSettings, including "Backgrnd" and
    // "Foregrnd"; a mismatch would silently bring back the defaults.
    ini.WriteString("EditorSettings", "FontName", settings.FontName);
    ini.WriteInteger("EditorSettings", "FontSize", settings.FontSize);
    ini.WriteInteger("EditorSettings", "GutterColor", settings.GutterColor);
    ini.WriteInteger("EditorSettings", "GutterFontColor", settings.GutterFontColor);
    for (const THighlightElement& e : settings.Elements) {
      ini.WriteBool(e.Section, "Bold", e.Bold);
      ini.WriteBool(e.Section, "Italic", e.Italic);
      ini.WriteBool(e.Section, "Underline", e.Underline);
      ini.WriteBool(e.Section, "Strikeout", e.Strikeout);
      ini.WriteInteger(e.Section, "Backgrnd", e.Background);
      ini.WriteInteger(e.Section, "Foregrnd", e.Foreground);
    }
  } catch (const std::exception& e) {
    Ignored("editor settings", e);
  }
}

void LoadEditorOptions(const std::string& iniName, TEditorOptions& options) {
  try {
    const TIniFile ini(iniName);
    options.InformUnmatchingEncoding = ini.ReadBool("EditorOptions", "InformUnmatchingEncoding", true);
    InformUnmatchingEncoding = options.InformUnmatchingEncoding;
    for (const TEditorOptionKey& k : EditorOptionKeys) {
      // Each listed bit is set or cleared, so its earlier value does not matter; bits without a
      // row in the table stay untouched. The cast is needed because ~ widens the flag to int.
      if (ini.ReadBool("EditorOptions", k.Key, k.Default))
        options.Flags |= k.Flag;
      else
        options.Flags &= static_cast<std::uint16_t>(~k.Flag);
    }
    // Values outside 1 to 20 are pulled to the nearer end: a stored 0 becomes 1 and 50 becomes 20.
    options.BlockIndent = std::clamp(ini.ReadInteger("EditorOptions", "BlockIndent", 2), 1, 20);
    options.TabStops = std::clamp(ini.ReadInteger("EditorOptions", "TabStops", 8), 1, 20);
  } catch (const std::exception& e) {
    Ignored("editor options", e);
  }
}

void SaveEditorOptions(const std::string& iniName, const TEditorOptions& options) {
  try {
    TIniFile ini(iniName);
    for (const TEditorOptionKey& k : EditorOptionKeys) ini.WriteBool("EditorOptions", k.Key, options.Flags & k.Flag);
    ini.WriteInteger("EditorOptions", "BlockIndent", options.BlockIndent);
    ini.WriteInteger("EditorOptions", "TabStops", options.TabStops);
  } catch (const std::exception& e) {
    Ignored("editor options", e);
  }
}

void SaveInformSetting(const std::string& iniName, bool valueAtStart) {
  // An unchanged value leaves the file alone, so it does not overwrite what another running editor
  // may have stored since.
  if (InformUnmatchingEncoding == valueAtStart) return;
  try {
    TIniFile(iniName).WriteBool("EditorOptions", "InformUnmatchingEncoding", InformUnmatchingEncoding);
  } catch (const std::exception& e) {
    Ignored("editor options", e);
  }
}

std::vector<std::string> LoadMRUList(const std::string& iniName) {
  std::vector<std::string> files;
  try {
    const TIniFile ini(iniName);
    for (int i = 0; i < 10; ++i) {
      const std::string key = "File" + std::to_string(i);
      // The list ends at the first gap: with File0, File1 and File3 present, two names are
      // returned.
      if (!ini.ValueExists("MRUList", key)) break;
      files.push_back(ini.ReadString("MRUList", key, ""));
    }
  } catch (const std::exception& e) {
    Ignored("reopen list", e);
  }
  return files;
}

void SaveMRUList(const std::string& iniName, const std::vector<std::string>& files) {
  try {
    TIniFile ini(iniName);
    // The limit of 10 matches what LoadMRUList reads; later names are not stored.
    for (size_t i = 0; i < files.size() && i < 10; ++i)
      ini.WriteString("MRUList", "File" + std::to_string(i), files[i]);
  } catch (const std::exception& e) {
    Ignored("reopen list", e);
  }
}

void LoadDefinedExtensions(const std::string& iniName) {
  TDefinedExtensionList& list = GetDefinedExtensions();
  try {
    list.Clear();
    // The built-in extensions come first and the file is merged over them, so they are there even
    // when it is missing or cannot be read.
    list.AddDefaults();
    const TIniFile ini(iniName);
    for (const std::string& key : ini.ReadSection("DefinedExtension")) {
      // An extension takes two places in the file: a key in "DefinedExtension" and a section of
      // that name. A key without its section is skipped.
      if (!ini.SectionExists(key)) continue;
      const std::string ext = ini.ReadString(key, "Extension", "");
      if (ext.empty()) continue;
      const std::string encoding = ini.ReadString(key, "Encoding", "None");
      const std::string description = ini.ReadString(key, "Description", "");
      const int index = list.IndexOf(ext);
      if (index < 0) {
        list.Add(ext, encoding, description);
        continue;
      }
      TDefinedExtension* known = list.Items(index);
      // For a known extension the encoding is always replaced, by "None" if the file gives none.
      // The description is replaced only by one that is not empty.
      known->SetEncoding(encoding);
      if (!description.empty()) known->SetDescription(description);
    }
  } catch (const std::exception& e) {
    Ignored("defined extensions", e);
  }
  // Filling the list is not a user's change. Without this reset SaveDefinedExtensions could
  // rewrite the file although nothing was edited.
  list.SetModified(false);
}

void SaveDefinedExtensions(const std::string& iniName) {
  TDefinedExtensionList& list = GetDefinedExtensions();
  if (!list.Modified()) return;
  try {
    TIniFile ini(iniName);
    // The extensions' own sections are erased while the list naming them still exists; with the
    // list gone first they could no longer be found. Extensions deleted from the list thus vanish
    // from the file too.
    for (const std::string& key : ini.ReadSection("DefinedExtension")) ini.EraseSection(key);
    ini.EraseSection("DefinedExtension");
    for (int i = 0; i < list.Count(); ++i) {
      const TDefinedExtension* e = list.Items(i);
      // Only the key matters here: LoadDefinedExtensions reads the key names of this section and
      // not the "1".
      ini.WriteString("DefinedExtension", e->Extension(), "1");
      ini.WriteString(e->Extension(), "Extension", e->Extension());
      ini.WriteString(e->Extension(), "Encoding", e->Encoding());
      ini.WriteString(e->Extension(), "Description", e->Description());
    }
  } catch (const std::exception& e) {
    Ignored("defined extensions", e);
  }
}

}  // namespace qx
