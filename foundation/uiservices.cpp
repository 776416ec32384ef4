/*
 * Sends message boxes, halts and beeps to one replaceable service object shared by the whole
 * program. The free functions look it up on every call, so a newly installed object takes effect
 * at once. The logging implementation writes the message out and answers without waiting; the
 * recording one keeps its calls and plays back queued answers.
 */
#include "foundation/uiservices.h"

#include <cstdio>
#include <cstdlib>

#include "foundation/eventlog.h"

namespace qx {

const TModalResult MsgButtonResults[11] = {mrYes,   mrYesToAll, mrNo,     mrNoToAll, mrOk,  mrCancel,
                                           mrAbort, mrRetry,    mrIgnore, mrAll,     mrNone};

std::string MsgDlgTypeCaption(TMsgDlgType type) {
  switch (type) {
    case TMsgDlgType::mtWarning: return "Warning";
    case TMsgDlgType::mtError: return "Error";
    case TMsgDlgType::mtInformation: return "Information";
    case TMsgDlgType::mtConfirmation: return "Confirm";
    case TMsgDlgType::mtCustom: return "";
  }
  return "";
}

// The order of the tests is the precedence: a set with both Yes and Retry gives mrYes. An
// unattended question that offers Yes is therefore answered Yes, and a set with none of the three
// gives mrNone.
TModalResult DefaultMsgResult(TMsgDlgButtons buttons) {
  if (buttons & MsgButton(mbOK)) return mrOk;
  if (buttons & MsgButton(mbYes)) return mrYes;
  if (buttons & MsgButton(mbRetry)) return mrRetry;
  return mrNone;
}

namespace {

std::unique_ptr<UIServices>& installed() {
  // Until a program installs its own, unattended behaviour is the safe default.
  static std::unique_ptr<UIServices> s = std::make_unique<LoggingUIServices>();
  return s;
}

}  // namespace

UIServices& GetUIServices() {
  return *installed();
}

// Passing null puts the logging services back. The caller receives the previous object and owns
// it, so ignoring the result destroys it and ends references taken earlier from GetUIServices.
std::unique_ptr<UIServices> SetUIServices(std::unique_ptr<UIServices> services) {
  std::unique_ptr<UIServices> old = std::move(installed());
  installed() = services ? std::move(services) : std::make_unique<LoggingUIServices>();
  return old;
}

int QXMessageDlg(const std::string& caption, const std::string& message, TMsgDlgType type, TMsgDlgButtons buttons) {
  return GetUIServices().MessageDlg(caption, message, type, buttons);
}

// Any answer but mrYes counts as no, mrNone included.
bool AskYesNo(const std::string& message, const std::string& caption) {
  return QXMessageDlg(caption, message, TMsgDlgType::mtConfirmation, mbYesNo) == mrYes;
}

void ShowMessage(const std::string& message, TMsgDlgType type, const std::string& caption) {
  QXMessageDlg(caption, message, type, mbOKOnly);
}

void HaltWithMessage(const std::string& message) {
  GetUIServices().Halt(message);
  std::abort();  // an implementation that returns from Halt breaks its contract
}

void MessageBeep() {
  GetUIServices().Beep();
}

// The call is recorded before it is answered. Queued answers are used up first to last and are not
// checked against the offered buttons.
int RecordingUIServices::MessageDlg(const std::string& caption, const std::string& message, TMsgDlgType type,
                                    TMsgDlgButtons buttons) {
  Calls.push_back({"message", caption, message, type, buttons});
  if (!Answers.empty()) {
    const int answer = Answers.front();
    Answers.pop_front();
    return answer;
  }
  return DefaultMsgResult(buttons);
}

// Throwing keeps control from returning to HaltWithMessage, which would abort the process.
void RecordingUIServices::Halt(const std::string& message) {
  Calls.push_back({"halt", "", message, TMsgDlgType::mtError, mbOKOnly});
  throw EHaltRequested(message);
}

int LoggingUIServices::MessageDlg(const std::string& caption, const std::string& message, TMsgDlgType type,
                                  TMsgDlgButtons buttons) {
  // A custom type without a caption leaves the heading empty, and then the message is written
  // without the ": ".
  const std::string head = caption.empty() ? MsgDlgTypeCaption(type) : caption;
  const int level = type == TMsgDlgType::mtError ? 3 : type == TMsgDlgType::mtWarning ? 2 : 1;
  GetEventHandler()->AddEvent(head.empty() ? message : head + ": " + message, level);
  std::fprintf(stderr, "%s%s%s\n", head.c_str(), head.empty() ? "" : ": ", message.c_str());
  return DefaultMsgResult(buttons);
}

// std::exit destroys static objects but does not unwind the callers' locals.
void LoggingUIServices::Halt(const std::string& message) {
  std::fprintf(stderr, "%s\n", message.c_str());
  std::fflush(stderr);
  std::exit(1);
}

}  // namespace qx
