#pragma once
// The help topics of the studio's windows: F1 in a window whose help context
// is the marker 1 looks its component name up here.

#include <string>
#include <vector>

namespace qx {

struct qxHelpBookmark {
  const char* Context;   // a window's component name
  const char* Bookmark;  // its help topic
};

// The topics the studio opens by their names: the explorers' own pages and
// the Help menu's page of the designer's keys (the page window's is
// kPageContextHelpTopic of foundation/projectutils.h).
inline constexpr const char* kLibraryExplorerHelpTopic = "libraryexplorer";
inline constexpr const char* kProjectExplorerHelpTopic = "projectexplorer";
inline constexpr const char* kPageDesignShortcutsHelpTopic = "Page_Design_Shortcuts";
// Those four topics.
std::vector<std::string> FixedHelpTopics();

// The rows, the last one empty (it never matches).
inline constexpr int kHelpBookmarkCount = 38;
const qxHelpBookmark* HelpBookmarks();

// The first row whose Context equals the context cut of blanks, ignoring
// letter case; -1 (FindHelpBookmark: the empty text) for none or an empty context.
int FindHelpBookmarkIndex(const std::string& context);
std::string FindHelpBookmark(const std::string& context);

}  // namespace qx
