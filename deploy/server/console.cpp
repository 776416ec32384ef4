/*
 * Keeps the lines of a Tomcat console and either shares them on a loopback TCP port or follows the
 * instance that does. While sharing, new lines wait in pending_ and the refresh timer moves them
 * to lines_, which the sharing thread reads; both lists are guarded by lock_. Otherwise lines are
 * appended directly on the console's own thread. A follower opens a short connection per pass,
 * asks for the line count, then for one line after another until there are no more. EndPass closes
 * the connection and restarts the timer for the next pass.
 */
#include "deploy/server/console.h"

#include <unistd.h>

#include <QFile>
#include <QFileInfo>
#include <QHostAddress>
#include <QTcpServer>
#include <QTcpSocket>
#include <QThread>
#include <charconv>
#include <exception>

#include "deploy/server/localserver.h"
#include "foundation/eventlog.h"
#include "foundation/format.h"
#include "foundation/nativepath.h"
#include "foundation/qtstring.h"
#include "foundation/settings.h"
#include "foundation/strutils.h"
#include "foundation/sysutils.h"
#include "pagemodel/project.h"

namespace qx {

const char* const kTomcatShutDownText = "*** Tomcat shut down ***";

namespace {

// Checked before lines are added, so single appends reach 10001 lines before the next one clears
// the list; a refreshed batch may go further.
constexpr size_t kMaxConsoleLines = 10000;
constexpr int kStatusIntervalMs = 300;
constexpr int kFollowIntervalMs = 300;
constexpr int kRefreshIntervalMs = 30;
constexpr int kConnectLimitMs = 30;
constexpr int kReplyLimitMs = 300;
// Counted in status ticks: sharing goes on for roughly 600 to 900 ms after the shut-down line,
// which lets followers still fetch that line.
constexpr int kServingTicksAfterShutDown = 3;

const char* const kNotRunningCaption = "Tomcat Console - Not Running.";
const char* const kRunningCaption = "Tomcat Console - Running%s... Port: %s";
const char* const kRunningDebugCaption = "Tomcat Console - Running%s... Port: %s, Java Debug Port: %s";

// A request is a decimal number; anything else counts as 0.
int RequestIndex(std::string_view request) {
  // from_chars accepts no plus sign, so one is skipped by hand. " +7 " gives 7, while "7x", an
  // empty text and a number too large for int give 0.
  const std::string text = Trim(request);
  int value = 0;
  const char* first = text.data();
  const char* last = text.data() + text.size();
  if (first != last && *first == '+') ++first;
  auto [end, ec] = std::from_chars(first, last, value);
  return ec == std::errc() && end == last && first != last ? value : 0;
}

std::string StripLineEnd(QByteArray line) {
  if (line.endsWith('\n')) line.chop(1);
  if (line.endsWith('\r')) line.chop(1);
  return line.toStdString();
}

// The user that owns the local TCP socket bound to LocalPort and connected to
// RemotePort, from the kernel's socket tables; -1 when no row matches.
long SocketOwner(quint16 localPort, quint16 remotePort) {
  // An IPv4 connection may be listed in either table, depending on the kind of socket that made
  // it; a table that cannot be opened is skipped.
  for (const char* table : {"/proc/net/tcp", "/proc/net/tcp6"}) {
    QFile file(table);
    if (!file.open(QIODevice::ReadOnly)) continue;
    file.readLine();  // the heading
    while (!file.atEnd()) {
      // simplified() collapses the column padding, so that field 1 is the local address, 2 the
      // remote address and 7 the user id.
      const QList<QByteArray> fields = file.readLine().simplified().split(' ');
      if (fields.size() < 8) continue;
      bool ok1 = false, ok2 = false, ok3 = false;
      // The port is the hexadecimal part after the last colon: "0100007F:1F90" gives 8080.
      const uint local = fields[1].mid(fields[1].lastIndexOf(':') + 1).toUInt(&ok1, 16);
      const uint remote = fields[2].mid(fields[2].lastIndexOf(':') + 1).toUInt(&ok2, 16);
      const long uid = fields[7].toLong(&ok3);
      if (ok1 && ok2 && ok3 && local == localPort && remote == remotePort) return uid;
    }
  }
  return -1;
}

}  // namespace

std::string ConsoleReply(std::string_view request, const std::vector<std::string>& lines) {
  const int index = RequestIndex(request);
  const int count = static_cast<int>(lines.size());
  if (index < 1 && count > 0) return std::string(kLineCountReply) + std::to_string(count - 1);
  if (index >= count || index < 0) return std::string(kNullReply);
  return std::string(kNotNullReply) + lines[static_cast<size_t>(index)];
}

// --- the sharing server -------------------------------------------------------------------------------

// Lives in its own thread, so that followers are answered while the window's
// thread is busy with a build.
class TConsoleShareServer : public QObject {
public:
  // Keeps references to the console's mutex and lines, so it must be deleted before they are.
  TConsoleShareServer(std::mutex& lock, const std::vector<std::string>& lines) : lock_(lock), lines_(lines) {}

