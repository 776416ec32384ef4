#pragma once
// What the model records in the build's dependency tree: the variable pool
// notes every read and write of scoped variables on the item being built, so
// that the next build knows what to rebuild when a variable changes. The build
// derives its dependency items from TDepItemBase and installs the hooks that
// answer its current items; whether a build runs is in foundation/buildstate.h.

#include <functional>
#include <string>

namespace qx {

// Dependency types the model records.
inline constexpr int dtVariableRead = 310;
inline constexpr int dtVariableWrite = 320;

class TDepItemBase {
public:
  virtual ~TDepItemBase() = default;
  // Records that this item depends on the item of that type and name, making
  // the target when the tree lacks it; answers the target.
  virtual TDepItemBase* AddDependency(int type, const std::string& name) = 0;
  // The item's value text (line breaks normalised to line feeds).
  virtual void SetValue(const std::string& text) = 0;
  // Marks the item as (re)built in the build list.
  virtual void RecordBuilt() {}
};

using TDepItemHook = std::function<TDepItemBase*()>;

// The page or configuration item being built, and the item of the component
// being compiled inside it; none without the build's hooks.
void SetDepItemHooks(TDepItemHook currentItem, TDepItemHook componentItem);
TDepItemBase* CurrentDepItem();
TDepItemBase* CurrentComponentDepItem();

}  // namespace qx
