/*
 * Turns page, panel, script, stylesheet and XSL template elements into markup, with the shared XSL
 * printer collecting what belongs to the page as a whole. A page or panel is emitted in two halves
 * around its children, chosen by EmitMode: 0 opens, 1 closes, 2 does both at once. The page halves
 * return nothing and write to the printer, while the panel halves return their markup. Head
 * elements met in between just add scripts, styles, includes and templates to the printer's lists,
 * which the page closing sorts and turns into head code. Static and dynamic attributes pass
 * through one shared set, so each tag must reset it, fill it and read it before the next tag
 * starts.
 */
#include "compiler/emit/pageemitters.h"

#include <QCoreApplication>

#include <filesystem>
#include <memory>
#include <system_error>
#include <vector>

#include "compiler/attrlist.h"
#include "compiler/compilesettings.h"
#include "compiler/emit/emitters.h"
#include "compiler/emit/links.h"
#include "compiler/emit/macros.h"
#include "compiler/emit/support.h"
#include "compiler/emit/valuelists.h"
#include "compiler/stylestacks.h"
#include "compiler/xslcompiler.h"
#include "compiler/xslprinter.h"
#include "compiler/xsltext.h"
#include "foundation/buildstate.h"
#include "foundation/containers.h"
#include "foundation/eventlog.h"
#include "foundation/format.h"
#include "foundation/nativepath.h"
#include "foundation/pathfuncs.h"
#include "foundation/pathorganizer.h"
#include "foundation/strutils.h"
#include "model/element.h"
#include "model/page.h"
#include "model/varpool.h"
#include "pagemodel/descriptors.h"

namespace qx {

namespace {

// Element kinds under which InstallPageEmitters registers the emitters below.
constexpr int kPageKind = 2, kPanelKind = 6, kConditionKind = 8, kScriptKind = 11, kXslTemplateKind = 12, kCssKind = 14;
// A pair of control codes that stands for a line break in emitted text; the helpers below join
// with it instead of CR LF.
const std::string kNewLine = "\x03\x04";
const std::string kFrameworkFace = "\\sys\\quillon\\ROOT\\quillon\\face\\";
const std::string kTemplatesStylesheet = "\\sys\\quillon\\ROOT\\quillon\\xsl\\QXTemplates.xsl";
const std::string kGenerator = "Quillon Application Studio";

// What has to survive between the two halves of a page. There is one instance for the process, so
// one page is open at a time.
struct TPageEmitterState {
  // The page node, made current again when the body closes.
  TElmNode* pageNode = nullptr;
  // Goes with pageNode: both are set at the end of PageOpening and cleared at the end of
  // PageClosing.
  TBaseElement* pageElement = nullptr;
  // Filled by EmitScript for the index.htm page and handed out by StartPageScript. Closing a page
  // does not clear it.
  std::string startPageScript;
};

TPageEmitterState& State() {
  static TPageEmitterState state;
  return state;
}

bool XslMode() {
  return !CompileSettings().HtmlMode;
}

void ProcessMessages() {
  ProcessPendingMessages();
}

// The lookup's own result is dropped; the text starts out empty and is returned as the lookup
// leaves it.
std::string RawProp(const std::string& path) {
  std::string value;
  GetElementPropValue(path, false, nullptr, value);
  return value;
}

// Case is ignored, but the word has to be "true"; a variable set to "1" counts as off here.
bool SwitchIsOn(const char* name) {
  return SameText(VarPool().GetVariable(name), "true");
}

// The lines of a text, CR LF, CR or LF ending each.
std::vector<std::string> Lines(const std::string& text) {
  // "a\r\n\r\nb\n" gives "a", "" and "b": an empty line in the middle is kept, but a final line
  // break does not add one.
  std::vector<std::string> lines;
  size_t start = 0;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '\r' && text[i] != '\n') continue;
    lines.push_back(text.substr(start, i - start));
    // Steps over the LF of a CR LF pair, which would otherwise count as a second, empty line.
    if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
    start = i + 1;
  }
  if (start < text.size()) lines.push_back(text.substr(start));
  return lines;
}

// The non-blank lines joined with new-line codes.
std::string JoinedLines(const std::string& text) {
  // Trimming serves the blank test alone, so the lines that stay keep their indentation.
  std::string out;
  for (const std::string& line : Lines(text))
    if (!Trim(line).empty()) AppendWithSeparator(out, line, kNewLine);
  return out;
}

void AddRequiredScript() {
  const std::string script = GetProp("reqscript");
  if (!script.empty()) XSLPrinter().AddScriptFile(ResolveResourceUrl("reqscript", script), 0);
}

// Sort position of a script or stylesheet. A blank or non-numeric seq gives 0, and so does a
// negative one such as -3.
int ElementOrder() {
  return std::max(ToIntDef(GetProp("seq"), 0), 0);
}

