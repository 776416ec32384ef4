#pragma once
// The two grid dialogs of repeat elements: "Sort..." edits the sort keys
// ("expr,a|d,u|l,lang,t|n" joined with ";"), the parameters dialog the
// parameters passed to inner repeats or the XSL variables of a bound select
// box ("name:selection" joined with ",").

#include <QTreeWidget>
#include <string>
#include <vector>

#include "foundation/gui/filedialogs.h"
#include "foundation/locales.h"

class QLabel;

namespace qx {

class TAmbrelControlSizer;
class TDialogConventions;
class TmacSpeedButton;

// One entry of the sort dialog's language list.
struct TSortLanguage {
  std::string DisplayName;  // lower case, e.g. "german"
  TLCID Locale = 0;
  std::string Code;  // ISO 639, lower case
};
// Every locale of the table with an ISO 639 code, each code once.
const std::vector<TSortLanguage>& SortLanguages();
// "German" for "de"; empty for a code not listed.
std::string SortLanguageName(const std::string& code);

// A flat grid with the list dialogs' key scheme: Insert adds a row;
// Ctrl+Up, Ctrl+Down, Ctrl+Home and Ctrl+End move the focused row;
// Ctrl+Delete deletes it. Nothing of this in read-only mode.
class TRepeatGridForm : public TUnscaledForm {
  Q_OBJECT

public:
  QTreeWidget* Grid() const { return grid_; }
  TmacSpeedButton* AddButton() const { return add_; }
  TmacSpeedButton* RemoveSelectionButton() const { return remove_; }
  TmacSpeedButton* MoveSelectionUpButton() const { return up_; }
  TmacSpeedButton* MoveSelectionDownButton() const { return down_; }
  TmacSpeedButton* OKButton() const { return ok_; }
  TmacSpeedButton* CancelButton() const { return cancel_; }
  bool ReadOnly() const { return readOnly_; }
  void SetReadOnly(bool readOnly);

  void AddButtonClick();
  void RemoveSelectionButtonClick();
  void MoveSelectionUpButtonClick();
  void MoveSelectionDownButtonClick();
  void UpdateButtons();

  void done(int result) override;

protected:
  TRepeatGridForm(QWidget* parent, const char* gridName, const QStringList& columns, bool buttonsRight);
  void FinishCreation(const std::string& section);
  void showEvent(QShowEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;
  // A key of the grid the dialog takes itself; true when handled.
  virtual bool GridKey(QKeyEvent* /*key*/) { return false; }
  QTreeWidgetItem* AppendRow(const QStringList& cells);
  void MoveFocusedTo(int index);
  // The editor-opening triggers for the current read-only state.
  void ApplyEditTriggers();

  QTreeWidget* grid_;
  TmacSpeedButton* add_;
  TmacSpeedButton* remove_;
  TmacSpeedButton* up_;
  TmacSpeedButton* down_;
  TmacSpeedButton* ok_;
  TmacSpeedButton* cancel_;
  TAmbrelControlSizer* sizer_;
  TDialogConventions* conventions_ = nullptr;
  bool readOnly_ = false;
};

class TRepeatSortForm : public TRepeatGridForm {
  Q_OBJECT

public:
  enum Column { ExpressionColumn, OrderColumn, CaseOrderColumn, LanguageColumn, DataTypeColumn };

  explicit TRepeatSortForm(QWidget* parent = nullptr);
  ~TRepeatSortForm() override;

  QTreeWidget* SortTreeList() const { return grid_; }
  void SetSortValue(const std::string& text);
  std::string GetSortValue() const;
  // "<none>" and the languages' display names with a capital first letter, sorted.
  QStringList LanguagePickList() const;
};

class TRepeatParametersForm : public TRepeatGridForm {
  Q_OBJECT

public:
  enum Column { ParamNameColumn, NodeSelectionColumn };

  explicit TRepeatParametersForm(QWidget* parent = nullptr);
  ~TRepeatParametersForm() override;

  QTreeWidget* ParametersTreeList() const { return grid_; }
  QLabel* CaptionLabel() const { return label_; }
  // Clears the rows and the mode text, then fills the rows.
  void SetParamsValue(const std::string& text);
  std::string GetParamsValue() const;
  // A given text becomes the mode text; an empty one keeps it. Then the
  // captions follow the mode text.
  void SetMode(const std::string& mode = std::string());
  const std::string& ModeText() const { return mode_; }

protected:
  bool GridKey(QKeyEvent* key) override;
  bool eventFilter(QObject* watched, QEvent* event) override;
  void showEvent(QShowEvent* event) override;

private:
  void ApplyCaptions();

  QLabel* label_;
  std::string mode_;
};

// The program's dialogs, made on first use; their destruction clears them.
TRepeatSortForm* RepeatSortForm();
TRepeatParametersForm* RepeatParametersForm();

}  // namespace qx
