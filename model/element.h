#pragma once
// Elements: the nodes every page is a tree of (panels, forms, controls, texts,
// images, scripts, ...), and the base of pages, sites and projects. An element
// is a property with an element type, a list of child elements and a base
// element it derives from: a library definition, a component, or the same
// element of the main-language page. Reference counts decide when a
// definition nobody derives from any more may be freed; deleted elements stay
// in their list as tombstones, hidden, so that a language alternate can hide
// what its main page shows.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "model/geometry.h"
#include "model/property.h"

namespace qx {

class TBaseElement;
class TElementList;

// --- design rules -------------------------------------------------------------
// Bits of the design rules word. Bits 1 to 7 and the explicit bits of the four
// pairs are the words of the "rules" attribute (DesignFlagBit of
// vocabulary.h); each pair also has an effective (inherited) allow and deny bit.
enum : std::uint32_t {
  drUnread = 0x1,
  drAll = 0x2,
  drNoMove = 0x4,
  drNoSize = 0x8,
  drLockLeft = 0x10,
  drLockTop = 0x20,
  drLockHeight = 0x40,
  drLockWidth = 0x80,
  drDeletable = 0x100,
  drNoDelete = 0x200,
  drEffDeletable = 0x400,
  drEffNoDelete = 0x800,
  drSelectable = 0x1000,
  drNoSelect = 0x2000,
  drEffSelectable = 0x4000,
  drEffNoSelect = 0x8000,
  drReadOnly = 0x10000,
  drNotReadOnly = 0x20000,
  drEffReadOnly = 0x40000,
  drEffWritable = 0x80000,
  drAddChild = 0x100000,
  drNoAddChild = 0x200000,
  drEffAddChild = 0x400000,
  drEffNoAddChild = 0x800000,
};

// One allow/deny pair of the design rules word.
struct TDesignRulePair {
  std::uint32_t Allow, Deny, EffAllow, EffDeny;
  std::uint32_t Explicit() const { return Allow | Deny; }
  std::uint32_t Effective() const { return EffAllow | EffDeny; }
};
// Deletable, selectable, writable, children allowed.
extern const TDesignRulePair kDesignRulePairs[4];
// What an element without an owner element inherits: every effective allow bit.
constexpr std::uint32_t kDefaultDesignRules = drEffDeletable | drEffSelectable | drEffWritable | drEffAddChild;

// Drops the deny bit of a pair whose both explicit bits are set.
std::uint32_t NormalizeDesignRules(std::uint32_t word);

// --- program-wide state shared with the designer classes -------------------------

// The element that name-scope checks start from instead of the element being
// named: the container during a paste, the designer element being renamed or
// inserted. Nil otherwise.
TBaseElement* CurrentElement();
void SetCurrentElement(TBaseElement* element);

// Set while a paste runs or while designer and model nodes are relinked: the
// elements skip their name-uniqueness checks and unique-name generation.
bool NameCheckSuspended();
void SetNameCheckSuspended(bool suspended);

// Set when a paste showed a name-conflict message; read by the main window.
bool PasteConflict();
void SetPasteConflict(bool conflict);

class TNameCheckSuspension {
public:
  TNameCheckSuspension() : was_(NameCheckSuspended()) { SetNameCheckSuspended(true); }
  ~TNameCheckSuspension() { SetNameCheckSuspended(was_); }
  TNameCheckSuspension(const TNameCheckSuspension&) = delete;
  TNameCheckSuspension& operator=(const TNameCheckSuspension&) = delete;

private:
  bool was_;
};

// --- what higher layers give the elements --------------------------------------------

// The element writer and the clipboard live above the element class; they
// install these. Without a writer SaveToFile logs the failed save.
struct TElementServices {
  // Writes Element (a rebased clone) as an element file; problems go to the event log.
  std::function<void(TBaseElement* element, const std::string& fileName, bool flag)> SaveElement;
  std::function<void(TBaseElement* element)> CopyToClipboard;
  std::function<void(TBaseElement* element)> CutToClipboard;
  std::function<void(TBaseElement* element)> PasteFromClipboard;
  std::function<bool(const TBaseElement* element)> CanPaste;
};
void SetElementServices(TElementServices services);
const TElementServices& ElementServices();

// "\cpn\" + kind name + ".qxel": the file name of a kind's standard definition.
std::string StandardDefinitionFile(int elementType);

// --- the element ---------------------------------------------------------------------

class TBaseElement : public TProperty {
  QX_OM_NODE_CLASS(TBaseElement)
  static constexpr TOMClassTags kClassTags = TProperty::kClassTags | ctElement;
  explicit TBaseElement(TOMNode* owner = nullptr);
  ~TBaseElement() override;

