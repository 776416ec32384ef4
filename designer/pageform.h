#pragma once
// TPageForm: the window in which one page of the open project is designed,
// the content of an MDI child. It holds the design surface in a scroll box
// and three frame panels, the design overlay (design mode), the element
// factory and the rich-text style set of the page's rich-text elements. It
// loads, saves and unloads its page, keeps its geometry per page, asks
// before closing a modified page, switches between design mode and live
// editing, answers its keys and mouse commands and watches its page file.
//
// The window lies below the controller and the main window: it reaches
// them only through TPageWindowServices (installed by the controller) and
// TPageWindowHost (installed by the main window). Without services there is
// no controller: the window then loads and saves nothing.

#include <QElapsedTimer>
#include <QList>
#include <QPoint>
#include <QPointer>
#include <QRect>
#include <QString>
#include <QWidget>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "designer/formdesigner.h"
#include "elements/designholder.h"
#include "elements/elementmap.h"
#include "foundation/colorutils.h"
#include "foundation/projectutils.h"
#include "foundation/richdoc/richdoc.h"

class QMouseEvent;
class QPainter;
class QTextCharFormat;

namespace qx {

class TBaseElement;
class TOMNode;
class TPageForm;
class TQXDirectoryWatch;
class TVPage;

// What the window needs of the project controller. Every member is the
// controller's to answer: none has a default, so a controller that leaves one
// out does not compile.
class TPageWindowServices {
public:
  virtual ~TPageWindowServices() = default;
  // Binds the loaded window to its page and creates the element controls.
  virtual void BindPageWindow(TPageForm* window) = 0;
  virtual void NotifyChanged() = 0;
  // Stores the text of the element the window's focused editor shows in live editing.
  virtual void CommitFocusedEditor(TPageForm* window) = 0;
  virtual void DetachDeleteHandlers(QWidget* control) = 0;
  // Deletes a page that was never saved, and its file, without asking.
  virtual void DeletePage(TVPage* page) = 0;
  virtual bool IsProjectNode(const TOMNode* node) const = 0;
  virtual bool PageContainsNode(const TVPage* page, const TOMNode* node) const = 0;
  // The page's file name in project notation (":\Shop\home.qxpa"); the
  // body gives the page's stored file name.
  virtual std::string GetPageFileName(const TVPage* page) const = 0;
  virtual std::string ProjectId() const = 0;
  virtual bool NoToAll() const = 0;
  virtual void SetNoToAll(bool on) = 0;
  virtual void ShowErrorBox(const std::string& message) = 0;
  virtual void ExpandPageNode(TVPage* page) = 0;
  virtual void RefreshPageNodeImage(TVPage* page) = 0;
  // The property editor shows a node of the page; clearing and posting its pending edit.
  virtual bool PropertyEditorShowsPage(const TVPage* page) const = 0;
  virtual void ClearPropertyEditor() = 0;
  virtual void PostPendingEdit() = 0;
  // Q, P, S, Alt+S, F3, the Ctrl+Shift hover and the double click.
  virtual void OpenElementEditor(TOMNode* node) = 0;
  virtual void LocateSelectedElement(bool focusExplorer) = 0;
};

// The main window's view settings a new page window starts with.
struct TPageViewSettings {
  int LayoutMode = 1;  // 0 page layout, 1 HTML layout
  bool ShowGrid = false;
  bool ShowResMarkers = false;
  bool SnapToGrid = true;
  int MinWidth = 800;
  int MinHeight = 600;
  int GridX = 10;
  int GridY = 12;
  std::uint32_t GridColor = 0xC0C0C0;    // RGB
  std::uint32_t MarkerColor = 0xC0C0C0;  // RGB
  bool FlatElementBorders = false;
};

// What the window needs of the main window. Every member is the main
// window's to answer; without a main window (no host installed) the window
// asks one that does nothing.
class TPageWindowHost {
public:
  virtual ~TPageWindowHost() = default;
  virtual TPageViewSettings ViewSettings() const = 0;
  virtual bool IsClosingAll() const = 0;
  virtual bool IsShuttingDown() const = 0;
  virtual void UpdateActionStates(TPageForm* window) = 0;
  virtual void UpdateSaveActions() = 0;
  virtual void ChildWindowClosed(TPageForm* window) = 0;
  virtual void ActivateNextChild() = 0;
  virtual void ActivatePreviousChild() = 0;
  virtual void ShowContextHelp() = 0;
  virtual void StartGauge() = 0;
  virtual void StopGauge() = 0;
  virtual void ShowHint(const std::string& text) = 0;
  virtual void CancelExplorerDrag() = 0;
  virtual void ShowDesignerPopup(QPoint globalPoint) = 0;
  // The actions the single keys call.
  virtual void Copy() = 0;
  virtual void Cut() = 0;
  virtual void Paste() = 0;
  virtual void RightClickPaste() = 0;
  virtual void ToggleSnapToGrid() = 0;
  virtual void AlignToLeft() = 0;
  virtual void AlignToTop() = 0;
  virtual void DockLeft() = 0;
  virtual void DockTop() = 0;
};

// Installed once by the controller and the main window; tests install fakes.
// The installer keeps ownership; nullptr uninstalls.
void SetPageWindowServices(TPageWindowServices* services);
TPageWindowServices* PageWindowServices();
void SetPageWindowHost(TPageWindowHost* host);
TPageWindowHost* PageWindowHost();

// The live page windows in creation order.
const std::vector<TPageForm*>& PageWindows();

// The colours the style set draws checkpoints in ($00BBGGRR).
inline constexpr TColor kCheckpointColor = 0x00008000;       // green
inline constexpr TColor kEventCheckpointColor = 0x0000FF00;  // lime

// The style set of the page's rich-text elements: four text styles and
// eight paragraph styles, the last four no-wrap, protected and read-only.
TRichStyleSheet PageRichStyleSheet();

// The geometry key of a page file below its site folder, without extension
// (":\Site1\shop\cart.qxpa" gives "shop\cart"); empty for a file outside any site folder.
std::string PageGeometryKey(const std::string& projectFileName);

// A frame panel around the surface: a border of its own colour, the child
// inside it.
class TFramePanel : public QWidget {
  Q_OBJECT

public:
  explicit TFramePanel(QWidget* parent, TColor color);
  int BorderWidth() const { return borderWidth_; }
  void SetBorderWidth(int v);
  // The inner child fills the panel inside its border.
  void SetInner(QWidget* inner);

protected:
  void resizeEvent(QResizeEvent* e) override;

private:
  void placeInner();
  int borderWidth_ = 0;
  QPointer<QWidget> inner_;
};

class TPageForm : public QWidget {
  Q_OBJECT

public:
  explicit TPageForm(QWidget* owner = nullptr);
  ~TPageForm() override;

