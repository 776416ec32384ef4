/*
 * Draws a status bar whose panels show text, images, animation frames, a gauge or custom content,
 * and routes mouse and hint events to them. Panel setters store a value and call changed(), which
 * goes through the collection's Update to the bar: one panel is repainted at once, a layout change
 * schedules the whole bar. Painting, hit testing and tool tips take panel geometry from PanelRect,
 * which computes it from the current widths on every call. A timer owned by the panel drives
 * either its animation or its flashing, depending on the style, and a link object copies an
 * action's state into the panel. Mouse handling hangs on pressed_, the index of the panel last
 * pressed.
 */
#include "uikit/statusbar.h"

#include <QAction>
#include <QEvent>
#include <QFontMetrics>
#include <QHelpEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>
#include <QStatusTipEvent>
#include <QTimer>
#include <QToolTip>
#include <QWindow>
#include <algorithm>
#include <cmath>

#include "foundation/exceptions.h"
#include "foundation/format.h"
#include "foundation/gui/winutils.h"
#include "uikit/mac/imagelist.h"

namespace qx {

namespace {

// Taken off the panel area in Windows style when the grip is on, and the width of the grip
// rectangle in both styles. The Mac layout keeps its own fixed right margin in barArea.
constexpr int kGripWidth = 16;

// Rectangles here follow the class library: Right and Bottom lie outside.
int Right(const QRect& r) {
  // QRect::right() returns x + width - 1, so it is not used here. For x 10 and width 5 this gives
  // 15, where QRect::right() gives 14.
  return r.x() + r.width();
}
int Bottom(const QRect& r) {
  return r.y() + r.height();
}
// Takes outside edges, so Ltrb(2, 0, 7, 19) is 5 wide and 19 high, and equal left and right edges
// give zero width.
QRect Ltrb(int l, int t, int r, int b) {
  return QRect(l, t, r - l, b - t);
}

// Resolves system colours to RGB first, then raises each channel by n with a cap of 255: 0xF0
// (240) plus 24 would be 264 and becomes 255. Only the upper end is capped, so n should not be
// negative.
TColor BrightenColor(TColor color, int n) {
  const TColor rgb = ColorToRGB(color);
  const auto up = [n](int c) { return std::min(c + n, 255); };
  return up(rgb & 0xFF) | (up((rgb >> 8) & 0xFF) << 8) | (up((rgb >> 16) & 0xFF) << 16);
}

QColor Q(TColor c) {
  return ColorToQColor(c);
}

// Filling a 1 x 1 rectangle leaves the painter's pen alone. The pen carries the text colour chosen
// in drawPanel.
void Pixel(QPainter& p, int x, int y, TColor c) {
  p.fillRect(x, y, 1, 1, Q(c));
}
// Inclusive of both ends.
void HLine(QPainter& p, int x0, int x1, int y, TColor c) {
  if (x1 >= x0) p.fillRect(x0, y, x1 - x0 + 1, 1, Q(c));
}
void VLine(QPainter& p, int x, int y0, int y1, TColor c) {
  if (y1 >= y0) p.fillRect(x, y0, 1, y1 - y0 + 1, Q(c));
}
// A canvas line: straight or diagonal, the end point left out.
void LineTo(QPainter& p, QPoint from, QPoint to, TColor c) {
  const int dx = to.x() - from.x(), dy = to.y() - from.y();
  // The longer extent sets the number of pixels, and the other coordinate is scaled along it. From
  // (0, 3) to (3, 0) this draws (0, 3), (1, 2) and (2, 1). Equal points give zero steps, so
  // nothing is drawn and the division is not reached.
  const int steps = std::max(std::abs(dx), std::abs(dy));
  for (int k = 0; k < steps; ++k)
    Pixel(p, from.x() + (dx ? k * dx / steps : 0), from.y() + (dy ? k * dy / steps : 0), c);
}
// A one-pixel outline inside R.
void FrameRect(QPainter& p, const QRect& r, TColor c) {
  if (r.width() <= 0 || r.height() <= 0) return;
  HLine(p, r.x(), Right(r) - 1, r.y(), c);
  HLine(p, r.x(), Right(r) - 1, Bottom(r) - 1, c);
  VLine(p, r.x(), r.y(), Bottom(r) - 1, c);
  VLine(p, Right(r) - 1, r.y(), Bottom(r) - 1, c);
}
// Top and left in one colour, bottom and right in the other; R shrinks by one.
void Frame3D(QPainter& p, QRect& r, TColor topLeft, TColor bottomRight) {
  // The order of the lines settles the corners: the top line stops one pixel short and the bottom
  // line is drawn last, so the top-right and bottom-left pixels take the bottomRight colour.
  // Because R is shrunk in place, a second call with the same rectangle draws the next ring inside
  // the first.
  const int l = r.x(), t = r.y(), rr = Right(r) - 1, b = Bottom(r) - 1;
  VLine(p, l, t, b, topLeft);
  HLine(p, l, rr - 1, t, topLeft);
  VLine(p, rr, t, b, bottomRight);
  HLine(p, l, rr, b, bottomRight);
  r.adjust(1, 1, -1, -1);
}

// The index travels as a dynamic property named ImageIndex on the action. Without that property
// the result is -1, which imageRect treats as no image.
int ActionImageIndex(const QAction* action) {
  const QVariant v = action->property("ImageIndex");
  return v.isValid() ? v.toInt() : -1;
}

// A panel's OnClick that executes its action; recognisable, so the link can
// tell whether the panel still runs the action.
struct TActionExecute {
  // The pointer clears itself when the action is destroyed, so a handler that outlives its action
  // does nothing when clicked.
  QPointer<QAction> action;
  void operator()(TAmbrelStatusPanel*) const {
    if (action) action->trigger();
  }
};

}  // namespace

// --- DOROzozeZivar -------------------------------------------------------------------

void DOROzozeZivar::changed() {
  // Assign sets updating_ while it runs the setters, so their separate notifications are held
  // back.
  if (!updating_ && onChange_) onChange_();
}

void DOROzozeZivar::SetColor(TColor v) {
  if (v == color_) return;
  color_ = v;
  changed();
}

void DOROzozeZivar::SetPosition(std::uint16_t v) {
  int p = v;
  // With a range of 0 to 100, a request for 150 is stored as 100. The clamped value is compared
  // with the current one, so asking for 150 again notifies nobody.
  if (p > max_) p = max_;
  if (p < min_) p = min_;
  if (static_cast<std::uint16_t>(p) == position_) return;
  position_ = static_cast<std::uint16_t>(p);
  changed();
}

void DOROzozeZivar::SetSmooth(bool v) {
  if (v == smooth_) return;
  smooth_ = v;
  changed();
}

void DOROzozeZivar::SetMin(int v) {
  // A minimum above Max comes down to Max, which keeps Min <= Max. With Max 100, SetMin(200)
  // stores 100 and also lifts a lower position to 100, with a single notification for both
  // changes.
  if (v > max_) v = max_;
  if (v == min_) return;
  min_ = v;
  if (position_ < min_) position_ = static_cast<std::uint16_t>(min_);
  changed();
}

void DOROzozeZivar::SetMax(int v) {
  if (v < min_) v = min_;
  if (v == max_) return;
  max_ = v;
  if (position_ > max_) position_ = static_cast<std::uint16_t>(max_);
  changed();
}

void DOROzozeZivar::SetCaption(const QString& v) {
  if (v == caption_) return;
  caption_ = v;
  changed();
}

void DOROzozeZivar::Assign(const DOROzozeZivar& source) {
  // The setters run silently and one notification follows at the end, even when the source held
  // the same values.
  updating_ = true;
  SetColor(source.color_);
  // Min and Max clamp against each other: the order keeps the copy exact.
  if (source.min_ > max_) {
    // Going from 0..100 to 200..300, setting Min first would clamp it to 100, so Max has to move
    // first. In the other branch Min goes first: from 200..300 to 0..50, Max could not drop below
    // the old 200.
    SetMax(source.max_);
    SetMin(source.min_);
  } else {
    SetMin(source.min_);
    SetMax(source.max_);
  }
  // Position comes after both limits because SetPosition clamps to whatever range is in force at
  // that moment.
  SetPosition(source.position_);
  SetSmooth(source.smooth_);
  SetCaption(source.caption_);
  updating_ = false;
  changed();
}

// --- TOSPanelActionLink --------------------------------------------------------------

TOSPanelActionLink::TOSPanelActionLink(TAmbrelStatusPanel* panel, QAction* action)
    : panel_(panel), action_(action), hint_(action->toolTip()) {
  // These connections have no receiver object that would end them automatically. The handles are
  // kept so that the destructor can disconnect, or the lambdas would run with a dead link.
  changed_ = QObject::connect(action, &QAction::changed, [this] { actionChanged(); });
  // SetAction(nullptr) destroys this very link while the lambda runs, so nothing that touches the
  // link may follow the call.
  destroyed_ = QObject::connect(action, &QObject::destroyed, [this] { panel_->SetAction(nullptr); });
}

TOSPanelActionLink::~TOSPanelActionLink() {
  QObject::disconnect(changed_);
  QObject::disconnect(destroyed_);
}

void TOSPanelActionLink::Apply() {
  if (!action_) return;
  // The action's state overwrites the panel's own text, enabled state, image index, visibility and
  // OnClick, both on linking and after every change of the action.
  panel_->SetText(action_->text());
  panel_->SetEnabled(action_->isEnabled());
  panel_->SetImageIndex(ActionImageIndex(action_));
  panel_->SetVisible(action_->isVisible());
  panel_->OnClick = TActionExecute{action_};
}

void TOSPanelActionLink::actionChanged() {
  if (!action_) return;
  // The hint follows only while the panel still shows the action's former one.
  const QString hint = action_->toolTip();
  if (panel_->Hint() == hint_) panel_->SetHint(hint);
  // Remembered even when the panel keeps a hint of its own, so the next comparison is against the
  // latest tool tip. If the tip goes from Open to Open file, a panel hint of Open follows, while a
  // hint of My files stays.
  hint_ = hint;
  Apply();
}

// --- TAmbrelStatusPanel --------------------------------------------------------------

TAmbrelStatusPanel::TAmbrelStatusPanel(TAmbrelStatusPanels* collection) : collection_(collection) {
  // The gauge reports its own changes here. They lead to a repaint just for the styles that can
  // show it; an owner-drawn panel may read the gauge in its handler.
  gauge_.onChange_ = [this] {
    if (visible_ && (style_ == opsGauge || style_ == opsOwnerDraw)) changed(false);
  };
}

TAmbrelStatusPanel::~TAmbrelStatusPanel() {
  // Whatever can call back into the panel goes first: the link drops its connections, the gauge
  // loses its callback and the timers stop before the remaining members are destroyed.
  actionLink_.reset();
  gauge_.onChange_ = nullptr;
  animationTimer_.reset();
  flashTimer_.reset();
}

int TAmbrelStatusPanel::Index() const {
  // The index is looked up by address each time and not stored, so it stays right after panels
  // before this one are deleted. A panel without a collection answers -1.
  return collection_ ? collection_->IndexOf(this) : -1;
}

TAmbrelStatusBar* TAmbrelStatusPanel::Bar() const {
  return collection_ ? collection_->Bar() : nullptr;
}

void TAmbrelStatusPanel::changed(bool allItems) {
  // True repaints the whole bar, for changes that may move or recolour more than this panel; false
  // repaints this panel's rectangle.
  if (collection_) collection_->Update(allItems ? nullptr : this);
}

void TAmbrelStatusPanel::Assign(const TAmbrelStatusPanel& s) {
  // Copying through the setters keeps timers, the action link and the display in step with the
  // values, so the order of the calls matters in several places below.
  SetText(s.text_);
  SetWidth(s.width_);
  SetAlignment(s.alignment_);
  SetBevel(s.bevel_);
  SetBorderColor(s.borderColor_);
  SetColor(s.color_);
  // Follows SetColor, which can clear the flag when the copied colour differs from this bar's.
  // Switching the flag on again then takes the colour of this panel's bar, not of the source's.
  SetParentColor(s.parentColor_);
  SetEnabled(s.enabled_);
  SetVisible(s.visible_);
  SetEndEllipsis(s.endEllipsis_);
  SetImageIndex(s.imageIndex_);
  SetIndent(s.indent_);
  SetStyle(s.style_);
  SetAnimationInterval(s.animationInterval_);
  SetAnimationStart(s.animationStart_);
  SetAnimationStop(s.animationStop_);
  // Style has to be set by now, because checkAnimate switches animation off again unless the style
  // is opsAnimation and the bar has images. In the same way SetFlash relies on the visibility
  // copied earlier.
  SetAnimate(s.animate_);
  SetFlashShowPause(s.flashShowPause_);
  SetFlashHidePause(s.flashHidePause_);
  SetFlash(s.flash_);
  SetGauge(s.gauge_);
  SetHint(s.hint_);
  // Comes before the handlers because applying an action replaces OnClick; the source's own
  // OnClick is then copied over it. A source without an action drops the link this panel had.
  SetAction(s.Action());
  OnAnimate = s.OnAnimate;
  OnClick = s.OnClick;
  OnDblClick = s.OnDblClick;
  OnFlash = s.OnFlash;
  OnMouseDown = s.OnMouseDown;
  OnMouseMove = s.OnMouseMove;
  OnMouseUp = s.OnMouseUp;
}

void TAmbrelStatusPanel::SetText(const QString& v) {
  if (v == text_) return;
  text_ = v;
  if (visible_ && showsText()) changed(false);
}

void TAmbrelStatusPanel::SetWidth(int v) {
  if (v == width_) return;
  width_ = v;
  // A new width shifts the neighbours, so a visible panel refreshes the whole bar. A hidden one
  // asks for its own rectangle, which PanelRect gives zero width.
  changed(visible_);
}

void TAmbrelStatusPanel::SetAlignment(TAlignment v) {
  if (v == alignment_) return;
  alignment_ = v;
  if (visible_) changed(false);
}

void TAmbrelStatusPanel::SetBevel(TOSPanelBevel v) {
  if (v == bevel_) return;
  bevel_ = v;
  if (visible_) changed(false);
}

void TAmbrelStatusPanel::SetBorderColor(TColor v) {
  if (v == borderColor_) return;
  borderColor_ = v;
  if (visible_ && bevel_ == opbFlat) changed(false);
}

void TAmbrelStatusPanel::SetColor(TColor v) {
  if (v == color_) return;
  color_ = v;
  const TAmbrelStatusBar* bar = Bar();
  // A colour unlike the bar's ends the following of the bar. When the bar itself passes on its new
  // colour in colorChanged, the two match and the flag survives. Without a bar, clBtnFace is the
  // colour compared with.
  if (parentColor_ && v != (bar ? bar->Color() : clBtnFace)) parentColor_ = false;
  if (visible_) changed(true);
}

void TAmbrelStatusPanel::SetParentColor(bool v) {
  if (v == parentColor_) return;
  // Set before the colour is fetched: SetColor then sees the bar's own colour and leaves the flag
  // on. Switching the flag off keeps the present colour.
  parentColor_ = v;
  if (v) {
    const TAmbrelStatusBar* bar = Bar();
    SetColor(bar ? bar->Color() : clBtnFace);
  }
}

void TAmbrelStatusPanel::SetEnabled(bool v) {
  if (v == enabled_) return;
  enabled_ = v;
  if (visible_) changed(false);
}

void TAmbrelStatusPanel::SetVisible(bool v) {
  if (v == visible_) return;
  visible_ = v;
  changed(true);
}

void TAmbrelStatusPanel::SetEndEllipsis(bool v) {
  if (v == endEllipsis_) return;
  endEllipsis_ = v;
  if (visible_ && showsText()) changed(false);
}

void TAmbrelStatusPanel::SetImageIndex(int v) {
  if (v == imageIndex_) return;
  imageIndex_ = v;
  // An animated panel draws its current frame instead of this index, so it needs no repaint here.
  if (visible_ && (style_ == opsImage || style_ == opsImageAndText || style_ == opsOwnerDraw)) changed(false);
}

void TAmbrelStatusPanel::SetIndent(int v) {
  if (v == indent_) return;
  indent_ = v;
  if (visible_ && showsText()) changed(false);
}

void TAmbrelStatusPanel::SetStyle(TOSPanelStyle v) {
  if (v == style_) return;
  style_ = v;
  // Animation and flashing exclude each other, so each branch drops the other one's timer. flash_
  // itself is kept during animation, and flashing starts again once the style changes to another
  // one, provided the panel is visible.
  if (v == opsAnimation) {
    ensureAnimationTimer();
    checkAnimate();
    flashTimer_.reset();
  } else {
    animationTimer_.reset();
    if (flash_) {
      ensureFlashTimer();
      checkFlash();
    }
  }
  if (visible_) changed(false);
}

// --- animation ---

void TAmbrelStatusPanel::ensureAnimationTimer() {
  if (animationTimer_) return;
  animationTimer_ = std::make_unique<QTimer>();
  // A newly made timer begins the sequence at its first frame. It runs at once only when animation
  // is already switched on, as after a return to the animation style.
  frame_ = animationStart_;
  animationTimer_->setInterval(static_cast<int>(animationInterval_));
  QObject::connect(animationTimer_.get(), &QTimer::timeout, [this] { animationTick(); });
  if (animate_) animationTimer_->start();
}

void TAmbrelStatusPanel::checkAnimate() {
  const TAmbrelStatusBar* bar = Bar();
  // Animation needs a bar with an image list and the animation style. SetAnimate(false) calls back
  // into this method, but with animate_ now false the condition fails and the recursion ends
  // there.
  if (animate_ && (!bar || !bar->Images() || style_ != opsAnimation)) SetAnimate(false);
}

void TAmbrelStatusPanel::SetAnimate(bool v) {
  if (v != animate_) {
    animate_ = v;
    if (style_ == opsAnimation) ensureAnimationTimer();
    if (animationTimer_) {
      if (v)
        animationTimer_->start();
      else
        animationTimer_->stop();
      if (visible_) changed(false);
    }
  }
  // Checked last, so switching animation on for a panel that can't animate is undone before the
  // call returns, and Animate reads false.
  checkAnimate();
}

void TAmbrelStatusPanel::animationTick() {
  checkAnimate();
  // While the panel is hidden or disabled the timer keeps running but the frame stands still, so
  // the animation goes on from the same picture afterwards.
  if (!animate_ || !visible_ || !enabled_) return;
  // The order of the two limits gives the direction. Start 2 and Stop 5 show 2, 3, 4, 5, 2; Start
  // 5 and Stop 2 show 5, 4, 3, 2, 5. With equal limits the frame steps below Stop and returns to
  // Start at once.
  if (animationStart_ < animationStop_) {
    if (++frame_ > animationStop_) frame_ = animationStart_;
  } else {
    if (--frame_ < animationStop_) frame_ = animationStart_;
  }
  changed(false);
  if (OnAnimate) OnAnimate(this);
}

void TAmbrelStatusPanel::SetAnimationInterval(unsigned v) {
  if (v == animationInterval_) return;
  animationInterval_ = v;
  if (animationTimer_) animationTimer_->setInterval(static_cast<int>(v));
  if (visible_ && style_ == opsAnimation && animate_) changed(false);
}

void TAmbrelStatusPanel::SetAnimationStart(int v) {
  if (v == animationStart_) return;
  animationStart_ = v;
  frame_ = animationStart_;
  if (visible_ && style_ == opsAnimation) changed(false);
}

void TAmbrelStatusPanel::SetAnimationStop(int v) {
  if (v == animationStop_) return;
  animationStop_ = v;
  // Changing either limit restarts at Start, so the frame can't be left outside the new range.
  frame_ = animationStart_;
  if (visible_ && style_ == opsAnimation) changed(false);
}

// --- flashing ---

void TAmbrelStatusPanel::ensureFlashTimer() {
  if (flashTimer_) return;
  flashTimer_ = std::make_unique<QTimer>();
  // Flashing begins with the content visible, so the first interval is the show pause.
  shown_ = true;
  flashTimer_->setInterval(static_cast<int>(flashShowPause_));
  QObject::connect(flashTimer_.get(), &QTimer::timeout, [this] { flashTick(); });
  if (flash_) flashTimer_->start();
}

void TAmbrelStatusPanel::checkFlash() {
  // Nothing happens without a timer, which lets flash_ stay set during the animation style. A
  // panel hidden while flashing is caught on the next tick, and showing it later does not resume
  // the flashing.
  if (flashTimer_ && flash_ && (style_ == opsAnimation || !visible_)) SetFlash(false);
}

void TAmbrelStatusPanel::SetFlash(bool v) {
  if (v != flash_) {
    flash_ = v;
    if (style_ != opsAnimation) ensureFlashTimer();
    if (flashTimer_) {
      if (v) {
        flashTimer_->start();
      } else {
        flashTimer_->stop();
        // A panel that stops flashing shows its content again.
        shown_ = true;
        flashTimer_->setInterval(static_cast<int>(flashShowPause_));
      }
      if (visible_) changed(false);
    }
  }
  checkFlash();
}

void TAmbrelStatusPanel::flashTick() {
  checkFlash();
  if (!flash_ || !visible_ || !enabled_) return;
  shown_ = !shown_;
  // The interval is that of the phase just begun. With a show pause of 700 and a hide pause of
  // 300, the content is visible for 700 ms and gone for 300 ms in turn.
  flashTimer_->setInterval(static_cast<int>(shown_ ? flashShowPause_ : flashHidePause_));
  changed(false);
  if (OnFlash) OnFlash(this);
}

void TAmbrelStatusPanel::SetFlashShowPause(unsigned v) {
  if (v == flashShowPause_) return;
  flashShowPause_ = v;
  if (flashTimer_) {
    // The new pause is put to use at once by going to the phase it belongs to, here the visible
    // one.
    flashTimer_->setInterval(static_cast<int>(v));
    shown_ = true;
  }
  if (visible_ && style_ != opsAnimation && flash_) changed(false);
}

void TAmbrelStatusPanel::SetFlashHidePause(unsigned v) {
  if (v == flashHidePause_) return;
  flashHidePause_ = v;
  // Only a flashing panel hides its content.
  if (flashTimer_ && flash_) {
    flashTimer_->setInterval(static_cast<int>(v));
    shown_ = false;
  }
  if (visible_ && style_ != opsAnimation && flash_) changed(false);
}

// --- action ---

QAction* TAmbrelStatusPanel::Action() const {
  return actionLink_ ? actionLink_->Action() : nullptr;
}

void TAmbrelStatusPanel::SetAction(QAction* v) {
  if (!v) {
    // Dropping the link ends the updates but leaves text, state and OnClick as the action last set
    // them.
    actionLink_.reset();
    return;
  }
  // Setting the same action again keeps the link, and with it the remembered hint, and just
  // applies the action's state once more.
  if (!actionLink_ || actionLink_->Action() != v) actionLink_ = std::make_unique<TOSPanelActionLink>(this, v);
  actionLink_->Apply();
}

// --- TAmbrelStatusPanels -------------------------------------------------------------

TAmbrelStatusPanel* TAmbrelStatusPanels::GetItem(int index) const {
  // Reading a bad index throws, while Delete ignores one. Callers in this code check the range or
  // take the index from PanelAtPos.
  if (index < 0 || index >= Count()) throw EListError(Format("List index out of bounds (%d)", index));
  return items_[static_cast<std::size_t>(index)].get();
}

TAmbrelStatusPanel* TAmbrelStatusPanels::Add() {
  // The collection owns the panel. The returned pointer stays valid when more panels are added,
  // since the list holds pointers to panels, and ends with Delete or Clear.
  items_.push_back(std::make_unique<TAmbrelStatusPanel>(this));
  TAmbrelStatusPanel* panel = items_.back().get();
  // Written directly rather than through SetColor, because the full update that follows covers it.
  if (bar_) panel->color_ = bar_->Color();
  Update(nullptr);
  return panel;
}

void TAmbrelStatusPanels::Delete(int index) {
  if (index < 0 || index >= Count()) return;
  items_.erase(items_.begin() + index);
  Update(nullptr);
}

void TAmbrelStatusPanels::Clear() {
  if (items_.empty()) return;
  items_.clear();
  Update(nullptr);
}

int TAmbrelStatusPanels::IndexOf(const TAmbrelStatusPanel* panel) const {
  for (std::size_t i = 0; i < items_.size(); ++i)
    if (items_[i].get() == panel) return static_cast<int>(i);
  return -1;
}

void TAmbrelStatusPanels::Assign(const TAmbrelStatusPanels& source) {
  // Without this check, Clear would empty the source before it is copied.
  if (&source == this) return;
  Clear();
  for (const auto& panel : source.items_) Add()->Assign(*panel);
}

void TAmbrelStatusPanels::Update(TAmbrelStatusPanel* item) {
  if (!bar_) return;
  // A single panel is repainted immediately through repaint(), while the full update() is queued
  // and merged with others by Qt.
  if (item)
    bar_->UpdatePanel(IndexOf(item));
  else
    bar_->update();
}

// --- TAmbrelStatusBar ----------------------------------------------------------------

TAmbrelStatusBar::TAmbrelStatusBar(QWidget* parent) : QWidget(parent), panels_(this) {
  // Tells Qt not to erase the background first, which avoids flicker. paintEvent must therefore
  // fill the whole widget, as its first fill does.
  setAttribute(Qt::WA_OpaquePaintEvent);
  // Move events are needed with no button held, for the resize cursor over the grip and for the
  // panels' OnMouseMove.
  setMouseTracking(true);
  setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
  resize(width(), 19);
  savedCursor_ = cursor();
  applySystemFont();
}

void TAmbrelStatusBar::applySystemFont() {
  // setFont sends a FontChange event during the call. The flag keeps changeEvent from taking it
  // for an outside font change that ends the use of the system font.
  settingFont_ = true;
  setFont(QToolTip::font());
  settingFont_ = false;
}

TAmbrelStatusBar::~TAmbrelStatusBar() {
  if (watchedWindow_) watchedWindow_->removeEventFilter(this);
  // Panels reach back to the bar while they go.
  panels_.Clear();
}

QSize TAmbrelStatusBar::sizeHint() const {
  return QSize(200, 19);
}

void TAmbrelStatusBar::SetSimplePanel(bool v) {
  if (v == simplePanel_) return;
  simplePanel_ = v;
  update();
}

void TAmbrelStatusBar::SetSimpleText(const QString& v) {
  simpleText_ = v;
  if (simplePanel_) update();
}

void TAmbrelStatusBar::SetSizeGrip(bool v) {
  if (v == sizeGrip_) return;
  sizeGrip_ = v;
  update();
}

void TAmbrelStatusBar::SetStyle(TOSBarStyle v) {
  if (v == style_) return;
  style_ = v;
  update();
}

void TAmbrelStatusBar::SetPanelAlign(TOPanelAlign v) {
  if (v == panelAlign_) return;
  panelAlign_ = v;
  update();
}

void TAmbrelStatusBar::SetLeftSpace(unsigned v) {
  if (v == leftSpace_) return;
  leftSpace_ = v;
  update();
}

void TAmbrelStatusBar::SetImages(TCustomImageList* v) {
  if (v == images_) return;
  // The former list must stop triggering repaints before the new one takes its place; with a null
  // list the bar simply draws no images.
  disconnect(imagesChanged_);
  images_ = v;
  if (v) imagesChanged_ = connect(v, &TCustomImageList::OnChange, this, [this] { update(); });
  update();
}

void TAmbrelStatusBar::SetUseSystemFont(bool v) {
  if (v == useSystemFont_) return;
  useSystemFont_ = v;
  if (v) applySystemFont();
}

void TAmbrelStatusBar::SetAutoHint(bool v) {
  autoHint_ = v;
  watchWindow();
}

void TAmbrelStatusBar::SetColor(TColor v) {
  if (v == color_) return;
  color_ = v;
  colorChanged();
}

void TAmbrelStatusBar::colorChanged() {
  // Also runs on palette changes, when a system colour may resolve differently though its value is
  // the same. SetColor then returns early, and the closing update() does the repainting.
  for (int i = 0; i < panels_.Count(); ++i) {
    TAmbrelStatusPanel* panel = panels_.GetItem(i);
    if (panel->ParentColor()) panel->SetColor(color_);
  }
  update();
}

void TAmbrelStatusBar::watchWindow() {
  // Status tips travel up the parents to the window, so the filter sits there. The window may
  // differ after a change of parent, which is why event() calls this again.
  QWidget* w = autoHint_ ? window() : nullptr;
  if (w == this) w = nullptr;
  if (w == watchedWindow_) return;
  if (watchedWindow_) watchedWindow_->removeEventFilter(this);
  watchedWindow_ = w;
  if (w) w->installEventFilter(this);
}

// --- layout ---

QRect TAmbrelStatusBar::barArea() const {
  QRect a = rect();
  // With LeftSpace 0, a bar of 200 x 19 with grip gives x 0 to 184 and y 2 to 19 in Windows style,
  // and x 4 to 180 and y 1 to 17 in Mac style, the right and bottom edges lying outside.
  a.setLeft(a.left() + static_cast<int>(leftSpace_));
  if (style_ == obsWindows) {
    if (sizeGrip_) a.setRight(a.right() - kGripWidth);
    a.setTop(a.top() + 2);
  } else {
    a.adjust(4, 1, -20, -2);
  }
  return a;
}

QRect TAmbrelStatusBar::PanelRect(int index) const {
  const QRect client = rect();
  // An invalid index or a hidden panel gets zero width, so callers can skip it without asking for
  // its state.
  if (index < 0 || index >= panels_.Count() || !panels_.GetItem(index)->Visible())
    return Ltrb(client.x(), client.y(), client.x(), Bottom(client));
  const QRect area = barArea();
  const int areaLeft = area.x(), areaRight = Right(area);
  if (area.y() >= Bottom(area) || areaLeft >= areaRight) return Ltrb(areaLeft, area.y(), areaLeft, area.y());
  if (simplePanel_) return area;
  int l = areaLeft, r = areaRight;
  const int last = panels_.Count() - 1;
  const int width = panels_.GetItem(index)->Width();
  // Left alignment in an area from 0 to 184 with widths 50, 60 and 50 gives 0..50, 52..112 and
  // 114..184: gaps of 2, with the last panel stretched. A panel that no longer fits collapses to
  // zero width at the right edge.
  if (panelAlign_ == opalLeft) {
    for (int i = 0; i < index; ++i) {
      const TAmbrelStatusPanel* p = panels_.GetItem(i);
      if (!p->Visible()) continue;
      l += p->Width() + 2;
      if (l >= r) {
        l = r;
        break;
      }
    }
    // The last panel reaches the right edge whatever its width.
    if (index != last) r = l + width;
    r = std::min(r, areaRight);
  } else {
    // The mirror image, counted from the right: the same widths give 134..184 for the last panel,
    // 72..132 for the middle one and 0..70 for the first, which here takes up the rest.
    for (int i = last; i > index; --i) {
      const TAmbrelStatusPanel* p = panels_.GetItem(i);
      if (!p->Visible()) continue;
      r -= p->Width() + 2;
      if (r <= l) {
        l = r;
        break;
      }
    }
    if (index != 0) l = r - width;
    l = std::max(l, areaLeft);
  }
  if (r < l) r = l;
  return Ltrb(l, area.y(), r, Bottom(area));
}

int TAmbrelStatusBar::PanelAtPos(const QPoint& pos) const {
  for (int i = 0; i < panels_.Count(); ++i)
    if (PanelRect(i).contains(pos)) return panels_.GetItem(i)->Visible() ? i : -1;
  return -1;
}

QRect TAmbrelStatusBar::SizeGripRect() const {
  // The null rectangle contains no point, so the hit tests on the grip need no separate check of
  // the setting.
  if (!sizeGrip_) return QRect();
  const int l = std::max(0, width() - kGripWidth);
  return Ltrb(l, 0, width(), height());
}

void TAmbrelStatusBar::UpdatePanel(int index) {
  if (index < 0 || index >= panels_.Count()) return;
  // The paint handler draws the panel off-screen, then the grip and the frame over it.
  repaint(PanelRect(index));
}

// --- painting ---

void TAmbrelStatusBar::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.fillRect(rect(), Q(style_ == obsMac ? BrightenColor(color_, 24) : color_));
  if (simplePanel_) {
    const QRect area = barArea();
    if (area.width() > 0 && area.height() > 0) drawPanel(nullptr, p, area);
  } else {
    const qreal ratio = devicePixelRatioF();
    for (int i = 0; i < panels_.Count(); ++i) {
      const QRect r = PanelRect(i);
      if (r.width() <= 0 || r.height() <= 0) continue;
      // Sized in device pixels and then given the ratio, so the panel stays sharp on high-density
      // screens while it is drawn in ordinary coordinates.
      QPixmap offscreen(r.size() * ratio);
      offscreen.setDevicePixelRatio(ratio);
      {
        // The inner block ends this painter before the pixmap is drawn to the bar.
        QPainter op(&offscreen);
        // The panel is drawn at the origin of its own pixmap, so OnDrawPanel receives a rectangle
        // starting at (0, 0), not the panel's place in the bar.
        drawPanel(panels_.GetItem(i), op, QRect(QPoint(0, 0), r.size()));
      }
      p.drawPixmap(r.topLeft(), offscreen);
    }
  }
  // Drawn last, since the Mac frame puts lines over the edges of the panel area.
  drawGripAndFrame(p);
}

