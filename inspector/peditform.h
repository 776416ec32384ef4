#pragma once
// The Property Editor: the studio's tool window around the one shared
// inspector binding. It shows the caption of the inspected node, category
// tabs that filter the rows, where the element is located and where the
// focused property is assigned, remembers expanded rows and the last edited
// row, renames a page from its Name row, takes drops of data-viewer nodes,
// docks at the left under the project explorer or at the right, or floats,
// and holds the usage-restrictions page. Its host slots open the shared
// value dialogs.

#include <QPointer>
#include <QRect>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "foundation/gui/filedialogs.h"
#include "foundation/strutils.h"
#include "uikit/toolwindow.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QMenu;
class QStackedWidget;
class QToolButton;
class QTreeWidget;
class QTreeWidgetItem;
class QAction;

namespace qx {

class TAmbrelCaption;
class TAmbrelControlSizer;
class TBaseElement;
class TElmNode;
class TInspectorGrid;
class TInspectorRow;
class TInspectorServices;
class TOMNode;
class TOMNodeNotifier;
class TPropEdit;
class TProperty;
class TmacTabset;

// What the window needs of the main window; the studio fills it.
struct TPEditHost {
  std::function<bool()> MainWindowAlive;
  // 1: the panel under the project explorer, 2: the panel at the right edge.
  std::function<QWidget*(int site)> DockPanel;
  // The height of the panel that holds the project explorer.
  std::function<int()> ExplorerPanelHeight;
  // The main window found no main.ini and has not been shown yet.
  std::function<bool()> FirstStart;
  // The controller puts the current selection into the inspector.
  std::function<void()> RefreshInspectorSelection;
  // The active page window redraws its selection handles.
  std::function<void()> RefreshActivePageSelection;
};

// The MIME type of a dragged data node: the node's text, a tab, and "1" when
// the value column was dragged ("0" otherwise).
inline constexpr const char* kXmlNodeMimeType = "application/x-qx-xmlnode";

// Case-insensitive ordering of the remembered row captions.
struct TNoCaseLess {
  bool operator()(const std::string& a, const std::string& b) const { return CompareText(a, b) < 0; }
};

class TPEditForm : public TToolWindow {
public:
  explicit TPEditForm(QWidget* owner, TPEditHost host = {});
  ~TPEditForm() override;

  // --- what the studio calls ---
  void SetDocked(bool dock);
  int GetDockSite() const;
  void LoadDockedSizes();
  void PostPendingEdit();
  std::string GetFocusedRowHelp();
  void SetCaptionText(const std::string& text);
  bool StartVisible = true;
  bool StartDocked = true;
  // Docked: float; floating: dock where the window was docked last.
  void DockButtonClick();
  void DockIfFloating();
  void SaveSettings();

  // --- state ---
  TPropEdit* Binding() const { return binding_.get(); }
  const TPEditHost& Host() const { return host_; }
  TInspectorGrid* Inspector() const { return inspector_; }
  int DockSite() const { return dockSite_; }
  bool RememberExpansion() const { return rememberExpansion_; }
  const std::set<std::string, TNoCaseLess>& ExpandedRows() const { return expandedRows_; }
  const std::string& EditPath() const { return editPath_; }
  const std::string& HelpFile() const { return helpFile_; }
  const std::string& HelpTopic() const { return helpTopic_; }
  int CategoryIndex() const;
  void SetCategory(int index);
  bool IsShowing() const;
  bool Destroying() const { return destroying_; }

  // The divider position for a window width.
  static int DividerPosFor(int width);

  // --- the controls, by their names ---
  QToolButton* DockLeft() const { return dockLeft_; }
  QToolButton* DockRight() const { return dockRight_; }
  QToolButton* HelpButton() const { return helpButton_; }
  QToolButton* RulesButton() const { return rulesButton_; }
  QToolButton* LocationButton() const { return locationButton_; }
  QWidget* CategoryPanel() const { return categoryPanel_; }
  TmacTabset* CategoryTabset() const { return categoryTabset_; }
  QWidget* LocationsPanel() const { return locationsPanel_; }
  QLabel* LocatedInLabel() const { return locatedInLabel_; }
  QLineEdit* LocatedInEdit() const { return locatedInEdit_; }
  QLabel* AssignedInLabel() const { return assignedInLabel_; }
  QLineEdit* AssignedInEdit() const { return assignedInEdit_; }
  TAmbrelCaption* CaptionPanel() const { return captionPanel_; }
  QStackedWidget* PropNotebook() const { return propNotebook_; }
  TAmbrelControlSizer* StatusBar1() const { return SizeGrip(); }

