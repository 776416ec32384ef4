// The page window's text search: find and replace in the focused edit box, text
// area or rich-text element of a page in live editing, stepping on to the next
// text element of the page when nothing is found.
#include <QApplication>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <algorithm>

#include "designer/finddialogs.h"
#include "designer/pageform.h"
#include "elements/designholder.h"
#include "elements/elementcontrols.h"
#include "elements/richtext.h"
#include "foundation/gui/winutils.h"
#include "foundation/qtstring.h"
#include "foundation/uiservices.h"
#include "model/node.h"
#include "pagemodel/vpage.h"

namespace qx {

namespace {

// The node states under which a page is not searched.
constexpr TOMNodeState kNoSearchStates = 0x1042;

enum class TStep { NotFound, Found, Aborted };

// The element's outermost rich-text editor of a widget inside it, else the widget.
QWidget* OuterRichEditor(QWidget* control) {
  QWidget* outer = control;
  for (QWidget* w = control; w; w = w->parentWidget())
    if (qobject_cast<TECustomRichViewEdit*>(w)) outer = w;
  return outer;
}

bool IsEditControl(const QWidget* w) {
  return qobject_cast<const QLineEdit*>(w) || qobject_cast<const QPlainTextEdit*>(w);
}

bool IsWhiteSpace(QChar c) {
  return c == u'\t' || c == u'\n' || c == u'\r' || c == u' ';
}

// --- one interface over the two edit controls ---

// A text area's caret is kept aside while replacements run without questions (each caret
// move of the widget lays out the whole paragraph again) and handed back with Commit.
class TEditAccess {
public:
  explicit TEditAccess(QWidget* w) : line_(qobject_cast<QLineEdit*>(w)), plain_(qobject_cast<QPlainTextEdit*>(w)) {
    if (plain_) cursor_ = plain_->textCursor();
  }
  TEditAccess(const TEditAccess&) = delete;
  TEditAccess& operator=(const TEditAccess&) = delete;
  ~TEditAccess() { Commit(); }

  // From now on the caret stays aside until Commit, and the changes form one edit block.
  void Detach() {
    if (!plain_ || detached_) return;
    detached_ = true;
    cursor_.beginEditBlock();
  }
  void Commit() {
    if (!detached_) return;
    detached_ = false;
    cursor_.endEditBlock();
    plain_->setTextCursor(cursor_);
  }
  bool Detached() const { return detached_; }

