/*
 * Drives a real main window through commands, actions and key presses, then checks its documents,
 * captions, menus, status bar and the files on disk. The fixture builds and shows a new frame for
 * each of its tests and empties the shared recorder, which hands scripted answers to the editor's
 * questions and keeps the messages shown. A test therefore sets the answers before it runs the
 * command that asks. Where a document is closed by a command rather than deleted, FreeClosed has
 * to run before its window is gone. Tests of stored settings write the file, close the frame and
 * build a second one, because the constructor reads them.
 */
#include "xmleditor/mainform.h"

#include <gtest/gtest.h>
#include <QAction>
#include <QCoreApplication>
#include <QDateTime>
#include <QEventLoop>
#include <QFileInfo>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QMenu>
#include <QPrinterInfo>
#include <QTabBar>
#include <QTest>
#include <QThread>
#include <QToolBar>
#include <memory>

#include "foundation/inifile.h"
#include "foundation/nativepath.h"
#include "foundation/pathfuncs.h"
#include "foundation/testing/tempuser.h"
#include "foundation/testing/testutil.h"
#include "uikit/mac/imagelist.h"
#include "uikit/shortcuts/shortcutkeys.h"
#include "uikit/statusbar.h"
#include "xmleditor/editorsettings.h"
#include "xmleditor/editorutils.h"
#include "xmleditor/singleinstance.h"
#include "xmleditor/tests/docfiles.h"
#include "xmleditor/tests/filedialoguser.h"
#include "xmleditor/texteditview.h"
#include "xmleditor/textstore.h"

namespace qx {
namespace {

using test::DocFiles;
using test::Recorder;

// The recorder is shared by all the tests in the process, so it is emptied around each one;
// otherwise an unused answer would go to a question in the next test.
class EditorFrame : public ::testing::Test {
protected:
  void SetUp() override {
    Recorder().Calls.clear();
    Recorder().Answers.clear();
    // A closed frame must not end the tests' event loops.
    QGuiApplication::setQuitOnLastWindowClosed(false);
    frame_ = std::make_unique<TMainXmlEditForm>();
    // Widgets inside a hidden window do not count as visible, so TabsShown needs the frame itself
    // to be shown.
    frame_->show();
  }
  void TearDown() override {
    // The frame goes first, while the answers and the test's files still exist.
    frame_.reset();
    Recorder().Answers.clear();
  }

  // Windows closed with close() go at the next turn of the event loop.
  static void FreeClosed() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }
  // Keeps the order of Documents(), so comparisons with this list check the order as well as the
  // names.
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
  // Both parts must be visible, so a check for true fails if either is missing; a check for false
  // passes when only one is hidden.
  bool TabsShown() const { return frame_->TabSet()->isVisible() && frame_->LinePanel()->isVisible(); }

