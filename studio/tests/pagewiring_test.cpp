// The page windows in the studio as its main routine assembles it, on a copy
// of the sample: the single keys and double clicks reach the controller, a
// page is cloned and saved under a new name, a language variant is added,
// edited and saved, a window is maximised and closed, and a build with the
// page open leaves its edit commands working. Every step goes through keys,
// mouse, menu commands and dialog answers, and is checked on the model, the
// files or the window.

#include <QAction>
#include <QLineEdit>
#include <QTimer>
#include <functional>
#include <set>

#include "controller/elementcommands.h"
#include "deploy/gui/buildlog.h"
#include "deploy/gui/buildprogress.h"
#include "deploy/tests/serverfixture.h"
#include "designer/elementinsertion.h"
#include "designer/formdesigner.h"
#include "elements/elementcontrols.h"
#include "foundation/settings.h"
#include "model/geometry.h"
#include "pagemodel/velement.h"
#include "studio/actionsmain.h"
#include "studio/dialogs/newlanguageform.h"
#include "studio/explorertree.h"
#include "studio/pagecommands.h"
#include "studio/tests/studiofixture.h"

namespace qx::test {
namespace {

// Runs Answer on the next visible top-level widget of type T while it lives
// (a modal dialog's own loop keeps the events going meanwhile).
template <class T>
class TAnswerNext {
public:
  explicit TAnswerNext(std::function<void(T*)> answer) : answer_(std::move(answer)) {
    timer_.setInterval(20);
    QObject::connect(&timer_, &QTimer::timeout, [this] {
      for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* d = dynamic_cast<T*>(w); d && d->isVisible()) {
          timer_.stop();
          answer_(d);
          return;
        }
    });
    timer_.start();
  }

private:
  std::function<void(T*)> answer_;
  QTimer timer_;
};

// Cancels the next modal window while it lives and keeps its class.
class TCancelNextModal {
public:
  TCancelNextModal() {
    timer_.setInterval(20);
    QObject::connect(&timer_, &QTimer::timeout, [this] {
      if (QWidget* w = QApplication::activeModalWidget()) {
        Seen = w->metaObject()->className();
        timer_.stop();
        if (auto* d = qobject_cast<QDialog*>(w))
          d->reject();
        else
          w->close();
      }
    });
    timer_.start();
  }
  std::string Seen;

private:
  QTimer timer_;
};

class PageWiring : public StudioTest {
protected:
  // The element control of that name on the window's surface.
  static QWidget* Control(TPageForm* w, const std::string& name) {
    for (QWidget* k : w->Page()->findChildren<QWidget*>())
      if (TBaseElement* e = GetElementControlNode(k); e && e->GetName() == name) return k;
    return nullptr;
  }
  static int ElementControls(TPageForm* w) {
    int n = 0;
    for (QWidget* k : w->Page()->findChildren<QWidget*>())
      if (GetElementControlNode(k)) ++n;
    return n;
  }
  QTreeWidgetItem* Current() const { return Tree()->currentItem(); }
  bool Enabled(const char* action) {
    QApplication::processEvents();
    QAction* a = form->Action(action);
    return a && a->isEnabled();
  }
  void SelectNode(TOMNode* object) {
    Tree()->setCurrentItem(NodeOf(object));
    form->Commands().UpdateExplorerActions();
  }
  // Shift+Right on the selected control: one pixel wider.
  static void Widen(TPageForm* w, QWidget* control) {
    w->PageDesigner()->Select(control);
    QTest::keyClick(control, Qt::Key_Right, Qt::ShiftModifier);
    QApplication::processEvents();
  }
};

// --- keys and double clicks --------------------------------------------------------------------

TEST_F(PageWiring, KeysAndDoubleClicksReachTheExplorerAndTheEditors) {
  OpenSample();
  TVPage* home = Page("Shop", "home");
  ASSERT_NE(home, nullptr);
  NodeOf(home)->setExpanded(false);
  TPageForm* w = OpenFromExplorer(home);
  ASSERT_NE(w, nullptr);
  EXPECT_TRUE(NodeOf(home)->isExpanded()) << "a loaded page's node opens";
  QWidget* go = Control(w, "Go");
  QWidget* logo = Control(w, "Logo");
  ASSERT_NE(go, nullptr);
  ASSERT_NE(logo, nullptr);

  // Q: the selection's node, and the explorer takes the focus.
  w->PageDesigner()->Select(go);
  QTest::keyClick(go, Qt::Key_Q);
  EXPECT_EQ(Current(), NodeOf(GetElementControlNode(go)));
  EXPECT_EQ(QApplication::focusWidget(), Tree());

  // P: the page itself, the explorer keeps out of the focus.
  w->activateWindow();
  w->Page()->setFocus();
  QTest::keyClick(w->Page(), Qt::Key_P);
  EXPECT_EQ(Current(), NodeOf(home));
  EXPECT_EQ(w->PageDesigner()->Selection(), QList<QWidget*>{w->Page()});
  EXPECT_NE(QApplication::focusWidget(), Tree());

  // S: the element under the mouse is selected and located.
  QTest::mouseMove(logo, QPoint(5, 5));
  QApplication::processEvents();
  ASSERT_EQ(w->ControlUnderMouse(), logo);
  QTest::keyClick(logo, Qt::Key_S);
  EXPECT_EQ(w->PageDesigner()->Selection(), QList<QWidget*>{logo});
  EXPECT_EQ(Current(), NodeOf(GetElementControlNode(logo)));

  // A double click on the image opens the editor of its main property, the picture chooser.
  {
    TCancelNextModal editor;
    QTest::mouseDClick(logo, Qt::LeftButton, {}, QPoint(5, 5));
    QApplication::processEvents();
    EXPECT_FALSE(editor.Seen.empty()) << "the image's picture chooser";
  }

  // Alt+S and F3 over an element open its editor too.
  for (const auto& [key, mods] : {std::pair{Qt::Key_S, Qt::AltModifier}, std::pair{Qt::Key_F3, Qt::NoModifier}}) {
    QTest::mouseMove(logo, QPoint(6, 6));
    TCancelNextModal editor;
    QTest::keyClick(logo, key, mods);
    QApplication::processEvents();
    EXPECT_FALSE(editor.Seen.empty()) << QKeySequence(key | mods).toString().toStdString();
  }

  // A double click on the surface opens the page's editor when its definition names one.
  {
    TCancelNextModal editor;
    QTest::mouseDClick(w->Page(), Qt::LeftButton, {}, QPoint(w->Page()->width() - 5, w->Page()->height() - 5));
    QTest::qWait(100);
    EXPECT_EQ(!editor.Seen.empty(), home->GetDefaultProperty() != nullptr);
  }
  EXPECT_FALSE(home->GetModified()) << "nothing was changed by the cancelled editors";
}

// --- cloning and saving as -------------------------------------------------------------------

TEST_F(PageWiring, ACloneGetsARowToNameAndSaveAsOpensTheCopyWithItsElements) {
  OpenSample();
  TVPage* contact = Page("Shop", "contact");
  ASSERT_NE(contact, nullptr);
  SelectNode(contact);
  form->ExecuteCommand("actFileClonePage1");
  QApplication::processEvents();
  TVPage* clone = Page("Shop", "contact_clone 1");
  ASSERT_NE(clone, nullptr);
  ASSERT_NE(NodeOf(clone), nullptr) << "the clone has its row";
  EXPECT_EQ(Current(), NodeOf(clone));
  auto* tree = qobject_cast<TExplorerTreeList*>(Tree());
  ASSERT_NE(tree, nullptr);
  EXPECT_TRUE(tree->IsEditing()) << "the rename in place starts";
  EXPECT_EQ(ReadFile("Shop/contact_clone 1.qxpa"), ReadFile("Shop/contact.qxpa"));
  tree->EndEditing();

  // Save page as: the copy holds the unsaved edit, the source file does not.
  TPageForm* w = OpenFromExplorer(contact);
  ASSERT_NE(w, nullptr);
  const std::string source = ReadFile("Shop/contact.qxpa");
  QWidget* first = nullptr;
  for (QWidget* k : w->Page()->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly))
    if (GetElementControlNode(k) && !first) first = k;
  ASSERT_NE(first, nullptr);
  const std::string name = GetElementControlNode(first)->GetName();
  const int width = first->width();
  Widen(w, first);
  form->ExecuteCommand("actFileSavePageAs1");
  QApplication::processEvents();
  TVPage* copy = Page("Shop", "contact_clone 2");
  ASSERT_NE(copy, nullptr);
  TPageForm* cw = GetActivePageForm();
  ASSERT_NE(cw, nullptr);
  EXPECT_EQ(cw->PageModel(), copy);
  EXPECT_EQ(ElementControls(cw), ElementControls(w)) << "the copy's surface shows its elements";
  ASSERT_NE(Control(cw, name), nullptr);
  EXPECT_EQ(Control(cw, name)->width(), width + 1);
  EXPECT_EQ(ReadFile("Shop/contact.qxpa"), source);
  EXPECT_TRUE(tree->IsEditing());
  tree->EndEditing();
}

