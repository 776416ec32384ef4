/*
 * Lists the windows to be pictured for the help and knows how to bring each one up on the sample
 * project. An entry joins an opening step with optional tests, answers and a way to take the
 * picture; VisitHelpWindow runs the step while a timer looks for the window, hands it to the
 * caller and closes it unless it is to stay. The opening steps go through the same explorer nodes,
 * commands and editors as a user does. Entries build on earlier ones, as windows left open, the
 * current page and the last build carry over, so their order matters.
 */
#include "studio/helpshots/helpwindows.h"

#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QDockWidget>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>
#include <QWebEngineView>
#include <cstdio>

#include "controller/activepage.h"
#include "controller/elementcommands.h"
#include "controller/explorer.h"
#include "controller/explorernodes.h"
#include "controller/pagebinding.h"
#include "controller/projecthandler.h"
#include "deploy/gui/buildprogress.h"
#include "deploy/gui/publishdialog.h"
#include "designer/formdesigner.h"
#include "designer/pageform.h"
#include "designer/repeatdialog.h"
#include "designer/tabledialogs.h"
#include "elements/richtext.h"
#include "foundation/gui/windowpicture.h"
#include "foundation/nativepath.h"
#include "foundation/qtstring.h"
#include "inspector/dialogs/fontdialogs.h"
#include "inspector/linkdialogs.h"
#include "inspector/peditform.h"
#include "inspector/processeditor.h"
#include "inspector/propertygrid.h"
#include "pagemodel/project.h"
#include "pagemodel/vpage.h"
#include "studio/dialogs/browsersform.h"
#include "studio/internalbrowser.h"
#include "studio/mainform.h"

