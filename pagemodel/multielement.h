#pragma once
// The multi-selection view: the elements selected in a page window, shown to
// the inspector as one element. Its properties and attributes are the merge
// of the selected elements' designer properties and attributes: a merged
// value reads the common value, or an empty text where the elements differ;
// writing it writes every selected element, inside one named undo group of
// the page's history, so that one inspector edit is undone in one step.
//
// The merged nodes keep links, not ownership, to the nodes they merge; a
// member that goes away leaves the merge on its own.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "model/element.h"
#include "pagemodel/designernode.h"

namespace qx {

class TMultiElement;
class TVAttribute;
class TVPage;
class TVProperty;

class TMultiAttribute : public TAttribute, public TMultiSelectionMark {
  QX_OM_NODE_CLASS(TMultiAttribute)
  explicit TMultiAttribute(TOMNode* owner = nullptr);
  ~TMultiAttribute() override;

  // Designer attributes of the first member's name only.
  void AddMember(TVAttribute* member);
  void RemoveMember(TAttribute* member);
  void ClearMembers();
  int GetMemberCount() const { return static_cast<int>(members_.size()); }
  TAttribute* GetMember(int index) const;

  TMultiElement* OwnerSelection = nullptr;

  const std::string& GetName() const override;
  void SetName(const std::string& name) override;
  std::string GetValue() const override;
  void SetValue(const std::string& value) override;
  std::uint8_t GetValueType() const override;
  void SetValueType(std::uint8_t code) override;
  void LinkedNodeReleased(TOMNode* node) override;

private:
  std::string CombinedRules() const;

  std::vector<TAttribute*> members_;
};

class TMultiProperty : public TProperty, public TMultiSelectionMark {
  QX_OM_NODE_CLASS(TMultiProperty)
  explicit TMultiProperty(TOMNode* owner = nullptr);
  ~TMultiProperty() override;

  // Designer properties only; after the first, only ones of its name and value type.
  void AddMember(TProperty* member);
  void RemoveMember(TProperty* member);
  void ClearMembers();
  int GetMemberCount() const { return static_cast<int>(members_.size()); }
  TProperty* GetMember(int index) const;
  bool HasMember(const TProperty* member) const;
  bool AnyMemberMarked() const;
  bool AllMembersThemed() const;
  void SetFixedText(const std::string& text) { fixedText_ = text; }
  const std::string& GetFixedText() const { return fixedText_; }
  // Off empties the fixed text too.
  void SetHasFixedText(bool flag);
  bool HasFixedText() const { return hasFixedText_; }
  // The attribute merge, with Member as the newest member.
  void MergeAttributes(TProperty* member);

  TVPage* HistoryPage = nullptr;
  TMultiElement* OwnerSelection = nullptr;

  // --- read over the members ---
  const std::string& GetName() const override;
  void SetName(const std::string& name) override;
  std::string GetValue() const override;
  void SetValue(const std::string& value) override;
  std::uint8_t GetValueType() const override;
  std::string GetFilePath() const override;
  bool IsOwnChild(TOMNode* child, bool& own) override;
  bool GetBusy() const override;
  void SetBusy(bool busy) override;
  bool ValueDiffers(const std::string& value, bool compare) const override;
  bool IsFontUpdating() const override;
  bool IsReadOnly() override;
  bool IsHidden() override;
  bool UsesOwnRules() override;
  bool IsThemeable() override;
  void SetSubValue(const std::string& name, const std::string& value) override;
  void SetAttr(const std::string& name, const std::string& value) override;
  void LinkedNodeReleased(TOMNode* node) override;

private:
  std::vector<TProperty*> members_;
  std::string fixedText_;
  bool hasFixedText_ = false;
};

// The merged lists: no name checks, no insertion hooks, nothing invented.
class TMultiPropList : public TOMPropList {
public:
  TMultiPropList(TOMNode* owner, TOMKindSet allowedKinds);

  TMultiProperty* GetMultiItem(int index) const;
  TMultiProperty* FindMulti(const std::string& name) const;
  void SetValue(const std::string& name, const std::string& value) override;
  void SetCaption(const std::string& name, const std::string& caption) override;
  void CheckDuplicateName(const std::string&) override {}
  void ValidateNodeName(TOMNode*) override {}
  void BeforeInsert(TOMNode*) override {}
  void AfterInsert(TOMNode*) override {}
  void BeforeInsertQuiet(TOMNode*) override {}
  void AfterInsertQuiet(TOMNode*) override {}
  std::string MakeUniqueName(const std::string&) override { return std::string(); }
};

class TMultiAttrList : public TOMAttrList {
public:
  TMultiAttrList(TOMNode* owner, TOMKindSet allowedKinds);

