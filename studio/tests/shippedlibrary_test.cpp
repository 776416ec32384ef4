// The element library as committed, in the studio as its main wires it: the
// real main window with the studio's services, no settings, a fresh home
// folder, and a copy of the sample project. The Library Explorer lists the
// shipped components in every view with their icons, the view directives
// load without a row in the event log, and a component or a standard
// definition dragged from the explorer onto an open page lands on it: in the
// page's model, on the design surface, with a name of its own, and in the
// page file once saved. QX_SHOT_DIR names a folder for pictures of it.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QDrag>
#include <QFile>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QTreeWidget>

#include "controller/activepage.h"
#include "controller/explorernodes.h"
#include "controller/pagebinding.h"
#include "controller/projecthandler.h"
#include "designer/elementinsertion.h"
#include "designer/pageform.h"
#include "elements/elementfamily.h"
#include "foundation/buildstate.h"
#include "foundation/eventlog.h"
#include "foundation/inifile.h"
#include "foundation/nativepath.h"
#include "foundation/pathfuncs.h"
#include "foundation/pathorganizer.h"
#include "foundation/qtstring.h"
#include "foundation/settings.h"
#include "foundation/testing/tempuser.h"
#include "foundation/testing/testutil.h"
#include "model/libcash.h"
#include "model/libmaint.h"
#include "model/notify.h"
#include "pagemodel/project.h"
#include "pagemodel/vpage.h"
#include "studio/libexplorer.h"
#include "studio/mainform.h"
#include "studio/pagecommands.h"
#include "studio/projectcommands.h"
#include "studio/services.h"
#include "studio/toolwindow.h"

namespace qx {
namespace {

// Runs Seen when the object gets an event of that type.
class TEventProbe : public QObject {
public:
  TEventProbe(QObject* object, QEvent::Type type, std::function<void()> seen) : type_(type), seen_(std::move(seen)) {
    object->installEventFilter(this);
  }
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() == type_) seen_();
    return false;
  }

private:
  QEvent::Type type_;
  std::function<void()> seen_;
};

const std::vector<std::string> kViews = {"actBasicView", "actIMediateView", "actFullView", "actCustomView"};

