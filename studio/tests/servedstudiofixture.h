#pragma once
// The studio's main window as the program wires it, for the tests that build
// and serve: the library as it ships (with the run time the build put into
// its template), a copy of the sample served as "/shop" (its project file is
// named after its folder), Debian's server and JDK on ports of this test
// alone, and a fresh local server. Build dialogs that end with warnings are
// closed as the user would. No java stays behind, also after a failure.

#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QProcess>
#include <QTest>
#include <QTimer>
#include <chrono>
#include <cstdint>
#include <memory>

#include "controller/projecthandler.h"
#include "controller/projectwatcher.h"
#include "deploy/gui/buildprogress.h"
#include "deploy/server/localserver.h"
#include "deploy/tests/serverfixture.h"
#include "foundation/buildstate.h"
#include "foundation/nativepath.h"
#include "foundation/pathorganizer.h"
#include "foundation/settings.h"
#include "foundation/testing/tempuser.h"
#include "foundation/testing/testutil.h"
#include "model/notify.h"
#include "pagemodel/project.h"
#include "studio/mainform.h"
#include "studio/services.h"

namespace qx::test {

class ServedStudioTest : public testing::Test {
protected:
  void SetUp() override {
    if (const std::string missing = MissingServerPieces(); !missing.empty()) GTEST_SKIP() << missing;
    QDir().mkpath(user.Native("inst"));
    qputenv("QX_INSTALL_DIR", user.Native("inst").toUtf8());
    CopyTree(QString(QX_SOURCE_ROOT) + "/library", user.Native("lib"));
    ASSERT_TRUE(WriteIniString("Paths", "Library", user.Studio("lib")));
    ASSERT_TRUE(WriteIniString("Paths", "Projects", user.Studio("work")));
    ASSERT_TRUE(WriteIniString("Paths", "Tomcat", FromNativePath(kDebianTomcat)));
    ASSERT_TRUE(WriteIniString("Paths", "J2SDK", FromNativePath(kDebianJdk)));
    const TServerPorts bases = FreePortBases();
    WriteIniInteger("Ports", "Service", bases.service);
    WriteIniInteger("Ports", "Shutdown", bases.shutdown);
    WriteIniInteger("Ports", "Debug", bases.debug);
    WriteIniInteger("Ports", "Console", bases.console);
    // The build dialog closes by itself after a clean build.
    WriteIniBool("Build", "AutoCloseBuildProgressDialog", true);
    CopyTree(QString(QX_SOURCE_ROOT) + "/samples/shop", user.Native("work/shop"));
    ASSERT_TRUE(QFile::rename(user.Native("work/shop/shop.qxpr"), user.Native("work/shop/@.qxpr")));
    SetPathOrganizer(nullptr);
    SetBuildMode(false);
    Recorder().Calls.clear();
    InstallStudioServices();
    BeforeWindow();
    if (HasFatalFailure()) return;
    previousServer = SetLocalServer(std::make_unique<TWizTomcat>());
    LocalServer()->SetStopGrace(std::chrono::milliseconds(20000));

    TMainFormHooks hooks;
    hooks.ShowFirstAid = [] {};
    hooks.ShowStartPage = [] {};
    form = std::make_unique<TMainForm>(nullptr, TMainFormProject{}, std::move(hooks));
    form->resize(1580, 960);
    form->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(form.get()));
    QApplication::setActiveWindow(form.get());
    closer.setInterval(300);
    QObject::connect(&closer, &QTimer::timeout, [] {
      for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* d = qobject_cast<TBProgressForm*>(w); d && d->isVisible() && d->IsDone()) d->accept();
    });
    closer.start();
  }

  void TearDown() override {
    closer.stop();
    if (LocalServer()) {
      LocalServer()->StopServer(true);
      if (QPointer<QProcess> p = LocalServer()->Process(); p) {
        EXPECT_TRUE(QTest::qWaitFor([&] { return !p || p->state() == QProcess::NotRunning; }, 30000));
      }
    }
    if (form) {
      for (QMdiSubWindow* sub : form->MdiArea()->subWindowList()) delete sub;
      if (form->Controller()) form->Controller()->ReleaseProject();
      form->hide();
      form.reset();
    }
    UnlockOMNotifications();
    (void)QTest::qWaitFor([] { return TProjectDirWatcher::LiveThreadCount() == 0; }, 10000);
    SetLocalServer(std::move(previousServer));
    AfterWindow();
    SetCurrentProject(nullptr);
    SetPathOrganizer(nullptr);
    qunsetenv("QX_INSTALL_DIR");
  }

  // What a test installs once the studio's services are in, and takes away
  // after the window is gone.
  virtual void BeforeWindow() {}
  virtual void AfterWindow() {}

  // The command states as the window's idle time updates them.
  void Idle() {
    now += 5000;
    form->Commands().States().UpdateCommandStates(now, [this] { return form->Commands().Snapshot(); });
  }

  TempUser user;
  std::unique_ptr<TMainForm> form;
  std::unique_ptr<TWizTomcat> previousServer;
  QTimer closer;
  std::uint32_t now = 100000;
};

}  // namespace qx::test
