#include "deploy/gui/serveritems.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLineEdit>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "foundation/gui/ambrelbutton.h"
#include "foundation/namecheck.h"
#include "foundation/qtstring.h"
#include "foundation/strutils.h"
#include "model/serveritemtypes.h"
#include "pagemodel/project.h"

namespace qx {

namespace {

constexpr int kKindColumn = 3;

TAmbrelButton* MakeButton(const QString& caption, QWidget* parent) {
  auto* b = new TAmbrelButton(parent);
  b->SetCaption(caption);
  return b;
}

}  // namespace

TFormServerItemTypes::TFormServerItemTypes(TProject* project, QWidget* parent) : QDialog(parent), project_(project) {
  setWindowTitle("Server Item Types");
  setObjectName("FormServerItemTypes");
  // F1 looks the name up among the studio's help topics.
  setProperty("HelpContext", 1);
  types_ = new QTreeWidget(this);
  types_->setColumnCount(4);
  types_->setHeaderLabels({"Name", "Caption", "Location", "Kind"});
  types_->setColumnHidden(kKindColumn, true);
  types_->setRootIsDecorated(false);
  types_->setSortingEnabled(true);
  types_->sortByColumn(0, Qt::AscendingOrder);
  editName_ = new QLineEdit(this);
  editCaption_ = new QLineEdit(this);
  editDefLoc_ = new QLineEdit(this);
  btnAdd_ = MakeButton("Add", this);
  btnReplace_ = MakeButton("Replace", this);
  btnRemove_ = MakeButton("Remove", this);
  btnOK_ = MakeButton("OK", this);
  btnCancel_ = MakeButton("Cancel", this);

  auto* edits = new QFormLayout;
  edits->addRow("Name", editName_);
  edits->addRow("Caption", editCaption_);
  edits->addRow("Location", editDefLoc_);
  auto* side = new QVBoxLayout;
  side->addWidget(btnAdd_);
  side->addWidget(btnReplace_);
  side->addWidget(btnRemove_);
  side->addStretch();
  auto* top = new QHBoxLayout;
  top->addWidget(types_, 1);
  top->addLayout(side);
  auto* bottom = new QHBoxLayout;
  bottom->addStretch();
  bottom->addWidget(btnOK_);
  bottom->addWidget(btnCancel_);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(top, 1);
  layout->addLayout(edits);
  layout->addLayout(bottom);

  connect(types_, &QTreeWidget::currentItemChanged, this,
          [this](QTreeWidgetItem* current, QTreeWidgetItem*) { SITypesChangeNode(current); });
  connect(btnAdd_, &QPushButton::clicked, this, [this] { btnAddClick(); });
  connect(btnReplace_, &QPushButton::clicked, this, [this] { btnReplaceClick(); });
  connect(btnRemove_, &QPushButton::clicked, this, [this] { btnRemoveClick(); });
  connect(btnOK_, &QPushButton::clicked, this, [this] { btnOKClick(); });
  connect(btnCancel_, &QPushButton::clicked, this, &QDialog::reject);
  FormShow();
}

void TFormServerItemTypes::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
}

void TFormServerItemTypes::FormShow() {
  editName_->clear();
  editCaption_->clear();
  editDefLoc_->clear();
  selected_ = nullptr;
  types_->clear();
  const TServerItemTypeList& list = ServerItemTypes();
  for (int i = 0; i < list.Count(); ++i) {
    const TServerItemType* type = list.GetItem(i);
    if (!type) continue;
    new QTreeWidgetItem(types_, {ToQString(type->Name()), ToQString(type->Caption()), ToQString(type->Location()),
                                 ToQString(type->Kind())});
  }
  btnReplace_->setEnabled(false);
  btnRemove_->setEnabled(false);
}

void TFormServerItemTypes::SITypesChangeNode(QTreeWidgetItem* row) {
  selected_ = row;
  const bool own = row && row->text(kKindColumn) == sikProject;
  if (row) {
    editName_->setText(row->text(0));
    editCaption_->setText(row->text(1));
    editDefLoc_->setText(row->text(2));
  }
  btnReplace_->setEnabled(own);
  btnRemove_->setEnabled(own);
}

bool TFormServerItemTypes::CheckEdits() {
  editName_->setText(ToQString(Trim(FromQString(editName_->text()))));
  if (!IsValidIdentifierName(FromQString(editName_->text()))) {
    ShowWarning("Name is invalid.");
    return false;
  }
  if (!IsValidUrlPath(FromQString(editDefLoc_->text()))) {
    ShowWarning("Default location is invalid.");
    return false;
  }
  return true;
}

void TFormServerItemTypes::btnAddClick() {
  editName_->setText(ToQString(Trim(FromQString(editName_->text()))));
  const QString name = editName_->text();
  if (!IsValidIdentifierName(FromQString(name))) {
    ShowWarning("Name is invalid.");
    return;
  }
  for (int i = 0; i < types_->topLevelItemCount(); ++i)
    if (types_->topLevelItem(i)->text(0) == name) return;
  if (!IsValidUrlPath(FromQString(editDefLoc_->text()))) {
    ShowWarning("Default location is invalid.");
    return;
  }
  auto* row = new QTreeWidgetItem(types_, {name, editCaption_->text(), editDefLoc_->text(), sikProject});
  types_->setCurrentItem(row);
}

void TFormServerItemTypes::btnReplaceClick() {
  if (!CheckEdits()) return;
  if (!selected_ || selected_->text(kKindColumn) != sikProject) return;
  selected_->setText(1, editCaption_->text());
  selected_->setText(2, editDefLoc_->text());
}

void TFormServerItemTypes::btnRemoveClick() {
  if (!selected_ || selected_->text(kKindColumn) != sikProject) return;
  QTreeWidgetItem* row = selected_;
  selected_ = nullptr;
  delete row;
  editName_->clear();
  editCaption_->clear();
  editDefLoc_->clear();
}

void TFormServerItemTypes::btnOKClick() {
  TServerItemTypeList& list = ServerItemTypes();
  list.RemoveUserTypes();
  if (project_) {
    project_->MarkModified();
    TOMPropList& own = project_->ServerItemTypeHolder().SubProperties();
    own.Clear();
    for (int i = 0; i < types_->topLevelItemCount(); ++i) {
      const QTreeWidgetItem* row = types_->topLevelItem(i);
      if (row->text(kKindColumn) != sikProject) continue;
      const std::string name = FromQString(row->text(0));
      TProperty* entry = own.FindOrAdd(name);
      if (!entry) continue;
      entry->SetAttr("caption", FromQString(row->text(1)));
      entry->SetAttr("defloc", FromQString(row->text(2)));
    }
  }
  for (int i = 0; i < types_->topLevelItemCount(); ++i) {
    const QTreeWidgetItem* row = types_->topLevelItem(i);
    if (row->text(kKindColumn) != sikProject) continue;
    list.Add(std::make_unique<TServerItemType>(FromQString(row->text(0)), sikProject, FromQString(row->text(2)),
                                               FromQString(row->text(1))));
  }
  accept();
}

}  // namespace qx
