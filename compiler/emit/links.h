#pragma once
// Links, page URLs and resource references of the elements.
//
// A preview opens pages from the preview folder through file URLs; a build
// runs them in the servlet container, where pages are asked for through the
// display servlet: "display." + service extension + "?pg=" + page, with
// "&_rand=" against caching unless the project turns it off. Links to pages
// become one or the other; file references become URLs relative to the page
// or to the web root. In a build the references are also recorded: what must
// be copied into the web application and what each page depends on.
//
// ResolveResourceUrl, CheckElementResources and RewriteServletUrls are called
// through compiler/emit/support.h, where tests can put fakes in their place;
// InstallLinkServices installs the ones here. The resource check runs for
// every element before it is emitted and reports references to files and
// elements that do not exist.
//
// Compile state: one compile at a time on the GUI thread; nothing is locked.

#include <functional>
#include <string>
#include <vector>

#include "compiler/emit/support.h"

namespace qx {

class TBaseElement;
class TCopyItem;
class TEPropRoot;
class TProperty;

// Per build (outside one, the defaults).
struct TLinkSettings {
  // The deployment's "service-extension".
  std::string ServiceExtension = "doms";
  // The page file relative links are resolved from; the compiler sets the
  // page's own file at the start of each page, the link emitters a template's.
  std::string LinkPageFile;
  // The project's "wizardProject".
  bool WizardProject = false;
};
TLinkSettings& LinkSettings();
// Sets the extension and publishes it as "s:actionServiceExtension".
void SetServiceExtension(const std::string& extension);
// "display." + the service extension.
std::string DisplayPage();

// What the links need of the main window, the build and the image generator;
// the layers that own them install these. Empty members: the web application
// name is empty, nothing is put on the copy list, graphic-text images are not
// generated here, rich texts list no pictures.
struct TLinkServiceHooks {
  // The name of the web application being built.
  std::function<std::string()> GetWebApplicationName;
  // The build's copy list: a resolved source file, or a file relative to
  // SourceFolder copied under TargetPrefix. Nil when nothing was added.
  std::function<TCopyItem*(const std::string& file, const std::string& sourceFolder, const std::string& targetPrefix)>
      AddCopyFile;
  // Graphic text: the image file name of the element (Group empty) or of one
  // of its variant groups; whether the file must be made again; making it.
  std::function<std::string(TBaseElement* element, const std::string& group)> ImageFileName;
  std::function<bool(TBaseElement* element, const std::string& file, const std::string& group)> NeedsRegeneration;
  std::function<bool(TBaseElement* element, const std::string& file, const std::string& group)> GenerateImage;
  // The picture files a rich-text element refers to.
  std::function<std::vector<std::string>(TBaseElement* element)> CollectRichTextImages;
  // A row of the build's progress list (3 done, 7 failed).
  std::function<void(const std::string& text, int level)> AddBuildProgressRow;
};
void SetLinkServiceHooks(TLinkServiceHooks hooks);
// The installed hooks, so that a layer can replace its own and keep the others.
const TLinkServiceHooks& LinkServiceHooks();
std::string GetWebApplicationName();

// --- links --------------------------------------------------------------------------

// A link as designed and where it points.
struct THrefRec {
  std::string Value;
  std::string Site;
  std::string Type;
  std::string Target;  // already mapped by LinkTargetName
  std::string CurrentSite;
};

// The URL of the current element's "href" property, as attribute text; "" for none.
std::string GetElementLinkUrl();
// Every $pg(...) call of the value made a URL; without one the whole value is a link.
std::string ExpandHrefRec(THrefRec& record);
std::string BuildLinkUrl(const std::string& link);
// Every "pg=" page name made absolute ("/" + context + page folder); Changed
// tells whether the URL held a page parameter.
std::string QualifyPgParameters(const std::string& url, bool& changed);
// 1-based position after the first "pg=" when "?", "&", "$" or "'" stands before it; else 0.
int FindPgParameter(const std::string& url);
bool IsServletUrl(const std::string& url);
// The folders between the page's output and the web root: the sub-application
// folder, the page's folders and a language variant's folder.
int OutputFolderDepth();
// "../" per folder from the page up to the web root in an HTML document; else empty.
std::string StaticRootPrefix();
std::string LinkPageFolder();
// The folder of a page path without its extension and variant folder; site
// relative with "/" separators and no trailing one when SiteRelative is set.
std::string PageFolderKey(const std::string& path, bool siteRelative);
void RegisterLinkDependency(const std::string& target, const std::string& value);
// "default", "same frame", "whole page", "new window", "parent frame" (any
// case) as HTML target names; anything else as it is.
std::string LinkTargetName(const std::string& target);

// --- configuration references --------------------------------------------------------

// A page reference made absolute under the sub-application context.
std::string MakeContextUrl(const std::string& path);
// "[domain:]checkpoint[,loginPage[,failurePage]]" as an accessControl element;
// a text holding one already is taken as it is.
std::string AccessControlXml(const std::string& spec);

// --- resources ---------------------------------------------------------------------

// ResolveResourceUrl(PropertyName, Value, Node): PropertyName ":file" names
// the base file itself, "*" the element's file.
// The URL of a file value referred from the file Base, as ResolveResourceUrl
// makes it; PageRelative asks for the page-relative form in a build (as an
// xsltemplate element needs it).
std::string ResolveResourceUrlFrom(const std::string& base, const std::string& value, bool pageRelative);
// Path resolved from Base, relative to the page being compiled; URLs with "://" stay.
std::string MakeRelativeUrl(const std::string& base, const std::string& path);
void RegisterResourceFile(const std::string& file, const std::string& sourcePrefix, const std::string& targetPrefix,
                          TProperty* property);
void RegisterRichTextResources(TBaseElement* element);
// The property's "precond" holds (an empty one always does).
bool PrecondHolds(TProperty* property);
bool HasWildcard(const std::string& text);

// Makes ResolveResourceUrl, CheckElementResources and RewriteServletUrls the real ones.
void InstallLinkServices();

}  // namespace qx
