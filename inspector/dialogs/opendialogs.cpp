/*
 * Runs the program's open dialog and its picture variant: a bar of places sets a root for a file
 * list, and the user picks, types or double-clicks a name. Selection, typing and SetFileName each
 * write fileName_, the path the dialog answers with, and every change of folder clears it again,
 * so code that navigates and then names a file must do so in that order. Closing with OK passes
 * through done, which asks MayCloseWithOK and leaves the dialog open on a refusal. The picture
 * dialog changes the rules through overridden methods and adds a preview pane, loaded from the
 * event loop, plus a separate preview window. One instance of each dialog is created on first use
 * and kept, so its root and folder last between uses.
 */
#include "inspector/dialogs/opendialogs.h"

#include <QActionGroup>
#include <QApplication>
#include <QComboBox>
#include <QDesktopServices>
#include <QFile>
#include <QFileInfo>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QImageReader>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMenu>
#include <QPainter>
#include <QProgressDialog>
#include <QSplitter>
#include <QTreeView>
#include <QUrl>
#include <QVBoxLayout>
#include <algorithm>

#include "foundation/colorutils.h"
#include "foundation/format.h"
#include "foundation/gui/ambrelbutton.h"
#include "foundation/gui/winutils.h"
#include "foundation/inifile.h"
#include "foundation/nativepath.h"
#include "foundation/pathfuncs.h"
#include "foundation/pathorganizer.h"
#include "foundation/projectutils.h"
#include "foundation/qtstring.h"
#include "foundation/settings.h"
#include "foundation/strutils.h"
#include "foundation/uiservices.h"
#include "inspector/dialogconventions.h"
#include "inspector/dialogs/dialogsupport.h"
#include "uikit/ambrelbmpbutton.h"
#include "uikit/filtercombo.h"

