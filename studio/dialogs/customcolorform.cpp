/*
 * Edits a list of colour texts that belongs to the caller. Each show fills the tree afresh from
 * the list, and only closing with OK writes the rows back, so changes made before a Cancel are
 * gone at the next show. A row carries two things: its text, which is what gets written back, and
 * its colour value, which is what gets painted and compared for duplicates. Buttons and keys lead
 * to the same methods, which check the focused row themselves.
 */
#include "studio/dialogs/customcolorform.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPainter>
#include <QStyle>
#include <QStyledItemDelegate>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "foundation/colorutils.h"
#include "foundation/gui/ambrelbutton.h"
#include "foundation/qtstring.h"
#include "foundation/resourceguard.h"
#include "foundation/strutils.h"
#include "foundation/uiservices.h"
#include "studio/dialogs/dialogcommon.h"

namespace qx {

namespace {

// The colour value of a row, kept beside its text. FillRows, Add and Edit set both together, so
// that the swatch matches the text written back.
constexpr int kColorRole = Qt::UserRole;

// Each row drawn whole: its swatch and "#RRGGBB", whatever text it holds.
class TColorRowDelegate : public QStyledItemDelegate {
public:
  using QStyledItemDelegate::QStyledItemDelegate;

  // Paints from the colour value alone and does not call the base class, so the item's own text is
  // never drawn.
  void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    const bool selected = option.state & QStyle::State_Selected;
    const bool active = option.state & QStyle::State_Active;
    // The selection takes the palette's inactive colours while the window is not active.
    const QPalette::ColorGroup group = active ? QPalette::Active : QPalette::Inactive;
    painter->fillRect(option.rect, option.palette.base());
    if (selected) painter->fillRect(option.rect, option.palette.brush(group, QPalette::Highlight));
    const QColor text =
        selected ? option.palette.color(group, QPalette::HighlightedText) : option.palette.text().color();
    DrawColorSwatchCell(painter, option.rect.adjusted(0, 1, 0, -1), index.data(kColorRole).toInt(), text);
  }
  QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    QSize s = QStyledItemDelegate::sizeHint(option, index);
    // Keeps rows at least 20 pixels high, also where the font would need less.
    s.setHeight(std::max(s.height(), 20));
    return s;
  }
};

}  // namespace

