// The property runner and its editors, one per kind of value dialog.
#include "inspector/proprunner.h"

#include <QFileInfo>
#include <exception>

#include "compiler/xslprinter.h"
#include "controller/controllermessages.h"
#include "elements/elementcontrols.h"
#include "foundation/colorutils.h"
#include "foundation/exceptions.h"
#include "foundation/nativepath.h"
#include "foundation/pathfuncs.h"
#include "foundation/pathorganizer.h"
#include "foundation/qtstring.h"
#include "foundation/resourceguard.h"
#include "foundation/strutils.h"
#include "foundation/sysexception.h"
#include "foundation/xmltext.h"
#include "inspector/filevalues.h"
#include "inspector/launchers.h"
#include "inspector/platformdialogs.h"
#include "inspector/valuedialogs.h"
#include "model/element.h"
#include "model/geometry.h"
#include "model/objectmodel.h"
#include "model/selectors.h"
#include "model/varpool.h"
#include "pagemodel/insertionservices.h"
#include "pagemodel/multielement.h"
#include "pagemodel/pageutils.h"
#include "pagemodel/project.h"
#include "pagemodel/xmlvalues.h"

namespace qx {

namespace {

// Compared with GetElementType: the condition editor opens just for kConditionPanelKind, the
// image-map editor just for kImageKind, and EditXslSelect looks at "multiple" just for
// kListBoxKind.
constexpr int kConditionPanelKind = 7;
constexpr int kImageKind = 22;
constexpr int kListBoxKind = 23;

// Alternating description and pattern list, parted by "|", with ";" between the patterns of one
// entry. RunFileValueDialog hands it to the dialog as it is, while a property's own filter goes
// through FileFilterOf first.
const char* const kPictureFilter =
    "All (*.gif, *.jpg, *.jpeg, *.bmp, *.wmf, *.png)|*.gif;*.jpg;*.jpeg;*.bmp;*.wmf;*.png|GIF Image (*.gif)|*.gif|"
    "JPEG Image File (*.jpg, *.jpeg)|*.jpg;*.jpeg|Bitmaps (*.bmp)|*.bmp|Metafiles (*.wmf)|*.wmf|"
    "PNG Graphics (*.png)|*.png";

// Runs the body and then the clean-up, also when the body raises.
template <class Body, class Cleanup>
auto Finally(Body body, Cleanup cleanup) {
  // The result is taken before the clean-up runs, so a body can read a dialog's text and the
  // clean-up may then empty that dialog. The body has to return a value, because its result is
  // stored in a variable; bodies with nothing to report return 0.
  try {
    auto result = body();
    cleanup();
    return result;
  } catch (...) {
    cleanup();
    throw;
  }
}

// A path without a drive counts as missing instead of being looked up in the current directory, so
// callers resolve a value before they ask. A folder of that name is not a file here.
bool FileExists(const std::string& path) {
  if (path.empty() || !PathHasDrive(path)) return false;
  const QFileInfo info(ToQString(ToNativePath(path)));
  return info.exists() && info.isFile();
}

// Same rule as FileExists: an empty path or one without a drive gives false before the disk is
// touched.
bool FolderExists(const std::string& path) {
  return !path.empty() && PathHasDrive(path) && PathFolderExists(path);
}

// Passes null through, so a lookup on a missing group or owner needs no check of its own.
TProperty* Sub(TProperty* prop, const char* name) {
  return prop ? prop->SubProperties().Find(name) : nullptr;
}

// The first sub-property of that type and name.
TProperty* SubOfType(TProperty* group, int code, const char* name) {
  // Types are compared modulo 128, as in the dispatch of RunEditor: a value type of 144 matches
  // code 16, since 144 % 128 = 16. The name has to match too, because EditLinkGroup asks for two
  // fields of code 4, "class" and "accesskey".
  if (!group) return nullptr;
  TOMPropList& subs = group->SubProperties();
  for (int i = 0; i < subs.Count(); ++i) {
    TProperty* p = subs.GetItem(i);
    if (p && p->GetValueType() % 128 == code && p->GetName() == name) return p;
  }
  return nullptr;
}

// Holds a plain pointer that it does not own. It starts as null, and whoever registers a runner
// has to keep it alive until another one, or null, takes its place.
TPropRunner*& MainRunnerSlot() {
  static TPropRunner* runner = nullptr;
  return runner;
}

}  // namespace

// --- shared helpers ----------------------------------------------------------------------

const std::string& LayoutTemplate(int code) {
  static const std::string html = kHtmlDocumentSkeleton;
  static const std::string xsl = kXslDocumentSkeleton;
  return code == 62 ? html : xsl;
}

// Seeds the dialog from the record, notes what the controls then show, and copies back just the
// fields whose display changed. A value the dialog cannot show thus survives as long as the user
// leaves its control alone. False means the dialog was not accepted, and the record is then
// untouched.
bool RunFontEditor(TFontValueDialog& dialog, TCSSFontRec& font) {
  // The editor has one style list (bold and italic) and one decoration list
  // (none, underline, strike-out); other values show as the nearest entry.
  const int style = (font.Style == 1 ? 2 : 0) | (font.Weight == 1 ? 1 : 0);
  // The dialog's list index differs from the record's code: underline is 1 in both, but
  // line-through is 3 in the record and 2 in the list. Overline (2) and blink (4) have no entry
  // and show as 0.
  const int decoration = font.Decoration == 1 ? 1 : font.Decoration == 3 ? 2 : 0;
  dialog.BeginValueUpdate();
  try {
    dialog.SetFontFamily(font.Family);
    dialog.SetFontSize(ParseFontSize(font.Size));
    dialog.SetFontColor(font.Color);
    dialog.SetFontStyle(style);
    dialog.SetDecoration(decoration);
  } catch (...) {
    dialog.EndValueUpdate();
    throw;
  }
  // The update has to be closed on both paths, here and in the handler above, and before the
  // read-back below, which must see the settled controls.
  dialog.EndValueUpdate();
  // What the controls show after seeding; only what differs from it afterwards was the user's.
  const std::string family0 = dialog.GetFontFamily();
  const int size0 = dialog.FontSize();
  const TColor color0 = dialog.FontColor();
  const int style0 = dialog.FontStyle();
  const int decoration0 = dialog.Decoration();
  if (dialog.ShowModal() != 1) return false;
  if (dialog.GetFontFamily() != family0) font.Family = dialog.GetFontFamily();
  if (dialog.FontSize() != size0) font.Size = FontSizeToHtmlText(dialog.FontSize());
  if (dialog.FontColor() != color0) font.Color = dialog.FontColor();
  const int newStyle = dialog.FontStyle();
  // Italic and bold are compared bit by bit, so that switching bold on for an oblique font changes
  // Weight alone and leaves Style at 2.
  if ((newStyle & 2) != (style0 & 2)) font.Style = (newStyle & 2) ? 1 : 0;
  if ((newStyle & 1) != (style0 & 1)) font.Weight = (newStyle & 1) ? 1 : 0;
  if (dialog.Decoration() != decoration0) {
    const int d = dialog.Decoration();
    // Reverse of the seeding map: list entry 2 becomes code 3 again, entry 1 stays 1 and the rest
    // become 0.
    font.Decoration = d == 1 ? 1 : d == 2 ? 3 : 0;
  }
  return true;
}

std::string PictureFileFilter() {
  return kPictureFilter;
}

// Prepares the shared file dialog, runs it and gives its read-only state back even when something
// raises. The chosen name is filled in after a cancel as well, so a caller has to look at the
// result before using it.
bool RunFileValueDialog(TFileValueDialog* dialog, TBaseElement* element, bool picture, const std::string& filter,
                        const std::string& start, bool readOnly, std::string& chosen) {
  return Finally(
      [&] {
        dialog->SetReadOnly(readOnly);
        TBaseElement* site = element ? element->GetSite() : nullptr;
        // A selection without a site of its own borrows the site of its first member. If there is
        // none either, the dialog gets an empty site folder.
        if (auto* multi = dynamic_cast<TMultiElement*>(element); multi && !site && multi->GetElementCount() > 0)
          site = multi->GetElement(0)->GetSite();
        dialog->SetSiteFolder(site ? ExtractFileTitle(site->GetName()) : std::string());
        dialog->SelectGroupByKind(8);
        dialog->SetFilter(picture ? std::string(kPictureFilter) : FileFilterOf(filter));
        const std::string library = PathOrganizer().GetLibraryDir();
        // The Library place when Start lies in the library, compared as the file system does: exactly.
        dialog->SelectSideBarItem(!library.empty() && start.compare(0, library.size(), library) == 0 ? 1 : 0);
        dialog->SetDefaultExt(std::string());
        dialog->SetFileName(std::string());
        dialog->SetCaption("Open");
        // The plain dialog shows the start value even if no such file exists; the picture dialog
        // takes it only when the file is there.
        if (!picture) {
          dialog->SetFileName(start);
        } else if (FileExists(start)) {
          dialog->SetFileName(start);
        } else {
          // A picture that is gone still leads to a useful folder: for C:\img\gone.png the start
          // is no folder, so C:\img is opened if it exists, with an empty file name.
          if (FolderExists(start))
            dialog->OpenFolder(start);
          else if (const std::string folder = PathStripBackslash(ExtractFilePath(start)); FolderExists(folder))
            dialog->OpenFolder(folder);
          dialog->SetFileName(std::string());
        }
        const bool ok = dialog->Execute();
        chosen = dialog->FileName();
        return ok;
      },
      [&] { dialog->SetReadOnly(false); });
}

TPropRunner* MainPropRunner() {
  return MainRunnerSlot();
}

// Passing null unregisters the runner, after which RunPropertyRunner makes a temporary one for the
// call.
void SetMainPropRunner(TPropRunner* runner) {
  MainRunnerSlot() = runner;
}

bool RunPropertyRunner(TBaseElement* element, TProperty* property) {
  if (TPropRunner* runner = MainPropRunner()) return runner->EditProperty(element, property);
  TPropRunner temporary;
  return temporary.EditProperty(element, property);
}

// --- the runner --------------------------------------------------------------------------

TPropRunner::TPropRunner() = default;
TPropRunner::~TPropRunner() = default;

// Without a property the answer is true, so nothing is written by an editor that asks first.
// Either the node flag or the property's own state is enough to block writing.
bool TPropRunner::IsReadOnly() const {
  return !property_ || IsNodeFlagReadOnly(property_) || property_->IsReadOnly();
}

std::string TPropRunner::GetValueText() const {
  if (!property_) return std::string();
  std::string value = property_->GetValue();
  // An empty property is shown with its "sample" attribute, in which a backslash followed by n
  // stands for a line break. The editors compare with this text, so accepting an untouched sample
  // writes nothing to the property.
  if (value.empty()) value = ReplaceAllNoCase(property_->GetAttr("sample"), "\\n", "\r\n");
  return value;
}

std::string TPropRunner::GetFileValue(TProperty* property) {
  return GetInitialFileName(property);
}

// Turns a stored file value into a full path where it can. A text with a drive is returned at
// once, notation paths are tried first as such, and the rest is taken relative to the property's
// file. When nothing comes out, the text itself is returned, so a result may still lack a drive.
std::string TPropRunner::ResolveFileValueFor(TProperty* property, const std::string& text) {
  if (PathHasDrive(text)) return text;
  // The base depends on the property's own file: a path with a drive serves as base, another
  // non-empty one as referrer, and with none the value stands alone. What still has no drive is
  // then looked up in the project. A failure gives an empty string, which the caller turns back
  // into the original text.
  auto relative = [property](const std::string& value) -> std::string {
    try {
      const std::string file = property ? property->GetFilePath() : std::string();
      std::string result;
      if (PathHasDrive(file))
        result = ResolveAgainstBase(file, value);
      else if (!file.empty())
        result = ResolveAgainstReferrer(file, value);
      else
        result = value;
      if (!PathHasDrive(result)) result = ResolveProjectPath(result, false);
      return result;
    } catch (const std::exception&) {
      return std::string();
    }
  };
  std::string result;
  // Matches a leading backslash, or a colon followed by a backslash. If the notation does not lead
  // to a drive, the original text, not the half-resolved result, goes through the relative lookup.
  if (StartsWithText(text, ":\\") || StartsWithText(text, "\\")) {
    try {
      result = ResolveNotationPath(text, true);
    } catch (const std::exception&) {
      result.clear();
    }
    if (!PathHasDrive(result)) result = relative(text);
  } else {
    result = relative(text);
  }
  // A result with a macro call is left alone; converting it as a URL could alter the macro's text.
  if (!result.empty() && !ContainsMacroCall(result)) result = UrlToPath(result);
  // When the result differs from the text in letter case at most, the caller gets the text back
  // with its own spelling.
  if (result.empty() || SameText(result, text)) return text;
  return result;
}

TColor TPropRunner::ColorFromValue(const std::string& text) {
  return TextToColorOrNone(text);
}

// The index is the Style code of TCSSFontRec: 1 gives "italic", and anything outside 0 to 2 falls
// back to "normal".
std::string TPropRunner::FontStyleName(int code) {
  static const char* const names[] = {"normal", "italic", "oblique"};
  return code >= 0 && code < 3 ? names[code] : names[0];
}

std::string TPropRunner::FontWeightName(int code) {
  return code == 1 ? "bold" : "normal";
}

// The order of the names is the Decoration code that RunFontEditor maps to and from, so 3 has to
// stay "line-through". Codes outside 0 to 4 give "none".
std::string TPropRunner::TextDecorationName(int code) {
  static const char* const names[] = {"none", "underline", "overline", "line-through", "blink"};
  return code >= 0 && code < 5 ? names[code] : names[0];
}

// Silently does nothing for a null property or one whose node flag forbids writing; callers get no
// sign that the text was dropped.
void TPropRunner::SetValueUnlessReadOnly(TProperty* property, const std::string& text) {
  if (property && !IsNodeFlagReadOnly(property)) property->SetValue(text);
}

// Stores one field of a link group. A field that exists is written directly; one the group lacks
// is created through its path, and only if the user moved away from what the editor showed for it.
// An untouched "Default" target therefore adds no target to the group.
void TPropRunner::WriteLinkField(TProperty* group, TProperty* field, const std::string& step, const std::string& text,
                                 const std::string& shown) {
  if (field) {
    SetValueUnlessReadOnly(field, text);
    return;
  }
  if (!group || text == shown || IsNodeFlagReadOnly(group)) return;
  // A selection's merged group holds what its members share: each member gets the field.
  if (auto* multi = dynamic_cast<TMultiProperty*>(group)) {
    for (int i = 0; i < multi->GetMemberCount(); ++i)
      if (TProperty* member = multi->GetMember(i)) member->SetSubValueByPath(step, text);
    return;
  }
  group->SetSubValueByPath(step, text);
}

// For editors that work on one element only: a selection counts when it has exactly one member,
// and gives null otherwise. Callers have to check for null.
TBaseElement* TPropRunner::SingleElement() const {
  if (auto* multi = dynamic_cast<TMultiElement*>(element_))
    return multi->GetElementCount() == 1 ? multi->GetElement(0) : nullptr;
  return element_;
}

std::string TPropRunner::CaptionText() const {
  // A property without a caption of its own is known by its name.
  return desc_.Caption.empty() && property_ ? property_->GetCaption() : desc_.Caption;
}

// Needs the property node that EditProperty creates and drops again, so it may be called only
// while an edit is running.
void TPropRunner::Write(const std::string& text) {
  propNode_->SetValueText(text);
}

// Runs one edit from start to end: it sets up the runner's state, opens an undo group, reads the
// descriptor and lets RunEditor choose the dialog. The state belongs to this one edit and is
// cleared on each way out, including an exception. False covers both a refused edit and one that
// changed nothing.
bool TPropRunner::EditProperty(TBaseElement* element, TProperty* property) {
  // An element is itself a property, hence the test that the two are not the same object. The
  // property also has to belong to exactly the element passed in; for a selection that is the
  // multi-element, not one of its members.
  if (!element || !property || static_cast<TProperty*>(element) == property || !IsSupportedProperty(property) ||
      property->GetOwnerElement() != element)
    return false;
  element_ = element;
  property_ = property;
  // Has to follow the assignment of property_, which GetValueText reads.
  valueText_ = GetValueText();
  propNode_ = std::make_unique<TPropNode>(nullptr, dmUndecided, property, element);
  pathCaption_ = GetPropertyPathCaption(property);
  // The undo group belongs to a page: the history page of a selection, the element itself if it is
  // a page, or else the page it lies on. Without a page the edit runs with no group.
  TBaseElement* undoPage = nullptr;
  if (auto* multi = dynamic_cast<TMultiElement*>(element))
    undoPage = multi->HistoryPage();
  else
    undoPage = element->IsPage() ? element : element->GetPage();
  if (undoPage) undoPage->BeginUndoGroupNamed("execute-prop");
  // The page is kept in a local variable, so the group can still be closed after element_ is
  // cleared. The name has to be the one the group was opened with.
  auto finish = [&] {
    element_ = nullptr;
    property_ = nullptr;
    propNode_.reset();
    desc_ = TPropDesc();
    pathCaption_.clear();
    valueText_.clear();
    if (undoPage) undoPage->EndUndoGroupNamed("execute-prop");
  };
  return Finally(
      [&] {
        // Checked inside the guarded body, so that a refusal still closes the undo group opened
        // above.
        if (IsElementInLockedPage(element)) return false;
        DatasourcePickerCaption() = property->GetCaption();
        // Fills desc_, from which the editors take caption, restriction, value and type; it
        // therefore comes before the flag test and the dispatch.
        propNode_->GetDescriptor(desc_);
        if (desc_.Flags & 0x22) return false;
        editingType_ = desc_.PropType;
        // The dispatch sees the type modulo 128, so 133 opens the same editor as 5, while
        // editingType_ holds the full type as long as the editor runs and goes back to 0 even
        // after an exception.
        return Finally([&] { return RunEditor(static_cast<std::uint8_t>(desc_.PropType % 128)); },
                       [&] { editingType_ = 0; });
      },
      finish);
}

// Maps a type code to its editor and returns whether that editor changed something. A code without
// a case opens nothing and gives false.
bool TPropRunner::RunEditor(std::uint8_t code) {
  using K = TValueDialogKind;
  const std::string& v = valueText_;
  switch (code) {
    case 5: return EditColor();
    case 19: return EditFont();
    case 50:
    case 51: return EditFolder();
    case 8: return EditExternalFile();
    case 7: return EditFileOrPicture(false);
    case 36: return EditFileOrPicture(true);
    case 44: return EditImageMap();
    case 27:
    case 28:
    // The highlight editor is shared, and EditText does not put its syntax back afterwards. Each
    // case that uses it therefore passes a syntax of its own; -1, as in the other text cases,
    // leaves the setting alone.
    case 64: return EditText(static_cast<int>(K::HighlightEditor), "Code editor", 0, v, false);
    case 25: return EditText(static_cast<int>(K::MetaEditor), "Meta editor", -1, v, false);
    case 9: return EditText(static_cast<int>(K::JsEditor), "JScript editor", -1, v, false);
    case 6: return EditText(static_cast<int>(K::JsEditor), "Event editor", -1, v, false);
    case 11: return EditText(static_cast<int>(K::OptionsEditor), "Option editor", -1, v, false);
    case 35: return EditText(static_cast<int>(K::ParamsEditor), "Parameter editor", -1, v, false);
    // Shares the dialog with code 35; a property named "namespaces" gets other column captions for
    // the time of the edit.
    case 23: return EditText(static_cast<int>(K::ParamsEditor), "Parameter editor", -1, v, desc_.Name == "namespaces");
    case 26: return EditTheme();
    case 29:
    case 30: return EditText(static_cast<int>(K::XmlEditor), "XML editor", -1, v, false);
    case 31: return EditText(static_cast<int>(K::HighlightEditor), "HTML editor", 5, v, false);
    case 32: return EditText(static_cast<int>(K::HighlightEditor), "Css editor", 3, v, false);
    case 33: return EditText(static_cast<int>(K::HighlightEditor), "SQL editor", 6, v, false);
    case 34: return EditText(static_cast<int>(K::Postit), "Note editor", -1, v, false);
    case 17: return EditLinkGroup();
    case 39: return EditDatasource(false);
    case 40: return EditDatasource(true);
    // With an empty caption EditText neither sets nor restores the dialog's caption.
    case 54: return EditText(static_cast<int>(K::RepeatSort), "", -1, v, false);
    case 55: return EditText(static_cast<int>(K::RepeatParameters), "", -1, v, false);
    case 42: return EditXslSelect();
    case 61: return EditProcessList();
    case 62:
    case 63:
      // An empty layout starts from its skeleton. The skeleton also counts as the old text, so
      // accepting it unedited leaves the property empty.
      return EditText(static_cast<int>(K::XmlEditor), "XML editor", -1, v.empty() ? LayoutTemplate(code) : v, false);
    default: return false;
  }
}

// --- the common frame of the text dialogs --------------------------------------------------

bool TPropRunner::EditText(int kind, const std::string& caption, int syntax, const std::string& old, bool namespaces) {
  if (!CheckSystemResources(10)) return false;
  // The kind is known only at run time, so the cast checks that the dialog really is a text
  // dialog; otherwise the edit ends with false.
  auto* dialog = dynamic_cast<TTextValueDialog*>(SharedValueDialog(static_cast<TValueDialogKind>(kind)));
  if (!dialog) return false;
  const bool ro = IsReadOnly();
  std::pair<std::string, std::string> columns;
  bool changed = false;
  std::string text;
  Finally(
      [&] {
        if (ro) dialog->SetReadOnly(true);
        // The caption passed in is just a fallback for a property without a path caption;
        // otherwise the title is built from the property's caption and its path.
        if (!caption.empty()) dialog->SetCaption(pathCaption_.empty() ? caption : CaptionText() + " - " + pathCaption_);
        if (syntax >= 0) dialog->SetSyntax(syntax);
        if (namespaces) {
          // The captions are saved before they are replaced, since the clean-up gives them back to
          // a dialog that other properties use as well.
          columns = dialog->ColumnCaptions();
          dialog->SetColumnCaptions("Name-Space Prefix", "Name-Space URL");
        }
        dialog->SetText(old);
        const bool ok = dialog->ShowModal() == 1;
        // Read here because the clean-up below empties the dialog.
        text = dialog->GetText();
        changed = ok && !ro && text != old;
        return 0;
      },
      [&] {
        if (!caption.empty()) dialog->SetCaption(dialog->GenericCaption());
        if (namespaces) dialog->SetColumnCaptions(columns.first, columns.second);
        dialog->SetText(std::string());
        dialog->SetReadOnly(false);
      });
  // Runs after the clean-up, so the dialog is already back in its neutral state when the property
  // changes.
  if (changed) Write(text);
  return changed;
}

// --- colour and font -----------------------------------------------------------------------

bool TPropRunner::EditColor() {
  if (!CheckSystemResources(10)) return false;
  TColorValueDialog* palette = ValueDialog<TValueDialogKind::ColorPalette>();
  if (!palette) return false;
  const bool ro = IsReadOnly();
  const TColor initial = ColorFromValue(valueText_);
  TColor chosen = initial;
  const bool ok = Finally(
      [&] {
        palette->SetReadOnly(ro);
        palette->SetSelectedColor(initial);
        const bool accepted = palette->ShowModalCentered() == 1;
        chosen = palette->GetSelectedColor();
        return accepted;
      },
      [&] { palette->SetReadOnly(false); });
  // Accepting the colour that was already selected writes nothing, so the stored text keeps its
  // spelling and is not replaced by the name ColorToHtmlName would give.
  if (!ok || ro || chosen == initial) return false;
  const std::string text = ColorToHtmlName(chosen);
  auto* owner = dynamic_cast<TProperty*>(property_->GetOwner());
  // A colour inside a "font" group that is not an element makes the font stop inheriting: any
  // "inherit" value but "false", an empty one included, is set to "false" before the colour is
  // written.
  if (owner && !AsElement(owner) && owner->GetName() == "font") {
    TProperty* inherit = Sub(owner, "inherit");
    if (inherit && inherit->GetValue() != "false") inherit->SetValue("false");
  }
  Write(text);
  return true;
}

// Edits the whole font at once. The dialog works on a described font, while the change goes into
// the element's own font record, field by field, so that untouched fields keep what the element
// stores.
bool TPropRunner::EditFont() {
  if (!CheckSystemResources(10)) return false;
  TFontValueDialog* editor = ValueDialog<TValueDialogKind::FontEditor>();
  if (!editor) return false;
  TCSSFontRec given;
  propNode_->GetFontDesc(given);
  TCSSFontRec font = given;
  if (!RunFontEditor(*editor, font)) return false;
  const bool changed = font.Family != given.Family || font.Size != given.Size || font.Style != given.Style ||
                       font.Weight != given.Weight || font.Decoration != given.Decoration || font.Color != given.Color;
  // Leaves before the element is touched; otherwise an accepted but unchanged dialog would still
  // set Inherit to "false".
  if (!changed) return false;
  TBaseElement* element = element_;
  TQXElmFontRec rec;
  element->GetFont(false, rec);
  rec.Inherit = "false";
  // A field that holds a macro call keeps it.
  auto take = [](bool differs, std::string& field, const std::string& text) {
    if (differs && !ContainsMacroCall(field)) field = text;
  };
  take(font.Family != given.Family, rec.Family, font.Family);
  take(font.Size != given.Size, rec.Size, font.Size);
  take(font.Style != given.Style, rec.Style, FontStyleName(font.Style));
  take(font.Weight != given.Weight, rec.Weight, FontWeightName(font.Weight));
  take(font.Decoration != given.Decoration, rec.Decoration, TextDecorationName(font.Decoration));
  take(font.Color != given.Color, rec.Color, ColorToHtmlName(font.Color));
  element->SetFont(rec, "");
  return true;
}

// --- folders and files ---------------------------------------------------------------------

bool TPropRunner::EditFolder() {
  std::string start = desc_.Value;
  if (!start.empty()) start = PathStripBackslash(start);
  TFolderDialogRequest request;
  const std::string root = property_->GetAttr("root");
  request.Root = Trim(root).empty() ? std::string() : ResolveFileValue(Trim(root));
  request.Title = property_->GetAttr("dlgcaption");
  if (request.Title.empty()) request.Title = "Select a folder";
  request.Start = ResolveFileValue(Trim(start));
  std::string chosen;
  if (!RunFolderDialog(request, chosen)) return false;
  const bool ro = IsReadOnly();
  std::string value = chosen;
  const bool changed = !ro && !SamePathText(PathStripBackslash(value), start);
  if (!changed) return false;
  // Code 50 stores the folder in notation form, code 51 as the chosen path. If the conversion
  // raises, code 50 keeps the chosen path as well.
  if (desc_.PropType % 128 == 50) {
    try {
      value = ToNotationPath(value, false);
    } catch (const std::exception&) {
      value = chosen;
    }
  }
  Write(value);
  return true;
}

bool TPropRunner::EditExternalFile() {
  const std::string old = GetFileValue(property_);
  TOpenFileRequest request;
  request.Filter = FileFilterOf(desc_.Restr);
  request.InitialDir = old.empty() ? std::string() : ExtractFilePath(old);
  request.Title = "Open";
  std::string file = old;
  if (!RunOpenFileDialog(request, file)) return false;
  // Tested after the dialog, so a read-only property can still be browsed from; the choice is just
  // not stored.
  if (IsReadOnly()) return false;
  Write(ChosenPathToValue(file));
  return true;
}

// One path for both file dialogs. The stored value is resolved for the dialog's starting point,
// and the choice is turned back into a property value by StoreFileValue.
bool TPropRunner::EditFileOrPicture(bool picture) {
  if (!CheckSystemResources(10)) return false;
  TFileValueDialog* dialog =
      picture ? ValueDialog<TValueDialogKind::OpenPictureDialog>() : ValueDialog<TValueDialogKind::OpenDialog>();
  if (!dialog) return false;
  const bool ro = IsReadOnly();
  const std::string old = GetFileValue(property_);
  const std::string start = ResolveFileValue(old);
  std::string chosen;
  const bool executed = RunFileValueDialog(dialog, element_, picture, desc_.Restr, start, ro, chosen);
  // A name typed into the dialog for a file that does not exist ends the edit without a change, as
  // does choosing the file the property already names.
  if (!executed || ro || !FileExists(chosen) || SamePathText(chosen, old)) return false;
  StoreFileValue(chosen, picture ? valueText_ : desc_.Value);
  return true;
}

void TPropRunner::StoreFileValue(const std::string& chosen, const std::string& oldValue) {
  std::string value;
  // The message names the chosen file; the property keeps its value.
  if (!ChosenFileToValue(element_, chosen, value)) value = oldValue;
  // Compares with the property's present value, so an equal result makes no write.
  if (value != property_->GetValue()) Write(value);
}

// --- image map, theme, link group ----------------------------------------------------------

bool TPropRunner::EditImageMap() {
  TBaseElement* element = SingleElement();
  if (!element || element->GetElementType() != kImageKind) return false;
  TProperty* source = element->SubProperties().Find("source");
  if (!source) return false;
  std::string file = ResolveFileValue(source->GetValue());
  // An unusable source is reported by an exception, not by false. EditProperty still clears its
  // state and closes the undo group before passing it on.
  if (ExtractFileName(file).empty() || !FileExists(file))
    throw EQXDesignerErrorMessage("You must define a valid image source before editing map.");
  if (!PathHasDrive(file)) {
    TBaseElement* page = element->GetPage();
    if (page && !file.empty() && file[0] != '\\' && file[0] != ':')
      file = ResolveAgainstReferrer(page->GetFileName(), file);
    file = ResolveProjectPath(file, true);
  }
  if (!FileExists(file)) return false;
  if (!CheckSystemResources(10)) return false;
  TImageMapValueDialog* editor = ValueDialog<TValueDialogKind::ImageMapEditor>();
  if (!editor) return false;
  const bool ro = IsReadOnly();
  const std::string old = valueText_;
  bool changed = false;
  std::string value;
  Finally(
      [&] {
        editor->SetReadOnly(ro);
        editor->SetCaption(pathCaption_.empty() ? std::string("Image map editor")
                                                : CaptionText() + " - " + pathCaption_);
        editor->SetPicture(file);
        // The map is shown at the size the element has on the page, so the size is set before the
        // old map is loaded.
        TElementRect rect;
        PageUtils().GetElementRect(element, rect);
        editor->SetImageWidth(rect.Width);
        editor->SetImageHeight(rect.Height);
        editor->LoadImgMapValue(old);
        std::vector<std::string> pairs;
        PageUtils().GetSiteValuePairs(element, pairs);
        editor->SetSiteList(pairs);
        editor->SetElement(element);
        const bool ok = editor->ShowModal() == 1;
        // The map is built only for an accepted edit of a writable property; otherwise the value
        // stays empty and changed stays false, so the empty value is never written.
        if (ok && !ro) {
          value = editor->BuildImgMapValue();
          changed = value != old;
        }
        return 0;
      },
      [&] {
        // The editor is shared, so the map and the picture of this element are taken out again
        // before the next use.
        editor->LoadImgMapValue(std::string());
        editor->SetPicture(std::string());
        editor->SetReadOnly(false);
      });
  if (changed) Write(value);
  return changed;
}

bool TPropRunner::EditTheme() {
  // An element that is a page is its own target. For a selection that yields no page this way, the
  // history page is used.
  TBaseElement* page = element_->IsPage() ? element_ : element_->GetPage();
  if (auto* multi = dynamic_cast<TMultiElement*>(element_); multi && !page) page = multi->HistoryPage();
  if (!page) return false;
  if (!CheckSystemResources(10)) return false;
  TThemeValueDialog* chooser = ValueDialog<TValueDialogKind::Theme>();
  if (!chooser) return false;
  const bool ro = IsReadOnly();
  // Has to be read before the chooser opens, since browsing may change the page's theme.
  const std::string remembered = page->GetTheme();
  std::string chosen;
  const bool ok = Finally(
      [&] {
        chooser->SetReadOnly(ro);
        try {
          // Standard exceptions raised while the page is loaded are passed on as the program's own
          // exception type with the same message.
          chooser->SetPage(page);
        } catch (const std::exception& e) {
          throw CreateSysException(e.what());
        }
        const bool accepted = chooser->ShowModal() == 1;
        chosen = chooser->ChosenTheme();
        return accepted;
      },
      [&] { chooser->SetReadOnly(false); });
  // Theme names are compared without regard to case, so "Blue" for a stored "blue" is no change
  // and the remembered theme is applied again.
  const bool changed = ok && !ro && !SameText(chosen, valueText_);
  if (changed)
    Write(chosen);
  else
    ReapplyPageTheme(page, remembered);  // the chooser may have tried other themes while the user browsed
  return changed;
}

// Edits the five fields of a link as one dialog. Each may be missing from the group, so two sets
// of values are kept: what is stored, and what the editor shows after seeding. Which of them
// counts as the old value depends on whether the field exists.
bool TPropRunner::EditLinkGroup() {
  if (desc_.PropType % 128 != 17) return false;
  if (!CheckSystemResources(10)) return false;
  TLinkValueDialog* editor = ValueDialog<TValueDialogKind::VisualURLEditor>();
  if (!editor) return false;
  TProperty* valueProp = SubOfType(property_, 16, "value");
  TProperty* siteProp = SubOfType(property_, 45, "site");
  TProperty* targetProp = SubOfType(property_, 13, "target");
  TProperty* classProp = SubOfType(property_, 4, "class");
  TProperty* keyProp = SubOfType(property_, 4, "accesskey");
  auto valueOf = [](TProperty* p) { return p ? p->GetValue() : std::string(); };
  const std::string value0 = valueOf(valueProp), site0 = valueOf(siteProp), target0 = valueOf(targetProp),
                    class0 = valueOf(classProp), key0 = valueOf(keyProp);
  editor->SetCaption(pathCaption_.empty() ? std::string("Url editor") : CaptionText() + " - " + pathCaption_);
  editor->SetProject(CurrentProject());
  editor->SetElement(element_);
  editor->SetValue(value0);
  editor->SetSite(site0);
  editor->SetTarget(target0);
  editor->SetAccessKey(key0);
  editor->SetCssClass(class0);
  // The five arguments are all of type TProperty* and come in another order than the fields above,
  // with the site last; a mix-up would compile without complaint.
  editor->SetRestrictions(valueProp, targetProp, classProp, keyProp, siteProp);
  // What the editor shows for a field the group lacks ("Default" for no target).
  const std::string value1 = editor->GetValue(), site1 = editor->GetSite(), target1 = editor->GetTarget(),
                    class1 = editor->GetCssClass(), key1 = editor->GetAccessKey();
  if (!editor->Execute()) return false;
  const std::string value = editor->GetValue(), site = editor->GetSite(), target = editor->GetTarget(),
                    cls = editor->GetCssClass(), key = editor->GetAccessKey();
  // An existing field is compared with its stored value, a missing one with what the editor
  // showed. For a missing target the stored value is "" and the display "Default", so comparing
  // with "" would report a change nobody made.
  auto differs = [](TProperty* field, const std::string& now, const std::string& stored, const std::string& shown) {
    return now != (field ? stored : shown);
  };
  const bool changed = differs(valueProp, value, value0, value1) || differs(siteProp, site, site0, site1) ||
                       differs(targetProp, target, target0, target1) || differs(classProp, cls, class0, class1) ||
                       differs(keyProp, key, key0, key1);
  if (!changed) return false;
  // Once one field differs, all five go through here: existing fields are written again, missing
  // ones only if they were edited.
  WriteLinkField(property_, valueProp, "value:href", value, value1);
  WriteLinkField(property_, siteProp, "site:sitelist", site, site1);
  WriteLinkField(property_, targetProp, "target:combo", target, target1);
  WriteLinkField(property_, classProp, "class:string", cls, class1);
  WriteLinkField(property_, keyProp, "accesskey:string", key, key1);
  return true;
}

// --- data source, bind options, process list -------------------------------------------------

bool TPropRunner::EditDatasource(bool lookup) {
  if (!CheckSystemResources(10)) return false;
  TDatasourceValueDialog* picker = ValueDialog<TValueDialogKind::DatasourceSelect>();
  if (!picker) return false;
  const bool ro = IsReadOnly();
  const std::string old = valueText_;
  std::string rule = desc_.Restr;
  if (lookup) {
    DatasourcePickerCaption() = desc_.Caption;
    TBaseElement* first = element_;
    // The rule can name one element only, so a selection is represented by its first member.
    if (auto* multi = dynamic_cast<TMultiElement*>(element_); multi && multi->GetElementCount() > 0)
      first = multi->GetElement(0);
    // Restriction and element path travel in one string with "$$$" between them: a restriction "r"
    // and a path "p" give "r$$$p".
    rule += "$$$" + first->GetElementPath("");
  }
  std::string value;
  bool take = false;
  Finally(
      [&] {
        picker->SetReadOnly(ro);
        picker->SetProject(CurrentProject());
        picker->SetText(old);
        picker->SetSelectionRule(rule);
        // Starts at 2 so that the dialog is shown unless FillForRule really counted fewer than two
        // candidates.
        int candidates = 2;
        if (lookup && InsertionLookupMode()) candidates = picker->FillForRule();
        if (candidates <= 1) {
          // Filled without asking: the lone candidate, or the value handed over.
          if (candidates == 1) picker->SetText(picker->CandidateValue(0));
          take = true;
        } else {
          take = picker->ShowModal() == 1 && !ro;
        }
        value = picker->GetText();
        return 0;
      },
      [&] {
        picker->SetText(std::string());
        picker->SetReadOnly(false);
      });
  // The test against the old value also covers the unasked case: if the text handed over was kept,
  // nothing is written.
  if (!take || value == old) return false;
  Write(value);
  return true;
}

bool TPropRunner::EditXslSelect() {
  if (!CheckSystemResources(10)) return false;
  TBindOptionsValueDialog* dialog = ValueDialog<TValueDialogKind::BindOptionsTo>();
  if (!dialog) return false;
  TProperty* owner = property_->GetOwnerElement();
  TProperty* multipleProp = Sub(owner, "multiple");
  // The selected-if option is offered only for a list box that allows several choices. Either the
  // "multiple" sub-property or the attribute of that name may say so; blanks and letter case are
  // ignored, so " TRUE " counts.
  const bool multiple = owner && owner->GetElementType() == kListBoxKind &&
                        ((multipleProp && SameText(Trim(multipleProp->GetValue()), "true")) ||
                         SameText(Trim(owner->GetAttr("multiple")), "true"));
  const bool ro = IsReadOnly();
  const std::string old = valueText_;
  bool changed = false;
  std::string value;
  Finally(
      [&] {
        dialog->SetReadOnly(ro);
        dialog->SetText(old);
        dialog->SetShowSelectedIf(multiple);
        const bool ok = dialog->ShowModal() == 1;
        value = dialog->GetText();
        changed = ok && !ro && value != old;
        return 0;
      },
      [&] {
        dialog->SetReadOnly(false);
        dialog->SetText(std::string());
        // Put back for the next property, whose owner may not be a multiple list box.
        dialog->SetShowSelectedIf(false);
      });
  if (changed) Write(value);
  return changed;
}

bool TPropRunner::EditProcessList() {
  TBaseElement* element = SingleElement();
  if (!element) return false;
  if (!CheckSystemResources(10)) return false;
  TProcessListValueDialog* editor = ValueDialog<TValueDialogKind::ProcessEditor>();
  if (!editor) return false;
  // Macros in the restriction are expanded first, because the expanded text is used as the path
  // that selects the candidate elements.
  const std::string restriction = VarPool().ExpandText(property_->GetAttr("restr"), property_);
  std::unique_ptr<TElementSelection> candidates;
  // A blank restriction selects nothing, and the editor then gets an empty selection instead of a
  // null pointer.
  if (!Trim(restriction).empty()) candidates = SelectElementsByPath(element, restriction, true);
  const bool ro = IsReadOnly();
  const std::string old = valueText_;
  bool changed = false;
  std::string value;
  Finally(
      [&] {
        editor->SetReadOnly(ro);
        editor->SetElement(element, property_->GetDottedName());
        editor->SetProcessElements(candidates ? *candidates : TElementSelection());
        editor->SetText(old);
        const bool ok = editor->ShowModal() == 1;
        value = editor->GetText();
        changed = ok && !ro && value != old;
        return 0;
      },
      [&] {
        // The candidates belong to this edit, so the shared editor is given an empty selection
        // before they are destroyed.
        editor->SetProcessElements(TElementSelection());
        editor->SetText(std::string());
        editor->SetReadOnly(false);
      });
  if (changed) Write(value);
  return changed;
}

// Opens a window with Show and returns at once, unlike the modal editors: true means that the
// window was opened, not that a condition changed. It applies to a single condition panel and uses
// element_, so that has to be set when it is called.
bool TPropRunner::EditConditions() {
  TBaseElement* element = SingleElement();
  if (!element || element->GetElementType() != kConditionPanelKind) return false;
  TConditionsValueWindow* window = ValueDialog<TValueDialogKind::ConditionEditor>();
  if (!window) return false;
  window->SetElement(element);
  window->Show();
  return true;
}

}  // namespace qx