namespace qx {

namespace {

// Filled by the accessor functions at the end of the code and reset by the destructors, so a
// dialog that gets deleted is created anew at the next request instead of leaving a dangling
// pointer.
TOpenDialogForm* g_openDialog = nullptr;
TOpenPictureDialogForm* g_openPictureDialog = nullptr;

const char* const kRootFolderText = "Root folder";
const char* const kNewFolderText = "New Folder";
const char* const kBringFilesTitle = "Bring file(s)";
const char* const kBringingFiles = "Bringing files";
const char* const kPictureText = "Picture:";
// Both dialogs use this one section, so column widths changed in one appear in the other at its
// next Execute.
const char* const kColumnsSection = "DialogColumns";

// The static lives inside the function so that it is constructed on first use, whatever the order
// of static initialisation. An empty function means BringFiles uses the standard file dialog.
TOpenDialogForm::TChooseFiles& ChooseFilesHook() {
  static TOpenDialogForm::TChooseFiles hook;
  return hook;
}

// Gives the form in which NavigateTo compares a folder with the list's current one: trimmed,
// expanded and without the closing backslash.
std::string ExpandedFolder(const std::string& folder) {
  return FolderWithoutBackslash(ExpandFromCurrentDir(Trim(folder)));
}

// The folder itself or below it.
bool AtOrBelow(const std::string& path, const std::string& folder) {
  // An empty folder contains nothing. The project folder can be empty, so callers may pass such a
  // value.
  if (folder.empty()) return false;
  // Both sides get a closing backslash, so "C:\a" equals "C:\a\", and "C:\ab" does not count as
  // below "C:\a" merely because the letters match.
  const std::string p = PathAppendBackslash(path);
  const std::string f = PathAppendBackslash(folder);
  return p == f || IsPathInside(p, f);
}

// The folder a place word stands for; empty for none.
std::string PlaceFolder(const std::string& word, const std::string& siteFolder) {
  // Some results end in a backslash and some may not; SetRootFolder evens that out. An unknown
  // word, or "site" without a project, gives an empty string, which SetRootFolder turns into
  // browsing without a root.
  TPathOrganizer& paths = PathOrganizer();
  const std::string library = PathAppendBackslash(paths.GetLibraryDir());
  if (word == "prjs") return paths.GetProjectsDir();
  if (word == "prj") return paths.ProjectDir();
  if (word == "site") {
    const std::string project = paths.ProjectDir();
    return project.empty() ? std::string() : PathAppendBackslash(project) + siteFolder;
  }
  if (word == "lib") return library;
  if (word == "cpn" || word == "elm") return library + "cpn";
  if (word == "tmp") return library + "tpl";
  return std::string();
}

}  // namespace

// Gives a null image for a missing file, an unreadable one and an exception alike, so callers need
// only test isNull.
QImage ReadPictureFile(const std::string& fileName) {
  if (!IsExistingFile(fileName)) return QImage();
  try {
    // The first frame of an animated picture.
    QImageReader reader(ToQString(ToNativePath(fileName)));
    // The decoder is chosen by the file's bytes, so a PNG saved under a .jpg name still loads.
    reader.setDecideFormatFromContent(true);
    QImage image = reader.read();
    return image;
  } catch (...) {
    return QImage();
  }
}

// --- the open dialog -----------------------------------------------------------------

TOpenDialogForm::TOpenDialogForm(QWidget* parent) : TUnscaledForm(parent) {
  // The two constructors share build. It runs inside the base constructor, so virtual methods
  // reached from it resolve to this class's versions, even when a derived dialog is being made.
  build("OpenDialogForm", "OpenDialog", QSize(526, 359), OpenDialogPlaceGroups());
}

TOpenDialogForm::TOpenDialogForm(QWidget* parent, const char* name, const std::string& section, QSize designed,
                                 std::vector<TPlaceGroup> groups)
    : TUnscaledForm(parent) {
  build(name, section, designed, std::move(groups));
}

TOpenDialogForm::~TOpenDialogForm() {
  // The test matters because a dialog made by other means than OpenDialogForm must not clear the
  // shared pointer.
  if (g_openDialog == this) g_openDialog = nullptr;
}

// Creates the widgets first, then connects them, and only then sets the first filter and mask. The
// conventions object comes last, when all the controls exist; SetReadOnly uses it without a check,
// so it may only be called after this.
void TOpenDialogForm::build(const char* name, const std::string& section, QSize designed,
                            std::vector<TPlaceGroup> groups) {
  setObjectName(name);
  SetScaled(false);
  setWindowTitle(QStringLiteral("Open"));
  setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
  setMinimumSize(500, 300);
  resize(designed);

  auto* main = new QVBoxLayout(this);
  main->setContentsMargins(8, 8, 8, 8);
  main->setSpacing(6);

  // "Look in:", the place's path, the tool bar.
  auto* top = new QHBoxLayout;
  top->setSpacing(2);
  rootLabel_ = new QLabel(QStringLiteral("Look in:"), this);
  rootLabel_->setObjectName(QStringLiteral("RootLabel"));
  top->addWidget(rootLabel_);
  top->addSpacing(2);
  lookinEdit_ = new QLineEdit(this);
  lookinEdit_->setObjectName(QStringLiteral("LookinEdit"));
  lookinEdit_->setReadOnly(true);
  top->addWidget(lookinEdit_, 1);
  // Shares its place with the read-only edit, and one of the two is shown at a time: the edit
  // under a root, this combo box without one. SetRootFolder switches between them.
  lookinCombo_ = new QComboBox(this);
  lookinCombo_->setObjectName(QStringLiteral("LookinCombo"));
  lookinCombo_->setEditable(true);
  lookinCombo_->setInsertPolicy(QComboBox::NoInsert);
  lookinCombo_->hide();
  top->addWidget(lookinCombo_, 1);
  top->addSpacing(8);
  auto* toolBar = new QWidget(this);
  toolBar->setObjectName(QStringLiteral("ToolBar"));
  toolBarLayout_ = new QHBoxLayout(toolBar);
  toolBarLayout_->setContentsMargins(0, 0, 0, 0);
  toolBarLayout_->setSpacing(1);
  gotoRootButton_ =
      MakeIconButton(toolBar, "GotoRootButton", QStringLiteral("Goto Root folder"), QStyle::SP_DirHomeIcon);
  upButton_ = MakeIconButton(toolBar, "UpButton", QStringLiteral("Up One Level"), QStyle::SP_FileDialogToParent);
  newFolderButton_ =
      MakeIconButton(toolBar, "NewFolderButton", QStringLiteral("Create New Folder"), QStyle::SP_FileDialogNewFolder);
  viewMenuButton_ =
      MakeIconButton(toolBar, "ViewMenuButton", QStringLiteral("View Menu"), QStyle::SP_FileDialogDetailedView);
  for (QWidget* b : {static_cast<QWidget*>(gotoRootButton_), static_cast<QWidget*>(upButton_),
                     static_cast<QWidget*>(newFolderButton_), static_cast<QWidget*>(viewMenuButton_)})
    toolBarLayout_->addWidget(b);
  top->addWidget(toolBar);
  main->addLayout(top);

  viewMenu_ = new QMenu(this);
  viewMenu_->setObjectName(QStringLiteral("ViewMenu"));
  auto* views = new QActionGroup(viewMenu_);
  // SetViewStyle finds the menu action by the numeric value of the style, so the order of these
  // entries has to match the order of the enum.
  const std::pair<const char*, TFileListStyle> styles[] = {{"Large Icons", TFileListStyle::LargeIcons},
                                                           {"Small Icons", TFileListStyle::SmallIcons},
                                                           {"List", TFileListStyle::List},
                                                           {"Details", TFileListStyle::Details}};
  for (const auto& [caption, style] : styles) {
    QAction* action = viewMenu_->addAction(QString::fromLatin1(caption));
    action->setCheckable(true);
    action->setChecked(style == TFileListStyle::List);
    views->addAction(action);
    // A structured binding cannot be captured by a lambda in C++17, hence the plain copy.
    const TFileListStyle chosen = style;
    connect(action, &QAction::triggered, this, [this, chosen] { SetViewStyle(chosen); });
  }

  // The places, the list, the name and type rows.
  auto* middle = new QHBoxLayout;
  middle->setSpacing(6);
  auto* left = new QVBoxLayout;
  left->setSpacing(6);
  sideBar_ = new TPlacesSideBar(this);
  sideBar_->setFixedWidth(92);
  sideBar_->SetGroups(std::move(groups));
  left->addWidget(sideBar_, 1);
  bringFileButton_ = new TAmbrelButton(this);
  bringFileButton_->setObjectName(QStringLiteral("BringFileButton"));
  bringFileButton_->SetCaption("  Bring file...");
  bringFileButton_->SetFlat(true);
  bringFileButton_->setFixedSize(92, 22);
  left->addWidget(bringFileButton_);
  middle->addLayout(left);

  auto* right = new QVBoxLayout;
  right->setSpacing(6);
  splitter_ = new QSplitter(Qt::Horizontal, this);
  splitter_->setObjectName(QStringLiteral("Splitter1"));
  splitter_->setChildrenCollapsible(false);
  auto* backPanel = new QFrame(splitter_);
  backPanel->setObjectName(QStringLiteral("BackPanel"));
  auto* backLayout = new QVBoxLayout(backPanel);
  backLayout->setContentsMargins(0, 0, 0, 0);
  list_ = new TRootedFileList(backPanel);
  backLayout->addWidget(list_);
  splitter_->addWidget(backPanel);
  splitter_->setStretchFactor(0, 1);
  right->addWidget(splitter_, 1);

  auto* names = new QGridLayout;
  names->setHorizontalSpacing(6);
  names->setVerticalSpacing(4);
  auto* nameLabel = new QLabel(QStringLiteral("File &name:"), this);
  fileNameEdit_ = new QLineEdit(this);
  fileNameEdit_->setObjectName(QStringLiteral("FileNameEdit"));
  nameLabel->setBuddy(fileNameEdit_);
  auto* typeLabel = new QLabel(QStringLiteral("Files of &type:"), this);
  filterCombo_ = new TAmbrelFilterCombo(this);
  filterCombo_->setObjectName(QStringLiteral("FilterCombo"));
  typeLabel->setBuddy(filterCombo_);
  // Open carries the result 0 while Cancel carries mrCancel: what Open does depends on the name
  // and the selection, and OpenButtonClick decides it.
  openButton_ = MakeDialogButton(this, "OpenButton", "&Open", 0);
  cancelButton_ = MakeDialogButton(this, "CancelButton", "Cancel", mrCancel);
  openButton_->setFixedSize(75, 22);
  cancelButton_->setFixedSize(75, 22);
  names->addWidget(nameLabel, 0, 0);
  names->addWidget(fileNameEdit_, 0, 1);
  names->addWidget(openButton_, 0, 2);
  names->addWidget(typeLabel, 1, 0);
  names->addWidget(filterCombo_, 1, 1);
  names->addWidget(cancelButton_, 1, 2);
  names->setColumnStretch(1, 1);
  right->addLayout(names);
  middle->addLayout(right, 1);
  main->addLayout(middle, 1);

  // Behaviour.
  sideBar_->OnPlaceChosen = [this](const std::string& word) { runPlace(word); };
  list_->OnFolderChanged = [this] { folderChanged(); };
  list_->OnSelectionChanged = [this] { selectionChanged(); };
  list_->OnItemDoubleClicked = [this](const std::string& path) { ActivateItem(path); };
  // The menu is built afresh for each request because its entries depend on the selection at that
  // moment. deleteLater frees it once control is back in the event loop.
  list_->OnContextMenu = [this](const QPoint& at) {
    QMenu* menu = MakeListMenu();
    menu->exec(at);
    menu->deleteLater();
  };
  // The icon view and the details view are separate widgets, so both need the filter for Backspace
  // and Enter to work in every view style.
  list_->IconView()->installEventFilter(this);
  list_->DetailsView()->installEventFilter(this);
  fileNameEdit_->installEventFilter(this);
  // textEdited fires for the user's typing but not for setText. That lets setNameText show a bare
  // file name without nameTyped overwriting the full path in fileName_.
  connect(fileNameEdit_, &QLineEdit::textEdited, this, [this](const QString& text) { nameTyped(text); });
  connect(filterCombo_, &TAmbrelFilterCombo::OnChange, this, [this] {
    // Updates are held back while the list is filtered again, so that no half-filled state is
    // painted.
    setUpdatesEnabled(false);
    list_->SetMask(filterCombo_->GetMask());
    setUpdatesEnabled(true);
  });
  // activated reports only a choice made by the user, so refilling the combo box in folderChanged
  // does not navigate.
  connect(lookinCombo_, QOverload<int>::of(&QComboBox::activated), this,
          [this](int index) { NavigateTo(FromDisplayPath(FromQString(lookinCombo_->itemText(index)))); });
  connect(lookinCombo_->lineEdit(), &QLineEdit::returnPressed, this,
          [this] { NavigateTo(FromDisplayPath(Trim(FromQString(lookinCombo_->currentText())))); });
  connect(gotoRootButton_, &QAbstractButton::clicked, this, [this] { GotoRootFolder(); });
  connect(upButton_, &QAbstractButton::clicked, this, [this] { UpOneLevel(); });
  connect(newFolderButton_, &QAbstractButton::clicked, this, [this] { CreateNewFolder(); });
  connect(viewMenuButton_, &QAbstractButton::clicked, this,
          [this] { viewMenu_->popup(viewMenuButton_->mapToGlobal(QPoint(0, viewMenuButton_->height()))); });
  connect(bringFileButton_, &QAbstractButton::clicked, this, [this] { BringFiles(std::string()); });
  connect(openButton_, &QAbstractButton::clicked, this, [this] { OpenButtonClick(); });

  filterCombo_->SetFilter(TAmbrelFilterCombo::DefaultFilter);
  // Sets the first mask directly, so the list does not depend on SetFilter reporting a change.
  list_->SetMask(filterCombo_->GetMask());
  updateBringState();
  Loaded();
  conventions_ = new TDialogConventions(this, section);
  conventions_->OnReadOnlyChanged = [this](bool) { updateBringState(); };
}

// --- calls ----------------------------------------------------------------------------

void TOpenDialogForm::SetSiteFolder(const std::string& siteFolder) {
  // Only stores the name here. The list does not move until the "site" place is chosen again and
  // runPlace reads the new value.
  if (siteFolder != siteFolder_) siteFolder_ = siteFolder;
}

void TOpenDialogForm::SelectGroupByKind(int kind) {
  kind_ = kind;
  sideBar_->SelectGroup(PlaceGroupOfKind(kind));
}

void TOpenDialogForm::SetFilter(const std::string& filter) {
  // The raw string is kept beside the combo box: BringFiles and OpenTypedName prefer it, and fall
  // back to the combo box's own filter while it is empty.
  filter_ = filter;
  filterCombo_->SetFilter(ToQString(filter));
  setUpdatesEnabled(false);
  list_->SetMask(filterCombo_->GetMask());
  setUpdatesEnabled(true);
}

void TOpenDialogForm::SelectSideBarItem(int index) {
  sideBar_->SelectItem(index);
}

void TOpenDialogForm::SetCaption(const std::string& caption) {
  setWindowTitle(ToQString(caption));
}

void TOpenDialogForm::SetReadOnly(bool readOnly) {
  readOnly_ = readOnly;
  conventions_->SetReadOnly(readOnly);
  updateBringState();
}

void TOpenDialogForm::runPlace(const std::string& word) {
  if (word == "mycomp") return;  // no place: the list stays
  // The place's folder is worked out at each choice, so a project or library folder that has
  // changed since the last one is picked up.
  SetRootFolder(PlaceFolder(word, siteFolder_));
}

// --- places and navigation ------------------------------------------------------------------

void TOpenDialogForm::SetRootFolder(const std::string& folder) {
  // Expanded and closed with a backslash. LookinOf relies on that backslash when it cuts the
  // root's length off a path.
  const std::string f = Trim(folder).empty() ? std::string() : PathAppendBackslash(ExpandFromCurrentDir(Trim(folder)));
  if (!f.empty() && IsExistingFolder(f)) {
    list_->SetRoot(f);
    lookinEdit_->show();
    lookinCombo_->hide();
    // Within the same place the dialog keeps its folder between uses.
    if (list_->Folder().empty() || !list_->IsInsideRoot(list_->Folder())) NavigateTo(StartFolderOfRoot(f));
  } else {
    // No usable root, whether the text was empty or the folder is missing: the list becomes
    // unrooted, the editable combo box replaces the edit, and browsing starts in the personal
    // folder.
    list_->SetRoot(std::string());
    lookinCombo_->show();
    lookinEdit_->hide();
    NavigateTo(GetPersonalFolder());
  }
  // Called even when NavigateTo did nothing, because the text in the look-in field depends on the
  // root as well as the folder. It also clears fileName_, so a caller must set the root before the
  // file name.
  folderChanged();
}

const std::string& TOpenDialogForm::RootFolder() const {
  return list_->Root();
}

bool TOpenDialogForm::IsInsideRoot(const std::string& path) const {
  return list_->IsInsideRoot(path);
}

const std::string& TOpenDialogForm::CurrentFolder() const {
  return list_->Folder();
}

void TOpenDialogForm::NavigateTo(const std::string& folder) {
  const std::string f = ExpandedFolder(folder);
  // A folder that is missing, not allowed by MayOpen or already shown is passed over silently.
  // Callers that need to know whether the move took place compare CurrentFolder afterwards, as
  // SetFileName does.
  if (IsExistingFolder(f) && MayOpen(f) && f != list_->Folder()) {
    setUpdatesEnabled(false);
    list_->OpenFolder(f);
    setUpdatesEnabled(true);
  }
  // Also runs after a refused move, so the button states match the folder that is really shown.
  updateBringState();
}

std::string TOpenDialogForm::LookinOf(const std::string& folder) const {
  const std::string& root = list_->Root();
  // Under a root the path is shown relative to it. With root "C:\proj\site\" (13 characters) and
  // folder "C:\proj\site\images", the text after the first 13 characters is "images\", shown as
  // "Root folder/images". At the root itself the lengths are equal and the relative part stays
  // empty.
  if (root.empty()) return ToDisplayPath(folder);
  std::string relative;
  if (PathAppendBackslash(folder).size() > root.size()) relative = PathAppendBackslash(folder).substr(root.size());
  return std::string(kRootFolderText) + "/" + ToDisplayPath(PathStripBackslash(relative));
}

std::string TOpenDialogForm::LookinText() const {
  // isHidden tells which field was switched off, even before the dialog is on screen; isVisible
  // would be false for both until then.
  return FromQString(lookinEdit_->isHidden() ? lookinCombo_->currentText() : lookinEdit_->text());
}

void TOpenDialogForm::folderChanged() {
  // Another folder: what was chosen in the old one goes.
  fileName_.clear();
  lastItem_.clear();
  const std::string& folder = list_->Folder();
  lookinEdit_->setText(ToQString(LookinOf(folder)));
  {
    // clear and addItem change the current index and text; the blocker keeps those steps from
    // reaching the combo box's listeners.
    const QSignalBlocker block(lookinCombo_);
    lookinCombo_->clear();
    // Lists the folder and each of its parents, nearest first. "C:\a\b" gives "C:\a\b", then
    // "C:\a", then the drive root, whose stripped form "C:" is 2 characters long and ends the
    // walk, since a drive has no parent.
    for (std::string f = folder; !f.empty();) {
      lookinCombo_->addItem(ToQString(ToDisplayPath(f)));
      const std::string stripped = PathStripBackslash(f);
      if (stripped.size() <= 2) break;
      f = FolderWithoutBackslash(ExtractFilePath(stripped));
    }
    lookinCombo_->setCurrentIndex(0);
  }
  updateBringState();
  // Comes last, when the name, the look-in field and the buttons already belong to the new folder.
  // The picture dialog empties its preview here.
  FolderShown();
}

bool TOpenDialogForm::MayClimbOrCreate() const {
  // The one gate for both going up and creating a folder, so that an override changes the two
  // together.
  return IsInsideRoot(list_->Folder());
}

void TOpenDialogForm::GotoRootFolder() {
  const std::string& root = list_->Root();
  // Does nothing without a root, when the root folder has gone, or when the list already stands
  // there.
  if (!root.empty() && IsExistingFolder(root) && !list_->AtRoot()) NavigateTo(root);
}

void TOpenDialogForm::UpOneLevel() {
  if (!MayClimbOrCreate()) return;
  list_->UpOneLevel();
  updateBringState();
}

std::string TOpenDialogForm::CreateNewFolder() {
  // An empty result means that no folder was made because the dialog is read-only or the current
  // folder does not allow it.
  if (readOnly_ || !MayClimbOrCreate()) return std::string();
  return list_->CreateFolder(kNewFolderText);
}

void TOpenDialogForm::SetViewStyle(TFileListStyle style) {
  list_->SetStyle(style);
  const QList<QAction*> actions = viewMenu_->actions();
  const int index = static_cast<int>(style);
  // setChecked does not emit triggered, so marking the action does not call this method again.
  if (index < actions.size()) actions[index]->setChecked(true);
}

void TOpenDialogForm::updateBringState() {
  // The folder decides whether bringing files is offered at all, and read-only only greys it out.
  // The flag is kept because MakeListMenu uses it to decide whether its menu has the entry.
  bringAttached_ = !list_->Folder().empty() && MayOpen(list_->Folder());
  bringFileButton_->setVisible(bringAttached_);
  bringFileButton_->setEnabled(!readOnly_);
  newFolderButton_->setEnabled(!readOnly_);
}

// --- names ------------------------------------------------------------------------------------

std::string TOpenDialogForm::withDefaultExt(const std::string& path) const {
  // defaultExt_ includes its dot, and case is ignored. With ".png", "photo" becomes "photo.png",
  // "photo.PNG" stays, and "photo.txt" becomes "photo.txt.png", because another extension counts
  // as part of the name.
  if (defaultExt_.empty() || path.empty() || SameText(ExtractFileExt(path), defaultExt_)) return path;
  return path + defaultExt_;
}

std::string TOpenDialogForm::typedPath(const std::string& text, bool withExt) const {
  // Text without a drive is taken relative to the current folder, even with a leading backslash:
  // in "C:\site", "\images\a.gif" gives "C:\site\images\a.gif". Empty text gives the current
  // folder itself.
  std::string t = FromDisplayPath(Trim(text));
  if (!PathHasDrive(t)) {
    if (!t.empty() && t.front() == '\\') t.erase(0, 1);
    t = PathAppendBackslash(list_->Folder()) + t;
  }
  // An existing folder keeps its name, so typing it enters the folder instead of looking for a
  // file with the default extension.
  if (withExt && !IsExistingFolder(t)) t = withDefaultExt(t);
  return t;
}

void TOpenDialogForm::nameTyped(const QString& text) {
  // Runs at every keystroke, so fileName_ holds the full path of the typed text before Open is
  // pressed.
  fileName_ = typedPath(FromQString(text), true);
}

void TOpenDialogForm::setNameText(const std::string& name) {
  fileNameEdit_->setText(ToQString(name));
}

void TOpenDialogForm::selectionChanged() {
  const std::vector<std::string> paths = list_->SelectedPaths();
  // No selection and a multiple selection are both reported as an empty path.
  ItemSelected(paths.size() == 1 ? paths.front() : std::string());
}

void TOpenDialogForm::ItemSelected(const std::string& path) {
  // Remembered even when the path is not accepted below. The picture dialog's preview window falls
  // back on it when fileName_ is not a file.
  lastItem_ = path;
  // Losing the selection leaves fileName_ alone, so a typed name survives a click on empty space.
  if (path.empty()) return;
  std::string p = path;
  if (TakesDefaultExt(p)) p = withDefaultExt(p);
  if (MayOpen(p) && (IsFloppyRoot(p) || IsExistingFile(p) || IsExistingFolder(p))) {
    fileName_ = p;
    // A selected folder goes into fileName_, so that Open enters it, but the name field keeps its
    // text.
    if (IsExistingFile(p)) setNameText(ExtractFileName(p));
  }
}

void TOpenDialogForm::SetFileName(const std::string& path) {
  std::string p = Trim(path).empty() ? std::string() : ExpandFromCurrentDir(Trim(path));
  // Setting the same path again keeps the selection and the text in the name field.
  if (p == fileName_) return;
  if (!IsExistingFolder(p)) p = withDefaultExt(p);
  if (IsFloppyRoot(p) || IsExistingFolder(p) || IsExistingFile(p)) {
    list_->ClearSelection();
    if (!MayOpen(p)) return;
    if (IsExistingFile(p)) {
      NavigateTo(ExtractFilePath(p));
      // NavigateTo may have refused the move, so the item is selected only if the list really
      // shows its folder.
      if (SamePathText(list_->Folder(), FolderWithoutBackslash(ExtractFilePath(p)))) list_->SelectPath(p);
      setNameText(ExtractFileName(p));
      // Assigned after NavigateTo on purpose: changing the folder runs folderChanged, which clears
      // fileName_.
      fileName_ = p;
    } else {
      NavigateTo(p);
      fileName_ = p;
    }
    return;
  }
  // The path does not exist. Its folder is opened if possible and the name is kept, so that an
  // attempt to close can report the file as not found.
  const std::string folder = ExtractFilePath(p);
  if (!folder.empty() && IsExistingFolder(folder) && MayOpen(p)) NavigateTo(folder);
  // The name goes into the edit as if typed.
  setNameText(ExtractFileName(p));
  // Built from the folder now shown, not from the path passed in. If the folder could not be
  // opened, the name therefore refers to the current one.
  fileName_ = typedPath(ExtractFileName(p), true);
}

void TOpenDialogForm::OpenTypedName(const std::string& text) {
  const std::string t = typedPath(text, false);
  if (!MayOpen(t)) return;
  if (IsExistingFolder(t)) {
    NavigateTo(t);
    return;
  }
  // The text is tried exactly as typed before the default extension is added. With ".html",
  // "index" first looks for a file "index" and then for "index.html".
  for (const std::string& candidate : {t, withDefaultExt(t)}) {
    // An existing file must also pass the filter, so typing a name cannot reach a type that the
    // list is set to leave out.
    if (IsExistingFile(candidate) && FilterAcceptsExt(filter_.empty() ? FromQString(filterCombo_->Filter()) : filter_,
                                                      defaultExt_, ExtractFileExt(candidate))) {
      SetFileName(candidate);
      // SetFileName may have added the default extension or returned early, so the candidate that
      // was checked is stored again before closing.
      fileName_ = candidate;
      done(mrOk);
      return;
    }
  }
}

void TOpenDialogForm::OpenButtonClick() {
  // While an item is being renamed, Open only finishes the rename. A second press is needed to act
  // on the item.
  if (list_->IsRenaming()) {
    list_->FinishRename();
    return;
  }
  OpenButtonSteps();
}

void TOpenDialogForm::TryCloseWithOK() {
  // A name that leads nowhere hears why the dialog stays.
  if (!fileName_.empty()) done(mrOk);
}

// fileName_ comes before the selection: an existing file closes the dialog, a folder is entered,
// and any other non-empty name goes to TryCloseWithOK. The list's selection counts only while
// fileName_ is empty.
void TOpenDialogForm::OpenButtonSteps() {
  if (IsExistingFile(fileName_) && !IsFloppyRoot(fileName_)) {
    done(mrOk);
    return;
  }
  if (IsExistingFolder(fileName_)) {
    NavigateTo(fileName_);
    return;
  }
  const std::vector<std::string> selected = list_->SelectedPaths();
  if (!fileName_.empty()) {
    TryCloseWithOK();
    return;
  }
  if (selected.size() != 1) return;
  const std::string& item = selected.front();
  if (IsExistingFile(item)) {
    SetFileName(item);
    fileName_ = item;
    done(mrOk);
  } else if (IsExistingFolder(item)) {
    NavigateTo(item);
  } else {
    // The item is neither a file nor a folder on disk, so it is handed to the system and the
    // dialog stays open.
    RunDefaultAction(item);
  }
}

void TOpenDialogForm::ActivateItem(const std::string& path) {
  DoubleClicked(path);
}

// Lets a derived dialog decide which selected items get the default extension in ItemSelected.
// Folders and floppy roots have none to add.
bool TOpenDialogForm::TakesDefaultExt(const std::string& path) const {
  return !IsExistingFolder(path) && !IsFloppyRoot(path);
}

void TOpenDialogForm::DoubleClicked(const std::string& path) {
  if (IsExistingFile(path)) {
    fileName_ = path;
    done(mrOk);
  } else if (IsExistingFolder(path)) {
    NavigateTo(path);
  } else {
    RunDefaultAction(path);
  }
}

void TOpenDialogForm::RunDefaultAction(const std::string& path) {
  if (path.empty()) return;
  QDesktopServices::openUrl(QUrl::fromLocalFile(ToQString(ToNativePath(path))));
}

bool TOpenDialogForm::ValidateFile(const std::string& fileName) {
  // Without a handler every file is accepted. A handler that refuses without a message keeps the
  // dialog open with nothing shown.
  if (!OnValidateFile) return true;
  std::string message;
  bool accept = true;
  OnValidateFile(this, fileName, message, accept);
  if (!accept && !message.empty()) QXMessageDlg("Information", message, TMsgDlgType::mtInformation, mbOKOnly);
  return accept;
}

// Its result is always false, so MayCloseWithOK can return the call itself as its refusal.
bool TOpenDialogForm::FileNotFound(const std::string& fileName) {
  QXMessageDlg("Open",
               Format("File \"%s\" not found.\rPlease make sure that file name is correct.", ToDisplayPath(fileName)),
               TMsgDlgType::mtWarning, mbOKOnly);
  return false;
}

// Three outcomes: an existing file is put to ValidateFile, a folder refuses silently because it is
// to be entered and not returned, and anything else is reported as not found.
bool TOpenDialogForm::MayCloseWithOK() {
  if (IsExistingFile(fileName_) && !IsFloppyRoot(fileName_)) return ValidateFile(fileName_);
  if (IsExistingFolder(fileName_)) return false;
  return FileNotFound(fileName_);
}

void TOpenDialogForm::done(int result) {
  // A refused OK returns before the base class ends the modal loop, so the dialog simply stays.
  // Other results skip the check, so Cancel always closes.
  if (result == mrOk && !MayCloseWithOK()) return;
  // Runs for Cancel too, so column widths are kept however the dialog is closed.
  writeColumnWidths();
  TUnscaledForm::done(result);
}

bool TOpenDialogForm::Execute() {
  // Set on both views, since the user can switch between them while the dialog is open.
  list_->IconView()->setSelectionMode(QAbstractItemView::SingleSelection);
  list_->DetailsView()->setSelectionMode(QAbstractItemView::SingleSelection);
  readColumnWidths();
  fileNameEdit_->setFocus();
  // The queued call runs once exec has started its event loop, so the name field gets the focus
  // even if showing the dialog moved it elsewhere.
  QMetaObject::invokeMethod(
      fileNameEdit_, [this] { fileNameEdit_->setFocus(); }, Qt::QueuedConnection);
  return exec() == mrOk;
}

void TOpenDialogForm::readColumnWidths() {
  TIniFile ini(GetPositionsIniPath());
  // The current widths serve as defaults for keys missing from the file. A negative stored value
  // is raised to 0.
  std::vector<int> widths = list_->ColumnWidths();
  for (size_t c = 0; c < widths.size(); ++c)
    widths[c] = std::max(0, ini.ReadInteger(kColumnsSection, "Column" + std::to_string(c), widths[c]));
  list_->SetColumnWidths(widths);
}

void TOpenDialogForm::writeColumnWidths() {
  try {
    TIniFile ini(GetPositionsIniPath());
    const std::vector<int> widths = list_->ColumnWidths();
    for (size_t c = 0; c < widths.size(); ++c)
      ini.WriteInteger(kColumnsSection, "Column" + std::to_string(c), widths[c]);
  } catch (const std::exception&) {
    // A positions file that cannot be written keeps its old widths.
  }
}

// --- keys ---------------------------------------------------------------------------------------

void TOpenDialogForm::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_Escape) {
    // Escape closes only from the buttons and the two edits, or without a focused widget.
    // Elsewhere it is accepted without effect, because passing it on would let QDialog reject the
    // dialog.
    QWidget* focus = focusWidget();
    if (!focus || focus == openButton_ || focus == cancelButton_ || focus == fileNameEdit_ || focus == lookinEdit_)
      reject();
    event->accept();
    return;
  }
  if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
    // Swallowed so that QDialog does not press its default button. The Enter keys that mean
    // something are handled earlier, in eventFilter.
    event->accept();
    return;
  }
  TUnscaledForm::keyPressEvent(event);
}

