#pragma once
// Stand-ins for elements and pages in tests of the property layer.

#include <string>

#include "model/property.h"

namespace qx::test {

// Stands in for an element that uses its own rules.
class TTestElement : public TProperty {
  QX_OM_NODE_CLASS(TTestElement)
  explicit TTestElement(TOMNode* owner = nullptr) : TProperty(owner), children(this, KindBit(okElement)) {
    SetKind(okElement);
  }
  void Clear() override {
    children.Clear();
    TProperty::Clear();
  }
  bool UsesOwnRules() override { return true; }
  std::string GetFileName() const override { return fileName; }
  int GetElementType() const override { return 6; }  // panel
  std::string fileName;
  TOMNodeList children;  // the child elements
};

class TTestPage : public TTestElement {
  QX_OM_NODE_CLASS(TTestPage)
  explicit TTestPage(TOMNode* owner = nullptr) : TTestElement(owner) { SetKind(okPage); }
};

}  // namespace qx::test
