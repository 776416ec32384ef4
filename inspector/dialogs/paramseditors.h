#pragma once
// The "Params" editor (named parameters with multi-line values, stored as
// param elements) and the "Event Queue" editor (event listener names stored
// as one comma text). Both are list dialogs over the list grid with the same
// name checks, row commands, keys and closing rules: OK and Cancel act only
// while their button is the active control, Enter in a cell never closes,
// and Escape closes unless a cell is being edited.

#include <functional>
#include <string>
#include <vector>

#include "foundation/gui/rollupform.h"

namespace qx {

class TAmbrelButton;
class TDialogConventions;
class TListGrid;
class TmacSpeedButton;

class TListEditorForm : public TRollUpForm {
  Q_OBJECT

public:
  TListEditorForm(QWidget* parent, const char* name, const char* caption, const QStringList& columns,
                  const char* section, const char* addHint, const char* deleteHint);

  void SetReadOnly(bool readOnly);
  bool ReadOnly() const { return readOnly_; }

  TListGrid* Grid() const { return grid_; }
  TmacSpeedButton* AddButton() const { return add_; }
  TmacSpeedButton* DeleteButton() const { return delete_; }
  TmacSpeedButton* MoveUpButton() const { return up_; }
  TmacSpeedButton* MoveDownButton() const { return down_; }
  TAmbrelButton* OKButton() const { return ok_; }
  TAmbrelButton* CancelButton() const { return cancel_; }
  TDialogConventions* Conventions() const { return conventions_; }

  // The name check of the first column: blank-stripped, not empty, and no
  // other row with that name in any letter case. Empty Message when valid.
  std::string CheckName(int row, const std::string& name) const;

  void done(int result) override;

protected:
  void UpdateButtons();

  TListGrid* grid_;
  TmacSpeedButton* add_;
  TmacSpeedButton* delete_;
  TmacSpeedButton* up_;
  TmacSpeedButton* down_;
  TAmbrelButton* ok_;
  TAmbrelButton* cancel_;
  TDialogConventions* conventions_ = nullptr;
  bool readOnly_ = false;
};

class TParamsEditorForm : public TListEditorForm {
  Q_OBJECT

public:
  explicit TParamsEditorForm(QWidget* parent = nullptr);
  ~TParamsEditorForm() override;

  void LoadValue(const std::string& text);
  // One param element a row, lines joined by CR LF.
  std::string GetValue() const;

  std::pair<std::string, std::string> ColumnCaptions() const;
  void SetColumnCaptions(const std::string& name, const std::string& value);

  // The press on a row's button cell.
  void EditRowValue(int row);

  // The code editor the button cell opens; the code-editor dialog installs
  // it. True when the value was changed.
  using TValueEditor = std::function<bool(std::string& value)>;
  static void SetValueEditor(TValueEditor editor);

protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
};

class TEventQueueEditorForm : public TListEditorForm {
  Q_OBJECT

public:
  explicit TEventQueueEditorForm(QWidget* parent = nullptr);
  ~TEventQueueEditorForm() override;

  void LoadValue(const std::string& text);
  std::string GetValue() const;
};

// The stored forms, without a window.
std::string ParamsValueFromRows(const std::vector<std::pair<std::string, std::string>>& rows);
std::vector<std::string> SplitEventQueue(const std::string& text);
std::string EventQueueFromItems(const std::vector<std::string>& items);

// The program's editors, made on first use; their destruction clears them.
TParamsEditorForm* ParamsEditorForm();
TEventQueueEditorForm* EventQueueEditorForm();

}  // namespace qx
