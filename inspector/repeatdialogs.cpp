/*
 * Edits two kinds of delimited text, sort keys and name:selection pairs, as rows of a grid. The
 * shared grid form supplies the row buttons, the keyboard commands, the moves and the read-only
 * state; each derived form parses its text into rows when it is set and joins the rows again when
 * it is read, so the grid itself is the store of the value. A derived constructor calls
 * FinishCreation last, when its widgets and its delegate exist. One instance of each form is built
 * on first request and kept in a file-level pointer, which the form's destructor clears.
 */
#include "inspector/repeatdialogs.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QStyledItemDelegate>
#include <QVBoxLayout>
#include <algorithm>

#include "foundation/qtstring.h"
#include "foundation/strutils.h"
#include "foundation/uiservices.h"
#include "inspector/dialogconventions.h"
#include "inspector/dialogs/dialogsupport.h"
#include "uikit/controlsizer.h"
#include "uikit/mac/macbutton.h"
#include "uikit/possaver.h"

namespace qx {

namespace {

TRepeatSortForm* g_sortForm = nullptr;
TRepeatParametersForm* g_paramsForm = nullptr;

// Changes an ASCII letter only; a name that starts with another character, such as a multi-byte
// UTF-8 one, comes back as it is.
std::string Capitalised(std::string text) {
  if (!text.empty() && text[0] >= 'a' && text[0] <= 'z') text[0] = static_cast<char>(text[0] - 'a' + 'A');
  return text;
}

// Line breaks count as blanks.
std::string Flattened(const std::string& text) {
  // This runs before the text is split, so a line break inside a quoted literal becomes a blank
  // too. A "\r\n" pair gives two blanks, and Trim takes away just those at the ends.
  std::string out = text;
  std::replace_if(
      out.begin(), out.end(), [](char c) { return c == '\r' || c == '\n'; }, ' ');
  return Trim(out);
}

// Items at Delim (and the extra delimiter, when given) outside quotes and brackets.
std::vector<std::string> SplitOutside(const std::string& text, char delim, char extra = 0) {
  TItemParserEx parser(text, delim, true);
  // The default 0 means no second delimiter; the parameters form passes ';' to be read beside ','.
  if (extra) parser.AddDelimiter(extra);
  std::vector<std::string> items;
  while (!parser.Eof()) items.push_back(parser.Next());
  return items;
}

// Without surrounding blanks and one trailing Tail.
std::string CleanCell(const QString& text, char tail) {
  std::string s = Trim(FromQString(text));
  // The tail is the list's own delimiter, which would otherwise double up when the rows are
  // joined. With ';' the cell "@name ;" gives "@name", the second Trim taking the blank before the
  // tail; "@name;;" still keeps one ';'.
  if (!s.empty() && s.back() == tail) s = Trim(DropLastChar(s));
  return s;
}

// The pick-list columns of a grid edit through a drop-down of their values;
// the others through a line edit that the dialog may watch.
class TGridDelegate : public QStyledItemDelegate {
public:
  // The lists are matched to columns by position. The filter is not owned and may be null; it has
  // to outlive the editors it is installed on.
  TGridDelegate(QObject* parent, std::vector<QStringList> pickLists, QObject* editorFilter)
      : QStyledItemDelegate(parent), pickLists_(std::move(pickLists)), filter_(editorFilter) {}

  QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    const size_t column = static_cast<size_t>(index.column());
    // A column with an empty list, or one past the end of the lists, is free text, so a grid
    // without pick lists can pass none at all.
    if (column < pickLists_.size() && !pickLists_[column].isEmpty()) {
      auto* box = new QComboBox(parent);
      box->setObjectName(QStringLiteral("PickList"));
      box->addItems(pickLists_[column]);
      box->setMaxVisibleItems(12);
      box->setStyleSheet(QStringLiteral("QComboBox { combobox-popup: 0; }"));  // a list of 12, not a screen-high menu
      return box;
    }
    QWidget* editor = QStyledItemDelegate::createEditor(parent, option, index);
    // Drop-downs have returned above, so the filter sees the keys of line edits alone.
    if (filter_ && editor) editor->installEventFilter(filter_);
    return editor;
  }
  void setEditorData(QWidget* editor, const QModelIndex& index) const override {
    if (auto* box = qobject_cast<QComboBox*>(editor)) {
      const int at = box->findText(index.data().toString(), Qt::MatchFixedString);
      box->setCurrentIndex(std::max(at, 0));
      return;
    }
    QStyledItemDelegate::setEditorData(editor, index);
  }
  void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override {
    if (auto* box = qobject_cast<QComboBox*>(editor)) {
      // "<none>" stands for no language.
      const QString text = box->currentText() == QStringLiteral("<none>") ? QString() : box->currentText();
      model->setData(index, text);
      return;
    }
    QStyledItemDelegate::setModelData(editor, model, index);
  }

private:
  std::vector<QStringList> pickLists_;
  QObject* filter_;
};

}  // namespace

// --- languages --------------------------------------------------------------------------------

const std::vector<TSortLanguage>& SortLanguages() {
  // Built once, at the first call, and kept until the program ends, so callers may hold references
  // into the list.
  static const std::vector<TSortLanguage> languages = [] {
    std::vector<TSortLanguage> out;
    for (TLCID id : KnownLocaleIds()) {
      const std::string code = LowerCase(GetLocaleText(id, TLocaleInfo::Iso639Name));
      if (code.empty()) continue;
      // Many locales share one language code; the first locale met stands for the code and lends
      // it its id and name.
      if (std::any_of(out.begin(), out.end(), [&](const TSortLanguage& l) { return l.Code == code; })) continue;
      const std::string name = LowerCase(GetLocaleText(id, TLocaleInfo::LanguageName));
      // The name is cut at the bracket, so "english (united states)" is listed as "english". It
      // stays in lower case here and is capitalised for display.
      out.push_back({Trim(TextBefore(name, "(")), id, code});
    }
    return out;
  }();
  return languages;
}

// Gives an empty text for a code that is not in the list, which shows as an empty language cell.
std::string SortLanguageName(const std::string& code) {
  for (const TSortLanguage& l : SortLanguages())
    if (SameText(l.Code, code)) return Capitalised(l.DisplayName);
  return {};
}

namespace {
// The way back from a cell to its code; the comparison ignores case, so the capitalised cell text
// matches. Where two codes share a name the first one wins, in line with the pick list, which
// shows such a name once.
std::string SortLanguageCode(const std::string& displayName) {
  for (const TSortLanguage& l : SortLanguages())
    if (SameText(l.DisplayName, displayName)) return l.Code;
  return {};
}
}  // namespace

// --- the shared grid form -----------------------------------------------------------------------

