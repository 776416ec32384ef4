#pragma once
// The page skeleton printer: collects everything one page compile produces -
// indented lines, queued XSL blocks, events, scripts, style sheets, CSS
// classes, includes, decimal formats, configuration blocks and insertion
// markers - and at the end fills the page skeleton (a text with ${name}
// placeholders) and writes the page file and, during a build, the page
// configuration XML.
//
// Generated text carries layout codes instead of line breaks: the character 3
// followed by 3 (new line, one level deeper), 4 (new line), 5 (one level out,
// new line) or 6 (the current level as "N;" for the insertion markers).

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "compiler/attrlist.h"
#include "compiler/datarequests.h"
#include "foundation/containers.h"
#include "foundation/locales.h"

namespace qx {

class TEPage;
class TRVF_HTMLPrinter;

// One block printed out of line (XSL templates); it begins with an empty line.
class TQItem {
public:
  std::vector<std::string> Lines{std::string()};
  int Level = 0;
};

class TScriptOrCss {
public:
  std::string Source;  // a URL, or the code itself
  int Group = 0;
  int Sequence = 0;
  std::uint8_t Inline = 0;  // 1 inline code, 0 file
};

// What the printer needs of the element emitters and the macro converter,
// which are installed on top of it. Empty members: macro text stays as
// written, attributes are dropped and answer empty texts.
struct TXSLPrinterHooks {
  // (text, context) -> the text with its dynamic macros made XSL.
  std::function<std::string(const std::string&, const std::string&)> ConvertMacros;
  std::function<void(const std::string& name, const std::string& value)> AddElementAttribute;
  std::function<std::string()> GetStaticAttributes;
  std::function<std::string(bool layout)> GetDynamicAttributes;
};
void SetXSLPrinterHooks(TXSLPrinterHooks hooks);
const TXSLPrinterHooks& XSLPrinterHooks();

// Namespace bound to the qz prefix of generated stylesheets.
inline constexpr const char* kQzNamespaceUri = "urn:vessar-quillon:qz";
// The layout marker of a literal "%" in generated text.
inline constexpr const char* kPercentMarker = "p-.e-.r-.c-.e-.n-.t-.s-.i-.g-.n-";

// The built-in skeletons, lines joined with CR LF.
extern const char* const kHtmlDocumentSkeleton;
extern const char* const kXslDocumentSkeleton;

class TXSLPrinter {
public:
  TXSLPrinter();
  ~TXSLPrinter();
  TXSLPrinter(const TXSLPrinter&) = delete;
  TXSLPrinter& operator=(const TXSLPrinter&) = delete;

  // --- lifecycle ---
  // Clears flags, counters, texts and the per-page lists. The page, the mode,
  // the page paths and names, the skeleton and the locale stay.
  void Reset(const std::string& outputFile);
  void SetMode(int mode) { compileMode_ = mode; }
  int CompileMode() const { return compileMode_; }
  void PrepareStylesheetHead();
  // Fills the skeleton and writes the page file and, in a build, the page
  // configuration XML; then releases the per-page lists. File errors pass on.
  void Write();
  std::string GetSkeletonWithNamespace() const;

  // --- printing ---
  void PrintLine(const std::string& text);
  // The treatment of PrintLine without indentation, returned.
  std::string FormatText(const std::string& text);
  std::string ApplyLayoutCodes(const std::string& text);
  void Indent();
  void Outdent();
  int IndentLevel() const;
  std::string IndentText() const;
  std::string NextIndentText() const;
  void SetIndentLevel(int level);
  // The current level as "N;".
  std::string IndentMarker() const;
  void BeginQueue();
  void EndQueue();
  bool QueueActive() const { return !openBlocks_.empty(); }
  void FlushQueues();
  void BeginCapture() { capturing_ = true; }
  // Also empties the buffer.
  void EndCapture();
  void ClearCapture() { capture_.clear(); }
  const std::string& GetCapture() const { return capture_; }
  void AppendCapture(const std::string& text) { capture_ += text; }
  bool Capturing() const { return capturing_; }
  void PrintTrailer() { PrintLine(trailer_); }

  // --- generated names (first value 1 after every reset) ---
  std::string NewVariableName() { return "xv" + std::to_string(NextVariableNumber()); }
  int NextVariableNumber() { return ++variableCounter_; }
  std::string NewMapName() { return "map" + std::to_string(++mapCounter_); }
  std::string NewClassName() { return "c" + std::to_string(++classCounter_); }
  int NextRepeatBlock();
  void PushRepeatIndex();
  void PopRepeatIndex();
  // Empty when no repeat is open.
  std::string CurrentRepeatIndex() const;

