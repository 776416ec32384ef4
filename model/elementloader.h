#pragma once
// The reader of the element file format: pages (.qxpa), site templates
// (.qxst), data-source pages (.qxdp), library elements and components
// (.qxel), and the undo snapshots of a page (from a stream).
//
// Every element is read against its base: a library element against its
// library file, a page against its base page, a child either against the
// standard definition of its kind or against the element of the same name or
// id in its owner's base. Properties are matched with ElementDefinitions;
// one without a definition stays in memory, hidden and temporary, and is
// never written back. Library files are cached by the definition cache and
// read again only when their file is newer.
//
// Nothing is raised for a problem of the file: it goes to the event log with
// " File "<name>" Line "<n>"." appended, the offending subtree is skipped and
// the rest is read. The caller tests the event log: above 2 the load failed.

#include <cstddef>
#include <cstdint>
#include <exception>
#include <functional>
#include <iterator>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "model/element.h"

class QIODevice;

namespace qx {

class TOMDef;
class TPropConvDef;
class TQXAXParser;
class TESAXAttributes;

// What the layers above give the reader.
struct TElementLoaderServices {
  // The page model that the designer has active; nil when none.
  std::function<TBaseElement*()> ActivePage;
  // The wizard of a "w:" element: gives the element's XML text, or false when
  // the user cancelled. Without one a wizard element is not read.
  std::function<bool(const std::string& fileName, const std::string& elementName, std::string& xml)> RunWizard;
};
void SetElementLoaderServices(TElementLoaderServices services);
const TElementLoaderServices& ElementLoaderServices();

// Makes TEPage::LoadFromFile read its file through this reader.
void InstallElementLoader();

// Old property tags and the names they are read as: buildbreaks, useqxexec, nodeencr.
std::string MapLegacyPropertyName(const std::string& tag);

// Deepest nesting of elements (panels in panels ...) a file may hold. A page of
// the studio nests a few dozen; attaching, notifying and saving walk the tree
// once per level, so a generated or hostile file deeper than this is cut there
// with an error instead of taking the studio down.
inline constexpr int kMaxElementDepth = 256;
// The same for property tags inside one element (sub-properties, list items):
// a page nests a handful, and each level makes the tag's definition path longer.
inline constexpr int kMaxPropertyDepth = 256;

class TElementLoader {
public:
  // Reads FileArgument ("[query?]path") into Root, or, for a nil Root, into an
  // element the reader makes (kind 0: the file's root element; other kinds:
  // an element of that kind). ExpectedKind 0 accepts any root element; 2 and
  // 3 are pages (3: a base page, read with Alternate set).
  TElementLoader(TElementLoader* parent, TBaseElement* root, int expectedKind, const std::string& fileArgument,
                 bool useCache, const std::string& variant, bool alternate);
  // The same for an undo snapshot: Wide reads UTF-16 with its byte-order mark;
  // Name names the snapshot in messages and becomes the root's file name.
  TElementLoader(QIODevice& stream, bool wide, bool useCache, const std::string& variant, const std::string& name,
                 int expectedKind, TBaseElement* root, TElementLoader* parent);
  ~TElementLoader();
  TElementLoader(const TElementLoader&) = delete;
  TElementLoader& operator=(const TElementLoader&) = delete;

