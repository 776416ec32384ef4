/*
 * Turns a tree widget into a flat grid of text cells with in-place editing and commands that add,
 * delete and move rows. Typed text goes from the delegate's editor through OnValidate into the
 * model, and then OnCellEdited is told. The row commands work on the current item and end in
 * Command, which reports the change to the owner and then asks it to refresh its state. They close
 * an open editor before they touch the rows, because its text belongs to the rows as they stood.
 * The read-only flag is tested both by these commands and by edit().
 */
#include "inspector/dialogs/listgrid.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPainter>
#include <QPainterPath>
#include <QPlainTextEdit>
#include <QPointer>
#include <QStyledItemDelegate>

#include "foundation/qtstring.h"
#include "foundation/uiservices.h"
#include "uikit/mac/imagelist.h"
#include "uikit/mac/macbutton.h"

namespace qx {

namespace {
// A memo keeps its lines with LF; the stored values have CR LF.
std::string WithCrLf(const std::string& plain) {
  // Expects text without CR: "a\nb" becomes "a\r\nb", but a CR already there would be doubled. The
  // reserve leaves room for one line end in 16 characters; more of them only cost a reallocation.
  std::string out;
  out.reserve(plain.size() + plain.size() / 16);
  for (char c : plain) {
    if (c == '\n') out += '\r';
    out += c;
  }
  return out;
}
// Drops every CR, including one that has no LF after it.
QString WithoutCr(const QString& text) {
  QString out = text;
  out.remove(QLatin1Char('\r'));
  return out;
}
}  // namespace

// Makes the cell editors and carries their text back. All edits made through the grid's editors
// pass setModelData, so checks and notifications belong there; SetCell goes round it.
class TListGridDelegate : public QStyledItemDelegate {
public:
  explicit TListGridDelegate(TListGrid* grid) : QStyledItemDelegate(grid), grid_(grid) {}

  QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    if (index.column() == grid_->MemoColumn()) {
      auto* memo = new QPlainTextEdit(parent);
      memo->setObjectName("CellMemo");
      memo->setFrameStyle(QFrame::Box | QFrame::Plain);
      // Tab leaves the memo instead of typing a tab character into the value.
      memo->setTabChangesFocus(true);
      if (grid_->ButtonFaceBorders()) memo->setStyleSheet("border: 1px solid palette(button);");
      return memo;
    }
    QWidget* editor = QStyledItemDelegate::createEditor(parent, option, index);
    if (auto* line = qobject_cast<QLineEdit*>(editor)) line->setFrame(true);
    if (editor && grid_->ButtonFaceBorders()) editor->setStyleSheet("border: 1px solid palette(button);");
    return editor;
  }

  void updateEditorGeometry(QWidget* editor, const QStyleOptionViewItem& option,
                            const QModelIndex& index) const override {
    // Must run first, as the height below is taken from the geometry it sets. With a font height
    // of 15 the memo gets at least 15 * 4 + 8 = 68 pixels, and a row that is already taller keeps
    // its height.
    QStyledItemDelegate::updateEditorGeometry(editor, option, index);
    // The memo drops below its row so that a few lines show.
    if (qobject_cast<QPlainTextEdit*>(editor)) {
      QRect r = editor->geometry();
      r.setHeight(std::max(r.height(), editor->fontMetrics().height() * 4 + 8));
      editor->setGeometry(r);
    }
  }

  void setEditorData(QWidget* editor, const QModelIndex& index) const override {
    if (auto* memo = qobject_cast<QPlainTextEdit*>(editor)) {
      // setPlainText also clears the document's modified flag, which setModelData reads to tell
      // whether the user typed anything.
      memo->setPlainText(WithoutCr(index.data(Qt::EditRole).toString()));
      return;
    }
    QStyledItemDelegate::setEditorData(editor, index);
  }

