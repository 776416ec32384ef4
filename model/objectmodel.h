#pragma once
// Definition documents ("OM-XML"): an XML tree that mirrors the elements and
// properties of a described file, whose attributes state the rules of each
// node (allowed and required attributes, type, caption, default, ...). A
// document is loaded into a tree of TOMDef nodes and a TObjectModel that finds
// a node by its dotted path (".page.rect.width"); the file readers validate
// and complete what they read against it.

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

namespace qx {

class TProperty;
struct TPropDefPart;  // made by the page model's property descriptors

// What the readers ask of a definition for nearly every node they read.
struct TOMDefTraits {
  int TypeCode = 0;           // the trimmed "type" as a property type code
  bool Template = false;      // the trimmed "istemplate" is "true", ignoring case
  bool TemplateAsIs = false;  // the same without trimming
  bool Accumulate = false;    // trimmed "accumulate", "align" and "onload" are "true"
  bool Align = false;
  bool OnLoad = false;
  std::string NameFrom;     // trimmed
  std::string ValueFrom;    // trimmed
  std::string SubPropName;  // trimmed
  std::string JumpStart;    // the rest as they stand
  std::string JumpEnd;
  std::string ValueType;
  std::string SaveIndents;
  std::string Dlm;
  std::string Attrs;     // the allowed attributes, a comma list
  std::string ReqAttrs;  // the required ones
  // The indices of the attributes that "attrs" allows, in document order: the
  // defaults a property of this definition receives. Empty without "attrs".
  std::vector<int> DefaultAttributes;
  // The names of the "attrs" list, sorted.
  std::vector<std::string> AllowedNames;
  // The name lists of "reqattrs": its parenthesised groups, or the whole list
  // as one; a property has the required attributes when it has every name of
  // one of them.
  std::vector<std::vector<std::string>> RequiredGroups;
};

class TOMDef {
public:
  // Does not link itself into the parent; AddChild does.
  TOMDef(TOMDef* parent, std::string name);
  // Leaves the parent's child list first, then frees the children, last first.
  ~TOMDef();
  TOMDef(const TOMDef&) = delete;
  TOMDef& operator=(const TOMDef&) = delete;

  TOMDef* AddChild(const std::string& name);
  void AddAttribute(const std::string& name, const std::string& value);
  // Lookups by name ignore case; "" when absent.
  std::string GetAttribute(std::string_view name) const;
  std::string GetDefault() const { return GetAttribute("default"); }
  int IndexOfAttribute(std::string_view name) const;
  int GetAttributeCount() const { return static_cast<int>(attributes_.size()); }
  const std::string& GetAttributeName(int index) const { return attributes_.at(index).first; }
  const std::string& GetAttributeValue(int index) const { return attributes_.at(index).second; }

  TOMDef* Parent() const { return parent_; }
  const std::string& GetName() const { return name_; }
  int GetChildCount() const { return static_cast<int>(children_.size()); }
  TOMDef* GetChild(int index) const { return children_.at(index).get(); }
  // The first child of exactly this name (case-sensitive), or nullptr.
  TOMDef* FindChild(std::string_view name) const;

  // What the property descriptors read from these attributes, worked out once
  // per definition; dropped whenever an attribute is added.
  const std::shared_ptr<const TPropDefPart>& PropDefPart() const { return propDefPart_; }
  void SetPropDefPart(std::shared_ptr<const TPropDefPart> part) const { propDefPart_ = std::move(part); }
  // Worked out once; dropped whenever an attribute is added.
  const TOMDefTraits& Traits() const { return traits_ ? *traits_ : MakeTraits(); }
  const std::vector<int>& DefaultAttributes() const { return Traits().DefaultAttributes; }
  // Whether the name stands in the "attrs" list, as a whole entry between commas.
  bool AllowsAttribute(std::string_view name) const;

private:
  const TOMDefTraits& MakeTraits() const;

  TOMDef* parent_;
  std::string name_;
  std::vector<std::pair<std::string, std::string>> attributes_;  // in document order
  std::vector<std::unique_ptr<TOMDef>> children_;
  mutable std::shared_ptr<const TPropDefPart> propDefPart_;
  mutable std::unique_ptr<TOMDefTraits> traits_;
};

// The result of an attribute check.
class TRC {
public:
  TRC(int code, std::string message) : Code(code), Message(std::move(message)) {}
  int Code;
  std::string Message;
};
constexpr int RC_INVALID_ATTRIBUTE = 0;
constexpr int RC_MISSING_ATTRIBUTES = 2;
constexpr int RC_NO_DEFINITION = 5;

// Maps dotted paths to definitions; does not own them (the tree's root does).
class TObjectModel {
public:
  // Keys ignore case; a key registered twice keeps its first definition.
  void AddDefinition(const std::string& key, TOMDef* def);
  // The definition of a path, following the user-defined ("usrdefprops",
  // "anysp" -> ".x-x") and recursive rules of the definitions on the way; nullptr
  // when there is none. Never raises.
  TOMDef* FindDefinition(std::string_view path) const;
  int Count() const { return static_cast<int>(keys_.size()); }

