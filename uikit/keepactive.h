#pragma once
// A window that keeps the look of the active window while another one of
// the program is up in front of it: a modal drop-down opened from it, or the
// zero-size window a drop on a page runs in. What the program draws of it
// keeps the active colours (a selection stays highlighted, not greyed); the
// title bar is the window manager's to draw.

#include <QPalette>
#include <QPointer>
#include <QWidget>

namespace qx {

class TKeepActiveLook {
public:
  TKeepActiveLook() = default;
  TKeepActiveLook(const TKeepActiveLook&) = delete;
  TKeepActiveLook& operator=(const TKeepActiveLook&) = delete;
  ~TKeepActiveLook() { Release(); }

  // Gives the window the active colours also while inactive; a window that
  // is gone or hidden is left alone. Another window held before is released.
  void Hold(QWidget* window);
  // The window's own colours again.
  void Release();
  QWidget* Held() const { return window_; }

private:
  QPointer<QWidget> window_;
  QPalette saved_;
  bool ownPalette_ = false;
};

}  // namespace qx
