/*
 * Holds constant tables for link targets, page states and message dialogs, with lookups that scan
 * them row by row. The spans and row pointers handed out refer to static storage, so they stay
 * valid for the whole run and must not be freed.
 */
#include "elements/htmltables.h"

#include "foundation/strutils.h"

namespace qx {

namespace {
constexpr TTargetFrameRec kTargetFrames[] = {{"Default", ""},
                                             {"New Window", "_blank"},
                                             {"Same Frame", "_self"},
                                             {"Whole Page", "_top"},
                                             {"Parent Frame", "_parent"}};

constexpr TEPageState kPageStates[] = {
    {0, "Completed", clNone, clNone},
    {1, "Under construction", 0x0000FFFF, 0x00000000},
    {2, "Needs review", 0x0000FF00, 0x00000000},
    {3, "Out of date", 0x000000FF, 0x00FFFFFF},
};

// The last row holds two null pointers, so code walking the span must test Caption and Icon before
// using them as text.
constexpr TMsgDlgKindRec kDialogKinds[] = {{"Warning", "exclamation"},
                                           {"Error", "hand"},
                                           {"Information", "asterisk"},
                                           {"Confirm", "question"},
                                           {nullptr, nullptr}};

// The rows are not sorted by ModalResult; "YesToAll" with 10 comes second, so a result number is
// no index.
constexpr TMsgDlgButtonRec kDialogButtons[] = {{"Yes", "&Yes", 6},       {"YesToAll", "Yes to &All", 10},
                                               {"No", "&No", 7},         {"NoToAll", "N&o to All", 9},
                                               {"OK", "OK", 1},          {"Cancel", "Cancel", 2},
                                               {"Abort", "&Abort", 3},   {"Retry", "&Retry", 4},
                                               {"Ignore", "&Ignore", 5}, {"All", "&All", 8},
                                               {"Help", "&Help", 0}};
}  // namespace

std::span<const TTargetFrameRec> TargetFrames() {
  return kTargetFrames;
}

// "_blank" gives "New Window", while "_BLANK" matches no row and comes back as it is.
std::string TargetToDisplayName(const std::string& target) {
  for (const auto& r : kTargetFrames)
    if (target == r.Target) return r.DisplayName;
  return target;
}

// "new window" gives "_blank"; a custom frame name such as "frame1" passes through.
std::string DisplayNameToTarget(const std::string& displayName) {
  for (const auto& r : kTargetFrames)
    if (SameText(displayName, r.DisplayName)) return r.Target;
  return displayName;
}

std::span<const TEPageState> PageStates() {
  return kPageStates;
}

// State 2 yields the "Needs review" row and 4 yields nullptr, so callers must test the result.
const TEPageState* FindPageState(int state) {
  for (const auto& r : kPageStates)
    if (r.State == state) return &r;
  return nullptr;
}

std::span<const TMsgDlgKindRec> MessageDialogKinds() {
  return kDialogKinds;
}
std::span<const TMsgDlgButtonRec> MessageDialogButtons() {
  return kDialogButtons;
}

}  // namespace qx