// --- language variants ---------------------------------------------------------------------------

TEST_F(PageWiring, ANewVariantIsEditedSavedAndClosedWithoutAQuestion) {
  OpenSample();
  TVPage* contact = Page("Shop", "contact");
  ASSERT_NE(contact, nullptr);
  SelectNode(contact);
  TAnswerNext<TNewLanguageForm> answer([](TNewLanguageForm* d) {
    d->NameEdit()->setText("fr");
    d->accept();
  });
  form->ExecuteCommand("actPageAddAltLanguage");
  TVPage* fr = contact->Alternates().FindPage("fr");
  ASSERT_NE(fr, nullptr);
  ASSERT_NE(NodeOf(fr), nullptr);
  const std::string skeleton = ReadFile("Shop/contact/_.fr.qxpa");
  ASSERT_FALSE(skeleton.empty());

  TPageForm* w = OpenFromExplorer(fr);
  ASSERT_NE(w, nullptr);
  EXPECT_FALSE(Enabled("actFileSavePage1"));
  QWidget* first = nullptr;
  for (QWidget* k : w->Page()->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly))
    if (GetElementControlNode(k) && !first) first = k;
  ASSERT_NE(first, nullptr);
  const std::string name = GetElementControlNode(first)->GetName();
  Widen(w, first);
  EXPECT_TRUE(Enabled("actFileSavePage1")) << "Save Page follows the edit at once";
  EXPECT_EQ(ReadFile("Shop/contact/_.fr.qxpa"), skeleton) << "nothing is written before the save";

  form->ExecuteCommand("actFileSavePage1");
  const std::string saved = ReadFile("Shop/contact/_.fr.qxpa");
  EXPECT_EQ(saved.find("<?qxf version=\"1.3\"?>") != std::string::npos, true) << saved;
  EXPECT_NE(saved.find("\t<language>"), std::string::npos) << "tab indents of the element writer";
  EXPECT_NE(saved.find("<" + name + " id="), std::string::npos) << "the edited element's own part";
  EXPECT_FALSE(Enabled("actFileSavePage1"));

  // Another edit, Save All, Close Project: no question is left.
  Widen(w, first);
  form->ExecuteCommand("actFileSaveProject1");
  EXPECT_FALSE(fr->GetModified());
  Recorder().Calls.clear();
  form->ExecuteCommand("actFileCloseProject1");
  QApplication::processEvents();
  EXPECT_EQ(Controller()->Project(), nullptr);
  for (const auto& c : Recorder().Calls) ADD_FAILURE() << c.kind << ": " << c.message;
}