bool TOpenDialogForm::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::KeyPress) {
    auto* key = static_cast<QKeyEvent*>(event);
    const bool enter = key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
    if (watched == fileNameEdit_ && enter) {
      OpenTypedName(FromQString(fileNameEdit_->text()));
      // Returning true stops the key here; otherwise it would go on to the edit and could travel
      // up to the dialog.
      return true;
    }
    // During a rename both keys are left to the name being edited, where Backspace deletes a
    // character.
    if ((watched == list_->IconView() || watched == list_->DetailsView()) && !list_->IsRenaming()) {
      if (key->key() == Qt::Key_Backspace) {
        UpOneLevel();
        return true;
      }
      if (enter) {
        OpenButtonClick();
        return true;
      }
    }
  }
  return TUnscaledForm::eventFilter(watched, event);
}

// --- bringing files --------------------------------------------------------------------------------

void TOpenDialogForm::SetChooseFilesHook(TChooseFiles hook) {
  // The hook is shared by all open dialogs, not set for one instance. Passing an empty function
  // brings the standard dialog back.
  ChooseFilesHook() = std::move(hook);
}

// The caller frees the menu after use; the dialog is its parent and would otherwise keep it until
// its own end.
QMenu* TOpenDialogForm::MakeListMenu() {
  auto* menu = new QMenu(this);
  menu->setObjectName(QStringLiteral("ListMenu"));
  if (bringAttached_) {
    QAction* bring = menu->addAction(QStringLiteral("Bring file..."));
    bring->setEnabled(!readOnly_);
    connect(bring, &QAction::triggered, this, [this] { BringFilesFromMenu(); });
  }
  const std::vector<std::string> selected = list_->SelectedPaths();
  if (selected.size() == 1) {
    // Copied because the lambdas below hold it by value and run after the selected list has gone.
    const std::string item = selected.front();
    if (!menu->isEmpty()) menu->addSeparator();
    connect(menu->addAction(QStringLiteral("Open")), &QAction::triggered, this,
            [item] { QDesktopServices::openUrl(QUrl::fromLocalFile(ToQString(ToNativePath(item)))); });
    connect(menu->addAction(QStringLiteral("Open containing folder")), &QAction::triggered, this,
            [item] { QDesktopServices::openUrl(QUrl::fromLocalFile(ToQString(ToNativePath(ExtractFilePath(item))))); });
  }
  return menu;
}

