#pragma once
// The inspector binding: shows one object-model node (an element, a page, a
// multi-selection or another node such as the project) on a property grid,
// one row per property under a category filter, and writes every in-place
// edit back into the model as one undo step. It owns no dialog: every value
// dialog sits behind one of the host slots below, which the host fills.

#include <QColor>
#include <QPointer>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "foundation/vocabulary.h"
#include "inspector/propertygrid.h"
#include "model/node.h"
#include "pagemodel/xmlvalues.h"

namespace qx {

class TBaseElement;
class TElmNode;
class TInspectorGrid;
class TInspectorNode;
class TInspectorRow;
class TPropEdit;
class TPropNode;
class TProperty;
struct TInspectorDrawInfo;
struct TPropDesc;

// A text dialog: the value in and out, the caption, read-only; true when accepted.
using TTextDialogSlot = std::function<bool(std::string& value, const std::string& caption, bool readOnly)>;

class TPropEdit {
public:
  explicit TPropEdit(TInspectorGrid* inspector);
  ~TPropEdit();
  TPropEdit(const TPropEdit&) = delete;
  TPropEdit& operator=(const TPropEdit&) = delete;

  // --- state the hosts and the controller read ---
  char Category() const { return category_; }
  bool ReadOnly() const { return readOnly_; }
  TInspectorGrid* Inspector() const { return inspector_; }
  TElmNode* Descriptor() const { return descriptor_; }
  TOMNode* Node() const { return node_; }
  std::uint32_t ElementRules() const { return elementRules_; }
  bool InDialog() const { return inDialog_; }
  // Raised while a value dialog or a write-back of the binding runs.
  int EditDepth() const { return editDepth_; }
  bool RectEditInProgress() const { return rectEditInProgress_; }
  // "left", "top", "width" or "height" while that part of "rect" is written; empty otherwise.
  const std::string& RectPartBeingWritten() const { return rectEditPart_; }
  bool Destroying() const { return destroying_; }
  std::uint8_t EditingTypeCode() const { return editingTypeCode_; }
  int UpdateCount() const { return updateCount_; }
  bool PendingClear() const { return pendingClear_; }
  const std::vector<TInspectorRow*>& Rows() const { return rows_; }
  const std::vector<TPropNode*>& RowNodes() const { return rowNodes_; }

  bool HighlightUserCaptions = true;
  bool CheckVisibility = true;

  // --- host slots, in this order ---
  std::function<bool(TColor& color, bool readOnly)> OnEditColor;
  std::function<bool(TCSSFontRec& font, const std::string& caption, bool readOnly)> OnEditFont;
  std::function<bool(std::string& fileName, const std::string& filter, bool readOnly)> OnEditExternalFile;
  std::function<bool(std::string& folder, const std::string& root, bool readOnly, const std::string& title)>
      OnEditFolder;
  std::function<bool(std::string& fileName, const std::string& filter, bool readOnly)> OnEditFile;
  std::function<bool(std::string& fileName, bool readOnly)> OnEditImageFile;
  TTextDialogSlot OnEditMemo;
  TTextDialogSlot OnEditMetas;
  TTextDialogSlot OnEditEvent;
  TTextDialogSlot OnEditXslCode;
  TTextDialogSlot OnEditXmlData;
  TTextDialogSlot OnEditHtmlCode;
  TTextDialogSlot OnEditCssCode;
  TTextDialogSlot OnEditSql;
  TTextDialogSlot OnEditMemoEx;
  TTextDialogSlot OnEditEmbeddedScript;
  std::function<bool(std::vector<std::string>& scripts, std::vector<std::string>& sources, bool readOnly,
                     const std::string& caption)>
      OnEditScripts;
  TTextDialogSlot OnEditOptions;
  TTextDialogSlot OnEditParamGroup;
  std::function<bool(std::string& theme, TBaseElement* page, bool readOnly)> OnEditTheme;
  std::function<void(TOMNode* node)> OnShowConditions;
  std::function<bool(TOMNode* node, std::string& value, bool readOnly, const std::string& caption)> OnEditImageMap;
  TTextDialogSlot OnEditParams;
  TTextDialogSlot OnEditEventQueue;
  TTextDialogSlot OnEditNote;
  // Group: the link group itself, where the dialog makes a field it lacks.
  std::function<bool(TProperty* valueProp, TProperty* targetProp, bool readOnly, const std::string& caption,
                     TProperty* classProp, TProperty* accessKeyProp, TProperty* siteProp, TProperty* group)>
      OnEditLinkGroup;
  TTextDialogSlot OnEditSort;
  TTextDialogSlot OnEditDatasource;
  std::function<bool(std::string& value, const std::string& caption, const std::string& restriction, bool readOnly)>
      OnEditLookup;
  TTextDialogSlot OnEditRepeatParams;
  std::function<bool(std::string& value, const std::string& caption, bool multiple, bool readOnly)> OnEditXslSelect;
  std::function<bool(std::string& value, TBaseElement* element, bool readOnly, const std::string& caption,
                     const std::vector<std::string>& elements)>
      OnEditProcessList;
  std::function<void(TPropEdit* sender, TProperty* property)> OnPropertyFocused;
  TTextDialogSlot OnEditHtmlLayout;
  TTextDialogSlot OnEditXslLayout;
  std::function<void(const std::string& caption)> OnCaptionChanged;
  std::function<void(TOMNode* oldNode)> OnBeforeInspect;
  std::function<void(TOMNode* newNode)> OnInspecting;
  std::function<void(TElmNode* descriptor)> OnDescriptorBuilt;
  std::function<void(TPropEdit* sender, const std::string& newName, bool& accept)> OnValidatePageName;
  std::function<void(TOMNode* node)> OnAfterInspect;
  std::function<void(TPropEdit* sender, bool& visible)> OnQueryVisible;

