/*
 * Lets the user build a font-family text, an ordered list of names joined by ";", together with
 * size, style, decoration and colour, and keep a list of such texts for reuse. Both dialogs hold
 * their state in tree widgets and share the helpers that select, move and delete rows. In the font
 * editor a change to a value ends in refresh(), which redraws the preview and enables the buttons.
 * The editor opens the Font-Family List modally and takes over the row focused there when it
 * closes with OK. That list is reloaded from FontHistory() on show and written back only on OK.
 */
#include "inspector/dialogs/fontdialogs.h"

#include <QFocusEvent>
#include <QFontDatabase>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <algorithm>

#include "controller/controllerlists.h"
#include "foundation/gui/ambrelbutton.h"
#include "foundation/gui/winutils.h"
#include "foundation/qtstring.h"
#include "foundation/resourceguard.h"
#include "foundation/strutils.h"
#include "foundation/uiservices.h"
#include "inspector/dialogconventions.h"
#include "inspector/dialogs/colordialogs.h"
#include "inspector/dialogs/dialogsupport.h"
#include "uikit/ambrelbmpbutton.h"
#include "uikit/mac/maccolorselector.h"
#include "uikit/possaver.h"

namespace qx {

namespace {

// Each dialog is made on first request and kept between uses. The destructors reset these
// pointers, so a request after a deletion makes a new dialog instead of returning a dangling
// pointer.
TFontEditorForm* g_fontEditor = nullptr;
TFontHistoryEditor* g_historyEditor = nullptr;

// The row number carries meaning: SetFontSize uses the HTML size as the row index, and
// sizeRowChosen writes the row index back as the size. Row 0 stands for the default, so the order
// must not change.
const char* const kSizeRows[] = {"Normal",     "1  (  8 pt)", "2  (10 pt)", "3  (12 pt)",
                                 "4  (14 pt)", "5  (18 pt)",  "6  (24 pt)", "7  (36 pt)"};
// The row index is the value of fontStyle_, and updatePreview tests the numbers: 1 and 3 are bold,
// 2 and 3 italic.
const char* const kStyleRows[] = {"Normal", "Bold", "Italic", "Bold Italic"};
// The row index is the value of decoration_: 1 underlines and 2 strikes out in the preview.
const char* const kEffectRows[] = {"<none>", "Underline", "StrikeOut"};

// --- lists of texts ------------------------------------------------------------------------

QTreeWidget* MakeList(QWidget* parent, const char* name, bool multi) {
  auto* list = new QTreeWidget(parent);
  list->setObjectName(name);
  list->setColumnCount(1);
  list->setHeaderHidden(true);
  list->setRootIsDecorated(false);
  // Extended selection lets the font lists act on several rows at once; the single lists are for
  // picking one value.
  list->setSelectionMode(multi ? QAbstractItemView::ExtendedSelection : QAbstractItemView::SingleSelection);
  return list;
}

template <size_t N>
void FillRows(QTreeWidget* list, const char* const (&rows)[N]) {
  // A QTreeWidgetItem made with the tree as parent appends itself and is owned by the tree, so the
  // pointer need not be kept.
  for (const char* row : rows) new QTreeWidgetItem(list, QStringList{row});
}

std::string RowText(const QTreeWidgetItem* row) {
  // A missing row reads as empty text, so callers can pass currentItem() unchecked and test for an
  // empty result.
  return row ? FromQString(row->text(0)) : std::string();
}

std::vector<std::string> RowTexts(const QTreeWidget* list) {
  std::vector<std::string> out;
  for (int i = 0; i < list->topLevelItemCount(); ++i) out.push_back(RowText(list->topLevelItem(i)));
  return out;
}

bool ListHolds(const QTreeWidget* list, const std::string& text) {
  for (int i = 0; i < list->topLevelItemCount(); ++i)
    if (SameText(RowText(list->topLevelItem(i)), text)) return true;
  return false;
}

int CurrentIndex(const QTreeWidget* list) {
  return list->currentItem() ? list->indexOfTopLevelItem(list->currentItem()) : -1;
}

void Focus(QTreeWidget* list, int index) {
  // An index outside the list, such as the -1 that SetFontSize passes for a size without a row,
  // becomes a null item and leaves the list with no current row.
  list->setCurrentItem(index >= 0 && index < list->topLevelItemCount() ? list->topLevelItem(index) : nullptr, 0,
                       QItemSelectionModel::ClearAndSelect);
}

// The rows an action works on: the selected rows, or the focused one when none is.
std::vector<int> ConcernedRows(const QTreeWidget* list) {
  std::vector<int> rows;
  // The scan runs from the top, so the indexes come out in ascending order, whatever order the
  // rows were selected in.
  for (int i = 0; i < list->topLevelItemCount(); ++i)
    if (list->topLevelItem(i)->isSelected()) rows.push_back(i);
  if (rows.empty() && list->currentItem()) rows.push_back(CurrentIndex(list));
  return rows;
}

// The one row a move works on, or -1 when several are concerned.
int MovedRow(const QTreeWidget* list) {
  const std::vector<int> rows = ConcernedRows(list);
  return rows.size() == 1 ? rows.front() : -1;
}

int MoveTarget(int from, int count, int how) {
  switch (how) {
    case TFontEditorForm::mvUp: return from - 1;
    case TFontEditorForm::mvDown: return from + 1;
    case TFontEditorForm::mvTop: return 0;
    // mvBottom lands here, as does a value outside the enum.
    default: return count - 1;
  }
}

bool CanMove(const QTreeWidget* list, int how) {
  const int from = MovedRow(list);
  if (from < 0) return false;
  const int to = MoveTarget(from, list->topLevelItemCount(), how);
  // The first row gives -1 for up and the last gives count for down, so both are refused. Top and
  // bottom are refused when the row is already there, because the target then equals its own
  // index.
  return to >= 0 && to < list->topLevelItemCount() && to != from;
}

// Moves the concerned row; it stays focused and selected.
void MoveRow(QTreeWidget* list, int how) {
  if (!CanMove(list, how)) return;
  const int from = MovedRow(list);
  // The target is worked out before the row is taken out and is its final index. With four rows,
  // moving row 1 down gives 2: three rows remain after the removal, and inserting at 2 makes it
  // the third again of four.
  const int to = MoveTarget(from, list->topLevelItemCount(), how);
  // takeTopLevelItem hands over the item without deleting it; the insert below gives it back to
  // the tree.
  QTreeWidgetItem* row = list->takeTopLevelItem(from);
  list->insertTopLevelItem(to, row);
  list->clearSelection();
  list->setCurrentItem(row);
  row->setSelected(true);
}

// Deletes the selected rows (from the last), or the focused one.
void DeleteConcerned(QTreeWidget* list) {
  std::vector<int> rows = ConcernedRows(list);
  // Sorting through the reverse iterators puts the highest index first. For rows 1 and 3, row 3
  // goes first and index 1 still names the right row; the other way round, removing 1 would shift
  // 3 to 2.
  std::sort(rows.rbegin(), rows.rend());
  for (int i : rows) delete list->takeTopLevelItem(i);
}

// Ctrl alone, as the list keys ask.
bool CtrlOnly(const QKeyEvent* key) {
  // Only these four modifiers are compared, so the keypad flag that Qt may set on arrow keys does
  // not get in the way, while Ctrl+Shift+Up is refused.
  return (key->modifiers() & (Qt::ControlModifier | Qt::ShiftModifier | Qt::AltModifier | Qt::MetaModifier)) ==
         Qt::ControlModifier;
}

int MoveOfKey(int key) {
  switch (key) {
    case Qt::Key_Up: return TFontEditorForm::mvUp;
    case Qt::Key_Down: return TFontEditorForm::mvDown;
    case Qt::Key_Home: return TFontEditorForm::mvTop;
    case Qt::Key_End: return TFontEditorForm::mvBottom;
    // The filters test for a result of at least 0 to tell a move key from other keys.
    default: return -1;
  }
}

QLabel* Caption(QWidget* parent, const char* text, QWidget* buddy) {
  auto* label = new QLabel(text, parent);
  // The buddy makes the "&" letter in the caption a shortcut that moves the focus to that widget.
  label->setBuddy(buddy);
  return label;
}

}  // namespace

std::vector<std::string> SplitFontFamily(const std::string& family) {
  std::vector<std::string> parts;
  size_t start = 0;
  // Using <= lets a text that ends in ";" make one last pass, where the part is empty and dropped.
  // "Arial;;Verdana" gives "Arial" and "Verdana"; an empty text gives an empty list. After the
  // last part, start is size + 1, which ends the loop.
  while (start <= family.size()) {
    size_t at = family.find(';', start);
    if (at == std::string::npos) at = family.size();
    const std::string part = Trim(family.substr(start, at - start));
    if (!part.empty()) parts.push_back(part);
    start = at + 1;
  }
  return parts;
}

std::vector<std::string> InstalledFontNames() {
  std::vector<std::string> names;
  for (const QString& f : QFontDatabase::families()) names.push_back(FromQString(f));
  // The names are turned back into QString for the comparison, so letters outside ASCII are
  // compared as characters and not as bytes.
  std::sort(names.begin(), names.end(), [](const std::string& a, const std::string& b) {
    return QString::compare(ToQString(a), ToQString(b), Qt::CaseInsensitive) < 0;
  });
  return names;
}

// --- the font editor -----------------------------------------------------------------------

TFontEditorForm::TFontEditorForm(QWidget* parent) : TUnscaledForm(parent) {
  setObjectName("FontEditorForm");
  // F1 finds the window by this name among the help's bookmarks.
  setProperty("HelpContext", 1);
  setWindowTitle("Font...");
  setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMaximizeButtonHint |
                 Qt::WindowCloseButtonHint);
  SetScaled(false);
  setMinimumSize(560, 410);
  resize(620, 540);