  // Members are destroyed in reverse order: the user and the files are declared before the frame
  // so that they outlive it.
  test::TempUser user_;
  DocFiles files_;
  std::unique_ptr<TMainXmlEditForm> frame_;
};

// The tabs appear with the second document and go again when one is left.
TEST_F(EditorFrame, RegistryNumbersListsAndSwitchesDocuments) {
  TChildEditForm* first = frame_->NewDocument();
  EXPECT_FALSE(TabsShown());
  TChildEditForm* second = frame_->NewDocument();
  EXPECT_TRUE(TabsShown());
  TChildEditForm* third = frame_->NewDocument();
  EXPECT_EQ(Names(), (std::vector<std::string>{"New page 1.xml", "New page 2.xml", "New page 3.xml"}));
  EXPECT_EQ(WindowList(), Names());
  // Tab texts have two blanks on each side of the name; the window list and the caption do not.
  EXPECT_EQ(frame_->TabSet()->tabText(2), "  New page 3.xml  ");
  EXPECT_EQ(frame_->ActiveDocument(), third);
  EXPECT_EQ(frame_->windowTitle(), "Quillon Editor - [New page 3.xml]");

  // Next and Previous reach every document in turn; the tab follows.
  std::vector<TChildEditForm*> visited;
  // The third document is active, so the first step wraps round to tab 0, and the loop ends on tab
  // 2 again.
  for (int i = 0; i < 3; ++i) {
    frame_->ActivateNextDocument();
    visited.push_back(frame_->ActiveDocument());
    EXPECT_EQ(frame_->TabSet()->currentIndex(), i);
  }
  EXPECT_EQ(visited, (std::vector<TChildEditForm*>{first, second, third}));
  frame_->ActivatePreviousDocument();
  EXPECT_EQ(frame_->ActiveDocument(), second);
  // The link works the other way too: choosing a tab activates its document.
  frame_->TabSet()->setCurrentIndex(0);
  EXPECT_EQ(frame_->ActiveDocument(), first);

  // An inner page number is freed and goes to the next new document.
  delete second;
  // The registry keeps an empty slot for the deleted document, so OpenDocuments still has three
  // entries while the window list and the tabs have two.
  EXPECT_EQ(frame_->OpenDocuments().size(), 3u);
  EXPECT_EQ(WindowList(), (std::vector<std::string>{"New page 1.xml", "New page 3.xml"}));
  EXPECT_EQ(frame_->TabSet()->count(), 2);
  // The slots are now first, empty, third; the new document fills the gap and takes its number, 2,
  // instead of becoming page 4.
  TChildEditForm* fourth = frame_->NewDocument();
  EXPECT_EQ(fourth->GetDocumentName(), "New page 2.xml");
  // The last one's slot goes.
  delete third;
  // The slots were first, fourth, third. With the third gone the fourth is the last, so its slot
  // goes as well and one remains.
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
  // A file that cannot be opened gives false and leaves no empty document behind.
  EXPECT_FALSE(frame_->OpenFileAt(files_.Name("missing.txt"), 1, 0));
  EXPECT_EQ(frame_->Documents().size(), 1u);
}

TEST_F(EditorFrame, ReopenListTakesClosedFilesAndLosesOpenedOnes) {
  std::vector<std::string> names;
  for (int i = 0; i < 12; ++i) names.push_back(files_.Write(QString("f%1.xml").arg(i), "<a/>"));
  for (const std::string& name : names) {
    ASSERT_TRUE(frame_->OpenOrActivateFile(name));
    // A direct delete takes effect at once, so FreeClosed is not needed here.
    delete frame_->ActiveDocument();
  }
  // Twelve files were closed and ten are kept, newest first: f11 down to f2. The two oldest, f0
  // and f1, have dropped off the end.
  std::vector<std::string> expected(names.rbegin(), names.rbegin() + 10);
  EXPECT_EQ(frame_->ReopenList(), expected);
  EXPECT_EQ(frame_->ReopenMenu()->actions().size(), 10);
  // f5 is among the ten kept, so opening it takes it out and leaves nine, with the order of the
  // others unchanged.
  ASSERT_TRUE(frame_->OpenOrActivateFile(names[5]));
  expected.erase(std::find(expected.begin(), expected.end(), names[5]));
  EXPECT_EQ(frame_->ReopenList(), expected);
  // Command 29 closes the active document, here f5, which then returns to the front of the list
  // and not to its old place.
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
  // Typing into the view is what marks the document as modified; panel 1 of the status bar shows
  // it.
  document->TextView()->ReplaceSelection(u"<a/>");
  // Keeps the chosen encoding over the type's default "utf-8".
  Recorder().Answers = {mrNo};
  EXPECT_EQ(frame_->StatusBar()->Panels().GetItem(1)->Text(), "Modified");
  // Command 0 saves. The document has no file yet, so the save goes through the file dialog, which
  // takes the answer prepared above.
  frame_->ForwardToDocument(0);
  ASSERT_EQ(user.Dialogs.size(), 1u);
  EXPECT_EQ(user.Dialogs[0].DefaultSuffix, "xml");
  // Two bytes of byte order mark and four characters of two bytes, low byte first, make 10. The
  // length is given because the text holds zero bytes, at the first of which a plain C string
  // would end.
  EXPECT_EQ(DocFiles::Read(target), QByteArray("\xFF\xFE<\0a\0/\0>\0", 10));
  EXPECT_EQ(document->GetDocumentName(), target);
  EXPECT_EQ(frame_->TabSet()->tabText(0), "  saved.xml  ");
  EXPECT_EQ(frame_->StatusBar()->Panels().GetItem(1)->Text(), "");
}

// The modified document is a, while b is the active one, so the question has to reach a document
// that is not in front.
TEST_F(EditorFrame, ClosingWithOneModifiedDocumentLetsItAskAndStopsOnCancel) {
  const std::string a = files_.Write("a.txt", "a"), b = files_.Write("b.txt", "b");
  ASSERT_TRUE(frame_->OpenOrActivateFile(a));
  frame_->ActiveDocument()->TextView()->ReplaceSelection(u"1");
  ASSERT_TRUE(frame_->OpenOrActivateFile(b));

  // Its question is cancelled: the frame stays, and no list of files is offered.
  int dialogs = 0;
  // Takes the place of running a modal dialog and counts the calls, so a list of files would show
  // up as a count above 0 instead of blocking the test.
  frame_->ExecDialog = [&](QDialog&) { return ++dialogs, int(QDialog::Rejected); };
  Recorder().Answers = {mrCancel};
  EXPECT_FALSE(frame_->close());
  // A cancelled close must also take back the closing state, or the frame would go on as if it
  // were shutting down.
  EXPECT_FALSE(frame_->Closing());
  EXPECT_EQ(dialogs, 0);
  EXPECT_EQ(Names(), (std::vector<std::string>{a, b}));

  // The same frame is closed again, now with Yes: a is written with the typed 1 in front of its
  // text, and b, which was not changed, keeps its bytes.
  Recorder().Answers = {mrYes};
  EXPECT_TRUE(frame_->close());
  EXPECT_EQ(DocFiles::Read(a), QByteArray("1a"));
  EXPECT_EQ(DocFiles::Read(b), QByteArray("b"));
}

TEST_F(EditorFrame, CommandErrorsReachTheErrorBox) {
  // With a printer present the index would be valid and the expected error would not arise.
  if (!QPrinterInfo::availablePrinters().isEmpty()) GTEST_SKIP() << "a printer is installed";
  frame_->NewDocument();
  frame_->Action("actFilePrint")->trigger();
  // The error raised inside the action ends in one message box and does not leave trigger().
  ASSERT_EQ(Recorder().Calls.size(), 1u);
  EXPECT_EQ(Recorder().Calls[0].caption, "Error");
  EXPECT_EQ(Recorder().Calls[0].message, "Printer index out of range");
}

// Runs Fn on a thread of its own, as another editor process would.
void RunAsOtherProcess(const std::function<void()>& fn) {
  // The calling thread runs an event loop meanwhile, so events meant for objects living in it are
  // still delivered while fn is busy; a bare wait() would hold them up.
  QEventLoop loop;
  std::unique_ptr<QThread> thread(QThread::create(fn));
  // Connected before the start so that the end of a very short fn is not missed. The signal comes
  // from the other thread, so the quit is queued and takes effect inside exec() even if fn ends
  // first.
  QObject::connect(thread.get(), &QThread::finished, &loop, &QEventLoop::quit);
  thread->start();
  loop.exec();
  // finished is sent shortly before the thread has really ended, and destroying a QThread that
  // still runs aborts the program.
  thread->wait();
}

TEST_F(EditorFrame, FileHandedOverOpensInTheRunningEditor) {
  const std::string name = files_.Write("handed.xml", "<a>\r\n</a>");
  QTemporaryDir marks;
  TEditorInstance primary(marks.path());
  // The first instance must hold its claim before the second one starts, or there would be nobody
  // to hand the file to.
  ASSERT_TRUE(primary.CreateInstanceMutex() && primary.AcquirePrimaryAtom(false));
  primary.OnOpenFileInNewWindow = [this](const std::string& file) { frame_->OpenHandedOverFile(file); };
  frame_->NewDocument();

  bool taken = false;
  RunAsOtherProcess([&] {
    TEditorInstance other(marks.path());
    // The arguments are laid out like a command line, program name first. The result is read only
    // after the thread has been waited for, so it needs no lock.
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
  // A value is a key code plus 8192 for Shift, 16384 for Ctrl and 32768 for Alt. 'N' is 78, so
  // Ctrl+N is 78 + 16384 = 16462, and adding Shift would make it 24654.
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
  // Zero, and a code that belongs to no key, give an empty sequence instead of a wrong key.
  EXPECT_TRUE(ShortcutValueToKeySequence(0).isEmpty());
  EXPECT_TRUE(ShortcutValueToKeySequence(0x07).isEmpty());
}

TEST_F(EditorFrame, ShortcutsAndToolbarLayoutComeBackFromTheirFiles) {
  {
    // Names are stored through ScrambleName, so an entry has to be written under the same form to
    // be found. The block ends the ini object before the next frame reads the file.
    TIniFile shortcuts(GetShortcutsFileName());
    shortcuts.WriteInteger("Shortcuts", ScrambleName("actFileOpen"), 'O' + 16384 + 8192);
    // A stored 0 takes the default key away, whereas an action without an entry, such as
    // actFileSave, keeps its default. The unknown name is passed over.
    shortcuts.WriteInteger("Shortcuts", ScrambleName("actFileNew"), 0);
    shortcuts.WriteInteger("Shortcuts", ScrambleName("noSuchItem"), 'Q' + 16384);
  }
  frame_->findChild<QToolBar*>("Toolbar")->hide();
  ASSERT_TRUE(frame_->close());
  frame_ = std::make_unique<TMainXmlEditForm>();
  EXPECT_EQ(frame_->Action("actFileOpen")->shortcut(), QKeySequence("Ctrl+Shift+O"));
  EXPECT_TRUE(frame_->Action("actFileNew")->shortcut().isEmpty());
  EXPECT_EQ(frame_->Action("actFileSave")->shortcut(), QKeySequence("Ctrl+S"));
  // Every child of a hidden window is invisible, so the toolbar's own state can be told only once
  // the frame is shown.
  frame_->show();
  EXPECT_FALSE(frame_->findChild<QToolBar*>("Toolbar")->isVisible());
}

TEST_F(EditorFrame, ShortcutEditorWritesWhatTheNextStartReads) {
  // Declared outside the dialog's block, because the dialog is given a pointer to it.
  const TBarManager manager = frame_->BarManager();
  ASSERT_FALSE(manager.Categories.empty());
  EXPECT_EQ(manager.Categories.front().Name, "File");
  EXPECT_EQ(manager.FindItem("actToolsShellCommands"), frame_->Action("actToolsShellCommands"));
  {
    TShortcutsForm dialog(TShortcutsVariant::Editor, GetPositionsFileName(), frame_.get());
    // The dialog must use the same name form as the frame's reader, or the saved keys would not be
    // found at the next start.
    dialog.SetShortcutFile(GetShortcutsFileName(), [](const std::string& name) { return ScrambleName(name); });
    dialog.LoadBarManager(&manager);
    // Every menu item's name shows whole.
    QTreeWidget* items = dialog.BarItemsTreeList();
    // The size hint is public in QAbstractItemView but protected in the tree classes, hence the
    // cast; the call is virtual and still measures the tree.
    EXPECT_GE(items->columnWidth(0), static_cast<QAbstractItemView*>(items)->sizeHintForColumn(0));
    const int longest = QFontMetrics(items->font()).horizontalAdvance("Increase Indent by Tab");
    EXPECT_GT(items->columnWidth(0), longest);
    // A drop takes the current row of the list of available keys, so Ctrl+J has to be made current
    // first.
    QTreeWidget* available = dialog.ShortcutsTreeList();
    for (int i = 0; i < available->topLevelItemCount(); ++i)
      if (available->topLevelItem(i)->text(0) == "Ctrl+J") available->setCurrentItem(available->topLevelItem(i));
    ASSERT_TRUE(dialog.DropOnItem(dialog.ItemRow("actFileOpen")));
    dialog.done(QDialog::Accepted);
  }
  // Accepting the dialog changes the running frame at once; the second check, after a restart,
  // shows that the file was written too.
  EXPECT_EQ(frame_->Action("actFileOpen")->shortcut(), QKeySequence("Ctrl+J"));
  ASSERT_TRUE(frame_->close());
  frame_ = std::make_unique<TMainXmlEditForm>();
  EXPECT_EQ(frame_->Action("actFileOpen")->shortcut(), QKeySequence("Ctrl+J"));
}

TEST_F(EditorFrame, CaptionsShowNativePathsThroughEveryChange) {
  // b.xml is only named here; Save As creates it.
  const std::string a = files_.Write("a.xml", "<a><b/></a>"), b = files_.Name("b.xml");
  const std::string c = files_.Write("c.xml", "<c/>");
  QTemporaryDir marks;
  TEditorInstance primary(marks.path());
  ASSERT_TRUE(primary.CreateInstanceMutex() && primary.AcquirePrimaryAtom(false));
  primary.OnOpenFileInNewWindow = [this](const std::string& file) { frame_->OpenHandedOverFile(file); };
  test::FileDialogUser user;

  auto native = [](const std::string& name) { return QString::fromStdString(ToNativePath(name)); };
  struct Step {
    const char* what;
    std::function<void()> run;
    QString frame, document;  // document: the active one's caption, empty without one
  };
  // The steps build on each other and their order matters: Save As turns a into b, the hand-over
  // opens c on top, and closing c brings b back.
  const Step steps[] = {
      {"start", [] {}, "Quillon Editor", ""},
      {"open", [&] { ASSERT_TRUE(frame_->OpenOrActivateFile(a)); }, "Quillon Editor - [" + native(a) + "]", native(a)},
      {"tree view", [&] { frame_->ForwardToDocument(24); }, "Quillon Editor - [" + native(a) + "]", native(a)},
      {"text view", [&] { frame_->ForwardToDocument(23); }, "Quillon Editor - [" + native(a) + "]", native(a)},
      {"save as",
       [&] {
         user.Answers = {{b, 2}};
         frame_->ForwardToDocument(1);
       },
       "Quillon Editor - [" + native(b) + "]", native(b)},
      {"hand-over",
       [&] {
         // The hand-over runs on its own thread while this one keeps taking events, so the opened
         // file is in place when the step returns.
         RunAsOtherProcess([&] {
           TEditorInstance other(marks.path());
           other.HandOver({"qxedit", native(c), "nw"});
         });
       },
       "Quillon Editor - [" + native(c) + "]", native(c)},
      {"close one",
       [&] {
         frame_->ForwardToDocument(29);
         FreeClosed();
       },
       "Quillon Editor - [" + native(b) + "]", native(b)},
      {"close the last",
       [&] {
         frame_->ForwardToDocument(29);
         FreeClosed();
       },
       "Quillon Editor", ""},
  };
  for (const Step& step : steps) {
    // An ASSERT inside a step leaves only that lambda, so the checks below still run for the step.
    step.run();
    EXPECT_EQ(frame_->windowTitle(), step.frame) << step.what;
    TChildEditForm* document = frame_->ActiveDocument();
    EXPECT_EQ(document ? document->windowTitle() : QString(), step.document) << step.what;
    if (document) {
      // The tab shows just the file name, while the captions show the whole native path.
      EXPECT_EQ(frame_->TabSet()->tabText(frame_->TabSet()->currentIndex()),
                "  " + QString::fromStdString(ExtractFileName(document->GetDocumentName())) + "  ")
          << step.what;
    }
    // Each entry must be a full path; the loop has nothing to check at the start and after the
    // last close.
    for (QAction* entry : frame_->WindowListMenu()->actions())
      EXPECT_TRUE(entry->text().startsWith('/')) << step.what << ": " << entry->text().toStdString();
  }
  // The Save As dialog had its own caption, and the reopen list shows native paths.
  ASSERT_EQ(user.Dialogs.size(), 1u);
  EXPECT_EQ(user.Dialogs[0].Title, "Save As");
  ASSERT_FALSE(frame_->ReopenMenu()->actions().isEmpty());
  // b was closed last and so stands first.
  EXPECT_EQ(frame_->ReopenMenu()->actions().front()->text(), native(b));
  // No name is appended by the platform to the frame's or any dialog's caption.
  EXPECT_EQ(QGuiApplication::applicationDisplayName(), QCoreApplication::applicationName());
  primary.Finish();
}

TEST_F(EditorFrame, MessagesAndLongCaptionsShowPathsNatively) {
  const std::string name = files_.Write("m.xml", "<m/>");
  ASSERT_TRUE(frame_->OpenOrActivateFile(name));
  frame_->ActiveDocument()->TextView()->ReplaceSelection(u"x");
  // Answering No lets the close go on without saving.
  Recorder().Answers = {mrNo};
  frame_->ForwardToDocument(29);
  FreeClosed();
  ASSERT_EQ(Recorder().Calls.size(), 1u);
  // The parts of the message are separated by a carriage return alone, not by a line feed.
  EXPECT_EQ(Recorder().Calls[0].message,
            "File: \"" + ToNativePath(name) + "\" has been modified.\rDo you want to save the changes?");

  // A caption too long for its window loses the middle of the path, not the file's name.
  QWidget window;
  window.resize(300, 200);
  // The path has 9 + 200 + 9 = 218 characters, far more than a window 300 pixels wide can show.
  const std::string path = "/home/me/" + std::string(200, 'd') + "/file.xml";
  const QString shown = ElidedCaption(window, path);
  EXPECT_LT(shown.size(), static_cast<qsizetype>(path.size()));
  EXPECT_TRUE(shown.startsWith("/home/")) << shown.toStdString();
  EXPECT_TRUE(shown.endsWith("/file.xml")) << shown.toStdString();
  // A caption that fits is returned unchanged.
  EXPECT_EQ(ElidedCaption(window, "/a/b.xml"), "/a/b.xml");
}

TEST_F(EditorFrame, CtrlWClosesTheActiveDocument) {
  const std::string a = files_.Write("w1.xml", "<a/>"), b = files_.Write("w2.xml", "<b/>");
  ASSERT_TRUE(frame_->OpenOrActivateFile(a));
  ASSERT_TRUE(frame_->OpenOrActivateFile(b));
  frame_->activateWindow();
  // Qt matches a shortcut against the active window, so a key sent before activation could be
  // lost.
  ASSERT_TRUE(QTest::qWaitForWindowActive(frame_.get()));
  TChildEditForm* active = frame_->ActiveDocument();
  ASSERT_EQ(active->GetDocumentName(), b);
  active->TextView()->setFocus();
  // The key goes to the text view, where the focus is while typing, so the view must not swallow
  // it.
  QTest::keyClick(active->TextView(), Qt::Key_W, Qt::ControlModifier);
  FreeClosed();
  EXPECT_EQ(Names(), (std::vector<std::string>{a}));
  // The second press closes the document that became active after the first one.
  QTest::keyClick(frame_->ActiveDocument()->TextView(), Qt::Key_W, Qt::ControlModifier);
  FreeClosed();
  EXPECT_TRUE(frame_->Documents().empty());
}

TEST_F(EditorFrame, NoTwoActionsShareAShortcut) {
  EXPECT_EQ(frame_->ShortcutClashes(true), std::vector<std::string>{});
  // With documents open their windows' actions count too.
  frame_->NewDocument();
  frame_->NewDocument();
  EXPECT_EQ(frame_->ShortcutClashes(false), std::vector<std::string>{});

  // A stored set that gives one key to two actions is reported.
  {
    TIniFile shortcuts(GetShortcutsFileName());
    // Ctrl+N is the key of actFileNew, so both actions now claim it.
    shortcuts.WriteInteger("Shortcuts", ScrambleName("actFileOpen"), 'N' + 16384);
  }
  ASSERT_TRUE(frame_->close());
  frame_ = std::make_unique<TMainXmlEditForm>();
  // A clash is one entry that names both actions, not one entry for each of them.
  const std::vector<std::string> clashes = frame_->ShortcutClashes(false);
  ASSERT_EQ(clashes.size(), 1u);
  EXPECT_NE(clashes[0].find("actFileNew"), std::string::npos) << clashes[0];
  EXPECT_NE(clashes[0].find("actFileOpen"), std::string::npos) << clashes[0];

  // A document window's own key (Esc cancels its parse) counts too.
  {
    TIniFile shortcuts(GetShortcutsFileName());
    // Overwrites the Ctrl+N stored above, which ends the first clash. 0x1B is Esc, and without a
    // document there is nothing else that uses it.
    shortcuts.WriteInteger("Shortcuts", ScrambleName("actFileOpen"), 0x1B);
  }
  ASSERT_TRUE(frame_->close());
  frame_ = std::make_unique<TMainXmlEditForm>();
  EXPECT_EQ(frame_->ShortcutClashes(false), std::vector<std::string>{});
  frame_->NewDocument();
  // The same stored keys clash once a document window exists, so the result depends on what is
  // open at the time of the call.
  EXPECT_EQ(frame_->ShortcutClashes(false), std::vector<std::string>{"Esc: actFileOpen scCancelParse"});
}

TEST_F(EditorFrame, TabsExpandedOnLoadAreToldInTheStatusBar) {
  const std::string tabs = files_.Write("tabs.xml", "<a>\r\n\t<b/>\r\n</a>"), plain = files_.Write("plain.xml", "<a/>");
  ASSERT_TRUE(frame_->OpenOrActivateFile(tabs));
  EXPECT_EQ(frame_->StatusText(), "Tabs were converted to spaces on load; the file changes only when saved.");
  // The text in memory now differs from the file, so the document counts as modified before
  // anything is typed; the file itself keeps its tab.
  EXPECT_EQ(frame_->StatusBar()->Panels().GetItem(1)->Text(), "Modified");
  EXPECT_EQ(DocFiles::Read(tabs), QByteArray("<a>\r\n\t<b/>\r\n</a>"));
  // Reset by hand, so that the check after the next open tells whether a file without tabs sets a
  // message.
  frame_->SetStatusText("");
  ASSERT_TRUE(frame_->OpenOrActivateFile(plain));
  EXPECT_EQ(frame_->StatusText(), "");
  EXPECT_EQ(frame_->StatusBar()->Panels().GetItem(1)->Text(), "");
}

TEST_F(EditorFrame, SaveAllWritesOnlyModifiedDocuments) {
  const std::string kept = files_.Write("kept.xml", "<k/>"), changed = files_.Write("changed.xml", "<c/>");
  // An hour back, so that a save during the test gives a clearly different time even on a file
  // system with coarse time stamps.
  const QDateTime old = QDateTime::currentDateTime().addSecs(-3600);
  for (const std::string& name : {kept, changed}) {
    QFile file(QString::fromStdString(ToNativePath(name)));
    // The file has to be open for its time to be set, and ReadWrite does not empty it.
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    ASSERT_TRUE(file.setFileTime(old, QFileDevice::FileModificationTime));
  }
  ASSERT_TRUE(frame_->OpenOrActivateFile(kept));
  ASSERT_TRUE(frame_->OpenOrActivateFile(changed));
  frame_->ActiveDocument()->TextView()->ReplaceSelection(u"x");
  frame_->Action("actFileSaveAll")->trigger();
  auto modified = [](const std::string& name) {
    return QFileInfo(QString::fromStdString(ToNativePath(name))).lastModified();
  };
  // The time tells more than the text: writing the same bytes again would leave the text equal but
  // change the time.
  EXPECT_EQ(modified(kept), old);
  EXPECT_EQ(DocFiles::Read(kept), QByteArray("<k/>"));
  EXPECT_NE(modified(changed), old);
  EXPECT_EQ(DocFiles::Read(changed), QByteArray("x<c/>"));
}

}  // namespace
}  // namespace qx