class ShippedLibraryStudioTest : public testing::Test {
protected:
  void SetUp() override {
    hadInstall_ = qEnvironmentVariableIsSet("QX_INSTALL_DIR");
    oldInstall_ = qgetenv("QX_INSTALL_DIR");
    // The program's own folder in the build tree: the library is the repository's.
    qunsetenv("QX_INSTALL_DIR");
    ASSERT_TRUE(CopyFolderTree(FromNativePath(QX_SOURCE_ROOT "/samples/shop"), user.Studio("work/shop")));
    SetPathOrganizer(nullptr);
    SetBuildMode(false);
    GetEventHandler()->ResetClearLock();
    GetEventHandler()->Clear();
    test::Recorder().Calls.clear();
    settingsAtStart = QFileInfo::exists(ToQString(ToNativePath(GetMainIniPath())));
    InstallStudioServices();
    TMainFormHooks hooks;
    hooks.ShowFirstAid = [] {};
    hooks.ShowStartPage = [] {};
    form = std::make_unique<TMainForm>(nullptr, TMainFormProject{}, std::move(hooks));
    form->resize(1280, 820);
    form->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(form.get()));
    QApplication::setActiveWindow(form.get());
    lib = LibExplorerForm;
    ASSERT_NE(lib, nullptr);
    tree = lib->LibraryTreeList();
  }

  void TearDown() override {
    if (lib) lib->ExecDrag = nullptr;
    if (form) {
      for (QMdiSubWindow* sub : form->MdiArea()->subWindowList()) delete sub;
      if (form->Controller()) form->Controller()->ReleaseProject();
      form.reset();
    }
    UnlockOMNotifications();
    SetCurrentProject(nullptr);
    SetPathOrganizer(nullptr);
    LibMaintainer().Clear();
    // Later tests of the main window run without the explorer, as they were written.
    RegisterToolWindowMaker("LibraryExplorer", {});
    InsertionHost().LibraryDragSource = nullptr;
    InsertionHost().SetLibraryDropping = nullptr;
    if (hadInstall_) qputenv("QX_INSTALL_DIR", oldInstall_);
  }

  QTreeWidgetItem* Node(const std::string& path) {
    QTreeWidgetItem* node = nullptr;
    size_t start = 0;
    for (;;) {
      const size_t slash = path.find('/', start);
      const QString part =
          ToQString(path.substr(start, slash == std::string::npos ? std::string::npos : slash - start));
      if (node) node->setExpanded(true);
      QTreeWidgetItem* next = nullptr;
      const int count = node ? node->childCount() : tree->topLevelItemCount();
      for (int i = 0; i < count; ++i) {
        QTreeWidgetItem* c = node ? node->child(i) : tree->topLevelItem(i);
        if (c->text(0) == part) next = c;
      }
      if (!next || slash == std::string::npos) return next;
      node = next;
      start = slash + 1;
    }
  }

  std::vector<std::string> TopLevel() const {
    std::vector<std::string> out;
    for (int i = 0; i < tree->topLevelItemCount(); ++i) out.push_back(FromQString(tree->topLevelItem(i)->text(0)));
    return out;
  }

  bool Shows(const std::string& caption) const {
    const std::vector<std::string> top = TopLevel();
    return std::find(top.begin(), top.end(), caption) != top.end();
  }

  // Rows the event log got at a level that the log viewer marks as warnings or errors.
  std::vector<std::string> Problems(int from = 0) const {
    std::vector<std::string> out;
    TVantorEventHandler* log = GetEventHandler();
    for (int i = from; i < log->Count(); ++i)
      if (log->GetItem(i)->Level() >= 2) out.push_back(log->GetItem(i)->Text());
    return out;
  }

  TPageForm* OpenHome() {
    if (!form->ProjectCommands().OpenProject(user.Studio("work/shop") + "\\shop.qxpr")) return nullptr;
    TEPage* site = form->Controller()->Project()->Sites().FindByName("Shop");
    auto* home = site ? dynamic_cast<TVPage*>(site->SubPages().Find("home")) : nullptr;
    if (!home) return nullptr;
    TPageForm* window = form->PageCommands().OpenPageWindow(home);
    return window && window->PageModel() == home && window->IsPageLoaded() ? window : nullptr;
  }

  // Drags the definition node at Path from the explorer and drops it at
  // Point on the page's surface, or on the container element Into (a point
  // of its client area), as the page window's drop handler does once the
  // drag has ended; the one element that the target gained.
  TBaseElement* DragOnto(TPageForm* window, const std::string& path, QPoint at, TBaseElement* into = nullptr) {
    QTreeWidgetItem* node = Node(path);
    if (!node) return nullptr;
    tree->scrollToItem(node);
    TBaseElement* parent = into ? into : window->PageModel();
    QWidget* target = into ? ElementControlWidget(into) : window->Page();
    if (!target) return nullptr;
    std::vector<TBaseElement*> before;
    for (int i = 0; i < parent->Children().Count(); ++i) before.push_back(parent->Children().GetElement(i));
    bool accepted = false;
    // The drop goes the page window's way: a call of its own, run after the drag has ended.
    lib->ExecDrag = [&](QDrag*) {
      accepted = PageDesignerDragOver(window, tree, target);
      if (accepted) PostPageDesignerDrop(window, tree, target, at);
    };
    const bool started = lib->StartDragAt(GetTreeNodeTextRect(node).center(), false);
    QCoreApplication::sendPostedEvents();
    QApplication::processEvents();
    EXPECT_TRUE(started && accepted) << path;
    TBaseElement* added = nullptr;
    int count = 0;
    for (int i = 0; i < parent->Children().Count(); ++i)
      if (TBaseElement* e = parent->Children().GetElement(i);
          std::find(before.begin(), before.end(), e) == before.end()) {
        added = e;
        ++count;
      }
    return count == 1 ? added : nullptr;
  }

  void Shot(const QString& name, QWidget* widget) {
    const QByteArray dir = qgetenv("QX_SHOT_DIR");
    if (dir.isEmpty()) return;
    QApplication::processEvents();
    QTest::qWait(150);
    widget->grab().save(QString::fromLocal8Bit(dir) + "/" + name);
  }

  test::TempUser user;
  bool settingsAtStart = true;
  std::unique_ptr<TMainForm> form;
  // Goes with the main window.
  QPointer<TLibExplorerForm> lib;
  QTreeWidget* tree = nullptr;

