#pragma once
// The find dialog of the editor ("Find & Replace Text"): three tabs (find,
// replace, find in files) over one find box, the replace box and the two
// pages of options. The main window keeps one for the whole run, fills it
// before each show and takes the search settings from it after OK; the
// studio's code editors use its find and replace tabs the same way.

#include <QDialog>
#include <QLineEdit>
#include <string>

class QCheckBox;
class QComboBox;
class QLabel;
class QPushButton;
class QStackedWidget;

namespace qx {

class TEPosSaver;
class TmacTabset;

enum TFindTab : int { ftFind = 0, ftReplace = 1, ftFindInFiles = 2 };

// The masks proposed for find in files.
inline constexpr const char* DefaultFindPattern = "*.xml; *.xsl; *.qx*";

// What the main window keeps of the last confirmed search.
struct TSearchSettings {
  int Tab = ftFind;
  std::u16string FindText;
  std::u16string ReplaceText;
  bool Forward = true;
  bool FromStart = true;
  bool CaseSensitive = false;
  bool WholeWords = false;
  bool PromptOnReplace = false;
  bool IsReplace = false;
  std::string Folder;  // studio notation
  bool IncludeSubFolders = true;
  std::string Pattern = "*.*";
};

// The find and replace boxes: one line; a paste takes the clipboard's first
// line only, Enter inserts nothing, Ctrl+Shift+Z redoes.
class TOneLineEdit : public QLineEdit {
  Q_OBJECT

public:
  explicit TOneLineEdit(QWidget* parent = nullptr);
  // The text up to the first CR or LF.
  static QString FirstLine(const QString& text);

protected:
  void keyPressEvent(QKeyEvent* event) override;
};

class TFindReplaceForm : public QDialog {
  Q_OBJECT

public:
  // PositionsFile keeps the dialog's place; empty: the editor's positions file.
  explicit TFindReplaceForm(QWidget* parent = nullptr, const std::string& positionsFile = {});

  // Only the first line is taken.
  void SetFindText(const std::u16string& text);
  void SetReplaceText(const std::u16string& text);
  void SetFolder(const std::string& folder);
  void SetPattern(const std::string& pattern);
  // Shows the tabs that go with it, selects it and sets up its page.
  void ShowTab(int tab);

  // The settings as they stand.
  int Tab() const;
  std::u16string FindText() const;
  // Empty unless the replace box shows.
  std::u16string ReplaceText() const;
  bool Forward() const;
  bool FromStart() const;
  bool CaseSensitive() const;
  bool WholeWords() const;
  bool PromptOnReplace() const;
  bool IsReplace() const { return Tab() == ftReplace; }
  std::string Folder() const;
  bool IncludeSubFolders() const;
  // Without surrounding blanks; "*.*" when empty.
  std::string Pattern() const;
  TSearchSettings Settings() const;
  // Keeps the position before it closes.
  void done(int result) override;

  // Parts the tests drive.
  TmacTabset* Tabset() const { return tabset_; }
  TOneLineEdit* FindMemo() const { return findMemo_; }
  TOneLineEdit* ReplaceMemo() const { return replaceMemo_; }
  QComboBox* DirectionBox() const { return direction_; }
  QCheckBox* CaseCheck() const { return caseCheck_; }
  QCheckBox* FilesCaseCheck() const { return filesCaseCheck_; }
  QCheckBox* WholeWordsCheck() const { return wholeWords_; }
  QCheckBox* PromptCheck() const { return prompt_; }
  QLineEdit* PatternEdit() const { return pattern_; }
  QLineEdit* FolderEdit() const { return folder_; }
  QCheckBox* SubFoldersCheck() const { return subFolders_; }
  QPushButton* OkButton() const { return ok_; }

protected:
  void showEvent(QShowEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

private:
  void SetUpPage(int tab);
  void UpdateOk(int tab);
  void StepTab(int step);
  void Browse();

  TmacTabset* tabset_;
  TOneLineEdit* findMemo_;
  QLabel* replaceLabel_;
  TOneLineEdit* replaceMemo_;
  QStackedWidget* pages_;
  QComboBox* direction_;
  QCheckBox* caseCheck_;
  QCheckBox* wholeWords_;
  QCheckBox* prompt_;
  QCheckBox* filesCaseCheck_;
  QLineEdit* pattern_;
  QLineEdit* folder_;
  QCheckBox* subFolders_;
  QPushButton* ok_;
  TEPosSaver* posSaver_;
};

}  // namespace qx
