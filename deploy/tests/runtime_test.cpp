// The run time of the built web application on the real private Tomcat: the
// sample project is built with the library as it ships, the local server
// starts, the application is deployed through its context file the way the
// studio's Test does, and its pages are fetched. Also the idle shutdown of the
// helper server.
#include <gtest/gtest.h>

#include <libxml/HTMLparser.h>
#include <libxml/tree.h>

#include <QDateTime>
#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QPointer>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTest>
#include <QUrl>
#include <algorithm>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "compiler/compilesettings.h"
#include "compiler/elementwalk.h"
#include "compiler/emit/emitters.h"
#include "compiler/emit/links.h"
#include "compiler/emit/support.h"
#include "compiler/xslcompiler.h"
#include "deploy/buildrun.h"
#include "deploy/buildrunprogress.h"
#include "deploy/buildsubsystem.h"
#include "deploy/runstate.h"
#include "deploy/server/serverconfig.h"
#include "deploy/tests/buildreset.h"
#include "deploy/tests/serverfixture.h"
#include "deploy/thumbnail.h"
#include "deploy/webappinit.h"
#include "foundation/buildstate.h"
#include "foundation/pathfuncs.h"
#include "foundation/xmltext.h"
#include "model/buildservices.h"
#include "model/compilerservices.h"
#include "pagemodel/objectmodelservices.h"

