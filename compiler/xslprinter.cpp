/*
 * Collects what a page compile prints and registers, then fills the document skeleton with it.
 * During the walk lines go to the body, to an open queue block or into a capture, while scripts,
 * styles, events, includes and classes gather in lists. FlushQueues fixes the end of the body and
 * appends the queued blocks, the two resolvers replace the markers left in the lines, and Write
 * puts the texts into the placeholders and saves the file. Reset has to come before each page, and
 * a completed Write releases the lists. Macro conversion and element attributes come in through
 * hooks.
 */
#include "compiler/xslprinter.h"

#include <algorithm>

#include "compiler/compilesettings.h"
#include "compiler/richtext/rvfprinter.h"
#include "compiler/xsltext.h"
#include "foundation/buildstate.h"
#include "foundation/eventlog.h"
#include "foundation/format.h"
#include "foundation/nativepath.h"
#include "foundation/pathfuncs.h"
#include "foundation/pathorganizer.h"
#include "foundation/strutils.h"
#include "model/buildservices.h"
#include "model/page.h"
#include "model/property.h"
#include "model/varpool.h"

namespace qx {

// The names in the placeholders are those that Replacement knows. The doctype here is a complete
// declaration, unlike in the stylesheet skeleton below.
const char* const kHtmlDocumentSkeleton =
    "${doctype}\r\n"
    "<html>\r\n"
    "<head>\r\n"
    "${head-code}\r\n"
    "</head>\r\n"
    "<body ${body-attrs}>\r\n"
    "${body-code}\r\n"
    "</body>\r\n"
    "</html>";

// Static body attributes stand inside the start tag. The dynamic ones follow it at once, because
// XSLT accepts xsl:attribute only before other content of the element.
const char* const kXslDocumentSkeleton =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n"
    "<xsl:stylesheet version=\"1.0\"\r\n"
    "  xmlns:xsl=\"http://www.w3.org/1999/XSL/Transform\">\r\n"
    "<xsl:output method=\"${output-method}\" encoding=\"${encoding}\" indent=\"yes\" version=\"1.0\" ${doctype}/>\r\n"
    "${top-defs}\r\n"
    "<xsl:template match=\"/\">\r\n"
    "<html>\r\n"
    "<head>\r\n"
    "${head-code}\r\n"
    "</head>\r\n"
    "<body ${static-body-attrs}>${dynamic-body-attrs}\r\n"
    "${body-code}\r\n"
    "</body>\r\n"
    "${nocache-defs}\r\n"
    "</html>\r\n"
    "</xsl:template>\r\n"
    "${xsl-templates}\r\n"
    "</xsl:stylesheet>";

namespace {

constexpr const char* kCrLf = "\r\n";
const std::string kFormMarker = "***FormEventsInsertionPoint*";
const std::string kVofdMarker = "***VOFD_INSERTION_POINT:";
// Begins with the shorter marker above, so one search finds both kinds; ResolveVofdMarkers then
// tests for the longer one to see where the name starts.
const std::string kVofdTextMarker = "***VOFD_INSERTION_POINT:XSL_TEXT:";

TXSLPrinterHooks& Hooks() {
  static TXSLPrinterHooks hooks;
  return hooks;
}

// Without an installed hook the text passes through unchanged.
std::string ConvertMacros(const std::string& text, const std::string& context) {
  const auto& convert = Hooks().ConvertMacros;
  return convert ? convert(text, context) : text;
}

void AddElementAttribute(const std::string& name, const std::string& value) {
  if (const auto& add = Hooks().AddElementAttribute) add(name, value);
}

std::string StaticAttributeText() {
  const auto& get = Hooks().GetStaticAttributes;
  return get ? get() : std::string();
}

std::string DynamicAttributeText(bool layout) {
  const auto& get = Hooks().GetDynamicAttributes;
  return get ? get(layout) : std::string();
}

std::string QzDeclaration() {
  return Format(" xmlns:qz=\"%s\"", kQzNamespaceUri);
}

// Two spaces for each level; a negative level counts as 0.
std::string Indentation(int level) {
  return std::string(static_cast<size_t>(std::max(level, 0)) * 2, ' ');
}

// The lines of a text as a string list reads them: CR LF, CR or LF end a
// line; a break at the very end gives no empty last line.
std::vector<std::string> SplitLines(const std::string& text) {
  std::vector<std::string> lines;
  size_t start = 0;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '\r' && text[i] != '\n') continue;
    lines.push_back(text.substr(start, i - start));
    // CR LF is one break, so the LF is stepped over. "a", CR LF, CR LF, "b" gives three lines, the
    // middle one empty.
    if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
    start = i + 1;
  }
  if (start < text.size()) lines.push_back(text.substr(start));
  return lines;
}

// Covers the items from "from" up to but not including "to", so an empty range gives empty text.
// The end must not exceed the size of the list.
std::string Join(const std::vector<std::string>& items, size_t from, size_t to, const char* sep) {
  std::string out;
  for (size_t i = from; i < to; ++i) {
    if (i > from) out += sep;
    out += items[i];
  }
  return out;
}

