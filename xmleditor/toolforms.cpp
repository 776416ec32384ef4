/*
 * Two dialogs edit the user's tools: one shows them as rows, the other edits the texts of a single
 * row. Prepare copies the TCommandList into a tree, and adding, editing, removing and moving then
 * touch only these rows. An add or edit goes through RunEditForm, which loads the reused
 * properties dialog, and after OK TakeTexts copies its fields into the row. The list is rebuilt
 * from the rows in done, and only on acceptance, so Cancel discards the work. Prepare has to run
 * before each showing, because the constructor leaves the tree empty.
 */
#include "xmleditor/toolforms.h"

#include <QDir>
#include <QFileDialog>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <algorithm>

#include "foundation/gui/filedialogs.h"
#include "foundation/nativepath.h"
#include "foundation/pathfuncs.h"
#include "foundation/projectutils.h"
#include "foundation/qtstring.h"
#include "foundation/settings.h"
#include "foundation/strutils.h"
#include "uikit/possaver.h"
#include "xmleditor/editorutils.h"
#include "xmleditor/tools.h"

namespace qx {

namespace {

// Row values: caption, application, working folder, parameters and the
// studio's on-explorer flag, always "0" here.
enum TColumn : int { colCaption, colApplication, colWorkingDir, colParameters, colOnExplorer, colCount };

// The trimming makes a field of nothing but blanks read as empty, which the checks in accept rely
// on.
std::string TrimmedText(const QLineEdit* edit) {
  return Trim(FromQString(edit->text()));
}

QToolButton* FlatButton(QWidget* parent, const char* name, const char* hint, QStyle::StandardPixmap icon) {
  auto* button = new QToolButton(parent);
  button->setObjectName(name);
  button->setToolTip(hint);
  button->setIcon(parent->style()->standardIcon(icon));
  button->setAutoRaise(true);
  return button;
}

}  // namespace

// --- properties of one tool -------------------------------------------------------

TCommandEditForm::TCommandEditForm(QWidget* parent) : QDialog(parent) {
  setObjectName("CommandEditForm");
  setWindowTitle("Command Properties");
  setWindowFlags(Qt::Tool | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
  caption_ = new QLineEdit(this);
  caption_->setObjectName("CaptionEdit");
  application_ = new QLineEdit(this);
  application_->setObjectName("ApplicationEdit");
  workingDir_ = new QLineEdit(this);
  workingDir_->setObjectName("WorkingDirEdit");
  parameters_ = new QLineEdit(this);
  parameters_->setObjectName("ParametersEdit");
  auto* browseApplication = new QToolButton(this);
  browseApplication->setText("...");
  auto* browseFolder = new QToolButton(this);
  browseFolder->setText("...");

  auto* grid = new QGridLayout;
  // The position in this array is the grid row: caption 0, application 1, working folder 2,
  // parameters 3. The browse buttons are placed at rows 1 and 2 by number, so a change of order
  // here must be carried over there.
  const std::pair<const char*, QLineEdit*> rows[] = {{"Caption:", caption_},
                                                     {"Application:", application_},
                                                     {"Working Folder:", workingDir_},
                                                     {"Parameters:", parameters_}};
  int row = 0;
  for (const auto& [text, edit] : rows) {
    auto* label = new QLabel(text, this);
    label->setBuddy(edit);
    grid->addWidget(label, row, 0);
    // The application and folder fields leave column 2 to their browse buttons; the other two span
    // both columns.
    grid->addWidget(edit, row, 1, 1, edit == application_ || edit == workingDir_ ? 1 : 2);
    ++row;
  }
  grid->addWidget(browseApplication, 1, 2);
  grid->addWidget(browseFolder, 2, 2);

  ok_ = new QPushButton("OK", this);
  ok_->setDefault(true);
  auto* cancel = new QPushButton("Cancel", this);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch(1);
  buttons->addWidget(ok_);
  buttons->addWidget(cancel);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(grid);
  layout->addStretch(1);
  layout->addLayout(buttons);

  connect(ok_, &QPushButton::clicked, this, &TCommandEditForm::accept);
  connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
  connect(browseApplication, &QToolButton::clicked, this, [this] { BrowseApplication(); });
  connect(browseFolder, &QToolButton::clicked, this, [this] { BrowseWorkingDir(); });

  resize(446, 196);
  setMinimumWidth(446);
  setFixedHeight(196);
  posSaver_ = AttachPosSaver(this, "CommandEdit");
}

std::string TCommandEditForm::Caption() const {
  return TrimmedText(caption_);
}

void TCommandEditForm::SetCaption(const std::string& v) {
  caption_->setText(ToQString(Trim(v)));
}

std::string TCommandEditForm::Application() const {
  return TrimmedText(application_);
}

void TCommandEditForm::SetApplication(const std::string& v) {
  // A program in the drive form shows as the system writes it; a native path
  // or a bare name is kept as it is, and the tool runs either.
  std::string text = Trim(v);
  // A leading quote moves the drive letter from index 0 to index 1. The length test below keeps
  // both indexes inside the text, so an empty field or a lone quote passes through unchanged.
  const std::size_t start = !text.empty() && text.front() == '"' ? 1 : 0;
  if (text.size() >= start + 2 && (text[start] == 'Z' || text[start] == 'z') && text[start + 1] == ':')
    text = text.substr(0, start) + ToDisplayPath(text.substr(start));
  application_->setText(ToQString(text));
}

std::string TCommandEditForm::WorkingDir() const {
  // Shown and typed natively, kept in the drive form.
  return FromDisplayPath(TrimmedText(workingDir_));
}

void TCommandEditForm::SetWorkingDir(const std::string& v) {
  workingDir_->setText(ToQString(ToDisplayPath(Trim(v))));
}

std::string TCommandEditForm::Parameters() const {
  return TrimmedText(parameters_);
}

void TCommandEditForm::SetParameters(const std::string& v) {
  parameters_->setText(ToQString(Trim(v)));
}

// The checks stop at the first failure, with the dialog still open and its texts kept.
// QDialog::accept, which closes the dialog through done, is reached only past all of them.
void TCommandEditForm::accept() {
  if (Caption().empty()) {
    ShowErrorMessage("Command caption can not be empty.");
    return;
  }
  if (Application().empty()) {
    ShowErrorMessage("Application can not be empty.");
    return;
  }
  // An empty folder is allowed: PrepareTool then falls back on the application's own folder.
  if (!WorkingDir().empty() && !FolderExists(WorkingDir())) {
    ShowErrorMessage("Working path does not exist.");
    return;
  }
  // A program that is not found raises a question and not a refusal, since PrepareTool looks for
  // it again at each start.
  if (!FindInSearchPath(Application()) && !ConfirmMessage("Application does not exist. Do you want to continue?"))
    return;
  QDialog::accept();
}

// Both accept and reject end here, so the position is kept after OK and after Cancel alike.
void TCommandEditForm::done(int result) {
  posSaver_->SavePosition();
  QDialog::done(result);
}

// The form is reused for one tool after another, so focus and selection are set at each showing
// and not once in the constructor. Typing then replaces the caption.
void TCommandEditForm::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  caption_->setFocus();
  caption_->selectAll();
}

void TCommandEditForm::BrowseApplication() {
  // The name as a command line may hold it: a leading quote, and up to the next one.
  std::string name = Application();
  // With "Z:\bin\run" -v in the field, the first step drops the leading quote and the next cuts at
  // the second one, which leaves Z:\bin\run. Text without quotes passes through whole.
  if (!name.empty() && name.front() == '"') name.erase(0, 1);
  if (const std::size_t quote = name.find('"'); quote != std::string::npos) name.erase(quote);
  if (!name.empty() && name.front() == '/') name = FromNativePath(name);
  const std::string folder = ExtractFilePath(name);
  const std::string start =
      !folder.empty() && FolderExists(folder) ? folder : FromNativePath(FromQString(QDir::currentPath()));
  // Programs here carry no extension of their own.
  std::string chosen = ExtractFileName(name);
  if (!OpenFileDialogNoMemory("Executable files (*)|*", start, "Open", this, chosen)) return;
  SetApplication(chosen);
  SetWorkingDir(ExtractFilePath(chosen));
}

void TCommandEditForm::BrowseWorkingDir() {
  // Not the studio's folder dialog: that one remembers its folder in the studio's settings.
  const QString folder =
      QFileDialog::getExistingDirectory(this, "Select Working Folder", ToQString(ToNativePath(WorkingDir())),
                                        QFileDialog::ShowDirsOnly | QFileDialog::DontUseNativeDialog);
  if (!folder.isEmpty()) SetWorkingDir(PathAppendBackslash(FromNativePath(FromQString(folder))));
}

// --- the list -----------------------------------------------------------------------

TShellCommandsForm::TShellCommandsForm(TCommandList& list, QWidget* parent) : QDialog(parent), list_(list) {
  // The list is held by reference and must outlive the dialog.
  setObjectName("ShellCommandsForm");
  setWindowTitle("Tools");
  setWindowFlags(Qt::Tool | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
  setMinimumSize(220, 150);

  add_ = FlatButton(this, "AddToSelectionButton", "Add new command", QStyle::SP_FileDialogNewFolder);
  edit_ = FlatButton(this, "EditSelectionButton", "Edit selection", QStyle::SP_FileDialogDetailedView);
  remove_ = FlatButton(this, "RemoveSelectionButton", "Remove selected command", QStyle::SP_TrashIcon);
  up_ = FlatButton(this, "MoveSelectionUpButton", "Move selected command up", QStyle::SP_ArrowUp);
  down_ = FlatButton(this, "MoveSelectionDownButton", "Move selected command down", QStyle::SP_ArrowDown);
  auto* tools = new QHBoxLayout;
  for (QToolButton* button : {add_, edit_, remove_, up_, down_}) tools->addWidget(button);
  tools->addStretch(1);

  tree_ = new QTreeWidget(this);
  tree_->setObjectName("CommandsTreeList");
  tree_->setColumnCount(colCount);
  tree_->setHeaderLabels({"Shell commands", "", "", "", ""});
  // Only the caption shows. The hidden columns make each row a full copy of its tool, so moving or
  // deleting a row carries all its fields along.
  for (int column = colApplication; column < colCount; ++column) tree_->setColumnHidden(column, true);
  tree_->setRootIsDecorated(false);
  tree_->installEventFilter(this);

  ok_ = new QPushButton("OK", this);
  auto* cancel = new QPushButton("Cancel", this);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch(1);
  buttons->addWidget(ok_);
  buttons->addWidget(cancel);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(tools);
  layout->addWidget(tree_, 1);
  layout->addLayout(buttons);

  connect(add_, &QToolButton::clicked, this, [this] { AddCommand(); });
  connect(edit_, &QToolButton::clicked, this, [this] { EditCommand(); });
  connect(remove_, &QToolButton::clicked, this, [this] { RemoveCommand(); });
  connect(up_, &QToolButton::clicked, this, [this] { MoveCommand(-1); });
  connect(down_, &QToolButton::clicked, this, [this] { MoveCommand(1); });
  connect(tree_, &QTreeWidget::currentItemChanged, this, [this] { UpdateButtons(); });
  connect(tree_, &QTreeWidget::itemDoubleClicked, this, [this](QTreeWidgetItem* row) {
    if (row) EditCommand();
  });
  connect(ok_, &QPushButton::clicked, this, &QDialog::accept);
  connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
  posSaver_ = AttachPosSaver(this, "ShellCommands");
}

void TShellCommandsForm::Prepare() {
  tree_->clear();
  for (int i = 0; i < list_.Count(); ++i) {
    const TCommandItem* item = list_.GetCommand(i);
    tree_->addTopLevelItem(new QTreeWidgetItem({ToQString(item->Caption), ToQString(item->Application),
                                                ToQString(item->WorkingDir), ToQString(item->Parameters), "0"}));
  }
  // With an empty list no row becomes current; the UpdateButtons call below then disables the
  // buttons that need one.
  if (tree_->topLevelItemCount() > 0) tree_->setCurrentItem(tree_->topLevelItem(0));
  ok_->setDefault(true);
  tree_->setFocus();
  UpdateButtons();
}

void TShellCommandsForm::done(int result) {
  // The list is rebuilt and not patched, so the order of the rows becomes the order of the tools.
  // Clear destroys the old items: a TCommandItem pointer taken before OK must not be used
  // afterwards. The settings file is not written here; SaveCommandList does that.
  if (result == QDialog::Accepted) {
    list_.Clear();
    for (int i = 0; i < tree_->topLevelItemCount(); ++i) {
      const QTreeWidgetItem* row = tree_->topLevelItem(i);
      TCommandItem* item = list_.Add();
      item->Caption = FromQString(row->text(colCaption));
      item->Application = FromQString(row->text(colApplication));
      item->WorkingDir = FromQString(row->text(colWorkingDir));
      item->Parameters = FromQString(row->text(colParameters));
      item->OnExplorer = false;
    }
  }
  posSaver_->SavePosition();
  QDialog::done(result);
}

TCommandEditForm* TShellCommandsForm::EditForm() {
  if (!editForm_) editForm_ = new TCommandEditForm(this);
  return editForm_;
}

// The same form serves every row, so all four fields are set at each run; one left out would show
// the text of the tool edited before.
bool TShellCommandsForm::RunEditForm(QTreeWidgetItem* row) {
  TCommandEditForm* form = EditForm();
  form->SetCaption(row ? FromQString(row->text(colCaption)) : "");
  form->SetApplication(row ? FromQString(row->text(colApplication)) : "");
  form->SetWorkingDir(row ? FromQString(row->text(colWorkingDir)) : "");
  form->SetParameters(row ? FromQString(row->text(colParameters)) : "");
  form->OkButton()->setDefault(true);
  return (ExecDialog ? ExecDialog(*form) : form->exec()) == QDialog::Accepted;
}

// Reads editForm_ directly, so RunEditForm must have run first: it creates the form when there is
// none.
void TShellCommandsForm::TakeTexts(QTreeWidgetItem* row) {
  row->setText(colCaption, ToQString(editForm_->Caption()));
  row->setText(colApplication, ToQString(editForm_->Application()));
  row->setText(colWorkingDir, ToQString(editForm_->WorkingDir()));
  row->setText(colParameters, ToQString(editForm_->Parameters()));
  row->setText(colOnExplorer, "0");
}

// The row is created only after OK, so a cancelled dialog leaves no empty row behind. The item's
// constructor appends it at the end of the tree.
void TShellCommandsForm::AddCommand() {
  if (!RunEditForm(nullptr)) return;
  auto* row = new QTreeWidgetItem(tree_);
  TakeTexts(row);
  tree_->setCurrentItem(row);
  UpdateButtons();
}

void TShellCommandsForm::EditCommand() {
  QTreeWidgetItem* row = tree_->currentItem();
  if (!row || !RunEditForm(row)) return;
  TakeTexts(row);
  UpdateButtons();
}

// Deleting a QTreeWidgetItem takes it out of its tree; without a current row this deletes null,
// which does nothing. The buttons are set afterwards because the row count, on which Down depends,
// has changed.
void TShellCommandsForm::RemoveCommand() {
  delete tree_->currentItem();
  UpdateButtons();
}

void TShellCommandsForm::MoveRow(int to) {
  QTreeWidgetItem* row = tree_->currentItem();
  // This test must come before the clamp. A current row guarantees a count of at least 1, while an
  // empty tree would give an upper bound of -1, below the lower one, which std::clamp does not
  // allow.
  if (!row) return;
  const int from = tree_->indexOfTopLevelItem(row);
  to = std::clamp(to, 0, tree_->topLevelItemCount() - 1);
  if (to == from) return;
  // Taking the row out makes another one current, hence the new selection below. The index needs
  // no correction, since it counts positions in the finished list: with A, B, C, moving A to 1
  // leaves B, C and inserts at 1, giving B, A, C.
  tree_->takeTopLevelItem(from);
  tree_->insertTopLevelItem(to, row);
  tree_->setCurrentItem(row);
  UpdateButtons();
}

void TShellCommandsForm::MoveCommand(int step) {
  if (QTreeWidgetItem* row = tree_->currentItem()) MoveRow(tree_->indexOfTopLevelItem(row) + step);
}

void TShellCommandsForm::MoveCommandTo(bool first) {
  MoveRow(first ? 0 : tree_->topLevelItemCount() - 1);
}

// Of 3 rows, index 0 enables only Down of the two arrows (0 < 2), index 1 both and index 2 only
// Up. A change of the row count or order therefore needs this call as much as a change of the
// current row.
void TShellCommandsForm::UpdateButtons() {
  QTreeWidgetItem* row = tree_->currentItem();
  const int index = row ? tree_->indexOfTopLevelItem(row) : -1;
  edit_->setEnabled(row);
  remove_->setEnabled(row);
  up_->setEnabled(row && index > 0);
  down_->setEnabled(row && index < tree_->topLevelItemCount() - 1);
}

// Sees the tree's keys before the tree does and returns true for those it handles, so the tree
// does not act on them as well. The modifiers are compared whole: Ctrl+Shift+Up, for example, goes
// on to the base class.
bool TShellCommandsForm::eventFilter(QObject* watched, QEvent* event) {
  if (watched != tree_ || event->type() != QEvent::KeyPress) return QDialog::eventFilter(watched, event);
  const auto* key = static_cast<QKeyEvent*>(event);
  const bool ctrl = key->modifiers() == Qt::ControlModifier, plain = key->modifiers() == Qt::NoModifier;
  if (plain && key->key() == Qt::Key_Insert) {
    AddCommand();
  } else if (plain && key->key() == Qt::Key_Space) {
    EditCommand();
  } else if (ctrl && key->key() == Qt::Key_Delete) {
    RemoveCommand();
  } else if (ctrl && key->key() == Qt::Key_Up) {
    MoveCommand(-1);
  } else if (ctrl && key->key() == Qt::Key_Down) {
    MoveCommand(1);
  } else if (ctrl && key->key() == Qt::Key_Home) {
    MoveCommandTo(true);
  } else if (ctrl && key->key() == Qt::Key_End) {
    MoveCommandTo(false);
  } else {
    return QDialog::eventFilter(watched, event);
  }
  return true;
}

}  // namespace qx
