// The host slots of the shared binding: each opens the shared value dialog
// of its row type. A slot whose dialog is not registered answers false, as an
// empty slot does; the binding writes the accepted value back itself.
#include <QApplication>
#include <QFileInfo>
#include <QGuiApplication>
#include <QScreen>
#include <exception>
#include <memory>

#include "foundation/colorutils.h"
#include "foundation/exceptions.h"
#include "foundation/nativepath.h"
#include "foundation/pathfuncs.h"
#include "foundation/pathorganizer.h"
#include "foundation/qtstring.h"
#include "foundation/resourceguard.h"
#include "foundation/strutils.h"
#include "foundation/sysexception.h"
#include "inspector/filevalues.h"
#include "inspector/peditform.h"
#include "inspector/platformdialogs.h"
#include "inspector/propedit.h"
#include "inspector/propertygrid.h"
#include "inspector/proprunner.h"
#include "inspector/valuedialogs.h"
#include "model/element.h"
#include "model/geometry.h"
#include "model/selectors.h"
#include "model/varpool.h"
#include "pagemodel/descriptors.h"
#include "pagemodel/multielement.h"
#include "pagemodel/pageutils.h"
#include "pagemodel/project.h"
#include "pagemodel/vpage.h"

namespace qx {

namespace {

// Connects the shared inspector binding to the modal value dialogs. FillHostSlots assigns one
// callable to each slot; the binding passes the current value by reference, and the slot seeds a
// dialog with it, runs it, and copies the result back only when the dialog is accepted. The
// boolean answer tells the binding whether there is something to write. Because a dialog instance
// is reused by later calls and by several slots, whatever one call sets on it stays until reset,
// so most of the care goes into seeding and into the clean-up run by Finally.
constexpr int kImageKind = 22;
constexpr int kConditionPanelKind = 7;

// An empty path, a missing entry and a directory all give false. The path is converted to the
// native form first, because the values held in properties need not use the platform's separators.
bool FileExists(const std::string& path) {
  if (path.empty()) return false;
  const QFileInfo info(ToQString(ToNativePath(path)));
  return info.exists() && info.isFile();
}

// Runs the body and then the clean-up, also when the body raises.
template <class Body, class Cleanup>
auto Finally(Body body, Cleanup cleanup) {
  // The body's result is stored in a variable so the clean-up can run before it is returned. A
  // body therefore has to return a value; callers with nothing to return end with "return 0" and
  // pass their outcome through a captured variable.
  try {
    auto result = body();
    cleanup();
    return result;
  } catch (...) {
    cleanup();
    // A bare throw passes on the same exception object, so the caller still sees its original type
    // after the clean-up.
    throw;
  }
}

// Builds a title such as "Script editor - onload" from "Script editor" and "onload"; with an empty
// caption the generic title stands alone, without a dangling dash.
std::string Captioned(const std::string& generic, const std::string& caption) {
  return caption.empty() ? generic : generic + " - " + caption;
}

// A multi-selection counts as an element only when it holds exactly one; with none or several the
// answer is null and the caller gives up. Other nodes go through AsElement.
TBaseElement* OnlyElementOf(TOMNode* node) {
  if (auto* multi = dynamic_cast<TMultiElement*>(node))
    return multi->GetElementCount() == 1 ? multi->GetElement(0) : nullptr;
  return AsElement(node);
}

}  // namespace

void TPEditForm::FillHostSlots() {
  TPropEdit& b = *binding_;
  using K = TValueDialogKind;

  // The common frame of the text dialogs.
  auto text = [this](K kind, const char* generic, int syntax, bool namespaces = false) -> TTextDialogSlot {
    // The slot outlives this function, so the lambda captures its settings by value and turns the
    // title into a std::string of its own. Only the window itself is captured by pointer; it owns
    // the binding that stores the slot.
    return [this, kind, generic = std::string(generic), syntax, namespaces](std::string& value,
                                                                            const std::string& caption, bool readOnly) {
      if (!CheckSystemResources(10)) return false;
      // SharedValueDialog returns a general dialog by kind, so the cast also turns away a
      // registered dialog that is not a text dialog; the slot then answers false like one without
      // a dialog.
      auto* dialog = dynamic_cast<TTextValueDialog*>(SharedValueDialog(kind));
      if (!dialog) return false;
      // The parameter editor doubles as the name-space editor. Both the slot's flag and the row's
      // caption must agree, so of the slots below only OnEditParams can switch to the other title
      // and column headings.
      const bool nameSpaces = namespaces && caption.find("stylesheet.namespaces") != std::string::npos;
      std::pair<std::string, std::string> columns;
      // Read before the title is touched: the event-queue editor appends the row's caption to it
      // and gets exactly this text back. Without the restore, a second opening would add another "
      // - caption" to the first.
      const std::string before = dialog->Caption();
      bool result = false;
      Finally(
          [&] {
            if (nameSpaces) {
              dialog->SetCaption("XML Name Spaces");
              // The current headings must be saved before they are replaced, since the clean-up
              // puts them back for the next ordinary parameter list.
              columns = dialog->ColumnCaptions();
              dialog->SetColumnCaptions("Name-Space Prefix", "Name-Space URL");
            } else if (kind == K::EventQueueEditor) {
              dialog->SetCaption(before + " - " + caption);
            } else if (!generic.empty()) {
              dialog->SetCaption(Captioned(generic, caption));
            }
            dialog->SetReadOnly(readOnly);
            // A negative syntax leaves the dialog's setting alone, and the clean-up does not reset
            // it. Slots sharing the highlight editor therefore each pass their own number; one
            // passing -1 there would show the syntax of whichever slot ran before.
            if (syntax >= 0) dialog->SetSyntax(syntax);
            dialog->SetText(value);
            // A read-only dialog still opens for viewing, but its result is dropped even when it
            // is closed with OK, so value keeps its old text.
            result = dialog->ShowModal() == 1 && !readOnly;
            if (result) value = dialog->GetText();
            return 0;
          },
          [&] {
            // Mirrors the three title cases of the body. A slot with no generic title, such as the
            // sort editor, never changed the title and so has nothing to restore.
            if (kind == K::EventQueueEditor)
              dialog->SetCaption(before);
            else if (!generic.empty() || nameSpaces)
              dialog->SetCaption(dialog->GenericCaption());
            if (nameSpaces) dialog->SetColumnCaptions(columns.first, columns.second);
            // Runs after the accepted text has been copied out, so emptying the dialog loses
            // nothing. Moving this ahead of GetText would hand back an empty value.
            dialog->SetText(std::string());
            dialog->SetReadOnly(false);
            FocusInspector();
          });
      return result;
    };
  };

  b.OnEditMemo = text(K::HighlightEditor, "Code editor", 0);
  b.OnEditMetas = text(K::MetaEditor, "Meta editor", -1);
  b.OnEditEvent = text(K::JsEditor, "Event editor", -1);
  b.OnEditXslCode = text(K::XmlEditor, "XML editor", -1);
  b.OnEditXmlData = text(K::XmlEditor, "XML editor", -1);
  b.OnEditHtmlCode = text(K::HighlightEditor, "HTML editor", 5);
  b.OnEditCssCode = text(K::HighlightEditor, "Css editor", 3);
  b.OnEditSql = text(K::HighlightEditor, "SQL editor", 6);
  b.OnEditMemoEx = text(K::HighlightEditor, "Code editor", 0);
  b.OnEditEmbeddedScript = text(K::JsEditor, "JScript editor", -1);
  b.OnEditOptions = text(K::OptionsEditor, "Option editor", -1);
  b.OnEditParams = text(K::ParamsEditor, "Parameter editor", -1, true);
  b.OnEditEventQueue = text(K::EventQueueEditor, "", -1);
  b.OnEditNote = text(K::Postit, "Note editor", -1);
  b.OnEditSort = text(K::RepeatSort, "", -1);
  b.OnEditRepeatParams = text(K::RepeatParameters, "", -1);
  b.OnEditHtmlLayout = text(K::XmlEditor, "XML editor", -1);
  b.OnEditXslLayout = text(K::XmlEditor, "XML editor", -1);
  b.OnEditParamGroup = nullptr;

  b.OnEditColor = [this](TColor& color, bool readOnly) {
    if (!CheckSystemResources(10)) return false;
    TColorValueDialog* palette = ValueDialog<K::ColorPalette>();
    if (!palette) return false;
    return Finally(
        [&] {
          palette->SetReadOnly(readOnly);
          palette->SetSelectedColor(color);
          int result = 0;
          // The palette opens right under the focused row. Without a focused row, or when its node
          // has no valid index in the grid, there is no rectangle to align to and the palette is
          // centred instead.
          TInspectorRow* row = inspector_->FocusedRow();
          const QModelIndex index = row && row->Node() ? inspector_->IndexOf(row->Node()) : QModelIndex();
          if (index.isValid()) {
            const QRect r = inspector_->visualRect(index);
            // visualRect is in viewport coordinates, hence the mapping through the viewport and
            // not the grid. QRect::bottom() is the last row of pixels inside the rectangle: a row
            // with top 40 and height 18 has bottom 57, so the palette starts at 58.
            const QPoint corner = inspector_->viewport()->mapToGlobal(QPoint(r.left(), r.bottom() + 1));
            result = palette->ShowModalAt(corner.x(), corner.y());
          } else {
            result = palette->ShowModalCentered();
          }
          const bool ok = result == 1 && !readOnly;
          if (ok) color = palette->GetSelectedColor();
          return ok;
        },
        [&] { palette->SetReadOnly(false); });
  };

  b.OnEditFont = [](TCSSFontRec& font, const std::string&, bool) {
    if (!CheckSystemResources(10)) return false;
    TFontValueDialog* editor = ValueDialog<K::FontEditor>();
    if (!editor) return false;
    return RunFontEditor(*editor, font);
  };

  b.OnEditExternalFile = [this](std::string& fileName, const std::string& filter, bool readOnly) {
    if (!binding_) return false;
    TOpenFileRequest request;
    request.Filter = FileFilterOf(filter);
    request.Title = "Open";
    request.Owner = this;
    request.InitialDir = fileName.empty() ? std::string() : ExtractFilePath(fileName);
    std::string file = fileName;
    // The dialog works on a copy, so cancelling, a read-only row or a name that is not an existing
    // file leaves fileName as it was.
    if (!RunOpenFileDialog(request, file) || readOnly || !FileExists(file)) return false;
    fileName = file;
    return true;
  };

  b.OnEditFolder = [this](std::string& folder, const std::string& root, bool readOnly, const std::string& title) {
    if (!binding_) return false;
    TFolderDialogRequest request;
    request.Owner = this;
    request.Title = title.empty() ? std::string("Select a folder") : title;
    // The stored text may be relative, so the dialog starts from its resolved form. The cast gives
    // null when the inspected node is not a property.
    std::string resolved = TPropRunner::ResolveFileValueFor(dynamic_cast<TProperty*>(binding_->Node()), Trim(folder));
    request.Start = resolved;
    request.Root = root;
    std::string chosen;
    if (!RunFolderDialog(request, chosen) || readOnly) return false;
    // The old text is kept because folder is overwritten before the comparison. A choice equal to
    // it apart from letter case answers false; the comparison uses the stored text, not the
    // resolved path.
    const std::string old = folder;
    folder = chosen;
    return !SameText(chosen, old);
  };

  // The file and picture dialogs, seeded as the runner seeds them.
  auto fileDialog = [this](bool picture, std::string& fileName, const std::string& filter, bool readOnly) {
    if (!binding_) return false;
    if (!CheckSystemResources(10)) return false;
    TFileValueDialog* dialog = picture ? ValueDialog<K::OpenPictureDialog>() : ValueDialog<K::OpenDialog>();
    if (!dialog) return false;
    const std::string start = fileName;
    std::string chosen;
    const bool executed =
        RunFileValueDialog(dialog, AsElement(binding_->Node()), picture, filter, start, readOnly, chosen);
    if (!executed || readOnly) return false;
    // Only a plain file has to exist on disk; a chosen picture is accepted here without that test.
    if (!picture && !FileExists(chosen)) return false;
    fileName = chosen;
    return true;
  };
  b.OnEditFile = [fileDialog](std::string& fileName, const std::string& filter, bool readOnly) {
    return fileDialog(false, fileName, filter, readOnly);
  };
  b.OnEditImageFile = [fileDialog](std::string& fileName, bool readOnly) {
    return fileDialog(true, fileName, std::string(), readOnly);
  };

  b.OnEditImageMap = [this](TOMNode* node, std::string& value, bool readOnly, const std::string& caption) {
    TBaseElement* element = OnlyElementOf(node);
    if (!element || element->GetElementType() != kImageKind) return false;
    TProperty* source = element->SubProperties().Find("source");
    if (!source) return false;
    std::string file = TPropRunner::ResolveFileValueFor(element, source->GetValue());
    // An unusable source raises instead of answering false like the checks above it. This happens
    // before the dialog is fetched, so no editor state needs undoing.
    if (ExtractFileName(file).empty() || !FileExists(file))
      throw EQXDesignerErrorMessage("You must define a valid image source before editing map.");
    if (!CheckSystemResources(10)) return false;
    TImageMapValueDialog* editor = ValueDialog<K::ImageMapEditor>();
    if (!editor) return false;
    bool result = false;
    Finally(
        [&] {
          editor->SetReadOnly(readOnly);
          editor->SetCaption(Captioned("Image map editor", caption));
          editor->SetPicture(file);
          TElementRect rect;
          // The map editor takes its image size from the element's rectangle on the page, not from
          // the picture file.
          PageUtils().GetElementRect(element, rect);
          editor->SetImageWidth(rect.Width);
          editor->SetImageHeight(rect.Height);
          editor->LoadImgMapValue(value);
          std::vector<std::string> pairs;
          PageUtils().GetSiteValuePairs(element, pairs);
          editor->SetSiteList(pairs);
          editor->SetElement(element);
          result = editor->ShowModal() == 1 && !readOnly;
          if (result) value = editor->BuildImgMapValue();
          return 0;
        },
        [&] {
          editor->LoadImgMapValue(std::string());
          editor->SetPicture(std::string());
          editor->SetReadOnly(false);
        });
    return result;
  };

  b.OnEditTheme = [](std::string& theme, TBaseElement* node, bool readOnly) {
    if (!node) return false;
    // Clearing the page's theme report is a side step: a standard exception raised here is
    // swallowed so that the chooser can still open. A page that is not a TVPage, or no page, is
    // skipped by the cast.
    try {
      TBaseElement* page = node->IsPage() ? node : node->GetPage();
      if (auto* vpage = dynamic_cast<TVPage*>(page)) vpage->ThemeReport().clear();
    } catch (const std::exception&) {
    }
    if (!CheckSystemResources(10)) return false;
    TThemeValueDialog* chooser = ValueDialog<K::Theme>();
    if (!chooser) return false;
    return Finally(
        [&] {
          chooser->SetReadOnly(readOnly);
          try {
            chooser->SetPage(node);
          } catch (const std::exception& e) {
            // A failure to load the page is raised again as a system exception with the same
            // message. It still passes through Finally, so the chooser's read-only state is reset
            // on the way out.
            throw CreateSysException(e.what());
          }
          const bool ok = chooser->ShowModal() == 1 && !readOnly;
          if (ok) theme = chooser->ChosenTheme();
          return ok;
        },
        [&] { chooser->SetReadOnly(false); });
  };

  b.OnShowConditions = [](TOMNode* node) {
    TBaseElement* element = OnlyElementOf(node);
    if (!element || element->GetElementType() != kConditionPanelKind) return;
    TConditionsValueWindow* window = ValueDialog<K::ConditionEditor>();
    if (!window) return;
    window->SetElement(element);
    // Shown with Show and no result, unlike the dialogs run with ShowModal: the slot returns at
    // once, so no value goes back through it.
    window->Show();
  };

  b.OnEditScripts = [](std::vector<std::string>& scripts, std::vector<std::string>& sources, bool readOnly,
                       const std::string& caption) {
    if (!CheckSystemResources(10)) return false;
    TScriptListValueDialog* editor = ValueDialog<K::ScriptEditor>();
    if (!editor) return false;
    return Finally(
        [&] {
          editor->SetReadOnly(readOnly);
          editor->SetCaption(Captioned("Script editor", caption));
          editor->SetScripts(scripts);
          editor->SetSources(sources);
          const bool ok = editor->ShowModal() == 1 && !readOnly;
          if (ok) {
            // Both lists are replaced together, and only on acceptance, so scripts and sources
            // stay from the same editing session.
            scripts = editor->Scripts();
            sources = editor->Sources();
          }
          return ok;
        },
        [&] {
          editor->SetScripts({});
          editor->SetSources({});
          editor->SetReadOnly(false);
        });
  };

  b.OnEditLinkGroup = [this](TProperty* valueProp, TProperty* targetProp, bool, const std::string& caption,
                             TProperty* classProp, TProperty* keyProp, TProperty* siteProp, TProperty* group) {
    if (!CheckSystemResources(10)) return false;
    TLinkValueDialog* editor = ValueDialog<K::VisualURLEditor>();
    if (!editor) return false;
    auto valueOf = [](TProperty* p) { return p ? p->GetValue() : std::string(); };
    editor->SetCaption(Captioned("Url editor", caption));
    editor->SetProject(CurrentProject());
    editor->SetElement(binding_ ? binding_->Node() : nullptr);
    editor->SetValue(valueOf(valueProp));
    editor->SetSite(valueOf(siteProp));
    editor->SetTarget(valueOf(targetProp));
    editor->SetAccessKey(valueOf(keyProp));
    editor->SetCssClass(valueOf(classProp));
    // A hidden value property is passed as null here, although its text was still loaded above and
    // is still handed to the write step below.
    editor->SetRestrictions(valueProp && !IsNodeFlagHidden(valueProp) ? valueProp : nullptr, targetProp, classProp,
                            keyProp, siteProp);
    // What the editor shows for a field the group lacks ("Default" for no target).
    const std::string value1 = editor->GetValue(), site1 = editor->GetSite(), target1 = editor->GetTarget(),
                      class1 = editor->GetCssClass(), key1 = editor->GetAccessKey();
    if (!editor->Execute()) return false;
    // Reached only after Execute succeeds, so cancelling writes no field. The group goes along
    // because any of the five properties may be null.
    TPropRunner::WriteLinkField(group, valueProp, "value:href", editor->GetValue(), value1);
    TPropRunner::WriteLinkField(group, siteProp, "site:sitelist", editor->GetSite(), site1);
    TPropRunner::WriteLinkField(group, targetProp, "target:combo", editor->GetTarget(), target1);
    TPropRunner::WriteLinkField(group, classProp, "class:string", editor->GetCssClass(), class1);
    TPropRunner::WriteLinkField(group, keyProp, "accesskey:string", editor->GetAccessKey(), key1);
    return true;
  };

  // The data-source picker, with a selection rule for a lookup.
  auto picker = [](std::string& value, const std::string& rule, bool readOnly) {
    if (!CheckSystemResources(10)) return false;
    TDatasourceValueDialog* dialog = ValueDialog<K::DatasourceSelect>();
    if (!dialog) return false;
    return Finally(
        [&] {
          dialog->SetReadOnly(readOnly);
          dialog->SetProject(CurrentProject());
          dialog->SetText(value);
          // Set on each opening, also by the data-source slot, which has no rule of its own. The
          // clean-up does not reset it, so skipping the call would leave the rule of the previous
          // lookup in force.
          dialog->SetSelectionRule(rule);
          const bool ok = dialog->ShowModal() == 1 && !readOnly;
          if (ok) value = dialog->GetText();
          return ok;
        },
        [&] {
          dialog->SetText(std::string());
          dialog->SetReadOnly(false);
        });
  };
  b.OnEditDatasource = [picker](std::string& value, const std::string&, bool readOnly) {
    return picker(value, std::string(), readOnly);
  };
  b.OnEditLookup = [picker](std::string& value, const std::string&, const std::string& restriction, bool readOnly) {
    return picker(value, restriction, readOnly);
  };

  b.OnEditXslSelect = [](std::string& value, const std::string&, bool multiple, bool readOnly) {
    if (!CheckSystemResources(10)) return false;
    TBindOptionsValueDialog* dialog = ValueDialog<K::BindOptionsTo>();
    if (!dialog) return false;
    return Finally(
        [&] {
          dialog->SetReadOnly(readOnly);
          dialog->SetText(value);
          dialog->SetShowSelectedIf(multiple);
          const bool ok = dialog->ShowModal() == 1 && !readOnly;
          if (ok) value = dialog->GetText();
          return ok;
        },
        [&] {
          dialog->SetReadOnly(false);
          dialog->SetText(std::string());
          // Reset together with the text so that the option for multiple selection does not carry
          // over to a later opening.
          dialog->SetShowSelectedIf(false);
        });
  };

  b.OnEditProcessList = [](std::string& value, TBaseElement* element, bool readOnly, const std::string& caption,
                           const std::vector<std::string>& elements) {
    if (!element || !CheckSystemResources(10)) return false;
    TProcessListValueDialog* editor = ValueDialog<K::ProcessEditor>();
    if (!editor) return false;
    // Keeps the part after the last slash: "form1/load/processes" gives "processes", and a caption
    // without a slash is used whole. The name serves both to find the property and to tell the
    // editor what is edited.
    const size_t slash = caption.rfind('/');
    const std::string name = slash == std::string::npos ? caption : caption.substr(slash + 1);
    // The editor tells query processes by their elements' types: look the
    // elements of the names up again.
    std::unique_ptr<TElementSelection> found;
    if (TProperty* prop = element->FindByPath(name)) {
      const std::string restriction = VarPool().ExpandText(prop->GetAttr("restr"), prop);
      // A blank restriction skips the search and leaves found null; the names are then still
      // offered, but without elements.
      if (!Trim(restriction).empty()) found = SelectElementsByPath(element, restriction, true);
    }
    TElementSelection candidates;
    for (const std::string& e : elements) {
      TBaseElement* object = nullptr;
      if (found)
        for (const TSelectedElement& f : *found)
          if (f.Name == e) object = f.Element;
      // Each name is kept in its given order, with a null element when the search did not turn it
      // up. If several found elements share a name, the last one wins, as the loop does not stop
      // at a match.
      candidates.push_back(TSelectedElement{e, object});
    }
    return Finally(
        [&] {
          editor->SetReadOnly(readOnly);
          editor->SetElement(element, name);
          editor->SetProcessElements(candidates);
          editor->SetText(value);
          const bool ok = editor->ShowModal() == 1 && !readOnly;
          const std::string text = editor->GetText();
          // Accepting without changing the text answers false, so the binding is not told of an
          // edit that did not happen.
          const bool changed = ok && text != value;
          if (changed) value = text;
          return changed;
        },
        [&] {
          editor->SetProcessElements(TElementSelection());
          editor->SetText(std::string());
          editor->SetReadOnly(false);
        });
  };
}

}  // namespace qx
