#pragma once
// Questions about the project tree and its files that the page window, the
// explorer, the main window and the inspector ask: whether a node belongs to
// the open project, whether pages are open, how a page's file and folder
// names follow from its place in the tree, the pages of a site as a list, the
// server item types as lists, and whether a typed name is acceptable.

#include <functional>
#include <string>
#include <vector>

class QWidget;

namespace qx {

class TBaseElement;
class TEPage;
class TOMNode;
class TProject;
class TProjectSite;
class TProperty;

// --- membership ---

int IndexOfPageInSite(const TProjectSite* site, const TEPage* page);
// In the page list of the first site that holds it; -1 for sites and pages of no site.
int IndexOfTopLevelPage(const TProject* project, const TEPage* page);
bool SiteContainsPage(TProjectSite* site, TEPage* page);
bool IsProjectNode(TProject* project, TOMNode* node);
bool ElementListContains(const TBaseElement* container, const TOMNode* element);
bool PageContainsNode(TEPage* page, const TOMNode* node);
bool ProjectContainsNode(TProject* project, const TOMNode* node);
bool IsSiteOfProject(const TProject* project, const TOMNode* node);

// --- page windows ---
// The page windows register themselves here; until they do no page is shown in a window.
struct TPageWindowRegistry {
  // The control is a page window's design surface, or lies on one, of a window not being destroyed.
  std::function<bool(QWidget* control)> IsOnOpenPageSurface;
  // The page window that shows the page; none when there is none.
  std::function<QWidget*(TEPage* page)> FindPageForm;
};
void SetPageWindowRegistry(TPageWindowRegistry registry);

bool IsOnOpenPageSurface(QWidget* control);
QWidget* FindPageFormOfNode(TEPage* page);
bool IsPageShownInWindow(TEPage* page);
// Loaded or shown, or a sub-page (at any depth) or a variant of a sub-page is.
bool IsPageOrSubPageOpen(TEPage* page);
bool SiteHasOpenPage(TProjectSite* site);

// --- paths (project notation) ---

std::string GetPageFileName(TEPage* page);
std::string GetNodeFolderPath(const TOMNode* node);
// The absolute folder beside the page's file where its sub-pages live.
std::string GetPageOwnFolder(TEPage* page);
// Page names up to the site, which gives its caption: "Shop\catalog\detail".
std::string GetPageCaptionPath(const TEPage* page);
// A file property without a drive: its absolute file; otherwise its raw value.
std::string GetPropertyFileValue(TProperty* property);

// Path lies inside the project folder of the path organizer; otherwise
// "An error occurred while <What> "<path>"." goes to the event log.
bool IsInsideProjectFolder(const std::string& path, const std::string& what);

// --- lists ---

// The site's pages that generate, depth first: "\Page1", "\Page1\Sub1".
void ListSitePages(const TOMNode* node, std::vector<std::string>& list);
// The same pages themselves, in the same order.
void ListSitePageModels(const TOMNode* node, std::vector<TBaseElement*>& pages);
void ListServerItemTypeCaptions(std::vector<std::string>& list);
void ListServerItemTypeNames(std::vector<std::string>& list);

// --- names ---

// False for an empty name (no message) and for a name with a forbidden first
// or inner character (Message says which).
bool ValidateElementName(const std::string& name, std::string& message);
// A letter or "_", then letters, digits, "_" and "-".
bool IsValidElementIdentifier(const std::string& name);

}  // namespace qx