  names_ = MakeList(this, "FontNamesTreeList", true);
  // The list is filled once, when the dialog is made, and the dialog is kept. CurrentFontName, in
  // contrast, asks for the installed fonts again each time.
  for (const std::string& name : InstalledFontNames()) new QTreeWidgetItem(names_, QStringList{ToQString(name)});
  family_ = MakeList(this, "SelectedFontsTreeList", true);
  styles_ = MakeList(this, "FontStyleTreeList", false);
  FillRows(styles_, kStyleRows);
  sizes_ = MakeList(this, "FontSizeTreeList", false);
  FillRows(sizes_, kSizeRows);
  effects_ = MakeList(this, "FontEffectsTreeList", false);
  FillRows(effects_, kEffectRows);
  // Must point to a list before the first refresh(), because CurrentFontName reads it without a
  // null test.
  lastEntered_ = names_;
  sizeEdit_ = new QLineEdit("0", this);
  sizeEdit_->setObjectName("FontSizeEdit");
  colorButton_ = new TmacColorSelector(this);
  colorButton_->setObjectName("FontColorButton");
  colorButton_->SetSelectedColor(fontColor_);
  colorButton_->setFixedHeight(22);

  addButton_ = MakeIconButton(this, "AddFontButton", "Add font to font selection", QStyle::SP_ArrowRight);
  removeButton_ = MakeIconButton(this, "RemoveFontButton", "Remove selected font", QStyle::SP_ArrowLeft);
  upButton_ = MakeIconButton(this, "UpFontButton", "Move selected font up", QStyle::SP_ArrowUp);
  downButton_ = MakeIconButton(this, "DownFontButton", "Move selected font down", QStyle::SP_ArrowDown);
  addHistoryButton_ =
      MakeIconButton(this, "AddHistoryButton", "Add current fonts to Font-Family List", QStyle::SP_FileDialogNewFolder);
  showHistoryButton_ =
      MakeIconButton(this, "ShowHistoryButton", "Show Font-Family List", QStyle::SP_FileDialogDetailedView);
  okButton_ = MakeDialogButton(this, "OKButton", "OK", mrOk);
  okButton_->SetDefault(true);
  cancelButton_ = MakeDialogButton(this, "CancelButton", "Cancel", mrCancel);
  cancelButton_->SetCancel(true);

