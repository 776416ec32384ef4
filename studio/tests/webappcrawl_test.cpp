// A new user's built application as a browser meets it: the real qxstudio
// builds a copy of the sample in batch mode with a fresh home folder, the
// build is served by Debian's Tomcat from a private base on 127.0.0.1 (with
// the files and the java command line the studio's local server uses), and
// every page is fetched and every href and src inside the application is
// followed. Every answer is 200; the build's internal files are refused. The
// same for the application packed as a WAR, deployed as a second context.
// Skipped when Debian's Java and Tomcat or the built run time are missing.
#include <gtest/gtest.h>
#include <libxml/HTMLparser.h>
#include <libxml/tree.h>

#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>
#include <algorithm>
#include <deque>
#include <iostream>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "deploy/publish/warpack.h"
#include "deploy/server/localserver.h"
#include "deploy/tests/serverfixture.h"
#include "foundation/nativepath.h"
#include "foundation/qtstring.h"
#include "studio/buildcommands.h"
#include "studio/tests/studioprogram.h"

namespace qx {
namespace {

// A loaded machine (a parallel sanitizer run) can take long to start a JVM.
constexpr int kServerLimitMs = 180000;

struct Answer {
  int status = 0;
  std::string location;
  std::string contentType;
  std::string body;
};

Answer Get(int port, const std::string& path) {
  const test::HttpReply r = test::HttpGetReply(port, path);
  return {r.status, test::HeaderOf(r, "Location"), test::HeaderOf(r, "Content-Type"), r.body};
}

// The path and query of a URL of this server.
std::string PathOf(const QUrl& url) {
  return FromQString(url.toString(QUrl::RemoveScheme | QUrl::RemoveAuthority | QUrl::RemoveFragment));
}

// Every href and src of an HTML answer, as the browser's parser reads them.
void CollectReferences(xmlNode* node, std::vector<std::string>& out) {
  for (xmlNode* n = node; n; n = n->next) {
    if (n->type != XML_ELEMENT_NODE) continue;
    for (xmlAttr* a = n->properties; a; a = a->next) {
      const QString name = QString::fromUtf8(reinterpret_cast<const char*>(a->name)).toLower();
      if (name != "href" && name != "src") continue;
      xmlChar* v = xmlNodeListGetString(n->doc, a->children, 1);
      if (v) out.push_back(reinterpret_cast<const char*>(v));
      xmlFree(v);
    }
    CollectReferences(n->children, out);
  }
}

std::vector<std::string> References(const std::string& html) {
  std::vector<std::string> out;
  htmlDocPtr doc = htmlReadMemory(html.data(), static_cast<int>(html.size()), "page.html", "UTF-8",
                                  HTML_PARSE_NOERROR | HTML_PARSE_NOWARNING | HTML_PARSE_NONET);
  if (!doc) return out;
  CollectReferences(xmlDocGetRootElement(doc), out);
  xmlFreeDoc(doc);
  return out;
}

struct Crawl {
  int pages = 0;       // HTML answers read
  int references = 0;  // href and src values inside the application, every occurrence
  std::set<std::string> followed;
  std::vector<std::string> failures;  // "<status> <path> (from <page>)"
};

class WebAppCrawlTest : public testing::Test {
protected:
  void SetUp() override {
    if (const std::string missing = test::MissingServerPieces(); !missing.empty()) GTEST_SKIP() << missing;
    ASSERT_TRUE(dir.isValid());
    test::CopyTree(QString(QX_SOURCE_ROOT) + "/samples/shop", Home() + "/work/shop");
  }

  void TearDown() override {
    if (java.state() != QProcess::NotRunning) {
      QTcpSocket socket;
      socket.connectToHost("127.0.0.1", static_cast<quint16>(ports.shutdown));
      if (socket.waitForConnected(2000)) {
        socket.write("SHUTDOWN");
        socket.waitForBytesWritten(2000);
        socket.disconnectFromHost();
      }
      if (!java.waitForFinished(30000)) {
        java.kill();
        java.waitForFinished(10000);
      }
    }
  }

  QString Home() const { return dir.path() + "/home"; }

  // The batch build of the copy, as a user starts it; its exit status.
  int BuildWithTheProgram() {
    std::string err;
    const int status =
        test::RunStudioProgram({Home() + "/work/shop/shop.qxpr", "/CLocal"}, dir.path(), buildOutput, err);
    buildOutput += err;
    return status;
  }