  TElementList& Children() const { return *children_; }

  // --- overridden ---
  void AssignTo(TOMNode* target, bool deep) override;
  void SetName(const std::string& newName) override;
  void Clear() override;
  void ValidateName(const std::string& newName) override;
  NodePtr<TAttribute> Clone(bool deep) override;
  bool IsPlainProperty() const override { return false; }
  void CopyTo(TProperty* target, bool deep) override;
  void OwnerChanged() override;
  void ResetState() override;
  void IncludeState(TOMNodeState bits, bool deep = false, bool includeSelf = true) override;
  void ExcludeState(TOMNodeState bits, bool deep = false, bool includeSelf = true) override;
  bool IsNameLocked() const override;
  bool ElementNameTaken(const std::string& name) const override;
  void ParseRules() override;
  void PushRules(std::uint16_t word) override;
  bool ElementRuleB() override;
  bool ElementRuleA() override;
  void RebaseFileValues(const std::string& newReferrer) override;
  void MakeFileValuesRelative() override;
  void MakeFileValuesAbsolute() override;
  bool IsThemeable() override { return false; }
  bool UsesOwnRules() override;
  std::string GetFileName() const override { return fileName_; }
  std::string GetDefinitionFile() const override { return definitionFile_; }
  int GetElementType() const override { return elementType_; }
  TProperty* GetAttributeBase() const override;

  // --- virtual operations added here ---
  virtual std::uint32_t GetDesignRules();
  virtual void SetDesignRules(std::uint32_t word);
  virtual TBaseElement* GetBase() const { return base_; }
  virtual void SetBase(TBaseElement* element);
  virtual bool GetUserFlag() const { return userFlag_; }
  virtual void SetUserFlag(bool flag) { userFlag_ = flag; }
  virtual bool IsDeleted() const { return deleted_; }
  virtual void SetDeleted(bool flag);
  // No notification.
  virtual void SetElementType(int code) { elementType_ = static_cast<std::uint8_t>(code); }
  virtual std::uint32_t GetIdNumber();
  virtual void SetIdNumber(std::uint32_t id);
  virtual void SetFileName(const std::string& name);
  virtual TOMNode* GetLinkedNode() const { return linkedNode_; }
  virtual void SetLinkedNode(TOMNode* node);
  // The page of this element (the page itself for a page); passed to all children.
  virtual void SetPage(TBaseElement* page);
  virtual TBaseElement* GetSite() const { return site_; }
  virtual void SetSite(TBaseElement* site);
  virtual bool IsFixed() const;
  virtual void SetFixed(bool flag) { fixed_ = flag; }
  virtual void SetDefinitionFile(const std::string& name) { definitionFile_ = name; }
  virtual bool GetMarkFlag() const { return markFlag_; }
  virtual void SetMarkFlag(bool flag) { markFlag_ = flag; }
  virtual bool IsDefinition() const { return isDefinition_; }
  virtual void FileNameChanged(TBaseElement*) {}
  // Releases one reference of Element; frees it when that was the last one and
  // it lies on no page. Element becomes nil when it was freed.
  virtual void ReleaseReference(TBaseElement*& element);
  virtual void AdjustReference(TBaseElement* element, bool add);
  // Some editor holds the element, or one of its owners, open.
  virtual bool IsReferenced() const;
  // Frees the element (through its topmost element below a page, site or
  // project) when nothing references it; true when it was freed or is no
  // element to free.
  virtual bool TryFree();
  virtual std::string GetThemeInherited() const;
  virtual std::string GetTheme() const;
  virtual void SetTheme(const std::string& name);
  virtual void SaveToFile(const std::string& fileName, bool flag);
  virtual bool IsBasedOnDefinition() const;
  virtual bool IsStandardDefinition() const;
  virtual bool BaseDefinesChild(const std::string& name) const;
  virtual bool IsInheritedChild() const;
  virtual bool HasChildren() const;
  virtual bool IsContainerKind() const { return elementType_ >= 1 && elementType_ <= 10; }
  virtual bool HasReferences(const TBaseElement* exclude) const;
  virtual bool IsDeletedInChain() const;

