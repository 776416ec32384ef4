/*
 * Turns text, HTML, XSL, rich text, image, graphic text and action elements into the markup that
 * goes into the page being compiled. An emitter reads the current element's properties and, where
 * it writes a tag, collects attributes and styles in shared buffers, reads them out as static and
 * dynamic text and builds the tag around its content. Because those buffers serve one tag at a
 * time, the text of a finished tag must be taken before the next tag resets them. Style levels are
 * pushed and popped by scope guards so that the stacks stay balanced when an emitter returns early
 * or throws. Thumbnails and preview pictures are also written to disk on the way.
 */
#include "compiler/emit/contentemitters.h"

#include <QDateTime>
#include <QFileInfo>
#include <optional>
#include <vector>

#include "compiler/compilesettings.h"
#include "compiler/emit/contentmaps.h"
#include "compiler/emit/emitters.h"
#include "compiler/emit/formemitters.h"
#include "compiler/emit/links.h"
#include "compiler/emit/macros.h"
#include "compiler/emit/support.h"
#include "compiler/expr/template.h"
#include "compiler/grtextimages.h"
#include "compiler/richtext/htmlwriter.h"
#include "compiler/richtext/rvfprinter.h"
#include "compiler/stylestacks.h"
#include "compiler/tablegrid.h"
#include "compiler/xslcompiler.h"
#include "compiler/xslprinter.h"
#include "compiler/xsltext.h"
#include "foundation/buildstate.h"
#include "foundation/exceptions.h"
#include "foundation/format.h"
#include "foundation/nativepath.h"
#include "foundation/pathfuncs.h"
#include "foundation/pathorganizer.h"
#include "foundation/qtstring.h"
#include "foundation/strutils.h"
#include "foundation/sysutils.h"
#include "model/buildservices.h"
#include "model/element.h"
#include "model/geometry.h"
#include "model/page.h"
#include "model/property.h"
#include "model/varpool.h"
#include "pagemodel/descriptors.h"

