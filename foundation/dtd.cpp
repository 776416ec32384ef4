/*
 * Reads a DOCTYPE's internal subset in one pass and reports its comments and its element,
 * attribute and entity declarations through callbacks. TAXSaxDTDParser::Parse builds a
 * SubsetReader, whose Run loop passes control to Declaration and on to the method for the keyword,
 * which checks the syntax before it raises an event. A model other than a lone #PCDATA goes
 * through TAXSaxContentParser, where ContentReader builds a tree of TAXElementContentNode. Both
 * readers return 0 or a failure kind and stop at the first failure. Names and values reach the
 * callbacks as views into the subset text, so a handler that keeps them must copy them.
 */
#include "foundation/dtd.h"

#include <algorithm>
#include <unordered_set>

#include "foundation/widestrings.h"

namespace qx {

// ---------------------------------------------------------------------------
// Keywords

std::u16string_view OccurrenceText(TAXDTDElementOccurrence occurrence) {
  switch (occurrence) {
    case ocOptional: return u"?";
    case ocZeroOrMore: return u"*";
    case ocOneOrMore: return u"+";
    default: return u"";
  }
}

// Every other character gives ocOnce, so the result alone can't tell whether ch was an occurrence
// character. The readers below test IsOccurrenceChar before they consume one.
TAXDTDElementOccurrence OccurrenceFromChar(char16_t ch) {
  switch (ch) {
    case u'?': return ocOptional;
    case u'*': return ocZeroOrMore;
    case u'+': return ocOneOrMore;
    default: return ocOnce;
  }
}

namespace {
// Both tables are indexed by the enum value, so their order must follow the enums in the header,
// and a new enumerator needs an entry at the same position.
const std::u16string_view kAttributeTypeTexts[] = {u"",       u"CDATA",    u"",         u"ID",
                                                   u"IDREF",  u"IDREFS",   u"NMTOKEN",  u"NMTOKENS",
                                                   u"ENTITY", u"ENTITIES", u"NOTATION", u"xml:"};
const std::u16string_view kAttributeDefaultTexts[] = {u"#IMPLIED", u"#REQUIRED", u"#FIXED", u""};
}  // namespace

TAXDTDAttributeType AttributeTypeFromText(std::u16string_view text) {
  // The loop starts after atUnknown and skips atEnumeration, because neither has a keyword; an
  // enumeration is known by its parentheses instead.
  for (int i = atCData; i <= atXml; ++i)
    if (i != atEnumeration && text == kAttributeTypeTexts[i]) return static_cast<TAXDTDAttributeType>(i);
  // "(a|b)" is an enumeration and "()" is unknown. What stands between the parentheses is not
  // examined here.
  if (text.size() > 2 && text.front() == u'(' && text.back() == u')') return atEnumeration;
  return atUnknown;
}

std::u16string_view AttributeTypeText(TAXDTDAttributeType type) {
  // The range test keeps a value cast from some other integer from indexing outside the table.
  if (type < atUnknown || type > atXml) return u"";
  return kAttributeTypeTexts[type];
}

TAXDTDAttributeDefault AttributeDefaultFromText(std::u16string_view text) {
  for (int i = adImplied; i <= adFixed; ++i)
    if (text == kAttributeDefaultTexts[i]) return static_cast<TAXDTDAttributeDefault>(i);
  // adValue also stands for a keyword that is not recognised. AttList calls this only for text
  // that starts with "#", and so treats adValue as an error there.
  return adValue;
}

std::u16string_view AttributeDefaultText(TAXDTDAttributeDefault kind) {
  if (kind < adImplied || kind > adValue) return u"";
  return kAttributeDefaultTexts[kind];
}

// ---------------------------------------------------------------------------
// TAXElementContentNode

// Frees the subtree from a list of its own rather than by recursion, so that a
// tree built deeper than the parser allows cannot overflow the stack.
TAXElementContentNode::~TAXElementContentNode() {
  std::vector<std::unique_ptr<TAXElementContentNode>> pending = std::move(children_);
  while (!pending.empty()) {
    std::unique_ptr<TAXElementContentNode> node = std::move(pending.back());
    pending.pop_back();
    // The children leave the node before it goes out of scope, so its own destructor finds an
    // empty list and the destructors never nest more than one level.
    for (auto& c : node->children_) pending.push_back(std::move(c));
    node->children_.clear();
    node->parent_ = nullptr;
  }
}

TAXElementContentNode* TAXElementContentNode::Child(int index) const {
  return index >= 0 && index < ChildCount() ? children_[index].get() : nullptr;
}

// The node takes ownership and the returned pointer is only borrowed. It stays valid while further
// children are added, since the vector moves the owning pointers and not the nodes, and ends when
// the child is removed or the tree is cleared.
TAXElementContentNode* TAXElementContentNode::AddChild(std::unique_ptr<TAXElementContentNode> child) {
  if (!child) return nullptr;
  child->parent_ = this;
  children_.push_back(std::move(child));
  return children_.back().get();
}

TAXElementContentNode* TAXElementContentNode::AddChild(std::u16string_view name) {
  return AddChild(std::make_unique<TAXElementContentNode>(name));
}

// Looks by address among the direct children only, not deeper in the tree. After true, the pointer
// passed in no longer refers to a live node.
bool TAXElementContentNode::RemoveChild(TAXElementContentNode* child) {
  auto it = std::find_if(children_.begin(), children_.end(), [&](const auto& p) { return p.get() == child; });
  if (it == children_.end()) return false;
  children_.erase(it);
  return true;
}

void TAXElementContentNode::SetParent(std::unique_ptr<TAXElementContentNode> node, TAXElementContentNode* parent) {
  // The argument is held by value, so with a null parent the node and its subtree are freed on
  // return.
  if (node && parent) parent->AddChild(std::move(node));
}

// Name, Occurrence and Grouped keep their values; a caller that reuses the node has to set those
// itself.
void TAXElementContentNode::Clear() {
  children_.clear();
  Separator = 0;
}

// Works depth first, each child writing its own text. The model "a,(b|c)*" comes back as "a, (b |
// c)*": the root is not Grouped, so it adds neither parentheses nor an occurrence, while the inner
// group adds both.
std::u16string TAXElementContentNode::ModelText() const {
  std::u16string out;
  if (children_.empty() && !Name.empty()) {
    out = Name;
  } else {
    if (Grouped) out += u'(';
    for (std::size_t i = 0; i < children_.size(); ++i) {
      // A separator that is still 0 is written as a comma.
      if (i) out += Separator == u'|' ? u" | " : u", ";
      out += children_[i]->ModelText();
    }
    if (Grouped) out += u')';
  }
  if (Grouped) out += OccurrenceText(Occurrence);
  return out;
}

// Appends without emptying names first, and repeats a name that occurs twice. The views point into
// the nodes' Name strings, so they last only as long as the tree is left unchanged.
void TAXElementContentNode::CollectNames(std::vector<std::u16string_view>& names) const {
  if (children_.empty()) {
    if (!Name.empty() && Name != u"#PCDATA") names.push_back(Name);
    return;
  }
  for (const auto& c : children_) c->CollectNames(names);
}

// ---------------------------------------------------------------------------
// Content models

namespace {

bool IsOccurrenceChar(char16_t c) {
  return c == u'?' || c == u'*' || c == u'+';
}

// Name characters end at white space, separators, parentheses and occurrence characters.
bool EndsContentName(char16_t c) {
  return IsWhiteW(c) || c == u',' || c == u'|' || c == u'(' || c == u')' || IsOccurrenceChar(c);
}

// Recursive descent over one model. All levels of Group share a single cursor, so a nested call
// continues where its caller stopped and the caller resumes after the nested ")". A failure is
// recorded once, where it is found, and its kind is passed up unchanged.
class ContentReader {
public:
  ContentReader(std::u16string_view text, TAXDTDErrorInfo& error) : cur_(text), error_(error) {}

