#pragma once
// TFormDesigner: the design mode of a page window. It works on the element
// controls below one limit control (the page's design surface): selection
// with eight handles per control, moving and sizing with grid snapping and
// the axis locks, the rubber band, the insert tool and the align, size and
// space commands. A transparent overlay above the surface draws the handles
// and the drag feedback; event filters on the surface and every widget
// below it take the mouse and keys while the designer is active. Inactive
// (live editing), it lets every event through and draws nothing.
//
// Before every select, delete, insert, move and size it asks OnAction; each
// gesture is reported through the hooks, so that the page window and the
// controller's commands drive it.

#include <QList>
#include <QObject>
#include <QPoint>
#include <QPointer>
#include <QRect>
#include <QRegion>
#include <QWidget>
#include <cstdint>
#include <functional>
#include <string>

#include "elements/designholder.h"
#include "elements/elementmap.h"

class QDropEvent;
class QMouseEvent;
class QKeyEvent;

namespace qx {

class TFormDesigner;

// What OnAction asks about.
enum TDesignAction { atSelect, atDelete, atInsertInto, atMove, atResize, atShow, atEdit };

// The three process-wide switches of the drag feedback, shared with the page
// window's keys: the guide mode (F toggles it), the horizontal lock (held E)
// and the vertical lock (held D). 0 is off.
struct TDesignSwitches {
  std::uint8_t GuideMode = 0;
  std::uint8_t HorzLock = 0;
  std::uint8_t VertLock = 0;
};
TDesignSwitches& DesignSwitches();

// The insert cursor the main window registers as a screen cursor.
enum : int { crInsertTool = 8008 };

// The eight handles, clockwise from the top left corner.
enum THandle : int {
  hdNone = -1,
  hdTopLeft,
  hdTop,
  hdTopRight,
  hdRight,
  hdBottomRight,
  hdBottom,
  hdBottomLeft,
  hdLeft
};
// The 5 x 5 square of a handle of a control's rectangle (as PaintSelectionHandles places them).
QRect HandleRect(const QRect& control, THandle handle);

// The nearest multiple of Step; halves go to the even multiple.
int RoundToGrid(int value, int step);

// SizeSelection's codes for one dimension.
enum : int { szNoChange = -1, szShrinkToSmallest = -2, szGrowToLargest = -3 };

// Colours of the feedback ($00BBGGRR like all colours of the system).
constexpr std::uint32_t kFeedbackColor = 0x0000FF00;
constexpr std::uint32_t kGuideLineColor = 0x00343434;
constexpr int kGuideLineLength = 3090;

// The transparent widget that paints the handles and the feedback. It lies on
// the surface's parent over the surface (on the surface itself when the
// surface has no parent), so that the surface's own children and its size to
// content never see it.
class TDesignOverlay : public QWidget {
  Q_OBJECT

public:
  explicit TDesignOverlay(TFormDesigner* designer, QWidget* parent);

protected:
  void paintEvent(QPaintEvent* e) override;

private:
  TFormDesigner* designer_;
};

class TFormDesigner : public QObject {
  Q_OBJECT

public:
  explicit TFormDesigner(QObject* owner = nullptr);
  ~TFormDesigner() override;

  // --- where it works ---
  void SetLimitControl(TCustomDesignHolder* surface);
  TCustomDesignHolder* LimitControl() const { return limit_; }
  // The factory the insert tool creates controls with; without one the designer makes its own.
  void SetDesignController(TEDesignController* factory) { factory_ = factory; }
  TDesignOverlay* Overlay() const { return overlay_; }

  // --- active flag ---
  bool IsActive() const { return active_; }
  // OnActiveChanging may veto; false when the flag did not change.
  bool SetActive(bool on);

  // --- selection, in the order of selection ---
  QList<QWidget*> Selection() const;
  int SelectedCount() const { return static_cast<int>(selection_.size()); }
  bool IsSelected(const QWidget* control) const;
  // The control selected last, or nullptr.
  QWidget* CurrentControl() const;
  // Selects only Control (asks atSelect); false when refused.
  bool Select(QWidget* control);
  // Adds Control at the end (asks atSelect); false when refused.
  bool AddToSelection(QWidget* control);
  void RemoveFromSelection(QWidget* control);
  void ClearSelection();

  // --- handles ---
  void RefreshHandles();
  void HideHandles();
  void ShowHandles();
  bool HandlesVisible() const { return !handlesHidden_; }

  // --- settings ---
  void SetGridSteps(int x, int y);
  int GridStepX() const { return gridX_; }
  int GridStepY() const { return gridY_; }
  void SetSnapToGrid(bool on) { snap_ = on; }
  bool SnapToGrid() const { return snap_; }
  void SetControlsLocked(bool on);
  bool ControlsLocked() const { return locked_; }

  // --- change tracking: no size events and no handle repaint while updating ---
  void BeginUpdate() { ++updating_; }
  void EndUpdate();
  bool IsUpdating() const { return updating_ > 0; }

  // --- insert tool ---
  void ArmInsert(const std::string& className);
  void ReleaseInsert();
  bool IsInsertArmed() const { return !insertClass_.empty(); }
  const std::string& InsertClassName() const { return insertClass_; }

