/*
 * Shows the conditions of one condition panel as rows of a flat list and lets the user add, clone,
 * delete, reorder, select and edit them. SetElement binds the panel and RefreshList fills the
 * rows, which hold the address of their condition and no ownership. The commands change the
 * panel's child list, bring the rows into line and then call RenumberConditions, which writes the
 * row order into the "seq" attributes. Cell edits run through the delegate to CommitCell, which
 * writes to the model first and then shows what the model kept. A notifier on the panel empties
 * the window when the panel is released, and one shared form serves the value dialogs.
 */
#include "inspector/conditioneditor.h"

#include <QDropEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QStyledItemDelegate>
#include <QVBoxLayout>
#include <cstdint>

#include "controller/pagebinding.h"
#include "controller/projecthandler.h"
#include "elements/condpanel.h"
#include "elements/elementcontrols.h"
#include "foundation/eventlog.h"
#include "foundation/qtstring.h"
#include "foundation/strutils.h"
#include "foundation/uiservices.h"
#include "inspector/dialogconventions.h"
#include "inspector/peditform.h"
#include "inspector/propedit.h"
#include "inspector/valuedialogs.h"
#include "model/element.h"
#include "pagemodel/elementutils.h"
#include "pagemodel/multielement.h"
#include "pagemodel/project.h"
#include "pagemodel/velement.h"
#include "uikit/mac/macbutton.h"
#include "uikit/possaver.h"

namespace qx {

namespace {

// SetElement binds a panel of this kind, and AddCondition creates children of the other kind.
constexpr int kConditionPanelKind = 7;
constexpr int kConditionKind = 8;

// Made on first demand by ConditionEditorForm. The form's destructor clears it, so the next demand
// makes a new one.
TConditionEditorForm* g_form = nullptr;

// A multiple selection counts as an element when it holds exactly one; with none or several the
// answer is null.
TBaseElement* OnlyElementOf(TOMNode* node) {
  if (auto* multi = dynamic_cast<TMultiElement*>(node))
    return multi->GetElementCount() == 1 ? multi->GetElement(0) : nullptr;
  return AsElement(node);
}

// The inspector's binding when the Property Editor shows this condition.
TPropEdit* InspectorShowing(const TBaseElement* condition) {
  // The address alone decides, so a commit updates the Property Editor just when it shows the very
  // condition whose row was edited.
  if (!PEditForm() || !PEditForm()->IsShowing()) return nullptr;
  TPropEdit* binding = SharedPropEdit();
  return binding && condition && OnlyElementOf(binding->Node()) == condition ? binding : nullptr;
}

// A null condition and a missing property both give an empty text, so a caller that must tell them
// apart has to look up the property itself, as CommitCell does.
std::string PropertyText(TBaseElement* condition, const char* name) {
  TProperty* p = condition ? condition->FindByPath(name) : nullptr;
  return p ? p->GetValue() : std::string();
}

// Sends the list's cell editing through the form: CanEditCell decides whether an editor opens, and
// CommitCell takes its text. The form is its QObject parent and deletes it, since a view does not
// own its delegate.
class TConditionCellDelegate : public QStyledItemDelegate {
public:
  explicit TConditionCellDelegate(TConditionEditorForm* form) : QStyledItemDelegate(form), form_(form) {}
  // The form is going: an editor still open commits nowhere.
  void Detach() { form_ = nullptr; }
  QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    // A null editor tells the view not to start editing the cell.
    if (!form_ || !form_->CanEditCell(index.row(), index.column())) return nullptr;
    QWidget* editor = QStyledItemDelegate::createEditor(parent, option, index);
    // The editor's border in the button-shadow colour.
    if (editor)
      editor->setStyleSheet(QString("border: 1px solid %1;").arg(parent->palette().color(QPalette::Dark).name()));
    return editor;
  }
  void setModelData(QWidget* editor, QAbstractItemModel*, const QModelIndex& index) const override {
    // The base class is not called, so the typed text does not go into the row by itself.
    // CommitCell sets the cell, and a refused text leaves no trace there.
    if (!form_) return;
    if (auto* line = qobject_cast<QLineEdit*>(editor))
      form_->CommitCell(index.row(), index.column(), FromQString(line->text()));
  }

private:
  TConditionEditorForm* form_;
};

}  // namespace

