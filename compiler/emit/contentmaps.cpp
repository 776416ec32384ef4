#include "compiler/emit/contentmaps.h"

#include "pagemodel/xmlvalues.h"

namespace qx {

std::vector<TContentMapArea> ParseContentMapAreas(const std::string& text) {
  std::vector<TContentMapArea> out;
  for (const TMapAreaRec& area : ParseImageMapValue(text))
    out.push_back({area.HRef.Value, area.HRef.Server, area.HRef.Type, area.HRef.Target, area.Shape, area.Coords});
  return out;
}

}  // namespace qx
