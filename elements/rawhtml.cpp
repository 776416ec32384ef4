/*
 * Shows a raw-HTML element as a coloured box with a picture that is stretched, tiled or centred,
 * or with a built-in icon when no picture is set. Property changes enter through the holders,
 * which forward to the control; the image name is the value the design holder keeps itself.
 * SetPicture, SetTile and SetDisplayImage lead to rebuildTileCache, which prepares a larger tile
 * for small pictures, and Paint prefers that tile to the picture. Three flags guard against
 * re-entry: buildingCache_ for the cache, painting_ and repaintPending_ for paint events.
 */
#include "elements/rawhtml.h"

#include <QApplication>
#include <QEnterEvent>
#include <QPainter>

#include "elements/elementmap.h"
#include "elements/formcontrolrules.h"
#include "elements/placeholderbitmaps.h"

namespace qx {

QX_DECLARE_ELEMENT_CLASS(TEHTMLControl);

namespace {

// A 1 x 1 picture whose only pixel is transparent (a spacer GIF or PNG) is not a tile.
bool isTransparentDot(const QImage& image) {
  // The size is tested first, so pixel(0, 0) is read only from an image that has that pixel.
  return image.width() == 1 && image.height() == 1 && image.hasAlphaChannel() && qAlpha(image.pixel(0, 0)) == 0;
}

}  // namespace

// --- holders ----------------------------------------------------------------------------

TColor THTMLDesignAttrBorder::Color() const {
  // Without a control the border reads as silver with width 0, and the setters do nothing.
  return control_ ? control_->Border()->FlatColor() : clSilver;
}

void THTMLDesignAttrBorder::SetColor(TColor v) {
  if (control_) control_->Border()->SetFlatColor(v);
}

int THTMLDesignAttrBorder::Width() const {
  return control_ ? control_->Border()->BorderWidth() : 0;
}

void THTMLDesignAttrBorder::SetWidth(int v) {
  if (control_) control_->Border()->SetBorderWidth(v);
}

void THTMLDesignAttrBorder::Assign(const THTMLDesignAttrBorder& source) {
  if (&source == this) return;
  SetColor(source.Color());
  SetWidth(source.Width());
}

THTMLDesignAttributes::THTMLDesignAttributes(TECustomHTMLControl* control)
    : control_(control), border_(std::make_unique<THTMLDesignAttrBorder>(control)) {}

THTMLDesignAttributes::~THTMLDesignAttributes() = default;

TColor THTMLDesignAttributes::BgColor() const {
  return control_ ? control_->GetColor() : clWhite;
}

void THTMLDesignAttributes::SetBgColor(TColor v) {
  if (control_) control_->SetColor(v);
}

void THTMLDesignAttributes::SetImage(const QString& v) {
  if (!control_) {
    // With no control to show it, the name is just stored; no file is looked up.
    image_ = v;
    return;
  }
  // A name that differs only in case counts as unchanged, so the file is not read again.
  if (v.compare(image_, Qt::CaseInsensitive) == 0) return;
  image_ = v;
  if (!PictureFileExists(v)) return;  // the previous picture stays
  QImage image;
  if (LoadPictureFile(v, image)) {
    control_->SetPicture(image);
    // Paints at once instead of waiting for the event loop.
    if (control_->DisplayImage()) control_->repaint();
    // Runs pending events, so other handlers may be called before this setter returns.
    QApplication::processEvents();
  } else {
    // Forgetting the name lets a later call with the same name try the load again.
    image_.clear();
    control_->SetPicture(QImage());
    control_->update();
  }
}

bool THTMLDesignAttributes::DisplayImage() const {
  return control_ ? control_->DisplayImage() : true;
}
void THTMLDesignAttributes::SetDisplayImage(bool v) {
  if (control_) control_->SetDisplayImage(v);
}
bool THTMLDesignAttributes::Stretch() const {
  return control_ && control_->Stretch();
}
void THTMLDesignAttributes::SetStretch(bool v) {
  if (control_) control_->SetStretch(v);
}
bool THTMLDesignAttributes::Tile() const {
  return control_ && control_->Tile();
}
void THTMLDesignAttributes::SetTile(bool v) {
  if (control_) control_->SetTile(v);
}
bool THTMLDesignAttributes::UseDefault() const {
  return control_ ? control_->UseDefaultImage() : true;
}
void THTMLDesignAttributes::SetUseDefault(bool v) {
  if (control_) control_->SetUseDefaultImage(v);
}

void THTMLDesignAttributes::Assign(const THTMLDesignAttributes& source) {
  if (&source == this) return;
  SetBgColor(source.BgColor());
  border_->Assign(*source.Border());
  // Copies the name, not the pixels: the target loads the file for itself.
  SetImage(source.Image());
  SetDisplayImage(source.DisplayImage());
  SetStretch(source.Stretch());
  SetTile(source.Tile());
  SetUseDefault(source.UseDefault());
}

THTMLControlHTMLAttributes::THTMLControlHTMLAttributes(TECustomHTMLControl* control)
    : control_(control),
      anchors_(std::make_unique<TEAnchors>(control)),
      design_(std::make_unique<THTMLDesignAttributes>(control)) {}

THTMLControlHTMLAttributes::~THTMLControlHTMLAttributes() = default;

QString THTMLControlHTMLAttributes::Dock() const {
  return DockWordOf(control_);
}

void THTMLControlHTMLAttributes::SetDock(const QString& v) {
  if (!control_) return;
  // A control that can't be aligned is docked as "none" whatever word was given.
  SetDockWord(control_, control_->CanAlign() ? v : QStringLiteral("none"));
}

void THTMLControlHTMLAttributes::Assign(const THTMLControlHTMLAttributes& source) {
  if (&source == this) return;
  anchors_->Assign(*source.Anchors());
  SetDock(source.Dock());
  design_->Assign(*source.DesignProps());
}

// --- the control ------------------------------------------------------------------------

TECustomHTMLControl::TECustomHTMLControl(QWidget* parent) : TECustomControl(parent) {
  SetParentColor(false);
  SetColor(clWhite);
  const QRect r = BoundsRect();
  SetBounds(r.x(), r.y(), 80, 80);
  // Fills the shared cache with the default icon before the first paint; the result isn't needed
  // here.
  ElementResourceBitmap("DEFAULT_HTMLICON");
  attributes_ = std::make_unique<THTMLControlHTMLAttributes>(this);
}

TECustomHTMLControl::~TECustomHTMLControl() {
  // The holders point back to this control, so they go while its other members still exist.
  attributes_.reset();
  tileCache_.reset();
}

bool TECustomHTMLControl::PictureUsable() const {
  return !picture_.isNull() && picture_.width() >= 1 && picture_.height() >= 1;
}

void TECustomHTMLControl::SetPicture(const QImage& image) {
  picture_ = image;
  rebuildTileCache();
}

void TECustomHTMLControl::SetColor(TColor v) {
  TECustomControl::SetColor(v);
  // The background colour is baked into the cached tile, so the tile must follow it. Without a
  // tile there is nothing to renew.
  if (tileCache_) rebuildTileCache();
}

void TECustomHTMLControl::SetDisplayImage(bool v) {
  if (v == displayImage_) return;
  // Must be set before the rebuild, which makes no tile while the display is off.
  displayImage_ = v;
  if (v)
    rebuildTileCache();
  else
    tileCache_.reset();
  update();
}

void TECustomHTMLControl::SetStretch(bool v) {
  if (v == stretch_) return;
  stretch_ = v;
  if (PictureUsable()) update();
}

void TECustomHTMLControl::SetTile(bool v) {
  if (v == tile_) return;
  tile_ = v;
  rebuildTileCache();
  if (PictureUsable()) update();
}

void TECustomHTMLControl::SetUseDefaultImage(bool v) {
  if (v == useDefaultImage_) return;
  useDefaultImage_ = v;
  // The default icon is visible only when images are shown and no picture is set, so other states
  // need no repaint.
  if (displayImage_ && !PictureUsable()) update();
}

// Joins copies of a small picture into one tile at least 50 pixels each way, so that Paint needs
// fewer draw calls. The tile is dropped when tiling or display is off, when there is no usable
// picture or when the picture is a transparent dot.
void TECustomHTMLControl::rebuildTileCache() {
  if (buildingCache_) return;
  buildingCache_ = true;
  const bool counts = PictureUsable() && !isTransparentDot(picture_);
  if (counts && displayImage_) {
    const int w = picture_.width(), h = picture_.height();
    // A picture of 50 x 50 or more is tiled directly from picture_.
    if (!tile_ || (w >= 50 && h >= 50)) {
      tileCache_.reset();
    } else {
      // Rounds up to whole copies: a picture 16 wide and 60 high gives nx = (50 + 15) / 16 = 4 and
      // ny = 1, a tile of 64 x 60.
      const int nx = w >= 50 ? 1 : (50 + w - 1) / w;
      const int ny = h >= 50 ? 1 : (50 + h - 1) / h;
      tileCache_ = std::make_unique<QImage>(nx * w, ny * h, QImage::Format_ARGB32_Premultiplied);
      // Transparent parts of the picture let this colour show through in the finished tile.
      tileCache_->fill(PaintColor(GetColor()));
      QPainter p(tileCache_.get());
      for (int i = 0; i < nx; ++i)
        for (int j = 0; j < ny; ++j) p.drawImage(i * w, j * h, picture_);
    }
  } else {
    tileCache_.reset();
  }
  buildingCache_ = false;
  // No update is asked for during a paint, which would otherwise keep causing the next one.
  if (!painting_ && displayImage_) update();
}

void TECustomHTMLControl::paintEvent(QPaintEvent* e) {
  // A paint event that arrives during a paint is not run inside it but remembered, and one update
  // follows at the end.
  if (painting_) {
    repaintPending_ = true;
    return;
  }
  painting_ = true;
  try {
    TECustomControl::paintEvent(e);
  } catch (...) {
    // If the flag stayed set after an exception, later paint events would be put off for good.
    painting_ = false;
    throw;
  }
  painting_ = false;
  if (repaintPending_) {
    repaintPending_ = false;
    update();
  }
}

void TECustomHTMLControl::Paint(QPainter& painter) {
  const QPoint origin = ClientOrigin();
  const QRect client = ClientRect();
  if (client.isEmpty()) return;
  const QRect visible = GetVisibleClientRect(this);
  if (visible.isEmpty()) return;
  painter.save();
  // From here on coordinates are relative to the client area, and the early returns below must
  // call restore() to undo this.
  painter.translate(origin);
  painter.fillRect(visible, PaintColor(GetColor()));
  if (!displayImage_) {
    painter.restore();
    return;
  }
  const QImage* graphic = nullptr;
  bool builtIn = false;
  // The order of choice is the prepared tile, then the picture itself, then the built-in icon if
  // it is allowed.
  if (tileCache_ && tileCache_->width() >= 1 && tileCache_->height() >= 1) {
    graphic = tileCache_.get();
  } else if (!picture_.isNull()) {
    if (PictureUsable()) graphic = &picture_;
  } else if (useDefaultImage_) {
    graphic = &ElementResourceBitmap("DEFAULT_HTMLICON");
    builtIn = true;
  }
  if (!graphic || graphic->isNull() || graphic->width() < 1 || graphic->height() < 1) {
    painter.restore();
    return;
  }
  // A tile at the edge or a centred picture larger than the box would otherwise draw outside the
  // client area.
  painter.setClipRect(client);
  // Stretching is tested before tiling, and neither applies to the built-in icon, which is centred
  // at its own size.
  if (!builtIn && stretch_) {
    painter.drawImage(client, *graphic);
  } else if (!builtIn && tile_) {
    const int w = graphic->width(), h = graphic->height();
    for (int x = 0; x < client.width(); x += w)
      for (int y = 0; y < client.height(); y += h) {
        const QRect cell(x, y, w, h);
        // Tiles outside the visible part are skipped, which saves work when the control is partly
        // hidden.
        if (cell.intersects(visible)) painter.drawImage(x, y, *graphic);
      }
  } else {
    // In an 80 x 80 client the 41 x 52 icon lands at (19, 14). A picture 100 wide starts at -10
    // and loses 10 pixels on each side to the clip.
    painter.drawImage((client.width() - graphic->width()) / 2, (client.height() - graphic->height()) / 2, *graphic);
  }
  painter.restore();
}

void TECustomHTMLControl::changeEvent(QEvent* e) {
  TECustomControl::changeEvent(e);
  // The tile holds a colour worked out under the old palette, so it is built again.
  if (e->type() == QEvent::PaletteChange && tileCache_) rebuildTileCache();
}

void TECustomHTMLControl::enterEvent(QEnterEvent* e) {
  TECustomControl::enterEvent(e);
  // The callback is optional and runs after the base class has handled the event.
  if (OnMouseEnter) OnMouseEnter(this);
}

void TECustomHTMLControl::leaveEvent(QEvent* e) {
  TECustomControl::leaveEvent(e);
  if (OnMouseLeave) OnMouseLeave(this);
}

}  // namespace qx
