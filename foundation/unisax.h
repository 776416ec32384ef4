#pragma once
// The Unicode SAX parser: reads one whole document held as a wide string,
// reports every markup construct through events, checks well-formedness as it
// goes and stops at the first error. Shared by the studio and the XML editor.
// It never fetches anything: an external DTD is only reported and entity
// references are checked, not expanded.

#include <cstdint>
#include <functional>
#include <iosfwd>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "foundation/dtd.h"
#include "foundation/widestrings.h"

namespace qx {

// The parser's state while it reads; also the kind of a DOM node.
enum TAXSxTokenKind : int {
  sxElement,
  sxAttribute,
  sxAttributeValue,
  sxComment,
  sxCData,
  sxCharData,
  sxProcessingInstruction,
  sxProcessingInstructionData,
  sxDocument,
  sxDeclarationLoop,
  sxDeclaration,
  sxDTD
};
// "Element", "Attribute", "Attribute value", ...
const char* TokenKindName(TAXSxTokenKind kind);

enum TAXSaxErrorOption : unsigned {
  sxCheckEscapes = 1,         // references and characters of attribute values and character data
  sxDuplicateDTDElement = 2,  // a second declaration of one DTD element is an error
  // Every well-formedness constraint of XML 1.0 (fifth edition) and of
  // Namespaces in XML: the full name character classes, the internal subset read
  // whole, entity references checked against their declarations and replacement
  // texts, every character and (from ParseBytes) every byte. Nothing external is
  // fetched. The other options add nothing to it.
  sxStrict = 4,
};
using TAXSaxErrorOptions = unsigned;

// What an error message is formatted with beside its code.
struct TAXErrorContext {
  std::u16string Text;  // open tags, element name, character or target, as the code needs
  char16_t Expected = 0;
  TAXSxTokenKind TokenKind = sxDocument;
  std::string Detail;  // the inner message of an entity's replacement text (-1053)
};
// The message of an error code ("Undefined error." for an unknown one).
std::string UniSaxErrorMessage(int code, const TAXErrorContext& context = {});

// Checks the references and characters of an attribute value or of character data.
class TAXEscapeParser {
public:
  enum TFailure : int {
    efNone,
    efSemicolonExpected,
    efUndefinedReference,
    efForbiddenChar,
    efInvalidName,
    efInvalidChar
  };

  // Characters refused outright; by default "<" and the double quote.
  std::u16string Forbidden = u"<\"";

  // efNone or the failure; line and column (counted as the parser counts, starting
  // from the given position) and the offending character tell where.
  TFailure Check(std::u16string_view text, int startLine = 1, int startColumn = 0);

  int Line = 0;
  int Column = 0;
  char16_t Char = 0;
};
// The error code of an escape failure: -1022, -1023, -1024, -1010 or -1034.
int EscapeFailureCode(int failure);

// Deepest element nesting the parser accepts (error -1046 beyond it). No real
// document comes near it; it keeps a generated or hostile file from driving
// the walks over the element tree, and the DOM built on it, into a stack
// overflow. It is the value libxml2 allows with its "huge" option.
constexpr int UNISAX_MAX_DEPTH = 2048;

// Spans of the elements of a document, as ParseWithPathInfo records them:
// lines from 1, columns from 0; the end is just after the closing ">".
class TAXPathInfo {
public:
  explicit TAXPathInfo(std::u16string_view name = {}) : Name(name) {}
  ~TAXPathInfo();
  TAXPathInfo(const TAXPathInfo&) = delete;
  TAXPathInfo& operator=(const TAXPathInfo&) = delete;

  std::u16string Name;
  int StartLine = 0;
  int StartColumn = 0;
  int EndLine = 0;
  int EndColumn = 0;
  bool Closed = false;

