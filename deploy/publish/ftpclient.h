#pragma once
// The FTP client of the publish worker: one control connection that logs in,
// changes, makes and deletes folders and files, and uploads in ASCII or
// binary mode. Every call blocks; Abort may come from another thread and ends
// the running transfer at its next progress report.

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>

namespace qx {

// The connection could not be made or was lost.
class EFtpSocketError : public std::runtime_error {
public:
  using std::runtime_error::runtime_error;
};

// The server answered a command with an error reply.
class EFtpReplyError : public std::runtime_error {
public:
  EFtpReplyError(int code, const std::string& message) : std::runtime_error(message), code_(code) {}
  int Code() const { return code_; }

private:
  int code_;
};

// The transfer was aborted through Abort or the progress hook.
class EFtpAborted : public std::runtime_error {
public:
  EFtpAborted() : std::runtime_error("Aborted") {}
};

struct TFtpLogin {
  std::string Host;
  int Port = 21;
  std::string User;
  std::string Password;  // never logged
  bool Passive = true;
  int TimeoutSeconds = 30;
};

class TFtpClient {
public:
  virtual ~TFtpClient() = default;
  virtual void Connect(const TFtpLogin& login) = 0;
  virtual bool Connected() const = 0;
  // The server folder of the client, absolute, "/" for the root.
  virtual std::string CurrentDir() const = 0;
  // Absolute or relative to the current folder; raises EFtpReplyError (550 when it is missing).
  virtual void ChangeDir(const std::string& dir) = 0;
  virtual void MakeDir(const std::string& dir) = 0;
  virtual void Delete(const std::string& path) = 0;
  // Local file in native form; the target absolute or relative to the current folder.
  virtual void Upload(const std::string& nativeSource, const std::string& target, bool ascii) = 0;
  // Logs out and closes the connection.
  virtual void Quit() = 0;
  void Abort() { aborted_ = true; }

  // Bytes of the running upload so far; false from it aborts the transfer.
  std::function<bool(std::int64_t done)> OnProgress;

protected:
  std::atomic<bool> aborted_{false};
};

// The libcurl client.
std::unique_ptr<TFtpClient> MakeFtpClient();

// Joins a folder and a path the way the server reads them: an absolute path
// stands alone, "." and ".." are resolved, the result is absolute without a
// trailing "/" (the root is "/").
std::string JoinFtpPath(const std::string& folder, const std::string& path);

}  // namespace qx
