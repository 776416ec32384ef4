/*
 * Colours the text of a code editor line by line for CSS, HTML, SQL and JavaScript, with a
 * left-to-right scan helped by regular expressions. The constructor fills the formats and the rule
 * lists; Qt then calls highlightBlock with a line, which goes to HighlightCode or, for HTML, to
 * HighlightHtml. The HTML scan finds tags, entities and comments itself and hands script and style
 * stretches to HighlightCode. What must outlive a line end travels in the block state, so a line
 * has to set its own state for the next one to read.
 */
#include "inspector/codehighlighters.h"

#include <QColor>
#include <QFont>

namespace qx {

namespace {

// The group makes the word boundaries hold for the whole list. The closing boundary lets the match
// go on to a longer word: at "instanceof" the earlier "in" fails and "instanceof" is taken.
QRegularExpression Words(const char* words, bool caseInsensitive) {
  QRegularExpression::PatternOptions options = QRegularExpression::NoPatternOption;
  if (caseInsensitive) options |= QRegularExpression::CaseInsensitiveOption;
  return QRegularExpression(QStringLiteral("\\b(?:%1)\\b").arg(QString::fromLatin1(words)), options);
}

const char* const kJsKeywords =
    "break|case|catch|class|const|continue|debugger|default|delete|do|else|export|extends|false|finally|for|"
    "function|if|import|in|instanceof|let|new|null|return|super|switch|this|throw|true|try|typeof|undefined|var|"
    "void|while|with|yield";
const char* const kSqlKeywords =
    "add|all|alter|and|any|as|asc|between|by|case|check|column|constraint|create|cross|database|default|delete|"
    "desc|distinct|drop|else|end|exists|foreign|from|full|group|having|in|index|inner|insert|into|is|join|key|"
    "left|like|limit|not|null|on|or|order|outer|primary|procedure|references|right|select|set|table|then|top|"
    "union|unique|update|values|view|when|where|count|sum|avg|min|max|varchar|char|int|integer|date";
// At-rules and pseudo-classes of level 1; level 2 adds its own.
const char* const kCss1Keywords = "@import|:link|:visited|:active|:first-line|:first-letter|!important";
const char* const kCss2Keywords =
    "@import|@media|@page|@font-face|@charset|:link|:visited|:active|:hover|:focus|:first-line|:first-letter|"
    ":first-child|:before|:after|:lang|!important";

// The lookahead also refuses a hyphen, which a word boundary would let pass: ":link" matches in
// "a:link {" but not in ":link-x".
QRegularExpression CssWords(const char* words) {
  // The words begin with "@", ":" or "!", so no word boundary in front.
  return QRegularExpression(QStringLiteral("(?:%1)(?![\\w-])").arg(QString::fromLatin1(words)),
                            QRegularExpression::CaseInsensitiveOption);
}

int FindCi(const QString& text, const QString& what, int from) {
  return text.indexOf(what, from, Qt::CaseInsensitive);
}

}  // namespace

// The language is written just when the answer is true, so the caller's value survives an unknown
// code. Code 0x86 loses bit 7 and becomes 6, which is SQL.
bool CodeLanguageOf(int code, TCodeLanguage& language) {
  code &= ~0x80;
  switch (code) {
    case 0: case 4: case 7: case 9: case 10: case 17: case 18: language = TCodeLanguage::Plain; return true;
    case 1: case 11: case 12: case 13: language = TCodeLanguage::Xml; return true;
    case 2: language = TCodeLanguage::Css1; return true;
    case 3: language = TCodeLanguage::Css2; return true;
    case 5: case 14: case 15: case 16: case 19: language = TCodeLanguage::Html; return true;
    case 6: language = TCodeLanguage::Sql; return true;
    case 8: language = TCodeLanguage::JavaScript; return true;
    default: return false;
  }
}

TCodeHighlighter::TCodeHighlighter(TCodeLanguage language, QTextDocument* document)
    : QSyntaxHighlighter(document), language_(language) {
  formats_[Keyword].setForeground(QColor(0, 0, 160));
  formats_[Keyword].setFontWeight(QFont::Bold);
  formats_[String].setForeground(QColor(160, 0, 160));
  formats_[Comment].setForeground(QColor(0, 128, 0));
  formats_[Comment].setFontItalic(true);
  formats_[Number].setForeground(QColor(0, 128, 128));
  formats_[Tag].setForeground(QColor(0, 0, 160));
  formats_[Attribute].setForeground(QColor(160, 0, 0));
  formats_[Entity].setForeground(QColor(128, 64, 0));
  formats_[RegExp].setForeground(QColor(128, 0, 0));
  formats_[Property].setForeground(QColor(160, 0, 0));

  const QRegularExpression number(QStringLiteral("\\b(?:0[xX][0-9A-Fa-f]+|\\d+(?:\\.\\d+)?(?:[eE][+-]?\\d+)?)"));
  // The unit belongs to the number, so "-1.5em" and "50%" are coloured whole.
  const QRegularExpression cssNumber(
      QStringLiteral("(?:#[0-9A-Fa-f]{3,6}\\b|-?\\b\\d+(?:\\.\\d+)?(?:px|pt|em|ex|pc|cm|mm|in|%)?)"));
  // A property is a name before a single colon: "color: red" colours "color", while the "p" of
  // "p::before" stays plain.
  const QRegularExpression cssProperty(QStringLiteral("[A-Za-z-]+(?=\\s*:[^:])"));
  // The order within a list counts, since HighlightCode takes the first rule that matches.
  js_ = {{Words(kJsKeywords, false), Keyword}, {number, Number}};
  sql_ = {{Words(kSqlKeywords, true), Keyword}, {number, Number}};
  css1_ = {{CssWords(kCss1Keywords), Keyword}, {cssProperty, Property}, {cssNumber, Number}};
  css2_ = {{CssWords(kCss2Keywords), Keyword}, {cssProperty, Property}, {cssNumber, Number}};
}

// highlightBlock deals with Plain, Xml and Html before the rules are asked for, so the default
// serves JavaScript.
const std::vector<TCodeHighlighter::TRule>& TCodeHighlighter::RulesOf(TCodeLanguage language) const {
  switch (language) {
    case TCodeLanguage::Css1: return css1_;
    case TCodeLanguage::Css2: return css2_;
    case TCodeLanguage::Sql: return sql_;
    default: return js_;
  }
}

void TCodeHighlighter::highlightBlock(const QString& text) {
  switch (language_) {
    case TCodeLanguage::Plain:
    case TCodeLanguage::Xml:
      setCurrentBlockState(0);
      return;
    case TCodeLanguage::Html:
      HighlightHtml(text);
      return;
    default: {
      // The state before the first line is -1, which counts as no open comment. A changed state
      // makes Qt highlight the next line again, so opening a comment recolours the lines below it.
      const bool open = HighlightCode(text, 0, text.size(), language_, previousBlockState() == 1);
      setCurrentBlockState(open ? 1 : 0);
    }
  }
}

// Each branch colours a stretch and moves i past it, so the tests run at the start of a token.
// Comments and strings are tried before the rules, so that a keyword inside them keeps their
// colour.
bool TCodeHighlighter::HighlightCode(const QString& text, int from, int to, TCodeLanguage language, bool inComment) {
  const std::vector<TRule>& rules = RulesOf(language);
  const bool js = language == TCodeLanguage::JavaScript;
  const bool sql = language == TCodeLanguage::Sql;
  int i = from;
  // The last character that was not blank, for telling a regular expression
  // from a division.
  QChar previous;
  while (i < to) {
    if (inComment) {
      const int end = text.indexOf(QStringLiteral("*/"), i);
      // A closing mark that lies beyond the range does not count; the comment then fills the range
      // and stays open.
      const int stop = end < 0 || end + 2 > to ? to : end + 2;
      setFormat(i, stop - i, formats_[Comment]);
      i = stop;
      if (end >= 0 && end + 2 <= to) inComment = false;
      continue;
    }
    const QChar c = text[i];
    const QChar next = i + 1 < to ? text[i + 1] : QChar();
    if (c == u'/' && next == u'*') {
      inComment = true;
      setFormat(i, 2, formats_[Comment]);
      i += 2;
      continue;
    }
    if ((js && c == u'/' && next == u'/') || (sql && c == u'-' && next == u'-')) {
      setFormat(i, to - i, formats_[Comment]);
      return false;
    }
    if (c == u'"' || c == u'\'' || (js && c == u'`')) {
      int j = i + 1;
      while (j < to && text[j] != c) j += text[j] == u'\\' && !sql ? 2 : 1;
      // An unclosed string stops at the range end, also when a last backslash has pushed j beyond
      // it. In SQL a backslash is no escape, and 'it''s' comes out as two strings side by side.
      j = std::min(j + 1, to);
      setFormat(i, j - i, formats_[String]);
      i = j;
      previous = c;
      continue;
    }
    // A slash can start a regular expression at the start of the range or after an operator, as in
    // "x = /a/". After a word, a number or ")" it is a division, as in "a / b".
    if (js && c == u'/' && (previous.isNull() || QStringLiteral("(,=:[!&|?{};+-*%<>~^").contains(previous))) {
      int j = i + 1;
      bool inClass = false;
      // A slash inside [...] does not end the expression, so "/[/]x/g" is taken whole. A backslash
      // takes the next character with it.
      while (j < to && (text[j] != u'/' || inClass)) {
        if (text[j] == u'\\') ++j;
        else if (text[j] == u'[') inClass = true;
        else if (text[j] == u']') inClass = false;
        ++j;
      }
      // Without a closing slash in the range nothing is coloured here, and the slash passes as an
      // ordinary character.
      if (j < to) {
        ++j;
        while (j < to && text[j].isLetter()) ++j;
        setFormat(i, j - i, formats_[RegExp]);
        i = j;
        previous = u'/';
        continue;
      }
    }
    bool matched = false;
    for (const TRule& rule : rules) {
      const QRegularExpressionMatch m =
          rule.Pattern.match(text, i, QRegularExpression::NormalMatch, QRegularExpression::AnchorAtOffsetMatchOption);
      // The pattern sees the whole line and may match past the range, hence the check of the end.
      // An empty match would leave i in place and the loop would not end.
      if (m.hasMatch() && m.capturedLength() > 0 && m.capturedEnd() <= to) {
        setFormat(i, m.capturedLength(), formats_[rule.What]);
        i = m.capturedEnd();
        previous = text[i - 1];
        matched = true;
        break;
      }
    }
    if (matched) continue;
    // A word is passed whole, so that no rule matches inside it.
    if (c.isLetterOrNumber() || c == u'_' || c == u'$') {
      while (i < to && (text[i].isLetterOrNumber() || text[i] == u'_' || text[i] == u'$')) ++i;
      // A letter stands for the word just passed, so the slash in "total / 2" is read as a
      // division.
      previous = u'a';
      continue;
    }
    if (!c.isSpace()) previous = c;
    ++i;
  }
  return inComment;
}

// States: bits 0-1 the mode (0 text, 1 comment, 2 script, 3 style), bit 2 a
// block comment open inside a script or style block.
void TCodeHighlighter::HighlightHtml(const QString& text) {
  static const QRegularExpression tagName(QStringLiteral("</?[A-Za-z][\\w:.-]*"));
  static const QRegularExpression attribute(QStringLiteral("[A-Za-z_:][\\w:.-]*"));
  static const QRegularExpression entity(QStringLiteral("&(?:#[0-9]+|#[xX][0-9A-Fa-f]+|[A-Za-z][A-Za-z0-9]*);"));
  // Before the first line the state is -1, whose bits would read as a style block with an open
  // comment.
  const int state = std::max(0, previousBlockState());
  int mode = state & 3;
  bool blockComment = (state & 4) != 0;
  const int n = text.size();
  int i = 0;
  while (i < n) {
    if (mode == 1) {
      const int end = text.indexOf(QStringLiteral("-->"), i);
      const int stop = end < 0 ? n : end + 3;
      setFormat(i, stop - i, formats_[Comment]);
      i = stop;
      if (end >= 0) mode = 0;
      continue;
    }
    if (mode == 2 || mode == 3) {
      // The end is looked for before the code rules run, so "</script" closes the block even
      // inside a string or a comment.
      const int end = FindCi(text, mode == 2 ? QStringLiteral("</script") : QStringLiteral("</style"), i);
      const int stop = end < 0 ? n : end;
      blockComment =
          HighlightCode(text, i, stop, mode == 2 ? TCodeLanguage::JavaScript : TCodeLanguage::Css2, blockComment);
      // i stays on the closing tag, which the next round, now in mode 0, colours as a tag.
      i = stop;
      if (end >= 0) {
        mode = 0;
        blockComment = false;
      }
      continue;
    }
    const QChar c = text[i];
    if (c == u'<' && text.mid(i, 4) == QStringLiteral("<!--")) {
      mode = 1;
      setFormat(i, 4, formats_[Comment]);
      i += 4;
      continue;
    }
    if (c == u'&') {
      const QRegularExpressionMatch m =
          entity.match(text, i, QRegularExpression::NormalMatch, QRegularExpression::AnchorAtOffsetMatchOption);
      // Without its semicolon an entity is not recognised, and the "&" passes as text.
      if (m.hasMatch()) {
        setFormat(i, m.capturedLength(), formats_[Entity]);
        i = m.capturedEnd();
        continue;
      }
    }
    if (c == u'<') {
      const QRegularExpressionMatch m =
          tagName.match(text, i, QRegularExpression::NormalMatch, QRegularExpression::AnchorAtOffsetMatchOption);
      if (m.hasMatch()) {
        // A closing tag keeps its slash here, as "/script", and so does not open a block below.
        const QString name = m.captured().mid(1).toLower();
        setFormat(i, m.capturedLength(), formats_[Tag]);
        i = m.capturedEnd();
        // The attributes up to the end of the tag.
        while (i < n && text[i] != u'>') {
          if (text[i] == u'"' || text[i] == u'\'') {
            const int end = text.indexOf(text[i], i + 1);
            const int stop = end < 0 ? n : end + 1;
            setFormat(i, stop - i, formats_[String]);
            i = stop;
            continue;
          }
          const QRegularExpressionMatch a =
              attribute.match(text, i, QRegularExpression::NormalMatch, QRegularExpression::AnchorAtOffsetMatchOption);
          if (a.hasMatch()) {
            setFormat(i, a.capturedLength(), formats_[Attribute]);
            i = a.capturedEnd();
            continue;
          }
          ++i;
        }
        if (i < n) {
          setFormat(i, 1, formats_[Tag]);
          ++i;
          // The mode changes behind the ">", so the attributes of the opening tag are not read as
          // code.
          if (name == u"script") mode = 2;
          if (name == u"style") mode = 3;
        }
        continue;
      }
    }
    ++i;
  }
  // An empty line skips the loop and hands the state on unchanged. A script with an open block
  // comment gives 2 | 4 = 6.
  setCurrentBlockState(mode | (blockComment ? 4 : 0));
}

}  // namespace qx
