#pragma once
// "Bind options to...": the six parts of a select box's option binding
// (for-each, value, option, sort, XSL variables, selected-if), joined with
// ","; the sort and XSL-variable parts sit in parentheses when not empty.

#include <QLineEdit>
#include <string>

#include "foundation/gui/filedialogs.h"

class QAction;
class QLabel;

namespace qx {

class TAmbrelButton;
class TDialogConventions;

class TBindOptionsToForm : public TUnscaledForm {
  Q_OBJECT

public:
  explicit TBindOptionsToForm(QWidget* owner = nullptr);
  ~TBindOptionsToForm() override;

  // Clears the edits and sets the show-selected-if flag; then fills the six edits.
  void SetValue(const std::string& value = std::string());
  std::string GetValue() const;
  void SetReadOnly(bool readOnly);
  bool ReadOnly() const { return readOnly_; }
  bool ShowSelectedIf() const { return showSelectedIf_; }
  void SetShowSelectedIf(bool on) { showSelectedIf_ = on; }

  QLineEdit* ForEachEdit() const { return forEach_; }
  QLineEdit* ValueEdit() const { return value_; }
  QLineEdit* OptionEdit() const { return option_; }
  QLineEdit* SortEdit() const { return sort_; }
  QLineEdit* XSLVariablesEdit() const { return xslVariables_; }
  QLineEdit* SelectedIfEdit() const { return selectedIf_; }
  QLabel* SelectedIfLabel() const { return selectedIfLabel_; }
  QAction* ForEachButton() const { return forEachButton_; }
  QAction* SortButton() const { return sortButton_; }
  QAction* XSLVariablesButton() const { return xslButton_; }
  TAmbrelButton* OKButton() const { return ok_; }
  TAmbrelButton* CancelButton() const { return cancel_; }

  void ForEachEditButtonClick();
  void SortEditButtonClick();
  void XSLVariablesEditButtonClick();

  void done(int result) override;

protected:
  void showEvent(QShowEvent* event) override;

private:
  QLineEdit* forEach_;
  QLineEdit* value_;
  QLineEdit* option_;
  QLineEdit* sort_;
  QLineEdit* xslVariables_;
  QLineEdit* selectedIf_;
  QLabel* selectedIfLabel_;
  QAction* forEachButton_;
  QAction* sortButton_;
  QAction* xslButton_;
  TAmbrelButton* ok_;
  TAmbrelButton* cancel_;
  TDialogConventions* conventions_ = nullptr;
  bool readOnly_ = false;
  bool showSelectedIf_ = false;
};

// The program's dialog, made on first use; its destruction clears it.
TBindOptionsToForm* BindOptionsToForm();

}  // namespace qx
