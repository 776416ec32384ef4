/*
 * Turns program arguments into a TCommandLine, checks that a requested build can start, and runs
 * the lines of a batch one after another. Paths are made absolute in studio notation first and go
 * back to native form when Qt touches the disk. RunBatchBuilds reaches the project and the build
 * engine only through the callbacks of TBatchHost, and copies new dialog rows to the streams after
 * each build. Problems are reported as messages or error text, and the outcome travels back as a
 * TBatchStatus.
 */
#include "studio/startup.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFontDatabase>
#include <QGuiApplication>
#include <exception>
#include <ostream>

#include "deploy/buildrunprogress.h"
#include "foundation/eventlog.h"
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

// One shared object, created on first use. RunStudio fills it in, and RunBatchBuilds later changes
// its project name.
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
  // A path without a drive is appended to the current folder; its own leading backslash is dropped
  // because the folder part already ends in one.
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
  // Existence is asked first, so 1 stands for whatever exists and is not a folder.
  return !info.exists() ? 0 : info.isDir() ? 2 : 1;
}

std::string CurrentFolderPath() {
  return PathAppendBackslash(FromNativePath(FromQString(QDir::currentPath())));
}

std::string StartupAtomArgument(const std::vector<std::string>& args) {
  // The prefix is two characters, a backslash and the letter n, not a line break; "\n Studio"
  // therefore gives "Studio". Only the first argument is looked at.
  if (args.empty() || !StartsWith(args[0], "\\n")) return {};
  return Trim(args[0].substr(2));
}

void ParseCommandLine(TCommandLine& line, const std::vector<std::string>& args, const std::string& currentFolder,
                      const TPathProbe& probe) {
  // StartupAtomName is left alone here, which matters because RunStudio sets it before it parses.
  line.CmdProjectFile.clear();
  line.CmdConfigName.clear();
  line.CmdBatchFile.clear();
  line.MissingProjectFile.clear();
  for (const std::string& arg : args) {
    // An absolute path such as "/Clients/a.qxpr" is no switch.
    const bool isPath = !arg.empty() && probe(ExpandArgumentPath(arg, currentFolder)) != 0;
    // The name may follow directly or after blanks: "/CRelease" and "/C Release" as one argument
    // both give "Release". "/Full" must match exactly, so "/Fuller" falls through and is treated
    // as a project path.
    if (!isPath && StartsWith(arg, "/C")) {
      line.CmdConfigName = Trim(arg.substr(2));
    } else if (!isPath && StartsWith(arg, "/B")) {
      line.CmdBatchFile = Trim(arg.substr(2));
    } else if (!isPath && arg == "/Full") {
      line.CmdBuildKind = "Full";
    } else if (!arg.empty()) {
      const std::string expanded = ExpandArgumentPath(arg, currentFolder);
      // Found and missing candidates are stored apart: with "a.qxpr b.qxpr" where only the first
      // exists, CmdProjectFile keeps a.qxpr and MissingProjectFile names b.qxpr.
      const std::string file = ExpandLongFileName(expanded, probe);
      if (!file.empty())
        line.CmdProjectFile = file;
      else
        line.MissingProjectFile = ToNativePath(expanded);
    }
  }
  // A configuration counts only together with an existing project, while a batch file is enough by
  // itself. "/CRelease" alone leaves BuildMode false, and so does a project without /C.
  line.BuildMode = (!line.CmdProjectFile.empty() && !line.CmdConfigName.empty()) || !line.CmdBatchFile.empty();
  // Can be true together with BuildMode; RunStudio opens the project from it only outside build
  // mode. The extension is compared without regard to case.
  line.OpenProjectAtStart = !line.CmdProjectFile.empty() && probe(line.CmdProjectFile) == 1 &&
                            SameText(ExtractFileExt(line.CmdProjectFile), ".qxpr");
}

std::string CommandLineUsage() {
  return R"(Usage: qxstudio [project.qxpr]                                open the studio
       qxstudio project.qxpr /C<configuration> [/Full]        build a project
       qxstudio /B<batch file> [/C<configuration>] [/Full]    build a batch
       qxstudio --projects-folder     print the folder of the sample projects
       qxstudio --help | -h           print this text

Builds run unattended and end by themselves; they need no display (with one,
they show their progress in the "Building Host" dialog):
  /C<configuration>  build the project's deployment configuration of that name,
                     written in one argument: /CRelease, or "/C Release" quoted
  /B<batch file>     build every line of the batch file
  /Full              full builds: every page compiled again
The switches are case-sensitive. The projects folder, with the shipped samples
copied into it, is made on first use.

Batch file: one build a line, "<project file> /C <configuration>". A line
without /C builds the configuration of the command line's /C. Blank lines and
lines whose first character is "#" are skipped. A relative project path starts
from the batch file's folder. A missing project or configuration ends the batch.

Each build writes its log to standard output, one row a line, as the project
folder's latestBuild.log holds it: <image>:<kind>:<text>
  image  00 the start of a build, 01 a stage, 02 the end of a build, -1 none
  kind   00 start or end, 01 stage, 02 detail (a copied file, the time taken),
         05 page to compile, 06 page compiling, 07 page compiled,
         -1 error, -2 warning, -3 notice (an undeployed file, the batch totals)
Error rows and messages also go to standard error.

Exit status:
  0  every build finished without errors, or there was nothing to build
  1  a build failed: it counted errors, was aborted or could not start
  2  the batch could not run: a project or batch file missing or unreadable, a
     deployment configuration missing, a project that does not open
)";
}

