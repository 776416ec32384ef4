/*
 * Each setting group moves between an ini object and a plain struct or list through a reader and a
 * writer that repeat the same section and key names, so a renamed key must change on both sides.
 * Writers of numbered lists erase their section first, since a shorter list would otherwise leave
 * old entries behind; writers of fixed keys overwrite in place. Nothing is remembered between
 * calls, and the caption and resolution helpers work from their arguments alone.
 */
#include "studio/mainsettings.h"

#include <QFileInfo>
#include <algorithm>

#include "foundation/colorutils.h"
#include "foundation/inifile.h"
#include "foundation/nativepath.h"
#include "foundation/pathfuncs.h"
#include "foundation/projectutils.h"
#include "foundation/qtstring.h"
#include "foundation/strutils.h"

namespace qx {

namespace {

// The value of a "key=value" line; false for a line without "=".
bool LineValue(const std::string& line, std::string& value) {
  // Splits at the first "=", so a value may itself contain "=": "Browser2=<A><run -x=1>" gives
  // "<A><run -x=1>". Without "=", value keeps what an earlier line put there.
  const std::size_t eq = line.find('=');
  if (eq == std::string::npos) return false;
  value = line.substr(eq + 1);
  return true;
}

}  // namespace

TMainSettings ReadMainSection(const TIniFile& ini) {
  TMainSettings s;
  // The struct's own initial values are passed as the fallbacks, so the defaults live in one
  // place.
  s.Expwidth = ini.ReadInteger("Main", "Expwidth", s.Expwidth);
  s.Expvisible = ini.ReadBool("Main", "Expvisible", s.Expvisible);
  s.ElmBorders = ini.ReadBool("Main", "ElmBorders", s.ElmBorders);
  s.pgLayout = ini.ReadInteger("Main", "pgLayout", s.pgLayout);
  return s;
}

void WriteMainSection(TIniFile& ini, const TMainSettings& s) {
  ini.WriteInteger("Main", "Expwidth", s.Expwidth);
  ini.WriteBool("Main", "Expvisible", s.Expvisible);
  ini.WriteBool("Main", "ElmBorders", s.ElmBorders);
  // Anything but 1 is stored as 0; the reader does no such narrowing, so a stored 7 stays 7 in
  // memory until the next write.
  ini.WriteInteger("Main", "pgLayout", s.pgLayout == 1 ? 1 : 0);
}

std::vector<std::string> DefaultFontHistory() {
  return {"Arial;Helvetica",         "Times New Roman",         "Courier New",
          "Georgia;Times New Roman", "Verdana;Arial;Helvetica", "Geneva;Arial;Helvetica"};
}

std::vector<std::string> ReadFontHistory(const TIniFile& ini) {
  // Only a missing section brings the defaults; a section without a usable line gives an empty
  // list.
  if (!ini.SectionExists("FontHistory")) return DefaultFontHistory();
  std::vector<std::string> fonts;
  std::string value;
  for (const std::string& line : ini.ReadSectionValues("FontHistory"))
    if (LineValue(line, value)) fonts.push_back(value);
  return fonts;
}

void WriteFontHistory(TIniFile& ini, const std::vector<std::string>& fonts) {
  ini.EraseSection("FontHistory");
  for (std::size_t i = 0; i < fonts.size(); ++i)
    ini.WriteString("FontHistory", "History" + std::to_string(i + 1), fonts[i]);
}

bool StudioFileExists(const std::string& studioPath) {
  // The path arrives in studio notation and must be made native before Qt can look it up; a folder
  // of that name does not count.
  const QFileInfo info(ToQString(ToNativePath(studioPath)));
  return info.exists() && info.isFile();
}

std::vector<std::string> ReadReopenList(const TIniFile& ini, int maxCount, const TFileProbe& exists) {
  std::vector<std::string> newestFirst;
  const std::vector<std::string> lines = ini.ReadSectionValues("Reopen");
  std::string value;
  // Walks from the newest line back, so the limit drops the oldest files and the later of two
  // duplicates wins. Skipped lines do not use up the limit. With A, B, a, C all existing, the walk
  // collects C, a, B and the result is B, a, C.
  for (auto it = lines.rbegin(); it != lines.rend() && static_cast<int>(newestFirst.size()) < maxCount; ++it) {
    if (!LineValue(*it, value)) continue;
    value = Trim(value);
    // Blank values are dropped before the probe is asked.
    if (value.empty() || !exists(value)) continue;
    if (std::any_of(newestFirst.begin(), newestFirst.end(), [&](const std::string& f) { return SameText(f, value); }))
      continue;
    newestFirst.push_back(value);
  }
  return {newestFirst.rbegin(), newestFirst.rend()};
}

void WriteReopenList(TIniFile& ini, const std::vector<std::string>& files, const TFileProbe& exists) {
  ini.EraseSection("Reopen");
  // The number grows only for files that are written, so A, a vanished file and C become File1=A
  // and File2=C.
  int n = 0;
  for (const std::string& file : files)
    if (exists(file)) ini.WriteString("Reopen", "File" + std::to_string(++n), file);
}

// A missing key keeps the caller's value from c, not the struct's initial one; a new field needs
// its line here too, or it would fall back to the struct's.
TPageDesign ReadPageOptions(const TIniFile& ini, const TPageDesign& c) {
  TPageDesign d;
  d.GridWidth = ini.ReadInteger("PageOptions", "GridWidth", c.GridWidth);
  d.GridHeight = ini.ReadInteger("PageOptions", "GridHeight", c.GridHeight);
  d.Snap = ini.ReadBool("PageOptions", "Snap", c.Snap);
  d.ResWidth = ini.ReadInteger("PageOptions", "ResWidth", c.ResWidth);
  d.ResHeight = ini.ReadInteger("PageOptions", "ResHeight", c.ResHeight);
  d.GridColor = ini.ReadInteger("PageOptions", "GridColor", c.GridColor);
  d.ResMarker = ini.ReadInteger("PageOptions", "ResMarker", c.ResMarker);
  d.ShowGrid = ini.ReadBool("PageOptions", "ShowGrid", c.ShowGrid);
  d.ShowResMarkers = ini.ReadBool("PageOptions", "ShowResMarkers", c.ShowResMarkers);
  return d;
}

void WritePageOptions(TIniFile& ini, const TPageDesign& d) {
  ini.WriteInteger("PageOptions", "GridWidth", d.GridWidth);
  ini.WriteInteger("PageOptions", "GridHeight", d.GridHeight);
  ini.WriteBool("PageOptions", "Snap", d.Snap);
  ini.WriteInteger("PageOptions", "ResWidth", d.ResWidth);
  ini.WriteInteger("PageOptions", "ResHeight", d.ResHeight);
  ini.WriteInteger("PageOptions", "GridColor", d.GridColor);
  ini.WriteInteger("PageOptions", "ResMarker", d.ResMarker);
  ini.WriteBool("PageOptions", "ShowGrid", d.ShowGrid);
  ini.WriteBool("PageOptions", "ShowResMarkers", d.ShowResMarkers);
}

TBrowserSettings ReadBrowserList(const TIniFile& ini) {
  TBrowserSettings b;
  std::string value;
  for (const std::string& line : ini.ReadSectionValues("PreviewInBrowsers")) {
    // The word is looked for in the whole lower-cased line; "Default=1" lacks it and so does not
    // become an entry.
    if (LowerCase(line).find("browser") == std::string::npos || !LineValue(line, value)) continue;
    const std::size_t open = value.find('<');
    if (open == std::string::npos || value.find('>', open + 1) == std::string::npos) continue;
    b.Entries.push_back(value);
  }
  // Taken as stored, without a range check; the limits are applied on writing.
  b.DefaultIndex = ini.ReadInteger("PreviewInBrowsers", "Default", 0);
  return b;
}

void WriteBrowserList(TIniFile& ini, const TBrowserSettings& b) {
  ini.EraseSection("PreviewInBrowsers");
  for (std::size_t i = 0; i < b.Entries.size(); ++i)
    ini.WriteString("PreviewInBrowsers", "Browser" + std::to_string(i + 2), b.Entries[i]);
  // With three entries the range is 0 to 4, so 9 is stored as 4; with none it is 0 to 1.
  ini.WriteInteger("PreviewInBrowsers", "Default",
                   std::clamp(b.DefaultIndex, 0, static_cast<int>(b.Entries.size()) + 1));
}

std::vector<std::string> ReadCustomColors(const TIniFile& ini) {
  std::vector<std::string> colors;
  // The key count sets the highest number tried, so the keys must run from Color1 without gaps, as
  // the writer leaves them. With only Color1 and Color3 the count is 2, and Color3 is not reached.
  const int count = static_cast<int>(ini.ReadSection("CustomColors").size());
  for (int i = 1; i <= count; ++i) {
    const std::string value = Trim(ini.ReadString("CustomColors", "Color" + std::to_string(i), ""));
    if (value.empty() || TextToColorOrNone(value) == clNone) continue;
    colors.push_back(value);
  }
  return colors;
}

void WriteCustomColors(TIniFile& ini, const std::vector<std::string>& colors) {
  ini.EraseSection("CustomColors");
  for (std::size_t i = 0; i < colors.size(); ++i)
    ini.WriteString("CustomColors", "Color" + std::to_string(i + 1), colors[i]);
}

std::vector<std::string> ColorComboEntries(const std::vector<std::string>& entries,
                                           const std::vector<std::string>& customColors) {
  // The minimum keeps the end iterator inside a list shorter than 17.
  std::vector<std::string> out(entries.begin(), entries.begin() + std::min<std::size_t>(entries.size(), 17));
  for (const std::string& c : customColors) {
    // A leading ASCII letter marks a name, so "RED" becomes "Red", while "#FF00AA" is copied
    // unchanged.
    const bool name = !c.empty() && ((c[0] >= 'a' && c[0] <= 'z') || (c[0] >= 'A' && c[0] <= 'Z'));
    out.push_back(name ? CapitalizeFirst(LowerCase(c)) : c);
  }
  return out;
}

TOtherSettings ReadOtherSettings(const TIniFile& ini) {
  TOtherSettings o;
  o.AsciiExtensions = ini.ReadString("OtherSettings", "ASCIIExtensions", o.AsciiExtensions);
  // "1.xxx" reads as 1; a text that is no number as 1.
  const std::string console = ini.ReadString("HelperTomcat", "ConsoleWindow", "1");
  const std::string head = console.substr(0, console.find('.'));
  try {
    std::size_t used = 0;
    const int v = std::stoi(Trim(head), &used);
    // Trailing text counts as no number: "2x" parses as 2 but uses one of two characters, giving
    // 1. Empty or out-of-range text throws and ends at 1 as well.
    o.ConsoleWindow = used == Trim(head).size() ? v : 1;
  } catch (const std::exception&) {
    o.ConsoleWindow = 1;
  }
  // These fallbacks repeat the initial values in TOtherSettings; change both together.
  o.DebugPort = ini.ReadInteger("HelperTomcat", "DebugPort", 0);
  o.IdleTime = ini.ReadInteger("HelperTomcat", "IdleTime", 20);
  // Only 1 switches it on; a stored 2 reads as false.
  o.AutoStart = ini.ReadInteger("HelperTomcat", "AutoStart", 1) == 1;
  return o;
}

bool ToolbarLayoutIsCurrent(const TIniFile& mainIni, const std::string& programVersion) {
  return SameText(mainIni.ReadString("Main", "IniVers", "1.0"), programVersion);
}

TCaption MainCaption(const std::string& projectFile, bool readOnly, const std::string& projectId) {
  static const std::string product = "Quillon Application Studio";
  const std::string file = Trim(projectFile);
  if (file.empty()) return {product, product};
  std::string display = ExtractFileTitle(file);
  // A project file titled "@" is shown by its folder's name instead, so a folder "Shop.qxpr"
  // displays "Shop". Directly under a drive or root there is no such name, and "@" stays.
  if (display == "@") {
    const std::string folder = PathStripBackslash(ExtractFilePath(file));
    const bool root = folder.empty() || folder.back() == ':' || folder.back() == '\\';
    if (!root) {
      std::string name = ExtractFileName(folder);
      // The strict comparison keeps a folder called just ".qxpr" from ending up as an empty name.
      if (name.size() > 5 && SameText(name.substr(name.size() - 5), ".qxpr")) name.resize(name.size() - 5);
      display = name;
    }
  }
  std::string full = ToDisplayPath(file);
  const std::string suffix = readOnly ? " (Read-only)" : "";
  // Trimming only decides whether there is an id; the id is appended as given.
  if (!Trim(projectId).empty()) {
    display += " : " + projectId;
    full += " : " + projectId;
  }
  return {product + " - [" + display + "]" + suffix, product + " - [" + full + "]" + suffix};
}

int GetResolutionIndex(int width, int height) {
  static const int sizes[][2] = {{640, 480}, {800, 600}, {1024, 768}, {1152, 864}, {1280, 1024}, {1600, 1200}};
  // Both sides must match exactly, so 1024x768 gives 2 but 1024x767 gives 6. The position in the
  // table is the result, so reordering or inserting sizes changes the meaning of existing indexes.
  for (int i = 0; i < 6; ++i)
    if (sizes[i][0] == width && sizes[i][1] == height) return i;
  return 6;
}

}  // namespace qx
