/*
 * Classifies the nodes of the explorer tree and derives from that their order, their caption area
 * and their file. A tree item is first cast to an explorer node, then its model object is tested
 * by dynamic type; GetNodeKind turns those tests into one code that sorting and file naming build
 * on. Sorting reaches this code through the node's operator<, which Qt calls while it orders
 * siblings. Nodes report their birth and end to their explorer, which keeps them in its live set.
 * Apart from that, the functions only read the nodes they are given.
 */
#include "controller/explorernodes.h"

#include <QCollator>
#include <QFontMetrics>
#include <QTreeWidget>

#include "controller/explorer.h"
#include "foundation/pathfuncs.h"
#include "foundation/qtstring.h"
#include "foundation/strutils.h"
#include "model/page.h"
#include "pagemodel/project.h"
#include "pagemodel/sitepages.h"
#include "pagemodel/velement.h"

namespace qx {

TExplorerNode::TExplorerNode(TProjectExplorer* explorer) : explorer_(explorer) {
  if (explorer_) explorer_->NodeCreated(this);
}

// Deleting is set before the explorer is told, so a comparison made during that call already
// treats this node as equal to others. After Detach there is no explorer left and the call is
// skipped.
TExplorerNode::~TExplorerNode() {
  Deleting = true;
  if (explorer_) explorer_->NodeDestroyed(this);
}

bool TExplorerNode::operator<(const QTreeWidgetItem& other) const {
  return CompareExplorerNodes(this, &other) < 0;
}

// A null item or a plain QTreeWidgetItem gives null here, so the kind tests below accept both and
// answer false.
TExplorerNode* AsExplorerNode(const QTreeWidgetItem* item) {
  return const_cast<TExplorerNode*>(dynamic_cast<const TExplorerNode*>(item));
}

TOMNode* NodeObject(const QTreeWidgetItem* item) {
  const TExplorerNode* node = AsExplorerNode(item);
  return node ? node->Object() : nullptr;
}

namespace {

TEPage* PageOf(const QTreeWidgetItem* node) {
  // An object that is also a site is turned away, so the page tests built on this never hold for a
  // site node.
  TEPage* page = dynamic_cast<TEPage*>(NodeObject(node));
  return page && !dynamic_cast<TProjectSite*>(page) ? page : nullptr;
}

}  // namespace

bool IsProjectRootNode(const QTreeWidgetItem* node) {
  const TExplorerNode* n = AsExplorerNode(node);
  return n && n->Data() == kProjectNodeData;
}

bool IsFolderNode(const QTreeWidgetItem* node) {
  return dynamic_cast<TEFolder*>(NodeObject(node)) != nullptr;
}

bool IsFileItemNode(const QTreeWidgetItem* node) {
  return dynamic_cast<TFileItem*>(NodeObject(node)) != nullptr;
}

bool IsSiteNode(const QTreeWidgetItem* node) {
  return dynamic_cast<TProjectSite*>(NodeObject(node)) != nullptr;
}

bool IsSiteTemplateNode(const QTreeWidgetItem* node) {
  return dynamic_cast<TSiteTemplate*>(PageOf(node)) != nullptr;
}

bool IsDataSourcePageNode(const QTreeWidgetItem* node) {
  return dynamic_cast<TDataSourcePage*>(PageOf(node)) != nullptr;
}

bool IsVariantPageNode(const QTreeWidgetItem* node) {
  TEPage* page = PageOf(node);
  return page && page->IsAlternatePage();
}

bool IsPageNode(const QTreeWidgetItem* node) {
  return PageOf(node) != nullptr;
}

bool IsElementNode(const QTreeWidgetItem* node) {
  return dynamic_cast<TVElement*>(NodeObject(node)) != nullptr;
}

// The order of the tests matters: IsPageNode also holds for site templates, data source pages and
// variants, so these must be asked first or they would all come out as nkPage.
int GetNodeKind(const QTreeWidgetItem* node) {
  if (!node) return nkNone;
  if (IsProjectRootNode(node)) return nkProject;
  if (IsFolderNode(node)) return nkFolder;
  if (IsFileItemNode(node)) return nkFileItem;
  if (IsSiteNode(node)) return nkSite;
  if (IsSiteTemplateNode(node)) return nkSiteTemplate;
  if (IsDataSourcePageNode(node)) return nkDataSourcePage;
  if (IsVariantPageNode(node)) return nkVariantPage;
  if (IsPageNode(node)) return nkPage;
  if (IsElementNode(node)) return nkElement;
  return nkOther;
}

int CompareCaptions(const QString& a, const QString& b) {
  // One collator per thread: making one per comparison costs more than the comparison.
  thread_local QCollator collator = [] {
    // Set up at a thread's first comparison with the default locale of that moment; a later change
    // of the default locale does not reach it.
    QCollator c;
    c.setCaseSensitivity(Qt::CaseInsensitive);
    return c;
  }();
  return collator.compare(a, b);
}

namespace {

int Level(const QTreeWidgetItem* node) {
  int level = 0;
  for (const QTreeWidgetItem* p = node->parent(); p; p = p->parent()) ++level;
  return level;
}

bool IsDeleting(const QTreeWidgetItem* node) {
  const TExplorerNode* n = AsExplorerNode(node);
  return n && n->Deleting;
}

// Position of a kind in the sort order; -1 for kinds that sort by caption only.
int KindRank(int kind) {
  // The index in this table is the rank: a folder (6) sorts before a page (8) whatever their
  // captions. A new kind needs an entry here to take part in the ranking.
  static constexpr int kOrder[] = {nkProject, nkSite,   nkSiteTemplate, nkDataSourcePage, 10,
                                   nkElement, nkFolder, nkVariantPage,  nkPage,           nkFileItem};
  for (int i = 0; i < static_cast<int>(std::size(kOrder)); ++i)
    if (kOrder[i] == kind) return i;
  return -1;
}

}  // namespace

int CompareExplorerNodes(const QTreeWidgetItem* a, const QTreeWidgetItem* b) {
  if (a == b || !a || !b || IsDeleting(a) || IsDeleting(b)) return 0;
  const int la = Level(a), lb = Level(b);
  // Nodes of different depth never get as far as their captions; the one nearer the root comes
  // first.
  if (la != lb) return la < lb ? -1 : 1;
  const int ka = GetNodeKind(a), kb = GetNodeKind(b);
  // At the top level only the project node is singled out; the other kinds there mix and sort by
  // caption.
  if (la == 0) {
    const bool pa = ka == nkProject, pb = kb == nkProject;
    if (pa != pb) return pa ? -1 : 1;
  } else if (ka != kb) {
    const int ra = KindRank(ka), rb = KindRank(kb);
    if (ra >= 0 && rb >= 0) return ra < rb ? -1 : 1;
  }
  return CompareCaptions(a->text(0), b->text(0));
}

QRect GetTreeNodeTextRect(const QTreeWidgetItem* node) {
  if (!node || !node->treeWidget()) return {};
  QTreeWidget* tree = node->treeWidget();
  // An item hidden under a collapsed parent has no visible rectangle, which leads to the empty
  // result.
  QRect r = tree->visualItemRect(node);
  if (r.isEmpty()) return {};
  // The caption starts after the icon.
  const int iconWidth = node->icon(0).isNull() ? 0 : tree->iconSize().width() + 4;
  r.setLeft(r.left() + iconWidth);
  // QRect's right edge is inclusive, hence the minus 1 below: with the left at 60 and a text 50
  // wide, the right edge is 116 and the width 57.
  const int width = QFontMetrics(tree->font()).horizontalAdvance(node->text(0)) + 7;
  r.setRight(std::min(r.left() + width, tree->viewport()->width()) - 1);
  return r;
}

std::string GetPageNodeFileName(const QTreeWidgetItem* node, const std::string& projectFileName) {
  const int kind = GetNodeKind(node);
  if (kind != nkPage && kind != nkVariantPage && kind != nkSiteTemplate && kind != nkDataSourcePage && kind != nkSite)
    return {};
  std::string name;
  if (kind == nkSiteTemplate) {
    // The caption is "Site Template"; the file carries the site's name.
    name = NodeObject(node)->GetName() + ".qxst";
  } else {
    name = FromQString(node->text(0)) + ".qxpa";
    if (kind == nkVariantPage) name = "_." + name;
  }
  // Folders are put in front from the inside out, stopping at the project node. Page "Index" in
  // site "Shop" of a project file in C:\Work gives C:\Work\Shop\Index.qxpa. A site adds its
  // object's name, other ancestors their caption.
  for (const QTreeWidgetItem* p = node->parent(); p && !IsProjectRootNode(p); p = p->parent()) {
    if (IsSiteNode(p))
      name = NodeObject(p)->GetName() + "\\" + name;
    else
      name = FromQString(p->text(0)) + "\\" + name;
  }
  // An outermost ancestor without a name leaves a leading backslash, which would double the one
  // that ends the project folder.
  if (!name.empty() && name.front() == '\\') name.erase(0, 1);
  return PathAppendBackslash(ExtractFilePath(projectFileName)) + name;
}

std::string PageItemCaption(const std::string& name) {
  std::string caption = Trim(name);
  if (caption.size() >= 5 && SamePathText(caption.substr(caption.size() - 5), ".qxpa"))
    caption.erase(caption.size() - 5);
  // A name of just ".qxpa" ends up here too.
  if (caption.empty()) caption = "Page";
  return caption;
}

}  // namespace qx
