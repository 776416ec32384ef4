#pragma once
// The Help menu, the F1 context help of every studio window, and the viewers
// the help documents open in (HTML pages in the internal browser, RTF in the
// help viewer).

#include <functional>
#include <string>

class QWidget;

namespace qx {

class TMainForm;

// What the context help asks of windows made elsewhere; the defaults know the
// property inspector and the desktop's opener. Tests install fakes.
struct TContextHelpHost {
  // Whether Form is the library explorer, and its help of the focused
  // element: false when it showed none (or there is none).
  std::function<bool(QWidget* form)> IsLibraryExplorer;
  std::function<bool(QWidget* form)> ShowLibraryElementHelp;
  // Whether Form is the property inspector; Reference: the focused property's
  // help reference, a topic or "file:*?*:topic".
  std::function<bool(QWidget* form, std::string& reference)> InspectorHelpReference;
  // Opens a web address or a document with the desktop (home page, support, Face API).
  std::function<void(const std::string& address)> ShellOpen;
};
TContextHelpHost& GetContextHelpHost();

// The help reference separator: a help file of its own, then the topic.
inline constexpr const char* kHelpFileTopicSeparator = ":*?*:";

// The Help menu's commands, the context help hook of the main window, and the
// HTML and RTF viewers of OpenHelpFile while the window exists.
void InstallHelpCommands(TMainForm& form);
// The program's start-up steps: the First Aid window at the first starts,
// else the daily news check.
struct TMainFormHooks;
void InstallProgramHelpHooks(TMainFormHooks& hooks);

}  // namespace qx
