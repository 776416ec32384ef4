/*
 * Keeps pictures painted into cells of the list's size, draws them by index and signals a change
 * once it is made.
 */
#include "uikit/mac/imagelist.h"

#include <QApplication>
#include <QPainter>
#include <QPixmap>
#include <QStyle>
#include <QStyleOption>

namespace qx {

TCustomImageList::TCustomImageList(int width, int height, QObject* parent)
    : QObject(parent), width_(width), height_(height) {}

int TCustomImageList::Add(const QImage& image) {
  QImage cell(width_, height_, QImage::Format_ARGB32_Premultiplied);
  cell.fill(Qt::transparent);
  QPainter p(&cell);
  p.drawImage(0, 0, image);
  p.end();
  images_.push_back(cell);
  emit OnChange();
  return Count() - 1;
}

void TCustomImageList::Clear() {
  if (images_.empty()) return;
  images_.clear();
  emit OnChange();
}

void TCustomImageList::Delete(int index) {
  if (index < 0 || index >= Count()) return;
  // With 4 pictures, deleting index 1 turns 2 and 3 into 1 and 2, so holders of later indices must
  // adjust them.
  images_.erase(images_.begin() + index);
  emit OnChange();
}

QImage TCustomImageList::Image(int index) const {
  return index < 0 || index >= Count() ? QImage() : images_[index];
}

void TCustomImageList::Draw(QPainter* canvas, int x, int y, int index, bool enabled) const {
  if (!canvas || index < 0 || index >= Count()) return;
  // Without an application object there is no style to ask, so the picture is drawn in its normal
  // look.
  if (enabled || !qApp) {
    canvas->drawImage(x, y, images_[index]);
    return;
  }
  QStyleOption option;
  const QPixmap greyed =
      QApplication::style()->generatedIconPixmap(QIcon::Disabled, QPixmap::fromImage(images_[index]), &option);
  canvas->drawPixmap(x, y, greyed);
}

}  // namespace qx
