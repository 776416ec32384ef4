#pragma once
// How elements come onto a page in a page window: the insert tool's
// insertion (snapped to the grid, the model element made by the controller),
// the form designer's permission questions, and drops from the explorers (the
// palette's programmatic drop of a basic element and the library explorer's
// element definitions). Also the flat-border look of element controls.
//
// The process-wide insertion state lives in one context object; the layers
// above put what they own into the insertion host: the controller makes the
// model element, the main window refreshes its explorer and answers for its
// drag sources. Tests reset the context and install fakes.

#include <QImage>
#include <QPoint>
#include <QPointer>
#include <QRect>
#include <QWidget>
#include <exception>
#include <functional>
#include <string>

#include "designer/formdesigner.h"
#include "foundation/gui/filedialogs.h"
#include "uikit/keepactive.h"

class QTimer;

namespace qx {

class TBaseElement;
class TElementDragDropForm;
class TEPage;
class TOMNode;
class TPageForm;

// The drag kinds of the explorers: element definitions of the library
// explorer, a basic element of the palette, and "none".
enum : int { dkLibraryElement = 13, dkLibraryReference = 15, dkBasicElement = 16, dkOtherNode = 20, dkNoDrag = 21 };

// The main window's drag object of the project explorer, as the palette's
// programmatic drop fills it.
struct TExplorerDrag {
  bool Active = false;
  int Kind = dkNoDrag;
  int MapRow = -1;
  std::string TypeName;
};

// What the library explorer's drag object carries.
struct TLibraryDrag {
  bool HasDragObject = false;
  bool HasFocusedNode = false;
  int Kind = dkOtherNode;
  // Library or project notation.
  std::string FileName;
  bool AsReference = false;
};

struct TInsertionContext {
  // Set when the main window takes the palette's choice; the first insertion clears it.
  bool InsertArmed = false;
  // The simulator class the palette armed; empty for the arrow.
  std::string PendingClass;
  // While an insertion runs: the model the new element goes into and the new control.
  TBaseElement* InsertionParent = nullptr;
  QPointer<QWidget> InsertedControl;
  // Screen coordinates of the designer's context menu; (-1, -1) when none.
  QPoint InsertionPoint{-1, -1};
  QPoint DropPoint{0, 0};
  // Left by the library's insertion wizard while an element is made.
  std::string PostInsertCommand;
  std::string PostInsertName;
  // The drop under way: its window, and whether it waits to insert or inserts.
  QPointer<TElementDragDropForm> DropWindow;
  bool DropRunning = false;
  bool DropInserting = false;
  TExplorerDrag ExplorerDrag;
  // Set while element borders or layouts change: sizes are not written back then.
  bool BorderUpdate = false;
};
TInsertionContext& InsertionContext();
// Back to the idle state (tests; the program never needs it).
void ResetInsertionContext();

struct TInsertionHost {
  // --- the controller ---
  std::function<TBaseElement*(TBaseElement* parent, int kind, const QRect& rect, QWidget* control, TPageForm* window)>
      CreateElementForControl;
  // The element's explorer icon on fuchsia; a null image for none.
  std::function<QImage(TBaseElement* element)> ElementIconBitmap;
  // The node lies anywhere in the open project.
  std::function<bool(const TOMNode* node)> ProjectContainsNode;
  std::function<void(bool clearPending)> ReleaseInsertTool;
  // --- the main window ---
  std::function<void()> RefreshExplorerTree;
  // Expands the nodes of the parent and the new element and scrolls the new one into view.
  std::function<void(TBaseElement* parent, TBaseElement* element)> RevealElementNode;
  // "BUILD_PAGE": builds the active page and runs the deploy step.
  std::function<void()> BuildActivePage;
  // The project explorer tree: the source of the palette's programmatic drop.
  QPointer<QObject> ExplorerTree;
  // The tree has a focused node and is dragging (a drag the user started there).
  std::function<bool()> ExplorerTreeDragging;
  // The library explorer exists, is visible and is the source; fills in its drag object.
  std::function<bool(QObject* source, TLibraryDrag& drag)> LibraryDragSource;
  std::function<void(bool dropping)> SetLibraryDropping;
  // The library explorer's window, which keeps looking active while a drop runs; none without it.
  std::function<QWidget*()> LibraryExplorerWindow;
};
TInsertionHost& InsertionHost();

// The source object of a drop from the project explorer: its tree, or a
// stand-in object while no tree is registered.
QObject* ExplorerDragSource();

// The insertion snap: r = v mod step (truncating); when r / step rounded
// half to even is 1, forward by step - r, else back by r.
int SnapToGridStep(int value, int step);

// The insert tool's geometry. First the new control's left and top: snapped
// when asked, then moved to 0 or more (a drag keeps its size). Then its
// rectangle with the size it gets (the element's default after a click, the
// dragged one otherwise): with snap, right and bottom snapped and kept at
// least one step beyond left and top.
QPoint InsertionTopLeft(const QRect& bounds, bool snap, int stepX, int stepY);
QRect InsertedRect(QPoint topLeft, QSize size, bool snap, int stepX, int stepY);
// What the form designer may do on a locked page: while it loads all but
// selecting and deleting, otherwise only showing.
bool LockedPageAllows(bool loading, TDesignAction action);

// Puts the handlers below onto the window's form designer.
void InstallInsertionHandlers(TPageForm* window);

// Placeholder controls (dummy, script, XSL, XSL template, CSS) show their
// element's icon (the host's ElementIconBitmap) in place of their class's
// picture; other controls, and elements without an icon, keep theirs.
void ShowElementIconOnPlaceholder(QWidget* control, TBaseElement* element);

// The form designer has created Control with the insert tool.
void PageDesignerAfterInsertComponent(TPageForm* window, QWidget* control);
// Whether the form designer may do Action with Instance.
bool PageDesignerAction(TPageForm* window, QObject* instance, TDesignAction action);

// --- drops ---
bool PageDesignerDragOver(TPageForm* window, QObject* source, QWidget* target);
bool AcceptElementDrop(QWidget* target, QObject* source);
// Runs the drop in one undo group; an error of the insertion passes on after the clean-up.
void PageDesignerDragDrop(TPageForm* window, QObject* source, int x, int y, QWidget* target);
// What the page window does with a drop: PageDesignerDragDrop as a call of its
// own, once the drag has ended. Point is in Target's client coordinates.
void PostPageDesignerDrop(TPageForm* window, QObject* source, QWidget* target, QPoint point);

// The window a drop on a page runs in: borderless and of no size, shown
// modally, so that the drag and its mouse capture have ended before anything
// is made. It closes itself 50 ms after the insertion and keeps the window
// it was given (the library explorer) looking active while it is up.
class TElementDragDropForm : public TUnscaledForm {
  Q_OBJECT

public:
  explicit TElementDragDropForm(QWidget* keepActive = nullptr);
  ~TElementDragDropForm() override;
  // The control the drop made, or nullptr; nullptr at once while a drop runs
  // or inserts. An error of the insertion passes on once the window has closed.
  QWidget* RunDrop(TPageForm* window, QWidget* target, QObject* source, int x, int y);
  // The window kept active while this one is up.
  QWidget* KeptWindow() const { return keepLook_.Held(); }
  // Refused while the drop waits to insert or inserts.
  void done(int result) override;

protected:
  void showEvent(QShowEvent* event) override;
  void hideEvent(QHideEvent* event) override;

private:
  void Insert();

  QPointer<QWidget> keepActive_;
  TKeepActiveLook keepLook_;
  QTimer* closeTimer_;
  QPointer<TPageForm> window_;
  QPointer<QWidget> target_;
  QPointer<QObject> source_;
  int x_ = 0, y_ = 0;
  QPointer<QWidget> result_;
  std::exception_ptr error_;
  bool done_ = false;
};
// X and Y are in Target's client coordinates.
QWidget* DropInsertElement(TPageForm* window, QWidget* target, QObject* source, int x, int y);

// The control is the surface, a container element or an element on one, and
// its model belongs to the open project and takes new children.
bool IsControlOnEditablePage(const QWidget* control);
// The page above a model element; none when a non-element comes first.
TEPage* FindElementPage(TOMNode* node);

// --- borders and alerts ---
void SetElementFlatBorder(QWidget* control, bool flag);
// Script, button, dummy, XSL, list box and XSL template controls, the
// single-line inputs other than text field and edit box, and the multi-line inputs.
bool KeepsNativeBorder(const QWidget* control);
void RefreshElementAlerts(QWidget* control);

}  // namespace qx
