#pragma once
// The in-memory tree the DOM parser builds from a document, which callers walk,
// edit and write back as text. Names are compared exactly. Texts stay as they
// stood in the source: references such as "&amp;" are not replaced, so readers
// unescape values themselves (XmlUnescapeWide).

#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "foundation/domarena.h"
#include "foundation/dtd.h"
#include "foundation/unisax.h"

namespace qx {

class TAXDomDocument;
class TAXDomElement;
class TAXDomTreeNode;

// Items by name, the first of each name; the names are those of the items.
template <class T>
using TAXDomNameIndex = std::unordered_map<std::u16string_view, T*>;

class TAXDomItem {
public:
  virtual ~TAXDomItem();
  TAXDomItem(const TAXDomItem&) = delete;
  TAXDomItem& operator=(const TAXDomItem&) = delete;
  // Nodes come from the DOM's slabs (foundation/domarena.h).
  static void* operator new(std::size_t size) { return DomArenaAllocate(size); }
  static void operator delete(void* block, std::size_t size) noexcept { DomArenaRelease(block, size); }

  std::u16string_view Name() const { return name_; }
  // Checks the name with CheckName, then stores it.
  virtual void SetName(std::u16string_view name);
  virtual void Rename(std::u16string_view name) { SetName(name); }
  // Raises when the name is not a valid XML name (an empty one only when allowed).
  virtual void ValidateName(std::u16string_view name, bool allowEmpty) const;
  virtual void CheckName(std::u16string_view name) const { ValidateName(name, false); }
  // 0 without a parent, else the parent's level plus one (an attribute has its element's level).
  virtual int Level() const;
  // The nearest ancestor that is a document.
  TAXDomDocument* OwnerDocument() const;

  TAXDomItem* Parent() const { return parent_; }
  TAXSxTokenKind Kind() const { return kind_; }

private:
  // The fields are declared largest first and the small ones last, so that a
  // derived class's small fields fill the end of the item's last word: a large
  // document holds millions of items.
  TDomText name_;
  TAXDomItem* parent_ = nullptr;

public:
  // Source position; -1 until the DOM parser sets it.
  int Line = -1;
  int Column = -1;

  // The position and character used in messages of a node without document;
  // 0 until set, and never set here. They are kept outside the node, for the
  // few nodes ever given one.
  int ErrorLine() const;
  int ErrorColumn() const;
  char16_t ErrorChar() const;
  void SetErrorPosition(int line, int column, char16_t ch = 0);

private:
  TAXSxTokenKind kind_;
  bool hasErrorPosition_ = false;

protected:
  explicit TAXDomItem(TAXSxTokenKind kind) : kind_(kind) {}
  // Raises the message of an error code: through the owner document as the code's
  // text and the offending text, else with the error position.
  [[noreturn]] void RaiseError(int code, std::u16string_view offending = {}, char16_t ch = 0) const;
  void StoreName(std::u16string_view name) { name_.Assign(name); }
  // Told when an attribute of this node (or a declaration kept as one) takes another name.
  virtual void AttributeRenamed() {}

private:
  friend class TAXDomElement;
  friend class TAXDomDocument;
  friend class TAXDomDTD;
  friend class TAXDomDTDElement;
};

class TAXDomAttribute : public TAXDomItem {
public:
  TAXDomAttribute() : TAXDomItem(sxAttribute) {}

