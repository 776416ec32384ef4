#pragma once
// The results window of find in files ("Search Results..."): what was
// searched for, where and how, a Stop button while the search runs, and one
// row per file found, which opens on a double-click, Enter or the Open
// button. An MDI child of the main window; it frees itself when closed.

#include <QMdiSubWindow>
#include <functional>
#include <string>

class QCheckBox;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QTreeWidget;

namespace qx {

class TAmbrelStatusBar;
class TDocMessageTarget;

class TSearchResultsForm : public QMdiSubWindow {
  Q_OBJECT

public:
  // Frame: where the window-list commands of the system menu go.
  explicit TSearchResultsForm(TDocMessageTarget* frame, QWidget* parent = nullptr);

  // All rows deleted, Open disabled.
  void Clear();
  // The first line.
  void SetSearchText(const std::u16string& text);
  void SetEncodingLabel(const std::string& text);
  void SetCaseSensitive(bool on);
  void SetFolder(const std::string& folder);
  void SetSubFolders(bool on);
  void SetPattern(const std::string& pattern);
  void EnableStop();
  // A blank name adds nothing.
  void AddRow(const std::string& file, const std::string& size, const std::string& date, const std::string& encoding);
  // Stop disabled, status text cleared.
  void SearchFinished();
  void SetStatusText(const std::string& text);
  std::string StatusText() const;
  // The file of the focused row; empty without one.
  std::string FocusedFile() const;

  std::function<void()> OnStop;
  std::function<void(const std::string& file)> OnOpenFile;
  // The window is closing.
  std::function<void()> OnClosed;
  // Restored from maximised.
  std::function<void()> OnRestored;

  QTreeWidget* ResultList() const { return resultList_; }
  QPushButton* StopButton() const { return stopButton_; }
  QPushButton* OpenButton() const { return openButton_; }
  QLineEdit* SearchedBox() const { return searched_; }
  QLineEdit* FolderBox() const { return folder_; }
  QLineEdit* PatternBox() const { return pattern_; }
  QLabel* SubFoldersLabel() const { return subFolders_; }
  QCheckBox* CaseCheck() const { return case_; }
  TAmbrelStatusBar* StatusBar() const { return statusBar_; }

protected:
  void closeEvent(QCloseEvent* event) override;

private:
  void OpenFocused();
  void GoToFolder();

  TDocMessageTarget* frame_;
  QLineEdit* searched_;
  QLineEdit* pattern_;
  QLineEdit* folder_;
  QLabel* subFolders_;
  QCheckBox* case_;
  QLabel* fileType_;
  QPushButton* stopButton_;
  QPushButton* openButton_;
  QTreeWidget* resultList_;
  TAmbrelStatusBar* statusBar_;
  QMenu* filePopupMenu_;
};

}  // namespace qx
