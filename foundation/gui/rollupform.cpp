#include "foundation/gui/rollupform.h"

#include <QElapsedTimer>
#include <QEvent>
#include <QLayout>
#include <QMoveEvent>
#include <QResizeEvent>
#include <QWindowStateChangeEvent>

namespace qx {

namespace {
TRefreshPageSelection& refreshHook() {
  static TRefreshPageSelection hook;
  return hook;
}
void refreshPageSelection() {
  if (refreshHook()) refreshHook()();
}
}  // namespace

void SetRefreshActivePageSelection(TRefreshPageSelection hook) {
  refreshHook() = std::move(hook);
}

TRollUpForm::TRollUpForm(QWidget* owner) : TUnscaledForm(owner) {
  defaultHeight_ = height();
}

QString TRollUpForm::MinimizeMenuText() const {
  return rolledUp_ ? "&Roll-down" : "&Roll-up";
}

void TRollUpForm::SetClientHeight(int h) {
  // A rolled-up window keeps only its caption, below what its layout asks for.
  if (layout()) layout()->setSizeConstraint(h == 0 ? QLayout::SetNoConstraint : QLayout::SetDefaultConstraint);
  if (h < minimumHeight()) setMinimumHeight(h);
  resize(width(), h);
}

void TRollUpForm::ToggleRollUp() {
  if (rolledUp_) {
    rolledUp_ = false;
    SetClientHeight(savedClientHeight_);
  } else if (height() > 4) {
    savedClientHeight_ = height();
    rolledUp_ = true;
    SetClientHeight(0);
  } else {
    rolledUp_ = false;
    SetClientHeight(defaultHeight_);
  }
}

void TRollUpForm::NcDoubleClick() {
  if (OnNcDblClick)
    OnNcDblClick();
  else
    DefaultNcDoubleClick();
}

void TRollUpForm::DefaultNcDoubleClick() {
  // The normal caption double click maximises or restores.
  if (isWindow()) setWindowState(windowState() ^ Qt::WindowMaximized);
}

void TRollUpForm::changeEvent(QEvent* event) {
  TUnscaledForm::changeEvent(event);
  if (event->type() != QEvent::WindowStateChange || inToggle_) return;
  if (!(windowState() & Qt::WindowMinimized)) return;
  // Minimize never minimises a tool window: it rolls it up or down. Some
  // platforms report the minimised state once more after it was taken back;
  // that echo must not toggle again.
  inToggle_ = true;
  setWindowState(windowState() & ~Qt::WindowMinimized);
  if (!lastToggle_.isValid() || lastToggle_.elapsed() > 250) ToggleRollUp();
  lastToggle_.start();
  inToggle_ = false;
}

void TRollUpForm::moveEvent(QMoveEvent* event) {
  TUnscaledForm::moveEvent(event);
  refreshPageSelection();
}

void TRollUpForm::resizeEvent(QResizeEvent* event) {
  TUnscaledForm::resizeEvent(event);
  refreshPageSelection();
}

}  // namespace qx
