/*
 * Edits a process list in two views of the same data: a tree with one row per call, and a pane
 * with its XML. The tree is the master: GetValue reads it, and RegenerateCode rewrites the pane
 * from it after tree changes. Text typed in the pane reaches the tree only through CodeToTree,
 * which OkClicked runs first when the list was touched. Both directions pass through TCallElement.
 * One shared form serves successive openings, so showEvent resets the flags that decide whether
 * Escape may close it. Callers give the element before the value, because SetValue builds its
 * environment from it.
 */
#include "inspector/processeditor.h"

#include <QComboBox>
#include <QEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QSplitter>
#include <QStyledItemDelegate>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <algorithm>

#include "compiler/xsltext.h"
#include "controller/projecthandler.h"
#include "foundation/qtstring.h"
#include "foundation/resourceguard.h"
#include "foundation/strutils.h"
#include "foundation/uiservices.h"
#include "inspector/dialogconventions.h"
#include "inspector/valuedialogs.h"
#include "model/element.h"
#include "uikit/mac/macbutton.h"
#include "uikit/possaver.h"
#include "xmleditor/textcommands.h"
#include "xmleditor/textview.h"
#include "xmleditor/xmlhighlighter.h"

namespace qx {

const char* const TProcessEditorForm::kSelectTemplate = "Select a template...";
const char* const TProcessEditorForm::kTemplateSelection = "ProcessTemplate;*ps*co;%n";
const char* const TProcessEditorForm::kInvalidStepName = "Invalid Step Name. Please correct it or press Escape";
const char* const TProcessEditorForm::kInvalidPrecondition =
    "Precondition expression is invalid.  Please correct it or press Escape";

namespace {

// The one shared form, made on demand by ProcessEditorForm and reset to null by the form's own
// destructor.
TProcessEditorForm* g_form = nullptr;

std::string Cell(const QTreeWidgetItem* node, int column) {
  return FromQString(node->text(column));
}

// The text pane counts a line break as one character, so CRLF pairs are reduced before the text
// goes in.
QString WithLf(const std::string& text) {
  return ToQString(text).replace("\r\n", "\n");
}

// The cell editors: a drop-down with its pick list, or a line; the text goes
// through the form's validation when the edit ends.
class TProcessCellDelegate : public QStyledItemDelegate {
public:
  explicit TProcessCellDelegate(TProcessEditorForm* form) : QStyledItemDelegate(form), form_(form) {}
  // The form is going: an editor still open commits nowhere.
  void Detach() { form_ = nullptr; }

  // Returning null keeps the cell from opening. The name column takes its list from the form,
  // which holds at least the template entry, so it gets a drop-down; columns with an empty list,
  // such as the step name, get a plain line.
  QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem&, const QModelIndex& index) const override {
    if (!form_ || form_->ReadOnly()) return nullptr;
    const std::vector<std::string> items = index.column() == TProcessEditorForm::NameColumn
                                               ? form_->NamePickList()
                                               : TProcessEditorForm::PickList(index.column());
    // The editors' border in the button-face colour.
    const QString border = QString("border: 1px solid %1;").arg(parent->palette().color(QPalette::Button).name());
    if (items.empty()) {
      auto* line = new QLineEdit(parent);
      line->setFrame(false);
      line->setStyleSheet(border);
      return line;
    }
    auto* combo = new QComboBox(parent);
    // Editable, so the list only suggests: a precondition or name that is not in it can still be
    // typed.
    combo->setEditable(true);
    combo->setStyleSheet("QComboBox { " + border + " }");
    for (const std::string& item : items) combo->addItem(ToQString(item));
    return combo;
  }
  void setEditorData(QWidget* editor, const QModelIndex& index) const override {
    const QString text = index.data(Qt::DisplayRole).toString();
    if (auto* combo = qobject_cast<QComboBox*>(editor))
      combo->setEditText(text);
    else if (auto* line = qobject_cast<QLineEdit*>(editor))
      line->setText(text);
  }
  // The model argument is left unused on purpose: CommitCell validates the text and writes the
  // cell itself, so refused text never reaches the tree.
  void setModelData(QWidget* editor, QAbstractItemModel*, const QModelIndex& index) const override {
    if (!form_) return;
    QString text;
    if (auto* combo = qobject_cast<QComboBox*>(editor))
      text = combo->currentText();
    else if (auto* line = qobject_cast<QLineEdit*>(editor))
      text = line->text();
    QTreeWidget* tree = form_->ProcessTreeList();
    QTreeWidgetItem* node = tree->itemFromIndex(index);
    if (node) form_->CommitCell(node, index.column(), FromQString(text));
  }
  // The width is the larger of the column and the space to the right edge, that space capped at
  // 600. A column 160 wide that starts at 300 in a viewport of 700 gives min(600, 400) = 400.
  void updateEditorGeometry(QWidget* editor, const QStyleOptionViewItem& option, const QModelIndex&) const override {
    QRect r = option.rect;
    // Long preconditions need room; the editor may reach past its column.
    r.setWidth(std::max(r.width(), std::min(600, editor->parentWidget()->width() - r.left())));
    editor->setGeometry(r);
  }

private:
  TProcessEditorForm* form_;
};

}  // namespace