// The framework's own scripts and styles; they belong to its run-time web
// application and are never copied by the build.
void AddClientLibraryFiles(TBaseElement* page) {
  TXSLPrinter& printer = XSLPrinter();
  const auto script = [&](const std::string& file) {
    printer.AddScriptFile(ResolveResourceUrl("x", kFrameworkFace + file), 0);
  };
  script("Common.js");
  script("_resources\\%%\\Common.js");
  // The flag is cleared before the page is scanned and read only afterwards, so a value left over
  // from an earlier page does not pull in the process scripts.
  SetProcessFormComponentUsed(false);
  const bool ajax = page && PageUsesAjaxComponents(page);
  if (ajax || ProcessFormComponentUsed()) {
    script("Process\\Process.js");
    script("_resources\\%%\\Process.js");
  }
  if (ajax) {
    script("Ajax\\Ajax.js");
    script("_resources\\%%\\Ajax.js");
    printer.AddCssFile(ResolveResourceUrl("x", kFrameworkFace + "Ajax\\Ajax.css"), 0);
  }
}

// Call order is head order: PageOpening puts in the base, title and metas before PageClosing adds
// styles and scripts.
void AppendHeadCode(const std::string& text) {
  TXSLPrinter& printer = XSLPrinter();
  std::string head = printer.HeadCode();
  AppendWithSeparator(head, text, kNewLine);
  printer.SetHeadCode(head);
}

// Gathers head code and body attributes in the printer and leaves the body open for the children.
// The style stacks pushed here are popped by PageClosing.
std::string PageOpening() {
  TCompileSettings& cs = CompileSettings();
  TXSLPrinter& printer = XSLPrinter();
  ProcessMessages();
  if (cs.UseClientFramework) AddClientLibraryFiles(cs.CurrentElement);

  std::string bgsound;
  const std::string sound = GetPropAttr("background.sound");
  if (!sound.empty() && cs.DocTypeLevel != 0) {
    GetEventHandler()->AddEvent("'bgsound' tag eliminated for the page element; it is invalid for the Doctype", 2);
  } else if (!sound.empty()) {
    // Background sound and base borrow the shared attribute set for their own tags, which is why
    // it is reset again before the body's attributes are gathered.
    ResetElementAttributes();
    AddResourceAttribute("background.sound", "src", sound);
    AddElementAttribute("loop", GetPropAttr("background.loop"));
    // Static attributes go inside the tag; dynamic ones follow it directly, because XSLT can add
    // attributes to an element only before its other content.
    bgsound = Format("<bgsound%s>%s</bgsound>", GetStaticAttributes(), GetDynamicAttributes(true));
  }

  std::string base;
  const std::string baseHref = XSLCompiler().BaseHref();
  // The base address is written in builds only. One that contains a macro call has to become a
  // dynamic attribute; a plain one can be written straight into the tag.
  if (BuildRunning() && !baseHref.empty()) {
    if (ContainsMacroCall(baseHref)) {
      ResetElementAttributes();
      AddResourceAttribute("basehref", "href", baseHref);
      base = Format("<base%s>%s</base>", GetStaticAttributes(), GetDynamicAttributes(true));
    } else {
      base = Format("<base href=\"%s\"", baseHref) + cs.Closer + ">";
    }
  }

  ResetElementAttributes();
  TStyleBuffer& style = ElementStyle();
  style.Reset(tkBody);
  StyleStacks().PushAll(tkBody);
  ApplyCommonStyles(style, sbBackground | sbLinkColors, false);

  std::string onloadPrefix, onunloadPrefix;
  // Loading sets is_leaving, and the leave code runs on unload only while it is set. With leave
  // code "bye()" and page code "log()", onunload becomes "if (is_leaving) bye();log()".
  if (printer.HasOnLeave()) {
    onloadPrefix = "is_leaving = true; ";
    onunloadPrefix = "if (is_leaving) " + printer.OnLeaveCode();
  }
  EmitEventAttributes({}, "onload onunload onleave");
  printer.AddBodyEvent("onload", onloadPrefix + GetPropAttrRaw("events.onload"));
  const std::string onunload = GetPropAttrRaw("events.onunload");
  // The leave handler and the page's own code stay two statements.
  if (!onunload.empty() && !onunloadPrefix.empty() && !EndsWithText(Trim(onunloadPrefix), ";")) onunloadPrefix += ";";
  printer.AddBodyEvent("onunload", onunloadPrefix + onunload);

  std::string align = LowerCase(GetProp("align"));
  if (align.empty()) align = "left";
  style.SetStyle("margin", "0px");
  // Margin attributes are added only without a doctype level; the margin style above is set in
  // either case.
  if (cs.DocTypeLevel == 0) {
    AddStaticAttribute("topmargin", "0");
    if (align == "left") AddStaticAttribute("leftmargin", "0");
    if (align == "right") AddStaticAttribute("rightmargin", "0");
  }
  // PageClosing reads this value back to decide whether a layout table has to be closed.
  printer.SetBodyAlignment(align);
  ApplyElementAttrList(style, "*body");
  const std::string title = ConvertMacrosToXsl(GetPropAttr("title"), "title");

  // The list order is the order in the head. The base comes first because it has to precede the
  // elements whose URLs it affects.
  for (const std::string& part : {base, "<title>" + title + "</title>", bgsound, GetHeadMetas(), GetHeadHtml()})
    AppendHeadCode(part);
  // The shared set still holds the body's attributes at this point. A call that resets it must not
  // be placed between the reset for the body and these two lines.
  printer.SetStaticBodyAttrs(printer.StaticBodyAttrs() + GetStaticAttributes());
  printer.SetDynamicBodyAttrs(printer.DynamicBodyAttrs() + GetDynamicAttributes(true));

  State().pageNode = CurrentElementNode();
  State().pageElement = cs.CurrentElement;
  // Other alignments are done with a one-cell table around the whole body. It gets full height
  // only when fixedheight is "false"; a blank value gives none.
  if (align != "left") {
    const std::string height = LowerCase(GetProp("fixedheight")) == "false" ? " height=\"100%\"" : "";
    printer.PrintLine("<table cellspacing=\"0\" cellpadding=\"0\" width=\"100%\"" + height + "><tr><td align=\"" +
                      align + "\">");
  }
  return {};
}

