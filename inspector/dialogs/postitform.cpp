#include "inspector/dialogs/postitform.h"

#include <QHBoxLayout>
#include <QPlainTextEdit>
#include <QVBoxLayout>

#include "foundation/qtstring.h"
#include "foundation/resourceguard.h"
#include "foundation/uiservices.h"
#include "inspector/dialogconventions.h"
#include "uikit/mac/macbutton.h"
#include "uikit/possaver.h"

namespace qx {

namespace {
TPostitForm* g_postitForm = nullptr;

std::string WithCrLf(const QString& text) {
  std::string out;
  const std::string plain = FromQString(text);
  out.reserve(plain.size() + plain.size() / 16);
  for (char c : plain) {
    if (c == '\n') out += '\r';
    out += c;
  }
  return out;
}
}  // namespace

TPostitForm::TPostitForm(QWidget* parent) : TUnscaledForm(parent) {
  setObjectName("PostitForm");
  setWindowTitle("Note");
  SetScaled(false);
  resize(360, 260);

  memo_ = new QPlainTextEdit(this);
  memo_->setObjectName("NoteMemo");
  memo_->setLineWrapMode(QPlainTextEdit::WidgetWidth);

  auto button = [this](const char* name, const char* caption, int result) {
    auto* b = new TmacSpeedButton(this);
    b->setObjectName(name);
    b->SetCaption(caption);
    b->SetShowCaption(true);
    b->SetModalResult(result);
    b->setFixedSize(75, 23);
    return b;
  };
  ok_ = button("macSpeedButton1", " OK", mrOk);
  cancel_ = button("macSpeedButton2", " Cancel", mrCancel);
  cancel_->SetCancel(true);

  auto* buttons = new QHBoxLayout;
  buttons->addStretch(1);
  buttons->addWidget(ok_);
  buttons->addWidget(cancel_);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(4, 4, 4, 4);
  layout->addWidget(memo_, 1);
  layout->addLayout(buttons);

  Loaded();
  conventions_ = new TDialogConventions(this, "Postit");
}

TPostitForm::~TPostitForm() {
  if (g_postitForm == this) g_postitForm = nullptr;
}

void TPostitForm::SetNoteText(const std::string& text) {
  given_ = text;
  memo_->setPlainText(ToQString(text));
  memo_->document()->setModified(false);
}

std::string TPostitForm::GetNoteText() const {
  // The memo keeps line breaks as LF; a text nobody touched keeps its own.
  if (!memo_->document()->isModified()) return given_;
  return WithCrLf(memo_->toPlainText());
}

void TPostitForm::SetReadOnly(bool readOnly) {
  if (readOnly == readOnly_) return;
  readOnly_ = readOnly;
  memo_->setReadOnly(readOnly);
  ok_->setEnabled(!readOnly);
}

void TPostitForm::showEvent(QShowEvent* event) {
  TUnscaledForm::showEvent(event);
  memo_->setFocus();
}

void TPostitForm::done(int result) {
  conventions_->PosSaver()->SavePosition();
  TUnscaledForm::done(result);
}

TPostitForm* PostitForm() {
  if (!g_postitForm) g_postitForm = new TPostitForm();
  return g_postitForm;
}

bool ExecuteNoteDialog(std::string& text, const std::string& caption, bool readOnly) {
  if (!CheckSystemResources(10)) return false;
  TPostitForm* form = PostitForm();
  const QString oldCaption = form->windowTitle();
  form->setWindowTitle(ToQString("Note editor - " + caption));
  form->SetNoteText(text);
  form->SetReadOnly(readOnly);
  const bool ok = form->exec() == mrOk;
  if (ok && !readOnly) text = form->GetNoteText();
  form->setWindowTitle(oldCaption);
  form->SetNoteText("");
  form->SetReadOnly(false);
  FreeAndNilOnWin9x(g_postitForm);
  return ok;
}

}  // namespace qx
