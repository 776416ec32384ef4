#pragma once
// A throw-away user with a project, a library holding the base templates, and
// port bases of its own in main.ini, for the tests of the local server, the
// console and the wizards. Debian's Java and Tomcat are used when present.

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTcpSocket>
#include <QtGlobal>
#include <string>

#include "deploy/server/localserver.h"
#include "compiler/expr/evaluator.h"
#include "foundation/nativepath.h"
#include "foundation/pathorganizer.h"
#include "foundation/qtstring.h"
#include "foundation/settings.h"
#include "foundation/sysutils.h"
#include "foundation/testing/testutil.h"
#include "model/varpool.h"
#include "pagemodel/project.h"
#include "pagemodel/tests/projectfixture.h"

namespace qx::test {

inline constexpr const char* kDebianTomcat = "/usr/share/tomcat10";
inline constexpr const char* kDebianJdk = "/usr/lib/jvm/java-17-openjdk-amd64";

inline bool HaveJavaAndTomcat() {
  return QFileInfo::exists(QString(kDebianTomcat) + "/bin/bootstrap.jar") &&
         QFileInfo::exists(QString(kDebianJdk) + "/bin/java");
}

// Copies a native folder tree.
inline void CopyTree(const QString& from, const QString& to) {
  QDir().mkpath(to);
  const QDir dir(from);
  for (const QFileInfo& e : dir.entryInfoList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden)) {
    if (e.isDir())
      CopyTree(e.filePath(), to + "/" + e.fileName());
    else
      QFile::copy(e.filePath(), to + "/" + e.fileName());
  }
}

// The whole bytes of a native file; "<missing>" when it cannot be read.
inline std::string ReadNative(const QString& path) {
  QFile f(path);
  if (!f.open(QIODevice::ReadOnly)) return "<missing " + path.toStdString() + ">";
  return f.readAll().toStdString();
}

inline void WriteNative(const QString& path, const std::string& bytes) {
  QDir().mkpath(QFileInfo(path).path());
  QFile f(path);
  if (f.open(QIODevice::WriteOnly)) f.write(bytes.data(), static_cast<qint64>(bytes.size()));
}

// A plain HTTP/1.0 GET on 127.0.0.1; the status line and body, empty when nothing answered.
inline std::string HttpGet(int port, const std::string& path, int limitMs = 3000) {
  QTcpSocket socket;
  socket.connectToHost("127.0.0.1", static_cast<quint16>(port));
  if (!socket.waitForConnected(limitMs)) return "";
  const std::string request = "GET " + path + " HTTP/1.0\r\nHost: 127.0.0.1\r\n\r\n";
  socket.write(request.data(), static_cast<qint64>(request.size()));
  QByteArray reply;
  while (socket.waitForReadyRead(limitMs)) reply += socket.readAll();
  reply += socket.readAll();
  return reply.toStdString();
}

// Port bases in a region where nothing listens, so that offsets are the test's own.
inline TServerPorts FreePortBases() {
  for (int base = 20000 + static_cast<int>(QCoreApplication::applicationPid() % 200) * 100; base < 60000;
       base += 2000) {
    bool free = true;
    for (int p = base; p < base + 460 && free; ++p) free = !PortChecker().IsPortListening(p);
    if (free) return {base + 300, base + 400, base + 200, base + 100};
  }
  return {48080, 49080, 47080, 46080};
}

class ServerTest : public ProjectTest {
protected:
  void SetUp() override {
    // Other suites of the program install their own; these are the program's.
    InstallExpressionServices();
    SetPathOrganizerSetup([](TPathOrganizer& organizer) { InstallPathOrganizerPool(organizer); });
    ProjectTest::SetUp();
    Recorder().Calls.clear();
    CopyTree(QString(QX_SOURCE_ROOT) + "/library/sys/catalina-base", user.Native("lib/sys/catalina-base"));
    bases = FreePortBases();
    WriteIniInteger("Ports", "Service", bases.service);
    WriteIniInteger("Ports", "Shutdown", bases.shutdown);
    WriteIniInteger("Ports", "Debug", bases.debug);
    WriteIniInteger("Ports", "Console", bases.console);
    UseTomcat(kDebianTomcat, kDebianJdk);
    project = NewProject();
    project->SetFileName(Shop("shop.qxpr"));
    SetCurrentProject(project);
    project->EnsureDefaults();
    SetHelperTomcatIdleTime(20);
    SetHelperTomcatShutdownWord("");
  }

  void TearDown() override {
    SetHelperTomcatShutdownWord("");
    ProjectTest::TearDown();
    SetPathOrganizerSetup(nullptr);
  }

  void UseTomcat(const std::string& tomcat, const std::string& jdk) {
    WriteIniString("Paths", "Tomcat", tomcat);
    WriteIniString("Paths", "J2SDK", jdk);
    PathOrganizer().ReloadSettings();
  }

  // The private base of the project, native, with "/".
  QString Base() {
    PathOrganizer().SetProject(&project->PathView());
    return ToQString(ToNativePath(PathOrganizer().GetTomcatBaseDir()));
  }

  TServerPorts bases;
  TProject* project = nullptr;
};

}  // namespace qx::test
