/*
 * Works out where the program's settings live, reads and writes single ini values there, and
 * starts other programs or opens documents. Paths travel in the studio's backslash form and are
 * turned native only where Qt touches the disk. The ini helpers resolve their file name through
 * IniPath, which leads to the settings folder unless a path is given. The launch functions start
 * detached processes, so their result tells whether a start succeeded, not how the program ended.
 */
#include "foundation/settings.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QStringList>
#include <QtGlobal>

#include "foundation/desktopapps.h"
#include "foundation/exceptions.h"
#include "foundation/format.h"
#include "foundation/inifile.h"
#include "foundation/nativepath.h"
#include "foundation/qtstring.h"
#include "foundation/strutils.h"
#include "foundation/uiservices.h"

namespace qx {

namespace {

const char* const kProductFolder = "Vessar\\Quillon Application Studio 6";
const char* const kWizardFolder = "Vessar\\Quillon Application Studio 6 Wizard Data";
// The user-interface language of the shipped program.
const char* const kUiLanguage = "en";

// An empty string stays empty instead of becoming a lone backslash.
std::string WithBackslash(std::string s) {
  if (!s.empty() && s.back() != '\\') s += '\\';
  return s;
}

std::string WithoutBackslash(std::string s) {
  // The native root keeps its backslash: "Z:\" is a folder, "Z:" is not.
  if (s.size() > 3 && s.back() == '\\') s.pop_back();
  return s;
}

// Folders leave here without a closing backslash, except a root, so callers that append a name go
// through WithBackslash first.
std::string StudioFolder(const QString& native) {
  return WithoutBackslash(FromNativePath(FromQString(native)));
}

QString Native(const std::string& studioPath) {
  return ToQString(ToNativePath(studioPath));
}

// A folder that exists (or could be made) and can be written to.
bool UsableFolder(const std::string& folder) {
  QString n = Native(folder);
  if (!QFileInfo(n).isDir() && !QDir().mkpath(n)) return false;
  // Queried anew after mkpath. The folder may have existed all along and still be read-only, hence
  // the separate write test.
  QFileInfo fi(n);
  return fi.isDir() && fi.isWritable();
}

// Tries the user's config folder first, then the home folder, where a dot goes before the first
// part of productFolder so that the whole tree is hidden. Each try creates the folder when it is
// missing.
std::string FindUserFolder(const char* productFolder) {
  std::string primary = WithBackslash(WithBackslash(GetUserConfigFolder()) + productFolder);
  if (UsableFolder(primary)) return primary;
  std::string fallback = WithBackslash(WithBackslash(GetHomeFolder()) + "." + productFolder);
  if (UsableFolder(fallback)) return fallback;
  // Shared by the settings and the wizard folder: once either has caused the warning, the other
  // stays silent for the rest of the run.
  static bool told = false;
  if (!told) {
    told = true;
    ShowMessage(
        Format("The settings folder \"%s\" cannot be created. Settings will not be saved.", ToDisplayPath(primary)),
        TMsgDlgType::mtWarning);
  }
  // Still a full path although it is unusable, so callers can append a file name without testing
  // for an empty result.
  return primary;
}

// Three cases: "" gives the main ini file, a bare "tools.ini" lands in the settings folder, and a
// name holding a backslash, slash or colon is taken as a path and left as it is.
std::string IniPath(const std::string& fileName) {
  if (fileName.empty()) return GetMainIniPath();
  if (fileName.find_first_of("\\/:") == std::string::npos) return GetSettingsFolder() + fileName;
  return fileName;
}

bool IsUrl(const std::string& s) {
  // "mailto:" needs its own test because such addresses have no "://".
  return s.find("://") != std::string::npos || s.rfind("mailto:", 0) == 0;
}

// A program named by path (studio or native) or found on PATH; empty when not found.
QString ResolveProgram(const std::string& program, int& failure) {
  std::string p = Trim(program);
  // Set up front, so failure has a meaning only when the returned path is empty; after a success
  // it still holds this value.
  failure = srFileNotFound;
  if (p.empty()) return {};
  // A bare name is looked for on PATH only, not in the current folder.
  if (p.find_first_of("\\/:") == std::string::npos) {
    QString found = QStandardPaths::findExecutable(ToQString(p));
    if (found.isEmpty()) return {};
    return found;
  }
  QFileInfo fi(Native(p));
  if (!fi.exists()) {
    // Tells a missing file in an existing folder from a missing folder, so that the user gets the
    // fitting message.
    failure = fi.absoluteDir().exists() ? srFileNotFound : srPathNotFound;
    return {};
  }
  // The isFile test matters because folders usually carry the execute permission too.
  if (!fi.isFile() || !fi.isExecutable()) {
    failure = srAccessDenied;
    return {};
  }
  return fi.absoluteFilePath();
}

QStringList ToQList(const std::vector<std::string>& args) {
  QStringList l;
  for (const std::string& a : args) l << ToQString(a);
  return l;
}

QString DesktopOpener() {
  return QStandardPaths::findExecutable("xdg-open");
}

}  // namespace

// The environment variable wins. Qt knows the application's folder only once a QCoreApplication
// exists; before that the /proc/self/exe link gives the same kind of answer.
std::string GetProgramFolder() {
  QString dir = qEnvironmentVariable("QX_INSTALL_DIR");
  if (dir.isEmpty() && QCoreApplication::instance()) dir = QCoreApplication::applicationDirPath();
  if (dir.isEmpty()) dir = QFileInfo(QFileInfo("/proc/self/exe").canonicalFilePath()).absolutePath();
  return WithBackslash(StudioFolder(QFileInfo(dir).absoluteFilePath()));
}

std::string GetHomeFolder() {
  return StudioFolder(QDir::homePath());
}

std::string GetDocumentsFolder() {
  QString docs = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
  // The configured documents folder may not exist on disk; the home folder then stands in.
  if (!docs.isEmpty() && QFileInfo(docs).isDir()) return StudioFolder(docs);
  return GetHomeFolder();
}

std::string GetUserConfigFolder() {
  QString xdg = qEnvironmentVariable("XDG_CONFIG_HOME");
  // Relative values are invalid by the XDG rules and are ignored.
  if (!xdg.isEmpty() && QDir::isAbsolutePath(xdg)) return StudioFolder(QDir::cleanPath(xdg));
  return WithBackslash(GetHomeFolder()) + ".config";
}

// Only composes the path: unlike GetSettingsFolder it creates nothing, knows no fallback and
// returns no closing backslash.
std::string GetUserAppDataFolder() {
  return WithBackslash(GetUserConfigFolder()) + kProductFolder;
}

// Probes the disk on each call and may create the folder or show the warning, so the ini path
// functions built on it do so too. The result ends in a backslash, which lets them append a file
// name directly.
std::string GetSettingsFolder() {
  return FindUserFolder(kProductFolder);
}

std::string GetWizardDataFolder() {
  return FindUserFolder(kWizardFolder);
}

std::string GetMainIniPath() {
  return GetSettingsFolder() + "main.ini";
}
std::string GetShortcutsIniPath() {
  return GetSettingsFolder() + "shortcuts.ini";
}
std::string GetPositionsIniPath() {
  return GetSettingsFolder() + "positions.ini";
}
std::string GetPagePosIniPath() {
  return GetSettingsFolder() + "pagepos.ini";
}

std::string GetBarsIniPath() {
  std::string lang = kUiLanguage;
  // Only "tr" goes without a suffix; with "en" the name becomes "bars_en.ini".
  return GetSettingsFolder() + "bars" + (lang == "tr" ? "" : "_" + lang) + ".ini";
}

// Opens the ini file for this one value, as the other helpers do. Nothing is caught here, so an
// exception reaches the caller, unlike in WriteIniString.
std::string ReadIniString(const std::string& section, const std::string& key, const std::string& defaultValue,
                          const std::string& fileName) {
  return TIniFile(IniPath(fileName)).ReadString(section, key, defaultValue);
}

int ReadIniInteger(const std::string& section, const std::string& key, int defaultValue, const std::string& fileName) {
  return TIniFile(IniPath(fileName)).ReadInteger(section, key, defaultValue);
}

bool ReadIniBool(const std::string& section, const std::string& key, bool defaultValue, const std::string& fileName) {
  return TIniFile(IniPath(fileName)).ReadBool(section, key, defaultValue);
}

// A failed write becomes a logged warning and false, so callers that can live without saving need
// no handler. The integer and bool writers pass through here and share this.
bool WriteIniString(const std::string& section, const std::string& key, const std::string& value,
                    const std::string& fileName) {
  try {
    TIniFile(IniPath(fileName)).WriteString(section, key, value);
    return true;
  } catch (const Exception& e) {
    qWarning("%s", e.what());
    return false;
  }
}

bool WriteIniInteger(const std::string& section, const std::string& key, int value, const std::string& fileName) {
  return WriteIniString(section, key, std::to_string(value), fileName);
}

bool WriteIniBool(const std::string& section, const std::string& key, bool value, const std::string& fileName) {
  return WriteIniString(section, key, value ? "1" : "0", fileName);
}

// An empty text means there is nothing to report; RunProgram relies on that to decide whether to
// throw.
std::string StartResultMessage(int code) {
  switch (code) {
    case 0: return "The operating system is out of memory or resources.";
    case 2: return "The specified file was not found.";
    case 3: return "The specified path was not found.";
    case 5: return "The operating system denied access to the specified file.";
    case 8: return "There was not enough memory to complete the operation.";
    case 11: return "The .EXE file is invalid (non-Win32 .EXE or error in .EXE image).";
    case 26: return "A sharing violation occurred.";
    case 27: return "The filename association is incomplete or invalid.";
    case 28: return "The DDE transaction could not be completed because the request timed out.";
    case 29: return "The DDE transaction failed.";
    case 30: return "The DDE transaction could not be completed because other DDE transactions were being processed.";
    case 31: return "There is no application associated with the given filename extension.";
    case 32: return "The specified dynamic-link library was not found.";
    default: return "";
  }
}

// A blank program name means "open this document" and goes to ShellOpen. Any result that has a
// message is thrown, so a normal return means none was found for it.
int RunProgram(const std::string& programName, const std::vector<std::string>& arguments) {
  int result = srStarted;
  if (Trim(programName).empty()) {
    // A wrong argument count is the calling code's mistake, hence a different exception type from
    // the one for failed starts below.
    if (arguments.size() != 1) throw EqxFatalException("RunProgram: opening a document takes exactly one file");
    result = ShellOpen(arguments.front());
  } else {
    int failure = srFileNotFound;
    QString program = ResolveProgram(programName, failure);
    if (program.isEmpty())
      result = failure;
    else if (!QProcess::startDetached(program, ToQList(arguments)))
      result = srOutOfResources;
  }
  std::string message = StartResultMessage(result);
  if (!message.empty()) throw EqxSafeException(message);
  return result;
}

// Reports failures through the returned code and leaves it to callers such as RunProgram to turn
// them into exceptions.
int ShellOpen(const std::string& fileName, const std::string& directory) {
  std::string name = Trim(fileName);
  if (name.empty()) return srFileNotFound;
  QString target;
  // A URL skips the path conversion and the existence test, which make sense for files only.
  if (IsUrl(name)) {
    target = ToQString(name);
  } else {
    QFileInfo fi(Native(name));
    if (!fi.exists()) return fi.absoluteDir().exists() ? srFileNotFound : srPathNotFound;
    // Absolute, so that the opener never takes a name for one of its options.
    target = fi.absoluteFilePath();
  }
  QString opener = DesktopOpener();
  if (opener.isEmpty()) return srNoAssociation;
  QString wd;
  // A directory that does not exist is ignored; wd then stays empty and the opener inherits the
  // current folder.
  if (!directory.empty() && QFileInfo(Native(directory)).isDir()) wd = Native(directory);
  // Success means that the opener itself started; whether it finds a program for the target is not
  // known here.
  return QProcess::startDetached(opener, {target}, wd) ? static_cast<int>(srStarted)
                                                       : static_cast<int>(srNoAssociation);
}

// Runs the program in its own folder, whereas RunProgram leaves it in the current one. The reason
// for a failure is dropped.
bool RunProcess(const std::string& programFile, const std::vector<std::string>& arguments) {
  int failure = 0;
  QString program = ResolveProgram(programFile, failure);
  if (program.isEmpty()) return false;
  return QProcess::startDetached(program, ToQList(arguments), QFileInfo(program).absolutePath());
}

bool OpenWithAssociatedProgram(const std::string& fileName, const std::vector<std::string>& argumentPrefix) {
  std::string name = Trim(fileName);
  // Each quote is removed on its own, so an unpaired one goes too. A lone quote leaves an empty
  // name, which is why emptiness is tested again before back() and before the file is accepted.
  if (name.size() >= 1 && name.front() == '"') name.erase(0, 1);
  if (!name.empty() && name.back() == '"') name.pop_back();
  QFileInfo fi(Native(name));
  if (name.empty() || !fi.isFile()) return false;
  const std::string file = FromQString(fi.absoluteFilePath());
  // The registered application itself, not the opener: only it can take arguments besides the file.
  const std::optional<TDesktopApplication> app = FindDesktopApplication(FileMimeType(file));
  if (!app) return false;
  const std::vector<std::string> command = DesktopCommand(*app, argumentPrefix, file);
  // The first entry is the program and the others are its arguments, so the command must hold at
  // least one entry.
  return QProcess::startDetached(ToQString(command.front()), ToQList({command.begin() + 1, command.end()}),
                                 fi.absolutePath());
}

bool FindInSearchPath(const std::string& programName) {
  std::string name = Trim(programName);
  if (name.empty()) return false;
  // A file reached directly, also relative to the current folder, counts without the execute
  // permission that the PATH search asks for.
  if (QFileInfo(Native(name)).isFile()) return true;
  if (name.find_first_of("\\/:") != std::string::npos) return false;
  QStringList exts;
  // Extensions from PATHEXT apply only to a name without one. With ".exe;.bat", "tool" is tried as
  // tool, tool.exe and tool.bat in one folder before the next folder's turn.
  if (QFileInfo(ToQString(name)).suffix().isEmpty())
    for (const QString& e : qEnvironmentVariable("PATHEXT").split(';', Qt::SkipEmptyParts))
      if (!e.trimmed().isEmpty()) exts << e.trimmed();
  // Only a file that may be run is a program found through PATH.
  const auto program = [](const QString& path) {
    const QFileInfo info(path);
    return info.isFile() && info.isExecutable();
  };
  for (const QString& dir : qEnvironmentVariable("PATH").split(':', Qt::SkipEmptyParts)) {
    QString base = QDir(dir.trimmed()).filePath(ToQString(name));
    if (program(base)) return true;
    for (const QString& e : exts)
      if (program(base + e)) return true;
  }
  return false;
}

}  // namespace qx
