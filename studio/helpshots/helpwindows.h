#pragma once
// The windows that the help pages show: each opened on the sample project the
// way a user opens it (a menu command, a property's button, a page of the
// sample), found once it shows, handed to a step (a picture, a key press) and
// closed again. The picture program and the tests walk the same list.

#include <QImage>
#include <QSize>
#include <functional>
#include <string>
#include <vector>

class QWidget;

namespace qx {

class TBaseElement;
class TMainForm;
class TPageForm;

struct THelpWindow {
  // The picture's file name beside the help pages, without ".png".
  std::string Picture;
  // The window looked for: its object name or its class name ("qx::TBProgressForm").
  std::string Window;
  // Optional: tells the window for classes without a meta-object of their own.
  std::function<bool(const QWidget* w)> Is;
  // Opens it; may run the window's own modal loop, inside which the step runs.
  std::function<void(TMainForm& main)> Open;
  // Optional: true once the window shows what its picture is for (a build that ended).
  std::function<bool(QWidget* window)> Ready;
  // Optional: the picture of the window found, when it is not the window's own (PictureOf).
  std::function<QImage(QWidget* window)> Photo;
  // Optional: answers a modal window of another kind that shows first (true
  // when it did); unanswered ones are rejected.
  std::function<bool(QWidget* modal)> Answer;
  // The size it takes for its picture; empty keeps its own.
  QSize Size;
  // Docked tool windows and the page window stay open afterwards.
  bool KeepOpen = false;
};

// In the order they are visited: the later ones rely on what the earlier did
// (the build before publishing, the page window before its dialogs).
const std::vector<THelpWindow>& HelpWindows();

// Opens the window, runs Step on it once it has shown for a moment and closes
// it again (unless it stays open). False when it did not show within Limit
// milliseconds; a modal window of another kind that shows meanwhile is
// rejected so that the visit ends.
bool VisitHelpWindow(TMainForm& main, const THelpWindow& window, const std::function<void(QWidget*)>& step,
                     int limitMs = 90000);

// What the user sees of the window: a top-level window with a caption bar
// drawn in the style of a title bar, which the offscreen platform has not.
QImage PictureOf(QWidget* window);
// The picture a window's entry asks for.
QImage PictureOf(const THelpWindow& entry, QWidget* window);

// The sample's page in a page window, opened from the project explorer with
// Enter as a user does; nullptr when it is not found.
TPageForm* OpenSamplePage(TMainForm& main, const std::string& site, const std::string& page);
// The element of that name on the page of the window, anywhere below it.
TBaseElement* SampleElement(TPageForm* window, const std::string& name);
// Selects the element's control in the page window (design state).
void SelectSampleElement(TPageForm* window, const std::string& name);

}  // namespace qx
