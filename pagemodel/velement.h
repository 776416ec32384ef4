#pragma once
// Designer elements: the elements of the editable view of a page, which the
// page window shows and the inspector edits. A designer element holds nothing
// of its own. It shows a model element, its source: the element stored in the
// page's own model page or, while the page does not override it, the element
// of the same name along the page's base chain (the base page of a language
// alternate, a template, the definition of a complex element). Its designer
// attributes, properties and child elements are linked the same way, level by
// level.
//
// The element also remembers where its source came from before the page made
// its own copy (its inherited element). Editing an inherited element first
// makes it own (materializing: the owner adds a model element of the same
// name and kind and the designer element is relinked to it); an own element
// that holds nothing of its own any more is reset to its inherited element.
// Deleting an element that exists along the base chain marks the page's own
// copy deleted, so that the page file keeps a tombstone that hides it.
//
// The child list keeps the model in step: adding a designer element adds its
// source to the owner's model; removing one removes or marks its source.

#include <cstdint>
#include <memory>
#include <string>

#include "model/element.h"
#include "pagemodel/designernode.h"

namespace qx {

class TElementControl;
class TEPage;

class TVElement : public TBaseElement, public TDesignerNode {
  QX_OM_NODE_CLASS(TVElement)
  static constexpr TOMClassTags kClassTags = TBaseElement::kClassTags | ctVElement | ctDesignerNode;
  explicit TVElement(TOMNode* owner = nullptr);
  ~TVElement() override;
  void AfterConstruction() override;

  // --- links ---
  TBaseElement* GetSource() const { return source_; }
  // Takes a model element (nil or anything else unlinks).
  void SetSource(TProperty* modelElement) override;
  void SourceDestroyed(TOMNode* node);
  // The source's base changed.
  void SourceBaseChanged();
  // The reset target.
  TBaseElement* GetInherited() const { return inherited_; }
  void SetInheritedElement(TBaseElement* element);
  void InheritedDestroyed(TOMNode* node);
  // Links the designer content to the source again; designer nodes without
  // source afterwards are freed, children whose source is deleted purged.
  void Rebuild(bool fromBase) override;
  // Links attributes, properties and child elements to Model's (its base's
  // first with WithBase).
  void SyncFromModel(TBaseElement* model, bool withBase);
  // Leaves the tree without notifications, with every child.
  void Detach();
  // Whether the element and everything below it are as linking left them:
  // each designer node shows a model node outside Model (the owner's own
  // model), none remembers an inherited node of Model or a theme, and nothing
  // else watches, links or marks one. Such an element cannot be told from
  // one made anew for the same source.
  bool ShowsUnchanged(const TBaseElement* model) const;
  // Tells the sources again that this element and the ones below show them,
  // as linking does, for an element that goes to another page as it is.
  void RehookSources();
  void PurgeElements() override;

  // The design-time control that shows the element; not owned.
  TElementControl* GetControl() const { return control_; }
  void SetControl(TElementControl* control) { control_ = control; }

  // --- forwarded element state ---
  const std::string& GetName() const override;
  void SetName(const std::string& name) override;
  void ValidateName(const std::string& name) override;
  TOMNodeState GetState() const override;
  void SetState(TOMNodeState value) override;
  void SetStateQuiet(TOMNodeState value, bool deep) override;
  void ResetState() override;
  void IncludeState(TOMNodeState bits, bool deep = false, bool includeSelf = true) override;
  void ExcludeState(TOMNodeState bits, bool deep = false, bool includeSelf = true) override;
  TBaseElement* GetBase() const override;
  void SetBase(TBaseElement* element) override;
  bool GetUserFlag() const override;
  void SetUserFlag(bool flag) override;
  bool IsDeleted() const override;
  void SetDeleted(bool flag) override;
  int GetElementType() const override;
  void SetElementType(int code) override;
  std::uint32_t GetIdNumber() override;
  void SetIdNumber(std::uint32_t id) override;
  std::string GetFileName() const override;
  void SetFileName(const std::string& name) override;
  std::string GetDefinitionFile() const override;
  void SetDefinitionFile(const std::string& name) override;
  void SetSite(TBaseElement* site) override;
  bool GetBusy() const override;
  void SetBusy(bool busy) override;
  bool IsFixed() const override;
  void SetFixed(bool flag) override;
  bool GetMarkFlag() const override;
  void SetMarkFlag(bool flag) override;
  bool IsContainerKind() const override;
  int GetBaseDepth() const override;
  bool HasReferences(const TBaseElement* exclude) const override;
  std::string GetFilePath() const override;
  // Attributes are read from the source and written to it.
  std::string GetAttr(const std::string& name) const override;
  void SetAttr(const std::string& name, const std::string& value) override;
  bool IsReadOnly() override;
  bool IsHidden() override;
  bool ElementRuleA() override;
  bool ElementRuleB() override;
  bool CanCopy() const override;
  bool CanPaste() const override;
  bool BaseDefinesChild(const std::string& name) const override;
  bool IsBasedOnDefinition() const override;

