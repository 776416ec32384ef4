/*
 * Gives a name to one process at a time by listening on a local socket, and lets other processes
 * send short messages to it. Acquire first probes for a live holder and only then clears the path
 * and listens; incoming bytes go to OnMessage. The alive object builds on this: a ping carries the
 * sender's process id, and one that isn't its own runs OnRaise.
 */
#include "studio/instance.h"

#include <unistd.h>
#include <QCoreApplication>
#include <QDir>
#include <QLocalSocket>
#include <QStandardPaths>

namespace qx {

QString UserSocketName(const QString& name) {
  const QString runtime = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
  if (!runtime.isEmpty() && QDir(runtime).exists()) return runtime + "/qxstudio-" + name;
  // The temporary folder may be shared between users, so the id keeps their names apart: user 1000
  // and name "x" give "qxstudio-1000-x".
  return QDir::tempPath() + "/qxstudio-" + QString::number(getuid()) + "-" + name;
}

TLocalName::TLocalName(QObject* parent) : QObject(parent) {}

TLocalName::~TLocalName() {
  Release();
}

bool TLocalName::Acquire(const QString& name) {
  // Comes first, or the probe would reach this object's own server and report the name as taken. A
  // failed call therefore leaves nothing held, not even the former name.
  Release();
  const QString path = UserSocketName(name);
  {
    // A live holder answers; a stale socket file of an ended process does not.
    QLocalSocket probe;
    probe.connectToServer(path);
    if (probe.waitForConnected(500)) {
      probe.disconnectFromServer();
      return false;
    }
  }
  // Listening fails while a socket file exists at the path, so a leftover is removed, but only
  // after the probe found nobody answering.
  QLocalServer::removeServer(path);
  server_ = std::make_unique<QLocalServer>();
  // Has to be set before listen, which creates the socket with these access rights.
  server_->setSocketOptions(QLocalServer::UserAccessOption);
  if (!server_->listen(path)) {
    server_.reset();
    return false;
  }
  connect(server_.get(), &QLocalServer::newConnection, this, [this] {
    // One signal may stand for several waiting connections, so all are taken. A probe from Acquire
    // sends nothing and so never reaches OnMessage.
    while (QLocalSocket* socket = server_->nextPendingConnection()) {
      connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
      connect(socket, &QLocalSocket::readyRead, this, [this, socket] {
        const QByteArray message = socket->readAll();
        if (OnMessage) OnMessage(message);
      });
    }
  });
  return true;
}

void TLocalName::Release() {
  if (!server_) return;
  server_->close();
  server_.reset();
}

// The timeout applies to connecting and to writing separately. True means the bytes were written,
// not that the holder acted on them.
bool SendToLocalName(const QString& name, const QByteArray& message, int timeoutMs) {
  QLocalSocket socket;
  socket.connectToServer(UserSocketName(name));
  if (!socket.waitForConnected(timeoutMs)) return false;
  socket.write(message);
  // Nothing waits for an answer, so a process can ping the name it holds itself.
  if (!socket.waitForBytesWritten(timeoutMs)) return false;
  socket.disconnectFromServer();
  return true;
}

TStudioAlive::TStudioAlive(QObject* parent) : QObject(parent) {
  name_.OnMessage = [this](const QByteArray& message) {
    // The studio's own id does nothing, as its own window handle did.
    if (message.trimmed().toLongLong() == QCoreApplication::applicationPid()) return;
    if (OnRaise) OnRaise();
  };
}

bool TStudioAlive::Ping(qint64 pid) {
  return SendToLocalName(kAliveName, QByteArray::number(pid));
}

}  // namespace qx