  // Nil when the property's attributes pass: each one allowed by "attrs", the
  // "reqattrs" list (or one of its parenthesised groups) complete. Otherwise
  // code 0 for the first attribute not allowed, 2 for missing required ones,
  // 5 without a definition.
  static std::unique_ptr<TRC> CheckAttributes(const TProperty* property, const TOMDef* def);
  // The same check for a property that would hold attributes of these names,
  // each name once, in the order given.
  static std::unique_ptr<TRC> CheckAttributeNames(const std::vector<std::string_view>& names, const TOMDef* def);
  // Adds the definition's attributes that "attrs" allows and the property
  // lacks, as new attributes with the definition's values; while the base
  // definitions are built, "caption" always. A definition without "attrs"
  // gives nothing.
  static void ApplyDefaultAttributes(TProperty* property, const TOMDef* def);

private:
  struct TPathHash {
    using is_transparent = void;
    size_t operator()(std::string_view s) const { return std::hash<std::string_view>()(s); }
  };
  static constexpr size_t kMaxAnswers = 8192;

  TOMDef* find(std::string_view key) const;
  TOMDef* lookUp(std::string_view path) const;
  std::map<std::string, TOMDef*> keys_;  // by lower-cased key
  // What FindDefinition answered for a path as it was asked (nil too);
  // forgotten when a definition is added or any definition tree changes.
  mutable std::unordered_map<std::string, TOMDef*, TPathHash, std::equal_to<>> answers_;
  mutable std::uint64_t answersAt_ = 0;
};

// Reads a definition document into a model.
class TOMLoader {
public:
  // Root receives a fresh node "om" before the text is parsed, so that what a
  // failing load registered stays valid. A parse error raises EOMInternalError
  // "*FATAL ERROR WHEN PARSING "OM-XML". Line: %d Reason: %s".
  void Load(TObjectModel& model, std::string_view text, std::unique_ptr<TOMDef>& root);
};

// The five built-in documents and their global models.
enum class TDefinitionDocument { Element, Project, Site, Component, DataSource };
constexpr int kDefinitionDocumentCount = 5;
// "XML-ELEMENT", "XML-PROJECT", "XML-SITE", "XML-QXCOMP", "XML-DATASRC".
const char* DefinitionDocumentName(TDefinitionDocument doc);

// nullptr before the first LoadBaseDefinitions.
TObjectModel* Definitions(TDefinitionDocument doc);
TOMDef* DefinitionsRoot(TDefinitionDocument doc);
inline TObjectModel* ElementDefinitions() {
  return Definitions(TDefinitionDocument::Element);
}
inline TObjectModel* ProjectDefinitions() {
  return Definitions(TDefinitionDocument::Project);
}
inline TObjectModel* SiteDefinitions() {
  return Definitions(TDefinitionDocument::Site);
}
inline TObjectModel* ComponentDefinitions() {
  return Definitions(TDefinitionDocument::Component);
}
inline TObjectModel* DataSourceDefinitions() {
  return Definitions(TDefinitionDocument::DataSource);
}

// Set while the definition cache builds the base element definitions.
bool LoadingBaseDefinitions();
void SetLoadingBaseDefinitions(bool loading);

// What the layers above give the loading: the texts of the five documents and
// the step that runs first (reading the JDBC driver list).
struct TBaseDefinitionSources {
  std::function<std::string(TDefinitionDocument)> Text;
  std::function<void()> BeforeLoad;
};
void SetBaseDefinitionSources(TBaseDefinitionSources sources);

// Rebuilds the five models from their texts. Trees of earlier loads stay
// valid (nodes may still point at them) until the program ends. A model
// whose text is the one it was last loaded from is kept as it is: the path
// organizer asks for a rebuild each time it is bound to a project, which
// every build does, and the same text gives the same definitions. The first
// step runs every time. Any failure shows its message and halts the program.
void LoadBaseDefinitions();

}  // namespace qx
