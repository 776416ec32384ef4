#pragma once
// The one project controller of the studio, between the main window and the
// project model: it owns the open project, opens it in two passes, creates,
// saves and closes it, adds sites, watches the project folder for changes
// made by other programs and reports every state change through OnChange.
//
// It shows no window of its own. Questions and notices go through the UI
// services of foundation; what it needs of the main window comes through
// TControllerHost, and the explorer tree through TExplorerSeam. Tests install
// fakes of both.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "foundation/projectutils.h"
#include "model/node.h"

class QImage;
class QPainter;
class QPoint;
class QTextCharFormat;
class QRect;
class QWidget;

namespace qx {

class TEFolder;
class TEPage;
class TFileItem;
class TBaseElement;
class TOMNodeList;
class TOMNotifyLink;
class TRichData;
class TRichItem;
class TRichListMarkerItem;
struct TQXRV_TableCellProps;
class TPageForm;
class TProject;
class TProjectSite;
class TProjectDirWatcher;
class TProperty;
class TVPage;
class TControllerPageServices;

// What the save dialog of SaveProjectAs is asked for.
struct TSaveDialogRequest {
  std::string Title;
  std::string DefaultExt;
  std::string Filter;  // "description|mask|..."
  std::string FileName;
  std::string InitialDir;
  bool OverwritePrompt = true;
  bool PathMustExist = true;
};

// The main window's services. Every hook may be left empty: the controller
// then does without (no caption, no gauge, never closing, no dialog).
struct TControllerHost {
  std::function<void(const std::string& caption)> UpdateCaption;
  std::function<void()> StartProgressGauge;
  std::function<void()> StopProgressGauge;
  // Set at the start of the main window's close query and kept once it closes.
  std::function<bool()> IsClosing;
  // The main window is being destroyed.
  std::function<bool()> IsDestroying;
  // Empties the "Current Template:" box.
  std::function<void()> ClearCurrentTemplate;
  std::function<void()> ClearPropertyEditor;
  // Runs the save dialog; false when it was cancelled.
  std::function<bool(const TSaveDialogRequest& request, std::string& fileName)> ExecuteSaveDialog;
  // Shows the list of files changed by another program, modally.
  std::function<void(const std::vector<std::string>& files)> ShowModifiedFiles;
  // The default page size of the options; false when there is no main window.
  std::function<bool(int& width, int& height)> GetDefaultPageSize;
  // Keeps the windows painted for a while during shutdown.
  std::function<void(int milliseconds)> ProcessMessagesFor;
  // A line of the main window's event log; without it the application's log takes it.
  std::function<void(const std::string& text, int level)> AddSystemEvent;
  // Shows the internal browser on the file.
  std::function<void(const std::string& fileName)> ShowInInternalBrowser;
};

// The hooks that need widgets, filled with the controller's own: the
// modified-files form, a plain file dialog for "Save as..." and a message
// pump. The main window sets the rest.
TControllerHost StandardControllerHost();

// What the controller does to the explorer tree. This base does nothing,
// as the controller does without a tree; the explorer fills it in.
// Model objects stand for their nodes: each object knows its row
// (TOMNode::ExplorerRow) and a parent given here is the object whose node
// gets the new one (the project for top-level pages).
class TExplorerSeam {
public:
  virtual ~TExplorerSeam() = default;
  virtual void AddSiteNodes(TProjectSite* /*site*/) {}
  virtual void RemoveProjectNodes(TProject* /*project*/) {}
  virtual void ResetProjectRootNode() {}
  // Selects the site's node; false when the site has no node.
  virtual bool SelectSiteNode(TProjectSite* /*site*/) { return false; }
  virtual void ScrollToTop() {}