// The order of the tests decides: Common.js comes first even with a query string, and another
// script of the same folder ranks 1 instead of 2 as soon as its address holds a question mark.
int ScriptRank(const std::string& source) {
  if (source.find("quillon/face/Common.js") != std::string::npos) return 0;
  if (source.find('?') != std::string::npos) return 1;
  if (source.find("quillon/face/") != std::string::npos) return 2;
  return 3;
}

using TKeyedEntries = std::vector<std::pair<std::string, TScriptOrCss>>;

bool HasKey(const TKeyedEntries& list, const std::string& key) {
  return std::any_of(list.begin(), list.end(), [&](const auto& e) { return SameText(e.first, key); });
}

// The entries have the form name=value; only the name counts, without regard to case.
bool HasName(const std::vector<std::string>& list, const std::string& name) {
  return std::any_of(list.begin(), list.end(), [&](const auto& e) { return SameText(TextBefore(e, "="), name); });
}

// Leaves the pool's context property cleared, also when resolving fails.
class TClearContextOnExit {
public:
  explicit TClearContextOnExit(TVarPool& pool) : pool_(pool) {}
  ~TClearContextOnExit() { pool_.SetContextProperty(nullptr); }
  TClearContextOnExit(const TClearContextOnExit&) = delete;
  TClearContextOnExit& operator=(const TClearContextOnExit&) = delete;

private:
  TVarPool& pool_;
};

}  // namespace

void SetXSLPrinterHooks(TXSLPrinterHooks hooks) {
  Hooks() = std::move(hooks);
}

const TXSLPrinterHooks& XSLPrinterHooks() {
  return Hooks();
}

// Members are initialised in the order the class declares them, so defaultLocale_ has to be
// declared ahead of locale_, which is built from it.
TXSLPrinter::TXSLPrinter()
    : dataRequests_(std::make_unique<TDataReqList>(&areaStack_)),
      templateCalls_(std::make_unique<TTemplateCallList>()),
      defaultLocale_(GetUserLCID()),
      locale_(defaultLocale_) {}

TXSLPrinter::~TXSLPrinter() = default;

void TXSLPrinter::SetRichTextPrinter(std::unique_ptr<TRVF_HTMLPrinter> printer) {
  richTextPrinter_ = std::move(printer);
}

TXSLPrinter& XSLPrinter() {
  static TXSLPrinter printer;
  return printer;
}

// --- lifecycle ------------------------------------------------------------------------------

void TXSLPrinter::Reset(const std::string& outputFile) {
  // Also drops what is left when the last page was never written or its Write stopped early. Page,
  // compile mode, skeleton and locale are not reset; the compiler sets mode and page before this
  // call.
  ReleasePageLists();
  outputFile_ = outputFile;
  configXmlPath_.clear();
  // -1 stands for "not flushed yet". Replacement then takes all lines as body and returns no
  // templates.
  bodyLineCount_ = -1;
  level_ = 0;
  capture_.clear();
  capturing_ = false;
  // Starting again at 0 keeps the numbers of one page independent of the pages compiled before it.
  variableCounter_ = mapCounter_ = repeatBlockCounter_ = repeatIndexCounter_ = classCounter_ = 0;
  repeatIndexStack_.clear();
  scriptSequence_ = styleSequence_ = 0;
  templateCalls_ = std::make_unique<TTemplateCallList>();
  areaStack_.Clear();

  // Which page is compiled is set again by each compile; nothing of the last one's stays.
  pagePath_.clear();
  ownPagePath_.clear();
  outputStem_.clear();
  pageName_.clear();
  language_.clear();
  languageTag_.clear();
  encoding_.clear();
  noCache_ = configPage_ = ajaxSourcePage_ = generateHtml_ = false;
  usesQzNamespace_ = needsTemplatesInclude_ = templatesIncludeAdded_ = false;
  pageInformation_.clear();
  resourceFolder_.clear();
  rootPath_ = "/root/";
  checkpoint_.clear();
  commandDefinitions_.clear();
  onLeaveCode_.clear();
  hasOnLeave_ = false;
  bodyAlignment_.clear();
  linkColorMode_ = 2;
  classUsageMode_ = 2;
  compactClasses_ = true;

  stylesheetHead_.clear();
  docTypeText_.clear();
  outputMethod_ = "html";
  descriptor_.clear();
  includeBlock_.clear();
  pageTopCode_.clear();
  headCode_.clear();
  staticBodyAttrs_.clear();
  dynamicBodyAttrs_.clear();
  noCacheDefs_.clear();
  bottomScripts_.clear();
  trailer_.clear();
}