// Order matters throughout: body attributes are taken first, then lists are sorted, includes
// built, and styles and scripts written, since the later steps reuse the shared attribute set.
std::string PageClosing() {
  TCompileSettings& cs = CompileSettings();
  TXSLPrinter& printer = XSLPrinter();
  // Text still waiting is printed before the layout table closes, so it stays inside the aligned
  // cell.
  if (const std::string text = TakePendingText(); !text.empty())
    printer.PrintLine(kNewLine + "<div>\x03\x03" + text + "\x03\x05</div>" + kNewLine);
  // A blank alignment counts as left, so no table end is written when none was recorded.
  if (printer.BodyAlignment() != "left" && !printer.BodyAlignment().empty()) printer.PrintLine("</td></tr></table>");
  if (SameText(GetProp("nocache"), "true"))
    printer.SetNoCacheDefs("<head>\x03\x04  <meta http-equiv=\"Pragma\" content=\"no-cache\"" + cs.Closer +
                           ">\x03\x04  <meta http-equiv=\"Expires\" content=\"-1\"" + cs.Closer + ">\x03\x04</head>");

  ProcessMessages();
  // The children have moved the current element on. When no opening has stored a page node, the
  // current one is left alone.
  if (State().pageNode) {
    SetCurrentElementNode(State().pageNode);
    cs.CurrentElement = State().pageElement;
  }
  printer.ApplyBodyEvents();
  // Has to come before GetPageCss and GetPageScripts, which walk the lists in order and merge
  // neighbouring inline entries.
  printer.SortScriptsAndCss();
  // Adds to what PageOpening stored. It must happen before GetXslIncludes and GetPageCss, as both
  // reset the attribute set.
  printer.SetStaticBodyAttrs(printer.StaticBodyAttrs() + GetStaticAttributes());
  if (XslMode()) printer.SetDynamicBodyAttrs(printer.DynamicBodyAttrs() + GetDynamicAttributes(false));

  if (XslMode()) {
    // The flag keeps the templates stylesheet from being included twice. It is added before
    // GetXslIncludes so that it appears in the block built there.
    if (printer.NeedsTemplatesInclude() && !printer.TemplatesIncludeAdded()) {
      printer.AddInclude(MakeRelativeUrl("*", kTemplatesStylesheet), kTemplatesStylesheet);
      printer.SetTemplatesIncludeAdded(true);
    }
    std::string includes = printer.IncludeBlock();
    AppendWithSeparator(includes, GetXslIncludes(), "\r\n");
    printer.SetIncludeBlock(includes);
  }
  AppendHeadCode(GetPageCss());
  // With this variable at "1" the scripts leave the head and are kept apart as bottom scripts;
  // styles stay in the head either way.
  if (VarPool().GetVariable("PLACE_SCRIPTS_AT_THE_BOTTOM") == "1")
    printer.SetBottomScripts(GetPageScripts());
  else
    AppendHeadCode(GetPageScripts());
  if (!printer.HeadCode().empty()) printer.SetHeadCode("\x03\x03" + printer.HeadCode() + "\x03\x05");
  ProcessMessages();
  StyleStacks().PopAll(0);
  State().pageNode = nullptr;
  State().pageElement = nullptr;
  return {};
}

// --- panels ----------------------------------------------------------------------------------

// The attribute text of the pending entries for "parent" on a wrapper tag.
std::string ParentWrapperAttributes(std::uint8_t kind, std::string& dynamic) {
  // Overwrites the shared attribute set and the table style. Call it before the element's own
  // attributes are gathered or after they have been turned into text.
  ResetElementAttributes();
  TStyleBuffer& style = TableStyle();
  style.Reset(kind);
  ApplyElementAttrList(style, "parent");
  dynamic = GetDynamicAttributes(true);
  return GetStaticAttributes();
}

