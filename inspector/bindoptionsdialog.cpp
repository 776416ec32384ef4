/*
 * Edits the comma-joined text of an option binding as six line edits. A caller fills the dialog
 * with SetValue, runs it, and reads the joined text back with GetValue, which undoes the splitting
 * and the parentheses. Three edits also carry a button that opens a further dialog and takes over
 * its value only on OK. BindOptionsToForm hands out one shared instance, so text and flags stay
 * from one use to the next until they are set again.
 */
#include "inspector/bindoptionsdialog.h"

#include <QAction>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>
#include <vector>

#include "foundation/gui/ambrelbutton.h"
#include "foundation/qtstring.h"
#include "foundation/resourceguard.h"
#include "foundation/strutils.h"
#include "foundation/uiservices.h"
#include "inspector/datasourcepicker.h"
#include "inspector/dialogconventions.h"
#include "inspector/dialogs/dialogsupport.h"
#include "inspector/repeatdialogs.h"
#include "pagemodel/project.h"
#include "uikit/possaver.h"

namespace qx {

namespace {

// The shared instance: BindOptionsToForm fills it and the destructor empties it, so a deleted
// dialog is made anew on the next call.
TBindOptionsToForm* g_bindForm = nullptr;

// Cuts commas, spaces and control characters from the end only: "a,,b, ," becomes "a,,b". The cast
// to unsigned char keeps UTF-8 bytes from 0x80 up from counting as negative, and so as blanks.
std::string WithoutTrailingCommas(std::string text) {
  while (!text.empty() && (text.back() == ',' || static_cast<unsigned char>(text.back()) <= ' ')) text.pop_back();
  return text;
}

// The sort and XSL-variable parts lose their parentheses; a part that a
// person typed without them keeps every character.
std::string Unenclosed(const std::string& part) {
  const std::string p = Trim(part);
  // The length test comes first because front() and back() need a character to read. "( name )"
  // gives "name", while "name" comes back as it is.
  if (p.size() >= 2 && p.front() == '(' && p.back() == ')') return Trim(StripEnds(p));
  return p;
}

// An empty edit gives an empty part, not "()", so GetValue can still drop it from the end. "name,
// " gives "(name)".
std::string Enclosed(const QLineEdit* edit) {
  const std::string text = WithoutTrailingCommas(Trim(FromQString(edit->text())));
  return text.empty() ? text : "(" + text + ")";
}

std::string Cleaned(const QLineEdit* edit) {
  return Trim(FromQString(edit->text()));
}

}  // namespace

TBindOptionsToForm::TBindOptionsToForm(QWidget* owner) : TUnscaledForm(owner) {
  setObjectName("BindOptionsToForm");
  setWindowTitle("Bind options to...");
  SetScaled(false);
  resize(420, 285);

  auto* fields = new QGridLayout;
  int row = 0;
  // Adds one captioned row and moves the row counter on, so the order of the calls below is the
  // order on screen. The buddy link lets the "&" letter of a caption move the focus to its edit.
  auto field = [&](const char* name, const char* caption, QLabel** labelOut = nullptr) {
    auto* edit = new QLineEdit(this);
    edit->setObjectName(name);
    auto* label = new QLabel(caption, this);
    label->setBuddy(edit);
    fields->addWidget(label, row, 0);
    fields->addWidget(edit, row, 1);
    ++row;
    if (labelOut) *labelOut = label;
    return edit;
  };
  auto button = [this](QLineEdit* edit, const char* name) {
    QAction* action =
        edit->addAction(style()->standardIcon(QStyle::SP_FileDialogContentsView), QLineEdit::TrailingPosition);
    action->setObjectName(name);
    action->setText("...");
    return action;
  };
  forEach_ = field("ForEachEdit", "&For each:");
  value_ = field("ValueEdit", "&Value:");
  option_ = field("OptionEdit", "&Option:");
  sort_ = field("SortEdit", "&Sort:");
  xslVariables_ = field("XSLVariablesEdit", "XSL Variable(s):");
  selectedIf_ = field("SelectedIfEdit", "Option Selected If:", &selectedIfLabel_);
  selectedIfLabel_->setObjectName("SelectedIfLabel");
  forEachButton_ = button(forEach_, "ForEachEditButton");
  sortButton_ = button(sort_, "SortEditButton");
  xslButton_ = button(xslVariables_, "XSLVariablesEditButton");
  connect(forEachButton_, &QAction::triggered, this, &TBindOptionsToForm::ForEachEditButtonClick);
  connect(sortButton_, &QAction::triggered, this, &TBindOptionsToForm::SortEditButtonClick);
  connect(xslButton_, &QAction::triggered, this, &TBindOptionsToForm::XSLVariablesEditButtonClick);

  ok_ = MakeDialogButton(this, "OKButton", "OK", mrOk);
  cancel_ = MakeDialogButton(this, "CancelButton", "Cancel", mrCancel);
  cancel_->SetCancel(true);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch(1);
  buttons->addWidget(ok_);
  buttons->addWidget(cancel_);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(fields);
  layout->addStretch(1);
  layout->addLayout(buttons);

  Loaded();
  conventions_ = new TDialogConventions(this, "BindOptionsTo");
}

TBindOptionsToForm::~TBindOptionsToForm() {
  if (g_bindForm == this) g_bindForm = nullptr;
}

// Call this before SetShowSelectedIf(false): it turns the flag on again every time.
void TBindOptionsToForm::SetValue(const std::string& value) {
  for (QLineEdit* edit : {forEach_, value_, option_, sort_, xslVariables_, selectedIf_}) edit->clear();
  showSelectedIf_ = true;
  TItemParserEx parser(value, ',', true);
  std::vector<std::string> parts;
  while (!parser.Eof()) parts.push_back(parser.Next());
  // Guarantees the six indexes read below. A value with two parts fills the first two edits and
  // leaves the other four empty.
  parts.resize(std::max<size_t>(parts.size(), 6));
  forEach_->setText(ToQString(Trim(parts[0])));
  value_->setText(ToQString(Trim(parts[1])));
  option_->setText(ToQString(Trim(parts[2])));
  sort_->setText(ToQString(Unenclosed(parts[3])));
  xslVariables_->setText(ToQString(Unenclosed(parts[4])));
  selectedIf_->setText(ToQString(Trim(parts[5])));
}

// Empty parts in the middle keep their commas, since SetValue finds parts by position. "/x",
// "@id", no option and sort "name" join to "/x,@id,,(name),,", which is cut to "/x,@id,,(name)";
// six empty edits give an empty string.
std::string TBindOptionsToForm::GetValue() const {
  const std::string joined = Cleaned(forEach_) + "," + Cleaned(value_) + "," + Cleaned(option_) + "," +
                             Enclosed(sort_) + "," + Enclosed(xslVariables_) + "," + Cleaned(selectedIf_);
  return WithoutTrailingCommas(joined);
}

void TBindOptionsToForm::SetReadOnly(bool readOnly) {
  if (readOnly == readOnly_) return;
  readOnly_ = readOnly;
  for (QLineEdit* edit : {forEach_, value_, option_, sort_}) edit->setReadOnly(readOnly);
  ok_->setEnabled(!readOnly);
  forEachButton_->setVisible(!readOnly);
  if (conventions_) conventions_->SetReadOnly(readOnly);
}

void TBindOptionsToForm::showEvent(QShowEvent* event) {
  // The flag takes effect here, so changing it while the dialog is open shows only at the next
  // opening. Without the last row the window is 25 pixels lower.
  selectedIf_->setVisible(showSelectedIf_);
  selectedIfLabel_->setVisible(showSelectedIf_);
  setFixedHeight(showSelectedIf_ ? 285 : 260);
  TUnscaledForm::showEvent(event);
  forEach_->setFocus();
}

void TBindOptionsToForm::ForEachEditButtonClick() {
  TDatasourceSelectForm* picker = DatasourceSelectForm();
  picker->SetProject(CurrentProject());
  picker->SetSource(FromQString(forEach_->text()));
  // No rule: data sources and data requests, as "/%n/item".
  picker->SetSelectionRule(std::string());
  if (picker->exec() == mrOk) forEach_->setText(ToQString(picker->Value()));
  picker->SetSource(std::string());
  TDatasourceSelectForm* form = picker;
  FreeAndNilOnWin9x(form);
}

void TBindOptionsToForm::SortEditButtonClick() {
  // When this check fails no dialog opens and the edit keeps its text.
  if (!CheckSystemResources(10)) return;
  TRepeatSortForm* dialog = RepeatSortForm();
  dialog->SetSortValue(Trim(FromQString(sort_->text())));
  if (dialog->exec() == mrOk) sort_->setText(ToQString(dialog->GetSortValue()));
  FreeAndNilOnWin9x(dialog);
}

void TBindOptionsToForm::XSLVariablesEditButtonClick() {
  if (!CheckSystemResources(10)) return;
  TRepeatParametersForm* dialog = RepeatParametersForm();
  dialog->SetReadOnly(false);
  dialog->SetParamsValue(FromQString(xslVariables_->text()));
  dialog->SetMode("*Box");
  if (dialog->exec() == mrOk) xslVariables_->setText(ToQString(dialog->GetParamsValue()));
  // The parameters, read-only state and mode set for this call are put back whether or not OK was
  // chosen.
  dialog->SetParamsValue(std::string());
  dialog->SetReadOnly(false);
  dialog->SetMode();
  FreeAndNilOnWin9x(dialog);
  xslVariables_->setFocus();
}

void TBindOptionsToForm::done(int result) {
  // Accepting and rejecting both end in done, so the position is saved either way, before the base
  // class closes the window.
  if (conventions_) conventions_->PosSaver()->SavePosition();
  TUnscaledForm::done(result);
}

TBindOptionsToForm* BindOptionsToForm() {
  if (!g_bindForm) g_bindForm = new TBindOptionsToForm();
  return g_bindForm;
}

}  // namespace qx
