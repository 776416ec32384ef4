#include "pagemodel/history.h"

#include <zlib.h>

#include <QBuffer>
#include <algorithm>

#include "foundation/eventlog.h"
#include "foundation/exceptions.h"
#include "foundation/format.h"
#include "foundation/strutils.h"
#include "model/elementloader.h"
#include "model/elementsaver.h"
#include "model/libcash.h"
#include "model/page.h"
#include "pagemodel/elementcontrol.h"
#include "pagemodel/velement.h"
#include "pagemodel/vproperty.h"

namespace qx {

namespace {

constexpr std::size_t kCompressAbove = 5000;
constexpr int kRichText = 21;
constexpr int kTypeTheme = 26;
const char* const kEmptyRichData = "<richdata> <document> </document> </richdata>";

// --- zlib ---------------------------------------------------------------------------------------

std::string Compress(const std::string& text) {
  uLongf size = compressBound(static_cast<uLong>(text.size()));
  std::string out(size, '\0');
  if (compress2(reinterpret_cast<Bytef*>(out.data()), &size, reinterpret_cast<const Bytef*>(text.data()),
                static_cast<uLong>(text.size()), Z_DEFAULT_COMPRESSION) != Z_OK)
    RaiseOMError<EOMInternalError>("Undo data could not be compressed.");
  out.resize(size);
  return out;
}

std::string Expand(const std::string& data) {
  z_stream stream{};
  if (inflateInit(&stream) != Z_OK) RaiseOMError<EOMInternalError>("Undo data could not be expanded.");
  stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data.data()));
  stream.avail_in = static_cast<uInt>(data.size());
  std::string out;
  char chunk[16384];
  int status = Z_OK;
  while (status == Z_OK) {
    stream.next_out = reinterpret_cast<Bytef*>(chunk);
    stream.avail_out = sizeof chunk;
    status = inflate(&stream, Z_NO_FLUSH);
    out.append(chunk, sizeof chunk - stream.avail_out);
  }
  inflateEnd(&stream);
  if (status != Z_STREAM_END) RaiseOMError<EOMInternalError>("Undo data could not be expanded.");
  return out;
}

// --- nodes --------------------------------------------------------------------------------------

TBaseElement* NearestElementOf(TOMNode* node) {
  for (TOMNode* n = node; n; n = n->GetOwner())
    if (TBaseElement* e = AsElement(n)) return e;
  return nullptr;
}

TBaseElement* CounterpartOf(TOMNode* node) {
  const TDesignerNode* d = AsDesignerNode(node);
  return d ? AsElement(d->ModelCounterpart()) : nullptr;
}

bool IsDesignerPageNode(TOMNode* node) {
  const TDesignerNode* d = AsDesignerNode(node);
  return d && d->IsDesignerPage();
}

std::vector<std::string> PathNames(const std::string& path) {
  std::vector<std::string> names;
  std::string rest = path;
  while (!rest.empty()) {
    const std::size_t at = rest.find('\\');
    if (at == std::string::npos) {
      names.push_back(rest);
      break;
    }
    names.push_back(rest.substr(0, at));
    rest.erase(0, at + 1);
  }
  return names;
}

TOMNode* StepInto(TOMNode* node, const std::string& name, bool useModel) {
  TOMNode* found = nullptr;
  if (auto* p = NodeCast<TProperty>(node)) found = p->SubProperties().Find(name);
  if (!found)
    if (TBaseElement* e = AsElement(node)) found = e->Children().FindLive(name);
  if (!found && useModel && AsDesignerNode(node))
    if (TBaseElement* model = CounterpartOf(node)) found = model->Children().FindByName(name);
  return found;
}

// The parent may take a designer element of that name.
TElementList* ParentListFor(TEPage* page, TOMNode* parent, const std::string& name) {
  if (!parent) return nullptr;
  if (parent != page && !NodeCast<TVElement>(parent)) return nullptr;
  TElementList& children = AsElement(parent)->Children();
  if (children.FindLive(name)) return nullptr;
  return &children;
}

// Recording off on a stack for the life of the guard.
class TRecordingLock {
public:
  explicit TRecordingLock(TOMUndoRoot& root) : root_(root) { ++root_.LockCount; }
  ~TRecordingLock() {
    if (root_.LockCount > 0) --root_.LockCount;
  }
  TRecordingLock(const TRecordingLock&) = delete;
  TRecordingLock& operator=(const TRecordingLock&) = delete;

private:
  TOMUndoRoot& root_;
};