void TAmbrelStatusBar::drawPanel(TAmbrelStatusPanel* panel, QPainter& p, const QRect& r) {
  const bool simple = simplePanel_ || !panel;
  TColor background = (simple || !panel->Visible()) ? color_ : panel->Color();
  if (style_ == obsMac) background = BrightenColor(background, 24);
  p.fillRect(r, Q(background));
  // A painter on a pixmap does not start with the bar's font, so it is set for each panel, along
  // with the pen that the text and the gauge caption use.
  p.setFont(font());
  const bool disabled = !isEnabled() || (panel && !panel->Enabled());
  p.setPen(Q(disabled ? clGrayText : clWindowText));
  if (simple) {
    QRect t = r.adjusted(5, 0, 0, 0);
    if (style_ == obsMac) t.adjust(4, 0, -4, 0);
    if (t.width() > 0) {
      const QString shown = p.fontMetrics().elidedText(simpleText_, Qt::ElideRight, t.width());
      p.drawText(t, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, shown);
    }
    return;
  }
  if (panel->Visible()) {
    // An owner-drawn panel without a handler falls through to the switch and shows just its
    // background. The bevel is drawn over the content in either case.
    if (panel->Style() == opsOwnerDraw && OnDrawPanel) {
      OnDrawPanel(this, panel, p, r);
    } else {
      const QRect narrowed = r.adjusted(1, 0, -1, 0);
      switch (panel->Style()) {
        case opsAnimation: drawImage(panel, p, narrowed, panel->CurrentFrame()); break;
        case opsGauge: drawGauge(panel, p, r.adjusted(1, 1, -1, -1)); break;
        case opsImage: drawImage(panel, p, narrowed, panel->ImageIndex()); break;
        case opsImageAndText: {
          drawImage(panel, p, narrowed, panel->ImageIndex());
          const QRect image = imageRect(panel, narrowed);
          // The text gets the space beside the picture: to its right when left-justified, to its
          // left when right-justified. With centred alignment the picture stands alone.
          if (panel->Alignment() == taLeftJustify)
            drawPanelText(panel, p, Ltrb(Right(image), r.y() + 1, Right(r), Bottom(r) - 1));
          else if (panel->Alignment() == taRightJustify)
            drawPanelText(panel, p, Ltrb(r.x(), r.y() + 1, image.x(), Bottom(r) - 1));
          break;
        }
        case opsOwnerDraw: break;
        case opsText: drawPanelText(panel, p, r.adjusted(1, 1, -1, -1)); break;
      }
    }
  }
  drawBevel(panel, p, r);
}

