#pragma once
// The "Edit Href" link editor: the link of an element's link group (value,
// site, target frame, class and access key) or of a rich-text selection.
// The link is typed, picked from the project tree (sites, folders, pages,
// files and the bookmarks inside pages), taken from a file with Browse, or
// assembled in the parameters and e-mail dialogs.

#include <QTreeWidget>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "foundation/gui/filedialogs.h"

class QComboBox;
class QLabel;
class QLineEdit;

namespace qx {

class TAmbrelButton;
class TBaseElement;
class TDialogConventions;
class TOMNode;
class TOpenDialogForm;
class TProject;
class TProperty;
struct TRichData;

// Which tree nodes were expanded, by caption, for the life of the dialog.
class TLinkNodeStructure {
public:
  TLinkNodeStructure() = default;
  TLinkNodeStructure(std::string caption, bool expanded) : caption_(std::move(caption)), expanded_(expanded) {}
  ~TLinkNodeStructure();
  TLinkNodeStructure(const TLinkNodeStructure&) = delete;
  TLinkNodeStructure& operator=(const TLinkNodeStructure&) = delete;

  const std::string& Caption() const { return caption_; }
  bool Expanded() const { return expanded_; }
  TLinkNodeStructure* Parent() const { return parent_; }
  int Count() const { return static_cast<int>(children_.size()); }
  TLinkNodeStructure* Child(int index) const { return children_[static_cast<size_t>(index)].get(); }
  // Takes the child over, out of any earlier parent; a child already here stays once.
  TLinkNodeStructure* AddChild(std::unique_ptr<TLinkNodeStructure> child);
  // Out of its parent; the caller owns it then.
  std::unique_ptr<TLinkNodeStructure> Detach();
  void Clear() { children_.clear(); }
  // The first child with that caption, compared without regard to case.
  TLinkNodeStructure* FindChild(const std::string& caption) const;

private:
  TLinkNodeStructure* parent_ = nullptr;
  std::string caption_;
  bool expanded_ = false;
  std::vector<std::unique_ptr<TLinkNodeStructure>> children_;
};

// The bookmarks (named checkpoints) of rich-text elements, read from the
// element's "xmlvalue" (or older "streamvalue") into the rich-document model.
class TRVF_BookmarkCollector {
public:
  // The names in document order, cells included, each once; nullopt when
  // the content does not load.
  std::optional<std::vector<std::string>> Collect(TBaseElement* element);
  // False when there is nothing to load or it does not read.
  static bool LoadElement(TBaseElement* element, TRichData& data);
};

// The tags of the project tree's nodes.
enum TLinkNodeTag : int {
  lnProject = 1,
  lnSite = 2,
  lnPageGenerated = 3,  // generated, model not loaded
  lnPageLoaded = 4,     // generated, model loaded
  lnPageNotGenerated = 5,
  lnFolder = 6,
  lnFile = 7,
  lnBookmark = 8,
};

class TVisualURLEditorForm : public TUnscaledForm {
  Q_OBJECT

public:
  explicit TVisualURLEditorForm(QWidget* parent = nullptr);
  ~TVisualURLEditorForm() override;

  // --- the calls of a use, in order ---
  void SetProject(TProject* project);
  void SetElement(TOMNode* node);
  void SetValue(const std::string& text);
  void SetSite(const std::string& text);
  void SetTarget(const std::string& text);
  void SetAccessKey(const std::string& text);
  void SetCssClass(const std::string& text);
  void SetRestrictions(TProperty* valueProp, TProperty* targetProp, TProperty* classProp, TProperty* accessKeyProp,
                       TProperty* siteProp);
  // Modal; true when closed with OK.
  bool Execute();
  std::string GetValue() const { return value_; }
  std::string GetSite() const { return site_; }
  std::string GetTarget() const;
  std::string GetCssClass() const { return cssClass_; }
  std::string GetAccessKey() const { return accessKey_; }

  // --- the rich-text caller ---
  void ShowAllFields();
  void SetClearVisible(bool visible);
  void SetClearEnabled(bool enabled);
  void SetClassEnabled(bool enabled);

  // --- the commands ---
  void LinkFromNode(QTreeWidgetItem* node);
  void BookmarksButtonClick();
  void BrowseButtonClick();
  void ParametersButtonClick();
  void EmailButtonClick();
  // The double click at a point of the tree's viewport.
  void TreeDoubleClickAt(const QPoint& point);

