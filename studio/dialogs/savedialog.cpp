/*
 * Runs a file chooser on studio paths that can be bound to a root folder. A place on the left sets
 * the root, filter, caption and extension through ApplyPlace; GoToFolder and moveTo then change
 * the folder shown in the two views, which share one file model and one selection. Typing,
 * selecting and SelectFile all work towards FileName, the full path the dialog returns, and moving
 * to another folder clears it. While code fills the name field itself, fillingName_ mostly keeps
 * fileNameChanged from rebuilding FileName. Accepting goes through CloseWithOk, which checks the
 * root and asks before overwriting.
 */
#include "studio/dialogs/savedialog.h"

#include <QActionGroup>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFileSystemModel>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QListWidget>
#include <QMenu>
#include <QStackedWidget>
#include <QToolButton>
#include <QTreeView>
#include <QVBoxLayout>

#include "controller/controllermessages.h"
#include "foundation/format.h"
#include "foundation/gui/ambrelbutton.h"
#include "foundation/inifile.h"
#include "foundation/nativepath.h"
#include "foundation/pathfuncs.h"
#include "foundation/pathorganizer.h"
#include "foundation/projectutils.h"
#include "foundation/qtstring.h"
#include "foundation/settings.h"
#include "foundation/strutils.h"
#include "foundation/uiservices.h"
#include "studio/dialogs/dialogcommon.h"
#include "studio/mainsettings.h"
#include "uikit/filtercombo.h"
#include "uikit/possaver.h"