  TAXPathInfo* Parent() const { return parent_; }
  int ChildCount() const { return static_cast<int>(children_.size()); }
  TAXPathInfo* Child(int index) const;
  TAXPathInfo* AddChild(std::u16string_view name);
  // The deepest node whose span holds the position; nullptr for negative values or outside.
  TAXPathInfo* FindAt(int line, int column);
  // The node being filled while the tree is built (kept in the root).
  TAXPathInfo* Cursor = nullptr;

private:
  bool Holds(int line, int column) const;
  TAXPathInfo* parent_ = nullptr;
  std::vector<std::unique_ptr<TAXPathInfo>> children_;
};

// How the bytes of a file were decoded.
struct TXmlTextEncoding {
  std::string Name;  // "utf-16le", "utf-16be", "utf-8", "windows-1252" or the declared name
  bool ByteOrderMark = false;
};
// Decodes the bytes of an XML document: a UTF-16 mark (either order) or the UTF-8
// mark decides; without one the encoding the XML declaration names, UTF-8 when it
// names none, Windows-1252 when it names none and the bytes are not UTF-8.
// Answers 0, -1017 for no bytes or -1019 for UTF-16 of an odd number of bytes.
int DecodeXmlBytes(std::string_view bytes, std::u16string& text, TXmlTextEncoding* encoding = nullptr);

// How DecodeXmlBytesStrict read the bytes of a document.
struct TXmlStrictDecoding {
  std::string Name = "UTF-8";  // the encoding read: "UTF-8", "UTF-16LE", "UTF-16BE" or the declared name
  int Mark = 0;                // byte-order mark: 0 none, 8 UTF-8, 16 UTF-16 (either order)
  bool Wide = false;           // 16-bit units, with a mark or without
  bool Unsupported = false;    // the declared encoding is none this system reads (read as UTF-8)
  // Index of the first character made of bytes not valid in the encoding (there
  // the text holds U+FFFF and ends); npos when every byte was valid.
  std::size_t BadAt = std::u16string::npos;
};
// Decodes the bytes of a document as XML reads them: a byte-order mark, else the
// first bytes' pattern, else the encoding the XML declaration names, else UTF-8.
// Unlike DecodeXmlBytes nothing is guessed and nothing invalid is replaced
// silently. Answers 0, or -1017 for no bytes.
int DecodeXmlBytesStrict(std::string_view bytes, std::u16string& text, TXmlStrictDecoding& decoding);

class TAXStrictReader;

class TAXCustomUniSaxParser {
public:
  using TDocumentEvent = std::function<void(bool& canContinue)>;
  using TErrorEvent =
      std::function<void(int errorCode, int line, int column, TAXSxTokenKind releasedToken, TAXSxTokenKind enteredToken,
                         std::u16string_view value, std::u16string_view path)>;
  using TElementEvent = std::function<void(std::u16string_view name, int line, int column, bool& canContinue)>;
  using TAttributeEvent = std::function<void(std::u16string_view name, std::u16string_view value, char16_t delimiter,
                                             int line, int column, bool& canContinue)>;
  using TTextEvent = std::function<void(std::u16string_view chars, int line, int column, bool& canContinue)>;
  using TProcessingInstructionEvent = std::function<void(std::u16string_view target, std::u16string_view data, int line,
                                                         int column, bool& canContinue)>;
  using TResolveEntityEvent = std::function<void(std::u16string_view entity, bool& canContinue)>;
  using TDTDStartEvent = std::function<void(std::u16string_view name, std::u16string_view publicId,
                                            std::u16string_view systemId, int line, int column, bool& canContinue)>;
  using TDTDEndEvent = std::function<void(std::u16string_view name, int line, int column, bool& canContinue)>;
  using TDTDElementEvent = TAXSaxDTDParser::TElementEvent;
  using TDTDAttributeEvent = TAXSaxDTDParser::TAttributeEvent;
  using TDTDEntityEvent = TAXSaxDTDParser::TEntityEvent;
  using TDTDNotationEvent = TAXSaxDTDParser::TNotationEvent;
  using TTokenChangeEvent =
      std::function<void(int line, int column, TAXSxTokenKind releasedToken, TAXSxTokenKind enteredToken,
                         std::u16string_view value, std::u16string_view path, bool& canContinue)>;

  TAXCustomUniSaxParser();
  virtual ~TAXCustomUniSaxParser();
  TAXCustomUniSaxParser(const TAXCustomUniSaxParser&) = delete;
  TAXCustomUniSaxParser& operator=(const TAXCustomUniSaxParser&) = delete;

