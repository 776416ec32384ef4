// qxedit, the stand-alone XML and text editor.
#include <QApplication>

#include "xmleditor/editormain.h"

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  QApplication::setApplicationVersion(QX_EDITOR_VERSION);
  return qx::RunEditor(app);
}
