/*
 * Runs the geometry, alert state and painting of a design-surface control. A size change goes
 * through ClientResized, which applies child anchors and then calls AlignControls; that lays out
 * the children and ends in CheckOverlaps and SetAlert. CheckOverlaps fills alertList_ with the
 * children in conflict and pushes the result down to them, while SetAlert consults the same list
 * before it lets an alert end. The counters and flags updateCount_, aligning_ and checking_ hold
 * back nested passes, and LowerUpdateCount makes up the alert check that was held back.
 */
#include "elements/customcontrol.h"

#include <QApplication>
#include <QChildEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <algorithm>
#include <functional>

#include "elements/alertcontrols.h"
#include "elements/custompanel.h"
#include "elements/designholder.h"
#include "foundation/gui/winutils.h"

namespace qx {

namespace {
// One guard per painter, for all controls of the program.
bool g_inClientFrame = false;
// Separate flag, because PaintClientFrame still holds its own guard when it calls
// PaintBorderFrame.
bool g_inBorderFrame = false;

// Returns a snapshot, so callers may move or restack children while they walk it. Qt keeps
// children() in stacking order, so the last entry is the topmost.
QList<QWidget*> DirectChildren(const QWidget* parent) {
  QList<QWidget*> out;
  for (QObject* o : parent->children())
    if (o->isWidgetType() && !static_cast<QWidget*>(o)->isWindow()) out.append(static_cast<QWidget*>(o));
  return out;
}

// Decides which children take part in the overlap check. A child with CanAlert off is ignored
// entirely: it neither gets listed nor causes a neighbour to be listed.
bool ChildCounts(const QWidget* child, const QWidget* parent) {
  if (child->parentWidget() != parent) return false;
  if (qobject_cast<const TEAlertControl*>(child)) return false;
  auto* f = AsElementFamily(child);
  if (!f || f->IsDestroying()) return false;
  return f->GetCanAlert();
}

// Entries are QPointers, so one whose widget has been destroyed reads as null and matches no live
// widget.
bool Listed(const QList<QPointer<QWidget>>& list, const QWidget* w) {
  for (const auto& p : list)
    if (p == w) return true;
  return false;
}
}  // namespace

TECustomControl::TECustomControl(QWidget* parent) : QWidget(parent), TElementFamily(this) {
  // Qt no longer clears the background, so Paint and PaintBorderFrame must between them cover
  // every pixel.
  setAttribute(Qt::WA_OpaquePaintEvent);
  setFocusPolicy(Qt::ClickFocus);
  parentColor_ = true;
  setGeometry(x(), y(), 400, 100);
  f_.SavedBounds = BoundsRect();
  // Virtual calls made here reach this class's ClientRect, not an override. Storing the size now
  // keeps a later ClientResized from laying out again while the client area is unchanged.
  lastClientSize_ = ClientRect().size();
}

// BeginDestroy goes first so that calls arriving during teardown stop at the IsDestroying checks.
TECustomControl::~TECustomControl() {
  BeginDestroy();
  alertList_.clear();
  designImage_.reset();
}

// --- alert -----------------------------------------------------------------------------

void TECustomControl::SetAlert(bool value) {
  // A request to clear is not final: the alert stays while a child is listed here or the parent
  // lists this control. With CanAlert off the result is false whatever was asked.
  if (!f_.CanAlert)
    value = false;
  else if (!value)
    value = !alertList_.isEmpty() || IsInParentAlertList();
  if (f_.Alert == value) return;
  f_.Alert = value;
  // While loading, the new state is only stored, with no notification and no repaint.
  if (IsLoading() || IsDestroying()) return;
  AlertChanged();
  // With no border, ClientRect of this class equals the full size, so this branch serves overrides
  // that reserve extra room. RedrawFrame would then repaint just the edge strips, not the whole
  // reserved area.
  if (!value && f_.BorderWidth == 0 && !f_.Flat && ClientRect().size() != size())
    update();
  else
    RedrawFrame();
}

void TECustomControl::SetCanAlert(bool value) {
  if (f_.CanAlert == value) return;
  f_.CanAlert = value;
  // f_.CanAlert is already false here, which makes SetAlert clear the alert even if conflicts are
  // still listed.
  if (!value) SetAlert(false);
  if (!IsLoading()) {
    // The parent must check again because ChildCounts reads CanAlert: siblings may gain or lose a
    // conflict with this control.
    if (auto* c = qobject_cast<TECustomControl*>(parentWidget()))
      c->SetAlert(c->CheckOverlaps());
    else if (auto* h = qobject_cast<TCustomDesignHolder*>(parentWidget()))
      h->CheckOverlaps();
  }
  if (f_.Alert) RedrawFrame();
}

void TECustomControl::SetHandlePos(int code) {
  // Codes outside 0 to 4 become 0, and 0 hides the handle; 7, for example, hides it.
  handlePos_ = (code >= 0 && code <= 4) ? code : 0;
  UpdateHandleControl(handlePos_ == 0);
}

void TECustomControl::GetBorderFill(TColor& color, Qt::BrushStyle& style) const {
  color = GetColor();
  style = Qt::SolidPattern;
}

void TECustomControl::SetShowFlat(bool value) {
  if (f_.Flat == value) return;
  f_.Flat = value;
  // With a border set, the flat look changes painting alone, so anchors and layout are left as
  // they are.
  if (f_.BorderWidth == 0 && !IsLoading() && !IsUpdating()) {
    // An unaligned control that has anchors keeps them; an aligned one, or one without anchors,
    // gets the defaults for its alignment.
    if (Align() != alNone || Anchors() == 0) SetAnchors(DefaultAnchorsOf(Align()));
    if (!DirectChildren(this).isEmpty()) AlignControls();
  }
  update();
}

void TECustomControl::SetBorderWidth(int value) {
  if (value < 0) value = 0;
  if (value == f_.BorderWidth) return;
  // Going from 2 to 5 gives d = 3, so each child moves by (3, 3); going back gives -3.
  const int d = value - f_.BorderWidth;
  f_.BorderWidth = value;
  // Children keep their place in the client area, which moved with the border.
  for (QWidget* w : DirectChildren(this)) w->move(w->pos() + QPoint(d, d));
  update();
  if (!IsLoading()) AlignControls();
}

// Touching the parent's edges is still inside; one pixel beyond counts as outside. Without
// CanAlert or a parent the answer is false.
bool TECustomControl::IsOutsideParent() const {
  if (!f_.CanAlert || !parentWidget()) return false;
  const QRect client = ClientRectOf(parentWidget());
  return !client.contains(BoundsRect());
}

void TECustomControl::RedrawFrame() {
  if (IsDestroying()) return;
  if (f_.BorderWidth > 0) {
    update();
    return;
  }
  if (width() <= 0 || height() <= 0) return;
  // Without a border just the outer 2 pixels are repainted: at 400 by 100 the right strip starts
  // at x = 398 and the bottom one at y = 98.
  QRegion strips;
  strips += QRect(0, 0, 2, height());
  strips += QRect(width() - 2, 0, 2, height());
  strips += QRect(0, 0, width(), 2);
  strips += QRect(0, height() - 2, width(), 2);
  update(strips);
}

// True means that the repaint has been requested or is not wanted now; on false the callers in
// this file call update() themselves.
bool TECustomControl::UpdateListedState() {
  if (IsLoading() || IsDestroying() || IsUpdating()) return true;
  if (width() < 1 || height() < 1) resize(std::max(1, width()), std::max(1, height()));
  bool v = IsInParentAlertList();
  bool ancestorChecking = false;
  // The walk starts at this control and stops at the design holder. While a check runs, alertList_
  // may be half filled, so the parent's override is not consulted then.
  for (QWidget* a = this; a; a = a->parentWidget()) {
    if (auto* c = qobject_cast<TECustomControl*>(a)) {
      if (c->IsChecking()) ancestorChecking = true;
    } else if (auto* h = qobject_cast<TCustomDesignHolder*>(a)) {
      if (h->IsAlertCheckRunning()) ancestorChecking = true;
      break;
    }
  }
  if (!ancestorChecking)
    if (auto* c = qobject_cast<TECustomControl*>(parentWidget())) {
      bool over = v;
      if (c->OverrideChildListedState(this, over)) v = over;
    }
  const bool differs = v != f_.InAlertList;
  f_.InAlertList = v;
  if (differs && width() >= 1 && height() >= 1) {
    RedrawFrame();
    return true;
  }
  return false;
}

void TECustomControl::RefreshAlerts() {
  UpdateAlertIcon(false);
  const QList<QWidget*> kids = DirectChildren(this);
  // Walks from the topmost child down.
  for (auto it = kids.rbegin(); it != kids.rend(); ++it)
    if (auto* c = qobject_cast<TECustomControl*>(*it)) c->RefreshAlerts();
}

// Rebuilds alertList_ and returns whether this control should be in alert. Take children at x = 0,
// 40 and 200, each 50 wide, at the same height: the first two overlap and are listed, the third is
// not. Had the second started at x = 50, they would merely touch, which is no conflict.
bool TECustomControl::CheckOverlaps() {
  // False here also means "not checked"; alertList_ keeps its earlier content.
  if (checking_ || updateCount_ > 0 || IsDestroying()) return false;
  checking_ = true;
  bool result = false;
  try {
    alertList_.clear();
    result = IsOutsideParent();
    const QRect client = ClientRect();
    QList<QWidget*> kids;
    for (QWidget* w : DirectChildren(this))
      if (ChildCounts(w, this)) kids.append(w);
    for (int i = 0; i < kids.size(); ++i) {
      QWidget* c = kids[i];
      const QRect cb = ControlBounds(c);
      if (!Listed(alertList_, c) && !client.contains(cb)) {
        alertList_.append(c);
        result = f_.CanAlert;
      }
      for (int j = i + 1; j < kids.size(); ++j) {
        QWidget* d = kids[j];
        const bool lc = Listed(alertList_, c), ld = Listed(alertList_, d);
        // Both are already listed, so this pair can add nothing; the result was set when they were
        // added.
        if (lc && ld) continue;
        if (cb.intersects(ControlBounds(d))) {
          result = f_.CanAlert;
          hasConflicts_ = true;
          if (!lc) alertList_.append(c);
          if (!ld) alertList_.append(d);
        }
      }
    }
  } catch (...) {
    hasConflicts_ = !alertList_.isEmpty();
    // If the flag stayed set, each later check would return at once.
    checking_ = false;
    throw;
  }
  hasConflicts_ = !alertList_.isEmpty();
  checking_ = false;
  // Done once the list is complete, since a child's SetAlert(false) asks whether its parent lists
  // it. Children that ChildCounts skipped are told false as well.
  const QList<QWidget*> all = DirectChildren(this);
  for (auto it = all.rbegin(); it != all.rend(); ++it)
    if (auto* f = AsElementFamily(*it)) f->SetAlert(Listed(alertList_, *it));
  return result;
}

void TECustomControl::AlignControls() {
  // aligning_ stops a child's movement during the layout from starting the layout again.
  if (alignDisabled_ || aligning_ || IsDestroying()) return;
  aligning_ = true;
  try {
    AlignChildControls(this);
  } catch (...) {
    aligning_ = false;
    throw;
  }
  aligning_ = false;
  UpdateHandleControl(handlePos_ == 0);
  // During an update the alert pass is left to LowerUpdateCount, which takes the same two steps.
  if (updateCount_ == 0) {
    SetAlert(f_.CanAlert && CheckOverlaps());
    UpdateAlertIcon(false);
  }
}

void TECustomControl::EnableAlign() {
  alignDisabled_ = false;
  AlignControls();
}

namespace {

// The parent takes the room a docked child lost, so the child keeps its size;
// the parent's own sizing to content stays off meanwhile.
void GrowParentFor(TECustomControl* child, int lostWidth, int lostHeight, const std::function<void()>& keepSize) {
  QWidget* parent = child->parentWidget();
  auto* holder = qobject_cast<TCustomDesignHolder*>(parent);
  auto* panel = qobject_cast<TECustomPanel*>(parent);
  const bool wasAutoSize = holder ? holder->AutoSize() : panel && panel->AutoSize();
  auto setAutoSize = [&](bool on) {
    if (holder)
      holder->SetAutoSize(on);
    else if (panel)
      panel->SetAutoSize(on);
  };
  // Declared before AutoSize is switched off, so the setting comes back on every exit, including
  // an exception.
  struct TRestore {
    std::function<void()> run;
    ~TRestore() { run(); }
  } restore{[&] {
    if (wasAutoSize) setAutoSize(true);
  }};
  if (wasAutoSize) setAutoSize(false);
  if (holder) {
    const QRect g = holder->geometry();
    holder->SetBounds(g.x(), g.y(), g.width() + lostWidth, g.height() + lostHeight);
  } else {
    SetControlBounds(parent, ControlBounds(parent).adjusted(0, 0, lostWidth, lostHeight));
  }
  // Runs after the parent has grown but before its AutoSize returns, otherwise the parent could
  // resize around the smaller child.
  keepSize();
}

}  // namespace

// If the parent's layout cuts a docked control from 120 to 100 wide, lostWidth is 20: the parent
// grows by 20 and the control is put back to 120.
void TECustomControl::AdjustSize() {
  QRect r = BoundsRect();
  ApplyDockMemory(r);
  if (r != BoundsRect()) PlaceWidget(r);
  // Only a docked control is sized by its parent's layout.
  if (Align() == alNone || IsLoading() || IsDestroying() || !parentWidget()) return;
  const QRect before = BoundsRect();
  RequestParentAlign(this);
  const QRect after = BoundsRect();
  const int lostWidth = std::max(0, before.width() - after.width());
  const int lostHeight = std::max(0, before.height() - after.height());
  const bool onSurface = qobject_cast<TCustomDesignHolder*>(parentWidget()) != nullptr;
  // Lost height alone makes the parent grow only when that parent is the design holder.
  if (lostWidth == 0 && !(lostHeight > 0 && onSurface)) return;
  GrowParentFor(this, lostWidth, lostHeight, [&] {
    // Growing the parent may already have restored the size, so it is compared again, and the
    // position the layout chose is kept.
    const QRect now = BoundsRect();
    if (now.size() != before.size()) PlaceWidget(QRect(now.topLeft(), before.size()));
  });
}

// The arguments are in and out: a locked dimension is replaced by the current one. With the height
// locked at 100, a request for 500 by 200 becomes 500 by 100. False refuses the resize.
bool TECustomControl::CanResize(int& width, int& height) {
  if (BoundsLocksSuspended()) return true;
  const std::uint8_t df = f_.DesignFlags;
  if ((df & dfSizeLocked) || ((df & dfWidthLocked) && (df & dfHeightLocked))) return false;
  if (df & dfHeightLocked) height = this->height();
  if (df & dfWidthLocked) width = this->width();
  return true;
}

void TECustomControl::EndDesignUpdate() {
  if (updating_ > 0) --updating_;
  if (!UpdateListedState()) update();
}

void TECustomControl::SetBounds(int left, int top, int width, int height) {
  StandardSetBounds(left, top, width, height);
}

// The rectangle starts at (0, 0); add ClientOrigin for widget coordinates. A 400 by 100 control
// with border 5 yields 390 by 90, placed at (5, 5). Borders wider than the control yield 0, not a
// negative size.
QRect TECustomControl::ClientRect() const {
  const int bw = f_.BorderWidth;
  return QRect(0, 0, std::max(0, width() - 2 * bw), std::max(0, height() - 2 * bw));
}

QPoint TECustomControl::ClientOrigin() const {
  return QPoint(f_.BorderWidth, f_.BorderWidth);
}

void TECustomControl::SetAlign(TAlign align) {
  TElementFamily::SetAlign(align);
}

void TECustomControl::BoundsApplied(const QRect& old, const QRect& now) {
  if (old.size() != now.size()) ClientResized();
}

// Reached from both BoundsApplied and resizeEvent, so one resize can arrive twice; lastClientSize_
// turns the second call into a no-op. It is stored before the layout so that nested calls stop
// too.
void TECustomControl::ClientResized() {
  if (IsDestroying()) return;
  const QSize cs = ClientRect().size();
  if (cs != lastClientSize_) {
    lastClientSize_ = cs;
    if (!alignDisabled_) ApplyChildAnchors(this);
    AlignControls();
  }
}

void TECustomControl::SetDesignImage(const QImage* image) {
  if (!image) {
    designImage_.reset();
  } else {
    // The pixels are copied, so the caller's image may go away afterwards.
    if (!designImage_) designImage_ = std::make_unique<QImage>();
    *designImage_ = image->copy();
  }
  update();
}

// With parentColor_ set, the colour is looked up through the chain of parents on each call; color_
// is the fallback when there is no parent.
TColor TECustomControl::GetColor() const {
  if (!parentColor_) return color_;
  QWidget* p = parentWidget();
  if (auto* f = AsElementFamily(p)) return f->GetColor();
  if (auto* h = qobject_cast<TCustomDesignHolder*>(p)) return h->GetColor();
  return p ? QColorToColor(p->palette().color(QPalette::Window)) : color_;
}

void TECustomControl::SetColor(TColor v) {
  // Setting the stored colour again still matters while parentColor_ is on, because it ends the
  // inheritance.
  if (v == color_ && !parentColor_) return;
  color_ = v;
  parentColor_ = false;
  update();
}

void TECustomControl::SetParentColor(bool v) {
  if (v == parentColor_) return;
  parentColor_ = v;
  update();
}

void TECustomControl::SetParentFont(bool v) {
  // False changes nothing: a font is made the control's own by setting it.
  if (v) setFont(QFont());  // back to the parent's
}

void TECustomControl::LowerUpdateCount() {
  if (updateCount_ > 0) --updateCount_;
  // A call at count 0 also runs the check.
  if (updateCount_ == 0 && !IsDestroying()) {
    SetAlert(f_.CanAlert && CheckOverlaps());
    UpdateAlertIcon(false);
  }
}

void TECustomControl::BringToFront() {
  raise();
  // The stacking order has changed, so the parent updates its own handle and alert icon.
  if (auto* c = qobject_cast<TECustomControl*>(parentWidget())) {
    c->UpdateHandleControl(c->HandlePos() == 0);
    c->UpdateAlertIcon(false);
  }
}

void TECustomControl::SendToBack() {
  lower();
  if (auto* c = qobject_cast<TECustomControl*>(parentWidget())) {
    c->UpdateHandleControl(c->HandlePos() == 0);
    c->UpdateAlertIcon(false);
  }
}

// --- painting -----------------------------------------------------------------------

bool TECustomControl::IsFocusedLook() const {
  return !IsDesigning() && f_.ShowFocus && (hasFocus() || f_.MouseInside);
}

void TECustomControl::Paint(QPainter& painter) {
  painter.fillRect(ClientRect().translated(ClientOrigin()), ColorToQColor(GetColor()));
}

void TECustomControl::PaintClientFrame(QPainter& painter) {
  TPaintGuard guard(g_inClientFrame);
  if (!guard.Active() || IsDestroying()) return;
  // Equal sizes mean there is no ring around the client area, and the frame is drawn straight onto
  // it.
  if (ClientRect().size() == size()) {
    DrawElementFrame(painter, ClientRect(), ComputeFrameLook(*this, IsFocusedLook(), ShowsFlatFrame()), GetColor());
  } else {
    PaintBorderFrame(painter);
  }
}

void TECustomControl::PaintBorderFrame(QPainter& painter) {
  TPaintGuard guard(g_inBorderFrame);
  if (!guard.Active() || IsDestroying()) return;
  const QRect window = rect();
  const QRect client = ClientRect().translated(ClientOrigin());
  if (client != window) {
    TColor c;
    Qt::BrushStyle style;
    GetBorderFill(c, style);
    QPainterPath ring;
    ring.addRect(window);
    QPainterPath inner;
    inner.addRect(client);
    ring = ring.subtracted(inner);
    painter.save();
    // A pattern brush leaves gaps between its strokes; the solid fill underneath keeps old pixels
    // from showing through.
    if (style != Qt::SolidPattern) painter.fillPath(ring, ColorToQColor(GetColor()));
    painter.fillPath(ring, QBrush(ColorToQColor(c), style));
    painter.restore();
  }
  DrawElementFrame(painter, window, ComputeFrameLook(*this, IsFocusedLook(), ShowsFlatFrame()), GetColor());
}

void TECustomControl::paintEvent(QPaintEvent*) {
  QPainter p(this);
  // The frame comes second because Paint fills the whole client area and would cover it.
  Paint(p);
  PaintClientFrame(p);
}

// --- events ---------------------------------------------------------------------------

void TECustomControl::resizeEvent(QResizeEvent* e) {
  QWidget::resizeEvent(e);
  if (IsDestroying()) return;
  // The children are laid out first, so OnResize handlers run after the new layout.
  ClientResized();
  if (!UpdateListedState()) update();
  if (OnResize) OnResize(this);
}

void TECustomControl::moveEvent(QMoveEvent* e) {
  QWidget::moveEvent(e);
  if (IsDestroying()) return;
  if (!UpdateListedState()) update();
}

void TECustomControl::enterEvent(QEnterEvent* e) {
  QWidget::enterEvent(e);
  // Hovering is ignored while no window of the application is active; leaveEvent clears the flag
  // regardless.
  if (!QApplication::activeWindow()) return;
  f_.MouseInside = true;
  if (f_.ShowFocus && !IsDesigning()) RedrawFrame();
}

void TECustomControl::leaveEvent(QEvent* e) {
  QWidget::leaveEvent(e);
  f_.MouseInside = false;
  if (f_.ShowFocus && !IsDesigning()) RedrawFrame();
}

void TECustomControl::focusInEvent(QFocusEvent* e) {
  QWidget::focusInEvent(e);
  if (f_.ShowFocus) RedrawFrame();
  if (OnEnter) OnEnter(this);
}

void TECustomControl::focusOutEvent(QFocusEvent* e) {
  QWidget::focusOutEvent(e);
  if (f_.ShowFocus) RedrawFrame();
  if (OnExit) OnExit(this);
}

void TECustomControl::mousePressEvent(QMouseEvent* e) {
  if (e->button() == Qt::LeftButton) setFocus(Qt::MouseFocusReason);
  QWidget::mousePressEvent(e);
}

void TECustomControl::changeEvent(QEvent* e) {
  QWidget::changeEvent(e);
  switch (e->type()) {
    case QEvent::FontChange:
      // Raising and lowering the count runs the alert check now, or leaves it to an enclosing
      // update that is still open.
      ++updateCount_;
      LowerUpdateCount();
      update();
      break;
    case QEvent::PaletteChange:
    case QEvent::StyleChange: update(); break;
    default: break;
  }
}

bool TECustomControl::event(QEvent* e) {
  return QWidget::event(e);
}

void TECustomControl::childEvent(QChildEvent* e) {
  QWidget::childEvent(e);
  // During an update nothing is lost by returning, as LowerUpdateCount checks again.
  if (e->type() == QEvent::ChildRemoved && !IsDestroying() && updateCount_ == 0) {
    // A conflicting child that leaves may end the alert.
    bool wasListed = false;
    // The leaving child may be partly destroyed, so it is only compared by address. Its QPointer
    // may already be null, which is why a null entry counts as listed.
    for (const auto& p : alertList_)
      if (p.isNull() || p == e->child()) wasListed = true;
    if (wasListed) {
      SetAlert(f_.CanAlert && CheckOverlaps());
      UpdateAlertIcon(false);
    }
  }
}

}  // namespace qx
