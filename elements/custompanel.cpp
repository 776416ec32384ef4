#include "elements/custompanel.h"

#include <QChildEvent>
#include <QFileInfo>
#include <QPainter>

#include "foundation/exceptions.h"
#include "foundation/gui/winutils.h"
#include "foundation/nativepath.h"
#include "foundation/qtstring.h"
#include "foundation/strutils.h"

namespace qx {

namespace {
bool IsTransparentSinglePixel(const QImage& image) {
  return image.size() == QSize(1, 1) && image.hasAlphaChannel() && qAlpha(image.pixel(0, 0)) == 0;
}

// The picture repeated to at least 50 pixels in each direction shorter than
// 50, filled with Fill first; nullptr when both sides are 50 or more.
std::unique_ptr<QImage> MakeTile(const QImage& picture, const QColor& fill) {
  const int w = picture.width(), h = picture.height();
  if (w > 49 && h > 49) return nullptr;
  const int nx = w > 49 ? 1 : (50 + w - 1) / w;
  const int ny = h > 49 ? 1 : (50 + h - 1) / h;
  auto tile = std::make_unique<QImage>(nx * w, ny * h, QImage::Format_ARGB32_Premultiplied);
  tile->fill(fill);
  QPainter p(tile.get());
  for (int i = 0; i < nx; ++i)
    for (int j = 0; j < ny; ++j) p.drawImage(i * w, j * h, picture);
  return tile;
}

bool LoadPictureFile(const QString& name, QImage& image, bool& exists) {
  const QString native = ToQString(ToNativePath(FromQString(name)));
  exists = !name.trimmed().isEmpty() && QFileInfo(native).isFile();
  if (!exists) return false;
  return image.load(native);
}
}  // namespace

// --- attributes ------------------------------------------------------------------------

TEPanelHTMLAttributes::TEPanelHTMLAttributes(TECustomPanel* panel)
    : panel_(panel), anchors_(std::make_unique<TEAnchors>(panel)) {}
TEPanelHTMLAttributes::~TEPanelHTMLAttributes() = default;

QString TEPanelHTMLAttributes::Dock() const {
  return panel_ ? ToQString(DockToText(panel_->Align())) : QStringLiteral("none");
}
void TEPanelHTMLAttributes::SetDock(const QString& v) {
  if (!panel_) return;
  int code = TextToDock(FromQString(v));
  if (!panel_->Dockable()) code = alNone;
  panel_->SetAlign(static_cast<TAlign>(code));
}

void TEPanelHTMLAttributes::SetBackGround(const QString& v) {
  if (SameText(FromQString(v), FromQString(background_))) return;
  const QString old = background_;
  background_ = v;
  if (!panel_) return;
  QImage image;
  bool exists = false;
  const bool loaded = LoadPictureFile(v, image, exists);
  if (exists) {
    if (!loaded) {
      background_ = old;
      throw EqxSafeException("Image format can not be recognized.");
    }
    panel_->SetPicture(image);
  } else {
    panel_->SetPicture(QImage());
  }
  panel_->update();
}

TColor TEPanelHTMLAttributes::BgColor() const {
  return panel_ ? panel_->GetColor() : clWhite;
}
void TEPanelHTMLAttributes::SetBgColor(TColor v) {
  if (panel_) panel_->SetColor(v);
}
TColor TEPanelHTMLAttributes::BorderColor() const {
  return panel_ ? panel_->FlatColor() : kDefaultFlatColor;
}
void TEPanelHTMLAttributes::SetBorderColor(TColor v) {
  if (panel_) panel_->SetFlatColor(v);
}
int TEPanelHTMLAttributes::BorderWidth() const {
  return panel_ ? panel_->BorderWidth() : 0;
}
void TEPanelHTMLAttributes::SetBorderWidth(int v) {
  if (panel_) panel_->SetBorderWidth(v < 0 ? 0 : v);
}
int TEPanelHTMLAttributes::Height() const {
  return panel_ ? panel_->height() : 0;
}
void TEPanelHTMLAttributes::SetHeight(int v) {
  if (!panel_) return;
  QRect b = panel_->BoundsRect();
  b.setHeight(v);
  panel_->SetBoundsRect(b);
}
int TEPanelHTMLAttributes::Width() const {
  return panel_ ? panel_->width() : 0;
}
void TEPanelHTMLAttributes::SetWidth(int v) {
  if (!panel_) return;
  QRect b = panel_->BoundsRect();
  b.setWidth(v);
  panel_->SetBoundsRect(b);
}
bool TEPanelHTMLAttributes::Rollup() const {
  return panel_ && panel_->RolledUp();
}
void TEPanelHTMLAttributes::SetRollup(bool v) {
  if (panel_) panel_->SetRollup(v);
}
int TEPanelHTMLAttributes::UnrolledHeight() const {
  return panel_ ? panel_->UnrolledHeight() : 0;
}
void TEPanelHTMLAttributes::SetUnrolledHeight(int v) {
  if (panel_) panel_->SetUnrolledHeightValue(v);
}
QString TEPanelHTMLAttributes::HandlePos() const {
  return panel_ ? ToQString(HandlePosToText(panel_->HandlePos())) : QStringLiteral("none");
}
void TEPanelHTMLAttributes::SetHandlePos(const QString& v) {
  if (panel_) panel_->SetHandlePos(TextToHandlePos(FromQString(v)));
}

void TEPanelHTMLAttributes::Assign(const TEPanelHTMLAttributes& s) {
  SetUnrolledHeight(s.UnrolledHeight());
  SetRollup(s.Rollup());
  SetHeight(s.Height());
  SetWidth(s.Width());
  SetAnchors(*s.Anchors());
  SetDock(s.Dock());
  SetBackGround(s.BackGround());
  SetBgColor(s.BgColor());
  SetBorderColor(s.BorderColor());
  SetBorderWidth(s.BorderWidth());
  SetId(s.Id());
}

// --- the container -----------------------------------------------------------------------

TECustomPanel::TECustomPanel(QWidget* parent) : TECustomControl(parent) {
  f_.Flat = false;
  f_.ShowFocus = false;
  attributes_ = std::make_unique<TEPanelHTMLAttributes>(this);
}

TECustomPanel::~TECustomPanel() {
  BeginDestroy();
  attributes_.reset();
  tile_.reset();
  delete alertIcon_;
  alertIcon_ = nullptr;
  delete handle_;
  handle_ = nullptr;
}

void TECustomPanel::SetRollup(bool value) {
  if (value == rolledUp_) return;
  rolling_ = true;
  try {
    rolledUp_ = value;
    QRect b = BoundsRect();
    b.setHeight(value ? 2 : unrolledHeight_);
    PlaceWidget(b);
    UpdateHandleControl(value);
    UpdateAlertIcon(false);
  } catch (...) {
    rolling_ = false;
    throw;
  }
  rolling_ = false;
}

void TECustomPanel::SetMinHeight(int v) {
  minHeight_ = std::clamp(v, 0, 65535);
  resize(width(), ClientOrigin().y() * 2 + minHeight_);
}

void TECustomPanel::SetMinWidth(int v) {
  minWidth_ = std::clamp(v, 0, 65535);
  resize(ClientOrigin().x() * 2 + minWidth_, height());
}

void TECustomPanel::SetAutoSize(bool v) {
  autoSize_ = v;
  if (v) AdjustSize();
}

void TECustomPanel::SetPicture(const QImage& image, bool transparentSinglePixel) {
  picture_ = image;
  pictureTransparent1x1_ = transparentSinglePixel || IsTransparentSinglePixel(image);
  UpdateBackground();
}

void TECustomPanel::UpdateBackground() {
  if (rebuilding_) return;
  hasBackground_ = !picture_.isNull() && picture_.width() >= 1 && picture_.height() >= 1 &&
                   !(picture_.size() == QSize(1, 1) && pictureTransparent1x1_);
  if (hasBackground_) {
    rebuilding_ = true;
    tile_ = MakeTile(picture_, ColorToQColor(GetColor()));
  } else {
    tile_.reset();
  }
  rebuilding_ = false;
  if (!painting_) update();
}

void TECustomPanel::SetColor(TColor v) {
  TECustomControl::SetColor(v);
  if (hasBackground_ && tile_) UpdateBackground();
}

void TECustomPanel::SetBounds(int left, int top, int width, int height) {
  if (IsDestroying()) return;
  if (rolledUp_) height = 2;
  TECustomControl::SetBounds(left, top, width, height);
  if (!rolling_ && !rolledUp_) unrolledHeight_ = this->height();
  UpdateHandleControl(HandlePos() == 0);
  UpdateAlertIcon(false);
}

void TECustomPanel::AlignControls() {
  TECustomControl::AlignControls();
  if (autoSize_ && !IsAligning()) AdjustSize();
}

void TECustomPanel::AdjustSize() {
  TECustomControl::AdjustSize();
  if (IsLoading() || !autoSize_) return;
  QList<QWidget*> kids;
  for (QObject* o : children())
    if (o->isWidgetType() && o != alertIcon_ && o != handle_) kids.append(static_cast<QWidget*>(o));
  if (kids.isEmpty()) return;
  int needW = 0, needH = 0;
  for (QWidget* w : kids) {
    QRect b = ControlBounds(w);
    if (b.x() < 0 || b.y() < 0) {
      b.moveTo(std::max(0, b.x()), std::max(0, b.y()));
      SetControlBounds(w, b);
    }
    needW = std::max(needW, b.x() + b.width());
    needH = std::max(needH, b.y() + b.height());
  }
  const int ncW = width() - ClientRect().width(), ncH = height() - ClientRect().height();
  needW = std::max(needW, minWidth_ - ncW);
  needH = std::max(needH, minHeight_ - ncH);
  const QRect c = ClientRect();
  const int growW = std::max(0, needW - c.width()), growH = std::max(0, needH - c.height());
  if (growW > 0 || growH > 0) resize(width() + growW, height() + growH);
}

bool TECustomPanel::CanResize(int& width, int& height) {
  if (width < minWidth_ || height < minHeight_) return false;
  return TECustomControl::CanResize(width, height);
}

void TECustomPanel::SetHandlePos(int code) {
  TECustomControl::SetHandlePos(code);
  if (handle_) handle_->SetPosition(HandlePos());
}

void TECustomPanel::GetBorderFill(TColor& color, Qt::BrushStyle& style) const {
  TECustomControl::GetBorderFill(color, style);
  if (rolledUp_) {
    color = clInactiveCaption;
    style = Qt::BDiagPattern;
  }
}

bool TECustomPanel::CheckOverlaps() {
  if (rolledUp_ || UpdateCount() > 0) return false;
  return TECustomControl::CheckOverlaps();
}

void TECustomPanel::AlertChanged() {
  UpdateAlertIcon(false);
}

void TECustomPanel::UpdateAlertIcon(bool recreate) {
  if (IsDestroying()) return;
  if (!rolledUp_ && GetAlert() && IsDesigning()) {
    if (recreate && alertIcon_) {
      alertIcon_->hide();
      delete alertIcon_;
      alertIcon_ = nullptr;
    }
    if (!alertIcon_) alertIcon_ = new TEAlertControl(this);
    alertIcon_->Place();
    alertIcon_->raise();
    alertIcon_->SetNoDesignVisible(false);
    alertIcon_->show();
  } else if (alertIcon_) {
    alertIcon_->SetNoDesignVisible(IsDesigning());
    alertIcon_->hide();
    if (recreate) {
      delete alertIcon_;
      alertIcon_ = nullptr;
    }
  }
}

void TECustomPanel::UpdateHandleControl(bool hide) {
  if (IsDestroying()) return;
  if (IsDesigning() && !hide && HandlePos() != 0) {
    if (!handle_) handle_ = new TEHandleControl(this);
    handle_->SetPosition(HandlePos());
    handle_->Place();
    handle_->raise();
    handle_->SetNoDesignVisible(false);
    handle_->show();
  } else if (handle_) {
    handle_->hide();
    delete handle_;
    handle_ = nullptr;
  }
}

QRect TECustomPanel::ClientRect() const {
  if (rolledUp_) return QRect(0, 0, std::max(0, width() - 2 * BorderWidth()), 0);
  return TECustomControl::ClientRect();
}

QPoint TECustomPanel::ClientOrigin() const {
  if (rolledUp_) return QPoint(BorderWidth(), 2);
  return TECustomControl::ClientOrigin();
}

void TECustomPanel::Paint(QPainter& painter) {
  if (painting_) {
    repaintRequested_ = true;
    return;
  }
  painting_ = true;
  PaintBackground(painter);
  painting_ = false;
  if (repaintRequested_) {
    repaintRequested_ = false;
    update();
  }
}

void TECustomPanel::PaintBackground(QPainter& painter) {
  const QRect client = ClientRect().translated(ClientOrigin());
  if (client.isEmpty()) return;
  const QRect visible = GetVisibleClientRect(this);
  if (visible.isEmpty()) return;
  painter.fillRect(visible, ColorToQColor(GetColor()));
  const QImage* tile = (tile_ && !tile_->isNull()) ? tile_.get() : (hasBackground_ ? &picture_ : nullptr);
  if (!tile || tile->width() <= 0 || tile->height() <= 0) return;
  painter.save();
  painter.setClipRect(client);
  for (int y = 0; y < client.height(); y += tile->height())
    for (int x = 0; x < client.width(); x += tile->width()) {
      const QRect cell(client.x() + x, client.y() + y, tile->width(), tile->height());
      if (cell.intersects(visible)) painter.drawImage(cell.topLeft(), *tile);
    }
  painter.restore();
}

void TECustomPanel::changeEvent(QEvent* e) {
  TECustomControl::changeEvent(e);
  if (e->type() == QEvent::ParentChange) {
    UpdateHandleControl(HandlePos() == 0 || !parentWidget());
    UpdateAlertIcon(!parentWidget());
  }
}

void TECustomPanel::childEvent(QChildEvent* e) {
  if (e->type() == QEvent::ChildRemoved) {
    if (e->child() == alertIcon_) alertIcon_ = nullptr;
    if (e->child() == handle_) handle_ = nullptr;
  }
  TECustomControl::childEvent(e);
}

}  // namespace qx
