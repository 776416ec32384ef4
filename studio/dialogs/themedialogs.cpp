/*
 * Saves a page or one of its elements as a definition inside a theme folder, through two modal
 * dialogs that are kept between uses. SaveElementInTheme picks the element from the active page,
 * hands it to SetElement and runs the dialog; closing with OK goes through done into SaveElement,
 * which derives the target path, confines it to the two library folders and has TElementSaver
 * write the file. SetElement has to come before exec, because SaveElement reads the path back from
 * the edit that SetElement fills. The element is only borrowed, so done drops the pointer when the
 * dialog closes.
 */
#include "studio/dialogs/themedialogs.h"

#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "controller/activepage.h"
#include "controller/controllermessages.h"
#include "controller/membership.h"
#include "designer/formdesigner.h"
#include "designer/pageform.h"
#include "elements/elementcontrols.h"
#include "foundation/eventlog.h"
#include "foundation/format.h"
#include "foundation/gui/ambrelbutton.h"
#include "foundation/nativepath.h"
#include "foundation/pathfuncs.h"
#include "foundation/pathorganizer.h"
#include "foundation/projectutils.h"
#include "foundation/qtstring.h"
#include "foundation/resourceguard.h"
#include "foundation/strutils.h"
#include "foundation/uiservices.h"
#include "foundation/vocabulary.h"
#include "model/element.h"
#include "model/elementsaver.h"
#include "pagemodel/pageutils.h"
#include "pagemodel/project.h"
#include "pagemodel/vpage.h"
#include "studio/dialogs/dialogcommon.h"
#include "studio/mainform.h"
#include "uikit/controlsizer.h"

namespace qx {

namespace {

constexpr const char* kBadPathChars = "\\/:*?\"<>|";

// The first form is a child of MainForm and can be deleted along with it, so its destructor clears
// this pointer. The second has no parent and lives until FreeThemeDialogs.
TSaveAsThemeForm* g_saveAsTheme = nullptr;
TNewThemeForm* g_newTheme = nullptr;

bool IsDir(const std::string& path) {
  return !path.empty() && QFileInfo(ToQString(ToNativePath(path))).isDir();
}

bool Exists(const std::string& path) {
  return !path.empty() && QFileInfo::exists(ToQString(ToNativePath(path)));
}

// Cuts the old extension off by its length and appends ext, which must bring its own dot. A path
// without an extension just gets ext added.
std::string ChangeExt(const std::string& path, const std::string& ext) {
  const std::string old = ExtractFileExt(path);
  return path.substr(0, path.size() - old.size()) + ext;
}

// The element that holds Element; nil for a page or a free element.
TBaseElement* OwnerElementOf(const TBaseElement* element) {
  // The walk starts at the owner, so an element is never its own result; owners that are not
  // elements are stepped over.
  for (TOMNode* n = element ? element->GetOwner() : nullptr; n; n = n->GetOwner())
    if (auto* owner = dynamic_cast<TBaseElement*>(n)) return owner;
  return nullptr;
}

// The definition file of the element or of its nearest owner that has one.
std::string DefinitionPathOf(const TBaseElement* element) {
  // A definition file of blanks counts as none, and the search then goes on to the owner. A nested
  // element can therefore report the path of the element around it.
  for (const TBaseElement* e = element; e; e = OwnerElementOf(e)) {
    const std::string file = Trim(e->GetDefinitionFile());
    if (!file.empty()) return file;
  }
  return {};
}

bool IsPageKind(const TBaseElement* element) {
  // Type 2 is handled like a page even when IsPage() says no.
  return element->IsPage() || element->GetElementType() == 2;
}

}  // namespace

// --- "New" ---------------------------------------------------------------------------------------------

TNewThemeForm::TNewThemeForm(QWidget* parent) : TUnscaledForm(parent) {
  setObjectName("NewThemeForm");
  setWindowTitle("New");
  setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint);
  setFixedSize(401, 80);
  auto* label = new QLabel("Theme name:", this);
  label->setObjectName("Label1");
  edit_ = new QLineEdit(this);
  edit_->setObjectName("ThemeEdit");
  edit_->installEventFilter(this);
  ok_ = MakeSettingsButton(this, "OKButton", "OK", mrOk);
  ok_->SetDefault(true);
  // The edit starts empty and textChanged fires only on a change, so the button has to be disabled
  // here by hand.
  ok_->setEnabled(false);
  cancel_ = MakeSettingsButton(this, "CancelButton", "Cancel", mrCancel);
  // Judges the trimmed text, the same string GetThemeName returns, so blanks around a name neither
  // enable nor block OK.
  QObject::connect(edit_, &QLineEdit::textChanged, this,
                   [this](const QString& text) { ok_->setEnabled(IsValidPathName(Trim(FromQString(text)))); });
  auto* layout = new QVBoxLayout(this);
  auto* row = new QHBoxLayout;
  row->addWidget(label);
  row->addWidget(edit_, 1);
  layout->addLayout(row);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch(1);
  buttons->addWidget(ok_);
  buttons->addWidget(cancel_);
  layout->addLayout(buttons);
  AttachPositionSaver(this, "ThemeName", &centre_);
  Loaded();
}

