#pragma once
// Designer attributes and properties: the attributes and properties of the
// editable view of a page, which the inspector lists, the simulators read and
// every edit writes. They hold nothing of their own: each is linked to a model
// node, its source, which is the page's own node when the page file stores one
// and otherwise the node of the same name along the base chain (a library
// definition, a template, the base page of a language alternate).
//
// Copy-on-write: the first change of an inherited property makes an own model
// property (materializing) and relinks to it, remembering the inherited node;
// a value set back to the inherited one relinks to the inherited node and
// frees the own model property again (reset). Every value change is recorded
// up the owner chain (the designer page keeps it for undo) and broadcast.

#include <cstdint>
#include <memory>
#include <string>

#include "model/property.h"
#include "pagemodel/designernode.h"

namespace qx {

class TBaseElement;

class TVAttribute : public TAttribute {
  QX_OM_NODE_CLASS(TVAttribute)
  static constexpr TOMClassTags kClassTags = TAttribute::kClassTags | ctVAttribute;
  explicit TVAttribute(TOMNode* owner = nullptr);
  ~TVAttribute() override;

  TAttribute* GetSource() const { return source_; }
  void SetSource(TAttribute* modelAttribute);
  void SourceDestroyed(TOMNode* node);

  // The name is the source's: every turn to another source is noted (TNameWatch).
  using TNameTracker = TVAttribute;
  const std::string& GetName() const override;
  bool NameTracked() const override;
  void SetName(const std::string& name) override;
  std::string GetValue() const override;
  // Written to the current source, not recorded for undo; the page, element
  // and property SetAttr make the source own first.
  void SetValue(const std::string& value) override;
  std::uint8_t GetValueType() const override;
  void SetValueType(std::uint8_t code) override;

  // The state reads as this node's OR the source's.
  TOMNodeState GetState() const override;
  void SetState(TOMNodeState value) override;
  void SetStateQuiet(TOMNodeState value, bool deep) override;
  void ResetState() override;
  void IncludeState(TOMNodeState bits, bool deep = false, bool includeSelf = true) override;
  void ExcludeState(TOMNodeState bits, bool deep = false, bool includeSelf = true) override;

  NodePtr<TAttribute> Clone(bool deep) override;
  void MaterializeChild(TOMNode* child, TOMNode*& modelNode) override;
  // The source, then the source's slot of this attribute's observer.
  void PrefetchRelease(int step) const noexcept override;

private:
  friend class TVAttrList;

  // SetSource of a new attribute, made the short way (AddLinkedUnheard), to
  // a model attribute that is not going away.
  void TakeFirstSource(TAttribute* modelAttribute);
  TOMNodeState OwnState() const { return TAttribute::GetState(); }

  TAttribute* source_ = nullptr;
  TOMNodeNotifier sourceNotifier_;
};

class TVProperty : public TProperty, public TDesignerNode {
  QX_OM_NODE_CLASS(TVProperty)
  static constexpr TOMClassTags kClassTags = TProperty::kClassTags | ctVProperty | ctDesignerNode;
  explicit TVProperty(TOMNode* owner = nullptr);
  ~TVProperty() override;

  // --- links ---
  TProperty* GetSource() const { return source_; }
  // The model property's first node hook.
  void SetSource(TProperty* modelProperty) override;
  void SourceDestroyed(TOMNode* node);
  // A model property that no list holds becomes the source and is freed when
  // the property lets it go.
  void AdoptSource(NodePtr<TProperty> modelProperty);
  // The reset target.
  TProperty* GetInherited() const { return inherited_; }
  void SetInheritedNode(TProperty* node);
  void InheritedDestroyed(TOMNode* node);
  // The model property's second node hook binds the theme source, so that
  // ResetSubProperties unbinds the theme of every sub-property.
  void SetInherited(TProperty* themeProperty) override { SetThemeSource(themeProperty); }
  TProperty* GetThemeSource() const { return themeSource_; }
  void SetThemeSource(TProperty* themeProperty);
  void ThemeSourceDestroyed(TOMNode* node);
  // How many designer properties of the process have a theme source bound;
  // while none has, unbinding themes has nothing to do.
  static int BoundThemeSources();
  // Relinks every designer attribute and sub-property to Model's of the same
  // name; the ones Model lacks are freed.
  void SyncFromModel(TProperty* modelProperty);
  static void CopyThemeState(TVProperty* target, const TVProperty* source);

  // --- values ---
  // The name is the source's: every turn to another source is noted (TNameWatch).
  using TNameTracker = TVProperty;
  const std::string& GetName() const override;
  bool NameTracked() const override;
  void SetName(const std::string& name) override;
  std::string GetValue() const override;
  void SetValue(const std::string& value) override;
  bool ValueDiffers(const std::string& value, bool compare) const override;
  std::uint8_t GetValueType() const override;
  void SetValueType(std::uint8_t code) override;
  void SetAttr(const std::string& name, const std::string& value) override;
  // Sets an existing designer sub-property only.
  void SetSubValue(const std::string& name, const std::string& value) override;
  std::string GetFilePath() const override;
  bool GetBusy() const override;
  void SetBusy(bool busy) override;

