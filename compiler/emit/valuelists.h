#pragma once
// The option and meta lists of property values, for the emitters. The readers
// live with the descriptor tree; this keeps their header out of the units that
// also read the link declarations of compiler/emit/links.h.

#include <string>
#include <vector>

namespace qx {

struct TOptionList {
  std::vector<std::string> Values, Captions;
  std::vector<bool> Selected;
};
TOptionList ReadOptionList(const std::string& text);

struct TMetaList {
  std::vector<std::string> Names, Contents;
  std::vector<bool> HttpEquiv;
};
TMetaList ReadMetaList(const std::string& text);

}  // namespace qx
