/*
 * Shows fixed message boxes through QXMessageDlg: some only inform and carry an OK button, the
 * others ask a yes/no question and hand the answer back as a bool. File names pass through
 * ToDisplayPath first, so the reader sees the native form; the page name is shown as given.
 */
#include "foundation/messages.h"

#include "foundation/format.h"
#include "foundation/nativepath.h"
#include "foundation/uiservices.h"

namespace qx {

void ShowProjectNotSaved() {
  QXMessageDlg("Warning", "Project is not saved. Please save it first.", TMsgDlgType::mtWarning, mbOKOnly);
}

void ShowHtmlHelpNotInstalled() {
  QXMessageDlg("Information", "HTML Help is not installed.", TMsgDlgType::mtInformation, mbOKOnly);
}

void ShowHelpFileNotFound(const std::string& fileName) {
  QXMessageDlg("Information", Format("Help file \"%s\" not found.", ToDisplayPath(fileName)),
               TMsgDlgType::mtInformation, mbOKOnly);
}

bool AskUseExistingPage(const std::string& name) {
  const std::string text =
      Format("A page named \"%s\" already exsits on disk.Do you want to use it instead of creating a new one?", name) +
      "\n\nSelect \"No\" to create a new page by overwriting the existing one.";
  // Any result but mrYes gives false, which the caller must read as leave to overwrite the page on
  // disk.
  return QXMessageDlg("Confirm", text, TMsgDlgType::mtConfirmation, mbYesNo) == mrYes;
}

bool AskReplaceFile(const std::string& name) {
  return QXMessageDlg("Confirm", "\"" + ToDisplayPath(name) + "\" already exists.\nDo you want to replace it?",
                      TMsgDlgType::mtConfirmation, mbYesNo) == mrYes;
}

}  // namespace qx
