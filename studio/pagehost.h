#pragma once
// The main window's side of the page windows: the view settings a new page
// window starts with, the main window's states it asks about, and the
// commands its keys reach.

#include "designer/pageform.h"

namespace qx {

class TMainForm;

class TMainPageWindowHost : public TPageWindowHost {
public:
  explicit TMainPageWindowHost(TMainForm& main) : main_(main) {}
  TPageViewSettings ViewSettings() const override;
  bool IsClosingAll() const override;
  bool IsShuttingDown() const override;
  void UpdateActionStates(TPageForm* window) override;
  void UpdateSaveActions() override;
  void ChildWindowClosed(TPageForm* window) override;
  void ActivateNextChild() override;
  void ActivatePreviousChild() override;
  void ShowContextHelp() override;
  void StartGauge() override;
  void StopGauge() override;
  void ShowHint(const std::string& text) override;
  void CancelExplorerDrag() override;
  void ShowDesignerPopup(QPoint globalPoint) override;
  void Copy() override;
  void Cut() override;
  void Paste() override;
  void RightClickPaste() override;
  void ToggleSnapToGrid() override;
  void AlignToLeft() override;
  void AlignToTop() override;
  void DockLeft() override;
  void DockTop() override;

private:
  TMainForm& main_;
};

// A colour of the settings files (red in the low byte) as the page window's RGB.
std::uint32_t SettingsColorToRgb(int color);

}  // namespace qx
