// qxstudio as a batch builder, run as a child process with no display on a
// copy of the sample project: what it writes to standard output and
// standard error, what it builds, and its exit status.
#include <gtest/gtest.h>

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

#include "foundation/nativepath.h"
#include "foundation/pathfuncs.h"
#include "foundation/qtstring.h"

namespace qx {
namespace {

struct BatchCase {
  const char* name;
  // The batch file's text; none runs without "/B".
  const char* batch;
  std::vector<std::string> args;  // "@batch" is replaced by "/B" and the batch file
  int status;
  std::vector<std::string> stdoutHas;
  std::vector<std::string> stderrHas;
  bool homeBuilt;           // webapps/shop/home.html in the build folder
  int compiledAtLeast = 0;  // compiled page rows on standard output
  bool brokenPage = false;  // a page of the copy does not compile
  friend std::ostream& operator<<(std::ostream& os, const BatchCase& c) { return os << c.name; }
};

class Batch : public testing::TestWithParam<BatchCase> {
protected:
  void SetUp() override {
    ASSERT_TRUE(dir.isValid());
    const QString sample = QString(QX_SOURCE_ROOT) + "/samples/shop";
    CopyTree(sample, Work());
    QDir().mkpath(dir.path() + "/home/.config");
    QDir().mkpath(dir.path() + "/builds");
    // Builds go to a folder of the test's own.
    QFile ini(dir.path() + "/home/.config/Vessar/Quillon Application Studio 6/main.ini");
    QDir().mkpath(QFileInfo(ini).path());
    ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
    ini.write(("[Paths]\nBuild=" + FromNativePath(FromQString(Builds())) +
               "\nTomcat=Z:\\usr\\share\\tomcat10\nJ2SDK=Z:\\usr\\lib\\jvm\\java-17-openjdk-amd64\n")
                  .c_str());
  }

  static void CopyTree(const QString& from, const QString& to) {
    QDir().mkpath(to);
    for (const QFileInfo& e : QDir(from).entryInfoList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden)) {
      if (e.isDir())
        CopyTree(e.filePath(), to + "/" + e.fileName());
      else
        QFile::copy(e.filePath(), to + "/" + e.fileName());
    }
  }

  QString Work() const { return dir.path() + "/work/shop"; }
  QString Builds() const { return dir.path() + "/builds"; }

  // Runs the program; the exit status, or -1 when it did not end by itself.
  int Run(const QStringList& args, bool setPlatform = true) {
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.remove("DISPLAY");
    env.remove("WAYLAND_DISPLAY");
    if (setPlatform)
      env.insert("QT_QPA_PLATFORM", "offscreen");
    else
      env.remove("QT_QPA_PLATFORM");
    env.insert("HOME", dir.path() + "/home");
    env.insert("XDG_CONFIG_HOME", dir.path() + "/home/.config");
    env.insert("XDG_RUNTIME_DIR", dir.path());
    env.insert("QTWEBENGINE_DISABLE_SANDBOX", "1");
    p.setProcessEnvironment(env);
    p.setWorkingDirectory(dir.path());
    p.start(QX_STUDIO_PROGRAM, args);
    if (!p.waitForStarted(60000)) return -2;
    const bool ended = p.waitForFinished(300000);
    out = p.readAllStandardOutput().toStdString();
    err = p.readAllStandardError().toStdString();
    if (!ended) {
      p.kill();
      p.waitForFinished(10000);
      return -1;
    }
    return p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -3;
  }

  bool HomeBuilt() const {
    QDirIterator it(Builds(), {"home.html"}, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext())
      if (it.next().endsWith("/webapps/shop/home.html")) return true;
    return false;
  }