  // --- rules ---
  bool IsReadOnly() override;
  bool IsHidden() override;
  bool RulesOverridden() const override;
  bool IsFontUpdating() const override;

  // --- state ---
  TOMNodeState GetState() const override;
  void SetState(TOMNodeState value) override;
  void SetStateQuiet(TOMNodeState value, bool deep) override;
  void ResetState() override;
  void IncludeState(TOMNodeState bits, bool deep = false, bool includeSelf = true) override;
  void ExcludeState(TOMNodeState bits, bool deep = false, bool includeSelf = true) override;

  // --- copy-on-write ---
  bool IsOwnChild(TOMNode* child, bool& own) override;
  void MaterializeChild(TOMNode* child, TOMNode*& modelNode) override;
  NodePtr<TAttribute> Clone(bool deep) override;
  bool EqualsInherited(const std::string& value) const;
  bool CanReset(bool deep) override;
  // Never raises; answers whether it reset.
  bool Reset(bool deep) override;
  bool InheritedUsable() const;

  // --- themes ---
  bool IsThemeBindable();
  bool IsThemeApplied() const { return themeApplied_ && themeSource_; }
  bool IsPageOwned() const override;

  // The designer element the property belongs to, else the nearest element among its owners.
  TBaseElement* GetDesignerElement() const;
  void SetDesignerElement(TBaseElement* element) { designerElement_ = element; }
  // Whether the property's own state word or one of its own lists holds any of the bits.
  bool HoldsOwnStateBits(TOMNodeState bits) const;

  // --- TDesignerNode ---
  TProperty* ModelCounterpart() const override { return source_; }
  void Rebuild(bool) override { SyncFromModel(source_); }

  // The lists and the source, then the lists' last items and the source's
  // slot of this property's observer.
  void PrefetchRelease(int step) const noexcept override;

private:
  friend class TVPropList;

  // SetSource of a new property, made the short way (AddLinkedUnheard) with
  // its owner's rules settled: the owner change has read them, and nothing
  // that linking the property does changes them.
  void TakeFirstSource(TProperty* modelProperty);
  // SyncFromModel; OwnRulesSettled says that the property's rules are read
  // and its word is what reading them up its owners would give.
  void SyncFromModel(TProperty* modelProperty, bool ownRulesSettled);
  TOMNodeState OwnState() const { return TProperty::GetState(); }
  void IncludeOwnQuiet(TOMNodeState bits) { TOMNode::SetStateQuiet(OwnState() | bits, false); }
  void ExcludeOwnQuiet(TOMNodeState bits) { TOMNode::SetStateQuiet(OwnState() & ~bits, false); }
  // Frees a model property, through the ownership of a free-standing source.
  void FreeModelProperty(TProperty* property);
  // Lets a free-standing source go that is no longer the source.
  void DropFreeSource(TProperty* former);
  // Every change of the theme source goes through here, for the count of bound ones.
  void StoreThemeSource(TProperty* themeProperty);

  bool themeApplied_ = false;
  bool rectFlag_ = false;
  TProperty* themeSource_ = nullptr;
  TProperty* source_ = nullptr;
  TProperty* inherited_ = nullptr;
  mutable TBaseElement* designerElement_ = nullptr;
  // The watchers of the theme source and the inherited node, made when the
  // first of them is registered: most properties never have either.
  struct TSideWatchers final {
    QX_POOLED_ALLOCATION
    TOMNodeNotifier theme;
    TOMNodeNotifier inherited;
  };
  TSideWatchers& SideWatchers();
  // Nil while there are none; a node has nothing to remove then.
  TOMNodeNotifier* ThemeNotifier() { return sideWatchers_ ? &sideWatchers_->theme : nullptr; }
  TOMNodeNotifier* InheritedNotifier() { return sideWatchers_ ? &sideWatchers_->inherited : nullptr; }

  TOMNodeNotifier sourceNotifier_;
  std::unique_ptr<TSideWatchers> sideWatchers_;
  // Last: freed first, while the notifiers still hear it go.
  NodePtr<TProperty> freeSource_;
};

class TVAttrList : public TOMAttrList {
public:
  TVAttrList(TOMNode* owner, TOMKindSet allowedKinds) : TOMAttrList(owner, TVAttribute::StaticClass(), allowedKinds) {}