  // The web application the build wrote below the home folder: the folder of its build list.
  QString BuiltApplication() const {
    QDirIterator it(Home(), {"@.pbl"}, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
      const QString dirPath = QFileInfo(it.next()).path();
      if (QFileInfo::exists(dirPath + "/WEB-INF/web.xml")) return dirPath + "/";
    }
    return {};
  }

  // A private base as the studio's local server writes one, serving Contexts
  // (name and native document base), and java started on it.
  void Serve(const std::vector<std::pair<std::string, QString>>& contexts) {
    ports = test::FreePortBases();
    const QString base = dir.path() + "/base";
    for (const char* folder : {"conf", "temp", "work", "webapps/ROOT"}) QDir().mkpath(base + "/" + folder);
    test::WriteNative(base + "/conf/server.xml", LocalServerXml(ports.service, ports.shutdown, "SHUTDOWN"));
    const std::string tomcat = FromNativePath(test::kDebianTomcat);
    ASSERT_TRUE(QFile::copy(ToQString(ToNativePath(TomcatWebXmlOf(tomcat))), base + "/conf/web.xml"));
    for (const auto& [name, docBase] : contexts)
      test::WriteNative(base + "/conf/Standalone/localhost/" + ToQString(name) + ".xml",
                        ContextFileLine(name, FromQString(docBase)));
    TJavaLaunch launch;
    launch.tomcatDir = tomcat;
    launch.libraryDir = FromNativePath(QX_SOURCE_ROOT "/library");
    launch.baseDir = FromNativePath(base.toStdString());
    QStringList args;
    for (const std::string& a : JavaArguments(launch)) args << ToQString(a);
    java.setWorkingDirectory(base);
    java.setProcessChannelMode(QProcess::MergedChannels);
    java.start(ToQString(ToNativePath(JavaExecutableOf(FromNativePath(test::kDebianJdk)))), args);
    ASSERT_TRUE(java.waitForStarted(60000));
  }

  // Waits until the context answers at all.
  bool WaitForContext(const std::string& context) {
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < kServerLimitMs && java.state() != QProcess::NotRunning) {
      const int status = Get(ports.service, "/" + context + "/robots.txt").status;
      if (status == 200) return true;
      QTest::qWait(250);
    }
    return false;
  }

  // Fetches the start paths and everything their HTML answers refer to inside the context.
  Crawl CrawlFrom(const std::string& context, const std::vector<std::string>& start) {
    Crawl crawl;
    const QUrl server("http://127.0.0.1:" + QString::number(ports.service) + "/");
    const std::string inside = "/" + context + "/";
    std::deque<std::pair<std::string, std::string>> queue;  // path, where it was found
    for (const std::string& path : start)
      if (crawl.followed.insert(path).second) queue.emplace_back(path, "(start)");
    while (!queue.empty()) {
      const auto [path, from] = queue.front();
      queue.pop_front();
      QUrl at = server.resolved(QUrl(ToQString(path)));
      Answer a = Get(ports.service, path);
      for (int hops = 0; hops < 5 && a.status >= 301 && a.status <= 303 && !a.location.empty(); ++hops) {
        at = at.resolved(QUrl(ToQString(a.location)));
        a = Get(ports.service, PathOf(at));
      }
      if (a.status != 200) {
        crawl.failures.push_back(std::to_string(a.status) + " " + path + " (from " + from + ")");
        continue;
      }
      if (a.contentType.find("text/html") == std::string::npos) continue;
      ++crawl.pages;
      for (const std::string& reference : References(a.body)) {
        const QUrl target = at.resolved(QUrl(ToQString(reference)));
        if (target.scheme() != "http" || target.host() != server.host() || target.port() != server.port()) continue;
        const std::string next = PathOf(target);
        if (next.rfind(inside, 0) != 0) {
          // Leaves the application: no reference of a built page does.
          crawl.failures.push_back("outside " + next + " (from " + PathOf(at) + ")");
          continue;
        }
        ++crawl.references;
        if (crawl.followed.insert(next).second) queue.emplace_back(next, PathOf(at));
      }
    }
    return crawl;
  }