  QString Text() const { return line_ ? line_->text() : plain_->document()->toPlainText(); }
  void Selection(int& start, int& length, int& caret) const {
    if (line_) {
      start = line_->hasSelectedText() ? line_->selectionStart() : line_->cursorPosition();
      length = line_->hasSelectedText() ? static_cast<int>(line_->selectedText().size()) : 0;
      caret = line_->cursorPosition();
      return;
    }
    start = cursor_.selectionStart();
    length = cursor_.selectionEnd() - cursor_.selectionStart();
    caret = cursor_.position();
  }
  // Selects from Anchor to Caret (a caret before the anchor selects backwards).
  void Select(int anchor, int caret) {
    if (line_) {
      if (anchor == caret)
        line_->setCursorPosition(caret);
      else
        line_->setSelection(anchor, caret - anchor);
      return;
    }
    cursor_.setPosition(anchor);
    cursor_.setPosition(caret, QTextCursor::KeepAnchor);
    if (!detached_) plain_->setTextCursor(cursor_);
  }
  void Replace(const QString& text) {
    if (line_) {
      line_->insert(text);
      return;
    }
    cursor_.insertText(text);
    if (!detached_) plain_->setTextCursor(cursor_);
  }
  void ShowCaret() {
    if (plain_ && !detached_) plain_->ensureCursorVisible();
  }
  // The caret's character index: the selection start without a selection; with one, the caret
  // when it stands at either end of the selection inside the text, else the selection start;
  // an index beyond the text gives 0.
  int CaretIndex() const {
    int start = 0, length = 0, caret = 0;
    Selection(start, length, caret);
    const int size = static_cast<int>(Text().size());
    int index = start;
    if (length > 0 && (caret == start || caret == start + length) && caret <= size) index = caret;
    return index > size ? 0 : index;
  }

private:
  QLineEdit* line_;
  QPlainTextEdit* plain_;
  QTextCursor cursor_;
  bool detached_ = false;
};

// Places the caret of an edit control at Position.
void PlaceEditCaret(QWidget* w, int position) {
  TEditAccess(w).Select(position, position);
}

int EditTextLength(QWidget* w) {
  return static_cast<int>(TEditAccess(w).Text().size());
}

void ShowEditCaret(QWidget* w) {
  if (auto* plain = qobject_cast<QPlainTextEdit*>(w)) plain->ensureCursorVisible();
}

bool CanTakeFocus(const QWidget* w) {
  return w->isEnabled() && w->isVisible() && w->focusPolicy() != Qt::NoFocus;
}

// While the replacement question has the focus, the text element keeps the hit it asks
// about selected and drawn: the window does not commit its editor on the question's
// activation (which puts an edit box's caret back to its start), and a line edit does not
// see the focus-out, on which it would drop its selection. It gets the focus back once the
// question closes.
class TKeepSelectionWhileAsking : public QObject {
public:
  TKeepSelectionWhileAsking(QWidget* editor, bool& asking) : editor_(editor), asking_(asking) {
    asking_ = true;
    if (editor_) editor_->installEventFilter(this);
  }
  ~TKeepSelectionWhileAsking() override {
    if (editor_) editor_->removeEventFilter(this);
    asking_ = false;
  }
  bool eventFilter(QObject* watched, QEvent* event) override {
    return watched == editor_ && event->type() == QEvent::FocusOut;
  }

private:
  QPointer<QWidget> editor_;
  bool& asking_;
};

// The answer of the replacement question: continue (and whether to replace) or stop.
bool AskToReplace(const std::string& search, bool offerAll, bool& prompt, bool& replace, bool& asking) {
  replace = true;
  if (!prompt) return true;
  int answer = 0;
  {
    TKeepSelectionWhileAsking keep(qobject_cast<QLineEdit*>(QApplication::focusWidget()), asking);
    answer = AskReplaceOccurrence(search, offerAll);
  }
  if (answer != mrOk && answer != mrYes && answer != mrNo && answer != mrAll) return false;
  if (answer == mrAll) prompt = false;
  replace = answer != mrNo;
  return true;
}

}  // namespace

bool TPageForm::FindReplaceText(const std::string& /*searchText*/, const std::string& /*spareText*/, int& replaced,
                                int& found, bool stepToNext, bool again, bool wholeWords, bool matchCase,
                                bool replaceMode) {
  searchAborted_ = false;
  TVPage* page = model_;
  if (closing_ || IsDesignMode() || IsBusy() || IsLocked() || !page || !page->IsLoaded() ||
      page->HasState(kNoSearchStates))
    return true;
  QWidget* focus = focusWidget();
  QWidget* control = focus && isAncestorOf(focus) ? OuterRichEditor(focus) : nullptr;
  auto* rich = qobject_cast<TECustomRichViewEdit*>(control);
  if (!control || (!rich && !IsEditControl(control))) return false;
  QCoreApplication::processEvents();

  TSearchOptions& o = searchOptions_;
  if (!again || lastSearch_.empty()) {
    if (!replaceMode) {
      TFindDialogForm* dialog = FindDialogForm();
      dialog->SetMatchCase(matchCase);
      dialog->SetWholeWords(wholeWords);
      dialog->SetSearchUp(false);
      dialog->SetSearchText(lastSearch_);
      dialog->SetStepToNext(o.StepToNext);
      if (dialog->exec() != mrOk) return true;
      o.StepToNext = dialog->GetStepToNext();
      o.MatchCase = dialog->GetMatchCase();
      o.WholeWords = dialog->GetWholeWords();
      o.SearchUp = dialog->GetSearchUp();
      lastSearch_ = dialog->GetSearchText();
    } else {
      TReplaceDialogForm* dialog = ReplaceDialogForm();
      dialog->SetMatchCase(matchCase);
      dialog->SetWholeWords(wholeWords);
      dialog->SetSearchUp(false);
      dialog->SetSearchText(lastSearch_);
      const int result = dialog->exec();
      if (result != mrOk && result != TReplaceDialogForm::kReplaceAll) return true;
      o.MatchCase = dialog->GetMatchCase();
      o.WholeWords = dialog->GetWholeWords();
      o.SearchUp = dialog->GetSearchUp();
      o.Prompt = dialog->GetPromptOnReplace();
      o.ReplaceAll = result == TReplaceDialogForm::kReplaceAll;
      lastSearch_ = dialog->GetSearchText();
      o.Replacement = dialog->GetReplaceText();
    }
  }
  if (lastSearch_.empty()) return false;

  const QString search = ToQString(lastSearch_);
  const std::string searchUtf8 = lastSearch_;
  const QString replacement = ToQString(o.Replacement);
  const bool up = o.SearchUp;
  bool prompt = o.Prompt;

  // One element: every hit in turn (a loop, not a call per replacement).
  auto searchRich = [&](TECustomRichViewEdit* editor) {
    QTextDocument::FindFlags flags;
    if (o.MatchCase) flags |= QTextDocument::FindCaseSensitively;
    if (o.WholeWords) flags |= QTextDocument::FindWholeWords;
    if (up) flags |= QTextDocument::FindBackward;
    // Without questions the caret stays aside and the replacements form one edit block.
    QTextCursor cursor = editor->textCursor();
    bool detached = false;
    auto commit = [&] {
      if (!detached) return;
      detached = false;
      cursor.endEditBlock();
      editor->setTextCursor(cursor);
    };
    for (;;) {
      if (replaceMode && !prompt && !detached) {
        detached = true;
        cursor.beginEditBlock();
      }
      const QTextCursor hit = editor->document()->find(search, cursor, flags);
      if (hit.isNull()) {
        commit();
        return TStep::NotFound;
      }
      cursor.setPosition(hit.anchor());
      cursor.setPosition(hit.position(), QTextCursor::KeepAnchor);
      ++found;
      if (!detached) {
        editor->setTextCursor(cursor);
        ScrollElementIntoView(scrollBox_, editor, 0);
      }
      if (!replaceMode) return TStep::Found;
      bool replace = true;
      if (!AskToReplace(lastSearch_, o.ReplaceAll, prompt, replace, askingReplace_)) return TStep::Aborted;
      if (replace) {
        cursor.insertText(replacement);
        if (!detached) editor->setTextCursor(cursor);
        ++replaced;
      }
    }
  };
  auto searchEdit = [&](QWidget* control) {
    TEditAccess edit(control);
    for (;;) {
      if (replaceMode && !prompt) edit.Detach();
      int selStart = 0, selLength = 0, caret = 0;
      edit.Selection(selStart, selLength, caret);
      const QString text = edit.Text();
      // Searching up, the hit just found is not found again.
      if (up && selLength == search.size() && text.mid(selStart, selLength).compare(search, Qt::CaseInsensitive) == 0) {
        edit.Select(selStart, selStart);
        edit.Selection(selStart, selLength, caret);
      }
      if (text.isEmpty()) return TStep::NotFound;
      const int size = static_cast<int>(text.size());
      int start = edit.CaretIndex();
      if (start < 0) start = up ? selStart : selStart + selLength;
      // With whole words the word around the caret is searched whole.
      if (o.WholeWords && start > 0 && start < size && !IsWhiteSpace(text[start - 1]) && !IsWhiteSpace(text[start])) {
        if (up)
          while (start < size && !IsWhiteSpace(text[start])) ++start;
        else
          while (start > 0 && !IsWhiteSpace(text[start - 1])) --start;
      }
      const int p = std::clamp(start + 1, 1, size + 1);
      const QString part = up ? text.left(p) : text.mid(p - 1);
      const QByteArray partUtf8 = part.toUtf8();
      const int pos = FindTextPos(searchUtf8, partUtf8.toStdString(), o.MatchCase, o.WholeWords, !up);
      if (pos == 0) return TStep::NotFound;
      const int offset = static_cast<int>(QString::fromUtf8(partUtf8.constData(), pos - 1).size());
      const int index = std::clamp((up ? 0 : p - 1) + offset, 0, size);
      const int end = std::min(index + static_cast<int>(search.size()), size);
      ++found;
      if (!edit.Detached()) ScrollElementIntoView(scrollBox_, control, 0);
      if (up)
        edit.Select(end, index);
      else
        edit.Select(index, end);
      edit.ShowCaret();
      if (!replaceMode) return TStep::Found;
      bool replace = true;
      if (prompt) edit.Select(index, end);
      if (!AskToReplace(lastSearch_, o.ReplaceAll, prompt, replace, askingReplace_)) return TStep::Aborted;
      if (replace) {
        edit.Select(index, end);
        edit.Replace(replacement);
        int afterCaret = 0;
        edit.Selection(selStart, selLength, afterCaret);
        edit.Select(afterCaret, afterCaret);
        ++replaced;
        if (up) {
          const int back = std::max(0, afterCaret - static_cast<int>(replacement.size()));
          edit.Select(back, back);
        }
        edit.ShowCaret();
      }
    }
  };

  for (;;) {
    const TStep step = rich ? searchRich(rich) : searchEdit(control);
    if (replaceMode) {
      // After replacements laid out at once, the caret is brought into view here.
      ScrollElementIntoView(scrollBox_, control, 0);
      if (rich)
        rich->ensureCursorVisible();
      else
        ShowEditCaret(control);
    }
    if (step == TStep::Aborted) {
      // Cancel at the question: the whole operation ends, silently, with the counts so far.
      searchAborted_ = true;
      return true;
    }
    if (step == TStep::Found) return true;
    // Nothing (more) here: on to the next text element in the search direction.
    if (!stepToNext || (replaceMode && !o.ReplaceAll)) return false;
    QWidget* next =
        up ? FindPrevEditableControl(control, true, false, true) : FindNextEditableControl(control, true, false, true);
    if (next) next = OuterRichEditor(next);
    if (!next || next == control || !CanTakeFocus(next) || IsDesignMode()) return false;
    if (rich) {
      QTextCursor c = rich->textCursor();
      c.clearSelection();
      rich->setTextCursor(c);
      rich->viewport()->update();
    }
    auto* nextRich = qobject_cast<TECustomRichViewEdit*>(next);
    if (nextRich) {
      QTextCursor c(nextRich->document());
      c.movePosition(up ? QTextCursor::End : QTextCursor::Start);
      nextRich->setTextCursor(c);
      nextRich->setFocus();
    } else {
      next->setFocus();
      PlaceEditCaret(next, up ? EditTextLength(next) : 0);
      ScrollElementIntoView(scrollBox_, next, 0);
      ShowEditCaret(next);
    }
    QWidget* now = focusWidget();
    if (!now || OuterRichEditor(now) != next) return false;
    control = next;
    rich = nextRich;
    stepToNext = true;
  }
}

}  // namespace qx