namespace qx {

namespace {

constexpr const char* kProjectsFilter = "Quillon Projects (*.qxpr)|*.qxpr";
constexpr const char* kComponentsFilter = "Quillon Components (*.qxcp)|*.qxcp";
constexpr const char* kElementsFilter = "Quillon Elements (*.qxel)|*.qxel";
constexpr const char* kTemplatesFilter = "Quillon Page Templates (*.qxte)|*.qxte";

// ApplyPlace replaces a filter, caption or extension just when the present one is on these lists,
// so a text the caller set for himself stays.
const char* const kStandardFilters[] = {kProjectsFilter, kComponentsFilter, kElementsFilter, kTemplatesFilter};
const char* const kStandardCaptions[] = {"Open an existing project", "Open an existing component",
                                         "Open an existing element", "Open an existing template"};
const char* const kStandardExts[] = {".qxpr", ".qxco", ".qxel", ".qxte"};

template <std::size_t N>
bool InList(const char* const (&list)[N], const std::string& text) {
  for (const char* item : list)
    if (SameText(item, text)) return true;
  return false;
}

// A studio folder as the model and the disk calls take it.
QString NativeFolder(const std::string& folder) {
  // The trailing backslash makes a bare drive a root before the conversion; cleanPath takes the
  // separator off again elsewhere.
  return QDir::cleanPath(ToQString(ToNativePath(PathAppendBackslash(folder))));
}

// Without its trailing backslash, except a drive root, which keeps it.
std::string FolderForm(const std::string& path) {
  // "C:\a\" becomes "C:\a", while "C:\" is stripped to "C:" and gets its backslash back. Current
  // folders are kept in this form, which lets GoToFolder compare them as plain text.
  std::string p = PathStripBackslash(path);
  if (p.size() == 2 && p[1] == ':') p += '\\';
  return p;
}

bool StartsWithExact(const std::string& s, const std::string& prefix) {
  return s.compare(0, prefix.size(), prefix) == 0;
}

bool IsDriveRoot(const std::string& folder) {
  return folder.size() == 3 && folder[1] == ':' && folder[2] == '\\';
}

// A path that still climbs after "." and ".." were resolved.
bool Climbs(const std::string& path) {
  // The added backslashes make ".." match as a whole component, at the ends too: "..\x" climbs,
  // "a\..b" does not.
  std::string p = "\\" + path + "\\";
  return p.find("\\..\\") != std::string::npos;
}

}  // namespace

// The position in this table is the group number PlaceGroupOfMode returns, and the second text of
// each place is a key ApplyPlace tests for, so neither can change alone.
const std::vector<TSavePlaceGroup>& SavePlaceGroups() {
  static const std::vector<TSavePlaceGroup> groups = {
      {"Projects", {{"Projects", "prjs"}}},
      {"Project", {{"Project", "prj"}}},
      {"Pages", {{"Pages", "site"}}},
      {"Components", {{"Components", "cmp"}}},
      {"Elements", {{"Elements", "elm"}}},
      {"Templates", {{"Templates", "tmp"}}},
      {"Projects and Library", {{"Projects", "prjs"}, {"Library", "lib"}}},
      {"Project and Library", {{"Project", "prj"}, {"Library", "lib"}}},
      {"Site and Library", {{"Site", "site"}, {"Library", "lib"}, {"Project Elements", "prjelms"}}},
      {"All buttons", {{"Projects", "prjs"}, {"Components", "cmp"}, {"Elements", "elm"}, {"Templates", "tmp"}}},
      {"Project Elements", {{"Project Elements", "prjelms"}}},
  };
  return groups;
}

// Modes 9 and 10 are crossed over: 9 gives the "Project Elements" group at index 10, and 10 gives
// "All buttons" at index 9. Modes outside 1 to 10 fall back to group 0.
int PlaceGroupOfMode(int mode) {
  if (mode >= 1 && mode <= 8) return mode;
  if (mode == 9) return 10;
  if (mode == 10) return 9;
  return 0;
}

TSaveDialogForm::TSaveDialogForm(QWidget* parent) : TUnscaledForm(parent) {
  setObjectName("SaveDialogForm");
  setWindowTitle("Save");
  setMinimumSize(500, 362);
  resize(574, 362);
  setSizeGripEnabled(true);

  places_ = new QListWidget(this);
  places_->setObjectName("dxSideBar");
  places_->setFixedWidth(96);
  places_->setViewMode(QListView::IconMode);
  places_->setFlow(QListView::TopToBottom);
  places_->setMovement(QListView::Static);
  places_->setIconSize(QSize(36, 36));
  places_->setSpacing(4);
  places_->setWrapping(false);

  rootLabel_ = new QLabel("Look in:", this);
  rootLabel_->setObjectName("RootLabel");
  lookinEdit_ = new QLineEdit(this);
  lookinEdit_->setObjectName("LookinEdit");
  lookinEdit_->setReadOnly(true);
  folderCombo_ = new QComboBox(this);
  folderCombo_->setObjectName("JShellCombo");
  // The combo takes the place of the read-only field when there is no root folder; SetRootFolder
  // shows one and hides the other.
  folderCombo_->hide();

  auto toolButton = [this](const char* name, const char* hint, QStyle::StandardPixmap icon) {
    auto* b = new QToolButton(this);
    b->setObjectName(name);
    b->setToolTip(hint);
    b->setAutoRaise(true);
    b->setIcon(style()->standardIcon(icon));
    return b;
  };
  rootButton_ = toolButton("RootFolderToolButton", "Goto Root folder", QStyle::SP_DirHomeIcon);
  upButton_ = toolButton("UpFolderToolButton", "Up One Level", QStyle::SP_FileDialogToParent);
  newFolderButton_ = toolButton("NewFolderToolButton", "Create New Folder", QStyle::SP_FileDialogNewFolder);
  viewButton_ = toolButton("ListViewToolButton", "View Menu", QStyle::SP_FileDialogDetailedView);
  viewMenu_ = new QMenu(this);
  viewMenu_->setObjectName("ListViewPopupMenu");
  auto* viewGroup = new QActionGroup(viewMenu_);
  // SetViewStyle picks the menu entry by the style's numeric value, so the entries have to stand
  // in the order of those values.
  const std::pair<const char*, TViewStyle> styles[] = {
      {"Large Icons", vsLargeIcons}, {"Small Icons", vsSmallIcons}, {"List", vsList}, {"Details", vsDetails}};
  for (const auto& [caption, viewStyle] : styles) {
    QAction* a = viewMenu_->addAction(caption);
    a->setCheckable(true);
    a->setChecked(viewStyle == vsDetails);
    viewGroup->addAction(a);
    connect(a, &QAction::triggered, this, [this, s = viewStyle] { SetViewStyle(s); });
  }
  viewButton_->setMenu(viewMenu_);
  // A plain click drops the menu down too.
  viewButton_->setPopupMode(QToolButton::InstantPopup);

  model_ = new QFileSystemModel(this);
  // The model is read-only by default; creating folders and renaming in place both need it
  // writable.
  model_->setReadOnly(false);
  // AllDirs keeps folders listed whatever the name filters say, so the user can still walk through
  // them.
  model_->setFilter(QDir::AllDirs | QDir::Files | QDir::NoDotAndDotDot);
  // Files that do not match the filter are hidden instead of shown greyed.
  model_->setNameFilterDisables(false);
  icons_ = new QListView(this);
  details_ = new QTreeView(this);
  details_->setObjectName("JShellList");
  // The tree is used as a flat list: folders are entered by a double click or Enter, not unfolded
  // in place.
  details_->setRootIsDecorated(false);
  details_->setItemsExpandable(false);
  details_->setSortingEnabled(true);
  details_->sortByColumn(0, Qt::AscendingOrder);
  for (QAbstractItemView* v : {static_cast<QAbstractItemView*>(icons_), static_cast<QAbstractItemView*>(details_)}) {
    v->setModel(model_);
    v->setSelectionMode(QAbstractItemView::SingleSelection);
    v->setEditTriggers(QAbstractItemView::EditKeyPressed | QAbstractItemView::SelectedClicked);
    v->installEventFilter(this);
    connect(v, &QAbstractItemView::doubleClicked, this, [this](const QModelIndex& i) { itemActivated(i); });
  }
  // With one selection model the choice survives a change of view, and a single connection serves
  // both. It must come after setModel, which gives a view a new selection model.
  icons_->setSelectionModel(details_->selectionModel());
  connect(details_->selectionModel(), &QItemSelectionModel::currentChanged, this,
          [this](const QModelIndex& current) { itemSelected(current); });
  views_ = new QStackedWidget(this);
  views_->addWidget(icons_);
  views_->addWidget(details_);
  views_->setCurrentWidget(details_);

  auto* fileNameLabel = new QLabel("File &name:", this);
  fileNameLabel->setObjectName("FileNameLabel");
  fileNameEdit_ = new QLineEdit(this);
  fileNameEdit_->setObjectName("FileNameEdit");
  fileNameLabel->setBuddy(fileNameEdit_);
  fileNameEdit_->installEventFilter(this);
  auto* filterLabel = new QLabel("Files of &type:", this);
  filterLabel->setObjectName("FilterLabel");
  filterCombo_ = new TAmbrelFilterCombo(this);
  filterCombo_->setObjectName("FilterCombo");
  filterLabel->setBuddy(filterCombo_);
  saveButton_ = new TAmbrelButton(this);
  saveButton_->setObjectName("SaveButton");
  saveButton_->SetCaption("Save");
  // This button has no modal result, unlike Cancel: a click runs SaveButtonClick, which may enter
  // a folder or do nothing instead of closing.
  saveButton_->SetDefault(true);
  cancelButton_ = new TAmbrelButton(this);
  cancelButton_->setObjectName("CancelButton");
  cancelButton_->SetCaption("Cancel");
  cancelButton_->SetCancel(true);
  cancelButton_->SetModalResult(mrCancel);
  for (TAmbrelButton* b : {saveButton_, cancelButton_}) b->setFixedSize(75, 23);
  checkbox_ = new QCheckBox("Open with qxedit.exe after save", this);
  checkbox_->setObjectName("Checkbox");
  checkbox_->hide();

  connect(fileNameEdit_, &QLineEdit::textChanged, this, [this] { fileNameChanged(); });
  connect(filterCombo_, &TAmbrelFilterCombo::OnChange, this, [this] { filterChanged(); });
  connect(saveButton_, &QAbstractButton::clicked, this, [this] { SaveButtonClick(); });
  connect(rootButton_, &QToolButton::clicked, this, [this] { GoToRootFolder(); });
  connect(upButton_, &QToolButton::clicked, this, [this] { UpOneLevel(); });
  connect(newFolderButton_, &QToolButton::clicked, this, [this] { CreateNewFolder(); });
  // itemClicked reports the user's clicks alone, so setCurrentRow in ChoosePlaceItem does not call
  // back into it.
  connect(places_, &QListWidget::itemClicked, this,
          [this](QListWidgetItem* item) { ChoosePlaceItem(places_->row(item)); });
  connect(folderCombo_, &QComboBox::activated, this,
          [this](int index) { GoToFolder(FromQString(folderCombo_->itemData(index).toString())); });

  auto* top = new QHBoxLayout;
  top->addWidget(rootLabel_);
  top->addWidget(lookinEdit_, 1);
  top->addWidget(folderCombo_, 1);
  for (QToolButton* b : {rootButton_, upButton_, newFolderButton_, viewButton_}) top->addWidget(b);
  auto* bottom = new QGridLayout;
  bottom->addWidget(fileNameLabel, 0, 0);
  bottom->addWidget(fileNameEdit_, 0, 1);
  bottom->addWidget(saveButton_, 0, 2);
  bottom->addWidget(filterLabel, 1, 0);
  bottom->addWidget(filterCombo_, 1, 1);
  bottom->addWidget(cancelButton_, 1, 2);
  bottom->addWidget(checkbox_, 2, 1);
  auto* right = new QVBoxLayout;
  right->addLayout(top);
  right->addWidget(views_, 1);
  right->addLayout(bottom);
  auto* layout = new QHBoxLayout(this);
  layout->addWidget(places_);
  layout->addLayout(right, 1);

  posSaver_ = AttachPositionSaver(this, "SaveDialog", &centreOnShow_);
  Loaded();

  // Group 0 with its first item: the projects folder is the root.
  SetPlaceGroup(0);
}

TSaveDialogForm::~TSaveDialogForm() = default;

bool TSaveDialogForm::Execute() {
  return exec() == QDialog::Accepted;
}

// --- places --------------------------------------------------------------------------------------

void TSaveDialogForm::SetPlaceGroup(int mode) {
  placeMode_ = mode;
  const int group = PlaceGroupOfMode(mode);
  const TSavePlaceGroup& g = SavePlaceGroups()[group];
  // The list is rebuilt only for another group; the first place is applied again in either case,
  // which brings root and filter back.
  if (group != activeGroup_) {
    activeGroup_ = group;
    places_->clear();
    for (const TSavePlace& place : g.Items) {
      auto* item = new QListWidgetItem(style()->standardIcon(QStyle::SP_DirIcon), place.Caption, places_);
      item->setData(Qt::UserRole, QString::fromLatin1(place.Key));
    }
  }
  // Its first item, applied again when it was already chosen.
  ChoosePlaceItem(0);
}

void TSaveDialogForm::ChoosePlaceItem(int index) {
  // An index out of range repeats the last chosen place. That one may stem from a longer, earlier
  // group, so it is checked against the present list too.
  if (index < 0 || index >= places_->count()) {
    if (lastPlaceItem_ < 0 || lastPlaceItem_ >= places_->count()) return;
    index = lastPlaceItem_;
  }
  places_->setCurrentRow(index);
  lastPlaceItem_ = index;
  ApplyPlace(FromQString(places_->item(index)->data(Qt::UserRole).toString()));
}

// An unknown key changes nothing. For a known one the values are collected first and applied
// together at the end.
void TSaveDialogForm::ApplyPlace(const std::string& key) {
  TPathOrganizer& paths = PathOrganizer();
  const std::string library = PathAppendBackslash(paths.GetLibraryDir());
  std::string root, filter, caption, ext;
  if (key == "prjs" || key == "prj") {
    root = key == "prjs" ? paths.GetProjectsDir() : paths.ProjectDir();
    filter = kProjectsFilter;
    caption = "Save project";
    ext = ".qxpr";
  } else if (key == "site") {
    // Without an open project the root stays empty, and SetRootFolder then opens the personal
    // folder without a limit.
    if (!paths.ProjectDir().empty()) root = PathAppendBackslash(PathAppendBackslash(paths.ProjectDir()) + siteFolder_);
    filter = "Quillon Pages (*.qxpa)|*.qxpa";
    caption = "Open an existing page";
    ext = ".qxpa";
  } else if (key == "lib") {
    root = library;
    filter = kElementsFilter;
    caption = "Open an existing element";
    ext = ".qxel";
  } else if (key == "elm") {
    root = library + "cpn\\";
    filter = kElementsFilter;
    caption = "Save element";
    ext = ".qxel";
  } else if (key == "tmp") {
    root = library + "tpl\\";
    filter = kTemplatesFilter;
    caption = "Save template";
    ext = ".qxte";
  } else if (key == "cmp") {
    root = library + "cpn\\";
    filter = kComponentsFilter;
    caption = "Save component";
    ext = ".qxco";
  } else if (key == "prjelms") {
    const std::string plib = GetProjectLibFolder();
    if (!plib.empty()) {
      // The project's element folder is created when it is missing. If that fails, the message is
      // shown and the dialog stays at the place it had.
      if (!PathFolderExists(plib) && !PathCreateFolderTree(plib)) {
        ShowErrorBox(Format("An error occurred while creating folder \"%s\".", ToDisplayPath(plib)));
        return;
      }
      root = PathAppendBackslash(plib);
    }
    filter = kElementsFilter;
    caption = "Open an existing element";
    ext = ".qxel";
  } else {
    return;
  }
  SetRootFolder(root);
  if (InList(kStandardFilters, GetFilter())) SetFilter(filter);
  if (InList(kStandardCaptions, FromQString(windowTitle()))) SetCaption(caption);
  if (InList(kStandardExts, DefaultExt)) DefaultExt = ext;
}

void TSaveDialogForm::SetFilter(const std::string& filter) {
  filterCombo_->SetFilter(ToQString(filter));
  // The masks are passed to the model directly here, without relying on the combo to report the
  // change.
  filterChanged();
}

std::string TSaveDialogForm::GetFilter() const {
  return FromQString(filterCombo_->Filter());
}

void TSaveDialogForm::SetCaption(const std::string& caption) {
  setWindowTitle(ToQString(caption));
}

void TSaveDialogForm::SetSiteFolder(const std::string& folder) {
  // The new folder has no effect on the present view; it counts when the "site" place is applied
  // next.
  if (folder != siteFolder_) siteFolder_ = folder;
}

void TSaveDialogForm::SetShowOpenWithEditor(bool show) {
  // A hidden dialog just remembers the wish, and showEvent applies it. done resets it, so it has
  // to be set again before each run.
  showOpenWithEditor_ = show;
  if (isVisible()) checkbox_->setVisible(show);
}

void TSaveDialogForm::SetOpenWithEditor(bool on) {
  checkbox_->setChecked(on);
}

bool TSaveDialogForm::GetOpenWithEditor() const {
  return checkbox_->isChecked();
}

// --- folders -------------------------------------------------------------------------------------

bool TSaveDialogForm::IsInsideRoot(const std::string& path) const {
  // No root means no limit. With the root "C:\prj", "C:\prj" and "C:\prj\a" are inside, while
  // "C:\prj2" is not, because the backslash belongs to the comparison. The path is normalized
  // first, and one that still climbs is refused.
  if (rootFolder_.empty()) return true;
  const std::string p = PathStripBackslash(NormalizePath(Trim(path)));
  if (Climbs(p)) return false;
  const std::string root = PathStripBackslash(rootFolder_);
  // Whole components, and exact: the file system tells "A" from "a".
  return p == root || StartsWithExact(p, root + "\\");
}

void TSaveDialogForm::SetRootFolder(const std::string& folder) {
  // An empty or absent folder lifts the limit instead of failing.
  if (!folder.empty() && PathFolderExists(folder)) {
    rootFolder_ = PathStripBackslash(NormalizePath(folder));
    folderCombo_->hide();
    lookinEdit_->show();
    // A current folder that lies within the new root is kept, and the label alone is refreshed,
    // since its text is relative to the root.
    if (currentFolder_.empty() || !IsInsideRoot(currentFolder_))
      moveTo(FolderForm(rootFolder_));
    else
      updateLookin();
  } else {
    rootFolder_.clear();
    lookinEdit_->hide();
    folderCombo_->show();
    moveTo(FolderForm(GetPersonalFolder()));
  }
}

// Requests for a folder that is absent, outside the root or already open are ignored without a
// message, so callers need not check first.
void TSaveDialogForm::GoToFolder(const std::string& path) {
  const std::string p = FolderForm(NormalizePath(Trim(path)));
  if (p.empty() || !PathFolderExists(p) || !IsInsideRoot(p) || p == currentFolder_) return;
  moveTo(p);
}

// Makes the move without checks; GoToFolder and SetRootFolder decide beforehand whether the folder
// may be opened.
void TSaveDialogForm::moveTo(const std::string& folder) {
  setUpdatesEnabled(false);
  currentFolder_ = folder;
  // The path belonged to the folder being left. Callers that want a name kept set FileName after
  // the move.
  FileName.clear();
  const QString native = NativeFolder(folder);
  model_->setRootPath(native);
  const QModelIndex index = model_->index(native);
  // Both views get the new root, also the hidden one, so that a change of view style shows the
  // same folder.
  details_->setRootIndex(index);
  icons_->setRootIndex(index);
  details_->selectionModel()->clearSelection();
  updateLookin();
  refillFolderCombo();
  setUpdatesEnabled(true);
}

void TSaveDialogForm::updateLookin() {
  if (rootFolder_.empty()) {
    lookinEdit_->clear();
    return;
  }
  std::string below;
  const std::string root = PathStripBackslash(rootFolder_);
  const std::string current = PathStripBackslash(currentFolder_);
  // With the root "C:\prj" and the current folder "C:\prj\a\b", the part below is "a\b"; at the
  // root itself it stays empty.
  if (current.size() > root.size() && StartsWithExact(current, root + "\\")) below = current.substr(root.size() + 1);
  // Shown the way paths read here.
  lookinEdit_->setText(below.empty() ? QStringLiteral("Root folder")
                                     : QStringLiteral("Root folder/") + ToQString(ToDisplayPath(below)));
}

void TSaveDialogForm::refillFolderCombo() {
  folderCombo_->clear();
  std::string folder = currentFolder_;
  // Lists the folder and its parents, nearest first: "C:\a\b", "C:\a", "C:\". The drive root ends
  // the climb. Each entry shows the display path but carries the studio path, which is what
  // GoToFolder is given when the user picks it.
  while (!folder.empty()) {
    folderCombo_->addItem(ToQString(ToDisplayPath(folder)), ToQString(folder));
    if (IsDriveRoot(folder)) break;
    folder = FolderForm(ExtractFilePath(PathStripBackslash(folder)));
  }
  // Setting the index by code does not emit activated, so this starts no further move.
  folderCombo_->setCurrentIndex(0);
}

void TSaveDialogForm::GoToRootFolder() {
  if (!rootFolder_.empty() && PathFolderExists(rootFolder_)) GoToFolder(rootFolder_);
}

void TSaveDialogForm::UpOneLevel() {
  if (!IsInsideRoot(currentFolder_) || IsDriveRoot(currentFolder_)) return;
  // The climb stops at the root. Since the current folder lies inside it, comparing lengths is
  // enough: for "C:\prj", 6 characters, "C:\prj\a" with 8 may go up and "C:\prj" may not.
  if (!rootFolder_.empty() && PathStripBackslash(currentFolder_).size() <= rootFolder_.size()) return;
  GoToFolder(ExtractFilePath(PathStripBackslash(currentFolder_)));
}

void TSaveDialogForm::CreateNewFolder() {
  if (!IsInsideRoot(currentFolder_)) return;
  // The folder is created at once under a free name and then opened for renaming, so giving up the
  // edit leaves it on the disk under that first name. When no name is found or creation fails,
  // nothing happens.
  const std::string name = MakeUniqueName(currentFolder_, "New Folder");
  if (name.empty()) return;
  const QModelIndex created = model_->mkdir(model_->index(NativeFolder(currentFolder_)), ToQString(name));
  if (!created.isValid()) return;
  QAbstractItemView* view = FileList();
  view->setCurrentIndex(created);
  view->setFocus();
  view->edit(created);
}

void TSaveDialogForm::SetViewStyle(TViewStyle style) {
  viewStyle_ = style;
  const QList<QAction*> items = viewMenu_->actions();
  // Keeps the menu's mark right when the style is set by code. setChecked does not emit triggered,
  // so this method is not entered again.
  if (style < items.size()) items[style]->setChecked(true);
  if (style == vsDetails) {
    views_->setCurrentWidget(details_);
    return;
  }
  // One list view serves the three styles other than details; they differ in view mode, icon size
  // and flow.
  icons_->setViewMode(style == vsLargeIcons ? QListView::IconMode : QListView::ListMode);
  icons_->setIconSize(style == vsLargeIcons ? QSize(32, 32) : QSize(16, 16));
  icons_->setFlow(style == vsList ? QListView::TopToBottom : QListView::LeftToRight);
  icons_->setWrapping(true);
  icons_->setResizeMode(QListView::Adjust);
  views_->setCurrentWidget(icons_);
}

QAbstractItemView* TSaveDialogForm::FileList() const {
  return viewStyle_ == vsDetails ? static_cast<QAbstractItemView*>(details_) : static_cast<QAbstractItemView*>(icons_);
}

std::string TSaveDialogForm::PathOf(const QModelIndex& index) const {
  return FromNativePath(FromQString(model_->filePath(index)));
}

// --- names ---------------------------------------------------------------------------------------

std::string TSaveDialogForm::withDefaultExt(const std::string& path) const {
  // The extension is added, not exchanged: with ".qxpr", "demo" gives "demo.qxpr" and "demo.old"
  // gives "demo.old.qxpr". A name that ends in it already is left alone.
  if (DefaultExt.empty() || SameText(ExtractFileExt(path), DefaultExt)) return path;
  return path + DefaultExt;
}

// Turns each change of the field into a full path. In the folder "C:\prj" with the extension
// ".qxpr", typing "demo" sets FileName to "C:\prj\demo.qxpr". The root is not checked here but
// when the name is used.
void TSaveDialogForm::fileNameChanged() {
  if (fillingName_) return;
  std::string typed = Trim(FromQString(fileNameEdit_->text()));
  if (typed.empty()) {
    FileName.clear();
    return;
  }
  std::string path;
  if (typed[0] == '/') {
    path = FromDisplayPath(typed);  // an absolute native path
  } else if (PathHasDrive(typed)) {
    path = typed;
  } else {
    typed = FromDisplayPath(typed);
    // A leading backslash without a drive is dropped, so the name still counts from the current
    // folder.
    if (!typed.empty() && typed[0] == '\\') typed.erase(0, 1);
    path = PathAppendBackslash(currentFolder_) + typed;
  }
  path = NormalizePath(path);
  // The name of an existing folder gets no extension, so Enter or Save can open that folder.
  if (!PathFolderExists(path)) path = withDefaultExt(path);
  FileName = path;
}

void TSaveDialogForm::fileNameEntered() {
  // Handles Enter in the name field. A name that is empty or outside the root is ignored, and the
  // dialog stays open.
  if (FileName.empty() || !IsInsideRoot(FileName)) return;
  if (PathFolderExists(FileName)) {
    GoToFolder(FileName);
    // The flag keeps the clearing from running fileNameChanged, which would act on the empty text.
    fillingName_ = true;
    fileNameEdit_->clear();
    fillingName_ = false;
    return;
  }
  // A new file is accepted only when its parent folder exists; no folder is created for it.
  if (PathFolderExists(ExtractFilePath(FileName))) CloseWithOk();
}

void TSaveDialogForm::itemSelected(const QModelIndex& index) {
  if (!index.isValid()) return;
  std::string path = PathOf(index);
  // A file with another extension is looked up with the default one added: "a.txt" becomes
  // "a.txt.qxpr", which normally does not exist, so the selection changes nothing.
  if (!PathFolderExists(path)) path = withDefaultExt(path);
  if (!IsInsideRoot(path)) return;
  // A selected folder sets FileName but leaves the field's text alone; Save then enters that
  // folder. A file fills in both.
  if (PathFolderExists(path)) {
    FileName = path;
  } else if (StudioFileExists(path)) {
    FileName = path;
    fillingName_ = true;
    fileNameEdit_->setText(ToQString(ExtractFileName(path)));
    fillingName_ = false;
  }
}

void TSaveDialogForm::itemActivated(const QModelIndex& index) {
  // A double signal while the right button is held does not open or save anything.
  if (!index.isValid() || QApplication::mouseButtons() & Qt::RightButton) return;
  const std::string path = PathOf(index);
  if (PathFolderExists(path)) {
    GoToFolder(path);
  } else if (StudioFileExists(path) && IsInsideRoot(path)) {
    // The file is taken as it is, without the default extension, and CloseWithOk may still ask
    // before it is replaced.
    FileName = path;
    CloseWithOk();
  }
}

// Preselects a path for the caller. An existing folder is opened, an existing file is shown in its
// folder with its name filled in, and a new name is entered in the field, below its parent folder
// when that exists inside the root.
void TSaveDialogForm::SelectFile(const std::string& given) {
  std::string path = NormalizePath(Trim(given));
  if (path.empty() || path == FileName) return;
  if (!PathFolderExists(path)) path = withDefaultExt(path);
  const bool folder = PathFolderExists(path);
  if ((folder || StudioFileExists(path)) && IsInsideRoot(path)) {
    if (folder) {
      GoToFolder(path);
      return;
    }
    GoToFolder(ExtractFilePath(path));
    fillingName_ = true;
    fileNameEdit_->setText(ToQString(ExtractFileName(path)));
    fillingName_ = false;
    // This has to follow GoToFolder, since a move clears FileName.
    FileName = path;
    return;
  }
  // What exists but lies outside the root is ignored.
  if (StudioFileExists(path) || folder) return;
  const std::string parent = ExtractFilePath(path);
  if (PathFolderExists(parent) && IsInsideRoot(parent)) GoToFolder(parent);
  // fillingName_ is not set here, so the change of text makes fileNameChanged build FileName from
  // the folder now open.
  fileNameEdit_->setText(ToQString(ExtractFileName(path)));
}

void TSaveDialogForm::filterChanged() {
  const QString mask = filterCombo_->GetMask();
  // A mask such as "*.a; *.b" becomes two trimmed filters; an empty mask gives an empty list,
  // which filters nothing.
  QStringList masks = mask.split(';', Qt::SkipEmptyParts);
  for (QString& m : masks) m = m.trimmed();
  model_->setNameFilters(masks);
}

// --- saving --------------------------------------------------------------------------------------

bool TSaveDialogForm::Renaming() const {
  // An item's name is edited in a field on the list's viewport.
  for (const QLineEdit* field : FileList()->viewport()->findChildren<QLineEdit*>())
    if (field->isVisible()) return true;
  return false;
}

void TSaveDialogForm::SaveButtonClick() {
  // While an item's name is being edited, Enter belongs to that edit and must not save.
  if (Renaming()) return;
  // The cases run in order: an existing file closes the dialog, an existing folder is entered, any
  // other name is accepted as a new file. The list's selection counts only when FileName is empty.
  if (StudioFileExists(FileName) && !PathFolderExists(FileName)) {
    CloseWithOk();
    return;
  }
  if (!FileName.empty() && PathFolderExists(FileName)) {
    GoToFolder(FileName);
    fillingName_ = true;
    fileNameEdit_->clear();
    fillingName_ = false;
    return;
  }
  if (!Trim(FileName).empty()) {
    CloseWithOk();
    return;
  }
  const QModelIndexList selected = FileList()->selectionModel()->selectedRows();
  if (selected.size() != 1) return;
  const std::string path = PathOf(selected.first());
  if (PathFolderExists(path)) {
    GoToFolder(path);
  } else if (StudioFileExists(path)) {
    SelectFile(path);
    CloseWithOk();
  }
}

// The last check for each way of accepting a file. False leaves the dialog open: for an empty
// name, a folder, a path outside the root, or an overwrite the user declines.
bool TSaveDialogForm::CloseWithOk() {
  if (FileName.empty() || PathFolderExists(FileName)) return false;
  // A typed name may climb out of the folder it was typed in; it never leaves the root.
  if (!IsInsideRoot(FileName)) return false;
  if (OverwritePrompt && StudioFileExists(FileName)) {
    const std::string question = Format("\"%s\" already exists.\rDo you want to replace it?", ToDisplayPath(FileName));
    if (QXMessageDlg("Confirm", question, TMsgDlgType::mtConfirmation, mbYesNo) != mrYes) return false;
  }
  accept();
  return true;
}

// --- showing and closing -------------------------------------------------------------------------

void TSaveDialogForm::showEvent(QShowEvent* event) {
  TUnscaledForm::showEvent(event);
  PlaceDialogOnShow(this, &centreOnShow_);
  FileList()->setSelectionMode(QAbstractItemView::SingleSelection);
  const QString native = NativeFolder(currentFolder_);
  // Setting the root path the model already has does nothing, so it passes through an empty one to
  // take up the folder anew. The index is fetched after that and given to both views again.
  model_->setRootPath(QString());
  model_->setRootPath(native);
  const QModelIndex index = model_->index(native);
  details_->setRootIndex(index);
  icons_->setRootIndex(index);
  details_->sortByColumn(details_->header()->sortIndicatorSection(), details_->header()->sortIndicatorOrder());
  fileNameEdit_->setFocus();
  readColumnWidths();
  checkbox_->setVisible(showOpenWithEditor_);
}

void TSaveDialogForm::done(int result) {
  // Runs on OK and on Cancel alike, so column widths and position are kept either way.
  writeColumnWidths();
  showOpenWithEditor_ = false;
  posSaver_->SavePosition();
  TUnscaledForm::done(result);
}

void TSaveDialogForm::readColumnWidths() {
  const TIniFile ini(GetPositionsIniPath());
  for (int i = 0; i < model_->columnCount(); ++i) {
    // The present width is the default, so a column without an entry stays unchanged. Stored
    // widths of zero or less are skipped, as they would make a column vanish.
    const int width = ini.ReadInteger("DialogColumns", "Column" + std::to_string(i), details_->columnWidth(i));
    if (width > 0) details_->setColumnWidth(i, width);
  }
}

void TSaveDialogForm::writeColumnWidths() {
  RunLogged([this] {
    TIniFile ini(GetPositionsIniPath());
    for (int i = 0; i < model_->columnCount(); ++i)
      ini.WriteInteger("DialogColumns", "Column" + std::to_string(i), details_->columnWidth(i));
  });
}

void TSaveDialogForm::keyPressEvent(QKeyEvent* event) {
  // Escape closes the dialog only when the focus is on one of these widgets or nowhere. Elsewhere,
  // as in the file list, the key is used up here and the base class's own Escape handling does not
  // run.
  if (event->key() == Qt::Key_Escape) {
    QWidget* focus = QApplication::focusWidget();
    if (!focus || focus == saveButton_ || focus == cancelButton_ || focus == fileNameEdit_ || focus == lookinEdit_ ||
        focus == this)
      reject();
    return;
  }
  if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
    SaveButtonClick();
    return;
  }
  TUnscaledForm::keyPressEvent(event);
}

