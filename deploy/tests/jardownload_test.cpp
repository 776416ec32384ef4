// The JDBC driver download window against a small download server on
// 127.0.0.1: what the server names is checked before a browser goes there,
// and the information page opens only the studio's own folders.
#include <gtest/gtest.h>

#include <QLineEdit>
#include <QTcpServer>
#include <QTcpSocket>
#include <map>
#include <ostream>
#include <string>

#include "deploy/gui/jardownloadform.h"
#include "deploy/server/jardownload.h"
#include "deploy/tests/serverfixture.h"
#include "deploy/tests/wizardfakebrowser.h"
#include "foundation/exceptions.h"

namespace qx {
namespace {

// Answers GET requests from a table of paths; anything else is a 404.
class TinyHttpServer {
public:
  // The handlers run on the thread that owns the server, so a request is answered while the code
  // under test lets Qt process events. The lambdas capture this, which ties them to the lifetime
  // of the object.
  TinyHttpServer() {
    QObject::connect(&server_, &QTcpServer::newConnection, [this] {
      while (QTcpSocket* s = server_.nextPendingConnection()) {
        QObject::connect(s, &QTcpSocket::readyRead, s, [this, s] {
          // TCP may deliver a request in pieces. They are gathered per socket, and nothing is
          // answered until the blank line that ends the headers has arrived.
          buffer_[s] += s->readAll();
          const QByteArray& request = buffer_[s];
          if (!request.contains("\r\n\r\n")) return;
          // In "GET /x HTTP/1.1" the path is the second word; value(1) yields an empty path
          // instead of reading past the end when there is none.
          const QByteArray path = request.split(' ').value(1);
          // Recorded before the lookup, so requests that end in a 404 are listed too and an empty
          // list proves that nothing was asked.
          Requests.push_back(path.toStdString());
          const auto found = Bodies.find(path.toStdString());
          const QByteArray body =
              found == Bodies.end() ? QByteArray("missing") : QByteArray::fromStdString(found->second);
          const QByteArray status = found == Bodies.end() ? "404 Not Found" : "200 OK";
          s->write("HTTP/1.1 " + status + "\r\nContent-Type: text/plain\r\nContent-Length: " +
                   QByteArray::number(body.size()) + "\r\nConnection: close\r\n\r\n" + body);
          // Closes once the pending bytes have been written, so the reply is not cut short.
          s->disconnectFromHost();
        });
        // The buffer goes before the socket does, so a later socket at the same address starts
        // empty. deleteLater() is used because the socket is still emitting this signal.
        QObject::connect(s, &QTcpSocket::disconnected, s, [this, s] {
          buffer_.erase(s);
          s->deleteLater();
        });
      }
    });
    // Port 0 lets the system choose a free port, which Address() then reports.
    server_.listen(QHostAddress::LocalHost, 0);
  }
  std::string Address() const { return "http://127.0.0.1:" + std::to_string(server_.serverPort()); }

