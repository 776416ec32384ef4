#pragma once
// The flat list grid of the list dialogs (parameters of a link, params,
// event listeners, and the later list editors): one row per entry, editable
// cells, the row commands and the list dialogs' key scheme (Insert adds a
// row; Ctrl+Up, Ctrl+Down, Ctrl+Home and Ctrl+End move the focused row,
// Ctrl+Delete deletes it; Ctrl alone). A read-only grid takes no edits and
// no row commands.

#include <QTreeWidget>
#include <functional>
#include <string>
#include <vector>

class QImage;

namespace qx {

class TCustomImageList;
class TmacSpeedButton;

class TListGrid : public QTreeWidget {
  Q_OBJECT

public:
  TListGrid(QWidget* parent, const QStringList& columns);

  int RowCount() const { return topLevelItemCount(); }
  // -1 without a focused row.
  int FocusedRow() const;
  void SetFocusedRow(int row);
  std::string Cell(int row, int column) const;
  void SetCell(int row, int column, const std::string& text);
  // The rows' cells, row by row.
  std::vector<std::vector<std::string>> Rows() const;
  // Replaces every row, in one update.
  void SetRows(const std::vector<std::vector<std::string>>& rows);
  int AppendRow(const std::vector<std::string>& cells);

  // The row commands; each closes an open cell editor first and runs
  // OnRowCommand afterwards. They do nothing while read-only.
  void AddRow();  // appended empty, focused and edited
  void DeleteFocusedRow();
  void MoveFocusedUp();
  void MoveFocusedDown();
  void MoveFocusedFirst();
  void MoveFocusedLast();

  bool IsEditing() const { return state() == QAbstractItemView::EditingState; }
  // Commits the open cell editor, if any.
  void CloseEditor();
  void EditCell(int row, int column);

  bool ReadOnly() const { return readOnly_; }
  void SetReadOnly(bool readOnly);
  // Columns at or after this one take no editor (a button column).
  void SetEditableColumns(int count) { editableColumns_ = count; }
  int EditableColumns() const { return editableColumns_; }
  // Columns whose editor is a memo (several lines).
  void SetMemoColumn(int column) { memoColumn_ = column; }
  int MemoColumn() const { return memoColumn_; }
  // Cell editors framed in the button face colour.
  void SetButtonFaceBorders(bool on) { buttonFaceBorders_ = on; }
  bool ButtonFaceBorders() const { return buttonFaceBorders_; }

  // Asked before an edited cell is written; a refusal shows Message and
  // keeps the old text.
  std::function<bool(int row, int column, const std::string& text, std::string& message)> OnValidate;
  // After a cell was written from its editor.
  std::function<void(int row, int column)> OnCellEdited;
  // After a row command (key or button); Which names it: "add", "delete",
  // "up", "down", "first", "last".
  std::function<void(const std::string& which)> OnRowCommand;
  // When the focused row changes and when the grid gets the focus.
  std::function<void()> OnStateChanged;

  // The button states of the list dialogs: Add unless read-only, Delete with
  // a focused row, Move up when that row is not the first, Move down when it
  // is not the last.
  void UpdateButtons(QWidget* add, QWidget* remove, QWidget* up, QWidget* down) const;

  // The images of the row buttons: 0 add, 1 delete, 2 move up, 3 move down.
  static QImage RowButtonImage(int index);
  static TmacSpeedButton* MakeRowButton(QWidget* parent, const char* name, const QString& hint, int image,
                                        TCustomImageList* images);
  static TCustomImageList* MakeRowButtonImages(QObject* owner);

protected:
  void keyPressEvent(QKeyEvent* event) override;
  void focusInEvent(QFocusEvent* event) override;
  void currentChanged(const QModelIndex& current, const QModelIndex& previous) override;
  bool edit(const QModelIndex& index, EditTrigger trigger, QEvent* event) override;

private:
  friend class TListGridDelegate;
  void MoveRow(int from, int to, const char* which);
  void Command(const std::string& which);

  bool readOnly_ = false;
  int editableColumns_ = 1000;
  int memoColumn_ = -1;
  bool buttonFaceBorders_ = false;
};

}  // namespace qx