void TOpenDialogForm::BringFilesFromMenu() {
  const std::vector<std::string> selected = list_->SelectedPaths();
  // A single selected folder directly inside the current one becomes the destination, and the list
  // enters it if files were brought. Any other selection brings them into the current folder.
  if (selected.size() == 1 && IsExistingFolder(selected.front()) &&
      FolderWithoutBackslash(ExtractFilePath(selected.front())) == list_->Folder()) {
    const std::string folder = selected.front();
    if (BringFiles(folder)) NavigateTo(folder);
    return;
  }
  BringFiles(std::string());
}

bool TOpenDialogForm::BringFiles(const std::string& destination) {
  if (readOnly_) return false;
  // An empty destination means the folder now shown.
  std::string target = Trim(destination).empty() ? list_->Folder() : ExpandedFolder(destination);
  if (!IsExistingFolder(target) || !MayOpen(target)) return false;
  std::vector<std::string> chosen;
  const std::string filter = filter_.empty() ? FromQString(filterCombo_->Filter()) : filter_;
  const bool picked = ChooseFilesHook() ? ChooseFilesHook()(filter, kBringFilesTitle, this, chosen)
                                        : OpenFilesDialog(filter, std::string(), kBringFilesTitle, this, chosen);
  // False is returned whenever no copying starts: read-only, an unusable destination, a cancelled
  // choice or no file left to copy.
  if (!picked) return false;
  std::vector<std::string> files;
  for (auto it = chosen.rbegin(); it != chosen.rend(); ++it) {
    const std::string& file = *it;
    // Onto itself (with the file system's case rule) nothing is copied.
    if (PathAppendBackslash(target) + ExtractFileName(file) == file || IsFloppyRoot(file)) continue;
    if (IsExistingFile(file)) files.push_back(file);
  }
  if (files.empty()) return false;
  // The loop above collected the files from last to first; this restores the order in which they
  // were chosen, which is also the order of the replace questions.
  std::reverse(files.begin(), files.end());
  return copyFiles(files, target);
}

