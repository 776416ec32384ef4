/*
 * Turns the controller's browser list into rows to edit, and the rows back into entries of the
 * form "<caption><application>". FillRows reads the list, the commands then change only the tree,
 * and WriteBack rebuilds the whole list from it. The two fixed rows have no entry, so a default
 * index runs two ahead of the entry's own index. The default is kept as a mark on its row and not
 * as a number, so it stays with that row when others are removed. Add and Edit share one modal
 * dialog, which is filled before it runs and read only when accepted.
 */
#include "studio/dialogs/browsersform.h"

#include <QApplication>
#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionButton>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "controller/controllerlists.h"
#include "foundation/gui/ambrelbutton.h"
#include "foundation/nativepath.h"
#include "foundation/pathfuncs.h"
#include "foundation/qtstring.h"
#include "foundation/resourceguard.h"
#include "foundation/strutils.h"
#include "foundation/uiservices.h"
#include "studio/dialogs/dialogcommon.h"
#include "studio/dialogs/rowlistform.h"
#include "uikit/possaver.h"

namespace qx {

namespace {

// The rows on top that WriteBack leaves out; the entry at index 0 therefore has default index 2.
constexpr int kFixedRows = 2;
// The default flag, kept in column 0. Code that asks for the default reads this flag; the icon
// only pictures it.
constexpr int kMarkRole = Qt::UserRole;

// State image 1 (the default) and 0.
QIcon MarkIcon(bool on) {
  QPixmap pixmap(16, 16);
  // A new pixmap has undefined pixels and the style paints only the indicator, so the rest is
  // cleared first.
  pixmap.fill(Qt::transparent);
  QPainter painter(&pixmap);
  QStyleOptionButton option;
  option.rect = QRect(1, 1, 14, 14);
  option.state = QStyle::State_Enabled | (on ? QStyle::State_On : QStyle::State_Off);
  QApplication::style()->drawPrimitive(QStyle::PE_IndicatorRadioButton, &option, &painter);
  return QIcon(pixmap);
}

}  // namespace

// --- one browser ---------------------------------------------------------------------------------

TBrowserEditForm::TBrowserEditForm(QWidget* parent) : TUnscaledForm(parent) {
  setObjectName("BrowserEditForm");
  SetHelpContextMarker(this);
  setWindowTitle("Edit Browser");
  setMinimumWidth(360);
  setFixedHeight(138);
  resize(400, 138);

  caption_ = new QLineEdit(this);
  caption_->setObjectName("CaptionEdit");
  application_ = new QLineEdit(this);
  application_->setObjectName("ApplicationEdit");
  auto* browse = new QToolButton(this);
  browse->setText("...");
  default_ = new QCheckBox("Default browser", this);
  default_->setObjectName("DefaultCheckBox");
  ok_ = MakeSettingsButton(this, "OKButton", "OK", mrOk);
  ok_->SetDefault(true);
  cancel_ = MakeSettingsButton(this, "CancelButton", "Cancel", mrCancel);
  cancel_->SetCancel(true);
  connect(browse, &QToolButton::clicked, this, [this] { ApplicationEditButtonClick(); });

  auto* grid = new QGridLayout;
  auto* captionLabel = new QLabel("Caption:", this);
  captionLabel->setBuddy(caption_);
  auto* applicationLabel = new QLabel("Application:", this);
  applicationLabel->setBuddy(application_);
  grid->addWidget(captionLabel, 0, 0);
  grid->addWidget(caption_, 0, 1, 1, 2);
  grid->addWidget(applicationLabel, 1, 0);
  grid->addWidget(application_, 1, 1);
  grid->addWidget(browse, 1, 2);
  auto* bottom = new QHBoxLayout;
  bottom->addWidget(default_);
  bottom->addStretch(1);
  bottom->addWidget(ok_);
  bottom->addWidget(cancel_);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(grid);
  layout->addLayout(bottom);

  ChooseProgram = [this](const std::string& initialDir, std::string& file) {
    return ChooseExecutableFile(this, initialDir, file);
  };
  // The saver and PlaceDialogOnShow in showEvent get the address of the same flag, so both work on
  // one value.
  posSaver_ = AttachPositionSaver(this, "EditPreviewBrowser", &centreOnShow_);
  Loaded();
}

std::string TBrowserEditForm::Caption() const {
  return FromQString(caption_->text());
}

void TBrowserEditForm::SetCaption(const std::string& caption) {
  caption_->setText(ToQString(caption));
}

std::string TBrowserEditForm::Application() const {
  return FromQString(application_->text());
}

void TBrowserEditForm::SetApplication(const std::string& application) {
  application_->setText(ToQString(application));
}

bool TBrowserEditForm::IsDefault() const {
  return default_->isChecked();
}

void TBrowserEditForm::SetDefault(bool on) {
  default_->setChecked(on);
}

// Without a chosen program the field keeps its text. A program shown as C:\My Web\v.exe becomes
// "C:\My Web\v.exe" %1, where the quotes hold a path with spaces together.
void TBrowserEditForm::ApplicationEditButtonClick() {
  std::string chosen;
  if (!ChooseProgramFor(Application(), ChooseProgram, chosen)) return;
  // The command line the preview runs: the program quoted, then the document.
  SetApplication("\"" + ToDisplayPath(chosen) + "\" %1");
}

void TBrowserEditForm::showEvent(QShowEvent* event) {
  TUnscaledForm::showEvent(event);
  SetHoverColor({ok_, cancel_});
  PlaceDialogOnShow(this, &centreOnShow_);
  caption_->setFocus();
  caption_->selectAll();
}

void TBrowserEditForm::done(int result) {
  // The position is stored before the base class closes the dialog, whatever the result.
  posSaver_->SavePosition();
  TUnscaledForm::done(result);
}

// --- the list ------------------------------------------------------------------------------------

TBrowsersForm::TBrowsersForm(TQXBrowsersList& list, QWidget* parent)
    : TRowListForm(parent, "BrowsersTreeList", "browser", kFixedRows), list_(list) {
  setObjectName("BrowsersForm");
  SetHelpContextMarker(this);
  setWindowTitle("Browsers");
  setMinimumWidth(328);
  resize(460, 260);
  QTreeWidget* tree = Tree();
  tree->setColumnCount(2);
  tree->setHeaderLabels({"Caption", "Application"});
  tree->setUniformRowHeights(true);
  tree->header()->resizeSection(0, 215);
  // Mouse events over the rows go to the viewport and not to the tree itself, so the filter has to
  // sit there.
  tree->viewport()->installEventFilter(this);
  // Space makes the row the default here; a double click edits.
  Keys()->Edit = [this] { SetDefaultRow(FocusedRow()); };
  Keys()->DoubleClick = [this] { Edit(); };
  Finish("PreviewBrowsers");
}

// The kept dialog still holds the values of its last use, so a caller sets all three fields before
// it runs.
TBrowserEditForm& TBrowsersForm::EditForm() {
  if (!editForm_) editForm_ = new TBrowserEditForm(this);
  return *editForm_;
}

bool TBrowsersForm::IsMarked(int row) const {
  const QTreeWidgetItem* item = Tree()->topLevelItem(row);
  return item && item->data(0, kMarkRole).toBool();
}

// Gives -1 when no row is marked, for instance when the stored default belongs to an entry that
// FillRows skipped.
int TBrowsersForm::DefaultRow() const {
  for (int i = 0; i < RowCount(); ++i)
    if (IsMarked(i)) return i;
  return -1;
}

void TBrowsersForm::setMark(QTreeWidgetItem* row, bool on) {
  row->setData(0, kMarkRole, on);
  row->setIcon(0, MarkIcon(on));
}

// Works like a radio group: every row is set again, which clears the old mark. A row out of range,
// such as -1 for no focus, leaves the present mark alone.
void TBrowsersForm::SetDefaultRow(int row) {
  if (row < 0 || row >= RowCount()) return;
  for (int i = 0; i < RowCount(); ++i) setMark(Tree()->topLevelItem(i), i == row);
}

std::string TBrowsersForm::RowCaption(int row) const {
  const QTreeWidgetItem* item = Tree()->topLevelItem(row);
  return item ? FromQString(item->text(0)) : std::string();
}

std::string TBrowsersForm::RowApplication(int row) const {
  const QTreeWidgetItem* item = Tree()->topLevelItem(row);
  return item ? FromQString(item->text(1)) : std::string();
}

QTreeWidgetItem* TBrowsersForm::addRow(const std::string& caption, const std::string& application, int at) {
  auto* item = new QTreeWidgetItem(QStringList{ToQString(caption), ToQString(application)});
  if (at < 0)
    Tree()->addTopLevelItem(item);
  else
    Tree()->insertTopLevelItem(at, item);
  // Gives the new row its empty radio icon; the caller marks it if it is the default.
  setMark(item, false);
  return item;
}

void TBrowsersForm::FillRows() {
  Tree()->clear();
  const int def = list_.DefaultIndex();
  addRow("Internal Web Browser", "{IBrowser}");
  addRow("Default System Web Browser", "{DSBrowser}");
  for (int i = 0; i < list_.Count(); ++i) {
    const std::string entry = Trim(list_.GetEntry(i));
    const std::size_t close = entry.find('>');
    // A malformed entry gets no row, and as WriteBack builds the list from rows, it is not written
    // back.
    if (entry.empty() || entry[0] != '<' || close == std::string::npos) continue;
    const std::string caption = entry.substr(1, close - 1);
    // Skips "><" and drops the last ">". For "<Fox><f.exe %1>" the size is 15 and close is 4, so 8
    // characters from position 6 give "f.exe %1". An entry that ends right after the caption gets
    // an empty application.
    const std::string application =
        close + 2 < entry.size() ? entry.substr(close + 2, entry.size() - close - 3) : std::string();
    QTreeWidgetItem* row = addRow(caption, application);
    // Compared by entry index and not by row, so a skipped entry does not shift the mark: default
    // 3 means entry 1 wherever its row stands.
    if (def == i + kFixedRows) setMark(row, true);
  }
  if (def == 0 || def == 1) setMark(Tree()->topLevelItem(def), true);
}

void TBrowsersForm::WriteBack() {
  const int marked = DefaultRow();
  list_.Clear();
  // Row 1 keeps index 1. Row 0, or no marked row at all, gives 0, and a marked user row replaces
  // this in the loop.
  int defaultIndex = marked == 1 ? 1 : 0;
  for (int i = kFixedRows; i < RowCount(); ++i) {
    const int at = list_.Add("<" + RowCaption(i) + "><" + RowApplication(i) + ">");
    // Equal rows become one entry: the default follows the entry, not the row.
    if (i == marked && at >= 0) defaultIndex = at + kFixedRows;
  }
  // Set last, because the index of a user entry is known only once Add has returned it.
  list_.SetDefaultIndex(defaultIndex);
}

void TBrowsersForm::Add() {
  if (!CheckSystemResources(10)) return;
  TBrowserEditForm& edit = EditForm();
  edit.SetCaption("");
  edit.SetApplication("");
  edit.SetDefault(false);
  if (edit.exec() == QDialog::Accepted) {
    QTreeWidgetItem* row = addRow(edit.Caption(), edit.Application());
    Tree()->setCurrentItem(row);
    if (edit.IsDefault()) SetDefaultRow(RowCount() - 1);
  }
  UpdateButtons();
}

void TBrowsersForm::Edit() {
  const int row = FocusedRow();
  // The fixed rows and a missing focus (-1) both fall below the limit and cannot be edited.
  if (row < kFixedRows || !CheckSystemResources(10)) return;
  TBrowserEditForm& edit = EditForm();
  edit.SetCaption(RowCaption(row));
  edit.SetApplication(RowApplication(row));
  edit.SetDefault(IsMarked(row));
  if (edit.exec() == QDialog::Accepted) {
    QTreeWidgetItem* item = Tree()->topLevelItem(row);
    item->setText(0, ToQString(edit.Caption()));
    item->setText(1, ToQString(edit.Application()));
    // Clearing the box of the default row does not move the default.
    if (edit.IsDefault()) SetDefaultRow(row);
  }
  UpdateButtons();
}

void TBrowsersForm::Remove() {
  const int row = FocusedRow();
  if (row < kFixedRows) return;
  // Read now, because the mark goes with the row.
  const bool wasDefault = IsMarked(row);
  // Taking the item out of the tree hands it to the caller, so it must be deleted here.
  delete Tree()->takeTopLevelItem(row);
  // The default goes back to the internal browser.
  if (wasDefault) SetDefaultRow(0);
  UpdateButtons();
}

// Gives the row whose radio mark lies under a viewport position, or -1 beside the marks and below
// the last row.
int TBrowsersForm::markAt(const QPoint& pos) const {
  QTreeWidgetItem* item = Tree()->itemAt(pos);
  if (!item) return -1;
  const QRect cell = Tree()->visualItemRect(item);
  // An icon width of 16 puts the limit 24 pixels from the cell's left edge. An unset icon size has
  // width -1 and would give 7, so the next line keeps at least 24.
  const int iconRight = cell.left() + Tree()->iconSize().width() + 8;
  return pos.x() <= std::max(iconRight, cell.left() + 24) ? Tree()->indexOfTopLevelItem(item) : -1;
}

bool TBrowsersForm::eventFilter(QObject* watched, QEvent* event) {
  if (watched == Tree()->viewport()) {
    if (event->type() == QEvent::MouseButtonPress)
      pressedMark_ = markAt(static_cast<QMouseEvent*>(event)->position().toPoint());
    if (event->type() == QEvent::MouseButtonRelease) {
      const int row = markAt(static_cast<QMouseEvent*>(event)->position().toPoint());
      // Press and release must hit the same mark, so dragging off it changes nothing. The second
      // press of a double click arrives as another event type, so its release finds -1 here.
      if (row >= 0 && row == pressedMark_) SetDefaultRow(row);
      pressedMark_ = -1;
    }
  }
  // Passed on in every case, so a click on a mark still selects the row as usual.
  return TRowListForm::eventFilter(watched, event);
}

void TBrowsersForm::changeEvent(QEvent* event) {
  // A press whose release went to another window must not pair with a later release here.
  if (event->type() == QEvent::ActivationChange && !isActiveWindow()) pressedMark_ = -1;
  TRowListForm::changeEvent(event);
}

void TBrowsersForm::showEvent(QShowEvent* event) {
  pressedMark_ = -1;
  TRowListForm::showEvent(event);
}

void TBrowsersForm::done(int result) {
  pressedMark_ = -1;
  TRowListForm::done(result);
}

}  // namespace qx
