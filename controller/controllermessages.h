#pragma once
// The studio's fixed questions and notices about pages, sites, files and
// edits, one routine each, so that a question reads the same wherever it is
// asked. All go through the message dialog of the installed UI services.

#include <string>

class QWidget;

namespace qx {

class EQXSysException;

// The caption of boxes that name no subject of their own.
inline constexpr const char* kProductCaption = "Quillon Application Studio";

void ShowPageOpenWarning();
void ShowSiteOpenWarning();
bool ConfirmRemoveSite();
bool ConfirmRemovePageWithSubPages();
bool ConfirmDeletePageFile(const std::string& pageName);
// Owner may be none; the box is centred by the dialog itself.
bool ConfirmReplace(QWidget* owner, const std::string& fileName);
// Yes, No or Cancel as modal results.
int ConfirmSaveScript();
int ConfirmSaveCode();
int ConfirmSaveImageMap();
void ShowInvalidVariantName(const std::string& name);
int ConfirmSaveChanges(const std::string& name);
void ShowProjectLoadError(const std::string& fileName);
bool ConfirmRemoveMissingPage(const std::string& pageName);
void ShowMessageBox(const std::string& text, bool warning);
void ShowErrorBox(const std::string& text);
void ShowExceptionBox(const EQXSysException& e);
void ShowSearchNotFound(const std::string& searchText);
// Negative counts count as 0; nothing found shows ShowSearchNotFound instead.
void ShowReplaceSummary(const std::string& searchText, int found, int replaced);

// Called by the page window after insertions, drops and page openings; kept empty.
struct TInsertedElementInfo {
  int Kind = 0;
};
void AfterElementsInserted(const std::string& elementName, const TInsertedElementInfo& info);

}  // namespace qx