  void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override {
    std::string text;
    if (auto* memo = qobject_cast<QPlainTextEdit*>(editor)) {
      // An untouched memo keeps the stored line ends.
      if (!memo->document()->isModified()) return;
      text = WithCrLf(FromQString(memo->toPlainText()));
    } else if (auto* line = qobject_cast<QLineEdit*>(editor)) {
      text = FromQString(line->text());
    } else {
      QStyledItemDelegate::setModelData(editor, model, index);
      return;
    }
    // An unchanged text ends here, so it is neither validated nor reported, even if OnValidate
    // would refuse it.
    if (FromQString(index.data(Qt::EditRole).toString()) == text) return;
    if (grid_->OnValidate) {
      std::string message;
      if (!grid_->OnValidate(index.row(), index.column(), text, message)) {
        if (!message.empty()) ShowMessage(message, TMsgDlgType::mtError);
        // The cell opens again with what was typed, so that nothing is lost.
        const int row = index.row(), column = index.column();
        // The reopening is queued because the refused editor is still being closed while this
        // runs. When the call arrives, an edit that has started meanwhile takes precedence and the
        // typed text is dropped.
        QPointer<TListGrid> grid(grid_);
        QMetaObject::invokeMethod(
            grid_,
            [grid, row, column, typed = ToQString(text)] {
              if (!grid || grid->IsEditing()) return;
              grid->EditCell(row, column);
              if (auto* line = qobject_cast<QLineEdit*>(grid->indexWidget(grid->model()->index(row, column))))
                line->setText(typed);
            },
            Qt::QueuedConnection);
        return;
      }
    }
    // The model is written before OnCellEdited is called, so the handler can read the new value
    // with Cell.
    model->setData(index, ToQString(text), Qt::EditRole);
    if (grid_->OnCellEdited) grid_->OnCellEdited(index.row(), index.column());
  }

private:
  TListGrid* grid_;
};

TListGrid::TListGrid(QWidget* parent, const QStringList& columns) : QTreeWidget(parent) {
  setColumnCount(static_cast<int>(columns.size()));
  setHeaderLabels(columns);
  setRootIsDecorated(false);
  setItemsExpandable(false);
  setUniformRowHeights(true);
  setAllColumnsShowFocus(true);
  setSelectionMode(QAbstractItemView::SingleSelection);
  setSelectionBehavior(QAbstractItemView::SelectRows);
  setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::SelectedClicked |
                  QAbstractItemView::EditKeyPressed | QAbstractItemView::AnyKeyPressed);
  setTabKeyNavigation(true);
  header()->setStretchLastSection(true);
  header()->setSectionsMovable(false);
  // The delegate gets the grid as its parent, which frees it; setItemDelegate itself takes no
  // ownership.
  setItemDelegate(new TListGridDelegate(this));
}

// Gives -1 when no row is current; the row commands rely on that to do nothing.
int TListGrid::FocusedRow() const {
  QTreeWidgetItem* item = currentItem();
  return item ? indexOfTopLevelItem(item) : -1;
}

void TListGrid::SetFocusedRow(int row) {
  // Any row out of range, such as -1, clears the focus.
  if (row < 0 || row >= RowCount()) {
    setCurrentItem(nullptr);
    return;
  }
  // currentColumn is -1 while nothing is current, hence the lower bound of 0.
  setCurrentItem(topLevelItem(row), std::max(0, currentColumn()));
}

std::string TListGrid::Cell(int row, int column) const {
  QTreeWidgetItem* item = topLevelItem(row);
  return item ? FromQString(item->text(column)) : std::string();
}

void TListGrid::SetCell(int row, int column, const std::string& text) {
  if (QTreeWidgetItem* item = topLevelItem(row)) item->setText(column, ToQString(text));
}

// Reads the stored texts only. What is being typed in an open editor is not included until
// CloseEditor commits it.
std::vector<std::vector<std::string>> TListGrid::Rows() const {
  std::vector<std::vector<std::string>> out;
  for (int r = 0; r < RowCount(); ++r) {
    std::vector<std::string> cells;
    for (int c = 0; c < columnCount(); ++c) cells.push_back(Cell(r, c));
    out.push_back(std::move(cells));
  }
  return out;
}

void TListGrid::SetRows(const std::vector<std::vector<std::string>>& rows) {
  // Commits into the old rows, so OnCellEdited can still fire here, before they are cleared.
  CloseEditor();
  setUpdatesEnabled(false);
  clear();
  for (const auto& cells : rows) AppendRow(cells);
  setUpdatesEnabled(true);
}

int TListGrid::AppendRow(const std::vector<std::string>& cells) {
  auto* item = new QTreeWidgetItem(this);
  item->setFlags(Qt::ItemIsSelectable | Qt::ItemIsEnabled | Qt::ItemIsEditable | Qt::ItemNeverHasChildren);
  // Surplus cells are ignored and missing ones stay empty, so AddRow can pass an empty list.
  for (int c = 0; c < static_cast<int>(cells.size()) && c < columnCount(); ++c)
    item->setText(c, ToQString(cells[static_cast<size_t>(c)]));
  return RowCount() - 1;
}