TConditionEditorForm::TConditionEditorForm(QWidget* parent) : TRollUpForm(parent) {
  setObjectName("ConditionEditorForm");
  // F1 finds the window by this name among the help's bookmarks.
  setProperty("HelpContext", 1);
  setWindowTitle("Conditions");
  setModal(false);
  SetScaled(false);
  resize(520, 260);

  auto* tools = new QHBoxLayout;
  tools->setSpacing(2);
  // This table and the actions below are paired by position, so a new button needs its entry at
  // the same place in both. UpdateButtons finds the buttons by the object names given here.
  const std::pair<const char*, const char*> buttons[] = {{"AddNewButton", " Add"},
                                                         {"SelectButton", " Select"},
                                                         {"RemoveSelectionButton", " Delete"},
                                                         {"MoveSelectionUpButton", " Move up"},
                                                         {"MoveSelectionDownButton", "Move down"},
                                                         {"EditSelectionButton", " Edit"},
                                                         {"CloneButton", " Clone"}};
  const std::function<void()> actions[] = {
      [this] { AddCondition(); }, [this] { SelectCondition(); }, [this] { DeleteCondition(); }, [this] { MoveUp(); },
      [this] { MoveDown(); },     [this] { EditCondition(); },   [this] { CloneCondition(); }};
  for (size_t i = 0; i < std::size(buttons); ++i) {
    auto* b = new TmacSpeedButton(this);
    b->setObjectName(buttons[i].first);
    b->SetCaption(buttons[i].second);
    b->SetShowCaption(true);
    b->setFixedHeight(23);
    // The width follows the caption in the button's own font, with 14 pixels to spare.
    b->setMinimumWidth(QFontMetrics(b->font()).horizontalAdvance(buttons[i].second) + 14);
    connect(b, &TmacSpeedButton::OnClick, this, actions[i]);
    tools->addWidget(b);
  }
  tools->addStretch(1);

  list_ = new QTreeWidget(this);
  list_->setObjectName("ConditionTreeList");
  list_->setColumnCount(3);
  list_->setHeaderLabels({"Name", "Generation Precondition", "Display Precondition"});
  list_->setRootIsDecorated(false);
  list_->setItemDelegate(new TConditionCellDelegate(this));
  // A double click is left out of the triggers because it runs SelectCondition.
  list_->setEditTriggers(QAbstractItemView::EditKeyPressed | QAbstractItemView::SelectedClicked);
  list_->setSelectionMode(QAbstractItemView::SingleSelection);
  list_->setDragEnabled(true);
  list_->setAcceptDrops(true);
  list_->setDragDropMode(QAbstractItemView::DragDrop);
  list_->setDefaultDropAction(Qt::MoveAction);
  list_->header()->resizeSection(NameColumn, 140);
  list_->header()->resizeSection(GenPrecondColumn, 170);
  // Two filters are needed: key presses reach the list itself, while drops arrive at its viewport.
  list_->installEventFilter(this);
  list_->viewport()->installEventFilter(this);
  connect(list_, &QTreeWidget::currentItemChanged, this, [this] { UpdateButtons(); });
  connect(list_, &QTreeWidget::itemDoubleClicked, this, [this] { SelectCondition(); });

  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(4, 4, 4, 4);
  layout->addLayout(tools);
  layout->addWidget(list_, 1);

  // Runs when a watched node is released. The pointer is dropped before the list is cleared,
  // because clearing can change the current item and so call UpdateButtons, which must no longer
  // see the panel.
  notifier_.OnRelease = [this](TOMNode* node) {
    if (node != panel_) return;
    panel_ = nullptr;
    readOnly_ = true;
    list_->clear();
    UpdateButtons();
    hide();
  };

  Loaded();
  conventions_ = new TDialogConventions(this, "CondEditor");
  UpdateButtons();
}

TConditionEditorForm::~TConditionEditorForm() {
  // The delegate is a child of the form and is deleted after this body has run, so it must forget
  // the form first. The cast relies on the constructor having set this delegate.
  static_cast<TConditionCellDelegate*>(list_->itemDelegate())->Detach();
  // Without this the panel would keep a pointer to a notifier that dies with the form.
  if (panel_) panel_->RemoveNotifier(&notifier_);
  if (g_form == this) g_form = nullptr;
}

