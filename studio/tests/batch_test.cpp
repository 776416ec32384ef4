// qxstudio as a batch builder, run as a child process with no display on a
// copy of the sample project: what it writes to standard output and
// standard error, what it builds, and its exit status.
#include <gtest/gtest.h>

#include <QDateTime>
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

class BatchFixture : public testing::Test {
public:
  // The displays a run may find: none at all, the offscreen platform, a
  // display named that nobody answers (a program that opened its window, or
  // only tried to, would fail or wait there).
  using Screen = test::Screen;
  static constexpr Screen kNoDisplay = Screen::kNoDisplay, kOffscreen = Screen::kOffscreen,
                          kDeadDisplay = Screen::kDeadDisplay, kDeadDisplayXcb = Screen::kDeadDisplayXcb;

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
    return RunOn(args, setPlatform ? kOffscreen : kNoDisplay);
  }
  int RunOn(const QStringList& args, Screen screen) {
    return test::RunStudioProgram(args, dir.path(), out, err, screen);
  }

  bool HomeBuilt() const {
    QDirIterator it(Builds(), {"home.html"}, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext())
      if (it.next().endsWith("/webapps/shop/home.html")) return true;
    return false;
  }

  // The user's main.ini, in place of the one SetUp wrote.
  void WriteIni(const std::string& text) {
    QFile ini(dir.path() + "/home/.config/Vessar/Quillon Application Studio 6/main.ini");
    ASSERT_TRUE(ini.open(QIODevice::WriteOnly | QIODevice::Truncate));
    ini.write(text.c_str());
  }
  // An empty folder standing in for Tomcat: the builds need one to be named,
  // whether or not one is installed.
  std::string StandInTomcat() {
    QDir().mkpath(dir.path() + "/tomcat");
    return FromNativePath(FromQString(dir.path() + "/tomcat"));
  }

  QTemporaryDir dir;
  std::string out, err;
};

class Batch : public BatchFixture, public testing::WithParamInterface<BatchCase> {};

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

TEST_F(BatchFixture, NoDisplayPicksTheOffscreenPlatformItself) {
  QFile f(Work() + "/jobs.txt");
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.write("  #x\n");
  f.close();
  EXPECT_EQ(Run({"/B" + Work() + "/jobs.txt"}, false), 2) << err;
  EXPECT_NE(err.find("is missing"), std::string::npos) << err;
}

// The home page holds rich text: its build writes the bullet pictures into the project.
TEST_F(BatchFixture, ARichTextBuildWritesTheBulletPictures) {
  ASSERT_EQ(Run({Work() + "/shop.qxpr", "/CLocal"}), 0) << out << err;
  for (const char* name : {"rvb0.gif", "rvb1.gif", "rvb2.gif"}) {
    QFile gif(Work() + "/_bullets/" + name);
    ASSERT_TRUE(gif.open(QIODevice::ReadOnly)) << name;
    EXPECT_TRUE(gif.read(6).startsWith("GIF8")) << name;
  }
}

// What the command line settles before any window exists, whatever display
// the run finds: it ends by itself with its status and opens nothing.
class BeforeAnyWindow : public BatchFixture, public testing::WithParamInterface<BatchFixture::Screen> {};

TEST_P(BeforeAnyWindow, AMissingProjectEndsWithStatus2) {
  const QString missing = dir.path() + "/no/such/project.qxpr";
  EXPECT_EQ(RunOn({missing, "/CLocal"}, GetParam()), 2) << err;
  EXPECT_EQ(err, "Project file \"" + missing.toStdString() + "\" is missing\n");
  EXPECT_EQ(out, "");
}

TEST_P(BeforeAnyWindow, AMissingBatchFileEndsWithStatus2) {
  const QString missing = dir.path() + "/jobs.txt";
  EXPECT_EQ(RunOn({"/B" + missing}, GetParam()), 2) << err;
  EXPECT_EQ(err, "Cannot load batch file " + missing.toStdString() + "\n");
}

