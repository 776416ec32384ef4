/*
 * Builds tags, attributes and script property lists for the generated XSL and checks the element
 * being compiled. TXSLElement sorts attributes into static ones, written inside the start tag, and
 * dynamic ones, written as xsl:attribute instructions ahead of the content; Print puts the parts
 * together. The two builders read a spec into an ordered entry list, where a later item replaces
 * an earlier one of the same name, and then write the list out. The checks take their element from
 * CompiledElement, do nothing when there is none, and report by logging instead of raising.
 */
#include "compiler/expr/xslelement.h"

#include <memory>
#include <utility>
#include <vector>

#include "compiler/compilesettings.h"
#include "compiler/emit/macros.h"
#include "compiler/expr/builtins.h"
#include "compiler/xslprinter.h"
#include "compiler/xsltext.h"
#include "foundation/eventlog.h"
#include "foundation/format.h"
#include "foundation/pathfuncs.h"
#include "foundation/strutils.h"
#include "model/element.h"
#include "model/page.h"
#include "model/selectors.h"
#include "model/varpool.h"
#include "pagemodel/descriptors.h"

namespace qx {

namespace {

constexpr const char* kXslAttribute = "<xsl:attribute name=\"%s\">%s</xsl:attribute>";
// Nesting that a macro call inside a script string may reach.
constexpr size_t kMaxMacroNesting = 26;

bool HtmlDocument() {
  return CompileSettings().HtmlMode;
}

// Name=value entries in order; an empty or false value only removes.
class TEntryList {
public:
  void Remove(const std::string& name) {
    for (auto it = entries_.begin(); it != entries_.end();) it = it->first == name ? entries_.erase(it) : it + 1;
  }
  // The old entry goes first, even when the new value is then dropped, so name with the value
  // "false" in any case works as a removal. A replaced entry moves to the end of the order.
  void Set(const std::string& name, const std::string& value) {
    Remove(name);
    if (!value.empty() && !SameText(value, "false")) entries_.emplace_back(name, value);
  }
  // Unlike Set, keeps empty and "false" values as entries.
  void Put(const std::string& name, const std::string& value) {
    Remove(name);
    entries_.emplace_back(name, value);
  }
  const std::vector<std::pair<std::string, std::string>>& Entries() const { return entries_; }

private:
  std::vector<std::pair<std::string, std::string>> entries_;
};

std::vector<std::string> SplitSpec(const std::string& spec) {
  std::vector<std::string> items;
  TItemParserEx parser(spec, ',', true);
  while (!parser.Eof()) {
    std::string item = Trim(parser.Next());
    if (!item.empty()) items.push_back(std::move(item));
  }
  return items;
}

// "name:expression", or "qz:name:expression" when the qz prefix counts; no
// ":" makes the item both.
void SplitItem(const std::string& item, bool qzNames, std::string& name, std::string& expression) {
  // With the prefix counted, "qz:a:b" is searched from offset 3 and splits into "qz:a" and "b";
  // otherwise it splits at the first colon into "qz" and "a:b".
  const size_t from = qzNames && StartsWithText(item, "qz:") ? 3 : 0;
  const size_t colon = item.find(':', from);
  if (colon == std::string::npos) {
    name = expression = item;
    return;
  }
  name = Trim(item.substr(0, colon));
  expression = Trim(item.substr(colon + 1));
}

std::string ItemValue(const std::string& expression, T_SymbolResolver& resolver) {
  // A plain symbol name is looked up directly; anything else is parsed and evaluated as an
  // expression.
  if (IsSymbolName(expression)) return resolver.GetValue(expression);
  return T_Expression(expression).EvaluateText(resolver);
}

std::string LineBreaksToBlanks(const std::string& text) {
  std::string out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size(); ++i) {
    // Skips the first half of a CR LF pair so that the pair yields one blank, not two.
    if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
    out += text[i] == '\r' || text[i] == '\n' ? ' ' : text[i];
  }
  return out;
}

void CollectLeaves(TPropNode& node, const std::string& prefix, TEntryList& list) {
  TPropNode* sub = nullptr;
  while (node.GetNextSubNode(sub, true)) {
    TPropDesc desc;
    sub->GetDescriptor(desc);
    // Nested names are joined with "_": a leaf size below font is listed as font_size. Branches
    // themselves give no entry, only their leaves do.
    const std::string name = prefix.empty() ? desc.Name : prefix + "_" + desc.Name;
    if (sub->HasSubProperties())
      CollectLeaves(*sub, name, list);
    else
      list.Put(name, desc.Value);
  }
}

void LogError(const std::string& text) {
  GetEventHandler()->AddEvent(text, 3);
}

}  // namespace

// --- TXSLElement ---------------------------------------------------------------------------

