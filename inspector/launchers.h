#pragma once
// What the value-dialog launchers of the binding share with their callers:
// the page skeletons offered for an empty layout value and the caption text
// the data-source picker shows.

#include <string>

namespace qx {

// The window caption of the data-source picker, set before it opens.
std::string& DatasourcePickerCaption();

}  // namespace qx
