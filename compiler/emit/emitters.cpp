#include "compiler/emit/emitters.h"

#include <QCoreApplication>

#include <array>
#include <memory>

#include "compiler/attrlist.h"
#include "compiler/compilesettings.h"
#include "compiler/emit/contentemitters.h"
#include "compiler/emit/formemitters.h"
#include "compiler/emit/macros.h"
#include "compiler/emit/pageemitters.h"
#include "compiler/emit/support.h"
#include "compiler/stylestacks.h"
#include "compiler/xslcompiler.h"
#include "compiler/xslprinter.h"
#include "compiler/xsltext.h"
#include "foundation/eventlog.h"
#include "foundation/format.h"
#include "foundation/strutils.h"
#include "foundation/sysutils.h"
#include "foundation/xmltext.h"
#include "model/element.h"
#include "model/selectors.h"
#include "model/varpool.h"
#include "pagemodel/descriptors.h"
#include "pagemodel/elementutils.h"

namespace qx {

namespace {

constexpr int kMaxKind = 30;
constexpr int kPageKind = 2, kConditionKind = 8, kTextKind = 19;
const std::string kNewLine = "\x03\x04";

struct TEmitterState {
  std::array<TElementEmitter, kMaxKind + 1> emitters;
  std::uint8_t mode = 2;
  std::string onCreate;
  std::string pending;
  std::string propertyName;
  bool embeddedScript = false;
  bool skipQz = false;
  TEmitterSettings settings;

