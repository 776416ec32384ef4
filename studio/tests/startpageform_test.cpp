// The news window against an announcements responder on 127.0.0.1: it shows
// itself only for a newer announcement, checks once a day at start-up and
// every time from the Help menu.
#include "studio/startpageform.h"

#include <gtest/gtest.h>

#include <QDate>
#include <QSignalSpy>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>
#include <QWebEngineView>

#include "foundation/inifile.h"
#include "foundation/qtstring.h"
#include "foundation/settings.h"
#include "foundation/testing/tempuser.h"
#include "studio/mainform.h"

namespace qx {
namespace {

// Answers every request for the page with a document of the given title.
class AnnouncementServer {
public:
  // Port 0 lets the system pick a free port, which Url() reads back, so parallel runs do not
  // collide.
  AnnouncementServer() {
    server_.listen(QHostAddress::LocalHost, 0);
    QObject::connect(&server_, &QTcpServer::newConnection, [this] {
      // One signal may stand for several waiting connections, so the queue is emptied until it
      // gives null.
      while (QTcpSocket* s = server_.nextPendingConnection()) {
        QObject::connect(s, &QTcpSocket::readyRead, s, [this, s] {
          const QByteArray request = s->readAll();
          // Other requests, such as one for an icon, get the same answer but are not counted, so
          // the count stands for loads of the page itself.
          if (request.startsWith("GET /news.htm")) ++pageRequests;
          const QByteArray body = "<html><head><title>" + Title.toUtf8() + "</title></head><body>news</body></html>";
          s->write("HTTP/1.0 200 OK\r\nContent-Type: text/html\r\nConnection: close\r\n\r\n" + body);
          // The answer carries no length, so closing the connection marks its end.
          // disconnectFromHost first sends what is still to be written.
          s->disconnectFromHost();
        });
        QObject::connect(s, &QTcpSocket::disconnected, s, &QObject::deleteLater);
      }
    });
  }
  QString Url() const { return QString("http://127.0.0.1:%1/news.htm").arg(server_.serverPort()); }

  // Read when a request comes in, so a test may set it after the window exists and change it
  // between two loads.
  QString Title;
  int pageRequests = 0;

private:
  QTcpServer server_;
};

class NewsCheck : public testing::Test {
protected:
  void SetUp() override {
    // The address and the failure flag outlive a single test. They are set before the form is made
    // and put back in TearDown, after the form is gone.
    savedAddress = AnnouncementsAddress();
    SetAnnouncementsAddress(server.Url());
    AnnouncementCheckFailed = false;
    TMainFormHooks hooks;
    // Empty hooks keep the main window from opening these windows itself when it is shown, so each
    // check in a test is one the test started.
    hooks.ShowFirstAid = [] {};
    hooks.ShowStartPage = [] {};
    form = std::make_unique<TMainForm>(nullptr, TMainFormProject{}, std::move(hooks));
    form->show();
  }
  void TearDown() override {
    form.reset();
    SetAnnouncementsAddress(savedAddress);
    AnnouncementCheckFailed = false;
  }
  // Runs the check and waits until the window has dealt with the page.
  void Check(bool onceADay, bool expectLoad = true) {
    // When no load is expected there is no signal to wait for. The pause leaves time for an
    // unwanted request to reach the server, where the count would show it.
    if (!expectLoad) {
      form->ShowStartPage(onceADay);
      QTest::qWait(300);
      return;
    }
    form->ShowStartPage(onceADay);
    ASSERT_NE(StartPageForm, nullptr);
    // StartPageForm may be null until ShowStartPage has run, so the spy is attached after the
    // call. The long limit allows for a slow start of the web engine.
    QSignalSpy loaded(StartPageForm->WebBrowser1(), &QWebEngineView::loadFinished);
    ASSERT_TRUE(loaded.wait(60000));
    QCoreApplication::processEvents();
  }
  std::string OnlyOnce(const char* key) { return ReadIniString("OnlyOnce", key, "<none>"); }
  bool Shown() const { return StartPageForm && StartPageForm->isVisible(); }
  static std::string Today() { return QDate::currentDate().toString("yyyy.MM.dd").toStdString(); }

