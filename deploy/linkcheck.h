#pragma once
// The references of the built pages as a browser follows them: every href
// and src of a page output, resolved from the URL the page is served at (a
// static page at its own place in the application, a page stylesheet through
// the display service at the application's root), and checked against what
// the built application answers. The build's broken-link check reports the
// ones that lead nowhere.

#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

namespace qx {

// Where a page output (relative to the web application, "\" or "/") is
// served, as a path inside the application with "/": a stylesheet through
// "display." + ServiceExtension at the root, any other page at its own place.
std::string ServedPathOf(const std::string& output, const std::string& serviceExtension);

// The href and src values of a page's markup in document order, character
// references read. Comments, the contents of scripts and styles, the
// attributes of stylesheet instructions (an include names a file of the
// server, not of the browser) and values computed when the page is rendered
// ("{...}") are left out.
std::vector<std::string> PageReferences(std::string_view text);

// The files the run time never sends (its filter's rule): the build's lists
// and dependency file "@.*", its working files "~*", the stylesheets the
// server applies ("*.xsl", a failed one "*~inerror"), and everything below
// WEB-INF and META-INF. Path inside the application, with "/".
bool IsInternalFile(const std::string& path);

struct TPageReference {
  enum TKind {
    Unchecked,  // an address elsewhere, the page itself, or computed when served
    File,       // Path: a file inside the application
    Folder,     // Path: a folder, empty for the root; "/" ends it otherwise
    Page,       // Path: the page the display service is asked for
    Broken,     // leads nowhere whatever the build holds: above the root, or the display service elsewhere
  };
  TKind Kind = Unchecked;
  std::string Path;
};

// The reference as a browser resolves it from the page served at ServedPath.
TPageReference ResolvePageReference(const std::string& servedPath, const std::string& reference,
                                    const std::string& serviceExtension);

// ResolvePageReference for one check of many pages: a reference resolves
// alike from every page served in the same folder (a query alone, from the
// same page), so the menus and styles that every page of a site shares are
// resolved once.
class TPageReferenceResolver {
public:
  explicit TPageReferenceResolver(std::string serviceExtension) : serviceExtension_(std::move(serviceExtension)) {}
  const TPageReference& Resolve(const std::string& servedPath, const std::string& reference);

private:
  std::string serviceExtension_;
  std::unordered_map<std::string, TPageReference> resolved_;
};

// Whether the built application answers it; FileExists is asked about paths
// inside the application with "/". The root always answers (its welcome
// file or the site's default page); another folder answers with its own.
bool PageReferenceAnswers(const TPageReference& reference, const std::function<bool(const std::string&)>& fileExists);

}  // namespace qx
