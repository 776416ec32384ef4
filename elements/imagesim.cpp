/*
 * Shows the picture of an image element, sizes the control to it and applies its HTML attributes.
 * Attribute setters reach the control through a holder that the control owns: a new source loads
 * the file and hands the image to SetPicture, which may resize before the repaint. Size changes go
 * through SetBounds, which may bend a request to the aspect ratio, so methods that computed an
 * exact size in both dimensions switch keepRatio_ off around the call. paintEvent guards against
 * nested painting, and Paint does the drawing.
 */
#include "elements/imagesim.h"

#include <QApplication>
#include <QEnterEvent>
#include <QPainter>
#include <cmath>

#include "elements/elementmap.h"
#include "elements/formcontrolrules.h"
#include "elements/placeholderbitmaps.h"
#include "foundation/exceptions.h"

namespace qx {

QX_DECLARE_ELEMENT_CLASS(TEImageSim);

// --- holder -------------------------------------------------------------------------------

TImageHTMLAttributes::TImageHTMLAttributes(TEImageSim* control)
    : control_(control),
      hyperLink_(std::make_unique<TEHyperLink>(nullptr)),
      anchors_(std::make_unique<TEAnchors>(control)),
      style_(std::make_unique<TFormElementStyleAttributes>(control)) {}

TImageHTMLAttributes::~TImageHTMLAttributes() = default;

// A readable file is shown stretched. A path with no file keeps the new text but clears the
// picture and turns auto-size and stretch off. A file that exists but fails to load brings back
// the old text, and the old picture if it still loads, then throws. Text that differs only in case
// loads nothing.
void TImageHTMLAttributes::SetSource(const QString& v) {
  if (v.compare(source_, Qt::CaseInsensitive) == 0) return;
  const QString old = source_;
  source_ = v;
  if (!control_) return;
  if (PictureFileExists(v)) {
    control_->SetStretch(true);
    QImage image;
    if (LoadPictureFile(v, image)) {
      control_->SetPicture(image);
      control_->repaint();
      // Pending events run before this returns, so other handlers may change the control in the
      // meantime.
      QApplication::processEvents();
      return;
    }
    source_ = old;
    QImage former;
    if (PictureFileExists(old) && LoadPictureFile(old, former))
      control_->SetPicture(former);
    else
      control_->SetPicture(QImage());
    control_->update();
    QApplication::processEvents();
    throw EqxSafeException("Image format can not be recognized.");
  }
  control_->SetAutoSize(false);
  control_->SetStretch(false);
  control_->SetPicture(QImage());
  control_->update();
  QApplication::processEvents();
}

bool TImageHTMLAttributes::AutoSize() const {
  return control_ && control_->AutoSize();
}
void TImageHTMLAttributes::SetAutoSize(bool v) {
  if (control_) control_->SetAutoSize(v);
}
bool TImageHTMLAttributes::KeepRatio() const {
  return control_ && control_->KeepRatio();
}
void TImageHTMLAttributes::SetKeepRatio(bool v) {
  if (control_) control_->SetKeepRatio(v);
}
int TImageHTMLAttributes::Border() const {
  return control_ ? control_->HtmlBorder() : 0;
}
void TImageHTMLAttributes::SetBorder(int v) {
  if (control_) control_->SetHtmlBorder(v);
}
uint TImageHTMLAttributes::HorizontalSpace() const {
  return control_ ? static_cast<uint>(control_->HorizontalSpace()) : 0u;
}
void TImageHTMLAttributes::SetHorizontalSpace(uint v) {
  if (control_) control_->SetHorizontalSpace(static_cast<int>(v));
}
uint TImageHTMLAttributes::VerticalSpace() const {
  return control_ ? static_cast<uint>(control_->VerticalSpace()) : 0u;
}
void TImageHTMLAttributes::SetVerticalSpace(uint v) {
  if (control_) control_->SetVerticalSpace(static_cast<int>(v));
}
uint TImageHTMLAttributes::Width() const {
  return control_ ? static_cast<uint>(control_->width()) : 0u;
}
uint TImageHTMLAttributes::Height() const {
  return control_ ? static_cast<uint>(control_->height()) : 0u;
}
QString TImageHTMLAttributes::Dock() const {
  return DockWordOf(control_);
}
void TImageHTMLAttributes::SetDock(const QString& v) {
  SetDockWord(control_, v);
}

// --- simulator ----------------------------------------------------------------------------

TEImageSim::TEImageSim(QWidget* parent) : TECustomControl(parent) {
  const QRect r = BoundsRect();
  SetBounds(r.x(), r.y(), 102, 102);
  ElementResourceBitmap("IMAGE_NOPICTURE");
  attributes_ = std::make_unique<TImageHTMLAttributes>(this);
}

TEImageSim::~TEImageSim() {
  // The holder keeps a raw pointer to this control, so it is freed here while the control's other
  // members and base still exist.
  BeginDestroy();
  attributes_.reset();
}

void TEImageSim::SetAutoSize(bool v) {
  if (v == autoSize_) return;
  autoSize_ = v;
  if (v) applyAutoSize();
}

// Overwrites the offered size except where the alignment fixes it: left or right changes just the
// width, top or bottom just the height. A 100 x 50 picture with border 2, horizontal space 3 and
// vertical space 1 gives 100 + 2 * 5 = 110 by 50 + 2 * 3 = 56. True can also mean that nothing was
// changed.
bool TEImageSim::CanAutoSize(int& width, int& height) const {
  if (autoSizeBlock_) return false;
  // At design time an empty control accepts the offered size; otherwise its margins alone would
  // become its size.
  if (IsDesigning() && !HasPicture()) return true;
  const TAlign a = Align();
  if (a == alNone || a == alLeft || a == alRight) width = picture_.width() + 2 * (htmlBorder_ + hspace_);
  if (a == alNone || a == alTop || a == alBottom) height = picture_.height() + 2 * (htmlBorder_ + vspace_);
  return true;
}

void TEImageSim::applyAutoSize() {
  if (!autoSize_ || !HasPicture()) return;
  int w = width(), h = height();
  if (!CanAutoSize(w, h)) return;
  // Both dimensions may change together, which would trigger the ratio lock in SetBounds and alter
  // the computed size.
  const bool keep = keepRatio_;
  keepRatio_ = false;
  const QRect r = BoundsRect();
  SetBounds(r.x(), r.y(), w, h);
  keepRatio_ = keep;
}

void TEImageSim::SetBorderColor(TColor v) {
  if (v == borderColor_) return;
  borderColor_ = v;
  if (htmlBorder_ > 0) update();
}

void TEImageSim::SetEmpty3DFrame(bool v) {
  if (v == empty3DFrame_) return;
  empty3DFrame_ = v;
  if (!HasPicture()) update();
}

void TEImageSim::SetHasMap(bool v) {
  hasMap_ = v;
  update();
}

void TEImageSim::SetStretch(bool v) {
  stretch_ = v;
}

void TEImageSim::SetHtmlBorder(int v) {
  v = std::max(0, v);
  const int old = htmlBorder_;
  htmlBorder_ = v;
  update();
  // The outer size follows the border on both sides, so the picture area keeps its size: going
  // from 1 to 3 adds 4 to width and height.
  if (!IsLoading() && v != old) {
    const QRect r = BoundsRect();
    const bool keep = keepRatio_;
    keepRatio_ = false;
    SetBounds(r.x(), r.y(), r.width() + 2 * (v - old), r.height() + 2 * (v - old));
    keepRatio_ = keep;
  }
}

void TEImageSim::SetHorizontalSpace(int v) {
  const int old = hspace_;
  hspace_ = v;
  update();
  // Just the width changes, and SetBounds applies the ratio when both dimensions differ, so the
  // lock can stay on here.
  if (!IsLoading() && v != old) {
    const QRect r = BoundsRect();
    SetBounds(r.x(), r.y(), r.width() + 2 * (v - old), r.height());
  }
}

void TEImageSim::SetVerticalSpace(int v) {
  const int old = vspace_;
  vspace_ = v;
  update();
  if (!IsLoading() && v != old) {
    const QRect r = BoundsRect();
    SetBounds(r.x(), r.y(), r.width(), r.height() + 2 * (v - old));
  }
}

void TEImageSim::SetPicture(const QImage& image) {
  picture_ = image;
  if (autoSize_ && !autoSizeBlock_ && HasPicture()) {
    const bool keep = keepRatio_;
    keepRatio_ = false;
    const QRect r = BoundsRect();
    SetBounds(r.x(), r.y(), picture_.width(), picture_.height());
    keepRatio_ = keep;
  }
  // A picture set during painting must not request another paint, or painting could go on without
  // end.
  if (!painting_) update();
}

// With the lock active and both dimensions changed, the one with the larger decrease leads and the
// other follows from the current ratio. From 200 x 100, a request for 150 x 40 loses 50 and 60, so
// height leads and gives 80 x 40; a request for 150 x 90 loses 50 and 10, so width leads and gives
// 150 x 75.
void TEImageSim::SetBounds(int left, int top, int width, int height) {
  if (HasWindow(this) && keepRatio_ && !IsLoading() && !IsDestroying() && !IsUpdating()) {
    const int w0 = this->width(), h0 = this->height();
    if (width != w0 && height != h0) {
      keepRatio_ = false;
      int w = width, h = height;
      if ((h0 - h) > (w0 - w)) {
        if (h0 != 0) w = static_cast<int>(std::lround(double(h) * w0 / h0));
        if (w0 != 0) h = static_cast<int>(std::lround(double(w) * h0 / w0));
      } else {
        if (w0 != 0) h = static_cast<int>(std::lround(double(w) * h0 / w0));
        if (h0 != 0) w = static_cast<int>(std::lround(double(h) * w0 / h0));
      }
      TECustomControl::SetBounds(left, top, w, h);
      keepRatio_ = true;
      return;
    }
  }
  TECustomControl::SetBounds(left, top, width, height);
}

// Fits the control once, then restores the auto-size and ratio flags. With limit set and auto-size
// formerly off, each side is capped at 400 by itself: a 1000 x 300 picture ends at 400 x 300.
void TEImageSim::FitToPicture(bool limit) {
  if (!HasPicture()) return;
  const bool kept = autoSize_;
  const bool keep = keepRatio_;
  keepRatio_ = false;
  try {
    // Off first, because SetAutoSize(true) returns at once if the flag is already on.
    SetAutoSize(false);
    SetAutoSize(true);
    if (limit && !kept) {
      SetAutoSize(false);
      QRect r = BoundsRect();
      SetBounds(r.x(), r.y(), std::min(picture_.width(), 400), r.height());
      r = BoundsRect();
      SetBounds(r.x(), r.y(), r.width(), std::min(picture_.height(), 400));
    }
  } catch (...) {
    keepRatio_ = keep;
    autoSize_ = kept;
    throw;
  }
  keepRatio_ = keep;
  autoSize_ = kept;
}

void TEImageSim::ReloadPicture() {
  if (!HasPicture()) return;
  const QString old = attributes_->Source();
  // SetSource ignores text equal to the stored one, so the stored text is cleared to force a new
  // load.
  attributes_->StoreSource(QString());
  try {
    attributes_->SetSource(old);
  } catch (const Exception&) {
    // The former text comes back without a message.
    attributes_->StoreSource(old);
  }
}

void TEImageSim::paintEvent(QPaintEvent* e) {
  // A paint that arrives during another is not drawn but remembered, and one update follows when
  // the outer paint is done.
  if (painting_) {
    repaintRequested_ = true;
    return;
  }
  painting_ = true;
  try {
    TECustomControl::paintEvent(e);
  } catch (...) {
    painting_ = false;
    throw;
  }
  painting_ = false;
  if (repaintRequested_) {
    repaintRequested_ = false;
    update();
  }
}

void TEImageSim::Paint(QPainter& painter) {
  const QRect client = ClientRect().translated(ClientOrigin());
  const int W = client.width(), H = client.height();
  if (W <= 0 || H <= 0) return;
  FillRect(painter, client, clWindow);
  if (HasPicture()) {
    if (stretch_) {
      const QRect area = client.adjusted(htmlBorder_ + hspace_, htmlBorder_ + vspace_, -(htmlBorder_ + hspace_),
                                         -(htmlBorder_ + vspace_));
      if (area.width() > 0 && area.height() > 0) painter.drawImage(area, picture_);
    } else {
      painter.drawImage(client.x() + (W - picture_.width()) / 2, client.y() + (H - picture_.height()) / 2, picture_);
    }
  } else {
    const QImage& sign = ElementResourceBitmap("IMAGE_NOPICTURE");
    if (!sign.isNull()) {
      const int x = client.x() + (W - sign.width()) / 2, y = client.y() + (H - sign.height()) / 2;
      painter.drawImage(x, y, sign);
      if (empty3DFrame_) {
        QRect ring(x - 3, y - 3, sign.width() + 6, sign.height() + 6);
        Frame3D(painter, ring, clBtnFace, cl3DDkShadow);
        Frame3D(painter, ring, clBtnHighlight, clBtnShadow);
        Frame3D(painter, ring, clBtnFace, clBtnFace);
        Frame3D(painter, ring, clBtnShadow, clBtnHighlight);
      } else {
        QRect ring(x - 1, y - 1, sign.width() + 2, sign.height() + 2);
        Frame3D(painter, ring, clBtnFace, cl3DDkShadow);
      }
    }
  }
  if (htmlBorder_ > 0) {
    // Horizontal and vertical space stay outside the border. The loop relies on Frame3D moving r
    // inward and stops when no room is left.
    QRect r = client.adjusted(hspace_, vspace_, -hspace_, -vspace_);
    for (int i = 0; i < htmlBorder_ && r.width() > 0 && r.height() > 0; ++i)
      Frame3D(painter, r, borderColor_, borderColor_);
  }
  if (hasMap_) DrawMarker(painter, client.x() + 3, client.y() + 3);
}

void TEImageSim::moveEvent(QMoveEvent* e) {
  TECustomControl::moveEvent(e);
  update();
}

void TEImageSim::resizeEvent(QResizeEvent* e) {
  TECustomControl::resizeEvent(e);
  update();
}

void TEImageSim::enterEvent(QEnterEvent* e) {
  TECustomControl::enterEvent(e);
  if (OnMouseEnter) OnMouseEnter(this);
}

void TEImageSim::leaveEvent(QEvent* e) {
  TECustomControl::leaveEvent(e);
  if (OnMouseLeave) OnMouseLeave(this);
}

}  // namespace qx
