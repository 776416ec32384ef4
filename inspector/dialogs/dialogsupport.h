#pragma once
// What the value dialogs share: their geometry in positions.ini under a
// section of their own (centred on the screen while that section is missing),
// the rule that keeps a window from opening off the bottom or right edge, and
// the hover colour of their buttons.

#include <QStyle>
#include <initializer_list>
#include <string>

class QWidget;

namespace qx {

class TAmbrelBmpButton;
class TAmbrelButton;
class TAmbrelCustomButton;
class TEPosSaver;

// A saver owned by Form that reads and writes Section of positions.ini; a
// missing section sets SectionMissing.
TEPosSaver* MakeDialogPosSaver(QWidget* form, const std::string& section, bool& sectionMissing);
// Top-left at ((screen width - width) / 2, (screen height - height) / 2).
void CentreOnScreen(QWidget* form);
// A top within 30 pixels of the screen's bottom becomes screen height - 100,
// a left within 50 pixels of its right edge screen width - 100.
void KeepDialogOnScreen(QWidget* form);
void ApplyButtonHoverColor(std::initializer_list<TAmbrelCustomButton*> buttons);

// The dialogs' flat OK and Cancel buttons, 60 x 22.
TAmbrelButton* MakeDialogButton(QWidget* parent, const char* name, const char* caption, int modalResult);
// A flat 24 x 22 button showing a standard icon, with a hint.
TAmbrelBmpButton* MakeIconButton(QWidget* parent, const char* name, const QString& hint, QStyle::StandardPixmap icon);

}  // namespace qx
