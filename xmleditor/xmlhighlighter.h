#pragma once
// The XML rule set of the document windows' text view: brackets, tag and
// attribute names, attribute values, comments, declarations and processing
// instructions, CDATA sections and character references, and inside text,
// values and comments the addresses that the URL rules find. Each kind of text
// takes the style and colours of its highlight element of the settings.
//
// Large files stay fast: a line is coloured only when it is drawn
// (HighlightRange, called by the view before it paints). What a line leaves
// open (a comment, a tag, a value) is all the next line needs; those states
// are kept per line and worked out when a line below them is drawn, from the
// first line that changed, without colouring. Colours live in the layouts of
// the lines drawn, so the memory they take follows what was shown, not the
// size of the file.

#include <QObject>
#include <QTextCharFormat>
#include <QTextLayout>
#include <array>
#include <cstdint>
#include <vector>

#include "xmleditor/editorsettings.h"

class QTextBlock;
class QTextDocument;

namespace qx {

class TTextStore;
struct TTextChange;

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

class TXmlHighlighter : public QObject {
  Q_OBJECT

public:
  explicit TXmlHighlighter(QObject* parent = nullptr);
  ~TXmlHighlighter() override;

  // Attaches to a document (none: detaches, taking its colours away).
  void setDocument(QTextDocument* document);
  QTextDocument* document() const { return document_; }
  // Attaches to a text store instead (none: detaches). The view over it asks
  // for the colours of each line it draws through LineFormats; nothing is
  // kept of them here but the states the lines leave open.
  void SetStore(TTextStore* store);
  TTextStore* Store() const { return store_; }
  // The colour ranges of a line (from 0) of the store, whose text is Text.
  QList<QTextLayout::FormatRange> LineFormats(int line, const QString& text);

  // Takes the styles and colours and colours the text again.
  void SetElements(const std::array<THighlightElement, HighlightElementCount>& elements);
  const QTextCharFormat& Format(THighlightKind kind) const { return formats_[kind]; }
  // Forgets every colour; the lines are coloured again as they are drawn.
  void rehighlight();

  // Colours the blocks First to Last (numbers) that are not coloured yet.
  void HighlightRange(int first, int last);
  // Lines whose open states are known, from the first one.
  int KnownStates() const { return known_; }
  // Works out the states of every line now.
  void FinishStates();
  // The colour ranges of a line, as drawn.
  static QList<QTextLayout::FormatRange> FormatsOf(const QTextBlock& block);

signals:
  // Lines already drawn have other colours now; the views showing the
  // document should paint again.
  void repaintNeeded();

private:
  // Scans one line from a state; answers the state it leaves open. With Out
  // the colour ranges are collected too.
  int Scan(const QString& text, int state, QList<QTextLayout::FormatRange>* out) const;
  void HighlightUrls(const QString& text, int from, int length, QList<QTextLayout::FormatRange>& out) const;
  void ContentsChanged(int position, int removed, int added);
  // States of the lines up to Block (a number), so that it can be coloured.
  void StatesUpTo(int block);
  void ClearColours();
  void StoreChanged(const TTextChange& change);

  QTextDocument* document_ = nullptr;
  TTextStore* store_ = nullptr;
  // With a store: the state each line of [0, known_) leaves open.
  std::vector<std::uint8_t> ends_;
  std::array<QTextCharFormat, HighlightElementCount> formats_;
  // Lines [0, known_) hold their end states; their colours may still wait.
  int known_ = 0;
  bool applying_ = false;
  bool needRepaint_ = false;
};

}  // namespace qx