  // --- operations ---
  void InspectNode(TOMNode* newNode);
  void Reinspect();
  void SetCategory(char letter);
  void SetShowNameRow(bool show);
  bool ShowNameRow() const { return showNameRow_; }
  void SetNameRowText(const std::string& text);
  void SetRowTextByPath(const std::string& path, const std::string& text);
  void FlushEdit();
  void CommitEditor();
  void BeginUpdate();
  void EndUpdate();
  bool CanRefresh() const;
  TPropNode* GetRowNode(const TInspectorRow* row) const;
  void FillSiteItems(TInspectorRow* row);
  void FillServerItemTypeItems(TInspectorRow* row);
  void UpdateCaption();
  std::string GetElementHelpTopic();
  std::string GetRowHelpTopic(const TInspectorRow* row);
  void RefreshRectRows(bool updateInspector, bool force);
  void RefreshAnchorRows(bool force);
  // Re-reads the sub-rows of a row: each shows its value (first letter up
  // unless it holds a macro call).
  void RefreshSubRows(TInspectorRow* row);
  // Re-reads the child rows after a dialog edited them; site rows show their entry.
  void RefreshChildRows(TInspectorRow* row);
  // Focuses the first row whose descriptor holds the property and makes it visible.
  void FocusPropertyRow(TProperty* property);

  // --- value-dialog launchers: each takes the row whose button was pressed ---
  // Opens the value dialog of a property of the shown node as its row button
  // would, after showing the window and focusing the row. Only while the
  // binding may refresh, no dialog of it is open and its window shows;
  // errors go to the event log.
  void EditProperty(TProperty* property);
  // Runs the launcher of the row's type code (modulo 128); other codes do nothing.
  void EditProperty(TInspectorRow* row);
  void EditColor(TInspectorRow* row);
  void EditFont(TInspectorRow* row);
  void EditExternalFile(TInspectorRow* row);
  void EditFolder(TInspectorRow* row);
  void EditFile(TInspectorRow* row);
  void EditImageFile(TInspectorRow* row);
  void EditImageMap(TInspectorRow* row);
  void EditParams(TInspectorRow* row);
  void EditEventQueue(TInspectorRow* row);
  void EditMetas(TInspectorRow* row);
  void EditOptions(TInspectorRow* row);
  void EditParamGroup(TInspectorRow* row);
  void EditMemo(TInspectorRow* row);
  void EditEmbeddedScript(TInspectorRow* row);
  void EditXslCode(TInspectorRow* row);
  void EditHtmlCode(TInspectorRow* row);
  void EditCssCode(TInspectorRow* row);
  void EditHtmlLayout(TInspectorRow* row);
  void EditXslLayout(TInspectorRow* row);
  void EditEvent(TInspectorRow* row);
  void EditXmlData(TInspectorRow* row);
  void EditSql(TInspectorRow* row);
  void EditMemoEx(TInspectorRow* row);
  void EditNote(TInspectorRow* row);
  void EditDatasource(TInspectorRow* row);
  void EditLookup(TInspectorRow* row);
  void EditSort(TInspectorRow* row);
  void EditRepeatParams(TInspectorRow* row);
  void EditXslSelect(TInspectorRow* row);
  void EditTheme(TInspectorRow* row);
  void EditLinkGroup(TInspectorRow* row);
  void EditProcessList(TInspectorRow* row);
  void ShowConditions();

  // The rows without a descriptor.
  TInspectorRow* NameRow() const;
  TInspectorRow* InstanceRow() const;
  TInspectorRow* ConditionsRow() const;
  // The first row whose descriptor holds the property.
  TInspectorRow* FindPropertyRow(const TProperty* property) const;

