#pragma once
// The Color and ParentColor pair of an in-house control. While ParentColor is
// set the control shows the colour its parent hands down through the palette;
// setting a colour of its own clears ParentColor. The setters answer whether
// anything changed, so that the control repaints only then.

#include <QPalette>
#include <QWidget>

#include "foundation/colorutils.h"
#include "foundation/gui/winutils.h"

namespace qx {

class TControlColor {
public:
  TControlColor(TColor color, bool parentColor) : color_(color), parentColor_(parentColor) {}

  TColor Value(const QWidget* control) const {
    return parentColor_ ? QColorToColor(control->palette().color(QPalette::Window)) : color_;
  }
  bool Set(TColor v) {
    if (v == color_ && !parentColor_) return false;
    color_ = v;
    parentColor_ = false;
    return true;
  }
  bool ParentColor() const { return parentColor_; }
  bool SetParentColor(bool v) {
    if (v == parentColor_) return false;
    parentColor_ = v;
    return true;
  }

private:
  TColor color_;
  bool parentColor_;
};

}  // namespace qx