  auto* testPanel = new QFrame(this);
  testPanel->setObjectName("TestPanel");
  testPanel->setFrameStyle(QFrame::Panel | QFrame::Sunken);
  testLabel_ = new QLabel("Preview:", testPanel);
  testLabel_->setObjectName("TestLabel");
  testEdit_ = new QLineEdit("Quillon Application Studio", testPanel);
  testEdit_->setObjectName("TestEdit");
  testEdit_->setFrame(false);
  testEdit_->setMinimumHeight(64);
  auto* testLayout = new QVBoxLayout(testPanel);
  testLayout->setContentsMargins(6, 4, 6, 4);
  testLayout->addWidget(testLabel_);
  testLayout->addWidget(testEdit_, 1);

  auto* middle = new QVBoxLayout;
  middle->addStretch(1);
  for (QWidget* b : {addButton_, removeButton_, upButton_, downButton_}) middle->addWidget(b);
  middle->addSpacing(12);
  middle->addWidget(addHistoryButton_);
  middle->addWidget(showHistoryButton_);
  middle->addStretch(1);

  auto column = [this](const char* caption, QTreeWidget* list) {
    auto* box = new QVBoxLayout;
    box->addWidget(Caption(this, caption, list));
    box->addWidget(list, 1);
    return box;
  };
  // The short lists show all their rows.
  auto fit = [](QTreeWidget* list) {
    // Needs the rows to be there already, since the height comes from the first one. Eight rows of
    // 18 pixels in a frame 1 pixel wide give 8 * 18 + 2 + 2 = 148.
    list->setFixedHeight(list->topLevelItemCount() * list->sizeHintForRow(0) + 2 * list->frameWidth() + 2);
  };
  fit(styles_);
  fit(sizes_);
  fit(effects_);
  auto* right = new QVBoxLayout;
  right->addWidget(Caption(this, "&Style:", styles_));
  right->addWidget(styles_);
  right->addSpacing(4);
  right->addWidget(Caption(this, "Si&ze:", sizeEdit_));
  right->addWidget(sizeEdit_);
  right->addWidget(sizes_);
  right->addSpacing(4);
  right->addWidget(Caption(this, "&Decoration:", effects_));
  right->addWidget(effects_);
  right->addSpacing(4);
  auto* colorRow = new QHBoxLayout;
  colorRow->addWidget(Caption(this, "C&olor:", colorButton_));
  colorRow->addWidget(colorButton_, 1);
  right->addLayout(colorRow);
  right->addStretch(1);
  auto* grid = new QHBoxLayout;
  grid->addLayout(column("Font &names:", names_), 3);
  grid->addLayout(middle);
  grid->addLayout(column("Font fa&mily:", family_), 3);
  grid->addSpacing(6);
  grid->addLayout(right, 2);

  auto* bottom = new QHBoxLayout;
  bottom->addStretch(1);
  bottom->addWidget(okButton_);
  bottom->addWidget(cancelButton_);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(grid, 1);
  layout->addWidget(testPanel);
  layout->addLayout(bottom);

