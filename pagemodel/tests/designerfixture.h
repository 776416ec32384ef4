/*
 * Content flows down and edits flow back: Rebuild passes the model and its bases to
 * SyncDesignerContent, which fills this page, while Changed hands edits of the designer nodes to
 * the history. MaterializeChild goes the other way, adding to the model what a child has so far
 * only through a base. Open has to run first, since Changed drops every report until the page is
 * loaded.
 */
#pragma once
// The smallest designer page that designer elements and the undo history work
// under: it keeps a model page of its own (based on a template page), links
// its designer content to it, makes inherited children own on request,
// records its changes in its history and keeps a selection. A fake control
// stands for the design-time control of an element.

#include <set>
#include <string>

#include "model/page.h"
#include "pagemodel/elementcontrol.h"
#include "pagemodel/history.h"
#include "pagemodel/tests/pagefixture.h"
#include "pagemodel/velement.h"
#include "pagemodel/vproperty.h"

namespace qx::test {

class TStandInPage : public TEPage, public TDesignerNode {
  QX_OM_NODE_CLASS(TStandInPage)
  explicit TStandInPage(TOMNode* owner = nullptr)
      : TEPage(owner, &MakeLists<TVAttrList, TVPropList>, &MakeElementList<TVElementList>, &MakePageList<TEPageList>) {
    SetClassTags(kClassTags | ctDesignerNode);
    model = MakeNode<TEPage>();
    model->SetElementType(2);
    model->SetPage(model.get());
    history.SetContext(this);
  }
  ~TStandInPage() override {
    // Off before the clear, so that nothing reported while entries are let go is recorded as a new
    // one.
    history.SetRecording(false);
    history.Clear();
  }

  // Names the page and its model, bases the model on Base and links the view.
  void Open(const std::string& name, TBaseElement* base) {
    SetNameRaw(name);
    model->SetNameRaw(name);
    model->SetBase(base);
    SetPage(this);
    SetLoaded(true);
    Rebuild(true);
    // Comes after the rebuild: the page already counts as loaded there, so Changed passes on the
    // elements being inserted.
    history.SetRecording(true);
  }

  TVElement* Designer(const std::string& name) const { return dynamic_cast<TVElement*>(Children().FindLive(name)); }

  // --- the designer page's part ---
  TProperty* ModelCounterpart() const override { return model.get(); }
  void Rebuild(bool fromBase) override {
    Sync(model.get(), fromBase);
    FreeUnlinkedDesignerNodes(this);
  }
  bool IsDesignerPage() const override { return true; }
  bool SelectionContains(const TOMNode* node) const override { return selection.count(node) > 0; }
  void SelectionRemove(TOMNode* node) override { selection.erase(node); }
  TBaseElement* GetBase() const override { return model->GetBase(); }

  // A child is own when its source sits directly in the model's lists. One whose source belongs to
  // the base gives false, as does a node with another owner.
  bool IsOwnChild(TOMNode* child, bool& own) override {
    own = false;
    if (!child || child->GetOwner() != this) return false;
    if (auto* e = dynamic_cast<TVElement*>(child))
      own = e->GetSource() && model->Children().Contains(e->GetSource());
    else if (auto* p = dynamic_cast<TVProperty*>(child))
      own = p->GetSource() && model->SubProperties().Contains(p->GetSource());
    return own;
  }

  // Leaves modelNode null for a foreign child and for one the model already holds. It doesn't
  // relink the child; the caller gets the new node for that.
  void MaterializeChild(TOMNode* child, TOMNode*& modelNode) override {
    modelNode = nullptr;
    if (!child || child->GetOwner() != this) return;
    MarkModified();
    if (auto* e = dynamic_cast<TVElement*>(child)) {
      if (e->GetSource() && model->Children().Contains(e->GetSource())) return;
      // A live model element of the same name is reused, so no second one is added.
      TBaseElement* made = model->Children().FindLive(e->GetName());
      if (!made) {
        made = model->Children().AddElement(e->GetName(), e->GetElementType());
        made->SetUserFlag(true);
        made->SetIdNumber(e->GetIdNumber());
      }
      modelNode = made;
    } else if (auto* p = dynamic_cast<TVProperty*>(child)) {
      if (p->GetSource() && p->GetSource()->GetOwner() == model.get()) return;
      TProperty* made = model->SubProperties().FindOrAdd(p->GetName());
      made->SetValueType(p->GetValueType());
      // Starts from the value the designer shows, so becoming own doesn't alter it.
      made->SetValue(p->GetValue());
      modelNode = made;
    }
  }

  void Changed(TOMNode* node, int change, const std::string& newText, const std::string& oldText) override {
    // Plain attributes, the page itself and anything before loading are left out. Properties get
    // through, but only for value and name changes; the cases below need an element.
    if (!dynamic_cast<TProperty*>(node) || !IsLoaded() || node == this) return;
    const bool designerElement = dynamic_cast<TVElement*>(node) != nullptr;
    switch (change) {
      case ccValue: history.Record(node, TOMUndoInfo::ukValue, newText, oldText); break;
      case ccName: history.Record(node, TOMUndoInfo::ukRename, newText, oldText); break;
      case ccInserted:
        if (designerElement) history.Record(node, TOMUndoInfo::ukInserted, newText, oldText);
        break;
      case ccRemoved:
        if (designerElement) {
          // The set holds bare pointers, so the entry must go before the node can be freed.
          selection.erase(node);
          history.Record(node, TOMUndoInfo::ukDestroyed, newText, oldText);
        }
        break;
      case ccDeleted:
        if (designerElement) {
          selection.erase(node);
          history.Record(node, TOMUndoInfo::ukMarkedDeleted, newText, oldText);
        }
        break;
      default: break;
    }
  }

  bool IsUndoing() const override { return history.IsExecuting(); }
  void BeginUndoGroupNamed(const std::string& name) override { history.BeginGroupNamed(name); }
  void EndUndoGroupNamed(const std::string& name) override { history.EndGroupNamed(name); }

  NodePtr<TEPage> model;
  THistory history;
  std::set<const TOMNode*> selection;

private:
  void Sync(TBaseElement* level, bool withBase) {
    if (!level) return;
    // The deepest base comes first: for a model on B, itself on A, the order is A, B, model, and
    // only the model passes true as the last argument.
    if (withBase && level->GetBase()) Sync(level->GetBase(), true);
    SyncDesignerContent(this, level, level == model.get());
  }
};

// Frees its element as the controller does when a control goes.
class TFakeControl : public TElementControl {
public:
  explicit TFakeControl(TVElement* e) : element(e) { e->SetControl(this); }
  void FreeControl() override {
    TVElement* e = element;
    // Both links are cut before the element is freed, so neither side keeps a pointer to the
    // other. Works once, as element is null afterwards.
    element = nullptr;
    e->SetControl(nullptr);
    TOMNode::Free(e);
  }
  TVElement* element;
};

}  // namespace qx::test
