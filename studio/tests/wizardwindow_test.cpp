// The wizard window as the main window installs it: a web view on the local
// server's helper application (here a small server of the test on
// 127.0.0.1), the callback links answered in the page's title, the response
// that ends the wizard, and the notice where the application has no page.
#include "studio/wizardwindow.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>
#include <QTimer>
#include <QWebEnginePage>
#include <QWebEngineView>
#include <map>
#include <memory>

#include "deploy/gui/wizardform.h"
#include "deploy/server/localserver.h"
#include "pagemodel/wizard.h"
#include "studio/tests/studiofixture.h"

namespace qx::test {
namespace {

// Longest time a modal run may last before WhileModal closes its window.
constexpr int kLimitMs = 60000;

// Answers GET requests from a table of paths; every other path is Tomcat's 404.
class HelperServer {
public:
  // Port 0 lets the system pick a free port. The sockets are served by the event loop of the
  // test's own thread, so requests are answered only while that loop runs, as it does during a
  // modal run.
  HelperServer() {
    server_.listen(QHostAddress::LocalHost, 0);
    QObject::connect(&server_, &QTcpServer::newConnection, [this] {
      while (QTcpSocket* s = server_.nextPendingConnection()) {
        QObject::connect(s, &QTcpSocket::readyRead, s, [this, s] {
          const QByteArray request = s->readAll();
          // In "GET /a?b HTTP/1.1" the second word is the target; value(1) gives an empty one
          // instead of failing when the line has no such word.
          const QByteArray target = request.split(' ').value(1);
          Requests << QString::fromLatin1(target);
          // Requests keeps the query but the lookup drops it: /StartWizard.doms?wizardName=x finds
          // the page stored as /StartWizard.doms.
          const QByteArray path = target.split('?').value(0);
          const auto page = Pages.find(path.toStdString());
          const bool found = page != Pages.end();
          const QByteArray body = found ? QByteArray::fromStdString(page->second)
                                        : "<html><head><title>HTTP Status 404 - Not Found</title></head>"
                                          "<body><h1>HTTP Status 404 - Not Found</h1></body></html>";
          s->write((found ? "HTTP/1.1 200 OK\r\n" : "HTTP/1.1 404 Not Found\r\n") +
                   QByteArray("Content-Type: text/html;charset=UTF-8\r\nConnection: close\r\nContent-Length: ") +
                   QByteArray::number(body.size()) + "\r\n\r\n" + body);
          // Qt sends what is still waiting to be written before it closes, so the answer is not
          // cut off; the socket then deletes itself.
          s->disconnectFromHost();
        });
        QObject::connect(s, &QTcpSocket::disconnected, s, &QObject::deleteLater);
      }
    });
  }
  int Port() const { return server_.serverPort(); }
  QString Url(const char* path) const { return QString("http://127.0.0.1:%1%2").arg(Port()).arg(path); }

  // Looked up at each request, so a test may add pages after the server has started.
  std::map<std::string, std::string> Pages;
  QStringList Requests;

private:
  QTcpServer server_;
};

class WizardWindow : public StudioTest {
protected:
  void SetUp() override {
    StudioTest::SetUp();
    // A failed assertion in the base class only returns from its own SetUp; without this check the
    // rest would run on a half-built fixture.
    if (HasFatalFailure()) return;
    ASSERT_TRUE(server.Port() > 0);
    ASSERT_NE(LocalServer(), nullptr);
    ServeHere();
  }
  // The program's local server answers on the test's port (opening a project chooses its own).
  void ServeHere() { LocalServer()->SetPorts({server.Port(), 0, 0, 0}); }
  void TearDown() override {
    if (LocalServer()) LocalServer()->SetPorts({});
    StudioTest::TearDown();
  }

  // The visible wizard window, if any.
  static TWizardForm* Shown() {
    // A dialog with a parent still counts as a top-level widget, so the search finds it. Hidden
    // wizard windows are passed over.
    for (QWidget* w : QApplication::topLevelWidgets())
      if (auto* f = dynamic_cast<TWizardForm*>(w); f && f->isVisible()) return f;
    return nullptr;
  }
  // Runs Step every 100 ms while a modal run lasts; a run that does not end is closed.
  static void WhileModal(const std::function<void()>& step) {
    // Has to be called before the modal run, which blocks the test: its event loop is what fires
    // the timer. EndSteps belongs right after the run.
    auto* timer = new QTimer(qApp);
    timer->setInterval(100);
    QObject::connect(timer, &QTimer::timeout, step);
    timer->start();
    // The timer is the context of this call, so deleting it in EndSteps also cancels the pending
    // close, which could otherwise hit the window of a later test.
    QTimer::singleShot(kLimitMs, timer, [] {
      if (TWizardForm* f = Shown()) f->reject();
    });
    QObject::connect(qApp, &QObject::destroyed, timer, &QObject::deleteLater);
    runTimer = timer;
  }
  static void EndSteps() {
    // The step refers to local variables of the test and must not fire once they are gone.
    delete runTimer;
    runTimer = nullptr;
  }
  static void Shot(QWidget* w, const char* name) {
    if (const QByteArray dir = qgetenv("QX_SHOT_DIR"); !dir.isEmpty())
      w->grab().save(QString::fromLocal8Bit(dir) + "/" + name);
  }

