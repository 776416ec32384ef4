/*
 * Turns stored process lists, XML or the older text form, into a tree of TCallElement nodes, and
 * turns that tree back into XML, a block list or reference messages. A TProcListEnv holds the
 * processes and blocks looked up for an element; the calls share a plain pointer to it, so it has
 * to be set on the root before reading and outlive the tree. Both readers append to the existing
 * items. Writing can change the tree, because a name with a leading ":" is converted then. For the
 * compiler, an adapter owns one environment and one root and turns read failures into log events.
 */
#include "inspector/core/processlist.h"

#include <algorithm>

#include "compiler/expr/processlist.h"
#include "compiler/xsltext.h"
#include "foundation/eventlog.h"
#include "foundation/exceptions.h"
#include "foundation/format.h"
#include "foundation/strutils.h"
#include "model/element.h"
#include "model/qxaxparser.h"
#include "model/selectors.h"
#include "model/varpool.h"

namespace qx {

// Filters holds the long and the short spelling, and ModeOfFilter compares against exactly these
// two. TBlockTable::Take and ModeOfFilter repeat some of these texts as literals, so a change here
// has to be made there too.
const TSelectionMode kSelectionModes[3] = {
    {"OnlyOneSelected", "oos", {"_selected:OnlyOne", "_selected:oo"}},
    {"AtLeastOneSelected", "aos", {"_selected:AtLeastOne", "_selected:ao"}},
    {"AtLeastOneModified", "aom", {"_modified:AtLeastOne", "_modified:ao"}},
};

namespace {

const char kCrLf[] = "\r\n";
// Nesting adds two blanks a level without limit, so deeper levels all stop at this width.
constexpr int kMaxIndent = 39;

std::string LastName(const std::string& path) {
  const size_t slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::string Blanks(int n) {
  return std::string(static_cast<size_t>(std::clamp(n, 0, kMaxIndent)), ' ');
}

// Callers pass the raw value; escaping happens here, so text escaped beforehand would be escaped
// twice.
void Attribute(std::string& out, const char* name, const std::string& value) {
  out += ' ';
  out += name;
  out += "=\"";
  out += XmlAttrEscape(value);
  out += '"';
}

// The call element names, by kind.
int CallKindOfTag(std::string_view name) {
  if (name == "callProcess") return TCallElement::kProcess;
  if (name == "callQueryProcess") return TCallElement::kQueryProcess;
  if (name == "callTemplate") return TCallElement::kTemplate;
  // kRoot is 0, so LoadFromXml can use the result directly as the test for a call element.
  return TCallElement::kRoot;
}

// The mode a record filter selects, the filters tried in this order; empty when none.
std::string ModeOfFilter(const std::string& filter) {
  // Position in this array, not in the filter, decides: a filter holding both "_selected:ao" and
  // "_selected:OnlyOne" gives OnlyOneSelected.
  const char* const order[] = {"_selected:OnlyOne", "_selected:oo",         "_selected:AtLeastOne",
                               "_selected:ao",      "_modified:AtLeastOne", "_modified:ao"};
  for (const char* f : order)
    if (filter.find(f) != std::string::npos)
      for (const TSelectionMode& m : kSelectionModes)
        if (f == std::string(m.Filters[0]) || f == std::string(m.Filters[1])) return m.Mode;
  return {};
}

// Blocks in the order they are first met, one row for each name.
struct TBlockTable {
  std::vector<std::pair<std::string, std::string>> rows;

  void Take(const std::string& name, const std::string& mode) {
    for (auto& row : rows) {
      if (!SameText(row.first, name)) continue;
      // OnlyOneSelected is final once set; otherwise a later mode replaces an earlier one, and an
      // empty mode changes nothing. The modes "", AtLeastOneSelected, OnlyOneSelected,
      // AtLeastOneModified in turn leave OnlyOneSelected.
      if (!mode.empty() && row.second != "OnlyOneSelected") row.second = mode;
      return;
    }
    rows.emplace_back(name, mode);
  }
};

// Adds the blocks of a call and then of its nested calls. A template's list "B1:oos,B2" gives B1
// with OnlyOneSelected and B2 without a mode.
void CollectBlocks(const TCallElement& item, TBlockTable& table) {
  if (item.Kind == TCallElement::kTemplate && !item.BlockName.empty()) {
    TItemParserEx parser(item.BlockName, ',', true);
    while (!parser.Eof()) {
      std::string name, code;
      SplitAtFirst(parser.Next(), ":", name, code);
      if (name.empty()) continue;
      // A code that is not in the table stays as written and is passed on as the mode.
      for (const TSelectionMode& m : kSelectionModes)
        if (code == m.Code) code = m.Mode;
      table.Take(name, code);
    }
  }
  // A single plain name takes its mode from the record filter. A template with one such block was
  // already entered above without a mode, and this second Take supplies it.
  if (!item.BlockName.empty() && item.BlockName.find_first_of(",:") == std::string::npos)
    table.Take(item.BlockName, ModeOfFilter(item.RecordFilter));
  for (const auto& sub : item.Items) CollectBlocks(*sub, table);
}

}  // namespace

// --- the environment ---------------------------------------------------------

std::unique_ptr<TProcListEnv> TProcListEnv::Create(TBaseElement* element, const std::string& propertyPath) {
  // A null element gives an environment with empty lists, not a null result.
  auto env = std::make_unique<TProcListEnv>();
  env->Element = element;
  env->PropertyPath = propertyPath;
  if (!element) return env;
  std::string processSelector = "@ProcessForm;ProcessDef";
  std::string blockSelector = "@ProcessForm/;ProcessBlock";
  if (TProperty* property = propertyPath.empty() ? nullptr : FindPropertyByPath(element, propertyPath, false)) {
    const std::string restriction = property->GetAttr("restr");
    // The expanded restriction replaces both selectors, so processes and blocks are then looked up
    // with the same text.
    if (!restriction.empty()) processSelector = blockSelector = VarPool().ExpandText(restriction, property);
  }
  if (auto found = SelectElementsByPath(element, processSelector, true))
    for (const TSelectedElement& e : *found) env->Processes.push_back({LastName(e.Name), e.Element});
  if (auto found = SelectElementsByPath(element, blockSelector, false))
    for (const TSelectedElement& e : *found) env->Blocks.push_back(LastName(e.Name));
  return env;
}

// The first process with a matching last name decides, even when it has no element and the answer
// is null. The search starts at the process's owner, so the process itself is never returned.
TBaseElement* TProcListEnv::FindBlockOwner(const std::string& name) const {
  const std::string last = LastName(name);
  for (const TProcess& p : Processes) {
    if (!SameText(p.Name, last)) continue;
    if (!p.Element) return nullptr;
    return dynamic_cast<TBaseElement*>(FindOwnerOfType(p.Element->GetOwner(), "ProcessBlock", nullptr));
  }
  return nullptr;
}

bool TProcListEnv::HasBlock(const std::string& name) const {
  return std::any_of(Blocks.begin(), Blocks.end(), [&](const std::string& b) { return SameText(b, name); });
}

// Compares endings case by case, so "Save" also finds "AutoSave" if that comes first, and an empty
// name finds the first process.
TBaseElement* TProcListEnv::FindProcess(const std::string& name) const {
  for (const TProcess& p : Processes)
    if (p.Name.size() >= name.size() && p.Name.compare(p.Name.size() - name.size(), name.size(), name) == 0)
      return p.Element;
  return nullptr;
}

// --- reading -----------------------------------------------------------------

TCallElement* TCallElement::AddItem() {
  Items.push_back(std::make_unique<TCallElement>());
  // The pointer is copied at creation; a later SetEnvironment on the parent does not reach
  // existing children.
  Items.back()->env_ = env_;
  return Items.back().get();
}

bool TCallElement::LoadFromXml(const std::string& text) {
  error_.clear();
  const std::string trimmed = Trim(text);
  if (trimmed.empty()) return true;
  // The innermost open call is at the back and the root at the bottom. The raw pointers stay valid
  // while Items grows, since each node is allocated on its own.
  std::vector<TCallElement*> stack{this};
  TCallParam* param = nullptr;
  bool failed = false;
  TQXAXParser parser;
  parser.OnStartElement = [&](std::string_view name, TESAXAttributes& a, bool&, std::string&, std::string&) {
    if (const int kind = CallKindOfTag(name)) {
      TCallElement* item = stack.back()->AddItem();
      item->Kind = kind;
      item->Name = a.GetValueByName("name");
      // Copies an attribute when it is present and leaves the field untouched when it is not.
      const auto take = [&](const char* attr, std::string& field) {
        for (int i = 0; i < a.Count(); ++i)
          if (SameText(a.GetName(i), attr)) {
            field = a.GetValue(i);
            return true;
          }
        return false;
      };
      take("if", item->Condition);
      take("stepName", item->StepName);
      take("blockName", item->BlockName);
      take("outputTo", item->OutputTo);
      take("recordFilter", item->RecordFilter);
      take("reset", item->Reset);
      take("debugLevel", item->LogLevel);
      // Read after debugLevel, so logLevel wins when both are given; write() puts out only
      // logLevel.
      take("logLevel", item->LogLevel);
      std::string logger;
      // Logger "db" with level "3" is kept as "db:3", which write() splits again at the first
      // colon.
      if (take("logger", logger)) item->LogLevel = logger + ":" + item->LogLevel;
      stack.push_back(item);
    } else if (name == "param") {
      auto p = std::make_unique<TCallParam>();
      p->Name = a.GetValueByName("name");
      param = p.get();
      stack.back()->Params.push_back(std::move(p));
    }
  };
  parser.OnEndElementData = [&](const std::string& name, const std::string& characters, bool, const std::string& cdata,
                                const std::string&) {
    if (CallKindOfTag(name)) {
      // The root must stay on the stack, because the start handler uses back() without a check.
      if (stack.size() > 1) stack.pop_back();
    } else if (name == "param" && param) {
      // Plain characters come before CDATA text, whatever their order in the source.
      param->Value = characters + cdata;
      param = nullptr;
    }
  };
  parser.OnError = [&](const ESAXError& e) {
    failed = true;
    error_ = Format("%s (line %d, column %d)", e.Message(), e.Line, e.Column);
  };
  // The wrapper lets several top-level calls form one document. Its own tag is neither a call nor
  // a param, so the handlers pass it over.
  const bool parsed = parser.ParseText("<root>" + trimmed + "</root>", "proclist");
  // Covers a parser that returns false without having called OnError, so that a failure has a
  // message.
  if (!parsed && !failed) {
    failed = true;
    if (error_.empty()) error_ = "The process list cannot be read.";
  }
  return !failed;
}

void TCallElement::LoadFromList(const std::string& text) {
  struct TOpen {
    int level;
    TCallElement* parent;
    TCallElement* item;
  };
  std::vector<TOpen> open;
  TItemParserEx entries(Trim(text), ';', false);
  while (!entries.Eof()) {
    const std::string entry = entries.Next();
    if (Trim(entry).empty()) continue;
    std::vector<std::string> fields;
    TItemParserEx parser(entry, ',', false);
    while (!parser.Eof()) fields.push_back(parser.Next());
    // Short entries are padded with empty fields so the fixed indexes below exist; the order is
    // name, level, step with block, condition, record filter, log level.
    fields.resize(std::max<size_t>(fields.size(), 6));
    // Converted before AddItem, so an entry whose level raises adds no item, while the entries
    // before it stay.
    const int level = StrToInt(fields[1]);
    TCallElement* parent = this;
    while (!open.empty() && open.back().level > level) open.pop_back();
    // An equal level means a sibling, a lower one on the stack means the parent. For A, B, C, D at
    // levels 0, 1, 1, 0, B goes under A, C takes B's parent A, and D takes A's parent, the root.
    if (!open.empty()) parent = open.back().level == level ? open.back().parent : open.back().item;
    if (!open.empty() && open.back().level == level) open.pop_back();
    TCallElement* item = parent->AddItem();
    item->Kind = kProcess;
    // Having a nested call is what makes an entry a query process; the old form has no field for
    // it.
    if (parent != this) parent->Kind = kQueryProcess;
    item->Name = fields[0];
    const std::string& step = fields[2];
    TBaseElement* owner = env_ ? env_->FindBlockOwner(item->Name) : nullptr;
    // The owner found in the environment comes first, then the part of the step after "#", then
    // the path in front of the process name. Without a known owner, "S1#B1" gives block B1 and
    // step S1.
    item->BlockName = owner ? owner->GetName() : TextAfterLast(step, "#", "");
    if (item->BlockName.empty()) item->BlockName = TextBeforeLast(item->Name, "/", "");
    item->StepName = TextBeforeLast(step, "#", "");
    item->Condition = fields[3];
    item->RecordFilter = fields[4];
    item->LogLevel = fields[5];
    open.push_back({level, parent, item});
  }
}

// --- writing -----------------------------------------------------------------

std::string TCallElement::SaveToXml(bool compiled, int indent) {
  std::string out;
  for (size_t i = 0; i < Items.size(); ++i) {
    if (i) out += kCrLf;
    // The prefix comes from the element being saved and is handed down; a NamePrefix set on a
    // nested call is not read.
    Items[i]->write(out, compiled, indent, NamePrefix);
  }
  return out;
}

void TCallElement::write(std::string& out, bool compiled, int indent, const std::string& prefix) {
  // This changes the node itself: ":T1" becomes a template named "T1", and a second save gives the
  // same result because the kind is kept.
  if (!Name.empty() && Name[0] == ':') {
    Name.erase(0, 1);
    Kind = kTemplate;
  }
  std::string name = Name;
  if (Kind != kTemplate) {
    // With the prefix "P", "Forms/Save" is written as "P.Save" when compiled and as "Save" in the
    // edit form; template names stay whole.
    name = LastName(Name);
    if (compiled && !prefix.empty()) name = prefix + "." + name;
  }
  // Nested calls outrank the kind, so even a template with items is written as callQueryProcess.
  const char* tag = !Items.empty()          ? "callQueryProcess"
                    : Kind == kTemplate     ? "callTemplate"
                    : Kind == kQueryProcess ? "callQueryProcess"
                                            : "callProcess";
  const std::string blanks = Blanks(indent);
  out += blanks;
  out += '<';
  out += tag;
  Attribute(out, "name", name);
  // The full block list survives only in a template's edit form; elsewhere "B1:oos,B2" is cut to
  // "B1:oos".
  const std::string block = !compiled && Kind == kTemplate ? BlockName : TextBefore(BlockName, ",");
  std::string filter = RecordFilter;
  // Compiled, "_selected:OnlyOne" becomes "_selected". Only the local copy changes, because
  // GetBlockList still needs the qualifier in RecordFilter.
  if (compiled) filter = ReplaceAllNoCase(ReplaceAllNoCase(filter, ":AtLeastOne", ""), ":OnlyOne", "");
  const std::pair<const char*, const std::string*> optional[] = {{"stepName", &StepName}, {"if", &Condition},
                                                                 {"blockName", &block},   {"recordFilter", &filter},
                                                                 {"outputTo", &OutputTo}, {"reset", &Reset}};
  for (const auto& [attr, value] : optional)
    if (!value->empty()) Attribute(out, attr, *value);
  // A bare "0" counts as no level and is left out, but "db:0" is written with its logger and level
  // 0.
  if (!LogLevel.empty() && LogLevel != "0") {
    const size_t colon = LogLevel.find(':');
    const std::string logger = colon == std::string::npos ? std::string() : Trim(LogLevel.substr(0, colon));
    if (!logger.empty()) Attribute(out, "logger", logger);
    Attribute(out, "logLevel", Trim(colon == std::string::npos ? LogLevel : LogLevel.substr(colon + 1)));
  }
  if (Params.empty() && Items.empty()) {
    out += "/>";
    return;
  }
  out += '>';
  for (const auto& p : Params) {
    out += kCrLf;
    out += blanks + "  <param name=\"" + XmlAttrEscape(p->Name) + "\">" + XmlAttrEscape(p->Value) + "</param>";
  }
  for (const auto& sub : Items) {
    out += kCrLf;
    sub->write(out, compiled, indent + 2, prefix);
  }
  out += kCrLf;
  out += blanks + "</" + tag + ">";
}

std::string TCallElement::GetBlockList() const {
  TBlockTable table;
  for (const auto& item : Items) CollectBlocks(*item, table);
  std::string out;
  for (const auto& [name, mode] : table.rows) AppendDelimited(out, mode.empty() ? name : name + ":" + mode, ",");
  return out;
}

// --- references --------------------------------------------------------------

std::vector<std::string> TCallElement::CheckReferences(bool withBlocks) const {
  std::vector<std::string> messages;
  checkReferences(messages, withBlocks);
  return messages;
}

void TCallElement::checkReferences(std::vector<std::string>& messages, bool withBlocks) const {
  if (env_ && Kind != kRoot) {
    const std::string where = env_->Element ? env_->Element->GetElementPath("") : std::string();
    if (Kind != kTemplate) {
      // The owner is looked up only when the call names a block. An unknown process and a process
      // owned by a different block give the same message.
      TBaseElement* owner = BlockName.empty() ? nullptr : env_->FindBlockOwner(Name);
      if (!env_->FindProcess(LastName(Name)) || (owner && !SameText(owner->GetName(), BlockName)))
        messages.push_back(Format("Referred Process Element \"%s\" is missing in element \"%s\"", Name, where));
    }
    if (withBlocks && !BlockName.empty()) {
      std::vector<std::string> blocks;
      if (BlockName.find_first_of(":;") == std::string::npos) {
        blocks.push_back(Trim(BlockName));
      } else {
        for (const std::string& entry : SplitAndTrim(BlockName, ';')) blocks.push_back(Trim(TextBefore(entry, ":")));
      }
      for (const std::string& b : blocks)
        if (!b.empty() && !env_->HasBlock(b))
          messages.push_back(Format("Referred Process Block \"%s\" is missing in element \"%s\"", b, where));
    }
  }
  // Also runs for the root and without an environment; a call's messages come before those of its
  // nested calls.
  for (const auto& item : Items) item->checkReferences(messages, withBlocks);
}

// --- helpers -----------------------------------------------------------------

bool IsProcessListXml(const std::string& value) {
  return Trim(value).find("<call") != std::string::npos;
}

bool IsBalancedExpression(const std::string& text) {
  const std::string t = Trim(text);
  if (t.empty()) return true;
  // The added ")" has to be the one that closes the ")" preset in the stack. "a)" meets it too
  // early, "(a" uses it up for its own bracket, and an open quote swallows it, so all three fail.
  const std::string s = t + ")";
  std::vector<char> expected{')'};
  char quote = 0;
  for (size_t i = 0; i < s.size(); ++i) {
    const char c = s[i];
    // Inside quotes brackets do not count, and only the character that opened the quote ends it.
    if (quote) {
      if (c == quote) quote = 0;
      continue;
    }
    if (c == ')' && expected.size() == 1) return i == s.size() - 1;
    switch (c) {
      case '\'':
      case '"':
      case '\x0F':
      case '\x10': quote = c; break;
      case '(': expected.push_back(')'); break;
      case '[': expected.push_back(']'); break;
      case '{': expected.push_back('}'); break;
      // This character opens a group that ";" closes; elsewhere ";" is ordinary text.
      case '\x0E': expected.push_back(';'); break;
      default:
        // Only the innermost expected closer counts; another closing character is passed over like
        // plain text. The size test keeps the preset entry in place.
        if (expected.size() > 1 && c == expected.back()) expected.pop_back();
    }
  }
  return false;
}

// --- the compiler's model ----------------------------------------------------

namespace {

class TProcessListAdapter : public TProcessListModel {
public:
  TProcessListAdapter(TBaseElement* element, const std::string& propertyPath)
      : env_(TProcListEnv::Create(element, propertyPath)) {
    // Has to precede reading, since items copy the pointer when they are added. env_ is declared
    // before root_ and so is destroyed after it.
    root_.SetEnvironment(env_.get());
  }

