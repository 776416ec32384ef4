/*
 * Shows the progress and the hits of a file search in an MDI child window. The constructor builds
 * the widgets and wires their signals; after that the search's owner fills the window through the
 * setters and AddRow. User actions go back through the std::function members, which may be left
 * empty, as each is tested before its call. Opening a file and going to its folder both start from
 * the focused row, whose file name FocusedFile reads back. EnableStop and SearchFinished bracket a
 * running search.
 */
#include "xmleditor/searchresultsform.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QDesktopServices>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRegularExpression>
#include <QTreeWidget>
#include <QUrl>
#include <QVBoxLayout>

#include "foundation/nativepath.h"
#include "foundation/pathfuncs.h"
#include "foundation/projectutils.h"
#include "foundation/qtstring.h"
#include "foundation/strutils.h"
#include "uikit/mac/imagelist.h"  // statusbar.h needs the whole class
#include "uikit/statusbar.h"
#include "xmleditor/docmessages.h"

namespace qx {

TSearchResultsForm::TSearchResultsForm(TDocMessageTarget* frame, QWidget* parent)
    : QMdiSubWindow(parent), frame_(frame) {
  setObjectName("SearchResultsForm");
  setWindowTitle("Search Results...");
  // Closing deletes the window, so whoever holds a pointer to it has to let go by the time
  // OnClosed has run.
  setAttribute(Qt::WA_DeleteOnClose);

  auto* content = new QWidget(this);
  auto* header = new QGridLayout;
  // Read-only rather than disabled, so long text can still be scrolled, selected and copied.
  auto readOnlyBox = [content] {
    auto* box = new QLineEdit(content);
    box->setReadOnly(true);
    return box;
  };
  searched_ = readOnlyBox();
  pattern_ = readOnlyBox();
  folder_ = readOnlyBox();
  subFolders_ = new QLabel("and sub folders", content);
  subFolders_->hide();
  case_ = new QCheckBox("Case sensitive", content);
  // Disabled for the user only; SetCaseSensitive can still change the mark.
  case_->setEnabled(false);
  fileType_ = new QLabel("Ansi", content);
  header->addWidget(new QLabel("Searched:", content), 0, 0);
  header->addWidget(searched_, 0, 1);
  header->addWidget(case_, 0, 2);
  header->addWidget(new QLabel("Pattern:", content), 1, 0);
  header->addWidget(pattern_, 1, 1);
  header->addWidget(fileType_, 1, 2);
  header->addWidget(new QLabel("In folder:", content), 2, 0);
  header->addWidget(folder_, 2, 1);
  header->addWidget(subFolders_, 2, 2);
  header->setColumnStretch(1, 1);

  stopButton_ = new QPushButton("Stop", content);
  // Stays off until EnableStop, and goes off again on a click or in SearchFinished.
  stopButton_->setEnabled(false);
  openButton_ = new QPushButton("Open selected file", content);
  openButton_->setEnabled(false);
  auto* buttons = new QHBoxLayout;
  buttons->addWidget(stopButton_);
  buttons->addWidget(openButton_);
  buttons->addStretch(1);

  resultList_ = new QTreeWidget(content);
  resultList_->setObjectName("ResultList");
  resultList_->setHeaderLabels({"Found files", "Size", "Date", "File type"});
  resultList_->setRootIsDecorated(false);
  resultList_->setSelectionBehavior(QAbstractItemView::SelectRows);
  resultList_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  resultList_->header()->resizeSection(0, 400);
  resultList_->setContextMenuPolicy(Qt::CustomContextMenu);

  statusBar_ = new TAmbrelStatusBar(content);
  statusBar_->setObjectName("StatusBar");
  // The single panel has to exist before SetStatusText or StatusText runs, as both address item 0.
  statusBar_->Panels().Add()->SetWidth(2000);

  auto* layout = new QVBoxLayout(content);
  layout->addLayout(header);
  layout->addLayout(buttons);
  layout->addWidget(resultList_, 1);
  layout->addWidget(statusBar_);
  setWidget(content);

  filePopupMenu_ = new QMenu(this);
  filePopupMenu_->setObjectName("FilePopupMenu");
  filePopupMenu_->addAction("Open File", this, [this] { OpenFocused(); });
  filePopupMenu_->addAction("Go to Folder", this, [this] { GoToFolder(); });

  // The window list's commands reach the frame as the documents' do.
  if (QMenu* system = systemMenu()) {
    system->addSeparator();
    system->addAction("Next", this, [this] {
      if (frame_) frame_->Post(TDocMessage(WM_DOC_NEXT));
    });
    system->addAction("Previous", this, [this] {
      if (frame_) frame_->Post(TDocMessage(WM_DOC_PREVIOUS));
    });
  }

  // Disabled right after the call, so one search is not asked to stop twice. Rows already found
  // stay in the list.
  connect(stopButton_, &QPushButton::clicked, this, [this] {
    if (OnStop) OnStop();
    stopButton_->setEnabled(false);
  });
  connect(openButton_, &QPushButton::clicked, this, [this] { OpenFocused(); });
  // The current item becomes null when the list loses its last row, which turns the button off
  // again.
  connect(resultList_, &QTreeWidget::currentItemChanged, this,
          [this](QTreeWidgetItem* current) { openButton_->setEnabled(current != nullptr); });
  connect(resultList_, &QTreeWidget::itemActivated, this, [this] { OpenFocused(); });
  connect(resultList_, &QWidget::customContextMenuRequested, this, [this](const QPoint& at) {
    // With Shift, Ctrl or another modifier held, no menu opens.
    if (QApplication::keyboardModifiers() != Qt::NoModifier) return;
    if (QTreeWidgetItem* row = resultList_->itemAt(at)) {
      // The row under the pointer becomes current first, because both menu commands work on the
      // current row and would otherwise act on an earlier one. A click below the last row finds no
      // item and opens nothing.
      resultList_->setCurrentItem(row);
      filePopupMenu_->popup(resultList_->viewport()->mapToGlobal(at));
    }
  });
  // Old and new states are compared so that only a real change counts: going from normal to
  // maximized clears the status text once, and OnRestored runs only when the maximized flag is
  // dropped. The status bar is hidden while maximized, though its panel can still be written and
  // read.
  connect(this, &QMdiSubWindow::windowStateChanged, this, [this](Qt::WindowStates old, Qt::WindowStates now) {
    const bool maximized = now & Qt::WindowMaximized;
    statusBar_->setVisible(!maximized);
    if (maximized && !(old & Qt::WindowMaximized)) SetStatusText({});
    if (!maximized && (old & Qt::WindowMaximized) && OnRestored) OnRestored();
  });
}

// Only the rows and the Open button are reset; the search details, the Stop button and the status
// text keep their state.
void TSearchResultsForm::Clear() {
  resultList_->clear();
  openButton_->setEnabled(false);
}

// The box holds one line, so the text is cut at its first line break: "ab\r\ncd" shows as "ab". A
// text that begins with a break leaves the box empty.
void TSearchResultsForm::SetSearchText(const std::u16string& text) {
  const QString s = QString::fromUtf16(text.data(), static_cast<qsizetype>(text.size()));
  const qsizetype end = s.indexOf(QRegularExpression("[\r\n]"));
  searched_->setText(end < 0 ? s : s.left(end));
}

void TSearchResultsForm::SetEncodingLabel(const std::string& text) {
  fileType_->setText(ToQString(text));
}

void TSearchResultsForm::SetCaseSensitive(bool on) {
  case_->setChecked(on);
}

// Shown in display form, as the names in the first column are.
void TSearchResultsForm::SetFolder(const std::string& folder) {
  folder_->setText(ToQString(ToDisplayPath(folder)));
}

void TSearchResultsForm::SetSubFolders(bool on) {
  subFolders_->setVisible(on);
}

void TSearchResultsForm::SetPattern(const std::string& pattern) {
  pattern_->setText(ToQString(pattern));
}

void TSearchResultsForm::EnableStop() {
  stopButton_->setEnabled(true);
}

// The name is trimmed before the test, so one of blanks alone is dropped too. Duplicates are not
// looked for: the same file added twice gives two rows.
void TSearchResultsForm::AddRow(const std::string& file, const std::string& size, const std::string& date,
                                const std::string& encoding) {
  const std::string name = Trim(file);
  if (name.empty()) return;
  // Constructing the item with the tree as parent appends it at the end and makes the tree its
  // owner; clearing the list frees it.
  auto* row = new QTreeWidgetItem(resultList_);
  // Shown native; the row keeps the name the editor opens it by.
  row->setText(0, ToQString(ToDisplayPath(name)));
  row->setData(0, Qt::UserRole, ToQString(name));
  row->setText(1, ToQString(size));
  row->setText(2, ToQString(date));
  row->setText(3, ToQString(encoding));
}

// Does not call OnStop, so it suits a search that ended by itself as well as one that was stopped.
void TSearchResultsForm::SearchFinished() {
  stopButton_->setEnabled(false);
  SetStatusText({});
}

void TSearchResultsForm::SetStatusText(const std::string& text) {
  statusBar_->Panels().GetItem(0)->SetText(ToQString(text));
}

std::string TSearchResultsForm::StatusText() const {
  return FromQString(statusBar_->Panels().GetItem(0)->Text());
}

// Reads the stored name and not the visible text, which is in display form and may differ. The
// empty result without a current row is what OpenFocused relies on to do nothing.
std::string TSearchResultsForm::FocusedFile() const {
  const QTreeWidgetItem* row = resultList_->currentItem();
  return row ? FromQString(row->data(0, Qt::UserRole).toString()) : std::string();
}

// The button, the menu command and the activation of a row all end here.
void TSearchResultsForm::OpenFocused() {
  const std::string file = FocusedFile();
  if (!file.empty() && OnOpenFile) OnOpenFile(file);
}

void TSearchResultsForm::GoToFolder() {
  const std::string folder = ExtractFilePath(FocusedFile());
  // The folder may have been removed since the search, so it is checked at the moment of the
  // click; without a focused row there is nothing to open.
  if (folder.empty() || !FolderExists(folder)) return;
  QDesktopServices::openUrl(QUrl::fromLocalFile(ToQString(ToNativePath(folder))));
}

void TSearchResultsForm::closeEvent(QCloseEvent* event) {
  // Runs before the base class handles the event, while the window and its widgets still exist and
  // can be read.
  if (OnClosed) OnClosed();
  QMdiSubWindow::closeEvent(event);
}

}  // namespace qx
