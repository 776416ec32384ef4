// The pictures of the help pages: the studio as its main routine assembles
// it, for a fresh user on a copy of the sample project, with every window of
// the help's list opened the way a user opens it and saved as a PNG beside
// the pages. Run it again when the windows change:
//   cmake --build out --target qx_help_shots && out/studio/qx_help_shots [folder] [picture...]
// The folder defaults to the repository's help/img; names pick single pictures.
// It runs on the offscreen platform unless QT_QPA_PLATFORM names another.

#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QProcess>
#include <QTest>
#include <QTimer>
#include <cstdio>
#include <set>
#include <string>

#include "controller/projecthandler.h"
#include "deploy/server/localserver.h"
#include "foundation/gui/messagedlg.h"
#include "foundation/nativepath.h"
#include "foundation/pathfuncs.h"
#include "foundation/pathorganizer.h"
#include "foundation/qtstring.h"
#include "foundation/uiservices.h"
#include "studio/appevents.h"
#include "studio/helpcommands.h"
#include "studio/helpshots/helpwindows.h"
#include "studio/mainform.h"
#include "studio/projectcommands.h"
#include "studio/services.h"
#include "studio/startup.h"

namespace {

// Compressed as far as PNG goes: the pictures are committed with the pages.
bool SavePicture(const QImage& image, const QString& file) {
  return image.convertToFormat(QImage::Format_RGB888).save(file, "PNG", 0);
}

}  // namespace

int main(int argc, char** argv) {
  // A fresh user, before anything reads the settings; always the same
  // folder, so that the paths in the pictures stay the same from run to run.
  const QString home = QDir::tempPath() + "/qx-help-user";
  QDir(home).removeRecursively();
  if (!QDir().mkpath(home)) return 1;
  qputenv("HOME", home.toUtf8());
  qputenv("XDG_CONFIG_HOME", (home + "/.config").toUtf8());
  qputenv("XDG_DATA_HOME", (home + "/.local/share").toUtf8());
  QDir().mkpath(home + "/runtime");
  QFile::setPermissions(home + "/runtime", QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
  qputenv("XDG_RUNTIME_DIR", (home + "/runtime").toUtf8());
  qunsetenv("QX_INSTALL_DIR");
  if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");

  using namespace qx;
  TStudioApplication app(argc, argv);
  QApplication::setApplicationName("Quillon Application Studio");
  const QStringList args = QApplication::arguments().mid(1);
  const QString folder = args.isEmpty() ? QStringLiteral(QX_SOURCE_ROOT "/help/img") : args.front();
  const std::set<QString> only(args.size() > 1 ? args.begin() + 1 : args.end(), args.end());
  QDir().mkpath(folder);

  // The user's copy of the sample in the projects folder, as at every start.
  const std::string sample = TPathOrganizer().DefaultProjectsDir() + "samples\\shop\\shop.qxpr";

  // As the main routine does it, without the first start's windows, which
  // would cover the others.
  SetUIServices(std::make_unique<QtUIServices>());
  ChooseIdeFont();
  QApplication::setFont(QFont(ToQString(IdeFontName), IdeFontSize));
  InstallStudioServices();
  TMainFormHooks hooks;
  InstallProgramHelpHooks(hooks);
  hooks.ShowFirstAid = [] {};
  hooks.ShowStartPage = [] {};
  int status = 0;
  {
    TMainForm main(nullptr, {}, std::move(hooks));
    auto* keys = new TApplicationKeyFilter(&app);
    keys->OnHelpKey = [&main] {
      if (main.Hooks().ShowContextHelp) main.Hooks().ShowContextHelp();
    };
    app.installEventFilter(keys);
    main.resize(1180, 760);
    main.move(0, 0);
    main.show();
    (void)QTest::qWaitForWindowExposed(&main);
    if (!main.ProjectCommands().OpenProject(sample)) {
      std::fprintf(stderr, "the sample did not open\n");
      return 1;
    }
    QTest::qWait(500);

    for (const THelpWindow& w : HelpWindows()) {
      const QString name = QString::fromStdString(w.Picture);
      const bool wanted = only.empty() || only.count(name);
      const QString file = folder + "/" + name + ".png";
      const bool shown = VisitHelpWindow(main, w, [&](QWidget* window) {
        if (!wanted) return;
        const QImage picture = PictureOf(w, window);
        if (SavePicture(picture, file))
          std::printf("%s %dx%d\n", qPrintable(file), picture.width(), picture.height());
        else
          std::fprintf(stderr, "not saved: %s\n", qPrintable(file));
        std::fflush(stdout);
      });
      if (!shown) {
        std::fprintf(stderr, "did not show: %s (%s)\n", qPrintable(name), w.Window.c_str());
        status = 1;
      }
    }
    main.ClosingAllPages = true;
    for (QMdiSubWindow* sub : main.MdiArea()->subWindowList()) delete sub;
    main.ClosingAllPages = false;
    // The copy of the sample is thrown away: nothing to save.
    if (main.Controller()) main.Controller()->SetProjectModified(false);
    main.close();
    // No java stays behind the user's folder, which goes next.
    if (LocalServer()) {
      LocalServer()->StopServer(true);
      if (QPointer<QProcess> java = LocalServer()->Process(); java)
        (void)QTest::qWaitFor([&] { return !java || java->state() == QProcess::NotRunning; }, 30000);
    }
  }
  QDir(home).removeRecursively();
  return status;
}
