/*
 * Moves and sizes the widgets selected in a page window by rewriting their bounds. Commands that
 * take no window get it from LayoutWindow and return at once when that gives null. The horizontal
 * and vertical variants, and the four edges, share workers told apart by a flag or an enum value.
 * A worker that depends on position sorts the selection by an edge first, then writes new bounds
 * control by control. Undo grouping hangs on a scope object, so early returns and exceptions close
 * the group too. The align kinds go to the window's design helper, while equal spacing first tries
 * to pack the controls.
 */
#include "controller/layoutcommands.h"

#include <QCoreApplication>
#include <QRect>
#include <QScopeGuard>
#include <QWidget>
#include <functional>

#include "controller/activepage.h"
#include "controller/projecthandler.h"
#include "controller/spacerform.h"
#include "designer/formdesigner.h"
#include "designer/pageform.h"
#include "elements/alertcontrols.h"
#include "elements/condpanel.h"
#include "elements/custompanel.h"
#include "elements/elementfamily.h"
#include "pagemodel/vpage.h"

namespace qx {

namespace {

constexpr const char* kAlignGroup = "alignchanging";
constexpr const char* kSizeGroup = "sizechanging";
constexpr const char* kRollUpGroup = "roll-up";

// The active window while it can take a layout command.
TPageForm* LayoutWindow() {
  TPageForm* window = GetActivePageForm();
  if (!window || !window->PageModel() || !window->IsDesignMode()) return nullptr;
  return window;
}

// Null entries are dropped, so the list can be shorter than SelectionCount. That is why callers
// test the size of this list again after testing the count.
QList<QWidget*> SelectedControls(TPageForm* window) {
  QList<QWidget*> out;
  for (QWidget* w : window->PageDesigner()->Selection())
    if (w) out.append(w);
  return out;
}

int SelectionCount(TPageForm* window) {
  return window->PageDesigner()->SelectedCount();
}

// One undo group of the page, closed however the command ends.
class TUndoGroup {
public:
  // Only the pointers are kept: the page and the reason text must outlive the group. The same text
  // opens and closes it, and the string constants above meet that need.
  TUndoGroup(TVPage* page, const char* reason) : page_(page), reason_(reason) { page_->BeginUndoGroupNamed(reason_); }
  ~TUndoGroup() {
    try {
      page_->EndUndoGroupNamed(reason_);
    } catch (...) {
      // Destructors never throw; the history keeps what it recorded.
    }
  }
  // A copy would close the same group a second time.
  TUndoGroup(const TUndoGroup&) = delete;
  TUndoGroup& operator=(const TUndoGroup&) = delete;

private:
  TVPage* page_;
  const char* reason_;
};

// Neighbours swap only when the later one is strictly before the earlier.
void ExchangeSort(QList<QWidget*>& list, const std::function<bool(QWidget*, QWidget*)>& before) {
  const qsizetype n = list.size();
  // Each pass carries the largest remaining item to the end, so as many passes as items are
  // enough. The predicate has to be strict, since one that is true for equal keys would swap them
  // and lose the selection order.
  for (qsizetype pass = 0; pass < n; ++pass)
    for (qsizetype i = 0; i + 1 < n; ++i)
      if (before(list[i + 1], list[i])) list.swapItemsAt(i, i + 1);
}

int Left(QWidget* w) {
  return ControlBounds(w).x();
}
int Top(QWidget* w) {
  return ControlBounds(w).y();
}
// This is x plus width, one past QRect::right(). Putting a neighbour's left edge here makes the
// two touch without overlapping: x 10 and width 50 give 60.
int Right(QWidget* w) {
  const QRect b = ControlBounds(w);
  return b.x() + b.width();
}
int Bottom(QWidget* w) {
  const QRect b = ControlBounds(w);
  return b.y() + b.height();
}

// Lets pending events run between two moves while mouse and keyboard input waits, so the user
// cannot change the selection halfway through. Other event handlers do run here, in the middle of
// the command.
void PumpAfterMove() {
  QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

bool IsMarkerControl(const QWidget* w) {
  return qobject_cast<const TEAlertControl*>(w) || qobject_cast<const TEHandleControl*>(w);
}

// Direct children only. A child widget that is a window of its own, such as a dialog, takes no
// room inside the parent and is left out.
QList<QWidget*> ChildControls(const QWidget* parent) {
  QList<QWidget*> out;
  for (QObject* o : parent->children())
    if (o->isWidgetType() && !static_cast<QWidget*>(o)->isWindow()) out.append(static_cast<QWidget*>(o));
  return out;
}

// Compares the room between the outer controls with the extent of those in between. Three controls
// 50 wide at 0, 40 and 80 leave 80 - 50 = 30 for a middle one of 50, so they must be packed. With
// the third at 120 the room is 70 and equal spacing works. Edges are comparable only under one
// parent, so a mixed or null selection answers false.
bool MustPack(TPageForm* window, bool horizontal) {
  if (!window || !window->PageModel() || !window->IsDesignMode() || SelectionCount(window) < 2) return false;
  const QList<QWidget*> all = window->PageDesigner()->Selection();
  for (QWidget* w : all)
    if (!w) return false;
  QWidget* parent = all.first()->parentWidget();
  for (QWidget* w : all)
    if (w->parentWidget() != parent) return false;
  if (all.size() == 2) return true;
  auto nearEdge = [horizontal](QWidget* w) { return horizontal ? Left(w) : Top(w); };
  auto farEdge = [horizontal](QWidget* w) { return horizontal ? Right(w) : Bottom(w); };
  auto extent = [horizontal](QWidget* w) {
    const QRect b = ControlBounds(w);
    return horizontal ? b.width() : b.height();
  };
  QWidget* last = all.first();   // the control that first reaches the largest near edge
  QWidget* first = all.first();  // the control that first reaches the smallest far edge
  int largestNear = nearEdge(last), smallestFar = farEdge(first);
  long long sum = 0;
  for (QWidget* w : all) {
    if (nearEdge(w) > largestNear) {
      largestNear = nearEdge(w);
      last = w;
    }
    if (farEdge(w) < smallestFar) {
      smallestFar = farEdge(w);
      first = w;
    }
    sum += extent(w);
  }
  // Only the controls between the two outer ones have to fit, so the outer ones leave the sum.
  // When one control is both, it is subtracted once.
  sum -= extent(last);
  if (first != last) sum -= extent(first);
  return largestNear - smallestFar < sum;
}

bool Pack(TPageForm* window, bool horizontal) {
  if (!MustPack(window, horizontal)) return false;
  TUndoGroup group(window->PageModel(), kSizeGroup);
  QList<QWidget*> list = SelectedControls(window);
  if (horizontal)
    SortControlsByLeft(list);
  else
    SortControlsByTop(list);
  // The first control is the anchor and stays. The previous bounds are read again in each round
  // because that control has just moved: widths of 50 at 0, 40 and 80 end up at 0, 50 and 100.
  for (qsizetype i = 1; i < list.size(); ++i) {
    const QRect previous = ControlBounds(list[i - 1]);
    QRect b = ControlBounds(list[i]);
    if (horizontal)
      b.moveLeft(previous.x() + previous.width());
    else
      b.moveTop(previous.y() + previous.height());
    SetControlBounds(list[i], b);
    PumpAfterMove();
  }
  window->RefreshSelectionHandles();
  return true;
}

void Space(bool horizontal) {
  TPageForm* window = LayoutWindow();
  if (!window || SelectionCount(window) <= 1) return;
  TUndoGroup group(window->PageModel(), kSizeGroup);
  TSpacerForm* form = SpacerForm();
  QList<QWidget*> list = SelectedControls(window);
  if (list.size() < 2) return;
  if (horizontal)
    SortControlsByLeft(list);
  else
    SortControlsByTop(list);
  // Overlaps count as negative gaps. Controls 50 wide at 0, 60 and 130 have gaps of 10 and 20, so
  // the form opens with 30 / 2 = 15.
  long long gaps = 0;
  for (qsizetype i = 1; i < list.size(); ++i)
    gaps += horizontal ? Left(list[i]) - Right(list[i - 1]) : Top(list[i]) - Bottom(list[i - 1]);
  // Integer division truncates toward zero: -5 over two gaps proposes -2.
  form->SetSpace(static_cast<int>(gaps / (SelectionCount(window) - 1)));
  // Cancelling leaves the controls where they are, and the undo group closes without a move in it.
  if (!form->Execute()) return;
  const int gap = form->GetSpace();
  // Each control is placed from the new right or bottom edge of the one before. With a gap of 15
  // the controls of the example above land at 0, 65 and 130.
  for (qsizetype i = 1; i < list.size(); ++i) {
    QRect b = ControlBounds(list[i]);
    if (horizontal)
      b.moveLeft(Right(list[i - 1]) + gap);
    else
      b.moveTop(Bottom(list[i - 1]) + gap);
    SetControlBounds(list[i], b);
    PumpAfterMove();
  }
  window->RefreshSelectionHandles();
}

void Equalize(bool widths) {
  TPageForm* window = LayoutWindow();
  if (!window || SelectionCount(window) <= 1) return;
  TUndoGroup group(window->PageModel(), kSizeGroup);
  const QList<QWidget*> list = SelectedControls(window);
  if (list.size() < 2) return;
  // Copied before the loop, so every control is compared with the same size. Controls that already
  // match are skipped and get no bounds written.
  const QRect reference = ControlBounds(list.last());
  for (QWidget* w : list) {
    QRect b = ControlBounds(w);
    if (widths && b.width() != reference.width())
      b.setWidth(reference.width());
    else if (!widths && b.height() != reference.height())
      b.setHeight(reference.height());
    else
      continue;
    SetControlBounds(w, b);
  }
  window->RefreshSelectionHandles();
}

enum class TMostEdge { Left, Right, Top, Bottom };

void SizeToMost(TMostEdge edge) {
  TPageForm* window = LayoutWindow();
  if (!window || SelectionCount(window) <= 1) return;
  TUndoGroup group(window->PageModel(), kSizeGroup);
  SpacerForm();
  const QList<QWidget*> all = SelectedControls(window);
  if (all.isEmpty()) return;
  // Bounds can be compared only between controls of one parent. The first selected control decides
  // which parent counts, and the others are left alone.
  QWidget* parent = all.first()->parentWidget();
  QList<QWidget*> list;
  for (QWidget* w : all)
    if (w->parentWidget() == parent) list.append(w);
  if (list.size() < 2) return;
  switch (edge) {
    case TMostEdge::Left: SortControlsByLeft(list); break;
    case TMostEdge::Right: SortControlsByRightDesc(list); break;
    case TMostEdge::Top: SortControlsByTop(list); break;
    case TMostEdge::Bottom: SortControlsByBottomDesc(list); break;
  }
  // After the sort the outermost edge is at the front, so this control is the reference and the
  // loop starts behind it.
  const QRect reference = ControlBounds(list.first());
  for (qsizetype i = 1; i < list.size(); ++i) {
    const QRect b = ControlBounds(list[i]);
    QRect r = b;
    // The set functions of QRect move one edge and keep the opposite one, unlike the move
    // functions used for spacing. As the reference edge is the outermost, a control can only grow:
    // left 30 and width 50 stretched to left 10 gives width 70.
    switch (edge) {
      case TMostEdge::Left: r.setLeft(reference.left()); break;
      case TMostEdge::Right: r.setRight(reference.right()); break;
      case TMostEdge::Top: r.setTop(reference.top()); break;
      case TMostEdge::Bottom: r.setBottom(reference.bottom()); break;
    }
    if (r != b) SetControlBounds(list[i], r);
  }
  window->RefreshSelectionHandles();
}

}  // namespace

// --- sorts and helpers ----------------------------------------------------------------------------

void SortControlsByLeft(QList<QWidget*>& list) {
  ExchangeSort(list, [](QWidget* a, QWidget* b) { return Left(a) < Left(b); });
}
void SortControlsByTop(QList<QWidget*>& list) {
  ExchangeSort(list, [](QWidget* a, QWidget* b) { return Top(a) < Top(b); });
}
void SortControlsByRightDesc(QList<QWidget*>& list) {
  ExchangeSort(list, [](QWidget* a, QWidget* b) { return Right(a) > Right(b); });
}
void SortControlsByBottomDesc(QList<QWidget*>& list) {
  ExchangeSort(list, [](QWidget* a, QWidget* b) { return Bottom(a) > Bottom(b); });
}

void OrderInnerContainersFirst(QList<QWidget*>& list) {
  // An item whose parent stands earlier goes to the front and the scan starts over, as the move
  // shifts the positions already checked. With B inside A and C inside B, the list A, B, C becomes
  // B, A, C and then C, B, A. Parent chains have no cycles, so the scan ends.
  qsizetype i = 1;
  while (i < list.size()) {
    const qsizetype parentAt = list.indexOf(list[i]->parentWidget());
    if (parentAt >= 0 && parentAt < i) {
      list.move(i, 0);
      i = 1;
    } else {
      ++i;
    }
  }
}

bool GetControlCanAlert(const QWidget* control) {
  const TElementFamily* family = AsElementFamily(control);
  return family && family->GetCanAlert();
}

bool MustPackHorizontally(TPageForm* window) {
  return MustPack(window, true);
}
bool MustPackVertically(TPageForm* window) {
  return MustPack(window, false);
}
bool PackSelectionHorizontally(TPageForm* window) {
  return Pack(window, true);
}
bool PackSelectionVertically(TPageForm* window) {
  return Pack(window, false);
}

// --- the commands ---------------------------------------------------------------------------------

void AlignSelectedElements(int kind) {
  TPageForm* window = LayoutWindow();
  if (!window) return;
  TUndoGroup group(window->PageModel(), kAlignGroup);
  const QList<QWidget*> selection = window->PageDesigner()->Selection();
  // Equal spacing needs at least two controls under one parent. The check comes before painting is
  // switched off, so a refused selection leaves the window untouched.
  if (kind == akSpaceHorizontallyEqually || kind == akSpaceVerticallyEqually) {
    if (selection.size() < 2) return;
    QWidget* parent = selection.first() ? selection.first()->parentWidget() : nullptr;
    for (QWidget* w : selection)
      if (!w || !w->parentWidget() || w->parentWidget() != parent) return;
  }
  TEDesignController* factory = window->DesignHelper();
  window->setUpdatesEnabled(false);
  // Runs on every way out, also when the helper throws; otherwise the window would stay frozen. It
  // is declared after the undo group and so runs before the group closes.
  const auto unlock = qScopeGuard([window] {
    window->setUpdatesEnabled(true);
    window->RefreshSelectionHandles();
  });
  switch (kind) {
    case akAlignLefts: factory->AlignLefts(selection); break;
    case akAlignRights: factory->AlignRights(selection); break;
    case akAlignHorizontalCentres: factory->AlignHorizontalCentres(selection); break;
    case akCentreInParentHorizontally: factory->CentreInParentHorizontally(selection); break;
    case akSpaceHorizontallyEqually:
      // Packing returns false when there is room, and only then are the gaps made equal. Two
      // controls always count as needing packing, so they end up touching. The packing opens its
      // own undo group inside the align group.
      if (!PackSelectionHorizontally(window)) window->PageDesigner()->SpaceSelection(true, false);
      break;
    case akAlignTops: factory->AlignTops(selection); break;
    case akAlignBottoms: factory->AlignBottoms(selection); break;
    case akAlignVerticalCentres: factory->AlignVerticalCentres(selection); break;
    case akCentreInParentVertically: factory->CentreInParentVertically(selection); break;
    case akSpaceVerticallyEqually:
      if (!PackSelectionVertically(window)) window->PageDesigner()->SpaceSelection(false, true);
      break;
    default: break;
  }
}

void SpaceSelectionHorizontally() {
  Space(true);
}
void SpaceSelectionVertically() {
  Space(false);
}
void EqualizeSelectionWidths() {
  Equalize(true);
}
void EqualizeSelectionHeights() {
  Equalize(false);
}
void SizeSelectionToLeftMost() {
  SizeToMost(TMostEdge::Left);
}
void SizeSelectionToRightMost() {
  SizeToMost(TMostEdge::Right);
}
void SizeSelectionToTopMost() {
  SizeToMost(TMostEdge::Top);
}
void SizeSelectionToBottomMost() {
  SizeToMost(TMostEdge::Bottom);
}

void ToggleSelectionRollUp() {
  TPageForm* window = LayoutWindow();
  if (!window) return;
  TUndoGroup group(window->PageModel(), kRollUpGroup);
  for (QWidget* w : SelectedControls(window)) {
    // Each control is flipped on its own, so a mixed selection stays mixed with the states
    // exchanged. Controls of neither class are passed over.
    if (auto* panel = qobject_cast<TECustomPanel*>(w))
      panel->SetRollup(!panel->RolledUp());
    else if (auto* condition = qobject_cast<TEConditionPanel*>(w))
      condition->SetRollup(!condition->RolledUp());
  }
  window->RefreshSelectionHandles();
}

void ShrinkSelectedContainers() {
  TProjectHandler* controller = ProjectHandler();
  if (!controller || !controller->Project()) return;
  TPageForm* window = LayoutWindow();
  if (!window || SelectionCount(window) == 0) return;
  QList<QWidget*> candidates;
  for (QWidget* w : SelectedControls(window))
    if (!IsMarkerControl(w) && !ChildControls(w).isEmpty()) candidates.append(w);
  // An outer container is measured by the bounds of its children, so nested ones must have their
  // final size first.
  OrderInnerContainersFirst(candidates);
  for (QWidget* container : candidates) {
    int maxRight = 0, maxBottom = 0;
    bool counted = false;
    for (QWidget* child : ChildControls(container)) {
      // Markers and controls without the alert flag do not hold the container open, so it may end
      // up smaller than they need.
      if (IsMarkerControl(child) || !GetControlCanAlert(child)) continue;
      counted = true;
      maxRight = std::max(maxRight, Right(child));
      maxBottom = std::max(maxBottom, Bottom(child));
    }
    const QRect b = ControlBounds(container);
    // A container with no counted child keeps its size instead of collapsing to its border. One
    // whose size equals the farthest child edges in both directions is skipped as well.
    if (!counted || !((maxRight != 0 && maxRight != b.width()) || (maxBottom != 0 && maxBottom != b.height())))
      continue;
    const TElementFamily* family = AsElementFamily(container);
    const int border = family ? family->BorderWidth() : 0;
    // The top left corner stays and the border is added on both sides. Farthest child edges of 120
    // and 80 with a border of 2 give 124 by 84.
    SetControlBounds(container, QRect(b.x(), b.y(), maxRight + 2 * border, maxBottom + 2 * border));
  }
}

}  // namespace qx
