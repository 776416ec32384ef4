#pragma once
// The definition of a wizard element, read from its element file in the
// library, and the deployment of what the wizard needs on the local server
// (its required items) into the server's ROOT application, incrementally.
// The page-model layer reads it through its TWizardFile view.

#include <memory>
#include <string>
#include <vector>

#include "pagemodel/wizard.h"

namespace qx {

struct TReqItem {
  std::string Name;  // a name, or file masks separated by "|"
  std::string SourcePrefix;
  std::string TargetPrefix;
};

class TWizardDefinitionFile : public TWizardFile {
public:
  // Reads the file (an absolute studio path); a missing or broken file leaves the fields empty.
  explicit TWizardDefinitionFile(const std::string& fileName);

  std::string PageType() const override { return pageType_; }
  std::string WidthText() const override { return width_; }
  std::string HeightText() const override { return height_; }
  // 10 for every copied ".jar", 1 for every other copied file.
  int DeployRequiredItems() override { return Deploy(); }
  int Deploy();

  const std::string& FileName() const { return fileName_; }
  // The path after the library folder with a leading "\"; the path itself outside the library.
  const std::string& LibraryName() const { return libraryName_; }
  const std::string& Wizard() const { return wizard_; }
  // None when the file has no qx:reqitems.
  const std::vector<TReqItem>* RequiredItems() const { return items_.get(); }

private:
  void AddMaskTasks(const TReqItem& item, const std::string& name);
  void AddMaskTasksOf(const std::string& sourceDir, const std::string& targetPrefix,
                      const std::vector<std::string>& masks);
  void AddPlainTask(const TReqItem& item);
  int ApplyCopyList();

  std::string fileName_;
  std::string libraryName_;
  std::string pageType_;
  std::string wizard_;
  std::string width_;
  std::string height_;
  std::unique_ptr<std::vector<TReqItem>> items_;
  class TDepItem* wizardItem_ = nullptr;
};

// The s: build variables a wizard's copies may need: the service extension
// and the active configuration's build parameters.
void SetWizardBuildVariables();

// Makes the element loader read wizard definitions through TWizardDefinitionFile.
void InstallWizardDefinitionReader();

}  // namespace qx
