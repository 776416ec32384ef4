#include "xmleditor/documentsearch.h"

#include <QTextCursor>
#include <QTextDocument>
#include <algorithm>
#include <cmath>

#include "foundation/format.h"
#include "foundation/uiservices.h"
#include "foundation/widestrings.h"
#include "xmleditor/childeditform.h"
#include "xmleditor/editorutils.h"
#include "xmleditor/findreplaceform.h"
#include "xmleditor/textcommands.h"
#include "xmleditor/textview.h"

namespace qx {

namespace {

std::u16string ToWide(const QString& s) {
  return std::u16string(reinterpret_cast<const char16_t*>(s.utf16()), static_cast<std::size_t>(s.size()));
}

// A document-wide edit block while one is open, so that the replacements of
// a run without questions undo in one step.
class TEditBlock {
public:
  explicit TEditBlock(QTextDocument* doc) : cursor_(doc) {}
  ~TEditBlock() {
    if (open_) cursor_.endEditBlock();
  }
  TEditBlock(const TEditBlock&) = delete;
  TEditBlock& operator=(const TEditBlock&) = delete;
  void Open() {
    if (!open_) cursor_.beginEditBlock();
    open_ = true;
  }

private:
  QTextCursor cursor_;
  bool open_ = false;
};

}  // namespace

void SearchDocument(TChildEditForm& document, TSearchSettings& kept, bool replace) {
  if (kept.FindText.empty() || (replace && document.IsReadOnly())) return;
  TEditorTextView* view = document.TextView();
  QTextDocument* doc = view->document();
  std::u16string text = ToWide(doc->toPlainText());
  const TTextSearch search{kept.FindText, kept.CaseSensitive, kept.WholeWords};
  const int length = static_cast<int>(kept.FindText.size());
  const QString replacement =
      QString::fromUtf16(kept.ReplaceText.data(), static_cast<qsizetype>(kept.ReplaceText.size()));
  const std::string notFound = Format("Search string '%s' not found", WideToUtf8(kept.FindText));
  bool forward = kept.Forward;
  bool prompt = kept.PromptOnReplace;
  TEditBlock block(doc);

  auto select = [&](int at, bool ahead, bool show) {
    QTextCursor cursor(doc);
    cursor.setPosition(ahead ? at : at + length);
    cursor.setPosition(ahead ? at + length : at, QTextCursor::KeepAnchor);
    view->setTextCursor(cursor);
    if (show) view->ensureCursorVisible();
  };
  // False when the run ends here.
  auto replaceAt = [&](int at) {
    bool yes = true;
    if (prompt) {
      const int answer = QXMessageDlg("Confirm", Format("Replace this occurence of '%s'", WideToUtf8(kept.FindText)),
                                      TMsgDlgType::mtConfirmation,
                                      MsgButton(mbYes) | MsgButton(mbNo) | MsgButton(mbCancel) | MsgButton(mbAll));
      if (answer != mrYes && answer != mrNo && answer != mrAll) return false;
      if (answer == mrAll) prompt = false;
      yes = answer != mrNo;
    }
    if (!yes) return true;
    if (!prompt) block.Open();
    QTextCursor cursor(doc);
    cursor.setPosition(at);
    cursor.setPosition(at + length, QTextCursor::KeepAnchor);
    cursor.insertText(replacement);
    view->setTextCursor(cursor);
    text.replace(static_cast<std::size_t>(at), static_cast<std::size_t>(length), ToWide(replacement));
    return true;
  };

  bool found = false;
  if (kept.FromStart) {
    // "All" searches the whole text forward once; what follows goes on from the match.
    kept.Forward = true;
    kept.FromStart = false;
    const int at = FindInText(text, search, 0, true);
    if (at < 0) {
      ShowInformationMessage(notFound);
      return;
    }
    select(at, true, true);
    forward = true;
    found = true;
    if (!replace || !replaceAt(at)) return;
  }
  while (true) {
    const int at = FindInText(text, search, view->textCursor().position(), forward);
    if (at < 0) {
      if (!found) ShowInformationMessage(notFound);
      return;
    }
    select(at, forward, !(replace && !prompt && found));
    found = true;
    if (!replace || !replaceAt(at)) return;
    if (!forward) {
      // The next backward search starts before this match.
      QTextCursor caret(doc);
      caret.setPosition(std::clamp(at, 0, doc->characterCount() - 1));
      view->setTextCursor(caret);
    }
  }
}

std::string FileSizeText(std::int64_t size) {
  if (size < 1024) return std::to_string(size);
  // Halves go to the even neighbour.
  const double kb = static_cast<double>(size) / 1024.0;
  double whole = std::floor(kb);
  const double rest = kb - whole;
  if (rest > 0.5 || (rest == 0.5 && std::fmod(whole, 2.0) != 0.0)) whole += 1.0;
  return Format("%d KB", static_cast<long long>(whole));
}

std::string EncodingDisplayName(TEncodingCode code) {
  switch (code) {
    case ecUtf8: return "Utf-8 without BOM";
    case ecUtf8Bom: return "Utf-8";
    case ecUtf16LE: return "Unicode";
    case ecUtf16BE: return "Unicode big endian";
    default: return "Ansi";
  }
}

}  // namespace qx