// Commits before closing, so the typed text goes through setModelData and its validation instead
// of being lost.
void TListGrid::CloseEditor() {
  if (!IsEditing()) return;
  if (QWidget* editor = indexWidget(currentIndex())) {
    commitData(editor);
    closeEditor(editor, QAbstractItemDelegate::NoHint);
  } else {
    // The editor may sit on another cell than the current one.
    const QModelIndex index = currentIndex();
    for (int c = 0; c < columnCount(); ++c)
      if (QWidget* w = indexWidget(index.siblingAtColumn(c))) {
        commitData(w);
        closeEditor(w, QAbstractItemDelegate::NoHint);
      }
  }
}

void TListGrid::EditCell(int row, int column) {
  if (readOnly_ || row < 0 || row >= RowCount()) return;
  const QModelIndex index = model()->index(row, column);
  // The cell becomes current before its editor opens, because CloseEditor searches for the editor
  // from the current index.
  setCurrentIndex(index);
  // The qualified name is needed since the three-argument override hides this overload. It still
  // ends in that override, so a column that may not be edited is refused here too.
  QTreeWidget::edit(index);
}

// The gate for double clicks, keys and EditCell alike. With editableColumns_ at 2, columns 0 and 1
// open and column 2 does not.
bool TListGrid::edit(const QModelIndex& index, EditTrigger trigger, QEvent* event) {
  if (readOnly_ || index.column() >= editableColumns_) return false;
  return QTreeWidget::edit(index, trigger, event);
}

void TListGrid::SetReadOnly(bool readOnly) {
  if (readOnly == readOnly_) return;
  CloseEditor();
  readOnly_ = readOnly;
  if (OnStateChanged) OnStateChanged();
}

// The row handler runs first, so that OnStateChanged sees the grid as that handler left it.
void TListGrid::Command(const std::string& which) {
  if (OnRowCommand) OnRowCommand(which);
  if (OnStateChanged) OnStateChanged();
}

void TListGrid::AddRow() {
  if (readOnly_) return;
  CloseEditor();
  const int row = AppendRow({});
  setCurrentItem(topLevelItem(row), 0);
  // Runs before the editor opens, so a handler can fill the new row and the editor then loads
  // those texts. EditCell checks the row again in case the handler removed it.
  Command("add");
  EditCell(row, 0);
}

void TListGrid::DeleteFocusedRow() {
  if (readOnly_) return;
  CloseEditor();
  // Read after CloseEditor, whose commit calls handlers that may change the focus.
  const int row = FocusedRow();
  if (row < 0) return;
  // takeTopLevelItem hands the item over to the caller, so it has to be deleted here. By the time
  // "delete" is reported the row is gone and FocusedRow no longer refers to it.
  delete takeTopLevelItem(row);
  Command("delete");
}

// The target is the index the row has after the move. Moving row 0 of A, B, C, D to 2 first leaves
// B, C, D and then gives B, C, A, D. Requests that change nothing or leave the grid report no
// command.
void TListGrid::MoveRow(int from, int to, const char* which) {
  if (readOnly_) return;
  CloseEditor();
  if (from < 0 || to < 0 || to >= RowCount() || from == to) return;
  // Must be read before the item is taken out, as that makes another cell current.
  const int column = std::max(0, currentColumn());
  QTreeWidgetItem* item = takeTopLevelItem(from);
  insertTopLevelItem(to, item);
  setCurrentItem(item, column);
  Command(which);
}

void TListGrid::MoveFocusedUp() {
  // On the top row the target is -1, which MoveRow refuses.
  MoveRow(FocusedRow(), FocusedRow() - 1, "up");
}
void TListGrid::MoveFocusedDown() {
  const int row = FocusedRow();
  MoveRow(row, row < 0 ? -1 : row + 1, "down");
}
void TListGrid::MoveFocusedFirst() {
  MoveRow(FocusedRow(), 0, "first");
}
void TListGrid::MoveFocusedLast() {
  MoveRow(FocusedRow(), RowCount() - 1, "last");
}