// Empties the collected lists only. The finished texts, such as descriptor and head code, stay
// until the next Reset.
void TXSLPrinter::ReleasePageLists() {
  lines_.clear();
  openBlocks_.clear();
  finishedBlocks_.clear();
  bodyEvents_.clear();
  formEvents_.clear();
  pageScripts_.clear();
  processScripts_.clear();
  scripts_.clear();
  styleSheets_.clear();
  embeddedTemplates_.clear();
  includes_.clear();
  configBlocks_.clear();
  cssClasses_.clear();
  sizeClasses_.clear();
  decimalFormats_.clear();
  dataRequests_ = std::make_unique<TDataReqList>(&areaStack_);
  if (templateCalls_) templateCalls_->Clear();
}

// Keeps a copy of the stylesheet's start tag, with the qz namespace added if it is missing. The
// skeleton itself is not changed; GetSkeletonWithNamespace adds the declaration there, and only if
// the page uses it.
void TXSLPrinter::PrepareStylesheetHead() {
  const size_t at = skeleton_.find("<xsl:stylesheet");
  // A missing start tag carries its "not found" value over, so the one test below covers both a
  // missing tag and an unclosed one.
  const size_t close = at == std::string::npos ? at : skeleton_.find('>', at);
  if (close == std::string::npos) {
    GetEventHandler()->AddEvent("XSL Document Template is invalid.", 3);
    return;
  }
  stylesheetHead_ = skeleton_.substr(at, close + 1 - at);
  // The copy ends with the closing bracket, so inserting one character before its end puts the
  // declaration inside the tag.
  if (stylesheetHead_.find("xmlns:qz") == std::string::npos)
    stylesheetHead_.insert(stylesheetHead_.size() - 1, QzDeclaration());
}

std::string TXSLPrinter::GetSkeletonWithNamespace() const {
  std::string s = skeleton_;
  if (!usesQzNamespace_) return s;
  const size_t at = s.find("<xsl:stylesheet");
  if (at == std::string::npos) return s;
  const size_t close = s.find('>', at);
  if (close == std::string::npos) return s;
  // Only the start tag is searched; a declaration further down in the skeleton would not serve the
  // whole stylesheet.
  if (s.substr(at, close - at).find("xmlns:qz=") == std::string::npos) s.insert(close, QzDeclaration());
  return s;
}

// Returns the text for one placeholder. Layout codes in it are resolved here and may change the
// indent level, which Write sets back for each skeleton line. A name that is not known is printed
// as its own text.
std::string TXSLPrinter::Replacement(const std::string& name) {
  if (name == "encoding") return encoding_;
  if (name == "top-defs") {
    std::string parts;
    // In a build the descriptor goes to a file of its own through WriteConfigXml, so it is left
    // out of the page.
    for (const std::string* part : {BuildRunning() ? nullptr : &descriptor_, &includeBlock_, &pageTopCode_}) {
      if (!part || part->empty()) continue;
      // The line-break code goes only between parts that have text, so an empty part leaves no
      // blank line.
      if (!parts.empty()) parts += "\x03\x04";
      parts += *part;
    }
    return FormatText(parts);
  }
  if (name == "head-code") return FormatText(headCode_);
  if (name == "doctype") return FormatText(docTypeText_);
  if (name == "output-method") return FormatText(outputMethod_);
  if (name == "body-attrs" || name == "static-body-attrs")
    return FormatText(staticBodyAttrs_ +
                      (usesQzNamespace_ ? Format(" qz:pageInfo=\"%s\"", pageInformation_) : std::string()));
  if (name == "dynamic-body-attrs") return FormatText(dynamicBodyAttrs_);
  if (name == "body-code") {
    // Without a flush (a walk that failed) every line printed is body.
    const size_t count = bodyLineCount_ < 0 ? lines_.size() : static_cast<size_t>(bodyLineCount_);
    std::string code = Join(lines_, 0, count, kCrLf);
    if (!bottomScripts_.empty()) {
      // Separates the scripts from the last body line; an empty body needs no break in front of
      // them.
      if (count > 0) code += kCrLf;
      code += FormatText(bottomScripts_);
    }
    return code + kCrLf;
  }
  if (name == "nocache-defs") return FormatText(noCacheDefs_);
  if (name == "xsl-templates") {
    // The lines after the body count are the flushed blocks. Without a flush they were already
    // given out as body.
    if (bodyLineCount_ < 0) return {};
    return FormatText(Join(lines_, static_cast<size_t>(bodyLineCount_), lines_.size(), kCrLf)) + kCrLf;
  }
  return FormatText(name);
}

