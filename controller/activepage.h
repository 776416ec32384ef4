#pragma once
// The active page window and what it shows, over the main window's MDI area
// when one is set and over the page windows' own registry otherwise.

#include <QRect>

class QMdiArea;
class QWidget;

namespace qx {

class TEPage;
class TPageForm;
class TVPage;

// The main window's MDI area; none lets the page-window registry answer.
void SetPageWindowArea(QMdiArea* area);
QMdiArea* PageWindowArea();

// The active page window, else the last one; none when that one is being
// destroyed, is closing or is minimized.
TPageForm* GetActivePageForm();
// The same window without the state tests.
TPageForm* GetLastPageForm();
bool IsActivePageLoaded();
// The active window's page while it is editable (the compiler has a hook of the same question).
TVPage* ActivePageModel();
bool IsActivePageEditable();
// The rich-text element of the active window's focused control, or none.
QWidget* GetActiveRichTextEditor();
bool IsPageWindow(const QWidget* form);
bool IsPageOpenInWindow(const QWidget* surface);
// The page's variants or sub-pages (at any depth, with their variants) show in a window.
bool IsPageTreeOpen(TEPage* page);
bool IsControlOnOpenPage(const QWidget* control);
int PageWindowCount();
bool IsWindowMinimized(const QWidget* form);
// 0 for 640 x 480 up to 5 for 1600 x 1200; 6 for any other size.
int ResolutionIndex(int width, int height);
QRect GetMaximizedClientRect();

}  // namespace qx