  // --- registration ---
  void AddBodyEvent(const std::string& name, const std::string& code);
  void AddFormEvent(const std::string& form, const std::string& event, const std::string& code);
  const std::vector<std::string>& BodyEvents() const { return bodyEvents_; }
  const std::vector<std::string>& FormEvents() const { return formEvents_; }
  void AddPageScript(const std::string& name, const std::string& code, bool onlyIfNew);
  void AddProcessScript(const std::string& code);
  std::string GetPageScripts() const;
  std::string GetProcessScripts() const;
  void AddScriptFile(const std::string& url, int group);
  void AddCssFile(const std::string& url, int group);
  void AddInlineScript(const std::string& code, int group);
  void AddInlineCss(const std::string& text, int group);
  void SortScriptsAndCss();
  // Keyed by URL, or "*" for inline entries.
  const std::vector<std::pair<std::string, TScriptOrCss>>& Scripts() const { return scripts_; }
  const std::vector<std::pair<std::string, TScriptOrCss>>& StyleSheets() const { return styleSheets_; }
  void AddInclude(const std::string& name, const std::string& href);
  int IncludeCount() const { return static_cast<int>(includes_.size()); }
  // "name=href".
  const std::string& GetInclude(int index) const { return includes_.at(static_cast<size_t>(index)); }
  void AddEmbeddedTemplate(const std::string& text) { embeddedTemplates_.push_back(text); }
  int EmbeddedTemplateCount() const { return static_cast<int>(embeddedTemplates_.size()); }
  const std::string& GetEmbeddedTemplate(int index) const { return embeddedTemplates_.at(static_cast<size_t>(index)); }
  void AddConfigBlock(const std::string& text);
  std::string GetConfigBlocks() const;
  void AddDecimalFormat(const std::string& name, const std::string& grouping, const std::string& decimal);
  std::string GetDecimalFormats() const;
  // The class under which Style is written: a selector other than "" and "*"
  // is listed as it is; a style listed before keeps its class; "*" turns
  // width and height styles into classes such as w100p and h20; any other
  // style gets the next generated name.
  std::string RegisterCssClass(const std::string& style, const std::string& selector);
  // "selector=style".
  std::string GetCssClassEntry(int index) const;
  int CssClassCount() const { return static_cast<int>(cssClasses_.size() + sizeClasses_.size()); }
  // How the style buffers write CSS: 0 inline, 1 one class per tag, 2 classes
  // (compact: one per tag besides the cell sizes; else one per declaration),
  // 3 as 2 without presentational attributes. Reset gives 2, compact.
  int ClassUsageMode() const { return classUsageMode_; }
  void SetClassUsageMode(int mode) { classUsageMode_ = mode; }
  bool CompactClasses() const { return compactClasses_; }
  void SetCompactClasses(bool compact) { compactClasses_ = compact; }

  // --- data paths (datapaths.cpp) ---
  // Short data paths (/customer.name) rewritten under the root path
  // (/root/customer/name), each recorded as a data requirement of the page.
  std::string RecordDataPaths(const std::string& text);
  // The same for the select and test attributes and the attribute value
  // templates of an XSL fragment; a fragment that does not parse stays as it is.
  std::string RewriteFragmentPaths(const std::string& text);
  // Data set, then its dotted field path ("customer.name"): a data request of the page.
  void AddDataRequirement(const std::string& path);
  // The requests as dotted paths: a request for a whole data set by its name,
  // then one path per field, requests in order of first use.
  std::vector<std::string> DataRequirements() const;
  // Made new at every reset, emptied after writing.
  TDataReqList& DataRequests() { return *dataRequests_; }
  // Names of the source areas being compiled, bottom first.
  TStringStack& AreaStack() { return areaStack_; }

  // --- resolution after the walk ---
  void PrintEmbeddedTemplates();
  void ApplyBodyEvents();
  void ResolveFormEventInsertionPoints();
  void ReplaceInsertionPoint(const std::string& marker, const std::string& text);
  void ResolveVofdInsertionPoints();
  // Changed tells whether Text held a marker.
  std::string ResolveVofdMarkers(const std::string& text, bool& changed);

  // --- output ---
  const std::vector<std::string>& OutputLines() const { return lines_; }
  // Lines before the queued blocks; -1 until FlushQueues ran.
  int BodyLineCount() const { return bodyLineCount_; }
  const std::string& OutputFile() const { return outputFile_; }
  const std::string& ConfigXmlPath() const { return configXmlPath_; }

