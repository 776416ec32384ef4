#pragma once
// "Restore site" lists the site files of the project folder that the project
// does not hold, "Restore Folder" the sub-folders of a site or folder that
// it does not hold. Both read the disk with the threaded file finder and
// read it again whenever a watcher sees names change in the folder; ticks
// and the focused row of "Restore site" survive a new search.

#include <QDialog>
#include <QTimer>
#include <memory>
#include <string>
#include <vector>

class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;

namespace qx {

class TEFileFinder;
class TEPosSaver;
class TQXDirectoryWatch;

class TDovaruVivaForm : public QDialog {
  Q_OBJECT
public:
  explicit TDovaruVivaForm(QWidget* parent = nullptr);
  ~TDovaruVivaForm() override;

  void SuspendSearch();
  void SetSearchFolder(const std::string& folder);
  // A mask with "/" or ":" raises EqxSafeException.
  void SetFileMask(const std::string& mask);
  // Names or full paths the search never reports.
  std::vector<std::string>& ExcludedNames() { return excluded_; }
  void ResumeSearch();
  bool Execute();
  // File names (with extension) of the ticked rows, sorted, without duplicates.
  std::vector<std::string> GetCheckedNames() const;

  QTreeWidget* Tree() const { return tree_; }
  TEFileFinder* Finder() const { return finder_; }
  // File names of the rows, in their order.
  std::vector<std::string> RowNames() const;
  // How many searches have run (for tests).
  int Searches() const { return searches_; }
  bool Searching() const;
  const std::string& SearchFolder() const { return searchFolder_; }
  // What a showing does: the search starts and the watch follows the folder.
  void StartWatching();

protected:
  void showEvent(QShowEvent* event) override;
  void done(int result) override;

private:
  void restartSearch();
  void searchStarting();
  void searchFinished();
  void startWatcher();
  void stopWatcher();
  std::string rowFileName(QTreeWidgetItem* row) const;

  QTreeWidget* tree_ = nullptr;
  QPushButton* ok_ = nullptr;
  QPushButton* cancel_ = nullptr;
  TEFileFinder* finder_ = nullptr;
  TEPosSaver* posSaver_ = nullptr;
  std::unique_ptr<TQXDirectoryWatch> watch_;
  // Notifications come in bursts; one search follows a burst.
  QTimer restart_;
  std::string searchFolder_;
  std::vector<std::string> excluded_;
  std::vector<std::string> keptChecks_;
  std::string keptFocus_;
  int searches_ = 0;
  bool closing_ = false;
  bool centreOnShow_ = false;
  bool suspended_ = false;
};

class TRestoreFoldersForm : public QDialog {
  Q_OBJECT
public:
  explicit TRestoreFoldersForm(QWidget* parent = nullptr);
  ~TRestoreFoldersForm() override;

  void BeginUpdate() { ++updateCount_; }
  void EndUpdate();
  void SetFolder(const std::string& folder);
  void SetExistingFolders(const std::vector<std::string>& folders);
  bool Execute();
  // The names of the marked rows, in tree order.
  std::vector<std::string> GetMarkedFolders() const;

  QTreeWidget* Tree() const { return tree_; }
  std::vector<std::string> RowNames() const;
  void ToggleRow(QTreeWidgetItem* row);
  bool Searching() const;
  void StartWatching();
  void Refresh();

protected:
  void showEvent(QShowEvent* event) override;
  void done(int result) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

private:
  void startWatcher();
  void stopWatcher();

  QTreeWidget* tree_ = nullptr;
  TEFileFinder* finder_ = nullptr;
  TEPosSaver* posSaver_ = nullptr;
  std::unique_ptr<TQXDirectoryWatch> watch_;
  QTimer refresh_;
  std::string folder_;
  std::vector<std::string> existing_;
  int updateCount_ = 0;
  bool closing_ = false;
  bool centreOnShow_ = false;
};

// An existing-folder entry reduced to the name the list compares: blanks
// and a trailing backslash gone, the last path component with its dots.
std::string FolderEntryName(const std::string& entry);

}  // namespace qx
