#pragma once
// The user's shell commands: the "Shell Commands" list dialog over the
// controller's command list and the "Command Properties" editor of one
// command, which checks a command before it lets it go.

#include <functional>
#include <string>

#include "foundation/gui/filedialogs.h"
#include "studio/dialogs/rowlistform.h"

class QCheckBox;
class QLineEdit;
class QToolButton;
class QTreeWidget;
class QTreeWidgetItem;

namespace qx {

class TAmbrelButton;
class TCommandList;
class TEPosSaver;

class TCommandEditForm : public TUnscaledForm {
public:
  explicit TCommandEditForm(QWidget* parent = nullptr);

  // Each text without surrounding blanks; the working folder shown natively, kept in the drive form.
  std::string Caption() const;
  void SetCaption(const std::string& v);
  std::string Application() const;
  void SetApplication(const std::string& v);
  std::string WorkingDir() const;
  void SetWorkingDir(const std::string& v);
  std::string Parameters() const;
  void SetParameters(const std::string& v);
  bool OnExplorer() const;
  void SetOnExplorer(bool on);

  // The "..." of the application (it fills the working folder too) and of the working folder.
  void ApplicationEditButtonClick();
  void WorkingDirEditButtonClick();
  // The checks of OK; false (after the message) keeps the dialog open.
  bool Validate();

  QLineEdit* CaptionEdit() const { return caption_; }
  QLineEdit* ApplicationEdit() const { return application_; }
  QLineEdit* WorkingDirEdit() const { return workingDir_; }
  QLineEdit* ParametersEdit() const { return parameters_; }
  QCheckBox* ExplorerCheckBox() const { return explorer_; }
  TAmbrelButton* OKButton() const { return ok_; }
  TAmbrelButton* CancelButton() const { return cancel_; }

  // The choosers; the program's unless a test puts others in.
  std::function<bool(const std::string& initialDir, std::string& file)> ChooseProgram;
  std::function<bool(const std::string& initialDir, const std::string& title, std::string& folder)> SelectFolder;

  void done(int result) override;

protected:
  void showEvent(QShowEvent* event) override;

private:
  QLineEdit *caption_, *application_, *workingDir_, *parameters_;
  QCheckBox* explorer_;
  TAmbrelButton *ok_, *cancel_;
  TEPosSaver* posSaver_;
  bool centreOnShow_ = false;
};

class TShellCommandsForm : public TRowListForm {
public:
  explicit TShellCommandsForm(TCommandList& list, QWidget* parent = nullptr);

  QTreeWidget* CommandsTreeList() const { return Tree(); }
  // Caption, application, working folder, parameters and "1" or "0".
  std::string RowValue(int row, int column) const;

  void FillRows() override;
  void WriteBack() override;
  void Add() override;
  void Edit() override;
  void Remove() override;

  // Made on first use with this dialog as owner, then kept.
  TCommandEditForm& EditForm();

private:
  void setRow(QTreeWidgetItem* row, const TCommandEditForm& edit);

  TCommandList& list_;
  TCommandEditForm* editForm_ = nullptr;
};

}  // namespace qx
