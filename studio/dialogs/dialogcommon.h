#pragma once
// What the studio's own dialogs share: their position saver in positions.ini
// with the centring of a dialog that has no saved place, keeping a dialog
// reachable on the screen, the help-context marker that lets F1 find a
// dialog's bookmark, the keyboard scheme of the list dialogs, the colour
// swatch cell, and the colour palette they open.

#include <QObject>
#include <QPoint>
#include <functional>
#include <optional>
#include <string>

#include "foundation/vocabulary.h"

class QPainter;
class QRect;
class QColor;
class QToolButton;
class QTreeWidget;
class QWidget;

namespace qx {

class TAmbrelButton;
class TEPosSaver;

// Runs a step whose failure must not stop the dialog; the failure goes to the event log.
void RunLogged(const std::function<void()>& step);

// The dynamic property that carries a window's help context number; 1 is
// the marker that makes F1 look the window's object name up among the bookmarks.
inline constexpr const char* kHelpContextProperty = "HelpContext";
void SetHelpContextMarker(QWidget* dialog);

// A position saver for the dialog's section of positions.ini; SectionMissing
// is raised when the section is not there (the dialog is then centred on its
// next show). The dialog saves through it when it is done.
TEPosSaver* AttachPositionSaver(QWidget* dialog, const std::string& section, bool* sectionMissing);

// At a show: centred on the screen when Centre is set (then cleared); then,
// when the screen is less high than the top + 30, the top becomes the screen
// height - 100, and when it is less wide than the left + 50, the left becomes
// the screen width - 100.
void PlaceDialogOnShow(QWidget* dialog, bool* centre);

// A dialog's OK or Cancel button (75 x 25) with its modal result, and a flat
// speed button of a list dialog with its hint.
TAmbrelButton* MakeSettingsButton(QWidget* parent, const char* name, const char* caption, int modalResult);
QToolButton* MakeSpeedButton(QWidget* parent, const char* hint, int standardIcon);

// Buttons of a dialog take the application's hover colour.
void SetHoverColor(std::initializer_list<TAmbrelButton*> buttons);

// The list dialogs' keys: Insert adds, Space edits, with Ctrl alone Home,
// End, Up and Down move the focused row and Delete removes it; a double
// click edits. Empty members do nothing.
class TListDialogKeys : public QObject {
public:
  TListDialogKeys(QTreeWidget* list);

  std::function<void()> Add, Edit, Remove, MoveTop, MoveEnd, MoveUp, MoveDown;
  // What a double click does when it is not Edit.
  std::function<void()> DoubleClick;

protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
};

// A cell drawn as a colour: a 20-pixel swatch one pixel inside the cell,
// framed in black and filled with the colour, followed 2 pixels to its right
// by "#RRGGBB" in Foreground.
void DrawColorSwatchCell(QPainter* painter, const QRect& cell, TColor color, const QColor& foreground);
// The "..." button face at the right end of a cell, as wide as the cell is high.
QRect EllipsisButtonRect(const QRect& cell);
void DrawEllipsisButton(QPainter* painter, const QRect& cell);

// "Open" for a program: it lists the executable files, under "Executable
// files" (programs here carry no extension of their own), and remembers its
// folder like the other file dialogs. File is in studio notation.
bool ChooseExecutableFile(QWidget* owner, const std::string& initialDir, std::string& file);
// The program of an application text: without surrounding blanks, one leading
// double quote (and the blanks after it) dropped, up to the next double quote.
std::string ProgramOfCommandLine(const std::string& application);
// A program chosen through Choose for an application text (as shown), starting
// in the folder of the program the text names when that folder exists; false
// when none was chosen.
bool ChooseProgramFor(const std::string& application,
                      const std::function<bool(const std::string& initialDir, std::string& file)>& choose,
                      std::string& chosen);

// The shared colour palette as these dialogs open it: seeded with Color,
// at a screen point (its top-left corner there) or centred, with the custom
// colour list shown or hidden, Caller being the dialog that opened it. True
// on OK, with Color the chosen one.
struct TPaletteRequest {
  QWidget* Caller = nullptr;
  std::optional<QPoint> At;
  bool CustomColorsVisible = true;
};
using TColorPaletteRunner = std::function<bool(TColor& color, const TPaletteRequest& request)>;
// The runner the dialogs call; the program's palette unless a test puts another in.
TColorPaletteRunner& ColorPaletteRunner();

}  // namespace qx
