#pragma once
// The fixed vocabularies of the element subsystem: link target frames, page
// states with their explorer colours and the tables of the message dialog.
// The HTML colour keywords are foundation's (HtmlColorTable, vocabulary.h);
// EQXDesignerErrorMessage is foundation's too (exceptions.h).

#include <span>
#include <string>

#include "foundation/colorutils.h"
#include "foundation/exceptions.h"

namespace qx {

struct TTargetFrameRec {
  const char* DisplayName;
  const char* Target;
};
// "Default", "New Window", "Same Frame", "Whole Page", "Parent Frame".
std::span<const TTargetFrameRec> TargetFrames();
// Exact comparison; an empty target shows as "Default", an unknown one unchanged.
std::string TargetToDisplayName(const std::string& target);
// Without regard to case; a text that is no display name is answered unchanged.
std::string DisplayNameToTarget(const std::string& displayName);

struct TEPageState {
  int State;
  const char* DisplayName;
  TColor Background;
  TColor Text;
};
std::span<const TEPageState> PageStates();
// The row of a state number from the first row's to the last row's, else nullptr.
const TEPageState* FindPageState(int state);

struct TMsgDlgKindRec {
  const char* Caption;  // nullptr for none
  const char* Icon;     // "exclamation", "hand", "asterisk", "question"; nullptr for none
};
std::span<const TMsgDlgKindRec> MessageDialogKinds();

struct TMsgDlgButtonRec {
  const char* ComponentName;
  const char* Caption;
  int ModalResult;
};
std::span<const TMsgDlgButtonRec> MessageDialogButtons();

}  // namespace qx
