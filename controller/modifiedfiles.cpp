/*
 * Shows a list of changed files in a single reusable form and supplies the controller's hooks that
 * need widgets. The first request runs the form modally; a request arriving while it is visible
 * refreshes its text and brings it forward instead. StandardControllerHost wires this form, a save
 * dialog and a timed event pump into the callbacks of a TControllerHost.
 */
#include "controller/modifiedfiles.h"

#include <QApplication>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFileDialog>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPointer>
#include <QScreen>

#include "controller/projecthandler.h"
#include "foundation/nativepath.h"
#include "foundation/qtstring.h"
#include "foundation/settings.h"
#include "uikit/controlsizer.h"
#include "uikit/possaver.h"

namespace qx {

namespace {

// Becomes null by itself when the form is destroyed, so the next request creates a new one.
QPointer<TModifiedFilesForm> g_modifiedFilesForm;

constexpr int kMargin = 8;

}  // namespace

TModifiedFilesForm::TModifiedFilesForm(QWidget* parent) : TUnscaledForm(parent) {
  setObjectName(QStringLiteral("ModifiedFilesForm"));
  setWindowTitle(QStringLiteral("Information"));
  setFont(QFont(QStringLiteral("Tahoma"), 8));
  // The form is still hidden, so Qt holds the resize event back until it is shown. Otherwise
  // layoutChildren() would run before the label and memo exist.
  resize(420, 220);
  setMinimumSize(240, 120);

  label_ = new QLabel(QStringLiteral("Files below have been modified by another application."), this);
  label_->setObjectName(QStringLiteral("Label1"));
  memo_ = new QPlainTextEdit(this);
  memo_->setObjectName(QStringLiteral("ModifiedFilesMemo"));
  memo_->setReadOnly(true);
  memo_->setLineWrapMode(QPlainTextEdit::NoWrap);
  sizer_ = new TAmbrelControlSizer(this);
  sizer_->setObjectName(QStringLiteral("AmbrelControlSizer1"));

  posSaver_ = new TEPosSaver(this);
  posSaver_->setObjectName(QStringLiteral("EFormPosSaver"));
  // Load and save share this handler, so the position is read from and written to the same
  // section.
  auto name = [this](TEPosSaver*) {
    posSaver_->SetIniName(GetPositionsIniPath());
    posSaver_->SetIniSection("ModifiedFiles");
  };
  posSaver_->OnLoad = name;
  posSaver_->OnSave = name;
  // Without a saved position the form is only marked here; showEvent does the centring once the
  // final size is known.
  posSaver_->OnSectionNotFound = [this](TEPosSaver*) { centre_ = true; };
  Loaded();
  posSaver_->Loaded();
  layoutChildren();
}

TModifiedFilesForm::~TModifiedFilesForm() {
  // Cleared before the base classes are torn down, so ModifiedFilesForm() cannot hand out a
  // half-destroyed form.
  if (g_modifiedFilesForm == this) g_modifiedFilesForm = nullptr;
}

void TModifiedFilesForm::SetFiles(const std::vector<std::string>& files) {
  QStringList lines;
  for (const std::string& file : files) lines << ToQString(file);
  memo_->setPlainText(lines.join(QLatin1Char('\n')));
}

// The memo takes what the label and the sizer strip leave. At width 420 both children are 404
// wide; a label 13 high puts the memo's top at 8 + 13 + 6 = 27.
void TModifiedFilesForm::layoutChildren() {
  const int labelHeight = label_->sizeHint().height();
  label_->setGeometry(kMargin, kMargin, width() - 2 * kMargin, labelHeight);
  const int top = kMargin + labelHeight + 6;
  memo_->setGeometry(kMargin, top, width() - 2 * kMargin, height() - top - TAmbrelControlSizer::kSize - 2);
}

void TModifiedFilesForm::showEvent(QShowEvent* event) {
  TUnscaledForm::showEvent(event);
  if (centre_) {
    const QScreen* screen = QGuiApplication::primaryScreen();
    const QSize ss = screen ? screen->size() : QSize(1024, 768);
    move((ss.width() - width()) / 2, (ss.height() - height()) / 2);
    // Centring happens once; showing the form again keeps the place the user gave it.
    centre_ = false;
  }
}

void TModifiedFilesForm::resizeEvent(QResizeEvent* event) {
  TUnscaledForm::resizeEvent(event);
  layoutChildren();
}

void TModifiedFilesForm::keyPressEvent(QKeyEvent* event) {
  // Through close(), so that the position saver sees the form go.
  if (event->key() == Qt::Key_Escape) {
    close();
    return;
  }
  TUnscaledForm::keyPressEvent(event);
}

TModifiedFilesForm* ModifiedFilesForm() {
  return g_modifiedFilesForm;
}

void ShowModifiedFilesForm(const std::vector<std::string>& files) {
  if (g_modifiedFilesForm && g_modifiedFilesForm->isVisible()) {
    g_modifiedFilesForm->SetFiles(files);
    // Changing a window flag hides the window in Qt, hence a show() after each change. Setting and
    // clearing the flag lifts the form above other windows without pinning it there.
    g_modifiedFilesForm->setWindowFlag(Qt::WindowStaysOnTopHint, true);
    g_modifiedFilesForm->show();
    g_modifiedFilesForm->setWindowFlag(Qt::WindowStaysOnTopHint, false);
    g_modifiedFilesForm->show();
    g_modifiedFilesForm->raise();
    g_modifiedFilesForm->activateWindow();
    return;
  }
  // A form that was closed but not destroyed is reused. exec() then blocks until it is closed
  // again.
  if (!g_modifiedFilesForm) g_modifiedFilesForm = new TModifiedFilesForm();
  g_modifiedFilesForm->SetFiles(files);
  g_modifiedFilesForm->exec();
}

// --- the host hooks that need widgets ------------------------------------------------------------

TControllerHost StandardControllerHost() {
  TControllerHost host;
  host.ShowModifiedFiles = [](const std::vector<std::string>& files) { ShowModifiedFilesForm(files); };
  // A plain file dialog until the project-aware save dialog exists.
  host.ExecuteSaveDialog = [](const TSaveDialogRequest& request, std::string& fileName) {
    QFileDialog dialog(QApplication::activeWindow(), ToQString(request.Title),
                       ToQString(ToNativePath(request.InitialDir)));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    // ".qxpa" gives "qxpa". Without a dot, rfind returns npos, adding 1 wraps to 0, and the whole
    // text is used.
    dialog.setDefaultSuffix(ToQString(request.DefaultExt).mid(request.DefaultExt.rfind('.') + 1));
    const QStringList parts = ToQString(request.Filter).split(QLatin1Char('|'));
    QStringList filters;
    // Filter text alternates caption and pattern: "Pages (*.qxpa)|*.qxpa" adds just "Pages
    // (*.qxpa)". Qt reads the pattern from the parentheses, so captions need to contain it. An
    // unpaired last part is dropped.
    for (int i = 0; i + 1 < parts.size(); i += 2) filters << parts[i];
    dialog.setNameFilters(filters);
    if (!request.OverwritePrompt) dialog.setOption(QFileDialog::DontConfirmOverwrite);
    if (!request.FileName.empty()) dialog.selectFile(ToQString(ToNativePath(request.FileName)));
    // On cancel the caller's fileName is left untouched.
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return false;
    fileName = FromNativePath(FromQString(dialog.selectedFiles().first()));
    return true;
  };
  // Keeps handling events until the time is up, so other handlers can run before it returns. Zero
  // or a negative time returns at once.
  host.ProcessMessagesFor = [](int milliseconds) {
    QElapsedTimer timer;
    timer.start();
    while (timer.elapsed() < milliseconds) QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
  };
  return host;
}

}  // namespace qx
