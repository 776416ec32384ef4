// The editor program start and the element library saves over the sample
// project, with a recording stand-in for the editor program.
#include "studio/librarysave.h"

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTest>
#include <QTimer>

#include "controller/pagebinding.h"
#include "designer/formdesigner.h"
#include "designer/pageform.h"
#include "foundation/exceptions.h"
#include "foundation/projectutils.h"
#include "foundation/testing/tempdesktop.h"
#include "pagemodel/vpage.h"
#include "studio/actionsgui.h"
#include "studio/actionsmain.h"
#include "studio/dialogs/savedialog.h"
#include "studio/editorprogram.h"
#include "studio/tests/explorerfixture.h"

namespace qx::test {
namespace {

class LibrarySaveTest : public ExplorerWindowTest {
protected:
  void SetUp() override {
    ExplorerWindowTest::SetUp();
    // The editor stand-in lives in the program folder.
    desktop.FakeProgram("inst/qxedit");
    qputenv("QX_INSTALL_DIR", desktop.Native("inst").toUtf8());
    OpenShop();
    Show();
    // No Shift left held by an earlier test's events.
    QTest::keyRelease(form->windowHandle(), Qt::Key_Shift);
  }
  void TearDown() override {
    // The page windows go while their controller is there.
    for (QMdiSubWindow* sub : form->MdiArea()->subWindowList()) delete sub;
    QApplication::processEvents();
    ExplorerWindowTest::TearDown();
  }

  TPageForm* Open(const std::string& name) {
    TVPage* page = dynamic_cast<TVPage*>(Site("Shop")->SubPages().Find(name));
    // EXPECT and not ASSERT, because ASSERT compiles only in functions that return void.
    EXPECT_NE(page, nullptr);
    auto* w = new TPageForm();
    form->AttachPageWindow(w);
    // The subwindow becomes the parent of w, so deleting the subwindow in TearDown deletes the
    // page form too.
    QMdiSubWindow* sub = form->MdiArea()->addSubWindow(w);
    sub->resize(700, 500);
    sub->show();
    w->AttachPage(page);
    form->MdiArea()->setActiveSubWindow(sub);
    QApplication::processEvents();
    return w;
  }
  // Searches depth first and returns the first match, or null. The root's own name is not
  // compared. With children A (holding B) and C, the order is A, B, C.
  static TBaseElement* Element(TBaseElement* root, const std::string& name) {
    for (int i = 0; i < root->Children().Count(); ++i) {
      TBaseElement* e = root->Children().GetElement(i);
      if (e->GetName() == name) return e;
      if (TBaseElement* below = Element(e, name)) return below;
    }
    return nullptr;
  }
  TBaseElement* SelectElement(TPageForm* w, const std::string& name) {
    TBaseElement* e = Element(w->PageModel(), name);
    EXPECT_NE(e, nullptr) << name;
    // Selection goes through the element's control widget, so the page must already be attached to
    // the designer. An unknown name fails the test, leaves the selection as it was and returns
    // null.
    if (e) w->PageDesigner()->Select(ElementControlWidget(e));
    return e;
  }
  // Gives the texts of recorded message boxes in call order. The recording keeps growing until a
  // test clears it.
  std::vector<std::string> Errors() const {
    std::vector<std::string> out;
    for (const auto& c : Recorder().Calls)
      if (c.kind == "message") out.push_back(c.message);
    return out;
  }
  // Builds the path form the studio's functions take, while Native gives the one the editor and
  // the file system see: Work("Shop\\home.qxpa") and Native("shop/Shop/home.qxpa") are the same
  // file.
  std::string Work(const std::string& rel) const { return user.Studio(ToQString("work/shop/" + rel)); }