  // Reads the items of one group up to its ")" (or the end of the text at the
  // outermost level); level is the group's depth in parentheses.
  int Group(TAXElementContentNode& group, bool outermost, int level) {
    bool first = true;
    bool mixed = false;
    cur_.SkipWhite();
    if (!outermost && cur_.Peek() == u')') {
      cur_.Read();
      return Fail(dtfInvalidElementName, u"()");
    }
    // An empty or blank model is reported as "()", since the outer parentheses are not part of the
    // text read here.
    if (outermost && cur_.AtEnd()) return Fail(dtfInvalidElementName, u"()");
    while (true) {
      cur_.SkipWhite();
      if (cur_.AtEnd()) {
        if (outermost && !first) return 0;
        return Expect(u')');
      }
      char16_t c = cur_.Peek();
      if (c == u'(') {
        // Once #PCDATA has been read, only names may follow, so a nested group is refused.
        if (mixed) {
          cur_.Read();
          return Fail(dtfInvalidNameStart, u"(");
        }
        cur_.Read();
        // level is the depth of the group being read, so the one just opened would be level + 1.
        // At the limit of 256, a group at depth 256 is still read and one at depth 257 is refused
        // before the recursion.
        if (level >= DTD_MAX_GROUP_DEPTH) return Fail(dtfTooDeep, u"(");
        // The subgroup is attached only after it has been read completely; on a failure the unique
        // pointer frees it.
        auto sub = std::make_unique<TAXElementContentNode>();
        int r = Group(*sub, false, level + 1);
        if (r) return r;
        ReadOccurrence(*sub);
        group.AddChild(std::move(sub));
      } else if (c == u'#') {
        // #PCDATA must be the first item and must end there, so "#PCDATAx" is refused. The Left()
        // test comes first because Peek(7) needs an eighth character.
        if (!cur_.LookingAt(u"#PCDATA") || !first || (cur_.Left() > 7 && !EndsContentName(cur_.Peek(7)))) {
          cur_.Read();
          return Fail(dtfInvalidNameStart, u"#");
        }
        cur_.Advance(7);
        mixed = true;
        auto* leaf = group.AddChild(u"#PCDATA");
        ReadOccurrence(*leaf);
      } else {
        std::size_t from = cur_.pos;
        // The character is consumed before it is judged, so that a failure reports its column and
        // not the one before.
        cur_.Read();
        if (!IsXmlNameCharW(c, 1)) return Fail(dtfInvalidNameStart, std::u16string(1, c));
        while (!cur_.AtEnd() && !EndsContentName(cur_.Peek())) cur_.Read();
        std::u16string_view name = cur_.text.substr(from, cur_.pos - from);
        if (!IsXmlNameW(name)) return Fail(dtfInvalidElementName, name);
        // The occurrence character must touch the name. In "a *" the "*" is met after the white
        // space, where only a separator or ")" may stand, and fails as an invalid character.
        ReadOccurrence(*group.AddChild(name));
      }
      first = false;
      cur_.SkipWhite();
      if (cur_.AtEnd()) {
        if (outermost) break;
        return Expect(u')');
      }
      c = cur_.Peek();
      // At the outermost level nothing in this text opened the group, so a ")" is an error; in a
      // nested group it ends the loop.
      if (c == u')') {
        if (outermost) {
          cur_.Read();
          return Fail(dtfInvalidChar, u")");
        }
        cur_.Read();
        break;
      }
      if (c == u',' || c == u'|') {
        cur_.Read();
        if (mixed && c != u'|') return Fail(dtfInvalidChar, std::u16string(1, c), u'|');
        // The first separator fixes the one for the whole group. "a,b|c" fails at the "|" with ","
        // as the expected character, while "a,(b|c)" passes because the inner group has its own.
        if (group.Separator && group.Separator != c) return Fail(dtfInvalidChar, std::u16string(1, c), group.Separator);
        group.Separator = c;
        cur_.SkipWhite();
        // A separator must be followed by another item, which refuses "a,", "a,,b" and "(a|)". It
        // also means that the next round of the loop starts on a character.
        if (cur_.AtEnd() || cur_.Peek() == u')' || cur_.Peek() == u',' || cur_.Peek() == u'|') {
          if (!cur_.AtEnd()) cur_.Read();
          return Fail(dtfNameExpected, {});
        }
        continue;
      }
      // Two items with no separator between them.
      cur_.Read();
      return Fail(dtfInvalidChar, std::u16string(1, c), group.Separator ? group.Separator : u',');
    }
    // A nested group keeps its own separator; leaves take the one they stand between.
    for (int i = 0; i < group.ChildCount(); ++i)
      if (group.Child(i)->ChildCount() == 0) group.Child(i)->Separator = group.Separator;
    return 0;
  }

private:
  // Takes one character at most, so in "a?*" the "*" is left over and refused as an invalid
  // character.
  void ReadOccurrence(TAXElementContentNode& node) {
    if (!cur_.AtEnd() && IsOccurrenceChar(cur_.Peek())) node.Occurrence = OccurrenceFromChar(cur_.Read());
  }
  // The position is that of the last character consumed. This is why callers usually read the
  // offending character before they fail.
  int Fail(int kind, std::u16string_view text, char16_t expected = 0) {
    error_.Line = cur_.line;
    error_.Column = cur_.column;
    error_.Text.assign(text);
    error_.Expected = expected;
    return kind;
  }
  int Expect(char16_t c) { return Fail(dtfCharExpected, std::u16string(1, c), c); }

