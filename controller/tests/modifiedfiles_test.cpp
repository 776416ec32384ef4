// The modified-files form: its parts, its place on first show, and the
// position it keeps. With QX_SHOT_DIR set the form and the read-only
// question are also written there as pictures.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QPlainTextEdit>
#include <QScreen>

#include "controller/modifiedfiles.h"
#include "foundation/gui/messagedlg.h"
#include "foundation/inifile.h"
#include "foundation/settings.h"
#include "foundation/testing/tempuser.h"
#include "uikit/controlsizer.h"
#include "uikit/possaver.h"

namespace qx {
namespace {

void Shoot(QWidget* widget, const char* name) {
  const QByteArray dir = qgetenv("QX_SHOT_DIR");
  if (dir.isEmpty()) return;
  widget->grab().save(QString::fromUtf8(dir) + "/" + name);
}

TEST(ModifiedFilesForm, ListsFilesCentredAndKeepsItsPosition) {
  test::TempUser user;
  QPoint centred;
  const std::vector<std::string> files = {"/home/me/shop/Shop.qxsi", "/home/me/shop/Admin.qxsi"};
  {
    auto* form = new TModifiedFilesForm();
    EXPECT_EQ(ModifiedFilesForm(), nullptr) << "the global is the shown one";
    form->SetFiles(files);
    EXPECT_EQ(form->windowTitle(), "Information");
    EXPECT_EQ(form->Label()->text(), "Files below have been modified by another application.");
    EXPECT_EQ(form->ModifiedFilesMemo()->toPlainText(), "/home/me/shop/Shop.qxsi\n/home/me/shop/Admin.qxsi");
    EXPECT_NE(form->findChild<TAmbrelControlSizer*>(), nullptr);
    EXPECT_EQ(form->PosSaver()->IniSection(), "ModifiedFiles");
    EXPECT_EQ(form->PosSaver()->IniName(), GetPositionsIniPath());
    form->show();
    QApplication::processEvents();
    const QSize screen = QGuiApplication::primaryScreen()->size();
    centred = QPoint((screen.width() - form->width()) / 2, (screen.height() - form->height()) / 2);
    EXPECT_EQ(form->pos(), centred);
    Shoot(form, "ctrl-modified-files.png");
    form->move(40, 30);
    form->close();
    delete form;
  }
  TIniFile ini(GetPositionsIniPath());
  EXPECT_TRUE(ini.SectionExists("ModifiedFiles"));
  // The saver keeps the frame's corner, a few pixels from the client's.
  EXPECT_NEAR(ini.ReadInteger("ModifiedFiles", "Left", -1), 40, 16);
  EXPECT_NEAR(ini.ReadInteger("ModifiedFiles", "Top", -1), 30, 40);
  auto* again = new TModifiedFilesForm();
  again->show();
  QApplication::processEvents();
  EXPECT_NE(again->pos(), centred) << "not centred once the section exists";
  EXPECT_NEAR(again->pos().x(), 40, 16);
  again->close();
  delete again;
}

TEST(ModifiedFilesForm, ReadOnlyQuestionInTheMessageDialog) {
  auto box = CreateQXMessageDialog(
      "Confirmation", "Project file \"/home/me/shop/shop.qxpr\" is readonly.\rDo you want to open it as readonly?",
      TMsgDlgType::mtConfirmation, mbYesNo);
  ASSERT_NE(box, nullptr);
  box->show();
  QApplication::processEvents();
  EXPECT_EQ(box->windowTitle(), "Confirmation");
  Shoot(box.get(), "ctrl-readonly-question.png");
  box->hide();
}

}  // namespace
}  // namespace qx
