#pragma once
// Style buffers and style stacks: how a generated start tag gets its
// presentational attributes, its class and its style attribute, and how the
// sixteen inheritable text properties follow the nesting of the generated
// tags so that a container's font or alignment is written again on inner tags
// that browsers do not let inherit it (tables, form controls, lists).
//
// Per tag the emitters keep one order: StyleStacks().PushAll(kind), Reset(kind)
// on a buffer, fill it, GetAttributes or EmitAsAttributes, write the tag and
// its content, StyleStacks().PopAll(0 or a mask).
//
// The buffers read the class usage mode and the compact flag of the page
// printer and the doctype code of the compile settings. Compile state: one
// compile at a time on the GUI thread, nothing locked.

#include <cstdint>
#include <string>
#include <vector>

namespace qx {

class TXSLAttrList;

// Tag kinds: which tag a buffer prints for and which stack level opens.
enum TStyleTagKind : std::uint8_t {
  tkNone = 0,  // repeat blocks
  tkBody = 1,
  tkTable = 2,
  tkRichTable = 3,
  tkRow = 4,
  tkCell = 5,
  tkRichCell = 7,  // the cell's buffer uses tkCell
  tkInput = 9,
  tkTextArea = 10,
  tkSelect = 11,
  tkOption = 12,
  tkTextInput = 13,    // level of a text input; its buffer uses tkInput
  tkButtonInput = 14,  // level of a button input; its buffer uses tkInput
  tkAnchor = 15,
  tkParagraph = 16,
  tkDiv = 17,
  tkSpan = 19,
  tkImage = 20,
  tkForm = 21,
  tkRule = 22,
  tkOrderedList = 23,
  tkBulletList = 24,
  tkListItem = 25,
  tkPanel = 27,
  tkArea = 29,
};

// A set of tag kinds, bit n for kind n; kinds of 32 or more are in no set.
inline constexpr std::uint32_t TagKindBit(int kind) {
  return kind >= 0 && kind < 32 ? std::uint32_t{1} << kind : 0;
}

// One inheritable property.
struct TStyleRec {
  std::uint8_t Index;
  const char* Name;
  const char* Default;
  // Kinds at whose level an inherited value is written again.
  std::uint32_t RepeatSet;
};

inline constexpr int kStyleRecCount = 16;
// The sixteen rows, in index order.
const TStyleRec& StyleRec(int index);
// Empty for an index outside the table.
std::string StylePropertyName(int index);

class TStyleStackManager;

// The values of one property over the open levels.
class TStyleStack {
public:
  TStyleStack(TStyleStackManager* manager, const TStyleRec& rec);

  void Clear();
  void PushLevel(std::uint8_t kind);
  // Mask 0 closes the innermost level; otherwise every level down to and
  // including the innermost one of a kind in Mask (none: nothing closes).
  void PopLevel(std::uint32_t mask);
  void PushValue(const std::string& value);
  // The value the tag of the innermost level must repeat; at most once per level.
  bool GetInherited(std::string& value);
  bool DiffersFrom(const std::string& value) const { return value != CurrentValue(); }

  const TStyleRec& Rec() const { return *rec_; }
  TStyleStackManager* Manager() const { return manager_; }
  const std::string& CurrentValue() const { return values_.back(); }
  int LevelCount() const { return static_cast<int>(levels_.size()) - 1; }
  void SetReported() { reported_ = true; }

private:
  struct TLevel {
    std::uint8_t Kind = 0;
    bool OwnsValue = false;
    size_t ValueBase = 1;  // values_ size when the level opened
  };
  void PopInnermost();

  TStyleStackManager* manager_;
  const TStyleRec* rec_;
  // values_[0] is the default; levels_[0] the base level. Both grow as needed.
  std::vector<std::string> values_;
  std::vector<TLevel> levels_;
  bool reported_ = false;
};

class TStyleStackManager {
public:
  TStyleStackManager();

  void ClearAll();
  void PushAll(std::uint8_t kind);
  void PopAll(std::uint32_t mask);
  void PushValue(int index, const std::string& value);
  // Every stack of that property name (case-sensitive).
  void PushValueByName(const std::string& name, const std::string& value);
  // The stack reports nothing until its next push; the index's top bit is ignored.
  void Suppress(int index);
  bool DiffersFrom(int index, const std::string& value) const;
  // Appends name=value for every inherited value whose name List lacks.
  void CollectInherited(std::vector<std::string>& list);

  TStyleStack& Stack(int index) { return stacks_.at(static_cast<size_t>(index)); }

private:
  std::vector<TStyleStack> stacks_;
};

// The program's style stacks; the page compile clears them per page.
TStyleStackManager& StyleStacks();

// 0..6: by doctype (0 none, 1 and 2 transitional, 3 to 5 strict), 6 when the
// class usage mode forbids presentational attributes.
int GetStyleLevel();

// Collects the attributes of one start tag.
class TStyleBuffer {
public:
  void Reset(std::uint8_t tagKind);
  void SetStyle(const std::string& name, const std::string& value);
  // Printed unchanged as an HTML attribute.
  void SetAttribute(const std::string& name, const std::string& value);
  void AddClass(const std::string& names, bool leading);
  // The attribute, class and style text, each attribute after one blank.
  std::string GetAttributes(bool compact, bool collectInherited);
  // The attributes go to the element's attribute lists instead.
  void EmitAsAttributes();
  // Everything but ExtraClasses.
  void CopyTo(TStyleBuffer& dest) const;

  // Class names printed after the class text; only the rich-text table printer sets them.
  std::string ExtraClasses;

  std::uint8_t TagKind() const { return tagKind_; }
  int StyleLevel() const { return styleLevel_; }

private:
  void Build(bool collectInherited);
  bool MapToAttribute(std::string& name) const;
  void SetLine(const std::string& name, const std::string& value);

  // name=value lines; a value beginning with "~" is a forced attribute.
  std::vector<std::string> properties_;
  std::uint8_t tagKind_ = 0;
  int styleLevel_ = 0;
  bool built_ = false;
  std::string attributeText_, styleText_, classText_;
  std::string leadingClasses_, trailingClasses_;
  bool compact_ = false;
  bool attributeListMode_ = false;

  friend void SetStackedStyle(TStyleBuffer& buffer, int index, const std::string& value);
};

// Inheritable property Index for the tag of Buffer: a dynamic value stays on
// the tag, any other value is lower-cased and pushed so that inner tags repeat it.
void SetStackedStyle(TStyleBuffer& buffer, int index, const std::string& value);

// Moves the pending attr()/style() entries that match Filter into Buffer and
// removes them from List. Entries are prefix:name=value; Filter "" takes the
// unprefixed ones, "x" those of prefix x, "*x" both.
void ApplyAttrList(TStyleBuffer& buffer, const std::string& filter, TXSLAttrList& list);
// On the emitters' pending list.
void ApplyAttrList(TStyleBuffer& buffer, const std::string& filter);

// True for the HTML attribute names that attr() must treat as styles, with
// Name turned into the CSS name.
bool IsStyleAttribute(std::string& name, int elementKind);

// The shared buffers, created at start-up and reset by their users per tag.
TStyleBuffer& ElementStyle();
TStyleBuffer& CellStyle();
TStyleBuffer& PanelStyle();
TStyleBuffer& TableStyle();
TStyleBuffer& SpanStyle();
TStyleBuffer& RichTableStyle();
TStyleBuffer& ParagraphStyle();
TStyleBuffer& ListStyle();
TStyleBuffer& ListItemStyle();

}  // namespace qx
