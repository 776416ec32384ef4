#pragma once
// The worker of a publish run: connects, deletes the entries marked for
// deletion, copies every checked entry, drops the reload marker when the last
// build asked for it, and disconnects. It asks the run for its next entry and
// reports through the run's blocking queued calls; it never touches the list
// or the dialog.

#include <atomic>
#include <cstdint>
#include <memory>
#include <set>
#include <string>
#include <thread>

#include "deploy/publish/ftpclient.h"

namespace qx {

class TBuildItem;
class TDepConfig;
class TPublish;

class TPubThread {
public:
  explicit TPubThread(TPublish& run);
  virtual ~TPubThread();
  TPubThread(const TPubThread&) = delete;
  TPubThread& operator=(const TPubThread&) = delete;

  // Runs the body once on the worker's own thread.
  void Start();
  // A stop request; the copy pass ends at the next progress report.
  void Terminate();
  bool Terminated() const { return terminated_; }
  bool Started() const { return started_; }
  bool Ended() const { return ended_; }
  // Joins the thread once it has ended.
  void Join();
  int CopiedFiles() const { return copied_; }

protected:
  virtual bool ForceTargetDir(const std::string& path) = 0;
  virtual void ChangeDir(const std::string& folder) = 0;
  virtual bool DeleteTargetFile(const std::string& path) = 0;
  virtual void CopyFile(const std::string& source, const std::string& target) = 0;
  virtual bool Connect() = 0;
  virtual void Disconnect() {}
  virtual void AbortTransfer() {}
  virtual bool IsFtp() const { return false; }

  void Run();
  void DeletePass();
  bool CopyPass();
  void WriteTouchFile();

  // Messages to the run.
  void SendStep();
  void SendError(const std::string& text);
  void SendCopyStatus(TBuildItem* entry, int status, const std::string& text = "");
  void SendConnectionStatus(int kind);
  void SendWork(std::int64_t bytesDone, std::int64_t totalDone);
  TBuildItem* RequestItem(bool first, int pass);

  // Progress of the file being copied.
  void FileStarted();
  // False once termination was asked for (the abort flag is then set).
  bool BlockCopied(std::int64_t bytesDone);
  void FileFinished();

  TPublish& run_;
  int step_ = 0;
  int copied_ = 0;
  std::int64_t totalDone_ = 0;
  std::int64_t fileSize_ = 0;
  bool copying_ = false;
  bool abortReported_ = false;
  TBuildItem* entry_ = nullptr;
  bool touchForReload_ = false;
  std::string touchFile_;

private:
  std::atomic<bool> terminated_{false}, started_{false}, ended_{false};
  std::thread thread_;
};

// Local and package publishing.
class TDirPubThread : public TPubThread {
public:
  TDirPubThread(TPublish& run, TDepConfig* config);

protected:
  bool ForceTargetDir(const std::string& path) override;
  void ChangeDir(const std::string&) override {}
  bool DeleteTargetFile(const std::string& path) override;
  void CopyFile(const std::string& source, const std::string& target) override;
  bool Connect() override;

private:
  std::string oldPort_, newPort_;
};

// FTP publishing.
class TFtpPubThread : public TPubThread {
public:
  // Reads the connection settings of the configuration (GUI thread).
  TFtpPubThread(TPublish& run, TDepConfig* config, std::unique_ptr<TFtpClient> client = nullptr);
  const TFtpLogin& Login() const { return login_; }
  const std::string& PublishDir() const { return publishDir_; }
  bool AsciiMode(const std::string& source) const;

protected:
  bool ForceTargetDir(const std::string& path) override;
  void ChangeDir(const std::string& folder) override;
  bool DeleteTargetFile(const std::string& path) override;
  void CopyFile(const std::string& source, const std::string& target) override;
  bool Connect() override;
  void Disconnect() override;
  void AbortTransfer() override;
  bool IsFtp() const override { return true; }

private:
  bool LoginToServer(bool quiet);
  bool EnterPublishFolder();
  bool EnterFolders(const std::string& path);
  bool InsideHome(const std::string& path) const;

  std::unique_ptr<TFtpClient> ftp_;
  TFtpLogin login_;
  std::string publishDir_;
  std::string asciiExtensions_;
  std::string proxyError_;
  std::set<std::string> madeDirs_;
  bool enteringPublishDir_ = false;
};

}  // namespace qx
