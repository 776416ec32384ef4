/*
 * Drives the publishing dialogs as a user would and checks widgets, configuration and published
 * files together. ProgressDialogTest joins a TPublish run to a TProgressDlg: the dialog's
 * callbacks start and abort the run, and the run reports back to the dialog as its view.
 * PublishingDialogTest fills the fields of TFormPublishing, presses its buttons and reads the
 * result from the configuration, the secret store and the recorded messages. Waiting is done by
 * running the event loop, since the dialogs and the run's reports depend on it, and a time limit
 * keeps a stuck run from hanging.
 */
#include <gtest/gtest.h>
#include <zip.h>

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QStackedWidget>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QTextEdit>
#include <QTimer>
#include <QTreeWidget>
#include <set>

#include "deploy/gui/publishdeploy.h"
#include "deploy/gui/publishdialog.h"
#include "deploy/gui/publishprogress.h"
#include "deploy/publish/publishsettings.h"
#include "deploy/tests/publishfixture.h"
#include "foundation/gui/ambrelbutton.h"
#include "foundation/secretstore.h"
#include "foundation/testing/testutil.h"
#include "uikit/standardcontrols.h"

namespace qx {
namespace {

using test::PublishTest;
using test::TListRow;

// Closes whatever modal dialog is still open, so that a broken run fails instead of hanging.
void GuardModal(int ms) {
  // The timer is set before the modal call and fires inside that dialog's own event loop. It looks
  // for visible dialogs only at that moment, so the dialog need not exist yet when the guard is
  // set.
  QTimer::singleShot(ms, [] {
    for (QWidget* w : QApplication::topLevelWidgets())
      if (auto* d = qobject_cast<QDialog*>(w); d && d->isVisible()) d->reject();
  });
}

void Click(QTreeWidget* tree, QTreeWidgetItem* item) {
  // The item's rectangle is in viewport coordinates, so the item has to be scrolled into view
  // before a click can hit it.
  tree->scrollToItem(item);
  const QRect r = tree->visualItemRect(item);
  // Item views take mouse events on their viewport, not on the tree widget itself. Six pixels from
  // the left edge falls on the check image at the start of the row.
  QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, QPoint(r.left() + 6, r.center().y()));
}

class ProgressDialogTest : public PublishTest {
protected:
  // Builds run and dialog in the order they depend on each other. The view is attached before
  // RefreshList, so that the refresh fills the tree, and expandAll comes last because the items do
  // not exist earlier. Showing the dialog gives the rows a geometry to click on.
  void Open(const std::vector<TListRow>& rows) {
    SetLocalTarget(user.Studio("target") + "\\");
    WriteLists(rows);
    run = std::make_unique<TPublish>(config);
    ASSERT_TRUE(run->Prepare());
    dlg = std::make_unique<TProgressDlg>();
    dlg->SetRun(run.get());
    dlg->OnStart = [this] { run->Start(); };
    dlg->OnAbort = [this] { run->Abort(); };
    dlg->SetSteps(run->Steps());
    run->SetView(dlg.get());
    dlg->show();
    run->RefreshList();
    dlg->FileTree()->expandAll();
  }
  void TearDown() override {
    // The run is missing if a test ends before Open has created it.
    if (run) {
      // The worker stops first and the view is detached next, so nothing can call into the dialog
      // while it is being destroyed. The dialog goes before the run because it holds a plain
      // pointer to it, and the base fixture is torn down last.
      run->StopWorker();
      run->SetView(nullptr);
    }
    dlg.reset();
    run.reset();
    PublishTest::TearDown();
  }
  // Looks the item up afresh on each call, so tests do not hold on to items across a refresh of
  // the list.
  QTreeWidgetItem* Item(const std::string& entry) { return dlg->ItemOfNode(Node(*run, entry)); }

