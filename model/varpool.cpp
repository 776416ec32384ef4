/*
 * Keeps named variables in six sorted lists, one per scope, and looks names up for expressions and
 * templates. A written name goes through SplitName, whose scope code picks the list that Find
 * searches and Add extends. ResolveVariable has the widest reach: built-in names computed from the
 * page compiler and path organizer, stored values, then element symbols from an installed hook.
 * Stacked values share one string, so a lookup takes the part before the first delimiter. While a
 * build runs, SetVariableTracked and ResolveVariable also report some scopes to the dependency
 * tree; GetVariable and SetVariable do not.
 */
#include "model/varpool.h"

#include <algorithm>
#include <cctype>

#include "foundation/buildstate.h"
#include "foundation/pathfuncs.h"
#include "foundation/pathorganizer.h"
#include "foundation/strutils.h"
#include "foundation/xmltext.h"
#include "model/buildservices.h"
#include "model/compilerservices.h"
#include "model/property.h"

namespace qx {

namespace {

// Must equal the length of kStackDelimiter, because PopVariable cuts this many characters after
// the top value; change the two together.
constexpr size_t kStackDelimiterLength = 17;

// "b^stack-delimiter^a" gives "b", and a string without delimiter is its own top. A value must not
// contain the delimiter text, or its tail would count as an older stack entry.
std::string TopValue(const std::string& stored) {
  const size_t at = stored.find(kStackDelimiter);
  return at == std::string::npos ? stored : stored.substr(0, at);
}

// CR LF, then a lone CR, become LF: the dependency tree compares values so.
std::string LineFeedsOnly(const std::string& text) {
  std::string out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\r') {
      out += '\n';
      // Skips the LF of a pair, so "a\r\n\rb" becomes "a\n\nb": one line feed for the pair, one
      // for the lone CR.
      if (i + 1 < text.size() && text[i + 1] == '\n') ++i;
    } else {
      out += text[i];
    }
  }
  return out;
}

// A null item is accepted and records nothing, so callers can pass the current component without
// testing it.
void Record(TDepItemBase* item, int type, const std::string& name, const std::string& value) {
  if (!item) return;
  if (TDepItemBase* target = item->AddDependency(type, name)) target->SetValue(value);
}

// "#65#66" gives "AB"; items that are no integers (or no character) are
// skipped.
std::string CharactersOf(const std::string& name) {
  std::string out;
  size_t start = 1;
  // The bound is inclusive: after "#65#" start equals the size, and substr gives an empty view
  // there rather than throwing.
  while (start <= name.size()) {
    size_t end = name.find('#', start);
    if (end == std::string::npos) end = name.size();
    std::int32_t code = 0;
    // The range D800 to DFFF holds surrogates, which are not characters in their own right and
    // have no valid UTF-8 form.
    if (TryReadInteger(std::string_view(name).substr(start, end - start), code) && code >= 0 && code <= 0x10FFFF &&
        !(code >= 0xD800 && code <= 0xDFFF)) {
      AppendUtf8CodePoint(out, static_cast<char32_t>(code));
    }
    start = end + 1;
  }
  return out;
}

std::string SlashesFor(const std::string& path) {
  std::string s = path;
  std::replace(s.begin(), s.end(), '\\', '/');
  return s;
}

// A static inside the function is built on first use, so the hook can be installed during static
// initialization of another unit.
TElementSymbolHook& ElementSymbolHook() {
  static TElementSymbolHook hook;
  return hook;
}

// The property through which the node being compiled reaches its element
// symbols.
TProperty* CompilingProperty() {
  TProperty* node = CompilerServices().CompilingNode();
  if (!node || node->SubProperties().Count() == 0) return nullptr;
  return node->SubProperties().GetItem(0);
}

}  // namespace

// The order of the Objects() map. It uses the same CompareText as Find, so two spellings that
// compare equal name one object, just as they name one variable.
bool TVarNameLess::operator()(const std::string& a, const std::string& b) const {
  return CompareText(a, b) < 0;
}