void TXSLElement::AddAttribute(const std::string& name, const std::string& value) {
  if (value.empty()) return;
  // In HTML mode even a value with macro calls stays static, since xsl:attribute instructions are
  // not written there.
  if (HtmlDocument() || !ContainsMacroCall(value)) {
    static_.Add(name, value);
    return;
  }
  // The finder counts positions from 1 and returns 0 for no match. Start 5 is the first character
  // after "$if(", and a match at value.size() means the call's own parenthesis ends the value, so
  // "$if(a;b) c" does not take this branch.
  if (StartsWithText(value, "$if(") && FindDelimiterOutsideNesting(value, 5, ')') == static_cast<int>(value.size())) {
    const std::string inner = value.substr(4, value.size() - 5);
    const int semi = FindDelimiterOutsideNesting(inner, 1, ';');
    // Holds for exactly one semicolon, that is a condition and a result without an alternative.
    // For "$if(a;b)" inner is "a;b" and semi is 2, which gives the condition "a" and the result
    // "b". The whole attribute then goes inside xsl:if, so it is absent when the condition fails,
    // not empty.
    if (semi > 0 && FindDelimiterOutsideNesting(inner, semi + 1, ';') == 0) {
      const std::string condition = XSLPrinter().RecordDataPaths(inner.substr(0, static_cast<size_t>(semi) - 1));
      // The text is turned into XML before the macros are converted; the other way round, the
      // markup of the conversion would be escaped too.
      const std::string then =
          ConvertMacrosToXsl(TextToXml(inner.substr(static_cast<size_t>(semi)), true, false), name);
      dynamic_.Add(name, "<xsl:if test=\"" + condition + "\">\x03\x03" + Format(kXslAttribute, name, then) +
                             "\x03\x05</xsl:if>");
      return;
    }
  }
  dynamic_.Add(name, Format(kXslAttribute, name, ConvertMacrosToXsl(value, name)));
}

std::string TXSLElement::StaticAttributeText() const {
  std::string out;
  for (int i = 0; i < static_.Count(); ++i) {
    const std::string value = static_.GetValue(i);
    if (!value.empty()) out += " " + static_.GetName(i) + "=\"" + value + "\"";
  }
  return out;
}

std::string TXSLElement::DynamicAttributeText() const {
  if (HtmlDocument() || dynamic_.Count() == 0) return {};
  std::string out;
  for (int i = 0; i < dynamic_.Count(); ++i) {
    if (layout_) out += "\x03\x04";
    out += dynamic_.GetValue(i);
  }
  return layout_ && !out.empty() ? "\x03\x03" + out + "\x03\x05" : out;
}

std::string TXSLElement::Print() const {
  // The dynamic attributes must come before the content, because XSLT does not allow an attribute
  // to be added to an element that already has children.
  if (dynamic_.Count() > 0 || !content_.empty())
    return Format("<%s%s>%s%s</%s>", tag_, StaticAttributeText(), DynamicAttributeText(), content_, tag_);
  std::string closer;
  // Without content the pool variable TCC supplies what stands before the final ">". If it leaves
  // closer empty, the result is a bare start tag.
  VarPool().ResolveVariable("TCC", closer);
  return Format("<%s%s%s>", tag_, StaticAttributeText(), closer);
}

// --- builders --------------------------------------------------------------------------------

std::string BuildElementAttributes(const std::string& spec, T_SymbolResolver& resolver) {
  TEntryList list;
  for (const std::string& item : SplitSpec(spec)) {
    std::string name, expression;
    SplitItem(item, true, name, expression);
    // An item "-name" removes only what earlier items set; a later item can add the name again.
    if (StartsWithText(name, "-")) {
      list.Remove(name.substr(1));
      continue;
    }
    list.Set(name, ItemValue(expression, resolver));
  }
  std::string plain, dynamic;
  for (const auto& [name, raw] : list.Entries()) {
    const std::string value = LineBreaksToBlanks(raw);
    if (ContainsMacroCall(value))
      dynamic += "\r\n  " + Format(kXslAttribute, name, ConvertMacrosToXsl(value, name));
    else
      plain += " " + name + "=\"" + value + "\"";
  }
  // The ">" here ends the caller's start tag, so the result belongs right after the tag name and
  // the caller must not add its own. Attributes with macro calls follow it as xsl:attribute
  // instructions.
  return plain + ">" + dynamic;
}

std::string BuildJsPropertyList(const std::string& spec, T_SymbolResolver& resolver) {
  TEntryList list;
  for (const std::string& item : SplitSpec(spec)) {
    std::string name, expression;
    SplitItem(item, false, name, expression);
    if (EndsWithText(expression, "/*")) {
      TBaseElement* element = CompiledElement();
      if (!element) continue;
      TElmNode node(nullptr, dmUndecided, element);
      const std::unique_ptr<TPropNode> property(node.FindPropNode(expression.substr(0, expression.size() - 2)));
      if (property) CollectLeaves(*property, "", list);
    } else if (StartsWithText(name, "-")) {
      list.Remove(name.substr(1));
    } else {
      list.Set(name, ItemValue(expression, resolver));
    }
  }
  std::string out;
  for (const auto& [name, value] : list.Entries()) {
    if (!out.empty()) out += ", ";
    // For the values it's and 2 the list reads a:'it\'s', b:'2'. An empty entry list gives an
    // empty text.
    out += name + ":'" + EscapeForScriptString(LineBreaksToBlanks(value)) + "'";
  }
  return out;
}