  // Updates of the tree held back until the outermost EndUpdate.
  virtual void BeginUpdate() {}
  virtual void EndUpdate() {}
  virtual void AddPageNode(TOMNode* /*parent*/, TEPage* /*page*/) {}
  virtual void AddFolderNodes(TOMNode* /*parent*/, TEFolder* /*folder*/) {}
  virtual void AddFileItemNode(TOMNode* /*parent*/, TFileItem* /*item*/) {}
  // An element of an open page, under the node of Parent (its page or a container element).
  virtual void AddElementNode(TOMNode* /*parent*/, TOMNode* /*element*/) {}
  virtual void SetProjectNodeText(const std::string& /*text*/) {}
  virtual void SetSiteNodeText(TProjectSite* /*site*/, const std::string& /*text*/) {}
  virtual void SetFolderNodeText(TEFolder* /*folder*/, const std::string& /*text*/) {}
  virtual void SetElementNodeText(TOMNode* /*element*/, const std::string& /*text*/) {}
  // The caption follows the page's new file name.
  virtual void SetPageNodeText(TEPage* /*page*/, const std::string& /*newFileName*/) {}
  // Each frees the object's node (and its children) after unlinking it.
  virtual void SiteNodeRemoved(TOMNode* /*parent*/, TOMNode* /*site*/) {}
  virtual void PageNodeRemoved(TOMNode* /*parent*/, TOMNode* /*page*/) {}
  virtual void FolderNodeRemoved(TOMNode* /*parent*/, TOMNode* /*folder*/) {}
  virtual void FileNodeRemoved(TOMNode* /*parent*/, TOMNode* /*item*/) {}
  virtual void ElementNodeRemoved(TOMNode* /*element*/) {}
  // Generate: 0 not generated, above 0 generated, -1 as the node shows it now.
  virtual void RefreshPageNodeImage(TEPage* /*page*/, bool /*ajaxSource*/, int /*generate*/) {}
  // The explorer's image of an element; Default when there is no tree.
  virtual int ElementIconIndex(TOMNode* /*element*/, int defaultIndex) { return defaultIndex; }
  // --- what the binding asks of the rows; each row stands for its model node ---
  // Without a tree every node counts as shown, so that open pages still get
  // their element controls.
  virtual bool HasNode(const TOMNode* /*node*/) const { return true; }
  // The model nodes of the rows directly below the node's row, in row order.
  virtual std::vector<TOMNode*> ChildNodes(const TOMNode* /*node*/) const { return {}; }
};

// One recorded file: its absolute path and its directory entry when last read or written.
struct TPrjFileInfo {
  std::string FileName;
  TSearchRec SearchRec;
};

// The directory entry of a file (studio notation) as the snapshots compare
// it: size, modification time, permission bits and name; the no-file state
// when there is no such file.
TSearchRec FileSearchRec(const std::string& fileName);

class TProjectHandler {
public:
  // The tree may be none.
  explicit TProjectHandler(QWidget* explorerTree = nullptr);
  ~TProjectHandler();
  TProjectHandler(const TProjectHandler&) = delete;
  TProjectHandler& operator=(const TProjectHandler&) = delete;

  void SetHost(TControllerHost host) { host_ = std::move(host); }
  const TControllerHost& Host() const { return host_; }
  // None puts back the seam that does nothing.
  void SetExplorer(std::unique_ptr<TExplorerSeam> explorer);
  TExplorerSeam& Explorer() const { return *explorer_; }
  QWidget* ExplorerTree() const { return explorerTree_; }

  TProject* Project() const { return project_.get(); }

  // --- project commands ---
  // Each raises the system exception (CreateSysException) in place of what its body raised.
  bool OpenProject(const std::string& fileName, bool checkingPass);
  bool NewProject(bool quiet);
  bool NewNamedProject(const std::string& fileName);
  bool SaveProject();
  bool SaveProjectAs(const std::string& fileName);
  bool SaveSite(TProjectSite* site);
  // True when no project is open afterwards.
  bool CloseProject();
  bool ReleaseProject();

  // Empty without a project; else its file name, "@.qxpr" for an empty name.
  std::string GetProjectFileName() const;
  bool IsProjectModified() const;
  void SetProjectModified(bool value);
  // The path organizer's project folder becomes the file's folder.
  void SetProjectFolder(const std::string& fileName);
  // Opened from a file that cannot be written, or in build mode.
  bool IsProjectReadOnly() const;
  void SetProjectReadOnly(bool on);

