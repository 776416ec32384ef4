#include "foundation/gui/filedialogs.h"

#include <gtest/gtest.h>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>

#include "foundation/gui/tests/guitestutil.h"
#include "foundation/nativepath.h"
#include "foundation/qtstring.h"
#include "foundation/settings.h"
#include "foundation/testing/tempuser.h"

namespace qx {
namespace {

// Goes to the file's folder and types its name, as a user would.
void Type(QFileDialog* d, const QString& path) {
  auto* edit = d->findChild<QLineEdit*>("fileNameEdit");
  ASSERT_NE(edit, nullptr);
  const QFileInfo fi(path);
  d->setDirectory(fi.absolutePath());
  edit->setText(fi.fileName());
  static_cast<QDialog*>(d)->accept();
}

class FileDialogsTest : public ::testing::Test {
protected:
  void SetUp() override {
    QDir().mkpath(user_.Native("work/a"));
    QDir().mkpath(user_.Native("work/b"));
    for (const char* f : {"work/a/one.qxpa", "work/a/two.qxpa", "work/b/three.qxsi", "work/b/four.qxpa"}) {
      QFile file(user_.Native(f));
      ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
  }
  // Answers the next file dialog with a file (native path), or cancels it.
  void Choose(const QString& nativeFile, QString* seenDir = nullptr) {
    test::WhenModal([nativeFile, seenDir](QWidget* w) {
      auto* d = qobject_cast<QFileDialog*>(w);
      ASSERT_NE(d, nullptr);
      if (seenDir) *seenDir = d->directory().absolutePath();
      if (nativeFile.isEmpty()) {
        d->reject();
        return;
      }
      Type(d, nativeFile);
      if (d->isVisible()) {
        ADD_FAILURE() << "the dialog refused " << nativeFile.toStdString();
        d->reject();
      }
    });
  }
  std::string Studio(const QString& rel) const { return user_.Studio(rel); }

  test::TempUser user_;
};

TEST_F(FileDialogsTest, RecentLocationsRoundTripThroughMainIni) {
  const std::string key = RecentLocationKey("Open page", "Pages|*.qxpa");
  EXPECT_EQ(key.size(), 8u);
  EXPECT_NE(key, RecentLocationKey("Open page", "Sites|*.qxsi"));
  EXPECT_EQ(RecentLocationKey("abc"), "CADBBE3D");
  EXPECT_EQ(GetRecentLocation(key, ""), "");
  SaveRecentLocation(key, "Z:\\work\\a\\");
  EXPECT_EQ(GetRecentLocation(key, ""), "Z:\\work\\a\\");
  EXPECT_EQ(GetRecentLocation(key, "Z:\\given\\"), "Z:\\given\\");
  EXPECT_EQ(ReadIniString("Recent Locations", key, "", GetMainIniPath()), "Z:\\work\\a\\");
}

TEST_F(FileDialogsTest, EachTitleAndFilterRemembersItsOwnFolder) {
  std::string file;
  Choose(user_.Native("work/a/one.qxpa"));
  ASSERT_TRUE(OpenFileDialog("Pages|*.qxpa", "", "Open", nullptr, file));
  EXPECT_EQ(file, Studio("work/a/one.qxpa"));
  file.clear();
  Choose(user_.Native("work/b/three.qxsi"));
  ASSERT_TRUE(OpenFileDialog("Sites|*.qxsi", "", "Open", nullptr, file));
  EXPECT_EQ(file, Studio("work/b/three.qxsi"));

  // Same title, other filter: each starts in its own folder. (A full path in
  // FileName would choose the folder itself.)
  QString seen;
  file.clear();
  Choose(user_.Native("work/a/two.qxpa"), &seen);
  ASSERT_TRUE(OpenFileDialog("Pages|*.qxpa", "", "Open", nullptr, file));
  EXPECT_EQ(seen.toStdString(), user_.Native("work/a").toStdString());
  file.clear();
  Choose("", &seen);
  EXPECT_FALSE(OpenFileDialog("Sites|*.qxsi", "", "Open", nullptr, file));
  EXPECT_EQ(seen.toStdString(), user_.Native("work/b").toStdString());

  // A given folder wins, and the remembered one still follows the choice.
  file.clear();
  Choose(user_.Native("work/b/four.qxpa"), &seen);
  ASSERT_TRUE(OpenFileDialog("Pages|*.qxpa", Studio("work"), "Open", nullptr, file));
  EXPECT_EQ(seen.toStdString(), user_.Native("work").toStdString());
  EXPECT_EQ(GetRecentLocation(RecentLocationKey("Open", "Pages|*.qxpa"), ""), Studio("work/b") + "\\");
}

TEST_F(FileDialogsTest, SaveAndMultipleSelection) {
  std::string file = "new.qxpa";
  Choose(user_.Native("work/b/new.qxpa"));
  ASSERT_TRUE(SaveFileDialog("Pages|*.qxpa", Studio("work/b"), "Save page", nullptr, file));
  EXPECT_EQ(file, Studio("work/b/new.qxpa"));

  std::vector<std::string> files;
  Choose(user_.Native("work/a/two.qxpa"));
  ASSERT_TRUE(OpenFilesDialog("Pages|*.qxpa", Studio("work/a"), "Add pages", nullptr, files));
  EXPECT_EQ(files, std::vector<std::string>{Studio("work/a/two.qxpa")});
  EXPECT_EQ(GetRecentLocation(RecentLocationKey("Add pages", "Pages|*.qxpa"), ""), Studio("work/a") + "\\");
}

TEST_F(FileDialogsTest, SaveAsksBeforeReplacingAFile) {
  // The answer to the question decides: No keeps the dialog open, Yes takes the file.
  for (const bool replace : {false, true}) {
    std::string file;
    bool asked = false;
    test::WhenModalDialog<QFileDialog>([&](QFileDialog* d) {
      test::WhenModalDialog<QMessageBox>([&, d](QMessageBox* box) {
        asked = box->text().contains("four.qxpa");
        box->button(replace ? QMessageBox::Yes : QMessageBox::No)->click();
        if (!replace) QTimer::singleShot(50, d, &QDialog::reject);
      });
      Type(d, user_.Native("work/b/four.qxpa"));
    });
    EXPECT_EQ(SaveFileDialog("Pages|*.qxpa", Studio("work/b"), "Save page", nullptr, file), replace);
    EXPECT_TRUE(asked) << replace;
    if (replace) {
      EXPECT_EQ(file, Studio("work/b/four.qxpa"));
    }
  }
}

TEST_F(FileDialogsTest, SelectFolder) {
  std::string folder;
  test::WhenModal([this](QWidget* w) {
    auto* d = qobject_cast<QFileDialog*>(w);
    Type(d, user_.Native("work/b"));
  });
  ASSERT_TRUE(SelectFolderDialog(Studio("work"), "Build folder", folder, nullptr));
  EXPECT_EQ(folder, Studio("work/b") + "\\");
  EXPECT_EQ(GetRecentLocation(RecentLocationKey("Build folder"), ""), folder);

  // Cancelling leaves the starting folder, here the remembered one.
  folder = "changed";
  Choose("");
  EXPECT_FALSE(SelectFolderDialog("", "Build folder", folder, nullptr));
  EXPECT_EQ(folder, Studio("work/b") + "\\");
}

TEST(FileDialogHelpers, ReplaceCharAndUnscaledForm) {
  EXPECT_EQ(ReplaceChar("a|b|c", '|', ';'), "a;b;c");
  TUnscaledForm form;
  form.SetScaled(false);
  auto* layout = new QHBoxLayout(&form);
  auto* label = new QLabel("text", &form);
  layout->addWidget(label);
  form.resize(200, 100);
  form.Loaded();
  EXPECT_GT(label->width(), 0);
}

}  // namespace
}  // namespace qx