  // The signals are connected only now, when the lists, buttons and preview exist, because
  // refresh() uses them all without null tests. The filter goes on these two lists alone, so
  // lastEntered_ is one or the other.
  for (QTreeWidget* list : {names_, family_}) {
    list->installEventFilter(this);
    connect(list, &QTreeWidget::itemSelectionChanged, this, [this] { refresh(); });
    connect(list, &QTreeWidget::currentItemChanged, this, [this] { refresh(); });
  }
  connect(names_, &QTreeWidget::itemDoubleClicked, this, [this] { AddFonts(); });
  connect(family_, &QTreeWidget::itemDoubleClicked, this, [this] { RemoveFonts(); });
  connect(styles_, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem* row) {
    // Clearing the list or its current row sends a null row, which counts as 0, "Normal"; the
    // maximum also turns an index of -1 into 0.
    fontStyle_ = row ? std::max(0, styles_->indexOfTopLevelItem(row)) : 0;
    refresh();
  });
  connect(effects_, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem* row) {
    decoration_ = row ? std::max(0, effects_->indexOfTopLevelItem(row)) : 0;
    refresh();
  });
  connect(sizes_, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem* row) { sizeRowChosen(row); });
  connect(sizeEdit_, &QLineEdit::textChanged, this, [this] { sizeEdited(); });
  colorButton_->OnMouseDown = [this](TmacColorSelector*, TMouseButton button, TShiftState, int, int) {
    if (button == mbLeft) ChooseColor();
  };
  // ChooseColor sets only the button's colour. This handler is where a colour held by the button
  // reaches fontColor_ and the preview.
  colorButton_->OnChange = [this](TmacColorSelector* sender) {
    fontColor_ = sender->SelectedColor();
    refresh();
  };
  connect(addButton_, &QAbstractButton::clicked, this, [this] { AddFonts(); });
  connect(removeButton_, &QAbstractButton::clicked, this, [this] { RemoveFonts(); });
  connect(upButton_, &QAbstractButton::clicked, this, [this] { MoveFont(mvUp); });
  connect(downButton_, &QAbstractButton::clicked, this, [this] { MoveFont(mvDown); });
  connect(addHistoryButton_, &QAbstractButton::clicked, this, [this] { AddToFontHistory(); });
  connect(showHistoryButton_, &QAbstractButton::clicked, this, [this] { ShowFontHistory(); });

  refresh();
  Loaded();
  // done() uses this object without a null test, so it has to exist before the dialog can be
  // closed.
  conventions_ = new TDialogConventions(this, "FontEdit");
}

TFontEditorForm::~TFontEditorForm() {
  if (g_fontEditor == this) g_fontEditor = nullptr;
}

void TFontEditorForm::EndValueUpdate() {
  // Value updates can nest: going from 2 to 1 leaves refresh() blocked, and only the step to 0
  // redraws. The test keeps the counter from falling below 0 when there was no matching start,
  // which would otherwise upset later updates.
  if (updating_ > 0) --updating_;
  if (updating_ == 0) refresh();
}

void TFontEditorForm::refresh() {
  // While values are being set in a group, the preview and buttons stay as they are;
  // EndValueUpdate catches up with one refresh.
  if (updating_ > 0) return;
  updatePreview();
  updateButtons();
}

void TFontEditorForm::SetFontFamily(const std::string& family) {
  family_->clear();
  // The text is taken apart and rebuilt by GetFontFamily, so it may come back tidied:
  // "Arial;;Verdana" returns as "Arial;Verdana". Repeated names are kept here, while AddFonts
  // skips them.
  for (const std::string& name : SplitFontFamily(family)) new QTreeWidgetItem(family_, QStringList{ToQString(name)});
  Focus(family_, 0);
  refresh();
}

std::string TFontEditorForm::GetFontFamily() const {
  std::string out;
  for (const std::string& name : RowTexts(family_)) out += (out.empty() ? "" : ";") + name;
  return out;
}

void TFontEditorForm::SetFontSize(int points) {
  // Out-of-range sizes are pinned and not refused: 100 becomes 72, and 0 becomes 6. The comparison
  // that follows uses the pinned value, and an unchanged size leaves the edit and the list
  // untouched.
  const int n = std::clamp(points, 6, 72);
  if (n == fontSize_) return;
  fontSize_ = n;
  const int html = HtmlSizeForPoints(n);
  // Writing the edit and focusing a row below both send signals. This flag makes sizeEdited and
  // sizeRowChosen ignore them, so the size is not parsed and set a second time from its own
  // display.
  writingSizeEdit_ = true;
  if (html < 0) {
    // When the change comes from typing, the edit is left alone, so the text is not rewritten
    // under the cursor. Otherwise a size without a row is shown in points: 15 would read "15pt".
    if (!sizeEditSource_) sizeEdit_->setText(QString::number(n) + "pt");
    Focus(sizes_, -1);
  } else {
    if (!sizeEditSource_) sizeEdit_->setText(html == 0 ? QString() : ToQString(FontSizeDisplayText(n)));
    // A row that reads as the same size ("3  (12 pt)" for "Normal") stays.
    const int focused = CurrentIndex(sizes_);
    // The test for > 0 leaves out both "Normal" and no focus at all. Without this check, choosing
    // row 3 for 12 points would jump to "Normal" when the HTML size comes back as 0.
    const bool keep = focused > 0 && ParseFontSize(RowText(sizes_->currentItem())) == n;
    if (!keep) Focus(sizes_, html);
  }
  writingSizeEdit_ = false;
  refresh();
}

void TFontEditorForm::sizeEdited() {
  if (writingSizeEdit_) return;
  const std::string text = Trim(FromQString(sizeEdit_->text()));
  // The flag is held only for the call, and tells SetFontSize that the edit is the source. An
  // empty edit means "Normal", which is 12 points.
  sizeEditSource_ = true;
  SetFontSize(text.empty() ? 12 : ParseFontSize(text));
  sizeEditSource_ = false;
}

