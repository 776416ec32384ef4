#include "xmleditor/associations.h"

#include <gtest/gtest.h>
#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>

#include "foundation/desktopapps.h"
#include "foundation/exceptions.h"
#include "foundation/testing/tempdesktop.h"

namespace qx {
namespace {

QByteArray FileText(const QString& path) {
  QFile f(path);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

TEST(FileAssociations, RegisteredTypeOpensWithTheEditorUntilCleared) {
  test::TempDesktop desktop;
  // A program path that needs the quoting of desktop entries.
  const std::string program = desktop.FakeProgram("my tools/qx$edit").toStdString();
  EXPECT_EQ(GetFileAssociation("qxpa").OpenCommand, "");

  RegisterFileAssociation("qxedit File", ".qxpa", program, false, 1);
  // The MIME database knows no such type, so the editor declares one.
  EXPECT_EQ(ExtensionMimeType("QXPA"), "application/x-qxedit-qxpa");
  EXPECT_TRUE(FileText(desktop.Native("data/mime/packages/qxedit-qxpa.xml")).contains("<glob pattern=\"*.qxpa\"/>"));
  EXPECT_TRUE(QFileInfo::exists(desktop.Native("data/applications/qxedit-file.desktop")));
  const TFileAssociation a = GetFileAssociation("qxpa");
  EXPECT_EQ(a.Description, "qxedit File");
  EXPECT_EQ(a.OpenCommand, EditorOpenCommand(program));
  // The desktop reads the entry back into the same program and file.
  const auto app = FindDesktopApplication("application/x-qxedit-qxpa");
  ASSERT_TRUE(app);
  EXPECT_EQ(DesktopCommand(*app, {}, "/data/a b.qxpa"), (std::vector<std::string>{program, "/data/a b.qxpa"}));

  // The open-with entry of the running program outlives the cleared default.
  AddOpenWithEntry("qxpa", "qxedit");
  ClearOpenCommand("qxpa", false);
  EXPECT_EQ(GetFileAssociation(".qxpa").Description, "qxedit");
  EXPECT_EQ(GetFileAssociation(".qxpa").OpenCommand,
            EditorOpenCommand(QCoreApplication::applicationFilePath().toStdString()));
  RemoveOpenWithEntry("qxpa", "qxedit");
  EXPECT_EQ(GetFileAssociation("qxpa").OpenCommand, "");
  EXPECT_FALSE(FileText(desktop.Native("config/mimeapps.list")).contains("qxedit.desktop"));
}

TEST(FileAssociations, KnownTypesAreUsedAndNoOtherIsInvented) {
  test::TempDesktop desktop;
  const std::string program = desktop.FakeProgram("bin/qxedit").toStdString();
  if (ExtensionMimeType("txt") == "text/plain") {
    RegisterFileAssociation("qxedit File", "txt", program, false, 1);
    EXPECT_FALSE(QFileInfo::exists(desktop.Native("data/mime/packages/qxedit-txt.xml")));
    EXPECT_EQ(GetFileAssociation("txt").OpenCommand, EditorOpenCommand(program));
  }
  // An open-with entry needs a type that exists.
  AddOpenWithEntry("zzq", "qxedit");
  EXPECT_FALSE(QFileInfo::exists(desktop.Native("data/applications/qxedit.desktop")));
  EXPECT_EQ(ExtensionMimeType("a b"), "");
  EXPECT_THROW(RegisterFileAssociation("qxedit File", "a b", program, false, 1), EqxSafeException);
}

}  // namespace
}  // namespace qx
