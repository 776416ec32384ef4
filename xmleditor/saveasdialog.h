#pragma once
// The editor's save dialog: a file dialog with a list of the five encodings
// below the file name. Tests put a runner of their own in its place.

#include <functional>
#include <string>

class QWidget;

namespace qx {

// The list's rows, in choice-index order.
extern const char* const EncodingChoiceNames[5];

struct TSaveAsRequest {
  std::string Title = "Save As";
  std::string Filter;      // "description|mask|..."
  std::string DefaultExt;  // without the dot
  std::string InitialDir;  // empty: the dialog's own choice
  std::string FileName;    // in: the proposed name without folder; out: the chosen file
  int EncodingIndex = 0;   // in and out
};

using TSaveAsDialogRunner = std::function<bool(QWidget* owner, TSaveAsRequest& request)>;

// Runs the installed runner, else the dialog. True on OK.
bool RunSaveAsDialog(QWidget* owner, TSaveAsRequest& request);
// Installs a runner (none: the dialog again); answers the previous one.
TSaveAsDialogRunner SetSaveAsDialogRunner(TSaveAsDialogRunner runner);

}  // namespace qx
