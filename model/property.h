#pragma once
// Properties: attributes with children. A property carries a value, a list of
// attributes ("caption", "rules", "theme", "modate", ...) and a list of
// sub-properties, and may be bound to its definition. Elements, pages, sites,
// projects and folders are properties too.
//
// The rules word (16 bits) holds the explicit and the inherited hidden and
// read-only settings; an explicit negation wins over the plain word, and a
// setting without explicit bits comes from the owner.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "model/parameter.h"

namespace qx {

class TOMDef;
class TProperty;
class TOMPropList;

// Bits of the rules word.
enum : std::uint16_t {
  prUnread = 0x1,         // the "rules" attribute has not been parsed
  prHidden = 0x2,         // explicit
  prNotHidden = 0x4,      // explicit, the negated word
  prEffHidden = 0x8,      // inherited
  prEffVisible = 0x10,    // inherited
  prReadOnly = 0x20,      // explicit
  prNotReadOnly = 0x40,   // explicit, the negated word
  prEffReadOnly = 0x80,   // inherited
  prEffWritable = 0x100,  // inherited
  prRequired = 0x200,
  prMultipleInstance = 0x400,
};

// The explicit pairs of a rules word.
inline constexpr std::uint16_t kHiddenPair = prHidden | prNotHidden;
inline constexpr std::uint16_t kReadOnlyPair = prReadOnly | prNotReadOnly;
// Drops the plain word of a pair that also holds its negation.
std::uint16_t NormalizeRules(std::uint16_t word);

// The local date and time as a 32-bit DOS file date-time; 0 outside 1980 to 2099.
std::int32_t DosDateTimeNow();

// Finds the property at a path with element steps ("/"); without one installed
// the model's own property paths answer (FindPropertyByPath of selectors.h).
using TPropertyPathResolver = std::function<TProperty*(TProperty* start, const std::string& path)>;
void SetPropertyPathResolver(TPropertyPathResolver resolver);

class TProperty : public TAttribute {
  QX_OM_NODE_CLASS(TProperty)
  static constexpr TOMClassTags kClassTags = TAttribute::kClassTags | ctProperty;
  explicit TProperty(TOMNode* owner = nullptr);
  ~TProperty() override;

  // The two lists every property has, held in one piece (MakeLists), from
  // the thread's pool like the property.
  // The property keeps the two pointers itself; the block answers them once.
  struct TPropertyLists {
    QX_POOLED_ALLOCATION
    virtual ~TPropertyLists() = default;
    virtual TOMAttrList* AttributeList() = 0;
    virtual TOMPropList* SubPropertyList() = 0;
  };

  TOMAttrList& Attributes() const { return *attributes_; }
  TOMPropList& SubProperties() const { return *subProperties_; }

  // --- virtual operations ---
  void AssignTo(TOMNode* target, bool deep) override;
  // Clears the attributes, then the sub-properties.
  void Clear() override;
  // The two lists, then their last items.
  void PrefetchRelease(int step) const noexcept override;
  void OwnerChanged() override;
  void ResetState() override;
  void IncludeState(TOMNodeState bits, bool deep = false, bool includeSelf = true) override;
  void ExcludeState(TOMNodeState bits, bool deep = false, bool includeSelf = true) override;

  virtual bool GetBusy() const { return busy_; }
  virtual void SetBusy(bool busy) { busy_ = busy; }
  virtual std::uint16_t GetRules();
  virtual void SetRules(std::uint16_t word);
  virtual bool GetModified() const { return modified_; }
  virtual void SetModified(bool flag);
  virtual std::int32_t GetModate() const;
  virtual void SetModate(std::int32_t stamp);
  // The file of the page or element that holds the property.
  virtual std::string GetFilePath() const;
  virtual bool IsPlainProperty() const { return true; }
  virtual void CopyTo(TProperty* target, bool deep);
  // Sets the modified flag and stamps "modate", under the notification lock:
  // no event 6 goes out this way.
  virtual void MarkModified();
  virtual std::string GetSubValue(const std::string& path) const;
  virtual void SetSubValue(const std::string& name, const std::string& value);
  virtual bool GetSubBool(const std::string& path) const;
  virtual void SetSubBool(const std::string& name, bool flag);

  // --- dynamic operations ---
  virtual void ParseRules();
  virtual std::uint16_t OwnerRules();
  virtual void PushRules(std::uint16_t word);
  virtual void InheritRules(std::uint16_t ownerWord);
  virtual bool IsFontUpdating() const { return HasState(nsFontUpdate); }
  virtual bool Reset(bool) { return false; }
  virtual bool CanReset(bool) { return false; }
  virtual bool ShouldMarkModified(TOMNode* node, int kind);
  virtual bool CanMarkModified(TOMNode* node, int) { return node != nullptr; }
  virtual bool ContinueAfterMark(TOMNode* node, int) { return node != nullptr; }
  virtual bool PassChangeUp(TOMNode* node) { return node != nullptr; }
  virtual bool RulesOverridden() const { return false; }
  // Read-only and hidden as the element's base says; elements answer them.
  virtual bool ElementRuleB() { return false; }
  virtual bool ElementRuleA() { return false; }
  virtual bool IsPageOwned() const { return false; }
  virtual bool IsReadOnly();
  virtual bool IsHidden();
  // File values (types 7, 8, 36, 37, 50) rewritten for another file, to
  // notation or relative form, or to absolute paths; here and in every
  // sub-property. A conversion that fails keeps the value.
  virtual void RebaseFileValues(const std::string& newReferrer);
  virtual void MakeFileValuesRelative();
  virtual void MakeFileValuesAbsolute();
  // Entry points for the designer properties; nothing here.
  virtual void SetSource(TProperty*) {}
  virtual void SetInherited(TProperty*) {}
  virtual void ResetSubProperties();
  virtual void ReparseRules();
  virtual bool IsThemeable();
  // The answer of the nearest element among the owners; false without one.
  virtual bool UsesOwnRules();
  virtual std::string GetAttr(const std::string& name) const;
  virtual void SetAttr(const std::string& name, const std::string& value);
  virtual bool GetAttrBool(const std::string& name) const;
  virtual void SetAttrBool(const std::string& name, bool flag);