bool TOpenDialogForm::copyFiles(const std::vector<std::string>& files, const std::string& destination) {
  QApplication::setOverrideCursor(Qt::WaitCursor);
  QProgressDialog progress(QStringLiteral("Copying..."), QStringLiteral("Cancel"), 0, static_cast<int>(files.size()),
                           this);
  progress.setWindowTitle(QString::fromLatin1(kBringingFiles));
  // With a modal progress dialog setValue also processes events. That is how a click on Cancel
  // gets through to wasCanceled inside this blocking loop.
  progress.setWindowModality(Qt::WindowModal);
  // A copy expected to take less than half a second shows no progress window.
  progress.setMinimumDuration(500);
  bool replaceAll = false;
  int step = 0;
  for (const std::string& file : files) {
    if (progress.wasCanceled()) break;
    progress.setLabelText(ToQString(ToDisplayPath(file)));
    progress.setValue(step++);
    const std::string target = PathAppendBackslash(destination) + ExtractFileName(file);
    const QString nativeTarget = ToQString(ToNativePath(target));
    if (QFileInfo::exists(nativeTarget)) {
      if (!replaceAll) {
        // Override cursors form a stack. The wait cursor is taken off for the question and put
        // back before the answer is examined, so each way out of the loop reaches the final
        // restore with exactly one cursor to remove.
        QApplication::restoreOverrideCursor();
        const int answer = QXMessageDlg(
            kBringingFiles,
            Format("This folder already holds a file named \"%s\".\rDo you want to replace it?", ExtractFileName(file)),
            TMsgDlgType::mtConfirmation,
            MsgButton(mbYes) | MsgButton(mbYesToAll) | MsgButton(mbNo) | MsgButton(mbCancel));
        QApplication::setOverrideCursor(Qt::WaitCursor);
        // Cancel ends the whole run but leaves files already copied in place, while No skips just
        // this file.
        if (answer == mrCancel) break;
        if (answer == mrNo) continue;
        if (answer == mrYesToAll) replaceAll = true;
      }
      // QFile::copy does not overwrite, so the old file has to go first. A folder with the same
      // name is never removed; that file is skipped.
      if (!QFileInfo(nativeTarget).isFile() || !QFile::remove(nativeTarget)) continue;
    }
    QFile::copy(ToQString(ToNativePath(file)), nativeTarget);
  }
  // Reaching the maximum resets and hides the progress dialog, also when the loop ended early.
  progress.setValue(static_cast<int>(files.size()));
  QApplication::restoreOverrideCursor();
  // True says that copying was started, not that every file arrived.
  return true;
}

