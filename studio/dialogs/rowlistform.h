#pragma once
// The list dialogs of the settings (browsers, shell commands): a list of rows
// with buttons to add, edit, remove and move the focused row, the list
// dialogs' keys, OK and Cancel. OK writes the rows back. The first FixedRows
// rows are the system's own: they are never moved, edited or removed.

#include "foundation/gui/filedialogs.h"

class QToolButton;
class QTreeWidget;

namespace qx {

class TAmbrelButton;
class TEPosSaver;
class TListDialogKeys;

class TRowListForm : public TUnscaledForm {
public:
  int RowCount() const;
  int FocusedRow() const;
  void SetFocusedRow(int row);

  virtual void FillRows() = 0;
  virtual void WriteBack() = 0;
  void UpdateButtons();
  virtual void Add() = 0;
  virtual void Edit() = 0;
  virtual void Remove() = 0;
  void MoveUp();
  void MoveDown();
  void MoveTop();
  void MoveEnd();

  QToolButton* AddButton() const { return addButton_; }
  QToolButton* EditButton() const { return editButton_; }
  QToolButton* RemoveButton() const { return removeButton_; }
  QToolButton* UpButton() const { return upButton_; }
  QToolButton* DownButton() const { return downButton_; }
  TAmbrelButton* OKButton() const { return ok_; }
  TAmbrelButton* CancelButton() const { return cancel_; }

  void done(int result) override;

protected:
  // Noun: what a row is, for the buttons' hints ("browser", "command").
  TRowListForm(QWidget* parent, const char* treeName, const char* noun, int fixedRows);
  // The end of the dialog's construction: the layout, and the place kept in
  // Section of positions.ini.
  void Finish(const char* section);
  QTreeWidget* Tree() const { return tree_; }
  TListDialogKeys* Keys() const { return keys_; }
  void showEvent(QShowEvent* event) override;

private:
  void moveRow(int from, int to);

  const int fixedRows_;
  QTreeWidget* tree_;
  QToolButton *addButton_, *editButton_, *removeButton_, *upButton_, *downButton_;
  TAmbrelButton *ok_, *cancel_;
  TListDialogKeys* keys_;
  TEPosSaver* posSaver_ = nullptr;
  bool centreOnShow_ = false;
};

}  // namespace qx
