/*
 * Builds the two text search dialogs, keeps one shared instance of each, and asks the question put
 * before a replacement. A derived constructor creates its controls and then calls
 * finishControls(), which hooks the keys and loads the position saver. On each show formShow()
 * settles colours, position and focus and lets FindEditChange() decide which buttons can be used.
 * An action click ends a modal dialog with a result code; a modeless one stays open and reports
 * through OnNotify, and the getters then supply the text and options.
 */
#include "designer/finddialogs.h"

#include <QApplication>
#include <QCheckBox>
#include <QGroupBox>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QRadioButton>
#include <QScreen>
#include <memory>

#include "foundation/format.h"
#include "foundation/gui/ambrelbutton.h"
#include "foundation/gui/messagedlg.h"
#include "foundation/gui/winutils.h"
#include "foundation/qtstring.h"
#include "foundation/settings.h"
#include "foundation/uiservices.h"
#include "uikit/controlsizer.h"
#include "uikit/possaver.h"

namespace qx {

namespace {

// Guarded pointers: they turn null when a form is destroyed elsewhere, so the accessors at the end
// never return a dangling one.
QPointer<TFindDialogForm> g_findDialog;
QPointer<TReplaceDialogForm> g_replaceDialog;

TAmbrelButton* makeButton(QWidget* parent, const char* name, const char* text) {
  auto* b = new TAmbrelButton(parent);
  b->setObjectName(QString::fromLatin1(name));
  b->setText(QString::fromLatin1(text));
  return b;
}

QCheckBox* makeCheck(QWidget* parent, const char* name, const char* text) {
  auto* c = new QCheckBox(QString::fromLatin1(text), parent);
  c->setObjectName(QString::fromLatin1(name));
  return c;
}

QLineEdit* makeEdit(QWidget* parent, const char* name) {
  auto* e = new QLineEdit(parent);
  e->setObjectName(QString::fromLatin1(name));
  return e;
}

}  // namespace

// --- shared ---------------------------------------------------------------------------------------

TSearchDialogBase::TSearchDialogBase(QWidget* parent, const char* section) : TUnscaledForm(parent) {
  setWindowFlags(Qt::Dialog | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
  setFont(QFont(QStringLiteral("Tahoma"), 8));
  posSaver_ = new TEPosSaver(this);
  // Copied into a string that the lambda holds by value, so the handler does not depend on how
  // long the caller's pointer stays valid.
  const std::string iniSection = section;
  posSaver_->OnLoad = [this, iniSection](TEPosSaver*) {
    posSaver_->SetIniName(GetPositionsIniPath());
    posSaver_->SetIniSection(iniSection);
  };
  // Saving looks up the path and section just as loading does, so both work on the same entry.
  posSaver_->OnSave = posSaver_->OnLoad;
  // Only sets a flag; the move itself waits for formShow(), when the derived constructor has set
  // the size.
  posSaver_->OnSectionNotFound = [this](TEPosSaver*) { centreOnShow_ = true; };
}

// Has to come last in a derived constructor: findChildren() lists the widgets that exist now, at
// every depth, so a control made later would miss the key filter.
void TSearchDialogBase::finishControls() {
  // Key preview: the dialog sees the keys before its controls.
  for (QWidget* w : findChildren<QWidget*>()) w->installEventFilter(this);
  Loaded();
  posSaver_->Loaded();
}

// On a screen 768 high, y = 750 gives 780, which is beyond it, and becomes 668; y = 738 gives
// exactly 768 and stays. The two axes are tested separately.
QPoint TSearchDialogBase::KeepOnScreen(QPoint topLeft, QSize screen) {
  if (screen.height() < topLeft.y() + 30) topLeft.setY(screen.height() - 100);
  if (screen.width() < topLeft.x() + 50) topLeft.setX(screen.width() - 100);
  return topLeft;
}

// The order matters: centring comes before KeepOnScreen(), so that the check sees the position the
// dialog will really have.
void TSearchDialogBase::formShow() {
  recolourButtons();
  const QScreen* screen = QGuiApplication::primaryScreen();
  const QSize ss = screen ? screen->size() : QSize(1024, 768);
  // A 440 x 190 dialog on a 1024 x 768 screen goes to (292, 289). Clearing the flag lets later
  // shows keep the place the user chose.
  if (centreOnShow_) {
    move((ss.width() - width()) / 2, (ss.height() - height()) / 2);
    centreOnShow_ = false;
  }
  QLineEdit* edit = findEdit();
  if (edit->isEnabled() && !edit->hasFocus()) edit->setFocus();
  if (isModal()) edit->selectAll();
  FindEditChange();
  const QPoint p = KeepOnScreen(pos(), ss);
  if (p != pos()) move(p);
}

void TSearchDialogBase::showEvent(QShowEvent* e) {
  TUnscaledForm::showEvent(e);
  formShow();
}

void TSearchDialogBase::changeEvent(QEvent* e) {
  TUnscaledForm::changeEvent(e);
  // The buttons were given the hover colour as a value, so it has to be set again when the palette
  // changes.
  if (e->type() == QEvent::PaletteChange) recolourButtons();
}

// Watches the child widgets, not the dialog. Returning true keeps Escape and Enter from the
// focused control; other keys go on to it as usual.
bool TSearchDialogBase::eventFilter(QObject* watched, QEvent* e) {
  if (e->type() == QEvent::KeyPress) {
    const int key = static_cast<QKeyEvent*>(e)->key();
    if (key == Qt::Key_Escape) {
      close();
      return true;
    }
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
      // This can be reached while the action button is disabled, so the click handlers test for
      // that themselves.
      actionClick();
      return true;
    }
  }
  return TUnscaledForm::eventFilter(watched, e);
}

// --- Find... --------------------------------------------------------------------------------------

TFindDialogForm::TFindDialogForm(QWidget* parent) : TSearchDialogBase(parent, "FindTextDlg") {
  setObjectName(QStringLiteral("FindDialogForm"));
  setWindowTitle(QStringLiteral("Find..."));
  // The positions below are made for this width: the edit ends at 96 + 332 = 428, which leaves a
  // margin of 12. They are not recomputed when the dialog gets wider.
  setMinimumWidth(440);
  setFixedHeight(190);
  resize(440, 190);

  auto* label1 = new QLabel(QStringLiteral("&Search for:"), this);
  label1->setGeometry(12, 16, 80, 16);
  findEdit_ = makeEdit(this, "FindEdit");
  findEdit_->setGeometry(96, 12, 332, 21);
  label1->setBuddy(findEdit_);

  auto* group1 = new QGroupBox(QStringLiteral(" Options "), this);
  group1->setObjectName(QStringLiteral("GroupBox1"));
  group1->setGeometry(12, 44, 230, 98);
  match_ = makeCheck(group1, "MatchCheckEdit", "&Match case");
  match_->setGeometry(10, 20, 210, 20);
  wholeWords_ = makeCheck(group1, "WholeWordsCheckEdit", "&Whole words only");
  wholeWords_->setGeometry(10, 44, 210, 20);
  stepNext_ = makeCheck(group1, "StepNextCheckEdit", "&Step to next element");
  stepNext_->setGeometry(10, 68, 210, 20);

  auto* group2 = new QGroupBox(QStringLiteral(" Direction "), this);
  group2->setObjectName(QStringLiteral("GroupBox2"));
  group2->setGeometry(252, 44, 176, 98);
  up_ = new QRadioButton(QStringLiteral("Up"), group2);
  up_->setObjectName(QStringLiteral("UpRadioButton"));
  up_->setGeometry(10, 20, 150, 20);
  down_ = new QRadioButton(QStringLiteral("Down"), group2);
  down_->setObjectName(QStringLiteral("DownRadioButton"));
  down_->setGeometry(10, 44, 150, 20);
  // Both radio buttons have group2 as parent, so Qt keeps them exclusive. Checking one here gives
  // the pair a defined state from the start.
  down_->setChecked(true);

  okButton_ = makeButton(this, "OKButton", "Find");
  okButton_->setGeometry(272, 154, 75, 25);
  okButton_->setEnabled(false);
  cancelButton_ = makeButton(this, "CancelButton", "Cancel");
  cancelButton_->setGeometry(353, 154, 75, 25);

  connect(findEdit_, &QLineEdit::textChanged, this, [this] { FindEditChange(); });
  connect(okButton_, &QAbstractButton::clicked, this, [this] { OKButtonClick(); });
  connect(cancelButton_, &QAbstractButton::clicked, this, [this] { CancelButtonClick(); });
  setTabOrder(findEdit_, match_);
  setTabOrder(match_, wholeWords_);
  setTabOrder(wholeWords_, stepNext_);
  setTabOrder(stepNext_, up_);
  setTabOrder(up_, okButton_);
  setTabOrder(okButton_, cancelButton_);
  finishControls();
}

TFindDialogForm::~TFindDialogForm() {
  // A form can also be created apart from the shared one, so the pointer is cleared only when it
  // refers to this object.
  if (g_findDialog == this) g_findDialog = nullptr;
}

std::string TFindDialogForm::GetSearchText() const {
  return FromQString(findEdit_->text());
}
void TFindDialogForm::SetSearchText(const std::string& text) {
  findEdit_->setText(ToQString(text));
}
bool TFindDialogForm::GetMatchCase() const {
  return match_->isChecked();
}
void TFindDialogForm::SetMatchCase(bool on) {
  match_->setChecked(on);
}
bool TFindDialogForm::GetWholeWords() const {
  return wholeWords_->isChecked();
}
void TFindDialogForm::SetWholeWords(bool on) {
  wholeWords_->setChecked(on);
}
bool TFindDialogForm::GetSearchUp() const {
  return up_->isChecked();
}
// Checks the wanted button rather than unchecking the other, because Qt does not let the checked
// button of an exclusive group be switched off directly.
void TFindDialogForm::SetSearchUp(bool on) {
  (on ? up_ : down_)->setChecked(true);
}
bool TFindDialogForm::GetStepToNext() const {
  return stepNext_->isChecked();
}
void TFindDialogForm::SetStepToNext(bool on) {
  stepNext_->setChecked(on);
}

// Exactly one of the two buttons is made the default: Find when there is text, Cancel when the
// edit is empty.
void TFindDialogForm::FindEditChange() {
  const bool on = !findEdit_->text().isEmpty();
  okButton_->setEnabled(on);
  okButton_->SetDefault(on);
  cancelButton_->SetDefault(!on);
}

void TFindDialogForm::OKButtonClick() {
  if (!okButton_->isEnabled()) return;
  if (isModal())
    done(mrOk);
  else if (OnNotify)
    OnNotify(this);
}

void TFindDialogForm::CancelButtonClick() {
  close();
}

void TFindDialogForm::recolourButtons() {
  const TColor hover = GetButtonHoverColor();
  okButton_->SetMouseEnterColor(hover);
  cancelButton_->SetMouseEnterColor(hover);
}

// --- Replace... -----------------------------------------------------------------------------------

TReplaceDialogForm::TReplaceDialogForm(QWidget* parent) : TSearchDialogBase(parent, "ReplaceTextDlg") {
  setObjectName(QStringLiteral("ReplaceDialogForm"));
  setWindowTitle(QStringLiteral("Replace..."));
  setMinimumWidth(442);
  setFixedHeight(206);
  // layOut() reads this width at the end of the constructor, so it has to be set before that call.
  resize(442, 206);

  auto* label1 = new QLabel(QStringLiteral("&Search for:"), this);
  label1->setObjectName(QStringLiteral("Label1"));
  findEdit_ = makeEdit(this, "FindEdit");
  label1->setBuddy(findEdit_);
  auto* label2 = new QLabel(QStringLiteral("&Replace with:"), this);
  label2->setObjectName(QStringLiteral("Label2"));
  replaceEdit_ = makeEdit(this, "ReplaceEdit");
  label2->setBuddy(replaceEdit_);
  label1->setGeometry(12, 16, 84, 16);
  label2->setGeometry(12, 44, 84, 16);

  options_ = new QGroupBox(QStringLiteral(" Options "), this);
  options_->setObjectName(QStringLiteral("GroupBox1"));
  match_ = makeCheck(options_, "MatchCheckEdit", "&Match case");
  match_->setGeometry(10, 20, 210, 20);
  wholeWords_ = makeCheck(options_, "WholeWordsCheckEdit", "&Whole words only");
  wholeWords_->setGeometry(10, 44, 210, 20);
  prompt_ = makeCheck(options_, "PromptCheckEdit", "&Prompt on replace");
  prompt_->setGeometry(10, 68, 210, 20);

  okButton_ = makeButton(this, "OKButton", "Replace");
  okButton_->setEnabled(false);
  replaceAllButton_ = makeButton(this, "ReplaceAllButton", "Replace all");
  replaceAllButton_->setEnabled(false);
  cancelButton_ = makeButton(this, "CancelButton", "Cancel");
  sizer_ = new TAmbrelControlSizer(this);
  sizer_->setObjectName(QStringLiteral("ControlSizer"));
  sizer_->SetStyle(ocsMac);

  connect(findEdit_, &QLineEdit::textChanged, this, [this] { FindEditChange(); });
  // The buttons depend on both texts, so a change of the replacement runs the same check.
  connect(replaceEdit_, &QLineEdit::textChanged, this, [this] { FindEditChange(); });
  connect(okButton_, &QAbstractButton::clicked, this, [this] { OKButtonClick(); });
  connect(replaceAllButton_, &QAbstractButton::clicked, this, [this] { ReplaceAllButtonClick(); });
  connect(cancelButton_, &QAbstractButton::clicked, this, [this] { CancelButtonClick(); });
  setTabOrder(findEdit_, replaceEdit_);
  setTabOrder(replaceEdit_, match_);
  setTabOrder(match_, wholeWords_);
  setTabOrder(wholeWords_, prompt_);
  setTabOrder(prompt_, okButton_);
  setTabOrder(okButton_, replaceAllButton_);
  setTabOrder(replaceAllButton_, cancelButton_);
  // Uses the edits, the options box, the buttons and the sizer without testing them, so it must
  // follow their creation.
  layOut();
  finishControls();
}

TReplaceDialogForm::~TReplaceDialogForm() {
  if (g_replaceDialog == this) g_replaceDialog = nullptr;
}

void TReplaceDialogForm::layOut() {
  // The edits and the options stretch with the width; the buttons keep to the right edge.
  const int w = width();
  // At the minimum width of 442 the edits run from 100 to 430, the options from 12 to 334 and the
  // buttons from 355 to 430, which keeps 12 free on the right.
  findEdit_->setGeometry(100, 12, w - 112, 21);
  replaceEdit_->setGeometry(100, 40, w - 112, 21);
  options_->setGeometry(12, 70, w - 24 - 96, 98);
  okButton_->setGeometry(w - 87, 76, 75, 25);
  replaceAllButton_->setGeometry(w - 87, 107, 75, 25);
  cancelButton_->setGeometry(w - 87, 138, 75, 25);
  sizer_->PlaceInCorner();
}

void TReplaceDialogForm::resizeEvent(QResizeEvent* e) {
  TSearchDialogBase::resizeEvent(e);
  layOut();
}

std::string TReplaceDialogForm::GetSearchText() const {
  return FromQString(findEdit_->text());
}
void TReplaceDialogForm::SetSearchText(const std::string& text) {
  findEdit_->setText(ToQString(text));
}
std::string TReplaceDialogForm::GetReplaceText() const {
  return FromQString(replaceEdit_->text());
}
bool TReplaceDialogForm::GetMatchCase() const {
  return match_->isChecked();
}
void TReplaceDialogForm::SetMatchCase(bool on) {
  match_->setChecked(on);
}
bool TReplaceDialogForm::GetWholeWords() const {
  return wholeWords_->isChecked();
}
void TReplaceDialogForm::SetWholeWords(bool on) {
  wholeWords_->setChecked(on);
}
bool TReplaceDialogForm::GetPromptOnReplace() const {
  return prompt_->isChecked();
}

void TReplaceDialogForm::FindEditChange() {
  const QString find = findEdit_->text();
  // Replacing a text by itself would change nothing, so equal texts disable both actions. The
  // comparison respects case: "abc" to "ABC" is accepted.
  const bool on = !find.isEmpty() && find != replaceEdit_->text();
  okButton_->setEnabled(on);
  replaceAllButton_->setEnabled(on);
  okButton_->SetDefault(on);
  cancelButton_->SetDefault(!on);
}

void TReplaceDialogForm::OKButtonClick() {
  if (!okButton_->isEnabled()) return;
  // Set before done() or OnNotify, since the receiver may ask ReplaceAll() at once to tell the two
  // actions apart.
  replaceAll_ = false;
  if (isModal())
    done(mrOk);
  else if (OnNotify)
    OnNotify(this);
}

void TReplaceDialogForm::ReplaceAllButtonClick() {
  if (!replaceAllButton_->isEnabled()) return;
  replaceAll_ = true;
  // A modal caller can tell this action by its result, kReplaceAll instead of mrOk; a modeless one
  // has to read ReplaceAll().
  if (isModal())
    done(kReplaceAll);
  else if (OnNotify)
    OnNotify(this);
}

void TReplaceDialogForm::CancelButtonClick() {
  replaceAll_ = false;
  close();
}

void TReplaceDialogForm::recolourButtons() {
  const TColor hover = GetButtonHoverColor();
  okButton_->SetMouseEnterColor(hover);
  replaceAllButton_->SetMouseEnterColor(hover);
  cancelButton_->SetMouseEnterColor(hover);
}

// --- program-wide instances and the question ------------------------------------------------------

TFindDialogForm* FindDialogForm() {
  // Null before the first call and again after the form was destroyed; in both cases a new form
  // with default options is made.
  if (!g_findDialog) g_findDialog = new TFindDialogForm();
  return g_findDialog;
}

TReplaceDialogForm* ReplaceDialogForm() {
  if (!g_replaceDialog) g_replaceDialog = new TReplaceDialogForm();
  return g_replaceDialog;
}

QPoint& ReplaceQuestionPosition() {
  // Kept for the whole run and returned by reference, so AskReplaceOccurrence() can store the new
  // place through it.
  static QPoint position(-1, -1);
  return position;
}

int AskReplaceOccurrence(const std::string& searchText, bool offerAll) {
  const std::string text = Format("Replace this occurence of \"%s\"?", searchText);
  TMsgDlgButtons buttons = mbYesNo;
  if (offerAll) buttons |= MsgButton(mbCancel) | MsgButton(mbAll);
  // Services other than the studio's own dialog (tests, batch runs) answer as they do for any question.
  if (!dynamic_cast<QtUIServices*>(&GetUIServices()))
    return QXMessageDlg("Confirm", text, TMsgDlgType::mtConfirmation, buttons);
  // The local pointer owns the dialog, so it still exists after exec() and its last position can
  // be read.
  std::unique_ptr<TQXMessageForm> dialog =
      CreateQXMessageDialog("Confirm", text, TMsgDlgType::mtConfirmation, buttons, QApplication::activeWindow());
  QPoint& remembered = ReplaceQuestionPosition();
  if (remembered != QPoint(-1, -1)) dialog->move(remembered);
  // Modal before it shows: exec() of a dialog already visible would leave the studio clickable.
  dialog->setModal(true);
  dialog->show();
  // Read after show(), when the dialog has been placed. A dialog that was not moved during exec()
  // then leaves the remembered point alone, and (-1, -1) goes on meaning the default placement.
  const QPoint opened = dialog->pos();
  const int result = dialog->exec();
  if (dialog->pos() != opened) remembered = dialog->pos();
  return result;
}

}  // namespace qx
