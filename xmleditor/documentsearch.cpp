/*
 * Runs find and replace on a document window through an adapter that the general search code
 * drives. SearchDocument builds one adapter for each run: searching and replacing go to the text
 * store, caret and selection to the view, and the read-only test to the window. The two text
 * helpers below it stand apart and keep no state.
 */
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
#include "xmleditor/textsearch.h"
#include "xmleditor/textstore.h"

namespace qx {

namespace {

// A document window's view, with the frame told of a run of replacements once.
class TDocumentTarget final : public TSearchTarget {
public:
  explicit TDocumentTarget(TChildEditForm& document)
      : document_(document), view_(document.TextView()), doc_(view_->Store()) {}
  bool IsReadOnly() const override { return document_.IsReadOnly(); }
  int Find(const TTextSearch& search, int from, bool forward) const override {
    return doc_->Find(search, from, forward);
  }
  int Position() const override { return view_->Position(); }
  void SetSelection(int anchor, int caret) override { view_->SetSelection(anchor, caret); }
  void SetCaret(int position) override { view_->SetCaret(position); }
  void EnsureCaretVisible() override { view_->EnsureCaretVisible(); }
  int Replace(int from, int to, const std::u16string& text) override { return doc_->Replace(from, to, text); }
  // The window's update encloses the store's edit group. EndEditGroup closes them in reverse, so
  // the group is complete before the window's update ends.
  void BeginEditGroup() override {
    document_.BeginDocumentUpdate();
    doc_->BeginEditGroup();
  }
  void EndEditGroup() override {
    doc_->EndEditGroup();
    document_.EndDocumentUpdate();
  }

private:
  TChildEditForm& document_;
  // Must stay declared before doc_, whose initialiser reads the store through it.
  TTextEditView* view_;
  TTextStore* doc_;
};

}  // namespace

void SearchDocument(TChildEditForm& document, TSearchSettings& kept, bool replace) {
  TDocumentTarget target(document);
  SearchText(target, kept, replace);
}

std::string FileSizeText(std::int64_t size) {
  if (size < 1024) return std::to_string(size);
  // Halves go to the even neighbour.
  const double kb = static_cast<double>(size) / 1024.0;
  // 2560 bytes are 2.5 KB and stay at 2, while 3584 bytes are 3.5 KB and become 4. Dividing by
  // 1024 only shifts the exponent, so the test for exactly one half is reliable for ordinary file
  // sizes.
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
    // A code without a case of its own also reads "Ansi".
    default: return "Ansi";
  }
}

}  // namespace qx
