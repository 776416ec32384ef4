#pragma once
// The Align and Size commands on the controls selected in the active page
// window: the ten align and equal-spacing kinds, spacing with a chosen gap,
// equal widths and heights, stretching edges to the outermost control,
// rolling containers up and down and shrinking them to their content. They
// move and size the element controls; the binding carries the new bounds
// into the page model, each command inside one undo group of the page.
//
// A command does nothing without an active page window with a page in
// design mode.

#include <QList>

class QWidget;

namespace qx {

class TPageForm;

// The ten kinds of AlignSelectedElements.
enum TAlignKind : int {
  akAlignLefts = 0,
  akAlignRights = 1,
  akAlignHorizontalCentres = 2,
  akCentreInParentHorizontally = 3,
  akSpaceHorizontallyEqually = 4,
  akAlignTops = 5,
  akAlignBottoms = 6,
  akAlignVerticalCentres = 7,
  akCentreInParentVertically = 8,
  akSpaceVerticallyEqually = 9,
};

void AlignSelectedElements(int kind);

// Whether equal spacing of the selection would need negative gaps (always
// for exactly two controls), so that the controls are packed instead.
bool MustPackHorizontally(TPageForm* window);
bool MustPackVertically(TPageForm* window);
// Side by side without gaps in left (top) edge order; false when they need no packing.
bool PackSelectionHorizontally(TPageForm* window);
bool PackSelectionVertically(TPageForm* window);

// Asks the gap in "Space..." and places the controls left to right (top to bottom).
void SpaceSelectionHorizontally();
void SpaceSelectionVertically();
// Every control takes the width (height) of the control selected last.
void EqualizeSelectionWidths();
void EqualizeSelectionHeights();
// The named edge of every control of the first one's parent moves to the
// outermost such edge; the opposite edge stays.
void SizeSelectionToLeftMost();
void SizeSelectionToRightMost();
void SizeSelectionToTopMost();
void SizeSelectionToBottomMost();
// Each selected container and condition panel rolls up or down by its own state.
void ToggleSelectionRollUp();
// Selected containers fit around their children.
void ShrinkSelectedContainers();

// Stable exchange sorts: equal keys keep the selection order.
void SortControlsByLeft(QList<QWidget*>& list);
void SortControlsByTop(QList<QWidget*>& list);
void SortControlsByRightDesc(QList<QWidget*>& list);
void SortControlsByBottomDesc(QList<QWidget*>& list);
// Containers inside other listed containers come first.
void OrderInnerContainersFirst(QList<QWidget*>& list);
// The CanAlert flag of an element control of any family; false for others.
bool GetControlCanAlert(const QWidget* control);

}  // namespace qx
