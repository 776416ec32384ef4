#pragma once
// Base of the dockable tool windows. Minimize rolls the window up to its
// caption instead of minimising it, and a caption double click may be taken
// over (the tool windows dock themselves with it).

#include <QElapsedTimer>
#include <functional>

#include "foundation/gui/filedialogs.h"

namespace qx {

// Installed by the studio: the active page window refreshes its selection
// handles after a tool window moved or was resized over it.
using TRefreshPageSelection = std::function<void()>;
void SetRefreshActivePageSelection(TRefreshPageSelection hook);

class TRollUpForm : public TUnscaledForm {
public:
  explicit TRollUpForm(QWidget* owner = nullptr);

  int DefaultHeight() const { return defaultHeight_; }
  void SetDefaultHeight(int v) { defaultHeight_ = v; }
  bool RolledUp() const { return rolledUp_; }
  int SavedClientHeight() const { return savedClientHeight_; }

  // Runs instead of the normal caption double click when assigned.
  std::function<void()> OnNcDblClick;

  void ToggleRollUp();
  // The text the Minimize item of the window menu carries.
  QString MinimizeMenuText() const;
  // The window menu's Minimize and a caption double click, as the platform
  // (or the main window's caption bar for docked windows) delivers them.
  void SystemMinimize() { ToggleRollUp(); }
  void NcDoubleClick();

protected:
  void changeEvent(QEvent* event) override;
  void moveEvent(QMoveEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void SetClientHeight(int h);
  // What a caption double click does when OnNcDblClick is not assigned.
  virtual void DefaultNcDoubleClick();

private:
  int defaultHeight_ = 0;
  bool rolledUp_ = false;
  int savedClientHeight_ = 0;
  bool inToggle_ = false;
  QElapsedTimer lastToggle_;  // when Minimize last toggled
};

}  // namespace qx
