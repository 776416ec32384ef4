#pragma once
// The editor's own small helpers over foundation: the extension rule of its
// file types, the file stamp that notices changes made by other programs, the
// hover colour of its buttons, bringing its window to the front, and its three
// kinds of message box.
//
// Everything else the editor needs of this kind is foundation's and is used
// from there: file tests (CanOpenFile, IsFileWritable, IsReadOnlyFile),
// backslash and path helpers, GetLongFileName, SplitFirstToken,
// FindInSearchPath, the program version, CreateQXMessageDialog and the folder
// watcher TQXDirectoryWatch.

#include <cstdint>
#include <string>

#include "foundation/projectutils.h"
#include "foundation/vocabulary.h"
#include "uikit/filefinder.h"

class QString;
class QWidget;

namespace qx {

class TEPosSaver;

// Not empty, no blank, a dot only as the first character, and none of
// \ / : * ? " < > |.
bool IsValidExtension(const std::string& text);

// A file's directory entry as last seen: time (packed date and time of the
// last write), size, attributes and name; equal by SameSearchRec.
using TFileStamp = TSearchRec;
// Attribute bits of a stamp: the UI kit's directory-entry bits (faReadOnly,
// faHidden, faDirectory).
// The entry of a file or folder (studio notation); a cleared stamp when there is none.
TFileStamp FileStampOf(const std::string& fileName);

// A system colour with dr, dg and db added to red, green and blue, each at most 255.
TColor ShiftSysColor(int sysColorIndex, int dr, int dg, int db);
// The mouse-over colour of the editor's buttons, from the highlight colour.
// Screens here show every 24-bit colour, so no nearest-colour step follows.
TColor EditorButtonHoverColor();

// Restores a minimised window, raises and activates it; whether it is the
// active window now.
bool ForceForegroundWindow(QWidget* window);

// A position saver for a window in its section of the editor's position file;
// the window is centred on the screen while the file has no such section.
TEPosSaver* AttachPosSaver(QWidget* form, const std::string& section);

// The editor's message boxes: notes "Information" with OK, errors "Error"
// with OK, questions "Confirm" with Yes and No (true for Yes).
// The application's title ("Quillon Editor", with the active document while
// there is one). Kept here, not as Qt's display name: the platform would
// append that to the caption of every window and dialog.
const std::string& ApplicationTitle();
// A caption holding a path, shortened in the middle of the path (never at
// its end, where the file's name is) when the window's title bar would cut it.
QString ElidedCaption(const QWidget& window, const std::string& caption);
void SetApplicationTitle(const std::string& title);

// Gives memory freed by a large document back to the system; the allocator
// would otherwise keep it for the process.
void ReleaseFreedMemory();

void ShowInformationMessage(const std::string& message);
void ShowErrorMessage(const std::string& message);
bool ConfirmMessage(const std::string& message);

}  // namespace qx