  std::u16string_view Value() const { return value_; }
  // Checks the value with CheckValue, then stores it.
  void SetValue(std::u16string_view value);
  // Refuses "<", the delimiter and references other than the predefined and numeric ones.
  virtual void CheckValue(std::u16string_view value) const;
  char16_t Delimiter() const { return delimiter_; }
  // A double or a single quote; anything else becomes the double quote.
  void SetDelimiter(char16_t delimiter) { delimiter_ = delimiter == u'\'' ? u'\'' : u'"'; }
  int Level() const override;

protected:
  explicit TAXDomAttribute(TAXSxTokenKind kind) : TAXDomItem(kind) {}

private:
  char16_t delimiter_ = u'"';  // first: it fits in the end of the item
  TDomText value_;
};

// Where a node stands among the nodes written with it.
struct TAXDomWriteContext {
  const TAXDomTreeNode* previous = nullptr;
  const TAXDomTreeNode* next = nullptr;
  bool needsLineBreak = true;
};

// A node that can stand among an element's children.
class TAXDomTreeNode : public TAXDomItem {
public:
  // True unless the node is the last child of a document.
  virtual bool NeedsLineBreak() const;
  virtual void ExpandTabs(int tabSize) = 0;
  // Appends the node as text (CR LF line breaks).
  void WriteTo(std::u16string& out, int indentSize, bool trimBlank, bool trimAll) const;
  virtual void Clear() = 0;
  TAXDomTreeNode* PreviousSibling() const;
  TAXDomTreeNode* NextSibling() const;

  virtual void WriteNode(std::u16string& out, int indentSize, bool trimBlank, bool trimAll,
                         const TAXDomWriteContext& where) const = 0;

protected:
  using TAXDomItem::TAXDomItem;
  std::u16string Indentation(int indentSize) const;
};

class TAXDomDataStore : public TAXDomTreeNode {
public:
  std::u16string_view GetData() const { return data_; }
  std::u16string_view Data() const { return data_; }
  // Checks the text with CheckData, then stores it.
  void SetData(std::u16string_view text);
  virtual void CheckData(std::u16string_view text) const { (void)text; }
  virtual std::u16string Prefix() const { return {}; }
  virtual std::u16string Suffix() const { return {}; }

  bool Indent = true;     // written on a line of its own, indented
  bool TrimData = false;  // white space around the data is cut when written

  void ExpandTabs(int tabSize) override;
  void Clear() override { data_.Clear(); }
  void WriteNode(std::u16string& out, int indentSize, bool trimBlank, bool trimAll,
                 const TAXDomWriteContext& where) const override;

protected:
  using TAXDomTreeNode::TAXDomTreeNode;

private:
  TDomText data_;
};

class TAXDomCData : public TAXDomDataStore {
public:
  TAXDomCData() : TAXDomDataStore(sxCData) {}
  void CheckName(std::u16string_view) const override {}
  void Rename(std::u16string_view) override {}
  void CheckData(std::u16string_view text) const override;
  std::u16string Prefix() const override { return u"<![CDATA["; }
  std::u16string Suffix() const override { return u"]]>"; }
};

class TAXDomComment : public TAXDomDataStore {
public:
  TAXDomComment() : TAXDomDataStore(sxComment) {}
  void CheckName(std::u16string_view) const override {}
  void Rename(std::u16string_view) override {}
  void CheckData(std::u16string_view text) const override;
  std::u16string Prefix() const override { return u"<!--"; }
  std::u16string Suffix() const override { return u"-->"; }
};

// The name is the target, the data the rest.
class TAXDomProcessInst : public TAXDomDataStore {
public:
  TAXDomProcessInst() : TAXDomDataStore(sxProcessingInstruction) {}
  void CheckName(std::u16string_view name) const override { ValidateName(name, true); }
  std::u16string Prefix() const override;
  std::u16string Suffix() const override { return u"?>"; }
};

class TAXDomCharData : public TAXDomDataStore {
public:
  TAXDomCharData() : TAXDomDataStore(sxCharData) {
    Indent = false;
    TrimData = true;
  }
  void CheckName(std::u16string_view) const override {}
  void Rename(std::u16string_view) override {}
};

class TAXDomElement : public TAXDomTreeNode {
public:
  TAXDomElement() : TAXDomTreeNode(sxElement) {}
  ~TAXDomElement() override;