  // --- dynamic operations added here ---
  virtual std::uint32_t DesignRulesFromBase();
  virtual void NormalizeDesignRules(std::uint32_t& word) { word = qx::NormalizeDesignRules(word); }
  // Design rules of the owner element; 0 for none or a site.
  virtual std::uint32_t OwnerDesignRules();
  virtual void PushDesignRules(std::uint32_t word);
  virtual void InheritDesignRules(std::uint32_t ownerWord);
  virtual void RebindChildrenToBase() {}
  // Whether the font-update state may be set around a font write.
  virtual bool AllowsFontUpdate() const { return true; }
  virtual void SetFontValue(const std::string& part, const std::string& value, bool onlyWhenGiven);
  // Called for the designer element of a property whose value was set.
  virtual void ElementPropertyChanged(TBaseElement*) {}
  // Frame a rectangle write; the designer element opens an undo group.
  virtual void BeginBoundsChange() {}
  virtual void EndBoundsChange() {}
  virtual void ThemeChanged(TBaseElement* element);
  virtual void LockOpen() { ++lockCount_; }
  virtual void UnlockOpen() {
    if (lockCount_ > 0) --lockCount_;
  }
  // Entry points of the designer classes; nothing here.
  virtual void PurgeElements() {}
  virtual void ResetRulesCache(bool /*recursive*/) {}
  virtual void DropRestrictions() {}
  // Sets the "rules" attribute of the sub-property at a dotted path; true when it changed.
  virtual bool SetSubPropertyRules(const std::string& path, const std::string& rules);
  virtual void BeginApplyTheme() {}
  virtual void EndApplyTheme() {}
  virtual void BeforeRelease() {}
  virtual void ApplyInheritedTheme() {}
  virtual void UnbindThemeProperties() {}
  // Undo groups of the page window; the designer page records them.
  virtual void BeginUndoGroupNamed(const std::string& /*name*/) {}
  virtual void EndUndoGroupNamed(const std::string& /*name*/) {}

  // Geometry, anchors and fonts (geometry.cpp).
  virtual void GetFont(bool resolved, TQXElmFontRec& font);
  virtual void SetFont(TQXElmFontRec font, const std::string& part);
  virtual void SetFontPart(const std::string& part, const std::string& value, bool clearInherit);
  virtual void SetRect(int left, int top, int width, int height);
  virtual void GetRect(TElementRect& rect);
  virtual void GetAnchorDistances(TAnchorDistances& distances);
  virtual int GetBorderWidth();
  virtual void ApplyAnchors();
  virtual void SetAnchors(bool left, bool top, bool right, bool bottom);
  virtual TElementAnchors GetAnchors();
  virtual void ReapplyAnchors();

