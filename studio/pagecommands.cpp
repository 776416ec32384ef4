/*
 * Carries out the main window's page commands. InstallPageCommands creates one command object as a
 * child of the form and binds named actions to its methods. Most methods take their page from the
 * explorer tree's selection or the active page window, check that it still belongs to the project,
 * let the project handler or the page window do the work, and then refresh the action states.
 * Creating and opening a page both end in an MDI subwindow around a TPageForm. CreatingPage is
 * shared with the site commands, so that page and site creation do not start inside each other.
 */
#include "studio/pagecommands.h"

#include <QAction>
#include <QApplication>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <algorithm>

#include "controller/activepage.h"
#include "controller/controllerlists.h"
#include "controller/controllermessages.h"
#include "controller/explorer.h"
#include "controller/explorernodes.h"
#include "controller/membership.h"
#include "controller/projecthandler.h"
#include "deploy/buildrun.h"
#include "deploy/server/localserver.h"
#include "designer/elementinsertion.h"
#include "designer/pageform.h"
#include "foundation/eventlog.h"
#include "foundation/exceptions.h"
#include "foundation/format.h"
#include "foundation/gui/winutils.h"
#include "foundation/nativepath.h"
#include "foundation/pathfuncs.h"
#include "foundation/projectutils.h"
#include "foundation/qtstring.h"
#include "foundation/resourceguard.h"
#include "foundation/strutils.h"
#include "foundation/sysexception.h"
#include "foundation/uiservices.h"
#include "model/notify.h"
#include "pagemodel/project.h"
#include "pagemodel/sitepages.h"
#include "pagemodel/vpage.h"
#include "studio/actionsgui.h"
#include "studio/actionsmain.h"
#include "studio/dialogs/inputform.h"
#include "studio/dialogs/newlanguageform.h"
#include "studio/explorertree.h"
#include "studio/mainform.h"
#include "studio/projectcommands.h"
#include "studio/sitecommands.h"