// An empty result makes the delegate open a line instead of a drop-down. The leading "" in three
// of the lists lets the user clear the cell by picking.
std::vector<std::string> TProcessEditorForm::PickList(int column) {
  switch (column) {
    case ResetColumn: return {"", "true", ".", "..", "...", "....", "....."};
    case ConditionColumn: return {"", "_<stepname>_cc = 0", "_maxlcc = 0", "_maxcc = 0"};
    case RecordFilterColumn:
      return {"", "_selected", "_selected:OnlyOne", "_selected:AtLeastOne", "_modified", "_modified:AtLeastOne"};
    case DebugColumn: return {"0", "1", "2", "3"};
    default: return {};
  }
}

TProcessEditorForm::TProcessEditorForm(QWidget* parent) : TUnscaledForm(parent) {
  setObjectName("ProcessEditorForm");
  // F1 finds the window by this name among the help's bookmarks.
  setProperty("HelpContext", 1);
  setWindowTitle("Process List");
  SetScaled(false);
  resize(900, 520);

  panel1_ = new QFrame(this);
  panel1_->setObjectName("Panel1");
  auto* tools = new QHBoxLayout(panel1_);
  tools->setContentsMargins(2, 2, 2, 2);
  tools->setSpacing(2);
  // This table and the actions below are matched by index, so a button added or moved here must be
  // added or moved there too. The object names are also the keys UpdateButtons looks the buttons
  // up by.
  const std::pair<const char*, const char*> buttons[] = {{"AddButton", "Add"},
                                                         {"DeleteButton", "Delete"},
                                                         {"MoveUpButton", "Move up"},
                                                         {"MoveDownButton", "Move down"},
                                                         {"MoveLeftButton", "Decrease indent"},
                                                         {"MoveRightButton", "Increase indent"},
                                                         {"AddChildButton", "Add SubProcess"}};
  const std::function<void()> actions[] = {
      [this] { AddNode(); },        [this] { DeleteNode(); },     [this] { MoveUp(); },       [this] { MoveDown(); },
      [this] { DecreaseIndent(); }, [this] { IncreaseIndent(); }, [this] { AddSubProcess(); }};
  auto makeButton = [this](QWidget* owner, const char* name, const char* caption) {
    auto* b = new TmacSpeedButton(owner);
    b->setObjectName(name);
    b->SetCaption(caption);
    b->SetShowCaption(true);
    b->setToolTip(caption);
    b->setFixedHeight(23);
    b->setMinimumWidth(QFontMetrics(b->font()).horizontalAdvance(caption) + 16);
    return b;
  };
  for (size_t i = 0; i < std::size(buttons); ++i) {
    TmacSpeedButton* b = makeButton(panel1_, buttons[i].first, buttons[i].second);
    connect(b, &TmacSpeedButton::OnClick, this, actions[i]);
    tools->addWidget(b);
    buttons_.push_back(b);
  }
  tools->addStretch(1);

  splitter_ = new QSplitter(Qt::Vertical, this);
  tree_ = new QTreeWidget(splitter_);
  tree_->setObjectName("ProcessTreeList");
  tree_->setColumnCount(ColumnCount);
  tree_->setHeaderLabels(
      {"Process Element", "Step Name", "Reset", "Block Name", "Execution Precondition", "Record Filter", "Debug"});
  tree_->setItemDelegate(new TProcessCellDelegate(this));
  tree_->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                         QAbstractItemView::SelectedClicked);
  tree_->setSelectionMode(QAbstractItemView::SingleSelection);
  tree_->setAllColumnsShowFocus(true);
  tree_->header()->resizeSection(NameColumn, 200);
  tree_->header()->resizeSection(ConditionColumn, 160);
  // Both need the filter: key presses arrive at the tree, mouse presses at its viewport.
  tree_->installEventFilter(this);
  tree_->viewport()->installEventFilter(this);
  // Only the user's moves count as touching the list; the tree picks a
  // current node of its own when it first gets the focus.
  connect(tree_, &QTreeWidget::currentItemChanged, this, [this] {
    if (userInput_)
      RefreshView();
    else
      UpdateButtons();
  });
  // A click on the row that is already current emits no currentItemChanged, so the click is
  // handled on its own.
  connect(tree_, &QTreeWidget::itemClicked, this, [this] { RefreshView(); });

  code_ = new TEditorTextView(splitter_);
  code_->setObjectName("CodeMemo");
  code_->SetWordWrap(false);
  highlighter_ = new TXmlHighlighter(this);
  highlighter_->setDocument(code_->document());
  // Colours just the lines about to be painted, so a long list is not highlighted as a whole.
  code_->OnBeforePaint = [this](int first, int last) { highlighter_->HighlightRange(first, last); };
  connect(highlighter_, &TXmlHighlighter::repaintNeeded, code_->viewport(), qOverload<>(&QWidget::update));
  code_->OnTagClosed = [this] { CloseTag(); };
  code_->installEventFilter(this);
  // RegenerateCode raises regenerating_ while it replaces the text; without that test each refresh
  // would look like typing by the user.
  connect(code_, &QPlainTextEdit::textChanged, this, [this] {
    if (!regenerating_) modified_ = true;
  });
  splitter_->setStretchFactor(0, 3);
  splitter_->setStretchFactor(1, 2);

  panel2_ = new QFrame(this);
  panel2_->setObjectName("Panel2");
  auto* bottom = new QHBoxLayout(panel2_);
  bottom->setContentsMargins(2, 2, 2, 2);
  listToXml_ = makeButton(panel2_, "ListToXml", "Update Tree");
  connect(listToXml_, &TmacSpeedButton::OnClick, this, [this] { CodeToTree(); });
  ok_ = makeButton(panel2_, "OKButton", "OK");
  ok_->setFixedWidth(75);
  connect(ok_, &TmacSpeedButton::OnClick, this, [this] { OkClicked(); });
  cancel_ = makeButton(panel2_, "CancelButton", "Cancel");
  cancel_->setFixedWidth(75);
  connect(cancel_, &TmacSpeedButton::OnClick, this, [this] { CancelClicked(); });
  bottom->addWidget(listToXml_);
  bottom->addStretch(1);
  bottom->addWidget(ok_);
  bottom->addWidget(cancel_);
  panel1_->installEventFilter(this);
  panel2_->installEventFilter(this);

  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(4, 4, 4, 4);
  layout->addWidget(panel1_);
  layout->addWidget(splitter_, 1);
  layout->addWidget(panel2_);

  Loaded();
  conventions_ = new TDialogConventions(this, "ProcessEditor");
  // With no elements the name list still gets its template entry, so the name column has a
  // drop-down before a caller supplies elements.
  SetProcessElements({});
}