// --- the picture chooser ------------------------------------------------------------------------------

namespace {

// The paint box that shows the preview bitmap centred.
class TPreviewPaintBox : public QWidget {
public:
  // The image is borrowed, not owned. The form changes its contents in place and then calls
  // update, so the pointer stays the same for the widget's whole life.
  TPreviewPaintBox(QWidget* parent, const QImage* bitmap) : QWidget(parent), bitmap_(bitmap) {}

protected:
  void paintEvent(QPaintEvent*) override {
    if (bitmap_->isNull()) return;
    QPainter painter(this);
    // Splits the free space evenly: a bitmap 100 wide in a box 142 wide starts at x = 21.
    painter.drawImage((width() - bitmap_->width()) / 2, (height() - bitmap_->height()) / 2, *bitmap_);
  }

private:
  const QImage* bitmap_;
};

QColor PaneColor() {
  return ColorToQColor(SystemColor(COLOR_APPWORKSPACE));
}

}  // namespace

TOpenPictureDialogForm::TOpenPictureDialogForm(QWidget* parent)
    : TOpenDialogForm(parent, "OpenPictureDialogForm", "OpenPictureDialog", QSize(565, 320),
                      PictureDialogPlaceGroups()) {
  // Takes the formats that the installed Qt plugins can read, stored as ".png" in lower case with
  // the dot, the same form that UpdatePreview looks up.
  for (const QByteArray& format : QImageReader::supportedImageFormats())
    extensions_ << QLatin1Char('.') + QString::fromLatin1(format).toLower();

  picturePanel_ = new QFrame(ListSplitter());
  picturePanel_->setObjectName(QStringLiteral("PicturePanel"));
  picturePanel_->setFixedWidth(144);
  picturePanel_->setAutoFillBackground(true);
  QPalette palette = picturePanel_->palette();
  palette.setColor(QPalette::Window, PaneColor());
  picturePanel_->setPalette(palette);
  auto* layout = new QVBoxLayout(picturePanel_);
  layout->setContentsMargins(1, 0, 1, 1);
  layout->setSpacing(0);
  pictureCaption_ = new QLabel(QString::fromLatin1(kPictureText), picturePanel_);
  pictureCaption_->setObjectName(QStringLiteral("PictureCaption"));
  pictureCaption_->setFixedHeight(20);
  pictureCaption_->setAlignment(Qt::AlignCenter);
  layout->addWidget(pictureCaption_);
  previewImage_ = new TPreviewPaintBox(picturePanel_, &bitmap_);
  previewImage_->setObjectName(QStringLiteral("PreviewImage"));
  previewImage_->setAutoFillBackground(true);
  previewImage_->setPalette(palette);
  previewImage_->installEventFilter(this);
  layout->addWidget(previewImage_, 1);
  ListSplitter()->addWidget(picturePanel_);
  // Index 1 is the picture panel. With stretch 0 it keeps its width and the file list takes the
  // extra space.
  ListSplitter()->setStretchFactor(1, 0);

  previewButton_ = MakeIconButton(this, "PreviewButton", QStringLiteral("Preview"), QStyle::SP_FileDialogContentsView);
  // Stays disabled until UpdatePreview has loaded a picture.
  previewButton_->setEnabled(false);
  ToolBarLayout()->addWidget(previewButton_);
  // Any folder opens; the root only chooses where the list starts.
  FileList()->SetConfined(false);
  connect(previewButton_, &QAbstractButton::clicked, this, [this] { ShowPreview(); });
  // The base constructor has already made this call, but before the preview controls existed.
  Loaded();
}

