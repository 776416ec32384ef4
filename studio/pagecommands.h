#pragma once
// The main window's page commands over the project controller and the page
// windows: new pages (named in place in the explorer), opening pages in page
// windows, save, save as, clone, close and close all, remove and delete, new
// language variants, the template new pages start from, exclusion from the
// build, generation preconditions, building one page, the work status, the
// read-only mark of project files, and the preview of the active page.

#include <QObject>
#include <functional>
#include <string>

class QWidget;

namespace qx {

class TEPage;
class TInputForm;
class TMainForm;
class TNewLanguageForm;
class TPageForm;
class TProjectHandler;
class TProjectSite;
class TSiteCommands;

class TPageCommands : public QObject {
public:
  TPageCommands(TMainForm* form, TSiteCommands* sites);
  ~TPageCommands() override;

  // --- pages and their windows ---
  // Parent is a site or a page, or none for the explorer's selection.
  TPageForm* NewPage(const std::string& name, TEPage* parent, bool overwrite);
  // "&New Page": a new page named in place in the explorer.
  void NewPageCommand();
  // The page's window, opened or brought up; none when it did not open.
  TPageForm* OpenPageWindow(TEPage* page);
  TPageForm* OpenSelectedPage();
  bool SaveActivePage();
  void SaveActivePageAs();
  void CloneSelectedPage();
  bool CloseActivePage();
  bool CloseAllPages();
  bool CanRemovePage(TEPage* page);
  void RemoveSelectedPage();
  void DeleteSelectedPage();
  void AddPageVariant();
  // The data-source page of the project's first site ("Common Definitions...").
  void OpenCommonDefinitions();
  // The window of the focused page node saves, or closes when it agrees.
  void SaveNodePage();
  void CloseNodePage();
  int CountPageWindows() const;
  bool AnyOpenPageModified() const;

  // --- templates ---
  std::string GetSelectedTemplate();
  void SetSelectedTemplate(const std::string& path);
  void SelectAsTemplate();
  void ToggleUseSelectedTemplate();
  void ToggleUseParentTemplate();

  // --- page settings ---
  // Shift held: the page's sub-pages follow; variants always do.
  void ToggleBuildInclusion(bool recursive);
  void EditGenerationPrecondition();
  void BuildSelectedPage();
  // 0 "Completed" .. 3 "Out of date".
  void SetSelectedPageStatus(int status);
  void ToggleReadOnly();
  // The active page in the browser of that index (0 internal, 1 the desktop's, n list entry n - 2).
  void PreviewActivePage(int browser);

  // --- what the commands show; tests put their own answers here ---
  std::function<bool(TNewLanguageForm& dialog)> RunNewLanguage;
  std::function<bool(TInputForm& dialog)> RunInput;
  // Whether Shift is held as the exclusion command starts.
  std::function<bool()> ShiftHeld;
  // The build of one page.
  std::function<void(TEPage* page)> BuildPage;

  TNewLanguageForm& NewLanguageForm();

  bool CreatingPage = false;
  bool ChangingPageState = false;
  const std::string& SelectedTemplate() const { return selectedTemplate_; }

private:
  TProjectHandler* controller() const;
  bool useParentTemplate() const;
  bool useSelectedTemplate() const;
  // "!parent" when the parent's own file (a site's template) exists.
  std::string parentTemplate(TEPage* parent) const;
  TPageForm* showExisting(TPageForm* window);
  void focusNodeForRename(TEPage* page);
  bool recreatePageFile(TEPage* page, const std::string& file);
  void refreshExplorer();

  TMainForm* form_;
  TSiteCommands* sites_;
  std::string selectedTemplate_;
  TNewLanguageForm* newLanguage_ = nullptr;  // a child of the main window
};

// Makes the commands of the main window and binds their actions.
TPageCommands* InstallPageCommands(TMainForm& form, TSiteCommands* sites);

}  // namespace qx
