/*
 * Builds the file pickers and the folder prompt, whose choices stay in their widgets and are read
 * after Execute returns. In the file pickers the setters for folder, mask and exclusions end in
 * Refresh, which reads the folder again and rebuilds the list; the restore and insert forms differ
 * in default mask, hidden files and how they turn the list into a result. Bringing files copies
 * them into the shown folder and then refreshes. The folder prompt keeps two check boxes opposite
 * to each other through choose, while updateOk follows the text that counts. Either kind is
 * centred at its first showing when its position section was not found.
 */
#include "studio/insertdialogs.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QProgressDialog>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>
#include <algorithm>
#include <set>

#include "controller/controllermessages.h"
#include "controller/membership.h"
#include "foundation/exceptions.h"
#include "foundation/format.h"
#include "foundation/gui/filedialogs.h"
#include "foundation/nativepath.h"
#include "foundation/pathfuncs.h"
#include "foundation/qtstring.h"
#include "foundation/settings.h"
#include "foundation/strutils.h"
#include "uikit/possaver.h"

namespace qx {

// --- exclude filter --------------------------------------------------------------------------------

TExcludeFilter ParseExcludeFilter(const std::string& text) {
  // "*.bak;tmp*old" becomes {".bak"} and {"tmp", "old"}. Blanks are not trimmed, so a space after
  // a semicolon belongs to the pattern that follows it.
  TExcludeFilter filter;
  size_t start = 0;
  while (start <= text.size()) {
    size_t end = text.find(';', start);
    // With the end set to the text's size, start becomes size + 1 after the last pattern, which
    // ends the loop. A trailing semicolon costs one more round with an empty pattern, which is
    // skipped.
    if (end == std::string::npos) end = text.size();
    const std::string pattern = text.substr(start, end - start);
    if (!pattern.empty()) {
      std::vector<std::string> parts;
      size_t p = 0;
      while (p <= pattern.size()) {
        size_t star = pattern.find('*', p);
        if (star == std::string::npos) star = pattern.size();
        if (star > p) parts.push_back(pattern.substr(p, star - p));
        p = star + 1;
      }
      // A pattern of stars alone has no parts and is dropped. An empty parts list would pass the
      // test in IsExcludedByFilter for any name and so hide the whole folder.
      if (!parts.empty()) filter.push_back(std::move(parts));
    }
    start = end + 1;
  }
  return filter;
}

// The parts are not tied to the start or end of the name, and case counts: the part ".bak"
// excludes "a.bak" and "a.bak.txt" but not "A.BAK". One matching pattern is enough.
bool IsExcludedByFilter(const std::string& name, const TExcludeFilter& filter) {
  for (const auto& parts : filter) {
    bool all = true;
    size_t previous = 0;
    bool first = true;
    for (const std::string& part : parts) {
      const size_t at = name.find(part);
      // For the parts "tmp" and "old", "tmp_old.txt" gives positions 0 and 4 and is excluded;
      // "old_tmp.txt" gives 4 and then 0 and stays. Only the starts are compared, so two parts may
      // overlap in the name.
      if (at == std::string::npos || (!first && at <= previous)) {
        all = false;
        break;
      }
      previous = at;
      first = false;
    }
    if (all) return true;
  }
  return false;
}

void CheckFilterText(const std::string& text) {
  if (text.find_first_of("/:") != std::string::npos)
    throw EqxSafeException("Filters cannot include \"/,:\" charactes.");
}

void KeepDialogOnScreen(QWidget* dialog) {
  const QScreen* screen = dialog->screen() ? dialog->screen() : QGuiApplication::primaryScreen();
  if (!screen) return;
  const QRect area = screen->geometry();
  QPoint p = dialog->pos();
  // On a screen 1080 high, a top at 1060 moves to 980, since 1060 + 30 is past 1080; a top at 1050
  // just fits and stays. The width works the same way with a margin of 50.
  if (area.height() < p.y() + 30) p.setY(area.height() - 100);
  if (area.width() < p.x() + 50) p.setX(area.width() - 100);
  if (p != dialog->pos()) dialog->move(p);
}

namespace {

// Uses the available area, which leaves out panels and docks where the platform reports them. The
// dialog's current size counts, so a resize has to come before this call.
void Centre(QWidget* dialog) {
  const QScreen* screen = dialog->screen() ? dialog->screen() : QGuiApplication::primaryScreen();
  if (!screen) return;
  const QRect area = screen->availableGeometry();
  dialog->move(area.center() - QPoint(dialog->width() / 2, dialog->height() / 2));
}

// The callback keeps a reference to the caller's flag, so the flag must live as long as the
// callback can run; both callers pass a member of the dialog that owns the saver.
TEPosSaver* MakePosSaver(QWidget* owner, const char* section, bool& missing) {
  auto* saver = new TEPosSaver(owner);
  saver->SetIniName(GetPositionsIniPath());
  saver->SetIniSection(section);
  // Set before Loaded, so that it is already in place if the section turns out to be absent there.
  saver->OnSectionNotFound = [&missing](TEPosSaver*) { missing = true; };
  saver->Loaded();
  return saver;
}

// "*.a; *.b" gives "*.a" and "*.b": unlike the exclude filter, blanks around a mask are trimmed.
std::vector<std::string> Masks(const std::string& mask) {
  std::vector<std::string> out;
  for (const QString& m : ToQString(mask).split(';', Qt::SkipEmptyParts)) out.push_back(FromQString(m.trimmed()));
  return out;
}

bool Listed(const std::vector<std::string>& names, const std::string& name) {
  return std::any_of(names.begin(), names.end(), [&](const std::string& n) { return SamePathText(n, name); });
}

}  // namespace

// --- the file lists --------------------------------------------------------------------------------

TFolderFilesForm::TFolderFilesForm(QWidget* parent, const char* objectName, const char* section,
                                   const char* defaultMask, bool showHidden)
    : QDialog(parent), defaultMask_(defaultMask), showHidden_(showHidden) {
  setObjectName(objectName);
  // F1 finds the window by this name among the help's bookmarks.
  setProperty("HelpContext", 1);
  setMinimumSize(260, 200);
  auto* layout = new QVBoxLayout(this);
  list_ = new QListWidget(this);
  list_->setObjectName("FileList");
  list_->setSelectionMode(QAbstractItemView::ExtendedSelection);
  list_->setDragEnabled(false);
  list_->setFrameShape(QFrame::NoFrame);
  // Routes the list's key presses through eventFilter, which recognises them by comparing the
  // watched object with list_.
  list_->installEventFilter(this);
  connect(list_, &QListWidget::itemDoubleClicked, this, [] { QApplication::processEvents(); });
  layout->addWidget(list_, 1);
  auto* buttons = new QHBoxLayout;
  selectAll_ = new QCheckBox("Select / Deselect All", this);
  // Only a change of the box runs this, so ticking single files by hand leaves the box as it was.
  connect(selectAll_, &QCheckBox::toggled, this, [this](bool on) {
    for (int i = 0; i < list_->count(); ++i) list_->item(i)->setCheckState(on ? Qt::Checked : Qt::Unchecked);
  });
  buttons->addWidget(selectAll_);
  buttons->addStretch(1);
  layout->addLayout(buttons);
  auto* row = new QHBoxLayout;
  row->addStretch(1);
  ok_ = new QPushButton(this);
  cancel_ = new QPushButton(this);
  ok_->setDefault(true);
  connect(ok_, &QPushButton::clicked, this, &QDialog::accept);
  connect(cancel_, &QPushButton::clicked, this, &QDialog::reject);
  row->addWidget(ok_);
  row->addWidget(cancel_);
  layout->addLayout(row);
  // Sets centreOnShow_ when there is no stored section; showEvent acts on it later, once the
  // dialog has its final size.
  posSaver_ = MakePosSaver(this, section, centreOnShow_);
}

void TFolderFilesForm::SetExcludedNames(const std::vector<std::string>& names) {
  std::vector<std::string> sorted = names;
  // std::unique drops only neighbouring duplicates, so the sort ignores case to bring spellings
  // that differ only in case next to each other.
  std::sort(sorted.begin(), sorted.end(),
            [](const std::string& a, const std::string& b) { return LowerCase(a) < LowerCase(b); });
  sorted.erase(std::unique(sorted.begin(), sorted.end(),
                           [](const std::string& a, const std::string& b) { return SamePathText(a, b); }),
               sorted.end());
  excluded_ = std::move(sorted);
  Refresh();
}

// The folder is kept with a trailing backslash, and BringFiles relies on that when it appends a
// file name to it. On failure the former folder and its list stay as they are.
bool TFolderFilesForm::SetFolder(const std::string& folder) {
  const std::string f = PathAppendBackslash(Trim(folder));
  if (f.empty() || !QFileInfo(ToQString(ToNativePath(f))).isDir()) return false;
  folder_ = f;
  Refresh();
  return true;
}

void TFolderFilesForm::SetExcludeFilter(const std::string& text) {
  if (text == filterText_) return;
  // Throws before any member changes, so a refused text leaves the former filter and list in
  // force.
  CheckFilterText(text);
  filterText_ = text;
  filter_ = ParseExcludeFilter(text);
  Refresh();
}

void TFolderFilesForm::SetFilter(const std::string& mask) {
  mask_ = mask;
  Refresh();
}

void TFolderFilesForm::SetCaption(const std::string& text) {
  setWindowTitle(ToQString(text));
}

void TFolderFilesForm::Refresh() {
  // Ticks survive a refresh of the same folder.
  const std::vector<std::string> ticked = checkedNames();
  list_->clear();
  if (folder_.empty()) return;
  // Both an empty mask and "*" mean the form's own default, so a caller can't widen the page list
  // to all files with "*".
  const std::string mask = mask_.empty() || mask_ == "*" ? defaultMask_ : mask_;
  QDir dir(ToQString(ToNativePath(folder_)));
  QStringList filters;
  for (const std::string& m : Masks(mask)) filters << ToQString(m);
  QDir::Filters kinds = QDir::Files | QDir::NoDotAndDotDot;
  if (showHidden_) kinds |= QDir::Hidden;
  for (const QString& entry : dir.entryList(filters, kinds, QDir::Name | QDir::IgnoreCase)) {
    const std::string name = FromQString(entry);
    if (!QFileInfo(dir.filePath(entry)).isFile()) continue;
    if (Listed(excluded_, name) || IsExcludedByFilter(name, filter_)) continue;
    // Given the list as parent, the item appends itself to it, and the list owns it from then on.
    auto* item = new QListWidgetItem(entry, list_);
    // An item that never got a check state shows no box and reports Unchecked, so with check boxes
    // off checkedNames returns nothing and turning them on again starts with no ticks.
    if (checkboxes_) item->setCheckState(Listed(ticked, name) ? Qt::Checked : Qt::Unchecked);
  }
}

std::vector<std::string> TFolderFilesForm::ListedNames() const {
  std::vector<std::string> out;
  for (int i = 0; i < list_->count(); ++i) out.push_back(FromQString(list_->item(i)->text()));
  return out;
}

void TFolderFilesForm::SetChecked(const std::string& name, bool checked) {
  for (int i = 0; i < list_->count(); ++i)
    if (SamePathText(FromQString(list_->item(i)->text()), name))
      list_->item(i)->setCheckState(checked ? Qt::Checked : Qt::Unchecked);
}

std::vector<std::string> TFolderFilesForm::checkedNames() const {
  std::vector<std::string> out;
  for (int i = 0; i < list_->count(); ++i)
    if (list_->item(i)->checkState() == Qt::Checked) out.push_back(FromQString(list_->item(i)->text()));
  return out;
}

bool TFolderFilesForm::Execute() {
  return exec() == QDialog::Accepted;
}

void TFolderFilesForm::showEvent(QShowEvent* event) {
  // Done once: later showings keep the place the user moved the dialog to.
  if (centreOnShow_) {
    Centre(this);
    centreOnShow_ = false;
  }
  // With signals on, clearing the box would run the toggled handler and untick every file, losing
  // what SetChecked or an earlier showing had ticked.
  selectAll_->blockSignals(true);
  selectAll_->setChecked(false);
  selectAll_->blockSignals(false);
  KeepDialogOnScreen(this);
  QDialog::showEvent(event);
}

bool TFolderFilesForm::eventFilter(QObject* watched, QEvent* event) {
  if (watched == list_ && event->type() == QEvent::KeyPress) {
    // No folder navigation, no closing and no deleting or clipboard inside the list.
    switch (static_cast<QKeyEvent*>(event)->key()) {
      case Qt::Key_Backspace:
      case Qt::Key_Return:
      case Qt::Key_Enter:
      case Qt::Key_Delete:
      case Qt::Key_C:
      case Qt::Key_V:
      case Qt::Key_X: return true;
      default: break;
    }
  }
  return QDialog::eventFilter(watched, event);
}

TInsertPageForm::TInsertPageForm(QWidget* parent)
    : TFolderFilesForm(parent, "InsertPageForm", "InsertPage", "*.qxpa", false) {
  setWindowTitle("Restore Page(s)");
  ok_->setText("&OK");
  cancel_->setText("&Cancel");
}

std::vector<std::string> TInsertPageForm::GetSelectedPages() const {
  // The set sorts and removes duplicates: ticked "Home.bak" and "Home.qxpa", possible under a
  // wider mask, both end as one "Home.qxpa".
  std::set<std::string> names;
  for (const std::string& n : checkedNames()) names.insert(ExtractFileTitle(n) + ".qxpa");
  return {names.begin(), names.end()};
}

TInsertFileForm::TInsertFileForm(QWidget* parent)
    : TFolderFilesForm(parent, "InsertFileForm", "InsertFile", "*.*", true) {
  setWindowTitle("Insert File(s)");
  ok_->setText("OK");
  cancel_->setText("Cancel");
  bring_ = new QPushButton("&Bring file...", this);
  bring_->setToolTip("Copy external file(s) under selected folder");
  // The base constructor adds the button row last, so it is the layout's last item here. Index 0
  // lies before the stretch, which puts the button at the left edge. A row added below it in the
  // base class would break this lookup.
  if (auto* row = qobject_cast<QBoxLayout*>(layout()->itemAt(layout()->count() - 1)->layout()))
    row->insertWidget(0, bring_);
  connect(bring_, &QPushButton::clicked, this, [this] { bringFile(); });
}

// Hides the base method, which is not virtual: a call through a TFolderFilesForm pointer returns
// false for an absent folder but doesn't close the dialog.
void TInsertFileForm::SetFolder(const std::string& folder) {
  if (!TFolderFilesForm::SetFolder(folder)) reject();
}

void TInsertFileForm::SetCheckboxes(bool on) {
  checkboxes_ = on;
  Refresh();
}

// Also decides what GetSelectedFiles reads: the ticks when on, the current row when off. Check
// boxes are switched separately by SetCheckboxes.
void TInsertFileForm::SetMultiSelect(bool on) {
  multiSelect_ = on;
  list_->setSelectionMode(on ? QAbstractItemView::ExtendedSelection : QAbstractItemView::SingleSelection);
}

// In multi-select mode highlighted rows without a tick don't count. In single mode the result is
// empty when the list has no current row.
std::vector<std::string> TInsertFileForm::GetSelectedFiles() const {
  std::set<std::string> names;
  if (multiSelect_) {
    for (const std::string& n : checkedNames()) names.insert(n);
  } else if (QListWidgetItem* item = list_->currentItem()) {
    names.insert(FromQString(item->text()));
  }
  return {names.begin(), names.end()};
}

int CopyFilesInto(const std::vector<std::string>& files, const std::string& folder, QWidget* owner) {
  if (files.empty()) return 0;
  QProgressDialog progress("Bringing files", "Cancel", 0, static_cast<int>(files.size()), owner);
  progress.setWindowTitle("Bringing files");
  progress.setMinimumDuration(500);
  QApplication::setOverrideCursor(Qt::WaitCursor);
  int copied = 0;
  for (size_t i = 0; i < files.size(); ++i) {
    progress.setValue(static_cast<int>(i));
    // Cancelling keeps the files copied so far, and they are counted in the result.
    if (progress.wasCanceled()) break;
    const std::string target = PathAppendBackslash(folder) + ExtractFileName(files[i]);
    // QFile::copy never overwrites, so an existing target is a failure as well. If the second of
    // three files fails, the result is 1 and the third is not tried.
    if (!QFile::copy(ToQString(ToNativePath(files[i])), ToQString(ToNativePath(target)))) {
      // Override cursors are stacked, so each way out must restore exactly once; here it comes
      // before the error box, which would otherwise show the wait cursor.
      QApplication::restoreOverrideCursor();
      ShowErrorBox(Format("Can not copy \"%s\" to \"%s\".", ToDisplayPath(files[i]), ToDisplayPath(target)));
      return copied;
    }
    ++copied;
  }
  // Reaching the maximum resets and hides the progress dialog, also after a cancel.
  progress.setValue(static_cast<int>(files.size()));
  QApplication::restoreOverrideCursor();
  return copied;
}

int TInsertFileForm::BringFiles(const std::vector<std::string>& files) {
  const std::string dest = Folder();
  if (dest.empty()) return 0;
  std::vector<std::string> sources;
  for (auto it = files.rbegin(); it != files.rend(); ++it) {
    const std::string& file = *it;
    if (!QFileInfo(ToQString(ToNativePath(file))).isFile()) continue;
    // Not the same file already in the destination folder.
    if (SamePathText(PathAppendBackslash(ExtractFilePath(file)), dest)) continue;
    // Left out here because CopyFilesInto would stop at an existing target and leave the remaining
    // files uncopied.
    if (QFileInfo::exists(ToQString(ToNativePath(dest + ExtractFileName(file))))) continue;
    sources.push_back(file);
  }
  QApplication::processEvents();
  const int copied = CopyFilesInto(sources, dest, this);
  // Needed after a partial copy too, so that the list shows the files that did arrive. They come
  // in without a tick.
  Refresh();
  return copied;
}

void TInsertFileForm::bringFile() {
  std::vector<std::string> files;
  if (!OpenFilesDialog("All files (*.*)|*.*", "", "Bring file(s)", this, files)) return;
  BringFiles(files);
}

// --- new folder ------------------------------------------------------------------------------------

TInsertFolderForm::TInsertFolderForm(QWidget* parent) : QDialog(parent) {
  setObjectName("InsertFolderForm");
  // F1 finds the window by this name among the help's bookmarks.
  setProperty("HelpContext", 1);
  setWindowTitle("New folder");
  auto* layout = new QVBoxLayout(this);
  userCheck_ = new QCheckBox("User defined folder", this);
  nameEdit_ = new QLineEdit(this);
  typeCheck_ = new QCheckBox("Server item types", this);
  typeList_ = new QComboBox(this);
  typeList_->setEditable(false);
  layout->addWidget(userCheck_);
  layout->addWidget(nameEdit_);
  layout->addWidget(typeCheck_);
  layout->addWidget(typeList_);
  auto* row = new QHBoxLayout;
  row->addStretch(1);
  ok_ = new QPushButton("OK", this);
  cancel_ = new QPushButton("Cancel", this);
  row->addWidget(ok_);
  row->addWidget(cancel_);
  layout->addLayout(row);
  // The name starts empty, so the buttons start in the state updateOk gives a blank text: OK
  // disabled and Cancel the default.
  ok_->setEnabled(false);
  cancel_->setDefault(true);
  userCheck_->setChecked(true);
  nameEdit_->installEventFilter(this);
  typeList_->installEventFilter(this);
  connect(ok_, &QPushButton::clicked, this, &QDialog::accept);
  connect(cancel_, &QPushButton::clicked, this, &QDialog::reject);
  // Bound to clicked and not toggled: choose sets both boxes by code, which emits no clicked, so
  // the two handlers don't call each other.
  connect(userCheck_, &QCheckBox::clicked, this, [this](bool on) {
    if (!on && userDefinedOnly_) {
      userCheck_->setChecked(true);
      return;
    }
    choose(on);
  });
  connect(typeCheck_, &QCheckBox::clicked, this, [this](bool on) { choose(!on); });
  connect(nameEdit_, &QLineEdit::textChanged, this, [this] { updateOk(); });
  connect(typeList_, &QComboBox::currentTextChanged, this, [this] { updateOk(); });
  posSaver_ = MakePosSaver(this, "Insertfolder", centreOnShow_);
}

// The one place that keeps the boxes opposite; unticking either box therefore ticks the other.
void TInsertFolderForm::choose(bool userDefined) {
  userCheck_->setChecked(userDefined);
  typeCheck_->setChecked(!userDefined);
  if (userDefined)
    nameEdit_->setFocus();
  else
    typeList_->setFocus();
  updateOk();
}

void TInsertFolderForm::updateOk() {
  // The same condition as IsUserDefined, so OK is enabled for the very text the caller will read.
  // A name of blanks only counts as empty, as GetFolderName would trim it to nothing.
  const bool user = userCheck_->isChecked() || userDefinedOnly_;
  const QString text = user ? nameEdit_->text() : typeList_->currentText();
  const bool ok = !text.trimmed().isEmpty();
  ok_->setEnabled(ok);
  ok_->setDefault(ok);
  // While OK is disabled Enter presses Cancel, so the default has to move together with the
  // enabled state.
  cancel_->setDefault(!ok);
}

void TInsertFolderForm::SetUserDefinedOnly(bool on) {
  userDefinedOnly_ = on;
  typeCheck_->setEnabled(!on);
  typeList_->setEnabled(!on);
  userCheck_->setEnabled(!on);
  // Goes back to the typed name even when the restriction is lifted, and so refreshes the OK
  // button too.
  choose(true);
}

void TInsertFolderForm::PrepareShow() {
  if (centreOnShow_) {
    Centre(this);
    centreOnShow_ = false;
  }
  // Each showing starts with the user defined name, whatever was chosen the last time; a text
  // typed earlier stays in the edit.
  choose(true);
  std::vector<std::string> captions;
  ListServerItemTypeCaptions(captions);
  std::sort(captions.begin(), captions.end());
  // Remembered before the list is emptied, so the last type can be selected again. If it was "B"
  // and the list is now "A", "B", index 1 is chosen; if "B" is gone, index 0.
  const QString current = typeList_->currentText();
  // Clearing and filling would run updateOk for each passing selection; the call at the end covers
  // the final one.
  typeList_->blockSignals(true);
  typeList_->clear();
  for (const std::string& c : captions) typeList_->addItem(ToQString(c));
  typeList_->blockSignals(false);
  // Without any captions the type choice is disabled, since it could never enable OK.
  const bool typesOn = !userDefinedOnly_ && !captions.empty();
  typeList_->setEnabled(typesOn);
  typeCheck_->setEnabled(typesOn);
  const int at = typeList_->findText(current);
  if (at >= 0) {
    typeList_->setCurrentIndex(at);
  } else {
    typeList_->setCurrentIndex(captions.empty() ? -1 : 0);
    KeepDialogOnScreen(this);
  }
  updateOk();
}

void TInsertFolderForm::showEvent(QShowEvent* event) {
  PrepareShow();
  QDialog::showEvent(event);
}

bool TInsertFolderForm::eventFilter(QObject* watched, QEvent* event) {
  if ((watched == nameEdit_ || watched == typeList_) && event->type() == QEvent::KeyPress) {
    const QString text = static_cast<QKeyEvent*>(event)->text();
    // Characters no folder name may hold are dropped as they are typed.
    if (!text.isEmpty() && QString("\\/:*?\"<>|").contains(text.at(0))) return true;
  }
  return QDialog::eventFilter(watched, event);
}

bool TInsertFolderForm::Execute() {
  return exec() == QDialog::Accepted;
}

bool TInsertFolderForm::IsUserDefined() const {
  return userCheck_->isChecked() || userDefinedOnly_;
}

std::string TInsertFolderForm::GetFolderName() const {
  return Trim(FromQString(nameEdit_->text()));
}

bool TInsertFolderForm::IsServerItemType() const {
  return typeCheck_->isChecked() && !userDefinedOnly_;
}

// Returns the selected type whichever box is ticked, as GetFolderName returns the typed name, so
// callers ask IsServerItemType or IsUserDefined first.
std::string TInsertFolderForm::GetServerItemType() const {
  return Trim(FromQString(typeList_->currentText()));
}

}  // namespace qx
