/*
 * Copies a window's active brushes over its inactive ones and later puts the old palette back, for
 * one window at a time.
 */
#include "uikit/keepactive.h"

namespace qx {

void TKeepActiveLook::Hold(QWidget* window) {
  if (window == window_) return;
  Release();
  if (!window || !window->isVisible()) return;
  window_ = window;
  // Read before setPalette below, which itself sets this attribute.
  ownPalette_ = window->testAttribute(Qt::WA_SetPalette);
  saved_ = window->palette();
  QPalette held = saved_;
  for (int role = 0; role < QPalette::NColorRoles; ++role) {
    const auto r = static_cast<QPalette::ColorRole>(role);
    held.setBrush(QPalette::Inactive, r, saved_.brush(QPalette::Active, r));
  }
  window->setPalette(held);
}

void TKeepActiveLook::Release() {
  QWidget* window = window_;
  window_ = nullptr;
  if (!window) return;
  // A window that inherited its colours inherits them again.
  window->setPalette(ownPalette_ ? saved_ : QPalette());
}

}  // namespace qx
