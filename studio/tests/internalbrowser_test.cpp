/*
 * Drives the browser window and its host container with a real QWebEngineView, on pages from the
 * test data, a temporary folder or a small loopback HTTP server. Loads finish asynchronously, so a
 * test starts a navigation and then runs the event loop, through WaitForLoad or QTest::qWaitFor,
 * before it looks at titles. The window reports to its surroundings through callbacks on the
 * shared object behind GetInternalBrowserHost(), where tests put lambdas that count or record
 * calls. Those lambdas hold references to locals of the test, so the host is emptied once the form
 * that could call them is gone.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <QUrl>
#include <QWebEnginePage>
#include <QWebEngineView>
#include <algorithm>

#include "foundation/testing/testutil.h"
#include "studio/internalbrowser.h"
#include "studio/webbro/wbcontainer.h"

namespace qx {
namespace {

// Waits for the view's next completed load.
bool WaitForLoad(QWebEngineView* view, bool* ok = nullptr) {
  // The spy hears nothing that was emitted before it existed, so call this straight after starting
  // a load, with no event processing in between. On a timeout *ok stays as it was.
  QSignalSpy spy(view, &QWebEngineView::loadFinished);
  if (!spy.wait(60000)) return false;
  if (ok) *ok = spy.front().front().toBool();
  return true;
}

TEST(InternalBrowser, LoadsALocalPageAndReportsItsTitle) {
  TInternalBrowserForm form;
  form.show();
  EXPECT_EQ(form.windowTitle(), "Internal Web Browser");
  QString completed;
  form.OnNavigateComplete = [&](const QString& url, bool) { completed = url; };
  const QString url = QUrl::fromLocalFile(QString::fromStdString(test::DataPath("s1/hello.html"))).toString();
  form.Navigate(url);
  // No event has been processed yet: the address has to be in place as soon as Navigate returns,
  // not when the load ends.
  EXPECT_EQ(form.CurrentUrl(), url);
  EXPECT_EQ(form.URLLine()->text(), url);
  bool ok = false;
  ASSERT_TRUE(WaitForLoad(form.WebBrowser1(), &ok));
  EXPECT_TRUE(ok);
  EXPECT_EQ(form.Title(), "Order entry test page");
  EXPECT_EQ(completed, url);
  EXPECT_EQ(form.URLLine()->text(), url);
}

TEST(InternalBrowser, ShowsNoBorderButKeepsScrollBarsSelectionAndTheBrowsersMenu) {
  TInternalBrowserForm form;
  TDocHostUIInfo info;
  ASSERT_EQ(form.Container()->GetHostInfo(info), THostResult::S_OK);
  EXPECT_EQ(info.cbSize, 20u);
  EXPECT_EQ(info.dwFlags, DOCHOSTUIFLAG_NO3DBORDER | DOCHOSTUIFLAG_THEME);
  EXPECT_EQ(form.Container()->ShowContextMenu(QPoint(5, 5)), THostResult::S_FALSE);
}

struct HostFlagsCase {
  const char* name;
  bool scrollBars, border, selection;
  std::uint32_t flags;
  // Makes googletest print the case's name for a parameter instead of its raw bytes.
  friend std::ostream& operator<<(std::ostream& os, const HostFlagsCase& c) { return os << c.name; }
};

class HostFlags : public testing::TestWithParam<HostFlagsCase> {};

TEST_P(HostFlags, FollowTheSettings) {
  const HostFlagsCase& c = GetParam();
  QWebEngineView view;
  TWBContainer host(&view);
  host.SetShowScrollBars(c.scrollBars);
  host.SetShow3DBorder(c.border);
  host.SetAllowTextSelection(c.selection);
  host.SetHostCss("body{margin:0}");
  TDocHostUIInfo info;
  ASSERT_EQ(host.GetHostInfo(info), THostResult::S_OK);
  EXPECT_EQ(info.dwFlags, c.flags);
  EXPECT_EQ(info.hostCss, "body{margin:0}");
}

// THEME is in every row; a setting that is off adds its own flag: scroll bars SCROLL_NO, border
// NO3DBORDER, selection DIALOG. So "no_selection" (true, true, false) gives DIALOG | THEME.
INSTANTIATE_TEST_SUITE_P(BrowserHost, HostFlags,
                         testing::Values(HostFlagsCase{"defaults", true, true, true, DOCHOSTUIFLAG_THEME},
                                         HostFlagsCase{"information_browser", false, false, false,
                                                       DOCHOSTUIFLAG_SCROLL_NO | DOCHOSTUIFLAG_NO3DBORDER |
                                                           DOCHOSTUIFLAG_DIALOG | DOCHOSTUIFLAG_THEME},
                                         HostFlagsCase{"no_selection", true, true, false,
                                                       DOCHOSTUIFLAG_DIALOG | DOCHOSTUIFLAG_THEME}));

TEST(BrowserHost, OwnPopupMenuAnswersOk) {
  QWebEngineView view;
  TWBContainer host(&view);
  host.SetUseOwnPopupMenu(true);
  EXPECT_EQ(host.ShowContextMenu(QPoint(1, 1)), THostResult::S_OK);  // no menu: nothing shown
  QMenu menu;
  host.SetPopupMenu(&menu);
  // The call has to return while the menu is still open, since nothing here would pick an entry to
  // end it.
  EXPECT_EQ(host.ShowContextMenu(QPoint(1, 1)), THostResult::S_OK);
  menu.close();
  TNulWBContainer plain(&view);
  EXPECT_EQ(plain.ShowContextMenu(QPoint(1, 1)), THostResult::S_FALSE);
  EXPECT_EQ(plain.TranslateUrl(), THostResult::E_FAIL);
}

// A one-page server for the application under test on 127.0.0.1.
class TinyServer {
public:
  TinyServer() {
    // Port 0 lets the system pick a free port, which Url() reads back, so parallel runs do not
    // collide.
    server_.listen(QHostAddress::LocalHost, 0);
    QObject::connect(&server_, &QTcpServer::newConnection, [this] {
      // Takes the pending connections until null comes back, as one signal may find several
      // waiting.
      while (QTcpSocket* s = server_.nextPendingConnection()) {
        // Counts connections, not parsed requests. A browser may open extra ones by itself, such
        // as for an icon, so compare counts with "greater than", not with an exact number.
        ++requests_;
        QObject::connect(s, &QTcpSocket::readyRead, s, [s] {
          s->readAll();
          s->write(
              "HTTP/1.0 200 OK\r\nContent-Type: text/html\r\nConnection: close\r\n\r\n"
              "<html><head><title>Shop start</title></head><body>start</body></html>");
          // The answer has no Content-Length, so the closed connection marks its end.
          // disconnectFromHost() first sends what is still buffered.
          s->disconnectFromHost();
        });
        QObject::connect(s, &QTcpSocket::disconnected, s, &QObject::deleteLater);
      }
    });
  }
  QString Url(const QString& path) const {
    return QString("http://127.0.0.1:%1%2").arg(server_.serverPort()).arg(path);
  }
  int Requests() const { return requests_; }

private:
  QTcpServer server_;
  int requests_ = 0;
};

TEST(InternalBrowser, RefreshRerunsTheTestForAFrameworkAction) {
  TinyServer server;
  int tests = 0;
  auto& host = GetInternalBrowserHost();
  host.TestApplication = [&] { ++tests; };
  host.ServiceExtension = [] { return std::string(); };
  {
    TInternalBrowserForm form;
    form.show();
    form.Navigate(server.Url("/shop/start.doms"));
    ASSERT_TRUE(WaitForLoad(form.WebBrowser1()));
    EXPECT_EQ(form.Title(), "Shop start");
    // For the .doms address the button calls TestApplication during the click itself, so the count
    // is checked without waiting.
    form.HomeButton()->click();
    EXPECT_EQ(tests, 1);

    // Any other page is reloaded.
    form.Navigate(server.Url("/shop/help.html"));
    ASSERT_TRUE(WaitForLoad(form.WebBrowser1()));
    // Read after the page has loaded, so that its own request is not taken for the one of the
    // reload.
    const int before = server.Requests();
    form.HomeButton()->click();
    ASSERT_TRUE(WaitForLoad(form.WebBrowser1()));
    EXPECT_EQ(tests, 1);
    EXPECT_GT(server.Requests(), before);
  }
  host = {};
}

TEST(InternalBrowser, ClosingTellsTheMainWindow) {
  QWidget* closed = nullptr;
  GetInternalBrowserHost().ChildWindowClosed = [&](QWidget* w) { closed = w; };
  // On the heap because the form deletes itself after closing; the QPointer below turns null when
  // that happens, which the raw pointer cannot show.
  auto* form = new TInternalBrowserForm;
  form->show();
  QPointer<TInternalBrowserForm> guard(form);
  EXPECT_EQ(InternalBrowserForm, form);
  form->close();
  EXPECT_EQ(closed, form);
  EXPECT_TRUE(form->Closing());
  // Runs the pending deleteLater() now. Until this line the form is still alive, which the two
  // checks above depend on.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_TRUE(guard.isNull());
  EXPECT_EQ(InternalBrowserForm, nullptr);
  GetInternalBrowserHost() = {};
}

// A link to a file that the host knows as a page preview has the preview
// written before it is shown; history steps, typed addresses, bookmarks of
// the page shown and links to other files leave it alone; Refresh writes it again.
TEST(InternalBrowser, AFollowedLinkToAPagePreviewHasItWrittenFirst) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  const auto write = [&](const QString& name, const QByteArray& text) {
    QFile f(dir.filePath(name));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(text);
  };
  write("a.html",
        "<html><head><title>A</title></head><body><a id='p' href='b.html'>b</a> <a id='o' href='c.html'>c</a>"
        " <a id='m' href='#x'>x</a><p id='x'>x</p></body></html>");
  write("c.html", "<html><head><title>C</title></head><body>c</body></html>");
  // Built with cleanPath and forward slashes because the host compares plain strings; another
  // spelling of the same file would not match.
  const std::string preview = QDir::cleanPath(dir.filePath("b.html")).toStdString();
  std::vector<std::string> asked, written;
  auto& host = GetInternalBrowserHost();
  host.IsPagePreview = [&](const std::string& file) {
    asked.push_back(file);
    return file == preview;
  };
  // The title carries the number of the writing, "B 1" and then "B 2", so the title shown tells
  // which version was loaded. Before the first call b.html does not exist.
  host.WritePagePreview = [&](const std::string& file) {
    written.push_back(file);
    write("b.html", "<html><head><title>B " + QByteArray::number(static_cast<int>(written.size())) +
                        "</title></head><body>b</body></html>");
  };
  {
    TInternalBrowserForm form;
    form.show();
    QWebEngineView* view = form.WebBrowser1();
    const auto shows = [&](const QString& title) {
      // Waits for both conditions, as the title alone could still belong to the page being left.
      return QTest::qWaitFor([&] { return !view->page()->isLoading() && view->title() == title; }, 60000);
    };
    const auto click = [&](const char* id) {
      // The script runs asynchronously in the page, so a wait has to follow each click.
      view->page()->runJavaScript(QString("document.getElementById('%1').click()").arg(id));
    };

    form.Navigate(QUrl::fromLocalFile(dir.filePath("a.html")).toString());
    ASSERT_TRUE(shows("A"));
    // A jump within the page changes neither title nor document, so the fragment of the address is
    // what can be waited for.
    click("m");
    ASSERT_TRUE(QTest::qWaitFor([&] { return view->url().fragment() == "x"; }, 60000));
    click("p");
    ASSERT_TRUE(shows("B 1"));
    EXPECT_EQ(written, std::vector<std::string>{preview});
    form.BackClick();
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return view->url().fileName() == "a.html" && !view->page()->isLoading(); }, 60000));
    form.ForwardClick();
    ASSERT_TRUE(shows("B 1"));
    EXPECT_EQ(written.size(), 1u) << "history shows what was shown";
    form.HomeButton()->click();
    ASSERT_TRUE(shows("B 2"));
    form.Navigate(QUrl::fromLocalFile(dir.filePath("a.html")).toString());
    ASSERT_TRUE(shows("A"));
    click("o");
    ASSERT_TRUE(shows("C"));
    EXPECT_EQ(written.size(), 2u);
    // c.html was asked about but not written: the host's answer decides, and the count above
    // stayed at 2.
    EXPECT_NE(std::find(asked.begin(), asked.end(), QDir::cleanPath(dir.filePath("c.html")).toStdString()),
              asked.end());
    EXPECT_EQ(std::count(asked.begin(), asked.end(), QDir::cleanPath(dir.filePath("a.html")).toStdString()), 0)
        << "typed addresses and bookmarks are not asked about";
  }
  host = {};
}

}  // namespace
}  // namespace qx

#if defined(__SANITIZE_ADDRESS__)
// The browser engine's own code frees some objects through a base of another
// size; that is no fault of ours and would stop every browser test.
extern "C" const char* __asan_default_options() {
  // The sanitizer runtime finds this function by its unmangled C name at start-up; settings in
  // ASAN_OPTIONS still override it.
  return "new_delete_type_mismatch=0";
}
#endif
