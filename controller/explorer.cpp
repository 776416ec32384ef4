/*
 * Keeps a tree widget in step with the project's object model. Each linked object and its row
 * point at each other, and NodeOf accepts the link only while the row is known to be alive and
 * both sides agree. Changes run inside nested update brackets that collect the parents whose
 * children changed; the outermost end sorts them and applies the one pending focus. The methods
 * that walk the model create missing rows through the plain builders and link them, while removal
 * unlinks a whole subtree before deleting it. Renaming and dropping a page change the file on disk
 * first and the model after it.
 */
#include "controller/explorer.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QTreeWidget>
#include <functional>
#include <vector>

#include "controller/controllermessages.h"
#include "controller/membership.h"
#include "designer/pageform.h"
#include "foundation/eventlog.h"
#include "foundation/exceptions.h"
#include "foundation/format.h"
#include "foundation/nativepath.h"
#include "foundation/pathfuncs.h"
#include "foundation/projectutils.h"
#include "foundation/qtstring.h"
#include "foundation/strutils.h"
#include "model/page.h"
#include "model/serveritemtypes.h"
#include "pagemodel/project.h"
#include "pagemodel/sitepages.h"
#include "pagemodel/vpage.h"

namespace qx {

namespace {

constexpr int kCaptionColumn = 0;
// Hidden, like the state column. It holds the folder's own name, which can differ from the caption
// shown.
constexpr int kFolderColumn = 1;
constexpr int kStateColumn = 2;

// Zero and negative states show as blank text.
QString StateText(int state) {
  return state > 0 ? QString::number(state) : QString();
}

// The caption of a folder node: folders directly in a site that carry a
// server item type's name show the type's caption.
std::string FolderCaption(const TEFolder* folder) {
  // For a folder directly in a site, one leading colon is dropped before the lookup, so ":name" is
  // searched as "name". An unknown type or an empty type caption falls through to the folder's own
  // caption.
  if (dynamic_cast<const TProjectSite*>(folder->GetOwner())) {
    std::string name = folder->GetName();
    if (!name.empty() && name.front() == ':') name.erase(0, 1);
    if (const TServerItemType* type = ServerItemTypes().FindByName(name))
      if (!type->Caption().empty()) return type->Caption();
  }
  return folder->GetCaption();
}

bool IsFileAt(const std::string& studioPath) {
  return QFileInfo(ToQString(ToNativePath(studioPath))).isFile();
}

// Logs "An error occurred while <what>" with the path that was refused.
void ReportOutside(const std::string& what, const std::string& path) {
  GetEventHandler()->AddEvent(
      Format("An error occurred while %s: \"%s\" lies outside the project folder.", what, ToDisplayPath(path)), 3);
}

}  // namespace

// The tree may be null: the brackets and the node builders then return at once.
TProjectExplorer::TProjectExplorer(TProjectHandler* handler, QTreeWidget* tree) : handler_(handler), tree_(tree) {
  if (tree_) {
    tree_->setColumnCount(3);
    tree_->setIconSize(QSize(images_.Width(), images_.Height()));
    for (int c = 1; c < 3; ++c) tree_->setColumnHidden(c, true);
    // The nodes order themselves (TExplorerNode::operator<).
    tree_->setSortingEnabled(true);
    tree_->sortByColumn(0, Qt::AscendingOrder);
  }
}

TProjectExplorer::~TProjectExplorer() {
  // The nodes outlive this explorer only inside a tree that goes too; they
  // must not report back to it.
  std::vector<TExplorerNode*> nodes(live_.begin(), live_.end());
  // The copy above keeps the nodes reachable once the set is emptied. Both live_ and root_ are
  // cleared before any node is detached or deleted, so nothing called meanwhile finds them here.
  live_.clear();
  TExplorerNode* root = root_;
  root_ = nullptr;
  for (TExplorerNode* node : nodes) node->Detach();
  if (tree_ && root) {
    const int index = tree_->indexOfTopLevelItem(root);
    // Taking the item out of the tree hands it over to the caller, so it is deleted here; its
    // children go with it.
    if (index >= 0) delete tree_->takeTopLevelItem(index);
  }
}

// Each place that may hold the pointer has to forget it. A row left in unsorted_ or pendingFocus_
// would be sorted or focused by EndUpdate after its memory is gone.
void TProjectExplorer::NodeDestroyed(TExplorerNode* node) {
  live_.erase(node);
  unsorted_.erase(node);
  if (node == pendingFocus_) pendingFocus_ = nullptr;
  if (node == root_) root_ = nullptr;
}

bool TProjectExplorer::active() const {
  return tree_ && handler_ && handler_->Project();
}

TExplorerNode* TProjectExplorer::NodeOf(const TOMNode* object) const {
  if (!object) return nullptr;
  auto* node = static_cast<TExplorerNode*>(object->ExplorerRow());
  // The alive test comes first because the stored pointer may belong to a deleted row, and calling
  // Object() on that would read freed memory. The second test refuses a row that has since been
  // given to another object.
  return alive(node) && node->Object() == object ? node : nullptr;
}

// Sets both directions together, as NodeOf needs both. AddPageNode also calls it for rows it
// merely found again.
void TProjectExplorer::link(TExplorerNode* node, TOMNode* object) {
  if (!node || !object) return;
  node->SetObject(object);
  object->SetExplorerRow(node);
}

// Deleting a QTreeWidgetItem deletes its children too, so the whole subtree is unlinked first.
// Otherwise the objects below would keep pointers to rows that are gone.
void TProjectExplorer::freeNode(TExplorerNode* node) {
  if (!alive(node)) return;
  std::function<void(QTreeWidgetItem*)> unlink = [&](QTreeWidgetItem* item) {
    if (TExplorerNode* n = AsExplorerNode(item)) {
      // removeNodeOf checks this flag, so a removal arriving for this row while it goes down is
      // ignored.
      n->Deleting = true;
      // Cleared only when the object still points at this row; a link to a newer row stays.
      if (TOMNode* object = n->Object(); object && object->ExplorerRow() == n) object->SetExplorerRow(nullptr);
      n->SetData(0);
    }
    for (int i = 0; i < item->childCount(); ++i) unlink(item->child(i));
  };
  unlink(node);
  if (node == root_) root_ = nullptr;
  delete node;
}

void TProjectExplorer::removeNodeOf(TOMNode* object) {
  if (!tree_) return;
  TExplorerNode* node = NodeOf(object);
  if (!node || node->Deleting) return;
  freeNode(node);
}

// The index is kept on the node beside the icon, because RefreshPageNodeImage later reads from it
// whether the page was excluded.
void TProjectExplorer::SetImage(TExplorerNode* node, int image) {
  if (!node) return;
  node->SetImageIndex(image);
  node->setIcon(kCaptionColumn, QIcon(images_.Pixmap(image)));
}

// A null parent puts the row at the top level. Either way the parent is noted for sorting, so call
// this inside an update bracket or the row waits for the next one to be sorted.
TExplorerNode* TProjectExplorer::newNode(QTreeWidgetItem* parent) {
  auto* node = new TExplorerNode(this);
  if (parent)
    parent->addChild(node);
  else
    tree_->addTopLevelItem(node);
  Unsorted(parent);
  return node;
}

// A null entry stands for the top level. As this is a set, adding a hundred children to one parent
// still costs one sort.
void TProjectExplorer::Unsorted(QTreeWidgetItem* parent) {
  unsorted_.insert(AsExplorerNode(parent));
}

// Direct children only: an object whose row hangs under another parent gives null, although NodeOf
// finds it.
TExplorerNode* TProjectExplorer::childWithObject(QTreeWidgetItem* parent, const TOMNode* object) const {
  TExplorerNode* node = NodeOf(object);
  return node && node->parent() == parent ? node : nullptr;
}

void TProjectExplorer::expandAndFocus(QTreeWidgetItem* parent) {
  // Opening a project adds many rows; none of them may pull the focus then. Within one bracket the
  // last parent noted wins.
  if (!parent || handler_->Opening || handler_->NoAutoExpand) return;
  // Done once the bracket ends: each expansion and focus lays the view out again.
  pendingFocus_ = AsExplorerNode(parent);
}

std::string TProjectExplorer::projectFolder() const {
  return PathOrganizer().ProjectDir();
}

// --- updates -----------------------------------------------------------------------------------

void TProjectExplorer::BeginUpdate() {
  if (!tree_) return;
  // Only the outermost bracket saves the state. A nested one would read the false set here and
  // leave the tree frozen at the end.
  if (updateCount_++ == 0) {
    updatesWere_ = tree_->updatesEnabled();
    tree_->setUpdatesEnabled(false);
  }
}

void TProjectExplorer::EndUpdate() {
  // An end without a beginning is ignored, so the count cannot fall below zero.
  if (!tree_ || updateCount_ == 0) return;
  if (--updateCount_ == 0) {
    // One sort per parent whose children changed, not one per node; the
    // tree's own sorting would wait for the event loop.
    std::unordered_set<TExplorerNode*> parents;
    // Swapped out, so the set is already empty for whatever gets noted from here on.
    parents.swap(unsorted_);
    if (parents.count(nullptr)) {
      // Sorts the whole tree downwards from the top, which covers the other parents noted.
      tree_->sortItems(0, Qt::AscendingOrder);
    } else {
      for (TExplorerNode* parent : parents) {
        // A parent below another one that is sorted goes with it.
        bool covered = false;
        // sortChildren goes down through the subtree. When a site and one of its pages are both
        // noted, sorting the site is enough and the page is skipped.
        for (QTreeWidgetItem* p = parent->parent(); p && !covered; p = p->parent())
          covered = parents.count(AsExplorerNode(p)) > 0;
        if (!covered && alive(parent)) parent->sortChildren(0, Qt::AscendingOrder);
      }
    }
    // Comes after the sorting, when the rows stand at their final places. The row may have been
    // deleted within the bracket, hence the alive test.
    if (TExplorerNode* focus = pendingFocus_; alive(focus)) {
      focus->setExpanded(true);
      tree_->setCurrentItem(focus);
    }
    pendingFocus_ = nullptr;
    // Puts back the saved value rather than true, so a tree that was already frozen by its owner
    // stays so.
    tree_->setUpdatesEnabled(updatesWere_);
  }
}

// --- builders ----------------------------------------------------------------------------------

TExplorerNode* TProjectExplorer::AddSiteNode(QTreeWidgetItem* parent, const std::string& caption) {
  if (!tree_ || !parent) return nullptr;
  TExplorerNode* node = newNode(parent);
  node->setText(kCaptionColumn, ToQString(caption));
  SetImage(node, eiSite);
  parent->setExpanded(true);
  return node;
}

TExplorerNode* TProjectExplorer::AddTemplateNode(QTreeWidgetItem* parent, int state) {
  if (!tree_ || !parent) return nullptr;
  TExplorerNode* node = newNode(parent);
  node->setText(kCaptionColumn, "Site Template");
  node->setText(kStateColumn, StateText(state));
  SetImage(node, eiSiteTemplate);
  parent->setExpanded(true);
  return node;
}

TExplorerNode* TProjectExplorer::AddFolderNode(QTreeWidgetItem* parent, const std::string& caption,
                                               const std::string& name) {
  if (!tree_ || !parent) return nullptr;
  TExplorerNode* node = newNode(parent);
  node->setText(kCaptionColumn, ToQString(caption));
  node->setText(kFolderColumn, ToQString(name));
  SetImage(node, eiFolder);
  return node;
}

TExplorerNode* TProjectExplorer::AddFileNode(QTreeWidgetItem* parent, const std::string& name) {
  if (!tree_ || !parent) return nullptr;
  TExplorerNode* node = newNode(parent);
  node->setText(kCaptionColumn, ToQString(name));
  SetImage(node, eiFileItem);
  return node;
}

// The order of the tests sets the precedence: configuration, AJAX source, variant, plain page. A
// variant that is also a configuration page and not generated gets eiConfigPageExcluded.
int TProjectExplorer::PageImage(bool generate, bool configuration, bool ajaxSource, bool variant) {
  if (configuration) return generate ? eiConfigPage : eiConfigPageExcluded;
  if (ajaxSource) return generate ? eiAjaxPage : eiAjaxPageExcluded;
  if (variant) return generate ? eiVariant : eiVariantExcluded;
  return generate ? eiPage : eiPageExcluded;
}

TExplorerNode* TProjectExplorer::AddPageItemNode(QTreeWidgetItem* parent, const std::string& name, int state,
                                                 bool ajaxSource, bool configuration, bool generate, bool variant) {
  if (!tree_) return nullptr;
  // A page may stand at the top level without a parent, but a variant needs the row of its page.
  if (!parent && variant) return nullptr;
  TExplorerNode* node = newNode(parent);
  node->setText(kCaptionColumn, ToQString(PageItemCaption(name)));
  node->setText(kStateColumn, StateText(state));
  SetImage(node, PageImage(generate, configuration, ajaxSource, variant));
  expandAndFocus(parent);
  return node;
}

TExplorerNode* TProjectExplorer::AddElementNode(QTreeWidgetItem* parent, const std::string& text, int image) {
  if (!tree_ || !parent) return nullptr;
  TExplorerNode* node = newNode(parent);
  node->setText(kCaptionColumn, ToQString(Trim(text)));
  SetImage(node, image);
  return node;
}

TExplorerNode* TProjectExplorer::AddCommonDefinitionsNode(QTreeWidgetItem* parent, int count) {
  if (!tree_ || !parent) return nullptr;
  TExplorerUpdate update(*this);
  TExplorerNode* node = newNode(parent);
  node->setText(kCaptionColumn, "Common Definitions");
  node->setText(kStateColumn, StateText(count));
  SetImage(node, eiCommonDefinitions);
  if (node->childCount() > 0) node->child(0)->setExpanded(false);
  // Keyboard focus is taken only by a tree that is visible and enabled.
  if (tree_->isVisible() && tree_->isEnabled()) tree_->setFocus();
  return node;
}

// --- the project node --------------------------------------------------------------------------

void TProjectExplorer::ResetProjectRootNode() {
  if (!tree_) return;
  TExplorerUpdate update(*this);
  // A living root is kept and emptied instead of replaced, so pointers to it stay valid.
  if (!alive(root_)) {
    root_ = new TExplorerNode(this);
    tree_->insertTopLevelItem(0, root_);
  }
  // Read before the children go and put back at the end, so a reset does not fold the project.
  const bool expanded = root_->isExpanded();
  root_->setText(kCaptionColumn, "Project");
  root_->SetData(kProjectNodeData);
  SetImage(root_, eiProject);
  // The children are freed from the last to the first, so no sibling has to move up. A root
  // already being deleted is left alone, since freeNode is at work on it.
  if (!root_->Deleting) {
    while (root_->childCount() > 0) freeNode(AsExplorerNode(root_->child(root_->childCount() - 1)));
  }
  if (expanded) root_->setExpanded(true);
}

void TProjectExplorer::SetProjectNodeText(const std::string& text) {
  if (alive(root_)) root_->setText(kCaptionColumn, ToQString(text));
}

void TProjectExplorer::RemoveProjectNodes(TProject* project) {
  if (!tree_ || !project) return;
  if (alive(root_)) {
    TExplorerUpdate update(*this);
    // Element nodes first: their pages' nodes still stand while they go.
    std::vector<TExplorerNode*> elements;
    // Does not descend into element nodes. Elements nested in a collected one die with it, so
    // collecting them too would leave deleted pointers in the list.
    std::function<void(QTreeWidgetItem*)> collect = [&](QTreeWidgetItem* item) {
      for (int i = 0; i < item->childCount(); ++i) {
        QTreeWidgetItem* child = item->child(i);
        if (IsElementNode(child))
          elements.push_back(AsExplorerNode(child));
        else
          collect(child);
      }
    };
    collect(root_);
    for (TExplorerNode* e : elements) freeNode(e);
    while (alive(root_) && root_->childCount() > 0) freeNode(AsExplorerNode(root_->child(root_->childCount() - 1)));
    freeNode(root_);
  }
  root_ = nullptr;
  // The window caption is cleared even when there was no root node left to remove.
  if (handler_ && handler_->Host().UpdateCaption) handler_->Host().UpdateCaption("");
}

bool TProjectExplorer::SelectSiteNode(TProjectSite* site) {
  TExplorerNode* node = NodeOf(site);
  if (!node) return false;
  tree_->setCurrentItem(node);
  return true;
}

void TProjectExplorer::ScrollToTop() {
  if (tree_) tree_->scrollToTop();
}

// --- sites, pages, folders, files --------------------------------------------------------------

void TProjectExplorer::AddSiteNodes(TProjectSite* site) {
  if (!active() || !site || handler_->CheckingPass) return;
  // Sites of another project are ignored, and so is any site while the project node is missing.
  if (site->GetProject() != handler_->Project() || !alive(root_)) return;
  TExplorerUpdate update(*this);
  // Existing rows are reused here and below, so a repeated call fills in what is missing without
  // doubling anything.
  TExplorerNode* siteNode = childWithObject(root_, site);
  if (!siteNode) {
    siteNode = AddSiteNode(root_, site->GetCaption());
    link(siteNode, site);
  }
  if (TSiteTemplate* tpl = site->GetSiteTemplate()) {
    TExplorerNode* node = childWithObject(siteNode, tpl);
    if (!node) {
      node = AddTemplateNode(siteNode, tpl->GetPageState());
      link(node, tpl);
    }
    TVAltPageList& variants = tpl->Alternates();
    for (int i = 0; i < variants.Count(); ++i) AddPageNode(tpl, variants.GetItem(i));
  }
  if (TDataSourcePage* dsp = site->GetDataSourcePage()) {
    TExplorerNode* node = childWithObject(siteNode, dsp);
    if (!node) {
      node = AddCommonDefinitionsNode(siteNode, dsp->GetPageState());
      link(node, dsp);
    }
  }
  TEPageList& pages = site->SubPages();
  for (int i = 0; i < pages.Count(); ++i) AddPageNode(site, pages.GetItem(i));
  TEFolderList& folders = site->Folders();
  for (int i = 0; i < folders.Count(); ++i) AddFolderNodes(site, folders.GetItem(i));
  TFileItemList& files = site->FileItems();
  for (int i = 0; i < files.Count(); ++i) AddFileItemNode(site, files.GetItem(i));
}

void TProjectExplorer::AddPageNode(TOMNode* parent, TEPage* page) {
  if (!active() || !page || handler_->CheckingPass || handler_->Loading) return;
  TExplorerUpdate update(*this);
  // Variants take a shorter way: they hang under the row of the page given as parent, and their
  // own subpages and files are not walked.
  if (page->IsAlternatePage()) {
    TExplorerNode* parentNode = NodeOf(parent);
    if (!parentNode) return;
    TExplorerNode* node = childWithObject(parentNode, page);
    if (!node)
      node = AddPageItemNode(parentNode, page->GetName(), page->GetPageState(), page->IsAjaxSourcePage(),
                             page->IsConfigPage(), page->GetGenerate(), true);
    link(node, page);
    return;
  }
  TExplorerNode* parentNode = nullptr;
  // The project stands for the root row, and a page for its own row. Any other kind of parent
  // gives no row, and the page is left out.
  if (parent == handler_->Project())
    parentNode = ProjectRootNode();
  else if (dynamic_cast<TEPage*>(parent))
    parentNode = NodeOf(parent);
  if (!parentNode) return;
  // Tested before the search for a child, which would miss a row under the old parent and lead to
  // a second row for the same page.
  if (TExplorerNode* existing = NodeOf(page); existing && existing->parent() != parentNode) {
    // The page moved: its node (with its children) goes along.
    if (QTreeWidgetItem* oldParent = existing->parent())
      oldParent->removeChild(existing);
    else
      tree_->takeTopLevelItem(tree_->indexOfTopLevelItem(existing));
    parentNode->addChild(existing);
    // The new parent alone needs sorting; taking a row out leaves the order of the old siblings
    // intact.
    Unsorted(parentNode);
    return;
  }
  TExplorerNode* node = childWithObject(parentNode, page);
  if (!node)
    node = AddPageItemNode(parentNode, page->GetName(), page->GetPageState(), page->IsAjaxSourcePage(),
                           page->IsConfigPage(), page->GetGenerate(), false);
  // Has to come before the loops below: the calls for variants, subpages and files find this row
  // through NodeOf(page).
  link(node, page);
  if (auto* vpage = dynamic_cast<TVPage*>(page)) {
    TVAltPageList& variants = vpage->Alternates();
    for (int i = 0; i < variants.Count(); ++i) AddPageNode(vpage, variants.GetItem(i));
  }
  TEPageList& subs = page->SubPages();
  for (int i = 0; i < subs.Count(); ++i) AddPageNode(page, subs.GetItem(i));
  TFileItemList& files = page->FileItems();
  for (int i = 0; i < files.Count(); ++i) AddFileItemNode(page, files.GetItem(i));
}

void TProjectExplorer::AddFolderNodes(TOMNode* parent, TEFolder* folder) {
  if (!active() || !folder) return;
  TExplorerNode* parentNode = NodeOf(parent);
  if (!parentNode) return;
  TExplorerUpdate update(*this);
  TExplorerNode* node = childWithObject(parentNode, folder);
  if (!node) {
    node = AddFolderNode(parentNode, FolderCaption(folder), folder->GetName());
    // Linked before descending, because the calls for subfolders and files look up their parent
    // row by this folder.
    link(node, folder);
  }
  TEFolderList& subs = folder->SubFolders();
  for (int i = 0; i < subs.Count(); ++i) AddFolderNodes(folder, subs.GetItem(i));
  TFileItemList& files = folder->Items();
  for (int i = 0; i < files.Count(); ++i) AddFileItemNode(folder, files.GetItem(i));
}

void TProjectExplorer::AddFileItemNode(TOMNode* parent, TFileItem* item) {
  if (!active() || !item) return;
  TExplorerNode* parentNode = NodeOf(parent);
  // A file that already has a row here is left as it is; its caption is not refreshed.
  if (!parentNode || childWithObject(parentNode, item)) return;
  TExplorerUpdate update(*this);
  link(AddFileNode(parentNode, item->GetName()), item);
}

void TProjectExplorer::AddElementNode(TOMNode* parent, TOMNode* element) {
  if (!active() || !element) return;
  TExplorerNode* parentNode = NodeOf(parent);
  if (!parentNode || childWithObject(parentNode, element)) return;
  TExplorerUpdate update(*this);
  // With -1 as default, an element without an icon file gets the picture of its kind.
  link(AddElementNode(parentNode, element->GetName(), ElementIconIndex(element, -1)), element);
}

// Objects that are not elements get the default back unchanged, even when it is negative.
int TProjectExplorer::ElementIconIndex(TOMNode* element, int defaultIndex) {
  auto* e = dynamic_cast<TBaseElement*>(element);
  if (!e) return defaultIndex;
  return images_.ElementIconIndex(e, defaultIndex);
}

// --- renaming ----------------------------------------------------------------------------------

void TProjectExplorer::SetSiteNodeText(TProjectSite* site, const std::string& text) {
  TExplorerUpdate update(*this);
  if (TExplorerNode* node = NodeOf(site)) {
    node->setText(kCaptionColumn, ToQString(text));
    // The new text can change the place among the siblings, so the parent is noted for sorting.
    Unsorted(node->parent());
  }
}

void TProjectExplorer::SetFolderNodeText(TEFolder* folder, const std::string& text) {
  TExplorerUpdate update(*this);
  if (TExplorerNode* node = NodeOf(folder)) {
    // Directly in a site the given text is passed over and the caption is worked out from the
    // folder itself, so the folder must already carry its new name when this is called.
    const bool inSite = dynamic_cast<TProjectSite*>(folder->GetOwner()) != nullptr;
    node->setText(kCaptionColumn, ToQString(inSite ? FolderCaption(folder) : text));
    Unsorted(node->parent());
    node->setText(kFolderColumn, ToQString(folder->GetName()));
  }
}

void TProjectExplorer::SetElementNodeText(TOMNode* element, const std::string& text) {
  TExplorerUpdate update(*this);
  if (TExplorerNode* node = NodeOf(element)) {
    node->setText(kCaptionColumn, ToQString(Trim(text)));
    Unsorted(node->parent());
  }
}

void TProjectExplorer::SetPageNodeText(TEPage* page, const std::string& newFileName) {
  TExplorerNode* node = NodeOf(page);
  if (!node) return;
  {
    // The inner block ends the bracket before the form and the hook run, so they meet a tree that
    // is sorted and painting again.
    TExplorerUpdate update(*this);
    node->setText(kCaptionColumn, ToQString(ExtractFileTitle(newFileName)));
    Unsorted(node->parent());
  }
  if (QWidget* window = FindPageFormOfNode(page)) {
    if (auto* form = qobject_cast<TPageForm*>(window)) form->SetPageName(ExtractFileTitle(newFileName));
    // Called for any window found for the page, whether or not it is a TPageForm.
    if (hooks_.PageRenamed) hooks_.PageRenamed(window, ExtractFileTitle(newFileName));
  }
}

// --- removal -----------------------------------------------------------------------------------

void TProjectExplorer::SiteNodeRemoved(TOMNode*, TOMNode* site) {
  removeNodeOf(site);
}

void TProjectExplorer::PageNodeRemoved(TOMNode*, TOMNode* page) {
  if (!NodeOf(page)) return;
  // The property editor has to let go of the page while its row still stands. A page without a row
  // never gets this far.
  if (hooks_.ReleaseFromPropertyEditor) hooks_.ReleaseFromPropertyEditor(page);
  removeNodeOf(page);
}

void TProjectExplorer::FolderNodeRemoved(TOMNode*, TOMNode* folder) {
  removeNodeOf(folder);
}

void TProjectExplorer::FileNodeRemoved(TOMNode*, TOMNode* item) {
  removeNodeOf(item);
}

void TProjectExplorer::ElementNodeRemoved(TOMNode* element) {
  removeNodeOf(element);
}

// A generate of 0 means excluded, -1 keeps the present state, and other values mean generated.
void TProjectExplorer::RefreshPageNodeImage(TEPage* page, bool ajaxSource, int generate) {
  TExplorerNode* node = NodeOf(page);
  if (!node) return;
  bool generated = generate != 0;
  if (generate == -1) {
    // The state is read back from the picture shown. A variant row at eiVariantExcluded refreshed
    // with -1 and ajaxSource true becomes eiAjaxPageExcluded, unless it is a configuration page.
    const int now = node->ImageIndex();
    generated = !(now == eiPageExcluded || now == eiVariantExcluded || now == eiConfigPageExcluded ||
                  now == eiAjaxPageExcluded);
  }
  SetImage(node, PageImage(generated, page->IsConfigPage(), ajaxSource, page->IsAlternatePage()));
}

bool TProjectExplorer::HasNode(const TOMNode* node) const {
  return NodeOf(node) != nullptr;
}

// Lists direct children in the order the rows stand now, leaving out rows without an object. An
// object without a row gives an empty list.
std::vector<TOMNode*> TProjectExplorer::ChildNodes(const TOMNode* node) const {
  std::vector<TOMNode*> out;
  TExplorerNode* row = NodeOf(node);
  for (int i = 0; row && i < row->childCount(); ++i)
    if (TOMNode* child = NodeObject(row->child(i))) out.push_back(child);
  return out;
}

// --- page files from nodes ---------------------------------------------------------------------

std::string TProjectExplorer::GetPageNodeFileName(const QTreeWidgetItem* node) const {
  // The qualifier is needed: without it the name would be found in this class first and the free
  // function never considered.
  return qx::GetPageNodeFileName(node, handler_ ? handler_->GetProjectFileName() : std::string());
}

bool TProjectExplorer::CanRenamePageNode(QTreeWidgetItem* node, const std::string& newName) {
  if (!active() || !IsPageNode(node) || IsSiteTemplateNode(node)) return false;
  if (AsExplorerNode(node)->Deleting) return false;
  if (!IsValidItemName(newName)) return false;
  auto* page = dynamic_cast<TEPage*>(NodeObject(node));
  if (!page || !IsProjectNode(handler_->Project(), page)) return false;
  const std::string name = PageItemCaption(newName);
  // The page itself does not count as a clash, so keeping its name or changing only the case is
  // not refused here.
  const auto takenBy = [&](const TEPage* other) { return other && other != page; };
  if (TOMNode* owner = page->GetOwner()) {
    if (auto* ownerPage = dynamic_cast<TEPage*>(owner)) {
      // A variant competes only with the other variants of its page, and a subpage only with its
      // sister pages.
      if (page->IsAlternatePage()) {
        if (auto* vpage = dynamic_cast<TVPage*>(ownerPage)) return !takenBy(vpage->Alternates().FindPage(name));
        return true;
      }
      return !takenBy(ownerPage->SubPages().Find(name));
    }
  }
  // A page standing in no page's list: its name must not be a site's.
  return !takenBy(handler_->Project()->Sites().FindByName(name));
}

// True means the request was dealt with, not that the name changed: newName carries the caption to
// show, which is the old one when the user declines to overwrite.
bool TProjectExplorer::RenamePageNode(QTreeWidgetItem* node, std::string& newName) {
  if (!CanRenamePageNode(node, newName)) return false;
  auto* page = dynamic_cast<TEPage*>(NodeObject(node));
  std::string name = PageItemCaption(newName);
  std::string fileName = name;
  // Variant files carry a "_." prefix that is not part of the page's name: "Blue" is stored as
  // "_.Blue.qxpa". A prefix already typed is not doubled.
  if (page->IsAlternatePage() && !StartsWithText(fileName, "_.")) fileName = "_." + fileName;
  const std::string oldFile = GetPageNodeFileName(node);
  const std::string newFile = ExtractFilePath(oldFile) + fileName + ".qxpa";
  const std::string folder = projectFolder();
  // Both ends must lie inside the project folder, and this is settled before anything on the disk
  // is touched.
  if (folder.empty() || !IsPathInside(oldFile, folder) || !IsPathInside(newFile, folder)) {
    ReportOutside("renaming the page", IsPathInside(oldFile, folder) ? newFile : oldFile);
    return false;
  }
  page->ValidateName(name);
  // When both paths mean the same file, there is nothing to overwrite; without this test the
  // page's own file would be offered for replacement and then removed.
  if (!SamePathText(newFile, oldFile) && IsFileAt(newFile)) {
    // Read before editing ends, so that a refusal can put this caption back.
    const QString oldCaption = node->text(kCaptionColumn);
    if (hooks_.EndEditing) hooks_.EndEditing();
    // Lets the closing of the editor take effect before the question appears.
    QCoreApplication::processEvents();
    if (!ConfirmReplace(tree_, ToDisplayPath(newFile))) {
      node->setText(kCaptionColumn, oldCaption);
      newName = FromQString(oldCaption);
      return true;
    }
    if (!QFile::remove(ToQString(ToNativePath(newFile))))
      throw EQXDesignerErrorMessage(Format("An error occurred while overwriting \"%s\".", ToDisplayPath(newFile)));
  }
  // The rename must not reach the page's watch as a foreign change. It is switched on again on
  // both ways out, also when the rename throws.
  if (hooks_.SuspendPageWatch) hooks_.SuspendPageWatch(page, true);
  bool renamed = false;
  try {
    renamed = RenameFileOrFolder(oldFile, newFile);
  } catch (...) {
    if (hooks_.SuspendPageWatch) hooks_.SuspendPageWatch(page, false);
    throw;
  }
  if (hooks_.SuspendPageWatch) hooks_.SuspendPageWatch(page, false);
  // The file kept its old name, so the model keeps it too.
  if (!renamed) return false;
  // The model's rename must not rename the node a second time.
  void* row = page->ExplorerRow();
  // With the link cut, NodeOf(page) finds nothing while SetName runs. It is put back on success
  // and on an exception; otherwise the row would be lost to later lookups.
  page->SetExplorerRow(nullptr);
  try {
    page->SetName(Trim(name));
  } catch (...) {
    page->SetExplorerRow(row);
    throw;
  }
  page->SetExplorerRow(row);
  newName = Trim(name);
  return true;
}

// --- moving page nodes -------------------------------------------------------------------------

bool TProjectExplorer::CanDropPageOnNode(QTreeWidgetItem* dragged, QTreeWidgetItem* target) {
  if (!active() || !dragged || !target || target == dragged) return false;
  // A top-level row cannot be moved, and dropping on the present parent would change nothing.
  if (!dragged->parent() || target == dragged->parent()) return false;
  if (!IsPageNode(target) && !IsSiteNode(target)) return false;
  // Dropping a page into its own subtree would cut that subtree off from the tree.
  for (QTreeWidgetItem* p = target->parent(); p; p = p->parent())
    if (p == dragged) return false;
  return true;
}

void TProjectExplorer::DropPageOnNode(QTreeWidgetItem* dragged, QTreeWidgetItem* target) {
  // When the hook returns true, the drop has been used up by the insert tool and moves nothing.
  if (hooks_.ReleaseInsertTool && hooks_.ReleaseInsertTool()) return;
  if (!CanDropPageOnNode(dragged, target)) return;
  if (IsSiteNode(dragged)) return;
  auto* page = dynamic_cast<TEPage*>(NodeObject(dragged));
  if (!page || !page->GetOwner() || !IsProjectNode(handler_->Project(), page)) return;
  const std::string oldFile = GetPageNodeFileName(dragged);
  // Subpages live in a folder named after their parent's file. Dropping "c:\p\News.qxpa" on the
  // page "c:\p\Home.qxpa" gives "c:\p\Home\News.qxpa".
  const std::string targetFolder = StripFileExt(GetPageNodeFileName(target)) + "\\";
  const std::string newFile = targetFolder + ExtractFileName(oldFile);
  const std::string folder = projectFolder();
  if (folder.empty() || !IsPathInside(oldFile, folder) || !IsPathInside(newFile, folder)) {
    ReportOutside("moving the page", IsPathInside(oldFile, folder) ? newFile : oldFile);
    return;
  }
  // The parent may not have had subpages yet, so its folder is created when missing.
  if (!PathFolderExists(targetFolder) && !PathCreateFolderTree(targetFolder)) return;
  if (!RenameFileOrFolder(oldFile, newFile)) return;
  TOMNode* targetObject = NodeObject(target);
  auto* targetPage = dynamic_cast<TEPage*>(targetObject);
  if (!targetPage) return;
  TExplorerUpdate update(*this);
  TOMNode* owner = page->GetOwner();
  // Each throw from here on first moves the file back, so that the disk goes on matching the
  // model.
  if (!owner || !IsProjectNode(handler_->Project(), owner)) {
    RenameFileOrFolder(newFile, oldFile);
    throw EqxFatalException("An error occurred while moving page.");
  }
  TOMNodeList* list = page->GetOwnerList();
  if (!list) {
    RenameFileOrFolder(newFile, oldFile);
    throw EqxFatalException("An error occurred while moving page.");
  }
  // Extract hands the page over without destroying it; until a list takes it, this pointer is what
  // keeps it alive.
  NodePtr<TOMNode> extracted = list->Extract(page);
  // A negative result means the list refused the page, and extracted still holds it for the way
  // back.
  if (targetPage->SubPages().Add(extracted) < 0) {
    // Back where it was, file and all.
    list->Add(extracted);
    RenameFileOrFolder(newFile, oldFile);
    throw EqxFatalException("An error occurred while moving page.");
  }
  // Without the model observer the node follows here.
  AddPageNode(targetPage, page);
}

// A null widget, or one that is not a QTreeWidget, gets the plain base object, so the caller
// always has something to call.
std::unique_ptr<TExplorerSeam> MakeExplorer(TProjectHandler* handler, QWidget* tree) {
  if (auto* t = qobject_cast<QTreeWidget*>(tree)) return std::make_unique<TProjectExplorer>(handler, t);
  return std::make_unique<TExplorerSeam>();
}

// Null also when the handler runs with the plain base object instead of a tree.
TProjectExplorer* ProjectExplorerOf(TProjectHandler* handler) {
  return handler ? dynamic_cast<TProjectExplorer*>(&handler->Explorer()) : nullptr;
}

}  // namespace qx
