#include "studio/buildcommands.h"

#include <QApplication>
#include <QCursor>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QStringList>

#include "controller/controllerlists.h"
#include "controller/projecthandler.h"
#include "controller/xsltprocessor.h"
#include "deploy/buildrun.h"
#include "deploy/gui/buildlog.h"
#include "deploy/gui/publishdeploy.h"
#include "deploy/gui/publishdialog.h"
#include "deploy/server/localserver.h"
#include "deploy/sysinfo.h"
#include "foundation/eventlog.h"
#include "foundation/format.h"
#include "foundation/nativepath.h"
#include "foundation/pathfuncs.h"
#include "foundation/pathorganizer.h"
#include "foundation/projectutils.h"
#include "foundation/qtstring.h"
#include "foundation/resourceguard.h"
#include "foundation/settings.h"
#include "foundation/strutils.h"
#include "foundation/sysexception.h"
#include "foundation/sysutils.h"
#include "foundation/uiservices.h"
#include "foundation/xmltext.h"
#include "model/dictionaries.h"
#include "pagemodel/project.h"
#include "studio/internalbrowser.h"
#include "studio/mainform.h"

namespace qx {

namespace {

constexpr const char* kContextFolder = "conf\\Standalone\\localhost\\";
constexpr int kContextLoadWaitMs = 9000;

void LogSwallowed(const std::exception& e) {
  EQXSysException::LogTo(&e, GetEventHandler());
}

template <class F>
void Swallowed(F&& step) {
  try {
    step();
  } catch (const std::exception& e) {
    LogSwallowed(e);
  }
}

bool NativeIsFile(const std::string& studioPath) {
  return QFileInfo(ToQString(ToNativePath(studioPath))).isFile();
}

// Text up to the first "/>", the whole text without one.
std::string BeforeClose(const std::string& text) {
  const std::size_t at = text.find("/>");
  return at == std::string::npos ? text : text.substr(0, at);
}

}  // namespace

// --- the rules ----------------------------------------------------------------------------------------

bool IsSafeWebApplicationName(const std::string& name) {
  if (name.empty() || name.find("..") != std::string::npos) return false;
  for (const unsigned char c : name)
    if (!std::isalnum(c) && c != '.' && c != '_' && c != '-') return false;
  return true;
}

std::string ContextFileLine(const std::string& appName, const std::string& docBase) {
  return "<Context path=\"" + EscapeXmlAttribute("/" + appName) + "\" docBase=\"" + EscapeXmlAttribute(docBase) +
         "\" reloadable=\"true\"/>\r\n";
}

std::string ContextFileName(const std::string& tomcatBaseDir, const std::string& appName) {
  if (!IsSafeWebApplicationName(appName) || tomcatBaseDir.empty()) return {};
  const std::string folder = AppendBackslash(tomcatBaseDir) + kContextFolder;
  const std::string file = folder + appName + ".xml";
  // The name rule keeps it there; the check says so where it matters.
  const QString nativeFolder = QDir::cleanPath(ToQString(ToNativePath(folder)));
  const QString nativeFile = QDir::cleanPath(ToQString(ToNativePath(file)));
  if (!nativeFile.startsWith(nativeFolder + "/") || nativeFile.mid(nativeFolder.size() + 1).contains('/')) return {};
  return file;
}

bool ContextFileDiffers(const std::string& fileName, const std::string& line) {
  QFile f(ToQString(ToNativePath(fileName)));
  if (!f.open(QIODevice::ReadOnly)) return true;
  const std::string text = f.readAll().toStdString();
  return BeforeClose(text) != BeforeClose(line);
}

std::string TestUrl(int servicePort, const std::string& appName) {
  return "http://127.0.0.1:" + std::to_string(servicePort) + "/" + appName;
}

std::string WebApplicationName(const TProject* project, const TDepConfig* config, const std::string& webAppDir) {
  if (!project) return {};
  try {
    if (config && !config->GetSubApplication().empty()) {
      const std::string name = ReadBuiltSysinfoParam(webAppDir, "projectName");
      if (!name.empty()) return name;
    }
    return project->GetProjectName();
  } catch (const std::exception& e) {
    LogSwallowed(e);
    return {};
  }
}

namespace {

// Splits a parameter text into arguments: blanks separate, double quotes group.
std::vector<std::string> SplitArguments(const std::string& text) {
  std::vector<std::string> out;
  std::string current;
  bool quoted = false, any = false;
  for (const char c : text) {
    if (c == '"') {
      quoted = !quoted;
      any = true;
    } else if ((c == ' ' || c == '\t') && !quoted) {
      if (any) out.push_back(current);
      current.clear();
      any = false;
    } else {
      current += c;
      any = true;
    }
  }
  if (any) out.push_back(current);
  return out;
}

std::string Unquoted(std::string text) {
  if (text.size() >= 2 && text.front() == '"' && text.back() == '"') return text.substr(1, text.size() - 2);
  if (!text.empty() && text.front() == '"') text.erase(0, 1);
  if (!text.empty() && text.back() == '"') text.pop_back();
  return text;
}

}  // namespace

TBrowserCommand BrowserCommand(const std::string& command, const std::string& url) {
  TBrowserCommand result;
  std::string program = Trim(command);
  if (program.empty()) return result;
  std::string parameters = "%1";
  for (char& c : program)
    if (c == '\'') c = '"';
  const std::string lower = LowerCase(program);
  std::size_t at = lower.find(".exe");
  if (at == std::string::npos) at = lower.find(".bat");
  if (at != std::string::npos) {
    std::size_t end = at + 4;
    if (end < program.size() && program[end] == '"') ++end;
    parameters = Trim(program.substr(end));
    program = Trim(program.substr(0, end));
  }
  result.Program = Unquoted(program);
  if (result.Program.empty()) return result;
  // The URL stays one argument, wherever "%1" stands; no shell sees it.
  for (std::string argument : SplitArguments(parameters)) {
    std::size_t p = 0;
    while ((p = argument.find("%1", p)) != std::string::npos) {
      argument.replace(p, 2, url);
      p += url.size();
    }
    result.Arguments.push_back(argument);
  }
  return result;
}

// --- the commands -------------------------------------------------------------------------------------

TBuildCommandHooks StandardBuildCommandHooks() {
  TBuildCommandHooks h;
  h.BuildDeployment = [](TDepConfig* config, bool full) { return qx::BuildDeployment(config, full); };
  h.BuildForPublish = [](TDepConfig* config) { return qx::BuildForPublish(config, false); };
  h.ReloadWaitSeconds = [] { return qx::ReloadWaitSeconds(); };
  h.RunPublishingDialog = [](TDepConfig* config, bool autoPublish) {
    TFormPublishing dialog(MainForm);
    dialog.InitForm(config);
    dialog.SetPublishingMode(true);
    dialog.SetAuto(autoPublish);
    const bool ok = dialog.exec() == QDialog::Accepted && dialog.Published();
    dialog.SetAuto(false);
    return ok;
  };
  h.PublishDeployment = [](TDepConfig* config, bool unattended) {
    qx::PublishDeployment(config, nullptr, unattended, MainForm);
  };
  h.StartServer = [](bool tellMissing) { return LocalServer() && LocalServer()->StartServer(tellMissing); };
  h.StopServer = [] {
    if (LocalServer()) LocalServer()->StopServer(false);
  };
  h.IsPortListening = [](int port) { return PortChecker().IsPortListening(port); };
  h.ShellOpen = [](const std::string& path) { return qx::ShellOpen(path, path); };
  h.RunBrowser = [](const TBrowserCommand& c) { RunProgram(c.Program, c.Arguments); };
  h.ShiftHeld = [] { return QApplication::keyboardModifiers().testFlag(Qt::ShiftModifier); };
  h.ConfirmFullBuild = [](const std::string& caption) {
    return QXMessageDlg("Confirmation", Format("Full Build \"%s\"?", caption), TMsgDlgType::mtConfirmation, mbYesNo) ==
           mrYes;
  };
  h.ShowLatestBuildLog = [] { qx::ShowLatestBuildLog(); };
  h.ConfirmProjectHomes = [](const std::string& jdk, const std::string& tomcat) {
    return QXMessageDlg("Confirm",
                        Format("This project names its own Java and Tomcat:\rJava: %s\rTomcat: %s\rDo you want to "
                               "start the local server with them?",
                               ToDisplayPath(jdk), ToDisplayPath(tomcat)),
                        TMsgDlgType::mtConfirmation, mbYesNo) == mrYes;
  };
  h.RefreshLibrary = [] {
    const std::string qxgen = DefaultQxGenFolder();
    if (!qxgen.empty() && PathFolderExists(qxgen))
      RecreateDictPool(qxgen);
    else
      FreeDictPool();
  };
  return h;
}

TBuildCommands::TBuildCommands(TMainForm* form, TProjectHandler* controller)
    : QObject(form), form_(form), controller_(controller), hooks_(StandardBuildCommandHooks()) {
  contextLoadTimer_.setSingleShot(true);
  contextLoadTimer_.setInterval(kContextLoadWaitMs);
  connect(&contextLoadTimer_, &QTimer::timeout, this, [this] { TestApplication(); });
  connect(&form->BuiltHostCheckTimer(), &QTimer::timeout, this, [this] { BuiltHostCheck(); });
}

TProject* TBuildCommands::project() const {
  return controller_ ? controller_->Project() : nullptr;
}

TDepConfig* TBuildCommands::activeConfig() const {
  TProject* p = project();
  return p ? p->GetActiveDepConfig() : nullptr;
}

void TBuildCommands::binds() {
  TProject* p = project();
  if (!p) return;
  PathOrganizer().SetProject(&p->PathView());
  PathOrganizer().SetConfiguration(nullptr);
  PathOrganizer().RefreshBuildPaths();
}

std::string TBuildCommands::webAppDir() const {
  TDepConfig* config = activeConfig();
  return config ? PathOrganizer().GetWebAppDir(&config->PathView()) : std::string();
}

std::string TBuildCommands::GetWebApplicationName() const {
  TProject* p = project();
  if (!p) return {};
  return WebApplicationName(p, activeConfig(), webAppDir());
}

std::string TBuildCommands::GetContextFileName() const {
  if (!project()) return {};
  return ContextFileName(PathOrganizer().GetTomcatBaseDir(), GetWebApplicationName());
}

std::string TBuildCommands::GetTestUrl() const {
  return TestUrl(LocalServer() ? LocalServer()->ServicePort() : 0, GetWebApplicationName());
}

void TBuildCommands::BuiltHostCheck() {
  if (!project()) return;
  Swallowed([this] {
    // The timer also fires inside modal dialogs that bind a configuration of
    // their own: the check reads the active one's folder without binding it.
    const std::string folder = webAppDir();
    hostBuilt_ = !folder.empty() && NativeIsFile(folder + "WEB-INF\\web.xml");
  });
}

void TBuildCommands::DeployHost() {
  if (!hostBuilt_ || !project()) return;
  contextFileWritten_ = false;
  Swallowed([this] {
    binds();
    const std::string name = GetWebApplicationName();
    const std::string file = ContextFileName(PathOrganizer().GetTomcatBaseDir(), name);
    if (file.empty()) {
      form_->SystemEventLog().AddEvent(
          Format("The web application name \"%s\" can not be used for the local server.", name), 3);
      return;
    }
    // Tomcat reads a native folder.
    const std::string docBase = ToNativePath(AppendBackslash(webAppDir()));
    const std::string line = ContextFileLine(name, docBase);
    if (NativeIsFile(file) && !ContextFileDiffers(file, line)) return;
    CreateFolderTree(ExtractFilePath(file));
    SaveTextAsUtf8File(line, file, false);
    contextFileWritten_ = NativeIsFile(file);
  });
}

void TBuildCommands::DeleteContextFile() {
  // The name while the project is still there: the caller runs this before it lets go.
  const std::string file = GetContextFileName();
  if (!file.empty()) QFile::remove(ToQString(ToNativePath(file)));
}

void TBuildCommands::Build() {
  if (IsBusy() || !project()) return;
  Swallowed([this] {
    ExtractXsltProcessor();
    hooks_.BuildDeployment(activeConfig(), false);
    BuiltHostCheck();
    if (hostBuilt_) DeployHost();
  });
}

void TBuildCommands::FullBuild() {
  if (IsBusy() || !project()) return;
  TDepConfig* config = activeConfig();
  if (!config) return;
  if (!hooks_.ConfirmFullBuild(config->GetCaption())) return;
  Swallowed([this, config] {
    ExtractXsltProcessor();
    hooks_.BuildDeployment(config, true);
    // A first full build makes the application: it is checked again here.
    BuiltHostCheck();
    if (hostBuilt_) DeployHost();
  });
}

void TBuildCommands::BuildAndTest() {
  if (IsBusy() || !project()) return;
  ExtractXsltProcessor();
  try {
    if (!hooks_.BuildDeployment(activeConfig(), false)) return;
  } catch (const std::exception& e) {
    LogSwallowed(e);
  }
  BuiltHostCheck();
  const int wait = hooks_.ReloadWaitSeconds ? hooks_.ReloadWaitSeconds() : 0;
  if (wait < 1) {
    TestApplication();
    return;
  }
  arm(wait * 1000);
}

void TBuildCommands::arm(int milliseconds) {
  armedDelay_ = milliseconds;
  if (!QApplication::overrideCursor()) QApplication::setOverrideCursor(Qt::BusyCursor);
  contextLoadTimer_.start(milliseconds);
}

void TBuildCommands::TestApplication() {
  contextLoadTimer_.stop();
  while (QApplication::overrideCursor()) QApplication::restoreOverrideCursor();
  Swallowed([this] {
    const std::string name = GetWebApplicationName();
    if (!IsSafeWebApplicationName(name)) return;
    DeployHost();
    if (contextFileWritten_) {
      // The running server has yet to notice the new context.
      arm(kContextLoadWaitMs);
      return;
    }
    const std::string url = GetTestUrl();
    const int choice = BrowsersList().DefaultIndex();
    if (choice <= 0) {
      form_->ShowInternalBrowser();
      if (InternalBrowserForm) InternalBrowserForm->Navigate(ToQString(url));
    } else if (choice == 1) {
      hooks_.ShellOpen(url);
    } else if (choice - 2 < BrowsersList().Count()) {
      const TBrowserCommand command = BrowserCommand(BrowsersList().GetCommand(choice - 2), url);
      if (!command.Program.empty() && hooks_.RunBrowser) hooks_.RunBrowser(command);
    }
  });
}

void TBuildCommands::Publish() {
  if (!CheckSystemResources(10) || IsBusy() || !project()) return;
  const bool buildFirst = (hooks_.ShiftHeld && hooks_.ShiftHeld()) || buildAndPublishRunning_;
  Swallowed([this, buildFirst] {
    TDepConfig* config = activeConfig();
    if (buildFirst && !hooks_.BuildForPublish(config)) return;
    if (hooks_.RunPublishingDialog(config, buildFirst)) hooks_.PublishDeployment(config, buildFirst);
  });
}

void TBuildCommands::BuildAndPublish() {
  if (!CheckSystemResources(10) || IsBusy() || !project()) return;
  Swallowed([this] {
    if (!hooks_.BuildForPublish(activeConfig())) return;
    buildAndPublishRunning_ = true;
    struct Reset {
      bool& flag;
      ~Reset() { flag = false; }
    } reset{buildAndPublishRunning_};
    Publish();
  });
}

void TBuildCommands::openFolder(const std::string& folder) {
  if (!PathFolderExists(folder) && !CreateFolderTree(folder)) {
    ShowMessage(Format("An error occurred while creating folder \"%s\".", ToDisplayPath(folder)), TMsgDlgType::mtError,
                "Quillon Application Studio");
    return;
  }
  hooks_.ShellOpen(ToNativePath(folder));
}

void TBuildCommands::OpenBuildFolder() {
  if (!project()) return;
  binds();
  std::string folder = AppendBackslash(PathOrganizer().GetWebAppDir());
  if (hooks_.ShiftHeld && hooks_.ShiftHeld()) folder += "WEB-INF\\QX-INF\\config\\pages\\";
  openFolder(folder);
}

void TBuildCommands::OpenTomcatFolder() {
  if (!project()) return;
  binds();
  openFolder(PathOrganizer().GetTomcatRootAppDir());
}

void TBuildCommands::OpenWizardDataFolder() {
  openFolder(AppendBackslash(GetWizardDataFolder()));
}

void TBuildCommands::ShowLatestBuildLog() {
  if (!project()) return;
  binds();
  Swallowed([this] { hooks_.ShowLatestBuildLog(); });
}

void TBuildCommands::StartServerForProject(bool ask) {
  TProject* p = project();
  if (!p) return;
  TDepConfig* config = activeConfig();
  const bool ownHomes =
      (config && (!config->GetSetting("jdk-home").empty() || !config->GetSetting("tomcat-home").empty())) ||
      !p->GetStoredProjectProperty("j2sdk").empty() || !p->GetStoredProjectProperty("tomcat").empty();
  if (ownHomes) {
    const std::string key = LowerCase(controller_->GetProjectFileName());
    const auto it = homeAnswers_.find(key);
    bool yes = false;
    if (it != homeAnswers_.end() && !ask) {
      yes = it->second;
    } else {
      binds();
      yes = hooks_.ConfirmProjectHomes &&
            hooks_.ConfirmProjectHomes(PathOrganizer().GetJdkDir(), PathOrganizer().GetTomcatDir());
      homeAnswers_[key] = yes;
    }
    if (!yes) return;
  }
  // Only "Start Tomcat" shows a missing Tomcat or Java; the starts that follow
  // opening a project or a dialog log it.
  Swallowed([this, ask] { hooks_.StartServer(ask); });
}

void TBuildCommands::StartTomcat() {
  if (!project()) return;
  Swallowed([this] {
    BuiltHostCheck();
    StartServerForProject(true);
    DeployHost();
  });
  form_->UpdateActionStates();
}

void TBuildCommands::StopTomcat() {
  Swallowed([this] { hooks_.StopServer(); });
  form_->UpdateActionStates();
}

void TBuildCommands::ShowHideInternalBrowser() {
  if (InternalBrowserForm) {
    InternalBrowserForm->close();
    return;
  }
  form_->ShowInternalBrowser();
}

void TBuildCommands::RefreshLibrary() {
  Swallowed([this] {
    if (form_->Hooks().ReloadLibrary) form_->Hooks().ReloadLibrary();
    hooks_.RefreshLibrary();
  });
}

}  // namespace qx
