/*
 * Prepares a Tomcat base in the project's build folder: server.xml and web.xml under conf, plus
 * start and stop scripts in the publish folder. PrepareServerConfiguration drives it all by
 * pointing the path organizer at a project and configuration, setting variables there and then
 * expanding templates with them, so a variable must be set before the file that uses it is
 * written. A package gets its batch and shell scripts from templates, whereas the local test
 * server gets two shell scripts generated from the studio's own java arguments. Failures end in a
 * false result, mostly after a message box or a log entry.
 */
#include "deploy/server/serverconfig.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <exception>

#include "deploy/buildrun.h"
#include "deploy/runstate.h"
#include "deploy/server/localserver.h"
#include "deploy/sysinfo.h"
#include "foundation/eventlog.h"
#include "foundation/format.h"
#include "foundation/nativepath.h"
#include "foundation/pathfuncs.h"
#include "foundation/pathorganizer.h"
#include "foundation/qtstring.h"
#include "foundation/strutils.h"
#include "foundation/uiservices.h"
#include "model/property.h"
#include "model/varpool.h"
#include "pagemodel/project.h"

namespace qx {

namespace {

bool FileExists(const std::string& path) {
  return QFileInfo(ToQString(ToNativePath(path))).isFile();
}

bool MakeFolders(const std::string& path) {
  return QDir().mkpath(ToQString(ToNativePath(path)));
}

// QSaveFile writes a temporary file and puts it in place at commit, so a failed write leaves an
// earlier file intact. The folder must already exist. Permissions are set on the committed file,
// so false with executable set can also mean that the content was written but the mode was not.
bool WriteBytes(const std::string& fileName, const std::string& bytes, bool executable = false) {
  QSaveFile f(ToQString(ToNativePath(fileName)));
  if (!f.open(QIODevice::WriteOnly) ||
      f.write(bytes.data(), static_cast<qint64>(bytes.size())) != static_cast<qint64>(bytes.size()) || !f.commit())
    return false;
  if (!executable) return true;
  constexpr QFileDevice::Permissions kScript = QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                               QFileDevice::ExeOwner | QFileDevice::ReadGroup | QFileDevice::ExeGroup |
                                               QFileDevice::ReadOther | QFileDevice::ExeOther;
  return QFile::setPermissions(ToQString(ToNativePath(fileName)), kScript);
}

// Puts CR LF between lines but not after the last one: "a", "b" gives "a\r\nb".
std::string Joined(const std::vector<std::string>& lines) {
  std::string text;
  for (size_t i = 0; i < lines.size(); ++i) text += (i ? "\r\n" : "") + lines[i];
  return text;
}

// Breaks at LF and drops one CR before it, so both line-end styles are read. "a\r\n\r\nb\n" gives
// "a", "" and "b": blank lines are kept, but a final break adds no empty line. Empty text gives no
// lines.
std::vector<std::string> SplitLines(const std::string& text) {
  std::vector<std::string> lines;
  size_t start = 0;
  while (start < text.size()) {
    size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    std::string line = text.substr(start, end - start);
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(std::move(line));
    start = end + 1;
  }
  return lines;
}

// The search goes on behind each inserted text, so a replacement may contain the searched text
// without looping. It also means one pass over three spaces, replacing two by one, still leaves
// two. The searched text must not be empty, as it would match at every position.
std::string ReplaceAll(std::string text, const std::string& from, const std::string& to) {
  for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
    text.replace(at, from.size(), to);
  return text;
}

// A folder of this machine as the scripts name it: the native form.
std::string ForScript(const std::string& folder) {
  // A path without a drive passes through unchanged.
  return PathHasDrive(folder) ? ToNativePath(folder) : folder;
}

int LocalDebugPort() {
  const TWizTomcat* server = LocalServer();
  return server ? server->DebugPort() : 0;
}

void ClearVariables(TPathOrganizer& organizer) {
  if (TPathVarPool* vars = organizer.GetVars()) vars->ClearScope(1);
}

// The local server's scripts in the build folder. They run the java command
// the studio itself runs, on the build folder as base, so they are written
// from it rather than from a template; stopping needs neither the debugger
// nor the heap size.
bool WriteLocalServerScripts(TDepConfig* config, TPathOrganizer& organizer) {
  const TWizTomcat* server = LocalServer();
  TJavaLaunch launch = TWizTomcat::JavaLaunchFor(config, server ? server->Ports() : TServerPorts{});
  launch.baseDir = organizer.GetBuildDir();
  const std::vector<std::string> startArguments = JavaArguments(launch);
  // The start arguments are already built, so the same structure can be reused. A stop command
  // that kept the debug port would try to listen on the one the running server holds, and its JVM
  // would end before it could stop anything.
  launch.debugPort = 0;
  launch.heapSize.clear();
  std::vector<std::string> stopArguments = JavaArguments(launch);
  // Relies on Tomcat's command word being the last item that JavaArguments returns.
  stopArguments.back() = "stop";
  const std::string javaHome = ToNativePath(PathStripBackslash(organizer.GetJdkDir()));
  const std::string catalinaHome = ToNativePath(PathStripBackslash(organizer.GetTomcatDir()));
  // WriteBytes makes no folders, so the publish folder has to exist by now;
  // PrepareServerConfiguration creates it before it expands the scripts' variables.
  auto write = [&](const char* name, const std::vector<std::string>& arguments, bool start) {
    const std::string target = organizer.GetPublishDir(false) + name;
    if (WriteBytes(target, LocalServerScript(javaHome, catalinaHome, arguments, start), true)) return true;
    ShowMessage(Format("Unable to create file \"%s\"", ToDisplayPath(target)));
    return false;
  };
  return write("startup.sh", startArguments, true) && write("shutdown.sh", stopArguments, false);
}

}  // namespace

// Inside single quotes sh takes everything literally, including spaces and "$". Only the quote
// itself needs care: it closes the string, adds an escaped quote and opens it again, so it's
// becomes 'it'\''s'.
std::string ShellQuoted(const std::string& text) {
  return "'" + ReplaceAll(text, "'", "'\\''") + "'";
}

// The start flag only selects the remark at the top; whether the script starts or stops Tomcat is
// decided by the arguments. The change to the script's own folder is what makes "." valid as
// CATALINA_BASE from wherever it is called. With exec, java takes the place of the shell, so
// signals and the exit status are java's own.
std::string LocalServerScript(const std::string& javaHome, const std::string& catalinaHome,
                              const std::vector<std::string>& javaArguments, bool start) {
  std::string text = "#!/bin/sh\n";
  text += start ? "# Starts Tomcat on this build folder as the studio starts its local server.\n"
                : "# Stops the Tomcat of this build folder through its shutdown port.\n";
  text += "cd \"$(dirname \"$0\")\" || exit 1\n";
  text += "JAVA_HOME=" + ShellQuoted(javaHome) + "\n";
  text += "CATALINA_HOME=" + ShellQuoted(catalinaHome) + "\n";
  text += "CATALINA_BASE=.\n";
  text += "export JAVA_HOME CATALINA_HOME CATALINA_BASE\n";
  text += "exec \"$JAVA_HOME/bin/java\"";
  for (const std::string& a : javaArguments) text += " " + ShellQuoted(a);
  return text + "\n";
}

// An unreadable file gives nullopt, counts as a build error and is shown; an empty file is a valid
// empty list.
std::optional<std::vector<std::string>> LoadTextList(const std::string& fileName) {
  QFile f(ToQString(ToNativePath(fileName)));
  if (!f.open(QIODevice::ReadOnly)) {
    ++BuildRun().ErrorCount;
    ShowMessage(Format("Unable to read file \"%s\"", ToDisplayPath(fileName)));
    return std::nullopt;
  }
  return SplitLines(f.readAll().toStdString());
}

// Unlike Joined, this ends the last line with CR LF too.
bool SaveTextList(const std::vector<std::string>& lines, const std::string& fileName) {
  std::string bytes;
  for (const std::string& line : lines) bytes += line + "\r\n";
  if (WriteBytes(fileName, bytes)) return true;
  ++BuildRun().ErrorCount;
  ShowMessage(Format("Unable to create file \"%s\"", ToDisplayPath(fileName)));
  return false;
}

// Sets the variables that the script templates refer to. A package names its folders by their
// names or by the configured SDK folder, the local case by this machine's paths. Without a
// configuration only the three folder variables are set.
void SetServerScriptVariables(TDepConfig* config, TPathOrganizer& organizer, bool slashes, bool package) {
  std::string javaHome, catalinaHome, catalinaBase;
  if (package) {
    javaHome = config && config->GetSetting("package-option") == "usej2sdk" ? config->GetSetting("j2sdk-dir")
                                                                            : organizer.GetJdkDirName();
    catalinaHome = organizer.GetTomcatDirName();
    catalinaBase = organizer.GetTomcatDirName();
  } else {
    javaHome = ForScript(organizer.GetJdkDirForDisplay(true));
    catalinaHome = ForScript(organizer.GetTomcatDirForDisplay(true));
    catalinaBase = ".";
  }
  if (slashes) {
    javaHome = SlashesForBackslashes(javaHome);
    catalinaHome = SlashesForBackslashes(catalinaHome);
    catalinaBase = SlashesForBackslashes(catalinaBase);
  }
  organizer.SetVar("java-home", javaHome);
  organizer.SetVar("catalina-base", catalinaBase);
  organizer.SetVar("catalina-home", catalinaHome);
  if (!config) return;

  // Empty, unreadable and "0" all count as no heap size, which leads to the value in the built
  // application of the active configuration, if that one has a sub-application. "512" is used
  // directly. A negative number skips the fallback and, like a final 0, leaves the variable unset.
  std::int32_t heap = 0;
  if (!TryReadInteger(Trim(config->GetSetting("java-heap-size")), heap)) heap = 0;
  if (heap == 0) {
    TProject* project = config->GetProject();
    TDepConfig* active = project ? project->GetActiveDepConfig() : nullptr;
    if (active && !active->GetSubApplication().empty() &&
        !TryReadInteger(Trim(ReadBuiltSysinfoParam(organizer.GetWebAppDir(&active->PathView()), "java-heap-size")),
                        heap))
      heap = 0;
  }
  if (heap > 0) organizer.SetVar("s:java-heap-size", std::to_string(heap));

  organizer.SetVar("enable-java-debug", config->GetSetting("enable-java-debug"));
  if (config->GetSetting("enable-java-debug") == "true")
    organizer.SetVar("debug-port", std::to_string(LocalDebugPort()));

  if (TProperty* parameters = config->SubProperties().Find("build-parameters")) {
    for (int i = 0; i < parameters->SubProperties().Count(); ++i) {
      const TProperty* p = parameters->SubProperties().GetItem(i);
      // Passwords stay out of the scripts; they reach only the build variables.
      if (p->GetAttr("bptype") == "pwd") continue;
      organizer.SetVar("s:" + p->GetName(), p->GetValue());
    }
  }
}

// Expands a template with the variables the organizer holds at this moment, so
// SetServerScriptVariables has to run first.
bool WriteServerScript(TPathOrganizer& organizer, const std::string& templateName, const std::string& targetName,
                       bool package, bool unix) {
  const std::string source = organizer.GetCatalinaBaseDir() + templateName;
  QFile f(ToQString(ToNativePath(source)));
  if (!f.open(QIODevice::ReadOnly)) {
    ShowMessage(Format("Unable to read file \"%s\"", ToDisplayPath(source)));
    return false;
  }
  // As a text list: every line ends with its line break.
  std::string text;
  for (const std::string& line : SplitLines(f.readAll().toStdString())) text += line + "\r\n";
  text = organizer.ExpandText(text);
  const std::string target = organizer.GetPublishDir(package) + targetName;
  bool ok = false;
  if (unix) {
    // The order matters: replacing single CRs first would turn each CR LF into two line breaks.
    text = ReplaceAll(text, "\r\n", "\n");
    text = ReplaceAll(text, "\n\r", "\n");
    text = ReplaceAll(text, "\r", "\n");
    ok = WriteBytes(target, text, true);
  } else {
    // The batch script becomes one line. Breaks are removed with nothing in their place, so words
    // on neighbouring template lines stay apart only if a space stands at the break. Runs of
    // spaces are then halved until none is left: four become two, then one.
    std::string line;
    for (char c : text)
      if (c != '\r' && c != '\n') line += c;
    while (line.find("  ") != std::string::npos) line = ReplaceAll(line, "  ", " ");
    MakeFolders(ExtractFilePath(target));
    ok = WriteBytes(target, line + "\r\n");
  }
  if (!ok) ShowMessage(Format("Unable to create file \"%s\"", ToDisplayPath(target)));
  return ok;
}

// Without a configuration the current project is used, and a package gets the default ports.
// Exceptions are logged and answered with false, so none derived from std::exception reaches the
// caller.
bool PrepareServerConfiguration(TDepConfig* config, bool package) {
  try {
    TProject* project = config ? config->GetProject() : CurrentProject();
    if (!project) return false;
    TPathOrganizer& po = PathOrganizer();
    // Project and configuration are set before the refresh, and the build paths are read only
    // after it.
    po.SetProject(&project->PathView());
    if (config) po.SetConfiguration(&config->PathView());
    po.RefreshBuildPaths();
    ClearVariables(po);

    const std::string build = po.GetBuildDir();
    if (!QFileInfo(ToQString(ToNativePath(build + "conf"))).isDir()) {
      MakeFolders(build);
      for (const char* sub : {"conf", "webapps", "temp", "work"}) MakeFolders(build + sub);
    }

    // A server.xml in the project folder takes precedence over the general template.
    const std::string own = po.ProjectDir() + "server.xml";
    const auto lines = LoadTextList(FileExists(own) ? own : po.GetCatalinaBaseDir() + "conf\\server.xml");
    if (!lines) return false;

    if (package) {
      const std::string port = config ? Trim(config->GetSetting("package-publish-port")) : "";
      const std::string sdport = config ? Trim(config->GetSetting("package-shutdown-port")) : "";
      // An empty or blank setting gives the default; " 8080 " is trimmed to "8080".
      po.SetVar("port", port.empty() ? "80" : port);
      po.SetVar("sdport", sdport.empty() ? "10330" : sdport);
    } else {
      const TWizTomcat* server = LocalServer();
      po.SetVar("port", std::to_string(server ? server->ServicePort() : 0));
      po.SetVar("sdport", std::to_string(server ? server->ShutdownPort() : 0));
      if (config && config->GetSetting("enable-java-debug") == "true")
        po.SetVar("debug-port", std::to_string(LocalDebugPort()));
    }
    // The lines are expanded as one text and split again afterwards, so a value that contains line
    // breaks still ends up as proper lines.
    const std::string expanded = po.ExpandText(Joined(*lines));
    MakeFolders(po.GetPublishDir(package));
    if (!SaveTextList(SplitLines(expanded), build + "conf\\server.xml")) return false;

    const std::string webXml = TomcatWebXmlOf(po.GetTomcatDir());
    const QString target = ToQString(ToNativePath(build + "conf\\web.xml"));
    // QFile::copy refuses to overwrite, so the old copy has to go first. A failed copy is only
    // logged and the preparation goes on.
    QFile::remove(target);
    if (!QFile::copy(ToQString(ToNativePath(webXml)), target))
      GetEventHandler()->AddEvent("Cannot copy \"" + ToDisplayPath(webXml) + "\" into the build folder", 2);

    // server.xml is already written, so variables set from here on can only affect the scripts.
    TVarPool* pool = PathOrganizerPool(po);
    SetServerScriptVariables(config, po, false, package);
    LoadProjectDefinitions(pool);
    if (!package) return WriteLocalServerScripts(config, po);
    if (!WriteServerScript(po, "startup.bat", "startup.bat", package, false)) return false;
    if (!WriteServerScript(po, "shutdown.bat", "shutdown.bat", package, false)) return false;
    // The batch files are finished, so the folder variables can now be replaced by their
    // forward-slash forms for the shell scripts.
    SetServerScriptVariables(config, po, true, package);
    if (!WriteServerScript(po, "shutdown.sh", "shutdown.sh", package, true)) return false;
    if (!WriteServerScript(po, "startup.sh", "startup.sh", package, true)) return false;
    return true;
  } catch (const std::exception& e) {
    GetEventHandler()->AddEvent(e.what(), 3);
    return false;
  }
}

// The hook's flag has the opposite sense: test server mode true means package false.
void InstallServerConfiguration() {
  BuildRunHooks().PrepareServerConfiguration = [](TDepConfig* config, bool testServerMode) {
    return PrepareServerConfiguration(config, !testServerMode);
  };
}

}  // namespace qx