  TempDesktop desktop;
};

TEST_F(LibrarySaveTest, OpenWithTheEditorPassesFileLineColumnAndSwitchInTheFilesFolder) {
  QTreeWidgetItem* node = Find("Web Shop/home");
  ASSERT_NE(node, nullptr);
  tree->setCurrentItem(node);
  // The tree's current node has just changed, so the action states are refreshed before the
  // command runs.
  form->UpdateActionStates();
  ASSERT_TRUE(form->ExecuteCommand("actShellSendToQxEdit1"));
  // The first recorded entry is the working folder, the rest are the arguments: file, line:column,
  // switch.
  EXPECT_EQ(desktop.Recorded("inst"),
            (std::vector<std::string>{Native("shop/Shop"), Native("shop/Shop/home.qxpa"), "0:0", "-nw"}));
  // Shift held: no new-window switch.
  const TEditorStart shifted = PrepareEditorStart(Work("Shop\\home.qxpa"), -1, -1, true);
  // A line and column of -1 are passed on as they are, giving "-1:-1".
  EXPECT_EQ(shifted.Arguments, (std::vector<std::string>{Native("shop/Shop/home.qxpa"), "-1:-1"}));
  EXPECT_EQ(shifted.WorkingDir, Native("shop/Shop/"));
}

TEST_F(LibrarySaveTest, AMissingEditorOrFileIsNamedInTheMessage) {
  try {
    PrepareEditorStart(Work("Shop\\nothing.qxpa"), 0, 0, false);
    // Reached only when nothing was thrown. An exception of another type leaves the test body, and
    // the framework reports that as a failure.
    ADD_FAILURE() << "no exception";
  } catch (const EqxSafeException& e) {
    EXPECT_EQ(std::string(e.what()), "File: '" + Native("shop/Shop/nothing.qxpa") + "' can not be found.");
  }
  // The page file used next does exist, so the missing editor is the only possible cause of the
  // second message.
  QFile::remove(desktop.Native("inst/qxedit"));
  try {
    PrepareEditorStart(Work("Shop\\home.qxpa"), 0, 0, false);
    ADD_FAILURE() << "no exception";
  } catch (const EqxSafeException& e) {
    EXPECT_EQ(std::string(e.what()),
              "qxedit.exe can not be located at '" + desktop.Native("inst/qxedit").toStdString() + "'.");
  }
}

TEST_F(LibrarySaveTest, SaveElementExplainsWhatItCannotSave) {
  TPageForm* w = Open("contact");
  std::string message;
  // The page itself.
  w->PageDesigner()->ClearSelection();
  ASSERT_TRUE(w->PageDesigner()->Select(w->Page()));
  EXPECT_FALSE(SaveLibraryElement(message, false));
  EXPECT_EQ(message, "Pages can not be saved as element into library.");
  // An element dropped without Shift has no library file; its base chain decides the words.
  TBaseElement* e = SelectElement(w, "YourName");
  ASSERT_TRUE(e->GetDefinitionFile().empty());
  bool baseHasFile = false;
  // Starts at the element's base, not at the element, and one file name anywhere in the chain is
  // enough. An element without a base leaves the flag false and so expects the second wording.
  for (TBaseElement* b = e->GetBase(); b; b = b->GetBase()) baseHasFile = baseHasFile || !b->GetFileName().empty();
  EXPECT_FALSE(SaveLibraryElement(message, false));
  EXPECT_EQ(message, baseHasFile ? "Element is not loaded for editing purposes. To activate this action, drag the "
                                   "element from library by pressing [Shift] key."
                                 : "Element is not loaded for editing purposes. To activate this action, first add "
                                   "element to library, then drag element from library by pressing [Shift] key and "
                                   "drop to page.");
}

TEST_F(LibrarySaveTest, SaveElementWritesOnlyIntoALibraryFolder) {
  TPageForm* w = Open("contact");
  TBaseElement* e = SelectElement(w, "YourName");
  std::string message;
  // A location from page data that points elsewhere is refused.
  const std::string outside = Work("Shop\\home.qxpa");
  // The bytes are taken before the refused saves, so the comparison further down shows that
  // neither the direct call nor the command touched the page file.
  const QByteArray before = [&] {
    QFile f(ToQString(ToNativePath(outside)));
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
  }();
  e->SetDefinitionFile(outside);
  EXPECT_FALSE(SaveLibraryElement(message, false));
  EXPECT_EQ(message, "Save can not create a library name of element.");
  // "Save Element" shows the refusal.
  Recorder().Calls.clear();
  form->UpdateActionStates();
  ASSERT_TRUE(form->ExecuteCommand("actElementSaveToLibrary"));
  EXPECT_EQ(Errors(), std::vector<std::string>{"Save can not create a library name of element."});
  QFile f(ToQString(ToNativePath(outside)));
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  EXPECT_EQ(f.readAll(), before);
  // The project's own library is a library folder; its missing folder is made.
  e->SetDefinitionFile(":\\plib\\forms\\name.qxel");
  EXPECT_TRUE(SaveLibraryElement(message, false)) << message;
  EXPECT_EQ(message, "");
  EXPECT_TRUE(QFileInfo(ToQString(Native("shop/plib/forms/name.qxel"))).isFile());
}

TEST_F(LibrarySaveTest, AddToProjectLibraryMakesPlibAndWritesTheChosenFile) {
  TPageForm* w = Open("contact");
  SelectElement(w, "YourName");
  ASSERT_FALSE(QFileInfo::exists(ToQString(Native("shop/plib"))));
  TSaveDialogForm* seen = nullptr;
  auto* timer = new QTimer(form.get());
  // SaveSelectedElementToLibrary does not return while its modal dialog is open, so a timer
  // running in the dialog's event loop fills it in. Ticks that come before the dialog is up do
  // nothing.
  QObject::connect(timer, &QTimer::timeout, [&, timer] {
    auto* dialog = dynamic_cast<TSaveDialogForm*>(QApplication::activeModalWidget());
    if (!dialog) return;
    // Stopped before the click, so no later tick handles the dialog a second time.
    timer->stop();
    seen = dialog;
    dialog->FileNameEdit()->setText("myname");
    dialog->SaveButtonClick();
  });
  timer->start(10);
  std::string file;
  // Starts as true, so the false expected below proves that the call wrote it.
  bool edit = true;
  ASSERT_TRUE(SaveSelectedElementToLibrary(file, edit, true));
  ASSERT_NE(seen, nullptr);
  EXPECT_EQ(seen->windowTitle(), "Save element as...");
  EXPECT_FALSE(edit);
  // The typed name had neither folder nor extension; "myname" becomes plib\myname.qxel in the
  // project.
  EXPECT_EQ(file, Work("plib\\myname.qxel"));
  EXPECT_TRUE(QFileInfo(ToQString(Native("shop/plib/myname.qxel"))).isFile());
  // Ticked, the box opens the file in the editor, and is remembered.
  timer->disconnect();
  // The first handler has just been disconnected. Left in place it would run first and save under
  // "myname" again.
  QObject::connect(timer, &QTimer::timeout, [timer] {
    auto* dialog = dynamic_cast<TSaveDialogForm*>(QApplication::activeModalWidget());
    if (!dialog) return;
    timer->stop();
    dialog->Checkbox()->setChecked(true);
    dialog->FileNameEdit()->setText("edited");
    dialog->SaveButtonClick();
  });
  timer->start(10);
  ASSERT_TRUE(SaveSelectedElementToLibrary(file, edit, true));
  EXPECT_TRUE(edit);
  EXPECT_TRUE(RememberedOpenWithEditor());
  EXPECT_EQ(desktop.Recorded("inst"),
            (std::vector<std::string>{Native("shop/plib"), Native("shop/plib/edited.qxel"), "-1:-1", "-nw"}));
  // The remembered tick outlives this test, so it is put back for the tests that follow.
  RememberedOpenWithEditor() = false;
}

}  // namespace
}  // namespace qx::test