QRect TAmbrelStatusBar::imageRect(const TAmbrelStatusPanel* panel, QRect r) const {
  const TOSPanelStyle style = panel->Style();
  if (style != opsAnimation && style != opsImage && style != opsImageAndText)
    return Ltrb(r.x(), r.y(), r.x(), Bottom(r));
  int l = r.x(), t = r.y(), rr = Right(r), b = Bottom(r);
  const TAlignment align = panel->Alignment();
  if (align != taRightJustify) ++l;
  if (align != taLeftJustify) --rr;
  const int index = style == opsAnimation ? panel->CurrentFrame() : panel->ImageIndex();
  // Without a usable picture the rectangle shrinks to nothing at the aligned edge, so text beside
  // it can use that space.
  if (!images_ || index < 0 || index >= images_->Count() || images_->Width() == 0 || images_->Height() == 0) {
    if (align == taLeftJustify) rr = l;
    if (align == taRightJustify) l = rr;
    return Ltrb(l, t, rr, b);
  }
  const int iw = images_->Width(), ih = images_->Height();
  t += (b - t - ih) / 2;
  b = t + ih;
  // A 16-pixel picture, left-justified in a rectangle from 1 to 49, lies at 2 to 18, and the text
  // starts at 18. Where there is no spare width, the rectangle keeps the width available.
  if (rr - l > iw) {
    if (align == taLeftJustify) {
      rr = l + iw;
    } else if (align == taRightJustify) {
      l = rr - iw;
    } else {
      l += (rr - l - iw) / 2;
      rr = l + iw;
    }
  }
  return Ltrb(l, t, rr, b);
}