  int AttributeCount() const { return static_cast<int>(attributes_.size()); }
  // Raises for an invalid or duplicate name or a refused value.
  virtual TAXDomAttribute* AddAttribute(std::u16string_view name, std::u16string_view value, char16_t delimiter = u'"');
  // Takes the attribute unless it is refused (then it stays with the caller).
  virtual bool AddAttributeNode(std::unique_ptr<TAXDomAttribute>&& attribute);
  virtual bool DeleteAttribute(int index);
  virtual std::unique_ptr<TAXDomAttribute> ExtractAttribute(TAXDomAttribute* attribute);
  virtual bool RemoveAttribute(TAXDomAttribute* attribute);
  // At 0..AttributeCount.
  virtual bool InsertAttribute(std::unique_ptr<TAXDomAttribute>&& attribute, int index);
  virtual void ClearAttributes();
  virtual int IndexOfAttribute(const TAXDomAttribute* attribute) const;
  virtual TAXDomAttribute* FindAttribute(std::u16string_view name) const;
  TAXDomAttribute* GetAttribute(int index) const;

  int ChildCount() const { return static_cast<int>(children_.size()); }
  virtual bool DeleteChild(int index);
  virtual std::unique_ptr<TAXDomTreeNode> ExtractChild(TAXDomTreeNode* node);
  virtual bool RemoveChild(TAXDomTreeNode* node);
  // At 0..ChildCount-1; appending goes through the Add operations.
  virtual bool InsertChild(std::unique_ptr<TAXDomTreeNode>&& node, int index);
  virtual int IndexOfChild(const TAXDomTreeNode* node) const;
  virtual void ClearChildren();
  TAXDomTreeNode* GetChild(int index) const;

  // The Add operations answer nullptr (and add nothing) when the node cannot be made.
  virtual TAXDomElement* AddElement(std::u16string_view name);
  virtual bool AddElementNode(std::unique_ptr<TAXDomTreeNode>&& node);
  virtual void DeleteElements();
  virtual TAXDomElement* FindElement(std::u16string_view name) const;
  virtual TAXDomComment* AddComment(std::u16string_view text);
  virtual bool AddCommentNode(std::unique_ptr<TAXDomComment>&& node);
  virtual void DeleteComments();
  virtual TAXDomCData* AddCData(std::u16string_view text);
  virtual bool AddCDataNode(std::unique_ptr<TAXDomCData>&& node);
  virtual void DeleteCDatas();
  virtual TAXDomCharData* AddCharData(std::u16string_view text);
  virtual bool AddCharDataNode(std::unique_ptr<TAXDomCharData>&& node);
  virtual void DeleteCharDatas();
  virtual TAXDomProcessInst* AddProcessingInstruction(std::u16string_view target, std::u16string_view data);
  virtual bool AddProcessingInstructionNode(std::unique_ptr<TAXDomProcessInst>&& node);
  virtual void DeleteProcessingInstructions();

  void ExpandTabs(int tabSize) override;
  void Clear() override;
  void WriteNode(std::u16string& out, int indentSize, bool trimBlank, bool trimAll,
                 const TAXDomWriteContext& where) const override;

protected:
  explicit TAXDomElement(TAXSxTokenKind kind) : TAXDomTreeNode(kind) {}
  // Appends without checks; the node is a free one.
  TAXDomTreeNode* Append(std::unique_ptr<TAXDomTreeNode> node);
  void DeleteChildrenOfKind(TAXSxTokenKind kind);
  void CheckNewAttribute(const TAXDomAttribute& attribute) const;
  void AttributeRenamed() override { attributeIndex_.reset(); }

private:
  friend class TAXDomTreeNode;
  friend class TAXDomParser;
  template <class T>
  using TList = TDomList<T>;

