/*
 * Reads the XML of pages, components and library elements into trees of TBaseElement and TProperty
 * nodes. A loader does its work in its constructor: Prepare settles the file name, stops recursion
 * and may answer from the library cache, otherwise the parser runs and its callbacks push and pop
 * frames_, one frame for each open tag. elementExpected_ says whether the next tag is read as an
 * element or as a property. A base named by "basedon" is read by a nested loader, linked through
 * parent_, and must end up in the cache to outlive it. Finish then decides whether the tree is
 * handed out and cached.
 */
#include "model/elementloader.h"

#include <sys/stat.h>

#include <QBuffer>
#include <QIODevice>
#include <algorithm>
#include <typeinfo>
#include <unordered_set>
#include <utility>

#include "foundation/eventlog.h"
#include "foundation/exceptions.h"
#include "foundation/format.h"
#include "foundation/nativepath.h"
#include "foundation/pathfuncs.h"
#include "foundation/pathorganizer.h"
#include "foundation/qtstring.h"
#include "foundation/strutils.h"
#include "foundation/uiservices.h"
#include "foundation/vocabulary.h"
#include "foundation/xmltext.h"
#include "model/dictionaries.h"
#include "model/libcash.h"
#include "model/libmaint.h"
#include "model/objectmodel.h"
#include "model/page.h"
#include "model/qxaxparser.h"
#include "model/varpool.h"