// The child widgets are destroyed after this body, by the base class. Until then an open editor, a
// paint or a closed tag could still call back into the form, so the links are cut first, and the
// highlighter lets go of the document before the pane that owns it goes.
TProcessEditorForm::~TProcessEditorForm() {
  static_cast<TProcessCellDelegate*>(tree_->itemDelegate())->Detach();
  code_->OnBeforePaint = nullptr;
  code_->OnTagClosed = nullptr;
  highlighter_->setDocument(nullptr);
  if (g_form == this) g_form = nullptr;
}

// Finds the button by object name and gives null for an unknown one. UpdateButtons uses the result
// directly, so its names must match the table in the constructor.
TmacSpeedButton* TProcessEditorForm::Button(const char* objectName) const {
  return findChild<TmacSpeedButton*>(objectName);
}

// --- the launcher's calls ------------------------------------------------------

void TProcessEditorForm::SetReadOnly(bool readOnly) {
  readOnly_ = readOnly;
  conventions_->SetReadOnly(readOnly);
  ok_->setEnabled(!readOnly);
  code_->setReadOnly(readOnly);
  listToXml_->setEnabled(!readOnly);
  // readOnly_ is already set at this point, so an edit that commits as it loses the focus is
  // refused by CommitCell.
  if (readOnly) CloseEditor();
  UpdateButtons();
}

// Only stored here; SetValue is what uses the pair, so this call has to come before it.
void TProcessEditorForm::SetElement(TBaseElement* element, const std::string& propertyPath) {
  element_ = element;
  propertyPath_ = propertyPath;
}

// entryNames_ runs parallel to elements_ by index, and IsQueryProcess and FindEntry depend on
// that; just the copy in pickList_ is sorted. "Sales/Daily/Load" becomes "Load (Sales/Daily)", and
// a name without a slash stays as it is. The template entry goes in after the sort so that it
// stays last.
void TProcessEditorForm::SetProcessElements(const TElementSelection& elements) {
  elements_ = elements;
  entryNames_.clear();
  for (const TSelectedElement& e : elements_) {
    const size_t slash = e.Name.rfind('/');
    entryNames_.push_back(slash == std::string::npos ? e.Name
                                                     : e.Name.substr(slash + 1) + " (" + e.Name.substr(0, slash) + ")");
  }
  pickList_ = entryNames_;
  std::sort(pickList_.begin(), pickList_.end(),
            [](const std::string& a, const std::string& b) { return CompareText(a, b) < 0; });
  pickList_.push_back(kSelectTemplate);
}

void TProcessEditorForm::SetValue(const std::string& value) {
  const std::string text = Trim(value);
  // Declared before root, and therefore destroyed after it: root holds a bare pointer to the
  // environment. Neither outlives this call, since FillTree copies what the rows need.
  std::unique_ptr<TProcListEnv> env = TProcListEnv::Create(element_, propertyPath_);
  TCallElement root;
  root.SetEnvironment(env.get());
  // The value comes in two notations. The XML loader reports failure by its result, the list
  // loader by an exception; either way the message is shown and the tree keeps its former content.
  if (IsProcessListXml(text)) {
    if (!root.LoadFromXml(text)) {
      ShowMessage(root.ErrorMessage(), TMsgDlgType::mtError);
      return;
    }
  } else {
    try {
      root.LoadFromList(text);
    } catch (const EConvertError& e) {
      ShowMessage(e.Message(), TMsgDlgType::mtError);
      return;
    }
  }
  FillTree(root);
  savedCaret_ = 0;
  RefreshView();
  // Comes after RefreshView, which may itself have set the flag; a freshly loaded value counts as
  // untouched.
  modified_ = false;
}

