#pragma once
// What the insertion of a library component into a page shares with the
// windows above the page model: where the page window last dropped something,
// the controller's editor for one property, the inspector's flag that lets
// the data-source picker take the only source, and the main window's request
// to undo an insertion whose names clash. The page window, the controller,
// the inspector and the main window set and read these; the controller
// installs the editor. Tests install fakes.

#include <functional>

namespace qx {

class TBaseElement;
class TProperty;

// The coordinates of the last drop on a page, set by the page window's drop
// handler before the dropped components are inserted.
struct TDropPosition {
  int X = 0;
  int Y = 0;
};
TDropPosition& DropPosition();

struct TInsertionServices {
  // Opens the value editor of one property of an element; does nothing for an
  // element outside the open project. Without one no editor opens.
  std::function<void(TBaseElement* element, TProperty* property)> RunPropertyEditor;
};
void SetInsertionServices(TInsertionServices services);
const TInsertionServices& InsertionServices();

// True while an inserted element's lookup properties are being edited: the
// data-source picker then takes the only data source without asking.
bool InsertionLookupMode();
void SetInsertionLookupMode(bool on);

// Set when an insertion left names that clash in their scope; the main
// window clears it at its next action update and undoes the insertion.
bool UndoRequested();
void SetUndoRequested(bool on);

}  // namespace qx
