#pragma once
// The two special pages every site owns besides its ordinary pages: the site
// template (".qxst"), which the top-level pages are based on, and the
// data-source page (".qxdp"), always compiled as a configuration page. Both
// are designer pages in everything else; they are named after the site, lie
// in the folder named after the site file, and their name and file cannot be
// set.

#include <string>

#include "pagemodel/vpage.h"

namespace qx {

class TProjectSite;

class TSiteTemplate : public TVPage {
  QX_OM_NODE_CLASS(TSiteTemplate)
  explicit TSiteTemplate(TOMNode* site = nullptr);

  // The site's name; empty when the owner is not a site.
  const std::string& GetName() const override;
  void SetName(const std::string&) override {}
  // The site file's base name + ".qxst" in the folder named after the site file.
  std::string GetFileName() const override;
  void SetFileName(const std::string&) override {}
  // The owner when it is a site.
  TBaseElement* GetSite() const override;
  void SetSite(TBaseElement*) override {}
  // Always without a variant name.
  void LoadFromFile(const std::string& fileName, const std::string& variantName) override;
  bool IsNameLocked() const override { return true; }

protected:
  void ApplyPageRole() override;
};

class TDataSourcePage : public TVPage {
  QX_OM_NODE_CLASS(TDataSourcePage)
  explicit TDataSourcePage(TOMNode* site = nullptr);

  // Always empty.
  const std::string& GetName() const override;
  void SetName(const std::string&) override {}
  // The site file's base name + ".qxdp" in the folder named after the site file.
  std::string GetFileName() const override;
  void SetFileName(const std::string&) override {}
  TBaseElement* GetSite() const override;
  void SetSite(TBaseElement*) override {}
  void LoadFromFile(const std::string& fileName, const std::string& variantName) override;
  bool IsNameLocked() const override { return true; }

protected:
  void ApplyPageRole() override;
};

// The file of a site's template or data-source page: Extension ".qxst" or
// ".qxdp" after the site file's base name, in the folder named after the
// site file; empty for no site.
std::string SpecialPageFileName(const TProjectSite* site, const std::string& extension);

}  // namespace qx
