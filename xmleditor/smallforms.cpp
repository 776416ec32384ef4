/*
 * Builds three dialogs in code and gives back what the user picked in them. In the modified-files
 * list each row carries a document pointer: Fill stores it, Result reads it back for the checked
 * rows, and the buttons, a double click and the space key change nothing but the check state. The
 * new-type list takes its rows from the defined extensions once, in the constructor, so a row
 * number is also an index into that list. The about box paints its background itself, under child
 * widgets placed at fixed positions.
 */
#include "xmleditor/smallforms.h"

#include <QDesktopServices>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLinearGradient>
#include <QListWidget>
#include <QPainter>
#include <QPushButton>
#include <QSizeGrip>
#include <QStyle>
#include <QToolButton>
#include <QTreeWidget>
#include <QUrl>
#include <QVBoxLayout>
#include <algorithm>

#include "foundation/projectutils.h"
#include "foundation/qtstring.h"
#include "foundation/strutils.h"
#include "uikit/possaver.h"
#include "xmleditor/definedexts.h"
#include "xmleditor/editorutils.h"

namespace qx {

namespace {

// The item data slot where Fill leaves a row's document and Result finds it; both must use the
// same role and pointer type.
constexpr int kDocumentRole = Qt::UserRole;

// Lower-cases the whole text before raising its first character, so "XML" becomes "Xml". Empty
// text is returned as it is, because front() must not be called on an empty string.
std::string Capitalized(const std::string& text) {
  std::string out = LowerCase(text);
  if (!out.empty()) out.front() = UpperCase(out.substr(0, 1)).front();
  return out;
}

}  // namespace

// --- modified files -----------------------------------------------------------------

TModifiedFilesForm::TModifiedFilesForm(QWidget* parent) : QDialog(parent) {
  setObjectName("ModifiedFilesForm");
  setWindowTitle("Modified Files");
  setWindowFlags(Qt::Tool | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
  setMinimumSize(328, 234);

  auto* label = new QLabel("These files have been modified. Mark ones that you want to save.", this);
  label->setWordWrap(true);
  list_ = new QListWidget(this);
  list_->setObjectName("FilesList");
  // The filter sees the list's key events before the list does; eventFilter depends on this to get
  // the space key.
  list_->installEventFilter(this);
  auto* selectAll = new QToolButton(this);
  selectAll->setToolTip("Select all");
  selectAll->setIcon(style()->standardIcon(QStyle::SP_DialogYesButton));
  selectAll->setAutoRaise(true);
  auto* unselectAll = new QToolButton(this);
  unselectAll->setToolTip("Unselect all");
  unselectAll->setIcon(style()->standardIcon(QStyle::SP_DialogNoButton));
  unselectAll->setAutoRaise(true);
  auto* ok = new QPushButton("OK", this);
  ok->setDefault(true);
  auto* cancel = new QPushButton("Cancel", this);

  auto* buttons = new QHBoxLayout;
  buttons->addWidget(selectAll);
  buttons->addWidget(unselectAll);
  buttons->addStretch(1);
  buttons->addWidget(ok);
  buttons->addWidget(cancel);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(label);
  // The stretch factor gives all extra height to the list when the dialog grows.
  layout->addWidget(list_, 1);
  layout->addLayout(buttons);

  connect(selectAll, &QToolButton::clicked, this, [this] { MarkAll(); });
  connect(unselectAll, &QToolButton::clicked, this, [this] { UnmarkAll(); });
  // The check box takes its own clicks; a double click anywhere else on the row toggles.
  connect(list_, &QListWidget::itemDoubleClicked, this, [](QListWidgetItem* row) {
    row->setCheckState(row->checkState() == Qt::Checked ? Qt::Unchecked : Qt::Checked);
  });
  connect(ok, &QPushButton::clicked, this, &QDialog::accept);
  connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
}

// Deletes the rows but not the documents they point to. The dialog is reused, so this has to come
// before a new Fill.
void TModifiedFilesForm::Clear() {
  list_->clear();
}

// Appends to the rows already present, so filling twice without Clear lists the documents twice.
// The documents are only pointed to, never owned.
void TModifiedFilesForm::Fill(const std::vector<TEntry>& entries) {
  for (const auto& [name, document] : entries) {
    // Passing the list as parent both adds the row at the end and makes the list its owner.
    auto* row = new QListWidgetItem(ToQString(name), list_);
    row->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
    row->setCheckState(Qt::Checked);
    // The pointer travels as void*, so Result has to cast it back to exactly TChildEditForm*.
    row->setData(kDocumentRole, QVariant::fromValue(static_cast<void*>(document)));
  }
  // The space key acts on the current row, so one is chosen at once; an empty list has none to
  // choose.
  if (list_->count() > 0) list_->setCurrentRow(0);
}

// Rebuilds the entries from the rows alone: the name from the row text, the document from its data
// slot. With rows a, b and c and b unmarked, it returns a and c. The pointers are those given to
// Fill, so the documents must still exist when the caller uses them.
std::vector<TModifiedFilesForm::TEntry> TModifiedFilesForm::Result() const {
  std::vector<TEntry> marked;
  for (int i = 0; i < list_->count(); ++i) {
    const QListWidgetItem* row = list_->item(i);
    if (row->checkState() == Qt::Checked)
      marked.emplace_back(FromQString(row->text()),
                          static_cast<TChildEditForm*>(row->data(kDocumentRole).value<void*>()));
  }
  return marked;
}

void TModifiedFilesForm::SetAllMarks(bool marked) {
  for (int i = 0; i < list_->count(); ++i) list_->item(i)->setCheckState(marked ? Qt::Checked : Qt::Unchecked);
}

void TModifiedFilesForm::MarkAll() {
  SetAllMarks(true);
}

void TModifiedFilesForm::UnmarkAll() {
  SetAllMarks(false);
}

bool TModifiedFilesForm::eventFilter(QObject* watched, QEvent* event) {
  // Space toggles the focused row, whatever the list's own handling would do.
  if (watched == list_ && event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Space) {
    if (QListWidgetItem* row = list_->currentItem())
      row->setCheckState(row->checkState() == Qt::Checked ? Qt::Unchecked : Qt::Checked);
    // Swallows the key even when no row is current. If it went on to the list, the list's own
    // handling could toggle the mark a second time and undo the change.
    return true;
  }
  return QDialog::eventFilter(watched, event);
}

// --- new file type ------------------------------------------------------------------

std::string NewTypeCaption(const TDefinedExtension& type) {
  const std::string ext = LowerCase(type.Extension());
  std::string text = Trim(type.Description());
  // With extension "XML" and a blank description this yields "Xml File", which the next step turns
  // into "Xml File (*.xml)".
  if (text.empty()) text = Capitalized(ext) + " File";
  if (text.find("." + type.Extension()) == std::string::npos) text += " (*." + ext + ")";
  return text;
}

TNewAsForm::TNewAsForm(QWidget* parent) : QDialog(parent) {
  setObjectName("NewAsForm");
  setWindowTitle("New...");
  setWindowFlags(Qt::Tool | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
  setMinimumSize(210, 254);
  setMaximumSize(465, 485);

  list_ = new QTreeWidget(this);
  list_->setObjectName("TypeList");
  list_->setHeaderLabels({"File Type"});
  list_->setRootIsDecorated(false);
  // Rows are added unsorted, in index order, so that row i stands for types.Items(i). ChosenIndex
  // is only meaningful while that order holds.
  const TDefinedExtensionList& types = GetDefinedExtensions();
  for (int i = 0; i < types.Count(); ++i)
    list_->addTopLevelItem(new QTreeWidgetItem({ToQString(NewTypeCaption(*types.Items(i)))}));
  // With a row already current, pressing OK straight away chooses the first type; without any
  // types ChosenIndex gives -1.
  if (list_->topLevelItemCount() > 0) list_->setCurrentItem(list_->topLevelItem(0));
  connect(list_, &QTreeWidget::itemDoubleClicked, this, [this](QTreeWidgetItem* row) {
    if (row) accept();
  });

  auto* ok = new QPushButton("OK", this);
  ok->setDefault(true);
  auto* cancel = new QPushButton("Cancel", this);
  connect(ok, &QPushButton::clicked, this, &QDialog::accept);
  connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch(1);
  buttons->addWidget(ok);
  buttons->addWidget(cancel);
  buttons->addWidget(new QSizeGrip(this), 0, Qt::AlignBottom | Qt::AlignRight);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(list_, 1);
  layout->addLayout(buttons);
  // Must be set before the dialog can close, since done uses the saver without a null check.
  posSaver_ = AttachPosSaver(this, "FromNewType");
}

int TNewAsForm::ChosenIndex() const {
  QTreeWidgetItem* row = list_->currentItem();
  return row ? list_->indexOfTopLevelItem(row) : -1;
}

// Both accept and reject end here, so the position is kept whether a type was chosen or the dialog
// cancelled. It is saved before the base class hides the dialog.
void TNewAsForm::done(int result) {
  posSaver_->SavePosition();
  QDialog::done(result);
}

// --- about --------------------------------------------------------------------------

std::string AboutVersionText() {
  // A version "2.1" and a build "3.45" give "v2.1 (Build 3.45)".
  return "v" + GetProgramVersion() + " (Build " + GetProgramBuild() + ")";
}

TAboutForm::TAboutForm(QWidget* parent) : QDialog(parent) {
  setObjectName("AboutForm");
  setWindowTitle("About");
  setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
  // The children have absolute geometry and no layout, so the size is fixed to match them; for
  // example, the button ends at 445 + 84 = 529 of 545 pixels.
  setFixedSize(545, 318);

  version_ = new QLabel(ToQString(AboutVersionText()), this);
  version_->setObjectName("VersionLabel");
  version_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  version_->setGeometry(245, 150, 280, 20);
  version_->setStyleSheet("color: white;");
  auto* link = new QLabel(this);
  link->setObjectName("LinkLabel");
  // arg replaces both %1 markers with the same address, making it the link's target and its text.
  link->setText(QString("<a style=\"color: #dde8ff\" href=\"%1\">%1</a>").arg(QString::fromLatin1(ProductWebSite)));
  link->setGeometry(16, 286, 300, 20);
  link->setStyleSheet("color: white;");
  // A QLabel does not open links by itself unless told to; it only emits this signal.
  connect(link, &QLabel::linkActivated, this, [](const QString& url) { QDesktopServices::openUrl(QUrl(url)); });
  auto* close = new QPushButton("Close", this);
  close->setObjectName("CloseButton");
  close->setDefault(true);
  close->setGeometry(445, 282, 84, 26);
  connect(close, &QPushButton::clicked, this, &QDialog::accept);
  // Escape closes through the dialog's own reject.
}

// Child widgets are painted after their parent, so the white labels and the button appear on top
// of this background.
void TAboutForm::paintEvent(QPaintEvent* event) {
  QDialog::paintEvent(event);
  // The program's picture: its name on a calm gradient.
  QPainter painter(this);
  // Both points have x = 0, so the colour changes only from top to bottom.
  QLinearGradient fill(0, 0, 0, height());
  fill.setColorAt(0, QColor(0x2B, 0x4C, 0x7E));
  fill.setColorAt(1, QColor(0x56, 0x7E, 0xB9));
  painter.fillRect(rect(), fill);
  painter.setPen(Qt::white);
  QFont font = painter.font();
  font.setPointSize(22);
  font.setBold(true);
  painter.setFont(font);
  painter.drawText(QRect(24, 60, width() - 48, 60), Qt::AlignRight | Qt::AlignVCenter, "Quillon XML Editor");
}

}  // namespace qx
