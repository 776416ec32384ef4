#pragma once
// The program's own small pictures that the simulators draw: the empty
// picture sign of images and actions, the page icon of the raw-HTML element,
// the 14 x 14 icons of the placeholder elements and the object icon. They are
// drawn once on first use and shared until the program ends; the transparent
// colour (the bottom-left pixel, magenta) is already left out.

#include <QImage>
#include <string>

namespace qx {

// "IMAGE_NOPICTURE" (47 x 36), "DEFAULT_HTMLICON" (41 x 52), "SMALL_SCRIPTICON",
// "SMALL_DUMMYICON", "SMALL_XSLICON", "SMALL_XSLTEMPLATEICON", "SMALL_CSSICON"
// (14 x 14), "QX_ACTIVEX_ICON" (32 x 32); a null image for any other name.
const QImage& ElementResourceBitmap(const std::string& name);

}  // namespace qx