TEST_P(BeforeAnyWindow, HelpPrintsTheUsageAndTheLogCodes) {
  for (const char* help : {"--help", "-h"}) {
    EXPECT_EQ(RunOn({help}, GetParam()), 0) << help << "\n" << err;
    for (const char* text :
         {"Usage: qxstudio", "/C<configuration>", "/B<batch file>", "/Full", "Batch file:", "<image>:<kind>:<text>",
          "-1 error", "-2 warning", "07 page compiled", "Exit status:", "  2  the batch could not run"})
      EXPECT_NE(out.find(text), std::string::npos) << help << ": " << text << "\nin:\n" << out;
    EXPECT_EQ(err, "") << help;
  }
}

std::string ScreenName(const testing::TestParamInfo<BatchFixture::Screen>& info) {
  static const char* const names[] = {"NoDisplay", "Offscreen", "DeadDisplay", "DeadDisplayXcb"};
  return names[static_cast<int>(info.param)];
}

INSTANTIATE_TEST_SUITE_P(Screens, BeforeAnyWindow,
                         testing::Values(BatchFixture::kNoDisplay, BatchFixture::kOffscreen, BatchFixture::kDeadDisplay,
                                         BatchFixture::kDeadDisplayXcb),
                         ScreenName);

// A small project whose second page holds markup that is never closed.
TEST_F(BatchFixture, APageThatDoesNotCompileEndsWithStatus1AndTheRowThatSaysWhy) {
  CopyTree(QString(QX_TEST_DATA) + "/brokenpage", dir.path() + "/work/brokenpage");
  WriteIni("[Paths]\nBuild=" + FromNativePath(FromQString(Builds())) + "\nTomcat=" + StandInTomcat() + "\n");
  EXPECT_EQ(Run({dir.path() + "/work/brokenpage/broken.qxpr", "/CLocal"}), 1) << out << err;
  const std::string good = "-1:07:" + FromQString(QDir(dir.path() + "/work/brokenpage").canonicalPath()) + "/Site/good\n";
  for (const std::string& row : {good, std::string("-1:-1:Error in page bad\n"),
                                 std::string("-1:-1:  > /Broken:value Premature end of data"),
                                 std::string("02:00:Build finished with Error(s)\n")})
    EXPECT_NE(out.find(row), std::string::npos) << row << "\nin:\n" << out;
  EXPECT_NE(err.find("Error in page bad\n  > /Broken:value Premature end of data"), std::string::npos) << err;
}

// A build that stops before any page: the reason is a row of the log and a
// line of standard error.
struct StoppedCase {
  const char* name;
  // The [Paths] lines; "@" stands for the test's folder.
  std::string paths;
  std::vector<std::string> rows;
  friend std::ostream& operator<<(std::ostream& os, const StoppedCase& c) { return os << c.name; }
};

class StoppedBuild : public BatchFixture, public testing::WithParamInterface<StoppedCase> {};

std::string WithFolder(std::string text, const std::string& folder) {
  for (std::size_t at = text.find('@'); at != std::string::npos; at = text.find('@', at + folder.size()))
    text.replace(at, 1, folder);
  return text;
}

TEST_P(StoppedBuild, SaysWhy) {
  const std::string folder = dir.path().toStdString();
  QFile file(dir.path() + "/afile");
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.close();
  WriteIni("[Paths]\n" + WithFolder(GetParam().paths, folder) + "\n");
  EXPECT_EQ(Run({Work() + "/shop.qxpr", "/CLocal"}), 1) << out << err;
  for (const std::string& row : GetParam().rows) {
    EXPECT_NE(out.find("-1:-1:" + WithFolder(row, folder)), std::string::npos) << row << "\nin:\n" << out;
    EXPECT_NE(err.find(WithFolder(row, folder)), std::string::npos) << row << "\nin:\n" << err;
  }
  EXPECT_NE(out.find("02:00:Build finished with Error(s)\n"), std::string::npos) << out;
  EXPECT_FALSE(HomeBuilt());
}

INSTANTIATE_TEST_SUITE_P(
    Table, StoppedBuild,
    testing::Values(StoppedCase{"BuildFolderUnderAFile",
                                "Build=@/afile/builds\nTomcat=@",
                                {"Target directory \"@/afile/builds/shop-shop_5A3C19E7/Local/webapps/shop/\" cannot be "
                                 "created.\n",
                                 "  > \"@/afile\" is a file, not a folder\n"}},
                    StoppedCase{"TomcatFolderMissing",
                                "Build=@/builds\nTomcat=@/no-tomcat",
                                {"Catalina directory \"@/no-tomcat/\" is missing\n"}}),
    [](const testing::TestParamInfo<StoppedCase>& info) { return std::string(info.param.name); });

