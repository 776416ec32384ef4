/*
 * Runs argument lists through CommandLineFile and IsNewWindowRequest, then checks the list that
 * HandOverCommandLine makes. Each table row is one whole command line given to both functions, so
 * it shows a word being read as a position by one and as a switch by the other. The lists begin
 * with the program name, and the files named in the table lie in a temporary folder.
 */
#include "xmleditor/commandline.h"

#include <gtest/gtest.h>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "foundation/nativepath.h"

namespace qx {
namespace {

TEST(EditorCommandLine, FileLineColumnAndNewWindowSwitch) {
  QTemporaryDir dir;
  const QString file = dir.filePath("a file.xml");  // absolute: begins with "/"
  QFile f(file);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.close();
  const QString missing = dir.filePath("missing.xml");
  struct Case {
    QStringList arguments;  // after the program
    bool opens;
    int line, column;
    bool newWindow;
  };
  const Case cases[] = {
      {{file}, true, -1, -1, false},
      {{file, "12:5"}, true, 12, 5, false},
      {{file, " 12 "}, true, 12, -1, false},
      {{file, "0:0"}, true, 0, 0, false},
      {{file, "word"}, true, -1, -1, false},
      {{file, "12:x"}, true, 12, -1, false},
      {{file, "nw"}, true, -1, -1, true},  // the switch reads as no line
      {{file, "-NW"}, true, -1, -1, true},
      {{file, "/new"}, true, -1, -1, true},
      {{file, "12:5", " NewWindow "}, true, 12, 5, true},
      {{file, "nwx"}, true, -1, -1, false},
      {{file, "--nw"}, true, -1, -1, false},
      {{missing, "nw"}, false, -1, -1, false},
      {{"nw"}, false, -1, -1, false},
      {{}, false, -1, -1, false},
  };
  for (const Case& c : cases) {
    // The program takes index 0, so a row's file is at index 1.
    const QStringList arguments = QStringList{"qxedit"} + c.arguments;
    const std::string shown = arguments.join(' ').toStdString();
    const std::optional<TCommandLineFile> opened = CommandLineFile(arguments);
    ASSERT_EQ(opened.has_value(), c.opens) << shown;
    if (opened) {
      // The name comes back in the studio's notation, so the native path is converted before
      // comparing.
      EXPECT_EQ(opened->FileName, FromNativePath(file.toStdString())) << shown;
      EXPECT_EQ(opened->Line, c.line) << shown;
      EXPECT_EQ(opened->Column, c.column) << shown;
    }
    // Checked for rows that open nothing as well: "nw" alone or after a missing file is no
    // request.
    EXPECT_EQ(IsNewWindowRequest(arguments), c.newWindow) << shown;
  }
}

// A relative name is joined to the current folder; an absolute name and the words after the file
// pass unchanged.
TEST(EditorCommandLine, HandedOverFileIsAbsolute) {
  EXPECT_EQ(HandOverCommandLine({"qxedit", "/d/a.xml", "nw"}), (QStringList{"qxedit", "/d/a.xml", "nw"}));
  EXPECT_EQ(HandOverCommandLine({"qxedit", "a.xml", "nw"}),
            (QStringList{"qxedit", QDir::current().filePath("a.xml"), "nw"}));
  EXPECT_EQ(HandOverCommandLine({"qxedit"}), QStringList{"qxedit"});
}

}  // namespace
}  // namespace qx
