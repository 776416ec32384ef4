/*
 * Exercises the settings folders, the ini helpers and the starting of programs against real files
 * and environment variables. Tests that need user folders work below a test::TempUser and point
 * HOME, XDG_CONFIG_HOME or PATH into it. Most checks come in two path forms: the functions take
 * and return backslash paths, while files are made and looked up through native ones. The program
 * tests share a fixture whose shell scripts record their working folder and arguments; a start
 * call returns without that record, so the test then waits for it.
 */
#include "foundation/settings.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QThread>
#include <QUrl>

#include "foundation/exceptions.h"
#include "foundation/nativepath.h"
#include "foundation/testing/tempdesktop.h"
#include "foundation/testing/tempuser.h"
#include "foundation/testing/testutil.h"

namespace qx {
namespace {

// Returns void because ASSERT_TRUE may only be used in such a function. A failed open ends this
// helper but not the calling test.
void WriteText(const QString& path, const QByteArray& text, bool executable = false) {
  QFile f(path);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly)) << path.toStdString();
  f.write(text);
  f.close();
  // The execute bits are added to the permissions the file already has. Without them the file is
  // no program to the search and start functions.
  if (executable) f.setPermissions(f.permissions() | QFile::ExeOwner | QFile::ExeUser);
}

TEST(SettingsFolder, FirstStartCreatesTheFolderAndMainIni) {
  test::TempUser user;
  const std::string folder = user.HomeStudio() + "\\.config\\Vessar\\Quillon Application Studio 6\\";
  EXPECT_EQ(GetUserAppDataFolder(), user.HomeStudio() + "\\.config\\Vessar\\Quillon Application Studio 6");
  // Must come before the call to GetSettingsFolder: asking for the application data folder creates
  // nothing, while asking for the settings folder does. The two also differ in the trailing
  // backslash.
  EXPECT_FALSE(QFileInfo::exists(QString::fromStdString(ToNativePath(folder))));
  EXPECT_EQ(GetSettingsFolder(), folder);
  EXPECT_TRUE(QFileInfo(QString::fromStdString(ToNativePath(folder))).isDir());

  EXPECT_EQ(GetMainIniPath(), folder + "main.ini");
  EXPECT_EQ(GetShortcutsIniPath(), folder + "shortcuts.ini");
  EXPECT_EQ(GetPositionsIniPath(), folder + "positions.ini");
  EXPECT_EQ(GetPagePosIniPath(), folder + "pagepos.ini");
  EXPECT_EQ(GetBarsIniPath(), folder + "bars_en.ini");
  EXPECT_EQ(GetWizardDataFolder(), user.HomeStudio() + "\\.config\\Vessar\\Quillon Application Studio 6 Wizard Data\\");

  // An empty file name means main.ini; a bare name lies in the settings folder.
  EXPECT_TRUE(WriteIniString("Paths", "Library", "Z:\\lib\\"));
  EXPECT_TRUE(QFileInfo::exists(QString::fromStdString(ToNativePath(folder + "main.ini"))));
  // Section and key were written as "Paths" and "Library", so this also shows that reading ignores
  // case.
  EXPECT_EQ(ReadIniString("paths", "library", "", GetMainIniPath()), "Z:\\lib\\");
  // Written by bare name and read back by full path, which proves that both lead to the same file.
  EXPECT_TRUE(WriteIniInteger("Grid", "Size", 8, "positions.ini"));
  EXPECT_EQ(ReadIniInteger("Grid", "Size", 0, GetPositionsIniPath()), 8);
  EXPECT_TRUE(WriteIniBool("IDE", "First", false));
  // The default is the opposite of the stored value, so a read that missed the entry would show.
  EXPECT_FALSE(ReadIniBool("IDE", "First", true));
  EXPECT_TRUE(ReadIniBool("IDE", "Missing", true));
}

TEST(SettingsFolder, ConfigHomeDefaultsToDotConfig) {
  test::TempUser user;
  qunsetenv("XDG_CONFIG_HOME");
  EXPECT_EQ(GetUserConfigFolder(), user.HomeStudio() + "\\.config");
  // A relative value counts as no value, and the result is again .config below the home folder.
  qputenv("XDG_CONFIG_HOME", "relative/is/ignored");
  EXPECT_EQ(GetUserConfigFolder(), user.HomeStudio() + "\\.config");
  qputenv("XDG_CONFIG_HOME", user.Native("cfg").toUtf8());
  EXPECT_EQ(GetSettingsFolder(), user.Studio("cfg") + "\\Vessar\\Quillon Application Studio 6\\");
}

