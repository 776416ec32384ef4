#include "xmleditor/mainform.h"

#include <gtest/gtest.h>
#include <QAction>
#include <QCoreApplication>
#include <QEventLoop>
#include <QGuiApplication>
#include <QMenu>
#include <QPrinterInfo>
#include <QTabBar>
#include <QTest>
#include <QTextCursor>
#include <QThread>
#include <QToolBar>
#include <memory>

#include "foundation/inifile.h"
#include "foundation/testing/tempuser.h"
#include "foundation/testing/testutil.h"
#include "uikit/mac/imagelist.h"
#include "uikit/statusbar.h"
#include "xmleditor/editorsettings.h"
#include "uikit/shortcuts/shortcutkeys.h"
#include "xmleditor/singleinstance.h"
#include "xmleditor/tests/docfiles.h"
#include "xmleditor/tests/filedialoguser.h"
#include "xmleditor/textview.h"

namespace qx {
namespace {

using test::DocFiles;
using test::Recorder;

class EditorFrame : public ::testing::Test {
protected:
  void SetUp() override {
    Recorder().Calls.clear();
    Recorder().Answers.clear();
    // A closed frame must not end the tests' event loops.
    QGuiApplication::setQuitOnLastWindowClosed(false);
    frame_ = std::make_unique<TMainXmlEditForm>();
    frame_->show();
  }
  void TearDown() override {
    frame_.reset();
    Recorder().Answers.clear();
  }

  // Windows closed with close() go at the next turn of the event loop.
  static void FreeClosed() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }
  std::vector<std::string> Names() const {
    std::vector<std::string> names;
    for (TChildEditForm* document : frame_->Documents()) names.push_back(document->GetDocumentName());
    return names;
  }
  std::vector<std::string> WindowList() const {
    std::vector<std::string> names;
    for (QAction* entry : frame_->WindowListMenu()->actions()) names.push_back(entry->text().toStdString());
    return names;
  }
  bool TabsShown() const { return frame_->TabSet()->isVisible() && frame_->LinePanel()->isVisible(); }

