#pragma once
// The studio's own message dialog: caption, icon, word-wrapped text and the
// in-house buttons, laid out in dialog units of the message font. QtUIServices
// shows it for every message that core code asks for.

#include <QDialog>
#include <functional>
#include <memory>
#include <string>

#include "foundation/uiservices.h"

namespace qx {

class TQXMessageForm : public QDialog {
  Q_OBJECT

public:
  // The empty form with the desktop's message font; the owner is not used
  // (the caller owns the form).
  explicit TQXMessageForm(QWidget* owner = nullptr);

  int HelpContext() const { return helpContext_; }
  void SetHelpContext(int v) { helpContext_ = v; }
  void HelpButtonClick();

  // Closing the window answers cancel.
  void reject() override;

protected:
  void showEvent(QShowEvent* e) override;
  void keyPressEvent(QKeyEvent* e) override;

private:
  void FormShow();
  int helpContext_ = 0;
};

// Builds the dialog, not yet shown. An empty caption takes the type's; a
// parent window at least as large as the dialog gets it centred on it, else it
// is centred on the screen.
std::unique_ptr<TQXMessageForm> CreateQXMessageDialog(const std::string& caption, const std::string& msg,
                                                      TMsgDlgType dlgType, TMsgDlgButtons buttons,
                                                      QWidget* parentWnd = nullptr, bool flat = false);

// Shows a help context of the application; installed by the program.
using THelpContextHook = std::function<void(int helpContext)>;
void SetApplicationHelpHook(THelpContextHook hook);

// The UI services of the programs: messages in the dialog above, a halt in a
// plain message box.
class QtUIServices : public UIServices {
public:
  int MessageDlg(const std::string& caption, const std::string& message, TMsgDlgType type,
                 TMsgDlgButtons buttons) override;
  [[noreturn]] void Halt(const std::string& message) override;
  void Beep() override;
};

}  // namespace qx