namespace qx {

namespace {

bool Matches(const QWidget* w, const std::string& name) {
  // The name may be either one: "FontEditorForm" is compared with the object name, "qx::TPageForm"
  // with the class name, which Qt gives with its namespace.
  return w->objectName().toStdString() == name || name == w->metaObject()->className();
}

bool Matches(const QWidget* w, const THelpWindow& entry) {
  // A test function in the entry replaces the comparison by name completely.
  return entry.Is ? entry.Is(w) : Matches(w, entry.Window);
}

// The shown window of that name or class, a top-level one first.
template <typename Test>
QWidget* FindShown(const Test& test) {
  // Hidden widgets are passed over, as a window may exist long before it is shown. The second pass
  // finds docked panels and page windows, which are children of the main window.
  for (QWidget* w : QApplication::topLevelWidgets())
    if (w->isVisible() && Matches(w, test)) return w;
  for (QWidget* w : QApplication::allWidgets())
    if (w->isVisible() && Matches(w, test)) return w;
  return nullptr;
}

template <typename Window>
bool IsA(const QWidget* w) {
  return dynamic_cast<const Window*>(w) != nullptr;
}

void CloseWindow(QWidget* w) {
  // Rejecting ends a dialog's exec as its Cancel would, so the command that opened it goes on
  // without applying anything.
  if (auto* dialog = qobject_cast<QDialog*>(w))
    dialog->reject();
  else
    w->close();
}

TProjectSite* SampleSite(TMainForm& main, const std::string& name) {
  TProject* project = main.Controller() ? main.Controller()->Project() : nullptr;
  return project ? project->Sites().FindByName(name) : nullptr;
}

TVPage* SamplePage(TMainForm& main, const std::string& site, const std::string& name) {
  TProjectSite* s = SampleSite(main, site);
  // A node of that name that is not a page gives null, as a missing site does.
  return s ? dynamic_cast<TVPage*>(s->SubPages().Find(name)) : nullptr;
}

// Focuses the object's node in the project explorer, as a click on it does.
bool FocusNode(TMainForm& main, const TOMNode* object) {
  TProjectExplorer* explorer = ProjectExplorerOf(main.Controller());
  QTreeWidgetItem* node = explorer ? explorer->NodeOf(object) : nullptr;
  if (!node) return false;
  // The parents are expanded so that the node is visible in the tree when it becomes the current
  // one.
  for (QTreeWidgetItem* p = node->parent(); p; p = p->parent()) p->setExpanded(true);
  QTreeWidget* tree = main.ExplorerTreeList();
  tree->setCurrentItem(node);
  tree->setFocus();
  // The handlers of the new selection run here, before a command that depends on it is started.
  QApplication::processEvents();
  return true;
}

// A command as its menu item runs it, after the idle update of the states.
void Run(TMainForm& main, const char* command) {
  // No idle time passes between focusing something and running the command, so the states are
  // brought up to date by hand.
  main.UpdateActionStates(GetActivePageForm());
  main.ExecuteCommand(command);
}

TPageForm* Home(TMainForm& main) {
  return OpenSamplePage(main, "Shop", "home");
}

TProperty* PropertyPath(TBaseElement* element, const std::string& path) {
  if (!element) return nullptr;
  TProperty* p = nullptr;
  std::string rest = path;
  TOMPropList* list = &element->SubProperties();
  // "events.onclick" first finds "events", goes down into its sub-properties and then finds
  // "onclick", where the missing dot ends the loop. A part that is not found gives null, and so
  // does an empty path.
  while (!rest.empty()) {
    const size_t dot = rest.find('.');
    p = list->Find(rest.substr(0, dot));
    if (!p || dot == std::string::npos) break;
    list = &p->SubProperties();
    rest = rest.substr(dot + 1);
  }
  return p;
}

// The editor of one property of an element of the sample, as its row's button opens it.
std::function<void(TMainForm&)> PropertyEditor(std::string site, std::string page, std::string element,
                                               std::string property) {
  // The strings are captured by copy because the closure is kept in the list long after this call
  // has returned.
  return [=](TMainForm& main) {
    TPageForm* window = OpenSamplePage(main, site, page);
    TBaseElement* e = SampleElement(window, element);
    if (e) RunPropertyEditor(e, PropertyPath(e, property));
  };
}

// The "..." button of a property's row in the Property Editor, for a property of the element itself.
std::function<void(TMainForm&)> RowButton(std::string site, std::string page, std::string element,
                                          std::string property) {
  return [=](TMainForm& main) {
    TBaseElement* e = SampleElement(OpenSamplePage(main, site, page), element);
    if (!e) return;
    // Unlike PropertyPath this takes a plain name, without dots. The row has to be focused and the
    // events handled before the inspector can be asked for its focused row.
    FocusPropertyRow(e, e->SubProperties().Find(property));
    QApplication::processEvents();
    TPEditForm* editor = PEditForm();
    TInspectorRow* row = editor ? editor->Inspector()->FocusedRow() : nullptr;
    if (!row) return;
    // A row can have either handler or both, and each one that is set is called.
    if (row->OnEditButtonClick) row->OnEditButtonClick(row);
    if (row->OnButtonClick) row->OnButtonClick(row);
  };
}

// A dialog made the way its opener makes it, for windows that an element's
// editor opens inside its own dialog.
template <typename Dialog>
std::function<void(TMainForm&)> OwnDialog() {
  return [](TMainForm& main) {
    // The dialog lives on the stack, and exec returns only when the polling timer of
    // VisitHelpWindow has closed it. The widget must not be used after that.
    Dialog dialog(&main);
    dialog.exec();
  };
}

QImage DockOf(QWidget* w) {
  // The dock widget is pictured so that its title bar is included; a window that sits in no dock
  // is pictured by itself.
  for (QWidget* p = w; p; p = p->parentWidget())
    if (auto* dock = qobject_cast<QDockWidget*>(p)) return PictureOf(dock);
  return PictureOf(w);
}

// The explorer's caption and tree, without the panel below it.
QImage ExplorerOf(QWidget* tree) {
  QWidget* panel = tree;
  while (panel && panel->objectName() != "ExplorerPanel") panel = panel->parentWidget();
  if (!panel) return PictureOf(tree);
  // The lower edge of the tree in the panel's coordinates: a tree that starts at y 24 and is 600
  // high gives 624, and the picture covers the panel from 0 to there.
  const int bottom = tree->mapTo(panel, QPoint(0, tree->height())).y();
  return panel->grab(QRect(0, 0, panel->width(), bottom)).toImage();
}

// The page window with its frame, moved into the visible part of the area.
QImage SubWindowOf(QWidget* w) {
  for (QWidget* p = w; p; p = p->parentWidget())
    if (auto* sub = qobject_cast<QMdiSubWindow*>(p)) {
      if (QMdiArea* area = sub->mdiArea()) {
        // A maximised page window would show no frame of its own, so it is restored first. Its
        // size is then limited to the visible area, and the wait lets it paint again before the
        // picture.
        sub->showNormal();
        sub->move(0, 0);
        sub->resize(sub->size().boundedTo(area->viewport()->size()));
        QTest::qWait(300);
      }
      return PictureOf(sub);
    }
  return PictureOf(w);
}

THelpWindow Shown(std::string picture, std::string window, std::function<void(TMainForm&)> open) {
  THelpWindow w;
  w.Picture = std::move(picture);
  w.Window = std::move(window);
  w.Open = std::move(open);
  return w;
}

// A docked or page window, left open, pictured with its frame.
THelpWindow Docked(std::string picture, std::string window, std::function<void(TMainForm&)> open,
                   std::function<QImage(QWidget*)> photo) {
  THelpWindow w = Shown(std::move(picture), std::move(window), std::move(open));
  w.Photo = std::move(photo);
  // Kept open because later entries use these windows again, and the main window must survive its
  // own picture.
  w.KeepOpen = true;
  return w;
}

// Takes the entry by value and returns it, so a readiness test can be wrapped around an entry
// while it is being added.
THelpWindow When(THelpWindow w, std::function<bool(QWidget*)> ready) {
  w.Ready = std::move(ready);
  return w;
}

std::vector<THelpWindow> MakeHelpWindows() {
  std::vector<THelpWindow> list;
  const auto add = [&list](THelpWindow w) { list.push_back(std::move(w)); };

  // The main window and its docked parts, with the home page open.
  THelpWindow mainWindow = Docked(
      "mainwindow", "MainForm", [](TMainForm& main) { SelectSampleElement(Home(main), "Intro"); }, nullptr);
  mainWindow.Size = QSize(1180, 760);
  add(mainWindow);
  add(Docked(
      "pagewindow", "qx::TPageForm", [](TMainForm& main) { SelectSampleElement(Home(main), "Teaser"); }, SubWindowOf));
  // A taller window for the two explorers on the left.
  THelpWindow explorer = Docked(
      "projectexplorer", "ExplorerTreeList",
      [](TMainForm& main) {
        FocusNode(main, SamplePage(main, "Shop", "home"));
        main.ExplorerTreeList()->scrollToTop();
      },
      ExplorerOf);
  // The size is applied to the top-level window and is not put back afterwards, so the entries
  // that follow start with the taller one.
  explorer.Size = QSize(1180, 1000);
  add(explorer);
  add(Docked(
      "propertyeditor", "PEditForm", [](TMainForm& main) { SelectSampleElement(Home(main), "Logo"); }, nullptr));
  add(Docked(
      "libraryexplorer", "LibExplorerForm", [](TMainForm&) {}, DockOf));

  // Dialogs of the menus.
  const auto command = [](const char* name) { return [name](TMainForm& main) { Run(main, name); }; };
  add(Shown("depconfig", "FormDepConfigSettings", command("actDeploymentConfiguration")));
  add(Shown("serveritemtypes", "FormServerItemTypes", command("actProjectServerItemTypes1")));
  add(Shown("projectprops", "ProjectPropsForm", command("actProjectProperties1")));
  add(Shown("systemoptions", "SystemOptionsForm", command("actToolSystemOptions1")));
  add(Shown("shortcuts", "ShortcutsForm", command("actEditShortcuts1")));
  add(Shown("customcolors", "CustomColorForm", command("actToolCustomColors")));
  add(Shown("shellcommands", "ShellCommandsForm", command("actToolShellCommands")));
  add(Shown("browsers", "BrowsersForm", command("actPreviewEditBrowsers1")));
  // The list's add button opens it.
  add(Shown("browseredit", "BrowserEditForm", OwnDialog<TBrowserEditForm>()));
  add(Shown("elementsearch", "ElementSearchForm", [](TMainForm& main) {
    Home(main);
    Run(main, "actEditSearch1");
  }));
  // The explorer's commands on the shop's site and one of its pages.
  const auto onNode = [](bool site, const char* name) {
    return [site, name](TMainForm& main) {
      // The two branches have different types, so the cast to the common base is needed for the
      // conditional to compile.
      FocusNode(main, site ? static_cast<TOMNode*>(SampleSite(main, "Shop")) : SamplePage(main, "Shop", "contact"));
      Run(main, name);
    };
  };
  add(Shown("restorepages", "qx::TInsertPageForm", onNode(true, "actFileInsertPage1")));
  add(Shown("newfolder", "InsertFolderForm", onNode(true, "actFileInsertFolder1")));
  add(Shown("insertfile", "qx::TInsertFileForm", onNode(true, "actFileInsertFile1")));
  add(Shown("newlanguage", "NewLanguageForm", onNode(false, "actPageAddAltLanguage")));

  // The editors of property values, from the sample's elements.
  add(Shown("fonteditor", "FontEditorForm", RowButton("Shop", "home", "Intro", "font")));
  add(Shown("linkeditor", "VisualURLEditorForm", RowButton("Shop", "home", "Teaser", "href")));
  add(Shown("urlparams", "URLParamsForm", OwnDialog<TURLParamsForm>()));
  add(Shown("emaillink", "EmailURLForm", OwnDialog<TEmailURLForm>()));
  add(Shown("imagemap", "ImageMapEditorForm", RowButton("Shop", "home", "Logo", "map")));
  add(Shown("xsleditor", "XmlEditorForm", RowButton("Shop", "home", "Intro", "xslcode")));
  add(Shown("scripteditor", "JsEditorForm", PropertyEditor("Shop", "home", "Go", "events.onclick")));
  add(Shown("processeditor", "ProcessEditorForm", OwnDialog<TProcessEditorForm>()));
  add(Shown("datasources", "DatasourceSelectForm", PropertyEditor("Shop", "catalog", "Items", "repeat.foreach")));
  add(Shown("repeatsort", "RepeatSortForm", PropertyEditor("Shop", "catalog", "Items", "repeat.sort")));
  add(Shown("repeatparams", "RepeatParametersForm", PropertyEditor("Shop", "catalog", "Items", "repeat.xslparms")));
  add(Shown("conditions", "ConditionEditorForm", [](TMainForm& main) {
    TPageForm* window = OpenSamplePage(main, "Shop", "catalog");
    if (TBaseElement* panel = SampleElement(window, "Stock"))
      if (ElementCommandHost().ShowConditionEditor) ElementCommandHost().ShowConditionEditor(panel);
  }));

  // Building, testing and publishing.
  add(When(Shown("build", "qx::TBProgressForm", command("actRunBuildActiveDeployment1")), [](QWidget* w) {
    auto* dialog = dynamic_cast<TBProgressForm*>(w);
    return dialog && dialog->IsDone();
  }));
  // Comes after the build entry, whose build leaves the log to be shown.
  add(Shown("buildlog", "qx::TBuildLogForm", command("actDeployShowBuildLog")));
  // The View menu's toggles, run only while their window does not show.
  const auto showing = [](const char* window, const char* name) {
    return [window, name](TMainForm& main) {
      if (!FindShown(std::string(window))) Run(main, name);
    };
  };
  add(Docked("console", "ConsoleForm", showing("ConsoleForm", "actShowConsole"), DockOf));
  THelpWindow browser = Docked("internalbrowser", "InternalBrowserForm", command("actDeployGotoHost"), SubWindowOf);
  // The window is recognised by its C++ type; the name given above then serves only for messages.
  browser.Is = IsA<TInternalBrowserForm>;
  // The server takes a moment to take the application up: until it serves
  // the page, the browser asks again every few seconds.
  browser.Ready = [](QWidget* w) {
    auto* form = dynamic_cast<TInternalBrowserForm*>(w);
    if (!form) return false;
    const QString title = form->Title();
    if (!title.isEmpty() && !title.contains("404")) return true;
    // The timer is static because the test runs anew at each tick and has to remember the last
    // reload. It is not yet valid the first time, so that call reloads at once; later ones wait
    // more than 3000 ms, about 30 ticks of 100 ms.
    static QElapsedTimer since;
    if (!since.isValid() || since.elapsed() > 3000) {
      since.restart();
      form->WebBrowser1()->reload();
    }
    return false;
  };
  add(browser);
  add(When(Shown("publishing", "FormPublishing", command("actRunPublish")), [](QWidget* w) {
    // The readiness test is used to turn to the wanted tab. Setting the same index again at later
    // ticks changes nothing, and the ticks before the picture give the tab time for its layout.
    if (auto* dialog = qobject_cast<TFormPublishing*>(w)) dialog->Pages()->setCurrentIndex(TFormPublishing::pgLocal);
    return true;
  }));
  // The publishing dialog sent on to a local folder; its list of files before the start.
  THelpWindow progress = Shown("publishprogress", "ProgressDlg", command("actRunPublish"));
  // Called for a modal window that is not the awaited one. True means that it was dealt with and
  // stays open, false lets the visit close it, so unexpected message boxes do not block the way.
  progress.Answer = [](QWidget* modal) {
    auto* dialog = qobject_cast<TFormPublishing*>(modal);
    if (!dialog) return false;
    dialog->Pages()->setCurrentIndex(TFormPublishing::pgLocal);
    const QString folder = QDir::tempPath() + "/qx-help-publish";
    QDir().mkpath(folder);
    dialog->LocalPublishDir->setText(folder);
    dialog->PublishClick();
    return true;
  };
  add(progress);

  // The rich-text commands, with the caret in the home page's welcome text.
  const auto richText = [](const char* name) {
    return [name](TMainForm& main) {
      TPageForm* window = Home(main);
      auto* text = qobject_cast<TECustomRichViewEdit*>(ElementControlWidget(SampleElement(window, "Welcome")));
      if (!text) return;
      // The designer is switched off first so that the text takes the focus and the caret itself.
      window->SetDesignerActive(false);
      // The page window's text takes the keys again after another window had them.
      QApplication::setActiveWindow(&main);
      text->setFocus();
      // The find returns a cursor that selects "week", so the command works at a known place in
      // the text.
      text->SetEditCursor(text->document()->find(QStringLiteral("week")));
      QApplication::processEvents();
      Run(main, name);
    };
  };
  add(Shown("richtextline", "RV_LineForm", richText("actRVInsertLine")));
  add(Shown("richtextbookmark", "RV_BookmarkForm", richText("actRVInsertBookmark")));
  add(Shown("richtextparagraph", "RV_ParagraphPropsForm", richText("actRVParagraphProperties")));
  add(Shown("richtexttable", "RV_InsertNewTableForm", richText("actRVTableInsert")));
  add(Shown("richtextcell", "RV_NewCellPropsForm", OwnDialog<TRV_NewCellPropsForm>()));
  add(Shown("richtextsplit", "RV_TableSplitForm", OwnDialog<TRV_TableSplitForm>()));
  add(Shown("tablerepeat", "RepeatForm", OwnDialog<TRepeatForm>()));
  add(Shown("fontfamilies", "FontHistoryEditor", [](TMainForm&) { FontHistoryEditor()->exec(); }));
  return list;
}

}  // namespace

QImage PictureOf(QWidget* window) {
  // Embedded widgets and windows without a title are grabbed as they are; only a titled top-level
  // window gets a frame drawn around it.
  if (!window->isWindow() || window->windowTitle().isEmpty())
    return window->grab().toImage().convertToFormat(QImage::Format_RGB888);
  return FramedWindowPicture(window);
}

QImage PictureOf(const THelpWindow& entry, QWidget* window) {
  return entry.Photo ? entry.Photo(window) : PictureOf(window);
}

const std::vector<THelpWindow>& HelpWindows() {
  // Built at the first call and kept, so the entries and the closures in them stay valid for the
  // callers that hold the reference.
  static const std::vector<THelpWindow> list = MakeHelpWindows();
  return list;
}

bool VisitHelpWindow(TMainForm& main, const THelpWindow& window, const std::function<void(QWidget*)>& step,
                     int limitMs) {
  // done ends the visit for whatever reason, found is set only when the window was reached, and
  // that is what the caller gets back.
  bool done = false, found = false;
  int shownTicks = 0;
  QElapsedTimer clock;
  clock.start();
  QTimer poll;
  poll.setInterval(100);
  QObject::connect(&poll, &QTimer::timeout, [&] {
    // The step and the waits below run the event loop, so a tick that arrives meanwhile has to
    // return here.
    if (done) return;
    QWidget* w = FindShown(window);
    if (w && (!window.Ready || window.Ready(w))) {
      // A few ticks for its layout and its first paint.
      if (++shownTicks < 6) return;
      // Set before the resize and the step so that neither can lead to a second picture.
      done = found = true;
      if (!window.Size.isEmpty()) {
        QWidget* top = w->window();
        top->resize(window.Size);
        QTest::qWait(300);
      }
      step(w);
      if (!window.KeepOpen) CloseWindow(w);
      return;
    }
    QWidget* modal = QApplication::activeModalWidget();
    // A modal window other than the awaited one would hold up the opening step. The entry may
    // answer it, otherwise it is closed; the awaited window is spared while it is still getting
    // ready.
    if (modal && !Matches(modal, window) && !(window.Answer && window.Answer(modal))) CloseWindow(modal);
    // The time the opening step takes counts too. Past the limit even the awaited dialog is
    // closed, since its exec would otherwise keep Open from returning.
    if (clock.elapsed() > limitMs) {
      done = true;
      if (modal) CloseWindow(modal);
    }
  });
  // The timer has to run before Open is called, because a command that shows a modal dialog
  // returns only after a tick has closed it. The wait after Open serves windows that are not
  // modal, and its extra 10000 ms let the timer's own limit decide first.
  poll.start();
  try {
    window.Open(main);
  } catch (const std::exception& e) {
    // The studio's application object shows what a command left unhandled.
    std::fprintf(stderr, "%s: %s\n", window.Picture.c_str(), e.what());
    // The wait below ends at once. found keeps its value, so an error after the picture was taken
    // still counts as shown.
    done = true;
  }
  (void)QTest::qWaitFor([&] { return done; }, limitMs + 10000);
  // The timer's handler refers to local variables, so it is stopped before they go out of scope.
  poll.stop();
  QApplication::processEvents();
  return found;
}

TPageForm* OpenSamplePage(TMainForm& main, const std::string& site, const std::string& page) {
  TVPage* model = SamplePage(main, site, page);
  if (!model) return nullptr;
  // A page that is already open is used again: first the active one, then any other window that
  // shows the same page model. Only a page without a window is opened through the explorer.
  if (TPageForm* active = GetActivePageForm(); active && active->PageModel() == model) return active;
  for (QMdiSubWindow* sub : main.MdiArea()->subWindowList())
    if (auto* w = qobject_cast<TPageForm*>(sub->widget()); w && w->PageModel() == model) {
      main.MdiArea()->setActiveSubWindow(sub);
      QApplication::processEvents();
      return w;
    }
  if (!FocusNode(main, model)) return nullptr;
  // Return acts on the node that FocusNode has just made current, which opens the page as a user
  // would.
  QTest::keyClick(main.ExplorerTreeList(), Qt::Key_Return);
  (void)QTest::qWaitFor([&] { return GetActivePageForm() && GetActivePageForm()->PageModel() == model; }, 20000);
  QApplication::processEvents();
  TPageForm* w = GetActivePageForm();
  // The wait may have run out with another page active, so the model is compared once more.
  return w && w->PageModel() == model ? w : nullptr;
}

namespace {

TBaseElement* FindBelow(TBaseElement* root, const std::string& name) {
  if (!root) return nullptr;
  TElementList& children = root->Children();
  for (int i = 0; i < children.Count(); ++i) {
    TBaseElement* e = children.GetElement(i);
    if (!e) continue;
    // Depth first: a child is compared before its own children, and its whole branch comes before
    // the next sibling, so the first of several equal names wins. The root itself is never
    // compared.
    if (e->GetName() == name) return e;
    if (TBaseElement* below = FindBelow(e, name)) return below;
  }
  return nullptr;
}

}  // namespace

TBaseElement* SampleElement(TPageForm* window, const std::string& name) {
  // A window without a page model gives null as well, since the search accepts a null root.
  return window ? FindBelow(window->PageModel(), name) : nullptr;
}

void SelectSampleElement(TPageForm* window, const std::string& name) {
  QWidget* control = ElementControlWidget(SampleElement(window, name));
  if (!window || !control) return;
  window->PageDesigner()->Select(control);
  // The reactions to the new selection are handled here, so that they show in the picture.
  QApplication::processEvents();
}

}  // namespace qx