// Keeps a reference to the list, which must therefore outlive the dialog. The rows are not filled
// here but in showEvent.
TCustomColorForm::TCustomColorForm(std::vector<std::string>& list, QWidget* parent)
    : TUnscaledForm(parent), list_(list) {
  setObjectName("CustomColorForm");
  SetHelpContextMarker(this);
  setWindowTitle("Custom Colors...");
  setMinimumSize(304, 327);
  // No position saver: it opens at its designed place, then where it was last.
  move(373, 116);

  auto* title = new QLabel(" Colors", this);
  title->setFrameShape(QFrame::Panel);
  title->setFrameShadow(QFrame::Raised);
  tree_ = new QTreeWidget(this);
  tree_->setObjectName("ColorsTreeList");
  tree_->setColumnCount(1);
  tree_->setHeaderLabels({"Colors"});
  tree_->setHeaderHidden(true);
  tree_->setRootIsDecorated(false);
  tree_->setItemDelegate(new TColorRowDelegate(tree_));

  addButton_ = MakeSpeedButton(this, "Add", QStyle::SP_FileDialogNewFolder);
  editButton_ = MakeSpeedButton(this, "Edit", QStyle::SP_FileDialogDetailedView);
  deleteButton_ = MakeSpeedButton(this, "Delete", QStyle::SP_TrashIcon);
  upButton_ = MakeSpeedButton(this, "Move up", QStyle::SP_ArrowUp);
  downButton_ = MakeSpeedButton(this, "Move down", QStyle::SP_ArrowDown);
  ok_ = MakeSettingsButton(this, "OKButton", "OK", mrOk);
  ok_->SetDefault(true);
  cancel_ = MakeSettingsButton(this, "CancelButton", "Cancel", mrCancel);
  cancel_->SetCancel(true);
  connect(addButton_, &QToolButton::clicked, this, [this] { Add(); });
  connect(editButton_, &QToolButton::clicked, this, [this] { Edit(); });
  connect(deleteButton_, &QToolButton::clicked, this, [this] { Delete(); });
  connect(upButton_, &QToolButton::clicked, this, [this] { MoveUp(); });
  connect(downButton_, &QToolButton::clicked, this, [this] { MoveDown(); });
  // Keeps the buttons right when the focus moves by mouse or arrow keys, where no command runs.
  connect(tree_, &QTreeWidget::currentItemChanged, this, [this] { UpdateButtons(); });

  auto* keys = new TListDialogKeys(tree_);
  keys->Add = [this] { Add(); };
  keys->Edit = [this] { Edit(); };
  keys->Remove = [this] { Delete(); };
  keys->MoveTop = [this] { MoveTop(); };
  keys->MoveEnd = [this] { MoveEnd(); };
  keys->MoveUp = [this] { MoveUp(); };
  keys->MoveDown = [this] { MoveDown(); };

  auto* side = new QHBoxLayout;
  for (QToolButton* b : {addButton_, editButton_, deleteButton_, upButton_, downButton_}) side->addWidget(b);
  side->addStretch(1);
  auto* bottom = new QHBoxLayout;
  bottom->addStretch(1);
  bottom->addWidget(ok_);
  bottom->addWidget(cancel_);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(side);
  layout->addWidget(title);
  layout->addWidget(tree_, 1);
  layout->addLayout(bottom);
  resize(304, 327);
  Loaded();
}

int TCustomColorForm::RowCount() const {
  return tree_->topLevelItemCount();
}

std::string TCustomColorForm::RowText(int row) const {
  const QTreeWidgetItem* item = tree_->topLevelItem(row);
  return item ? FromQString(item->text(0)) : std::string();
}

// Gives clNone for a row that does not exist; FillRows lets no row with that value in.
TColor TCustomColorForm::RowColor(int row) const {
  const QTreeWidgetItem* item = tree_->topLevelItem(row);
  return item ? item->data(0, kColorRole).toInt() : clNone;
}

int TCustomColorForm::FocusedRow() const {
  return tree_->currentItem() ? tree_->indexOfTopLevelItem(tree_->currentItem()) : -1;
}

void TCustomColorForm::SetFocusedRow(int row) {
  if (QTreeWidgetItem* item = tree_->topLevelItem(row)) tree_->setCurrentItem(item);
}

void TCustomColorForm::addRow(const std::string& text, TColor color) {
  auto* item = new QTreeWidgetItem(tree_, QStringList{ToQString(text)});
  item->setData(0, kColorRole, static_cast<int>(color));
}

int TCustomColorForm::rowOfColor(TColor color) const {
  for (int i = 0; i < RowCount(); ++i)
    if (RowColor(i) == color) return i;
  return -1;
}

void TCustomColorForm::FillRows() {
  tree_->clear();
  for (const std::string& text : list_) {
    // Starts as clNone, so a conversion that ends without a result skips this text and the loop
    // goes on with the next.
    TColor color = clNone;
    RunLogged([&] { color = TextToColorOrNone(text); });
    if (color != clNone) addRow(text, color);
  }
}

// Writes the texts and not the values, so a row that was not edited keeps its spelling from the
// list. A text skipped by FillRows has no row and is dropped here.
void TCustomColorForm::WriteBack() {
  list_.clear();
  for (int i = 0; i < RowCount(); ++i)
    if (TextToColorOrNone(RowText(i)) != clNone) list_.push_back(RowText(i));
}