TVarPool::TVarPool() = default;
TVarPool::~TVarPool() = default;

void TVarPool::SplitName(const std::string& name, int& code, std::string& bareName) {
  // "s:user" gives vsS and "user". "s:" has only two characters and stays plain with the colon in
  // its name. An unknown letter is dropped as well, so "x:abc" and "abc" are the same variable.
  if (name.size() > 2 && name[1] == ':') {
    switch (name[0]) {
      case 'g': code = vsG; break;
      case 's': code = vsS; break;
      case 'c': code = vsC; break;
      case 'p': code = vsP; break;
      case 'a': code = vsA; break;
      default: code = vsPlain; break;
    }
    bareName = name.substr(2);
  } else {
    code = vsPlain;
    bareName = name;
  }
}

TVarPool::TScopeList* TVarPool::ScopeList(int code) {
  if (code < vsPlain || code > vsA) return nullptr;
  // Codes 2 to 7 map to slots 0 to 5. vsAll has no list of its own, so it gets null like any other
  // code outside the range.
  return &scopes_[code - vsPlain];
}

const TVarPool::TScopeList* TVarPool::ScopeList(int code) const {
  if (code < vsPlain || code > vsA) return nullptr;
  return &scopes_[code - vsPlain];
}

// Binary search, which relies on Add keeping the list sorted by CompareText. The pointer stays
// valid while other items are added, since the list holds pointers, but not after the scope is
// cleared.
TVarItem* TVarPool::Find(int code, const std::string& bareName) const {
  const TScopeList* list = ScopeList(code);
  if (!list) return nullptr;
  auto at = std::lower_bound(list->begin(), list->end(), bareName,
                             [](const auto& item, const std::string& n) { return CompareText(item->Name, n) < 0; });
  if (at != list->end() && CompareText((*at)->Name, bareName) == 0) return at->get();
  return nullptr;
}

// Call only after Find returned null, since a second item of the same name would be inserted
// without complaint. The code must be a real scope: the list is not tested for null.
TVarItem* TVarPool::Add(int code, const std::string& bareName) {
  TScopeList* list = ScopeList(code);
  auto at = std::lower_bound(list->begin(), list->end(), bareName,
                             [](const auto& item, const std::string& n) { return CompareText(item->Name, n) < 0; });
  auto item = std::make_unique<TVarItem>();
  item->Name = bareName;
  item->Sequence = ++counter_;
  return list->insert(at, std::move(item))->get();
}

std::string TVarPool::GetVariable(const std::string& name) const {
  int code;
  std::string bare;
  SplitName(name, code, bare);
  const TVarItem* item = Find(code, bare);
  return item ? TopValue(item->Value) : std::string();
}

void TVarPool::SetVariable(const std::string& name, const std::string& value, char source) {
  int code;
  std::string bare;
  SplitName(name, code, bare);
  TVarItem* item = Find(code, bare);
  if (!item) item = Add(code, bare);
  item->Value = value;
  item->Source = source;
}

void TVarPool::SetVariableTracked(const std::string& name, const std::string& value, char source) {
  int code;
  std::string bare;
  SplitName(name, code, bare);

  if (BuildRunning()) {
    TDepItemBase* component = CurrentComponentDepItem();
    TDepItemBase* target = component ? component : CurrentDepItem();
    // The record begins with the source character: source '0' and value "a\r\nb" are recorded as
    // "0a\nb".
    const std::string recorded = std::string(1, source) + LineFeedsOnly(value);
    if (code == vsC && component) {
      // A component's c: variable belongs to the instance being compiled.
      const std::string instance = CompilerServices().ComponentInstanceTop();
      // With "grid:3" on top, "c:width" becomes "grid:3.width". The longer name is also the one
      // stored below, and ResolveVariable looks up the same key while that instance is on top.
      // Names starting with "cpn\" already carry their full key.
      if (bare.rfind("cpn\\", 0) != 0 && !instance.empty()) bare = instance + "." + bare;
      Record(component, dtVariableWrite, "c:" + bare, recorded);
    } else if (code == vsC || code == vsS || code == vsP) {
      Record(target, dtVariableWrite, name, recorded);
    }
  }

  TVarItem* item = Find(code, bare);
  if (!item) {
    item = Add(code, bare);
    item->Value = value;
  } else {
    // Only the part before the first delimiter is exchanged: setting "c" on "b^stack-delimiter^a"
    // leaves "c^stack-delimiter^a".
    const size_t at = item->Value.find(kStackDelimiter);
    item->Value = at == std::string::npos ? value : value + item->Value.substr(at);
  }
  item->Source = source;
}

