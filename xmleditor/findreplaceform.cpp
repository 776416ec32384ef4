/*
 * Collects the search text and options in a dialog that its owner can keep and show again. The
 * owner fills the boxes through the setters, calls ShowTab, runs the dialog and reads Settings()
 * after OK. A tab chosen through ShowTab or reported by OnChange goes to SetUpPage, which shows
 * the rows that belong to it and lets UpdateOk set the OK button. Find and replace texts are cut
 * to one line on the way in and again on the way out. Folders are shown as display paths and
 * returned in the studio's notation.
 */
#include "xmleditor/findreplaceform.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QDir>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMimeData>
#include <QPushButton>
#include <QRegularExpression>
#include <QScreen>
#include <QStackedWidget>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>
#include <vector>

#include "foundation/gui/filedialogs.h"
#include "foundation/nativepath.h"
#include "foundation/qtstring.h"
#include "foundation/strutils.h"
#include "uikit/mac/mactabset.h"
#include "uikit/possaver.h"
#include "xmleditor/editorsettings.h"

namespace qx {

namespace {

// Copies the UTF-16 units, so the result does not depend on the QString's lifetime. The length
// counts units, not characters: one outside the basic plane counts as two.
std::u16string ToWide(const QString& s) {
  return std::u16string(reinterpret_cast<const char16_t*>(s.utf16()), static_cast<std::size_t>(s.size()));
}

QString FromWide(const std::u16string& s) {
  return QString::fromUtf16(s.data(), static_cast<qsizetype>(s.size()));
}

// The values are the row numbers of the direction box and must follow the order of its addItems
// call. Forward() and FromStart() compare the current row with them.
enum TDirection : int { sdAll = 0, sdUp = 1, sdDown = 2 };

}  // namespace

// --- one-line boxes ---------------------------------------------------------------

TOneLineEdit::TOneLineEdit(QWidget* parent) : QLineEdit(parent) {}

// Cuts before the first break of either kind: "abc\r\ndef" gives "abc", and a text that starts
// with a break gives an empty string.
QString TOneLineEdit::FirstLine(const QString& text) {
  const qsizetype end = text.indexOf(QRegularExpression("[\r\n]"));
  return end < 0 ? text : text.left(end);
}

// Takes over paste, redo and Enter; other keys, Ctrl+Z among them, go on to QLineEdit.
void TOneLineEdit::keyPressEvent(QKeyEvent* event) {
  const Qt::KeyboardModifiers mods = event->modifiers();
  const bool paste = (event->key() == Qt::Key_V && mods == Qt::ControlModifier) ||
                     (event->key() == Qt::Key_Insert && mods == Qt::ShiftModifier);
  // The key is used up even when nothing can be pasted. Passing it on would let QLineEdit paste
  // the whole clipboard text, later lines included.
  if (paste) {
    if (const QMimeData* data = QApplication::clipboard()->mimeData(); data && data->hasText() && !isReadOnly())
      insert(FirstLine(data->text()));
    return;
  }
  if (event->key() == Qt::Key_Z && mods == (Qt::ControlModifier | Qt::ShiftModifier)) {
    redo();
    return;
  }
  if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
    // Enter is the dialog's.
    event->ignore();
    // An ignored key event goes on to the parent widget, so the dialog's keyPressEvent gets it and
    // accepts if OK is enabled.
    return;
  }
  QLineEdit::keyPressEvent(event);
}

// --- the dialog ------------------------------------------------------------------

