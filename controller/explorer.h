#pragma once
// The project explorer as the controller keeps it: the tree of the open
// project built from the model and kept in step with it, the renaming of
// pages from the tree, and the moving of a page node onto another page or site.
//
// Every builder does nothing without a tree or a live parent node. A node
// is alive while it is in the tree; the explorer keeps the set of its live
// nodes, so a row left behind in a model object is never followed.

#include <QPoint>
#include <functional>
#include <memory>
#include <string>
#include <unordered_set>

#include "controller/elementicons.h"
#include "controller/explorernodes.h"
#include "controller/projecthandler.h"

class QTreeWidget;
class QTreeWidgetItem;
class QWidget;

namespace qx {

class TBaseElement;
class TEFolder;
class TEPage;
class TFileItem;
class TProjectSite;

// What the explorer needs of the main window and the page windows; empty hooks do nothing.
struct TExplorerHooks {
  // The page window takes the page's new name (message 1325 follows).
  std::function<void(QWidget* window, const std::string& name)> PageRenamed;
  // The property editor lets go of the object when it shows it.
  std::function<void(TOMNode* object)> ReleaseFromPropertyEditor;
  // The page window's watch of its page file, suspended (true) and resumed.
  std::function<void(TEPage* page, bool suspend)> SuspendPageWatch;
  // An armed element insertion is released; true when one was.
  std::function<bool()> ReleaseInsertTool;
  // Ends the in-place editing of the tree.
  std::function<void()> EndEditing;
};

class TProjectExplorer : public TExplorerSeam {
public:
  TProjectExplorer(TProjectHandler* handler, QTreeWidget* tree);
  ~TProjectExplorer() override;

  QTreeWidget* Tree() const { return tree_; }
  TProjectHandler* Handler() const { return handler_; }
  TExplorerImageList& Images() { return images_; }
  TExplorerHooks& Hooks() { return hooks_; }
  TExplorerNode* ProjectRootNode() const { return alive(root_) ? root_ : nullptr; }

  // --- the seam ---
  void AddSiteNodes(TProjectSite* site) override;
  void RemoveProjectNodes(TProject* project) override;
  void ResetProjectRootNode() override;
  bool SelectSiteNode(TProjectSite* site) override;
  void ScrollToTop() override;
  void BeginUpdate() override;
  void EndUpdate() override;
  void AddPageNode(TOMNode* parent, TEPage* page) override;
  void AddFolderNodes(TOMNode* parent, TEFolder* folder) override;
  void AddFileItemNode(TOMNode* parent, TFileItem* item) override;
  void AddElementNode(TOMNode* parent, TOMNode* element) override;
  void SetProjectNodeText(const std::string& text) override;
  void SetSiteNodeText(TProjectSite* site, const std::string& text) override;
  void SetFolderNodeText(TEFolder* folder, const std::string& text) override;
  void SetElementNodeText(TOMNode* element, const std::string& text) override;
  void SetPageNodeText(TEPage* page, const std::string& newFileName) override;
  void SiteNodeRemoved(TOMNode* parent, TOMNode* site) override;
  void PageNodeRemoved(TOMNode* parent, TOMNode* page) override;
  void FolderNodeRemoved(TOMNode* parent, TOMNode* folder) override;
  void FileNodeRemoved(TOMNode* parent, TOMNode* item) override;
  void ElementNodeRemoved(TOMNode* element) override;
  void RefreshPageNodeImage(TEPage* page, bool ajaxSource, int generate) override;
  int ElementIconIndex(TOMNode* element, int defaultIndex) override;
  bool HasNode(const TOMNode* node) const override;
  std::vector<TOMNode*> ChildNodes(const TOMNode* node) const override;

  // --- node builders (none without a tree) ---
  TExplorerNode* AddSiteNode(QTreeWidgetItem* parent, const std::string& caption);
  TExplorerNode* AddTemplateNode(QTreeWidgetItem* parent, int state);
  TExplorerNode* AddFolderNode(QTreeWidgetItem* parent, const std::string& caption, const std::string& name);
  TExplorerNode* AddFileNode(QTreeWidgetItem* parent, const std::string& name);
  TExplorerNode* AddPageItemNode(QTreeWidgetItem* parent, const std::string& name, int state, bool ajaxSource,
                                 bool configuration, bool generate, bool variant);
  TExplorerNode* AddElementNode(QTreeWidgetItem* parent, const std::string& text, int image);
  TExplorerNode* AddCommonDefinitionsNode(QTreeWidgetItem* parent, int count);

  // The node of a model object when it is alive; none otherwise.
  TExplorerNode* NodeOf(const TOMNode* object) const;
  void SetImage(TExplorerNode* node, int image);

  // --- renaming from the tree ---
  bool CanRenamePageNode(QTreeWidgetItem* node, const std::string& newName);
  // NewName comes back as the page's name (the old caption when the user
  // kept the existing file). True when the rename was handled.
  bool RenamePageNode(QTreeWidgetItem* node, std::string& newName);
  std::string GetPageNodeFileName(const QTreeWidgetItem* node) const;

  // --- moving a page node ---
  // Dragged is the page node being moved, Target the node under the pointer.
  bool CanDropPageOnNode(QTreeWidgetItem* dragged, QTreeWidgetItem* target);
  void DropPageOnNode(QTreeWidgetItem* dragged, QTreeWidgetItem* target);

  // The parent's children are sorted again when the outermost bracket ends
  // (none: the top level).
  void Unsorted(QTreeWidgetItem* parent);

  // Called by the nodes themselves.
  void NodeCreated(TExplorerNode* node) { live_.insert(node); }
  void NodeDestroyed(TExplorerNode* node);

  // The image a page node gets.
  static int PageImage(bool generate, bool configuration, bool ajaxSource, bool variant);

private:
  bool alive(const TExplorerNode* node) const { return node && live_.count(const_cast<TExplorerNode*>(node)); }
  bool active() const;
  void link(TExplorerNode* node, TOMNode* object);
  // Unlinks every object of the subtree and frees the node.
  void freeNode(TExplorerNode* node);
  void removeNodeOf(TOMNode* object);
  TExplorerNode* newNode(QTreeWidgetItem* parent);
  TExplorerNode* childWithObject(QTreeWidgetItem* parent, const TOMNode* object) const;
  void expandAndFocus(QTreeWidgetItem* parent);
  std::string projectFolder() const;

  TProjectHandler* handler_;
  QTreeWidget* tree_;
  TExplorerNode* root_ = nullptr;
  TExplorerImageList images_;
  TExplorerHooks hooks_;
  std::unordered_set<TExplorerNode*> live_;
  std::unordered_set<TExplorerNode*> unsorted_;
  TExplorerNode* pendingFocus_ = nullptr;
  int updateCount_ = 0;
  bool updatesWere_ = true;
};

// Bracket of BeginUpdate / EndUpdate.
class TExplorerUpdate {
public:
  explicit TExplorerUpdate(TExplorerSeam& seam) : seam_(seam) { seam_.BeginUpdate(); }
  ~TExplorerUpdate() { seam_.EndUpdate(); }
  TExplorerUpdate(const TExplorerUpdate&) = delete;
  TExplorerUpdate& operator=(const TExplorerUpdate&) = delete;

private:
  TExplorerSeam& seam_;
};

// The controller's explorer: the tree's when the widget is a tree, else the seam that does nothing.
std::unique_ptr<TExplorerSeam> MakeExplorer(TProjectHandler* handler, QWidget* tree);
// The explorer of the controller when it has a tree; none otherwise.
TProjectExplorer* ProjectExplorerOf(TProjectHandler* handler);

}  // namespace qx
