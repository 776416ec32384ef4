#pragma once
// Readers of the property values that keep a small list in their text:
// parameters ("params"), meta tags ("metas"), image-map areas ("imgmap") and
// choice lists ("options"). Each value comes as XML (child elements without a
// common root) or in an older compact form, which may also arrive wrapped in
// XML elements. The same unit turns a font property into a TCSSFontRec.

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "foundation/containers.h"
#include "foundation/vocabulary.h"

namespace qx {

struct TCSSFontRec {
  std::string Family;
  std::string Size;
  std::uint8_t Style = 0;       // 0 normal, 1 italic, 2 oblique
  std::uint8_t Weight = 0;      // 0 normal, 1 bold
  std::uint8_t Decoration = 0;  // 0 none, 1 underline, 2 overline, 3 line-through, 4 blink
  TColor Color = clNone;        // clNone: no colour
};

// The parts of a link property.
struct THrefRec {
  std::string Value;
  std::string Server;
  std::string Type;
  std::string Target;
  std::string CurrentSite;
};

struct TMapAreaRec {
  THrefRec HRef;
  std::string Shape;
  std::string Coords;
  std::string Extra;  // not filled by the parser
};

// The areas of one image map, in order.
using TMapAreaList = std::vector<TMapAreaRec>;

// The lists are cleared first.
void ParseParametersValue(std::string_view text, std::vector<std::string>& names, std::vector<std::string>& values);
void ParseMetasValue(std::string_view text, std::vector<std::string>& names, std::vector<std::string>& contents,
                     TBooleanList& isHttpEquiv);
TMapAreaList ParseImageMapValue(std::string_view text);
void ParseOptionsValue(std::string_view text, std::vector<std::string>& values, std::vector<std::string>& captions,
                       TBooleanList& selected);

// Words of a font property, compared without regard to case; 0 for anything else.
std::uint8_t FontStyleCode(std::string_view word);       // "italic" 1, "oblique" 2
std::uint8_t FontWeightCode(std::string_view word);      // "bold" 1
std::uint8_t FontDecorationCode(std::string_view word);  // "underline" 1, "overline" 2, "line-through" 3, "blink" 4

// What the font descriptor reads of a font property: the value of a sub-property by
// name, false when the property has none of that name. The descriptor tree's
// TPropNode::GetFontDesc answers it from the property's sub-properties; an empty
// reader stands for a property that is not a node property.
using TSubPropertyReader = std::function<bool(std::string_view name, std::string& value)>;

// Resets the record, then reads "family", "size", "style", "weight", "decoration" and
// "color" through the reader; missing ones leave their fields at the reset value.
void GetFontDesc(const TSubPropertyReader& subProperty, TCSSFontRec& font);

}  // namespace qx