namespace qx {
namespace {

// A loaded machine (a parallel sanitizer run) can take long to start a JVM.
constexpr int kServerStartLimitMs = 180000;

using Reply = test::HttpReply;

Reply Get(int port, const std::string& path, int limitMs = 10000) {
  return test::HttpGetReply(port, path, limitMs);
}

std::string Header(const Reply& r, const std::string& name) {
  return test::HeaderOf(r, name);
}

// A GET that follows the server's redirects inside the same server.
Reply GetFollowing(int port, const std::string& path) {
  Reply r = Get(port, path);
  QUrl at(QString::fromStdString("http://127.0.0.1" + path));
  for (int hops = 0; hops < 3 && r.status >= 301 && r.status <= 303; ++hops) {
    at = at.resolved(QUrl(QString::fromStdString(Header(r, "Location"))));
    r = Get(port, at.toString(QUrl::RemoveScheme | QUrl::RemoveAuthority).toStdString());
  }
  return r;
}

// The HTML tree of a page written out in one canonical form: element names in
// lower case, attributes sorted, runs of white space as one blank and text
// that is only white space dropped. Two serializers that agree on the tree
// give the same text.
void Canonical(xmlNode* node, std::string& out) {
  for (xmlNode* n = node; n; n = n->next) {
    if (n->type == XML_ELEMENT_NODE) {
      std::string name = QString::fromUtf8(reinterpret_cast<const char*>(n->name)).toLower().toStdString();
      // The serializers add their own content-type meta; the page's own is compared.
      std::vector<std::string> attrs;
      bool contentTypeMeta = false;
      for (xmlAttr* a = n->properties; a; a = a->next) {
        xmlChar* v = xmlNodeListGetString(n->doc, a->children, 1);
        const std::string an = QString::fromUtf8(reinterpret_cast<const char*>(a->name)).toLower().toStdString();
        const std::string av = v ? reinterpret_cast<const char*>(v) : "";
        xmlFree(v);
        if (name == "meta" && an == "http-equiv" && QString::fromStdString(av).toLower() == "content-type")
          contentTypeMeta = true;
        // checked and checked="checked" are one attribute, however a serializer writes it.
        attrs.push_back(an + "=\"" +
                        (av == an ? std::string() : QString::fromStdString(av).simplified().toStdString()) + "\"");
      }
      if (contentTypeMeta) continue;
      std::sort(attrs.begin(), attrs.end());
      out += "<" + name;
      for (const std::string& a : attrs) out += " " + a;
      out += ">";
      Canonical(n->children, out);
      out += "</" + name + ">";
    } else if (n->type == XML_TEXT_NODE || n->type == XML_CDATA_SECTION_NODE) {
      const QString text =
          QString::fromUtf8(reinterpret_cast<const char*>(n->content)).replace(QChar(0xa0), "&nbsp;").simplified();
      if (!text.isEmpty()) out += text.toStdString() + "\n";
    }
  }
}

std::string CanonicalHtml(const std::string& html) {
  htmlDocPtr doc = htmlReadMemory(html.data(), static_cast<int>(html.size()), "page.html", "UTF-8",
                                  HTML_PARSE_NOERROR | HTML_PARSE_NOWARNING | HTML_PARSE_NONET);
  if (!doc) return "<unparsable>";
  std::string out;
  Canonical(xmlDocGetRootElement(doc), out);
  xmlFreeDoc(doc);
  return out;
}

void VisibleText(xmlNode* node, std::string& out) {
  for (xmlNode* n = node; n; n = n->next) {
    if (n->type == XML_ELEMENT_NODE) {
      const std::string name = QString::fromUtf8(reinterpret_cast<const char*>(n->name)).toLower().toStdString();
      if (name != "script" && name != "style" && name != "head") VisibleText(n->children, out);
    } else if (n->type == XML_TEXT_NODE) {
      const QString text = QString::fromUtf8(reinterpret_cast<const char*>(n->content)).simplified();
      if (!text.isEmpty()) out += text.toStdString() + "\n";
    }
  }
}

// The text a browser shows of a page.
std::string PageText(const std::string& html) {
  htmlDocPtr doc = htmlReadMemory(html.data(), static_cast<int>(html.size()), "page.html", "UTF-8",
                                  HTML_PARSE_NOERROR | HTML_PARSE_NOWARNING | HTML_PARSE_NONET);
  if (!doc) return "";
  std::string out;
  VisibleText(xmlDocGetRootElement(doc), out);
  xmlFreeDoc(doc);
  return out;
}

QString Text(const std::string& s) {
  return QString::fromStdString(s);
}

// Every display-service link of a page or script, with "&amp;" read back.
std::vector<std::string> DisplayLinks(const std::string& text) {
  std::vector<std::string> out;
  static const QRegularExpression link(R"(display\.doms\?pg=[^"'\s<>)]*)");
  for (auto it = link.globalMatch(Text(text)); it.hasNext();)
    out.push_back(it.next().captured(0).replace("&amp;", "&").toStdString());
  return out;
}

class RuntimeTest : public test::ServerTest {
protected:
  static void SetUpTestSuite() {
    ServerTest::SetUpTestSuite();
    InstallObjectModelServices();
  }

  void SetUp() override {
    ServerTest::SetUp();
    if (const std::string missing = test::MissingServerPieces(); !missing.empty()) GTEST_SKIP() << missing;
    const QString library = QString(QX_SOURCE_ROOT) + "/library";
    // The library as it ships, with the run time the build put into its template.
    test::CopyTree(library, user.Native("lib"));
    PathOrganizer().ReloadSettings();
  }

  void TearDown() override {
    if (server) {
      server->StopServer(true);
      if (QPointer<QProcess> p = server->Process(); p)
        (void)QTest::qWaitFor([&] { return !p || p->state() == QProcess::NotRunning; }, 30000);
    }
    server.reset();
    test::ResetBuildState();
    ServerTest::TearDown();
  }

  // Builds samples/shop, with the fixture pages added, into a build folder of the test.
  void BuildSample() {
    // What the programs install for their builds.
    InstallBuildSubsystem();
    const QString work = user.Native("work/shop");
    test::CopyTree(QString(QX_SOURCE_ROOT) + "/samples/shop", work);
    // A page that prints a parameter and, unless the sample has one, a start page linking to it.
    QString site = Text(test::ReadNative(work + "/Shop.qxsi"));
    std::vector<QString> fixtures{"echo"};
    sampleHasIndex = site.contains("<page name=\"index\"");
    if (!sampleHasIndex) fixtures.push_back("index");
    for (const QString& name : fixtures) {
      QFile::copy(ToQString(test::DataPath("runtime/" + name.toStdString() + ".qxpa")),
                  work + "/Shop/" + name + ".qxpa");
      site.replace("</site>", "\t<page name=\"" + name + "\"/>\r\n</site>");
    }
    test::WriteNative(work + "/Shop.qxsi", site.toStdString());

    CompileSettings().PreviewFolder = user.Studio("preview");
    project = NewProject();
    project->LoadFromFile(user.Studio("work/shop") + "\\shop.qxpr");
    ASSERT_EQ(Errors(), std::vector<std::string>{});
    SetCurrentProject(project);
    TDepConfig* config = project->GetActiveDepConfig();
    ASSERT_NE(config, nullptr);
    config->SetSubValue("build-dir", user.Studio("builds"));
    PathOrganizer().SetProject(&project->PathView());
    TBuildProgress progress;
    SetBatchProgress(&progress);
    const bool built = BuildDeployment(config, true);
    SetBatchProgress(nullptr);
    std::string rows;
    for (const TBuildRow* row : progress.AllRows()) rows += row->KindCode + " " + row->Text + "\n";
    ASSERT_TRUE(built) << rows;
    ASSERT_EQ(BuildRun().ErrorCount, 0) << rows;
    webApp = ToQString(ToNativePath(PathOrganizer().GetWebAppDir()));
    appName = QDir(webApp).dirName().toStdString();
    ASSERT_TRUE(QFileInfo::exists(webApp + "WEB-INF/lib/quillon-runtime.jar")) << rows;
  }

  // The context file through which the local server loads the application, as the studio's Test writes it.
  void Deploy() {
    test::WriteNative(
        Base() + "conf/Standalone/localhost/" + ToQString(appName) + ".xml",
        "<Context path=\"/" + appName + "\" docBase=\"" + webApp.toStdString() + "\" reloadable=\"true\"/>\r\n");
  }

  void StartServer() {
    server = std::make_unique<TWizTomcat>();
    server->SetStopGrace(std::chrono::milliseconds(20000));
    ASSERT_TRUE(server->StartServer());
    ASSERT_NE(server->Process(), nullptr);
  }

  // Waits until the path answers at all; the answer.
  Reply WaitFor(const std::string& path) {
    Reply r;
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < kServerStartLimitMs) {
      r = Get(server->ServicePort(), path, 2000);
      if (r.status == 200) break;
      QTest::qWait(250);
    }
    return r;
  }

  // The input document the run time gives a page, from the page's configuration.
  std::string InputDocument(const std::string& page, const std::string& sid) {
    const std::string config = test::ReadNative(webApp + "WEB-INF/QX-INF/config/pages/" + Text(page) + ".xml");
    const std::string sheet = test::ReadNative(webApp + Text(page) + ".xsl");
    auto first = [](const std::string& text, const char* pattern, const std::string& fallback) {
      const QRegularExpressionMatch m = QRegularExpression(pattern).match(Text(text));
      return m.hasMatch() ? m.captured(1).toStdString() : fallback;
    };
    const std::string language = first(config, "<language>([^<]*)</language>", "en");
    const std::string charset = first(config, "<encoding>([^<]*)</encoding>", "UTF-8");
    const std::string gs = first(sheet, "name=\"std\" grouping-separator=\"([^\"]*)\"", ",");
    const std::string ds = first(sheet, "name=\"std\" [^>]*decimal-separator=\"([^\"]*)\"", ".");
    std::string doc = "<root><pageinfo sid=\"" + sid + "\">name:/" + page + ";lang:" + language +
                      ";charset:" + charset + ";GS:" + gs + ";DS:" + ds + "</pageinfo><var><LANG>" + language +
                      "</LANG></var>";
    std::set<std::string> seen;
    static const QRegularExpression request("<dataRequest name=\"([^\"]+)\"");
    for (auto it = request.globalMatch(Text(config)); it.hasNext();) {
      const std::string name = it.next().captured(1).toStdString();
      if (name != "var" && name != "pageinfo" && seen.insert(name).second) doc += "<" + name + "/>";
    }
    return doc + "</root>";
  }

  // The dynamic pages of the build: their stylesheets, without extension.
  std::vector<std::string> DynamicPages() const {
    std::vector<std::string> out;
    QDirIterator it(webApp, {"*.xsl"}, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
      const QString rel = QDir(webApp).relativeFilePath(it.next());
      if (rel.startsWith("quillon/") || rel.startsWith("WEB-INF/") || QFileInfo(rel).fileName().startsWith("~"))
        continue;
      out.push_back(rel.chopped(4).toStdString());
    }
    std::sort(out.begin(), out.end());
    return out;
  }

  std::string Path(const std::string& rest) const { return "/" + appName + "/" + rest; }

  std::unique_ptr<TWizTomcat> server;
  QString webApp;  // native, ending in "/"
  std::string appName;
  bool sampleHasIndex = false;
};

TEST_F(RuntimeTest, TheBuiltSampleRendersOnTheLocalServerAndItsLinksAnswer) {
  ASSERT_NO_FATAL_FAILURE(BuildSample());
  for (const char* name : {"broken.xsl", "malformed.xsl"})
    QFile::copy(ToQString(test::DataPath(std::string("runtime/") + name)), webApp + name);
  Deploy();
  ASSERT_NO_FATAL_FAILURE(StartServer());
  const int port = server->ServicePort();
  const Reply poll = WaitFor(Path("com.vessar.qxstudio.ShutdownWhenIdle.doms"));
  ASSERT_EQ(poll.status, 200) << "the application did not come up: " << poll.headers << poll.body;
  // The helper application answers the studio's own poll too.
  EXPECT_EQ(Get(port, "/com.vessar.qxstudio.ShutdownWhenIdle.doms").status, 200);

  // The root: the index page, or its redirect to the display service.
  const Reply index = GetFollowing(port, Path(""));
  EXPECT_EQ(index.status, 200) << index.headers;
  if (QFileInfo::exists(webApp + "index.htm")) {
    EXPECT_NE(index.body.find("display.doms?pg="), std::string::npos) << index.body;
  }

  // Every dynamic page renders as the build's own transform renders it on the same document.
  const std::vector<std::string> pages = DynamicPages();
  ASSERT_FALSE(pages.empty());
  std::map<std::string, std::string> rendered;  // URL path -> body
  for (const std::string& page : pages) {
    SCOPED_TRACE(page);
    if (page == "broken" || page == "malformed") continue;
    const std::string path = Path("display.doms?pg=/" + page);
    const Reply r = Get(port, path);
    ASSERT_EQ(r.status, 200) << r.headers << "\n" << r.body;
    EXPECT_NE(Header(r, "Content-Type").find("text/html"), std::string::npos) << r.headers;
    EXPECT_FALSE(PageText(r.body).empty()) << r.body;
    rendered[path] = r.body;

    const std::string sid = Text(Header(r, "Set-Cookie")).section(';', 0, 0).section('=', 1).toStdString();
    const QString input = user.Native(Text("input-" + QString::fromStdString(page).replace('/', '_').toStdString()));
    test::WriteNative(input + ".xml", InputDocument(page, sid));
    const std::string error = TransformXmlWithXsl(FromNativePath((input + ".xml").toStdString()),
                                                  FromNativePath((webApp + Text(page) + ".xsl").toStdString()),
                                                  FromNativePath((input + ".html").toStdString()));
    ASSERT_EQ(error, "");
    EXPECT_EQ(CanonicalHtml(r.body), CanonicalHtml(test::ReadNative(input + ".html")));
  }

  // A parameter reaches the page's variables, escaped unless the page disables escaping.
  const Reply echo = Get(port, Path("display.doms?pg=/echo&name=%3Cb%3EAnn%3C%2Fb%3E"));
  ASSERT_EQ(echo.status, 200) << echo.body;
  EXPECT_NE(echo.body.find("Hello,&lt;b&gt;Ann&lt;/b&gt;!"), std::string::npos) << echo.body;
  EXPECT_NE(echo.body.find("Raw:<b>Ann</b>"), std::string::npos) << echo.body;
  EXPECT_NE(Get(port, Path("display.doms?pg=echo&name=Ann")).body.find("Hello,Ann!"), std::string::npos);

  // Every display link of the rendered pages and of the static pages answers.
  QDirIterator statics(webApp, {"*.html", "*.htm"}, QDir::Files, QDirIterator::Subdirectories);
  while (statics.hasNext()) {
    const QString rel = QDir(webApp).relativeFilePath(statics.next());
    if (rel.startsWith("quillon/") || rel.startsWith("WEB-INF/")) continue;
    rendered[Path(rel.toStdString())] = test::ReadNative(webApp + rel);
  }
  std::set<std::string> checked;
  for (const auto& [from, body] : rendered) {
    const QUrl base(Text("http://127.0.0.1" + from));
    for (const std::string& link : DisplayLinks(body)) {
      const QUrl target = base.resolved(QUrl(Text(link)));
      const std::string path = target.toString(QUrl::RemoveScheme | QUrl::RemoveAuthority).toStdString();
      if (!checked.insert(path).second) continue;
      EXPECT_EQ(GetFollowing(port, path).status, 200) << link << " in " << from;
    }
  }
  EXPECT_FALSE(checked.empty()) << "no page links another";

  // Page names never reach outside the application or into its private folders.
  struct Refused {
    const char* query;
    const char* echoed;  // a text the error page holds only escaped
  };
  for (const Refused& c :
       {Refused{"pg=../../etc/passwd", nullptr}, Refused{"pg=..%2F..%2F..%2Fetc%2Fpasswd", nullptr},
        Refused{"pg=/../WEB-INF/web", nullptr}, Refused{"pg=WEB-INF/web.xml", nullptr},
        Refused{"pg=web-inf/web", nullptr}, Refused{"pg=%5C..%5Cetc%5Cpasswd", nullptr},
        Refused{"pg=C:/etc/passwd", nullptr}, Refused{"pg=//etc/passwd", nullptr}, Refused{"pg=", nullptr},
        Refused{"x=1", nullptr}, Refused{"pg=%3Cscript%3Ealert(1)%3C/script%3E", "<script>"}}) {
    SCOPED_TRACE(c.query);
    const Reply r = Get(port, Path(std::string("display.doms?") + c.query));
    EXPECT_EQ(r.status, 404) << r.body;
    EXPECT_EQ(r.body.find("root:"), std::string::npos) << r.body;
    EXPECT_EQ(r.body.find("<web-app"), std::string::npos) << r.body;
    if (c.echoed) {
      EXPECT_EQ(r.body.find(c.echoed), std::string::npos) << r.body;
      EXPECT_NE(r.body.find("&lt;script&gt;"), std::string::npos) << r.body;
    }
  }
  EXPECT_EQ(Get(port, Path("display.doms?pg=nosuchpage")).status, 404);

  // A stylesheet that fails: the error names the page, and what it echoes is escaped.
  for (const char* page : {"broken", "malformed"}) {
    SCOPED_TRACE(page);
    const Reply r = Get(port, Path(std::string("display.doms?pg=") + page));
    EXPECT_EQ(r.status, 500) << r.body;
    EXPECT_NE(r.body.find(std::string("Error in page ") + page), std::string::npos) << r.body;
    EXPECT_EQ(r.body.find("<script>"), std::string::npos) << r.body;
  }
  EXPECT_NE(Get(port, Path("display.doms?pg=broken")).body.find("&lt;script&gt;alert(1)"), std::string::npos);

  // A rebuilt stylesheet is seen at the next request.
  const QString echoSheet = webApp + "echo.xsl";
  QString sheet = Text(test::ReadNative(echoSheet));
  sheet.replace("Hello,", "Welcome,");
  test::WriteNative(echoSheet, sheet.toStdString());
  QFile touched(echoSheet);
  if (touched.open(QIODevice::ReadWrite))
    touched.setFileTime(QDateTime::currentDateTime().addSecs(5), QFileDevice::FileModificationTime);
  touched.close();
  EXPECT_NE(Get(port, Path("display.doms?pg=echo&name=Ann")).body.find("Welcome,Ann!"), std::string::npos);

  // To look at, when asked for: a browser engine's pictures of the sample's
  // home page and of its largest dynamic page, named after the given prefix.
  if (const QString prefix = qEnvironmentVariable("QX_RUNTIME_SCREENSHOTS"); !prefix.isEmpty()) {
    const QString chromium = QStandardPaths::findExecutable("chromium");
    ASSERT_FALSE(chromium.isEmpty()) << "QX_RUNTIME_SCREENSHOTS needs Debian's chromium";
    std::string largest;
    for (const std::string& page : pages)
      if (page != "broken" && page != "malformed" && page != "echo" && page != "index" &&
          (largest.empty() ||
           QFileInfo(webApp + Text(page) + ".xsl").size() > QFileInfo(webApp + Text(largest) + ".xsl").size()))
        largest = page;
    std::vector<std::pair<QString, std::string>> shots{{"home", Path(sampleHasIndex ? "" : "display.doms?pg=/home")}};
    if (!largest.empty()) shots.emplace_back(Text(largest).replace('/', '_'), Path("display.doms?pg=/" + largest));
    for (const auto& [name, path] : shots) {
      const QString file = prefix + name + ".png";
      QProcess browser;
      browser.start(chromium, {"--headless", "--no-sandbox", "--disable-gpu", "--hide-scrollbars",
                               "--window-size=1100,900", "--virtual-time-budget=5000", "--screenshot=" + file,
                               Text("http://127.0.0.1:" + std::to_string(port) + path)});
      EXPECT_TRUE(browser.waitForFinished(120000));
      EXPECT_TRUE(QFileInfo::exists(file)) << browser.readAllStandardError().toStdString();
    }
  }

  // Then the server stops through its shutdown port.
  server->StopServer(false);
  ASSERT_TRUE(QTest::qWaitFor([&] { return !server->Running(); }, 60000));
  EXPECT_FALSE(server->IsServerRunning());
}

TEST_F(RuntimeTest, TheHelperServerEndsWhenTheStudioStopsPolling) {
  SetHelperTomcatIdleTime(1);
  ASSERT_NO_FATAL_FAILURE(StartServer());
  server->SetPollInterval(std::chrono::milliseconds(2000));
  ASSERT_EQ(WaitFor("/com.vessar.qxstudio.ShutdownWhenIdle.doms").status, 200);
  QPointer<QProcess> java = server->Process();
  ASSERT_TRUE(java);
  // Longer than the idle time, with the studio's poll running: the server stays.
  QTest::qWait(80000);
  ASSERT_TRUE(java && java->state() != QProcess::NotRunning) << "the server ended while it was polled";
  EXPECT_TRUE(server->Running());
  // The project closes: no more polls, and the server shuts itself down.
  server->ResetServicePort();
  EXPECT_TRUE(QTest::qWaitFor([&] { return !java || java->state() == QProcess::NotRunning; }, 300000));
  EXPECT_FALSE(server->Running());
}

}  // namespace
}  // namespace qx
