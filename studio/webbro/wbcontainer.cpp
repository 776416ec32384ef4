/*
 * Turns a few display choices into the look of an embedded web view. A setter stores its value and
 * calls Apply, which asks the virtual GetHostInfo for flags and a style sheet and hands them to
 * ApplyTo; that step writes them to the view's settings, the border frame and the page's scripts.
 * Right clicks take a separate path through ShowContextMenu, whose result decides which menu
 * appears.
 */
#include "studio/webbro/wbcontainer.h"

#include <QContextMenuEvent>
#include <QFrame>
#include <QMenu>
#include <QWebEnginePage>
#include <QWebEngineProfile>
#include <QWebEngineScript>
#include <QWebEngineScriptCollection>
#include <QWebEngineSettings>
#include <QWebEngineView>
#include <cassert>

namespace qx {

namespace {

constexpr const char* kHostStyleScript = "qx-host-style";

// The style sheet as a script that the page runs at every load.
QString styleScript(const QString& css) {
  QString quoted = css;
  // Backslashes must be doubled first: done last, this would also double the ones added before a
  // backtick or "${" and so undo their escaping. A backtick in the CSS would then end the
  // JavaScript template literal early.
  quoted.replace('\\', "\\\\").replace('`', "\\`").replace("${", "\\${");
  return QString(
             "(function(){var s=document.createElement('style');s.id='qx-host-style';"
             "s.textContent=`%1`;(document.head||document.documentElement).appendChild(s);})();")
      .arg(quoted);
}

}  // namespace

TNulWBContainer::TNulWBContainer(QWebEngineView* browser) : browser_(browser) {
  assert(browser);
}

TNulWBContainer::~TNulWBContainer() = default;

THostResult TNulWBContainer::GetHostInfo(TDocHostUIInfo&) {
  return THostResult::S_OK;
}

THostResult TNulWBContainer::ShowContextMenu(const QPoint&) {
  return THostResult::S_FALSE;
}

void TNulWBContainer::Apply() {
  // The QPointer turns null once the view is deleted, so a setter called after that changes only
  // the stored value.
  if (!browser_) return;
  TDocHostUIInfo info;
  if (GetHostInfo(info) == THostResult::S_OK) ApplyTo(browser_, info);
}

void TNulWBContainer::ApplyTo(QWebEngineView*, const TDocHostUIInfo&) {}

TWBContainer::TWBContainer(QWebEngineView* browser) : TNulWBContainer(browser) {
  // Right clicks come to the host, which either hands them to the view's own
  // menu or to the pop-up menu.
  browser->setContextMenuPolicy(Qt::CustomContextMenu);
  QObject::connect(browser, &QWidget::customContextMenuRequested, browser, [this, browser](const QPoint& pos) {
    if (ShowContextMenu(browser->mapToGlobal(pos)) == THostResult::S_FALSE) {
      QMenu* menu = browser->createStandardContextMenu();
      // popup() returns at once, so the menu has to delete itself when it closes.
      menu->setAttribute(Qt::WA_DeleteOnClose);
      menu->popup(browser->mapToGlobal(pos));
    }
  });
  // Called here and not in the base constructor, where the virtual calls would still reach the
  // neutral versions.
  Apply();
}

void TWBContainer::SetUseOwnPopupMenu(bool v) {
  // Needs no Apply, since the flag is read at each right click.
  useOwnPopupMenu_ = v;
}
void TWBContainer::SetShowScrollBars(bool v) {
  showScrollBars_ = v;
  Apply();
}
void TWBContainer::SetShow3DBorder(bool v) {
  show3DBorder_ = v;
  Apply();
}
void TWBContainer::SetAllowTextSelection(bool v) {
  allowTextSelection_ = v;
  Apply();
}
void TWBContainer::SetHostCss(const QString& v) {
  hostCss_ = v;
  Apply();
}
void TWBContainer::SetBorderFrame(QFrame* frame) {
  frame_ = frame;
  Apply();
}

THostResult TWBContainer::GetHostInfo(TDocHostUIInfo& info) {
  info = TDocHostUIInfo();
  info.cbSize = 20;
  // Each choice that is switched off adds a flag. With scroll bars and text selection off and the
  // border on, dwFlags ends as 0x8 | 0x1 | 0x40000 = 0x40009.
  if (!showScrollBars_) info.dwFlags |= DOCHOSTUIFLAG_SCROLL_NO;
  if (!show3DBorder_) info.dwFlags |= DOCHOSTUIFLAG_NO3DBORDER;
  if (!allowTextSelection_) info.dwFlags |= DOCHOSTUIFLAG_DIALOG;
  info.dwFlags |= DOCHOSTUIFLAG_THEME;
  info.hostCss = hostCss_;
  return THostResult::S_OK;
}

THostResult TWBContainer::ShowContextMenu(const QPoint& screenPos) {
  if (!useOwnPopupMenu_) return THostResult::S_FALSE;
  if (popup_) popup_->popup(screenPos);
  return THostResult::S_OK;
}

void TWBContainer::ApplyTo(QWebEngineView* view, const TDocHostUIInfo& info) {
  view->settings()->setAttribute(QWebEngineSettings::ShowScrollBars, !(info.dwFlags & DOCHOSTUIFLAG_SCROLL_NO));
  if (frame_)
    frame_->setFrameStyle((info.dwFlags & DOCHOSTUIFLAG_NO3DBORDER) ? QFrame::NoFrame
                                                                    : QFrame::StyledPanel | QFrame::Sunken);
  QString css = info.hostCss;
  // A dialog-like page lets nothing be selected.
  if (info.dwFlags & DOCHOSTUIFLAG_DIALOG) css += "\n*{-webkit-user-select:none;user-select:none;}";
  QWebEngineScriptCollection& scripts = view->page()->scripts();
  // The old script goes first, or every setter call would add one more style sheet to the page. An
  // empty sheet then leaves no script behind.
  for (const QWebEngineScript& s : scripts.find(kHostStyleScript)) scripts.remove(s);
  if (!css.isEmpty()) {
    QWebEngineScript script;
    script.setName(kHostStyleScript);
    script.setInjectionPoint(QWebEngineScript::DocumentReady);
    script.setWorldId(QWebEngineScript::ApplicationWorld);
    script.setSourceCode(styleScript(css));
    scripts.insert(script);
  }
}

}  // namespace qx