// A batch file takes precedence, so a project given beside it is not checked. Files are opened
// only to learn whether they can be read, and QFile closes them on leaving the scope. bsSucceeded
// also covers command lines that ask for no build.
int CheckBuildRequest(const TCommandLine& line, const std::string& currentFolder, std::ostream& err) {
  if (!line.CmdBatchFile.empty()) {
    const std::string expanded = ExpandArgumentPath(line.CmdBatchFile, currentFolder);
    if (!NativeFileExists(expanded)) {
      err << "Cannot load batch file " << ToNativePath(expanded) << '\n';
      return bsNotRun;
    }
    QFile file(ToQString(ToNativePath(expanded)));
    if (!file.open(QIODevice::ReadOnly)) {
      err << "Error in compiling with batch file " << line.CmdBatchFile << '\n';
      return bsNotRun;
    }
    return bsSucceeded;
  }
  // Without /C nothing is to be built, so a missing project does not stop the start-up here.
  if (line.CmdConfigName.empty()) return bsSucceeded;
  if (line.CmdProjectFile.empty()) {
    // A configuration to build, and a project named that is not there.
    if (line.MissingProjectFile.empty()) return bsSucceeded;
    err << "Project file \"" << line.MissingProjectFile << "\" is missing\n";
    return bsNotRun;
  }
  QFile project(ToQString(ToNativePath(line.CmdProjectFile)));
  if (!project.open(QIODevice::ReadOnly)) {
    err << "Project file \"" << ToNativePath(line.CmdProjectFile)
        << "\" cannot be read: " << FromQString(project.errorString()) << '\n';
    return bsNotRun;
  }
  return bsSucceeded;
}

void ChooseIdeFont() {
  try {
    // The font database needs a running GUI application; without one the name keeps its present
    // value.
    if (QGuiApplication::instance())
      IdeFontName = FromQString(QFontDatabase::systemFont(QFontDatabase::GeneralFont).family());
    IdeFontSize = 8;
    const std::string ini = GetMainIniPath();
    if (NativeFileExists(ini)) {
      const TIniFile file(ini);
      // The system font's name is passed as the fallback, so main.ini may set the size alone and
      // keep that name.
      IdeFontName = file.ReadString("IDE", "Font.Name", IdeFontName);
      IdeFontSize = file.ReadInteger("IDE", "Font.Size", 8);
    }
  } catch (const std::exception&) {
    // The defaults stay.
  }
}

// --- batch builds ---------------------------------------------------------------------------

bool ParseBatchLine(const std::string& line, const std::string& defaultConfig, TBatchLine& out) {
  // The blank test comes first and guarantees that line[0] exists. The "#" must be the very first
  // character: with a space before it the line is read as a project.
  if (Trim(line).empty() || line[0] == '#') return false;
  // A "/C" right at the start belongs to an absolute path.
  std::size_t split = std::string::npos;
  // Starts at 1 because it looks back one character. For "/Clients/a.qxpr /CTest" the "/C" at 0 is
  // passed over and the second one splits the line into "/Clients/a.qxpr" and "Test". A bare "/C"
  // at the end gives an empty configuration, not the default.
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
  // Pads single characters only: image 1 with kind "5" and text "Main" gives "01:05:Main", while
  // "-1" already has two characters and stays.
  auto two = [](const std::string& s) { return s.size() == 1 ? "0" + s : s; };
  return two(std::to_string(image)) + ":" + two(kindCode) + ":" + text;
}

namespace {

void PlainMessage(const std::string& text) {
  ShowMessage(text, TMsgDlgType::mtCustom, "");
}

// After a project that did not open: the reader's reasons, which the event
// log holds, other than the message itself.
void ReportLoggedErrors(const std::string& message) {
  // Collected in full before the first message goes out, so whatever reporting adds to the event
  // log is not picked up by this loop.
  std::vector<std::string> reasons;
  TVantorEventHandler* log = GetEventHandler();
  for (int i = 0; i < log->Count(); ++i)
    if (TEEventItem* item = log->GetItem(i); item && item->Level() > 2 && item->Text() != message)
      reasons.push_back(item->Text());
  for (const std::string& reason : reasons) PlainMessage("  > " + reason);
}

// Writes the rows added since the last call; the error rows to Err too.
void WriteNewRows(const TBuildProgress& dialog, std::size_t& written, std::ostream& out, std::ostream& err) {
  // The caller keeps the counter between calls: with 4 rows written and 7 present, rows 4 to 6 go
  // out and the counter becomes 7. This relies on rows being appended, not removed or reordered.
  const std::vector<const TBuildRow*> rows = dialog.AllRows();
  for (; written < rows.size(); ++written) {
    const TBuildRow& row = *rows[written];
    out << BuildLogLine(row.Image, row.KindCode, row.Text) << '\n';
    if (row.KindCode == BuildRowKindCode(brError)) err << row.Text << '\n';
  }
  // Flushed on each call, so the log can be followed while later builds still run.
  out.flush();
  err.flush();
}

}  // namespace

