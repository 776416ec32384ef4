#include "studio/dialogs/shellcommandsform.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QStyle>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "controller/controllerlists.h"
#include "foundation/gui/ambrelbutton.h"
#include "foundation/nativepath.h"
#include "foundation/pathfuncs.h"
#include "foundation/qtstring.h"
#include "foundation/resourceguard.h"
#include "foundation/settings.h"
#include "foundation/strutils.h"
#include "foundation/uiservices.h"
#include "studio/dialogs/dialogcommon.h"
#include "studio/dialogs/rowlistform.h"
#include "uikit/possaver.h"

namespace qx {

namespace {

enum TColumn { colCaption, colApplication, colWorkingDir, colParameters, colExplorer, colCount };

std::string Trimmed(const QLineEdit* edit) {
  return Trim(FromQString(edit->text()));
}

void ShowError(const char* message) {
  QXMessageDlg("Error", message, TMsgDlgType::mtError, mbOKOnly);
}

}  // namespace

// --- one command ---------------------------------------------------------------------------------

TCommandEditForm::TCommandEditForm(QWidget* parent) : TUnscaledForm(parent) {
  setObjectName("CommandEditForm");
  setWindowTitle("Command Properties");
  setMinimumWidth(446);
  setFixedHeight(196);
  resize(480, 196);

  auto field = [this](const char* name) {
    auto* edit = new QLineEdit(this);
    edit->setObjectName(name);
    return edit;
  };
  caption_ = field("CaptionEdit");
  application_ = field("ApplicationEdit");
  workingDir_ = field("WorkingDirEdit");
  parameters_ = field("ParametersEdit");
  explorer_ = new QCheckBox("Explorer command", this);
  explorer_->setObjectName("ExplorerCheckBox");
  auto* browseApplication = new QToolButton(this);
  browseApplication->setText("...");
  auto* browseFolder = new QToolButton(this);
  browseFolder->setText("...");
  ok_ = MakeSettingsButton(this, "OKButton", "OK", mrOk);
  ok_->SetDefault(true);
  cancel_ = MakeSettingsButton(this, "CancelButton", "Cancel", mrCancel);
  cancel_->SetCancel(true);
  connect(browseApplication, &QToolButton::clicked, this, [this] { ApplicationEditButtonClick(); });
  connect(browseFolder, &QToolButton::clicked, this, [this] { WorkingDirEditButtonClick(); });

  auto* grid = new QGridLayout;
  const std::pair<const char*, QLineEdit*> rows[] = {{"Caption:", caption_},
                                                     {"Application:", application_},
                                                     {"Working Folder:", workingDir_},
                                                     {"Parameters:", parameters_}};
  int r = 0;
  for (const auto& [text, edit] : rows) {
    auto* label = new QLabel(text, this);
    label->setBuddy(edit);
    grid->addWidget(label, r, 0);
    grid->addWidget(edit, r, 1, 1, edit == application_ || edit == workingDir_ ? 1 : 2);
    ++r;
  }
  grid->addWidget(browseApplication, 1, 2);
  grid->addWidget(browseFolder, 2, 2);
  auto* bottom = new QHBoxLayout;
  bottom->addWidget(explorer_);
  bottom->addStretch(1);
  bottom->addWidget(ok_);
  bottom->addWidget(cancel_);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(grid);
  layout->addLayout(bottom);

  ChooseProgram = [this](const std::string& initialDir, std::string& file) {
    return ChooseExecutableFile(this, initialDir, file);
  };
  SelectFolder = [this](const std::string& initialDir, const std::string& title, std::string& folder) {
    return SelectFolderDialog(initialDir, title, folder, this);
  };
  posSaver_ = AttachPositionSaver(this, "CommandEdit", &centreOnShow_);
  Loaded();
}

std::string TCommandEditForm::Caption() const {
  return Trimmed(caption_);
}

void TCommandEditForm::SetCaption(const std::string& v) {
  caption_->setText(ToQString(Trim(v)));
}

std::string TCommandEditForm::Application() const {
  return Trimmed(application_);
}

void TCommandEditForm::SetApplication(const std::string& v) {
  application_->setText(ToQString(Trim(v)));
}

std::string TCommandEditForm::WorkingDir() const {
  return FromDisplayPath(Trimmed(workingDir_));
}

void TCommandEditForm::SetWorkingDir(const std::string& v) {
  workingDir_->setText(ToQString(ToDisplayPath(Trim(v))));
}

std::string TCommandEditForm::Parameters() const {
  return Trimmed(parameters_);
}

void TCommandEditForm::SetParameters(const std::string& v) {
  parameters_->setText(ToQString(Trim(v)));
}

bool TCommandEditForm::OnExplorer() const {
  return explorer_->isChecked();
}

void TCommandEditForm::SetOnExplorer(bool on) {
  explorer_->setChecked(on);
}

void TCommandEditForm::ApplicationEditButtonClick() {
  std::string chosen;
  if (!ChooseProgramFor(Application(), ChooseProgram, chosen)) return;
  SetApplication(ToDisplayPath(chosen));
  SetWorkingDir(ExtractFilePath(chosen));
}

void TCommandEditForm::WorkingDirEditButtonClick() {
  std::string folder;
  if (SelectFolder && SelectFolder(WorkingDir(), "Select Working Folder", folder)) SetWorkingDir(folder);
}

bool TCommandEditForm::Validate() {
  if (Caption().empty()) {
    ShowError("Command caption can not be empty.");
    return false;
  }
  if (Application().empty()) {
    ShowError("Application can not be empty.");
    return false;
  }
  if (!WorkingDir().empty() && !PathFolderExists(WorkingDir())) {
    ShowError("Working path does not exist.");
    return false;
  }
  if (FindInSearchPath(Application())) return true;
  return QXMessageDlg("Confirm", "Application does not exist. Do you want to continue?", TMsgDlgType::mtConfirmation,
                      mbYesNo) == mrYes;
}

void TCommandEditForm::showEvent(QShowEvent* event) {
  TUnscaledForm::showEvent(event);
  SetHoverColor({ok_, cancel_});
  PlaceDialogOnShow(this, &centreOnShow_);
  caption_->setFocus();
  caption_->selectAll();
}

void TCommandEditForm::done(int result) {
  if (result == mrOk && !Validate()) return;
  posSaver_->SavePosition();
  TUnscaledForm::done(result);
}

// --- the list ------------------------------------------------------------------------------------

TShellCommandsForm::TShellCommandsForm(TCommandList& list, QWidget* parent)
    : TRowListForm(parent, "CommandsTreeList", "command", 0), list_(list) {
  setObjectName("ShellCommandsForm");
  SetHelpContextMarker(this);
  setWindowTitle("Shell Commands");
  setMinimumSize(220, 150);
  resize(320, 260);
  QTreeWidget* tree = Tree();
  tree->setColumnCount(colCount);
  tree->setHeaderLabels({"Shell commands"});
  for (int c = colApplication; c < colCount; ++c) tree->setColumnHidden(c, true);
  Finish("ShellCommands");
}

TCommandEditForm& TShellCommandsForm::EditForm() {
  if (!editForm_) editForm_ = new TCommandEditForm(this);
  return *editForm_;
}

std::string TShellCommandsForm::RowValue(int row, int column) const {
  const QTreeWidgetItem* item = Tree()->topLevelItem(row);
  return item ? FromQString(item->text(column)) : std::string();
}

void TShellCommandsForm::FillRows() {
  Tree()->clear();
  for (int i = 0; i < list_.Count(); ++i) {
    const TCommandItem* c = list_.GetCommand(i);
    new QTreeWidgetItem(Tree(), QStringList{ToQString(c->Caption()), ToQString(c->Application()),
                                            ToQString(ToDisplayPath(c->WorkingDir())), ToQString(c->Parameters()),
                                            c->OnExplorer ? "1" : "0"});
  }
}

void TShellCommandsForm::WriteBack() {
  list_.Clear();
  for (int i = 0; i < RowCount(); ++i) {
    TCommandItem* c = list_.Add();
    c->SetCaption(RowValue(i, colCaption));
    c->SetApplication(RowValue(i, colApplication));
    c->SetWorkingDir(FromDisplayPath(RowValue(i, colWorkingDir)));
    c->SetParameters(RowValue(i, colParameters));
    c->OnExplorer = RowValue(i, colExplorer) == "1";
  }
}

void TShellCommandsForm::setRow(QTreeWidgetItem* row, const TCommandEditForm& edit) {
  row->setText(colCaption, ToQString(edit.Caption()));
  row->setText(colApplication, ToQString(edit.Application()));
  row->setText(colWorkingDir, ToQString(ToDisplayPath(edit.WorkingDir())));
  row->setText(colParameters, ToQString(edit.Parameters()));
  row->setText(colExplorer, edit.OnExplorer() ? "1" : "0");
}

void TShellCommandsForm::Add() {
  TCommandEditForm& edit = EditForm();
  for (auto set : {&TCommandEditForm::SetCaption, &TCommandEditForm::SetApplication, &TCommandEditForm::SetWorkingDir,
                   &TCommandEditForm::SetParameters})
    (edit.*set)("");
  edit.SetOnExplorer(false);
  if (edit.exec() == QDialog::Accepted) {
    auto* row = new QTreeWidgetItem(Tree());
    setRow(row, edit);
    Tree()->setCurrentItem(row);
  }
  UpdateButtons();
}

void TShellCommandsForm::Edit() {
  QTreeWidgetItem* row = Tree()->currentItem();
  if (!row) return;
  TCommandEditForm& edit = EditForm();
  const int r = FocusedRow();
  edit.SetCaption(RowValue(r, colCaption));
  edit.SetApplication(RowValue(r, colApplication));
  edit.SetWorkingDir(FromDisplayPath(RowValue(r, colWorkingDir)));
  edit.SetParameters(RowValue(r, colParameters));
  edit.SetOnExplorer(RowValue(r, colExplorer) == "1");
  if (edit.exec() == QDialog::Accepted) setRow(row, edit);
  UpdateButtons();
}

void TShellCommandsForm::Remove() {
  delete Tree()->currentItem();
  UpdateButtons();
}

}  // namespace qx
