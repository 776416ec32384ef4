#pragma once
// Nodes of the project explorer and the small questions asked about them:
// which kind of object a node shows, the order of siblings, the file a page
// node stands for and the caption's rectangle.
//
// A node's data is the model object it shows (the project node carries the
// marker -200000 instead); the object points back at its node through
// TOMNode::ExplorerRow. Columns: 0 caption, 1 a folder's name, 2 the page
// state of pages and site templates.

#include <QRect>
#include <QTreeWidgetItem>
#include <string>

namespace qx {

class TOMNode;
class TProjectExplorer;

inline constexpr long long kProjectNodeData = -200000;

// Codes of GetNodeKind.
enum TExplorerNodeKind : int {
  nkProject = 0,
  nkFolder = 1,
  nkSite = 2,
  nkSiteTemplate = 3,
  nkDataSourcePage = 4,
  nkFileItem = 7,
  nkPage = 8,
  nkVariantPage = 9,
  nkElement = 11,
  nkOther = 20,
  nkNone = 21,
};

// Image indexes of the explorer's image list.
enum TExplorerImage : int {
  eiProject = 0,
  eiPage = 1,
  eiVariant = 2,
  eiSite = 14,
  eiFolder = 32,
  eiFileItem = 33,
  eiPageExcluded = 37,
  eiVariantExcluded = 38,
  eiSiteTemplate = 43,
  eiConfigPage = 48,
  eiConfigPageExcluded = 49,
  eiAjaxPage = 50,
  eiAjaxPageExcluded = 51,
  eiCommonDefinitions = 48,
};

// The explorer's node; siblings sort by CompareExplorerNodes.
class TExplorerNode : public QTreeWidgetItem {
public:
  explicit TExplorerNode(TProjectExplorer* explorer = nullptr);
  ~TExplorerNode() override;

  bool operator<(const QTreeWidgetItem& other) const override;

  long long Data() const { return data_; }
  void SetData(long long data) { data_ = data; }
  TOMNode* Object() const { return data_ > 0 ? reinterpret_cast<TOMNode*>(data_) : nullptr; }
  void SetObject(TOMNode* node) { data_ = reinterpret_cast<long long>(node); }
  int ImageIndex() const { return image_; }
  void SetImageIndex(int index) { image_ = index; }
  // Set while the node is being freed; such a node compares equal to all.
  bool Deleting = false;
  TProjectExplorer* Explorer() const { return explorer_; }
  // The explorer goes before the node.
  void Detach() {
    explorer_ = nullptr;
    Deleting = true;
  }

private:
  TProjectExplorer* explorer_;
  long long data_ = 0;
  int image_ = -1;
};

// The explorer node of a tree item, none for other items.
TExplorerNode* AsExplorerNode(const QTreeWidgetItem* item);
TOMNode* NodeObject(const QTreeWidgetItem* item);

int GetNodeKind(const QTreeWidgetItem* node);
bool IsProjectRootNode(const QTreeWidgetItem* node);
bool IsFolderNode(const QTreeWidgetItem* node);
bool IsFileItemNode(const QTreeWidgetItem* node);
bool IsSiteNode(const QTreeWidgetItem* node);
bool IsSiteTemplateNode(const QTreeWidgetItem* node);
bool IsDataSourcePageNode(const QTreeWidgetItem* node);
bool IsVariantPageNode(const QTreeWidgetItem* node);
bool IsPageNode(const QTreeWidgetItem* node);
bool IsElementNode(const QTreeWidgetItem* node);

// Negative, 0 or positive: the explorer's sort order of two nodes.
int CompareExplorerNodes(const QTreeWidgetItem* a, const QTreeWidgetItem* b);
// Without regard to case, in the user's locale.
int CompareCaptions(const QString& a, const QString& b);

// The caption's cell of column 0, as wide as the text plus 7 (not beyond the
// tree); empty for none.
QRect GetTreeNodeTextRect(const QTreeWidgetItem* node);

// The absolute file (studio notation) of a page or site node below the
// project file's folder; empty for other nodes.
std::string GetPageNodeFileName(const QTreeWidgetItem* node, const std::string& projectFileName);

// The caption of a page item: the name without blanks around it and without
// ".qxpa"; "Page" when nothing is left.
std::string PageItemCaption(const std::string& name);

}  // namespace qx
