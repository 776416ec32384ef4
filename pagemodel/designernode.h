#pragma once
// What the designer classes (properties, elements and pages of the editable
// view) answer about themselves to the code that reads through them: the
// descriptor tree, the page utilities and the designer properties. Each
// designer node shows one model node, its counterpart; a designer node holds
// nothing of its own.

#include "model/node.h"

namespace qx {

class TProperty;

class TDesignerNode {
public:
  virtual ~TDesignerNode() = default;

  // The model node this node currently shows: a designer property's or
  // element's source, a designer page's model page; nil when it has none.
  virtual TProperty* ModelCounterpart() const = 0;
  // Links every designer child to the model again; inherited ones come back.
  virtual void Rebuild(bool fromBase) = 0;
  virtual bool IsDesignerPage() const { return false; }
  // A designer page answers whether its selection holds the element.
  virtual bool SelectionContains(const TOMNode*) const { return false; }
  // A designer page takes the element out of its selection.
  virtual void SelectionRemove(TOMNode*) {}
};

// Carried by the nodes of the multi-selection view (its element, its merged
// properties and attributes): the undo history records nothing of them, the
// writes to the selected elements are recorded instead.
class TMultiSelectionMark {
public:
  virtual ~TMultiSelectionMark() = default;
};

// The interface of a node whose class tags hold ctDesignerNode: the designer
// pages, elements and properties answer by their tags, other classes by a cast.
TDesignerNode* TaggedDesignerNode(TOMNode* node);

// Every class that implements the interface sets ctDesignerNode in its class
// tags, so that the common answer "not a designer node" costs no cast.
inline TDesignerNode* AsDesignerNode(TOMNode* node) {
  if (!node || !node->HasClassTags(ctDesignerNode)) return nullptr;
  return TaggedDesignerNode(node);
}

}  // namespace qx
