// A new user's local server in the real main window: a fresh home, no
// Tomcat or Java setting, the program's own install folder and library. The
// studio finds the distribution's Tomcat and Java, opening the sample starts
// the server without a word, the console shows Tomcat's own lines, and "Start
// Tomcat" after a stop fills it again. Without Tomcat and Java, opening stays
// quiet and "Start Tomcat" says in one message what is missing.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QPlainTextEdit>
#include <QProcess>
#include <QTest>
#include <optional>

#include "controller/projecthandler.h"
#include "controller/projectwatcher.h"
#include "deploy/gui/consoleform.h"
#include "deploy/server/console.h"
#include "deploy/server/localserver.h"
#include "deploy/tests/serverfixture.h"
#include "foundation/buildstate.h"
#include "foundation/eventlog.h"
#include "foundation/nativepath.h"
#include "foundation/pathorganizer.h"
#include "foundation/qtstring.h"
#include "foundation/settings.h"
#include "foundation/testing/tempuser.h"
#include "foundation/testing/testutil.h"
#include "model/notify.h"
#include "pagemodel/project.h"
#include "studio/actionsmain.h"
#include "studio/mainform.h"
#include "studio/projectcommands.h"
#include "studio/services.h"

namespace qx {
namespace {

constexpr int kServerLimitMs = 150000;

// An environment variable unset for the test's life, and put back afterwards.
class UnsetVariable {
public:
  explicit UnsetVariable(const char* name) : name_(name) {
    if (qEnvironmentVariableIsSet(name)) old_ = qgetenv(name);
    qunsetenv(name);
  }
  ~UnsetVariable() {
    if (old_) qputenv(name_, *old_);
  }
  UnsetVariable(const UnsetVariable&) = delete;
  UnsetVariable& operator=(const UnsetVariable&) = delete;

private:
  const char* name_;
  std::optional<QByteArray> old_;
};

bool HasLine(const TConsoleCore& console, const std::string& text) {
  for (const std::string& line : console.Lines())
    if (line.find(text) != std::string::npos) return true;
  return false;
}

class NewUserServerTest : public testing::Test {
protected:
  void SetUp() override {
    // Only the port bases go into main.ini: parallel tests must not pick the same ports.
    const TServerPorts bases = test::FreePortBases();
    WriteIniInteger("Ports", "Service", bases.service);
    WriteIniInteger("Ports", "Shutdown", bases.shutdown);
    WriteIniInteger("Ports", "Debug", bases.debug);
    WriteIniInteger("Ports", "Console", bases.console);
    // The sample as a user's copy, served as "/shop".
    test::CopyTree(QString(QX_SOURCE_ROOT) + "/samples/shop", user.Native("work/shop"));
    ASSERT_TRUE(QFile::rename(user.Native("work/shop/shop.qxpr"), user.Native("work/shop/@.qxpr")));
  }

  // The studio as its main makes it.
  void StartStudio() {
    SetPathOrganizer(nullptr);
    SetBuildMode(false);
    test::Recorder().Calls.clear();
    InstallStudioServices();
    previousServer = SetLocalServer(std::make_unique<TWizTomcat>());
    LocalServer()->SetStopGrace(std::chrono::milliseconds(20000));
    TMainFormHooks hooks;
    hooks.ShowFirstAid = [] {};
    hooks.ShowStartPage = [] {};
    form = std::make_unique<TMainForm>(nullptr, TMainFormProject{}, std::move(hooks));
    form->resize(1280, 900);
    form->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(form.get()));
    ASSERT_TRUE(form->Project().Open);
  }

  void TearDown() override {
    if (LocalServer()) {
      LocalServer()->StopServer(true);
      if (QPointer<QProcess> p = LocalServer()->Process(); p) {
        EXPECT_TRUE(QTest::qWaitFor([&] { return !p || p->state() == QProcess::NotRunning; }, 30000));
      }
    }
    if (form) {
      if (form->Controller()) form->Controller()->ReleaseProject();
      form->hide();
      form.reset();
    }
    UnlockOMNotifications();
    (void)QTest::qWaitFor([] { return TProjectDirWatcher::LiveThreadCount() == 0; }, 10000);
    if (previousServer || LocalServer()) SetLocalServer(std::move(previousServer));
    SetCurrentProject(nullptr);
    SetPathOrganizer(nullptr);
    SetDistributionPlaces(std::nullopt);
  }

  std::string ProjectFile() { return user.Studio("work/shop") + "\\@.qxpr"; }
  TConsoleForm* ConsoleWindow() { return dynamic_cast<TConsoleForm*>(form->findChild<QWidget*>("ConsoleForm")); }
  // A command as the menu gives it: with the states of the moment.
  void Trigger(const char* name) {
    now += 5000;
    form->Commands().States().UpdateCommandStates(now, [this] { return form->Commands().Snapshot(); });
    QAction* action = form->FindAction(name);
    ASSERT_NE(action, nullptr) << name;
    ASSERT_TRUE(action->isEnabled() && action->isVisible()) << name;
    action->trigger();
  }

