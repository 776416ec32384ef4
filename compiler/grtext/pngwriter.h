#pragma once
// The PNG encoder of the graphic-text pictures: an 8-bit palette image
// written with Adam7 interlacing, so that a browser shows the whole picture
// coarse first and sharpens it as the file arrives.

#include <QByteArray>

#include "compiler/grtext/gifwriter.h"

namespace qx {

// A palette PNG of the picture (the transparent entry, when there is one,
// marked in a tRNS chunk), interlaced in the seven Adam7 passes. Raises
// EqxException for an empty picture or when compression fails.
QByteArray EncodeInterlacedPng(const TIndexedImage& image);

}  // namespace qx
