/*
 * Compiles one page from a cleared state to written output or a raised error. CompilePage resets
 * the shared state and makes a root node, PreparePage fills the printer and the settings from the
 * page's properties, and CompileAndWrite runs the installed walk, resolves what the walk left open
 * and writes. Settings, printer, variable pools and event log are reached through global
 * accessors, so two compiles must not overlap. The services class lets the model read that state
 * while a compile runs; InstallPageCompiler connects it and the hooks, and has to run before the
 * first page.
 */
#include "compiler/xslcompiler.h"

#include <QCoreApplication>
#include <exception>

#include "compiler/attrlist.h"
#include "compiler/compilesettings.h"
#include "compiler/elementwalk.h"
#include "compiler/emit/contentemitters.h"
#include "compiler/emit/emitters.h"
#include "compiler/emit/links.h"
#include "compiler/emit/macros.h"
#include "compiler/emit/support.h"
#include "compiler/expr/evaluator.h"
#include "compiler/expr/userfuncs.h"
#include "compiler/grtextimages.h"
#include "compiler/richtext/rvfprinter.h"
#include "compiler/stylestacks.h"
#include "compiler/xslprinter.h"
#include "compiler/xsltext.h"
#include "foundation/buildstate.h"
#include "foundation/eventlog.h"
#include "foundation/format.h"
#include "foundation/locales.h"
#include "foundation/nativepath.h"
#include "foundation/pathfuncs.h"
#include "foundation/strutils.h"
#include "foundation/sysexception.h"
#include "foundation/sysutils.h"
#include "model/compilerservices.h"
#include "model/page.h"
#include "model/varpool.h"
#include "pagemodel/descriptors.h"

