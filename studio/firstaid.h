#pragma once
// The link rules of the "First Aid" pages: a few special links run studio
// commands, "history.go" goes back through the pages shown, and path macros
// name the studio's folders.

#include <string>
#include <vector>

namespace qx {

// The argument of a command link: the text after the first apostrophe up to
// the next one, and of that only the part after its first blank. Empty when a
// separator is missing.
std::string FirstAidLinkArgument(const std::string& address);

// "/" becomes "\", "$prjs", "$lib" and "$qx" (any letter case) become the
// projects folder, the library folder and the install folder without its
// trailing backslash. Inserted text is not searched again.
std::string ExpandFirstAidPath(const std::string& argument, const std::string& projectsDir,
                               const std::string& libraryDir, const std::string& installDir);

enum class TFirstAidAction { None, OpenProject, ShellOpen, OpenHelp, OpenConfigSettings };

// What a navigation inside the First Aid window leads to.
struct TFirstAidDecision {
  bool cancel = false;
  std::string navigateTo;  // go back to this address
  TFirstAidAction action = TFirstAidAction::None;
  std::string argument;  // not yet expanded
};

class TFirstAidLinks {
public:
  TFirstAidDecision BeforeNavigate(const std::string& url);
  void ClearHistory() { history_.clear(); }
  const std::vector<std::string>& History() const { return history_; }
  bool InternalNavigation() const { return internalNavigation_; }

private:
  std::vector<std::string> history_;
  bool internalNavigation_ = false;
};

}  // namespace qx
