// The local server lives no longer than the studio that started it: the real
// qxstudio opens a copy of the sample with a fresh home, as "./qx run" starts
// it, and starts Debian's Tomcat for it; when the studio is killed (a crash,
// a kill from the shell) the server's Java process ends too, so that no
// server is left holding the ports and serving an old build. Skipped when
// Debian's Java and Tomcat are missing.
#include <gtest/gtest.h>

#include <signal.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>
#include <string>

#include "deploy/tests/serverfixture.h"
#include "studio/tests/studioprogram.h"

namespace qx {
namespace {

// A loaded machine (a parallel sanitizer run) can take long to open the project.
constexpr int kStartLimitMs = 240000;
constexpr int kEndLimitMs = 60000;

// The field of /proc/<pid>/stat after the command's closing parenthesis:
// 0 the state, 1 the parent's pid. Empty when the process is gone.
std::string StatField(qint64 pid, int field) {
  QFile f(QString("/proc/%1/stat").arg(pid));
  if (!f.open(QIODevice::ReadOnly)) return {};
  const QByteArray stat = f.readAll();
  const QList<QByteArray> fields = stat.mid(stat.lastIndexOf(')') + 2).split(' ');
  return field < fields.size() ? fields[field].toStdString() : std::string();
}

// A child of the given process that runs Tomcat's bootstrap class; 0 when none does.
qint64 ServerChildOf(qint64 parent) {
  for (const QString& entry : QDir("/proc").entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
    bool isPid = false;
    const qint64 pid = entry.toLongLong(&isPid);
    if (!isPid || StatField(pid, 1) != std::to_string(parent)) continue;
    QFile cmdline("/proc/" + entry + "/cmdline");
    if (cmdline.open(QIODevice::ReadOnly) && cmdline.readAll().contains("org.apache.catalina.startup.Bootstrap"))
      return pid;
  }
  return 0;
}

// Gone, or a zombie that nothing has collected yet.
bool Ended(qint64 pid) {
  const std::string state = StatField(pid, 0);
  return state.empty() || state == "Z" || state == "X";
}

class ServerLifetimeTest : public testing::Test {
protected:
  void SetUp() override {
    if (!test::HaveJavaAndTomcat())
      GTEST_SKIP() << "Debian's OpenJDK 17 (" << test::kDebianJdk << ") or Tomcat 10 (" << test::kDebianTomcat
                   << ") is not installed";
    ASSERT_TRUE(dir.isValid());
    test::CopyTree(QString(QX_SOURCE_ROOT) + "/samples/shop", dir.path() + "/home/work/shop");
  }

  void TearDown() override {
    if (server > 0 && !Ended(server)) ::kill(static_cast<pid_t>(server), SIGKILL);
    if (studio.state() != QProcess::NotRunning) {
      studio.kill();
      studio.waitForFinished(10000);
    }
  }

  QTemporaryDir dir;
  QProcess studio;
  qint64 server = 0;
};

TEST_F(ServerLifetimeTest, AKilledStudioTakesItsServerWithIt) {
  studio.setProcessEnvironment(test::StudioProgramEnvironment(dir.path()));
  studio.setWorkingDirectory(dir.path());
  studio.setProcessChannelMode(QProcess::ForwardedErrorChannel);
  studio.start(QX_STUDIO_PROGRAM, {dir.path() + "/home/work/shop/shop.qxpr"});
  ASSERT_TRUE(studio.waitForStarted(60000));

  QElapsedTimer clock;
  clock.start();
  while (!(server = ServerChildOf(studio.processId())) && clock.elapsed() < kStartLimitMs &&
         studio.state() == QProcess::Running)
    studio.waitForFinished(200);
  ASSERT_GT(server, 0) << "the studio started no server for the sample";

  studio.kill();
  ASSERT_TRUE(studio.waitForFinished(30000));
  clock.restart();
  while (!Ended(server) && clock.elapsed() < kEndLimitMs) QThread::msleep(100);
  EXPECT_TRUE(Ended(server)) << "the server (pid " << server << ") outlived the studio";
}

}  // namespace
}  // namespace qx