// Common to the two compact forms of a panel. Borders are left out here, unlike for a panel with
// its own table.
void AddIdTitleAndEvents(TStyleBuffer& style, const std::string& tag) {
  AddElementAttribute("id", GetHtmlId());
  AddElementAttribute("title", GetPropAttr("title"));
  ApplyCommonStyles(style, sbFont | sbBackground, false);
  EmitEventAttributes();
  ApplyElementAttrList(style, tag);
}

// Builds the markup from the inside out: first the panel's table or tbody, then the div of a
// target area, and outermost the repeat template or the process block's table. In a compact parent
// the panel becomes a tbody of the parent's table instead of a table of its own.
std::string PanelOpening() {
  TXSLPrinter& printer = XSLPrinter();
  const bool compact = TableStack().ParentIsCompact();
  const bool repeats = XslMode() && HasRepeatForeach();
  StyleStacks().PushAll(compact ? tkPanel : tkTable);
  AddRequiredScript();
  std::string open;
  if (!compact) {
    ResetElementAttributes();
    AddElementAttribute("id", GetHtmlId());
    AddElementAttribute("title", GetPropAttr("title"));
    TStyleBuffer& style = PanelStyle();
    ApplyCommonStyles(style, sbFont | sbBackground | sbBorder, false);
    EmitEventAttributes();
    // The value "none" blanks the size only for a panel with children; an empty panel keeps its
    // size.
    if (TElmNode* node = CurrentElementNode(); node && node->HasChildElements()) {
      if (LowerCase(GetProp("fixedheight")) == "none") style.SetStyle("height", "");
      if (LowerCase(GetProp("fixedwidth")) == "none") style.SetStyle("width", "");
    }
    ApplyElementAttrList(style, "*table");
    open = Format("<table%s>%s", GetStaticAttributes(), GetDynamicAttributes(true));
  } else if (!HasRepeatForeach()) {
    // A process block splits its attributes: the tbody carries the entries meant for the parent,
    // and the row inside carries the panel's own. Otherwise the tbody carries the panel's own and
    // the row is bare.
    if (IsProcessBlock()) {
      std::string tbodyDynamic;
      const std::string tbodyStatic = ParentWrapperAttributes(tkNone, tbodyDynamic);
      ResetElementAttributes();
      TableStyle().Reset(tkRow);
      AddIdTitleAndEvents(TableStyle(), "*tr");
      open = Format("<tbody%s>%s\x03\x03<tr%s>%s", tbodyStatic, tbodyDynamic, GetStaticAttributes(),
                    GetDynamicAttributes(true));
    } else {
      ResetElementAttributes();
      TableStyle().Reset(tkPanel);
      AddIdTitleAndEvents(TableStyle(), "*tr");
      open = Format("<tbody%s>%s<tr>", GetStaticAttributes(), GetDynamicAttributes(true));
    }
  }

  // The name pushed here is popped by PanelClosing under the same condition. A source area that is
  // not its own target also marks the page.
  if (IsSourceArea()) {
    printer.AreaStack().Push(CompileSettings().CurrentElement->GetName());
    if (!IsTargetArea()) printer.SetAjaxSourcePage(true);
  }
  if (IsTargetArea()) {
    std::string dynamic;
    const std::string attributes = ParentWrapperAttributes(tkDiv, dynamic);
    open = Format("<div%s>%s", attributes, dynamic) + "\x03\x03" + open;
  }
  // Repeating takes precedence, so a repeated process block gets no wrapper table. PanelClosing
  // decides in the same order.
  if (repeats) {
    open = RepeatLayoutXsl(0, compact) + "\x03\x03" + open;
  } else if (IsProcessBlock() && !compact) {
    std::string dynamic;
    const std::string attributes = ParentWrapperAttributes(tkNone, dynamic);
    open = Format("<table cellspacing=\"0\" cellpadding=\"0\" width=\"100%s\"%s>%s<tr><td>", kPercentMarker, attributes,
                  dynamic) +
           "\x03\x03" + open;
  }
  return open;
}

