#pragma once
// The format bar's element commands: Bold to Strikeout, the four text
// alignments, the font name, size and style combos, the three colour combos
// and the border width, each forwarded to the project controller unless
// the update counter that guards it is raised (the program itself is then
// writing the controls).

#include <string>
#include <vector>

class QMenu;
class QWidget;

namespace qx {

class TMainForm;
class TMainActions;
class TMainFormCommands;

void InstallFormatBarCommands(TMainForm* form, TMainFormCommands* commands);
// The combos of the format bar, once the window made its toolbars.
void ConnectFormatBarControls(TMainForm* form, TMainFormCommands* commands);
// The colour combos keep their 17 standard entries and get the user's custom colours.
void FillColorCombos(TMainActions& actions, const std::vector<std::string>& customColors);
// The designer context menu's "Format" sub-menu: Bold, Italic, Underline and
// the left, centre and right alignments.
QMenu* MakeDesignerFormatMenu(TMainForm* form, QWidget* parent);

}  // namespace qx
