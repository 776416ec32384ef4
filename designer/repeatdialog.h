#pragma once
// "Repeat": the repeat instruction of a rich-text table in separate fields (the
// display condition, the data source, the sort keys, the parameters for inner
// repeats) and a grid of row conditions whose last row is the fixed otherwise
// row, with the instruction text that results and a way to read a typed
// instruction back into the fields. The table commands open it.

#include <functional>
#include <string>

#include "foundation/gui/filedialogs.h"

class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;

namespace qx {

class TAmbrelControlSizer;
class TEPosSaver;
class TRepeatGridDelegate;
struct TRichTableRepeat;

// The three dialogs the repeat dialog reaches for its fields (sort keys,
// parameters, the data source), installed by the program; each edits Value in
// place and answers whether the user took the result. Unset: the button does nothing.
struct TRepeatDialogServices {
  std::function<bool(std::string& value, QWidget* owner)> Sort;
  std::function<bool(std::string& value, QWidget* owner)> Parameters;
  std::function<bool(std::string& value, QWidget* owner)> Datasources;
};
TRepeatDialogServices& RepeatDialogServices();

class TRepeatForm : public TUnscaledForm {
  Q_OBJECT

public:
  // The grid's columns.
  enum { colFrom = 0, colCount = 1, colWhen = 2 };

  explicit TRepeatForm(QWidget* parent = nullptr);
  ~TRepeatForm() override;

  bool Execute();
  // Empty edits, only the otherwise row "0", "0", "otherwise"; Add alone enabled.
  void ResetRepeatDialog();
  // The fields from an instruction text (the dialog is reset first).
  void LoadRepeatInstruction(const std::string& text);
  // The instruction of the fields; "" when they hold nothing.
  std::string BuildRepeatInstruction() const;
  // The repeat the fields describe, double quotes left out of every value.
  TRichTableRepeat BuildRepeat() const;

  // A new row just above the otherwise row, from the first free row, count 1.
  void AddButtonClick();
  void DeleteButtonClick();
  void MoveUpButtonClick();
  void MoveDownButtonClick();
  // Asks first; only Yes reads the memo's text into the fields.
  void ConvertButtonClick();
  void SortButtonClick();
  void ParametersButtonClick();
  void DatasourcesButtonClick();
  // The row after the complete rows above the otherwise row; 1 without one.
  int FirstFreeRow() const;
  void UpdateButtons();
  // The instruction built again into the memo.
  void RefreshInstruction();

  QLineEdit* DisplayIfEdit() const { return displayIf_; }
  QTreeWidget* ConditionsTreeList() const { return grid_; }
  QLineEdit* SortEdit() const { return sort_; }
  QLineEdit* ForEachEdit() const { return forEach_; }
  QLineEdit* ParametersEdit() const { return parameters_; }
  QPlainTextEdit* ConvertEdit() const { return convert_; }
  QPushButton* AddButton() const { return add_; }
  QPushButton* DeleteButton() const { return delete_; }
  QPushButton* MoveUpButton() const { return up_; }
  QPushButton* MoveDownButton() const { return down_; }
  QPushButton* SortButton() const { return sortButton_; }
  QPushButton* ParametersButton() const { return parametersButton_; }
  QPushButton* DatasourcesButton() const { return forEachButton_; }
  QPushButton* ConvertButton() const { return convertButton_; }
  QPushButton* OKButton() const { return ok_; }
  QPushButton* CancelButton() const { return cancel_; }

protected:
  void showEvent(QShowEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

private:
  friend class TRepeatGridDelegate;
  QTreeWidgetItem* OtherwiseRow() const;
  bool IsOtherwise(const QTreeWidgetItem* item) const;
  QTreeWidgetItem* NewRow(const QString& from, const QString& count, const QString& when);
  void MakeOtherwiseRow();
  void MoveFocusedTo(int index);
  // The text of a grid cell, the open editor's while one edits it.
  QString CellText(const QTreeWidgetItem* item, int column) const;
  // Drops double quotes and Page Down typed into an edit or a grid editor.
  bool DropKey(QEvent* event) const;
  bool GridKey(QKeyEvent* key);

  QLineEdit* displayIf_;
  QTreeWidget* grid_;
  QLineEdit* sort_;
  QLineEdit* forEach_;
  QLineEdit* parameters_;
  QPlainTextEdit* convert_;
  QPushButton* add_;
  QPushButton* delete_;
  QPushButton* up_;
  QPushButton* down_;
  QPushButton* sortButton_;
  QPushButton* parametersButton_;
  QPushButton* forEachButton_;
  QPushButton* convertButton_;
  QPushButton* ok_;
  QPushButton* cancel_;
  TAmbrelControlSizer* sizer_;
  TEPosSaver* posSaver_;
  TRepeatGridDelegate* delegate_;
  bool loading_ = false;
};

// The program-wide dialog, created on first use; its destruction clears it.
TRepeatForm* RepeatForm();

}  // namespace qx