TFindReplaceForm::TFindReplaceForm(QWidget* parent, const std::string& positionsFile) : QDialog(parent) {
  setObjectName("FindReplaceForm");
  setWindowTitle("Find & Replace Text");
  setWindowFlags(Qt::Tool | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
  setMinimumSize(400, 300);

  tabset_ = new TmacTabset(this);
  tabset_->setObjectName("Tabset");
  tabset_->SetTabPosition(mtpTop);
  tabset_->SetStyle(mtsWindows);
  tabset_->SetButtonVisible(false);
  tabset_->setFixedHeight(24);
  // The order must match TFindTab, since ShowTab, SetUpPage and Tab() use its values as tab
  // indexes.
  const std::pair<const char*, int> tabs[] = {{"Find", 90}, {"Replace", 110}, {"Find in files", 140}};
  for (const auto& [text, width] : tabs) {
    TmacTabsetPanel* tab = tabset_->Tabs().Add();
    tab->SetText(text);
    tab->SetWidth(width);
  }
  tabset_->OnChange = [this](TmacTabset*, int tab, bool&) {
    if (tab >= 0) SetUpPage(tab);
  };

  auto* findLabel = new QLabel("&Text to find:", this);
  findMemo_ = new TOneLineEdit(this);
  findMemo_->setObjectName("FindMemo");
  findLabel->setBuddy(findMemo_);
  replaceLabel_ = new QLabel("&Replace with:", this);
  replaceMemo_ = new TOneLineEdit(this);
  replaceMemo_->setObjectName("ReplaceMemo");
  replaceLabel_->setBuddy(replaceMemo_);

  pages_ = new QStackedWidget(this);
  auto* findPage = new QWidget(pages_);
  findPage->setObjectName("FindAndReplacePage");
  auto* findGrid = new QGridLayout(findPage);
  auto* directionLabel = new QLabel("&Search:", findPage);
  direction_ = new QComboBox(findPage);
  direction_->addItems({"All", "Up", "Down"});
  directionLabel->setBuddy(direction_);
  caseCheck_ = new QCheckBox("Cas&e sensitive", findPage);
  wholeWords_ = new QCheckBox("W&hole words only", findPage);
  prompt_ = new QCheckBox("Pr&ompt on replace", findPage);
  findGrid->addWidget(directionLabel, 0, 0);
  findGrid->addWidget(direction_, 0, 1);
  findGrid->addWidget(caseCheck_, 1, 0, 1, 2);
  findGrid->addWidget(wholeWords_, 2, 0, 1, 2);
  findGrid->addWidget(prompt_, 3, 0, 1, 2);
  findGrid->setRowStretch(4, 1);
  pages_->addWidget(findPage);

  auto* filesPage = new QWidget(pages_);
  filesPage->setObjectName("FindInFilesPage");
  auto* filesGrid = new QGridLayout(filesPage);
  filesCaseCheck_ = new QCheckBox("Cas&e sensitive", filesPage);
  auto* patternLabel = new QLabel("&Pattern:", filesPage);
  pattern_ = new QLineEdit(DefaultFindPattern, filesPage);
  patternLabel->setBuddy(pattern_);
  auto* folderLabel = new QLabel("Search i&n:", filesPage);
  folder_ = new QLineEdit(filesPage);
  folderLabel->setBuddy(folder_);
  auto* browse = new QToolButton(filesPage);
  browse->setText("...");
  subFolders_ = new QCheckBox("Incl&ude subdirectories", filesPage);
  subFolders_->setChecked(true);
  filesGrid->addWidget(filesCaseCheck_, 0, 0, 1, 3);
  filesGrid->addWidget(patternLabel, 1, 0);
  filesGrid->addWidget(pattern_, 1, 1, 1, 2);
  filesGrid->addWidget(folderLabel, 2, 0);
  filesGrid->addWidget(folder_, 2, 1);
  filesGrid->addWidget(browse, 2, 2);
  filesGrid->addWidget(subFolders_, 3, 0, 1, 3);
  filesGrid->setRowStretch(4, 1);
  pages_->addWidget(filesPage);

  ok_ = new QPushButton("OK", this);
  auto* cancel = new QPushButton("Cancel", this);
  // Without a default button, Enter is left to keyPressEvent, which looks at the state of OK
  // first.
  ok_->setAutoDefault(false);
  cancel->setAutoDefault(false);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch(1);
  buttons->addWidget(ok_);
  buttons->addWidget(cancel);

  auto* layout = new QVBoxLayout(this);
  layout->addWidget(tabset_);
  layout->addWidget(findLabel);
  layout->addWidget(findMemo_);
  layout->addWidget(replaceLabel_);
  layout->addWidget(replaceMemo_);
  layout->addWidget(pages_, 1);
  layout->addLayout(buttons);

  // The two case checks are one setting.
  connect(caseCheck_, &QCheckBox::clicked, this, [this](bool on) { filesCaseCheck_->setChecked(on); });
  // QCheckBox emits clicked for the user's clicks but not for setChecked, so the two connections
  // cannot set each other off in a loop. A box set from code therefore does not carry its state to
  // the other one.
  connect(filesCaseCheck_, &QCheckBox::clicked, this, [this](bool on) { caseCheck_->setChecked(on); });
  connect(findMemo_, &QLineEdit::textChanged, this, [this] { UpdateOk(Tab()); });
  connect(ok_, &QPushButton::clicked, this, &QDialog::accept);
  connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
  connect(browse, &QToolButton::clicked, this, [this] { Browse(); });

  posSaver_ = new TEPosSaver(this);
  // The file name is captured by value because the handler runs again for saving, long after the
  // constructor's argument is gone.
  posSaver_->OnLoad = [positionsFile](TEPosSaver* saver) {
    saver->SetIniName(positionsFile.empty() ? GetPositionsFileName() : positionsFile);
    saver->SetIniSection("FindDialog");
  };
  posSaver_->OnSave = posSaver_->OnLoad;
  posSaver_->OnSectionNotFound = [this](TEPosSaver*) {
    if (const QScreen* screen = QGuiApplication::primaryScreen())
      move(screen->availableGeometry().center() - rect().center());
  };
  // The handlers must be in place before this call, or the saver would have no file name and
  // section to read from.
  posSaver_->Loaded();
  ShowTab(ftFind);
}

void TFindReplaceForm::SetFindText(const std::u16string& text) {
  findMemo_->setText(TOneLineEdit::FirstLine(FromWide(text)));
}

void TFindReplaceForm::SetReplaceText(const std::u16string& text) {
  replaceMemo_->setText(TOneLineEdit::FirstLine(FromWide(text)));
}

// An empty folder leaves the box blank, and SetUpPage then puts the current directory there when
// the find in files tab is set up.
void TFindReplaceForm::SetFolder(const std::string& folder) {
  folder_->setText(ToQString(ToDisplayPath(folder)));
}

void TFindReplaceForm::SetPattern(const std::string& pattern) {
  pattern_->setText(ToQString(Trim(pattern)));
}

// Find and Replace are offered together, while Find in files stands alone. SetUpPage is called
// here directly, so the page is right even if the selected tab stays the same and no change is
// reported.
void TFindReplaceForm::ShowTab(int tab) {
  const bool files = tab == ftFindInFiles;
  tabset_->Tabs().Items(ftFind)->SetVisible(!files);
  tabset_->Tabs().Items(ftReplace)->SetVisible(!files);
  tabset_->Tabs().Items(ftFindInFiles)->SetVisible(files);
  tabset_->SetSelected(tab);
  SetUpPage(tab);
}

void TFindReplaceForm::SetUpPage(int tab) {
  const bool replace = tab == ftReplace;
  replaceLabel_->setVisible(replace);
  replaceMemo_->setVisible(replace);
  prompt_->setVisible(replace);
  pages_->setCurrentIndex(tab == ftFindInFiles ? 1 : 0);
  if (tab == ftFindInFiles && folder_->text().trimmed().isEmpty()) folder_->setText(QDir::currentPath());
  UpdateOk(tab);
}

// Find in files may run without a text: the main window then lists the files that match the masks.
// The other two tabs need something to find.
void TFindReplaceForm::UpdateOk(int tab) {
  ok_->setEnabled(tab == ftFindInFiles || !findMemo_->text().isEmpty());
}

// QDialog's accept and reject both end here, so the position is kept for OK, Cancel and the close
// button alike. It is saved first, while the dialog is still on screen.
void TFindReplaceForm::done(int result) {
  posSaver_->SavePosition();
  QDialog::done(result);
}

// Moves among the visible tabs and wraps at both ends. With Find and Replace shown, a step of 1
// from Replace gives (1 + 1 + 2) % 2 = 0, Find; a step of -1 from Find gives (0 - 1 + 2) % 2 = 1,
// Replace.
void TFindReplaceForm::StepTab(int step) {
  std::vector<int> shown;
  for (int i = 0; i < tabset_->Tabs().Count(); ++i)
    if (tabset_->Tabs().Items(i)->Visible()) shown.push_back(i);
  // Find in files is shown alone, so there is nothing to step to.
  if (shown.size() < 2) return;
  const auto at = std::find(shown.begin(), shown.end(), Tab());
  const int n = static_cast<int>(shown.size());
  const int index = at == shown.end() ? 0 : static_cast<int>(at - shown.begin());
  tabset_->SetSelected(shown[static_cast<std::size_t>((index + step + n) % n)]);
}

void TFindReplaceForm::Browse() {
  std::string folder;
  if (SelectFolderDialog(Folder(), "Select folder to search in", folder, this)) SetFolder(folder);
}

// The dialog is reused, so each show selects the old text again and typing replaces it.
void TFindReplaceForm::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  findMemo_->setFocus();
  findMemo_->selectAll();
}

