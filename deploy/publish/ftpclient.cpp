/*
 * Runs FTP operations over one libcurl handle and joins remote paths. An operation builds a URL or
 * command from an absolute path, lets Prepare set the handle up afresh, adds its own options and
 * calls Perform, which turns a failure into an exception. The current folder is tracked in cwd_
 * and not asked of the server again. Connect has to come first, since Prepare throws without a
 * handle.
 */
#include "deploy/publish/ftpclient.h"

#include <curl/curl.h>

#include <cstdio>
#include <mutex>
#include <vector>

namespace qx {

namespace {

// Empty segments vanish, so "/a//b/" gives "a" and "b", and "/" gives an empty list.
std::vector<std::string> SplitPath(const std::string& path) {
  std::vector<std::string> parts;
  std::string cur;
  for (char c : path) {
    if (c == '/') {
      if (!cur.empty()) parts.push_back(cur);
      cur.clear();
    } else {
      cur += c;
    }
  }
  if (!cur.empty()) parts.push_back(cur);
  return parts;
}

// Names that would end a command line early must never reach the server.
void CheckCommandText(const std::string& text) {
  if (text.find_first_of("\r\n") != std::string::npos || text.find('\0') != std::string::npos)
    throw EFtpReplyError(501, "Invalid character in path: " + text);
}

class TCurlFtpClient : public TFtpClient {
public:
  TCurlFtpClient() {
    // The flag is shared by all clients, so libcurl's process-wide setup runs once, before the
    // first handle is made.
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
  }
  ~TCurlFtpClient() override { Close(); }

  void Connect(const TFtpLogin& login) override {
    Close();
    CheckCommandText(login.Host);
    CheckCommandText(login.User);
    CheckCommandText(login.Password);
    login_ = login;
    // Progress stops a transfer while this flag is set, so one left from an earlier session would
    // end the new login.
    aborted_ = false;
    curl_ = curl_easy_init();
    if (!curl_) throw EFtpSocketError("Connection Failed");
    cwd_ = "/";
    // Without "%2F" the URL names the login folder, and without a body the transfer amounts to
    // logging in.
    Prepare(BaseUrl() + "/", true);
    Perform();
    char* entry = nullptr;
    // The entry path is the folder the server reported at login. The string belongs to the handle;
    // joining copies it and drops doubled slashes. If there is none, cwd_ stays "/".
    if (curl_easy_getinfo(curl_, CURLINFO_FTP_ENTRY_PATH, &entry) == CURLE_OK && entry && *entry == '/')
      cwd_ = JoinFtpPath("/", entry);
    connected_ = true;
  }

  bool Connected() const override { return connected_; }
  std::string CurrentDir() const override { return cwd_; }

  void ChangeDir(const std::string& dir) override {
    const std::string target = JoinFtpPath(cwd_, dir);
    CheckCommandText(target);
    Prepare(DirUrl(target), true);
    Perform();
    // Reached only when the server accepted the folder; after a failure the old one stays current.
    cwd_ = target;
  }

  void MakeDir(const std::string& dir) override { Command("MKD " + JoinFtpPath(cwd_, dir)); }
  void Delete(const std::string& path) override { Command("DELE " + JoinFtpPath(cwd_, path)); }

  void Upload(const std::string& nativeSource, const std::string& target, bool ascii) override {
    const std::string path = JoinFtpPath(cwd_, target);
    CheckCommandText(path);
    FILE* f = std::fopen(nativeSource.c_str(), "rb");
    if (!f) throw std::runtime_error("File Open Error : \"" + nativeSource + "\" ");
    std::fseek(f, 0, SEEK_END);
    const long size = std::ftell(f);
    std::fseek(f, 0, SEEK_SET);
    Prepare(FileUrl(path), false);
    curl_easy_setopt(curl_, CURLOPT_UPLOAD, 1L);
    curl_easy_setopt(curl_, CURLOPT_READDATA, f);
    curl_easy_setopt(curl_, CURLOPT_READFUNCTION, &ReadBlock);
    curl_easy_setopt(curl_, CURLOPT_INFILESIZE_LARGE, static_cast<curl_off_t>(size));
    curl_easy_setopt(curl_, CURLOPT_TRANSFERTEXT, ascii ? 1L : 0L);
    try {
      // ReadBlock reads from the file during this call, so it is closed only afterwards, on
      // success and on failure alike.
      Perform();
    } catch (...) {
      std::fclose(f);
      throw;
    }
    std::fclose(f);
  }

