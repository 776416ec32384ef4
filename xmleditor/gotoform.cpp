/*
 * Asks for a line and a column in two spin boxes and hands them back through Line() and Column()
 * once the dialog was accepted. A position saver restores the dialog's place on construction and
 * stores it in done().
 */
#include "xmleditor/gotoform.h"

#include <QFormLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QPushButton>
#include <QScreen>
#include <QSpinBox>
#include <QVBoxLayout>
#include <limits>

#include "uikit/possaver.h"
#include "xmleditor/editorsettings.h"

namespace qx {

TGotoForm::TGotoForm(QWidget* parent) : QDialog(parent) {
  setObjectName("GotoForm");
  setWindowTitle("Go to...");
  setWindowFlags(Qt::Tool | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
  line_ = new QSpinBox(this);
  // The range has to be widened before use, since a QSpinBox stops at 99 by default. Lines start
  // at 1 and columns at 0.
  line_->setRange(1, std::numeric_limits<int>::max());
  line_->setValue(1);
  column_ = new QSpinBox(this);
  column_->setRange(0, std::numeric_limits<int>::max());
  column_->setValue(0);
  auto* form = new QFormLayout;
  form->addRow("Line no:", line_);
  form->addRow("Column no:", column_);
  auto* ok = new QPushButton("OK", this);
  ok->setDefault(true);
  auto* cancel = new QPushButton("Cancel", this);
  connect(ok, &QPushButton::clicked, this, &QDialog::accept);
  connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch(1);
  buttons->addWidget(ok);
  buttons->addWidget(cancel);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(form);
  layout->addLayout(buttons);

  posSaver_ = new TEPosSaver(this);
  posSaver_->OnLoad = [](TEPosSaver* saver) {
    saver->SetIniName(GetPositionsFileName());
    saver->SetIniSection("GotoDialog");
  };
  posSaver_->OnSave = posSaver_->OnLoad;
  posSaver_->OnSectionNotFound = [this](TEPosSaver*) {
    // The dialog takes its final size first, because centring uses rect(). On a free area of 1920
    // by 1080, a 400 by 300 dialog goes to 959 - 199 = 760 and 539 - 149 = 390.
    adjustSize();
    if (const QScreen* screen = QGuiApplication::primaryScreen())
      move(screen->availableGeometry().center() - rect().center());
  };
  posSaver_->Loaded();
}

int TGotoForm::Line() const {
  return line_->value();
}

int TGotoForm::Column() const {
  return column_->value();
}

// OK, Cancel and the close button all end here, so the place is kept whatever the answer was.
void TGotoForm::done(int result) {
  posSaver_->SavePosition();
  QDialog::done(result);
}

}  // namespace qx
