#pragma once
// The studio's own light XML reader over 8-bit (UTF-8) text: a tokenizer that
// cuts the text into tokens, and a SAX layer that turns the token changes into
// document, element, text, comment, CDATA and processing-instruction events.
//
// It is deliberately small: attribute values must stand in double quotes, a
// tag name ends only at a space or ">", there is no DTD and no character
// reference. Its two extras are what the project-file reader needs: a start
// element handler may ask for the raw content of the element up to its end tag
// (Accumulate), or for the raw text between two marker comments (the comment
// jump), without the markup inside being parsed.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "foundation/exceptions.h"

namespace qx {

// Token kinds; the names (TokenKindName) appear in error messages.
enum class TEXMLToken : std::uint8_t { Tag = 0, Attr, Value, Comment, CData, Text, PI, PIData, Null };

// "TAG", "ATTR", ... for the codes 0..8; empty for any other value.
std::string TokenKindName(int kind);
inline std::string TokenKindName(TEXMLToken kind) {
  return TokenKindName(static_cast<int>(kind));
}

// Error codes of the tokenizer and the SAX layer.
constexpr int SAX_ERR_SAME_TOKEN = -1000;
constexpr int SAX_ERR_VALUE_EXPECTED = -1001;
constexpr int SAX_ERR_TAG_IN_TAG = -1002;
constexpr int SAX_ERR_WHITE_SPACE = -1003;
constexpr int SAX_ERR_TOKEN_SEQUENCE = -1004;
constexpr int SAX_ERR_FILE_NOT_FOUND = -1005;  // for callers; the parser never raises it
constexpr int SAX_ERR_END_TAG = -1006;
constexpr int SAX_ERR_TAG_CLOSE = -1007;
constexpr int SAX_ERR_TOO_DEEP = -1008;

// Deepest element nesting the tokenizer accepts. Project and page files nest a
// few dozen levels; the limit keeps a generated or hostile file from making
// every token carry an ever longer path (work that grows with the square of
// the depth). It is the value libxml2 allows with its "huge" option.
constexpr int SAX_MAX_DEPTH = 2048;

// The message text of a code, unformatted; "Unknown error." for other codes.
std::string SAXErrorMessage(int code);

// Passed with every token and every error.
struct TEXMLState {
  int Line = 1;    // 1-based
  int Column = 0;  // position within the line
  TEXMLToken Released = TEXMLToken::Null;
  TEXMLToken Entered = TEXMLToken::Null;
  bool Accumulated = false;  // the text was taken raw (Accumulate or comment jump)
  std::string Text;          // the finished token's text
  std::string Path;          // dotted path of the open elements: ".a.b"
};

class TECustomSAXParser;
class TSaxEndTagIndex;
class TSaxMarkerIndex;

class TEXMLParser {
public:
  TEXMLParser();
  ~TEXMLParser();
  TEXMLParser(const TEXMLParser&) = delete;
  TEXMLParser& operator=(const TEXMLParser&) = delete;

  using TokenEvent = std::function<void(const TEXMLState& state)>;
  using ErrorEvent = std::function<void(int errorCode, const TEXMLState& state, bool& Continue)>;

  // Runs the tokenizer over the whole text; false when an error handler asked
  // it to stop (or Stop was called).
  bool Tokenize(std::string_view text);
  // Ends a running Tokenize after the character being handled.
  void Stop() { stopped_ = true; }

  TEXMLToken Kind() const { return cur_; }
  TEXMLToken PreviousKind() const { return prev_; }
  const std::string& LastText() const;
  const std::string& Path() const { return *path_; }
  const std::string& ElementName() const;
  int Line() const { return line_; }
  int Column() const { return column_; }

  // Answers of the start-element handler for the start tag just closed.
  bool Accumulate = false;
  std::string JumpCommentStart;
  std::string JumpCommentEnd;