  // --- the window's parts ---
  TDesignScrlBox* PageScrlBox() const { return scrollBox_; }
  TFramePanel* FramePanel1() const { return frame1_; }
  TFramePanel* FramePanel2() const { return frame2_; }
  TFramePanel* FramePanel3() const { return frame3_; }
  TDesignHolder* Page() const { return page_; }
  TFormDesigner* PageDesigner() const { return designer_.get(); }
  TEDesignController* DesignHelper() const { return designHelper_; }
  const TRichStyleSheet& RVEStyle() const { return styleSheet_; }
  // The style set's drawing: a run of a hyperlink style is underlined, and
  // blue unless selected or under the mouse; a checkpoint is a downward
  // triangle of four lines in the checkpoint colour, or the event colour for
  // one that raises events, drawn instead of the default.
  static void RVEStyleDrawStyleText(QTextCharFormat& format, bool selected, bool hotTracked);
  static bool RVEStyleDrawCheckpoint(QPainter& canvas, int x, int y, bool raisesEvent);
  // Gives a rich-text editor on the page the style set's drawing.
  static void AttachRVEStyle(QWidget* control);

  // --- page and life cycle ---
  // Raises after the window has been scheduled for deletion when the load fails.
  void AttachPage(TVPage* page);
  bool LoadPage(TVPage* page);
  bool SavePage();
  bool QueryClosePage();
  bool UnloadPage();
  TVPage* PageModel() const { return model_; }
  // The variant code the last load handed to the page model; empty for a page that is no variant.
  const std::string& LastLoadVariant() const { return lastLoadVariant_; }

