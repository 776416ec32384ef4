#include "compiler/emit/formemitters.h"

#include <vector>

#include "compiler/attrlist.h"
#include "compiler/compilesettings.h"
#include "compiler/elementwalk.h"
#include "compiler/emit/emitters.h"
#include "compiler/emit/links.h"
#include "compiler/emit/macros.h"
#include "compiler/emit/pageemitters.h"
#include "compiler/emit/support.h"
#include "compiler/emit/valuelists.h"
#include "compiler/stylestacks.h"
#include "compiler/xslprinter.h"
#include "compiler/xsltext.h"
#include "foundation/containers.h"
#include "foundation/format.h"
#include "foundation/strutils.h"
#include "model/element.h"
#include "model/varpool.h"
#include "pagemodel/descriptors.h"

namespace qx {

namespace {

constexpr int kFormKind = 5, kEditBoxKind = 15, kFileBoxKind = 16, kEditAreaKind = 20, kListBoxKind = 23,
              kRadioButtonKind = 24, kCheckBoxKind = 25, kComboBoxKind = 26, kButtonKind = 27;
const std::string kNewLine = "\x03\x04";
const std::string kMultipart = "multipart/form-data";

bool XslMode() {
  return !CompileSettings().HtmlMode;
}

// "2" and "3" leave the "_rand" parameter out.
bool NormalRandomParameters() {
  const int mode = EmitterSettings().RandomParameters;
  return mode != 2 && mode != 3;
}

// One level of the style stacks around a control's tag.
class TStyleLevel {
public:
  explicit TStyleLevel(std::uint8_t kind) { StyleStacks().PushAll(kind); }
  ~TStyleLevel() { StyleStacks().PopAll(0); }
  TStyleLevel(const TStyleLevel&) = delete;
  TStyleLevel& operator=(const TStyleLevel&) = delete;
};

// A script the element asks the page to include.
void AddRequiredScript() {
  const std::string script = GetProp("reqscript");
  if (!script.empty()) XSLPrinter().AddScriptFile(ResolveResourceUrl("reqscript", script), 0);
}

// The form name scripts and events use: the HTML id, else the HTML name.
std::string FormName() {
  const std::string id = GetHtmlId();
  return id.empty() ? GetHtmlName() : id;
}

void AddPropAttribute(const std::string& name) {
  AddElementAttribute(name, GetPropAttr(name));
}

void AddBoolPropAttribute(const std::string& name) {
  AddBooleanAttribute(name, GetPropAttr(name), true);
}

void AddNameAndId() {
  AddElementAttribute("name", GetHtmlName());
  AddElementAttribute("id", GetHtmlId());
}

std::string FormOpening() {
  TXSLPrinter& printer = XSLPrinter();
  TCompileSettings& cs = CompileSettings();
  StyleStacks().PushAll(tkTable);
  ResetElementAttributes();
  EmitEventAttributes({}, "onsubmit,onreset");
  TStyleBuffer& panelStyle = PanelStyle();
  ApplyCommonStyles(panelStyle, sbFont | sbBackground | sbBorder, false);
  if (TElmNode* node = CurrentElementNode(); node && node->HasChildElements()) {
    if (LowerCase(GetProp("fixedheight")) == "none") panelStyle.SetStyle("height", "");
    if (LowerCase(GetProp("fixedwidth")) == "none") panelStyle.SetStyle("width", "");
  }
  ApplyElementAttrList(panelStyle, "*table");
  SetSkipQzAttributes(true);
  const std::string table = Format("<table%s>%s", GetStaticAttributes(), GetDynamicAttributes(true));
  SetSkipQzAttributes(false);

  const std::string form = FormName();
  OpenFormNames().Push(form);
  printer.NextRepeatBlock();
  AddRequiredScript();
  const std::string enctype = GetProp("enctype") == kMultipart ? kMultipart : std::string();

  ResetElementAttributes();
  if (!cs.Strict) AddElementAttribute("name", GetHtmlName());
  AddElementAttribute("id", GetHtmlId());
  const std::string method = LowerCase(GetProp("method"));
  AddStaticAttribute("method", method);
  AddStaticAttribute("enctype", enctype);
  const std::string action = GetElementLinkUrl();
  AddAttributeValue("action", action);

  std::string onsubmit = GetPropAttrRaw("events.onsubmit");
  if (!onsubmit.empty()) onsubmit += ";";
  if (cs.UseClientFramework && NormalRandomParameters() && enctype.empty() && method == "get")
    onsubmit += cs.ClientObjectPrefix + "refreshAction(this)";
  printer.AddFormEvent(form, "onsubmit", onsubmit);
  printer.AddFormEvent(form, "onreset", GetPropAttrRaw("events.onreset"));

  if (action.find("javascript:") == std::string::npos) AddTargetAttribute(LinkTargetName(GetProp("href.target")));

  TStyleBuffer& style = ElementStyle();
  style.Reset(tkForm);
  style.SetStyle("margin", "0px");
  ApplyElementAttrList(style, "*form");
  const std::string formTag = Format(
      "<form%s>\x03\x04%s", GetStaticAttributes() + "***FormEventsInsertionPoint*Static***(" + form + ")\x03\x06",
      GetDynamicAttributes(true) + "***FormEventsInsertionPoint*Dynamic***(" + form + ")\x03\x06");
  std::string open = formTag + kNewLine + table;
  if (XslMode() && HasRepeatForeach()) open = RepeatLayoutXsl(0, TableStack().ParentIsCompact()) + "\x03\x03" + open;
  return open;
}

std::string FormClosing() {
  OpenFormNames().Pop();
  std::string close;
  if (TTableInfo* top = TableStack().Top()) {
    std::string hiddens = top->Hiddens;
    AppendWithSeparator(hiddens, GetFormHiddenFields(), kNewLine);
    if (!hiddens.empty()) {
      VarPool().SetVariable("HIDDENS_INSERTION_POINT_" + std::to_string(top->Id), hiddens, '0');
      top->Hiddens.clear();
    }
    if (top->HiddensPending)
      close = "<tr style=\"display:none\"><td height=\"1\">" + GetHiddensPlaceholder() + "</td></tr>" + kNewLine;
  }
  close += "</table>" + kNewLine + "</form>";
  if (XslMode() && HasRepeatForeach()) close += "\x03\x05" + RepeatLayoutXsl(1, TableStack().ParentIsCompact());
  StyleStacks().PopAll(0);
  return close;
}

// Wraps the first letter of the caption that matches the access key in <u>;
// entity references are not letters of the caption.
std::string UnderlineAccessKey(const std::string& caption, const std::string& key) {
  if (key.size() != 1 || caption.find('<') != std::string::npos) return caption;
  const char wanted = LowerCase(key)[0];
  for (size_t i = 0; i < caption.size(); ++i) {
    if (caption[i] == '&') {
      const size_t semi = caption.find(';', i);
      if (semi != std::string::npos) {
        i = semi;
        continue;
      }
    }
    if (LowerCase(std::string(1, caption[i]))[0] == wanted)
      return caption.substr(0, i) + "<u>" + caption[i] + "</u>" + caption.substr(i + 1);
  }
  return caption;
}

// The select-box part both list controls share, up to the tag text.
struct TSelectParts {
  std::string Static, Dynamic, Options;
};

bool NeedsInitIsPending() {
  const TXSLAttrList& list = ExtraAttributes();
  for (int i = 0; i < list.Count(); ++i) {
    const std::string name = list.GetName(i);
    const size_t bang = name.find('!');
    if ((bang == std::string::npos ? name : name.substr(bang + 1)) == "qz:needsInit") return true;
  }
  return false;
}

// The initial-value script of a select whose value comes with the request.
void AddInitialValueScript(std::string& id, const std::string& value) {
  if (id.empty()) id = AutoElementName(CompileSettings().CurrentElement) + "$vof(position())";
  OnCreateText() = ConvertMacrosToXsl("SetInitialValue('" + id + "','" + value + "');", "value");
  AddScriptFunction("SetInitialValue");
}

TSelectParts SelectOptions(std::string& value, bool selectedTest) {
  TSelectParts parts;
  parts.Static = GetStaticAttributes();
  parts.Dynamic = GetDynamicAttributes(true);
  const std::string bind = XslMode() ? XSLPrinter().RecordDataPaths(GetProp("bind")) : std::string();
  EmitStaticOptions(value, parts.Options);
  if (XslMode() && !bind.empty()) {
    const std::string staticOptions = parts.Options;
    EmitBoundOptions(bind, value, staticOptions, selectedTest, parts.Options);
  }
  return parts;
}

}  // namespace

// --- the form ------------------------------------------------------------------------------

std::string EmitForm() {
  const std::uint8_t mode = EmitMode();
  std::string open, close;
  if (mode == 0 || mode == 2) open = FormOpening();
  if (mode == 1 || mode == 2) close = FormClosing();
  return open + close;
}

std::string GetFormHiddenFields() {
  const TCompileSettings& cs = CompileSettings();
  OpenFormNames().Push(FormName());
  std::string out;
  const std::string encoding = XSLPrinter().Encoding();
  if (cs.UseClientFramework && !encoding.empty())
    out = Format("<input name=\"_enc\" type=\"hidden\" value=\"%s\"", encoding) + cs.Closer + ">";
  if (LowerCase(GetProp("enctype")) != kMultipart && NormalRandomParameters())
    AppendWithSeparator(out, "<input name=\"_rand\" type=\"hidden\"" + cs.Closer + ">", kNewLine);
  OpenFormNames().Pop();
  return out;
}

// --- input controls ------------------------------------------------------------------------

std::string EmitEditBox() {
  const TStyleLevel level(tkTextInput);
  AddRequiredScript();
  ResetElementAttributes();
  TStyleBuffer& style = ElementStyle();
  style.Reset(tkInput);
  AddNameAndId();
  const std::string kind = LowerCase(GetProp("kind"));
  const std::string type = kind.empty() || kind == "normal" ? std::string("text") : kind;
  AddElementAttribute("type", type);
  const std::string maxLength = GetPropAttr("maxlength");
  if (!maxLength.empty() && !(IsIntegerText(maxLength) && StrToInt(maxLength) <= 0))
    AddElementAttribute("maxlength", maxLength);
  AddPropAttribute("title");
  AddBoolPropAttribute("disabled");
  AddBoolPropAttribute("readonly");
  AddTabIndexAndAccessKey();
  if (type != "hidden") ApplyCommonStyles(style, sbFont | sbWidth | sbBgColor | sbAlign, false);
  EmitEventAttributes();

  const std::string value = GetPropAttr("value");
  const std::string format = GetProp("format");
  // A static document has no template to format with; it shows the value as it stands.
  if (!format.empty() && XslMode()) {
    DynamicAttributes().Add(
        "value",
        kNewLine + Format("<xsl:attribute name=\"%s\">\x03\x03<xsl:call-template name=\"qx-format-number\">\x03\x04  "
                          "<xsl:with-param name=\"value\">%s</xsl:with-param>\x03\x04  <xsl:with-param "
                          "name=\"format\">%s</xsl:with-param>\x03\x04</xsl:call-template>\x03\x05</xsl:attribute>",
                          "value", ConvertMacrosToXsl(value, "value"), ConvertMacrosToXsl(format, "format")));
    XSLPrinter().SetNeedsTemplatesInclude(true);
  } else {
    AddElementAttribute("value", value);
  }
  ApplyElementAttrList(style, "*input");
  std::string out;
  CloseInputTag(out);
  return out;
}

std::string EmitEditArea() {
  const TCompileSettings& cs = CompileSettings();
  const TStyleLevel level(tkTextArea);
  AddRequiredScript();
  ResetElementAttributes();
  TStyleBuffer& style = ElementStyle();
  style.Reset(tkTextArea);
  AddNameAndId();
  AddPropAttribute("title");
  AddBoolPropAttribute("disabled");
  AddBoolPropAttribute("readonly");
  AddTabIndexAndAccessKey();
  if (cs.DocTypeLevel != 0) {
    AddStaticAttribute("rows", "1");
    AddStaticAttribute("cols", "1");
  }
  ApplyCommonStyles(style, sbFont | sbWidth | sbHeight | sbBgColor | sbAlign, false);
  EmitEventAttributes();
  ApplyElementAttrList(style, "*textarea");
  std::string value = GetPropTextRaw("value");
  if (XslMode()) value = ConvertMacrosToXsl(value, "value");
  return Format("<textarea%s>%s%s</textarea>", GetStaticAttributes(), GetDynamicAttributes(false), value);
}

namespace {

std::string EmitCheckable(const char* type) {
  const TStyleLevel level(tkInput);
  AddRequiredScript();
  ResetElementAttributes();
  TStyleBuffer& style = ElementStyle();
  style.Reset(tkInput);
  AddNameAndId();
  AddStaticAttribute("type", type);
  AddPropAttribute("title");
  AddBoolPropAttribute("disabled");
  AddBoolPropAttribute("readonly");
  AddTabIndexAndAccessKey();
  AddBoolPropAttribute("checked");
  AddPropAttribute("value");
  ApplyCommonStyles(style, 0, false);
  EmitEventAttributes();
  ApplyElementAttrList(style, "*input");
  std::string out;
  CloseInputTag(out);
  return out;
}

}  // namespace

std::string EmitCheckBox() {
  return EmitCheckable("checkbox");
}

std::string EmitRadioButton() {
  return EmitCheckable("radio");
}

std::string EmitButton() {
  const TCompileSettings& cs = CompileSettings();
  const TStyleLevel level(tkButtonInput);
  AddRequiredScript();
  ResetElementAttributes();
  TStyleBuffer& style = ElementStyle();
  style.Reset(tkInput);
  AddNameAndId();
  AddBoolPropAttribute("disabled");
  AddBoolPropAttribute("readonly");
  const std::string key = AddTabIndexAndAccessKey();
  AddPropAttribute("title");
  style.SetStyle("padding", "0 2px");
  ApplyCommonStyles(style, sbFont | sbWidth, false);
  EmitEventAttributes();

  const std::string kind = LowerCase(GetProp("kind"));
  std::string type = kind.empty() || kind == "normal" ? std::string("button") : kind;
  if (const std::string atype = LowerCase(GetProp("atype")); !atype.empty()) {
    const TBaseElement* element = cs.CurrentElement;
    if (element && element->GetAttr("partype") == "ProcessCommand")
      type = "button";
    else
      type = atype == "submit form" ? "submit" : atype == "reset form" ? "reset" : "button";
  }
  std::string href = GetElementLinkUrl();
  if (type == "button" && !href.empty()) {
    href = "document.location.href = " + cs.ClientObjectPrefix + "refreshLink('" + href + "')";
    AddScriptFunction("RefreshLink");
  } else if (type == "submit" && !href.empty()) {
    href = cs.ClientObjectPrefix + Format("submitForm('%s','%s')", CurrentFormName(), href);
    AddScriptFunction("SubmitForm");
  }
  std::string onclick = GetPropAttrRaw("events.onclick");
  if (!onclick.empty() && !href.empty() && !EndsWithText(onclick, ";")) onclick += ";";
  onclick += href;
  if (!onclick.empty() && XSLPrinter().HasOnLeave()) onclick = "is_leaving = false; " + onclick;
  AddElementAttribute("type", type);
  AddElementAttribute("onclick", onclick);
  ApplyElementAttrList(style, "*input");

  std::string caption = GetProp("htmlvalue");
  if (caption.empty()) {
    caption = GetPropText("value");
    if (caption.empty()) caption = TextToXml(" ", false, true);
    caption = ConvertMacrosToXsl(caption, "value");
  }
  caption = UnderlineAccessKey(caption, key);
  std::string out;
  CloseButtonTag(caption, out);
  return out;
}

// --- list controls -------------------------------------------------------------------------

std::string EmitComboBox() {
  const TStyleLevel level(tkSelect);
  AddRequiredScript();
  const bool component = IsComboBoxComponent(), editBox = IsComboEditBox();
  ResetElementAttributes();
  TStyleBuffer& style = ElementStyle();
  style.Reset(tkSelect);
  AddElementAttribute("name", editBox ? std::string("elm") : GetHtmlName());
  AddPropAttribute("title");
  AddBoolPropAttribute("disabled");
  AddBoolPropAttribute("readonly");
  AddTabIndexAndAccessKey();
  AddBooleanAttribute("multiple", GetProp("multiple"), true);
  ApplyCommonStyles(style, sbFont | sbWidth | sbBgColor | sbAlign, false);
  EmitEventAttributes();
  std::string value = GetPropText("value");
  std::string id = GetHtmlId();
  if (!component && !editBox && XslMode() && !value.empty()) AddInitialValueScript(id, value);
  if (editBox) AddStaticAttribute("autocomplete", "off");
  AddElementAttribute("id", id);
  ApplyElementAttrList(style, "*select");

  const TSelectParts parts = SelectOptions(value, false);
  if (!editBox) return Format("<select%s>%s\x03\x03%s\x03\x05</select>", parts.Static, parts.Dynamic, parts.Options);
  if (!GetPropText("srcCombo").empty())
    return Format("\x03\x03<input type=\"text\"%s>%s</input>\x03\x05", parts.Static, parts.Dynamic);
  return Format(
      "\x03\x03<input type=\"text\"%s>%s</input>\x03\x04<select name=\"oelm\" disabled=\"disabled\" "
      "style=\"display:none\">\x03\x03%s\x03\x05</select>\x03\x05",
      parts.Static, parts.Dynamic, parts.Options);
}

std::string EmitListBox() {
  const TStyleLevel level(tkSelect);
  AddRequiredScript();
  ResetElementAttributes();
  TStyleBuffer& style = ElementStyle();
  style.Reset(tkSelect);
  AddElementAttribute("name", GetHtmlName());
  AddPropAttribute("title");
  AddBoolPropAttribute("disabled");
  AddBoolPropAttribute("readonly");
  AddTabIndexAndAccessKey();
  const std::string multiple = LowerCase(GetProp("multiple"));
  AddBooleanAttribute("multiple", multiple, true);
  AddStaticAttribute("size", "2");
  ApplyCommonStyles(style, sbFont | sbWidth | sbHeight | sbBgColor | sbAlign, false);
  EmitEventAttributes();
  std::string value = GetPropText("value");
  std::string id = GetHtmlId();
  if (!NeedsInitIsPending() && XslMode() && !value.empty()) AddInitialValueScript(id, value);
  AddElementAttribute("id", id);
  ApplyElementAttrList(style, "*select");

  const TSelectParts parts = SelectOptions(value, multiple == "true");
  return Format("<select%s>%s\x03\x03%s\x03\x05</select>", parts.Static, parts.Dynamic, parts.Options);
}

void EmitStaticOptions(std::string& value, std::string& out) {
  const TOptionList options = ReadOptionList(GetProp("options"));
  const std::vector<std::string>& values = options.Values;
  const std::vector<std::string>& captions = options.Captions;
  std::string selectedValue;
  if (!Trim(value).empty() && (CompileSettings().HtmlMode || !ContainsMacroCall(value))) {
    selectedValue = Trim(value);
    value.clear();
  }
  const TStyleLevel level(tkOption);
  for (size_t i = 0; i < values.size(); ++i) {
    ResetElementAttributes();
    TStyleBuffer& style = TableStyle();
    style.Reset(tkOption);
    ApplyElementAttrList(style, "option");
    const std::string v = TextToXml(values[i], true, false);
    if (!v.empty()) AddElementAttribute("value", v);
    std::string caption = TextToXml(i < captions.size() ? captions[i] : std::string(), false, true);
    if (ContainsMacroCall(caption)) caption = ConvertMacrosToXsl(caption, "option");
    const bool flagged = i < options.Selected.size() && options.Selected[i];
    const bool selected = flagged || (!selectedValue.empty() && (v == selectedValue || values[i] == selectedValue));
    const std::string selectedText = selected ? " selected=\"selected\" " : "";
    if (!v.empty())
      out +=
          Format("<option%s%s>%s%s</option>", GetStaticAttributes(), selectedText, GetDynamicAttributes(true), caption);
    else
      out += Format("<option%s%s value=\"%s\">%s%s</option>", GetStaticAttributes(), selectedText, v,
                    GetDynamicAttributes(true), caption);
    out += kNewLine;
  }
}

void EmitBoundOptions(const std::string& spec, std::string& value, const std::string& staticOptions,
                      bool withSelectedTest, std::string& out) {
  std::vector<std::string> parts;
  TItemParserEx parser(spec, ',', false);
  while (!parser.Eof()) parts.push_back(Trim(parser.Next()));
  const auto part = [&](size_t index, const char* fallback) {
    const std::string text = index < parts.size() ? parts[index] : std::string();
    return text.empty() ? std::string(fallback) : text;
  };
  const std::string select = part(0, ""), valueExpr = part(1, "."), captionExpr = part(2, ".");
  const std::string sortSpec = StripEnds(part(3, "")), variableSpec = StripEnds(part(4, ""));
  const std::string givenTest = withSelectedTest ? part(5, "") : std::string();

  std::string sort = sortSpec.empty() ? std::string() : BuildXslSort(sortSpec) + kNewLine;
  std::string variables;
  if (!variableSpec.empty()) {
    TItemParserEx items(variableSpec, ',', false);
    while (!items.Eof()) {
      const std::string item = Trim(items.Next());
      if (item.empty()) continue;
      std::string name = item, selectText = item;
      if (const size_t colon = item.find(':'); colon != std::string::npos) {
        name = Trim(item.substr(0, colon));
        selectText = Trim(item.substr(colon + 1));
      }
      variables += Format("<xsl:variable name=\"%s\" select=\"%s\"/>", name, selectText) + kNewLine;
    }
  }

  std::string test;
  const std::string selectedAttribute =
      "\x03\x04      <xsl:attribute name=\"selected\">selected</xsl:attribute>\x03\x04    </xsl:if>\x03\x04";
  if (!givenTest.empty()) {
    test = Format("    <xsl:if test=\"%s\">", givenTest) + selectedAttribute;
  } else if (Trim(staticOptions).empty() && !value.empty()) {
    const std::string converted = ConvertMacrosToXsl(value, "value");
    value.clear();
    const std::string variable = XSLPrinter().NewVariableName();
    out += Format("<xsl:variable name=\"%s\">%s</xsl:variable>", variable, converted) + kNewLine;
    test = Format("    <xsl:if test=\"%s = $%s\">", valueExpr, variable) + selectedAttribute;
  }

  const TStyleLevel level(tkOption);
  ResetElementAttributes();
  TStyleBuffer& style = TableStyle();
  style.Reset(tkOption);
  ApplyElementAttrList(style, "option");
  out += Format("<xsl:for-each select=\"%s\">", select) + kNewLine + sort + variables +
         Format("  <option%s>%s", GetStaticAttributes(), GetDynamicAttributes(true)) + kNewLine +
         Format("    <xsl:attribute name=\"value\"><xsl:value-of select=\"%s\"/></xsl:attribute>", valueExpr) +
         kNewLine + test + Format("    <xsl:value-of select=\"%s\"/>", captionExpr) + kNewLine + "  </option>" +
         kNewLine + "</xsl:for-each>";
}

void InstallFormEmitters() {
  RegisterElementEmitter(kFormKind, EmitForm);
  RegisterElementEmitter(kEditBoxKind, EmitEditBox);
  RegisterElementEmitter(kFileBoxKind, EmitEditBox);
  RegisterElementEmitter(kEditAreaKind, EmitEditArea);
  RegisterElementEmitter(kListBoxKind, EmitListBox);
  RegisterElementEmitter(kRadioButtonKind, EmitRadioButton);
  RegisterElementEmitter(kCheckBoxKind, EmitCheckBox);
  RegisterElementEmitter(kComboBoxKind, EmitComboBox);
  RegisterElementEmitter(kButtonKind, EmitButton);
}

}  // namespace qx
