/*
 * Colours XML line by line with a state machine, Scan, which takes the state the line above left
 * open and returns the one this line leaves. It serves one of two sources at a time: a TTextStore,
 * whose lines are formatted on request by LineFormats, or a QTextDocument, whose blocks get their
 * formats from HighlightRange. known_ counts the lines from the top whose end state is known;
 * edits lower it, and StatesUpTo raises it again only as far as a caller needs. FinishStates works
 * out the rest.
 */
#include "xmleditor/xmlhighlighter.h"

#include <QAbstractTextDocumentLayout>
#include <QRegularExpression>
#include <QTextBlock>
#include <QTextDocument>
#include <algorithm>

#include "foundation/gui/winutils.h"
#include "xmleditor/textstore.h"

namespace qx {

namespace {

// What the line before left open.
enum TBlockState : int { sText, sComment, sCData, sTag, sValueDq, sValueSq, sInstruction, sDeclaration };

// A block's user state: bits 0-3 the state it leaves open, bits 4-7 the state
// it was coloured from plus one (0: not coloured).
constexpr int kEndMask = 0xF;
// Qt gives -1 for a block without a state. Taken as 0 it reads as ending in sText and not
// coloured; -1 itself has all bits set and would unpack to an end state of 15.
int UserState(const QTextBlock& block) {
  return std::max(0, block.userState());
}
int EndState(const QTextBlock& block) {
  return UserState(block) & kEndMask;
}
int ColouredFrom(const QTextBlock& block) {
  return ((UserState(block) >> 4) & kEndMask) - 1;
}
// A line coloured from sComment (1) that ends in sTag (3) packs to 3 | (2 << 4) = 35, which
// unpacks to 35 & 15 = 3 and (35 >> 4) - 1 = 1. With colouredFrom -1 the upper bits are 0: the end
// is known, but the colours still have to be set.
int Packed(int end, int colouredFrom) {
  return end | ((colouredFrom + 1) << 4);
}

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

// Every address the rules know holds ":" (a scheme, "news:", "mailto:"), "@"
// or "www."; a stretch without them needs no expression at all.
bool MayHoldUrl(QStringView part) {
  return part.contains(u':') || part.contains(u'@') || part.contains(u"www.", Qt::CaseInsensitive);
}

}  // namespace

TXmlHighlighter::TXmlHighlighter(QObject* parent) : QObject(parent) {
  SetElements(DefaultHighlightElements());
}

TXmlHighlighter::~TXmlHighlighter() {
  if (document_) disconnect(document_, nullptr, this, nullptr);
  if (store_) disconnect(store_, nullptr, this, nullptr);
}

void TXmlHighlighter::SetStore(TTextStore* store) {
  if (store == store_) return;
  // The highlighter serves a store or a document, never both, so the document is let go first,
  // which also clears its colours. setDocument does the same the other way round; both pass null,
  // so the calls do not circle.
  setDocument(nullptr);
  if (store_) disconnect(store_, nullptr, this, nullptr);
  store_ = store;
  known_ = 0;
  ends_.clear();
  if (!store_) return;
  connect(store_, &TTextStore::changed, this, &TXmlHighlighter::StoreChanged);
  connect(store_, &QObject::destroyed, this, [this] { store_ = nullptr; });
  rehighlight();
}

void TXmlHighlighter::StoreChanged(const TTextChange& change) {
  // The view lays out every changed line again; the states from the first
  // changed line on are worked out again when a line below it is drawn.
  known_ = std::min(known_, change.Line);
}

QList<QTextLayout::FormatRange> TXmlHighlighter::LineFormats(int line, const QString& text) {
  QList<QTextLayout::FormatRange> ranges;
  if (!store_ || line < 0 || line >= store_->LineCount()) return ranges;
  // Afterwards known_ is at least line, so the entry of the line above can be read.
  StatesUpTo(line - 1);
  const int state = line == 0 ? static_cast<int>(sText) : ends_[static_cast<std::size_t>(line - 1)];
  const int end = Scan(text, state, &ranges);
  // If this is the first line without a known end state, the scan just done supplies it and
  // StatesUpTo need not scan the line again. ends_ is fitted to the present line count first.
  if (line == known_) {
    ends_.resize(static_cast<std::size_t>(store_->LineCount()));
    ends_[static_cast<std::size_t>(line)] = static_cast<std::uint8_t>(end);
    ++known_;
  }
  return ranges;
}

void TXmlHighlighter::setDocument(QTextDocument* document) {
  if (document == document_) return;
  if (document && store_) SetStore(nullptr);
  if (document_) {
    disconnect(document_, nullptr, this, nullptr);
    ClearColours();
  }
  document_ = document;
  known_ = 0;
  if (!document_) return;
  // A document without a layout yet reports no changes.
  document_->documentLayout();
  connect(document_, &QTextDocument::contentsChange, this, &TXmlHighlighter::ContentsChanged);
  connect(document_, &QObject::destroyed, this, [this] { document_ = nullptr; });
  rehighlight();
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

void TXmlHighlighter::rehighlight() {
  if (store_) {
    known_ = 0;
    emit repaintNeeded();
    return;
  }
  if (!document_) return;
  // HighlightRange passes over a block whose recorded start state still fits, so new formats would
  // not reach it unless the records are wiped here.
  ClearColours();
  known_ = 0;
  emit repaintNeeded();
}

void TXmlHighlighter::ClearColours() {
  if (!document_) return;
  // While applying_ is set, ContentsChanged ignores what the document reports, so colouring is not
  // taken for an edit.
  applying_ = true;
  for (QTextBlock b = document_->begin(); b.isValid(); b = b.next()) {
    if (ColouredFrom(b) >= 0) {
      b.layout()->clearFormats();
      document_->markContentsDirty(b.position(), b.length());
    }
    b.setUserState(-1);
  }
  applying_ = false;
}

QList<QTextLayout::FormatRange> TXmlHighlighter::FormatsOf(const QTextBlock& block) {
  return block.layout() ? block.layout()->formats() : QList<QTextLayout::FormatRange>();
}

void TXmlHighlighter::ContentsChanged(int position, int removed, int added) {
  Q_UNUSED(removed);
  if (applying_ || !document_) return;
  // The changed lines lose their colours; the states from the first of them
  // on are worked out again.
  const QTextBlock first = document_->findBlock(position);
  QTextBlock last = document_->findBlock(position + added);
  if (!last.isValid()) last = document_->lastBlock();
  for (QTextBlock b = first; b.isValid(); b = b.next()) {
    b.setUserState(-1);
    if (b == last) break;
  }
  // The blocks below the edit keep their records, and StatesUpTo reuses each one whose start state
  // turns out the same as before.
  known_ = std::min(known_, std::max(0, first.blockNumber()));
  // Lines below an edit may change colour without changing text.
  emit repaintNeeded();
}

void TXmlHighlighter::StatesUpTo(int block) {
  if (store_) {
    block = std::min(block, store_->LineCount() - 1);
    if (known_ > block) return;
    ends_.resize(static_cast<std::size_t>(store_->LineCount()));
    int state = known_ == 0 ? static_cast<int>(sText) : ends_[static_cast<std::size_t>(known_ - 1)];
    for (; known_ <= block; ++known_) {
      // fromRawData does not copy the characters, so this string has to live until Scan returns.
      const std::u16string line = store_->LineText(known_);
      state =
          Scan(QString::fromRawData(reinterpret_cast<const QChar*>(line.data()), static_cast<qsizetype>(line.size())),
               state, nullptr);
      ends_[static_cast<std::size_t>(known_)] = static_cast<std::uint8_t>(state);
    }
    return;
  }
  if (!document_ || known_ > block) return;
  QTextBlock b = document_->findBlockByNumber(known_);
  int state = known_ == 0 ? sText : EndState(b.previous());
  for (; b.isValid() && known_ <= block; b = b.next(), ++known_) {
    const int from = ColouredFrom(b);
    // A line coloured from this very state already knows where it ends.
    if (from == state) {
      state = EndState(b);
      continue;
    }
    // The block was coloured from another state, for instance before a comment was opened above
    // it, so its colours are out of date. Storing it as not coloured makes HighlightRange redo it,
    // and the flag lets FinishStates ask for the repaint.
    if (from >= 0) needRepaint_ = true;
    state = Scan(b.text(), state, nullptr);
    b.setUserState(Packed(state, -1));
  }
}

void TXmlHighlighter::FinishStates() {
  if (store_) StatesUpTo(store_->LineCount() - 1);
  if (document_) StatesUpTo(document_->blockCount() - 1);
  if (needRepaint_) {
    needRepaint_ = false;
    emit repaintNeeded();
  }
}

void TXmlHighlighter::HighlightRange(int first, int last) {
  if (store_) {
    // The lines are coloured as the view lays them out; what they need is
    // the states above them.
    StatesUpTo(first - 1);
    return;
  }
  if (!document_ || first > last) return;
  first = std::max(0, first);
  StatesUpTo(first - 1);
  QTextBlock b = document_->findBlockByNumber(first);
  int state = first == 0 ? sText : EndState(b.previous());
  for (; b.isValid() && b.blockNumber() <= last; b = b.next()) {
    const int number = b.blockNumber();
    int end;
    // The start state is the same and so is the text, since an edit resets the record: the formats
    // in the layout still hold.
    if (ColouredFrom(b) == state) {
      end = EndState(b);
    } else {
      QList<QTextLayout::FormatRange> ranges;
      end = Scan(b.text(), state, &ranges);
      applying_ = true;
      b.layout()->setFormats(ranges);
      document_->markContentsDirty(b.position(), b.length());
      applying_ = false;
      b.setUserState(Packed(end, state));
    }
    if (number == known_) ++known_;
    state = end;
  }
}

void TXmlHighlighter::HighlightUrls(const QString& text, int from, int length,
                                    QList<QTextLayout::FormatRange>& out) const {
  if (length <= 0 || !MayHoldUrl(QStringView(text).mid(from, length))) return;
  // The patterns see only this stretch, so from is added back to their offsets: a match at 3 in a
  // stretch that starts at 10 is marked at 13.
  const QString part = text.mid(from, length);
  for (const TUrlRule& rule : UrlRules()) {
    for (auto it = rule.Pattern.globalMatch(part); it.hasNext();) {
      const QRegularExpressionMatch m = it.next();
      out.append(
          {from + static_cast<int>(m.capturedStart()), static_cast<int>(m.capturedLength()), formats_[rule.Kind]});
    }
  }
}

// Without out nothing is marked and only the returned state counts, which is how StatesUpTo uses
// it. Entities and addresses are appended after the text they lie in, so their ranges come later
// in the list. An empty line returns the state it was given.
int TXmlHighlighter::Scan(const QString& text, int state, QList<QTextLayout::FormatRange>* out) const {
  const int n = static_cast<int>(text.size());
  const QStringView view(text);
  auto mark = [&](int from, int length, THighlightKind kind) {
    if (out && length > 0) out->append({from, length, formats_[kind]});
  };
  auto marksEntities = [&](int from, int length) {
    if (!out || length <= 0 || !view.mid(from, length).contains(u'&')) return;
    const QString part = text.mid(from, length);
    for (auto it = EntityPattern().globalMatch(part); it.hasNext();) {
      const QRegularExpressionMatch m = it.next();
      mark(from + static_cast<int>(m.capturedStart()), static_cast<int>(m.capturedLength()), hkSpecialChars);
    }
  };
  auto urls = [&](int from, int length) {
    if (out) HighlightUrls(text, from, length, *out);
  };
  // Runs to a closing text; answers where the scan goes on.
  auto until = [&](int from, QStringView close, THighlightKind kind, THighlightKind closeKind, int nextState) {
    const int end = static_cast<int>(view.indexOf(close, from));
    const int stop = end < 0 ? n : end;
    mark(from, stop - from, kind);
    // Not closed on this line: state stays as it is, and the next line starts from it.
    if (end < 0) return n;
    mark(end, static_cast<int>(close.size()), closeKind);
    state = nextState;
    return end + static_cast<int>(close.size());
  };

  int i = 0;
  while (i < n) {
    switch (state) {
      case sText: {
        const int lt = static_cast<int>(view.indexOf(u'<', i));
        const int end = lt < 0 ? n : lt;
        mark(i, end - i, hkDefaultText);
        marksEntities(i, end - i);
        urls(i, end - i);
        // The longer openings are tried before the two-character ones, because a comment and a
        // CDATA section begin with "<!" as well and would pass for declarations. mid cuts short at
        // the end of the line, so these tests need no length check.
        if (lt < 0) {
          i = n;
        } else if (view.mid(lt, 4) == u"<!--") {
          mark(lt, 4, hkComment);
          i = lt + 4;
          state = sComment;
        } else if (view.mid(lt, 9) == u"<![CDATA[") {
          mark(lt, 9, hkKeyword);
          i = lt + 9;
          state = sCData;
        } else if (view.mid(lt, 2) == u"<?" || view.mid(lt, 2) == u"<!") {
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
        i = until(i, u"-->", hkComment, hkComment, sText);
        urls(from, i - from);
        break;
      }
      case sCData: i = until(i, u"]]>", hkDefaultText, hkKeyword, sText); break;
      case sInstruction: i = until(i, u"?>", hkScriptContent, hkBracket, sText); break;
      case sDeclaration: i = until(i, u">", hkKeyword, hkBracket, sText); break;
      case sTag: {
        // In b="1" the name is marked as an attribute and = as default text; the first quote
        // switches to sValueDq, where until marks the 1 and the closing quote and brings the state
        // back to sTag.
        const QChar c = text[i];
        if (c == '>') {
          mark(i++, 1, hkBracket);
          state = sText;
        } else if (c == '/' && i + 1 < n && text[i + 1] == '>') {
          mark(i, 2, hkBracket);
          i += 2;
          state = sText;
        } else if (c == '"' || c == '\'') {
          // The state remembers which quote opened the value, so the other kind inside it is plain
          // content, and the value may run over several lines.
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
        i = until(i, state == sValueDq ? u"\"" : u"'", hkAttributeValue, hkAttributeValue, sTag);
        marksEntities(from, i - from);
        urls(from, i - from);
        break;
      }
      // Four bits can hold numbers beyond the eight states; such a one is read as text, since a
      // pass that neither advances nor changes state would never end.
      default: state = sText; break;
    }
  }
  return state;
}

}  // namespace qx
