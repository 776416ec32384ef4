/*
 * Simulates HTML form controls (button, check box, radio button and label) as painted widgets on a
 * design form. Each control owns an attribute holder, through which HTML properties such as value,
 * caption or checked are read from and written to the control itself. Setters store a value and
 * ask for a repaint, or send the current bounds through SetBounds again so that the size is worked
 * out anew from font, border and fixed sizes. Mouse events set pressed and checked flags, which
 * Paint turns into pixels. The state essEdit rules out selection, so selection handles appear only
 * in other states.
 */
#include "elements/formcontrol.h"

#include <QEnterEvent>
#include <QFontMetrics>
#include <QMouseEvent>
#include <QPainter>
#include <algorithm>

#include "elements/designholder.h"
#include "elements/elementmap.h"
#include "elements/optionlist.h"
#include "elements/textsim.h"

namespace qx {

// These static objects run before main and only declare the classes; creation by name also needs
// RegisterClass. The factory casts the owner to QWidget, so an owner that is no widget gives a
// control without a parent.
QX_DECLARE_ELEMENT_CLASS(TEButtonSim);
QX_DECLARE_ELEMENT_CLASS(TECheckBoxSim);
QX_DECLARE_ELEMENT_CLASS(TERadioButtonSim);
QX_DECLARE_ELEMENT_CLASS(TELabelSim);

// --- holders ----------------------------------------------------------------------------

TFormControlHTMLAttributes::TFormControlHTMLAttributes(QWidget* control, const QString& name)
    : control_(control),
      name_(name),
      anchors_(std::make_unique<TEAnchors>(control)),
      style_(std::make_unique<TFormElementStyleAttributes>(control)) {}

// Defined here, where the types held by the unique_ptr members are complete, as their deletion
// requires.
TFormControlHTMLAttributes::~TFormControlHTMLAttributes() = default;

TButtonHTMLAttributes::TButtonHTMLAttributes(TEButtonSim* control)
    : TFormControlHTMLAttributes(control, QStringLiteral("input")), button_(control) {}

// The caption is the value: the holder keeps no copy, so the two cannot drift apart. Without a
// button the value is empty and setting it does nothing.
QString TButtonHTMLAttributes::Value() const {
  return button_ ? button_->Caption() : QString();
}

void TButtonHTMLAttributes::SetValue(const QString& v) {
  if (button_) button_->SetCaption(v);
}

// Changes the kind and carries the default caption along. A caption that still equals the old
// kind's default becomes the new kind's default; a caption the user typed stays. An unknown kind
// leaves both untouched.
void TButtonHTMLAttributes::SetKind(const QString& v) {
  if (v == kind_) return;
  const QString oldDefault = ButtonKindCaption(kind_);
  const QString kind = v.trimmed();
  if (!IsButtonKind(kind)) return;
  // Must run before kind_ changes hands with its caption: the test is against the default of the
  // kind being left.
  if (button_ && button_->Caption() == oldDefault) button_->SetCaption(ButtonKindCaption(kind));
  kind_ = kind;
}

TCheckHTMLAttributes::TCheckHTMLAttributes(TECheckBoxSim* control, const QString& name, const QString& value,
                                           const QString& kind)
    : TFormControlHTMLAttributes(control, name), check_(control), value_(value), kind_(kind) {}

// The accessors from here to SetBgColor pass straight to the control. Without one, the getters
// answer with fixed defaults (empty caption, caption on the right, unchecked, enabled, clWindow)
// and the setters do nothing.
QString TCheckHTMLAttributes::Caption() const {
  return check_ ? check_->Caption() : QString();
}
void TCheckHTMLAttributes::SetCaption(const QString& v) {
  if (check_) check_->SetCaption(v);
}
TELabelPos TCheckHTMLAttributes::CaptionPos() const {
  return check_ ? check_->CaptionPos() : lpRight;
}
void TCheckHTMLAttributes::SetCaptionPos(TELabelPos v) {
  if (check_) check_->SetCaptionPos(v);
}
bool TCheckHTMLAttributes::Checked() const {
  return check_ && check_->Checked();
}
void TCheckHTMLAttributes::SetChecked(bool v) {
  if (check_) check_->SetChecked(v);
}
bool TCheckHTMLAttributes::Disabled() const {
  return check_ && !check_->isEnabled();
}
void TCheckHTMLAttributes::SetDisabled(bool v) {
  if (check_) check_->setEnabled(!v);
}
TColor TCheckHTMLAttributes::BgColor() const {
  return check_ ? check_->GetColor() : clWindow;
}
void TCheckHTMLAttributes::SetBgColor(TColor v) {
  if (check_) check_->SetColor(v);
}

TCheckBoxHTMLAttributes::TCheckBoxHTMLAttributes(TECheckBoxSim* control)
    : TCheckHTMLAttributes(control, QStringLiteral("C1"), QStringLiteral("ON"), QStringLiteral("checkbox")) {}

TRadioButtonHTMLAttributes::TRadioButtonHTMLAttributes(TERadioButtonSim* control)
    : TCheckHTMLAttributes(control, QStringLiteral("R1"), QStringLiteral("V1"), QStringLiteral("radio")) {}

TLabelHTMLAttributes::TLabelHTMLAttributes(TELabelSim* control)
    : label_(control), style_(std::make_unique<TFormElementStyleAttributes>(control)) {}

TLabelHTMLAttributes::~TLabelHTMLAttributes() = default;

// Asks the labelled control for its id on each call, so a later change of that id shows up here
// without any notification.
QString TLabelHTMLAttributes::Id() const {
  return label_ ? FormControlHtmlId(label_->LabeledTo()) : QString();
}
QString TLabelHTMLAttributes::Value() const {
  return label_ ? label_->Caption() : QString();
}
void TLabelHTMLAttributes::SetValue(const QString& v) {
  if (label_) label_->SetCaption(v);
}

// The id of a control that a label can point at, empty for null or for other widgets. Radio
// buttons need no line of their own, since they derive from TECheckBoxSim and match that cast.
// Keep this list in step with the classes accepted by TELabelSim::SetLabeledTo.
QString FormControlHtmlId(const QWidget* control) {
  if (!control) return {};
  if (auto* f = qobject_cast<const TEButtonSim*>(control)) return f->HTMLAttributes()->Id();
  if (auto* f = qobject_cast<const TECheckBoxSim*>(control)) return f->HTMLAttributes()->Id();
  if (auto* f = qobject_cast<const TEComboBoxSim*>(control)) return f->HTMLAttributes()->Id();
  if (auto* f = qobject_cast<const TEListBoxSim*>(control)) return f->HTMLAttributes()->Id();
  if (auto* f = qobject_cast<const TEEditBoxSim*>(control)) return f->HTMLAttributes()->Id();
  if (auto* f = qobject_cast<const TEMultiEditBoxSim*>(control)) return f->HTMLAttributes()->Id();
  return {};
}

// --- shared simulator -------------------------------------------------------------------

TEFormControlSim::TEFormControlSim(QWidget* parent, TESimState state) : TECustomControl(parent), state_(state) {}

void TEFormControlSim::SetCaption(const QString& v) {
  if (v == caption_) return;
  caption_ = v;
  update();
}

void TEFormControlSim::SetSelected(bool v) {
  // In essEdit a request to select is stored as false, so selected_ cannot become true in that
  // state.
  const bool stored = state_ == essEdit ? false : v;
  if (stored == selected_) return;
  selected_ = stored;
  update();
}

void TEFormControlSim::SetState(TESimState v) {
  state_ = v;
  // Entering essEdit drops an existing selection; otherwise the flag would reappear as handles
  // when the state changes back.
  if (v == essEdit) SetSelected(false);
}

// Feeds the present bounds back into SetBounds so that a control's sizing rule runs again after a
// change of font, caption or fixed size. Position stays as it is. Does nothing while HasWindow is
// false.
void TEFormControlSim::ReapplyBounds() {
  if (!HasWindow(this)) return;
  const QRect r = BoundsRect();
  SetBounds(r.x(), r.y(), r.width(), r.height());
}

int TEFormControlSim::LineBoxHeight() const {
  return FormLineBoxHeight(QFontMetrics(font()).height(), BorderWidth());
}

void TEFormControlSim::DrawSelectionHandles(QPainter& painter, const QRect& r) {
  PaintSelectionHandles(painter, r);
}

void TEFormControlSim::enterEvent(QEnterEvent* e) {
  TECustomControl::enterEvent(e);
  if (OnMouseEnter) OnMouseEnter(this);
}

void TEFormControlSim::leaveEvent(QEvent* e) {
  TECustomControl::leaveEvent(e);
  if (OnMouseLeave) OnMouseLeave(this);
}

void TEFormControlSim::FontChanged() {
  ReapplyBounds();
}

void TEFormControlSim::changeEvent(QEvent* e) {
  TECustomControl::changeEvent(e);
  // A new font alters the line box height, so the bounds are worked out again before the repaint.
  // Palette and style changes affect only the look and need just the repaint.
  if (e->type() == QEvent::FontChange) {
    FontChanged();
    update();
  } else if (e->type() == QEvent::PaletteChange || e->type() == QEvent::StyleChange) {
    update();
  }
}

// --- button -----------------------------------------------------------------------------

TEButtonSim::TEButtonSim(QWidget* parent) : TEFormControlSim(parent, essEdit) {
  // Written directly to the field, as SetCaption would also reapply the bounds, which are only set
  // further down.
  caption_ = QStringLiteral("Submit");
  SetColor(clBtnFace);
  SetParentColor(false);
  const QRect r = BoundsRect();
  SetBounds(r.x(), r.y(), 70, 26);
  attributes_ = std::make_unique<TButtonHTMLAttributes>(this);
}

TEButtonSim::~TEButtonSim() {
  // Teardown is announced before the holder goes, because the holder refers back to this control
  // and Paint stops on IsDestroying.
  BeginDestroy();
  attributes_.reset();
}

void TEButtonSim::SetFixWidth(int v) {
  fixWidth_ = v;
  ReapplyBounds();
}

void TEButtonSim::SetFixHeight(int v) {
  fixHeight_ = v;
  ReapplyBounds();
}

void TEButtonSim::SetCaption(const QString& v) {
  if (v == caption_) return;
  caption_ = v;
  ReapplyBounds();
  update();
}

void TEButtonSim::SetState(TESimState v) {
  TEFormControlSim::SetState(v);
}

// Outside loading, and with a window, the requested size is only a suggestion. fixWidth_ is a
// lower limit: a request of 70 with fixWidth_ 100 gives 100, a request of 120 stays 120. The
// requested height is replaced by fixHeight_, or by the line box height when fixHeight_ is
// negative. While loading, the given numbers pass unchanged.
void TEButtonSim::SetBounds(int left, int top, int width, int height) {
  if (!IsLoading() && HasWindow(this)) {
    int w = std::max(width, fixWidth_);
    int h = fixHeight_ >= 0 ? fixHeight_ : LineBoxHeight();
    width = w < 0 ? width : w;
    height = h < 0 ? height : h;
  }
  TECustomControl::SetBounds(left, top, width, height);
}

void TEButtonSim::Paint(QPainter& painter) {
  const QRect client = ClientRect().translated(ClientOrigin());
  if (IsDestroying() || client.isEmpty()) return;
  FillRect(painter, client, GetColor());
  painter.setFont(font());
  TColor fontColor = ControlFontColor(this);
  if (fontColor == clNone) fontColor = clBtnText;
  QRect tr = client;
  // An odd height loses its last row before the text is placed: 27 rows count as 26, and after the
  // margin of 2 on each side 22 remain for the text.
  if (client.height() % 2 == 1) tr.setBottom(tr.bottom() - 1);
  tr.adjust(2, 2, -2, -2);
  const QFontMetrics fm(font());
  // A caption wider than the text area is aligned left instead of centred, so that its beginning
  // stays readable. The frames are drawn afterwards and so lie over any text that reaches the
  // edge.
  DrawLineText(painter, tr, caption_, fm.horizontalAdvance(caption_) <= tr.width() ? tpCenter : tpLeft,
               fm.height() <= tr.height(), fontColor);
  QRect fr = client;
  Frame3D(painter, fr, clBtnHighlight, cl3DDkShadow);
  Frame3D(painter, fr, clBtnFace, clBtnShadow);
  Frame3D(painter, fr, GetColor(), GetColor());
  if (selected_ && state_ != essEdit) {
    const int bw = BorderWidth();
    DrawSelectionHandles(painter, client.adjusted(bw, bw, -bw, -bw));
  }
}

void TEButtonSim::mousePressEvent(QMouseEvent* e) {
  TEFormControlSim::mousePressEvent(e);
  if (e->button() == Qt::LeftButton && state_ != essEdit) update();
}

// --- check box --------------------------------------------------------------------------

TECheckBoxSim::TECheckBoxSim(QWidget* parent) : TECheckBoxSim(parent, false) {
  attributes_ = std::make_unique<TCheckBoxHTMLAttributes>(this);
}

TECheckBoxSim::TECheckBoxSim(QWidget* parent, bool radio) : TEFormControlSim(parent, essDesign) {
  if (radio) SetColor(clWindow);
  const QRect r = BoundsRect();
  SetBounds(r.x(), r.y(), 20, 26);
}

TECheckBoxSim::~TECheckBoxSim() {
  BeginDestroy();
  attributes_.reset();
}

void TECheckBoxSim::SetChecked(bool v) {
  if (v == checked_) return;
  checked_ = v;
  update();
}

void TECheckBoxSim::SetCaptionPos(TELabelPos v) {
  if (v == captionPos_) return;
  captionPos_ = v;
  update();
}

void TECheckBoxSim::SetState(TESimState v) {
  TEFormControlSim::SetState(v);
}

// The requested size is ignored once the control has a window and is not loading. With a border of
// 1 and a line box of 24 the result is 22 by 26; a line box below 20 counts as 20.
void TECheckBoxSim::SetBounds(int left, int top, int width, int height) {
  if (!IsLoading() && HasWindow(this)) {
    const int bw = BorderWidth();
    width = 20 + 2 * bw;
    height = std::max(20, LineBoxHeight()) + 2 * bw;
  }
  TECustomControl::SetBounds(left, top, width, height);
}

// Sets the bounds with all design flags cleared, then puts the flags back. The catch block
// restores them on an exception too, so a failed resize cannot leave the control without its
// flags.
void TECheckBoxSim::ResetControl() {
  const std::uint8_t flags = DesignFlags();
  SetDesignFlags(0);
  try {
    const QRect r = BoundsRect();
    SetBounds(r.x(), r.y(), 20, 20);
  } catch (...) {
    SetDesignFlags(flags);
    throw;
  }
  SetDesignFlags(flags);
}

int TECheckBoxSim::CaptionOffset() const {
  return caption_.isEmpty() ? 0 : QFontMetrics(font()).horizontalAdvance(caption_) + 4;
}

// Extra line height goes above the box, which keeps it at the foot of the line: a line box of 26
// moves it down by 6, one of 20 or less not at all.
int TECheckBoxSim::BoxShift() const {
  const int lb = LineBoxHeight();
  return lb > 20 ? lb - 20 : 0;
}

void TECheckBoxSim::Paint(QPainter& painter) {
  const QRect client = ClientRect().translated(ClientOrigin());
  if (IsDestroying() || client.isEmpty()) return;
  QRect box = client;
  // The limit of bottom + 1 gives an empty rectangle, not an inverted one, when the shift exceeds
  // the height of the client area.
  box.setTop(std::min(box.top() + BoxShift(), box.bottom() + 1));
  FillRect(painter, client, parentWidget() ? ParentColorOf(this, GetColor()) : GetColor());
  const int offset = CaptionOffset();
  QRect sq = box;
  if (captionPos_ == lpLeft) sq.translate(offset, 0);
  // The class library's rectangle is right/bottom exclusive: left + 4, right - 3.
  const int l = sq.left() + 4, t = sq.top() + 4;
  // For a 20 by 20 box at 0,0 the edges are 4 and 17, and since QRect includes its last pixel the
  // square covers 4 to 16, which is 13 pixels. The max keeps a tiny box from giving negative
  // sizes.
  const int r = std::max(l, sq.left() + sq.width() - 3), b = std::max(t, sq.top() + sq.height() - 3);
  QRect square(QPoint(l, t), QPoint(r - 1, b - 1));
  FillRect(painter, square, pressed_ && pointerInside_ ? clBtnFace : clWindow);
  if (checked_) {
    painter.save();
    painter.setPen(PaintColor(clNone));
    const int x = square.left(), y = square.top();
    // The tick is made of seven vertical strokes, each 3 pixels high: three step down from x + 3
    // to x + 5, then four step up from x + 6 to x + 9. In a square of 13 pixels this leaves 3 free
    // columns on either side.
    for (int i = 0; i < 3; ++i) painter.drawLine(x + 3 + i, y + 5 + i, x + 3 + i, y + 5 + i + 2);
    for (int i = 0; i < 4; ++i) painter.drawLine(x + 6 + i, y + 6 - i, x + 6 + i, y + 6 - i + 2);
    painter.restore();
  }
  QRect fr = square;
  Frame3D(painter, fr, clBtnShadow, clBtnHighlight);
  Frame3D(painter, fr, cl3DDkShadow, clBtnFace);
  QRect cr = box;
  if (captionPos_ == lpRight) {
    cr.setLeft(22);
    cr.setRight(cr.right() - 2);
  } else {
    cr.setLeft(2);
    cr.setRight(cr.right() - 18);
  }
  painter.setFont(font());
  DrawLineText(painter, cr, caption_, captionPos_ == lpRight ? tpRight : tpLeft, true, ControlFontColor(this));
}

void TECheckBoxSim::mousePressEvent(QMouseEvent* e) {
  TEFormControlSim::mousePressEvent(e);
  if (e->button() == Qt::LeftButton) {
    pressed_ = true;
    update();
  }
}

void TECheckBoxSim::Clicked() {
  SetChecked(!checked_);
}

void TECheckBoxSim::mouseReleaseEvent(QMouseEvent* e) {
  TEFormControlSim::mouseReleaseEvent(e);
  // A click counts only when the left button went down on this control and comes up inside it;
  // dragging off before release cancels it. pressed_ is cleared for any button.
  if (e->button() == Qt::LeftButton && pressed_ && rect().contains(e->position().toPoint())) Clicked();
  pressed_ = false;
  update();
}

void TECheckBoxSim::enterEvent(QEnterEvent* e) {
  pointerInside_ = true;
  // The pointer's position changes the look only while the button is held, so other crossings cost
  // no repaint.
  if (pressed_) update();
  TEFormControlSim::enterEvent(e);
}

void TECheckBoxSim::leaveEvent(QEvent* e) {
  pointerInside_ = false;
  if (pressed_) update();
  TEFormControlSim::leaveEvent(e);
}

// --- radio button -----------------------------------------------------------------------

TERadioButtonSim::TERadioButtonSim(QWidget* parent) : TECheckBoxSim(parent, true) {
  attributes_ = std::make_unique<TRadioButtonHTMLAttributes>(this);
}

// Checking one radio button unchecks its siblings, meaning direct children of the same parent. The
// calls with false return at the test of v, so they do not start another round through the
// siblings.
void TERadioButtonSim::SetChecked(bool v) {
  TECheckBoxSim::SetChecked(v);
  if (!v || !parentWidget()) return;
  // Grouping is by parent control only; the HTML name plays no part.
  for (QObject* child : parentWidget()->children())
    if (auto* other = qobject_cast<TERadioButtonSim*>(child); other && other != this) other->SetChecked(false);
}

void TERadioButtonSim::Clicked() {
  // A click can only check a radio button; unchecking comes from a sibling. In states other than
  // essEdit a click leaves the choice alone, unlike the check box, which toggles in every state.
  if (state_ == essEdit) SetChecked(true);
}

void TERadioButtonSim::Paint(QPainter& painter) {
  const QRect client = ClientRect().translated(ClientOrigin());
  if (IsDestroying() || client.isEmpty()) return;
  FillRect(painter, client, parentWidget() ? ParentColorOf(this, GetColor()) : GetColor());
  const int shift = BoxShift();
  // Both corner pixels belong to the rectangle, so the circle is 12 pixels across. The rings and
  // the dot below are cut from it: the inner ring is 10 pixels, the dot 4.
  QRect circle(QPoint(4, 4 + shift), QPoint(15, 15 + shift));
  circle.translate(client.topLeft());
  if (captionPos_ == lpLeft) circle.translate(CaptionOffset(), 0);
  painter.save();
  painter.setPen(PaintColor(clWindow));
  painter.setBrush(PaintColor(pressed_ && pointerInside_ ? clBtnFace : clWindow));
  painter.drawEllipse(circle);
  painter.setBrush(Qt::NoBrush);
  // Outer and inner arcs: shadow upper-left, light lower-right.
  painter.setPen(PaintColor(clBtnShadow));
  // Qt counts arc angles in sixteenths of a degree, counter-clockwise from three o'clock. Starting
  // at 45 and spanning 180 degrees covers the upper-left half; starting at 225 covers the
  // lower-right half.
  painter.drawArc(circle, 45 * 16, 180 * 16);
  painter.setPen(PaintColor(clWindow));
  painter.drawArc(circle, 225 * 16, 180 * 16);
  const QRect inner = circle.adjusted(1, 1, -1, -1);
  painter.setPen(PaintColor(cl3DDkShadow));
  painter.drawArc(inner, 45 * 16, 180 * 16);
  painter.setPen(PaintColor(clBtnFace));
  painter.drawArc(inner, 225 * 16, 180 * 16);
  if (checked_) {
    const QRect dot = circle.adjusted(4, 4, -4, -4);
    painter.setPen(PaintColor(clNone));
    painter.setBrush(PaintColor(clNone));
    painter.drawEllipse(dot);
  }
  painter.restore();
  QRect cr = client;
  if (captionPos_ == lpRight) {
    cr.setLeft(22);
    cr.setRight(cr.right() - 2);
  } else {
    cr.setLeft(2);
    cr.setRight(cr.right() - 18);
  }
  painter.setFont(font());
  DrawLineText(painter, cr, caption_, captionPos_ == lpRight ? tpRight : tpLeft, true, ControlFontColor(this));
}

// --- label ------------------------------------------------------------------------------

TELabelSim::TELabelSim(QWidget* parent) : TEFormControlSim(parent, essEdit) {
  SetColor(clWindow);
  const QRect r = BoundsRect();
  SetBounds(r.x(), r.y(), 5, 13);
  attributes_ = std::make_unique<TLabelHTMLAttributes>(this);
  // The caption follows the component name until it is set.
  connect(this, &QObject::objectNameChanged, this, [this](const QString& name) {
    // Only the text changes here; the new size follows with the requested repaint, since
    // paintEvent compares the size with the caption.
    if (!captionSet_) {
      caption_ = name;
      update();
    }
  });
}

TELabelSim::~TELabelSim() {
  BeginDestroy();
  attributes_.reset();
}

// Accepts null, which clears the link, or one of the listed form controls; other widgets are
// ignored and the old link stays. Radio buttons pass as TECheckBoxSim.
void TELabelSim::SetLabeledTo(QWidget* control) {
  if (control && !qobject_cast<TEButtonSim*>(control) && !qobject_cast<TECheckBoxSim*>(control) &&
      !qobject_cast<TEComboBoxSim*>(control) && !qobject_cast<TEListBoxSim*>(control) &&
      !qobject_cast<TEEditBoxSim*>(control) && !qobject_cast<TEMultiEditBoxSim*>(control))
    return;
  // Dropping the old connection first means that setting the same control twice does not leave two
  // destroyed handlers.
  if (labeledTo_) disconnect(labeledTo_, nullptr, this, nullptr);
  labeledTo_ = control;
  if (control) connect(control, &QObject::destroyed, this, [this] { update(); });
}

void TELabelSim::SetState(TESimState v) {
  TEFormControlSim::SetState(v);
}

// The size the caption needs. A text 40 wide in a font 16 high gives 51 by 27; flat display makes
// it 53 by 29, and a border of 1 then 55 by 31. An empty caption is 5 wide before those additions.
QSize TELabelSim::SizeByCaption() const {
  const QFontMetrics fm(font());
  int h = std::max(15, fm.height() + 11);
  int w = caption_.isEmpty() ? 5 : std::max(5, fm.horizontalAdvance(caption_) + 11);
  if (GetShowFlat()) {
    w += 2;
    h += 2;
  }
  const int bw = BorderWidth();
  return QSize(w + 2 * bw, h + 2 * bw);
}

void TELabelSim::paintEvent(QPaintEvent* e) {
  if (HasWindow(this) && !IsDestroying()) {
    const QSize s = SizeByCaption();
    // Resizing during a paint leads to another paint, so it happens only when the size differs;
    // once it matches, the cycle ends.
    if (s != size()) {
      const QRect r = BoundsRect();
      SetBounds(r.x(), r.y(), s.width(), s.height());
    }
  }
  TEFormControlSim::paintEvent(e);
}

void TELabelSim::Paint(QPainter& painter) {
  const QRect client = ClientRect().translated(ClientOrigin());
  if (IsDestroying() || client.isEmpty()) return;
  QImage work(client.size(), QImage::Format_RGB32);
  work.fill(PaintColor(GetColor()));
  {
    // The inner block ends this painter before the image is drawn, as an image should not be read
    // while a painter is still active on it.
    QPainter wp(&work);
    wp.setFont(font());
    DrawLineText(wp, QRect(QPoint(0, 0), client.size()), caption_, tpCenter, true, ControlFontColor(this));
  }
  painter.drawImage(client.topLeft(), work);
  // Drawn on the widget after the image, which would otherwise cover the handles.
  if (selected_ && state_ != essEdit) DrawSelectionHandles(painter, client);
}

void TELabelSim::mousePressEvent(QMouseEvent* e) {
  TEFormControlSim::mousePressEvent(e);
  if (e->button() == Qt::LeftButton && state_ != essEdit) update();
}

}  // namespace qx
