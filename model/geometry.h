#pragma once
// The records in which an element's position and size, its anchoring to the
// edges of its parent and its font are read and written. The element keeps
// them as ordinary sub-properties ("rect", "anchors", "dock", "border",
// "font"), inherited from its base and its definition; the operations that
// read and write them are members of TBaseElement (element.h).

#include <cstdint>
#include <string>

namespace qx {

class TBaseElement;
class TProperty;

// Top, left, width, height; -1 means not set.
struct TElementRect {
  int Top = -1;
  int Left = -1;
  int Width = -1;
  int Height = -1;

  bool operator==(const TElementRect&) const = default;
};

// Inherit ("true" or "false"), family, size, style, weight, decoration, color.
struct TQXElmFontRec {
  std::string Inherit = "false";
  std::string Family = "Verdana";
  std::string Size = "2";
  std::string Style = "Normal";
  std::string Weight = "Normal";
  std::string Decoration = "None";
  std::string Color = "black";

  bool operator==(const TQXElmFontRec&) const = default;
};

enum TDockKind : int { dkNone = 0, dkTop = 1, dkBottom = 2, dkLeft = 3, dkRight = 4, dkClient = 5 };

// Anchor bits.
using TElementAnchors = std::uint8_t;
enum : TElementAnchors { akLeft = 1, akTop = 2, akRight = 4, akBottom = 8 };

// Distance values of an anchored right or bottom edge.
constexpr std::int32_t kAnchorDistanceNotSet = -2147483647;       // 0x80000001
constexpr std::int32_t kAnchorDistanceNotAnchored = -2147483646;  // 0x80000002
// What a bottom distance that is not a number stands for.
constexpr std::int32_t kAnchorDistanceInvalidBottom = 2147483646;

struct TAnchorDistances {
  std::int32_t Right = kAnchorDistanceNotSet;
  std::int32_t Bottom = kAnchorDistanceNotSet;

  bool operator==(const TAnchorDistances&) const = default;
};

// The edges a dock anchors.
TElementAnchors DockAnchors(int dock);

// The "dock" property of the element or, when missing, of the nearest element
// along its base chain that has one; dkNone without such a property.
int GetDockKind(const TBaseElement* element);

// The element whose "font" property gives the font of Asker (see GetFont); nil
// when none does. For a page or a top-level element this may be the library
// definition of its kind.
TBaseElement* FontSource(const TBaseElement* asker, bool resolved);

}  // namespace qx
