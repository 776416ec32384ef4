// Project and site files changed by another program, with the real folder
// watch on real files: what is reported, and that it is reported once.
#include <gtest/gtest.h>

#include <QFile>

#include "controller/tests/controllerfixture.h"

namespace qx {
namespace {

using test::ControllerTest;
using test::PumpUntil;
using test::Recorder;

// Opens the shop project with an armed folder watch and routes its callback through a counter into
// ProjectFolderChanged. A touched file thus travels from the watch to the handler, which answers
// with a message in the Recorder or a list in host.modifiedLists.
class OutsideChanges : public ControllerTest {
protected:
  void SetUp() override {
    ControllerTest::SetUp();
    ASSERT_TRUE(OpenTwoPasses(shopFile));
    ASSERT_TRUE(handler->DirWatcher()->IsWatching());
    ASSERT_TRUE(WatchArmed());
    // Count what the watch delivers, then check as the controller does.
    handler->DirWatcher()->OnChange = [this](TProjectDirWatcher*, const std::string&) {
      ++notified;
      handler->ProjectFolderChanged();
    };
  }

  // Takes the count at the moment of the call, so notifications delivered earlier do not satisfy
  // the wait. Returns false if PumpUntil gives up first.
  bool WaitForNotification() {
    const int before = notified;
    return PumpUntil([&] { return notified > before; });
  }

  std::string Message(std::size_t i) const {
    return i < Recorder().Calls.size() ? Recorder().Calls[i].message : std::string("<none>");
  }