void TVarPool::PushVariable(const std::string& name, const std::string& value) {
  int code;
  std::string bare;
  SplitName(name, code, bare);
  // An existing variable keeps its source. A new one starts with a single value and no delimiter,
  // so popping it leaves the variable present but empty.
  if (TVarItem* item = Find(code, bare)) {
    item->Value = value + kStackDelimiter + item->Value;
  } else {
    item = Add(code, bare);
    item->Value = value;
    item->Source = '0';
  }
}

void TVarPool::PopVariable(const std::string& name) {
  int code;
  std::string bare;
  SplitName(name, code, bare);
  TVarItem* item = Find(code, bare);
  if (!item) return;
  const size_t at = item->Value.find(kStackDelimiter);
  if (at == std::string::npos)
    item->Value.clear();
  else
    item->Value.erase(0, at + kStackDelimiterLength);
}

bool TVarPool::HasVariable(const std::string& bareName, int scope) const {
  return Find(scope, bareName) != nullptr;
}

void TVarPool::ClearScope(int code) {
  // The objects go together with the plain variables; clearing one of the scopes 3 to 7 leaves
  // them alone.
  if (code == vsAll) {
    for (TScopeList& list : scopes_) list.clear();
    objects_.clear();
  } else if (code == vsPlain) {
    ScopeList(code)->clear();
    objects_.clear();
  } else if (TScopeList* list = ScopeList(code)) {
    list->clear();
  } else {
    return;
  }
  // Not reached for an unknown code, which therefore changes nothing at all.
  counter_ = 0;
}

void TVarPool::SelectScope(int code) {
  // Only the low seven bits choose the scope, so 0x83 selects scope 3. An unknown code selects
  // nothing, and GetSelectedItem then returns null. The selection survives ClearScope because it
  // points to the list, not to its items.
  selected_ = ScopeList(code & 0x7F);
}

int TVarPool::GetScopeCount(int code) const {
  const TScopeList* list = ScopeList(code);
  return list ? static_cast<int>(list->size()) : 0;
}

TVarItem* TVarPool::GetSelectedItem(int index) const {
  if (!selected_ || index < 0 || index >= static_cast<int>(selected_->size())) return nullptr;
  return (*selected_)[static_cast<size_t>(index)].get();
}

std::string TVarPool::LibraryPath() const {
  std::string path;
  if (BuildRunning()) {
    // The prefix is joined directly to "cpn", so it has to bring its own trailing separator when
    // it is not empty.
    const std::string sub = SubAppFolderPrefix();
    const TCompilerServices& compiler = CompilerServices();
    const std::string prefix = compiler.SourcePrefix();
    if (!prefix.empty())
      path = prefix + "\\" + sub + "cpn";
    else if (compiler.CompilesStaticHtml())
      path = DropLastChar(compiler.MakePageRelativePath("\\" + sub + "cpn\\"));
    else
      path = sub + "cpn";
    return PathToUrl(path);
  }
  // The library folder is held with the pseudo drive; the URL names the native
  // folder.
  return PathToFileUrl(PathOrganizer().GetLibraryDir() + "cpn");
}