// Built from the tree alone. Text typed in the code pane is not part of it until CodeToTree has
// succeeded.
std::string TProcessEditorForm::GetValue() const {
  return TreeToCalls()->SaveToXml(false, 0);
}

// --- tree and calls ------------------------------------------------------------

void TProcessEditorForm::CallOfNode(const QTreeWidgetItem* item, TCallElement& call) const {
  const auto* node = static_cast<const TProcessNode*>(item);
  call.Kind = node->Kind;
  call.Name = Cell(node, NameColumn);
  call.StepName = Cell(node, StepNameColumn);
  call.Reset = Cell(node, ResetColumn);
  std::string block, output;
  // A query process shows its output in the block cell: "Main>Result" gives the block "Main" and
  // the output "Result". For the other kinds the part after ">" is not taken over.
  SplitAtFirst(Cell(node, BlockNameColumn), ">", block, output);
  call.BlockName = Trim(block);
  if (node->Kind == TCallElement::kQueryProcess) call.OutputTo = Trim(output);
  call.Condition = Cell(node, ConditionColumn);
  call.RecordFilter = Cell(node, RecordFilterColumn);
  call.LogLevel = Cell(node, DebugColumn);
  // Parameters have no column. They travel with the node, and without this copy a pass through the
  // tree would lose them.
  for (const TCallParam& p : node->Params) call.Params.push_back(p.Clone());
  for (int i = 0; i < node->childCount(); ++i) CallOfNode(node->child(i), *call.AddItem());
}

// The root is a bare container whose items are the top-level rows. The caller owns the result,
// which is a copy: changing it does not change the tree.
std::unique_ptr<TCallElement> TProcessEditorForm::TreeToCalls() const {
  auto root = std::make_unique<TCallElement>();
  for (int i = 0; i < tree_->topLevelItemCount(); ++i) CallOfNode(tree_->topLevelItem(i), *root->AddItem());
  return root;
}

// The reverse of CallOfNode, so a field added to one must be added to the other or it is lost on
// the next round. A null parent means the top level; the recursion then passes the new row as
// parent.
void TProcessEditorForm::AddNodes(QTreeWidgetItem* parent, const TCallElement& call) {
  for (const auto& item : call.Items) {
    auto* node = new TProcessNode;
    node->setFlags(node->flags() | Qt::ItemIsEditable);
    node->Kind = item->Kind;
    for (const auto& p : item->Params) node->Params.push_back(*p);
    node->setText(NameColumn, ToQString(item->Name));
    node->setText(StepNameColumn, ToQString(item->StepName));
    node->setText(ResetColumn, ToQString(item->Reset));
    const bool output = item->Kind == TCallElement::kQueryProcess && !item->OutputTo.empty();
    node->setText(BlockNameColumn, ToQString(output ? item->BlockName + ">" + item->OutputTo : item->BlockName));
    node->setText(ConditionColumn, ToQString(item->Condition));
    node->setText(RecordFilterColumn, ToQString(item->RecordFilter));
    node->setText(DebugColumn, ToQString(item->LogLevel));
    if (parent)
      parent->addChild(node);
    else
      tree_->addTopLevelItem(node);
    AddNodes(node, *item);
  }
}

// An open editor is closed before its row is deleted. The tree's signals are held back, so no
// refresh runs on a half-filled tree, and the callers refresh once afterwards.
void TProcessEditorForm::FillTree(const TCallElement& root) {
  CloseEditor();
  const QSignalBlocker block(tree_);
  tree_->clear();
  AddNodes(nullptr, root);
  tree_->expandAll();
}

// The cast holds because the rows are made in AddNodes and NewNode, both as TProcessNode. Null
// when no row is current.
TProcessNode* TProcessEditorForm::Focused() const {
  return static_cast<TProcessNode*>(tree_->currentItem());
}

TProcessNode* TProcessEditorForm::NewNode() const {
  auto* node = new TProcessNode;
  node->setFlags(node->flags() | Qt::ItemIsEditable);
  node->setText(ConditionColumn, "_maxlcc = 0");
  return node;
}

void TProcessEditorForm::Focus(QTreeWidgetItem* node, bool edit) {
  tree_->setCurrentItem(node, NameColumn);
  tree_->scrollToItem(node);
  if (edit && !readOnly_) tree_->editItem(node, NameColumn);
}

// Moving the focus to the tree makes the open cell editor commit and close. The commands call this
// before they read the focused row, so that the typed text is in the tree by then. It does nothing
// when the focus is elsewhere.
void TProcessEditorForm::CloseEditor() {
  if (QWidget* editor = tree_->focusWidget(); editor && editor != tree_ && tree_->isAncestorOf(editor))
    tree_->setFocus();
}

