/*
 * Runs a modal dialog that asks for one whole number and hands it back. A caller takes the shared
 * instance from SpacerForm, puts in a starting value with SetSpace, calls Execute and reads
 * GetSpace after OK. The dialog is kept between uses, so its number stays until it is set again.
 * Alongside, the position saver's callbacks name the ini section and note when it is missing, and
 * FormShow acts on that note.
 */
#include "controller/spacerform.h"

#include <QApplication>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QPointer>
#include <QScreen>
#include <QSpinBox>
#include <climits>

#include "foundation/gui/ambrelbutton.h"
#include "foundation/gui/winutils.h"
#include "foundation/settings.h"
#include "uikit/possaver.h"

namespace qx {

namespace {

// Turns null by itself when the main window deletes the dialog as its child, so SpacerForm then
// makes a new one.
QPointer<TSpacerForm> g_spacerForm;

// The main window, when the application has one.
QWidget* MainWindowOwner() {
  for (QWidget* w : QApplication::topLevelWidgets())
    if (w->inherits("QMainWindow")) return w;
  return nullptr;
}

}  // namespace

TSpacerForm::TSpacerForm(QWidget* parent) : TUnscaledForm(parent) {
  setObjectName(QStringLiteral("SpacerForm"));
  setWindowTitle(QStringLiteral("Space..."));
  setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
  setFont(QFont(QStringLiteral("Tahoma"), 8));
  SetScaled(false);
  setFixedSize(254, 92);

  captionLabel_ = new QLabel(QStringLiteral("&Space:"), this);
  captionLabel_->setObjectName(QStringLiteral("CaptionLabel"));
  captionLabel_->setGeometry(12, 18, 60, 16);
  spaceSpinEdit_ = new QSpinBox(this);
  spaceSpinEdit_->setObjectName(QStringLiteral("dxSpaceSpinEdit"));
  // No limits of its own: any whole number, negative gaps too.
  spaceSpinEdit_->setRange(INT_MIN, INT_MAX);
  spaceSpinEdit_->setGeometry(80, 14, 162, 21);
  captionLabel_->setBuddy(spaceSpinEdit_);
  okButton_ = new TAmbrelButton(this);
  okButton_->setObjectName(QStringLiteral("OKButton"));
  okButton_->setText(QStringLiteral("OK"));
  okButton_->setGeometry(86, 56, 75, 25);
  cancelButton_ = new TAmbrelButton(this);
  cancelButton_->setObjectName(QStringLiteral("CancelButton"));
  cancelButton_->setText(QStringLiteral("Cancel"));
  cancelButton_->setGeometry(167, 56, 75, 25);
  setTabOrder(spaceSpinEdit_, okButton_);
  setTabOrder(okButton_, cancelButton_);
  connect(okButton_, &QAbstractButton::clicked, this, &QDialog::accept);
  connect(cancelButton_, &QAbstractButton::clicked, this, &QDialog::reject);

  posSaver_ = new TEPosSaver(this);
  // Loading and saving share one handler, so both name the same ini file and section.
  posSaver_->OnLoad = [this](TEPosSaver*) { EFormPosSaverLoad(); };
  posSaver_->OnSave = [this](TEPosSaver*) { EFormPosSaverLoad(); };
  posSaver_->OnSectionNotFound = [this](TEPosSaver*) { sectionNotFound_ = true; };
  Loaded();
  // Stays below the callbacks, so that whatever the saver reports while loading reaches them.
  posSaver_->Loaded();
}

TSpacerForm::~TSpacerForm() {
  // The comparison keeps a form built on its own from clearing the shared pointer.
  if (g_spacerForm == this) g_spacerForm = nullptr;
}

void TSpacerForm::SetSpace(int value) {
  spaceSpinEdit_->setValue(value);
}

bool TSpacerForm::Execute() {
  return exec() == QDialog::Accepted;
}

int TSpacerForm::GetSpace() const {
  return spaceSpinEdit_->value();
}

void TSpacerForm::EFormPosSaverLoad() {
  posSaver_->SetIniName(GetPositionsIniPath());
  posSaver_->SetIniSection("Spacer");
}

// A corner too near the bottom or right edge is pulled back to 100 pixels from it. On a 1024 by
// 768 screen a top of 750 gives 780, past 768, and becomes 668; a left of 970 gives 1020 and
// stays.
QPoint TSpacerForm::KeepReachable(QPoint topLeft, QSize screen) {
  if (topLeft.y() + 30 > screen.height()) topLeft.setY(screen.height() - 100);
  if (topLeft.x() + 50 > screen.width()) topLeft.setX(screen.width() - 100);
  return topLeft;
}

void TSpacerForm::recolourButtons() {
  const TColor hover = GetButtonHoverColor();
  okButton_->SetMouseEnterColor(hover);
  cancelButton_->SetMouseEnterColor(hover);
}

void TSpacerForm::FormShow() {
  const QScreen* screen = QGuiApplication::primaryScreen();
  const QSize ss = screen ? screen->size() : QSize(1024, 768);
  recolourButtons();
  if (sectionNotFound_) {
    move((ss.width() - width()) / 2, (ss.height() - height()) / 2);
    // Centring happens once per missing section; later showings keep the place the dialog has.
    sectionNotFound_ = false;
  }
  spaceSpinEdit_->setFocus();
  spaceSpinEdit_->selectAll();
  okButton_->SetDefault(true);
  // Checked after the centring, so a position stored on a larger screen is corrected too.
  const QPoint p = KeepReachable(pos(), ss);
  if (p != pos()) move(p);
}

void TSpacerForm::showEvent(QShowEvent* e) {
  TUnscaledForm::showEvent(e);
  FormShow();
}

void TSpacerForm::keyPressEvent(QKeyEvent* e) {
  if (e->key() == Qt::Key_Escape) {
    reject();
    return;
  }
  TUnscaledForm::keyPressEvent(e);
}

void TSpacerForm::changeEvent(QEvent* e) {
  TUnscaledForm::changeEvent(e);
  if (e->type() == QEvent::PaletteChange) recolourButtons();
}

TSpacerForm* SpacerForm() {
  if (!g_spacerForm) g_spacerForm = new TSpacerForm(MainWindowOwner());
  return g_spacerForm;
}

TSpacerForm* ExistingSpacerForm() {
  return g_spacerForm;
}

}  // namespace qx