// Built-in names are matched by exact spelling, while stored names go by CompareText. A true
// result means the name is known, even if its value is empty.
bool TVarPool::ResolveBuiltIn(const std::string& name, std::string& value) {
  TCompilerServices& compiler = CompilerServices();
  const auto is = [&](const char* builtIn) { return name == builtIn; };

  if (is("QXCINST")) {
    const std::string top = compiler.ComponentInstanceTop();
    const size_t colon = top.find(':');
    value = colon == std::string::npos ? "??" : top.substr(colon + 1);
  } else if (is("QXCNAME")) {
    value = TextBefore(compiler.ComponentInstanceTop(), ":");
  } else if (is("FORM_NAME")) {
    value = compiler.FormNameTop();
  } else if (is("POSITION_1")) {
    // Inside a repeat the position is known only at run time, so the value is an expression;
    // outside, it is a constant, 0 here and 1 for POSITION.
    value = compiler.FindRepeatNode() ? "$vof(position() - 1)" : "0";
  } else if (is("POSITION")) {
    value = compiler.FindRepeatNode() ? "$vof(position())" : "1";
  } else if (is("UID")) {
    // Each lookup uses up a number, so two lookups give two different ids. Keep the result if it
    // is needed twice; the same holds for UXV.
    value = "ID" + NextUniqueNumberText();
  } else if (is("UXV")) {
    value = "xv" + std::to_string(compiler.NextXvValue());
  } else if (is("TARGET_PATH")) {
    value = DropLastChar(PathOrganizer().GetWebAppDir());
  } else if (is("APPSVR_PATH")) {
    value = DropLastChar(PathOrganizer().GetTomcatDir());
  } else if (is("LIB_PATH")) {
    value = LibraryPath();
  } else if (is("PRJ_PATH")) {
    value = DropLastChar(PathOrganizer().ProjectDir());
  } else if (is("PRJS_PATH")) {
    value = PathOrganizer().DefaultProjectsDir();
  } else if (is("BUILDS_PATH")) {
    value = PathOrganizer().BuildRoot();
  } else if (is("REL")) {
    value = compiler.CompilesStaticHtml() ? compiler.StaticHtmlRootPath() : "";
  } else if (is("DS")) {
    value = std::string(1, compiler.DecimalSeparator());
  } else if (is("GS")) {
    value = std::string(1, compiler.GroupingSeparator());
  } else if (is("TCC")) {
    value = compiler.EmptyElementClose();
  } else if (is("CSOL")) {
    // CSOL and CSOR complement each other: with ',' as grouping separator CSOL is "?" and CSOR
    // empty, otherwise the reverse.
    value = compiler.GroupingSeparator() == ',' ? "?" : "";
  } else if (is("CSOR")) {
    value = compiler.GroupingSeparator() == ',' ? "" : "?";
  } else if (is("PAGE_INFO")) {
    value = compiler.PageInfo();
  } else if (is("PAGE_NAME")) {
    value = compiler.PageName();
  } else if (is("LANG")) {
    value = compiler.Language();
  } else if (is("CHARSET")) {
    value = compiler.Charset();
  } else if (is("IS_CONFIG_PAGE")) {
    value = compiler.IsConfigPage() ? "true" : "false";
  } else if (is("CONFIG_NAME")) {
    const TProperty* node = compiler.CompilingNode();
    if (!node) {
      value.clear();
    } else if (compiler.IsConfigPage()) {
      value = node->GetName();
    } else {
      // Sub-application folder "shop\", page path "a\b" and node "cfg" give "/shop/a/b/cfg".
      value = "/" + SlashesFor(SubAppFolderPrefix()) + SlashesFor(compiler.PagePath()) + "/" + node->GetName();
    }
  } else if (is("PBSEQ")) {
    value = compiler.BlockSequenceTop();
  } else if (is("PFIX")) {
    const std::string top = compiler.BlockSequenceTop();
    // Block sequence "12" gives "pf_12_". Without a block the result is empty rather than "pf__".
    value = top.empty() ? "" : "pf_" + top + "_";
  } else if (!name.empty() && name[0] == '#') {
    value = CharactersOf(name);
  } else {
    return false;
  }
  return true;
}

