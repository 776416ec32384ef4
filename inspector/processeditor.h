#pragma once
// The "Process List" editor of "proclist" properties: the calls of an
// element's process list as a tree with one column per call attribute, and
// the XML edit form of the same list beside it, kept in step. A plain modal
// form; OK returns the edit form of the XML.

#include <QTreeWidgetItem>
#include <memory>
#include <string>
#include <vector>

#include "foundation/gui/filedialogs.h"
#include "inspector/core/processlist.h"
#include "model/selectors.h"

class QFrame;
class QSplitter;
class QTreeWidget;

namespace qx {

class TCallElement;
class TDialogConventions;
class TEditorTextView;
class TXmlHighlighter;
class TmacSpeedButton;

// One call of the tree: the cells show its attributes, the record keeps
// what the tree does not show (its kind and its parameters).
class TProcessNode : public QTreeWidgetItem {
public:
  TProcessNode() = default;
  int Kind = TCallElement::kProcess;
  std::vector<TCallParam> Params;
};

class TProcessEditorForm : public TUnscaledForm {
  Q_OBJECT

public:
  enum Column {
    NameColumn,
    StepNameColumn,
    ResetColumn,
    BlockNameColumn,
    ConditionColumn,
    RecordFilterColumn,
    DebugColumn,
    ColumnCount
  };

  static const char* const kSelectTemplate;     // "Select a template..."
  static const char* const kTemplateSelection;  // the picker's selection rule
  static const char* const kInvalidStepName;
  static const char* const kInvalidPrecondition;

  explicit TProcessEditorForm(QWidget* parent = nullptr);
  ~TProcessEditorForm() override;

  // The launcher's calls, in this order.
  void SetReadOnly(bool readOnly);
  bool ReadOnly() const { return readOnly_; }
  void SetElement(TBaseElement* element, const std::string& propertyPath);
  void SetProcessElements(const TElementSelection& elements);
  void SetValue(const std::string& value);
  // The tree as the edit form of the XML.
  std::string GetValue() const;

  // Reads the code view into the tree; false (and the tree as it was) when it
  // cannot be read.
  bool CodeToTree();
  void RefreshView();

  // The tree commands, on the focused node.
  void AddNode();
  void AddSubProcess();
  void DeleteNode();
  void MoveUp();
  void MoveDown();
  void MoveFirst();
  void MoveLast();
  void DecreaseIndent();
  void IncreaseIndent();

  // A cell edit ending with Text: false, with the message shown, when it is
  // refused. Opens the template picker for "Select a template...".
  bool CommitCell(QTreeWidgetItem* node, int column, const std::string& text);
  // A name, cut at its first blank, names a reachable element of type QueryProcess.
  bool IsQueryProcess(const std::string& name) const;
  // The name pick list: the entries sorted, then "Select a template...".
  const std::vector<std::string>& NamePickList() const { return pickList_; }
  static std::vector<std::string> PickList(int column);

  // What the double clicks on the panels show.
  std::string CompiledText() const;
  std::string BlockListText() const;

  bool Modified() const { return modified_; }
  QTreeWidget* ProcessTreeList() const { return tree_; }
  TEditorTextView* CodeMemo() const { return code_; }
  TmacSpeedButton* Button(const char* objectName) const;
  TmacSpeedButton* OKButton() const { return ok_; }
  TmacSpeedButton* CancelButton() const { return cancel_; }

  void OkClicked();
  void CancelClicked();
  void reject() override;

protected:
  void showEvent(QShowEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

private:
  std::unique_ptr<TCallElement> TreeToCalls() const;
  void FillTree(const TCallElement& root);
  void AddNodes(QTreeWidgetItem* parent, const TCallElement& call);
  void CallOfNode(const QTreeWidgetItem* node, TCallElement& call) const;
  TProcessNode* Focused() const;
  void Focus(QTreeWidgetItem* node, bool edit);
  TProcessNode* NewNode() const;
  void Move(QTreeWidgetItem* node, QTreeWidgetItem* newParent, int index);
  void CloseEditor();
  void UpdateButtons();
  void RegenerateCode();
  void SetBlockName(TProcessNode* node);
  const TSelectedElement* FindEntry(const std::string& name) const;
  void CloseTag();
  bool TreeKey(int key, Qt::KeyboardModifiers modifiers);

  QFrame* panel1_;
  QFrame* panel2_;
  QSplitter* splitter_;
  QTreeWidget* tree_;
  TEditorTextView* code_;
  TXmlHighlighter* highlighter_;
  TmacSpeedButton* ok_;
  TmacSpeedButton* cancel_;
  TmacSpeedButton* listToXml_;
  std::vector<TmacSpeedButton*> buttons_;
  TDialogConventions* conventions_;

  TBaseElement* element_ = nullptr;
  std::string propertyPath_;
  TElementSelection elements_;
  std::vector<std::string> pickList_;    // shown entries, sorted, then kSelectTemplate
  std::vector<std::string> entryNames_;  // the shown text of each of elements_
  bool readOnly_ = false;
  bool modified_ = false;
  bool committed_ = false;
  bool firstRefresh_ = true;
  bool regenerating_ = false;
  bool userInput_ = false;  // a key or button is down in the tree
  int savedCaret_ = 0;
};

// The program's process list editor, made on first use.
TProcessEditorForm* ProcessEditorForm();
// Puts it into the value-dialog registry.
void RegisterProcessEditor();

}  // namespace qx