// An unknown name gives null, and UpdateButtons uses the result unchecked, so its names must match
// the constructor's table.
TmacSpeedButton* TConditionEditorForm::Button(const char* objectName) const {
  return findChild<TmacSpeedButton*>(objectName);
}

// --- binding -------------------------------------------------------------------

void TConditionEditorForm::Bind(TBaseElement* panel) {
  // Binding the same panel again must not add the notifier a second time. Null just unbinds.
  if (panel_ == panel) return;
  if (panel_) panel_->RemoveNotifier(&notifier_);
  panel_ = panel;
  if (panel_) panel_->AddNotifier(&notifier_);
}

// Null unbinds and empties the list. An element of another kind leaves the bound panel and its
// rows in place but makes the window read-only. For a condition panel the rows are read again,
// even if it was bound before.
void TConditionEditorForm::SetElement(TBaseElement* element) {
  bool readOnly = true;
  try {
    // The flag starts as read-only and stays so when one of these questions throws; the error goes
    // to the event log.
    readOnly = !(element && element->GetElementType() == kConditionPanelKind && !element->IsReadOnly() &&
                 !IsElementInLockedPage(element));
  } catch (const std::exception& e) {
    GetEventHandler()->AddEvent(std::string("Conditions: ") + e.what(), 2);
    readOnly = true;
  }
  readOnly_ = readOnly;
  if (element && element->GetElementType() != kConditionPanelKind) {
    UpdateButtons();
    return;
  }
  // An open cell editor is ended while the old panel is still bound and its rows still stand,
  // because committing looks the condition up by its row.
  CloseCellEditor();
  Bind(element);
  UpdateButtons();
  RefreshList();
}

// The pointer is looked up in the child list and not followed here, since a row may hold the
// address of a condition that is already gone.
bool TConditionEditorForm::InPanel(const TBaseElement* condition) const {
  if (!panel_ || !condition) return false;
  TElementList& children = panel_->Children();
  return children.IndexOf(condition) >= 0;
}

// Gives null for row -1, a row past the end and a stale row. Commands can therefore pass
// FocusedRow() on without a check and test the result alone.
TBaseElement* TConditionEditorForm::ConditionOfRow(int row) const {
  QTreeWidgetItem* item = row >= 0 ? list_->topLevelItem(row) : nullptr;
  auto* condition = item ? static_cast<TBaseElement*>(item->data(0, Qt::UserRole).value<void*>()) : nullptr;
  // A row may outlive its condition until the list is read again.
  return InPanel(condition) ? condition : nullptr;
}

// The comparison is by address, so it also works for a condition that has just been deleted, as
// DeleteCondition needs.
int TConditionEditorForm::RowOfCondition(const TOMNode* condition) const {
  for (int i = 0; i < list_->topLevelItemCount(); ++i)
    if (list_->topLevelItem(i)->data(0, Qt::UserRole).value<void*>() == condition) return i;
  return -1;
}

int TConditionEditorForm::FocusedRow() const {
  QTreeWidgetItem* item = list_->currentItem();
  return item ? list_->indexOfTopLevelItem(item) : -1;
}

// With edit set, the name cell opens for typing, unless CanEditCell refuses it. A row outside the
// list does nothing.
void TConditionEditorForm::FocusRow(int row, bool edit) {
  QTreeWidgetItem* item = list_->topLevelItem(row);
  if (!item) return;
  list_->setCurrentItem(item, NameColumn);
  list_->scrollToItem(item);
  if (edit && CanEditCell(row, NameColumn)) list_->editItem(item, NameColumn);
}

// Taking the focus from the editor makes Qt commit its text and close it. The commands call this
// before they add, remove or move rows, so that the text is committed against the row it was typed
// in.
void TConditionEditorForm::CloseCellEditor() {
  if (QWidget* editor = list_->focusWidget(); editor && editor != list_ && list_->isAncestorOf(editor))
    list_->setFocus();
}

// --- the list ------------------------------------------------------------------