  test::TempUser user;
  // The program's own folder and library; the machine's Tomcat and Java as the distribution keeps them.
  UnsetVariable install{"QX_INSTALL_DIR"}, catalinaHome{"CATALINA_HOME"}, javaHome{"JAVA_HOME"};
  std::unique_ptr<TMainForm> form;
  std::unique_ptr<TWizTomcat> previousServer;
  std::uint32_t now = 100000;
};

TEST_F(NewUserServerTest, TheDistributionsTomcatRunsTheSampleAndFillsTheConsole) {
  if (!test::HaveJavaAndTomcat())
    GTEST_SKIP() << "Debian's OpenJDK 17 (" << test::kDebianJdk << ") or Tomcat 10 (" << test::kDebianTomcat
                 << ") is not installed";
  if (!QFileInfo::exists(QString(QX_SOURCE_ROOT) + "/library/sys/quillon/ROOT/WEB-INF/lib/quillon-runtime.jar"))
    GTEST_SKIP() << "The run time was not built (it needs openjdk-17-jdk-headless and libtomcat10-java)";
  StartStudio();
  ASSERT_NE(ConsoleWindow(), nullptr);
  ASSERT_EQ(ProgramConsole(), &ConsoleWindow()->Core());

  ASSERT_TRUE(form->Project().Open(ProjectFile()));
  // Debian's Tomcat, and Debian's default Java or else its newest OpenJDK.
  TPathOrganizer& po = PathOrganizer();
  EXPECT_EQ(po.GetTomcatDir(), FromNativePath(test::kDebianTomcat) + "\\");
  const bool defaultJava = QFileInfo::exists("/usr/lib/jvm/default-java/bin/java");
  EXPECT_EQ(po.GetJdkDir(), FromNativePath(defaultJava ? "/usr/lib/jvm/default-java" : test::kDebianJdk) + "\\");
  // Opening started the server without a box.
  EXPECT_TRUE(test::Recorder().Calls.empty()) << test::Recorder().Calls[0].message;
  ASSERT_NE(LocalServer()->Process(), nullptr);
  EXPECT_TRUE(LocalServer()->Running());

  // Tomcat's own start-up lines reach the console window, which shows.
  TConsoleForm* console = ConsoleWindow();
  ASSERT_TRUE(QTest::qWaitFor([&] { return HasLine(console->Core(), "Server startup in"); }, kServerLimitMs))
      << console->Core().LineCount() << " lines";
  EXPECT_TRUE(HasLine(console->Core(), "org.apache.catalina.startup.Catalina"));
  ASSERT_TRUE(QTest::qWaitFor([&] { return console->Memo()->toPlainText().contains("Server startup in"); }, 10000));
  EXPECT_TRUE(console->isVisible());
  EXPECT_TRUE(console->Core().IsServing());
  // On the loopback address.
  EXPECT_NE(test::HttpGet(LocalServer()->ServicePort(), "/WaitForDeploy.htm").find("Wizard is being deployed."),
            std::string::npos);
  ASSERT_TRUE(QTest::qWaitFor([&] { return console->windowTitle().contains("Running(*)"); }, 10000))
      << console->windowTitle().toStdString();

  // Stopped through the window's command, started again through "Start Tomcat".
  Trigger("actStopHelperTomcat");
  ASSERT_TRUE(QTest::qWaitFor([&] { return HasLine(console->Core(), kTomcatShutDownText); }, 60000));
  ASSERT_TRUE(QTest::qWaitFor([&] { return !LocalServer()->IsServerRunning(); }, 60000));
  Trigger("actStartHelperTomcat");
  EXPECT_TRUE(test::Recorder().Calls.empty()) << test::Recorder().Calls[0].message;
  // The console starts afresh with the new server's lines.
  EXPECT_FALSE(HasLine(console->Core(), kTomcatShutDownText));
  ASSERT_TRUE(QTest::qWaitFor([&] { return HasLine(console->Core(), "Server startup in"); }, kServerLimitMs));
}

TEST_F(NewUserServerTest, WithoutTomcatAndJavaOpeningIsQuietAndStartTomcatSaysWhatIsMissing) {
  const std::string nowhere = user.Native("nowhere").toStdString();
  SetDistributionPlaces(TDistributionPlaces{nowhere, nowhere, nowhere, nowhere, nowhere});
  StartStudio();
  const int logged = GetEventHandler()->Count();
  ASSERT_TRUE(form->Project().Open(ProjectFile()));
  TPathOrganizer& po = PathOrganizer();
  const std::string bootstrap = ToDisplayPath(po.InstallDir() + "tomcat\\bin\\bootstrap.jar");
  const std::string java = ToDisplayPath(po.InstallDir() + "j2sdk\\bin\\java");
  const std::string message = MissingInstallationMessage(bootstrap, java);
  // No box at the start; the event log has it.
  EXPECT_TRUE(test::Recorder().Calls.empty()) << test::Recorder().Calls[0].message;
  bool inLog = false;
  for (int i = logged; i < GetEventHandler()->Count(); ++i) inLog |= GetEventHandler()->GetItem(i)->Text() == message;
  EXPECT_TRUE(inLog);
  EXPECT_EQ(LocalServer()->Process(), nullptr);

  Trigger("actStartHelperTomcat");
  ASSERT_EQ(test::Recorder().Calls.size(), 1u);
  EXPECT_EQ(test::Recorder().Calls[0].message, message);
  EXPECT_NE(message.find(bootstrap + " is missing...\n" + java + " is missing...\n"), std::string::npos) << message;
  EXPECT_EQ(LocalServer()->Process(), nullptr);
}

}  // namespace
}  // namespace qx