  // For the DOM parser, whose SAX parser has already refused bad names and
  // repeated attributes: nodes of this element made without checking their
  // names again, and lists taken in one piece once the start tag or the
  // content is read, so that each list is made once at its size.
  TAXDomElement* AppendParsedElement(std::u16string_view name);
  std::unique_ptr<TAXDomElement> NewParsedElement(std::u16string_view name);
  std::unique_ptr<TAXDomAttribute> NewParsedAttribute(std::u16string_view name, std::u16string_view value,
                                                      char16_t delimiter);
  template <class T>
  std::unique_ptr<T> NewParsedNode() {
    auto node = std::make_unique<T>();
    node->parent_ = this;
    return node;
  }
  template <class T>
  static void TakeParsed(TList<T>& list, std::vector<std::unique_ptr<T>>& from, std::size_t first) {
    list.reserve(list.size() + from.size() - first);
    for (std::size_t i = first; i < from.size(); ++i) list.push_back(std::move(from[i]));
    from.resize(first);
  }

  TList<TAXDomAttribute> attributes_;
  TList<TAXDomTreeNode> children_;
  // The attributes by name, made for an element with many of them when one is
  // first looked for, so that adding each costs no look through all the others.
  mutable std::unique_ptr<TAXDomNameIndex<TAXDomAttribute>> attributeIndex_;
};

class TAXDomDTDAttribute;
class TAXDomDTDEntity;
class TAXDomDTDNotation;
class TAXDomDTDElement;

// The internal subset of the document's DOCTYPE.
class TAXDomDTD : public TAXDomTreeNode {
public:
  TAXDomDTD() : TAXDomTreeNode(sxDTD) {}
  ~TAXDomDTD() override;

  void CheckName(std::u16string_view) const override {}
  void SetName(std::u16string_view name) override { StoreName(name); }
  const std::u16string& PublicID() const { return publicId_; }
  const std::u16string& SystemID() const { return systemId_; }
  // Stored without surrounding blanks and without one quote at either end.
  void SetPublicID(std::u16string_view id);
  void SetSystemID(std::u16string_view id);

  // Finds or creates a declaration and sets its content type.
  TAXDomDTDElement* AddElement(std::u16string_view name, bool& created, TAXDTDElementContentType contentType);
  TAXDomDTDElement* FindElement(std::u16string_view name) const;
  TAXDomDTDEntity* FindEntity(std::u16string_view name) const;
  TAXDomDTDNotation* FindNotation(std::u16string_view name) const;
  // The value is checked against its quote (the delimiter).
  TAXDomDTDEntity* AddEntity(std::u16string_view name, std::u16string_view value, bool& created,
                             char16_t delimiter = u'"');
  TAXDomDTDNotation* AddNotation(std::u16string_view name, std::u16string_view publicId, bool& created,
                                 std::u16string_view systemId);
  TAXDomComment* AddComment(std::u16string_view text);
  int DeclarationCount() const { return static_cast<int>(declarations_.size()); }
  TAXDomItem* Declaration(int index) const;
  bool DeleteDeclaration(int index);
  // True when every name of every content model is a declared element.
  bool Validate() const;
  bool HasContent() const {
    return !Name().empty() || !publicId_.empty() || !systemId_.empty() || !declarations_.empty();
  }

  void ExpandTabs(int) override {}
  void Clear() override;
  void WriteNode(std::u16string& out, int indentSize, bool trimBlank, bool trimAll,
                 const TAXDomWriteContext& where) const override;

private:
  template <class T>
  T* FindDeclaration(std::unique_ptr<TAXDomNameIndex<T>>& index, std::u16string_view name) const;
  template <class T>
  T* Adopt(std::unique_ptr<T> item);

  void AttributeRenamed() override;

