#pragma once
// The "Custom Colors..." dialog: the user's colour list that the format
// toolbar's colour drop-downs offer after their own colours, one row per
// colour text (an HTML name or "#RRGGBB") drawn with its swatch.

#include <string>
#include <vector>

#include "foundation/gui/filedialogs.h"
#include "foundation/vocabulary.h"

class QToolButton;
class QTreeWidget;

namespace qx {

class TAmbrelButton;

class TCustomColorForm : public TUnscaledForm {
public:
  explicit TCustomColorForm(std::vector<std::string>& list, QWidget* parent = nullptr);

  QTreeWidget* ColorsTreeList() const { return tree_; }
  int RowCount() const;
  std::string RowText(int row) const;
  TColor RowColor(int row) const;
  int FocusedRow() const;
  void SetFocusedRow(int row);

  void FillRows();
  void WriteBack();
  void UpdateButtons();
  void Add();
  void Edit();
  void Delete();
  void MoveUp();
  void MoveDown();
  void MoveTop();
  void MoveEnd();

  QToolButton* AddButton() const { return addButton_; }
  QToolButton* EditButton() const { return editButton_; }
  QToolButton* DeleteButton() const { return deleteButton_; }
  QToolButton* UpButton() const { return upButton_; }
  QToolButton* DownButton() const { return downButton_; }
  TAmbrelButton* OKButton() const { return ok_; }
  TAmbrelButton* CancelButton() const { return cancel_; }

  void done(int result) override;

protected:
  void showEvent(QShowEvent* event) override;

private:
  int rowOfColor(TColor color) const;
  void addRow(const std::string& text, TColor color);
  void moveRow(int from, int to);

  std::vector<std::string>& list_;
  QTreeWidget* tree_;
  QToolButton *addButton_, *editButton_, *deleteButton_, *upButton_, *downButton_;
  TAmbrelButton *ok_, *cancel_;
};

}  // namespace qx
