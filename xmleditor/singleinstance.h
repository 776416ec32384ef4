#pragma once
// How editor processes of one user find each other. A folder of the user's
// runtime folder holds the marks:
//   "instance.lock"  held by the first editor while it runs; it never hands a
//                    file over, whatever its switches
//   "primary"        a link naming the instance that accepts hand-overs; added
//                    only when absent, removed only by its owner (or by the
//                    lock's holder, who takes it over)
//   "w-..."          one local socket per instance: hand-overs and the notice
//                    an ending primary sends to all others, so that one of
//                    them becomes the primary
// The folder is the user's own (mode 0700) and so are the sockets: no other
// user can hand anything over.

#include <QLocalServer>
#include <QLockFile>
#include <QObject>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <string>

class QLocalSocket;

namespace qx {

class TEditorInstance : public QObject {
  Q_OBJECT

public:
  static constexpr const char* InstanceName = "{7388B52A-5E3B-4B1E-B6B3-9A6E6FC31128}";
  // The user's runtime folder + InstanceName.
  static QString DefaultFolder();

  // Opens this instance's socket in Folder (made when missing); messages are
  // read once the event loop runs.
  explicit TEditorInstance(const QString& folder = DefaultFolder(), QObject* parent = nullptr);
  // Finish().
  ~TEditorInstance() override;

  const QString& Id() const { return id_; }
  bool IsListening() const { return server_.isListening(); }

  // Takes the lock when no running editor holds it.
  bool CreateInstanceMutex();
  bool HoldsMutex() const { return holdsMutex_; }
  // Makes this instance the primary when none is (the lock's holder removes
  // the mark of any other), unless NoAdd. Whether this instance is the primary.
  bool AcquirePrimaryAtom(bool noAdd);
  // Removes the primary mark when it is still this instance's.
  void ReleasePrimaryAtom();
  // Set once acquired, also after release: an ending primary still tells the others.
  bool HasPrimaryAtom() const { return !atom_.isEmpty(); }

  // Sends the command line to the primary instance and waits until it has
  // opened its file. False when there is no other primary or it took nothing.
  bool HandOver(const QStringList& commandLine, int timeoutMs = 30000) const;

  // The end of the run: the lock is given up and, by a primary, its mark;
  // then the others are told. Runs once.
  void Finish();

  // The receiving side. A hand-over is accepted only by a primary: argument 1
  // of the command line goes to OnOpenFileInNewWindow. Answers whether it did.
  bool HandleOpenFileInNewWindow(const QStringList& commandLine);
  // Another instance ended: a primary that is not closing itself takes over.
  bool HandleEditorDestroyed(const QString& senderId);

  // The main window's closing flag.
  std::function<bool()> IsClosing;
  // Opens the handed file (studio notation) and brings the window to the front.
  std::function<void(const std::string& fileName)> OnOpenFileInNewWindow;

private:
  QString SocketPath(const QString& id) const;
  QString PrimaryLink() const;
  void NewConnection();
  void ReadMessages(QLocalSocket* socket);
  void TellOthersDestroyed();

  QString folder_;
  QString id_;
  QLocalServer server_;
  std::unique_ptr<QLockFile> lock_;
  bool holdsMutex_ = false;
  QString atom_;
  bool finished_ = false;
};

}  // namespace qx