  using TOMAttrList::Add;
  // Makes the model attribute in the owner's model first, then a designer
  // attribute linked to it; nil when there is no model to add to.
  TAttribute* Add(const std::string& name) override;
  TAttribute* AddModelAttribute(const std::string& name);
  // Sets an existing attribute only.
  void SetValue(const std::string& name, const std::string& value) override;
  // Designer lists never invent names.
  std::string MakeUniqueName(const std::string&) override { return std::string(); }
  // A designer attribute of a name that FindByName has just not found in this
  // list (a link to the model is made from it); the name is not searched again.
  TVAttribute* AddUnlisted(const std::string& name);
  // AddUnlisted of Source's name and SetSource(Source) in one, for a list
  // whose owner passes changes up to nobody (ChangesReachNobody): the
  // attribute ends as the long way leaves it, without the name checks, the
  // state bits taken in and out again and the changes passed up. Nil where
  // the long way must be taken.
  TVAttribute* AddLinkedUnheard(TAttribute* source);
  void CheckDuplicateName(const std::string& name) override;

private:
  const std::string* unlisted_ = nullptr;
};

class TVPropList : public TOMPropList {
public:
  TVPropList(TOMNode* owner, TOMKindSet allowedKinds) : TOMPropList(owner, TVProperty::StaticClass(), allowedKinds) {}

  TVProperty* GetItem(int index) const { return NodeCast<TVProperty>(TOMPropList::GetItem(index)); }
  void AfterInsert(TOMNode* node) override;
  void AfterExtract(TOMNode* node) override;
  void AfterDelete(TOMNode* node) override;
  // Act on an existing sub-property only.
  void SetValue(const std::string& name, const std::string& value) override;
  void SetCaption(const std::string& name, const std::string& caption) override;
  // Makes the model property in the owner's model first, then a designer property linked to it.
  TProperty* AddProperty(const std::string& name, std::uint8_t type) override;
  // Without a model to add to, a free-standing model property goes to FreeStanding.
  TProperty* AddModelProperty(const std::string& name, std::uint8_t type, NodePtr<TProperty>* freeStanding);
  // An own designer property leaves and its own model property is freed after it.
  int Remove(TOMNode* node) override;
  int RemoveNode(TOMNode* node) override;
  // Removes the own ones; the owner then links the inherited ones again.
  void ClearAll() override;
  std::string MakeUniqueName(const std::string&) override { return std::string(); }
  // A designer property of a name that FindByName has just not found in this
  // list (a link to the model is made from it); the name is not searched again
  // and the fresh node is not looked for among the items.
  TVProperty* AddUnlisted(const std::string& name, std::uint8_t type);
  // What the properties that one fill of the list adds share, worked out
  // with the first of them.
  struct TFill {
    // The owner change of a property added before has read the owner's
    // rules (and its owners'), which stay as they are until the fill ends:
    // the next ones take their word from them without reading them again.
    bool ownerRulesSettled = false;
    // The designer element that an insertion gives the new properties.
    bool elementKnown = false;
    TBaseElement* element = nullptr;
  };
  // AddUnlisted and SetSource(Source) in one, as AddLinkedUnheard of TVAttrList.
  TVProperty* AddLinkedUnheard(TProperty* source, TFill& fill);
  bool NameExists(const std::string& name) const override;
  void ValidateNodeName(TOMNode* node) override;
  void ValidateInsert(TOMNode* node) override;

private:
  bool IsUnlisted(const std::string& name) const { return unlisted_ && *unlisted_ == name; }
  // The designer element an inserted property belongs to.
  TBaseElement* DesignerElementOfItems() const;

  const std::string* unlisted_ = nullptr;
};

// The attribute and sub-property lists of a designer property, element or
// page (MakeLists of TVAttrList and TVPropList), in one block of the thread's
// node pool: a page's designer tree makes and frees them by the thousand.
std::unique_ptr<TProperty::TPropertyLists> MakeDesignerLists(TProperty* owner);

// The designer node of that name in a designer list, made (unlinked) when the
// list has none; nil when none can be made. Syncing from the model links it.
TVAttribute* LinkedDesignerAttribute(TOMAttrList& list, const std::string& name);
TVProperty* LinkedDesignerProperty(TOMPropList& list, const std::string& name, std::uint8_t type);
// Links every attribute and sub-property of Model to the designer node of the
// same name in Designer's lists, made where missing. With keepInherited a
// sub-property that stood on another source keeps it as its inherited node.
void LinkDesignerLists(TProperty& designer, const TProperty& model, bool keepInherited);
// Whether what nodes below Node pass up (PropertyChanged, Changed) reaches
// nobody: Node and its owners are designer properties and designer elements,
// which only pass it on, up to one without owner (an element that is built
// before it is inserted) or to a designer page that is being read and not
// loaded yet, which keeps it. Broadcasts to the messenger are another matter.
bool ChangesReachNobody(const TOMNode* node);
// Whether LinkDesignerLists takes the short ways (the default): no name
// search in a list that starts empty, the nodes of lists whose changes reach
// nobody made by AddLinkedUnheard. Tests turn them off to compare both ways.
void SetShortLinking(bool allowed);

}  // namespace qx
