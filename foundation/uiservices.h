#pragma once
// What core code may ask of the user. Core code never shows a window: it calls
// these services. The programs install the Qt implementation (the studio's own
// message dialog); tests install RecordingUIServices, unattended batch builds
// LoggingUIServices.

#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <vector>

namespace qx {

enum class TMsgDlgType { mtWarning, mtError, mtInformation, mtConfirmation, mtCustom };

// Bit numbers of the button set.
enum TMsgDlgBtn : int { mbYes, mbYesToAll, mbNo, mbNoToAll, mbOK, mbCancel, mbAbort, mbRetry, mbIgnore, mbAll, mbHelp };
using TMsgDlgButtons = std::uint32_t;
constexpr TMsgDlgButtons MsgButton(TMsgDlgBtn b) {
  return TMsgDlgButtons(1) << b;
}
constexpr TMsgDlgButtons mbYesNo = MsgButton(mbYes) | MsgButton(mbNo);                              // 5
constexpr TMsgDlgButtons mbOKOnly = MsgButton(mbOK);                                                // 16
constexpr TMsgDlgButtons mbYesNoCancel = MsgButton(mbYes) | MsgButton(mbNo) | MsgButton(mbCancel);  // 37
constexpr TMsgDlgButtons mbOKCancel = MsgButton(mbOK) | MsgButton(mbCancel);

// Modal results.
enum TModalResult : int {
  mrNone = 0,
  mrOk = 1,
  mrCancel = 2,
  mrAbort = 3,
  mrRetry = 4,
  mrIgnore = 5,
  mrYes = 6,
  mrNo = 7,
  mrAll = 8,
  mrNoToAll = 9,
  mrYesToAll = 10
};

// The modal result of each button, indexed by TMsgDlgBtn.
extern const TModalResult MsgButtonResults[11];
// The caption of a dialog type when none is given ("" for custom).
std::string MsgDlgTypeCaption(TMsgDlgType type);
// The answer of the default button of a set (OK, else yes, else retry), or
// mrNone when that button is not in the set.
TModalResult DefaultMsgResult(TMsgDlgButtons buttons);

class UIServices {
public:
  virtual ~UIServices() = default;
  // Shows a message with a button set and answers the modal result.
  virtual int MessageDlg(const std::string& caption, const std::string& message, TMsgDlgType type,
                         TMsgDlgButtons buttons) = 0;
  // Shows a plain message box, then ends the program. Never returns.
  [[noreturn]] virtual void Halt(const std::string& message) = 0;
  // The default system sound; nothing where there is none.
  virtual void Beep() {}
};

UIServices& GetUIServices();
// Installs the services and answers the previous ones (owned by the caller).
std::unique_ptr<UIServices> SetUIServices(std::unique_ptr<UIServices> services);

// Conveniences over the installed services.
int QXMessageDlg(const std::string& caption, const std::string& message, TMsgDlgType type, TMsgDlgButtons buttons);
bool AskYesNo(const std::string& message, const std::string& caption = "");
void ShowMessage(const std::string& message, TMsgDlgType type = TMsgDlgType::mtInformation,
                 const std::string& caption = "");
[[noreturn]] void HaltWithMessage(const std::string& message);
void MessageBeep();

// Thrown by RecordingUIServices::Halt so that a test sees the halt and the code
// after it does not run.
class EHaltRequested : public std::exception {
public:
  explicit EHaltRequested(std::string message) : message_(std::move(message)) {}
  const char* what() const noexcept override { return message_.c_str(); }

private:
  std::string message_;
};

// Records every call; answers from a queue of scripted results, else with the
// default button of the set.
class RecordingUIServices : public UIServices {
public:
  struct Call {
    std::string kind;  // "message", "halt" or "beep"
    std::string caption;
    std::string message;
    TMsgDlgType type = TMsgDlgType::mtCustom;
    TMsgDlgButtons buttons = 0;
  };

  int MessageDlg(const std::string& caption, const std::string& message, TMsgDlgType type,
                 TMsgDlgButtons buttons) override;
  [[noreturn]] void Halt(const std::string& message) override;
  void Beep() override { Calls.push_back({"beep", "", "", TMsgDlgType::mtCustom, 0}); }

  std::vector<Call> Calls;
  std::deque<int> Answers;
};

// For unattended runs: writes every message to the event log and standard
// error and answers the default button; Halt ends the process with code 1.
class LoggingUIServices : public UIServices {
public:
  int MessageDlg(const std::string& caption, const std::string& message, TMsgDlgType type,
                 TMsgDlgButtons buttons) override;
  [[noreturn]] void Halt(const std::string& message) override;
};

}  // namespace qx
