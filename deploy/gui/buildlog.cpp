/*
 * Splits the text log of the last build into rows and lists them in a stay-on-top window, coloured
 * by kind code. ShowLatestBuildLog finds the file and an owner window, the form's constructor
 * builds the controls, and LoadLog passes the decoded text to ParseBuildLog and makes one list
 * item per entry. The auto-close box shares its setting with the progress dialog.
 */
#include "deploy/gui/buildlog.h"

#include <QApplication>
#include <QCheckBox>
#include <QFile>
#include <QHeaderView>
#include <QMainWindow>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "deploy/gui/buildprogress.h"
#include "foundation/nativepath.h"
#include "foundation/pathorganizer.h"
#include "foundation/qtstring.h"
#include "foundation/settings.h"
#include "foundation/strutils.h"
#include "foundation/uiservices.h"
#include "foundation/xmltext.h"

namespace qx {

// Fields are cut by position, not by searching for colons: "01:-1:Page failed" gives Image 1,
// KindCode "-1" and Text "Page failed". A line of four to six characters still makes an entry,
// with empty text.
std::vector<TBuildLogLine> ParseBuildLog(const std::string& text) {
  std::vector<TBuildLogLine> lines;
  size_t start = 0;
  while (start < text.size()) {
    size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    std::string line = text.substr(start, end - start);
    if (!line.empty() && line.back() == '\r') line.pop_back();
    // After a last line without a line feed this lies past the end of the text, which ends the
    // loop.
    start = end + 1;
    if (line.size() <= 3) continue;
    TBuildLogLine entry;
    int image = -1;
    entry.Image = TryReadInteger(line.substr(0, 2), image) ? image : -1;
    entry.KindCode = line.substr(3, 2);
    entry.Text = line.size() > 6 ? line.substr(6, 260) : std::string();
    lines.push_back(entry);
  }
  return lines;
}

TBuildLogForm::TBuildLogForm(const std::string& logFile, QWidget* parent) : QDialog(parent), logFile_(logFile) {
  setWindowTitle("Build Log");
  setWindowFlag(Qt::WindowStaysOnTopHint);
  // The form deletes itself on closing, so it must be created with new and not be used through a
  // kept pointer afterwards.
  setAttribute(Qt::WA_DeleteOnClose);
  resize(640, 420);
  auto* layout = new QVBoxLayout(this);
  ListView = new QTreeWidget(this);
  ListView->setColumnCount(2);
  ListView->setHeaderHidden(true);
  ListView->setColumnHidden(1, true);
  ListView->setRootIsDecorated(false);
  layout->addWidget(ListView);
  AutoClose = new QCheckBox("Close the dialog when build ends successfully", this);
  AutoClose->setChecked(ReadIniBool("Build", "AutoCloseBuildProgressDialog", false));
  connect(AutoClose, &QCheckBox::clicked, this, [this] { AutoCloseClick(); });
  layout->addWidget(AutoClose);
  LoadLog();
}

// Clears before opening, so an unreadable file leaves an empty list.
void TBuildLogForm::LoadLog() {
  ListView->clear();
  QFile file(ToQString(ToNativePath(logFile_)));
  if (!file.open(QIODevice::ReadOnly)) return;
  const QByteArray bytes = file.readAll();
  for (const TBuildLogLine& line : ParseBuildLog(EightBitToUtf8(std::string(bytes.constData(), bytes.size())))) {
    auto* item = new QTreeWidgetItem(ListView, {ToQString(line.Text), ToQString(line.KindCode)});
    item->setData(0, Qt::UserRole, line.Image);
    const QColor color = BuildRowColor(line.KindCode, false);
    if (color.isValid()) item->setForeground(0, color);
  }
}

void TBuildLogForm::AutoCloseClick() {
  WriteIniBool("Build", "AutoCloseBuildProgressDialog", AutoClose->isChecked());
}

std::string LatestBuildLogFile() {
  return PathOrganizer().ProjectDir() + "latestBuild.log";
}

TBuildLogForm* ShowLatestBuildLog() {
  const std::string file = LatestBuildLogFile();
  // Without a project folder the name would be a bare relative one, looked up in the current
  // directory.
  if (PathOrganizer().ProjectDir().empty() || !QFile::exists(ToQString(ToNativePath(file)))) {
    ShowMessage("Project has not been built yet.");
    return nullptr;
  }
  // Owned by the main window, so that it goes with the program even when left open.
  QWidget* owner = nullptr;
  for (QWidget* top : QApplication::topLevelWidgets())
    if (qobject_cast<QMainWindow*>(top)) {
      owner = top;
      break;
    }
  auto* form = new TBuildLogForm(file, owner);
  form->show();
  return form;
}

}  // namespace qx
