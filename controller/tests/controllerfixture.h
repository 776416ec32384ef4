#pragma once
// A throw-away user with the element library as committed, the definition
// layer as the program starts it, a copy of the sample project, and a
// controller with a recording explorer and a fake main window.

#include <gtest/gtest.h>

#include <QByteArray>
#include <QCoreApplication>
#include <QDateTime>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "controller/projecthandler.h"
#include "controller/projectwatcher.h"
#include "foundation/buildstate.h"
#include "foundation/dirwatch.h"
#include "foundation/eventlog.h"
#include "foundation/nativepath.h"
#include "foundation/pathfuncs.h"
#include "foundation/pathorganizer.h"
#include "foundation/qtstring.h"
#include "foundation/settings.h"
#include "foundation/testing/tempuser.h"
#include "foundation/testing/testutil.h"
#include "model/builtindefs.h"
#include "model/elementsaver.h"
#include "model/libcash.h"
#include "model/notify.h"
#include "model/page.h"
#include "pagemodel/project.h"

namespace qx::test {

// Records what the controller does to the explorer tree.
class RecordingExplorer : public TExplorerSeam {
public:
  explicit RecordingExplorer(std::vector<std::string>& calls) : calls_(calls) {}
  void AddSiteNodes(TProjectSite* site) override { calls_.push_back("add " + site->GetName()); }
  void RemoveProjectNodes(TProject*) override { calls_.push_back("remove"); }
  void ResetProjectRootNode() override { calls_.push_back("reset"); }
  bool SelectSiteNode(TProjectSite* site) override {
    calls_.push_back("select " + site->GetName());
    return true;
  }
  void ScrollToTop() override { calls_.push_back("top"); }

private:
  std::vector<std::string>& calls_;
};

// The main window as the controller sees it.
struct HostFake {
  bool closing = false;
  bool destroying = false;
  std::vector<std::string> captions;
  int gaugeStarts = 0, gaugeStops = 0;
  int templateClears = 0, editorClears = 0;
  std::vector<TSaveDialogRequest> saveRequests;
  std::optional<std::string> saveAnswer;  // none: the dialog is cancelled
  std::vector<std::vector<std::string>> modifiedLists;
  std::optional<std::pair<int, int>> defaultSize;
  std::vector<std::string> pumps;  // "pump <ms> lock=<0|1>"

