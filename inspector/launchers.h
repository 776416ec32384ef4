#pragma once
// What the value-dialog launchers of the binding share with their callers:
// the page skeletons offered for an empty layout value and the caption text
// the data-source picker shows.

#include <string>

namespace qx {

class TBaseElement;

// The window caption of the data-source picker, set before it opens.
std::string& DatasourcePickerCaption();

// Applies the page's theme again after a theme dialog that did not keep its
// choice, with the page's state bit $8000 set meanwhile (also on an error).
void ReapplyPageTheme(TBaseElement* page, const std::string& theme);

}  // namespace qx
