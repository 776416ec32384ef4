/*
 * Keeps the user's tools in an ini file and turns one of them into a running process. The
 * program's single list is filled at the first call of GetCommandList and goes back to the
 * settings file through SaveCommandList. Starting takes two steps: PrepareTool settles program,
 * folder and arguments without starting anything, and StartTool launches the result.
 */
#include "xmleditor/tools.h"

#include <QProcess>
#include <QStandardPaths>
#include <array>
#include <exception>
#include <string_view>

#include "foundation/commandargs.h"
#include "foundation/inifile.h"
#include "foundation/nativepath.h"
#include "foundation/pathfuncs.h"
#include "foundation/projectutils.h"
#include "foundation/qtstring.h"
#include "foundation/settings.h"
#include "foundation/strutils.h"
#include "xmleditor/editorsettings.h"

namespace qx {

namespace {

constexpr const char* kListSection = "CommandList";

std::string ItemSection(int number) {
  return "Command_" + std::to_string(number);
}

}  // namespace

// --- the list -------------------------------------------------------------------

TCommandItem* TCommandList::Add() {
  // Each item has its own allocation, so the pointer stays valid while later calls make the vector
  // grow; Clear ends its life.
  items_.push_back(std::make_unique<TCommandItem>());
  return items_.back().get();
}

void TCommandList::Clear() {
  while (!items_.empty()) items_.pop_back();
}

TCommandItem* TCommandList::GetCommand(int index) const {
  return index >= 0 && index < Count() ? items_[static_cast<std::size_t>(index)].get() : nullptr;
}

void TCommandList::LoadFromIni(const std::string& fileName) {
  // The old items go even when the file cannot be read. A file without a count gives an empty
  // list.
  Clear();
  try {
    const TIniFile ini(fileName);
    const int count = ini.ReadInteger(kListSection, "Count", 0);
    for (int n = 1; n <= count; ++n) {
      TCommandItem* item = Add();
      const std::string section = ItemSection(n);
      item->Caption = ini.ReadString(section, "Caption", "");
      item->Application = ini.ReadString(section, "Application", "");
      item->WorkingDir = ini.ReadString(section, "WorkingDir", "");
      item->Parameters = ini.ReadString(section, "Parameters", "");
      item->OnExplorer = ini.ReadBool(section, "OnExplorer", false);
    }
  } catch (const std::exception& e) {
    qWarning("tool list not read from %s: %s", fileName.c_str(), e.what());
  }
}

void TCommandList::SaveToIni(const std::string& fileName) const {
  try {
    TIniFile ini(fileName);
    const int old = ini.ReadInteger(kListSection, "Count", 0);
    // A list that shrank from 5 tools to 3 would otherwise leave Command_4 and Command_5 behind in
    // the file.
    for (int n = 1; n <= old; ++n) ini.EraseSection(ItemSection(n));
    ini.WriteInteger(kListSection, "Count", Count());
    for (int n = 1; n <= Count(); ++n) {
      const TCommandItem& item = *items_[static_cast<std::size_t>(n - 1)];
      const std::string section = ItemSection(n);
      ini.WriteString(section, "Caption", item.Caption);
      ini.WriteString(section, "Application", item.Application);
      ini.WriteString(section, "WorkingDir", item.WorkingDir);
      ini.WriteString(section, "Parameters", item.Parameters);
      ini.WriteBool(section, "OnExplorer", item.OnExplorer);
    }
  } catch (const std::exception& e) {
    qWarning("tool list not written to %s: %s", fileName.c_str(), e.what());
  }
}

TCommandList& GetCommandList() {
  static TCommandList list;
  // The comma expression makes the loading part of a static initialisation, which runs once; later
  // calls return the list as it stands, unsaved changes included.
  static const bool loaded = (list.LoadFromIni(GetSettingsIniName()), true);
  (void)loaded;
  return list;
}

void SaveCommandList() {
  GetCommandList().SaveToIni(GetSettingsIniName());
}

// --- running a tool -------------------------------------------------------------

std::optional<TToolLaunch> PrepareTool(const TCommandItem& tool, const std::string& fileName) {
  const std::string application = Trim(tool.Application);
  if (!FindInSearchPath(application)) return std::nullopt;
  TToolLaunch launch;
  launch.Program = ToNativePath(application);
  // Found now, where the check found it.
  if (application.find_first_of("\\/:") == std::string::npos)
    if (const QString found = QStandardPaths::findExecutable(ToQString(application)); !found.isEmpty())
      launch.Program = FromQString(found);
  std::string folder = Trim(tool.WorkingDir);
  // A folder that no longer exists counts as none given, and the application's own folder takes
  // its place. A bare name has no folder part, so for it the result stays empty.
  if (!folder.empty() && !FolderExists(folder)) folder.clear();
  // A typed native path has "/" separators.
  if (folder.empty()) folder = ExtractFilePath(BackslashesForSlashes(application));
  launch.WorkingDir = folder.empty() ? std::string() : ToNativePath(folder);
  launch.Arguments = ExpandToolParameters(tool.Parameters, fileName);
  return launch;
}

bool StartTool(const TToolLaunch& launch) {
  QStringList arguments;
  for (const std::string& argument : launch.Arguments) arguments << ToQString(argument);
  // The process is detached: it can outlive the editor, and true says only that it started.
  if (QProcess::startDetached(ToQString(launch.Program), arguments, ToQString(launch.WorkingDir))) return true;
  qWarning("tool %s did not start", launch.Program.c_str());
  return false;
}

}  // namespace qx
