// The value-dialog launchers of the binding: each collects what its dialog
// needs from the row's descriptor, calls the host slot and writes an accepted
// answer back, inside one "set-value" undo group.
#include "inspector/launchers.h"

#include <QDialog>
#include <exception>

#include "compiler/xslprinter.h"
#include "foundation/colorutils.h"
#include "foundation/eventlog.h"
#include "foundation/qtstring.h"
#include "foundation/strutils.h"
#include "foundation/xmltext.h"
#include "inspector/filevalues.h"
#include "inspector/propedit.h"
#include "inspector/propertygrid.h"
#include "inspector/rowclasses.h"
#include "model/element.h"
#include "model/geometry.h"
#include "model/objectmodel.h"
#include "model/selectors.h"
#include "model/varpool.h"
#include "pagemodel/descriptors.h"
#include "pagemodel/multielement.h"

namespace qx {

// One string shared by the whole process: EditDatasource and EditLookup fill it before their slots
// run, since those slots take no caption argument for it. It keeps its last text after the dialog
// closes, until the next of the two launchers overwrites it.
std::string& DatasourcePickerCaption() {
  static std::string caption;
  return caption;
}

// Sets the theme with a state bit raised on the page for exactly the length of the SetTheme call.
// A null page is ignored. EditTheme uses this to put the remembered theme back when no choice is
// taken over.
void ReapplyPageTheme(TBaseElement* page, const std::string& theme) {
  if (!page) return;
  constexpr TOMNodeState kReapplyingTheme = 0x8000;
  page->IncludeState(kReapplyingTheme, false, true);
  try {
    page->SetTheme(theme);
  } catch (...) {
    // The bit has to come off before the exception leaves, or the page would stay marked as
    // reapplying for good.
    page->ExcludeState(kReapplyingTheme, false, true);
    throw;
  }
  page->ExcludeState(kReapplyingTheme, false, true);
}

namespace {

// A value of GetKind(), compared in EditXslSelect. It has nothing to do with the PropType codes,
// where 23 leads to EditParams.
constexpr int kListBoxKind = 23;
// What a text launcher does with the row and the editor.
enum : unsigned {
  // The flags are bits combined in RunTextDialog's last argument. For example, kMark | kShow |
  // kHtmlSkeleton is 2 + 4 + 16 = 22, so each new flag needs the next free power of two.
  kSeedEditor = 1,  // start from the open in-place editor's text
  kMark = 2,        // mark the open editor as modified
  kShow = 4,        // the row shows the written value
  kFollow = 8,      // the open editor is given the value read back
  // The two skeleton flags matter only when the starting text is empty. The skeleton is offered to
  // the dialog and reaches the property only if the dialog is accepted.
  kHtmlSkeleton = 16,
  kXslSkeleton = 32,
};

// Passes null through, so a missing owner and a missing sub-property look the same to the caller,
// which tests the result once.
TProperty* Sub(TProperty* prop, const char* name) {
  return prop ? prop->SubProperties().Find(name) : nullptr;
}

// The position in each of these tables is the code used in the font record, so a Weight of 1 is
// written as "bold". Reordering entries would change what EditFont writes.
const char* const kStyleNames[] = {"normal", "italic", "oblique"};
const char* const kWeightNames[] = {"normal", "bold"};
const char* const kDecorationNames[] = {"none", "underline", "overline", "line-through", "blink"};

// N is deduced from the table, so the range check follows its length. A code past the end falls
// back to the first entry: with two weight names, code 2 gives "normal".
template <size_t N>
std::string CodeName(const char* const (&names)[N], unsigned code) {
  return code < N ? names[code] : names[0];
}

// A field holding a macro call keeps it; others take the new text.
void MergeField(std::string& field, const std::string& text) {
  if (!ContainsMacroCall(field)) field = text;
}

}  // namespace

// --- the frame -------------------------------------------------------------------------

bool TPropEdit::RowReadOnly(const TPropNode* node) const {
  // Covers only the row's own state; callers combine it with readOnly_ for the whole editor. A
  // missing node or property counts as read-only, and the tests run in this order so that neither
  // null is dereferenced.
  return !node || !node->Prop() || IsNodeFlagReadOnly(node->Prop()) || node->Prop()->IsReadOnly();
}

// The frame around nearly all the dialogs here. While one is open, inDialog_ makes a second launch
// return without running its body. The undo page is fetched once, so the group is closed on the
// page where it was opened even if the dialog changes the current page. The body receives whatever
// GetRowNode finds, so bodies check the node for null.
void TPropEdit::Launch(TInspectorRow* row, std::uint8_t code, const std::function<void(TPropNode* node)>& body) {
  if (inDialog_) return;
  TBaseElement* undoPage = GetUndoPage();
  if (undoPage) undoPage->BeginUndoGroupNamed("set-value");
  ++editDepth_;
  editingTypeCode_ = code;
  inDialog_ = true;
  BeginUpdate();
  // The exception is held back so that success and failure share the one cleanup below; it is
  // rethrown once the state and the undo group are closed.
  std::exception_ptr error;
  try {
    body(GetRowNode(row));
  } catch (...) {
    error = std::current_exception();
  }
  inDialog_ = false;
  // EndUpdate runs before the depth, the type code and the undo group are released, so changes it
  // causes still belong to this edit.
  EndUpdate();
  --editDepth_;
  editingTypeCode_ = 0;
  if (undoPage) undoPage->EndUndoGroupNamed("set-value");
  if (error) std::rethrow_exception(error);
}

// Prefers text typed into the open editor but not yet stored, and only for rows of the Button
// family. Other rows start from the property's value, and a row without a property starts empty.
std::string TPropEdit::SeedFromEditor(TInspectorRow* row, TPropNode* node) const {
  if (GetRowFamily(row) == TRowFamily::Button && inspector_ && inspector_->HasEditor())
    return FromQString(inspector_->EditorText());
  return node && node->Prop() ? node->Prop()->GetValue() : std::string();
}

void TPropEdit::MarkEditor() {
  if (inspector_ && inspector_->HasEditor()) inspector_->SetEditorModified(true);
}

// Reads the property again instead of reusing the dialog's text, so the editor shows what the
// property made of the value.
void TPropEdit::EditorFollows(TPropNode* node) {
  if (inspector_ && inspector_->HasEditor() && node && node->Prop())
    inspector_->SetEditorText(ToQString(node->Prop()->GetValue()));
}

// The slot edits value in place and returns true on OK. It is also called for read-only rows, with
// its last argument true, so the value can be viewed. For an empty EditHtmlLayout row the dialog
// opens on the skeleton; Cancel leaves the property empty, while OK stores the text, marks the
// editor and updates the row.
void TPropEdit::RunTextDialog(TInspectorRow* row, std::uint8_t code, const TTextDialogSlot& slot, unsigned how) {
  Launch(row, code, [&](TPropNode* node) {
    if (!slot) return;
    const bool ro = RowReadOnly(node);
    TProperty* prop = node ? node->Prop() : nullptr;
    std::string value = (how & kSeedEditor) ? SeedFromEditor(row, node) : (prop ? prop->GetValue() : std::string());
    if (value.empty() && (how & kHtmlSkeleton)) value = kHtmlDocumentSkeleton;
    if (value.empty() && (how & kXslSkeleton)) value = kXslDocumentSkeleton;
    // The slot stands first in the condition, so being read-only does not prevent the dialog, only
    // the write. Getting past this line also proves that node and prop are not null, because
    // RowReadOnly returns true for either, which is why the lines below use them unchecked.
    if (!slot(value, GetPropertyPathCaption(prop), ro || readOnly_) || ro || readOnly_) return;
    if (how & kMark) MarkEditor();
    node->SetValueText(value);
    if (how & kShow) row->SetText(ToQString(prop->GetValue()));
    if (how & kFollow) EditorFollows(node);
  });
}

// --- dispatch --------------------------------------------------------------------------

QWidget* TPropEdit::HostForm() const {
  // The nearest QDialog above the inspector wins, which matters when the inspector sits in a
  // dialog nested in a larger window. Without one, the top-level window is used; without an
  // inspector the result is null.
  if (!inspector_) return nullptr;
  for (QWidget* w = inspector_->parentWidget(); w; w = w->parentWidget())
    if (auto* form = qobject_cast<QDialog*>(w)) return form;
  return inspector_->window();
}

// Opens the dialog for a property rather than a row. It returns silently while another dialog is
// open, when refreshing is not possible, or when the host form is hidden. Only exceptions derived
// from std::exception are logged; others pass to the caller.
void TPropEdit::EditProperty(TProperty* property) {
  if (!node_ || !property || inDialog_ || !CanRefresh()) return;
  QWidget* form = HostForm();
  if (!form || !form->isVisible()) return;
  try {
    TInspectorRow* row = FindPropertyRow(property);
    if (!row) return;
    form->show();
    // The seeding, marking and following helpers act on the inspector's single open editor, not on
    // the row they are given, so the focus has to reach this row before its launcher runs.
    if (row->Visible() && inspector_ && inspector_->FocusedRow() != row) inspector_->SetFocusedNode(row->Node());
    // The row may have gone with the focus change (a re-inspection).
    row = FindPropertyRow(property);
    // Launch rethrows only after its own cleanup, so an error caught below finds inDialog_ and the
    // undo group already closed.
    if (row) EditProperty(row);
  } catch (const std::exception& e) {
    // The rows stay as they are; the reason goes to the event log.
    GetEventHandler()->AddEvent(std::string("Property editor: ") + e.what(), 1);
  }
}

// Chooses the launcher from the descriptor's type code. Types without a case have no dialog here,
// and the call does nothing.
void TPropEdit::EditProperty(TInspectorRow* row) {
  TPropNode* node = GetRowNode(row);
  if (!node || !node->Prop()) return;
  TPropDesc desc;
  node->GetDescriptor(desc);
  // The remainder drops the top bit of the code, so 136 is handled like 8 and opens
  // EditExternalFile.
  switch (desc.PropType % 128) {
    case 5: EditColor(row); break;
    case 6: EditEvent(row); break;
    case 7: EditFile(row); break;
    case 8: EditExternalFile(row); break;
    case 9: EditEmbeddedScript(row); break;
    case 11: EditOptions(row); break;
    case 17: EditLinkGroup(row); break;
    case 19: EditFont(row); break;
    case 23: EditParams(row); break;
    case 24: EditEventQueue(row); break;
    case 25: EditMetas(row); break;
    case 26: EditTheme(row); break;
    case 27: EditMemo(row); break;
    // Both codes run under type code 28 in Launch, so editingTypeCode_ does not tell them apart.
    // The image types 36 and 37 are likewise both launched as 36.
    case 28:
    case 64: EditMemoEx(row); break;
    case 29: EditXslCode(row); break;
    case 30: EditXmlData(row); break;
    case 31: EditHtmlCode(row); break;
    case 32: EditCssCode(row); break;
    case 33: EditSql(row); break;
    case 34: EditNote(row); break;
    case 35: EditParamGroup(row); break;
    case 36:
    case 37: EditImageFile(row); break;
    case 39: EditDatasource(row); break;
    case 40: EditLookup(row); break;
    case 42: EditXslSelect(row); break;
    case 44: EditImageMap(row); break;
    case 50:
    case 51: EditFolder(row); break;
    case 54: EditSort(row); break;
    case 55: EditRepeatParams(row); break;
    case 61: EditProcessList(row); break;
    case 62: EditHtmlLayout(row); break;
    case 63: EditXslLayout(row); break;
    default: break;
  }
}

// --- text dialogs ------------------------------------------------------------------------

void TPropEdit::EditParams(TInspectorRow* row) {
  // With no flags the dialog starts from the stored value, and an accepted answer goes to the
  // property alone; neither the row's text nor an open editor is touched here. The other launchers
  // passing 0 work the same way.
  RunTextDialog(row, 23, OnEditParams, 0);
}
void TPropEdit::EditEventQueue(TInspectorRow* row) {
  RunTextDialog(row, 24, OnEditEventQueue, 0);
}
void TPropEdit::EditMetas(TInspectorRow* row) {
  RunTextDialog(row, 25, OnEditMetas, 0);
}
void TPropEdit::EditOptions(TInspectorRow* row) {
  RunTextDialog(row, 11, OnEditOptions, 0);
}
void TPropEdit::EditParamGroup(TInspectorRow* row) {
  RunTextDialog(row, 35, OnEditParamGroup, 0);
}
void TPropEdit::EditMemo(TInspectorRow* row) {
  // kShow is needed where the row itself should display the new value at once. It shows the
  // property's text after the write, not the dialog's.
  RunTextDialog(row, 27, OnEditMemo, kShow);
}
void TPropEdit::EditEmbeddedScript(TInspectorRow* row) {
  RunTextDialog(row, 9, OnEditEmbeddedScript, kShow);
}
void TPropEdit::EditXslCode(TInspectorRow* row) {
  RunTextDialog(row, 29, OnEditXslCode, kMark | kShow);
}
void TPropEdit::EditHtmlCode(TInspectorRow* row) {
  RunTextDialog(row, 31, OnEditHtmlCode, kMark | kShow);
}
void TPropEdit::EditCssCode(TInspectorRow* row) {
  RunTextDialog(row, 32, OnEditCssCode, kMark | kShow);
}
void TPropEdit::EditHtmlLayout(TInspectorRow* row) {
  RunTextDialog(row, 62, OnEditHtmlLayout, kMark | kShow | kHtmlSkeleton);
}
void TPropEdit::EditXslLayout(TInspectorRow* row) {
  RunTextDialog(row, 63, OnEditXslLayout, kMark | kShow | kXslSkeleton);
}
void TPropEdit::EditEvent(TInspectorRow* row) {
  // These flags suit a value that is also typed in place: the dialog continues from unsaved editor
  // text, and the editor then receives the stored result. The row's own text is not set here.
  RunTextDialog(row, 6, OnEditEvent, kSeedEditor | kMark | kFollow);
}
void TPropEdit::EditXmlData(TInspectorRow* row) {
  // Unlike EditEvent, this also sets the row's text, so row and editor both show the value read
  // back.
  RunTextDialog(row, 30, OnEditXmlData, kSeedEditor | kMark | kShow | kFollow);
}
void TPropEdit::EditSql(TInspectorRow* row) {
  RunTextDialog(row, 33, OnEditSql, kSeedEditor | kMark | kShow | kFollow);
}
void TPropEdit::EditMemoEx(TInspectorRow* row) {
  RunTextDialog(row, 28, OnEditMemoEx, kSeedEditor | kMark | kFollow);
}
void TPropEdit::EditNote(TInspectorRow* row) {
  RunTextDialog(row, 34, OnEditNote, kSeedEditor | kMark | kFollow);
}
void TPropEdit::EditSort(TInspectorRow* row) {
  RunTextDialog(row, 54, OnEditSort, kSeedEditor | kMark | kFollow);
}
void TPropEdit::EditRepeatParams(TInspectorRow* row) {
  RunTextDialog(row, 55, OnEditRepeatParams, kSeedEditor | kMark | kFollow);
}

// The caption is set before RunTextDialog because the slot runs inside it. An empty Caption falls
// back to the property's Name.
void TPropEdit::EditDatasource(TInspectorRow* row) {
  TPropNode* node = GetRowNode(row);
  if (node && node->Prop()) {
    TPropDesc desc;
    node->GetDescriptor(desc);
    DatasourcePickerCaption() = desc.Caption.empty() ? desc.Name : desc.Caption;
  }
  RunTextDialog(row, 39, OnEditDatasource, kSeedEditor | kMark | kFollow);
}

// Has its own body instead of using RunTextDialog because the slot also takes a restriction.
// Otherwise it seeds, marks and follows the editor as EditDatasource does.
void TPropEdit::EditLookup(TInspectorRow* row) {
  Launch(row, 40, [&](TPropNode* node) {
    if (!OnEditLookup || !node || !node->Prop()) return;
    TProperty* prop = node->Prop();
    TPropDesc desc;
    node->GetDescriptor(desc);
    DatasourcePickerCaption() = desc.Caption.empty() ? desc.Name : desc.Caption;
    std::string restriction = prop->GetAttr("restr");
    // For a selection of several elements the first member's path is appended after "$$$", so a
    // restr of "a" and a path of "p" give "a$$$p". With a single element the cast yields null and
    // the attribute is passed on alone.
    if (auto* multi = dynamic_cast<TMultiElement*>(node_); multi && multi->GetElementCount() > 0)
      restriction += "$$$" + multi->GetElement(0)->GetElementPath("");
    const bool ro = RowReadOnly(node);
    std::string value = SeedFromEditor(row, node);
    if (!OnEditLookup(value, GetPropertyPathCaption(prop), restriction, ro || readOnly_) || ro || readOnly_) return;
    MarkEditor();
    node->SetValueText(value);
    EditorFollows(node);
  });
}

void TPropEdit::EditXslSelect(TInspectorRow* row) {
  Launch(row, 42, [&](TPropNode* node) {
    if (!OnEditXslSelect || !node || !node->Prop()) return;
    TProperty* prop = node->Prop();
    TProperty* owner = prop->GetOwnerElement();
    // True only when the owner is of the list box kind and has a "multiple" sub-property whose
    // trimmed value is "true". A missing owner or sub-property counts as single selection.
    const bool multiple = owner && owner->GetKind() == kListBoxKind && Sub(owner, "multiple") &&
                          SameText(Trim(Sub(owner, "multiple")->GetValue()), "true");
    const bool ro = RowReadOnly(node);
    std::string value = SeedFromEditor(row, node);
    if (!OnEditXslSelect(value, GetPropertyPathCaption(prop), multiple, ro || readOnly_) || ro || readOnly_) return;
    MarkEditor();
    node->SetValueText(value);
    EditorFollows(node);
  });
}

// The slot also receives the inspected object node_, not only the text. The result is written
// through the node alone; the row's text and an open editor are not updated here.
void TPropEdit::EditImageMap(TInspectorRow* row) {
  Launch(row, 44, [&](TPropNode* node) {
    if (!OnEditImageMap || !node || !node->Prop()) return;
    TProperty* prop = node->Prop();
    const bool ro = RowReadOnly(node);
    std::string value = prop->GetValue();
    if (!OnEditImageMap(node_, value, ro || readOnly_, GetPropertyPathCaption(prop)) || ro || readOnly_) return;
    node->SetValueText(value);
  });
}

// --- colour and font ---------------------------------------------------------------------

void TPropEdit::EditColor(TInspectorRow* row) {
  Launch(row, 5, [&](TPropNode* node) {
    if (!OnEditColor || !node || !node->Prop()) return;
    TProperty* prop = node->Prop();
    const bool ro = RowReadOnly(node);
    TColor color = DisplayTextToColor(prop->GetValue());
    if (!OnEditColor(color, ro || readOnly_) || ro || readOnly_) return;
    MarkEditor();
    // The value is stored in ColorToHtmlName's spelling, whatever form it had before the dialog.
    const std::string text = ColorToHtmlName(color);
    row->SetText(ToQString(text));
    TProperty* owner = dynamic_cast<TProperty*>(prop->GetOwner());
    // A colour that belongs to a font group turns that group's inheritance off first, as EditFont
    // does for a whole font. An empty inherit value is not "false" either, so it is rewritten too.
    // Both writes fall into the one undo group.
    if (owner && !AsElement(owner) && SameText(owner->GetName(), "font")) {
      TProperty* inherit = Sub(owner, "inherit");
      if (inherit && !SameText(Trim(inherit->GetValue()), "false")) inherit->SetValue("false");
    }
    node->SetValueText(text);
  });
}

void TPropEdit::EditFont(TInspectorRow* row) {
  Launch(row, 19, [&](TPropNode* node) {
    if (!OnEditFont || !node || !node->Prop()) return;
    TProperty* prop = node->Prop();
    TCSSFontRec given;
    node->GetFontDesc(given);
    // The dialog works on a copy, so given stays as the baseline for finding out which fields the
    // user changed.
    TCSSFontRec font = given;
    if (!OnEditFont(font, GetPropertyPathCaption(prop), false) || readOnly_) return;
    TBaseElement* element = AsElement(prop->GetOwnerElement());
    if (!element) return;
    TQXElmFontRec rec;
    element->GetFont(false, rec);
    // Only the fields the dialog changed are taken over, so that values the
    // dialog cannot show (an "em" size, overline) survive an unchanged OK.
    bool changed = false;
    // Changing the weight code from 0 to 1 puts "bold" in rec.Weight, unless that field holds a
    // macro call, which stays. The changed flag is set in either case, so the font is still
    // written and stops inheriting.
    auto take = [&](bool differs, std::string& field, const std::string& text) {
      if (!differs) return;
      changed = true;
      MergeField(field, text);
    };
    take(font.Family != given.Family, rec.Family, font.Family);
    take(font.Size != given.Size, rec.Size, font.Size);
    take(font.Style != given.Style, rec.Style, CodeName(kStyleNames, font.Style));
    take(font.Weight != given.Weight, rec.Weight, CodeName(kWeightNames, font.Weight));
    take(font.Decoration != given.Decoration, rec.Decoration, CodeName(kDecorationNames, font.Decoration));
    take(font.Color != given.Color, rec.Color, ColorToHtmlName(font.Color));
    // Leaving here keeps an OK without changes from switching inheritance off.
    if (!changed) return;
    rec.Inherit = "false";
    element->SetFont(rec, "");
    // The font was written through the element and not through this row's node, so the rows
    // showing its parts are refreshed explicitly.
    RefreshSubRows(row);
    RefreshRectRows(true, true);
  });
}

// --- files and folders -------------------------------------------------------------------

void TPropEdit::EditExternalFile(TInspectorRow* row) {
  Launch(row, 8, [&](TPropNode* node) {
    if (!OnEditExternalFile || !node || !node->Prop()) return;
    TProperty* prop = node->Prop();
    const bool ro = RowReadOnly(node);
    std::string file = GetInitialFileName(prop);
    if (!OnEditExternalFile(file, prop->GetAttr("restr"), ro || readOnly_) || ro || readOnly_) return;
    MarkEditor();
    // Two writes are needed: NormalizeFileValue is given the property, not the text, so the chosen
    // path must already be stored when it runs. Its result then replaces the first value within
    // the same undo group.
    node->SetValueText(ChosenPathToValue(file));
    node->SetValueText(NormalizeFileValue(node_, prop, true));
    row->SetText(ToQString(prop->GetValue()));
  });
}

void TPropEdit::EditFolder(TInspectorRow* row) {
  TPropNode* first = GetRowNode(row);
  TPropDesc desc;
  if (first) first->GetDescriptor(desc);
  // Taken from the descriptor before launching, since Launch is given 50 for both folder types.
  // Only a remainder of 51 selects the second form; 179, for instance, also gives 51.
  const std::uint8_t code = desc.PropType % 128 == 51 ? 51 : 50;
  Launch(row, 50, [&](TPropNode* node) {
    if (!OnEditFolder || !node || !node->Prop()) return;
    TProperty* prop = node->Prop();
    const bool ro = RowReadOnly(node);
    std::string folder = GetInitialFileName(prop);
    const std::string title = node->Def() ? node->Def()->GetAttribute("caption") : std::string();
    if (!OnEditFolder(folder, prop->GetAttr("root"), ro || readOnly_, title) || ro || readOnly_) return;
    MarkEditor();
    // Type 50 stores a converted and then normalised path, like EditExternalFile; type 51 stores
    // the dialog's answer exactly as returned.
    if (code == 50) {
      node->SetValueText(ChosenPathToValue(folder));
      node->SetValueText(NormalizeFileValue(node_, prop, true));
    } else {
      node->SetValueText(folder);
    }
    row->SetText(ToQString(prop->GetValue()));
  });
}

void TPropEdit::EditFile(TInspectorRow* row) {
  Launch(row, 7, [&](TPropNode* node) {
    if (!OnEditFile || !node || !node->Prop()) return;
    TProperty* prop = node->Prop();
    const bool ro = RowReadOnly(node);
    std::string file = GetInitialFileName(prop);
    if (!OnEditFile(file, prop->GetAttr("restr"), ro || readOnly_) || ro || readOnly_) return;
    std::string value;
    // A file that cannot be turned into a value ends the edit before the editor is marked, so the
    // row and the property stay as they were.
    if (!ChosenFileToValue(node_, file, value)) return;
    MarkEditor();
    row->SetText(ToQString(value));
    node->SetValueText(value);
  });
}

void TPropEdit::EditImageFile(TInspectorRow* row) {
  Launch(row, 36, [&](TPropNode* node) {
    if (!OnEditImageFile || !node || !node->Prop()) return;
    TProperty* prop = node->Prop();
    const bool ro = RowReadOnly(node);
    std::string file = GetInitialFileName(prop);
    if (!OnEditImageFile(file, ro || readOnly_) || ro || readOnly_) return;
    std::string value;
    if (!ChosenFileToValue(node_, file, value)) return;
    MarkEditor();
    node->SetValueText(value);
    // Shows the property's text after the write, whereas EditFile shows the converted value before
    // writing it.
    row->SetText(ToQString(prop->GetValue()));
  });
}

// --- theme, link group, process list, conditions ------------------------------------------

void TPropEdit::EditTheme(TInspectorRow* row) {
  Launch(row, 26, [&](TPropNode* node) {
    // With the whole editor read-only the chooser does not open at all, unlike the text dialogs,
    // which still open for viewing.
    if (readOnly_ || !OnEditTheme || !node || !node->Prop()) return;
    TProperty* prop = node->Prop();
    TBaseElement* holder = AsElement(prop->GetOwnerElement());
    // The theme belongs to the page, so the property's owner is used if it is itself a page, and
    // otherwise the page it sits on. Without either there is nothing to set.
    TBaseElement* page = holder && holder->IsPage() ? holder : holder ? holder->GetPage() : nullptr;
    if (!page) return;
    // Must be read before the slot runs, because the chooser is handed the live page and may
    // change its theme.
    const std::string remembered = page->GetTheme();
    const bool ro = RowReadOnly(node);
    std::string value = prop->GetValue();
    const bool accepted = OnEditTheme(value, page, ro);
    if (accepted && !ro && !readOnly_) {
      MarkEditor();
      node->SetValueText(value);
      page->SetTheme(value);
    } else {
      // The chooser may have tried other themes on the page while the user browsed.
      ReapplyPageTheme(page, remembered);
    }
    // The node is looked up again instead of reusing the one from before the dialog, and the row
    // is rebuilt after both outcomes.
    TPropNode* fresh = GetRowNode(row);
    if (fresh) SetupRow(row, fresh);
  });
}

void TPropEdit::EditLinkGroup(TInspectorRow* row) {
  if (!OnEditLinkGroup) return;
  TPropNode* first = GetRowNode(row);
  // Checked before Launch so that a row of another type opens no undo group. The top bit is
  // ignored, as in the dispatch.
  if (!first || !first->Prop() || first->Prop()->GetValueType() % 128 != 17) return;
  Launch(row, 17, [&](TPropNode* node) {
    if (!node || !node->Prop()) return;
    TProperty* prop = node->Prop();
    // The slot gets the sub-properties themselves, some of which may be null, so no value is
    // written back here. Its changes fall into Launch's undo group, and on acceptance only the
    // child rows need refreshing.
    if (!OnEditLinkGroup(Sub(prop, "value"), Sub(prop, "target"), false, GetPropertyPathCaption(prop),
                         Sub(prop, "class"), Sub(prop, "accesskey"), Sub(prop, "site"), prop))
      return;
    MarkEditor();
    RefreshChildRows(row);
  });
}

void TPropEdit::EditProcessList(TInspectorRow* row) {
  Launch(row, 61, [&](TPropNode* node) {
    if (!OnEditProcessList || !node || !node->Prop()) return;
    TBaseElement* element = AsElement(node_);
    auto* multi = dynamic_cast<TMultiElement*>(node_);
    // A selection is accepted only if it has exactly one member, which then stands for the
    // selection. With none or several, no dialog opens.
    if (multi) element = multi->GetElementCount() == 1 ? multi->GetElement(0) : nullptr;
    if (!element) return;
    TProperty* prop = node->Prop();
    const std::string caption = GetPropertyPathCaption(prop);
    std::string restriction = prop->GetAttr("restr");
    // Only a restriction containing a percent sign goes through variable expansion; others are
    // used as they are.
    if (restriction.find('%') != std::string::npos) {
      // A selection's merged property has no context of its own: the first
      // member's property at the same path stands in.
      TProperty* context = prop;
      if (multi) {
        const size_t slash = caption.rfind('/');
        // Only the part after the last slash is looked up on the member: a caption of
        // "Group/items" becomes "items", and one without a slash is used whole.
        context = multi->GetElement(0)->FindByPath(slash == std::string::npos ? caption : caption.substr(slash + 1));
      }
      restriction = VarPool().ExpandText(restriction, context);
    }
    std::vector<std::string> names;
    // A search without a result leaves the list empty, and the dialog still opens.
    if (auto selection = SelectElementsByPath(element, restriction, false))
      for (const TSelectedElement& e : *selection) names.push_back(e.Name);
    std::string value = Trim(prop->GetValue());
    const bool ro = RowReadOnly(node);
    if (!OnEditProcessList(value, element, ro || readOnly_, caption, names) || ro || readOnly_) return;
    row->SetText(ToQString(value));
    node->SetValueText(value);
  });
}

// Keeps its own small frame because there is no row to edit. It shares inDialog_ with Launch, so
// neither can start while the other's dialog is open, but it opens no undo group and sets no type
// code.
void TPropEdit::ShowConditions() {
  if (readOnly_ || !OnShowConditions || inDialog_) return;
  inDialog_ = true;
  BeginUpdate();
  try {
    OnShowConditions(node_);
  } catch (...) {
    // Both must be undone before rethrowing: a flag left set would block all later dialogs, and
    // the update begun above would never be ended.
    inDialog_ = false;
    EndUpdate();
    throw;
  }
  inDialog_ = false;
  EndUpdate();
}

}  // namespace qx
