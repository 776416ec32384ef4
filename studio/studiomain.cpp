/*
 * Carries the program from its arguments to its exit status. SettleCommandLine answers the
 * printing options and refuses builds that cannot start, ChoosePlatformForCommandLine picks a
 * display-free Qt platform for builds, and RunStudio then sets up services, font and main window.
 * From there control goes either to RunBuildMode, which drives RunBatchBuilds inside a progress
 * dialog, or to the normal event loop. The build mode taken from the command line decides between
 * the two and also selects the UI services.
 */
#include "studio/studiomain.h"

#include <QFont>
#include <QThread>
#include <iostream>

#include "controller/projecthandler.h"
#include "deploy/buildrun.h"
#include "deploy/gui/buildprogress.h"
#include "deploy/runstate.h"
#include "foundation/buildstate.h"
#include "foundation/gui/messagedlg.h"
#include "foundation/gui/startup.h"
#include "foundation/nativepath.h"
#include "foundation/pathfuncs.h"
#include "foundation/pathorganizer.h"
#include "foundation/qtstring.h"
#include "foundation/resourceguard.h"
#include "foundation/uiservices.h"
#include "pagemodel/project.h"
#include "studio/appevents.h"
#include "studio/helpcommands.h"
#include "studio/instance.h"
#include "studio/mainform.h"
#include "studio/services.h"
#include "studio/splash.h"
#include "studio/startup.h"
#include "uikit/actionicons.h"