private:
  QByteArray oldInstall_;
  bool hadInstall_ = false;
};

TEST_F(ShippedLibraryStudioTest, EveryViewListsTheComponentsWithTheirIcons) {
  ASSERT_FALSE(settingsAtStart);
  EXPECT_EQ(ToNativePath(PathOrganizer().GetLibraryDir()), QX_SOURCE_ROOT "/library/");
  EXPECT_TRUE(lib->isVisible());
  EXPECT_EQ(lib->ViewFile(), ".maint.basic") << "a first start shows the Basic View";

  struct Shown {
    const char* view;
    std::vector<std::string> shown, notShown;
  } const cases[] = {
      {"actBasicView", {"panel", "form", "button", "editbox"}, {"page", "condition", "script", "object"}},
      {"actIMediateView", {"panel", "script", "html", "condpanel"}, {"page", "object", "dummy"}},
      {"actFullView", {"panel", "object", "dummy", "xsltemplate"}, {"page", "condition"}},
      {"actCustomView", {}, {"panel", "button", "page"}},
  };
  for (const Shown& c : cases) {
    const int logged = GetEventHandler()->Count();
    lib->FindAction(c.view)->trigger();
    EXPECT_EQ(Problems(logged), std::vector<std::string>{}) << c.view;
    EXPECT_EQ(lib->ViewButton()->text(), lib->FindAction(c.view)->text()) << c.view;
    const std::vector<std::string> top = TopLevel();
    ASSERT_GE(top.size(), 3u) << c.view;
    EXPECT_EQ(std::vector<std::string>(top.begin(), top.begin() + 3),
              (std::vector<std::string>{"forms", "layout", "navigation"}))
        << c.view << ": the component folders come first";
    for (const char* folder : {"forms", "layout", "navigation"}) {
      QTreeWidgetItem* node = Node(folder);
      ASSERT_NE(node, nullptr) << c.view << " " << folder;
      EXPECT_EQ(TLibExplorerForm::DataWord(node), ldwComponentFolder) << folder;
      EXPECT_GE(TLibExplorerForm::ImageIndexOf(node), 4) << folder << " has its own icon";
    }
    for (const char* path : {"navigation/NavigationBar", "forms/LoginForm", "forms/SearchBox", "layout/TwoColumns"}) {
      QTreeWidgetItem* node = Node(path);
      ASSERT_NE(node, nullptr) << c.view << " " << path;
      EXPECT_EQ(lib->GetLibraryNodeKind(node), lnkElement) << path;
      EXPECT_GE(TLibExplorerForm::ImageIndexOf(node), 4) << path << " has its own icon";
    }
    for (const std::string& s : c.shown) {
      EXPECT_TRUE(Shows(s)) << c.view << " " << s;
      // A standard definition has no picture of its own: its element kind's shows.
      if (QTreeWidgetItem* node = Node(s); node) {
        EXPECT_GE(TLibExplorerForm::ImageIndexOf(node), 4) << c.view << " " << s << " shows its kind's icon";
      }
    }
    for (const std::string& s : c.notShown) EXPECT_FALSE(Shows(s)) << c.view << " " << s;
    tree->setCurrentItem(Node("forms/LoginForm"));
    Shot(ToQString("library-" + std::string(c.view).substr(3) + ".png"), form.get());
  }
  // The next start shows the view last chosen.
  lib->FindAction("actFullView")->trigger();
  form.reset();
  EXPECT_EQ(TIniFile(GetMainIniPath()).ReadString("Main", "LibraryViewFile", ""), ".maint.full");
}

