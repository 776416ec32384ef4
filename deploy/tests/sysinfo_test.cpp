// sysinfo.xml: template reading, the written file against its golden text,
// reading single parameters back, and the run steps with their rows.
#include "deploy/sysinfo.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <utility>
#include <vector>

#include "deploy/buildlist.h"
#include "foundation/nativepath.h"
#include "foundation/testing/testutil.h"
#include "model/varpool.h"

namespace qx {
namespace {

// The tests follow system parameters from the XML template into the global variable pool, from
// there into the written sysinfo.xml, and back out one parameter at a time. The code under test
// gets paths with backslashes built on root, while the helpers here open the same temporary files
// by native path. Rows and the final error arrive through callbacks that Run() ties to the
// fixture's fields.
std::string ReadAll(const QString& native) {
  QFile f(native);
  if (!f.open(QIODevice::ReadOnly)) return "<missing>";
  return f.readAll().toStdString();
}

// Creates the parent folders first. It has to return void because ASSERT_TRUE leaves by a plain
// return; after a failure the calling test still goes on.
void WriteAll(const QString& native, const std::string& text) {
  QDir().mkpath(QFileInfo(native).path());
  QFile f(native);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.write(text.data(), static_cast<qint64>(text.size()));
}

class SysinfoTest : public ::testing::Test {
protected:
  // The pool is shared by the whole process, so variables left by another test would end up in the
  // written file.
  void SetUp() override {
    VarPool().ClearScope(vsAll);
    // Ends with a backslash, so relative parts can be appended directly.
    root = FromNativePath(dir.path().toStdString()) + "\\";
  }
  void TearDown() override { VarPool().ClearScope(vsAll); }

  QString Native(const std::string& rel) const { return dir.path() + "/" + QString::fromStdString(rel); }

  // The lambdas hold this, so the result must not outlive the fixture. The three folders do not
  // exist until a test or the code writes into them. Rows are stored with the kind first, the
  // reverse of the callback's argument order.
  TSysinfoRun Run() {
    TSysinfoRun run;
    run.ProjectDir = root + "prj\\";
    run.LibraryDir = root + "lib\\";
    run.WebAppDir = root + "web\\";
    run.AddRow = [this](const std::string& text, int kind) { rows.emplace_back(kind, text); };
    run.EndBuildWithError = [this](const std::string& message) { endedWith = message; };
    return run;
  }

