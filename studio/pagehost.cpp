#include "studio/pagehost.h"

#include <QAction>
#include <QMdiArea>
#include <QMdiSubWindow>

#include "foundation/qtstring.h"
#include "studio/elementactions.h"
#include "studio/explorertree.h"
#include "studio/mainform.h"

namespace qx {

std::uint32_t SettingsColorToRgb(int color) {
  const auto c = static_cast<std::uint32_t>(color);
  return ((c & 0xFF) << 16) | (c & 0xFF00) | ((c >> 16) & 0xFF);
}

TPageViewSettings TMainPageWindowHost::ViewSettings() const {
  const TPageDesign& d = main_.PageDesign();
  TPageViewSettings s;
  s.LayoutMode = main_.HtmlLayout() ? 1 : 0;
  s.ShowGrid = d.ShowGrid;
  s.ShowResMarkers = d.ShowResMarkers;
  s.SnapToGrid = d.Snap;
  s.MinWidth = d.ResWidth;
  s.MinHeight = d.ResHeight;
  s.GridX = d.GridWidth;
  s.GridY = d.GridHeight;
  s.GridColor = SettingsColorToRgb(d.GridColor);
  s.MarkerColor = SettingsColorToRgb(d.ResMarker);
  s.FlatElementBorders = !main_.ElementBordersShown();
  return s;
}

bool TMainPageWindowHost::IsClosingAll() const {
  return main_.ClosingAllPages;
}

bool TMainPageWindowHost::IsShuttingDown() const {
  return ShuttingDown;
}

void TMainPageWindowHost::UpdateActionStates(TPageForm* window) {
  main_.UpdateActionStates(window);
}

void TMainPageWindowHost::UpdateSaveActions() {
  main_.SendUpdateSaveState();
}

void TMainPageWindowHost::ChildWindowClosed(TPageForm* window) {
  QWidget* sub = window ? window->parentWidget() : nullptr;
  main_.PostPageClosed(qobject_cast<QMdiSubWindow*>(sub) ? sub : window, QString());
}

void TMainPageWindowHost::ActivateNextChild() {
  main_.SelectNextWindow();
}

void TMainPageWindowHost::ActivatePreviousChild() {
  main_.SelectPreviousWindow();
}

void TMainPageWindowHost::ShowContextHelp() {
  if (main_.Hooks().ShowContextHelp) main_.Hooks().ShowContextHelp();
}

void TMainPageWindowHost::StartGauge() {
  main_.StartProgressGauge();
}

void TMainPageWindowHost::StopGauge() {
  main_.StopProgressGauge();
}

void TMainPageWindowHost::ShowHint(const std::string& text) {
  main_.SystemEventsHint(ToQString(text));
}

void TMainPageWindowHost::CancelExplorerDrag() {
  if (auto* tree = qobject_cast<TExplorerTreeList*>(main_.ExplorerTreeList())) tree->CancelDrag();
}

void TMainPageWindowHost::ShowDesignerPopup(QPoint globalPoint) {
  if (TElementActions* actions = ElementActionsOf(main_)) actions->ShowDesignerPopup(globalPoint);
}

void TMainPageWindowHost::Copy() {
  main_.ExecuteCommand("actEditCopy1");
}

void TMainPageWindowHost::Cut() {
  main_.ExecuteCommand("actEditCut1");
}

void TMainPageWindowHost::Paste() {
  main_.ExecuteCommand("actEditPaste1");
}

void TMainPageWindowHost::RightClickPaste() {
  main_.ExecuteCommand("actEditRighclickPaste");
}

void TMainPageWindowHost::ToggleSnapToGrid() {
  main_.ExecuteCommand("actRunChangeSnapToGrid");
}

void TMainPageWindowHost::AlignToLeft() {
  main_.ExecuteCommand("actAlignToLeft");
}

void TMainPageWindowHost::AlignToTop() {
  main_.ExecuteCommand("actAlignToTop");
}

void TMainPageWindowHost::DockLeft() {
  main_.ExecuteCommand("actDockLeft");
}

void TMainPageWindowHost::DockTop() {
  main_.ExecuteCommand("actDockTop");
}

}  // namespace qx