  // --- change event ---
  // True while a bulk update, an undo or redo, an open, a binding, a load or a close runs.
  bool IsNotifySuspended() const;
  // Refreshes the inspector (Force: even when it shows a condition), then OnChange.
  void NotifyChanged(bool force = false);
  void RefreshInspector(bool force);
  std::function<void(TProjectHandler* sender)> OnChange;

  // --- model observer (observer.cpp) ---
  void RegisterObserver();
  void UnregisterObserver();
  TOMNotifyLink* ObserverLink() const { return observerLink_.get(); }
  void ObserverItemAdded(TOMNode* owner, TOMNode* node, TOMNodeList* list);
  void ObserverItemExtracted(TOMNode* owner, TOMNode* node, TOMNodeList* list);
  void ObserverItemDeleted(TOMNode* owner, TOMNode* node, TOMNodeList* list);
  void ObserverNodeDestroyed(TOMNode* owner, TOMNode* node);
  void ObserverListCleared(TOMNode* owner, TOMNodeList* list);
  void ObserverModifiedChanged(TOMNode* node);
  void ObserverRenamed(TOMNode* node, const std::string& newName);
  void ObserverValueChanged(TOMNode* node, const std::string& oldValue);
  void ObserverCaptionChanged(TOMNode* node, const std::string& caption);
  void ObserverBeginBulkChange(TOMNode* node);
  void ObserverEndBulkChange(TOMNode* node);
  void ObserverRefreshElement(TOMNode* node);
  void RemoveElementNodes(TOMNode* node);
  // The inspector changed a property.
  void InspectorPropertyChanged(TBaseElement* element, TProperty* property, const std::string& oldValue);

  // --- page binding (pagebinding.cpp) ---
  // The page, or none when the surface is missing or the page is not the project's.
  TVPage* BindPageWindow(QWidget* surface, TVPage* page);
  void BuildElementControl(TBaseElement* parent, TBaseElement* element);
  void ElementRemoved(TOMNode* parent, TBaseElement* element);
  void ElementDestroyed(TOMNode* parent, TBaseElement* element);
  void WireRichTextEditor(QWidget* editor);
  void WireRichTextElement(QWidget* editor);
  void WireInputControl(QWidget* control);
  void WireMultiInputControl(QWidget* control);
  void WireContainerControl(QWidget* control);
  // The control shows the element from now on: the family's element, the
  // wiring of its class, and an image's loading end and map mark.
  void AttachElementToControl(TBaseElement* element, QWidget* control);
  void ElementEntered(QWidget* control);
  static void DetachControlsFromElements(QWidget* control);
  static void DetachElementsFromControls(TBaseElement* element);
  static void DetachDeleteHandlers(QWidget* control);
  // The controls made for pasted elements while a paste runs.
  std::vector<QWidget*> PastedControls;
  bool CollectingPaste = false;
  // The clipboard's top-left corner and the offset of a paste without paste point.
  int PasteOriginX = 0, PasteOriginY = 0, PasteOffsetX = 0, PasteOffsetY = 0;

  // --- property binding (propertybinding.cpp) ---
  void ApplyElementProperties(TBaseElement* element);
  void ApplyDockAndAnchors(TBaseElement* element);
  void ApplyPropertyToControl(TBaseElement* element, TProperty* property, const std::string& text);
  void PropertyValueChanged(TBaseElement* element, TProperty* property, const std::string& oldValue);
  void ContainerResized(QWidget* control);
  void InputResized(QWidget* control);
  void MultiInputResized(QWidget* control);
  void RichTextResized(QWidget* control);
  void PageSurfaceResized(QWidget* surface);
  void ElementExited(QWidget* control);
  void UpdateAnchorDistances(TBaseElement* element, QWidget* control);
  static std::string StripCData(const std::string& text);

