#pragma once
// The property runner: opens the value editor of one property of one
// element without an inspector row (the element list of the main window,
// the controller's "open the element's editor" and "edit this property",
// the lookups of a newly inserted element). It seeds the shared dialog of the
// property's type from the descriptor and writes the answer back through a
// descriptor node, so that the model, the undo history and the element's
// control follow; one edit is one undo step "execute-prop".

#include <cstdint>
#include <memory>
#include <string>

#include "foundation/vocabulary.h"
#include "pagemodel/descriptors.h"

namespace qx {

class TBaseElement;
class TFileValueDialog;
class TFontValueDialog;
class TProperty;
class TPropNode;
struct TCSSFontRec;

class TPropRunner {
public:
  TPropRunner();
  ~TPropRunner();
  TPropRunner(const TPropRunner&) = delete;
  TPropRunner& operator=(const TPropRunner&) = delete;

  // Runs the editor of the property's type; true when a value was written.
  bool EditProperty(TBaseElement* element, TProperty* property);
  // The type code of the editor that runs; 0 otherwise.
  std::uint8_t EditingType() const { return editingType_; }

  // --- what the editors use (all empty while no edit runs) ---
  TBaseElement* Element() const { return element_; }
  TProperty* Property() const { return property_; }
  TPropNode* PropNode() const { return propNode_.get(); }
  const TPropDesc& Desc() const { return desc_; }
  const std::string& PathCaption() const { return pathCaption_; }
  const std::string& ValueText() const { return valueText_; }

  bool IsReadOnly() const;
  // The value, else the "sample" attribute with "\n" as line breaks.
  std::string GetValueText() const;
  // A file value without a drive as its absolute file; others as stored.
  static std::string GetFileValue(TProperty* property);
  // The absolute file a dialog starts from; the text itself when nothing better comes out.
  std::string ResolveFileValue(const std::string& text) const { return ResolveFileValueFor(property_, text); }
  // The same for the file that holds Property.
  static std::string ResolveFileValueFor(TProperty* property, const std::string& text);
  static TColor ColorFromValue(const std::string& text);
  static std::string FontStyleName(int code);
  static std::string FontWeightName(int code);
  static std::string TextDecorationName(int code);
  // Writes unless the property's rule flags make it read-only.
  static void SetValueUnlessReadOnly(TProperty* property, const std::string& text);
  // One field of a link group after the link editor: a field the group holds
  // is written as SetValueUnlessReadOnly does; one it lacks is made, as the
  // element's definition describes it (Step names it and its type, as in
  // "target:combo"), when the editor gives another text than it showed for
  // it, so that what the user picks is never dropped.
  static void WriteLinkField(TProperty* group, TProperty* field, const std::string& step, const std::string& text,
                             const std::string& shown);

  // Binds the condition editor window to a condition panel and shows it; no type code leads here.
  bool EditConditions();

private:
  bool RunEditor(std::uint8_t code);
  bool EditColor();
  bool EditFont();
  bool EditFolder();
  bool EditExternalFile();
  bool EditFileOrPicture(bool picture);
  bool EditImageMap();
  bool EditTheme();
  bool EditLinkGroup();
  bool EditDatasource(bool lookup);
  bool EditXslSelect();
  bool EditProcessList();
  // The common frame of the text dialogs.
  bool EditText(int kind, const std::string& caption, int syntax, const std::string& old, bool namespaces);
  // The only element of the edit: the element, or the only member of a selection.
  TBaseElement* SingleElement() const;
  void StoreFileValue(const std::string& chosen, const std::string& oldValue);
  void Write(const std::string& text);
  std::string CaptionText() const;

  TBaseElement* element_ = nullptr;
  TProperty* property_ = nullptr;
  std::unique_ptr<TPropNode> propNode_;
  TPropDesc desc_;
  std::string pathCaption_;
  std::uint8_t editingType_ = 0;
  std::string valueText_;
};

// --- shared with the Property Editor window -------------------------------------------

// The font editor run over a font record: seeded from it, and on OK the
// fields whose controls the user changed are taken back into it (a field the
// dialog cannot show, an "em" size or overline, survives an unchanged OK).
// True when the dialog closed with OK.
bool RunFontEditor(TFontValueDialog& dialog, TCSSFontRec& font);

// The two layout templates of an empty layout value: 62 html-layout, 63 xsl-layout.
const std::string& LayoutTemplate(int code);

// The filter of the picture dialogs.
std::string PictureFileFilter();

// Runs the open or picture dialog as the runner and the Property Editor seed it: the site of
// Element (of a multi-selection's first element), the group, the filter (Filter's file types,
// the picture filter for pictures), the Library place when Start lies in the library, the caption
// "Open", and Start as the file or, for a picture that is not there, its folder. Read-only for
// the run only. Chosen: the dialog's file name. False when the dialog was cancelled.
bool RunFileValueDialog(TFileValueDialog* dialog, TBaseElement* element, bool picture, const std::string& filter,
                        const std::string& start, bool readOnly, std::string& chosen);

// The studio's one runner while the main window lives; nil otherwise.
TPropRunner* MainPropRunner();
void SetMainPropRunner(TPropRunner* runner);
// Runs the main runner, or a temporary one when there is none.
bool RunPropertyRunner(TBaseElement* element, TProperty* property);

}  // namespace qx