void TFindReplaceForm::keyPressEvent(QKeyEvent* event) {
  const Qt::KeyboardModifiers mods = event->modifiers();
  if (event->key() == Qt::Key_Tab && mods == Qt::ControlModifier) {
    StepTab(1);
    return;
  }
  // Qt usually reports Shift+Tab as Backtab, but a plain Tab with both modifiers is accepted too.
  if ((event->key() == Qt::Key_Backtab || event->key() == Qt::Key_Tab) &&
      mods == (Qt::ControlModifier | Qt::ShiftModifier)) {
    StepTab(-1);
    return;
  }
  if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
    // Enter is used up even when OK is disabled, so an empty find box cannot be confirmed by the
    // keyboard.
    if (ok_->isEnabled()) accept();
    return;
  }
  QDialog::keyPressEvent(event);
}

// With no tab selected the dialog counts as being on Find, so callers get a valid TFindTab value.
int TFindReplaceForm::Tab() const {
  const int tab = tabset_->Selected();
  return tab < 0 ? ftFind : tab;
}

std::u16string TFindReplaceForm::FindText() const {
  return ToWide(TOneLineEdit::FirstLine(findMemo_->text()));
}

std::u16string TFindReplaceForm::ReplaceText() const {
  return Tab() == ftReplace ? ToWide(TOneLineEdit::FirstLine(replaceMemo_->text())) : std::u16string();
}

