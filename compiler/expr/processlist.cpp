/*
 * Holds one process-wide factory, built on first use so that registration during static
 * initialisation works, and returns null while it is empty.
 */
#include "compiler/expr/processlist.h"

namespace qx {

namespace {

TProcessListFactory& Factory() {
  static TProcessListFactory factory;
  return factory;
}

}  // namespace

void SetProcessListFactory(TProcessListFactory factory) {
  Factory() = std::move(factory);
}

std::unique_ptr<TProcessListModel> CreateProcessListModel(TProperty* element, const std::string& source) {
  return Factory() ? Factory()(element, source) : nullptr;
}

}  // namespace qx
