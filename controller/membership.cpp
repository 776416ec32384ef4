/*
 * Answers questions about the project tree by walking it on demand: sites hold pages, pages hold
 * sub-pages, elements and, for designer pages, language variants. The membership tests compare
 * nodes by address and stop at the first match. File and folder names are built the other way,
 * climbing from a node through its owners. Window questions are passed to callbacks in one shared
 * registry, which has to be filled through SetPageWindowRegistry before they can find a window.
 * The list functions clear their output first, so a failed lookup leaves an empty list.
 */
#include "controller/membership.h"

#include <cstring>
#include <functional>

#include "foundation/eventlog.h"
#include "foundation/format.h"
#include "foundation/nativepath.h"
#include "foundation/pathfuncs.h"
#include "foundation/pathorganizer.h"
#include "foundation/projectutils.h"
#include "model/serveritemtypes.h"
#include "pagemodel/pageutils.h"
#include "pagemodel/project.h"
#include "pagemodel/sitepages.h"
#include "pagemodel/vpage.h"

namespace qx {

namespace {

TPageWindowRegistry& Registry() {
  // Built on first use, so registering works even from another unit's static initialisation.
  static TPageWindowRegistry r;
  return r;
}

// The language variants of a designer page that is not itself one; none otherwise.
TVAltPageList* VariantsOf(TEPage* page) {
  // A null page fails the cast and gives null, so callers can pass a failed cast straight in. A
  // variant also gives null, which keeps recursive walks from going from a variant into further
  // variants.
  auto* vpage = dynamic_cast<TVPage*>(page);
  if (!vpage || vpage->IsAlternatePage()) return nullptr;
  return &vpage->Alternates();
}

bool VariantListHolds(TEPage* page, const TOMNode* node) {
  TVAltPageList* variants = VariantsOf(page);
  return variants && node && variants->IndexOf(node) >= 0;
}

// Searches sub-pages at any depth. A variant is matched itself, but the pages below a variant are
// not visited.
bool PagesHold(TEPageList& pages, TEPage* page) {
  for (int i = 0; i < pages.Count(); ++i) {
    auto* p = dynamic_cast<TEPage*>(pages.GetItem(i));
    if (!p) continue;
    if (p == page || VariantListHolds(p, page) || PagesHold(p->SubPages(), page)) return true;
  }
  return false;
}

// False for null, which lets the loops that climb owners use this as their end condition.
bool IsPageOrSite(const TOMNode* node) {
  return node && (node->GetKind() == okPage || node->GetKind() == okSite);
}

// The node must not be null; callers test it with IsPageOrSite first.
std::string WithoutPageExt(const TOMNode* node) {
  const std::string ext = node->GetKind() == okSite ? ".qxsi" : ".qxpa";
  return ExtractNameWithoutExt(node->GetName(), ext);
}

// The generated pages below, depth first, each with its path ("\\Page1\\Sub1"); the sub-pages
// of a page that is not generated are visited all the same.
void VisitSitePages(TEPageList& pages, const std::string& parentPath,
                    const std::function<void(TEPage*, const std::string&)>& visit) {
  for (int i = 0; i < pages.Count(); ++i) {
    auto* page = dynamic_cast<TEPage*>(pages.GetItem(i));
    if (!page) continue;
    // The path grows even for a page that is not visited: below a non-generating Draft, a
    // generating Sub1 is reported as "\Draft\Sub1".
    const std::string path = parentPath + "\\" + page->GetName();
    if (page->GetGenerate()) visit(page, path);
    VisitSitePages(page->SubPages(), path, visit);
  }
}

// The node may be the site itself. Null, or a chain of owners without a site, gives null, and the
// list functions then return nothing.
TEPage* SiteHolding(const TOMNode* node) {
  const TOMNode* site = node;
  while (site && site->GetKind() != okSite) site = site->GetOwner();
  return dynamic_cast<TEPage*>(const_cast<TOMNode*>(site));
}

}  // namespace

// --- membership ---------------------------------------------------------------------------------

int IndexOfPageInSite(const TProjectSite* site, const TEPage* page) {
  if (!site || !page) return -1;
  return site->SubPages().IndexOf(page);
}

int IndexOfTopLevelPage(const TProject* project, const TEPage* page) {
  // Just the direct pages of each site are looked up, so a nested sub-page gives -1 although it
  // belongs to the project.
  if (!project || !page || page->GetKind() == okSite) return -1;
  for (int i = 0; i < project->Sites().Count(); ++i) {
    const int index = IndexOfPageInSite(project->Sites().GetItem(i), page);
    if (index >= 0) return index;
  }
  return -1;
}

// Covers the site template, its variants and the page tree, but not the data source page, which
// IsProjectNode tests separately. An exception during the walk counts as "not contained".
bool SiteContainsPage(TProjectSite* site, TEPage* page) {
  try {
    if (!site || !page || site->IsGoingAway() || page->IsGoingAway()) return false;
    TSiteTemplate* templ = site->GetSiteTemplate();
    if (templ && (templ == page || VariantListHolds(templ, page))) return true;
    return PagesHold(site->SubPages(), page);
  } catch (const std::exception&) {
    return false;
  }
}

// Accepts sites and pages; other kinds of node give false. The tests run from cheap to costly:
// top-level lists, then each site's special pages, then the full walk of every site.
bool IsProjectNode(TProject* project, TOMNode* node) {
  if (!project || !node || project->IsGoingAway()) return false;
  if (node->GetKind() == okSite) return project->Sites().IndexOf(node) >= 0 && !node->IsGoingAway();
  auto* page = dynamic_cast<TEPage*>(node);
  if (!page) return false;
  if (IndexOfTopLevelPage(project, page) >= 0) return true;
  for (int i = 0; i < project->Sites().Count(); ++i) {
    TProjectSite* site = project->Sites().GetItem(i);
    if (!site) continue;
    // A match here settles the answer without the deep walk: a special page that is going away no
    // longer counts as part of the project.
    if (page == site->GetSiteTemplate() || page == site->GetDataSourcePage()) return !page->IsGoingAway();
  }
  for (int i = 0; i < project->Sites().Count(); ++i)
    if (SiteContainsPage(project->Sites().GetItem(i), page)) return true;
  return false;
}

// Looks below the container at any depth but does not compare the container itself;
// PageContainsNode adds that test.
bool ElementListContains(const TBaseElement* container, const TOMNode* element) {
  if (!container || !element) return false;
  TElementList& children = container->Children();
  for (int i = 0; i < children.Count(); ++i) {
    auto* child = dynamic_cast<TBaseElement*>(children.GetItem(i));
    if (!child) continue;
    if (child == element) return true;
    if (child->Children().Count() > 0 && ElementListContains(child, element)) return true;
  }
  return false;
}

// Checks the page, its elements, its sub-pages and its variants, each with everything below it.
// Null gives false, so the results of failed casts need no test before the recursion.
bool PageContainsNode(TEPage* page, const TOMNode* node) {
  if (!page || !node) return false;
  if (page == node || ElementListContains(page, node)) return true;
  TEPageList& subPages = page->SubPages();
  for (int i = 0; i < subPages.Count(); ++i)
    if (PageContainsNode(dynamic_cast<TEPage*>(subPages.GetItem(i)), node)) return true;
  if (TVAltPageList* variants = VariantsOf(page))
    for (int i = 0; i < variants->Count(); ++i)
      if (PageContainsNode(dynamic_cast<TEPage*>(variants->GetItem(i)), node)) return true;
  return false;
}

bool ProjectContainsNode(TProject* project, const TOMNode* node) {
  if (!project || !node) return false;
  if (project == node) return true;
  // A page and its variants, each with everything below it.
  auto withVariants = [node](TEPage* page) {
    if (!page) return false;
    if (PageContainsNode(page, node)) return true;
    if (TVAltPageList* variants = VariantsOf(page))
      for (int i = 0; i < variants->Count(); ++i)
        if (PageContainsNode(dynamic_cast<TEPage*>(variants->GetItem(i)), node)) return true;
    return false;
  };
  for (int i = 0; i < project->Sites().Count(); ++i) {
    TProjectSite* site = project->Sites().GetItem(i);
    if (!site) continue;
    // Both special pages hang off the site outside SubPages(), so they must be searched
    // explicitly. Either may be null.
    if (withVariants(site->GetSiteTemplate()) || PageContainsNode(site->GetDataSourcePage(), node)) return true;
    for (int k = 0; k < site->SubPages().Count(); ++k)
      if (withVariants(dynamic_cast<TEPage*>(site->SubPages().GetItem(k)))) return true;
  }
  return false;
}

bool IsSiteOfProject(const TProject* project, const TOMNode* node) {
  return project && node && project->Sites().IndexOf(node) >= 0;
}

// --- page windows -------------------------------------------------------------------------------

void SetPageWindowRegistry(TPageWindowRegistry registry) {
  // Replaces both callbacks together; a default-constructed registry disconnects the page windows
  // again.
  Registry() = std::move(registry);
}

bool IsOnOpenPageSurface(QWidget* control) {
  // Calling an empty std::function throws, so the callback is tested before it is used.
  return control && Registry().IsOnOpenPageSurface && Registry().IsOnOpenPageSurface(control);
}

QWidget* FindPageFormOfNode(TEPage* page) {
  if (!page || !Registry().FindPageForm) return nullptr;
  return Registry().FindPageForm(page);
}

bool IsPageShownInWindow(TEPage* page) {
  return FindPageFormOfNode(page) != nullptr;
}

bool IsPageOrSubPageOpen(TEPage* page) {
  if (!page) return false;
  if (page->IsLoaded() || IsPageShownInWindow(page)) return true;
  TEPageList& subPages = page->SubPages();
  for (int i = 0; i < subPages.Count(); ++i) {
    auto* sub = dynamic_cast<TEPage*>(subPages.GetItem(i));
    if (IsPageOrSubPageOpen(sub)) return true;
    // A variant of a sub-page is tested for itself only, without descending into its own
    // sub-pages.
    if (TVAltPageList* variants = VariantsOf(sub))
      for (int k = 0; k < variants->Count(); ++k) {
        auto* variant = dynamic_cast<TEPage*>(variants->GetItem(k));
        if (variant && (variant->IsLoaded() || IsPageShownInWindow(variant))) return true;
      }
  }
  return false;
}

bool SiteHasOpenPage(TProjectSite* site) {
  if (!site) return false;
  for (int i = 0; i < site->SubPages().Count(); ++i)
    if (IsPageOrSubPageOpen(dynamic_cast<TEPage*>(site->SubPages().GetItem(i)))) return true;
  return false;
}

// --- paths --------------------------------------------------------------------------------------

std::string GetPageFileName(TEPage* page) {
  // Example: page "detail" under "catalog" in site "Shop" starts as "detail", grows to
  // "catalog\detail" and "Shop\catalog\detail", and ends as ":\Shop\catalog\detail.qxpa". A site
  // yields ":\Shop.qxsi".
  if (!page) return "";
  if (dynamic_cast<TSiteTemplate*>(page) || dynamic_cast<TDataSourcePage*>(page)) return page->GetFileName();
  const bool site = page->GetKind() == okSite;
  const bool variant = page->IsAlternatePage();
  // A page outside the current project has no place to derive a path from, so its plain name is
  // returned, without ":\" or an added extension. Sites and variants skip this test.
  if (!site && !variant && !IsProjectNode(CurrentProject(), page)) return page->GetName();
  std::string path = ExtractNameWithoutExt(page->GetName(), ".qxpa");
  if (site) path = ExtractNameWithoutExt(page->GetName(), ".qxsi");
  // Must come before the owners are prepended, so that the mark lands on the file name and not on
  // the site: ":\Shop\catalog\_.detail.qxpa".
  if (variant) path = "_." + path;
  if (!site)
    for (TOMNode* parent = page->GetOwner(); IsPageOrSite(parent); parent = parent->GetOwner()) {
      path = WithoutPageExt(parent) + "\\" + path;
      if (parent->GetKind() == okSite) break;
    }
  return ":\\" + path + (site ? ".qxsi" : ".qxpa");
}

// Unlike GetPageFileName, this accepts any kind of node and adds no extension. Element "Box" on
// page "catalog" of site "Shop" gives ":\Shop\catalog\Box"; the project's own name is left out.
std::string GetNodeFolderPath(const TOMNode* node) {
  if (!node) return "";
  std::string path = node->GetName();
  for (const TOMNode* owner = node->GetOwner(); owner && owner->GetKind() != okProject; owner = owner->GetOwner())
    path = (IsPageOrSite(owner) ? WithoutPageExt(owner) : owner->GetName()) + "\\" + path;
  return ":\\" + path;
}

std::string GetPageOwnFolder(TEPage* page) {
  const std::string file = GetPageFileName(page);
  if (file.empty()) return "";
  // Turns ":\Shop\catalog.qxpa" into ":\Shop\catalog" before resolving it. The two parts are
  // joined without a separator, so the directory part has to end in one.
  return ResolveProjectPath(ExtractFilePath(file) + ExtractNameWithoutExt(file, ".qxpa"), false);
}

std::string GetPageCaptionPath(const TEPage* page) {
  std::string path;
  for (const TOMNode* node = page; IsPageOrSite(node); node = node->GetOwner()) {
    std::string part = node->GetName();
    // If the cast fails, the site's name stays in place of its caption.
    if (node->GetKind() == okSite)
      if (auto* site = dynamic_cast<const TProperty*>(node)) part = site->GetCaption();
    path = path.empty() ? part : part + "\\" + path;
    if (node->GetKind() == okSite) break;
  }
  return path;
}

bool IsInsideProjectFolder(const std::string& path, const std::string& what) {
  // An empty project folder counts as outside. Each failure writes an event, so call this when a
  // refusal should be reported, not as a silent probe.
  const std::string folder = PathOrganizer().ProjectDir();
  if (!folder.empty() && IsPathInside(path, folder)) return true;
  GetEventHandler()->AddEvent(Format("An error occurred while %s \"%s\".", what, ToDisplayPath(path)), 3);
  return false;
}

std::string GetPropertyFileValue(TProperty* property) {
  if (!property) return "";
  const std::string value = property->GetValue();
  // Values that are not files, and files that already carry a drive, are returned unchanged; the
  // rest are resolved relative to the property.
  if (!IsFileValueType(property->GetValueType()) || PathHasDrive(value)) return value;
  std::string fileName;
  PageUtils().GetPropertyFileName(property, fileName);
  return fileName;
}

// --- lists --------------------------------------------------------------------------------------

void ListSitePages(const TOMNode* node, std::vector<std::string>& list) {
  list.clear();
  if (TEPage* site = SiteHolding(node))
    VisitSitePages(site->SubPages(), "", [&list](TEPage*, const std::string& path) { list.push_back(path); });
}

// The vector borrows the pages and does not own them. Both list functions share one walk, so entry
// i here matches path i from ListSitePages as long as the tree is unchanged between the calls.
void ListSitePageModels(const TOMNode* node, std::vector<TBaseElement*>& pages) {
  pages.clear();
  if (TEPage* site = SiteHolding(node))
    VisitSitePages(site->SubPages(), "", [&pages](TEPage* page, const std::string&) { pages.push_back(page); });
}

void ListServerItemTypeCaptions(std::vector<std::string>& list) {
  list.clear();
  if (!CurrentProject()) return;
  TServerItemTypeList& types = ServerItemTypes();
  // Null entries are skipped, so a position in the result need not equal the index in
  // ServerItemTypes(). The name list skips the same way, which keeps captions and names paired.
  for (int i = 0; i < types.Count(); ++i)
    if (TServerItemType* type = types.GetItem(i)) list.push_back(type->Caption());
}

void ListServerItemTypeNames(std::vector<std::string>& list) {
  list.clear();
  if (!CurrentProject()) return;
  TServerItemTypeList& types = ServerItemTypes();
  for (int i = 0; i < types.Count(); ++i)
    if (TServerItemType* type = types.GetItem(i)) list.push_back(type->Name());
}

// --- names --------------------------------------------------------------------------------------

bool ValidateElementName(const std::string& name, std::string& message) {
  static const char kBadFirst[] = " -:.0123456789";
  static const char kBadAny[] = " ?<>[]{}()$@\"=*&/\\!'^+%~;,|`";
  message.clear();
  // Has to precede the strchr test: name[0] of an empty string is the terminator, which strchr
  // also finds, and an empty name would then produce a message.
  if (name.empty()) return false;
  if (std::strchr(kBadFirst, name[0])) {
    message = Format("A name can not start with the following characters: %s", kBadFirst);
    return false;
  }
  // Digits, "-", ":" and "." are barred at the start only: "menu-2" passes, "2menu" fails above
  // and "menu 2" fails here on the space.
  if (name.find_first_of(kBadAny) != std::string::npos) {
    message = Format("A name cannot contain the following characters: %s ", kBadAny);
    return false;
  }
  return true;
}

// Stricter than ValidateElementName: "a.b" passes there but not here.
bool IsValidElementIdentifier(const std::string& name) {
  // Explicit ASCII ranges keep the result independent of the locale and reject the bytes of
  // accented UTF-8 letters.
  auto letter = [](char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_'; };
  if (name.empty() || !letter(name[0])) return false;
  for (char c : name)
    if (!letter(c) && c != '-' && !(c >= '0' && c <= '9')) return false;
  return true;
}

}  // namespace qx
