#pragma once
// Helpers on windows, controls and the explorer trees, the program-wide
// colours of the in-house controls, and the text search of find and replace.

#include <QColor>
#include <QModelIndex>
#include <QRect>
#include <QString>
#include <string>

#include "foundation/colorutils.h"

class QAction;
class QKeySequence;
class QMdiSubWindow;
class QObject;
class QPainter;
class QStyleOptionViewItem;
class QTreeView;
class QWidget;

namespace qx {

// --- program-wide colours ---------------------------------------------------

// The mouse-over colour of the in-house buttons (initially the button face);
// the four colours are ignored.
TColor GetButtonHoverColor(TColor c1 = clNone, TColor c2 = clNone, TColor c3 = clNone, TColor c4 = clNone);
// Set by the main window from its colour scheme.
void SetButtonHoverColor(TColor color);
// Every dialog calls it right after GetButtonHoverColor; it does nothing.
void EmptyThemeHook();

// The colours of the in-house caption panels.
TColor ActiveCaptionColor();
TColor InactiveCaptionColor();
// Whether the desktop draws gradient captions: no desktop here says so.
bool ReadGradientCaptionsSetting();
void UpdateCaptionColors();

// A colour value for Qt: system colours come from the application's palette.
QColor ColorToQColor(TColor color);
// The RGB value ($00BBGGRR) of a Qt colour; an invalid colour gives clNone.
TColor QColorToColor(const QColor& color);
// Makes ColorToRGB of the core read system colours from the application's palette.
void InstallPaletteSystemColors();

// --- captions that Qt shows ------------------------------------------------

// Qt takes an "&" of an action's or menu's text as a mnemonic. A caption that
// holds a single "&" (not "&&") gets its first one doubled, so it is shown.
QString ShowSingleAmpersand(const QString& caption);
// Text made of names or paths (pages, files, commands, browsers) as a menu
// caption: every "&" is shown.
QString LiteralMenuText(const QString& text);

// --- forms, controls and windows --------------------------------------------

// The widget is one of the application's top-level windows (it may be hidden).
// Only the address is compared, so a pointer to a closed form is safe to pass.
bool IsLiveForm(const QWidget* control);
bool IsFormShowing(const QWidget* form);
bool FormHasFocus(const QWidget* form);
bool HasFocusWithin(const QWidget* control);
// An application-wide event filter also sees the objects of the browser
// engine, whose classes carry no run-time type information; this asks
// whether an object is a widget without the type check a sanitized build
// makes on every member call (which fails on those objects).
bool IsWidgetObject(const QObject* object);
// Ownership is the parent chain of the objects.
bool OwnsComponent(const QObject* owner, const QObject* component);
// The control is the parent itself or lies anywhere below it.
bool ContainsControl(const QWidget* parent, const QWidget* control);
bool IsChildOf(const QWidget* parent, const QWidget* control);
// Below the parent at any depth; the parent itself does not count.
bool ContainsControlDeep(const QWidget* parent, const QWidget* control);
void RefreshControlTree(QWidget* control);
// Whether the widget itself lets updates through; a parent's lock does not
// count. What a lock must give back: restoring updatesEnabled() would make a
// parent's passing lock the widget's own for good.
bool OwnUpdatesEnabled(const QWidget* control);
// Fonts of children that do not take their parent's font and are given in
// pixels are scaled from 96 dots per inch to the screen's; point sizes are
// already independent of the screen.
void ScaleChildFonts(QWidget* control);

// Moves (never resizes) Rect into the work area of its screen; WorkArea is
// that screen without the desktop's panels.
void KeepRectOnScreen(QRect& rect, QRect& workArea);
// 0 bottom, 1 left, 2 right, 3 top: where the desktop's panel takes room
// from the primary screen; 0 when none does.
int GetTaskbarEdge();
// Other programs' windows cannot be restacked from here: always false.
bool SetTaskbarBehind(bool behind);
void HideCaption(QWidget* form);
void ShowCaption(QWidget* form);
QRect GetNormalBounds(const QWidget* form);
void SetWindowTopMost(QWidget* window, bool onTop);
// The sunken client edge of a frame; other widgets have none.
void SetClientEdge(QWidget* window, bool on);
bool IsActionEnabledAndVisible(const QAction* action);
// Sends the key of a shortcut to the focused widget as if it had been typed.
void SendShortCutToFocus(const QKeySequence& shortCut);

// The node lies in the chain that starts after Owner and follows Next.
template <class Node, class NextFn>
bool IsInNodeChain(const Node* node, const Node* owner, NextFn next) {
  if (!node || !owner || node == owner) return false;
  for (const Node* n = next(owner); n; n = next(n))
    if (n == node) return true;
  return false;
}

// A child window's own menu carries Qt's keys (Ctrl+W, Ctrl+F4 and more); beside the
// main window's actions on the same keys Qt fires neither, so the menu keeps no keys.
void DropSystemMenuShortcuts(QMdiSubWindow* window);

// --- explorer trees -----------------------------------------------------------

// A live descendant of Parent (of any node when Parent is invalid).
bool IsTreeNodeUnder(const QModelIndex& parent, const QModelIndex& node);
// The node still belongs to the tree's model.
bool IsTreeListNode(const QTreeView* tree, const QModelIndex& node);
bool IsLiveTreeNode(const QPersistentModelIndex& node);
// The cell painting of the explorer trees: the cell in the tree's colour,
// then a caption box as wide as the text plus 7 pixels in the selection
// colours (inactive ones without focus) or the given cell and text colours.
void DrawTreeNodeText(QPainter* painter, const QStyleOptionViewItem& option, const QString& text,
                      const QColor& cellColor = QColor(), const QColor& textColor = QColor());

// --- text search ----------------------------------------------------------------

// 1-based position of Find in Text, 0 when there is none.
int FindTextPos(const std::string& find, const std::string& text, bool matchCase, bool wholeWord, bool forward);

}  // namespace qx
