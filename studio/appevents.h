#pragma once
// The studio's application events: exceptions that no command caught, keys
// looked at before any shortcut, and the application's activation. Qt has no
// handler for exceptions that leave an event handler, so the application
// object catches them in notify() and hands them to OnException.

#include <QApplication>
#include <exception>
#include <functional>

namespace qx {

class TVantorEventHandler;

class TStudioApplication : public QApplication {
  Q_OBJECT
public:
  TStudioApplication(int& argc, char** argv);
  ~TStudioApplication() override;
  bool notify(QObject* receiver, QEvent* event) override;

  // The unhandled-exception handler; without one the text goes to standard error.
  std::function<void(const std::exception& e)> OnException;
};

// The application-wide key rules, as an event filter on the application:
// Insert with Shift, Ctrl or Alt is never a shortcut (it reaches the focused
// control); F1 without Alt is consumed and runs OnHelpKey.
class TApplicationKeyFilter : public QObject {
  Q_OBJECT
public:
  explicit TApplicationKeyFilter(QObject* parent = nullptr);
  std::function<void()> OnHelpKey;

protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
};

enum class TExceptionRoute {
  // Object-model and designer error messages: shown, never logged.
  ShowOnly,
  // Written into the log; shown only inside a modal dialog.
  Logged,
};

// Writes an unhandled exception into the log as the main window does: a
// system exception's detail lines last to first at level -1 with four
// blanks, then its message at its level; any other text at level 3 (nothing
// for the text "*"). Answers how the exception is to be shown.
TExceptionRoute LogUnhandledException(const std::exception& e, TVantorEventHandler& log);

// Whether a message box goes with a logged error: a modal dialog of the
// studio (not the main window, owned by it or by nothing) is active.
bool ModalDialogOfStudioActive(const QWidget* mainWindow);

}  // namespace qx
