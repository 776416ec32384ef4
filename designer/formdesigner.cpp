/*
 * Lets the user select, move, resize, insert and delete controls on a design surface. An event
 * filter on the surface and the widgets in it takes their input before they see it; a press picks
 * a gesture, moves update its feedback, and the release applies it and clears the state through
 * CancelDrag(). Handles and feedback are drawn on a transparent overlay that covers the surface,
 * so the controls change only when a gesture ends. Changes of bounds go through ApplyBounds() and
 * changes of selection through SetSelection(), which raise the notifications. Since hooks may
 * destroy controls, these are held in guarded pointers and tested again after calls.
 */
#include "designer/formdesigner.h"

#include <QApplication>
#include <QChildEvent>
#include <QContextMenuEvent>
#include <QDropEvent>
#include <QGuiApplication>
#include <QHash>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <algorithm>
#include <climits>
#include <cmath>

#include "elements/condpanel.h"
#include "elements/customcontrol.h"
#include "elements/designholder.h"
#include "elements/elementcontrols.h"
#include "elements/elementfamily.h"
#include "elements/elementmap.h"

namespace qx {

namespace {

// Mouse travel before a press becomes a drag.
constexpr int kDragThreshold = 3;

const QColor kGreen(0, 255, 0);
const QColor kGuide(0x34, 0x34, 0x34);

// Tests by class name through the Qt meta-object, so the string has to match the qualified name of
// the class. Derived classes count too.
bool IsContainerControl(const QWidget* w) {
  return w && w->inherits("qx::TECustomPanel");
}

// A condition tab shows its panel's element: input on it counts for the panel.
bool IsSelectableElement(const QWidget* w) {
  return IsPageElementControl(w) && !qobject_cast<const TEConditionTab*>(w);
}

// The rectangle holding both points (QRect::normalized would drop the edge pixels).
QRect SpanRect(QPoint a, QPoint b) {
  // This QRect constructor takes the second point as the last pixel inside: (10, 10) and (4, 20)
  // give a rectangle 7 wide and 11 high, and two equal points give one pixel.
  return QRect(QPoint(std::min(a.x(), b.x()), std::min(a.y(), b.y())),
               QPoint(std::max(a.x(), b.x()), std::max(a.y(), b.y())));
}

// The element control that input on W counts for, or nullptr below Limit.
QWidget* NearestSelectable(QWidget* w, const QWidget* limit) {
  // Starts with the widget itself and climbs through its parents, so a press on an inner part of
  // an element finds that element. Reaching the limit means that the bare surface was hit.
  for (; w && w != limit; w = w->parentWidget())
    if (IsSelectableElement(w)) return w;
  return nullptr;
}

bool IsAlive(const QWidget* w) {
  if (!w) return false;
  // A family element can report that it is being destroyed while guarded pointers to it are not
  // null yet, so the pointer test alone is not enough.
  if (auto* f = AsElementFamily(w)) return !f->IsDestroying();
  return true;
}

// One feedback rectangle (right and bottom exclusive) with its guide lines.
void DrawFeedbackRect(QPainter& p, QRect r, bool guides) {
  r = r.normalized();
  if (r.width() <= 0 || r.height() <= 0) return;
  // Right and bottom lie one past the last pixel. With left 10 and width 20, rt is 30: the green
  // edge is column 29, column 30 stays free and the guide starts at 31.
  const int l = r.left(), t = r.top(), rt = r.left() + r.width(), b = r.top() + r.height();
  if (guides) {
    const int n = kGuideLineLength;
    p.fillRect(QRect(l - n, t, n, 1), kGuide);
    p.fillRect(QRect(l - n, b - 1, n, 1), kGuide);
    p.fillRect(QRect(rt + 1, t, n, 1), kGuide);
    p.fillRect(QRect(rt + 1, b - 1, n, 1), kGuide);
    p.fillRect(QRect(l, t - n, 1, n), kGuide);
    p.fillRect(QRect(l, b + 1, 1, n), kGuide);
    p.fillRect(QRect(rt - 1, t - n, 1, n), kGuide);
    p.fillRect(QRect(rt - 1, b + 1, 1, n), kGuide);
  }
  // Drawn after the guides, so that the green frame stays on top wherever lines cross.
  p.fillRect(QRect(l, t, r.width(), 1), kGreen);
  p.fillRect(QRect(l, b - 1, r.width(), 1), kGreen);
  p.fillRect(QRect(l, t, 1, r.height()), kGreen);
  p.fillRect(QRect(rt - 1, t, 1, r.height()), kGreen);
}

// What DrawFeedbackRect touches, for the repaint region.
QRegion FeedbackRegion(QRect r, bool guides) {
  // Has to cover each pixel that DrawFeedbackRect() sets; a line added there and not here would
  // leave traces behind a moving frame. Thin strips are used so that the inside of the frame need
  // not be repainted.
  r = r.normalized();
  if (r.width() <= 0 || r.height() <= 0) return {};
  QRegion g;
  const int l = r.left(), t = r.top(), rt = r.left() + r.width(), b = r.top() + r.height();
  g += QRect(l, t, r.width(), 1);
  g += QRect(l, b - 1, r.width(), 1);
  g += QRect(l, t, 1, r.height());
  g += QRect(rt - 1, t, 1, r.height());
  if (guides) {
    const int n = kGuideLineLength;
    // One strip covers the guides on both sides and the row between them: from l - n it reaches rt
    // + 1 + n, where the right guide ends.
    g += QRect(l - n, t, 2 * n + r.width() + 1, 1);
    g += QRect(l - n, b - 1, 2 * n + r.width() + 1, 1);
    g += QRect(l, t - n, 1, 2 * n + r.height() + 1);
    g += QRect(rt - 1, t - n, 1, 2 * n + r.height() + 1);
  }
  return g;
}

// Counts the designer's nesting inside its own event handling (a control is
// not freed while an event for it is being delivered).
class TFilterDepth {
public:
  // Tied to a scope, so each return path out of the event handling lowers the count again.
  // DeleteSelection() reads it.
  explicit TFilterDepth(int& depth) : depth_(depth) { ++depth_; }
  ~TFilterDepth() { --depth_; }

private:
  int& depth_;
};

}  // namespace

// One set shared by all designers of the program. The switches are read during a drag, so a change
// takes effect in the middle of it.
TDesignSwitches& DesignSwitches() {
  static TDesignSwitches switches;
  return switches;
}

// The 5 x 5 handles lie inside the edges. For a control at (10, 20) sized 100 x 50, the top middle
// handle starts at (57, 20) and the bottom right one at (105, 65). An unknown handle gives an
// empty rectangle, which contains no point.
QRect HandleRect(const QRect& control, THandle handle) {
  const int l = control.left(), t = control.top();
  const int r = l + control.width(), b = t + control.height();
  const int mx = l + (r - l - 5) / 2, my = t + (b - t - 5) / 2;
  QPoint at;
  switch (handle) {
    case hdTopLeft: at = {l, t}; break;
    case hdTop: at = {mx, t}; break;
    case hdTopRight: at = {r - 5, t}; break;
    case hdRight: at = {r - 5, my}; break;
    case hdBottomRight: at = {r - 5, b - 5}; break;
    case hdBottom: at = {mx, b - 5}; break;
    case hdBottomLeft: at = {l, b - 5}; break;
    case hdLeft: at = {l, my}; break;
    default: return {};
  }
  return QRect(at, QSize(5, 5));
}

int RoundToGrid(int value, int step) {
  if (step <= 0) return value;
  // Floor division, so that negative values round the same way.
  int q = value / step;
  int r = value % step;
  if (r < 0) {
    r += step;
    --q;
  }
  // Ties go to the even multiple. With step 8, 4 becomes 0 and 12 becomes 16; -5 is split into q =
  // -1 and r = 3 and becomes -8, while -4 becomes 0. A step of zero or less switches rounding off.
  if (2 * r > step || (2 * r == step && (q % 2 != 0))) ++q;
  return q * step;
}

// --- the overlay ----------------------------------------------------------------------

TDesignOverlay::TDesignOverlay(TFormDesigner* designer, QWidget* parent) : QWidget(parent), designer_(designer) {
  // Mouse input passes through to the controls beneath, where the designer's event filter picks it
  // up.
  setAttribute(Qt::WA_TransparentForMouseEvents);
  setAttribute(Qt::WA_NoSystemBackground);
  setAttribute(Qt::WA_TranslucentBackground);
  setFocusPolicy(Qt::NoFocus);
  setObjectName(QStringLiteral("DesignOverlay"));
}

void TDesignOverlay::paintEvent(QPaintEvent*) {
  if (!designer_) return;
  QPainter p(this);
  designer_->Paint(p, rect());
}

// --- the designer ---------------------------------------------------------------------

TFormDesigner::TFormDesigner(QObject* owner) : QObject(owner) {}

TFormDesigner::~TFormDesigner() {
  // An override cursor belongs to the whole application and would outlast the designer, so it is
  // given back here.
  UpdateCursor(false);
  // The overlay is a child of the surface or of the surface's parent, not of the designer, so it
  // has to be deleted explicitly.
  if (overlay_) delete overlay_.data();
}

void TFormDesigner::SetLimitControl(TCustomDesignHolder* surface) {
  if (limit_ == surface) return;
  // The gesture and the selection refer to controls of the old surface, so they are dropped while
  // that surface is still set.
  CancelDrag();
  ClearSelection();
  if (limit_) {
    limit_->removeEventFilter(this);
    for (QWidget* w : limit_->findChildren<QWidget*>()) w->removeEventFilter(this);
  }
  if (overlay_) delete overlay_.data();
  limit_ = surface;
  if (!limit_) return;
  limit_->setAcceptDrops(true);
  // Placed beside the surface when it has a parent, so it lies above all of its controls and is
  // not one of them. Only a surface without parent has to hold the overlay itself.
  overlay_ = new TDesignOverlay(this, limit_->parentWidget() ? limit_->parentWidget() : limit_);
  Watch(limit_);
  limit_->SetDesignMode(active_);
  PlaceOverlay();
}

void TFormDesigner::Watch(QWidget* widget) {
  if (!widget || widget == overlay_) return;
  // Installing the same filter again does not make Qt call it twice, so a subtree may be watched
  // repeatedly.
  widget->installEventFilter(this);
  for (QWidget* w : widget->findChildren<QWidget*>())
    if (w != overlay_) w->installEventFilter(this);
}

void TFormDesigner::PlaceOverlay() {
  if (!overlay_ || !limit_) return;
  QWidget* host = limit_->parentWidget() ? limit_->parentWidget() : limit_.data();
  if (overlay_->parentWidget() != host) overlay_->setParent(host);
  // The overlay covers the surface exactly, so surface coordinates can be used for painting on it
  // without conversion.
  overlay_->setGeometry(host == limit_ ? QRect(QPoint(0, 0), limit_->size()) : limit_->geometry());
  overlay_->raise();
  UpdateOverlayVisibility();
}

void TFormDesigner::UpdateOverlayVisibility() {
  if (!overlay_ || !limit_) return;
  // isHidden() is true only after an explicit hide, so the overlay is also made ready when the
  // window around the surface has not been shown yet.
  overlay_->setVisible(active_ && !limit_->isHidden());
}

// Returns true only when the state really changed; OnActiveChanging may refuse. The drag is
// cancelled before the switch, so no half-done gesture survives into the other mode.
bool TFormDesigner::SetActive(bool on) {
  if (active_ == on) return false;
  bool allow = true;
  if (OnActiveChanging) OnActiveChanging(allow);
  if (!allow) return false;
  CancelDrag();
  active_ = on;
  if (!on) UpdateCursor(false);
  if (limit_) limit_->SetDesignMode(on);
  UpdateOverlayVisibility();
  Repaint();
  if (OnActiveChanged) OnActiveChanged();
  return true;
}

// --- selection -----------------------------------------------------------------------------

bool TFormDesigner::Allowed(QObject* instance, TDesignAction action) {
  bool allow = true;
  if (OnAction) OnAction(instance, action, allow);
  return allow;
}

QList<QWidget*> TFormDesigner::Selection() const {
  return SelectedControls();
}

QList<QWidget*> TFormDesigner::SelectedControls() const {
  QList<QWidget*> out;
  for (const auto& p : selection_)
    if (IsAlive(p)) out.append(p.data());
  return out;
}

bool TFormDesigner::IsSelected(const QWidget* control) const {
  if (!control) return false;
  for (const auto& p : selection_)
    if (p == control) return true;
  return false;
}

QWidget* TFormDesigner::CurrentControl() const {
  // The list keeps the order of selecting, so the search from the end finds the control selected
  // last that is still alive.
  for (auto it = selection_.rbegin(); it != selection_.rend(); ++it)
    if (IsAlive(*it)) return it->data();
  return nullptr;
}

// All changes of the selection end here. Null and duplicate entries are dropped, and an unchanged
// list raises no notification. The comparison includes the order, so the same controls in another
// order count as a change, which can alter CurrentControl().
void TFormDesigner::SetSelection(const QList<QPointer<QWidget>>& list) {
  QList<QPointer<QWidget>> clean;
  for (const auto& p : list)
    if (p && !clean.contains(p)) clean.append(p);
  QList<QPointer<QWidget>> old;
  for (const auto& p : selection_)
    if (p) old.append(p);
  if (clean == old) {
    selection_ = clean;
    return;
  }
  for (const auto& p : clean)
    if (!old.contains(p)) {
      QWidget* w = p.data();
      // Connected only for controls new to the list; those that stay have their connection already
      // and would otherwise be handled twice.
      connect(w, &QObject::destroyed, this, [this, w] {
        bool had = false;
        for (qsizetype i = selection_.size() - 1; i >= 0; --i)
          if (selection_[i].isNull() || selection_[i].data() == w) {
            selection_.removeAt(i);
            had = true;
          }
        if (had) {
          Repaint();
          if (OnSelectionChanged) OnSelectionChanged();
        }
      });
    }
  for (const auto& p : old)
    if (!clean.contains(p)) disconnect(p.data(), nullptr, this, nullptr);
  selection_ = clean;
  Repaint();
  if (OnSelectionChanged) OnSelectionChanged();
}

bool TFormDesigner::Select(QWidget* control) {
  if (!control) return false;
  if (!Allowed(control, atSelect)) return false;
  SetSelection({QPointer<QWidget>(control)});
  return true;
}

bool TFormDesigner::AddToSelection(QWidget* control) {
  if (!control) return false;
  // A control already in the list counts as success and the hook is not asked again.
  if (IsSelected(control)) return true;
  if (!Allowed(control, atSelect)) return false;
  QList<QPointer<QWidget>> list = selection_;
  list.append(control);
  SetSelection(list);
  return true;
}

void TFormDesigner::RemoveFromSelection(QWidget* control) {
  if (!IsSelected(control)) return;
  QList<QPointer<QWidget>> list;
  for (const auto& p : selection_)
    if (p != control) list.append(p);
  SetSelection(list);
}

void TFormDesigner::ClearSelection() {
  SetSelection({});
}

// --- handles and painting ------------------------------------------------------------

void TFormDesigner::RefreshHandles() {
  if (limit_ && overlay_) PlaceOverlay();
  Repaint();
}

void TFormDesigner::HideHandles() {
  // A plain flag, not a counter: one ShowHandles() ends any number of calls to this.
  handlesHidden_ = true;
  Repaint();
}

void TFormDesigner::ShowHandles() {
  handlesHidden_ = false;
  Repaint();
}

void TFormDesigner::EndUpdate() {
  // Only the call that brings the counter to zero repaints; a surplus call does nothing.
  if (updating_ > 0 && --updating_ == 0) Repaint();
}

void TFormDesigner::Repaint() {
  if (repaintPending_ || !overlay_) return;
  repaintPending_ = true;
  // Queued: the handles follow bounds changes that arrive in bursts, and
  // controls may be half destroyed when their last events come in.
  QMetaObject::invokeMethod(
      this,
      [this] {
        // Reset before the overlay test, so that a vanished overlay does not block later repaints.
        repaintPending_ = false;
        if (!overlay_) return;
        const QRegion now = PaintedRegion();
        // The old region is included, because handles and frames drawn there last time have to be
        // erased.
        overlay_->update(painted_ | now);
        painted_ = now;
      },
      Qt::QueuedConnection);
}

QRect TFormDesigner::SurfaceRect(const QWidget* control) const {
  if (!limit_ || !control) return {};
  if (control == limit_) return QRect(QPoint(0, 0), limit_->size());
  // mapTo() requires an ancestor, so a control outside the surface gets an empty rectangle
  // instead.
  if (!limit_->isAncestorOf(control)) return {};
  return QRect(control->mapTo(limit_.data(), QPoint(0, 0)), control->size());
}

QPoint TFormDesigner::ToSurface(QPoint global) const {
  return limit_ ? limit_->mapFromGlobal(global) : global;
}

bool TFormDesigner::IsBelowLimit(const QObject* o) const {
  if (!limit_ || !o || !o->isWidgetType()) return false;
  auto* w = static_cast<const QWidget*>(o);
  return w == limit_ || limit_->isAncestorOf(w);
}

QList<QRect> TFormDesigner::FeedbackRects(bool& guides, bool& clipped) const {
  guides = false;
  clipped = true;
  QList<QRect> out;
  // A press alone shows nothing; feedback starts once the mouse has travelled the drag threshold.
  if (!dragStarted_) return out;
  switch (drag_) {
    case dkMove: {
      guides = true;
      // The rectangles were taken at the start of the drag and are only shifted here. Controls
      // destroyed in the meantime are left out.
      for (const auto& m : moving_)
        if (m.first) out.append(m.second.translated(moveOffset_));
      if (DesignSwitches().GuideMode && !out.isEmpty()) {
        int l = 9999, t = 9999, r = -1, b = -1;
        for (const QRect& q : out) {
          l = std::min(l, q.left());
          t = std::min(t, q.top());
          r = std::max(r, q.left() + q.width());
          b = std::max(b, q.top() + q.height());
        }
        // In guide mode one frame around the whole group replaces the single ones: (10, 10) sized
        // 20 x 20 and (40, 30) sized 10 x 10 give (10, 10) sized 40 x 30.
        out = {QRect(l, t, r - l, b - t)};
      }
      break;
    }
    case dkResize:
      if (resized_) {
        guides = true;
        const QRect now = ResizedBounds(currentPoint_ - pressPoint_);
        // ResizedBounds() counts in the coordinates of the control's parent; the shift between its
        // two positions turns the result into surface coordinates.
        const QPoint shift = SurfaceRect(resized_).topLeft() - ControlBounds(resized_).topLeft();
        out.append(now.translated(shift));
      }
      break;
    case dkRubberBand:
    case dkInsert:
      clipped = false;
      out.append(SpanRect(pressPoint_, currentPoint_));
      break;
    default: break;
  }
  return out;
}

// Mirrors the conditions in Paint(), so a change to what is drawn there has to be made here too.
// Each selected control counts with its whole rectangle, not just its handles.
QRegion TFormDesigner::PaintedRegion() const {
  QRegion g;
  if (!active_ || !limit_) return g;
  if (!handlesHidden_ && !IsUpdating())
    for (QWidget* c : SelectedControls())
      if (c->isVisibleTo(limit_)) g += SurfaceRect(c);
  bool guides, clipped;
  const QList<QRect> rects = FeedbackRects(guides, clipped);
  for (const QRect& r : rects) g += FeedbackRegion(r, guides && DesignSwitches().GuideMode);
  return g;
}

void TFormDesigner::Paint(QPainter& p, const QRect& area) {
  if (!active_ || !limit_) return;
  if (!handlesHidden_ && !IsUpdating())
    for (QWidget* c : SelectedControls())
      if (c->isVisibleTo(limit_)) PaintSelectionHandles(p, SurfaceRect(c));
  bool guides, clipped;
  const QList<QRect> rects = FeedbackRects(guides, clipped);
  p.save();
  // Move and size feedback stays on the surface; the band has no clip of its own.
  if (clipped)
    p.setClipRect(QRect(QPoint(0, 0), limit_->size()));
  else
    p.setClipRect(area);
  for (const QRect& r : rects) DrawFeedbackRect(p, r, guides && DesignSwitches().GuideMode);
  p.restore();
}

// --- settings --------------------------------------------------------------------------

void TFormDesigner::SetGridSteps(int x, int y) {
  // A step of zero or less keeps the old value of that axis, so (8, 0) changes only the horizontal
  // grid.
  if (x > 0) gridX_ = x;
  if (y > 0) gridY_ = y;
}

void TFormDesigner::SetControlsLocked(bool on) {
  locked_ = on;
  // Locking stops only moves and resizes; a selection band or an insertion goes on.
  if (on && (drag_ == dkMove || drag_ == dkResize)) CancelDrag();
}

void TFormDesigner::UpdateCursor(bool inside) {
  // Qt keeps override cursors on a stack, so each one set needs one restore. The flag ensures that
  // repeated calls with the same wish do not push or pop again.
  const bool want = inside && active_ && IsInsertArmed();
  if (want && !cursorOverridden_) {
    QGuiApplication::setOverrideCursor(ScreenCursor(crInsertTool));
    cursorOverridden_ = true;
  } else if (!want && cursorOverridden_) {
    QGuiApplication::restoreOverrideCursor();
    cursorOverridden_ = false;
  }
}

// --- insert tool --------------------------------------------------------------------------

void TFormDesigner::ArmInsert(const std::string& className) {
  if (className.empty()) {
    ReleaseInsert();
    return;
  }
  insertClass_ = className;
  // If the mouse is already over the surface, no Enter event will follow, so the cursor is set
  // right away.
  UpdateCursor(limit_ && limit_->underMouse());
  emit InsertToolArmed(QString::fromStdString(className));
}

void TFormDesigner::ReleaseInsert() {
  insertClass_.clear();
  if (drag_ == dkInsert) CancelDrag();
  UpdateCursor(false);
}

// --- hit tests ------------------------------------------------------------------------------

QWidget* TFormDesigner::ControlAt(QPoint surfacePoint) const {
  if (!limit_) return nullptr;
  QWidget* w = limit_->childAt(surfacePoint);
  if (w == overlay_) return nullptr;
  return NearestSelectable(w, limit_);
}

QWidget* TFormDesigner::ContainerFor(QWidget* control) const {
  // Begins with the control itself, so a container counts as its own container. Without one on the
  // way up, the surface takes that part.
  for (QWidget* w = control; w && w != limit_; w = w->parentWidget())
    if (IsContainerControl(w)) return w;
  return limit_.data();
}

// --- events ------------------------------------------------------------------------------------

bool TFormDesigner::eventFilter(QObject* watched, QEvent* e) {
  if (!limit_ || watched == overlay_ || !watched->isWidgetType()) return false;
  auto* w = static_cast<QWidget*>(watched);
  // This first part keeps filters, overlay and handles up to date even while the designer is
  // inactive, and it returns false so that the widgets get their events as usual.
  switch (e->type()) {
    case QEvent::ChildAdded: {
      QObject* child = static_cast<QChildEvent*>(e)->child();
      // The new widget and what it already contains are watched at once; children added to it
      // later are reported by its own ChildAdded events.
      if (child->isWidgetType() && child != overlay_) Watch(static_cast<QWidget*>(child));
      // On a surface without parent the overlay is the surface's child and must stay on top.
      if (w == limit_ && overlay_ && overlay_->parentWidget() == limit_)
        QMetaObject::invokeMethod(
            this,
            [this] {
              if (overlay_) overlay_->raise();
            },
            Qt::QueuedConnection);
      return false;
    }
    case QEvent::Move:
    case QEvent::Resize:
    case QEvent::Show:
    case QEvent::Hide:
    case QEvent::ParentChange:
      if (w == limit_) PlaceOverlay();
      if (!selection_.isEmpty() && !IsUpdating()) Repaint();
      return false;
    case QEvent::ZOrderChange:
      if (!selection_.isEmpty()) Repaint();
      return false;
    case QEvent::Enter:
      if (IsInsertArmed()) UpdateCursor(true);
      return false;
    case QEvent::Leave:
      // Moving from the surface onto one of its controls sends the surface no Leave event, so this
      // means that the mouse has really left it.
      if (w == limit_) UpdateCursor(false);
      return false;
    default: break;
  }
  // Widgets that were moved out of the surface still have the filter; this test leaves their input
  // alone.
  if (!active_ || !IsBelowLimit(w)) return false;
  TFilterDepth depth(filtering_);
  switch (e->type()) {
    case QEvent::MouseButtonPress: return MousePress(w, static_cast<QMouseEvent*>(e));
    // Swallowed like the other mouse events, so a double click neither reaches the control nor
    // starts a second gesture.
    case QEvent::MouseButtonDblClick: return true;
    case QEvent::MouseMove: MouseMove(static_cast<QMouseEvent*>(e)); return true;
    case QEvent::MouseButtonRelease: MouseRelease(static_cast<QMouseEvent*>(e)); return true;
    case QEvent::KeyPress: return KeyPress(static_cast<QKeyEvent*>(e));
    case QEvent::KeyRelease: return true;
    // Controls must not claim shortcuts in design mode; the window's actions get them.
    case QEvent::ShortcutOverride: return true;
    case QEvent::ContextMenu: {
      bool allow = true;
      if (OnAllowPopup) OnAllowPopup(static_cast<QContextMenuEvent*>(e)->globalPos(), allow);
      return true;
    }
    case QEvent::DragEnter:
    case QEvent::DragMove: {
      auto* d = static_cast<QDropEvent*>(e);
      // A control that takes drops itself (a rich text) gets them first.
      const QPoint p = w->mapTo(limit_, d->position().toPoint());
      QWidget* target = ControlAt(p);
      // The drag is refused unless the handler accepts it.
      bool accept = false;
      if (OnDragOver) OnDragOver(target ? target : limit_.data(), p, d, accept);
      if (accept)
        d->acceptProposedAction();
      else
        d->ignore();
      return true;
    }
    case QEvent::DragLeave: return true;
    case QEvent::Drop: {
      auto* d = static_cast<QDropEvent*>(e);
      const QPoint p = w->mapTo(limit_, d->position().toPoint());
      QWidget* target = ControlAt(p);
      if (OnDragDrop) OnDragDrop(target ? target : limit_.data(), p, d);
      d->acceptProposedAction();
      return true;
    }
    default: return false;
  }
}

bool TFormDesigner::MousePress(QWidget* target, QMouseEvent* e) {
  const QPoint p = ToSurface(e->globalPosition().toPoint());
  const Qt::KeyboardModifiers mods = e->modifiers();
  if (OnMouseDown) OnMouseDown(e->button(), mods, p);
  // The hook above may have switched the designer off or taken the surface away, so both are
  // tested after it.
  if (!active_ || !limit_ || e->button() != Qt::LeftButton) return true;
  CancelDrag();
  pressPoint_ = currentPoint_ = p;
  dragStarted_ = false;
  pendingSingleSelect_ = false;

  QWidget* hit = NearestSelectable(target, limit_);

  if (IsInsertArmed()) {
    QWidget* into = ContainerFor(target);
    if (!Allowed(into, atInsertInto)) return true;
    container_ = into;
    drag_ = dkInsert;
    return true;
  }

  if (!locked_) {
    const QList<QWidget*> sel = SelectedControls();
    // Handles come before the hit test because they lie inside their controls. The order is
    // reversed so that, where handles overlap, the control selected last wins. The inner loop
    // relies on the handle values being consecutive.
    for (auto it = sel.rbegin(); it != sel.rend(); ++it) {
      if (!(*it)->isVisibleTo(limit_)) continue;
      const QRect r = SurfaceRect(*it);
      for (int h = hdTopLeft; h <= hdLeft; ++h)
        if (HandleRect(r, static_cast<THandle>(h)).contains(p)) {
          drag_ = dkResize;
          resized_ = *it;
          handle_ = static_cast<THandle>(h);
          return true;
        }
    }
  }

  const bool shift = mods & Qt::ShiftModifier;
  // With Ctrl, a press on a container itself (not on one of its elements) starts a band in it.
  QWidget* band = ContainerFor(target);
  // True when the press counts for the container itself: the nearest element of the container is
  // the same one that was hit.
  const bool onContainer = hit && band != limit_ && NearestSelectable(band, limit_) == hit;
  if (!hit || ((mods & Qt::ControlModifier) && onContainer)) {
    container_ = hit ? band : limit_.data();
    addBand_ = shift;
    // A press on the bare surface clears the selection at once, unless Shift asks to add to it.
    if (!hit && !shift) ClearSelection();
    drag_ = dkRubberBand;
    return true;
  }

  if (shift) {
    // Shift toggles: a selected control is taken out and no drag begins, while an unselected one
    // is added and can be dragged straight away with the rest.
    if (IsSelected(hit)) {
      RemoveFromSelection(hit);
      return true;
    }
    if (!AddToSelection(hit)) return true;
  } else if (IsSelected(hit)) {
    // Pressing one of several selected controls may be the start of moving them all, so narrowing
    // the selection to this one waits for a release without a drag.
    pendingSingleSelect_ = SelectedCount() > 1;
  } else if (!Select(hit)) {
    return true;
  }
  pressedControl_ = hit;
  drag_ = dkMove;
  return true;
}

void TFormDesigner::MouseMove(QMouseEvent* e) {
  if (drag_ == dkNone || !limit_) return;
  const QPoint p = ToSurface(e->globalPosition().toPoint());
  currentPoint_ = p;
  if (!dragStarted_) {
    // The horizontal and vertical distances are added: (2, 1) makes 3 and starts the drag, (1, 1)
    // does not.
    if ((p - pressPoint_).manhattanLength() < kDragThreshold) return;
    if (drag_ == dkMove) {
      if (locked_) {
        drag_ = dkNone;
        return;
      }
      moving_.clear();
      for (QWidget* c : SelectedControls())
        if (Allowed(c, atMove)) moving_.append({QPointer<QWidget>(c), SurfaceRect(c)});
      if (moving_.isEmpty()) {
        drag_ = dkNone;
        return;
      }
      movePoint_ = pressPoint_;
      moveOffset_ = QPoint(0, 0);
    } else if (drag_ == dkResize) {
      if (locked_ || !resized_ || !Allowed(resized_, atResize)) {
        drag_ = dkNone;
        return;
      }
    }
    dragStarted_ = true;
    pendingSingleSelect_ = false;
  }
  if (drag_ == dkMove) {
    int dx = p.x() - movePoint_.x(), dy = p.y() - movePoint_.y();
    const TDesignSwitches& s = DesignSwitches();
    bool skipSnap = false;
    if (s.HorzLock) dx = 0;
    if (s.VertLock) {
      dy = 0;
      skipSnap = true;
    }
    if (!skipSnap && snap_) {
      dx = RoundToGrid(dx, gridX_);
      dy = RoundToGrid(dy, gridY_);
    }
    moveOffset_ += QPoint(dx, dy);
    // The reference point advances by the rounded step, not to the mouse, so the remainder is
    // kept. With grid 8, moving 5 gives an offset of 8; at 7 the rest is -1 and nothing happens;
    // at 13 it is 5 and the offset becomes 16.
    movePoint_ += QPoint(dx, dy);
  }
  Repaint();
}

void TFormDesigner::MouseRelease(QMouseEvent* e) {
  const QPoint p = ToSurface(e->globalPosition().toPoint());
  if (OnMouseUp) OnMouseUp(e->button(), e->modifiers(), p);
  if (e->button() != Qt::LeftButton || drag_ == dkNone) return;
  if (!active_) {
    CancelDrag();
    return;
  }
  // A travel below the threshold counts as a click, so the end point is set back to the start.
  // FinishInsert() recognises a click by the two points being equal.
  if (!dragStarted_) currentPoint_ = pressPoint_;
  switch (drag_) {
    case dkMove:
      if (dragStarted_)
        FinishMove();
      else if (pendingSingleSelect_ && pressedControl_)
        Select(pressedControl_);
      break;
    case dkResize:
      if (dragStarted_) FinishResize();
      break;
    case dkRubberBand: FinishRubberBand(); break;
    case dkInsert: FinishInsert(); break;
    default: break;
  }
  CancelDrag();
}

void TFormDesigner::CancelDrag() {
  // Also used as the cleanup after a finished gesture. The press and current points are left
  // alone, because FinishInsert() still needs them after ReleaseInsert() has come through here.
  const bool had = drag_ != dkNone && dragStarted_;
  drag_ = dkNone;
  dragStarted_ = false;
  pendingSingleSelect_ = false;
  moving_.clear();
  resized_ = nullptr;
  handle_ = hdNone;
  pressedControl_ = nullptr;
  container_ = nullptr;
  moveOffset_ = QPoint(0, 0);
  if (had) Repaint();
}

bool TFormDesigner::KeyPress(QKeyEvent* e) {
  bool consumed = false;
  // The hook sees each key first and can keep it. Otherwise the plain arrow keys move the
  // selection by one pixel, whatever the grid.
  if (OnKeyDown) OnKeyDown(e->key(), e->modifiers(), consumed);
  if (consumed || !active_) return true;
  if (e->modifiers() & Qt::ShiftModifier) return true;
  switch (e->key()) {
    case Qt::Key_Left: MoveSelectionBy(-1, 0); break;
    case Qt::Key_Right: MoveSelectionBy(1, 0); break;
    case Qt::Key_Up: MoveSelectionBy(0, -1); break;
    case Qt::Key_Down: MoveSelectionBy(0, 1); break;
    default: break;
  }
  return true;
}

// --- finishing gestures ------------------------------------------------------------------

void TFormDesigner::ApplyBounds(const QList<QPair<QWidget*, QRect>>& changes, TDesignAction action) {
  QList<QPair<QPointer<QWidget>, QRect>> todo;
  for (const auto& c : changes) {
    if (!IsAlive(c.first) || ControlBounds(c.first) == c.second) continue;
    if (action != atShow && !Allowed(c.first, action)) continue;
    todo.append({QPointer<QWidget>(c.first), c.second});
  }
  if (todo.isEmpty()) return;
  if (OnBeforeMoveSize) OnBeforeMoveSize();
  for (const auto& c : todo) {
    if (!c.first) continue;
    const QRect old = ControlBounds(c.first);
    SetControlBounds(c.first, c.second);
    // Compares the bounds the control ended up with, so a change that did not take effect is not
    // reported.
    if (c.first && ControlBounds(c.first) != old && !IsUpdating() && OnSizeChanged) OnSizeChanged(c.first);
  }
  if (OnAfterMoveSize) OnAfterMoveSize();
  Repaint();
}

void TFormDesigner::FinishMove() {
  if (moveOffset_.isNull()) return;
  QList<QPair<QWidget*, QRect>> changes;
  for (const auto& m : moving_)
    if (m.first) changes.append({m.first.data(), ControlBounds(m.first).translated(moveOffset_)});
  // Asked when the drag started.
  ApplyBounds(changes, atShow);
}

QRect TFormDesigner::ResizedBounds(QPoint delta) const {
  if (!resized_) return {};
  const QRect b = ControlBounds(resized_);
  int l = b.left(), t = b.top(), r = b.left() + b.width(), bt = b.top() + b.height();
  const bool left = handle_ == hdTopLeft || handle_ == hdLeft || handle_ == hdBottomLeft;
  const bool right = handle_ == hdTopRight || handle_ == hdRight || handle_ == hdBottomRight;
  const bool top = handle_ == hdTopLeft || handle_ == hdTop || handle_ == hdTopRight;
  const bool bottom = handle_ == hdBottomLeft || handle_ == hdBottom || handle_ == hdBottomRight;
  if (left) {
    // Here the edge itself is rounded, not the distance as in a move. With grid 8, bounds from 10
    // to 60 and a right edge dragged by 5, 65 becomes 64 and the width 54. The edge stops at the
    // opposite one, so the size can shrink to 0 but not turn over.
    l += delta.x();
    if (snap_) l = RoundToGrid(l, gridX_);
    l = std::min(l, r);
  }
  if (right) {
    r += delta.x();
    if (snap_) r = RoundToGrid(r, gridX_);
    r = std::max(r, l);
  }
  if (top) {
    t += delta.y();
    if (snap_) t = RoundToGrid(t, gridY_);
    t = std::min(t, bt);
  }
  if (bottom) {
    bt += delta.y();
    if (snap_) bt = RoundToGrid(bt, gridY_);
    bt = std::max(bt, t);
  }
  return QRect(l, t, r - l, bt - t);
}

void TFormDesigner::FinishResize() {
  if (!resized_) return;
  // Asked when the drag started.
  ApplyBounds({{resized_.data(), ResizedBounds(currentPoint_ - pressPoint_)}}, atShow);
}

void TFormDesigner::FinishRubberBand() {
  if (!container_) return;
  if (!dragStarted_) {
    // A click without travel: on the surface it clears the selection unless Shift was held, and on
    // a container, reached with Ctrl, it selects or adds that container.
    if (container_ == limit_) {
      if (!addBand_) ClearSelection();
    } else if (addBand_) {
      AddToSelection(container_);
    } else {
      Select(container_);
    }
    return;
  }
  const QRect band = SpanRect(pressPoint_, currentPoint_);
  QList<QPointer<QWidget>> list;
  if (addBand_) list = selection_;
  // Only direct children of the container are considered, and touching the band is enough to be
  // caught. With Shift the list began with the old selection, so the result is set, and announced,
  // once.
  for (QObject* o : container_->children()) {
    if (!o->isWidgetType()) continue;
    auto* c = static_cast<QWidget*>(o);
    if (c == overlay_ || !IsSelectableElement(c) || !c->isVisibleTo(limit_)) continue;
    if (!SurfaceRect(c).intersects(band)) continue;
    if (list.contains(c)) continue;
    if (Allowed(c, atSelect)) list.append(c);
  }
  SetSelection(list);
}

void TFormDesigner::FinishInsert() {
  QPointer<QWidget> into = container_;
  // Container and class name are copied first, because ReleaseInsert() clears both of them.
  const std::string className = insertClass_;
  if (!into || !limit_ || className.empty()) return;
  // One insertion disarms the tool.
  ReleaseInsert();
  const QPoint origin = SurfaceRect(into).topLeft() + ClientOriginOf(into);
  const QPoint a = pressPoint_ - origin, b = currentPoint_ - origin;
  const bool click = a == b;
  TEDesignController* factory = factory_.data();
  // A factory set from outside is preferred. Otherwise one is created on first need and then
  // reused, with the designer as its parent.
  if (!factory) {
    if (!ownFactory_) ownFactory_ = new TEDesignController(this);
    factory = ownFactory_;
  }
  QWidget* form = qobject_cast<QWidget*>(factory->parent());
  if (!form) form = limit_->window();
  QPointer<QWidget> made = factory->CreateNamedControl(form, into, a, className);
  if (!made) return;
  if (!click) {
    // Built from a size, unlike the band: dragging from (50, 40) to (10, 70) gives (10, 40) sized
    // 40 x 30. A click skips this and keeps the size the factory chose.
    const QRect r(QPoint(std::min(a.x(), b.x()), std::min(a.y(), b.y())),
                  QSize(std::abs(a.x() - b.x()), std::abs(a.y() - b.y())));
    SetControlBounds(made, r);
  }
  // Each step may run hooks that destroy the new control, so the guarded pointer is tested again
  // every time.
  if (made) Select(made);
  if (made && OnAfterInsertComponent) OnAfterInsertComponent(made);
  if (made) emit ComponentInserted(made);
}

// --- commands ----------------------------------------------------------------------------------

void TFormDesigner::MoveSelectionBy(int dx, int dy) {
  if (locked_) return;
  QList<QPair<QWidget*, QRect>> changes;
  for (QWidget* c : SelectedControls()) changes.append({c, ControlBounds(c).translated(dx, dy)});
  ApplyBounds(changes, atMove);
}

void TFormDesigner::DeleteSelection() {
  const QList<QWidget*> list = SelectedControls();
  QList<QPointer<QWidget>> doomed;
  for (QWidget* c : list)
    if (Allowed(c, atDelete)) doomed.append(c);
  if (doomed.isEmpty()) return;
  QList<QPointer<QWidget>> keep;
  for (const auto& p : selection_)
    if (p && !doomed.contains(p)) keep.append(p);
  // The doomed controls leave the selection first, so it changes once and not again with each
  // destroyed control. Controls whose deletion was refused stay selected.
  SetSelection(keep);
  for (const auto& c : doomed) {
    // Deleting a container takes its children with it, so later entries may be null by now. The
    // hook below can have the same effect, hence the second test.
    if (!c) continue;
    if (OnDeleteComponent) OnDeleteComponent(c);
    if (!c) continue;
    // Not under the feet of an event being delivered to it.
    if (filtering_ > 0) {
      c->hide();
      c->deleteLater();
    } else {
      delete c.data();
    }
  }
}

void TFormDesigner::AlignToGrid() {
  if (locked_) return;
  QList<QPair<QWidget*, QRect>> changes;
  for (QWidget* c : SelectedControls()) {
    QRect b = ControlBounds(c);
    // Only the position is rounded, the size stays: with step 8, a left edge at 13 goes to 16.
    b.moveTo(RoundToGrid(b.left(), gridX_), RoundToGrid(b.top(), gridY_));
    changes.append({c, b});
  }
  ApplyBounds(changes, atMove);
}

void TFormDesigner::SizeSelection(int horizontal, int vertical) {
  if (locked_) return;
  const QList<QWidget*> list = SelectedControls();
  if (list.isEmpty()) return;
  int minW = INT_MAX, maxW = 0, minH = INT_MAX, maxH = 0;
  for (QWidget* c : list) {
    const QRect b = ControlBounds(c);
    minW = std::min(minW, b.width());
    maxW = std::max(maxW, b.width());
    minH = std::min(minH, b.height());
    maxH = std::max(maxH, b.height());
  }
  QList<QPair<QWidget*, QRect>> changes;
  for (QWidget* c : list) {
    QRect b = ControlBounds(c);
    // The axes are independent, and another value leaves its axis unchanged. For widths 40, 60 and
    // 100, shrinking gives 40 to all and growing 100.
    if (horizontal == szShrinkToSmallest)
      b.setWidth(minW);
    else if (horizontal == szGrowToLargest)
      b.setWidth(maxW);
    if (vertical == szShrinkToSmallest)
      b.setHeight(minH);
    else if (vertical == szGrowToLargest)
      b.setHeight(maxH);
    changes.append({c, b});
  }
  ApplyBounds(changes, atResize);
}

void TFormDesigner::SpaceSelection(bool horizontally, bool vertically) {
  if (locked_) return;
  QList<QWidget*> list = SelectedControls();
  // The outer two controls stay in place, so there must be at least one between them.
  if (list.size() < 3) return;
  QHash<QWidget*, QRect> target;
  for (QWidget* c : list) target.insert(c, ControlBounds(c));
  auto spaceAxis = [&](bool horz) {
    QList<QWidget*> order = list;
    std::stable_sort(order.begin(), order.end(), [&](QWidget* a, QWidget* b) {
      return horz ? target[a].left() < target[b].left() : target[a].top() < target[b].top();
    });
    auto pos = [&](QWidget* c) { return horz ? target[c].left() : target[c].top(); };
    auto len = [&](QWidget* c) { return horz ? target[c].width() : target[c].height(); };
    QWidget* first = order.front();
    QWidget* last = order.back();
    double inner = 0;
    for (qsizetype i = 1; i + 1 < order.size(); ++i) inner += len(order[i]);
    const double start = pos(first) + len(first);
    // Lefts 0, 30, 100 with widths 20, 10, 20 leave (100 - 20 - 10) / 2 = 35, so the middle one
    // goes to 55. If there is too little room the gap is negative and the controls overlap evenly.
    const double gap = (pos(last) - start - inner) / static_cast<double>(order.size() - 1);
    double at = start;
    for (qsizetype i = 1; i + 1 < order.size(); ++i) {
      at += gap;
      // Only the placed value is rounded; the running position stays fractional, so rounding
      // errors do not add up along the row.
      const int v = static_cast<int>(std::lround(at));
      QRect& r = target[order[i]];
      if (horz)
        r.moveLeft(v);
      else
        r.moveTop(v);
      at += len(order[i]);
    }
  };
  if (horizontally) spaceAxis(true);
  if (vertically) spaceAxis(false);
  QList<QPair<QWidget*, QRect>> changes;
  for (QWidget* c : list) changes.append({c, target[c]});
  // Both axes worked on the same target rectangles, so each control is moved only once.
  ApplyBounds(changes, atMove);
}

void TFormDesigner::BringToFront() {
  for (QWidget* c : SelectedControls()) {
    if (auto* cc = qobject_cast<TECustomControl*>(c))
      cc->BringToFront();
    else
      c->raise();
  }
  // As a child of the surface the overlay shares the stacking order with the controls and has just
  // been covered. An overlay beside the surface is not affected.
  if (overlay_ && limit_ && overlay_->parentWidget() == limit_) overlay_->raise();
  Repaint();
}

void TFormDesigner::SendToBack() {
  for (QWidget* c : SelectedControls()) {
    if (auto* cc = qobject_cast<TECustomControl*>(c))
      cc->SendToBack();
    else
      c->lower();
  }
  Repaint();
}

void TFormDesigner::RequestClose() {
  if (OnCloseForm) OnCloseForm();
}

}  // namespace qx