  QTemporaryDir dir;
  std::string root;
  std::vector<std::pair<int, std::string>> rows;
  std::string endedWith;
};

// Template types, nesting, a build parameter of type "qxpwd" (source '2',
// no attribute), escaping and the order of first creation.
TEST_F(SysinfoTest, TemplateAndBuildVariablesGiveTheGoldenFile) {
  std::string bytes = ReadAll(QString::fromStdString(test::DataPath("b2/sysinfo.template.xml")));
  ASSERT_EQ(TSysinfoParser().Parse(bytes), "");
  VarPool().SetVariable("s:projectName", "Shop <&> \"Co's\"", '0');
  VarPool().SetVariable("s:apiKey", "xyz", '2');
  // A later write keeps the parameter's place.
  VarPool().SetVariable("s:java-heap-size", "256", '0');
  // Lies outside the "s:" names, while the file is written for the scope vsS.
  VarPool().SetVariable("c:notSystem", "x", '0');

  const std::string file = root + "web\\WEB-INF\\QX-INF\\config\\sysinfo.xml";
  // Nothing has created web\WEB-INF\QX-INF\config before, so the write has to make the folders
  // too.
  ASSERT_EQ(TQXConfig(vsS).Write(file), 0);
  EXPECT_EQ(ReadAll(Native("web/WEB-INF/QX-INF/config/sysinfo.xml")),
            ReadAll(QString::fromStdString(test::DataPath("b2/sysinfo.golden.xml"))));
}

TEST_F(SysinfoTest, NothingIsWrittenWithoutVariables) {
  const std::string file = root + "web\\sysinfo.xml";
  // An answer of 0 therefore does not prove that a file exists.
  EXPECT_EQ(TQXConfig(vsS).Write(file), 0);
  EXPECT_FALSE(QFile::exists(Native("web/sysinfo.xml")));
}

TEST_F(SysinfoTest, AWriteThatFailsAnswersMinusOne) {
  WriteAll(Native("blocker"), "a file where a folder should be");
  // Without a variable the write would answer 0 and never reach the blocked path.
  VarPool().SetVariable("s:a", "1", '0');
  EXPECT_EQ(TQXConfig(vsS).Write(root + "blocker\\sysinfo.xml"), -1);
}

TEST_F(SysinfoTest, ABrokenTemplateAddsTwoErrorRowsAndKeepsWhatWasRead) {
  WriteAll(Native("prj/sysinfo.xml"), "<root>\n<param name=\"a\">1</param>\n<param name=\"b\">2</wrong>\n</root>\n");
  ReadSysinfoTemplate(Run());
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_EQ(rows[0], std::make_pair(7, "Error in reading \"" + ToNativePath(root + "prj\\sysinfo.xml") + "\""));
  EXPECT_EQ(rows[1].first, 7);
  // The second row carries the parser's message, indented by two blanks below the row that names
  // the file.
  EXPECT_EQ(rows[1].second.substr(0, 2), "  ");
  EXPECT_NE(rows[1].second.find(". Line: 3"), std::string::npos) << rows[1].second;
  EXPECT_EQ(VarPool().GetVariable("s:a"), "1");
}

TEST_F(SysinfoTest, TheProjectsOwnTemplateWinsOverTheLibrarys) {
  WriteAll(Native("lib/sys/quillon/ROOT/WEB-INF/QX-INF/config/sysinfo.xml"),
           "<root><param name=\"from\">lib</param></root>");
  ReadSysinfoTemplate(Run());
  EXPECT_EQ(VarPool().GetVariable("s:from"), "lib");
  // The library's file stays in place and the pool is not cleared, so the second read has to
  // prefer the project's file and overwrite "lib".
  WriteAll(Native("prj/sysinfo.xml"), "<root><param name=\"from\">project</param></root>");
  ReadSysinfoTemplate(Run());
  EXPECT_EQ(VarPool().GetVariable("s:from"), "project");
  EXPECT_TRUE(rows.empty());
}

TEST_F(SysinfoTest, TheShippedTemplateParses) {
  TSysinfoRun run = Run();
  // With no project folder the search falls through to the library, here the one in the source
  // tree.
  run.ProjectDir.clear();
  run.LibraryDir = FromNativePath(QX_SOURCE_ROOT) + "\\library\\";
  // Stops here when no template is found, so that the empty rows below speak for a real parse.
  ASSERT_NE(SysinfoTemplateFile(run), "");
  ReadSysinfoTemplate(run);
  EXPECT_TRUE(rows.empty());
  EXPECT_FALSE(VarPool().GetVariable("s:java-heap-size").empty());
}

TEST_F(SysinfoTest, WriteSysinfoRecordsTheFileInTheProjectBuildList) {
  VarPool().SetVariable("s:a", "1", '0');
  TBuildList list(blkMemory);
  TSysinfoRun run = Run();
  // Ends with a backslash because the file name is appended to it. The build list then knows the
  // file by this path, relative to the web application's folder.
  run.ConfigSubPath = "WEB-INF\\QX-INF\\config\\sub\\";
  run.ProjectBuildList = &list;
  bool forgotten = false;
  run.ForgetSysinfoItem = [&] { forgotten = true; };
  ASSERT_TRUE(WriteSysinfo(run));
  EXPECT_TRUE(forgotten);
  EXPECT_TRUE(QFile::exists(Native("web/WEB-INF/QX-INF/config/sub/sysinfo.xml")));
  TBuildItem* item = list.Find("WEB-INF\\QX-INF\\config\\sub\\sysinfo.xml");
  ASSERT_NE(item, nullptr);
  EXPECT_TRUE(item->System);
  EXPECT_EQ(endedWith, "");
}

TEST_F(SysinfoTest, WriteSysinfoEndsTheRunWhenTheFileCannotBeWritten) {
  VarPool().SetVariable("s:a", "1", '0');
  // WEB-INF is a plain file here, so the folders below it cannot be made. ConfigSubPath is left
  // alone, and the expected message shows its default, WEB-INF\QX-INF\config\.
  WriteAll(Native("web/WEB-INF"), "a file where a folder should be");
  EXPECT_FALSE(WriteSysinfo(Run()));
  EXPECT_EQ(endedWith,
            "Unable to create file \"" + ToNativePath(root + "web\\WEB-INF\\QX-INF\\config\\sysinfo.xml") + "\"");
}

struct ParamCase {
  const char* name;
  const char* expected;
};
// GoogleTest finds this by the argument's namespace and uses it to describe a failing case;
// without it the bytes of the struct are printed.
void PrintTo(const ParamCase& c, std::ostream* os) {
  *os << c.name << " -> \"" << c.expected << "\"";
}

class BuiltParamTest : public SysinfoTest, public ::testing::WithParamInterface<ParamCase> {};

TEST_P(BuiltParamTest, ReadsTheValueOfTheParametersLine) {
  WriteAll(Native("web/WEB-INF/QX-INF/config/sysinfo.xml"),
           "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<root>\r\n  <systemParameters>\r\n"
           "    <param name=\"java-heap-size\">512</param>\r\n"
           "    <param name=\"typed\" type=\"System.property\">x</param>\r\n"
           "    <param name=\"empty\"></param>\r\n"
           "  </systemParameters>\r\n</root>\r\n");
  // "typed" has the value x but answers empty, since its line carries a type attribute.
  // "java-heap" must not match the longer "java-heap-size". An empty answer thus does not tell an
  // absent parameter from an empty one.
  EXPECT_EQ(ReadBuiltSysinfoParam(root + "web\\", GetParam().name), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Cases, BuiltParamTest,
                         ::testing::Values(ParamCase{"java-heap-size", "512"}, ParamCase{"typed", ""},
                                           ParamCase{"empty", ""}, ParamCase{"missing", ""},
                                           ParamCase{"java-heap", ""}));

TEST_F(SysinfoTest, ABuiltParameterOfAMissingFileIsEmpty) {
  // The folder does not exist either; the answer is an empty string and no exception.
  EXPECT_EQ(ReadBuiltSysinfoParam(root + "nothing\\", "java-heap-size"), "");
}

}  // namespace
}  // namespace qx