  // --- answered by the element classes ---
  // The element's own file, its definition file, its kind code and the node
  // its attributes fall back to (the base element; for other properties the
  // template source).
  virtual std::string GetFileName() const { return std::string(); }
  virtual std::string GetDefinitionFile() const { return std::string(); }
  virtual int GetElementType() const { return 0; }
  virtual TProperty* GetAttributeBase() const { return templateSource_; }

  // --- plain operations ---
  // The "caption" attribute, or the name when that is empty.
  std::string GetCaption() const;
  void SetCaption(const std::string& caption);
  // The nearest element among the property itself and its owners.
  TProperty* GetOwnerElement() const;
  bool HasSubProperties() const;
  TOMDef* GetDefinition() const { return definition_; }
  void SetDefinition(TOMDef* definition);
  void SetDefinitionRaw(TOMDef* definition) { definition_ = definition; }
  // The sub-property at a dotted path ("font.size"); nil for an empty path or a missing step.
  TProperty* FindByPath(const std::string& path) const;
  // Follows or creates the steps of a dotted path ("a:integer.b"), then sets the value.
  void SetSubValueByPath(const std::string& path, const std::string& value);
  std::string GetElementPath(const std::string& stopTypes) const;
  std::string GetDottedName() const;
  std::string GetCaptionPath() const;
  TAttribute* FindAttributeInherited(const std::string& name) const;
  // A "modified" or "modate" attribute of this property.
  bool IsModificationAttr(const TOMNode* attribute) const;
  std::uint16_t RulesRaw() const { return rules_; }
  void SetRulesRaw(std::uint16_t word) { rules_ = word; }
  std::uint16_t ComputeEffectiveRules(std::uint16_t word, bool inherit);
  std::uint16_t InheritedRules();

  bool IsUserDefined() const { return userDefined_; }
  void SetUserDefined(bool on) { userDefined_ = on; }
  TProperty* GetTemplateSource() const { return templateSource_; }
  void SetTemplateSource(TProperty* source);

protected:
  using TListsFactory = std::unique_ptr<TPropertyLists> (*)(TProperty* owner);
  // Designer classes pass the maker of their own list classes (MakeLists).
  TProperty(TOMNode* owner, TListsFactory lists);

  void SetModifiedRaw(bool flag) { modified_ = flag; }
  // Writes the converted value of a file-valued property when the conversion
  // succeeds and gives another path; a failing one keeps the value.
  void ConvertOwnFileValue(const std::function<std::string(const std::string& value)>& convert);

private:
  // The small members first: they take the room left after the value type.
  bool userDefined_ = false;
  bool modified_ = false;
  bool busy_ = false;
  std::uint16_t rules_ = prUnread;
  std::unique_ptr<TPropertyLists> lists_;
  TOMAttrList* attributes_ = nullptr;
  TOMPropList* subProperties_ = nullptr;
  TOMDef* definition_ = nullptr;
  TProperty* templateSource_ = nullptr;
  // Watches the template source so that its release clears the link.
  std::unique_ptr<TOMNodeNotifier> templateNotifier_;
};

// Makes the attribute list (class A) and the sub-property list (class P) of
// a property in one allocation; the sub-properties go first when it is freed.
template <class A, class P>
std::unique_ptr<TProperty::TPropertyLists> MakeLists(TProperty* owner) {
  struct TLists final : TProperty::TPropertyLists {
    // One for every property: from the thread's pool like the nodes.
    QX_POOLED_ALLOCATION
    explicit TLists(TProperty* o) : attrs(o, KindBit(okAttribute)), props(o, KindBit(okProperty)) {}
    TOMAttrList* AttributeList() override { return &attrs; }
    TOMPropList* SubPropertyList() override { return &props; }
    A attrs;
    P props;
  };
  return std::make_unique<TLists>(owner);
}

// The sub-properties of a property: kind 3 only, exact names, broadcasting.
class TOMPropList : public TOMNodeList {
public:
  TOMPropList(TOMNode* owner, TOMKindSet allowedKinds);

  using TOMNodeList::Add;
  TProperty* Find(const std::string& name) const;
  TProperty* FindOrAdd(const std::string& name);
  TProperty* GetItem(int index) const { return NodeCast<TProperty>(TOMNodeList::GetItem(index)); }
  std::string GetValue(const std::string& name) const;
  virtual void SetValue(const std::string& name, const std::string& value);
  bool GetBool(const std::string& name) const;
  void SetBool(const std::string& name, bool flag);
  std::string GetCaption(const std::string& name) const;
  virtual void SetCaption(const std::string& name, const std::string& caption);
  // A property with a free name and the type, without owner and not in the list.
  NodePtr<TProperty> CreateProperty(const std::string& name, std::uint8_t type);
  // CreateProperty, then Add.
  virtual TProperty* AddProperty(const std::string& name, std::uint8_t type);
  // The index here, else the first index found in the items' sub-property lists; -1 while clearing.
  int IndexOfDeep(const TProperty* property) const;
  void DeleteByName(const std::string& name);

protected:
  TOMPropList(TOMNode* owner, const TOMNodeClass& itemClass, TOMKindSet allowedKinds)
      : TOMNodeList(owner, itemClass, allowedKinds) {
    SetBroadcastChanges(true);
  }
};

}  // namespace qx