bool TSaveDialogForm::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::KeyPress) {
    const int key = static_cast<QKeyEvent*>(event)->key();
    const bool enter = key == Qt::Key_Return || key == Qt::Key_Enter;
    // Returning true uses the key up. Otherwise Enter could travel on to keyPressEvent and run
    // SaveButtonClick as well.
    if (watched == fileNameEdit_ && enter) {
      fileNameEntered();
      return true;
    }
    // During a rename Enter and Backspace must reach the name editor, so the list's shortcuts are
    // off.
    if ((watched == details_ || watched == icons_) && !Renaming()) {
      if (enter) {
        SaveButtonClick();
        return true;
      }
      if (key == Qt::Key_Backspace) {
        UpOneLevel();
        return true;
      }
    }
  }
  if (event->type() == QEvent::FocusIn && (watched == details_ || watched == icons_)) {
    auto* view = static_cast<QAbstractItemView*>(watched);
    // A list that gets the focus without a selection takes its first item, which gives the
    // keyboard a place to start. A change of the current item also runs itemSelected, so FileName
    // may be set by this.
    if (!view->selectionModel()->hasSelection()) {
      const QModelIndex first = model_->index(0, 0, view->rootIndex());
      if (first.isValid()) view->setCurrentIndex(first);
    }
  }
  return TUnscaledForm::eventFilter(watched, event);
}

}  // namespace qx
