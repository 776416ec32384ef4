#include "studio/appevents.h"

#include <QKeyEvent>
#include <QWidget>
#include <cstdio>

#include "foundation/eventlog.h"
#include "foundation/exceptions.h"
#include "foundation/strutils.h"
#include "foundation/sysexception.h"

namespace qx {

TStudioApplication::TStudioApplication(int& argc, char** argv) : QApplication(argc, argv) {}

TStudioApplication::~TStudioApplication() = default;

bool TStudioApplication::notify(QObject* receiver, QEvent* event) {
  try {
    return QApplication::notify(receiver, event);
  } catch (const std::exception& e) {
    if (OnException) {
      try {
        OnException(e);
      } catch (...) {
        std::fprintf(stderr, "%s\n", e.what());
      }
    } else {
      std::fprintf(stderr, "%s\n", e.what());
    }
  }
  return false;
}

TApplicationKeyFilter::TApplicationKeyFilter(QObject* parent) : QObject(parent) {}

namespace {

bool IsModifiedInsert(const QKeyEvent* key) {
  return key->key() == Qt::Key_Insert &&
         (key->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier)) != 0;
}

bool IsHelpKey(const QKeyEvent* key) {
  return key->key() == Qt::Key_F1 && !(key->modifiers() & Qt::AltModifier);
}

}  // namespace

bool TApplicationKeyFilter::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::ShortcutOverride) {
    auto* key = static_cast<QKeyEvent*>(event);
    // An accepted override keeps the key from every shortcut; the key press
    // then reaches the focused control.
    if (IsModifiedInsert(key) || IsHelpKey(key)) {
      key->accept();
      return true;
    }
  } else if (event->type() == QEvent::KeyPress) {
    auto* key = static_cast<QKeyEvent*>(event);
    if (IsHelpKey(key)) {
      try {
        if (OnHelpKey) OnHelpKey();
      } catch (const std::exception&) {
        // The key stays consumed.
      }
      return true;
    }
  }
  return QObject::eventFilter(watched, event);
}

TExceptionRoute LogUnhandledException(const std::exception& e, TVantorEventHandler& log) {
  if (dynamic_cast<const EOMErrorMessage*>(&e) || dynamic_cast<const EQXDesignerErrorMessage*>(&e))
    return TExceptionRoute::ShowOnly;
  if (dynamic_cast<const EQXSysException*>(&e)) {
    EQXSysException::LogTo(&e, &log);
  } else {
    const std::string text = GetExceptionText(&e);
    if (text != "*") log.AddEvent(text, 3);
  }
  return TExceptionRoute::Logged;
}

bool ModalDialogOfStudioActive(const QWidget* mainWindow) {
  const QWidget* modal = QApplication::activeModalWidget();
  if (!modal || modal == mainWindow) return false;
  const QWidget* owner = modal->parentWidget();
  return !owner || owner == mainWindow || owner->window() == mainWindow;
}

}  // namespace qx
