/*
 * Translates between the text of a table's repeat instruction and a form of line edits plus a grid
 * of row conditions. LoadRepeatInstruction parses text into the fields; the other way, a change in
 * a field runs RefreshInstruction, which gathers the fields through BuildRepeat and writes the
 * text into the memo. Form and grid delegate depend on each other: the delegate asks which row is
 * the otherwise row, and CellText asks the delegate for text still being typed. The otherwise row
 * is known only by being last, so rows go in above it. While loading_ is set, the memo is not
 * rebuilt.
 */
#include "designer/repeatdialog.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QSpinBox>
#include <QStyledItemDelegate>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <algorithm>

#include "foundation/qtstring.h"
#include "foundation/resourceguard.h"
#include "foundation/richdoc/richrepeat.h"
#include "foundation/settings.h"
#include "foundation/strutils.h"
#include "foundation/uiservices.h"
#include "uikit/controlsizer.h"
#include "uikit/possaver.h"

namespace qx {

namespace {

// Becomes null by itself when the form is destroyed, so RepeatForm() then makes a new one.
QPointer<TRepeatForm> g_repeatForm;

constexpr const char* kOtherwise = "otherwise";
constexpr const char* kConvertWarning = "This will clear all your current repeat settings. Do you want to continue?";

// A number of a grid cell; Fallback when the text is none.
int NumberOr(const QString& text, int fallback) {
  // " 12 " gives 12; "", "1a" and numbers too large for an int give the fallback.
  bool ok = false;
  const int v = text.trimmed().toInt(&ok);
  return ok ? v : fallback;
}

// Quotes go first and blanks second: " x " typed with its quotes ends as x, while trimming first
// would leave the blanks that stood inside them.
std::string WithoutQuotes(std::string s) {
  s.erase(std::remove(s.begin(), s.end(), '"'), s.end());
  return Trim(s);
}

}  // namespace

TRepeatDialogServices& RepeatDialogServices() {
  // Built at the first call with all three functions empty, which RunFieldDialog tests before
  // calling one.
  static TRepeatDialogServices services;
  return services;
}

// The grid's editors: spins for the two number columns, a line for the
// condition, none for the otherwise row's "When". The open editor is known, so
// that the instruction can be built from what is being typed.
class TRepeatGridDelegate : public QStyledItemDelegate {
public:
  explicit TRepeatGridDelegate(TRepeatForm* form) : QStyledItemDelegate(form), form_(form) {}

  QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    QTreeWidgetItem* item = form_->grid_->topLevelItem(index.row());
    // Without an editor the view cannot change this cell, so the word "otherwise" stays as it is.
    if (index.column() == TRepeatForm::colWhen && form_->IsOtherwise(item)) return nullptr;
    QWidget* editor = nullptr;
    if (index.column() == TRepeatForm::colWhen) {
      auto* line = new QLineEdit(parent);
      connect(line, &QLineEdit::textEdited, form_, &TRepeatForm::RefreshInstruction);
      editor = line;
    } else {
      auto* spin = new QSpinBox(parent);
      spin->setRange(0, 10000);
      spin->setFrame(false);
      // Typing happens in the spin box's inner line edit, whose textEdited reports each keystroke.
      // Five characters are just enough for the upper limit, 10000.
      if (QLineEdit* line = spin->findChild<QLineEdit*>()) {
        line->setMaxLength(5);
        line->installEventFilter(form_);
        connect(line, &QLineEdit::textEdited, form_, &TRepeatForm::RefreshInstruction);
      }
      editor = spin;
    }
    (void)option;
    editor->installEventFilter(form_);
    // Remembered for EditorText, so that CellText can prefer the typed text to the stored one.
    editor_ = editor;
    editing_ = index;
    return editor;
  }

  void setEditorData(QWidget* editor, const QModelIndex& index) const override {
    const QString text = index.data(Qt::EditRole).toString();
    // The cell is text and may hold anything: "20000" opens as 10000, "abc" as 0.
    if (auto* spin = qobject_cast<QSpinBox*>(editor))
      spin->setValue(std::clamp(NumberOr(text, 0), 0, 10000));
    else if (auto* line = qobject_cast<QLineEdit*>(editor))
      line->setText(text);
  }