void TAmbrelStatusBar::drawImage(TAmbrelStatusPanel* panel, QPainter& p, const QRect& r, int index) {
  const QRect image = imageRect(panel, r);
  if (!images_ || image.width() <= 0 || image.height() <= 0 || !panel->ContentShown()) return;
  images_->Draw(&p, image.x(), image.y(), index, panel->Enabled() && isEnabled());
}

void TAmbrelStatusBar::drawPanelText(TAmbrelStatusPanel* panel, QPainter& p, QRect r) {
  if (!panel->Visible() || !panel->ContentShown()) return;
  int l = r.x(), rr = Right(r);
  const int indent = panel->Indent();
  Qt::Alignment align = Qt::AlignLeft;
  switch (panel->Alignment()) {
    // The extra pixel keeps text off the bevel even with no indent. An indent of 2 in a rectangle
    // starting at 1 puts the text at 4.
    case taLeftJustify: l += indent + 1; break;
    case taRightJustify:
      rr -= indent + 1;
      align = Qt::AlignRight;
      break;
    case taCenter:
      l += indent;
      rr -= indent;
      align = Qt::AlignHCenter;
      break;
  }
  if (style_ == obsMac) rr -= 4;
  r = Ltrb(l, r.y(), rr, Bottom(r));
  if (r.width() <= 0 || r.height() <= 0) return;
  const QString shown =
      panel->EndEllipsis() ? p.fontMetrics().elidedText(panel->Text(), Qt::ElideRight, r.width()) : panel->Text();
  p.drawText(r, align | Qt::AlignVCenter | Qt::TextSingleLine, shown);
}