class TExecuting {
public:
  explicit TExecuting(TOMUndoRoot& root) : root_(root) { ++root_.ExecCount; }
  ~TExecuting() { --root_.ExecCount; }
  TExecuting(const TExecuting&) = delete;
  TExecuting& operator=(const TExecuting&) = delete;

private:
  TOMUndoRoot& root_;
};

void LogPutBackFailure(const std::string& what, const std::string& path, const std::exception& e) {
  GetEventHandler()->AddEvent(Format("%s \"%s\" could not be put back: %s", what, path, e.what()), 3);
}

}  // namespace

// --- paths ----------------------------------------------------------------------------------------

std::string UndoNodePath(const TOMNode* node) {
  std::string path;
  for (const TOMNode* n = node; n; n = n->GetOwner()) {
    const std::string name = n->GetName();
    if (name.empty()) return std::string();
    path = name + "\\" + path;
    if (n->GetKind() == okPage) return path;
  }
  return path;
}

TOMNode* ResolveUndoPath(TEPage* page, const std::string& path, bool useModel) {
  if (!page) return nullptr;
  const std::vector<std::string> names = PathNames(path);
  if (names.empty()) return nullptr;
  TOMNode* node = page;
  for (std::size_t i = 1; i < names.size() && node; ++i) node = StepInto(node, names[i], useModel);
  return node;
}

TOMNode* ResolveUndoParent(TEPage* page, const std::string& path) {
  if (!page) return nullptr;
  const std::vector<std::string> names = PathNames(path);
  TOMNode* node = page;
  for (std::size_t i = 1; i + 1 < names.size() && node; ++i) node = StepInto(node, names[i], false);
  return node;
}

// --- items ---------------------------------------------------------------------------------------

int TOMUndoItem::IndexInOwner() const {
  if (!owner_) return -1;
  for (int i = 0; i < owner_->Count(); ++i)
    if (owner_->GetItem(i) == this) return i;
  return -1;
}

void TOMUndoItem::SetOwner(TOMUndoGroup* newOwner) {
  if (newOwner == owner_) return;
  std::unique_ptr<TOMUndoItem> self;
  if (owner_)
    self = owner_->Take(this);
  else
    self.reset(this);
  if (newOwner)
    newOwner->Add(std::move(self));
  else
    (void)self.release();  // an item without owner is its creator's
}

TUndoResult TOMUndoItem::Execute(TEPage*) {
  return TUndoResult::Done;
}

TOMUndoGroup::~TOMUndoGroup() {
  ClearItems();
}

TOMUndoItem* TOMUndoGroup::GetItem(int index) const {
  return index >= 0 && index < Count() ? items_[static_cast<std::size_t>(index)].get() : nullptr;
}

bool TOMUndoGroup::Accepts(const TOMUndoItem* item) const {
  return dynamic_cast<const TOMUndoInfo*>(item) != nullptr;
}

TOMUndoItem* TOMUndoGroup::Append(std::unique_ptr<TOMUndoItem> item) {
  if (!item) return nullptr;
  item->owner_ = this;
  items_.push_back(std::move(item));
  return items_.back().get();
}

TOMUndoItem* TOMUndoGroup::Add(std::unique_ptr<TOMUndoItem> item) {
  if (!item || !Accepts(item.get())) return nullptr;
  return Append(std::move(item));
}

std::unique_ptr<TOMUndoItem> TOMUndoGroup::Take(TOMUndoItem* item) {
  auto at = std::find_if(items_.begin(), items_.end(), [item](const auto& p) { return p.get() == item; });
  if (at == items_.end()) return nullptr;
  std::unique_ptr<TOMUndoItem> taken = std::move(*at);
  items_.erase(at);
  taken->owner_ = nullptr;
  return taken;
}

void TOMUndoGroup::Delete(TOMUndoItem* item) {
  std::unique_ptr<TOMUndoItem> taken = Take(item);
}

void TOMUndoGroup::ClearItems() {
  while (!items_.empty()) {
    std::unique_ptr<TOMUndoItem> last = std::move(items_.back());
    items_.pop_back();
    last->owner_ = nullptr;
  }
}