  void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override {
    if (auto* spin = qobject_cast<QSpinBox*>(editor)) {
      // Turns text still being typed into the spin's value before that value is read. The setData
      // below then raises itemChanged, which rebuilds the memo.
      spin->interpretText();
      model->setData(index, QString::number(spin->value()));
    } else if (auto* line = qobject_cast<QLineEdit*>(editor)) {
      model->setData(index, line->text());
    }
  }

  void destroyEditor(QWidget* editor, const QModelIndex& index) const override {
    // Forgotten before the base class lets go of the widget, since that deletes it later and the
    // pointer would still be set during the refresh below. The test leaves a newer editor's entry
    // alone.
    if (editor == editor_) {
      editor_ = nullptr;
      editing_ = QPersistentModelIndex();
    }
    QStyledItemDelegate::destroyEditor(editor, index);
    // Leaving an editor with Escape writes nothing to the model, so no itemChanged comes; this
    // takes the abandoned text out of the memo again.
    form_->RefreshInstruction();
  }

  // The text of the open editor of Row, Column; false when none is open there.
  bool EditorText(int row, int column, QString& text) const {
    if (!editor_ || !editing_.isValid() || editing_.row() != row || editing_.column() != column) return false;
    // The shown text, not value(), so that an emptied number field can be told from a 0.
    if (auto* spin = qobject_cast<QSpinBox*>(editor_.data()))
      text = spin->text();
    else if (auto* line = qobject_cast<QLineEdit*>(editor_.data()))
      text = line->text();
    else
      return false;
    return true;
  }

private:
  TRepeatForm* form_;
  // Mutable because the delegate's overrides that set them are const. The pointer turns null if
  // the widget dies some other way.
  mutable QPointer<QWidget> editor_;
  // Follows its cell when rows are inserted above it, and turns invalid when the row is taken out.
  mutable QPersistentModelIndex editing_;
};

