// The editor's picture for its help page: the real main window on a file of
// the sample project, offscreen, saved as a PNG beside the help pages. The
// studio's picture program (qx_help_shots) cannot link the editor, so it is a
// program of its own:
//   out/xmleditor/qx_help_editor_shot [folder]
// The folder defaults to the repository's help/img.

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTest>
#include <cstdio>

#include "foundation/gui/messagedlg.h"
#include "foundation/gui/windowpicture.h"
#include "foundation/gui/winutils.h"
#include "foundation/qtstring.h"
#include "foundation/uiservices.h"
#include "xmleditor/editormain.h"
#include "xmleditor/editorutils.h"
#include "xmleditor/mainform.h"

int main(int argc, char** argv) {
  // A fresh user, so that no settings of the one who runs it show.
  const QString home = QDir::tempPath() + "/qx-help-editor-user";
  QDir(home).removeRecursively();
  if (!QDir().mkpath(home)) return 1;
  qputenv("HOME", home.toUtf8());
  qputenv("XDG_CONFIG_HOME", (home + "/.config").toUtf8());
  QDir().mkpath(home + "/runtime");
  QFile::setPermissions(home + "/runtime", QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
  qputenv("XDG_RUNTIME_DIR", (home + "/runtime").toUtf8());
  if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");

  QApplication app(argc, argv);
  using namespace qx;
  const QStringList args = QApplication::arguments().mid(1);
  const QString folder = args.isEmpty() ? QStringLiteral(QX_SOURCE_ROOT "/help/img") : args.front();
  QDir().mkpath(folder);
  ChooseUIFont();
  QApplication::setFont(QFont(ToQString(UIFontName), UIFontSize));
  SetUIServices(std::make_unique<QtUIServices>());
  InstallPaletteSystemColors();
  SetButtonHoverColor(EditorButtonHoverColor());

  // A copy, so that the caption shows no folder of the checkout.
  const QString file = home + "/shop/catalog.xml";
  QDir().mkpath(home + "/shop");
  if (!QFile::copy(QStringLiteral(QX_SOURCE_ROOT "/samples/shop/Shop/catalog.xml"), file)) return 1;
  int status = 0;
  {
    TMainXmlEditForm form({"qxedit", file});
    form.resize(900, 560);
    form.show();
    (void)QTest::qWaitForWindowExposed(&form);
    QTest::qWait(1500);
    const QString out = folder + "/xmleditor.png";
    const QImage picture = FramedWindowPicture(&form);
    if (picture.save(out, "PNG", 0)) {
      std::printf("%s %dx%d\n", qPrintable(out), picture.width(), picture.height());
    } else {
      std::fprintf(stderr, "not saved: %s\n", qPrintable(out));
      status = 1;
    }
  }
  QDir(home).removeRecursively();
  return status;
}