TUndoResult TOMUndoGroup::Execute(TEPage* context) {
  if (!context || items_.empty()) return TUndoResult::Failed;
  // Undo runs a group while Forward is set, redo after undo cleared it.
  const bool undoing = Forward != 0;
  // The items may change the list: run over a copy of it.
  std::vector<TOMUndoItem*> order;
  for (const auto& item : items_) order.push_back(item.get());
  if ((Forward != 0) != (Reverse != 0)) std::reverse(order.begin(), order.end());
  int changed = 0, failed = 0;
  for (TOMUndoItem* item : order) {
    if (item->OutOfStep) {
      // Its change was never taken back (or made again): it already stands
      // where this run brings the group.
      item->OutOfStep = false;
      continue;
    }
    if (item->Execute(context) == TUndoResult::Failed) {
      item->OutOfStep = true;
      ++failed;
    } else {
      ++changed;
    }
  }
  if (failed == 0) return TUndoResult::Done;
  GetEventHandler()->AddEvent(Format(undoing ? "%d of %d changes of \"%s\" could not be taken back."
                                             : "%d of %d changes of \"%s\" could not be made again.",
                                     failed, static_cast<int>(order.size()), Caption),
                              3);
  return changed == 0 ? TUndoResult::Failed : TUndoResult::Partial;
}

// --- the root -----------------------------------------------------------------------------------------

bool TOMUndoRoot::Accepts(const TOMUndoItem* item) const {
  return dynamic_cast<const TOMUndoInfo*>(item) || dynamic_cast<const TOMUndoGroup*>(item);
}

TOMUndoGroup* TOMUndoRoot::CurrentTarget() {
  if (NoGrouping || (GroupDepth == 0 && GroupCaption.empty())) {
    GroupDepth = 0;
    return this;
  }
  if (CreatingGroup) return this;
  if (auto* last = dynamic_cast<TOMUndoGroup*>(GetItem(Count() - 1)); last && last->Serial == GroupSerial) return last;
  CreatingGroup = 1;
  struct Done {
    std::uint8_t& flag;
    ~Done() { flag = 0; }
  } done{CreatingGroup};
  auto group = std::make_unique<TOMUndoGroup>();
  group->Serial = GroupSerial;
  group->Reverse = Reverse;
  Reverse = 0;
  group->Caption = Trim(GroupCaption).empty() ? LockReason : GroupCaption;
  return static_cast<TOMUndoGroup*>(Append(std::move(group)));
}

TOMUndoItem* TOMUndoRoot::Add(std::unique_ptr<TOMUndoItem> item) {
  if (!item || !Accepts(item.get())) return nullptr;
  TOMUndoGroup* target = CurrentTarget();
  if (target != this && target->Accepts(item.get())) return target->Add(std::move(item));
  return Append(std::move(item));
}

void TOMUndoRoot::LockRecording(const std::string& reason) {
  ++LockCount;
  if (LockReason.empty()) LockReason = reason;
}

void TOMUndoRoot::UnlockRecording(const std::string& reason) {
  if (LockReason == reason) LockReason.clear();
  if (LockCount > 0) --LockCount;
}

void TOMUndoRoot::BeginGroup() {
  ++GroupDepth;
}

void TOMUndoRoot::BeginGroupNamed(const std::string& caption) {
  if (!caption.empty()) {
    if (GroupCaption.empty()) GroupCaption = caption;
    if (GroupCaption == caption) ++CaptionDepth;
  }
  BeginGroup();
}

void TOMUndoRoot::EndGroupNamed(const std::string& caption) {
  if (!caption.empty() && caption == GroupCaption) {
    if (CaptionDepth > 0) --CaptionDepth;
    if (CaptionDepth == 0) GroupCaption.clear();
  }
  EndGroup();
}

void TOMUndoRoot::EndGroup() {
  if (GroupDepth > 0) --GroupDepth;
  if (GroupDepth > 0 || !GroupCaption.empty()) return;
  ++GroupSerial;
  CloseGroup();
}

void TOMUndoRoot::CloseGroup() {
  NoGrouping = 1;
  struct Done {
    std::uint8_t& flag;
    ~Done() { flag = 0; }
  } done{NoGrouping};
  auto* last = dynamic_cast<TOMUndoGroup*>(GetItem(Count() - 1));
  if (!last || last->Count() != 1) return;
  std::unique_ptr<TOMUndoItem> only = last->Take(last->GetItem(0));
  Delete(last);
  Append(std::move(only));
}

// --- records -----------------------------------------------------------------------------------------

std::string TOMUndoInfo::GetValue() const {
  return valueCompressed_ ? Expand(value_) : value_;
}

