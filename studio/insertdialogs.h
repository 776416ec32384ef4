#pragma once
// The choosing dialogs of the explorer's page, folder and file commands:
// "Restore Page(s)" and "Insert File(s)" list the files of one project folder
// that the project does not hold yet, with check boxes; "New folder" asks for
// a folder name or a server item type.
//
// The file lists are plain listings of the folder (files only), filtered by
// the mask, the names the caller leaves out and the exclude filter.

#include <QDialog>
#include <string>
#include <vector>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QListWidget;
class QPushButton;

namespace qx {

class TEPosSaver;

// --- exclude filter ------------------------------------------------------------------------------

// Patterns separated by ";", each split at "*" into its non-empty parts.
using TExcludeFilter = std::vector<std::vector<std::string>>;
TExcludeFilter ParseExcludeFilter(const std::string& text);
// Some pattern has every part in the name, each after the one before (first occurrences).
bool IsExcludedByFilter(const std::string& name, const TExcludeFilter& filter);
// Raises EqxSafeException "Filters cannot include "/,:" charactes." for a text holding either.
void CheckFilterText(const std::string& text);

// --- the file lists ----------------------------------------------------------------------------

// The twin lists of Restore Page(s) and Insert File(s).
class TFolderFilesForm : public QDialog {
  Q_OBJECT
public:
  void SetExcludedNames(const std::vector<std::string>& names);
  // Shows the folder (studio notation) when it exists; false otherwise.
  bool SetFolder(const std::string& folder);
  void SetExcludeFilter(const std::string& text);
  void SetFilter(const std::string& mask);
  void SetCaption(const std::string& text);
  bool Execute();

  const std::string& Folder() const { return folder_; }
  // The names the list shows, in its order.
  std::vector<std::string> ListedNames() const;
  QListWidget* List() const { return list_; }
  QCheckBox* SelectAll() const { return selectAll_; }
  void SetChecked(const std::string& name, bool checked);
  void Refresh();

protected:
  TFolderFilesForm(QWidget* parent, const char* objectName, const char* section, const char* defaultMask,
                   bool showHidden);
  bool eventFilter(QObject* watched, QEvent* event) override;
  void showEvent(QShowEvent* event) override;
  std::vector<std::string> checkedNames() const;

  QListWidget* list_ = nullptr;
  QCheckBox* selectAll_ = nullptr;
  QPushButton* ok_ = nullptr;
  QPushButton* cancel_ = nullptr;
  TEPosSaver* posSaver_ = nullptr;
  bool centreOnShow_ = false;
  bool checkboxes_ = true;
  bool multiSelect_ = true;

private:
  std::string folder_;
  std::string mask_;
  std::string defaultMask_;
  std::string filterText_;
  TExcludeFilter filter_;
  std::vector<std::string> excluded_;
  bool showHidden_;
};

class TInsertPageForm : public TFolderFilesForm {
  Q_OBJECT
public:
  explicit TInsertPageForm(QWidget* parent = nullptr);
  void SetExcludedPages(const std::vector<std::string>& names) { SetExcludedNames(names); }
  // The ticked files' base names + ".qxpa", sorted, without duplicates.
  std::vector<std::string> GetSelectedPages() const;
};

class TInsertFileForm : public TFolderFilesForm {
  Q_OBJECT
public:
  explicit TInsertFileForm(QWidget* parent = nullptr);
  void SetExcludedFiles(const std::vector<std::string>& names) { SetExcludedNames(names); }
  // Also the destination of "&Bring file..."; a folder that does not exist closes the dialog.
  void SetFolder(const std::string& folder);
  void SetCheckboxes(bool on);
  void SetMultiSelect(bool on);
  // The ticked files (multi-select), else the selected one; sorted, without duplicates.
  std::vector<std::string> GetSelectedFiles() const;
  // Copies the files into the list's folder (what "&Bring file..." does
  // after its file dialog); files already there are left out. How many were copied.
  int BringFiles(const std::vector<std::string>& files);
  QPushButton* BringButton() const { return bring_; }

private:
  void bringFile();
  QPushButton* bring_ = nullptr;
};

// Copies the files (studio notation) into the folder under a progress
// dialog; the first failure is reported in the error box and ends the copy.
// How many were copied.
int CopyFilesInto(const std::vector<std::string>& files, const std::string& folder, QWidget* owner);

// --- new folder ----------------------------------------------------------------------------------

class TInsertFolderForm : public QDialog {
  Q_OBJECT
public:
  explicit TInsertFolderForm(QWidget* parent = nullptr);
  void SetUserDefinedOnly(bool on);
  bool Execute();
  bool IsUserDefined() const;
  std::string GetFolderName() const;
  bool IsServerItemType() const;
  std::string GetServerItemType() const;

  QCheckBox* UserDefinedCheck() const { return userCheck_; }
  QCheckBox* ServerItemCheck() const { return typeCheck_; }
  QLineEdit* NameEdit() const { return nameEdit_; }
  QComboBox* TypeList() const { return typeList_; }
  QPushButton* OkButton() const { return ok_; }
  QPushButton* CancelButton() const { return cancel_; }
  // Fills the type list and sets the controls as a showing does.
  void PrepareShow();

protected:
  void showEvent(QShowEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

private:
  void choose(bool userDefined);
  void updateOk();

  QCheckBox* userCheck_ = nullptr;
  QCheckBox* typeCheck_ = nullptr;
  QLineEdit* nameEdit_ = nullptr;
  QComboBox* typeList_ = nullptr;
  QPushButton* ok_ = nullptr;
  QPushButton* cancel_ = nullptr;
  TEPosSaver* posSaver_ = nullptr;
  bool userDefinedOnly_ = false;
  bool centreOnShow_ = false;
};

// Keeps a dialog on the screen: a top too close to the bottom, a left too close to the right edge moves back.
void KeepDialogOnScreen(QWidget* dialog);

}  // namespace qx
