/*
 * Chooses a picture from the button's state, composes the whole face off-screen and copies it to
 * the widget. The picture set and the button point at each other: a setter in the set asks the
 * button's ShownBitmap what is on screen and repaints if its change shows. The mouse handlers
 * record a left press and call update, and drawContent later combines that flag with focus and
 * hover. Two overrides settle which sibling buttons give up or take over the default role.
 */
#include "uikit/ambrelbmpbutton.h"

#include <QMouseEvent>
#include <QPainter>

#include "foundation/gui/winutils.h"
#include "uikit/bitmaps.h"

namespace qx {

// --- TAmbrelBmpButtonBitmaps ------------------------------------------------------

void TAmbrelBmpButtonBitmaps::assign(QImage& held, const QImage& v) {
  held = v;
  // ShownBitmap returns the address of one of the four members, so comparing it with &held tells
  // whether this slot is on screen. A picture for another state is stored without a repaint.
  if (button_ && button_->ShownBitmap() == &held) button_->update();
}

void TAmbrelBmpButtonBitmaps::SetTransparent(bool v) {
  if (v == transparent_) return;
  transparent_ = v;
  if (button_ && button_->UseBitmaps()) button_->update();
}

// --- TAmbrelBmpButton ----------------------------------------------------------------

TAmbrelBmpButton::TAmbrelBmpButton(QWidget* parent)
    : TAmbrelCustomButton(parent, cl3DDkShadow), bitmaps_(std::make_unique<TAmbrelBmpButtonBitmaps>(this)) {}

TAmbrelBmpButton::~TAmbrelBmpButton() = default;

void TAmbrelBmpButton::SetUseBitmaps(bool v) {
  if (v == useBitmaps_) return;
  useBitmaps_ = v;
  update();
}

void TAmbrelBmpButton::SetFocusRectColor(TColor v) {
  if (v == focusRectColor_) return;
  focusRectColor_ = v;
  if (hasFocus()) update();
}

// An empty picture in the matching slot is returned as it is, with no fallback to Bitmap;
// drawContent then draws the text alone.
const QImage* TAmbrelBmpButton::ShownBitmap() const {
  if (!useBitmaps_) return nullptr;
  if (!isEnabled()) return &bitmaps_->DisabledBmp();
  if (hasFocus()) return &bitmaps_->FocusedBmp();
  if (Default()) return &bitmaps_->DefaultBmp();
  return &bitmaps_->Bitmap();
}

bool TAmbrelBmpButton::DialogChar(const QString& typed) {
  const QString accel = AccelChar();
  // The whole typed text must equal the mnemonic, ignoring case. A button that cannot take the
  // focus declines, and false is returned without a click.
  if (accel.isEmpty() || typed.compare(accel, Qt::CaseInsensitive) != 0 || !CanFocus()) return false;
  click();
  return true;
}

void TAmbrelBmpButton::ResetSiblingDefaults() {
  QWidget* parent = parentWidget();
  if (!parent) return;
  // Covers the parent's direct children. The own kind is tested first, because it would also pass
  // the QPushButton cast; other TAmbrelCustomButton kinds are left as they are.
  for (QObject* child : parent->children()) {
    if (auto* same = qobject_cast<TAmbrelBmpButton*>(child)) {
      if (same != this) same->SetDefault(false);
    } else if (auto* plain = qobject_cast<QPushButton*>(child); plain && !qobject_cast<TAmbrelCustomButton*>(child)) {
      plain->setDefault(false);
    }
  }
}

bool TAmbrelBmpButton::YieldsDefaultTo(const QWidget* focused) const {
  // Standard push buttons and its own kind; a TAmbrelButton is not one of them.
  return qobject_cast<const QPushButton*>(focused) && !qobject_cast<const TAmbrelButton*>(focused);
}

void TAmbrelBmpButton::mousePressEvent(QMouseEvent* e) {
  // Any mouse button takes the focus, as drawContent shows the pressed look only on a focused
  // button.
  setFocus(Qt::MouseFocusReason);
  if (e->button() == Qt::LeftButton) {
    mousePressed_ = true;
    update();
  }
  QPushButton::mousePressEvent(e);
}

void TAmbrelBmpButton::mouseReleaseEvent(QMouseEvent* e) {
  if (e->button() == Qt::LeftButton && mousePressed_) {
    mousePressed_ = false;
    update();
  }
  QPushButton::mouseReleaseEvent(e);
}

void TAmbrelBmpButton::DrawButton(QPainter& p) {
  // Drawn whole into the off-screen picture, then copied in one step.
  if (offscreen_.size() != size()) offscreen_ = QPixmap(size());
  // A button without width or height gives a null pixmap, which cannot be painted on.
  if (offscreen_.isNull()) return;
  {
    QPainter off(&offscreen_);
    drawContent(off);
  }
  p.drawPixmap(0, 0, offscreen_);
}

void TAmbrelBmpButton::drawContent(QPainter& p) {
  const QRect client = rect();
  const bool hot = mouseInside_;
  const bool focused = hasFocus();
  const bool enabled = isEnabled();
  // A held mouse press shows only while the pointer is inside; the space key counts wherever the
  // pointer is.
  const bool pressed = focused && ((mousePressed_ && hot) || spacePressed_);

  QColor fontColor = FontColor();
  if (hot && enabled)
    fontColor = ColorToQColor(MouseEnterFontColor());
  else if (focused && enabled)
    fontColor = ColorToQColor(FocusFontColor());
  else if (!enabled)
    fontColor = ColorToQColor(clGrayText);
  p.setFont(font());
  p.setPen(fontColor);

  p.fillRect(client, ColorToQColor(Flat() && (focused || hot) ? MouseEnterColor() : Color()));

  QImage glyph;
  if (const QImage* shown = ShownBitmap(); shown && !shown->isNull()) {
    // Cut first, so the transparent colour comes from the bottom-left pixel of the part that is
    // drawn.
    glyph = CutTo(*shown, width(), height());
    if (Bitmaps().Transparent()) glyph = WithoutColor(glyph, TransparentColorOf(glyph));
  }

  const int flags = Qt::AlignCenter | Qt::TextSingleLine | Qt::TextShowMnemonic;
  // The text is centred, so growing the rectangle by 2 moves it by 1 pixel.
  const int widen = pressed ? (Flat() ? 1 : 2) : 0;
  QRect textRect = client.adjusted(0, 0, widen, widen);
  if (!glyph.isNull()) {
    const QSize extent = fontMetrics().size(Qt::TextSingleLine | Qt::TextShowMnemonic, text());
    const int k = pressed ? 2 : 1;
    // Picture, gap and text are centred as one block: width 100, text 40 and picture 16 give (100
    // - 60) / 2 + 1 = 21.
    const int x = (client.width() - (extent.width() + glyph.width() + 4)) / 2 + k;
    const int y = (client.height() - extent.height()) / 2 + k;
    p.drawImage(x, y, glyph);
    // With those numbers the text is centred between 18 and 99 and starts at 39, two pixels after
    // the picture ends.
    textRect.setLeft(client.left() + glyph.width() + 2);
  }
  p.drawText(textRect, flags, text());

  QRect r = client;
  const QColor highlight = ColorToQColor(clBtnHighlight), dkShadow = ColorToQColor(cl3DDkShadow);
  const QColor light = ColorToQColor(cl3DLight), shadow = ColorToQColor(clBtnShadow);
  const QColor frame = ColorToQColor(DefaultFrameColor());
  if (pressed) {
    DrawOutlineRect(&p, r, frame);
    if (!Flat()) DrawOutlineRect(&p, r.adjusted(1, 1, -1, -1), shadow);
  } else if (enabled && (focused || Default())) {
    DrawOutlineRect(&p, r, frame);
    if (!Flat()) {
      r.adjust(1, 1, -1, -1);
      DrawFrame3D(&p, r, highlight, 1, dkShadow);
      r.adjust(1, 1, -1, -1);
      DrawFrame3D(&p, r, light, 1, shadow);
    }
  } else if (Flat()) {
    DrawOutlineRect(&p, r, shadow);
  } else {
    DrawFrame3D(&p, r, highlight, 1, dkShadow);
    r.adjust(1, 1, -1, -1);
    DrawFrame3D(&p, r, light, 1, shadow);
  }

  if (focused && FocusRect()) DrawOutlineRect(&p, client.adjusted(4, 4, -4, -4), ColorToQColor(focusRectColor_));
}

}  // namespace qx