std::string EscapeForScriptString(const std::string& text) {
  std::string out;
  out.reserve(text.size());
  const size_t n = text.size();
  size_t i = 0;
  while (i < n) {
    // These two calls are copied unchanged up to their closing parenthesis, since escaping the
    // quotes of their arguments would alter the call. So it's $vof(f('a')) becomes it\'s
    // $vof(f('a')).
    if (text.compare(i, 5, "$vof(") == 0 || text.compare(i, 5, "$xsl(") == 0) {
      // A stack of the closing brackets still expected, starting with the call's own. Brackets
      // inside quotes do not count. The loop stops when the stack is empty, with j just past the
      // call; a call that never closes is copied to the end of the text.
      std::vector<char> closers{')'};
      char quote = 0;
      size_t j = i + 5;
      for (; j < n && !closers.empty(); ++j) {
        const char c = text[j];
        if (quote) {
          if (c == quote) quote = 0;
        } else if (c == '\'' || c == '"') {
          quote = c;
        } else if ((c == '(' || c == '[') && closers.size() < kMaxMacroNesting) {
          closers.push_back(c == '(' ? ')' : ']');
        } else if (c == closers.back()) {
          closers.pop_back();
        }
      }
      out.append(text, i, j - i);
      i = j;
      continue;
    }
    const char c = text[i++];
    if (c == '\'')
      out += "\\'";
    else if (c == '\\')
      out += "\\\\";
    else
      out += c;
  }
  return out;
}

std::string ResolveElementPropertyPath(const std::string& path) {
  std::string elementPath, property;
  // "a/b/c" splits into element path "a/b" and property "c", "/c" into the page and "c", and "c"
  // alone refers to the compiled element itself.
  const size_t slash = path.rfind('/');
  if (slash == std::string::npos) {
    property = path;
  } else if (slash == 0) {
    elementPath = "/";
    property = path.substr(1);
  } else {
    elementPath = path.substr(0, slash);
    property = path.substr(slash + 1);
  }
  TBaseElement* start = CompiledElement();
  // A leading slash makes the path start at the page; it is then cut off so that the rest resolves
  // relative to that page.
  if (start && StartsWithText(elementPath, "/")) {
    if (!start->IsPage()) start = start->GetPage();
    elementPath.erase(0, 1);
  }
  const auto* element = start ? dynamic_cast<const TProperty*>(ResolveElementPath(start, elementPath)) : nullptr;
  // Only the element has to exist; the property name is appended without a lookup. An unresolved
  // element gives an empty text.
  return element ? element->GetElementPath("") + "/" + property : std::string();
}

// --- checks ----------------------------------------------------------------------------------

void CheckRequiredProperties(const std::string& list) {
  TBaseElement* element = CompiledElement();
  if (!element) return;
  for (const std::string& item : SplitSpec(list)) {
    // The name is not looked up as a property; it has its own rule.
    if (item == "name") {
      CheckNameAssigned();
      continue;
    }
    // The merged view: a value the element takes from its definition counts.
    TElmNode node(nullptr, dmUndecided, element);
    const std::unique_ptr<TPropNode> property(node.FindPropNode(item));
    if (!property) {
      LogError(Format("The specified property \"%s\" in check-required-props() function is missing. Element: \"%s\"",
                      item, element->GetElementPath("")));
      continue;
    }
    TPropDesc desc;
    property->GetDescriptor(desc);
    // A property that exists but is empty gets a different message from one that is missing, and
    // the loop goes on, so one call can report several properties.
    if (!desc.Value.empty()) continue;
    const std::string caption = property->Prop() ? property->Prop()->GetCaptionPath() : desc.Caption;
    LogError(Format("\"%s\" property of element \"%s\" has no value.", caption, element->GetElementPath("")));
  }
}

void CheckNameAssigned() {
  TBaseElement* element = CompiledElement();
  TBaseElement* base = element ? element->GetBase() : nullptr;
  if (!base) return;
  const std::string file = base->GetFileName();
  // Applies only to elements whose base file path starts with ":\", and a base with fixedname set
  // to true opts out.
  if (!StartsWithText(file, ":\\") || SameText(base->GetAttr("fixedname"), "true")) return;
  const std::string name = ExtractFileName(file);
  const std::string stem = name.substr(0, name.find('.'));
  if (!stem.empty() && StartsWithText(element->GetName(), stem))
    LogError(Format("A new name should be assigned to element \"%s\"", element->GetElementPath("")));
}

void CheckInConfigPage() {
  TBaseElement* element = CompiledElement();
  if (!element) return;
  // A page counts as its own page. An element without one is not reported.
  const auto* page = dynamic_cast<const TEPage*>(element->IsPage() ? element : element->GetPage());
  if (!page || page->IsConfigPage()) return;
  std::string file;
  // Climbs from the element through its owners to the nearest one with a file name, so the message
  // can name the file to open.
  for (const TOMNode* n = element; n && file.empty(); n = n->GetOwner())
    if (const auto* e = dynamic_cast<const TBaseElement*>(n)) file = e->GetFileName();
  LogError(Format("Element \"%s\" can only be placed in configuration pages", element->GetElementPath("")) + " : " +
           file);
}

}  // namespace qx