void TOMUndoInfo::SetValue(const std::string& value) {
  valueCompressed_ = value.size() > kCompressAbove;
  value_ = valueCompressed_ ? Compress(value) : value;
}

std::string TOMUndoInfo::GetSnapshot() const {
  return snapshotCompressed_ ? Expand(snapshot_) : snapshot_;
}

void TOMUndoInfo::SetSnapshot(const std::string& bytes) {
  snapshotCompressed_ = bytes.size() > kCompressAbove;
  snapshot_ = snapshotCompressed_ ? Compress(bytes) : bytes;
}

void TOMUndoInfo::TakeSnapshot(TOMNode* designerElement, const std::string& pageName) {
  auto* designer = NodeCast<TVElement>(designerElement);
  TBaseElement* model = designer ? designer->GetSource() : nullptr;
  SetSnapshot(std::string());
  if (!model) return;
  SnapshotName = ":\\History\\hi_" + pageName + "_" + std::to_string(Serial) + ".tmp";
  ElementKind = static_cast<std::uint8_t>(model->GetElementType());
  QBuffer buffer;
  buffer.open(QIODevice::WriteOnly);
  // A copy that cannot be written is logged by the writer; the record then holds none.
  TElementSaver::CreateToStream(model, SnapshotName, &buffer);
  const QByteArray& bytes = buffer.data();
  SetSnapshot(std::string(bytes.constData(), static_cast<std::size_t>(bytes.size())));
}

TUndoResult TOMUndoInfo::Execute(TEPage* context) {
  if (!context) return TUndoResult::Failed;
  switch (Kind) {
    case ukRename: return PutBackName(context);
    case ukValue: return PutBackValue(context);
    case ukInserted: return RemoveInserted(context);
    case ukMarkedDeleted: return Undelete(context);
    case ukDestroyed: return Recreate(context);
    default: return TUndoResult::Failed;
  }
}

TUndoResult TOMUndoInfo::PutBackName(TEPage* page) {
  TBaseElement* element = AsElement(ResolveUndoPath(page, NodePath, false));
  if (!element) return TUndoResult::Failed;
  const std::string current = element->GetName();
  const std::string stored = GetValue();
  try {
    element->SetName(stored);
  } catch (const std::exception& e) {
    LogPutBackFailure("The name of", NodePath, e);
    return TUndoResult::Failed;
  }
  // A name the list refused leaves the record as it was.
  if (element->GetName() != stored) return TUndoResult::Failed;
  SetValue(current);
  NodePath = UndoNodePath(element);
  return TUndoResult::Done;
}

TUndoResult TOMUndoInfo::PutBackValue(TEPage* page) {
  auto* property = NodeCast<TProperty>(ResolveUndoPath(page, NodePath, false));
  if (!property || AsElement(property)) return TUndoResult::Failed;
  const std::string current = property->GetValue();
  try {
    property->SetValue(GetValue());
  } catch (const std::exception& e) {
    // The stored value stays, for the next attempt.
    LogPutBackFailure("The value of", NodePath, e);
    return TUndoResult::Failed;
  }
  SetValue(current);
  if (property->GetValueType() == kTypeTheme && SameText(property->GetName(), "theme"))
    if (TBaseElement* element = NearestElementOf(property->GetOwner())) element->ApplyInheritedTheme();
  return TUndoResult::Done;
}

TUndoResult TOMUndoInfo::RemoveInserted(TEPage* page) {
  auto* element = NodeCast<TVElement>(ResolveUndoPath(page, NodePath, false));
  if (!element || !element->GetControl()) return TUndoResult::Failed;
  Kind = ukDestroyed;
  if (TBaseElement* model = element->GetSource()) {
    Caption = model->GetName();
    TakeSnapshot(element, page->GetName());
  }
  TOMNode* owner = element->GetOwner();
  TBaseElement* ownerModel = CounterpartOf(owner);
  struct Watch {
    TOMNode* node;
    TOMNodeNotifier notifier;
    explicit Watch(TOMNode* n) : node(n) {
      notifier.OnRelease = [this](TOMNode*) { node = nullptr; };
      if (node) node->AddNotifier(&notifier);
    }
    ~Watch() {
      if (node) node->RemoveNotifier(&notifier);
    }
  } watchModel(ownerModel);
  element->GetControl()->FreeControl();  // takes the element out of the page
  if (watchModel.node && ownerModel->Children().FindDeleted(Caption)) {
    Kind = ukMarkedDeleted;
    SetSnapshot(std::string());
  }
  return TUndoResult::Done;
}

