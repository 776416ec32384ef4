#pragma once
// The "Font..." editor of font values (family, size, style, decoration and
// colour, with a live preview) and the "Font-Family List" dialog of the
// studio's favourite families. A family text is font names joined by ";"
// ("Verdana;Arial;Helvetica").

#include <string>
#include <vector>

#include "foundation/colorutils.h"
#include "foundation/gui/filedialogs.h"

class QLabel;
class QLineEdit;
class QTreeWidget;
class QTreeWidgetItem;

namespace qx {

class TAmbrelBmpButton;
class TAmbrelButton;
class TDialogConventions;
class TmacColorSelector;

// The parts of a family text without their blanks, empty parts left out.
std::vector<std::string> SplitFontFamily(const std::string& family);

class TFontEditorForm : public TUnscaledForm {
  Q_OBJECT

public:
  explicit TFontEditorForm(QWidget* parent = nullptr);
  ~TFontEditorForm() override;

  TColor FontColor() const { return fontColor_; }
  // Points; 0 until set, then 6 to 72.
  int FontSize() const { return fontSize_; }
  // 0 normal, 1 bold, 2 italic, 3 bold italic.
  int FontStyle() const { return fontStyle_; }
  // 0 none, 1 underline, 2 strike-out.
  int Decoration() const { return decoration_; }

  // Callers bracket the set calls; the end refreshes the preview.
  void BeginValueUpdate() { ++updating_; }
  void EndValueUpdate();
  void SetFontFamily(const std::string& family);
  // The family rows joined with ";".
  std::string GetFontFamily() const;
  void SetFontSize(int points);
  void SetFontColor(TColor color);
  void SetFontStyle(int style);
  void SetDecoration(int decoration);

  // The name the preview shows.
  std::string CurrentFontName() const;

  // The family list's operations (buttons, keys and double clicks).
  void AddFonts();
  void RemoveFonts();
  enum TMove { mvUp, mvDown, mvTop, mvBottom };
  void MoveFont(TMove how);
  void AddToFontHistory();
  void ShowFontHistory();
  // The colour selector's press: the palette under it.
  void ChooseColor();

  QTreeWidget* FontNamesTreeList() const { return names_; }
  QTreeWidget* SelectedFontsTreeList() const { return family_; }
  QTreeWidget* FontStyleTreeList() const { return styles_; }
  QTreeWidget* FontSizeTreeList() const { return sizes_; }
  QTreeWidget* FontEffectsTreeList() const { return effects_; }
  QLineEdit* FontSizeEdit() const { return sizeEdit_; }
  TmacColorSelector* FontColorButton() const { return colorButton_; }
  QLineEdit* TestEdit() const { return testEdit_; }
  QLabel* TestLabel() const { return testLabel_; }
  TAmbrelBmpButton* AddButton() const { return addButton_; }
  TAmbrelBmpButton* RemoveButton() const { return removeButton_; }
  TAmbrelBmpButton* UpButton() const { return upButton_; }
  TAmbrelBmpButton* DownButton() const { return downButton_; }
  TAmbrelBmpButton* AddToHistoryButton() const { return addHistoryButton_; }
  TAmbrelBmpButton* ShowHistoryButton() const { return showHistoryButton_; }
  TAmbrelButton* OKButton() const { return okButton_; }
  TAmbrelButton* CancelButton() const { return cancelButton_; }

  void done(int result) override;

protected:
  void showEvent(QShowEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

private:
  void sizeEdited();
  void sizeRowChosen(QTreeWidgetItem* row);
  void refresh();
  void updatePreview();
  void updateButtons();

  TColor fontColor_ = clWindowText;
  int fontSize_ = 0;
  int fontStyle_ = 0;
  int decoration_ = 0;
  int updating_ = 0;
  bool sizeEditSource_ = false;  // the size edit is the source of the change
  bool writingSizeEdit_ = false;
  QTreeWidget* lastEntered_;  // the font list entered last

  QTreeWidget* names_;
  QTreeWidget* family_;
  QTreeWidget* styles_;
  QTreeWidget* sizes_;
  QTreeWidget* effects_;
  QLineEdit* sizeEdit_;
  TmacColorSelector* colorButton_;
  QLineEdit* testEdit_;
  QLabel* testLabel_;
  TAmbrelBmpButton *addButton_, *removeButton_, *upButton_, *downButton_, *addHistoryButton_, *showHistoryButton_;
  TAmbrelButton* okButton_;
  TAmbrelButton* cancelButton_;
  TDialogConventions* conventions_;
};

class TFontHistoryEditor : public TUnscaledForm {
  Q_OBJECT

public:
  explicit TFontHistoryEditor(QWidget* parent = nullptr);
  ~TFontHistoryEditor() override;

  // The focused Font-Family List row, or empty.
  std::string FocusedHistoryItem() const;

  void AddToSelection();
  void RemoveFromSelection();
  void MoveChosen(int how);  // TFontEditorForm::TMove
  void AddToList();
  void ReplaceItem();
  void EditItem();
  void RemoveItem();
  void MoveItem(int how);

  QTreeWidget* SystemFontsTreeList() const { return system_; }
  QTreeWidget* ChoosenFontsTreeList() const { return chosen_; }
  QTreeWidget* FontHistoryTreeList() const { return history_; }
  // In this order: add, remove, up, down, add to list,
  // replace, edit, remove item, item up, item down.
  TAmbrelBmpButton* Button(int index) const { return buttons_[index]; }
  TAmbrelButton* OKButton() const { return okButton_; }
  TAmbrelButton* CancelButton() const { return cancelButton_; }

  void done(int result) override;

protected:
  void showEvent(QShowEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

private:
  std::string chosenText() const;
  void updateButtons();

  QTreeWidget* system_;
  QTreeWidget* chosen_;
  QTreeWidget* history_;
  TAmbrelBmpButton* buttons_[10];
  TAmbrelButton* okButton_;
  TAmbrelButton* cancelButton_;
  TDialogConventions* conventions_;
};

// The program's dialogs, made on first use; destroying one clears it.
TFontEditorForm* FontEditorForm();
TFontHistoryEditor* FontHistoryEditor();

// The installed screen fonts, sorted by name.
std::vector<std::string> InstalledFontNames();

}  // namespace qx
