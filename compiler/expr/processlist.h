#pragma once
// The process-list model of the property inspector (call elements, read from
// their XML or from the ";"-separated short form), as far as the built-in
// process-list() uses it. The inspector installs the factory; without one no
// process list can be read.

#include <functional>
#include <memory>
#include <string>

namespace qx {

class TProperty;

class TProcessListModel {
public:
  virtual ~TProcessListModel() = default;
  // False when the text cannot be read.
  virtual bool ReadXml(const std::string& text) = 0;
  virtual bool ReadShortForm(const std::string& text) = 0;
  // Walks the items so that their references are resolved.
  virtual void ResolveItems() = 0;
  virtual void SetParameter(const std::string& text) = 0;
  // The items' XML, lines joined with CR LF.
  virtual std::string GetXml(int indent) = 0;
  // The items' variable bindings as name:value, joined with ",".
  virtual std::string GetBindingList() = 0;
};

// A model in the environment of Element; Source is the list as written in the call.
using TProcessListFactory =
    std::function<std::unique_ptr<TProcessListModel>(TProperty* element, const std::string& source)>;
void SetProcessListFactory(TProcessListFactory factory);
// None without a factory.
std::unique_ptr<TProcessListModel> CreateProcessListModel(TProperty* element, const std::string& source);

}  // namespace qx
