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
#include "studio/tests/studioprogram.h"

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
    return test::RunStudioProgram(args, dir.path(), out, err, setPlatform);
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