  // --- page settings ---
  TEPage* Page() const { return page_; }
  void SetPage(TEPage* page) { page_ = page; }
  const std::string& Language() const { return language_; }
  void SetLanguage(const std::string& v) { language_ = v; }
  const std::string& LanguageTag() const { return languageTag_; }
  void SetLanguageTag(const std::string& v) { languageTag_ = v; }
  const std::string& Encoding() const { return encoding_; }
  void SetEncoding(const std::string& v) { encoding_ = v; }
  bool NoCache() const { return noCache_; }
  void SetNoCache(bool v) { noCache_ = v; }
  bool ConfigPage() const { return configPage_; }
  void SetConfigPage(bool v) { configPage_ = v; }
  bool AjaxSourcePage() const { return ajaxSourcePage_; }
  void SetAjaxSourcePage(bool v) { ajaxSourcePage_ = v; }
  bool GenerateHtml() const { return generateHtml_; }
  void SetGenerateHtml(bool v) { generateHtml_ = v; }
  bool UsesQzNamespace() const { return usesQzNamespace_; }
  void SetUsesQzNamespace(bool v) { usesQzNamespace_ = v; }
  bool NeedsTemplatesInclude() const { return needsTemplatesInclude_; }
  void SetNeedsTemplatesInclude(bool v) { needsTemplatesInclude_ = v; }
  bool TemplatesIncludeAdded() const { return templatesIncludeAdded_; }
  void SetTemplatesIncludeAdded(bool v) { templatesIncludeAdded_ = v; }
  const std::string& PagePath() const { return pagePath_; }
  void SetPagePath(const std::string& v) { pagePath_ = v; }
  const std::string& OwnPagePath() const { return ownPagePath_; }
  void SetOwnPagePath(const std::string& v) { ownPagePath_ = v; }
  const std::string& PageName() const { return pageName_; }
  void SetPageName(const std::string& v) { pageName_ = v; }
  const std::string& OutputStem() const { return outputStem_; }
  void SetOutputStem(const std::string& v) { outputStem_ = v; }
  const std::string& PageInformation() const { return pageInformation_; }
  void SetPageInformation(const std::string& v) { pageInformation_ = v; }
  const std::string& ResourceFolder() const { return resourceFolder_; }
  void SetResourceFolder(const std::string& v) { resourceFolder_ = v; }
  const std::string& RootPath() const { return rootPath_; }
  int RootPathLength() const { return static_cast<int>(rootPath_.size()); }
  void SetRootPath(const std::string& v) { rootPath_ = v; }
  const std::string& Checkpoint() const { return checkpoint_; }
  void SetCheckpoint(const std::string& v) { checkpoint_ = v; }
  const std::string& CommandDefinitions() const { return commandDefinitions_; }
  void SetCommandDefinitions(const std::string& v) { commandDefinitions_ = v; }
  const std::string& OnLeaveCode() const { return onLeaveCode_; }
  bool HasOnLeave() const { return hasOnLeave_; }
  void SetOnLeave(const std::string& code) {
    onLeaveCode_ = code;
    hasOnLeave_ = !code.empty();
  }
  const std::string& BodyAlignment() const { return bodyAlignment_; }
  void SetBodyAlignment(const std::string& v) { bodyAlignment_ = v; }
  int LinkColorMode() const { return linkColorMode_; }
  void SetLinkColorMode(int v) { linkColorMode_ = v; }
  TomLanguageLocales& Locale() { return locale_; }
  TLCID DefaultLocale() const { return defaultLocale_; }