  virtual std::string GetReverseNamePath() const;
  virtual TProperty* GetDefaultProperty() const;
  virtual std::string GetLevelTag() const;
  virtual int GetNestingLevel() const;
  virtual int GetBaseDepth() const;
  virtual bool IsStoredInPageFile() const;
  virtual bool IsInPage() const;
  virtual bool HasChildNamed(const std::string& name) const;
  virtual bool IsInsideDefinitionFile() const;
  virtual bool IsInheritedChildOfBase() const;
  virtual void MoveToFirst();
  virtual void MoveToLast();
  virtual bool CanPaste() const;
  virtual bool CanCopy() const { return true; }
  virtual void CopyToClipboard();
  virtual void CutToClipboard();
  virtual void PasteFromClipboard();
  virtual void ReparseDesignRules();
  virtual bool AllowsDelete();
  virtual bool AllowsSelect();
  virtual bool AllowsAddChild();
  // The page that holds the element (the element itself for a page).
  virtual TBaseElement* GetPage() const;
  // The site's template page stays when its last reference goes.
  virtual bool IsSiteTemplate() const { return false; }

  // --- plain operations ---
  bool IsPage() const { return GetKind() == okPage; }
  TBaseElement* GetPageElement() const { return page_; }
  bool IsNameUnlocked() const { return nameUnlocked_; }
  void SetNameUnlocked(bool on) { nameUnlocked_ = on; }
  bool IsPasteMarked() const { return pasteMarked_; }
  void SetPasteMarked(bool on) { pasteMarked_ = on; }
  int GetRefCount() const { return refCount_; }
  bool IsPinned() const { return refCount_ == -1; }
  // Never freed by the reference counting or a purge.
  void Pin() { refCount_ = -1; }
  int GetLockCount() const { return lockCount_; }
  // Set and cleared by the definition cache.
  void SetDefinitionMark(bool on) { isDefinition_ = on; }
  // When the element was read from its file, as the element reader records it.
  std::int64_t GetFileAge() const { return fileAge_; }
  void SetFileAge(std::int64_t age) { fileAge_ = age; }
  // The nearest element along this one and its base chain that has a direct
  // sub-property of that name, and that property; nil when none has.
  TProperty* FindInheritedProperty(const std::string& name) const;

  // Called after every successful base change.
  std::function<void(TBaseElement* element)> OnBaseChanged;

  // Keeps the element's own id unless it should share or take one (see the
  // algorithm): alternates share their main page's ids, component copies get their own.
  static void EnsureElementId(TBaseElement* element);
  // The scope element a "uniquein" path names, seen from Element (or from the
  // paste target when given): "/" the page, ".." the owner, "@type" the nearest
  // owner of that type, a name the live child of that name. Nil when a step fails.
  static TBaseElement* FindScope(const TBaseElement* element, const std::string& path, const TBaseElement* pasteTarget);
  // FindScope for an element about to enter Container's child list.
  static TBaseElement* FindScopeFor(const TBaseElement* element, const TBaseElement* container, const std::string& path,
                                    const TBaseElement* pasteTarget);

  // The stored word as it is, without parsing or inheritance; pages read their rules their own way.
  std::uint32_t DesignRulesRaw() const { return designRules_; }

protected:
  using TChildListFactory = std::unique_ptr<TElementList> (*)(TBaseElement* owner);
  // Designer classes pass the makers of their own list classes.
  TBaseElement(TOMNode* owner, TListsFactory lists, TChildListFactory children);

  void BeforeDestruction() noexcept override;
  void SetRefCount(int count) { refCount_ = count; }
  void SetDesignRulesRaw(std::uint32_t word) { designRules_ = word; }

private:
  friend class TElementList;

  void Init(TChildListFactory children);
  std::uint32_t ComputeDesignRules(std::uint32_t word, std::uint32_t ownerWord) const;
  std::uint32_t OwnExplicitOver(std::uint32_t ownerWord) const;
  bool AllowsPair(int pair, std::uint32_t bit);
  void DropBase();
  int HighestRefCount() const;
  void ForEachChild(const std::function<void(TBaseElement*)>& fn) const;
  void ApplyAnchorsToSelf();

