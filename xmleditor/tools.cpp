#include "xmleditor/tools.h"

#include <QProcess>
#include <QStandardPaths>
#include <array>
#include <exception>
#include <string_view>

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

// The texts the placeholders stand for.
struct TFileParts {
  std::string Full, FullWithoutExt, Name, Ext, Folder;
};

TFileParts PartsOf(const std::string& fileName) {
  TFileParts parts;
  if (fileName.empty()) return parts;
  const std::string ext = ExtractFileExt(fileName);
  const std::string name = ExtractFileName(fileName);
  parts.Full = ToNativePath(fileName);
  parts.FullWithoutExt = ToNativePath(fileName.substr(0, fileName.size() - ext.size()));
  parts.Name = name.substr(0, name.size() - ext.size());
  parts.Ext = ext;
  parts.Folder = ToNativePath(ExtractFilePath(fileName));
  return parts;
}

// Blanks separate arguments, double quotes group them and are dropped; a
// quoted empty argument is one.
std::vector<std::string> SplitArguments(const std::string& text) {
  std::vector<std::string> words;
  std::string word;
  bool inWord = false, quoted = false;
  for (char c : text) {
    if (c == '"') {
      quoted = !quoted;
      inWord = true;
    } else if ((c == ' ' || c == '\t') && !quoted) {
      if (inWord) words.push_back(word);
      word.clear();
      inWord = false;
    } else {
      word += c;
      inWord = true;
    }
  }
  if (inWord) words.push_back(word);
  return words;
}

bool IsDigit(char c) {
  return c >= '0' && c <= '9';
}

// One pass over an argument: what is put in is never looked at again.
// FirstDone: the first "%1" of the parameters has been dealt with.
std::string ExpandArgument(std::string_view text, const TFileParts& parts, bool& firstDone) {
  const std::array<std::pair<std::string_view, const std::string*>, 5> placeholders = {{
      {"%(ffn)", &parts.Full},
      {"%(ffnwe)", &parts.FullWithoutExt},
      {"%(fn)", &parts.Name},
      {"%(fe)", &parts.Ext},
      {"%(dn)", &parts.Folder},
  }};
  std::string out;
  std::size_t i = 0;
  while (i < text.size()) {
    if (!firstDone && text.substr(i, 2) == "%1") {
      firstDone = true;
      // "%10" and the like stay as written.
      if (i + 2 >= text.size() || !IsDigit(text[i + 2])) {
        out += parts.Full;
        i += 2;
        continue;
      }
    }
    bool replaced = false;
    for (const auto& [name, value] : placeholders) {
      if (text.substr(i, name.size()) != name) continue;
      out += *value;
      i += name.size();
      replaced = true;
      break;
    }
    if (!replaced) out += text[i++];
  }
  return out;
}

}  // namespace

// --- the list -------------------------------------------------------------------

TCommandItem* TCommandList::Add() {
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
  static const bool loaded = (list.LoadFromIni(GetSettingsIniName()), true);
  (void)loaded;
  return list;
}

void SaveCommandList() {
  GetCommandList().SaveToIni(GetSettingsIniName());
}

// --- running a tool -------------------------------------------------------------

std::vector<std::string> ExpandToolParameters(const std::string& parameters, const std::string& fileName) {
  const TFileParts parts = PartsOf(fileName);
  const std::string text = Trim(parameters);
  if (text.empty()) return parts.Full.empty() ? std::vector<std::string>{} : std::vector<std::string>{parts.Full};
  std::vector<std::string> arguments;
  bool firstDone = false;
  for (const std::string& argument : SplitArguments(text)) {
    std::string expanded = ExpandArgument(argument, parts, firstDone);
    // An argument made only of placeholders that stand for nothing goes;
    // an empty one written in quotes stays.
    if (expanded.empty() && !argument.empty()) continue;
    arguments.push_back(std::move(expanded));
  }
  return arguments;
}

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
  if (QProcess::startDetached(ToQString(launch.Program), arguments, ToQString(launch.WorkingDir))) return true;
  qWarning("tool %s did not start", launch.Program.c_str());
  return false;
}

}  // namespace qx