void TFontEditorForm::sizeRowChosen(QTreeWidgetItem* row) {
  if (sizeEditSource_ || writingSizeEdit_ || !row) return;
  // The row does not set the size itself: it writes the edit, whose textChanged runs sizeEdited.
  // Row 3 writes "3", which is then parsed like typed text; row 0 empties the edit, which gives 12
  // points.
  const int index = sizes_->indexOfTopLevelItem(row);
  // The short form: the HTML size alone, nothing for "Normal".
  sizeEdit_->setText(index <= 0 ? QString() : QString::number(index));
}

void TFontEditorForm::SetFontColor(TColor color) {
  fontColor_ = color;
  colorButton_->SetSelectedColor(color);
  refresh();
}

void TFontEditorForm::SetFontStyle(int style) {
  Focus(styles_, std::clamp(style, 0, 3));
  // Focusing a new row already sets the field through its signal, but a row that was current
  // before sends none. Setting it here as well keeps the field and list in step. A style of 7 is
  // pinned to 3, "Bold Italic".
  fontStyle_ = std::clamp(style, 0, 3);
  refresh();
}

void TFontEditorForm::SetDecoration(int decoration) {
  Focus(effects_, std::clamp(decoration, 0, 2));
  decoration_ = std::clamp(decoration, 0, 2);
  refresh();
}

std::string TFontEditorForm::CurrentFontName() const {
  const std::vector<std::string> installed = InstalledFontNames();
  auto isInstalled = [&installed](const std::string& name) {
    return std::any_of(installed.begin(), installed.end(), [&](const std::string& i) { return SameText(i, name); });
  };
  std::string name;
  // The list that last had the focus decides, then the current row of the names, then that of the
  // family. The loop runs only when none has a current row, and takes the first family name that
  // is installed.
  if (lastEntered_->currentItem())
    name = RowText(lastEntered_->currentItem());
  else if (names_->currentItem())
    name = RowText(names_->currentItem());
  else if (family_->currentItem())
    name = RowText(family_->currentItem());
  else
    for (const std::string& f : RowTexts(family_))
      if (isInstalled(f)) {
        name = f;
        break;
      }
  // A family may name fonts that this machine lacks. The preview then uses the first installed
  // font, or an empty name if there are no fonts at all.
  if (!isInstalled(name)) name = installed.empty() ? std::string() : installed.front();
  return name;
}

void TFontEditorForm::updatePreview() {
  QFont font(ToQString(CurrentFontName()));
  font.setPointSize(fontSize_ > 0 ? fontSize_ : 12);
  font.setBold(fontStyle_ == 1 || fontStyle_ == 3);
  font.setItalic(fontStyle_ == 2 || fontStyle_ == 3);
  font.setUnderline(decoration_ == 1);
  font.setStrikeOut(decoration_ == 2);
  testEdit_->setFont(font);
  QPalette pal = testEdit_->palette();
  // clNone stands for "Auto" and is no paintable colour, so the preview uses the window text
  // colour; fontColor_ itself keeps clNone.
  pal.setColor(QPalette::Text, ColorToQColor(fontColor_ == clNone ? clWindowText : fontColor_));
  testEdit_->setPalette(pal);
  testLabel_->setText("Testing: " + font.family());
}

void TFontEditorForm::updateButtons() {
  addButton_->setEnabled(!ConcernedRows(names_).empty());
  removeButton_->setEnabled(!ConcernedRows(family_).empty());
  upButton_->setEnabled(CanMove(family_, mvUp));
  downButton_->setEnabled(CanMove(family_, mvDown));
  addHistoryButton_->setEnabled(family_->topLevelItemCount() > 0);
}

void TFontEditorForm::AddFonts() {
  bool added = false;
  // Only family_ grows in this loop, so the row numbers taken from names_ stay valid. Names the
  // family already holds are passed over, and if nothing is new the focus and selection stay as
  // they were.
  for (int i : ConcernedRows(names_)) {
    const std::string name = RowText(names_->topLevelItem(i));
    if (ListHolds(family_, name)) continue;
    new QTreeWidgetItem(family_, QStringList{ToQString(name)});
    added = true;
  }
  if (!added) return;
  Focus(family_, 0);
  names_->setFocus();
  refresh();
}

void TFontEditorForm::RemoveFonts() {
  const std::vector<int> rows = ConcernedRows(family_);
  if (rows.empty()) return;
  // With every row selected the list is simply cleared. With none selected the counts differ, as
  // there is at least one row here, and DeleteConcerned removes the focused row.
  if (static_cast<int>(family_->selectedItems().size()) == family_->topLevelItemCount())
    family_->clear();
  else
    DeleteConcerned(family_);
  // Selects the first remaining row when the removal left none selected, so that pressing Remove
  // again has a row to work on.
  if (family_->selectedItems().isEmpty() && family_->topLevelItemCount() > 0) {
    family_->setCurrentItem(family_->topLevelItem(0));
    family_->topLevelItem(0)->setSelected(true);
  }
  refresh();
}

void TFontEditorForm::MoveFont(TMove how) {
  MoveRow(family_, how);
  refresh();
}

