/*
 * Drives the event log viewer through its global form pointer, with a fixture that stands in for
 * the studio around it. SetUp plugs the fixture's own log, message panel, counter and flag into
 * the global host hooks, so whatever the viewer asks of its host can be read back from fixture
 * members. Two logs are in play: the main log here and the viewer's own, which is filled from the
 * main log on opening and afterwards fed directly. Form and hooks are global, so TearDown has to
 * remove both after every test.
 */
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QMainWindow>
#include <QTest>
#include <QToolButton>
#include <QTreeWidget>

#include "foundation/eventlog.h"
#include "foundation/testing/tempuser.h"
#include "studio/eventlogviewer.h"

namespace qx {
namespace {

class EventLogViewer : public testing::Test {
protected:
  void SetUp() override {
    main_.resize(1000, 700);
    panel_ = new QWidget(&main_);
    main_.setCentralWidget(panel_);
    main_.show();
    GetToolWindowHost().MessagePanel = [this]() -> QWidget* { return panel_; };
    auto& host = GetEventLogHost();
    host.MainLog = [this] { return &mainLog_; };
    host.ClearErrorsUnseen = [this] { ++unseenCleared_; };
    host.SetCheckEventLogVisible = [this](bool v) { checkVisible_ = v; };
  }
  // The viewer goes first, while its main window and the hooks still exist. The hooks capture this
  // fixture, so they are emptied before it dies; otherwise a later call would reach a destroyed
  // object.
  void TearDown() override {
    delete ErrorLoggerForm;
    GetToolWindowHost() = {};
    GetEventLogHost() = {};
  }
  // Dereferences the global form, so call it only after a test has opened the viewer.
  QTreeWidget* List() const { return ErrorLoggerForm->ErrorLogsTreeList(); }
  QString RowText(int row) const { return List()->topLevelItem(row)->text(0); }