TEST_F(BatchFixture, AProjectThatDoesNotReadEndsWithStatus2AndTheReadersReason) {
  QFile project(Work() + "/shop.qxpr");
  ASSERT_TRUE(project.open(QIODevice::WriteOnly | QIODevice::Truncate));
  project.write("<?xml version=\"1.0\"?>\n<project><site name=");
  project.close();
  EXPECT_EQ(Run({Work() + "/shop.qxpr", "/CLocal"}), 2) << out << err;
  EXPECT_NE(err.find("Error loading project"), std::string::npos) << err;
  EXPECT_NE(err.find("  > Unrecognized token sequence"), std::string::npos) << err;
}

// Every file below the folder with its size and date.
std::string Snapshot(const QString& folder) {
  std::string out;
  QDirIterator it(folder, QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
  while (it.hasNext()) {
    const QFileInfo info(it.next());
    out += info.filePath().toStdString() + " " + std::to_string(info.size()) + " " +
           std::to_string(info.lastModified().toMSecsSinceEpoch()) + "\n";
  }
  return out;
}

std::string Bytes(const QString& file) {
  QFile f(file);
  return f.open(QIODevice::ReadOnly) ? f.readAll().toStdString() : std::string("(missing)");
}

// A new user: the first start copies the shipped samples into the projects
// folder (the documents folder's when there is one, else the home folder's),
// where they stay the user's; building that copy leaves the checkout alone.
TEST_F(BatchFixture, TheFirstStartCopiesTheSamplesIntoTheUsersProjectsFolder) {
  const QString home = dir.path() + "/home";
  const QString checkout = QString(QX_SOURCE_ROOT) + "/samples";
  ASSERT_EQ(RunOn({"--projects-folder"}, kNoDisplay), 0) << err;
  EXPECT_EQ(out, (home + "/.QXSTUDIO.Projects.V6\n").toStdString());
  const QString copy = home + "/.QXSTUDIO.Projects.V6/samples/shop";
  for (const char* file : {"/shop.qxpr", "/Shop.qxsi", "/Shop/home.qxpa", "/Shop/img/logo.png"})
    EXPECT_EQ(Bytes(copy + file), Bytes(checkout + "/shop" + file)) << file;

  // The copy is the user's: a later start leaves it as it is.
  QFile project(copy + "/shop.qxpr");
  ASSERT_TRUE(project.open(QIODevice::Append));
  project.write("<!-- mine -->");
  project.close();
  ASSERT_EQ(RunOn({"--projects-folder"}, kNoDisplay), 0) << err;
  EXPECT_NE(Bytes(copy + "/shop.qxpr").find("<!-- mine -->"), std::string::npos);

  // A documents folder is where the projects go.
  QDir().mkpath(home + "/Documents");
  ASSERT_EQ(RunOn({"--projects-folder"}, kNoDisplay), 0) << err;
  EXPECT_EQ(out, (home + "/Documents/.QXSTUDIO.Projects.V6\n").toStdString());
  const QString documented = home + "/Documents/.QXSTUDIO.Projects.V6/samples/shop/shop.qxpr";
  EXPECT_EQ(Bytes(documented), Bytes(checkout + "/shop/shop.qxpr"));

  const std::string before = Snapshot(checkout);
  WriteIni("[Paths]\nBuild=" + FromNativePath(FromQString(Builds())) + "\nTomcat=" + StandInTomcat() + "\n");
  EXPECT_EQ(RunOn({documented, "/CLocal"}, kNoDisplay), 0) << out << err;
  EXPECT_TRUE(HomeBuilt()) << out;
  EXPECT_TRUE(QFileInfo::exists(home + "/Documents/.QXSTUDIO.Projects.V6/samples/shop/latestBuild.log"));
  EXPECT_EQ(Snapshot(checkout), before);
}

}  // namespace
}  // namespace qx
