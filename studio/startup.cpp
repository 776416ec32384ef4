#include "studio/startup.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFontDatabase>
#include <QGuiApplication>
#include <exception>
#include <ostream>

#include "deploy/buildrunprogress.h"
#include "foundation/inifile.h"
#include "foundation/nativepath.h"
#include "foundation/pathfuncs.h"
#include "foundation/qtstring.h"
#include "foundation/settings.h"
#include "foundation/strutils.h"
#include "foundation/uiservices.h"

namespace qx {

std::string IdeFontName = "Sans Serif";
int IdeFontSize = 8;

TCommandLine& StartupCommandLine() {
  static TCommandLine line;
  return line;
}

namespace {

bool NativeFileExists(const std::string& studioPath) {
  const QFileInfo info(ToQString(ToNativePath(studioPath)));
  return info.exists() && info.isFile();
}

bool StartsWith(const std::string& s, const char* prefix) {
  return s.rfind(prefix, 0) == 0;
}

// A command-line path made absolute in studio notation: relative paths start
// from the current folder; "." and ".." are resolved on the text.
std::string ExpandArgumentPath(const std::string& arg, const std::string& currentFolder) {
  std::string path = FromNativePath(arg);
  if (!PathHasDrive(path)) path = PathAppendBackslash(currentFolder) + (StartsWith(path, "\\") ? path.substr(1) : path);
  return NormalizePath(path);
}

// The long form of an existing file (on this file system the names as given
// are the names on disk); empty for network paths, wildcards and anything
// that is not an existing file.
std::string ExpandLongFileName(const std::string& path, const TPathProbe& probe) {
  if (StartsWith(path, "\\\\") || path.find_first_of("*?") != std::string::npos) return {};
  return probe(path) == 1 ? path : std::string();
}

}  // namespace

int ProbeDisk(const std::string& studioPath) {
  const QFileInfo info(ToQString(ToNativePath(studioPath)));
  return !info.exists() ? 0 : info.isDir() ? 2 : 1;
}

std::string CurrentFolderPath() {
  return PathAppendBackslash(FromNativePath(FromQString(QDir::currentPath())));
}

std::string StartupAtomArgument(const std::vector<std::string>& args) {
  if (args.empty() || !StartsWith(args[0], "\\n")) return {};
  return Trim(args[0].substr(2));
}

void ParseCommandLine(TCommandLine& line, const std::vector<std::string>& args, const std::string& currentFolder,
                      const TPathProbe& probe) {
  line.CmdProjectFile.clear();
  line.CmdConfigName.clear();
  line.CmdBatchFile.clear();
  for (const std::string& arg : args) {
    // An absolute path such as "/Clients/a.qxpr" is no switch.
    const bool isPath = !arg.empty() && probe(ExpandArgumentPath(arg, currentFolder)) != 0;
    if (!isPath && StartsWith(arg, "/C")) {
      line.CmdConfigName = Trim(arg.substr(2));
    } else if (!isPath && StartsWith(arg, "/B")) {
      line.CmdBatchFile = Trim(arg.substr(2));
    } else if (!isPath && arg == "/Full") {
      line.CmdBuildKind = "Full";
    } else if (!arg.empty()) {
      const std::string file = ExpandLongFileName(ExpandArgumentPath(arg, currentFolder), probe);
      if (!file.empty()) line.CmdProjectFile = file;
    }
  }
  line.BuildMode = (!line.CmdProjectFile.empty() && !line.CmdConfigName.empty()) || !line.CmdBatchFile.empty();
  line.OpenProjectAtStart = !line.CmdProjectFile.empty() && probe(line.CmdProjectFile) == 1 &&
                            SameText(ExtractFileExt(line.CmdProjectFile), ".qxpr");
}

void ChooseIdeFont() {
  try {
    if (QGuiApplication::instance())
      IdeFontName = FromQString(QFontDatabase::systemFont(QFontDatabase::GeneralFont).family());
    IdeFontSize = 8;
    const std::string ini = GetMainIniPath();
    if (NativeFileExists(ini)) {
      const TIniFile file(ini);
      IdeFontName = file.ReadString("IDE", "Font.Name", IdeFontName);
      IdeFontSize = file.ReadInteger("IDE", "Font.Size", 8);
    }
  } catch (const std::exception&) {
    // The defaults stay.
  }
}

// --- batch builds ---------------------------------------------------------------------------

bool ParseBatchLine(const std::string& line, const std::string& defaultConfig, TBatchLine& out) {
  if (Trim(line).empty() || line[0] == '#') return false;
  // A "/C" right at the start belongs to an absolute path.
  std::size_t split = std::string::npos;
  for (std::size_t i = 1; i + 1 < line.size(); ++i)
    if (line[i] == '/' && line[i + 1] == 'C' && (line[i - 1] == ' ' || line[i - 1] == '\t')) {
      split = i;
      break;
    }
  if (split == std::string::npos) {
    out.Project = Trim(line);
    out.Config = defaultConfig;
  } else {
    out.Project = Trim(line.substr(0, split));
    out.Config = Trim(line.substr(split + 2));
  }
  return true;
}

std::string BuildLogLine(int image, const std::string& kindCode, const std::string& text) {
  auto two = [](const std::string& s) { return s.size() == 1 ? "0" + s : s; };
  return two(std::to_string(image)) + ":" + two(kindCode) + ":" + text;
}

namespace {

void PlainMessage(const std::string& text) {
  ShowMessage(text, TMsgDlgType::mtCustom, "");
}

// Writes the rows added since the last call.
void WriteNewRows(const TBuildProgress& dialog, std::size_t& written, std::ostream& out) {
  const std::vector<const TBuildRow*> rows = dialog.AllRows();
  for (; written < rows.size(); ++written)
    out << BuildLogLine(rows[written]->Image, rows[written]->KindCode, rows[written]->Text) << '\n';
  out.flush();
}

}  // namespace

TBatchStatus RunBatchBuilds(const TBatchRun& run, TBuildProgress& dialog, const TBatchHost& host, std::ostream& out) {
  TBatchStatus status = bsSucceeded;
  std::size_t written = dialog.AllRows().size();
  try {
    for (const std::string& text : run.Lines) {
      TBatchLine line;
      if (!ParseBatchLine(text, run.DefaultConfig, line)) continue;
      StartupCommandLine().CmdProjectFile = line.Project;
      std::string path = FromNativePath(line.Project);
      if (!PathHasDrive(path)) path = NormalizePath(ExtractFilePath(run.BaseFolder) + path);
      if (!NativeFileExists(path)) {
        PlainMessage("Project file \"" + ToDisplayPath(path) + "\" is missing");
        status = bsNotRun;
        break;
      }
      if (!host.OpenProject || !host.OpenProject(path)) {
        PlainMessage("Project \"" + line.Project + "\" could not be opened");
        status = bsNotRun;
        break;
      }
      TDepConfig* config = host.FindConfiguration ? host.FindConfiguration(line.Config) : nullptr;
      if (!config) {
        PlainMessage("Deployment Configuration " + line.Config + " is missing for project \"" + line.Project + "\"");
        status = bsNotRun;
        break;
      }
      dialog.Configuration = config;
      dialog.FullBuildFlag = run.FullBuild;
      const bool started = host.Build && host.Build(config, run.FullBuild);
      WriteNewRows(dialog, written, out);
      if (!started) {
        status = bsBuildFailed;
        break;
      }
      if (host.LastBuildFailed && host.LastBuildFailed()) status = bsBuildFailed;
    }
  } catch (const std::exception& e) {
    PlainMessage(e.what());
    WriteNewRows(dialog, written, out);
    return bsNotRun;
  }
  dialog.AddRow("Total Pages: " + std::to_string(dialog.TotalPages()) + ", Compiled Pages: " +
                    std::to_string(dialog.CompiledPages()) + ", Total Elapsed Time: " + dialog.TotalTime(),
                9, nullptr);
  dialog.ShowFinished(run.FullBuild);
  WriteNewRows(dialog, written, out);
  return status;
}

bool LoadBatchFile(const std::string& typedName, const std::string& currentFolder, TBatchRun& run) {
  run.Lines.clear();
  const std::string expanded = ExpandArgumentPath(typedName, currentFolder);
  run.BaseFolder = expanded;
  if (!NativeFileExists(expanded)) {
    PlainMessage("Cannot load batch file " + ToDisplayPath(expanded));
    return false;
  }
  QFile file(ToQString(ToNativePath(expanded)));
  if (!file.open(QIODevice::ReadOnly)) {
    PlainMessage("Error in compiling with batch file " + typedName);
    return false;
  }
  const QByteArray bytes = file.readAll();
  for (QByteArray l : bytes.split('\n')) {
    if (l.endsWith('\r')) l.chop(1);
    run.Lines.push_back(l.toStdString());
  }
  while (!run.Lines.empty() && run.Lines.back().empty()) run.Lines.pop_back();
  return true;
}

}  // namespace qx
