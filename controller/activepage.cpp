/*
 * Answers which page window is active and what is open in page windows. Windows() collects the
 * forms from the MDI area when one is set, else from the PageWindows() registry, and
 * GetLastPageForm picks the active or the last of them. GetActivePageForm adds the state tests on
 * which the model, editability and rich-text queries build. The queries about a given page or
 * control go through the registry or WindowShowingPage and do not depend on the area.
 */
#include "controller/activepage.h"

#include <QApplication>
#include <QGuiApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QScreen>
#include <QStyle>
#include <array>

#include "controller/pagebinding.h"
#include "designer/pageform.h"
#include "elements/richtext.h"
#include "pagemodel/vpage.h"

namespace qx {

namespace {

// Does not own the area. QPointer turns null when the area is destroyed, and the queries then fall
// back to the registry.
QPointer<QMdiArea> gArea;

// Accepts an MDI frame or the form itself. Null, or a window holding something else, gives null.
TPageForm* FormOf(QWidget* w) {
  if (auto* sub = qobject_cast<QMdiSubWindow*>(w)) w = sub->widget();
  return qobject_cast<TPageForm*>(w);
}

// The page windows in window order, and the active one among them.
std::vector<TPageForm*> Windows(TPageForm*& active) {
  std::vector<TPageForm*> out;
  active = nullptr;
  if (gArea) {
    for (QMdiSubWindow* sub : gArea->subWindowList(QMdiArea::CreationOrder))
      if (TPageForm* f = FormOf(sub)) out.push_back(f);
    // Stays null when the active subwindow holds no page form; GetLastPageForm then takes the last
    // in the list.
    active = FormOf(gArea->activeSubWindow());
    return out;
  }
  for (TPageForm* f : PageWindows()) {
    if (!f) continue;
    out.push_back(f);
    if (f->window()->isActiveWindow()) active = f;
  }
  return out;
}

// The window state belongs to the frame and not to the form in it: the MDI subwindow if there is
// one, else the top-level window.
QWidget* FrameOf(const QWidget* form) {
  QWidget* w = const_cast<QWidget*>(form);
  if (auto* sub = qobject_cast<QMdiSubWindow*>(w->parentWidget())) return sub;
  return w->window();
}

}  // namespace

void SetPageWindowArea(QMdiArea* area) {
  gArea = area;
}

QMdiArea* PageWindowArea() {
  return gArea;
}

TPageForm* GetLastPageForm() {
  TPageForm* active = nullptr;
  const std::vector<TPageForm*> all = Windows(active);
  if (active) return active;
  return all.empty() ? nullptr : all.back();
}

TPageForm* GetActivePageForm() {
  TPageForm* w = GetLastPageForm();
  // A window refused here is not replaced by another, so a minimized active window gives null even
  // while other pages are visible.
  if (!w || w->IsDestroying() || w->IsClosing() || IsWindowMinimized(w)) return nullptr;
  return w;
}

bool IsActivePageLoaded() {
  // Asks for the window without the state tests, so a minimized window with a loaded page still
  // counts.
  TPageForm* w = GetLastPageForm();
  return w && w->IsPageLoaded() && !w->IsLoading();
}

TVPage* ActivePageModel() {
  TPageForm* w = GetActivePageForm();
  if (!w || w->IsDestroying() || !w->IsPageLoaded() || w->IsLocked()) return nullptr;
  return w->PageModel();
}

bool IsActivePageEditable() {
  TPageForm* w = GetActivePageForm();
  // Does not ask whether a page is loaded, so this can be true while ActivePageModel gives null.
  return w && !w->IsLocked();
}

QWidget* GetActiveRichTextEditor() {
  TPageForm* w = GetActivePageForm();
  if (!w) return nullptr;
  QWidget* focused = w->focusWidget();
  // The focus may sit in a child of the editor, so the parents are searched up to the form.
  for (QWidget* c = focused; c && c != w; c = c->parentWidget())
    if (qobject_cast<TECustomRichViewEdit*>(c)) return c;
  return nullptr;
}

bool IsPageWindow(const QWidget* form) {
  if (!form || !qobject_cast<const TPageForm*>(form)) return false;
  TPageForm* active = nullptr;
  // With an MDI area set, a page form outside that area is not in this list and gives false.
  for (TPageForm* f : Windows(active))
    if (f == form) return true;
  return false;
}

bool IsPageOpenInWindow(const QWidget* surface) {
  if (!surface) return false;
  for (TPageForm* f : PageWindows())
    if (f && !f->IsDestroying() && f->Page() == surface) return true;
  return false;
}

// Does not test the window of Page itself. The recursion covers the variants and sub-pages of each
// sub-page; an entry of another type is skipped.
bool IsPageTreeOpen(TEPage* page) {
  auto* vpage = dynamic_cast<TVPage*>(page);
  if (!vpage) return false;
  TVAltPageList& variants = vpage->Alternates();
  for (int i = 0; i < variants.Count(); ++i)
    if (TVPage* v = variants.GetPage(i); v && WindowShowingPage(v)) return true;
  TEPageList& subs = vpage->SubPages();
  for (int i = 0; i < subs.Count(); ++i) {
    auto* sub = dynamic_cast<TEPage*>(subs.GetItem(i));
    if (sub && (WindowShowingPage(sub) || IsPageTreeOpen(sub))) return true;
  }
  return false;
}

bool IsControlOnOpenPage(const QWidget* control) {
  if (!control) return false;
  // QWidget::isAncestorOf stays within one window, so a control in a separate top-level window
  // does not count even if the page is its parent.
  for (TPageForm* f : PageWindows())
    if (f && !f->IsDestroying() && f->Page() && (f->Page() == control || f->Page()->isAncestorOf(control))) return true;
  return false;
}

int PageWindowCount() {
  TPageForm* active = nullptr;
  return static_cast<int>(Windows(active).size());
}

bool IsWindowMinimized(const QWidget* form) {
  if (!form) return false;
  QWidget* frame = FrameOf(form);
  // A frame whose native window has not been created yet counts as not minimized.
  return frame && frame->testAttribute(Qt::WA_WState_Created) && frame->isMinimized();
}

int ResolutionIndex(int width, int height) {
  static constexpr std::array<std::array<int, 2>, 6> kSizes{
      {{640, 480}, {800, 600}, {1024, 768}, {1152, 864}, {1280, 1024}, {1600, 1200}}};
  for (std::size_t i = 0; i < kSizes.size(); ++i)
    if (kSizes[i][0] == width && kSizes[i][1] == height) return static_cast<int>(i);
  return 6;
}

// The primary screen's available area less a frame width on each side; an empty rectangle without
// a screen.
QRect GetMaximizedClientRect() {
  QScreen* screen = QGuiApplication::primaryScreen();
  if (!screen) return QRect();
  const QRect whole = screen->geometry();
  const QRect avail = screen->availableGeometry();
  const int frame = QApplication::style() ? QApplication::style()->pixelMetric(QStyle::PM_DefaultFrameWidth) : 2;
  const int width = avail.width() - 2 * frame;
  const int height = avail.height() - 2 * frame;
  QRect r(0, 0, width, height);
  // A task bar at the left or the top moves the area.
  if (avail.left() > whole.left()) r.moveLeft(whole.width() - width);
  // With a screen height of 1080, a 40 pixel bar at the top and a frame of 2, the height is 1040 -
  // 4 = 1036 and the top moves to 1080 - 1036 = 44.
  if (avail.top() > whole.top()) r.moveTop(whole.height() - height);
  return r;
}

}  // namespace qx