  // The root given, a cached element, or the element made; nil when the load
  // failed and there was no root given.
  TBaseElement* Result() const { return result_; }
  // The element the reader made and did not cache; the caller owns it
  // afterwards. Nil otherwise.
  NodePtr<TBaseElement> TakeResult();
  // This read (nested reads included) logged an error.
  bool Failed() const { return failed_; }
  bool WizardCancelled() const { return wizardCancelled_; }
  // In the notation the caller used, resolved against the referring reader's file.
  const std::string& FileName() const { return fileName_; }
  // 100 without a format instruction; <?qxf version="1.3"?> gives 130.
  int Version() const { return version_; }
  TElementLoader* Parent() const { return parent_; }
  // The file read, as an absolute path; empty for a stream.
  const std::string& ResolvedFile() const { return resolved_; }
  // Its modification time in milliseconds since the epoch, as it was found
  // before the read; 0 when it was not found.
  std::int64_t FileTime() const { return fileTime_; }

private:
  using TAttrPairs = std::vector<std::pair<std::string, std::string>>;
  enum class TFrameKind { Skip, Base, Element, Elements, Property, ListItem };
  struct TListState {
    std::string Tag;  // the sub-property tag of the list; empty: no list
    std::string Delimiter;
    std::vector<std::string> Items;
    bool Align = false;
  };
  // What one open tag put on the stacks; its end takes exactly that off again.
  struct TFrame {
    TFrameKind Kind = TFrameKind::Skip;
    bool PushedPageScope = false;
    bool StartedList = false;   // the list state before it waits on savedLists_
    bool UnderElement = false;  // a property directly under its element
    TOMNode* Node = nullptr;
    TBaseElement* PageScope = nullptr;  // element frames: the element whose base scopes inherited lookups
    const TPropConvDef* Rule = nullptr;
    TProperty* Pending = nullptr;  // a property that a maintenance rule moved here
    TOMDef* Def = nullptr;
    TProperty* Template = nullptr;
    std::string Type;  // element frames: the kind name that property definitions are looked up under
    // Property frames: the definition path (".button.font.size"), the tags
    // from the element down within it from TagAt on ("font.size"), and the
    // property names from the element down where they differ from the tags.
    std::string DefPath;
    size_t TagAt = 0;
    std::string NamePath;
    // Frames opened by property tags since the innermost element, this one included.
    int PropertyDepth = 0;
    // Property frames, once known: the wildcard child definition ("x-x", a
    // template) of the property that the element's bases have at this tag path,
    // else at the nearest path above it; nil when none has one.
    bool WildcardKnown = false;
    TOMDef* Wildcard = nullptr;
    // As a new frame is, but the room of the texts (every field above).
    void Reset() {
      Kind = TFrameKind::Skip;
      PushedPageScope = StartedList = UnderElement = false;
      Node = nullptr;
      PageScope = nullptr;
      Rule = nullptr;
      Pending = nullptr;
      Def = nullptr;
      Template = nullptr;
      Type.clear();
      DefPath.clear();
      TagAt = 0;
      NamePath.clear();
      PropertyDepth = 0;
      WildcardKnown = false;
      Wildcard = nullptr;
    }
    std::string_view TagPath() const { return std::string_view(DefPath).substr(TagAt); }
    std::string_view NamePathOrTags() const { return NamePath.empty() ? TagPath() : std::string_view(NamePath); }
  };
  // The open frames. A frame taken off keeps its place, and its texts their
  // room, for the next one: a page pushes and pops one for every tag.
  class TFrameStack {
  public:
    // A frame as a new one is, on top.
    TFrame& Push() {
      if (size_ == slots_.size()) {
        slots_.emplace_back();
        return slots_[size_++];
      }
      TFrame& frame = slots_[size_++];
      frame.Reset();
      return frame;
    }
    void Pop() { --size_; }
    size_t size() const { return size_; }
    bool empty() const { return size_ == 0; }
    TFrame& operator[](size_t index) { return slots_[index]; }
    TFrame& back() { return slots_[size_ - 1]; }
    const TFrame& back() const { return slots_[size_ - 1]; }
    TFrame& front() { return slots_.front(); }
    std::vector<TFrame>::iterator begin() { return slots_.begin(); }
    std::vector<TFrame>::iterator end() { return slots_.begin() + static_cast<std::ptrdiff_t>(size_); }
    std::vector<TFrame>::const_iterator begin() const { return slots_.begin(); }
    std::vector<TFrame>::const_iterator end() const { return slots_.begin() + static_cast<std::ptrdiff_t>(size_); }
    auto rbegin() { return std::make_reverse_iterator(end()); }
    auto rend() { return std::make_reverse_iterator(begin()); }
    auto rbegin() const { return std::make_reverse_iterator(end()); }
    auto rend() const { return std::make_reverse_iterator(begin()); }

  private:
    std::vector<TFrame> slots_;
    size_t size_ = 0;
  };

  void Init(TElementLoader* parent, TBaseElement* root, int expectedKind, bool useCache, const std::string& variant,
            bool alternate);
  bool Prepare(const std::string& path);
  void SetUpParser();
  void PushRoot();
  void Finish();
  bool ActivePageIsConfigPage() const;

