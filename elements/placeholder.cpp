/*
 * Gives a family of small boxes one size rule, one paint routine and a property holder that
 * forwards to its control. A request for a new size ends in SetBounds, which drops the wanted
 * width and height and uses sizeByRule, so a setter that changes an input of that rule can hand
 * the old bounds back. Swatch colour and swatch flag live in the control; the holder owns just the
 * anchors and reaches the rest through a raw pointer. HTMLAttributes() stays null until the
 * subclass constructor has called SetAttributes.
 */
#include "elements/placeholder.h"

#include <QPainter>
#include <QResizeEvent>
#include <algorithm>

#include "elements/elementmap.h"
#include "elements/formcontrolrules.h"
#include "elements/placeholderbitmaps.h"
#include "uikit/bitmaps.h"

namespace qx {

QX_DECLARE_ELEMENT_CLASS(TEScriptControl);
QX_DECLARE_ELEMENT_CLASS(TEDummyControl);
QX_DECLARE_ELEMENT_CLASS(TEXSLControl);
QX_DECLARE_ELEMENT_CLASS(TEXSLTemplateControl);
QX_DECLARE_ELEMENT_CLASS(TECSSControl);

// --- holders --------------------------------------------------------------------------

TPlaceholderHTMLAttributes::TPlaceholderHTMLAttributes(TECustomPlaceholderControl* control)
    : control_(control), anchors_(std::make_unique<TEAnchors>(control)) {}

TPlaceholderHTMLAttributes::~TPlaceholderHTMLAttributes() = default;

// A holder without a control answers clNone, the same value a new control starts with.
TColor TPlaceholderHTMLAttributes::BgColor() const {
  return control_ ? control_->BackColor() : clNone;
}

void TPlaceholderHTMLAttributes::SetBgColor(TColor v) {
  if (control_) control_->SetBackColor(v);
}

bool TPlaceholderHTMLAttributes::ColorSign() const {
  return control_ && control_->ColorSign();
}

void TPlaceholderHTMLAttributes::SetColorSign(bool v) {
  if (control_) control_->SetColorSign(v);
}

void TPlaceholderHTMLAttributes::Assign(const TPlaceholderHTMLAttributes& source) {
  if (&source == this) return;
  anchors_->Assign(*source.Anchors());
  // The setters do the work, so the target resizes and repaints itself. While its swatch is off, a
  // new colour causes no repaint; it shows once SetColorSign turns the swatch on.
  SetBgColor(source.BgColor());
  SetColorSign(source.ColorSign());
}

// --- the control ------------------------------------------------------------------------

TECustomPlaceholderControl::TECustomPlaceholderControl(QWidget* parent, const char* iconName, bool flatAllowed)
    : TECustomControl(parent), iconName_(iconName), flatAllowed_(flatAllowed) {
  const QRect r = BoundsRect();
  // The 20 x 20 has no effect, because SetBounds works the size out itself. In a constructor the
  // call reaches this class's override, and the default member values are already in place.
  SetBounds(r.x(), r.y(), 20, 20);
  SetParentColor(false);
  SetColor(clWhite);
  // The controller later replaces the whole byte from the element's rules.
  SetDesignFlags(DesignFlags() | dfSizeLocked);
  // The result is dropped on purpose: the call puts the icon into the shared cache before the
  // first paint.
  Icon();
  // A placeholder never shows an alert.
  SetCanAlert(false);
}

TECustomPlaceholderControl::~TECustomPlaceholderControl() = default;

void TECustomPlaceholderControl::SetAttributes(std::unique_ptr<TPlaceholderHTMLAttributes> attributes) {
  // The old holder is destroyed here, so a pointer taken earlier from HTMLAttributes() becomes
  // invalid.
  attributes_ = std::move(attributes);
}

void TECustomPlaceholderControl::SetHTMLAttributes(const TPlaceholderHTMLAttributes& v) {
  if (attributes_) attributes_->Assign(v);
}

const QImage& TECustomPlaceholderControl::Icon() const {
  return ElementResourceBitmap(iconName_);
}

// The border counts on both sides, the flat look adds one pixel each way and the swatch widens the
// box by 6. With the default 20 x 20, a border of 1, no flat look and the swatch on, the result is
// 28 x 22.
QSize TECustomPlaceholderControl::sizeByRule() const {
  const int bw = BorderWidth();
  const int flat = GetShowFlat() ? 1 : 0;
  return QSize(defWidth_ + 2 * bw + flat + (colorSign_ ? 6 : 0), defHeight_ + 2 * bw + flat);
}

void TECustomPlaceholderControl::SetBounds(int left, int top, int /*width*/, int /*height*/) {
  const QSize s = sizeByRule();
  TECustomControl::SetBounds(left, top, s.width(), s.height());
}

void TECustomPlaceholderControl::resizeEvent(QResizeEvent* e) {
  TECustomControl::resizeEvent(e);
  // SetBounds below can raise another resize event; the flag stops that one here instead of
  // letting the two call each other.
  if (resizing_) return;
  // The user can never give a placeholder another size.
  resizing_ = true;
  const QRect r = BoundsRect();
  SetBounds(r.x(), r.y(), r.width(), r.height());
  resizing_ = false;
}

void TECustomPlaceholderControl::SetDefWidth(int v) {
  // Values outside 12 to 100 are pulled to the nearer limit: 5 becomes 12 and 300 becomes 100.
  defWidth_ = std::clamp(v, 12, 100);
  const QRect r = BoundsRect();
  if (defWidth_ != r.width()) SetBounds(r.x(), r.y(), r.width(), r.height());
  update();
}

void TECustomPlaceholderControl::SetDefHeight(int v) {
  defHeight_ = std::clamp(v, 12, 100);
  const QRect r = BoundsRect();
  if (defHeight_ != r.height()) SetBounds(r.x(), r.y(), r.width(), r.height());
  update();
}

void TECustomPlaceholderControl::SetColorSign(bool v) {
  if (v == colorSign_) return;
  colorSign_ = v;
  const QRect r = BoundsRect();
  // The flag must be set before this call, since sizeByRule reads it to add or drop the 6 pixels.
  SetBounds(r.x(), r.y(), r.width(), r.height());
  update();
}

void TECustomPlaceholderControl::SetBackColor(TColor v) {
  if (v == backColor_) return;
  backColor_ = v;
  // The colour is visible in the swatch alone, so without one there is nothing to redraw.
  if (colorSign_) update();
}

void TECustomPlaceholderControl::SetShowFlat(bool value) {
  // A member that doesn't allow the flat look turns a request for it into false. The bounds are
  // then set again because the size rule depends on GetShowFlat().
  TECustomControl::SetShowFlat(flatAllowed_ ? value : false);
  const QRect r = BoundsRect();
  SetBounds(r.x(), r.y(), r.width(), r.height());
}

void TECustomPlaceholderControl::Paint(QPainter& painter) {
  const QRect client = ClientRect().translated(ClientOrigin());
  // The field is white whatever GetColor() says; that colour can appear only in the swatch.
  painter.fillRect(client, QColor(255, 255, 255));
  const QImage* picture = DesignImage();
  // A design image (an element's icon on its fuchsia field) is drawn without the
  // colour of its bottom-left pixel; the member's own icon is stored without it.
  QImage clear;
  if (picture && !picture->isNull()) {
    // The result is kept in a variable outside this block because picture points at it until
    // drawImage.
    clear = WithoutColor(*picture, TransparentColorOf(*picture));
    picture = &clear;
  } else {
    picture = &Icon();
  }
  const int s = colorSign_ ? 6 : 0;
  if (!picture->isNull()) {
    int x = s + (client.width() - s - picture->width()) / 2;
    // Keeps the icon off the swatch in a narrow box. In a client 18 wide, a 14-pixel icon would
    // start at 6 + (18 - 6 - 14) / 2 = 5, so it is moved to 8.
    if (colorSign_) x = std::max(x, 8);
    const int y = (client.height() - picture->height()) / 2;
    painter.drawImage(client.x() + x, client.y() + y, *picture);
  }
  if (colorSign_) {
    QRect swatch = client.adjusted(2, 2, -2, -2);
    // Starting at 2 with at most 5 pixels, the swatch ends at column 6, one short of the icon's
    // smallest x of 8.
    swatch.setWidth(std::min(swatch.width(), 5));
    if (!swatch.isEmpty()) {
      // The element's own back colour comes first, then the control's colour, then white.
      TColor fill = backColor_ != clNone ? backColor_ : GetColor();
      if (fill == clNone) fill = clWhite;
      FillRect(painter, swatch, fill);
      QRect frame = swatch;
      Frame3D(painter, frame, clSilver, clSilver);
    }
  }
}

// --- the members ------------------------------------------------------------------------

TECustomScriptControl::TECustomScriptControl(QWidget* parent)
    : TECustomPlaceholderControl(parent, "SMALL_SCRIPTICON", false) {
  SetAttributes(std::make_unique<TScriptHTMLAttributes>(this));
}

TECustomDummyControl::TECustomDummyControl(QWidget* parent)
    : TECustomPlaceholderControl(parent, "SMALL_DUMMYICON", false) {
  SetAttributes(std::make_unique<TDummyHTMLAttributes>(this));
}

// The icon name must match a name in ElementResourceBitmap exactly; an unknown one yields a null
// image, and Paint then leaves the box without an icon.
TECustomXSLControl::TECustomXSLControl(QWidget* parent) : TECustomPlaceholderControl(parent, "SMALL_XSLICON", false) {
  SetAttributes(std::make_unique<TXSLHTMLAttributes>(this));
}

TECustomXSLTemplateControl::TECustomXSLTemplateControl(QWidget* parent)
    : TECustomPlaceholderControl(parent, "SMALL_XSLTEMPLATEICON", true) {
  // Passing true for flatAllowed makes this the one member whose box can grow by the flat pixel.
  SetAttributes(std::make_unique<TXSLTempHTMLAttributes>(this));
}

TECustomCSSControl::TECustomCSSControl(QWidget* parent) : TECustomPlaceholderControl(parent, "SMALL_CSSICON", false) {
  SetAttributes(std::make_unique<TCSSHTMLAttributes>(this));
}

}  // namespace qx
