/*
 * Runs a dialog around a flat list whose rows a derived class fills, edits and writes back, while
 * this base handles focus, moving and closing. Buttons and keys call the same methods, and a
 * change of the current row refreshes the buttons. The derived constructor has to call Finish,
 * which makes the layout and the position saver that done relies on. Moves all pass through
 * moveRow, which keeps the fixed rows at the top in place.
 */
#include "studio/dialogs/rowlistform.h"

#include <QHBoxLayout>
#include <QStyle>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <string>

#include "foundation/gui/ambrelbutton.h"
#include "foundation/uiservices.h"
#include "studio/dialogs/dialogcommon.h"
#include "uikit/possaver.h"

namespace qx {

TRowListForm::TRowListForm(QWidget* parent, const char* treeName, const char* noun, int fixedRows)
    : TUnscaledForm(parent), fixedRows_(fixedRows) {
  tree_ = new QTreeWidget(this);
  tree_->setObjectName(treeName);
  tree_->setRootIsDecorated(false);
  // The noun completes the hints: "browser" gives "Add new browser" and "Move selected browser
  // up".
  const std::string n = noun;
  addButton_ = MakeSpeedButton(this, ("Add new " + n).c_str(), QStyle::SP_FileDialogNewFolder);
  editButton_ = MakeSpeedButton(this, "Edit selection", QStyle::SP_FileDialogDetailedView);
  removeButton_ = MakeSpeedButton(this, ("Remove selected " + n).c_str(), QStyle::SP_TrashIcon);
  upButton_ = MakeSpeedButton(this, ("Move selected " + n + " up").c_str(), QStyle::SP_ArrowUp);
  downButton_ = MakeSpeedButton(this, ("Move selected " + n + " down").c_str(), QStyle::SP_ArrowDown);
  ok_ = MakeSettingsButton(this, "OKButton", "OK", mrOk);
  cancel_ = MakeSettingsButton(this, "CancelButton", "Cancel", mrCancel);
  cancel_->SetCancel(true);
  // Add, Edit and Remove are virtual and called through lambdas, so the derived class's versions
  // run once a button is clicked.
  connect(addButton_, &QToolButton::clicked, this, [this] { Add(); });
  connect(editButton_, &QToolButton::clicked, this, [this] { Edit(); });
  connect(removeButton_, &QToolButton::clicked, this, [this] { Remove(); });
  connect(upButton_, &QToolButton::clicked, this, [this] { MoveUp(); });
  connect(downButton_, &QToolButton::clicked, this, [this] { MoveDown(); });
  connect(tree_, &QTreeWidget::currentItemChanged, this, [this] { UpdateButtons(); });

  keys_ = new TListDialogKeys(tree_);
  keys_->Add = [this] { Add(); };
  keys_->Edit = [this] { Edit(); };
  keys_->Remove = [this] { Remove(); };
  keys_->MoveTop = [this] { MoveTop(); };
  keys_->MoveEnd = [this] { MoveEnd(); };
  keys_->MoveUp = [this] { MoveUp(); };
  keys_->MoveDown = [this] { MoveDown(); };
}

void TRowListForm::Finish(const char* section) {
  auto* side = new QHBoxLayout;
  for (QToolButton* b : {addButton_, editButton_, removeButton_, upButton_, downButton_}) side->addWidget(b);
  side->addStretch(1);
  auto* bottom = new QHBoxLayout;
  bottom->addStretch(1);
  bottom->addWidget(ok_);
  bottom->addWidget(cancel_);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(side);
  layout->addWidget(tree_, 1);
  layout->addLayout(bottom);

  posSaver_ = AttachPositionSaver(this, section, &centreOnShow_);
  Loaded();
}

int TRowListForm::RowCount() const {
  return tree_->topLevelItemCount();
}

// The result is -1 when no row is current.
int TRowListForm::FocusedRow() const {
  return tree_->currentItem() ? tree_->indexOfTopLevelItem(tree_->currentItem()) : -1;
}

void TRowListForm::SetFocusedRow(int row) {
  if (QTreeWidgetItem* item = tree_->topLevelItem(row)) tree_->setCurrentItem(item);
}

// With 2 fixed rows and 5 in all, row 2 can be edited, removed and moved down but not up, row 4
// can move up but not down, and rows 0 and 1 can do none of these.
void TRowListForm::UpdateButtons() {
  const int row = FocusedRow();
  const bool entry = row >= fixedRows_;
  editButton_->setEnabled(entry);
  removeButton_->setEnabled(entry);
  upButton_->setEnabled(row >= fixedRows_ + 1);
  downButton_->setEnabled(entry && row < RowCount() - 1);
}

// The target counts positions after the row was taken out: moving row 2 of 5 to the end passes 4,
// which appends it to the 4 rows left. The target is not checked here, so callers must not pass
// one inside the fixed rows.
void TRowListForm::moveRow(int from, int to) {
  if (from < fixedRows_ || from == to) return;
  QTreeWidgetItem* item = tree_->takeTopLevelItem(from);
  tree_->insertTopLevelItem(to, item);
  tree_->setCurrentItem(item);
  UpdateButtons();
}

void TRowListForm::MoveUp() {
  if (const int row = FocusedRow(); row >= fixedRows_ + 1) moveRow(row, row - 1);
}

void TRowListForm::MoveDown() {
  // No focus or a fixed row gets past this test as well; moveRow turns both away.
  if (const int row = FocusedRow(); row < RowCount() - 1) moveRow(row, row + 1);
}

void TRowListForm::MoveTop() {
  moveRow(FocusedRow(), fixedRows_);
}

void TRowListForm::MoveEnd() {
  moveRow(FocusedRow(), RowCount() - 1);
}

void TRowListForm::showEvent(QShowEvent* event) {
  TUnscaledForm::showEvent(event);
  SetHoverColor({ok_, cancel_});
  // The rows are filled on each show, before the focus is set, so that row 0 can be chosen when
  // nothing is current. An empty list simply stays without focus.
  FillRows();
  PlaceDialogOnShow(this, &centreOnShow_);
  ok_->SetDefault(true);
  tree_->setFocus();
  if (!tree_->currentItem()) SetFocusedRow(0);
  UpdateButtons();
}

void TRowListForm::done(int result) {
  if (result == mrOk) WriteBack();
  posSaver_->SavePosition();
  TUnscaledForm::done(result);
}

}  // namespace qx
