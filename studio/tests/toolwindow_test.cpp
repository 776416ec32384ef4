/*
 * Checks that tool windows roll up and down, dock into the main window's message panel and keep
 * their sizes. The roll-up tests drive TRollUpForm alone; the docking tests use TDockToolForm,
 * which finds its panel through the MessagePanel hook of GetToolWindowHost. That hook and the one
 * for refreshing the page selection outlive a single test, so whoever sets them clears them again.
 * Sizes and flags pass through the positions ini, in a section named after the window.
 */
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QMainWindow>
#include <QTest>
#include <QToolButton>
#include <QVBoxLayout>

#include "foundation/inifile.h"
#include "foundation/nativepath.h"
#include "foundation/settings.h"
#include "foundation/testing/tempuser.h"
#include "foundation/gui/rollupform.h"
#include "studio/toolwindow.h"

namespace qx {
namespace {

// --- roll-up base ----------------------------------------------------------

struct RollUpCase {
  const char* name;
  // Used only when startRolledUp is false; the rolled-up case leaves it at 0.
  int startHeight;
  bool startRolledUp;
  int expectedHeight;
  bool expectedRolledUp;
  friend std::ostream& operator<<(std::ostream& os, const RollUpCase& c) { return os << c.name; }
};

class RollUp : public testing::TestWithParam<RollUpCase> {};

// Every case starts at height 220 with a default of 150, then either rolls up once or takes its
// own start height, so the last SystemMinimize is the step under test.
TEST_P(RollUp, MinimizeToggles) {
  const RollUpCase& c = GetParam();
  TRollUpForm form;
  form.SetDefaultHeight(150);
  form.resize(300, 220);
  form.show();
  if (c.startRolledUp) {
    form.SystemMinimize();
    ASSERT_TRUE(form.RolledUp());
  } else {
    // Without a minimum of 0 the layout's or form's own minimum could keep the window from getting
    // as low as 3.
    form.setMinimumHeight(0);
    form.resize(300, c.startHeight);
  }
  form.SystemMinimize();
  EXPECT_EQ(form.RolledUp(), c.expectedRolledUp);
  EXPECT_EQ(form.height(), c.expectedHeight);
}

// Rolled up means a height of 0. From 220 the window goes to 0, and a second call brings back 220.
// At height 3 there is nothing left worth rolling up, so the call opens the window to the default
// of 150.
INSTANTIATE_TEST_SUITE_P(ToolWindows, RollUp,
                         testing::Values(RollUpCase{"tall_window_rolls_up", 220, false, 0, true},
                                         RollUpCase{"second_minimize_restores", 0, true, 220, false},
                                         RollUpCase{"short_window_gets_default_height", 3, false, 150, false}));

TEST(RollUpForm, PlatformMinimizeRollsUpAndMenuTextFollows) {
  TRollUpForm form;
  form.resize(300, 200);
  form.show();
  EXPECT_EQ(form.MinimizeMenuText(), "&Roll-up");
  // Stands for a minimize that comes from the window system. The form answers by rolling up,
  // clears the minimized state and remembers its height of 200.
  form.setWindowState(Qt::WindowMinimized);
  QCoreApplication::processEvents();
  EXPECT_TRUE(form.RolledUp());
  EXPECT_FALSE(form.windowState() & Qt::WindowMinimized);
  EXPECT_EQ(form.SavedClientHeight(), 200);
  EXPECT_EQ(form.MinimizeMenuText(), "&Roll-down");
}

TEST(RollUpForm, CaptionDoubleClickRunsTheHookAndMovesRefreshSelection) {
  int refreshes = 0;
  SetRefreshActivePageSelection([&] { ++refreshes; });
  TRollUpForm form;
  int clicks = 0;
  form.OnNcDblClick = [&] { ++clicks; };
  form.NcDoubleClick();
  EXPECT_EQ(clicks, 1);
  EXPECT_FALSE(form.windowState() & Qt::WindowMaximized);
  form.show();
  // Showing the form may refresh as well, so counting starts anew here. The check below asks for
  // at least two because the platform may send more than one event for a resize or a move.
  refreshes = 0;
  form.resize(320, 180);
  form.move(40, 50);
  EXPECT_GE(refreshes, 2);
  // The hook refers to the local counter and must not outlive it.
  SetRefreshActivePageSelection(nullptr);
}

// --- docking ---------------------------------------------------------------

class DockingWindow : public testing::Test {
protected:
  // The main window owns the panel once it is the central widget. The hook captures this fixture,
  // so TearDown has to clear it.
  void SetUp() override {
    main_.resize(1000, 700);
    panel_ = new QWidget(&main_);
    main_.setCentralWidget(panel_);
    main_.show();
    GetToolWindowHost().MessagePanel = [this]() -> QWidget* { return panel_; };
  }
  void TearDown() override { GetToolWindowHost().MessagePanel = nullptr; }

