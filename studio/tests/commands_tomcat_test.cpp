// The build, test and server commands of the main window end to end: a copy
// of the sample with the library as it ships, built through the real build
// engine and its dialog, served by the real local Tomcat and shown in the
// internal browser; then published to a folder through the publishing
// dialog. Skipped when Debian's Java and Tomcat or the built run time are
// missing.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QDateTime>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QProcess>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <QToolBar>
#include <QTreeWidget>
#include <QWebEnginePage>
#include <QWebEngineView>

#include "controller/controllerlists.h"
#include "controller/projecthandler.h"
#include "controller/projectwatcher.h"
#include "deploy/gui/buildprogress.h"
#include "deploy/gui/publishdialog.h"
#include "deploy/filedates.h"
#include "deploy/gui/publishprogress.h"
#include "deploy/server/localserver.h"
#include "deploy/tests/serverfixture.h"
#include "foundation/buildstate.h"
#include "foundation/gui/ambrelbutton.h"
#include "foundation/nativepath.h"
#include "foundation/pathfuncs.h"
#include "foundation/pathorganizer.h"
#include "foundation/qtstring.h"
#include "foundation/settings.h"
#include "foundation/sysutils.h"
#include "foundation/testing/tempuser.h"
#include "foundation/testing/testutil.h"
#include "model/notify.h"
#include "pagemodel/project.h"
#include "studio/actionsmain.h"
#include "studio/buildcommands.h"
#include "studio/internalbrowser.h"
#include "studio/mainform.h"
#include "studio/projectcommands.h"
#include "studio/services.h"
#include "studio/tests/publishdriver.h"
#include "studio/tests/servedstudiofixture.h"

namespace qx {
namespace {

constexpr int kServerLimitMs = 150000;

// The page's text as the browser shows it.
QString PlainText(QWebEngineView* view) {
  QString text;
  bool done = false;
  view->page()->toPlainText([&](const QString& t) {
    text = t;
    done = true;
  });
  (void)QTest::qWaitFor([&] { return done; }, 10000);
  return text;
}

class CommandsTomcatTest : public test::ServedStudioTest {
protected:
  void BeforeWindow() override {
    BrowsersList().Clear();
    BrowsersList().SetDefaultIndex(0);
  }

  void Key(int key, Qt::KeyboardModifiers modifiers) {
    QApplication::setActiveWindow(form.get());
    form->activateWindow();
    QTest::keyClick(form.get(), static_cast<Qt::Key>(key), modifiers);
  }