  test::TempUser user_;
  QMainWindow main_;
  QWidget* panel_ = nullptr;
  TVantorEventHandler mainLog_;
  int unseenCleared_ = 0;
  // Starts as true so that the false seen after opening can only come from the viewer calling the
  // hook.
  bool checkVisible_ = true;
};

TEST_F(EventLogViewer, OpensFromTheMainLogAndFocusesNewEntries) {
  ToggleEventLog(&main_);
  ASSERT_NE(ErrorLoggerForm, nullptr);
  EXPECT_TRUE(ErrorLoggerForm->isVisible());
  EXPECT_EQ(ErrorLoggerForm->windowTitle(), "Event log");
  EXPECT_EQ(List()->topLevelItemCount(), 0);
  EXPECT_EQ(unseenCleared_, 1);
  EXPECT_FALSE(checkVisible_);

  // The main window feeds every new entry to the viewer's log.
  ErrorLoggerForm->ErrorEventHandler().AddEvent("Page 'orders' could not be compiled", 3);
  ASSERT_EQ(List()->topLevelItemCount(), 1);
  EXPECT_EQ(List()->currentItem(), List()->topLevelItem(0));
  ErrorLoggerForm->ErrorEventHandler().AddEvent("second", 1);
  EXPECT_EQ(List()->currentItem(), List()->topLevelItem(1));
  // Index 7 lies past the two entries, so no row may appear.
  ErrorLoggerForm->ErrorEventHandlerAddItem(7);  // no such entry
  EXPECT_EQ(List()->topLevelItemCount(), 2);

  // The command closes a showing viewer, and reopening copies the main log anew.
  ToggleEventLog(&main_);
  EXPECT_FALSE(ErrorLoggerForm->isVisible());
  mainLog_.AddEvent("loaded project", 0);
  mainLog_.AddEvent("missing image", 2);
  ToggleEventLog(&main_);
  ASSERT_EQ(List()->topLevelItemCount(), 2);
  EXPECT_EQ(RowText(0), "loaded project");
  EXPECT_EQ(RowText(1), "missing image");
  // Reopening puts the focus on the first row, whereas an added entry takes the focus itself.
  EXPECT_EQ(List()->currentItem(), List()->topLevelItem(0));
}

TEST_F(EventLogViewer, ShowEventLogLeavesAShowingViewerAlone) {
  ShowEventLog(&main_);
  ASSERT_TRUE(ErrorLoggerForm->isVisible());
  mainLog_.AddEvent("later", 3);
  ShowEventLog(&main_);
  EXPECT_TRUE(ErrorLoggerForm->isVisible());
  // The entry added while the viewer was showing is not copied, yet the second call still clears
  // the unseen errors, hence 2.
  EXPECT_EQ(List()->topLevelItemCount(), 0);
  EXPECT_EQ(unseenCleared_, 2);
}

TEST_F(EventLogViewer, ImagesFollowTheLevel) {
  const int levels[] = {-1, 0, 1, 2, 3, 4};
  for (int level : levels) mainLog_.AddEvent("level " + std::to_string(level), level);
  ToggleEventLog(&main_);
  ASSERT_EQ(List()->topLevelItemCount(), 6);
  for (int row = 0; row < 6; ++row) {
    SCOPED_TRACE(row);
    // Level -1 maps to image 0 and level 4 to image 5, which accounts for the six images.
    EXPECT_EQ(ErrorLoggerForm->RowImageIndex(row), levels[row] + 1);
    EXPECT_FALSE(List()->topLevelItem(row)->icon(0).isNull());
  }
  EXPECT_EQ(ErrorLoggerForm->ErrorImageList().size(), 6u);
}

TEST_F(EventLogViewer, ClearEmptiesBothLogsUnlessLocked) {
  mainLog_.AddEvent("one", 3);
  mainLog_.AddEvent("two", 2);
  ToggleEventLog(&main_);
  ASSERT_EQ(List()->topLevelItemCount(), 2);
  ErrorLoggerForm->ClearLogsButton()->click();
  EXPECT_EQ(mainLog_.Count(), 0);
  EXPECT_EQ(ErrorLoggerForm->ErrorEventHandler().Count(), 0);
  EXPECT_EQ(List()->topLevelItemCount(), 0);

  // A build in progress holds the main log's clear lock.
  mainLog_.AddEvent("building", 0);
  ErrorLoggerForm->ErrorEventHandler().AddEvent("building", 0);
  // The lock covers the main log only: its one entry survives the click while the viewer's list is
  // emptied.
  mainLog_.LockClear();
  ErrorLoggerForm->ClearLogsButton()->click();
  EXPECT_EQ(mainLog_.Count(), 1);
  EXPECT_EQ(List()->topLevelItemCount(), 0);
  mainLog_.UnlockClear();
}

TEST_F(EventLogViewer, DocksIntoTheMessagePanelAndEscapeOnlyClosesFloating) {
  ToggleEventLog(&main_);
  // Sets the floating geometry and lets it take effect before docking, because undocking must
  // bring back exactly this rectangle.
  ErrorLoggerForm->setGeometry(200, 150, 420, 180);
  QCoreApplication::processEvents();
  ErrorLoggerForm->ErrorEventHandler().AddEvent("kept across docking", 3);

  ErrorLoggerForm->DockButton()->click();
  ASSERT_TRUE(ErrorLoggerForm->IsDocked());
  EXPECT_EQ(ErrorLoggerForm->parentWidget(), panel_);
  EXPECT_EQ(List()->topLevelItemCount(), 1);
  QTest::keyClick(List(), Qt::Key_Escape);
  EXPECT_TRUE(ErrorLoggerForm->isVisible());

  ErrorLoggerForm->DockButton()->click();
  ASSERT_FALSE(ErrorLoggerForm->IsDocked());
  EXPECT_EQ(ErrorLoggerForm->geometry(), QRect(200, 150, 420, 180));
  EXPECT_EQ(List()->topLevelItemCount(), 1);
  QTest::keyClick(List(), Qt::Key_Escape);
  EXPECT_FALSE(ErrorLoggerForm->isVisible());
}

}  // namespace
}  // namespace qx