  // Tag may be changed on the way (an old property name read as its new one).
  void StartElement(std::string& tag, TESAXAttributes& attributes, bool& accumulate, std::string& jumpStart,
                    std::string& jumpEnd);
  void EndElement(const std::string& tag, const std::string& characters, bool accumulated, const std::string& cdata,
                  const std::string& comment);
  void ProcessingInstruction(const std::string& target, const std::string& data);

  void StartElementTag(const std::string& tag, const TAttrPairs& attrs);
  // Kind: the element kind that the tag names.
  void StartNewElement(const std::string& tag, int kind, const TAttrPairs& attrs, TOMDef* def, std::uint32_t id);
  void StartInheritedElement(const std::string& tag, const TAttrPairs& attrs, TBaseElement* inherited,
                             std::uint32_t id);
  void StartPropertyTag(std::string& tag, const TAttrPairs& attrs, bool& accumulate, std::string& jumpStart,
                        std::string& jumpEnd);
  void PushElementFrame(TBaseElement* element, const std::string& type, TOMDef* def);
  // Takes the text of DefPath and leaves another in its place.
  void PushPropertyFrame(TProperty* prop, std::string& defPath, size_t tagAt, std::string namePath, TOMDef* def,
                         TProperty* templ, const TPropConvDef* rule, bool underElement);
  // The wildcard of the property frame at Index (TFrame::Wildcard), worked out
  // once per frame, each along the element's bases at its own tag path.
  TOMDef* InheritedWildcard(size_t index, const TBaseElement* element);
  void AttachPageBase(TBaseElement* page, const std::string& basedOn);
  void AttachComponentBase(TBaseElement* element, const std::string& basedOn);
  // A base read by a nested reader and held by the cache; nil when it could not be read.
  TBaseElement* LoadBase(const std::string& file, int kind, const std::string& variant, bool alternate);
  // The value the text of a property's tag gives, into Value.
  void ValueOf(TProperty* prop, TOMDef* def, const std::string& characters, const std::string& cdata,
               const std::string& comment, std::string& value) const;
  void EndProperty(TFrame& frame, const std::string& tag, TProperty* prop, const std::string& characters,
                   bool accumulated, const std::string& cdata, const std::string& comment);

  // "File "<name>" Line "<n>"." of the position being read; the referring
  // reader's before this one reads.
  std::string Position() const;
  void Log(const std::string& message, int level);
  void LogException(const std::exception& e);
  void PushSkip();
  TOMNode* Top() const;
  TBaseElement* CurrentElement() const;
  TBaseElement* CurrentPageScope() const;
  TFrame* InnermostElementFrame();

  TBaseElement* rootGiven_ = nullptr;
  TBaseElement* result_ = nullptr;
  NodePtr<TBaseElement> created_;
  // A cached element older than its file; replaced when the file reads well.
  TBaseElement* stale_ = nullptr;
  bool fromStream_ = false;
  std::string fileName_;
  std::string key_;
  std::string resolved_;
  std::int64_t fileTime_ = 0;
  std::unique_ptr<TQXAXParser> parser_;
  int expectedKind_ = 0;
  TFrameStack frames_;
  // Where the definition path of the next property is built.
  std::string pathText_;
  // Where the value of the property that ends is made.
  std::string valueText_;
  // The start tag being read: its name and attributes, kept from tag to tag.
  std::string tag_;
  TAttrPairs tagAttrs_;
  TListState list_;
  // The list states that the open list properties interrupted, innermost last.
  std::vector<TListState> savedLists_;
  bool useCache_ = false;
  bool rulesConversion_ = false;
  int version_ = 100;
  std::string restrRules_;
  std::string variant_;
  std::string query_;
  bool alternate_ = false;
  TElementLoader* parent_ = nullptr;
  bool elementExpected_ = true;
  bool rootDone_ = false;
  bool wizardCancelled_ = false;
  bool failed_ = false;
  int firstEvent_ = 0;
  // Elements made to restore the nesting of an inherited element found by id.
  std::set<const TBaseElement*> placeholders_;
  NodePtr<TBaseElement> scratchBase_;
};

}  // namespace qx