// Mirrors PanelOpening from the inside out: table or tbody, then div, then repeat template or
// wrapper table. Both halves must test the same conditions, or the tags no longer pair up.
std::string PanelClosing() {
  TXSLPrinter& printer = XSLPrinter();
  const bool compact = TableStack().ParentIsCompact();
  const bool repeats = XslMode() && HasRepeatForeach();
  std::string close = Trim(GetProp("xslcodebc"));
  // The collected hidden fields are handed over under the table's id, for instance
  // HIDDENS_INSERTION_POINT_3 for id 3, and cleared so that they are not handed over again.
  if (TTableInfo* top = TableStack().Top()) {
    if (!top->Hiddens.empty()) {
      VarPool().SetVariable("HIDDENS_INSERTION_POINT_" + std::to_string(top->Id), top->Hiddens, '0');
      top->Hiddens.clear();
    }
    // Written before the table's end tag, because the placeholder needs a row inside that table.
    if (!top->Compact && top->HiddensPending)
      AppendWithSeparator(close, "<tr><td height='1'>" + GetHiddensPlaceholder() + "</td></tr>", kNewLine);
  }
  if (!compact)
    AppendWithSeparator(close, "</table>", kNewLine);
  else if (!HasRepeatForeach())
    AppendWithSeparator(close, "</tr>\x03\x05</tbody>", kNewLine);
  if (IsSourceArea()) printer.AreaStack().Pop();
  if (IsTargetArea()) close += "\x03\x05</div>";
  if (repeats)
    close += "\x03\x05" + RepeatLayoutXsl(1, compact);
  else if (IsProcessBlock() && !compact)
    close += "\x03\x05</td></tr></table>";
  StyleStacks().PopAll(0);
  return close;
}

// --- include lines ---------------------------------------------------------------------------

// Copies Source to Target when the copy is missing or older; failures are left to the build's checks.
void CopyWhenNewer(const std::string& source, const std::string& target) {
  namespace fs = std::filesystem;
  // The error_code overloads report failures here instead of throwing, so a failed copy does not
  // stop the compile.
  std::error_code error;
  const fs::path from(ToNativePath(source)), to(ToNativePath(target));
  if (!fs::exists(from, error)) return;
  // Equal times count as up to date.
  if (fs::exists(to, error) && fs::last_write_time(to, error) >= fs::last_write_time(from, error)) return;
  fs::create_directories(to.parent_path(), error);
  fs::copy_file(from, to, fs::copy_options::overwrite_existing, error);
  // The copy sets or clears the code itself, so this tells how the copy went; a folder that could
  // not be created shows up as a failed copy.
  if (error)
    GetEventHandler()->AddEvent(Format("\"%s\" was not copied: %s", ToDisplayPath(target), error.message()), -1);
}

// In a build an included stylesheet of the project goes into the web application beside the page.
void PublishIncludedStylesheet(const std::string& href, const std::string& source) {
  // The file is registered as a resource of the page first, even when no copy follows because
  // there is no web application folder or the href is a full URL.
  TXSLPrinter& printer = XSLPrinter();
  if (TEPage* page = printer.Page()) {
    const std::string pageFile = ResolveNotationPath(page->GetFilePath(), false);
    RegisterResourceFile(ExtractRelativePath(pageFile, source), "", "", page);
  }
  const std::string webApp = PathOrganizer().GetWebAppDir();
  if (webApp.empty() || href.find("://") != std::string::npos) return;
  // Leading backslashes go because the stem is appended to the folder. With stem "\shop\list" and
  // href "a.xsl" the target is shop\a.xsl in the web application.
  std::string stem = printer.OutputStem();
  while (StartsWithText(stem, "\\")) stem.erase(0, 1);
  const std::string target = NormalizePath(webApp + ExtractFilePath(stem) + UrlToPath(href));
  // An href with ".." steps can climb out of the folder. The check works on the normalized path,
  // where such steps are already resolved.
  if (!IsPathInside(target, webApp)) {
    GetEventHandler()->AddEvent(
        Format("The stylesheet \"%s\" would lie outside the web application folder; it is not copied.",
               ToDisplayPath(target)),
        3);
    return;
  }
  CopyWhenNewer(source, target);
}

// Full URLs and texts containing "xsl:" pass unchanged. Paths starting with a colon, a backslash
// or a drive are resolved as notation paths; others count from the folder of the output file.
std::string PreviewIncludeUrl(const std::string& path) {
  if (path.find("://") != std::string::npos || path.find("xsl:") != std::string::npos) return path;
  const std::string p = UrlToPath(path);
  std::string file;
  if (StartsWithText(p, ":") || StartsWithText(p, "\\") || PathHasDrive(p))
    file = ResolveNotationPath(p, false);
  else
    file = NormalizePath(ExtractFilePath(XSLPrinter().OutputFile()) + p);
  return PathToFileUrl(file);
}

// --- repeat layout ---------------------------------------------------------------------------

std::string DisabledEscapingText(const std::string& text) {
  // The text must arrive already escaped for XML, since it is written into the stylesheet as it
  // stands; the processor then puts it out as real tags.
  return "  <xsl:text disable-output-escaping=\"yes\">" + text + "</xsl:text>";
}

// Used for a tag that opens at one record and closes at another. As a literal element it would
// leave the stylesheet badly formed, so it is written as conditional text.
std::string BlockTest(const std::string& test, const std::string& text) {
  return "<xsl:if test=\"" + test + "\">" + kNewLine + DisabledEscapingText(text) + kNewLine + "</xsl:if>";
}

}  // namespace

// --- the page ----------------------------------------------------------------------------------

std::string EmitPage() {
  const std::uint8_t mode = EmitMode();
  if (mode == 0 || mode == 2) PageOpening();
  if (mode == 1 || mode == 2) PageClosing();
  return {};
}