  // --- element life cycle (lifecycle.cpp) ---
  TBaseElement* CreateElementForControl(TBaseElement* parent, int kind, const QRect& rect, QWidget* control,
                                        TPageForm* window);
  void DeleteElementOfControl(QWidget* control);
  static void BeginElementControlUpdate(QWidget* control);
  static void EndElementControlUpdate(QWidget* control);
  void CommitFocusedEditor();
  // The same for a window that need not be the active one (minimised, or losing the activation).
  void CommitFocusedEditorOf(TPageForm* window);
  void Undo();
  void Redo();
  bool GetFindContext(TPageForm*& window, bool& designMode, std::string& lastSearch);
  void* GetProjectRootNode() const { return projectRootNode_; }
  void SetProjectRootNode(void* node) { projectRootNode_ = node; }
  // The new page, or none; with Raise a failure raises the designer's message.
  TVPage* ClonePage(TVPage* page, bool raise);
  TVPage* SavePageAs(TVPage* page, bool raise);
  // --- selecting from the explorer (nodeselect.cpp) ---
  // A condition's control is a tab of its condition panel: that condition
  // becomes the panel's active one. False for any other element.
  static bool ActivateConditionOfElement(TBaseElement* element);
  // The element (or page) of the project in its open page window: the window
  // comes up when asked; in design mode the control alone is selected, shown
  // in the inspector and scrolled into view.
  void SelectElementOnPage(TOMNode* node, bool showWindow);
  void ReopenProjectFileHandle();
  void ReleaseProjectFileHandle();
  int ProjectFileHandle() const { return projectFileHandle_; }

  // --- target element and inspector refresh (targetelement.cpp) ---
  TBaseElement* GetTargetElement();
  // The same for the given page window, active or not.
  TBaseElement* GetTargetElementOf(TPageForm* window);
  // What the target takes; true when it takes either.
  bool GetBackgroundCapabilities(bool& colour, bool& image);
  // True when the target (form, panel, condition, text, rich text) has a "border".
  bool GetElementBorderState(std::int32_t& colour, int& width);
  // True when the font commands apply to the target.
  bool GetTextFormatCapabilities(bool& richText, bool& textInput, bool& alignableText, bool& hasAlignment);
  void RefreshInspectorSelection(TProject* project, bool force);

  // --- formatting commands (formatcommands.cpp) ---
  // Each acts on the active editable page: a focused rich-text editor of a
  // rich-text target through its style conversions, else the target's
  // properties. The combos are the format bar's own (uikit/formatcombos.h);
  // another sender class makes the command do nothing.
  void SetFontFamily(QWidget* sender);
  void ApplyRichTextStyle(QWidget* sender);
  void SetFontSize(QWidget* sender);
  void SetFontColor(QWidget* sender);
  // 0 left, 1 right, 2 center, 3 tiled.
  void SetTextAlignment(int alignment);
  void SetBold(bool on);
  void SetItalic(bool on);
  void SetUnderline(bool on);
  void SetLineThrough(bool on);
  void SetElementBackground(QWidget* sender);
  // A colour combo sets the border colour, any other combo the width.
  void SetElementBorder(QWidget* sender);
  void RefreshSelectedTables(QWidget* control);

  // --- anchors, docking and hyperlinks (dockanchors.cpp) ---
  // The dock kind, the sides the dock definition offers (left, top, right,
  // bottom, client) and the anchors of the target; true when the anchor
  // buttons may be used.
  bool GetDockAnchorState(int& dock, bool offered[5], bool anchors[4]);
  // The four anchors in and out; true when they may be changed.
  bool SetAnchors(bool& left, bool& top, bool& right, bool& bottom);
  // True when the target was docked; the anchors the dock gives come out.
  bool SetDocking(int dock, bool& left, bool& top, bool& right, bool& bottom);
  void EditElementHyperlink();

  // --- outside changes ---
  void SnapshotProjectFiles();
  void SnapshotSiteFiles(TProjectSite* site);
  void SnapshotFile(const std::string& fileName);
  int FindSnapshot(const std::string& fileName) const;
  void RemoveSnapshot(const std::string& fileName);
  void ClearSnapshots();
  const std::vector<TPrjFileInfo>& FileSnapshots() const { return fileSnapshots_; }
  void CheckProjectFiles();
  // The watcher's change callback.
  void ProjectFolderChanged();
  void ShowProjectModified();
  void ShowFileModified(const std::string& fileName);
  // What the main window does when the application is deactivated and activated again.
  void ApplicationDeactivated();
  void ApplicationActivated();
  TProjectDirWatcher* DirWatcher() const { return dirWatcher_.get(); }

