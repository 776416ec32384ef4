// The local test server: the files of its private base, its ports, its java
// command line, and a real Tomcat that starts, serves and stops.
#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QProcess>
#include <QTcpServer>
#include <QTest>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "deploy/server/console.h"
#include "deploy/server/localserver.h"
#include "deploy/tests/serverfixture.h"
#include "foundation/eventlog.h"
#include "foundation/strutils.h"

namespace qx {
namespace {

// Expected texts are stored files under b3/ in the test data, so a deliberate change to a
// generated file needs its golden file changed with it.
std::string Golden(const std::string& name) {
  return test::ReadNative(ToQString(test::DataPath("b3/" + name)));
}

TEST(ServerFilesTest, FixedFilesOfTheBaseAreTheGoldenTexts) {
  // The service port comes first and the shutdown port second; ports.txt takes the set in the
  // order service, shutdown, debug, console. Swapping two numbers would still compile, and the
  // golden texts catch it.
  EXPECT_EQ(LocalServerXml(18080, 19080, "SHUTDOWN"), Golden("server.xml"));
  EXPECT_EQ(PortsFileText({18080, 19080, 17080, 16080}), Golden("ports.txt"));
  EXPECT_EQ(ShutdownWhenIdleXml(20, 19080), Golden("ShutdownWhenIdle.xml"));
  EXPECT_EQ(WaitForDeployHtml(), Golden("WaitForDeploy.htm"));
}

TEST(ServerFilesTest, ShutdownWordIsTheSettingAndIsEscaped) {
  // The word lands inside a double-quoted attribute, so a raw quote would end it early: a"<&b has
  // to come out as a&quot;&lt;&amp;b.
  const std::string xml = LocalServerXml(1, 2, "a\"<&b");
  EXPECT_NE(xml.find("shutdown=\"a&quot;&lt;&amp;b\""), std::string::npos) << xml;
  // An empty setting means the default word. The setting outlives the test, so the last line
  // clears it again for tests that expect SHUTDOWN in a written server.xml.
  SetHelperTomcatShutdownWord("");
  EXPECT_EQ(HelperTomcatShutdownWord(), "SHUTDOWN");
  SetHelperTomcatShutdownWord("Other-Word");
  EXPECT_EQ(HelperTomcatShutdownWord(), "Other-Word");
  SetHelperTomcatShutdownWord("");
}

TEST(ServerFilesTest, DerbyContextNamesTheNativeSampleFolder) {
  // The studio's form of the path goes in and the native one comes out: the drive Z: is dropped,
  // backslashes become slashes and the sample's folder is appended to the projects folder.
  EXPECT_EQ(DerbyContextXml("Z:\\home\\me\\Projects\\"),
            "<Context path=\"/_derby\" docBase=\"/home/me/Projects/samples/.derby/.webapp\" reloadable=\"false\"/>");
}

struct PortsFileCase {
  const char* name;
  const char* text;  // nullptr: no file
  TServerPorts expected;
};
// googletest finds this by argument-dependent lookup and prints the case's name; without it a
// failure would show the struct as raw bytes.
void PrintTo(const PortsFileCase& c, std::ostream* os) {
  *os << c.name;
}

class PortsFileTest : public ::testing::TestWithParam<PortsFileCase> {};

TEST_P(PortsFileTest, ReadsEachPortOrMinusOne) {
  const PortsFileCase& c = GetParam();
  QTemporaryDir dir;
  const QString file = dir.path() + "/ports.txt";
  // A null text leaves the file out altogether, which is a different case from a file with nothing
  // usable in it.
  if (c.text) test::WriteNative(file, c.text);
  // ReadPortsFile is given the studio's form of the path, so the native temporary path is
  // converted first.
  EXPECT_EQ(ReadPortsFile(FromNativePath(file.toStdString())), c.expected);
}

// Keys match in either letter case and in changed order, with LF or CRLF, and the last line may
// lack its line end. Values are trimmed, so " 3 " gives 3, while "x1" is no number and gives -1. A
// missing key costs its own port alone: the third case still reads debug.
INSTANTIATE_TEST_SUITE_P(
    Cases, PortsFileTest,
    ::testing::Values(PortsFileCase{"all", "service=1\r\nshutdown=2\r\ndebug=3\r\nconsole=4\r\n", {1, 2, 3, 4}},
                      PortsFileCase{"lfOnlyAnyOrder", "console=4\nSERVICE=1\ndebug=3\nshutdown=2", {1, 2, 3, 4}},
                      PortsFileCase{"missingAndMalformed", "service=x1\r\ndebug= 3 \r\n", {-1, -1, 3, -1}},
                      PortsFileCase{"noFile", nullptr, {-1, -1, -1, -1}}));

TEST(ServerFilesTest, ServerXmlPortTextIsTheTextUpToTheQuote) {
  QTemporaryDir dir;
  const QString file = dir.path() + "/server.xml";
  // A second quoted attribute follows the port on the same line, so reading up to the last quote
  // instead of the next one would return too much.
  test::WriteNative(file, "<?xml?>\r\n<Server port=\"19085\" shutdown=\"X\">\r\n");
  EXPECT_EQ(ServerXmlPortText(FromNativePath(file.toStdString())), "19085");
  // A file without a port attribute and a file that does not exist both give the empty text, so a
  // caller cannot tell the two apart from the result.
  test::WriteNative(file, "<Server shutdown=\"X\">");
  EXPECT_EQ(ServerXmlPortText(FromNativePath(file.toStdString())), "");
  EXPECT_EQ(ServerXmlPortText(FromNativePath((dir.path() + "/none.xml").toStdString())), "");
}

struct JavaCase {
  const char* name;
  // Zero stands for no debugging: neither -Xdebug nor -Xrunjdwp is put in front.
  int debugPort;
  // The heap is text in megabytes, "256" becoming -Xmx256M. Both "" and "0" leave the option out,
  // so java keeps its own default.
  const char* heap;
  std::vector<std::string> head;  // the arguments that start the list
};
void PrintTo(const JavaCase& c, std::ostream* os) {
  *os << c.name;
}

class JavaArgumentsTest : public ::testing::TestWithParam<JavaCase> {};

TEST_P(JavaArgumentsTest, StartsWithDebugAndHeapAndEndsWithTheBootstrap) {
  const JavaCase& c = GetParam();
  // The fields are, in order, debug port, heap, Tomcat folder, library folder and base folder. The
  // folders are given in the studio's form with a closing backslash, and the arguments must hold
  // them without drive or closing slash.
  TJavaLaunch launch{c.debugPort, c.heap, "Z:\\usr\\share\\tomcat10\\", "Z:\\lib\\", "Z:\\base\\b1\\"};
  const std::vector<std::string> args = JavaArguments(launch);
  // Seven is the length of the fixed tail compared below. The fatal check keeps both the indexing
  // of the head and args.end() - 7 inside the list.
  ASSERT_GE(args.size(), c.head.size() + 7);
  // The head is compared as a prefix and what lies between head and tail is left open, which is
  // why a case may list just its first argument.
  for (size_t i = 0; i < c.head.size(); ++i) EXPECT_EQ(args[i], c.head[i]) << i;
  // The command word has to be last, as the stop script is made from the same list by replacing
  // that one element. With catalina.base given as ".", java must be run with the base as its
  // working directory.
  const std::vector<std::string> tail(args.end() - 7, args.end());
  EXPECT_EQ(tail, (std::vector<std::string>{
                      "-classpath",
                      "/usr/share/tomcat10/bin/bootstrap.jar:/usr/share/tomcat10/bin/tomcat-juli.jar:"
                      "/lib/cpn/vessar/RelDB/drivers/*",
                      "-Dcatalina.base=.", "-Dcatalina.home=/usr/share/tomcat10", "-Djava.io.tmpdir=/base/b1/temp",
                      "org.apache.catalina.startup.Bootstrap", "start"}));
  // Java 17 refuses the endorsed folders; they never reach its command line.
  for (const std::string& a : args) EXPECT_EQ(a.find("endorsed"), std::string::npos) << a;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, JavaArgumentsTest,
    ::testing::Values(JavaCase{"debugAndHeap",
                               17080,
                               "256",
                               {"-Xdebug", "-Xrunjdwp:transport=dt_socket,server=y,address=127.0.0.1:17080,suspend=n",
                                "-Xmx256M", "-Denable.xmldata.writing=true", "-Drunning.for.qxstudio=true"}},
                      JavaCase{
                          "zeroHeapIsNone", 0, "0", {"-Denable.xmldata.writing=true", "-Drunning.for.qxstudio=true"}},
                      JavaCase{"emptyHeap", 0, "", {"-Denable.xmldata.writing=true"}}));

// --- ports and the private base -------------------------------------------------------------------------

class LocalServerTest : public test::ServerTest {
protected:
  // The relative name is appended as it is, so Base() has to end with a slash.
  std::string BaseFile(const QString& rel) { return test::ReadNative(Base() + rel); }
  // Another base beside the project's, with a ports.txt or a server.xml.
  void OtherBase(const QString& name, const QString& rel, const std::string& text) {
    // Going one folder up from the project's base puts the new one among its siblings, where
    // ChooseFreePorts looks for ports already given out.
    test::WriteNative(QFileInfo(Base() + "..").absoluteFilePath() + "/" + name + "/" + rel, text);
  }
  // A port set moves as a whole, so the expected result is the four bases raised by one and the
  // same n.
  TServerPorts Offset(int n) const {
    return {bases.service + n, bases.shutdown + n, bases.debug + n, bases.console + n};
  }
  std::string PortsText(const TServerPorts& p) { return PortsFileText(p); }
};

TEST_F(LocalServerTest, FreshBaseTakesTheBases) {
  // With no sibling base and nothing listening, offset 0 is free and the bases come back
  // unchanged.
  EXPECT_EQ(TWizTomcat::ChooseFreePorts(PathOrganizer().GetTomcatBaseDir()), bases);
}

TEST_F(LocalServerTest, PortsOfOtherBasesShiftAllFourTogether) {
  // This sibling claims the whole set at offset 0, so offset 1 is the first one left.
  OtherBase("AAAA0001", "ports.txt", PortsText(bases));
  EXPECT_EQ(TWizTomcat::ChooseFreePorts(PathOrganizer().GetTomcatBaseDir()), Offset(1));
  // A base with only a server.xml holds its shutdown port.
  OtherBase("AAAA0002", "conf/server.xml", LocalServerXml(1, bases.shutdown + 1, "W"));
  // The second sibling claims just the shutdown port of offset 1. One port in use is enough to
  // refuse the whole set, hence offset 2 and not a mix of offsets.
  EXPECT_EQ(TWizTomcat::ChooseFreePorts(PathOrganizer().GetTomcatBaseDir()), Offset(2));
}

TEST_F(LocalServerTest, AListeningPortShiftsAllFourTogether) {
  // No connection has to be accepted; a listening socket is enough to make a port count as taken.
  // Both sockets live until the end of the test, so offset 0 stays blocked by its shutdown port
  // while offset 1 is blocked by its console port.
  QTcpServer busy;
  ASSERT_TRUE(busy.listen(QHostAddress::LocalHost, static_cast<quint16>(bases.shutdown)));
  EXPECT_EQ(TWizTomcat::ChooseFreePorts(PathOrganizer().GetTomcatBaseDir()), Offset(1));
  QTcpServer busy2;
  ASSERT_TRUE(busy2.listen(QHostAddress::LocalHost, static_cast<quint16>(bases.console + 1)));
  EXPECT_EQ(TWizTomcat::ChooseFreePorts(PathOrganizer().GetTomcatBaseDir()), Offset(2));
}

TEST_F(LocalServerTest, WhenEveryOffsetIsTakenTheBasesAreUsed) {
  // Offsets 0 to 50 are the 51 sets tried. Each file names a service port and nothing else, and
  // that already rules its set out.
  for (int n = 0; n <= 50; ++n)
    OtherBase(QString("B%1").arg(n), "ports.txt", "service=" + std::to_string(bases.service + n) + "\r\n");
  // With no set left the choice falls back to the bases instead of reporting a failure; whether
  // they can be used is for the start to find out.
  EXPECT_EQ(TWizTomcat::ChooseFreePorts(PathOrganizer().GetTomcatBaseDir()), bases);
}

TEST_F(LocalServerTest, StartWritesThePrivateBaseButLaunchesNothingWhileItsOwnServerRuns) {
  // No Java to launch Tomcat with here: only the base files are written.
  UseTomcat(test::kDebianTomcat, user.Native("nowhere").toStdString());
  // The base has a server.xml naming its shutdown port: the other ports follow from it, and
  // the studio's own server answers on the service port.
  test::WriteNative(Base() + "conf/server.xml", LocalServerXml(1, bases.shutdown, "W"));
  // The other ports are derived from the shutdown port by steps of 1000: a shutdown port of 19080
  // gives service 18080, debug 17080 and console 16080. The service port 1 written in server.xml
  // is not used.
  auto own = OwnServerOn(bases.shutdown - 1000);
  ASSERT_TRUE(own->Listening());
  TWizTomcat server;
  // A server of the studio's own that already answers counts as success, so true does not mean
  // that a process was launched.
  ASSERT_TRUE(server.StartServer());
  EXPECT_EQ(server.Ports(),
            (TServerPorts{bases.shutdown - 1000, bases.shutdown, bases.shutdown - 2000, bases.shutdown - 3000}));
  // Process() and Running() speak of a process this object launched, and there is none;
  // IsServerRunning() asks whether the studio's server answers on the port.
  EXPECT_EQ(server.Process(), nullptr);
  EXPECT_FALSE(server.Running());
  EXPECT_TRUE(server.IsServerRunning());
  // Nothing was written while it ran; the files come with a start that has nothing running.
  EXPECT_EQ(BaseFile("conf/server.xml"), LocalServerXml(1, bases.shutdown, "W"));
  // Closing the server frees the service port, so the next start goes through to writing. It still
  // returns false for want of java, after the base files are in place.
  own.reset();
  EXPECT_FALSE(server.StartServer(false));

  // The old file is replaced: service port 1 becomes the derived one, and the word W gives way to
  // the current setting.
  EXPECT_EQ(BaseFile("conf/server.xml"), LocalServerXml(bases.shutdown - 1000, bases.shutdown, "SHUTDOWN"));
  EXPECT_EQ(BaseFile("ports.txt"), PortsFileText(server.Ports()));
  EXPECT_EQ(BaseFile("webapps/ROOT/WEB-INF/QX-INF/config/ShutdownWhenIdle.xml"),
            ShutdownWhenIdleXml(20, bases.shutdown));
  EXPECT_EQ(BaseFile("webapps/ROOT/WaitForDeploy.htm"), Golden("WaitForDeploy.htm"));
  EXPECT_EQ(BaseFile("conf/web.xml"), test::ReadNative(QString(test::kDebianTomcat) + "/skel/conf/web.xml"));
  const std::string properties = BaseFile("conf/catalina.properties");
  // The loader list names Tomcat's own jars and then the Derby jars of the library folder. The
  // ${catalina.home} part must stay literal, since Tomcat expands it, while the studio's %vof(
  // placeholders must be gone.
  EXPECT_NE(properties.find("\"${catalina.home}/lib/*.jar\",\"" + user.Native("lib").toStdString() +
                            "/sys/apache-derby/lib/*.jar\""),
            std::string::npos)
      << properties;
  EXPECT_EQ(properties.find("%vof("), std::string::npos);
  // No sample database, no context for it: Tomcat would fail on the missing folder.
  const QString derbyXml = Base() + "conf/Standalone/localhost/_derby.xml";
  EXPECT_FALSE(QFileInfo::exists(derbyXml));
  // The folder's existence is what counts; it is created empty and that is enough for the context
  // to be written.
  const QString database = ToQString(ToNativePath(DerbyWebAppDir(PathOrganizer().GetProjectsDir())));
  ASSERT_TRUE(QDir().mkpath(database));
  // The result is ignored here and below, because without java the start fails each time; the
  // files it leaves behind are what is tested.
  server.StartServer(false);
  EXPECT_EQ(BaseFile("conf/Standalone/localhost/_derby.xml"), DerbyContextXml(PathOrganizer().GetProjectsDir()));
  // The database gone, the context written for it goes too.
  ASSERT_TRUE(QDir(database).removeRecursively());
  server.StartServer(false);
  EXPECT_FALSE(QFileInfo::exists(derbyXml));

  // A context of the user's own stays, folder or not.
  test::WriteNative(derbyXml, "mine");
  // The sample folder is missing at this point, which is when a context written by the studio is
  // removed. Text that differs from the generated one must be neither deleted nor overwritten.
  server.StartServer(false);
  EXPECT_EQ(BaseFile("conf/Standalone/localhost/_derby.xml"), "mine");
}

TEST_F(LocalServerTest, StartWritesNothingWhileItsOwnServerAnswersOnTheServicePort) {
  // Here the base has a ports.txt and no server.xml, so the four ports are read from the file and
  // not derived from the shutdown port.
  test::WriteNative(Base() + "ports.txt", PortsFileText(bases));
  const auto own = OwnServerOn(bases.service);
  ASSERT_TRUE(own->Listening());
  TWizTomcat server;
  EXPECT_TRUE(server.StartServer());
  EXPECT_EQ(server.Ports(), bases);
  EXPECT_TRUE(server.IsServerRunning());
  // The early return comes before the base files are written, so a running server does not have
  // its configuration changed under it.
  EXPECT_FALSE(QFileInfo::exists(Base() + "conf/server.xml"));
  EXPECT_EQ(server.Process(), nullptr);
}

// Another program on the base's ports: a plain TCP listener, a web server that
// answers something else, one that keeps silent. None is taken for the studio's
// server; the base moves to the next free set and the files name it.
struct ForeignCase {
  const char* name;
  // web chooses the replying server over a bare TCP listener; answers matters just for the web
  // server, where false makes it keep the caller waiting.
  bool web, answers;
  // Moves the foreign program from the service port to the shutdown port, leaving the service port
  // free.
  bool onShutdown;
  friend std::ostream& operator<<(std::ostream& os, const ForeignCase& c) { return os << c.name; }
};

// The fixture already is a googletest Test, so the parameter is added through WithParamInterface;
// TestWithParam would bring in a second Test base.
class ForeignServerTest : public LocalServerTest, public ::testing::WithParamInterface<ForeignCase> {};

TEST_P(ForeignServerTest, IsNotTakenForTheStudiosAndTheBaseMovesOn) {
  const ForeignCase& c = GetParam();
  // Nothing to launch here: the folders name no Tomcat, so only the base files are written.
  UseTomcat(user.Native("nowhere").toStdString(), user.Native("nowhere").toStdString());
  test::WriteNative(Base() + "ports.txt", PortsFileText(bases));
  // The base gets its mark beforehand, so the foreign answer is refused although there is a mark
  // to compare with.
  test::WriteNative(ToQString(ToNativePath(TWizTomcat::BaseMarkFile(PathOrganizer().GetTomcatBaseDir()))), "ours");
  const int port = c.onShutdown ? bases.shutdown : bases.service;
  // Both listeners are declared outside the branch so that the chosen one keeps its port until the
  // end of the test.
  QTcpServer plain;
  std::unique_ptr<test::ReplyingServer> web;
  if (c.web) {
    web = std::make_unique<test::ReplyingServer>(port, "<html>someone else's</html>", c.answers);
    ASSERT_TRUE(web->Listening());
  } else {
    ASSERT_TRUE(plain.listen(QHostAddress::LocalHost, static_cast<quint16>(port)));
  }
  TWizTomcat server;
  // IsServerRunning() is asked before a start has read ports.txt, so the ports have to be set by
  // hand.
  server.SetPorts(bases);
  EXPECT_FALSE(server.IsServerRunning());
  // False because there is nothing to launch. The move to the next set happens before that and is
  // kept, both in the object and in the files.
  EXPECT_FALSE(server.StartServer(false));
  EXPECT_EQ(server.Ports(), Offset(1));
  EXPECT_EQ(BaseFile("ports.txt"), PortsFileText(Offset(1)));
  EXPECT_EQ(BaseFile("conf/server.xml"), LocalServerXml(bases.service + 1, bases.shutdown + 1, "SHUTDOWN"));
  // The question now goes to the new service port, where nobody listens.
  EXPECT_FALSE(server.IsServerRunning());
  EXPECT_EQ(server.Process(), nullptr);
}

// The last case matters because its service port is free: checking that port alone would keep a
// set whose shutdown port belongs to another program.
INSTANTIATE_TEST_SUITE_P(LocalServer, ForeignServerTest,
                         ::testing::Values(ForeignCase{"plain_listener_on_service", false, false, false},
                                           ForeignCase{"other_web_server_on_service", true, true, false},
                                           ForeignCase{"silent_server_on_service", true, false, false},
                                           ForeignCase{"plain_listener_on_shutdown", false, false, true}));

TEST_F(LocalServerTest, WithEveryFreeSetTakenThePortIsSaidToBeTaken) {
  test::WriteNative(Base() + "ports.txt", PortsFileText(bases));
  // Counting starts at 1 because the project's own ports.txt holds offset 0; that set is blocked
  // by the listener below instead.
  for (int n = 1; n <= 50; ++n)
    OtherBase(QString("B%1").arg(n), "ports.txt", "service=" + std::to_string(bases.service + n) + "\r\n");
  QTcpServer other;
  ASSERT_TRUE(other.listen(QHostAddress::LocalHost, static_cast<quint16>(bases.service)));
  TWizTomcat server;
  // The recorder is emptied right before the start, so the single message counted belongs to it.
  test::Recorder().Calls.clear();
  EXPECT_FALSE(server.StartServer(true));
  ASSERT_EQ(test::Recorder().Calls.size(), 1u);
  const std::string said = test::Recorder().Calls.back().message;
  EXPECT_NE(said.find("Port " + std::to_string(bases.service) + " of the local server is used by another program"),
            std::string::npos)
      << said;
  EXPECT_NE(said.find("Tools | Options"), std::string::npos) << said;
  EXPECT_EQ(server.Process(), nullptr);
  // Unlike a start that lacks java, this one stops before writing, as there is no usable port set
  // to put into the files.
  EXPECT_FALSE(QFileInfo::exists(Base() + "conf/server.xml"));
}

TEST_F(LocalServerTest, MissingJavaOrTomcatIsToldOnceAndNothingStarts) {
  struct Case {
    std::string tomcat, jdk, bootstrap, java;  // the missing files, empty for one that is there
  };
  const std::string nowhere = user.Native("nowhere").toStdString();
  const std::string mainIni = ToDisplayPath(GetMainIniPath());
  // The cases are Tomcat missing, java missing, and both missing.
  for (const Case& c : {Case{nowhere, test::kDebianJdk, nowhere + "/bin/bootstrap.jar", ""},
                        Case{test::kDebianTomcat, nowhere, "", nowhere + "/bin/java"},
                        Case{nowhere, nowhere, nowhere + "/bin/bootstrap.jar", nowhere + "/bin/java"}}) {
    SCOPED_TRACE(c.bootstrap + " " + c.java);
    // A case with one side present needs that side installed on the machine. The case with both
    // missing runs everywhere.
    if ((c.bootstrap.empty() || c.java.empty()) && !test::HaveJavaAndTomcat()) continue;
    UseTomcat(c.tomcat, c.jdk);
    const std::string message = MissingInstallationMessage(c.bootstrap, c.java);
    // Each missing file as the start names it, then where the folders are set.
    EXPECT_EQ(message.rfind((c.bootstrap.empty() ? c.java : c.bootstrap) + " is missing...\n", 0), 0u) << message;
    EXPECT_EQ(message.find("Z:"), std::string::npos) << message;
    // Comparing the two truth values checks both directions: the Tomcat hint is there when the jar
    // is missing and absent when it is not. The JDK hint below is tested the same way.
    EXPECT_EQ(message.find("\"Tomcat Home:\" in Project > Deployment Configuration... or as Tomcat= in section "
                           "[Paths] of " +
                           mainIni) != std::string::npos,
              !c.bootstrap.empty())
        << message;
    EXPECT_EQ(message.find("\"JDK Home:\" in Project > Deployment Configuration... or as J2SDK= in section [Paths] "
                           "of " +
                           mainIni) != std::string::npos,
              !c.java.empty())
        << message;
    // When both are missing, java is not at the start of the message, so it is searched for in the
    // whole text.
    if (!c.java.empty()) {
      EXPECT_NE(message.find(c.java + " is missing...\n"), std::string::npos);
    }

    // Asked for by the user: one box.
    test::Recorder().Calls.clear();
    TWizTomcat server;
    EXPECT_FALSE(server.StartServer());
    ASSERT_EQ(test::Recorder().Calls.size(), 1u);
    EXPECT_EQ(test::Recorder().Calls[0].message, message);
    EXPECT_EQ(server.Process(), nullptr);
    // The start that follows opening a project: no box, a line in the event log.
    test::Recorder().Calls.clear();
    // The count before the quiet start shows that the last log entry is a new one and not left
    // from an earlier case.
    const int logged = GetEventHandler()->Count();
    EXPECT_FALSE(server.StartServer(false));
    EXPECT_TRUE(test::Recorder().Calls.empty());
    ASSERT_GT(GetEventHandler()->Count(), logged);
    EXPECT_EQ(GetEventHandler()->GetItem(GetEventHandler()->Count() - 1)->Text(), message);
    EXPECT_EQ(server.Process(), nullptr);
  }
  // With nothing missing the text is empty, not a bare hint about the folders.
  EXPECT_EQ(MissingInstallationMessage("", ""), "");
}

TEST_F(LocalServerTest, NoProjectStartsNothing) {
  SetCurrentProject(nullptr);
  TWizTomcat server;
  EXPECT_FALSE(server.StartServer());
}

// --- a real Tomcat ----------------------------------------------------------------------------------------------

class RealTomcatTest : public LocalServerTest {
protected:
  void SetUp() override {
    // The base class is set up before a possible skip, because googletest still runs TearDown
    // after a skipped SetUp.
    LocalServerTest::SetUp();
    if (!test::HaveJavaAndTomcat())
      GTEST_SKIP() << "Debian's OpenJDK 17 (" << test::kDebianJdk << ") or Tomcat 10 (" << test::kDebianTomcat
                   << ") is not installed";
  }
};

TEST_F(RealTomcatTest, StartsServesOnLoopbackAndStopsThroughTheShutdownPort) {
  // The word must be set before the start, which writes it into server.xml; the same word later
  // has to stop Tomcat.
  SetHelperTomcatShutdownWord("Stop-Now-7");
  // A tiny web application beside the ROOT application, through a context file.
  const QString app = user.Native("tinyapp");
  test::CopyTree(ToQString(test::DataPath("b3/tinyapp")), app);
  // Tomcat takes the context path from the file name, so tiny.xml serves the application under
  // /tiny.
  test::WriteNative(Base() + "conf/Standalone/localhost/tiny.xml", "<Context docBase=\"" + app.toStdString() + "\"/>");

  TWizTomcat server;
  // The wait for the end of the server further down is 30 seconds, longer than this grace, so keep
  // the two in that order when changing them.
  server.SetStopGrace(std::chrono::milliseconds(20000));
  TConsoleCore console(&server);
  // The link is needed both ways: the console asks the server for its state, and the server hands
  // its output to the console.
  server.SetConsole(&console);
  int shows = 0;
  console.OnShowRequest = [&shows] { ++shows; };

  ASSERT_TRUE(server.StartServer());
  ASSERT_NE(server.Process(), nullptr);
  EXPECT_TRUE(server.Running());
  EXPECT_EQ(shows, 1);
  EXPECT_TRUE(console.IsServing());
  EXPECT_NE(BaseFile("conf/server.xml").find("shutdown=\"Stop-Now-7\""), std::string::npos);

  std::string page;
  QElapsedTimer clock;
  clock.start();
  // A loaded machine (a parallel sanitizer run) can take long to start a JVM.
  while (clock.elapsed() < 150000 && page.find("tiny application here") == std::string::npos) {
    // qWait keeps the event loop running, so the process output still reaches the console; a plain
    // sleep would hold it up.
    QTest::qWait(250);
    page = test::HttpGet(server.ServicePort(), "/tiny/index.html", 1000);
  }
  EXPECT_NE(page.find("200"), std::string::npos) << page;
  ASSERT_NE(page.find("tiny application here"), std::string::npos) << page;
  EXPECT_NE(test::HttpGet(server.ServicePort(), "/WaitForDeploy.htm").find("Wizard is being deployed."),
            std::string::npos);
  EXPECT_TRUE(server.IsServerRunning());

  // Every port of the base listens on the loopback address only (java's
  // sockets show in the IPv6 table as the mapped IPv4 loopback address).
  for (int port : {server.ServicePort(), server.ShutdownPort()}) {
    // The kernel's tables show ports as four upper-case hex digits: 18080 becomes :46A0.
    const QString local = QString(":%1").arg(port, 4, 16, QChar('0')).toUpper();
    int rows = 0;
    for (const char* table : {"/proc/net/tcp", "/proc/net/tcp6"}) {
      for (const QString& line : ToQString(test::ReadNative(table)).split('\n')) {
        // After simplified() the fields are slot, local address, remote address and state, where
        // 0A means listening. The size check drops the empty piece after the last line end, and
        // the heading fails the port comparison.
        const QStringList f = line.simplified().split(' ');
        if (f.size() < 4 || !f[1].endsWith(local) || f[3] != "0A") continue;
        ++rows;
        const QString address = f[1].left(f[1].size() - local.size());
        EXPECT_TRUE(address == "0100007F" || address == "0000000000000000FFFF00000100007F" ||
                    address == "00000000000000000000000001000000")
            << line.toStdString();
      }
    }
    // Without this count the address checks would pass when no row matched at all.
    EXPECT_GT(rows, 0) << port;
  }

  // The console received the server's own lines.
  const bool started = QTest::qWaitFor(
      [&] {
        // The lines are searched again on each round, as output keeps arriving while qWaitFor runs
        // the event loop.
        for (const std::string& l : console.Lines())
          if (l.find("Server startup in") != std::string::npos) return true;
        return false;
      },
      15000);
  EXPECT_TRUE(started) << console.LineCount()
                       << " lines, the last: " << (console.LineCount() ? console.Lines().back() : std::string());
  // A clean start: nothing of the base makes Tomcat complain.
  for (const std::string& l : console.Lines()) EXPECT_EQ(l.find("SEVERE"), std::string::npos) << l;

  // The caption of the launching instance carries the marker.
  const TConsoleStatus status = console.StatusTick();
  EXPECT_EQ(status.caption, "Tomcat Console - Running(*)... Port: " + std::to_string(server.ServicePort()));
  EXPECT_TRUE(status.stopVisible);
  EXPECT_FALSE(status.startVisible);

  server.StopServer(false);
  // The process is let go at once, while Tomcat may need seconds to end; that is why Running() is
  // waited for separately.
  EXPECT_EQ(server.Process(), nullptr);
  ASSERT_TRUE(QTest::qWaitFor([&] { return !server.Running(); }, 30000));
  EXPECT_FALSE(server.IsServerRunning());
  EXPECT_TRUE(
      QTest::qWaitFor([&] { return console.LineCount() > 0 && console.Lines().back() == kTomcatShutDownText; }, 2000));
  // The wait above can run out with an empty console, and back() on an empty list is undefined, so
  // the count is checked first.
  ASSERT_GT(console.LineCount(), 0);
  EXPECT_EQ(console.Lines().back(), kTomcatShutDownText);
}

TEST_F(RealTomcatTest, AQuietStopLeavesTheConsoleAlone) {
  TWizTomcat server;
  server.SetStopGrace(std::chrono::milliseconds(20000));
  TConsoleCore console(&server);
  server.SetConsole(&console);
  ASSERT_TRUE(server.StartServer());
  // Tomcat opens its shutdown port last, once it has started.
  ASSERT_TRUE(QTest::qWaitFor([&] { return PortChecker().IsPortListening(server.ShutdownPort()); }, 150000));
  QProcess* process = server.Process();
  ASSERT_NE(process, nullptr);
  // A QPointer turns null when the process object is deleted, so the wait below can take deletion
  // as an end; the raw pointer would dangle.
  QPointer<QProcess> watched(process);
  server.StopServer(true);
  // Output already on its way gets a moment to arrive before the lines are counted, so it is not
  // mistaken for something the stop wrote.
  QTest::qWait(100);
  const int before = console.LineCount();
  ASSERT_TRUE(QTest::qWaitFor([&] { return !watched || watched->state() == QProcess::NotRunning; }, 30000));
  // A late closing line would arrive through the event loop, so it gets time to show up before the
  // count is compared.
  QTest::qWait(200);
  EXPECT_EQ(console.LineCount(), before);
  for (const std::string& l : console.Lines()) EXPECT_NE(l, kTomcatShutDownText);
}

}  // namespace
}  // namespace qx