  // Declared first and therefore destroyed last, after the main window.
  test::TempUser user_;
  QMainWindow main_;
  QWidget* panel_ = nullptr;
};

TEST_F(DockingWindow, DockButtonRemembersFloatingAndDockedSizes) {
  TDockToolForm form(&main_, "Logger");
  form.show();
  form.setGeometry(120, 130, 300, 200);
  QCoreApplication::processEvents();
  EXPECT_FALSE(form.IsDocked());

  form.DockButton()->click();
  EXPECT_TRUE(form.IsDocked());
  EXPECT_EQ(form.parentWidget(), panel_);
  EXPECT_TRUE(form.DockButton()->isChecked());
  EXPECT_EQ(form.DragKind(), dkDock);
  // Taken while docked, to be compared with the size the form remembers once it floats again.
  const QSize docked = form.size();

  form.DockButton()->click();
  EXPECT_FALSE(form.IsDocked());
  EXPECT_TRUE(form.isWindow());
  EXPECT_FALSE(form.DockButton()->isChecked());
  // Undocking restores the position as well as the size from before docking.
  EXPECT_EQ(form.geometry(), QRect(120, 130, 300, 200));
  EXPECT_EQ(form.DockedWidth(), docked.width());
  EXPECT_EQ(form.DockedHeight(), docked.height());

  // Docking again goes through the caption double click.
  form.NcDoubleClick();
  EXPECT_TRUE(form.IsDocked());
}

TEST_F(DockingWindow, EscapeClosesOnlyAFloatingWindow) {
  TDockToolForm form(&main_, "Logger");
  form.show();
  form.SetDocked(true);
  ASSERT_TRUE(form.IsDocked());
  QTest::keyClick(&form, Qt::Key_Escape);
  EXPECT_TRUE(form.isVisible());

  form.SetDocked(false);
  ASSERT_FALSE(form.IsDocked());
  // Qt hides a widget when its parent changes, so staying visible after undocking is worth a check
  // of its own.
  EXPECT_TRUE(form.isVisible());
  QTest::keyClick(&form, Qt::Key_Escape);
  EXPECT_FALSE(form.isVisible());
}

TEST_F(DockingWindow, WithoutTheMainWindowItStaysFloating) {
  // The hook is set but returns no panel. Docking is then refused, and the button must not stay
  // checked.
  GetToolWindowHost().MessagePanel = [] { return static_cast<QWidget*>(nullptr); };
  TDockToolForm form(&main_, "Logger");
  form.show();
  form.SetDocked(true);
  EXPECT_FALSE(form.IsDocked());
  EXPECT_FALSE(form.DockButton()->isChecked());
}

TEST_F(DockingWindow, DockSizesAndSettingsComeFromPositionsIni) {
  EXPECT_FALSE(TDockToolForm::ReadVisibleSetting("Logger"));
  QDir().mkpath(QString::fromStdString(ToNativePath(GetSettingsFolder())));
  QSize docked;
  {
    // The inner scope ends the ini object before the settings are read back through other objects.
    TIniFile ini(GetPositionsIniPath());
    ini.WriteBool("Logger", "Visible", true);
    ini.WriteBool("Logger", "Docked", true);
    ini.WriteInteger("Logger", "UndockedWidth", 333);
    ini.WriteInteger("Logger", "UndockedHeight", 222);
    ini.WriteInteger("Logger", "DockedWidth", 640);
    ini.WriteInteger("Logger", "DockedHeight", 120);
  }
  EXPECT_TRUE(TDockToolForm::ReadVisibleSetting("Logger"));
  EXPECT_TRUE(TDockToolForm::ReadDockedSetting("Logger"));
  EXPECT_FALSE(TDockToolForm::ReadDockedSetting("XmlDataViewer"));
  {
    // The sizes are there right after construction, without a separate load call.
    TDockToolForm form(&main_, "Logger");
    EXPECT_EQ(form.FloatingSize(), QSize(333, 222));
    EXPECT_EQ(form.DockedWidth(), 640);
    EXPECT_EQ(form.DockedHeight(), 120);
    form.show();
    form.SetDocked(true);
    QCoreApplication::processEvents();
    docked = form.size();
    // Undocking records the docked size, so it has to come before SaveDockSizes.
    form.SetDocked(false);
    form.SaveDockSizes();
  }
  // A new ini object reads what was written. The default of 0 would expose a missing entry.
  TIniFile ini(GetPositionsIniPath());
  EXPECT_EQ(ini.ReadInteger("Logger", "DockedWidth", 0), docked.width());
  EXPECT_EQ(ini.ReadInteger("Logger", "DockedHeight", 0), docked.height());
}

}  // namespace
}  // namespace qx