  bool Listen(int port) {
    // Must run on the thread this object was moved to, because the QTcpServer is created here as
    // its child.
    Close();
    server_ = new QTcpServer(this);
    connect(server_, &QTcpServer::newConnection, this, [this] { Accept(); });
    if (server_->listen(QHostAddress::LocalHost, static_cast<quint16>(port))) return true;
    Close();
    return false;
  }

  // Closes the server and every connection it holds.
  void Close() {
    // Accepted sockets are children of the QTcpServer and go with it. Deleting null does nothing,
    // so a repeated Close is fine.
    delete server_;
    server_ = nullptr;
  }

private:
  void Accept() {
    // The row looked up below is that of the client's end of the connection: its local port is our
    // peer port, hence the swapped order of the ports. No matching row gives -1, which also
    // refuses the connection.
    while (QTcpSocket* socket = server_->nextPendingConnection()) {
      // The lines are this user's: other users' programs are not served.
      if (SocketOwner(socket->peerPort(), socket->localPort()) != static_cast<long>(geteuid())) {
        GetEventHandler()->AddEvent("Console sharing refused a connection of another user", 1);
        socket->abort();
        socket->deleteLater();
        continue;
      }
      connect(socket, &QTcpSocket::readyRead, socket, [this, socket] { Serve(socket); });
      connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
    }
  }

  void Serve(QTcpSocket* socket) {
    // A request that has arrived only in part stays in the socket's buffer until a later readyRead
    // completes it.
    while (socket->canReadLine()) {
      const std::string request = StripLineEnd(socket->readLine());
      std::string reply;
      try {
        // The lock covers just the building of the reply; the socket is written after it is
        // released.
        std::lock_guard<std::mutex> guard(lock_);
        reply = ConsoleReply(request, lines_);
      } catch (const std::exception& e) {
        GetEventHandler()->AddEvent(std::string("Console sharing: ") + e.what(), 1);
        reply.clear();
      }
      // After an exception the client still gets an answer, an empty line, and need not wait for
      // its time limit.
      reply += "\r\n";
      socket->write(reply.data(), static_cast<qint64>(reply.size()));
    }
  }