TOpenPictureDialogForm::~TOpenPictureDialogForm() {
  if (g_openPictureDialog == this) g_openPictureDialog = nullptr;
}

void TOpenPictureDialogForm::SetSiteFolder(const std::string& siteFolder) {
  // Compared before the base method runs, because that call overwrites the old value.
  const bool changed = siteFolder != SiteFolder();
  TOpenDialogForm::SetSiteFolder(siteFolder);
  // The list follows the site at once.
  if (changed && ActiveKind() == 8 && SideBar()->SelectedWord() == "site")
    SetRootFolder(PlaceFolder("site", SiteFolder()));
}

std::string TOpenPictureDialogForm::StartFolderOfRoot(const std::string& root) const {
  // A place opens in its "images" subfolder if there is one: root "C:\site" starts in
  // "C:\site\images". The root itself is the fallback.
  const std::string images = PathAppendBackslash(root) + "images";
  return IsExistingFolder(images) ? images : root;
}

bool TOpenPictureDialogForm::MayOpen(const std::string&) const {
  // Removes the limit for navigation, typed names and bringing files alike, since all of them ask
  // this method.
  return true;
}

bool TOpenPictureDialogForm::TakesDefaultExt(const std::string& path) const {
  return IsExistingFile(path);
}

// The folder as a file manager takes it, in the project, the library or elsewhere.
std::string TOpenPictureDialogForm::LookinOf(const std::string& folder) const {
  return ToDisplayPath(folder);
}

// Narrower than MayOpen: any folder can be shown, but going up and creating folders work only in
// the project and in two library folders. With project "C:\proj", "C:\proj\images" qualifies and
// "C:\Temp" does not. Without a project only the library folders count.
bool TOpenPictureDialogForm::MayClimbOrCreate() const {
  const std::string& folder = CurrentFolder();
  const std::string library = PathAppendBackslash(PathOrganizer().GetLibraryDir());
  const std::string& project = PathOrganizer().ProjectDir();
  return AtOrBelow(folder, library + "cpn") || AtOrBelow(folder, library + "sys") ||
         (!project.empty() && AtOrBelow(folder, project));
}

void TOpenPictureDialogForm::ItemSelected(const std::string& path) {
  // The base method goes first, so that fileName_ and lastItem_ are up to date before the preview
  // is requested.
  TOpenDialogForm::ItemSelected(path);
  RequestPreview(path);
}

void TOpenPictureDialogForm::FolderShown() {
  // An empty name matches no file, which empties the pane and disables the preview button.
  UpdatePreview(std::string());
}

// Unlike in the base dialog, a single selected item is used even when the name field holds
// something that does not exist. Only without one is the typed name tried and reported.
void TOpenPictureDialogForm::OpenButtonSteps() {
  if (IsExistingFile(FileName()) && !IsFloppyRoot(FileName())) {
    done(mrOk);
    return;
  }
  const std::vector<std::string> selected = FileList()->SelectedPaths();
  if (selected.size() != 1) {
    TryCloseWithOK();
    return;
  }
  const std::string item = selected.front();
  if (IsExistingFile(item)) {
    SetFileName(item);
    done(mrOk);
  } else if (IsExistingFolder(item)) {
    NavigateTo(item);
  } else {
    RunDefaultAction(item);
  }
}

// An item that is neither file nor folder is ignored here, where the base dialog would hand it to
// the system.
void TOpenPictureDialogForm::DoubleClicked(const std::string& path) {
  if (IsExistingFile(path)) {
    SetFileName(path);
    done(mrOk);
  } else if (IsExistingFolder(path)) {
    NavigateTo(path);
  }
}

bool TOpenPictureDialogForm::MayCloseWithOK() {
  // An existing picture is accepted directly; ValidateFile and its handler take no part in this
  // dialog.
  if (IsExistingFile(FileName()) && !IsFloppyRoot(FileName())) return true;
  if (!IsExistingFolder(FileName())) FileNotFound(FileName());
  return false;
}

QSize TOpenPictureDialogForm::FitPictureSize(QSize picture, QSize pane) {
  if (picture.width() <= 0 || picture.height() <= 0) return picture;
  // Pictures are only ever made smaller. One that fits keeps its size.
  if (picture.width() <= pane.width() && picture.height() <= pane.height()) return picture;
  // The smaller ratio makes both sides fit and keeps the proportions: 400x300 in a pane of 100x200
  // has the ratios 0.25 and 0.67, and 0.25 gives 100x75.
  const double ratio = std::min(static_cast<double>(pane.width()) / picture.width(),
                                static_cast<double>(pane.height()) / picture.height());
  return QSize(RoundHalfEven(picture.width() * ratio), RoundHalfEven(picture.height() * ratio));
}