void TFontEditorForm::AddToFontHistory() {
  // The entry goes into the history at once, so cancelling the font editor later does not take it
  // back.
  if (family_->topLevelItemCount() > 0) FontHistory().Add(GetFontFamily());
}

void TFontEditorForm::ShowFontHistory() {
  if (!CheckSystemResources(10)) return;
  TFontHistoryEditor* editor = FontHistoryEditor();
  // The editor object outlives exec(), so its focused row can still be read. That has to happen
  // before the next call, which is handed the pointer to the editor. OK without a focused row
  // leaves the family as it was.
  if (editor->exec() == mrOk && !editor->FocusedHistoryItem().empty()) SetFontFamily(editor->FocusedHistoryItem());
  FreeAndNilOnWin9x(g_historyEditor);
}

void TFontEditorForm::ChooseColor() {
  TColor color = colorButton_->SelectedColor();
  // The screen point of the button's bottom-left corner, so the palette drops down directly below
  // it. The colour is taken over only when the palette reports OK.
  const QPoint at = colorButton_->mapToGlobal(QPoint(0, colorButton_->height()));
  if (ExecuteColorPalette(color, false, false, at, this)) colorButton_->SetSelectedColor(color);
}

void TFontEditorForm::showEvent(QShowEvent* event) {
  TUnscaledForm::showEvent(event);
}

bool TFontEditorForm::eventFilter(QObject* watched, QEvent* event) {
  auto* list = qobject_cast<QTreeWidget*>(watched);
  if (list && event->type() == QEvent::FocusIn) {
    // Moving the focus between the two lists changes which font is previewed, even when no row
    // changes.
    lastEntered_ = list;
    refresh();
  } else if (list && event->type() == QEvent::KeyPress) {
    auto* key = static_cast<QKeyEvent*>(event);
    // Returning true stops the key here, so the list does not also use it for its own navigation.
    // Keys that match none of these cases go on to the base class.
    if (CtrlOnly(key)) {
      if (list == names_ && key->key() == Qt::Key_Insert) {
        AddFonts();
        return true;
      }
      if (list == family_ && key->key() == Qt::Key_Delete) {
        RemoveFonts();
        return true;
      }
      if (list == family_ && MoveOfKey(key->key()) >= 0) {
        MoveFont(static_cast<TMove>(MoveOfKey(key->key())));
        return true;
      }
    }
  }
  return TUnscaledForm::eventFilter(watched, event);
}

void TFontEditorForm::done(int result) {
  // The position is saved for Cancel as well as OK, before the base class closes the dialog.
  conventions_->PosSaver()->SavePosition();
  TUnscaledForm::done(result);
}

TFontEditorForm* FontEditorForm() {
  if (!g_fontEditor) g_fontEditor = new TFontEditorForm();
  return g_fontEditor;
}

// --- the Font-Family List ------------------------------------------------------------------

namespace {
// These values index buttons_, and the constructor fills that array from defs in the same order. A
// new button needs its entry at the same place in both, and the counts of 10 there raised.
enum : int {
  kAddFont,
  kRemoveFont,
  kChosenUp,
  kChosenDown,
  kAddToList,
  kReplaceItem,
  kEditItem,
  kRemoveItem,
  kItemUp,
  kItemDown
};
}  // namespace

