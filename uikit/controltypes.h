#pragma once
// Small types of the class library that several in-house controls share.

namespace qx {

// Horizontal alignment of a control's text or picture.
enum TAlignment { taLeftJustify, taRightJustify, taCenter };

}  // namespace qx
