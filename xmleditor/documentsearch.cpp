#include "xmleditor/documentsearch.h"

#include <algorithm>
#include <cmath>

#include "foundation/format.h"
#include "foundation/uiservices.h"
#include "foundation/widestrings.h"
#include "xmleditor/childeditform.h"
#include "xmleditor/editorutils.h"
#include "xmleditor/findreplaceform.h"
#include "xmleditor/textcommands.h"
#include "xmleditor/texteditview.h"
#include "xmleditor/textstore.h"

namespace qx {

void SearchDocument(TChildEditForm& document, TSearchSettings& kept, bool replace) {
  if (kept.FindText.empty() || (replace && document.IsReadOnly())) return;
  TTextEditView* view = document.TextView();
  TTextStore* doc = view->Store();
  const TTextSearch search{kept.FindText, kept.CaseSensitive, kept.WholeWords};
  const int length = static_cast<int>(kept.FindText.size());
  const std::string notFound = Format("Search string '%s' not found", WideToUtf8(kept.FindText));
  bool forward = kept.Forward;
  bool prompt = kept.PromptOnReplace;
  // The replacements of a run without questions undo in one step, and the
  // frame hears of them once, when the run ends.
  bool grouped = false;
  struct TGroupEnd {
    TChildEditForm& Document;
    TTextStore* Doc;
    bool& Grouped;
    ~TGroupEnd() {
      if (!Grouped) return;
      Doc->EndEditGroup();
      Document.EndDocumentUpdate();
    }
  } groupEnd{document, doc, grouped};

  auto select = [&](int at, bool ahead, bool show) {
    view->SetSelection(ahead ? at : at + length, ahead ? at + length : at);
    if (show) view->EnsureCaretVisible();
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
      document.BeginDocumentUpdate();
      doc->BeginEditGroup();
      grouped = true;
    }
    // The caret follows the run; the view scrolls to it once the run ends.
    view->SetCaret(doc->Replace(at, at + length, kept.ReplaceText));
    return true;
  };

  bool found = false;
  if (kept.FromStart) {
    // "All" searches the whole text forward once; what follows goes on from the match.
    kept.Forward = true;
    kept.FromStart = false;
    const int at = doc->Find(search, 0, true);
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
    const int at = doc->Find(search, view->Position(), forward);
    if (at < 0) {
      if (!found) ShowInformationMessage(notFound);
      if (grouped) view->EnsureCaretVisible();
      return;
    }
    select(at, forward, !(replace && !prompt && found));
    found = true;
    if (!replace || !replaceAt(at)) return;
    // The next backward search starts before this match.
    if (!forward) view->SetCaret(at);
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
