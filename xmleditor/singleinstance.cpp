#include "xmleditor/singleinstance.h"

#include <QCoreApplication>
#include <QDataStream>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocalSocket>
#include <QStandardPaths>
#include <exception>

#include "foundation/nativepath.h"
#include "foundation/qtstring.h"
#include "foundation/sysutils.h"

#ifdef Q_OS_UNIX
#include <unistd.h>
#endif

namespace qx {

namespace {

constexpr quint32 kMagic = 0x51584544;  // "QXED"
enum : quint8 { kOpenFileInNewWindow = 1, kEditorDestroyed = 2 };
// A message is a command line; anything this large is not one.
constexpr qint64 kMaxMessage = 1 << 20;
constexpr int kNoticeTimeoutMs = 1000;

QByteArray Message(quint8 kind, const QString& sender, const QStringList& commandLine) {
  QByteArray data;
  QDataStream out(&data, QIODevice::WriteOnly);
  out.setVersion(QDataStream::Qt_6_0);
  out << kMagic << kind << sender << commandLine;
  return data;
}

bool WriteAll(QLocalSocket& socket, const QByteArray& data, int timeoutMs) {
  if (socket.write(data) != data.size()) return false;
  while (socket.bytesToWrite() > 0)
    if (!socket.waitForBytesWritten(timeoutMs)) return false;
  return true;
}

// The folder exists, belongs to this user and only this user may enter it.
bool PrepareFolder(const QString& folder) {
  if (folder.isEmpty() || !QDir().mkpath(folder)) return false;
#ifdef Q_OS_UNIX
  if (QFileInfo(folder).ownerId() != ::getuid()) {
    qWarning("editor instance folder %s belongs to another user", qPrintable(folder));
    return false;
  }
#endif
  return QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

}  // namespace

QString TEditorInstance::DefaultFolder() {
  const QString runtime = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
  return runtime.isEmpty() ? QString() : runtime + "/" + InstanceName;
}

TEditorInstance::TEditorInstance(const QString& folder, QObject* parent)
    : QObject(parent),
      folder_(folder.isEmpty() ? QString() : QDir::cleanPath(QFileInfo(folder).absoluteFilePath())),
      id_(QStringLiteral("w-%1-%2")
              .arg(QCoreApplication::applicationPid(), 0, 16)
              .arg(GuidRandom(), 8, 16, QLatin1Char('0'))) {
  connect(&server_, &QLocalServer::newConnection, this, &TEditorInstance::NewConnection);
  if (!PrepareFolder(folder_)) {
    folder_.clear();
    return;
  }
  server_.setSocketOptions(QLocalServer::UserAccessOption);
  if (!server_.listen(SocketPath(id_))) qWarning("editor instance: %s", qPrintable(server_.errorString()));
}

TEditorInstance::~TEditorInstance() {
  Finish();
}

QString TEditorInstance::SocketPath(const QString& id) const {
  return folder_ + "/" + id;
}

QString TEditorInstance::PrimaryLink() const {
  return folder_ + "/primary";
}

bool TEditorInstance::CreateInstanceMutex() {
  if (holdsMutex_) return true;
  // Without the folder no editor can be found, so this one runs on its own.
  if (folder_.isEmpty()) {
    holdsMutex_ = true;
    return true;
  }
  lock_ = std::make_unique<QLockFile>(folder_ + "/instance.lock");
  // Only an ended holder frees the lock, however long it has been held.
  lock_->setStaleLockTime(0);
  holdsMutex_ = lock_->tryLock(0);
  if (!holdsMutex_) lock_.reset();
  return holdsMutex_;
}

bool TEditorInstance::AcquirePrimaryAtom(bool noAdd) {
  if (HasPrimaryAtom()) return true;
  if (folder_.isEmpty() || !server_.isListening()) return false;
  const QString link = PrimaryLink();
  bool exists = QFileInfo(link).isSymLink();
  // The lock's holder is the first editor: any mark it finds is a stale one
  // or that of an editor that took over after the last first one ended.
  if (exists && holdsMutex_) exists = !QFile::remove(link);
  if (!exists && !noAdd && QFile::link(SocketPath(id_), link)) atom_ = id_;
  return HasPrimaryAtom();
}

void TEditorInstance::ReleasePrimaryAtom() {
  if (!HasPrimaryAtom() || folder_.isEmpty()) return;
  const QFileInfo link(PrimaryLink());
  if (link.isSymLink() && link.symLinkTarget() == SocketPath(atom_)) QFile::remove(PrimaryLink());
}

bool TEditorInstance::HandOver(const QStringList& commandLine, int timeoutMs) const {
  if (folder_.isEmpty()) return false;
  const QString target = QFileInfo(PrimaryLink()).symLinkTarget();
  if (target.isEmpty() || target == SocketPath(id_)) return false;
  QLocalSocket socket;
  socket.connectToServer(target);
  if (!socket.waitForConnected(timeoutMs)) return false;
  if (!WriteAll(socket, Message(kOpenFileInNewWindow, id_, commandLine), timeoutMs)) return false;
  // The receiver answers once it has opened the file.
  if (!socket.waitForReadyRead(timeoutMs)) return false;
  char taken = 0;
  return socket.getChar(&taken) && taken == 1;
}

void TEditorInstance::Finish() {
  if (finished_) return;
  finished_ = true;
  if (holdsMutex_ && lock_) lock_->unlock();
  holdsMutex_ = false;
  if (HasPrimaryAtom()) {
    ReleasePrimaryAtom();
    TellOthersDestroyed();
  }
  server_.close();
}

bool TEditorInstance::HandleOpenFileInNewWindow(const QStringList& commandLine) {
  if (!HasPrimaryAtom() || commandLine.size() < 2 || commandLine[1].isEmpty()) return false;
  try {
    if (OnOpenFileInNewWindow) OnOpenFileInNewWindow(FromNativePath(FromQString(commandLine[1])));
  } catch (const std::exception& e) {
    qWarning("handed-over file: %s", e.what());
  }
  return true;
}

bool TEditorInstance::HandleEditorDestroyed(const QString& senderId) {
  if (senderId == id_) return false;
  return AcquirePrimaryAtom(IsClosing && IsClosing());
}

void TEditorInstance::NewConnection() {
  while (QLocalSocket* socket = server_.nextPendingConnection()) {
    connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
    connect(socket, &QLocalSocket::readyRead, this, [this, socket] { ReadMessages(socket); });
    if (socket->bytesAvailable() > 0) ReadMessages(socket);
  }
}

void TEditorInstance::ReadMessages(QLocalSocket* socket) {
  QDataStream in(socket);
  in.setVersion(QDataStream::Qt_6_0);
  for (;;) {
    in.startTransaction();
    quint32 magic = 0;
    quint8 kind = 0;
    QString sender;
    QStringList commandLine;
    in >> magic >> kind >> sender >> commandLine;
    if (!in.commitTransaction()) {
      // Wait for the rest of a message, but not forever for a message that is none.
      if (in.status() != QDataStream::ReadPastEnd || socket->bytesAvailable() > kMaxMessage) socket->abort();
      return;
    }
    if (magic != kMagic) {
      socket->abort();
      return;
    }
    if (kind == kOpenFileInNewWindow) {
      socket->putChar(HandleOpenFileInNewWindow(commandLine) ? 1 : 0);
      socket->flush();
    } else if (kind == kEditorDestroyed) {
      HandleEditorDestroyed(sender);
    }
  }
}

void TEditorInstance::TellOthersDestroyed() {
  if (folder_.isEmpty()) return;
  const QByteArray notice = Message(kEditorDestroyed, id_, {});
  const QDir dir(folder_);
  for (const QString& name : dir.entryList({"w-*"}, QDir::System | QDir::Files | QDir::Hidden)) {
    if (name == id_) continue;
    QLocalSocket socket;
    socket.connectToServer(dir.filePath(name));
    if (!socket.waitForConnected(kNoticeTimeoutMs)) {
      // Nobody listens there any more: an editor that did not end cleanly.
      if (socket.error() == QLocalSocket::ConnectionRefusedError) QFile::remove(dir.filePath(name));
      continue;
    }
    // Posted: nobody waits for the others to answer.
    WriteAll(socket, notice, kNoticeTimeoutMs);
    socket.disconnectFromServer();
  }
}

}  // namespace qx
