#pragma once
// The rule sets of the code editors beside the XML rules: CSS level 1 and 2,
// HTML (with script and style blocks in the JavaScript and CSS rules), SQL and
// JavaScript. Each colours keywords, strings, comments and numbers; block
// comments and the HTML blocks carry on over line ends.

#include <QRegularExpression>
#include <QSyntaxHighlighter>
#include <QTextCharFormat>
#include <vector>

namespace qx {

enum class TCodeLanguage { Plain, Xml, Css1, Css2, Html, Sql, JavaScript };

// The language of a highlighter code of the Code Editor (bit 7 dropped);
// false for a code outside the table. Languages without rules show plain.
bool CodeLanguageOf(int code, TCodeLanguage& language);

class TCodeHighlighter : public QSyntaxHighlighter {
public:
  TCodeHighlighter(TCodeLanguage language, QTextDocument* document);
  TCodeLanguage Language() const { return language_; }

  // The kinds of text the rules tell apart.
  enum Kind { Keyword, String, Comment, Number, Tag, Attribute, Entity, RegExp, Property, KindCount };
  const QTextCharFormat& Format(Kind kind) const { return formats_[kind]; }

protected:
  void highlightBlock(const QString& text) override;

private:
  struct TRule {
    QRegularExpression Pattern;
    Kind What;
  };
  // One language's rules over [From, To) of the line, starting inside a block
  // comment when InComment; answers whether one is still open at To.
  bool HighlightCode(const QString& text, int from, int to, TCodeLanguage language, bool inComment);
  void HighlightHtml(const QString& text);
  const std::vector<TRule>& RulesOf(TCodeLanguage language) const;

  TCodeLanguage language_;
  QTextCharFormat formats_[KindCount];
  std::vector<TRule> css1_, css2_, sql_, js_;
};

}  // namespace qx