  QTemporaryDir dir;
  std::string out, err;
};

// Lines of the log whose kind code is Kind ("image:kind:text").
int CountRows(const std::string& text, const std::string& kind) {
  int n = 0;
  for (std::size_t at = 0; at < text.size();) {
    std::size_t end = text.find('\n', at);
    if (end == std::string::npos) end = text.size();
    const std::string line = text.substr(at, end - at);
    const std::size_t colon = line.find(':');
    if (colon != std::string::npos && line.compare(colon + 1, kind.size() + 1, kind + ":") == 0) ++n;
    at = end + 1;
  }
  return n;
}

TEST_P(Batch, Runs) {
  const BatchCase& c = GetParam();
  if (c.brokenPage) {
    // A page file that is cut off in the middle of an element.
    QFile page(Work() + "/Shop/home.qxpa");
    ASSERT_TRUE(page.open(QIODevice::WriteOnly | QIODevice::Truncate));
    page.write("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<?qxf version=\"1.3\"?>\n<page><elements><panel name=");
  }
  QStringList args;
  for (const std::string& a : c.args) {
    if (a == "@batch") {
      QFile f(Work() + "/jobs.txt");
      EXPECT_TRUE(f.open(QIODevice::WriteOnly));
      f.write(c.batch);
      f.close();
      args << "/B" + Work() + "/jobs.txt";
    } else if (a == "@missing") {
      args << "/B" + Work() + "/nothing.txt";
    } else if (a == "@project") {
      args << Work() + "/shop.qxpr";
    } else {
      args << ToQString(a);
    }
  }
  const int status = Run(args);
  EXPECT_EQ(status, c.status) << "stdout:\n" << out << "\nstderr:\n" << err;
  for (const std::string& s : c.stdoutHas) {
    EXPECT_NE(out.find(s), std::string::npos) << s << "\nin:\n" << out;
  }
  for (const std::string& s : c.stderrHas) {
    EXPECT_NE(err.find(s), std::string::npos) << s << "\nin:\n" << err;
  }
  EXPECT_EQ(HomeBuilt(), c.homeBuilt);
  if (c.compiledAtLeast > 0) {
    EXPECT_GE(CountRows(out, "06"), c.compiledAtLeast) << out;
  }
}

const char* const kSummary = "Total Pages: ";

INSTANTIATE_TEST_SUITE_P(
    Table, Batch,
    testing::Values(
        BatchCase{"CommentAndRelativeLine",
                  "#shop.qxpr /C Nope\nshop.qxpr /C Local\n",
                  {"@batch"},
                  0,
                  {kSummary, "Compiled Pages: "},
                  {},
                  true},
        BatchCase{"FullRebuildsEveryPage",
                  "shop.qxpr /C Local\n",
                  {"@batch", "/Full"},
                  0,
                  {kSummary, "7 of total 7 page(s) will be compiled"},
                  {},
                  true},
        BatchCase{"MissingConfigurationStopsTheBatch",
                  "shop.qxpr /C Nope\nshop.qxpr /C Local\n",
                  {"@batch"},
                  2,
                  {kSummary},
                  {"Deployment Configuration Nope is missing for project \"shop.qxpr\""},
                  false},
        BatchCase{"IndentedHashIsAMissingProject", "  #x\n", {"@batch"}, 2, {kSummary}, {"Project file \""}, false},
        BatchCase{"EmptyBatch", "\n\n", {"@batch"}, 0, {}, {}, false},
        BatchCase{"MissingBatchFile", "", {"@missing"}, 2, {}, {"Cannot load batch file "}, false},
        BatchCase{
            "PageThatDoesNotCompile", "shop.qxpr /C Local\n", {"@batch"}, 1, {kSummary, ":07:"}, {}, false, 0, true},
        BatchCase{"ProjectAndConfigWithoutBatch", "", {"@project", "/CLocal"}, 0, {kSummary}, {}, true}));

// The log is read by people: its rows, on standard output and in
// latestBuild.log, name folders and pages natively.
TEST_F(Batch, TheLogNamesFoldersAndPagesNatively) {
  ASSERT_EQ(Run({Work() + "/shop.qxpr", "/CLocal"}), 0) << out << err;
  QFile log(Work() + "/latestBuild.log");
  ASSERT_TRUE(log.open(QIODevice::ReadOnly));
  const std::string saved = log.readAll().toStdString();
  const std::string work = FromQString(QDir(Work()).canonicalPath());
  // The saved log ends its lines as it always has; standard output as the platform does.
  for (const auto& [text, eol] : {std::pair{out, std::string("\n")}, std::pair{saved, std::string("\r\n")}}) {
    EXPECT_NE(text.find(" --> " + FromQString(QDir(Builds()).canonicalPath()) + "/"), std::string::npos) << text;
    EXPECT_NE(text.find(":07:" + work + "/Shop/home" + eol), std::string::npos) << text;
    EXPECT_NE(text.find(":07:" + work + "/Shop/catalog/detail" + eol), std::string::npos) << text;
    EXPECT_EQ(text.find("Z:\\"), std::string::npos) << text;
    EXPECT_EQ(text.find(":\\"), std::string::npos) << text;
  }
}

TEST_F(Batch, NoDisplayPicksTheOffscreenPlatformItself) {
  QFile f(Work() + "/jobs.txt");
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.write("  #x\n");
  f.close();
  EXPECT_EQ(Run({"/B" + Work() + "/jobs.txt"}, false), 2) << err;
  EXPECT_NE(err.find("is missing"), std::string::npos) << err;
}

}  // namespace
}  // namespace qx