namespace qx {

namespace {

constexpr const char* kLowResources = "System does not have enough resource to execute application.";

// The event loop is not running yet, so repaint() draws at once and processEvents() lets pending
// window events through. The pauses add up to about 65 ms: 10 plus 11 times 5.
void ShowSplashWindow() {
  auto* splash = new TSplashForm(nullptr);
  splash->show();
  splash->repaint();
  QThread::msleep(10);
  splash->raise();
  splash->repaint();
  for (int i = 0; i < 11; ++i) {
    QThread::msleep(5);
    splash->repaint();
    splash->raise();
    QCoreApplication::processEvents();
  }
}

// Step 10: the batch inside one "Building Host" dialog.
int RunBuildMode(TMainForm& main, const TCommandLine& line, const TBatchHost& host) {
  main.showMinimized();
  TBatchRun run;
  run.DefaultConfig = line.CmdConfigName;
  run.FullBuild = line.CmdBuildKind == "Full";
  if (!line.CmdBatchFile.empty()) {
    if (!LoadBatchFile(line.CmdBatchFile, CurrentFolderPath(), run)) return bsNotRun;
  } else if (!line.CmdProjectFile.empty()) {
    // Written as a batch line so that one project takes the same path as a batch. The blank before
    // "/C" is required, since ParseBatchLine splits only after a blank or tab.
    run.Lines.push_back(line.CmdProjectFile + " /C " + line.CmdConfigName);
    run.BaseFolder = CurrentFolderPath();
  }
  // A batch holding nothing but blank lines and "#" lines counts as empty and ends with success.
  bool anyLine = false;
  for (const std::string& l : run.Lines) {
    TBatchLine parsed;
    anyLine = anyLine || ParseBatchLine(l, run.DefaultConfig, parsed);
  }
  // An empty batch shows no dialog.
  if (!anyLine) return bsSucceeded;
  TBProgressForm dialog(nullptr);
  dialog.Configuration = nullptr;
  dialog.PrepareSteps(run.FullBuild, false, true, true, true);
  // Registers a pointer to a local dialog, so it has to be taken back after Execute() and before
  // the dialog goes out of scope.
  SetBatchProgress(&dialog);
  // The result that stands if the dialog returns without having run the callback.
  TBatchStatus status = bsNotRun;
  dialog.RunCallback = [&] {
    status = RunBatchBuilds(run, dialog, host, std::cout, std::cerr);
    // Nobody is there to close it: the batch ends with the builds.
    dialog.reject();
    return false;
  };
  dialog.Execute();
  SetBatchProgress(nullptr);
  return status;
}

}  // namespace

// Returns -1 when the program should go on starting, otherwise the exit status to end with. Out
// receives the answers to the printing options, err the reason for a refused build.
int SettleCommandLine(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  for (const std::string& arg : args) {
    if (arg == "--help" || arg == "-h") {
      out << CommandLineUsage();
      return 0;
    }
  }
  // A second pass, so that a help option wins wherever it stands among the arguments.
  for (const std::string& arg : args) {
    if (arg == "--projects-folder") {
      // Made as at every start, so that the samples are there when it answers.
      const TPathOrganizer organizer;
      out << ToDisplayPath(PathStripBackslash(organizer.DefaultProjectsDir())) << '\n';
      return 0;
    }
  }
  TCommandLine line;
  ParseCommandLine(line, args, CurrentFolderPath());
  const int refused = CheckBuildRequest(line, CurrentFolderPath(), err);
  // A check without objection is 0, which the caller would take for a finished run; it becomes -1.
  return refused == bsSucceeded ? -1 : refused;
}

// Has to run before the QApplication is constructed, because Qt reads QT_QPA_PLATFORM then. A
// value already set is respected, even an empty one, whereas an empty DISPLAY or WAYLAND_DISPLAY
// counts as no display. Only build command lines are switched to "offscreen".
void ChoosePlatformForCommandLine(int argc, char** argv) {
  if (qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) return;
  if (!qEnvironmentVariableIsEmpty("DISPLAY") || !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY")) return;
  std::vector<std::string> args;
  for (int i = 1; i < argc; ++i) args.emplace_back(argv[i]);
  TCommandLine line;
  ParseCommandLine(line, args, CurrentFolderPath());
  if (line.BuildMode) qputenv("QT_QPA_PLATFORM", "offscreen");
}

int RunStudio(TStudioApplication& app, const std::vector<std::string>& args) {
  // 1. The start-up atom, held until the message loop.
  TLocalName startupAtom;
  TCommandLine& line = StartupCommandLine();
  line.StartupAtomName = StartupAtomArgument(args);
  if (!line.StartupAtomName.empty() && !startupAtom.Acquire(ToQString(line.StartupAtomName)))
    line.StartupAtomName.clear();
  // 2.
  if (!CheckResourcesOrInform(kLowResources, 30)) return 1;
  // 4.
  QApplication::setApplicationName("Quillon Application Studio");
  InitProjectSubUtils();
  // 6.
  ParseCommandLine(line, args, CurrentFolderPath());
  // Must follow the parsing and precede the next statement, which asks BuildMode() to choose
  // between logging and window-based UI services.
  SetBuildMode(line.BuildMode);
  SetUIServices(BuildMode() ? std::unique_ptr<UIServices>(std::make_unique<LoggingUIServices>())
                            : std::unique_ptr<UIServices>(std::make_unique<QtUIServices>()));
  // 7. The form-creation rule: every window takes the studio's font.
  ChooseIdeFont();
  // Set before the splash and main windows are created, so both start out with it.
  QApplication::setFont(QFont(ToQString(IdeFontName), IdeFontSize));
  InstallIconTheme();
  // 8.
  if (line.ShowSplash()) ShowSplashWindow();
  InstallStudioServices();

  int status = 0;
  try {
    // 9.
    TMainFormHooks hooks;
    InstallProgramHelpHooks(hooks);
    TMainForm main(nullptr, {}, std::move(hooks));
    app.OnException = [&main](const std::exception& e) { main.SystemEventsException(e); };
    auto* keys = new TApplicationKeyFilter(&app);
    keys->OnHelpKey = [&main] {
      if (main.Hooks().ShowContextHelp) main.Hooks().ShowContextHelp();
    };
    app.installEventFilter(keys);
    TStudioAlive alive;
    alive.OnRaise = [&main] { main.BringToFront(); };
    // An unattended build does not listen, so it gets no request to bring its window to the front.
    if (!BuildMode()) alive.Listen();
    if (!BuildMode()) main.show();
    // The program ends with its main window, whatever else is still on screen.
    QObject::connect(&main, &TMainForm::Closed, &app, &QCoreApplication::quit, Qt::QueuedConnection);

    if (BuildMode()) {
      // 10.
      TBatchHost host;
      host.OpenProject = [&main](const std::string& file) { return main.Project().Open && main.Project().Open(file); };
      host.FindConfiguration = [&main](const std::string& name) -> TDepConfig* {
        // Looked up on each call, because every batch line may open another project.
        TProject* project = main.Controller() ? main.Controller()->Project() : nullptr;
        return project ? project->DepConfigs().Find(name) : nullptr;
      };
      host.Build = [](TDepConfig* config, bool fullBuild) { return RunDeploymentBuild(config, fullBuild); };
      // Covers the latest run only; RunBatchBuilds asks after each build and remembers a failure
      // itself.
      host.LastBuildFailed = [] { return BuildRun().Aborted || BuildRun().ErrorCount > 0; };
      status = RunBuildMode(main, line, host);
      startupAtom.Release();
    } else {
      // 11.
      if (SplashForm) {
        SplashForm->hide();
        // The destructor resets SplashForm to null.
        delete SplashForm;
      }
      if (line.OpenProjectAtStart && main.Project().Open) {
        // Lets the main window handle its waiting events before the project starts to load.
        QCoreApplication::processEvents();
        main.Project().Open(line.CmdProjectFile);
      }
      // 12.
      startupAtom.Release();
      // 13.
      if (!CheckResourcesOrInform(kLowResources, 10)) return 1;
      app.exec();
    }
    app.OnException = nullptr;
  } catch (const std::exception& e) {
    // The steps end here; the program ends through its normal end.
    std::cerr << e.what() << '\n';
    // An exception makes a batch end with status 2; an interactive session keeps the 0 it began
    // with.
    if (BuildMode()) status = bsNotRun;
  }
  DoneProjectSubUtils();
  return status;
}

}  // namespace qx
