#include "studio/dialogs/inputform.h"

#include <QEvent>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QScreen>
#include <QVBoxLayout>

#include "foundation/gui/ambrelbutton.h"
#include "foundation/gui/winutils.h"
#include "foundation/qtstring.h"
#include "foundation/settings.h"
#include "foundation/uiservices.h"
#include "uikit/controlsizer.h"
#include "uikit/possaver.h"

namespace qx {

namespace {

// The text field never selects its whole text on entry.
class TInputEdit : public QLineEdit {
public:
  using QLineEdit::QLineEdit;

protected:
  void focusInEvent(QFocusEvent* event) override {
    QLineEdit::focusInEvent(event);
    deselect();
  }
};

}  // namespace

TInputForm::TInputForm(QWidget* parent) : TUnscaledForm(parent) {
  setObjectName("InputForm");
  setWindowTitle("Input");
  setWindowFlags(Qt::Dialog | Qt::WindowSystemMenuHint | Qt::WindowTitleHint);
  setMinimumSize(360, 128);
  setMaximumHeight(128);
  resize(360, 128);

  label_ = new QLabel(this);
  label_->setObjectName("Label1");
  input_ = new TInputEdit(this);
  input_->setObjectName("InputEdit");
  ok_ = new TAmbrelButton(this);
  ok_->setObjectName("OKButton");
  ok_->SetCaption("OK");
  ok_->SetDefault(true);
  ok_->SetModalResult(mrOk);
  ok_->setFixedSize(76, 23);
  cancel_ = new TAmbrelButton(this);
  cancel_->setObjectName("CancelButton");
  cancel_->SetCaption("Cancel");
  cancel_->SetModalResult(mrCancel);
  cancel_->setFixedSize(76, 23);

  auto* buttons = new QHBoxLayout;
  buttons->addStretch(1);
  buttons->addWidget(ok_);
  buttons->addWidget(cancel_);
  buttons->addSpacing(TAmbrelControlSizer::kSize);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(label_);
  layout->addWidget(input_);
  layout->addLayout(buttons);
  sizer_ = new TAmbrelControlSizer(this);

  // The saver names its section but stays off: the dialog keeps no place.
  posSaver_ = new TEPosSaver(this);
  posSaver_->SetIniName(GetPositionsIniPath());
  posSaver_->SetIniSection("StringEditor");
  posSaver_->SetActive(false);
  posSaver_->OnSectionNotFound = [this](TEPosSaver*) { sectionMissing_ = true; };
  posSaver_->Loaded();
  sectionMissing_ = true;
  Loaded();
}

void TInputForm::SetPrompt(const std::string& text) {
  label_->setText(ToQString(text));
}

void TInputForm::SetText(const std::string& text) {
  input_->setText(ToQString(text));
}

std::string TInputForm::GetText() const {
  return FromQString(input_->text());
}

void TInputForm::ApplyButtonColors() {
  const TColor hover = GetButtonHoverColor();
  EmptyThemeHook();
  ok_->SetMouseEnterColor(hover);
  cancel_->SetMouseEnterColor(hover);
}

void TInputForm::showEvent(QShowEvent* event) {
  TUnscaledForm::showEvent(event);
  ApplyButtonColors();
  if (sectionMissing_)
    if (const QScreen* screen = QGuiApplication::primaryScreen())
      move(screen->availableGeometry().center() - rect().center());
  sizer_->PlaceInCorner();
  if (input_->isEnabled()) {
    input_->setFocus();
    input_->deselect();
    input_->setCursorPosition(input_->text().size());
  }
}

void TInputForm::changeEvent(QEvent* event) {
  TUnscaledForm::changeEvent(event);
  if (event->type() == QEvent::PaletteChange) ApplyButtonColors();
}

TInputForm& InputForm() {
  static TInputForm* form = nullptr;
  if (!form) form = new TInputForm;
  return *form;
}

}  // namespace qx
