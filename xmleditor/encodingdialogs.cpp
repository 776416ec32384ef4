/*
 * Builds a Qt file dialog from the public fields, runs it and writes the user's choices back into
 * those fields. Execute first sets the standard options, then adds the labelled list unless the
 * plain style is asked for, then replaces captions, and finally runs the dialog. The save variant
 * differs only through IsSaveDialog, which Execute asks once at its start. A replaceable runner,
 * shared by the whole process, can stand in for the modal loop.
 */
#include "xmleditor/encodingdialogs.h"

#include <QApplication>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolTip>

#include "foundation/gui/filedialogs.h"
#include "foundation/nativepath.h"
#include "foundation/qtstring.h"

namespace qx {

const char* const EncodingChoiceNames[5] = {"ANSI", "Utf-8", "Utf-8 without BOM", "Unicode", "Unicode big endian"};

namespace {

// An empty function means the dialog's own exec(). Being a local static, it is constructed on
// first use, whatever the order of static initialisation.
TFileDialogExec& Exec() {
  static TFileDialogExec exec;
  return exec;
}

// Looks the button up by the object name Qt gives its own widgets, so the result can be null and
// the caller tests it.
QPushButton* AcceptButton(QFileDialog& dialog) {
  auto* box = dialog.findChild<QDialogButtonBox*>("buttonBox");
  if (!box) return nullptr;
  QPushButton* button = box->button(QDialogButtonBox::Open);
  return button ? button : box->button(QDialogButtonBox::Save);
}

void Replace(QFileDialog& dialog, QFileDialog::DialogLabel label, const std::string& text) {
  if (!text.empty()) dialog.setLabelText(label, ToQString(text));
}

}  // namespace

bool TAmbrelOpenDialog::Execute(QWidget* owner) {
  const bool save = IsSaveDialog();
  QFileDialog dialog(owner ? owner : QApplication::activeWindow());
  dialog.setObjectName(save ? "AmbrelSaveDialog" : "AmbrelOpenDialog");
  // Qt's own dialog, which takes the list below its controls.
  dialog.setOption(QFileDialog::DontUseNativeDialog);
  // The sense is reversed: Qt asks before overwriting unless told not to.
  dialog.setOption(QFileDialog::DontConfirmOverwrite, !(Options & ofOverwritePrompt));
  dialog.setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
  dialog.setFileMode(!save && (Options & ofFileMustExist) ? QFileDialog::ExistingFile : QFileDialog::AnyFile);
  if (!Title.empty()) dialog.setWindowTitle(ToQString(Title));
  if (const QStringList filters = FileDialogNameFilters(Filter); !filters.isEmpty()) dialog.setNameFilters(filters);
  dialog.setDefaultSuffix(ToQString(DefaultExt));
  if (!InitialDir.empty()) dialog.setDirectory(ToQString(ToNativePath(InitialDir)));
  if (!FileName.empty()) dialog.selectFile(ToQString(ToNativePath(FileName)));
  if (!ShowPlacesBar)
    if (auto* sidebar = dialog.findChild<QWidget*>("sidebar")) sidebar->hide();

  if (!(Options & ofOldStyleDialog)) {
    auto* combo = new QComboBox(&dialog);
    combo->setObjectName("ItemsCombo");
    combo->addItems(ComboItems);
    // An index outside the list selects nothing: with five items, 7 becomes -1. The field itself
    // keeps its value, because the change handler is connected only further down.
    combo->setCurrentIndex(ComboItemIndex >= 0 && ComboItemIndex < combo->count() ? ComboItemIndex : -1);
    auto* label = new QLabel(ToQString(LabelCaption), &dialog);
    label->setObjectName("ComboLabel");
    label->setBuddy(combo);
    // Under the file-type row, in its columns.
    if (auto* grid = qobject_cast<QGridLayout*>(dialog.layout())) {
      // Taken before anything is added, since adding the label raises the row count and the list
      // would land one row lower.
      const int row = grid->rowCount();
      grid->addWidget(label, row, 0);
      grid->addWidget(combo, row, 1);
    }
    label->setVisible(PanelVisible);
    combo->setVisible(PanelVisible);
    QObject::connect(combo, &QComboBox::currentIndexChanged, &dialog, [this](int index) { ComboItemIndex = index; });
  }

  Replace(dialog, QFileDialog::Accept, Captions.OKText);
  Replace(dialog, QFileDialog::Reject, Captions.CancelText);
  Replace(dialog, QFileDialog::LookIn, Captions.DriveText);
  Replace(dialog, QFileDialog::FileName, Captions.FileNameText);
  Replace(dialog, QFileDialog::FileType, Captions.FileTypeText);
  if (save) {
    // The dialog is the connection's context object, so the handler, which refers to a local
    // variable, cannot run after the dialog is gone.
    QObject::connect(&dialog, &QFileDialog::directoryEntered, &dialog, [this, &dialog] {
      auto* name = dialog.findChild<QLineEdit*>("fileNameEdit");
      const std::string& text = name && !name->text().isEmpty() ? Captions.SaveText : Captions.OKText;
      if (text.empty()) return;
      if (QPushButton* ok = AcceptButton(dialog)) ok->setText(ToQString(text));
    });
  }

  FitFileDialogColumns(dialog);
  const int result = Exec() ? Exec()(dialog) : dialog.exec();
  QToolTip::hideText();
  // A cancelled dialog leaves FileName as it was.
  if (result != QDialog::Accepted) return false;
  const QStringList chosen = dialog.selectedFiles();
  if (chosen.isEmpty()) return false;
  FileName = FromNativePath(FromQString(chosen.front()));
  return true;
}

TFileDialogExec SetFileDialogExec(TFileDialogExec exec) {
  // The old runner is handed back so that a caller can put it in place again afterwards.
  TFileDialogExec previous = std::move(Exec());
  Exec() = std::move(exec);
  return previous;
}

}  // namespace qx