  // --- the handlers on the grid ---
  void DoEditValidate(TInspectorRow* row, std::string& text, bool& accept);
  void DoEdited(TInspectorRow* row);
  void DoRowChange(TInspectorRow* row);
  void DoGetEditColor(TInspectorRow* row, QColor& color);
  void DoDrawValue(TInspectorRow* row, TInspectorDrawInfo& info);
  void DoChangeNode(TInspectorNode* oldNode, TInspectorNode* newNode);
  void DoExit();
  void ClearRows();

  // The category bit of a letter: 'a' 0, 'v' 1, 'f' 2, 'e' 3, none 4, 'd' 5, others 6.
  static int CategoryBit(char letter);

  // The component instance name of the node's "qxcref" attribute.
  std::string GetInstanceName() const;
  void SetInstanceName(const std::string& name);

private:
  friend struct TPropEditAccess;
  void NodeDestroyed(TOMNode* node);
  void AddPropertyRows(TPropNode* propNode, TInspectorRow* parentRow, unsigned flags);
  void RegisterRow(TInspectorRow* row, TPropNode* node);
  void SetupRow(TInspectorRow* row, TPropNode* node);
  void UpdateNameRow();
  void EnsureNameRow();
  void EnsureInstanceRow();
  void EnsureConditionsRow(bool wanted);
  void DrawCaption(TInspectorRow* row, TInspectorDrawInfo& info);
  void DrawUserCaption(TInspectorRow* row, TInspectorDrawInfo& info);
  bool IsMarkedMultiProperty(const TPropNode* node) const;
  TBaseElement* GetUndoPage() const;
  TBaseElement* SingleElement() const;
  void WriteBack(TInspectorRow* row, TPropNode* node, const TPropDesc& desc, bool& dockChanged);
  bool FontRule(TInspectorRow* row, TPropNode* node, bool live);
  void AfterFontSubEdit(TPropNode* node);
  void ShowValue(TInspectorRow* row, TPropNode* node);
  void RowButtonClicked(TInspectorRow* row);
  void FillPickItems(TInspectorRow* row, TPropNode* node, const TPropDesc& desc);
  std::string ShownText(TPropNode* node, const TPropDesc& desc, const std::string& text);
  void RemoveRowOf(TInspectorRow*& row);
  // The dialog that holds the grid (the Property Editor, the project
  // properties), else the grid's window.
  QWidget* HostForm() const;
  // The frame every launcher runs in: the undo group, the guards and the
  // update bracket, closed again however Body ends.
  void Launch(TInspectorRow* row, std::uint8_t code, const std::function<void(TPropNode* node)>& body);
  bool RowReadOnly(const TPropNode* node) const;
  std::string SeedFromEditor(TInspectorRow* row, TPropNode* node) const;
  void MarkEditor();
  void EditorFollows(TPropNode* node);
  void RunTextDialog(TInspectorRow* row, std::uint8_t code, const TTextDialogSlot& slot, unsigned how);

  char category_ = 'a';
  bool readOnly_ = false;
  // The grid may go first; the binding then has none.
  QPointer<TInspectorGrid> inspector_;
  TElmNode* descriptor_ = nullptr;
  TOMNode* node_ = nullptr;
  std::uint32_t elementRules_ = 0;
  bool inDialog_ = false;
  std::vector<TInspectorRow*> rows_;
  std::vector<TPropNode*> rowNodes_;  // owned through the descriptor tree
  bool showNameRow_ = true;
  std::unique_ptr<TOMNodeNotifier> notifier_;
  TOMNode* notified_ = nullptr;
  // The grid's handlers before the binding took them over.
  std::function<void()> savedExit_;
  std::function<void(TInspectorRow*)> savedEdited_;
  std::function<void(TInspectorRow*, QString&, bool&)> savedEditValidate_;
  std::function<void(TInspectorNode*, TInspectorNode*)> savedChangeNode_;
  bool rectEditInProgress_ = false;
  std::string rectEditPart_;
  bool clearing_ = false;
  bool inspecting_ = false;
  int updateCount_ = 0;
  bool pendingClear_ = false;
  bool destroying_ = false;
  std::uint8_t editingTypeCode_ = 0;
  int editDepth_ = 0;
  TInspectorRow* nameRow_ = nullptr;
  TInspectorRow* instanceRow_ = nullptr;
  TInspectorRow* conditionsRow_ = nullptr;
};

// --- what the controller and the page window read of the studio's binding ---

// While set, InspectNode does nothing (CanRefresh answers false).
void SetInspectorLocked(bool locked);
bool IsInspectorLocked();

}  // namespace qx