  // True only for a complete, well-formed document that no handler stopped.
  virtual bool Parse(std::u16string_view text);
  // Decodes the bytes (see DecodeXmlBytes) and parses them.
  bool ParseBytes(std::string_view bytes);
  // The rest of the stream.
  bool ParseStream(std::istream& stream);
  // A studio path; the file is read whole first.
  bool ParseFile(const std::string& fileName);
  // Parses while recording every element's span; the tree comes back whatever the
  // result (nullptr when no element started).
  std::unique_ptr<TAXPathInfo> ParseWithPathInfo(std::u16string_view text);

  // Reports an error found in the input before any parsing (position line 1, column 0).
  void ReportInputError(int code);

  // The message of a code, formatted with the state of the last error.
  std::string ErrorMessage(int code) const;

  TAXSaxErrorOptions ErrorOptions = 0;
  bool IgnoreWhiteSpaces = false;
  bool RaiseErrors = false;
  // Errors taken from the current position are reported one line up.
  bool WrappedInput = false;

  std::u16string_view CurrentElement() const;
  const std::u16string& ElementPath() const { return path_; }
  const std::u16string& RootName() const { return rootName_; }
  int Depth() const { return depth_; }
  int Line() const { return cur_.line; }
  int Column() const { return cur_.column; }
  int TokenLine() const { return tokenLine_; }
  int TokenColumn() const { return tokenColumn_; }
  TAXSxTokenKind TokenKind() const { return token_; }
  TAXSxTokenKind PreviousTokenKind() const { return previousToken_; }
  int ErrorCode() const { return errorCode_; }
  int ErrorLine() const { return errorLine_; }
  int ErrorColumn() const { return errorColumn_; }
  const std::u16string& Version() const { return version_; }
  const std::u16string& Encoding() const { return encoding_; }
  bool Standalone() const { return standalone_; }
  std::int64_t ParseTime() const { return parseTime_; }
  TAXPathInfo* PathInfo() const { return recordPaths_ ? pathTree_.get() : nullptr; }
  bool Parsing() const { return nesting_ > 0; }

  TErrorEvent OnError;
  TDocumentEvent OnStartDocument;
  TDocumentEvent OnEndDocument;
  TElementEvent OnStartElement;
  TElementEvent OnEndElement;
  TAttributeEvent OnAttribute;
  // Never raised: references are not expanded.
  TResolveEntityEvent OnResolveEntity;
  TTextEvent OnCharData;
  TProcessingInstructionEvent OnProcessingInstruction;
  TTextEvent OnComment;
  TTextEvent OnStartCData;
  TTextEvent OnEndCData;
  TDTDStartEvent OnDTDStart;
  TDTDStartEvent OnDTDFileStart;
  TDTDEndEvent OnDTDEnd;
  TDTDElementEvent OnDTDElement;
  TDTDAttributeEvent OnDTDAttribute;
  TDTDEntityEvent OnDTDEntity;
  TDTDNotationEvent OnDTDNotation;
  TTextEvent OnDTDComment;
  TTokenChangeEvent OnTokenChange;

protected:
  // Each handler answers whether the parse may go on.
  virtual void DoVersion(std::u16string_view value);
  virtual void DoEncoding(std::u16string_view value);
  virtual bool DoStartElement(std::u16string_view name, int line, int column);
  virtual bool DoEndElement(std::u16string_view name, int line, int column);
  virtual bool DoStartCData(int line, int column);
  virtual bool DoEndCData(std::u16string_view cdata, int line, int column);
  virtual bool DoComment(std::u16string_view chars, int line, int column);
  virtual bool DoAttribute(std::u16string_view name, std::u16string_view value, char16_t delimiter, int line,
                           int column);
  virtual bool DoCharData(std::u16string_view chars, int line, int column);
  virtual bool DoProcessingInstruction(std::u16string_view target, std::u16string_view data, int line, int column);
  virtual bool DoDTDStart(std::u16string_view name, std::u16string_view publicId, std::u16string_view systemId,
                          int line, int column);
  virtual bool DoDTDFileStart(std::u16string_view name, std::u16string_view publicId, std::u16string_view systemId,
                              int line, int column);
  virtual bool DoDTDEnd(std::u16string_view name, int line, int column);
  virtual bool DoStartDocument();
  virtual bool DoEndDocument();

private:
  friend class TAXStrictReader;
  struct Stop {};  // ends the parse after an error was reported or a handler stopped it