  TMultiAttribute* GetMultiItem(int index) const;
  TMultiAttribute* FindMulti(const std::string& name) const;
  void SetValue(const std::string& name, const std::string& value) override;
  void CheckDuplicateName(const std::string&) override {}
  void ValidateNodeName(TOMNode*) override {}
  void BeforeInsert(TOMNode*) override {}
  void AfterInsert(TOMNode*) override {}
  void BeforeInsertQuiet(TOMNode*) override {}
  void AfterInsertQuiet(TOMNode*) override {}
  std::string MakeUniqueName(const std::string&) override { return std::string(); }
};

// Kind 4 stands for selected elements of different kinds.
constexpr int kMixedElementKinds = 4;

class TMultiElement : public TBaseElement, public TMultiSelectionMark {
  QX_OM_NODE_CLASS(TMultiElement)
  // The page's selection when Page is a page.
  explicit TMultiElement(TOMNode* page = nullptr);
  ~TMultiElement() override;

  // --- the members ---
  void AddElement(TBaseElement* element);
  void RemoveElement(TBaseElement* element);
  void SetSelection(const std::vector<TBaseElement*>& elements);
  void Clear() override;
  void Reselect();
  // Brings the merged tree in line with the members; true when a merged node was made or freed.
  bool Refresh();
  int IndexOfElement(const TOMNode* element) const;
  bool ContainsElement(const TOMNode* element) const;
  TBaseElement* GetElement(int index) const;
  int GetElementCount() const { return static_cast<int>(members_.size()); }
  TBaseElement* FirstElement() const { return GetElement(0); }
  void BeginUpdate() { ++updateCount_; }
  void EndUpdate() {
    if (updateCount_ > 0) --updateCount_;
  }
  bool IsUpdating() const { return updateCount_ > 0; }
  // The designer page whose history groups the writes; nil without one.
  TVPage* HistoryPage() const;

  // --- fonts ---
  void MergeFonts();
  // Inherit, family, size, style, weight, decoration, color of the merged font.
  void GetFontRec(TQXElmFontRec& font);
  // Used by the formatting commands: writes one font part to every member.
  void SetFontValue(const std::string& name, const std::string& value, const std::string& sourceName, bool skipBlank);
  // The font that governs the element's font, and the element that holds it.
  static TProperty* GetGoverningFont(TBaseElement* element, TBaseElement*& holder);

  // --- element queries over the members ---
  const std::string& GetName() const override;
  void SetName(const std::string& name) override;
  int GetElementType() const override;
  void SetElementType(int code) override;
  std::string GetDefinitionFile() const override;
  void SetDefinitionFile(const std::string& name) override;
  std::string GetFilePath() const override;
  TBaseElement* GetBase() const override;
  void SetBase(TBaseElement* element) override;
  bool GetBusy() const override;
  void SetBusy(bool busy) override;
  bool IsDeleted() const override;
  bool IsContainerKind() const override;
  bool IsReadOnly() override;
  bool IsHidden() override;
  bool IsInPage() const override;
  bool IsInheritedChild() const override;
  bool IsStandardDefinition() const override;
  bool BaseDefinesChild(const std::string& name) const override;
  bool HasReferences(const TBaseElement* exclude) const override;
  bool IsNameLocked() const override;
  int GetBaseDepth() const override;
  int GetBorderWidth() override;
  void GetRect(TElementRect& rect) override;
  void SetRect(int left, int top, int width, int height) override;
  void GetAnchorDistances(TAnchorDistances& distances) override;
  void SetAnchors(bool left, bool top, bool right, bool bottom) override;
  void SetFont(TQXElmFontRec font, const std::string& part) override;
  void SetFontPart(const std::string& part, const std::string& value, bool clearInherit) override;
  void BeginBoundsChange() override;
  void EndBoundsChange() override;
  void MoveToFirst() override;
  void MoveToLast() override;
  void SetTheme(const std::string& name) override;
  bool CanCopy() const override;
  bool CanPaste() const override;
  void CopyToClipboard() override;
  void CutToClipboard() override;
  void PasteFromClipboard() override;
  // The selection records nothing itself; its members do.
  void Changed(TOMNode*, int, const std::string&, const std::string&) override {}
  void PropertyChanged(TOMNode*, int) override {}

  // The merged lists.
  TMultiPropList& MultiProperties() const;
  TMultiAttrList& MultiAttributes() const;

protected:
  void BeforeDestruction() noexcept override;

private:
  struct TMember {
    TBaseElement* Element = nullptr;
    std::unique_ptr<TOMNodeNotifier> Notifier;
  };

  void RebuildFromFirst();
  void IntersectWithLast();
  void MergeAttributes(TBaseElement* member);
  void ClearMergedTree();
  void TakeFirstMembersLook();
  void MemberReleased(TOMNode* node);
  std::vector<TBaseElement*> MemberElements() const;
  // Runs a write inside a named undo group of the page.
  template <class Fn>
  void InGroup(const std::string& caption, Fn&& fn);

  std::vector<TMember> members_;
  std::uint8_t isMulti_ = 1;
  bool clearing_ = false;
  int updateCount_ = 0;
  int fontChangeDepth_ = 0;
  bool destroying_ = false;
};

// The font property that governs Prop (the nearest "font" whose "inherit" is
// not "true" up the elements, a page's always); Own tells whether it belongs
// to Prop's own element. Nil when none does.
TProperty* GetGoverningFontProperty(TProperty* prop, bool& own);

}  // namespace qx