bool TNewThemeForm::Execute() {
  return exec() == mrOk;
}

std::string TNewThemeForm::GetThemeName() const {
  return Trim(FromQString(edit_->text()));
}

void TNewThemeForm::showEvent(QShowEvent* event) {
  TUnscaledForm::showEvent(event);
  SetHoverColor({ok_, cancel_});
  PlaceDialogOnShow(this, &centre_);
  // The form is reused, so the focus is put back into the edit at every showing.
  edit_->setFocus();
}

bool TNewThemeForm::eventFilter(QObject* watched, QEvent* event) {
  if (watched == edit_ && event->type() == QEvent::KeyPress) {
    // Only a key press that yields a single ASCII character is compared with the list; returning
    // true swallows it before the edit sees it. Pasted text does not come this way and is left to
    // IsValidPathName and the checks in AddButtonClick.
    const QString text = static_cast<QKeyEvent*>(event)->text();
    // The characters a folder name cannot hold are never typed.
    if (text.size() == 1 && std::string(kBadPathChars).find(text.at(0).toLatin1()) != std::string::npos &&
        text.at(0).unicode() < 128)
      return true;
  }
  return TUnscaledForm::eventFilter(watched, event);
}

// --- "Save in theme..." -----------------------------------------------------------------------------------

TSaveAsThemeForm::TSaveAsThemeForm(QWidget* parent) : TUnscaledForm(parent) {
  setObjectName("SaveAsThemeForm");
  setWindowTitle("Save in theme...");
  setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
  setMinimumSize(312, 152);
  setMaximumSize(500, 460);
  resize(360, 260);
  auto* label = new QLabel("Element:", this);
  label->setObjectName("Label1");
  elementEdit_ = new QLineEdit(this);
  elementEdit_->setObjectName("ElementEdit");
  elementEdit_->setReadOnly(true);
  themes_ = new QTreeWidget(this);
  themes_->setObjectName("ThemesTreeList");
  themes_->setColumnCount(1);
  themes_->setHeaderHidden(true);
  themes_->setRootIsDecorated(false);
  themes_->setSelectionBehavior(QAbstractItemView::SelectRows);
  add_ = new QToolButton(this);
  add_->setObjectName("AddButton");
  add_->setText(" Create new theme");
  add_->setToolButtonStyle(Qt::ToolButtonTextOnly);
  add_->setAutoRaise(true);
  QObject::connect(add_, &QToolButton::clicked, this, [this] { AddButtonClick(); });
  ok_ = MakeSettingsButton(this, "OKButton", "OK", mrOk);
  ok_->SetDefault(true);
  cancel_ = MakeSettingsButton(this, "CancelButton", "Cancel", mrCancel);

  auto* layout = new QVBoxLayout(this);
  auto* top = new QHBoxLayout;
  top->addWidget(label);
  top->addWidget(elementEdit_, 1);
  layout->addLayout(top);
  layout->addWidget(themes_, 1);
  auto* buttons = new QHBoxLayout;
  buttons->addWidget(add_);
  buttons->addStretch(1);
  buttons->addWidget(ok_);
  buttons->addWidget(cancel_);
  // Keeps the bottom-right corner free for the size grip, which is no part of the layout and is
  // placed by showEvent.
  buttons->addSpacing(TAmbrelControlSizer::kSize);
  layout->addLayout(buttons);
  sizer_ = new TAmbrelControlSizer(this);
  AttachPositionSaver(this, "ThemeSaver", &centre_);
  Loaded();
}