// Fills the skeleton line by line. An unclosed placeholder ends the method before a file is saved
// and logs level 3, which makes the compile fail.
void TXSLPrinter::Write() {
  std::vector<std::string> filled;
  for (const std::string& line : SplitLines(GetSkeletonWithNamespace())) {
    level_ = 0;
    if (line.find("${") == std::string::npos) {
      filled.push_back(line);
      continue;
    }
    std::string out, rest = line;
    for (;;) {
      const size_t open = rest.find("${");
      if (open == std::string::npos) break;
      out += rest.substr(0, open);
      // Taken from the front of the rest while the result grows apart from it, so inserted page
      // text is not searched again and may itself contain a placeholder sign.
      rest.erase(0, open + 2);
      const size_t close = rest.find('}');
      if (close == std::string::npos) {
        // Writing half a skeleton would pass for a page; say why there is none.
        GetEventHandler()->AddEvent(Format("The document layout holds an unclosed placeholder: \"%s\"", line), 3);
        return;
      }
      const std::string name = rest.substr(0, close);
      rest.erase(0, close + 1);
      out += Replacement(name);
    }
    filled.push_back(out + rest);
  }

  if (!configPage_) {
    std::string text;
    for (const std::string& line : filled) text += line + kCrLf;
    SaveGeneratedFile(text, outputFile_, false);
  }
  // Gives the common definitions an empty root, so that a build still writes their configuration
  // file below.
  if (descriptor_.empty() && EndsWithText(outputFile_, "commondefs.xml")) descriptor_ = "<root/>";
  if (BuildRunning() && !descriptor_.empty()) WriteConfigXml();
  ReleasePageLists();
}

// Saves the descriptor below the web application folder. With an output file shop\list.xsl in that
// folder the result is WEB-INF\QX-INF\config\pages\shop\list.xml; a configuration page uses its
// own relative path instead.
void TXSLPrinter::WriteConfigXml() {
  const std::string webApp = PathOrganizer().GetWebAppDir();
  const std::string relative = ExtractRelativePath(webApp, outputFile_);
  configXmlPath_ = relative;
  if (!configPage_) {
    const std::string ext = ExtractFileExt(relative);
    configXmlPath_ = "WEB-INF\\QX-INF\\config\\pages\\" + relative.substr(0, relative.size() - ext.size()) + ".xml";
  }
  const std::string file = webApp + configXmlPath_;
  // An output file outside the web application can give a relative path that climbs out of it, so
  // the joined path is tested before a folder is created or anything is saved.
  if (!IsPathInside(file, webApp)) {
    GetEventHandler()->AddEvent(
        Format("The page configuration \"%s\" lies outside the web application folder; it is not written.",
               ToDisplayPath(file)),
        3);
    return;
  }
  PathCreateFolderTree(ExtractFilePath(file));
  SaveGeneratedFile(descriptor_, file, true);
  // Records the file as built under the item now being built. Without such an item, or when no
  // dependency is returned, the file is written all the same.
  if (TDepItemBase* item = CurrentDepItem())
    if (TDepItemBase* built = item->AddDependency(230, configXmlPath_)) built->RecordBuilt();
}

// --- printing -------------------------------------------------------------------------------

int& TXSLPrinter::CurrentLevel() {
  // An open queue block has its own level, so indenting inside it leaves that of the body alone.
  // The reference lets the callers change whichever level is in force.
  return openBlocks_.empty() ? level_ : openBlocks_.back()->Level;
}

int TXSLPrinter::CurrentLevel() const {
  return openBlocks_.empty() ? level_ : openBlocks_.back()->Level;
}

// Turns two-character layout codes into line breaks with indentation: 3,3 goes one level deeper,
// 3,4 stays, 3,5 goes back and 3,6 prints the level and a semicolon. At level 1 the text a, 3,3,
// b, 3,5, c puts b on a line with four spaces and c on one with two. The level reached stays in
// force after the call.
std::string TXSLPrinter::ApplyLayoutCodes(const std::string& input) {
  if (input.find('\x03') == std::string::npos) return input;
  std::string s = input;
  // Neighbouring codes are merged first, or each would give a line break and leave blank lines. A
  // step in next to a step out becomes a plain break, and a plain break before a step gives way to
  // the step.
  ReplaceAllTextIn(s, "\x03\x03\x03\x05", "\x03\x04");
  ReplaceAllTextIn(s, "\x03\x05\x03\x03", "\x03\x04");
  ReplaceAllTextIn(s, "\x03\x04\x03\x05", "\x03\x05");
  ReplaceAllTextIn(s, "\x03\x04\x03\x03", "\x03\x03");
  int& level = CurrentLevel();
  std::string out;
  out.reserve(s.size() + 32);
  for (size_t i = 0; i < s.size(); ++i) {
    if (s[i] != '\x03') {
      // The text up to the next code goes over whole.
      const size_t code = std::min(s.find('\x03', i), s.size());
      out.append(s, i, code - i);
      // The loop adds one, which brings it exactly to the next code or to the end of the text.
      i = code - 1;
      continue;
    }
    // A code character other than 3 to 6 is not ours: the 3 alone is dropped.
    const char code = i + 1 < s.size() ? s[i + 1] : '\0';
    switch (code) {
      case '\x03':
        ++level;
        out += kCrLf + Indentation(level);
        break;
      case '\x04': out += kCrLf + Indentation(level); break;
      case '\x05':
        // Surplus steps back stop at level 0.
        level = std::max(level - 1, 0);
        out += kCrLf + Indentation(level);
        break;
      case '\x06': out += std::to_string(level) + ";"; break;
      // Continues the loop without the extra step below, so the character after the dropped 3 is
      // kept as text.
      default: continue;
    }
    ++i;
  }
  return out;
}