TRepeatGridForm::TRepeatGridForm(QWidget* parent, const char* gridName, const QStringList& columns, bool buttonsRight)
    : TUnscaledForm(parent) {
  SetScaled(false);
  setWindowFlags(Qt::Dialog | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
  grid_ = new QTreeWidget(this);
  grid_->setObjectName(gridName);
  grid_->setRootIsDecorated(false);
  grid_->setColumnCount(static_cast<int>(columns.size()));
  grid_->setHeaderLabels(columns);
  grid_->setSelectionMode(QAbstractItemView::SingleSelection);
  grid_->setAllColumnsShowFocus(true);
  grid_->header()->setStretchLastSection(true);
  // Lets eventFilter handle the grid's keys before the tree gives them its own meaning.
  grid_->installEventFilter(this);

  auto button = [this](const char* name, const char* hint, const char* glyph) {
    auto* b = new TmacSpeedButton(this);
    b->setObjectName(name);
    b->setToolTip(hint);
    b->SetCaption(glyph);
    b->SetShowCaption(true);
    b->setFixedSize(24, 22);
    return b;
  };
  add_ = button("AddButton", "Add", "+");
  remove_ = button("RemoveSelectionButton", "Delete", "\u2212");
  up_ = button("MoveSelectionUpButton", "Move up", "\u25b2");
  down_ = button("MoveSelectionDownButton", "Move down", "\u25bc");
  connect(add_, &TmacCustomControl::OnClick, this, &TRepeatGridForm::AddButtonClick);
  connect(remove_, &TmacCustomControl::OnClick, this, &TRepeatGridForm::RemoveSelectionButtonClick);
  connect(up_, &TmacCustomControl::OnClick, this, &TRepeatGridForm::MoveSelectionUpButtonClick);
  connect(down_, &TmacCustomControl::OnClick, this, &TRepeatGridForm::MoveSelectionDownButtonClick);

  auto dialogButton = [this](const char* name, const char* caption, int result) {
    auto* b = new TmacSpeedButton(this);
    b->setObjectName(name);
    b->SetCaption(caption);
    b->SetShowCaption(true);
    b->SetModalResult(result);
    b->setFixedSize(75, 23);
    return b;
  };
  ok_ = dialogButton("OKButton", "OK", mrOk);
  cancel_ = dialogButton("CancelButton", "Cancel", mrCancel);
  cancel_->SetCancel(true);
  sizer_ = new TAmbrelControlSizer(this);
  sizer_->setObjectName("SizeGrip");

  // The four row buttons stand in a column right of the grid or in a row at the left end of the
  // bottom bar. A layout can have one parent, so just one of the two addLayout(tools) calls below
  // may run.
  auto* tools = buttonsRight ? static_cast<QBoxLayout*>(new QVBoxLayout) : new QHBoxLayout;
  for (TmacSpeedButton* b : {add_, remove_, up_, down_}) tools->addWidget(b);
  tools->addStretch(1);
  auto* bottom = new QHBoxLayout;
  if (!buttonsRight) bottom->addLayout(tools);
  bottom->addStretch(1);
  bottom->addWidget(ok_);
  bottom->addWidget(cancel_);
  bottom->addWidget(sizer_, 0, Qt::AlignBottom);
  auto* middle = new QHBoxLayout;
  middle->addWidget(grid_, 1);
  if (buttonsRight) middle->addLayout(tools);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(6, 6, 2, 2);
  layout->addLayout(middle, 1);
  layout->addLayout(bottom);

  // This covers a change of the current row. The handlers that add, remove or move rows call
  // UpdateButtons as well, because the row count and the row's position also decide which buttons
  // are enabled.
  connect(grid_, &QTreeWidget::currentItemChanged, this, [this] { UpdateButtons(); });
}

// To be called at the end of a derived constructor. Until then conventions_ is null, which is why
// SetReadOnly and done test it.
void TRepeatGridForm::FinishCreation(const std::string& section) {
  ApplyEditTriggers();
  Loaded();
  conventions_ = new TDialogConventions(this, section);
  UpdateButtons();
}

void TRepeatGridForm::ApplyEditTriggers() {
  grid_->setEditTriggers(readOnly_ ? QAbstractItemView::NoEditTriggers
                                   : QAbstractItemView::AnyKeyPressed | QAbstractItemView::DoubleClicked |
                                         QAbstractItemView::EditKeyPressed | QAbstractItemView::SelectedClicked);
  // Both locks are needed: the triggers stop keys and clicks of the user, while editItem ignores
  // them and obeys the item's editable flag.
  for (int i = 0; i < grid_->topLevelItemCount(); ++i) {
    QTreeWidgetItem* item = grid_->topLevelItem(i);
    item->setFlags(readOnly_ ? item->flags() & ~Qt::ItemIsEditable : item->flags() | Qt::ItemIsEditable);
  }
}

void TRepeatGridForm::SetReadOnly(bool readOnly) {
  // A repeated call with the same state does nothing; the first state is applied by
  // FinishCreation.
  if (readOnly == readOnly_) return;
  readOnly_ = readOnly;
  ok_->setEnabled(!readOnly);
  ApplyEditTriggers();
  if (conventions_) conventions_->SetReadOnly(readOnly);
  UpdateButtons();
}

QTreeWidgetItem* TRepeatGridForm::AppendRow(const QStringList& cells) {
  // The tree given as parent appends the row at the end and owns it. Rows are not editable by
  // default, hence the flag below, which follows the read-only state of this moment.
  auto* item = new QTreeWidgetItem(grid_, cells);
  if (!readOnly_) item->setFlags(item->flags() | Qt::ItemIsEditable);
  return item;
}

void TRepeatGridForm::UpdateButtons() {
  const int count = grid_->topLevelItemCount();
  QTreeWidgetItem* focused = grid_->currentItem();
  // Without a current row the position is -1, and Add alone can be enabled. With three rows, row 0
  // allows Move down but not Move up, and row 2 the reverse.
  const int at = focused ? grid_->indexOfTopLevelItem(focused) : -1;
  add_->setEnabled(!readOnly_);
  remove_->setEnabled(!readOnly_ && at >= 0);
  up_->setEnabled(!readOnly_ && at > 0);
  down_->setEnabled(!readOnly_ && at >= 0 && at < count - 1);
}

void TRepeatGridForm::AddButtonClick() {
  if (readOnly_) return;
  QStringList cells;
  for (int i = 0; i < grid_->columnCount(); ++i) cells << QString();
  QTreeWidgetItem* item = AppendRow(cells);
  grid_->setCurrentItem(item, 0);
  // The focus has to be on the grid before the editor opens: moving it there afterwards would take
  // it from the new editor and close it.
  grid_->setFocus();
  grid_->editItem(item, 0);
  UpdateButtons();
}

void TRepeatGridForm::RemoveSelectionButtonClick() {
  if (readOnly_) return;
  // Deleting the item also takes it out of the tree, which then picks the current row itself.
  if (QTreeWidgetItem* item = grid_->currentItem()) delete item;
  UpdateButtons();
}

void TRepeatGridForm::MoveFocusedTo(int index) {
  if (readOnly_) return;
  QTreeWidgetItem* item = grid_->currentItem();
  if (!item) return;
  const int from = grid_->indexOfTopLevelItem(item);
  // Clamping lets the callers pass one step too far: on the first row "up" asks for -1, gets 0 and
  // nothing moves. A current row exists here, so the upper bound is at least 0.
  index = std::clamp(index, 0, grid_->topLevelItemCount() - 1);
  if (from != index) {
    grid_->closePersistentEditor(item);
    // The item belongs to nobody until it is inserted again. The target index counts the rows
    // after the removal, which puts the item exactly there: moving A in A B C D from 0 to 2 leaves
    // B C D and then B C A D.
    grid_->takeTopLevelItem(from);
    grid_->insertTopLevelItem(index, item);
    // Taking the item out made another row current, so the moved one is chosen again and repeated
    // key presses keep moving the same row.
    grid_->setCurrentItem(item);
  }
  UpdateButtons();
}

void TRepeatGridForm::MoveSelectionUpButtonClick() {
  if (QTreeWidgetItem* item = grid_->currentItem()) MoveFocusedTo(grid_->indexOfTopLevelItem(item) - 1);
}

void TRepeatGridForm::MoveSelectionDownButtonClick() {
  if (QTreeWidgetItem* item = grid_->currentItem()) MoveFocusedTo(grid_->indexOfTopLevelItem(item) + 1);
}

bool TRepeatGridForm::eventFilter(QObject* watched, QEvent* event) {
  if (watched == grid_ && event->type() == QEvent::FocusIn) UpdateButtons();
  if (watched == grid_ && event->type() == QEvent::KeyPress) {
    auto* key = static_cast<QKeyEvent*>(event);
    // The derived form gets the key first, in read-only state too; true means that the key is used
    // up.
    if (GridKey(key)) return true;
    // Cursor keys still reach the tree, so a read-only grid can be browsed.
    if (readOnly_) return false;
    // The keypad flag is dropped so that Insert on the number pad counts as well; on macOS the
    // arrow keys also carry it.
    const Qt::KeyboardModifiers mods = key->modifiers() & ~Qt::KeypadModifier;
    if (key->key() == Qt::Key_Insert && mods == Qt::NoModifier) {
      AddButtonClick();
      return true;
    }
    // Ctrl alone, no Shift or Alt.
    if (mods == Qt::ControlModifier) {
      QTreeWidgetItem* item = grid_->currentItem();
      const int at = item ? grid_->indexOfTopLevelItem(item) : -1;
      switch (key->key()) {
        // Without a current row the index is meaningless, but MoveFocusedTo returns before it uses
        // it. The key counts as handled even when the row cannot move, so the tree does not act on
        // it as well.
        case Qt::Key_Up: MoveFocusedTo(at - 1); return true;
        case Qt::Key_Down: MoveFocusedTo(at + 1); return true;
        case Qt::Key_Home: MoveFocusedTo(0); return true;
        case Qt::Key_End: MoveFocusedTo(grid_->topLevelItemCount() - 1); return true;
        case Qt::Key_Delete: RemoveSelectionButtonClick(); return true;
        default: break;
      }
    }
  }
  return TUnscaledForm::eventFilter(watched, event);
}

void TRepeatGridForm::showEvent(QShowEvent* event) {
  TUnscaledForm::showEvent(event);
  grid_->setFocus();
  UpdateButtons();
}

void TRepeatGridForm::done(int result) {
  // The caller reads the rows once exec() has returned, so a cell still being edited has to reach
  // its row before the dialog ends. Taking the focus from the editor makes the delegate commit it.
  if (QWidget* editor = grid_->focusWidget(); editor && editor != grid_) grid_->setFocus();  // posts an open editor
  if (conventions_) conventions_->PosSaver()->SavePosition();
  TUnscaledForm::done(result);
}

// --- the sort dialog -----------------------------------------------------------------------------

TRepeatSortForm::TRepeatSortForm(QWidget* parent)
    : TRepeatGridForm(parent, "SortTreeList", {"Expression", "Order", "Case order", "Language", "Data type"}, false) {
  setObjectName("RepeatSortForm");
  // F1 finds the window by this name among the help's bookmarks.
  setProperty("HelpContext", 1);
  setWindowTitle("Sort...");
  setMinimumSize(440, 100);
  resize(519, 310);
  // One list for each column, in column order; the empty first one leaves the expression as free
  // text. SetSortValue fills in these same words and GetSortValue compares with them, so a changed
  // word has to change in all three places.
  grid_->setItemDelegate(new TGridDelegate(
      grid_, {{}, {"Ascending", "Descending"}, {"Upper-first", "Lower-first"}, LanguagePickList(), {"Text", "Number"}},
      nullptr));
  const int widths[] = {150, 85, 85, 95};
  // The last column gets no width, since the header stretches it over the remaining room.
  for (int c = ExpressionColumn; c < DataTypeColumn; ++c) grid_->setColumnWidth(c, widths[c]);
  FinishCreation("RepeatSort");
}

TRepeatSortForm::~TRepeatSortForm() {
  // The adapter in the dialog registry deletes the form; without this reset RepeatSortForm() would
  // go on handing out the dead one.
  if (g_sortForm == this) g_sortForm = nullptr;
}

QStringList TRepeatSortForm::LanguagePickList() const {
  QStringList names;
  for (const TSortLanguage& l : SortLanguages()) names << ToQString(Capitalised(l.DisplayName));
  names.sort(Qt::CaseInsensitive);
  names.removeDuplicates();
  // Added after the sorting so that it stays at index 0, the entry on which the drop-down opens
  // for an empty cell.
  names.prepend(QStringLiteral("<none>"));
  return names;
}

void TRepeatSortForm::SetSortValue(const std::string& text) {
  grid_->clear();
  // Keys are split at ';' and their fields at ',', in the order expression, order, case order,
  // language, data type. "@name,d,u; @price,a,,,n" gives a row with Descending and Upper-first and
  // a row with Ascending and Number.
  for (const std::string& rawKey : SplitOutside(Flattened(text), ';')) {
    const std::string key = Trim(rawKey);
    if (key.empty()) continue;
    std::vector<std::string> fields = SplitOutside(key, ',');
    // Missing fields become empty and fields after the fifth are dropped, so the fixed indexes
    // below are valid for every key.
    fields.resize(5);
    for (std::string& f : fields) f = Trim(f);
    // A key without an expression makes no row, whatever its other fields say.
    if (fields[0].empty()) continue;
    const std::string& o = fields[1];
    const std::string& c = fields[2];
    const std::string& t = fields[4];
    // Short and long forms are both read, in any case; an unknown word leaves the cell empty.
    const char* order = SameText(o, "a") || SameText(o, "ascending")    ? "Ascending"
                        : SameText(o, "d") || SameText(o, "descending") ? "Descending"
                                                                        : "";
    const char* caseOrder = SameText(c, "u") || SameText(c, "upper-first")   ? "Upper-first"
                            : SameText(c, "l") || SameText(c, "lower-first") ? "Lower-first"
                                                                             : "";
    std::string language = SortLanguageName(fields[3]);
    const char* type = "";
    if (SameText(t, "t") || SameText(t, "text")) {
      type = "Text";
    } else if (SameText(t, "n") || SameText(t, "number")) {
      type = "Number";
      // A numeric sort has no language; GetSortValue applies the same rule to what the user
      // enters.
      language.clear();
    }
    AppendRow({ToQString(fields[0]), order, caseOrder, ToQString(language), type});
  }
  // A current row from the start makes the row buttons and the Ctrl keys usable at once.
  if (grid_->topLevelItemCount() > 0) grid_->setCurrentItem(grid_->topLevelItem(0));
  UpdateButtons();
}

std::string TRepeatSortForm::GetSortValue() const {
  std::string out;
  for (int i = 0; i < grid_->topLevelItemCount(); ++i) {
    const QTreeWidgetItem* item = grid_->topLevelItem(i);
    const std::string expr = CleanCell(item->text(ExpressionColumn), ';');
    // A row that was added but got no expression leaves no trace in the value.
    if (expr.empty()) continue;
    const std::string o = CleanCell(item->text(OrderColumn), ';');
    const std::string c = CleanCell(item->text(CaseOrderColumn), ';');
    const std::string l = CleanCell(item->text(LanguageColumn), ';');
    const std::string t = CleanCell(item->text(DataTypeColumn), ';');
    std::string fields[4];
    // The value is written in the short forms, so a key read as "descending" comes back as "d".
    fields[0] = SameText(o, "ascending") ? "a" : SameText(o, "descending") ? "d" : "";
    fields[1] = SameText(c, "upper-first") ? "u" : SameText(c, "lower-first") ? "l" : "";
    fields[2] = LowerCase(SortLanguageCode(l));
    fields[3] = SameText(t, "text") ? "t" : SameText(t, "number") ? "n" : "";
    if (fields[3] == "n") fields[2].clear();
    // Empty fields at the end are left out, those in between keep their comma. With Ascending
    // alone the key is "@price,a", with Number alone "@price,,,,n", and with nothing chosen last
    // ends at -1 and the expression stands by itself.
    int last = 3;
    while (last >= 0 && fields[last].empty()) --last;
    std::string key = expr;
    for (int f = 0; f <= last; ++f) key += "," + fields[f];
    AppendDelimited(out, key, ";");
  }
  if (!out.empty() && out.back() == ';') out.pop_back();
  return out;
}

// --- the parameters dialog -----------------------------------------------------------------------

TRepeatParametersForm::TRepeatParametersForm(QWidget* parent)
    : TRepeatGridForm(parent, "ParametersTreeList", {"Name", "Node Selection"}, true) {
  setObjectName("RepeatParametersForm");
  // F1 finds the window by this name among the help's bookmarks.
  setProperty("HelpContext", 1);
  setWindowTitle("Define XSL Variable(s)");
  setMinimumSize(300, 220);
  resize(430, 282);
  label_ = new QLabel(this);
  label_->setObjectName("CaptionLabel");
  // Puts the label above the grid; the cast relies on the base constructor having made a
  // QVBoxLayout the form's layout.
  static_cast<QVBoxLayout*>(layout())->insertWidget(0, label_);
  // There are no pick lists, so both columns use line edits, and the form watches their keys in
  // its own eventFilter.
  grid_->setItemDelegate(new TGridDelegate(grid_, {}, this));
  grid_->setColumnWidth(ParamNameColumn, 130);
  ApplyCaptions();
  FinishCreation("RepeatParams");
}

TRepeatParametersForm::~TRepeatParametersForm() {
  if (g_paramsForm == this) g_paramsForm = nullptr;
}

void TRepeatParametersForm::SetParamsValue(const std::string& text) {
  grid_->clear();
  // The mode belongs to one run: SetMode has to follow this call, as a mode set earlier is lost
  // here.
  mode_.clear();
  // Pairs may be separated by ',' or ';', though GetParamsValue writes ','. "a:@id; b:@no" gives
  // two rows and comes back as "a:@id,b:@no".
  for (const std::string& rawPair : SplitOutside(Flattened(text), ',', ';')) {
    const std::string pair = Trim(rawPair);
    if (pair.empty()) continue;
    std::vector<std::string> parts = SplitOutside(pair, ':');
    // A pair without a colon gets an empty selection, so parts[1] can be read in any case.
    parts.resize(2);
    const std::string name = Trim(parts[0]), selection = Trim(parts[1]);
    // A half-filled pair is shown so that the user can complete it.
    if (!name.empty() || !selection.empty()) AppendRow({ToQString(name), ToQString(selection)});
  }
  if (grid_->topLevelItemCount() > 0) grid_->setCurrentItem(grid_->topLevelItem(0));
  UpdateButtons();
}

std::string TRepeatParametersForm::GetParamsValue() const {
  std::string out;
  for (int i = 0; i < grid_->topLevelItemCount(); ++i) {
    const QTreeWidgetItem* item = grid_->topLevelItem(i);
    const std::string name = CleanCell(item->text(ParamNameColumn), ',');
    const std::string selection = CleanCell(item->text(NodeSelectionColumn), ',');
    // Both cells are required: a row with just a name or just a selection stays in the grid but is
    // not written.
    if (!name.empty() && !selection.empty()) AppendDelimited(out, name + ":" + selection, ",");
  }
  return out;
}

void TRepeatParametersForm::SetMode(const std::string& mode) {
  // An empty mode keeps the present one and merely refreshes the captions; clearing it is left to
  // SetParamsValue.
  if (!mode.empty()) mode_ = mode;
  ApplyCaptions();
}

void TRepeatParametersForm::ApplyCaptions() {
  // Just whether a mode is set matters here, not its text.
  if (!mode_.empty()) {
    setWindowTitle("Define XSL Variables");
    label_->setText("XSL Variables:");
  } else {
    setWindowTitle("Define Parameters For Inner Repeats");
    label_->setText("Parameters:");
  }
}

bool TRepeatParametersForm::GridKey(QKeyEvent* key) {
  if (key->key() == Qt::Key_PageDown && (key->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier) return true;
  // Any typed character opens a cell's editor with that character in it, so a double quote has to
  // be stopped at the grid as well as in the editors.
  return key->text().contains(QLatin1Char('"'));
}

bool TRepeatParametersForm::eventFilter(QObject* watched, QEvent* event) {
  // The cells' editors refuse typed double quotes too.
  if (watched != grid_ && event->type() == QEvent::KeyPress &&
      static_cast<QKeyEvent*>(event)->text().contains(QLatin1Char('"')))
    return true;
  // Keys on the grid itself take this way and meet the same quote rule in GridKey, which the base
  // filter calls.
  return TRepeatGridForm::eventFilter(watched, event);
}

void TRepeatParametersForm::showEvent(QShowEvent* event) {
  // SetParamsValue clears the mode without touching the captions, so they are brought into line
  // with it at each show.
  ApplyCaptions();
  TRepeatGridForm::showEvent(event);
}

TRepeatSortForm* RepeatSortForm() {
  // The form has no parent, so it lives until someone deletes it; the dialog registry's adapter
  // does so in its destructor.
  if (!g_sortForm) g_sortForm = new TRepeatSortForm();
  return g_sortForm;
}

TRepeatParametersForm* RepeatParametersForm() {
  // Built at first use like the sort form, and again after a deletion, when the destructor has set
  // the pointer back to null.
  if (!g_paramsForm) g_paramsForm = new TRepeatParametersForm();
  return g_paramsForm;
}

}  // namespace qx