TEST(SettingsFolder, FallsBackToAPerUserFolderAndTellsOnceWhenThatFailsToo) {
  test::TempUser user;
  auto& rec = test::Recorder();
  // The recorder is shared, so calls left by earlier tests would spoil the counts below.
  rec.Calls.clear();
  // A plain file stands where a folder is needed, so "file/cfg" cannot be created, whatever rights
  // the user has.
  WriteText(user.Native("file"), "not a folder");
  qputenv("XDG_CONFIG_HOME", user.Native("file/cfg").toUtf8());
  EXPECT_EQ(GetSettingsFolder(), user.HomeStudio() + "\\.Vessar\\Quillon Application Studio 6\\");
  EXPECT_TRUE(WriteIniString("S", "k", "v"));
  EXPECT_EQ(ReadIniString("S", "k", ""), "v");
  // The fallback worked, so nothing is told to the user.
  EXPECT_TRUE(rec.Calls.empty());

  // With HOME at the same plain file the per-user fallback cannot be created either.
  qputenv("HOME", user.Native("file").toUtf8());
  const std::string wanted = user.Studio("file/cfg") + "\\Vessar\\Quillon Application Studio 6\\";
  EXPECT_EQ(GetSettingsFolder(), wanted);
  // The second call gives the same path but no second message. The path is the first choice below
  // XDG_CONFIG_HOME, not the fallback, although the folder does not exist.
  EXPECT_EQ(GetSettingsFolder(), wanted);
  ASSERT_EQ(rec.Calls.size(), 1u);
  EXPECT_EQ(rec.Calls[0].message,
            "The settings folder \"" + ToNativePath(wanted) + "\" cannot be created. Settings will not be saved.");
  // Without a folder, writing reports failure and reading returns the default; neither throws.
  EXPECT_FALSE(WriteIniString("S", "k", "v"));
  EXPECT_EQ(ReadIniString("S", "k", "default"), "default");
}

TEST(SettingsFolder, DocumentsFolderIsTheXdgOneWhenItExistsElseHome) {
  test::TempUser user;
  EXPECT_EQ(GetDocumentsFolder(), user.HomeStudio());
  // The folder is made before the entry that names it, since an entry counts only if its folder
  // exists. "$HOME" in the entry is expanded by the function under test.
  QDir().mkpath(user.Native("home/Papers"));
  WriteText(user.Native("home/.config/user-dirs.dirs"), "XDG_DOCUMENTS_DIR=\"$HOME/Papers\"\n");
  EXPECT_EQ(GetDocumentsFolder(), user.HomeStudio() + "\\Papers");
}

TEST(SettingsFolder, InstallFolderCanBeOverridden) {
  QByteArray old = qgetenv("QX_INSTALL_DIR");
  // qgetenv gives an empty array both for an unset and for an empty variable, so whether it was
  // set has to be kept apart.
  bool wasSet = qEnvironmentVariableIsSet("QX_INSTALL_DIR");
  qputenv("QX_INSTALL_DIR", "/opt/qx/bin");
  EXPECT_EQ(GetProgramFolder(), "Z:\\opt\\qx\\bin\\");
  qunsetenv("QX_INSTALL_DIR");
  std::string own = GetProgramFolder();
  EXPECT_EQ(own, FromNativePath(QCoreApplication::applicationDirPath().toStdString()) + "\\");
  // The variable is already unset here, so there is something to restore only if it was set
  // before.
  if (wasSet) qputenv("QX_INSTALL_DIR", old);
}