// --- the view ------------------------------------------------------------------

bool TProcessEditorForm::IsQueryProcess(const std::string& name) const {
  // Compares by the name without its folder: "Load (Sales)" is cut to "Load", which matches the
  // entries "Load" and "Load (Sales)" but not "Loader". The space added to the prefix makes that
  // difference. The search goes on past a match of another type, since several folders may hold
  // the same name.
  const std::string cut = TextBefore(name, " ");
  if (cut.empty()) return false;
  for (size_t i = 0; i < elements_.size(); ++i) {
    const std::string& entry = entryNames_[i];
    if (entry != cut && entry.rfind(cut + " ", 0) != 0) continue;
    if (elements_[i].Element &&
        GetAttributeChain(elements_[i].Element, "elmtype").find("QueryProcess") != std::string::npos)
      return true;
  }
  return false;
}

void TProcessEditorForm::UpdateButtons() {
  TProcessNode* f = Focused();
  const bool editable = !readOnly_ && f;
  QTreeWidgetItem* parent = f ? f->parent() : nullptr;
  // Position among the siblings, or -1 with no row. Index 0 disables Move up, and the last index
  // disables Move down.
  const int index = !f ? -1 : parent ? parent->indexOfChild(f) : tree_->indexOfTopLevelItem(f);
  const int siblings = !f ? 0 : parent ? parent->childCount() : tree_->topLevelItemCount();
  QTreeWidgetItem* previous =
      index > 0 ? (parent ? parent->child(index - 1) : tree_->topLevelItem(index - 1)) : nullptr;
  Button("AddButton")->setEnabled(true);
  Button("AddChildButton")->setEnabled(editable && !elements_.empty() && IsQueryProcess(Cell(f, NameColumn)));
  Button("DeleteButton")->setEnabled(editable);
  Button("MoveUpButton")->setEnabled(editable && index > 0);
  Button("MoveDownButton")->setEnabled(editable && index + 1 < siblings);
  Button("MoveLeftButton")->setEnabled(editable && parent);
  // The previous sibling would become the parent, and only a query process may take children.
  Button("MoveRightButton")->setEnabled(editable && previous && IsQueryProcess(Cell(previous, NameColumn)));
}

void TProcessEditorForm::RegenerateCode() {
  regenerating_ = true;
  code_->setPlainText(WithLf(GetValue()));
  QTextCursor cursor = code_->textCursor();
  // The new text can be shorter than the old one. characterCount includes the closing paragraph
  // mark, so the last valid position is one less: a saved caret of 500 in a text of 120 characters
  // is set to 120, and in an empty text to 0.
  cursor.setPosition(std::clamp(savedCaret_, 0, static_cast<int>(code_->document()->characterCount()) - 1));
  code_->setTextCursor(cursor);
  regenerating_ = false;
}

// Counts as a touch of the list, except for the first call after showEvent has set firstRefresh_.
// Code that must leave the list untouched calls UpdateButtons or RegenerateCode instead, or resets
// modified_ afterwards.
void TProcessEditorForm::RefreshView() {
  UpdateButtons();
  RegenerateCode();
  if (firstRefresh_)
    firstRefresh_ = false;
  else
    modified_ = true;
}

// Parses before anything changes, so on bad XML the tree and the typed text both stay for
// correction. The caret is saved first because the refresh replaces the whole text.
bool TProcessEditorForm::CodeToTree() {
  savedCaret_ = code_->textCursor().position();
  TCallElement root;
  if (!root.LoadFromXml(FromQString(code_->toPlainText()))) {
    ShowMessage(root.ErrorMessage(), TMsgDlgType::mtError);
    return false;
  }
  FillTree(root);
  RefreshView();
  return true;
}

// --- tree commands -------------------------------------------------------------

void TProcessEditorForm::Move(QTreeWidgetItem* node, QTreeWidgetItem* newParent, int index) {
  // A null newParent stands for the top level. The index counts the siblings after the node has
  // been taken out, and is clamped to their number. The signals are blocked, so the callers
  // refresh themselves.
  const QSignalBlocker block(tree_);
  QTreeWidgetItem* parent = node->parent();
  if (parent)
    parent->takeChild(parent->indexOfChild(node));
  else
    tree_->takeTopLevelItem(tree_->indexOfTopLevelItem(node));
  if (newParent) {
    newParent->insertChild(std::clamp(index, 0, newParent->childCount()), node);
    newParent->setExpanded(true);
  } else {
    tree_->insertTopLevelItem(std::clamp(index, 0, tree_->topLevelItemCount()), node);
  }
  // Taking a row out of the tree loses its expanded state, so it is set again.
  node->setExpanded(true);
  tree_->setCurrentItem(node, NameColumn);
}

void TProcessEditorForm::AddNode() {
  CloseEditor();
  TProcessNode* f = Focused();
  TProcessNode* node = NewNode();
  // The new row goes to the end of the focused row's siblings, not directly below it; with no
  // focused row it goes to the end of the top level.
  if (f && f->parent())
    f->parent()->addChild(node);
  else
    tree_->addTopLevelItem(node);
  Focus(node, false);
  RefreshView();
  // The row is first selected without an editor and the code brought up to date; the cell is
  // opened for typing last.
  Focus(node, true);
}