QTreeWidgetItem* TConditionEditorForm::AddRow(TBaseElement* condition) {
  auto* item = new QTreeWidgetItem;
  // Rows take no drops, which keeps the list flat: a condition cannot become the child of another
  // row.
  item->setFlags((item->flags() | Qt::ItemIsEditable | Qt::ItemIsDragEnabled) & ~Qt::ItemIsDropEnabled);
  item->setData(0, Qt::UserRole, QVariant::fromValue<void*>(condition));
  item->setText(NameColumn, ToQString(condition->GetName()));
  item->setText(GenPrecondColumn, ToQString(PropertyText(condition, "genprecond")));
  item->setText(TestColumn, ToQString(PropertyText(condition, "test")));
  list_->addTopLevelItem(item);
  return item;
}

// The rows come in the order of GetSequencedChildElements. The numbering that follows removes gaps
// and duplicates in "seq", unless the window is read-only.
void TConditionEditorForm::RefreshList() {
  filling_ = true;
  list_->clear();
  if (panel_)
    for (TBaseElement* condition : GetSequencedChildElements(panel_)) AddRow(condition);
  filling_ = false;
  RenumberConditions();
  UpdateButtons();
}

void TConditionEditorForm::RenumberConditions() {
  // Setting an attribute can notify others who call back into this form; the flag stops a second
  // pass from starting inside the first.
  if (readOnly_ || renumbering_ || !panel_) return;
  renumbering_ = true;
  for (int i = 0; i < list_->topLevelItemCount(); ++i) {
    TBaseElement* condition = ConditionOfRow(i);
    if (!condition) continue;
    const std::string seq = condition->GetAttr("seq");
    std::int32_t value = -1;
    // An unreadable number becomes -1, which equals no row index and so is replaced.
    if (!TryReadInteger(seq, value)) value = -1;
    // Values that are already right are not written, which spares the model needless changes. With
    // "0", "2", "3" the first stays and the others become "1" and "2".
    if (seq.empty() || value != i) condition->SetAttr("seq", std::to_string(i));
  }
  renumbering_ = false;
}

// This and the next two methods change the cell text alone and leave the model as it is. A
// condition without a row is ignored.
void TConditionEditorForm::UpdateName(TOMNode* condition, const std::string& text) {
  if (const int row = RowOfCondition(condition); row >= 0)
    list_->topLevelItem(row)->setText(NameColumn, ToQString(text));
}

void TConditionEditorForm::UpdateGenPrecond(TOMNode* condition, const std::string& text) {
  if (const int row = RowOfCondition(condition); row >= 0)
    list_->topLevelItem(row)->setText(GenPrecondColumn, ToQString(text));
}

void TConditionEditorForm::UpdateTest(TOMNode* condition, const std::string& text) {
  if (const int row = RowOfCondition(condition); row >= 0)
    list_->topLevelItem(row)->setText(TestColumn, ToQString(text));
}

void TConditionEditorForm::UpdateButtons() {
  const int row = FocusedRow();
  // Commands that need a row also ask for row >= 0, since FocusedRow gives -1 when nothing is
  // current.
  const bool editable = !readOnly_ && panel_;
  Button("AddNewButton")->setEnabled(editable);
  Button("RemoveSelectionButton")->setEnabled(editable && row >= 0);
  Button("EditSelectionButton")->setEnabled(editable && row >= 0);
  Button("SelectButton")->setEnabled(editable && row >= 0);
  Button("CloneButton")->setEnabled(editable && row >= 0);
  // The moves show what the list allows; they do nothing while read-only.
  Button("MoveSelectionUpButton")->setEnabled(row > 0);
  Button("MoveSelectionDownButton")->setEnabled(row >= 0 && row + 1 < list_->topLevelItemCount());
}

// Takes the lowest free number, ignoring case: with rows "condition1" and "Condition3" the answer
// is "condition2". An empty list gives "condition1".
std::string TConditionEditorForm::NewConditionName() const {
  const int rows = list_->topLevelItemCount();
  for (int n = 1; n <= rows; ++n) {
    const QString name = QString("condition%1").arg(n);
    bool taken = false;
    for (int i = 0; i < rows && !taken; ++i)
      taken = list_->topLevelItem(i)->text(NameColumn).compare(name, Qt::CaseInsensitive) == 0;
    if (!taken) return FromQString(name);
  }
  // Here all numbers from 1 to the row count are taken, one by each row, so the next number must
  // be free.
  return "condition" + std::to_string(rows + 1);
}

