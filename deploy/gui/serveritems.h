#pragma once
// The "Server Item Types" dialog: lists the program's server item types and
// edits the open project's own ones (kind "1"); built-in and library types
// are shown but cannot be replaced or removed. OK writes the project's types
// back into the project and into the program's list.

#include <QDialog>

class QLineEdit;
class QTreeWidget;
class QTreeWidgetItem;

namespace qx {

class TAmbrelButton;
class TProject;

class TFormServerItemTypes : public QDialog {
  Q_OBJECT
public:
  explicit TFormServerItemTypes(TProject* project, QWidget* parent = nullptr);

  QTreeWidget* SITypes() const { return types_; }
  QLineEdit* EditName() const { return editName_; }
  QLineEdit* EditCaption() const { return editCaption_; }
  QLineEdit* EditDefLoc() const { return editDefLoc_; }
  TAmbrelButton* BtnAdd() const { return btnAdd_; }
  TAmbrelButton* BtnReplace() const { return btnReplace_; }
  TAmbrelButton* BtnRemove() const { return btnRemove_; }
  TAmbrelButton* BtnOK() const { return btnOK_; }
  TAmbrelButton* BtnCancel() const { return btnCancel_; }

  void FormShow();
  void SITypesChangeNode(QTreeWidgetItem* row);
  void btnAddClick();
  void btnReplaceClick();
  void btnRemoveClick();
  void btnOKClick();

protected:
  void showEvent(QShowEvent* event) override;

private:
  // Name and location are valid; else the warning is shown.
  bool CheckEdits();

  TProject* project_;
  QTreeWidget* types_;
  QLineEdit* editName_;
  QLineEdit* editCaption_;
  QLineEdit* editDefLoc_;
  TAmbrelButton* btnAdd_;
  TAmbrelButton* btnReplace_;
  TAmbrelButton* btnRemove_;
  TAmbrelButton* btnOK_;
  TAmbrelButton* btnCancel_;
  QTreeWidgetItem* selected_ = nullptr;
};

}  // namespace qx