void TProcessEditorForm::AddSubProcess() {
  CloseEditor();
  TProcessNode* f = Focused();
  // A pick list of one holds just the template entry, so there is no process to offer.
  if (!f || pickList_.size() <= 1 || readOnly_) return;
  TProcessNode* node = NewNode();
  f->addChild(node);
  f->setExpanded(true);
  Focus(node, false);
  RefreshView();
  Focus(node, true);
}

void TProcessEditorForm::DeleteNode() {
  TProcessNode* f = Focused();
  if (!f || readOnly_) return;
  {
    // Out of the tree first: the tree's signals must not meet a node half destroyed.
    const QSignalBlocker block(tree_);
    if (QTreeWidgetItem* parent = f->parent())
      parent->removeChild(f);
    else
      tree_->takeTopLevelItem(tree_->indexOfTopLevelItem(f));
    // Deletes the sub-rows too, since a tree item owns its children.
    delete f;
  }
  RefreshView();
}

void TProcessEditorForm::MoveUp() {
  CloseEditor();
  TProcessNode* f = Focused();
  if (!f || readOnly_) return;
  QTreeWidgetItem* parent = f->parent();
  const int index = parent ? parent->indexOfChild(f) : tree_->indexOfTopLevelItem(f);
  if (index > 0) Move(f, parent, index - 1);
  RefreshView();
}

void TProcessEditorForm::MoveDown() {
  CloseEditor();
  TProcessNode* f = Focused();
  if (!f || readOnly_) return;
  QTreeWidgetItem* parent = f->parent();
  const int index = parent ? parent->indexOfChild(f) : tree_->indexOfTopLevelItem(f);
  const int count = parent ? parent->childCount() : tree_->topLevelItemCount();
  // Move counts after the removal, so index + 1 is one step down: taking B out of A, B, C leaves
  // A, C, and inserting at 2 gives A, C, B.
  if (index + 1 < count) Move(f, parent, index + 1);
  RefreshView();
}

void TProcessEditorForm::MoveFirst() {
  CloseEditor();
  TProcessNode* f = Focused();
  if (!f || readOnly_) return;
  Move(f, f->parent(), 0);
  RefreshView();
}

void TProcessEditorForm::MoveLast() {
  CloseEditor();
  TProcessNode* f = Focused();
  if (!f || readOnly_) return;
  QTreeWidgetItem* parent = f->parent();
  // The count still includes the row itself. With three siblings it passes 3, and after the
  // removal Move clamps that to 2, the end.
  Move(f, parent, parent ? parent->childCount() : tree_->topLevelItemCount());
  RefreshView();
}

void TProcessEditorForm::DecreaseIndent() {
  CloseEditor();
  TProcessNode* f = Focused();
  if (!f || readOnly_ || !f->parent()) return;
  QTreeWidgetItem* parent = f->parent();
  QTreeWidgetItem* grand = parent->parent();
  // The row lands directly after its old parent: with the parent at index 2 it goes to 3. Taking
  // it out does not shift the parent, so the index may be read before the move. Its later siblings
  // stay where they are.
  const int at = grand ? grand->indexOfChild(parent) : tree_->indexOfTopLevelItem(parent);
  Move(f, grand, at + 1);
  RefreshView();
}

void TProcessEditorForm::IncreaseIndent() {
  CloseEditor();
  TProcessNode* f = Focused();
  if (!f || readOnly_) return;
  QTreeWidgetItem* parent = f->parent();
  const int index = parent ? parent->indexOfChild(f) : tree_->indexOfTopLevelItem(f);
  if (index <= 0) return;
  QTreeWidgetItem* previous = parent ? parent->child(index - 1) : tree_->topLevelItem(index - 1);
  if (!IsQueryProcess(Cell(previous, NameColumn))) return;
  // Becomes the last child of the sibling above, which keeps the calls in the same order from top
  // to bottom.
  Move(f, previous, previous->childCount());
  RefreshView();
}

// --- cells ---------------------------------------------------------------------

const TSelectedElement* TProcessEditorForm::FindEntry(const std::string& name) const {
  // Tries the name as it stands, then without a trailing folder, so both "Load" and "Load (Sales)"
  // find an entry. The pointer leads into elements_ and is no longer valid after
  // SetProcessElements.
  for (const std::string& candidate : {name, TextBefore(name, " (")})
    for (size_t i = 0; i < elements_.size(); ++i)
      if (TextBefore(entryNames_[i], " (") == candidate) return &elements_[i];
  return nullptr;
}