// All and Down search forward, Up searches backward. Together with FromStart(), All gives true and
// true, Up false and false, Down true and false.
bool TFindReplaceForm::Forward() const {
  return direction_->currentIndex() != sdUp;
}

bool TFindReplaceForm::FromStart() const {
  return direction_->currentIndex() == sdAll;
}

// Reads the box on the visible page, as setChecked from code changes one box without the other.
bool TFindReplaceForm::CaseSensitive() const {
  return Tab() == ftFindInFiles ? filesCaseCheck_->isChecked() : caseCheck_->isChecked();
}

bool TFindReplaceForm::WholeWords() const {
  return wholeWords_->isChecked();
}

bool TFindReplaceForm::PromptOnReplace() const {
  return prompt_->isChecked();
}

std::string TFindReplaceForm::Folder() const {
  const std::string folder = Trim(FromQString(folder_->text()));
  // A native path typed into the box is taken as well.
  return FromDisplayPath(folder);
}

bool TFindReplaceForm::IncludeSubFolders() const {
  return subFolders_->isChecked();
}

std::string TFindReplaceForm::Pattern() const {
  const std::string pattern = Trim(FromQString(pattern_->text()));
  return pattern.empty() ? "*.*" : pattern;
}

// Takes a copy of the values, so the caller's settings stay as they were confirmed when the dialog
// is filled again.
TSearchSettings TFindReplaceForm::Settings() const {
  TSearchSettings s;
  s.Tab = Tab();
  s.FindText = FindText();
  s.ReplaceText = ReplaceText();
  s.Forward = Forward();
  s.FromStart = FromStart();
  s.CaseSensitive = CaseSensitive();
  s.WholeWords = WholeWords();
  s.PromptOnReplace = PromptOnReplace();
  s.IsReplace = IsReplace();
  s.Folder = Folder();
  s.IncludeSubFolders = IncludeSubFolders();
  s.Pattern = Pattern();
  return s;
}

}  // namespace qx
