#pragma once
// The format commands of the main window that ask for a value in a dialog:
// the custom-colour buttons of the three colour combos of the format bar,
// which open the shared colour palette under the button, and the background
// picture of the target element, chosen in the picture chooser. The dialogs
// are reached through TFormatDialogs, so that the shared dialogs can be put
// in place of the stand-ins and tests can answer for them.

#include <QPoint>
#include <functional>
#include <optional>
#include <string>

#include "foundation/colorutils.h"

class QComboBox;
class QToolButton;
class QWidget;

namespace qx {

class TBaseElement;
class TMainForm;
class TMainFormCommands;
class TProperty;

// What the picture chooser is told before it opens.
struct TPictureChooserRequest {
  std::string SiteFolder;  // the site's file name without folder ("Shop.qxsi")
  int GroupKind = 8;       // the side-bar group of the picture kind
  std::string Filter;
  int SideBarItem = 0;  // 1 when the current file lies in the library
  std::string Caption = "Open";
  std::string FileName;  // preset; empty when the current file does not exist
};

struct TFormatDialogs {
  // The "Color Palette" with its "Auto:" palette, starting from Color. TopRight
  // is the screen point its right edge and top go to; none centres it on the
  // screen. Caller is the window it was opened for, set while it is open.
  // True after OK, with Color the chosen one (clNone for "Auto").
  std::function<bool(TColor& color, std::optional<QPoint> topRight, QWidget* caller)> ColorPalette;
  // The picture chooser; true after OK with Chosen the file in drive form.
  std::function<bool(const TPictureChooserRequest& request, std::string& chosen)> ChoosePicture;
};

// The dialogs in use: the stand-ins until others are put in their place.
TFormatDialogs& FormatDialogs();
// The stand-ins: the studio's colour dialog and its file dialog.
TFormatDialogs StandardFormatDialogs();

// The filter of the picture chooser, as the studio offers it.
extern const char* const kBackgroundPictureFilter;

// Where the palette opens for a button: its right edge at the button's right
// edge, its top one pixel below the button; none for a button not on screen.
std::optional<QPoint> PaletteAnchor(const QWidget* button);
// The colour a colour combo shows: its text as a colour, clNone for
// "Automatic" and for text that is no colour.
TColor ComboColor(const QComboBox* combo);
// The combo takes Color: the item of its HTML name, appended after the others
// when the combo has none; the change reaches the combo's listeners.
void SetComboColor(QComboBox* combo, TColor color);
// The custom-colour button of a colour combo of the format bar ("FontColor",
// "BackgroundColor", "BorderColor"), or nil.
QToolButton* CustomColorButton(TMainForm* form, const std::string& combo);

// The background picture (actBkgroundPicture) of Target: the "source" of an
// image or action element, else the "image" of its "background". The chosen
// file becomes the value in project or library notation, relative to the file
// that holds the target; a file outside both keeps the old value after the
// message. Answers the property that was offered, nil when the target has none.
TProperty* ChooseBackgroundPicture(TBaseElement* target);

// Adds the custom-colour buttons and the handler of the background picture.
void InstallFormatDialogCommands(TMainForm* form, TMainFormCommands* commands);

}  // namespace qx