// A name that is not among the elements makes the row a template and leaves its block cell alone.
// A known one sets the kind, fills in the name of the owning ProcessBlock, or clears the cell if
// there is none, and drops the folder from the name.
void TProcessEditorForm::SetBlockName(TProcessNode* node) {
  const std::string name = Cell(node, NameColumn);
  const TSelectedElement* entry = FindEntry(name);
  if (!entry) {
    node->Kind = TCallElement::kTemplate;
    return;
  }
  node->Kind = IsQueryProcess(name) ? TCallElement::kQueryProcess : TCallElement::kProcess;
  std::string block;
  if (entry->Element && entry->Element->GetOwner())
    if (auto* owner = dynamic_cast<TBaseElement*>(FindOwnerOfType(entry->Element->GetOwner(), "ProcessBlock", nullptr)))
      block = owner->GetName();
  node->setText(BlockNameColumn, ToQString(block));
  node->setText(NameColumn, ToQString(TextBefore(name, " (")));
}

// Checks come first, so a false result means the cell is unchanged. After them come the template
// pick, the write, the values that depend on the name, and the new code text.
bool TProcessEditorForm::CommitCell(QTreeWidgetItem* item, int column, const std::string& typed) {
  if (readOnly_ || !item) return false;
  auto* node = static_cast<TProcessNode*>(item);
  std::string text = typed;
  switch (column) {
    case StepNameColumn: {
      std::string reason;
      // An empty step name is allowed; the name rules apply to text alone.
      if (!text.empty() && !ValidateXmlName(text, reason)) {
        ShowMessage(kInvalidStepName, TMsgDlgType::mtError);
        return false;
      }
      break;
    }
    case ConditionColumn:
    case RecordFilterColumn:
      if (!IsBalancedExpression(text)) {
        ShowMessage(kInvalidPrecondition, TMsgDlgType::mtError);
        return false;
      }
      break;
    default: break;
  }
  const std::string before = Cell(node, column);
  if (column == NameColumn && text == kSelectTemplate) {
    // The entry is a command and must not end up in the cell. The old name is put back first and
    // stays if the dialog is missing or cancelled.
    text = before;
    if (auto* picker = ValueDialog<TValueDialogKind::DatasourceSelect>()) {
      picker->SetProject(ProjectHandler() ? ProjectHandler()->Project() : nullptr);
      picker->SetSelectionRule(kTemplateSelection);
      picker->SetText(before);
      if (picker->ShowModal() == 1) text = picker->GetText();
    }
  }
  node->setText(column, ToQString(text));
  // Done for a real change of name only; committing the same name again would overwrite a block
  // name the user typed.
  if (column == NameColumn && text != before) SetBlockName(node);
  if (column == NameColumn) UpdateButtons();
  // A cell commit leaves the touched flag as it was. The change is already in the tree, and the
  // code pane is rebuilt from it, so a later parse of the pane does not lose it.
  const bool modified = modified_;
  RegenerateCode();
  modified_ = modified;
  return true;
}

std::string TProcessEditorForm::CompiledText() const {
  return TreeToCalls()->GetCompiledXml(0);
}

std::string TProcessEditorForm::BlockListText() const {
  return TreeToCalls()->GetBlockList();
}

// --- code view -----------------------------------------------------------------

void TProcessEditorForm::CloseTag() {
  // The search runs on UTF-16 text because the cursor position counts in the same units.
  const std::u16string name = FindOpenTagName(code_->toPlainText().toStdU16String(), code_->textCursor().position());
  if (name.empty()) return;
  const QString end = "</" + QString::fromStdU16String(name) + ">";
  QTextCursor cursor = code_->textCursor();
  cursor.insertText(end);
  // Steps back over the inserted text, so typing goes on between the tags: after "</step>" the
  // caret moves 7 places left.
  cursor.movePosition(QTextCursor::Left, QTextCursor::MoveAnchor, static_cast<int>(end.size()));
  code_->setTextCursor(cursor);
}

// --- closing and showing -------------------------------------------------------

void TProcessEditorForm::OkClicked() {
  if (readOnly_) return;
  // The code pane may hold text the tree has not seen, so a touched list is parsed once more. If
  // that fails the dialog stays open with the message shown.
  if (modified_ && !CodeToTree()) return;
  committed_ = true;
  conventions_->PosSaver()->SavePosition();
  done(mrOk);
}

void TProcessEditorForm::CancelClicked() {
  // Set before the dialog closes, so that the test in reject lets a deliberate cancel through even
  // when the list was touched.
  committed_ = true;
  conventions_->PosSaver()->SavePosition();
  done(mrCancel);
}

void TProcessEditorForm::reject() {
  // Once the list was touched only OK and Cancel end the dialog.
  if (modified_ && !committed_) return;
  // Escape and the window's close button arrive here without passing OK or Cancel, so the position
  // is saved on this way out too.
  conventions_->PosSaver()->SavePosition();
  TUnscaledForm::reject();
}

// The form is reused, so the state of the last opening is cleared. firstRefresh_ must be set
// before RefreshView: SetValue has usually used it up already, and without it the list would count
// as touched as soon as it appears.
void TProcessEditorForm::showEvent(QShowEvent* event) {
  TUnscaledForm::showEvent(event);
  modified_ = false;
  committed_ = false;
  savedCaret_ = 0;
  firstRefresh_ = true;
  RefreshView();
  tree_->setFocus();
}

