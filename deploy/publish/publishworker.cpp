/*
 * Carries out a publish on a thread of its own: connect, delete the marked files, copy the checked
 * ones, then save the build lists and report the end. TPubThread::Run fixes that order, while the
 * folder and FTP variants supply connecting, folder creation, deleting and copying. The worker
 * gets its entries and paths from the run through blocking Sync calls and sends progress and
 * errors back the same way. Stopping takes two flags: Terminate raises the worker's own, and
 * BlockCopied passes it on to the run's abort flag, which the copy loops read.
 */
#include "deploy/publish/publishworker.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include "deploy/buildlist.h"
#include "deploy/publish/publishrun.h"
#include "deploy/publish/publishsettings.h"
#include "foundation/nativepath.h"
#include "foundation/pathfuncs.h"
#include "foundation/pathorganizer.h"
#include "foundation/qtstring.h"
#include "foundation/strutils.h"
#include "model/varpool.h"
#include "pagemodel/project.h"

namespace qx {

namespace {
// "2121" gives 2121; "0", "70000" and text that is no number give 21.
int PortOr21(const std::string& text) {
  std::int32_t v = 0;
  if (!TryReadInteger(Trim(text), v) || v <= 0 || v > 65535) return 21;
  return v;
}

// Raised inside the run to end it without a message.
struct EPubSilent {};
}  // namespace

// --- common run -------------------------------------------------------------------------------

TPubThread::TPubThread(TPublish& run) : run_(run) {
  // The flag belongs to the run and outlives a worker; one left set would end CopyPass at its
  // first entry.
  run_.SetAbortFlag(false);
  // The last build (or preview) left its parameters in the compile pool.
  touchForReload_ = VarPool().GetVariable("s:touch-for-reload-mode") == "true";
  touchFile_ = PathOrganizer().GetWebAppDir() + "WEB-INF\\QX-INF\\touch-me-for-reload.txt";
}

TPubThread::~TPubThread() {
  terminated_ = true;
  Join();
}

void TPubThread::Start() {
  // A second call does nothing; assigning to a std::thread that is still joinable would end the
  // process.
  if (started_.exchange(true)) return;
  thread_ = std::thread([this] {
    Run();
    // Set after Run has returned, so it is still false while the GUI thread handles Finished,
    // which Run calls. That handler must not wait for this thread.
    ended_ = true;
  });
}

void TPubThread::Terminate() {
  // This is a request, not a stop: a running copy notices it at its next BlockCopied.
  terminated_ = true;
}

void TPubThread::Join() {
  // The worker may be waiting in a Sync call, so the GUI thread has to go on answering until the
  // worker ends. A thread that was never started is not joinable and needs no wait.
  if (thread_.joinable()) thread_.join();
}

void TPubThread::Run() {
  try {
    if (!terminated_ && Connect()) {
      // Connect leaves step_ at -1 for folders and 0 for FTP, whose step list begins with
      // connecting. Deleting is therefore step 0 or 1, copying 1 or 2, and the closing step 2 or
      // 3.
      ++step_;
      SendStep();
      DeletePass();
      ++step_;
      SendStep();
      totalDone_ = 0;
      CopyPass();
      // The result of CopyPass is not looked at here; its failing branches call Terminate, and
      // that keeps the closing step from being shown.
      if (!terminated_) {
        totalDone_ = 0;
        ++step_;
        SendStep();
      }
    }
  } catch (const EPubSilent&) {
  } catch (const EFtpAborted&) {
  } catch (const EFtpSocketError&) {
    SendError("Disconnected From Remote Host");
  } catch (const EFtpReplyError& e) {
    if (e.Code() == 550) {
      Terminate();
      AbortTransfer();
      SendError("Access is denied");
    } else if (e.Code() == 425) {
      // 425 is the FTP reply for a data connection that could not be opened.
      SendError("Connection Refused.");
    } else {
      SendError(e.what());
    }
  } catch (const std::exception& e) {
    SendError(e.what());
  }
  // Reached after success and after a caught error alike. An exception that left this thread
  // function would end the process, and Finished would not be sent.
  if (IsFtp()) {
    try {
      Disconnect();
    } catch (const std::exception&) {
      // The connection is gone either way.
    }
  }
  // Saving comes before Finished, so the lists are written by the time the run learns that the
  // worker is done.
  run_.Sync([this] {
    run_.SaveBuildLists();
    run_.Finished();
  });
}

void TPubThread::SendStep() {
  const int step = step_;
  // Sync returns after the function has run, which is why the lambdas in this file can capture
  // locals by reference.
  run_.Sync([&] { run_.ShowStep(step); });
}

void TPubThread::SendError(const std::string& text) {
  run_.Sync([&] { run_.ReportError(true, text); });
}

void TPubThread::SendCopyStatus(TBuildItem* entry, int status, const std::string& text) {
  run_.Sync([&] { run_.ShowCopyStatus(entry, status, text); });
}

// Kinds as the FTP worker sends them: 0 before the login, 1 before a reconnect, 2 once connected,
// 3 when the login failed or the connection was closed.
void TPubThread::SendConnectionStatus(int kind) {
  run_.Sync([&] { run_.ShowConnectionStatus(kind); });
}

void TPubThread::SendWork(std::int64_t bytesDone, std::int64_t totalDone) {
  // Keeps progress quiet outside the copy loop, for instance while the reload marker is sent;
  // entry_ and fileSize_ describe a list entry only inside it.
  if (!copying_) return;
  run_.Sync([&] { run_.ShowWorkProgress(entry_, bytesDone, totalDone, fileSize_); });
}

TBuildItem* TPubThread::RequestItem(bool first, int pass) {
  // Stays null when a closing run no longer executes the function, and so ends the loops of both
  // passes. The position is kept in the run, so two passes cannot be interleaved.
  TBuildItem* entry = nullptr;
  run_.Sync([&] {
    if (first)
      run_.FirstItem(pass);
    else
      run_.NextItem(pass);
    entry = run_.CurrentEntry();
  });
  return entry;
}

void TPubThread::DeletePass() {
  for (TBuildItem* entry = RequestItem(true, ppDelete); entry; entry = RequestItem(false, ppDelete)) {
    std::string target;
    run_.Sync([&] { target = run_.GetPublishTargetPath(entry); });
    try {
      DeleteTargetFile(target);
      run_.Sync([&] { run_.EntryDeleted(); });
    } catch (const std::exception&) {
      // One file that cannot be deleted is reported and the pass goes on with the next.
      SendError("Cannot delete file: \"" + ToDisplayPath(target) + "\"");
    }
  }
  // Saved before copying starts, so the deletions are on record even if the copy pass fails.
  run_.Sync([&] { run_.SaveBuildLists(); });
}

// Takes one entry after another through the same steps: look up paths, check the source, make the
// target folder, copy, mark as copied. Returns false as soon as it is stopped or a source or
// folder fails; errors thrown by CopyFile go up to Run.
bool TPubThread::CopyPass() {
  bool result = true;
  for (entry_ = RequestItem(true, ppCopy); entry_; entry_ = RequestItem(false, ppCopy)) {
    if (run_.AbortFlag()) {
      result = false;
      break;
    }
    std::string source, target;
    run_.Sync([&] {
      source = run_.GetPublishSourcePath(entry_);
      target = run_.GetPublishTargetPath(entry_);
    });
    const QFileInfo info(ToQString(ToNativePath(source)));
    fileSize_ = info.isFile() ? info.size() : 0;
    copying_ = true;
    if (!info.isFile()) {
      SendCopyStatus(entry_, 3, "Source File Not Found");
      Terminate();
      return false;
    }
    if (!ForceTargetDir(target)) {
      SendError("Target directory \"" + ToDisplayPath(ExtractFilePath(target)) + "\" cannot be created.");
      Terminate();
      return false;
    }
    // ForceTargetDir may have left the client inside the target's folder, while the target path is
    // relative to the home folder. With home "/www" and target "css/a.css", the upload would
    // otherwise start in "/www/css" and look for "css" there.
    if (IsFtp()) ChangeDir(run_.FtpHome());
    SendCopyStatus(entry_, 1);
    CopyFile(source, target);
    // A stopped CopyFile can return normally; without this check the unfinished entry would be
    // marked as copied.
    if (Terminated()) return false;
    SendCopyStatus(entry_, 2);
    TBuildItem* done = entry_;
    run_.Sync([&] { run_.EntryCopied(done); });
    ++copied_;
    // After a file of more than 100,000 bytes the lists are saved at once, so a later failure does
    // not cost the record of a long transfer. Smaller files wait for the next save.
    if (fileSize_ > 100000) run_.Sync([&] { run_.SaveBuildLists(); });
  }
  copying_ = false;
  // The marker goes out after the last file and not after an aborted pass, so it does not reach
  // the target ahead of the files it stands for.
  if (touchForReload_ && result) {
    WriteTouchFile();
    std::string source, target;
    run_.Sync([&] {
      // entry_ is null after the loop, and the FTP CopyFile names it when it reports an abort.
      entry_ = run_.AddTouchEntry();
      source = run_.GetPublishSourcePath(entry_);
      target = run_.GetPublishTargetPath(entry_);
    });
    if (ForceTargetDir(target)) {
      if (IsFtp()) ChangeDir(run_.FtpHome());
      CopyFile(source, target);
    }
  }
  run_.Sync([&] { run_.SaveBuildLists(); });
  return result;
}

void TPubThread::WriteTouchFile() {
  PathCreateFolderTree(ExtractFilePath(touchFile_));
  QSaveFile f(ToQString(ToNativePath(touchFile_)));
  if (f.open(QIODevice::WriteOnly)) {
    // The content is the same each time; what a rewrite changes is the file's time.
    f.write("*\r\n");
    f.commit();
  }
}

void TPubThread::FileStarted() {
  SendWork(fileSize_, totalDone_);
}

// bytesDone counts from the start of the file, not the last block. With totalDone_ at 5000 and a
// file of 20000 bytes, the blocks report totals of 13192, 21384 and 25000, and FileFinished then
// stores the 25000. Returning false tells the FTP client to stop; the folder copy reads the abort
// flag instead.
bool TPubThread::BlockCopied(std::int64_t bytesDone) {
  SendWork(bytesDone, totalDone_ + bytesDone);
  if (terminated_) {
    // The message is sent once, and not at all when the abort flag was already set.
    if (!run_.AbortFlag() && !abortReported_) {
      abortReported_ = true;
      run_.SetAbortFlag(true);
      SendError("Aborted by user");
    }
    run_.SetAbortFlag(true);
    return false;
  }
  return true;
}

void TPubThread::FileFinished() {
  // Added on completion, so a failed FTP attempt that is repeated does not count twice.
  totalDone_ += fileSize_;
  SendWork(fileSize_, totalDone_);
}

// --- folders ------------------------------------------------------------------------------------

TDirPubThread::TDirPubThread(TPublish& run, TDepConfig* config) : TPubThread(run) {
  if (config) {
    // The texts CopyFile swaps in a copied server.xml. With "tomcat-port" 8080 and no publish
    // port, port="8080" becomes port="80".
    oldPort_ = "Connector port=\"" + config->GetSubValue("tomcat-port") + "\"";
    newPort_ = "Connector port=\"" + NonEmptyOr(config->GetSubValue("package-publish-port"), "80") + "\"";
  }
}

bool TDirPubThread::Connect() {
  // There is no connecting step for folders; the first increment in Run brings this to 0.
  step_ = -1;
  return true;
}

bool TDirPubThread::ForceTargetDir(const std::string& path) {
  // Names from the build lists must not lead out of the publish folder.
  if (!IsPathInside(path, run_.TargetRoot())) return false;
  return PathCreateFolderTree(ExtractFilePath(path));
}

bool TDirPubThread::DeleteTargetFile(const std::string& path) {
  // Throws instead of returning false, because DeletePass reports exceptions and does not look at
  // the result.
  if (!IsPathInside(path, run_.TargetRoot()))
    throw std::runtime_error("The path \"" + ToDisplayPath(path) + "\" lies outside the publish folder.");
  return QFile::remove(ToQString(ToNativePath(path)));
}

void TDirPubThread::CopyFile(const std::string& source, const std::string& target) {
  if (!IsPathInside(target, run_.TargetRoot()))
    throw std::runtime_error("The path \"" + ToDisplayPath(target) + "\" lies outside the publish folder.");
  PathCreateFolderTree(ExtractFilePath(target));
  FileStarted();
  QFile in(ToQString(ToNativePath(source)));
  if (!in.open(QIODevice::ReadOnly)) throw std::runtime_error("File Open Error : \"" + ToDisplayPath(source) + "\" ");
  const QString nativeTarget = QFileInfo(ToQString(ToNativePath(target))).absoluteFilePath();
  // QSaveFile refuses to open over an existing file that is not writable, so a read-only target
  // first gets write permission for its owner.
  if (QFileInfo::exists(nativeTarget) && !QFileInfo(nativeTarget).isWritable())
    QFile::setPermissions(nativeTarget, QFile::permissions(nativeTarget) | QFile::WriteOwner);
  // Written beside the target and renamed over it, so an abort leaves no partial file.
  QSaveFile out(nativeTarget);
  if (!out.open(QIODevice::WriteOnly))
    throw std::runtime_error("File Create Error : \"" + ToDisplayPath(target) + "\" ");
  char buffer[8192];
  std::int64_t done = 0;
  bool aborted = false;
  for (;;) {
    const qint64 n = in.read(buffer, sizeof buffer);
    if (n < 0) {
      out.cancelWriting();
      throw std::runtime_error("File Open Error : \"" + ToDisplayPath(source) + "\" ");
    }
    if (run_.AbortFlag()) {
      aborted = true;
      break;
    }
    if (n > 0 && out.write(buffer, n) != n) {
      out.cancelWriting();
      throw std::runtime_error("File Create Error : \"" + ToDisplayPath(target) + "\" ");
    }
    done += n;
    // The result is not needed here: an abort sets the run's flag, which the next round checks
    // before it writes.
    BlockCopied(done);
    // A short read marks the end. A file of 16384 bytes takes reads of 8192, 8192 and 0; an empty
    // file takes one read of 0 and still creates its target.
    if (n < static_cast<qint64>(sizeof buffer)) break;
  }
  if (aborted) {
    out.cancelWriting();
    // After cancelWriting, commit just discards the temporary file and the old target stays as it
    // was.
    out.commit();
  } else if (!out.commit()) {
    throw std::runtime_error("File Create Error : \"" + ToDisplayPath(target) + "\" ");
  }
  FileFinished();
  in.close();
  // The port is changed in the copy, so the source keeps its own. A file without the old port text
  // is not written again.
  if (!aborted && target.find("\\conf\\server.xml") != std::string::npos) {
    QFile f(nativeTarget);
    if (f.open(QIODevice::ReadOnly)) {
      const std::string text = f.readAll().toStdString();
      f.close();
      const std::string changed = ReplaceAllNoCase(text, oldPort_, newPort_);
      if (changed != text) {
        QSaveFile w(nativeTarget);
        if (w.open(QIODevice::WriteOnly)) {
          w.write(changed.data(), static_cast<qint64>(changed.size()));
          w.commit();
        }
      }
    }
  }
}

// --- FTP ------------------------------------------------------------------------------------------

TFtpPubThread::TFtpPubThread(TPublish& run, TDepConfig* config, std::unique_ptr<TFtpClient> client)
    : TPubThread(run), ftp_(client ? std::move(client) : MakeFtpClient()) {
  if (config) {
    login_.Host = Trim(config->GetSubValue("ftp-address"));
    login_.Port = PortOr21(config->GetSubValue("ftp-port"));
    login_.User = NonEmptyOr(config->GetSubValue("ftp-user"), "Anonymous");
    login_.Password = ReadConfigSecret(*config, "ftp-password");
    if (login_.Password.size() > 260) login_.Password.resize(260);
    login_.Passive = config->GetSubValue("PASV-mode") == "true";
    if (config->GetSubValue("ftp-use-proxy") == "true") {
      const std::string type = config->GetSubValue("ftp-proxy-type");
      if (type == "UserSite") {
        // The proxy takes the login as "USER user@host" and forwards it to the host.
        const std::string proxy = Trim(config->GetSubValue("ftp-proxy"));
        if (proxy.empty()) {
          proxyError_ = "The FTP proxy has no address; enter it or turn \"Use Proxy\" off to publish directly.";
        } else {
          // User "u" for host "h" on port 2121 becomes "u@h:2121", and on port 21 just "u@h". This
          // must come before Host and Port are overwritten with those of the proxy.
          login_.User += "@" + login_.Host + (login_.Port == 21 ? std::string() : ":" + std::to_string(login_.Port));
          login_.Host = proxy;
          login_.Port = PortOr21(config->GetSubValue("ftp-proxy-port"));
        }
      } else {
        // These types are turned down with a message that Connect shows before it opens a
        // connection, so the run does not quietly go past the proxy the user asked for.
        for (const char* known : {"Open", "Site", "UserPass"})
          if (type == known)
            proxyError_ = "FTP proxies of the type \"" + type +
                          "\" are not supported; choose \"UserSite\" or turn \"Use Proxy\" off to publish directly.";
      }
    }
    publishDir_ = config->GetSubValue("ftp-publish-dir");
  }
  asciiExtensions_ = ReadAsciiExtensionsSetting();
  // The upload calls this with the bytes sent so far, and a false answer ends it.
  ftp_->OnProgress = [this](std::int64_t done) { return BlockCopied(done); };
}

bool TFtpPubThread::AsciiMode(const std::string& source) const {
  return UseAsciiTransfer(source, asciiExtensions_);
}

bool TFtpPubThread::Connect() {
  // Connecting is step 0 and is shown from here, because Run sends its first step after Connect
  // has succeeded.
  step_ = 0;
  SendStep();
  SendConnectionStatus(0);
  if (!proxyError_.empty()) {
    SendError(proxyError_);
    SendConnectionStatus(3);
    return false;
  }
  if (!LoginToServer(false)) return false;
  if (!EnterPublishFolder()) return false;
  SendConnectionStatus(2);
  return true;
}

bool TFtpPubThread::LoginToServer(bool quiet) {
  // An open connection is kept, so a caller that wants a new session has to quit the old one
  // first. With quiet set, failures show in the connection status but add no error line.
  if (ftp_->Connected()) return true;
  try {
    ftp_->Connect(login_);
    return true;
  } catch (const EFtpSocketError&) {
    if (!quiet) SendError("Connection Failed");
  } catch (const EFtpReplyError& e) {
    if (!quiet)
      SendError(e.Code() == 530 ? "Login Failed: Invalid UserID, Password or Home Directory Inaccesable."
                                : std::string(e.what()));
  }
  SendConnectionStatus(3);
  return false;
}

bool TFtpPubThread::EnterPublishFolder() {
  // The login folder serves as home first, since ForceTargetDir starts from FtpHome; once the
  // publish folder is entered, that becomes the home.
  run_.SetFtpHome(ftp_->CurrentDir());
  if (publishDir_.empty()) return true;
  std::string dir = publishDir_;
  // ForceTargetDir takes what follows the last slash for a file name; "www/site" without a closing
  // slash would enter just "www".
  if (dir.back() != '/') dir += '/';
  // The publish folder may lie outside the login folder, so the check in InsideHome is lifted
  // while it is entered.
  enteringPublishDir_ = true;
  const bool entered = ForceTargetDir(dir);
  enteringPublishDir_ = false;
  if (!entered) return false;
  run_.SetFtpHome(ftp_->CurrentDir());
  return true;
}

bool TFtpPubThread::InsideHome(const std::string& path) const {
  if (enteringPublishDir_ || (!path.empty() && path.front() == '/')) return true;
  const std::string home = run_.FtpHome();
  const std::string resolved = JoinFtpPath(home, path);
  // The added slash keeps "/www2/a" from counting as inside "/www". Home "/" is a case of its own,
  // because its prefix would be "//".
  return home == "/" || resolved == home || resolved.rfind(home + "/", 0) == 0;
}

bool TFtpPubThread::ForceTargetDir(const std::string& path) {
  // Names from the build lists must not lead out of the publish folder.
  if (!InsideHome(path)) return false;
  const std::string home = run_.FtpHome();
  ftp_->ChangeDir(home);
  const size_t slash = path.rfind('/');
  const std::string dir = slash == std::string::npos ? std::string() : path.substr(0, slash);
  // A folder handled before is not walked again; the client then stays in the home folder.
  if (dir.empty() || madeDirs_.count(JoinFtpPath(home, dir))) return true;
  madeDirs_.insert(JoinFtpPath(home, dir));
  return EnterFolders(dir);
}

// Goes down one segment at a time and creates what is missing. For "css/img" with "css" present,
// it enters "css", gets 550 for "img", makes it and enters it. Empty segments from doubled slashes
// are dropped.
bool TFtpPubThread::EnterFolders(const std::string& path) {
  if (!path.empty() && path.front() == '/') ftp_->ChangeDir("/");
  std::string seg;
  std::vector<std::string> segments;
  for (char c : path) {
    if (c == '/') {
      if (!seg.empty()) segments.push_back(seg);
      seg.clear();
    } else {
      seg += c;
    }
  }
  if (!seg.empty()) segments.push_back(seg);
  for (const std::string& s : segments) {
    try {
      ftp_->ChangeDir(s);
    } catch (const EFtpReplyError& e) {
      if (e.Code() != 550) {
        SendError(e.what());
        return false;
      }
      try {
        ftp_->MakeDir(s);
        ftp_->ChangeDir(s);
      } catch (const EFtpReplyError&) {
        // No message from here; for a file target CopyPass reports the folder that cannot be
        // created.
        return false;
      }
    }
  }
  return true;
}

void TFtpPubThread::ChangeDir(const std::string& folder) {
  ftp_->ChangeDir(folder.empty() ? "." : folder);
}

// A relative path counts from the client's current folder, which is the home folder after Connect
// and again after the ChangeDir in CopyPass.
bool TFtpPubThread::DeleteTargetFile(const std::string& path) {
  if (!InsideHome(path)) throw std::runtime_error("The path \"" + path + "\" lies outside the publish folder.");
  try {
    ftp_->Delete(path);
  } catch (const std::exception&) {
    // A file that is gone already is what the pass wants.
  }
  return true;
}

// Tries up to three times: a plain upload, then one after deleting the target, then one over a
// fresh connection. The error of the third attempt goes up to Run and ends the publish.
void TFtpPubThread::CopyFile(const std::string& source, const std::string& target) {
  for (int attempt = 1; attempt <= 3; ++attempt) {
    try {
      if (attempt == 2) DeleteTargetFile(target);
      const bool ascii = AsciiMode(source);
      FileStarted();
      ftp_->Upload(ToNativePath(source), target, ascii);
      FileFinished();
      return;
    } catch (const std::exception&) {
      if (run_.AbortFlag()) {
        SendCopyStatus(entry_, 4, "Aborted");
        // Returns normally; CopyPass sees the termination and does not mark the entry as copied.
        return;
      }
      if (attempt == 2) {
        ftp_->Quit();
        SendConnectionStatus(1);
        if (!LoginToServer(true)) {
          SendConnectionStatus(3);
          // Rethrows the upload's error, not one from the login, which LoginToServer has already
          // handled.
          throw;
        }
        SendConnectionStatus(2);
        // A new session starts in the login folder, and the target path is relative to the publish
        // folder.
        ftp_->ChangeDir(run_.FtpHome());
      }
      if (attempt == 3) throw;
    }
  }
}

void TFtpPubThread::Disconnect() {
  ftp_->Quit();
  SendConnectionStatus(3);
}

void TFtpPubThread::AbortTransfer() {
  ftp_->Abort();
}

}  // namespace qx
