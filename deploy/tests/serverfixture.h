#pragma once
// A throw-away user with a project, a library holding the base templates, and
// port bases of its own in main.ini, for the tests of the local server, the
// console and the wizards. Debian's Java and Tomcat are used when present.

#include <gtest/gtest.h>

#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QTcpSocket>
#include <QtGlobal>
#include <atomic>
#include <memory>
#include <string>
#include <thread>

#include "compiler/expr/evaluator.h"
#include "deploy/server/localserver.h"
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

// Why the tests that serve a built application cannot run on this machine;
// empty when they can: Debian's Java and Tomcat, and the run time built into
// the library's runtime template.
inline std::string MissingServerPieces() {
  if (!HaveJavaAndTomcat())
    return std::string("Debian's OpenJDK 17 (") + kDebianJdk + ") or Tomcat 10 (" + kDebianTomcat +
           ") is not installed";
  if (!QFileInfo::exists(QString(QX_SOURCE_ROOT) + "/library/sys/quillon/ROOT/WEB-INF/lib/quillon-runtime.jar"))
    return "The run time was not built (it needs openjdk-17-jdk-headless and libtomcat10-java)";
  return {};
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

struct HttpReply {
  int status = 0;  // 0 when nothing answered
  std::string headers;
  std::string body;
};

// One GET on 127.0.0.1, its status line read.
inline HttpReply HttpGetReply(int port, const std::string& path, int limitMs = 10000) {
  HttpReply r;
  const std::string raw = HttpGet(port, path, limitMs);
  const size_t end = raw.find("\r\n\r\n");
  if (raw.compare(0, 5, "HTTP/") != 0 || end == std::string::npos) return r;
  r.headers = raw.substr(0, end);
  r.body = raw.substr(end + 4);
  r.status = std::atoi(raw.c_str() + raw.find(' ') + 1);
  return r;
}

// A header's value; empty when the reply has none.
inline std::string HeaderOf(const HttpReply& r, const std::string& name) {
  for (const QString& line : QString::fromStdString(r.headers).split("\r\n"))
    if (line.startsWith(QString::fromStdString(name) + ":", Qt::CaseInsensitive))
      return line.mid(static_cast<int>(name.size()) + 1).trimmed().toStdString();
  return "";
}

// Port bases of a window that this process holds alone: tests run as
// parallel processes, and two of them probing the same ports before either
// binds would start two servers on one port. A window is four bands of 55
// ports, 1000 apart as the studio's own bases are, so that ports derived from
// one another (a base's server.xml names only its shutdown port) stay in the
// window, and the 51 offsets the port choice tries fit in each band. A lock
// file per window reserves it for the life of the process; the windows lie
// below the kernel's range of ephemeral ports, so that no client socket lands
// in them.
inline TServerPorts FreePortBases() {
  static std::unique_ptr<QLockFile> held;
  static TServerPorts chosen{0, 0, 0, 0};
  if (held) return chosen;
  constexpr int kConsoleBand = 21000, kBandGap = 1000, kWidth = 55, kWindows = kBandGap / kWidth;
  const int start = static_cast<int>(QCoreApplication::applicationPid() % kWindows);
  for (int i = 0; i < kWindows; ++i) {
    const int console = kConsoleBand + ((start + i) % kWindows) * kWidth;
    auto lock = std::make_unique<QLockFile>(QDir::tempPath() + QString("/qx-test-port-bands-%1.lock").arg(console));
    lock->setStaleLockTime(0);
    if (!lock->tryLock(0)) continue;
    bool free = true;
    for (int band = 0; band < 4 && free; ++band)
      for (int p = console + band * kBandGap; p < console + band * kBandGap + kWidth && free; ++p)
        free = !PortChecker().IsPortListening(p);
    if (!free) continue;
    held = std::move(lock);
    chosen = {console + 2 * kBandGap, console + 3 * kBandGap, console + kBandGap, console};
    return chosen;
  }
  return {48080, 49080, 47080, 46080};
}

// A web server on 127.0.0.1 that answers every request with one reply, on a
// thread of its own (the studio asks it with a blocking GET on the GUI
// thread). Body empty: it accepts connections and says nothing.
class ReplyingServer {
public:
  ReplyingServer(int port, std::string body, bool answers = true) : body_(std::move(body)), answers_(answers) {
    fd_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    const int on = 1;
    ::setsockopt(fd_, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<uint16_t>(port));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    listening_ = ::bind(fd_, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 && ::listen(fd_, 8) == 0;
    if (listening_) thread_ = std::thread([this] { Serve(); });
  }
  ~ReplyingServer() {
    stop_ = true;
    ::shutdown(fd_, SHUT_RDWR);
    ::close(fd_);
    if (thread_.joinable()) thread_.join();
  }
  bool Listening() const { return listening_; }

private:
  void Serve() {
    while (!stop_) {
      pollfd p{fd_, POLLIN, 0};
      if (::poll(&p, 1, 100) <= 0) continue;
      const int client = ::accept(fd_, nullptr, nullptr);
      if (client < 0) continue;
      if (answers_) {
        char buffer[2048];
        pollfd c{client, POLLIN, 0};
        if (::poll(&c, 1, 1000) > 0) (void)::recv(client, buffer, sizeof buffer, 0);
        const std::string reply = "HTTP/1.0 200 OK\r\nContent-Type: text/plain\r\n\r\n" + body_;
        (void)::send(client, reply.data(), reply.size(), MSG_NOSIGNAL);
      } else {
        // Silent: holds the connection for a moment, as a program that is no web server does.
        pollfd c{client, POLLIN, 0};
        (void)::poll(&c, 1, 1000);
      }
      ::close(client);
    }
  }

  std::string body_;
  bool answers_;
  int fd_ = -1;
  bool listening_ = false;
  std::atomic<bool> stop_{false};
  std::thread thread_;
};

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

  // The studio's own server of the base, as far as the port goes: the base's
  // mark is made and a server answers with it on the service port.
  std::unique_ptr<ReplyingServer> OwnServerOn(int port) {
    const std::string mark = "mark-" + std::to_string(port);
    WriteNative(ToQString(ToNativePath(TWizTomcat::BaseMarkFile(PathOrganizer().GetTomcatBaseDir()))), mark);
    return std::make_unique<ReplyingServer>(port, mark);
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