// True means the key is used up and the tree does not see it. Insert is taken even when read-only,
// though nothing is added then; the Ctrl keys are passed on in that case.
bool TProcessEditorForm::TreeKey(int key, Qt::KeyboardModifiers modifiers) {
  if (key == Qt::Key_Insert && modifiers == Qt::NoModifier) {
    if (!readOnly_) AddNode();
    return true;
  }
  if (modifiers != Qt::ControlModifier || readOnly_) return false;
  switch (key) {
    case Qt::Key_Delete: DeleteNode(); return true;
    case Qt::Key_Up: MoveUp(); return true;
    case Qt::Key_Down: MoveDown(); return true;
    case Qt::Key_Home: MoveFirst(); return true;
    case Qt::Key_End: MoveLast(); return true;
    default: return false;
  }
}

bool TProcessEditorForm::eventFilter(QObject* watched, QEvent* event) {
  const bool inTree = watched == tree_ || watched == tree_->viewport();
  // From press to release a change of the current row counts as the user's own; the handler of
  // currentItemChanged reads this flag.
  if (inTree && (event->type() == QEvent::KeyPress || event->type() == QEvent::MouseButtonPress))
    userInput_ = true;
  else if (inTree && (event->type() == QEvent::KeyRelease || event->type() == QEvent::MouseButtonRelease))
    userInput_ = false;
  if (event->type() == QEvent::KeyPress) {
    auto* key = static_cast<QKeyEvent*>(event);
    if (watched == tree_ && TreeKey(key->key(), key->modifiers())) return true;
    // In the tree itself F2 is left alone, because there it opens the cell editor. From the code
    // pane or the panels it brings the focus back to the tree.
    if (key->key() == Qt::Key_F2 && key->modifiers() == Qt::NoModifier && watched != tree_ &&
        (watched == code_ || watched == panel1_ || watched == panel2_)) {
      tree_->setFocus();
      return true;
    }
    if (watched == code_ && key->modifiers() == Qt::ControlModifier) {
      if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
        CodeToTree();
        return true;
      }
      if (key->key() == Qt::Key_S) {
        // Closes only if the text could be parsed; otherwise the pane stays open with what was
        // typed.
        if (CodeToTree()) OkClicked();
        return true;
      }
    }
    if (watched == code_ && !key->text().isEmpty() && !readOnly_) modified_ = true;
  } else if (event->type() == QEvent::FocusIn && watched == tree_) {
    // The dialog's own show puts the focus in the tree by tab order: that is no touch.
    if (static_cast<QFocusEvent*>(event)->reason() == Qt::MouseFocusReason)
      RefreshView();
    else
      UpdateButtons();
  } else if (event->type() == QEvent::MouseButtonDblClick) {
    // A double click on the empty part of the upper panel shows the compiled XML, on the lower one
    // the block list. Both are built from the tree, without text typed in the pane since.
    if (watched == panel1_) {
      ShowMessage(CompiledText(), TMsgDlgType::mtInformation);
      return true;
    }
    if (watched == panel2_) {
      ShowMessage(BlockListText(), TMsgDlgType::mtInformation);
      return true;
    }
  }
  return TUnscaledForm::eventFilter(watched, event);
}

// --- the shared instance -------------------------------------------------------

TProcessEditorForm* ProcessEditorForm() {
  // Made without a parent, so no window deletes it; the adapter below does. A call after that
  // deletion builds a new form.
  if (!g_form) g_form = new TProcessEditorForm();
  return g_form;
}

namespace {

class TProcessEditorAdapter : public TProcessListValueDialog {
public:
  // Uses g_form directly, since asking ProcessEditorForm could build a form just to delete it.
  // Deleting null does nothing, and the form's destructor resets the pointer.
  ~TProcessEditorAdapter() override { delete g_form; }
  void SetReadOnly(bool readOnly) override { ProcessEditorForm()->SetReadOnly(readOnly); }
  std::string GenericCaption() const override { return "Process List"; }
  std::string Caption() const override { return FromQString(ProcessEditorForm()->windowTitle()); }
  void SetCaption(const std::string& caption) override { ProcessEditorForm()->setWindowTitle(ToQString(caption)); }
  void SetText(const std::string& text) override { ProcessEditorForm()->SetValue(text); }
  std::string GetText() const override { return ProcessEditorForm()->GetValue(); }
  int ShowModal() override {
    TProcessEditorForm* form = ProcessEditorForm();
    const int result = form->exec();
    // Callers compare with 1. A read-only form gives 0 even if it ends with OK, so no value is
    // taken from it.
    return result == mrOk && !form->ReadOnly() ? 1 : 0;
  }
  void SetElement(TBaseElement* element, const std::string& propertyPath) override {
    ProcessEditorForm()->SetElement(element, propertyPath);
  }
  void SetProcessElements(const TElementSelection& elements) override {
    ProcessEditorForm()->SetProcessElements(elements);
  }
};

}  // namespace

void RegisterProcessEditor() {
  // Making the adapter does not build the form; the first member that needs it does.
  RegisterValueDialog<TValueDialogKind::ProcessEditor>([] { return std::make_unique<TProcessEditorAdapter>(); });
}

}  // namespace qx
