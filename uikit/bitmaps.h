#pragma once
// Pictures drawn transparently, as the class library's bitmaps were: the
// colour of the bottom-left pixel (the bitmap's own transparent colour) is
// left out when the picture is copied.

#include <QImage>

namespace qx {

// The bottom-left pixel; 0 for an empty picture.
QRgb TransparentColorOf(const QImage& image);
// A copy in which every pixel of that colour is fully transparent.
QImage WithoutColor(const QImage& image, QRgb color);
// The top-left part of at most Width x Height pixels.
QImage CutTo(const QImage& image, int width, int height);

}  // namespace qx