  bool ReadXml(const std::string& text) override {
    if (root_.LoadFromXml(text)) return true;
    GetEventHandler()->AddEvent("Process list: " + root_.ErrorMessage(), 3);
    return false;
  }
  // Only a failed number conversion becomes false; other exceptions go on to the caller.
  bool ReadShortForm(const std::string& text) override {
    try {
      root_.LoadFromList(text);
      return true;
    } catch (const EConvertError& e) {
      GetEventHandler()->AddEvent("Process list: " + e.Message(), 3);
      return false;
    }
  }
  // The messages are not wanted here: the page compile only needs the walk.
  void ResolveItems() override { (void)root_.CheckReferences(true); }
  // Takes effect in a GetXml call made afterwards, as the prefix is applied while writing.
  void SetParameter(const std::string& text) override { root_.NamePrefix = text; }
  std::string GetXml(int indent) override { return root_.GetCompiledXml(indent); }
  // GetXml turns ":" names into templates, so for such an item a list like "B1:oos,B2" is
  // collected only after GetXml has run.
  std::string GetBindingList() override { return root_.GetBlockList(); }

private:
  std::unique_ptr<TProcListEnv> env_;
  TCallElement root_;
};

}  // namespace

void InstallProcessListModel() {
  SetProcessListFactory([](TProperty* element, const std::string& source) -> std::unique_ptr<TProcessListModel> {
    // A list written as a property reference finds that property's selector.
    const bool isPath = !source.empty() && source.find_first_of("'\" ,;()<>$") == std::string::npos;
    // An element that is not a TBaseElement becomes null here and gets empty lists. Any source
    // that is not a path passes an empty one, which selects the default selectors.
    return std::make_unique<TProcessListAdapter>(dynamic_cast<TBaseElement*>(element), isPath ? source : std::string());
  });
}

}  // namespace qx