// --- commands ------------------------------------------------------------------

void TConditionEditorForm::AddCondition() {
  if (readOnly_ || !panel_) return;
  CloseCellEditor();
  TBaseElement* condition = nullptr;
  try {
    condition = panel_->Children().AddElement(NewConditionName(), kConditionKind);
  } catch (const std::exception& e) {
    ShowMessage(e.what(), TMsgDlgType::mtError);
    return;
  }
  if (!condition) return;
  // The controller may have read the list again when the condition arrived.
  int row = RowOfCondition(condition);
  if (row < 0) {
    AddRow(condition);
    row = list_->topLevelItemCount() - 1;
  }
  UpdateButtons();
  RenumberConditions();
  FocusRow(row, true);
}

// When a page window shows the panel, the condition has to go through its tab, so that the control
// and the model stay together; else it leaves its owner list directly.
void TConditionEditorForm::DeleteCondition() {
  const int row = FocusedRow();
  TBaseElement* condition = ConditionOfRow(row);
  if (readOnly_ || !panel_ || !condition) return;
  CloseCellEditor();
  auto* control = qobject_cast<TEConditionPanel*>(ElementControlWidget(panel_));
  const int index =
      control ? control->Conditions()->IndexOfTab(qobject_cast<TEConditionTab*>(ElementControlWidget(condition))) : -1;
  if (index >= 0) {
    control->Conditions()->Delete(index);  // frees the tab and with it the condition
  } else if (TOMNodeList* owner = condition->GetOwnerList()) {
    owner->Remove(condition);  // no page window shows the panel
  }
  // The condition may be gone by now, so its address serves only for the comparison. The row may
  // be gone too if the list was read again. Taking an item out of the tree hands it to the caller,
  // hence the delete.
  if (const int at = RowOfCondition(condition); at >= 0) delete list_->takeTopLevelItem(at);
  UpdateButtons();
  // Closes the gap: after deleting row 1 of three, the last condition goes from "seq" 2 to 1.
  RenumberConditions();
}

void TConditionEditorForm::SelectCondition() {
  TBaseElement* condition = ConditionOfRow(FocusedRow());
  if (readOnly_ || !panel_ || !condition) return;
  CloseCellEditor();
  // The inspector follows the selection if it is open; it is not opened for it.
  if (PEditForm() && PEditForm()->IsShowing() && SharedPropEdit()) SharedPropEdit()->InspectNode(condition);
  if (auto* control = qobject_cast<TEConditionPanel*>(ElementControlWidget(panel_))) {
    const int index = control->Conditions()->IndexOfTab(qobject_cast<TEConditionTab*>(ElementControlWidget(condition)));
    if (index >= 0) control->SetTabIndex(index);
  }
  // Brings the window and its list back to the front of the input, so that the next key reaches
  // ListKey again.
  activateWindow();
  list_->setFocus();
}

void TConditionEditorForm::EditCondition() {
  const int row = FocusedRow();
  QWidget* focused = list_->focusWidget();
  // An editor already open in the list keeps its text and place; the command then does nothing.
  const bool editing = focused && focused != list_ && list_->isAncestorOf(focused);
  if (readOnly_ || !panel_ || row < 0 || editing) return;
  // The current column is -1 when there is none, and the first column is used instead.
  const int column = std::max(0, list_->currentColumn());
  if (CanEditCell(row, column)) list_->editItem(list_->topLevelItem(row), column);
}

// The owner is checked besides the row, so that a condition is copied into the panel it belongs
// to.
void TConditionEditorForm::CloneCondition() {
  auto* condition = dynamic_cast<TVElement*>(ConditionOfRow(FocusedRow()));
  if (readOnly_ || !panel_ || !condition || condition->GetElementType() != kConditionKind ||
      condition->GetOwner() != panel_)
    return;
  CloseCellEditor();
  NodePtr<TVElement> clone = condition->CloneElement();
  if (!clone) return;
  // Kept because the smart pointer is empty once the panel has taken the clone.
  TBaseElement* added = clone.get();
  try {
    // Name and id are replaced before the clone joins the panel, so it does not enter with those
    // of its source. If a step throws before the release, the smart pointer still owns the clone
    // and frees it.
    clone->SetName(NewConditionName());
    clone->SetAttr("id", TProject::NewProjectId());
    panel_->Children().Add(clone.get());
    (void)clone.release();
  } catch (const std::exception& e) {
    ShowMessage(e.what(), TMsgDlgType::mtError);
    return;
  }
  int row = RowOfCondition(added);
  if (row < 0) {
    AddRow(added);
    row = list_->topLevelItemCount() - 1;
  }
  UpdateButtons();
  RenumberConditions();
  FocusRow(row, true);
}

