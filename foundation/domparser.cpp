/*
 * Turns the events of the inner SAX parser into a tree, with the open elements on a stack and the
 * finished nodes gathered in flat lists until their parent closes. Attributes wait in their own
 * list and are handed over at the next start tag, end tag, text, comment, CDATA end or processing
 * instruction within an element. The tree is updated first and the caller's event handler, if set,
 * is called after it, so a handler sees the node's effect already in place. ParseStream only
 * decodes UTF-16 bytes and passes the text to ParseText, which owns the state of a run and resets
 * it on every way out.
 */
#include "foundation/domparser.h"

#include <istream>
#include <iterator>

#include "foundation/exceptions.h"
#include "foundation/format.h"

namespace qx {

TAXDomParser::TAXDomParser() {
  // Holds until the first ParseText, which sets the options anew from its check argument on each
  // run.
  sax_.ErrorOptions = sxCheckEscapes | sxDuplicateDTDElement;
  Bind();
}

TAXDomParser::~TAXDomParser() = default;

// Both flags must agree: raiseErrors_ decides what this class throws or rethrows, the other one is
// read by the inner parser.
void TAXDomParser::SetRaiseErrors(bool on) {
  raiseErrors_ = on;
  sax_.RaiseErrors = on;
}

// Valid only while ParseText runs, since document_ is null outside it. With no element open, the
// document itself acts as the parent.
TAXDomElement& TAXDomParser::Current() const {
  return stack_.empty() ? static_cast<TAXDomElement&>(*document_) : *stack_.back();
}

template <class T>
T* TAXDomParser::AddToCurrent(std::unique_ptr<T> node) {
  // The raw pointer stays good after the move, because the node lives on the heap and only its
  // owner changes, even when children_ grows later.
  T* added = node.get();
  // Top-level nodes go straight into the document and never enter children_, so the root's own
  // children start at index 0.
  if (stack_.empty())
    document_->Append(std::move(node));
  else
    children_.push_back(std::move(node));
  return added;
}

void TAXDomParser::MoveAttributesIn() {
  // Needs an open element. That holds because DoAttribute fills attributes_ only while stack_ is
  // not empty, and every change of the stack is preceded by TakeAttributes.
  TAXDomElement::TakeParsed(stack_.back()->attributes_, attributes_, 0);
}

void TAXDomParser::CloseElement() {
  // The children of the innermost element are the tail of children_ from its recorded start. For
  // <a><b>x</b></a> the starts are 0 for a and 1 for b: closing b takes x from index 1 and leaves
  // b at index 0, which closing a then takes.
  TAXDomElement::TakeParsed(stack_.back()->children_, children_, childrenFrom_.back());
  childrenFrom_.pop_back();
  stack_.pop_back();
}

template <class T>
std::unique_ptr<T> TAXDomParser::NewData(TAXDomElement& parent, std::u16string_view name, std::u16string_view text) {
  // The parent only makes the node here; it is not linked in, so the caller must add it. Dropping
  // it on a refusal therefore leaves the tree as it was.
  auto node = parent.NewParsedNode<T>();
  try {
    if (!name.empty()) node->SetName(name);
    // Only Exception counts as a refusal. Anything else, such as std::bad_alloc, passes through to
    // ParseText and ends the parse.
    node->SetData(text);
  } catch (const Exception&) {
    // Refused like the element's Add operations refuse it: no node.
    return nullptr;
  }
  return node;
}

bool TAXDomParser::TTreeSax::DoStartElement(std::u16string_view name, int line, int column) {
  TAXDomParser& d = dom_;
  // Must come before the push below: the waiting attributes belong to the element that is on top
  // now, not to the one being opened.
  d.TakeAttributes();
  TAXDomElement* element = d.AddToCurrent(d.Current().NewParsedElement(name));
  element->Line = line;
  element->Column = column;
  d.stack_.push_back(element);
  // Recorded after the element itself was added to its parent's nodes, so that its own range
  // begins just behind it and does not include it.
  d.childrenFrom_.push_back(d.children_.size());
  return true;
}

bool TAXDomParser::TTreeSax::DoEndElement(std::u16string_view name, int line, int column) {
  TAXDomParser& d = dom_;
  // An end tag with nothing open changes no tree, but the handler still hears of it. The name is
  // not compared with the open element here.
  if (!d.stack_.empty()) {
    d.TakeAttributes();
    d.CloseElement();
  }
  bool go = true;
  if (d.OnEndElement) d.OnEndElement(name, line, column, go);
  return go;
}

bool TAXDomParser::TTreeSax::DoAttribute(std::u16string_view name, std::u16string_view value, char16_t delimiter,
                                         int line, int column) {
  TAXDomParser& d = dom_;
  if (!d.stack_.empty()) {
    // Collected here rather than added one at a time, so the element receives its whole list in
    // one step.
    d.attributes_.push_back(d.stack_.back()->NewParsedAttribute(name, value, delimiter));
    d.attributes_.back()->Line = line;
    d.attributes_.back()->Column = column;
  }
  bool go = true;
  if (d.OnAttribute) d.OnAttribute(name, value, delimiter, line, column, go);
  return go;
}

bool TAXDomParser::TTreeSax::DoCharData(std::u16string_view chars, int line, int column) {
  TAXDomParser& d = dom_;
  if (!d.stack_.empty()) {
    d.TakeAttributes();
    // Text of white space alone makes no node, whatever NormalizeData says. Trimming affects only
    // the stored copy; the handler below gets the characters as they were read.
    if (!IsAllWhiteW(chars))
      if (auto c = NewData<TAXDomCharData>(*d.stack_.back(), {}, d.NormalizeData ? TrimViewW(chars) : chars)) {
        c->Line = line;
        c->Column = column;
        d.children_.push_back(std::move(c));
      }
  }
  bool go = true;
  if (d.OnCharData) d.OnCharData(chars, line, column, go);
  return go;
}

// Called once, from the constructor. The slots capture this, so they rely on the parser staying at
// its address.
void TAXDomParser::Bind() {
  sax_.OnComment = [this](std::u16string_view chars, int line, int column, bool& go) {
    // At the top level there are no waiting attributes and no element to take them; the comment
    // then goes to the document.
    if (!stack_.empty()) TakeAttributes();
    if (auto c = NewData<TAXDomComment>(Current(), {}, chars)) {
      c->Line = line;
      c->Column = column;
      AddToCurrent(std::move(c));
    }
    if (OnComment) OnComment(chars, line, column, go);
  };
  sax_.OnStartCData = [this](std::u16string_view cdata, int line, int column, bool& go) {
    // The node is made only when the section ends, so the start position is kept for it until
    // then.
    cdataLine_ = line;
    cdataColumn_ = column;
    if (OnStartCData) OnStartCData(cdata, line, column, go);
  };
  sax_.OnEndCData = [this](std::u16string_view cdata, int line, int column, bool& go) {
    if (!stack_.empty()) TakeAttributes();
    if (auto c = NewData<TAXDomCData>(Current(), {}, cdata)) {
      c->Line = cdataLine_;
      c->Column = cdataColumn_;
      AddToCurrent(std::move(c));
    }
    cdataLine_ = cdataColumn_ = -1;
    if (OnEndCData) OnEndCData(cdata, line, column, go);
  };
  sax_.OnProcessingInstruction = [this](std::u16string_view target, std::u16string_view data, int line, int column,
                                        bool& go) {
    // The XML declaration becomes properties of the document, read from the inner parser, and no
    // node. The same target inside an element is treated like any other instruction.
    if (stack_.empty() && target == u"xml") {
      document_->SetEncoding(sax_.Encoding());
      document_->SetVersion(sax_.Version());
      document_->Standalone = sax_.Standalone();
    } else {
      if (!stack_.empty()) TakeAttributes();
      if (auto pi = NewData<TAXDomProcessInst>(Current(), target, data)) {
        pi->Line = line;
        pi->Column = column;
        AddToCurrent(std::move(pi));
      }
    }
    if (OnProcessingInstruction) OnProcessingInstruction(target, data, line, column, go);
  };
  sax_.OnError = [this](int code, int line, int column, TAXSxTokenKind released, TAXSxTokenKind entered,
                        std::u16string_view value, std::u16string_view path) {
    // Stored before the handler runs, so that it can already read the error from the parser. A
    // later error overwrites an earlier one.
    errorCode_ = code;
    errorLine_ = line;
    errorColumn_ = column;
    errorValue_.assign(value);
    errorPath_.assign(path);
    // Set before the throw below, since ParseText uses it to tell a reported error from a failure
    // that has no code yet.
    errorReported_ = true;
    if (OnError) OnError(code, line, column, released, entered, value, path);
    if (raiseErrors_) throw Exception(Format("%s Line %d, Position %d.", sax_.ErrorMessage(code), line, column));
  };

  // Shared by both DTD start events. Clearing first means a second start replaces the earlier
  // declarations instead of adding to them. The slots copy this lambda, as it is local to Bind.
  auto startDTD = [this](std::u16string_view name, std::u16string_view publicId, std::u16string_view systemId) {
    TAXDomDTD& dtd = document_->DTD();
    dtd.Clear();
    dtd.SetName(name);
    dtd.SetPublicID(publicId);
    dtd.SetSystemID(systemId);
  };
  sax_.OnDTDStart = [this, startDTD](std::u16string_view name, std::u16string_view publicId,
                                     std::u16string_view systemId, int line, int column, bool& go) {
    startDTD(name, publicId, systemId);
    if (OnDTDStart) OnDTDStart(name, publicId, systemId, line, column, go);
  };
  sax_.OnDTDFileStart = [this, startDTD](std::u16string_view name, std::u16string_view publicId,
                                         std::u16string_view systemId, int line, int column, bool& go) {
    startDTD(name, publicId, systemId);
    if (OnDTDFileStart) OnDTDFileStart(name, publicId, systemId, line, column, go);
  };
  sax_.OnDTDEnd = [this](std::u16string_view name, int line, int column, bool& go) {
    if (OnDTDEnd) OnDTDEnd(name, line, column, go);
  };
  sax_.OnDTDElement = [this](std::u16string_view name, std::u16string_view child, TAXDTDElementContentType type,
                             TAXDTDElementOccurrence occurrence, int line, int column, bool& go) {
    bool created = false;
    TAXDomDTD& dtd = document_->DTD();
    TAXDomDTDElement* e = dtd.AddElement(name, created, type);
    e->Occurrence = occurrence;
    // A placeholder was made by an attribute declaration that came before its element's; the real
    // declaration now gives it its position. A repeated declaration keeps the first position,
    // though its occurrence is still overwritten.
    if (created || e->Placeholder) {
      e->Line = line;
      e->Column = column;
      e->Placeholder = false;
    }
    if ((type == ctChildren || type == ctUndeclared) && !child.empty()) {
      TAXDTDErrorInfo info;
      if (content_.Parse(child, e->Root, 1, info) != 0) {
        // A content model that does not parse is kept as raw text and asks for a stop; the handler
        // below receives go as false and may change it.
        e->RawContent.assign(child);
        go = false;
      }
    }
    if (OnDTDElement) OnDTDElement(name, child, type, occurrence, line, column, go);
  };
  sax_.OnDTDAttribute = [this](std::u16string_view element, std::u16string_view name, TAXDTDAttributeType type,
                               TAXDTDAttributeDefault kind, std::u16string_view enumValues, std::u16string_view value,
                               char16_t delimiter, int line, int column, bool& go) {
    TAXDomDTD& dtd = document_->DTD();
    TAXDomDTDElement* e = dtd.FindElement(element);
    if (!e) {
      bool created = false;
      e = dtd.AddElement(element, created, ctUndeclared);
      e->Placeholder = true;
      e->Line = line;
      e->Column = column;
    }
    TAXDomDTDAttribute* a = e->AddAttribute(name, enumValues, kind, type, value, delimiter);
    // A negative line means no position has been given yet, so an attribute declared twice keeps
    // the place of its first declaration.
    if (a->Line < 0) {
      a->Line = line;
      a->Column = column;
    }
    if (OnDTDAttribute) OnDTDAttribute(element, name, type, kind, enumValues, value, delimiter, line, column, go);
  };
  sax_.OnDTDEntity = [this](std::u16string_view name, std::u16string_view data, char16_t delimiter, int line,
                            int column, bool& go) {
    bool created = false;
    TAXDomDTDEntity* entity = document_->DTD().AddEntity(name, data, created, delimiter);
    if (created) {
      entity->Line = line;
      entity->Column = column;
    }
    if (OnDTDEntity) OnDTDEntity(name, data, delimiter, line, column, go);
  };
  sax_.OnDTDNotation = [this](std::u16string_view name, std::u16string_view publicId, std::u16string_view systemId,
                              int line, int column, bool& go) {
    bool created = false;
    TAXDomDTDNotation* n = document_->DTD().AddNotation(name, publicId, created, systemId);
    if (created) {
      n->Line = line;
      n->Column = column;
    }
    if (OnDTDNotation) OnDTDNotation(name, publicId, systemId, line, column, go);
  };
  sax_.OnDTDComment = [this](std::u16string_view chars, int line, int column, bool& go) {
    TAXDomComment* c = document_->DTD().AddComment(chars);
    c->Line = line;
    c->Column = column;
    if (OnDTDComment) OnDTDComment(chars, line, column, go);
  };
}

std::unique_ptr<TAXDomDocument> TAXDomParser::ParseText(std::u16string_view text, bool check) {
  // A handler that calls back into the same parser gets nullptr, and this return comes before
  // anything of the running parse is touched.
  if (busy_) return nullptr;
  busy_ = true;
  errorCode_ = 0;
  errorLine_ = errorColumn_ = -1;
  errorValue_.clear();
  errorPath_.clear();
  errorReported_ = false;
  cdataLine_ = cdataColumn_ = -1;
  stack_.clear();
  // Runs on return and on a throw alike. The error code, position, value and path are left alone,
  // because the caller reads them after the parse.
  struct Leave {
    TAXDomParser& p;
    ~Leave() {
      p.busy_ = false;
      p.stack_.clear();
      p.children_.clear();
      p.childrenFrom_.clear();
      p.attributes_.clear();
      p.errorReported_ = false;
      p.document_ = nullptr;
    }
  } leave{*this};

  auto document = std::make_unique<TAXDomDocument>();
  document_ = document.get();
  try {
    sax_.ErrorOptions = check ? (sxCheckEscapes | sxDuplicateDTDElement) : 0;
    sax_.Parse(text);
    // Elements left open by an error keep what was read of them.
    if (!stack_.empty()) TakeAttributes();
    while (!stack_.empty()) CloseElement();
    // Validation is skipped after any reported error, and also when the DTD declares no element,
    // since there would be no content model to check against.
    if (check && !errorReported_) {
      const TAXDomDTD& dtd = document->DTD();
      bool declaresElements = false;
      for (int i = 0; i < dtd.DeclarationCount() && !declaresElements; ++i)
        declaresElements = dynamic_cast<const TAXDomDTDElement*>(dtd.Declaration(i)) != nullptr;
      if (declaresElements) document->Validate();
    }
  } catch (...) {
    // A reported error keeps its code; anything else failed while building.
    if (!errorReported_) errorCode_ = -1000;
    // With raising off, every exception ends as nullptr, including one thrown by a caller's
    // handler. A reported error alone throws nothing then, so the partial document is returned
    // above.
    if (raiseErrors_) throw;
    return nullptr;
  }
  return document;
}

std::unique_ptr<TAXDomDocument> TAXDomParser::ParseStream(std::istream& stream, bool check) {
  // Tested before reading, so a refused call leaves the stream unread. busy_ is not set here, or
  // ParseText would refuse the text.
  if (busy_) return nullptr;
  std::string bytes((std::istreambuf_iterator<char>(stream)), std::istreambuf_iterator<char>());
  try {
    if (bytes.empty() || bytes.size() % 2) {
      errorCode_ = 0;
      sax_.ReportInputError(bytes.empty() ? -1017 : -1019);
      return nullptr;
    }
    const auto b0 = static_cast<unsigned char>(bytes[0]), b1 = static_cast<unsigned char>(bytes[1]);
    const bool little = b0 == 0xFF && b1 == 0xFE;
    if (!little && !(b0 == 0xFE && b1 == 0xFF)) return nullptr;
    std::u16string text((bytes.size() - 2) / 2, u'\0');
    for (std::size_t i = 0; i < text.size(); ++i) {
      // The mark decides which byte of a pair is the low one: FF FE 41 00 and FE FF 00 41 both
      // give the single unit 0x0041. The casts to unsigned char keep bytes from 0x80 up from
      // turning negative and spoiling the other half.
      const auto lo = static_cast<unsigned char>(bytes[2 + 2 * i + (little ? 0 : 1)]);
      const auto hi = static_cast<unsigned char>(bytes[2 + 2 * i + (little ? 1 : 0)]);
      text[i] = static_cast<char16_t>(lo | (hi << 8));
    }
    return ParseText(text, check);
  } catch (...) {
    if (raiseErrors_) throw;
    return nullptr;
  }
}

}  // namespace qx
