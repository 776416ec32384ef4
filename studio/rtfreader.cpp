/*
 * Reads RTF in one forward pass and writes text, character formats, links and linked pictures into
 * a QTextDocument through a cursor. Run splits the input into braces, control words and plain
 * characters. A brace saves or restores the formatting state, apply changes that state, and
 * character sends text to the place the current destination names: the document, the font table,
 * the colour table or a field instruction. The font and colour tables must come before the text
 * that uses them, since each piece of text gets its format when it is inserted. A field's
 * instruction must likewise precede its result.
 */
#include "studio/rtfreader.h"

#include <QColor>
#include <QImage>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QUrl>
#include <cctype>
#include <map>
#include <vector>

#include "foundation/qtstring.h"
#include "foundation/widestrings.h"

namespace qx {

namespace {

// Where the characters of the current group go. The value is part of the saved state, so a
// destination ends with the group that set it.
enum class TDest { Text, Skip, FontTable, ColorTable, FieldInstruction, FieldResult };

// Copied to the stack at an opening brace and restored at the closing one. A property that must
// outlive its group has to be a parser member instead.
struct TRtfState {
  TDest dest = TDest::Text;
  bool bold = false, italic = false, underline = false;
  // These values mean "not set": no font entry is ever stored under -1, colour 0 sets no
  // foreground and size 0 gives the default size.
  int font = -1, color = 0, halfPoints = 0;
  int ucSkip = 1;
  Qt::Alignment align = Qt::AlignLeft;
};

// Lives from the field word until the field's own group closes. The instruction group fills it,
// and the result group that follows reads the link from it.
struct TRtfField {
  int depth = 0;  // the group depth of the field's own group
  std::string instruction;
  QString link;
  bool pictureDone = false;
};

class TRtfParser {
public:
  TRtfParser(const std::string& bytes, QTextDocument& doc, const TRtfReadOptions& options)
      : in_(bytes), doc_(doc), options_(options), cursor_(&doc) {}

  bool Run(QString* error) {
    size_t start = 0;
    while (start < in_.size() && std::isspace(static_cast<unsigned char>(in_[start]))) ++start;
    // Empty or all-blank input fails here too: start then equals the size, which compare accepts.
    // This is the only failure; input that breaks off later keeps what was read and gives true.
    if (in_.compare(start, 5, "{\\rtf") != 0) {
      if (error) *error = "not an RTF document";
      return false;
    }
    pos_ = start;
    while (pos_ < in_.size()) {
      const char c = in_[pos_];
      if (c == '{') {
        ++pos_;
        pendingStar_ = false;
        // The current state is not reset, so a nested group begins with the formatting of the
        // group around it.
        stack_.push_back(state_);
      } else if (c == '}') {
        ++pos_;
        pendingStar_ = false;
        closeGroup();
        if (stack_.empty()) break;  // the document's own group ended
      } else if (c == '\\') {
        ++pos_;
        controlWord();
      } else if (c == '\r' || c == '\n') {
        // Raw line breaks only wrap the source; paragraphs come from control words.
        ++pos_;
      } else {
        ++pos_;
        character(Windows1252ToWide(std::string_view(&c, 1)));
      }
    }
    return true;
  }

private:
  int depth() const { return static_cast<int>(stack_.size()); }

  void closeGroup() {
    if (stack_.empty()) return;
    // Taken before the state is restored, because the work at the end of a group depends on the
    // destination being left.
    const TDest leaving = state_.dest;
    if (leaving == TDest::FontTable && fontEntry_ >= 0) finishFontName();
    state_ = stack_.back();
    stack_.pop_back();
    // Runs at the end of every group inside the instruction as well, with the text gathered so
    // far. A later run sets the link again, while pictureDone prevents a second picture.
    if (leaving == TDest::FieldInstruction && !fields_.empty()) fieldInstructionDone(fields_.back());
    while (!fields_.empty() && depth() < fields_.back().depth) fields_.pop_back();
  }

  void controlWord() {
    if (pos_ >= in_.size()) return;
    const char c = in_[pos_];
    if (!std::isalpha(static_cast<unsigned char>(c))) {
      ++pos_;
      controlSymbol(c);
      return;
    }
    std::string word;
    while (pos_ < in_.size() && std::isalpha(static_cast<unsigned char>(in_[pos_]))) word += in_[pos_++];
    bool hasParam = false;
    long param = 0;
    bool negative = false;
    if (pos_ < in_.size() && in_[pos_] == '-') {
      negative = true;
      ++pos_;
    }
    while (pos_ < in_.size() && std::isdigit(static_cast<unsigned char>(in_[pos_]))) {
      hasParam = true;
      // Further digits are consumed but no longer added. The largest value is 99999999 * 10 + 9 =
      // 999999999, which still fits an int.
      if (param < 100000000) param = param * 10 + (in_[pos_] - '0');
      ++pos_;
    }
    if (negative) param = -param;
    // Only one space is dropped; a second one is text.
    if (pos_ < in_.size() && in_[pos_] == ' ') ++pos_;  // the delimiter belongs to the word
    apply(word, hasParam, static_cast<int>(param));
  }