  void Quit() override { Close(); }

private:
  static size_t ReadBlock(char* buffer, size_t size, size_t count, void* data) {
    return std::fread(buffer, size, count, static_cast<FILE*>(data));
  }

  // A nonzero result makes libcurl stop with CURLE_ABORTED_BY_CALLBACK, which Perform raises as
  // EFtpAborted. libcurl also calls this when nothing has moved, so a count is reported only when
  // it changed: 0, 0, 4096 gives two reports.
  static int Progress(void* data, curl_off_t, curl_off_t, curl_off_t, curl_off_t ulnow) {
    auto* self = static_cast<TCurlFtpClient*>(data);
    if (self->aborted_) return 1;
    if (self->uploading_ && self->OnProgress && ulnow != self->lastReported_) {
      self->lastReported_ = ulnow;
      if (!self->OnProgress(static_cast<std::int64_t>(ulnow))) return 1;
    }
    // Read again because the OnProgress handler may have requested the abort meanwhile.
    return self->aborted_ ? 1 : 0;
  }

  std::string Escape(const std::string& segment) const {
    char* e = curl_easy_escape(curl_, segment.c_str(), static_cast<int>(segment.size()));
    std::string s = e ? e : "";
    curl_free(e);
    return s;
  }

  std::string BaseUrl() const {
    std::string host = login_.Host;
    // Brackets keep the colons of an IPv6 address apart from the port: "::1" becomes "[::1]".
    if (host.find(':') != std::string::npos && host.front() != '[') host = "[" + host + "]";
    return "ftp://" + host + ":" + std::to_string(login_.Port);
  }

  // "%2F" makes the path absolute instead of relative to the login folder.
  std::string PathUrl(const std::string& absPath) const {
    // Segments are escaped one by one, as escaping the whole path would encode its slashes too:
    // "/web/my page" ends the URL with "/%2Fweb/my%20page".
    std::string url = BaseUrl() + "/%2F";
    const auto parts = SplitPath(absPath);
    for (size_t i = 0; i < parts.size(); ++i) url += (i ? "/" : "") + Escape(parts[i]);
    return url;
  }
  // The closing slash marks a folder; without it libcurl takes the last segment for a file name.
  std::string DirUrl(const std::string& absPath) const {
    return absPath == "/" ? BaseUrl() + "/%2F/" : PathUrl(absPath) + "/";
  }
  std::string FileUrl(const std::string& absPath) const { return PathUrl(absPath); }

