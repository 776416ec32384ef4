#include "uikit/imagebox.h"

#include <QEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <algorithm>

#include "foundation/gui/ambrelbutton.h"
#include "foundation/gui/winutils.h"
#include "uikit/bitmaps.h"
#include "uikit/mac/imagelist.h"

namespace qx {

namespace {

QColor Q(TColor c) {
  return ColorToQColor(c);
}

// The sunken edge the platform draws round a client area.
void DrawClientEdge(QPainter& p, const QRect& outer) {
  DrawFrame3D(&p, outer, Q(clBtnShadow), 1, Q(clBtnHighlight));
  DrawFrame3D(&p, outer.adjusted(1, 1, -1, -1), Q(cl3DDkShadow), 1, Q(cl3DLight));
}

void SetEdge(QWidget* w, TControlBorderStyle style) {
  const int m = style == bsSingle ? kClientEdge : 0;
  w->setContentsMargins(m, m, m, m);
}

// A frame of that width in one colour, Rect held as the class library held it.
void Frame(QPainter& p, const QRect& r, TColor color, int width) {
  DrawFrame3D(&p, r, Q(color), width, Q(color));
}

}  // namespace

// --- TEImageBox --------------------------------------------------------------------------------

TEImageBox::TEImageBox(QWidget* parent) : QWidget(parent) {
  setAttribute(Qt::WA_OpaquePaintEvent);
  setFocusPolicy(Qt::ClickFocus);
  SetEdge(this, borderStyle_);
  resize(100, 100);
}

void TEImageBox::SetImages(TCustomImageList* v) {
  if (v == images_) return;
  if (images_) disconnect(images_, nullptr, this, nullptr);
  images_ = v;
  if (v) {
    connect(v, &TCustomImageList::OnChange, this, qOverload<>(&QWidget::update));
    connect(v, &QObject::destroyed, this, [this] {
      images_ = nullptr;
      update();
    });
    update();
  }
}

void TEImageBox::SetImageIndex(int v) {
  if (v == imageIndex_) return;
  imageIndex_ = v;
  update();
}

void TEImageBox::SetBorderStyle(TControlBorderStyle v) {
  if (v == borderStyle_) return;
  borderStyle_ = v;
  SetEdge(this, v);
  update();
}

void TEImageBox::SetHighlightColor(TColor v) {
  if (v == highlightColor_) return;
  highlightColor_ = v;
  if (selected_) update();
}

void TEImageBox::SetSelectOnFocus(bool v) {
  if (v == selectOnFocus_) return;
  selectOnFocus_ = v;
  if (v && hasFocus()) SetSelected(true);
}

void TEImageBox::SetGroupIndex(int v) {
  if (v == groupIndex_) return;
  groupIndex_ = v;
  groupBroadcast();
}

void TEImageBox::SetSelected(bool v) {
  if (v == selected_) return;
  selected_ = v;
  update();
  groupBroadcast();
  emit OnSelectionChange();
}

void TEImageBox::SetSelectionWidth(int v) {
  v = std::clamp(v, 1, 10);
  if (v == selectionWidth_) return;
  selectionWidth_ = v;
  if (selected_) update();
}

void TEImageBox::SetSelectionIndent(int v) {
  v = std::max(v, 0);
  if (v == selectionIndent_) return;
  selectionIndent_ = v;
  if (selected_) update();
}

void TEImageBox::SetShowFocusRect(bool v) {
  if (v == showFocusRect_) return;
  showFocusRect_ = v;
  if (hasFocus()) update();
}

void TEImageBox::SetColor(TColor v) {
  if (color_.Set(v)) update();
}

void TEImageBox::SetParentColor(bool v) {
  if (color_.SetParentColor(v)) update();
}

void TEImageBox::groupBroadcast() {
  if (groupIndex_ == 0 || !parentWidget()) return;
  for (QObject* child : parentWidget()->children())
    if (auto* box = qobject_cast<TEImageBox*>(child)) box->groupMessage(groupIndex_, this);
}

void TEImageBox::groupMessage(int groupIndex, TEImageBox* sender) {
  if (groupIndex != groupIndex_ || sender == this || !selected_ || !sender->selected_) return;
  // Directly: the sender already told the whole group.
  selected_ = false;
  update();
  emit OnSelectionChange();
}

bool TEImageBox::event(QEvent* e) {
  if (e->type() == QEvent::PaletteChange) update();
  return QWidget::event(e);
}

void TEImageBox::mousePressEvent(QMouseEvent* e) {
  QWidget::mousePressEvent(e);
  if (e->button() != Qt::LeftButton) return;
  pressed_ = true;
  setFocus(Qt::MouseFocusReason);
  if (selectOnClick_) SetSelected(true);
}

void TEImageBox::mouseReleaseEvent(QMouseEvent* e) {
  QWidget::mouseReleaseEvent(e);
  if (e->button() != Qt::LeftButton || !pressed_) return;
  pressed_ = false;
  if (rect().contains(e->position().toPoint())) emit OnClick();
}

void TEImageBox::focusInEvent(QFocusEvent* e) {
  QWidget::focusInEvent(e);
  if (selectOnFocus_) SetSelected(true);
  if (showFocusRect_) update();
}

void TEImageBox::focusOutEvent(QFocusEvent* e) {
  QWidget::focusOutEvent(e);
  if (showFocusRect_ || (selected_ && selectOnFocus_)) update();
}

void TEImageBox::paintEvent(QPaintEvent*) {
  QPainter p(this);
  if (borderStyle_ == bsSingle) DrawClientEdge(p, rect());
  const QRect client = contentsRect();
  if (client.isEmpty()) return;
  QPixmap buffer(client.size());
  {
    QPainter b(&buffer);
    const QRect r(QPoint(0, 0), client.size());
    b.fillRect(r, Q(Color()));
    if (images_ && imageIndex_ >= 0 && imageIndex_ < images_->Count()) {
      images_->Draw(&b, (r.width() - images_->Width()) / 2, (r.height() - images_->Height()) / 2, imageIndex_, true);
      DrawOutlineRect(&b, r, Q(Color()));
    }
    const QRect sel = r.adjusted(selectionIndent_, selectionIndent_, -selectionIndent_, -selectionIndent_);
    if (sel.width() > 0 && sel.height() > 0) {
      if (selected_) Frame(b, sel, highlightColor_, selectionWidth_);
      if (showFocusRect_ && hasFocus()) {
        const int in = selectionIndent_ < 2 ? 0 : selectionIndent_ - 1;
        DrawFocusRect(&b, r.adjusted(in, in, -in, -in), Q(clWindowText));
      }
    }
  }
  p.drawPixmap(client.topLeft(), buffer);
}

// --- TEImageListPicture ------------------------------------------------------------------------

void TEImageListPicture::SetPicture(const QImage& v) {
  picture_ = v;
  pictureChanged();
}

void TEImageListPicture::SetFrameHeight(unsigned v) {
  v = HasGraphic() ? std::min(v, static_cast<unsigned>(picture_.height())) : 0;
  if (v == frameHeight_) return;
  frameHeight_ = v;
  if (HasGraphic()) notify();
}

void TEImageListPicture::SetFrameWidth(unsigned v) {
  v = HasGraphic() ? std::min(v, static_cast<unsigned>(picture_.width())) : 0;
  if (v == frameWidth_) return;
  frameWidth_ = v;
  if (HasGraphic()) notify();
}

void TEImageListPicture::SetTransparent(bool v) {
  transparent_ = v;
  if (!HasGraphic()) return;
  shown_ = v ? WithoutColor(picture_, TransparentColorOf(picture_)) : picture_;
  notify();
}

void TEImageListPicture::pictureChanged() {
  shown_ = transparent_ && HasGraphic() ? WithoutColor(picture_, TransparentColorOf(picture_)) : picture_;
  frameHeight_ = std::min(frameHeight_, static_cast<unsigned>(std::max(picture_.height(), 0)));
  frameWidth_ = std::min(frameWidth_, static_cast<unsigned>(std::max(picture_.width(), 0)));
  notify();
}

void TEImageListPicture::notify() {
  if (!updating_ && OnChange) OnChange();
}

void TEImageListPicture::Assign(const TEImageListPicture& source) {
  if (&source == this) return;
  updating_ = true;
  SetPicture(source.picture_);
  SetFrameHeight(source.frameHeight_);
  SetFrameWidth(source.frameWidth_);
  SetTransparent(source.transparent_);
  updating_ = false;
  notify();
}

int TEImageListPicture::Columns() const {
  if (!HasGraphic() || frameWidth_ == 0 || frameHeight_ == 0) return 0;
  return static_cast<int>((picture_.width() + frameWidth_ - 1) / frameWidth_);
}

int TEImageListPicture::Rows() const {
  if (!HasGraphic() || frameWidth_ == 0 || frameHeight_ == 0) return 0;
  return static_cast<int>((picture_.height() + frameHeight_ - 1) / frameHeight_);
}

void TEImageListPicture::DrawFrame(QPainter* canvas, int x, int y, int index) const {
  const int columns = Columns();
  if (!canvas || columns == 0 || index < 0 || index >= FrameCount()) return;
  const int fw = static_cast<int>(frameWidth_), fh = static_cast<int>(frameHeight_);
  // Drawn straight onto the canvas, clipped to the frame: pixels the picture
  // leaves out keep what lies beneath.
  canvas->save();
  canvas->setClipRect(QRect(x, y, fw, fh), Qt::IntersectClip);
  canvas->drawImage(x - (index % columns) * fw, y - (index / columns) * fh, shown_);
  canvas->restore();
}

// --- TEImageLister -----------------------------------------------------------------------------

TEImageLister::TEImageLister(QWidget* parent) : QWidget(parent) {
  setAttribute(Qt::WA_OpaquePaintEvent);
  setFocusPolicy(Qt::ClickFocus);
  SetEdge(this, borderStyle_);
  resize(100, 100);
  picture_.OnChange = [this] { pictureChanged(); };
}

void TEImageLister::SetImages(TCustomImageList* v) {
  if (v == images_) return;
  if (images_) disconnect(images_, nullptr, this, nullptr);
  images_ = v;
  if (v) {
    connect(v, &TCustomImageList::OnChange, this, &TEImageLister::imagesChanged);
    connect(v, &QObject::destroyed, this, [this] {
      images_ = nullptr;
      firstIndex_ = lastIndex_ = -1;
      update();
    });
  }
  imagesChanged();
  if (drawType_ == ildtImageList) updateRange();
}

void TEImageLister::SetDrawType(TEImageListDrawType v) {
  if (v == drawType_) return;
  drawType_ = v;
  // The range belongs to the source now active, whichever was set first.
  updateRange();
  update();
}

void TEImageLister::SetColCount(int v) {
  v = std::max(v, 1);
  if (v == colCount_) return;
  colCount_ = v;
  doAutoSize();
  update();
}

void TEImageLister::SetCellSpace(std::uint16_t v) {
  if (v == cellSpace_) return;
  cellSpace_ = v;
  doAutoSize();
  update();
}

void TEImageLister::SetCellColor(TColor v) {
  if (v == cellColor_) return;
  cellColor_ = v;
  update();
}

void TEImageLister::SetCellStyle(TEImageCellStyle v) {
  if (v == cellStyle_) return;
  cellStyle_ = v;
  update();
}

void TEImageLister::SetLeftIndent(int v) {
  if (v == leftIndent_) return;
  leftIndent_ = v;
  doAutoSize();
  update();
}

void TEImageLister::SetTopIndent(int v) {
  if (v == topIndent_) return;
  topIndent_ = v;
  doAutoSize();
  update();
}

void TEImageLister::SetSelectionWidth(std::uint16_t v) {
  if (v == selectionWidth_) return;
  selectionWidth_ = v;
  if (hasFocus() || !hideSelection_) update();
}

void TEImageLister::SetHighlightColor(TColor v) {
  if (v == highlightColor_) return;
  highlightColor_ = v;
  if (hasFocus()) update();
}

void TEImageLister::SetHideSelection(bool v) {
  if (v == hideSelection_) return;
  hideSelection_ = v;
  if (!hasFocus()) update();
}

void TEImageLister::SetHideSelectionColor(TColor v) {
  if (v == hideSelectionColor_) return;
  hideSelectionColor_ = v;
  if (!hasFocus() && !hideSelection_) update();
}

void TEImageLister::SetImageIndex(int v) {
  if (v == imageIndex_) return;
  imageIndex_ = v;
  update();
}

void TEImageLister::SetBorderStyle(TControlBorderStyle v) {
  if (v == borderStyle_) return;
  borderStyle_ = v;
  SetEdge(this, v);
  doAutoSize();
  update();
}

void TEImageLister::SetAutoSize(bool v) {
  if (v == autoSize_) return;
  autoSize_ = v;
  doAutoSize();
}

void TEImageLister::SetColor(TColor v) {
  if (color_.Set(v)) update();
}

void TEImageLister::SetParentColor(bool v) {
  if (color_.SetParentColor(v)) update();
}

int TEImageLister::CellImageWidth() const {
  if (drawType_ == ildtImageList) return images_ ? images_->Width() : 0;
  return static_cast<int>(picture_.FrameWidth());
}

int TEImageLister::CellImageHeight() const {
  if (drawType_ == ildtImageList) return images_ ? images_->Height() : 0;
  return static_cast<int>(picture_.FrameHeight());
}

int TEImageLister::ItemCount() const {
  if (drawType_ == ildtImageList) return images_ ? images_->Count() : 0;
  return picture_.FrameCount();
}

int TEImageLister::RowCount() const {
  const int n = ItemCount();
  return n / colCount_ + (n % colCount_ ? 1 : 0);
}

QRect TEImageLister::CellRect(int index) const {
  const int w = CellImageWidth(), h = CellImageHeight();
  const int col = index % colCount_, row = index / colCount_;
  return QRect(leftIndent_ + col * (w + cellSpace_ + 8), topIndent_ + row * (h + cellSpace_ + 8), w + 8, h + 8);
}

bool TEImageLister::hasItems() const {
  if (drawType_ == ildtImageList)
    return images_ && images_->Width() > 0 && images_->Height() > 0 && images_->Count() > 0;
  return picture_.HasGraphic();
}

int TEImageLister::CellAtPos(int x, int y) const {
  if (x < 0 || y < 0 || colCount_ <= 0 || !hasItems()) return -1;
  const int w = CellImageWidth(), h = CellImageHeight();
  const int col = (x - leftIndent_) / (w + cellSpace_ + 8);
  const int row = (y - topIndent_) / (h + cellSpace_ + 8);
  if (col > colCount_ - 1 || row < 0 || row > RowCount() - 1) return -1;
  if (!CellRect(row * colCount_ + col).contains(x, y)) return -1;
  const int index = row * colCount_ + col;
  return index < ItemCount() ? index : -1;
}

void TEImageLister::updateRange() {
  const int n = ItemCount();
  firstIndex_ = n > 0 ? 0 : -1;
  lastIndex_ = n > 0 ? n - 1 : -1;
}

void TEImageLister::imagesChanged() {
  if (drawType_ != ildtImageList) return;
  updateRange();
  doAutoSize();
  update();
}

void TEImageLister::pictureChanged() {
  if (drawType_ != ildtPicture) return;
  updateRange();
  doAutoSize();
  update();
}

void TEImageLister::doAutoSize() {
  if (!autoSize_ || !images_ || images_->Count() == 0) return;
  const int w = images_->Width(), h = images_->Height(), space = cellSpace_;
  const int n = images_->Count();
  const int rows = n / colCount_ + (n % colCount_ ? 1 : 0);
  const int cw = std::max(colCount_, 1) * (w + space + 8) + 2 * leftIndent_ - space;
  const int ch = std::max(rows, 1) * (h + space + 8) + 2 * topIndent_ - space;
  const QMargins m = contentsMargins();
  resize(cw + m.left() + m.right(), ch + m.top() + m.bottom());
}

bool TEImageLister::event(QEvent* e) {
  if (e->type() == QEvent::PaletteChange) update();
  return QWidget::event(e);
}

void TEImageLister::drawCell(QPainter& p, int index, bool focused) {
  const QRect r = CellRect(index);
  p.fillRect(r, Q(cellColor_));
  if (drawType_ == ildtImageList)
    images_->Draw(&p, r.x() + 4, r.y() + 4, index, true);
  else
    picture_.DrawFrame(&p, r.x() + 4, r.y() + 4, index);
  switch (cellStyle_) {
    case icsNone: break;
    case icsLower: DrawFrame3D(&p, r, Q(clBtnShadow), 1, Q(clBtnFace)); break;
    case icsRaised: DrawFrame3D(&p, r, Q(clBtnFace), 1, Q(clBtnShadow)); break;
    case icsBox:
      DrawFrame3D(&p, r, Q(clBtnShadow), 1, Q(clBtnHighlight));
      DrawFrame3D(&p, r.adjusted(1, 1, -1, -1), Q(cl3DDkShadow), 1, Q(clBtnFace));
      break;
    case icsFlat: DrawFrame3D(&p, r, Q(clBtnShadow), 1, Q(clBtnShadow)); break;
  }
  if (index != imageIndex_) return;
  if (focused)
    Frame(p, r, highlightColor_, selectionWidth_);
  else if (!hideSelection_)
    Frame(p, r, hideSelectionColor_, selectionWidth_);
}

void TEImageLister::paintEvent(QPaintEvent*) {
  QPainter p(this);
  if (borderStyle_ == bsSingle) DrawClientEdge(p, rect());
  const QRect client = contentsRect();
  if (client.isEmpty()) return;
  if (offscreen_.size() != client.size()) offscreen_ = QPixmap(client.size());
  {
    QPainter b(&offscreen_);
    b.fillRect(QRect(QPoint(0, 0), client.size()), Q(Color()));
    const bool focused = hasFocus();
    const int n = ItemCount();
    if (hasItems() && n > 0) {
      if (drawType_ == ildtImageList) {
        for (int i = 0; i < n; ++i) {
          const QRect r = CellRect(i);
          if (r.x() >= client.width() || r.y() >= client.height()) continue;
          drawCell(b, i, focused);
        }
      } else {
        for (int row = 0; row < RowCount(); ++row) {
          if (CellRect(row * colCount_).y() > client.height()) break;
          for (int col = 0; col < colCount_; ++col) {
            const int i = row * colCount_ + col;
            if (i >= n || CellRect(i).x() > client.width()) break;
            drawCell(b, i, focused);
          }
        }
      }
    }
  }
  p.drawPixmap(client.topLeft(), offscreen_);
}

void TEImageLister::keyPressEvent(QKeyEvent* e) {
  const int i = imageIndex_, c = colCount_;
  switch (e->key()) {
    case Qt::Key_Home: SetImageIndex(firstIndex_); break;
    case Qt::Key_End: SetImageIndex(lastIndex_); break;
    case Qt::Key_Left: SetImageIndex(std::max(i - 1, firstIndex_)); break;
    case Qt::Key_Right: SetImageIndex(std::min(i + 1, lastIndex_)); break;
    case Qt::Key_Up: SetImageIndex(std::max(i % c + c * (i / c - 1), firstIndex_)); break;
    case Qt::Key_Down: SetImageIndex(std::min(i % c + c * (i / c + 1), lastIndex_)); break;
    default: return QWidget::keyPressEvent(e);
  }
}

void TEImageLister::mousePressEvent(QMouseEvent* e) {
  QWidget::mousePressEvent(e);
  if (e->button() != Qt::LeftButton) return;
  pressed_ = true;
  setFocus(Qt::MouseFocusReason);
  const QPoint at = e->position().toPoint() - contentsRect().topLeft();
  const int cell = CellAtPos(at.x(), at.y());
  if (cell < 0) return;
  tracking_ = true;
  SetImageIndex(cell);
}

void TEImageLister::mouseMoveEvent(QMouseEvent* e) {
  QWidget::mouseMoveEvent(e);
  if (!tracking_) return;
  const QPoint at = e->position().toPoint() - contentsRect().topLeft();
  const int cell = CellAtPos(at.x(), at.y());
  if (cell >= 0) SetImageIndex(cell);
}

void TEImageLister::mouseReleaseEvent(QMouseEvent* e) {
  QWidget::mouseReleaseEvent(e);
  if (e->button() == Qt::LeftButton && tracking_) {
    const QPoint at = e->position().toPoint() - contentsRect().topLeft();
    const int cell = CellAtPos(at.x(), at.y());
    if (cell >= 0) SetImageIndex(cell);
  }
  tracking_ = false;
  if (e->button() == Qt::LeftButton && pressed_) {
    pressed_ = false;
    if (rect().contains(e->position().toPoint())) emit OnClick();
  }
}

void TEImageLister::focusInEvent(QFocusEvent* e) {
  QWidget::focusInEvent(e);
  update();
}

void TEImageLister::focusOutEvent(QFocusEvent* e) {
  QWidget::focusOutEvent(e);
  update();
}

}  // namespace qx