  void controlSymbol(char c) {
    switch (c) {
      case '\\':
      case '{':
      case '}': character(std::u16string(1, static_cast<char16_t>(c))); break;
      case '~': character(u"\u00A0"); break;
      case '_': character(u"-"); break;
      case '*':
        // An unknown destination marked "ignorable" is skipped, unless it is one we read.
        if (state_.dest != TDest::Skip) pendingStar_ = true;
        break;
      // Two hex digits give one Windows-1252 byte: \'e9 is 233, an e with acute accent. Digits
      // that do not parse yield nothing.
      case '\'': {
        if (pos_ + 2 > in_.size()) return;
        const std::string hex = in_.substr(pos_, 2);
        pos_ += 2;
        char* end = nullptr;
        const long v = std::strtol(hex.c_str(), &end, 16);
        if (end && *end == '\0') {
          const char byte = static_cast<char>(v);
          // A hex byte counts as one replacement character after a Unicode word, so it is counted
          // off here and not shown.
          if (skipCount_ > 0) {
            --skipCount_;
          } else {
            character(Windows1252ToWide(std::string_view(&byte, 1)), true);
          }
        }
        break;
      }
      // A backslash before a line break acts as a paragraph end. With CR LF the CR makes the
      // paragraph and Run drops the LF, so only one is made.
      case '\r':
      case '\n': paragraph(); break;
      default: break;  // "\-", "\:", "\|": nothing to show
    }
  }

  void apply(const std::string& w, bool hasParam, int p) {
    const bool star = pendingStar_;
    pendingStar_ = false;
    // Tested before the star, because the word is usually written as \*\fldinst and would
    // otherwise be skipped as an unknown destination.
    if (w == "fldinst") {
      if (!fields_.empty())
        state_.dest = TDest::FieldInstruction;
      else
        state_.dest = TDest::Skip;
      return;
    }
    if (star || skippedDestination(w)) {
      state_.dest = TDest::Skip;
      return;
    }
    // Nothing in a skipped group may change formats or tables; this must stay ahead of the words
    // below.
    if (state_.dest == TDest::Skip) return;
    if (w == "bin") {
      pos_ += hasParam && p > 0 ? static_cast<size_t>(p) : 0;
      return;
    }
    if (w == "fonttbl") {
      state_.dest = TDest::FontTable;
      return;
    }
    if (w == "colortbl") {
      state_.dest = TDest::ColorTable;
      colors_.clear();
      red_ = green_ = blue_ = 0;
      colorSet_ = false;
      return;
    }
    if (state_.dest == TDest::ColorTable) {
      if (w == "red") red_ = p, colorSet_ = true;
      if (w == "green") green_ = p, colorSet_ = true;
      if (w == "blue") blue_ = p, colorSet_ = true;
      return;
    }
    if (state_.dest == TDest::FontTable) {
      if (w == "f") {
        // Entries need not have groups of their own, so a new number also closes the entry before
        // it.
        if (fontEntry_ >= 0) finishFontName();
        fontEntry_ = p;
        fontName_.clear();
      }
      return;
    }
    if (w == "field") {
      TRtfField f;
      // The field's own brace is already counted. In {\rtf1{\field ...}} the depth is 2; closing
      // that group leaves 1, which is less than 2, and closeGroup drops the field.
      f.depth = depth();
      fields_.push_back(f);
      return;
    }
    if (w == "fldrslt") {
      state_.dest = TDest::FieldResult;
      return;
    }
    if (w == "par") return paragraph();
    if (w == "pard") {
      state_.align = Qt::AlignLeft;
      applyAlignment();
      return;
    }
    if (w == "qc" || w == "ql" || w == "qr" || w == "qj") {
      state_.align = w == "qc"   ? Qt::AlignHCenter
                     : w == "qr" ? Qt::AlignRight
                     : w == "qj" ? Qt::AlignJustify
                                 : Qt::AlignLeft;
      applyAlignment();
      return;
    }
    // Resets character properties only; the alignment and the Unicode skip count stay.
    if (w == "plain") {
      state_.bold = state_.italic = state_.underline = false;
      state_.font = -1;
      state_.color = 0;
      state_.halfPoints = 0;
      return;
    }
    // A switch without a number turns on and one with 0 turns off: \b and \b1 start bold, \b0 ends
    // it.
    const bool on = !hasParam || p != 0;
    if (w == "b")
      state_.bold = on;
    else if (w == "i")
      state_.italic = on;
    else if (w == "ul")
      state_.underline = on;
    else if (w == "ulnone")
      state_.underline = false;
    else if (w == "f")
      state_.font = p;
    else if (w == "cf")
      state_.color = p;
    else if (w == "fs")
      state_.halfPoints = p;
    else if (w == "uc")
      state_.ucSkip = p < 0 ? 0 : p;
    else if (w == "u") {
      // The parameter is a signed 16-bit number, so codes above 32767 arrive negative: -3913 +
      // 65536 = 61623.
      const char16_t ch = static_cast<char16_t>(p < 0 ? p + 65536 : p);
      character(std::u16string(1, ch));
      skipCount_ = state_.ucSkip;
    } else if (w == "tab")
      character(u"\t");
    else if (w == "line")
      character(std::u16string(1, char16_t(0x2028)));
    else if (w == "emdash")
      character(u"\u2014");
    else if (w == "endash")
      character(u"\u2013");
    else if (w == "bullet")
      character(u"\u2022");
    else if (w == "lquote")
      character(u"\u2018");
    else if (w == "rquote")
      character(u"\u2019");
    else if (w == "ldblquote")
      character(u"\u201C");
    else if (w == "rdblquote")
      character(u"\u201D");
  }