std::string TXSLPrinter::FormatText(const std::string& text) {
  std::string s = ApplyLayoutCodes(text);
  ReplaceAllTextIn(s, kPercentMarker, "%", false);
  // In the other modes the semicolon marker stays in the text.
  if (compileMode_ == 0) ReplaceAllTextIn(s, kSemicolonMarker, ";");
  return s;
}

// Sends the text to one of three places. A capture takes it raw, without indentation or line
// break; an open queue block takes it indented; otherwise it becomes a line of the page.
void TXSLPrinter::PrintLine(const std::string& text) {
  if (capturing_) {
    capture_ += text;
    return;
  }
  std::string line = IndentText();
  line += text;
  if (line.find('\x03') != std::string::npos) line = ApplyLayoutCodes(line);
  ReplaceAllTextIn(line, kPercentMarker, "%", false);
  // A queued line keeps its semicolon markers. They are converted when FlushQueues prints the line
  // a second time.
  if (QueueActive()) {
    openBlocks_.back()->Lines.push_back(std::move(line));
    return;
  }
  if (compileMode_ == 0) ReplaceAllTextIn(line, kSemicolonMarker, ";");
  lines_.push_back(std::move(line));
}

void TXSLPrinter::Indent() {
  ++CurrentLevel();
}

void TXSLPrinter::Outdent() {
  int& level = CurrentLevel();
  level = std::max(level - 1, 0);
}

int TXSLPrinter::IndentLevel() const {
  return CurrentLevel();
}

std::string TXSLPrinter::IndentText() const {
  return Indentation(CurrentLevel());
}

std::string TXSLPrinter::NextIndentText() const {
  return Indentation(CurrentLevel() + 1);
}

// Sets the level of the page lines and not that of an open block. The resolvers use it after the
// queues have been flushed.
void TXSLPrinter::SetIndentLevel(int level) {
  level_ = std::max(level, 0);
}

// Forms the tail of an insertion point, such as "2;", from which the resolvers later read the
// indentation for the inserted text.
std::string TXSLPrinter::IndentMarker() const {
  return std::to_string(CurrentLevel()) + ";";
}

void TXSLPrinter::BeginQueue() {
  openBlocks_.push_back(std::make_unique<TQItem>());
}

// Blocks may be nested; the innermost one ends first and so joins the finished list first. A call
// without an open block does nothing.
void TXSLPrinter::EndQueue() {
  if (openBlocks_.empty()) return;
  finishedBlocks_.push_back(std::move(openBlocks_.back()));
  openBlocks_.pop_back();
}

void TXSLPrinter::FlushQueues() {
  // Everything printed so far is body and the rest goes to the templates. The resolvers edit lines
  // in place and keep their number, so the count remains valid until Write.
  bodyLineCount_ = static_cast<int>(lines_.size());
  // The queued lines carry their indentation already; at level 0 PrintLine adds none on top.
  level_ = 0;
  // Takes the block that ended last first: blocks ended as A, B come out as B, A. Every block has
  // to be ended by now, since PrintLine would add to an open one instead of to the page.
  while (!finishedBlocks_.empty()) {
    std::unique_ptr<TQItem> block = std::move(finishedBlocks_.back());
    finishedBlocks_.pop_back();
    for (const std::string& line : block->Lines) PrintLine(line);
  }
}

// Discards the captured text, so it has to be read before this call.
void TXSLPrinter::EndCapture() {
  capturing_ = false;
  capture_.clear();
}

// --- repeat numbering -----------------------------------------------------------------------

int TXSLPrinter::NextRepeatBlock() {
  // The index starts again with each block while the block number goes on counting.
  repeatIndexCounter_ = 0;
  return ++repeatBlockCounter_;
}

void TXSLPrinter::PushRepeatIndex() {
  // The counter does not go back on a pop. Two pushes, a pop and another push give 1, 2 and then
  // 3, so an index is not used twice within one block.
  repeatIndexStack_.push_back(++repeatIndexCounter_);
}

void TXSLPrinter::PopRepeatIndex() {
  if (!repeatIndexStack_.empty()) repeatIndexStack_.pop_back();
}

std::string TXSLPrinter::CurrentRepeatIndex() const {
  return repeatIndexStack_.empty() ? std::string() : std::to_string(repeatIndexStack_.back());
}

// --- registration ---------------------------------------------------------------------------

namespace {

// Keeps one entry per key and joins further code to it with a semicolon: "onload=a()" and then
// "b()" give "onload=a();b()". Keys are compared without regard to case, and blank code is
// ignored.
void AddEventCode(std::vector<std::string>& list, const std::string& key, const std::string& code) {
  const std::string c = Trim(code);
  if (c.empty()) return;
  for (std::string& entry : list) {
    if (!SameText(TextBefore(entry, "="), key)) continue;
    if (entry.back() != '=' && entry.back() != ';') entry += ';';
    entry += c;
    return;
  }
  list.push_back(key + "=" + c);
}

}  // namespace

