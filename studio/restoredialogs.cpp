/*
 * Runs two dialogs that list what a folder on disk holds and let the user tick entries. In each
 * one a file finder fills a tree through callbacks, while a directory watch starts a short timer
 * whose expiry triggers a new search. The closing flag keeps late notifications from starting work
 * after a dialog is done, and showing the dialog clears it. The watch is set up before the finder
 * reads the folder, so a change made during the search is not missed. The site dialog carries
 * ticks and focus over to the new list, while the folder dialog builds its list afresh.
 */
#include "studio/restoredialogs.h"

#include <QFileInfo>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QPushButton>
#include <QScreen>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <algorithm>
#include <functional>
#include <set>

#include "foundation/dirwatch.h"
#include "foundation/nativepath.h"
#include "foundation/pathfuncs.h"
#include "foundation/qtstring.h"
#include "foundation/settings.h"
#include "foundation/strutils.h"
#include "studio/insertdialogs.h"
#include "uikit/filefinder.h"
#include "uikit/possaver.h"

namespace qx {

namespace {

// A burst of notifications gives one new search.
constexpr int kBurstMs = 150;

// An empty path is refused first, because Qt would otherwise be asked about an empty file name. A
// path that names a file also gives false.
bool IsFolderAt(const std::string& studioPath) {
  return !studioPath.empty() && QFileInfo(ToQString(ToNativePath(studioPath))).isDir();
}

void CentreOnScreen(QWidget* w) {
  const QScreen* screen = w->screen() ? w->screen() : QGuiApplication::primaryScreen();
  if (screen) w->move(screen->availableGeometry().center() - QPoint(w->width() / 2, w->height() / 2));
}

// The saver keeps a reference to the flag, so the caller must pass a member of the dialog and not
// a local variable. The handler is set before Loaded() so that a missing section can be reported
// during that call.
TEPosSaver* PosSaver(QWidget* owner, const char* section, bool& missing) {
  auto* saver = new TEPosSaver(owner);
  saver->SetIniName(GetPositionsIniPath());
  saver->SetIniSection(section);
  saver->OnSectionNotFound = [&missing](TEPosSaver*) { missing = true; };
  saver->Loaded();
  return saver;
}

// Shown: centred the first time when no position was saved, watching, and kept on the screen.
void PrepareShow(QDialog* dialog, bool& centreOnShow, const std::function<void()>& startWatching) {
  if (centreOnShow) {
    CentreOnScreen(dialog);
    // Cleared so that a later showing of the same dialog leaves it where the user moved it.
    centreOnShow = false;
  }
  startWatching();
  KeepDialogOnScreen(dialog);
}

// The entries of one folder, not below it.
TEFileFinder* NewFolderFinder(QObject* owner) {
  auto* finder = new TEFileFinder(owner);
  finder->SetMasks("*.*");
  finder->SetTypes({eftReadOnly, eftSystem, eftDirectory, eftArchive, eftNormal});
  finder->SetRecursive(false);
  return finder;
}

// The handler is dropped before Stop(), so a notification arriving while the watch shuts down
// cannot reach the dialog. Calling this without a watch does nothing.
void StopWatch(std::unique_ptr<TQXDirectoryWatch>& watch) {
  if (!watch) return;
  watch->OnChange = nullptr;
  watch->Stop();
  watch.reset();
}

std::unique_ptr<TQXDirectoryWatch> NewWatch(const std::string& folder, TChangeKind kind,
                                            std::function<void()> changed) {
  auto watch = std::make_unique<TQXDirectoryWatch>();
  watch->SetFolder(PathAppendBackslash(folder));
  watch->SetWatchSubtree(false);
  watch->SetNotifyFilter(ChangeKind(kind));
  // The callback is moved into the watch and lives as long as it. Both callers capture their
  // dialog, which is why each dialog stops its watch in its destructor.
  watch->OnChange = [changed = std::move(changed)](TQXDirectoryWatch*) { changed(); };
  watch->Resume();
  return watch;
}

}  // namespace

std::string FolderEntryName(const std::string& entry) {
  std::string name = Trim(entry);
  while (!name.empty() && name.back() == '\\') name = Trim(name.substr(0, name.size() - 1));
  const size_t cut = name.find_last_of("\\:");
  if (cut != std::string::npos) name = name.substr(cut + 1);
  return name;
}

// --- Restore site ----------------------------------------------------------------------------------

TDovaruVivaForm::TDovaruVivaForm(QWidget* parent) : QDialog(parent) {
  setObjectName("DovaruVivaForm");
  setWindowTitle("Restore site");
  setMinimumSize(240, 180);
  setSizeGripEnabled(true);
  auto* layout = new QVBoxLayout(this);
  tree_ = new QTreeWidget(this);
  tree_->setObjectName("dxTreeList");
  tree_->setColumnCount(2);
  tree_->header()->hide();
  tree_->setRootIsDecorated(false);
  tree_->setColumnHidden(1, true);
  layout->addWidget(tree_, 1);
  auto* row = new QHBoxLayout;
  row->addStretch(1);
  ok_ = new QPushButton("&OK", this);
  cancel_ = new QPushButton("&Cancel", this);
  ok_->setDefault(true);
  connect(ok_, &QPushButton::clicked, this, &QDialog::accept);
  connect(cancel_, &QPushButton::clicked, this, &QDialog::reject);
  row->addWidget(ok_);
  row->addWidget(cancel_);
  layout->addLayout(row);
  posSaver_ = PosSaver(this, "Dovaruviva", centreOnShow_);

  finder_ = NewFolderFinder(this);
  finder_->OnSearchStarting = [this](TEFileFinder*) { searchStarting(); };
  finder_->OnSearchFinished = [this](TEFileFinder*) { searchFinished(); };
  finder_->OnFileFound = [this](TEFileFinder*, const std::string& file, bool, bool, bool, bool, bool isVolumeID,
                                bool isDirectory, bool, std::int32_t, TDateTime) {
    // Folders and volume labels never become rows. The visible column shows the title only, and
    // the hidden one keeps the file name that rowFileName reads back.
    if (isDirectory || isVolumeID) return;
    auto* item = new QTreeWidgetItem(tree_);
    const std::string name = ExtractFileName(file);
    item->setText(0, ToQString(ExtractFileTitle(name)));
    item->setText(1, ToQString(name));
    item->setCheckState(0, Qt::Unchecked);
  };
  // Starting a running timer begins its interval again, so the search waits for a pause.
  // Notifications at 0, 100 and 200 ms give one search at 350 ms.
  restart_.setSingleShot(true);
  restart_.setInterval(kBurstMs);
  connect(&restart_, &QTimer::timeout, this, [this] { restartSearch(); });
}

// The finder is a child object and is deleted only by the base class, after this class's members
// are gone. Its callbacks capture this dialog, so they are removed before it is stopped.
TDovaruVivaForm::~TDovaruVivaForm() {
  closing_ = true;
  restart_.stop();
  finder_->OnSearchStarting = nullptr;
  finder_->OnSearchFinished = nullptr;
  finder_->OnFileFound = nullptr;
  finder_->Stop();
  stopWatcher();
}

void TDovaruVivaForm::SuspendSearch() {
  suspended_ = true;
  finder_->SetSuspended(true);
  stopWatcher();
}

// The folder is remembered even when it does not exist, but the finder then gets an empty path.
// StartWatching and restartSearch take an empty path as nothing to search.
void TDovaruVivaForm::SetSearchFolder(const std::string& folder) {
  stopWatcher();
  searchFolder_ = PathAppendBackslash(Trim(folder));
  if (IsFolderAt(searchFolder_)) {
    finder_->SetPath(searchFolder_);
    startWatcher();
  } else {
    finder_->SetPath("");
  }
}

void TDovaruVivaForm::SetFileMask(const std::string& mask) {
  // Checked before anything changes, so a mask that raises leaves the old mask and the running
  // watch as they were.
  CheckFilterText(mask);
  stopWatcher();
  finder_->SetMasks(mask);
  startWatcher();
}

// Names added through ExcludedNames() reach the finder only when they are copied here or in
// StartWatching. The suspended flag must be cleared first, because startWatcher refuses to work
// while it is set.
void TDovaruVivaForm::ResumeSearch() {
  suspended_ = false;
  finder_->Exclusions().Assign(excluded_);
  // Watched before it is read: a change during the search starts it again.
  startWatcher();
  finder_->SetSuspended(false);
}

bool TDovaruVivaForm::Execute() {
  closing_ = false;
  return exec() == QDialog::Accepted;
}

void TDovaruVivaForm::StartWatching() {
  // An earlier done() left this set, and startWatcher would return at once if it stayed so.
  closing_ = false;
  keptChecks_.clear();
  keptFocus_.clear();
  finder_->Exclusions().Assign(excluded_);
  startWatcher();
  if (!suspended_ && !finder_->Path().empty()) finder_->Start();
}

void TDovaruVivaForm::showEvent(QShowEvent* event) {
  PrepareShow(this, centreOnShow_, [this] { StartWatching(); });
  QDialog::showEvent(event);
}

void TDovaruVivaForm::done(int result) {
  // Set first, so a notification that arrives during the shutdown cannot start the timer again
  // after it was stopped.
  closing_ = true;
  restart_.stop();
  finder_->Stop();
  stopWatcher();
  QDialog::done(result);
}

// A waiting timer counts as searching too: the finder is idle during the pause, but a new search
// is already due.
bool TDovaruVivaForm::Searching() const {
  return finder_->Busy() || restart_.isActive();
}

void TDovaruVivaForm::restartSearch() {
  if (closing_ || suspended_ || finder_->Path().empty()) return;
  finder_->Stop();
  finder_->Start();
}

// Ticks and focus are read before the tree is cleared, since the rows are their only store.
// Painting stays off until searchFinished turns it on again, which avoids showing a half-filled
// list.
void TDovaruVivaForm::searchStarting() {
  keptChecks_ = GetCheckedNames();
  QTreeWidgetItem* focused = tree_->currentItem();
  keptFocus_ = focused ? rowFileName(focused) : std::string();
  tree_->setUpdatesEnabled(false);
  tree_->clear();
}

void TDovaruVivaForm::searchFinished() {
  ++searches_;
  // Rows are matched by name without regard to case, because the old items were deleted. A file
  // that has disappeared loses its tick, and a new one starts unticked.
  if (!keptChecks_.empty() || !keptFocus_.empty()) {
    for (int i = 0; i < tree_->topLevelItemCount(); ++i) {
      QTreeWidgetItem* row = tree_->topLevelItem(i);
      const std::string name = rowFileName(row);
      if (std::any_of(keptChecks_.begin(), keptChecks_.end(), [&](const std::string& k) { return SameText(k, name); }))
        row->setCheckState(0, Qt::Checked);
      if (!keptFocus_.empty() && SameText(name, keptFocus_)) tree_->setCurrentItem(row);
    }
  }
  tree_->setUpdatesEnabled(true);
}

// Joining the name to the folder and extracting it again reduces a row text that contains a path
// to its last part. The visible title serves only when the hidden column is empty.
std::string TDovaruVivaForm::rowFileName(QTreeWidgetItem* row) const {
  std::string text = FromQString(row->text(1));
  if (text.empty()) text = FromQString(row->text(0));
  return ExtractFileName(PathAppendBackslash(finder_->Path()) + text);
}

std::vector<std::string> TDovaruVivaForm::GetCheckedNames() const {
  // The set gives both the sorted order and the removal of equal names.
  std::set<std::string> names;
  for (int i = 0; i < tree_->topLevelItemCount(); ++i) {
    QTreeWidgetItem* row = tree_->topLevelItem(i);
    if (row->checkState(0) != Qt::Checked) continue;
    const std::string name = rowFileName(row);
    if (!name.empty()) names.insert(name);
  }
  return {names.begin(), names.end()};
}

std::vector<std::string> TDovaruVivaForm::RowNames() const {
  std::vector<std::string> out;
  for (int i = 0; i < tree_->topLevelItemCount(); ++i) out.push_back(rowFileName(tree_->topLevelItem(i)));
  return out;
}

void TDovaruVivaForm::startWatcher() {
  // Leaves an existing watch alone when it returns here; callers that need it gone call
  // stopWatcher themselves.
  if (closing_ || suspended_ || !IsFolderAt(searchFolder_)) return;
  stopWatcher();
  watch_ = NewWatch(searchFolder_, ckFileName, [this] {
    if (!closing_) restart_.start();
  });
}

void TDovaruVivaForm::stopWatcher() {
  StopWatch(watch_);
}

// --- Restore Folder --------------------------------------------------------------------------------

TRestoreFoldersForm::TRestoreFoldersForm(QWidget* parent) : QDialog(parent) {
  setObjectName("RestoreFoldersForm");
  setWindowTitle("Restore Folder");
  setMinimumSize(216, 170);
  setSizeGripEnabled(true);
  auto* layout = new QVBoxLayout(this);
  tree_ = new QTreeWidget(this);
  tree_->setObjectName("FolderTreeList");
  tree_->header()->hide();
  tree_->setRootIsDecorated(false);
  tree_->installEventFilter(this);
  connect(tree_, &QTreeWidget::itemDoubleClicked, this, [this](QTreeWidgetItem* row) { ToggleRow(row); });
  layout->addWidget(tree_, 1);
  auto* row = new QHBoxLayout;
  row->addStretch(1);
  auto* ok = new QPushButton("&OK", this);
  auto* cancel = new QPushButton("&Cancel", this);
  ok->setDefault(true);
  connect(ok, &QPushButton::clicked, this, &QDialog::accept);
  connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
  row->addWidget(ok);
  row->addWidget(cancel);
  layout->addLayout(row);
  posSaver_ = PosSaver(this, "RestoreFolder", centreOnShow_);

  finder_ = NewFolderFinder(this);
  finder_->OnFileFound = [this](TEFileFinder*, const std::string& file, bool, bool, bool, bool, bool, bool isDirectory,
                                bool, std::int32_t, TDateTime) {
    if (!isDirectory) return;
    std::string name = Trim(file);
    // A trailing dot and then a trailing backslash are taken off before the name is cut out. An
    // entry "C:\site\.." turns into "C:\site\." and then ".", which is rejected below. What ends
    // in a colon is a bare drive and has no folder name.
    if (!name.empty() && name.back() == '.') name = Trim(name.substr(0, name.size() - 1));
    if (!name.empty() && name.back() == '\\') name = Trim(name.substr(0, name.size() - 1));
    if (name.empty() || name.back() == ':') return;
    name = FolderEntryName(name);
    if (name.empty() || name == "." || name == "..") return;
    if (std::any_of(existing_.begin(), existing_.end(), [&](const std::string& e) { return SameText(e, name); }))
      return;
    auto* item = new QTreeWidgetItem(tree_);
    item->setText(0, ToQString(name));
    // Rows start ticked here, unlike in the site dialog, so accepting at once marks every listed
    // folder.
    item->setCheckState(0, Qt::Checked);
  };
  refresh_.setSingleShot(true);
  refresh_.setInterval(kBurstMs);
  connect(&refresh_, &QTimer::timeout, this, [this] { Refresh(); });
}

TRestoreFoldersForm::~TRestoreFoldersForm() {
  closing_ = true;
  refresh_.stop();
  finder_->OnFileFound = nullptr;
  finder_->Stop();
  stopWatcher();
}

// Only the call that brings the count from 1 to 0 refreshes, so nested pairs cost one search. A
// surplus call at 0 is ignored and cannot make the count negative.
void TRestoreFoldersForm::EndUpdate() {
  if (updateCount_ > 0 && --updateCount_ == 0) Refresh();
}

void TRestoreFoldersForm::SetFolder(const std::string& folder) {
  if (folder == folder_) return;
  folder_ = PathAppendBackslash(Trim(folder));
  Refresh();
}

void TRestoreFoldersForm::SetExistingFolders(const std::vector<std::string>& folders) {
  existing_ = folders;
  Refresh();
}

void TRestoreFoldersForm::Refresh() {
  if (updateCount_ > 0) return;
  // The running search is stopped before the rows go, so that it cannot add entries of the old
  // folder to the new list.
  finder_->Stop();
  tree_->clear();
  // Watched before it is read: a change during the search reads it again.
  startWatcher();
  if (IsFolderAt(folder_)) {
    std::vector<std::string> names;
    // Entries may be full paths, but the finder callback compares bare names, so they are reduced
    // before the search starts. Repeating this on each refresh is harmless: "C:\site\img" becomes
    // "img", and "img" stays "img".
    for (const std::string& e : existing_) {
      const std::string n = FolderEntryName(e);
      if (!n.empty()) names.push_back(n);
    }
    std::sort(names.begin(), names.end());
    existing_ = names;
    finder_->SetPath(folder_);
    finder_->Start();
  }
}

bool TRestoreFoldersForm::Execute() {
  closing_ = false;
  return exec() == QDialog::Accepted;
}

void TRestoreFoldersForm::StartWatching() {
  closing_ = false;
  startWatcher();
}

void TRestoreFoldersForm::showEvent(QShowEvent* event) {
  PrepareShow(this, centreOnShow_, [this] { StartWatching(); });
  QDialog::showEvent(event);
}

void TRestoreFoldersForm::done(int result) {
  closing_ = true;
  refresh_.stop();
  stopWatcher();
  QDialog::done(result);
}

bool TRestoreFoldersForm::Searching() const {
  return finder_->Busy() || refresh_.isActive();
}

bool TRestoreFoldersForm::eventFilter(QObject* watched, QEvent* event) {
  if (watched == tree_ && event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Space) {
    ToggleRow(tree_->currentItem());
    // Reporting the key as handled keeps the tree from toggling the same row a second time.
    return true;
  }
  return QDialog::eventFilter(watched, event);
}

void TRestoreFoldersForm::ToggleRow(QTreeWidgetItem* row) {
  if (!row) return;
  row->setCheckState(0, row->checkState(0) == Qt::Checked ? Qt::Unchecked : Qt::Checked);
}

std::vector<std::string> TRestoreFoldersForm::GetMarkedFolders() const {
  std::vector<std::string> out;
  for (int i = 0; i < tree_->topLevelItemCount(); ++i)
    if (tree_->topLevelItem(i)->checkState(0) == Qt::Checked)
      out.push_back(FromQString(tree_->topLevelItem(i)->text(0)));
  return out;
}

std::vector<std::string> TRestoreFoldersForm::RowNames() const {
  std::vector<std::string> out;
  for (int i = 0; i < tree_->topLevelItemCount(); ++i) out.push_back(FromQString(tree_->topLevelItem(i)->text(0)));
  return out;
}

void TRestoreFoldersForm::startWatcher() {
  if (closing_) return;
  // Stopped before the folder is tested, so a folder that has vanished leaves no old watch behind.
  stopWatcher();
  if (!IsFolderAt(folder_)) return;
  watch_ = NewWatch(folder_, ckDirName, [this] {
    if (!closing_) refresh_.start();
  });
}

void TRestoreFoldersForm::stopWatcher() {
  StopWatch(watch_);
}

}  // namespace qx
