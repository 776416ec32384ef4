#include "elements/tabindexdialog.h"

#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QPointer>
#include <QScreen>
#include <QSpinBox>

#include "elements/elementcontrols.h"
#include "foundation/gui/ambrelbutton.h"
#include "foundation/gui/winutils.h"
#include "foundation/qtstring.h"
#include "foundation/settings.h"
#include "model/element.h"
#include "uikit/possaver.h"

namespace qx {

namespace {
QPointer<TTabIndexForm> g_tabIndexForm;
}

TTabIndexForm::TTabIndexForm(QWidget* parent) : TUnscaledForm(parent) {
  setWindowTitle(QStringLiteral("Tab Index Auto-Numbering..."));
  setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
  setFont(QFont(QStringLiteral("Tahoma"), 8));
  resize(259, 124);
  setMinimumSize(259, 124);
  setMaximumSize(267, 133);

  captionLabel_ = new QLabel(QStringLiteral("&Start Index:"), this);
  captionLabel_->setGeometry(12, 16, 100, 16);
  label1_ = new QLabel(QStringLiteral("&Increment By:"), this);
  label1_->setGeometry(12, 48, 100, 16);
  startIndex_ = new QSpinBox(this);
  startIndex_->setObjectName(QStringLiteral("StartIndex"));
  startIndex_->setRange(-2147483647, 2147483647);
  startIndex_->setValue(10);
  startIndex_->setGeometry(120, 12, 125, 21);
  captionLabel_->setBuddy(startIndex_);
  increment_ = new QSpinBox(this);
  increment_->setObjectName(QStringLiteral("Increment"));
  increment_->setRange(1, 10000);
  increment_->setValue(10);
  increment_->setGeometry(120, 44, 125, 21);
  label1_->setBuddy(increment_);
  okButton_ = new TAmbrelButton(this);
  okButton_->setObjectName(QStringLiteral("OKButton"));
  okButton_->setText(QStringLiteral("OK"));
  okButton_->setGeometry(88, 88, 75, 25);
  cancelButton_ = new TAmbrelButton(this);
  cancelButton_->setObjectName(QStringLiteral("CancelButton"));
  cancelButton_->setText(QStringLiteral("Cancel"));
  cancelButton_->setGeometry(170, 88, 75, 25);
  setTabOrder(startIndex_, increment_);
  setTabOrder(increment_, okButton_);
  setTabOrder(okButton_, cancelButton_);
  connect(okButton_, &QAbstractButton::clicked, this, &QDialog::accept);
  connect(cancelButton_, &QAbstractButton::clicked, this, &QDialog::reject);

  posSaver_ = new TEPosSaver(this);
  posSaver_->OnLoad = [this](TEPosSaver*) { EFormPosSaverLoad(); };
  posSaver_->OnSave = [this](TEPosSaver*) { EFormPosSaverLoad(); };
  posSaver_->OnSectionNotFound = [this](TEPosSaver*) { EFormPosSaverSectionNotFound(); };
  Loaded();
  posSaver_->Loaded();
}

TTabIndexForm::~TTabIndexForm() {
  if (g_tabIndexForm == this) g_tabIndexForm = nullptr;
}

bool TTabIndexForm::Execute() {
  return exec() == QDialog::Accepted;
}
int TTabIndexForm::GetStartIndex() const {
  return startIndex_->value();
}
int TTabIndexForm::GetIncrement() const {
  return increment_->value();
}

void TTabIndexForm::EFormPosSaverLoad() {
  posSaver_->SetIniName(GetPositionsIniPath());
  posSaver_->SetIniSection("TabIndex");
}

QPoint TTabIndexForm::KeepReachable(QPoint topLeft, QSize screen) {
  if (topLeft.y() + 30 > screen.height()) topLeft.setY(screen.height() - 100);
  if (topLeft.x() + 50 > screen.width()) topLeft.setX(screen.width() - 100);
  return topLeft;
}

void TTabIndexForm::FormShow() {
  const QScreen* screen = QGuiApplication::primaryScreen();
  const QSize ss = screen ? screen->size() : QSize(1024, 768);
  if (sectionNotFound_) {
    move((ss.width() - width()) / 2, (ss.height() - height()) / 2);
    sectionNotFound_ = false;
  }
  const TColor hover = GetButtonHoverColor();
  EmptyThemeHook();
  okButton_->SetMouseEnterColor(hover);
  cancelButton_->SetMouseEnterColor(hover);
  if (startIndex_->isEnabled()) {
    startIndex_->setFocus();
    startIndex_->selectAll();
  }
  okButton_->SetDefault(true);
  const QPoint p = KeepReachable(pos(), ss);
  if (p != pos()) move(p);
}

void TTabIndexForm::showEvent(QShowEvent* e) {
  TUnscaledForm::showEvent(e);
  FormShow();
}

void TTabIndexForm::keyPressEvent(QKeyEvent* e) {
  if (e->key() == Qt::Key_Escape) {
    reject();
    return;
  }
  TUnscaledForm::keyPressEvent(e);
}

void TTabIndexForm::changeEvent(QEvent* e) {
  TUnscaledForm::changeEvent(e);
  if (e->type() == QEvent::PaletteChange) {
    const TColor hover = GetButtonHoverColor();
    okButton_->SetMouseEnterColor(hover);
    cancelButton_->SetMouseEnterColor(hover);
  }
}

TTabIndexForm* TabIndexForm() {
  if (!g_tabIndexForm) g_tabIndexForm = new TTabIndexForm();
  return g_tabIndexForm;
}

std::vector<std::pair<QWidget*, int>> NumberTabIndexes(const QList<QWidget*>& selection, int start, int increment) {
  std::vector<std::pair<QWidget*, int>> out;
  int n = start;
  for (QWidget* control : selection) {
    TBaseElement* element = GetElementControlNode(control);
    if (!element) continue;
    TProperty* prop = element->SubProperties().Find("tabindex");
    if (!prop) continue;
    prop->SetValue(std::to_string(n));
    out.emplace_back(control, n);
    n += increment;
  }
  return out;
}

}  // namespace qx
