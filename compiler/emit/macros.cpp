#include "compiler/emit/macros.h"

#include <cstring>
#include <memory>
#include <string_view>

#include "compiler/compilesettings.h"
#include "compiler/emit/xsltsandbox.h"
#include "compiler/expr/values.h"
#include "compiler/xslprinter.h"
#include "compiler/xsltext.h"
#include "foundation/eventlog.h"
#include "foundation/exceptions.h"
#include "foundation/format.h"
#include "foundation/namecheck.h"
#include "foundation/strutils.h"
#include "model/element.h"
#include "pagemodel/descriptors.h"

namespace qx {

namespace {

constexpr const char* kIncompleteCall = "***incomplete $ function. \")\" is missing.***";
constexpr const char* kIfTooFewArguments = "***Invalid $if() function. Insufficient parameters.***";
constexpr const char* kBoolMixedCalls = "***$if() and $bind() cannot be used together for boolean attributes.***";
constexpr const char* kBoolTrueFalseOnly =
    "***$if() function for boolean attribute accepts only \"true\" or \"false\" as value.***";
constexpr const char* kXmlDeclaration = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>";
constexpr int kRichTextKind = 21;

bool HtmlMode() {
  return CompileSettings().HtmlMode;
}

bool At(const std::string& text, size_t pos, std::string_view what) {
  return text.compare(pos, what.size(), what) == 0;
}

std::string MacroLtToEntity(const std::string& text) {
  return ReplaceAllText(text, std::string(1, kMacroLtMarker), "&lt;");
}

// 0-based index of the ")" closing a call whose argument starts at ArgStart; npos for none.
size_t CallEnd(const std::string& text, size_t argStart) {
  const int end = FindDelimiterOutsideNesting(text, static_cast<int>(argStart) + 1, ')');
  return end == 0 ? std::string::npos : static_cast<size_t>(end - 1);
}

// 0-based index of the first Delimiter outside nesting at or after From; npos for none.
size_t DelimiterAt(const std::string& text, size_t from, char delimiter) {
  const int at = FindDelimiterOutsideNesting(text, static_cast<int>(from) + 1, delimiter);
  return at == 0 ? std::string::npos : static_cast<size_t>(at - 1);
}

int CurrentElementKind() {
  TElmNode* node = CurrentElementNode();
  if (!node) return 0;
  TElmDesc desc;
  node->GetDescriptor(desc);
  return desc.Kind;
}

std::string Rewrite(const std::string& part) {
  return XSLPrinter().RecordDataPaths(Trim(part));
}

std::string& VofMode() {
  static std::string mode;
  return mode;
}

// The value output template filled with a rewritten part.
std::string PlainValue(const std::string& part) {
  const std::string select = Rewrite(part);
  if (VofMode() == "1")
    return Format(
        "<xsl:call-template name=\"qx-build-spaces\">  <xsl:with-param name=\"text\" "
        "select=\"%s\"/></xsl:call-template>",
        select);
  if (VofMode() == "2")
    return Format(
        "<xsl:call-template name=\"qx-build-breaks\">  <xsl:with-param name=\"text\" "
        "select=\"%s\"/></xsl:call-template>",
        select);
  return Format("<xsl:value-of select=\"%s\"/>", select);
}

// A part in parentheses is a value expression of its own.
std::string ConvertPart(const std::string& part) {
  const std::string p = Trim(part);
  if (!p.empty() && p[0] == '(') return VofToXsl(StripEnds(p), false);
  return PlainValue(p);
}

std::string ConvertIfValue(const std::string& value, const std::string& context) {
  return ConvertMacrosToXsl(TextToXml(value, false, true), context);
}

std::string StylesheetHead() {
  const std::string& head = XSLPrinter().StylesheetHead();
  if (!head.empty()) return head;
  // Before a page prepared its head (or with an invalid layout) the check still needs one.
  return Format("<xsl:stylesheet version=\"1.0\" xmlns:xsl=\"http://www.w3.org/1999/XSL/Transform\" xmlns:qz=\"%s\">",
                kQzNamespaceUri);
}

// xsl:call-template elements out of a fragment: the check has no named templates of the page.
std::string RemoveTemplateCalls(std::string text) {
  for (;;) {
    const size_t at = text.find("<xsl:call-template");
    if (at == std::string::npos) break;
    const size_t close = text.find('>', at);
    if (close == std::string::npos) break;
    if (text[close - 1] == '/') {
      text.erase(at, close + 1 - at);
      continue;
    }
    const size_t endTag = text.find("</xsl:call-template", close);
    const size_t endClose = endTag == std::string::npos ? endTag : text.find('>', endTag);
    if (endClose == std::string::npos) break;
    text.erase(at, endClose + 1 - at);
  }
  return text;
}

// Empty when Stylesheet compiles and runs over an empty document; else what went wrong.
std::string RunStylesheet(TXmlPtr<xmlDoc> stylesheetDoc) {
  TXmlPtr<xsltSecurityPrefs> prefs = CheckSecurityPrefs();
  if (!prefs) return "out of memory";
  TDefaultSecurityScope security(prefs.get());
  TXmlErrorCapture capture;
  TXmlPtr<xsltStylesheet> style(xsltParseStylesheetDoc(stylesheetDoc.get()));
  if (!style || style->errors > 0) {
    // The stylesheet owns the document once it exists.
    if (style) (void)stylesheetDoc.release();
    return capture.Any() ? capture.Message() : std::string("The stylesheet is not valid.");
  }
  (void)stylesheetDoc.release();
  const std::string input = std::string(kXmlDeclaration) + "<document/>";
  TXmlPtr<xmlDoc> inputDoc;
  if (!ParseXml(input, inputDoc).empty()) return "out of memory";
  TXmlPtr<xsltTransformContext> ctxt(xsltNewTransformContext(style.get(), inputDoc.get()));
  if (!ctxt) return "out of memory";
  xsltSetCtxtSecurityPrefs(prefs.get(), ctxt.get());
  TXmlPtr<xmlDoc> result(xsltApplyStylesheetUser(style.get(), inputDoc.get(), nullptr, nullptr, nullptr, ctxt.get()));
  if (result && ctxt->state == XSLT_STATE_OK && !capture.Any()) return {};
  return capture.Any() ? capture.Message() : std::string("The transformation failed.");
}

}  // namespace

// --- scanners -------------------------------------------------------------------------------

int FirstMacroPos(const std::string& text) {
  if (text.size() < 4) return 0;
  static constexpr std::string_view names[] = {"bind(", "if(", "vof(", "xsl("};
  for (size_t i = text.find('$'); i != std::string::npos; i = text.find('$', i + 1)) {
    if (i > 0 && text[i - 1] == '$') continue;
    for (std::string_view name : names)
      if (At(text, i + 1, name)) return static_cast<int>(i) + 1;
  }
  return 0;
}

bool ContainsFunctionCall(const std::string& text, char marker) {
  if (text.size() < 4) return false;
  for (size_t i = text.find(marker); i != std::string::npos; i = text.find(marker, i + 1)) {
    const size_t paren = text.find('(', i + 1);
    if (paren == std::string::npos) return false;
    const std::string name = text.substr(i + 1, paren - i - 1);
    if (!name.empty() && IsSymbolName(name)) return true;
  }
  return false;
}

std::vector<std::string> SplitIfArguments(const std::string& text) {
  std::vector<std::string> items;
  // Only a leading call is skipped: a $if( nested in a value belongs to that value.
  size_t pos = At(text, 0, "$if(") ? 4 : 0;
  for (;;) {
    const size_t semi = DelimiterAt(text, pos, ';');
    if (semi == std::string::npos) {
      items.push_back(pos <= text.size() ? text.substr(pos) : std::string());
      break;
    }
    items.push_back(text.substr(pos, semi - pos));
    pos = semi + 1;
  }
  if (items.size() > 2 && items.size() % 2 == 0) items.emplace_back();
  return items;
}

std::string StripMarkedSections(const std::string& text) {
  std::string out = text;
  for (size_t at = out.find(kOpenMarker); at != std::string::npos; at = out.find(kOpenMarker, at)) {
    const size_t close = out.find(kCloseMarker, at + 1);
    if (close == std::string::npos) break;
    out.erase(at, close + 1 - at);
  }
  return out;
}

std::string PrepareXslTest(const std::string& expression) {
  return XSLPrinter().RecordDataPaths(expression);
}

const std::string& VofOutputMode() {
  return VofMode();
}

void SetVofOutputMode(const std::string& mode) {
  VofMode() = mode;
}

std::string GetMessagePrefix(const std::string& context) {
  const TBaseElement* element = CompileSettings().CurrentElement;
  return (element ? element->GetElementPath("") : std::string()) + ":" + context;
}

// --- conversion -----------------------------------------------------------------------------

std::string VofToXsl(const std::string& argument, bool chained) {
  const size_t q = DelimiterAt(argument, 0, '?');
  const size_t s = DelimiterAt(argument, q == std::string::npos ? 0 : q + 1, ';');
  if (q == std::string::npos && s == std::string::npos) return PlainValue(argument);
  if (q == std::string::npos) {
    // a;b: the value of a unless it is the empty string, else b.
    const std::string a = argument.substr(0, s);
    return Format("<xsl:choose><xsl:when test=\"%s != ''\">%s</xsl:when><xsl:otherwise>%s</xsl:otherwise></xsl:choose>",
                  Rewrite(a), PlainValue(a), ConvertPart(argument.substr(s + 1)));
  }
  const std::string condition = Rewrite(argument.substr(0, q));
  if (s == std::string::npos) {
    const std::string value = ConvertPart(argument.substr(q + 1));
    return Format(chained ? "<xsl:when test=\"%s\">%s</xsl:when>" : "<xsl:if test=\"%s\">%s</xsl:if>", condition,
                  value);
  }
  const std::string value = ConvertPart(argument.substr(q + 1, s - q - 1));
  const std::string rest = Trim(argument.substr(s + 1));
  std::string otherwise;
  if (!rest.empty() && rest[0] == '(')
    otherwise = "<xsl:otherwise>" + VofToXsl(StripEnds(rest), false) + "</xsl:otherwise>";
  else if (DelimiterAt(rest, 0, '?') != std::string::npos)
    otherwise = VofToXsl(rest, true);
  else
    otherwise = "<xsl:otherwise>" + PlainValue(rest) + "</xsl:otherwise>";
  const std::string when = Format("<xsl:when test=\"%s\">%s</xsl:when>", condition, value) + otherwise;
  return chained ? when : "<xsl:choose>" + when + "</xsl:choose>";
}

std::string IfToXsl(const std::string& arguments, const std::string& context) {
  std::vector<std::string> items = SplitIfArguments(arguments);
  if (items.size() < 2) RaiseOMError<EOMUserError>(kIfTooFewArguments);
  items[0] = StripMarkedSections(items[0]);
  CheckXslTest(items[0], context);
  if (items.size() == 2)
    return Format("<xsl:if test=\"%s\">%s</xsl:if>", PrepareXslTest(items[0]), ConvertIfValue(items[1], context));
  std::string whens =
      Format("<xsl:when test=\"%s\">%s</xsl:when>", PrepareXslTest(items[0]), ConvertIfValue(items[1], context));
  for (size_t i = 2; i + 2 <= items.size(); i += 2) {
    items[i] = StripMarkedSections(items[i]);
    whens += "\x03\x04" + Format("<xsl:when test=\"%s\">%s</xsl:when>", PrepareXslTest(items[i]),
                                 ConvertIfValue(items[i + 1], context));
  }
  return Format("<xsl:choose>\x03\x03%s\x03\x04<xsl:otherwise>%s</xsl:otherwise>\x03\x05</xsl:choose>", whens,
                ConvertIfValue(items.back(), context));
}

std::string ConvertMacrosToXsl(const std::string& text, const std::string& context) {
  if (HtmlMode() || text.empty()) return text;
  enum TKind { kBind, kVof, kIf, kXsl, kHtml };
  static constexpr std::pair<std::string_view, TKind> calls[] = {
      {"$bind(", kBind}, {"$vof(", kVof}, {"$if(", kIf}, {"$xsl(", kXsl}, {"$html(", kHtml}};
  std::string s = text;
  for (size_t at = s.find('$'); at != std::string::npos;) {
    const std::pair<std::string_view, TKind>* call = nullptr;
    for (const auto& c : calls)
      if (At(s, at, c.first)) call = &c;
    if (!call) {
      at = s.find('$', at + 1);
      continue;
    }
    if (at > 0 && s[at - 1] == '$') {
      // "$$" keeps the call as text with one "$".
      s.erase(at - 1, 1);
      at = s.find('$', at);
      continue;
    }
    const size_t argStart = at + call->first.size();
    const size_t end = CallEnd(s, argStart);
    if (end == std::string::npos) {
      s.insert(argStart, kIncompleteCall);
      break;
    }
    const std::string argument = s.substr(argStart, end - argStart);
    std::string converted;
    switch (call->second) {
      case kBind: {
        const std::string select = CurrentElementKind() == kRichTextKind ? StripMarkedSections(argument) : argument;
        CheckXslSelect(select, context);
        const std::string rewritten = XSLPrinter().RecordDataPaths(select);
        converted = Format(
            select.find('"') == std::string::npos ? "<xsl:value-of select=\"%s\"/>" : "<xsl:value-of select='%s'/>",
            rewritten);
        break;
      }
      case kVof:
        converted = VofToXsl(argument, false);
        if (!IsValidIdentifierName(argument)) CheckXslFragment(converted, context);
        break;
      case kIf: converted = IfToXsl(argument, context); break;
      case kXsl: converted = XSLPrinter().RewriteFragmentPaths(argument); break;
      case kHtml: converted = ReplaceAllText(argument, std::string(1, kMacroLtMarker), "<"); break;
    }
    s.replace(at, end + 1 - at, converted);
    // Generated text is never scanned again.
    at = s.find('$', at + converted.size());
  }
  return MacroLtToEntity(s);
}

std::string BoolAttributeToXsl(const std::string& name, const std::string& value) {
  const auto attributeXsl = [&](const char* format, const std::string& test) {
    return Format(format, test, name, name);
  };
  std::string result;
  const char* call = value.find("$vof(") != std::string::npos    ? "$vof("
                     : value.find("$bind(") != std::string::npos ? "$bind("
                                                                 : nullptr;
  if (call) {
    if (value.find("$if(") != std::string::npos || value.find("$xsl(") != std::string::npos) return kBoolMixedCalls;
    const size_t argStart = value.find(call) + std::strlen(call);
    const size_t end = CallEnd(value, argStart);
    if (end == std::string::npos) return kIncompleteCall;
    result = attributeXsl(
        "<xsl:if test=\"boolean(%s)\">\x03\x04  <xsl:attribute name=\"%s\">%s</xsl:attribute>\x03\x04</xsl:if>",
        PrepareXslTest(value.substr(argStart, end - argStart)));
    return MacroLtToEntity(result);
  }
  const size_t ifAt = value.find("$if(");
  if (ifAt == std::string::npos) return value;
  const size_t argStart = ifAt + 4;
  const size_t end = CallEnd(value, argStart);
  if (end == std::string::npos) return kIncompleteCall;
  const std::vector<std::string> items = SplitIfArguments(value.substr(argStart, end - argStart));
  if (items.size() < 2) return kIfTooFewArguments;
  for (size_t i = 0; i + 1 < items.size(); i += 2)
    if (!SameText(items[i + 1], "true") && !SameText(items[i + 1], "false")) return kBoolTrueFalseOnly;
  if (items.size() == 2) {
    if (!SameText(items[1], "true")) return {};
    result =
        attributeXsl("<xsl:if test=\"%s\">\x03\x04  <xsl:attribute name=\"%s\">%s</xsl:attribute>\x03\x04</xsl:if>",
                     PrepareXslTest(items[0]));
    return MacroLtToEntity(result);
  }
  std::string whens;
  for (size_t i = 0; i + 1 < items.size(); i += 2) {
    if (i > 0) whens += "\x03\x04";
    const std::string test = PrepareXslTest(items[i]);
    whens += SameText(items[i + 1], "true")
                 ? attributeXsl(
                       "<xsl:when test=\"%s\">\x03\x04  <xsl:attribute name=\"%s\">%s</xsl:attribute>"
                       "\x03\x04</xsl:when>",
                       test)
                 : Format("<xsl:when test=\"%s\"/>", test);
  }
  if (SameText(items.back(), "true"))
    result = Format(
        "<xsl:choose>\x03\x04  %s\x03\x04  <xsl:otherwise>\x03\x04    <xsl:attribute name=\"%s\">%s</xsl:attribute>"
        "\x03\x04  </xsl:otherwise>\x03\x04</xsl:choose>",
        whens, name, name);
  else
    result = Format("<xsl:choose>\x03\x04  %s\x03\x04</xsl:choose>", whens);
  return MacroLtToEntity(result);
}

// --- syntax checks --------------------------------------------------------------------------

void CheckXslTest(const std::string& expression, const std::string& context) {
  if (HtmlMode()) return;
  CheckXslWithParser(Format("%s%s<xsl:template match=\"/\">   <xsl:if test=\"%s\"/></xsl:template></xsl:stylesheet>",
                            kXmlDeclaration, StylesheetHead(), expression),
                     context);
}

void CheckXslSelect(const std::string& expression, const std::string& context) {
  if (HtmlMode()) return;
  const char quote = expression.find('"') == std::string::npos ? '"' : '\'';
  CheckXslWithParser(
      Format("%s%s<xsl:template match=\"/\">   <xsl:value-of select=%s/></xsl:template></xsl:stylesheet>",
             kXmlDeclaration, StylesheetHead(), quote + expression + quote),
      context);
}

void CheckXslFragment(const std::string& fragment, const std::string& context) {
  if (HtmlMode()) return;
  CheckXslWithParser(
      Format("%s%s<xsl:template match=\"/\">   %s</xsl:template>"
             "<xsl:template name=\"qx-build-spaces\"><xsl:param name=\"text\"/></xsl:template>"
             "<xsl:template name=\"qx-build-breaks\"><xsl:param name=\"text\"/></xsl:template>"
             "</xsl:stylesheet>",
             kXmlDeclaration, StylesheetHead() + XSLPrinter().GetDecimalFormats(), RemoveTemplateCalls(fragment)),
      context);
}

void CheckXslWithParser(const std::string& stylesheet, const std::string& context) {
  std::string text;
  text.reserve(stylesheet.size());
  for (const char c : stylesheet) {
    switch (c) {
      // Variable references need no declarations in the test.
      case '$': break;
      case kSingleQuoteMarker: text += '\''; break;
      case kDoubleQuoteMarker: text += '"'; break;
      case kOpenMarker: text += '<'; break;
      case kCloseMarker: text += '>'; break;
      case kBlankMarker: text += ' '; break;
      case kMacroLtMarker: text += "&lt;"; break;
      default: text += c;
    }
  }
  TXmlPtr<xmlDoc> doc;
  std::string problem = ParseXml(text, doc);
  if (problem.empty()) problem = RunStylesheet(std::move(doc));
  if (!problem.empty()) GetEventHandler()->AddEvent(GetMessagePrefix(context) + " " + problem, 3);
}

void InstallMacroConverter() {
  TXSLPrinterHooks hooks = XSLPrinterHooks();
  hooks.ConvertMacros = [](const std::string& text, const std::string& context) {
    return ConvertMacrosToXsl(text, context);
  };
  SetXSLPrinterHooks(std::move(hooks));
}

}  // namespace qx
