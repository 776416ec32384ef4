#pragma once
// The "Themes" dialog: chooses the theme of a page (a sub-folder of the
// library's "thm" folder, or none), can preview a theme on the page while the
// user browses, and puts the page back when the dialog closes without OK.

#include <exception>
#include <string>

#include "foundation/gui/rollupform.h"

class QLabel;
class QTreeWidget;

namespace qx {

class TAmbrelButton;
class TBaseElement;
class TDialogConventions;

// PreviewedTheme's value while no preview is active.
extern const char* const kNoPreviewMarker;

class TThemeForm : public TRollUpForm {
  Q_OBJECT

public:
  explicit TThemeForm(QWidget* parent = nullptr);
  ~TThemeForm() override;

  // The page whose theme is edited; its effective theme becomes OriginalTheme
  // and its open page window is found.
  void SetPage(TBaseElement* page);
  TBaseElement* Page() const { return page_; }
  void SetReadOnly(bool readOnly);
  bool ReadOnly() const { return readOnly_; }
  const std::string& OriginalTheme() const { return originalTheme_; }
  // After OK; empty for none.
  const std::string& ChosenTheme() const { return chosenTheme_; }
  // The theme on preview, or kNoPreviewMarker.
  static std::string& PreviewedTheme();

  // The modal run; an error while a theme was applied closes the dialog and
  // is raised here as the studio's system exception.
  int ShowModal();
  // The row of a theme name (any case; empty names "<none>"), or -1.
  int IndexOfTheme(const std::string& name) const;
  void Preview();

  QTreeWidget* ThemeTreeList() const { return list_; }
  TAmbrelButton* PreviewButton() const { return previewButton_; }
  TAmbrelButton* OKButton() const { return okButton_; }
  TAmbrelButton* CancelButton() const { return cancelButton_; }

  void done(int result) override;

protected:
  void showEvent(QShowEvent* event) override;

private:
  void fillList();
  void updateButtons();
  void accept() override;
  // Applies a theme on the page inside the preview state, the page window's updates off.
  void applyTheme(const std::string& theme);
  // Keeps the error for ShowModal and closes.
  void fail(const std::exception& error);

  QLabel* header_;
  QTreeWidget* list_;
  TAmbrelButton* previewButton_;
  TAmbrelButton* okButton_;
  TAmbrelButton* cancelButton_;
  TDialogConventions* conventions_;
  TBaseElement* page_ = nullptr;
  QWidget* pageWindow_ = nullptr;
  std::string originalTheme_;
  std::string chosenTheme_;
  bool readOnly_ = false;
  bool noSavedPosition_ = false;  // kept: without a saved place it centres on every show
  std::exception_ptr error_;
};

// The program's dialog, made on first use; its destruction clears it.
TThemeForm* ThemeForm();

}  // namespace qx
