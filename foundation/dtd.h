#pragma once
// The internal subset of a DOCTYPE declaration: its declaration kinds, the
// content-model tree, the content-model parser and the subset parser that
// reports each declaration as an event. External DTDs, parameter entities and
// external entities are not read.

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace qx {

enum TAXDTDElementContentType : int { ctNone, ctAny, ctEmpty, ctChildren, ctMixed, ctUndeclared };
enum TAXDTDElementOccurrence : int { ocOnce, ocOptional, ocZeroOrMore, ocOneOrMore };
enum TAXDTDAttributeType : int {
  atUnknown,
  atCData,
  atEnumeration,
  atID,
  atIDRef,
  atIDRefs,
  atNMToken,
  atNMTokens,
  atEntity,
  atEntities,
  atNotation,
  atXml
};
enum TAXDTDAttributeDefault : int { adImplied, adRequired, adFixed, adValue };

// "" for once, else "?", "*" or "+".
std::u16string_view OccurrenceText(TAXDTDElementOccurrence occurrence);
TAXDTDElementOccurrence OccurrenceFromChar(char16_t ch);
// Exact keywords; "(...)" longer than two characters is an enumeration; anything else unknown.
TAXDTDAttributeType AttributeTypeFromText(std::u16string_view text);
std::u16string_view AttributeTypeText(TAXDTDAttributeType type);
TAXDTDAttributeDefault AttributeDefaultFromText(std::u16string_view text);
std::u16string_view AttributeDefaultText(TAXDTDAttributeDefault kind);

// Failure kinds of the two parsers (the SAX parser maps them to its error codes).
enum TAXDTDFailure : int {
  dtfNone = 0,
  dtfStopped = 1,
  dtfSpaceRequired = 2,
  dtfInvalidChar = 4,
  dtfQuoteExpected = 10,
  dtfCharExpected = 11,
  dtfElementInDTD = 12,
  dtfInvalidDeclaration = 13,
  dtfInvalidElementName = 14,
  dtfInvalidNameStart = 15,
  dtfNameExpected = 16,
  dtfInvalidContentModel = 17,
  dtfInvalidExternalID = 18,
  dtfInvalidAttributeType = 19,
  dtfInvalidAttributeDefault = 20,
  dtfDuplicateElement = 22,
  dtfUnclosedComment = 23,
  dtfDoubleHyphenInComment = 24,
  dtfTooDeep = 25
};

// Deepest nesting of parentheses a content model may have. Real models nest a
// few groups; reading them is recursive, and the limit keeps a hostile subset
// from overflowing the stack. It is the limit libxml2 applies by default.
constexpr int DTD_MAX_GROUP_DEPTH = 256;

// Where and why a parse failed. Line and column count as the SAX parser does
// (line from 1, the column of the last character read), relative to the text parsed.
struct TAXDTDErrorInfo {
  int Line = 1;
  int Column = 0;
  std::u16string Text;
  char16_t Expected = 0;
};

// One item of a content model: an element name, "#PCDATA" or a group.
class TAXElementContentNode {
public:
  TAXElementContentNode() = default;
  explicit TAXElementContentNode(std::u16string_view name) : Name(name) {}
  ~TAXElementContentNode();
  TAXElementContentNode(const TAXElementContentNode&) = delete;
  TAXElementContentNode& operator=(const TAXElementContentNode&) = delete;

  std::u16string Name;
  TAXDTDElementOccurrence Occurrence = ocOnce;
  char16_t Separator = 0;  // u',' or u'|' (a group's between its children), 0 until known
  bool Grouped = true;     // written in parentheses; false for an element's root

  TAXElementContentNode* Parent() const { return parent_; }
  int ChildCount() const { return static_cast<int>(children_.size()); }
  TAXElementContentNode* Child(int index) const;
  TAXElementContentNode* AddChild(std::unique_ptr<TAXElementContentNode> child);
  TAXElementContentNode* AddChild(std::u16string_view name);
  // Removes and frees the child; false when it is not a child of this node.
  bool RemoveChild(TAXElementContentNode* child);
  // Moves this node (owned by its parent, or a free node given by unique pointer) under another parent.
  static void SetParent(std::unique_ptr<TAXElementContentNode> node, TAXElementContentNode* parent);
  void Clear();
  bool IsGroup() const { return !children_.empty() || Name.empty(); }
  // A leaf gives its name, a group its children joined with ", " or " | "; grouped nodes
  // are parenthesised (groups) and add their occurrence character.
  std::u16string ModelText() const;
  // Every element name in the tree ("#PCDATA" left out), depth first.
  void CollectNames(std::vector<std::u16string_view>& names) const;

private:
  TAXElementContentNode* parent_ = nullptr;
  std::vector<std::unique_ptr<TAXElementContentNode>> children_;
};

// Reads a content model (the text inside the outer parentheses) into a node's children.
class TAXSaxContentParser {
public:
  // 0 or a failure kind; the root's separator is the outer group's. nestingLevel
  // is the depth of the model's own parentheses (1 inside an element's
  // declaration); groups deeper than DTD_MAX_GROUP_DEPTH fail with dtfTooDeep.
  int Parse(std::u16string_view model, TAXElementContentNode& root, int nestingLevel, TAXDTDErrorInfo& error);
};

class TAXSaxDTDParser {
public:
  using TCommentEvent = std::function<void(std::u16string_view chars, int line, int column, bool& canContinue)>;
  // child is the content model inside its outer parentheses (content type 3), else empty.
  using TElementEvent =
      std::function<void(std::u16string_view name, std::u16string_view child, TAXDTDElementContentType contentType,
                         TAXDTDElementOccurrence occurrence, int line, int column, bool& canContinue)>;
  using TAttributeEvent = std::function<void(std::u16string_view element, std::u16string_view name,
                                             TAXDTDAttributeType type, TAXDTDAttributeDefault attributeDefault,
                                             std::u16string_view enumValues, std::u16string_view defaultValue,
                                             char16_t delimiter, int line, int column, bool& canContinue)>;
  using TEntityEvent = std::function<void(std::u16string_view name, std::u16string_view data, char16_t delimiter,
                                          int line, int column, bool& canContinue)>;
  using TNotationEvent = std::function<void(std::u16string_view name, std::u16string_view publicId,
                                            std::u16string_view systemId, int line, int column, bool& canContinue)>;

  // With it a second declaration of one element is refused.
  bool RefuseDuplicateElements = false;

  // 0 success, 1 a handler stopped, else a failure kind; positions are relative to the subset.
  int Parse(std::u16string_view subset, TAXDTDErrorInfo& error);

  TCommentEvent OnComment;
  TElementEvent OnElement;
  TAttributeEvent OnAttribute;
  TEntityEvent OnEntity;
  // Never raised by this parser: NOTATION declarations are refused.
  TNotationEvent OnNotation;

private:
  TAXSaxContentParser content_;
};

}  // namespace qx