// The content type is written only in HTML-document mode. The three SUPPRESS switches leave out
// their own line each, and the page's own metas come last.
std::string GetHeadMetas() {
  const TCompileSettings& cs = CompileSettings();
  const TXSLPrinter& printer = XSLPrinter();
  std::string out;
  if (cs.HtmlMode && !SwitchIsOn("SUPPRESS-CONTENT-TYPE"))
    out += "<meta http-equiv=\"content-type\" content=\"text/html; charset=" + printer.Encoding() + "\"" + cs.Closer +
           ">" + kNewLine;
  if (!SwitchIsOn("SUPPRESS-CONTENT-LANGUAGE"))
    out +=
        "<meta http-equiv=\"content-language\" content=\"" + printer.LanguageTag() + "\"" + cs.Closer + ">" + kNewLine;
  if (!SwitchIsOn("SUPPRESS-GENERATOR"))
    out += "<meta name=\"Generator\" content=\"" + kGenerator + "\"" + cs.Closer + ">";
  if (SameText(GetProp("cached"), "false"))
    out += "<meta http-equiv=\"Pragma\" content=\"no-cache\"" + cs.Closer + ">" + kNewLine +
           "<meta http-equiv=\"Expires\" content=\"-1\"" + cs.Closer + ">" + kNewLine;
  const TMetaList metas = ReadMetaList(GetProp("metas"));
  // Names decides how many metas there are. The other two lists may be shorter: a missing content
  // becomes empty and a missing flag means a plain name attribute.
  const std::vector<std::string>& names = metas.Names;
  const std::vector<std::string>& contents = metas.Contents;
  for (size_t i = 0; i < names.size(); ++i) {
    const bool equiv = i < metas.HttpEquiv.size() && metas.HttpEquiv[i];
    const std::string name = Format(equiv ? "http-equiv=\"%s\"" : "name=\"%s\"", TextToXml(names[i], true, false));
    const std::string content = TextToXml(i < contents.size() ? contents[i] : std::string(), false, false);
    out += Format("<meta %s content=\"%s\"%s>", name, content, cs.Closer) + kNewLine;
  }
  return out;
}

std::string GetHeadHtml() {
  // XML does not define the nbsp entity, so it is replaced before the text can reach a stylesheet.
  const std::string text = ReplaceAllText(RawProp("headhtml"), "&nbsp;", CompileSettings().Nbsp);
  return JoinedLines(text);
}

// Class rules come first, then the stylesheets in list order. Neighbouring inline sheets share one
// style block, and a linked sheet ends it, which preserves the cascade: inline, inline, link,
// inline gives block, link, block.
std::string GetPageCss() {
  TXSLPrinter& printer = XSLPrinter();
  std::vector<std::string> parts;
  if (printer.CssClassCount() > 0) {
    std::string rules = "* {-moz-box-sizing: border-box; box-sizing: border-box;}";
    for (int i = 0; i < printer.CssClassCount(); ++i) {
      const std::string entry = printer.GetCssClassEntry(i);
      std::string selector = TextBefore(entry, "=");
      // Pads short selectors to five characters so that the braces line up; ".a" gets three
      // blanks.
      if (selector.size() < 5) selector.append(5 - selector.size(), ' ');
      rules += kNewLine + Format("%s {%s}", selector, TextAfter(entry, "="));
    }
    parts.push_back(StyleOpenTag() + rules + StyleCloseTag());
  }
  std::string block;
  bool blockOpen = false;
  const auto closeBlock = [&] {
    if (!blockOpen) return;
    parts.push_back(StyleOpenTag() + block + StyleCloseTag());
    block.clear();
    blockOpen = false;
  };
  for (const auto& [key, item] : printer.StyleSheets()) {
    if (item.Inline) {
      blockOpen = true;
      AppendWithSeparator(block, JoinedLines(item.Source), kNewLine);
      continue;
    }
    // Must run before the link is added, or the inline rules collected so far would land behind
    // it.
    closeBlock();
    ResetElementAttributes();
    // The resolved URL already carries the source prefix.
    AddAttributeValue("href", item.Source);
    parts.push_back(Format("<link rel=\"stylesheet\" type=\"text/css\"%s>%s</link>", GetStaticAttributes(),
                           GetDynamicAttributes(true)));
  }
  closeBlock();
  std::string out;
  for (const std::string& part : parts) AppendWithSeparator(out, part, kNewLine);
  return out;
}