  // Declared before dlg, so that even without TearDown the dialog would be destroyed first.
  std::unique_ptr<TPublish> run;
  std::unique_ptr<TProgressDlg> dlg;
};

TEST_F(ProgressDialogTest, ClickingAFolderUnchecksEveryFileBelowItOnce) {
  Open({{"a.htm"}, {"dir\\b.htm"}, {"dir\\sub\\c.htm"}, {"dir\\d.htm", false, true}});
  // Each file holds 4 bytes. The total is 16 bytes, or 0.0156 KB, shown as 0.02. d.htm is
  // published and unchanged, so three files are selected: 12 bytes, or 0.0117 KB, shown as 0.01.
  EXPECT_EQ(dlg->TotalsLabel()->text().toStdString(), "Total (4 file/0.02 KB)  Selected (3/0.01 KB)");
  QTreeWidgetItem* dir = dlg->ItemOfNode(Node(*run, "dir\\b.htm")->Parent);
  ASSERT_NE(dir, nullptr);
  Click(dlg->FileTree(), dir);
  EXPECT_EQ(run->SelectedCount(), 1);
  // One file of 4 bytes is 0.0039 KB, which two decimals show as 0.00.
  EXPECT_EQ(dlg->TotalsLabel()->text().toStdString(), "Total (4 file/0.02 KB)  Selected (1/0.00 KB)");
  EXPECT_EQ(Item("dir\\sub\\c.htm")->text(pcStatus), "");
  // The tree keeps the check state as a number under Qt::UserRole in the name column, next to the
  // state in the node; both have to agree.
  EXPECT_EQ(Item("dir\\sub\\c.htm")->data(pcName, Qt::UserRole).toInt(), psUnchecked);
  // Clicking the file checks it again, with its folders.
  Click(dlg->FileTree(), Item("dir\\sub\\c.htm"));
  EXPECT_EQ(run->SelectedCount(), 2);
  // The parent of c.htm is sub and the next one up is dir, the folder that was unticked before.
  EXPECT_EQ(Node(*run, "dir\\sub\\c.htm")->Parent->Parent->Status, "Selected");
}

TEST_F(ProgressDialogTest, AfterStartTheListNoLongerChangesAndTheRunEndsWithClose) {
  Open({{"a.htm"}, {"b.htm"}});
  QTest::mouseClick(dlg->StartButton(), Qt::LeftButton);
  // Either answer is right, since a run of two tiny files may already be over.
  EXPECT_TRUE(dlg->IsStarted() || dlg->IsFinished());
  EXPECT_FALSE(dlg->CancelButton()->isVisible());
  const int before = run->SelectedCount();
  // Calls the handler directly, so the refusal does not depend on where a mouse click lands.
  EXPECT_FALSE(dlg->ClickCheckImage(Item("a.htm")));
  EXPECT_EQ(run->SelectedCount(), before);
  // qWait keeps the event loop running, which the run needs to deliver its reports to the dialog;
  // a plain sleep would block them. The 30 seconds are only a limit, and the assertion after the
  // loop tells a finish from a timeout.
  QElapsedTimer t;
  t.start();
  while (!dlg->IsFinished() && t.elapsed() < 30000) QTest::qWait(20);
  ASSERT_TRUE(dlg->IsFinished());
  // The start button comes back with a new caption and serves for closing.
  EXPECT_EQ(dlg->StartButton()->Caption(), "Close");
  EXPECT_TRUE(dlg->StartButton()->isVisible());
  EXPECT_FALSE(dlg->AbortButton()->isVisible());
  // Zero-based: the last of the three steps.
  EXPECT_EQ(dlg->StepList()->ItemIndex(), 2);
  EXPECT_EQ(dlg->TotalProgress()->Percentage(), 100);
  EXPECT_EQ(Read(user.Studio("target") + "\\a.htm"), "data");
  EXPECT_EQ(Item("a.htm")->text(pcStatus), "Completed");
}

TEST_F(ProgressDialogTest, AListWithNothingTickedSaysWhyAndHowAndDoesNotStart) {
  // Published before (to another target) and unchanged since: the build-list rule leaves both unticked.
  Open({{"a.htm", false, true}, {"dir\\b.htm", false, true}});
  // Makes sure the starting point holds, since the rest means nothing if a file is ticked.
  ASSERT_EQ(run->SelectedCount(), 0);
  EXPECT_FALSE(run->HasWork());
  // Earlier messages are dropped so that back() is the answer to the click on Start.
  test::Recorder().Calls.clear();
  QTest::mouseClick(dlg->StartButton(), Qt::LeftButton);
  ASSERT_FALSE(test::Recorder().Calls.empty());
  const std::string said = test::Recorder().Calls.back().message;
  EXPECT_NE(said.find("no file of the list is ticked"), std::string::npos) << said;
  EXPECT_NE(said.find("Check All"), std::string::npos) << said;
  // The refusal leaves the dialog as it was, with Start still usable, so the same dialog can go on
  // below.
  EXPECT_FALSE(dlg->IsStarted());
  EXPECT_TRUE(dlg->StartButton()->isVisible());
  // Ticked as the message says, the files go.
  dlg->CheckAll();
  // CheckAll also ticks unchanged files that were published before, which is how they get to a new
  // target.
  EXPECT_TRUE(run->HasWork());
  QTest::mouseClick(dlg->StartButton(), Qt::LeftButton);
  QElapsedTimer t;
  t.start();
  while (!dlg->IsFinished() && t.elapsed() < 30000) QTest::qWait(20);
  ASSERT_TRUE(dlg->IsFinished());
  // The file lies in a folder that the copy has to create in the empty target.
  EXPECT_EQ(Read(user.Studio("target") + "\\dir\\b.htm"), "data");
}

TEST_F(ProgressDialogTest, NoColumnIsDroppedAtPositionFourAndTheStepsReadWhole) {
  Open({{"a.htm"}});
  QHeaderView* header = dlg->FileTree()->header();
  // The move to position 4 is undone: Name returns to 0 and Status keeps 4. Moving Size to 0 is
  // accepted, so the rule concerns the target position and not moving as such.
  header->moveSection(header->visualIndex(pcName), 4);
  EXPECT_EQ(header->visualIndex(pcName), 0);
  EXPECT_EQ(header->visualIndex(pcStatus), 4);
  header->moveSection(header->visualIndex(pcSize), 0);
  EXPECT_EQ(header->visualIndex(pcSize), 0);
  // Every step label fits the step list.
  QFont bold = dlg->StepList()->font();
  // Bold letters are usually wider, so this measures the labels at their widest.
  bold.setBold(true);
  for (const QString& step : dlg->StepList()->Items())
    EXPECT_GE(dlg->StepList()->width(), QFontMetrics(bold).horizontalAdvance(step)) << step.toStdString();
}

TEST_F(ProgressDialogTest, MarkedForDeletionIgnoresClicksAndUndeleteBringsItBackUnchecked) {
  Open({{"a.htm"}, {"WEB-INF\\qxexec.conf"}});
  // DeleteSelection works on the selected rows, so an earlier selection must not take part.
  dlg->FileTree()->clearSelection();
  Item("a.htm")->setSelected(true);
  dlg->DeleteSelection();
  EXPECT_EQ(Node(*run, "a.htm")->State, psDelete);
  EXPECT_EQ(Item("a.htm")->text(pcStatus), "Will Be Deleted");
  Click(dlg->FileTree(), Item("a.htm"));
  // A click neither ticks the file nor takes the mark away; that needs UndeleteSelection.
  EXPECT_EQ(Node(*run, "a.htm")->State, psDelete);
  dlg->UndeleteSelection();
  EXPECT_EQ(Node(*run, "a.htm")->State, psUnchecked);
  // The framework's configuration file cannot be toggled by clicking.
  Click(dlg->FileTree(), Item("WEB-INF\\qxexec.conf"));
  // Still ticked, as it was when the list was opened.
  EXPECT_EQ(Node(*run, "WEB-INF\\qxexec.conf")->State, psChecked);
}

TEST_F(ProgressDialogTest, TheFirstErrorOpensTheErrorsTabAndLaterOnesOnlyAddLines) {
  Open({{"a.htm"}});
  dlg->AddErrorLine("first");
  // Two tabs for the layouts and one for the errors, which is added with the first line.
  EXPECT_EQ(dlg->ViewTabs()->count(), 3);
  EXPECT_EQ(dlg->ViewTabs()->tabText(dlg->ViewTabs()->currentIndex()), "Errors");
  EXPECT_EQ(dlg->Pages()->currentIndex(), 1);
  dlg->SelectViewTab(0);
  dlg->AddErrorLine("second");
  EXPECT_EQ(dlg->ViewTabs()->count(), 3);
  // The user has gone back to the first tab, and the second error must not pull them away from it.
  EXPECT_EQ(dlg->ViewTabs()->currentIndex(), 0);
  EXPECT_EQ(dlg->ErrorCount(), 2);
  EXPECT_TRUE(dlg->ErrorLog()->toPlainText().contains("second"));
}

TEST_F(ProgressDialogTest, SwitchingToTheListViewShowsFullPathsAndKeepsTheChecks) {
  Open({{"a.htm"}, {"dir\\b.htm"}});
  // The dialog only reports the change of view; this handler passes the layout to the run and
  // refreshes from the cached list so that the checks are kept.
  dlg->OnViewChange = [this] {
    run->SetTreeLayout(dlg->TreeLayoutShown());
    run->RefreshListCached();
  };
  Click(dlg->FileTree(), Item("dir\\b.htm"));
  dlg->SelectViewTab(1);
  EXPECT_FALSE(dlg->TreeLayoutShown());
  EXPECT_FALSE(dlg->FileTree()->isColumnHidden(pcType));
  // The tree shows forward slashes, while the node is still looked up by the entry name with
  // backslashes.
  EXPECT_EQ(Item("dir\\b.htm")->text(pcName), "dir/b.htm");
  // The target folder heads the list as a file manager names it.
  ASSERT_GT(dlg->FileTree()->topLevelItemCount(), 0);
  EXPECT_EQ(dlg->FileTree()->topLevelItem(0)->text(pcName), user.Native("target/"));
  EXPECT_EQ(Node(*run, "dir\\b.htm")->State, psUnchecked);
  EXPECT_EQ(Node(*run, "a.htm")->State, psChecked);
}

TEST_F(PublishTest, AnAutomaticPublishRunsItsDialogAndWritesTheWar) {
  const std::string target = user.Studio("target") + "\\";
  SetLocalTarget(target);
  config->SetSubValue("generate-war-file", "true");
  config->SetSubValue("war-file-name", user.Studio("out\\shop.war"));
  QDir().mkpath(user.Native("out"));
  WriteLists({{"index.htm"}, {"WEB-INF\\web.xml"}});
  // Lies in the target folder but must not end up in the archive.
  Write(target + "@.pbl", "not packed");
  // The publish below blocks in a modal dialog, so the guard has to be set before the call.
  GuardModal(60000);
  // With the last argument true the dialog starts and closes by itself; the call returns when the
  // run is over.
  PublishDeployment(config, nullptr, true);
  EXPECT_EQ(Read(target + "index.htm"), "data");
  EXPECT_EQ(Read(target + "WEB-INF\\web.xml"), "data");
  int err = 0;
  zip_t* z = zip_open(QFile::encodeName(user.Native("out/shop.war")).constData(), ZIP_RDONLY, &err);
  ASSERT_NE(z, nullptr);
  std::set<std::string> names;
  // zip_get_name returns memory owned by the archive, so the set copies each name before the
  // archive is discarded.
  for (zip_int64_t i = 0; i < zip_get_num_entries(z, 0); ++i) names.insert(zip_get_name(z, i, 0));
  zip_discard(z);
  // The folder has an entry of its own, ending in a slash, and paths use forward slashes as the
  // zip format requires.
  EXPECT_EQ(names, (std::set<std::string>{"index.htm", "WEB-INF/", "WEB-INF/web.xml"}));
  EXPECT_EQ(CurrentPublish(), nullptr);
}

// --- the publishing dialog ----------------------------------------------------------------------

struct FtpCheckCase {
  const char* address;
  const char* user;
  const char* port;
  const char* proxyPort;
  const char* message;  // empty: valid
};
void PrintTo(const FtpCheckCase& c, std::ostream* os) {
  *os << c.address << "/" << c.user << "/" << c.port << "/" << c.proxyPort;
}

// PublishTest already derives from testing::Test, so the parameter is added through
// WithParamInterface. TestWithParam would bring in testing::Test a second time.
class PublishingDialogTest : public PublishTest, public ::testing::WithParamInterface<FtpCheckCase> {
protected:
  void SetUp() override {
    // The base comes first, as it prepares the fixture. Messages and queued answers left by other
    // tests are then dropped, since a stale answer would reply to the wrong question.
    PublishTest::SetUp();
    SetSecretStore(std::make_unique<TMemorySecretStore>());
    test::Recorder().Calls.clear();
    test::Recorder().Answers.clear();
  }
  void TearDown() override {
    // Drops the memory store, so that no password of this test reaches the next one.
    SetSecretStore(nullptr);
    PublishTest::TearDown();
  }
  std::string LastMessage() { return test::Recorder().Calls.empty() ? "" : test::Recorder().Calls.back().message; }
};

TEST_P(PublishingDialogTest, TheFtpPageIsCheckedBeforeAnythingIsStored) {
  TFormPublishing dlg;
  dlg.InitForm(config);
  // The current page decides what SaveClick checks and which publish type is stored, here "ftp".
  dlg.Pages()->setCurrentIndex(TFormPublishing::pgFtp);
  dlg.ebFtpAddress->setText(GetParam().address);
  dlg.ebLoginName->setText(GetParam().user);
  dlg.ebFtpPort->setText(GetParam().port);
  dlg.ebProxyPort->setText(GetParam().proxyPort);
  dlg.cbUseProxy->setChecked(false);
  dlg.SaveClick();
  const std::string expected = GetParam().message;
  if (expected.empty()) {
    EXPECT_TRUE(test::Recorder().Calls.empty()) << LastMessage();
    EXPECT_EQ(dlg.result(), QDialog::Accepted);
    EXPECT_EQ(config->GetSubValue("ftp-address"), GetParam().address);
    EXPECT_EQ(config->GetSubValue("publish-type"), "ftp");
  } else {
    EXPECT_EQ(LastMessage(), expected);
    // The address stays empty even when just the port was wrong, so the checks come before the
    // first write.
    EXPECT_EQ(config->GetSubValue("ftp-address"), "");
  }
}

// Each invalid row spoils one field, so its message can be put down to that field. The texts are
// compared exactly, including the space at the end of some. 8080 shows that a port other than 21
// is accepted.
INSTANTIATE_TEST_SUITE_P(Ftp, PublishingDialogTest,
                         ::testing::Values(FtpCheckCase{"", "me", "21", "", "Ftp address is invalid."},
                                           FtpCheckCase{"ftp.example.org", "", "21", "", "Login name is invalid. "},
                                           FtpCheckCase{"ftp.example.org", "me", "abc", "", "Port is invalid."},
                                           FtpCheckCase{"ftp.example.org", "me", "8080", "", ""},
                                           FtpCheckCase{"ftp.example.org", "me", "21", "", ""},
                                           // The proxy fields count even with the proxy off.
                                           FtpCheckCase{"ftp.example.org", "me", "21", "x1",
                                                        "Proxy Port is invalid."}));

using PublishingDialogStoreTest = PublishingDialogTest;

// Run as TEST_F under a second name for the fixture, so there is no parameter and GetParam() must
// not be called here.
TEST_F(PublishingDialogStoreTest, PasswordsGoToTheSecretStoreAndDefaultPortsAreNotStored) {
  config->SetSubValue("package-publish-port", "8081");
  TFormPublishing dlg;
  dlg.InitForm(config);
  EXPECT_EQ(dlg.ebFtpPort->text(), "21");
  EXPECT_EQ(dlg.ebSdPort->text(), "10330");
  dlg.ebFtpAddress->setText("ftp.example.org");
  dlg.ebLoginName->setText("me");
  dlg.ebPassword->setText("top-secret");
  dlg.ebProxyPassword->setText("proxy-secret");
  // 80 is the default, so saving has to remove the stored 8081 and not just skip the write.
  dlg.ebPublishPort->setText("80");
  dlg.PublishClick();
  ASSERT_TRUE(dlg.Published());
  EXPECT_EQ(config->SubProperties().Find("package-publish-port"), nullptr);
  EXPECT_EQ(config->SubProperties().Find("package-shutdown-port"), nullptr);
  EXPECT_EQ(config->SubProperties().Find("ftp-password"), nullptr);
  EXPECT_EQ(config->SubProperties().Find("ftp-proxy-password"), nullptr);
  EXPECT_EQ(ReadConfigSecret(*config, "ftp-password"), "top-secret");
  EXPECT_EQ(ReadConfigSecret(*config, "ftp-proxy-password"), "proxy-secret");
  EXPECT_EQ(config->GetSubValue("package-option"), "copyj2sdk");
  EXPECT_EQ(config->GetSubValue("publish-qxexec"), "true");
  TFormPublishing again;
  again.InitForm(config);
  // The entry is gone from the configuration, so the 80 shown here is the default filled in by
  // InitForm.
  EXPECT_EQ(again.ebPublishPort->text(), "80");
  EXPECT_EQ(again.ebPassword->text(), "top-secret");
}

TEST_F(PublishingDialogStoreTest, TheLocalPageCreatesTheFolderOnYesAndCompletesTheWarName) {
  TFormPublishing dlg;
  dlg.InitForm(config);
  dlg.Pages()->setCurrentIndex(TFormPublishing::pgLocal);
  dlg.LocalPublishDir->setText(ToQString(user.Studio("new\\site")));
  dlg.GenWARFile->setChecked(true);
  dlg.WarFileName->setText(ToQString(user.Studio("wars\\shop")));
  // The folder does not exist yet, so saving asks whether to create it. The answer must be queued
  // before the click, because the question comes up during the call.
  test::Recorder().Answers.push_back(mrYes);
  dlg.SaveClick();
  EXPECT_EQ(dlg.result(), QDialog::Accepted) << LastMessage();
  EXPECT_EQ(dlg.WarFileName->text().toStdString(), user.Studio("wars\\shop") + ".war");
  EXPECT_TRUE(QFileInfo(user.Native("new/site")).isDir());
  // Saving settles the name only; no archive is written.
  EXPECT_FALSE(QFileInfo::exists(user.Native("wars/shop.war")));
  EXPECT_EQ(config->GetSubValue("publish-type"), "local");
  EXPECT_EQ(config->GetSubValue("generate-war-file"), "true");

  // A WAR name without a drive is refused, whatever the folder says.
  TFormPublishing bad;
  bad.InitForm(config);
  bad.Pages()->setCurrentIndex(TFormPublishing::pgLocal);
  // The new dialog loads what was just saved, so the folder exists and WAR creation is on. That
  // leaves the name as the one thing wrong.
  bad.WarFileName->setText("relative\\shop.war");
  test::Recorder().Calls.clear();
  bad.SaveClick();
  EXPECT_EQ(LastMessage(), "WAR File Name is invalid. ");
  EXPECT_NE(bad.result(), QDialog::Accepted);
}

// The folders read natively and are typed natively or in the studio's form;
// the configuration keeps the studio's form, so project files stay as they were.
TEST_F(PublishingDialogStoreTest, PathFieldsShowNativePathsAndStoreTheStudioForm) {
  config->SetSubValue("local-publish-dir", user.Studio("pub"));
  config->SetSubValue("war-file-name", user.Studio("wars\\shop.war"));
  config->SetSubValue("CD-print-dir", "{PRJ_DIR}\\cd");
  config->SetSubValue("j2sdk-dir", "Z:\\usr\\lib\\jvm\\default-java");
  config->SetSubValue("generate-war-file", "true");
  TFormPublishing dlg;
  dlg.InitForm(config);
  EXPECT_EQ(FromQString(dlg.LocalPublishDir->text()), user.Native("pub").toStdString());
  EXPECT_EQ(FromQString(dlg.WarFileName->text()), user.Native("wars/shop.war").toStdString());
  EXPECT_EQ(FromQString(dlg.CDPrintDir->text()), "{PRJ_DIR}/cd");
  EXPECT_EQ(FromQString(dlg.EJDKDir->text()), "/usr/lib/jvm/default-java");
  for (const QLineEdit* e : {dlg.LocalPublishDir, dlg.WarFileName, dlg.CDPrintDir, dlg.EJDKDir})
    EXPECT_FALSE(e->text().contains('\\')) << FromQString(e->text());

  // Saved as shown: the stored values come back unchanged.
  dlg.Pages()->setCurrentIndex(TFormPublishing::pgLocal);
  // With the folder in place there is no question to answer, so none is queued.
  QDir().mkpath(user.Native("pub"));
  dlg.SaveClick();
  ASSERT_EQ(dlg.result(), QDialog::Accepted) << LastMessage();
  EXPECT_EQ(config->GetSubValue("local-publish-dir"), user.Studio("pub"));
  EXPECT_EQ(config->GetSubValue("war-file-name"), user.Studio("wars\\shop.war"));
  EXPECT_EQ(config->GetSubValue("CD-print-dir"), "{PRJ_DIR}\\cd");
  EXPECT_EQ(config->GetSubValue("j2sdk-dir"), "Z:\\usr\\lib\\jvm\\default-java");

  // A native path typed, and one in the studio's form, are both taken.
  TFormPublishing typed;
  typed.InitForm(config);
  typed.Pages()->setCurrentIndex(TFormPublishing::pgLocal);
  typed.LocalPublishDir->setText(user.Native("other/site"));
  typed.WarFileName->setText(ToQString(user.Studio("wars\\b.war")));
  // other/site does not exist, so this save does ask.
  test::Recorder().Answers.push_back(mrYes);
  typed.SaveClick();
  ASSERT_EQ(typed.result(), QDialog::Accepted) << LastMessage();
  EXPECT_TRUE(QFileInfo(user.Native("other/site")).isDir());
  // Typed natively but stored with drive and backslashes, the same as if it had been entered in
  // that form.
  EXPECT_EQ(config->GetSubValue("local-publish-dir"), user.Studio("other\\site"));
  EXPECT_EQ(config->GetSubValue("war-file-name"), user.Studio("wars\\b.war"));
}

TEST_F(PublishingDialogStoreTest, AutoModePublishesWhenValidAndStaysOpenOtherwise) {
  {
    TFormPublishing dlg;
    dlg.InitForm(config);
    dlg.Pages()->setCurrentIndex(TFormPublishing::pgLocal);
    // The user folder itself exists, so the automatic run passes its checks without a question.
    dlg.LocalPublishDir->setText(ToQString(user.Studio("")));
    dlg.SetAuto(true);
    // Guards exec(), which would not return if auto mode failed to close the dialog.
    GuardModal(10000);
    EXPECT_EQ(dlg.exec(), QDialog::Accepted);
    EXPECT_TRUE(dlg.Published());
  }
  TFormPublishing dlg;
  dlg.InitForm(config);
  dlg.Pages()->setCurrentIndex(TFormPublishing::pgPackage);
  dlg.CDPrintDir->setText("");
  dlg.SetAuto(true);
  test::Recorder().Calls.clear();
  // Shown without exec(), because this dialog is expected to stay open and a modal call would
  // block. The short wait lets the event loop carry out the automatic attempt.
  dlg.show();
  QTest::qWait(100);
  EXPECT_TRUE(dlg.isVisible());
  EXPECT_FALSE(dlg.Published());
  EXPECT_EQ(LastMessage(), "Publish Directory cannot be empty. ");
}

}  // namespace
}  // namespace qx