  test::TempUser user_;
  DocFiles files_;
  std::unique_ptr<TMainXmlEditForm> frame_;
};

TEST_F(EditorFrame, RegistryNumbersListsAndSwitchesDocuments) {
  TChildEditForm* first = frame_->NewDocument();
  EXPECT_FALSE(TabsShown());
  TChildEditForm* second = frame_->NewDocument();
  EXPECT_TRUE(TabsShown());
  TChildEditForm* third = frame_->NewDocument();
  EXPECT_EQ(Names(), (std::vector<std::string>{"New page 1.xml", "New page 2.xml", "New page 3.xml"}));
  EXPECT_EQ(WindowList(), Names());
  EXPECT_EQ(frame_->TabSet()->tabText(2), "  New page 3.xml  ");
  EXPECT_EQ(frame_->ActiveDocument(), third);
  EXPECT_EQ(frame_->windowTitle(), "Quillon Editor - [New page 3.xml]");

  // Next and Previous reach every document in turn; the tab follows.
  std::vector<TChildEditForm*> visited;
  for (int i = 0; i < 3; ++i) {
    frame_->ActivateNextDocument();
    visited.push_back(frame_->ActiveDocument());
    EXPECT_EQ(frame_->TabSet()->currentIndex(), i);
  }
  EXPECT_EQ(visited, (std::vector<TChildEditForm*>{first, second, third}));
  frame_->ActivatePreviousDocument();
  EXPECT_EQ(frame_->ActiveDocument(), second);
  frame_->TabSet()->setCurrentIndex(0);
  EXPECT_EQ(frame_->ActiveDocument(), first);

  // An inner page number is freed and goes to the next new document.
  delete second;
  EXPECT_EQ(frame_->OpenDocuments().size(), 3u);
  EXPECT_EQ(WindowList(), (std::vector<std::string>{"New page 1.xml", "New page 3.xml"}));
  EXPECT_EQ(frame_->TabSet()->count(), 2);
  TChildEditForm* fourth = frame_->NewDocument();
  EXPECT_EQ(fourth->GetDocumentName(), "New page 2.xml");
  // The last one's slot goes.
  delete third;
  delete fourth;
  EXPECT_EQ(frame_->OpenDocuments().size(), 1u);
  EXPECT_FALSE(TabsShown());
}

TEST_F(EditorFrame, OpenFileAtPutsTheCaretAtLineAndColumn) {
  const std::string name = files_.Write("lines.txt", "ab\r\ncdef\r\ng");
  struct Case {
    int line, column;
    int caretLine, caretColumn;
  };
  const Case cases[] = {{2, 3, 2, 3}, {0, 0, 1, 0}, {-1, -1, 1, 0}, {99, 99, 3, 1}, {2, 99, 2, 4}};
  for (const Case& c : cases) {
    ASSERT_TRUE(frame_->OpenFileAt(name, c.line, c.column));
    ASSERT_EQ(frame_->Documents().size(), 1u);  // an open file is not opened twice
    TChildEditForm* document = frame_->ActiveDocument();
    EXPECT_EQ(document->CaretLine(), c.caretLine) << c.line << ":" << c.column;
    EXPECT_EQ(document->CaretColumn(), c.caretColumn) << c.line << ":" << c.column;
  }
  EXPECT_FALSE(frame_->OpenFileAt(files_.Name("missing.txt"), 1, 0));
  EXPECT_EQ(frame_->Documents().size(), 1u);
}

TEST_F(EditorFrame, ReopenListTakesClosedFilesAndLosesOpenedOnes) {
  std::vector<std::string> names;
  for (int i = 0; i < 12; ++i) names.push_back(files_.Write(QString("f%1.xml").arg(i), "<a/>"));
  for (const std::string& name : names) {
    ASSERT_TRUE(frame_->OpenOrActivateFile(name));
    delete frame_->ActiveDocument();
  }
  std::vector<std::string> expected(names.rbegin(), names.rbegin() + 10);
  EXPECT_EQ(frame_->ReopenList(), expected);
  EXPECT_EQ(frame_->ReopenMenu()->actions().size(), 10);
  ASSERT_TRUE(frame_->OpenOrActivateFile(names[5]));
  expected.erase(std::find(expected.begin(), expected.end(), names[5]));
  EXPECT_EQ(frame_->ReopenList(), expected);
  frame_->ForwardToDocument(29);
  FreeClosed();
  EXPECT_EQ(frame_->ReopenList().front(), names[5]);
  EXPECT_TRUE(frame_->MRUChanged());
}

TEST_F(EditorFrame, SavingAnUnnamedDocumentAsksForNameAndEncoding) {
  const std::string target = files_.Name("saved.xml");
  test::FileDialogUser user;
  user.Answers = {{target, 3}};  // "Unicode"
  TChildEditForm* document = frame_->NewDocument();
  document->TextView()->textCursor().insertText("<a/>");
  // Keeps the chosen encoding over the type's default "utf-8".
  Recorder().Answers = {mrNo};
  EXPECT_EQ(frame_->StatusBar()->Panels().GetItem(1)->Text(), "Modified");
  frame_->ForwardToDocument(0);
  ASSERT_EQ(user.Dialogs.size(), 1u);
  EXPECT_EQ(user.Dialogs[0].DefaultSuffix, "xml");
  EXPECT_EQ(DocFiles::Read(target), QByteArray("\xFF\xFE<\0a\0/\0>\0", 10));
  EXPECT_EQ(document->GetDocumentName(), target);
  EXPECT_EQ(frame_->TabSet()->tabText(0), "  saved.xml  ");
  EXPECT_EQ(frame_->StatusBar()->Panels().GetItem(1)->Text(), "");
}

TEST_F(EditorFrame, ClosingWithOneModifiedDocumentLetsItAskAndStopsOnCancel) {
  const std::string a = files_.Write("a.txt", "a"), b = files_.Write("b.txt", "b");
  ASSERT_TRUE(frame_->OpenOrActivateFile(a));
  frame_->ActiveDocument()->TextView()->textCursor().insertText("1");
  ASSERT_TRUE(frame_->OpenOrActivateFile(b));

  // Its question is cancelled: the frame stays, and no list of files is offered.
  int dialogs = 0;
  frame_->ExecDialog = [&](QDialog&) { return ++dialogs, int(QDialog::Rejected); };
  Recorder().Answers = {mrCancel};
  EXPECT_FALSE(frame_->close());
  EXPECT_FALSE(frame_->Closing());
  EXPECT_EQ(dialogs, 0);
  EXPECT_EQ(Names(), (std::vector<std::string>{a, b}));

  Recorder().Answers = {mrYes};
  EXPECT_TRUE(frame_->close());
  EXPECT_EQ(DocFiles::Read(a), QByteArray("1a"));
  EXPECT_EQ(DocFiles::Read(b), QByteArray("b"));
}

TEST_F(EditorFrame, CommandErrorsReachTheErrorBox) {
  if (!QPrinterInfo::availablePrinters().isEmpty()) GTEST_SKIP() << "a printer is installed";
  frame_->NewDocument();
  frame_->Action("actFilePrint")->trigger();
  ASSERT_EQ(Recorder().Calls.size(), 1u);
  EXPECT_EQ(Recorder().Calls[0].caption, "Error");
  EXPECT_EQ(Recorder().Calls[0].message, "Printer index out of range");
}

// Runs Fn on a thread of its own, as another editor process would.
void RunAsOtherProcess(const std::function<void()>& fn) {
  QEventLoop loop;
  std::unique_ptr<QThread> thread(QThread::create(fn));
  QObject::connect(thread.get(), &QThread::finished, &loop, &QEventLoop::quit);
  thread->start();
  loop.exec();
  thread->wait();
}

TEST_F(EditorFrame, FileHandedOverOpensInTheRunningEditor) {
  const std::string name = files_.Write("handed.xml", "<a>\r\n</a>");
  QTemporaryDir marks;
  TEditorInstance primary(marks.path());
  ASSERT_TRUE(primary.CreateInstanceMutex() && primary.AcquirePrimaryAtom(false));
  primary.OnOpenFileInNewWindow = [this](const std::string& file) { frame_->OpenHandedOverFile(file); };
  frame_->NewDocument();

  bool taken = false;
  RunAsOtherProcess([&] {
    TEditorInstance other(marks.path());
    taken = other.HandOver({"qxedit", QString::fromStdString(ToNativePath(name)), "12:5", "nw"});
  });
  EXPECT_TRUE(taken);
  ASSERT_EQ(frame_->Documents().size(), 2u);
  TChildEditForm* document = frame_->ActiveDocument();
  EXPECT_EQ(document->GetDocumentName(), name);
  EXPECT_EQ(document->CaretLine(), 1);
  EXPECT_EQ(document->CaretColumn(), 0);
  primary.Finish();
}

TEST(ShortcutValues, KeysAndModifiersConvertBothWays) {
  struct Case {
    int value;
    QKeySequence keys;
  };
  const Case cases[] = {
      {'N' + 16384, QKeySequence("Ctrl+N")},
      {'Z' + 16384 + 8192, QKeySequence("Ctrl+Shift+Z")},
      {0x72, QKeySequence("F3")},
      {0x2D + 16384, QKeySequence("Ctrl+Ins")},
      {0x75 + 16384, QKeySequence("Ctrl+F6")},
      {'1' + 32768, QKeySequence("Alt+1")},
      {0x09 + 16384 + 8192, QKeySequence("Ctrl+Shift+Tab")},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ShortcutValueToKeySequence(c.value), c.keys) << c.value;
    EXPECT_EQ(KeySequenceToShortcutValue(c.keys), c.value) << c.value;
  }
  EXPECT_TRUE(ShortcutValueToKeySequence(0).isEmpty());
  EXPECT_TRUE(ShortcutValueToKeySequence(0x07).isEmpty());
}

