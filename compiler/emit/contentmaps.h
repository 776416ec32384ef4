#pragma once
// The areas of an image's "map" property as the image emitter reads them. The
// descriptor tree's parser has a link record of its own, which the link
// services' record would clash with; this keeps them apart.

#include <string>
#include <vector>

namespace qx {

struct TContentMapArea {
  std::string Href, Site, Type, Target, Shape, Coords;
};
std::vector<TContentMapArea> ParseContentMapAreas(const std::string& text);

}  // namespace qx