  TokenEvent OnToken;
  ErrorEvent OnError;

private:
  void step(char c);
  void add(char c);
  bool changeTo(TEXMLToken kind, bool accumulated = false, bool keepBuffer = false);
  bool check(TEXMLToken from, TEXMLToken to);
  bool report(int code, TEXMLToken released, TEXMLToken entered, int column);
  void sendToken(TEXMLToken released, TEXMLToken entered, bool accumulated);
  bool updatePath(std::string_view text);
  template <bool InDocument>
  bool changePath(std::string_view t);
  bool saxMarkup();
  bool saxPiece();
  void saxComment();
  template <TEXMLToken From, TEXMLToken Kind>
  void finishToken(std::string_view text);
  void saxToken(TEXMLToken released, TEXMLToken entered);
  void afterStartTag();
  bool tryCommentJump();
  void tryAccumulate();
  void countRun(size_t from, size_t to);
  void advanceTo(size_t index);
  bool takeRun();
  std::string& lastText();
  std::string_view lastTextView() const;
  void setLastText(std::string_view text);
  void keepTextHere();
  void setNameLength(size_t length);
  size_t lastNameStart() const;

  std::string_view text_;
  size_t pos_ = 0;
  // Line and column apart: the column changes with nearly every character,
  // and a reader of both at once would wait for that write to settle.
  int line_ = 1;
  TEXMLToken cur_ = TEXMLToken::Null;
  TEXMLToken prev_ = TEXMLToken::Null;
  std::string buf_;
  // The last finished token's text. While a SAX parser takes the tokens it
  // is kept in the parser's state instead (textInState_), so that handing a
  // token on copies no text.
  std::string lastText_;
  bool textInState_ = false;
  // The path: ownPath_, or while a SAX parser takes the tokens the path of its
  // state, which then follows every change without a copy.
  std::string ownPath_;
  std::string* path_ = &ownPath_;
  // The current element name: the last nameLength_ characters of path_,
  // copied to name_ when asked for.
  size_t nameLength_ = 0;
  mutable std::string name_;
  mutable bool nameStale_ = false;
  std::vector<size_t> dots_;  // where path_ has a dot, in order
  int depth_ = 0;             // names in path_
  int column_ = 0;
  bool questionSeen_ = false;
  // The tag name being handled holds no "." and no "/" (but an end tag's first).
  bool plainName_ = false;
  bool stopped_ = false;
  TEXMLState token_;                  // the state OnToken receives, reused from token to token
  unsigned pathVersion_ = 0;          // counts the changes of path_
  unsigned tokenPathVersion_ = ~0u;   // the version token_.Path holds
  TECustomSAXParser* sax_ = nullptr;  // takes the tokens in place of OnToken
  // Made after the first search for raw content's end that found none, so
  // that no later search goes over the rest of the text again (saxrawindex.h).
  std::unique_ptr<TSaxEndTagIndex> endTags_;
  std::unique_ptr<TSaxMarkerIndex> markers_;
  friend class TECustomSAXParser;
};

// The attributes of the current start tag, in document order.
class TESAXAttributes {
public:
  int Count() const { return nameCount_; }
  // Both raise std::out_of_range for an index outside the list.
  const std::string& GetName(int index) const;
  // Entities already decoded.
  const std::string& GetValue(int index) const;
  // The value of the first attribute whose name equals name ignoring case; empty when none.
  std::string GetValueByName(std::string_view name) const;

  void Clear();
  void AddName(std::string name);
  void AddValue(std::string value);

private:
  std::string& nextName();
  std::string& nextValue();

  // The first nameCount_ and valueCount_ entries are the current tag's.
  std::vector<std::string> names_;
  std::vector<std::string> values_;
  int nameCount_ = 0;
  int valueCount_ = 0;
  friend class TECustomSAXParser;
};

class TECustomSAXParser {
public:
  using DocumentEvent = std::function<void()>;
  using StartElementEvent =
      std::function<void(std::string_view localName, TESAXAttributes& attributes, bool& Accumulate,
                         std::string& JumpCommentStart, std::string& JumpCommentEnd)>;
  // The element names of both are views that hold only while the handler runs.
  using EndElementEvent = std::function<void(std::string_view name, bool accumulated)>;
  // The text is a view that holds only while the handler runs.
  using CharactersEvent = std::function<void(std::string_view text, bool accumulated)>;
  using ProcessingInstructionEvent = std::function<void(const std::string& target, const std::string& data)>;
  using CommentEvent = std::function<void(const std::string& text)>;
  // The receiver decides what becomes of the error (raise a copy, log it, ...).
  using ErrorEvent = std::function<void(const ESAXError& E)>;

  TECustomSAXParser();
  virtual ~TECustomSAXParser();
  TECustomSAXParser(const TECustomSAXParser&) = delete;
  TECustomSAXParser& operator=(const TECustomSAXParser&) = delete;

