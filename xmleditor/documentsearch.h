#pragma once
// Find and replace in a document window, with the search settings the main
// window keeps, and the small texts of find in files.

#include <cstdint>
#include <string>

#include "xmleditor/encodings.h"

namespace qx {

class TChildEditForm;
struct TSearchSettings;

// One run of Find, Find Next or Replace from the caret. The direction "All"
// searches the whole text forward and turns the kept settings into a
// forward search from the caret, so that Find Next goes on from the match.
// A replace asks about every match while the prompt is on.
void SearchDocument(TChildEditForm& document, TSearchSettings& kept, bool replace);

// The size column: the byte count below 1024, else "%d KB" rounded half to even.
std::string FileSizeText(std::int64_t size);
// "Ansi", "Utf-8 without BOM", "Utf-8", "Unicode", "Unicode big endian".
std::string EncodingDisplayName(TEncodingCode code);

}  // namespace qx