  // --- the usage-restrictions page ---
  QComboBox* NoSelectPickEdit() const { return pickEdits_[0]; }
  QComboBox* NoDeletePickEdit() const { return pickEdits_[1]; }
  QComboBox* ReadonlyPickEdit() const { return pickEdits_[2]; }
  QComboBox* NoAddChildPickEdit() const { return pickEdits_[3]; }
  QTreeWidget* PropsTreeList() const { return propsTreeList_; }
  QMenu* RulesPopupMenu() const { return rulesPopupMenu_; }
  // The six choice items: read-only True, False, Inherited, hidden True, False, Inherited.
  QAction* RulesMenuItem(int index) const { return rulesItems_[index]; }
  TBaseElement* RulesTarget() const { return rulesTarget_; }
  bool RulesChanged() const { return rulesChanged_; }
  QTreeWidgetItem* PopupNode() const { return popupNode_; }
  void SetRulesTarget(TOMNode* node);
  void UpdateRulesTarget();
  static TBaseElement* RulesNodeOf(TOMNode* node);
  static bool CanEditRules(TOMNode* node);
  static bool HiddenFromRules(TProperty* property);
  static std::uint16_t GetRuleFlags(TProperty* property);
  void RulesButtonClick();
  // Opens the popup for a row (as a right press does) and runs OnPopup; the
  // menu itself shows only when Exec is set.
  void PopupRulesMenu(QTreeWidgetItem* row, QPoint screenPoint, bool exec);
  void RulesPopupMenuPopup();
  void Menu_ReadOnlyClick();
  void NoSelectPickEditChange(QComboBox* edit);

  // --- the binding's hooks (public for tests) ---
  void OnValidatePageName(const std::string& newName, bool& accept, std::string& errorText);
  // A drop of a data node on a row: the text written, empty when refused.
  std::string DropOnRow(TInspectorRow* row, const std::string& nodeText);

protected:
  QWidget* DockPanel(int site) const override;
  void showEvent(QShowEvent* event) override;
  void hideEvent(QHideEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

private:
  void BuildControls();
  void BuildRulesPage(QWidget* page);
  void FillHostSlots();
  void LoadSettings();
  void LoadExpandedRows();
  void FormShow();
  void PlaceDivider();
  void FocusInspector();
  // Expanded rows and the last edited row.
  void RememberExpandedRows();
  void RestoreExpandedRows();
  void ExpandAll();
  void OnBeforeInspect(TOMNode* oldNode);
  void OnInspecting(TOMNode* newNode);
  void OnDescriptorBuilt(TElmNode* descriptor);
  void OnAfterInspect(TOMNode* node);
  void OnPropertyFocused(TProperty* property);
  void Editing(TInspectorRow* row);
  void CategoryTabsetChange(int index);
  void HelpButtonClick();
  // The rules page.
  void FillRulesPage();
  void AddRuleRows(TProperty* property, QTreeWidgetItem* parentRow);
  void SetRuleCells(QTreeWidgetItem* row, std::uint16_t flags);
  void RulesTargetDestroyed();

  TPEditHost host_;
  std::unique_ptr<TPropEdit> binding_;
  TInspectorGrid* inspector_ = nullptr;
  QWidget* backPanel_ = nullptr;
  QWidget* topPanel_ = nullptr;
  TAmbrelCaption* captionPanel_ = nullptr;
  QToolButton* dockLeft_ = nullptr;
  QToolButton* dockRight_ = nullptr;
  QToolButton* helpButton_ = nullptr;
  QToolButton* rulesButton_ = nullptr;
  QToolButton* locationButton_ = nullptr;
  QStackedWidget* propNotebook_ = nullptr;
  QWidget* categoryPanel_ = nullptr;
  TmacTabset* categoryTabset_ = nullptr;
  QWidget* locationsPanel_ = nullptr;
  QLabel* locatedInLabel_ = nullptr;
  QLineEdit* locatedInEdit_ = nullptr;
  QLabel* assignedInLabel_ = nullptr;
  QLineEdit* assignedInEdit_ = nullptr;

  std::set<std::string, TNoCaseLess> expandedRows_;
  bool rememberExpansion_ = true;
  std::string editPath_;
  bool restoringPath_ = false;
  std::string helpFile_, helpTopic_;
  int dockSite_ = 1;
  int dividerWidth_ = 0;
  bool shownOnce_ = false;
  bool ownTabChange_ = false;
  bool loading_ = true;
  bool destroying_ = false;

  // The rules page.
  QWidget* rulesPanel_ = nullptr;
  QComboBox* pickEdits_[4] = {};
  QTreeWidget* propsTreeList_ = nullptr;
  QMenu* rulesPopupMenu_ = nullptr;
  QAction* rulesItems_[6] = {};
  TBaseElement* rulesTarget_ = nullptr;
  std::unique_ptr<TOMNodeNotifier> rulesNotifier_;
  bool rulesChanged_ = false;
  bool rulesUpdating_ = false;
  QTreeWidgetItem* popupNode_ = nullptr;
};

// The window while it exists.
TPEditForm* PEditForm();
// The studio's one binding, made by the window; nil without one.
TPropEdit* SharedPropEdit();

// What the controller asks of the inspector, answered by the window and its
// binding (and by nothing while there is no window); the studio installs it.
TInspectorServices& PEditInspectorServices();

}  // namespace qx
