/*
 * Builds the addresses of a driver's documents on the download server, fetches the plain-text one
 * and turns folder arguments of the information page into local folders. FetchJarDownloadUrl takes
 * its document address from JarDownloadUrlDocument, waits in a nested event loop and passes the
 * body through CheckedDownloadAddress, so a caller gets a checked address or an exception. The
 * other functions report bad input with an empty string. Nothing is kept between calls, and the
 * server setting is read anew each time an address is built.
 */
#include "deploy/server/jardownload.h"

#include <QEventLoop>
#include <QFileInfo>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QTimer>
#include <QUrl>
#include <memory>

#include "foundation/exceptions.h"
#include "foundation/nativepath.h"
#include "foundation/pathfuncs.h"
#include "foundation/pathorganizer.h"
#include "foundation/qtstring.h"
#include "foundation/settings.h"
#include "foundation/strutils.h"

namespace qx {

namespace {

constexpr const char* kDefaultServer = "https://download.vessar.com";
constexpr size_t kMaxAddressLength = 2048;
// Anything longer than a line of text is not an address document.
constexpr qint64 kMaxReplyBytes = 4096;

std::string ReplaceAll(std::string text, const std::string& from, const std::string& to) {
  // The search resumes behind the inserted text, so a replacement that contains the searched name
  // is not expanded again and the loop ends.
  for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
    text.replace(at, from.size(), to);
  return text;
}

}  // namespace

std::string JarDownloadServer() {
  std::string server = Trim(ReadIniString("JarDownload", "Server", kDefaultServer));
  while (!server.empty() && server.back() == '/') server.pop_back();
  return server;
}

bool IsValidJarIdentifier(const std::string& identifier) {
  // A leading dot and more than 200 characters are refused too, beyond the character set tested
  // below.
  if (identifier.empty() || identifier.size() > 200 || identifier[0] == '.') return false;
  for (char c : identifier)
    if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.' || c == '_' ||
          c == '-'))
      return false;
  return true;
}

std::string JarInfoUrl(const std::string& identifier) {
  if (!IsValidJarIdentifier(identifier)) return "";
  return JarDownloadServer() + "/downloads/downloadinfo_" + identifier + ".html";
}

std::string JarDownloadUrlDocument(const std::string& identifier) {
  if (!IsValidJarIdentifier(identifier)) return "";
  return JarDownloadServer() + "/downloads/downloadurl_" + identifier + ".txt";
}

std::string CheckedDownloadAddress(const std::string& reply) {
  const std::string address = Trim(reply);
  if (address.empty() || address.size() > kMaxAddressLength) return "";
  // The unsigned type matters: bytes from 0x80 up would be negative as signed char and fail the
  // test for control characters and blanks.
  for (unsigned char c : address)
    if (c < 0x21 || c == 0x7F) return "";
  const QUrl url(ToQString(address), QUrl::StrictMode);
  if (!url.isValid() || url.host().isEmpty()) return "";
  const QString scheme = url.scheme().toLower();
  if (scheme != "http" && scheme != "https") return "";
  return address;
}

std::string FetchJarDownloadUrl(const std::string& identifier, int limitMs) {
  const std::string document = JarDownloadUrlDocument(identifier);
  if (document.empty()) throw EqxException("Invalid JDBC driver identifier \"" + identifier + "\"");
  QNetworkAccessManager manager;
  QNetworkRequest request{QUrl(ToQString(document))};
  // Redirects are followed, but not from https down to http.
  request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::NoLessSafeRedirectPolicy);
  // Declared after the manager, so the reply is destroyed before the manager that made it.
  std::unique_ptr<QNetworkReply> reply(manager.get(request));
  QEventLoop loop;
  QTimer limit;
  limit.setSingleShot(true);
  QObject::connect(&limit, &QTimer::timeout, &loop, &QEventLoop::quit);
  QObject::connect(reply.get(), &QNetworkReply::finished, &loop, &QEventLoop::quit);
  // A reply that grows past a line of text is not read to its end.
  QObject::connect(reply.get(), &QNetworkReply::downloadProgress, &loop, [&reply](qint64 received, qint64) {
    // The abort finishes the reply with an error, which ends the loop and is reported below as a
    // refusal.
    if (received > kMaxReplyBytes) reply->abort();
  });
  limit.start(limitMs);
  // A finished signal that came before exec could not end the loop, hence the test first.
  if (!reply->isFinished()) loop.exec();
  // Still unfinished here means that the timer ended the loop.
  if (!reply->isFinished()) {
    reply->abort();
    throw EqxException("The download server did not answer: " + document);
  }
  const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
  if (reply->error() != QNetworkReply::NoError || status != 200)
    throw EqxException("The download server refused " + document + ": " + FromQString(reply->errorString()));
  // One byte more than allowed is asked for, so 4097 bytes read tell a reply that is too long from
  // one of exactly 4096.
  const QByteArray body = reply->read(kMaxReplyBytes + 1);
  if (body.size() > kMaxReplyBytes) throw EqxException("The download server's answer is too long: " + document);
  const std::string address = CheckedDownloadAddress(body.toStdString());
  if (address.empty()) throw EqxException("The download server's answer is no download address: " + document);
  return address;
}

std::string JarShellOpenFolder(const std::string& argument) {
  TPathOrganizer& po = PathOrganizer();
  std::string path = BackslashesForSlashes(argument);
  const std::string projects = PathStripBackslash(po.GetProjectsDir());
  const std::string library = PathStripBackslash(po.GetLibraryDir());
  const std::string install = PathStripBackslash(po.InstallDir());
  path = ReplaceAll(path, "$prjs", projects);
  path = ReplaceAll(path, "$lib", library);
  path = ReplaceAll(path, "$qx", install);
  // Normalized after the names are replaced and before the folder test, so the test judges the
  // path that is returned.
  path = NormalizePath(path);
  bool inside = false;
  for (const std::string& root : {projects, library, install})
    inside = inside || SamePathText(path, root) || IsPathInside(path, root + "\\");
  if (!inside || !QFileInfo(ToQString(ToNativePath(path))).isDir()) return "";
  return path;
}

}  // namespace qx