void TAmbrelStatusBar::drawBevel(TAmbrelStatusPanel* panel, QPainter& p, const QRect& r) {
  if (!panel || !panel->Visible() || r.width() <= 0) return;
  const TOSPanelBevel bevel = panel->Bevel();
  // A panel one pixel wide has no room for a bevel, so that column is painted in the bar's colour.
  // This comes before the Mac test and so applies to both styles.
  if (bevel != opbNone && r.width() == 1) {
    FrameRect(p, r, color_);
    return;
  }
  if (style_ == obsMac) return;
  QRect f = r;
  switch (bevel) {
    case opbNone: break;
    case opbLowered: Frame3D(p, f, clBtnShadow, clBtnHighlight); break;
    case opbRaised: Frame3D(p, f, clBtnHighlight, clBtnShadow); break;
    case opbFlat: Frame3D(p, f, panel->BorderColor(), panel->BorderColor()); break;
    case opb3DLowered:
      Frame3D(p, f, clBtnShadow, clBtnHighlight);
      Frame3D(p, f, cl3DDkShadow, clBtnFace);
      break;
    case opb3DRaised:
      Frame3D(p, f, clBtnHighlight, cl3DDkShadow);
      Frame3D(p, f, clBtnFace, clBtnShadow);
      break;
  }
}

