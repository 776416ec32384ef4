/*
 * Publishes to a real FTP server process on the loopback address, then checks the files on disk,
 * the messages the view recorded and the commands the server logged. The fixture starts the server
 * and points the configuration at it before a test begins. A publishing test writes its build
 * lists, prepares a run, attaches a recording view, refreshes the list and lets RunToEnd drive the
 * run to its end, after which results may be read. The remaining tests talk to the client
 * directly, or check login settings and path joining with no server at all.
 */
#include <gtest/gtest.h>

#include <QFileInfo>
#include <QProcess>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <map>
#include <memory>
#include <sstream>

#include "deploy/publish/ftpclient.h"
#include "deploy/publish/publishrun.h"
#include "deploy/publish/publishsettings.h"
#include "deploy/publish/publishworker.h"
#include "deploy/tests/publishfixture.h"
#include "foundation/secretstore.h"

namespace qx {
namespace {

using test::PublishTest;
using test::RecordingPublishView;
using test::TListRow;

// Debian's FTP server module on 127.0.0.1 and a free port, serving a temporary folder.
class FtpServer {
public:
  // Returns early with ready_ still false if no port can be had or the process does not start, so
  // a caller has to check Ready() before relying on the server.
  FtpServer(const QString& user, const QString& password) {
    QTcpServer probe;
    if (!probe.listen(QHostAddress::LocalHost, 0)) return;
    port_ = probe.serverPort();
    // The probe has to let go of the port before the server process can bind it.
    probe.close();
    proc_.setProgram("/usr/bin/python3");
    // "-w" grants write access, without which uploads and deletions would be refused. "-D" turns
    // on debug logging, which puts the client's commands into the output that UploadModes() and
    // the proxy test search.
    proc_.setArguments({"-m", "pyftpdlib", "-i", "127.0.0.1", "-p", QString::number(port_), "-w", "-d", root_.path(),
                        "-u", user, "-P", password, "-D"});
    // Logging goes to standard error; merging the channels lets readAll() in Log() pick it up.
    proc_.setProcessChannelMode(QProcess::MergedChannels);
    proc_.start();
    if (!proc_.waitForStarted(5000)) return;
    // A started process is not yet a listening one, so the port is polled. Each of the 200 tries
    // waits at most 100 ms and then sleeps 50 ms, which gives up after about 30 seconds.
    for (int i = 0; i < 200 && !ready_; ++i) {
      QTcpSocket s;
      s.connectToHost(QHostAddress::LocalHost, port_);
      ready_ = s.waitForConnected(100);
      if (!ready_) QThread::msleep(50);
    }
  }
  // Asks the process to stop first and kills it if it is still there after 3 seconds. Waiting here
  // means the process has normally ended before its QProcess and folder are destroyed.
  ~FtpServer() {
    if (proc_.state() != QProcess::NotRunning) {
      proc_.terminate();
      if (!proc_.waitForFinished(3000)) {
        proc_.kill();
        proc_.waitForFinished(3000);
      }
    }
  }
  bool Ready() const { return ready_; }
  int Port() const { return port_; }
  QString Path(const QString& rel) const { return root_.path() + "/" + rel; }
  // The marker "<missing>" keeps an absent file apart from an empty one, which reads as "".
  std::string Read(const QString& rel) const {
    QFile f(Path(rel));
    if (!f.open(QIODevice::ReadOnly)) return "<missing>";
    return f.readAll().toStdString();
  }
  void Put(const QString& rel, const QByteArray& data) const {
    // QFile does not create parent folders, so "site/app/old.htm" needs "site/app" made first.
    QDir().mkpath(QFileInfo(Path(rel)).path());
    QFile f(Path(rel));
    f.open(QIODevice::WriteOnly);
    f.write(data);
  }
  // Reading drains the process's output, so the pieces are gathered in log_ and each call returns
  // everything logged so far.
  std::string Log() {
    log_ += proc_.readAll().toStdString();
    return log_;
  }
  // The transfer type ('A' or 'I') in force when each file was stored, by file name.
  std::map<std::string, char> UploadModes() {
    // Replays the log in order, since a TYPE command stays in force until the next one. Both
    // search strings are 8 characters long: in "<- TYPE A" the letter is at t + 8, and "<- STOR
    // a.jar" yields the key "a.jar". A STOR before the first TYPE counts as 'I', and a name stored
    // twice keeps its last mode.
    std::map<std::string, char> modes;
    char type = 'I';
    std::istringstream in(Log());
    for (std::string line; std::getline(in, line);) {
      const size_t t = line.find("<- TYPE ");
      if (t != std::string::npos) type = line[t + 8];
      const size_t s = line.find("<- STOR ");
      if (s != std::string::npos) modes[line.substr(s + 8)] = type;
    }
    return modes;
  }

private:
  // Declared before proc_, so it is destroyed after it and the folder outlives the process serving
  // it.
  QTemporaryDir root_;
  std::string log_;
  QProcess proc_;
  int port_ = 0;
  bool ready_ = false;
};

class FtpPublishTest : public PublishTest {
protected:
  void SetUp() override {
    PublishTest::SetUp();
    // A skip leaves SetUp at once with server still null; TearDown runs all the same, and
    // resetting a null pointer there does nothing.
    if (!QFileInfo::exists("/usr/bin/python3")) GTEST_SKIP() << "no /usr/bin/python3";
    // Has to come before StoreConfigSecret() below, so that the password goes into this in-memory
    // store.
    SetSecretStore(std::make_unique<TMemorySecretStore>());
    server = std::make_unique<FtpServer>("publisher", "pw-for-test");
    ASSERT_TRUE(server->Ready()) << server->Log();
    config->SetSubValue("publish-type", "ftp");
    config->SetSubValue("ftp-address", "127.0.0.1");
    config->SetSubValue("ftp-port", std::to_string(server->Port()));
    config->SetSubValue("ftp-user", "publisher");
    config->SetSubValue("PASV-mode", "true");
    StoreConfigSecret(*config, "ftp-password", "pw-for-test");
  }
  // Undoes SetUp in reverse order: the server, then the secret store, then the base fixture.
  void TearDown() override {
    server.reset();
    SetSecretStore(nullptr);
    PublishTest::TearDown();
  }
  std::unique_ptr<FtpServer> server;
};

TEST_F(FtpPublishTest, UploadsTheCheckedFilesInTheModeOfTheirExtension) {
  config->SetSubValue("ftp-publish-dir", "site/app");
  // Both files are on the server beforehand. The run has to remove old.htm, which a row below
  // names, and leave keep.htm, which no row mentions.
  server->Put("site/app/old.htm", "old");
  server->Put("site/app/keep.htm", "theirs");
  WriteLists({
      {"notes.TXT", true, false, false, false, false, "a\r\nb\r\n"},
      {"logo.bin", true, false, false, false, false, "x\r\ny"},
      {"Makefile", true, false, false, false, false, "m\r\n"},
      {"WEB-INF\\lib\\deep\\a.jar", true, false, false, false, false, "jar\r\n"},
      {"old.htm", false, true, true, false, false, nullptr},
      {"same.htm", false, true},
  });
  TPublish run(config);
  ASSERT_TRUE(run.Prepare());
  RecordingPublishView view;
  run.SetView(&view);
  run.RefreshList();
  EXPECT_EQ(run.Root()->FileName, "site/app");
  ASSERT_TRUE(RunToEnd(run, view, 60000));

  EXPECT_EQ(view.offThreadCalls, 0);
  EXPECT_TRUE(view.errors.empty()) << view.errors.front();
  // Binary keeps every byte; the text file went in ASCII mode.
  const auto modes = server->UploadModes();
  // The extension decides the mode whatever its case: ".TXT" gives 'A', while ".bin", ".jar" and a
  // name without an extension give 'I'. The key "a.jar" has no folder because the name is sent
  // bare, after the client has moved into the target folder.
  EXPECT_EQ(modes,
            (std::map<std::string, char>{{"notes.TXT", 'A'}, {"logo.bin", 'I'}, {"Makefile", 'I'}, {"a.jar", 'I'}}))
      << server->Log();
  // Only its presence is checked, because an ASCII transfer may change the line ends; the binary
  // files below are compared byte for byte.
  EXPECT_NE(server->Read("site/app/notes.TXT"), "<missing>");
  EXPECT_EQ(server->Read("site/app/logo.bin"), "x\r\ny");
  EXPECT_EQ(server->Read("site/app/Makefile"), "m\r\n");
  EXPECT_EQ(server->Read("site/app/WEB-INF/lib/deep/a.jar"), "jar\r\n");
  EXPECT_EQ(server->Read("site/app/old.htm"), "<missing>");
  EXPECT_EQ(server->Read("site/app/keep.htm"), "theirs");
  EXPECT_EQ(server->Read("site/app/same.htm"), "<missing>");
  EXPECT_EQ(view.steps.front(), "Connect");
  EXPECT_EQ(view.selectedSteps.back(), 3);
  // Stops the test here if there are too few messages, so that index 1 below is within the vector.
  ASSERT_GE(view.connection.size(), 3u);
  EXPECT_EQ(view.connection.front(), "Connecting...");
  EXPECT_EQ(view.connection[1], "Connected");
  EXPECT_EQ(view.connection.back(), "Disconnected");
  // A list object separate from the run's own is asked: the uploaded file is flagged as published
  // and the removed one is not.
  TBuildList saved(blkProject, webApp);
  EXPECT_TRUE(saved.Find("notes.TXT")->Published);
  EXPECT_FALSE(saved.Find("old.htm")->Published);
}

TEST_F(FtpPublishTest, AWrongPasswordEndsTheRunWithTheLoginMessage) {
  // Replaces the password stored in SetUp, while the server still expects the first one.
  StoreConfigSecret(*config, "ftp-password", "wrong");
  WriteLists({{"a.htm"}});
  TPublish run(config);
  ASSERT_TRUE(run.Prepare());
  RecordingPublishView view;
  run.SetView(&view);
  run.RefreshList();
  ASSERT_TRUE(RunToEnd(run, view, 60000));
  ASSERT_FALSE(view.errorBoxes.empty());
  EXPECT_EQ(view.errorBoxes.front(), "Error Login Failed: Invalid UserID, Password or Home Directory Inaccesable.");
  EXPECT_EQ(view.connection.back(), "Disconnected");
  EXPECT_EQ(server->Read("a.htm"), "<missing>");
}

TEST_F(FtpPublishTest, AUserAtHostProxyIsLoggedIntoAsTheUserAtTheTarget) {
  // The "proxy" is the test server, which knows the user by the name the proxy receives.
  server = std::make_unique<FtpServer>("publisher@files.example.org", "pw-for-test");
  ASSERT_TRUE(server->Ready()) << server->Log();
  config->SetSubValue("ftp-address", "files.example.org");
  config->SetSubValue("ftp-port", "");
  config->SetSubValue("ftp-use-proxy", "true");
  config->SetSubValue("ftp-proxy-type", "UserSite");
  config->SetSubValue("ftp-proxy", "127.0.0.1");
  config->SetSubValue("ftp-proxy-port", std::to_string(server->Port()));
  WriteLists({{"a.htm", true, false, false, false, false, "via proxy"}});
  TPublish run(config);
  ASSERT_TRUE(run.Prepare());
  RecordingPublishView view;
  run.SetView(&view);
  run.RefreshList();
  ASSERT_TRUE(RunToEnd(run, view, 60000));
  EXPECT_TRUE(view.errors.empty()) << view.errors.front();
  EXPECT_EQ(server->Read("a.htm"), "via proxy") << server->Log();
  EXPECT_NE(server->Log().find("USER publisher@files.example.org"), std::string::npos) << server->Log();
}

TEST_F(FtpPublishTest, ProxyTypesBeyondUserAtHostAreRefusedWithAMessage) {
  config->SetSubValue("ftp-use-proxy", "true");
  config->SetSubValue("ftp-proxy", "127.0.0.1");
  // Each type gets its own run and view, so errorBoxes.front() is the message for that type and
  // not one left from an earlier pass.
  for (const char* type : {"Open", "Site", "UserPass"}) {
    config->SetSubValue("ftp-proxy-type", type);
    WriteLists({{"a.htm"}});
    TPublish run(config);
    ASSERT_TRUE(run.Prepare());
    RecordingPublishView view;
    run.SetView(&view);
    run.RefreshList();
    ASSERT_TRUE(RunToEnd(run, view, 60000));
    ASSERT_FALSE(view.errorBoxes.empty()) << type;
    EXPECT_EQ(view.errorBoxes.front(), std::string("Error FTP proxies of the type \"") + type +
                                           "\" are not supported; choose \"UserSite\" or turn \"Use Proxy\" off to "
                                           "publish directly.");
    // The address and port from SetUp still lead to the working server, so an absent file shows
    // that a refused proxy does not turn into a direct upload.
    EXPECT_EQ(server->Read("a.htm"), "<missing>");
  }
}

TEST_F(FtpPublishTest, TheClientMakesFoldersAndReportsMissingOnes) {
  auto ftp = MakeFtpClient();
  TFtpLogin login;
  login.Host = "127.0.0.1";
  login.Port = server->Port();
  login.User = "publisher";
  login.Password = "pw-for-test";
  ftp->Connect(login);
  EXPECT_EQ(ftp->CurrentDir(), "/");
  // Written as a try block instead of EXPECT_THROW because the reply code is examined too; 550 is
  // FTP's reply for a file or folder that is unavailable.
  try {
    ftp->ChangeDir("nowhere");
    ADD_FAILURE() << "a missing folder was entered";
  } catch (const EFtpReplyError& e) {
    EXPECT_EQ(e.Code(), 550);
  }
  ftp->MakeDir("made");
  ftp->ChangeDir("made");
  EXPECT_EQ(ftp->CurrentDir(), "/made");
  // A local file that cannot be read has to raise as well, before the connection is closed below.
  EXPECT_THROW(ftp->Upload("/nonexistent/file", "x", false), std::runtime_error);
  // A name that would end the command line early never reaches the server.
  EXPECT_THROW(ftp->MakeDir("a\r\nDELE x"), EFtpReplyError);
  ftp->Quit();
  EXPECT_TRUE(QFileInfo(server->Path("made")).isDir());
}

TEST(FtpPublishSettings, EmptyUserAndBadPortFallBackToTheDefaults) {
  test::TempUser user;
  auto project = MakeNode<TProject>();
  TDepConfig* config = project->DepConfigs().AddNew("C");
  config->SetSubValue("ftp-port", "abc");
  TPublish run(config);
  // The worker is built but not started; Login() and AsciiMode() work from the configuration
  // alone.
  TFtpPubThread worker(run, config);
  EXPECT_EQ(worker.Login().User, "Anonymous");
  // "abc" is no number, so the standard FTP port is used.
  EXPECT_EQ(worker.Login().Port, 21);
  EXPECT_FALSE(worker.Login().Passive);
  // The mode follows the last extension of a full path, ignoring case; with no extension the
  // answer is binary.
  EXPECT_TRUE(worker.AsciiMode("Z:\\a\\b.TXT"));
  EXPECT_FALSE(worker.AsciiMode("Z:\\a\\b"));
}

TEST(FtpPaths, JoinResolvesDotsAndNeverClimbsAboveTheRoot) {
  EXPECT_EQ(JoinFtpPath("/home/me", "a/b"), "/home/me/a/b");
  EXPECT_EQ(JoinFtpPath("/home/me", "/abs"), "/abs");
  // Two ".." steps take /home/me to the root, the third has no further effect, and x is then
  // added, giving "/x".
  EXPECT_EQ(JoinFtpPath("/home/me", "../../../x"), "/x");
  EXPECT_EQ(JoinFtpPath("/", ""), "/");
  // The trailing slashes and the "." step disappear, so equal folders compare as equal strings.
  EXPECT_EQ(JoinFtpPath("/a/", "./b/"), "/a/b");
}

}  // namespace
}  // namespace qx
