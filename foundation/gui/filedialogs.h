#pragma once
// Open, save and folder dialogs that remember, per purpose, the folder in
// which the user last chose a file: the folder is kept in the "Recent
// Locations" section of main.ini under a key made from the dialog's title and
// filter. Filters are pairs of description and mask joined by "|"; paths are
// in the studio's notation. And the base of the studio's dialogs.

#include <QDialog>
#include <QStringList>
#include <string>
#include <vector>

class QFileDialog;

namespace qx {

// CRC-32 key of Title followed by Filter (the folder picker passes no filter).
std::string RecentLocationKey(const std::string& title, const std::string& filter = "");
// InitialDir when it is given, else the folder remembered under Key.
std::string GetRecentLocation(const std::string& key, const std::string& initialDir);
void SaveRecentLocation(const std::string& key, const std::string& folder);

// Each answers true when the user chose; the remembered folder is then the
// chosen file's. Owner nil means the active window.
bool OpenFileDialog(const std::string& filter, const std::string& initialDir, const std::string& title, QWidget* owner,
                    std::string& fileName);
bool SaveFileDialog(const std::string& filter, const std::string& initialDir, const std::string& title, QWidget* owner,
                    std::string& fileName);
// OpenFileDialog that remembers nothing: InitialDir, or the dialog's own
// choice when it is empty.
bool OpenFileDialogNoMemory(const std::string& filter, const std::string& initialDir, const std::string& title,
                            QWidget* owner, std::string& fileName);
// The filter as the name filters of a QFileDialog.
QStringList FileDialogNameFilters(const std::string& filter);
// Qt's own dialog opens small, its name column too narrow for names and its
// other columns cut at their captions; this widens the dialog and its columns.
void FitFileDialogColumns(QFileDialog& dialog);
// Multiple selection; Files gets the full paths.
bool OpenFilesDialog(const std::string& filter, const std::string& initialDir, const std::string& title, QWidget* owner,
                     std::vector<std::string>& files);
// Folder gets the chosen folder with "\", or the starting folder when the user cancels.
bool SelectFolderDialog(const std::string& initialDir, const std::string& title, std::string& folder, QWidget* owner);

std::string ReplaceChar(const std::string& text, char from, char to);

// The base of the studio's dialogs: a dialog that is not scaled lays its
// children out again once it is built.
class TUnscaledForm : public QDialog {
public:
  explicit TUnscaledForm(QWidget* parent = nullptr) : QDialog(parent) {}
  bool Scaled() const { return scaled_; }
  void SetScaled(bool v) { scaled_ = v; }
  // Called by a dialog once it has created its children.
  virtual void Loaded();

private:
  bool scaled_ = true;
};

}  // namespace qx