namespace qx {

namespace {

// The kinds under which InstallContentEmitters registers the emitters. kActionKind is also tested
// inside EmitText and EmitImage, because an action borrows both.
constexpr int kHtmlKind = 17, kXslKind = 18, kTextKind = 19, kRichTextKind = 21, kImageKind = 22, kActionKind = 28,
              kGraphicTextKind = 29;
// Dependency kinds: a generated file, the source recorded beneath that file, and a bookmark that
// links can point at.
constexpr int kGeneratedTarget = 230, kGeneratedSource = 250, kBookmarkRecord = 410;
constexpr int kXhtml11 = 5;
// Stands for a line break in emitted code: two control characters, not a real break. EmitText
// swaps each CRLF of an embedded script for it.
const std::string kNewLine = "\x03\x04";
// The events a link writes on its a tag, which the surrounding tag leaves out.
const std::string kLinkEvents = "onblur onfocus onkeydown onkeypress onkeyup";
// The link events plus onclick, which the emitters assemble themselves and place on a tag of their
// choice.
const std::string kOuterExcluded = "onclick onblur onfocus onkeydown onkeypress onkeyup";

// Outlives the single element. The two short-hand vectors are parallel: index i of one belongs to
// index i of the other, so they must grow and be cleared together.
struct TContentState {
  std::vector<std::string> shortHandNames, shortHandExpansions;
  // The resolver of the rich text compiled last; a new one replaces it.
  std::unique_ptr<T_MScriptResolver> richResolver;
  TThumbnailerFactory thumbnailers;
};

// Built on first use, so the thumbnailer factory can be set before anything has been compiled.
TContentState& State() {
  static TContentState state;
  return state;
}

bool XslMode() {
  return !CompileSettings().HtmlMode;
}

// One level of the style stacks around an element's tag.
class TStyleLevel {
public:
  // Pushes on all style stacks at once; the destructor takes the level off again, so a level must
  // not outlive one that was opened before it.
  explicit TStyleLevel(std::uint8_t kind) { StyleStacks().PushAll(kind); }
  ~TStyleLevel() { StyleStacks().PopAll(0); }
  TStyleLevel(const TStyleLevel&) = delete;
  TStyleLevel& operator=(const TStyleLevel&) = delete;
};

// The grid opens the style level of a text-like element's cell before it
// calls the emitter; the emitter closes it, on every path.
class TCellLevelClose {
public:
  // Pushes nothing itself. Create it only where a cell level is already open, or it pops a level
  // that belongs to someone else.
  TCellLevelClose() = default;
  ~TCellLevelClose() { StyleStacks().PopAll(0); }
  TCellLevelClose(const TCellLevelClose&) = delete;
  TCellLevelClose& operator=(const TCellLevelClose&) = delete;
};

// "<tag" + attributes + ">" + dynamic attributes + content + "</tag>", as
// Format("<tag%s>%s%s</tag>", ...) writes it, in one allocation.
std::string TagText(std::string_view tag, std::string_view attributes, std::string_view dynamic,
                    std::string_view content) {
  std::string text;
  // The 5 counts the fixed characters: "<", ">", "</" and ">". For the tag td with nothing else, 2
  // * 2 + 5 = 9, the length of "<td></td>".
  text.reserve(2 * tag.size() + attributes.size() + dynamic.size() + content.size() + 5);
  text += '<';
  text += tag;
  text += attributes;
  text += '>';
  text += dynamic;
  text += content;
  text += "</";
  text += tag;
  text += '>';
  return text;
}

TBaseElement* ContentElement() {
  return CompileSettings().CurrentElement;
}

std::string RawPropValue(const std::string& path) {
  std::string value;
  GetElementPropValue(path, false, nullptr, value);
  return value;
}

// A script the element asks the page to include.
void AddRequiredScript() {
  const std::string script = GetProp("reqscript");
  if (!script.empty()) XSLPrinter().AddScriptFile(ResolveResourceUrl("reqscript", script), 0);
}

TElementRect ElementRect() {
  TElementRect rect;
  GetElementRectFromNode(CurrentElementNode(), rect);
  return rect;
}

void AddSizeAttributes() {
  const TElementRect rect = ElementRect();
  AddStaticAttribute("width", std::to_string(rect.Width));
  AddStaticAttribute("height", std::to_string(rect.Height));
}

// Empty when no page is being printed, as when a single element is compiled.
std::string CompiledPageFile() {
  const TEPage* page = XSLPrinter().Page();
  return page ? page->GetFileName() : std::string();
}

// Climbs from element to page to site and gives an empty name as soon as one of them is absent.
std::string SiteOfContentElement() {
  const TBaseElement* element = ContentElement();
  const TBaseElement* page = element ? element->GetPage() : nullptr;
  const TBaseElement* site = page ? page->GetSite() : nullptr;
  return site ? site->GetName() : std::string();
}

void AddDependency(int kind, const std::string& text) {
  // Does nothing outside a build or when the build has no current item, so callers need not test
  // for either.
  if (TDepItemBase* item = BuildRunning() ? CurrentDepItem() : nullptr) item->AddDependency(kind, text);
}

void AddProgressRow(const std::string& text, int level) {
  // The hook is optional; without one the row is dropped.
  if (const auto& add = LinkServiceHooks().AddBuildProgressRow) add(text, level);
}

// The href of an image or graphic text by its action type.
std::string ImageHref() {
  // Submit and reset become javascript: addresses and also request the script function they call.
  // Submit passes the link URL as the second argument; reset ignores it. Since both results are
  // never empty, such an image always gets a link around it.
  const TCompileSettings& cs = CompileSettings();
  const std::string atype = LowerCase(GetProp("atype"));
  if (atype == "submit form") {
    AddScriptFunction("SubmitForm");
    return "javascript:" + cs.ClientObjectPrefix +
           Format("submitForm('%s','%s')", CurrentFormName(), GetElementLinkUrl());
  }
  if (atype == "reset form") {
    AddScriptFunction("ResetForm");
    return "javascript:" + cs.ClientObjectPrefix + Format("resetForm('%s')", CurrentFormName());
  }
  return GetElementLinkUrl();
}

// The bookmark of a link as its name, or as its id under XHTML 1.1; a build
// records it as a target of links.
void AddBookmark(const std::string& bookmark) {
  if (bookmark.empty()) return;
  // Spaces become underscores once, before both uses, so the attribute and the dependency record
  // agree: "my mark" is written as "my_mark" and recorded as "#my_mark".
  std::string mark = bookmark;
  for (char& c : mark)
    if (c == ' ') c = '_';
  AddElementAttribute(CompileSettings().DocTypeLevel == kXhtml11 ? "id" : "name", mark);
  AddDependency(kBookmarkRecord, "#" + mark);
}

std::string ImageTag() {
  // HTML output has no content to put in the tag, so it ends with the configured closer. XSL
  // output needs an open and a close tag because the dynamic attributes stand between them. Call
  // this after ApplyElementAttrList, as it reads the shared attribute lists.
  if (CompileSettings().HtmlMode) return "<img" + GetStaticAttributes() + CompileSettings().Closer + ">";
  return "<img" + GetStaticAttributes() + ">" + GetDynamicAttributes(true) + "</img>";
}

// Collected by the image emitters while they write the img tag and used afterwards, when the a tag
// is built around it.
struct TLinkParts {
  std::string Href, Onclick, Target, Bookmark;
};

// The link around an image: bookmark, href, click, events, keys, target.
std::string WrapImageLink(const TLinkParts& link, const std::string& content) {
  // Content must already be finished text: the reset below throws away whatever attributes were
  // gathered for the image. The anchor gets its own style level so that its styles do not mix with
  // those of the picture.
  const TStyleLevel level(tkAnchor);
  ResetElementAttributes();
  TStyleBuffer& style = ElementStyle();
  style.Reset(tkAnchor);
  AddBookmark(link.Bookmark);
  if (!link.Href.empty()) AddElementAttribute("href", link.Href);
  AddElementAttribute("onclick", AddRefreshHref(link.Href, link.Onclick));
  EmitEventAttributes(kLinkEvents, {});
  AddTabIndexAndAccessKey();
  AddTargetAttribute(link.Target);
  ApplyElementAttrList(style, "a");
  return TagText("a", GetStaticAttributes(), GetDynamicAttributes(true), content);
}

// A folder counts as no file, so the caller sees nullopt for it just as for a missing path.
std::optional<QDateTime> FileTime(const std::string& file) {
  const QFileInfo info(ToQString(ToNativePath(file)));
  if (!info.exists() || !info.isFile()) return std::nullopt;
  return info.lastModified();
}

// Creates Folder (inside Root) or raises the user error with Message.
void CreateFolderOrRaise(const std::string& folder, const std::string& root, const char* message) {
  // The containment test comes first and short-circuits, so a path outside Root raises the error
  // before any folder is created.
  if (!IsPathInside(folder, root) || !PathCreateFolderTree(folder))
    RaiseOMErrorFmt<EOMUserError>(message, ToDisplayPath(folder));
}

}  // namespace

// --- text ------------------------------------------------------------------------------------

std::string EmitText() {
  const TCompileSettings& cs = CompileSettings();
  // Declared ahead of the first work that can throw or return, so the label branch and every
  // exception also close the cell level.
  const TCellLevelClose cellLevel;
  const bool multiline = LowerCase(GetProp("multiline")) == "true";
  std::string value = multiline ? GetPropTextLines("value") : GetPropText("value");
  // Set before the label branch because EmitLabelCell uses the same cell style and does not read
  // valign itself.
  SetStackedStyle(CellStyle(), csVerticalAlign, LowerCase(GetProp("valign")));
  if (!GetProp("label.for").empty()) return EmitLabelCell();
  AddRequiredScript();

  // Whitespace alone counts as blank. The flag decides later whether the td or an inner span
  // carries the id.
  const bool blank = Trim(value).empty();
  if (!blank) {
    if (XslMode() && ContainsMacroCall(value)) {
      // The output mode is shared state that must hold for this conversion alone, so it is cleared
      // both after success and before the exception is passed on.
      SetVofOutputMode(SameText(GetProp("wsidv"), "true") ? "2" : "");
      try {
        value = ConvertMacrosToXsl(value, "value");
      } catch (...) {
        SetVofOutputMode("");
        throw;
      }
      SetVofOutputMode("");
    }
    if (XslMode()) XSLPrinter().SetNeedsTemplatesInclude(true);
    // The value has been converted already and is passed as it is; the format may hold macros of
    // its own and is converted separately.
    const std::string format = GetProp("format");
    // A finished document has no template to format with; it shows the value as it stands.
    if (!format.empty() && XslMode())
      value = Format(
          "<xsl:call-template name=\"qx-format-number\">\x03\x04  <xsl:with-param "
          "name=\"value\">%s</xsl:with-param>\x03\x04  <xsl:with-param "
          "name=\"format\">%s</xsl:with-param>\x03\x04</xsl:call-template>",
          value, ConvertMacrosToXsl(format, "format"));
  } else {
    // A blank single-line text keeps a non-breaking space in its cell; a blank multiline text
    // leaves the cell empty unless the spacer below applies.
    value = multiline ? std::string() : cs.Nbsp;
    // A fixed size inside a fluid container keeps its room with a spacer.
    const bool width = WidthModeStack().Top() == 0 && WidthModeStack().Second() == 1;
    const bool height = HeightModeStack().Top() == 0 && HeightModeStack().Second() == 1;
    if (width || height) {
      // A direction that needs no room is held at 1 pixel. With a fixed width of 120 in a fluid
      // container and no such case for the height, the spacer's style is "width:120px;
      // height:1px".
      const std::string w = width ? GetProp("rect.width") : std::string("1");
      const std::string h = height ? GetProp("rect.height") : std::string("1");
      value = FormatSpacer(" style=\"width:" + w + "px; height:" + h + "px\"");
    }
  }

  ResetElementAttributes();
  // A shown value is wrapped in a span that takes the id, so the td has it only when there is no
  // such span.
  if (blank) AddElementAttribute("id", GetHtmlId());
  AddElementAttribute("title", GetPropAttr("title"));
  TStyleBuffer& cell = CellStyle();
  if (CurrentElementKind() == kActionKind)
    ApplyCommonStyles(cell, sbFont | sbBgColor | sbBorder, !blank);
  else
    ApplyCommonStyles(cell, sbFont | sbBackground | sbBorder, !blank);
  // onclick is left out because it is put together below from the author's handler and the action
  // type; the key and focus events go on the a tag.
  EmitEventAttributes({}, kOuterExcluded);

  std::string onclick = GetPropAttrRaw("events.onclick");
  const std::string href = GetElementLinkUrl();
  const std::string atype = LowerCase(GetProp("atype"));
  // Ends the author's handler before a call is appended: "check()" becomes "check();", while an
  // empty or already closed handler stays as it is.
  const auto separate = [&] {
    if (!onclick.empty() && !EndsWithText(onclick, ";")) onclick += ";";
  };
  // An author's handler that contains "submit" anywhere is taken to submit the form itself, so no
  // second call is added. The search is case-sensitive.
  if (atype == "submit form" && onclick.find("submit") == std::string::npos) {
    separate();
    AddScriptFunction("SubmitForm");
    const std::string argument = cs.UseClientFramework ? std::string("this") : "'" + CurrentFormName() + "'";
    // "javascript:;" means the link has no destination, so the call is given the form alone. For
    // form F without the client framework the arguments are ('F'), against ('F','next.htm') when
    // the link leads to next.htm.
    if (href != "javascript:;")
      onclick += cs.ClientObjectPrefix + "submitForm(" + argument + ",'" + href + "')";
    else
      onclick += cs.ClientObjectPrefix + "submitForm(" + argument + ")";
  } else if (atype == "reset form") {
    AddScriptFunction("ResetForm");
    separate();
    onclick += cs.UseClientFramework ? std::string("VIzo.resetForm(this)") : "resetForm('" + CurrentFormName() + "')";
  }
  AddElementAttribute("onclick", onclick);
  ApplyElementAttrList(cell, "*td");
  // The td's attributes are copied out here because the span and the a tag below reset the same
  // lists.
  const std::string tdStatic = GetStaticAttributes(), tdDynamic = GetDynamicAttributes(true);

  std::string script;
  {
    // The guard lives in this small block so that it covers reading the script and nothing after
    // it. XSL mode reads the raw text since its macros are converted further down.
    const TEmbeddedScriptRead reading;
    script = XslMode() ? GetPropTextRaw("embscript") : GetProp("embscript");
  }
  script = RewriteServletUrls(script);
  std::string content;
  // An embedded script takes the place of the value: the cell holds the script block and the text
  // prepared above is not printed.
  if (!script.empty()) {
    // Done before the macro conversion, so the converted code already contains the line break
    // markers.
    script = ReplaceAllText(script, "\r\n", kNewLine);
    if (XslMode()) script = ConvertMacrosToXsl(script, "embscript");
    content = kNewLine + ScriptOpenTag() + kNewLine + script + kNewLine + ScriptCloseTag();
  } else {
    content = value;
    // A blank value needs no span; its spacer or space goes straight into the cell, which has the
    // id.
    if (!blank) {
      ResetElementAttributes();
      TStyleBuffer& span = SpanStyle();
      span.Reset(tkSpan);
      span.SetStyle("margin", "0px 2px");
      AddElementAttribute("id", GetHtmlId());
      ApplyElementAttrList(span, "span");
      content = TagText("span", GetStaticAttributes(), GetDynamicAttributes(true), value);
    }
  }

  const std::string target = LinkTargetName(GetProp("href.target"));
  const std::string bookmark = GetPropAttr("bookmark");
  // A bookmark alone is enough for an a tag, which then has a name or id but no href.
  if (!href.empty() || !bookmark.empty()) {
    const TStyleLevel level(tkAnchor);
    ResetElementAttributes();
    TStyleBuffer& style = ElementStyle();
    style.Reset(tkAnchor);
    AddBookmark(bookmark);
    // The element's own click handler already sits on the td, so an empty one is passed here and
    // the handler is not written twice.
    AddElementAttribute("onclick", AddRefreshHref(href, {}));
    if (!href.empty()) AddElementAttribute("href", href);
    AddTargetAttribute(target);
    EmitEventAttributes(kLinkEvents, {});
    AddTabIndexAndAccessKey();
    if (const std::string classes = GetProp("href.class"); !classes.empty()) style.AddClass(classes, false);
    ApplyElementAttrList(style, "a");
    content = TagText("a", GetStaticAttributes(), GetDynamicAttributes(true), content);
  }
  return TagText("td", tdStatic, tdDynamic, content);
}

// Called from EmitText, whose guard closes the cell level. It neither opens nor closes one, so
// calling it from elsewhere requires the same arrangement.
std::string EmitLabelCell() {
  AddRequiredScript();
  ResetElementAttributes();
  AddElementAttribute("title", GetPropAttr("title"));
  TStyleBuffer& cell = CellStyle();
  ApplyCommonStyles(cell, sbFont | sbBackground | sbBorder, true);
  EmitEventAttributes();
  ApplyElementAttrList(cell, "*td");
  const std::string tdStatic = GetStaticAttributes(), tdDynamic = GetDynamicAttributes(true);

  std::string value = ConvertMacrosToXsl(GetPropTextRaw("value"), "value");
  const std::string key = GetPropAttr("label.accesskey");
  // The access key's letter is underlined only in plain text. If the key or the value contains
  // XSL, the first match could fall inside an instruction and break it.
  if (!key.empty() && key.find("<xsl:") == std::string::npos && value.find("<xsl:") == std::string::npos) {
    size_t at = value.find(key[0]);
    // The exact letter is preferred and the other case is the fallback; the value's own spelling
    // is kept. Key "s" does not occur in "Save", the lower-case search finds position 0, and the
    // result is "<u>S</u>ave".
    if (at == std::string::npos) at = LowerCase(value).find(LowerCase(key.substr(0, 1))[0]);
    if (at != std::string::npos) value = value.substr(0, at) + "<u>" + value[at] + "</u>" + value.substr(at + 1);
  }

  // The td's text was taken above, so the shared list can now start again for the label tag.
  ResetElementAttributes();
  TStyleBuffer& style = ElementStyle();
  style.Reset(tkDiv);
  AddElementAttribute("id", GetHtmlId());
  AddElementAttribute("for", GetPropAttr("label.for"));
  AddElementAttribute("accesskey", key);
  ApplyElementAttrList(style, "label");
  const std::string label = Format("<label%s>%s%s</label>", GetStaticAttributes(), GetDynamicAttributes(true), value);
  return TagText("td", tdStatic, tdDynamic, label);
}

// --- html and xsl ----------------------------------------------------------------------------

std::string EmitHtml() {
  std::string value = GetProp("value");
  // Leaves before a style level is opened, so an empty element produces no wrapper at all.
  if (value.empty()) return {};
  const TStyleLevel level(tkSpan);
  value = NbspForMode(RemoveTabsAndLineBreaks(XSLPrinter().RewriteFragmentPaths(value)));

  // Shared by both branches below. It starts from an empty attribute list, so it must run before
  // anything is added for this element.
  const auto applyStyles = [](TStyleBuffer& style) {
    ResetElementAttributes();
    style.Reset(tkSpan);
    if (const std::string color = ColorToHtml(GetPropAttr("bgcolor")); !color.empty())
      SetStackedStyle(style, csBackgroundColor, color);
    ApplyCommonStyles(style, sbBorder, false);
  };
  TStyleBuffer& style = ElementStyle();
  // The designer's own markup receives the element's attributes at its markers.
  if (value.find("${sattrs}") != std::string::npos || value.find("${dattrs}") != std::string::npos) {
    applyStyles(style);
    ApplyElementAttrList(style, "*span");
    // Macros are converted before the markers are filled in, so the inserted attribute text does
    // not pass through the conversion itself.
    value = ConvertMacrosToXsl(value, "value");
    value = ReplaceAllText(value, "${sattrs}", GetStaticAttributes());
    return ReplaceAllText(value, "${dattrs}", GetDynamicAttributes(true));
  }
  CheckXslFragment(value, "value");
  // Without a marker there is no place in the author's markup for the attributes, so a span around
  // the fragment carries them.
  applyStyles(style);
  style.EmitAsAttributes();
  return Format("<span%s>%s%s</span>", GetStaticAttributes(), GetDynamicAttributes(true), kNewLine + value + kNewLine);
}

std::string EmitXsl() {
  // A finished HTML document cannot run XSL instructions, so the element contributes nothing
  // there.
  if (!XslMode()) return {};
  return ConvertMacrosToXsl(XmlEntitiesToText(GetProp("value")), "");
}

// --- rich text -------------------------------------------------------------------------------

std::string EmitRichText() {
  // The grid's cell level and the emitter's own close on every path, and the
  // short-hands live only while the element compiles.
  struct TRichScope {
    // Destruction runs the destructor body first, clearing short-hands and context, and then the
    // members in reverse order: the emitter's own level closes before the grid's. Swapping the two
    // members would break that nesting.
    TCellLevelClose cellLevel;
    TStyleLevel ownLevel{tkCell};
    ~TRichScope() {
      ClearShortHands();
      RichTextContext() = {};
    }
  } scope;
  ResetElementAttributes();
  // Must come before the printer runs, because the context's ExpandShortHands callback reads this
  // list while the text is compiled.
  DefineShortHands(RawPropValue("shands"));

  TStyleBuffer& cell = CellStyle();
  ApplyCommonStyles(cell, sbBgColor | sbBackground | sbBorder, false);
  // Keeps the text from inheriting the page's alignment: when the body is not left-aligned, the
  // cell says so explicitly.
  if (XSLPrinter().BodyAlignment() != "left") SetStackedStyle(cell, csTextAlign, "left");
  SetStackedStyle(cell, csVerticalAlign, LowerCase(GetProp("valign")));
  SetStackedStyle(cell, csLetterSpacing, "0px");
  ApplyElementAttrList(cell, "*td");
  // Taken before the printer runs, so its use of the shared attribute lists cannot alter the td.
  const std::string tdStatic = GetStaticAttributes(), tdDynamic = GetDynamicAttributes(true);

  TContentState& state = State();
  // The old resolver is destroyed before the new one is constructed; assigning alone would build
  // the new one while the old still exists.
  state.richResolver.reset();
  state.richResolver = std::make_unique<T_MScriptResolver>(VarPool(), "");
  TRichTextContext& context = RichTextContext();
  // A borrowed pointer. The state keeps ownership, and the scope guard clears the context on the
  // way out, while the resolver itself stays until the next rich text.
  context.Resolver = state.richResolver.get();
  TBaseElement* element = ContentElement();
  // Null when there is no element or it has no "xmlvalue" property.
  context.Property = element ? element->SubProperties().Find("xmlvalue") : nullptr;
  context.ExpandShortHands = [](const std::string& text) { return ExpandShortHands(text); };
  std::string html;
  if (TRVF_HTMLPrinter* printer = XSLPrinter().RichTextPrinter()) {
    html = printer->CompileCurrentElement();
  } else {
    // Outside a page compile (a single element) the printer is made for the call.
    TRVF_HTMLPrinter own;
    html = own.CompileCurrentElement();
  }
  context.Property = nullptr;
  html = Trim(html);
  // The printed text carries the control character \x0E where an ampersand belongs; it is replaced
  // once the printer has finished.
  for (char& c : html)
    if (c == '\x0E') c = '&';
  return Format("<td%s>%s%s</td>", PreparedCellAttributes() + tdStatic, tdDynamic, kNewLine + html + kNewLine);
}

// Reads one short-hand per line: the name up to the first space or tab, then its expansion. "dept
// Sales North" stores the name "dept" with "%(Sales North)"; an expansion containing "<xsl:" is
// stored as "$xsl(...)" instead. Entries are appended, so the list must be cleared between
// elements.
void DefineShortHands(const std::string& text) {
  TContentState& state = State();
  size_t start = 0;
  // Start moves to one past the line's end, so the last line sets it to size + 1 and ends the
  // loop. Empty text makes one pass with an empty line, which is skipped.
  while (start <= text.size()) {
    size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    const std::string line = Trim(text.substr(start, end - start));
    start = end + 1;
    if (line.empty() || StartsWithText(line, "//")) continue;
    const size_t blank = line.find_first_of(" \t");
    // A line without a blank is all name; its expansion is then empty and is stored as "%()".
    const std::string name = Trim(line.substr(0, blank));
    const std::string rest = blank == std::string::npos ? std::string() : Trim(line.substr(blank));
    state.shortHandNames.push_back(name);
    state.shortHandExpansions.push_back(rest.find("<xsl:") != std::string::npos ? "$xsl(" + rest + ")"
                                                                                : "%(" + rest + ")");
  }
}

std::string ExpandShortHands(const std::string& text) {
  const TContentState& state = State();
  // Replacements are applied in the order of definition, each on the result of the one before. An
  // expansion that contains the name of a later short-hand is therefore expanded further, whereas
  // an earlier name is not looked at again.
  std::string out = text;
  for (size_t i = 0; i < state.shortHandNames.size(); ++i)
    if (!state.shortHandNames[i].empty())
      out = ReplaceAllText(out, state.shortHandNames[i], state.shortHandExpansions[i]);
  return out;
}

void ClearShortHands() {
  State().shortHandNames.clear();
  State().shortHandExpansions.clear();
}

// --- images ----------------------------------------------------------------------------------

std::string EmitImage() {
  const TCompileSettings& cs = CompileSettings();
  const TStyleLevel level(tkImage);
  AddRequiredScript();
  // The areas are built first because each area tag resets the attribute list and would wipe out
  // what has been collected for the image.
  const std::string areas = GetProp("map").empty() ? std::string() : EmitMapAreas();

  ResetElementAttributes();
  TStyleBuffer& style = ElementStyle();
  style.Reset(tkImage);
  if (!cs.Strict) AddElementAttribute("name", GetHtmlName());
  AddElementAttribute("id", GetHtmlId());
  AddElementAttribute("title", GetPropAttr("title"));
  const std::string source = LowerCase(GetProp("thumbnail")) == "true" ? MakeThumbnail() : GetPropAttr("source");
  AddResourceAttribute("source", "src", source);
  AddResourceAttribute("lowsrc", "lowsrc", GetPropAttr("lowsrc"));
  AddElementAttribute("alt", GetPropAttr("alt"));
  // The size is written only for actions and for images marked fixed; otherwise the tag has no
  // width or height from the element's rectangle.
  if (CurrentElementKind() == kActionKind || LowerCase(GetProp("fixed")) == "true") AddSizeAttributes();
  AddStaticAttribute("hspace", GetProp("hspace"));
  AddStaticAttribute("vspace", GetProp("vspace"));
  style.SetStyle("border-width", "0px");

  TLinkParts link;
  link.Href = ImageHref();
  link.Target = LinkTargetName(GetProp("href.target"));
  // Kept for the a tag rather than written on the image, which is why onclick is excluded from the
  // events below.
  link.Onclick = GetPropAttrRaw("events.onclick");
  ApplyCommonStyles(style, sbBorder, false);
  EmitEventAttributes({}, kOuterExcluded);
  link.Bookmark = GetPropAttr("bookmark");

  std::string out;
  if (!areas.empty()) {
    // Decided by the parsed areas, not by the property: a map that yields no area gets neither a
    // map tag nor a usemap attribute. The fresh name ties the two together.
    const std::string map = XSLPrinter().NewMapName();
    AddStaticAttribute("usemap", "#" + map);
    out = Format("<map name=\"%s\">%s</map>", map, "\x03\x03" + areas + "\x03\x05") + kNewLine;
  }
  ApplyElementAttrList(style, "*img");
  out += ImageTag();
  // A click handler or bookmark without an address also needs the a tag, since nothing else would
  // carry it. The map tag, if present, ends up inside the link as well.
  if (!link.Href.empty() || !link.Onclick.empty() || !link.Bookmark.empty()) out = WrapImageLink(link, out);
  return out;
}

std::string EmitMapAreas() {
  const TCompileSettings& cs = CompileSettings();
  const std::vector<TContentMapArea> list = ParseContentMapAreas(GetProp("map"));
  TBaseElement* element = ContentElement();
  // The first sub-property serves as the context for expanding the area addresses; it is null when
  // the element is absent or has none.
  TProperty* context = element && element->SubProperties().Count() > 0 ? element->SubProperties().GetItem(0) : nullptr;
  std::string out;
  for (const TContentMapArea& area : list) {
    // Escaped once, as the URL below: escaping the designed href as well would
    // write every "&" of the link as "&amp;amp;".
    const std::string href = VarPool().ExpandText(area.Href, context);
    // The link settings are shared, so the page file is set again for each area before its address
    // is expanded.
    LinkSettings().LinkPageFile = CompiledPageFile();
    THrefRec record{href, area.Site, area.Type, LinkTargetName(Trim(area.Target)), SiteOfContentElement()};
    const std::string url = TextToXml(ExpandHrefRec(record), true, false);

    ResetElementAttributes();
    TStyleBuffer& style = ElementStyle();
    style.Reset(tkArea);
    AddElementAttribute("href", url);
    // An address with a "_rand=" part gets a click handler that refreshes it, and the function is
    // requested from the page along with it.
    if (url.find("_rand=") != std::string::npos) {
      AddElementAttribute("onclick", cs.ClientObjectPrefix + "refreshHref(this)");
      AddScriptFunction("RefreshHref");
    }
    AddTargetAttribute(record.Target);
    AddElementAttribute("shape", area.Shape);
    // Taken through MapAreaCoords because a circle's designed last number is not the one HTML
    // expects.
    AddElementAttribute("coords", MapAreaCoords(area.Coords, area.Shape));
    ApplyElementAttrList(style, "area");
    AppendWithSeparator(out,
                        Format("<area%s%s>%s</area>", GetStaticAttributes(), cs.DocTypeLevel != 0 ? " alt=\"\"" : "",
                               GetDynamicAttributes(true)),
                        kNewLine);
  }
  return out;
}

// A designed circle ends in its diameter, while the area tag wants a radius, so the last number is
// halved with integer division: "50,60,25" becomes "50,60,12". Other shapes, a text without a
// comma and a last part that is not an integer are returned unchanged.
std::string MapAreaCoords(const std::string& coords, const std::string& shape) {
  if (!SameText(Trim(shape), "circle")) return coords;
  const size_t comma = coords.rfind(',');
  if (comma == std::string::npos) return coords;
  const std::string diameter = Trim(coords.substr(comma + 1));
  if (!IsIntegerText(diameter)) return coords;
  return coords.substr(0, comma + 1) + std::to_string(StrToInt(diameter) / 2);
}

int ImageTypeCode(const std::string& extension) {
  const std::string ext = LowerCase(extension);
  if (ext == ".bmp") return 1;
  if (ext == ".jpg" || ext == ".jpeg") return 2;
  if (ext == ".png") return 4;
  // Covers .gif as well as unknown extensions, in line with MakeThumbnail, which assumes .gif when
  // the source has none.
  return 3;
}

void SetThumbnailerFactory(TThumbnailerFactory factory) {
  // Replaces the earlier factory. With an empty one, MakeThumbnail falls back to the original
  // picture.
  State().thumbnailers = std::move(factory);
}

std::string MakeThumbnail() {
  // The original source is the answer whenever no thumbnail can or need be made: no source, no
  // property, no thumbnailer, a picture that fails to load, or one that needs no resizing.
  std::string out = GetPropAttr("source");
  TBaseElement* element = ContentElement();
  TProperty* property = element ? element->SubProperties().Find("source") : nullptr;
  if (out.empty() || !property) return out;
  const std::string value = GetProp("source");
  // A relative source is resolved against the path of its property, and the thumbnailer and the
  // date comparison both use the resulting file.
  const std::string source = ResolveNotationPath(ResolveAgainstReferrer(property->GetFilePath(), value), false);
  std::string extension = ExtractFileExt(source);
  if (extension.empty()) extension = ".gif";

  const TThumbnailerFactory& factory = State().thumbnailers;
  std::unique_ptr<TThumbnailer> thumbnailer = factory ? factory() : nullptr;
  if (!thumbnailer || !thumbnailer->LoadFromFile(source)) return out;
  const TElementRect rect = ElementRect();
  thumbnailer->SetWidth(rect.Width);
  thumbnailer->SetHeight(rect.Height);
  if (!thumbnailer->NeedsResize()) return out;

  // The name ThumbnailName gives a picture that must be resized.
  const std::string raw = GetPropAttrRaw("source");
  // Both start at -1, so a size that is not read still gives a definite text for the file name.
  std::string width, height;
  {
    int w = -1, h = -1;
    ReadRectSize(CurrentElementNode(), w, h);
    width = std::to_string(w);
    height = std::to_string(h);
  }
  const std::string rawExtension = ExtractFileExt(raw);
  // The name is a checksum of the raw source text and both sizes. One picture shown at two sizes
  // gets two files, while elements with the same source and size share one.
  const std::string relative = SubAppFolderPrefix() + "_images\\" + StringCrc32Hex(raw + width + height) +
                               (rawExtension.empty() ? std::string(".gif") : rawExtension);
  const bool build = BuildRunning();
  TDepItemBase* target = nullptr;
  // Recorded before the dates are compared, so a thumbnail that is already up to date still counts
  // as a target of this build. The source hangs beneath the target, not beneath the page item.
  if (TDepItemBase* item = build ? CurrentDepItem() : nullptr) {
    target = item->AddDependency(kGeneratedTarget, relative);
    if (target) target->AddDependency(kGeneratedSource, value);
  }
  // A build writes into the web application, a preview into its own folder; the relative name is
  // the same for both.
  const std::string root = build ? PathOrganizer().GetWebAppDir() : GetPreviewFolder();
  const std::string file = root + relative;
  try {
    CreateFolderOrRaise(ExtractFilePath(file), root, "Cannot create directory \"%s\"");
    // The picture is made when it is missing or older than its original. Made at 10:00 from an
    // original changed at 10:05, it is made again; with equal times, or no readable time for the
    // original, the existing file stays.
    const std::optional<QDateTime> made = FileTime(file), original = FileTime(source);
    if (!made || (original && *made < *original)) {
      thumbnailer->SetOutputKind(ImageTypeCode(extension));
      // The build's record and progress row depend on a successful save, and a preview writes
      // neither.
      if (thumbnailer->SaveThumbnail(file) && build) {
        if (target) target->RecordBuilt();
        AddProgressRow(Format("%s created", ToDisplayPath(relative)), 3);
      }
    }
  } catch (const EOMUserError&) {
    // User errors pass through unchanged, which keeps the folder message; other exceptions are
    // turned into user errors with their own text.
    throw;
  } catch (const std::exception& e) {
    RaiseOMError<EOMUserError>(e.what());
  }
  // Returns the relative name behind a ":\" prefix, not the path on disk; EmitImage hands it on as
  // the image's source.
  return ":\\" + relative;
}

std::string EmitGraphicText() {
  const TCompileSettings& cs = CompileSettings();
  const TStyleLevel level(tkImage);
  TBaseElement* element = ContentElement();
  const std::string name = ImageFileName(element, "");
  ResetElementAttributes();
  AddRequiredScript();
  if (!cs.Strict) AddElementAttribute("name", GetHtmlName());
  AddElementAttribute("id", GetHtmlId());
  AddElementAttribute("title", GetPropAttr("title"));
  AddElementAttribute("alt", GetPropAttr("alt"));
  if (LowerCase(GetProp("fixed")) == "true") AddSizeAttributes();

  TStyleBuffer& style = ElementStyle();
  style.Reset(tkImage);
  style.SetStyle("border-width", "0px");
  TLinkParts link;
  link.Href = ImageHref();
  link.Target = LinkTargetName(GetProp("href.target"));
  link.Onclick = GetPropAttrRaw("events.onclick");
  // Without a link there is no a tag to hold the handler, so it goes on the image itself; with
  // one, WrapImageLink writes it.
  if (link.Href.empty()) AddElementAttribute("onclick", link.Onclick);
  EmitEventAttributes({}, kOuterExcluded);

  std::string src;
  // A build only works out the address here. The picture is generated by this method in the
  // preview branch alone.
  if (BuildRunning()) {
    // The leading backslash suits the source prefix and the relative URL. The last case, XSL
    // output with neither, drops it with substr(1).
    const std::string relative = "\\" + SubAppFolderPrefix() + "_images\\" + name;
    const TXSLCompiler& compiler = XSLCompiler();
    if (compiler.HasSourcePrefix())
      src = compiler.SourcePrefix() + relative;
    else if (cs.HtmlMode || XSLPrinter().GenerateHtml())
      src = MakeRelativeUrl(CompiledPageFile(), relative);
    else
      src = relative.substr(1);
    src = PathToFileUrl(src);
  } else {
    const std::string preview = GetPreviewFolder();
    const std::string folder = preview + "_images\\";
    const std::string file = folder + name;
    src = PathToFileUrl(file);
    bool made = false;
    try {
      CreateFolderOrRaise(folder, preview, "Cannot create directory \"%s\"");
      // A false result is not an error: the method then returns the picture's file name as plain
      // text in place of the tag.
      made = GenerateAllImages(element, file);
    } catch (const EOMUserError&) {
      throw;
    } catch (const std::exception& e) {
      RaiseOMError<EOMUserError>(e.what());
    }
    if (!made) return name;
  }
  AddElementAttribute("src", src);
  ApplyElementAttrList(style, "*img");
  const std::string img = ImageTag();
  if (link.Href.empty()) return img;
  link.Bookmark.clear();
  return WrapImageLink(link, img);
}

std::string EmitAction() {
  // Buttons and images must leave before EmitText, whose guard would pop a cell level that nobody
  // opened for them. An unknown or empty kind is treated as text.
  const std::string kind = LowerCase(GetProp("kind"));
  if (kind == "button") return EmitButton();
  if (kind == "image") return EmitImage();
  // The grid opens a cell level only for the kind "text"; the text emitter closes one.
  if (kind != "text") StyleStacks().PushAll(tkCell);
  return EmitText();
}

// Must run before elements of these kinds are compiled, since they are reached through this
// registration by kind number.
void InstallContentEmitters() {
  RegisterElementEmitter(kHtmlKind, EmitHtml);
  RegisterElementEmitter(kXslKind, EmitXsl);
  RegisterElementEmitter(kTextKind, EmitText);
  RegisterElementEmitter(kRichTextKind, EmitRichText);
  RegisterElementEmitter(kImageKind, EmitImage);
  RegisterElementEmitter(kActionKind, EmitAction);
  RegisterElementEmitter(kGraphicTextKind, EmitGraphicText);
}

}  // namespace qx