// The target is the row's index after the move. Moving row 0 to 2 in A B C D gives B C A D, and
// the numbering then writes 0, 1, 2 for B, C, A while D keeps 3.
void TConditionEditorForm::MoveRow(int from, int to) {
  TBaseElement* condition = ConditionOfRow(from);
  const int count = list_->topLevelItemCount();
  // This check lets the callers pass plain sums: MoveUp on the first row asks for -1 and MoveDown
  // on the last asks for the row count, and both are refused here.
  if (readOnly_ || !panel_ || !condition || to < 0 || to >= count || from == to) return;
  CloseCellEditor();
  QTreeWidgetItem* item = list_->takeTopLevelItem(from);
  list_->insertTopLevelItem(to, item);
  // Taking the item out moved the current row elsewhere; this returns it to the moved one, so that
  // repeated moves carry the same condition.
  list_->setCurrentItem(item, NameColumn);
  TElementList& children = panel_->Children();
  // The place in the child list is looked up by address and not taken from the row, since the two
  // orders can differ before the move.
  const int oldIndex = children.IndexOf(condition);
  if (oldIndex >= 0 && to < children.Count()) children.Move(oldIndex, to);
  UpdateButtons();
  RenumberConditions();
}

void TConditionEditorForm::MoveUp() {
  const int row = FocusedRow();
  MoveRow(row, row - 1);
}

void TConditionEditorForm::MoveDown() {
  const int row = FocusedRow();
  MoveRow(row, row + 1);
}

void TConditionEditorForm::MoveFirst() {
  MoveRow(FocusedRow(), 0);
}

void TConditionEditorForm::MoveLast() {
  MoveRow(FocusedRow(), list_->topLevelItemCount() - 1);
}

// --- cells ---------------------------------------------------------------------

bool TConditionEditorForm::CanEditCell(int row, int column) const {
  TBaseElement* condition = ConditionOfRow(row);
  if (!condition || readOnly_ || !panel_) return false;
  if (!ProjectHandler() || !ProjectHandler()->Project()) return false;
  return column != NameColumn || !condition->IsFixed();
}

// Answers whether the model took the text. In a refused edit of a live condition the cell goes
// back to the model's value.
bool TConditionEditorForm::CommitCell(int row, int column, const std::string& text) {
  QTreeWidgetItem* item = list_->topLevelItem(row);
  TBaseElement* condition = ConditionOfRow(row);
  if (!item) return false;
  if (!CanEditCell(row, column)) {
    if (condition)
      item->setText(column, ToQString(column == NameColumn
                                          ? condition->GetName()
                                          : PropertyText(condition, column == TestColumn ? "test" : "genprecond")));
    return false;
  }
  try {
    if (column == NameColumn) {
      // An unchanged name is not set again, so leaving the editor without typing does not touch
      // the model.
      if (text != condition->GetName()) condition->SetName(text);
      // The name is read back from the element, so that the row and the inspector show what was
      // kept and not what was typed.
      item->setText(NameColumn, ToQString(condition->GetName()));
      if (TPropEdit* inspector = InspectorShowing(condition)) inspector->SetNameRowText(condition->GetName());
      return true;
    }
    const char* name = column == TestColumn ? "test" : "genprecond";
    TProperty* property = condition->FindByPath(name);
    if (property) {
      property->SetValue(text);
      if (TPropEdit* inspector = InspectorShowing(condition)) inspector->SetRowTextByPath(name, text);
    }
    item->setText(column, ToQString(PropertyText(condition, name)));
    // A condition without the property gets an empty cell and the answer false.
    return property != nullptr;
  } catch (const std::exception& e) {
    // The model refused the name; the row shows what the element kept.
    item->setText(NameColumn, ToQString(condition->GetName()));
    ShowMessage(e.what(), TMsgDlgType::mtError);
    return false;
  }
}

