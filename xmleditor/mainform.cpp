/*
 * Holds the open documents as windows of an MDI area and carries commands, settings, searches and
 * printing between them and the user. Actions run through RunCommand, many of them into
 * ForwardToDocument, which calls the active document. Documents report back through Perform, and
 * those messages keep the slots of openDocuments_, the tab bar, the document menus, the title and
 * the status panels in step. selectingTab_ silences the tab bar while code changes it, and
 * destroying_ turns most handlers off once the destructor has begun. Settings are loaded after the
 * actions exist and saved when a close is accepted.
 */
#include "xmleditor/mainform.h"

#include <QApplication>
#include <QClipboard>
#include <QCloseEvent>
#include <QDate>
#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLocale>
#include <QMdiArea>
#include <QMenuBar>
#include <QMimeData>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <QSaveFile>
#include <QScreen>
#include <QSessionManager>
#include <QShortcut>
#include <QTabBar>
#include <QTextDocument>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QUrl>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <exception>
#include <optional>
#include <set>

#include "foundation/exceptions.h"
#include "foundation/format.h"
#include "foundation/gui/filedialogs.h"
#include "foundation/gui/winutils.h"
#include "foundation/nativepath.h"
#include "foundation/pathfuncs.h"
#include "foundation/projectutils.h"
#include "foundation/qtstring.h"
#include "foundation/strutils.h"
#include "foundation/widestrings.h"
#include "uikit/actionicons.h"
#include "uikit/filefinder.h"
#include "uikit/mac/imagelist.h"  // statusbar.h needs the whole class
#include "uikit/possaver.h"
#include "uikit/shortcuts/shortcutkeys.h"
#include "uikit/statusbar.h"
#include "uikit/toolbartips.h"
#include "xmleditor/commandline.h"
#include "xmleditor/definedexts.h"
#include "xmleditor/documentsearch.h"
#include "xmleditor/editorutils.h"
#include "xmleditor/encodingdialogs.h"
#include "xmleditor/gotoform.h"
#include "xmleditor/optionsform.h"
#include "xmleditor/searchresultsform.h"
#include "xmleditor/smallforms.h"
#include "xmleditor/texteditview.h"
#include "xmleditor/toolforms.h"
#include "xmleditor/tools.h"