TEST_F(ShippedLibraryStudioTest, AComponentDraggedOntoAPageLandsOnItWithAUniqueName) {
  TPageForm* window = OpenHome();
  ASSERT_NE(window, nullptr);
  TVPage* page = window->PageModel();
  GetEventHandler()->Clear();

  struct Drop {
    const char* node;
    const char* file;
    QPoint at;
    std::vector<std::string> children;
  } const drops[] = {
      {"forms/LoginForm",
       "\\cpn\\forms\\LoginForm.qxel",
       {560, 130},
       {"UserLabel", "User", "PasswordLabel", "Password", "LogIn"}},
      {"forms/LoginForm",
       "\\cpn\\forms\\LoginForm.qxel",
       {560, 300},
       {"UserLabel", "User", "PasswordLabel", "Password", "LogIn"}},
      {"navigation/NavigationBar",
       "\\cpn\\navigation\\NavigationBar.qxel",
       {20, 460},
       {"ToHome", "ToCatalog", "ToContact"}},
      {"layout/TwoColumns", "\\cpn\\layout\\TwoColumns.qxel", {20, 500}, {"Side", "Main"}},
      {"button", "\\cpn\\button.qxel", {300, 450}, {}},
  };
  std::vector<std::string> names;
  for (const Drop& d : drops) {
    TBaseElement* element = DragOnto(window, d.node, d.at);
    ASSERT_NE(element, nullptr) << d.node;
    const std::string base = ExtractFileTitle(d.file);
    EXPECT_EQ(element->GetName().rfind(base, 0), 0u) << element->GetName() << " is named after " << base;
    EXPECT_EQ(std::count(names.begin(), names.end(), element->GetName()), 0) << element->GetName();
    names.push_back(element->GetName());
    // An instance of the library element, which is read once and kept.
    EXPECT_EQ(element->GetBase(), LibCash()->Find(d.file)) << d.node;
    QWidget* control = ElementControlWidget(element);
    ASSERT_NE(control, nullptr) << d.node << " is on the design surface";
    EXPECT_TRUE(window->PageDesigner()->IsSelected(control) && window->PageDesigner()->SelectedCount() == 1)
        << d.node << " is the selection";
    EXPECT_TRUE(window->Page()->isAncestorOf(control)) << d.node;
    EXPECT_LE((ControlBounds(control).topLeft() - d.at).manhattanLength(), 20) << d.node << ": snapped to the grid";
    std::vector<std::string> children;
    for (int i = 0; i < element->Children().Count(); ++i) {
      TBaseElement* child = element->Children().GetElement(i);
      children.push_back(child->GetName());
      QWidget* childControl = ElementControlWidget(child);
      EXPECT_NE(childControl, nullptr) << d.node << "/" << child->GetName();
      if (childControl) {
        EXPECT_TRUE(control->isAncestorOf(childControl)) << d.node << "/" << child->GetName();
      }
    }
    EXPECT_EQ(children, d.children) << d.node;
  }
  EXPECT_TRUE(StandardDefinition(27) == LibCash()->Find("\\cpn\\button.qxel")) << "the standard button";
  EXPECT_EQ(Problems(), std::vector<std::string>{});
  for (const auto& call : test::Recorder().Calls)
    EXPECT_EQ(call.message.find("lement"), std::string::npos) << call.message;
  Shot("page-with-components.png", form.get());

  // Saved and read again, the page holds the same instances.
  ASSERT_TRUE(window->SavePage());
  QFile file(user.Native("work/shop/Shop/home.qxpa"));
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  const std::string text = file.readAll().toStdString();
  EXPECT_NE(text.find("<form name=\"" + names[1] + "\" basedon=\"\\cpn\\forms\\LoginForm.qxel\""), std::string::npos)
      << text;
  EXPECT_NE(text.find("<panel name=\"" + names[2] + "\" basedon=\"\\cpn\\navigation\\NavigationBar.qxel\""),
            std::string::npos);
  EXPECT_NE(text.find("<button name=\"" + names[4] + "\" id="), std::string::npos)
      << "a standard element carries no base file";
  // Closed and opened again, the page window shows what the page file says.
  QPointer<TPageForm> closing = window;
  for (QMdiSubWindow* sub : form->MdiArea()->subWindowList()) sub->close();
  ASSERT_TRUE(QTest::qWaitFor([&] { return closing.isNull(); }, 10000));
  GetEventHandler()->Clear();
  window = form->PageCommands().OpenPageWindow(page);
  ASSERT_NE(window, nullptr);
  ASSERT_TRUE(window->IsPageLoaded());
  EXPECT_EQ(Problems(), std::vector<std::string>{});
  for (size_t i = 0; i < names.size(); ++i) {
    TBaseElement* element = page->Children().FindByName(names[i]);
    ASSERT_NE(element, nullptr) << names[i];
    EXPECT_EQ(element->GetBase(), LibCash()->Find(drops[i].file)) << names[i];
    EXPECT_EQ(element->Children().Count(), static_cast<int>(drops[i].children.size())) << names[i];
    EXPECT_NE(ElementControlWidget(element), nullptr) << names[i];
  }
}