bool TVarPool::ResolveVariable(const std::string& name, std::string& value) {
  value.clear();
  if (name.empty()) return false;
  int code;
  std::string bare;
  SplitName(name, code, bare);

  // Built-ins come before stored variables, so a plain variable named "LANG" is hidden here though
  // GetVariable still finds it. A leading underscore skips the built-ins.
  if (code == vsPlain && !bare.empty() && bare[0] != '_' && ResolveBuiltIn(bare, value)) return true;

  const bool building = BuildRunning();
  switch (code) {
    case vsS: {
      const TVarItem* item = Find(vsS, bare);
      if (item) value = TopValue(item->Value);
      // A read that finds nothing is recorded too, with an empty value, so that defining the
      // variable later counts as a change. Outside a component the read goes to the current item;
      // the p: and c: reads below are recorded for a component only.
      if (building) {
        TDepItemBase* component = CurrentComponentDepItem();
        Record(component ? component : CurrentDepItem(), dtVariableRead, name, value);
      }
      return item != nullptr;
    }
    case vsP: {
      const TVarItem* item = Find(vsP, bare);
      if (item) value = TopValue(item->Value);
      if (building) Record(CurrentComponentDepItem(), dtVariableRead, name, value);
      return item != nullptr;
    }
    case vsC: {
      const std::string key =
          bare.rfind("cpn\\", 0) == 0 ? bare : CompilerServices().ComponentInstanceTop() + "." + bare;
      const TVarItem* item = Find(vsC, key);
      if (item) value = TopValue(item->Value);
      if (building) Record(CurrentComponentDepItem(), dtVariableRead, "c:" + key, value);
      return item != nullptr;
    }
    default: break;
  }

  if (const TVarItem* item = Find(vsPlain, bare)) {
    value = TopValue(item->Value);
    return true;
  }
  // The first property available wins: the current one, then the pool's context property, then the
  // one of the node being compiled.
  TProperty* property = CurrentProperty();
  if (!property) property = contextProperty_;
  if (!property) property = CompilingProperty();
  const TElementSymbolHook& hook = ElementSymbolHook();
  if (!property || !hook) return false;
  if (hook(property, bare, value)) return true;
  // The hook may have written to value before giving up; an unfound name must leave it empty.
  value.clear();
  return false;
}

std::string TVarPool::ExpandText(const std::string& text, TProperty* property) {
  // A shortcut that spares plain text the template language. The pool passes itself along, so
  // names in the text can be resolved against this pool rather than the global one.
  if (text.empty() || (text.find('%') == std::string::npos && text.find("<cti:") == std::string::npos)) return text;
  return CompilerServices().ExpandTemplateText(*this, text, property);
}

TVarPool& VarPool() {
  static TVarPool pool;
  return pool;
}

TVarPool& BuildVarPool() {
  static TVarPool pool;
  return pool;
}

void SetElementSymbolHook(TElementSymbolHook hook) {
  ElementSymbolHook() = std::move(hook);
}

// ClearScope resets only a pool's own sequence counter, never this one, so numbers do not repeat
// when a pool is cleared.
std::string NextUniqueNumberText() {
  static int counter = 0;
  return std::to_string(++counter);
}

namespace {

// The organizer's private pool, seen through the organizer's own view of it.
class TOrganizerPool : public TPathVarPool {
public:
  // The organizer has no element to offer, so no property is passed as context.
  std::string ExpandText(const std::string& text) override { return pool.ExpandText(text, nullptr); }
  void SetVariableTracked(const std::string& name, const std::string& value, char source) override {
    pool.SetVariableTracked(name, value, source);
  }
  void ClearScope(int code) override { pool.ClearScope(code); }

  TVarPool pool;
};

}  // namespace

void InstallPathOrganizerPool(TPathOrganizer& organizer) {
  organizer.SetVars(std::make_unique<TOrganizerPool>());
}

// The pointer refers into the object held by the organizer; callers must not free it. A view of
// another class also gives null, through the dynamic_cast.
TVarPool* PathOrganizerPool(TPathOrganizer& organizer) {
  auto* vars = dynamic_cast<TOrganizerPool*>(organizer.GetVars());
  return vars ? &vars->pool : nullptr;
}

}  // namespace qx