  // --- sites and default page files ---
  std::string NextSiteName(const std::string& baseName, const std::string& suffix);
  // The new site, none when there is none; Created tells whether its file was written.
  TProjectSite* AddSite(const std::string& name, bool& created);
  bool AddSiteFromFile(const std::string& fileName, bool& projectSaved);
  bool EnsureSiteTemplateFile(TProjectSite* site);
  bool EnsureDataSourcePageFile(TProjectSite* site);
  void GetPageDefaultSize(int& width, int& height);
  bool EnsureProjectDefaults();

  // --- page commands (pagecommands.cpp) ---
  // Parent is a site or a page. The new page, or none; Base is a page file
  // or "!parentpage", "!site" or "!parent", anything else is dropped.
  TEPage* NewPage(TEPage* parent, const std::string& name, bool overwrite, const std::string& base);
  // Base + 1, 2, ... : the first name that is neither a page of Parent nor a file or folder on disk.
  std::string MakeUniquePageName(TEPage* parent, const std::string& base);
  // False for a page outside the project or shown in a window; the file stays.
  bool RemovePage(TEPage* page);
  // The page and its file (and its folder when that is left empty); false when not.
  bool DeletePage(TEPage* page, bool ask);
  // The new variant of a designer page, or none; an empty language writes the user's locale.
  TEPage* NewVariant(TEPage* page, const std::string& name, const std::string& language);
  // Compiles the page beside its file and, with Open, shows it in the chosen
  // browser. Compile errors and a failed transform raise.
  bool PreviewPage(TEPage* page, std::string& previewXml, bool open, std::string& htmlFile, std::string& xslFile);
  // --- previews that a preview's links lead to (pagepreview.cpp) ---
  // The page of the open project whose preview is File (studio notation):
  // its page file with ".html". None for site templates, data-source pages
  // and any other file.
  TEPage* PageOfPreviewFile(const std::string& file);
  // Writes the page's preview afresh, reading the page for the while when
  // it is not loaded. Failures go to the event log; false when nothing was written.
  bool WriteLinkedPreview(TEPage* page, std::string* htmlFile = nullptr);
  // Writes the previews of the pages that the written preview HtmlFile of
  // Page links to, then those their previews link to, each once.
  void WriteReachablePreviews(TEPage* page, const std::string& htmlFile);
  // The pages' save question was answered "No to All".
  bool NoToAllPages = false;

  // --- browser start (browserstart.cpp) ---
  // 0 the internal browser, 1 the desktop's opener, n entry n - 2 of the browser list.
  void SetBrowserChoice(int index) { browserChoice_ = index; }
  int BrowserChoice() const { return browserChoice_; }
  // True when the file exists and was handed to the browser.
  bool OpenInBrowser(const std::string& fileName);
  // Starts a program with its arguments (an empty program opens the one
  // argument with the desktop's opener); tests replace it.
  std::function<void(const std::string& program, const std::vector<std::string>& arguments)> StartProgram;

  // The file tests of OpenProject: whether the file can be read at all, and
  // whether it is read-only. Tests replace them; the first answers for
  // another user than root, the second holds for root too (the permission bits).
  std::function<bool(const std::string& fileName)> CanReadFile;
  std::function<bool(const std::string& fileName)> IsFileReadOnly;

  // --- busy flags ---
  bool Binding = false;
  bool Opening = false;
  bool Closing = false;
  bool NoAutoExpand = false;
  bool BulkUpdate = false;
  bool Undoing = false;
  bool Redoing = false;
  bool Loading = false;
  bool CheckingPass = false;
  bool ChangeCheckRunning = false;
  bool ChangeMessageShown = false;
  bool AddingSite = false;

  int ListIndentStep = 40;
  int ListLevelCount = 16;
  // Re-entry guard of node removal.
  std::vector<TOMNode*> NodesBeingRemoved;

