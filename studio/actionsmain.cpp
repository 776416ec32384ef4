#include "studio/actionsmain.h"

#include <QAction>
#include <QClipboard>
#include <QGuiApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QMimeData>
#include <QScopeGuard>
#include <QToolBar>

#include "controller/projecthandler.h"
#include "deploy/server/localserver.h"
#include "designer/formdesigner.h"
#include "designer/pageform.h"
#include "elements/richtext.h"
#include "foundation/exceptions.h"
#include "foundation/sysutils.h"
#include "model/element.h"
#include "pagemodel/clipboard.h"
#include "pagemodel/vpage.h"
#include "studio/actionsstate.h"
#include "studio/eventlogviewer.h"
#include "studio/formatbarcommands.h"
#include "studio/layoutactions.h"
#include "studio/libexplorer.h"
#include "studio/mainform.h"
#include "studio/richtextactions.h"
#include "studio/richtextcommands.h"
#include "studio/xmldataviewer.h"
#include "uikit/shortcuts/shortcutsform.h"

namespace qx {

namespace {

bool Checked(TMainActions& actions, const char* name) {
  return actions.Action(name)->isChecked();
}

TPageForm* PageFormOf(QMdiSubWindow* sub) {
  return sub ? qobject_cast<TPageForm*>(sub->widget()) : nullptr;
}

QMdiSubWindow* SubWindowOf(QMdiArea* area, QWidget* window) {
  for (QMdiSubWindow* sub : area->subWindowList())
    if (sub == window || sub->widget() == window) return sub;
  return nullptr;
}

// The element the format commands act on: the first selected one, else the page.
TProperty* TargetOf(TPageForm* form, TProjectHandler* controller) {
  if (!form || !form->PageModel()) return nullptr;
  // The controller's target: in the live state the focused control's element.
  if (controller) return controller->GetTargetElementOf(form);
  if (form->IsDesignMode()) {
    const QList<QWidget*> selected = form->GetSelectedControls();
    if (!selected.isEmpty())
      if (TElementFamily* family = AsElementFamily(selected.first()))
        if (TBaseElement* element = family->Element()) return element;
  }
  return form->PageModel();
}

}  // namespace

TMainFormCommands::TMainFormCommands(TMainForm* form) : QObject(form), form_(form), actions_(new TMainActions(form)) {
  form->menuBar()->setObjectName("MainMenu");
  actions_->FillMenuBar(form->menuBar());
  actions_->SetShortcutScopes(form->ExplorerTreeList(), form->MdiArea());
  actions_->AfterExecute = [this] { UpdateSaveActions(); };
  states_.Apply = [this](const TRuleResult& result) { ApplyResult(result); };
  // Takes back an insertion whose names were taken: the undo handler itself.
  states_.RunUndo = [this] { actions_->Run("actEditUndo1"); };
  BindHandlers();
  InstallRichTextCommands(form, this);
  InstallFormatBarCommands(form, this);
  InstallLayoutCommands(form, this);
  // Desktop composition has no switch here: its menu item stays hidden.
  actions_->Action("actDwmOff")->setVisible(false);
  clock_.start();
  // Qt has no idle hook; a short timer stands in, the gate keeps it to once a second.
  idle_.setInterval(250);
  connect(&idle_, &QTimer::timeout, this, [this] { UpdateCommandStates(); });
  idle_.start();
  // A page window that becomes active recomputes everything for itself.
  connect(form->MdiArea(), &QMdiArea::subWindowActivated, this, [this](QMdiSubWindow* sub) {
    if (sub) UpdateActionStates(sub);
  });
}

void TMainFormCommands::BindHandlers() {
  TMainForm* f = form_;
  TMainActions& a = *actions_;
  a.SetHandler("actShowHideExplorerPage1", [f, &a] { f->SetExplorerVisible(Checked(a, "actShowHideExplorerPage1")); });
  a.SetHandler("actHideProjectExplorer1", [f] { f->SetExplorerVisible(false); });
  a.SetHandler("actToolShowErrorLog1", [f] { f->ToggleEventLog(); });
  a.SetHandler("actStatusErrorFlasher1", [f] { f->ToggleEventLog(); });
  a.SetHandler("actShowConsole", [f] { f->ShowHideConsole(); });
  a.SetHandler("actShowXmlDataViewer", [f] { f->ShowHideXmlDataViewer(); });
  a.SetHandler("actShowFullScreen1", [f] { f->SetFullScreen(!f->FullScreen()); });
  a.SetHandler("actEditShortcuts1", [f] { f->ShowShortcuts(); });
  a.SetHandler("actHelpTipOfDay", [f] { f->ShowTipOfDay(true); });
  a.SetHandler("actHelpAbout1", [f] { f->ShowAboutBox(); });
  a.SetHandler("actFileExit1", [f] { f->close(); });
  a.SetHandler("actFileMenuExit1", [f] { f->close(); });
  a.SetHandler("actWindowsNextWindow1", [f] { f->SelectNextWindow(); });
  a.SetHandler("actWindowsPreviousWindow1", [f] { f->SelectPreviousWindow(); });
  a.SetHandler("actWindowsTileHorz1", [f] { f->MdiArea()->tileSubWindows(); });
  a.SetHandler("actWindowsTileVert1", [f] {
    // Side by side: one column per window.
    const QList<QMdiSubWindow*> windows = f->MdiArea()->subWindowList();
    if (windows.isEmpty()) return;
    const QRect area = f->MdiArea()->viewport()->rect();
    const int w = area.width() / static_cast<int>(windows.size());
    for (int i = 0; i < windows.size(); ++i) {
      windows[i]->showNormal();
      windows[i]->setGeometry(i * w, 0, w, area.height());
    }
  });
  a.SetHandler("actWindowsCascade1", [f] { f->MdiArea()->cascadeSubWindows(); });
  a.SetHandler("actWindowsArrangeIcons1", [f] {
    for (QMdiSubWindow* w : f->MdiArea()->subWindowList())
      if (w->isMinimized()) w->showMinimized();
  });
  for (const auto& [command, bar] :
       {std::pair{"actShowAlignmentPalette1", "AlignSize"}, {"actShowFormatBar1", "Format"}})
    a.SetHandler(command, [f, bar = bar] {
      if (QToolBar* toolbar = f->FindBar(bar)) toolbar->setVisible(!toolbar->isVisible());
    });
}

TActionSnapshot TMainFormCommands::Snapshot(QWidget* window) const {
  TActionSnapshot s;
  TMainForm* f = form_;
  TMainActions& a = *actions_;
  s.Destroying = a.Destroying;
  s.ShuttingDown = ShuttingDown;
  if (f->Project().IsOpen) {
    s.ControllerExists = true;
    s.ProjectOpen = f->Project().IsOpen();
  }
  s.ProgramBusy = IsBusy();
  s.MruEmpty = f->MRUsedLister().GetCount() == 0;
  s.UseSelectedTemplate = Checked(a, "actPageUseSelectedTemplate");
  QMdiArea* area = f->MdiArea();
  const QList<QMdiSubWindow*> children = area->subWindowList();
  s.MdiChildren = static_cast<int>(children.size());
  for (QMdiSubWindow* sub : children)
    if (TPageForm* page = PageFormOf(sub); page && page->PageModel() && page->PageModel()->GetModified())
      s.AnyPageModified = true;
  QMdiSubWindow* sub = window ? SubWindowOf(area, window) : area->activeSubWindow();
  s.WindowGiven = window != nullptr;
  if (TPageForm* page = PageFormOf(sub)) {
    s.Window = PageWindowState(page, sub->isMinimized());
    s.Target = TargetState(TargetOf(page, f->Controller()));
  } else if (window) {
    s.Window.IsPageWindow = false;
  }
  // The element clipboard and the system clipboard's text, for the paste commands.
  s.ClipboardHasData = OMClipboardHasData();
  const QMimeData* systemData = QGuiApplication::clipboard()->mimeData();
  s.SystemClipboardHasText = systemData && systemData->hasText();
  s.ErrorsUnseen = f->ErrorsUnseen();
  s.EventLogCount = const_cast<TMainForm*>(f)->SystemEventLog().Count();
  s.EventLogShowing = ErrorLoggerForm && ErrorLoggerForm->isVisible();
  s.XmlViewerShowing = XmlDataViewerForm && XmlDataViewerForm->isVisible();
  s.LibraryExplorerOpen = LibExplorerForm && LibraryExplorerShown;
  s.LibraryExplorerShowing = LibExplorerForm && LibExplorerForm->isVisible();
  // The checks follow the windows, whatever closed or opened them.
  s.ConsoleShowing = f->ConsoleShowing();
  s.TipShowing = f->TipOfDayShowing();
  s.PropertyEditorShowing = f->ToolWindowShowing("ObjInspector");
  s.ExplorerChecked = Checked(a, "actShowHideExplorerPage1");
  // Shown as set, also before the window itself is.
  if (QToolBar* bar = f->FindBar("AlignSize")) s.AlignSizeBarVisible = !bar->isHidden();
  if (QToolBar* bar = f->FindBar("Format")) s.FormatBarVisible = !bar->isHidden();
  if (TWizTomcat* server = LocalServer()) {
    s.ServicePort = server->ServicePort();
    s.ShutdownPort = server->ShutdownPort();
    s.DebugPort = server->DebugPort();
  }
  if (ProjectState) ProjectState(s);
  if (LayoutState) LayoutState(s);
  // The server commands follow the port on every recomputation.
  if (s.ProjectOpen && s.ServicePort > 0)
    // Only a server that answers as the studio's own counts; another program's is none.
    s.ServerListening =
        PortListening ? PortListening(s.ServicePort) : LocalServer() && LocalServer()->IsServerRunning();
  return s;
}

void TMainFormCommands::UpdateCommandStates() {
  states_.UpdateCommandStates(static_cast<std::uint32_t>(clock_.elapsed()), [this] { return Snapshot(); });
}

void TMainFormCommands::UpdateActionStates(QWidget* window) {
  states_.UpdateActionStates(Snapshot(window));
  FollowRichTextEditor();
}

void TMainFormCommands::RefreshCommandStates(bool fromPopup) {
  states_.RefreshCommandStates(Snapshot(), fromPopup);
  FollowRichTextEditor();
}

void TMainFormCommands::FollowRichTextEditor() {
  // A rich-text element being edited shows its own state, not its properties'.
  auto* editor = qobject_cast<TECustomRichViewEdit*>(FocusedRichTextEditor());
  if (!editor || editor->IsDesigning() || actions_->Destroying) return;
  UpdateRichTextActions(form_, editor, false);
  // The font, the marks, the alignment and the list state at the caret.
  if (TProjectHandler* controller = form_->Controller()) {
    controller->SyncParaFormat(editor);
    controller->SyncTextFormat(editor);
  }
}

void TMainFormCommands::UpdateViewChecks() {
  if (actions_->Destroying) return;
  TRuleResult r;
  const TActionSnapshot s = Snapshot();
  ViewRules(s, r);
  EventLogRules(s, r);
  r.Check("actShowXmlDataViewer", s.XmlViewerShowing);
  r.Check("actShowConsole", s.ConsoleShowing);
  actions_->Apply(r);
}

void TMainFormCommands::UpdateSecondaryShortcuts() {
  // F9 is also "Display element borders": the first enabled command of the
  // two takes the key, as with the old action list.
  const QKeySequence f9(Qt::Key_F9);
  QAction* preview = actions_->Action("actPreviewInDefaultBrowser1");
  QAction* borders = actions_->Action("actViewElementBorders1");
  if (!preview || !borders) return;
  const bool previewTakesIt = preview->isEnabled() && preview->isVisible() && preview->shortcuts().contains(f9);
  QList<QKeySequence> keys = borders->shortcuts();
  keys.removeAll(f9);
  if (!previewTakesIt) keys.append(f9);
  if (keys != borders->shortcuts()) borders->setShortcuts(keys);
}

void TMainFormCommands::UpdateExplorerActions() {
  states_.UpdateExplorerActions(Snapshot());
}

void TMainFormCommands::UpdateSaveActions(QWidget* window) {
  if (actions_->Destroying) return;
  states_.UpdateSaveActions(Snapshot(window));
}

void TMainFormCommands::ApplyResult(const TRuleResult& result) {
  {
    // The background and border controls show values the program writes: their handlers stay out.
    TUpdateCounters& counters = states_.Counters;
    counters.IncBackgroundUpdate();
    const bool border = counters.Border;
    counters.Border = true;
    const auto restore = qScopeGuard([&counters, border] {
      counters.DecBackgroundUpdate();
      counters.Border = border;
    });
    // The rules may enable rich-text commands that have no operation yet.
    TRuleResult filtered = result;
    DisableCommandsWithoutOperation(filtered);
    actions_->Apply(filtered);
  }
  UpdateSecondaryShortcuts();
  const TControlStates& c = result.Controls;
  if (c.ExplorerVisible && *c.ExplorerVisible != form_->ExplorerVisible())
    form_->SetExplorerVisible(*c.ExplorerVisible);
  if (c.ReleaseInsertTool && form_->Hooks().ReleaseInsertTool) form_->Hooks().ReleaseInsertTool();
  if (AfterApply) AfterApply();
}

}  // namespace qx
