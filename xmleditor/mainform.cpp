#include "xmleditor/mainform.h"

#include <QCloseEvent>
#include <QShowEvent>
#include <exception>

#include "xmleditor/commandline.h"
#include "xmleditor/editorutils.h"

namespace qx {

TMainXmlEditForm::TMainXmlEditForm(QStringList commandLine, QWidget* parent)
    : QMainWindow(parent), commandLine_(std::move(commandLine)) {
  setObjectName("MainXmlEditForm");
  setWindowTitle("Quillon Editor");
  resize(800, 600);
}

bool TMainXmlEditForm::OpenFileAt(const std::string& /*fileName*/, int /*line*/, int /*column*/) {
  // No document window exists yet to show a file in.
  return false;
}

void TMainXmlEditForm::OpenHandedOverFile(const std::string& fileName) {
  OpenFileAt(fileName, 0, 0);
  if (isMinimized())
    showNormal();
  else
    show();
  ForceForegroundWindow(this);
}

void TMainXmlEditForm::showEvent(QShowEvent* event) {
  QMainWindow::showEvent(event);
  if (commandLineDone_) return;
  commandLineDone_ = true;
  OpenCommandLineFile();
}

void TMainXmlEditForm::closeEvent(QCloseEvent* event) {
  closing_ = true;
  QMainWindow::closeEvent(event);
  closing_ = event->isAccepted();
}

void TMainXmlEditForm::OpenCommandLineFile() {
  try {
    if (const std::optional<TCommandLineFile> file = CommandLineFile(commandLine_))
      OpenFileAt(file->FileName, file->Line, file->Column);
  } catch (const std::exception& e) {
    qWarning("command-line file: %s", e.what());
  }
}

}  // namespace qx
