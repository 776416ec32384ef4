/*
 * Holds the program's one cache of library definitions and offers the helpers that create nodes,
 * look up a kind's definitions and read the JDBC driver list. The cache exists from
 * CreateDefinitionCache to FreeDefinitionCache; outside that span LibCash answers null and
 * StandardDefinition finds nothing. Its entries are plain pointers sorted by key without regard to
 * case, and every change to them must also call ForgetStandard. Remove and Delete only let go of
 * an element, while DeleteAndFree and the purge can destroy it. The driver lists are separate
 * shared state, filled by ReadJdbcDrivers.
 */
#include "model/libcash.h"

#include <QFileInfo>
#include <algorithm>

#include "foundation/eventlog.h"
#include "foundation/nativepath.h"
#include "foundation/pathfuncs.h"
#include "foundation/pathorganizer.h"
#include "foundation/qtstring.h"
#include "foundation/settings.h"
#include "foundation/strutils.h"
#include "foundation/vocabulary.h"
#include "model/element.h"
#include "model/objectmodel.h"
#include "model/qxaxparser.h"

namespace qx {

// --- the cache ----------------------------------------------------------------------------

namespace {

// The cache lives to the end of the program, when its definitions are freed.
struct TCacheHolder {
  std::unique_ptr<TLibCash> cache;
  // The destructor body runs before the member is destroyed, so the definitions are freed while
  // the cache still exists.
  ~TCacheHolder() { FreeDefinitionCache(); }
};

std::unique_ptr<TLibCash>& CacheSlot() {
  static TCacheHolder holder;
  return holder.cache;
}

TPageElementFactory& PageFactory() {
  static TPageElementFactory factory;
  return factory;
}

// The order of the entries. Add relies on it for its binary search, so nothing may be inserted by
// another rule.
bool KeyLess(const std::string& a, const std::string& b) {
  return LowerCase(a) < LowerCase(b);
}

// -1 when the element or a child that is not going away is pinned.
int EffectiveRefCount(const TBaseElement* e) {
  if (e->GetRefCount() == -1) return -1;
  int count = e->GetRefCount();
  for (int i = 0; i < e->Children().Count(); ++i) {
    const TBaseElement* child = e->Children().GetElement(i);
    if (!child || child->IsGoingAway()) continue;
    const int c = EffectiveRefCount(child);
    if (c == -1) return -1;
    // Without a pinned element the largest count in the tree is the answer: an element with 2 and
    // children with 0 and 5 gives 5.
    count = std::max(count, c);
  }
  return count;
}

}  // namespace

TLibCash* LibCash() {
  return CacheSlot().get();
}

TLibCash& CreateDefinitionCache() {
  // A second call returns the existing cache with its entries.
  if (!CacheSlot()) CacheSlot() = std::make_unique<TLibCash>();
  return *CacheSlot();
}

void FreeDefinitionCache() {
  TLibCash* cache = LibCash();
  if (!cache) return;
  // The count taken at the start limits the number of rounds, so an entry that can't be removed
  // doesn't keep the loop running forever.
  const int count = cache->Count();
  for (int i = 0; i < count && cache->Count() > 0; ++i) {
    try {
      cache->DeleteAndFree(0);
    } catch (const std::exception& e) {
      GetEventHandler()->AddEvent(Format("A cached definition could not be freed: %s", e.what()), 1);
      try {
        cache->Delete(0);
      } catch (...) {
      }
    }
  }
  CacheSlot().reset();
}

TBaseElement* StandardDefinition(int elementType) {
  TLibCash* cache = LibCash();
  return cache ? cache->FindStandard(elementType) : nullptr;
}

// Remembers the answer per element type. Misses are remembered too, which is why a separate flag
// is kept: a null pointer alone could not tell "not found" from "not looked up yet".
TBaseElement* TLibCash::FindStandard(int elementType) const {
  const auto find = [this, elementType]() -> TBaseElement* {
    return ElementKindName(elementType).empty() ? nullptr : Find(StandardDefinitionFile(elementType));
  };
  // Types outside the slots are looked up anew on each call, which also keeps the index within the
  // arrays.
  if (elementType < 0 || elementType >= kStandardSlots) return find();
  if (!standardKnown_[elementType]) {
    standard_[elementType] = find();
    standardKnown_[elementType] = true;
  }
  return standard_[elementType];
}

// If the key is already present, differing at most in case, the first element stays and the index
// of its entry is returned. Otherwise the element goes in at its sorted place.
int TLibCash::Add(const std::string& key, TBaseElement* element) {
  if (!recorded_) recorded_ = std::make_unique<std::vector<Entry>>();
  if (!element) RaiseOMError<EOMInternalError>("Null element can not be added to cache.");
  auto at = std::lower_bound(entries_.begin(), entries_.end(), key,
                             [](const Entry& e, const std::string& k) { return KeyLess(e.first, k); });
  int index = static_cast<int>(at - entries_.begin());
  if (at == entries_.end() || KeyLess(key, at->first)) {
    entries_.insert(at, {key, element});
    // An answer remembered earlier, even a miss, may be wrong once this key exists.
    ForgetStandard();
  }
  element->SetDefinitionMark(true);
  if (Recording) recorded_->push_back({key, element});
  return index;
}

// Compares with SamePathText, not with the sort order, so it walks through the entries instead of
// using a binary search. It starts from the end, and the first match from there wins.
TBaseElement* TLibCash::Find(const std::string& key) const {
  for (int i = Count() - 1; i >= 0; --i)
    if (SamePathText(entries_[i].first, key)) return entries_[i].second;
  return nullptr;
}

int TLibCash::IndexOfObject(const TBaseElement* element) const {
  for (int i = 0; i < Count(); ++i)
    if (entries_[i].second == element) return i;
  return -1;
}

void TLibCash::DropRecorded(const TBaseElement* element) {
  // Takes out every record of the element, since Add may have recorded the same one more than
  // once.
  if (recorded_) std::erase_if(*recorded_, [element](const Entry& e) { return e.second == element; });
}

// Takes out the first entry that holds the element and leaves the element alive for the caller.
bool TLibCash::Remove(TBaseElement* element) {
  const int index = element ? IndexOfObject(element) : -1;
  if (index < 0) return false;
  entries_.erase(entries_.begin() + index);
  ForgetStandard();
  DropRecorded(element);
  element->SetDefinitionMark(false);
  return true;
}

bool TLibCash::Delete(int index) {
  if (index < 0 || index >= Count()) return false;
  TBaseElement* element = entries_[index].second;
  entries_.erase(entries_.begin() + index);
  ForgetStandard();
  DropRecorded(element);
  if (element) element->SetDefinitionMark(false);
  return true;
}

bool TLibCash::DeleteAndFree(int index) {
  if (index < 0 || index >= Count()) return false;
  TBaseElement* element = entries_[index].second;
  entries_.erase(entries_.begin() + index);
  ForgetStandard();
  if (!element) return true;
  element->SetDefinitionMark(false);
  // An element with an owner is freed by that owner, and one already going away must not be freed
  // a second time.
  if (!element->IsGoingAway() && !element->GetOwner()) TOMNode::Free(element);
  return true;
}

void TLibCash::BeginRecording() {
  recorded_ = std::make_unique<std::vector<Entry>>();
}

void TLibCash::EndRecording() {
  recorded_.reset();
}

// Climbs to the topmost owner and frees the whole tree from there. True means the element is gone
// or already on its way out; false means that a pinned element or an owner of another node type
// keeps it.
bool TLibCash::PurgeElement(TBaseElement* e) {
  if (!e) return true;
  if (e->IsReleasing() || e->IsDestroying()) return true;
  // The count covers the children too, and the check is repeated for each owner, so one pinned
  // element anywhere in the tree keeps all of it.
  if (EffectiveRefCount(e) == -1) return false;
  if (TOMNode* owner = e->GetOwner()) {
    auto* o = NodeCast<TBaseElement>(owner);
    if (!o) return false;
    const bool freed = PurgeElement(o);
    // Only the address is compared: the owner may be gone by now.
    if (freed)
      if (const int index = IndexOfObject(o); index >= 0) Delete(index);
    return freed;
  }
  // The entry has to go first, because Delete still clears the definition mark on the element.
  if (const int index = IndexOfObject(e); index >= 0) Delete(index);
  TOMNode::Free(e);
  return true;
}

void TLibCash::Purge() {
  int i = 0;
  while (i < Count()) {
    const int before = Count();
    try {
      TBaseElement* e = entries_[i].second;
      if (!e) {
        Delete(i);
        if (Count() == before) ++i;
        continue;
      }
      // After a removal the next entry has moved to position i, so i stays. It advances when the
      // entry was kept, or when the count did not change, which would otherwise repeat the same
      // entry forever.
      if (!PurgeElement(e) || Count() == before) ++i;
    } catch (const std::exception& ex) {
      GetEventHandler()->AddEvent(Format("A cached definition could not be purged: %s", ex.what()), 1);
      ++i;
    }
  }
}

// --- node factories ------------------------------------------------------------------------

void SetPageElementFactory(TPageElementFactory factory) {
  PageFactory() = std::move(factory);
}

NodePtr<TBaseElement> CreateElementOfKind(int kind) {
  // Tested before the range check, which would also reject 0 but with the less specific message.
  if (kind == 0) RaiseOMError<EOMInternalError>("A specific element type is required.");
  if (kind < 2 || kind == 4 || kind > 30) RaiseOMError<EOMInternalError>("Unrecognized element type.");
  NodePtr<TBaseElement> element;
  // Kinds 2 and 3 come from the registered factory; without one, or when it returns null, a plain
  // element is used instead.
  if ((kind == 2 || kind == 3) && PageFactory()) element = PageFactory()();
  if (!element) element = MakeNode<TBaseElement>();
  element->SetElementType(kind);
  return element;
}

NodePtr<TBaseElement> NewOMElement(const std::string& name, int kind) {
  NodePtr<TBaseElement> element = CreateElementOfKind(kind);
  element->SetName(name);
  return element;
}

NodePtr<TAttribute> NewOMAttribute(const std::string& name, const std::string& value) {
  NodePtr<TAttribute> attribute = MakeNode<TAttribute>();
  attribute->SetName(name);
  attribute->SetValue(value);
  return attribute;
}

NodePtr<TProperty> NewOMProperty(const std::string& name, const std::string& value, int type) {
  NodePtr<TProperty> property = MakeNode<TProperty>();
  property->SetName(name);
  // The type is stored in eight bits, so it has to lie between 0 and 255.
  property->SetValueType(static_cast<std::uint8_t>(type));
  property->SetValue(value);
  return property;
}

// --- definitions of a kind ------------------------------------------------------------------

TOMDef* GetKindDefinition(int kind) {
  TObjectModel* model = ElementDefinitions();
  return model ? model->FindDefinition("." + ElementKindName(kind)) : nullptr;
}

// Joins the names into a dotted path: kind "button" with "rect" and "left" looks up
// ".button.rect.left".
TOMDef* GetDefinitionByPath(int kind, std::initializer_list<std::string> names) {
  TObjectModel* model = ElementDefinitions();
  if (!model) return nullptr;
  std::string path = "." + ElementKindName(kind);
  for (const std::string& name : names) path += "." + name;
  return model->FindDefinition(path);
}

// The sub-path brings its own leading dot, as in ".rect".
TOMDef* GetSubDefinition(int kind, const std::string& subPath) {
  TObjectModel* model = ElementDefinitions();
  return model ? model->FindDefinition("." + ElementKindName(kind) + subPath) : nullptr;
}

// --- JDBC driver list ------------------------------------------------------------------

namespace {

struct TJdbcLists {
  std::string Classes;
  std::string Urls;
  std::string Error;
};

TJdbcLists& Jdbc() {
  static TJdbcLists lists;
  return lists;
}

bool FileExists(const std::string& path) {
  return QFileInfo(ToQString(ToNativePath(path))).isFile();
}

// The search goes on behind the inserted text, so a replacement that contains the searched text is
// not replaced again. The searched text must not be empty.
std::string ReplaceAll(std::string text, const std::string& what, const std::string& with) {
  for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + with.size()))
    text.replace(at, what.size(), with);
  return text;
}

