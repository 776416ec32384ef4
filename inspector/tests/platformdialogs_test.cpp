// The windows the value editors make for one call: the rooted folder dialog
// (also as the property runner opens it for a path property of the fixture
// page) and the filter rule of the open dialogs.
#include "inspector/platformdialogs.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QTest>
#include <QTimer>
#include <QTreeView>

#include "foundation/pathfuncs.h"
#include "foundation/qtstring.h"
#include "foundation/strutils.h"
#include "inspector/proprunner.h"
#include "inspector/tests/inspectfixture.h"

namespace qx {
namespace {

using test::InspectTest;

TEST(FileFilter, FromARestriction) {
  struct {
    const char *restr, *filter;
  } cases[] = {{"", "All files (*.*)|*.*"}, {"Texts (*.txt)|*.txt", "Texts (*.txt)|*.txt"}, {"*.pdf", "*.pdf|*.pdf"}};
  for (const auto& c : cases) EXPECT_EQ(FileFilterOf(c.restr), c.filter) << c.restr;
}

class FolderDialogTest : public InspectTest {
protected:
  void SetUp() override {
    InspectTest::SetUp();
    ASSERT_TRUE(QDir().mkpath(ToQString(ToNativePath(Work("inspect/Site/docs/manuals")))));
  }
  void TearDown() override {
    SetFolderDialogHook(nullptr);
    InspectTest::TearDown();
  }
  static bool Same(const std::string& a, const std::string& b) {
    return SameText(PathStripBackslash(a), PathStripBackslash(b));
  }
};

TEST_F(FolderDialogTest, ShowsTheRootAloneOnTopAndStartsAtTheFolderBelowIt) {
  TRootedFolderDialog dialog;
  dialog.SetRootFolder(Work("inspect/Site"));
  dialog.SetSelectedFolder(Work("inspect/Site/img"));
  const std::vector<std::string> top = dialog.TopFolders();
  ASSERT_EQ(top.size(), 1u);
  EXPECT_TRUE(Same(top[0], Work("inspect/Site"))) << top[0];
  EXPECT_TRUE(Same(dialog.SelectedFolder(), Work("inspect/Site/img"))) << dialog.SelectedFolder();
  // A start outside the root, or none, selects the root.
  for (const std::string& start : {Work("inspect"), std::string()}) {
    dialog.SetSelectedFolder(start);
    EXPECT_TRUE(Same(dialog.SelectedFolder(), Work("inspect/Site"))) << start;
  }
}

TEST_F(FolderDialogTest, WithoutARootTheWholeDiskShows) {
  TRootedFolderDialog dialog;
  dialog.SetSelectedFolder(Work("inspect/Site/img"));
  const std::vector<std::string> top = dialog.TopFolders();
  ASSERT_EQ(top.size(), 1u);
  EXPECT_EQ(ToNativePath(top[0]), "/");
  EXPECT_TRUE(Same(dialog.SelectedFolder(), Work("inspect/Site/img")));
}

// The runner's own dialog, for real: the test answers it once it shows.
TEST_F(FolderDialogTest, TheRunnerOpensItForAPathPropertyWithItsCaptionRootAndStart) {
  TBaseElement* text = E("Panel1/Text1");
  text->SetSubValueByPath("where:path", "img\\");
  TProperty* path = text->FindByPath("where");
  ASSERT_NE(path, nullptr);
  path->SetAttr("dlgcaption", "Pick the pictures folder");
  path->SetAttr("root", ":\\Site");
  std::string title, selected;
  std::vector<std::string> top;
  QTimer::singleShot(0, [&] {
    auto* dialog = dynamic_cast<TRootedFolderDialog*>(QApplication::activeModalWidget());
    ASSERT_NE(dialog, nullptr);
    title = FromQString(dialog->windowTitle());
    top = dialog->TopFolders();
    selected = dialog->SelectedFolder();
    // Where the picture for the note is wanted, it is taken once the tree has filled.
    if (const QByteArray dir = qgetenv("QX_SHOT_DIR"); !dir.isEmpty()) {
      dialog->Tree()->expandAll();
      QTest::qWait(600);
      dialog->grab().save(QString::fromUtf8(dir) + "/inspector-folderdialog.png");
    }
    // The user picks the "docs" folder.
    dialog->SetSelectedFolder(Work("inspect/Site/docs"));
    dialog->accept();
  });
  TPropRunner runner;
  EXPECT_TRUE(runner.EditProperty(text, path));
  EXPECT_EQ(title, "Pick the pictures folder");
  ASSERT_EQ(top.size(), 1u);
  EXPECT_TRUE(Same(top[0], Work("inspect/Site")));
  EXPECT_TRUE(Same(selected, Work("inspect/Site/img"))) << selected;
  EXPECT_EQ(path->GetValue(), ":\\Site\\docs\\");
}

}  // namespace
}  // namespace qx
