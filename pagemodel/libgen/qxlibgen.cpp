// qxlibgen: writes the element library's "cpn" folder (the standard
// definitions, the ready components, their icons and the view directives)
// below the library folder named on the command line:
//   qxlibgen <library folder>
// Files in the folder that it does not write are named on standard error and
// make it end with status 1; it deletes nothing.
#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <algorithm>
#include <iostream>

#include "foundation/nativepath.h"
#include "foundation/qtstring.h"
#include "foundation/uiservices.h"
#include "model/builtindefs.h"
#include "model/page.h"
#include "pagemodel/libgen/shippedlibrary.h"

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  if (argc != 2) {
    std::cerr << "usage: qxlibgen <library folder>\n";
    return 2;
  }
  qx::SetUIServices(std::make_unique<qx::LoggingUIServices>());
  const QString native = QDir(QString::fromLocal8Bit(argv[1])).absolutePath();
  std::vector<std::string> written;
  try {
    qx::InstallPageElementFactory();
    qx::BuildBaseDefinitions();
    qx::LoadElementTypeDefinitions();
    written = qx::WriteShippedLibrary(qx::FromNativePath(native.toStdString()));
  } catch (const std::exception& e) {
    std::cerr << "qxlibgen: " << e.what() << '\n';
    return 1;
  }
  int strays = 0;
  const QDir cpn(native + "/cpn");
  QDirIterator it(cpn.path(), QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
  while (it.hasNext()) {
    const std::string rel = cpn.relativeFilePath(it.next()).toStdString();
    if (std::find(written.begin(), written.end(), rel) != written.end()) continue;
    std::cerr << "qxlibgen: not written by the generator: " << rel << '\n';
    ++strays;
  }
  std::cout << "qxlibgen: " << written.size() << " files written to " << cpn.path().toStdString() << '\n';
  return strays ? 1 : 0;
}
