/*
 * Builds the message dialog by hand, without a layout: CreateQXMessageDialog measures text and
 * captions in the message font, derives the window size and places each child from the same
 * numbers. Plain Escape and Enter are turned into clicks on a button, so the keyboard takes the
 * same path as the mouse. MessageDlg runs the finished form and returns its modal result, while
 * Halt uses a plain message box and ends the program. The measured caption widths and the help
 * hook are shared by all forms.
 */
#include "foundation/gui/messagedlg.h"

#include <QApplication>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QMessageBox>
#include <QScreen>
#include <QStyle>
#include <cstdio>
#include <cstdlib>

#include "foundation/eventlog.h"
#include "foundation/gui/ambrelbutton.h"
#include "foundation/gui/winutils.h"
#include "foundation/qtstring.h"

namespace qx {

namespace {

struct ButtonDef {
  const char* name;
  const char* caption;
};
// Indexed by the button's enum value from mbYes to mbHelp, as are g_captionWidths and
// MsgButtonResults; a new or moved button kind has to change all of them together.
const ButtonDef kButtons[11] = {
    {"Yes", "&Yes"},      {"YesToAll", "Yes to &All"}, {"No", "&No"},       {"NoToAll", "N&o to All"}, {"OK", "OK"},
    {"Cancel", "Cancel"}, {"Abort", "&Abort"},         {"Retry", "&Retry"}, {"Ignore", "&Ignore"},     {"All", "&All"},
    {"Help", "&Help"}};

// Caption widths, measured once per button kind for the whole run.
int g_captionWidths[11] = {-1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1};

// Created on first use, so a hook can be installed even while other static objects are still being
// set up.
THelpContextHook& helpHook() {
  static THelpContextHook hook;
  return hook;
}

// Rounds to nearest, as the platform's MulDiv does.
int mulDiv(int a, int b, int c) {
  // The product is taken in 64 bits so that it can't overflow. Halves go away from zero:
  // mulDiv(10, 7, 4) is (70 + 2) / 4 = 18, and with -10 it is -18.
  const long long p = static_cast<long long>(a) * b;
  return static_cast<int>(p >= 0 ? (p + c / 2) / c : (p - c / 2) / c);
}

QStyle::StandardPixmap iconOf(TMsgDlgType t) {
  switch (t) {
    case TMsgDlgType::mtWarning: return QStyle::SP_MessageBoxWarning;
    case TMsgDlgType::mtError: return QStyle::SP_MessageBoxCritical;
    case TMsgDlgType::mtInformation: return QStyle::SP_MessageBoxInformation;
    case TMsgDlgType::mtConfirmation: return QStyle::SP_MessageBoxQuestion;
    case TMsgDlgType::mtCustom: break;
  }
  // Stands for "no icon"; CreateQXMessageDialog tests for this value and then leaves out the image
  // and its space.
  return QStyle::SP_CustomBase;
}

TAmbrelButton* cancelButtonOf(QWidget* form) {
  for (TAmbrelButton* b : form->findChildren<TAmbrelButton*>(Qt::FindDirectChildrenOnly))
    if (b->Cancel()) return b;
  return nullptr;
}

}  // namespace

TQXMessageForm::TQXMessageForm(QWidget*) : QDialog(nullptr) {
  // The desktop's message font; the application font when it names none.
  setFont(QApplication::font("QMessageBox"));
}

void TQXMessageForm::HelpButtonClick() {
  if (helpHook()) helpHook()(helpContext_);
}

// Ends with mrCancel instead of Qt's own rejected code, even when the dialog has no Cancel button.
void TQXMessageForm::reject() {
  done(mrCancel);
}

void TQXMessageForm::showEvent(QShowEvent* e) {
  QDialog::showEvent(e);
  FormShow();
}

void TQXMessageForm::keyPressEvent(QKeyEvent* e) {
  if (e->key() == Qt::Key_Escape && e->modifiers() == Qt::NoModifier) {
    // Escape answers through the cancel button; without one it does nothing.
    if (TAmbrelButton* b = cancelButtonOf(this)) b->click();
    // Accepted even when no button was found: passed on to QDialog, Escape would close the dialog.
    e->accept();
    return;
  }
  // Enter on the number pad arrives with KeypadModifier set, so that one is masked out. With Ctrl,
  // Shift or Alt the key goes on to QDialog.
  if ((e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) &&
      (e->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier) {
    // Enter presses the focused button, else the default one.
    auto* focused = qobject_cast<TAmbrelButton*>(focusWidget());
    if (!focused)
      for (TAmbrelButton* b : findChildren<TAmbrelButton*>(Qt::FindDirectChildrenOnly))
        if (b->Default()) focused = b;
    if (focused) focused->click();
    e->accept();
    return;
  }
  QDialog::keyPressEvent(e);
}

void TQXMessageForm::FormShow() {
  const TColor hover = GetButtonHoverColor();
  EmptyThemeHook();
  for (TAmbrelButton* b : findChildren<TAmbrelButton*>()) {
    b->SetMouseEnterColor(hover);
    // The button's normal text colour also serves for focus and hover, so the caption doesn't
    // change colour in those states. It is read at each show, from the palette then in force.
    const TColor own = QColorToColor(b->palette().color(QPalette::ButtonText));
    b->SetFocusFontColor(own);
    b->SetMouseEnterFontColor(own);
  }
}

// The window is sized first and the children are placed afterwards from the same margins and
// spacings, so a change to one of these sums must be matched in the other. The numbers in the
// comments below assume dux 7 and duy 16.
std::unique_ptr<TQXMessageForm> CreateQXMessageDialog(const std::string& caption, const std::string& msg,
                                                      TMsgDlgType dlgType, TMsgDlgButtons buttons, QWidget* parentWnd,
                                                      bool flat) {
  auto form = std::make_unique<TQXMessageForm>();
  form->setLayoutDirection(QGuiApplication::layoutDirection());
  form->setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
  const QFontMetrics fm(form->font());

  // Dialog units of the form's font.
  const int dux = fm.horizontalAdvance(QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz")) / 52;
  const int duy = fm.height();
  // Horizontal units are quarters of dux, vertical ones eighths of duy. This gives margins of 14
  // and 16, spacings of 18 and 20, 7 between buttons, and buttons of at least 105 by 29.
  const int hMargin = mulDiv(8, dux, 4), vMargin = mulDiv(8, duy, 8);
  const int hSpacing = mulDiv(10, dux, 4), vSpacing = mulDiv(10, duy, 8);
  const int buttonSpacing = mulDiv(4, dux, 4);
  int buttonWidth = mulDiv(60, dux, 4);
  const int buttonHeight = mulDiv(14, duy, 8) + 1;
  int buttonCount = 0;
  for (int b = mbYes; b <= mbHelp; ++b) {
    if (!(buttons & MsgButton(TMsgDlgBtn(b)))) continue;
    ++buttonCount;
    if (g_captionWidths[b] < 0)
      g_captionWidths[b] = fm.size(Qt::TextShowMnemonic, QString::fromLatin1(kButtons[b].caption)).width() + 8;
    // All buttons share the width of the widest caption in the set.
    buttonWidth = std::max(buttonWidth, g_captionWidths[b]);
  }

  QScreen* screen = parentWnd && parentWnd->screen() ? parentWnd->screen() : QGuiApplication::primaryScreen();
  const QRect screenRect = screen ? screen->geometry() : QRect(0, 0, 1024, 768);
  // The studio's messages break lines with CR LF or CR; Qt lays out LF only.
  QString text = ToQString(msg);
  // The pairs go first; the other way round each CR LF would become two line breaks.
  text.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(QLatin1Char('\r'), QLatin1Char('\n'));
  const QRect textRect =
      fm.boundingRect(QRect(0, 0, screenRect.width() / 2, 0), Qt::TextWordWrap | Qt::TextExpandTabs, text);
  const QStyle::StandardPixmap icon = iconOf(dlgType);
  const bool hasIcon = icon != QStyle::SP_CustomBase;
  int iconTextWidth = textRect.width(), iconTextHeight = textRect.height();
  if (hasIcon) {
    // A text 200 wide with an icon needs 200 + 32 + 18 = 250.
    iconTextWidth += 32 + hSpacing;
    iconTextHeight = std::max(iconTextHeight, 32);
  }
  const int groupWidth = buttonCount ? buttonCount * buttonWidth + (buttonCount - 1) * buttonSpacing : 0;
  // Three buttons take 3 * 105 + 2 * 7 = 329, more than the 250 of icon and text, so the width is
  // 329 + 42 = 371. Short messages still get 280.
  const int clientWidth = std::max(std::max(iconTextWidth, groupWidth) + 3 * hMargin, 280);
  const int clientHeight = iconTextHeight + buttonHeight + vSpacing + 2 * vMargin;
  form->setFixedSize(clientWidth, clientHeight);

  QRect around = screenRect;
  if (parentWnd) {
    // The form has no parent and is moved in screen coordinates, so the parent's area is mapped to
    // them too.
    const QRect client(parentWnd->mapToGlobal(QPoint(0, 0)), parentWnd->size());
    if (client.width() >= clientWidth && client.height() >= clientHeight) around = client;
  }
  form->move(around.left() + (around.width() - clientWidth) / 2, around.top() + (around.height() - clientHeight) / 2);

  form->setWindowTitle(ToQString(caption.empty() ? MsgDlgTypeCaption(dlgType) : caption));

  if (hasIcon) {
    auto* image = new QLabel(form.get());
    image->setObjectName("Image");
    image->setGeometry(hMargin, vMargin, 32, 32);
    image->setPixmap(form->style()->standardIcon(icon, nullptr, form.get()).pixmap(32, 32));
  }

  auto* label = new QLabel(form.get());
  label->setObjectName("Message");
  label->setWordWrap(true);
  // Plain text keeps a message that contains angle brackets from being read as markup.
  label->setTextFormat(Qt::PlainText);
  label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  label->setContentsMargins(0, 0, 0, 0);
  label->setText(text);
  label->setLayoutDirection(form->layoutDirection());
  // The difference is the space taken by the icon: 14 + 250 - 200 = 64, or just the margin of 14
  // without one. Right to left mirrors it: 371 - 64 - 200 = 107.
  int labelLeft = hMargin + iconTextWidth - textRect.width();
  if (form->layoutDirection() == Qt::RightToLeft) labelLeft = clientWidth - labelLeft - textRect.width();
  label->setGeometry(labelLeft, vMargin, textRect.width(), textRect.height());

  // Default OK, else yes, else retry; cancel Cancel, else no, else OK: a role
  // whose button is not in the set falls to no button.
  const int defaultButton = (buttons & MsgButton(mbOK)) ? mbOK : (buttons & MsgButton(mbYes)) ? mbYes : mbRetry;
  const int cancelButton = (buttons & MsgButton(mbCancel)) ? mbCancel : (buttons & MsgButton(mbNo)) ? mbNo : mbOK;

  std::vector<TAmbrelButton*> leftToRight;
  const TColor hover = GetButtonHoverColor();
  // Buttons are placed from the right edge inwards: in the example at 254, 142 and 30.
  int left = clientWidth - buttonWidth - 12;
  const int top = iconTextHeight + vMargin + vSpacing + 2;
  // Runs backwards because the rightmost place is given out first; inserting at the front still
  // leaves the list in left to right order.
  for (int b = mbHelp; b >= mbYes; --b) {
    if (!(buttons & MsgButton(TMsgDlgBtn(b)))) continue;
    auto* button = new TAmbrelButton(form.get());
    button->setObjectName(kButtons[b].name);
    button->SetCaption(QString::fromLatin1(kButtons[b].caption));
    button->SetModalResult(MsgButtonResults[b]);
    button->SetFlat(flat);
    // In a dialog Qt makes push buttons auto-default, which would let the focused one take over
    // the default role chosen here.
    button->setAutoDefault(false);
    if (b == defaultButton) {
      button->SetDefault(true);
      if (flat) button->SetDefaultFrameColor(clHighlight);
    }
    if (b == cancelButton) button->SetCancel(true);
    button->setGeometry(left, top, buttonWidth, buttonHeight);
    button->SetMouseEnterColor(hover);
    if (b == mbHelp) QObject::connect(button, &QPushButton::clicked, form.get(), &TQXMessageForm::HelpButtonClick);
    leftToRight.insert(leftToRight.begin(), button);
    left -= buttonWidth + buttonSpacing;
  }
  // The leftmost button comes first in the tab order.
  for (size_t i = 1; i < leftToRight.size(); ++i) QWidget::setTabOrder(leftToRight[i - 1], leftToRight[i]);
  for (TAmbrelButton* b : leftToRight)
    if (b->Default()) b->setFocus();
  // With only No and Cancel, defaultButton is mbRetry and matches neither, so the focus goes to
  // the leftmost button.
  if (!leftToRight.empty() && !form->focusWidget()) leftToRight.front()->setFocus();
  return form;
}

void SetApplicationHelpHook(THelpContextHook hook) {
  // Replaces any earlier hook; an empty one makes the Help button do nothing, since
  // HelpButtonClick tests it.
  helpHook() = std::move(hook);
}

int QtUIServices::MessageDlg(const std::string& caption, const std::string& message, TMsgDlgType type,
                             TMsgDlgButtons buttons) {
  std::unique_ptr<TQXMessageForm> form = CreateQXMessageDialog(caption, message, type, buttons);
  return form->exec();
}

void QtUIServices::Beep() { QApplication::beep(); }

void QtUIServices::Halt(const std::string& message) {
  QMessageBox::critical(nullptr, QApplication::applicationName(), ToQString(message));
  std::fprintf(stderr, "%s\n", message.c_str());
  std::fflush(stderr);
  // Runs the exit handlers and static destructors but doesn't unwind the stack, so local objects
  // of the callers are not destroyed.
  std::exit(1);
}

}  // namespace qx
