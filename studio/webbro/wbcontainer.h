#pragma once
// The host objects of an embedded web view: they decide how a page looks in
// it (scroll bars, border, text selection, a host style sheet) and which
// context menu a right click gets.

#include <QPoint>
#include <QPointer>
#include <QString>
#include <cstdint>

class QFrame;
#include <QMenu>
class QWebEngineView;

namespace qx {

// The display flags the host hands to the browser.
inline constexpr std::uint32_t DOCHOSTUIFLAG_DIALOG = 0x1;
inline constexpr std::uint32_t DOCHOSTUIFLAG_NO3DBORDER = 0x4;
inline constexpr std::uint32_t DOCHOSTUIFLAG_SCROLL_NO = 0x8;
inline constexpr std::uint32_t DOCHOSTUIFLAG_THEME = 0x40000;

// Result codes of the host's answers.
enum class THostResult { S_OK, S_FALSE, E_FAIL, E_NOTIMPL, E_NOINTERFACE };

struct TDocHostUIInfo {
  std::uint32_t cbSize = 0;
  std::uint32_t dwFlags = 0;
  QString hostCss;  // the host style sheet
};

// The neutral host: the browser keeps its own look and its own context menu.
class TNulWBContainer {
public:
  // The view must be given; the host lives as long as the window that made it.
  explicit TNulWBContainer(QWebEngineView* browser);
  virtual ~TNulWBContainer();
  TNulWBContainer(const TNulWBContainer&) = delete;
  TNulWBContainer& operator=(const TNulWBContainer&) = delete;

  QWebEngineView* HostedBrowser() const { return browser_; }

  virtual THostResult GetHostInfo(TDocHostUIInfo& info);
  // S_FALSE: the browser shows its own menu.
  virtual THostResult ShowContextMenu(const QPoint& screenPos);
  THostResult ResizeBorder() { return THostResult::S_FALSE; }
  THostResult TranslateAccelerator() { return THostResult::S_FALSE; }
  THostResult TranslateUrl() { return THostResult::E_FAIL; }
  THostResult GetExternal() { return THostResult::E_FAIL; }

protected:
  // Puts the host's answers into effect on the view.
  void Apply();
  virtual void ApplyTo(QWebEngineView* view, const TDocHostUIInfo& info);

private:
  QPointer<QWebEngineView> browser_;
};

class TWBContainer : public TNulWBContainer {
public:
  explicit TWBContainer(QWebEngineView* browser);

  bool UseOwnPopupMenu() const { return useOwnPopupMenu_; }
  void SetUseOwnPopupMenu(bool v);
  bool ShowScrollBars() const { return showScrollBars_; }
  void SetShowScrollBars(bool v);
  bool Show3DBorder() const { return show3DBorder_; }
  void SetShow3DBorder(bool v);
  bool AllowTextSelection() const { return allowTextSelection_; }
  void SetAllowTextSelection(bool v);
  const QString& HostCss() const { return hostCss_; }
  void SetHostCss(const QString& v);

  // The browser control's own pop-up menu (none: nothing is shown).
  void SetPopupMenu(QMenu* menu) { popup_ = menu; }
  QMenu* PopupMenu() const { return popup_; }

  THostResult GetHostInfo(TDocHostUIInfo& info) override;
  THostResult ShowContextMenu(const QPoint& screenPos) override;

  // The frame drawn around the view when a 3D border is shown; the window
  // that lays out the view puts it in this frame.
  QFrame* BorderFrame() const { return frame_; }
  void SetBorderFrame(QFrame* frame);

protected:
  void ApplyTo(QWebEngineView* view, const TDocHostUIInfo& info) override;

private:
  bool useOwnPopupMenu_ = false;
  bool showScrollBars_ = true;
  bool show3DBorder_ = true;
  bool allowTextSelection_ = true;
  QString hostCss_;
  QPointer<QMenu> popup_;
  QPointer<QFrame> frame_;
};

}  // namespace qx