  void SetPageName(const std::string& text);
  void ApplyPageTitle(const std::string& text);
  std::string GetPageTitle() const;
  void UpdateCaption(const std::string& text);
  void SetReadOnly(bool flag);
  bool IsReadOnly() const { return readOnly_; }
  void SetPageModified(bool flag);
  // The never-saved mark; the page commands set it on pages they wrote.
  void SetPageNew(bool flag) { new_ = flag; }

  // --- queries ---
  bool IsPageBound() const;
  bool IsPageLoaded() const { return IsPageBound() && loaded_; }
  bool IsLocked() const { return IsPageBound() && locked_; }
  bool IsDesignMode() const;
  bool IsBusy() const;
  bool CanInsertElements() const;
  bool NeedsSave() const;
  bool IsVariantPage() const;
  bool HasVariants() const;
  bool HasFileItems() const;
  bool IsNewPage() const { return IsPageBound() && new_; }
  bool CanPromptSave() const;
  std::string GetPageFileName() const;
  std::string GetPageFilePath() const;
  QList<QWidget*> GetSelectedControls();

  // --- view settings ---
  int LayoutMode() const { return layoutMode_; }
  void SetLayoutMode(int mode);
  void SetShowGrid(bool flag);
  void SetShowResMarkers(bool flag);
  void SetSnapToGrid(bool flag);
  bool IsSnapToGrid() const;
  void SetGridStepX(int n);
  void SetGridStepY(int n);
  int GridStepX() const { return gridX_; }
  int GridStepY() const { return gridY_; }
  void SetPageMinWidth(int n);
  void SetPageMinHeight(int n);
  int PageMinWidth() const { return minWidth_; }
  int PageMinHeight() const { return minHeight_; }
  void BeginLayoutUpdate() { layoutSuspended_ = true; }
  void EndLayoutUpdate();
  void SetGridColor(std::uint32_t rgb);
  void SetResMarkerColor(std::uint32_t rgb);
  void ClearPastePoint() { pastePoint_ = QPoint(-1, -1); }
  QPoint PastePoint() const { return pastePoint_; }
  QPoint LastClickPoint() const { return lastClick_; }
  // Whether the surface may take the new size; may replace the width or height.
  bool PageCanResize(int& width, int& height) const;
  void RelayoutFrames();

  // --- focus and selection ---
  void FocusSelection();
  void RefreshSelectionHandles();
  void SetDesignerActive(bool flag);