// --- maximising ----------------------------------------------------------------------------------

TEST_F(PageWiring, MaximisingAndClosingAPageWithoutSizeChangesNothing) {
  OpenSample();
  TVPage* users = Page("Admin", "users");
  ASSERT_NE(users, nullptr);
  const std::string before = ReadFile("Admin/users.qxpa");
  ASSERT_EQ(before.find("<rect>"), std::string::npos);
  TPageForm* w = OpenFromExplorer(users);
  ASSERT_NE(w, nullptr);
  auto* sub = qobject_cast<QMdiSubWindow*>(w->parentWidget());
  ASSERT_NE(sub, nullptr);
  sub->showMaximized();
  QTest::qWait(100);
  EXPECT_FALSE(users->GetModified());
  Recorder().Calls.clear();
  sub->close();
  QApplication::processEvents();
  EXPECT_TRUE(Recorder().Calls.empty()) << "no save question";
  EXPECT_EQ(ReadFile("Admin/users.qxpa"), before);
}

// --- a build with the page open ----------------------------------------------------------------

TEST_F(PageWiring, AfterABuildOfTheOpenPageItsEditCommandsStillWork) {
  if (!HaveJavaAndTomcat()) GTEST_SKIP() << "Debian's Tomcat 10 or OpenJDK 17 is not installed";
  // The only settings: where Debian's Tomcat and Java are (the default lookup is not here yet).
  ASSERT_TRUE(WriteIniString("Paths", "Tomcat", FromNativePath(kDebianTomcat)));
  ASSERT_TRUE(WriteIniString("Paths", "J2SDK", FromNativePath(kDebianJdk)));
  SetPathOrganizer(nullptr);
  OpenSample();
  TVPage* home = Page("Shop", "home");
  TPageForm* w = OpenFromExplorer(home);
  ASSERT_NE(w, nullptr);
  QWidget* go = Control(w, "Go");
  ASSERT_NE(go, nullptr);
  const int width = go->width();
  Widen(w, go);
  ASSERT_EQ(go->width(), width + 1);

  QTimer closer;
  closer.setInterval(100);
  QObject::connect(&closer, &QTimer::timeout, [] {
    for (QWidget* top : QApplication::topLevelWidgets())
      if (auto* d = qobject_cast<TBProgressForm*>(top); d && d->isVisible() && d->IsDone()) d->accept();
  });
  closer.start();
  SelectNode(home);
  form->ExecuteCommand("actPageBuildPage");
  const QString built = ToQString(ToNativePath(PathOrganizer().GetWebAppDir() + "home.html"));
  EXPECT_TRUE(QFileInfo::exists(built)) << "the page was compiled";
  EXPECT_EQ(home->GetState() & 0x1042u, 0u) << "no loading or resetting mark is left on the open page";
  // The build's log shows, and goes with the main window even when left open.
  EXPECT_EQ(form->findChildren<TBuildLogForm*>(Qt::FindDirectChildrenOnly).size(), 1);

  form->MdiArea()->setActiveSubWindow(qobject_cast<QMdiSubWindow*>(w->parentWidget()));
  w->PageDesigner()->Select(go);
  form->Commands().RefreshCommandStates(false);
  for (const char* action :
       {"actEditUndo1", "actEditCut1", "actEditCopy1", "actEditDelete1", "actEditSelectAll1", "actEditSearch1"})
    EXPECT_TRUE(Enabled(action)) << action;
  form->ExecuteCommand("actEditUndo1");
  EXPECT_EQ(Control(w, "Go")->width(), width);
  form->Commands().RefreshCommandStates(false);
  EXPECT_TRUE(Enabled("actEditRedo1"));

  // A wizard's "BUILD_PAGE" after a drop: the host the studio installed builds the active page.
  const QString log = ToQString(Native("latestBuild.log"));
  ASSERT_TRUE(QFile::remove(log));
  closer.start();
  ASSERT_TRUE(InsertionHost().BuildActivePage);
  InsertionHost().BuildActivePage();
  closer.stop();
  EXPECT_TRUE(QFileInfo::exists(log)) << "a build of the page ran";
  EXPECT_EQ(home->GetState() & 0x1042u, 0u);
}

}  // namespace
}  // namespace qx::test