TUndoResult TOMUndoInfo::Undelete(TEPage* page) {
  TBaseElement* element = AsElement(ResolveUndoPath(page, NodePath, true));
  if (!element || element->IsPage()) return TUndoResult::Failed;
  element->SetDeleted(false);
  if (NodeCast<TVElement>(element)) {
    Kind = ukInserted;
    return TUndoResult::Done;
  }
  if (!IsDesignerPageNode(page)) return TUndoResult::Failed;
  auto* list = dynamic_cast<TVElementList*>(ParentListFor(page, ResolveUndoParent(page, NodePath), element->GetName()));
  if (!list) return TUndoResult::Failed;
  const int kind = ElementKind != 0 ? ElementKind : element->GetElementType();
  NodePtr<TVElement> designer = list->CreateDesignerElement(element->GetName(), kind);
  designer->SetSource(element);
  TVElement* raw = designer.get();
  {
    // The element comes back under its own name.
    TNameCheckSuspension unchecked;
    if (list->Add(designer) < 0) return TUndoResult::Failed;
  }
  raw->ApplyInheritedTheme();
  Kind = ukInserted;
  return TUndoResult::Done;
}

TUndoResult TOMUndoInfo::Recreate(TEPage* page) {
  const std::string snapshot = GetSnapshot();
  if (snapshot.empty()) return TUndoResult::Failed;
  if (AsElement(ResolveUndoPath(page, NodePath, true))) return TUndoResult::Done;
  if (!IsDesignerPageNode(page)) return TUndoResult::Failed;
  auto* list = dynamic_cast<TVElementList*>(ParentListFor(page, ResolveUndoParent(page, NodePath), Caption));
  if (!list) return TUndoResult::Failed;
  NodePtr<TBaseElement> model = CreateElementOfKind(ElementKind);
  GetEventHandler()->Clear();
  QByteArray bytes(snapshot.data(), static_cast<qsizetype>(snapshot.size()));
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::ReadOnly);
  TElementLoader loader(buffer, true, false, "", SnapshotName, ElementKind, model.get(), nullptr);
  if (loader.Failed()) return TUndoResult::Failed;
  model->SetFileName("");
  model->SetElementType(ElementKind);
  model->SetNameRaw(Caption);
  NodePtr<TVElement> designer = list->CreateDesignerElement(Caption, ElementKind);
  designer->SetSource(model.get());
  // Until the list places it in the page's model, the designer element's reference keeps it.
  if (designer->GetSource() == model.get()) (void)model.release();
  TVElement* raw = designer.get();
  if (list->Add(designer) < 0) return TUndoResult::Failed;
  raw->ApplyInheritedTheme();
  Kind = ukInserted;
  return TUndoResult::Done;
}

// --- the history --------------------------------------------------------------------------------------

THistory::THistory() : redo_(std::make_unique<TOMUndoRoot>()) {}

THistory::~THistory() {
  ClearItems();
}

void THistory::SetContext(TEPage* page) {
  Context = page;
  redo_->Context = page;
}

void THistory::Lock() {
  ++LockCount;
  ++redo_->LockCount;
}

void THistory::Unlock() {
  if (LockCount > 0) --LockCount;
  if (redo_->LockCount > 0) --redo_->LockCount;
}

void THistory::LockRecording(const std::string& reason) {
  TOMUndoRoot::LockRecording(reason);
  redo_->LockRecording(reason);
}

void THistory::UnlockRecording(const std::string& reason) {
  TOMUndoRoot::UnlockRecording(reason);
  redo_->UnlockRecording(reason);
}

