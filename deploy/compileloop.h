#pragma once
// Which pages of the site a build compiles, and each page's compile: the site
// walk fills the preview list (one entry per page visit, marked when the page
// is stale), the page loop compiles the marked entries, and each page gets
// its output by kind: a configuration page's XML, a static HTML document, a
// dynamic page's stylesheet (with a test transform of its preview XML), or a
// stylesheet transformed into HTML at build time. Every input and output is
// recorded in the dependency tree so that the next build skips what did not
// change.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace qx {

class TBaseElement;
class TBuildRow;
class TEFolder;
class TEPage;
class TProjectSite;
class TProperty;

class TPWPage {
public:
  TEPage* Page = nullptr;
  std::string AltPagesList;
  bool Compile = false;
  TBuildRow* Row = nullptr;
  std::int64_t Date = 0;
  std::string Language;
  int LanguageMode = 0;
  std::string Reason;
};

class TBuildPreview {
public:
  TPWPage* AddPage(TEPage* page);
  int Count() const { return static_cast<int>(items_.size()); }
  int CountToCompile() const;
  TPWPage* Items(int index) const { return items_.at(static_cast<size_t>(index)).get(); }

private:
  std::vector<std::unique_ptr<TPWPage>> items_;
};

bool CollectSite(TProjectSite* site, TEPage* page);
bool CollectPage(TEPage* page, bool compile);
void CollectFolderFiles(TEFolder* folder, const std::string& prefix, const std::string& source,
                        const std::string& target);
bool RunPageLoop();
bool CompileOnePage(TPWPage& entry);

// The page's identity in the dependency tree: its file in project notation
// without extension ("_qxdp" after a data-source page's).
std::string PageKey(TEPage* page);
std::string PageOutputName(TEPage* page, bool genHtml);
bool PageShouldBuild(TEPage* page);
// The page the application's root answers with, as a web path without
// extension: the site's index page, else its first page with a page output
// the tree holds (configuration pages have none); empty when there is none.
std::string SiteDefaultPage(TProjectSite* site);
// Names it to the run time in sysinfo.xml ("s:defaultPage").
void RecordSiteDefaultPage(TProjectSite* site);

void DetectDynamicPage(TEPage* page);
void DetectDynamicElement(TBaseElement* element);
void DetectDynamicProperty(TProperty* property);
bool PageIsDynamic();

void WritePreviewPlaceholder(const std::string& file);
void WriteIndexRedirect(const std::string& file, const std::string& webPath);
void DumpEventLogRows();

}  // namespace qx
