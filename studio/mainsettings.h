#pragma once
// What the main window keeps in main.ini between runs, as plain values: the
// explorer and view settings, the font history, the recently used projects,
// the page-design defaults, the preview browsers, the custom colours and the
// local server's settings; and the caption. The main window moves them
// between these values and its controls and lists. Reading never creates a
// file; a missing file or key gives the default.

#include <functional>
#include <string>
#include <vector>

namespace qx {

class TIniFile;

// [Main]
struct TMainSettings {
  int Expwidth = 210;
  bool Expvisible = true;
  bool ElmBorders = true;
  // 1 HTML layout, else page layout.
  int pgLayout = 1;
};
TMainSettings ReadMainSection(const TIniFile& ini);
void WriteMainSection(TIniFile& ini, const TMainSettings& settings);

// [FontHistory]: every "key=value" line's value; the six defaults when the
// section does not exist.
std::vector<std::string> DefaultFontHistory();
std::vector<std::string> ReadFontHistory(const TIniFile& ini);
// Erases the section and writes "History1", "History2", ...
void WriteFontHistory(TIniFile& ini, const std::vector<std::string>& fonts);

// [Reopen], oldest first: the last lines of the section that name existing
// files, each once (without regard to case), at most MaxCount.
using TFileProbe = std::function<bool(const std::string& studioPath)>;
bool StudioFileExists(const std::string& studioPath);
std::vector<std::string> ReadReopenList(const TIniFile& ini, int maxCount = 10,
                                        const TFileProbe& exists = StudioFileExists);
// Erases the section and writes "File1", ... without the files that are gone.
void WriteReopenList(TIniFile& ini, const std::vector<std::string>& files, const TFileProbe& exists = StudioFileExists);

// [PageOptions]: the page-design defaults (and the current design values).
struct TPageDesign {
  int GridWidth = 5;
  int GridHeight = 7;
  bool Snap = true;
  int ResWidth = 800;
  int ResHeight = 600;
  int GridColor = 15263976;
  int ResMarker = 15263976;
  bool ShowGrid = true;
  bool ShowResMarkers = false;
  bool operator==(const TPageDesign&) const = default;
};
// Each key with the current value as its default.
TPageDesign ReadPageOptions(const TIniFile& ini, const TPageDesign& current);
void WritePageOptions(TIniFile& ini, const TPageDesign& design);

// [PreviewInBrowsers]
struct TBrowserSettings {
  // "<caption><command line>" entries.
  std::vector<std::string> Entries;
  int DefaultIndex = 0;
};
// Lines whose key holds "browser" (any case) give their value when it has a
// "<" with a ">" after it; "Default" the default index.
TBrowserSettings ReadBrowserList(const TIniFile& ini);
// Erases the section; entry i as "Browser<i+2>"; "Default" within 0 .. count + 1.
void WriteBrowserList(TIniFile& ini, const TBrowserSettings& browsers);

// [CustomColors]: "Color1", ... for as many keys as the section has; values
// that are blank or no colour are dropped.
std::vector<std::string> ReadCustomColors(const TIniFile& ini);
void WriteCustomColors(TIniFile& ini, const std::vector<std::string>& colors);
// A colour combo's entries: its first 17 and the custom colours, a name shown
// with its first letter upper case.
std::vector<std::string> ColorComboEntries(const std::vector<std::string>& entries,
                                           const std::vector<std::string>& customColors);

// [OtherSettings] and [HelperTomcat]
inline constexpr const char* kDefaultAsciiExtensions = "js;vbs;asp;php;pl;bat;sh;txt;nfo;log;pas;c;h;mak;";
struct TOtherSettings {
  std::string AsciiExtensions = kDefaultAsciiExtensions;
  int ConsoleWindow = 1;
  int DebugPort = 0;
  int IdleTime = 20;
  bool AutoStart = true;
};
TOtherSettings ReadOtherSettings(const TIniFile& ini);

// The toolbar layout file is applied whole only when main.ini's [Main]
// "IniVers" (default "1.0") is the program's "major.minor", without regard to case.
bool ToolbarLayoutIsCurrent(const TIniFile& mainIni, const std::string& programVersion);

// The main window's caption and the application's title.
struct TCaption {
  std::string Caption;
  std::string Title;
};
// ProjectFile in studio notation; an empty one means no project.
TCaption MainCaption(const std::string& projectFile, bool readOnly, const std::string& projectId);

// 640x480 0, 800x600 1, 1024x768 2, 1152x864 3, 1280x1024 4, 1600x1200 5, else 6.
int GetResolutionIndex(int width, int height);

}  // namespace qx
