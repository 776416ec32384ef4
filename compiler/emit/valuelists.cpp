#include "compiler/emit/valuelists.h"

#include "foundation/containers.h"
#include "pagemodel/xmlvalues.h"

namespace qx {

namespace {

std::vector<bool> Flags(const TBooleanList& list) {
  std::vector<bool> out;
  for (int i = 0; i < list.Count(); ++i) out.push_back(list.GetItem(i));
  return out;
}

}  // namespace

TOptionList ReadOptionList(const std::string& text) {
  TOptionList list;
  TBooleanList selected;
  ParseOptionsValue(text, list.Values, list.Captions, selected);
  list.Selected = Flags(selected);
  return list;
}

TMetaList ReadMetaList(const std::string& text) {
  TMetaList list;
  TBooleanList httpEquiv;
  ParseMetasValue(text, list.Names, list.Contents, httpEquiv);
  list.HttpEquiv = Flags(httpEquiv);
  return list;
}

}  // namespace qx