  int notified = 0;
};

TEST_F(OutsideChanges, ProjectFileAloneGivesProjectMessage) {
  Touch("shop/shop.qxpr");
  ASSERT_TRUE(PumpUntil([] { return !Recorder().Calls.empty(); }));
  EXPECT_EQ(Message(0), "Project has been modified by another application.");
  EXPECT_EQ(Recorder().Calls[0].caption, "Information");
  EXPECT_EQ(Recorder().Calls[0].type, TMsgDlgType::mtInformation);
  EXPECT_EQ(Recorder().Calls[0].buttons, mbOKOnly);
}

TEST_F(OutsideChanges, SiteFileAloneGivesFileMessageWithFullPath) {
  Touch("shop/Shop.qxsi");
  ASSERT_TRUE(PumpUntil([] { return !Recorder().Calls.empty(); }));
  EXPECT_EQ(Message(0), "File '" + Native("shop/Shop.qxsi") + "' has been modified by another application.");
  EXPECT_EQ(Recorder().Calls.size(), 1u);
}

TEST_F(OutsideChanges, AllRecordedFilesGiveProjectMessage) {
  // Deactivation stops the watch, so the three touches are not reported one by one. Activation
  // starts it again and checks all files in one go.
  handler->ApplicationDeactivated();
  EXPECT_FALSE(handler->DirWatcher()->IsWatching());
  for (const char* f : {"shop/shop.qxpr", "shop/Shop.qxsi", "shop/Admin.qxsi"}) Touch(f);
  handler->ApplicationActivated();
  EXPECT_TRUE(handler->DirWatcher()->IsWatching());
  ASSERT_EQ(Recorder().Calls.size(), 1u);
  EXPECT_EQ(Message(0), "Project has been modified by another application.");
  EXPECT_TRUE(host.modifiedLists.empty());
}

// Two of the three recorded files changed, which is more than one and fewer than all. That case
// goes to the host as a list and shows no message box.
TEST_F(OutsideChanges, TwoOfThreeShowTheList) {
  handler->ApplicationDeactivated();
  Touch("shop/Shop.qxsi");
  Touch("shop/Admin.qxsi");
  handler->ApplicationActivated();
  EXPECT_EQ(Recorder().Calls.size(), 0u);
  ASSERT_EQ(host.modifiedLists.size(), 1u);
  EXPECT_EQ(host.modifiedLists[0], (std::vector<std::string>{Native("shop/Shop.qxsi"), Native("shop/Admin.qxsi")}));
  handler->CheckProjectFiles();
  EXPECT_EQ(host.modifiedLists.size(), 1u) << "reported once";
}

// A vanished file is reported with the same text as a modified one. Neither a direct check nor
// leaving and re-entering the application repeats it.
TEST_F(OutsideChanges, DeletedSiteFileIsReportedOnce) {
  ASSERT_TRUE(QFile::remove(QString::fromStdString(Native("shop/Admin.qxsi"))));
  ASSERT_TRUE(PumpUntil([] { return !Recorder().Calls.empty(); }));
  EXPECT_EQ(Message(0), "File '" + Native("shop/Admin.qxsi") + "' has been modified by another application.");
  handler->CheckProjectFiles();
  handler->ApplicationDeactivated();
  handler->ApplicationActivated();
  EXPECT_EQ(Recorder().Calls.size(), 1u);
}

TEST_F(OutsideChanges, SavingFromTheStudioIsNeverReported) {
  handler->SetProjectModified(true);
  ASSERT_TRUE(handler->SaveProject());
  ASSERT_TRUE(WatchArmed());
  // The counter is attached again after the project save, so the wait below does not depend on the
  // callback from SetUp still being in place.
  handler->DirWatcher()->OnChange = [this](TProjectDirWatcher*, const std::string&) {
    ++notified;
    handler->ProjectFolderChanged();
  };
  TProjectSite* shop = handler->Project()->Sites().FindByName("Shop");
  ASSERT_NE(shop, nullptr);
  ASSERT_TRUE(handler->SaveSite(shop));
  // The snapshot follows the write, so the later check compares the site's files with the state
  // the studio itself left on disk.
  handler->SnapshotSiteFiles(shop);
  // The site's write reaches the watch; the check finds nothing new.
  ASSERT_TRUE(WaitForNotification());
  handler->CheckProjectFiles();
  EXPECT_EQ(Recorder().Calls.size(), 0u);
  EXPECT_TRUE(host.modifiedLists.empty());
}

// A new project that has no files yet leaves no snapshots and no running watch, and both ways of
// checking must cope with that silently.
TEST_F(OutsideChanges, UnsavedNewProjectRecordsNothing) {
  ASSERT_TRUE(handler->NewProject(false));
  EXPECT_TRUE(handler->FileSnapshots().empty());
  EXPECT_FALSE(handler->DirWatcher()->IsWatching());
  handler->CheckProjectFiles();
  handler->ApplicationActivated();
  EXPECT_EQ(Recorder().Calls.size(), 0u);
}

// Messages that let the event loop run, as a modal box does; the first one
// changes the file again and waits until the watch has told the controller.
class ReenteringServices : public RecordingUIServices {
public:
  std::function<void()> DuringFirst;
  int depth = 0, deepest = 0;
  int MessageDlg(const std::string& caption, const std::string& message, TMsgDlgType type,
                 TMsgDlgButtons buttons) override {
    ++depth;
    // A value of 2 would mean that a second message opened while the first was still showing.
    deepest = std::max(deepest, depth);
    const int result = RecordingUIServices::MessageDlg(caption, message, type, buttons);
    // The base call has already recorded the message, so a size of 1 marks the first one. The hook
    // runs before depth goes down, as if the box were still open.
    if (Calls.size() == 1 && DuringFirst) DuringFirst();
    --depth;
    return result;
  }
};

TEST_F(OutsideChanges, NoSecondMessageWhileOneShows) {
  auto services = std::make_unique<ReenteringServices>();
  ReenteringServices* fake = services.get();
  std::unique_ptr<UIServices> old = SetUIServices(std::move(services));
  // The watch waits until the first message is answered; what can still
  // come in while it shows is the main window's activation check.
  fake->DuringFirst = [&] {
    Touch("shop/Shop.qxsi", 20);
    handler->ApplicationActivated();
  };
  Touch("shop/Shop.qxsi");
  // The results are only collected here. An ASSERT returns from the test at once, and before the
  // old services are back it would leave the fake installed for later tests.
  const bool shown = PumpUntil([&] { return !fake->Calls.empty(); });
  const std::size_t count = fake->Calls.size();
  const int deepest = fake->deepest;
  handler->CheckProjectFiles();
  const std::size_t after = fake->Calls.size();
  // The returned fake is destroyed at the end of this statement, so everything needed from it was
  // copied out above.
  SetUIServices(std::move(old));
  ASSERT_TRUE(shown);
  EXPECT_EQ(deepest, 1);
  EXPECT_EQ(count, 1u);
  EXPECT_EQ(after, 1u) << "the change made while the message was open is not reported again";
}

}  // namespace
}  // namespace qx