  TWideTextCursor cur_;
  TAXDTDErrorInfo& error_;
};

}  // namespace

int TAXSaxContentParser::Parse(std::u16string_view model, TAXElementContentNode& root, int nestingLevel,
                               TAXDTDErrorInfo& error) {
  // The model comes without its outer parentheses, so the root is marked as not Grouped and
  // ModelText gives the text back without them. A level below 1 counts as 1.
  root.Clear();
  root.Grouped = false;
  ContentReader reader(model, error);
  int r = reader.Group(root, true, nestingLevel < 1 ? 1 : nestingLevel);
  // A caller never sees half a tree: after a failure the root has no children.
  if (r) root.Clear();
  return r;
}

// ---------------------------------------------------------------------------
// The subset parser

namespace {

// Lives for one Parse call. Each declaration method starts just after the keyword and its white
// space, ends after the closing ">", and returns 0 to let Run go on.
class SubsetReader {
public:
  SubsetReader(TAXSaxDTDParser& owner, TAXSaxContentParser& content, std::u16string_view text, TAXDTDErrorInfo& error)
      : owner_(owner), content_(content), cur_(text), error_(error) {}

  int Run() {
    while (true) {
      cur_.SkipWhite();
      if (cur_.AtEnd()) return 0;
      // The cursor's column is that of the last character read, so the "<" about to be read is one
      // further.
      int line = cur_.line, column = cur_.column + 1;
      char16_t c = cur_.Read();
      if (c != u'<') return Fail(dtfInvalidChar, std::u16string(1, c));
      if (cur_.AtEnd()) return Expect(u'!');
      if (cur_.Peek() != u'!') {
        cur_.Read();
        return Fail(dtfElementInDTD, u"<");
      }
      int r = Declaration(line, column);
      if (r) return r;
    }
  }

private:
  int Fail(int kind, std::u16string_view text, char16_t expected = 0) {
    error_.Line = cur_.line;
    error_.Column = cur_.column;
    error_.Text.assign(text);
    error_.Expected = expected;
    return kind;
  }
  int Expect(char16_t c) { return Fail(dtfCharExpected, std::u16string(1, c), c); }
  bool Stopped(bool canContinue) const { return !canContinue; }

