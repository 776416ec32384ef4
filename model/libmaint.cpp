/*
 * Turns maintenance directives into lookup tables and answers queries from them. Load walks the
 * library tree, ReadFile works out each file's folder in library notation, and ReadDirective sorts
 * its lines into the rule tables or the program's server item types. The queries leave the tables
 * unchanged, so they find no rules before a Load, and the next Load or Clear destroys the rules
 * FindPropConv has handed out. ConvertPropertyValue evaluates such a rule's expression through a
 * symbol resolver made for that one value.
 */
#include "model/libmaint.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <system_error>

#include "foundation/eventlog.h"
#include "foundation/format.h"
#include "foundation/nativepath.h"
#include "foundation/pathfuncs.h"
#include "foundation/pathorganizer.h"
#include "foundation/strutils.h"
#include "foundation/xmltext.h"
#include "model/compilerservices.h"
#include "model/dictionaries.h"
#include "model/serveritemtypes.h"

namespace qx {

namespace {

constexpr const char* kMaintFileName = ".maint";

// Being a local static, the hook is constructed on first use, so it can be installed even during
// static initialization of another source file.
TPseudoPropertyHook& PseudoPropertyHook() {
  static TPseudoPropertyHook hook;
  return hook;
}

// The directive's text when Line starts with Keyword and one blank.
bool DirectiveText(const std::string& line, const char* keyword, std::string& text) {
  // The blank belongs to the prefix, so a longer word that merely starts with the keyword does not
  // match. Neither does a keyword without text, as the caller has trimmed the line.
  const std::string prefix = std::string(keyword) + " ";
  if (line.compare(0, prefix.size(), prefix) != 0) return false;
  text = Trim(line.substr(prefix.size()));
  return true;
}

bool ReadFileBytes(const std::string& fileName, std::string& bytes) {
  std::ifstream in(ToNativePath(fileName), std::ios::binary);
  if (!in) return false;
  bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  return !in.bad();
}

}  // namespace

// --- resolver
// ------------------------------------------------------------------

TMaintSymbolResolver::TMaintSymbolResolver(TProperty* property, std::string oldValue)
    : property_(property), oldValue_(std::move(oldValue)) {}

std::string TMaintSymbolResolver::GetValue(const std::string& name) {
  // This test comes first, so "." stays the old value even if the expression assigns to that name.
  if (name == ".") return oldValue_;
  auto at = assigned_.find(name);
  if (at != assigned_.end()) return at->second;
  const TPseudoPropertyHook& hook = PseudoPropertyHook();
  return hook && property_ ? hook(property_, name) : std::string();
}

void TMaintSymbolResolver::SetValue(const std::string& name, const std::string& value) {
  assigned_[name] = value;
}

// The resolver owns these objects until it is destroyed, which keeps them alive for the whole
// evaluation.
void TMaintSymbolResolver::Register(std::unique_ptr<T_Object> object) {
  if (object) objects_.push_back(std::move(object));
}

void SetPseudoPropertyHook(TPseudoPropertyHook hook) {
  PseudoPropertyHook() = std::move(hook);
}

// --- maintainer
// ----------------------------------------------------------------

void TLibMaintainer::Clear() {
  propConvs_.clear();
  exactConvs_.clear();
  prefixConvs_.clear();
  hidden_.clear();
  visible_.clear();
  undeployed_.clear();
  // These types live in the program-wide list, not in this object, so dropping the tables alone
  // would leave them behind.
  ServerItemTypes().RemoveLibraryTypes();
}

void TLibMaintainer::Load(const std::string& extraFile) {
  root_ = PathAppendBackslash(PathOrganizer().GetLibraryDir());
  Clear();
  if (root_.empty()) return;
  visited_.clear();
  ReadFolder(root_);
  visited_.clear();
  if (!extraFile.empty()) {
    // The prefix below already ends in a backslash: "\a\x.maint" and "a\x.maint" both become
    // "cpn\a\x.maint" under the root. Being read last, this file cannot override a propconv or
    // exact libconv key already stored, and its prefix rules run after the others.
    std::string extra = extraFile;
    if (extra.front() == '\\') extra.erase(0, 1);
    ReadFile(root_ + "cpn\\" + extra);
  }
}

void TLibMaintainer::ReadFolder(const std::string& folder) {
  namespace fs = std::filesystem;
  // Linked folders are followed, but each real folder is read once.
  std::error_code canonicalError;
  const std::string real = fs::canonical(ToNativePath(folder), canonicalError).string();
  // This also ends link cycles. A folder reachable by two paths gets its rules under the path
  // walked first; one that cannot be resolved is skipped with its subfolders.
  if (canonicalError || !visited_.insert(real).second) return;
  ReadFile(folder + kMaintFileName);

  // The order of prefix rules changes their result, so the walk must not
  // depend on the order in which the file system lists a folder.
  std::vector<std::string> subfolders;
  std::error_code ec;
  // A listing error ends the loop quietly, and the subfolders gathered so far are still walked.
  for (fs::directory_iterator it(ToNativePath(folder), ec), end; !ec && it != end; it.increment(ec)) {
    std::error_code typeError;
    if (!it->is_directory(typeError)) continue;
    const std::string name = it->path().filename().string();
    if (name == ".svn") continue;
    subfolders.push_back(name);
  }
  std::sort(subfolders.begin(), subfolders.end());
  for (const std::string& name : subfolders) ReadFolder(folder + name + "\\");
}

void TLibMaintainer::ReadFile(const std::string& fileName) {
  std::string bytes;
  if (!ReadFileBytes(fileName, bytes)) return;

  std::string folder = ExtractFilePath(fileName);
  // With root "C:\lib\", the file "C:\lib\cpn\html\.maint" gets the folder "\cpn\html", and the
  // root's own file gets "\".
  if (folder.compare(0, root_.size(), root_) == 0)
    folder = "\\" + PathStripBackslash(folder.substr(root_.size()));
  else
    folder = PathStripBackslash(folder);

  // Directives stored before a failure stay in force; the rest of this file is skipped and the
  // walk goes on.
  try {
    for (const std::string& raw : SplitTextLines(TextFileBytesToUtf8(bytes))) {
      const std::string line = Trim(raw);
      if (line.empty() || line[0] == '#') continue;
      ReadDirective(folder, line);
    }
  } catch (const std::exception& e) {
    GetEventHandler()->AddEvent(Format("Maintenance file \"%s\" not fully read: %s", ToDisplayPath(fileName), e.what()),
                                2);
  }
}

std::string TLibMaintainer::ToLibraryNotation(const std::string& folder, const std::string& path) const {
  if (!path.empty() && path[0] == '\\') return path;
  // The root folder "\" already ends in the separator, so a second one must not be added.
  if (!folder.empty() && folder.back() == '\\') return folder + path;
  return folder + "\\" + path;
}

void TLibMaintainer::ReadDirective(const std::string& folder, const std::string& line) {
  std::string text;
  if (DirectiveText(line, "propconv", text)) {
    const size_t dashes = text.find("--");
    if (dashes == std::string::npos) return;
    auto rule = std::make_unique<TPropConvDef>();
    rule->Name = Trim(text.substr(0, dashes));
    if (rule->Name.empty()) return;
    const std::string rest = text.substr(dashes + 2);
    // The first "=" after the dashes ends the target, so the expression may itself contain "=".
    // "rect.w -- rect.width = ." gives the target "rect.width" and the expression ".".
    const size_t eq = rest.find('=');
    rule->Target = Trim(rest.substr(0, eq));
    if (eq != std::string::npos) rule->Expression = Trim(rest.substr(eq + 1));
    rule->Folder = folder;
    // Keys of the library root's own file match definition files directly below
    // it.
    const std::string key = (folder == "\\" ? std::string() : folder) + ":" + rule->Name;
    // A rule for "rect.w" in "\cpn\html" is stored as "\cpn\html:rect.w", in the root as
    // ":rect.w"; FindPropConv must build the same form. emplace keeps the first rule for a key.
    propConvs_.emplace(key, std::move(rule));
  } else if (DirectiveText(line, "libconv", text)) {
    // Blanks are required around the dashes here, so a path may contain "--" itself.
    const size_t sep = text.find(" -- ");
    if (sep == std::string::npos) return;
    auto rule = std::make_unique<TLibConvDef>();
    rule->Source = ToLibraryNotation(folder, Trim(text.substr(0, sep)));
    rule->Target = ToLibraryNotation(folder, Trim(text.substr(sep + 4)));
    const size_t star = rule->Source.find('*');
    if (star != std::string::npos) {
      // Everything from the star on is cut. In folder "\cpn", "old\* -- new\*" leaves the prefixes
      // "\cpn\old\" and "\cpn\new\".
      rule->Source.erase(star);
      const size_t targetStar = rule->Target.find('*');
      if (targetStar != std::string::npos) rule->Target.erase(targetStar);
      prefixConvs_.push_back(std::move(rule));
    } else {
      const std::string key = rule->Source;
      exactConvs_.emplace(key, std::move(rule));
    }
  } else if (DirectiveText(line, "obsolete", text) || DirectiveText(line, "hidden", text)) {
    if (!text.empty()) hidden_.insert(ToLibraryNotation(folder, text));
  } else if (DirectiveText(line, "visible", text)) {
    if (!text.empty()) visible_.insert(ToLibraryNotation(folder, text));
  } else if (DirectiveText(line, "undeploy", text)) {
    // Kept as written, without the folder, so IsUndeployed has to be asked with the same text.
    if (!text.empty()) undeployed_.insert(text);
  } else if (line.compare(0, 7, "sitype ") == 0) {
    std::string translated = line;
    if (TDictPool* dicts = DictPool()) {
      // Dictionaries are chosen by the file's path from its "\cpn\" on.
      const std::string libraryFile = ToLibraryNotation(folder, kMaintFileName);
      const size_t cpn = libraryFile.find("\\cpn\\");
      dicts->SelectDictionary(cpn == std::string::npos ? libraryFile : libraryFile.substr(cpn));
      dicts->Translate(translated);
    }
    const std::string fields = Trim(Trim(translated).substr(6));
    const std::vector<std::string> parts = TStrUtil::Split("|", fields);
    const std::string name = Trim(parts[0]);
    if (name.empty()) return;
    const std::string caption = parts.size() > 1 ? Trim(parts[1]) : std::string();
    const std::string location = parts.size() > 2 ? Trim(parts[2]) : std::string();
    // The directive lists the caption before the location, but the constructor takes the location
    // first.
    ServerItemTypes().Add(std::make_unique<TServerItemType>(name, sikLibrary, location, caption));
  }
}

const TPropConvDef* TLibMaintainer::FindPropConv(const std::string& propertyPath,
                                                 const std::string& definitionFile) const {
  if (propConvs_.empty()) return nullptr;
  const size_t slash = definitionFile.rfind('\\');
  if (slash == std::string::npos) return nullptr;
  // Just the file's own folder is tried, not its parents: "\cpn\html\table.qxel" with "rect.w"
  // looks up "\cpn\html:rect.w".
  auto at = propConvs_.find(definitionFile.substr(0, slash) + ":" + propertyPath);
  return at == propConvs_.end() ? nullptr : at->second.get();
}

void TLibMaintainer::ConvertLibraryPath(std::string& path) const {
  auto exact = exactConvs_.find(path);
  if (exact != exactConvs_.end()) {
    path = exact->second->Target;
    return;
  }
  // Each rule sees the result of the one before. With "\a\" to "\b\" followed by "\b\" to "\c\",
  // "\a\x" ends as "\c\x"; in the opposite order it would stop at "\b\x".
  for (const auto& rule : prefixConvs_)
    if (path.compare(0, rule->Source.size(), rule->Source) == 0) path = rule->Target + path.substr(rule->Source.size());
}

bool TLibMaintainer::IsPathHidden(const std::string& path) const {
  std::string p = path;
  if (!root_.empty() && p.compare(0, root_.size(), root_) == 0) p = "\\" + p.substr(root_.size());
  // Tries the path, then each parent up to the empty string. With "\cpn\old" hidden and
  // "\cpn\old\keep" visible, "\cpn\old\keep\x" is shown and "\cpn\old\y" is hidden.
  for (;;) {
    if (visible_.count(p)) return false;
    if (hidden_.count(p)) return true;
    if (p.empty()) return false;
    const size_t slash = p.rfind('\\');
    p = slash == std::string::npos ? std::string() : p.substr(0, slash);
  }
}

bool TLibMaintainer::IsUndeployed(const std::string& item) const {
  return undeployed_.count(item) != 0;
}

TLibMaintainer& LibMaintainer() {
  static TLibMaintainer maintainer;
  return maintainer;
}

std::string ConvertPropertyValue(const TPropConvDef& rule, TProperty* property, const std::string& value,
                                 const std::string& fileName, int line) {
  if (rule.Expression.empty()) return value;
  // A fresh resolver for each value keeps names assigned by one conversion from leaking into the
  // next.
  TMaintSymbolResolver resolver(property, value);
  try {
    return CompilerServices().EvaluateExpression(rule.Expression, resolver);
  } catch (const std::exception& e) {
    // The old value is kept: a placeholder would be written into the page at
    // its next save.
    GetEventHandler()->AddEvent(Format("Value of property \"%s\" not converted: %s", rule.Name, e.what()) + " " +
                                    Format("File \"%s\" Line \"%d\".", ToDisplayPath(fileName), line),
                                2);
    return value;
  }
}

}  // namespace qx