  // --- copy-on-write ---
  // Makes the element own in its owner's model; the model element it now
  // shows (or, on its way out, would show), nil without one.
  TBaseElement* MaterializeSelf();
  bool IsOwnChild(TOMNode* child, bool& own) override;
  void MaterializeChild(TOMNode* child, TOMNode*& modelNode) override;
  // A designer element of the same class over a clone of the source.
  NodePtr<TAttribute> Clone(bool deep) override;
  // A deep copy for the clipboard and the clone commands; nil without source.
  NodePtr<TVElement> CloneElement();
  void CopyTo(TProperty* target, bool deep) override;
  bool CanReset(bool deep) override;
  // Never raises; answers whether it reset.
  bool Reset(bool deep) override;
  bool IsRedundant();
  bool IsDiscardable(TBaseElement* model) const;
  bool IsPageOwned() const override;
  bool RulesOverridden() const override;
  bool UsesOwnRules() override;
  void ResetRulesCache(bool recursive) override;
  bool SetSubPropertyRules(const std::string& path, const std::string& rules) override;

  // --- operations ---
  void CopyToClipboard() override;
  void CutToClipboard() override;
  void PasteFromClipboard() override;
  void MoveToFirst() override;
  void MoveToLast() override;
  void ThemeChanged(TBaseElement* element) override;
  // Through the designer attribute, against the source's attribute list.
  void SetAttribute(const std::string& name, const std::string& value);
  void SetBoolAttribute(const std::string& name, bool flag);
  void SetFontValue(const std::string& part, const std::string& value, bool onlyWhenGiven) override;
  // FontName names the font part the change came from (a theme's or the user's).
  void SetFontValue(const std::string& part, const std::string& value, const std::string& fontName, bool skipBlank);
  void BeginBoundsChange() override;
  void EndBoundsChange() override;
  void UnbindThemeProperties() override;
  void DropRestrictions() override;

  // --- TDesignerNode ---
  TProperty* ModelCounterpart() const override { return source_; }

  // The designer page of the element: its page, else the first designer page up its owners.
  TEPage* DesignerPage() const;
  // The element exists in its owner's base chain.
  bool ExistsInOwnerBase() const;

protected:
  void BeforeDestruction() noexcept override;

private:
  TOMNodeState OwnState() const { return TBaseElement::GetState(); }
  void UnhookSource();

  std::uint8_t creating_ = 1;
  int ownRulesCache_ = -1;
  TBaseElement* inherited_ = nullptr;
  TBaseElement* source_ = nullptr;
  TElementControl* control_ = nullptr;
  TOMNodeNotifier sourceNotifier_;
  TOMNodeNotifier inheritedNotifier_;
};

// The child elements of designer elements and designer pages.
class TVElementList : public TElementList {
public:
  TVElementList(TOMNode* owner, TOMKindSet allowedKinds);

  using TElementList::Add;

  TVElement* GetDesignerElement(int index) const;
  // The owner's model: a designer element's source, a designer page's model page.
  TBaseElement* Counterpart() const;

  // A model element in the owner's model, then a designer element linked to it.
  TBaseElement* AddElement(const std::string& name, int type) override;
  NodePtr<TVElement> CreateDesignerElement(const std::string& name, int type);
  // Added to the owner's model (made own first), else free-standing; based on
  // the library definition of its kind.
  TBaseElement* CreateModelElement(const std::string& name, int type, NodePtr<TBaseElement>* freeStanding);

  int Add(TOMNode* node) override;
  int Remove(TOMNode* node) override;
  void BeforeInsert(TOMNode* node) override;
  void BeforeInsertQuiet(TOMNode* node) override;
  void AfterExtract(TOMNode* node) override;
  void AfterExtractQuiet(TOMNode* node) override;
  void AfterDelete(TOMNode* node) override;
  void AfterDeleteQuiet(TOMNode* node) override;
  bool Holds(const TOMNode* node) const override;
  std::string MakeUniqueElementName(const std::string& base, const std::string& uniquein) override;
  bool HasDeleted(const std::string& name) const override;

  // --- insertion from the library ---
  // The kind of load a library file (an absolute path) asks for, from its
  // first three lines: "n:" plain, "c:" for configuration pages only, "w:" a
  // wizard file, "wx:" or "cx:" followed by the name of the wizard that makes it.
  static std::string ClassifyComponentFile(const std::string& fileName);
  // Inserts the element of a library file (library notation) at the drop
  // position. AsInstance makes a new element based on the library element
  // instead of taking the element read. Nil when the container refuses it or
  // the load was cancelled (a wizard, a configuration element on another page).
  TVElement* AddComponentInstance(const std::string& instanceName, const std::string& fileName, bool asInstance);
  // Designer lists never invent names.
  std::string MakeUniqueName(const std::string&) override { return std::string(); }

  // Whether removing the element only marks its source deleted (and does so).
  bool MarkDeletedInstead(TBaseElement* element);
  // Takes the source out of its model list without freeing it.
  void ExtractSource(TBaseElement* element);
  // Whether removing the element frees its source for good.
  bool IsDisposable(const TBaseElement* element) const;
  // Takes the element out for another page to take in, telling nobody
  // (TakeOutUnheard); it then belongs to no page. Nil when it is not here.
  NodePtr<TVElement> HandOut(TVElement* element);

private:
  // Takes the element's source out of its model list; its reference keeps it.
  void SourceLeaves(TOMNode* node);
  // Marks the source deleted or takes it out when its designer element leaves.
  void SourceDecision(TOMNode* node);
};

// Links Designer's attributes, properties and child elements to those of
// Model; OwnModel says that Model is the designer node's own (not inherited)
// model, whose links then remember the inherited nodes they replace. Designer
// pages use it for their content too.
void SyncDesignerContent(TBaseElement* designer, TBaseElement* model, bool ownModel);
// Frees Designer's attributes and properties that have no source.
void FreeUnlinkedDesignerNodes(TBaseElement* designer);

}  // namespace qx