TFontHistoryEditor::TFontHistoryEditor(QWidget* parent) : TUnscaledForm(parent) {
  setObjectName("FontHistoryEditor");
  // F1 finds the window by this name among the help's bookmarks.
  setProperty("HelpContext", 1);
  setWindowTitle("Font-Family List");
  setWindowFlags(Qt::Tool | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
  SetScaled(false);
  setMinimumSize(470, 392);
  resize(520, 420);

  system_ = MakeList(this, "SystemFontsTreeList", true);
  for (const std::string& name : InstalledFontNames()) new QTreeWidgetItem(system_, QStringList{ToQString(name)});
  if (system_->topLevelItemCount() > 0) {
    system_->setCurrentItem(system_->topLevelItem(0));
    system_->topLevelItem(0)->setSelected(true);
  }
  chosen_ = MakeList(this, "ChoosenFontsTreeList", true);
  history_ = MakeList(this, "FontHistoryTreeList", false);

  struct Def {
    const char* name;
    const char* hint;
    QStyle::StandardPixmap icon;
  };
  const Def defs[10] = {
      {"AddFontButton", "Add font to selection", QStyle::SP_ArrowRight},
      {"RemoveFontButton", "Remove font from selection", QStyle::SP_ArrowLeft},
      {"ChosenUpButton", "Move selected font up", QStyle::SP_ArrowUp},
      {"ChosenDownButton", "Move selected font down", QStyle::SP_ArrowDown},
      {"AddToListButton", "Add selected fonts to Font-Family List", QStyle::SP_ArrowDown},
      {"ReplaceItemButton", "Replace selected Font-Family List item with selected fonts", QStyle::SP_BrowserReload},
      {"EditItemButton", "Edit Font-Family List item", QStyle::SP_ArrowUp},
      {"RemoveItemButton", "Remove Font-Family List item", QStyle::SP_TrashIcon},
      {"ItemUpButton", "Move Font-Family List item up", QStyle::SP_ArrowUp},
      {"ItemDownButton", "Move Font-Family List item down", QStyle::SP_ArrowDown},
  };
  for (int i = 0; i < 10; ++i) buttons_[i] = MakeIconButton(this, defs[i].name, defs[i].hint, defs[i].icon);
  connect(buttons_[kAddFont], &QAbstractButton::clicked, this, [this] { AddToSelection(); });
  connect(buttons_[kRemoveFont], &QAbstractButton::clicked, this, [this] { RemoveFromSelection(); });
  connect(buttons_[kChosenUp], &QAbstractButton::clicked, this, [this] { MoveChosen(TFontEditorForm::mvUp); });
  connect(buttons_[kChosenDown], &QAbstractButton::clicked, this, [this] { MoveChosen(TFontEditorForm::mvDown); });
  connect(buttons_[kAddToList], &QAbstractButton::clicked, this, [this] { AddToList(); });
  connect(buttons_[kReplaceItem], &QAbstractButton::clicked, this, [this] { ReplaceItem(); });
  connect(buttons_[kEditItem], &QAbstractButton::clicked, this, [this] { EditItem(); });
  connect(buttons_[kRemoveItem], &QAbstractButton::clicked, this, [this] { RemoveItem(); });
  connect(buttons_[kItemUp], &QAbstractButton::clicked, this, [this] { MoveItem(TFontEditorForm::mvUp); });
  connect(buttons_[kItemDown], &QAbstractButton::clicked, this, [this] { MoveItem(TFontEditorForm::mvDown); });
  okButton_ = MakeDialogButton(this, "OKButton", "OK", mrOk);
  okButton_->SetDefault(true);
  cancelButton_ = MakeDialogButton(this, "CancelButton", "Cancel", mrCancel);
  cancelButton_->SetCancel(true);

  auto* chosenButtons = new QVBoxLayout;
  chosenButtons->addStretch(1);
  for (int i : {kAddFont, kRemoveFont, kChosenUp, kChosenDown}) chosenButtons->addWidget(buttons_[i]);
  chosenButtons->addStretch(1);
  auto* top = new QGridLayout;
  top->addWidget(Caption(this, "System F&ont names:", system_), 0, 0);
  top->addWidget(system_, 1, 0);
  top->addLayout(chosenButtons, 1, 1);
  top->addWidget(Caption(this, "&Chosen Fonts:", chosen_), 0, 2);
  top->addWidget(chosen_, 1, 2);
  auto* listButtons = new QHBoxLayout;
  listButtons->addWidget(Caption(this, "&Font-Family List:", history_));
  listButtons->addStretch(1);
  for (int i : {kAddToList, kReplaceItem, kEditItem, kRemoveItem, kItemUp, kItemDown})
    listButtons->addWidget(buttons_[i]);
  auto* bottom = new QHBoxLayout;
  bottom->addStretch(1);
  bottom->addWidget(okButton_);
  bottom->addWidget(cancelButton_);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(top, 3);
  layout->addLayout(listButtons);
  layout->addWidget(history_, 2);
  layout->addLayout(bottom);

  // Connected after the ten buttons are made, because updateButtons uses each of them without a
  // null test.
  for (QTreeWidget* list : {system_, chosen_, history_}) {
    list->installEventFilter(this);
    connect(list, &QTreeWidget::itemSelectionChanged, this, [this] { updateButtons(); });
    connect(list, &QTreeWidget::currentItemChanged, this, [this] { updateButtons(); });
  }
  connect(system_, &QTreeWidget::itemDoubleClicked, this, [this] { AddToSelection(); });
  connect(history_, &QTreeWidget::itemDoubleClicked, this, [this] { EditItem(); });

  updateButtons();
  Loaded();
  conventions_ = new TDialogConventions(this, "FontEditHistory");
}

TFontHistoryEditor::~TFontHistoryEditor() {
  if (g_historyEditor == this) g_historyEditor = nullptr;
}

std::string TFontHistoryEditor::FocusedHistoryItem() const {
  // Gives empty text when no row is current; the font editor reads this after OK and then keeps
  // its own family.
  return RowText(history_->currentItem());
}

std::string TFontHistoryEditor::chosenText() const {
  std::string out;
  for (const std::string& name : RowTexts(chosen_)) out += (out.empty() ? "" : ";") + name;
  return out;
}

void TFontHistoryEditor::AddToSelection() {
  for (int i : ConcernedRows(system_)) {
    const std::string name = RowText(system_->topLevelItem(i));
    if (ListHolds(chosen_, name)) continue;
    auto* row = new QTreeWidgetItem(chosen_, QStringList{ToQString(name)});
    // Adds to the selection without clearing it. After two fonts are added both are selected, so
    // the move buttons stay disabled until a single row is concerned.
    row->setSelected(true);
  }
  updateButtons();
}

void TFontHistoryEditor::RemoveFromSelection() {
  DeleteConcerned(chosen_);
  updateButtons();
}

void TFontHistoryEditor::MoveChosen(int how) {
  MoveRow(chosen_, how);
  updateButtons();
}

void TFontHistoryEditor::AddToList() {
  const std::string text = chosenText();
  // The whole family text is compared, not the single names, so "Arial;Verdana" and
  // "Verdana;Arial" can both be listed.
  if (text.empty() || ListHolds(history_, text)) return;
  // The new entry becomes current, which also makes it the one handed to the font editor on OK.
  history_->setCurrentItem(new QTreeWidgetItem(history_, QStringList{ToQString(text)}));
  updateButtons();
}

void TFontHistoryEditor::ReplaceItem() {
  const std::string text = chosenText();
  // The check covers the current row too, so replacing an entry with its own text does nothing.
  if (text.empty() || ListHolds(history_, text) || !history_->currentItem()) return;
  history_->currentItem()->setText(0, ToQString(text));
  updateButtons();
}

void TFontHistoryEditor::EditItem() {
  if (!history_->currentItem()) return;
  // Editing works on a copy in the chosen list, and whatever was chosen before is dropped. The
  // history row keeps its text until ReplaceItem writes the result back.
  chosen_->clear();
  for (const std::string& name : SplitFontFamily(FocusedHistoryItem()))
    new QTreeWidgetItem(chosen_, QStringList{ToQString(name)});
  Focus(chosen_, 0);
  updateButtons();
}

void TFontHistoryEditor::RemoveItem() {
  // Deleting an item takes it out of its tree, and deleting a null pointer does nothing, so no
  // test for a current row is needed.
  delete history_->currentItem();
  updateButtons();
}

void TFontHistoryEditor::MoveItem(int how) {
  // Works on the current row and not on the selection, unlike MoveRow. Moves beyond either end, or
  // onto the same place, are dropped.
  const int from = CurrentIndex(history_);
  if (from < 0) return;
  const int to = MoveTarget(from, history_->topLevelItemCount(), how);
  if (to < 0 || to >= history_->topLevelItemCount() || to == from) return;
  QTreeWidgetItem* row = history_->takeTopLevelItem(from);
  history_->insertTopLevelItem(to, row);
  history_->setCurrentItem(row);
  updateButtons();
}

void TFontHistoryEditor::updateButtons() {
  const bool chosenRows = chosen_->topLevelItemCount() > 0;
  const int item = CurrentIndex(history_);
  const int items = history_->topLevelItemCount();
  buttons_[kAddFont]->setEnabled(!ConcernedRows(system_).empty());
  buttons_[kRemoveFont]->setEnabled(!ConcernedRows(chosen_).empty());
  buttons_[kChosenUp]->setEnabled(CanMove(chosen_, TFontEditorForm::mvUp));
  buttons_[kChosenDown]->setEnabled(CanMove(chosen_, TFontEditorForm::mvDown));
  // Only asks whether fonts are chosen; AddToList itself turns away a text that is already listed,
  // so a click may have no effect.
  buttons_[kAddToList]->setEnabled(chosenRows);
  buttons_[kReplaceItem]->setEnabled(chosenRows && item >= 0);
  buttons_[kEditItem]->setEnabled(item >= 0);
  buttons_[kRemoveItem]->setEnabled(item >= 0);
  buttons_[kItemUp]->setEnabled(item > 0);
  // With three items the button works for rows 0 and 1; with a single item 0 < 0 fails and it
  // stays disabled.
  buttons_[kItemDown]->setEnabled(item >= 0 && item < items - 1);
}

void TFontHistoryEditor::showEvent(QShowEvent* event) {
  TUnscaledForm::showEvent(event);
  // Reloading on show drops edits from a showing that was cancelled, since those only ever changed
  // this widget.
  history_->clear();
  for (int i = 0; i < FontHistory().Count(); ++i)
    new QTreeWidgetItem(history_, QStringList{ToQString(FontHistory().GetFont(i))});
  chosen_->clear();
  history_->setFocus();
  updateButtons();
}

bool TFontHistoryEditor::eventFilter(QObject* watched, QEvent* event) {
  auto* list = qobject_cast<QTreeWidget*>(watched);
  if (list && event->type() == QEvent::KeyPress) {
    auto* key = static_cast<QKeyEvent*>(event);
    if (CtrlOnly(key)) {
      const int k = key->key();
      if (k == Qt::Key_Left && (list == system_ || list == chosen_)) {
        AddToSelection();
        return true;
      }
      if ((k == Qt::Key_Right && (list == system_ || list == chosen_)) || (k == Qt::Key_Delete && list == chosen_)) {
        RemoveFromSelection();
        return true;
      }
      if (k == Qt::Key_Delete && list == history_) {
        RemoveItem();
        return true;
      }
      // The same Ctrl keys serve both lists; the one that received the key decides whether a
      // chosen font or a history entry moves.
      if (MoveOfKey(k) >= 0 && list == chosen_) {
        MoveChosen(MoveOfKey(k));
        return true;
      }
      if (MoveOfKey(k) >= 0 && list == history_) {
        MoveItem(MoveOfKey(k));
        return true;
      }
    }
  }
  return TUnscaledForm::eventFilter(watched, event);
}

void TFontHistoryEditor::done(int result) {
  conventions_->PosSaver()->SavePosition();
  // The only place where this dialog changes the shared history. OK replaces all of it with the
  // rows in their present order, and an emptied list clears it; other results leave it alone.
  if (result == mrOk) {
    std::vector<std::string> rows = RowTexts(history_);
    if (rows.empty())
      FontHistory().Clear();
    else
      FontHistory().Assign(rows);
  }
  TUnscaledForm::done(result);
}

TFontHistoryEditor* FontHistoryEditor() {
  if (!g_historyEditor) g_historyEditor = new TFontHistoryEditor();
  return g_historyEditor;
}

}  // namespace qx