// With three rows, row 0 can only move down and row 2 only up; without a focused row just Add
// stays enabled.
void TCustomColorForm::UpdateButtons() {
  const int row = FocusedRow();
  editButton_->setEnabled(row >= 0);
  deleteButton_->setEnabled(row >= 0);
  upButton_->setEnabled(row > 0);
  downButton_->setEnabled(row >= 0 && row < RowCount() - 1);
}

void TCustomColorForm::Add() {
  if (!CheckSystemResources(10)) return;
  TColor color = 0;
  TPaletteRequest request;
  request.Caller = this;
  request.CustomColorsVisible = false;
  // Opens the palette at the lower left corner of the Add button, in screen coordinates.
  request.At = addButton_->mapToGlobal(addButton_->rect().bottomLeft());
  if (ColorPaletteRunner() && ColorPaletteRunner()(color, request)) {
    // Reduced to a plain RGB value first, because the duplicate check compares values and the name
    // is made from it.
    color = ColorToRGB(color);
    // A colour already listed by its value is not listed twice.
    if (rowOfColor(color) < 0) {
      addRow(ColorToHtmlName(color), color);
      SetFocusedRow(RowCount() - 1);
    }
  }
  UpdateButtons();
}

void TCustomColorForm::Edit() {
  const int row = FocusedRow();
  if (row < 0 || !CheckSystemResources(10)) return;
  TColor color = RowColor(row);
  TPaletteRequest request;
  request.Caller = this;
  request.CustomColorsVisible = false;
  if (ColorPaletteRunner() && ColorPaletteRunner()(color, request)) {
    color = ColorToRGB(color);
    // Choosing the row's own colour again finds the row itself, so its text stays as it was
    // written. A colour held by another row is refused the same way.
    if (rowOfColor(color) < 0) {
      QTreeWidgetItem* item = tree_->topLevelItem(row);
      item->setText(0, ToQString(ColorToHtmlName(color)));
      item->setData(0, kColorRole, static_cast<int>(color));
    }
  }
  UpdateButtons();
}

void TCustomColorForm::Delete() {
  // Deleting an item also removes it from its tree; with no current item the pointer is null and
  // nothing happens.
  delete tree_->currentItem();
  UpdateButtons();
}

// The target counts positions after the row was taken out. Moving A in A B C D from 0 to 3 leaves
// B C D, and inserting at 3 gives B C D A.
void TCustomColorForm::moveRow(int from, int to) {
  if (from < 0 || from == to) return;
  QTreeWidgetItem* item = tree_->takeTopLevelItem(from);
  tree_->insertTopLevelItem(to, item);
  // Taking the row out moved the focus elsewhere; setting it back lets repeated moves carry the
  // same row.
  tree_->setCurrentItem(item);
  UpdateButtons();
}

void TCustomColorForm::MoveUp() {
  // Checked here too, because the keys call this even while the button is disabled.
  if (const int row = FocusedRow(); row > 0) moveRow(row, row - 1);
}

void TCustomColorForm::MoveDown() {
  if (const int row = FocusedRow(); row >= 0 && row < RowCount() - 1) moveRow(row, row + 1);
}

void TCustomColorForm::MoveTop() {
  moveRow(FocusedRow(), 0);
}

void TCustomColorForm::MoveEnd() {
  // In an empty list both arguments are -1, and moveRow returns before it uses them.
  moveRow(FocusedRow(), RowCount() - 1);
}

void TCustomColorForm::showEvent(QShowEvent* event) {
  TUnscaledForm::showEvent(event);
  FillRows();
  SetHoverColor({ok_, cancel_});
  PlaceDialogOnShow(this, nullptr);
  if (RowCount() > 0) SetFocusedRow(0);
  UpdateButtons();
}

void TCustomColorForm::done(int result) {
  // Done before the base class ends the dialog, so the caller finds the new list as soon as the
  // dialog returns.
  if (result == mrOk) WriteBack();
  TUnscaledForm::done(result);
}

}  // namespace qx
