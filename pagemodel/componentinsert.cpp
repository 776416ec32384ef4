// Inserting an element of the library into a designer page: what the library
// explorer's drop does. The element is read through the element reader (from
// a wizard of the local server when its file names one), placed at the drop
// point, linked into the page's model, and its empty lookup properties are
// opened for editing.
#include <QFile>
#include <string>

#include "foundation/eventlog.h"
#include "foundation/exceptions.h"
#include "foundation/nativepath.h"
#include "foundation/pathfuncs.h"
#include "foundation/qtstring.h"
#include "foundation/strutils.h"
#include "foundation/sysutils.h"
#include "model/alivewatch.h"
#include "model/elementloader.h"
#include "model/libcash.h"
#include "model/page.h"
#include "model/selectors.h"
#include "pagemodel/elementutils.h"
#include "pagemodel/insertionservices.h"
#include "pagemodel/velement.h"
#include "pagemodel/wizard.h"

namespace qx {

namespace {

// The current element is the list's owner while the insertion runs, so that
// the name scopes resolve from it.
class TCurrentElementScope {
public:
  explicit TCurrentElementScope(TBaseElement* element) { SetCurrentElement(element); }
  ~TCurrentElementScope() { SetCurrentElement(nullptr); }
  TCurrentElementScope(const TCurrentElementScope&) = delete;
  TCurrentElementScope& operator=(const TCurrentElementScope&) = delete;
};

// The definition cache notes what the insertion loads; after a good load a
// fresh note starts, after a failed one there is none.
class TCacheRecording {
public:
  TCacheRecording() : cache_(LibCash() ? *LibCash() : CreateDefinitionCache()) {
    cache_.BeginRecording();
    cache_.Recording = true;
  }
  ~TCacheRecording() {
    cache_.Recording = false;
    if (done_)
      cache_.BeginRecording();
    else
      cache_.EndRecording();
  }
  TCacheRecording(const TCacheRecording&) = delete;
  TCacheRecording& operator=(const TCacheRecording&) = delete;
  void Done() { done_ = true; }

private:
  TLibCash& cache_;
  bool done_ = false;
};

class TLookupModeScope {
public:
  TLookupModeScope() { SetInsertionLookupMode(true); }
  ~TLookupModeScope() { SetInsertionLookupMode(false); }
  TLookupModeScope(const TLookupModeScope&) = delete;
  TLookupModeScope& operator=(const TLookupModeScope&) = delete;
};

// The insertion's records make one undo step, so that the undo the main
// window runs after a name clash takes all of it back.
class TUndoGroupScope {
public:
  explicit TUndoGroupScope(TEPage* page) : page_(page) {
    if (page_) page_->BeginUndoGroup();
  }
  ~TUndoGroupScope() {
    if (page_) page_->EndUndoGroup();
  }
  TUndoGroupScope(const TUndoGroupScope&) = delete;
  TUndoGroupScope& operator=(const TUndoGroupScope&) = delete;

private:
  TEPage* page_;
};

TBaseElement* PageOfOwner(TBaseElement* owner) {
  if (!owner) return nullptr;
  if (owner->IsPage()) return owner;
  return owner->GetPage();
}

bool LocalServerListening() {
  const auto& port = WizardServices().ServicePort;
  const int number = port ? port() : 0;
  return number > 0 && PortChecker().IsPortListening(number);
}

}  // namespace

std::string TVElementList::ClassifyComponentFile(const std::string& fileName) {
  std::string prefix = "n:";
  QFile file(ToQString(ToNativePath(fileName)));
  if (!file.open(QIODevice::ReadOnly)) return prefix;
  for (int i = 0; i < 3 && !file.atEnd(); ++i) {
    const QByteArray bytes = file.readLine();
    const std::string line(bytes.constData(), static_cast<std::size_t>(bytes.size()));
    if (line.find(" pagetype=\"config\"") != std::string::npos) prefix = "c:";
    if (Trim(line).rfind("<qx:wizard", 0) == 0) return "w:";
    constexpr std::string_view kWizard = " wizard=\"";
    if (const std::size_t at = line.find(kWizard); at != std::string::npos) {
      const std::size_t from = at + kWizard.size();
      const std::size_t end = line.find('"', from);
      const std::string name = line.substr(from, end == std::string::npos ? std::string::npos : end - from);
      return (prefix == "c:" ? "cx:" : "wx:") + name;
    }
  }
  return prefix;
}

TVElement* TVElementList::AddComponentInstance(const std::string& instanceName, const std::string& fileName,
                                               bool asInstance) {
  if (instanceName.empty()) RaiseOMError<EOMInternalError>("QXCE instance name is empty.");
  if (fileName.empty()) RaiseOMError<EOMInternalError>("QXCE file name is empty.");
  if (FindLive(instanceName))
    RaiseOMErrorFmt<EOMUserError>("An element named \"%s\" already exists in this container.", instanceName);

  TBaseElement* owner = OwnerElement();
  TCurrentElementScope current(owner);
  std::string name = instanceName;
  std::string file = fileName;
  bool wizard = false;
  TBaseElement* loaded = nullptr;
  // The element read when it is not the cache's: the wizard's and every
  // element that is inserted as it is.
  NodePtr<TBaseElement> owned;
  {
    TEventLogScope log(false);
    TCacheRecording recording;
    std::string prefix = ClassifyComponentFile(ResolveNotationPath(file, false));
    if (prefix == "w:") {
      wizard = true;
    } else if (StartsWithText(prefix, "wx:") || StartsWithText(prefix, "cx:")) {
      const bool config = prefix[0] == 'c';
      if (LocalServerListening()) {
        file = TextAfter(prefix, ":");
        prefix = "w:";
        wizard = true;
      } else {
        prefix = config ? "c:" : "n:";
      }
    }
    if (wizard) asInstance = false;
    // An instance derives from the cached library element; an element taken
    // as it is must be a copy of its own.
    TElementLoader loader(nullptr, nullptr, 0, prefix + name + "?" + file, asInstance, "", false);
    loaded = loader.Result();
    if (loaded && !asInstance) {
      owned = loader.TakeResult();
      loaded = owned.get();
    }
    if (loaded && !CanPlaceInContainer(loaded, owner)) {
      recording.Done();
      return nullptr;
    }
    if (log.Failed() || (!loaded && !loader.WizardCancelled()))
      RaiseOMErrorFmt<EOMUserError>("Error loading element: \"%s\".", ToDisplayPath(file));
    recording.Done();
  }
  if (!loaded) return nullptr;

  // A name that its scope already holds is made unique there.
  TBaseElement* page = PageOfOwner(owner);
  const std::string uniqueIn = Trim(loaded->GetAttr("uniquein"));
  if (!uniqueIn.empty() && owner) {
    TBaseElement* scope = uniqueIn[0] == '@' ? AsElement(FindOwnerOfType(owner, uniqueIn.substr(1), page)) : page;
    if (scope && scope->HasChildNamed(name)) {
      const std::string unique = scope->Children().MakeUniqueElementName(name, uniqueIn);
      if (!unique.empty()) name = unique;
    }
  }

  const int kind = loaded->GetElementType();
  NodePtr<TVElement> designer = CreateDesignerElement(name, kind);
  TVElement* raw = designer.get();
  raw->IncludeState(nsCreating);
  NodePtr<TBaseElement> freeStanding;
  TBaseElement* model = nullptr;
  TBaseElement* counterpart = nullptr;
  bool undoRequested = false;
  try {
    if (asInstance) {
      model = CreateModelElement(name, kind, &freeStanding);
      model->SetBase(loaded);
      if (SameText(Trim(loaded->GetAttr("fixedname")), "true")) model->SetName(loaded->GetName());
    } else {
      model = loaded;
      model->SetDefinitionFile(model->GetFileName());
      model->SetFileName("");
      if (auto* element = NodeCast<TVElement>(GetOwner())) element->MaterializeSelf();
      counterpart = Counterpart();
      if (wizard) model->SetName(name);
    }
    // The position is the new element's own: an instance's library element
    // is shared by every instance and keeps its own.
    const TDropPosition at = DropPosition();
    model->SetSubValueByPath("rect.top", std::to_string(at.Y + 1));
    model->SetSubValueByPath("rect.left", std::to_string(at.X + 1));

    TUndoGroupScope group(NodeCast<TEPage>(page));
    model->SetBusy(true);
    raw->SetSource(model);
    // From here the designer element's reference keeps a model element that no list holds.
    if (raw->GetSource() == model) {
      if (owned.get() == model) (void)owned.release();
      if (freeStanding.get() == model) (void)freeStanding.release();
    }
    // The plain list add: the model element is placed below, and the names were settled above.
    if (TOMNodeList::Add(raw) < 0) RaiseOMErrorFmt<EOMInternalError>("Element \"%s\" could not be added.", name);
    (void)designer.release();
    model->SetBusy(false);
    model->ExcludeState(nsCreating);

    if (asInstance || wizard) {
      FixDuplicateNames(raw, page);
      if (!CheckDuplicateNames(raw)) {
        undoRequested = true;
        SetUndoRequested(true);
      }
      if (!raw->GetAttr("ntp").empty()) SetElementPropValue(raw, raw->GetAttr("ntp"), raw->GetName());
    }
  } catch (...) {
    if (model) model->SetBusy(false);
    TAliveWatch modelAlive(model);
    const bool linked = model && raw->GetSource() == model;
    // Freeing the designer element lets go of its reference to the model element.
    if (designer)
      designer.reset();
    else if (TOMNodeList* list = raw->GetOwnerList())
      list->Remove(raw);
    // An instance's model element was made for this insertion and leaves the page's model again.
    if (asInstance && modelAlive.Alive() && !freeStanding) {
      if (TOMNodeList* list = model->GetOwnerList())
        list->Remove(model);
      else if (linked)
        TOMNode::Free(model);
    }
    throw;
  }

  if (asInstance || !counterpart) {
    // An element about to be taken back again asks for nothing.
    if (!undoRequested) {
      const auto& run = InsertionServices().RunPropertyEditor;
      for (TProperty* property : CollectLookupProperties(raw)) {
        TLookupModeScope lookup;
        if (run) run(raw, property);
      }
    }
  } else if (!counterpart->Children().Contains(model)) {
    // The model mirrors the name the designer list accepted.
    TNameCheckSuspension unchecked;
    counterpart->Children().Add(model);
  }
  raw->ExcludeState(nsCreating | nsDetached, true);
  return raw;
}

}  // namespace qx