// PATH points at a folder of our own for the test's lifetime.
class RunningPrograms : public ::testing::Test {
protected:
  // Saves the old values before replacing them. With PATH cut down to two empty folders, a program
  // installed on the machine, such as a real xdg-open, cannot be found and change a result.
  void SetUp() override {
    oldPath = qgetenv("PATH");
    oldPathExt = qgetenv("PATHEXT");
    hadPathExt = qEnvironmentVariableIsSet("PATHEXT");
    qputenv("PATH", (user.Native("bin") + ":" + user.Native("more")).toUtf8());
    qunsetenv("PATHEXT");
    QDir().mkpath(user.Native("bin"));
    QDir().mkpath(user.Native("more"));
  }
  void TearDown() override {
    qputenv("PATH", oldPath);
    // Setting PATHEXT to the saved value when it was unset before would leave it present but
    // empty.
    if (hadPathExt)
      qputenv("PATHEXT", oldPathExt);
    else
      qunsetenv("PATHEXT");
  }
  // A fake program that records its working folder and arguments, one a line.
  void FakeProgram(const QString& rel) {
    // PATH holds only our folders here, so the script uses built-ins and full paths.
    QString dir = QFileInfo(user.Native(rel)).absolutePath();
    // The script writes args.tmp and then renames it to args.txt, so a reader that waits for
    // args.txt does not see half a record. Programs in the same folder share that record. The
    // folder stands in single quotes in the script, so its path must not contain one.
    WriteText(user.Native(rel),
              ("#!/bin/sh\n{ pwd; for a in \"$@\"; do echo \"$a\"; done; } > '" + dir + "/args.tmp'\n/bin/mv '" + dir +
               "/args.tmp' '" + dir + "/args.txt'\n")
                  .toUtf8(),
              true);
  }
  // What the fake program of a folder recorded (waits for it to finish).
  std::vector<std::string> Recorded(const QString& folder) {
    QString path = user.Native(folder + "/args.txt");
    // Up to 1000 waits of 10 ms, about ten seconds, before the program counts as not run.
    for (int i = 0; i < 1000 && !QFileInfo::exists(path); ++i) QThread::msleep(10);
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return {"<not run>"};
    std::vector<std::string> lines;
    // The first line is the working folder, then one line for each argument. Empty parts are
    // dropped because of the final line break, so an empty argument would not show up here.
    for (const QString& l : QString::fromUtf8(f.readAll()).split('\n', Qt::SkipEmptyParts))
      lines.push_back(l.toStdString());
    // Removing the record makes the next call wait for a new run instead of reading this one
    // again.
    f.remove();
    return lines;
  }
  std::string N(const QString& rel) const { return user.Native(rel).toStdString(); }

  test::TempUser user;
  test::TempDesktop desktop;  // no application registered unless a test does it
  QByteArray oldPath, oldPathExt;
  bool hadPathExt = false;
};

TEST_F(RunningPrograms, FindInSearchPath) {
  WriteText(user.Native("bin/tool"), "x", true);
  WriteText(user.Native("more/other.sh"), "x", true);
  WriteText(user.Native("more/named.cmd"), "x", true);
  WriteText(user.Native("more/notes"), "x");
  // The list is separated by semicolons, unlike PATH, and "other" is found as other.sh through its
  // second entry.
  qputenv("PATHEXT", ".EXE;.sh");
  struct Case {
    std::string name;
    bool found;
  };
  const Case cases[] = {
      {"tool", true},
      {"  tool  ", true},
      {"other", true},       // through PATHEXT
      {"other.sh", true},    // as named
      {"named.exe", false},  // a name with an extension is tried only with it
      {"missing", false},
      {"notes", false},  // in PATH, but no program
      {"", false},
      {"sub/tool", false},  // a name with a folder is not searched
      {user.Studio("bin/tool"), true},
      {user.Native("bin/tool").toStdString(), true},
  };
  for (const Case& c : cases) EXPECT_EQ(FindInSearchPath(c.name), c.found) << c.name;
}

TEST_F(RunningPrograms, RunProgramPassesArgumentsUntouched) {
  FakeProgram("bin/prog");
  // Text that a shell would run, split or strip of its quotes; each item has to arrive as one
  // unchanged argument.
  const std::vector<std::string> args = {"a b", "$(touch evil)", ";", "\"q\""};
  EXPECT_EQ(RunProgram("prog", args), srStarted);
  // Like the old start call, the program runs in the current folder.
  EXPECT_EQ(Recorded("bin"),
            (std::vector<std::string>{QDir::currentPath().toStdString(), "a b", "$(touch evil)", ";", "\"q\""}));
  EXPECT_FALSE(QFileInfo::exists(user.Native("bin/evil")));
}

TEST_F(RunningPrograms, RunProgramFailuresRaiseTheSystemMessages) {
  struct Case {
    std::string program;
    const char* message;
  };
  // Written without the execute bits, so the start fails with the denied message and not with one
  // about a missing file.
  WriteText(user.Native("bin/plain.txt"), "not executable");
  const Case cases[] = {
      {"no-such-program", "The specified file was not found."},
      {user.Studio("bin/missing"), "The specified file was not found."},
      {user.Studio("nofolder/x/prog"), "The specified path was not found."},
      {user.Studio("bin/plain.txt"), "The operating system denied access to the specified file."},
  };
  for (const Case& c : cases) {
    try {
      RunProgram(c.program, {});
      // Marks the row as failed and lets the loop go on to the remaining rows.
      ADD_FAILURE() << "no exception for " << c.program;
    } catch (const EqxSafeException& e) {
      EXPECT_EQ(e.Message(), c.message) << c.program;
    }
  }
}

