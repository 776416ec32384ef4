#pragma once
// The element-definition cache, the small factories that make object-model
// nodes for the readers, the lookups of a kind's definition, and the JDBC
// driver list that is read when the built-in definitions are loaded.

#include <array>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "model/node.h"

namespace qx {

class TAttribute;
class TBaseElement;
class TOMDef;
class TProperty;

// --- the cache -----------------------------------------------------------------------
// Library definitions by file name, and the pinned base definition of every
// element type under "\cpn\<type>.qxel". The cache never reads a file: the
// element reader looks a file up, reads it on a miss and adds the result.
// Elements leave the cache through DeleteAndFree, Purge and the end of the
// program; one freed any other way takes its own entry out.

class TLibCash {
public:
  TLibCash() = default;
  TLibCash(const TLibCash&) = delete;
  TLibCash& operator=(const TLibCash&) = delete;

  // Nil raises EOMInternalError "Null element can not be added to cache.". A
  // key already present keeps its first element (the index of that entry is
  // answered); the element gets the definition mark either way.
  int Add(const std::string& key, TBaseElement* element);
  // The last entry whose key is the same path; nil when none.
  TBaseElement* Find(const std::string& key) const;
  // Find of the standard definition file of a kind, remembered until the entries change.
  TBaseElement* FindStandard(int elementType) const;
  int Count() const { return static_cast<int>(entries_.size()); }
  int IndexOfObject(const TBaseElement* element) const;
  const std::string& KeyAt(int index) const { return entries_.at(index).first; }
  TBaseElement* ElementAt(int index) const { return entries_.at(index).second; }
  // Takes the element's entry out and clears its mark; false for nil or an element not cached.
  bool Remove(TBaseElement* element);
  // Takes entry Index out without freeing its element; false outside 0..Count-1.
  bool Delete(int index);
  // Takes entry Index out and frees its element, unless that is going away or has an owner.
  bool DeleteAndFree(int index);
  // What the designer's element insertion loads is recorded from here on.
  void BeginRecording();
  void EndRecording();
  int RecordedCount() const { return recorded_ ? static_cast<int>(recorded_->size()) : 0; }
  // Frees every definition that is not pinned; an owned one goes with its
  // outermost element owner.
  void Purge();

  // Set and cleared by the caller around an insertion.
  bool Recording = false;

private:
  using Entry = std::pair<std::string, TBaseElement*>;
  void DropRecorded(const TBaseElement* element);
  bool PurgeElement(TBaseElement* element);

  // Every element read asks for the standard definition of its kind.
  static constexpr int kStandardSlots = 64;
  void ForgetStandard() { standardKnown_.fill(false); }

  std::vector<Entry> entries_;  // sorted by key without regard to case
  mutable std::array<TBaseElement*, kStandardSlots> standard_{};
  mutable std::array<bool, kStandardSlots> standardKnown_{};
  std::unique_ptr<std::vector<Entry>> recorded_;
};

// The program's cache; nil before CreateDefinitionCache and after FreeDefinitionCache.
TLibCash* LibCash();
TLibCash& CreateDefinitionCache();
// Frees the entries one by one (an entry whose freeing fails is dropped
// unfreed), then the cache.
void FreeDefinitionCache();

// The cached standard definition of a kind ("\cpn\" + kind name + ".qxel"); nil when none.
TBaseElement* StandardDefinition(int elementType);

// --- node factories for the readers ------------------------------------------------------

// Kinds 5 to 30 give an element, 2 and 3 a page; 0 raises EOMInternalError
// "A specific element type is required.", 1, 4 and anything above 30
// "Unrecognized element type.". The element's type is set to Kind.
NodePtr<TBaseElement> CreateElementOfKind(int kind);
NodePtr<TBaseElement> NewOMElement(const std::string& name, int kind);
NodePtr<TAttribute> NewOMAttribute(const std::string& name, const std::string& value);
NodePtr<TProperty> NewOMProperty(const std::string& name, const std::string& value, int type);

// Pages are made by the factory the page classes install; without one a page
// kind gives a plain element of that type.
using TPageElementFactory = std::function<NodePtr<TBaseElement>()>;
void SetPageElementFactory(TPageElementFactory factory);

// --- a kind's definitions in ElementDefinitions --------------------------------------------

// ".<kind name>"; nil for a kind without a name or a definition.
TOMDef* GetKindDefinition(int kind);
// ".<kind name>" then "." + each name in order.
TOMDef* GetDefinitionByPath(int kind, std::initializer_list<std::string> names);
// ".<kind name>" + SubPath (which begins with ".", as ".rect.width").
TOMDef* GetSubDefinition(int kind, const std::string& subPath);

// --- JDBC driver list ------------------------------------------------------------------
// "conf\jdbcdrivers.xml": the driver classes and URL patterns that wizards
// offer. Each list is a comma-separated text.

std::string JdbcDriverClasses();
std::string JdbcDriverUrls();
// The message of the last parse error; empty when the last read had none.
std::string JdbcDriversError();

// Reads the first driver list found: "conf\jdbcdrivers.xml" beside the
// program, else (once the path organizer exists) in the library folder, else
// in the install folder. Without a file the lists keep what an earlier read
// left. Answers JdbcDriversError; a bad file never raises.
std::string ReadJdbcDrivers();

}  // namespace qx
