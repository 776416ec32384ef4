#pragma once
// Builds a DOM document from an XML text by running the Unicode SAX parser and
// making nodes from its events; with checking on it also checks the content
// models of the document's internal DTD.

#include <iosfwd>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "foundation/dom.h"
#include "foundation/unisax.h"

namespace qx {

class TAXDomParser {
public:
  TAXDomParser();
  ~TAXDomParser();
  TAXDomParser(const TAXDomParser&) = delete;
  TAXDomParser& operator=(const TAXDomParser&) = delete;

  // The document built from the text; the caller owns it. After an error reported
  // without RaiseErrors the part built so far comes back and ErrorCode tells the error.
  // nullptr while another parse of this parser runs, or when building failed.
  std::unique_ptr<TAXDomDocument> ParseText(std::u16string_view text, bool check);
  // The rest of the stream must be UTF-16 with a byte-order mark.
  std::unique_ptr<TAXDomDocument> ParseStream(std::istream& stream, bool check);

  bool IgnoreWhiteSpaces() const { return sax_.IgnoreWhiteSpaces; }
  void SetIgnoreWhiteSpaces(bool on) { sax_.IgnoreWhiteSpaces = on; }
  bool RaiseErrors() const { return raiseErrors_; }
  void SetRaiseErrors(bool on);
  // Character data is stored without its leading and trailing white space.
  bool NormalizeData = false;

  int ErrorCode() const { return errorCode_; }
  int ErrorLine() const { return errorLine_; }
  int ErrorColumn() const { return errorColumn_; }
  const std::u16string& ErrorValue() const { return errorValue_; }
  const std::u16string& ErrorPath() const { return errorPath_; }
  // The inner parser, for its messages (ErrorMessage) and state.
  const TAXCustomUniSaxParser& Parser() const { return sax_; }

  TAXCustomUniSaxParser::TErrorEvent OnError;
  // Never raised; kept so that callers may assign them.
  TAXCustomUniSaxParser::TDocumentEvent OnStartDocument;
  TAXCustomUniSaxParser::TElementEvent OnStartElement;
  TAXCustomUniSaxParser::TDocumentEvent OnEndDocument;
  TAXCustomUniSaxParser::TResolveEntityEvent OnResolveEntity;

  TAXCustomUniSaxParser::TElementEvent OnEndElement;
  TAXCustomUniSaxParser::TTextEvent OnStartCData;
  TAXCustomUniSaxParser::TTextEvent OnEndCData;
  TAXCustomUniSaxParser::TTextEvent OnComment;
  TAXCustomUniSaxParser::TAttributeEvent OnAttribute;
  TAXCustomUniSaxParser::TTextEvent OnCharData;
  TAXCustomUniSaxParser::TProcessingInstructionEvent OnProcessingInstruction;
  TAXCustomUniSaxParser::TDTDStartEvent OnDTDStart;
  TAXCustomUniSaxParser::TDTDStartEvent OnDTDFileStart;
  TAXCustomUniSaxParser::TDTDEndEvent OnDTDEnd;
  TAXCustomUniSaxParser::TDTDElementEvent OnDTDElement;
  TAXCustomUniSaxParser::TDTDAttributeEvent OnDTDAttribute;
  TAXCustomUniSaxParser::TDTDEntityEvent OnDTDEntity;
  TAXCustomUniSaxParser::TDTDNotationEvent OnDTDNotation;
  TAXCustomUniSaxParser::TTextEvent OnDTDComment;

private:
  void Bind();
  TAXDomElement& Current() const;
  // A node made for the open element (or the document) goes to its list.
  template <class T>
  T* AddToCurrent(std::unique_ptr<T> node);
  // A data node of the parent, named when a name is given; nullptr when refused.
  template <class T>
  static std::unique_ptr<T> NewData(TAXDomElement& parent, std::u16string_view name, std::u16string_view text);
  // The attributes read for the innermost open element go into it.
  void TakeAttributes() {
    if (!attributes_.empty()) MoveAttributesIn();
  }
  void MoveAttributesIn();
  // The innermost open element takes its children and closes.
  void CloseElement();

  // The inner parser. The events that come by the million (start and end
  // tags, attributes, texts) build the tree through its handlers; the others
  // come through its event slots, which Bind fills.
  class TTreeSax : public TAXCustomUniSaxParser {
  public:
    explicit TTreeSax(TAXDomParser& dom) : dom_(dom) {}

  protected:
    bool DoStartElement(std::u16string_view name, int line, int column) override;
    bool DoEndElement(std::u16string_view name, int line, int column) override;
    bool DoAttribute(std::u16string_view name, std::u16string_view value, char16_t delimiter, int line,
                     int column) override;
    bool DoCharData(std::u16string_view chars, int line, int column) override;

  private:
    TAXDomParser& dom_;
  };

  TTreeSax sax_{*this};
  TAXSaxContentParser content_;
  TAXDomDocument* document_ = nullptr;
  std::vector<TAXDomElement*> stack_;
  // The children of the open elements below the root's level, innermost last;
  // for each open element, where its own begin.
  std::vector<std::unique_ptr<TAXDomTreeNode>> children_;
  std::vector<std::size_t> childrenFrom_;
  std::vector<std::unique_ptr<TAXDomAttribute>> attributes_;
  bool busy_ = false;
  bool raiseErrors_ = false;
  bool errorReported_ = false;
  int cdataLine_ = -1;
  int cdataColumn_ = -1;
  int errorCode_ = 0;
  int errorLine_ = -1;
  int errorColumn_ = -1;
  std::u16string errorValue_;
  std::u16string errorPath_;
};

}  // namespace qx