  std::u16string publicId_;
  std::u16string systemId_;
  std::vector<std::unique_ptr<TAXDomItem>> declarations_;
  std::unordered_map<std::u16string, TAXDomDTDElement*> elements_;
  // Made when one is first looked for, like the attribute index of an element.
  mutable std::unique_ptr<TAXDomNameIndex<TAXDomDTDEntity>> entities_;
  mutable std::unique_ptr<TAXDomNameIndex<TAXDomDTDNotation>> notations_;
};

class TAXDomDTDAttribute : public TAXDomAttribute {
public:
  TAXDomDTDAttribute() : TAXDomAttribute(sxAttribute) {}
  std::u16string EnumValues;
  TAXDTDAttributeType AttributeType = atCData;
  TAXDTDAttributeDefault AttributeDefault = adValue;
  // name, type, default keyword and value, as in an ATTLIST.
  std::u16string DeclarationText() const;
};

// The replacement text is the value.
class TAXDomDTDEntity : public TAXDomAttribute {
public:
  TAXDomDTDEntity() : TAXDomAttribute(sxAttribute) {}
  int Level() const override { return TAXDomItem::Level(); }
};

class TAXDomDTDNotation : public TAXDomAttribute {
public:
  TAXDomDTDNotation() : TAXDomAttribute(sxAttribute) {}
  int Level() const override { return TAXDomItem::Level(); }
  std::u16string PublicID;
  std::u16string SystemID;
};

class TAXDomDTDComment : public TAXDomComment {};

class TAXDomDTDElement : public TAXDomItem {
public:
  TAXDomDTDElement() : TAXDomItem(sxDeclaration) { Root.Grouped = false; }
  ~TAXDomDTDElement() override;

  // Finds the attribute by name or creates it, and sets its fields.
  TAXDomDTDAttribute* AddAttribute(std::u16string_view name, std::u16string_view enumValues,
                                   TAXDTDAttributeDefault defaultKind, TAXDTDAttributeType type,
                                   std::u16string_view defaultValue, char16_t delimiter = u'"');
  int AttributeCount() const { return static_cast<int>(attributes_.size()); }
  TAXDomDTDAttribute* Attribute(int index) const;
  TAXDomDTDAttribute* FindAttribute(std::u16string_view name) const;

  TAXDTDElementContentType ContentType = ctUndeclared;
  TAXDTDElementOccurrence Occurrence = ocOnce;
  // The model text when it could not be read.
  std::u16string RawContent;
  TAXElementContentNode Root;
  // Set while only an attribute list has named the element.
  bool Placeholder = false;

private:
  void AttributeRenamed() override { attributeIndex_.reset(); }
  std::vector<std::unique_ptr<TAXDomDTDAttribute>> attributes_;
  mutable std::unique_ptr<TAXDomNameIndex<TAXDomDTDAttribute>> attributeIndex_;
};

class TAXDomDocument : public TAXDomElement {
public:
  TAXDomDocument();
  ~TAXDomDocument() override;

  void CheckName(std::u16string_view) const override {}
  void Rename(std::u16string_view) override {}

  std::string FileName;
  int IndentSize = 4;
  TAXDomDTD& DTD() { return *dtd_; }
  const TAXDomDTD& DTD() const { return *dtd_; }
  const std::u16string& Version() const { return version_; }
  const std::u16string& Encoding() const { return encoding_; }
  bool Standalone = false;
  bool Validating = false;
  // Another version than "1.0" raises -1031.
  void SetVersion(std::u16string_view version);
  // Raises -1026 for a switch that is not allowed, -1028 for a name outside the table.
  void SetEncoding(std::u16string_view encoding);

  TAXDomCharData* AddCharData(std::u16string_view text) override;
  bool AddCharDataNode(std::unique_ptr<TAXDomCharData>&& node) override;
  bool AddElementNode(std::unique_ptr<TAXDomTreeNode>&& node) override;

  // The first name given is kept; written as UTF-16LE with FF FE, blank-only texts dropped.
  void SaveToFile(const std::string& fileName = {});
  // The document as it is saved, without the byte-order mark.
  std::u16string Text() const;
  bool Validate();

  void WriteNode(std::u16string& out, int indentSize, bool trimBlank, bool trimAll,
                 const TAXDomWriteContext& where) const override;

private:
  std::unique_ptr<TAXDomDTD> dtd_;
  std::u16string version_;
  std::u16string encoding_;
};

}  // namespace qx
