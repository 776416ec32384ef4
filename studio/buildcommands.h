#pragma once
// The main window's build, publish, local server and test commands: the
// order in which it calls the build engine, the publishing dialog and the
// local server, and what it keeps about the built web application (whether
// it exists, the context file through which the local Tomcat loads it, the
// address it is tested under). The rules that need no window are free
// functions, so that they can be checked on their own.

#include <QObject>
#include <QTimer>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace qx {

class TDepConfig;
class TMainForm;
class TProject;
class TProjectHandler;

// --- the rules ---------------------------------------------------------------------------------------

// A web application name that may go into a file name and a context path:
// letters, digits, ".", "_" and "-", not empty, without "..".
bool IsSafeWebApplicationName(const std::string& name);
// The one line of the context file, with its CR LF; the values XML-escaped.
// DocBase is the native web application folder with its trailing "/".
std::string ContextFileLine(const std::string& appName, const std::string& docBase);
// The context file of the application under the Tomcat base (studio
// notation); empty when the name is refused or the file would lie outside
// "conf\Standalone\localhost".
std::string ContextFileName(const std::string& tomcatBaseDir, const std::string& appName);
// The file differs from the line in its part before the first "/>"; a file
// that cannot be read differs.
bool ContextFileDiffers(const std::string& fileName, const std::string& line);
// "http://127.0.0.1:<port>/<name>".
std::string TestUrl(int servicePort, const std::string& appName);
// The name the application is deployed and tested under: for a
// sub-application the built "projectName" parameter, else (and when that is
// empty) the project's name.
std::string WebApplicationName(const TProject* project, const TDepConfig* config, const std::string& webAppDir);

// A preview browser command as a program and its arguments; the URL is one
// whole argument where "%1" stands. An empty program starts nothing.
struct TBrowserCommand {
  std::string Program;
  std::vector<std::string> Arguments;
  bool operator==(const TBrowserCommand&) const = default;
};
TBrowserCommand BrowserCommand(const std::string& command, const std::string& url);

// --- the commands --------------------------------------------------------------------------------------

// What the commands reach outside the window; tests put fakes in.
struct TBuildCommandHooks {
  // The build of the active configuration in the "Building Host" dialog.
  std::function<bool(TDepConfig* config, bool full)> BuildDeployment;
  std::function<bool(TDepConfig* config)> BuildForPublish;
  std::function<int()> ReloadWaitSeconds;
  // The publishing dialog: shown modally; true when it closed through Publish.
  std::function<bool(TDepConfig* config, bool autoPublish)> RunPublishingDialog;
  std::function<void(TDepConfig* config, bool unattended)> PublishDeployment;
  // TellMissing: a missing Tomcat or Java is shown, not only logged (the user asked for the server).
  std::function<bool(bool tellMissing)> StartServer;
  std::function<void()> StopServer;
  std::function<bool(int port)> IsPortListening;
  std::function<int(const std::string& path)> ShellOpen;
  std::function<void(const TBrowserCommand& command)> RunBrowser;
  std::function<bool()> ShiftHeld;
  // Yes to "Full Build "%s"?".
  std::function<bool(const std::string& caption)> ConfirmFullBuild;
  std::function<void()> ShowLatestBuildLog;
  // Yes to starting the local server with the Java and Tomcat the project names.
  std::function<bool(const std::string& jdk, const std::string& tomcat)> ConfirmProjectHomes;
  std::function<void()> RefreshLibrary;
};
// The program's own hooks.
TBuildCommandHooks StandardBuildCommandHooks();

class TBuildCommands : public QObject {
public:
  TBuildCommands(TMainForm* form, TProjectHandler* controller);

  TBuildCommandHooks& Hooks() { return hooks_; }

  // --- state ---
  bool IsHostBuilt() const { return hostBuilt_; }
  bool ContextFileWritten() const { return contextFileWritten_; }
  bool BuildAndPublishRunning() const { return buildAndPublishRunning_; }
  QTimer& ContextLoadTimer() { return contextLoadTimer_; }
  // The application's name, context file and test address now; empty without a project.
  std::string GetWebApplicationName() const;
  std::string GetContextFileName() const;
  std::string GetTestUrl() const;

  // --- the commands, as their actions run them ---
  void BuiltHostCheck();
  void DeployHost();
  void Build();
  void FullBuild();
  void BuildAndTest();
  void TestApplication();
  void Publish();
  void BuildAndPublish();
  void OpenBuildFolder();
  void OpenTomcatFolder();
  void OpenWizardDataFolder();
  void ShowLatestBuildLog();
  void StartTomcat();
  void StopTomcat();
  // The local server for the open project. Java and Tomcat named by the
  // project itself run only after the user agreed (asked once per project,
  // or again when Ask is set). Ask is set by "Start Tomcat", which also shows
  // a missing Tomcat or Java.
  void StartServerForProject(bool ask);
  void ShowHideInternalBrowser();
  void RefreshLibrary();
  // After the project closed: the context file goes.
  void DeleteContextFile();

  // The last delay "Build and Test" or "Test" armed, in milliseconds.
  int ArmedDelay() const { return armedDelay_; }

private:
  TProject* project() const;
  TDepConfig* activeConfig() const;
  // The active configuration's web application folder, with "\".
  std::string webAppDir() const;
  void arm(int milliseconds);
  void openFolder(const std::string& folder);
  void binds();

  TMainForm* form_;
  TProjectHandler* controller_;
  TBuildCommandHooks hooks_;
  QTimer contextLoadTimer_;
  bool hostBuilt_ = false;
  bool contextFileWritten_ = false;
  bool buildAndPublishRunning_ = false;
  int armedDelay_ = 0;
  // Project file -> the answer about its own Java and Tomcat.
  std::map<std::string, bool> homeAnswers_;
};

}  // namespace qx