namespace qx {

namespace {

// A local static is built at the first call, so installing a walk does not depend on the order in
// which file-level objects are constructed.
TElementWalk& Walk() {
  static TElementWalk walk;
  return walk;
}

// The one-pixel transparent GIF that the table layout stretches into place.
constexpr unsigned char kSpacerGif[] = {0x47, 0x49, 0x46, 0x38, 0x39, 0x61, 0x01, 0x00, 0x01, 0x00, 0x80,
                                        0x00, 0x00, 0x00, 0x00, 0x00, 0xFF, 0xFF, 0xFF, 0x21, 0xF9, 0x04,
                                        0x01, 0x00, 0x00, 0x00, 0x00, 0x2C, 0x00, 0x00, 0x00, 0x00, 0x01,
                                        0x00, 0x01, 0x00, 0x00, 0x02, 0x02, 0x44, 0x01, 0x00, 0x3B};
constexpr const char* kSpacerGifName = "s_.gif";

// Cuts by the length of the extension, so a path for which ExtractFileExt returns nothing comes
// back whole.
std::string WithoutExtension(const std::string& path) {
  return path.substr(0, path.size() - ExtractFileExt(path).size());
}

// The base page of a language variant: the page whose alternates list holds it.
TEPage* VariantBase(TEPage* page) {
  // The owner is tried first and GetBase only when the owner is no page. The result can be null;
  // PreparePage then takes the variant itself as the base.
  if (auto* owner = dynamic_cast<TEPage*>(page->GetOwner())) return owner;
  return dynamic_cast<TEPage*>(page->GetBase());
}

// The page file's path relative to its site, without extension.
std::string SiteRelativePagePath(const TEPage* page, const TEPage* site) {
  return WithoutExtension(SitePathOf(page->GetFileName(), site ? site->GetName() : std::string()));
}

// Depth first over the element and its sub-properties, then its child elements.
void CollectExported(TBaseElement* element, std::vector<std::pair<TProperty*, std::string>>& found) {
  if (!element) return;
  // The resource check has met the properties of most elements already.
  if (!CheckedWithoutExports(element))
    ForEachElementProperty(element, [&](TProperty* property) {
      // Reading the value settles an unset type from the instance's attributes;
      // a property with its type is passed over when it is not exported, and so
      // is one with its definition found, whose type the getter never settles.
      if (!IsExportedProperty(property)) {
        if (!property->GetDefinition() && property->GetValueType() == 0) GetPropertyType(property, element);
        return;
      }
      std::string value;
      GetPropertyValueAndType(property, element, value);
      found.emplace_back(property, std::move(value));
    });
  TElementList& children = element->Children();
  for (int i = 0; i < children.Count(); ++i) {
    // The walk over the children ends at the first entry that is not an element instead of
    // stepping over it.
    TBaseElement* child = AsElement(children.TOMNodeList::GetItem(i));
    if (!child) break;
    CollectExported(child, found);
  }
}

constexpr int kXslTemplateKind = 12;

// Separators are kept as strings but the callers need one character. An empty string or one of
// several bytes, such as a no-break space in UTF-8, gives the fallback.
char FirstCharOr(const std::string& text, char fallback) {
  return text.size() == 1 ? text[0] : fallback;
}

// What the model and the variable pool read of the page being compiled.
class TPageCompilerServices : public TExpressionServices {
public:
  // FinishCompile clears the flag but leaves CurrentElement as it is, so the flag has to be tested
  // before the pointer is used.
  TProperty* CompilingNode() const override {
    const TCompileSettings& cs = CompileSettings();
    return cs.CompileInProgress ? cs.CurrentElement : nullptr;
  }
  // Starts at the current element itself and climbs the owners, so the innermost repeat wins.
  // Owners that are not properties are passed over.
  TProperty* FindRepeatNode() const override {
    for (TOMNode* node = CompilingNode(); node; node = node->GetOwner())
      if (auto* property = dynamic_cast<TProperty*>(node); property && !property->GetSubValue("repeat.foreach").empty())
        return property;
    return nullptr;
  }
  std::string ComponentInstanceTop() const override { return XSLCompiler().ComponentInstanceNames().Peek(); }
  std::string FormNameTop() const override { return XSLCompiler().FormNames().Peek(); }
  std::string SourcePrefix() const override { return XSLCompiler().SourcePrefix(); }
  // HtmlMode keeps the value of the last compile, hence the test for a compile in progress.
  bool CompilesStaticHtml() const override {
    const TCompileSettings& cs = CompileSettings();
    return cs.CompileInProgress && cs.HtmlMode;
  }
  std::string StaticHtmlRootPath() const override {
    if (!CompilesStaticHtml()) return {};
    // One ".." per folder between the page's output and the web root; "." for
    // a page in the root, so that "%vof(REL)/x" stays a relative URL.
    std::string path;
    // A depth of 2 gives "../.." and a depth of 0 leaves the path empty, which the return turns
    // into ".".
    for (int i = OutputFolderDepth(); i > 0; --i) path += path.empty() ? ".." : "/..";
    return path.empty() ? "." : path;
  }
  std::string MakePageRelativePath(const std::string& path) const override {
    if (path.find("://") != std::string::npos) return path;
    // A "\" path is already below the web root; others are made so.
    std::string site = StartsWithText(path, "\\") ? path : ToSiteRelativePath(path);
    // The output stem begins with a backslash, so the target is brought to the same form before
    // the two are compared: a leading colon goes and a missing backslash is added.
    if (StartsWithText(site, ":")) site.erase(0, 1);
    if (!StartsWithText(site, "\\")) site = "\\" + site;
    return ExtractRelativePath(XSLPrinter().OutputStem(), site);
  }
  // Finds the file that a relative value is based on, then resolves the value against it. A name
  // starting with ":" carries the base path itself; otherwise the file of the named property
  // counts, and after it that of the owning element. The name "*" skips the property lookup. With
  // no base found the value is returned unchanged.
  std::string CompileFileValue(const std::string& propertyName, const std::string& value, TProperty* node) override {
    if (value.empty()) return {};
    TProperty* element = node ? node->GetOwnerElement() : nullptr;
    std::string base;
    if (StartsWithText(propertyName, ":")) {
      base = propertyName.substr(1);
    } else if (node) {
      if (propertyName != "*")
        if (const TProperty* property = node->FindByPath(propertyName)) base = property->GetFilePath();
      if (base.empty() && element) base = element->GetFilePath();
    }
    if (base.empty()) return value;
    // A web path or an address stays as written.
    const int macro = FirstMacroPos(value);
    // Only the text ahead of the first macro is searched for a slash. The position counts from
    // one: at 5 the four characters before the macro are searched, at 1 none, and at 0 the whole
    // value.
    if (value.substr(0, macro > 0 ? static_cast<size_t>(macro) - 1 : std::string::npos).find('/') != std::string::npos)
      return value;
    return ResolveResourceUrlFrom(base, value, element && element->GetElementType() == kXslTemplateKind);
  }
  bool PublishPrefixMode() const override { return BuildRunning() && XSLCompiler().HasSourcePrefix(); }
  std::string PublishPrefix() const override { return XSLCompiler().SourcePrefix(); }
  std::string PageInfo() const override { return XSLPrinter().PageInformation(); }
  std::string PageName() const override { return XSLPrinter().PageName(); }
  std::string Language() const override { return XSLPrinter().Language(); }
  std::string Charset() const override { return XSLPrinter().Encoding(); }
  bool IsConfigPage() const override { return XSLPrinter().ConfigPage(); }
  std::string PagePath() const override { return XSLPrinter().PagePath(); }
  int NextXvValue() override { return XSLPrinter().NextVariableNumber(); }
  std::string BlockSequenceTop() const override { return XSLPrinter().CurrentRepeatIndex(); }
  char DecimalSeparator() const override { return FirstCharOr(XSLPrinter().Locale().DecimalSeparator, '.'); }
  char GroupingSeparator() const override { return FirstCharOr(XSLPrinter().Locale().ThousandSeparator, ','); }
  std::string EmptyElementClose() const override { return CompileSettings().Closer; }
  std::string GetImageThumbnailName(TProperty* element) override {
    return ThumbnailName(dynamic_cast<TBaseElement*>(element));
  }
  std::string GetGraphicTextImageName(TProperty* element, int, const std::string& propertyName) override {
    return ImageFileName(dynamic_cast<TBaseElement*>(element), Trim(propertyName));
  }
  std::string GetGraphicTextImageFile(TProperty* element, int, const std::string& propertyName) override {
    return ImageUrl(dynamic_cast<TBaseElement*>(element), Trim(propertyName));
  }
};

}  // namespace

// Replaces the walk installed before. An empty function switches the walk off, since
// CompileElement tests it before the call.
void SetElementWalk(TElementWalk walk) {
  Walk() = std::move(walk);
}

TXSLCompiler::TXSLCompiler() = default;
TXSLCompiler::~TXSLCompiler() = default;

TXSLCompiler& XSLCompiler() {
  static TXSLCompiler compiler;
  return compiler;
}

void TXSLCompiler::CompileElement(TElmNode* node, int placement, const std::string& cellSpec) {
  if (const TElementWalk& walk = Walk()) walk(*this, node, placement, cellSpec);
}

// Cleanup has to run whether or not the compile fails, so an exception is caught, kept and
// rethrown only at the end. RaiseOutcome comes before that and throws by itself once the log has
// reached level 2, in which case the kept exception is dropped in favour of the summary.
void TXSLCompiler::CompilePage(TEPage* page, const std::string& outputFile, const std::string&, int mode) {
  ProcessPendingMessages();
  // Emptied before any work, because RaiseOutcome judges the page by the highest level in the log;
  // events of the previous page would fail this one.
  GetEventHandler()->Clear();
  DefinedFuncs().ClearPageFunctions();
  TCompileSettings& cs = CompileSettings();
  cs.CompileInProgress = true;
  if (!BuildRunning()) SetCurrentSite(page->GetSite());
  VarPool().ClearScope(vsPlain);
  BuildVarPool().ClearScope(vsPlain);
  ResetCompileStacks();
  BeginPageFonts();
  BeginResourceCheckRecord();

  nodeStack_.clear();
  XSLPrinter().SetMode(mode);
  // The text conversions of the setup follow this compile's mode, not the last one's.
  cs.HtmlMode = mode == cmHtmlDocument;
  cs.XslMode = !cs.HtmlMode;
  // The bottom entry is the node that was current before this compile and may be null.
  // FinishCompile relies on finding it there.
  nodeStack_.push_back(CurrentElementNode());
  // The root has to exist before PreparePage runs, since the page settings are read through it
  // with GetProp.
  root_ = std::make_unique<TElmNode>(nullptr, dmUndecided, page);
  SetCurrentElementNode(root_.get());
  nodeStack_.push_back(root_.get());
  cs.CurrentElement = page;

  // The file name stands in until PreparePage has worked out the site-relative path, so a failure
  // during the setup can still name its page.
  std::string pagePath = page->GetFileName();
  std::exception_ptr failure;
  try {
    PreparePage(page, outputFile, mode);
    pagePath = XSLPrinter().PagePath();
    // A context-only compile ends here: the printer and the variables describe the page, but
    // nothing is walked or written.
    if (!cs.ContextOnlyCompile) CompileAndWrite(mode);
  } catch (...) {
    failure = std::current_exception();
  }
  FinishCompile();
  RaiseOutcome(pagePath);
  if (failure) std::rethrow_exception(failure);
}

void TXSLCompiler::PreparePage(TEPage* page, const std::string& outputFile, int mode) {
  TCompileSettings& cs = CompileSettings();
  TXSLPrinter& printer = XSLPrinter();
  const auto* site = dynamic_cast<const TEPage*>(page->GetSite());
  const bool variant = page->IsAlternatePage();
  TEPage* base = variant ? VariantBase(page) : nullptr;
  const std::string variantName = variant ? page->GetName() : std::string();

  printer.SetPage(page);
  // Reset clears paths, names, flags and root path, so the setters below have to follow it. The
  // page may be set earlier because Reset does not touch it.
  printer.Reset(outputFile);
  const std::string pagePath = SiteRelativePagePath(base ? base : page, site);
  printer.SetPagePath(pagePath);
  printer.SetOwnPagePath(SiteRelativePagePath(page, site));
  std::string stem = "\\" + SubAppFolderPrefix() + pagePath;
  // For a variant "fr" of shop\list and no sub-application prefix, the stem becomes
  // \shop\list\_.fr, while page path and PAGE_NAME stay those of the base page. In generation mode
  // 2 the variant keeps the stem of its base.
  if (variant && cs.BuildGenerationMode != 2) stem += "\\_." + variantName;
  printer.SetOutputStem(stem);
  printer.SetPageName("/" + SubAppUrlPrefix() + SlashesForBackslashes(pagePath));
  TVarPool& pool = VarPool();
  pool.SetVariable("PAGE_NAME", printer.PageName(), '0');
  pool.SetVariable("PAGE_PATH", "/" + SubAppUrlPrefix() + SlashesForBackslashes(ExtractFilePath(pagePath)), '0');
  pool.SetVariable("VARIANT_NAME", variantName, '0');

  std::string skeleton = GetProp(mode == cmHtmlDocument ? "html-document-layout" : "xsl-document-layout", root_.get());
  if (skeleton.empty()) skeleton = mode == cmHtmlDocument ? kHtmlDocumentSkeleton : kXslDocumentSkeleton;

  componentInstances_.Clear();
  // An empty entry at the bottom gives Peek something to return outside every component and,
  // below, outside every form.
  componentInstances_.Push("");
  formNames_.Clear();
  formNames_.Push("");
  StyleStacks().ClearAll();
  ClearShortHands();

  // PrepareStylesheetHead cuts the stylesheet's start tag out of the skeleton, so the skeleton is
  // set first.
  printer.SetSkeleton(skeleton);
  if (mode == cmXslStylesheet) printer.PrepareStylesheetHead();

  // Either the file extension or the property makes a configuration page. For such a page the
  // printer's Write saves no page output, only the configuration.
  printer.SetConfigPage(EndsWithText(page->GetFileName(), ".qxdp") ||
                        SameText(GetProp("confpage", root_.get()), "true"));
  baseHref_ = GetProp("basehref", root_.get());
  sourcePrefix_ = GetProp("srcprefix", root_.get());
  const std::string theme = GetProp("theme", root_.get());
  // A theme "blue" gives thm\blue; a page without a theme gives cpn.
  pool.SetVariable("THEME_DIR", theme.empty() ? "cpn" : "thm\\" + theme, '0');
  printer.SetNoCache(SameText(GetProp("nocache", root_.get()), "true"));
  printer.SetCommandDefinitions(GetProp("cmddef", root_.get()));
  printer.DataRequests().Parse(GetProp("pdr", root_.get()));
  printer.SetCheckpoint(GetProp("checkpoint", root_.get()));
  LinkSettings().LinkPageFile = page->GetFileName();

  // The framework is on unless the property says "false" in some letter case; a missing property
  // leaves it on.
  cs.UseClientFramework = LowerCase(GetProp("useqx", root_.get())) != "false";
  cs.ClientObjectPrefix = cs.UseClientFramework ? "VIzo." : "";

  printer.SetOnLeave(GetPropAttrTrimmed("events.onleave", root_.get()));

  std::string root = GetProp("roottag", root_.get());
  if (root.empty()) root = "root";
  // Both slashes are enforced so that names can be appended directly: "data" becomes "/data/",
  // from which the page information below makes "{/data/pageinfo}". The default above ensures that
  // front and back have a character to read.
  if (root.front() != '/') root = "/" + root;
  if (root.back() != '/') root += "/";
  printer.SetRootPath(root);

  std::string folder = ExtractFilePath(page->GetFileName());
  // Moves one folder up. The trailing backslash has to go first, or ExtractFilePath would return
  // the same folder again.
  if (cs.PageGenerationMode > 1) folder = ExtractFilePath(PathStripBackslash(folder));
  printer.SetResourceFolder(folder);
  printer.SetGenerateHtml(SameText(page->GetSubValue("genhtml"), "true"));
  auto richText = std::make_unique<TRVF_HTMLPrinter>();
  richText->SetOutputFile(outputFile);
  printer.SetRichTextPrinter(std::move(richText));

  if (!BuildRunning()) {
    // The spacer image is a convenience of previews; nothing depends on its writing.
    try {
      const std::string preview = GetPreviewFolder();
      if (FileContentOf(preview + kSpacerGifName) == TFileContent::Missing && PathCreateFolderTree(preview))
        SaveTextAsUtf8File(std::string_view(reinterpret_cast<const char*>(kSpacerGif), sizeof kSpacerGif),
                           preview + kSpacerGifName, false);
    } catch (const std::exception& e) {
      // Level -1 is below the threshold of RaiseOutcome, so a failed spacer image alone does not
      // fail the page.
      GetEventHandler()->AddEvent(e.what(), -1);
    }
  }

  ReadLanguage(page);

  const std::string publicId = GetProp("doctype.public", root_.get()),
                    systemId = GetProp("doctype.system", root_.get());
  if (publicId.empty() && systemId.empty()) {
    printer.SetDocTypeText("");
  } else if (cs.HtmlMode) {
    // In HTML mode the text is the whole declaration. SYSTEM is written only when there is no
    // public id; after a public id the system id follows without a keyword, as the DOCTYPE syntax
    // demands.
    const std::string systemPart =
        systemId.empty() ? "" : Format(publicId.empty() ? " SYSTEM \"%s\"" : " \"%s\"", systemId);
    printer.SetDocTypeText(
        Format("<!DOCTYPE html%s%s>", publicId.empty() ? "" : Format(" PUBLIC \"%s\"", publicId), systemPart));
  } else {
    // In stylesheet mode the same ids become attributes, because the built-in skeleton puts the
    // text inside its xsl:output element.
    printer.SetDocTypeText((publicId.empty() ? "" : Format(" doctype-public=\"%s\" ", publicId)) +
                           (systemId.empty() ? "" : Format(" doctype-system=\"%s\" ", systemId)));
  }
  // Has to run before PrepareSpacerImage, which builds its tag from the alt attribute and the
  // closing slash set here.
  ApplyDocTypeFlags();

  PrepareSpacerImage(mode);

  if (cs.XslMode) {
    // The braces make this an attribute value template, so the information is read from the data
    // when the stylesheet runs.
    printer.SetPageInformation("{" + printer.RootPath() + "pageinfo}");
    // A page in language "ml" takes encoding and separators from the data, so their paths are
    // recorded as needed. Without a resourcedsn the first one is /r.REQUEST_ENCODING.
    if (printer.Language() == "ml") {
      const std::string dsn = NonEmptyOr(page->GetSubValue("resourcedsn"), "r");
      for (const char* field : {".REQUEST_ENCODING", ".GROUPING_SEPARATOR", ".DECIMAL_SEPARATOR"})
        printer.RecordDataPaths("/" + dsn + field);
      printer.RecordDataPaths("/var.LANG");
    }
  } else {
    const TomLanguageLocales& locale = printer.Locale();
    // A plain page gives, for example, "name:/shop/list;lang:en;charset:UTF-8;GS:,;DS:."; a
    // variant adds "variant:fr;" after the name.
    printer.SetPageInformation(Format("name:%s;%slang:%s;%scharset:%s;GS:%s;DS:%s", printer.PageName(),
                                      variant ? "variant:" + variantName + ";" : std::string(), printer.Language(), "",
                                      printer.Encoding(), locale.ThousandSeparator, locale.DecimalSeparator));
  }
}

// Settles locale, encoding and language tag together. A numeric language id selects its locale,
// other text falls back to the printer's default locale, and "ml" leaves the locale alone and uses
// it only to find a charset when the page names none.
void TXSLCompiler::ReadLanguage(TEPage* page) {
  TXSLPrinter& printer = XSLPrinter();
  TomLanguageLocales& locale = printer.Locale();
  const std::string language = page->GetSubValue("language");
  const std::string charset = page->GetSubValue("charset");
  if (CompileSettings().AddTranslationChars) {
    printer.SetLanguage("^en^");
    printer.SetLanguageTag("^en^");
    printer.SetEncoding("^iso-8859-1^");
    locale.SetLocale(1033);
  } else if (language != "ml") {
    if (!IsIntegerText(language)) {
      locale.SetLocale(printer.DefaultLocale());
      printer.SetEncoding(CharsetNameForLCID(printer.DefaultLocale()));
    } else {
      // An id the system does not know leaves the locale as it was.
      locale.SetLocale(StrToInt(language));
      printer.SetEncoding(charset.empty() ? CharsetNameForLCID(locale.Locale()) : charset);
    }
    printer.SetLanguage(locale.Iso639Name);
    printer.SetLanguageTag(locale.GetLanguageTag());
  } else {
    printer.SetEncoding(charset.empty() ? CharsetNameForLCID(locale.Locale()) : charset);
    printer.SetLanguage("ml");
    printer.SetLanguageTag("ml");
  }
  // Pages in language "ml" get no fixed format, because their separators are known only at run
  // time.
  if (printer.Language() != "ml") printer.AddDecimalFormat("std", locale.ThousandSeparator, locale.DecimalSeparator);
}

// Recognises the doctype by searching the lower-cased public id or, without one, the layout
// property for the known identifiers. Text that matches none of them gives level 0, which is
// neither strict nor transitional.
void TXSLCompiler::ApplyDocTypeFlags() {
  TCompileSettings& cs = CompileSettings();
  std::string text = LowerCase(GetProp("doctype.public", root_.get()));
  if (text.empty())
    text = LowerCase(GetProp(cs.HtmlMode ? "html-document-layout" : "xsl-document-layout", root_.get()));
  const auto has = [&](const char* what) { return text.find(what) != std::string::npos; };
  if (has("-//w3c//dtd html 4.01 transitional//"))
    cs.DocTypeLevel = 1;
  else if (has("-//w3c//dtd html 4.01//"))
    cs.DocTypeLevel = 2;
  else if (has("-//w3c//dtd xhtml 1.0 transitional//"))
    cs.DocTypeLevel = 3;
  else if (has("-//w3c//dtd xhtml 1.0 strict//"))
    cs.DocTypeLevel = 4;
  else if (has("-//w3c//dtd xhtml 1.1//"))
    cs.DocTypeLevel = 5;
  else
    cs.DocTypeLevel = 0;
  // For XHTML 1.0 Strict the level is 4: Strict and Xhtml are set, Transitional is not, and the
  // output method is xml unless the searched text asks for html. For HTML 4.01 Transitional it is
  // 1, and Xhtml stays off.
  const int level = cs.DocTypeLevel;
  cs.Transitional = level == 1 || level == 3;
  cs.Strict = level == 2 || level == 4 || level == 5;
  cs.StandardsDocType = cs.Transitional || cs.Strict;
  cs.Xhtml = level >= 3;
  cs.XmlOutput = (cs.XslMode && has("method=\"xml\"")) || (cs.Xhtml && !has("method=\"html\""));
  XSLPrinter().SetOutputMethod(cs.XmlOutput ? "xml" : "html");
  cs.AltAttr = cs.StandardsDocType ? " alt=\"\"" : "";
  // A stylesheet is XML itself, so its empty elements need the slash even when the page they
  // produce is plain HTML.
  cs.Closer = cs.Xhtml || cs.XslMode ? "/" : "";
  cs.LineBreak = "<br" + cs.Closer + ">";
  // XML does not define the nbsp entity. A stylesheet therefore writes it as escaped text with
  // output escaping disabled.
  cs.Nbsp = cs.HtmlMode ? "&nbsp;" : "<xsl:text disable-output-escaping=\"yes\">&amp;nbsp;</xsl:text>";
  ResetCPStack();
}

// The "%s" stays in the tag because the result is a format text for later use. The doctype flags
// must be final by now.
void TXSLCompiler::PrepareSpacerImage(int mode) {
  const TCompileSettings& cs = CompileSettings();
  const TXSLPrinter& printer = XSLPrinter();
  std::string source;
  if (!BuildRunning())
    source = PathToFileUrl(PathStripBackslash(GetPreviewFolder())) + "/" + kSpacerGifName;
  else if (HasSourcePrefix())
    source = sourcePrefix_ + "/" + kSpacerGifName;
  else if (mode == cmHtmlDocument || printer.GenerateHtml())
    source = PathToFileUrl(ExtractRelativePath(printer.OutputStem(), std::string("\\") + kSpacerGifName));
  else
    source = kSpacerGifName;
  spacerImageTag_ = "<img%s src=\"" + source + "\"" + cs.AltAttr + cs.Closer + ">";
}

void TXSLCompiler::CompileAndWrite(int mode) {
  TXSLPrinter& printer = XSLPrinter();
  try {
    CompileElement(root_.get(), epPlain, "");
    PrintPageDataSourceDescriptor();
    if (mode == cmXslStylesheet) {
      PrintTrailerBlock();
      printer.PrintEmbeddedTemplates();
    }
    // The queued blocks have to be among the lines before the two resolvers run, since those look
    // for markers in the lines and not in the blocks.
    printer.FlushQueues();
    printer.ResolveFormEventInsertionPoints();
    printer.ResolveVofdInsertionPoints();
    ApplyExportedProperties();
  } catch (...) {
    // What was printed before the failure is still written.
    try {
      printer.Write();
    } catch (const std::exception& e) {
      // A second failure is only logged, at level 3, so that the first exception is the one that
      // goes on.
      GetEventHandler()->AddEvent(e.what(), 3);
    }
    throw;
  }
  // Stands outside the try block, so a failure of this write does not start a second one.
  printer.Write();
}

void TXSLCompiler::PrintTrailerBlock() {
  if (root_) root_->ResetChildIteration();
  TXSLPrinter& printer = XSLPrinter();
  // Queued output is appended after FlushQueues has counted the body lines, so the trailer lands
  // with the stylesheet's templates and not in the body.
  printer.BeginQueue();
  printer.PrintTrailer();
  printer.EndQueue();
}

void TXSLCompiler::ApplyExportedProperties() {
  if (!root_) return;
  std::vector<std::pair<TProperty*, std::string>> exported;
  root_->ResetChildIteration();
  // The list is complete before the first value is expanded, so an expansion cannot disturb the
  // walk over the tree. The expanded text itself is discarded.
  CollectExported(root_->Element(), exported);
  for (const auto& [property, value] : exported) VarPool().ExpandText(value, property);
}

void TXSLCompiler::FinishCompile() {
  EndPageFonts();
  EndResourceCheckRecord();
  XSLPrinter().SetRichTextPrinter(nullptr);
  if (!root_) return;
  // The walk's nodes hang below the root and go with it; only the node that
  // was current before the compile stays on the stack. Any other current node
  // is the root or one of the walk's.
  TElmNode* previous = nodeStack_.empty() ? nullptr : nodeStack_.front();
  if (CurrentElementNode() != previous) SetCurrentElementNode(nullptr);
  if (!nodeStack_.empty()) nodeStack_.resize(1);
  // Cleared before the root goes, so that the services report no current element while the nodes
  // are destroyed.
  CompileSettings().CompileInProgress = false;
  root_.reset();
}

// Levels up to 1 pass. Level 2 throws as well as level 3, although the output has normally been
// written by then; in a build both use the same message, outside one the wording tells warnings
// from errors.
void TXSLCompiler::RaiseOutcome(const std::string& pagePath) {
  const int level = GetEventHandler()->HighestLevel();
  if (level <= 1) return;
  std::string message;
  if (BuildRunning())
    message = Format("Error in compiling \"%s\"", ToDisplayPath(pagePath));
  else if (level >= 3)
    message = Format("Error(s) occurred during compiling \"%s\"", ToDisplayPath(pagePath));
  else
    message = Format("Warning(s) issued during compiling \"%s\"", ToDisplayPath(pagePath));
  throw CreateSysException(message);
}

void InstallPageCompiler() {
  SetCompilerServices(std::make_unique<TPageCompilerServices>());
  InstallMacroConverter();
  InstallElementEmitters();
  InstallElementWalk();
  InstallLinkServices();
  InstallGraphicTextImages();
  InstallRichTextPrinter();
  // The hooks look up the settings and the printer when they are called, not now, so they can be
  // installed long before a page exists.
  TExprCompileHooks hooks;
  hooks.CurrentElement = []() -> TProperty* {
    const TCompileSettings& cs = CompileSettings();
    return cs.CompileInProgress ? cs.CurrentElement : nullptr;
  };
  hooks.AddProcessScript = [](const std::string& code) { XSLPrinter().AddProcessScript(code); };
  SetExprCompileHooks(std::move(hooks));
  SetXmlTextCompileHooks(
      {[] { return CompileSettings().HtmlMode; }, [] { return CompileSettings().CompileInProgress; }});
  // No value means that there is no current site, which differs from a site whose name is empty.
  SetCurrentSiteNameHook([]() -> std::optional<std::string> {
    if (TBaseElement* site = CurrentSite()) return site->GetName();
    return std::nullopt;
  });
}

}  // namespace qx
