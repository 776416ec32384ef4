#pragma once
// The editor's frame window: menus, toolbar and actions, the document windows
// in an MDI area with a tab set over them, the status bar, the reopen list
// and the registry of open documents. Most commands go to the active document
// (ForwardToDocument); frame and documents talk only through the document
// messages. Settings are read from the editor's files while the frame is
// built and written when it closes.

#include <QKeySequence>
#include <QMainWindow>
#include <QPointer>
#include <QStringList>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "foundation/datetime.h"
#include "uikit/mrulist.h"
#include "uikit/shortcuts/shortcutsform.h"
#include "xmleditor/childeditform.h"
#include "xmleditor/docmessages.h"
#include "xmleditor/editorsettings.h"
#include "xmleditor/findreplaceform.h"

class QAction;
class QDialog;
class QMdiArea;
class QMenu;
class QTabBar;
class QToolBar;
class QToolButton;

namespace qx {

class TAmbrelOpenDialog;
class TAmbrelSaveDialog;
class TAmbrelStatusBar;
class TEFileFinder;
class TEPosSaver;
class TModifiedFilesForm;
class TSearchResultsForm;
class TShellCommandsForm;

class TMainXmlEditForm : public QMainWindow, public TDocMessageTarget {
  Q_OBJECT

public:
  // CommandLine: the program's arguments, the program first.
  explicit TMainXmlEditForm(QStringList commandLine = {}, QWidget* parent = nullptr);
  // Frees the document windows first, so that they still find their frame.
  ~TMainXmlEditForm() override;

  // Closing was asked for (a refused close clears it again).
  bool Closing() const { return closing_; }

  // --- documents --------------------------------------------------------------

  TChildEditForm* NewDocument();
  // The New As dialog; on OK a new document of the chosen defined type.
  void NewDocumentWithType();
  // The open dialog; answers the file opened, empty when none.
  std::string OpenFileWithDialog();
  // Brings the window already showing the file to the front, else opens it in
  // a new one. False for a missing file or one that does not load.
  bool OpenOrActivateFile(const std::string& fileName);
  // Opens a file with the caret at a line (0 or less: the first, counted from
  // 1) and column (negative: 0). False unless the file can be read.
  virtual bool OpenFileAt(const std::string& fileName, int line, int column);
  // A file another editor handed over: opened at its start, the window shown
  // (restored when minimised) and brought to the front.
  void OpenHandedOverFile(const std::string& fileName);
  // The save dialog for a file; on OK Chosen is the file and EncodingIndex the
  // chosen encoding, on cancel EncodingIndex is -1.
  bool ExecuteSaveAsDialog(const std::string& fileName, int& encodingIndex, std::string& chosen);
  std::string BuildFileFilter() const;
  // Asks about the modified documents (several: in the modified-files
  // dialog); false when closing must not go on.
  bool CloseAllDocuments();
  // The save dialog with its encoding list, and the open dialog with the
  // same label that the editor keeps without showing it.
  TAmbrelSaveDialog* SaveAsDialog() const { return saveAsDialog_.get(); }
  TAmbrelOpenDialog* OpenDialog() const { return openDialog_.get(); }
  TModifiedFilesForm* ModifiedFilesForm();

  // The document windows, in the order they were opened.
  std::vector<TChildEditForm*> Documents() const;
  // The front-most document; none while no document is open.
  TChildEditForm* ActiveDocument() const;
  void ActivateDocument(TChildEditForm* document);
  TChildEditForm* FindOpenDocument(const std::string& fileName) const;
  void ActivateNextDocument();
  void ActivatePreviousDocument();

  // Runs a document command of the dispatch table on the active document.
  void ForwardToDocument(int code);
  void ApplySettingsTo(TChildEditForm* document);
  void ApplySettingsToAll(bool extensionsChanged);
  void RefreshActiveDocument();
  void UpdateStatusPanels(TChildEditForm* document);
  void UpdateActions(TChildEditForm* document);
  void UpdateTitle();
  void SetStatusText(const std::string& text);
  std::string StatusText() const;
  void PrintActiveDocument(bool withDialog);
  void PreviewActiveDocument();

  // --- options, tools and about ----------------------------------------------------

  // The options dialog; on OK the values are taken back and given to every document.
  void ShowOptionsDialog();
  const TEditorSettings& Settings() const { return settings_; }
  const TEditorOptions& Options() const { return options_; }
  // The tool list dialog; on OK the tool menu is rebuilt.
  void ConfigureTools();
  TShellCommandsForm* ToolsDialog();
  void FillToolMenu();
  QMenu* ToolItemsMenu() const { return toolItemsMenu_; }
  // Starts a tool of the list on the active document's file.
  void RunTool(int index);
  void ShowAbout();
  // The shortcut editor over the frame's items.
  void ShowShortcuts();
  // The frame's items by bar category, as the shortcut editor lists them.
  TBarManager BarManager() const;

  // --- search -----------------------------------------------------------------

  // The find dialog on a tab; FindNext: opened by Find Next, which does not
  // take the word at the caret. On OK the settings are kept and the search
  // runs.
  void ShowFindDialog(int tab, bool findNext = false);
  // Searches once more with the kept settings, else opens the dialog.
  void FindNext();
  // The Go To dialog for the active document.
  void GotoLine();
  const TSearchSettings& SearchSettings() const { return search_; }
  TFindReplaceForm* FindDialog() const { return findDialog_; }
  TEFileFinder* FileFinder() const { return fileFinder_; }
  TSearchResultsForm* SearchResults() const;
  // Find in files with the kept settings.
  void StartFindInFiles();
  void StopFindInFiles();
  void ShowSearchResults();
  // Size in bytes; the date as the file's.
  void AddSearchResult(const std::string& file, std::int64_t size, const std::string& encoding, TDateTime date);
  void ResetSearchResults();
  void CloseSearchResults();
  // In the results window's status line while it shows unmaximised, else in
  // the frame's first panel.
  void ShowSearchProgress(const std::string& text);
  // Runs the frame's dialogs modally; tests put their own in place.
  std::function<int(QDialog& dialog)> ExecDialog;