void TOpenPictureDialogForm::RequestPreview(const std::string& fileName) {
  postedFile_ = fileName;
  // One queued call is enough for a burst of requests. Moving over a, b and c before the event
  // loop runs overwrites postedFile_ twice, and only c is loaded.
  if (posted_) return;
  posted_ = true;
  QMetaObject::invokeMethod(
      this,
      [this] {
        // Reset before the update, because loading processes events and a selection made meanwhile
        // must be able to queue a new call.
        posted_ = false;
        const std::string file = std::move(postedFile_);
        // A moved-from string has an unspecified value, so it is emptied explicitly.
        postedFile_.clear();
        UpdatePreview(file);
      },
      Qt::QueuedConnection);
}

void TOpenPictureDialogForm::UpdatePreview(const std::string& fileName) {
  // processEvents below can deliver another request while this one is at work. It is noted instead
  // of run, and a later one replaces it, so just the last is loaded afterwards.
  if (loading_) {
    pending_ = true;
    pendingFile_ = fileName;
    return;
  }
  loading_ = true;
  pictureLoaded_ = false;
  const bool previewable =
      IsExistingFile(fileName) && extensions_.contains(ToQString(LowerCase(ExtractFileExt(fileName))));
  // The old bitmap goes before events are processed, so that the pane does not repaint the
  // previous picture under the new selection.
  bitmap_ = QImage();
  if (previewable) {
    pictureCaption_->setText(QString::fromLatin1(kPictureText));
    // Lets the reset caption appear before a decode that may take time. User input is held back,
    // so no click or key acts in the middle of the load.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    // Counts attempts to load, including those that give no picture.
    ++loads_;
    const QImage picture = ReadPictureFile(fileName);
    if (!picture.isNull()) {
      pictureLoaded_ = true;
      pictureCaption_->setText(QString::fromLatin1(kPictureText) +
                               QString::asprintf(" (%dx%d)", picture.width(), picture.height()));
      const QSize size = FitPictureSize(picture.size(), previewImage_->size());
      // The bitmap has the fitted size, so the paint box can draw it without scaling at each
      // repaint. It is filled with the pane's colour, which shows through transparent parts of the
      // picture.
      bitmap_ = QImage(size, QImage::Format_ARGB32_Premultiplied);
      bitmap_.fill(PaneColor());
      QPainter painter(&bitmap_);
      painter.setRenderHint(QPainter::SmoothPixmapTransform);
      painter.drawImage(QRect(QPoint(0, 0), size), picture);
    }
  }
  if (!pictureLoaded_) pictureCaption_->setText(QString::fromLatin1(kPictureText));
  previewButton_->setEnabled(pictureLoaded_);
  previewImage_->update();
  loading_ = false;
  // loading_ is already false here; otherwise the nested call would only put the file back as
  // pending and never load it.
  if (pending_) {
    pending_ = false;
    const std::string next = std::move(pendingFile_);
    pendingFile_.clear();
    UpdatePreview(next);
  }
}

void TOpenPictureDialogForm::ShowPreview() {
  if (!pictureLoaded_ || !previewButton_->isEnabled()) return;
  // Made at the first use, owned by the dialog and reused afterwards.
  if (!previewForm_) previewForm_ = new TPicturePreviewForm(this);
  // The name field may hold text that is no file while a picture is still selected; the last
  // selected item is shown then.
  previewForm_->LoadPicture(IsExistingFile(FileName()) ? FileName() : lastItem_);
  previewForm_->exec();
}

bool TOpenPictureDialogForm::eventFilter(QObject* watched, QEvent* event) {
  if (watched == previewImage_ && event->type() == QEvent::MouseButtonDblClick) {
    ShowPreview();
    return true;
  }
  return TOpenDialogForm::eventFilter(watched, event);
}

void TOpenPictureDialogForm::done(int result) {
  // A refused OK leaves the dialog visible. Comparing visibility before and after tells a real
  // close from a refusal, so the preview is dropped only when the dialog has gone.
  const bool wasVisible = isVisible();
  TOpenDialogForm::done(result);
  // The preview bitmap goes with the dialog.
  if (wasVisible && !isVisible()) {
    bitmap_ = QImage();
    pictureLoaded_ = false;
    previewButton_->setEnabled(false);
  }
}

// --- the preview window ------------------------------------------------------------------------------------

TPicturePreviewForm::TPicturePreviewForm(QWidget* parent) : TUnscaledForm(parent) {
  setObjectName(QStringLiteral("PicturePreviewForm"));
  SetScaled(false);
  setWindowFlags(Qt::Tool | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  backPanel_ = new QFrame(this);
  backPanel_->setObjectName(QStringLiteral("BackPanel"));
  backPanel_->setAutoFillBackground(true);
  QPalette palette = backPanel_->palette();
  palette.setColor(QPalette::Window, ColorToQColor(clWindow));
  backPanel_->setPalette(palette);
  auto* inner = new QVBoxLayout(backPanel_);
  // These margins of 4 on each side are the 8 that LoadPicture adds to the picture's size; the two
  // must change together.
  inner->setContentsMargins(4, 4, 4, 4);
  previewImage_ = new QLabel(backPanel_);
  previewImage_->setObjectName(QStringLiteral("PreviewImage"));
  previewImage_->setScaledContents(true);
  // With this policy the label's size hint is ignored, so a large picture does not hold the window
  // open: it can be made smaller and the pixmap scales with it.
  previewImage_->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Ignored);
  previewImage_->setMinimumSize(2, 2);
  inner->addWidget(previewImage_);
  layout->addWidget(backPanel_);
  resize(108, 108);
  Loaded();
  new TDialogConventions(this, "PictPreview");
}

TPicturePreviewForm::~TPicturePreviewForm() = default;

void TPicturePreviewForm::LoadPicture(const std::string& fileName) {
  picture_ = ReadPictureFile(fileName);
  // Stays empty when nothing could be read, so it names a file only while its picture is loaded.
  loadedFile_ = picture_.isNull() ? std::string() : fileName;
  previewImage_->setPixmap(picture_.isNull() ? QPixmap() : QPixmap::fromImage(picture_));
  // Without a picture the window takes a fixed small size. Otherwise it is fitted: a picture of
  // 320x240 gives a window of 328x248.
  if (picture_.isNull()) {
    resize(100, 100);
    return;
  }
  // The image area is the picture's size: the panel's border around it.
  resize(picture_.size().expandedTo(QSize(2, 2)) + QSize(8, 8));
}

void TPicturePreviewForm::showEvent(QShowEvent* event) {
  setWindowTitle(QStringLiteral("Preview"));
  TUnscaledForm::showEvent(event);
}

void TPicturePreviewForm::done(int result) {
  TUnscaledForm::done(result);
  // The window object lives on for the next preview, so the picture's memory is given back at each
  // close instead of in the destructor.
  picture_ = QImage();
  loadedFile_.clear();
  previewImage_->setPixmap(QPixmap());
}

// --- the program's dialogs ------------------------------------------------------------------------------------

TOpenDialogForm* OpenDialogForm() {
  // Created without a parent, so no window deletes it along with itself. Callers share the
  // instance and find the root, filter and folder of its last use.
  if (!g_openDialog) g_openDialog = new TOpenDialogForm();
  return g_openDialog;
}

TOpenPictureDialogForm* OpenPictureDialogForm() {
  if (!g_openPictureDialog) g_openPictureDialog = new TOpenPictureDialogForm();
  return g_openPictureDialog;
}

}  // namespace qx
