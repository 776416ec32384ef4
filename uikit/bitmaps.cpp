/*
 * Reads a picture's key colour from its bottom-left pixel, clears the pixels of that colour and
 * crops pictures from the top left.
 */
#include "uikit/bitmaps.h"

#include <algorithm>

namespace qx {

QRgb TransparentColorOf(const QImage& image) {
  if (image.isNull()) return 0;
  return image.pixel(0, image.height() - 1);
}

QImage WithoutColor(const QImage& image, QRgb color) {
  QImage out = image.convertToFormat(QImage::Format_ARGB32);
  // Alpha is forced to opaque on both sides, so pixels match by red, green and blue alone.
  const QRgb key = color | 0xFF000000u;
  for (int y = 0; y < out.height(); ++y) {
    auto* line = reinterpret_cast<QRgb*>(out.scanLine(y));
    for (int x = 0; x < out.width(); ++x)
      if ((line[x] | 0xFF000000u) == key) line[x] = 0;
  }
  return out;
}

QImage CutTo(const QImage& image, int width, int height) {
  const int w = std::min(image.width(), std::max(width, 0));
  const int h = std::min(image.height(), std::max(height, 0));
  if (w == image.width() && h == image.height()) return image;
  return image.copy(0, 0, w, h);
}

}  // namespace qx