TSaveAsThemeForm::~TSaveAsThemeForm() {
  // Without this, SaveAsThemeForm() would hand out a dangling form after the main window had
  // deleted its children.
  if (g_saveAsTheme == this) g_saveAsTheme = nullptr;
}

void TSaveAsThemeForm::SetElement(TOMNode* node) {
  // A null node or one that is not an element leaves element_ null and the path empty; done then
  // closes on OK without saving.
  TBaseElement* element = dynamic_cast<TBaseElement*>(node);
  element_ = element;
  // Stays true for a page and for an element without an owning element. A nested element keeps it
  // only if its path is the standard one of its kind: for a kind named "x" that is "\cpn\x.qxel",
  // compared without regard to case. A path inherited from an owner of another kind makes it
  // false.
  isBaseInstance_ = true;
  std::string path;
  if (element) {
    if (IsPageKind(element)) {
      path = "\\cpn\\page.qxel";
    } else {
      path = DefinitionPathOf(element);
      if (OwnerElementOf(element))
        isBaseInstance_ = SameText(path, "\\cpn\\" + ElementKindName(element->GetElementType()) + ".qxel");
    }
  }
  elementEdit_->setText(ToQString(path));
}

void TSaveAsThemeForm::FillThemeList() {
  themes_->clear();
  const std::string folder = GetThemesFolder();
  // Without a themes folder the list stays empty, and a theme can still be made with the add
  // button.
  if (!IsDir(folder)) return;
  const QDir dir(ToQString(ToNativePath(folder)));
  // Each direct sub-folder counts as a theme, hidden ones included, in the order the file system
  // gives.
  for (const QString& name : dir.entryList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden, QDir::NoSort))
    themes_->addTopLevelItem(new QTreeWidgetItem(QStringList{name}));
}

void TSaveAsThemeForm::showEvent(QShowEvent* event) {
  TUnscaledForm::showEvent(event);
  SetHoverColor({ok_, cancel_});
  // Refilled at every showing, so folders made or removed elsewhere are noticed. The refill also
  // drops the earlier choice, which is why the first row is selected next.
  FillThemeList();
  if (themes_->topLevelItemCount() > 0 && !themes_->currentItem()) themes_->setCurrentItem(themes_->topLevelItem(0));
  themes_->setFocus();
  PlaceDialogOnShow(this, &centre_);
  sizer_->PlaceInCorner();
}

