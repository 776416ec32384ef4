#pragma once
// The shared value dialogs of the studio, as the property runner, the
// Property Editor window and every other caller reach them. Each dialog is
// one instance for the program run, made on first use by the maker that its
// own code registered and reused by every caller; nobody keeps a reference
// between two uses. A kind whose dialog is not registered answers nullptr,
// and its callers then do nothing, as for a value type without an editor.
//
// A dialog registers with one call, typically in the install function of
// its own library:
//
//   RegisterValueDialog<TValueDialogKind::ColorPalette>(
//       [] { return std::make_unique<TColorPaletteAdapter>(); });
//
// where the adapter implements TColorValueDialog over the dialog class.
// Registering nullptr removes the maker (tests register fakes this way and
// take them away again); registering anew frees an instance already made.

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "foundation/vocabulary.h"
#include "model/selectors.h"

namespace qx {

class TBaseElement;
class TOMNode;
class TProject;
class TProperty;

// What every value dialog has.
class TValueDialog {
public:
  virtual ~TValueDialog() = default;
  // The value is shown, the editors are read-only and OK writes nothing.
  virtual void SetReadOnly(bool /*readOnly*/) {}
};

// A dialog that edits one text: the code, script and XML editors, the list,
// params and event-queue editors, the note dialog, the repeat dialogs.
class TTextValueDialog : public TValueDialog {
public:
  // The caption the dialog has when no caller set one ("Code editor").
  virtual std::string GenericCaption() const = 0;
  virtual std::string Caption() const = 0;
  virtual void SetCaption(const std::string& caption) = 0;
  virtual void SetText(const std::string& text) = 0;
  virtual std::string GetText() const = 0;
  // Modal; 1 when closed with OK.
  virtual int ShowModal() = 0;
  // The code editor's highlighting: 0 none, 3 CSS level 2, 5 HTML, 6 SQL.
  virtual void SetSyntax(int /*syntax*/) {}
  // The params editor's two column captions; other dialogs have none.
  virtual std::pair<std::string, std::string> ColumnCaptions() const { return {}; }
  virtual void SetColumnCaptions(const std::string& /*name*/, const std::string& /*value*/) {}
};

// The bind options dialog: a text dialog with the show-selected-if flag.
class TBindOptionsValueDialog : public TTextValueDialog {
public:
  virtual void SetShowSelectedIf(bool on) = 0;
};

// The process list editor: the element, the edited property's dotted path
// and the process elements that the property's selector reaches.
class TProcessListValueDialog : public TTextValueDialog {
public:
  virtual void SetElement(TBaseElement* element, const std::string& propertyPath) = 0;
  virtual void SetProcessElements(const TElementSelection& elements) = 0;
};

// The data-source picker: SetText hands the current value over, GetText is
// the picker's current value. It shows DatasourcePickerCaption() as its title.
class TDatasourceValueDialog : public TTextValueDialog {
public:
  virtual void SetProject(TProject* project) = 0;
  virtual void SetSelectionRule(const std::string& rule) = 0;
  // Parses the rule and fills the candidates as a show would; their number.
  virtual int FillForRule() = 0;
  // The value that choosing the candidate at Index gives.
  virtual std::string CandidateValue(int index) const = 0;
};

// The colour palette.
class TColorValueDialog : public TValueDialog {
public:
  virtual void SetSelectedColor(TColor color) = 0;
  virtual TColor GetSelectedColor() const = 0;
  // As a drop-down with its top-left corner at a screen point.
  virtual int ShowModalAt(int x, int y) = 0;
  virtual int ShowModalCentered() = 0;
};

// The font editor. Style 0 normal, 1 bold, 2 italic, 3 bold italic;
// decoration 0 none, 1 underline, 2 strike-out; the size in points.
class TFontValueDialog : public TValueDialog {
public:
  // The set calls are made between these two; the end refreshes the preview.
  virtual void BeginValueUpdate() = 0;
  virtual void EndValueUpdate() = 0;
  virtual void SetFontFamily(const std::string& families) = 0;
  virtual std::string GetFontFamily() const = 0;
  virtual void SetFontSize(int points) = 0;
  virtual int FontSize() const = 0;
  virtual void SetFontColor(TColor color) = 0;
  virtual TColor FontColor() const = 0;
  virtual void SetFontStyle(int style) = 0;
  virtual int FontStyle() const = 0;
  virtual void SetDecoration(int decoration) = 0;
  virtual int Decoration() const = 0;
  virtual int ShowModal() = 0;
};

// The project-aware open dialog and the picture chooser. Paths are in the
// studio's drive form.
class TFileValueDialog : public TValueDialog {
public:
  virtual void SetSiteFolder(const std::string& siteFolder) = 0;
  virtual void SelectGroupByKind(int kind) = 0;
  virtual void SetFilter(const std::string& filter) = 0;
  virtual void SelectSideBarItem(int index) = 0;
  virtual void SetDefaultExt(const std::string& ext) = 0;
  virtual void SetCaption(const std::string& caption) = 0;
  virtual void SetFileName(const std::string& fileName) = 0;
  // The picture chooser lists this folder; the open dialog ignores it.
  virtual void OpenFolder(const std::string& /*folder*/) {}
  // True when closed with OK.
  virtual bool Execute() = 0;
  virtual std::string FileName() const = 0;
};

// The theme chooser; it applies themes on the page while the user browses.
class TThemeValueDialog : public TValueDialog {
public:
  virtual void SetPage(TBaseElement* page) = 0;
  virtual int ShowModal() = 0;
  virtual std::string ChosenTheme() const = 0;
};

// The image-map editor.
class TImageMapValueDialog : public TValueDialog {
public:
  virtual void SetCaption(const std::string& caption) = 0;
  virtual void SetPicture(const std::string& fileName) = 0;
  virtual void SetImageHeight(int height) = 0;
  virtual void SetImageWidth(int width) = 0;
  virtual void LoadImgMapValue(const std::string& value) = 0;
  // Entries "value=caption" of the site list.
  virtual void SetSiteList(const std::vector<std::string>& pairs) = 0;
  virtual void SetElement(TBaseElement* element) = 0;
  virtual int ShowModal() = 0;
  virtual std::string BuildImgMapValue() const = 0;
};

// The link editor of link groups.
class TLinkValueDialog : public TValueDialog {
public:
  virtual void SetCaption(const std::string& caption) = 0;
  virtual void SetProject(TProject* project) = 0;
  virtual void SetElement(TOMNode* element) = 0;
  virtual void SetValue(const std::string& text) = 0;
  virtual void SetSite(const std::string& text) = 0;
  virtual void SetTarget(const std::string& text) = 0;
  virtual void SetAccessKey(const std::string& text) = 0;
  virtual void SetCssClass(const std::string& text) = 0;
  // Which fields show and may be edited; any of them may be nil.
  virtual void SetRestrictions(TProperty* valueProp, TProperty* targetProp, TProperty* classProp,
                               TProperty* accessKeyProp, TProperty* siteProp) = 0;
  virtual bool Execute() = 0;
  virtual std::string GetValue() const = 0;
  virtual std::string GetSite() const = 0;
  virtual std::string GetTarget() const = 0;
  virtual std::string GetCssClass() const = 0;
  virtual std::string GetAccessKey() const = 0;
};

// The script list editor: embedded scripts and external sources.
class TScriptListValueDialog : public TValueDialog {
public:
  virtual void SetCaption(const std::string& caption) = 0;
  virtual void SetScripts(const std::vector<std::string>& scripts) = 0;
  virtual void SetSources(const std::vector<std::string>& sources) = 0;
  virtual int ShowModal() = 0;
  virtual std::vector<std::string> Scripts() const = 0;
  virtual std::vector<std::string> Sources() const = 0;
};

// The condition editor window; it is shown without waiting and writes itself.
class TConditionsValueWindow : public TValueDialog {
public:
  virtual void SetElement(TBaseElement* conditionPanel) = 0;
  virtual void Show() = 0;
};

enum class TValueDialogKind : int {
  ColorPalette,       // TColorPaletteForm
  FontEditor,         // TFontEditorForm
  OpenDialog,         // TOpenDialogForm
  OpenPictureDialog,  // TOpenPictureDialogForm
  ImageMapEditor,     // TImageMapEditorForm
  HighlightEditor,    // THighlightEditorForm, the code editor
  JsEditor,           // TJsEditorForm, the script code editor
  MetaEditor,         // TMetaEditorForm
  OptionsEditor,      // TOptionsEditorForm
  ParamsEditor,       // TParamsEditorForm
  Theme,              // TThemeForm
  XmlEditor,          // TXmlEditorForm
  Postit,             // TPostitForm, the note dialog
  VisualURLEditor,    // TVisualURLEditorForm, the link editor
  DatasourceSelect,   // TDatasourceSelectForm
  RepeatSort,         // TRepeatSortForm
  RepeatParameters,   // TRepeatParametersForm
  BindOptionsTo,      // TBindOptionsToForm
  ProcessEditor,      // TProcessEditorForm
  EventQueueEditor,   // TEventQueueEditorForm
  ScriptEditor,       // TScriptEditorForm
  ConditionEditor,    // TConditionEditorForm
  Count
};

// The interface each kind registers.
template <TValueDialogKind K>
struct TValueDialogTraits {
  using Interface = TTextValueDialog;
};
#define QX_VALUE_DIALOG_INTERFACE(kind, type)         \
  template <>                                         \
  struct TValueDialogTraits<TValueDialogKind::kind> { \
    using Interface = type;                           \
  }
QX_VALUE_DIALOG_INTERFACE(ColorPalette, TColorValueDialog);
QX_VALUE_DIALOG_INTERFACE(FontEditor, TFontValueDialog);
QX_VALUE_DIALOG_INTERFACE(OpenDialog, TFileValueDialog);
QX_VALUE_DIALOG_INTERFACE(OpenPictureDialog, TFileValueDialog);
QX_VALUE_DIALOG_INTERFACE(ImageMapEditor, TImageMapValueDialog);
QX_VALUE_DIALOG_INTERFACE(Theme, TThemeValueDialog);
QX_VALUE_DIALOG_INTERFACE(VisualURLEditor, TLinkValueDialog);
QX_VALUE_DIALOG_INTERFACE(DatasourceSelect, TDatasourceValueDialog);
QX_VALUE_DIALOG_INTERFACE(BindOptionsTo, TBindOptionsValueDialog);
QX_VALUE_DIALOG_INTERFACE(ProcessEditor, TProcessListValueDialog);
QX_VALUE_DIALOG_INTERFACE(ScriptEditor, TScriptListValueDialog);
QX_VALUE_DIALOG_INTERFACE(ConditionEditor, TConditionsValueWindow);
#undef QX_VALUE_DIALOG_INTERFACE

using TValueDialogMaker = std::function<std::unique_ptr<TValueDialog>()>;

namespace detail {
// Untyped: the typed call below makes sure the maker gives the kind's interface.
void RegisterValueDialogMaker(TValueDialogKind kind, TValueDialogMaker maker);
}  // namespace detail

bool IsValueDialogRegistered(TValueDialogKind kind);
// The shared instance, made on first use; nullptr when none is registered.
TValueDialog* SharedValueDialog(TValueDialogKind kind);
// The instance when it has been made, without making it.
TValueDialog* ExistingValueDialog(TValueDialogKind kind);
// Frees every instance made; the makers stay. The studio calls it before
// the application object goes, tests between cases.
void FreeValueDialogs();

template <TValueDialogKind K>
void RegisterValueDialog(std::function<std::unique_ptr<typename TValueDialogTraits<K>::Interface>()> maker) {
  if (!maker) {
    detail::RegisterValueDialogMaker(K, nullptr);
    return;
  }
  detail::RegisterValueDialogMaker(K,
                                   [maker = std::move(maker)]() -> std::unique_ptr<TValueDialog> { return maker(); });
}

template <TValueDialogKind K>
typename TValueDialogTraits<K>::Interface* ValueDialog() {
  return static_cast<typename TValueDialogTraits<K>::Interface*>(SharedValueDialog(K));
}

}  // namespace qx
