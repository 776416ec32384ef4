/*
 * Builds, edits and writes out an XML document tree in which elements own their attributes and
 * children, and an item points back to its parent. The editing calls check names and text before
 * they attach an item, while the calls for parsed input skip the name check. Name lookups go
 * through indexes that additions keep current and that removals and renames drop. Writing starts
 * at the document, which puts its top nodes in order and tells each node its neighbours, so that
 * layout does not mix with character data. Saving turns the resulting text into UTF-16 bytes with
 * the low byte first.
 */
#include "foundation/dom.h"

#include <QSaveFile>
#include <QString>
#include <algorithm>
#include <mutex>
#include <unordered_map>

#include "foundation/exceptions.h"
#include "foundation/format.h"
#include "foundation/nativepath.h"
#include "foundation/qtstring.h"
#include "foundation/uiservices.h"

namespace qx {

namespace {

// The writers break lines with CR LF on all platforms; line breaks inside data go out as they are
// stored.
constexpr std::u16string_view kLineBreak = u"\r\n";

// Takes null as well: a missing neighbour at either end of a list counts as something other than
// character data.
bool IsCharData(const TAXDomTreeNode* node) {
  return node && node->Kind() == sxCharData;
}

// A negative count gives an empty string. Indentation relies on this: for a node without a parent
// it asks for indentSize * (0 - 1) blanks.
std::u16string Blanks(int count) {
  return std::u16string(static_cast<std::size_t>(std::max(count, 0)), u' ');
}

const TAXDomDocument* AsDocument(const TAXDomItem* item) {
  return dynamic_cast<const TAXDomDocument*>(item);
}

// Below this many items a look through them is as quick as an index.
constexpr std::size_t kIndexedFrom = 16;

// The first of Items with that name: by a look through a short list, else by
// the index, made from the list when it is first needed.
template <class T, class Items>
T* FindByName(const Items& items, std::unique_ptr<TAXDomNameIndex<T>>& index, std::u16string_view name) {
  // With 15 items the list is looked through; with 16 the first lookup builds the index. An index
  // that already exists is used whatever the length of the list.
  if (!index && items.size() < kIndexedFrom) {
    for (const auto& item : items)
      if (item->Name() == name) return item.get();
    return nullptr;
  }
  if (!index) {
    index = std::make_unique<TAXDomNameIndex<T>>();
    index->reserve(items.size());
    // emplace leaves an existing key alone, so of two items with one name the earlier wins, just
    // as it does in the look through the list.
    for (const auto& item : items) index->emplace(item->Name(), item.get());
  }
  const auto it = index->find(name);
  return it == index->end() ? nullptr : it->second;
}

// Notes an item that has just been added to the items of an index.
template <class T>
void Indexed(std::unique_ptr<TAXDomNameIndex<T>>& index, T* item) {
  // Without an index there is nothing to note, since a later build takes the item from the list.
  // The item therefore has to be in the list before or right when this is called.
  if (index) index->emplace(item->Name(), item);
}

}  // namespace

// ---------------------------------------------------------------------------
// TAXDomItem

namespace {

// The zeros are the answer for an item that has no position.
struct TErrorPosition {
  int line = 0;
  int column = 0;
  char16_t ch = 0;
};

// The error positions of the nodes that have one. Nodes may be made and freed
// on any thread.
struct TErrorPositions {
  // Held around each access to byItem, whichever item is concerned.
  std::mutex lock;
  std::unordered_map<const TAXDomItem*, TErrorPosition> byItem;
};

// The language runs the initialisation of a local static once, even when several threads make the
// first call together.
TErrorPositions& ErrorPositions() {
  static TErrorPositions* positions = new TErrorPositions;  // outlives every node
  return *positions;
}

// The flag spares items without a position the lock and the search. The position is returned by
// value, so that nothing refers into the table after the lock is released.
TErrorPosition ErrorPositionOf(const TAXDomItem* item, bool has) {
  if (!has) return {};
  TErrorPositions& p = ErrorPositions();
  std::lock_guard<std::mutex> hold(p.lock);
  const auto it = p.byItem.find(item);
  return it == p.byItem.end() ? TErrorPosition{} : it->second;
}

}  // namespace

// The table is keyed by address, so the entry has to go with the item; otherwise the table would
// keep dead pointers and grow. Items that never had a position leave without taking the lock,
// which matters when a large tree is freed.
TAXDomItem::~TAXDomItem() {
  if (!hasErrorPosition_) return;
  TErrorPositions& p = ErrorPositions();
  std::lock_guard<std::mutex> hold(p.lock);
  p.byItem.erase(this);
}

int TAXDomItem::ErrorLine() const {
  return ErrorPositionOf(this, hasErrorPosition_).line;
}

int TAXDomItem::ErrorColumn() const {
  return ErrorPositionOf(this, hasErrorPosition_).column;
}

char16_t TAXDomItem::ErrorChar() const {
  return ErrorPositionOf(this, hasErrorPosition_).ch;
}

// A second call replaces the first position. The lock covers the table shared by all items; the
// item's own flag is read by the getters before they take it.
void TAXDomItem::SetErrorPosition(int line, int column, char16_t ch) {
  TErrorPositions& p = ErrorPositions();
  std::lock_guard<std::mutex> hold(p.lock);
  p.byItem[this] = TErrorPosition{line, column, ch};
  hasErrorPosition_ = true;
}

// The check runs before the assignment, so a name it refuses by throwing leaves the old name in
// place.
void TAXDomItem::SetName(std::u16string_view name) {
  CheckName(name);
  name_.Assign(name);
  // The parent may have this item indexed under its old name. In a DTD the call drops the entity
  // and notation indexes, which the next lookup builds again.
  if (kind_ == sxAttribute && parent_) parent_->AttributeRenamed();
}

// Answers by throwing: -904 for an empty name, -901 for a first character that can not start a
// name, -900 for white space or a forbidden character at any place. The name "a b" fails with -900
// because of its blank.
void TAXDomItem::ValidateName(std::u16string_view name, bool allowEmpty) const {
  if (name.empty()) {
    if (allowEmpty) return;
    RaiseError(-904);
  }
  if (IsWideCharIn(name[0], XmlNameStartForbiddenChars)) RaiseError(-901, name);
  for (char16_t c : name)
    if (IsWhiteW(c) || IsWideCharIn(c, XmlNameForbiddenChars)) RaiseError(-900, name);
}

// Counts the parents: a document has level 0, its children 1, their children 2. A detached item
// also has level 0.
int TAXDomItem::Level() const {
  int level = 0;
  for (const TAXDomItem* p = parent_; p; p = p->parent_) ++level;
  return level;
}

// The search starts at the parent, so a document asked for its own owner answers null. RaiseError
// tests for that case separately.
TAXDomDocument* TAXDomItem::OwnerDocument() const {
  for (TAXDomItem* p = parent_; p; p = p->parent_)
    if (auto* d = dynamic_cast<TAXDomDocument*>(p)) return d;
  return nullptr;
}

void TAXDomItem::RaiseError(int code, std::u16string_view offending, char16_t ch) const {
  TAXErrorContext context;
  context.TokenKind = sxAttribute;
  context.Text = ch ? std::u16string(1, ch) : std::u16string(offending);
  std::string message = UniSaxErrorMessage(code, context);
  if (AsDocument(this) || OwnerDocument()) {
    if (!offending.empty()) message = Format("%s%s", message, " " + WideToUtf8(offending));
    throw Exception(message);
  }
  if (code <= -900 && code >= -904) throw Exception(message);
  const TErrorPosition at = ErrorPositionOf(this, hasErrorPosition_);
  throw Exception(Format("%s Line %d, Position %d.", message, at.line, at.column));
}

// ---------------------------------------------------------------------------
// TAXDomAttribute

void TAXDomAttribute::SetValue(std::u16string_view value) {
  // The value is checked against the delimiter in force at this moment. Whoever changes both must
  // set the delimiter first, and a refused value leaves the old one stored.
  CheckValue(value);
  value_.Assign(value);
}

void TAXDomAttribute::CheckValue(std::u16string_view value) const {
  // Only "<", the delimiter and references can be refused.
  const char16_t refusable[3] = {u'<', u'&', delimiter_};
  // A value with none of the three characters can not fail, so it skips the escape parser.
  if (value.find_first_of(std::u16string_view(refusable, 3)) == std::u16string_view::npos) return;
  TAXEscapeParser escapes;
  // The other kind of quote stays allowed: an apostrophe may stand in a value delimited by double
  // quotes, but not in one delimited by apostrophes.
  escapes.Forbidden = std::u16string(u"<") + delimiter_;
  TAXEscapeParser::TFailure f = escapes.Check(value);
  if (f != TAXEscapeParser::efNone)
    RaiseError(EscapeFailureCode(f), value, f == TAXEscapeParser::efForbiddenChar ? escapes.Char : char16_t(0));
}

// An attribute has the level of its element, not one more, and 0 while it is detached.
int TAXDomAttribute::Level() const {
  return Parent() ? Parent()->Level() : 0;
}

// ---------------------------------------------------------------------------
// TAXDomTreeNode

bool TAXDomTreeNode::NeedsLineBreak() const {
  // The answer is no just for the last child of a document, so that the text does not end in an
  // empty line. Detached nodes and nodes inside elements answer yes.
  auto* document = dynamic_cast<const TAXDomDocument*>(Parent());
  return !(document && document->ChildCount() > 0 && document->GetChild(document->ChildCount() - 1) == this);
}

// Searches the parent's children on each call, so walking a long list this way takes quadratic
// time. The writers of elements and documents pass the neighbours along in TAXDomWriteContext
// instead.
TAXDomTreeNode* TAXDomTreeNode::PreviousSibling() const {
  auto* parent = dynamic_cast<const TAXDomElement*>(Parent());
  if (!parent) return nullptr;
  int i = parent->IndexOfChild(this);
  return i > 0 ? parent->GetChild(i - 1) : nullptr;
}

TAXDomTreeNode* TAXDomTreeNode::NextSibling() const {
  auto* parent = dynamic_cast<const TAXDomElement*>(Parent());
  if (!parent) return nullptr;
  int i = parent->IndexOfChild(this);
  // For the last child the index equals the child count, and GetChild answers null for it.
  return i >= 0 ? parent->GetChild(i + 1) : nullptr;
}

// Writes one node by itself. No parent is leading the write here, so the neighbours that decide on
// indents and line breaks are looked up in the tree.
void TAXDomTreeNode::WriteTo(std::u16string& out, int indentSize, bool trimBlank, bool trimAll) const {
  TAXDomWriteContext where;
  where.previous = PreviousSibling();
  where.next = NextSibling();
  where.needsLineBreak = NeedsLineBreak();
  WriteNode(out, indentSize, trimBlank, trimAll, where);
}

// The document level takes no blanks: with an indentSize of 2, a node at level 1 starts at column
// 0 and one at level 3 after 4 blanks.
std::u16string TAXDomTreeNode::Indentation(int indentSize) const {
  return Blanks(indentSize * (Level() - 1));
}

// ---------------------------------------------------------------------------
// Data stores

void TAXDomDataStore::SetData(std::u16string_view text) {
  // CheckData throws on text it refuses, before anything is stored, so the old data survives.
  CheckData(text);
  data_.Assign(text);
}

// Text without a tab is not rebuilt.
void TAXDomDataStore::ExpandTabs(int tabSize) {
  if (Data().find(u'\t') != std::u16string_view::npos) data_.Assign(ExpandTabsW(Data(), tabSize));
}

void TAXDomDataStore::WriteNode(std::u16string& out, int indentSize, bool trimBlank, bool trimAll,
                                const TAXDomWriteContext& where) const {
  // Trimming works on a view and changes the output alone, never the stored data. Trim-all turns "
  // a " into "a"; trim-blank keeps " a " and empties text made up wholly of white space.
  std::u16string_view text = data_;
  if (TrimData) {
    if (trimAll)
      text = TrimViewW(text);
    else if (trimBlank && IsAllWhiteW(text))
      text = {};
  }
  // Blanks written next to character data would be read back as part of it, so the indent is left
  // out after such a neighbour, and the line break below is left out before one.
  if (Indent && !IsCharData(where.previous)) out += Indentation(indentSize);
  out += Prefix();
  out += text;
  out += Suffix();
  if (Indent && !IsCharData(where.next) && where.needsLineBreak) out += kLineBreak;
}

// The sequence would end the section early when the text is read back.
void TAXDomCData::CheckData(std::u16string_view text) const {
  if (text.find(u"]]>") != std::u16string_view::npos) throw Exception("CDATAs can not contain ']]>'.");
}

// XML does not allow two hyphens inside a comment. The exception reaches callers of SetData, while
// TAXDomElement::AddComment turns it into a null result.
void TAXDomComment::CheckData(std::u16string_view text) const {
  if (text.find(u"--") != std::u16string_view::npos) throw Exception("Comment blocks can not contain '--'.");
}

// The blank separates the target from the data, so it is written just when there is data.
std::u16string TAXDomProcessInst::Prefix() const {
  std::u16string p = u"<?" + std::u16string(Name());
  if (!Data().empty()) p += u' ';
  return p;
}

// ---------------------------------------------------------------------------
// TAXDomElement

// Frees the subtree from a list of its own: freeing child by child through the
// destructors would recurse once per level and overflow on a deep tree. The
// list holds the children last first, so that nodes go in document order, the
// order the parser made them in, one address after the next.
TAXDomElement::~TAXDomElement() {
  TList<TAXDomTreeNode> pending;
  pending.reserve(children_.size());
  for (std::size_t i = children_.size(); i-- > 0;) pending.push_back(std::move(children_[i]));
  children_.clear();
  while (!pending.empty()) {
    std::unique_ptr<TAXDomTreeNode> node = std::move(pending.back());
    pending.pop_back();
    // Elements and documents are the nodes of kind sxElement.
    if (node->Kind() == sxElement) {
      // The cast relies on the rule that all nodes of this kind derive from TAXDomElement. Taking
      // the children away here means the node's own destructor finds none and goes no deeper.
      auto* e = static_cast<TAXDomElement*>(node.get());
      for (std::size_t i = e->children_.size(); i-- > 0;) pending.push_back(std::move(e->children_[i]));
      // The emptied slots still hold null pointers. Left in place, the element's destructor would
      // queue them and call Kind() on null.
      e->children_.clear();
    }
  }
  attributes_.clear();
}

void TAXDomElement::CheckNewAttribute(const TAXDomAttribute& attribute) const {
  ValidateName(attribute.Name(), false);
  if (FindAttribute(attribute.Name())) RaiseError(-1021, attribute.Name());
}

// A bad or repeated name and a bad value all throw. The parent is set early for the error message,
// the delimiter comes before the value because the value is checked against it, and the list is
// touched last, so a failure leaves the element as it was.
TAXDomAttribute* TAXDomElement::AddAttribute(std::u16string_view name, std::u16string_view value, char16_t delimiter) {
  ValidateName(name, false);
  if (FindAttribute(name)) RaiseError(-1021, name);
  auto attribute = std::make_unique<TAXDomAttribute>();
  attribute->parent_ = this;
  attribute->StoreName(name);
  attribute->SetDelimiter(delimiter);
  attribute->SetValue(value);
  attributes_.push_back(std::move(attribute));
  Indexed(attributeIndex_, attributes_.back().get());
  return attributes_.back().get();
}

bool TAXDomElement::AddAttributeNode(std::unique_ptr<TAXDomAttribute>&& attribute) {
  return InsertAttribute(std::move(attribute), AttributeCount());
}

bool TAXDomElement::DeleteAttribute(int index) {
  if (index < 0 || index >= AttributeCount()) return false;
  attributes_.erase(attributes_.begin() + index);
  // The index holds bare pointers, one of them now dangling. A later lookup builds it again if the
  // list is still long enough.
  attributeIndex_.reset();
  return true;
}

// Ownership passes to the caller; null means the attribute does not belong to this element.
std::unique_ptr<TAXDomAttribute> TAXDomElement::ExtractAttribute(TAXDomAttribute* attribute) {
  int i = IndexOfAttribute(attribute);
  if (i < 0) return nullptr;
  std::unique_ptr<TAXDomAttribute> out = std::move(attributes_[i]);
  attributes_.erase(attributes_.begin() + i);
  attributeIndex_.reset();
  // From here on a rename of the attribute is no longer reported to this element.
  out->parent_ = nullptr;
  return out;
}

// For null or a foreign attribute the index is -1, which DeleteAttribute refuses with false.
bool TAXDomElement::RemoveAttribute(TAXDomAttribute* attribute) {
  return DeleteAttribute(IndexOfAttribute(attribute));
}

// An index equal to the count appends: with 3 attributes, 0 to 3 are taken. A null pointer or a
// bad index answers false, but a bad or repeated name throws. The caller's pointer is emptied at
// the insertion itself, so after a failed check the caller still owns the attribute.
bool TAXDomElement::InsertAttribute(std::unique_ptr<TAXDomAttribute>&& attribute, int index) {
  if (!attribute || index < 0 || index > AttributeCount()) return false;
  CheckNewAttribute(*attribute);
  attribute->parent_ = this;
  TAXDomAttribute* added = attributes_.insert(attributes_.begin() + index, std::move(attribute))->get();
  Indexed(attributeIndex_, added);
  return true;
}

void TAXDomElement::ClearAttributes() {
  attributeIndex_.reset();
  attributes_.clear();
}

int TAXDomElement::IndexOfAttribute(const TAXDomAttribute* attribute) const {
  if (!attribute) return -1;
  for (std::size_t i = 0; i < attributes_.size(); ++i)
    if (attributes_[i].get() == attribute) return static_cast<int>(i);
  return -1;
}

// A lookup may build the index even on a const element, so two threads reading the same element
// have to be kept apart.
TAXDomAttribute* TAXDomElement::FindAttribute(std::u16string_view name) const {
  return FindByName(attributes_, attributeIndex_, name);
}

TAXDomAttribute* TAXDomElement::GetAttribute(int index) const {
  return index >= 0 && index < AttributeCount() ? attributes_[index].get() : nullptr;
}

bool TAXDomElement::DeleteChild(int index) {
  if (index < 0 || index >= ChildCount()) return false;
  // The child lives on until the return, so its destructor runs when the list has already closed
  // up.
  std::unique_ptr<TAXDomTreeNode> gone = std::move(children_[index]);
  children_.erase(children_.begin() + index);
  return true;
}

// The caller becomes the owner. With its parent cleared, the node can be handed to another
// element; the methods that take a finished node refuse one that still has a parent.
std::unique_ptr<TAXDomTreeNode> TAXDomElement::ExtractChild(TAXDomTreeNode* node) {
  int i = IndexOfChild(node);
  if (i < 0) return nullptr;
  std::unique_ptr<TAXDomTreeNode> out = std::move(children_[i]);
  children_.erase(children_.begin() + i);
  out->parent_ = nullptr;
  return out;
}

bool TAXDomElement::RemoveChild(TAXDomTreeNode* node) {
  return DeleteChild(IndexOfChild(node));
}

// Inserts before an existing child: with 3 children, index 0 to 2 is taken and 3 answers false.
// Appending goes through AddElementNode. When the answer is false the node stays with the caller.
bool TAXDomElement::InsertChild(std::unique_ptr<TAXDomTreeNode>&& node, int index) {
  if (!node || node->Parent() || index < 0 || index >= ChildCount()) return false;
  node->parent_ = this;
  children_.insert(children_.begin() + index, std::move(node));
  return true;
}

int TAXDomElement::IndexOfChild(const TAXDomTreeNode* node) const {
  // The parent test turns away foreign nodes without a search through the list.
  if (!node || node->Parent() != this) return -1;
  for (std::size_t i = 0; i < children_.size(); ++i)
    if (children_[i].get() == node) return static_cast<int>(i);
  return -1;
}

void TAXDomElement::ClearChildren() {
  children_.clear();
}

TAXDomTreeNode* TAXDomElement::GetChild(int index) const {
  return index >= 0 && index < ChildCount() ? children_[index].get() : nullptr;
}

// Does no checks of its own: the node must not be null, and callers have made sure that no other
// element owns it. The returned pointer stays good while this element keeps the node, since the
// list moves pointers and not nodes.
TAXDomTreeNode* TAXDomElement::Append(std::unique_ptr<TAXDomTreeNode> node) {
  node->parent_ = this;
  children_.push_back(std::move(node));
  return children_.back().get();
}

void TAXDomElement::DeleteChildrenOfKind(TAXSxTokenKind kind) {
  // The remaining children keep their order.
  children_.erase(std::remove_if(children_.begin(), children_.end(), [&](const auto& c) { return c->Kind() == kind; }),
                  children_.end());
}

// A refused name gives null and adds nothing, where AddAttribute lets the exception through to its
// caller.
TAXDomElement* TAXDomElement::AddElement(std::u16string_view name) {
  auto element = std::make_unique<TAXDomElement>();
  element->parent_ = this;
  try {
    element->SetName(name);
  } catch (const Exception&) {
    return nullptr;
  }
  element->parent_ = nullptr;
  return static_cast<TAXDomElement*>(Append(std::move(element)));
}

TAXDomElement* TAXDomElement::AppendParsedElement(std::u16string_view name) {
  return static_cast<TAXDomElement*>(Append(NewParsedElement(name)));
}

// The name is stored without CheckName, so the caller answers for its being valid. The element has
// no parent until Append sets one.
std::unique_ptr<TAXDomElement> TAXDomElement::NewParsedElement(std::u16string_view name) {
  auto element = NewParsedNode<TAXDomElement>();
  element->StoreName(name);
  return element;
}

// Makes the attribute without listing it: a lookup does not find it until AddAttributeNode or
// InsertAttribute takes it, and those look for duplicates. The name goes unchecked here, but a bad
// value throws, and the parent is set so that the error finds its document.
std::unique_ptr<TAXDomAttribute> TAXDomElement::NewParsedAttribute(std::u16string_view name, std::u16string_view value,
                                                                   char16_t delimiter) {
  auto attribute = std::make_unique<TAXDomAttribute>();
  attribute->parent_ = this;
  attribute->StoreName(name);
  attribute->SetDelimiter(delimiter);
  attribute->SetValue(value);
  return attribute;
}

// Takes a node of any kind except a document, which can not be nested. A node that already has a
// parent must be extracted first. On false the caller keeps it.
bool TAXDomElement::AddElementNode(std::unique_ptr<TAXDomTreeNode>&& node) {
  if (!node || node->Parent() || dynamic_cast<TAXDomDocument*>(node.get())) return false;
  Append(std::move(node));
  return true;
}

void TAXDomElement::DeleteElements() {
  DeleteChildrenOfKind(sxElement);
}

// Looks at the direct children and answers the first match in document order. There is no index
// for children, so each call is a search through the list.
TAXDomElement* TAXDomElement::FindElement(std::u16string_view name) const {
  for (const auto& c : children_)
    if (c->Kind() == sxElement && c->Name() == name) return static_cast<TAXDomElement*>(c.get());
  return nullptr;
}

// Defines three methods for one kind of data node. The first builds a node from text and answers
// null when the text is refused; the second takes a finished node that has no parent; the third
// removes the children of that kind and leaves deeper levels alone.
#define QX_DOM_ADD_DATA(Method, NodeMethod, DeleteMethod, Type, Kind) \
  Type* TAXDomElement::Method(std::u16string_view text) {             \
    auto node = std::make_unique<Type>();                             \
    node->parent_ = this;                                             \
    try {                                                             \
      node->SetData(text);                                            \
    } catch (const Exception&) {                                      \
      return nullptr;                                                 \
    }                                                                 \
    node->parent_ = nullptr;                                          \
    return static_cast<Type*>(Append(std::move(node)));               \
  }                                                                   \
  bool TAXDomElement::NodeMethod(std::unique_ptr<Type>&& node) {      \
    if (!node || node->Parent()) return false;                        \
    Append(std::move(node));                                          \
    return true;                                                      \
  }                                                                   \
  void TAXDomElement::DeleteMethod() {                                \
    DeleteChildrenOfKind(Kind);                                       \
  }

QX_DOM_ADD_DATA(AddComment, AddCommentNode, DeleteComments, TAXDomComment, sxComment)
QX_DOM_ADD_DATA(AddCData, AddCDataNode, DeleteCDatas, TAXDomCData, sxCData)
QX_DOM_ADD_DATA(AddCharData, AddCharDataNode, DeleteCharDatas, TAXDomCharData, sxCharData)
#undef QX_DOM_ADD_DATA

TAXDomProcessInst* TAXDomElement::AddProcessingInstruction(std::u16string_view target, std::u16string_view data) {
  // Target and data are checked under the same try, so a fault in either gives null and the
  // element stays unchanged.
  auto node = std::make_unique<TAXDomProcessInst>();
  node->parent_ = this;
  try {
    node->SetName(target);
    node->SetData(data);
  } catch (const Exception&) {
    return nullptr;
  }
  node->parent_ = nullptr;
  return static_cast<TAXDomProcessInst*>(Append(std::move(node)));
}

bool TAXDomElement::AddProcessingInstructionNode(std::unique_ptr<TAXDomProcessInst>&& node) {
  if (!node || node->Parent()) return false;
  Append(std::move(node));
  return true;
}

void TAXDomElement::DeleteProcessingInstructions() {
  DeleteChildrenOfKind(sxProcessingInstruction);
}

void TAXDomElement::ExpandTabs(int tabSize) {
  // Goes down through the children of children as well. Attribute values keep their tabs.
  for (auto& c : children_) c->ExpandTabs(tabSize);
}

void TAXDomElement::Clear() {
  ClearChildren();
  ClearAttributes();
}

void TAXDomElement::WriteNode(std::u16string& out, int indentSize, bool trimBlank, bool trimAll,
                              const TAXDomWriteContext& where) const {
  (void)trimBlank;
  // Worked out once for both the start tag and the end tag, which line up when the content stands
  // on lines of its own.
  const std::u16string indent = Indentation(indentSize);
  if (!IsCharData(where.previous)) out += indent;
  out += u'<';
  out += Name();
  for (const auto& a : attributes_) {
    out += u' ';
    out += a->Name();
    out += u'=';
    out += a->Delimiter();
    // Blank-only values are data, not layout: only an explicit trim-all cuts them.
    out += trimAll ? TrimViewW(a->Value()) : std::u16string_view(a->Value());
    out += a->Delimiter();
  }
  if (children_.empty()) {
    out += u"/>";
  } else {
    out += u'>';
    // Character data at either end of the content stays on the line of its tag. With an indentSize
    // of 2, a top element "a" holding an empty "b" comes out as "<a>", then "  <b/>", then "</a>",
    // on three lines.
    if (!IsCharData(children_.front().get())) out += kLineBreak;
    for (std::size_t i = 0; i < children_.size(); ++i) {
      TAXDomWriteContext child;
      child.previous = i ? children_[i - 1].get() : nullptr;
      child.next = i + 1 < children_.size() ? children_[i + 1].get() : nullptr;
      // The break after the last child is what puts the end tag on a new line.
      child.needsLineBreak = true;
      children_[i]->WriteNode(out, indentSize, trimBlank, trimAll, child);
    }
    if (!IsCharData(children_.back().get())) out += indent;
    out += u"</";
    out += Name();
    out += u'>';
  }
  // The parent decides through needsLineBreak; the document turns it off for its last node.
  if (!IsCharData(where.next) && where.needsLineBreak) out += kLineBreak;
}

// ---------------------------------------------------------------------------
// DTD

TAXDomDTD::~TAXDomDTD() = default;

namespace {

std::u16string CleanId(std::u16string_view id) {
  // Takes off the outer white space and then one quote at each end, so the stored id is bare and
  // the writer can add quotes of its own. The two ends are tested apart, and the second test for
  // emptiness covers an id that was a single quote mark.
  std::u16string_view v = TrimViewW(id);
  if (!v.empty() && (v.front() == u'"' || v.front() == u'\'')) v.remove_prefix(1);
  if (!v.empty() && (v.back() == u'"' || v.back() == u'\'')) v.remove_suffix(1);
  return std::u16string(v);
}

// A literal in double quotes, or single ones when it holds a double quote.
std::u16string Quoted(std::u16string_view text, char16_t quote = 0) {
  if (!quote) quote = text.find(u'"') == std::u16string_view::npos ? u'"' : u'\'';
  std::u16string out(1, quote);
  out += text;
  out += quote;
  return out;
}

}  // namespace

void TAXDomDTD::SetPublicID(std::u16string_view id) {
  publicId_ = CleanId(id);
}
void TAXDomDTD::SetSystemID(std::u16string_view id) {
  systemId_ = CleanId(id);
}

// The declarations are one mixed list, so there is no short look by name as for attributes: the
// first lookup sorts out the items of type T into an index. Of two with the same name the first
// one declared wins.
template <class T>
T* TAXDomDTD::FindDeclaration(std::unique_ptr<TAXDomNameIndex<T>>& index, std::u16string_view name) const {
  if (!index) {
    index = std::make_unique<TAXDomNameIndex<T>>();
    for (const auto& d : declarations_)
      if (auto* t = dynamic_cast<T*>(d.get())) index->emplace(t->Name(), t);
  }
  const auto it = index->find(name);
  return it == index->end() ? nullptr : it->second;
}

// Takes ownership and answers a pointer that stays good until the declaration is deleted. The
// caller has to enter the item in the lookup table of its type.
template <class T>
T* TAXDomDTD::Adopt(std::unique_ptr<T> item) {
  item->parent_ = this;
  T* raw = item.get();
  declarations_.push_back(std::move(item));
  return raw;
}

// A name that is already declared keeps its entry, with created false, and just gets the new
// content type. SetName may throw, but at that point nothing has been added.
TAXDomDTDElement* TAXDomDTD::AddElement(std::u16string_view name, bool& created, TAXDTDElementContentType contentType) {
  created = false;
  TAXDomDTDElement* element = FindElement(name);
  if (!element) {
    auto fresh = std::make_unique<TAXDomDTDElement>();
    fresh->parent_ = this;
    fresh->SetName(name);
    element = Adopt(std::move(fresh));
    // Elements have a map that is kept up to date at once, unlike the entity and notation indexes,
    // which are built on demand.
    elements_[std::u16string(element->Name())] = element;
    created = true;
  }
  element->ContentType = contentType;
  return element;
}

TAXDomDTDElement* TAXDomDTD::FindElement(std::u16string_view name) const {
  auto it = elements_.find(std::u16string(name));
  return it == elements_.end() ? nullptr : it->second;
}

TAXDomDTDEntity* TAXDomDTD::FindEntity(std::u16string_view name) const {
  return FindDeclaration(entities_, name);
}

TAXDomDTDNotation* TAXDomDTD::FindNotation(std::u16string_view name) const {
  return FindDeclaration(notations_, name);
}

// Reached from SetName of a declaration. It does not know which type was renamed, so both indexes
// go.
void TAXDomDTD::AttributeRenamed() {
  entities_.reset();
  notations_.reset();
}

// A new entity is checked in full before it is adopted, so an exception leaves the DTD unchanged.
// For a known name the value and delimiter are replaced and created stays false.
TAXDomDTDEntity* TAXDomDTD::AddEntity(std::u16string_view name, std::u16string_view value, bool& created,
                                      char16_t delimiter) {
  created = false;
  TAXDomDTDEntity* entity = FindEntity(name);
  if (!entity) {
    auto fresh = std::make_unique<TAXDomDTDEntity>();
    fresh->parent_ = this;
    // Named without telling the declarations, which do not hold it yet.
    fresh->CheckName(name);
    fresh->StoreName(name);
    fresh->SetDelimiter(delimiter);
    fresh->SetValue(value);
    entity = Adopt(std::move(fresh));
    Indexed(entities_, entity);
    created = true;
    return entity;
  }
  // The new value has to be checked against the new delimiter, so that is set first. If the value
  // is refused, the old delimiter comes back, because the old value was checked against it and may
  // hold the other kind of quote.
  const char16_t old = entity->Delimiter();
  entity->SetDelimiter(delimiter);
  try {
    entity->SetValue(value);
  } catch (...) {
    entity->SetDelimiter(old);
    throw;
  }
  return entity;
}

TAXDomDTDNotation* TAXDomDTD::AddNotation(std::u16string_view name, std::u16string_view publicId, bool& created,
                                          std::u16string_view systemId) {
  created = false;
  TAXDomDTDNotation* notation = FindNotation(name);
  if (!notation) {
    auto fresh = std::make_unique<TAXDomDTDNotation>();
    fresh->parent_ = this;
    fresh->CheckName(name);
    fresh->StoreName(name);
    notation = Adopt(std::move(fresh));
    Indexed(notations_, notation);
    created = true;
  }
  // Runs for a notation that was already there too: both ids are replaced, and an empty systemId
  // clears the stored one.
  notation->PublicID = CleanId(publicId);
  notation->SystemID = CleanId(systemId);
  return notation;
}

// Throws on text with two hyphens, unlike the method of the same name on an element, which answers
// null.
TAXDomComment* TAXDomDTD::AddComment(std::u16string_view text) {
  auto comment = std::make_unique<TAXDomDTDComment>();
  comment->parent_ = this;
  comment->SetData(text);
  return Adopt(std::move(comment));
}

TAXDomItem* TAXDomDTD::Declaration(int index) const {
  return index >= 0 && index < DeclarationCount() ? declarations_[index].get() : nullptr;
}

bool TAXDomDTD::DeleteDeclaration(int index) {
  if (index < 0 || index >= DeclarationCount()) return false;
  // The map entry goes first, while the declaration it points to is still there to give its name.
  if (auto* e = dynamic_cast<TAXDomDTDElement*>(declarations_[index].get())) elements_.erase(std::u16string(e->Name()));
  declarations_.erase(declarations_.begin() + index);
  entities_.reset();
  notations_.reset();
  return true;
}

void TAXDomDTD::Clear() {
  entities_.reset();
  notations_.reset();
  declarations_.clear();
  elements_.clear();
  // Stored directly, past the check that SetName makes.
  StoreName(u"");
  publicId_.clear();
  systemId_.clear();
}

// Checks one thing: that the names used in content models are declared as elements. A placeholder
// does not count as declared, and the first failure ends the check.
bool TAXDomDTD::Validate() const {
  std::vector<std::u16string_view> names;
  for (const auto& d : declarations_) {
    auto* element = dynamic_cast<const TAXDomDTDElement*>(d.get());
    if (!element) continue;
    // The vector is reused to save allocations, so it has to be emptied for each element.
    names.clear();
    element->Root.CollectNames(names);
    for (std::u16string_view n : names) {
      const TAXDomDTDElement* declared = FindElement(n);
      if (!declared || declared->Placeholder) {
        // The only sign of an undeclared name: nothing is reported.
        MessageBeep();
        return false;
      }
    }
  }
  return true;
}

// Builds one attribute's part of an ATTLIST. Name "a", the enumeration "x|y" and a literal default
// "x" in double quotes give: a (x|y) "x".
std::u16string TAXDomDTDAttribute::DeclarationText() const {
  std::u16string out(Name());
  out += u' ';
  switch (AttributeType) {
    case atUnknown:
    case atCData: out += u"CDATA"; break;
    case atEnumeration: out += EnumValues.empty() ? u"( )" : u"(" + EnumValues + u")"; break;
    case atNotation: out += u"NOTATION (" + EnumValues + u")"; break;
    default: out += AttributeTypeText(AttributeType); break;
  }
  // A plain default has no keyword; its quoted value alone says what it is.
  if (AttributeDefault != adValue) {
    out += u' ';
    out += AttributeDefaultText(AttributeDefault);
  }
  // A fixed or literal default keeps its quotes even when empty; without them the list would not read back.
  if (!Value().empty() || AttributeDefault == adValue || AttributeDefault == adFixed) {
    out += u' ';
    out += Quoted(Value(), Delimiter());
  }
  return out;
}

void TAXDomDTD::WriteNode(std::u16string& out, int indentSize, bool trimBlank, bool trimAll,
                          const TAXDomWriteContext& where) const {
  (void)trimBlank;
  (void)trimAll;
  (void)where;
  // The DTD is a child of the document and so at level 1, which makes this indent empty. The
  // declarations inside are set in by one step.
  const std::u16string indent = Indentation(indentSize);
  const std::u16string inner = Blanks(indentSize);
  out += indent;
  out += u"<!DOCTYPE ";
  out += Name();
  if (!publicId_.empty()) {
    out += u" PUBLIC " + Quoted(publicId_);
    if (!systemId_.empty()) out += u" " + Quoted(systemId_);
  } else if (!systemId_.empty()) {
    out += u" SYSTEM " + Quoted(systemId_);
  }
  if (declarations_.empty()) {
    out += u">";
    out += kLineBreak;
    return;
  }
  out += u" [ ";
  // Goes through the list three times, so entities come first, then notations, then comments and
  // elements in the order they were added. The order written can therefore differ from the order
  // of adding.
  for (const auto& d : declarations_)
    if (auto* e = dynamic_cast<const TAXDomDTDEntity*>(d.get())) {
      out.append(kLineBreak).append(inner).append(u"<!ENTITY ").append(e->Name()).append(u" ");
      out.append(Quoted(e->Value(), e->Delimiter())).append(u">");
    }
  for (const auto& d : declarations_)
    if (auto* n = dynamic_cast<const TAXDomDTDNotation*>(d.get())) {
      out.append(kLineBreak).append(inner).append(u"<!NOTATION ").append(n->Name());
      if (!n->PublicID.empty()) {
        out += u" PUBLIC " + Quoted(n->PublicID, n->Delimiter());
        if (!n->SystemID.empty()) out += u" " + Quoted(n->SystemID, n->Delimiter());
      } else if (!n->SystemID.empty()) {
        out += u" SYSTEM " + Quoted(n->SystemID, n->Delimiter());
      }
      out += u">";
    }
  for (const auto& d : declarations_) {
    if (auto* c = dynamic_cast<const TAXDomComment*>(d.get())) {
      out.append(kLineBreak).append(inner).append(u"<!--").append(c->Data()).append(u"-->");
      continue;
    }
    auto* e = dynamic_cast<const TAXDomDTDElement*>(d.get());
    if (!e) continue;
    // Stays empty when an element of the remaining content types has neither a model nor raw
    // content, and then no ELEMENT line is written for it.
    std::u16string content;
    const std::u16string_view occurrence = OccurrenceText(e->Occurrence);
    switch (e->ContentType) {
      case ctNone:
      case ctMixed: content = u" (#PCDATA)" + std::u16string(occurrence); break;
      case ctAny: content = u" ANY"; break;
      case ctEmpty: content = u" EMPTY"; break;
      default:
        // The parsed model is preferred; the raw text is used when the model has no parts.
        if (e->Root.ChildCount() > 0)
          content = u" (" + e->Root.ModelText() + u")" + std::u16string(occurrence);
        else if (!e->RawContent.empty())
          content = u" (" + e->RawContent + u")" + std::u16string(occurrence);
        break;
    }
    if (!e->Placeholder && !content.empty())
      out.append(kLineBreak).append(inner).append(u"<!ELEMENT ").append(e->Name()).append(content).append(u">");
    // Stands apart from the ELEMENT line, so the attributes of a placeholder are written as well.
    if (e->AttributeCount() > 0) {
      out.append(kLineBreak).append(inner).append(u"<!ATTLIST ").append(e->Name()).append(u" ");
      // A single attribute stays on the ATTLIST line. Several get a line each at twice the indent,
      // 4 blanks for an indentSize of 2.
      if (e->AttributeCount() == 1) {
        out += e->Attribute(0)->DeclarationText();
      } else {
        for (int i = 0; i < e->AttributeCount(); ++i)
          out += std::u16string(kLineBreak) + Blanks(2 * indentSize) + e->Attribute(i)->DeclarationText();
      }
      out += u">";
    }
  }
  out += kLineBreak;
  out += indent;
  out += u"]>";
  out += kLineBreak;
}

TAXDomDTDElement::~TAXDomDTDElement() = default;

// Adding a name again overwrites all its properties and answers the same object. The delimiter is
// set before the default value, which is checked against it.
TAXDomDTDAttribute* TAXDomDTDElement::AddAttribute(std::u16string_view name, std::u16string_view enumValues,
                                                   TAXDTDAttributeDefault defaultKind, TAXDTDAttributeType type,
                                                   std::u16string_view defaultValue, char16_t delimiter) {
  TAXDomDTDAttribute* attribute = FindAttribute(name);
  if (!attribute) {
    auto fresh = std::make_unique<TAXDomDTDAttribute>();
    fresh->parent_ = this;
    // Named without telling this element, which does not hold it yet.
    fresh->CheckName(name);
    fresh->StoreName(name);
    attributes_.push_back(std::move(fresh));
    attribute = attributes_.back().get();
    Indexed(attributeIndex_, attribute);
  }
  attribute->EnumValues.assign(enumValues);
  attribute->AttributeDefault = defaultKind;
  attribute->AttributeType = type;
  attribute->SetDelimiter(delimiter);
  attribute->SetValue(defaultValue);
  return attribute;
}

TAXDomDTDAttribute* TAXDomDTDElement::Attribute(int index) const {
  return index >= 0 && index < AttributeCount() ? attributes_[index].get() : nullptr;
}

TAXDomDTDAttribute* TAXDomDTDElement::FindAttribute(std::u16string_view name) const {
  return FindByName(attributes_, attributeIndex_, name);
}

// ---------------------------------------------------------------------------
// TAXDomDocument

TAXDomDocument::TAXDomDocument() : TAXDomElement(sxElement), dtd_(std::make_unique<TAXDomDTD>()) {
  StoreName(u"DOM");
  // Puts the DTD at level 1 for its indentation and lets errors raised in it find the document.
  dtd_->parent_ = this;
}

TAXDomDocument::~TAXDomDocument() {
  // Frees the children while the DTD and the document's other members still exist; the base
  // destructor would run after those are gone.
  ClearChildren();
}

// Setting the same version again returns before the check. A refused version throws and leaves the
// old one.
void TAXDomDocument::SetVersion(std::u16string_view version) {
  if (version == version_) return;
  if (!IsSupportedVersionW(version)) RaiseError(-1031, version);
  version_.assign(version);
}

void TAXDomDocument::SetEncoding(std::u16string_view encoding) {
  if (encoding == encoding_) return;
  // The first encoding just has to be a known one. Changing from one to another needs both to
  // allow a switch, else it is error -1026. Setting the current encoding again has already
  // returned above, so it passes even for one that can not be switched.
  if (!encoding_.empty()) {
    int from = EncodingIndexW(encoding_), to = EncodingIndexW(encoding);
    if (from < 0 || to < 0 || !AXsxEncodingMap[from].CanSwitch || !AXsxEncodingMap[to].CanSwitch)
      RaiseError(-1026, encoding);
  }
  if (!encoding.empty() && !IsKnownEncodingW(encoding)) RaiseError(-1028, encoding);
  encoding_.assign(encoding);
}

// Throws where the same method of an element would add the text or answer null.
TAXDomCharData* TAXDomDocument::AddCharData(std::u16string_view) {
  throw Exception("Character data at document top is not allowed.");
}

bool TAXDomDocument::AddCharDataNode(std::unique_ptr<TAXDomCharData>&&) {
  throw Exception("Character data at document top is not allowed.");
}

bool TAXDomDocument::AddElementNode(std::unique_ptr<TAXDomTreeNode>&& node) {
  // A finished node can also come in through this general method, so the rule for character data
  // is tested here again. The other conditions are left to the base method.
  if (node && node->Kind() == sxCharData) throw Exception("Character data at document top is not allowed.");
  return TAXDomElement::AddElementNode(std::move(node));
}

void TAXDomDocument::WriteNode(std::u16string& out, int indentSize, bool trimBlank, bool trimAll,
                               const TAXDomWriteContext&) const {
  // The declaration must come first; then the instructions, the DOCTYPE and the rest in order.
  if (!version_.empty() || !encoding_.empty() || Standalone) {
    out += u"<?xml";
    if (!version_.empty()) out += u" version=\"" + version_ + u"\"";
    if (!encoding_.empty()) out += u" encoding=\"" + encoding_ + u"\"";
    if (Standalone) out += u" standalone=\"yes\"";
    out += u"?>";
    out += kLineBreak;
  }
  std::vector<const TAXDomTreeNode*> order;
  // One more than the children, for the DTD.
  order.reserve(static_cast<std::size_t>(ChildCount()) + 1);
  // Instructions move ahead of the DOCTYPE and the elements wherever they stand among the
  // children; within each group the order is kept.
  for (int i = 0; i < ChildCount(); ++i)
    if (GetChild(i)->Kind() == sxProcessingInstruction) order.push_back(GetChild(i));
  if (dtd_->HasContent()) order.push_back(dtd_.get());
  for (int i = 0; i < ChildCount(); ++i)
    if (GetChild(i)->Kind() != sxProcessingInstruction) order.push_back(GetChild(i));
  for (std::size_t i = 0; i < order.size(); ++i) {
    // The neighbours come from the order of writing, not from the child list, since the two can
    // differ. The last node gets no line break, though a DTD in last place still writes its own.
    TAXDomWriteContext where;
    where.previous = i ? order[i - 1] : nullptr;
    where.next = i + 1 < order.size() ? order[i + 1] : nullptr;
    where.needsLineBreak = i + 1 < order.size();
    order[i]->WriteNode(out, indentSize, trimBlank, trimAll, where);
  }
}

std::u16string TAXDomDocument::Text() const {
  std::u16string out;
  // Trim-blank without trim-all: stores that trim lose text made up wholly of white space, and
  // other text keeps its outer blanks.
  WriteNode(out, IndentSize, true, false, {});
  return out;
}

void TAXDomDocument::SaveToFile(const std::string& fileName) {
  // A document without a name takes the first one it is saved under, even if the save then fails.
  // Later saves under another name do not change FileName, and an empty argument means FileName.
  if (FileName.empty() && !fileName.empty()) FileName = fileName;
  const std::string& name = fileName.empty() ? FileName : fileName;
  if (name.empty()) throw Exception("File name can not be blank.");
  const std::u16string text = Text();
  std::string bytes;
  // Two bytes for the byte order mark and two for each UTF-16 unit: a text of 10 units takes 22
  // bytes.
  bytes.reserve(2 + 2 * text.size());
  bytes += "\xFF\xFE";
  // A character outside the basic plane is two units in the text and goes out as these two in
  // turn.
  for (char16_t c : text) {
    bytes += static_cast<char>(c & 0xFF);
    bytes += static_cast<char>(c >> 8);
  }
  // QSaveFile writes to a temporary file and puts it in place at commit, so a failed save leaves
  // an existing file as it was.
  QSaveFile file(ToQString(ToNativePath(name)));
  const bool ok = file.open(QIODevice::WriteOnly) &&
                  file.write(bytes.data(), static_cast<qint64>(bytes.size())) == static_cast<qint64>(bytes.size()) &&
                  file.commit();
  if (!ok)
    throw EFileCreateError(
        Format("Cannot create file \"%s\". %s", ToDisplayPath(name), FromQString(file.errorString())));
}

bool TAXDomDocument::Validate() {
  // The flag is up just while the DTD is checked. The check covers the DTD's own declarations; the
  // elements of the document are not compared with them.
  Validating = true;
  const bool ok = dtd_->Validate();
  Validating = false;
  return ok;
}

}  // namespace qx
