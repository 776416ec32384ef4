#pragma once
// The program-wide start-up steps that the studio runs once, before the path
// organizer and the main window exist, and the studio's own screen cursors.

#include <QCursor>

namespace qx {

constexpr int crHandPointer = 8080;
constexpr int crInsertPaletteElement = 8008;

// One of the studio's own cursors; the default arrow before start-up and for other ids.
QCursor ScreenCursor(int id);
void RegisterScreenCursor(int id, const QCursor& cursor);
bool IsScreenCursorRegistered(int id);

// Each step by itself; a failing step is skipped without a message.
void InitProjectSubUtils();
void DoneProjectSubUtils();

}  // namespace qx
