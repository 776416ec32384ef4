/*
 * Shows Qt's own file and folder dialogs and remembers the folder of the last accepted choice. The
 * open and save calls that remember go through runAndRemember, which settles the start folder,
 * lets runFileDialog show the dialog and stores the new folder only after an accepted choice.
 * Paths are made native just before Qt gets them and are turned back into the studio's notation
 * when Qt returns them. The remembered folders live in the ini file; this code keeps no state
 * between calls.
 */
#include "foundation/gui/filedialogs.h"

#include <QApplication>
#include <QFileDialog>
#include <QFileInfo>
#include <QFontMetrics>
#include <QHeaderView>
#include <QLayout>
#include <QTreeView>
#include <algorithm>

#include "foundation/nativepath.h"
#include "foundation/qtstring.h"
#include "foundation/settings.h"
#include "foundation/sysutils.h"

namespace qx {

namespace {

const char* const kSection = "Recent Locations";

// "Pages|*.qxpa|All|*.*" -> "Pages (*.qxpa)", "All (*.*)"; a mask may hold
// several patterns separated by ";".
QStringList nameFilters(const std::string& filter) {
  QStringList parts = ToQString(filter).split('|');
  QStringList out;
  // A last description without a mask is dropped: "Pages|*.qxpa|All" gives just "Pages (*.qxpa)".
  // An empty filter splits into one empty part and gives an empty list.
  for (int i = 0; i + 1 < parts.size(); i += 2) {
    QStringList masks = parts[i + 1].split(';', Qt::SkipEmptyParts);
    for (QString& m : masks) m = m.trimmed();
    // Qt wants the patterns separated by blanks: "Pics|*.png; *.jpg" becomes "Pics (*.png *.jpg)".
    out << parts[i].trimmed() + " (" + masks.join(' ') + ")";
  }
  return out;
}

std::string studioFolderOf(const QString& nativeFile) {
  std::string folder = FromNativePath(FromQString(QFileInfo(nativeFile).absolutePath()));
  // The path of a root may already end in a backslash; the test keeps it from getting a second
  // one.
  if (folder.empty() || folder.back() != '\\') folder += '\\';
  return folder;
}

// Runs the dialog; FileName (in) names the proposed file, Files (out) takes a
// multiple selection.
bool runFileDialog(const std::string& filter, const std::string& initialDir, const std::string& title, QWidget* owner,
                   std::vector<std::string>* files, bool isOpen, std::string& fileName) {
  QFileDialog dialog(owner ? owner : QApplication::activeWindow());
  // Qt's own dialog: the same on every desktop, and driven by the tests.
  dialog.setOption(QFileDialog::DontUseNativeDialog);
  // A save asks before it replaces a file (Qt's own question).
  dialog.setAcceptMode(isOpen ? QFileDialog::AcceptOpen : QFileDialog::AcceptSave);
  // The list only matters when opening. A save takes a name that need not exist yet, an open takes
  // one existing file, or several when the caller passed a list.
  dialog.setFileMode(!isOpen ? QFileDialog::AnyFile : files ? QFileDialog::ExistingFiles : QFileDialog::ExistingFile);
  if (!title.empty()) dialog.setWindowTitle(ToQString(title));
  if (!initialDir.empty()) dialog.setDirectory(ToQString(ToNativePath(initialDir)));
  const QStringList filters = nameFilters(filter);
  if (!filters.isEmpty()) dialog.setNameFilters(filters);
  // Comes after setDirectory: a proposed name with a full path moves the dialog to its own folder,
  // a bare name stays in the folder just set.
  if (!fileName.empty()) dialog.selectFile(ToQString(ToNativePath(fileName)));
  FitFileDialogColumns(dialog);
  // A cancel returns before fileName or files is touched, so the caller keeps the old values.
  if (dialog.exec() != QDialog::Accepted) return false;
  const QStringList chosen = dialog.selectedFiles();
  if (chosen.isEmpty()) return false;
  fileName = FromNativePath(FromQString(chosen.front()));
  if (files)
    for (const QString& f : chosen) files->push_back(FromNativePath(FromQString(f)));
  return true;
}

bool runAndRemember(const std::string& filter, const std::string& initialDir, const std::string& title, QWidget* owner,
                    std::vector<std::string>* files, bool isOpen, std::string& fileName) {
  const std::string key = RecentLocationKey(title, filter);
  // A start folder given by the caller wins over the remembered one, yet an accepted choice still
  // replaces what is remembered.
  if (!runFileDialog(filter, GetRecentLocation(key, initialDir), title, owner, files, isOpen, fileName)) return false;
  SaveRecentLocation(key, studioFolderOf(ToQString(ToNativePath(fileName))));
  return true;
}

}  // namespace

std::string RecentLocationKey(const std::string& title, const std::string& filter) {
  // The key names the ini entry, so it has to come out the same in every run; another formula
  // would lose the folders remembered so far.
  return StringCrc32Hex(title + filter);
}

std::string GetRecentLocation(const std::string& key, const std::string& initialDir) {
  // An entry not yet written reads as empty, which the dialogs take as "set no folder" and leave
  // the start to Qt.
  return initialDir.empty() ? ReadIniString(kSection, key, "") : initialDir;
}

void SaveRecentLocation(const std::string& key, const std::string& folder) {
  WriteIniString(kSection, key, folder);
}

bool OpenFileDialog(const std::string& filter, const std::string& initialDir, const std::string& title, QWidget* owner,
                    std::string& fileName) {
  return runAndRemember(filter, initialDir, title, owner, nullptr, true, fileName);
}

bool SaveFileDialog(const std::string& filter, const std::string& initialDir, const std::string& title, QWidget* owner,
                    std::string& fileName) {
  return runAndRemember(filter, initialDir, title, owner, nullptr, false, fileName);
}

bool OpenFileDialogNoMemory(const std::string& filter, const std::string& initialDir, const std::string& title,
                            QWidget* owner, std::string& fileName) {
  return runFileDialog(filter, initialDir, title, owner, nullptr, true, fileName);
}

void FitFileDialogColumns(QFileDialog& dialog) {
  dialog.resize(std::max(dialog.width(), 800), std::max(dialog.height(), 500));
  // The name Qt gives the detail view inside its own dialog. Without such a view only the dialog's
  // size is changed.
  auto* tree = dialog.findChild<QTreeView*>("treeView");
  if (!tree) return;
  QHeaderView* header = tree->header();
  // Room for about 40 characters: at an average width of 7 pixels the name column gets at least
  // 280.
  header->resizeSection(0, std::max(header->sectionSize(0), QFontMetrics(tree->font()).averageCharWidth() * 40));
  // The cast below is needed because QTreeView declares sizeHintForColumn protected while its base
  // has it public; the virtual call still reaches the tree's version.
  for (int i = 1; i < header->count(); ++i) {
    // Wide enough now for the caption, and later for what the rows hold.
    header->resizeSection(i, std::max({header->sectionSize(i), header->sectionSizeHint(i),
                                       static_cast<const QAbstractItemView*>(tree)->sizeHintForColumn(i)}));
    header->setSectionResizeMode(i, QHeaderView::ResizeToContents);
  }
}

QStringList FileDialogNameFilters(const std::string& filter) {
  return nameFilters(filter);
}

bool OpenFilesDialog(const std::string& filter, const std::string& initialDir, const std::string& title, QWidget* owner,
                     std::vector<std::string>& files) {
  // Starts empty, so no file is proposed; afterwards it holds the first chosen file, from which
  // runAndRemember takes the folder.
  std::string first;
  return runAndRemember(filter, initialDir, title, owner, &files, true, first);
}

bool SelectFolderDialog(const std::string& initialDir, const std::string& title, std::string& folder, QWidget* owner) {
  const std::string key = RecentLocationKey(title);
  const std::string start = GetRecentLocation(key, initialDir);
  QFileDialog dialog(owner ? owner : QApplication::activeWindow());
  dialog.setOption(QFileDialog::DontUseNativeDialog);
  dialog.setOption(QFileDialog::ShowDirsOnly);
  dialog.setFileMode(QFileDialog::Directory);
  if (!title.empty()) dialog.setWindowTitle(ToQString(title));
  if (!start.empty()) dialog.setDirectory(ToQString(ToNativePath(start)));
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) {
    folder = start;
    return false;
  }
  folder = FromNativePath(FromQString(QFileInfo(dialog.selectedFiles().front()).absoluteFilePath()));
  if (folder.empty() || folder.back() != '\\') folder += '\\';
  SaveRecentLocation(key, folder);
  return true;
}

std::string ReplaceChar(const std::string& text, char from, char to) {
  std::string s = text;
  for (char& c : s)
    if (c == from) c = to;
  return s;
}

void TUnscaledForm::Loaded() {
  // scaled_ starts as true, so a dialog that wants this second layout must call SetScaled(false)
  // before Loaded.
  if (scaled_ || !layout()) return;
  // Style and font must be applied first, since the size hints depend on them; then the cached
  // hints are dropped and the layout is computed at once instead of at the next event.
  ensurePolished();
  layout()->invalidate();
  layout()->activate();
}

}  // namespace qx
