#pragma once
// Themes: folders under the library's "thm" folder holding element
// definitions saved from pages (".qxth", laid out like the definitions under
// "\cpn"). "Save in theme..." lists the themes, makes a new one through the
// "New" dialog and writes the chosen element, or the page, into a theme.

#include <string>

#include "foundation/gui/filedialogs.h"

class QLineEdit;
class QToolButton;
class QTreeWidget;

namespace qx {

class TAmbrelButton;
class TAmbrelControlSizer;
class TBaseElement;
class TMainForm;
class TOMNode;

class TNewThemeForm : public TUnscaledForm {
public:
  explicit TNewThemeForm(QWidget* parent = nullptr);

  // Shows the dialog modally; whether it closed with OK.
  bool Execute();
  // The name without surrounding blanks.
  std::string GetThemeName() const;

  QLineEdit* ThemeEdit() const { return edit_; }
  TAmbrelButton* OKButton() const { return ok_; }
  TAmbrelButton* CancelButton() const { return cancel_; }

protected:
  void showEvent(QShowEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

private:
  QLineEdit* edit_;
  TAmbrelButton* ok_;
  TAmbrelButton* cancel_;
  bool centre_ = false;
};

class TSaveAsThemeForm : public TUnscaledForm {
public:
  explicit TSaveAsThemeForm(QWidget* parent = nullptr);
  ~TSaveAsThemeForm() override;

  // The element (or page) to save; a designer control's element is taken.
  void SetElement(TOMNode* element);
  TBaseElement* Element() const { return element_; }
  bool IsBaseInstance() const { return isBaseInstance_; }

  // "Create new theme": asks for a name, checks it and makes the folder.
  void AddButtonClick();
  // The checks and the save of closing with OK; false keeps the dialog open.
  bool SaveElement();
  void FillThemeList();

  QLineEdit* ElementEdit() const { return elementEdit_; }
  QTreeWidget* ThemesTreeList() const { return themes_; }
  QToolButton* AddButton() const { return add_; }
  TAmbrelButton* OKButton() const { return ok_; }
  TAmbrelButton* CancelButton() const { return cancel_; }

  void done(int result) override;

protected:
  void showEvent(QShowEvent* event) override;

private:
  TBaseElement* element_ = nullptr;
  bool isBaseInstance_ = true;
  bool centre_ = false;
  QLineEdit* elementEdit_;
  QTreeWidget* themes_;
  QToolButton* add_;
  TAmbrelButton* ok_;
  TAmbrelButton* cancel_;
  TAmbrelControlSizer* sizer_;
};

// The dialogs, made on first use and kept.
TSaveAsThemeForm& SaveAsThemeForm();
TNewThemeForm& NewThemeForm();
// Frees both (the program's end and tests).
void FreeThemeDialogs();

// The target of a definition path in Theme: "\cpn\...\X.qxel" becomes
// "\thm\<theme>\...\X.qxth"; any other path stays. Empty when "\cpn" has nothing after it.
std::string ThemeTargetPath(const std::string& elementPath, const std::string& theme);

// The main window's "Save Element in Theme..." command.
void SaveElementInTheme(TMainForm& form);

}  // namespace qx