  // After "<": the keyword starts with "!".
  int Declaration(int line, int column) {
    std::size_t from = cur_.pos;
    while (!cur_.AtEnd()) {
      char16_t c = cur_.Peek();
      if (IsWhiteW(c) || c == u'>') break;
      cur_.Read();
      // The comment opening is tested after every character because its text may follow without
      // white space: "<!--x" must not be taken as a keyword "!--x".
      if (cur_.pos - from == 3 && cur_.text.substr(from, 3) == u"!--") return Comment(line, column);
    }
    std::u16string_view keyword = cur_.text.substr(from, cur_.pos - from);
    bool known = keyword == u"!ELEMENT" || keyword == u"!ATTLIST" || keyword == u"!ENTITY";
    // When the text ends here, a known keyword lacks only its ">", while any other keyword is
    // itself the error.
    if (cur_.AtEnd()) return known ? Expect(u'>') : Fail(dtfInvalidDeclaration, keyword);
    if (!known) {
      cur_.Read();
      return Fail(dtfInvalidDeclaration, keyword);
    }
    if (cur_.Peek() == u'>') {
      cur_.Read();
      return Fail(dtfSpaceRequired, keyword);
    }
    cur_.SkipWhite();
    if (keyword == u"!ELEMENT") return Element(line, column);
    if (keyword == u"!ATTLIST") return AttList(line, column);
    return Entity(line, column);
  }