namespace qx {

namespace {

constexpr const char* kCreatePageError = "An error occurred while creating new page.";

// An empty path and a folder both give false, so callers can pass the result of PageFilePath
// without testing it first.
bool IsFileAt(const std::string& path) {
  return !path.empty() && QFileInfo(ToQString(ToNativePath(path))).isFile();
}

void LogSwallowed(const std::exception& e) {
  EQXSysException::LogTo(&e, GetEventHandler());
}

// Runs a command body and logs a std::exception instead of passing it on. Code after the call
// therefore still runs, such as the explorer refresh in AddPageVariant or the reset of
// ChangingPageState. A return inside the body leaves only the body, not the calling method.
// Exceptions of other types still get through.
template <class F>
void Swallowed(F&& body) {
  try {
    body();
  } catch (const std::exception& e) {
    LogSwallowed(e);
  }
}

// Closing or deleting has to reach the MDI subwindow, since the page form is only the widget
// inside it. A form that has not been put into a subwindow yet stands for itself.
QWidget* FrameOf(TPageForm* window) {
  if (auto* sub = qobject_cast<QMdiSubWindow*>(window->parentWidget())) return sub;
  return window;
}

// The page's file in the project folder tree, absolute.
std::string PageFilePath(TEPage* page) {
  // An empty name stays empty rather than being resolved to a folder, and a name that already has
  // a drive is kept as it is.
  const std::string file = GetPageFileName(page);
  return file.empty() || PathHasDrive(file) ? file : ResolveProjectPath(file, false);
}

// The site's template file: beside the site file, in the folder named like it.
std::string SiteTemplateFile(TProjectSite* site) {
  // For a site file titled "shop" the result ends in "shop\shop.qxst". The title is added straight
  // after the path, so ExtractFilePath has to leave the trailing separator in place.
  const std::string siteFile = GetPageFileName(site);
  const std::string title = ExtractFileTitle(siteFile);
  return ExtractFilePath(siteFile) + title + "\\" + title + ".qxst";
}

// Visits the page first, then its variants, then its subpages. Variants follow their page even
// when recursive is false; the flag only decides whether subpages are visited. With one variant
// and two plain subpages, apply runs twice without recursion and four times with it.
void ApplyToPageTree(TEPage* page, bool recursive, const std::function<void(TEPage*)>& apply) {
  apply(page);
  if (auto* v = dynamic_cast<TVPage*>(page); v && !v->IsAlternatePage()) {
    TVAltPageList& variants = v->Alternates();
    for (int i = 0; i < variants.Count(); ++i)
      if (TVPage* variant = variants.GetPage(i)) apply(variant);
  }
  if (!recursive) return;
  TEPageList& subs = page->SubPages();
  for (int i = 0; i < subs.Count(); ++i)
    if (TEPage* sub = subs.GetItem(i)) ApplyToPageTree(sub, true, apply);
}

}  // namespace

TPageCommands::TPageCommands(TMainForm* form, TSiteCommands* sites) : QObject(form), form_(form), sites_(sites) {
  // The dialogs, the Shift test and the build are called through replaceable function members, so
  // they can be exchanged without touching the commands. These are the defaults.
  RunNewLanguage = [](TNewLanguageForm& d) { return d.exec() == QDialog::Accepted; };
  RunInput = [](TInputForm& d) { return d.exec() == QDialog::Accepted; };
  // queryKeyboardModifiers asks for the keys held at this moment, while keyboardModifiers would
  // give the state known from the last event.
  ShiftHeld = [] { return QGuiApplication::queryKeyboardModifiers().testFlag(Qt::ShiftModifier); };
  BuildPage = [](TEPage* page) { BuildSinglePage(page); };
}

TPageCommands::~TPageCommands() = default;

TProjectHandler* TPageCommands::controller() const {
  return form_->Controller();
}

// An action that does not exist counts as unchecked, here and in useSelectedTemplate.
bool TPageCommands::useParentTemplate() const {
  QAction* a = form_->Action("actPageUseParentTemplate");
  return a && a->isChecked();
}

bool TPageCommands::useSelectedTemplate() const {
  QAction* a = form_->Action("actPageUseSelectedTemplate");
  return a && a->isChecked();
}

void TPageCommands::refreshExplorer() {
  form_->Commands().UpdateExplorerActions();
}

// The dialog is made on first use and kept. Each later call fills its language list again, so
// callers must set the taken names and the name after calling this, as AddPageVariant does.
TNewLanguageForm& TPageCommands::NewLanguageForm() {
  if (!newLanguage_)
    newLanguage_ = new TNewLanguageForm(form_);
  else
    newLanguage_->FillLanguages();
  return *newLanguage_;
}

// Gives the marker "!parent" instead of a path, or an empty string when the parent has no file to
// serve as template. A site is judged by its template file, not by its own file. A variant is
// judged by the page that owns it.
std::string TPageCommands::parentTemplate(TEPage* parent) const {
  if (auto* site = dynamic_cast<TProjectSite*>(parent))
    return ProjectOrLibraryFileExists(SiteTemplateFile(site)) ? "!parent" : "";
  TEPage* templ = parent;
  if (templ && templ->IsAlternatePage()) templ = dynamic_cast<TEPage*>(templ->GetOwner());
  return templ && IsFileAt(PageFilePath(templ)) ? "!parent" : "";
}

// --- new pages ----------------------------------------------------------------------------------

TPageForm* TPageCommands::NewPage(const std::string& name, TEPage* parent, bool overwrite) {
  BusyGuard busy;
  TProjectHandler* c = controller();
  // Refuses to start while another page or a site is being created.
  if (!c || !c->Project() || CreatingPage || (sites_ && sites_->CreatingSite)) return nullptr;
  form_->SetExplorerVisible(true);
  auto* tree = qobject_cast<TExplorerTreeList*>(form_->ExplorerTreeList());
  if (tree && tree->IsEditing()) {
    ShowMessage("A new page can not be created while editing another page's name.", TMsgDlgType::mtError, "Error");
    if (QWidget* editor = tree->indexWidget(tree->currentIndex())) editor->setFocus();
    return nullptr;
  }
  const bool wasCreating = CreatingPage;
  CreatingPage = true;
  QMdiArea* area = form_->MdiArea();
  QPointer<TPageForm> window;
  // Runs on every way out below, by return or exception. It holds window by reference and so sees
  // the final value, and the QPointer keeps it from focusing a window that has died. CreatingPage
  // is restored before the command states are refreshed, so the refresh no longer sees a creation
  // in progress.
  struct TCleanUp {
    TPageCommands& p;
    QPointer<TPageForm>& window;
    QMdiArea* area;
    bool was;
    bool updates;
    ~TCleanUp() {
      area->setUpdatesEnabled(updates);
      if (window) window->setFocus();
      p.CreatingPage = was;
      p.form_->Commands().RefreshCommandStates(false);
      p.refreshExplorer();
    }
  } cleanUp{*this, window, area, wasCreating, OwnUpdatesEnabled(area)};

  // The parent is found in steps: the caller's page if it is in the project, else the selected
  // page, else the selected site, else the project's first site. A parent with a blank name also
  // falls through to the site. A variant ends the search with no page, since new pages are not put
  // below variants.
  if (!IsProjectNode(c->Project(), parent)) parent = SelectedPage(tree, false);
  if (parent && parent->IsAlternatePage()) return nullptr;
  if (!parent || Trim(parent->GetName()).empty()) parent = SelectedSite(tree);
  if (!parent) {
    TProject* project = c->Project();
    if (project->Sites().Count() == 0) return nullptr;
    parent = project->Sites().GetItem(0);
  }
  const bool creatingProject = form_->ProjectCommands().CreatingProject();
  // While a project is being created the parent's template is used whatever the actions say.
  // Otherwise GetSelectedTemplate decides, and it gives an empty string unless its own action is
  // checked.
  const std::string templ = creatingProject || useParentTemplate() ? parentTemplate(parent) : GetSelectedTemplate();
  TEPage* created = c->NewPage(parent, name, overwrite, templ);
  // No page at all is an error, whereas a page of another type than TVPage just gets no window.
  if (!created) throw EqxFatalException(kCreatePageError);
  auto* page = dynamic_cast<TVPage*>(created);
  if (!page) return nullptr;

  // Painting stays off while the window is built; the clean-up above puts the earlier setting
  // back.
  area->setUpdatesEnabled(false);
  window = new TPageForm(area);
  form_->AttachPageWindow(window);
  QMdiSubWindow* sub = area->addSubWindow(window);
  sub->setAttribute(Qt::WA_DeleteOnClose);
  DropSystemMenuShortcuts(sub);
  sub->show();
  area->setActiveSubWindow(sub);
  window->setFocus();
  window->FocusSelection();
  window->AttachPage(page);
  // window is a QPointer, so it reads as null here if AttachPage led to the form being destroyed.
  // Without this test the calls below could use a dead form.
  if (!window || !window->PageModel()) return window;
  window->SetPageName(page->GetName());
  // The window keeps the never-saved mark from now on.
  window->SetPageNew(page->IsNew());
  // This must follow the line above, which hands the page's mark to the window; in the reverse
  // order the window would always get false.
  page->SetNew(false);
  return window;
}

// Does nothing when the tree is hidden or the page has no node. The node is made current before
// StartRename, which is given no node of its own.
void TPageCommands::focusNodeForRename(TEPage* page) {
  auto* tree = qobject_cast<TExplorerTreeList*>(form_->ExplorerTreeList());
  TProjectExplorer* explorer = ProjectExplorerOf(controller());
  TExplorerNode* node = explorer ? explorer->NodeOf(page) : nullptr;
  if (!tree || !node || !tree->isVisible()) return;
  tree->scrollToItem(node);
  tree->setCurrentItem(node);
  tree->setFocus();
  tree->StartRename();
}

void TPageCommands::NewPageCommand() {
  // The null parent makes NewPage work from the tree's selection. The name is left empty because
  // the user types it in the node afterwards.
  TPageForm* window = NewPage("", nullptr, false);
  TProjectHandler* c = controller();
  if (window && c && window->PageModel() && IsProjectNode(c->Project(), window->PageModel()))
    focusNodeForRename(window->PageModel());
}

// --- opening ------------------------------------------------------------------------------------

TPageForm* TPageCommands::showExisting(TPageForm* window) {
  QMdiArea* area = form_->MdiArea();
  QMdiSubWindow* active = area->activeSubWindow();
  auto* sub = qobject_cast<QMdiSubWindow*>(window->parentWidget());
  if (!sub) {
    window->show();
    window->raise();
    return window;
  }
  // The shown window takes over the maximized state of the one it replaces. With a maximized
  // active window it opens maximized, otherwise normal. The active window was read at the top,
  // before anything here changes it.
  if (active && active->isMaximized())
    sub->showMaximized();
  else
    sub->showNormal();
  area->setActiveSubWindow(sub);
  sub->raise();
  return window;
}

TPageForm* TPageCommands::OpenPageWindow(TEPage* model) {
  BusyGuard busy;
  TProjectHandler* c = controller();
  auto* page = dynamic_cast<TVPage*>(model);
  if (!c || !c->Project() || !page || !IsProjectNode(c->Project(), page)) return nullptr;
  QMdiArea* area = form_->MdiArea();
  QPointer<TPageForm> window;
  // As in NewPage, this restores painting and focus on every way out, but there is no creation
  // flag to reset.
  struct TCleanUp {
    TPageCommands& p;
    QPointer<TPageForm>& window;
    QMdiArea* area;
    bool updates;
    ~TCleanUp() {
      area->setUpdatesEnabled(updates);
      if (window) window->setFocus();
      p.refreshExplorer();
    }
  } cleanUp{*this, window, area, OwnUpdatesEnabled(area)};
  area->setUpdatesEnabled(false);
  // A page gets at most one window through here. The assignment to window inside the return
  // matters: the clean-up focuses whatever window holds.
  if (auto* open = qobject_cast<TPageForm*>(FindPageFormOfNode(page))) return window = showExisting(open);

  try {
    window = new TPageForm(area);
    form_->AttachPageWindow(window);
    QMdiSubWindow* sub = area->addSubWindow(window);
    sub->setAttribute(Qt::WA_DeleteOnClose);
    DropSystemMenuShortcuts(sub);
    {
      // The "locked" attributes are removed before AttachPage loads the page into the window, with
      // the notification lock held only for this block. The failure path below repeats the
      // removal.
      TOMNotificationLock quiet;
      page->RemoveAttributeDeep("locked");
    }
    sub->show();
    area->setActiveSubWindow(sub);
    window->setFocus();
    window->FocusSelection();
    window->SetPageName(ExtractNameWithoutExt(page->GetName(), ".qxpa"));
    window->AttachPage(page);
    // The name set before loading is provisional. Once a model is attached its name replaces it,
    // provided the form still exists.
    if (window && window->PageModel()) window->SetPageName(window->PageModel()->GetName());
    // A form that is still there but did not load its page is closed through its frame.
    // WA_DeleteOnClose, set above, then frees both.
    if (window && !window->IsPageLoaded()) {
      FrameOf(window)->close();
      return nullptr;
    }
  } catch (...) {
    // Deletes the subwindow together with the form inside it, or just the form if the failure came
    // before addSubWindow. The QPointer then turns null and the clean-up skips the focus call.
    if (window) delete FrameOf(window);
    // The page may have left the project during the failed load, so membership is tested before
    // the page is touched. The exception then goes on to the caller.
    if (IsProjectNode(c->Project(), page)) {
      TOMNotificationLock quiet;
      page->RemoveAttributeDeep("locked");
      AfterElementsInserted(page->GetName(), {});
    }
    throw;
  }
  c->NotifyChanged(false);
  return window;
}

bool TPageCommands::recreatePageFile(TEPage* page, const std::string& file) {
  // No file is written outside the project folder. The caller treats false as the end of opening.
  if (!IsInsideProjectFolder(file, "creating new page")) return false;
  // A variant's file is made from its language alone and takes no template.
  if (page->IsAlternatePage()) {
    TBaseElement::EnsureElementId(page);
    return CreateLanguagePageFile(file, page->GetLanguage(), "", "");
  }
  std::string templ;
  // Follows the same choice as NewPage, but needs a real path here instead of the "!parent"
  // marker. If the owner is a variant, the page above it is used. A template file that does not
  // exist is dropped, so the page is made without one.
  if (form_->ProjectCommands().CreatingProject() || useParentTemplate()) {
    auto* owner = dynamic_cast<TEPage*>(page->GetOwner());
    if (owner && owner->IsAlternatePage()) owner = dynamic_cast<TEPage*>(owner->GetOwner());
    if (auto* site = dynamic_cast<TProjectSite*>(owner))
      templ = SiteTemplateFile(site);
    else if (owner)
      templ = GetPageFileName(owner);
    if (!templ.empty() && !ProjectOrLibraryFileExists(templ)) templ.clear();
  } else {
    templ = GetSelectedTemplate();
  }
  return CreatePageFileWithParent(file, templ, "", "", "", "");
}

TPageForm* TPageCommands::OpenSelectedPage() {
  TProjectHandler* c = controller();
  if (!c || !c->Project()) return nullptr;
  BusyGuard busy;
  auto* tree = qobject_cast<TExplorerTreeList*>(form_->ExplorerTreeList());
  TEPage* page = SelectedPage(tree, false);
  // A site template is not found by SelectedPage, so it is handled apart. It must still be the one
  // its site holds, and its file is ensured before a window is opened.
  if (!page && tree && IsSiteTemplateNode(tree->currentItem())) {
    auto* templ = dynamic_cast<TSiteTemplate*>(SelectedObject(tree));
    auto* site = templ ? dynamic_cast<TProjectSite*>(templ->GetOwner()) : nullptr;
    if (!site || site->GetSiteTemplate() != templ || !c->EnsureSiteTemplateFile(site)) return nullptr;
    if (auto* open = qobject_cast<TPageForm*>(FindPageFormOfNode(templ))) return showExisting(open);
    return OpenPageWindow(templ);
  }
  if (!page || !IsProjectNode(c->Project(), page)) return nullptr;
  if (auto* open = qobject_cast<TPageForm*>(FindPageFormOfNode(page))) return showExisting(open);

  const std::string file = PageFilePath(page);
  // When the file is missing the user decides. Confirming removes the page from the project and
  // opens nothing; declining recreates the file, and opening goes on only if that works.
  if (!IsFileAt(file)) {
    if (ConfirmRemoveMissingPage(ExtractFileTitle(file))) {
      c->RemovePage(page);
      return nullptr;
    }
    if (!recreatePageFile(page, file)) return nullptr;
  }
  TProjectExplorer* explorer = ProjectExplorerOf(c);
  TPageForm* window = nullptr;
  {
    // The update object lives only in this block, so the explorer update has ended before the node
    // is made current below.
    TExplorerUpdate update(c->Explorer());
    if (TExplorerNode* node = explorer ? explorer->NodeOf(page) : nullptr; node && tree && tree->isVisible())
      tree->scrollToItem(node);
    window = OpenPageWindow(page);
  }
  // Opening can change the project and the tree, so membership is tested again and the node is
  // looked up anew instead of reusing the earlier one.
  if (window && IsProjectNode(c->Project(), page) && explorer && tree)
    if (TExplorerNode* node = explorer->NodeOf(page)) tree->setCurrentItem(node);
  return window;
}

void TPageCommands::OpenCommonDefinitions() {
  TProjectHandler* c = controller();
  TProject* project = c ? c->Project() : nullptr;
  if (!project || project->Sites().Count() == 0) return;
  // Only the first site's data source page is opened, whatever is selected in the tree.
  TProjectSite* site = project->Sites().GetItem(0);
  if (!site || !site->GetDataSourcePage() || !c->EnsureDataSourcePageFile(site)) return;
  OpenPageWindow(site->GetDataSourcePage());
}

// --- save, save as, clone, close ------------------------------------------------------------------

bool TPageCommands::SaveActivePage() {
  TProjectHandler* c = controller();
  if (!c || !c->Project()) return false;
  BusyGuard busy;
  TPageForm* window = GetActivePageForm();
  // With no page window there is nothing to save, which counts as success. False means there is no
  // project or SavePage failed.
  if (!window) return true;
  bool saved = true;
  if (window->PageModel() && IsProjectNode(c->Project(), window->PageModel())) saved = window->SavePage();
  form_->Commands().UpdateSaveActions(window);
  return saved;
}

void TPageCommands::SaveActivePageAs() {
  TProjectHandler* c = controller();
  TPageForm* window = GetActivePageForm();
  if (!c || !c->Project() || !window || !window->PageModel() || !IsProjectNode(c->Project(), window->PageModel()))
    return;
  Swallowed([&] {
    // An open rename is ended first, and the queued events are processed so that its effects are
    // in place before the page is copied. CloneSelectedPage does the same.
    if (auto* tree = qobject_cast<TExplorerTreeList*>(form_->ExplorerTreeList())) tree->EndEditing();
    QCoreApplication::processEvents();
    TVPage* copy = c->SavePageAs(window->PageModel(), true);
    if (!copy) return;
    OpenPageWindow(copy);
    focusNodeForRename(copy);
  });
}

void TPageCommands::CloneSelectedPage() {
  TProjectHandler* c = controller();
  if (!c) return;
  Swallowed([&] {
    auto* tree = qobject_cast<TExplorerTreeList*>(form_->ExplorerTreeList());
    if (tree) tree->EndEditing();
    QCoreApplication::processEvents();
    auto* page = dynamic_cast<TVPage*>(SelectedPage(tree, false));
    if (!page) return;
    if (TVPage* clone = c->ClonePage(page, true)) focusNodeForRename(clone);
  });
}

// True also when no loaded page is active; false only when the window refused to close.
bool TPageCommands::CloseActivePage() {
  bool closed = true;
  if (TPageForm* window = IsActivePageLoaded() ? GetLastPageForm() : nullptr) closed = FrameOf(window)->close();
  refreshExplorer();
  return closed;
}

bool TPageCommands::CloseAllPages() {
  TProjectHandler* c = controller();
  form_->ClosingAllPages = true;
  // Cleared before and after the run, so a value set while these windows close does not carry over
  // from or into another run.
  if (c) c->NoToAllPages = false;
  bool all = true;
  const QList<QMdiSubWindow*> subs = form_->MdiArea()->subWindowList(QMdiArea::CreationOrder);
  // Closes from the newest to the oldest and stops at the first refusal. With windows A, B and C
  // opened in that order, C goes first, and if B refuses, both B and A stay open. The loop walks a
  // copy of the list, so closing does not disturb it.
  for (auto it = subs.rbegin(); it != subs.rend(); ++it) {
    if (!qobject_cast<TPageForm*>((*it)->widget())) continue;
    if (!(*it)->close()) {
      all = false;
      break;
    }
  }
  if (c) c->NoToAllPages = false;
  form_->ClosingAllPages = false;
  refreshExplorer();
  return all;
}

void TPageCommands::SaveNodePage() {
  auto* tree = form_->ExplorerTreeList();
  TEPage* page = SelectedPage(tree, true);
  // Works on the page selected in the tree, which need not be the active one. A page without an
  // open window is left alone.
  if (auto* window = qobject_cast<TPageForm*>(FindPageFormOfNode(page))) Swallowed([window] { window->SavePage(); });
}

void TPageCommands::CloseNodePage() {
  TEPage* page = SelectedPage(form_->ExplorerTreeList(), true);
  if (auto* window = qobject_cast<TPageForm*>(FindPageFormOfNode(page))) FrameOf(window)->close();
}

int TPageCommands::CountPageWindows() const {
  int count = 0;
  for (QMdiSubWindow* sub : form_->MdiArea()->subWindowList())
    if (qobject_cast<TPageForm*>(sub->widget())) ++count;
  return count;
}

bool TPageCommands::AnyOpenPageModified() const {
  // False while busy means "not checked", not "nothing modified".
  if (IsBusy()) return false;
  for (QMdiSubWindow* sub : form_->MdiArea()->subWindowList())
    if (auto* w = qobject_cast<TPageForm*>(sub->widget());
        w && !w->IsDestroying() && w->PageModel() && w->PageModel()->GetModified())
      return true;
  return false;
}

// --- remove and delete ----------------------------------------------------------------------------

bool TPageCommands::CanRemovePage(TEPage* page) {
  TProjectHandler* c = controller();
  if (!c || !c->Project() || !IsProjectNode(c->Project(), page)) return false;
  if (IsPageShownInWindow(page) || IsPageTreeOpen(page)) {
    ShowPageOpenWarning();
    return false;
  }
  auto* designer = dynamic_cast<TVPage*>(page);
  // A page with no subpages but one variant counts as having children; the variant itself never
  // does.
  const bool children =
      !page->IsAlternatePage() && (page->SubPages().Count() > 0 || (designer && designer->Alternates().Count() > 0));
  return !children || ConfirmRemovePageWithSubPages();
}

void TPageCommands::RemoveSelectedPage() {
  TProjectHandler* c = controller();
  TEPage* page = SelectedPage(form_->ExplorerTreeList(), false);
  if (c && page && CanRemovePage(page)) c->RemovePage(page);
  refreshExplorer();
}

void TPageCommands::DeleteSelectedPage() {
  TProjectHandler* c = controller();
  TEPage* page = SelectedPage(form_->ExplorerTreeList(), false);
  if (c && page && CanRemovePage(page)) c->DeletePage(page, true);
  refreshExplorer();
}

// --- variants -------------------------------------------------------------------------------------

void TPageCommands::AddPageVariant() {
  TProjectHandler* c = controller();
  if (!c || !c->Project() || !CheckSystemResources(10)) return;
  // The second argument differs from most other commands here, which pass false to SelectedPage.
  auto* page = dynamic_cast<TVPage*>(SelectedPage(form_->ExplorerTreeList(), true));
  if (!page) return;
  Swallowed([&] {
    TNewLanguageForm& d = NewLanguageForm();
    std::vector<std::string> taken;
    TVAltPageList& variants = page->Alternates();
    for (int i = 0; i < variants.Count(); ++i)
      if (TVPage* v = variants.GetPage(i)) {
        std::string name = Trim(ExtractNameWithoutExt(v->GetName(), ".qxpa"));
        // Variant names may start with "_."; a variant called "_.de" is reported to the dialog as
        // "de", the form in which names are compared there.
        if (StartsWithText(name, "_.")) name.erase(0, 2);
        taken.push_back(name);
      }
    d.SetTakenNames(taken);
    d.SetName("");
    if (!RunNewLanguage(d)) return;
    // Reached only when the dialog was accepted. Cancelling leaves just this body, and the refresh
    // below still runs.
    c->NewVariant(page, d.GetName(), d.GetSelectedLocale());
  });
  refreshExplorer();
}

// --- templates ------------------------------------------------------------------------------------

namespace {

// Strips the marks that SetSelectedTemplate writes in front of a path: every '*' and one leading
// '>'. For example " *>a.qxpa" becomes ">a.qxpa" and then "a.qxpa".
std::string CleanTemplate(std::string path) {
  path.erase(std::remove(path.begin(), path.end(), '*'), path.end());
  path = Trim(path);
  if (!path.empty() && path[0] == '>') path = Trim(path.substr(1));
  return path;
}

}  // namespace

// An empty path clears the selection. A path whose file does not exist, or whose check throws, is
// ignored and the earlier selection stays.
void TPageCommands::SetSelectedTemplate(const std::string& requested) {
  const std::string path = CleanTemplate(requested);
  bool exists = false;
  try {
    exists = !path.empty() && ProjectOrLibraryFileExists(path);
  } catch (const std::exception& e) {
    LogSwallowed(e);
  }
  if (!path.empty() && !exists) return;
  selectedTemplate_ = path;
  if (auto* field = qobject_cast<QLineEdit*>(form_->Commands().Actions().Control("CurrentTemplate")))
    field->setText(ToQString(ToDisplayPath(path)));
  TProjectHandler* c = controller();
  if (TProject* project = c ? c->Project() : nullptr) {
    // The project stores the path with the mode in front. For "a.qxpa" that is "*a.qxpa" with the
    // selected template in use, ">a.qxpa" with the parent's, and the bare path with neither. If
    // both actions are checked, '*' wins. An equal value is not set again.
    const std::string value = useSelectedTemplate() ? "*" + path : useParentTemplate() ? ">" + path : path;
    if (project->GetTemplate() != value) project->SetTemplate(value);
  }
}

// Gives the path only when its action is checked and the file exists. A missing file does not
// clear selectedTemplate_, so the choice works again once the file is back.
std::string TPageCommands::GetSelectedTemplate() {
  selectedTemplate_ = CleanTemplate(selectedTemplate_);
  TProjectHandler* c = controller();
  if (!c || !c->Project() || !useSelectedTemplate() || selectedTemplate_.empty()) return "";
  try {
    return ProjectOrLibraryFileExists(selectedTemplate_) ? selectedTemplate_ : "";
  } catch (const std::exception& e) {
    LogSwallowed(e);
    return "";
  }
}

void TPageCommands::SelectAsTemplate() {
  TProjectHandler* c = controller();
  QTreeWidget* tree = form_->ExplorerTreeList();
  if (!c || !tree || IsVariantPageNode(tree->currentItem())) return;
  TEPage* page = SelectedPage(tree, false);
  if (!page || !IsProjectNode(c->Project(), page)) return;
  const std::string file = GetPageFileName(page);
  if (!ProjectOrLibraryFileExists(file)) return;
  // Both checks are set before SetSelectedTemplate, because it reads them to choose the mark it
  // stores.
  form_->Action("actPageUseSelectedTemplate")->setChecked(true);
  form_->Action("actPageUseParentTemplate")->setChecked(false);
  SetSelectedTemplate(file);
  refreshExplorer();
}

void TPageCommands::ToggleUseSelectedTemplate() {
  // The action's check has already turned.
  if (useSelectedTemplate()) form_->Action("actPageUseParentTemplate")->setChecked(false);
  // Passing the current path again rewrites the project's value with the mark for the new mode, so
  // "a.qxpa" turns into "*a.qxpa" when the action was just checked.
  SetSelectedTemplate(selectedTemplate_);
  refreshExplorer();
}

void TPageCommands::ToggleUseParentTemplate() {
  // The two template modes exclude each other, but unchecking one does not check the other, so
  // both can be off.
  if (useParentTemplate()) form_->Action("actPageUseSelectedTemplate")->setChecked(false);
  SetSelectedTemplate(selectedTemplate_);
  refreshExplorer();
}

// --- page settings --------------------------------------------------------------------------------

void TPageCommands::ToggleBuildInclusion(bool recursive) {
  TProjectHandler* c = controller();
  QTreeWidget* tree = form_->ExplorerTreeList();
  QTreeWidgetItem* focused = tree ? tree->currentItem() : nullptr;
  if (!c || !c->Project() || !focused || IsSiteTemplateNode(focused) || IsDataSourcePageNode(focused)) return;
  TEPage* page = SelectedPage(tree, false);
  if (!page || !IsProjectNode(c->Project(), page)) return;
  Swallowed([&] {
    // The new value is taken once from the selected page and given to every page visited. A
    // subtree with mixed settings therefore ends up uniform instead of each page being flipped.
    const bool generate = !page->GetGenerate();
    TProjectExplorer* explorer = ProjectExplorerOf(c);
    ApplyToPageTree(page, recursive, [&](TEPage* p) {
      p->SetGenerate(generate);
      TExplorerNode* node = explorer ? explorer->NodeOf(p) : nullptr;
      // Walks up from the page's node to see whether it is the current node or lies below it; only
      // those images are refreshed. below can be true only when a node was found, so explorer is
      // not null in the call.
      bool below = node == focused;
      for (QTreeWidgetItem* up = node; up && !below; up = up->parent()) below = up == focused;
      if (below) explorer->RefreshPageNodeImage(p, p->IsAjaxSourcePage(), generate ? 1 : 0);
    });
    // The text offers the next step, so a page just included shows "Exclude from Build".
    form_->Action("actPageCanGenerate")->setText(generate ? "Exclude from Build" : "Include in Build");
  });
  form_->Commands().UpdateSaveActions();
}

void TPageCommands::EditGenerationPrecondition() {
  TProjectHandler* c = controller();
  QTreeWidget* tree = form_->ExplorerTreeList();
  if (!c || !c->Project() || !tree || !tree->currentItem()) return;
  TInputForm& d = InputForm();
  d.setWindowTitle("Generation precondition");
  // Folders have a precondition of their own but are not pages, so they are handled before the
  // page lookup. In both cases cancelling changes nothing, and text of blanks only is stored as
  // empty.
  if (auto* folder = dynamic_cast<TEFolder*>(SelectedObject(tree)); folder && IsFolderNode(tree->currentItem())) {
    d.SetPrompt(Format("Type your generation precondition for \"%s\".", FromQString(tree->currentItem()->text(0))));
    d.SetText(folder->GetGenPrecondition());
    if (!RunInput(d)) return;
    folder->SetGenPrecondition(Trim(d.GetText()));
    c->SetProjectModified(true);
    return;
  }
  TEPage* page = SelectedPage(tree, false);
  if (!page || IsDataSourcePageNode(tree->currentItem()) || !IsProjectNode(c->Project(), page)) return;
  d.SetPrompt(Format("Type your generation precondition for \"%s\".", GetPageCaptionPath(page)));
  d.SetText(page->GetGenPrecondition());
  if (!RunInput(d)) return;
  page->SetGenPrecondition(Trim(d.GetText()));
  c->SetProjectModified(true);
}

void TPageCommands::BuildSelectedPage() {
  if (!controller()) return;
  TEPage* page = SelectedPage(form_->ExplorerTreeList(), false);
  if (page) Swallowed([&] { BuildPage(page); });
}

void TPageCommands::SetSelectedPageStatus(int status) {
  TProjectHandler* c = controller();
  QTreeWidget* tree = form_->ExplorerTreeList();
  // The flag is up while the state and the node's text are being changed, so a call that arrives
  // in the meantime returns here.
  if (ChangingPageState || !c || !c->Project() || !tree) return;
  QTreeWidgetItem* node = tree->currentItem();
  auto* page = IsPageNode(node) ? dynamic_cast<TEPage*>(NodeObject(node)) : nullptr;
  if (!page || !IsProjectNode(c->Project(), page)) return;
  ChangingPageState = true;
  Swallowed([&] {
    if (page->GetPageState() != status) {
      page->SetPageState(status);
      node->setText(2, QString::number(status));
      tree->viewport()->update(tree->visualItemRect(node));
    }
  });
  ChangingPageState = false;
  form_->Commands().UpdateSaveActions();
}

void TPageCommands::ToggleReadOnly() {
  TProjectHandler* c = controller();
  QTreeWidget* tree = form_->ExplorerTreeList();
  QTreeWidgetItem* node = tree ? tree->currentItem() : nullptr;
  if (!c || c->Opening || !c->Project() || !node) return;
  const int kind = GetNodeKind(node);
  const bool projectNode = kind == nkProject;
  if (!projectNode && kind != nkPage && kind != nkVariantPage && kind != nkSite && kind != nkSiteTemplate &&
      kind != nkDataSourcePage)
    return;
  Swallowed([&] {
    const std::string file = NodeFileName(node, c);
    if (!IsFileAt(file)) return;
    const bool heldProject = projectNode && c->ProjectFileHandle() > 0;
    bool readOnly = IsReadOnlyFile(file, !heldProject);
    if (kind == nkSite || projectNode) {
      // An existing snapshot is dropped before the attribute changes and taken again afterwards,
      // so it reflects the changed file. A file without one does not gain one.
      const bool hadSnapshot = c->FindSnapshot(file) >= 0;
      if (hadSnapshot) c->RemoveSnapshot(file);
      // The handler's own handle on the project file is released for the change and reopened
      // below, after the read-only flag and caption have been updated.
      if (projectNode) c->ReleaseProjectFileHandle();
      // If the change fails, the state is read back from the file, so the flag and the action's
      // check follow what the file really is.
      if (!SetFileReadOnly(file, !readOnly, readOnly)) readOnly = IsReadOnlyFile(file, false);
      if (projectNode) {
        c->SetProjectReadOnly(readOnly);
        form_->UpdateCaption(c->GetProjectFileName());
        c->ReopenProjectFileHandle();
      }
      if (hadSnapshot) c->SnapshotFile(file);
    } else {
      auto* window = qobject_cast<TPageForm*>(FindPageFormOfNode(dynamic_cast<TEPage*>(NodeObject(node))));
      // The watch is suspended during the change, and the new snapshot is taken before it resumes,
      // so it starts from the file as changed here.
      if (window) window->SuspendFileWatch();
      if (!SetFileReadOnly(file, !readOnly, readOnly)) readOnly = IsReadOnlyFile(file, false);
      if (window) {
        window->SnapshotPageFile();
        window->ResumeFileWatch();
      }
    }
    QAction* action = form_->Action("actFileResetReadonly");
    action->setChecked(readOnly);
  });
}

void TPageCommands::PreviewActivePage(int browser) {
  TProjectHandler* c = controller();
  if (!c || !CheckSystemResources(10)) return;
  // A negative index, meaning no browser was found, becomes 0.
  c->SetBrowserChoice(browser < 0 ? 0 : browser);
  std::string output;
  form_->GeneratePreview(true, output);
}

// --- the main window's part -----------------------------------------------------------------------

TPageCommands* InstallPageCommands(TMainForm& form, TSiteCommands* sites) {
  auto* p = new TPageCommands(&form, sites);
  TMainForm* f = &form;
  TMainActions& a = form.Commands().Actions();
  // Wraps each command so that a std::exception goes to the form's handler instead of escaping
  // into Qt's event loop, which does not support that. The raw pointers rely on the command object
  // being a child of the form.
  const auto bind = [&a, f](const char* name, std::function<void()> run) {
    a.SetHandler(name, [f, run = std::move(run)] {
      try {
        run();
      } catch (const std::exception& e) {
        f->SystemEventsException(e);
      }
    });
  };
  bind("actFileNewPage1", [p] { p->NewPageCommand(); });
  bind("actFileOpenPage1", [p] { p->OpenSelectedPage(); });
  bind("actProjectOpenSiteTemplate", [p] { p->OpenSelectedPage(); });
  bind("actProjectOpenDataSourcePage", [p] { p->OpenSelectedPage(); });
  bind("actProjectEditDatasources1", [p] { p->OpenCommonDefinitions(); });
  bind("actFileSavePage1", [p] { p->SaveActivePage(); });
  bind("actFileSavePageAs1", [p] { p->SaveActivePageAs(); });
  bind("actFileClonePage1", [p] { p->CloneSelectedPage(); });
  bind("actFileClosePage1", [p] { p->CloseActivePage(); });
  bind("actFileCloseAllPages1", [p] { p->CloseAllPages(); });
  bind("actFileRemovePage1", [p] { p->RemoveSelectedPage(); });
  bind("actFileDeletePage1", [p] { p->DeleteSelectedPage(); });
  bind("actTreeSavePage1", [p] { p->SaveNodePage(); });
  bind("actTreeClosePage1", [p] { p->CloseNodePage(); });
  bind("actTreeSavePageAs1", [] {});
  bind("actPageAddAltLanguage", [p] { p->AddPageVariant(); });
  bind("actPageEditAltLangs", [] {});
  bind("actPageAltLanguagesList", [] {});
  bind("actPageSelectAsTemplate", [p] { p->SelectAsTemplate(); });
  bind("actPageUseSelectedTemplate", [p] { p->ToggleUseSelectedTemplate(); });
  bind("actPageUseParentTemplate", [p] { p->ToggleUseParentTemplate(); });
  bind("actPageClearSelectedTemplate", [p] { p->SetSelectedTemplate(""); });
  // Shift is read when the action fires, not at binding; holding it includes the subpages.
  bind("actPageCanGenerate", [p] { p->ToggleBuildInclusion(p->ShiftHeld()); });
  bind("actPageGenerationCase", [p] { p->EditGenerationPrecondition(); });
  bind("actPageBuildPage", [p] { p->BuildSelectedPage(); });
  bind("actFileResetReadonly", [p] { p->ToggleReadOnly(); });
  bind("actPreviewInDefaultBrowser1", [p] { p->PreviewActivePage(BrowsersList().DefaultIndex()); });
  static const char* const kStatus[] = {"PageStatusCompleted", "PageStatusUnderConstruction", "PageStatusNeedsReview",
                                        "PageStatusOutOfDate"};
  // The array position is the status number stored in the page, so "PageStatusNeedsReview" sets 2.
  // Reordering the names would change what gets stored. With p as context, the connections end
  // when p is destroyed.
  for (int i = 0; i < 4; ++i)
    if (QAction* item = a.Item(kStatus[i]))
      QObject::connect(item, &QAction::triggered, p, [p, i] { p->SetSelectedPageStatus(i); });

  if (sites) {
    // Gives the site commands the other half of the mutual check in NewPage, and a way to create a
    // page below a given site. They get the page's model, or null if no window came about.
    sites->CreatingPage = [p] { return p->CreatingPage; };
    sites->NewPage = [p](TProjectSite* site, const std::string& name) -> TEPage* {
      TPageForm* window = p->NewPage(name, site, false);
      return window ? window->PageModel() : nullptr;
    };
  }
  TMainFormHooks& hooks = form.Hooks();
  // A hook that is already set is kept.
  if (!hooks.SetSelectedTemplate) hooks.SetSelectedTemplate = [p](const std::string& t) { p->SetSelectedTemplate(t); };
  // A wizard's "BUILD_PAGE" after a library drop: the page it went onto is built and deployed.
  InsertionHost().BuildActivePage = [p] {
    if (TVPage* page = ActivePageModel()) p->BuildPage(page);
    DeployHostAfterServerStart();
  };
  // The callback above holds a raw pointer to p in an object that outlives it, so it is cleared
  // when p goes.
  QObject::connect(p, &QObject::destroyed, [] { InsertionHost().BuildActivePage = nullptr; });
  return p;
}

}  // namespace qx