  // --- busy flags set by their owners ---
  void SetPasting(bool on) { pasting_ = on; }
  void SetUndoing(bool on) { undoing_ = on; }
  void SetRedoing(bool on) { redoing_ = on; }
  bool IsUndoingOrRedoing() const { return undoing_ || redoing_; }
  bool IsClosing() const { return closing_; }
  bool IsLoading() const { return loading_; }
  bool IsDestroying() const { return destroying_; }
  // The insertion under way: the insert tool's (inserting) and a drop's.
  void SetInserting(bool on) { inserting_ = on; }
  bool IsInserting() const { return inserting_; }
  void SetDropInserting(bool on) { dropInserting_ = on; }
  bool IsDropInserting() const { return dropInserting_; }
  // The mouse-down and mouse-up points of the insert tool; (-1, -1, -1, -1) when none.
  QRect InsertRect() const { return insertRect_; }
  void ResetInsertRect() { insertRect_ = QRect(QPoint(-1, -1), QPoint(-1, -1)); }
  // The element-border look new controls take.
  bool FlatElementBorders() const { return flatBorders_; }
  // Gives every element control of the surface that look (the main window's element-borders setting).
  void SetFlatElementBorders(bool flag);
  // What the last search looked for; empty before the first.
  const std::string& LastSearchText() const { return lastSearch_; }
  void SetLastSearchText(const std::string& text) { lastSearch_ = text; }
  // The other search options of the window, kept between searches; empty for every new window.
  struct TSearchOptions {
    std::string Replacement;
    bool MatchCase = false;
    bool WholeWords = false;
    bool SearchUp = false;
    bool Prompt = false;
    bool ReplaceAll = false;
    bool StepToNext = false;
  };
  TSearchOptions& SearchOptions() { return searchOptions_; }
  // Finds (or replaces) the stored search text in the focused text element of the window in
  // live editing, asking through the find or replace dialog unless Again is set and a text is
  // stored; steps on to the next text element when told to. Adds to the counts. True when a hit
  // was found or the search was cancelled or could not start; false when nothing was found.
  bool FindReplaceText(const std::string& searchText, const std::string& spareText, int& replaced, int& found,
                       bool stepToNext, bool again, bool wholeWords, bool matchCase, bool replaceMode);
  // The last FindReplaceText ended at a Cancel of the replacement question.
  bool SearchAborted() const { return searchAborted_; }

  // --- keys and mouse ---
  void ShowHandles();
  void HideHandles();
  void ShowDesignerPopup(int x, int y);
  bool ShowElementHelp();
  // The control under the mouse as last seen.
  QWidget* ControlUnderMouse() const { return underMouse_; }
  void PageScrlBoxMouseWheel(Qt::KeyboardModifiers mods, int delta);
  // The file and topic the last element help asked for.
  const std::string& LastHelpFile() const { return lastHelpFile_; }
  const std::string& LastHelpTopic() const { return lastHelpTopic_; }
  // A help document of the install, library or project folders that F1 may open.
  static bool IsAllowedHelpDocument(const std::string& file);
  bool NoSelectAfterInsert() const { return noSelectAfterInsert_; }
  void SetNoSelectAfterInsert(bool on) { noSelectAfterInsert_ = on; }
  void SetPaletteInserting(bool on) { paletteInserting_ = on; }

  // --- the page file watch ---
  void StartFileWatch();
  void RestartFileWatch();
  void StopFileWatch();
  void CheckPageFile();
  void SnapshotPageFile();
  void ResumeFileWatch();
  void SuspendFileWatch();
  bool IsWatching() const { return watch_ != nullptr; }
  // The watcher's thread waits for changes of the folder.
  bool IsWatcherReady() const;
  const TSearchRec& FileSnapshot() const { return snapshot_; }

  // Activation as the MDI area reports it (also called by tests).
  void FormActivate();
  void FormDeactivate();

  // The help reference of a node: a file with ":*?*:" and a bookmark, or "topic::" and a topic.
  static std::string GetElementHelpRef(TPageForm* window, TOMNode* node);

signals:
  // The messages to the main window, with copies of their texts.
  void PageWindowCreated(qx::TPageForm* window, const QString& name);    // posted
  void PageWindowRenamed(qx::TPageForm* window, const QString& name);    // posted
  void PageWindowDestroyed(qx::TPageForm* window, const QString& name);  // posted
  void PageWindowActivationChanged(qx::TPageForm* window);               // sent

protected:
  void closeEvent(QCloseEvent* e) override;
  void showEvent(QShowEvent* e) override;
  bool eventFilter(QObject* watched, QEvent* e) override;

private:
  void ResetPageWindow();
  void ApplyViewSettings();
  void RestoreGeometry();
  void StoreGeometry();
  QString CaptionText() const;
  void DesignerActiveChanging(bool& allow);
  void DesignerActiveChanged();
  void DesignerSelectionChanged();
  void DesignerKeyDown(int key, Qt::KeyboardModifiers mods, bool& consumed);
  void DesignerMouseDown(Qt::MouseButton button, Qt::KeyboardModifiers mods, QPoint p);
  void DesignerMouseUp(Qt::MouseButton button, Qt::KeyboardModifiers mods, QPoint p);
  void SizeSelectionByKey(int key, bool alt);
  void DesignerSizeChanged(QWidget* control);
  bool LeftButtonDown() const;
  bool LeftPress(QWidget* w, QMouseEvent* e);
  bool RightPress(QWidget* w, QMouseEvent* e);
  bool RightRelease(QWidget* w, QMouseEvent* e);
  bool DoubleClick(QWidget* w);
  bool IsContainerWidget(const QWidget* w) const;
  bool OwnsControl(const QObject* o) const;
  bool OnSurface(const QObject* o) const;
  bool ApplicationEvent(QObject* watched, QEvent* e);
  void WatchChanged();
  void WatchTerminated(TQXDirectoryWatch* sender);
  bool FindPageFile(TSearchRec& rec) const;

