/*
 * Checks how the application for a MIME type is chosen from the desktop's lists, how the Exec line
 * of its entry becomes an argument list, and how a file's MIME type is found. Each test works in
 * its own TempDesktop, where data and config belong to the user and share and etc to the system.
 * Entries and lists are written there, FindDesktopApplication reads them, and its result is passed
 * to DesktopCommand. Loops overwrite the same files, so each lookup sees what was written last.
 */
#include "foundation/desktopapps.h"

#include <gtest/gtest.h>

#include "foundation/testing/tempdesktop.h"

namespace qx {
namespace {

const char* const kType = "application/x-qx-test";

TEST(DesktopApplications, DefaultsThenAssociationsInPrecedenceOrder) {
  test::TempDesktop desktop;
  const QString prog = desktop.FakeProgram("bin/prog");
  // The extra lines go between Name and Exec, so each of them must bring its own line end.
  auto entry = [&](const QString& id, const QByteArray& extra, const QString& exec) {
    desktop.Write("data/applications/" + id,
                  "[Desktop Entry]\nName=" + id.toUtf8() + "\n" + extra + "Exec=" + exec.toUtf8() + "\n");
  };
  for (const char* id : {"a.desktop", "b.desktop", "c.desktop"}) entry(id, "Type=Application\n", prog + " %f");
  // The entries from here to broken.desktop are each unusable for another reason: hidden, not an
  // application, a program that is not there, a TryExec that is not found, and a quote that is
  // never closed. A lookup has to pass over them to the next id in the list.
  entry("hidden.desktop", "Type=Application\nHidden=true\n", prog);
  entry("link.desktop", "Type=Link\n", prog);
  entry("gone.desktop", "Type=Application\n", desktop.Native("bin/none") + " %f");
  entry("tryexec.desktop", "Type=Application\nTryExec=no-such-program-here\n", prog);
  entry("broken.desktop", "Type=Application\n", prog + " \"open %f");
  // The user's hidden entry hides the system's one of the same id.
  entry("shadow.desktop", "Type=Application\nHidden=true\n", prog);
  desktop.Write("share/applications/shadow.desktop", "[Desktop Entry]\nType=Application\nExec=" + prog.toUtf8() + "\n");
  // This id exists in the system's folder alone, so the row that finds it shows that this folder
  // is searched too.
  desktop.Write("share/applications/sys.desktop", "[Desktop Entry]\nType=Application\nExec=" + prog.toUtf8() + "\n");
  // The first name, in lower case, is the prefix of test-mimeapps.list, which is read before the
  // plain list.
  qputenv("XDG_CURRENT_DESKTOP", "Test:Other");

  // Columns: the user's mimeapps.list, the user's list for the current
  // desktop, the system's configuration list, the list in the user's
  // applications folder, the system's mimeinfo.cache; the id found.
  const std::string d = std::string("[Default Applications]\n") + kType + "=";
  const std::string a = std::string("[Added Associations]\n") + kType + "=";
  const std::string r = std::string("[Removed Associations]\n") + kType + "=";
  const std::string m = std::string("[MIME Cache]\n") + kType + "=";
  // A default for another type must not be taken for this one.
  const std::string other = "[Default Applications]\ntext/x-other=a.desktop\n";
  const std::string skipped = "hidden.desktop;link.desktop;gone.desktop;tryexec.desktop;broken.desktop;";
  // Defaults in all lists come before associations. With missing.desktop as the user's default the
  // search goes on to the system's configuration and finds c.desktop. Without a default, an added
  // b.desktop comes before a.desktop from the cache, and a removed a.desktop leaves c.desktop.
  const std::string rows[][6] = {
      {"", "", "", "", "", ""},
      {other, "", "", "", "", ""},
      {d + "a.desktop", "", "", "", "", "a.desktop"},
      {d + skipped + "b.desktop", "", "", "", "", "b.desktop"},
      {d + "missing.desktop", "", d + "c.desktop", "", "", "c.desktop"},
      {d + "a.desktop", d + "b.desktop", "", "", "", "b.desktop"},
      {"", "", "", d + "c.desktop", m + "a.desktop", "c.desktop"},
      {"", "", "", "", m + "sys.desktop", "sys.desktop"},
      {a + "b.desktop", "", "", "", m + "a.desktop", "b.desktop"},
      {a + "b.desktop", "", "", "", "", "b.desktop"},
      {r + "a.desktop", "", "", "", m + "a.desktop;c.desktop", "c.desktop"},
      {a + "a.desktop", "", "", r + "a.desktop", "", "a.desktop"},  // a removal reaches only lower lists
      {d + "c.desktop", "", "", "", m + "a.desktop", "c.desktop"},
      {d + "shadow.desktop", "", "", "", m + "shadow.desktop", ""},
  };
  // All five lists are written for each row, the empty ones too, so nothing is left from the row
  // before.
  for (const auto& row : rows) {
    desktop.Write("config/mimeapps.list", QByteArray::fromStdString(row[0]));
    desktop.Write("config/test-mimeapps.list", QByteArray::fromStdString(row[1]));
    desktop.Write("etc/mimeapps.list", QByteArray::fromStdString(row[2]));
    desktop.Write("data/applications/mimeapps.list", QByteArray::fromStdString(row[3]));
    desktop.Write("share/applications/mimeinfo.cache", QByteArray::fromStdString(row[4]));
    const std::optional<TDesktopApplication> app = FindDesktopApplication(kType);
    const std::string label = row[0] + " | " + row[1] + " | " + row[2] + " | " + row[3] + " | " + row[4];
    EXPECT_EQ(app ? app->Id : "", row[5]) << label;
    if (app) {
      EXPECT_EQ(app->Program, prog.toStdString()) << label;
    }
  }
  EXPECT_FALSE(FindDesktopApplication(""));
}

TEST(DesktopApplications, CommandsPutThePrefixRightBeforeTheFile) {
  test::TempDesktop desktop;
  desktop.FakeProgram("bin/view");
  const QString spaced = desktop.FakeProgram("my bin/view");
  const QByteArray savedPath = qgetenv("PATH");
  // PATH holds just this folder, so the bare name "view" leads to the fake program; the one in "my
  // bin" has to be given by its full path.
  qputenv("PATH", desktop.Native("bin").toUtf8());
  const std::string f = "/docs/a b.pdf";
  const std::string u = "file:///docs/a%20b.pdf";
  const std::string entryFile = desktop.Native("data/applications/view.desktop").toStdString();
  struct Case {
    std::string exec;
    std::vector<std::string> prefix;
    std::vector<std::string> args;  // after the program
  };
  // The prefix goes before the word that takes the file, or before the file added at the end when
  // Exec has no place for one. %i becomes two words, %c the name, %k the entry file, and %d and %m
  // vanish. Escapes are undone twice, by the entry file's rules and then by the quoting: four
  // backslashes become two, then one. The \s is already a blank when the line is split into words.
  const Case cases[] = {
      {"view %f", {}, {f}},
      {"view %U", {"intro"}, {"intro", u}},
      {"view --page=1 %F --x", {"t"}, {"--page=1", "t", f, "--x"}},
      {"view", {"t", "two words"}, {"t", "two words", f}},
      {"view --open=%u", {"t"}, {"t", "--open=" + u}},
      {"view %f %u", {}, {f}},  // one file only
      {"view %i --name=%c %f 100%%", {}, {"--icon", "doc", "--name=Doc View", f, "100%"}},
      {"view %k %d %m %f", {}, {entryFile, f}},
      {"view \"a \\\"q\\\" \\\\\\\\ \\$x\" %f", {}, {"a \"q\" \\ $x", f}},
      {"view \"%f\"", {"t"}, {"%f", "t", f}},  // quoted words are taken as written
      {"view\\s%f", {}, {f}},
      {"\"" + spaced.toStdString() + "\" %f", {}, {f}},
  };
  for (const Case& c : cases) {
    desktop.Write(
        "data/applications/view.desktop",
        "[Desktop Entry]\nType=Application\nName=Doc View\nIcon=doc\nExec=" + QByteArray::fromStdString(c.exec) + "\n");
    desktop.Write("config/mimeapps.list", "[Default Applications]\napplication/pdf=view.desktop\n");
    const std::optional<TDesktopApplication> app = FindDesktopApplication("application/pdf");
    ASSERT_TRUE(app) << c.exec;
    EXPECT_EQ(app->EntryFile, entryFile);
    std::vector<std::string> wanted = c.args;
    // The command starts with the full path of the program, even where Exec has only its name.
    wanted.insert(wanted.begin(),
                  c.exec.front() == '"' ? spaced.toStdString() : desktop.Native("bin/view").toStdString());
    EXPECT_EQ(DesktopCommand(*app, c.prefix, f), wanted) << c.exec;
  }
  qputenv("PATH", savedPath);
}

TEST(DesktopApplications, MimeTypesByNameAndContent) {
  test::TempDesktop desktop;
  // The content says nothing here, so the type must come from the extension, in spite of its
  // capitals.
  desktop.Write("help.CHM", "x");
  desktop.Write("guide.pdf", "%PDF-1.4\n");
  desktop.Write("page.htm", "<html></html>");
  EXPECT_EQ(FileMimeType(desktop.Native("help.CHM").toStdString()), "application/vnd.ms-htmlhelp");
  EXPECT_EQ(FileMimeType(desktop.Native("guide.pdf").toStdString()), "application/pdf");
  EXPECT_EQ(FileMimeType(desktop.Native("page.htm").toStdString()), "text/html");
}

}  // namespace
}  // namespace qx