void TAmbrelStatusBar::drawGauge(TAmbrelStatusPanel* panel, QPainter& p, const QRect& r) {
  if (!panel->Visible() || simplePanel_ || !panel->ContentShown()) return;
  const DOROzozeZivar& g = panel->Gauge();
  const QRect bar = r.adjusted(1, 1, -1, -1);
  const int w = bar.width();
  // Computed in 64 bits because the difference of two int limits may not fit in an int.
  const long long span = static_cast<long long>(g.Max()) - g.Min();
  const long long done = static_cast<long long>(g.Position()) - g.Min();
  int length = 0;
  // The length stays 0 for an empty range or a position outside it. Position 50 in 0..200 on a bar
  // 80 wide gives 50 / 200 * 80 = 20 pixels.
  if (span != 0 && done <= span && g.Position() >= g.Min())
    length = static_cast<int>(std::lrint(static_cast<double>(done) / static_cast<double>(span) * w));
  int l = bar.x(), rr = 0;
  switch (panel->Alignment()) {
    case taLeftJustify: rr = l + length; break;
    case taRightJustify:
      rr = Right(bar);
      l = rr - length;
      break;
    case taCenter:
      l += (w - length) / 2;
      rr = l + length;
      break;
  }
  // std::clamp requires the lower bound not to exceed the upper one; the inner max ensures that
  // for very narrow panels.
  l = std::clamp(l, r.x() + 1, std::max(r.x() + 1, Right(r) - 1));
  rr = std::clamp(rr, r.x() + 1, std::max(r.x() + 1, Right(r) - 1));
  if (rr < l) rr = l;
  const QColor fill = Q(style_ == obsMac ? BrightenColor(g.Color(), 64) : g.Color());
  const QBrush oldBrush = p.brush();
  if (g.Smooth()) {
    p.fillRect(Ltrb(l, bar.y(), rr, Bottom(bar)), fill);
  } else {
    const int block = bar.height();
    // Blocks are as wide as the bar is high, with gaps of 2, and the last one is cut off. For
    // height 15 and length 40 they cover 0..15, 17..32 and 34..40.
    for (int x = l; block > 0 && x < rr; x += block + 2)
      p.fillRect(Ltrb(x, bar.y(), std::min(x + block, rr), Bottom(bar)), fill);
  }
  if (!g.Caption().trimmed().isEmpty()) p.drawText(bar, Qt::AlignCenter | Qt::TextSingleLine, g.Caption());
  p.setBrush(oldBrush);
}