  std::mutex& lock_;
  const std::vector<std::string>& lines_;
  QTcpServer* server_ = nullptr;
};

// --- settings ---------------------------------------------------------------------------------------------

namespace {
bool PositionsIniExists() {
  return QFileInfo::exists(ToQString(ToNativePath(GetPositionsIniPath())));
}
}  // namespace

bool ReadConsoleVisibleSetting() {
  return ReadIniBool("Console", "Visible", false, GetPositionsIniPath());
}

bool ReadConsoleDockedSetting() {
  return ReadIniBool("Console", "Docked", true, GetPositionsIniPath());
}

void LoadConsoleDockSizes(TConsoleDockSizes& sizes) {
  if (!PositionsIniExists()) return;
  const std::string ini = GetPositionsIniPath();
  // The undocked size is read only if the file says the console is docked; a missing key counts as
  // not docked here. A docked size of -1 means that none is stored.
  if (ReadIniBool("Console", "Docked", false, ini)) {
    sizes.undockedWidth = ReadIniInteger("Console", "UndockedWidth", sizes.undockedWidth, ini);
    sizes.undockedHeight = ReadIniInteger("Console", "UndockedHeight", sizes.undockedHeight, ini);
  }
  sizes.dockedHeight = ReadIniInteger("Console", "DockedHeight", -1, ini);
  sizes.dockedWidth = ReadIniInteger("Console", "DockedWidth", -1, ini);
}

void SaveConsoleDockSizes(const TConsoleDockSizes& sizes) {
  // Sizes are saved only into an existing positions file; saving does not create one.
  if (!PositionsIniExists()) return;
  const std::string ini = GetPositionsIniPath();
  WriteIniInteger("Console", "DockedWidth", sizes.dockedWidth, ini);
  WriteIniInteger("Console", "DockedHeight", sizes.dockedHeight, ini);
}

// --- the console --------------------------------------------------------------------------------------------

namespace {
QPointer<TConsoleCore>& ProgramConsoleRef() {
  // The QPointer turns null when the console is destroyed, so ProgramConsole never returns a
  // dangling pointer.
  static QPointer<TConsoleCore> console;
  return console;
}
}  // namespace

TConsoleCore* ProgramConsole() {
  return ProgramConsoleRef().data();
}

TConsoleCore::TConsoleCore(TWizTomcat* server, QObject* parent) : QObject(parent), server_(server) {
  // Without a server of its own the console looks the program's server up on every call of
  // Server(), so it may appear or change later.
  useProgramServer_ = server == nullptr;
  // The main window's console: the program's server finds it here when it launches java.
  if (useProgramServer_) ProgramConsoleRef() = this;
  replyTimer_.setSingleShot(true);
  connect(&replyTimer_, &QTimer::timeout, this, [this] {
    // No connection within the limit is a failed pass; a reply that does not come only ends it.
    EndPass(!client_ || client_->state() != QAbstractSocket::ConnectedState);
  });
  connect(&statusTimer_, &QTimer::timeout, this, [this] { StatusTick(); });
  connect(&clientTimer_, &QTimer::timeout, this, [this] { FollowTick(); });
  connect(&refreshTimer_, &QTimer::timeout, this, [this] { RefreshTick(); });
  statusTimer_.start(kStatusIntervalMs);
  clientTimer_.start(kFollowIntervalMs);
  refreshTimer_.start(kRefreshIntervalMs);
}

TConsoleCore::~TConsoleCore() {
  // The order matters. Timers stop first so that no tick starts new work, the client is
  // disconnected before abort so that its signals no longer arrive here, and the share server is
  // deleted only after its thread has ended. StopSharing may still call OnLinesAdded for pending
  // lines, so whatever the callbacks use must still exist.
  StopTimers();
  if (client_) {
    client_->disconnect(this);
    client_->abort();
    delete client_;
    client_ = nullptr;
  }
  StopSharing();
  if (serverThread_) {
    serverThread_->quit();
    serverThread_->wait();
  }
  delete shareServer_;
}

TWizTomcat* TConsoleCore::Server() const {
  return useProgramServer_ ? LocalServer() : server_.data();
}

void TConsoleCore::StopTimers() {
  statusTimer_.stop();
  clientTimer_.stop();
  refreshTimer_.stop();
  replyTimer_.stop();
}

void TConsoleCore::AddLine(const std::string& text) {
  // Starts the countdown in StatusTick that ends sharing. A shut-down line received from a
  // followed console starts it here too, which sets nextLine_ back to 0.
  if (text == kTomcatShutDownText) countdown_ = kServingTicksAfterShutDown;
  if (serving_) {
    std::lock_guard<std::mutex> guard(lock_);
    pending_.push_back(text);
    return;
  }
  // The queued call tests serving_ again when it runs, since sharing may have begun in the
  // meantime.
  if (QThread::currentThread() != thread()) {
    // The console's lines change only on its own thread.
    QMetaObject::invokeMethod(
        this, [this, text] { serving_ ? AddLine(text) : AppendToConsole(text); }, Qt::QueuedConnection);
    return;
  }
  AppendToConsole(text);
}

void TConsoleCore::AppendToConsole(const std::string& text) {
  bool cleared = false;
  int first = 0;
  {
    std::lock_guard<std::mutex> guard(lock_);
    if (lines_.size() > kMaxConsoleLines) {
      lines_.clear();
      pending_.clear();
      cleared = true;
    }
    first = static_cast<int>(lines_.size());
    lines_.push_back(text);
  }
  // Callbacks run after the lock is released: a handler that calls Lines() or LineCount() takes
  // the same non-recursive mutex and would otherwise deadlock.
  if (cleared && OnCleared) OnCleared();
  if (OnLinesAdded) OnLinesAdded(first, {text});
}

void TConsoleCore::RefreshTick() {
  if (!serving_) return;
  std::vector<std::string> moved;
  bool cleared = false;
  int first = 0;
  {
    std::lock_guard<std::mutex> guard(lock_);
    if (pending_.empty()) return;
    // Unlike AppendToConsole, this clears only lines_; the pending lines are about to be moved in
    // and must survive.
    if (lines_.size() > kMaxConsoleLines) {
      lines_.clear();
      cleared = true;
    }
    // Index of the first line of the batch, 0 after a clear, so that a view knows where the new
    // lines begin.
    first = static_cast<int>(lines_.size());
    moved.swap(pending_);
    lines_.insert(lines_.end(), moved.begin(), moved.end());
  }
  if (cleared && OnCleared) OnCleared();
  if (OnLinesAdded) OnLinesAdded(first, moved);
}

void TConsoleCore::ClearLines() {
  {
    std::lock_guard<std::mutex> guard(lock_);
    lines_.clear();
    pending_.clear();
  }
  if (OnCleared) OnCleared();
}

void TConsoleCore::Clear() {
  ClearLines();
}

std::vector<std::string> TConsoleCore::Lines() const {
  std::lock_guard<std::mutex> guard(lock_);
  return lines_;
}

int TConsoleCore::LineCount() const {
  std::lock_guard<std::mutex> guard(lock_);
  return static_cast<int>(lines_.size());
}

void TConsoleCore::StartSharing() {
  // Clearing first also empties pending_, so StopSharing finds no lines of the earlier session to
  // append.
  ClearLines();
  StopSharing();
  TWizTomcat* server = Server();
  const int port = server ? server->ConsolePort() : 0;
  if (port <= 0) return;
  // The thread and its server object are made once and reused; later calls just listen again. The
  // object has no parent, as moveToThread requires.
  if (!serverThread_) {
    serverThread_ = std::make_unique<QThread>();
    shareServer_ = new TConsoleShareServer(lock_, lines_);
    shareServer_->moveToThread(serverThread_.get());
    serverThread_->start();
  }
  bool listening = false;
  // Blocks until Listen has returned, which is why listening can be captured by reference. Calling
  // this from the sharing thread itself would deadlock.
  QMetaObject::invokeMethod(
      shareServer_, [this, port, &listening] { listening = shareServer_->Listen(port); }, Qt::BlockingQueuedConnection);
  // A port in use leaves the console unshared; its lines then go straight in.
  serving_ = listening;
}

void TConsoleCore::StopSharing() {
  if (!serving_) return;
  QMetaObject::invokeMethod(
      shareServer_, [this] { shareServer_->Close(); }, Qt::BlockingQueuedConnection);
  // Cleared before pending_ is emptied: RefreshTick does nothing once serving_ is false, so later
  // lines must take the direct way.
  serving_ = false;
  // What was still pending goes in now rather than never.
  std::vector<std::string> rest;
  {
    std::lock_guard<std::mutex> guard(lock_);
    // Swapped out rather than walked in place, because AppendToConsole takes the lock itself and
    // may clear pending_.
    rest.swap(pending_);
  }
  for (const std::string& line : rest) AppendToConsole(line);
}

TConsoleStatus TConsoleCore::StatusTick() {
  // With a countdown of 3, successive ticks read 3, 2 and 1, and the third one stops the sharing.
  if (const int left = countdown_.load(); left > 0) {
    countdown_ = left - 1;
    if (left == 1) {
      StopSharing();
      nextLine_ = 0;
    }
  }
  TConsoleStatus status;
  status.caption = kNotRunningCaption;
  TWizTomcat* server = Server();
  // Without an open project or a server, the status keeps the "Not Running" caption and neither
  // button is switched on.
  if (CurrentProject() && server) {
    // Another program's server on the port is not the studio's: Start stays offered.
    if (!server->IsServerRunning()) {
      status.startVisible = true;
    } else {
      const std::string marker = server->Running() ? "(*)" : "";
      const std::string service = std::to_string(server->ServicePort());
      // The debug port is shown only while something listens on it, not merely because it is
      // configured.
      if (server->DebugPort() > 0 && PortChecker().IsPortListening(server->DebugPort()))
        status.caption = Format(kRunningDebugCaption, marker, service, std::to_string(server->DebugPort()));
      else
        status.caption = Format(kRunningCaption, marker, service);
      status.stopVisible = true;
    }
  }
  if (OnStatus) OnStatus(status);
  return status;
}

void TConsoleCore::StartClicked() {
  TWizTomcat* server = Server();
  if (!server || server->IsServerRunning()) return;
  server->StartServer();
  // A failure here is logged as an event and does not undo the server start.
  try {
    DeployHostAfterServerStart();
  } catch (const std::exception& e) {
    GetEventHandler()->AddEvent(e.what(), 3);
  }
}

void TConsoleCore::StopClicked() {
  TWizTomcat* server = Server();
  if (server && server->IsServerRunning()) server->StopServer(false);
}

// --- following another instance ---------------------------------------------------------------------------

void TConsoleCore::FollowTick() {
  TWizTomcat* server = Server();
  const int port = server ? server->ConsolePort() : 0;
  if (!CurrentProject() || port <= 0) return;
  // A sharing console must not follow its own port, which would feed its lines back to it.
  if (serving_) {
    nextLine_ = 0;
    return;
  }
  if (client_) return;
  // Stays stopped for the whole pass and is restarted by EndPass alone, so every way out of a pass
  // has to go through EndPass or following ceases.
  clientTimer_.stop();
  client_ = new QTcpSocket(this);
  connect(client_, &QTcpSocket::connected, this, [this] {
    // A connection is enough to reset the failure count, whatever the replies bring.
    failures_ = 0;
    // Once lines were seen, the pass first checks that the server still has
    // them: a server console that was cleared is followed again from its last line.
    syncing_ = nextLine_ > 0;
    SendRequest(syncing_ ? 0 : nextLine_);
  });
  // HandleReply can end the pass and set client_ to null, so the loop tests it before each line.
  connect(client_, &QTcpSocket::readyRead, this, [this] {
    while (client_ && client_->canReadLine()) HandleReply(StripLineEnd(client_->readLine()));
  });
  connect(client_, &QAbstractSocket::errorOccurred, this, [this] { EndPass(true); });
  // Started before connecting, so that an error raised inside connectToHost finds the timer
  // running and EndPass can stop it.
  replyTimer_.start(kConnectLimitMs);
  client_->connectToHost(QHostAddress::LocalHost, static_cast<quint16>(port));
}

void TConsoleCore::SendRequest(int index) {
  const std::string request = std::to_string(index) + "\r\n";
  client_->write(request.data(), static_cast<qint64>(request.size()));
  // Restarts the limit for each request, so a long pass may go on as long as single replies come
  // in time.
  replyTimer_.start(kReplyLimitMs);
}

void TConsoleCore::HandleReply(const std::string& reply) {
  replyTimer_.stop();
  if (StartsWithText(reply, kLineCountReply)) {
    const int last = ToIntDef(reply.substr(kLineCountReply.size()), 0);
    const bool keep = syncing_ && last >= nextLine_ - 1;
    syncing_ = false;
    const int next = keep ? nextLine_ : last;
    if (next < 1) {
      // Line 0 cannot be asked for: wait for a second line.
      nextLine_ = 0;
      EndPass(false);
      return;
    }
    nextLine_ = next;
    SendRequest(nextLine_);
    return;
  }
  if (StartsWithText(reply, kNotNullReply)) {
    AddLine(reply.substr(kNotNullReply.size()));
    // Asks for the following line at once, so one pass catches up completely; the null reply past
    // the last line ends it and nextLine_ keeps the place.
    ++nextLine_;
    SendRequest(nextLine_);
    return;
  }
  // An empty server console: start again from its line count.
  if (syncing_) nextLine_ = 0;
  EndPass(false);
}

void TConsoleCore::EndPass(bool failed) {
  replyTimer_.stop();
  syncing_ = false;
  if (client_) {
    // Disconnected first, so that abort cannot call EndPass again through errorOccurred. The
    // socket is freed with deleteLater because this often runs inside one of its own signals.
    client_->disconnect(this);
    client_->abort();
    client_->deleteLater();
    client_ = nullptr;
  }
  // Three failed passes in a row keep the place; the fourth forgets it, and the next connection
  // starts from the server's last line.
  if (failed && ++failures_ > 3) nextLine_ = 0;
  clientTimer_.start(kFollowIntervalMs);
}

}  // namespace qx