  TEmitterState() {
    // A dummy only holds definitions; its value is read and nothing is written.
    emitters[13] = [] {
      (void)GetProp("value");
      return std::string();
    };
  }
};

TEmitterState& State() {
  static TEmitterState state;
  return state;
}

bool XslMode() {
  return !CompileSettings().HtmlMode;
}

std::string RawProp(const std::string& path, TEPropRoot* node) {
  State().propertyName = path;
  std::string value;
  GetElementPropValue(path, false, node, value);
  return value;
}

bool IsBlankChar(char c) {
  return static_cast<unsigned char>(c) <= ' ';
}

// What Trim answers, cut in place instead of copied twice.
void TrimInPlace(std::string& text) {
  size_t end = text.size();
  while (end > 0 && IsBlankChar(text[end - 1])) --end;
  text.resize(end);
  size_t begin = 0;
  while (begin < end && IsBlankChar(text[begin])) ++begin;
  text.erase(0, begin);
}

// What Trim cuts away entirely: blanks and control characters only.
bool IsBlankText(std::string_view text) {
  for (const char c : text)
    if (static_cast<unsigned char>(c) > ' ') return false;
  return true;
}

bool SkipsName(std::string_view name) {
  return State().skipQz && StartsWithText(name, "qz:");
}

struct TScriptFunction {
  const char* Name;
  const char* Text;
};

const TScriptFunction kScriptFunctions[] = {
    {"SubmitForm",
     "function submitForm(formName, actionStr) {\x03\x04  var form = eval('document.' + formName);\x03\x04  if "
     "(actionStr != \"\") form.action = actionStr; \x03\x04  form._rand.value = (new Date()).getTime();\x03\x04  "
     "form.submit(); \x03\x04}"},
    {"ResetForm",
     "function resetForm(formName) {\x03\x04  var form = eval('document.' + formName);\x03\x04  "
     "form.reset();\x03\x04}"},
    {"RefreshHref",
     "function refreshHref(obj) {\x03\x04  if (obj.href != \"\") {\x03\x04    ri = "
     "obj.href.indexOf(\"_rand=\");\x03\x04"
     "    if (ri &gt; -1) {\x03\x04      bi = obj.href.indexOf(\"#\");\x03\x04      if (bi == -1) bm = \"\"; else bm = "
     "obj.href.substring(bi);\x03\x04      obj.href = obj.href.substring(0,ri+6) + (new Date()).getTime() + bm;\x03\x04"
     "    }\x03\x04  }\x03\x04}"},
    {"RefreshLink",
     "function refreshLink(href) {\x03\x04  if (href == \"\") return \"#\";\x03\x04  var ri = "
     "href.indexOf(\"_rand=\");\x03\x04  if (ri &gt; -1) {\x03\x04    var bi = href.indexOf(\"#\");\x03\x04    if (bi "
     "== -1) bm = \"\"; else bm = href.substring(bi);\x03\x04    return href.substring(0,ri+6) + (new "
     "Date()).getTime() + bm;\x03\x04  } else return href;\x03\x04}"},
    {"SetInitialValue",
     "function SetInitialValue(id, initialValue ) {\x03\x04  box = document.getElementById( id );\x03\x04  for ( i = "
     "0; i &lt; box.options.length; i++ )\x03\x04    if ( initialValue == box.options[i].value ) {\x03\x04      "
     "box.options[i].selected = true;\x03\x04      return;\x03\x04    }\x03\x04}"},
};

// The event's code as the attribute carries it: statements cut of blanks, line breaks gone.
std::string NormalizeEventCode(const std::string& code) {
  std::string value = Trim(code);
  if (value == ";") return {};
  if (value.find(';') == std::string::npos) return value;
  std::string flat;
  for (const char c : value)
    if (c != '\r' && c != '\n') flat += c;
  std::string out;
  size_t start = 0;
  for (;;) {
    const size_t semi = flat.find(';', start);
    out += Trim(flat.substr(start, semi == std::string::npos ? std::string::npos : semi - start));
    if (semi == std::string::npos) break;
    out += ';';
    start = semi + 1;
  }
  return out;
}

}  // namespace

// --- dispatch ------------------------------------------------------------------------------

void RegisterElementEmitter(int kind, TElementEmitter emitter) {
  if (kind >= 1 && kind <= kMaxKind) State().emitters[static_cast<size_t>(kind)] = std::move(emitter);
}

bool HasElementEmitter(int kind) {
  return kind >= 1 && kind <= kMaxKind && State().emitters[static_cast<size_t>(kind)];
}

bool IsContainerKind(int kind) {
  return kind == kPageKind || (kind >= 5 && kind <= kConditionKind);
}

int CurrentElementKind() {
  const TElmNode* node = CurrentElementNode();
  return node && node->Element() ? node->Element()->GetElementType() : 0;
}

std::uint8_t EmitMode() {
  return State().mode;
}

void CheckCurrentElementResources() {
  CheckElementResources(CompileSettings().CurrentElement);
}

void EmitElement(std::uint8_t mode, std::string& out) {
  // Long pages keep the window alive.
  ProcessPendingMessages();
  TEmitterState& state = State();
  TCompileSettings& cs = CompileSettings();
  TElmNode* node = CurrentElementNode();
  out.clear();
  state.mode = mode;
  if (!node) return;
  // The emitter reads many properties of the element in a row.
  const TElementReadScope reads(node->Element());
  cs.CurrentElement = node->Element();
  const int kind = CurrentElementKind();
  const bool container = IsContainerKind(kind);
  if (!container || mode == 0) CheckElementResources(node->Element());
  state.onCreate.clear();
  if (!HasElementEmitter(kind)) return;
  // A copy: an emitter may register others while it runs.
  const TElementEmitter emitter = state.emitters[static_cast<size_t>(kind)];
  out = emitter();
  if (out.find("> <xsl:") != std::string::npos) out = ReplaceAllText(out, "> <xsl:", ">" + cs.Nbsp + "<xsl:");

  if (!container || mode == 1)
    state.onCreate += XslMode() ? GetPropTextRaw("events.oncreate") : GetProp("events.oncreate");
  std::string script = Trim(state.onCreate);
  if (script == ";") script.clear();
  if (script.empty()) return;
  script = CompactScriptLines(script);
  if (XslMode()) script = ConvertMacrosToXsl(script, "oncreate");
  AppendWithSeparator(out, ScriptOpenTag() + script + ScriptCloseTag(), kNewLine);
}

std::string& OnCreateText() {
  return State().onCreate;
}

std::string& PendingText() {
  return State().pending;
}

std::string TakePendingText() {
  std::string text;
  text.swap(State().pending);
  return text;
}

bool InEmbeddedScript() {
  return State().embeddedScript;
}

TEmbeddedScriptRead::TEmbeddedScriptRead() {
  State().embeddedScript = true;
}

TEmbeddedScriptRead::~TEmbeddedScriptRead() {
  State().embeddedScript = false;
}

TStringStack& OpenFormNames() {
  return XSLCompiler().FormNames();
}

std::string CurrentFormName() {
  return OpenFormNames().Peek();
}

TEmitterSettings& EmitterSettings() {
  return State().settings;
}

// --- attributes ----------------------------------------------------------------------------

void ResetElementAttributes() {
  State().pending.clear();
  StaticAttributes().Clear();
  DynamicAttributes().Clear();
}

void AddAttributeValue(const std::string& name, const std::string& value) {
  if (ContainsMacroCall(value))
    DynamicAttributes().Add(
        name, Format("<xsl:attribute name=\"%s\">%s</xsl:attribute>", name, ConvertMacrosToXsl(value, name)));
  else
    StaticAttributes().Add(name, value);
}

void AddElementAttribute(const std::string& name, const std::string& value) {
  const TXSLCompiler& compiler = XSLCompiler();
  if (name != "href" || !compiler.HasSourcePrefix()) return AddAttributeValue(name, value);
  // A value with a scheme ("http:", "javascript:") keeps its own root.
  const size_t colon = value.find(':');
  if (colon != std::string::npos && colon < 12) return AddAttributeValue(name, value);
  std::string rooted = StartsWithText(value, "/") ? value : "/" + value;
  AddAttributeValue(name, compiler.SourcePrefix() + rooted);
}

void AddStaticAttribute(const std::string& name, const std::string& value) {
  if (!value.empty()) StaticAttributes().Add(name, value);
}

void AddBooleanAttribute(const std::string& name, const std::string& value, bool wanted) {
  if (ContainsMacroCall(value))
    DynamicAttributes().Add(name, BoolAttributeToXsl(name, value));
  else if (TextToBool(value) == (wanted ? 1 : 0))
    StaticAttributes().Add(name, name);
}

void AddResourceAttribute(const std::string& propertyName, const std::string& attributeName, const std::string& value) {
  if (Trim(value).empty()) return;
  AddAttributeValue(attributeName, ResolveResourceUrl(propertyName, value));
}

void AddTargetAttribute(const std::string& value) {
  if (value.empty()) return;
  if (!CompileSettings().Strict) return AddElementAttribute("target", value);
  const TBaseElement* element = CompileSettings().CurrentElement;
  GetEventHandler()->AddEvent(Format("'target' attribute eliminated for element '%s' ; it is invalid for the Doctype",
                                     element ? element->GetElementPath("") : std::string()),
                              2);
}

std::string GetStaticAttributes() {
  const TXSLAttrList& list = StaticAttributes();
  std::string out;
  for (int i = 0; i < list.Count(); ++i) {
    const std::string_view name = list.NameAt(i), value = list.ValueAt(i);
    if (value.empty() || SkipsName(name)) continue;
    out += ' ';
    out += name;
    out += "=\"";
    out += value;
    out += '"';
  }
  return out;
}

std::string GetDynamicAttributes(bool layout) {
  const TXSLAttrList& list = DynamicAttributes();
  if (CompileSettings().HtmlMode || list.Count() == 0) return {};
  std::string out;
  for (int i = 0; i < list.Count(); ++i) {
    const std::string_view value = list.ValueAt(i);
    if (IsBlankText(value) || SkipsName(list.NameAt(i))) continue;
    if (layout && !out.empty()) out += kNewLine;
    out += value;
  }
  if (layout && !out.empty()) out = "\x03\x03" + out + "\x03\x05";
  return out;
}

void SetSkipQzAttributes(bool skip) {
  State().skipQz = skip;
}

std::string GetHtmlName() {
  TElmNode* node = CurrentElementNode();
  std::string name = GetProp("htmlname");
  if (name.empty() && node) {
    TElmDesc desc;
    node->GetDescriptor(desc);
    name = desc.Name;
  }
  if (node) GetJoinNamePrefix(node->Element(), name);
  return name;
}

std::string GetHtmlId() {
  TBaseElement* element = CompileSettings().CurrentElement;
  if (!element || CurrentElementKind() == kConditionKind) return {};
  const std::string id = GetProp("htmlid");
  return SameText(id, "%auto()") ? StringCrc32Hex(GetElementQualifiedName(element, false, false)) : id;
}

std::string AddTabIndexAndAccessKey() {
  const std::string tabIndex = GetPropAttr("tabindex");
  if (!tabIndex.empty() && tabIndex != "0") AddElementAttribute("tabindex", tabIndex);
  std::string key = GetPropAttr("accesskey");
  if (key.empty()) key = GetPropAttr("href.accesskey");
  if (!key.empty() && key != "0") AddElementAttribute("accesskey", key);
  return key;
}

void ApplyCommonStyles(TStyleBuffer& buffer, int bits, bool force) {
  if ((bits & sbFont) && (force || CurrentElementKind() != kTextKind)) ApplyFont(buffer, false);
  if (bits & sbBorder) ApplyBorderStyles(buffer);
  if (bits & sbBackground) ApplyBackgroundStyles(buffer);
  if (bits & (sbWidth | sbHeight)) {
    TElementRect rect;
    GetElementRectFromNode(CurrentElementNode(), rect);
    // -1 is a size the design leaves open.
    if ((bits & sbWidth) && rect.Width >= 0) buffer.SetStyle("width", std::to_string(rect.Width) + "px");
    if ((bits & sbHeight) && rect.Height >= 0) buffer.SetStyle("height", std::to_string(rect.Height) + "px");
  }
  if (bits & sbAlign) SetStackedStyle(buffer, csTextAlign, LowerCase(GetProp("align")));
  if (bits & sbBgColor) {
    std::string color = GetPropAttr("bgcolor");
    if (!ContainsMacroCall(color)) {
      color = ColorToHtml(color);
      if (color.empty()) color = " ";
    }
    SetStackedStyle(buffer, csBackgroundColor, color);
  }
  if (const std::string classes = GetProp("class"); !classes.empty()) buffer.AddClass(classes, false);
  if ((bits & sbLinkColors) && XSLPrinter().ClassUsageMode() > 0) {
    static const std::pair<const char*, const char*> kLinks[] = {
        {"colors.link", "a:link"}, {"colors.vlink", "a:visited"}, {"colors.alink", "a:active"}};
    for (const auto& [property, selector] : kLinks) {
      const std::string color = ColorToHtml(GetPropAttr(property));
      if (!color.empty()) XSLPrinter().RegisterCssClass("color: " + color, selector);
    }
  }
}

void ApplyElementAttrList(TStyleBuffer& buffer, const std::string& tag) {
  std::string wanted = tag;
  bool unprefixedToo = wanted.empty();
  if (!wanted.empty() && wanted[0] == '*') {
    wanted.erase(0, 1);
    unprefixedToo = true;
  }
  const TXSLAttrList& list = ExtraAttributes();
  for (int i = 0; i < list.Count(); ++i) {
    const std::string entry = list.GetName(i), value = list.GetValue(i);
    const size_t bang = entry.find('!');
    const std::string prefix = bang == std::string::npos ? std::string() : entry.substr(0, bang);
    const std::string property = bang == std::string::npos ? entry : entry.substr(bang + 1);
    const bool accepted = prefix.empty()
                              ? unprefixedToo
                              : !wanted.empty() && (prefix == wanted || (wanted == "button" && prefix == "input"));
    if (!accepted) continue;
    if (StartsWithText(value, "?s:"))
      buffer.SetStyle(property, value.substr(3));
    else if (property == "class")
      buffer.AddClass(value, false);
    else
      buffer.SetAttribute(property, value);
  }
  buffer.EmitAsAttributes();
}

void EmitEventAttributes(const std::string& include, const std::string& exclude) {
  TElmNode* node = CurrentElementNode();
  TBaseElement* element = node ? node->Element() : nullptr;
  if (!element) return;
  TProperty* events = element->SubProperties().Find("events");
  if (!events) return;
  const bool page = CurrentElementKind() == kPageKind;
  const bool subSessionPage = page && EmitterSettings().SubSessions;
  // The events' values as their descriptor nodes answer them, read without
  // making the nodes; in the order of the node iterator, "x-x" passed over.
  TOMPropList& subs = events->SubProperties();
  std::string raw;
  for (int i = 0; i < subs.Count(); ++i) {
    TProperty* sub = PropertyListItem(subs, i);
    if (!sub) break;
    const std::string& name = sub->GetName();
    if (SameText(name, "x-x")) continue;
    GetPropertyValueAndType(sub, element, raw);
    const bool onfocus = subSessionPage && name == "onfocus";
    // Most events are empty; a blank one writes nothing.
    if (!onfocus && IsBlankText(raw)) continue;
    std::string value = NormalizeEventCode(raw);
    if (onfocus) {
      if (value.empty()) {
        AddElementAttribute(name, "document.cookie = 'JSESSIONID={/root/pageinfo/@sid}'");
        continue;
      }
      value = "document.cookie = 'JSESSIONID=$vof(/pageinfo/@sid)';" + value;
    }
    if (value.empty() || name == "oncreate" || name == "onbeforecreate") continue;
    if (!include.empty() && include.find(name) == std::string::npos) continue;
    if (!exclude.empty() && exclude.find(name) != std::string::npos) continue;
    value = DoubleBraces(TextToXml(VarPool().ExpandText(value, sub), true, true));
    value = RewriteServletUrls(value);
    if (name == "onpageload") {
      XSLPrinter().AddBodyEvent("onload", value);
    } else if (name == "onpageunload") {
      XSLPrinter().AddBodyEvent("onunload", value);
    } else if (name == "onformsubmit" || name == "onformreset") {
      const std::string form = CurrentFormName();
      if (!form.empty()) XSLPrinter().AddFormEvent(form, name == "onformsubmit" ? "onsubmit" : "onreset", value);
    } else {
      AddElementAttribute(name, value);
    }
  }
}

std::string GetHiddensPlaceholder() {
  TTableInfo* top = TableStack().Top();
  if (!top || !top->HiddensPending || top->InConditional) return {};
  top->HiddensPending = false;
  return "***VOFD_INSERTION_POINT:HIDDENS_INSERTION_POINT_" + std::to_string(top->Id) + "|" +
         XSLPrinter().IndentMarker();
}

void CloseInputTag(std::string& out) {
  if (CompileSettings().HtmlMode) {
    out = "<input" + GetStaticAttributes() + CompileSettings().Closer + ">";
    return;
  }
  out = "<input" + GetStaticAttributes() + ">" + GetDynamicAttributes(true) + "</input>";
  if (!XSLPrinter().Capturing()) out += GetHiddensPlaceholder();
}

void CloseButtonTag(const std::string& caption, std::string& out) {
  if (CompileSettings().HtmlMode) {
    out = "<button" + GetStaticAttributes() + ">" + caption + "</button>";
    return;
  }
  out = "<button" + GetStaticAttributes() + ">" + GetDynamicAttributes(true) + caption + "</button>";
  if (!XSLPrinter().Capturing()) out += GetHiddensPlaceholder();
}

// --- property getters ------------------------------------------------------------------------

const std::string& CurrentPropertyName() {
  return State().propertyName;
}

std::string DoubleBraces(const std::string& value) {
  if (!XslMode() || ContainsMacroCall(value) || value.find('{') == std::string::npos ||
      value.find('}') == std::string::npos || value.find("{{") != std::string::npos)
    return value;
  return ReplaceAllText(ReplaceAllText(value, "{", "{{"), "}", "}}");
}

std::string GetProp(const std::string& path, TEPropRoot* node) {
  std::string value = RawProp(path, node);
  TrimInPlace(value);
  return value;
}

std::string GetPropLtEscaped(const std::string& path, TEPropRoot* node) {
  return ReplaceAllText(GetProp(path, node), "<", "&lt;");
}

std::string GetPropText(const std::string& path, TEPropRoot* node) {
  return TextToXml(RawProp(path, node), false, true);
}

std::string GetPropTextRaw(const std::string& path, TEPropRoot* node) {
  return TextToXml(RawProp(path, node), false, false);
}

std::string GetPropTextLines(const std::string& path, TEPropRoot* node) {
  return TextToXmlLines(RawProp(path, node), false, true);
}

std::string GetPropAttr(const std::string& path, TEPropRoot* node) {
  return DoubleBraces(TextToXml(RawProp(path, node), true, true));
}

std::string GetPropAttrRaw(const std::string& path, TEPropRoot* node) {
  return DoubleBraces(TextToXml(RawProp(path, node), true, false));
}

TPropGroupReader::TPropGroupReader(std::string group, TEPropRoot* node)
    : name_(std::move(group)), node_(node ? node : CurrentElementNode()) {
  group_ = node_ ? FindPropertyAtPath(node_->Element(), name_) : nullptr;
}

void NotePropertyRead(std::string_view group, std::string_view name) {
  std::string& remembered = State().propertyName;
  remembered.assign(group);
  remembered += '.';
  remembered += name;
}

void TPropGroupReader::NoteRead(const char* name) const {
  NotePropertyRead(name_, name);
}

TProperty* TPropGroupReader::Member(const char* name) const {
  return group_ ? group_->SubProperties().Find(name) : nullptr;
}

std::string TPropGroupReader::Raw(const char* name) const {
  NoteRead(name);
  std::string value;
  if (group_) GetFoundPropValue(Member(name), false, node_, value);
  return value;
}

std::string TPropGroupReader::GetPropAttr(const char* name) const {
  return DoubleBraces(TextToXml(Raw(name), true, true));
}

std::string TPropGroupReader::GetProp(const char* name) const {
  std::string value = Raw(name);
  TrimInPlace(value);
  return value;
}

std::string TPropGroupReader::GetPropAttrRaw(const char* name) const {
  return DoubleBraces(TextToXml(Raw(name), true, false));
}

std::string GetPropAttrTrimmed(const std::string& path, TEPropRoot* node) {
  return DoubleBraces(TextToXml(Trim(RawProp(path, node)), true, false));
}

// --- script text ---------------------------------------------------------------------------

std::string ScriptOpenTag() {
  const TCompileSettings& cs = CompileSettings();
  return std::string("<script type=\"text/javascript\">") +
         (XslMode()  ? "<xsl:comment>"
          : cs.Xhtml ? "<!--"
                     : "") +
         "\x03\x03";
}

std::string ScriptCloseTag() {
  const TCompileSettings& cs = CompileSettings();
  return std::string("\x03\x05// ") + (XslMode() ? "</xsl:comment>" : cs.Xhtml ? "-->" : "") + "</script>";
}

std::string StyleOpenTag() {
  return "<style type=\"text/css\"> \x03\x03";
}

std::string StyleCloseTag() {
  return "\x03\x05</style>";
}

std::string PrepareScriptText(const std::string& text) {
  if (XslMode()) return text;
  return ReplaceAllText(ReplaceAllText(text, "&lt;", "<"), "&gt;", ">");
}

std::string CompactScriptLines(const std::string& text) {
  if (text.find("\r\n") == std::string::npos) return text;
  std::string out;
  size_t start = 0;
  for (;;) {
    const size_t end = text.find("\r\n", start);
    const std::string line = text.substr(start, end == std::string::npos ? std::string::npos : end - start);
    if (!Trim(line).empty()) AppendWithSeparator(out, line, kNewLine);
    if (end == std::string::npos) break;
    start = end + 2;
  }
  return out;
}

void AppendWithSeparator(std::string& target, const std::string& text, const std::string& separator) {
  if (text.empty()) return;
  if (!target.empty()) target += separator;
  target += text;
}

void AppendWithSpace(std::string& target, const std::string& text) {
  AppendWithSeparator(target, text, " ");
}

void AddScriptFunction(const std::string& name) {
  for (const TScriptFunction& function : kScriptFunctions) {
    if (name != function.Name) continue;
    // The client library brings the others itself.
    if (CompileSettings().UseClientFramework && name != "SetInitialValue") return;
    XSLPrinter().AddPageScript(name, PrepareScriptText(function.Text), true);
    return;
  }
}

std::string AddRefreshHref(const std::string& href, const std::string& onclick) {
  std::string result = onclick;
  if (href.find("_rand=") != std::string::npos) {
    AddScriptFunction("RefreshHref");
    if (!result.empty()) result += ";";
    result += CompileSettings().ClientObjectPrefix + "refreshHref(this)";
  }
  if (!href.empty() && XSLPrinter().HasOnLeave()) result = "is_leaving = false; " + result;
  return result;
}

void InstallElementEmitters() {
  TXSLPrinterHooks hooks = XSLPrinterHooks();
  hooks.AddElementAttribute = [](const std::string& name, const std::string& value) {
    AddElementAttribute(name, value);
  };
  hooks.GetStaticAttributes = [] { return GetStaticAttributes(); };
  hooks.GetDynamicAttributes = [](bool layout) { return GetDynamicAttributes(layout); };
  SetXSLPrinterHooks(std::move(hooks));
  InstallFormEmitters();
  InstallPageEmitters();
  InstallContentEmitters();
}

}  // namespace qx