std::string GetPageScripts() {
  TXSLPrinter& printer = XSLPrinter();
  // XSLT drops blank text between stylesheet elements unless it stands in xsl:text, so XSL mode
  // wraps the line break put before each script.
  const std::string w = CompileSettings().HtmlMode ? std::string() : "<xsl:text>\x03\x04</xsl:text>";
  std::vector<std::string> parts;
  // Page functions and process scripts share the first block, ahead of the listed scripts.
  std::string functions = printer.GetPageScripts();
  AppendWithSeparator(functions, printer.GetProcessScripts(), kNewLine);
  if (!functions.empty()) parts.push_back(w + ScriptOpenTag() + functions + ScriptCloseTag());

  std::string block;
  bool blockOpen = false;
  int blockGroup = 0;
  const auto closeBlock = [&] {
    if (!blockOpen) return;
    parts.push_back(w + ScriptOpenTag() + block + ScriptCloseTag());
    block.clear();
    blockOpen = false;
  };
  for (const auto& [key, item] : printer.Scripts()) {
    // Inline scripts share a block only within one group: groups 0, 0, 1 give two blocks. A linked
    // script also ends the block, so execution order follows the list.
    if (blockOpen && item.Group != blockGroup) closeBlock();
    if (item.Inline) {
      blockOpen = true;
      blockGroup = item.Group;
      AppendWithSeparator(block, JoinedLines(item.Source), kNewLine);
      continue;
    }
    closeBlock();
    ResetElementAttributes();
    AddElementAttribute("src", item.Source);
    parts.push_back(w + Format("<script type=\"text/javascript\"%s>%s</script>", GetStaticAttributes(),
                               GetDynamicAttributes(true)));
  }
  closeBlock();
  std::string out;
  for (const std::string& part : parts) AppendWithSeparator(out, part, kNewLine);
  return out;
}

// In a build the includes use their href, and those with a source file of their own are published
// beside the page. A preview points at the source file itself and copies nothing.
std::string GetXslIncludes() {
  ResetElementAttributes();
  const TXSLPrinter& printer = XSLPrinter();
  std::string out;
  for (int i = 0; i < printer.IncludeCount(); ++i) {
    const std::string& entry = printer.GetInclude(i);
    const std::string href = TextBefore(entry, "="), source = TextAfter(entry, "=");
    std::string url;
    if (BuildRunning()) {
      url = href.find("xsl:") != std::string::npos ? href : PathToFileUrl(href);
      // A source of "*" or none means that the href is all there is, so there is no file to copy.
      if (source != "*" && !source.empty()) PublishIncludedStylesheet(href, source);
    } else {
      url = PreviewIncludeUrl(source == "*" || source.empty() ? href : source);
    }
    AppendWithSeparator(out, "<xsl:include href=\"" + url + "\"/>", "\r\n");
  }
  return out;
}

// --- containers --------------------------------------------------------------------------------

std::string EmitPanel() {
  const std::uint8_t mode = EmitMode();
  std::string open, close;
  if (mode == 0 || mode == 2) open = PanelOpening();
  if (mode == 1 || mode == 2) close = PanelClosing();
  return open + close;
}

// Mode 0 opens the named template that lays out one record, and mode 1 closes it; both must see
// the same properties. A named template keeps its caller's context, so position() counts the
// caller's records.
std::string RepeatLayoutXsl(int mode, bool compactParent) {
  if (mode != 0 && mode != 1) return {};
  const bool horizontal = SameText(GetProp("repeat.direction"), "horizontal");
  // Records per block: blank means 1, a whole number is used as it is, and anything else is an
  // expression whose data paths are rewritten and recorded.
  std::string n = GetProp("repeat.blockby");
  if (n.empty())
    n = "1";
  else if (!IsIntegerText(n))
    n = XSLPrinter().RecordDataPaths(n);
  const std::string v = horizontal ? " valign=\"" + LowerCase(GetProp("onslip.valign")) + "\"" : std::string();
  const bool single = n == "1";
  // With n = 3 and seven records a block opens at 1, 4 and 7 and closes at 3, 6 and 7. For n = 1
  // the remainder is 0 and this test would never hold, hence the separate branches for single.
  const std::string firstOfBlock = "position() mod " + n + " = 1";
  const std::string lastOfBlock = "(position() mod " + n + " = 0) or (position() = last())";

  std::string rows;
  if (mode == 0) {
    // Single horizontal puts all records into one row, opened at the first and closed at the last.
    // Single vertical gives each record a row, or nothing in a compact parent, where the panel
    // brings its own. Horizontal blocks are cells holding a small table with one row per record;
    // vertical blocks are rows with one cell per record.
    if (single && horizontal)
      rows = BlockTest("position() = 1", "&lt;tr&gt;") + kNewLine + "<td" + v + ">";
    else if (single)
      rows = compactParent ? std::string() : kNewLine + "<tr>\x03\x03<td>";
    else if (horizontal)
      rows = "\x03\x03" +
             BlockTest(firstOfBlock, "&lt;td" + v + "&gt;&lt;table cellspacing=\"0\" cellpadding=\"0\" &gt;") +
             kNewLine + "<tr>\x03\x03<td" + v + ">";
    else
      rows = "\x03\x03" + BlockTest(firstOfBlock, "&lt;tr&gt;") + kNewLine + "<td>";
    return Format("<xsl:template %s=\"%s\">%s", "name", RepeatTemplateName(), RepeatParamStack().Peek()) + rows;
  }
  // The branches match those of mode 0 one for one, so a change to one side needs the same change
  // here.
  if (single && horizontal)
    rows = "</td>" + kNewLine + BlockTest("position() = last()", "&lt;/tr&gt;");
  else if (single)
    rows = compactParent ? std::string() : "</td>\x03\x05</tr>" + kNewLine;
  else if (horizontal)
    rows = "</td>\x03\x05</tr>" + kNewLine + BlockTest(lastOfBlock, "&lt;/table&gt;&lt;/td&gt;") + kNewLine;
  else
    rows = "</td>" + kNewLine + BlockTest(lastOfBlock, "&lt;/tr&gt;") + kNewLine;
  return rows + "</xsl:template>";
}

