/*
 * Builds an element that holds three property groups of a project, lets an inspector grid edit it,
 * and writes it back into the project when the dialog closes with OK. BuildProjectPropsCopy lays
 * the definition's defaults down first and merges the project's stored values over them.
 * SetProject owns that copy's life: it detaches the property editor before the copy is dropped and
 * attaches it to the new one. The hooks turn stored paths into absolute ones for the choosers and
 * fold the chosen path back. done flushes the pending edit, merges, and releases the copy, in that
 * order.
 */
#include "studio/dialogs/projectpropsform.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

#include "foundation/colorutils.h"
#include "foundation/gui/ambrelbutton.h"
#include "foundation/pathfuncs.h"
#include "foundation/pathorganizer.h"
#include "foundation/projectutils.h"
#include "foundation/qtstring.h"
#include "foundation/resourceguard.h"
#include "foundation/strutils.h"
#include "foundation/uiservices.h"
#include "foundation/vocabulary.h"
#include "inspector/propedit.h"
#include "inspector/propertygrid.h"
#include "model/element.h"
#include "model/objectmodel.h"
#include "pagemodel/project.h"
#include "studio/dialogs/dialogcommon.h"
#include "uikit/possaver.h"

namespace qx {

namespace {

constexpr std::uint8_t kStringType = 4;
const char* const kGroups[] = {"projectprops", "pagedefaults", "pagedesign"};

// An unknown or missing type name gives a code of zero or less, and the property then counts as a
// string.
std::uint8_t TypeOf(const std::string& name) {
  const int code = PropertyTypeFromName(name);
  return code > 0 ? static_cast<std::uint8_t>(code) : kStringType;
}

// A property that is already there is returned with the type it has; the type passed in counts for
// a new one alone.
TProperty* FindOrAddProperty(TProperty* owner, const std::string& name, std::uint8_t type) {
  if (TProperty* p = owner->SubProperties().Find(name)) return p;
  return owner->SubProperties().AddProperty(name, type);
}

}  // namespace

// This overwrites the value with the definition's default, here and in the sub-properties that
// have a definition, so it has to run before the project's values are merged in.
void FillPropertyFromDefinition(TProperty* property, TOMDef* def) {
  if (!property || !def) return;
  // Attributes already present keep their values. With "a, b" and a property that has "a", just
  // "b" is added; empty parts, as in "a,,b", are skipped.
  for (const std::string& name : SplitAndTrim(def->GetAttribute("attrs"), ',')) {
    if (name.empty() || property->Attributes().Find(name)) continue;
    property->Attributes().Add(name);
  }
  property->SetValue(def->GetDefault());
  property->SetDefinition(def);
  property->SetValueType(TypeOf(def->GetAttribute("type")));
  for (int i = 0; i < def->GetChildCount(); ++i) {
    TOMDef* child = def->GetChild(i);
    FillPropertyFromDefinition(FindOrAddProperty(property, child->GetName(), TypeOf(child->GetAttribute("type"))),
                               child);
  }
}

// The value is copied even when it is empty, so an empty source value clears the target's.
// Attributes and sub-properties the source lacks stay as they are in the target.
void MergePropertyInto(const TProperty* source, TProperty* target) {
  if (!source || !target) return;
  target->SetValue(source->GetValue());
  const TOMAttrList& attrs = source->Attributes();
  for (int i = 0; i < attrs.Count(); ++i) {
    const TAttribute* a = attrs.GetItem(i);
    TAttribute* t = target->Attributes().Find(a->GetName());
    if (!t) t = target->Attributes().Add(a->GetName());
    t->SetValue(a->GetValue());
  }
  const TOMPropList& subs = source->SubProperties();
  for (int i = 0; i < subs.Count(); ++i) {
    const TProperty* s = subs.GetItem(i);
    MergePropertyInto(s, FindOrAddProperty(target, s->GetName(), s->GetValueType()));
  }
}

NodePtr<TBaseElement> BuildProjectPropsCopy(TProject* project) {
  NodePtr<TBaseElement> copy = MakeNode<TBaseElement>();
  copy->SetFileName(":\\@.qxpr");
  // Without a model the groups are not filled from definitions and hold just what the project
  // stores.
  TObjectModel* model = ProjectDefinitions();
  for (const char* name : kGroups) {
    TProperty* group = FindOrAddProperty(copy.get(), name, TypeOf("propgroup"));
    group->SetValueType(TypeOf("propgroup"));
    if (model) FillPropertyFromDefinition(group, model->FindDefinition(std::string(".project.properties.") + name));
    // The merge comes after the defaults, so a stored value wins: a default of "1" and a stored
    // "2" leave "2" in the copy.
    if (project)
      if (const TProperty* stored = project->SubProperties().Find(name)) MergePropertyInto(stored, group);
    // A group with neither definitions nor stored sub-properties is dropped, and the later merge
    // into the project then does not touch that group.
    if (!group->HasSubProperties()) copy->SubProperties().Remove(group);
  }
  return copy;
}

// The copy also carries defaults the user never changed, and they are merged as well, so after OK
// the project holds values it may not have stored before.
void MergeProjectPropsCopy(const TBaseElement* copy, TProject* project) {
  if (!copy || !project) return;
  const TOMPropList& groups = copy->SubProperties();
  for (int i = 0; i < groups.Count(); ++i) {
    const TProperty* group = groups.GetItem(i);
    MergePropertyInto(group, FindOrAddProperty(project, group->GetName(), group->GetValueType()));
  }
}

std::string ResolveDialogPath(const std::string& stored, const std::string& referrer) {
  std::string result = stored;
  // An empty path and one that has a drive already need no resolving and come back unchanged.
  if (result.empty() || PathHasDrive(result)) return result;
  std::string resolved;
  try {
    resolved = ResolveProjectPath(result, true);
  } catch (const std::exception&) {
    // Reached when the project notation fails with an exception. A referrer without a drive gives
    // a path that may itself need resolving against the project; a referrer with a drive serves as
    // the base directly. A second failure leaves the result empty, so the stored text is returned.
    try {
      if (!referrer.empty() && !PathHasDrive(referrer)) {
        resolved = ResolveAgainstReferrer(referrer, result);
        if (!resolved.empty() && !PathHasDrive(resolved)) resolved = ResolveProjectPath(resolved, true);
      } else if (!referrer.empty()) {
        resolved = ResolveAgainstBase(referrer, result);
      }
    } catch (const std::exception&) {
      resolved.clear();
    }
  }
  // When both name the same file, the stored spelling is kept.
  if (!resolved.empty() && !SameFileName(resolved, stored)) result = resolved;
  return result;
}

// --- the dialog ------------------------------------------------------------------------------------

TProjectPropsForm::TProjectPropsForm(QWidget* parent) : TUnscaledForm(parent) {
  setObjectName("ProjectPropsForm");
  SetHelpContextMarker(this);
  setWindowTitle("Project Properties");
  resize(440, 470);

  inspector_ = new TInspectorGrid(this);
  inspector_->setObjectName("dxInspector1");
  inspector_->setToolTip("Property editor");
  propEdit_ = std::make_unique<TPropEdit>(inspector_);
  propEdit_->SetShowNameRow(false);
  // The rows are built whether or not the grid is on the screen yet.
  propEdit_->OnQueryVisible = [](TPropEdit*, bool& visible) { visible = true; };

  ok_ = new TAmbrelButton(this);
  ok_->setObjectName("OKButton");
  ok_->SetCaption("OK");
  ok_->SetModalResult(mrOk);
  ok_->SetDefault(true);
  cancel_ = new TAmbrelButton(this);
  cancel_->setObjectName("CancelButton");
  cancel_->SetCaption("Cancel");
  cancel_->SetModalResult(mrCancel);
  cancel_->SetCancel(true);
  for (TAmbrelButton* b : {ok_, cancel_}) b->setFixedSize(75, 25);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch(1);
  buttons->addWidget(ok_);
  buttons->addWidget(cancel_);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(inspector_, 1);
  layout->addLayout(buttons);

  // Both choosers are plain function members, so they can be replaced after construction; the
  // hooks look them up at the time of the call and treat an empty one as a cancelled choice.
  SelectFolder = [this](const std::string& initialDir, const std::string& title, std::string& folder) {
    return SelectFolderDialog(initialDir, title, folder, this);
  };
  SelectCtdFile = [this](const std::string& initialDir, std::string& file) {
    return OpenFileDialog("CTD File (*.ctd)|*.ctd", initialDir, "Select CTD File", this, file);
  };
  installHooks();
  posSaver_ = AttachPositionSaver(this, "ProjectProps", &centreOnShow_);
  Loaded();
}

TProjectPropsForm::~TProjectPropsForm() {
  // The editor must let go of the copy before the copy is freed, and is itself destroyed while the
  // grid, a child widget deleted later by the base class, still exists.
  SetProject(nullptr);
  propEdit_.reset();
}

void TProjectPropsForm::installHooks() {
  TPropEdit& edit = *propEdit_;
  edit.OnEditColor = [this](TColor& color, bool) {
    if (!CheckSystemResources(10) || !project_) return false;
    TPaletteRequest request;
    request.Caller = this;
    // The palette opens at the lower left corner of the focused row, converted to screen
    // coordinates; without a focused row the request keeps its default position.
    if (TInspectorNode* node = inspector_->FocusedNode()) {
      const QRect r = inspector_->visualRect(inspector_->IndexOf(node));
      request.At = inspector_->viewport()->mapToGlobal(r.bottomLeft());
    }
    const bool chosen = ColorPaletteRunner() && ColorPaletteRunner()(color, request);
    inspector_->setFocus();
    return chosen;
  };
  edit.OnEditFolder = [this](std::string& folder, const std::string&, bool, const std::string& title) {
    const std::string old = Trim(folder);
    // The stored text may hold macros, so it is expanded first and then resolved to give the
    // chooser its starting folder; the choice is folded back into macros before it is stored.
    const std::string start =
        ResolveDialogPath(PathOrganizer().ExpandMacros(old), scratch_ ? scratch_->GetFileName() : std::string());
    std::string chosen;
    if (!SelectFolder || !SelectFolder(start, title.empty() ? "Select a folder" : title, chosen)) return false;
    folder = PathOrganizer().FoldMacros(chosen);
    return !SameText(chosen, old);
  };
  edit.OnEditExternalFile = [this](std::string& file, const std::string&, bool) {
    std::string chosen;
    const bool ok = SelectCtdFile && SelectCtdFile(PathOrganizer().ExpandMacros(Trim(file)), chosen);
    if (ok) file = PathOrganizer().FoldMacros(chosen);
    inspector_->setFocus();
    return ok;
  };
}

void TProjectPropsForm::SetProject(TProject* project) {
  // The grid shows properties of the old copy, so it is emptied before that copy is freed. A null
  // project stops after this cleanup and leaves no copy.
  if (propEdit_ && scratch_) propEdit_->InspectNode(nullptr);
  scratch_.reset();
  project_ = project;
  if (!project) return;
  scratch_ = BuildProjectPropsCopy(project);
  propEdit_->InspectNode(scratch_.get());
  if (inspector_->TopCount() > 0) {
    // The first group open with all it holds.
    std::function<void(TInspectorNode*)> expand = [&](TInspectorNode* node) {
      inspector_->SetExpanded(node, true);
      for (int i = 0; i < node->Count(); ++i) expand(node->Child(i));
    };
    expand(inspector_->TopNode(0));
  }
}

void TProjectPropsForm::showEvent(QShowEvent* event) {
  TUnscaledForm::showEvent(event);
  SetHoverColor({ok_, cancel_});
  PlaceDialogOnShow(this, &centreOnShow_);
  for (int i = 0; i < inspector_->TopCount(); ++i) inspector_->SetExpanded(inspector_->TopNode(i), true);
}

void TProjectPropsForm::done(int result) {
  if (result == mrOk) {
    // A value still being typed in the grid reaches the copy here; after the merge it would be
    // lost.
    RunLogged([this] { propEdit_->FlushEdit(); });
    if (project_ && scratch_) {
      MergeProjectPropsCopy(scratch_.get(), project_);
      project_->SetModified(true);
    }
  }
  // This frees the copy, so it follows the merge. On any result other than OK the edits go with it
  // and the project is not changed.
  SetProject(nullptr);
  posSaver_->SavePosition();
  TUnscaledForm::done(result);
}

}  // namespace qx