  // --- rich-text editor events (richtextevents.cpp) ---
  // What the formatting command under way passes to the style conversions.
  std::string PendingFontName;
  int PendingFontSize = -1;
  std::int32_t PendingTextColor = -1;
  std::int32_t PendingBackColor = 0x1FFFFFFF;  // clNone
  std::int32_t PendingHighlightColor = -1;
  // True while the format bar shows an editor's state: its changes go nowhere.
  bool SyncingFormatBar = false;
  // Points the editor's events and hooks at the handlers below.
  void AttachRichTextEvents(QWidget* editor);
  void ConvertTextStyle(QWidget* sender, int styleNo, int userData, bool appliedToText, int& newStyleNo);
  void ConvertParaStyle(QWidget* sender, int styleNo, int userData, bool appliedToText, int& newStyleNo);
  int PlainCopyOfStyle(QWidget* editor, int styleNo);
  // A conversion of the editor's selection, one undo step of the editor.
  void ApplyTextConversion(QWidget* editor, int code);
  void ApplyParaConversion(QWidget* editor, int code);
  void ApplyRichTextStyle(QWidget* editor, int styleNo);
  void SyncListActions(QWidget* sender);
  void SyncParaFormat(QWidget* sender);
  void SyncTextFormat(QWidget* sender);
  void RichTextSelected(QWidget* sender);
  void RichTextMouseUp(QWidget* sender, int button, const QPoint& pos, int itemNo);
  void RichTextKeyUp(QWidget* sender, int key, int modifiers, bool& consumed);
  void RichTextKeyDown(QWidget* sender, int key, int modifiers, bool& consumed);
  // The table commands by code (richtexttables.cpp); Tab in a table runs 19.
  // True when the command changed the table.
  bool TableCommand(QWidget* editor, int code);
  std::vector<QImage> BulletImagesNeeded();
  QImage LoadBullet(int index);
  QImage PictureNeeded(const std::string& name);
  QImage LoadImage(const std::string& name);
  void ItemInserted(TRichItem& item, TRichData& data);
  static void NormalizePastedListLevel(const TRichListMarkerItem& marker, TRichData& data);
  static std::string ReadHyperlink(const std::string& target);
  std::string UrlNeeded(QWidget* sender, int itemNo);
  void SaveImage(std::string& fileName);
  // A checkpoint as a small downward triangle; answers that it drew it.
  bool DrawCheckpoint(QWidget* sender, QPainter& painter, int x, int y, bool raiseEvent);
  // Runs of link styles: underlined, and blue unless selected or under the mouse.
  void DrawLinkText(QWidget* sender, QTextCharFormat& format, bool selected, bool hovered);

  // --- rich-text table and cell properties (richtexttables.cpp) ---
  // The table at the caret of a rich-text editor (any widget inside one) into
  // Props: the table's settings, and WithCells also the selected cells' (a value
  // that differs between them reads as unchanged). Props is reset first; without
  // a table it stays so.
  static void ReadTableCellProps(QWidget* editor, bool withCells, TQXRV_TableCellProps& props);
  // Writes the fields of Props that are not unchanged to the table (ApplyTable) and
  // to the edited or selected cells (ApplyCells), as one undo step of the editor.
  // Nothing on a read-only editor or outside a table.
  static void ApplyTableCellProps(QWidget* editor, TQXRV_TableCellProps props, bool applyTable, bool applyCells);
  // The vertical alignment code (1 to 4) for the edited or selected cells, one undo step.
  static void SetSelectedCellsVAlign(QWidget* editor, int code);
  // The repeat instruction of the table at the caret; empty without a table.
  static std::string GetTableRepeatText(QWidget* editor);
  static void SetTableRepeatText(QWidget* editor, const std::string& text);
  // Several cells of a table are selected.
  static bool IsTableCellSelection(QWidget* control);
  // The table under the caret starts with a paragraph of a list-item style.
  static bool IsListItemTable(QWidget* editor);
  // "Insert bullet list": the list-item dialog, then a list-item table at the caret.
  void InsertListItemTable(QWidget* editor);
  // "Insert Table...": the new-table dialog, then its table at the caret.
  void InsertTable(QWidget* control);

