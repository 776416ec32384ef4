/*
 * Checks how editor instances that share one marks path agree on a single primary, and how a later
 * start passes its file to that primary. The instances under test live on the test thread and
 * record what they receive, while a second process is played by a worker thread whose calls are
 * answered by the event loop here. Every test gets a temporary directory of its own, so locks and
 * marks from one test cannot disturb the next.
 */
#include "xmleditor/singleinstance.h"

#include <gtest/gtest.h>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>
#include <functional>
#include <memory>

#include "foundation/nativepath.h"
#include "xmleditor/editormain.h"

namespace qx {
namespace {

// Runs Fn on a thread of its own, as another editor process would, while this
// thread's event loop serves the instances that live here.
void RunAsOtherProcess(const std::function<void()>& fn) {
  QEventLoop loop;
  std::unique_ptr<QThread> thread(QThread::create(fn));
  // The loop object lives on this thread, so the quit arrives as a queued event. It is not lost
  // even if the function ends before exec() is entered.
  QObject::connect(thread.get(), &QThread::finished, &loop, &QEventLoop::quit);
  thread->start();
  loop.exec();
  // The finished signal comes shortly before the thread has really ended, and a QThread must not
  // be deleted while it still runs.
  thread->wait();
}

class EditorInstances : public ::testing::Test {
protected:
  void SetUp() override {
    file_ = dir_.filePath("doc.xml");
    QFile f(file_);
    // The file must exist on disk, since a start that names a missing file is expected not to hand
    // it over.
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  }

  QString Marks() const { return dir_.filePath("marks"); }
  // An editor that records the files handed to it.
  std::unique_ptr<TEditorInstance> Editor(std::vector<std::string>& received) {
    auto editor = std::make_unique<TEditorInstance>(Marks());
    // The callback keeps a reference to the vector, so the vector must outlive the editor. The
    // tests declare it first for that reason.
    editor->OnOpenFileInNewWindow = [&received](const std::string& f) { received.push_back(f); };
    return editor;
  }

  QTemporaryDir dir_;
  QString file_;
};

TEST_F(EditorInstances, FirstEditorHoldsTheLockAndTheMark) {
  std::vector<std::string> received;
  auto first = Editor(received);
  auto second = Editor(received);
  ASSERT_TRUE(first->IsListening());
  // Clearing the owner's and user's bits leaves the rights of group and others, which must be
  // none.
  EXPECT_EQ(QFileInfo(Marks()).permissions() & ~(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner |
                                                 QFile::ReadUser | QFile::WriteUser | QFile::ExeUser),
            QFile::Permissions());
  EXPECT_TRUE(first->CreateInstanceMutex());
  EXPECT_TRUE(first->AcquirePrimaryAtom(false));
  // Both instances live in one process and still exclude each other, so the claims belong to the
  // instance and not to the process.
  EXPECT_FALSE(second->CreateInstanceMutex());
  EXPECT_FALSE(second->AcquirePrimaryAtom(false));
  // Only the primary accepts a file.
  EXPECT_FALSE(second->HandleOpenFileInNewWindow({"qxedit", file_}));
  EXPECT_TRUE(first->HandleOpenFileInNewWindow({"qxedit", file_}));
  // Without a file argument even the primary refuses, so the count below stays at one.
  EXPECT_FALSE(first->HandleOpenFileInNewWindow({"qxedit"}));
  EXPECT_EQ(received.size(), 1u);
}

TEST_F(EditorInstances, SecondStartHandsItsFileOverOnlyWithTheSwitch) {
  std::vector<std::string> received;
  auto primary = Editor(received);
  ASSERT_TRUE(primary->CreateInstanceMutex() && primary->AcquirePrimaryAtom(false));
  struct Case {
    QStringList arguments;
    bool handedOver;
  };
  // The switch counts in any of the spellings here: "-NW", "newwindow" and "nw", also after a
  // position such as "12:5". With the switch but a missing file nothing is handed over.
  const Case cases[] = {
      {{"qxedit", file_, "-NW"}, true},
      {{"qxedit", file_, "12:5", "newwindow"}, true},
      {{"qxedit", file_, "12:5"}, false},  // runs an editor of its own
      {{"qxedit", dir_.filePath("missing.xml"), "nw"}, false},
  };
  for (const Case& c : cases) {
    received.clear();
    bool handedOver = false;
    RunAsOtherProcess([&] {
      TEditorInstance second(Marks());
      handedOver = HandOverToRunningEditor(second, c.arguments);
    });
    EXPECT_EQ(handedOver, c.handedOver) << c.arguments.join(' ').toStdString();
    // The received name is in the internal path form, hence the conversion of the native one.
    EXPECT_EQ(received, c.handedOver ? std::vector<std::string>{FromNativePath(file_.toStdString())}
                                     : std::vector<std::string>{});
  }
}

TEST_F(EditorInstances, AnotherEditorTakesOverWhenThePrimaryEnds) {
  std::vector<std::string> byFirst, bySecond, byClosing, byThird;
  auto first = Editor(byFirst);
  auto second = Editor(bySecond);
  auto closing = Editor(byClosing);
  closing->IsClosing = [] { return true; };
  ASSERT_TRUE(first->CreateInstanceMutex() && first->AcquirePrimaryAtom(false));
  // Neither start carries a file, so both stay editors of their own beside the primary and are
  // candidates once it ends.
  EXPECT_FALSE(HandOverToRunningEditor(*second, {"qxedit"}));
  EXPECT_FALSE(HandOverToRunningEditor(*closing, {"qxedit"}));

  first->Finish();
  // qWaitFor keeps processing events while it polls, and it returns as soon as the condition
  // holds.
  ASSERT_TRUE(QTest::qWaitFor([&] { return second->HasPrimaryAtom(); }, 10000));
  EXPECT_FALSE(closing->HasPrimaryAtom());
  auto handOver = [&] {
    bool taken = false;
    RunAsOtherProcess([&] { taken = TEditorInstance(Marks()).HandOver({"qxedit", file_, "nw"}); });
    return taken;
  };
  EXPECT_TRUE(handOver());
  EXPECT_EQ(bySecond.size(), 1u);

  // The lock is free again: the next editor holds it, never hands over and
  // becomes the primary itself.
  auto third = Editor(byThird);
  // The file and the switch would call for a hand-over, but third gets the mutex that first gave
  // up, and that decides for an editor of its own.
  EXPECT_FALSE(HandOverToRunningEditor(*third, {"qxedit", file_, "nw"}));
  EXPECT_TRUE(third->HoldsMutex());
  EXPECT_TRUE(third->HasPrimaryAtom());
  EXPECT_TRUE(handOver());
  EXPECT_EQ(byThird.size(), 1u);
  EXPECT_EQ(bySecond.size(), 1u);
  EXPECT_TRUE(byFirst.empty() && byClosing.empty());
}

}  // namespace
}  // namespace qx
