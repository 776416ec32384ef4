/*
 * Turns bitmap files into icons of an image list and keeps a table from normalised file name to
 * index, so a repeated request is answered without loading. A new file is loaded, composed to the
 * list's size, masked and added, and its name is recorded last. The recorded indices hold only
 * while no image in front of them is removed, so Reset drops names and images together.
 */
#include "uikit/imagelisthandler.h"

#include <QFileInfo>
#include <QPainter>
#include <exception>

#include "foundation/nativepath.h"
#include "foundation/qtstring.h"
#include "foundation/strutils.h"
#include "uikit/mac/imagelist.h"

namespace qx {

namespace {

std::string NameKey(const std::string& fileName) {
  return LowerCase(Trim(fileName));
}

QRgb BottomLeft(const QImage& image) {
  return image.pixel(0, image.height() - 1);
}

}  // namespace

TImageListHandler::TImageListHandler(TCustomImageList* imageList, TImageNameList* names, int fixedCount)
    : imageList_(imageList), names_(names), fixedCount_(fixedCount < 0 ? 0 : fixedCount) {}

void TImageListHandler::Reset() {
  if (names_) names_->clear();
  if (imageList_) {
    // Works from the end so that a removal shifts no index still to be visited: with 5 images and
    // 2 fixed ones it deletes 4, 3 and 2.
    if (fixedCount_ == 0)
      imageList_->Clear();
    else
      for (int i = imageList_->Count() - 1; i >= fixedCount_; --i) imageList_->Delete(i);
  }
  if (names_)
    for (int i = 0; i < fixedCount_; ++i) names_->emplace_back("*" + std::to_string(i), -1);
}

int TImageListHandler::IndexOfFile(const std::string& fileName) const {
  if (!names_) return -1;
  const std::string key = NameKey(fileName);
  for (const auto& [name, index] : *names_)
    if (name == key) return index;
  return -1;
}

QImage TImageListHandler::ComposeIcon(const QImage& bitmap, int width, int height) {
  QImage cell(width, height, QImage::Format_RGB32);
  const int w = bitmap.width(), h = bitmap.height();
  QPainter p(&cell);
  if (!bitmap.isNull() && w > 0 && h > 0 && w <= width && h <= height) {
    // The bitmap's own transparent colour fills the border round it.
    cell.fill(BottomLeft(bitmap));
    // A 16 x 16 bitmap in a 20 x 20 cell is drawn at (2, 2).
    p.drawImage((width - w) / 2, (height - h) / 2, bitmap);
  } else {
    cell.fill(QColor(255, 0, 255));
    if (!bitmap.isNull()) p.drawImage(QRect(0, 0, width, height), bitmap);
  }
  p.end();
  return cell;
}

QImage TImageListHandler::MaskByCorner(const QImage& image) {
  QImage masked = image.convertToFormat(QImage::Format_ARGB32);
  if (masked.isNull()) return masked;
  // Alpha is forced to opaque on both sides, so only red, green and blue decide the match.
  const QRgb mask = BottomLeft(masked) | 0xFF000000u;
  for (int y = 0; y < masked.height(); ++y) {
    auto* line = reinterpret_cast<QRgb*>(masked.scanLine(y));
    for (int x = 0; x < masked.width(); ++x)
      if ((line[x] | 0xFF000000u) == mask) line[x] = qRgba(0, 0, 0, 0);
  }
  return masked;
}

int TImageListHandler::GetImageIndex(const std::string& fileName) {
  const std::string key = NameKey(fileName);
  if (key.empty() || !imageList_ || !names_) return -1;
  // A name known in any letter case is the same icon; the disk is asked
  // only for a new one, under the name as given.
  const int known = IndexOfFile(key);
  // Here -1 means a new name; failures are not recorded, so a later call tries the disk again.
  if (known >= 0) return known;
  try {
    const QString native = ToQString(ToNativePath(Trim(fileName)));
    if (!QFileInfo(native).isFile()) return -1;
    QImage bitmap;
    if (!bitmap.load(native, "BMP")) return -1;
    const QImage icon = MaskByCorner(ComposeIcon(bitmap, imageList_->Width(), imageList_->Height()));
    const int index = imageList_->Add(icon);
    if (index >= 0) names_->emplace_back(key, index);
    return index;
  } catch (const std::exception&) {
    return -1;
  }
}

}  // namespace qx