void TAmbrelStatusBar::drawGripAndFrame(QPainter& p) {
  const int w = width(), h = height();
  if (style_ == obsWindows) {
    if (!sizeGrip_) return;
    const QRect grip = SizeGripRect();
    if (grip.width() <= 0) return;
    p.fillRect(grip, Q(color_));
    for (int i = 0; i < 3; ++i) {
      // Three groups of two shadow lines and one highlight line, 4 pixels apart, run up to the
      // right edge. The first pixel of each lies at y = h, just below the widget, so the visible
      // line begins in the bottom row.
      LineTo(p, {w - 4 * i - 3, h}, {w, h - 4 * i - 3}, clBtnShadow);
      LineTo(p, {w - 4 * i - 4, h}, {w, h - 4 * i - 4}, clBtnShadow);
      LineTo(p, {w - 4 * i - 5, h}, {w, h - 4 * i - 5}, clBtnHighlight);
    }
    return;
  }
  const TColor light = BrightenColor(color_, 24);
  if (sizeGrip_) {
    const QRect grip = SizeGripRect();
    p.fillRect(grip, Q(light));
    // A 16-pixel square centred in the grip, inset by 5 and moved one pixel right.
    const int top = (h - 16) / 2;
    const int r = grip.x() + 16 - 5 + 1, b = top + 16 - 5;
    for (int i = 0; i < 3; ++i) {
      // Each pass moves 2 pixels up and left. With r and b as the corner, the first shadow line
      // runs from (r - 6, b) to (r, b - 6), the second from (r - 8, b - 2) to (r - 2, b - 8).
      const int c = 2 * i, d = c + 6;
      LineTo(p, {r - d, b - c}, {r - c, b - d}, clBtnShadow);
      LineTo(p, {r - d - 1, b - c - 1}, {r - c - 1, b - d - 1}, clBtnHighlight);
      Pixel(p, r - d - 1, b - c, BrightenColor(clBtnShadow, 24));
      Pixel(p, r - c - 1, b - d, clBtnHighlight);
    }
  }
  // The highlight frame is drawn first, one pixel right of and below the dark one. Its left side
  // falls at x = -1, out of view, so it shows as a light edge at the right and bottom.
  FrameRect(p, Ltrb(-1, 1, w - 17 - 1, h), clBtnHighlight);
  FrameRect(p, Ltrb(0, 0, w - 19, h - 1), clWindowFrame);
  const int r = w - 20, b = h - 3;
  LineTo(p, {1, b}, {r, b}, light);
  LineTo(p, {r - 1, 2}, {r - 1, b}, light);
}

// --- hints ---

bool TAmbrelStatusBar::HintAt(const QPoint& pos, QString& text, QRect& r) const {
  // The result says whether there is a hint to show, and r is the area for which the answer holds.
  // A panel without a hint, or a disabled one, gives false rather than falling back to the bar's
  // own tool tip.
  text.clear();
  const int at = PanelAtPos(pos);
  if (at >= 0) {
    r = PanelRect(at);
    const TAmbrelStatusPanel* panel = panels_.GetItem(at);
    if (panel->Hint().isEmpty() || !panel->Visible() || !panel->Enabled()) return false;
    text = panel->Hint();
    return true;
  }
  if (SizeGripRect().contains(pos)) {
    r = SizeGripRect();
    return false;
  }
  text = toolTip();
  // In the gap between two panels r covers just its two pixels. For a gap at 50 and 51, both
  // positions give 50 to 52: from 51 the right neighbour is found, from 50 the left one.
  if (PanelAtPos(pos + QPoint(1, 0)) >= 0) {
    r = Ltrb(pos.x() - 1, 0, pos.x() + 1, height());
  } else if (PanelAtPos(pos - QPoint(1, 0)) >= 0) {
    r = Ltrb(pos.x(), 0, pos.x() + 2, height());
  } else {
    QRect strip = Ltrb(0, 0, width(), 2);
    if (style_ == obsMac || sizeGrip_) strip.setWidth(strip.width() - kGripWidth);
    r = strip.contains(pos) ? strip : rect();
  }
  return true;
}

