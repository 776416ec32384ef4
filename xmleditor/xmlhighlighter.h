#pragma once
// The XML rule set of the document windows' text view: brackets, tag and
// attribute names, attribute values, comments, declarations and processing
// instructions, CDATA sections and character references, and inside text,
// values and comments the addresses that the URL rules find. Each kind of text
// takes the style and colours of its highlight element of the settings.

#include <QSyntaxHighlighter>
#include <QTextCharFormat>
#include <array>

#include "xmleditor/editorsettings.h"

namespace qx {

// Positions of the elements in the settings' array.
enum THighlightKind : int {
  hkBracket,
  hkDefaultText,
  hkKeyword,
  hkTag,
  hkComment,
  hkAttribute,
  hkAttributeValue,
  hkScriptTag,
  hkScriptContent,
  hkSpecialChars,
  hkUnknownTag,
  hkWebUrl,
  hkEmailUrl,
  hkFtpUrl,
  hkNntpUrl,
  hkOtherUrl,
};

class TXmlHighlighter : public QSyntaxHighlighter {
  Q_OBJECT

public:
  explicit TXmlHighlighter(QObject* parent = nullptr);

  // Takes the styles and colours and highlights the whole text again.
  void SetElements(const std::array<THighlightElement, HighlightElementCount>& elements);
  const QTextCharFormat& Format(THighlightKind kind) const { return formats_[kind]; }

protected:
  void highlightBlock(const QString& text) override;

private:
  // Colours the addresses inside a stretch of text.
  void HighlightUrls(const QString& text, int from, int length);

  std::array<QTextCharFormat, HighlightElementCount> formats_;
};

}  // namespace qx