namespace qx {

using namespace std::string_view_literals;

namespace {

using TAttrPairs = std::vector<std::pair<std::string, std::string>>;

// The static is built on the first call, so the services exist, if empty, before anyone has set
// them; users test each function before calling it.
TElementLoaderServices& Services() {
  static TElementLoaderServices services;
  return services;
}

// Container types that may hold child elements in a file (a substring test).
constexpr std::string_view kContainerTypes = "page form panel condition condpanel";

// Takes the display path first and the line number second; every Format call with it passes them
// in that order.
constexpr const char* kPosition = "File \"%s\" Line \"%d\".";

// Old texts of the security components and what they are read as.
constexpr std::pair<const char*, const char*> kSecurityTexts[] = {
    {"vessar_security_userinfo^1", "vessar_security_userinfo_main"},
    {"vessar_security_userlist^1", "vessar_security_userlist_main"},
    {"vessar_security_rolelist^1", "vessar_security_rolelist_main"},
    {"vessar_security_checkpointlist^1", "vessar_security_checkpointlist_main"},
    {"vessar_security_details^1", "vessar_security_details_main"},
    {"vessar_security_activeusers^1", "vessar_security_activeusers_main"},
};

// Hexadecimal, 0 when missing or not a number.
std::uint32_t HexId(const std::string& text) {
  // Nine or more digits would not fit 32 bits and count as no id, the same as a blank text.
  const std::string t = Trim(text);
  if (t.empty() || t.size() > 8) return 0;
  std::uint32_t value = 0;
  for (char c : t) {
    int digit;
    if (c >= '0' && c <= '9')
      digit = c - '0';
    else if (c >= 'a' && c <= 'f')
      digit = c - 'a' + 10;
    else if (c >= 'A' && c <= 'F')
      digit = c - 'A' + 10;
    else
      return 0;
    // "1F" gives 1, then 1 * 16 + 15 = 31; upper and lower case digits count alike.
    value = value * 16 + static_cast<std::uint32_t>(digit);
  }
  return value;
}

// Blanks as Trim cuts them: the space and every control character.
bool IsBlankChar(char c) {
  // The cast keeps bytes from 0x80 up, as in UTF-8 letters, from turning negative where char is
  // signed and passing for blanks.
  return static_cast<unsigned char>(c) <= ' ';
}

bool IsBlank(std::string_view text) {
  for (const char c : text)
    if (!IsBlankChar(c)) return false;
  // An empty text counts as blank too.
  return true;
}

// What Trim leaves of a text, without a copy.
std::string_view TrimmedView(std::string_view text) {
  // The result points into the caller's text and must not outlive it, so it must not be taken from
  // a temporary that is then kept.
  size_t begin = 0, end = text.size();
  while (begin < end && IsBlankChar(text[begin])) ++begin;
  while (end > begin && IsBlankChar(text[end - 1])) --end;
  return text.substr(begin, end - begin);
}

// AttrRef hands this out by reference for a missing attribute, so it has to live as long as the
// program.
const std::string kNoText;
// Attribute names asked for every property read.
const std::string kValueTypeAttr = "valuetype";
const std::string kSaveIndentsAttr = "saveindents";

// Cuts as many characters off the end as the extension has, so a path without an extension comes
// back whole.
std::string WithoutExt(const std::string& path) {
  const std::string ext = ExtractFileExt(path);
  return path.substr(0, path.size() - ext.size());
}

// An empty path adds no leading dot: "" and "left" give "left", while "rect" and "left" give
// "rect.left".
std::string JoinPath(std::string_view path, std::string_view name) {
  std::string joined;
  if (path.empty()) return joined.assign(name);
  joined.reserve(path.size() + 1 + name.size());
  joined.append(path).append(".", 1).append(name);
  return joined;
}

// The definition path of a property: "." + type + "." + tag path.
std::string DefinitionPath(std::string_view type, std::string_view tagPath) {
  // "form" and "rect.left" give ".form.rect.left"; the 2 in the reserve is for the two dots.
  std::string path;
  path.reserve(type.size() + tagPath.size() + 2);
  path.append(".", 1).append(type).append(".", 1).append(tagPath);
  return path;
}

// The absolute path of a file name; empty when it names no place.
std::string AbsolutePath(const std::string& file) {
  if (file.empty()) return {};
  // A path with a drive is taken as it stands, without asking the resolver.
  if (PathHasDrive(file)) return file;
  try {
    std::string r = ResolveNotationPath(file, true);
    return r == "???" || !PathHasDrive(r) ? std::string() : r;
  } catch (const std::exception&) {
    // A failure while resolving looks to callers like an unknown place, so they have one case to
    // handle: the empty text.
    return {};
  }
}

// Whether an absolute path names a file, and its age: the modification time
// in milliseconds since the epoch, as the toolkit's file information gives
// it, 0 when nothing is there. One stat, where the toolkit would look twice
// and read the time zone to give milliseconds back: every page load asks
// both of its base page.
struct TFileLook {
  bool IsFile = false;
  std::int64_t Age = 0;
};

TFileLook LookAtFile(const std::string& absolute) {
  TFileLook look;
  struct stat st;
  // An empty path and a failing stat both give the untouched look: no file, age 0.
  if (absolute.empty() || ::stat(ToNativePath(absolute).c_str(), &st) != 0) return look;
  // A folder gets an age but is no file, so callers that need something to read must test IsFile
  // and not Age.
  look.IsFile = S_ISREG(st.st_mode);
  // Whole seconds times 1000 plus the nanoseconds cut to milliseconds: 12 s and 345678901 ns give
  // 12345. The cast comes first so that the product is made in 64 bits.
  look.Age = static_cast<std::int64_t>(st.st_mtim.tv_sec) * 1000 + st.st_mtim.tv_nsec / 1000000;
  return look;
}

bool NotationFileExists(const std::string& file) {
  return LookAtFile(AbsolutePath(file)).IsFile;
}

// A null definition is no template, so results of FindElementDefinition can be passed in
// unchecked.
bool IsTemplateDef(const TOMDef* def) {
  return def && def->Traits().Template;
}

TOMDef* FindElementDefinition(const std::string& path) {
  TObjectModel* model = ElementDefinitions();
  return model ? model->FindDefinition(path) : nullptr;
}

// The first match wins. The reference points into attrs or to kNoText, so it holds as long as the
// list is left alone; a missing attribute and an empty one look the same here.
const std::string& AttrRef(const TAttrPairs& attrs, std::string_view name) {
  for (const auto& [n, v] : attrs)
    if (SameText(n, name)) return v;
  return kNoText;
}

std::string AttrValue(const TAttrPairs& attrs, std::string_view name) {
  return AttrRef(attrs, name);
}

// The attribute check of a definition for a property that would take these
// attributes (but those named in Skip), as a fresh property's attribute list
// would hold them: each name once. A blank name would be made unique there,
// so those few are checked on a property made for the purpose.
std::unique_ptr<TRC> CheckTagAttributes(const TAttrPairs& attrs, std::initializer_list<std::string_view> skip,
                                        TOMDef* def) {
  // The names are views into attrs, which must stay unchanged until the check is done.
  std::vector<std::string_view> names;
  names.reserve(attrs.size());
  // A tag has a handful of attributes; past that the names seen are looked up
  // in a set, so that a tag with very many costs no more per name.
  constexpr size_t kScanned = 16;
  std::unordered_set<std::string_view> seen;
  bool blank = false;
  for (const auto& a : attrs) {
    // Skipped names are compared exactly, not through SameText as in AttrRef.
    if (std::find(skip.begin(), skip.end(), a.first) != skip.end()) continue;
    if (IsBlank(a.first)) blank = true;
    if (names.size() < kScanned) {
      if (std::find(names.begin(), names.end(), a.first) == names.end()) names.push_back(a.first);
      continue;
    }
    // The set is filled from the names gathered so far when the first tag attribute past the
    // sixteenth distinct name arrives; from then on the set alone decides what is new.
    if (seen.empty()) seen.insert(names.begin(), names.end());
    if (seen.insert(a.first).second) names.push_back(a.first);
  }
  if (!blank) return TObjectModel::CheckAttributeNames(names, def);
  // This property is in no tree; it lives until the check returns.
  NodePtr<TProperty> scratch = MakeNode<TProperty>();
  for (const auto& [n, v] : attrs)
    if (std::find(skip.begin(), skip.end(), n) == skip.end()) scratch->Attributes().SetValue(n, v);
  return TObjectModel::CheckAttributes(scratch.get(), def);
}

// Tells a present but empty attribute from a missing one, which AttrRef cannot.
bool HasAttr(const TAttrPairs& attrs, std::string_view name) {
  for (const auto& a : attrs)
    if (SameText(a.first, name)) return true;
  return false;
}

// The property at a dotted name path along the element's base chain.
TProperty* FindInBaseChain(const TBaseElement* element, const std::string& path) {
  // The search starts at the base, not at the element itself, and the nearest base that has the
  // path wins.
  for (TBaseElement* b = element ? element->GetBase() : nullptr; b; b = b->GetBase())
    if (TProperty* p = b->FindByPath(path)) return p;
  return nullptr;
}

// The child definition "x-x" of a property's definition when it is a template:
// any sub-property may be defined below that property.
TOMDef* WildcardOf(const TProperty* property) {
  TOMDef* wildcard = property && property->GetDefinition() ? property->GetDefinition()->FindChild("x-x") : nullptr;
  return IsTemplateDef(wildcard) ? wildcard : nullptr;
}

TBaseElement* FindLiveInBases(const TBaseElement* container, const std::string& name) {
  // A tag without a name attribute arrives here with an empty name and must match no child.
  if (name.empty()) return nullptr;
  for (TBaseElement* b = container ? container->GetBase() : nullptr; b; b = b->GetBase())
    if (TBaseElement* e = b->Children().FindLive(name)) return e;
  return nullptr;
}

TBaseElement* FindByIdInBases(const TBaseElement* container, std::uint32_t id) {
  // A deleted child with the id does not end the search; the next base is asked.
  for (TBaseElement* b = container ? container->GetBase() : nullptr; b; b = b->GetBase())
    if (TBaseElement* e = b->Children().FindById(id); e && !e->IsDeleted()) return e;
  return nullptr;
}

// Goes down depth first and returns the first match. The root itself is not tested, and a deleted
// child hides everything below it.
TBaseElement* FindByIdDeep(TBaseElement* root, std::uint32_t id) {
  TElementList& children = root->Children();
  for (int i = 0; i < children.Count(); ++i) {
    TBaseElement* child = children.GetElement(i);
    if (!child || child->IsDeleted()) continue;
    if (child->GetIdNumber() == id) return child;
    if (TBaseElement* e = FindByIdDeep(child, id)) return e;
  }
  return nullptr;
}

// The first element along the chain that has a file of its own.
TBaseElement* NearestFileBase(const TBaseElement* element) {
  // The element's own file name does not count, just those of its bases.
  for (TBaseElement* b = element ? element->GetBase() : nullptr; b; b = b->GetBase())
    if (!Trim(b->GetFileName()).empty()) return b;
  return nullptr;
}

std::string PathOf(const TBaseElement* element) {
  return element ? element->GetElementPath("") : std::string();
}

// A file directly in the project folder.
bool LiesInProjectFolder(const std::string& file) {
  const std::string folder = ExtractFilePath(file);
  // The notation ":\" counts as the project folder at once; other folders are compared with the
  // organizer's, if there is one.
  return folder == ":\\" || (PathOrganizerExists() && SamePathText(folder, PathOrganizer().ProjectDir()));
}

// The site template of a site folder: the file named after the folder, ".qxst", inside it.
std::string SiteTemplateOf(const std::string& folder) {
  return folder + "\\" + ExtractFileName(folder) + ".qxst";
}

std::string StripLeadingBlanks(const std::string& text) {
  std::string out;
  out.reserve(text.size());
  // Stays true through a run of blanks, so a whole indent goes while blanks inside a line stay: "
  // a b", line feed, tab, "c" become "a b", line feed, "c".
  bool lineStart = true;
  for (char c : text) {
    if (lineStart && (c == ' ' || c == '\t')) continue;
    lineStart = c == '\n' || c == '\r';
    out += c;
  }
  return out;
}

// A list written as one text: one leading line break and the trailing blanks
// with the line break before them go.
std::string TrimListText(std::string text) {
  if (StartsWithText(text, "\r\n"))
    text.erase(0, 2);
  else if (!text.empty() && text[0] == '\n')
    text.erase(0, 1);
  // Trailing blanks go just together with a line break before them: "a", CR, LF and two blanks
  // become "a", but "a" with two blanks and no line break keeps them.
  size_t end = text.size();
  while (end > 2 && (text[end - 1] == ' ' || text[end - 1] == '\t')) --end;
  if (end > 0 && text[end - 1] == '\n') {
    --end;
    if (end > 0 && text[end - 1] == '\r') --end;
    text.erase(end);
  }
  return text;
}

void ReplaceSecurityTexts(std::string& value) {
  // Every old text in the table begins with this prefix, so most values leave after one search. An
  // entry with another beginning would need this test changed.
  if (value.find("vessar_security_") == std::string::npos) return;
  for (const auto& [from, to] : kSecurityTexts) {
    // After a replacement the search goes on behind the new text, so what was put in is not
    // searched again for the same entry.
    const std::string f = from;
    for (size_t at = value.find(f); at != std::string::npos; at = value.find(f, at + std::string(to).size()))
      value.replace(at, f.size(), to);
  }
}

// "2." becomes the option text that begins with "2.".
std::string MapOptionValue(const std::string& value, const TOMDef* def, const TProperty* templ) {
  // The definition's option list comes first; the template property's own "options" attribute
  // serves when that is empty.
  std::string options = def ? def->GetAttribute("options") : std::string();
  if (options.empty() && templ) options = templ->GetAttr("options");
  // Without a second entry that begins with "2. " the options are not taken as numbered, and the
  // value stays.
  if (options.find(",2. ") == std::string::npos) return value;
  const std::vector<std::string> items = SplitAndTrim(options, ',');
  if (std::find(items.begin(), items.end(), value) != items.end()) return value;
  // With options "1. Left,2. Right" and the value "2.", the head is "2" and "2. Right" is
  // returned. A value equal to an option was kept above, and a head that no option has leaves the
  // value as it is.
  const std::string head = TextBefore(value, ".");
  for (const std::string& option : items)
    if (TextBefore(option, ".") == head) return option;
  return value;
}

// "10,20,100,50" under a rect: left, top, width, height.
void ParseLegacyRect(TProperty* rect, const std::string& type, const std::string& value) {
  const std::vector<std::string> parts = SplitAndTrim(value, ',');
  static const char* const names[] = {"left", "top", "width", "height"};
  for (int i = 0; i < 4; ++i) {
    // Left and top default to 0, width and height to -1; a part that is missing or no number keeps
    // its default. "10,-5,100" gives left 10, top 0, width 100 and height -1.
    std::int32_t n = i < 2 ? 0 : -1;
    if (i < static_cast<int>(parts.size())) n = ToIntDef(parts[i], n);
    if (i < 2 && n < 0) n = 0;
    TProperty* sub = rect->SubProperties().Find(names[i]);
    if (!sub) {
      TOMDef* def = FindElementDefinition("." + type + ".rect." + names[i]);
      sub = rect->SubProperties().AddProperty(names[i], static_cast<std::uint8_t>(PropertyTypeFromName("integer")));
      if (sub && def) sub->SetDefinition(def);
    }
    // A side that already has a value keeps it. The sub-tags have ended by the time the rect's own
    // text is handled, so they win over the list.
    if (sub && Trim(sub->GetValue()).empty()) sub->SetValue(std::to_string(n));
  }
  // The numbers now live in the sub-properties, so the text on the rect itself is cleared.
  rect->SetValue("");
}

// Compares the exact dynamic type: an exception of a class derived from these two is not matched,
// and LogException writes it to the log.
bool AlreadyLogged(const std::exception& e) {
  return typeid(e) == typeid(EOMUserError) || typeid(e) == typeid(EOMInternalError);
}

}  // namespace

// Replaces the whole set at once; to change one service, start from a copy of the current one.
void SetElementLoaderServices(TElementLoaderServices services) {
  Services() = std::move(services);
}

const TElementLoaderServices& ElementLoaderServices() {
  return Services();
}

void InstallElementLoader() {
  // Works on a copy of the current page services and replaces one entry, so the others stay as
  // they were installed.
  TPageServices services = PageServices();
  services.ReadPageFile = [](TEPage& page, const std::string& fileName, const std::string& language) {
    // The constructor does all the reading and fills the given page as its root, so the object can
    // be dropped at once. An exception from the parser passes through to the caller.
    TElementLoader loader(nullptr, &page, 2, fileName, true, language, false);
  };
  SetPageServices(std::move(services));
}

// Tags are compared exactly, and others come back unchanged. StartPropertyTag tests for the same
// three names before it calls this, so a new mapping has to be added in both places.
std::string MapLegacyPropertyName(const std::string& tag) {
  if (tag == "buildbreaks") return "wsidv";
  if (tag == "useqxexec") return "useqx";
  if (tag == "nodeencr") return "pdr";
  return tag;
}

// --- construction -------------------------------------------------------------------------------

TElementLoader::TElementLoader(TElementLoader* parent, TBaseElement* root, int expectedKind,
                               const std::string& fileArgument, bool useCache, const std::string& variant,
                               bool alternate) {
  // Comes first because Prepare, Log and the parser callbacks rely on the fields set there.
  Init(parent, root, expectedKind, useCache, variant, alternate);
  std::string argument = fileArgument;
  if (argument.find('%') != std::string::npos) argument = VarPool().ExpandText(argument);
  std::string path = argument;
  // The part before the first "?" is a command, the rest is the path: "w:setup?menu.xml" gives
  // query_ "w:setup" and the path "menu.xml".
  if (const size_t q = argument.find('?'); q != std::string::npos) {
    query_ = argument.substr(0, q);
    path = argument.substr(q + 1);
  }
  // False covers recursion, a missing file and a cache hit alike; result_ is then the cached
  // element or the root that was given.
  if (!Prepare(path)) return;
  SetUpParser();
  PushRoot();
  try {
    // For "w:" the wizard supplies the XML in place of the file. Without a wizard service, or when
    // the wizard returns false, the load counts as cancelled.
    if (StartsWithText(query_, "w:")) {
      std::string xml;
      const auto& run = Services().RunWizard;
      if (!run || !run(fileName_, TextAfter(query_, ":"), xml))
        wizardCancelled_ = true;
      else
        parser_->ParseText(xml, fileName_);
    } else if (StartsWithText(query_, "c:") && !ActivePageIsConfigPage()) {
      ShowMessage("This element can be deployed to config pages only.");
      wizardCancelled_ = true;
    } else {
      parser_->ParseFile(resolved_);
    }
  } catch (...) {
    failed_ = true;
    throw;
  }
  if (wizardCancelled_) {
    // A cancelled load hands back the caller's root and skips Finish, so nothing is given a file
    // age or put into the cache.
    result_ = rootGiven_;
    return;
  }
  Finish();
}

TElementLoader::TElementLoader(QIODevice& stream, bool wide, bool useCache, const std::string& variant,
                               const std::string& name, int expectedKind, TBaseElement* root, TElementLoader* parent) {
  Init(parent, root, expectedKind, useCache, variant, false);
  // Must be set before Prepare, which would otherwise look for the name on disk and report it as
  // not found.
  fromStream_ = true;
  // An empty stream is no error: result_ stays at the given root and nothing is logged.
  if (stream.atEnd()) return;
  if (!Prepare(name)) return;
  SetUpParser();
  PushRoot();
  QByteArray bytes = stream.readAll();
  // A wide snapshot without its byte-order mark is little-endian.
  if (wide && !bytes.startsWith("\xFF\xFE") && !bytes.startsWith("\xFE\xFF")) bytes.prepend("\xFF\xFE");
  // ParseBytes gets no name, so the parser is told here which file it is reading.
  parser_->SetFileName(fileName_);
  try {
    parser_->ParseBytes(std::string(bytes.constData(), static_cast<size_t>(bytes.size())));
  } catch (...) {
    failed_ = true;
    throw;
  }
  Finish();
}

TElementLoader::~TElementLoader() = default;

void TElementLoader::Init(TElementLoader* parent, TBaseElement* root, int expectedKind, bool useCache,
                          const std::string& variant, bool alternate) {
  parent_ = parent;
  rootGiven_ = root;
  result_ = root;
  expectedKind_ = expectedKind;
  useCache_ = useCache;
  variant_ = Trim(variant);
  alternate_ = alternate;
  // Holds until a "qxf" processing instruction gives another version; a file without one is read
  // as 100.
  version_ = 100;
  rulesConversion_ = parent != nullptr || (expectedKind == 0 && useCache);
  // Marks where this load's events begin, so that Finish does not count older ones against it.
  firstEvent_ = GetEventHandler()->Count();
}

// Passes the new element on to the caller. Null comes back when nothing was created or when Finish
// has already given it to the cache; a result_ that pointed to the element taken is cleared, so
// that the loader keeps no claim to it.
NodePtr<TBaseElement> TElementLoader::TakeResult() {
  if (created_ && result_ == created_.get()) result_ = nullptr;
  return std::move(created_);
}

bool TElementLoader::ActivePageIsConfigPage() const {
  const auto& active = Services().ActivePage;
  auto* page = NodeCast<TEPage>(active ? active() : nullptr);
  // False as well when there is no service, no active page or a node of another class.
  return page && page->IsConfigPage();
}

// File name, cache key, recursion and cache checks; false when nothing is to be read.
bool TElementLoader::Prepare(const std::string& path) {
  if (parent_) {
    const std::string& referrer = parent_->fileName_;
    const std::string p = Trim(path);
    // Relative here means not blank, no leading slash, backslash or colon, and no drive. Such a
    // name is joined to the folder of the referring file when that file has a drive, and kept as
    // it is when the referrer has no name.
    const bool relative = !p.empty() && p[0] != '/' && p[0] != ':' && p[0] != '\\' && !PathHasDrive(p);
    if (relative && PathHasDrive(referrer))
      fileName_ = NormalizePath(ExtractFilePath(referrer) + p);
    else if (relative && referrer.empty())
      fileName_ = p;
    else
      fileName_ = ResolveAgainstReferrer(referrer, p);
  } else {
    fileName_ = path;
  }
  // The cache key is the file name itself unless a variant changes what the file is built on.
  key_ = fileName_;
  // Taking the title twice strips two extensions, so "_.de.qxpa" comes down to "_" and the variant
  // file itself keeps its plain key.
  if (expectedKind_ == 3 && alternate_ && !variant_.empty() && ExtractFileTitle(ExtractFileTitle(fileName_)) != "_") {
    // With variant "de" and an existing "C:\site\home\_.de.qxpa", the key of "C:\site\home.qxpa"
    // becomes "C:\site\home?de.qxpa", so plain and variant loads do not share an entry.
    const std::string folder = WithoutExt(fileName_);
    if (NotationFileExists(folder + "\\_." + variant_ + ".qxpa"))
      key_ = folder + "?" + variant_ + ExtractFileExt(fileName_);
  }
  // A file that a loader further up is still reading would lead to endless nesting. This comes
  // before the cache, which may still hold an older copy of that very file.
  for (const TElementLoader* p = parent_; p; p = p->parent_) {
    if (SamePathText(p->fileName_, fileName_)) {
      Log(Format("Recursive use of \"%s\".", ToDisplayPath(fileName_)), 3);
      return false;
    }
  }
  // A stream has no place on disk: the path stays empty and the age 0.
  resolved_ = fromStream_ ? std::string() : AbsolutePath(fileName_);
  const TFileLook look = fromStream_ ? TFileLook() : LookAtFile(resolved_);
  if (!fromStream_ && !look.IsFile) {
    Log(Format("Library element \"%s\" not found.", ToDisplayPath(fileName_)), 3);
    return false;
  }
  fileTime_ = look.Age;
  if (useCache_ && expectedKind_ != 2 && LibCash()) {
    if (TBaseElement* cached = LibCash()->Find(key_)) {
      // A pinned entry is used whatever its age; another one must be at least as new as the file.
      if (cached->IsPinned() || cached->GetFileAge() >= look.Age) {
        result_ = cached;
        return false;
      }
      // The old entry is just remembered. It stays in the cache until Finish has a good
      // replacement, so a failed reload does not lose it.
      stale_ = cached;
    }
  }
  return true;
}

void TElementLoader::SetUpParser() {
  parser_ = std::make_unique<TQXAXParser>();
  if (useCache_ && DictPool()) parser_->TranslationFileName = fileName_;
  // The callbacks hold this, so the loader must stay at its address as long as the parser may call
  // them.
  parser_->OnStartElement = [this](std::string_view name, TESAXAttributes& attributes, bool& accumulate,
                                   std::string& jumpStart, std::string& jumpEnd) {
    // The tag and its attributes go into texts kept from tag to tag.
    tag_.assign(name);
    StartElement(tag_, attributes, accumulate, jumpStart, jumpEnd);
  };
  parser_->OnEndElementData = [this](const std::string& name, const std::string& characters, bool accumulated,
                                     const std::string& cdata, const std::string& comment) {
    EndElement(name, characters, accumulated, cdata, comment);
  };
  parser_->OnProcessingInstruction = [this](const std::string& target, const std::string& data) {
    ProcessingInstruction(target, data);
  };
  parser_->OnError = [this](const ESAXError& e) {
    // A parse error is logged with the line the error itself carries, not through Log, which would
    // ask the parser for its current one.
    GetEventHandler()->AddEvent(e.Message() + " " + Format(kPosition, ToDisplayPath(fileName_), e.Line), 4);
    failed_ = true;
  };
}

void TElementLoader::PushRoot() {
  TOMNode* node = nullptr;
  if (expectedKind_ != 0) {
    TBaseElement* root = rootGiven_;
    // A root supplied by the caller is filled in place; otherwise a new one is owned by created_
    // until Finish or TakeResult passes it on.
    if (!root) {
      created_ = NewOMElement("unknown", expectedKind_);
      root = created_.get();
    }
    root->SetFileName(fileName_);
    node = root;
  } else {
    // With kind 0 the type is known just when the first tag arrives, and StartNewElement makes the
    // root then. Until that point a bare node fills the bottom frame, because a null Top would
    // make StartElement skip the whole file.
    scratchBase_ = MakeNode<TBaseElement>();
    node = scratchBase_.get();
  }
  TFrame& frame = frames_.Push();
  frame.Kind = TFrameKind::Base;
  frame.Node = node;
  // The first tag has to be an element; properties come after it.
  elementExpected_ = true;
  wizardCancelled_ = false;
}

void TElementLoader::Finish() {
  TBaseElement* root = created_ ? created_.get() : rootGiven_;
  // The time is read again after the parse and stored for later cache checks. For a stream the
  // path is empty, so the age becomes 0.
  if (expectedKind_ != 2 && root) root->SetFileAge(LookAtFile(resolved_).Age);
  const TVantorEventHandler* log = GetEventHandler();
  // Any event of level 3 or more since the load began fails it, also one logged by a nested loader
  // or by the model. The minimum covers a log that has become shorter in the meantime.
  for (int i = std::min(firstEvent_, log->Count()); i < log->Count() && !failed_; ++i)
    if (log->GetItem(i)->Level() >= 3) failed_ = true;
  // On failure the caller gets back its own root, or null when it gave none, and the cache is left
  // alone.
  if (failed_ || !root) {
    result_ = rootGiven_;
    return;
  }
  // An element without any base gets the standard definition of its type, if there is one.
  if (!root->GetBase())
    if (TBaseElement* standard = StandardDefinition(root->GetElementType())) root->SetBase(standard);
  result_ = root;
  // A root that the caller supplied belongs to the caller, so the cache takes just what this
  // loader created, and never kind 2.
  if (!useCache_ || expectedKind_ == 2 || !created_) return;
  TLibCash* cache = LibCash() ? LibCash() : &CreateDefinitionCache();
  if (stale_) {
    // Both branches take the old entry out before the new one goes in under the same key.
    const int index = cache->IndexOfObject(stale_);
    // One that elements still derive from goes when the last of them lets it go.
    if (index >= 0 && stale_->GetRefCount() == 0)
      cache->DeleteAndFree(index);
    else
      cache->Remove(stale_);
    stale_ = nullptr;
  }
  // The cache owns the element from here on while result_ still points to it. The empty created_
  // is what LoadBase takes as the sign that the base outlives its loader.
  cache->Add(key_, created_.release());
}

// --- positions and stacks ----------------------------------------------------------------------

std::string TElementLoader::Position() const {
  // Before the parser exists, the position is that of the parent, so a base that was not found is
  // reported at the tag that asked for it.
  if (parser_) return Format(kPosition, ToDisplayPath(fileName_), parser_->Line());
  return parent_ ? parent_->Position() : std::string();
}

void TElementLoader::Log(const std::string& message, int level) {
  const std::string position = Position();
  GetEventHandler()->AddEvent(position.empty() ? message : message + " " + position, level);
  // Events below level 3 are logged without failing the load.
  if (level >= 3) failed_ = true;
}

// The two exception types that are logged already get no second entry, but the load fails in
// either case.
void TElementLoader::LogException(const std::exception& e) {
  if (!AlreadyLogged(e)) Log(e.what(), 3);
  failed_ = true;
}

// A frame without a node makes Top null, so everything below it is skipped as well. It still has
// to be pushed, because EndElement pops one frame for each end tag.
void TElementLoader::PushSkip() {
  frames_.Push();
}

TOMNode* TElementLoader::Top() const {
  return frames_.empty() ? nullptr : frames_.back().Node;
}

// The pointer goes into frames_, so it must not be kept across a push or a pop.
TElementLoader::TFrame* TElementLoader::InnermostElementFrame() {
  for (auto it = frames_.rbegin(); it != frames_.rend(); ++it)
    if (it->Kind == TFrameKind::Element) return &*it;
  return nullptr;
}

TBaseElement* TElementLoader::CurrentElement() const {
  for (auto it = frames_.rbegin(); it != frames_.rend(); ++it)
    if (it->Kind == TFrameKind::Element) return NodeCast<TBaseElement>(it->Node);
  return nullptr;
}

// The innermost element that set a scope answers, even with null: a component whose base did not
// load hides the page around it.
TBaseElement* TElementLoader::CurrentPageScope() const {
  for (auto it = frames_.rbegin(); it != frames_.rend(); ++it)
    if (it->Kind == TFrameKind::Element && it->PushedPageScope) return it->PageScope;
  return nullptr;
}

// --- start of an element -----------------------------------------------------------------------

void TElementLoader::StartElement(std::string& tag, TESAXAttributes& attributes, bool& accumulate,
                                  std::string& jumpStart, std::string& jumpEnd) {
  // The results are reset first, since several ways out below leave them untouched.
  accumulate = false;
  jumpStart.clear();
  jumpEnd.clear();
  // Inside a skipped subtree each tag just adds another skip frame.
  if (!Top()) {
    PushSkip();
    return;
  }
  // The list is resized and refilled in place, so the texts of earlier tags lend their room. It
  // holds good until the next start tag.
  TAttrPairs& attrs = tagAttrs_;
  attrs.resize(static_cast<size_t>(attributes.Count()));
  for (int i = 0; i < attributes.Count(); ++i) {
    attrs[i].first.assign(attributes.GetName(i));
    attrs[i].second.assign(attributes.GetValue(i));
  }
  // The depth and the expected kind of tag are kept so that a throw halfway can be undone.
  const size_t depth = frames_.size();
  const bool expected = elementExpected_;
  try {
    if (expected)
      StartElementTag(tag, attrs);
    else
      StartPropertyTag(tag, attrs, accumulate, jumpStart, jumpEnd);
  } catch (const std::exception& e) {
    // The model refused what the file asks for; that subtree is left out.
    LogException(e);
    // Frames pushed before the exception are taken off, together with the saved list that belongs
    // to each.
    while (frames_.size() > depth) {
      if (frames_.back().StartedList) savedLists_.pop_back();
      frames_.Pop();
    }
    // The next sibling must be read as the same sort of tag that this one was.
    elementExpected_ = expected;
    accumulate = false;
    jumpStart.clear();
    jumpEnd.clear();
  }
  // The handlers reject a tag by returning without a frame; the skip frame put here then swallows
  // its whole subtree and keeps starts and ends in balance.
  if (frames_.size() == depth) PushSkip();
}

void TElementLoader::StartElementTag(const std::string& tag, const TAttrPairs& attrs) {
  const bool root = !rootDone_;
  const std::string& name = AttrRef(attrs, "name");
  const std::uint32_t id = HexId(AttrRef(attrs, "id"));
  // With a known kind the first tag must be that kind's name; kind 0 takes whatever comes.
  if (root && expectedKind_ != 0 && ElementKindName(expectedKind_) != tag) {
    Log(Format("The first element \"%s\" is invalid. Expected element is: \"%s\"", tag, ElementKindName(expectedKind_)),
        3);
    return;
  }
  // 0 means that the tag names no kind. It may still be the name of a child in a base, which is
  // tried below.
  const int tagKind = ElementKindFromName(tag);
  if ((tagKind == 2 || tagKind == 3) && expectedKind_ != 2 && expectedKind_ != 3) {
    Log("A page or an element can not contain page(s) as element.", 4);
    return;
  }
  if (!root) {
    int depth = 0;
    // Counts the element frames alone; properties and "elements" tags in between do not add to the
    // depth.
    for (const TFrame& f : frames_)
      if (f.Kind == TFrameKind::Element) ++depth;
    if (depth >= kMaxElementDepth) {
      Log(Format("Elements are nested deeper than %d levels.", kMaxElementDepth), 3);
      return;
    }
  }
  TOMDef* def = tagKind != 0 ? FindElementDefinition("." + tag) : nullptr;
  TBaseElement* container = root ? nullptr : CurrentElement();
  // A child of the same name in a base is allowed when its id matches, as the tag then changes
  // that child; a different id is a clash of names.
  if (def && container) {
    TBaseElement* other = FindLiveInBases(container, name);
    if (other && other->GetIdNumber() != id) {
      Log(Format("Name \"%s\" already exists in \"%s\".", name, PathOf(other)), 3);
      return;
    }
  }
  TBaseElement* inherited = nullptr;
  if (container) {
    // The id is tried before the tag, so an inherited child is found by it even when its name has
    // changed. Without a match the tag itself is taken as the child's name.
    if (id != 0) inherited = FindByIdInBases(container, id);
    if (!inherited) inherited = FindLiveInBases(container, tag);
  }
  // A known type that no base has is a new element; everything else must refer to an inherited
  // one.
  if (def && !inherited)
    StartNewElement(tag, tagKind, attrs, def, id);
  else
    StartInheritedElement(tag, attrs, inherited, id);
}

void TElementLoader::PushElementFrame(TBaseElement* element, const std::string& type, TOMDef* def) {
  TFrame& frame = frames_.Push();
  frame.Kind = TFrameKind::Element;
  frame.Node = element;
  frame.Type = type;
  frame.Def = def;
  // Every element passes here, so the first call marks the root as done, and from now on tags are
  // properties until "elements" is opened.
  rootDone_ = true;
  elementExpected_ = false;
}

void TElementLoader::StartNewElement(const std::string& tag, int kind, const TAttrPairs& attrs, TOMDef* def,
                                     std::uint32_t id) {
  const bool root = !rootDone_;
  const bool isPage = kind == 2 || kind == 3;
  TBaseElement* container = root ? nullptr : CurrentElement();
  const TFrame* containerFrame = root ? nullptr : InnermostElementFrame();
  const std::string containerType = containerFrame ? containerFrame->Type : std::string();
  const std::string name = AttrValue(attrs, "name");
  if (!root) {
    // The container's type is searched as a part of kContainerTypes. An empty type would be found
    // in any text, so it is ruled out first. A "condition" further needs a "condpanel" around it.
    const bool allowed = !isPage && (tag != "condition"sv || containerType == "condpanel"sv) &&
                         !containerType.empty() && kContainerTypes.find(containerType) != std::string_view::npos;
    if (!allowed) {
      Log(Format("\"%s\" is Invalid in \"%s\".", tag, containerType), 3);
      return;
    }
    if (container && container->Children().FindLive(name)) {
      Log(Format("Name \"%s\" already exists in \"%s\".", name, PathOf(container)), 3);
      return;
    }
  }
  // "qxcref", "pagetype" and "wizard" are let through without the check.
  if (std::unique_ptr<TRC> rc = CheckTagAttributes(attrs, {"qxcref", "pagetype", "wizard"}, def)) {
    Log(rc->Message, 3);
    return;
  }
  // Leaving the name out is accepted, giving a blank one is not.
  const bool hasName = HasAttr(attrs, "name");
  if (hasName && Trim(name).empty()) {
    Log("Blank element names can not be used.", 3);
    return;
  }

  TBaseElement* element = nullptr;
  if (root && expectedKind_ != 0) {
    // PushRoot has already put the root into the bottom frame, so it is filled here and no second
    // one is made.
    element = NodeCast<TBaseElement>(frames_.front().Node);
  } else {
    NodePtr<TBaseElement> made = NewOMElement("", kind);
    // The plain pointer is taken before ownership goes to created_ or to the container.
    element = made.get();
    if (root) {
      made->SetFileName(fileName_);
      created_ = std::move(made);
    } else if (!container || container->Children().Add(made) < 0) {
      return;
    }
    // The standard definition is the base for now; a "basedon" that loads replaces it below.
    element->SetBase(StandardDefinition(kind));
  }
  if (!element) return;

  // The defaults go in before the file's attributes. The loop below therefore finds them already
  // there and overwrites just "caption" and "rules"; the name and a nonzero id are set on their
  // own in between.
  TObjectModel::ApplyDefaultAttributes(element, def);
  if (hasName) element->SetName(name);
  if (id != 0) element->SetIdNumber(id);
  for (const auto& [n, v] : attrs) {
    if (n == "qxcref"sv) continue;
    if (TAttribute* existing = element->Attributes().Find(n)) {
      if (n == "caption"sv || n == "rules"sv) existing->SetValue(v);
    } else {
      element->Attributes().SetValue(n, v);
    }
  }
  // The frame has to be there before a base is attached, because AttachComponentBase writes the
  // page scope into the top frame.
  PushElementFrame(element, tag, def);
  element->SetDefinition(def);
  if (isPage) {
    // Children that name an id deep inside the page's base are looked up from this scope.
    frames_.back().PageScope = element;
    frames_.back().PushedPageScope = true;
    if (SameText(Trim(AttrValue(attrs, "locked")), "true")) element->SetAttr("locked", "true");
  }
  const std::string basedOn = Trim(AttrValue(attrs, "basedon"));
  if (!basedOn.empty()) {
    if (isPage)
      AttachPageBase(element, basedOn);
    else
      AttachComponentBase(element, basedOn);
    // The file's id again, over whatever attaching the base did to it; without
    // a base nothing since the first time touched it.
    if (id != 0) element->SetIdNumber(id);
  }
  TBaseElement::EnsureElementId(element);
  // Pages are named after their file when the load ends.
  TBaseElement* base = element->GetBase();
  // The same id as its base marks an element as that base's counterpart, so it takes over the
  // base's current name. A standard definition does not count.
  if (!isPage && base && !base->IsStandardDefinition() && base->GetIdNumber() == element->GetIdNumber() &&
      base->GetName() != element->GetName())
    element->SetName(base->GetName());
}

void TElementLoader::AttachComponentBase(TBaseElement* element, const std::string& basedOn) {
  std::string path = basedOn;
  LibMaintainer().ConvertLibraryPath(path);
  // Kind 0 lets the library file decide its own type; no variant is passed on.
  TBaseElement* base = LoadBase(path, 0, "", false);
  TFrame& frame = frames_.back();
  // The scope is pushed even without a base. Its null then stops CurrentPageScope from going on to
  // the page outside.
  frame.PushedPageScope = true;
  frame.PageScope = base ? element : nullptr;
  if (!base) return;
  element->SetBase(base);
  // The type comes from the loaded base, whatever kind the tag gave.
  element->SetElementType(base->GetElementType());
}

void TElementLoader::AttachPageBase(TBaseElement* page, const std::string& basedOn) {
  const std::string own = page->GetFileName();
  const std::string folder = PathStripBackslash(ExtractFilePath(own));
  std::string base;
  // For "C:\site\shop\home.qxpa" the folder is "C:\site\shop" and the base "C:\site\shop.qxpa". If
  // that file would lie in the project folder, "C:\site\shop\shop.qxst" is taken instead.
  if (basedOn == "^baselang" || basedOn == "!parent") {
    base = folder + ".qxpa";
    if (LiesInProjectFolder(base)) base = SiteTemplateOf(folder);
  } else if (basedOn == "!parentpage") {
    // The same parent page, but without falling back to the site template.
    base = folder + ".qxpa";
  } else if (basedOn == "!site") {
    base = SiteTemplateOf(folder);
  } else {
    base = basedOn;
  }
  std::string variant = variant_;
  // A page that is itself a "_" variant file is left out, so it does not look for a variant of its
  // own base.
  if (!variant_.empty() && ExtractFileTitle(ExtractFileTitle(own)) != "_") {
    std::string candidate;
    if (basedOn == "!site") {
      // The variant file is looked for beside the site template, and the variant is not handed to
      // the base's loader.
      candidate = ExtractFilePath(base) + "_." + variant_ + ".qxpa";
      variant.clear();
    } else {
      // For the base "C:\site\shop.qxpa" and the variant "de" the candidate is
      // "C:\site\shop\_.de.qxpa". It replaces the base when that file exists.
      candidate = WithoutExt(base) + "\\_." + variant_ + ".qxpa";
    }
    if (NotationFileExists(candidate)) base = candidate;
  }
  // If nothing could be loaded, the page keeps the base it had.
  if (TBaseElement* loaded = LoadBase(base, 3, variant, true)) page->SetBase(loaded);
}

TBaseElement* TElementLoader::LoadBase(const std::string& file, int kind, const std::string& variant, bool alternate) {
  TElementLoader nested(this, nullptr, kind, file, true, variant, alternate);
  // A failure in the base counts against the file that uses it.
  if (nested.Failed()) failed_ = true;
  // A base the cache does not hold would go with the nested reader.
  if (nested.created_) return nullptr;
  return nested.Result();
}

void TElementLoader::StartInheritedElement(const std::string& tag, const TAttrPairs& attrs, TBaseElement* inherited,
                                           std::uint32_t id) {
  TBaseElement* container = CurrentElement();
  // A matching child of the container's own bases was already ruled out by the caller, so the
  // search widens to the whole base of the current page scope.
  if (!inherited && id != 0 && container) {
    // Found deeper in the page's base: restore the nesting it has there.
    TBaseElement* scope = CurrentPageScope();
    TBaseElement* scopeBase = scope ? scope->GetBase() : nullptr;
    if (TBaseElement* found = scopeBase ? FindByIdDeep(scopeBase, id) : nullptr) {
      // Runs from the outermost ancestor to the nearest, since each owner is put in front: for an
      // element in "form1" in "panel1" it holds panel1, form1.
      std::vector<TBaseElement*> chain;
      for (auto* a = NodeCast<TBaseElement>(found->GetOwner()); a && a != scopeBase;
           a = NodeCast<TBaseElement>(a->GetOwner()))
        chain.insert(chain.begin(), a);
      TBaseElement* mirror = scope;
      for (TBaseElement* ancestor : chain) {
        // An ancestor that the page has already is used again; a missing one is made with the
        // name, type and id of its original and based on it.
        TBaseElement* child = mirror->Children().FindLive(ancestor->GetName());
        if (!child) {
          NodePtr<TBaseElement> made = NewOMElement(ancestor->GetName(), ancestor->GetElementType());
          made->SetIdNumber(ancestor->GetIdNumber());
          made->SetBase(ancestor);
          child = made.get();
          if (mirror->Children().Add(made) < 0) return;
          placeholders_.insert(child);
        }
        mirror = child;
      }
      container = mirror;
      inherited = found;
    }
  }
  if (!inherited || !container) {
    if (parent_ && parent_->parent_) return;  // inside a base of a base: left out silently
    Log(Format("An element is expected but \"%s\" found.", tag), 3);
    return;
  }
  // Without a name attribute the tag serves as the name.
  const std::string name = HasAttr(attrs, "name") ? AttrValue(attrs, "name") : tag;
  TBaseElement* existing = container->Children().FindLive(name);
  if (existing && !placeholders_.count(existing)) {
    Log(Format("Name \"%s\" already exists in \"%s\".", name, PathOf(container)), 3);
    return;
  }
  TBaseElement* element = existing;
  if (element) {
    // From here it is a real element, so a second tag of this name is refused above.
    placeholders_.erase(element);
    for (const auto& [n, v] : attrs)
      if (n != "name"sv && n != "qxcref"sv) element->SetAttr(n, v);
    element->SetBase(inherited);
  } else {
    NodePtr<TBaseElement> made = NewOMElement(name, inherited->GetElementType());
    for (const auto& [n, v] : attrs)
      if (n != "name"sv && n != "qxcref"sv) made->Attributes().SetValue(n, v);
    made->SetBase(inherited);
    if (SameText(Trim(AttrValue(attrs, "deleted")), "true")) made->SetDeleted(true);
    element = made.get();
    if (container->Children().Add(made) < 0) return;
  }
  TOMDef* def = GetKindDefinition(element->GetElementType());
  element->SetDefinition(def);
  if (id != 0) element->SetIdNumber(id);
  TBaseElement::EnsureElementId(element);
  TBaseElement* base = element->GetBase();
  // The same rule as in StartNewElement: with an equal id, the base's name wins.
  if (base && !base->IsStandardDefinition() && base->GetIdNumber() == element->GetIdNumber() &&
      base->GetName() != element->GetName())
    element->SetName(base->GetName());
  // The tag may be the element's name and not a type, so the frame gets the kind's name, which the
  // definition paths of its properties are built from.
  PushElementFrame(element, ElementKindName(element->GetElementType()), def);
}

// --- start of a property -----------------------------------------------------------------------

void TElementLoader::StartPropertyTag(std::string& tag, const TAttrPairs& attrs, bool& accumulate,
                                      std::string& jumpStart, std::string& jumpEnd) {
  auto* current = NodeCast<TProperty>(Top());
  if (!current) return;
  const TFrame& parentFrame = frames_.back();
  // Limits the nesting that a file can ask for. The depth is carried in the frames, so no count
  // over them is needed.
  if (parentFrame.PropertyDepth >= kMaxPropertyDepth) {
    Log(Format("Properties are nested deeper than %d levels.", kMaxPropertyDepth), 3);
    return;
  }
  const int depth = parentFrame.PropertyDepth + 1;
  // While a list is open, a tag of its item name makes no property; EndElement gathers its text in
  // list_.Items. The node stays the list's own property, so that the frame is not taken for a
  // skipped one.
  if (!list_.Tag.empty() && tag == list_.Tag) {
    TFrame& item = frames_.Push();
    item.Kind = TFrameKind::ListItem;
    item.Node = current;
    item.PropertyDepth = depth;
    return;
  }
  const bool parentIsProperty = parentFrame.Kind == TFrameKind::Property;
  const bool underElement = parentFrame.Kind == TFrameKind::Element;
  // References into the frames: nothing below pushes a frame before the last use.
  const std::string_view parentTagPath = parentIsProperty ? parentFrame.TagPath() : std::string_view();
  const std::string_view parentNamePath = parentIsProperty ? parentFrame.NamePathOrTags() : std::string_view();
  const TFrame* elementFrame = InnermostElementFrame();
  TBaseElement* element = elementFrame ? NodeCast<TBaseElement>(elementFrame->Node) : nullptr;
  const std::string& type = elementFrame ? elementFrame->Type : kNoText;

  if (tag == "elements"sv) {
    TOMDef* def =
        FindElementDefinition(parentIsProperty ? parentFrame.DefPath + ".elements" : DefinitionPath(type, tag));
    if (std::unique_ptr<TRC> rc = CheckTagAttributes(attrs, {}, def)) {
      Log(rc->Message, 3);
      return;
    }
    TFrame& frame = frames_.Push();
    frame.Kind = TFrameKind::Elements;
    frame.Node = current;
    frame.PropertyDepth = depth;
    // Set back by EndElement when this tag closes.
    elementExpected_ = true;
    return;
  }

  if (tag == "buildbreaks"sv || tag == "useqxexec"sv || tag == "nodeencr"sv) tag = MapLegacyPropertyName(tag);
  // A copy, because a rule may put another name in its place.
  std::string nameAttr = AttrValue(attrs, "name");
  // The attributes as the file gives them, unless a rule renames the property.
  const TAttrPairs* xmlAttrs = &attrs;
  TAttrPairs renamedAttrs;
  const TPropConvDef* rule = nullptr;
  // Most libraries hold no property rules: then no base needs to be looked for.
  TBaseElement* fileBase = LibMaintainer().HasPropConvs() ? NearestFileBase(element) : nullptr;
  if (fileBase) {
    // The last step of the path asked for is the name when there is one, otherwise the tag,
    // together with the file of the nearest base that has one.
    rule = LibMaintainer().FindPropConv(JoinPath(parentTagPath, nameAttr.empty() ? tag : nameAttr),
                                        Trim(fileBase->GetFileName()));
    if (rule) {
      const std::string target = Trim(rule->Target);
      // Returning without a frame makes StartElement skip the whole subtree.
      if (target.empty()) return;  // dropped
      if (target.find('.') != std::string::npos) {
        // Moved: the next value goes to the property at the target path.
        element->SetSubValueByPath(target, element->GetSubValue(target));
        TProperty* moved = element->FindByPath(target);
        if (!moved) return;
        moved->SetDefinition(FindElementDefinition(".dummy.prop"));
        for (const auto& [n, v] : *xmlAttrs) moved->SetAttr(n, v);
        TFrame& frame = frames_.Push();
        // The frame gets a pending property but no node. Top is therefore null and sub-tags are
        // skipped, while EndElement still hands the text of this tag to the moved property.
        frame.Pending = moved;
        frame.Rule = rule;
        frame.PropertyDepth = depth;
        return;
      }
      // A property found by its name attribute is renamed there, in a copy of the attributes;
      // otherwise the tag itself changes.
      if (!nameAttr.empty()) {
        nameAttr = target;
        renamedAttrs = attrs;
        xmlAttrs = &renamedAttrs;
        for (auto& a : renamedAttrs)
          if (SameText(a.first, "name")) a.second = target;
      } else {
        tag = target;
      }
    }
  }
  // The definition path holds the tag path: ".type.tag.path". The name path is
  // kept apart only where a name differs from its tag.
  std::string& defPath = pathText_;
  defPath.clear();
  // Where the tag path begins in defPath. For the type "form" it is 4 + 2 = 6, so
  // ".form.rect.left" gives "rect.left"; properties further down take the offset over from their
  // parent.
  size_t tagAt = 0;
  if (parentIsProperty) {
    defPath.reserve(parentFrame.DefPath.size() + 1 + tag.size());
    defPath.append(parentFrame.DefPath).append(".", 1).append(tag);
    tagAt = parentFrame.TagAt;
  } else {
    defPath.append(".", 1).append(type).append(".", 1).append(tag);
    tagAt = type.size() + 2;
  }
  const std::string_view tagPath = std::string_view(defPath).substr(tagAt);
  const std::string& nameStep = nameAttr.empty() ? tag : nameAttr;
  std::string namePath;
  // Once a name differs from its tag, everything below carries a name path of its own; otherwise
  // the tag path serves as both.
  if (nameStep != tag || (parentIsProperty && !parentFrame.NamePath.empty()))
    namePath = JoinPath(parentNamePath, nameStep);
  if (tagPath == "align"sv && (type == "listbox"sv || type == "combobox"sv)) return;

  TOMDef* def = FindElementDefinition(defPath);
  TProperty* templ = nullptr;
  // What this frame will know of the wildcards above it, when this tag already tells.
  bool wildcardKnown = false;
  TOMDef* wildcard = nullptr;
  // A property under a template definition may exist in a base already. It is looked up by names,
  // since several such properties can share one tag.
  if (def && IsTemplateDef(def)) templ = FindInBaseChain(element, namePath.empty() ? std::string(tagPath) : namePath);
  if (!def) {
    // Without a definition at this path, a property in the base chain lends its own.
    templ = FindInBaseChain(element, std::string(tagPath));
    if (templ) {
      def = templ->GetDefinition();
    } else {
      // A user-defined property below a template that allows any sub-property:
      // the nearest one along the tag path above. The frames above are those
      // paths, so each is looked up once, not once per tag below it.
      wildcardKnown = true;
      // The index is that of the parent's frame, the top one, as this tag has no frame yet.
      if (parentIsProperty) wildcard = InheritedWildcard(frames_.size() - 1, element);
      def = wildcard;
    }
    if (!def && !templ) {
      // Kept in memory, hidden, and never written back.
      TProperty* temp = current->SubProperties().AddProperty(tag, 4);
      if (!temp) return;
      temp->SetAttr("rules", "hid,temp");
      temp->SetDefinitionRaw(FindElementDefinition(".dummy.prop"));
      // Pushed without a definition, so the sub-tags are read in the usual way and not skipped.
      PushPropertyFrame(temp, defPath, tagAt, std::move(namePath), nullptr, nullptr, nullptr, underElement);
      frames_.back().PropertyDepth = depth;
      frames_.back().WildcardKnown = true;
      frames_.back().Wildcard = wildcard;
      return;
    }
  }

  TProperty* prop = nullptr;
  // A template with no property in a base behind it means that the file introduces a user-defined
  // property.
  if (IsTemplateDef(def) && !templ) {
    // The general tags "prop", "param" and "item" need a name attribute; any other tag is the name
    // itself.
    const std::string name = (tag == "prop"sv || tag == "param"sv || tag == "item"sv) ? nameAttr : tag;
    if (Trim(name).empty()) {
      Log("\"name\" attribute is required for \"prop\".", 3);
      return;
    }
    TOMDef* elementDef = elementFrame ? elementFrame->Def : nullptr;
    if (!elementDef) elementDef = FindElementDefinition("." + type);
    // A user-defined property must not hide one that the element's type defines under the same
    // name.
    if (elementDef && elementDef->FindChild(name)) {
      Log(Format("User-defined property \"%s\" is reserved.", name), 3);
      return;
    }
    prop = current->SubProperties().AddProperty(
        name, static_cast<std::uint8_t>(PropertyTypeFromName(TrimmedView(AttrRef(attrs, "type")))));
    if (!prop) return;
    prop->SetUserDefined(true);
  } else {
    const TOMDefTraits* traits = def ? &def->Traits() : nullptr;
    const std::string& nameFrom = traits ? traits->NameFrom : kNoText;
    const std::string* name = &nameAttr;
    // The name comes from the "name" attribute, then from the attribute that the definition names
    // in NameFrom, then from the tag.
    if (name->empty() && !nameFrom.empty()) name = &AttrRef(attrs, nameFrom);
    if (name->empty()) name = &tag;
    // A property that is there already is used again, so a repeated tag changes it and adds no
    // second one.
    prop = current->SubProperties().Find(*name);
    if (!prop)
      prop = current->SubProperties().AddProperty(
          *name, static_cast<std::uint8_t>(traits ? traits->TypeCode : PropertyTypeFromName("")));
    if (!prop) return;
    // Takes the value from an attribute. EndProperty leaves it in place when the tag has no text,
    // while a text replaces it.
    if (traits && !traits->ValueFrom.empty()) prop->SetValue(AttrValue(attrs, traits->ValueFrom));
  }
  if (def) prop->SetDefinition(def);
  if (templ) {
    // The value type comes from the property in the base, and the attributes go on without
    // defaults or a check.
    prop->SetValueType(templ->GetValueType());
    prop->SetTemplateSource(templ);
    for (const auto& [n, v] : *xmlAttrs) prop->SetAttr(n, v);
  } else {
    TObjectModel::ApplyDefaultAttributes(prop, def);
    for (const auto& [n, v] : *xmlAttrs) prop->SetAttr(n, v);
    // The check runs on the finished property, defaults included. If it fails, no frame is pushed
    // and the tag's text and sub-tags are skipped.
    if (std::unique_ptr<TRC> rc = TObjectModel::CheckAttributes(prop, def)) {
      Log(rc->Message, 3);
      return;
    }
  }
  const TOMDefTraits* traits = def ? &def->Traits() : nullptr;
  // Both come empty; most definitions leave them so.
  if (traits) {
    accumulate = traits->Accumulate;
    if (!traits->JumpStart.empty()) jumpStart = traits->JumpStart;
    if (!traits->JumpEnd.empty()) jumpEnd = traits->JumpEnd;
  }
  const std::string ownValueType = prop->GetAttr(kValueTypeAttr);
  // The property's own "valuetype" attribute goes before the one in its definition; ValueOf
  // decides the same way at the end tag.
  const std::string& valueType = ownValueType.empty() && traits ? traits->ValueType : ownValueType;
  // Replaces the marks from the definition: a property named "code" gets "code-begin" and
  // "code-end".
  if (SameText(TrimmedView(valueType), "begin-end")) {
    jumpStart = prop->GetName() + "-begin";
    jumpEnd = prop->GetName() + "-end";
  }
  // The asterisk means that restrictions are being gathered; EndProperty adds to this text until
  // the "restr" tag closes.
  if (rulesConversion_ && underElement && tag == "restr"sv) restrRules_ = "*";
  PushPropertyFrame(prop, defPath, tagAt, std::move(namePath), def, templ, rule, underElement);
  frames_.back().PropertyDepth = depth;
  if (wildcardKnown) {
    frames_.back().WildcardKnown = true;
    frames_.back().Wildcard = wildcard;
  }
  if (traits && !traits->SubPropName.empty()) {
    frames_.back().StartedList = true;
    // A list can stand inside another, so the outer one is put aside until EndElement closes this
    // tag.
    savedLists_.push_back(std::move(list_));
    list_ = TListState();
    list_.Tag = traits->SubPropName;
    const std::string& dlm = traits->Dlm;
    // The word "CRLF" stands for a line break; of any other delimiter text the first character is
    // used, and an empty one joins the items without a separator.
    list_.Delimiter = dlm == "CRLF" ? std::string("\r\n") : dlm.substr(0, 1);
    list_.Align = traits->Align;
  }
}

// Takes the text of defPath away from the caller, so views into it, such as the tag path, must not
// be used after the call.
void TElementLoader::PushPropertyFrame(TProperty* prop, std::string& defPath, size_t tagAt, std::string namePath,
                                       TOMDef* def, TProperty* templ, const TPropConvDef* rule, bool underElement) {
  TFrame& frame = frames_.Push();
  frame.Kind = TFrameKind::Property;
  frame.Node = prop;
  // Swapped, so that the frame's old text serves the next path to be built.
  frame.DefPath.swap(defPath);
  frame.TagAt = tagAt;
  frame.NamePath = std::move(namePath);
  frame.Def = def;
  frame.Template = templ;
  frame.Rule = rule;
  frame.UnderElement = underElement;
}

TOMDef* TElementLoader::InheritedWildcard(size_t index, const TBaseElement* element) {
  // Down to a frame that knows, or to the first property below the element;
  // then each frame from there up takes its own or the one below it.
  size_t low = index;
  while (!frames_[low].WildcardKnown && low > 0 && frames_[low - 1].Kind == TFrameKind::Property) --low;
  // Goes from the outer frame to the inner one, because each answer may rest on the frame below
  // it; the results are kept, so later tags do not repeat the search.
  for (size_t i = low; i <= index; ++i) {
    TFrame& frame = frames_[i];
    if (frame.WildcardKnown) continue;
    TOMDef* own = WildcardOf(FindInBaseChain(element, std::string(frame.TagPath())));
    const bool below = i > 0 && frames_[i - 1].Kind == TFrameKind::Property;
    // A wildcard of the property itself goes before one taken over from further out.
    frame.Wildcard = own ? own : below ? frames_[i - 1].Wildcard : nullptr;
    frame.WildcardKnown = true;
  }
  return frames_[index].Wildcard;
}

// --- end of an element -------------------------------------------------------------------------

void TElementLoader::EndElement(const std::string& tag, const std::string& characters, bool accumulated,
                                const std::string& cdata, const std::string& comment) {
  // The bottom frame from PushRoot is not popped here, so Finish and late callbacks find the stack
  // in order.
  if (frames_.size() <= 1) return;
  // Handled in its place and taken off afterwards: nothing below opens a frame,
  // and the frames that the handling looks for are all below this one.
  TFrame& frame = frames_.back();
  try {
    switch (frame.Kind) {
      // After an element closes, a sibling element may follow; the end of "elements" switches back
      // to properties.
      case TFrameKind::Element: elementExpected_ = true; break;
      case TFrameKind::Elements: elementExpected_ = false; break;
      case TFrameKind::ListItem: {
        std::string item;
        // Items have no property or definition of their own, so the plain order applies: text,
        // then CDATA.
        ValueOf(nullptr, nullptr, characters, cdata, comment, item);
        // Before version 110, items of an aligned list are written between dots: ".abc." is read
        // as "abc".
        if (list_.Align && version_ < 110 && item.size() >= 2 && item.front() == '.' && item.back() == '.')
          item = item.substr(1, item.size() - 2);
        list_.Items.push_back(std::move(item));
        break;
      }
      case TFrameKind::Property:
      case TFrameKind::Skip: {
        // A frame for a moved value has no node and is known by Pending; an ordinary skip frame
        // has neither and does nothing.
        auto* prop = frame.Pending ? frame.Pending : NodeCast<TProperty>(frame.Node);
        if (prop) EndProperty(frame, tag, prop, characters, accumulated, cdata, comment);
        break;
      }
      case TFrameKind::Base: break;
    }
  } catch (const std::exception& e) {
    LogException(e);
  }
  // Read before the pop, after which the frame must not be used.
  const bool startedList = frame.StartedList;
  frames_.Pop();
  if (startedList) {
    // The outer list goes on where it stopped.
    list_ = std::move(savedLists_.back());
    savedLists_.pop_back();
  }
}

void TElementLoader::ValueOf(TProperty* prop, TOMDef* def, const std::string& characters, const std::string& cdata,
                             const std::string& comment, std::string& value) const {
  // Text without an entity stays as it is: no new text is made for it.
  const auto unescaped = [&value](const std::string& text) {
    if (text.find('&') == std::string::npos)
      value.assign(text);
    else
      value = UnescapeSpaces(text);
  };
  const std::string ownValueType = prop ? prop->GetAttr(kValueTypeAttr) : std::string();
  const std::string& valueType = ownValueType.empty() && def ? def->Traits().ValueType : ownValueType;
  // "chars" and "comment" name their source outright. Otherwise the first of text and CDATA that
  // is not blank is taken, and if both are blank the text stays, blanks and all.
  const std::string_view trimmed = TrimmedView(valueType);
  if (SameText(trimmed, "chars"))
    unescaped(characters);
  else if (SameText(trimmed, "comment"))
    value.assign(comment);
  else if (!IsBlank(characters))
    unescaped(characters);
  else if (!IsBlank(cdata))
    value.assign(cdata);
  else
    value.assign(characters);
}

void TElementLoader::EndProperty(TFrame& frame, const std::string& tag, TProperty* prop, const std::string& characters,
                                 bool accumulated, const std::string& cdata, const std::string& comment) {
  const bool isElement = IsElementKind(prop->GetKind());
  // A frame for a moved value holds no definition, so the one set on the property is used.
  TOMDef* def = frame.Def ? frame.Def : prop->GetDefinition();
  // Built in a text that keeps its room from property to property.
  std::string& value = valueText_;
  ValueOf(prop, def, characters, cdata, comment, value);
  // The rule that renamed or moved the property may convert its value too.
  if (!isElement && frame.Rule)
    value = ConvertPropertyValue(*frame.Rule, prop, value, fileName_, parser_ ? parser_->Line() : 0);
  ReplaceSecurityTexts(value);

  // Inside "restr" each tag with "true" adds its name and each with "false" adds it with a minus,
  // where "ns" is written as "nl". With "ed" true and "ns" false the text is "*,ed,-nl".
  if (StartsWithText(restrRules_, "*")) {
    if (tag == "restr"sv && frame.UnderElement) {
      const std::string rules = restrRules_.substr(1);
      restrRules_.clear();
      // The asterisk is gone already; the second cut takes the leading comma, so the element's
      // "rules" become "ed,-nl". Without any entry the attribute is left alone.
      if (TBaseElement* element = CurrentElement(); element && !rules.empty())
        element->SetAttr("rules", rules.substr(1));
    } else {
      const std::string v = LowerCase(Trim(value));
      const std::string word = tag == "ns"sv ? std::string("nl") : tag;
      if (v == "true"sv)
        restrRules_ += "," + word;
      else if (v == "false"sv)
        restrRules_ += ",-" + word;
    }
  }

  if (accumulated && !isElement) {
    std::string saveIndents = prop->GetAttr(kSaveIndentsAttr);
    if (saveIndents.empty() && def) saveIndents = def->Traits().SaveIndents;
    value = characters;
    if (SameText(TrimmedView(saveIndents), "true")) value = StripLeadingBlanks(value);
  }
  if (frame.StartedList) {
    // Gathered items replace the tag's own text: "a" and "b" with the delimiter ";" give "a;b".
    // Without items the text is taken as a list written in one piece.
    if (!list_.Items.empty()) {
      std::string joined;
      for (size_t i = 0; i < list_.Items.size(); ++i) joined += (i ? list_.Delimiter : std::string()) + list_.Items[i];
      value = joined;
    } else if (!value.empty()) {
      value = TrimListText(value);
    }
  }
  // An empty text does not clear the property, so a default or a value taken from an attribute
  // stays.
  if (isElement || value.empty()) return;
  // The blanks between the tags of a group are no value.
  if (IsBlank(value) && prop->HasSubProperties()) return;
  const int valueType = prop->GetValueType();
  // A rect straight under an element may carry its four numbers as text; the element's type is
  // needed to find the definitions of the sides.
  if (frame.UnderElement && prop->GetName() == "rect"sv && !IsBlank(value)) {
    const TFrame* elementFrame = InnermostElementFrame();
    ParseLegacyRect(prop, elementFrame ? elementFrame->Type : kNoText, value);
  } else if ((valueType == 13 || valueType == 14) && value.size() >= 2 && value[1] == '.') {
    // Reached for a value with a dot as its second character, such as "2.", which MapOptionValue
    // completes to the full option text.
    prop->SetValue(MapOptionValue(value, def, frame.Template));
  } else {
    prop->SetValue(value);
  }
  // Runs after the value is set, because it expands the stored value, including one that
  // MapOptionValue has completed, with the property as context.
  if (def && def->Traits().OnLoad) prop->SetValue(VarPool().ExpandText(prop->GetValue(), prop));
}

void TElementLoader::ProcessingInstruction(const std::string& target, const std::string& data) {
  if (target != "qxf") return;
  const size_t at = data.find("version=");
  if (at == std::string::npos) return;
  const size_t q1 = data.find('"', at);
  const size_t q2 = q1 == std::string::npos ? std::string::npos : data.find('"', q1 + 1);
  if (q2 == std::string::npos) return;
  // The added "00" fills up short versions: "1.1" becomes "1.100", and its characters 0, 2 and 3
  // give "110". "1.05" gives "105".
  const std::string text = data.substr(q1 + 1, q2 - q1 - 1) + "00";
  // A version without a dot, such as "1", comes to three characters and is ignored.
  if (text.size() < 4) return;
  const std::string number = {text[0], text[2], text[3]};
  std::int32_t version = 0;
  // Anything that is not a number leaves version_ as it was. The instruction has to come before
  // the lists it concerns, as version_ is read when each item ends.
  if (IsIntegerText(number) && TryReadInteger(number, version)) version_ = version;
}

}  // namespace qx