  // --- rich-text lists (richtextlists.cpp); each command is one undo step of the editor ---
  // "Bullets and numbering..." (ItemOnly false) and "List item properties..." (true):
  // true when a list was applied or removed, with the caret's list states.
  bool BulletsAndNumbering(QWidget* editor, bool& plain, bool& numbering, bool itemOnly);
  // "Plain bullets" and "Numbering" switched on or off; true, with the caret's list states.
  bool SetPlainBullets(QWidget* editor, bool& plain, bool& numbering, bool on);
  bool SetNumbering(QWidget* editor, bool& plain, bool& numbering, bool on);
  // "Increase Indent" and "Decrease Indent".
  void ChangeListIndent(QWidget* control, bool increase);
  // The lists of the editor brought into the studio's shape (after a paste of elements).
  void NormalizeListStyles(QWidget* editor);
  int MaxListIndent() const;
  int CurrentParaLeftIndent(QWidget* editor);
  int LevelFromIndent(QWidget* editor);
  // Plain: the caret's list has no numbered level; Numbering: every level is numbered.
  void SyncListState(QWidget* editor, bool& plain, bool& numbering);

  // --- rich-text paragraph, picture, bookmark, link and line commands (richtextitems.cpp) ---
  // Each acts on the element's editor of the control and is one undo step of it.
  // The paragraph dialog's values between the dialog and the conversion:
  // alignment 0 unchanged, 1 left, 2 right, 3 center, 4 justify; -1 a colour or
  // size left as each paragraph has it; -1111 the first indent left so.
  int ParaDlgAlignment = 0;
  std::int32_t ParaDlgBackColor = -1;
  int ParaDlgSpaceBefore = -1;
  int ParaDlgSpaceAfter = -1;
  int ParaDlgLineSpacing = -1;
  int ParaDlgLeftIndent = -1;
  int ParaDlgRightIndent = -1;
  int ParaDlgFirstIndent = -1111;
  void ParagraphProperties(QWidget* editor);
  // The paragraph style with the dialog's values for one of style StyleNo.
  void ConvertParaStyleFromDialog(QWidget* sender, int styleNo, int userData, bool appliedToText, int& newStyleNo);
  void ItemProperties(QWidget* control);
  void PictureProperties(QWidget* control);
  void InsertPicture(QWidget* control);
  void EditBookmark(QWidget* control);
  void EditHyperlink(QWidget* control, bool clear);
  void InsertLine(QWidget* editor);
  // The tag a link text is stored as: the text, none for a blank one or "0".
  static std::string MakeLinkTag(QWidget* editor, const std::string& text);

private:
  bool closingMainWindow() const { return host_.IsClosing && host_.IsClosing(); }
  bool destroyingMainWindow() const { return host_.IsDestroying && host_.IsDestroying(); }
  void pumpWhileClosing();
  void stopWatcher();
  void startWatcher();
  void setWatcherProject(TProject* project);
  std::string projectFilePath() const;
  std::string projectFolderPath() const;
  bool openProject(const std::string& fileName, bool checkingPass);
  bool saveProject();
  bool saveProjectAs(const std::string& fileName);
  bool releaseProject();
  TProjectSite* addSite(const std::string& name, bool& created);

  QWidget* explorerTree_;
  std::unique_ptr<TExplorerSeam> explorer_;
  TControllerHost host_;
  // The watcher before the project: the project goes first when the controller does.
  std::unique_ptr<TProjectDirWatcher> dirWatcher_;
  std::vector<TPrjFileInfo> fileSnapshots_;
  std::unique_ptr<TOMNotifyLink> observerLink_;
  NodePtr<TProject> project_;
  std::vector<std::string> elementIcons_;
  void SetFontStyleMark(int kind, bool on);
  void InstallPageServices();
  void UninstallPageServices();
  void* projectRootNode_ = nullptr;
  int projectFileHandle_ = 0;
  int browserChoice_ = 0;
  std::unique_ptr<TControllerPageServices> pageServices_;
};

// The program's controller: the one made first, until it goes.
TProjectHandler* ProjectHandler();

}  // namespace qx
