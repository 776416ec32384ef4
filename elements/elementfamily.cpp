/*
 * Gives element controls their bounds, docking, anchors, design locks and frame look. The property
 * groups keep a widget pointer and look the family up on use. A new rect goes through
 * SetControlBounds to the family, where StandardSetBounds applies dock memory, clamping and locks,
 * places the widget and asks the parent to realign; that pass places docked children through
 * SetControlBounds again. A global depth counter marks layout passes, so that locks and anchor
 * recording stand aside. Docking and anchors are dynamic widget properties, so plain widgets can
 * take part. Bounds are relative to the parent's client origin, not its widget corner.
 */
#include "elements/elementfamily.h"

#include <QApplication>
#include <QPainter>
#include <QScreen>
#include <QVariant>
#include <array>
#include <cfenv>
#include <cmath>

#include "elements/customcontrol.h"
#include "elements/designholder.h"
#include "foundation/gui/winutils.h"
#include "foundation/strutils.h"

namespace qx {

// --- words -------------------------------------------------------------------------

namespace {
// The position of a word is its code in both directions, so inserting or reordering words changes
// what existing codes mean; "left" is 3.
constexpr std::array<const char*, 6> kDockWords = {"none", "top", "bottom", "left", "right", "client"};
constexpr std::array<const char*, 5> kHandleWords = {"none", "topleft", "topright", "bottomleft", "bottomright"};

// Children of any parent currently laying out its aligned or anchored children.
int g_aligningDepth = 0;
}  // namespace

std::string DockToText(int code) {
  if (code < 0 || code >= static_cast<int>(kDockWords.size())) return "none";
  return kDockWords[static_cast<size_t>(code)];
}

// An unknown word gives 0, the same as "none", so a caller cannot tell the two apart.
int TextToDock(const std::string& word) {
  for (size_t i = 0; i < kDockWords.size(); ++i)
    if (SameText(word, kDockWords[i])) return static_cast<int>(i);
  return 0;
}

std::string HandlePosToText(int code) {
  if (code < 0 || code >= static_cast<int>(kHandleWords.size())) return "none";
  return kHandleWords[static_cast<size_t>(code)];
}

int TextToHandlePos(const std::string& word) {
  for (size_t i = 0; i < kHandleWords.size(); ++i)
    if (SameText(word, kHandleWords[i])) return static_cast<int>(i);
  return 0;
}

// --- groups --------------------------------------------------------------------------

TEBorderProperties::TEBorderProperties(QWidget* control) : control_(control) {}
// The groups are created while the family's constructor is still running, so the cast is made on
// each use instead of being stored. It gives null for a widget outside the families; the getters
// then answer with a neutral value and the setters do nothing.
TElementFamily* TEBorderProperties::family() const {
  return AsElementFamily(control_);
}

bool TEBorderProperties::Alert() const {
  return family() && family()->GetAlert();
}
void TEBorderProperties::SetAlert(bool v) {
  if (auto* f = family()) f->SetAlert(v);
}
TColor TEBorderProperties::AlertColor() const {
  return family() ? family()->AlertColor() : clNone;
}
void TEBorderProperties::SetAlertColor(TColor v) {
  if (auto* f = family()) f->SetAlertColor(v);
}
int TEBorderProperties::BorderWidth() const {
  return family() ? family()->BorderWidth() : 0;
}
void TEBorderProperties::SetBorderWidth(int v) {
  // A negative width counts as no border: -3 is passed on as 0.
  if (auto* f = family()) f->SetBorderWidth(v < 0 ? 0 : v);
}
bool TEBorderProperties::CanAlert() const {
  return family() && family()->GetCanAlert();
}
void TEBorderProperties::SetCanAlert(bool v) {
  if (auto* f = family()) f->SetCanAlert(v);
}
bool TEBorderProperties::Flat() const {
  return family() && family()->GetShowFlat();
}
void TEBorderProperties::SetFlat(bool v) {
  if (auto* f = family()) f->SetShowFlat(v);
}
TColor TEBorderProperties::FlatColor() const {
  return family() ? family()->FlatColor() : clNone;
}
void TEBorderProperties::SetFlatColor(TColor v) {
  if (auto* f = family()) f->SetFlatColor(v);
}
bool TEBorderProperties::Focus() const {
  return family() && family()->ShowFocus();
}
void TEBorderProperties::SetFocus(bool v) {
  if (auto* f = family()) f->SetShowFocus(v);
}
TColor TEBorderProperties::FocusColor() const {
  return family() ? family()->FocusColor() : clNone;
}
void TEBorderProperties::SetFocusColor(TColor v) {
  if (auto* f = family()) f->SetFocusColor(v);
}

// Copies through the setters, so the target family reacts to each value as to a single change.
// CanAlert is not part of the copy and stays as the target has it.
void TEBorderProperties::Assign(const TEBorderProperties& s) {
  SetAlert(s.Alert());
  SetAlertColor(s.AlertColor());
  SetBorderWidth(s.BorderWidth());
  SetFlat(s.Flat());
  SetFlatColor(s.FlatColor());
  SetFocus(s.Focus());
  SetFocusColor(s.FocusColor());
}

TEGroupProperties::TEGroupProperties(QWidget* control) : control_(control) {}
TElementFamily* TEGroupProperties::family() const {
  return AsElementFamily(control_);
}
bool TEGroupProperties::Active() const {
  return family() && family()->GroupActive();
}
void TEGroupProperties::SetActive(bool v) {
  if (auto* f = family()) f->SetGroupActive(v);
}
TColor TEGroupProperties::Color() const {
  return family() ? family()->GroupColor() : clNone;
}
void TEGroupProperties::SetColor(TColor v) {
  if (auto* f = family()) f->SetGroupColor(v);
}
int TEGroupProperties::Index() const {
  return family() ? family()->GroupIndex() : -1;
}
void TEGroupProperties::SetIndex(int v) {
  if (auto* f = family()) f->SetGroupIndex(v);
}
void TEGroupProperties::Assign(const TEGroupProperties& s) {
  SetActive(s.Active());
  SetColor(s.Color());
  SetIndex(s.Index());
}

TEBoundsProperties::TEBoundsProperties(QWidget* control) : control_(control) {}

namespace {
// Halves go to the even neighbour.
int RoundEven(double v) {
  // nearbyint follows the thread's current rounding mode, so nearest is set for this call and the
  // caller's mode is put back. 12.5 gives 12, 13.5 gives 14.
  const int old = std::fegetround();
  std::fesetround(FE_TONEAREST);
  const double r = std::nearbyint(v);
  std::fesetround(old);
  return static_cast<int>(r);
}
}  // namespace

// In percentage mode the part is measured against the parent's client width (left, width) or
// height (top, height). 50 pixels in a client width of 400 are 12.5 percent and read as 12.
// Without a parent or with an empty extent the answer is 0, which also avoids a division by zero.
int TEBoundsProperties::get(Part part) const {
  const QRect b = ControlBounds(control_);
  const int px = part == pLeft ? b.x() : part == pTop ? b.y() : part == pWidth ? b.width() : b.height();
  if (measureType_ == mtPixel) return px;
  QWidget* parent = control_->parentWidget();
  if (!parent) return 0;
  const QRect c = ClientRectOf(parent);
  const int extent = (part == pLeft || part == pWidth) ? c.width() : c.height();
  if (extent <= 0) return 0;
  return RoundEven(static_cast<double>(px) / extent * 100.0);
}

// Takes the value in the current unit and changes one part of the rect. While the family is
// loading or updating the value is dropped, not kept for later.
void TEBoundsProperties::set(Part part, int value) {
  if (auto* f = AsElementFamily(control_))
    if (f->IsLoading() || f->IsUpdating()) return;
  int px = value;
  if (measureType_ == mtPercentage) {
    // Writing back the value just read must not move the control: 50 pixels of 400 read as 12
    // percent, and 12 percent would come out as 48 pixels.
    if (value == get(part)) return;
    QWidget* parent = control_->parentWidget();
    if (!parent) return;
    const QRect c = ClientRectOf(parent);
    const int extent = (part == pLeft || part == pWidth) ? c.width() : c.height();
    px = RoundEven(static_cast<double>(value) * extent / 100.0);
  }
  QRect b = ControlBounds(control_);
  // moveLeft and moveTop shift the rect and keep its size; setLeft or setTop would move one edge
  // and change the width or height.
  switch (part) {
    case pLeft: b.moveLeft(px); break;
    case pTop: b.moveTop(px); break;
    case pWidth: b.setWidth(px); break;
    case pHeight: b.setHeight(px); break;
  }
  SetControlBounds(control_, b);
}

int TEBoundsProperties::Left() const {
  return get(pLeft);
}
void TEBoundsProperties::SetLeft(int v) {
  set(pLeft, v);
}
int TEBoundsProperties::Top() const {
  return get(pTop);
}
void TEBoundsProperties::SetTop(int v) {
  set(pTop, v);
}
int TEBoundsProperties::Width() const {
  return get(pWidth);
}
void TEBoundsProperties::SetWidth(int v) {
  set(pWidth, v);
}
int TEBoundsProperties::Height() const {
  return get(pHeight);
}
void TEBoundsProperties::SetHeight(int v) {
  set(pHeight, v);
}
// The bounds stay where they are; only the unit of reading and writing changes.
void TEBoundsProperties::SetMeasureType(TEMeasureType v) {
  measureType_ = v;
}

// --- the family --------------------------------------------------------------------------

TElementFamily::TElementFamily(QWidget* self)
    : self_(self),
      border_(std::make_unique<TEBorderProperties>(self)),
      bounds_(std::make_unique<TEBoundsProperties>(self)),
      group_(std::make_unique<TEGroupProperties>(self)) {}

TElementFamily::~TElementFamily() = default;

// The handler runs before the flag is set, so it still meets a control that does not count as
// being destroyed. From then on StandardSetBounds returns at once and layout passes leave the
// control out. An exception must not leave here, since noexcept would end the program.
void TElementFamily::BeginDestroy() noexcept {
  if (destroying_) return;
  if (OnBeforeDestroy) {
    try {
      OnBeforeDestroy(self_);
    } catch (...) {
      // The control goes away whatever its owner thinks of it.
    }
  }
  destroying_ = true;
}

// The family is part of the widget deleted here, so neither may be touched after the call.
void TElementFamily::FreeControl() {
  delete self_;
}

// Two kinds of parent keep an alert list; under any other parent the answer is false. The entries
// are QPointers, so one whose widget has been deleted is null and matches nothing.
bool TElementFamily::IsInParentAlertList() const {
  QWidget* parent = self_->parentWidget();
  if (!parent) return false;
  const QList<QPointer<QWidget>>* list = nullptr;
  if (auto* c = qobject_cast<TECustomControl*>(parent))
    list = &c->AlertList();
  else if (auto* h = qobject_cast<TCustomDesignHolder*>(parent))
    list = &h->AlertList();
  if (!list) return false;
  for (const auto& p : *list)
    if (p == self_) return true;
  return false;
}

void TElementFamily::SetAlertColor(TColor v) {
  f_.AlertColor = v;
  // The alert colour enters the frame just while the alert is on, so otherwise there is nothing to
  // redraw.
  if (f_.Alert) RedrawFrame();
}
void TElementFamily::SetFlatColor(TColor v) {
  f_.FlatColor = v;
  RedrawFrame();
}
void TElementFamily::SetFocusColor(TColor v) {
  f_.FocusColor = v;
  RedrawFrame();
}
void TElementFamily::SetShowFocus(bool v) {
  f_.ShowFocus = v;
  RedrawFrame();
}
void TElementFamily::SetGroupColor(TColor v) {
  f_.GroupColor = v;
  if (f_.GroupActive) RedrawFrame();
}
void TElementFamily::SetGroupActive(bool v) {
  f_.GroupActive = v;
  RedrawFrame();
}
void TElementFamily::SetDisableClick(bool v) {
  f_.DisableClick = v;
  DesignStateChanged();
}
void TElementFamily::SetDesignFlags(std::uint8_t v) {
  f_.DesignFlags = v;
  DesignStateChanged();
}
// Must run after each change to the flags, DisableClick or the design override, since the
// attribute holds the combined result. DisableClick counts at run time only: in design mode the
// control still takes the mouse unless it is not selectable. With the attribute set, Qt passes
// mouse events to what lies beneath, and the widget's children get none either.
void TElementFamily::DesignStateChanged() {
  const bool transparent = (f_.DesignFlags & dfNotSelectable) || (!IsDesigning() && f_.DisableClick);
  self_->setAttribute(Qt::WA_TransparentForMouseEvents, transparent);
}

TColor TElementFamily::GetColor() const {
  return QColorToColor(self_->palette().color(QPalette::Window));
}
void TElementFamily::SetColor(TColor v) {
  QPalette p = self_->palette();
  p.setColor(QPalette::Window, ColorToQColor(v));
  self_->setPalette(p);
}

QRect TElementFamily::BoundsRect() const {
  return ControlBounds(self_);
}

QRect TElementFamily::ClientRect() const {
  return QRect(0, 0, self_->width(), self_->height());
}

TAlign TElementFamily::Align() const {
  return ControlAlign(self_);
}

void TElementFamily::SetAlign(TAlign align) {
  if (align == Align()) return;
  // The property is written first because ApplyDockMemory compares the new alignment with the
  // remembered one. On undocking it replaces r with the bounds from before docking.
  self_->setProperty("qxAlign", static_cast<int>(align));
  QRect r = BoundsRect();
  ApplyDockMemory(r);
  if (r != BoundsRect()) SetBounds(r.x(), r.y(), r.width(), r.height());
  // Needed even when this control's bounds stay the same, because its siblings may gain or lose
  // space.
  RequestParentAlign(self_);
}

TElementAnchors TElementFamily::Anchors() const {
  return ControlAnchors(self_);
}
void TElementFamily::SetAnchors(TElementAnchors anchors) {
  SetControlAnchors(self_, anchors);
}

// designing_ has three states: 0 and 1 are an explicit override, a negative value leaves the
// answer to the enclosing design holder. Without a holder the control is not in design mode.
bool TElementFamily::IsDesigning() const {
  if (designing_ >= 0) return designing_ == 1;
  if (auto* h = FindDesignHolder(self_)) return h->DesignMode();
  return false;
}
void TElementFamily::SetDesigning(bool on) {
  designing_ = on ? 1 : 0;
  DesignStateChanged();
}
void TElementFamily::ClearDesigning() {
  designing_ = -1;
  DesignStateChanged();
}

void TElementFamily::BeginDesignUpdate() {
  ++updating_;
}

// Remembers the free bounds across docking. Going from none to top saves, say, (10, 20, 100, 30);
// going back to none puts that rect in place of the request. A change from one docked side to
// another keeps the first saved rect, since the current bounds are then the work of the layout.
void TElementFamily::ApplyDockMemory(QRect& requested) {
  if (loading_ || destroying_) return;
  const TAlign align = Align();
  if (align == f_.SavedAlign) return;
  if (f_.SavedAlign == alNone) {
    f_.SavedAlign = align;
    f_.SavedBounds = BoundsRect();
  } else if (align == alNone) {
    f_.SavedAlign = alNone;
    requested = f_.SavedBounds;
  }
}

// Each locked part is taken from the old rect and the others from the request. With just the left
// locked, a move from (10, 20) to (50, 60) ends at (10, 60).
QRect TElementFamily::ApplyDesignFlags(const QRect& old, const QRect& requested) const {
  const std::uint8_t df = f_.DesignFlags;
  if ((df & dfPositionLocked) && (df & dfSizeLocked)) return old;
  int l = requested.x(), t = requested.y(), w = requested.width(), h = requested.height();
  if (df & dfPositionLocked) {
    l = old.x();
    t = old.y();
  } else {
    if (df & dfLeftLocked) l = old.x();
    if (df & dfTopLocked) t = old.y();
  }
  if (df & dfSizeLocked) {
    w = old.width();
    h = old.height();
  } else {
    if (df & dfHeightLocked) h = old.height();
    if (df & dfWidthLocked) w = old.width();
  }
  return QRect(l, t, w, h);
}

// The inverse of ControlBounds: r is in the parent's client coordinates, while setGeometry expects
// its widget coordinates.
void TElementFamily::PlaceWidget(const QRect& r) {
  self_->setGeometry(r.translated(ClientOriginOf(self_->parentWidget())));
}

// Design locks are lifted while loading, updating or laying out; otherwise a locked control could
// not receive its stored bounds or follow its parent's size.
bool TElementFamily::BoundsLocksSuspended() const {
  QWidget* parent = self_->parentWidget();
  auto* holder = qobject_cast<TCustomDesignHolder*>(parent);
  auto* cparent = qobject_cast<TECustomControl*>(parent);
  return loading_ || updating_ > 0 || ParentIsAligning() ||
         (holder && (holder->UpdateCounter() > 0 || holder->IsUpdating())) || (cparent && cparent->InSetBounds());
}

void TElementFamily::StandardSetBounds(int left, int top, int width, int height) {
  if (destroying_) return;
  QRect req(left, top, width, height);
  // Must come before the widget is placed: it may save the current bounds as the free ones, or
  // exchange the request for the saved ones.
  ApplyDockMemory(req);
  const QRect old = BoundsRect();
  f_.InSetBounds = true;
  // Negative positions are moved to 0 with the size kept: (-5, 10, 80, 20) becomes (0, 10, 80,
  // 20). This comes before the locks, so a locked part still takes its old value.
  if (req.x() < 0) req.moveLeft(0);
  if (req.y() < 0) req.moveTop(0);
  const QRect r = BoundsLocksSuspended() ? req : ApplyDesignFlags(old, req);
  try {
    PlaceWidget(r);
    // Inside a layout pass the distances stay as recorded, because ApplyChildAnchors computes from
    // them; outside one, this position becomes the new reference.
    if (!ParentIsAligning()) UpdateAnchorRules(self_);
    BoundsApplied(old, r);
  } catch (...) {
    f_.InSetBounds = false;
    throw;
  }
  // Reports pure moves; a change that also alters the size does not call the handler.
  if (OnMoved && r.size() == old.size() && r.topLeft() != old.topLeft()) OnMoved(self_);
  f_.InSetBounds = false;
  // Comes after the flag is cleared, so the parent's layout pass finds this call finished. An
  // unchanged rect asks for nothing, which helps nested layout come to rest.
  if (r != old) RequestParentAlign(self_);
}

// A cross cast from the QObject side of the object to its family side, decided by the run-time
// type. Null or a control without a family gives null. The constness of the argument is dropped,
// so a caller holding a const control must keep to reading.
TElementFamily* AsElementFamily(const QObject* control) {
  return dynamic_cast<TElementFamily*>(const_cast<QObject*>(control));
}

// --- layout helpers --------------------------------------------------------------------

QPoint ClientOriginOf(const QWidget* parent) {
  if (!parent) return QPoint(0, 0);
  if (auto* f = AsElementFamily(parent)) return f->ClientOrigin();
  return QPoint(0, 0);
}

QRect ClientRectOf(const QWidget* control) {
  if (!control) return QRect();
  if (auto* f = AsElementFamily(control)) return f->ClientRect();
  return QRect(0, 0, control->width(), control->height());
}

// With a client origin of (2, 2) in the parent, a widget at geometry (12, 32) has bounds at (10,
// 30).
QRect ControlBounds(const QWidget* control) {
  if (!control) return QRect();
  return control->geometry().translated(-ClientOriginOf(control->parentWidget()));
}

void SetControlBounds(QWidget* control, const QRect& r) {
  if (!control) return;
  if (auto* f = AsElementFamily(control)) {
    f->SetBounds(r.x(), r.y(), r.width(), r.height());
    return;
  }
  // A plain widget has no locks, dock memory or clamping, and its parent is not asked to realign.
  control->setGeometry(r.translated(ClientOriginOf(control->parentWidget())));
  if (!ParentIsAligning()) UpdateAnchorRules(control);
}

TAlign ControlAlign(const QWidget* control) {
  if (!control) return alNone;
  const QVariant v = control->property("qxAlign");
  if (!v.isValid()) return alNone;
  const int a = v.toInt();
  // A stored number outside the enumeration reads as not docked, so callers can switch on the
  // result.
  return (a >= alNone && a <= alClient) ? static_cast<TAlign>(a) : alNone;
}

void SetControlAlign(QWidget* control, TAlign align) {
  if (!control) return;
  if (auto* f = AsElementFamily(control)) {
    f->SetAlign(align);
    return;
  }
  control->setProperty("qxAlign", static_cast<int>(align));
  RequestParentAlign(control);
}

// Without a stored value the control is anchored left and top, which means it stays put when the
// parent is resized. A stored 0 is kept as no anchors and does not fall back to that default.
TElementAnchors ControlAnchors(const QWidget* control) {
  if (!control) return akLeft | akTop;
  const QVariant v = control->property("qxAnchors");
  if (!v.isValid()) return akLeft | akTop;
  return static_cast<TElementAnchors>(v.toInt() & 0x0F);
}

void SetControlAnchors(QWidget* control, TElementAnchors anchors) {
  if (!control) return;
  control->setProperty("qxAnchors", static_cast<int>(anchors & 0x0F));
  // The distances are taken anew from the present position, so the next resize of the parent
  // starts from here.
  UpdateAnchorRules(control);
}

TElementAnchors DefaultAnchorsOf(TAlign align) {
  switch (align) {
    case alTop: return akLeft | akTop | akRight;
    case alBottom: return akLeft | akRight | akBottom;
    case alLeft: return akLeft | akTop | akBottom;
    case alRight: return akRight | akTop | akBottom;
    case alClient: return akLeft | akTop | akRight | akBottom;
    default: return akLeft | akTop;
  }
}

namespace {
// Returns a separate list, so restacking or adding children during a pass does not disturb the
// caller's loop. Child windows such as dialogs are left out because they have no place in the
// parent's client area.
QList<QWidget*> ChildWidgets(QWidget* parent) {
  QList<QWidget*> out;
  for (QObject* o : parent->children())
    if (o->isWidgetType()) {
      auto* w = static_cast<QWidget*>(o);
      if (!w->isWindow()) out.append(w);
    }
  return out;
}
}  // namespace

// l, t, r and b bound the space still free, and each docked child cuts its strip from it. In a
// client of 400 x 300, a top child 30 high gets (0, 0, 400, 30), a left child 100 wide gets (0,
// 30, 100, 270) and a client child the remaining (100, 30, 300, 270). Strips are cut from the
// height or width the child had before placing.
void AlignChildControls(QWidget* parent) {
  if (!parent) return;
  const QRect client = ClientRectOf(parent);
  int l = 0, t = 0, r = client.width(), b = client.height();
  const QList<QWidget*> kids = ChildWidgets(parent);
  ++g_aligningDepth;
  try {
    // The order decides who owns the corners: top and bottom span the full width, left and right
    // fit between them. Children with the same alignment stack in child order, but several client
    // children all receive the same rect.
    for (TAlign a : {alTop, alBottom, alLeft, alRight, alClient}) {
      for (QWidget* w : kids) {
        if (ControlAlign(w) != a) continue;
        if (auto* f = AsElementFamily(w))
          if (f->IsDestroying()) continue;
        const QRect cur = ControlBounds(w);
        QRect n;
        switch (a) {
          case alTop:
            n = QRect(l, t, std::max(0, r - l), cur.height());
            t += cur.height();
            break;
          case alBottom:
            n = QRect(l, b - cur.height(), std::max(0, r - l), cur.height());
            b -= cur.height();
            break;
          case alLeft:
            n = QRect(l, t, cur.width(), std::max(0, b - t));
            l += cur.width();
            break;
          case alRight:
            n = QRect(r - cur.width(), t, cur.width(), std::max(0, b - t));
            r -= cur.width();
            break;
          default: n = QRect(l, t, std::max(0, r - l), std::max(0, b - t)); break;
        }
        // Setting an unchanged rect would only set off further bounds work below.
        if (n != cur) SetControlBounds(w, n);
      }
    }
  } catch (...) {
    // The counter must be balanced on failure too; left raised, it would suspend design locks and
    // anchor recording for good.
    --g_aligningDepth;
    throw;
  }
  --g_aligningDepth;
}

// Records how far the right and bottom edges lie from the parent's client edges. A control at x
// 250 and 100 wide in a client width of 400 stores 50; one reaching past the edge stores a
// negative distance.
void UpdateAnchorRules(QWidget* child) {
  if (!child || !child->parentWidget()) return;
  const QRect c = ClientRectOf(child->parentWidget());
  const QRect b = ControlBounds(child);
  child->setProperty("qxAnchorRight", c.width() - (b.x() + b.width()));
  child->setProperty("qxAnchorBottom", c.height() - (b.y() + b.height()));
}

// Works from the recorded distances, not from the size difference, so repeated resizing adds up no
// error. With a right distance of 50 and a client width grown to 500, a control at x 250 and 100
// wide becomes 200 wide when anchored left and right, and moves to x 350 when anchored right
// without left.
void ApplyChildAnchors(QWidget* parent) {
  if (!parent) return;
  const QRect c = ClientRectOf(parent);
  ++g_aligningDepth;
  try {
    for (QWidget* w : ChildWidgets(parent)) {
      // Docked children belong to AlignChildControls; moving them here as well would work against
      // it.
      if (ControlAlign(w) != alNone) continue;
      const TElementAnchors a = ControlAnchors(w);
      if (!(a & (akRight | akBottom))) continue;
      const QVariant right = w->property("qxAnchorRight"), bottom = w->property("qxAnchorBottom");
      // Without recorded distances there is no reference to compute from, so the child stays where
      // it is.
      if (!right.isValid() || !bottom.isValid()) continue;
      QRect r = ControlBounds(w);
      if (a & akRight) {
        if (a & akLeft)
          r.setWidth(std::max(0, c.width() - right.toInt() - r.x()));
        else
          r.moveLeft(c.width() - right.toInt() - r.width());
      }
      if (a & akBottom) {
        if (a & akTop)
          r.setHeight(std::max(0, c.height() - bottom.toInt() - r.y()));
        else
          r.moveTop(c.height() - bottom.toInt() - r.height());
      }
      if (r != ControlBounds(w)) SetControlBounds(w, r);
    }
  } catch (...) {
    --g_aligningDepth;
    throw;
  }
  --g_aligningDepth;
}

// The counter is shared by all parents and counts nested passes, so this is true for any control
// while any pass runs, not just for children of the parent being laid out.
bool ParentIsAligning() {
  return g_aligningDepth > 0;
}

void RequestParentAlign(QWidget* control) {
  if (!control) return;
  QWidget* parent = control->parentWidget();
  if (auto* c = qobject_cast<TECustomControl*>(parent)) {
    // Placing children during a pass leads back here through StandardSetBounds; the check keeps
    // the parent from starting its pass again inside itself.
    if (!c->IsAligning() && !c->IsDestroying()) c->AlignControls();
  } else if (auto* h = qobject_cast<TCustomDesignHolder*>(parent)) {
    if (!h->IsDestroying()) h->AlignControls();
  }
}

// The result is in the control's own widget coordinates. Each ancestor's client area up to the
// window is mapped into them and cut away: a control 300 wide at x 200 in a parent 400 wide keeps
// 200 visible. When nothing would remain, the whole client rect is returned instead of an empty
// one.
QRect GetVisibleClientRect(const QWidget* control) {
  if (!control) return QRect();
  const QRect whole = ClientRectOf(control).translated(ClientOriginOf(control));
  QRect r(0, 0, control->width(), control->height());
  for (const QWidget* a = control->parentWidget(); a; a = a->parentWidget()) {
    const QRect ac = ClientRectOf(a).translated(ClientOriginOf(a));
    if (ac.isEmpty()) return whole;
    const QRect mapped(control->mapFrom(a, ac.topLeft()), ac.size());
    r = r.intersected(mapped);
    if (r.isEmpty()) return whole;
    if (a->isWindow()) break;
  }
  r = r.intersected(whole);
  if (const QScreen* s = QGuiApplication::primaryScreen()) {
    const QSize ss = s->size();
    if (r.width() + 50 > ss.width()) r.setWidth(ss.width());
    if (r.height() + 30 > ss.height()) r.setHeight(ss.height());
  }
  return r;
}

// --- frames --------------------------------------------------------------------------

TFrameLook ComputeFrameLook(const TElementFamily& f, bool focused, bool showsFlatFrame, bool alertNeedsCanAlert) {
  TFrameLook look;
  const bool alert = f.GetAlert() && (!alertNeedsCanAlert || f.GetCanAlert());
  const int bw = f.BorderWidth();
  // The first match wins: alert, active group, focus, then flat or bordered. A flat frame without
  // border width is silver, as FlatColor needs a width above 0.
  if (alert)
    look.Color = f.AlertColor();
  else if (f.GroupActive())
    look.Color = f.GroupColor();
  else if (focused)
    look.Color = f.FocusColor();
  else if (f.GetShowFlat() || bw > 0)
    look.Color = bw > 0 ? f.FlatColor() : clSilver;
  else
    look.Color = f.GetColor();
  // A flat look without border width is drawn just when the caller's control shows flat frames;
  // the other states draw in any case.
  look.Draw = alert || f.GroupActive() || focused || bw > 0 || (f.GetShowFlat() && showsFlatFrame);
  look.Lines = bw > 0 ? bw : 1;
  // Without focus or a border width, alert, group and flat frames are dotted single lines.
  look.Dotted = !(focused || bw > 0);
  return look;
}

void DrawElementFrame(QPainter& painter, QRect rect, const TFrameLook& look, TColor background) {
  if (!look.Draw) return;
  painter.save();
  QPen pen(ColorToQColor(look.Color));
  // Width 0 is a cosmetic pen in Qt: one pixel wide whatever the painter's scale. Thicker borders
  // come from the loop below.
  pen.setWidth(0);
  pen.setStyle(look.Dotted ? Qt::DotLine : Qt::SolidLine);
  painter.setPen(pen);
  painter.setBrush(Qt::NoBrush);
  if (look.Dotted) {
    // In opaque mode the gaps between the dots are filled with the background, so what was painted
    // there before does not show through.
    painter.setBackgroundMode(Qt::OpaqueMode);
    painter.setBackground(ColorToQColor(background));
  }
  for (int i = 0; i < look.Lines && rect.width() > 0 && rect.height() > 0; ++i) {
    // An outline drawn with a one-pixel pen covers one pixel more than the rect's size, hence the
    // reduction. Each further line lies one pixel inside the last, so three lines in 100 x 20 end
    // with a frame of 96 x 16; a rect too small for them ends the loop early.
    painter.drawRect(rect.adjusted(0, 0, -1, -1));
    rect.adjust(1, 1, -1, -1);
  }
  painter.restore();
}

// The white square leaves a one-pixel red edge, and the last two fills form the bar and dot of an
// exclamation mark.
void DrawAlertMarker(QPainter& painter, int x, int y) {
  painter.save();
  painter.fillRect(QRect(x, y, 12, 12), Qt::red);
  painter.fillRect(QRect(x + 1, y + 1, 10, 10), Qt::white);
  painter.fillRect(QRect(x + 5, y + 2, 2, 4), Qt::red);
  painter.fillRect(QRect(x + 5, y + 8, 2, 2), Qt::red);
  painter.restore();
}

}  // namespace qx