TEST_F(RunningPrograms, OpeningADocumentHandsExactlyOneFileToTheOpener) {
  const std::string doc = user.Studio("my doc.html");
  WriteText(user.Native("my doc.html"), "<p/>");
  // No opener installed.
  EXPECT_EQ(ShellOpen(doc), srNoAssociation);
  EXPECT_FALSE(OpenWithAssociatedProgram(doc));
  try {
    // An empty program name means to open the one document given. ShellOpen returns a code for the
    // missing association, while RunProgram raises it as an exception.
    RunProgram("", {doc});
    ADD_FAILURE() << "no exception";
  } catch (const EqxSafeException& e) {
    EXPECT_EQ(e.Message(), "There is no application associated with the given filename extension.");
  }

  FakeProgram("bin/xdg-open");
  EXPECT_EQ(RunProgram("", {doc}), srStarted);
  // Item 0 is the working folder, so the document is item 1, in its native form.
  EXPECT_EQ(Recorded("bin")[1], N("my doc.html"));

  // An address is handed on as it stands, with its blank, and the second argument sets the working
  // folder.
  EXPECT_EQ(ShellOpen("https://example.org/a b", user.Studio("more")), srStarted);
  EXPECT_EQ(Recorded("bin"), (std::vector<std::string>{N("more"), "https://example.org/a b"}));

  // The opener is installed by now, so these codes come from the missing file or folder itself.
  EXPECT_EQ(ShellOpen(user.Studio("missing.html")), srFileNotFound);
  EXPECT_EQ(ShellOpen(user.Studio("nofolder/missing.html")), srPathNotFound);
  EXPECT_FALSE(OpenWithAssociatedProgram(user.Studio("missing.html")));
  // Two documents or none is a wrong call, raised as EqxFatalException and not as the
  // EqxSafeException used for failed starts.
  EXPECT_THROW(RunProgram("", {doc, doc}), EqxFatalException);
  EXPECT_THROW(RunProgram("", {}), EqxFatalException);
}

TEST_F(RunningPrograms, TheRegisteredApplicationGetsThePrefixBeforeTheFile) {
  const std::string doc = user.Studio("my doc.html");
  WriteText(user.Native("my doc.html"), "<p/>");
  FakeProgram("bin/xdg-open");
  // The opener alone is not enough: the desktop must register an application for the type.
  EXPECT_FALSE(OpenWithAssociatedProgram(doc));
  FakeProgram("more/browser");
  desktop.Register("text/html", "browser.desktop", "browser --new %U");
  // The type has an application, but its command is not in PATH, so opening data.xml has to fail
  // below.
  desktop.Register("application/xml", "gone.desktop", "not-installed %f");
  // Blanks and quotes around the path are taken off before the file is looked for.
  EXPECT_TRUE(OpenWithAssociatedProgram("  \"" + doc + "\"  "));
  // Drops the slash at the end, since pwd prints the folder without one.
  const std::string docFolder = N("").substr(0, N("").size() - 1);
  // "%U" stands for a file address, so the blank in "my doc.html" becomes "%20"; slashes are left
  // out of the encoding.
  const std::string url = "file://" + QUrl::toPercentEncoding(user.Native("my doc.html"), "/").toStdString();
  EXPECT_EQ(Recorded("more"), (std::vector<std::string>{docFolder, "--new", url}));
  EXPECT_TRUE(OpenWithAssociatedProgram(doc, {"intro page", "$(touch evil)"}));
  // The order is the command's own arguments, then the prefix, then the document in the place of
  // "%U".
  EXPECT_EQ(Recorded("more"), (std::vector<std::string>{docFolder, "--new", "intro page", "$(touch evil)", url}));
  EXPECT_FALSE(QFileInfo::exists(user.Native("evil")));
  WriteText(user.Native("data.xml"), "<a/>");
  EXPECT_FALSE(OpenWithAssociatedProgram(user.Studio("data.xml")));  // its program is missing
  EXPECT_FALSE(OpenWithAssociatedProgram(user.Studio("missing.html")));
  EXPECT_FALSE(QFileInfo::exists(user.Native("bin/args.txt"))) << "the opener was not used";
}

TEST_F(RunningPrograms, RunProcessStartsInTheProgramsFolder) {
  FakeProgram("more/proc");
  // Unlike RunProgram, this starts in the folder of the program and not in the current one, and a
  // missing program gives false instead of an exception.
  EXPECT_TRUE(RunProcess(user.Studio("more/proc"), {"-x", "two words"}));
  EXPECT_EQ(Recorded("more"), (std::vector<std::string>{N("more"), "-x", "two words"}));
  EXPECT_FALSE(RunProcess(user.Studio("more/none"), {}));
}

}  // namespace
}  // namespace qx
