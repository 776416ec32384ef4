#pragma once
// What the value-dialog launchers of the binding share with their callers:
// the page skeletons offered for an empty layout value and the caption text
// the data-source picker shows.

#include <string>

namespace qx {

// Nine lines joined by CRLF, no final line break.
extern const char* const kHtmlLayoutTemplate;
// Eighteen lines joined by CRLF, no final line break.
extern const char* const kXslLayoutTemplate;

// The window caption of the data-source picker, set before it opens.
std::string& DatasourcePickerCaption();

}  // namespace qx