  int Comment(int line, int column) {
    // The first "--" has to be the end of the comment. In "<!--a--b-->" it is found after "a", and
    // the "b" where ">" must stand gives dtfDoubleHyphenInComment.
    std::size_t end = cur_.text.find(u"--", cur_.pos);
    if (end == std::u16string_view::npos) {
      // Moves to the end of the text so that the error position is the end and not the start of
      // the comment.
      cur_.Advance(cur_.Left());
      return Fail(dtfUnclosedComment, {});
    }
    std::u16string_view body = cur_.text.substr(cur_.pos, end - cur_.pos);
    cur_.Advance(end - cur_.pos + 2);
    if (cur_.AtEnd()) return Expect(u'>');
    if (cur_.Read() != u'>') return Fail(dtfDoubleHyphenInComment, u"--");
    // go starts as true, so parsing continues when no handler is set or the handler leaves it
    // alone. A stop returns dtfStopped without filling in the error.
    bool go = true;
    if (owner_.OnComment) owner_.OnComment(body, line, column, go);
    return go ? 0 : dtfStopped;
  }

  // A name up to white space, ">" or one of stops.
  std::u16string_view Name(std::u16string_view stops = {}) {
    // Only finds where the name ends; the text may be empty or malformed, and callers check it
    // themselves.
    std::size_t from = cur_.pos;
    while (!cur_.AtEnd()) {
      char16_t c = cur_.Peek();
      if (IsWhiteW(c) || c == u'>' || IsWideCharIn(c, stops)) break;
      cur_.Read();
    }
    return cur_.text.substr(from, cur_.pos - from);
  }

  int EndOfDeclaration() {
    cur_.SkipWhite();
    if (cur_.AtEnd()) return Expect(u'>');
    if (cur_.Read() != u'>') return Expect(u'>');
    return 0;
  }

  int Element(int line, int column) {
    // Stopping at "(" lets "<!ELEMENT a(b)>" give the name "a" although no white space follows it.
    std::u16string_view name = Name(u"(");
    if (cur_.AtEnd()) return Expect(u'>');
    if (!IsXmlNameW(name)) return Fail(dtfInvalidElementName, name);
    // Names are recorded only while the option is on. insert both tests and records, so the second
    // declaration of a name fails before its content is read.
    if (owner_.RefuseDuplicateElements && !declared_.insert(std::u16string(name)).second)
      return Fail(dtfDuplicateElement, name);
    cur_.SkipWhite();
    if (cur_.AtEnd()) return Expect(u'>');
    TAXDTDElementContentType type;
    TAXDTDElementOccurrence occurrence = ocOnce;
    std::u16string_view child;
    if (cur_.Peek() != u'(') {
      std::u16string_view keyword = Name();
      if (keyword == u"ANY")
        type = ctAny;
      else if (keyword == u"EMPTY")
        type = ctEmpty;
      else
        return Fail(dtfInvalidContentModel, keyword);
      int r = EndOfDeclaration();
      if (r) return r;
    } else {
      cur_.Read();
      // Taken just after the "(", these are the base for turning positions inside the model into
      // positions in the subset.
      int modelLine = cur_.line, modelColumn = cur_.column;
      std::size_t from = cur_.pos;
      // Counts parentheses only to find the matching one: for "(a,(b|c))" depth goes 1, 2, 1, 0.
      // The grammar inside is checked afterwards.
      int depth = 1;
      while (depth > 0) {
        if (cur_.AtEnd()) return Expect(u')');
        char16_t c = cur_.Read();
        if (c == u'(')
          ++depth;
        else if (c == u')')
          --depth;
      }
      std::u16string_view model = cur_.text.substr(from, cur_.pos - 1 - from);
      if (!cur_.AtEnd() && IsOccurrenceChar(cur_.Peek())) occurrence = OccurrenceFromChar(cur_.Read());
      int r = EndOfDeclaration();
      if (r) return r;
      // Only a lone #PCDATA gives ctMixed, with an empty child. "#PCDATA | b" goes through the
      // content parser and is reported as ctChildren with its text.
      if (TrimViewW(model) == u"#PCDATA") {
        type = ctMixed;
      } else {
        // The tree serves only to validate the model and is dropped; the handler receives the
        // model's text.
        TAXElementContentNode scratch;
        TAXDTDErrorInfo inner;
        r = content_.Parse(model, scratch, 1, inner);
        if (r) {
          // Positions of the model are relative to the character after its "(".
          error_ = inner;
          if (inner.Line == 1) {
            error_.Line = modelLine;
            error_.Column = modelColumn + inner.Column;
          } else {
            error_.Line = modelLine + inner.Line - 1;
          }
          return r;
        }
        type = ctChildren;
        child = model;
      }
    }
    bool go = true;
    if (owner_.OnElement) owner_.OnElement(name, child, type, occurrence, line, column, go);
    return go ? 0 : dtfStopped;
  }

