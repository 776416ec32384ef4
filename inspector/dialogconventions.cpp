#include "inspector/dialogconventions.h"

#include <QApplication>
#include <QDialog>
#include <QEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QScreen>

#include "designer/quickedit.h"
#include "foundation/gui/ambrelbutton.h"
#include "foundation/gui/winutils.h"
#include "foundation/settings.h"
#include "uikit/possaver.h"

namespace qx {

TDialogConventions::TDialogConventions(QDialog* dialog, const std::string& section)
    : QObject(dialog), dialog_(dialog), section_(section) {
  posSaver_ = new TEPosSaver(dialog);
  auto name = [this](TEPosSaver* saver) {
    saver->SetIniName(GetPositionsIniPath());
    saver->SetIniSection(section_);
  };
  posSaver_->OnLoad = name;
  posSaver_->OnSave = name;
  posSaver_->OnSectionNotFound = [this](TEPosSaver*) { centreOnShow_ = true; };
  posSaver_->Loaded();
  dialog->installEventFilter(this);
}

TDialogConventions::~TDialogConventions() {
  if (watchingApp_ && qApp) qApp->removeEventFilter(this);
}

void TDialogConventions::SetReadOnly(bool readOnly) {
  if (readOnly == readOnly_) return;
  readOnly_ = readOnly;
  if (OnReadOnlyChanged) OnReadOnlyChanged(readOnly);
}

QPoint TDialogConventions::KeepReachable(QPoint topLeft, QSize screen) {
  if (topLeft.y() + 30 > screen.height()) topLeft.setY(screen.height() - 100);
  if (topLeft.x() + 50 > screen.width()) topLeft.setX(screen.width() - 100);
  return topLeft;
}

QDialog* TDialogConventions::Dialog() const {
  return qobject_cast<QDialog*>(dialog_.data());
}

void TDialogConventions::Shown() {
  QDialog* dialog = Dialog();
  if (!dialog) return;
  const QScreen* screen = dialog->screen() ? dialog->screen() : QGuiApplication::primaryScreen();
  const QRect area = screen ? screen->geometry() : QRect(0, 0, 1024, 768);
  if (centreOnShow_) {
    centreOnShow_ = false;
    dialog->move(area.x() + (area.width() - dialog->width()) / 2, area.y() + (area.height() - dialog->height()) / 2);
  }
  const QPoint p = KeepReachable(dialog->pos(), area.size());
  if (p != dialog->pos()) dialog->move(p);
  ApplyHoverColor();
}

void TDialogConventions::ApplyHoverColor() {
  QDialog* dialog = Dialog();
  if (!dialog) return;
  const TColor hover = GetButtonHoverColor();
  EmptyThemeHook();
  for (TAmbrelButton* button : dialog->findChildren<TAmbrelButton*>()) button->SetMouseEnterColor(hover);
}

bool TDialogConventions::IsInside(QObject* object) const {
  for (QObject* o = object; o; o = o->parent())
    if (o == dialog_) return true;
  return false;
}

bool TDialogConventions::eventFilter(QObject* watched, QEvent* event) {
  if (!dialog_) return false;
  if (watched == dialog_) {
    switch (event->type()) {
      case QEvent::Show:
        Shown();
        // Keys and presses go to the focused child; the application sees them all.
        if (!watchingApp_ && qApp) {
          qApp->installEventFilter(this);
          watchingApp_ = true;
        }
        break;
      case QEvent::Hide:
        if (watchingApp_ && qApp) qApp->removeEventFilter(this);
        watchingApp_ = false;
        break;
      case QEvent::PaletteChange:
      case QEvent::ApplicationPaletteChange:
      case QEvent::StyleChange: ApplyHoverColor(); break;
      default: break;
    }
  }
  if (!watchingApp_ || !IsWidgetObject(watched) || !IsInside(watched)) return false;
  switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick: SetQuickEditKeyActive(false); break;
    case QEvent::KeyPress: {
      auto* key = static_cast<QKeyEvent*>(event);
      if (key->key() == Qt::Key_F2) SetQuickEditKeyActive(false);
      break;
    }
    case QEvent::KeyRelease: {
      auto* key = static_cast<QKeyEvent*>(event);
      if (key->isAutoRepeat() || !QuickEditKeyActive()) break;
      const bool altS = key->key() == Qt::Key_S && (key->modifiers() & Qt::AltModifier);
      if (key->key() == Qt::Key_F3 || altS) {
        SetQuickEditKeyActive(false);
        if (QDialog* dialog = Dialog()) dialog->reject();
        return true;
      }
      break;
    }
    default: break;
  }
  return false;
}

}  // namespace qx
