#include "xmleditor/xmlhighlighter.h"

#include <QRegularExpression>

#include "foundation/gui/winutils.h"

namespace qx {

namespace {

// What the line before left open.
enum TBlockState : int { sText, sComment, sCData, sTag, sValueDq, sValueSq, sInstruction, sDeclaration };

bool IsNameChar(QChar c) {
  return c.isLetterOrNumber() || c == '_' || c == ':' || c == '-' || c == '.';
}

struct TUrlRule {
  QRegularExpression Pattern;
  THighlightKind Kind;
};

const std::array<TUrlRule, 5>& UrlRules() {
  static const std::array<TUrlRule, 5> rules = {{
      {QRegularExpression(R"(\b(?:https?://|www\.)[^\s<>"']+)"), hkWebUrl},
      {QRegularExpression(R"(\bftp://[^\s<>"']+)"), hkFtpUrl},
      {QRegularExpression(R"(\b(?:news:|nntp://)[^\s<>"']+)"), hkNntpUrl},
      {QRegularExpression(R"(\b(?:mailto:)?[\w.+-]+@[\w-]+(?:\.[\w-]+)+)"), hkEmailUrl},
      {QRegularExpression(R"(\b(?:file|gopher|telnet|wais|prospero)://[^\s<>"']+)"), hkOtherUrl},
  }};
  return rules;
}

const QRegularExpression& EntityPattern() {
  static const QRegularExpression pattern(R"(&#?[\w.:-]+;)");
  return pattern;
}

}  // namespace

TXmlHighlighter::TXmlHighlighter(QObject* parent) : QSyntaxHighlighter(parent) {
  SetElements(DefaultHighlightElements());
}

void TXmlHighlighter::SetElements(const std::array<THighlightElement, HighlightElementCount>& elements) {
  for (int i = 0; i < HighlightElementCount; ++i) {
    const THighlightElement& e = elements[static_cast<std::size_t>(i)];
    QTextCharFormat f;
    f.setFontWeight(e.Bold ? QFont::Bold : QFont::Normal);
    f.setFontItalic(e.Italic);
    f.setFontUnderline(e.Underline);
    f.setFontStrikeOut(e.Strikeout);
    if (e.Foreground != -1) f.setForeground(ColorToQColor(e.Foreground));
    if (e.Background != -1) f.setBackground(ColorToQColor(e.Background));
    formats_[static_cast<std::size_t>(i)] = f;
  }
  rehighlight();
}

void TXmlHighlighter::HighlightUrls(const QString& text, int from, int length) {
  const QString part = text.mid(from, length);
  for (const TUrlRule& rule : UrlRules()) {
    for (auto it = rule.Pattern.globalMatch(part); it.hasNext();) {
      const QRegularExpressionMatch m = it.next();
      setFormat(from + static_cast<int>(m.capturedStart()), static_cast<int>(m.capturedLength()), formats_[rule.Kind]);
    }
  }
}

void TXmlHighlighter::highlightBlock(const QString& text) {
  const int n = static_cast<int>(text.size());
  int state = previousBlockState() < 0 ? sText : previousBlockState();
  auto mark = [this](int from, int length, THighlightKind kind) {
    if (length > 0) setFormat(from, length, formats_[kind]);
  };
  auto marksEntities = [&](int from, int length) {
    const QString part = text.mid(from, length);
    for (auto it = EntityPattern().globalMatch(part); it.hasNext();) {
      const QRegularExpressionMatch m = it.next();
      mark(from + static_cast<int>(m.capturedStart()), static_cast<int>(m.capturedLength()), hkSpecialChars);
    }
  };
  // Runs to a closing text; answers where the scan goes on.
  auto until = [&](int from, const QString& close, THighlightKind kind, THighlightKind closeKind, int nextState) {
    const int end = static_cast<int>(text.indexOf(close, from));
    const int stop = end < 0 ? n : end;
    mark(from, stop - from, kind);
    if (end < 0) return n;
    mark(end, static_cast<int>(close.size()), closeKind);
    state = nextState;
    return end + static_cast<int>(close.size());
  };

  int i = 0;
  while (i < n) {
    switch (state) {
      case sText: {
        const int lt = static_cast<int>(text.indexOf('<', i));
        const int end = lt < 0 ? n : lt;
        mark(i, end - i, hkDefaultText);
        marksEntities(i, end - i);
        HighlightUrls(text, i, end - i);
        if (lt < 0) {
          i = n;
        } else if (text.mid(lt, 4) == "<!--") {
          mark(lt, 4, hkComment);
          i = lt + 4;
          state = sComment;
        } else if (text.mid(lt, 9) == "<![CDATA[") {
          mark(lt, 9, hkKeyword);
          i = lt + 9;
          state = sCData;
        } else if (text.mid(lt, 2) == "<?" || text.mid(lt, 2) == "<!") {
          mark(lt, 2, hkBracket);
          i = lt + 2;
          state = text[lt + 1] == '?' ? sInstruction : sDeclaration;
        } else {
          const int len = lt + 1 < n && text[lt + 1] == '/' ? 2 : 1;
          mark(lt, len, hkBracket);
          int j = lt + len;
          while (j < n && IsNameChar(text[j])) ++j;
          // Element names are what the options call keywords: they are the
          // names of this markup.
          mark(lt + len, j - lt - len, hkKeyword);
          i = j;
          state = sTag;
        }
        break;
      }
      case sComment: {
        const int from = i;
        i = until(i, "-->", hkComment, hkComment, sText);
        HighlightUrls(text, from, i - from);
        break;
      }
      case sCData: i = until(i, "]]>", hkDefaultText, hkKeyword, sText); break;
      case sInstruction: i = until(i, "?>", hkScriptContent, hkBracket, sText); break;
      case sDeclaration: i = until(i, ">", hkKeyword, hkBracket, sText); break;
      case sTag: {
        const QChar c = text[i];
        if (c == '>') {
          mark(i++, 1, hkBracket);
          state = sText;
        } else if (c == '/' && i + 1 < n && text[i + 1] == '>') {
          mark(i, 2, hkBracket);
          i += 2;
          state = sText;
        } else if (c == '"' || c == '\'') {
          mark(i++, 1, hkAttributeValue);
          state = c == '"' ? sValueDq : sValueSq;
        } else if (IsNameChar(c)) {
          int j = i;
          while (j < n && IsNameChar(text[j])) ++j;
          mark(i, j - i, hkAttribute);
          i = j;
        } else {
          mark(i++, 1, hkDefaultText);
        }
        break;
      }
      case sValueDq:
      case sValueSq: {
        const int from = i;
        i = until(i, state == sValueDq ? "\"" : "'", hkAttributeValue, hkAttributeValue, sTag);
        marksEntities(from, i - from);
        HighlightUrls(text, from, i - from);
        break;
      }
      default: state = sText; break;
    }
  }
  setCurrentBlockState(state);
}

}  // namespace qx
