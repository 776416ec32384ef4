/*
 * Keeps two hook functions in a single function-local static and answers the current dependency
 * items by calling them. Both answers are null until SetDepItemHooks has installed hooks, or when
 * an empty hook was installed.
 */
#include "model/buildservices.h"

namespace qx {

namespace {

struct DepItemHooks {
  TDepItemHook current;
  TDepItemHook component;
};

DepItemHooks& Hooks() {
  static DepItemHooks h;
  return h;
}

}  // namespace

void SetDepItemHooks(TDepItemHook currentItem, TDepItemHook componentItem) {
  Hooks().current = std::move(currentItem);
  Hooks().component = std::move(componentItem);
}

TDepItemBase* CurrentDepItem() {
  return Hooks().current ? Hooks().current() : nullptr;
}

TDepItemBase* CurrentComponentDepItem() {
  return Hooks().component ? Hooks().component() : nullptr;
}

}  // namespace qx
