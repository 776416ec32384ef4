/*
 * Compiles one element of the page tree at a time into printed XSL or HTML. InstallElementWalk
 * registers WalkElement, which makes the node current, opens a table cell if asked, sets the
 * element's variables and passes it to the code-template form or to CompileElementBody, which
 * chooses between conditional panel, container and leaf. CompileLeaf, CompileRepeat and
 * CompileTemplateElement work in two halves chosen by EmitMode: 0 opens, another value closes.
 * Printer, style buffers, stacks and current node are shared, so pushes and pops must balance and
 * attributes must be reset before use.
 */
#include "compiler/elementwalk.h"

#include <QCoreApplication>

#include <memory>
#include <vector>

#include "compiler/attrlist.h"
#include "compiler/compilesettings.h"
#include "compiler/emit/emitters.h"
#include "compiler/emit/macros.h"
#include "compiler/emit/support.h"
#include "compiler/expr/evaluator.h"
#include "compiler/stylestacks.h"
#include "compiler/tablegrid.h"
#include "compiler/xslcompiler.h"
#include "compiler/xslprinter.h"
#include "compiler/xsltext.h"
#include "foundation/eventlog.h"
#include "foundation/exceptions.h"
#include "foundation/format.h"
#include "foundation/strutils.h"
#include "model/element.h"
#include "model/varpool.h"
#include "pagemodel/descriptors.h"
#include "pagemodel/elementutils.h"

namespace qx {

namespace {

constexpr int kPageKind = 2, kFormKind = 5, kPanelKind = 6, kCondPanelKind = 7, kConditionKind = 8, kTextKind = 19,
              kRichTextKind = 21, kGenVarType = 12;
const std::string kNewLine = "\x03\x04";
const std::string kOmitTag = "<cti:omit-elmcode/>";
const std::string kElmCodeTag = "<cti:elmcode/>";
const std::string kElmCodeStart = "<cti:elmcode";

int KindOf(const TElmNode* node) {
  return node && node->Element() ? node->Element()->GetElementType() : 0;
}

void ProcessMessages() {
  ProcessPendingMessages();
}

void Print(const std::string& text) {
  if (!text.empty()) XSLPrinter().PrintLine(text);
}

bool XslMode() {
  return !CompileSettings().HtmlMode;
}

size_t FindNoCase(const std::string& text, const std::string& what) {
  return LowerCase(text).find(LowerCase(what));
}

// Text after the element-code tag at At; the tag is taken as its full length.
std::string AfterElmCodeTag(const std::string& text, size_t at) {
  const size_t from = at + kElmCodeTag.size();
  return from < text.size() ? text.substr(from) : std::string();
}

// Items between the delimiters, outside quotes and brackets, cut of blanks; empty items stay.
std::vector<std::string> SplitNested(const std::string& text, const std::string& delimiters) {
  std::vector<std::string> items;
  if (text.empty()) return items;
  TItemParserEx parser(text, delimiters[0], false);
  for (size_t i = 1; i < delimiters.size(); ++i) parser.AddDelimiter(delimiters[i]);
  while (!parser.Eof()) items.push_back(Trim(parser.Next()));
  return items;
}

std::string IfOpen(const std::string& condition) {
  return "<xsl:if test=\"" + condition + "\">";
}

std::string VariableLine(const std::string& name, const std::string& select) {
  return Format("<xsl:variable name=\"%s\" select=\"%s\"/>", name, select);
}

// The compiler's node stack around one element: the previous current node
// (and the process-block index) come back however the element ends.
class TElementScope {
public:
  // The node must not be null, since its element is read here; WalkElement tests that first. The
  // outgoing current node is pushed before it is replaced, because the destructor takes it back
  // from the stack.
  TElementScope(TXSLCompiler& compiler, TElmNode* node) : compiler_(compiler) {
    compiler_.NodeStack().push_back(CurrentElementNode());
    SetCurrentElementNode(node);
    CompileSettings().CurrentElement = node->Element();
  }
  // The repeat index goes first, if this scope pushed one, then the previous node and its element
  // come back. When there was no previous node, both become null.
  ~TElementScope() {
    if (repeatIndex_) XSLPrinter().PopRepeatIndex();
    std::vector<TElmNode*>& stack = compiler_.NodeStack();
    TElmNode* previous = nullptr;
    if (!stack.empty()) {
      previous = stack.back();
      stack.pop_back();
    }
    SetCurrentElementNode(previous);
    CompileSettings().CurrentElement = previous ? previous->Element() : nullptr;
  }
  TElementScope(const TElementScope&) = delete;
  TElementScope& operator=(const TElementScope&) = delete;

