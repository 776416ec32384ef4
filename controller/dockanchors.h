#pragma once
// Anchors and docking of the target element, and the "Hyperlink..." command
// of elements that are not rich text. The commands themselves are members
// of TProjectHandler; these are the rules they share with the main window.

#include <functional>
#include <string>

namespace qx {

class TBaseElement;
class TProperty;

// The anchors a dock kind gives (bit 1 left, 2 top, 4 right, 8 bottom):
// none 3, top 7, bottom 13, left 11, right 14, client 15.
int DockAnchorTable(int dock);
// The kind of a "dock" word; anything but a side or "client" is none.
int DockKindOfWord(const std::string& word);
const char* DockWordOfKind(int dock);
// The sides a dock definition's "options" offer: left, top, right, bottom,
// client, each when its word occurs anywhere in the text.
void DockSidesOffered(const std::string& options, bool offered[5]);

// The value editor of an element's "href" property; true when it changed the
// value. The inspector's property runner installs it; without one the
// command does nothing.
using THrefEditor = std::function<bool(TBaseElement* element, TProperty* href)>;
void SetElementHrefEditor(THrefEditor editor);
const THrefEditor& ElementHrefEditor();

}  // namespace qx