// --- window --------------------------------------------------------------------

void TConditionEditorForm::showEvent(QShowEvent* event) {
  TRollUpForm::showEvent(event);
  UpdateButtons();
  list_->setFocus();
}

void TConditionEditorForm::reject() {
  // Escape, the close button and the quick-edit key alike: closing unbinds.
  conventions_->PosSaver()->SavePosition();
  TRollUpForm::reject();
  // Removes the notifier and empties the list, but the form itself lives on. To use it again, a
  // caller has to set the element anew, since showing alone leaves it empty and read-only.
  SetElement(nullptr);
}

// Answers whether the key was used, so that the event filter can keep it from the list's own
// handling. The modifiers must match exactly: Ctrl+Up moves the row, while Up alone still moves
// the selection.
bool TConditionEditorForm::ListKey(int key, Qt::KeyboardModifiers modifiers) {
  if (modifiers == Qt::NoModifier) {
    if (key == Qt::Key_Insert) return AddCondition(), true;
    if (key == Qt::Key_Space) return SelectCondition(), true;
    return false;
  }
  if (modifiers != Qt::ControlModifier) return false;
  switch (key) {
    case Qt::Key_Delete: DeleteCondition(); return true;
    case Qt::Key_Up: MoveUp(); return true;
    case Qt::Key_Down: MoveDown(); return true;
    case Qt::Key_Home: MoveFirst(); return true;
    case Qt::Key_End: MoveLast(); return true;
    default: return false;
  }
}

bool TConditionEditorForm::eventFilter(QObject* watched, QEvent* event) {
  if (watched == list_ && event->type() == QEvent::KeyPress) {
    auto* key = static_cast<QKeyEvent*>(event);
    if (ListKey(key->key(), key->modifiers())) return true;
  }
  if (watched == list_->viewport() && event->type() == QEvent::Drop) {
    // Our own move: the dragged row goes before the target row, and the model follows.
    auto* drop = static_cast<QDropEvent*>(event);
    // The dragged row is taken to be the current one, as pressing the mouse on a row makes it
    // current.
    const int from = FocusedRow();
    QTreeWidgetItem* target = list_->itemAt(drop->position().toPoint());
    int to = target ? list_->indexOfTopLevelItem(target) : list_->topLevelItemCount() - 1;
    // Taking the dragged row out shifts the rows below it up by one. Dropping row 0 on row 2 of A
    // B C gives to = 1 and B A C; dropping row 2 on row 0 needs no shift and gives C A B.
    if (to > from) --to;
    MoveRow(from, to);
    // After a drag that ends as a move, Qt's view removes the dragged row itself. MoveRow has
    // already placed it, so the action is set to ignore.
    drop->setDropAction(Qt::IgnoreAction);
    drop->accept();
    // Stops the view's own drop handling, which would insert the row a second time.
    return true;
  }
  return TRollUpForm::eventFilter(watched, event);
}

// --- the shared instance -------------------------------------------------------

TConditionEditorForm* ConditionEditorForm() {
  // The form has no parent widget; the adapter's destructor below deletes it.
  if (!g_form) g_form = new TConditionEditorForm();
  return g_form;
}

// For callers that must not create the window just by asking; null until it has been made.
TConditionEditorForm* ExistingConditionEditorForm() {
  return g_form;
}

namespace {

// Links the value dialogs to the shared form. It keeps no pointer of its own but asks for the form
// at each call, so a form deleted in the meantime is made again.
class TConditionEditorAdapter : public TConditionsValueWindow {
public:
  // Deleting null does nothing, so this also holds when the window was never opened.
  ~TConditionEditorAdapter() override { delete g_form; }
  void SetElement(TBaseElement* conditionPanel) override { ConditionEditorForm()->SetElement(conditionPanel); }
  void Show() override {
    TConditionEditorForm* form = ConditionEditorForm();
    form->show();
    // A window that is already open but covered is brought to the front and given the input.
    form->raise();
    form->activateWindow();
  }
};

}  // namespace

void RegisterConditionEditor() {
  // Registers a factory alone; the form is built at the first SetElement or Show.
  RegisterValueDialog<TValueDialogKind::ConditionEditor>([] { return std::make_unique<TConditionEditorAdapter>(); });
}

}  // namespace qx