  // Destinations left out even without a star. As "pict" is among them, pictures enter the
  // document only through a field instruction.
  static bool skippedDestination(const std::string& w) {
    static const char* const skipped[] = {"stylesheet",
                                          "info",
                                          "pict",
                                          "header",
                                          "footer",
                                          "headerl",
                                          "headerr",
                                          "footerl",
                                          "footerr",
                                          "object",
                                          "listtable",
                                          "listoverridetable",
                                          "rsidtbl",
                                          "generator",
                                          "xmlnstbl",
                                          "themedata",
                                          "colorschememapping",
                                          "latentstyles",
                                          "datastore",
                                          "filetbl",
                                          "revtbl",
                                          "footnote",
                                          "nonshppict"};
    for (const char* s : skipped)
      if (w == s) return true;
    return false;
  }

  void finishFontName() {
    std::string name = fontName_;
    while (!name.empty() && (name.back() == ';' || name.back() == ' ')) name.pop_back();
    // An empty name stores nothing, so text with that number falls back to the default font.
    if (fontEntry_ >= 0 && !name.empty()) fonts_[fontEntry_] = ToQString(name);
    fontEntry_ = -1;
    fontName_.clear();
  }

  // The first word is the kind. The argument is the first quoted text after it, which may hold
  // spaces, or else the next word.
  void fieldInstructionDone(TRtfField& f) {
    // HYPERLINK "target" / INCLUDEPICTURE "name"
    const std::string inst = f.instruction;
    const size_t first = inst.find_first_not_of(' ');
    if (first == std::string::npos) return;
    const size_t end = inst.find(' ', first);
    const std::string kind = inst.substr(first, end == std::string::npos ? std::string::npos : end - first);
    std::string arg;
    if (end != std::string::npos) {
      const size_t q1 = inst.find('"', end);
      const size_t q2 = q1 == std::string::npos ? std::string::npos : inst.find('"', q1 + 1);
      if (q2 != std::string::npos) {
        arg = inst.substr(q1 + 1, q2 - q1 - 1);
      } else {
        const size_t a = inst.find_first_not_of(' ', end);
        // When no space follows, find gives npos and the count is still large enough for substr to
        // take the rest.
        if (a != std::string::npos) arg = inst.substr(a, inst.find(' ', a) - a);
      }
    }
    if (kind == "HYPERLINK") {
      f.link = ToQString(arg);
    } else if (kind == "INCLUDEPICTURE" && !f.pictureDone) {
      // Set before loading, so the field's result text is left out even when no image comes back.
      f.pictureDone = true;
      if (!arg.empty() && options_.LoadPicture) {
        const QImage image = options_.LoadPicture(arg);
        if (!image.isNull()) {
          const QString name = ToQString(arg);
          // The image is inserted by name only, so the document must be able to find its data
          // under the same name.
          doc_.addResource(QTextDocument::ImageResource, QUrl(name), image);
          startBlock();
          cursor_.insertImage(name);
        }
      }
    }
  }

