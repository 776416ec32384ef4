#pragma once
// The two dialogs that edit the user's tools: the list ("Tools") and the
// properties of one tool ("Command Properties"). The list dialog edits a copy
// in its rows and writes it into the tool list only on OK; both are kept for
// the whole run.

#include <QDialog>
#include <functional>
#include <string>

class QLineEdit;
class QPushButton;
class QToolButton;
class QTreeWidget;
class QTreeWidgetItem;

namespace qx {

class TCommandList;
class TEPosSaver;

class TCommandEditForm : public QDialog {
  Q_OBJECT

public:
  explicit TCommandEditForm(QWidget* parent = nullptr);

  // The texts without the blanks around them.
  std::string Caption() const;
  void SetCaption(const std::string& v);
  std::string Application() const;
  void SetApplication(const std::string& v);
  std::string WorkingDir() const;
  void SetWorkingDir(const std::string& v);
  std::string Parameters() const;
  void SetParameters(const std::string& v);

  // OK is refused while a field is wrong; a missing program may be confirmed.
  void accept() override;
  void done(int result) override;

  QLineEdit* CaptionEdit() const { return caption_; }
  QPushButton* OkButton() const { return ok_; }

protected:
  void showEvent(QShowEvent* event) override;

private:
  void BrowseApplication();
  void BrowseWorkingDir();

  QLineEdit* caption_;
  QLineEdit* application_;
  QLineEdit* workingDir_;
  QLineEdit* parameters_;
  QPushButton* ok_;
  TEPosSaver* posSaver_;
};

class TShellCommandsForm : public QDialog {
  Q_OBJECT

public:
  // List: the tools it edits.
  explicit TShellCommandsForm(TCommandList& list, QWidget* parent = nullptr);

  // Fills the rows from the list; run before each use.
  void Prepare();
  // OK writes the rows into the list.
  void done(int result) override;

  // The commands of the buttons and keys.
  void AddCommand();
  void EditCommand();
  void RemoveCommand();
  // By Step rows; Home and End for the ends.
  void MoveCommand(int step);
  void MoveCommandTo(bool first);

  QTreeWidget* CommandsTreeList() const { return tree_; }
  QToolButton* EditButton() const { return edit_; }
  QToolButton* RemoveButton() const { return remove_; }
  QToolButton* UpButton() const { return up_; }
  QToolButton* DownButton() const { return down_; }
  TCommandEditForm* EditForm();

  // Runs the properties dialog modally; tests put their own in place.
  std::function<int(QDialog& dialog)> ExecDialog;

protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

private:
  void UpdateButtons();
  // The properties dialog on the texts of Row (none: empty); true on OK.
  bool RunEditForm(QTreeWidgetItem* row);
  void TakeTexts(QTreeWidgetItem* row);
  void MoveRow(int to);

  TCommandList& list_;
  QTreeWidget* tree_;
  QToolButton* add_;
  QToolButton* edit_;
  QToolButton* remove_;
  QToolButton* up_;
  QToolButton* down_;
  QPushButton* ok_;
  TCommandEditForm* editForm_ = nullptr;
  TEPosSaver* posSaver_;
};

}  // namespace qx