TRepeatForm::TRepeatForm(QWidget* parent) : TUnscaledForm(parent) {
  setObjectName(QStringLiteral("RepeatForm"));
  // F1 finds the window by this name among the help's bookmarks.
  setProperty("HelpContext", 1);
  SetScaled(false);
  setWindowTitle(QStringLiteral("Repeat"));
  setWindowFlags(Qt::Dialog | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
  setMinimumSize(448, 424);
  resize(448, 424);

  auto edit = [this](const char* name) {
    auto* e = new QLineEdit(this);
    e->setObjectName(QLatin1String(name));
    e->installEventFilter(this);
    // textChanged also fires for setText, so a value from one of the field dialogs reaches the
    // memo too. It is also why bulk filling needs loading_.
    connect(e, &QLineEdit::textChanged, this, &TRepeatForm::RefreshInstruction);
    return e;
  };
  auto label = [this](const char* text, QWidget* buddy) {
    auto* l = new QLabel(QString::fromUtf8(text), this);
    // The buddy makes the label's "&" letter move the focus to the field.
    l->setBuddy(buddy);
    return l;
  };
  auto small = [this](const char* name, const char* text, const char* hint) {
    auto* b = new QPushButton(QString::fromUtf8(text), this);
    b->setObjectName(QLatin1String(name));
    b->setToolTip(QString::fromUtf8(hint));
    b->setAccessibleName(QString::fromUtf8(hint));
    b->setFixedSize(24, 22);
    // Push buttons in a dialog are auto-default, and a focused one would take Enter away from OK.
    b->setAutoDefault(false);
    return b;
  };

  // The widgets are created from top to bottom because Qt's default tab order follows creation
  // order.
  displayIf_ = edit("DisplayIfEdit");
  grid_ = new QTreeWidget(this);
  grid_->setObjectName(QStringLiteral("ConditionsTreeList"));
  grid_->setRootIsDecorated(false);
  grid_->setColumnCount(3);
  grid_->setHeaderLabels({QStringLiteral("Starting from"), QStringLiteral("Count"), QStringLiteral("When")});
  grid_->header()->setStretchLastSection(true);
  grid_->setColumnWidth(colFrom, 90);
  grid_->setColumnWidth(colCount, 70);
  grid_->setSelectionMode(QAbstractItemView::SingleSelection);
  grid_->setSelectionBehavior(QAbstractItemView::SelectItems);
  grid_->setEditTriggers(QAbstractItemView::AnyKeyPressed | QAbstractItemView::DoubleClicked |
                         QAbstractItemView::EditKeyPressed | QAbstractItemView::SelectedClicked);
  // Parented to the form, which deletes it: setItemDelegate does not take ownership.
  delegate_ = new TRepeatGridDelegate(this);
  grid_->setItemDelegate(delegate_);
  grid_->installEventFilter(this);
  add_ = small("AddButton", "+", "Add");
  delete_ = small("DeleteButton", "\u2212", "Delete");
  up_ = small("MoveUpButton", "\u25b2", "Move up");
  down_ = small("MoveDownButton", "\u25bc", "Move down");
  sort_ = edit("SortEdit");
  sortButton_ = small("SortButton", "...", "Sort dialog");
  forEach_ = edit("ForEachEdit");
  forEachButton_ = small("DatasourcesButton", "...", "Datasources");
  parameters_ = edit("ParametersEdit");
  parametersButton_ = small("ParametersButton", "...", "Parameters dialog");
  // The memo has no change signal connected and no event filter: text typed here has no effect on
  // the fields until Convert is pressed.
  convert_ = new QPlainTextEdit(this);
  convert_->setObjectName(QStringLiteral("ConvertEdit"));
  convert_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  convert_->setFixedHeight(64);
  convertButton_ = small("ConvertButton", "\u21b5", "Convert repeat instruction to table repeat");
  ok_ = new QPushButton(QStringLiteral("OK"), this);
  ok_->setObjectName(QStringLiteral("OKButton"));
  ok_->setDefault(true);
  cancel_ = new QPushButton(QStringLiteral("Cancel"), this);
  cancel_->setObjectName(QStringLiteral("CancelButton"));
  sizer_ = new TAmbrelControlSizer(this);
  sizer_->setObjectName(QStringLiteral("SizeGrip"));

  auto* layout = new QGridLayout(this);
  layout->setContentsMargins(8, 8, 2, 2);
  layout->setHorizontalSpacing(4);
  int row = 0;
  layout->addWidget(label("&Display table if:", displayIf_), row++, 0, 1, 2);
  layout->addWidget(displayIf_, row++, 0);
  layout->addWidget(label("Display &rows:", grid_), row++, 0, 1, 2);
  auto* tools = new QVBoxLayout;
  for (QPushButton* b : {add_, delete_, up_, down_}) tools->addWidget(b);
  tools->addStretch(1);
  layout->addWidget(grid_, row, 0);
  layout->addLayout(tools, row++, 1);
  // row has already moved on: the grid sits in layout row 3 and row is now 4. The grid's row takes
  // the spare height when the window grows.
  layout->setRowStretch(row - 1, 1);
  layout->addWidget(label("&Sort:", sort_), row++, 0, 1, 2);
  layout->addWidget(sort_, row, 0);
  layout->addWidget(sortButton_, row++, 1);
  layout->addWidget(label("&For each:", forEach_), row++, 0, 1, 2);
  layout->addWidget(forEach_, row, 0);
  layout->addWidget(forEachButton_, row++, 1);
  layout->addWidget(label("&Parameters for inner repeats:", parameters_), row++, 0, 1, 2);
  layout->addWidget(parameters_, row, 0);
  layout->addWidget(parametersButton_, row++, 1);
  layout->addWidget(label("R&epeat instruction:", convert_), row++, 0, 1, 2);
  layout->addWidget(convert_, row, 0);
  layout->addWidget(convertButton_, row++, 1, Qt::AlignTop);
  auto* bottom = new QHBoxLayout;
  bottom->addStretch(1);
  bottom->addWidget(ok_);
  bottom->addWidget(cancel_);
  bottom->addWidget(sizer_, 0, Qt::AlignBottom);
  layout->addLayout(bottom, row++, 0, 1, 2);

  connect(add_, &QPushButton::clicked, this, &TRepeatForm::AddButtonClick);
  connect(delete_, &QPushButton::clicked, this, &TRepeatForm::DeleteButtonClick);
  connect(up_, &QPushButton::clicked, this, &TRepeatForm::MoveUpButtonClick);
  connect(down_, &QPushButton::clicked, this, &TRepeatForm::MoveDownButtonClick);
  connect(convertButton_, &QPushButton::clicked, this, &TRepeatForm::ConvertButtonClick);
  connect(sortButton_, &QPushButton::clicked, this, &TRepeatForm::SortButtonClick);
  connect(parametersButton_, &QPushButton::clicked, this, &TRepeatForm::ParametersButtonClick);
  connect(forEachButton_, &QPushButton::clicked, this, &TRepeatForm::DatasourcesButtonClick);
  connect(ok_, &QPushButton::clicked, this, &QDialog::accept);
  connect(cancel_, &QPushButton::clicked, this, &QDialog::reject);
  // Comes for changes to cells already in the grid, not for rows inserted, removed or moved; the
  // methods that do those refresh by themselves.
  connect(grid_, &QTreeWidget::itemChanged, this, [this] { RefreshInstruction(); });
  // The otherwise row's "When" keeps no focus: it goes to the column before.
  connect(grid_->selectionModel(), &QItemSelectionModel::currentChanged, this,
          [this](const QModelIndex& current, const QModelIndex&) {
            // Setting the index runs this handler again, now with the Count column, so it ends
            // there.
            if (current.isValid() && current.column() == colWhen && IsOtherwise(grid_->topLevelItem(current.row())))
              grid_->setCurrentIndex(current.siblingAtColumn(colCount));
            UpdateButtons();
          });

  posSaver_ = new TEPosSaver(this);
  // Shared by loading and saving, so both use the same place; the ini path is asked for at each
  // call.
  const auto where = [this](TEPosSaver*) {
    posSaver_->SetIniName(GetPositionsIniPath());
    posSaver_->SetIniSection("TableRepeat");
  };
  posSaver_->OnLoad = where;
  posSaver_->OnSave = where;
  Loaded();
  posSaver_->Loaded();
  // Last, because it needs the grid, the delegate and the buttons; it also puts in the first
  // otherwise row.
  ResetRepeatDialog();
}

TRepeatForm::~TRepeatForm() {
  // A form constructed directly is not the shared one, and its end must not clear the shared
  // pointer.
  if (g_repeatForm == this) g_repeatForm = nullptr;
}

TRepeatForm* RepeatForm() {
  // Has no parent, so no other window's end deletes it.
  if (!g_repeatForm) g_repeatForm = new TRepeatForm();
  return g_repeatForm;
}

// The fields keep their contents after either answer, so the result can be read afterwards. As the
// form is reused, load or reset it before the next run, or the old values show.
bool TRepeatForm::Execute() {
  return exec() == QDialog::Accepted;
}

void TRepeatForm::showEvent(QShowEvent* event) {
  TUnscaledForm::showEvent(event);
  // The shared form is shown repeatedly; without this the focus would stay where it was last left.
  displayIf_->setFocus();
}

// --- the grid ---------------------------------------------------------------------------------

QTreeWidgetItem* TRepeatForm::OtherwiseRow() const {
  // Null only while the grid is empty, as between clear() and MakeOtherwiseRow().
  const int n = grid_->topLevelItemCount();
  return n > 0 ? grid_->topLevelItem(n - 1) : nullptr;
}

bool TRepeatForm::IsOtherwise(const QTreeWidgetItem* item) const {
  // Goes by position, not by text: a condition typed as "otherwise" in a row above is still an
  // ordinary row.
  return item && item == OtherwiseRow();
}

QTreeWidgetItem* TRepeatForm::NewRow(const QString& from, const QString& count, const QString& when) {
  auto* item = new QTreeWidgetItem(QStringList{from, count, when});
  // Tree items are not editable by default. The item belongs to nobody until the caller inserts
  // it.
  item->setFlags(item->flags() | Qt::ItemIsEditable);
  return item;
}

void TRepeatForm::MakeOtherwiseRow() {
  QTreeWidgetItem* item = NewRow(QStringLiteral("0"), QStringLiteral("0"), QString::fromLatin1(kOtherwise));
  item->setForeground(colWhen, palette().color(QPalette::ButtonText));
  item->setBackground(colWhen, palette().color(QPalette::Button));
  // Appends, so it may be called only while the grid is empty; otherwise the former last row would
  // become an ordinary one.
  grid_->addTopLevelItem(item);
}

QString TRepeatForm::CellText(const QTreeWidgetItem* item, int column) const {
  QString text;
  const int row = grid_->indexOfTopLevelItem(const_cast<QTreeWidgetItem*>(item));
  // An emptied number field falls back to the stored number, while an emptied condition counts as
  // empty. Clearing a Count of 3 keeps 3 in the instruction until a digit is typed.
  if (delegate_->EditorText(row, column, text) && (column == colWhen || !text.trimmed().isEmpty())) return text;
  return item->text(column);
}

void TRepeatForm::ResetRepeatDialog() {
  // Otherwise each cleared field would rebuild the memo from a half-emptied form.
  loading_ = true;
  for (QLineEdit* e : {displayIf_, sort_, forEach_, parameters_}) e->clear();
  grid_->clear();
  MakeOtherwiseRow();
  convert_->clear();
  loading_ = false;
  add_->setEnabled(true);
  delete_->setEnabled(false);
  up_->setEnabled(false);
  down_->setEnabled(false);
}

void TRepeatForm::LoadRepeatInstruction(const std::string& text) {
  ResetRepeatDialog();
  const TRichTableRepeat r = ParseRepeatInstruction(text);
  // The reset has switched loading_ off again, and the setText calls below would each rebuild the
  // memo.
  loading_ = true;
  displayIf_->setText(ToQString(r.If));
  forEach_->setText(ToQString(r.ForEach));
  sort_->setText(ToQString(r.Sort));
  parameters_->setText(ToQString(r.Params));
  // A range as the grid shows it: its first row and its count.
  const auto shown = [](int first, int last, int& from, int& count) {
    // Both ends are inclusive: 5 to 7 shows as from 5, count 3. A last row of -1 means a single
    // row, so 5 and -1 show as from 5, count 1.
    if (first >= 0 && last >= 0 && last >= first)
      count = last - first + 1;
    else if (first >= 0 && last < 0)
      count = 1;
    else
      count = 0;
    // An unset or reversed range shows as 0, 0, which BuildRepeat reads back as unset.
    from = count == 0 ? 0 : first;
  };
  grid_->clear();
  MakeOtherwiseRow();
  for (const TRichRepeatRow& row : r.Rows) {
    // Says nothing, neither rows nor condition; BuildRepeat leaves out such rows too.
    if (row.FirstRow < 0 && Trim(row.Condition).empty()) continue;
    int from = 0, count = 0;
    if (row.FirstRow >= 0) shown(row.FirstRow, row.LastRow, from, count);
    // Just above the otherwise row, so the rows keep the order of the instruction.
    grid_->insertTopLevelItem(grid_->topLevelItemCount() - 1,
                              NewRow(QString::number(from), QString::number(count), ToQString(row.Condition)));
  }
  int from = 0, count = 0;
  if (r.OtherwiseFirst >= 0) shown(r.OtherwiseFirst, r.OtherwiseLast, from, count);
  OtherwiseRow()->setText(colFrom, QString::number(from));
  OtherwiseRow()->setText(colCount, QString::number(count));
  // Must come before RefreshInstruction, which returns at once while loading_ is set. The memo
  // then shows the instruction as built from the fields, which may be worded differently from the
  // text loaded.
  loading_ = false;
  RefreshInstruction();
  UpdateButtons();
}

TRichTableRepeat TRepeatForm::BuildRepeat() const {
  TRichTableRepeat r;
  r.If = WithoutQuotes(FromQString(displayIf_->text()));
  r.ForEach = WithoutQuotes(FromQString(forEach_->text()));
  r.Sort = WithoutQuotes(FromQString(sort_->text()));
  r.Params = WithoutQuotes(FromQString(parameters_->text()));
  const int n = grid_->topLevelItemCount();
  for (int i = 0; i < n; ++i) {
    const QTreeWidgetItem* item = grid_->topLevelItem(i);
    int f = NumberOr(CellText(item, colFrom), -1);
    // One less than the count, so that the last row is f + c: from 5, count 3 gives c = 2 and last
    // row 7. A count of 0 or no number gives a negative c, which unsets the rows.
    const int c = NumberOr(CellText(item, colCount), 0) - 1;
    if (c < 0 || f < 0) f = -1;
    if (i == n - 1) {
      // The otherwise row stays unset unless it names rows.
      if (f == -1 || c < 0) break;
      int last = f + c;
      int first = f;
      if (last < first) first = last = -1;
      // A single row is stored with its last row as -1: from 4, count 1 gives 4 and -1, the form
      // the loading code shows as count 1.
      if (last == first) last = -1;
      r.OtherwiseFirst = first;
      r.OtherwiseLast = last;
      break;
    }
    const std::string when = WithoutQuotes(FromQString(CellText(item, colWhen)));
    // A row with a condition but no rows is kept.
    if (f == -1 && when.empty()) continue;
    TRichRepeatRow row;
    row.FirstRow = f;
    // For a condition alone, with count 0, f is -1 and c is -1, so both ends become -1.
    row.LastRow = c < 0 ? f : f + c;
    if (row.LastRow < row.FirstRow) row.FirstRow = row.LastRow = -1;
    if (row.LastRow == row.FirstRow) row.LastRow = -1;
    row.Condition = when;
    r.Rows.push_back(row);
  }
  return r;
}

std::string TRepeatForm::BuildRepeatInstruction() const {
  // The qx:: is needed: inside the class the plain name finds this member, which takes no
  // argument, and hides the function that builds the text.
  return qx::BuildRepeatInstruction(BuildRepeat());
}

void TRepeatForm::RefreshInstruction() {
  if (loading_) return;
  // Replaces the whole memo, including text typed there but not converted yet.
  convert_->setPlainText(ToQString(Trim(BuildRepeatInstruction())));
}

int TRepeatForm::FirstFreeRow() const {
  int next = -1;
  for (int i = 0; i + 1 < grid_->topLevelItemCount(); ++i) {
    const QTreeWidgetItem* item = grid_->topLevelItem(i);
    const int f = NumberOr(CellText(item, colFrom), -1);
    const int c = NumberOr(CellText(item, colCount), 0);
    if (f < 0 || c < 1) continue;
    // f + c is the first row after the range. From 1, count 3 and from 10, count 2 give 4 and 12,
    // so the result is 12; gaps between ranges are not filled.
    next = std::max(next, f + c);
  }
  // The page compiler counts rows from 1, so an empty grid starts there.
  return next < 0 ? 1 : next;
}

void TRepeatForm::AddButtonClick() {
  if (!OtherwiseRow()) MakeOtherwiseRow();
  QTreeWidgetItem* item = NewRow(QString::number(FirstFreeRow()), QStringLiteral("1"), QString());
  grid_->insertTopLevelItem(grid_->topLevelItemCount() - 1, item);
  grid_->setFocus();
  grid_->setCurrentItem(item, colFrom);
  // Inserting a row raises no itemChanged, so the memo has to be rebuilt here.
  RefreshInstruction();
  UpdateButtons();
}

void TRepeatForm::DeleteButtonClick() {
  QTreeWidgetItem* item = grid_->currentItem();
  if (!item || IsOtherwise(item)) return;
  // The item's destructor takes it out of the tree.
  delete item;
  RefreshInstruction();
  UpdateButtons();
}

void TRepeatForm::MoveFocusedTo(int index) {
  QTreeWidgetItem* item = grid_->currentItem();
  // Also guards the clamp below: an ordinary current row means at least two rows, so the upper
  // bound is not below 0, as std::clamp requires.
  if (!item || IsOtherwise(item)) return;
  const int from = grid_->indexOfTopLevelItem(item);
  // Never below the otherwise row.
  index = std::clamp(index, 0, grid_->topLevelItemCount() - 2);
  if (from != index) {
    // Read before the row is taken out, since that moves the current cell; the focus then returns
    // to the same column.
    const int column = std::max(grid_->currentColumn(), 0);
    grid_->takeTopLevelItem(from);
    // The index counts without the taken row, so the row ends up exactly there: of three
    // conditions, moving the first to 2 puts it third, still above the otherwise row.
    grid_->insertTopLevelItem(index, item);
    grid_->setCurrentItem(item, column);
  }
  RefreshInstruction();
  UpdateButtons();
}

void TRepeatForm::MoveUpButtonClick() {
  // On the first row this asks for -1, which MoveFocusedTo clamps to 0, so nothing moves.
  if (QTreeWidgetItem* item = grid_->currentItem()) MoveFocusedTo(grid_->indexOfTopLevelItem(item) - 1);
}

void TRepeatForm::MoveDownButtonClick() {
  if (QTreeWidgetItem* item = grid_->currentItem()) MoveFocusedTo(grid_->indexOfTopLevelItem(item) + 1);
}

void TRepeatForm::UpdateButtons() {
  const int count = grid_->topLevelItemCount();
  QTreeWidgetItem* focused = grid_->currentItem();
  const int at = focused ? grid_->indexOfTopLevelItem(focused) : -1;
  const bool deletable = at >= 0 && count > 1 && !IsOtherwise(focused);
  add_->setEnabled(true);
  delete_->setEnabled(deletable);
  up_->setEnabled(deletable && at > 0);
  // The last condition row is at count - 2: with three conditions and the otherwise row, rows 0
  // and 1 can go down.
  down_->setEnabled(deletable && at < count - 2);
}

void TRepeatForm::ConvertButtonClick() {
  if (QXMessageDlg("Warning", kConvertWarning, TMsgDlgType::mtWarning, mbYesNo) != mrYes) return;
  // The text is copied out of the memo first, because loading starts with a reset that clears it.
  LoadRepeatInstruction(Trim(FromQString(convert_->toPlainText())));
}

namespace {

void RunFieldDialog(const std::function<bool(std::string&, QWidget*)>& dialog, QLineEdit* edit, QWidget* owner) {
  if (!dialog || !CheckSystemResources(10)) return;
  // The dialog works on a copy, so a cancelled one leaves the field as it was, whatever it did to
  // the value.
  std::string value = FromQString(edit->text());
  if (dialog(value, owner)) edit->setText(ToQString(value));
}

}  // namespace

void TRepeatForm::SortButtonClick() {
  RunFieldDialog(RepeatDialogServices().Sort, sort_, this);
}

void TRepeatForm::ParametersButtonClick() {
  RunFieldDialog(RepeatDialogServices().Parameters, parameters_, this);
}

void TRepeatForm::DatasourcesButtonClick() {
  RunFieldDialog(RepeatDialogServices().Datasources, forEach_, this);
}

// --- keys -------------------------------------------------------------------------------------

bool TRepeatForm::DropKey(QEvent* event) const {
  if (event->type() != QEvent::KeyPress) return false;
  auto* key = static_cast<QKeyEvent*>(event);
  // Tests the typed character, not the key, so it holds for any keyboard layout. A pasted quote
  // passes here and is dropped by WithoutQuotes when the repeat is built.
  if (key->text().contains(QLatin1Char('"'))) return true;
  // The keypad flag is masked out so that Page Down on the number pad counts too; with Ctrl or
  // Shift the key goes through.
  return key->key() == Qt::Key_PageDown && (key->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
}

bool TRepeatForm::GridKey(QKeyEvent* key) {
  const Qt::KeyboardModifiers mods = key->modifiers() & ~Qt::KeypadModifier;
  if (key->key() == Qt::Key_Insert && mods == Qt::NoModifier) {
    AddButtonClick();
    return true;
  }
  // Ctrl alone: with Shift or Alt added, the key is left to the grid.
  if (mods != Qt::ControlModifier) return false;
  QTreeWidgetItem* item = grid_->currentItem();
  const int at = item ? grid_->indexOfTopLevelItem(item) : -1;
  switch (key->key()) {
    case Qt::Key_Delete: DeleteButtonClick(); return true;
    case Qt::Key_Up:
      // At the top nothing moves, but the key is still consumed, so the grid does not handle it as
      // navigation.
      if (at > 0) MoveFocusedTo(at - 1);
      return true;
    case Qt::Key_Down:
      if (at >= 0 && at < grid_->topLevelItemCount() - 2) MoveFocusedTo(at + 1);
      return true;
    case Qt::Key_Home: MoveFocusedTo(0); return true;
    // With only the otherwise row this passes -1, but MoveFocusedTo returns before using it.
    case Qt::Key_End: MoveFocusedTo(grid_->topLevelItemCount() - 2); return true;
    default: return false;
  }
}

bool TRepeatForm::eventFilter(QObject* watched, QEvent* event) {
  // Before the grid's own keys and for every watched widget; in the grid, where any key starts
  // editing, a quote thus opens no editor.
  if (DropKey(event)) return true;
  if (watched == grid_) {
    if (event->type() == QEvent::FocusIn) UpdateButtons();
    if (event->type() == QEvent::KeyPress && GridKey(static_cast<QKeyEvent*>(event))) return true;
  }
  return TUnscaledForm::eventFilter(watched, event);
}

}  // namespace qx
