#pragma once
// Small parts of the value dialogs beside their shared conventions
// (inspector/dialogconventions.h): centring, the on-screen rule and the hover
// colour for the palette, which keeps no position of its own, and the
// dialogs' buttons.

#include <QStyle>
#include <initializer_list>
#include <string>

class QWidget;

namespace qx {

class TAmbrelBmpButton;
class TAmbrelButton;
class TAmbrelCustomButton;

// Top-left at ((screen width - width) / 2, (screen height - height) / 2).
void CentreOnScreen(QWidget* form);
// A top within 30 pixels of the screen's bottom becomes screen height - 100,
// a left within 50 pixels of its right edge screen width - 100.
void KeepFormReachable(QWidget* form);
void ApplyButtonHoverColor(std::initializer_list<TAmbrelCustomButton*> buttons);

// The dialogs' flat OK and Cancel buttons, 60 x 22.
TAmbrelButton* MakeDialogButton(QWidget* parent, const char* name, const char* caption, int modalResult);
// A flat 24 x 22 button showing a standard icon, with a hint.
TAmbrelBmpButton* MakeIconButton(QWidget* parent, const char* name, const QString& hint, QStyle::StandardPixmap icon);

}  // namespace qx
