// The "Building Host" dialog and the "Build Log" window, driven offscreen:
// the run starts from the dialog's timer, rows appear nested and coloured by
// kind, Abort asks the run to stop and then closes, Continue answers OK, the
// auto-close preference, and the log file read back by the log window.
#include "deploy/gui/buildprogress.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QElapsedTimer>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>

#include "deploy/buildrun.h"
#include "deploy/gui/buildlog.h"
#include "deploy/runstate.h"
#include "foundation/nativepath.h"
#include "foundation/settings.h"
#include "foundation/testing/tempuser.h"
#include "foundation/testing/testutil.h"

namespace qx {
namespace {

class BuildProgressTest : public ::testing::Test {
protected:
  void SetUp() override {
    BuildRun().AbortRequested = false;
    test::Recorder().Calls.clear();
  }
  void TearDown() override { BuildRun().AbortRequested = false; }

  // Runs Action on the event loop once the modal dialog is up.
  static void Later(std::function<void()> action, int ms = 0) { QTimer::singleShot(ms, std::move(action)); }

  test::TempUser user;
};

TEST_F(BuildProgressTest, TheRunStartsFromTheTimerAndItsRowsAppearWithTheirKinds) {
  TBProgressForm form;
  TBuildRow* page = nullptr;
  form.RunCallback = [&] {
    form.PrepareSteps(true, true);
    form.SetStep(1);
    form.AddRow("Building \"Shop\"", brHeader, nullptr);
    page = form.AddRow("Page: 'home.qxpa'", brQueuedPage, nullptr);
    form.UpdateRow(page, "Page: 'home.qxpa'", brCompilingPage);
    form.AddRow("Image is missing", brWarning, page);
    form.UpdateRow(page, "Page: 'home.qxpa'", brCompiledPage, "00:01:250");
    form.AddRow("Cannot copy", brError, nullptr);
    form.AddRow("Page: 'Shop_qxdp.qxpa'", brQueuedPage, nullptr);
    form.SetProgress(40);
    form.SetSourceLabel("File : a.css");
    form.ShowFinished(true);
    // Clicked once the run has returned to the dialog.
    Later([&] { form.ContinueBtn->click(); });
    return true;
  };
  EXPECT_TRUE(form.Execute());

  ASSERT_EQ(form.ListView->topLevelItemCount(), 4);
  QTreeWidgetItem* pageItem = form.ListView->topLevelItem(1);
  EXPECT_EQ(pageItem->text(0), "Page: 'home.qxpa' 00:01:250");
  EXPECT_EQ(pageItem->text(1), "7");
  EXPECT_EQ(pageItem->foreground(0).color(), QColor(0, 0, 0x80));
  ASSERT_EQ(pageItem->childCount(), 1);
  EXPECT_TRUE(pageItem->isExpanded());
  EXPECT_EQ(pageItem->child(0)->text(1), "-2");
  EXPECT_EQ(pageItem->child(0)->foreground(0).color(), QColor(Qt::magenta));
  EXPECT_EQ(form.ListView->topLevelItem(2)->foreground(0).color(), QColor(Qt::red));
  // Data-source pages show under their own extension.
  EXPECT_EQ(form.ListView->topLevelItem(3)->text(0), "Page: 'Shop.qxdp'");
  EXPECT_EQ(form.bType->text(), "[ Web Application Init + Full Build ]");
  EXPECT_EQ(form.ProcessPanel->count(), 5);
  EXPECT_EQ(form.ProcessPanel->currentRow(), 1);
  EXPECT_EQ(form.ProgressLabel->text(), "40%");
  EXPECT_EQ(form.LabelSrc->text(), "File : a.css");
  EXPECT_EQ(form.AbortBtn->text(), "Close");
  EXPECT_FALSE(form.btnSaveLog->isHidden());
  EXPECT_EQ(form.windowTitle(), " - Full Build finished");

  // The log keeps the nesting: the warning right after its page.
  QTemporaryDir dir;
  const std::string log = FromNativePath(dir.path().toStdString()) + "\\latestBuild.log";
  ASSERT_TRUE(form.SaveLog(log));
  TBuildLogForm window(log);
  ASSERT_EQ(window.ListView->topLevelItemCount(), 5);
  EXPECT_EQ(window.ListView->topLevelItem(0)->text(0), "Building \"Shop\"");
  EXPECT_EQ(window.ListView->topLevelItem(1)->text(0), "Page: 'home.qxpa'");
  EXPECT_EQ(window.ListView->topLevelItem(2)->text(0), "Image is missing");
  EXPECT_EQ(window.ListView->topLevelItem(2)->text(1), "-2");
  EXPECT_EQ(window.ListView->topLevelItem(3)->text(1), "-1");
  EXPECT_EQ(window.ListView->topLevelItem(3)->foreground(0).color(), QColor(Qt::red));
  EXPECT_EQ(window.ListView->topLevelItem(3)->data(0, Qt::UserRole).toInt(), -1);
}

TEST_F(BuildProgressTest, AbortAsksTheRunToStopAndASecondClickCloses) {
  TBProgressForm form;
  bool noticed = false;
  form.RunCallback = [&] {
    form.PrepareSteps(false, false);
    QElapsedTimer waited;
    waited.start();
    while (!BuildRun().AbortRequested && waited.elapsed() < 10000) form.ProcessMessages();
    noticed = BuildRun().AbortRequested;
    // The run goes on a little before it notices; a second click closes the dialog meanwhile.
    Later([&] { form.AbortBtn->click(); });
    form.ProcessMessages();
    form.AddRow("Aborted", brNotice, nullptr);
    return false;
  };
  Later(
      [&] {
        EXPECT_EQ(form.AbortBtn->text(), "Abort");
        form.AbortBtn->click();
        EXPECT_EQ(form.AbortBtn->text(), "Close");
      },
      30);
  EXPECT_FALSE(form.Execute());
  EXPECT_TRUE(noticed);
  EXPECT_EQ(form.ListView->topLevelItem(0)->foreground(0).color(), QColor(Qt::darkGreen));
}

TEST_F(BuildProgressTest, AutoCloseClosesARunWithoutErrorsOnly) {
  ASSERT_TRUE(WriteIniBool("Build", "AutoCloseBuildProgressDialog", true));
  {
    TBProgressForm form;
    form.RunCallback = [&] {
      form.ShowFinished(false);
      return true;
    };
    EXPECT_FALSE(form.Execute());
    EXPECT_TRUE(form.AutoClose->isChecked());
  }
  {
    TBProgressForm form;
    bool stillOpen = false;
    form.RunCallback = [&] {
      form.ErrorCount = 1;
      form.ShowError("Broken");
      Later([&] {
        stillOpen = form.isVisible();
        form.AbortBtn->click();
      });
      return false;
    };
    EXPECT_FALSE(form.Execute());
    EXPECT_TRUE(stillOpen);
    EXPECT_EQ(form.windowTitle(), " - Error! - Broken");
  }
  // The check box writes the preference back.
  TBProgressForm form;
  form.AutoClose->setChecked(false);
  form.AutoCloseClick();
  EXPECT_FALSE(ReadIniBool("Build", "AutoCloseBuildProgressDialog", true));
}

// Once the run has ended, Return takes the dialog's way forward, as its
// Continue button does: the dialog closes with OK. While the run goes on
// the key neither closes the dialog nor aborts the run.
TEST_F(BuildProgressTest, ReturnAtTheEndContinues) {
  TBProgressForm form;
  bool openWhileRunning = false;
  form.RunCallback = [&] {
    form.PrepareSteps(false, false);
    form.AbortBtn->setFocus();
    QTest::keyClick(&form, Qt::Key_Return);
    form.ProcessMessages();
    openWhileRunning = form.isVisible() && !BuildRun().AbortRequested;
    form.ShowFinished(true);
    Later([&] {
      EXPECT_TRUE(form.btnSaveLog->isVisible());
      QTest::keyClick(&form, Qt::Key_Return);
    });
    // Closed by nothing else within the limit (a file dialog opened on top,
    // say), the dialogs go and the form answers Cancel.
    Later(
        [&] {
          if (QWidget* top = QApplication::activeModalWidget(); top && top != &form) top->close();
          Later([&] { form.reject(); });
        },
        10000);
    return true;
  };
  EXPECT_TRUE(form.Execute());
  EXPECT_TRUE(openWhileRunning);
}

// The summary row of a run is marked by how the run ended: a check only
// when it went cleanly.
TEST_F(BuildProgressTest, TheSummaryRowIsMarkedByTheOutcome) {
  struct {
    int errors, warnings;
    const char* text;
    QStyle::StandardPixmap mark;
  } cases[] = {{0, 0, "Build finished successfully", QStyle::SP_DialogApplyButton},
               {0, 2, "Build finished with 2 Warnings(s)", QStyle::SP_MessageBoxWarning},
               {1, 2, "Build finished with Error(s)", QStyle::SP_MessageBoxCritical}};
  const auto image = [](const QIcon& icon) { return icon.pixmap(16, 16).toImage(); };
  for (const auto& c : cases) {
    TBProgressForm form;
    SetBatchProgress(&form);
    BuildRun().ErrorCount = c.errors;
    BuildRun().WarningCount = c.warnings;
    WriteBuildSummary();
    SetBatchProgress(nullptr);
    BuildRun().ErrorCount = BuildRun().WarningCount = 0;
    ASSERT_FALSE(form.Rows().empty());
    const TBuildRow* summary = form.Rows().back().get();
    EXPECT_EQ(summary->Text, c.text);
    QTreeWidgetItem* item = form.ItemOf(summary);
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(image(item->icon(0)), image(form.style()->standardIcon(c.mark))) << c.text;
    if (c.mark != QStyle::SP_DialogApplyButton) {
      EXPECT_NE(image(item->icon(0)), image(form.style()->standardIcon(QStyle::SP_DialogApplyButton))) << c.text;
    }
  }
}

TEST(BuildLog, ParsesLinesAndSkipsShortOnes) {
  const auto lines = ParseBuildLog("00:00:Building\r\n-1:-1:Error text\r\nab\r\nxx:05:Queued\r\n");
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(lines[0].Image, 0);
  EXPECT_EQ(lines[0].KindCode, "00");
  EXPECT_EQ(lines[0].Text, "Building");
  EXPECT_EQ(lines[1].Image, -1);
  EXPECT_EQ(lines[1].KindCode, "-1");
  EXPECT_EQ(lines[2].Image, -1);
  EXPECT_EQ(lines[2].KindCode, "05");
  EXPECT_EQ(BuildRowColor("05", false), QColor(Qt::gray));
  EXPECT_EQ(BuildRowColor("06", false), QColor(0, 0, 0x80));
  EXPECT_EQ(BuildRowColor("x", true), QColor());
}

TEST(BuildLog, WithoutABuiltProjectTellsSo) {
  test::Recorder().Calls.clear();
  EXPECT_EQ(ShowLatestBuildLog(), nullptr);
  ASSERT_EQ(test::Recorder().Calls.size(), 1u);
  EXPECT_EQ(test::Recorder().Calls[0].message, "Project has not been built yet.");
}

}  // namespace
}  // namespace qx