void TListGrid::keyPressEvent(QKeyEvent* event) {
  // Masks out the keypad flag, so the keypad's arrows and Enter match as well.
  const Qt::KeyboardModifiers mods = event->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier);
  if (mods == Qt::NoModifier && event->key() == Qt::Key_Insert) {
    AddRow();
    event->accept();
    return;
  }
  if (mods == Qt::ControlModifier) {
    switch (event->key()) {
      // The Ctrl keys are accepted even when the command does nothing, so the tree does not also
      // scroll or move its focus.
      case Qt::Key_Up:
        MoveFocusedUp();
        event->accept();
        return;
      case Qt::Key_Down:
        MoveFocusedDown();
        event->accept();
        return;
      case Qt::Key_Home:
        MoveFocusedFirst();
        event->accept();
        return;
      case Qt::Key_End:
        MoveFocusedLast();
        event->accept();
        return;
      case Qt::Key_Delete:
        DeleteFocusedRow();
        event->accept();
        return;
      default: break;
    }
  }
  // Enter opens the cell's editor and never reaches the dialog's default button.
  if (mods == Qt::NoModifier && (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)) {
    if (!IsEditing() && currentIndex().isValid()) QTreeWidget::edit(currentIndex());
    event->accept();
    return;
  }
  // Other keys get the tree's own handling, which includes opening an editor on typing.
  QTreeWidget::keyPressEvent(event);
}

void TListGrid::focusInEvent(QFocusEvent* event) {
  QTreeWidget::focusInEvent(event);
  if (OnStateChanged) OnStateChanged();
}

void TListGrid::currentChanged(const QModelIndex& current, const QModelIndex& previous) {
  QTreeWidget::currentChanged(current, previous);
  // Moving between columns of one row is not a change of state and raises no event.
  if (current.row() != previous.row() || current.isValid() != previous.isValid()) {
    viewport()->update();  // the button cell follows the focused row
    if (OnStateChanged) OnStateChanged();
  }
}

// Any button may be null. With three rows and the first focused, remove and down are enabled and
// up is not; in a grid of one row both moves are off.
void TListGrid::UpdateButtons(QWidget* add, QWidget* remove, QWidget* up, QWidget* down) const {
  const int row = FocusedRow();
  const bool focused = !readOnly_ && row >= 0;
  if (add) add->setEnabled(!readOnly_);
  if (remove) remove->setEnabled(focused);
  if (up) up->setEnabled(focused && row > 0);
  if (down) down->setEnabled(focused && row < RowCount() - 1);
}

QImage TListGrid::RowButtonImage(int index) {
  QImage image(16, 16, QImage::Format_ARGB32);
  // A new QImage holds undefined pixels, so it has to be cleared before drawing. An index without
  // a drawing returns this blank image.
  image.fill(Qt::transparent);
  QPainter p(&image);
  p.setRenderHint(QPainter::Antialiasing, true);
  switch (index) {
    case 0:  // add: a green plus
      p.fillRect(QRect(7, 3, 3, 11), QColor(0, 128, 0));
      p.fillRect(QRect(3, 7, 11, 3), QColor(0, 128, 0));
      break;
    case 1:  // delete: a red cross
      p.setPen(QPen(QColor(192, 0, 0), 2.5));
      p.drawLine(QPointF(4, 4), QPointF(12, 12));
      p.drawLine(QPointF(12, 4), QPointF(4, 12));
      break;
    case 2:
    case 3: {  // move up / down: a navy arrow head
      QPainterPath path;
      if (index == 2) {
        path.moveTo(8, 3);
        path.lineTo(14, 11);
        path.lineTo(2, 11);
      } else {
        // The up arrow mirrored about y = 8: 3 becomes 13 and 11 becomes 5.
        path.moveTo(8, 13);
        path.lineTo(14, 5);
        path.lineTo(2, 5);
      }
      path.closeSubpath();
      p.fillPath(path, QColor(0, 0, 128));
      break;
    }
    default: break;
  }
  return image;
}

TCustomImageList* TListGrid::MakeRowButtonImages(QObject* owner) {
  auto* images = new TCustomImageList(16, 16, owner);
  // Added in the order of RowButtonImage's indexes, which are the numbers MakeRowButton takes as
  // its image.
  for (int i = 0; i < 4; ++i) images->Add(RowButtonImage(i));
  return images;
}

// Sets only the looks; the caller connects the click and provides the image list, which several
// buttons can share.
TmacSpeedButton* TListGrid::MakeRowButton(QWidget* parent, const char* name, const QString& hint, int image,
                                          TCustomImageList* images) {
  auto* b = new TmacSpeedButton(parent);
  b->setObjectName(name);
  b->setToolTip(hint);
  b->SetImages(images);
  b->SetImageIndex(image);
  b->setFixedSize(24, 22);
  return b;
}

}  // namespace qx
