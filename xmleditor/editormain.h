#pragma once
// The editor program's start and end: it becomes an editor of its own or
// hands its file to the editor that runs, chooses the font of its windows,
// runs the frame window, and on exit lets another editor take over.

#include <QStringList>
#include <string>

class QApplication;

namespace qx {

class TEditorInstance;

// The font of every window and dialog of the editor.
extern std::string UIFontName;
extern int UIFontSize;
// The systems of the old family and the NT line up to XP.
bool UsesClassicUIFont();
// "Tahoma" on those, else "Segoe UI"; size 8.
void ChooseUIFont();

// Takes the instance marks and, when this process is not the first editor and
// Arguments ask for a new window on an existing file, hands the command line
// to the primary editor. True when this process should end now.
bool HandOverToRunningEditor(TEditorInstance& instance, const QStringList& arguments);

// The whole run of the program; answers the exit code.
int RunEditor(QApplication& app);

}  // namespace qx