// A build that ran but failed lets the next line go ahead, and a later success does not reset
// bsBuildFailed. A build that did not start, or a missing or unopened project or configuration,
// ends the loop; the latter cases set bsNotRun even after an earlier failed build.
TBatchStatus RunBatchBuilds(const TBatchRun& run, TBuildProgress& dialog, const TBatchHost& host, std::ostream& out,
                            std::ostream& err) {
  TBatchStatus status = bsSucceeded;
  // Rows already in the dialog are counted as written, so they stay out of this log.
  std::size_t written = dialog.AllRows().size();
  try {
    for (const std::string& text : run.Lines) {
      TBatchLine line;
      if (!ParseBatchLine(text, run.DefaultConfig, line)) continue;
      // The shared command line now carries the project as the batch line spells it, before it is
      // made absolute.
      StartupCommandLine().CmdProjectFile = line.Project;
      std::string path = FromNativePath(line.Project);
      // BaseFolder names a file, so its folder part is cut out first: base "X:\jobs\night.txt" and
      // project "a\b.qxpr" give "X:\jobs\a\b.qxpr".
      if (!PathHasDrive(path)) path = NormalizePath(ExtractFilePath(run.BaseFolder) + path);
      if (!NativeFileExists(path)) {
        PlainMessage("Project file \"" + ToDisplayPath(path) + "\" is missing");
        status = bsNotRun;
        break;
      }
      // Calling an empty std::function throws, so each callback is tested first; an unset
      // OpenProject counts as a project that did not open.
      if (!host.OpenProject || !host.OpenProject(path)) {
        const std::string text = "Project \"" + ToDisplayPath(line.Project) + "\" could not be opened";
        PlainMessage(text);
        ReportLoggedErrors(text);
        status = bsNotRun;
        break;
      }
      TDepConfig* config = host.FindConfiguration ? host.FindConfiguration(line.Config) : nullptr;
      if (!config) {
        PlainMessage("Deployment Configuration " + line.Config + " is missing for project \"" +
                     ToDisplayPath(line.Project) + "\"");
        status = bsNotRun;
        break;
      }
      dialog.Configuration = config;
      dialog.FullBuildFlag = run.FullBuild;
      const bool started = host.Build && host.Build(config, run.FullBuild);
      // Done before the result is looked at, so the rows of a build that did not start are written
      // too.
      WriteNewRows(dialog, written, out, err);
      if (!started) {
        status = bsBuildFailed;
        break;
      }
      if (host.LastBuildFailed && host.LastBuildFailed()) status = bsBuildFailed;
    }
  } catch (const std::exception& e) {
    PlainMessage(e.what());
    ReportLoggedErrors(e.what());
    // Rows gathered before the exception still reach the log; the totals row is not added on this
    // path.
    WriteNewRows(dialog, written, out, err);
    return bsNotRun;
  }
  // Also reached after a break, so a batch that stopped early still gets its totals.
  dialog.AddRow("Total Pages: " + std::to_string(dialog.TotalPages()) + ", Compiled Pages: " +
                    std::to_string(dialog.CompiledPages()) + ", Total Elapsed Time: " + dialog.TotalTime(),
                9, nullptr);
  dialog.ShowFinished(run.FullBuild);
  WriteNewRows(dialog, written, out, err);
  return status;
}

bool LoadBatchFile(const std::string& typedName, const std::string& currentFolder, TBatchRun& run) {
  run.Lines.clear();
  const std::string expanded = ExpandArgumentPath(typedName, currentFolder);
  // Holds the file's full name, from which RunBatchBuilds cuts the folder. It is set even when
  // loading then fails.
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
  // Handles both kinds of line end: "a\r\nb\r\n" splits into "a", "b" and an empty rest, which the
  // loop below drops. Blank lines in between are kept for ParseBatchLine to skip.
  for (QByteArray l : bytes.split('\n')) {
    if (l.endsWith('\r')) l.chop(1);
    run.Lines.push_back(l.toStdString());
  }
  while (!run.Lines.empty() && run.Lines.back().empty()) run.Lines.pop_back();
  return true;
}

}  // namespace qx