  TControllerHost Make() {
    TControllerHost h;
    h.UpdateCaption = [this](const std::string& c) { captions.push_back(c); };
    h.StartProgressGauge = [this] { ++gaugeStarts; };
    h.StopProgressGauge = [this] { ++gaugeStops; };
    h.IsClosing = [this] { return closing; };
    h.IsDestroying = [this] { return destroying; };
    h.ClearCurrentTemplate = [this] { ++templateClears; };
    h.ClearPropertyEditor = [this] { ++editorClears; };
    h.ExecuteSaveDialog = [this](const TSaveDialogRequest& r, std::string& file) {
      saveRequests.push_back(r);
      if (!saveAnswer) return false;
      file = *saveAnswer;
      return true;
    };
    h.ShowModifiedFiles = [this](const std::vector<std::string>& files) { modifiedLists.push_back(files); };
    h.GetDefaultPageSize = [this](int& w, int& h) {
      if (!defaultSize) return false;
      w = defaultSize->first;
      h = defaultSize->second;
      return true;
    };
    h.ProcessMessagesFor = [this](int ms) {
      pumps.push_back("pump " + std::to_string(ms) + " lock=" + (OMNotificationsLocked() ? "1" : "0"));
    };
    return h;
  }
};

// Runs the event loop until Done says so or ten seconds pass; answers Done().
template <class F>
bool PumpUntil(F done, int limitMs = 10000) {
  QDeadlineTimer deadline(limitMs);
  while (!done() && !deadline.hasExpired()) {
    QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    // Outside a running event loop deferred deletes wait to be asked for.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }
  return done();
}

inline void PumpFor(int ms) {
  QDeadlineTimer deadline(ms);
  while (!deadline.hasExpired()) {
    QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }
}

class ControllerTest : public ::testing::Test {
protected:
  static void SetUpTestSuite() {
    InstallPageElementFactory();
    InstallElementSaver();
    InstallProjectServices();
    BuildBaseDefinitions();
    LoadElementTypeDefinitions();
  }

  void SetUp() override {
    hadInstall_ = qEnvironmentVariableIsSet("QX_INSTALL_DIR");
    oldInstall_ = qgetenv("QX_INSTALL_DIR");
    QDir().mkpath(user.Native("inst"));
    qputenv("QX_INSTALL_DIR", user.Native("inst").toUtf8());
    ASSERT_TRUE(WriteIniString("Paths", "Library", FromNativePath(std::string(QX_SOURCE_ROOT) + "/library")));
    ASSERT_TRUE(WriteIniString("Paths", "Projects", user.Studio("work")));
    SetPathOrganizer(nullptr);
    SetBuildMode(false);
    GetEventHandler()->ResetClearLock();
    GetEventHandler()->Clear();
    Recorder().Calls.clear();
    Recorder().Answers.clear();
    const QString source = QDir::cleanPath(QStringLiteral(QX_SOURCE_ROOT "/samples/shop"));
    ASSERT_TRUE(QFileInfo(source + "/shop.qxpr").isFile());
    ASSERT_TRUE(CopyFolderTree(FromNativePath(source.toStdString()), user.Studio("work/shop")));
    shopFile = Work("shop/shop.qxpr");
    MakeHandler();
  }

  void TearDown() override {
    if (handler) {
      handler->ReleaseProject();
      handler.reset();
    }
    UnlockOMNotifications();
    // Stopped watch threads free themselves through the event loop.
    EXPECT_TRUE(PumpUntil([] { return TProjectDirWatcher::LiveThreadCount() == 0; }));
    SetCurrentProject(nullptr);
    SetPathOrganizer(nullptr);
    SetBuildMode(false);
    Recorder().Answers.clear();
    if (hadInstall_)
      qputenv("QX_INSTALL_DIR", oldInstall_);
    else
      qunsetenv("QX_INSTALL_DIR");
  }

  void MakeHandler() {
    handler = std::make_unique<TProjectHandler>();
    handler->SetHost(host.Make());
    handler->SetExplorer(std::make_unique<RecordingExplorer>(explorer));
  }

  // Studio notation of a path below the user's "work" folder.
  std::string Work(const std::string& rel) const { return user.Studio(ToQString("work/" + rel)); }
  std::string Native(const std::string& rel) const { return user.Native(ToQString("work/" + rel)).toStdString(); }

  // The watch threads have their folder watch in place: changes from now on are seen.
  bool WatchArmed() {
    return PumpUntil([this] {
      TProjectDirWatcher* w = handler->DirWatcher();
      if (!w || w->Watches().empty()) return false;
      for (TQXDirectoryWatch* watch : w->Watches())
        if (!watch->IsWatching()) return false;
      return true;
    });
  }

  // The main window's two passes.
  bool OpenTwoPasses(const std::string& file) {
    if (!handler->OpenProject(file, true)) return false;
    if (!handler->CloseProject()) return false;
    return handler->OpenProject(file, false);
  }

  // What the user was shown, one line per message: caption | text.
  static std::vector<std::string> Shown() {
    std::vector<std::string> out;
    for (const auto& c : Recorder().Calls) out.push_back(c.caption + " | " + c.message);
    return out;
  }

  // Another program writes the file: new bytes and a later time.
  void Touch(const std::string& rel, int seconds = 10) {
    const QString path = user.Native(ToQString("work/" + rel));
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::Append));
    f.write("\n");
    f.close();
    QFile g(path);
    ASSERT_TRUE(g.open(QIODevice::ReadWrite));
    ASSERT_TRUE(g.setFileTime(QDateTime::currentDateTime().addSecs(seconds), QFileDevice::FileModificationTime));
  }

  TempUser user;
  HostFake host;
  std::vector<std::string> explorer;
  std::unique_ptr<TProjectHandler> handler;
  std::string shopFile;

private:
  QByteArray oldInstall_;
  bool hadInstall_ = false;
};

}  // namespace qx::test
