#pragma once
// The help topics of the studio's windows: F1 in a window whose help context
// is the marker 1 looks its component name up here.

#include <string>

namespace qx {

struct qxHelpBookmark {
  const char* Context;   // a window's component name
  const char* Bookmark;  // its help topic
};

// The rows, the last one empty (it never matches).
inline constexpr int kHelpBookmarkCount = 38;
const qxHelpBookmark* HelpBookmarks();

// The first row whose Context equals the context cut of blanks, ignoring
// letter case; -1 (FindHelpBookmark: the empty text) for none or an empty context.
int FindHelpBookmarkIndex(const std::string& context);
std::string FindHelpBookmark(const std::string& context);

}  // namespace qx