  // A quoted literal at the cursor; the cursor ends after the closing quote.
  int Literal(std::u16string_view& value, char16_t& quote, int noQuoteKind) {
    if (cur_.AtEnd()) return Expect(u'"');
    char16_t c = cur_.Peek();
    if (c != u'"' && c != u'\'') {
      cur_.Read();
      return Fail(noQuoteKind, std::u16string(1, c), u'"');
    }
    quote = cur_.Read();
    // Only the quote that opened the literal closes it, so the other kind may appear inside. The
    // value is passed on as written, with no references expanded.
    std::size_t end = cur_.text.find(quote, cur_.pos);
    if (end == std::u16string_view::npos) {
      cur_.Advance(cur_.Left());
      return Expect(u'"');
    }
    value = cur_.text.substr(cur_.pos, end - cur_.pos);
    cur_.Advance(end - cur_.pos + 1);
    return 0;
  }

  // Raises one event per attribute as soon as it is read, so attributes before a faulty one have
  // already been reported. A list with no attributes succeeds without an event.
  int AttList(int line, int column) {
    std::u16string_view element = Name();
    if (cur_.AtEnd()) return Expect(u'>');
    if (!IsXmlNameW(element)) return Fail(dtfInvalidElementName, element);
    while (true) {
      cur_.SkipWhite();
      if (cur_.AtEnd()) return Expect(u'>');
      if (cur_.Peek() == u'>') {
        cur_.Read();
        return 0;
      }
      int attrLine = cur_.line, attrColumn = cur_.column + 1;
      std::u16string_view name = Name();
      if (!IsXmlNameW(name)) return Fail(dtfInvalidElementName, name);
      if (cur_.AtEnd()) return Expect(u' ');
      if (!cur_.SkipWhite()) return Fail(dtfSpaceRequired, name);
      if (cur_.AtEnd()) return Expect(u' ');
      std::u16string_view typeText, enumValues;
      if (cur_.Peek() == u'(') {
        std::size_t from = cur_.pos;
        // The list ends at the first ")". typeText keeps the parentheses because
        // AttributeTypeFromText recognises an enumeration by them; enumValues is the trimmed
        // inside, not split or checked.
        std::size_t end = cur_.text.find(u')', from);
        if (end == std::u16string_view::npos) {
          cur_.Advance(cur_.Left());
          return Expect(u')');
        }
        cur_.Advance(end + 1 - from);
        typeText = cur_.text.substr(from, end + 1 - from);
        enumValues = TrimViewW(typeText.substr(1, typeText.size() - 2));
      } else {
        typeText = Name();
      }
      TAXDTDAttributeType type = AttributeTypeFromText(typeText);
      if (type == atUnknown) return Fail(dtfInvalidAttributeType, typeText);
      // NOTATION is the one keyword followed by a list of its own. For "(gif)" the offsets below
      // leave out both parentheses and give "gif".
      if (type == atNotation) {
        cur_.SkipWhite();
        if (cur_.Peek() != u'(') {
          if (!cur_.AtEnd()) cur_.Read();
          return Fail(dtfInvalidAttributeType, typeText);
        }
        std::size_t from = cur_.pos;
        std::size_t end = cur_.text.find(u')', from);
        if (end == std::u16string_view::npos) {
          cur_.Advance(cur_.Left());
          return Expect(u')');
        }
        cur_.Advance(end + 1 - from);
        enumValues = TrimViewW(cur_.text.substr(from + 1, end - from - 1));
      }
      if (cur_.AtEnd()) return Expect(u' ');
      if (!cur_.SkipWhite()) {
        cur_.Read();
        return Fail(dtfSpaceRequired, typeText);
      }
      if (cur_.AtEnd()) return Expect(u' ');
      // These values stand for a plain quoted default. For #IMPLIED and #REQUIRED the value stays
      // empty and the delimiter stays a double quote.
      TAXDTDAttributeDefault kind = adValue;
      std::u16string_view value;
      char16_t quote = u'"';
      if (cur_.Peek() == u'#') {
        std::u16string_view keyword = Name();
        kind = AttributeDefaultFromText(keyword);
        if (kind == adValue) return Fail(dtfInvalidAttributeDefault, keyword);
        if (kind == adFixed) {
          if (cur_.AtEnd()) return Expect(u' ');
          if (!cur_.SkipWhite()) {
            cur_.Read();
            return Fail(dtfSpaceRequired, keyword);
          }
          int r = Literal(value, quote, dtfQuoteExpected);
          if (r) return r;
        }
      } else {
        int r = Literal(value, quote, dtfQuoteExpected);
        if (r) return r;
      }
      // Refuses a default that runs straight into the next attribute name, as in "x"b.
      if (!cur_.AtEnd() && !IsWhiteW(cur_.Peek()) && cur_.Peek() != u'>') {
        cur_.Read();
        return Fail(dtfSpaceRequired, {});
      }
      bool go = true;
      if (owner_.OnAttribute)
        owner_.OnAttribute(element, name, type, kind,
                           (type == atEnumeration || type == atNotation) ? enumValues : std::u16string_view(), value,
                           quote, attrLine, attrColumn, go);
      if (!go) return dtfStopped;
      (void)line;
      (void)column;
    }
  }