  // All text passes through here. The skip count is checked before the destination, so replacement
  // characters are dropped from font names and field instructions too.
  void character(const std::u16string& text, bool fromHex = false) {
    pendingStar_ = false;  // "\*" marks only the word right after it
    if (!fromHex && skipCount_ > 0) {
      // The characters standing in for a "\u" character.
      --skipCount_;
      return;
    }
    switch (state_.dest) {
      case TDest::Skip: return;
      case TDest::FontTable:
        if (fontEntry_ >= 0) fontName_ += FromQString(QString::fromStdU16String(text));
        return;
      case TDest::ColorTable:
        if (text == u";") {
          // An entry without colour words becomes an invalid colour but keeps its place. From
          // ;\red255\green0\blue0; entry 0 is invalid and entry 1 is red, so \cf1 picks red.
          colors_.push_back(colorSet_ ? QColor(red_, green_, blue_) : QColor());
          red_ = green_ = blue_ = 0;
          colorSet_ = false;
        }
        return;
      case TDest::FieldInstruction:
        if (!fields_.empty()) fields_.back().instruction += FromQString(QString::fromStdU16String(text));
        return;
      case TDest::FieldResult:
        if (!fields_.empty() && fields_.back().pictureDone) return;  // the picture stands for its result
        break;
      case TDest::Text: break;
    }
    startBlock();
    cursor_.insertText(QString::fromStdU16String(text), format());
  }

  QTextCharFormat format() const {
    QTextCharFormat f;
    const auto font = fonts_.find(state_.font);
    f.setFontFamilies({font != fonts_.end() ? font->second : options_.DefaultFont});
    // Sizes come in half points: \fs21 gives 10.5.
    f.setFontPointSize(state_.halfPoints > 0 ? state_.halfPoints / 2.0 : options_.DefaultPointSize);
    if (state_.bold) f.setFontWeight(QFont::Bold);
    f.setFontItalic(state_.italic);
    f.setFontUnderline(state_.underline);
    // Index 0, an index outside the table and an invalid entry leave the foreground unset.
    if (state_.color > 0 && state_.color < static_cast<int>(colors_.size()) && colors_[state_.color].isValid())
      f.setForeground(colors_[state_.color]);
    QString link;
    // Searched from the innermost field outwards, so text in a nested field without a link still
    // gets the link around it.
    for (auto it = fields_.rbegin(); it != fields_.rend(); ++it)
      if (!it->link.isEmpty()) {
        link = it->link;
        break;
      }
    if (state_.dest == TDest::FieldResult && !link.isEmpty()) {
      // Jumps are drawn underlined and in blue.
      f.setAnchor(true);
      f.setAnchorHref(link);
      f.setFontUnderline(true);
      f.setForeground(QColor(Qt::blue));
    }
    return f;
  }

  // The document already has a first block that no paragraph word created, so its alignment is set
  // when the first content arrives.
  void startBlock() {
    if (!blockStarted_) {
      applyAlignment();
      blockStarted_ = true;
    }
  }

  void applyAlignment() {
    QTextBlockFormat b = cursor_.blockFormat();
    b.setAlignment(state_.align);
    cursor_.setBlockFormat(b);
  }

  void paragraph() {
    if (state_.dest != TDest::Text && state_.dest != TDest::FieldResult) return;
    startBlock();
    // The new block starts from a fresh format and takes the current alignment, so centring lasts
    // over paragraphs until it is changed.
    QTextBlockFormat b;
    b.setAlignment(state_.align);
    cursor_.insertBlock(b);
    blockStarted_ = true;
  }

  // The input, document and options are held by reference and must outlive the parser.
  const std::string& in_;
  QTextDocument& doc_;
  const TRtfReadOptions& options_;
  QTextCursor cursor_;
  size_t pos_ = 0;
  TRtfState state_;
  std::vector<TRtfState> stack_;
  std::vector<TRtfField> fields_;
  std::map<int, QString> fonts_;
  int fontEntry_ = -1;
  std::string fontName_;
  std::vector<QColor> colors_;
  int red_ = 0, green_ = 0, blue_ = 0;
  bool colorSet_ = false;
  // Kept outside the saved state, so a brace between a Unicode word and its replacement does not
  // lose the count.
  int skipCount_ = 0;
  bool pendingStar_ = false;
  bool blockStarted_ = false;
};

}  // namespace

bool ReadRtfDocument(const std::string& bytes, QTextDocument& document, const TRtfReadOptions& options,
                     QString* error) {
  // Cleared before the header is tested, so a rejected input leaves the document empty.
  document.clear();
  TRtfParser parser(bytes, document, options);
  return parser.Run(error);
}

}  // namespace qx
