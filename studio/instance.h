#pragma once
// How a studio is found by other programs of its user: local sockets in the
// user's runtime folder (private to the user) stand in for the registered
// window message and the global atom of the old platform.
//   "IS_QXDESIGNER_ALIVE"  held by the running studio; a connection carrying
//                          a process id other than the studio's own brings
//                          its main window to the front.
//   the start-up atom      a name given as "\n<name>" on the command line,
//                          held while the studio starts.

#include <QLocalServer>
#include <QObject>
#include <QString>
#include <functional>
#include <memory>

namespace qx {

inline constexpr const char* kAliveName = "IS_QXDESIGNER_ALIVE";

// The socket path of a name: the user's runtime folder, else the temporary
// folder with the user's id in the name.
QString UserSocketName(const QString& name);

// A name held by this process for as long as the object lives.
class TLocalName : public QObject {
  Q_OBJECT
public:
  explicit TLocalName(QObject* parent = nullptr);
  ~TLocalName() override;
  // False when another live process holds the name or listening fails.
  bool Acquire(const QString& name);
  void Release();
  bool Held() const { return server_ && server_->isListening(); }
  // A connection came in with the text it sent.
  std::function<void(const QByteArray& message)> OnMessage;

private:
  std::unique_ptr<QLocalServer> server_;
};

// Connects to a held name and sends Message; false when nobody holds it.
bool SendToLocalName(const QString& name, const QByteArray& message, int timeoutMs = 3000);

// The running studio's alive name: OnRaise runs for every ping that carries
// another process id.
class TStudioAlive : public QObject {
  Q_OBJECT
public:
  explicit TStudioAlive(QObject* parent = nullptr);
  bool Listen() { return name_.Acquire(kAliveName); }
  bool Listening() const { return name_.Held(); }
  std::function<void()> OnRaise;
  // Tells the running studio to come forward; Pid is the sender's.
  static bool Ping(qint64 pid);

private:
  TLocalName name_;
};

}  // namespace qx
