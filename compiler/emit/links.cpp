#include "compiler/emit/links.h"

#include <algorithm>
#include <memory>

#include "compiler/compilesettings.h"
#include "compiler/emit/emitters.h"
#include "compiler/emit/macros.h"
#include "compiler/expr/evaluator.h"
#include "compiler/xslcompiler.h"
#include "compiler/xslprinter.h"
#include "compiler/xsltext.h"
#include "foundation/buildstate.h"
#include "foundation/copylist.h"
#include "foundation/eventlog.h"
#include "foundation/exceptions.h"
#include "foundation/format.h"
#include "foundation/nativepath.h"
#include "foundation/pathfuncs.h"
#include "foundation/pathorganizer.h"
#include "foundation/strutils.h"
#include "foundation/sysutils.h"
#include "foundation/xmltext.h"
#include "model/buildservices.h"
#include "model/element.h"
#include "model/page.h"
#include "model/property.h"
#include "model/selectors.h"
#include "model/varpool.h"
#include "pagemodel/descriptors.h"

namespace qx {

namespace {

constexpr int kXslTemplateKind = 12, kDummyKind = 13, kRichTextKind = 21, kGraphicTextKind = 29;
constexpr int kFileType = 7, kImageType = 36, kGroupType = 52, kElementSelectionType = 59;
constexpr int kGeneratedTarget = 230, kCopiedFile = 240, kGeneratedSource = 250, kWildcardFiles = 280,
              kLinkRecord = 420;

TLinkServiceHooks& Services() {
  static TLinkServiceHooks hooks;
  return hooks;
}

bool Has(const std::string& text, const char* what) {
  return text.find(what) != std::string::npos;
}

bool HasIgnoringCase(const std::string& text, const char* what) {
  return LowerCase(text).find(LowerCase(what)) != std::string::npos;
}

// "2" and "3" leave the "_rand" parameter out.
bool NormalRandomParameters() {
  const int mode = EmitterSettings().RandomParameters;
  return mode != 2 && mode != 3;
}

// Servlet URLs name the display page with the default extension until the
// extension is rewritten, then with the deployment's.
bool StartsWithDisplayPage(const std::string& text) {
  return StartsWithText(text, "display.doms") || StartsWithText(text, DisplayPage());
}

bool HoldsDisplayPage(const std::string& text) {
  return Has(text, "display.doms") || text.find(DisplayPage()) != std::string::npos;
}

std::string CompiledPageFile() {
  const TEPage* page = XSLPrinter().Page();
  return page ? page->GetFileName() : std::string();
}

bool CompiledPageIsVariant() {
  const TEPage* page = XSLPrinter().Page();
  return page && page->IsAlternatePage();
}

// The site of the page that holds the element being compiled.
std::string CurrentSiteOfElement() {
  const TBaseElement* element = CompileSettings().CurrentElement;
  const TBaseElement* page = element ? element->GetPage() : nullptr;
  if (!page && element && element->IsPage()) page = element;
  if (const TBaseElement* site = page ? page->GetSite() : nullptr) return site->GetName();
  return CurrentSiteName().value_or("");
}

std::string ElementPathText(const TBaseElement* element) {
  return element ? element->GetElementPath("") : std::string();
}

TBaseElement* ParentElement(const TBaseElement* element) {
  for (TOMNode* n = element->GetOwner(); n; n = n->GetOwner())
    if (auto* parent = dynamic_cast<TBaseElement*>(n)) return parent;
  return nullptr;
}

// "/" as "\", no leading "\"; a source prefix also without a trailing one.
std::string PrefixAttribute(const TProperty* property, const char* name, bool stripTrailing) {
  std::string prefix = BackslashesForSlashes(property->GetAttr(name));
  while (StartsWithText(prefix, "\\")) prefix.erase(0, 1);
  if (stripTrailing) prefix = PathStripBackslash(prefix);
  return prefix;
}

bool IsAbsolutePrefix(const std::string& prefix) {
  return StartsWithText(prefix, "\\") || StartsWithText(prefix, ":");
}

// Where a file value of the property is looked for: the property's file's
// folder, or an absolute source prefix, followed by the value.
std::string ResourceLocation(const TProperty* property, const std::string& sourcePrefix, const std::string& value) {
  const std::string prefix = BackslashesForSlashes(sourcePrefix);
  if (IsAbsolutePrefix(prefix)) return PathAppendBackslash(prefix) + value;
  const std::string folder = ExtractFilePath(property->GetFilePath());
  return folder + (prefix.empty() ? std::string() : PathAppendBackslash(prefix)) + value;
}

// A file in project or library notation, or relative to such a referrer; ".."
// is resolved on the text, as the original platform does, so that folders
// that exist only in the path do not count.
bool ReferencedFileExists(const std::string& referrer, const std::string& path) {
  std::string location = path;
  const bool notation = StartsWithText(path, ":") || StartsWithText(path, "\\");
  if (!notation && !PathHasDrive(path) && (StartsWithText(referrer, ":") || StartsWithText(referrer, "\\")))
    location = ExtractFilePath(referrer) + path;
  const std::string file = ResolveNotationPath(NormalizePath(location), false);
  return PathHasDrive(file) && FileContentOf(file) != TFileContent::Missing;
}

bool LocationExists(const std::string& location) {
  return ReferencedFileExists("", location);
}

// The "_%%." and "%%" placeholders of a language-dependent file: the page's
// language when that file exists (a wizard project always takes it), else
// the plain name and "en". Exists tells whether a candidate is there.
template <class F>
std::string ResolveLanguageVariants(const std::string& value, F exists) {
  const std::string language = XSLPrinter().Language();
  std::string v = value;
  if (Has(v, "_%%.")) {
    const std::string candidate = ReplaceAllText(v, "_%%.", "_" + language + ".");
    v = exists(candidate) ? candidate : ReplaceAllText(v, "_%%.", ".");
  }
  if (Has(v, "%%")) {
    const std::string candidate = ReplaceAllText(v, "%%", language);
    v = LinkSettings().WizardProject || exists(candidate) ? candidate : ReplaceAllText(v, "%%", "en");
  }
  return v;
}

void AddDependencyRecord(int kind, const std::string& text, const std::string* value) {
  TDepItemBase* item = CurrentDepItem();
  if (!item) return;
  TDepItemBase* dependency = item->AddDependency(kind, text);
  if (dependency && value) dependency->SetValue(*value);
}

void AddProgressRow(const std::string& text, int level) {
  if (const auto& add = Services().AddBuildProgressRow) add(text, level);
}

// --- the installed services ---------------------------------------------------------------

std::string ResolveResourceUrlNow(const std::string& propertyName, const std::string& value, TEPropRoot* node) {
  if (value.empty()) return {};
  // An address with a scheme names no file of the project.
  if (Has(value, "://")) return value;
  TEPropRoot* root = node ? node : CurrentElementNode();
  std::string base;
  if (StartsWithText(propertyName, ":")) {
    base = propertyName.substr(1);
  } else {
    if (!root || !root->Element()) return value;
    if (propertyName != "*") {
      std::unique_ptr<TPropNode> property(root->FindPropNode(propertyName));
      if (property && property->Prop()) base = property->Prop()->GetFilePath();
    }
    if (base.empty()) base = root->Element()->GetFilePath();
  }

  const TElmNode* elementNode = dynamic_cast<const TElmNode*>(root);
  const bool xslTemplate =
      elementNode && elementNode->Element() && elementNode->Element()->GetElementType() == kXslTemplateKind;
  return ResolveResourceUrlFrom(base, value, xslTemplate);
}

std::string RewriteServletUrlsNow(const std::string& text) {
  std::string out = ReplaceAllText(text, "display.qxpage", DisplayPage());
  const std::string& extension = LinkSettings().ServiceExtension;
  if (extension == "doms") return out;
  // Only the leading run of servlet references is rewritten.
  for (size_t from = 0;;) {
    const size_t at = out.find(".doms", from);
    if (at == std::string::npos) break;
    const size_t next = at + 5;
    if (next < out.size() && std::string_view("\"$'?").find(out[next]) == std::string_view::npos) break;
    out.replace(at, 5, "." + extension);
    from = at + 1 + extension.size();
  }
  return out;
}

void CheckFileProperty(TBaseElement* element, TProperty* property, int type, const std::string& value) {
  if (!PrecondHolds(property)) return;
  if (element->GetElementType() == kDummyKind && property->GetName() == "source") return;
  const TCompileSettings& cs = CompileSettings();
  const std::string v = VarPool().ExpandText(value, property);
  const std::string sourcePrefix = BackslashesForSlashes(property->GetAttr("source-prefix"));
  const std::string targetPrefix = PrefixAttribute(property, "target-prefix", false);
  const std::string propertyFile = property->GetFilePath();

  if (HasWildcard(v)) {
    if (!BuildRunning()) return;
    const std::string source = PrefixAttribute(property, "source-prefix", true);
    const std::string folder = ExtractFilePath(propertyFile) + source;
    AddDependencyRecord(
        kWildcardFiles,
        v + "::" + folder + "::" + targetPrefix + "<--" + CompiledPageFile() + ":" + ElementPathText(element), nullptr);
    return;
  }

  if (!ContainsMacroCall(v) && !Has(v, "/") && !Has(v, "?")) {
    bool countsAsPresent = false;
    std::string file = v;
    if (cs.AddTranslationChars && Has(file, "_%%.")) {
      countsAsPresent = true;
    } else if (LinkSettings().WizardProject && Has(file, "%%") && StartsWithText(XSLPrinter().Language(), "^")) {
      countsAsPresent = true;
    } else {
      file = ResolveLanguageVariants(
          file, [&](const std::string& f) { return LocationExists(ResourceLocation(property, sourcePrefix, f)); });
    }
    if (countsAsPresent || LocationExists(ResourceLocation(property, sourcePrefix, file))) {
      const bool generatedImage = type == kImageType && element->GetElementType() == kGraphicTextKind;
      if (BuildRunning() && !generatedImage && !countsAsPresent)
        RegisterResourceFile(v, sourcePrefix, targetPrefix, property);
    } else {
      GetEventHandler()->AddEvent(Format("Specified file \"%s\" is not found. Element: \"%s\", Property: \"%s\"",
                                         ToDisplayPath(v), ElementPathText(element), property->GetDottedName()),
                                  3);
    }
  }

  const std::string itemType = LowerCase(property->GetAttr("item-type"));
  if (itemType.empty()) return;
  const int order = ToIntDef(property->GetAttr("order"), 0);
  TXSLPrinter& printer = XSLPrinter();
  if (itemType == "script") {
    printer.AddScriptFile(ResolveResourceUrl(":" + propertyFile, v), order);
  } else if (itemType == "css") {
    printer.AddCssFile(ResolveResourceUrl(":" + propertyFile, v), order);
  } else if (itemType == "xsltemplate") {
    const std::string source = ResolveNotationPath(ResolveAgainstReferrer(propertyFile, v), false);
    printer.AddInclude(source, PathToUrl(MakeRelativeUrl(propertyFile, v)));
  }
}

// The image of a graphic text, or of one of its variant groups, made in the
// web application's "_images" folder when it is out of date.
void GenerateGraphicTextImage(TBaseElement* element, TProperty* property, int type) {
  const TLinkServiceHooks& services = Services();
  if (!services.ImageFileName || !services.NeedsRegeneration || !services.GenerateImage) return;
  const std::string group = type == kGroupType ? property->GetName() : std::string();
  if (type == kGroupType && !SameText(Trim(property->GetSubValue("generate")), "true")) return;
  try {
    const std::string name = services.ImageFileName(element, group);
    if (name.empty()) return;
    const std::string webApp = PathOrganizer().GetWebAppDir();
    const std::string relativeFolder = SubAppFolderPrefix() + "_images\\";
    const std::string folder = webApp + relativeFolder;
    if (!IsPathInside(folder, webApp) || !PathCreateFolderTree(folder))
      RaiseOMErrorFmt<EOMUserError>("Target directory \"%s\" cannot be created.", ToDisplayPath(folder));
    TDepItemBase* item = CurrentDepItem();
    TDepItemBase* target = item ? item->AddDependency(kGeneratedTarget, relativeFolder + name) : nullptr;
    const auto recordSource = [&](const TProperty* holder) {
      const std::string source = holder ? Trim(holder->GetSubValue("source")) : std::string();
      if (target && !source.empty()) target->AddDependency(kGeneratedSource, source);
    };
    recordSource(type == kGroupType ? property : element);
    if (type == kImageType) recordSource(element->FindByPath("innerimage"));
    const std::string file = folder + name;
    if (!services.NeedsRegeneration(element, file, group)) return;
    if (services.GenerateImage(element, file, group)) {
      if (target) target->RecordBuilt();
      AddProgressRow(Format("%s created", ToDisplayPath(relativeFolder + name)), 3);
    } else {
      AddProgressRow(Format("Unable to create file \"%s\"", ToDisplayPath(relativeFolder + name)), 7);
    }
  } catch (const EOMUserError&) {
    throw;
  } catch (const std::exception& e) {
    RaiseOMError<EOMUserError>(e.what());
  }
}

bool CheckedType(int type) {
  return type == kElementSelectionType || type == kFileType || type == kImageType || type == kGroupType;
}

void CheckProperty(TBaseElement* element, TProperty* property) {
  const int type = GetPropertyType(property, element);
  std::string value;
  if (type == kElementSelectionType || type == kFileType || type == kImageType)
    GetPropertyValueAndType(property, element, value);
  if (!value.empty()) {
    if (type == kElementSelectionType) {
      std::string restr = property->GetAttr("restr");
      if (restr.empty()) {
        TPropDesc desc;
        TPropNode(nullptr, dmUndecided, property, element).GetDescriptor(desc);
        restr = desc.Restr;
      }
      const std::unique_ptr<TElementSelection> selected = SelectElementsByPath(element, restr, false);
      bool found = false;
      if (selected)
        for (const TSelectedElement& s : *selected) found = found || s.Name == value;
      if (!found)
        GetEventHandler()->AddEvent(Format("Selected element \"%s\" is missing. Element: \"%s\", Property: \"%s\"",
                                           value, ElementPathText(element), property->GetDottedName()),
                                    3);
    } else if (type == kFileType || type == kImageType) {
      CheckFileProperty(element, property, type, value);
    }
  }
  // The image is made also without a background picture, and variant groups carry no value.
  if ((type == kImageType || type == kGroupType) && BuildRunning() && element->GetElementType() == kGraphicTextKind)
    GenerateGraphicTextImage(element, property, type);
}

void CheckElementResourcesNow(TBaseElement* element) {
  if (!element) return;
  const std::string partype = element->GetAttr("partype");
  if (!partype.empty()) {
    const TBaseElement* parent = ParentElement(element);
    if (!parent || !TypeListsIntersect(GetAttributeChain(parent, "elmtype"), partype))
      GetEventHandler()->AddEvent(Format("Element \"%s\" can only be placed in containers with type \"%s\".",
                                         ElementPathText(element), partype),
                                  3);
  }
  if (BuildRunning() && element->GetElementType() == kRichTextKind) {
    RegisterRichTextResources(element);
    return;
  }
  // Straight over the model: the walk's iteration over the element stays where it is.
  // Every property of the page passes here; only a few types look at the value.
  // Most have the type of their definition, known without asking more; the
  // others have their type settled by the check.
  bool exports = false;
  ForEachElementProperty(element, [element, &exports](TProperty* property) {
    exports = exports || (property->Attributes().Count() > 0 && IsExportedProperty(property));
    if (const int fixed = DefinitionFixedType(property); fixed < 0 || CheckedType(fixed))
      CheckProperty(element, property);
  });
  if (!exports) RecordCheckedWithoutExports(element);
}

}  // namespace

// --- settings and services ------------------------------------------------------------------

TLinkSettings& LinkSettings() {
  static TLinkSettings settings;
  return settings;
}

void SetServiceExtension(const std::string& extension) {
  LinkSettings().ServiceExtension = extension.empty() ? std::string("doms") : extension;
  VarPool().SetVariable("s:actionServiceExtension", LinkSettings().ServiceExtension, '0');
}

std::string DisplayPage() {
  return "display." + LinkSettings().ServiceExtension;
}

void SetLinkServiceHooks(TLinkServiceHooks hooks) {
  Services() = std::move(hooks);
}

const TLinkServiceHooks& LinkServiceHooks() {
  return Services();
}

std::string GetWebApplicationName() {
  if (const auto& get = Services().GetWebApplicationName) return get();
  const TPathProject* project = PathOrganizerExists() ? PathOrganizer().Project() : nullptr;
  return project ? project->GetProjectName() : std::string();
}

void InstallLinkServices() {
  SetResourceLinkHooks({ResolveResourceUrlNow, CheckElementResourcesNow, RewriteServletUrlsNow});
}

// --- links --------------------------------------------------------------------------------

std::string GetElementLinkUrl() {
  const TPropGroupReader href("href", nullptr);
  const std::string value = href.GetProp("value");
  if (value.empty()) return {};
  if (value == "#") return "#";
  std::string linkFile = CompiledPageFile();
  // Links written in a template resolve from the template.
  if (const TProperty* property = href.Member("value")) {
    const std::string file = property->GetFilePath();
    const std::string extension = LowerCase(ExtractFileExt(file));
    if (extension == ".qxpa" || extension == ".qxst") linkFile = file;
  }
  std::string link = value;
  if (const size_t up = linkFile.rfind("..\\"); up != std::string::npos && StartsWithText(link, "\\")) {
    std::string rest = linkFile.substr(up + 3);
    const std::string app = PathAppendBackslash(BackslashesForSlashes(GetWebApplicationName()));
    if (!app.empty() && StartsWithText(LowerCase(rest), LowerCase(app))) rest.erase(0, app.size());
    if (StartsWithText(rest, "Site1\\")) {
      link = "display.doms?pg=/" + link.substr(1);
      linkFile = "\\x.qxpa";
    }
  }
  if (CompileSettings().PageGenerationMode > 1 && Has(linkFile, "\\_."))
    linkFile = PathStripBackslash(ExtractFilePath(linkFile));
  LinkSettings().LinkPageFile = linkFile;
  THrefRec record{link, href.GetProp("site"), href.GetProp("type"), LinkTargetName(href.GetProp("target")),
                  CurrentSiteOfElement()};
  return TextToXml(ExpandHrefRec(record), true, false);
}

std::string ExpandHrefRec(THrefRec& record) {
  record.Site = record.CurrentSite;
  std::string out = Trim(record.Value);
  if (out.empty()) return {};
  bool found = false;
  for (size_t from = 0;;) {
    const size_t at = out.find("$pg(", from);
    if (at == std::string::npos) break;
    found = true;
    const size_t argument = at + 4;
    const int close = FindDelimiterOutsideNesting(out, static_cast<int>(argument) + 1, ')');
    if (close == 0) break;
    const size_t end = static_cast<size_t>(close) - 1;
    std::string url = BuildLinkUrl(out.substr(argument, end - argument));
    if (ContainsMacroCall(out)) url = XmlBlankEntitiesAndAmpToText(url);
    out.replace(at, end + 1 - at, url);
    from = at + url.size();
  }
  if (!found && !Has(out, "javascript:")) out = BuildLinkUrl(out);
  return out;
}

namespace {

// A link to a file or an address.
std::string OtherReferenceUrl(std::string out) {
  if ((CompileSettings().HtmlMode || XSLPrinter().GenerateHtml()) && !Has(out, ":") && !HoldsDisplayPage(out))
    out = PathToFileUrl(MakeRelativeUrl(LinkSettings().LinkPageFile, BackslashesForSlashes(out)));
  else if (StartsWithText(out, "\\"))
    out = SubAppUrlPrefix() + out.substr(1);
  return PathToUrl(out);
}

std::string BuildLinkUrlText(const std::string& link) {
  std::string out = link;
  if (StartsWithText(link, "#")) return out;
  const TCompileSettings& cs = CompileSettings();
  if (cs.UseClientFramework && FindDelimiterOutsideNesting(link, 1, '\\') > 0) {
    if (const int q = FindDelimiterOutsideNesting(link, 1, '?'); q > 0) {
      const std::string page = link.substr(0, static_cast<size_t>(q) - 1);
      if (!Has(page, ".")) out = "display.doms?pg=" + page + "&" + link.substr(static_cast<size_t>(q));
    } else if (!Has(link, ".")) {
      out = "display.doms?pg=" + link;
    }
  }
  out = RewriteServletUrls(out);
  bool changed = false;
  if (BuildRunning() && IsServletUrl(out)) {
    if (StartsWithText(out, "DP?"))
      out = StaticRootPrefix() + DisplayPage() + out.substr(2);
    else if (StartsWithDisplayPage(out))
      out = StaticRootPrefix() + out;
    out = QualifyPgParameters(out, changed);
  }
  if (BuildRunning() && !changed) RegisterLinkDependency(link, link);

  // A leading "/" names a page from the site's root and keeps the link a page name.
  if (Has(out, "?") || out.find('/', 1) != std::string::npos || ContainsMacroCall(out)) {
    if (const size_t q = out.find('?'); q != std::string::npos)
      out = SlashesForBackslashes(out.substr(0, q)) + out.substr(q);
    return OtherReferenceUrl(out);
  }
  if (!ExtractFileExt(ReplaceAllText(out, "..", "")).empty()) return OtherReferenceUrl(out);

  // A page name.
  std::string page = SlashesForBackslashes(out), bookmark;
  if (const size_t hash = page.find('#'); hash != std::string::npos) {
    bookmark = "#" + ReplaceAllText(page.substr(hash + 1), " ", "_");
    page.erase(hash);
  }
  const std::string site = CurrentSiteOfElement();
  if (BuildRunning() && !cs.UseClientFramework) {
    const std::string file = StartsWithText(page, "/") ? ":\\" + site + BackslashesForSlashes(page) + ".html" + bookmark
                                                       : page + ".html" + bookmark;
    return OtherReferenceUrl(PathToFileUrl(MakeRelativeUrl(LinkSettings().LinkPageFile, file)));
  }
  if (BuildRunning()) {
    if (StartsWithText(page, "/")) {
      page = "/" + SubAppUrlPrefix() + page.substr(1);
    } else {
      // A page of the site's root folder has no folder to name.
      const std::string folder = LinkPageFolder();
      page = SubAppUrlPrefix() + (folder.empty() ? std::string() : folder + "/") + page;
    }
    return Format("%sdisplay.%s?pg=%s%s%s", StaticRootPrefix(), LinkSettings().ServiceExtension, page,
                  NormalRandomParameters() ? "&_rand=" : "", bookmark);
  }
  if (StartsWithText(page, "/"))
    return PathToFileUrl(GetPreviewFolder() + site + BackslashesForSlashes(page) + ".html") + bookmark;
  const bool up = CompileSettings().BuildGenerationMode != 2 && CompiledPageIsVariant();
  return (up ? "../" : "") + page + ".html" + bookmark;
}

// The position after the first "pg=" at or after From, when it stands as a parameter.
size_t FindPgParameterFrom(const std::string& url, size_t from) {
  const size_t at = url.find("pg=", from);
  if (at == std::string::npos || at == 0) return std::string::npos;
  return std::string_view("?&$'").find(url[at - 1]) == std::string_view::npos ? std::string::npos : at + 3;
}

}  // namespace

std::string BuildLinkUrl(const std::string& link) {
  std::string out = BuildLinkUrlText(link);
  if (EmitterSettings().RandomParameters == 3) out = ReplaceAllText(out, "&_rand=", "");
  return out;
}

std::string QualifyPgParameters(const std::string& url, bool& changed) {
  changed = false;
  std::string out = url;
  const bool localized = Has(url, "&loc=");
  for (size_t from = 0;;) {
    const size_t at = FindPgParameterFrom(out, from);
    if (at == std::string::npos) break;
    changed = true;
    const size_t end = out.find_first_of("&'", at);
    const std::string name = out.substr(at, end == std::string::npos ? std::string::npos : end - at);
    from = at + name.size();
    if (ContainsMacroCall(name) || localized || IsIntegerText(name)) continue;
    std::string page = name, prefix;
    if (StartsWithText(name, "\\")) {
      page.erase(0, 1);
      prefix = "/" + SubAppUrlPrefix();
    } else if (!StartsWithText(name, "/")) {
      prefix = "/" + SubAppUrlPrefix() + LinkPageFolder();
    }
    RegisterLinkDependency(name, url);
    if (!prefix.empty() && prefix.back() != '/') prefix += '/';
    out.replace(at, name.size(), prefix + page);
    from = at + prefix.size() + page.size();
  }
  return out;
}

int FindPgParameter(const std::string& url) {
  const size_t at = FindPgParameterFrom(url, 0);
  return at == std::string::npos ? 0 : static_cast<int>(at) + 1;
}

bool IsServletUrl(const std::string& url) {
  return StartsWithDisplayPage(url) || StartsWithText(url, "DP?") || StartsWithText(url, "DP$");
}

int OutputFolderDepth() {
  // The output stem is "\" + sub-application folder + page path, and a
  // language variant's own folder after that: one level per further "\".
  const std::string& stem = XSLPrinter().OutputStem();
  const auto separators = std::count(stem.begin(), stem.end(), '\\');
  return separators > 0 ? static_cast<int>(separators) - 1 : 0;
}

std::string StaticRootPrefix() {
  if (!CompileSettings().HtmlMode) return {};
  std::string prefix;
  for (int i = OutputFolderDepth(); i > 0; --i) prefix += "../";
  return prefix;
}

std::string LinkPageFolder() {
  return PageFolderKey(LinkSettings().LinkPageFile, true);
}

std::string PageFolderKey(const std::string& path, bool siteRelative) {
  std::string p = siteRelative ? ToSiteRelativePath(path) : path;
  p.erase(p.size() - ExtractFileExt(p).size());
  if (const size_t variant = p.find("\\_."); variant != std::string::npos) p.erase(variant);
  p = ExtractFilePath(p);
  if (!siteRelative) return p;
  if (CompileSettings().PageGenerationMode > 1) {
    p.erase(p.size() - ExtractFileExt(p).size());
    p = Trim(p);
  }
  return SlashesForBackslashes(PathStripBackslash(p));
}

void RegisterLinkDependency(const std::string& target, const std::string& value) {
  AddDependencyRecord(kLinkRecord, target + "<--" + ElementPathName(CompileSettings().CurrentElement), &value);
}

std::string LinkTargetName(const std::string& target) {
  const std::string t = LowerCase(target);
  if (t == "default") return {};
  if (t == "same frame") return "_self";
  if (t == "whole page") return "_top";
  if (t == "new window") return "_blank";
  if (t == "parent frame") return "_parent";
  return target;
}

// --- configuration references ---------------------------------------------------------------

std::string MakeContextUrl(const std::string& path) {
  if (path.empty() || StartsWithText(path, "/")) return path;
  std::string url = "/" + SlashesForBackslashes(path);
  const std::string& context = SubAppUrlPrefix();
  if (!context.empty() && !StartsWithText(url.substr(1), context)) url.insert(1, context);
  return url;
}

std::string AccessControlXml(const std::string& spec) {
  if (Trim(spec).empty()) return {};
  if (Has(spec, "<accessControl ")) return spec;
  std::string domain, rest = spec;
  if (const size_t colon = spec.find(':'); colon != std::string::npos) {
    domain = spec.substr(0, colon);
    rest = spec.substr(colon + 1);
  }
  std::string checkpoint, login, failure;
  SplitAtFirst(rest, ",", checkpoint, login);
  const std::string pages = login;
  SplitAtFirst(pages, ",", login, failure);
  const auto attribute = [](const char* name, const std::string& value) {
    return std::string(" ") + name + "=\"" + value + "\"";
  };
  std::string xml = "<accessControl";
  if (!domain.empty()) xml += attribute("securityDomain", domain);
  xml += attribute("checkPoint", checkpoint);
  if (!login.empty()) xml += attribute("loginPage", MakeContextUrl(login));
  if (!failure.empty()) xml += attribute("failurePage", MakeContextUrl(failure));
  return xml + " />";
}

// --- resources ------------------------------------------------------------------------------

std::string ResolveResourceUrlFrom(const std::string& base, const std::string& value, bool pageRelative) {
  const TCompileSettings& cs = CompileSettings();
  std::string v = value;
  std::string probe = v;
  if (cs.XslMode)
    if (const int macro = FirstMacroPos(v); macro > 0) probe = v.substr(0, static_cast<size_t>(macro) - 1);
  if (probe.find('/') == std::string::npos)
    v = ResolveLanguageVariants(v, [&](const std::string& file) { return ReferencedFileExists(base, file); });

  if (!BuildRunning()) return PathToFileUrl(ResolveNotationPathFrom(base, v, false));
  const TXSLCompiler& compiler = XSLCompiler();
  if (compiler.HasSourcePrefix()) return compiler.SourcePrefix() + PathToUrl("\\" + ResolveRelativeTo(base, v));
  if (cs.HtmlMode || XSLPrinter().GenerateHtml() || pageRelative) return PathToUrl(MakeRelativeUrl(base, v));
  return PathToUrl(ResolveRelativeTo(base, v));
}

std::string MakeRelativeUrl(const std::string& base, const std::string& path) {
  if (Has(path, "://")) return path;
  std::string site = ResolveRelativeTo(base, path);
  if (StartsWithText(site, ":")) site.erase(0, 1);
  if (!StartsWithText(site, "\\")) site = "\\" + site;
  return ExtractRelativePath(XSLPrinter().OutputStem(), site);
}

void RegisterResourceFile(const std::string& file, const std::string& sourcePrefix, const std::string& targetPrefix,
                          TProperty* property) {
  if (!property || HasIgnoringCase(file, "sys\\quillon\\ROOT")) return;
  const bool languageDependent = Has(file, "%%");
  if (languageDependent && CompileSettings().AddTranslationChars) return;
  const std::string prefix = BackslashesForSlashes(sourcePrefix);
  const std::string v = ResolveLanguageVariants(
      file, [&](const std::string& f) { return LocationExists(ResourceLocation(property, prefix, f)); });
  const std::string source = ResolveNotationPath(NormalizePath(ResourceLocation(property, prefix, v)), false);
  if (HasIgnoringCase(source, "sys\\quillon\\ROOT")) return;

  // Names read from files must not reach outside the project, the library or the web application.
  const TPathOrganizer& organizer = PathOrganizer();
  const std::string webApp = organizer.GetWebAppDir();
  const bool sourceInside =
      IsPathInside(source, organizer.ProjectDir()) || IsPathInside(source, organizer.GetLibraryDir());
  std::string target = targetPrefix.empty() ? std::string() : PathAppendBackslash(targetPrefix) + v;
  const bool targetInside = target.empty() || webApp.empty() || IsPathInside(webApp + target, webApp);
  if (!sourceInside || !targetInside) {
    GetEventHandler()->AddEvent(Format("The file \"%s\" lies outside the project and library folders or its target "
                                       "outside the web application; it is not copied.",
                                       ToDisplayPath(source)),
                                3);
    return;
  }

  const auto& add = Services().AddCopyFile;
  if (!add) return;
  TCopyItem* item = nullptr;
  if (targetPrefix.empty()) {
    item = add(source, "", "");
  } else {
    const std::string folder = IsAbsolutePrefix(prefix)
                                   ? ResolveNotationPath(PathAppendBackslash(prefix), false)
                                   : ResolveNotationPath(ExtractFilePath(property->GetFilePath()), false) +
                                         (prefix.empty() ? std::string() : PathAppendBackslash(prefix));
    item = add(v, folder, PathAppendBackslash(targetPrefix));
  }
  if (!item) return;
  const std::string name = CompiledPageFile() + ":" + ElementPathText(CompileSettings().CurrentElement);
  item->AddName(name);
  AddDependencyRecord(kCopiedFile, item->Target + "<--" + name, &source);
}

void RegisterRichTextResources(TBaseElement* element) {
  const auto& collect = Services().CollectRichTextImages;
  if (!element || !collect) return;
  TProperty* context = element->SubProperties().Find("xmlvalue");
  if (!context) context = element;
  for (const std::string& picture : collect(element)) {
    const std::string file = VarPool().ExpandText(picture, context);
    if (ContainsMacroCall(file) || Has(file, "/") || Has(file, "?")) continue;
    RegisterResourceFile(file, "", "", context);
  }
}

bool PrecondHolds(TProperty* property) {
  const std::string precondition = property ? property->GetAttr("precond") : std::string();
  if (precondition.empty()) return true;
  return EvalBooleanExpression(&VarPool(), precondition, property);
}

bool HasWildcard(const std::string& text) {
  return text.find_first_of("*?") != std::string::npos;
}

}  // namespace qx