  TDesignScrlBox* scrollBox_ = nullptr;
  TFramePanel *frame1_ = nullptr, *frame2_ = nullptr, *frame3_ = nullptr;
  TDesignHolder* page_ = nullptr;
  std::unique_ptr<TFormDesigner> designer_;
  TEDesignController* designHelper_ = nullptr;
  TRichStyleSheet styleSheet_;

  TVPage* model_ = nullptr;
  bool loaded_ = false;
  bool locked_ = false;
  bool readOnly_ = false;
  bool new_ = false;
  int layoutMode_ = 1;
  bool flatBorders_ = false;
  int gridX_ = 10, gridY_ = 12;
  int minWidth_ = 800, minHeight_ = 600;
  bool layoutSuspended_ = false;
  std::uint32_t gridColor_ = 0xC0C0C0, markerColor_ = 0xC0C0C0;
  QPoint contextPoint_{-1, -1};
  QPointer<QWidget> contextControl_;
  QPoint pastePoint_{-1, -1};
  QPoint lastClick_;
  QRect insertRect_{QPoint(-1, -1), QPoint(-1, -1)};
  QPointer<QWidget> underMouse_;
  QPointer<QWidget> lastFocused_;
  // The focus a left-button press moved: where it was and where it went.
  QPointer<QWidget> pressFocusBefore_, pressFocusNow_;
  bool destroying_ = false;
  bool shown_ = false;
  bool boundsGroupOpen_ = false;
  bool leftDown_ = false;
  bool hoverOpening_ = false;
  bool noSelectAfterInsert_ = false;
  bool paletteInserting_ = false;
  std::string lastHelpFile_, lastHelpTopic_;
  std::string lastLoadVariant_;
  std::string lastSearch_;
  TSearchOptions searchOptions_;
  bool searchAborted_ = false;
  // The replacement question is up: the window keeps its editor as it is meanwhile.
  bool askingReplace_ = false;

  // Busy flags.
  bool undoing_ = false, redoing_ = false, pasting_ = false, inserting_ = false, dropInserting_ = false;
  bool loading_ = false, closing_ = false, fileOperation_ = false, checking_ = false;
  bool watchSuspended_ = false, watchStopping_ = false, keyboardSizing_ = false;

  // The page file watch.
  TQXDirectoryWatch* watch_ = nullptr;
  int inWatchCallback_ = 0;
  TSearchRec snapshot_;

  // The Ctrl+Shift hover that opens an element's editor.
  TOMNode* hoverNode_ = nullptr;
  int hoverCount_ = 0;
};

// Set while a library element is created by a drop; every page window is busy meanwhile.
bool& ApplicationElementInsertion();

// The two creation helpers the controller's binding calls.
// A control of element-map row Index (1..24) under Parent (the surface when
// nullptr) with the bounds: through the overlay in design mode, through the
// element factory in live editing.
QWidget* CreateElementControlOnPage(TPageForm* window, int index, QWidget* parent, int left, int top, int width,
                                    int height);
// A unique control name from Text: characters that cannot stand in an
// identifier become "_".
std::string MakeElementName(TPageForm* window, QWidget* parent, const std::string& text);

}  // namespace qx