// --- head elements -----------------------------------------------------------------------------

std::string EmitScript() {
  TXSLPrinter& printer = XSLPrinter();
  const int order = ElementOrder();
  std::string script;
  {
    // Lives just for this block, so that only the read of embscript happens while it exists.
    const TEmbeddedScriptRead reading;
    script = XslMode() ? GetPropTextRaw("embscript") : GetProp("embscript");
  }
  const TEPage* page = printer.Page();
  const std::string pageFile = page ? ExtractFileName(page->GetFileName()) : std::string();
  // Only the last extension is cut off: a file named "index.htm.x" matches, while plain
  // "index.htm" is reduced to "index" and does not. The script is then kept aside unconverted,
  // replacing an earlier one, and the source property is not looked at.
  if (SameText(pageFile.substr(0, pageFile.size() - ExtractFileExt(pageFile).size()), "index.htm")) {
    State().startPageScript = RewriteServletUrls(script);
    return {};
  }
  if (!script.empty()) printer.AddInlineScript(ConvertMacrosToXsl(RewriteServletUrls(script), "embscript"), order);
  if (const std::string source = GetPropAttr("source"); !source.empty())
    printer.AddScriptFile(ResolveResourceUrl("source", source), order);
  return {};
}

std::string EmitCss() {
  TXSLPrinter& printer = XSLPrinter();
  const int order = ElementOrder();
  // Embedded text and a source file may both be given; they are added separately with the same
  // order value.
  if (const std::string css = GetPropTextRaw("embcss"); !Trim(css).empty())
    printer.AddInlineCss(ConvertMacrosToXsl(css, "embcss"), order);
  if (const std::string source = GetPropAttr("source"); !source.empty())
    printer.AddCssFile(ResolveResourceUrl("source", source), order);
  return {};
}

std::string EmitXslTemplate() {
  if (!XslMode()) return {};
  TXSLPrinter& printer = XSLPrinter();
  // Includes are listed by href; the source "*" means the href itself.
  if (std::string page = SlashesForBackslashes(GetProp("contpage")); !page.empty()) {
    // Makes the page relative and gives it the stylesheet extension: "\shop\list" becomes
    // "shop/list.xsl".
    if (StartsWithText(page, "/")) page.erase(0, 1);
    if (!EndsWithText(LowerCase(page), ".xsl")) page = PathToUrl(page) + ".xsl";
    printer.AddInclude(page, "*");
  }
  if (const std::string source = GetPropAttr("source"); !source.empty()) {
    // A slash or a question mark marks the source as a URL, which is listed as it stands; anything
    // else is taken as a file path.
    if (source.find('/') != std::string::npos || source.find('?') != std::string::npos) {
      printer.AddInclude(source, "*");
    } else if (TElmNode* node = CurrentElementNode()) {
      // The found property node is owned here. Its file matters because a relative source counts
      // from the file that defines the property.
      const std::unique_ptr<TPropNode> property(node->FindPropNode("source"));
      if (property && property->Prop()) {
        const std::string definingFile = property->Prop()->GetFilePath();
        const std::string file = ResolveNotationPath(ResolveAgainstReferrer(definingFile, source), false);
        printer.AddInclude(MakeRelativeUrl(definingFile, source), file);
      }
    }
  }
  if (const std::string text = GetProp("embtemplate"); !text.empty())
    printer.AddEmbeddedTemplate(printer.RewriteFragmentPaths(text));
  return {};
}

// Returns a reference into the shared state, so a caller can change or clear the script as well as
// read it.
std::string& StartPageScript() {
  return State().startPageScript;
}

// Conditions use the panel emitter, so a change to EmitPanel affects both kinds.
void InstallPageEmitters() {
  RegisterElementEmitter(kPageKind, EmitPage);
  RegisterElementEmitter(kPanelKind, EmitPanel);
  RegisterElementEmitter(kConditionKind, EmitPanel);
  RegisterElementEmitter(kScriptKind, EmitScript);
  RegisterElementEmitter(kXslTemplateKind, EmitXslTemplate);
  RegisterElementEmitter(kCssKind, EmitCss);
}

}  // namespace qx