  // --- skeleton parts ---
  const std::string& Skeleton() const { return skeleton_; }
  void SetSkeleton(const std::string& v) { skeleton_ = v; }
  const std::string& StylesheetHead() const { return stylesheetHead_; }
  const std::string& DocTypeText() const { return docTypeText_; }
  void SetDocTypeText(const std::string& v) { docTypeText_ = v; }
  const std::string& OutputMethod() const { return outputMethod_; }
  void SetOutputMethod(const std::string& v) { outputMethod_ = v; }
  const std::string& Descriptor() const { return descriptor_; }
  void SetDescriptor(const std::string& v) { descriptor_ = v; }
  const std::string& IncludeBlock() const { return includeBlock_; }
  void SetIncludeBlock(const std::string& v) { includeBlock_ = v; }
  const std::string& PageTopCode() const { return pageTopCode_; }
  void SetPageTopCode(const std::string& v) { pageTopCode_ = v; }
  const std::string& HeadCode() const { return headCode_; }
  void SetHeadCode(const std::string& v) { headCode_ = v; }
  const std::string& StaticBodyAttrs() const { return staticBodyAttrs_; }
  void SetStaticBodyAttrs(const std::string& v) { staticBodyAttrs_ = v; }
  const std::string& DynamicBodyAttrs() const { return dynamicBodyAttrs_; }
  void SetDynamicBodyAttrs(const std::string& v) { dynamicBodyAttrs_ = v; }
  const std::string& NoCacheDefs() const { return noCacheDefs_; }
  void SetNoCacheDefs(const std::string& v) { noCacheDefs_ = v; }
  const std::string& BottomScripts() const { return bottomScripts_; }
  void SetBottomScripts(const std::string& v) { bottomScripts_ = v; }
  const std::string& Trailer() const { return trailer_; }

  TTemplateCallList& TemplateCalls() { return *templateCalls_; }

  // The rich-text printer of the compile; nil outside one.
  TRVF_HTMLPrinter* RichTextPrinter() const { return richTextPrinter_.get(); }
  void SetRichTextPrinter(std::unique_ptr<TRVF_HTMLPrinter> printer);

private:
  int& CurrentLevel();
  int CurrentLevel() const;
  std::string Replacement(const std::string& name);
  void ReleasePageLists();
  void WriteConfigXml();

  // output
  std::string outputFile_;
  std::string configXmlPath_;
  std::vector<std::string> lines_;
  int bodyLineCount_ = -1;
  // indentation and queued blocks
  int level_ = 0;
  std::vector<std::unique_ptr<TQItem>> openBlocks_;
  std::vector<std::unique_ptr<TQItem>> finishedBlocks_;
  // capture
  std::string capture_;
  bool capturing_ = false;
  // counters
  int variableCounter_ = 0, mapCounter_ = 0, repeatBlockCounter_ = 0, repeatIndexCounter_ = 0, classCounter_ = 0;
  std::vector<int> repeatIndexStack_;
  int scriptSequence_ = 0, styleSequence_ = 0;
  // events and code
  std::vector<std::string> bodyEvents_;
  std::vector<std::string> formEvents_;
  std::vector<std::string> pageScripts_;
  std::vector<std::string> processScripts_;
  std::vector<std::pair<std::string, TScriptOrCss>> scripts_;
  std::vector<std::pair<std::string, TScriptOrCss>> styleSheets_;
  std::vector<std::string> embeddedTemplates_;
  std::vector<std::string> includes_;
  std::vector<std::string> configBlocks_;
  std::vector<std::string> cssClasses_;
  std::vector<std::string> sizeClasses_;  // sorted, no duplicates
  struct TDecimalFormat {
    std::string name, grouping, decimal;
  };
  std::vector<TDecimalFormat> decimalFormats_;
  std::unique_ptr<TDataReqList> dataRequests_;
  TStringStack areaStack_;
  int classUsageMode_ = 2;
  bool compactClasses_ = true;
  std::unique_ptr<TTemplateCallList> templateCalls_;
  std::unique_ptr<TRVF_HTMLPrinter> richTextPrinter_;
  // page settings
  TEPage* page_ = nullptr;
  int compileMode_ = 0;
  std::string language_, languageTag_, encoding_;
  bool noCache_ = false, configPage_ = false, ajaxSourcePage_ = false, generateHtml_ = false;
  bool usesQzNamespace_ = false, needsTemplatesInclude_ = false, templatesIncludeAdded_ = false;
  std::string pagePath_, ownPagePath_, pageName_, outputStem_, pageInformation_, resourceFolder_;
  std::string rootPath_ = "/root/";
  std::string checkpoint_, commandDefinitions_;
  std::string onLeaveCode_;
  bool hasOnLeave_ = false;
  std::string bodyAlignment_;
  int linkColorMode_ = 2;
  TLCID defaultLocale_;
  TomLanguageLocales locale_;
  // skeleton parts
  std::string skeleton_, stylesheetHead_, docTypeText_, outputMethod_ = "html";
  std::string descriptor_, includeBlock_, pageTopCode_, headCode_;
  std::string staticBodyAttrs_, dynamicBodyAttrs_, noCacheDefs_, bottomScripts_, trailer_;
};

// The program's printer, made on first use.
TXSLPrinter& XSLPrinter();

}  // namespace qx
