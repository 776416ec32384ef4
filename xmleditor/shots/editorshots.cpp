// Pictures of the editor as a user meets it, for the notes of a change: run
// under a virtual display with a window manager, it starts the real main
// window on an XML file and saves the whole screen, with the window's title
// bar, after each step: the file open, its tree view, a find in files and the
// options dialog.
//   xvfb-run -a sh -c 'twm & qx_xmleditor_shots file.xml folder prefix'

#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QFileDialog>
#include <QGuiApplication>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <cstdio>
#include <memory>

#include "foundation/gui/messagedlg.h"
#include "foundation/gui/winutils.h"
#include "foundation/qtstring.h"
#include "foundation/uiservices.h"
#include "xmleditor/editormain.h"
#include "xmleditor/editorutils.h"
#include "xmleditor/encodingdialogs.h"
#include "xmleditor/findreplaceform.h"
#include "xmleditor/mainform.h"
#include "xmleditor/optionsform.h"
#include "xmleditor/searchresultsform.h"

namespace {

void Settle(int ms) {
  QElapsedTimer timer;
  timer.start();
  while (timer.elapsed() < ms) QTest::qWait(50);
}

// The shown windows' captions are printed beside the picture's name: without
// a window manager the screen shows no title bars.
void Shot(const QString& folder, const QString& name) {
  const QString file = folder + "/" + name + ".png";
  if (!QGuiApplication::primaryScreen()->grabWindow(0).save(file))
    std::fprintf(stderr, "not saved: %s\n", qPrintable(file));
  std::printf("%s\n", qPrintable(file));
  for (const QWidget* window : QApplication::topLevelWidgets())
    if (window->isVisible()) std::printf("  caption: %s\n", qPrintable(window->windowTitle()));
  std::fflush(stdout);
}

}  // namespace

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  if (argc != 4) {
    std::fprintf(stderr, "usage: %s <xml file> <folder> <prefix>\n", argv[0]);
    return 2;
  }
  const QString file = QString::fromLocal8Bit(argv[1]), folder = QString::fromLocal8Bit(argv[2]);
  const QString prefix = QString::fromLocal8Bit(argv[3]);
  using namespace qx;
  ChooseUIFont();
  QApplication::setFont(QFont(ToQString(UIFontName), UIFontSize));
  SetUIServices(std::make_unique<QtUIServices>());
  InstallPaletteSystemColors();
  SetButtonHoverColor(EditorButtonHoverColor());

  TMainXmlEditForm form({"qxedit", file});
  form.resize(1100, 760);
  form.move(20, 20);
  form.show();
  Settle(2500);
  Shot(folder, prefix + "-1-text");

  form.ForwardToDocument(24);  // Tree View
  for (int i = 0; i < 600 && form.ActiveDocument() && form.ActiveDocument()->Parsing(); ++i) QTest::qWait(100);
  Settle(1500);
  Shot(folder, prefix + "-2-tree");
  form.ForwardToDocument(23);  // back to the text

  // Find in files for a word of the file, in the file's folder.
  form.ExecDialog = [](QDialog& dialog) {
    if (auto* find = dynamic_cast<TFindReplaceForm*>(&dialog)) find->SetFindText(u"item");
    return int(QDialog::Accepted);
  };
  form.ShowFindDialog(ftFindInFiles);
  for (int i = 0; i < 600 && form.SearchResults() && form.SearchResults()->StopButton()->isEnabled(); ++i)
    QTest::qWait(100);
  Settle(1500);
  Shot(folder, prefix + "-3-findinfiles");
  form.CloseSearchResults();

  // The options dialog, shown as it would be and photographed before it closes.
  form.ExecDialog = [&](QDialog& dialog) {
    // The page with the text's font, which shows the family really used.
    if (auto* options = dynamic_cast<TxOptionsForm*>(&dialog)) options->ShowPage(1);
    dialog.show();
    Settle(1500);
    Shot(folder, prefix + "-4-options");
    dialog.hide();
    return int(QDialog::Rejected);
  };
  form.ShowOptionsDialog();
  form.ExecDialog = nullptr;

  // The Save As dialog over the file's folder, with its columns.
  SetFileDialogExec([&](QFileDialog& dialog) {
    dialog.show();
    Settle(2000);
    Shot(folder, prefix + "-5-saveas");
    return int(QDialog::Rejected);
  });
  int encoding = 1;
  std::string chosen;
  if (TChildEditForm* document = form.ActiveDocument())
    form.ExecuteSaveAsDialog(document->GetDocumentName(), encoding, chosen);
  SetFileDialogExec(nullptr);
  return 0;
}