  QString ContextFile() { return ToQString(ToNativePath(form->BuildCommands().GetContextFileName())); }
};

TEST_F(CommandsTomcatTest, BuildTestAndServeTheSampleOnTheLocalServer) {
  TProjectCommands& projects = form->ProjectCommands();
  TBuildCommands& build = form->BuildCommands();
  const std::string file = user.Studio("work/shop") + "\\@.qxpr";
  ASSERT_TRUE(projects.OpenProject(file));
  ASSERT_NE(form->Controller()->Project(), nullptr);
  EXPECT_EQ(build.GetWebApplicationName(), "shop");
  TDepConfig* config = form->Controller()->Project()->GetActiveDepConfig();
  ASSERT_NE(config, nullptr);
  config->SetSubValue("build-dir", user.Studio("builds"));
  form->Controller()->SetProjectModified(false);

  // Start Tomcat, unless opening the project started it already.
  Idle();
  if (form->Action("actStartHelperTomcat")->isVisible()) {
    EXPECT_TRUE(form->ExecuteCommand("actStartHelperTomcat"));
  }
  const int port = LocalServer()->ServicePort();
  ASSERT_GT(port, 0);
  ASSERT_TRUE(QTest::qWaitFor([&] { return PortChecker().IsPortListening(port); }, kServerLimitMs));
  Idle();
  EXPECT_TRUE(form->Action("actStopHelperTomcat")->isVisible());
  EXPECT_FALSE(form->Action("actStartHelperTomcat")->isVisible());
  EXPECT_EQ(form->Action("actShowTomcatPort")->text().toStdString(), ":: " + std::to_string(port));

  // Build (Ctrl+F9) writes the context file.
  form->UpdateActionStates();
  Key(Qt::Key_F9, Qt::ControlModifier);
  ASSERT_TRUE(build.IsHostBuilt());
  const QString webApp = ToQString(ToNativePath(PathOrganizer().GetWebAppDir()));
  EXPECT_EQ(test::ReadNative(ContextFile()), ContextFileLine("shop", webApp.toStdString()));

  // Build and Test (Shift+F9): the internal browser opens on the test address after the wait.
  const std::string url = "http://127.0.0.1:" + std::to_string(port) + "/shop";
  Idle();
  form->UpdateActionStates();
  Key(Qt::Key_F9, Qt::ShiftModifier);
  ASSERT_TRUE(QTest::qWaitFor([&] { return InternalBrowserForm != nullptr; }, 60000));
  EXPECT_EQ(InternalBrowserForm->CurrentUrl().toStdString(), url);
  // A second Test opens at once: the context is current.
  InternalBrowserForm->Navigate("about:blank");
  Idle();
  EXPECT_TRUE(form->ExecuteCommand("actDeployGotoHost"));
  EXPECT_FALSE(build.ContextLoadTimer().isActive());
  EXPECT_EQ(InternalBrowserForm->CurrentUrl().toStdString(), url);

  // The same address answers from the local Tomcat once it has loaded the application.
  std::string page;
  QElapsedTimer clock;
  clock.start();
  while (clock.elapsed() < kServerLimitMs && page.find("Our offers of the week") == std::string::npos) {
    QTest::qWait(500);
    page = test::HttpGet(port, "/shop/home.html", 2000);
  }
  ASSERT_NE(page.find("Our offers of the week"), std::string::npos) << page;
  EXPECT_NE(test::HttpGet(port, "/shop").find(" 302 "), std::string::npos);
  // The application's root sends the browser on to the site's default page.
  const std::string root = test::HttpGet(port, "/shop/");
  EXPECT_NE(root.find(" 302 "), std::string::npos) << root;
  EXPECT_NE(root.find("/shop/home.html"), std::string::npos) << root;

  // The internal browser shows the home page with the sample's text at the test address.
  InternalBrowserForm->Navigate(ToQString(url));
  QString shown;
  EXPECT_TRUE(QTest::qWaitFor(
      [&] {
        shown = PlainText(InternalBrowserForm->WebBrowser1());
        return shown.contains("Our offers of the week");
      },
      60000))
      << shown.toStdString();

  // A rebuild after the site template changed writes the pages over while the
  // server runs: the outputs are new, nothing set aside is left beside them,
  // and the home page is still served.
  const QString home = webApp + "/home.html";
  // Outputs are dated in the two-second steps of the build's file dates, so a
  // rebuild within the same step would leave the date as it was: the page is
  // dated back first, and the rebuild must date it anew.
  const QDateTime homeBuilt = QDateTime::currentDateTime().addSecs(-3600);
  {
    QFile f(home);
    ASSERT_TRUE(f.open(QIODevice::ReadWrite));
    ASSERT_TRUE(f.setFileTime(homeBuilt, QFileDevice::FileModificationTime));
  }
  ASSERT_TRUE(SetFileDate(FromNativePath(user.Native("work/shop/Shop/Shop.qxst").toStdString()),
                          static_cast<std::uint32_t>(DosDateOf(QDateTime::currentDateTime().addSecs(40)))));
  Idle();
  form->UpdateActionStates();
  Key(Qt::Key_F9, Qt::ControlModifier);
  ASSERT_TRUE(build.IsHostBuilt());
  EXPECT_GT(QFileInfo(home).lastModified(), homeBuilt);
  for (QDirIterator it(webApp, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories); it.hasNext();) {
    const QString file = it.next();
    EXPECT_FALSE(file.contains(".~")) << file.toStdString();
  }
  EXPECT_NE(test::HttpGet(port, "/shop/home.html", 5000).find("Our offers of the week"), std::string::npos);

  if (const QByteArray dir = qgetenv("QX_SHOT_DIR"); !dir.isEmpty()) {
    // The deployment bar on a row of its own, so that the port item shows whole.
    if (QToolBar* bar = form->FindBar("Deployment")) {
      form->addToolBarBreak();
      form->addToolBar(Qt::TopToolBarArea, bar);
    }
    Idle();
    QTest::qWait(1500);
    form->grab().save(QString::fromLocal8Bit(dir) + "/cmds-tomcat.png");
    InternalBrowserForm->grab().save(QString::fromLocal8Bit(dir) + "/cmds-tomcat-browser.png");
  }

  // Close Project deletes the context file; Stop Tomcat ends java.
  const QString context = ContextFile();
  QPointer<QProcess> java = LocalServer()->Process();
  EXPECT_TRUE(form->ExecuteCommand("actFileCloseProject1"));
  EXPECT_EQ(form->Controller()->Project(), nullptr);
  EXPECT_FALSE(QFileInfo::exists(context));
  ASSERT_TRUE(projects.OpenProject(file));
  form->Controller()->Project()->GetActiveDepConfig()->SetSubValue("build-dir", user.Studio("builds"));
  form->Controller()->SetProjectModified(false);
  Idle();
  ASSERT_TRUE(form->Action("actStopHelperTomcat")->isVisible());
  EXPECT_TRUE(form->ExecuteCommand("actStopHelperTomcat"));
  EXPECT_TRUE(QTest::qWaitFor([&] { return !java || java->state() == QProcess::NotRunning; }, 60000));
  EXPECT_TRUE(QTest::qWaitFor([&] { return !PortChecker().IsPortListening(port); }, 30000));
  Idle();
  EXPECT_TRUE(form->Action("actStartHelperTomcat")->isVisible());
  EXPECT_EQ(form->Action("actShowTomcatPort")->text().toStdString(), ":: 0");
}

TEST_F(CommandsTomcatTest, PublishToAFolderThroughThePublishingDialog) {
  ASSERT_TRUE(form->ProjectCommands().OpenProject(user.Studio("work/shop") + "\\@.qxpr"));
  TDepConfig* config = form->Controller()->Project()->GetActiveDepConfig();
  config->SetSubValue("build-dir", user.Studio("builds"));
  form->Controller()->SetProjectModified(false);
  form->BuildCommands().Build();
  ASSERT_TRUE(form->BuildCommands().IsHostBuilt());
  const QString target = user.Native("published");
  QDir().mkpath(target);

  const test::TPublishDriven run = test::PublishToFolderAsAUser(*form, target, [this] { Idle(); });
  EXPECT_TRUE(run.filled);
  EXPECT_TRUE(run.started);
  // The built files are in the target folder.
  const QString webApp = ToQString(ToNativePath(PathOrganizer().GetWebAppDir()));
  EXPECT_TRUE(QFileInfo(target + "/WEB-INF/web.xml").isFile()) << QDir(target).entryList().join(' ').toStdString();
  EXPECT_EQ(test::ReadNative(target + "/home.html"), test::ReadNative(webApp + "home.html"));
  EXPECT_NE(test::ReadNative(target + "/home.html").find("Our offers of the week"), std::string::npos);
}

}  // namespace
}  // namespace qx
