#include "xmleditor/textsearch.h"

#include "foundation/format.h"
#include "foundation/uiservices.h"
#include "foundation/widestrings.h"
#include "xmleditor/editorutils.h"
#include "xmleditor/findreplaceform.h"

namespace qx {

void SearchText(TSearchTarget& target, TSearchSettings& kept, bool replace) {
  if (kept.FindText.empty() || (replace && target.IsReadOnly())) return;
  const TTextSearch search{kept.FindText, kept.CaseSensitive, kept.WholeWords};
  const int length = static_cast<int>(kept.FindText.size());
  const std::string notFound = Format("Search string '%s' not found", WideToUtf8(kept.FindText));
  bool forward = kept.Forward;
  bool prompt = kept.PromptOnReplace;
  // The replacements of a run without questions undo in one step.
  bool grouped = false;
  struct TGroupEnd {
    TSearchTarget& Target;
    bool& Grouped;
    ~TGroupEnd() {
      if (Grouped) Target.EndEditGroup();
    }
  } groupEnd{target, grouped};

  auto select = [&](int at, bool ahead, bool show) {
    target.SetSelection(ahead ? at : at + length, ahead ? at + length : at);
    if (show) target.EnsureCaretVisible();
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
    if (!prompt && !grouped) {
      target.BeginEditGroup();
      grouped = true;
    }
    // The caret follows the run; the view scrolls to it once the run ends.
    target.SetCaret(target.Replace(at, at + length, kept.ReplaceText));
    return true;
  };

  bool found = false;
  if (kept.FromStart) {
    // "All" searches the whole text forward once; what follows goes on from the match.
    kept.Forward = true;
    kept.FromStart = false;
    const int at = target.Find(search, 0, true);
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
    const int at = target.Find(search, target.Position(), forward);
    if (at < 0) {
      if (!found) ShowInformationMessage(notFound);
      if (grouped) target.EnsureCaretVisible();
      return;
    }
    select(at, forward, !(replace && !prompt && found));
    found = true;
    if (!replace || !replaceAt(at)) return;
    // The next backward search starts before this match.
    if (!forward) target.SetCaret(at);
  }
}

}  // namespace qx
