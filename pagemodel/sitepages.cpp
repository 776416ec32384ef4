/*
 * Places a site's template and data-source page under their site and derives their names and files
 * from it. The owner is looked up on every call, so nothing has to be updated when the site is
 * renamed. Each class sets its role flag on construction, around loading and in ApplyPageRole.
 */
#include "pagemodel/sitepages.h"

#include "foundation/pathfuncs.h"
#include "foundation/strutils.h"
#include "pagemodel/project.h"

namespace qx {

namespace {

TProjectSite* OwningSite(const TOMNode* page) {
  return dynamic_cast<TProjectSite*>(page->GetOwner());
}

// Held by the site itself, like a page directly under it.
void PlaceUnderSite(TVPage* page, TOMNode* owner) {
  TBaseElement* site = AsElement(owner);
  if (!dynamic_cast<TProjectSite*>(site)) return;
  // Set through the base class and the model page, since SetSite does nothing in these two
  // classes.
  page->TVPage::SetPage(site);
  if (TEPage* model = page->GetModelPage()) model->SetSite(site);
}

}  // namespace

// The listed file name wins over the site's own. "Site1.qxsi" becomes ":\Site1.qxsi", its stem is
// ":\Site1", and with ".qxst" the result is ":\Site1\Site1.qxst".
std::string SpecialPageFileName(const TProjectSite* site, const std::string& extension) {
  if (!site) return std::string();
  std::string siteFile = site->GetListedFileName().empty() ? site->GetFileName() : site->GetListedFileName();
  if (!PathHasDrive(siteFile) && !StartsWithText(siteFile, ":\\")) siteFile = ":\\" + siteFile;
  const std::string stem = siteFile.substr(0, siteFile.size() - ExtractFileExt(siteFile).size());
  return PathAppendBackslash(stem) + ExtractFileName(stem) + extension;
}

// --- site template -------------------------------------------------------------------------------

TSiteTemplate::TSiteTemplate(TOMNode* site) : TVPage(site) {
  PlaceUnderSite(this, site);
  SetSiteTemplate(true);
}

const std::string& TSiteTemplate::GetName() const {
  // The function returns a reference, so the empty name needs static storage.
  static const std::string none;
  const TProjectSite* site = OwningSite(this);
  return site ? site->GetName() : none;
}

std::string TSiteTemplate::GetFileName() const {
  return SpecialPageFileName(OwningSite(this), ".qxst");
}

TBaseElement* TSiteTemplate::GetSite() const {
  return OwningSite(this);
}

void TSiteTemplate::LoadFromFile(const std::string& fileName, const std::string&) {
  SetSiteTemplate(true);
  TVPage::LoadFromFile(fileName, std::string());
  // Set again so that the page ends as a template whatever the load did to the flag.
  SetSiteTemplate(true);
}

void TSiteTemplate::ApplyPageRole() {
  SetSiteTemplate(true);
}

// --- data-source page ----------------------------------------------------------------------------

TDataSourcePage::TDataSourcePage(TOMNode* site) : TVPage(site) {
  PlaceUnderSite(this, site);
  SetDataSourcePage(true);
}

const std::string& TDataSourcePage::GetName() const {
  static const std::string none;
  return none;
}

std::string TDataSourcePage::GetFileName() const {
  return SpecialPageFileName(OwningSite(this), ".qxdp");
}

TBaseElement* TDataSourcePage::GetSite() const {
  return OwningSite(this);
}

void TDataSourcePage::LoadFromFile(const std::string& fileName, const std::string&) {
  // The role is in place during the load and is restored after it.
  SetDataSourcePage(true);
  TVPage::LoadFromFile(fileName, std::string());
  SetDataSourcePage(true);
}

void TDataSourcePage::ApplyPageRole() {
  SetDataSourcePage(true);
}

}  // namespace qx