void TXSLPrinter::AddBodyEvent(const std::string& name, const std::string& code) {
  AddEventCode(bodyEvents_, name, code);
}

void TXSLPrinter::AddFormEvent(const std::string& form, const std::string& event, const std::string& code) {
  // The form and the event are joined by a colon, at which ResolveFormEventInsertionPoints splits
  // them again.
  AddEventCode(formEvents_, form + ":" + event, code);
}

void TXSLPrinter::AddPageScript(const std::string& name, const std::string& code, bool onlyIfNew) {
  // Without the flag a second script of the same name is added beside the first.
  if (onlyIfNew && HasName(pageScripts_, name)) return;
  pageScripts_.push_back(name + "=" + ConvertMacros(code, "pagescript"));
}

void TXSLPrinter::AddProcessScript(const std::string& code) {
  // The text is escaped before the macros are converted, so markup that the conversion produces is
  // not escaped with it.
  processScripts_.push_back(ConvertMacros(TextToXml(code, false, false), "processscript"));
}

std::string TXSLPrinter::GetPageScripts() const {
  std::string out;
  for (size_t i = 0; i < pageScripts_.size(); ++i) {
    if (i > 0) out += "\x03\x04";
    out += TextAfter(pageScripts_[i], "=");
  }
  return out;
}

std::string TXSLPrinter::GetProcessScripts() const {
  std::string out;
  for (const std::string& code : processScripts_) out += code + "\x03\x04";
  return out;
}

void TXSLPrinter::AddScriptFile(const std::string& url, int group) {
  // The first registration of an address wins, with its group; a later one is dropped even if it
  // names another group.
  if (Trim(url).empty() || HasKey(scripts_, url)) return;
  scripts_.push_back({url, TScriptOrCss{url, group, ++scriptSequence_, 0}});
}

void TXSLPrinter::AddCssFile(const std::string& url, int group) {
  if (Trim(url).empty() || HasKey(styleSheets_, url)) return;
  styleSheets_.push_back({url, TScriptOrCss{url, group, ++styleSequence_, 0}});
}

void TXSLPrinter::AddInlineScript(const std::string& code, int group) {
  // Inline code shares the key "*" and is not checked for duplicates, so the same code added twice
  // appears twice.
  scripts_.push_back({"*", TScriptOrCss{code, group, ++scriptSequence_, 1}});
}

void TXSLPrinter::AddInlineCss(const std::string& text, int group) {
  styleSheets_.push_back({"*", TScriptOrCss{text, group, ++styleSequence_, 1}});
}

// The group comes first and the order of registration last. Scripts are also ranked between the
// two, so Common.js precedes the others of its group however late it was added.
void TXSLPrinter::SortScriptsAndCss() {
  std::stable_sort(styleSheets_.begin(), styleSheets_.end(), [](const auto& a, const auto& b) {
    return std::tie(a.second.Group, a.second.Sequence) < std::tie(b.second.Group, b.second.Sequence);
  });
  std::stable_sort(scripts_.begin(), scripts_.end(), [](const auto& a, const auto& b) {
    const int ra = ScriptRank(a.second.Source), rb = ScriptRank(b.second.Source);
    return std::tie(a.second.Group, ra, a.second.Sequence) < std::tie(b.second.Group, rb, b.second.Sequence);
  });
}

void TXSLPrinter::AddInclude(const std::string& name, const std::string& href) {
  const std::string n = Trim(name);
  // The first href registered for a name stays.
  if (n.empty() || HasName(includes_, n)) return;
  includes_.push_back(n + "=" + href);
}

void TXSLPrinter::AddConfigBlock(const std::string& text) {
  if (!Trim(text).empty()) configBlocks_.push_back(text);
}

std::string TXSLPrinter::GetConfigBlocks() const {
  std::vector<std::string> lines;
  for (size_t i = 0; i < configBlocks_.size(); ++i) {
    // An empty line separates two blocks.
    if (i > 0) lines.emplace_back();
    for (std::string& line : SplitLines(configBlocks_[i])) lines.push_back(std::move(line));
  }
  return Join(lines, 0, lines.size(), kCrLf);
}

void TXSLPrinter::AddDecimalFormat(const std::string& name, const std::string& grouping, const std::string& decimal) {
  decimalFormats_.push_back({name, grouping, decimal});
}

std::string TXSLPrinter::GetDecimalFormats() const {
  std::vector<std::string> lines;
  for (const TDecimalFormat& f : decimalFormats_)
    lines.push_back(Format("<xsl:decimal-format name=\"%s\" grouping-separator=\"%s\" decimal-separator=\"%s\"/>",
                           f.name, f.grouping, f.decimal));
  return Join(lines, 0, lines.size(), kCrLf);
}

