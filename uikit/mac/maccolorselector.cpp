/*
 * Shows one selected colour as a swatch with an optional caption, in one of five looks chosen by
 * the style. The setters ignore unchanged values, store the new one, rebuild the cached caption
 * where it depends on the value and request a repaint. Painting never computes the caption: it
 * reads the cached text through GetPaintCaption, so a new setting that affects the text must also
 * call UpdateCaption. The mouse handlers maintain the pressed flag that the looks draw from, and
 * leave the selected colour alone.
 */
#include "uikit/mac/maccolorselector.h"

#include <QFontMetrics>
#include <QPainter>

#include "foundation/gui/winutils.h"

namespace qx {

namespace {

// Colours are stored with red in the lowest byte, so 0x0000FF is red and 0xFF0000 is blue. System
// colours are kept as their identifiers, not as the RGB value they currently stand for.
struct NamedColor {
  TColor color;
  const char* name;
};

// The class library's colour identifier table, without "cl".
constexpr NamedColor kNamedColors[] = {
    {0x000000, "Black"},
    {0x000080, "Maroon"},
    {0x008000, "Green"},
    {0x008080, "Olive"},
    {0x800000, "Navy"},
    {0x800080, "Purple"},
    {0x808000, "Teal"},
    {0x808080, "Gray"},
    {0xC0C0C0, "Silver"},
    {0x0000FF, "Red"},
    {0x00FF00, "Lime"},
    {0x00FFFF, "Yellow"},
    {0xFF0000, "Blue"},
    {0xFF00FF, "Fuchsia"},
    {0xFFFF00, "Aqua"},
    {0xFFFFFF, "White"},
    {SystemColor(COLOR_SCROLLBAR), "ScrollBar"},
    {SystemColor(COLOR_BACKGROUND), "Background"},
    {SystemColor(COLOR_ACTIVECAPTION), "ActiveCaption"},
    {SystemColor(COLOR_INACTIVECAPTION), "InactiveCaption"},
    {SystemColor(COLOR_MENU), "Menu"},
    {SystemColor(COLOR_WINDOW), "Window"},
    {SystemColor(COLOR_WINDOWFRAME), "WindowFrame"},
    {SystemColor(COLOR_MENUTEXT), "MenuText"},
    {SystemColor(COLOR_WINDOWTEXT), "WindowText"},
    {SystemColor(COLOR_CAPTIONTEXT), "CaptionText"},
    {SystemColor(COLOR_ACTIVEBORDER), "ActiveBorder"},
    {SystemColor(COLOR_INACTIVEBORDER), "InactiveBorder"},
    {SystemColor(COLOR_APPWORKSPACE), "AppWorkSpace"},
    {SystemColor(COLOR_HIGHLIGHT), "Highlight"},
    {SystemColor(COLOR_HIGHLIGHTTEXT), "HighlightText"},
    {SystemColor(COLOR_BTNFACE), "BtnFace"},
    {SystemColor(COLOR_BTNSHADOW), "BtnShadow"},
    {SystemColor(COLOR_GRAYTEXT), "GrayText"},
    {SystemColor(COLOR_BTNTEXT), "BtnText"},
    {SystemColor(COLOR_INACTIVECAPTIONTEXT), "InactiveCaptionText"},
    {SystemColor(COLOR_BTNHIGHLIGHT), "BtnHighlight"},
    {SystemColor(COLOR_3DDKSHADOW), "3DDkShadow"},
    {SystemColor(COLOR_3DLIGHT), "3DLight"},
    {SystemColor(COLOR_INFOTEXT), "InfoText"},
    {SystemColor(COLOR_INFOBK), "InfoBk"},
};
// Stops the build when an entry is added or lost without the count being changed too.
static_assert(std::size(kNamedColors) == 41);

constexpr TColor clHighlightText = SystemColor(COLOR_HIGHLIGHTTEXT);

// Swatches beside a caption keep to this width.
constexpr int kCaptionSwatch = 32;

// Insets can leave nothing of a very small control; such rectangles are skipped.
void fill(QPainter& canvas, const TmacRect& r, TColor color) {
  if (!r.IsEmpty()) canvas.fillRect(r.ToQRect(), ColorToQColor(color));
}

// Takes the rectangle by reference and leaves it one pixel smaller on each side, so two calls in a
// row draw an outer and an inner ring. A caller that needs the original must copy it first.
void frame(QPainter& canvas, TmacRect& r, TColor topLeft, TColor bottomRight) {
  DrawRoundFrame(&canvas, r, topLeft, bottomRight, 1, 0);
}

TmacRect inset(TmacRect r, int dx, int dy) {
  r.Inflate(-dx, -dy);
  return r;
}

}  // namespace

// Compares the stored value without resolving system colours: clWindow yields "Window" even where
// it looks white, while 0xFFFFFF yields "White". An unlisted colour gives an empty string, which
// UpdateCaption takes as the sign to write hexadecimal.
QString NamedColorCaption(TColor color) {
  for (const NamedColor& c : kNamedColors)
    if (c.color == color) return QString::fromLatin1(c.name);
  return {};
}

TmacColorSelector::TmacColorSelector(QWidget* parent) : TmacCustomControl(parent) {
  resize(85, 23);
  SetColor(clWindow);
}

void TmacColorSelector::DoChange() {
  if (OnChange) OnChange(this);
}

void TmacColorSelector::SetSelectedColor(TColor v) {
  if (v == selectedColor_) return;
  selectedColor_ = v;
  // The caption is rebuilt before the notification, so an OnChange handler already finds the new
  // colour and its text. Because an equal value returns early, a handler may set the same colour
  // again without recursing.
  UpdateCaption();
  update();
  DoChange();
}

void TmacColorSelector::SetShowCaption(bool v) {
  if (v == showCaption_) return;
  showCaption_ = v;
  UpdateCaption();
  update();
}

void TmacColorSelector::SetShowFocus(bool v) {
  if (v == showFocus_) return;
  showFocus_ = v;
  update();
}

void TmacColorSelector::SetStyle(TmacCSelectorStyle v) {
  if (v == style_) return;
  style_ = v;
  update();
}

void TmacColorSelector::SetAutomaticColor(TColor v) {
  if (v == automaticColor_) return;
  // Must be asked before automaticColor_ changes, since afterwards the old selection would no
  // longer match. A selection that was automatic then follows the new colour; OnChange is not
  // raised for this.
  const bool selected = AutomaticSelected();
  automaticColor_ = v;
  if (selected) selectedColor_ = v;
  UpdateCaption();
  update();
}

QString TmacColorSelector::AutomaticCaption() const {
  return automaticCaption_.isEmpty() ? QStringLiteral("( Auto )") : automaticCaption_;
}

void TmacColorSelector::SetUseAutomaticColor(bool v) {
  if (v == useAutomaticColor_) return;
  useAutomaticColor_ = v;
  // The switch matters only while the selected colour equals the automatic one; otherwise caption
  // and picture stay as they are.
  if (selectedColor_ == automaticColor_) {
    UpdateCaption();
    update();
  }
}

void TmacColorSelector::SetShowAutomaticCaption(bool v) {
  if (v == showAutomaticCaption_) return;
  showAutomaticCaption_ = v;
  // The caption depends on it as well; a stale one would name the wrong colour.
  UpdateCaption();
  if (AutomaticSelected()) update();
}

void TmacColorSelector::SetNoneColor(TColor v) {
  if (v == noneColor_) return;
  noneColor_ = v;
  // The replacement colour shows only while clNone is selected.
  if (selectedColor_ == clNone) update();
}

QString TmacColorSelector::GetAutomaticCaption() const {
  return AutomaticCaption();
}

// The automatic caption takes precedence over the colour's name, and the name over the hexadecimal
// form. With both captions switched off the text is cleared and OnGetCaption is not asked.
void TmacColorSelector::UpdateCaption() {
  if (!showCaption_ && !showAutomaticCaption_) {
    colorCaption_.clear();
    return;
  }
  if (showAutomaticCaption_ && AutomaticSelected()) {
    colorCaption_ = GetAutomaticCaption();
  } else if (showCaption_) {
    colorCaption_ = NamedColorCaption(selectedColor_);
    if (colorCaption_.isEmpty()) {
      // Resolves a system colour to real RGB before its bytes are taken apart. The text puts red
      // first, unlike the stored value: 0x123456 becomes "#563412".
      const TColor rgb = ColorToRGB(selectedColor_);
      colorCaption_ = QString::asprintf("#%.2X%.2X%.2X", GetRValue(rgb), GetGValue(rgb), GetBValue(rgb));
    }
  } else {
    colorCaption_.clear();
  }
  // The handler receives the finished text by reference and may replace it; it also runs when the
  // last branch has just cleared the text.
  if (OnGetCaption) OnGetCaption(this, colorCaption_);
}

QString TmacColorSelector::GetPaintCaption() const {
  const bool automatic = AutomaticSelected();
  // With the automatic colour selected only showAutomaticCaption_ lets the text through; for other
  // colours only showCaption_ does. The cached text may therefore be filled and still not be
  // painted.
  if ((showAutomaticCaption_ && automatic) || (showCaption_ && !automatic)) return colorCaption_;
  return {};
}

// --- mouse -----------------------------------------------------------------------------------

void TmacColorSelector::MouseCaptureDown(TMouseButton button, TShiftState shift, int x, int y) {
  TmacCustomControl::MouseCaptureDown(button, shift, x, y);
  if (button == mbLeft) {
    leftPressed_ = true;
    update();
  }
  // Runs after the pressed flag is set, so the handler sees the control as pressed.
  if (OnMouseDown) OnMouseDown(this, button, shift, x, y);
}

void TmacColorSelector::MouseCaptureUp(TMouseButton button, TShiftState shift, int x, int y) {
  // The flag is cleared before the base class and OnMouseUp run, so both find the button released.
  if (button == mbLeft && leftPressed_) {
    leftPressed_ = false;
    update();
  }
  TmacCustomControl::MouseCaptureUp(button, shift, x, y);
  if (OnMouseUp) OnMouseUp(this, button, shift, x, y);
}

void TmacColorSelector::MouseEnter() {
  TmacCustomControl::MouseEnter();
  // Entering or leaving changes the picture only for a held button or in the Office look, which
  // highlights under the mouse; other cases save the repaint.
  if (leftPressed_ || style_ == mcssOffice2kCombo) update();
}

void TmacColorSelector::MouseLeave() {
  TmacCustomControl::MouseLeave();
  if (leftPressed_ || style_ == mcssOffice2kCombo) update();
}

void TmacColorSelector::CancelCapture() {
  // A cancelled capture brings no normal release, so without this the control would stay drawn as
  // pressed.
  leftPressed_ = false;
  TmacCustomControl::CancelCapture();
  update();
}

// --- painting ------------------------------------------------------------------------------

void TmacColorSelector::Paint(QPainter& canvas) {
  switch (style_) {
    case mcssButton: PaintButton(canvas); break;
    case mcssCombo: PaintCombo(canvas); break;
    case mcssMac: PaintMac(canvas); break;
    case mcssOffice2kCombo: PaintOffice2kCombo(canvas); break;
    case mcssPopupButton: PaintPopupButton(canvas); break;
  }
}

// Returns the swatch's full rectangle, after any shortening but before the frames shrink it, so
// the caller can place the caption beside its right edge. An inner colour of clNone means a single
// frame.
TmacRect TmacColorSelector::paintSwatch(QPainter& canvas, TmacRect swatch, TColor outer, TColor inner, bool limit) {
  // The swatch gives up room only when there is a caption to paint; without one it keeps the full
  // width.
  if (limit && !GetPaintCaption().isEmpty()) swatch.Right = std::min(swatch.Right, swatch.Left + kCaptionSwatch);
  const TmacRect whole = swatch;
  fill(canvas, swatch, DisplayColor());
  frame(canvas, swatch, outer, outer);
  if (inner != clNone) frame(canvas, swatch, inner, inner);
  return whole;
}

void TmacColorSelector::paintCaption(QPainter& canvas, const TmacRect& rect) {
  const QString text = GetPaintCaption();
  if (text.isEmpty() || rect.IsEmpty()) return;
  canvas.save();
  canvas.setFont(font());
  canvas.setPen(FontColor());
  // Text too long for the rectangle is cut with an ellipsis instead of running under the arrow or
  // border.
  const QString shown = QFontMetrics(font()).elidedText(text, Qt::ElideRight, rect.Width());
  canvas.drawText(rect.ToQRect(), Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, shown);
  canvas.restore();
}

// Takes a copy of the rectangle, since frame would shrink the caller's.
void TmacColorSelector::paintFocus(QPainter& canvas, TmacRect rect) {
  if (showFocus_ && hasFocus()) frame(canvas, rect, clHighlight, clHighlight);
}

void TmacColorSelector::PaintButton(QPainter& canvas) {
  const TmacRect client = ClientRect();
  const bool down = IsPressed();
  fill(canvas, client, clBtnFace);
  TmacRect swatch = inset(client, 5, 4);
  if (down) swatch.Offset(1, 1);
  // In a control 85 pixels wide the swatch starts as 5 to 80. With a caption it ends at 37 and the
  // text runs from 43 to 82.
  swatch = paintSwatch(canvas, swatch, cl3DDkShadow, clBtnHighlight, true);
  TmacRect text = inset(client, 3, 3);
  text.Left = swatch.Right + 6;
  paintCaption(canvas, text);
  paintFocus(canvas, inset(client, 2, 2));
  TmacRect r = client;
  if (down) {
    frame(canvas, r, clBtnShadow, clBtnHighlight);
    frame(canvas, r, cl3DDkShadow, clBtnFace);
  } else {
    frame(canvas, r, clBtnHighlight, cl3DDkShadow);
    frame(canvas, r, clBtnFace, clBtnShadow);
  }
}

void TmacColorSelector::PaintCombo(QPainter& canvas) {
  const TmacRect client = ClientRect();
  const bool down = IsPressed();
  fill(canvas, client, Color());
  TmacRect swatch = inset(client, 5, 5);
  // Keeps the swatch clear of the drop-down button: at 85 pixels wide it ends at 64, while the
  // button covers 67 to 83.
  swatch.Right -= 16;
  swatch = paintSwatch(canvas, swatch, clWindowFrame, clWindow, true);
  TmacRect text = inset(client, 3, 3);
  text.Left = swatch.Right + 6;
  text.Right -= 18;
  paintCaption(canvas, text);
  TmacRect button = inset(client, 2, 2);
  button.Left = button.Right - 16;
  fill(canvas, button, clBtnFace);
  QPoint tip((button.Left + button.Right) / 2, (button.Top + button.Bottom) / 2 + 2);
  if (down) tip += QPoint(1, 1);
  DrawThumbDown(&canvas, tip, 6, 3, TmacThumbStyle::mtsMac, 0x000000);
  // The pressed button gets one flat dark ring in place of the raised double one, and its arrow
  // moves by a pixel.
  if (down) {
    frame(canvas, button, cl3DDkShadow, cl3DDkShadow);
  } else {
    frame(canvas, button, clBtnHighlight, cl3DDkShadow);
    frame(canvas, button, clBtnFace, clBtnShadow);
  }
  TmacRect focus = inset(client, 3, 3);
  // Ends the focus ring one pixel before the button, at 66 for a width of 85.
  focus.Right -= 16;
  paintFocus(canvas, focus);
  TmacRect r = client;
  frame(canvas, r, clBtnShadow, clBtnHighlight);
  frame(canvas, r, cl3DDkShadow, clBtnFace);
}

void TmacColorSelector::PaintMac(QPainter& canvas) {
  const TmacRect client = ClientRect();
  const bool down = IsPressed();
  fill(canvas, client, clBtnFace);
  TmacRect swatch = inset(client, 2, 2);
  // The colour first covers the whole face; a caption panel and the arrow corner are then painted
  // over it, so this order must stay.
  fill(canvas, swatch, DisplayColor());
  frame(canvas, swatch, clBtnShadow, clBtnHighlight);
  if (!GetPaintCaption().isEmpty()) {
    // One pixel further in than the swatch, so the panel leaves the swatch's frame intact. The
    // colour stays visible to the left of the panel.
    TmacRect area = inset(client, 3, 3);
    area.Left += kCaptionSwatch;
    fill(canvas, area, clBtnFace);
    TmacRect text = area;
    text.Left += 4;
    text.Right -= 10;
    paintCaption(canvas, text);
  }
  const int w = client.Right, h = client.Bottom;
  // A 10 by 8 pixel notch in the bottom right corner for the arrow. The caption stops short of it,
  // and the outer frame is drawn later, over its right and bottom edges.
  const TmacRect corner{w - 10, h - 8, w, h};
  fill(canvas, corner, clBtnFace);
  DrawThumbDown(&canvas, {w - 5, h - 4}, 4, 2, TmacThumbStyle::mtsMac, 0x000000);
  CanvasLine(&canvas, {corner.Left, corner.Top}, {corner.Right - 2, corner.Top}, clBtnHighlight);
  CanvasLine(&canvas, {corner.Left, corner.Top}, {corner.Left, corner.Bottom - 3}, clBtnHighlight);
  TmacRect r = client;
  if (down)
    frame(canvas, r, clBtnShadow, clBtnHighlight);
  else
    frame(canvas, r, clBtnHighlight, clBtnShadow);
  paintFocus(canvas, inset(client, 1, 1));
}

void TmacColorSelector::PaintOffice2kCombo(QPainter& canvas) {
  const TmacRect client = ClientRect();
  // Uses the raw flag and not IsPressed, so the highlight stays while the button is held and the
  // mouse has moved off. Only pressed and hot together give the down colour.
  const bool pressed = leftPressed_, hot = Hot();
  const bool active = pressed || hot;
  fill(canvas, client, clWindow);
  TmacRect swatch = inset(client, 2, 2);
  swatch.Right -= 13;
  swatch = paintSwatch(canvas, swatch, clBtnShadow, clNone, true);
  TmacRect text = inset(client, 3, 3);
  text.Left = swatch.Right + 6;
  text.Right -= 15;
  paintCaption(canvas, text);
  const TColor edge = active ? clHighlight : clWindow;
  TmacRect button = inset(client, 1, 1);
  button.Left = button.Right - 12;
  TColor face = GetXPFaceColor();
  if (pressed && hot)
    face = GetXPDownColor();
  else if (active)
    face = GetXPHotColor();
  fill(canvas, button, face);
  const QPoint tip((button.Left + button.Right) / 2, (button.Top + button.Bottom) / 2 + 2);
  DrawThumbDown(&canvas, tip, 4, 2, TmacThumbStyle::mtsMac, pressed && hot ? clHighlightText : clWindowText);
  if (active) {
    // Pushes the top and bottom of the ring outside the control: in a height of 23 the button's 1
    // to 22 becomes -1 to 24. Only the upright lines remain, and the border drawn below closes the
    // shape.
    button.Inflate(1, 2);
    frame(canvas, button, edge, edge);
  }
  TmacRect r = client;
  const TColor outer = active ? edge : clBtnFace;
  frame(canvas, r, outer, outer);
}

void TmacColorSelector::PaintPopupButton(QPainter& canvas) {
  const TmacRect client = ClientRect();
  const bool down = IsPressed();
  fill(canvas, client, clBtnFace);
  TmacRect swatch = inset(client, 5, 4);
  swatch.Right -= 14;
  if (down) swatch.Offset(1, 1);
  swatch = paintSwatch(canvas, swatch, clWindowFrame, clWindow, true);
  TmacRect text = inset(client, 3, 3);
  text.Left = swatch.Right + 6;
  text.Right -= 16;
  paintCaption(canvas, text);
  TmacRect arrowBox = inset(client, 2, 2);
  arrowBox.Left = arrowBox.Right - 22;
  // The arrow sits 4 pixels right of the box's centre: for a width of 85 the box is 61 to 83 and
  // the tip lies at 76, clear of the text, which ends at 66.
  QPoint tip((arrowBox.Left + arrowBox.Right) / 2 + 4, (arrowBox.Top + arrowBox.Bottom) / 2 + 2);
  if (down) tip += QPoint(1, 1);
  DrawThumbDown(&canvas, tip, 6, 3, TmacThumbStyle::mtsMac, 0x000000);
  TmacRect r = client;
  if (down) {
    frame(canvas, r, clBtnShadow, clBtnHighlight);
    frame(canvas, r, cl3DDkShadow, clBtnFace);
  } else {
    frame(canvas, r, clBtnHighlight, cl3DDkShadow);
    frame(canvas, r, clBtnFace, clBtnShadow);
  }
  paintFocus(canvas, inset(client, 2, 2));
}

}  // namespace qx
