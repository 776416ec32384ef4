/*
 * Turns Qt's events into the mouse, paint and action hooks that derived controls override. The
 * border setters turn the border into contents margins, and from these come the client size, the
 * origin of mouse positions and the clipped canvas for Paint. A press passes through
 * MouseCaptureDown, moves through MouseCaptureMove, and a release through MouseCaptureUp and
 * perhaps Click, while hot_, pressed_ and clicked_ carry the state between them; CancelCapture
 * ends that cycle early. An action link copies changes of a QAction into the control and is run by
 * Click.
 */
#include "uikit/mac/maccontrol.h"

#include <QAction>
#include <QApplication>
#include <QCursor>
#include <QDynamicPropertyChangeEvent>
#include <QMouseEvent>
#include <QPainter>

#include "foundation/gui/winutils.h"
#include "uikit/mac/imagelist.h"

namespace qx {

// Sets no ssDouble. On a press Qt's buttons already include the pressed one, while on a release
// they no longer hold the released one, so the shift state of a left release lacks ssLeft.
TShiftState ShiftStateOf(Qt::MouseButtons buttons, Qt::KeyboardModifiers modifiers) {
  TShiftState s = 0;
  if (modifiers & Qt::ShiftModifier) s |= ssShift;
  if (modifiers & Qt::AltModifier) s |= ssAlt;
  if (modifiers & Qt::ControlModifier) s |= ssCtrl;
  if (buttons & Qt::LeftButton) s |= ssLeft;
  if (buttons & Qt::RightButton) s |= ssRight;
  if (buttons & Qt::MiddleButton) s |= ssMiddle;
  return s;
}

namespace {

bool mouseButtonOf(Qt::MouseButton b, TMouseButton& out) {
  switch (b) {
    case Qt::LeftButton: out = mbLeft; return true;
    case Qt::RightButton: out = mbRight; return true;
    case Qt::MiddleButton: out = mbMiddle; return true;
    default: return false;
  }
}

// Visible as the class library meant it: not hidden on purpose.
bool visibleFlag(const QWidget* w) {
  // A widget that was never explicitly shown or hidden counts as visible, and so does one whose
  // parent is hidden. isVisible() would report false in both cases and make the action link see a
  // difference that nobody asked for.
  return !(w->testAttribute(Qt::WA_WState_ExplicitShowHide) && w->testAttribute(Qt::WA_WState_Hidden));
}

}  // namespace

// --- TmacCustomControl -------------------------------------------------------------

TmacCustomControl::TmacCustomControl(QWidget* parent) : QWidget(parent) {
  setFocusPolicy(Qt::NoFocus);
}

// The connections are cut here because QObject would drop them only in its own destructor, after
// the members their lambdas use are gone. destroying_ makes CanUpdateLayout answer false from now
// on.
TmacCustomControl::~TmacCustomControl() {
  destroying_ = true;
  disconnect(imagesChange_);
  disconnect(imagesGone_);
}

void TmacCustomControl::SetBorder(TmacControlBorder v) {
  if (v == border_) return;
  border_ = v;
  RecreateBorder();
}

void TmacCustomControl::SetBorderWidth(int v) {
  v = std::max(v, 0);
  if (v == borderWidth_) return;
  borderWidth_ = v;
  RecreateBorder();
}

void TmacCustomControl::SetBorderColor(TColor v) {
  if (v == borderColor_) return;
  borderColor_ = v;
  // Only the frame outside the client area shows this colour, so the client area is left out of
  // the repaint.
  update(QRegion(rect()) - contentsRect());
}

void TmacCustomControl::SetFlatColor(TColor v) {
  if (v == flatColor_) return;
  flatColor_ = v;
  update(QRegion(rect()) - contentsRect());
}

void TmacCustomControl::SetBlendColor(bool v) {
  if (v == blendColor_) return;
  blendColor_ = v;
  update();
}

// The list is not owned. When it is destroyed, its signal comes back here with null, which clears
// the pointer; the old list is dropped through the stored connections and never dereferenced.
void TmacCustomControl::SetImages(TCustomImageList* v) {
  if (v == images_) return;
  disconnect(imagesChange_);
  disconnect(imagesGone_);
  images_ = v;
  if (images_) {
    imagesChange_ = connect(images_, &TCustomImageList::OnChange, this, [this] { ImageListChanged(); });
    imagesGone_ = connect(images_, &QObject::destroyed, this, [this] { SetImages(nullptr); });
  }
  update();
}

void TmacCustomControl::SetImageIndex(int v) {
  if (v == imageIndex_) return;
  imageIndex_ = v;
  if (images_) update();
}

void TmacCustomControl::SetImageLayout(TmacImageLayout v) {
  if (v == imageLayout_) return;
  imageLayout_ = v;
  if (images_) update();
}

void TmacCustomControl::SetIndent(int v) {
  if (v == indent_) return;
  indent_ = v;
  IndentChanged();
}

void TmacCustomControl::IndentChanged() {
  update();
}

void TmacCustomControl::SetCaption(const QString& v) {
  if (v == caption_) return;
  caption_ = v;
  TextChanged();
}

void TmacCustomControl::TextChanged() {
  update();
}

// With ParentColor set the lookup climbs: a parent of this class resolves its own Color the same
// way, and the first parent of another class ends the climb with its palette's background. Without
// a parent the control's own color_ is used.
TColor TmacCustomControl::Color() const {
  if (!parentColor_) return color_;
  const QWidget* parent = parentWidget();
  if (!parent) return color_;
  if (auto* mac = qobject_cast<const TmacCustomControl*>(parent)) return mac->Color();
  return QColorToColor(parent->palette().color(parent->backgroundRole()));
}

void TmacCustomControl::SetColor(TColor v) {
  // An equal value still has to go through while ParentColor is set, because the colour in effect
  // may then be the parent's.
  if (v == color_ && !parentColor_) return;
  color_ = v;
  parentColor_ = false;
  ColorChanged();
}

void TmacCustomControl::SetParentColor(bool v) {
  if (v == parentColor_) return;
  parentColor_ = v;
  ColorChanged();
}

void TmacCustomControl::SetTabStop(bool v) {
  setFocusPolicy(v ? Qt::TabFocus : Qt::NoFocus);
}

QAction* TmacCustomControl::Action() const {
  return actionLink_ ? actionLink_->Action() : nullptr;
}

// Null detaches the control, which keeps the values it last took. The new link records the
// action's current values when it is created, and ActionChange then copies them to the control, so
// both start out equal and later changes are passed on.
void TmacCustomControl::SetAction(QAction* action) {
  if (action == Action()) return;
  actionLink_.reset();
  if (!action) return;
  actionLink_ = CreateActionLink(action);
  connect(action, &QObject::destroyed, actionLink_.get(), [this] { actionLink_.reset(); });
  ActionChange(action, false);
}

std::unique_ptr<TmacControlActionLink> TmacCustomControl::CreateActionLink(QAction* action) {
  return std::make_unique<TmacControlActionLink>(this, action);
}

// With checkDefaults false everything is copied. With it true, a caption or hint already set, a
// disabled or hidden state and an image index other than -1 are kept.
void TmacCustomControl::ActionChange(QAction* sender, bool checkDefaults) {
  if (!sender) return;
  // The class library's part: the control takes what it still has at its defaults.
  if (!checkDefaults || caption_.isEmpty()) SetCaption(sender->text());
  if (!checkDefaults || isEnabled()) setEnabled(sender->isEnabled());
  if (!checkDefaults || toolTip().isEmpty()) setToolTip(sender->toolTip());
  // setVisible runs only on a real difference, so a control that was never explicitly shown is not
  // marked as such merely by getting a visible action.
  if ((!checkDefaults || visibleFlag(this)) && visibleFlag(this) != sender->isVisible())
    setVisible(sender->isVisible());
  if (!checkDefaults || imageIndex_ == -1) SetImageIndex(TmacControlActionLink::ActionImageIndex(sender));
}

// Both happen, OnClick first. The link is tested afterwards, so a handler that removes or replaces
// the action decides what is executed.
void TmacCustomControl::Click() {
  emit OnClick();
  if (actionLink_) actionLink_->Execute();
}

bool TmacCustomControl::CanUpdateLayout() const {
  // Widgets are never half loaded or half built here; only destruction counts.
  return !destroying_;
}

// Adding the band back moves the origin from the client corner to the outer edge of the band. With
// a band of 2, the screen point over client (0, 0) gives (2, 2).
QPoint TmacCustomControl::BorderScreenToClient(QPoint screenPoint) const {
  const QPoint client = mapFromGlobal(screenPoint) - contentsRect().topLeft();
  return client + QPoint(borderWidth_, borderWidth_);
}

// Clearing clicked_ is what keeps a later release from calling Click. hot_ is set directly, so
// HotChanged does not run and the update at the end does the repainting.
void TmacCustomControl::CancelCapture() {
  if (QWidget::mouseGrabber() == this) releaseMouse();
  const bool wasPressed = pressed_, wasHot = hot_;
  pressed_ = false;
  pressPoint_ = QPoint(-1, -1);
  clicked_ = false;
  const QPoint p = BorderScreenToClient(QCursor::pos());
  if (QRect(0, 0, width(), height()).contains(p) && window() == QApplication::activeWindow()) hot_ = true;
  if (wasPressed != pressed_ || wasHot != hot_) update();
}

void TmacCustomControl::MouseCaptureDown(TMouseButton button, TShiftState shift, int x, int y) {
  // Focus is taken before the capture tests, so a right press or a press outside the capture area
  // also moves it.
  if (focusOnPress_ && isEnabled()) setFocus(Qt::MouseFocusReason);
  if (button != mbLeft || !CanCapture() || !IsCaptureArea(x, y) || !(shift & (ssLeft | ssDouble))) return;
  // Qt keeps the mouse with the pressed widget until the release.
  pressed_ = true;
  pressPoint_ = QPoint(x, y);
}

void TmacCustomControl::MouseCaptureMove(TShiftState, int, int) {}

void TmacCustomControl::MouseCaptureUp(TMouseButton, TShiftState, int, int) {
  pressed_ = false;
  pressPoint_ = QPoint(-1, -1);
}

void TmacCustomControl::MouseEnter() {
  // Both the enter event and moves with a held button lead here, so the guard makes HotChanged run
  // once per real change.
  if (hot_) return;
  hot_ = true;
  HotChanged();
}

void TmacCustomControl::MouseLeave() {
  if (!hot_) return;
  hot_ = false;
  HotChanged();
}

void TmacCustomControl::ImageListChanged() {
  update();
}

TColor TmacCustomControl::GetFaceColor() const {
  if (!blendColor_) return Color();
  const int b = GetBlendAmount();
  return ShiftColor(Color(), b, b, b, true);
}

// -1 means that no image stands beside a caption. GetImageRect and GetTextRect use the result as
// the distance in the left and right layouts.
int TmacCustomControl::GetImageSpacing() const {
  if ((imageLayout_ == milLeft || imageLayout_ == milRight) && images_ && imageIndex_ >= 0 &&
      imageIndex_ < images_->Count() && !caption_.isEmpty())
    return indent_;
  return -1;
}

TmacRect TmacCustomControl::GetImageSize() const {
  if (!images_) return {};
  return {0, 0, images_->Width(), images_->Height()};
}

// The mnemonic flag keeps the ampersand that marks a shortcut letter out of the measured width.
TmacRect TmacCustomControl::GetTextSize() const {
  if (caption_.isEmpty()) return {};
  const QSize s = fontMetrics().size(Qt::TextShowMnemonic, caption_);
  return {0, 0, s.width(), s.height()};
}

// The image is centred, then pushed away by half the caption's size plus the spacing. For a 100
// wide client, a 16 wide image, a 40 wide caption, milLeft and an indent of 4, it starts at 42,
// moves by -(42 / 2) - 4 = -25 and covers 17 to 33. Without a caption it stays centred.
TmacRect TmacCustomControl::GetImageRect() const {
  TmacRect r = GetImageSize();
  if (!images_) return r;
  r.Offset((ClientWidth() - r.Width()) / 2, (ClientHeight() - r.Height()) / 2);
  const TmacRect t = GetTextSize();
  if (t.IsEmpty()) return r;
  const int d = GetImageSpacing(), tw = t.Width() + 2, th = t.Height() + 2;
  switch (imageLayout_) {
    case milBottom: r.Offset(0, th / 2); break;
    case milLeft: r.Offset(-(tw / 2) - d, 0); break;
    case milRight: r.Offset(tw / 2 + d, 0); break;
    case milTop: r.Offset(0, -(th / 2)); break;
  }
  return r;
}

// Mirrors GetImageRect, so the two must change together. In the same example the caption starts at
// 30 and moves by 18 / 2 + 4 = 13 to cover 43 to 83. The gap to the image is 10, because the
// indent counts once on each side and each size is padded by 2. Without an image to show, the
// caption stays centred.
TmacRect TmacCustomControl::GetTextRect() const {
  const int d = GetImageSpacing();
  TmacRect r = GetTextSize();
  r.Offset((ClientWidth() - r.Width()) / 2, (ClientHeight() - r.Height()) / 2);
  if (!images_ || imageIndex_ == -1 || imageIndex_ > images_->Count() - 1) return r;
  const TmacRect i = GetImageSize();
  if (i.IsEmpty()) return r;
  const int iw = i.Width() + 2, ih = i.Height() + 2;
  switch (imageLayout_) {
    case milBottom: r.Offset(0, -(ih / 2)); break;
    case milLeft: r.Offset(iw / 2 + d, 0); break;
    case milRight: r.Offset(-(iw / 2) - d, 0); break;
    case milTop: r.Offset(0, ih / 2); break;
  }
  return r;
}

// The single source of the lightening strength: GetFaceColor and LightenColor both ask here, so an
// override changes them together.
int TmacCustomControl::GetBlendAmount() const {
  return blendColor_ ? 35 : 0;
}

TColor TmacCustomControl::BlendIfEnabled(TColor color) const {
  return blendColor_ ? LightenColor(color) : color;
}

TColor TmacCustomControl::LightenColor(TColor color) const {
  const int b = GetBlendAmount();
  return ShiftColor(color, b, b, b, true);
}

bool TmacCustomControl::IsValidImageIndex(int index) const {
  return index >= 0 && images_ && images_->Count() > 0 && index < images_->Count();
}

QColor TmacCustomControl::FontColor() const {
  return palette().color(foregroundRole());
}

void TmacCustomControl::RecreateBorder() {
  updateMargins();
  update();
}

void TmacCustomControl::updateMargins() {
  // Client size and mouse origin follow from this margin. A border kind 2 wide with a band of 3
  // gives 5 on each side, leaving 90 of a 100 wide widget.
  const int m = ControlBorderWidth(border_) + borderWidth_;
  setContentsMargins(m, m, m, m);
}

void TmacCustomControl::PaintBorder(QPainter& canvas) {
  const TmacRect whole{0, 0, width(), height()};
  if (borderWidth_ != 0) {
    // The band between the border kind and the client area.
    TmacRect outer = whole;
    const int kind = ControlBorderWidth(border_);
    outer.Inflate(-kind, -kind);
    const QRect band = outer.ToQRect();
    // Only the ring is filled, because the client area is already painted by now. With a kind 2
    // wide and a band of 3 on a 100 wide widget, the ring lies between 2 and 5 on the left, ending
    // where the client area starts.
    const QRegion ring =
        QRegion(band) - QRegion(band.adjusted(borderWidth_, borderWidth_, -borderWidth_, -borderWidth_));
    const QColor c = ColorToQColor(blendColor_ ? LightenColor(borderColor_) : borderColor_);
    for (const QRect& r : ring) canvas.fillRect(r, c);
  }
  DrawControlBorder(&canvas, whole, flatColor_, border_);
}

QPoint TmacCustomControl::toClient(const QPointF& widgetPos) const {
  return widgetPos.toPoint() - contentsRect().topLeft();
}

void TmacCustomControl::paintEvent(QPaintEvent*) {
  QPainter p(this);
  // The shifted origin and the clip apply to Paint alone, keeping it off the border. They must be
  // undone before PaintBorder, which works in widget coordinates.
  p.save();
  p.translate(contentsRect().topLeft());
  p.setClipRect(ClientRect().ToQRect());
  Paint(p);
  p.restore();
  PaintBorder(p);
}

void TmacCustomControl::mousePressEvent(QMouseEvent* e) {
  TMouseButton button;
  if (!mouseButtonOf(e->button(), button)) return QWidget::mousePressEvent(e);
  // Other controls' pop-ups close by themselves when the mouse goes down here.
  const QPoint c = toClient(e->position());
  MouseCaptureDown(button, ShiftStateOf(e->buttons(), e->modifiers()), c.x(), c.y());
  // Set whether or not MouseCaptureDown accepted the press, so a control that refuses the capture
  // can still be clicked.
  if (button == mbLeft) clicked_ = true;
  e->accept();
}

// Since clicked_ stays false here, the release that follows calls MouseCaptureUp but not Click.
// Overrides of MouseCaptureUp must therefore cope with a release that had no MouseCaptureDown.
void TmacCustomControl::mouseDoubleClickEvent(QMouseEvent* e) {
  // The second press of a double click is no capture press and no click.
  if (e->button() == Qt::LeftButton) emit OnDblClick();
  e->accept();
}

void TmacCustomControl::mouseReleaseEvent(QMouseEvent* e) {
  TMouseButton button;
  if (!mouseButtonOf(e->button(), button)) return QWidget::mouseReleaseEvent(e);
  const QPoint c = toClient(e->position());
  MouseCaptureUp(button, ShiftStateOf(e->buttons(), e->modifiers()), c.x(), c.y());
  if (button == mbLeft && clicked_) {
    // Cleared before Click, whose handlers may run arbitrary code, so the same press cannot count
    // twice. pressed_ has been reset by the base MouseCaptureUp by then. A release over the border
    // gives no click.
    clicked_ = false;
    if (ClientRect().Contains(c.x(), c.y())) Click();
  }
  e->accept();
}

void TmacCustomControl::mouseMoveEvent(QMouseEvent* e) {
  // While a button is held the mouse stays with this control; crossing its
  // edge still counts as leaving and entering.
  if (e->buttons() != Qt::NoButton) {
    // The whole widget counts for the hot state, border included, while a click needs the client
    // area.
    if (rect().contains(e->position().toPoint()))
      MouseEnter();
    else
      MouseLeave();
  }
  const QPoint c = toClient(e->position());
  MouseCaptureMove(ShiftStateOf(e->buttons(), e->modifiers()), c.x(), c.y());
  e->accept();
}

void TmacCustomControl::enterEvent(QEnterEvent* e) {
  QWidget::enterEvent(e);
  MouseEnter();
}

void TmacCustomControl::leaveEvent(QEvent* e) {
  QWidget::leaveEvent(e);
  MouseLeave();
}

void TmacCustomControl::changeEvent(QEvent* e) {
  QWidget::changeEvent(e);
  switch (e->type()) {
    case QEvent::EnabledChange:
      // Disabling a window takes its capture away.
      if (!isEnabled()) CancelCapture();
      update();
      break;
    case QEvent::ActivationChange:
      if (pressed_ && !isActiveWindow()) CancelCapture();
      break;
    case QEvent::PaletteChange:
    case QEvent::FontChange:
    case QEvent::StyleChange:
    // A new parent matters because Color may come from it.
    case QEvent::ParentChange: update(); break;
    default: break;
  }
}

void TmacCustomControl::focusInEvent(QFocusEvent* e) {
  QWidget::focusInEvent(e);
  update();
}

void TmacCustomControl::focusOutEvent(QFocusEvent* e) {
  update();
  QWidget::focusOutEvent(e);
}

// --- TmacControlActionLink ----------------------------------------------------------------

TmacControlActionLink::TmacControlActionLink(TmacCustomControl* client, QAction* action)
    : client_(client), action_(action) {
  former_ = current();
  connect(action, &QAction::changed, this, &TmacControlActionLink::actionChanged);
  // Setting a dynamic property does not emit QAction::changed, so a change of "ImageIndex" is
  // noticed only through this filter.
  action->installEventFilter(this);
}

TmacControlActionLink::~TmacControlActionLink() {
  // When the action itself is being destroyed, the QPointer is already null at this point and
  // there is nothing to remove.
  if (action_) action_->removeEventFilter(this);
}

// A value that does not convert to an integer counts as missing: the text "7" gives 7, while "abc"
// gives -1.
int TmacControlActionLink::ActionImageIndex(const QAction* action) {
  const QVariant v = action ? action->property("ImageIndex") : QVariant();
  bool ok = false;
  const int index = v.toInt(&ok);
  return ok ? index : -1;
}

TmacControlActionLink::Values TmacControlActionLink::current() const {
  Values v;
  if (!action_) return v;
  v.caption = action_->text();
  v.hint = action_->toolTip();
  v.enabled = action_->isEnabled();
  v.visible = action_->isVisible();
  v.checked = action_->isChecked();
  v.imageIndex = ActionImageIndex(action_);
  return v;
}

void TmacControlActionLink::Execute() {
  if (action_ && action_->isEnabled()) action_->trigger();
}

// Captions that differ only in case still count as linked; the hint has to match exactly.
bool TmacControlActionLink::IsCaptionLinked() const {
  return action_ && client_->Caption().compare(former_.caption, Qt::CaseInsensitive) == 0;
}

bool TmacControlActionLink::IsEnabledLinked() const {
  return action_ && client_->isEnabled() == former_.enabled;
}

bool TmacControlActionLink::IsHintLinked() const {
  return action_ && client_->toolTip() == former_.hint;
}

bool TmacControlActionLink::IsImageIndexLinked() const {
  return action_ && client_->ImageIndex() == former_.imageIndex;
}

bool TmacControlActionLink::IsVisibleLinked() const {
  return action_ && visibleFlag(client_) == former_.visible;
}

bool TmacControlActionLink::eventFilter(QObject* watched, QEvent* e) {
  if (watched == action_ && e->type() == QEvent::DynamicPropertyChange &&
      static_cast<QDynamicPropertyChangeEvent*>(e)->propertyName() == "ImageIndex")
    actionChanged();
  // The event is only observed, so the action still receives it.
  return false;
}

// If the action's text goes from "Open" to "Save", a control showing "Open" follows, while one
// that was given the caption "Load" keeps it. Each property is judged on its own.
void TmacControlActionLink::actionChanged() {
  const Values now = current();
  // Each test compares the control with the action's former value.
  if (now.caption != former_.caption && IsCaptionLinked()) client_->SetCaption(now.caption);
  if (now.enabled != former_.enabled && IsEnabledLinked()) client_->setEnabled(now.enabled);
  if (now.hint != former_.hint && IsHintLinked()) client_->setToolTip(now.hint);
  if (now.imageIndex != former_.imageIndex && IsImageIndexLinked()) client_->SetImageIndex(now.imageIndex);
  if (now.visible != former_.visible && IsVisibleLinked()) client_->setVisible(now.visible);
  const bool checkedChanged = now.checked != former_.checked;
  const bool checkedLinked = checkedChanged && IsCheckedLinked();
  // Must come after the link tests, which need the old values, and before SetChecked: if that
  // changes the action again, this method is re-entered and has to compare with the new values.
  former_ = now;
  if (checkedLinked) SetChecked(now.checked);
}

}  // namespace qx
