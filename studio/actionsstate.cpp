#include "studio/actionsstate.h"

#include <QFileInfo>
#include <QLineEdit>
#include <QTreeWidgetItem>
#include <QWidget>

#include "controller/explorernodes.h"
#include "controller/membership.h"
#include "controller/projecthandler.h"
#include "designer/formdesigner.h"
#include "designer/pageform.h"
#include "elements/elementfamily.h"
#include "foundation/colorutils.h"
#include "foundation/nativepath.h"
#include "foundation/projectutils.h"
#include "foundation/qtstring.h"
#include "foundation/strutils.h"
#include "model/element.h"
#include "model/page.h"
#include "pagemodel/clipboard.h"
#include "pagemodel/project.h"
#include "pagemodel/vpage.h"
#include "studio/explorertree.h"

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

TNodeSnapshot ExplorerNodeState(const QTreeWidgetItem* node, TProjectHandler* controller) {
  TNodeSnapshot n;
  if (!node) return n;
  switch (GetNodeKind(node)) {
    case nkProject: n.Kind = TExplorerKind::Project; break;
    case nkFolder: n.Kind = TExplorerKind::Folder; break;
    case nkSite: n.Kind = TExplorerKind::Site; break;
    case nkSiteTemplate: n.Kind = TExplorerKind::SiteTemplate; break;
    case nkDataSourcePage: n.Kind = TExplorerKind::DataSourcePage; break;
    case nkFileItem: n.Kind = TExplorerKind::FileItem; break;
    case nkPage: n.Kind = TExplorerKind::Page; break;
    case nkVariantPage: n.Kind = TExplorerKind::VariantPage; break;
    case nkElement: n.Kind = TExplorerKind::Element; break;
    default: n.Kind = TExplorerKind::Other; break;
  }
  n.VariantOfTemplate = n.Kind == TExplorerKind::VariantPage && IsSiteTemplateNode(node->parent());
  n.HasChildren = node->childCount() > 0;
  n.Expanded = node->isExpanded();
  try {
    TOMNode* object = NodeObject(node);
    // The file whose read-only state the "Readonly" command shows.
    // A site node stands for the site's own file.
    const std::string file = NodeFileName(node, controller);
    if (n.Kind == TExplorerKind::Project) n.ProjectFileHeld = controller && controller->ProjectFileHandle() > 0;
    if (!file.empty()) {
      try {
        n.FileExists = QFileInfo(ToQString(ToNativePath(file))).isFile();
        if (n.FileExists) {
          n.FileReadOnly = IsReadOnlyFile(file, false);
          // The project file the controller holds open would fail the write test.
          n.FileWritable = n.Kind == TExplorerKind::Project && n.ProjectFileHeld ? false : IsFileWritable(file);
        }
      } catch (const std::exception&) {
        n.FileCheckFailed = true;
      }
    }
    if (auto* site = dynamic_cast<TProjectSite*>(object)) {
      n.SiteName = site->GetName();
      n.SiteCaption = site->GetCaption();
    }
    // The page of the node: the page itself, or the page an element lies on.
    TEPage* page = dynamic_cast<TEPage*>(object);
    auto* element = n.Kind == TExplorerKind::Element ? dynamic_cast<TBaseElement*>(object) : nullptr;
    if (element) page = dynamic_cast<TEPage*>(element->GetPage());
    if (page && n.Kind != TExplorerKind::Element) {
      n.Excluded = !page->GetGenerate();
      n.Status = page->GetPageState();
    }
    if (page) {
      TProject* project = controller ? controller->Project() : nullptr;
      n.PageInProject = project && ProjectContainsNode(project, page);
      n.PageLoaded = page->IsLoaded();
      if (auto* form = dynamic_cast<TPageForm*>(FindPageFormOfNode(page))) {
        n.HasWindow = true;
        n.WindowBusy = form->IsBusy();
        n.WindowLocked = form->IsLocked();
      }
      n.PageAcceptsClipboard = CanPasteIntoElement(page);
    }
    if (element) {
      const int kind = element->GetElementType();
      n.ElemIsCondPanel = kind == ekCondPanel;
      n.ElemIsContainer = kind == ekPanel || kind == ekCondPanel || kind == ekForm;
      n.ElemAcceptsClipboard = CanPasteIntoElement(element);
      n.ElemIsCondition = kind == ekCondition;
      const TProperty* owner = element->GetOwnerElement();
      n.OwnerIsCondPanel = owner && owner->GetElementType() == ekCondPanel;
    }
  } catch (const std::exception&) {
    // What could not be read counts as false.
  }
  return n;
}

}  // namespace qx