  // Parses the whole text; true when it ran to the end without an error.
  // The started, ended and stopped states are not reset: parse each document
  // with a fresh parser.
  bool Parse(std::string_view text);

  // The state of the token being handled (line, column, path), for handlers.
  const TEXMLState& State() const {
    if (textLazy_) takeText();
    return state_;
  }
  // The line of State() without making the state whole (no copy of its text).
  int Line() const { return state_.Line; }
  const std::string& ElementName() const {
    if (nameLazy_) takeName();
    return name_;
  }
  bool Stopped() const { return stopped_; }

  DocumentEvent OnStartDocument;
  DocumentEvent OnEndDocument;
  StartElementEvent OnStartElement;
  EndElementEvent OnEndElement;
  CharactersEvent OnCharacters;
  ProcessingInstructionEvent OnProcessingInstruction;
  CommentEvent OnComment;
  DocumentEvent OnStartCData;
  DocumentEvent OnEndCData;
  ErrorEvent OnError;

  // The five predefined entities become their characters; others stay as written.
  static std::string DecodeEntities(std::string_view text);
  // The same, appended to out.
  static void AppendDecodedEntities(std::string& out, std::string_view text);
  // Character data cut the way OnCharacters receives it: after each LF and
  // around each decoded entity; empty pieces left out.
  static std::vector<std::string> CharacterPieces(std::string_view text);
  // Attribute value decoding: entities, and every control character becomes a space.
  static std::string DecodeAttributeValue(std::string_view text);

protected:
  virtual void StartDocument();
  virtual void EndDocument();
  virtual void StartElement(std::string_view name, TESAXAttributes& attributes);
  virtual void EndElement(std::string_view name, bool accumulated);
  virtual void Characters(std::string_view text, bool accumulated);
  virtual void ProcessingInstruction(const std::string& target, const std::string& data);
  virtual void Comment(const std::string& text);
  virtual void StartCData();
  virtual void EndCData();
  virtual void Error(const ESAXError& E);

  TESAXAttributes& Attributes() { return attributes_; }
  // The tokenizer of the running Parse; nullptr outside Parse.
  TEXMLParser* Tokenizer() const { return tokenizer_; }

private:
  void token(TEXMLToken released, TEXMLToken entered, bool accumulated);
  static void decodeAttributeValue(std::string_view text, std::string& out);
  void tokenError(int code, const TEXMLState& state, bool& Continue);
  void raise(int code, const std::string& message);
  void reportEmpty(std::string_view name);
  void startElementOfPath();
  __attribute__((noinline)) void cutCharacters(std::string_view text, bool accumulated);
  std::string_view pathName() const;

  TESAXAttributes attributes_;
  // The current element name; when nameLazy_, the part [nameStart_, nameEnd_)
  // of state_.Path, copied into name_ only when asked for or before the path
  // loses that part.
  mutable std::string name_;
  mutable bool nameLazy_ = false;
  size_t nameStart_ = 0;
  size_t nameEnd_ = 0;
  // Where the name is written in the document instead, when not null.
  mutable const char* nameText_ = nullptr;
  void takeName() const;
  std::string_view nameView() const;
  bool stopped_ = false;
  std::string piTarget_;
  std::string jumpStart_;
  std::string jumpEnd_;
  bool started_ = false;
  bool ended_ = false;
  TEXMLToken entered_ = TEXMLToken::Null;
  TEXMLParser* tokenizer_ = nullptr;
  // The text of a token that the reader took straight from the document is
  // kept as a view, and copied into state_ only when State() is asked for.
  mutable TEXMLState state_;
  std::string_view textView_;
  mutable bool textLazy_ = false;
  void takeText() const;
  std::string_view tokenText() const { return textLazy_ ? textView_ : std::string_view(state_.Text); }
  // The text of the token being handled when the reader found it to hold no
  // "&" and no line break but at its start.
  const char* plainText_ = nullptr;
  size_t plainSize_ = 0;
  // The tokenizer's path version that state_.Path holds, when known.
  unsigned statePathVersion_ = 0;
  bool statePathKnown_ = false;
  bool nameOfPath_ = false;  // name_ is the last name of state_.Path
  friend class TEXMLParser;
};

}  // namespace qx