  void Prepare(const std::string& url, bool noBody) {
    if (!curl_) throw EFtpSocketError("Not connected");
    // Clears what the previous operation set, such as its file pointer, but keeps the live
    // connection. Login and callbacks must therefore be set again each time.
    curl_easy_reset(curl_);
    curl_easy_setopt(curl_, CURLOPT_URL, url.c_str());
    curl_easy_setopt(curl_, CURLOPT_PROTOCOLS_STR, "ftp");
    curl_easy_setopt(curl_, CURLOPT_USERNAME, login_.User.c_str());
    curl_easy_setopt(curl_, CURLOPT_PASSWORD, login_.Password.c_str());
    curl_easy_setopt(curl_, CURLOPT_NOBODY, noBody ? 1L : 0L);
    curl_easy_setopt(curl_, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(curl_, CURLOPT_CONNECTTIMEOUT, static_cast<long>(login_.TimeoutSeconds));
    curl_easy_setopt(curl_, CURLOPT_FTP_RESPONSE_TIMEOUT, static_cast<long>(login_.TimeoutSeconds));
    // Changes to the target folder with one CWD instead of one for each segment.
    curl_easy_setopt(curl_, CURLOPT_FTP_FILEMETHOD, static_cast<long>(CURLFTPMETHOD_SINGLECWD));
    if (!login_.Passive) curl_easy_setopt(curl_, CURLOPT_FTPPORT, "-");
    // libcurl calls the progress function only when this option is off.
    curl_easy_setopt(curl_, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(curl_, CURLOPT_XFERINFOFUNCTION, &Progress);
    curl_easy_setopt(curl_, CURLOPT_XFERINFODATA, this);
    curl_easy_setopt(curl_, CURLOPT_ERRORBUFFER, error_);
    error_[0] = '\0';
    uploading_ = !noBody;
    lastReported_ = -1;
  }

  void Command(const std::string& command) {
    CheckCommandText(command);
    Prepare(DirUrl(cwd_), true);
    curl_slist* list = curl_slist_append(nullptr, command.c_str());
    // libcurl does not copy the list, so it has to live until Perform returns and is detached
    // before it is freed.
    curl_easy_setopt(curl_, CURLOPT_QUOTE, list);
    try {
      Perform();
    } catch (...) {
      curl_easy_setopt(curl_, CURLOPT_QUOTE, nullptr);
      curl_slist_free_all(list);
      throw;
    }
    curl_easy_setopt(curl_, CURLOPT_QUOTE, nullptr);
    curl_slist_free_all(list);
  }

  void Perform() {
    const CURLcode rc = curl_easy_perform(curl_);
    uploading_ = false;
    if (rc == CURLE_OK) return;
    long code = 0;
    curl_easy_getinfo(curl_, CURLINFO_RESPONSE_CODE, &code);
    const std::string text = error_[0] ? error_ : curl_easy_strerror(rc);
    switch (rc) {
      case CURLE_ABORTED_BY_CALLBACK: throw EFtpAborted();
      case CURLE_COULDNT_RESOLVE_HOST:
      case CURLE_COULDNT_CONNECT:
      case CURLE_OPERATION_TIMEDOUT:
      case CURLE_SEND_ERROR:
      case CURLE_RECV_ERROR:
      case CURLE_GOT_NOTHING:
        // Without any reply code the connection counts as lost; with one, the failure is raised
        // below as the server's reply and connected_ is left alone.
        if (code == 0) {
          connected_ = false;
          throw EFtpSocketError(text);
        }
        break;
      case CURLE_LOGIN_DENIED: throw EFtpReplyError(code ? static_cast<int>(code) : 530, text);
      default: break;
    }
    if (code >= 400) throw EFtpReplyError(static_cast<int>(code), text);
    if (code == 0) {
      connected_ = false;
      throw EFtpSocketError(text);
    }
    throw EFtpReplyError(static_cast<int>(code), text);
  }

  void Close() {
    // After this the null handle makes Prepare refuse work until the next Connect, and a second
    // Close does nothing.
    if (curl_) curl_easy_cleanup(curl_);  // sends QUIT on a live connection
    curl_ = nullptr;
    connected_ = false;
  }

  CURL* curl_ = nullptr;
  TFtpLogin login_;
  std::string cwd_ = "/";
  bool connected_ = false;
  bool uploading_ = false;
  curl_off_t lastReported_ = -1;
  char error_[CURL_ERROR_SIZE] = {};
};

}  // namespace

std::unique_ptr<TFtpClient> MakeFtpClient() {
  return std::make_unique<TCurlFtpClient>();
}

// An absolute path ignores the folder. "/a/b" with "../c" gives "/a/c", and ".." at the root stays
// there.
std::string JoinFtpPath(const std::string& folder, const std::string& path) {
  std::vector<std::string> parts;
  if (path.empty() || path.front() != '/') parts = SplitPath(folder);
  for (const std::string& seg : SplitPath(path)) {
    if (seg == ".") continue;
    if (seg == "..") {
      if (!parts.empty()) parts.pop_back();
      continue;
    }
    parts.push_back(seg);
  }
  std::string out;
  for (const std::string& p : parts) out += "/" + p;
  return out.empty() ? "/" : out;
}

}  // namespace qx
