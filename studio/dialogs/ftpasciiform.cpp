#include "studio/dialogs/ftpasciiform.h"

#include <QGridLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QScreen>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "foundation/gui/ambrelbutton.h"
#include "foundation/gui/winutils.h"
#include "foundation/qtstring.h"
#include "foundation/settings.h"
#include "foundation/strutils.h"
#include "foundation/uiservices.h"
#include "uikit/possaver.h"

namespace qx {

const char* const kDefaultFtpAsciiExtensions = "js;vbs;asp;php;pl;bat;sh;txt;nfo;log;pas;c;h;mak;";

TFtpASCIIForm::TFtpASCIIForm(QWidget* parent) : TUnscaledForm(parent) {
  setObjectName("FtpASCIIForm");
  setWindowTitle("ASCII files");
  setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
  setMinimumSize(284, 176);
  resize(284, 240);

  list_ = new QTreeWidget(this);
  list_->setObjectName("ASCIITreeList");
  list_->setHeaderHidden(true);
  list_->setRootIsDecorated(false);
  list_->setColumnCount(1);
  edit_ = new QLineEdit(this);
  edit_->setObjectName("ExtEdit");
  auto* label = new QLabel("Extension:", this);
  label->setBuddy(edit_);

  auto button = [this](const char* caption, int result) {
    auto* b = new TAmbrelButton(this);
    b->SetCaption(caption);
    b->SetModalResult(result);
    b->setFixedSize(76, 23);
    return b;
  };
  TAmbrelButton* add = button("Add", mrNone);
  TAmbrelButton* replace = button("Replace", mrNone);
  TAmbrelButton* remove = button("Remove", mrNone);
  TAmbrelButton* defaults = button("Set defaults", mrNone);
  TAmbrelButton* ok = button("OK", mrOk);
  ok->SetDefault(true);
  TAmbrelButton* cancel = button("Cancel", mrCancel);
  connect(add, &QAbstractButton::clicked, this, [this] { Add(); });
  connect(replace, &QAbstractButton::clicked, this, [this] { Replace(); });
  connect(remove, &QAbstractButton::clicked, this, [this] { Remove(); });
  connect(defaults, &QAbstractButton::clicked, this, [this] { SetDefaults(); });
  connect(list_, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem* row) {
    if (row) edit_->setText(row->text(0));
  });

  auto* side = new QVBoxLayout;
  for (TAmbrelButton* b : {add, replace, remove, defaults}) side->addWidget(b);
  side->addStretch(1);
  auto* top = new QHBoxLayout;
  top->addWidget(list_, 1);
  top->addLayout(side);
  auto* editRow = new QHBoxLayout;
  editRow->addWidget(label);
  editRow->addWidget(edit_, 1);
  auto* bottom = new QHBoxLayout;
  bottom->addStretch(1);
  bottom->addWidget(ok);
  bottom->addWidget(cancel);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(top, 1);
  layout->addLayout(editRow);
  layout->addLayout(bottom);

  posSaver_ = new TEPosSaver(this);
  posSaver_->OnLoad = [](TEPosSaver* saver) {
    saver->SetIniName(GetPositionsIniPath());
    saver->SetIniSection("FtpAscii");
  };
  posSaver_->OnSave = posSaver_->OnLoad;
  posSaver_->OnSectionNotFound = [this](TEPosSaver*) { sectionMissing_ = true; };
  posSaver_->Loaded();
  Loaded();
}

bool TFtpASCIIForm::Listed(const std::string& extension) const {
  for (int i = 0; i < list_->topLevelItemCount(); ++i)
    if (SameText(FromQString(list_->topLevelItem(i)->text(0)), extension)) return true;
  return false;
}

void TFtpASCIIForm::Append(const std::string& extension) {
  if (extension.empty() || Listed(extension)) return;
  new QTreeWidgetItem(list_, QStringList{ToQString(extension)});
}

void TFtpASCIIForm::SetText(const std::string& text) {
  list_->clear();
  const std::string all = Trim(text);
  size_t start = 0;
  for (size_t at = all.find(';'); at != std::string::npos; at = all.find(';', start)) {
    Append(Trim(all.substr(start, at - start)));
    start = at + 1;
  }
  Append(Trim(all.substr(start)));
}

std::string TFtpASCIIForm::GetText() const {
  std::string text;
  for (int i = 0; i < list_->topLevelItemCount(); ++i) text += FromQString(list_->topLevelItem(i)->text(0)) + ";";
  return text;
}

void TFtpASCIIForm::Add() {
  Append(Trim(FromQString(edit_->text())));
}

void TFtpASCIIForm::Replace() {
  const std::string extension = Trim(FromQString(edit_->text()));
  QTreeWidgetItem* row = list_->currentItem();
  if (extension.empty() || !row || Listed(extension)) return;
  row->setText(0, ToQString(extension));
}

void TFtpASCIIForm::Remove() {
  delete list_->currentItem();
}

void TFtpASCIIForm::SetDefaults() {
  SetText(kDefaultFtpAsciiExtensions);
}

void TFtpASCIIForm::showEvent(QShowEvent* event) {
  TUnscaledForm::showEvent(event);
  const QScreen* screen = QGuiApplication::primaryScreen();
  if (!screen) return;
  const QRect area = screen->availableGeometry();
  if (sectionMissing_) move(area.center() - rect().center());
  QPoint at = pos();
  if (area.height() < at.y() + 30) at.setY(area.height() - 100);
  if (area.width() < at.x() + 50) at.setX(area.width() - 100);
  move(at);
}

void TFtpASCIIForm::done(int result) {
  posSaver_->SavePosition();
  TUnscaledForm::done(result);
}

}  // namespace qx