  test::TempUser user;
  AnnouncementServer server;
  QString savedAddress;
  std::unique_ptr<TMainForm> form;
};

TEST_F(NewsCheck, NewerAnnouncementShowsTheWindowAndIsStored) {
  // The stored number 2 is below the 3 in the title, so the window shows itself and 3 is stored in
  // its place.
  WriteIniInteger("OnlyOnce", "Announcement Number", 2);
  server.Title = "QX Application Studio Announcement #3 New";
  Check(true);
  EXPECT_TRUE(Shown());
  EXPECT_EQ(StartPageForm->windowTitle(), "News and Announcements");
  EXPECT_EQ(StartPageForm->size(), QSize(824, 464));
  EXPECT_EQ(OnlyOnce("Announcement Number"), "3");
  EXPECT_EQ(OnlyOnce("Last Check For Announcement"), Today());
}

TEST_F(NewsCheck, SeenAnnouncementKeepsTheWindowHidden) {
  // Equal is not newer: the stored 3 against #3 keeps the window hidden.
  WriteIniInteger("OnlyOnce", "Announcement Number", 3);
  server.Title = "QX Application Studio Announcement #3 New";
  Check(true);
  EXPECT_FALSE(Shown());
  EXPECT_EQ(OnlyOnce("Announcement Number"), "3");
}

// The first check stores today's date, which holds back the second. The count staying at 1 proves
// that the page was not even asked for.
TEST_F(NewsCheck, SecondStartOnTheSameDayDoesNotCheck) {
  server.Title = "QX Application Studio Announcement #1 First";
  Check(true);
  EXPECT_EQ(server.pageRequests, 1);
  Check(true, false);
  EXPECT_EQ(server.pageRequests, 1);
  EXPECT_EQ(OnlyOnce("Announcement Number"), "1");
}

TEST_F(NewsCheck, HelpMenuChecksEveryTimeAndShowsAnyAnnouncement) {
  // Both reasons to stay hidden at start-up are set up, a higher number seen and a check made
  // today. The menu command must pass over both, twice in a row.
  WriteIniInteger("OnlyOnce", "Announcement Number", 5);
  WriteIniString("OnlyOnce", "Last Check For Announcement", Today());
  server.Title = "QX Application Studio Announcement #1 Old";
  for (int i = 1; i <= 2; ++i) {
    ASSERT_TRUE(form->ExecuteCommand("actOpenStartPage"));
    ASSERT_NE(StartPageForm, nullptr);
    QSignalSpy loaded(StartPageForm->WebBrowser1(), &QWebEngineView::loadFinished);
    ASSERT_TRUE(loaded.wait(60000));
    EXPECT_EQ(server.pageRequests, i);
    EXPECT_TRUE(Shown());
    // Closed so that Shown() in the next round proves the window was opened again.
    StartPageForm->close();
  }
  // Another kind of title is no announcement.
  server.Title = "Maintenance";
  // A title without an announcement number keeps the window hidden even when the check was asked
  // for by hand.
  form->ShowStartPage(false);
  QSignalSpy loaded(StartPageForm->WebBrowser1(), &QWebEngineView::loadFinished);
  ASSERT_TRUE(loaded.wait(60000));
  EXPECT_FALSE(Shown());
}

TEST_F(NewsCheck, NoPageShowsNothingAndStillRecordsTheDay) {
  // Listening and closing again yields a port that was free a moment ago, so the connection is
  // refused at once and needs no outside network.
  QTcpServer closed;
  ASSERT_TRUE(closed.listen(QHostAddress::LocalHost, 0));
  const quint16 port = closed.serverPort();
  closed.close();  // nothing answers there
  SetAnnouncementsAddress(QString("http://127.0.0.1:%1/news.htm").arg(port));
  // loadFinished also comes for a load that failed, so the same wait works here. The day is stored
  // all the same, while the number is left unwritten.
  Check(true);
  EXPECT_FALSE(Shown());
  EXPECT_TRUE(AnnouncementCheckFailed);
  EXPECT_EQ(OnlyOnce("Last Check For Announcement"), Today());
  EXPECT_EQ(OnlyOnce("Announcement Number"), "<none>");
}

// Three outcomes: the number after "#", 0 when no digits follow it, and -1 when the title is not
// of this kind at all.
TEST(Announcement, NumberOfTheTitle) {
  EXPECT_EQ(AnnouncementNumber("QX Application Studio Announcement #3 New"), 3);
  EXPECT_EQ(AnnouncementNumber("QX Application Studio Announcement #12 "), 12);
  EXPECT_EQ(AnnouncementNumber("QX Application Studio Announcement #x New"), 0);
  EXPECT_EQ(AnnouncementNumber("Announcements"), -1);
}

}  // namespace
}  // namespace qx