  // The application's pages: the root, every static page and every dynamic page through the display service.
  static std::vector<std::string> PagesOf(const QString& webApp, const std::string& context) {
    std::vector<std::string> out{"/" + context + "/"};
    QDirIterator it(webApp, {"*.html", "*.xsl"}, QDir::Files, QDirIterator::Subdirectories);
    std::vector<std::string> pages;
    while (it.hasNext()) {
      const QString rel = QDir(webApp).relativeFilePath(it.next());
      if (rel.startsWith("quillon/") || rel.startsWith("WEB-INF/") || QFileInfo(rel).fileName().startsWith("~"))
        continue;
      pages.push_back(FromQString(rel.endsWith(".xsl") ? "display.doms?pg=/" + rel.chopped(4) : rel));
    }
    std::sort(pages.begin(), pages.end());
    for (const std::string& p : pages) out.push_back("/" + context + "/" + p);
    return out;
  }

  QTemporaryDir dir;
  QProcess java;
  TServerPorts ports;
  std::string buildOutput;
};

TEST_F(WebAppCrawlTest, ANewUsersBuildAnswersEveryReferenceAndRefusesItsInternalFiles) {
  ASSERT_EQ(BuildWithTheProgram(), 0) << buildOutput;
  EXPECT_EQ(buildOutput.find("Broken link"), std::string::npos) << buildOutput;
  const QString webApp = BuiltApplication();
  ASSERT_FALSE(webApp.isEmpty()) << "no built application below " << Home().toStdString() << "\n" << buildOutput;
  // The build's internal files are there to be refused.
  const std::vector<std::string> internal = {"@.pbl",
                                             "@.dep",
                                             "@.sbl",
                                             "~.xsl",
                                             "catalog/detail.xsl",
                                             "WEB-INF/QX-INF/config/pages/catalog/detail.xml",
                                             "WEB-INF/QX-INF/config/sysinfo.xml",
                                             "WEB-INF/web.xml"};
  for (const std::string& file : internal) ASSERT_TRUE(QFileInfo::exists(webApp + ToQString(file))) << file;

  const QString war = dir.path() + "/shopwar.war";
  ASSERT_EQ(PackWarFile(FromNativePath(webApp.toStdString()), FromNativePath(war.toStdString())), TWarResult::Written);
  ASSERT_NO_FATAL_FAILURE(Serve({{"shop", webApp}, {"shopwar", war}}));

  struct Deployed {
    std::string context;
    bool packed;  // the WAR leaves the build's lists out
  };
  for (const Deployed& d : {Deployed{"shop", false}, Deployed{"shopwar", true}}) {
    SCOPED_TRACE(d.context);
    ASSERT_TRUE(WaitForContext(d.context)) << java.readAll().toStdString();
    const std::string root = "/" + d.context + "/";

    // The test address names the application; its root answers with the site's default page.
    const Answer bare = Get(ports.service, "/" + d.context);
    EXPECT_EQ(bare.status, 302);
    const Answer atRoot = Get(ports.service, root);
    EXPECT_EQ(atRoot.status, 302);
    EXPECT_NE(atRoot.location.find(root + "home.html"), std::string::npos) << atRoot.location;

    const Crawl crawl = CrawlFrom(d.context, PagesOf(webApp, d.context));
    EXPECT_EQ(crawl.failures, std::vector<std::string>{});
    EXPECT_GE(crawl.pages, 6);

    // Refused, also when spelled another way, by the application's own filter or the container.
    int refused = 0, absent = 0;
    std::vector<std::string> probes;
    for (const std::string& file : internal) probes.push_back(file);
    for (const char* spelled : {"%40.pbl", "%7E.xsl", "catalog/detail.xsl;jsessionid=x", "catalog/./detail.xsl",
                                "home/../catalog/detail.xsl"})
      probes.push_back(spelled);
    for (const std::string& file : probes) {
      const Answer a = Get(ports.service, root + file);
      EXPECT_EQ(a.status, 404) << file << "\n" << a.body.substr(0, 300);
      // The WAR leaves the build's lists out: those answer 404 for want of a file.
      if (a.status == 404) ++(d.packed && (file[0] == '@' || file.rfind("%40", 0) == 0) ? absent : refused);
    }
    std::cout << "[ counts   ] " << d.context << ": " << crawl.pages << " pages, " << crawl.references
              << " references (" << crawl.followed.size() << " distinct addresses) answered 200, " << refused
              << " requests for internal files refused";
    if (d.packed) std::cout << ", " << absent << " for build lists the WAR does not hold answered 404";
    std::cout << std::endl;
  }
}

}  // namespace
}  // namespace qx
