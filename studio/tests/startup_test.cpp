// The command line of the studio and the lines of its batch files.
#include "studio/startup.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <sstream>

#include "deploy/buildrunprogress.h"
#include "foundation/nativepath.h"
#include "foundation/qtstring.h"
#include "foundation/testing/testutil.h"

namespace qx {
namespace {

// One command line with all that parsing it must yield. The table gives the cases no name
// function, so the operator below prints the name that identifies a failing row.
struct CommandLineCase {
  const char* name;
  std::vector<std::string> args;
  // "" none; "@x" the fixture folder's file x; else an absolute studio path.
  std::string project;
  std::string config;
  std::string batch;
  std::string full;
  // A configuration together with a project or batch file makes a build. Neither "/CRelease" alone
  // nor "shop.qxpr" alone does, but "notes.txt" with "/CLocal" does, whatever the extension.
  bool buildMode;
  // True in the rows whose project has the extension .qxpr; notes.txt is kept as the project but
  // not opened at start. In every row the splash shows just when both this and the build mode are
  // false.
  bool openAtStart;
  bool splash;
  // Defaulted so that rows without an atom can leave it out.
  std::string atom = "";
  friend std::ostream& operator<<(std::ostream& os, const CommandLineCase& c) { return os << c.name; }
};

class CommandLine : public testing::TestWithParam<CommandLineCase> {
protected:
  void SetUp() override {
    ASSERT_TRUE(dir.isValid());
    // Empty files are enough, since parsing asks whether a path exists and not what it holds.
    // gone.qxpr is left out on purpose, for the row in which an earlier project stays in force.
    for (const char* name : {"shop.qxpr", "other.qxpr", "notes.txt"}) {
      QFile f(dir.path() + "/" + name);
      ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    // Ends in a backslash, so a file name can be appended directly, as the test does for "@".
    folder = FromNativePath(FromQString(dir.path())) + "\\";
  }
  // The disk, and a folder "/Clients" no test can make at the root.
  int Probe(const std::string& path) const {
    // The probe answers 1 for a file and 2 for a folder. This is what tells "/Clients/a.qxpr", a
    // project, from a "/C" switch with the value "lients/a.qxpr"; the folder "/Clients" is neither
    // project nor configuration.
    if (path == "Z:\\Clients\\a.qxpr") return 1;
    if (path == "Z:\\Clients") return 2;
    return ProbeDisk(path);
  }
  QTemporaryDir dir;
  std::string folder;
};

TEST_P(CommandLine, Parses) {
  const CommandLineCase& c = GetParam();
  TCommandLine line;
  ParseCommandLine(line, c.args, folder, [this](const std::string& p) { return Probe(p); });
  // The atom comes from a separate function on the same arguments and counts in first place alone:
  // "\nStarting " gives "Starting", trimmed, while "\nLate" after a project gives nothing.
  line.StartupAtomName = StartupAtomArgument(c.args);
  // "@shop.qxpr" becomes the fixture folder plus "shop.qxpr", as the folder has a new name in each
  // run and cannot stand in the table.
  const std::string project = c.project.rfind("@", 0) == 0 ? folder + c.project.substr(1) : c.project;
  EXPECT_EQ(line.CmdProjectFile, project);
  EXPECT_EQ(line.CmdConfigName, c.config);
  EXPECT_EQ(line.CmdBatchFile, c.batch);
  EXPECT_EQ(line.CmdBuildKind, c.full);
  EXPECT_EQ(line.BuildMode, c.buildMode);
  EXPECT_EQ(line.OpenProjectAtStart, c.openAtStart);
  EXPECT_EQ(line.ShowSplash(), c.splash);
  EXPECT_EQ(line.StartupAtomName, c.atom);
}

// Columns: project, configuration, batch, full, build mode, open at start, splash.
INSTANTIATE_TEST_SUITE_P(
    Table, CommandLine,
    testing::Values(
        CommandLineCase{"ConfigJoined", {"/CRelease"}, "", "Release", "", "", false, false, true},
        CommandLineCase{"ConfigQuotedWithBlank", {"/C Release"}, "", "Release", "", "", false, false, true},
        CommandLineCase{"ConfigSeparateWord", {"/C", "Release"}, "", "", "", "", false, false, true},
        CommandLineCase{"LowerC", {"/cRelease"}, "", "", "", "", false, false, true},
        CommandLineCase{"LowerB", {"/bjobs.txt"}, "", "", "", "", false, false, true},
        CommandLineCase{"LowerFull", {"/full"}, "", "", "", "", false, false, true},
        CommandLineCase{"Full", {"/Full"}, "", "", "", "Full", false, false, true},
        CommandLineCase{"ProjectAlone", {"shop.qxpr"}, "@shop.qxpr", "", "", "", false, true, false},
        CommandLineCase{"ProjectRelativeDots", {"x/../shop.qxpr"}, "@shop.qxpr", "", "", "", false, true, false},
        CommandLineCase{"OtherExtension", {"notes.txt"}, "@notes.txt", "", "", "", false, false, true},
        CommandLineCase{
            "OtherExtensionWithConfig", {"notes.txt", "/CLocal"}, "@notes.txt", "Local", "", "", true, false, false},
        CommandLineCase{"ProjectWithConfig",
                        {"shop.qxpr", "/CLocal", "/Full"},
                        "@shop.qxpr",
                        "Local",
                        "",
                        "Full",
                        true,
                        true,
                        false},
        CommandLineCase{"BatchWithConfig", {"/Bjobs.txt", "/CLocal"}, "", "Local", "jobs.txt", "", true, false, false},
        CommandLineCase{"NetworkPath", {"\\\\server\\share\\shop.qxpr"}, "", "", "", "", false, false, true},
        CommandLineCase{"Wildcard", {"*.qxpr"}, "", "", "", "", false, false, true},
        CommandLineCase{
            "AtomFirst", {"\\nStarting ", "shop.qxpr"}, "@shop.qxpr", "", "", "", false, true, false, "Starting"},
        CommandLineCase{"AtomNotFirst", {"shop.qxpr", "\\nLate"}, "@shop.qxpr", "", "", "", false, true, false},
        CommandLineCase{
            "TwoProjectsLastWins", {"shop.qxpr", "other.qxpr"}, "@other.qxpr", "", "", "", false, true, false},
        CommandLineCase{
            "MissingProjectKeepsEarlier", {"shop.qxpr", "gone.qxpr"}, "@shop.qxpr", "", "", "", false, true, false},
        CommandLineCase{"AbsolutePathLikeSwitch",
                        {"/Clients/a.qxpr", "/CLocal"},
                        "Z:\\Clients\\a.qxpr",
                        "Local",
                        "",
                        "",
                        true,
                        true,
                        false},
        CommandLineCase{"FolderLikeSwitchIsNoConfig", {"/Clients"}, "", "", "", "", false, false, true}));

// Parsing twice into one object adds to it: the second line has no /Full, so the kind from the
// first stays, while the configuration is replaced.
TEST(CommandLineReparse, KeepsTheBuildKind) {
  TCommandLine line;
  ParseCommandLine(line, {"/Full", "/CLocal"}, CurrentFolderPath());
  ParseCommandLine(line, {"/CRelease"}, CurrentFolderPath());
  EXPECT_EQ(line.CmdBuildKind, "Full");
  EXPECT_EQ(line.CmdConfigName, "Release");
}

// A build the command line asks for that cannot start is refused before any
// window; anything else goes on to the start-up, where a candidate that names
// no file is passed over.
TEST(CommandLineBuildRequest, RefusesOnlyABuildWhoseFileIsMissing) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  for (const char* name : {"shop.qxpr", "jobs.txt"}) {
    QFile f(dir.path() + "/" + name);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  }
  const std::string folder = FromNativePath(FromQString(dir.path())) + "\\";
  // Kept in native form, because the message shows the path that way, while the folder passed to
  // the parser is in the studio's form.
  const std::string gone = (dir.path() + "/gone.qxpr").toStdString();
  // bsSucceeded means here that the request may go on, not that a build ran. A project file that
  // does not exist is refused only along with a joined "/CLocal"; "/C" and "Local" as two words
  // set no configuration, so that line just opens the studio.
  struct {
    std::vector<std::string> args;
    int status;
    std::string message;
  } cases[] = {
      {{"gone.qxpr", "/CLocal"}, bsNotRun, "Project file \"" + gone + "\" is missing\n"},
      {{"/Bnothing.txt"}, bsNotRun, "Cannot load batch file " + (dir.path() + "/nothing.txt").toStdString() + "\n"},
      {{"shop.qxpr", "/CLocal"}, bsSucceeded, ""},
      {{"/Bjobs.txt", "gone.qxpr"}, bsSucceeded, ""},
      // Not a build: the studio opens, without the missing candidate.
      {{"gone.qxpr"}, bsSucceeded, ""},
      {{"/C", "Local", "gone.qxpr"}, bsSucceeded, ""},
      {{"/CLocal"}, bsSucceeded, ""},
  };
  for (const auto& c : cases) {
    TCommandLine line;
    ParseCommandLine(line, c.args, folder);
    // A new stream for each row, so a message cannot carry over. Rows that go on must write
    // nothing.
    std::ostringstream err;
    EXPECT_EQ(CheckBuildRequest(line, folder, err), c.status) << c.args[0];
    EXPECT_EQ(err.str(), c.message) << c.args[0];
  }
}

// --- batch lines ---

struct BatchLineCase {
  // A line of a batch file and its split into project and configuration; both are left empty where
  // the line is no build.
  const char* name;
  std::string line;
  bool isBuild;
  std::string project;
  std::string config;
  friend std::ostream& operator<<(std::ostream& os, const BatchLineCase& c) { return os << c.name; }
};

class BatchLines : public testing::TestWithParam<BatchLineCase> {};

TEST_P(BatchLines, Split) {
  const BatchLineCase& c = GetParam();
  TBatchLine line;
  // "Default" is the configuration used when the line names none. For a blank or comment line the
  // parsed fields have no meaning, so the test stops after the result.
  ASSERT_EQ(ParseBatchLine(c.line, "Default", line), c.isBuild);
  if (!c.isBuild) return;
  EXPECT_EQ(line.Project, c.project);
  EXPECT_EQ(line.Config, c.config);
}

// The switch is a capital /C after a blank or tab, so "/a/b/Cx.qxpr" stays whole, and so does the
// "/C" that opens "/Clients". Unlike on the command line, "/C Local" with a blank is accepted. "#"
// marks a comment only as the very first character.
INSTANTIATE_TEST_SUITE_P(
    Table, BatchLines,
    testing::Values(BatchLineCase{"Blank", "   \t ", false, "", ""},
                    BatchLineCase{"Comment", "#shop.qxpr /C Local", false, "", ""},
                    BatchLineCase{"IndentedHashIsAProject", "  #x", true, "#x", "Default"},
                    BatchLineCase{"WithConfig", "  shop.qxpr /C Local  ", true, "shop.qxpr", "Local"},
                    BatchLineCase{"WithJoinedConfig", "shop.qxpr /CLocal", true, "shop.qxpr", "Local"},
                    BatchLineCase{"TabBeforeSwitch", "shop.qxpr\t/CLocal", true, "shop.qxpr", "Local"},
                    BatchLineCase{"WithoutConfig", "sub/shop.qxpr", true, "sub/shop.qxpr", "Default"},
                    BatchLineCase{"LowerCaseIsNoSwitch", "shop.qxpr /c Local", true, "shop.qxpr /c Local", "Default"},
                    BatchLineCase{"AbsolutePathLikeSwitch", "/Clients/shop/@.qxpr /C Local", true,
                                  "/Clients/shop/@.qxpr", "Local"},
                    BatchLineCase{"SwitchInsidePathIsNoSplit", "/a/b/Cx.qxpr", true, "/a/b/Cx.qxpr", "Default"}));

// The first two fields are filled with zeros to two characters: 0 and "1" give "00:01". "-1" and
// "-2" already have two and stay as they are.
TEST(BuildLogLine, PadsImageAndKind) {
  EXPECT_EQ(BuildLogLine(0, "1", "Build"), "00:01:Build");
  EXPECT_EQ(BuildLogLine(-1, "-2", "x"), "-1:-2:x");
  EXPECT_EQ(BuildLogLine(2, "7", "Error"), "02:07:Error");
}

}  // namespace
}  // namespace qx