namespace qx {

namespace {

constexpr const char* kTitle = "Quillon Editor";
constexpr int kMaxReopen = 10;
constexpr const char* kTabsConvertedNote = "Tabs were converted to spaces on load; the file changes only when saved.";
// Actions whose command is not part of this window yet: they stay disabled.
constexpr const char* kUnavailable = "qxUnavailable";

// The name is in the studio's notation and is converted for Qt. An empty name and a folder both
// give false, so a document that was never saved does not count as a file.
bool IsExistingFile(const std::string& name) {
  return !name.empty() && QFileInfo(ToQString(ToNativePath(name))).isFile();
}

// Document command codes of ForwardToDocument.
enum TDocCommand : int {
  // The codes are passed from CreateActions to the switch in ForwardToDocument. One without a case
  // there, such as dcNothing, calls nothing on the document but still refreshes the actions.
  dcSave = 0,
  dcSaveAs = 1,
  dcUndo = 2,
  dcRedo = 3,
  dcCut = 4,
  dcCopy = 5,
  dcPaste = 6,
  dcDeleteSelection = 7,
  dcSelectAll = 8,
  dcCloseTag = 9,
  dcUndoAll = 10,
  dcClearUndo = 11,
  dcPrettyFormat = 12,
  dcNormalizeData = 13,
  dcIncreaseIndent = 14,
  dcIncreaseIndentByTab = 15,
  dcDecreaseIndent = 16,
  dcDecreaseIndentByTab = 17,
  dcCheckWellForm = 18,
  dcTabsToSpaces = 19,
  dcWordWrapOff = 20,
  dcWordWrapOn = 21,
  dcNothing = 22,
  dcTextView = 23,
  dcTreeView = 24,
  dcToggleReadOnly = 25,
  dcSelectCurrentTag = 26,
  dcShowGutter = 27,
  dcHideGutter = 28,
  dcClose = 29,
  dcDeleteLine = 30,
};

}  // namespace

// Builds the window in an order that matters: widgets first, then the actions, the menus and
// toolbar that look them up by name, and then the settings, which change shortcuts and restore the
// toolbar.
TMainXmlEditForm::TMainXmlEditForm(QStringList commandLine, QWidget* parent)
    : QMainWindow(parent), commandLine_(std::move(commandLine)) {
  setObjectName("MainXmlEditForm");
  setWindowTitle("Quillon XML Editor");
  resize(800, 600);

  reopenList_.SetMaxCount(kMaxReopen);
  // Shared by the three list events. Names added while the settings load do not set mruChanged_,
  // so a run that leaves the list alone does not write it back. During destruction the menu is
  // left alone.
  auto changed = [this] {
    if (!mruLoading_) mruChanged_ = true;
    if (!destroying_) RefreshReopenMenu();
  };
  reopenList_.OnItemAdded = [changed](TEMRUItem*, int) { changed(); };
  reopenList_.OnItemDeleted = [changed](TEMRUItem*, int) { changed(); };
  reopenList_.OnItemChanged = [changed](TEMRUItem*) { changed(); };

  auto* central = new QWidget(this);
  auto* layout = new QVBoxLayout(central);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  tabRow_ = new QWidget(central);
  auto* tabLayout = new QHBoxLayout(tabRow_);
  tabLayout->setContentsMargins(0, 0, 0, 0);
  tabLayout->setSpacing(0);
  tabSet_ = new QTabBar(tabRow_);
  tabSet_->setObjectName("MDITabset");
  tabSet_->setExpanding(false);
  tabSet_->setUsesScrollButtons(true);
  tabSet_->setDocumentMode(true);
  tabListButton_ = new QToolButton(tabRow_);
  tabListButton_->setArrowType(Qt::DownArrow);
  tabListButton_->setAutoRaise(true);
  tabListButton_->hide();
  tabLayout->addWidget(tabSet_, 1);
  tabLayout->addWidget(tabListButton_);
  mdiArea_ = new QMdiArea(central);
  mdiArea_->setObjectName("MDIArea");
  linePanel_ = new QWidget(central);
  linePanel_->setObjectName("LinePanel");
  linePanel_->setFixedHeight(3);
  statusBar_ = new TAmbrelStatusBar(central);
  statusBar_->setObjectName("xStatusBar");
  // Three panels: the first for messages (SetStatusText), the second for Modified or Readonly, the
  // third for the caret position. The other methods address them by these indexes.
  for (int i = 0; i < 3; ++i) statusBar_->Panels().Add();
  statusBar_->Panels().GetItem(0)->SetWidth(400);
  for (int i = 1; i < 3; ++i) {
    statusBar_->Panels().GetItem(i)->SetWidth(100);
    statusBar_->Panels().GetItem(i)->SetAlignment(taCenter);
  }
  layout->addWidget(tabRow_);
  layout->addWidget(mdiArea_, 1);
  layout->addWidget(linePanel_);
  layout->addWidget(statusBar_);
  setCentralWidget(central);
  tabRow_->hide();
  linePanel_->hide();

  connect(tabSet_, &QTabBar::currentChanged, this, [this](int index) {
    // QTabBar reports a new current tab also when tabs are added, removed or selected by code.
    // Without the flag such a change would activate a document in the middle of an update. The
    // index is -1 once the last tab is gone.
    if (selectingTab_ || index < 0) return;
    auto* document = qobject_cast<TChildEditForm*>(tabSet_->tabData(index).value<QObject*>());
    if (IsDocument(document)) ActivateDocument(document);
  });

  // A document hears of its activation before the area has made it the
  // current one; the area's own notice comes after.
  connect(mdiArea_, &QMdiArea::subWindowActivated, this, [this] { DocActivated(); });

  fileFinder_ = new TEFileFinder(this);
  fileFinder_->SetTypes({eftReadOnly, eftHidden, eftSystem, eftArchive, eftNormal, eftDirectory});
  // The results window is shown first, because ShowSearchResults creates it when there is none and
  // the lines below use it directly. Old rows go before the new search's settings are filled in.
  fileFinder_->OnSearchStarting = [this](TEFileFinder*) {
    ShowSearchResults();
    TSearchResultsForm* results = SearchResults();
    results->Clear();
    results->SetSearchText(search_.FindText);
    results->SetEncodingLabel(EncodingDisplayName(ecAnsi));
    results->SetCaseSensitive(search_.CaseSensitive);
    results->SetFolder(search_.Folder);
    results->SetSubFolders(search_.IncludeSubFolders);
    results->SetPattern(search_.Pattern);
    results->EnableStop();
  };
  // Of the attributes reported for an entry only the volume and directory flags are passed on;
  // FileFound uses them to skip what is not a file.
  fileFinder_->OnFileFound = [this](TEFileFinder*, const std::string& file, bool, bool, bool, bool, bool volume,
                                    bool directory, bool, std::int32_t size,
                                    TDateTime time) { FileFound(file, directory, volume, size, time); };
  fileFinder_->OnFolderEntering = [this](TEFileFinder*, const std::string& folder, bool&) {
    ShowSearchProgress(ToDisplayPath(PathStripBackslash(folder)));
  };
  fileFinder_->OnSearchFinished = [this](TEFileFinder*) {
    // Stopping the finder from the destructor may end a search, and the results window must not be
    // brought up again then.
    if (destroying_) return;
    ShowSearchResults();
    SearchResults()->SearchFinished();
  };

  CreateActions();
  CreateMenus();
  CreateToolBar();
  connect(tabListButton_, &QToolButton::clicked, this, [this] {
    if (!mruPopupMenu_->isEmpty())
      mruPopupMenu_->popup(tabListButton_->mapToGlobal(QPoint(0, tabListButton_->height())));
  });

  // The clipboard decides whether Paste can run.
  connect(QApplication::clipboard(), &QClipboard::dataChanged, this, [this] { UpdatePaste(); });
  // Ending the session counts as being asked to close.
  connect(qApp, &QGuiApplication::commitDataRequest, this, [this](QSessionManager&) { closing_ = true; });

  // Must follow CreateActions and CreateToolBar: stored shortcuts are set on existing actions, and
  // restoreState finds the toolbar by its object name. The clash check comes after it so that the
  // user's own shortcuts are counted.
  LoadSettings();
  LogShortcutClashes();
  setAcceptDrops(true);
  setWindowTitle(kTitle);
  UpdateTitle();
  RefreshReopenMenu();
  RebuildWindowList();
  UpdateActions(nullptr);
  FillToolMenu();

  posSaver_ = new TEPosSaver(this);
  // Used for loading and saving alike, so both go to the same section of the same file.
  posSaver_->OnLoad = [](TEPosSaver* saver) {
    saver->SetIniName(GetPositionsFileName());
    saver->SetIniSection("Mainform");
  };
  posSaver_->OnSave = posSaver_->OnLoad;
  // Without a stored place the window is centred. On a free area of 1920 by 1080, its 800 by 600
  // goes to 959 - 399 = 560 and 539 - 299 = 240.
  posSaver_->OnSectionNotFound = [this](TEPosSaver*) {
    if (const QScreen* screen = QGuiApplication::primaryScreen())
      move(screen->availableGeometry().center() - rect().center());
  };
  posSaver_->Loaded();

  saveAsDialog_ = std::make_unique<TAmbrelSaveDialog>();
  saveAsDialog_->LabelCaption = "&Encoding:";
  saveAsDialog_->Filter = BuildFileFilter();
  saveAsDialog_->DefaultExt = "xml";
  saveAsDialog_->Title = "Save As";
  saveAsDialog_->Options = ofOverwritePrompt | ofPathMustExist;
  // The names must be in the order of the choice indexes, since ExecuteSaveAsDialog exchanges the
  // row number with EncodingToChoiceIndex and ChoiceIndexToEncoding.
  for (const char* name : EncodingChoiceNames) saveAsDialog_->ComboItems << name;
  saveAsDialog_->ComboItemIndex = 0;
  saveAsDialog_->ShowPlacesBar = true;
  openDialog_ = std::make_unique<TAmbrelOpenDialog>();
  openDialog_->LabelCaption = "&Encoding:";
  openDialog_->Filter = BuildFileFilter();
  openDialog_->Title = "Open";
  openDialog_->Options = ofPathMustExist | ofFileMustExist;
}

// Takes the documents down while the members of this class still exist. Left to QWidget's
// destructor they would go later, when the slots and the reopen list that DocDestroyed uses are
// already destroyed.
TMainXmlEditForm::~TMainXmlEditForm() {
  // Must come first: stopping the finder and deleting the documents call back into handlers that
  // look at this flag.
  destroying_ = true;
  fileFinder_->Stop();
  // The area reports nothing more to a frame that is going.
  disconnect(mdiArea_, nullptr, this, nullptr);
  delete searchResults_.data();
  // Documents() returns its own vector, so windows that leave the area during the loop do not
  // disturb it.
  for (TChildEditForm* document : Documents()) delete document;
}

// --- actions, menus and toolbar ---------------------------------------------------

QAction* TMainXmlEditForm::AddAction(const char* name, const char* caption, const QKeySequence& shortcut,
                                     std::function<void()> run) {
  // The name is the key for everything about an action: its icon, its default shortcut, the stored
  // shortcut, the lookup through Action() and, by its prefix, its category in BarManager().
  auto* action = new QAction(caption, this);
  action->setObjectName(name);
  action->setIcon(EditorActionIcon(name));
  action->setShortcut(shortcut);
  defaultShortcuts_[name] = shortcut;
  if (run) {
    connect(action, &QAction::triggered, this, [this, run] { RunCommand(run); });
  } else {
    // An action without a command is marked as well as disabled, because UpdateActions would
    // otherwise enable it again with the first document.
    action->setProperty(kUnavailable, true);
    action->setEnabled(false);
  }
  actions_[name] = action;
  return action;
}

// Gives one line for each key that has more than one user, such as "Ctrl+D: actA actB". With
// defaults true it looks at the shortcuts as AddAction received them, else at those in force now,
// after the user's file was loaded.
std::vector<std::string> TMainXmlEditForm::ShortcutClashes(bool defaults) const {
  std::map<QString, std::vector<std::string>> users;
  if (defaults) {
    for (const auto& [name, keys] : defaultShortcuts_)
      if (!keys.isEmpty()) users[keys.toString(QKeySequence::PortableText)].push_back(name);
  } else {
    // Every action of the window counts, the documents' own included, and so
    // do the documents' own keys (Esc cancels a parse).
    for (const QAction* action : findChildren<QAction*>())
      for (const QKeySequence& keys : action->shortcuts())
        if (!keys.isEmpty())
          users[keys.toString(QKeySequence::PortableText)].push_back(
              action->objectName().isEmpty() ? FromQString(action->text()) : FromQString(action->objectName()));
    // Each document has its own, live only while the focus is in it: one of a name counts.
    std::set<std::pair<QString, QString>> keys;
    // The set drops equal pairs of key and name, so three open documents with the same Esc
    // shortcut count as one user, while two different names on one key still clash.
    for (const QShortcut* shortcut : findChildren<QShortcut*>())
      if (!shortcut->key().isEmpty())
        keys.emplace(shortcut->key().toString(QKeySequence::PortableText), shortcut->objectName());
    for (const auto& [key, name] : keys) users[key].push_back(FromQString(name));
  }
  std::vector<std::string> clashes;
  for (const auto& [keys, names] : users) {
    if (names.size() < 2) continue;
    std::string line = FromQString(keys) + ":";
    for (const std::string& name : names) line += " " + name;
    clashes.push_back(line);
  }
  return clashes;
}

// Runs at start and again for each new document. The static set remembers the lines already
// written, so a clash is reported once per run of the program.
void TMainXmlEditForm::LogShortcutClashes() const {
  static std::set<std::string> logged;
  for (bool defaults : {true, false})
    for (const std::string& clash : ShortcutClashes(defaults))
      if (logged.insert(clash).second)
        std::fprintf(stderr, "qxedit: shortcut %s share one key; neither runs from the keyboard\n", clash.c_str());
}

// Gives null for an unknown name. The menus, the toolbar and UpdateActions use the result without
// a test, so a name listed there must have been registered in CreateActions.
QAction* TMainXmlEditForm::Action(const std::string& name) const {
  const auto it = actions_.find(name);
  return it == actions_.end() ? nullptr : it->second;
}

// Commands start from Qt signals, and an exception must not travel through Qt's event loop. It
// ends here as an error message; if showing that fails too, it goes to the log.
void TMainXmlEditForm::RunCommand(const std::function<void()>& command) {
  try {
    command();
  } catch (const std::exception& e) {
    try {
      ShowErrorMessage(e.what());
    } catch (const std::exception& shown) {
      qWarning("error display: %s", shown.what());
    }
  }
}

void TMainXmlEditForm::CreateActions() {
  // Makes a command that holds just the code. The active document is looked up when the command
  // runs, so one action serves whichever document is active then.
  auto forward = [this](int code) { return [this, code] { ForwardToDocument(code); }; };
  using K = QKeySequence;

  AddAction("actFileNew", "New", K("Ctrl+N"), [this] { NewDocument(); });
  AddAction("actFileNewWithType", "New...", K(), [this] { NewDocumentWithType(); });
  AddAction("actFileOpen", "Open", K("Ctrl+O"), [this] { OpenFileWithDialog(); });
  AddAction("actFileSave", "Save", K("Ctrl+S"), forward(dcSave));
  AddAction("actFileSaveAs", "Save As...", K(), forward(dcSaveAs));
  AddAction("actFileSaveAll", "Save All", K("Ctrl+Shift+S"), [this] {
    // An unchanged file keeps its bytes and its time.
    for (TChildEditForm* document : Documents())
      if (document->IsModified()) document->Save();
  });
  AddAction("actFileClose", "Close", K("Ctrl+W"), forward(dcClose));
  AddAction("actFilePrint", "Print...", K("Ctrl+P"), [this] { PrintActiveDocument(true); });
  AddAction("actFileDirectPrint", "Print on default printer", K(), [this] { PrintActiveDocument(false); });
  AddAction("actFilePrintPreview", "Print Preview...", K(), [this] { PreviewActiveDocument(); });
  AddAction("actFileExit", "Exit", K(), [this] { close(); });

  AddAction("actEditUndo", "Undo", K("Ctrl+Z"), forward(dcUndo));
  AddAction("actEditRedo", "Redo", K("Ctrl+Shift+Z"), forward(dcRedo));
  AddAction("actEditUndoAll", "Undo All", K(), [this] {
    ForwardToDocument(dcUndoAll);
    // ForwardToDocument refreshes the actions only; undoing everything can also change the
    // Modified panel and the caret position, so the rest is refreshed here.
    RefreshActiveDocument();
  });
  AddAction("actEditClearUndo", "Clear Undo", K(), [this] {
    ForwardToDocument(dcClearUndo);
    RefreshActiveDocument();
  });
  AddAction("actEditCut", "Cut", K("Ctrl+X"), forward(dcCut));
  AddAction("actEditCopy", "Copy", K("Ctrl+C"), forward(dcCopy));
  AddAction("actEditPaste", "Paste", K("Ctrl+V"), forward(dcPaste));
  AddAction("actEditDeleteLine", "Delete Line", K("Ctrl+Y"), forward(dcDeleteLine));
  AddAction("actEditSelectAll", "Select All", K("Ctrl+A"), forward(dcSelectAll));
  // Qt flips the tick of a checkable action before the command runs. UpdateActions then sets it
  // from the document, so the tick shows the real state even if the file's attribute could not be
  // changed.
  AddAction("actEditReadOnly", "Read Only", K(), forward(dcToggleReadOnly))->setCheckable(true);

  AddAction("actSearchFind", "Find...", K("Ctrl+F"), [this] { ShowFindDialog(ftFind); });
  AddAction("actSearchFindInFiles", "Find In Files...", K("Ctrl+Shift+F"), [this] { ShowFindDialog(ftFindInFiles); });
  AddAction("actSearchFindNext", "Find Next", K("F3"), [this] { FindNext(); });
  AddAction("actSearchReplace", "Replace...", K("Ctrl+R"), [this] { ShowFindDialog(ftReplace); });
  AddAction("actSearchGotoLine", "Go to...", K("Ctrl+G"), [this] { GotoLine(); });

  QAction* gutter = AddAction("actViewShowGutter", "Gutter", K(), [this] {
    ForwardToDocument(Action("actViewShowGutter")->isChecked() ? dcShowGutter : dcHideGutter);
  });
  gutter->setCheckable(true);
  AddAction("actViewOptions", "Options...", K(), [this] { ShowOptionsDialog(); });
  // The shortcut editor is the studio's, which is not built yet.
  AddAction("actViewShortcuts1", "Shortcuts...", K(), [this] { ShowShortcuts(); });

  // The tick has already moved when the action runs: it shows the state asked for.
  AddAction("actFormatWordWrap", "Word wrap", K(), [this] {
    ForwardToDocument(Action("actFormatWordWrap")->isChecked() ? dcWordWrapOn : dcWordWrapOff);
  })->setCheckable(true);
  AddAction("actFormatIncreaseIndent", "Increase Indent", K("Ctrl+Shift+I"), forward(dcIncreaseIndent));
  AddAction("actFormatDecreaseIndent", "Decrease Indent", K("Ctrl+Shift+U"), forward(dcDecreaseIndent));
  AddAction("actFormatIncreaseIndentByTab", "Increase Indent by Tab", K("Ctrl+Tab"), forward(dcIncreaseIndentByTab));
  AddAction("actFormatDecreaseIndentByTab", "Decrease Indent by Tab", K("Ctrl+Shift+Tab"),
            forward(dcDecreaseIndentByTab));
  AddAction("actFormatTabsToSpaces", "Convert Tabs to Spaces", K(), forward(dcTabsToSpaces));

  // The two view actions are not an exclusive group. Choosing the view already shown would clear
  // its tick, but UpdateActions sets both ticks again after the command.
  AddAction("actXMLTextView", "Text View", K(), forward(dcTextView))->setCheckable(true);
  AddAction("actXMLDOMView", "Tree View", K(), forward(dcTreeView))->setCheckable(true);
  AddAction("actXMLCloseTag", "Close XML Tag", K("Ctrl+Ins"), forward(dcCloseTag));
  AddAction("actXMLSelectCurrentTag", "Select Current Tag", K("Ctrl+T"), forward(dcSelectCurrentTag));
  AddAction("actXMLCheckWellForm", "Check well-form", K("Ctrl+Shift+W"), forward(dcCheckWellForm));
  AddAction("actXMLPretyFormat", "Prety Format", K("Ctrl+Shift+P"), forward(dcPrettyFormat));
  AddAction("actXMLNormalizeData", "Normalize Data", K("Ctrl+D"), forward(dcNormalizeData));

  AddAction("actWindowNext", "Next", K("Ctrl+F6"), [this] { ActivateNextDocument(); });
  AddAction("actWindowPrevious", "Previous", K("Ctrl+F5"), [this] { ActivatePreviousDocument(); });
  AddAction("actWindowTile", "Tile", K(), [this] { mdiArea_->tileSubWindows(); });
  AddAction("actWindowCascade", "Cascade", K(), [this] { mdiArea_->cascadeSubWindows(); });
  AddAction("actWindowArrange", "Arrange icons", K(), [this] {
    // Minimised windows line up along the bottom of the area.
    int x = 0;
    // Each minimised window is placed to the right of the one before: with widths of 160 they
    // stand at 0, 160 and 320. Windows that are not minimised keep their place.
    for (TChildEditForm* document : Documents()) {
      if (!document->isMinimized()) continue;
      document->move(x, mdiArea_->viewport()->height() - document->height());
      x += document->width();
    }
  });

  AddAction("actToolsShellCommands", "Configure tools...", K(), [this] { ConfigureTools(); });
  AddAction("actHelpWebSite", "Quillon web site...", K(),
            [] { QDesktopServices::openUrl(QUrl(QString::fromLatin1(ProductWebSite))); });
  AddAction("actHelpAbout", "About...", K(), [this] { ShowAbout(); });
}

// Needs the actions of CreateActions, as the entries are looked up by name.
void TMainXmlEditForm::CreateMenus() {
  QMenuBar* bar = menuBar();
  bar->setObjectName("Menu");
  auto add = [this](QMenu* menu, std::initializer_list<const char*> names) {
    for (const char* name : names) menu->addAction(Action(name));
  };
  QMenu* file = bar->addMenu("&File");
  add(file, {"actFileNewWithType", "actFileOpen"});
  reopenMenu_ = file->addMenu("Reopen");
  reopenMenu_->setObjectName("ReopenMenu");
  add(file, {"actFileSave", "actFileSaveAs", "actFileSaveAll", "actFilePrint", "actFilePrintPreview", "actFileExit"});
  QMenu* edit = bar->addMenu("&Edit");
  add(edit, {"actEditUndo", "actEditRedo", "actEditUndoAll", "actEditClearUndo", "actEditCut", "actEditCopy",
             "actEditPaste", "actEditDeleteLine", "actEditSelectAll", "actEditReadOnly"});
  QMenu* search = bar->addMenu("&Search");
  add(search, {"actSearchFind", "actSearchFindInFiles", "actSearchFindNext", "actSearchReplace", "actSearchGotoLine"});
  QMenu* view = bar->addMenu("&View");
  add(view, {"actViewShowGutter", "actViewOptions", "actViewShortcuts1"});
  QMenu* format = bar->addMenu("F&ormat");
  add(format, {"actFormatWordWrap", "actFormatIncreaseIndent", "actFormatIncreaseIndentByTab",
               "actFormatDecreaseIndent", "actFormatDecreaseIndentByTab", "actFormatTabsToSpaces"});
  QMenu* xml = bar->addMenu("XML");
  add(xml, {"actXMLTextView", "actXMLDOMView", "actXMLCloseTag", "actXMLSelectCurrentTag", "actXMLCheckWellForm",
            "actXMLPretyFormat", "actXMLNormalizeData"});
  QMenu* tools = bar->addMenu("Tools");
  add(tools, {"actToolsShellCommands"});
  // The tools menu hangs both here and in the documents' context menu below, so one call of
  // FillToolMenu refreshes both places.
  toolItemsMenu_ = tools->addMenu("Tools");
  toolItemsMenu_->setObjectName("Menu_ToolItems");
  QMenu* window = bar->addMenu("&Window");
  windowListMenu_ = window->addMenu("Recent Files");
  windowListMenu_->setObjectName("WindowListMenu");
  add(window, {"actWindowNext", "actWindowPrevious", "actWindowTile", "actWindowCascade", "actWindowArrange"});
  QMenu* help = bar->addMenu("&Help");
  add(help, {"actHelpWebSite", "actHelpAbout"});

  // Opens from the arrow button beside the tabs. RebuildWindowList fills it with the same entries
  // as the window menu's list.
  mruPopupMenu_ = new QMenu(this);
  mruPopupMenu_->setObjectName("MRUPopupMenu");
  editPopupBar_ = new QMenu(this);
  editPopupBar_->setObjectName("EditPopupBar");
  add(editPopupBar_, {"actEditCut", "actEditCopy", "actEditPaste", "actEditSelectAll", "actEditReadOnly"});
  editPopupBar_->addSeparator();
  editPopupBar_->addMenu(toolItemsMenu_);
  editPopupBar_->addSeparator();
  add(editPopupBar_, {"actFileClose"});
}

void TMainXmlEditForm::CreateToolBar() {
  toolBar_ = addToolBar("Toolbar");
  // saveState and restoreState recognise a toolbar by its object name, so changing it would lose
  // stored layouts.
  toolBar_->setObjectName("Toolbar");
  // Save All, direct print and print preview have no button shown.
  for (const char* name : {"actFileNew", "actFileOpen", "actFileSave", "actFileClose"})
    toolBar_->addAction(Action(name));
  toolBar_->addSeparator();
  for (const char* name : {"actEditUndo", "actEditRedo", "actEditCut", "actEditCopy", "actEditPaste"})
    toolBar_->addAction(Action(name));
  toolBar_->addSeparator();
  for (const char* name : {"actSearchFind", "actSearchFindInFiles", "actSearchReplace"})
    toolBar_->addAction(Action(name));
  toolBar_->addSeparator();
  for (const char* name : {"actFormatWordWrap", "actFormatIncreaseIndent", "actFormatDecreaseIndent"})
    toolBar_->addAction(Action(name));
  toolBar_->addSeparator();
  for (const char* name : {"actXMLCloseTag", "actXMLSelectCurrentTag", "actXMLCheckWellForm", "actXMLPretyFormat",
                           "actXMLTextView", "actXMLDOMView", "actViewShowGutter"})
    toolBar_->addAction(Action(name));
  toolBar_->setToolButtonStyle(Qt::ToolButtonIconOnly);
  ShowShortcutsInToolTips(toolBar_);

  // Marks the layout for SaveBarLayout(false). Changes of visibility count only while the window
  // itself is visible, since hiding the window hides the toolbar too.
  auto layoutChanged = [this] { barLayoutChanged_ = true; };
  connect(toolBar_, &QToolBar::topLevelChanged, this, layoutChanged);
  connect(toolBar_, &QToolBar::orientationChanged, this, layoutChanged);
  connect(toolBar_, &QToolBar::visibilityChanged, this, [this](bool) {
    if (isVisible()) barLayoutChanged_ = true;
  });
}

// --- settings -------------------------------------------------------------------

void TMainXmlEditForm::LoadSettings() {
  const std::string ini = GetSettingsIniName();
  mruLoading_ = true;
  const std::vector<std::string> files = LoadMRUList(ini);
  // The stored list comes from ReopenList(), which runs from the last item to the first, so the
  // names are added back to front to restore the old order.
  for (auto it = files.rbegin(); it != files.rend(); ++it) AddToReopenList(*it);
  mruLoading_ = false;
  LoadEditorSettings(ini, settings_);
  LoadBarLayout();
  LoadEditorOptions(ini, options_);
  informSettingAtStart_ = options_.InformUnmatchingEncoding;
  LoadDefinedExtensions(ini);
  LoadShortcuts();
}

// Called from closeEvent once the documents have agreed to close. The file list and the options
// are written only if they changed during this run.
void TMainXmlEditForm::SaveSettings() {
  const std::string ini = GetSettingsIniName();
  if (mruChanged_) SaveMRUList(ini, ReopenList());
  if (optionsChanged_) {
    optionsChanged_ = false;
    SaveBarLayout(true);
    SaveEditorOptions(ini, options_);
    SaveEditorSettings(ini, settings_);
  }
  // After the options were saved above this does nothing, because SaveBarLayout(true) has cleared
  // the change mark. Otherwise it writes a layout that was changed.
  SaveBarLayout(false);
  SaveInformSetting(ini, informSettingAtStart_);
}

// An entry whose name belongs to no action is skipped, as is one for a hidden action. The
// shortcuts given in CreateActions stay in defaultShortcuts_ for the clash check.
void TMainXmlEditForm::LoadShortcuts() {
  for (const auto& [name, value] : LoadShortcutEntries(GetShortcutsFileName())) {
    QAction* action = Action(name);
    if (action && action->isVisible()) action->setShortcut(ShortcutValueToKeySequence(value));
  }
}

void TMainXmlEditForm::LoadBarLayout() {
  try {
    QFile file(ToQString(ToNativePath(GetBarLayoutFileName())));
    if (file.exists() && file.open(QIODevice::ReadOnly)) restoreState(file.readAll());
  } catch (const std::exception& e) {
    qWarning("toolbar layout: %s", e.what());
  }
  // Restoring the layout fires the toolbar's own change signals, so the mark is cleared
  // afterwards; otherwise each start would count as a change by the user.
  barLayoutChanged_ = false;
}

void TMainXmlEditForm::SaveBarLayout(bool always) {
  if (!always && !barLayoutChanged_) return;
  try {
    const std::string name = GetBarLayoutFileName();
    // QSaveFile writes to a temporary file and replaces the old one on commit, so a failed write
    // leaves the previous layout in place. Failures are logged and do not stop the window from
    // closing.
    QSaveFile file(ToQString(ToNativePath(name)));
    const QByteArray state = saveState();
    if (!file.open(QIODevice::WriteOnly) || file.write(state) != state.size() || !file.commit())
      qWarning("toolbar layout not written to %s: %s", name.c_str(), qPrintable(file.errorString()));
  } catch (const std::exception& e) {
    qWarning("toolbar layout: %s", e.what());
  }
  barLayoutChanged_ = false;
}

// Joins the fonts and colours of settings_ with the indents and flags of options_ into the one
// record a document takes.
TDocumentAppearance TMainXmlEditForm::Appearance() const {
  TDocumentAppearance a;
  a.FontName = settings_.FontName;
  a.FontSize = settings_.FontSize;
  a.Elements = settings_.Elements;
  a.TabStops = options_.TabStops;
  a.BlockIndent = options_.BlockIndent;
  a.EditorOptionFlags = options_.Flags;
  a.GutterColor = settings_.GutterColor;
  a.GutterFontColor = settings_.GutterFontColor;
  return a;
}

// --- showing and closing ----------------------------------------------------------

void TMainXmlEditForm::showEvent(QShowEvent* event) {
  QMainWindow::showEvent(event);
  if (commandLineDone_) return;
  // Set before the file is opened, so that a further show event, even one during the opening, does
  // not open it a second time.
  commandLineDone_ = true;
  OpenCommandLineFile();
}

void TMainXmlEditForm::OpenCommandLineFile() {
  try {
    if (const std::optional<TCommandLineFile> file = CommandLineFile(commandLine_))
      OpenFileAt(file->FileName, file->Line, file->Column);
  } catch (const std::exception& e) {
    qWarning("command-line file: %s", e.what());
  }
}

// The window closes only if CloseAllDocuments agrees. Until then the finder keeps running and no
// settings are written, so a refused close leaves the session as it was.
void TMainXmlEditForm::closeEvent(QCloseEvent* event) {
  closing_ = true;
  bool result = true;
  try {
    if (!Documents().empty()) result = CloseAllDocuments();
    if (result) {
      fileFinder_->Stop();
      SaveSettings();
    }
  } catch (const std::exception& e) {
    qWarning("closing: %s", e.what());
    // An error while closing or saving the settings does not keep the window open; it is logged
    // and the close goes on.
    result = true;
  }
  // A refused close resets the flag, so that a later call of CloseAllDocuments outside a close
  // does not fill the reopen list.
  closing_ = result;
  if (result)
    event->accept();
  else
    event->ignore();
}

// Settles the modified documents: one asks for itself, several are put together in one dialog.
// False means that the user cancelled or a save failed. Unmodified documents are not closed here;
// they stay until the main window is destroyed.
bool TMainXmlEditForm::CloseAllDocuments() {
  const std::vector<TChildEditForm*> documents = Documents();
  std::vector<TChildEditForm*> modified;
  for (TChildEditForm* document : documents)
    if (document->IsModified()) modified.push_back(document);
  // These documents have nothing to ask, so their files go onto the reopen list now, before
  // closeEvent saves it. Names without a file on disk are left out.
  if (closing_)
    for (TChildEditForm* document : documents)
      if (!document->IsModified() && IsExistingFile(document->Document().FileName()))
        AddToReopenList(document->GetDocumentName());
  if (modified.empty()) return true;

  // With a single modified document its own question does the work. The window is deleted only
  // when CloseQuery agrees.
  if (modified.size() == 1) {
    modified.front()->SetAskOnClose(true);
    if (!modified.front()->CloseQuery()) return false;
    delete modified.front();
    return true;
  }

  TModifiedFilesForm* dialog = ModifiedFilesForm();
  dialog->Clear();
  std::vector<TModifiedFilesForm::TEntry> entries;
  for (TChildEditForm* document : modified) entries.emplace_back(document->ShownName(), document);
  dialog->Fill(entries);
  // Cancelling here stops the whole close, before any document was saved or had its question
  // turned off.
  if (RunDialog(*dialog) != QDialog::Accepted) return false;
  std::vector<TChildEditForm*> selected;
  for (const auto& [name, document] : dialog->Result()) selected.push_back(document);
  // The last window first.
  for (std::size_t i = modified.size(); i-- > 0;) {
    // The index runs down, with three documents 2, 1, 0, so deleting one does not move those still
    // to come.
    TChildEditForm* document = modified[i];
    // The user has already chosen in the shared dialog. A document left unticked is passed over
    // without saving, and its own question stays off while the close goes on.
    document->SetAskOnClose(false);
    if (std::find(selected.begin(), selected.end(), document) == selected.end()) continue;
    const std::string& file = document->Document().FileName();
    TDocMessage save{WM_DOC_SAVE_TO};
    bool done = false;
    if (IsExistingFile(file)) {
      save.Value = -1;  // keeps the document's encoding
      save.Text = file;
      done = document->Perform(save) != 0;
    } else {
      // There is no file yet, so name and encoding are asked for. Cancelling leaves done false and
      // ends the whole close.
      int index = EncodingToChoiceIndex(document->Document().Encoding());
      std::string chosen;
      if (ExecuteSaveAsDialog(document->GetDocumentName(), index, chosen)) {
        save.Value = index;
        save.Text = chosen;
        done = document->Perform(save) != 0;
      }
    }
    // A successful save is followed by the document's own close check, which can still refuse.
    if (done) done = document->CloseQuery();
    if (!done) {
      // The documents left open ask again next time.
      for (std::size_t j = 0; j <= i; ++j) modified[j]->SetAskOnClose(true);
      return false;
    }
    delete document;
  }
  return true;
}

// Created on first use and kept as a child of the window. CloseAllDocuments clears and refills it
// each time.
TModifiedFilesForm* TMainXmlEditForm::ModifiedFilesForm() {
  if (!modifiedFilesForm_) modifiedFilesForm_ = new TModifiedFilesForm(this);
  return modifiedFilesForm_;
}

// QMainWindow puts the title of a maximised inner window into its own. A title other than the one
// from UpdateTitle is replaced here. The resulting second event finds both titles equal, so this
// does not loop.
void TMainXmlEditForm::changeEvent(QEvent* event) {
  QMainWindow::changeEvent(event);
  if (event->type() == QEvent::WindowTitleChange && !shownTitle_.isEmpty() && windowTitle() != shownTitle_)
    setWindowTitle(shownTitle_);
}

void TMainXmlEditForm::resizeEvent(QResizeEvent* event) {
  QMainWindow::resizeEvent(event);
  UpdateTabListButton();
}

void TMainXmlEditForm::dragEnterEvent(QDragEnterEvent* event) {
  if (event->mimeData()->hasUrls()) event->acceptProposedAction();
}

// Takes the local files of the drop and passes over other URLs. Each file has its own try block,
// so one that fails does not keep the others from opening.
void TMainXmlEditForm::dropEvent(QDropEvent* event) {
  std::vector<std::string> files;
  for (const QUrl& url : event->mimeData()->urls())
    if (url.isLocalFile()) files.push_back(FromNativePath(FromQString(url.toLocalFile())));
  event->acceptProposedAction();
  for (const std::string& file : files) {
    try {
      OpenFileAt(file, -1, -1);
    } catch (const std::exception& e) {
      qWarning("dropped file %s: %s", file.c_str(), e.what());
    }
  }
}

// --- documents ------------------------------------------------------------------

TChildEditForm* TMainXmlEditForm::NewDocument() {
  if (destroying_) return nullptr;
  auto* document = new TChildEditForm(this);
  mdiArea_->addSubWindow(document);
  // The system menu of an MDI window brings shortcuts of its own, which would compete with the
  // window's actions for the same keys.
  DropSystemMenuShortcuts(document);
  document->OnParseProgress = [this](const std::string& text) { SetStatusText(text); };
  // The document's own keys count from here on (each clash is told once).
  LogShortcutClashes();
  // The settings and the reset are applied between Begin and End as one update. The modified mark
  // is cleared after them, so that a new document does not ask to be saved.
  document->BeginDocumentUpdate();
  document->showMaximized();
  ApplySettingsTo(document);
  document->ResetDocument();
  document->EndDocumentUpdate();
  document->SetModified(false);
  ActivateDocument(document);
  return document;
}

// Returns the opened file's name, or an empty string if the dialog was cancelled or the file could
// not be opened.
std::string TMainXmlEditForm::OpenFileWithDialog() {
  if (destroying_) return "";
  std::string fileName;
  if (!OpenFileDialogNoMemory(BuildFileFilter(), "", "Open", this, fileName)) return "";
  return OpenOrActivateFile(fileName) ? fileName : "";
}

// A file that is already open is brought to the front instead of being loaded twice. Returns false
// for a missing file, a failed load or an exception.
bool TMainXmlEditForm::OpenOrActivateFile(const std::string& fileName) {
  if (destroying_ || !IsExistingFile(fileName)) return false;
  try {
    if (TChildEditForm* open = FindOpenDocument(fileName)) {
      ActivateDocument(open);
      return true;
    }
    TChildEditForm* document = NewDocument();
    if (!document) return false;
    TDocMessage load{WM_DOC_LOAD};
    load.Text = fileName;
    // A result of zero or less means the load failed; the document made for it is deleted, so no
    // empty window stays behind.
    if (document->Perform(load) <= 0) {
      delete document;
      return false;
    }
    if (document->TabsConvertedOnLoad()) SetStatusText(kTabsConvertedNote);
    return true;
  } catch (const std::exception& e) {
    qWarning("opening %s: %s", fileName.c_str(), e.what());
    return false;
  }
}

// Adds the CanOpenFile check and a caret position to OpenOrActivateFile. The document is looked up
// again by name, since it may have been open before. A column of -1 becomes 0, while the line is
// passed on as it is.
bool TMainXmlEditForm::OpenFileAt(const std::string& fileName, int line, int column) {
  if (!IsExistingFile(fileName) || !CanOpenFile(fileName)) return false;
  if (!OpenOrActivateFile(fileName)) return false;
  if (TChildEditForm* document = FindOpenDocument(fileName))
    document->TextView()->SetCaretPosition(line, std::max(0, column));
  return true;
}

// Brings the window to the front whether or not the file could be opened. A minimised window needs
// showNormal, as show would leave it minimised.
void TMainXmlEditForm::OpenHandedOverFile(const std::string& fileName) {
  OpenFileAt(fileName, 0, 0);
  if (isMinimized())
    showNormal();
  else
    show();
  ForceForegroundWindow(this);
}

// encodingIndex goes in as the suggested row and comes back as the chosen one, or as -1 after a
// cancel, which leaves chosen untouched.
bool TMainXmlEditForm::ExecuteSaveAsDialog(const std::string& fileName, int& encodingIndex, std::string& chosen) {
  // The trip through the code and back turns an invalid index into -1: 9 gives ecNone, which has
  // no row. The dialog then starts at row 0.
  encodingIndex = EncodingToChoiceIndex(ChoiceIndexToEncoding(encodingIndex));
  TAmbrelSaveDialog& dialog = *saveAsDialog_;
  dialog.Filter = BuildFileFilter();
  std::string ext = LowerCase(ExtractFileExt(fileName));
  if (!ext.empty() && ext.front() == '.') ext.erase(0, 1);
  // The document's own extension is added to names typed without one: "A.XSL" gives "xsl". A name
  // without an extension falls back to "xml".
  dialog.DefaultExt = ext.empty() ? "xml" : ext;
  const std::string folder = ExtractFilePath(fileName);
  dialog.InitialDir = !folder.empty() && FolderExists(folder) ? folder : "";
  dialog.FileName = ExtractFileName(fileName);
  dialog.ComboItemIndex = encodingIndex < 0 ? 0 : encodingIndex;
  dialog.ShowPlacesBar = true;
  if (!dialog.Execute(this)) {
    encodingIndex = -1;
    return false;
  }
  encodingIndex = dialog.ComboItemIndex;
  chosen = dialog.FileName;
  return true;
}

// Builds pairs of description and mask separated by "|". A type "txt" without a description of its
// own becomes "TXT Files (*.txt)|*.txt".
std::string TMainXmlEditForm::BuildFileFilter() const {
  const TDefinedExtensionList& types = GetDefinedExtensions();
  std::vector<std::string> entries;
  for (int i = 0; i < types.Count(); ++i) {
    const TDefinedExtension* type = types.Items(i);
    const std::string ext = LowerCase(type->Extension());
    const std::string& description = type->Description();
    if (description.empty() || SameText(description, ext))
      entries.push_back(UpperCase(ext) + " Files (*." + ext + ")|*." + ext);
    else
      entries.push_back(description + "|*." + ext);
  }
  // XML and XSL are offered even if the user's list lacks them. This also means the filter is not
  // empty when the closing entries are joined to it with a leading "|".
  if (types.IndexOf("xml") < 0) entries.push_back("XML Files (*.xml)|*.xml");
  if (types.IndexOf("xsl") < 0) entries.push_back("XSL Files (*.xsl)|*.xsl");
  std::string filter;
  for (const std::string& entry : entries) AppendDelimited(filter, entry, "|");
  return filter + "|XML & XSL Files (*.xml; *.xsl)|*.xml;*.xsl|" + "All files (*.*)|*.*";
}

// The search results window lives in the same area and drops out at the cast. Documents that are
// already being destroyed are left out too, so callers do not reach into them. Creation order does
// not change with activation.
std::vector<TChildEditForm*> TMainXmlEditForm::Documents() const {
  std::vector<TChildEditForm*> documents;
  for (QMdiSubWindow* window : mdiArea_->subWindowList(QMdiArea::CreationOrder))
    if (auto* document = qobject_cast<TChildEditForm*>(window); document && !document->Destroying())
      documents.push_back(document);
  return documents;
}

// Null while the search results window is the current one, although documents may be open.
TChildEditForm* TMainXmlEditForm::ActiveDocument() const {
  auto* document = qobject_cast<TChildEditForm*>(mdiArea_->currentSubWindow());
  return document && !document->Destroying() ? document : nullptr;
}

void TMainXmlEditForm::ActivateDocument(TChildEditForm* document) {
  if (!IsDocument(document)) return;
  document->show();
  mdiArea_->setActiveSubWindow(document);
  document->raise();
}

// Compares addresses and does not look into the document, so it can be asked about a pointer whose
// window may be gone.
bool TMainXmlEditForm::IsDocument(const TChildEditForm* document) const {
  if (!document) return false;
  const std::vector<TChildEditForm*> documents = Documents();
  return std::find(documents.begin(), documents.end(), document) != documents.end();
}

// Looks in the slots, whose names DocNameChanged keeps current, so a file saved under a new name
// is found by that name.
TChildEditForm* TMainXmlEditForm::FindOpenDocument(const std::string& fileName) const {
  if (destroying_) return nullptr;
  for (const TDocumentSlot& slot : openDocuments_)
    if (slot.Document && SameText(slot.Name, fileName) && IsDocument(slot.Document)) return slot.Document;
  return nullptr;
}

// Documents in a fixed order, the order of the tabs, so that Next and
// Previous reach every document in turn.
void TMainXmlEditForm::ActivateSibling(int step) {
  const std::vector<TChildEditForm*> documents = Documents();
  if (destroying_ || documents.size() < 2) return;
  TChildEditForm* active = ActiveDocument();
  const auto at = std::find(documents.begin(), documents.end(), active);
  const int n = static_cast<int>(documents.size());
  // If no document is active, counting starts at the first one. With three documents, Previous
  // from the first gives (0 - 1 + 3) % 3 = 2, the last.
  const int index = at == documents.end() ? 0 : static_cast<int>(at - documents.begin());
  TChildEditForm* target = documents[static_cast<std::size_t>((index + step + n) % n)];
  // The target takes over the maximised or normal state of the document being left. Updates are
  // off meanwhile, so the steps in between are not painted.
  const bool maximized = active && active->isMaximized();
  setUpdatesEnabled(false);
  ActivateDocument(target);
  if (maximized)
    target->showMaximized();
  else
    target->showNormal();
  setUpdatesEnabled(true);
}

void TMainXmlEditForm::ActivateNextDocument() {
  ActivateSibling(1);
}

void TMainXmlEditForm::ActivatePreviousDocument() {
  ActivateSibling(-1);
}

// The one place where command codes turn into calls on the active document. Without a document it
// does nothing, so an action that is still enabled has no effect then.
void TMainXmlEditForm::ForwardToDocument(int code) {
  TChildEditForm* document = ActiveDocument();
  if (destroying_ || !document) return;
  switch (code) {
    case dcSave: document->Save(); break;
    case dcSaveAs: document->SaveAs(); break;
    case dcUndo: document->Undo(); break;
    case dcRedo: document->Redo(); break;
    case dcCut: document->Cut(); break;
    case dcCopy: document->Copy(); break;
    case dcPaste: document->Paste(); break;
    case dcDeleteSelection: document->DeleteSelection(); break;
    case dcSelectAll: document->SelectAll(); break;
    case dcCloseTag: document->CloseXmlTag(); break;
    case dcUndoAll: document->UndoAll(); break;
    case dcClearUndo: document->ClearUndo(); break;
    case dcPrettyFormat: document->PrettyFormat(false); break;
    case dcNormalizeData: document->PrettyFormat(true); break;
    case dcIncreaseIndent: document->IncreaseIndent(document->BlockIndent()); break;
    case dcIncreaseIndentByTab: document->IncreaseIndent(document->TabStops()); break;
    case dcDecreaseIndent: document->DecreaseIndent(document->BlockIndent()); break;
    case dcDecreaseIndentByTab: document->DecreaseIndent(document->TabStops()); break;
    case dcCheckWellForm: document->CheckWellFormed(); break;
    case dcTabsToSpaces: document->ConvertTabsToSpaces(); break;
    case dcWordWrapOff: document->SetWordWrap(false); break;
    case dcWordWrapOn: document->SetWordWrap(true); break;
    case dcTextView: document->SwitchView(0); break;
    case dcTreeView: document->SwitchView(1); break;
    case dcToggleReadOnly: document->ToggleFileReadOnly(); break;
    case dcSelectCurrentTag: document->SelectCurrentTag(); break;
    case dcShowGutter: document->SetGutterVisible(true); break;
    case dcHideGutter: document->SetGutterVisible(false); break;
    // Returns at once, because the document may be gone after close. Its destruction refreshes the
    // actions through DocDestroyed.
    case dcClose: document->close(); return;
    case dcDeleteLine: document->DeleteCurrentLine(); break;
    default: break;
  }
  // A command can end with the document closed, so it is looked up again before its state is read.
  if (IsDocument(document)) UpdateActions(document);
}

void TMainXmlEditForm::ApplySettingsTo(TChildEditForm* document) {
  if (document) document->ApplySettings(Appearance());
}

// Sends each document its unchanged extension again if the list of file types was edited, as the
// type behind that extension may now differ. The appearance follows after it.
void TMainXmlEditForm::ApplySettingsToAll(bool extensionsChanged) {
  for (TChildEditForm* document : Documents()) {
    if (extensionsChanged) {
      TDocMessage message{WM_DOC_SET_EXTENSION};
      message.Text = ExtractFileExt(document->GetDocumentName());
      document->Perform(message);
    }
    ApplySettingsTo(document);
  }
}

// Passes on null when no document is active; the panels are then emptied, and the title shows the
// program's name alone.
void TMainXmlEditForm::RefreshActiveDocument() {
  if (destroying_) return;
  TChildEditForm* document = ActiveDocument();
  UpdateStatusPanels(document);
  UpdateActions(document);
  UpdateTitle();
}

void TMainXmlEditForm::UpdateStatusPanels(TChildEditForm* document) {
  if (destroying_) return;
  QString state, position;
  if (document) {
    // Modified wins over Readonly when both hold.
    if (document->IsModified())
      state = "Modified";
    else if (document->IsReadOnly())
      state = "Readonly";
    position = QString("[%1:%2]").arg(document->CaretLine()).arg(document->CaretColumn());
  }
  statusBar_->Panels().GetItem(1)->SetText(state);
  statusBar_->Panels().GetItem(2)->SetText(position);
}

// Works in two passes: the first enables the general commands if any document is open, the second
// narrows this by the state of the given document. Null stands for no active document.
void TMainXmlEditForm::UpdateActions(TChildEditForm* document) {
  if (destroying_) return;
  auto enable = [this](const char* name, bool on) {
    QAction* action = Action(name);
    // Actions marked in AddAction as having no command stay disabled whatever the state asks for.
    action->setEnabled(on && !action->property(kUnavailable).toBool());
  };
  auto check = [this](const char* name, bool on) { Action(name)->setChecked(on); };
  const bool any = !Documents().empty();
  for (const char* name :
       {"actEditReadOnly",   "actFileSave",        "actFileSaveAs",       "actFileSaveAll",   "actFileClose",
        "actFilePrint",      "actFileDirectPrint", "actFilePrintPreview", "actWindowNext",    "actWindowPrevious",
        "actWindowTile",     "actWindowCascade",   "actWindowArrange",    "actEditPaste",     "actSearchFind",
        "actSearchFindNext", "actSearchReplace",   "actSearchGotoLine",   "actEditSelectAll", "actXMLTextView",
        "actXMLDOMView",     "actViewShowGutter"})
    enable(name, any);
  const char* const stateful[] = {"actEditUndo",
                                  "actEditUndoAll",
                                  "actEditClearUndo",
                                  "actEditRedo",
                                  "actEditCut",
                                  "actEditCopy",
                                  "actXMLCloseTag",
                                  "actXMLCheckWellForm",
                                  "actFormatIncreaseIndent",
                                  "actFormatDecreaseIndent",
                                  "actFormatIncreaseIndentByTab",
                                  "actFormatDecreaseIndentByTab",
                                  "actFormatTabsToSpaces",
                                  "actFormatWordWrap",
                                  "actXMLPretyFormat",
                                  "actXMLNormalizeData",
                                  "actXMLSelectCurrentTag"};
  if (!document) {
    if (!any) check("actEditReadOnly", false);
    // These depend on a selection, the undo list or the text, so none of them can run without an
    // active document, even if others are open.
    for (const char* name : stateful) enable(name, false);
    check("actFormatWordWrap", false);
    check("actXMLTextView", true);
    check("actXMLDOMView", false);
    check("actViewShowGutter", false);
    return;
  }
  // r is read-only, s a selection, t a text that is not empty. A read-only document with text and
  // a selection can thus be searched and copied, but not cut, replaced in or indented.
  const bool r = document->IsReadOnly(), s = document->HasSelection(), t = !document->TextIsEmpty();
  check("actEditReadOnly", r);
  enable("actEditUndo", document->CanUndo());
  enable("actEditUndoAll", document->CanUndo());
  enable("actEditClearUndo", !document->UndoListEmpty());
  enable("actEditRedo", document->CanRedo());
  enable("actEditCut", s && !r);
  enable("actEditCopy", s);
  // Replaces the general setting from the first pass, since Paste depends on the clipboard and on
  // write access as well.
  UpdatePaste();
  enable("actEditDeleteLine", document->CanDeleteLine());
  for (const char* name : {"actSearchFind", "actSearchFindNext", "actSearchGotoLine", "actEditSelectAll",
                           "actXMLCheckWellForm", "actXMLSelectCurrentTag"})
    enable(name, t);
  for (const char* name :
       {"actSearchReplace", "actXMLCloseTag", "actFormatTabsToSpaces", "actXMLPretyFormat", "actXMLNormalizeData"})
    enable(name, t && !r);
  for (const char* name : {"actFormatIncreaseIndent", "actFormatDecreaseIndent", "actFormatIncreaseIndentByTab",
                           "actFormatDecreaseIndentByTab"})
    enable(name, s && !r);
  check("actFormatWordWrap", document->WordWrap());
  enable("actFormatWordWrap", !r);
  check("actXMLTextView", document->ShowsTextView());
  check("actXMLDOMView", document->ShowsTreeView());
  check("actViewShowGutter", document->GutterVisible());
}

// Also runs on each change of the clipboard, when no other action needs a refresh. An error in
// reading the clipboard is logged and leaves the action as it was.
void TMainXmlEditForm::UpdatePaste() {
  try {
    TChildEditForm* document = ActiveDocument();
    const QMimeData* data = QApplication::clipboard()->mimeData();
    Action("actEditPaste")->setEnabled(document && !document->IsReadOnly() && data && data->hasText());
  } catch (const std::exception& e) {
    qWarning("clipboard: %s", e.what());
  }
}

void TMainXmlEditForm::UpdateTitle() {
  if (destroying_) return;
  std::string title = kTitle;
  if (TChildEditForm* document = ActiveDocument()) title += " - [" + document->ShownName() + "]";
  SetApplicationTitle(title);
  // Must be stored before setWindowTitle: the title change calls changeEvent, which would put the
  // old title back if it still found that one here.
  shownTitle_ = ToQString(title);
  setWindowTitle(shownTitle_);
}

void TMainXmlEditForm::SetStatusText(const std::string& text) {
  statusBar_->Panels().GetItem(0)->SetText(ToQString(text));
}

std::string TMainXmlEditForm::StatusText() const {
  return FromQString(statusBar_->Panels().GetItem(0)->Text());
}

// --- search ---------------------------------------------------------------------

TSearchResultsForm* TMainXmlEditForm::SearchResults() const {
  return searchResults_.data();
}

// If ExecDialog is set it runs in place of exec, and its result counts as the dialog's answer.
// Dialogs opened through here can so be answered without a user.
int TMainXmlEditForm::RunDialog(QDialog& dialog) {
  return ExecDialog ? ExecDialog(dialog) : dialog.exec();
}

// Fills the kept dialog from the active document, runs it and starts the search. Find and Replace
// need a document, Find in files does not. findNext keeps the previous text in the box instead of
// offering the word at the caret.
void TMainXmlEditForm::ShowFindDialog(int tab, bool findNext) {
  if (destroying_) return;
  TChildEditForm* document = ActiveDocument();
  if (tab != ftFindInFiles && !document) return;
  if (tab == ftFindInFiles) {
    // A running search is ended and its window closed before the new settings are asked for, so a
    // cancelled dialog leaves no old results behind.
    StopFindInFiles();
    CloseSearchResults();
  }
  if (!findDialog_) findDialog_ = new TFindReplaceForm(this);
  if (document) {
    // A selection goes before the word at the caret. With neither, the dialog keeps the text of
    // its last use.
    const std::u16string selected = document->SelectedText();
    if (!selected.empty()) {
      findDialog_->SetFindText(selected);
    } else if (!findNext) {
      if (const std::u16string word = document->WordAtCaret(); !word.empty()) findDialog_->SetFindText(word);
    }
    if (tab == ftFindInFiles) {
      const std::string folder = ExtractFilePath(document->Document().FileName());
      findDialog_->SetFolder(!folder.empty() && FolderExists(folder) ? folder : "");
      const std::string ext = LowerCase(Trim(ExtractFileExt(document->GetDocumentName())));
      // Adds the document's own type to the default masks: for "notes.txt" the pattern ends in ";
      // *.txt". The extensions .xml, .xsl and those starting with .qx are covered by the defaults
      // already.
      if (!ext.empty() && ext != ".xsl" && ext != ".xml" && !StartsWithText(ext, ".qx"))
        findDialog_->SetPattern(std::string(DefaultFindPattern) + "; *" + ext);
    }
  }
  findDialog_->ShowTab(tab);
  if (RunDialog(*findDialog_) != QDialog::Accepted) return;
  // Handles pending events, such as repainting where the dialog stood. They may also change the
  // active document, so it is asked for again below.
  QCoreApplication::processEvents();
  search_ = findDialog_->Settings();
  if (search_.Tab == ftFindInFiles) {
    StartFindInFiles();
  } else if (TChildEditForm* target = ActiveDocument()) {
    SearchDocument(*target, search_, search_.IsReplace);
    UpdateActions(target);
  }
}

// Repeats the last confirmed search in the active document, and only searches even if that was a
// replace. If there is no text yet, or the last search went through files, the find dialog opens
// instead.
void TMainXmlEditForm::FindNext() {
  if (destroying_) return;
  TChildEditForm* document = ActiveDocument();
  if (!search_.FindText.empty() && search_.Tab != ftFindInFiles) {
    if (!document) return;
    SearchDocument(*document, search_, false);
    UpdateActions(document);
    return;
  }
  ShowFindDialog(ftFind, true);
}

// Cancelling leaves the caret where it is. The line counts from 1 and the column from 0, as the
// dialog's ranges are set.
void TMainXmlEditForm::GotoLine() {
  TChildEditForm* document = ActiveDocument();
  if (destroying_ || !document) return;
  TGotoForm dialog(this);
  if (RunDialog(dialog) != QDialog::Accepted) return;
  document->TextView()->SetCaret(document->TextView()->Position());
  document->SetCaretLine(dialog.Line());
  document->SetCaretColumn(dialog.Column());
}

// The old search is stopped before masks, path and recursion are changed. From Start on, the
// finder's events set in the constructor do the work: they show the window, add the rows and
// report the end.
void TMainXmlEditForm::StartFindInFiles() {
  StopFindInFiles();
  fileFinder_->SetMasks(search_.Pattern);
  fileFinder_->SetPath(search_.Folder);
  fileFinder_->SetRecursive(search_.IncludeSubFolders);
  fileFinder_->Start();
}

void TMainXmlEditForm::StopFindInFiles() {
  fileFinder_->Stop();
  ResetSearchResults();
}

// Shows the results window, creating it if there is none. Its Stop button, its closing and the
// opening of a row come back through the handlers set here.
void TMainXmlEditForm::ShowSearchResults() {
  if (destroying_) return;
  if (!searchResults_) {
    auto* results = new TSearchResultsForm(this);
    results->OnStop = [this] { fileFinder_->Stop(); };
    results->OnOpenFile = [this](const std::string& file) { OpenOrActivateFile(file); };
    results->OnClosed = [this] {
      fileFinder_->Stop();
      // It frees itself once the close is done; a new search makes a new one.
      searchResults_ = nullptr;
      if (!destroying_) SetStatusText({});
    };
    results->OnRestored = [this] { SetStatusText({}); };
    mdiArea_->addSubWindow(results);
    searchResults_ = results;
  }
  searchResults_->show();
  mdiArea_->setActiveSubWindow(searchResults_);
}

void TMainXmlEditForm::AddSearchResult(const std::string& file, std::int64_t size, const std::string& encoding,
                                       TDateTime date) {
  if (!searchResults_) return;
  // The whole part of the date counts days from 30 December 1899 and the fraction is the time of
  // day. So 1.75 becomes 31 December 1899.
  const QDate day = QDate(1899, 12, 30).addDays(static_cast<qint64>(std::floor(date)));
  searchResults_->AddRow(file, FileSizeText(size), FromQString(QLocale::system().toString(day, QLocale::ShortFormat)),
                         encoding);
}

void TMainXmlEditForm::ResetSearchResults() {
  // Lets events still queued from the stopped search run first, so that rows they add are cleared
  // too. They may also close the window, which is why it is tested afterwards.
  QCoreApplication::processEvents();
  if (searchResults_) searchResults_->Clear();
}

void TMainXmlEditForm::CloseSearchResults() {
  if (searchResults_) searchResults_->close();
}

// The folder being searched is shown in the results window's own status line only while that
// window is visible and not maximised; otherwise it goes to the main window's first panel.
void TMainXmlEditForm::ShowSearchProgress(const std::string& text) {
  if (searchResults_ && searchResults_->isVisible() && !searchResults_->isMaximized())
    searchResults_->SetStatusText(text);
  else
    SetStatusText(text);
}

void TMainXmlEditForm::FileFound(const std::string& file, bool isDirectory, bool isVolumeID, std::int32_t size,
                                 TDateTime time) {
  if (destroying_ || isDirectory || isVolumeID) return;
  try {
    TEncodingCode code = ecAnsi;
    // Without a search text each file that matched the masks is listed. Its encoding is still
    // detected for the column, with ANSI when that fails.
    if (search_.FindText.empty()) {
      if (!DetectFileEncoding(file, code)) code = ecAnsi;
    } else if (!FileContainsText(file, search_.FindText, search_.CaseSensitive, code)) {
      return;
    }
    // The finder reports the size as a signed 32-bit number, so a file of 2 GiB arrives as
    // -2147483648. The cast to unsigned turns it back into 2147483648.
    AddSearchResult(file, static_cast<std::uint32_t>(size), EncodingDisplayName(code), time);
  } catch (const std::exception& e) {
    // One unreadable file is logged and left out; the search goes on with the next.
    qWarning("find in files, %s: %s", file.c_str(), e.what());
  }
}

// --- printing -------------------------------------------------------------------

namespace {

// Throws when the system has no printer. Print and preview commands call it before they create a
// QPrinter, and RunCommand shows the message.
void CheckPrinter() {
  if (QPrinterInfo::availablePrinters().isEmpty()) throw Exception("Printer index out of range");
}

// Prints from a temporary QTextDocument, so laying out the pages does not touch the view on
// screen. Printing and preview both come here and use the view's font and the document's word
// wrap.
void PrintText(TChildEditForm* document, QPrinter* printer) {
  auto copy = std::make_unique<QTextDocument>();
  const std::u16string text = document->TextView()->Store()->ToString();
  copy->setPlainText(QString(reinterpret_cast<const QChar*>(text.data()), static_cast<qsizetype>(text.size())));
  copy->setDefaultFont(document->TextView()->font());
  QTextOption option = copy->defaultTextOption();
  option.setWrapMode(document->WordWrap() ? QTextOption::WrapAtWordBoundaryOrAnywhere : QTextOption::NoWrap);
  copy->setDefaultTextOption(option);
  copy->print(printer);
}

void SetUpPrinter(QPrinter& printer, TChildEditForm* document) {
  // The order is left, top, right, bottom: 0.75 inch, but 0.5 on the right.
  printer.setPageMargins(QMarginsF(0.75, 0.75, 0.5, 0.75), QPageLayout::Inch);
  printer.setDocName(ToQString(document->ShownName()));
}

}  // namespace

void TMainXmlEditForm::PrintActiveDocument(bool withDialog) {
  TChildEditForm* document = ActiveDocument();
  if (destroying_ || !document) return;
  CheckPrinter();
  QPrinter printer;
  SetUpPrinter(printer, document);
  // Without the dialog the text goes straight to the printer that a new QPrinter selects, the
  // system's default.
  if (withDialog) {
    QPrintDialog dialog(&printer, this);
    if (dialog.exec() != QDialog::Accepted) return;
  }
  PrintText(document, &printer);
}

void TMainXmlEditForm::PreviewActiveDocument() {
  TChildEditForm* document = ActiveDocument();
  if (destroying_ || !document) return;
  CheckPrinter();
  QPrinter printer;
  SetUpPrinter(printer, document);
  QPrintPreviewDialog preview(&printer, this);
  preview.setWindowTitle(ElidedCaption(preview, document->ShownName()));
  // The preview asks for its pages again when the user changes the page layout, so the handler has
  // to be able to print the whole text repeatedly.
  connect(&preview, &QPrintPreviewDialog::paintRequested, this,
          [document](QPrinter* target) { PrintText(document, target); });
  preview.exec();
}

// --- registry -------------------------------------------------------------------

std::vector<std::string> TMainXmlEditForm::ReopenList() const {
  std::vector<std::string> names;
  for (int i = reopenList_.GetCount() - 1; i >= 0; --i) names.push_back(reopenList_.GetItem(i)->Name());
  return names;
}

// Ignores blank names and names already in the list; a repeated name keeps its old place.
void TMainXmlEditForm::AddToReopenList(const std::string& name) {
  const std::string file = Trim(name);
  if (file.empty() || reopenList_.IndexOfName(file) >= 0) return;
  reopenList_.Add(file);
}

bool TMainXmlEditForm::RemoveFromReopenList(const std::string& name) {
  const int index = reopenList_.IndexOfName(Trim(name));
  if (index < 0) return false;
  reopenList_.Delete(index);
  return true;
}

// Rebuilds the whole menu. The name is copied into the inner command too, because opening the file
// takes it off the list and can so rebuild this menu while the command is still running.
void TMainXmlEditForm::RefreshReopenMenu() {
  if (!reopenMenu_) return;
  reopenMenu_->clear();
  for (const std::string& name : ReopenList())
    reopenMenu_->addAction(ToQString(ToDisplayPath(name)), this,
                           [this, name] { RunCommand([this, name] { OpenOrActivateFile(name); }); });
  reopenMenu_->setEnabled(!reopenMenu_->isEmpty());
}

void TMainXmlEditForm::RebuildWindowList() {
  if (destroying_ || !windowListMenu_) return;
  windowListMenu_->clear();
  mruPopupMenu_->clear();
  for (const TDocumentSlot& slot : openDocuments_) {
    if (slot.Name.empty() || !slot.Document) continue;
    // A weak pointer, because the entry can outlast its document; choosing it then does nothing.
    const QPointer<TChildEditForm> document = slot.Document;
    auto bring = [this, document] {
      if (document) ActivateDocument(document);
    };
    windowListMenu_->addAction(ToQString(ToDisplayPath(slot.Name)), this, bring);
    mruPopupMenu_->addAction(ToQString(ToDisplayPath(slot.Name)), this, bring);
  }
}

std::string TMainXmlEditForm::TabText(const std::string& name) {
  return "  " + ExtractFileName(name) + "  ";
}

// Compares pointers only, so it also finds the tab of a document that is being destroyed. Gives -1
// if there is none.
int TMainXmlEditForm::TabOf(const TChildEditForm* document) const {
  for (int i = 0; i < tabSet_->count(); ++i)
    if (tabSet_->tabData(i).value<QObject*>() == document) return i;
  return -1;
}

// Builds the tabs anew from the slots, in slot order. The flag keeps the tab bar from activating
// documents while tabs come and go.
void TMainXmlEditForm::RebuildTabs() {
  selectingTab_ = true;
  while (tabSet_->count() > 0) tabSet_->removeTab(0);
  for (const TDocumentSlot& slot : openDocuments_) {
    if (!slot.Document) continue;
    const int index = tabSet_->addTab(ToQString(TabText(slot.Name)));
    tabSet_->setTabData(index, QVariant::fromValue<QObject*>(slot.Document.data()));
  }
  selectingTab_ = false;
  UpdateTabListButton();
}

// The row and the line below the area show from the second document on. The caller passes the
// number, because during creation and destruction it counts the slots itself.
void TMainXmlEditForm::UpdateTabSetVisibility(int documents) {
  if (destroying_) return;
  tabRow_->setVisible(documents > 1);
  linePanel_->setVisible(documents > 1);
}

void TMainXmlEditForm::UpdateTabListButton() {
  if (!tabSet_ || destroying_) return;
  // The list button is needed only when the tabs together would be wider than the bar.
  tabListButton_->setVisible(tabRow_->isVisible() && tabSet_->count() > 0 &&
                             tabSet_->sizeHint().width() > tabSet_->width());
}

// Gives the lowest slot with neither name nor document, adding one at the end if needed: 1 for {A,
// free, C}, 2 for {A, B}. An added slot stays free until DocCreated fills it, so asking for the
// number first and creating afterwards gives the same slot.
int TMainXmlEditForm::FirstFreeSlot() {
  for (std::size_t i = 0; i < openDocuments_.size(); ++i)
    if (openDocuments_[i].Name.empty() && !openDocuments_[i].Document) return static_cast<int>(i);
  openDocuments_.push_back({});
  return static_cast<int>(openDocuments_.size() - 1);
}

void TMainXmlEditForm::FreeSlot(const TChildEditForm* document) {
  for (std::size_t i = 0; i < openDocuments_.size(); ++i) {
    if (openDocuments_[i].Document != document) continue;
    // Page numbers of the open documents never change; a freed inner number
    // goes to the next new document.
    if (i + 1 == openDocuments_.size())
      openDocuments_.pop_back();
    else
      openDocuments_[i] = {};
    return;
  }
}

// Enters a new document into the slots, the menus and the tabs. The slot is filled first, since
// the count and the menus are taken from the slots.
void TMainXmlEditForm::DocCreated(TChildEditForm* document, const std::string& name) {
  const int slot = FirstFreeSlot();
  openDocuments_[static_cast<std::size_t>(slot)] = {name, document};
  int count = 0;
  for (const TDocumentSlot& s : openDocuments_) count += s.Document ? 1 : 0;
  UpdateTabSetVisibility(count);
  RebuildWindowList();
  UpdateStatusPanels(document);
  UpdateActions(document);
  // Adding the first tab makes QTabBar select it and report a change, which must not activate a
  // document that is still being created.
  selectingTab_ = true;
  const int tab = tabSet_->addTab(ToQString(TabText(name)));
  tabSet_->setTabData(tab, QVariant::fromValue<QObject*>(document));
  selectingTab_ = false;
  UpdateTabListButton();
  RemoveFromReopenList(name);
}

// Takes a document out of the slots, tabs and menus. It still holds its slot at the start, so the
// count leaves it out explicitly.
void TMainXmlEditForm::DocDestroyed(TChildEditForm* document, const std::string& name) {
  int count = 0;
  for (const TDocumentSlot& s : openDocuments_) count += s.Document && s.Document != document ? 1 : 0;
  UpdateTabSetVisibility(count);
  // Runs even while the main window is being destroyed; the reopen list still exists then. The
  // controls are not touched after the return below.
  if (IsExistingFile(name)) AddToReopenList(name);
  if (destroying_) return;
  // Also while closing: a refused close leaves no tab of a freed window behind.
  if (const int tab = TabOf(document); tab >= 0) {
    selectingTab_ = true;
    tabSet_->removeTab(tab);
    selectingTab_ = false;
  }
  FreeSlot(document);
  // A check on the result: if the tabs and the slots no longer agree in number, the tab bar is
  // rebuilt from the slots.
  if (TabOf(document) >= 0 || tabSet_->count() != count) RebuildTabs();
  UpdateTabListButton();
  RebuildWindowList();
  RefreshActiveDocument();
  // The window's text and tree are freed once its destruction is over.
  QTimer::singleShot(0, this, [] { ReleaseFreedMemory(); });
}

// The slot is renamed first, because the menus are rebuilt from the slots. The new name leaves the
// reopen list, as that file is open now.
void TMainXmlEditForm::DocNameChanged(TChildEditForm* document, const std::string& name) {
  for (TDocumentSlot& slot : openDocuments_)
    if (slot.Document == document) slot.Name = name;
  if (const int tab = TabOf(document); tab >= 0) tabSet_->setTabText(tab, ToQString(TabText(name)));
  UpdateTabListButton();
  UpdateTitle();
  RebuildWindowList();
  RemoveFromReopenList(name);
}

void TMainXmlEditForm::DocActivated() {
  if (destroying_) return;
  RefreshActiveDocument();
  // Moves the tab bar to the document activated by other means. The flag keeps this from
  // activating it a second time. With the search results window in front there is no document, and
  // the tab stays.
  if (const int tab = TabOf(ActiveDocument()); tab >= 0 && tab != tabSet_->currentIndex()) {
    selectingTab_ = true;
    tabSet_->setCurrentIndex(tab);
    selectingTab_ = false;
  }
}

// Asks for a name and an encoding on behalf of a document and passes both to it by message.
// Nothing is written here; 1 tells the document that it may go on, 0 stands for a cancel or an
// error.
std::intptr_t TMainXmlEditForm::QuerySaveAs(TChildEditForm* document, TSaveAsQuery* query) {
  if (!query || !IsDocument(document)) return 0;
  try {
    int index = query->EncodingIndex;
    std::string chosen;
    if (!ExecuteSaveAsDialog(query->FileName, index, chosen)) return 0;
    TDocMessage name{WM_DOC_SET_FILE_NAME};
    name.Text = chosen;
    document->Perform(name);
    TDocMessage encoding{WM_DOC_SET_ENCODING};
    encoding.Value = index;
    document->Perform(encoding);
    AddToReopenList(document->GetDocumentName());
    return 1;
  } catch (const std::exception& e) {
    qWarning("save as: %s", e.what());
    return 0;
  }
}

// Receives the documents' messages. The first switch holds those that need an answer even during
// destruction, above all the farewell of each document; the second is reached only while the
// window lives.
std::intptr_t TMainXmlEditForm::Perform(const TDocMessage& message) {
  TChildEditForm* document = message.Doc;
  switch (message.Msg) {
    case WM_DOC_QUERY_NUMBER: return destroying_ ? 0 : FirstFreeSlot();
    case WM_DOC_CREATED:
      if (!destroying_) DocCreated(document, message.Text);
      return 0;
    case WM_DOC_DESTROYED: DocDestroyed(document, message.Text); return 0;
    default: break;
  }
  if (destroying_) return 0;
  switch (message.Msg) {
    case WM_DOC_NEXT:
      ActivateNextDocument();
      RefreshActiveDocument();
      return 0;
    case WM_DOC_PREVIOUS:
      ActivatePreviousDocument();
      RefreshActiveDocument();
      return 0;
    case WM_DOC_QUERY_SAVE_AS: return QuerySaveAs(document, message.SaveAs);
    case WM_DOC_ACTIVATED: DocActivated(); return 0;
    case WM_DOC_STATE_CHANGED:
      // A document behind the active one does not take over the panels.
      if (TChildEditForm* active = ActiveDocument(); !active || active == document) {
        UpdateStatusPanels(document);
        UpdateActions(document);
      }
      return 0;
    case WM_DOC_NAME_CHANGED: DocNameChanged(document, message.Text); return 0;
    case WM_DOC_CONTEXT_MENU: editPopupBar_->popup(QCursor::pos()); return 0;
    default: return 0;
  }
}

// Runs the message from the event loop, after the current call has returned. It is copied, but the
// objects it points to are not. Because the window is the timer's context, the call is dropped if
// the window is destroyed first.
void TMainXmlEditForm::Post(const TDocMessage& message) {
  QTimer::singleShot(0, this, [this, message] { Perform(message); });
}

// --- options, tools, new file type and about --------------------------------------

void TMainXmlEditForm::NewDocumentWithType() {
  if (destroying_) return;
  TNewAsForm dialog(this);
  if (RunDialog(dialog) != QDialog::Accepted) return;
  const TDefinedExtensionList& types = GetDefinedExtensions();
  // Must come before the clamp, whose upper bound would be -1 for an empty list. With entries, a
  // choice of -1 falls back to the first type.
  if (types.Count() == 0) return;
  const TDefinedExtension* type = types.Items(std::clamp(dialog.ChosenIndex(), 0, types.Count() - 1));
  const std::string ext = type->Extension(), encoding = type->Encoding();
  TChildEditForm* document = NewDocument();
  if (!document) return;
  TDocMessage extension{WM_DOC_SET_EXTENSION};
  extension.Text = ext;
  document->Perform(extension);
  // Without a known encoding the document stays empty and just keeps its extension.
  if (!IsKnownEncodingW(Utf8ToWide(encoding))) return;
  TDocMessage declaration{WM_DOC_INSERT_DECLARATION};
  declaration.Text = encoding;
  document->Perform(declaration);
  // Sent last: inserting the declaration counts as an edit, and a new document should not ask to
  // be saved because of it.
  TDocMessage notModified{WM_DOC_SET_MODIFIED};
  notModified.Value = 0;
  document->Perform(notModified);
}

void TMainXmlEditForm::ShowOptionsDialog() {
  if (destroying_) return;
  TxOptionsForm dialog(this);
  dialog.SetEditorSettings(settings_);
  dialog.SetOptionFlags(options_.Flags);
  dialog.SetBlockIndent(options_.BlockIndent);
  dialog.SetTabStops(options_.TabStops);
  if (RunDialog(dialog) != QDialog::Accepted) return;
  // The new settings take effect at once in the open documents but reach the file only when the
  // main window closes, where SaveSettings looks at this mark.
  optionsChanged_ = true;
  settings_ = dialog.EditorSettings();
  options_.Flags = dialog.OptionFlags();
  options_.BlockIndent = dialog.BlockIndent();
  options_.TabStops = dialog.TabStops();
  options_.InformUnmatchingEncoding = InformUnmatchingEncoding;
  ApplySettingsToAll(dialog.ExtensionsChanged());
  RefreshActiveDocument();
}

// Created on first use and kept; it edits the shared command list that the tools menu is filled
// from.
TShellCommandsForm* TMainXmlEditForm::ToolsDialog() {
  if (!toolsDialog_) toolsDialog_ = new TShellCommandsForm(GetCommandList(), this);
  return toolsDialog_;
}

void TMainXmlEditForm::ConfigureTools() {
  if (destroying_) return;
  TShellCommandsForm* dialog = ToolsDialog();
  // Passed on each time, so that dialogs opened from this one are answered in the same way as
  // those of the main window.
  dialog->ExecDialog = ExecDialog;
  dialog->Prepare();
  if (RunDialog(*dialog) == QDialog::Accepted) FillToolMenu();
}

// Each entry holds its index in the command list. The menu therefore has to be refilled whenever
// the list changes, as ConfigureTools does after OK.
void TMainXmlEditForm::FillToolMenu() {
  toolItemsMenu_->clear();
  const TCommandList& tools = GetCommandList();
  for (int i = 0; i < tools.Count(); ++i)
    toolItemsMenu_->addAction(ToQString(tools.GetCommand(i)->Caption), this,
                              [this, i] { RunCommand([this, i] { RunTool(i); }); });
  toolItemsMenu_->setEnabled(!toolItemsMenu_->isEmpty());
}

void TMainXmlEditForm::RunTool(int index) {
  const TCommandItem* tool = GetCommandList().GetCommand(index);
  if (destroying_ || !tool) return;
  try {
    std::string file;
    // The tool gets the active document's file name only if that file exists; otherwise the name
    // stays empty. If PrepareTool gives no launch, nothing is started.
    if (TChildEditForm* document = ActiveDocument(); document && IsExistingFile(document->Document().FileName()))
      file = document->Document().FileName();
    if (const std::optional<TToolLaunch> launch = PrepareTool(*tool, file)) StartTool(*launch);
  } catch (const std::exception& e) {
    qWarning("tool %s: %s", tool->Caption.c_str(), e.what());
  }
}

// Sorts the actions into categories by the start of their names: "actFormatWordWrap" goes to
// Format. An action whose name has none of these prefixes would not show up in the shortcut
// editor.
TBarManager TMainXmlEditForm::BarManager() const {
  // The bar categories by the actions' names; the tools are the shell's.
  static const std::pair<const char*, const char*> kCategories[] = {
      {"actFile", "File"},     {"actEdit", "Edit"},     {"actSearch", "Search"},
      {"actView", "View"},     {"actFormat", "Format"}, {"actXML", "XML"},
      {"actWindow", "Window"}, {"actHelp", "Help"},     {"actTools", "Shell"}};
  TBarManager manager;
  for (const auto& [prefix, name] : kCategories) {
    TBarCategory& category = manager.AddCategory(name);
    for (const auto& [actionName, action] : actions_)
      if (actionName.rfind(prefix, 0) == 0) category.Items.push_back(action);
  }
  return manager;
}

void TMainXmlEditForm::ShowShortcuts() {
  if (destroying_) return;
  // Declared before the dialog, which receives a pointer to it, so that it is destroyed after the
  // dialog.
  const TBarManager manager = BarManager();
  TShortcutsForm dialog(TShortcutsVariant::Editor, GetPositionsFileName(), this);
  // The editor works on the same file that LoadShortcuts reads at start.
  dialog.SetShortcutFile(GetShortcutsFileName(), [](const std::string& name) { return ScrambleName(name); });
  dialog.LoadBarManager(&manager);
  RunDialog(dialog);
}

void TMainXmlEditForm::ShowAbout() {
  if (destroying_) return;
  TAboutForm dialog(this);
  RunDialog(dialog);
}

}  // namespace qx