void AppendItem(std::string& list, const std::string& item) {
  if (!list.empty()) list += ',';
  list += item;
}

// The reader of the driver list: the text of every "class" and "dburl"
// element, wherever it stands.
class TJdbcDriversParser {
public:
  void Parse(const std::string& fileName) {
    TJdbcLists& lists = Jdbc();
    parser_.OnEndElementData = [&lists](const std::string& name, const std::string& characters, bool,
                                        const std::string&, const std::string&) {
      if (name == "dburl") {
        // The patterns hold placeholders in angle brackets; they are shown inside markup.
        std::string url = Trim(characters);
        url = ReplaceAll(url, "<", "&lt;");
        url = ReplaceAll(url, ">", "&gt;");
        AppendItem(lists.Urls, url);
      } else if (name == "class") {
        AppendItem(lists.Classes, Trim(characters));
      }
    };
    // Keeps the message and line for JdbcDriversError; a later error overwrites an earlier one.
    parser_.OnError = [&lists](const ESAXError& e) {
      lists.Error = e.Message() + ". " + "Line" + ": " + std::to_string(e.Line);
    };
    parser_.ParseFile(fileName);
  }

private:
  TQXAXParser parser_;
};

// The first existing file wins: program folder, then library folder, then installation folder. The
// last two need the path organizer, so its existence is checked before it is used.
std::string FindJdbcDriversFile() {
  const std::string name = "conf\\jdbcdrivers.xml";
  std::string candidate = GetProgramFolder() + name;
  if (FileExists(candidate)) return candidate;
  if (!PathOrganizerExists()) return "";
  candidate = PathOrganizer().GetLibraryDir() + name;
  if (FileExists(candidate)) return candidate;
  candidate = PathOrganizer().InstallDir() + name;
  if (FileExists(candidate)) return candidate;
  return "";
}

}  // namespace

std::string JdbcDriverClasses() {
  return Jdbc().Classes;
}
std::string JdbcDriverUrls() {
  return Jdbc().Urls;
}
std::string JdbcDriversError() {
  return Jdbc().Error;
}

std::string ReadJdbcDrivers() {
  TJdbcLists& lists = Jdbc();
  std::string fileName;
  try {
    fileName = FindJdbcDriversFile();
  } catch (const std::exception& e) {
    GetEventHandler()->AddEvent(Format("The JDBC driver list could not be looked for: %s", e.what()), 1);
  }
  // Without a file, the lists and the error of an earlier reading stay as they are.
  if (fileName.empty()) return lists.Error;
  // Emptied before parsing, because the parser appends and a second reading would otherwise list
  // every driver twice.
  lists = TJdbcLists();
  try {
    TJdbcDriversParser().Parse(fileName);
  } catch (const std::exception& e) {
    // A broken driver list must not keep the studio from starting.
    GetEventHandler()->AddEvent(
        Format("The JDBC driver list \"%s\" could not be read: %s", ToDisplayPath(fileName), e.what()), 1);
  }
  return lists.Error;
}

}  // namespace qx
