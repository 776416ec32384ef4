#include "studio/actionsstate.h"

#include <QLineEdit>
#include <QWidget>

#include "designer/formdesigner.h"
#include "designer/pageform.h"
#include "elements/elementfamily.h"
#include "foundation/colorutils.h"
#include "foundation/strutils.h"
#include "model/element.h"
#include "pagemodel/clipboard.h"
#include "pagemodel/vpage.h"

namespace qx {

namespace {

// The page's state bits that forbid editing.
constexpr unsigned kNoEditStates = 0x1042;

TBaseElement* ElementOf(const QWidget* control) {
  TElementFamily* family = AsElementFamily(control);
  return family ? family->Element() : nullptr;
}

std::string Lower(std::string text) {
  for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return text;
}

}  // namespace

TWindowSnapshot PageWindowState(TPageForm* form, bool minimised) {
  TWindowSnapshot w;
  if (!form) return w;
  w.Exists = true;
  w.IsPageWindow = true;
  w.Minimised = minimised;
  w.InsertingElement = ApplicationElementInsertion();
  try {
    w.PageLoaded = form->IsPageLoaded();
    w.Design = form->IsDesignMode();
    w.Locked = form->IsLocked();
    w.Busy = form->IsBusy();
    w.PageIsVariant = form->IsVariantPage();
    if (TVPage* page = form->PageModel()) {
      w.PageModified = page->GetModified();
      w.PageStateFlags = static_cast<unsigned>(page->GetState()) & kNoEditStates;
      w.CanUndo = page->CanUndo();
      w.CanRedo = page->CanRedo();
    }
    if (w.Design) {
      const QList<QWidget*> selected = form->GetSelectedControls();
      w.Selected = static_cast<int>(selected.size());
      for (QWidget* control : selected) {
        TBaseElement* element = ElementOf(control);
        const int kind = element ? element->GetElementType() : 0;
        if (kind == ekPanel || kind == ekCondPanel) ++w.SelectedPanels;
      }
      if (!selected.isEmpty()) {
        TBaseElement* first = ElementOf(selected.first());
        w.FirstHasElement = first != nullptr;
        w.FirstDeletable = first && !first->IsReadOnly();
        w.FirstIsContainer = first && (first->GetElementType() == ekPanel || first->GetElementType() == ekCondPanel ||
                                       first->GetElementType() == ekForm);
        w.FirstAcceptsClipboard = w.FirstIsContainer && CanPasteIntoElement(first);
        if (selected.size() == 1 && first) {
          w.SingleKind = first->GetElementType();
          w.SingleHasLibraryName = !first->GetDefinitionFile().empty();
          if (TProperty* multiline = first->FindByPath("multiline")) {
            w.SingleMultiline = multiline->GetValue();
            w.SingleMultilineIsMacro = Trim(w.SingleMultiline).rfind('$', 0) == 0;
          }
        }
      }
    } else if (QWidget* focus = form->focusWidget()) {
      // The live state: the text control that holds the focus.
      w.Focused = form->isAncestorOf(focus) && focus->hasFocus();
      if (auto* edit = qobject_cast<QLineEdit*>(focus)) {
        w.Control = TActiveControl::EditBox;
        w.EditHasText = !edit->text().isEmpty();
        w.EditReadOnly = edit->isReadOnly();
      }
    }
  } catch (const std::exception&) {
    // What could not be read counts as false.
  }
  return w;
}

TTargetSnapshot TargetState(TProperty* target) {
  TTargetSnapshot t;
  if (!target) return t;
  t.Exists = true;
  try {
    t.Kind = target->GetElementType();
    if (t.Kind == 0) t.Kind = ekPage;
    static const char* const kPaths[tpCount] = {
        "font",         "font.weight",  "font.style", "font.decoration",  "font.family",      "font.size", "font.color",
        "align",        "xmlvalue",     "background", "background.color", "background.image", "bgcolor",   "border",
        "border.color", "border.width", "href",       "href.value"};
    for (int i = 0; i < tpCount; ++i) {
      TProperty* prop = target->FindByPath(kPaths[i]);
      if (!prop) continue;
      t.Props[i] = {true, prop->IsHidden(), prop->IsReadOnly()};
    }
    if (TProperty* href = target->FindByPath("href")) t.HrefIsLinkWithSubProps = href->HasSubProperties();
    const auto value = [target](const char* path) {
      TProperty* prop = target->FindByPath(path);
      return prop ? prop->GetValue() : std::string();
    };
    t.FontName = value("font.family");
    // Shown as the size combo lists it ("2  (10 pt)").
    if (const std::string size = Trim(value("font.size")); !size.empty())
      t.FontSizeText = FontSizeDisplayText(ParseFontSize(size));
    t.FontColor = value("font.color");
    t.Bold = Lower(Trim(value("font.weight"))) == "bold";
    t.Italic = Lower(Trim(value("font.style"))) == "italic";
    const std::string decoration = Lower(value("font.decoration"));
    t.Underline = decoration.find("underline") != std::string::npos;
    t.StrikeOut = decoration.find("line-through") != std::string::npos;
    const std::string align = Lower(Trim(value("align")));
    t.Align = align == "left" ? 0 : align == "right" ? 1 : align == "center" ? 2 : align == "justify" ? 3 : -1;
    t.BackgroundColor = t.Props[tpBackground].Exists ? value("background.color") : value("bgcolor");
    t.BorderColor = value("border.color");
    t.BorderWidth = value("border.width");
    t.Editable = !target->IsReadOnly();
  } catch (const std::exception&) {
    t.Editable = false;
  }
  return t;
}

}  // namespace qx