  // The check the open dialog runs on a chosen file.
  bool CheckChosenFile(const std::string& fileName, std::string& message) const;
  // The link for a file chosen with Browse (studio drive form).
  std::string LinkForFile(const std::string& fileName) const;

  // --- the tree ---
  void FillTree();
  void SaveTreeState();
  void RestoreTreeState();
  TLinkNodeStructure* TreeState() const { return treeState_.get(); }
  std::string GetProjectCaption() const;
  static int NodeTag(const QTreeWidgetItem* node);
  // The bookmark names of a page's elements, depth first.
  void CollectBookmarks(TBaseElement* element, std::vector<std::string>& list);
  const std::vector<std::string>& HiddenFolders() const { return hiddenFolders_; }

  // --- targets and the hidden site picker ---
  static std::string TargetValueToCaption(const std::string& text);
  static std::string TargetCaptionToValue(const std::string& text);
  void FillSiteItems();
  std::string SiteValueToDisplay(const std::string& value) const;
  std::string DisplayToSiteValue(const std::string& text) const;

  // --- controls ---
  QLineEdit* LinkEdit() const { return linkEdit_; }
  QComboBox* SitePickEdit() const { return sitePickEdit_; }
  QComboBox* TargetPickEdit() const { return targetPickEdit_; }
  QLineEdit* ClassEdit() const { return classEdit_; }
  QLineEdit* AccessKeyEdit() const { return accessKeyEdit_; }
  QTreeWidget* PrjTreeList() const { return tree_; }
  TAmbrelButton* BrowseButton() const { return browse_; }
  TAmbrelButton* ParametersButton() const { return parameters_; }
  TAmbrelButton* BookmarksButton() const { return bookmarks_; }
  TAmbrelButton* EmailButton() const { return email_; }
  TAmbrelButton* OKButton() const { return ok_; }
  TAmbrelButton* CancelButton() const { return cancel_; }
  TAmbrelButton* ClearButton() const { return clear_; }
  QLabel* ValueLabel() const { return valueLabel_; }
  QLabel* TargetLabel() const { return targetLabel_; }
  QLabel* ClassLabel() const { return classLabel_; }
  QLabel* AccessKeyLabel() const { return accessKeyLabel_; }

  void done(int result) override;

protected:
  void showEvent(QShowEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

private:
  void FormClose();
  QTreeWidgetItem* AddNode(QTreeWidgetItem* parent, int tag, const std::string& caption, TOMNode* object);
  void AddSiteNode(QTreeWidgetItem* parent, TOMNode* site);
  void AddFolderNode(QTreeWidgetItem* parent, TOMNode* folder);
  void AddPageNode(QTreeWidgetItem* parent, TOMNode* page);
  void SortTree();
  void UpdateBookmarksButton();
  void ApplyRestriction(QWidget* edit, QLabel* label, TProperty* prop, bool shownWhenNil);

  TProject* project_ = nullptr;
  TOMNode* element_ = nullptr;
  std::vector<std::string> hiddenFolders_;
  std::string value_, site_, target_, cssClass_, accessKey_;
  std::string elementSite_;
  TRVF_BookmarkCollector collector_;
  std::unique_ptr<TLinkNodeStructure> treeState_;

  QLabel* valueLabel_;
  QLineEdit* linkEdit_;
  QLabel* siteLabel_;
  QComboBox* sitePickEdit_;
  QLabel* targetLabel_;
  QComboBox* targetPickEdit_;
  QLabel* classLabel_;
  QLineEdit* classEdit_;
  QLabel* accessKeyLabel_;
  QLineEdit* accessKeyEdit_;
  QTreeWidget* tree_;
  TAmbrelButton* browse_;
  TAmbrelButton* parameters_;
  TAmbrelButton* bookmarks_;
  TAmbrelButton* email_;
  TAmbrelButton* ok_;
  TAmbrelButton* cancel_;
  TAmbrelButton* clear_;
  TDialogConventions* conventions_;
  bool settingSite_ = false;
};

// The program's link editor, made on first use; its destruction clears it.
TVisualURLEditorForm* VisualURLEditorForm();

}  // namespace qx