void TSaveAsThemeForm::AddButtonClick() {
  if (!CheckSystemResources(10)) return;
  TNewThemeForm& dialog = NewThemeForm();
  // The "New" form is kept after use and would otherwise open with the name typed last time.
  dialog.ThemeEdit()->clear();
  if (!dialog.Execute()) return;
  const std::string name = dialog.GetThemeName();
  // The button's own check covers only what a path name may hold, so the name passes stricter
  // checks here, each with its own message. The folder is touched only after all of them.
  if (name.empty()) {
    ShowErrorBox("A theme name can not be blank.");
    return;
  }
  if (!IsValidItemName(name)) {
    ShowErrorBox(Format("\"%s\" is not a valid theme name.", name));
    return;
  }
  std::string message;
  // A refusal may come without a text; the general message then takes its place.
  if (!ValidateElementName(name, message)) {
    ShowErrorBox(message.empty() ? Format("\"%s\" is not a valid theme name.", name) : message);
    return;
  }
  const std::string folder = PathAppendBackslash(GetThemesFolder()) + name;
  // A theme is nothing but its folder, so an existing folder means the name is taken. Where the
  // file system ignores case, "Blue" also collides with "blue".
  if (IsDir(folder)) {
    ShowErrorBox(Format("A theme with name \"%s\" already exists.", name));
    return;
  }
  bool made = false;
  try {
    // An exception and a plain false end in the same message below.
    made = CreateFolderTree(folder);
  } catch (const std::exception&) {
    made = false;
  }
  if (!made) {
    ShowErrorBox(Format("An error occurred while creating theme \"%s\".", name));
    return;
  }
  // The row is added only once the folder exists, and is made current so that OK saves into the
  // new theme at once.
  auto* row = new QTreeWidgetItem(QStringList{ToQString(name)});
  themes_->addTopLevelItem(row);
  themes_->setCurrentItem(row);
}

std::string ThemeTargetPath(const std::string& elementPath, const std::string& theme) {
  std::string path = Trim(elementPath);
  if (!StartsWithText(LowerCase(path), "\\cpn")) return path;
  // The 4 is the length of "\cpn". For "\cpn\forms\a.qxel" and theme "Blue" the rest is
  // "\forms\a.qxel", which gives "\thm\Blue\forms\a.qxth"; sub-folders are kept.
  std::string rest = Trim(path.substr(4));
  if (rest.empty()) return {};
  if (rest.front() != '\\') rest = "\\" + rest;
  return ChangeExt("\\thm\\" + theme + rest, ".qxth");
}

// Needs a non-null element_, which done checks before calling.
bool TSaveAsThemeForm::SaveElement() {
  QTreeWidgetItem* row = themes_->currentItem();
  const std::string theme = PathStripBackslash(Trim(row ? FromQString(row->text(0)) : std::string()));
  if (theme.empty()) {
    ShowErrorBox("A theme must be selected to save element.");
    return false;
  }
  const std::string elementPath = Trim(FromQString(elementEdit_->text()));
  // An element without a definition path has nothing to derive a target from; the dialog stays
  // open without a message.
  if (elementPath.empty()) return false;
  // Built ahead of the try block because the handler at the end needs it too.
  const std::string failure =
      Format("An error occurred while saving element \"%s\" in theme \"%s\".", elementPath, theme);
  try {
    const std::string path = ThemeTargetPath(elementPath, theme);
    if (path.empty()) return false;
    std::string target;
    // A failed resolution is turned into an empty target, so it gets the message about the library
    // name and not the general one.
    try {
      target = ResolveProjectPath(path, false);
    } catch (const std::exception&) {
      target.clear();
    }
    // The path comes from page data: only the library and the project's own
    // library may receive the file.
    const std::string library = PathOrganizer().GetLibraryDir();
    const std::string plib = GetProjectLibFolder();
    // The target must have a drive and lie inside one of the two folders. A folder that is not
    // known, and so empty, is skipped and admits nothing.
    if (target.empty() || !PathHasDrive(target) ||
        !((!library.empty() && IsPathInside(target, library)) || (!plib.empty() && IsPathInside(target, plib)))) {
      ShowErrorBox("Save can not create a library name of element.");
      return false;
    }
    if (Exists(target)) {
      // The notation path is only for display; if it can't be formed, the question shows the path
      // before resolution.
      std::string shown = path;
      try {
        shown = ToNotationPath(target, false);
      } catch (const std::exception&) {
        shown = path;
      }
      const int answer = QXMessageDlg("Confirm", Format("\"%s\" already exists.\rDo you want to replace it?", shown),
                                      TMsgDlgType::mtConfirmation, MsgButton(mbYes) | MsgButton(mbNo));
      // Anything but Yes returns to the dialog, where another theme can be chosen.
      if (answer != mrYes) return false;
    }
    TVantorEventHandler* log = GetEventHandler();
    // The saver reports through the shared log, so old entries must go first or they would count
    // as failures of this save.
    log->Clear();
    {
      // The inherited font is looked up from the page, or from the element itself if it has no
      // page, and is held until CreateTheme returns.
      NodePtr<TProperty> font = PageUtils().ResolveInheritedFont(element_->GetPage() ? element_->GetPage() : element_);
      TElementSaver::CreateTheme(element_, isBaseInstance_, font.get(), target);
    }
    // Entries below level 3 still count as success. From 3 on the first entry's text is shown, or
    // the general message if there is none.
    if (log->HighestLevel() < 3) return true;
    ShowErrorBox(log->Count() > 0 && log->GetItem(0) ? log->GetItem(0)->Text() : failure);
    return false;
  } catch (const std::exception&) {
    ShowErrorBox(failure);
    return false;
  }
}

