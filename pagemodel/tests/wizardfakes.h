#pragma once
// A local HTTP responder on 127.0.0.1 standing in for the wizard pages of the
// private local server, and a wizard window and wizard file that drive it the
// way the studio's browser window would.

#include <QByteArray>
#include <QEventLoop>
#include <QHostAddress>
#include <QNetworkAccessManager>
#include <QNetworkProxy>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QTcpServer>
#include <QTcpSocket>
#include <QUrl>
#include <QUrlQuery>
#include <functional>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "foundation/qtstring.h"
#include "pagemodel/wizard.h"

namespace qx::test {

// Answers every GET with the body the test gives for its path; records the
// request targets. Listens on a free port of 127.0.0.1 until destroyed.
class THttpResponder {
public:
  THttpResponder() {
    QObject::connect(&server_, &QTcpServer::newConnection, [this] { Accept(); });
    server_.listen(QHostAddress::LocalHost, 0);
  }
  ~THttpResponder() { server_.close(); }

  int Port() const { return server_.serverPort(); }
  bool Listening() const { return server_.isListening(); }

  std::map<std::string, std::string> Bodies;  // by path
  std::vector<std::string> Targets;           // request targets, as sent

private:
  void Accept() {
    while (QTcpSocket* socket = server_.nextPendingConnection()) {
      auto buffer = std::make_shared<QByteArray>();
      QObject::connect(socket, &QTcpSocket::readyRead, socket, [this, socket, buffer] {
        buffer->append(socket->readAll());
        if (!buffer->contains("\r\n\r\n")) return;
        const QList<QByteArray> words = buffer->left(buffer->indexOf("\r\n")).split(' ');
        const std::string target = words.size() > 1 ? words[1].toStdString() : std::string();
        Targets.push_back(target);
        const std::string path = target.substr(0, target.find('?'));
        const auto it = Bodies.find(path);
        const std::string body = it == Bodies.end() ? std::string() : it->second;
        const std::string status = it == Bodies.end() ? "404 Not Found" : "200 OK";
        const std::string reply = "HTTP/1.1 " + status +
                                  "\r\nContent-Type: text/xml; charset=utf-8\r\nConnection: close\r\nContent-Length: " +
                                  std::to_string(body.size()) + "\r\n\r\n" + body;
        socket->write(reply.data(), static_cast<qint64>(reply.size()));
        socket->disconnectFromHost();
      });
      QObject::connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
    }
  }

  QTcpServer server_;
};

// What one run of the fake window was told and did.
struct TWizardRun {
  std::string Width, Height, Deferred, Current;
  int Wait = -1;
  std::vector<std::string> Fetched;  // the addresses it opened, in order
  bool Freed = false;
};

// Opens the current address, and after the wait the deferred one; the last
// page it opened is the wizard's answer. Throw makes the run fail.
class TFakeWizardWindow : public TWizardWindow {
public:
  explicit TFakeWizardWindow(TWizardRun& run, bool throwInRun = false) : run_(run), throw_(throwInRun) {}
  ~TFakeWizardWindow() override { run_.Freed = true; }

  void SetWizardWidth(const std::string& text) override { run_.Width = text; }
  void SetWizardHeight(const std::string& text) override { run_.Height = text; }
  void SetWaitInterval(int milliseconds) override { run_.Wait = milliseconds; }
  void SetDeferredUrl(const std::string& url) override { run_.Deferred = url; }
  void SetCurrentUrl(const std::string& url) override { run_.Current = url; }
  void RunModal() override {
    if (throw_) throw std::runtime_error("the browser failed");
    result_ = Fetch(run_.Current);
    if (!run_.Deferred.empty()) result_ = Fetch(run_.Deferred);
  }
  std::string ResultXml() const override { return result_; }
  std::string ResultText1() const override { return "first result"; }
  std::string ResultText2() const override { return "second result"; }

private:
  std::string Fetch(const std::string& url) {
    run_.Fetched.push_back(url);
    QNetworkAccessManager manager;
    manager.setProxy(QNetworkProxy::NoProxy);
    QNetworkReply* reply = manager.get(QNetworkRequest(QUrl(ToQString(url), QUrl::StrictMode)));
    QEventLoop loop;
    QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    if (!reply->isFinished()) loop.exec();
    const QByteArray body = reply->readAll();
    reply->deleteLater();
    return std::string(body.constData(), static_cast<size_t>(body.size()));
  }

  TWizardRun& run_;
  bool throw_;
  std::string result_;
};

struct TWizardFileSpec {
  std::string PageType, Width, Height;
  int Deployed = 0;
  std::vector<std::string>* ReadFiles = nullptr;
};

class TFakeWizardFile : public TWizardFile {
public:
  explicit TFakeWizardFile(TWizardFileSpec spec) : spec_(std::move(spec)) {}
  std::string PageType() const override { return spec_.PageType; }
  std::string WidthText() const override { return spec_.Width; }
  std::string HeightText() const override { return spec_.Height; }
  int DeployRequiredItems() override { return spec_.Deployed; }

private:
  TWizardFileSpec spec_;
};

// The decoded pairs of a query text.
inline std::map<std::string, std::string> QueryPairs(const std::string& target) {
  std::map<std::string, std::string> pairs;
  const QUrlQuery query(QUrl(ToQString("http://h" + target)).query(QUrl::FullyEncoded));
  for (const auto& [k, v] : query.queryItems(QUrl::FullyDecoded)) pairs[FromQString(k)] = FromQString(v);
  return pairs;
}

}  // namespace qx::test
