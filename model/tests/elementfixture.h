#pragma once
// The definition layer as the program starts it, for the element tests: the
// built-in definitions and the cache with its base definitions, pages made as
// TRecordingPage.

#include <string>
#include <vector>

#include "model/builtindefs.h"
#include "model/element.h"
#include "model/libcash.h"

namespace qx::test {

// A page element that records the undo groups it is asked to open and close.
class TRecordingPage : public TBaseElement {
  QX_OM_NODE_CLASS(TRecordingPage)
  explicit TRecordingPage(TOMNode* owner = nullptr) : TBaseElement(owner) { SetKind(okPage); }
  void BeginUndoGroupNamed(const std::string& name) override { groups.push_back("begin " + name); }
  void EndUndoGroupNamed(const std::string& name) override { groups.push_back("end " + name); }

  std::vector<std::string> groups;
};

inline void InstallTestPages() {
  SetPageElementFactory([] { return NodePtr<TBaseElement>(MakeNode<TRecordingPage>()); });
}

// Start-up of the definition layer; again after a test replaced it.
inline void StartDefinitions() {
  InstallTestPages();
  BuildBaseDefinitions();
  LoadElementTypeDefinitions();
}

inline void EnsureDefinitions() {
  if (!LibCash() || LibCash()->Count() != 24 || !ElementDefinitions()) StartDefinitions();
}

// A page with its standard definition as base, freed by the caller.
inline NodePtr<TRecordingPage> NewPage(const std::string& name = "home") {
  NodePtr<TRecordingPage> page = MakeNode<TRecordingPage>();
  page->SetElementType(2);
  page->SetName(name);
  page->SetPage(page.get());
  page->SetBase(StandardDefinition(2));
  return page;
}

}  // namespace qx::test