  bool fixed_ = false;
  std::uint8_t elementType_ = 0;
  TBaseElement* base_ = nullptr;
  TOMNode* linkedNode_ = nullptr;
  std::string fileName_;
  bool deleted_ = false;
  std::unique_ptr<TElementList> children_;
  std::uint32_t idNumber_ = 0;
  int refCount_ = 0;
  TBaseElement* page_ = nullptr;
  TBaseElement* site_ = nullptr;
  bool isDefinition_ = false;
  std::unique_ptr<TOMNodeNotifier> baseNotifier_;
  std::unique_ptr<TOMNodeNotifier> linkNotifier_;
  bool nameUnlocked_ = false;
  bool userFlag_ = false;
  bool pasteMarked_ = false;
  std::string definitionFile_;
  bool markFlag_ = false;
  int lockCount_ = 0;
  std::uint32_t designRules_ = drUnread;
  std::int64_t fileAge_ = 0;
  bool releaseStarted_ = false;
};

template <class L>
std::unique_ptr<TElementList> MakeElementList(TBaseElement* owner) {
  return std::make_unique<L>(owner, KindBit(okElement));
}

// --- the child list ------------------------------------------------------------------

// The child elements of an element: kind 4 only, with the element naming rules.
class TElementList : public TOMNodeList {
public:
  TElementList(TOMNode* owner, TOMKindSet allowedKinds);

  using TOMNodeList::Add;
  TBaseElement* GetElement(int index) const;
  TBaseElement* OwnerElement() const;

  // Type 0 raises "A specific element type is required."; a live element of
  // that name "Duplicate name. "<name>"". The element is freed on failure.
  virtual TBaseElement* AddElement(const std::string& name, int type);
  virtual TBaseElement* AddDeletedElement(const std::string& name, int type);
  // An element of the item class with that name and type, in no list, based
  // on the standard definition of its kind when the cache has one.
  NodePtr<TBaseElement> CreateElement(const std::string& name, int type);
  TBaseElement* FindLive(const std::string& name) const;
  // Deleted ones too.
  TBaseElement* FindByName(const std::string& name) const;
  TBaseElement* FindById(std::uint32_t id) const;
  bool HasId(std::uint32_t id) const;

  int Add(TOMNode* node) override;
  bool Replace(TOMNode* node, NodePtr<TOMNode>& newNode, NodePtr<TOMNode>* oldNode = nullptr) override;
  void ValidateNodeName(TOMNode* node) override;
  void AfterInsert(TOMNode* node) override;
  void AfterInsertQuiet(TOMNode* node) override;
  void AfterExtract(TOMNode* node) override;
  void AfterExtractQuiet(TOMNode* node) override;
  void AfterDelete(TOMNode* node) override;
  void AfterDeleteQuiet(TOMNode* node) override;

  virtual std::string GetListTag() const;
  virtual int InsertAt(TBaseElement* element, int index);
  // The name is used anywhere in the page or definition tree this list lies in.
  virtual bool NameTakenInTree(const std::string& name) const;
  virtual std::string SuggestName(const std::string& base, const std::string& uniquein);
  virtual std::string MakeUniqueElementName(const std::string& base, const std::string& uniquein);
  // MakeUniqueElementName for an element that must also not clash with the
  // names of List (as MakeUniqueNameAcross); List nil or this list: the same
  // as MakeUniqueElementName.
  virtual std::string MakeUniqueElementNameFor(const std::string& base, TOMNodeList* list, const std::string& uniquein);
  virtual TBaseElement* FindDeleted(const std::string& name) const;
  virtual bool HasDeleted(const std::string& name) const;
  // The first base+n (n = 1, 2, ...) that no element below Scope is named.
  std::string MakeUniqueNameInScope(TBaseElement* scope, const std::string& base);

private:
  void Inserted(TOMNode* node);
  void Removed(TOMNode* node);
  std::string UniqueElementName(const std::string& base, const std::string& uniquein, TOMNodeList* also);
  std::string UniqueNameInScope(TBaseElement* scope, const std::string& base, TOMNodeList* also);
};

// The node as an element (elements, pages, sites, projects), or nullptr.
TBaseElement* AsElement(TOMNode* node);
// The nearest element among the node and its owners.
TBaseElement* NearestElement(TOMNode* node);

}  // namespace qx
