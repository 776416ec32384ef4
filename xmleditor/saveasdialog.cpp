/*
 * Builds and runs the editor's save dialog, or hands the request to an installed runner instead. A
 * TSaveAsRequest carries values both ways: it fills the dialog, and only an accepted dialog writes
 * the file name and encoding index back.
 */
#include "xmleditor/saveasdialog.h"

#include <QComboBox>
#include <QFileDialog>
#include <QGridLayout>
#include <QLabel>

#include "foundation/gui/filedialogs.h"
#include "foundation/nativepath.h"
#include "foundation/qtstring.h"

namespace qx {

// An index into this list is the EncodingIndex of a request, so the order must stay, and its
// length is repeated in the range check of ShowDialog.
const char* const EncodingChoiceNames[5] = {"ANSI", "Utf-8", "Utf-8 without BOM", "Unicode", "Unicode big endian"};

namespace {

// A function-local static is built on first use, so a runner can be installed at any time; it
// starts empty.
TSaveAsDialogRunner& Runner() {
  static TSaveAsDialogRunner runner;
  return runner;
}

bool ShowDialog(QWidget* owner, TSaveAsRequest& request) {
  QFileDialog dialog(owner);
  // Qt's own dialog has a widget layout that the encoding row can join; a native one would offer
  // none.
  dialog.setOption(QFileDialog::DontUseNativeDialog);
  dialog.setAcceptMode(QFileDialog::AcceptSave);
  dialog.setFileMode(QFileDialog::AnyFile);
  dialog.setWindowTitle(ToQString(request.Title));
  dialog.setNameFilters(FileDialogNameFilters(request.Filter));
  dialog.setDefaultSuffix(ToQString(request.DefaultExt));
  if (!request.InitialDir.empty()) dialog.setDirectory(ToQString(ToNativePath(request.InitialDir)));
  dialog.selectFile(ToQString(request.FileName));

  auto* encoding = new QComboBox(&dialog);
  for (const char* name : EncodingChoiceNames) encoding->addItem(name);
  // An index outside 0 to 4, such as -1 or 5, selects row 0, ANSI.
  encoding->setCurrentIndex(request.EncodingIndex >= 0 && request.EncodingIndex < 5 ? request.EncodingIndex : 0);
  auto* label = new QLabel("&Encoding:", &dialog);
  label->setBuddy(encoding);
  if (auto* grid = qobject_cast<QGridLayout*>(dialog.layout())) {
    const int row = grid->rowCount();
    grid->addWidget(label, row, 0);
    grid->addWidget(encoding, row, 1);
  }

  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return false;
  // The proposed bare name is replaced by the full path, turned back from native form.
  request.FileName = FromNativePath(FromQString(dialog.selectedFiles().front()));
  request.EncodingIndex = encoding->currentIndex();
  return true;
}

}  // namespace

bool RunSaveAsDialog(QWidget* owner, TSaveAsRequest& request) {
  return Runner() ? Runner()(owner, request) : ShowDialog(owner, request);
}

TSaveAsDialogRunner SetSaveAsDialogRunner(TSaveAsDialogRunner runner) {
  // The old runner is moved out before the new one takes its slot, so a caller can put it back
  // later.
  TSaveAsDialogRunner previous = std::move(Runner());
  Runner() = std::move(runner);
  return previous;
}

}  // namespace qx
