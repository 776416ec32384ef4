#pragma once
// What the page model calls of the design-time control that shows an element
// in an open page window. The page element simulators implement it; the
// controller creates the control and binds it to the element, and the two
// point at each other until the controller detaches them.

namespace qx {

class TElementControl {
public:
  virtual ~TElementControl() = default;

  // Frees the control. Its destroying event takes the element it shows out
  // of its page: afterwards the element is no longer among its owner's live
  // children (it is destroyed, or kept in the model marked deleted). The
  // undo history relies on that to take back an insertion.
  virtual void FreeControl() = 0;
};

}  // namespace qx