  int Entity(int line, int column) {
    std::u16string_view name = Name();
    if (cur_.AtEnd()) return Expect(u'>');
    if (!IsXmlNameW(name)) return Fail(dtfInvalidElementName, name);
    cur_.SkipWhite();
    if (cur_.AtEnd()) return Expect(u'"');
    char16_t c = cur_.Peek();
    // Only a quoted value is accepted, so a name followed by SYSTEM or PUBLIC fails at the first
    // letter of that word.
    if (c != u'"' && c != u'\'') {
      cur_.Read();
      return Fail(dtfInvalidExternalID, std::u16string(1, c), u'"');
    }
    char16_t quote = cur_.Read();
    std::size_t from = cur_.pos;
    while (true) {
      if (cur_.AtEnd()) return Expect(u'"');
      char16_t v = cur_.Read();
      if (v == quote) break;
      // A ">" met before the closing quote is taken as a sign that the quote is missing, and the
      // opening quote is reported as the expected character.
      if (v == u'>') return Expect(quote);
    }
    std::u16string_view value = cur_.text.substr(from, cur_.pos - 1 - from);
    int r = EndOfDeclaration();
    if (r) return r;
    bool go = true;
    if (owner_.OnEntity) owner_.OnEntity(name, value, quote, line, column, go);
    return go ? 0 : dtfStopped;
  }

  TAXSaxDTDParser& owner_;
  TAXSaxContentParser& content_;
  TWideTextCursor cur_;
  TAXDTDErrorInfo& error_;
  // Holds its own copies of the names and ends with the reader, so duplicates are found within one
  // subset and not across calls.
  std::unordered_set<std::u16string> declared_;
};

}  // namespace

// Clears what an earlier call left in error, so after success or a stop by a handler it holds the
// default values.
int TAXSaxDTDParser::Parse(std::u16string_view subset, TAXDTDErrorInfo& error) {
  error = TAXDTDErrorInfo();
  SubsetReader reader(*this, content_, subset, error);
  return reader.Run();
}

}  // namespace qx