void TSaveAsThemeForm::done(int result) {
  // Returning without the base call keeps the dialog open after a failed save, with element_ still
  // set for another try.
  if (result == mrOk && element_ && !SaveElement()) return;
  // The form outlives the page, so a kept pointer could dangle. Qt's own reject() ends with
  // QDialog::Rejected, hence the third case.
  if (result == mrOk || result == mrCancel || result == QDialog::Rejected) element_ = nullptr;
  TUnscaledForm::done(result);
}

// --- the dialogs -------------------------------------------------------------------------------------------

TSaveAsThemeForm& SaveAsThemeForm() {
  if (!g_saveAsTheme) g_saveAsTheme = new TSaveAsThemeForm(MainForm);
  return *g_saveAsTheme;
}

TNewThemeForm& NewThemeForm() {
  if (!g_newTheme) g_newTheme = new TNewThemeForm;
  return *g_newTheme;
}

void FreeThemeDialogs() {
  delete g_saveAsTheme;
  // Both pointers end up null, so a later SaveAsThemeForm() or NewThemeForm() builds a new form.
  g_saveAsTheme = nullptr;
  delete g_newTheme;
  g_newTheme = nullptr;
}

// --- the command -------------------------------------------------------------------------------------------

void SaveElementInTheme(TMainForm& form) {
  if (!CheckSystemResources(10)) return;
  // IsOpen is a callback that may be unset, so it is tested before it is called.
  if (!form.Project().IsOpen || !form.Project().IsOpen()) return;
  TPageForm* window = GetActivePageForm();
  TProject* project = CurrentProject();
  if (!window || !project || !window->IsDesignMode()) return;
  TVPage* page = window->PageModel();
  if (!page || !ProjectContainsNode(project, page)) return;
  if (!Trim(page->GetSubValue("theme")).empty()) {
    QXMessageDlg(kProductCaption,
                 "Page has a theme at the time.\r\rElements existing on a theme applied page can not be saved into a "
                 "theme .\rPlease remove the theme from page and try to save again.",
                 TMsgDlgType::mtInformation, MsgButton(mbOK));
    return;
  }
  // The page itself is saved unless exactly one element of this same page is selected; with none
  // or several selected it stays the page.
  TBaseElement* element = page;
  const QList<QWidget*> selection = window->PageDesigner()->Selection();
  if (selection.size() == 1)
    if (TBaseElement* e = GetElementControlNode(selection.front()); e && e != page && e->GetPage() == page) element = e;
  // DefinitionPathOf also looks at the owners, so a part without its own definition inside a
  // project library element is refused as well.
  if (element != page && StartsWithText(LowerCase(DefinitionPathOf(element)), ":\\plib")) {
    ShowErrorBox(
        "Selected element is used from project library.\rProject library elements can not be saved as a theme "
        "object.");
    return;
  }
  TSaveAsThemeForm& dialog = SaveAsThemeForm();
  dialog.SetElement(element);
  // The result is not needed: by the time exec returns, done has already saved or dropped the
  // element.
  dialog.exec();
}

}  // namespace qx
