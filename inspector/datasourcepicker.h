#pragma once
// The data-source picker: lists the named definitions of the site that the
// lookup cache knows (data sources, data requests, forms, process templates)
// and turns the rows picked into a property value through a format of
// tokens ("%n" name, "%p" page, "%i" HTML id, "%f" form name, "%e" element
// path, "%o" order). An existing value is read back into a selection. In
// multiple selection the rows keep the order in which they were picked.
//
// A selection rule has up to five items separated by ";": kinds, flags
// ("*ps", "*co", "*un" or an element path), format, "*ms" and column codes;
// "$$$" and the dotted path of a context element may follow it.

#include <QTreeWidget>
#include <memory>
#include <string>
#include <vector>

#include "foundation/gui/filedialogs.h"

class QCheckBox;
class QLineEdit;

namespace qx {

class TAmbrelButton;
class TBaseElement;
class TDialogConventions;
class TProject;

// One token of a format: only the first one has a prefix; the suffix runs
// up to the next token or the end.
struct TFormatToken {
  std::string Prefix;
  std::string Token;  // "%n", "%p", "%i", "%f", "%e" or "%o"
  std::string Suffix;
};
std::vector<TFormatToken> SplitFormatTokens(const std::string& format);

// The parts of one value read back.
struct TIValues {
  std::string Name;
  std::string ElmPath;
  std::string HtmlId;
  std::string Page;
  std::string FormName;
};
// The records of the value being read back, in the value's order.
std::vector<std::unique_ptr<TIValues>>& ReadBackValues();

class TDatasourceSelectForm : public TUnscaledForm {
  Q_OBJECT

public:
  enum Column {
    IconColumn,
    NameColumn,
    ElmPath,
    HtmlId,
    PageName,
    FormName,
    UnitColumn,
    ListOrder,
    HiddenListOrder,
    ColumnCount
  };

  explicit TDatasourceSelectForm(QWidget* owner = nullptr);
  ~TDatasourceSelectForm() override;

  void SetProject(TProject* project) { project_ = project; }
  TProject* Project() const { return project_; }
  // Leading blanks removed; shown in SourceEdit.
  void SetSource(const std::string& value);
  void SetSelectionRule(const std::string& rule) { rule_ = rule; }
  const std::string& SelectionRule() const { return rule_; }
  void SetReadOnly(bool readOnly);
  bool ReadOnly() const { return readOnly_; }
  // Parses the rule and fills the list, as a show does; the number of rows.
  int FillForRule();
  // The value of the selected rows into SourceEdit and the current value.
  void BuildValue();
  // The value that choosing the row at Index alone gives.
  std::string RowValue(int index) const;
  // Selects the rows of the values read back and numbers them.
  void SelectReadBackValues();
  // The result of a modal run.
  const std::string& Value() const { return value_; }

  QTreeWidget* DSTreeList() const { return list_; }
  QLineEdit* SourceEdit() const { return sourceEdit_; }
  QCheckBox* ShowThisPageBox() const { return cbShowThisPage_; }
  TAmbrelButton* OKButton() const { return ok_; }
  TAmbrelButton* CancelButton() const { return cancel_; }

  const std::string& Kinds() const { return kinds_; }
  const std::string& Flags() const { return flags_; }
  const std::string& OutputTemplate() const { return template_; }
  int SiteMode() const { return siteMode_; }
  bool MultipleSelection() const { return multiple_; }
  bool PageRestricted() const { return pageRestricted_; }
  bool UniqueNames() const { return uniqueNames_; }

  // A row's parts as the value takes them; "???" for every part of a row
  // that unique names hide, and for an empty part other than the name.
  std::string RowPart(const QTreeWidgetItem* row, Column column) const;
  // Hidden by unique names: "???" for its parts.
  bool RowHidden(const QTreeWidgetItem* row) const;
  // Defined in another page under a name that this page defines.
  bool RowShadowed(const QTreeWidgetItem* row) const;

  void DSTreeListClick(QTreeWidgetItem* row);
  void DSTreeListDblClick(QTreeWidgetItem* row);

  void done(int result) override;

protected:
  void showEvent(QShowEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

private:
  void ParseRule();
  void FillList();
  void ReadValueBack(const std::string& value, const std::string& format, bool rebuild);
  void Renumber();
  void ApplyColumns(const std::string& format, const std::string& columns);
  TBaseElement* CurrentPage() const;
  TBaseElement* ContextElement() const;
  std::string CurrentPageFolderName() const;
  std::string NormalisedPage(const std::string& page) const;

  QTreeWidget* list_;
  QLineEdit* sourceEdit_;
  QCheckBox* cbShowThisPage_;
  TAmbrelButton* ok_;
  TAmbrelButton* cancel_;
  TDialogConventions* conventions_ = nullptr;

  TProject* project_ = nullptr;
  std::string value_;
  std::string rule_;
  std::string kinds_;
  std::string flags_;
  std::string elementPath_;
  std::string template_;
  std::string columns_;
  bool readOnly_ = false;
  int siteMode_ = 0;
  bool pageRestricted_ = false;
  bool uniqueNames_ = false;
  bool multiple_ = false;
  int counter_ = 0;
  bool filling_ = false;
};

// The program's picker, made on first use; its destruction clears it.
TDatasourceSelectForm* DatasourceSelectForm();

// The picker, the sort and parameters dialogs and the bind options dialog
// into the value-dialog registry.
void RegisterDataSourceDialogs();

// The wizard's data-source callback: the picker bound to the project with
// Source as selection rule; Caption, when given, as its window caption.
bool WizardPickDataSource(const std::string& source, const std::string& caption, const std::string& value,
                          std::string& chosen);

}  // namespace qx
