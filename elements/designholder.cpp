/*
 * Draws the design page and keeps its children laid out, checked for overlaps and, with auto size
 * on, enclosed by the page. A size change comes in through SetBounds or Qt's resize event; both
 * reach ClientResized, which moves anchored children and calls AlignControls. That lays out the
 * aligned children, runs the overlap check and alert refresh unless an update is open, and ends in
 * AutoSizeToContent. Colour, grid and picture setters rebuild cached tile images, which paintEvent
 * repeats over the visible area. Because these paths can call back into each other, flags and
 * counters mark the step in progress.
 */
#include "elements/designholder.h"

#include <QChildEvent>
#include <QCoreApplication>
#include <QFileInfo>
#include <QMouseEvent>
#include <QPainter>
#include <QResizeEvent>
#include <QScrollBar>
#include <QWheelEvent>

#include "elements/alertcontrols.h"
#include "elements/customcontrol.h"
#include "foundation/exceptions.h"
#include "foundation/gui/winutils.h"
#include "foundation/nativepath.h"
#include "foundation/qtstring.h"
#include "foundation/strutils.h"

namespace qx {

namespace {
// Child windows such as dialogs are left out, since they do not lie on the page. The order is Qt's
// child order, in which a raised widget comes last.
QList<QWidget*> DirectChildren(const QWidget* parent) {
  QList<QWidget*> out;
  for (QObject* o : parent->children())
    if (o->isWidgetType() && !static_cast<QWidget*>(o)->isWindow()) out.append(static_cast<QWidget*>(o));
  return out;
}

// An entry whose widget has died reads as null, so it does not match a live w.
bool Listed(const QList<QPointer<QWidget>>& list, const QWidget* w) {
  for (const auto& p : list)
    if (p == w) return true;
  return false;
}

// The size test comes first, so pixel(0, 0) is read only when that pixel exists.
bool IsTransparentSinglePixel(const QImage& image) {
  return image.size() == QSize(1, 1) && image.hasAlphaChannel() && qAlpha(image.pixel(0, 0)) == 0;
}

struct TMarker {
  int W, H;
  const char* Caption;
};
// Must stay in ascending order of both width and height: MarkersFor and paintEvent stop at the
// first size that does not fit.
constexpr TMarker kMarkers[] = {{640, 480, "640 X 480"},   {800, 600, "800 X 600"},     {1024, 768, "1024 X 768"},
                                {1152, 864, "1152 X 864"}, {1280, 1024, "1280 X 1024"}, {1600, 1200, "1600 X 1200"}};
}  // namespace

// --- meta tags and attributes ---------------------------------------------------------

TEPageMetaTags::TEPageMetaTags(TCustomDesignHolder* surface, QObject* owner) : QObject(owner), surface_(surface) {}

// The reference points into the vector, so a later Add, Clear or Assign can invalidate it; fill in
// the tag before the next call.
TEPageMetaTag& TEPageMetaTags::Add() {
  items_.emplace_back();
  return items_.back();
}

std::string TEPageMetaTags::DisplayName(int index) const {
  // A negative index becomes a huge size_t, so at() throws std::out_of_range for it just as for
  // one past the end.
  const auto& item = items_.at(static_cast<size_t>(index));
  return item.Name.empty() ? std::string("TEPageMetaTag") : item.Name;
}

TPageHTMLAttributes::TPageHTMLAttributes(TCustomDesignHolder* surface) : surface_(surface) {}

// Without a surface only the name is stored. An empty name or one with no file behind it is kept
// as well, but clears the picture and turns the display off.
void TPageHTMLAttributes::SetBackground(const QString& v) {
  if (SameText(FromQString(v), FromQString(background_))) return;
  const QString old = background_;
  background_ = v;
  if (!surface_) return;
  const QString native = ToQString(ToNativePath(FromQString(v)));
  if (!v.trimmed().isEmpty() && QFileInfo(native).isFile()) {
    QImage image;
    if (!image.load(native)) {
      // Only the name is rolled back and the display turned off; the surface still holds its
      // previous picture, because SetPicture has not been reached.
      background_ = old;
      surface_->SetShowBackground(false);
      throw EqxSafeException("Image format can not be recognized.");
    }
    surface_->SetPicture(image);
    // While the display is off SetPicture builds no enlarged tile, so SetShowBackground(true) has
    // to build it; with the display on the tile is already there.
    if (surface_->ShowBackground())
      surface_->update();
    else
      surface_->SetShowBackground(true);
  } else {
    surface_->SetPicture(QImage());
    surface_->SetShowBackground(false);
  }
}

TColor TPageHTMLAttributes::BgColor() const {
  return surface_ ? surface_->GetColor() : clWindow;
}
void TPageHTMLAttributes::SetBgColor(TColor v) {
  if (surface_) surface_->SetColor(v);
}
TColor TPageHTMLAttributes::TextColor() const {
  return surface_ ? QColorToColor(surface_->palette().color(QPalette::WindowText)) : clWindowText;
}
// The text colour is kept in the surface's palette and not in a field, so setting it also sends a
// palette change through the surface's changeEvent.
void TPageHTMLAttributes::SetTextColor(TColor v) {
  if (!surface_) return;
  QPalette p = surface_->palette();
  p.setColor(QPalette::WindowText, ColorToQColor(v));
  surface_->setPalette(p);
}
TEPageMetaTags* TPageHTMLAttributes::HTTPMetaTags() const {
  // The cast gives null for a missing surface and for one that is not a TDesignHolder, so callers
  // must expect nullptr.
  auto* d = qobject_cast<TDesignHolder*>(surface_);
  return d ? d->HTTPMetaTags() : nullptr;
}
TEPageMetaTags* TPageHTMLAttributes::UserMetaTags() const {
  auto* d = qobject_cast<TDesignHolder*>(surface_);
  return d ? d->UserMetaTags() : nullptr;
}

// --- the surface -------------------------------------------------------------------------

TCustomDesignHolder::TCustomDesignHolder(QWidget* parent) : QWidget(parent) {
  // Qt no longer clears the widget before painting, so paintEvent has to fill the whole visible
  // area itself.
  setAttribute(Qt::WA_OpaquePaintEvent);
  setFocusPolicy(Qt::ClickFocus);
  resize(185, 41);
  // The starting size, 185 x 41, becomes the minimum, and it also seeds lastClientSize_, so
  // ClientResized does nothing until the size really differs.
  minWidth_ = width();
  minHeight_ = height();
  markerFont_ = font();
  lastClientSize_ = size();
  raise();
  BuildGridTile();
}

TCustomDesignHolder::~TCustomDesignHolder() {
  // Set first, so that overlap checks, layout and grid tile building return at once if something
  // calls them during teardown.
  destroying_ = true;
  alertList_.clear();
}

void TCustomDesignHolder::SetDesignMode(bool on) {
  if (designMode_ == on) return;
  // Changed before the walk, so a control that asks DesignMode() from its notification already
  // sees the new state.
  designMode_ = on;
  // Handles come and go meanwhile, so the list is held by guarded pointers.
  QList<QPointer<QWidget>> all;
  for (QWidget* w : findChildren<QWidget*>()) all.append(w);
  for (const QPointer<QWidget>& w : all) {
    if (!w) continue;
    if (auto* f = AsElementFamily(w)) f->DesignStateChanged();
    // A handle position of 0 passes hide as true; any other position asks for the handle to be
    // shown or kept.
    if (auto* c = qobject_cast<TECustomControl*>(w.data())) c->UpdateHandleControl(c->HandlePos() == 0);
  }
  RefreshAlerts();
  update();
}

// Lists the children that overlap a sibling or stick out of the page, then tells each element its
// state. A false result can also mean the check was skipped because one was running, an update was
// open or the surface was being destroyed.
bool TCustomDesignHolder::CheckOverlaps() {
  if (checking_ || updateCounter_ > 0 || destroying_) return false;
  checking_ = true;
  alertList_.clear();
  const QRect client(0, 0, width(), height());
  QList<QWidget*> kids;
  for (QWidget* w : DirectChildren(this)) {
    // Alert icons are no page content, so they must not count as overlapping anything.
    if (qobject_cast<TEAlertControl*>(w)) continue;
    auto* f = AsElementFamily(w);
    if (!f || f->IsDestroying() || !f->GetCanAlert()) continue;
    kids.append(w);
  }
  for (int i = 0; i < kids.size(); ++i) {
    const QRect bi = ControlBounds(kids[i]);
    if (!client.contains(bi) && !Listed(alertList_, kids[i])) alertList_.append(kids[i]);
    // Each pair is compared once. Bounds that only touch do not intersect: with 50 pixel wide
    // children at x 0 and x 50, the first one's last pixel is 49.
    for (int j = i + 1; j < kids.size(); ++j)
      if (bi.intersects(ControlBounds(kids[j]))) {
        if (!Listed(alertList_, kids[i])) alertList_.append(kids[i]);
        if (!Listed(alertList_, kids[j])) alertList_.append(kids[j]);
      }
  }
  checking_ = false;
  // Goes over all element children again, not just the candidates, so one that can no longer
  // alert, or no longer overlaps, has its old alert switched off.
  const QList<QWidget*> all = DirectChildren(this);
  for (auto it = all.rbegin(); it != all.rend(); ++it)
    if (auto* f = AsElementFamily(*it)) f->SetAlert(Listed(alertList_, *it));
  return !alertList_.isEmpty();
}

void TCustomDesignHolder::RefreshAlerts() {
  const QList<QWidget*> kids = DirectChildren(this);
  for (auto it = kids.rbegin(); it != kids.rend(); ++it)
    if (auto* c = qobject_cast<TECustomControl*>(*it)) c->RefreshAlerts();
}

void TCustomDesignHolder::BeginDesignUpdate() {
  ++designUpdating_;
}

// Begin and End nest, and only the outermost End runs the check. An End without a Begin leaves the
// counter at 0 and still runs it.
void TCustomDesignHolder::EndDesignUpdate() {
  if (designUpdating_ > 0) --designUpdating_;
  if (designUpdating_ == 0 && updateCounter_ == 0 && !destroying_) {
    CheckOverlaps();
    RefreshAlerts();
  }
}

void TCustomDesignHolder::SetFileName(const QString& v) {
  const bool changed = !SameText(FromQString(v), FromQString(fileName_));
  // The new spelling is stored even when SameText finds the names equal; only the event depends on
  // a real change.
  fileName_ = v;
  if (changed && OnFileNameChange) OnFileNameChange(this);
}

void TCustomDesignHolder::SetFixTopLeft(bool v) {
  fixTopLeft_ = v;
  if (v && pos() != QPoint(0, 0)) move(0, 0);
}

void TCustomDesignHolder::SetGridX(int v) {
  // Steps below 2 are ignored without an event. The drawing loops advance by this step, so 0 would
  // never let them end.
  if (v < 2) return;
  gridX_ = v;
  BuildGridTile();
  update();
  if (OnGridChanged) OnGridChanged(this);
}

void TCustomDesignHolder::SetGridY(int v) {
  if (v < 2) return;
  gridY_ = v;
  BuildGridTile();
  update();
  if (OnGridChanged) OnGridChanged(this);
}

// Like the other grid and marker setters, this fires OnGridChanged without comparing old and new,
// so a handler that sets such a value again would recurse.
void TCustomDesignHolder::SetGridColor(TColor v) {
  gridColor_ = v;
  BuildGridTile();
  update();
  if (OnGridChanged) OnGridChanged(this);
}

void TCustomDesignHolder::SetShowGrid(bool v) {
  showGrid_ = v;
  BuildGridTile();
  update();
  if (OnGridChanged) OnGridChanged(this);
}

void TCustomDesignHolder::SetResMarkersColor(TColor v) {
  resMarkersColor_ = v;
  update();
  if (OnGridChanged) OnGridChanged(this);
}

void TCustomDesignHolder::SetShowResMarkers(bool v) {
  showResMarkers_ = v;
  update();
  if (OnGridChanged) OnGridChanged(this);
}

void TCustomDesignHolder::SetMarkerFont(const QFont& f) {
  markerFont_ = f;
  if (showResMarkers_) update();
}

void TCustomDesignHolder::SetMinWidth(int v) {
  minWidth_ = std::clamp(v, 0, 65535);
  if (width() < minWidth_) resize(minWidth_, height());
  // Qt holds back the resize event of a hidden widget, so the layout is started here. If the event
  // has already done it, lastClientSize_ makes this call return at once.
  ClientResized();
}

void TCustomDesignHolder::SetMinHeight(int v) {
  minHeight_ = std::clamp(v, 0, 65535);
  if (height() < minHeight_) resize(width(), minHeight_);
  ClientResized();
}

void TCustomDesignHolder::SetAutoSize(bool v) {
  autoSize_ = v;
  if (v) AutoSizeToContent();
}

void TCustomDesignHolder::SetModified(bool v) {
  // The event fires only when the flag flips, so childEvent can call this for every child added
  // without repeating it.
  if (v == modified_) return;
  modified_ = v;
  if (OnModify) OnModify(this);
}

void TCustomDesignHolder::SetColor(TColor v) {
  color_ = v;
  // Both cached tiles have the page colour painted into them, so both must be rebuilt when it
  // changes.
  BuildGridTile();
  UpdateBackgroundTile();
  update();
}

void TCustomDesignHolder::SetShowBackground(bool flag) {
  showBackground_ = flag;
  UpdateBackgroundTile();
}

void TCustomDesignHolder::SetPicture(const QImage& image, bool transparentSinglePixel) {
  picture_ = image;
  // A fully transparent single pixel, flagged by the caller or detected here, counts as no
  // background; a null image clears it too.
  pictureTransparent1x1_ = transparentSinglePixel || IsTransparentSinglePixel(image);
  UpdateBackgroundTile();
}

// Small steps get more repeats, so the tile stays large enough for paintEvent to draw few of them:
// step 8 gives 10 repeats and 80 pixels, step 3 gives 40 and 120.
int TCustomDesignHolder::GridTileMultiplier(int step) {
  if (step < 4) return 40;
  if (step < 8) return 20;
  if (step < 16) return 10;
  if (step < 32) return 5;
  if (step < 64) return 3;
  if (step < 100) return 2;
  return 1;
}

std::vector<QSize> TCustomDesignHolder::MarkersFor(const QSize& client) {
  std::vector<QSize> out;
  for (const auto& m : kMarkers) {
    // Exceeding a size in one direction is enough. A client of 1100 x 700 gets 640, 800 and 1024,
    // the last by width alone, and stops at 1152 x 864.
    if (!(client.width() > m.W || client.height() > m.H)) break;
    out.emplace_back(m.W, m.H);
  }
  return out;
}

void TCustomDesignHolder::BuildGridTile() {
  if (destroying_ || loading_) return;
  // The sides are whole multiples of the step, so the dots run on evenly across tile seams. With
  // both steps at 8 the tile is 80 x 80 with 10 x 10 dots.
  const int w = gridX_ * GridTileMultiplier(gridX_), h = gridY_ * GridTileMultiplier(gridY_);
  gridTile_ = QImage(w, h, QImage::Format_RGB32);
  gridTile_.fill(ColorToQColor(color_));
  if (showGrid_) {
    const QRgb dot = ColorToQColor(gridColor_).rgb();
    for (int x = 0; x < w; x += gridX_)
      for (int y = 0; y < h; y += gridY_) gridTile_.setPixel(x, y, dot);
  }
  lastTileSize_ = size();
}

void TCustomDesignHolder::UpdateBackgroundTile() {
  if (rebuilding_) return;
  rebuilding_ = true;
  // Records whether there is a usable picture, whether or not it is being shown; the tile is built
  // only when both hold.
  hasBackground_ = !picture_.isNull() && picture_.width() >= 1 && picture_.height() >= 1 &&
                   !(picture_.size() == QSize(1, 1) && pictureTransparent1x1_);
  backgroundTile_.reset();
  if (hasBackground_ && showBackground_) {
    const int w = picture_.width(), h = picture_.height();
    // A picture under 50 pixels in either direction is repeated into a larger tile, rounding up:
    // 20 x 60 gives 3 x 1 copies, a 60 x 60 tile. Larger pictures get no tile and paintEvent
    // repeats them directly.
    if (w < 50 || h < 50) {
      const int nx = w >= 50 ? 1 : (50 + w - 1) / w;
      const int ny = h >= 50 ? 1 : (50 + h - 1) / h;
      backgroundTile_ = std::make_unique<QImage>(nx * w, ny * h, QImage::Format_ARGB32_Premultiplied);
      // The page colour goes in first, so it shows through transparent parts of the picture.
      backgroundTile_->fill(ColorToQColor(color_));
      QPainter p(backgroundTile_.get());
      for (int i = 0; i < nx; ++i)
        for (int j = 0; j < ny; ++j) p.drawImage(i * w, j * h, picture_);
    }
  }
  rebuilding_ = false;
  if (!painting_) update();
}

void TCustomDesignHolder::paintEvent(QPaintEvent*) {
  // A paint request that arrives during painting is only noted; the update() at the end then
  // schedules a fresh one.
  if (painting_) {
    repaintPending_ = true;
    return;
  }
  painting_ = true;
  QPainter p(this);
  const QRect area = GetVisibleClientRect(this);
  if (!area.isEmpty()) {
    p.fillRect(area, ColorToQColor(color_));
    auto tileOver = [&](const QImage& tile) {
      if (tile.width() <= 0 || tile.height() <= 0) return;
      for (int y = 0; y < height(); y += tile.height())
        for (int x = 0; x < width(); x += tile.width()) {
          const QRect cell(x, y, tile.width(), tile.height());
          if (cell.intersects(area)) p.drawImage(cell.topLeft(), tile);
        }
    };
    const bool background = showBackground_ && (backgroundTile_ || hasBackground_);
    if (background) {
      tileOver(backgroundTile_ ? *backgroundTile_ : picture_);
      // gridTile_ is opaque and would cover the picture, so over a background the dots are drawn
      // one by one.
      if (showGrid_ && gridX_ >= 2 && gridY_ >= 2) {
        p.setPen(ColorToQColor(gridColor_));
        // Rounded down to a multiple of the step, so the dots keep their place whatever part is
        // visible: a left edge of 19 with step 8 starts at 16.
        const int x0 = (area.left() / gridX_) * gridX_, y0 = (area.top() / gridY_) * gridY_;
        for (int x = x0; x <= area.right(); x += gridX_)
          for (int y = y0; y <= area.bottom(); y += gridY_) p.drawPoint(x, y);
      }
    } else if (showGrid_) {
      tileOver(gridTile_);
    }
    if (showResMarkers_) {
      QPen pen(ColorToQColor(resMarkersColor_));
      pen.setStyle(Qt::DashDotDotLine);
      p.setFont(markerFont_);
      const QFontMetrics fm(markerFont_);
      for (const auto& m : kMarkers) {
        if (!(width() > m.W || height() > m.H)) break;
        p.setPen(pen);
        // The two lines are the bottom and right edges of a screen whose top left corner is the
        // page's origin.
        p.drawLine(0, m.H, m.W, m.H);
        p.drawLine(m.W, m.H, m.W, 0);
        p.setPen(ColorToQColor(resMarkersColor_));
        const QString caption = QString::fromLatin1(m.Caption);
        const int tw = fm.horizontalAdvance(caption);
        // The text ends 4 pixels left of the vertical line, and its descenders stay 2 pixels above
        // the horizontal one.
        p.drawText(m.W - 4 - tw, m.H - 2 - fm.descent(), caption);
      }
    }
  }
  painting_ = false;
  if (repaintPending_) {
    repaintPending_ = false;
    update();
  }
}

void TCustomDesignHolder::AutoSizeToContent() {
  if (!autoSize_ || loading_ || destroying_) return;
  // Starting from the minimum and not the current size lets the page shrink as well as grow. With
  // a minimum width of 185, a child at 150 that is 100 wide gives 250.
  int needW = minWidth_, needH = minHeight_;
  for (QWidget* w : DirectChildren(this)) {
    const QRect b = ControlBounds(w);
    needW = std::max(needW, b.x() + b.width());
    needH = std::max(needH, b.y() + b.height());
  }
  if (needW != width() || needH != height()) {
    // Taken before the resize, because afterwards the differences would be zero.
    const int dw = needW - width(), dh = needH - height();
    settingBounds_ = true;
    resize(needW, needH);
    settingBounds_ = false;
    // On a hidden page the resize event comes later; with the size recorded here, ClientResized
    // then finds nothing to do.
    lastClientSize_ = size();
    if (OnAutoSize) OnAutoSize(this, dw, dh);
  }
}

void TCustomDesignHolder::SetBounds(int left, int top, int width, int height) {
  // If either side is below the minimum, both requested sides are dropped: with a minimum of 185 x
  // 41, a request for 300 x 20 keeps the current size. The new position still applies.
  if (autoSize_ && (width < minWidth_ || height < minHeight_)) {
    width = this->width();
    height = this->height();
  }
  if (fixTopLeft_) left = top = 0;
  if (OnCanResize && (width != this->width() || height != this->height())) {
    // The callback works on copies, so whatever it wrote is discarded when it refuses.
    int w = width, h = height;
    if (OnCanResize(this, w, h)) {
      width = w;
      height = h;
    } else {
      width = this->width();
      height = this->height();
    }
  }
  settingBounds_ = true;
  setGeometry(left, top, width, height);
  settingBounds_ = false;
  ClientResized();
}

void TCustomDesignHolder::ClientResized() {
  if (destroying_) return;
  if (size() == lastClientSize_) return;
  // Recorded before any child is moved, so a nested call at the same size ends at the test above.
  lastClientSize_ = size();
  if (!alignDisabled_) ApplyChildAnchors(this);
  AlignControls();
}

// Lays out the aligned children; aligning_ turns away calls made while that is going on.
void TCustomDesignHolder::AlignControls() {
  if (alignDisabled_ || aligning_ || destroying_) return;
  aligning_ = true;
  try {
    AlignChildControls(this);
  } catch (...) {
    // Without this reset one exception would leave the flag set and block every later layout.
    aligning_ = false;
    throw;
  }
  aligning_ = false;
  if (updateCounter_ == 0 && designUpdating_ == 0) {
    CheckOverlaps();
    RefreshAlerts();
  }
  // Comes last because it measures the children where the layout put them. A resize here may lead
  // back into this method, which works because aligning_ is already cleared.
  AutoSizeToContent();
}

void TCustomDesignHolder::EnableAlign() {
  // A plain flag and not a counter: one call ends any number of DisableAlign calls.
  alignDisabled_ = false;
  AlignControls();
}

void TCustomDesignHolder::resizeEvent(QResizeEvent* e) {
  QWidget::resizeEvent(e);
  if (destroying_) return;
  ClientResized();
  if (OnResize) OnResize(this);
}

void TCustomDesignHolder::moveEvent(QMoveEvent* e) {
  QWidget::moveEvent(e);
  // The corrective move raises another move event, whose position is then 0, 0, so it goes no
  // further.
  if (fixTopLeft_ && pos() != QPoint(0, 0)) move(0, 0);
}

void TCustomDesignHolder::mousePressEvent(QMouseEvent* e) {
  setFocus(Qt::MouseFocusReason);
  QWidget::mousePressEvent(e);
}

void TCustomDesignHolder::enterEvent(QEnterEvent* e) {
  QWidget::enterEvent(e);
  if (OnMouseEnter) OnMouseEnter(this);
}

void TCustomDesignHolder::leaveEvent(QEvent* e) {
  QWidget::leaveEvent(e);
  if (OnMouseLeave) OnMouseLeave(this);
}

void TCustomDesignHolder::changeEvent(QEvent* e) {
  QWidget::changeEvent(e);
  if (e->type() == QEvent::FontChange) {
    ++updateCounter_;
    --updateCounter_;
    if (updateCounter_ == 0 && !destroying_) {
      CheckOverlaps();
      RefreshAlerts();
    }
  } else if (e->type() == QEvent::PaletteChange) {
    BuildGridTile();
    UpdateBackgroundTile();
    update();
  }
}

void TCustomDesignHolder::childEvent(QChildEvent* e) {
  QWidget::childEvent(e);
  if (destroying_) return;
  // A child on its way out may no longer answer as a widget.
  if (e->type() == QEvent::ChildAdded && e->child()->isWidgetType()) SetModified(true);
  if (e->type() == QEvent::ChildRemoved) {
    SetModified(true);
    bool wasListed = false;
    // A removed child may already read as null or may live on under another parent, so both cases
    // are tested. If it was listed, its overlap partner may now be free, and the new check clears
    // that alert.
    for (const auto& p : alertList_)
      if (p.isNull() || p == e->child()) wasListed = true;
    if (wasListed && updateCounter_ == 0 && designUpdating_ == 0) CheckOverlaps();
  }
}

bool TCustomDesignHolder::event(QEvent* e) {
  return QWidget::event(e);
}

// None of the three gets a QObject parent, so the unique_ptrs alone decide their lifetime. They go
// before the base part of the surface that they point to.
TDesignHolder::TDesignHolder(QWidget* parent)
    : TCustomDesignHolder(parent),
      attributes_(std::make_unique<TPageHTMLAttributes>(this)),
      httpMeta_(std::make_unique<TEPageMetaTags>(this)),
      userMeta_(std::make_unique<TEPageMetaTags>(this)) {}

TDesignHolder::~TDesignHolder() = default;

TCustomDesignHolder* FindDesignHolder(const QWidget* control) {
  // The search starts at the widget itself and goes outwards, so the nearest surface wins.
  for (const QWidget* w = control; w; w = w->parentWidget())
    if (auto* h = qobject_cast<const TCustomDesignHolder*>(w)) return const_cast<TCustomDesignHolder*>(h);
  return nullptr;
}

// --- scroll box ----------------------------------------------------------------------------

TDesignScrlBox::TDesignScrlBox(QWidget* parent) : QScrollArea(parent) {
  SetFlat(true);
}

void TDesignScrlBox::SetFlat(bool v) {
  flat_ = v;
  setFrameStyle(v ? (QFrame::StyledPanel | QFrame::Plain) : (QFrame::StyledPanel | QFrame::Sunken));
}

void TDesignScrlBox::Relayout() {
  // Equal old and new sizes make the scroll area lay itself out again without changing size.
  // sendEvent returns only after delivery, so the event can live on the stack.
  QResizeEvent ev(size(), size());
  QCoreApplication::sendEvent(this, &ev);
}

void TDesignScrlBox::scrollContentsBy(int dx, int dy) {
  // The content moves first, so the handlers see the new scroll position.
  QScrollArea::scrollContentsBy(dx, dy);
  if (dx != 0 && OnScrollHorz) OnScrollHorz(this);
  if (dy != 0 && OnScrollVert) OnScrollVert(this);
}

void TDesignScrlBox::wheelEvent(QWheelEvent* event) {
  QWidget* focus = window() ? window()->focusWidget() : nullptr;
  // An unused wheel comes back here through the focused control's parents: then it scrolls the box.
  if (!forwarding_ && focus && focus != this && focus != viewport()) {
    forwarding_ = true;
    // The local position is mapped into the focused control's coordinates; everything else is
    // passed on as it came.
    QWheelEvent forwarded(focus->mapFromGlobal(event->globalPosition()), event->globalPosition(), event->pixelDelta(),
                          event->angleDelta(), event->buttons(), event->modifiers(), event->phase(), event->inverted());
    // Qt events start out accepted; clearing that makes the later test tell whether a receiver
    // used the wheel.
    forwarded.setAccepted(false);
    QCoreApplication::sendEvent(focus, &forwarded);
    forwarding_ = false;
    // The taker may be the focused control or this box itself, reached through the control's
    // parents. Scrolling again below would move the content twice.
    if (forwarded.isAccepted()) {
      event->accept();
      return;
    }
  }
  QScrollArea::wheelEvent(event);
}

void PaintSelectionHandles(QPainter& painter, const QRect& rect) {
  // r and b lie one past the last pixel, so r - 5 and b - 5 keep the squares inside. For a 100 x
  // 40 rectangle at 0, 0 the right squares start at x 95 and the middle ones at x 47 and y 17.
  const int l = rect.left(), t = rect.top(), r = rect.left() + rect.width(), b = rect.top() + rect.height();
  const int mx = l + (r - l - 5) / 2, my = t + (b - t - 5) / 2;
  const QPoint spots[] = {{l, t}, {r - 5, t}, {l, b - 5}, {r - 5, b - 5}, {mx, t}, {mx, b - 5}, {l, my}, {r - 5, my}};
  for (const QPoint& s : spots) painter.fillRect(QRect(s, QSize(5, 5)), Qt::black);
}

}  // namespace qx