  // The parse with sxStrict (unisaxstrict.cpp).
  void ParseStrict(std::u16string_view text);
  bool ParseBytesStrict(std::string_view bytes);
  // The open elements, outermost first, joined with ", ".
  std::u16string OpenTags() const;

  void Reset();
  [[noreturn]] void Fail(int code, std::u16string_view value = {}, int line = -1, int column = -1);
  void ReportError(int code, int line, int column, std::u16string_view value);
  void Continue(bool go) {
    if (!go) throw Stop();
  }
  // Every token change, with the text just read.
  void EnterToken(TAXSxTokenKind kind, std::u16string_view text = {}) {
    if (kind == token_) return EnterSameToken(kind, text);
    tokenLine_ = cur_.line;
    tokenColumn_ = cur_.column;
    if (OnTokenChange) TellTokenChange(kind, text);
    previousToken_ = token_;
    token_ = kind;
  }
  void EnterSameToken(TAXSxTokenKind kind, std::u16string_view text);
  void TellTokenChange(TAXSxTokenKind kind, std::u16string_view text);
  void AfterTag();
  void EndOfText();

  void ReadDocumentLevel();
  void ReadTag(int line, int column);
  void ReadEndTag(int line, int column);
  void ReadAttributes(std::u16string_view element);
  bool IsDuplicateAttribute(std::u16string_view name);
  void ReadCharData();
  void ReadComment(int line, int column);
  void ReadCData(int line, int column);
  void ReadDeclaration(int line, int column);
  void ReadProcessingInstruction(int line, int column);
  void ReadDocType(int line, int column);
  void XmlDeclaration(std::u16string_view data, int dataLine, int dataColumn);

  void CheckStartName(std::u16string_view name, int line, int column);
  void PushElement(std::u16string_view name, int line, int column);
  void PopElement(std::u16string_view name, int line, int column);
  void CheckEscapes(std::u16string_view text, std::u16string_view forbidden, int line, int column);
  void DTDFailure(int kind, const TAXDTDErrorInfo& info, int line, int column);
  void BindDTDParser();

  TWideTextCursor cur_;
  TAXSxTokenKind token_ = sxDocument;
  TAXSxTokenKind previousToken_ = sxDocument;
  int tokenLine_ = 1;
  int tokenColumn_ = 0;
  std::u16string path_;
  std::vector<std::size_t> pathMarks_;
  std::u16string rootName_;
  bool rootSeen_ = false;
  int depth_ = 0;
  bool docTypeSeen_ = false;
  std::u16string version_;
  std::u16string encoding_;
  bool standalone_ = false;
  int errorCode_ = 0;
  int errorLine_ = 0;
  int errorColumn_ = 0;
  TAXErrorContext errorContext_;
  std::int64_t parseTime_ = 0;
  int nesting_ = 0;
  // Attribute names of the current start tag.
  std::vector<std::u16string_view> attrNames_;
  std::unordered_set<std::u16string_view> attrSet_;
  TAXEscapeParser escapes_;
  TAXSaxDTDParser dtd_;
  // Where the subset being read by the DTD parser starts (its positions are relative).
  int subsetLine_ = 1;
  int subsetColumn_ = 0;
  int declLine_ = 0;
  int declColumn_ = 0;
  std::u16string decoded_;
  // How ParseBytes decoded the text being parsed in strict mode; nullptr for a text given as such.
  const TXmlStrictDecoding* strictDecoding_ = nullptr;
  bool recordPaths_ = false;
  std::unique_ptr<TAXPathInfo> pathTree_;
};

// The same parser; kept as a name of its own for the places that use it.
using TAXUniSaxParser = TAXCustomUniSaxParser;

}  // namespace qx
