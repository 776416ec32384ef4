#pragma once
// File values of the inspector: how a chosen or typed path becomes its stored
// form (project or library notation, or relative to the file that holds the
// property) and how a stored path is shown; and the texts the binding builds
// for its host: the caption of the inspected element, the path caption of a
// property and the help references. No widgets here.

#include <string>

namespace qx {

class TOMNode;
class TProperty;

// 7 file, 8 xfile, 36 imgfile, 37 designimage, 50 path.
bool IsFileTypeCode(int code);
// 8 and 50 may point outside the project and library folders.
bool MayLieOutside(int code);

// The value a file dialog starts from: the absolute file of a file value
// without a drive, else the stored value; empty without a property.
std::string GetInitialFileName(TProperty* property);

// The file that relative values of the inspected node are relative to: the
// file holding the node when it lies in an element placed from a component
// definition (FromComponent set), else the page's file. Empty without one,
// and for a selection of several elements.
std::string GetHolderBase(TOMNode* node, bool& fromComponent);

// The "Invalid file" message for a path outside the project and library.
void ShowInvalidFileMessage(const std::string& path);

// Files chosen in the dialogs of codes 7, 36 and 37: false (after the
// message) when the file lies outside the project and the library.
bool ChosenFileToValue(TOMNode* node, const std::string& chosen, std::string& value);
// Paths chosen in the dialogs of codes 8 and 50: the form written first.
std::string ChosenPathToValue(const std::string& chosen);
// An in-place edit of a file-type row: the text to write.
std::string TypedFileValue(TOMNode* node, int code, const std::string& text);
// The form in which a file value is shown (and stored after the folder and
// external-file dialogs); the stored value when nothing applies or a
// conversion fails, with the message when ShowErrors is set.
std::string NormalizeFileValue(TOMNode* node, TProperty* property, bool showErrors);

// --- captions and help ---------------------------------------------------------------

// "<file> : <kind>", ": <kind>" without a file.
std::string GetInspectorCaption(TOMNode* node, int kind);
// "<page file> : <element>/<property>.<sub>", walking up from the property.
std::string GetPropertyPathCaption(TProperty* property);
// The element's help file (":*?*:" and its bookmark), else "topic::" and its "shbm".
std::string GetElementHelpTopic(TOMNode* node);
// The help of a property row: the element's existing help file, else the
// first "shbm" up from the property.
std::string GetPropertyHelpTopic(TProperty* property);

}  // namespace qx