TEST_F(EditorFrame, ShortcutsAndToolbarLayoutComeBackFromTheirFiles) {
  {
    TIniFile shortcuts(GetShortcutsFileName());
    shortcuts.WriteInteger("Shortcuts", ScrambleName("actFileOpen"), 'O' + 16384 + 8192);
    shortcuts.WriteInteger("Shortcuts", ScrambleName("actFileNew"), 0);
    shortcuts.WriteInteger("Shortcuts", ScrambleName("noSuchItem"), 'Q' + 16384);
  }
  frame_->findChild<QToolBar*>("Toolbar")->hide();
  ASSERT_TRUE(frame_->close());
  frame_ = std::make_unique<TMainXmlEditForm>();
  EXPECT_EQ(frame_->Action("actFileOpen")->shortcut(), QKeySequence("Ctrl+Shift+O"));
  EXPECT_TRUE(frame_->Action("actFileNew")->shortcut().isEmpty());
  EXPECT_EQ(frame_->Action("actFileSave")->shortcut(), QKeySequence("Ctrl+S"));
  frame_->show();
  EXPECT_FALSE(frame_->findChild<QToolBar*>("Toolbar")->isVisible());
}

TEST_F(EditorFrame, ShortcutEditorWritesWhatTheNextStartReads) {
  const TBarManager manager = frame_->BarManager();
  ASSERT_FALSE(manager.Categories.empty());
  EXPECT_EQ(manager.Categories.front().Name, "File");
  EXPECT_EQ(manager.FindItem("actToolsShellCommands"), frame_->Action("actToolsShellCommands"));
  {
    TShortcutsForm dialog(TShortcutsVariant::Editor, GetPositionsFileName(), frame_.get());
    dialog.SetShortcutFile(GetShortcutsFileName(), [](const std::string& name) { return ScrambleName(name); });
    dialog.LoadBarManager(&manager);
    QTreeWidget* available = dialog.ShortcutsTreeList();
    for (int i = 0; i < available->topLevelItemCount(); ++i)
      if (available->topLevelItem(i)->text(0) == "Ctrl+J") available->setCurrentItem(available->topLevelItem(i));
    ASSERT_TRUE(dialog.DropOnItem(dialog.ItemRow("actFileOpen")));
    dialog.done(QDialog::Accepted);
  }
  EXPECT_EQ(frame_->Action("actFileOpen")->shortcut(), QKeySequence("Ctrl+J"));
  ASSERT_TRUE(frame_->close());
  frame_ = std::make_unique<TMainXmlEditForm>();
  EXPECT_EQ(frame_->Action("actFileOpen")->shortcut(), QKeySequence("Ctrl+J"));
}

}  // namespace
}  // namespace qx