  HelperServer server;
  static inline QTimer* runTimer = nullptr;
};

TEST_F(WizardWindow, TheQueryWizardOnAHelperApplicationWithoutItsPageSaysSo) {
  OpenSample();
  // Needed a second time, since OpenSample has replaced the ports set in SetUp.
  ServeHere();
  QString notice;
  WhileModal([&] {
    TWizardForm* f = Shown();
    // The window may not exist yet, or may still be loading; the step just tries again at the next
    // tick.
    if (!f || f->Notice()->isHidden()) return;
    notice = f->Notice()->text();
    Shot(f, "wizard-no-page.png");
    // Ends the modal run, so that RunQueryWizard returns. The text was copied before, while the
    // window surely existed.
    f->reject();
  });
  // True is expected even though the window was rejected.
  EXPECT_TRUE(RunQueryWizard("conn1"));
  EndSteps();
  EXPECT_TRUE(notice.startsWith(kWizardPageMissing)) << notice.toStdString();
  EXPECT_TRUE(notice.endsWith(server.Url("/StartWizard.doms"))) << notice.toStdString();
  ASSERT_FALSE(server.Requests.isEmpty());
  // Only the first request is checked, as the web view may send others after it. The slashes of
  // the wizard's name arrive as %2F.
  EXPECT_TRUE(server.Requests.front().startsWith("/StartWizard.doms?wizardName=%2Fcpn%2FWizards%2FDB%2FQBuilder"))
      << server.Requests.front().toStdString();
}

TEST_F(WizardWindow, ACallbackLinkIsAnsweredInTheTitleAndTheResponseEndsTheWizard) {
  // The title carries the window's size and caption, checked below as 600, 420 and "Grid Wizard".
  // The link's text has %20, and the answer must hold a plain blank.
  server.Pages["/StartWizard.doms"] =
      "<html><head><title>Grid wwidth=\"600\" wheight=\"420\" wtitle=\"Grid Wizard\"</title></head><body>"
      "<a id=\"resolve\" href=\"javascript:qxstudio.resolve$$plain%20text\">resolve</a></body></html>";
  // The command, the element name and the content come back as three results; the blanks around
  // <b>made</b> are not part of the XML result.
  server.Pages["/done.doms"] =
      "<html><body><qx:wizardResponse command=\"insert\" elmName=\"Grid1\"> <b>made</b> "
      "</qx:wizardResponse></body></html>";
  ASSERT_TRUE(WizardServices().CreateWindow);
  std::unique_ptr<TWizardWindow> window = WizardServices().CreateWindow();
  auto* wizard = dynamic_cast<TWizardForm*>(window.get());
  ASSERT_NE(wizard, nullptr);
  EXPECT_EQ(wizard->parentWidget(), form.get()) << "owned by the main window";
  auto* browser = dynamic_cast<TWebWizardBrowser*>(wizard->Browser());
  ASSERT_NE(browser, nullptr);
  wizard->SetCurrentUrl(server.Url("/StartWizard.doms?wizardName=x").toStdString());

  // Each stage waits for the effect of the one before and moves on before it starts its script, so
  // the next tick does not start it twice.
  int stage = 0;
  QString pageTitle;
  WhileModal([&] {
    if (Shown() != wizard) return;
    if (stage == 0 && wizard->DownloadCount() >= 1 && wizard->windowTitle() == "Grid Wizard") {
      Shot(wizard, "wizard-page.png");
      stage = 1;
      browser->View()->page()->runJavaScript("document.getElementById('resolve').click();");
    } else if (stage == 1 && browser->Title().endsWith("$$$plain text")) {
      stage = 2;
      // The value arrives later through the callback; until then pageTitle is empty and stage 2
      // keeps waiting.
      browser->View()->page()->runJavaScript("document.title", [&](const QVariant& v) { pageTitle = v.toString(); });
    } else if (stage == 2 && !pageTitle.isEmpty()) {
      stage = 3;
      browser->View()->page()->runJavaScript("location.href = '/done.doms';");
    }
  });
  window->RunModal();
  EndSteps();
  // Stage 3 together with Accepted shows that the response page ended the run; the time limit
  // would have rejected the window.
  EXPECT_EQ(stage, 3);
  EXPECT_EQ(wizard->width(), 600);
  EXPECT_EQ(wizard->height(), 420);
  EXPECT_TRUE(pageTitle.endsWith("$$$plain text")) << "the page reads the answer: " << pageTitle.toStdString();
  EXPECT_EQ(wizard->result(), QDialog::Accepted);
  EXPECT_EQ(window->ResultXml(), "<b>made</b>");
  EXPECT_EQ(window->ResultText1(), "insert");
  EXPECT_EQ(window->ResultText2(), "Grid1");
}

// A page may have the desktop open only what lies in the studio's own folders.
TEST_F(WizardWindow, PathsOutsideTheStudiosFoldersAreNotOpened) {
  // Leaves only the events of the two calls below to be counted.
  GetEventHandler()->Clear();
  WizardCallbacks().ShellOpen("/etc");
  WizardCallbacks().OpenInDefaultBrowser(user.Native("elsewhere").toStdString());
  ASSERT_EQ(GetEventHandler()->Count(), 2);
  EXPECT_EQ(GetEventHandler()->GetItem(0)->Text(),
            "The wizard asked to open \"/etc\"; only files and folders of the studio are opened");
}

}  // namespace
}  // namespace qx::test