// Returns the class name to use for a style, or nothing for a blank one. A named selector is
// stored as given; without one an existing class of equal style is reused before a new one is
// made. The selector "*" also allows the shared width and height classes.
std::string TXSLPrinter::RegisterCssClass(const std::string& styleText, const std::string& selector) {
  const std::string style = Trim(styleText);
  if (style.empty()) return {};
  if (!selector.empty() && selector != "*") {
    cssClasses_.push_back(selector + "=" + style);
    return selector;
  }
  for (const std::string& entry : cssClasses_) {
    const std::string entrySelector = TextBefore(entry, "=");
    // Only class selectors can be reused. The dot and anything after a comma are cut: ".a,.b"
    // gives "a".
    if (TextAfter(entry, "=") == style && StartsWithText(entrySelector, "."))
      return TextBefore(entrySelector.substr(1), ",");
  }
  if (selector == "*") {
    const std::string property = Trim(TextBefore(style, ":"));
    if (property == "width" || property == "height") {
      const char kind = property[0];
      std::string value = Trim(TextAfter(style, ":"));
      // The unit becomes part of the name: "50%" turns into "50p" and "120px" into "120". The
      // percent sign may still be in its marker form here.
      if (EndsWithText(LowerCase(value), kPercentMarker))
        value = value.substr(0, value.size() - std::string(kPercentMarker).size()) + "p";
      else if (EndsWithText(value, "%"))
        value = DropLastChar(value) + "p";
      else if (EndsWithText(value, "px"))
        value = value.substr(0, value.size() - 2);
      // Padding to five characters makes the text order of the list follow the numeric order:
      // 00050 sorts before 00120, while 120 would sort before 50.
      const std::string padded = value.size() < 5 ? std::string(5 - value.size(), '0') + value : value;
      const std::string entry = std::string(".") + kind + padded + "=" + style;
      // The list is kept sorted, so the search finds either the equal entry or the place for the
      // new one.
      auto at = std::lower_bound(sizeClasses_.begin(), sizeClasses_.end(), entry,
                                 [](const std::string& a, const std::string& b) { return CompareText(a, b) < 0; });
      if (at == sizeClasses_.end() || CompareText(*at, entry) != 0) sizeClasses_.insert(at, entry);
      // The caller gets the short name, such as "w120", while the list holds ".w00120".
      // GetCssClassEntry removes the padding again so that both agree.
      return kind + value;
    }
  }
  const std::string name = NewClassName();
  cssClasses_.push_back("." + name + "=" + style);
  return name;
}

// The index runs through the ordinary classes first and then the size classes; one past both lists
// throws. Leading zeros are dropped while another digit follows, so ".w00120" becomes ".w120" and
// ".w00000" keeps one zero.
std::string TXSLPrinter::GetCssClassEntry(int index) const {
  if (index < static_cast<int>(cssClasses_.size())) return cssClasses_.at(static_cast<size_t>(index));
  std::string entry = sizeClasses_.at(static_cast<size_t>(index) - cssClasses_.size());
  while (entry.size() > 3 && entry[2] == '0' && entry[3] >= '0' && entry[3] <= '9') entry.erase(2, 1);
  return entry;
}

// --- resolution after the walk ------------------------------------------------------------

void TXSLPrinter::PrintEmbeddedTemplates() {
  // Queued like the trailer, so the templates follow the body. Being queued after the trailer,
  // they are flushed before it.
  BeginQueue();
  for (const std::string& text : embeddedTemplates_) PrintLine(XmlEntitiesToText(text));
  EndQueue();
}

// Fills the attribute lists with the body's events and leaves them there for the caller. When the
// client framework is in use its initialisation runs ahead of the page's own onload code, or forms
// the onload alone if the page has none.
void TXSLPrinter::ApplyBodyEvents() {
  StaticAttributes().Clear();
  DynamicAttributes().Clear();
  const bool initialize = usesQzNamespace_ && CompileSettings().UseClientFramework;
  bool hasOnload = false;
  for (const std::string& entry : bodyEvents_) {
    const std::string name = TextBefore(entry, "=");
    std::string code = TextAfter(entry, "=");
    if (initialize && SameText(name, "onload")) {
      code = "VIzo.initialize();" + code;
      hasOnload = true;
    }
    AddElementAttribute(name, code);
  }
  if (initialize && !hasOnload) AddElementAttribute("onload", "VIzo.initialize()");
}