  // --- commands on the selection ---
  // Asks atDelete per control, raises OnDeleteComponent and frees the allowed ones.
  void DeleteSelection();
  // Left and top of each selected control to the nearest multiple of the grid steps.
  void AlignToGrid();
  // Per dimension szNoChange, szShrinkToSmallest or szGrowToLargest.
  void SizeSelection(int horizontal, int vertical);
  // Equal gaps; the first and the last control by position stay.
  void SpaceSelection(bool horizontally, bool vertically);
  void BringToFront();
  void SendToBack();
  // Moves the selection by (dx, dy) as one gesture (the arrow keys).
  void MoveSelectionBy(int dx, int dy);
  // The close request of the designed form: raises OnCloseForm.
  void RequestClose();

  // --- what the overlay shows (tests and the page window look at it) ---
  bool IsDragging() const { return drag_ != dkNone && dragStarted_; }
  // The element control that input at a surface point counts for, or nullptr for the bare surface.
  QWidget* ControlAt(QPoint surfacePoint) const;
  // The container (surface or container element) a press at Control counts for.
  QWidget* ContainerFor(QWidget* control) const;

  // --- hooks ---
  std::function<void(bool& allow)> OnActiveChanging;
  std::function<void()> OnActiveChanged;
  std::function<void()> OnSelectionChanged;
  std::function<void(QObject* instance, TDesignAction action, bool& allow)> OnAction;
  std::function<void()> OnBeforeMoveSize;
  std::function<void()> OnAfterMoveSize;
  std::function<void(QWidget* control)> OnSizeChanged;
  std::function<void(QObject* component)> OnDeleteComponent;
  std::function<void(QWidget* control)> OnAfterInsertComponent;
  // Before the designer's own key handling; Consumed stops it.
  std::function<void(int key, Qt::KeyboardModifiers modifiers, bool& consumed)> OnKeyDown;
  // Surface coordinates.
  std::function<void(Qt::MouseButton button, Qt::KeyboardModifiers modifiers, QPoint point)> OnMouseDown;
  std::function<void(Qt::MouseButton button, Qt::KeyboardModifiers modifiers, QPoint point)> OnMouseUp;
  // Qt drags over the surface; Target is the control under the point (the surface on bare ground).
  std::function<void(QWidget* target, QPoint point, QDropEvent* event, bool& accept)> OnDragOver;
  std::function<void(QWidget* target, QPoint point, QDropEvent* event)> OnDragDrop;
  // The designer has no menu of its own; the page window shows its pop-up here.
  std::function<void(QPoint globalPoint, bool& allow)> OnAllowPopup;
  std::function<void()> OnCloseForm;

signals:
  // The insert tool was armed with a class (the palette's choice reached the designer).
  void InsertToolArmed(const QString& className);
  // A control was created with the insert tool.
  void ComponentInserted(QWidget* control);

protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

private:
  friend class TDesignOverlay;
  enum TDragKind { dkNone, dkMove, dkResize, dkRubberBand, dkInsert };

  bool Allowed(QObject* instance, TDesignAction action);
  void SetSelection(const QList<QPointer<QWidget>>& list);
  void Watch(QWidget* widget);
  void Unwatch();
  void PlaceOverlay();
  void UpdateOverlayVisibility();
  void Repaint();
  void UpdateCursor(bool inside);
  QPoint ToSurface(QPoint global) const;
  // Bounds in surface coordinates of a widget below the surface.
  QRect SurfaceRect(const QWidget* control) const;
  bool IsBelowLimit(const QObject* o) const;

  bool MousePress(QWidget* target, QMouseEvent* e);
  void MouseMove(QMouseEvent* e);
  void MouseRelease(QMouseEvent* e);
  bool KeyPress(QKeyEvent* e);
  void FinishMove();
  void FinishResize();
  void FinishRubberBand();
  void FinishInsert();
  void CancelDrag();
  // Applies new bounds (parent client coordinates) as one gesture; controls not
  // allowed by Action keep theirs.
  void ApplyBounds(const QList<QPair<QWidget*, QRect>>& changes, TDesignAction action);
  QList<QWidget*> SelectedControls() const;
  QRect ResizedBounds(QPoint delta) const;
  // The current feedback rectangles (surface coordinates) and whether guides may be drawn.
  QList<QRect> FeedbackRects(bool& guides, bool& clipped) const;
  void Paint(QPainter& painter, const QRect& surfaceRect);
  QRegion PaintedRegion() const;

  QPointer<TCustomDesignHolder> limit_;
  QPointer<TDesignOverlay> overlay_;
  QPointer<TEDesignController> factory_;
  TEDesignController* ownFactory_ = nullptr;
  QList<QPointer<QWidget>> selection_;
  QList<QPointer<QObject>> watched_;
  bool active_ = false;
  bool handlesHidden_ = false;
  bool snap_ = true;
  bool locked_ = false;
  int gridX_ = 8, gridY_ = 8;
  int updating_ = 0;
  int filtering_ = 0;
  bool repaintPending_ = false;
  bool cursorOverridden_ = false;
  std::string insertClass_;

  // The gesture in progress.
  TDragKind drag_ = dkNone;
  bool dragStarted_ = false;
  QPoint pressPoint_;    // surface coordinates
  QPoint movePoint_;     // start point of the move feedback, advanced by the snapped steps
  QPoint moveOffset_;    // snapped offset so far
  QPoint currentPoint_;  // last mouse point
  QPointer<QWidget> pressedControl_;
  QPointer<QWidget> container_;  // rubber band and insert: where it started
  bool pendingSingleSelect_ = false;
  bool addBand_ = false;
  THandle handle_ = hdNone;
  QPointer<QWidget> resized_;
  QList<QPair<QPointer<QWidget>, QRect>> moving_;  // controls of the move and their surface rectangles
  QRegion painted_;
};

}  // namespace qx