void THistory::Record(TOMNode* node, int kind, const std::string&, const std::string& oldText) {
  if (!recording_ || IsRecordingLocked() || IsExecuting() || !node || !Context || !Context->IsLoaded()) return;
  auto* property = NodeCast<TProperty>(node);
  if (!property || dynamic_cast<TMultiSelectionMark*>(node)) return;
  if (SameText(node->GetName(), "unrolledheight")) return;
  TRecordingLock lock(*this);
  TRecordingLock redoLock(*redo_);

  const bool isElement = IsElementKind(node->GetKind());
  if (isElement ? (kind == TOMUndoInfo::ukValue || !NodeCast<TVElement>(node)) : kind != TOMUndoInfo::ukValue)
    return;
  ++Serial;
  redo_->ClearItems();

  std::string old = oldText;
  if (old.empty() && SameText(node->GetName(), "xmlvalue"))
    if (TBaseElement* owner = NearestElementOf(node->GetOwner()); owner && owner->GetElementType() == kRichText)
      old = kEmptyRichData;

  auto made = std::make_unique<TOMUndoInfo>();
  made->SetValue(old);
  made->Serial = Serial;
  made->Caption = node->GetName();
  made->Kind = static_cast<std::uint8_t>(kind);
  made->NodePath = UndoNodePath(node);
  if (isElement) {
    made->OwnerElementPath = made->NodePath;
  } else {
    auto* designerProperty = NodeCast<TVProperty>(node);
    TBaseElement* element = designerProperty ? designerProperty->GetDesignerElement() : nullptr;
    if (!element) element = NearestElementOf(node->GetOwner());
    made->OwnerElementPath = UndoNodePath(element);
  }
  auto* info = static_cast<TOMUndoInfo*>(Add(std::move(made)));
  if (!info) return;
  TOMUndoGroup* list = info->Owner();

  if (kind == TOMUndoInfo::ukMarkedDeleted && list) {
    // The destruction recorded just before is the same removal seen twice.
    auto* before = dynamic_cast<TOMUndoInfo*>(list->GetItem(info->IndexInOwner() - 1));
    if (before && before->Kind == TOMUndoInfo::ukDestroyed && before->NodePath == info->NodePath &&
        before->Caption == info->Caption)
      list->Delete(before);
  }
  if (kind == TOMUndoInfo::ukDestroyed) {
    info->SetValue(std::string());
    if (!static_cast<TVElement*>(node)->GetSource()) {
      if (list) list->Delete(info);
      return;
    }
    info->TakeSnapshot(node, Context->GetName());
  }
}

TUndoResult THistory::UndoItem(int index) {
  TOMUndoItem* item = GetItem(index);
  if (!item) return TUndoResult::Failed;
  TUndoResult result;
  {
    TRecordingLock lock(*this);
    TExecuting executing(*this);
    result = item->Execute(Context);
  }
  if (!UndoSucceeded(result)) {
    Delete(item);
    return result;
  }
  if (auto* group = dynamic_cast<TOMUndoGroup*>(item)) group->Forward = 0;
  item->SetOwner(redo_.get());
  return result;
}

TUndoResult THistory::Undo() {
  if (!CanUndo()) return TUndoResult::Failed;
  return UndoItem(Count() - 1);
}

TUndoResult THistory::UndoAll() {
  if (!CanUndo()) return TUndoResult::Failed;
  TRecordingLock lock(*this);
  TExecuting executing(*this);
  bool done = false, partial = false;
  while (CanUndo()) {
    const TUndoResult result = UndoItem(Count() - 1);
    if (result == TUndoResult::Failed) {
      if (!done) return result;
      GetEventHandler()->AddEvent("Undo stopped at a change that could not be taken back.", 3);
      return TUndoResult::Partial;
    }
    done = true;
    partial = partial || result == TUndoResult::Partial;
  }
  return partial ? TUndoResult::Partial : TUndoResult::Done;
}

TUndoResult THistory::Redo() {
  if (!CanRedo()) return TUndoResult::Failed;
  TOMUndoItem* item = redo_->GetItem(redo_->Count() - 1);
  TUndoResult result;
  {
    TRecordingLock lock(*this);
    TRecordingLock redoLock(*redo_);
    TExecuting executing(*redo_);
    result = item->Execute(Context);
  }
  if (!UndoSucceeded(result)) {
    redo_->ClearItems();
    return result;
  }
  if (auto* group = dynamic_cast<TOMUndoGroup*>(item)) group->Forward = 1;
  item->SetOwner(this);
  return result;
}

TUndoResult THistory::RedoAll() {
  bool done = false, partial = false;
  while (CanRedo()) {
    const TUndoResult result = Redo();
    if (result == TUndoResult::Failed) {
      if (!done) return result;
      GetEventHandler()->AddEvent("Redo stopped at a change that could not be made again.", 3);
      return TUndoResult::Partial;
    }
    done = true;
    partial = partial || result == TUndoResult::Partial;
  }
  if (!done) return TUndoResult::Failed;
  return partial ? TUndoResult::Partial : TUndoResult::Done;
}

void THistory::Clear() {
  ClearItems();
  redo_->ClearItems();
  Serial = 0;
}

}  // namespace qx
