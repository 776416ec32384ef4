// The console window shows the core's lines and status, and its buttons reach the core.
#include <gtest/gtest.h>

#include <QPlainTextEdit>
#include <QTcpServer>
#include <QTest>
#include <QToolButton>

#include "deploy/gui/consoleform.h"
#include "deploy/tests/serverfixture.h"

namespace qx {
namespace {

class ConsoleFormTest : public test::ServerTest {};

TEST_F(ConsoleFormTest, ShowsLinesClearsAndFollowsTheServerState) {
  TWizTomcat server;
  server.SetPorts({bases.service, 0, 0, 0});
  TConsoleForm form(nullptr, &server);
  // The status now changes only on the StatusTick calls below, so a timer cannot alter the title
  // between two checks.
  form.Core().StopTimers();
  form.AddLine("first");
  form.AddLine("second");
  EXPECT_EQ(form.Memo()->toPlainText(), "first\nsecond");

  form.Core().StatusTick();
  EXPECT_EQ(form.windowTitle(), "Tomcat Console - Not Running.");
  // The form is not shown in this test, so isVisible would be false for both buttons. isHidden
  // tells which one was hidden explicitly.
  EXPECT_FALSE(form.StartButton()->isHidden());
  EXPECT_TRUE(form.StopButton()->isHidden());
  const auto service = OwnServerOn(bases.service);
  ASSERT_TRUE(service->Listening());
  form.Core().StatusTick();
  EXPECT_EQ(form.windowTitle(), "Tomcat Console - Running... Port: " + QString::number(bases.service));
  EXPECT_TRUE(form.StartButton()->isHidden());
  EXPECT_FALSE(form.StopButton()->isHidden());

  // The click has to empty two stores, the text in the memo and the lines in the core.
  QTest::mouseClick(form.ClearButton(), Qt::LeftButton);
  EXPECT_EQ(form.Memo()->toPlainText(), "");
  EXPECT_EQ(form.Core().LineCount(), 0);
}

TEST_F(ConsoleFormTest, DockingGoesThroughTheMainWindowsHandler) {
  QWidget panel;
  // The handler is static and refers to the local panel, so it has to be reset before the test
  // returns. Otherwise a later SetDocked would use a panel that is gone.
  TConsoleForm::SetDockHandler([&panel](TConsoleForm* form, bool dock) {
    form->setParent(dock ? &panel : nullptr, dock ? Qt::Widget : Qt::Window);
  });
  TConsoleForm form;
  form.SetDocked(true);
  EXPECT_TRUE(form.IsDocked());
  EXPECT_TRUE(form.DockButton()->isChecked());
  form.SetDocked(false);
  EXPECT_FALSE(form.IsDocked());
  EXPECT_FALSE(form.DockButton()->isChecked());
  TConsoleForm::SetDockHandler(nullptr);
  form.hide();
}

// The window the main window makes is the one the program's server writes to.
TEST_F(ConsoleFormTest, TheProgramsServerWritesToTheConsoleWindow) {
  // The previous server is kept and put back at the end, because the local server is shared by the
  // whole program.
  std::unique_ptr<TWizTomcat> previous = SetLocalServer(std::make_unique<TWizTomcat>());
  TWizTomcat other;
  {
    TConsoleForm form;
    EXPECT_EQ(ProgramConsole(), &form.Core());
    EXPECT_EQ(LocalServer()->Console(), &form.Core());
    // A server of its own, and a console set by hand, are left alone.
    EXPECT_EQ(other.Console(), nullptr);
    TConsoleCore own(&other);
    LocalServer()->SetConsole(&own);
    EXPECT_EQ(LocalServer()->Console(), &own);
    // Setting null takes away the console set by hand, and the server falls back to the program's
    // console.
    LocalServer()->SetConsole(nullptr);
    EXPECT_EQ(LocalServer()->Console(), &form.Core());
  }
  // The form has to withdraw its core when it is destroyed, or both calls would return a pointer
  // to a dead object.
  EXPECT_EQ(ProgramConsole(), nullptr);
  EXPECT_EQ(LocalServer()->Console(), nullptr);
  SetLocalServer(std::move(previous));
}

}  // namespace
}  // namespace qx
