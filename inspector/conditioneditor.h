#pragma once
// The "Conditions" window: the conditions of one condition panel in their
// "seq" order, edited directly in the model (add, delete, rename, both
// preconditions, select, clone, reorder). A tool window without OK or
// Cancel; the controller keeps it in step with changes made elsewhere.

#include <QTreeWidget>
#include <string>

#include "foundation/gui/rollupform.h"
#include "model/node.h"

namespace qx {

class TBaseElement;
class TDialogConventions;
class TEPosSaver;
class TmacSpeedButton;

class TConditionEditorForm : public TRollUpForm {
  Q_OBJECT

public:
  enum Column { NameColumn, GenPrecondColumn, TestColumn };

  explicit TConditionEditorForm(QWidget* parent = nullptr);
  ~TConditionEditorForm() override;

  // Binds a condition panel; another element keeps the list and makes it read-only.
  void SetElement(TBaseElement* element);
  TBaseElement* Panel() const { return panel_; }
  bool ReadOnly() const { return readOnly_; }

  void RefreshList();
  void UpdateName(TOMNode* condition, const std::string& text);
  void UpdateGenPrecond(TOMNode* condition, const std::string& text);
  void UpdateTest(TOMNode* condition, const std::string& text);

  // The commands, on the focused row.
  void AddCondition();
  void DeleteCondition();
  void SelectCondition();
  void EditCondition();
  void CloneCondition();
  void MoveUp();
  void MoveDown();
  void MoveFirst();
  void MoveLast();
  // Row From goes to position To (the moves and drag and drop).
  void MoveRow(int from, int to);

  // Whether the cell may open; the name also needs a name that is not fixed.
  bool CanEditCell(int row, int column) const;
  // The end of a cell edit: the text goes to the model.
  bool CommitCell(int row, int column, const std::string& text);
  std::string NewConditionName() const;

  TBaseElement* ConditionOfRow(int row) const;
  QTreeWidget* ConditionTreeList() const { return list_; }
  TmacSpeedButton* Button(const char* objectName) const;
  void reject() override;

protected:
  void showEvent(QShowEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

private:
  void Bind(TBaseElement* panel);
  void UpdateButtons();
  void RenumberConditions();
  bool InPanel(const TBaseElement* condition) const;
  int FocusedRow() const;
  void FocusRow(int row, bool edit);
  QTreeWidgetItem* AddRow(TBaseElement* condition);
  int RowOfCondition(const TOMNode* condition) const;
  void CloseCellEditor();
  bool ListKey(int key, Qt::KeyboardModifiers modifiers);

  QTreeWidget* list_;
  TDialogConventions* conventions_ = nullptr;
  TEPosSaver* posSaver_ = nullptr;
  TBaseElement* panel_ = nullptr;
  TOMNodeNotifier notifier_;
  bool readOnly_ = true;
  bool renumbering_ = false;
  bool filling_ = false;
};

// The program's Conditions window, made on first use.
TConditionEditorForm* ConditionEditorForm();
// The window when it exists; never makes it.
TConditionEditorForm* ExistingConditionEditorForm();
// Puts it into the value-dialog registry.
void RegisterConditionEditor();

}  // namespace qx