// The drop runs in a window of its own, modal and of no size, once the drag
// has ended; another drop meanwhile does nothing, and the explorer keeps the
// look of the active window until the element is made and the window gone.
TEST_F(ShippedLibraryStudioTest, ADropRunsInItsOwnWindowWhileTheExplorerLooksActive) {
  TPageForm* window = OpenHome();
  ASSERT_NE(window, nullptr);
  ASSERT_TRUE(lib->isVisible());
  TVPage* page = window->PageModel();
  // An inactive look of its own, to tell the two apart.
  QPalette look = lib->palette();
  look.setColor(QPalette::Inactive, QPalette::Highlight, QColor(201, 202, 203));
  lib->setPalette(look);
  const QColor active = look.color(QPalette::Active, QPalette::Highlight);
  QTreeWidgetItem* node = Node("button");
  ASSERT_NE(node, nullptr);
  tree->scrollToItem(node);
  const int before = page->Children().Count();
  QString title;
  QWidget* kept = nullptr;
  QColor held;
  int during = -1;
  bool modal = false;
  // Looks at the drop while the new control comes onto the surface.
  TEventProbe probe(window->Page(), QEvent::ChildAdded, [&] {
    auto* drop = qobject_cast<TElementDragDropForm*>(QApplication::activeModalWidget());
    if (!drop || !title.isEmpty()) return;
    modal = drop->isModal();
    title = drop->windowTitle();
    kept = drop->KeptWindow();
    held = lib->palette().color(QPalette::Inactive, QPalette::Highlight);
    PageDesignerDragDrop(window, tree, 300, 450, window->Page());
    during = page->Children().Count();
  });
  lib->ExecDrag = [&](QDrag*) {
    ASSERT_TRUE(PageDesignerDragOver(window, tree, window->Page()));
    PageDesignerDragDrop(window, tree, 300, 450, window->Page());
  };
  ASSERT_TRUE(lib->StartDragAt(GetTreeNodeTextRect(node).center(), false));
  QCoreApplication::sendPostedEvents();
  QApplication::processEvents();
  EXPECT_TRUE(modal);
  EXPECT_EQ(title, "Drag & Drop");
  EXPECT_EQ(kept, lib.data());
  EXPECT_EQ(held, active);
  EXPECT_EQ(during, before + 1) << "a second drop is refused while one runs";
  EXPECT_EQ(page->Children().Count(), before + 1);
  EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
  EXPECT_EQ(lib->palette().color(QPalette::Inactive, QPalette::Highlight), QColor(201, 202, 203));
  lib->setPalette(QPalette());
}

TEST_F(ShippedLibraryStudioTest, AComponentDroppedIntoAPanelLandsWhereItWasDropped) {
  TPageForm* window = OpenHome();
  ASSERT_NE(window, nullptr);
  TBaseElement* content = window->PageModel()->Children().FindByName("Content");
  ASSERT_NE(content, nullptr);
  GetEventHandler()->Clear();
  TBaseElement* box = DragOnto(window, "forms/SearchBox", QPoint(430, 250), content);
  ASSERT_NE(box, nullptr);
  EXPECT_EQ(box->GetBase(), LibCash()->Find("\\cpn\\forms\\SearchBox.qxel"));
  TElementRect r;
  box->GetRect(r);
  EXPECT_EQ(QPoint(r.Left, r.Top), QPoint(431, 251)) << "one pixel inside the drop point, in the panel";
  QWidget* control = ElementControlWidget(box);
  ASSERT_NE(control, nullptr);
  EXPECT_EQ(control->parentWidget(), ElementControlWidget(content));
  EXPECT_EQ(ControlBounds(control).topLeft(), QPoint(431, 251));
  EXPECT_EQ(Problems(), std::vector<std::string>{});
}

}  // namespace
}  // namespace qx
