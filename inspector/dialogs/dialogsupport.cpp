/*
 * Places the value dialogs' windows on their screen and builds the buttons they share. Both
 * placement functions take the screen from one helper and leave the form alone when there is no
 * screen. The button makers give the button to the parent widget, which then owns it; the caller
 * only lays it out and connects it.
 */
#include "inspector/dialogs/dialogsupport.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

#include "foundation/gui/ambrelbutton.h"
#include "foundation/gui/winutils.h"
#include "inspector/dialogconventions.h"
#include "uikit/ambrelbmpbutton.h"

namespace qx {

namespace {
QRect ScreenRect(const QWidget* form) {
  // A form without a screen falls back to the primary one; with neither, the empty rectangle tells
  // the callers not to move anything.
  const QScreen* screen = form->screen() ? form->screen() : QGuiApplication::primaryScreen();
  return screen ? screen->geometry() : QRect();
}
}  // namespace

void CentreOnScreen(QWidget* form) {
  const QRect screen = ScreenRect(form);
  if (screen.isEmpty()) return;
  // On a screen 1920 wide starting at 0, a form 620 wide gets left (1920 - 620) / 2 = 650.
  form->move(screen.left() + (screen.width() - form->width()) / 2,
             screen.top() + (screen.height() - form->height()) / 2);
}

void KeepFormReachable(QWidget* form) {
  const QRect screen = ScreenRect(form);
  if (screen.isEmpty()) return;
  const QPoint at = TDialogConventions::KeepReachable(form->pos(), screen.size());
  if (at != form->pos()) form->move(at);
}

void ApplyButtonHoverColor(std::initializer_list<TAmbrelCustomButton*> buttons) {
  const TColor hover = GetButtonHoverColor();
  EmptyThemeHook();
  // Null entries are skipped, so a caller may list buttons it has not made.
  for (TAmbrelCustomButton* b : buttons)
    if (b) b->SetMouseEnterColor(hover);
}

TAmbrelButton* MakeDialogButton(QWidget* parent, const char* name, const char* caption, int modalResult) {
  auto* b = new TAmbrelButton(parent);
  b->setObjectName(name);
  b->SetCaption(caption);
  b->SetModalResult(modalResult);
  b->SetFlat(true);
  b->setFixedSize(60, 22);
  return b;
}

TAmbrelBmpButton* MakeIconButton(QWidget* parent, const char* name, const QString& hint, QStyle::StandardPixmap icon) {
  auto* b = new TAmbrelBmpButton(parent);
  b->setObjectName(name);
  b->setToolTip(hint);
  b->SetFlat(true);
  b->SetUseBitmaps(true);
  const QIcon picture = parent->style()->standardIcon(icon);
  b->Bitmaps().SetBitmap(picture.pixmap(16, 16).toImage());
  b->Bitmaps().SetDisabledBmp(picture.pixmap(QSize(16, 16), QIcon::Disabled).toImage());
  b->setFixedSize(24, 22);
  return b;
}

}  // namespace qx
