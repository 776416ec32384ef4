/*
 * Shows fixed questions and notices in a message box and hands the answer back. Yes/No questions
 * go through YesNo and come back as a bool, while the questions about unsaved changes have a third
 * answer, Cancel, and return the modal result itself. The routines ask or tell and do nothing
 * else: removing, deleting, replacing or saving is left to the caller.
 */
#include "controller/controllermessages.h"

#include <algorithm>

#include "foundation/format.h"
#include "foundation/nativepath.h"
#include "foundation/sysexception.h"
#include "foundation/uiservices.h"

namespace qx {

namespace {

int Box(const char* caption, const std::string& text, TMsgDlgType kind, TMsgDlgButtons buttons) {
  return QXMessageDlg(caption, text, kind, buttons);
}

// Anything other than mrYes counts as a refusal, so the caller goes ahead on an explicit Yes
// alone.
bool YesNo(const char* caption, const std::string& text) {
  return Box(caption, text, TMsgDlgType::mtConfirmation, mbYesNo) == mrYes;
}

}  // namespace

void ShowPageOpenWarning() {
  Box("Warning", "Page is open or has open sub-page(s).\rClose them before removing the page.", TMsgDlgType::mtWarning,
      mbOKOnly);
}

void ShowSiteOpenWarning() {
  Box("Warning", "Site has open page(s).\rClose them before removing the site.", TMsgDlgType::mtWarning, mbOKOnly);
}

// The text promises that the files stay on disk and that the site can be inserted again, so what
// the caller does on Yes must keep to that.
bool ConfirmRemoveSite() {
  return YesNo("Confirm",
               "Are you sure you want to remove site?\r\rNote:\rThis will only remove the site from project. It will "
               "not be deleted from the disk. \rIf you want, later you can insert it back to project.");
}

bool ConfirmRemovePageWithSubPages() {
  return YesNo("Confirm",
               "Page contains sub-pages. If you remove it, contained sub-pages will also be removed from "
               "project.\rAre you sure you want to remove it?");
}

// Here, unlike in the removal questions above, Yes stands for the loss of the file itself.
bool ConfirmDeletePageFile(const std::string& pageName) {
  return YesNo("Confirm",
               Format("Page \"%s\" will also be deleted from disk. Are you sure you want to delete this file "
                      "permanently?",
                      pageName));
}

// The owner is accepted but not used. ToDisplayPath serves the text alone; the caller's file name
// is unchanged.
bool ConfirmReplace(QWidget*, const std::string& fileName) {
  return YesNo("Confirm", Format("\"%s\" already exists.\rDo you want to replace it?", ToDisplayPath(fileName)));
}

// Tell all three answers apart: testing for mrYes alone would treat Cancel like No and lose the
// edits that the user wanted to go on with.
int ConfirmSaveScript() {
  return Box("Confirmation", "Script has been modified.\r\rDo you want to save the changes?",
             TMsgDlgType::mtConfirmation, mbYesNoCancel);
}

int ConfirmSaveCode() {
  return Box("Confirmation", "Code has been modified.\r\rDo you want to save the changes?", TMsgDlgType::mtConfirmation,
             mbYesNoCancel);
}

int ConfirmSaveImageMap() {
  return Box("Confirmation", "Image-map has been modified.\r\rDo you want to save the changes?",
             TMsgDlgType::mtConfirmation, mbYesNoCancel);
}

void ShowInvalidVariantName(const std::string& name) {
  Box("Information", Format("'%s' is not a valid page variant name.", name), TMsgDlgType::mtInformation, mbOKOnly);
}

// The same three answers as for scripts, code and image maps, for a subject that the caller names.
int ConfirmSaveChanges(const std::string& name) {
  return Box("Confirmation", Format("\"%s\" has been modified.\r\rDo you want to save the changes?", name),
             TMsgDlgType::mtConfirmation, mbYesNoCancel);
}

void ShowProjectLoadError(const std::string& fileName) {
  Box("Error", Format("Error loading project: \"%s\".", ToDisplayPath(fileName)), TMsgDlgType::mtCustom, mbOKOnly);
}

// The caption says "Error", yet this is a question: Yes means dropping the project's entry for a
// page whose file is already gone.
bool ConfirmRemoveMissingPage(const std::string& pageName) {
  return YesNo("Error", Format("Page \"%s\" does not have a matching file on disk.\rDo you want to remove it from "
                               "the project?",
                               pageName));
}

void ShowMessageBox(const std::string& text, bool warning) {
  Box(kProductCaption, text, warning ? TMsgDlgType::mtWarning : TMsgDlgType::mtInformation, mbOKOnly);
}

void ShowErrorBox(const std::string& text) {
  Box(kProductCaption, text, TMsgDlgType::mtError, mbOKOnly);
}

void ShowExceptionBox(const EQXSysException& e) {
  Box(kProductCaption, e.what(), TMsgDlgType::mtError, mbOKOnly);
}

void ShowSearchNotFound(const std::string& searchText) {
  Box("Information", Format("Search string \"%s\" not found.", searchText), TMsgDlgType::mtInformation, mbOKOnly);
}

// The counts are evened out before they are shown: found 3 and replaced 5 is reported as 3 of 3,
// and found -1 becomes 0 and leads to the not-found notice, whatever replaced says.
void ShowReplaceSummary(const std::string& searchText, int found, int replaced) {
  found = std::max(found, 0);
  replaced = std::max(replaced, 0);
  if (found == 0) {
    ShowSearchNotFound(searchText);
    return;
  }
  Box("Information",
      Format("Found \"%d\" occurence of search string \"%s\" and replaced \"%d\" of them.", found, searchText,
             std::min(found, replaced)),
      TMsgDlgType::mtInformation, mbOKOnly);
}

void AfterElementsInserted(const std::string&, const TInsertedElementInfo&) {}

}  // namespace qx
