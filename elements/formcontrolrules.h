#pragma once
// Small rules that the attribute holders and the sizing of the form-control
// simulators share: the line box height of one row of form controls, the
// checks of TabIndex and VAlign texts, the words of Align, the kinds of a
// push button and the colour trick that ends ParentColor.

#include <QColor>
#include <QRect>
#include <QString>
#include <QWidget>

#include "foundation/colorutils.h"
#include "uikit/controltypes.h"

class QFont;
class QImage;
class QPainter;

namespace qx {

// The height of one row of buttons, boxes and inputs for a character height h:
// (h - 1) + max(9, (h - 1) div 2) + 2 x the border width.
int FormLineBoxHeight(int charHeight, int borderWidth);
// The font's cell height as the platform measures it (ascent + descent).
int FontCellHeight(const QFont& font);

// The height of a standard single-line edit control for the font (the
// system border height is 1 here; the new-style control has the 3-D look).
int FormEditHeight(const QFont& font, bool ctl3D, int borderWidth);
inline constexpr int kSystemBorderHeight = 1;
inline constexpr int kSystemBorderWidth = 1;
inline constexpr int kSystemEdgeWidth = 2;
inline constexpr int kSystemDialogFrame = 3;
// SM_CXHSCROLL and SM_CYHSCROLL of the platform's classic metrics.
inline constexpr int kScrollBarWidth = 16;
inline constexpr int kScrollArrowHeight = 16;

// TabIndex: blank clears; an integer 0 to 32767 is kept as written, blanks
// included; anything else keeps the old value. Answers whether Stored changed.
bool ApplyTabIndexText(const QString& text, QString& stored);

// "center" gives centred, "right" right-aligned, "left", "justify" and
// anything else left-aligned (trimmed, case-insensitive).
TAlignment AlignmentFromWord(const QString& word);
QString AlignmentWord(TAlignment alignment);

// VAlign of the text element: one of "baseline", "bottom", "middle", "top"
// (trimmed, case-insensitive) is stored as written; anything else is ignored.
bool ApplyVAlignText(const QString& text, QString& stored);

// The default caption of a button kind ("Normal", "Reset", "Submit"), empty for another kind.
QString ButtonKindCaption(const QString& kind);
bool IsButtonKind(const QString& kind);

// A colour next to C that differs from it, so that setting C afterwards ends
// ParentColor even when the colour stays the same.
TColor NeighbourColor(TColor color);

// The dock word of a control's align ("none" without a control) and back.
QString DockWordOf(const QWidget* control);
void SetDockWord(QWidget* control, const QString& word);

// A studio path (or a native one) of a file that exists.
bool PictureFileExists(const QString& path);
// Reads a picture file; false (Image untouched) when it cannot be read. A
// GIF gives its first frame, so animations show still.
bool LoadPictureFile(const QString& path, QImage& image);

// The control has a window (the class library's handle): shown at least once.
inline bool HasWindow(const QWidget* w) {
  return w && w->testAttribute(Qt::WA_WState_Created);
}

// The colour of the control's parent (an element's Color, else its palette's
// window colour); Fallback without a parent.
TColor ParentColorOf(const QWidget* control, TColor fallback);

// A colour value for painting (system colours from the palette; clNone as
// black, the graphics layer's reading of that value).
QColor PaintColor(TColor color);

// The class library's Frame3D: a one-pixel frame, TopLeft on the top and left
// edges and BottomRight on the others; R then shrinks by 1 on every side.
void Frame3D(QPainter& painter, QRect& r, TColor topLeft, TColor bottomRight);
// Fills R with a colour.
void FillRect(QPainter& painter, const QRect& r, TColor color);

// Single-line text drawing of the simulators (no prefix processing).
enum TTextPlace { tpLeft = 0, tpRight = 1, tpCenter = 2 };
void DrawLineText(QPainter& painter, const QRect& r, const QString& text, int horizontal, bool vCenter, TColor color);

}  // namespace qx
