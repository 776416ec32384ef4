/*
 * Runs the editor from start to exit. RunEditor first lets HandOverToRunningEditor decide whether
 * this process is needed at all, then sets up font and services, and only then builds the main
 * form. The instance object outlives the form and reaches it through two callbacks.
 */
#include "xmleditor/editormain.h"

#include <QApplication>
#include <QFont>
#include <exception>
#include <memory>

#include "foundation/gui/messagedlg.h"
#include "foundation/gui/winutils.h"
#include "foundation/qtstring.h"
#include "foundation/sysutils.h"
#include "foundation/uiservices.h"
#include "uikit/actionicons.h"
#include "xmleditor/commandline.h"
#include "xmleditor/editorutils.h"
#include "xmleditor/mainform.h"
#include "xmleditor/singleinstance.h"
#include "xmleditor/tools.h"

namespace qx {

std::string UIFontName = "Segoe UI";
int UIFontSize = 8;

// A code below 0 or above 7 counts as a newer system.
bool UsesClassicUIFont() {
  const int os = GetOSCode();
  return os >= 0 && os <= 7;
}

void ChooseUIFont() {
  UIFontName = UsesClassicUIFont() ? "Tahoma" : "Segoe UI";
  UIFontSize = 8;
}

bool HandOverToRunningEditor(TEditorInstance& instance, const QStringList& arguments) {
  instance.CreateInstanceMutex();
  instance.AcquirePrimaryAtom(false);
  // Both marks have been tried for by now. A later process whose arguments are no new-window
  // request still runs as an editor of its own.
  if (instance.HoldsMutex() || !IsNewWindowRequest(arguments)) return false;
  // Whether or not the running editor took the file, this process ends.
  try {
    instance.HandOver(HandOverCommandLine(arguments));
  } catch (const std::exception& e) {
    qWarning("hand-over: %s", e.what());
  }
  return true;
}

int RunEditor(QApplication& app) {
  // Finishing the instance on every way out gives up its marks and lets
  // another editor take over.
  TEditorInstance instance;
  const QStringList arguments = QApplication::arguments();
  if (HandOverToRunningEditor(instance, arguments)) return 0;

  // The font is set before the main form is built. A failure here is only logged.
  try {
    ChooseUIFont();
    QApplication::setFont(QFont(ToQString(UIFontName), UIFontSize));
  } catch (const std::exception& e) {
    qWarning("user-interface font: %s", e.what());
  }
  SetUIServices(std::make_unique<QtUIServices>());
  InstallIconTheme();
  InstallPaletteSystemColors();
  SetButtonHoverColor(EditorButtonHoverColor());

  TMainXmlEditForm mainForm(arguments);
  instance.IsClosing = [&mainForm] { return mainForm.Closing(); };
  instance.OnOpenFileInNewWindow = [&mainForm](const std::string& file) { mainForm.OpenHandedOverFile(file); };
  mainForm.show();
  const int code = app.exec();
  // The callbacks refer to mainForm, which is destroyed before instance, so they are cleared
  // first.
  instance.IsClosing = nullptr;
  instance.OnOpenFileInNewWindow = nullptr;
  // Changes made in the tool list reach the file now.
  SaveCommandList();
  instance.Finish();
  return code;
}

}  // namespace qx