void TXSLPrinter::ResolveFormEventInsertionPoints() {
  // Sorting a copy brings the events of a form together, so that each form can be completed when
  // the next one begins; the stable sort keeps equal keys in their order.
  std::vector<std::string> events = formEvents_;
  std::stable_sort(events.begin(), events.end(), [](const std::string& a, const std::string& b) {
    return CompareText(TextBefore(a, "="), TextBefore(b, "=")) < 0;
  });
  StaticAttributes().Clear();
  DynamicAttributes().Clear();
  const auto finish = [&](const std::string& form) {
    ReplaceInsertionPoint(kFormMarker + "Static***(" + form + ")", StaticAttributeText());
    ReplaceInsertionPoint(kFormMarker + "Dynamic***(" + form + ")", DynamicAttributeText(false));
    // Cleared so that the events of this form do not reach the next one.
    StaticAttributes().Clear();
    DynamicAttributes().Clear();
  };
  std::string form;
  bool started = false;
  for (const std::string& entry : events) {
    const std::string key = TextBefore(entry, "=");
    const std::string entryForm = TextBefore(key, ":");
    if (started && entryForm != form) finish(form);
    form = entryForm;
    started = true;
    AddElementAttribute(TextAfter(key, ":"), TextAfter(entry, "="));
  }
  // The last form has no successor to trigger its completion.
  if (started) finish(form);
  // Markers of forms without events are still in the lines and would be printed. Each is removed
  // together with its level number up to the semicolon, or to the end of the line if there is
  // none.
  for (std::string& line : lines_) {
    for (size_t at = line.find(kFormMarker); at != std::string::npos; at = line.find(kFormMarker, at)) {
      const size_t semi = line.find(';', at + kFormMarker.size());
      line.erase(at, semi == std::string::npos ? std::string::npos : semi + 1 - at);
    }
  }
}

// Replaces each marker along with the level that follows it. With "2;" behind the marker, further
// lines of the inserted text start at level 2, four spaces in; a number that cannot be read counts
// as 0.
void TXSLPrinter::ReplaceInsertionPoint(const std::string& marker, const std::string& text) {
  if (marker.empty()) return;
  for (std::string& line : lines_) {
    for (size_t at = line.find(marker); at != std::string::npos; at = line.find(marker, at)) {
      const size_t number = at + marker.size();
      const size_t semi = line.find(';', number);
      if (semi == std::string::npos) break;
      SetIndentLevel(ToIntDef(line.substr(number, semi - number), 0));
      const std::string inserted = ApplyLayoutCodes(text);
      line.replace(at, semi + 1 - at, inserted);
      // Continues behind the inserted text, so a marker within it cannot make the loop run without
      // end.
      at += inserted.size();
    }
  }
}

void TXSLPrinter::ResolveVofdInsertionPoints() {
  TVarPool& pool = VarPool();
  TClearContextOnExit clear(pool);
  // Variables are resolved in the context of the page's first sub-property; without a page or
  // sub-properties the context is null.
  TProperty* first = page_ && page_->SubProperties().Count() > 0 ? page_->SubProperties().GetItem(0) : nullptr;
  pool.SetContextProperty(first);
  const auto resolve = [&](std::string& text) {
    // Most lines hold no marker; they are left as they are, uncopied.
    if (text.find(kVofdMarker) == std::string::npos) return;
    bool changed = false;
    std::string resolved = ResolveVofdMarkers(text, changed);
    if (changed) text = std::move(resolved);
  };
  for (std::string& line : lines_) resolve(line);
  // These texts are kept apart from the lines but may hold markers too, so they have to be
  // resolved before Write uses them.
  for (std::string* text : {&descriptor_, &includeBlock_, &headCode_, &staticBodyAttrs_, &dynamicBodyAttrs_})
    resolve(*text);
}

// Replaces each marker by the value of its variable. After the marker come name, bar, level and
// semicolon: "cart/count|2;" asks for cart/count at level 2. If that name is not resolved, the
// value of cart_count is taken.
std::string TXSLPrinter::ResolveVofdMarkers(const std::string& text, bool& changed) {
  static const std::string kSpacerRow = "<tr><td height='1'></td></tr>";
  changed = false;
  std::string s = text;
  TVarPool& pool = VarPool();
  for (size_t at = s.find(kVofdMarker); at != std::string::npos; at = s.find(kVofdMarker, at)) {
    const size_t nameStart =
        at + (s.compare(at, kVofdTextMarker.size(), kVofdTextMarker) == 0 ? kVofdTextMarker : kVofdMarker).size();
    const size_t bar = s.find('|', nameStart);
    const size_t semi = bar == std::string::npos ? bar : s.find(';', bar + 1);
    // An incomplete marker ends the search; it and the text after it stay as they are.
    if (semi == std::string::npos) break;
    const std::string name = s.substr(nameStart, bar - nameStart);
    SetIndentLevel(ToIntDef(s.substr(bar + 1, semi - bar - 1), 0));
    // The marker goes in any case, even when the variable turns out to be empty.
    s.erase(at, semi + 1 - at);
    changed = true;
    std::string value;
    if (!pool.ResolveVariable(name, value)) {
      std::string underscored = name;
      std::replace(underscored.begin(), underscored.end(), '/', '_');
      value = pool.GetVariable(underscored);
    }
    if (!value.empty()) {
      const std::string inserted = ApplyLayoutCodes(ConvertMacros(value, "%vofd"));
      s.insert(at, inserted);
      at += inserted.size();
    } else {
      // An empty value also takes the spacer rows out of the whole text. The part before the
      // marker may shrink by this, so the two parts are treated separately and the position is set
      // from the new length.
      const std::string before = ReplaceAllText(s.substr(0, at), kSpacerRow, "", false);
      s = before + ReplaceAllText(s.substr(at), kSpacerRow, "", false);
      at = before.size();
    }
  }
  return s;
}

}  // namespace qx