  // --- registry ---------------------------------------------------------------

  // One per page number; a freed slot has no name and no window.
  struct TDocumentSlot {
    std::string Name;
    QPointer<TChildEditForm> Document;
  };
  const std::vector<TDocumentSlot>& OpenDocuments() const { return openDocuments_; }
  // Most recent first.
  std::vector<std::string> ReopenList() const;
  void AddToReopenList(const std::string& name);
  bool RemoveFromReopenList(const std::string& name);
  void RefreshReopenMenu();
  void RebuildWindowList();
  bool MRUChanged() const { return mruChanged_; }

  // --- parts the tests look at ------------------------------------------------

  QAction* Action(const std::string& name) const;
  // Key sequences that more than one action carries, as "keys: name name";
  // Defaults: the designed shortcuts, else those in force now.
  std::vector<std::string> ShortcutClashes(bool defaults) const;
  // Each clash once to standard error.
  void LogShortcutClashes() const;
  QTabBar* TabSet() const { return tabSet_; }
  QWidget* LinePanel() const { return linePanel_; }
  TAmbrelStatusBar* StatusBar() const { return statusBar_; }
  QMdiArea* MdiArea() const { return mdiArea_; }
  QMenu* WindowListMenu() const { return windowListMenu_; }
  QMenu* ReopenMenu() const { return reopenMenu_; }

  std::intptr_t Perform(const TDocMessage& message) override;
  void Post(const TDocMessage& message) override;

protected:
  void showEvent(QShowEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void changeEvent(QEvent* event) override;
  void dragEnterEvent(QDragEnterEvent* event) override;
  void dropEvent(QDropEvent* event) override;

private:
  void CreateActions();
  void CreateMenus();
  void CreateToolBar();
  QAction* AddAction(const char* name, const char* caption, const QKeySequence& shortcut, std::function<void()> run);
  // Runs a command; an error is shown in the editor's error box.
  void RunCommand(const std::function<void()>& command);
  void OpenCommandLineFile();
  void ActivateSibling(int step);
  void LoadSettings();
  void SaveSettings();
  void LoadShortcuts();
  void LoadBarLayout();
  void SaveBarLayout(bool always);
  TDocumentAppearance Appearance() const;
  void UpdatePaste();
  void UpdateTabSetVisibility(int documents);
  void UpdateTabListButton();
  int TabOf(const TChildEditForm* document) const;
  void RebuildTabs();
  static std::string TabText(const std::string& name);
  int FirstFreeSlot();
  void FreeSlot(const TChildEditForm* document);
  bool IsDocument(const TChildEditForm* document) const;
  void DocCreated(TChildEditForm* document, const std::string& name);
  void DocDestroyed(TChildEditForm* document, const std::string& name);
  void DocActivated();
  void DocNameChanged(TChildEditForm* document, const std::string& name);
  std::intptr_t QuerySaveAs(TChildEditForm* document, TSaveAsQuery* query);
  int RunDialog(QDialog& dialog);
  void FileFound(const std::string& file, bool isDirectory, bool isVolumeID, std::int32_t size, TDateTime time);

  QStringList commandLine_;
  // The caption UpdateTitle gave; the MDI area's own retitling of a frame
  // with a maximised child is undone.
  QString shownTitle_;
  bool closing_ = false;
  bool destroying_ = false;
  bool commandLineDone_ = false;
  bool optionsChanged_ = false;
  bool mruLoading_ = false;
  bool mruChanged_ = false;
  bool barLayoutChanged_ = false;
  bool informSettingAtStart_ = true;
  bool selectingTab_ = false;

  TEditorSettings settings_;
  TEditorOptions options_;
  std::vector<TDocumentSlot> openDocuments_;
  // Oldest first; shown most recent first.
  TEMRULister reopenList_;

  std::map<std::string, QAction*> actions_;
  std::map<std::string, QKeySequence> defaultShortcuts_;
  QMdiArea* mdiArea_ = nullptr;
  QTabBar* tabSet_ = nullptr;
  QToolButton* tabListButton_ = nullptr;
  QWidget* tabRow_ = nullptr;
  QWidget* linePanel_ = nullptr;
  TAmbrelStatusBar* statusBar_ = nullptr;
  QToolBar* toolBar_ = nullptr;
  QMenu* reopenMenu_ = nullptr;
  QMenu* windowListMenu_ = nullptr;
  QMenu* mruPopupMenu_ = nullptr;
  QMenu* editPopupBar_ = nullptr;
  QMenu* toolItemsMenu_ = nullptr;
  TEPosSaver* posSaver_ = nullptr;

  std::unique_ptr<TAmbrelSaveDialog> saveAsDialog_;
  std::unique_ptr<TAmbrelOpenDialog> openDialog_;
  TModifiedFilesForm* modifiedFilesForm_ = nullptr;
  TShellCommandsForm* toolsDialog_ = nullptr;

  TSearchSettings search_;
  TFindReplaceForm* findDialog_ = nullptr;
  TEFileFinder* fileFinder_ = nullptr;
  QPointer<TSearchResultsForm> searchResults_;
};

}  // namespace qx