  void PushRepeatIndex() {
    XSLPrinter().PushRepeatIndex();
    repeatIndex_ = true;
  }

private:
  TXSLCompiler& compiler_;
  bool repeatIndex_ = false;
};

class TRepeatParamsScope {
public:
  explicit TRepeatParamsScope(const std::string& declarations) { RepeatParamStack().Push(declarations); }
  ~TRepeatParamsScope() { RepeatParamStack().Pop(); }
  TRepeatParamsScope(const TRepeatParamsScope&) = delete;
  TRepeatParamsScope& operator=(const TRepeatParamsScope&) = delete;
};

class TCondPanelScope {
public:
  TCondPanelScope() { CPStack().EnterPanel(); }
  ~TCondPanelScope() { CPStack().LeavePanel(); }
  TCondPanelScope(const TCondPanelScope&) = delete;
  TCondPanelScope& operator=(const TCondPanelScope&) = delete;
};

// --- width and height modes ----------------------------------------------------------------

bool PushesModes(int kind) {
  return kind == kPageKind || kind == kFormKind || kind == kPanelKind || kind == kCondPanelKind || kind == kTextKind ||
         kind == kRichTextKind;
}

// The value auto repeats the mode in force, so it reaches down through any depth of nesting: a
// page with false pushes 1, and a panel with auto inside it pushes 1 again. The value none gives
// 2, and anything else, an empty value included, gives 0.
void PushMode(TIntegerStack& stack, const std::string& value) {
  const std::string v = LowerCase(value);
  if (v == "auto")
    stack.Push(stack.Top());
  else if (v == "false")
    stack.Push(1);
  else if (v == "none")
    stack.Push(2);
  else
    stack.Push(0);
}

void PushModes() {
  PushMode(WidthModeStack(), GetProp("fixedwidth"));
  PushMode(HeightModeStack(), GetProp("fixedheight"));
}

void PopModes() {
  WidthModeStack().Pop();
  HeightModeStack().Pop();
}

bool IsFluid(const std::string& value, int modeTop) {
  const std::string v = LowerCase(value);
  return v == "false" || (v == "auto" && modeTop == 1);
}

// For the modes 0, 1 and 2 this is the exact opposite of IsFluid: none and an empty value count as
// fixed, and auto is fixed unless the top is 1.
bool IsFixed(const std::string& value, int modeTop) {
  const std::string v = LowerCase(value);
  if (v == "auto") return modeTop == 0 || modeTop == 2;
  return v != "false";
}

// --- code templates --------------------------------------------------------------------------

// Remembers the current element's templates on the compiler and answers the one of the mode.
std::string TakeTemplate(TXSLCompiler& compiler) {
  const std::string xsl = GetProp("xslcode"), html = GetProp("htmlcode");
  const bool htmlMode = CompileSettings().HtmlMode;
  // Each mode prefers its own property and falls back to the other. In XSL mode with only htmlcode
  // set, htmlcode is chosen and the alternative is the empty xslcode.
  const std::string chosen = htmlMode ? (html.empty() ? xsl : html) : (xsl.empty() ? html : xsl);
  compiler.SetCodeTemplate(chosen);
  compiler.SetCodeTemplateAlternative(chosen == xsl ? html : xsl);
  return chosen;
}

// The template made ready to print without the element's own code.
std::string OmittingTemplate(const std::string& text, bool checkFirst) {
  std::string t = text;
  for (size_t at = FindNoCase(t, kOmitTag); at != std::string::npos; at = FindNoCase(t, kOmitTag))
    t.erase(at, kOmitTag.size());
  t = XSLPrinter().RewriteFragmentPaths(t);
  // The check follows the path rewrite either way, so it sees rooted paths. checkFirst only
  // decides whether it sees the script lines before or after they are compacted.
  if (checkFirst) CheckXslFragment(t, "xslcode");
  t = CompactScriptLines(t);
  if (!checkFirst) CheckXslFragment(t, "xslcode");
  return t;
}

void CheckTemplate(const std::string& text) {
  CheckXslFragment(ReplaceAllText(text, "<cti:", "<cti_"), "xslcode");
}

std::string CurrentDispif() {
  return ReplaceAllText(GetProp("dispif"), "<", "&lt;");
}

// --- parts of an element -------------------------------------------------------------------------

void PrintOnBeforeCreate() {
  const TCompileSettings& cs = CompileSettings();
  std::string code = cs.HtmlMode ? GetProp("events.onbeforecreate") : GetPropTextRaw("events.onbeforecreate");
  const std::string trimmed = Trim(code);
  if (trimmed.empty() || trimmed == ";") return;
  code = CompactScriptLines(code);
  if (!cs.HtmlMode) code = ConvertMacrosToXsl(code, "onbeforecreate");
  // The script body is wrapped in a comment: through xsl:comment in XSL mode, directly for XHTML
  // and not at all for plain HTML. The two slashes printed before the closing mark turn that last
  // line into a script comment.
  const std::string open = !cs.HtmlMode ? "<xsl:comment>" : cs.Xhtml ? "<!--" : "";
  const std::string close = !cs.HtmlMode ? "</xsl:comment>" : cs.Xhtml ? "-->" : "";
  XSLPrinter().PrintLine("<script type=\"text/javascript\">" + open + "\x03\x03\x03\x03" + code +
                         "\x03\x05\x03\x05// " + close + "</script>");
}

void PrintXslVariables() {
  const std::string vars = GetPropLtEscaped("xslvars");
  if (vars.empty()) return;
  // A single comma anywhere makes the comma the only separator; semicolons split just a text
  // without commas. So a:1;b:2 and a:1,b:2 both give two variables.
  const std::string separator = vars.find(',') != std::string::npos ? "," : ";";
  std::string out;
  for (const std::string& item : SplitNested(vars, separator)) {
    if (item.empty()) continue;
    const size_t colon = item.find(':');
    if (colon == std::string::npos) {
      AppendWithSeparator(out, VariableLine(item, item), kNewLine);
      continue;
    }
    const std::string select = XSLPrinter().RecordDataPaths(Trim(item.substr(colon + 1)));
    AppendWithSeparator(out, VariableLine(Trim(item.substr(0, colon)), select), kNewLine);
  }
  Print(out);
}

// Works in two calls. The opening one, with EmitMode 0, starts a queue and prints the layout up to
// the placeholder; the closing one prints the rest and ends that queue, so both have to happen.
// USE_CLASSES is false from the first to the second, which covers whatever is compiled in between.
void CompileTemplateElement(TXSLCompiler& compiler) {
  TXSLPrinter& printer = XSLPrinter();
  const std::string layout = GetProp("templ.layout");
  const std::string placeholder = "${template-body}";
  const size_t at = layout.find(placeholder);
  if (compiler.EmitMode() == 0) {
    printer.BeginQueue();
    (void)VarPool().ExpandText("%set(USE_CLASSES,'false')");
    Print(at == std::string::npos ? layout : layout.substr(0, at));
    Print(ElementCode(compiler));
    return;
  }
  Print(ElementCode(compiler));
  // Without the placeholder the whole layout went out at the opening, so only the end of
  // xsl:template is left to print; such a layout must therefore open that element itself and leave
  // it open.
  Print(at == std::string::npos ? std::string("</xsl:template>") : layout.substr(at + placeholder.size()));
  (void)VarPool().ExpandText("%set(USE_CLASSES,'true')");
  printer.EndQueue();
}

// Writes a repeat in two parts: a table or tbody with a for-each that calls a named template, and
// that template itself, printed into a queue that stays open for the children. The parameters are
// worked out in the opening and the closing call alike, because the declarations have to be on the
// stack whenever ElementCode runs.
void CompileRepeat(TXSLCompiler& compiler, std::string tmpl) {
  TXSLPrinter& printer = XSLPrinter();
  const std::string forEach = printer.RecordDataPaths(Trim(GetPropTextRaw("repeat.foreach")));
  const std::string sort = Trim(GetPropTextRaw("repeat.sort"));
  const std::string parms = GetProp("repeat.xslparms");
  std::string variables, calls, declarations;
  for (const std::string& item : SplitNested(parms, ",;")) {
    if (item.empty()) continue;
    std::string name = item, select = item;
    if (const size_t colon = item.find(':'); colon != std::string::npos) {
      name = Trim(item.substr(0, colon));
      select = printer.RecordDataPaths(Trim(item.substr(colon + 1)));
    }
    // Parameters of one call cannot see each other, so one that is mentioned as $name in the list
    // becomes a variable first. For n:position(),m:$n+1 the output is a variable n with
    // position(), then the parameters n as $n and m as $n+1.
    if (select != "$" + name && parms.find("$" + name) != std::string::npos) {
      AppendWithSeparator(variables, VariableLine(name, select), kNewLine);
      select = "$" + name;
    }
    AppendWithSeparator(calls, Format("<xsl:with-param name=\"%s\" select=\"%s\"/>", name, select), kNewLine);
    AppendWithSeparator(declarations, Format("<xsl:param name=\"%s\"/>", name), kNewLine);
  }
  const TRepeatParamsScope params(declarations);

  // The closing call: EndQueue pairs with the BeginQueue at the end of the opening call, so the
  // queue also holds what was printed in between.
  if (compiler.EmitMode() != 0) {
    Print(ElementCode(compiler));
    printer.EndQueue();
    return;
  }

  const bool horizontal = SameText(GetProp("repeat.direction"), "horizontal") && GetProp("repeat.blockby") != "1";
  const bool compact = TableStack().ParentIsCompact();
  const std::string hundred = std::string("100") + kPercentMarker;
  ResetElementAttributes();
  std::string open;
  if (IsProcessBlock()) {
    TableStyle().Reset(tkNone);
    ApplyElementAttrList(TableStyle(), "parent");
    open = compact ? Format("<tbody %s>%s", GetStaticAttributes(), GetDynamicAttributes(true))
                   : Format("<table cellspacing=\"0\" cellpadding=\"0\" width=\"%s\"%s>%s", hundred,
                            GetStaticAttributes(), GetDynamicAttributes(true));
  } else if (compact) {
    open = Format("<tbody %s>%s", GetStaticAttributes(), GetDynamicAttributes(true));
  } else {
    open = Format("<table cellspacing=\"0\" cellpadding=\"0\" width=\"%s\" height=\"%s\">", hundred, hundred);
  }
  printer.PrintLine(open);
  if (horizontal) {
    printer.Indent();
    printer.PrintLine("<tr>");
  }
  if (!compact) printer.Indent();

  std::string afterLoop;
  const size_t repeatOpen = tmpl.find("<cti:repeat>"), repeatClose = tmpl.find("</cti:repeat>");
  // Text before the repeat markers is printed once ahead of the loop, the inside goes with each
  // pass, and the rest follows the loop. The offsets 12 and 13 are the lengths of the two tags,
  // and afterLoop has to be cut before tmpl is overwritten. With the tags at 4 and 20, the inside
  // is four characters from 16 and the rest starts at 33.
  if (repeatOpen != std::string::npos && repeatClose != std::string::npos && repeatClose > repeatOpen) {
    Print(tmpl.substr(0, repeatOpen));
    afterLoop = tmpl.substr(repeatClose + 13);
    tmpl = tmpl.substr(repeatOpen + 12, repeatClose - repeatOpen - 12);
  }

  const std::string name = RepeatTemplateName();
  const std::string call = calls.empty() ? Format("<xsl:call-template name=\"%s\"/>", name)
                                         : (variables.empty() ? std::string() : variables + kNewLine) +
                                               Format("<xsl:call-template name=\"%s\">", name) + "\x03\x03" + calls +
                                               "\x03\x05</xsl:call-template>";
  const auto openRow = [] {
    ResetElementAttributes();
    TableStyle().Reset(tkRow);
    ApplyElementAttrList(TableStyle(), "*table");
    XSLPrinter().PrintLine(Format("<tr %s>%s", GetStaticAttributes(), GetDynamicAttributes(true)));
  };

  // This extra call stands outside the loop, so the template runs once more than there are
  // records, and once even when there are none.
  if (IsRecordManip()) {
    if (compact) openRow();
    printer.PrintLine(call);
    if (compact) printer.PrintLine("</tr>");
  }

  // XSLT wants the sort elements first inside for-each, so they are joined to the opening tag
  // before any other content is printed.
  printer.PrintLine("<xsl:for-each select=\"" + forEach + "\">" + BuildXslSort(sort));
  printer.Indent();
  if (compact) openRow();
  if (const size_t at = tmpl.find(kElmCodeStart); at != std::string::npos) {
    Print(tmpl.substr(0, at));
    printer.PrintLine(call);
    Print(AfterElmCodeTag(tmpl, at));
  } else {
    // A template without the marker goes before the element's code, as on any element.
    Print(tmpl);
    printer.PrintLine(call);
  }
  if (compact) printer.PrintLine("</tr>");
  printer.Outdent();
  printer.PrintLine("</xsl:for-each>");
  Print(afterLoop);
  // The single row opened before the loop ends here. Its zero-width cell keeps the row from being
  // empty when the loop yields nothing.
  if (horizontal) {
    printer.Outdent();
    printer.PrintLine("<td style=\"width:0px\"/></tr>");
  }
  if (!compact) {
    printer.PrintLine("<tr><td style=\"height:0px\"/></tr>");
    printer.Outdent();
  }
  printer.PrintLine(compact ? "</tbody>" : "</table>");

  // The repeat's own XSL template; the children follow inside it.
  printer.BeginQueue();
  Print(ElementCode(compiler));
}

void CompileCondPanel(TXSLCompiler& compiler) {
  TElmNode* panel = CurrentElementNode();
  if (!panel || !panel->HasChildElements()) return;
  // The walk writes the panel itself; no emitter looks at its resources.
  CheckCurrentElementResources();
  const TCondPanelScope record;
  TXSLPrinter& printer = XSLPrinter();
  std::vector<TElmNode*> conditions;
  // The nodes hang below the panel's node, which frees them.
  for (TBaseElement* element : GetSequencedChildElements(panel->Element()))
    if (element->GetElementType() == kConditionKind) conditions.push_back(new TElmNode(panel, panel->Mode(), element));
  // Decided while compiling: a condition whose genprecond evaluates to false is not written at
  // all, whereas test becomes part of the output.
  const auto wanted = [&](TElmNode* condition) {
    const std::string precondition = GetProp("genprecond", condition);
    return precondition.empty() || EvalBooleanExpression(&VarPool(), precondition, condition->Element());
  };

  // Two forms: as divs, every wanted condition is in the page and display hides or shows it; as
  // xsl:choose, only the first one that matches is. HTML mode takes the divs whatever genas says.
  if (CompileSettings().HtmlMode || SameText(GetProp("genas", panel), "div")) {
    const std::string divpos = LowerCase(GetProp("divpos", panel));
    int top = 0, left = 0;
    if (divpos == "absolute") GetElementAbsolutePos(panel, top, left);
    // If no condition has a test, the one at index 0 is treated as true and shown, while the
    // others, with their empty test, start hidden.
    bool anyTest = false;
    for (TElmNode* condition : conditions) anyTest = anyTest || !GetProp("test", condition).empty();
    for (size_t i = 0; i < conditions.size(); ++i) {
      ProcessMessages();
      TElmNode* condition = conditions[i];
      if (!wanted(condition)) continue;
      const std::string conditionName = condition->Element()->GetName();
      CPStack().SetCondition(conditionName);
      std::string id = GetProp("htmlid", condition);
      if (id.empty()) id = AutoElementName(panel->Element()) + "_" + conditionName;
      ResetElementAttributes();
      TStyleBuffer& style = ElementStyle();
      style.Reset(tkDiv);
      AddElementAttribute("id", id);
      if (divpos != "none") {
        style.SetStyle("position", divpos);
        style.SetStyle("left", std::to_string(left));
        style.SetStyle("top", std::to_string(top));
      }
      const std::string test = !anyTest && i == 0 ? "true" : GetProp("test", condition);
      const std::string lowered = LowerCase(test);
      // A constant test is settled here: false or empty writes display none, true writes no
      // display at all. Any other test becomes an expression that picks none or inline later. Only
      // the comparison uses the lowered text, as XPath names are case-sensitive.
      if (lowered == "false" || lowered.empty())
        style.SetStyle("display", "none");
      else if (lowered != "true")
        style.SetStyle("display", "$vof(not(boolean(" + (XslMode() ? printer.RecordDataPaths(test) : test) +
                                      ")) ? 'none' ; 'inline')");
      ApplyElementAttrList(style, "div");
      printer.PrintLine(Format("<div%s>%s", GetStaticAttributes(), GetDynamicAttributes(true)));
      printer.Indent();
      compiler.CompileElement(condition, epPlain, "");
      printer.Outdent();
      printer.PrintLine("</div>");
    }
    Print(GetProp("xslcodebc", panel));
    return;
  }

  printer.PrintLine("<xsl:choose>");
  printer.Indent();
  TElmNode* otherwise = nullptr;
  for (TElmNode* condition : conditions) {
    ProcessMessages();
    if (!wanted(condition)) continue;
    CPStack().SetCondition(condition->Element()->GetName());
    const std::string test =
        printer.RecordDataPaths(ReplaceAllText(Trim(GetPropTextRaw("test", condition)), "<", "&lt;"));
    // XSLT allows one xsl:otherwise, placed last, so a condition without a test is put aside until
    // the loop ends. If several have none, the last one is the one written.
    if (test.empty()) {
      otherwise = condition;
      continue;
    }
    TVantorEventHandler* log = GetEventHandler();
    // Only entries added by this check matter: with 4 entries before and 6 after, items 4 and 5
    // are looked at. Level 3 and above ends the compile of the panel with an EOMXSLError; lower
    // levels just stay in the log.
    const int before = log->Count();
    CheckXslTest(test, "test");
    for (int i = before; i < log->Count(); ++i) {
      if (log->GetItem(i)->Level() < 3) continue;
      throw EOMXSLError(ElementPathName(condition->Element()), log->GetItem(i)->Text(), 0, "Display Precondition",
                        panel->Element()->GetName() + "." + condition->Element()->GetName());
    }
    printer.PrintLine("<xsl:when test=\"" + test + "\">");
    printer.Indent();
    compiler.CompileElement(condition, epPlain, "");
    printer.Outdent();
    printer.PrintLine("</xsl:when>");
  }
  if (otherwise) {
    printer.PrintLine("<xsl:otherwise>");
    printer.Indent();
    compiler.CompileElement(otherwise, epPlain, "");
    printer.Outdent();
    printer.PrintLine("</xsl:otherwise>");
  }
  Print(GetProp("xslcodebc", panel));
  printer.Outdent();
  printer.PrintLine("</xsl:choose>");
}

// Code-template form: the element, its template and its display condition in one piece.
void PrintCodeTemplateHead(TXSLCompiler& compiler) {
  std::string tmpl = TakeTemplate(compiler);
  if (FindNoCase(tmpl, kOmitTag) != std::string::npos) {
    CheckCurrentElementResources();
    Print(OmittingTemplate(tmpl, false));
    return;
  }
  std::string kept;
  if (!tmpl.empty()) {
    CheckTemplate(tmpl);
    const size_t at = tmpl.find(kElmCodeTag);
    if (at == std::string::npos) {
      Print(tmpl);
    } else {
      Print(tmpl.substr(0, at));
      kept = AfterElmCodeTag(tmpl, at);
    }
  }
  const std::string dispif = CurrentDispif();
  if (!dispif.empty()) Print(IfOpen(dispif));
  const std::uint8_t mode = compiler.EmitMode();
  // ElementCode reads EmitMode from the compiler, so 2 is set just around it and the caller's
  // value is put back before anything else runs.
  compiler.SetEmitMode(2);
  const std::string code = ElementCode(compiler);
  compiler.SetEmitMode(mode);
  Print(code);
  Print(kept);
  if (!dispif.empty()) Print("</xsl:if>");
}

void CompileElementBody(TXSLCompiler& compiler) {
  TElmNode* node = CurrentElementNode();
  const int kind = KindOf(node);
  if (kind == kFormKind || kind == kPanelKind || kind == kConditionKind) PrintOnBeforeCreate();
  const std::string tmpl = TakeTemplate(compiler);
  if (FindNoCase(tmpl, kOmitTag) != std::string::npos) {
    const std::string code = OmittingTemplate(tmpl, true);
    CheckCurrentElementResources();
    // A cell owner still has to deliver its td when its own code is omitted; other elements print
    // the bare template.
    if (!IsCellOwner(node)) {
      Print(code);
      return;
    }
    ResetElementAttributes();
    ApplyElementAttrList(CellStyle(), "td");
    XSLPrinter().PrintLine(Format("<td%s%s>%s%s</td>", PreparedCellAttributes(), GetStaticAttributes(),
                                  GetDynamicAttributes(true), "\x03\x03" + code + "\x03\x05"));
    return;
  }
  if (!tmpl.empty()) CheckTemplate(tmpl);

  // Pushed only after the early returns above, so that each push meets its pop below; the kind is
  // tested once for both.
  const bool modes = PushesModes(kind);
  if (modes) PushModes();
  if (kind == kCondPanelKind) {
    CompileCondPanel(compiler);
  } else if (IsContainerKind(kind)) {
    CompileContainer(compiler);
  } else {
    compiler.SetEmitMode(0);
    std::string after;
    // The template was taken for this element above; nothing that could change it ran since.
    CompileLeaf(compiler, after, &tmpl);
  }
  if (modes) PopModes();
}

void SetElementVariables(TElmNode* node) {
  TBaseElement* element = node->Element();
  if (!element) return;
  // The element's own properties, in the order of its node iterator.
  TOMPropList& list = element->SubProperties();
  std::string value;
  for (int i = 0; i < list.Count(); ++i) {
    TProperty* property = PropertyListItem(list, i);
    if (!property) break;
    if (GetPropertyType(property, element) != kGenVarType) continue;
    GetPropertyValueAndType(property, element, value);
    // Each value is expanded just before it is set, so a later property is expanded with the
    // earlier ones already in the pool.
    VarPool().SetVariable(property->GetName(), VarPool().ExpandText(value, property), '0');
  }
}

}  // namespace

// --- the walk -----------------------------------------------------------------------------------

void WalkElement(TXSLCompiler& compiler, TElmNode* node, int placement, const std::string& cellSpec) {
  if (!node) return;
  TElementScope scope(compiler, node);
  ExtraAttributes().Clear();
  if (KindOf(node) == kPanelKind && IsProcessBlock()) scope.PushRepeatIndex();

  if (placement == epTableCell || placement == epConditionalTableCell) {
    CellStyle().Reset(tkCell);
    ResetElementAttributes();
    ApplyElementAttrList(CellStyle(), "td");
    std::string attributes = cellSpec, condition;
    // A conditional cell's spec is the attribute text, a tilde and the condition. The attribute
    // text is glued to the td tag, so it must bring its own leading blank.
    if (placement == epConditionalTableCell) SplitAtFirst(cellSpec, "~", attributes, condition);
    std::string text = "<td" + attributes + GetStaticAttributes() + ">" + GetDynamicAttributes(true);
    if (placement == epConditionalTableCell) text += "\x03\x04<xsl:choose><xsl:when test=\"" + condition + "\">";
    XSLPrinter().PrintLine(text);
  }

  SetElementVariables(node);

  if (placement == epConditionalPlain)
    PrintCodeTemplateHead(compiler);
  else
    CompileElementBody(compiler);

  if (CompileSettings().UseClientFramework) compiler.ComponentInstanceNames().Pop();
}

void InstallElementWalk() {
  SetElementWalk(WalkElement);
}

bool IsContainerNode(TElmNode* node) {
  return IsContainerKind(KindOf(node));
}

bool IsCurrentContainer() {
  return IsContainerNode(CurrentElementNode());
}

bool IsFluidWidth(TElmNode* node) {
  return IsFluid(GetProp("fixedwidth", node), WidthModeStack().Top());
}

bool IsFixedWidth(TElmNode* node) {
  return IsFixed(GetProp("fixedwidth", node), WidthModeStack().Top());
}

bool IsFluidHeight(TElmNode* node) {
  return IsFluid(GetProp("fixedheight", node), HeightModeStack().Top());
}

bool IsFixedHeight(TElmNode* node) {
  return IsFixed(GetProp("fixedheight", node), HeightModeStack().Top());
}

// Makes the same choice as TakeTemplate without storing anything on the compiler; a change to one
// belongs in both.
std::string CurrentCodeTemplate() {
  const std::string xsl = GetProp("xslcode"), html = GetProp("htmlcode");
  if (CompileSettings().HtmlMode) return html.empty() ? xsl : html;
  return xsl.empty() ? html : xsl;
}

// The order here is the output order: text captured earlier, the emitter's code, the pending text,
// then what was captured during emission. The capture is cleared at each take, so the second one
// holds only new text.
std::string ElementCode(TXSLCompiler& compiler) {
  TXSLPrinter& printer = XSLPrinter();
  const auto takeCapture = [&] {
    std::string text = printer.GetCapture();
    printer.ClearCapture();
    return text;
  };
  std::string code = takeCapture();
  std::string out;
  EmitElement(compiler.EmitMode(), out);
  code += out;
  code += TakePendingText();
  code += takeCapture();
  return code;
}

// Opens or closes an element according to EmitMode; the template counts only when opening. The
// caller gets in after what must follow the children, and codeTemplate spares a second lookup when
// the caller has the text already.
void CompileLeaf(TXSLCompiler& compiler, std::string& after, const std::string* codeTemplate) {
  TXSLPrinter& printer = XSLPrinter();
  TElmNode* node = CurrentElementNode();
  const int kind = KindOf(node);
  const bool container = IsContainerKind(kind);
  const bool opening = compiler.EmitMode() == 0;
  after.clear();
  if (container && opening) PrintXslVariables();

  const bool repeats = XslMode() && container && HasRepeatForeach();
  std::string tmpl = !opening ? std::string() : codeTemplate ? *codeTemplate : CurrentCodeTemplate();
  std::string head, tail;
  if (!tmpl.empty()) {
    tmpl = CompactScriptLines(printer.RewriteFragmentPaths(tmpl));
    // A repeat gets its template whole, because CompileRepeat has to place the parts inside and
    // around the loop.
    if (!repeats) {
      const size_t at = tmpl.find(kElmCodeStart);
      if (kind == kPageKind) {
        printer.SetPageTopCode(at == std::string::npos ? tmpl : tmpl.substr(0, at));
        if (at != std::string::npos) tail = AfterElmCodeTag(tmpl, at);
      } else if (at == std::string::npos) {
        printer.PrintLine(tmpl);
      } else {
        head = tmpl.substr(0, at);
        tail = AfterElmCodeTag(tmpl, at);
      }
    }
  }

  // The cell is one printed piece, so head, code and tail all go inside its td, and after stays
  // empty.
  if (IsCellOwner(node)) {
    ResetElementAttributes();
    ApplyElementAttrList(CellStyle(), "td");
    const std::string staticAttributes = GetStaticAttributes(), dynamicAttributes = GetDynamicAttributes(true);
    const std::string code = ElementCode(compiler);
    printer.PrintLine(
        Format("<td%s>%s%s%s%s</td>", staticAttributes, dynamicAttributes, head, code, "\x03\x03" + tail + "\x03\x05"));
    return;
  }

  Print(head);
  // FindPropNode hands over a node to be freed, and the temporary unique_ptr does so right after
  // the test. The templ property is asked first, so it wins over a repeat.
  if (XslMode() && container && std::unique_ptr<TPropNode>(node->FindPropNode("templ")))
    CompileTemplateElement(compiler);
  else if (repeats)
    CompileRepeat(compiler, tmpl);
  else
    Print(ElementCode(compiler));
  // A tail belongs after the children: with children it travels back in after, without them it is
  // printed at once and after stays empty.
  if (tail.empty())
    after = kNewLine;
  else if (node->HasChildElements())
    after = kNewLine + tail;
  else
    Print(tail);
}

// Keys are split at semicolons, their parts at commas, and the position of a part names its
// attribute. So name,a;price,d,,,n gives select name with order ascending, then select price with
// order descending and data-type number; the two empty parts only hold their places. Unknown codes
// pass through unchanged, and parts after the fifth are ignored.
std::string BuildXslSort(const std::string& keys) {
  static const char* const kNames[] = {"select", "order", "case-order", "lang", "data-type"};
  const auto value = [](size_t part, const std::string& text) -> std::string {
    if (part == 1) return text == "a" ? "ascending" : text == "d" ? "descending" : text;
    if (part == 2) return text == "l" ? "lower-first" : text == "u" ? "upper-first" : text;
    if (part == 4) return text == "t" ? "text" : text == "n" ? "number" : text == "q" ? "QName" : text;
    return text;
  };
  std::string out;
  for (const std::string& key : SplitNested(keys, ";")) {
    const std::vector<std::string> parts = SplitNested(key, ",");
    std::string attributes;
    for (size_t i = 0; i < parts.size() && i < 5; ++i)
      if (!parts[i].empty()) attributes += Format(" %s=\"%s\"", kNames[i], value(i, parts[i]));
    if (!attributes.empty()) out += Format("<xsl:sort %s/>", attributes);
  }
  return out;
}

}  // namespace qx