bool TAmbrelStatusBar::ExecuteHint(const QString& hint) {
  // The result goes back through the event filter: true stops the status tip at the bar, false
  // lets the window handle it too, which is also the case after OnHint has run.
  if (!autoHint_) return false;
  if (OnHint) {
    OnHint(this, hint);
    return false;
  }
  if (simplePanel_ || panels_.Count() == 0)
    SetSimpleText(hint);
  else
    panels_.GetItem(0)->SetText(hint);
  return true;
}

bool TAmbrelStatusBar::event(QEvent* e) {
  if (e->type() == QEvent::ToolTip) {
    auto* help = static_cast<QHelpEvent*>(e);
    QString text;
    QRect r;
    if (HintAt(help->pos(), text, r) && !text.isEmpty())
      QToolTip::showText(help->globalPos(), text, this, r);
    else
      QToolTip::hideText();
    // Reported as handled even with nothing to show, so that QWidget does not bring up the bar's
    // tool tip over a panel without a hint.
    return true;
  }
  if (e->type() == QEvent::ParentChange) watchWindow();
  return QWidget::event(e);
}

bool TAmbrelStatusBar::eventFilter(QObject* watched, QEvent* e) {
  if (watched == watchedWindow_ && e->type() == QEvent::StatusTip)
    return ExecuteHint(static_cast<QStatusTipEvent*>(e)->tip());
  return QWidget::eventFilter(watched, e);
}

// --- platform notifications ---

void TAmbrelStatusBar::changeEvent(QEvent* e) {
  switch (e->type()) {
    case QEvent::PaletteChange:
    case QEvent::ApplicationPaletteChange: colorChanged(); break;
    case QEvent::FontChange:
      // The bar follows its parent's font now.
      if (useSystemFont_ && !settingFont_ && !testAttribute(Qt::WA_SetFont)) useSystemFont_ = false;
      break;
    case QEvent::ApplicationFontChange:
      if (useSystemFont_) applySystemFont();
      break;
    default: break;
  }
  QWidget::changeEvent(e);
}

void TAmbrelStatusBar::resizeEvent(QResizeEvent* e) {
  QWidget::resizeEvent(e);
  // Right-aligned panels, the stretched panel and the grip depend on the width, so the whole bar
  // is redrawn and not just the uncovered strip.
  update();
}

// --- mouse ---

void TAmbrelStatusBar::mousePressEvent(QMouseEvent* e) {
  mouseDown(e, false);
}

void TAmbrelStatusBar::mouseDoubleClickEvent(QMouseEvent* e) {
  mouseDown(e, true);
}

void TAmbrelStatusBar::mouseDown(QMouseEvent* e, bool doubleClick) {
  const QPoint pos = e->position().toPoint();
  const int at = PanelAtPos(pos);
  if (at >= 0) {
    TAmbrelStatusPanel* panel = panels_.GetItem(at);
    if (!panel->Enabled()) {
      pressed_ = -1;
      doubleClicked_ = false;
      return;
    }
    // pressed_ still holds the panel of the first press, as mouseReleaseEvent leaves it set after
    // an ordinary click. A double click therefore counts only when both presses hit the same
    // panel.
    if (e->button() == Qt::LeftButton && doubleClick && at == pressed_) {
      doubleClicked_ = true;
      if (panel->OnDblClick) panel->OnDblClick(panel);
    } else {
      doubleClicked_ = false;
    }
    const QPoint local = pos - PanelRect(at).topLeft();
    if (panel->OnMouseDown) panel->OnMouseDown(panel, e->button(), e->modifiers(), local.x(), local.y());
  } else {
    doubleClicked_ = false;
    QWindow* handle = window()->windowHandle();
    // The native window does the resizing, so its handle has to exist, and the bar must sit inside
    // another widget.
    if (SizeGripRect().contains(pos) && parentWidget() && handle) {
      // The window sizes itself from its bottom-right corner.
      handle->startSystemResize(Qt::BottomEdge | Qt::RightEdge);
    } else if (doubleClick) {
      QWidget::mouseDoubleClickEvent(e);
    } else {
      QWidget::mousePressEvent(e);
    }
  }
  // Stored last, because the double-click test above needs the previous value. A press outside the
  // panels stores -1.
  pressed_ = at;
}

void TAmbrelStatusBar::mouseMoveEvent(QMouseEvent* e) {
  const QPoint pos = e->position().toPoint();
  // The range is checked as well because panels may have been deleted since the press.
  if (pressed_ < 0 || pressed_ >= panels_.Count()) {
    if (SizeGripRect().contains(pos)) {
      // The cursor is saved on entering the grip only. Saving it again while the resize cursor is
      // shown would lose the one to restore.
      if (cursor().shape() != Qt::SizeFDiagCursor) {
        savedCursor_ = cursor();
        setCursor(Qt::SizeFDiagCursor);
      }
    } else if (cursor().shape() == Qt::SizeFDiagCursor) {
      setCursor(savedCursor_);
    }
    const int at = PanelAtPos(pos);
    if (at < 0) {
      QWidget::mouseMoveEvent(e);
      return;
    }
    TAmbrelStatusPanel* panel = panels_.GetItem(at);
    const QPoint local = pos - PanelRect(at).topLeft();
    if (panel->OnMouseMove) panel->OnMouseMove(panel, e->buttons(), e->modifiers(), local.x(), local.y());
    return;
  }
  TAmbrelStatusPanel* panel = panels_.GetItem(pressed_);
  // Moves go to the pressed panel wherever the pointer is, so the local coordinates can be
  // negative or exceed the panel's size.
  const QPoint local = pos - PanelRect(pressed_).topLeft();
  if (panel->Enabled() && panel->OnMouseMove)
    panel->OnMouseMove(panel, e->buttons(), e->modifiers(), local.x(), local.y());
}

void TAmbrelStatusBar::mouseReleaseEvent(QMouseEvent* e) {
  if (pressed_ < 0 || pressed_ >= panels_.Count()) {
    doubleClicked_ = false;
    QWidget::mouseReleaseEvent(e);
    return;
  }
  TAmbrelStatusPanel* panel = panels_.GetItem(pressed_);
  if (!panel->Enabled()) {
    doubleClicked_ = false;
    pressed_ = -1;
    return;
  }
  const QPoint pos = e->position().toPoint();
  const QRect r = PanelRect(pressed_);
  // A release outside the panel counts as no click and reaches neither OnClick nor OnMouseUp.
  if (!r.contains(pos)) return;
  if (e->button() == Qt::LeftButton && doubleClicked_) {
    // The release that ends a double click is no click.
    pressed_ = -1;
    doubleClicked_ = false;
  } else if (panel->OnClick) {
    panel->OnClick(panel);
  }
  // Uses the rectangle taken before OnClick ran, so the coordinates fit the layout the user
  // released on. OnMouseUp follows the click.
  const QPoint local = pos - r.topLeft();
  if (panel->OnMouseUp) panel->OnMouseUp(panel, e->button(), e->modifiers(), local.x(), local.y());
}

}  // namespace qx