  std::map<std::string, std::string> Bodies;
  std::vector<std::string> Requests;

private:
  QTcpServer server_;
  std::map<QTcpSocket*, QByteArray> buffer_;
};

class JarDownloadTest : public test::ServerTest {
protected:
  void SetUp() override {
    ServerTest::SetUp();
    // The member http is already listening by now, so its port is known. The setting ends in a
    // slash, yet the addresses expected below have just one slash before "downloads".
    ASSERT_TRUE(WriteIniString("JarDownload", "Server", http.Address() + "/"));
  }
  void TearDown() override {
    // The opener is static and outlives a form; one set by a test holds a reference to that test's
    // local vector, so it is dropped here.
    TJarDownloadForm::SetFolderOpener(nullptr);
    ServerTest::TearDown();
  }
  TinyHttpServer http;
};

// The line end after the address is removed from the result. The single recorded request shows
// that JarInfoUrl() only composes an address, while FetchJarDownloadUrl() asks the server.
TEST_F(JarDownloadTest, TheServerNamesTheDownloadPage) {
  http.Bodies["/downloads/downloadurl_derby-10.txt"] = "https://example.org/derby/download.html\r\n";
  EXPECT_EQ(JarInfoUrl("derby-10"), http.Address() + "/downloads/downloadinfo_derby-10.html");
  EXPECT_EQ(FetchJarDownloadUrl("derby-10"), "https://example.org/derby/download.html");
  EXPECT_EQ(http.Requests, (std::vector<std::string>{"/downloads/downloadurl_derby-10.txt"}));
}

struct ReplyCase {
  const char* name;
  const char* body;  // nullptr: the server has no such document
};
// Lets the test framework print a case by its name in place of its raw bytes.
void PrintTo(const ReplyCase& c, std::ostream* os) {
  *os << c.name;
}

// Past the length of any address and of a line of text.
const std::string kLongAddress = "http://example.org/" + std::string(5000, 'x');

class JarDownloadReplyTest : public JarDownloadTest, public ::testing::WithParamInterface<ReplyCase> {};

TEST_P(JarDownloadReplyTest, AnythingButOneWebAddressIsRefused) {
  // A null body adds no entry, so the server answers 404; an empty string is a 200 reply with
  // nothing in it. Both have to raise.
  if (GetParam().body) http.Bodies["/downloads/downloadurl_x.txt"] = GetParam().body;
  EXPECT_THROW(FetchJarDownloadUrl("x", 5000), EqxException);
}

// The last case keeps a pointer into kLongAddress. The string has to be defined above this point,
// since globals in one file are initialised in order, and it lives as long as the cases do.
INSTANTIATE_TEST_SUITE_P(Cases, JarDownloadReplyTest,
                         ::testing::Values(ReplyCase{"notFound", nullptr}, ReplyCase{"empty", ""},
                                           ReplyCase{"script", "javascript:alert(1)"},
                                           ReplyCase{"localFile", "file:///etc/passwd"},
                                           ReplyCase{"twoLines", "http://a.example/x\r\nhttp://b.example/y"},
                                           ReplyCase{"noHost", "http:///x"},
                                           ReplyCase{"tooLong", kLongAddress.c_str()}));

// The identifier becomes part of a path, so a slash, a query, a leading dot or an empty name is
// rejected before a request is made: the info address is empty and the fetch raises.
TEST_F(JarDownloadTest, AnIdentifierThatIsNoPlainNameAsksNothing) {
  for (const char* id : {"../secret", "a/b", "", "x?y=1", ".hidden"}) {
    SCOPED_TRACE(id);
    EXPECT_EQ(JarInfoUrl(id), "");
    EXPECT_THROW(FetchJarDownloadUrl(id), EqxException);
  }
  EXPECT_TRUE(http.Requests.empty());
}

TEST_F(JarDownloadTest, TheWindowLoadsBothPagesOnlyWithAnIdentifier) {
  test::FakeBrowserFactory browsers;
  http.Bodies["/downloads/downloadurl_derby.txt"] = "https://example.org/derby";
  {
    TJarDownloadForm empty;
    empty.show();
    // Each window makes two browsers: index 0 shows the information page and index 1 the download
    // page.
    ASSERT_EQ(browsers.Made.size(), 2u);
    EXPECT_TRUE(browsers.Made[0]->Navigated.isEmpty());
    EXPECT_TRUE(browsers.Made[1]->Navigated.isEmpty());
    EXPECT_TRUE(http.Requests.empty());
    empty.hide();
  }
  // The first window is gone by now; clearing the list makes indexes 0 and 1 mean the browsers of
  // the window made next.
  browsers.Made.clear();
  TJarDownloadForm form;
  // Given before show(), since a window shown without a name loads nothing.
  form.SetJarName("derby");
  form.show();
  ASSERT_EQ(browsers.Made.size(), 2u);
  EXPECT_EQ(browsers.Made[0]->Navigated, QStringList{ToQString(http.Address() + "/downloads/downloadinfo_derby.html")});
  EXPECT_EQ(browsers.Made[1]->Navigated, QStringList{"https://example.org/derby"});
  // A completed navigation shows its address in the address line.
  browsers.Made[1]->Load("https://example.org/derby/page2", "", "<p/>");
  EXPECT_EQ(form.UrlLine()->text(), "https://example.org/derby/page2");
  form.hide();
}

TEST_F(JarDownloadTest, TheInformationPageOpensOnlyTheStudiosFolders) {
  test::FakeBrowserFactory browsers;
  // Just this folder is created, so "lib/missing" below is refused for not existing, although it
  // would lie inside the studio.
  QDir().mkpath(user.Native("lib/cpn"));
  std::vector<std::string> opened;
  TJarDownloadForm::SetFolderOpener([&opened](const std::string& folder) { opened.push_back(folder); });
  TJarDownloadForm form;
  test::FakeBrowser& info = *browsers.Made[0];
  // Load() gives false for this link too, because the page itself must not navigate. What tells it
  // from the refused ones is the opened list, where it appears as the studio's lib/cpn.
  EXPECT_FALSE(info.Load("javascript:qxstudio.shellopen$$$lib/cpn", "", ""));
  EXPECT_FALSE(info.Load("javascript:qxstudio.shellopen$$/etc", "", ""));
  // The path begins inside the studio but climbs out of it, so looking at its start alone would
  // not be enough.
  EXPECT_FALSE(info.Load("javascript:qxstudio.shellopen$$$lib/../../../etc", "", ""));
  EXPECT_FALSE(info.Load("javascript:qxstudio.shellopen$$$lib/missing", "", ""));
  EXPECT_EQ(opened, (std::vector<std::string>{user.Studio("lib/cpn")}));
  EXPECT_TRUE(info.Load("https://example.org/info2.html", "", "<p/>"));
}

}  // namespace
}  // namespace qx
