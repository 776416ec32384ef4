/*
 * Derives the state of the studio's commands and tool controls from a snapshot of the application.
 * A rule function reads a TActionSnapshot, often through the shared terms that Terms computes, and
 * writes into a TRuleResult, which remembers the commands it touched. IdleRules, FullRules and
 * RefreshRules bundle the single rules for different occasions, and within a run a later rule
 * overwrites what an earlier one set for the same command. TCommandStateRunner clears the result,
 * runs the rules, hands the result to Apply and last of all starts a pending undo.
 */
#include "studio/actionrules.h"

#include <algorithm>
#include <cctype>
#include <initializer_list>
#include <stdexcept>

#include "foundation/strutils.h"
#include "studio/actions.h"

namespace qx {

// A property that does not exist is not editable whatever the flags say; they only choose whether
// being hidden or read-only counts against it too.
bool IsPropEditable(const TPropState& prop, bool checkHidden, bool checkReadOnly) {
  if (!prop.Exists) return false;
  if (checkHidden && prop.Hidden) return false;
  if (checkReadOnly && prop.ReadOnly) return false;
  return true;
}

// Both vectors get one slot per row of the action table and keep that size, so one index serves
// both, and a reference from operator[] stays valid while further commands are set.
TRuleResult::TRuleResult() : states_(MainActionTable().size()), touched_(MainActionTable().size(), false) {}

// Asking for a state already counts as setting it, so code that only wants to look must use Find.
// The index is the distance of the found row from the start of the table, which requires
// FindActionDef to point into that same table.
TActionState& TRuleResult::operator[](const char* name) {
  const TActionDef* def = FindActionDef(name);
  // Every name below is a literal of the table; a typo must not pass unseen.
  if (!def) throw std::logic_error(std::string("unknown command ") + name);
  const size_t index = static_cast<size_t>(def - MainActionTable().data());
  touched_[index] = true;
  return states_[index];
}

// Null means an unknown name or a command untouched since the last Clear, so a caller can tell an
// unset command from one that was set to default values.
const TActionState* TRuleResult::Find(const char* name) const {
  const TActionDef* def = FindActionDef(name);
  if (!def) return nullptr;
  const size_t index = static_cast<size_t>(def - MainActionTable().data());
  return touched_[index] ? &states_[index] : nullptr;
}

void TRuleResult::Clear() {
  std::fill(states_.begin(), states_.end(), TActionState{});
  std::fill(touched_.begin(), touched_.end(), false);
  Controls = TControlStates{};
}

namespace {

// Commands are touched with on false as well: they are then recorded as disabled, not left out of
// the result.
void EnableAll(TRuleResult& r, std::initializer_list<const char*> names, bool on) {
  for (const char* name : names) r.Enable(name, on);
}

// The state terms.
struct TTerms {
  // P stands for an open project that is not still being opened, W for a page window and A for
  // both with the page loaded. The other capitals tell the kind of the selected tree node; they
  // hold only together with P, and ELEM only together with A.
  bool P, A, W, PRJ, SITE, TPL, DSP, FOLDER, FILE, PAGE, VAR, BASE, TVAR, ELEM;
  bool design, locked, minimised, editablePage;
};

TTerms Terms(const TActionSnapshot& s) {
  TTerms t{};
  // While Destroying is set nothing else of the snapshot is read: the enabling terms stay false
  // and the two blocking ones are true.
  if (s.Destroying) {
    t.locked = t.minimised = true;
    return t;
  }
  const TWindowSnapshot& w = s.Window;
  t.P = s.ControllerExists && !s.OpeningProject && s.ProjectOpen;
  t.W = w.Exists && w.IsPageWindow;
  t.A = t.P && t.W && w.PageLoaded;
  const TExplorerKind k = s.Node.Kind;
  t.PRJ = t.P && k == TExplorerKind::Project;
  t.SITE = t.P && k == TExplorerKind::Site;
  t.TPL = t.P && k == TExplorerKind::SiteTemplate;
  t.DSP = t.P && k == TExplorerKind::DataSourcePage;
  t.FOLDER = t.P && k == TExplorerKind::Folder;
  t.FILE = t.P && k == TExplorerKind::FileItem;
  t.PAGE = t.P && (k == TExplorerKind::Page || k == TExplorerKind::VariantPage);
  // BASE and VAR split PAGE: when PAGE holds, exactly one of them does. TVAR narrows VAR further,
  // to the variants of a template.
  t.VAR = t.PAGE && k == TExplorerKind::VariantPage;
  t.BASE = t.PAGE && !t.VAR;
  t.TVAR = t.VAR && s.Node.VariantOfTemplate;
  t.ELEM = t.A && k == TExplorerKind::Element;
  t.design = t.W && w.Design;
  // Without a page window both terms are true, so a rule that asks for not locked or not minimised
  // asks for W at the same time.
  t.locked = !t.W || w.Locked;
  t.minimised = !t.W || w.Minimised;
  // One set bit out of 0x1000, 0x40 and 0x02 is enough to block editing: flags of 0x1000 or 0x0042
  // do, 0x0081 does not.
  t.editablePage = t.W && w.PageLoaded && !w.Busy && !w.Locked && (w.PageStateFlags & 0x1042) == 0;
  return t;
}

bool SaveAllEnabled(const TActionSnapshot& s, const TTerms& t) {
  // Either reason is enough. A modified page counts without an open project but not while the
  // program is busy; a modified project needs P and ignores the busy state.
  return (!s.ProgramBusy && s.AnyPageModified) || (t.P && s.ProjectModified);
}

std::string WithoutAmpersand(std::string text) {
  // remove only moves the kept characters forward and returns the new end; erase then cuts off the
  // rest. "&Edit state" becomes "Edit state".
  text.erase(std::remove(text.begin(), text.end(), '&'), text.end());
  return text;
}

std::string Replace(std::string text, const std::string& value) {
  // Just the first placeholder is filled, so repeated calls fill a text from left to right, one
  // value each. A text without a placeholder comes back unchanged.
  const size_t at = text.find("%s");
  if (at != std::string::npos) text.replace(at, 2, value);
  return text;
}

bool IsTrueText(const std::string& value) {
  std::string text;
  // Blanks are dropped wherever they stand and case is ignored, so " True " counts as true while
  // "1" does not. The casts matter: isspace and tolower are undefined for a negative char.
  for (char c : value)
    if (!std::isspace(static_cast<unsigned char>(c)))
      text += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return text == "true";
}

bool IsPageKind(int kind) {
  return kind == ekPage || kind == ekPageAlt;
}

bool KindIn(int kind, std::initializer_list<int> kinds) {
  return std::find(kinds.begin(), kinds.end(), kind) != kinds.end();
}

// These commands relate elements to each other, so AlignSizeRules asks for at least two selected
// ones.
const char* const kAlignSizeMulti[] = {"actAlignToLeft",
                                       "actAlignSpaceHorizontallyEqually",
                                       "actAlignSpaceHorizontally",
                                       "actAlignToRight",
                                       "actAlignVCenter",
                                       "actAlignHCenter",
                                       "actAlignToTop",
                                       "actAlignSpaceVerticallyEqually",
                                       "actAlignSpaceVertically",
                                       "actAlignToBottom",
                                       "actSizeShrinkWidth",
                                       "actSizeEnlargeWidth",
                                       "actSizeShrinkHeight",
                                       "actSizeEnlargeHeight",
                                       "actSizetoLeftMost",
                                       "actSizetoRightMost",
                                       "actSizetoTopMost",
                                       "actSizetoBottomMost",
                                       "actSizeHorizontally",
                                       "actSizeVertically"};

const char* const kRichTableMenu[] = {
    "actRVTableInsertRowAbove",    "actRVTableInsertRowBelow",  "actRVTableInsertColumnLeft",
    "actRVTableInsertColumnRight", "actRVTableDeleteRows",      "actRVTableDeleteColumns",
    "actRVTableMergeCells",        "actRVTableSplitVertically", "actRVTableSplitHorizontally",
    "actRVTableUnmergeRows",       "actRVTableUnmergeColumns",  "actRVTableUnmergeRowsAndColumns",
    "actRVTableProperties",        "actRVCellProperties",       "actRVTableRepeat"};
const char* const kRichVertAligns[] = {"actRVVertAlignTop", "actRVVertAlignMid", "actRVVertAlignBottom",
                                       "actRVVertAlignDefault"};
const char* const kRichPopupTable[] = {
    "actRVPopupTableInsert",    "actRVPopupTableProperties",    "actRVPopupCellProperties",
    "actRVPopupTableRepeat",    "actRVPopupTableDeleteColumns", "actRVPopupTableDeleteRows",
    "actRVPopupTableInsertRow", "actRVPopupTableInsertColumn",  "actRVPopupTableAddRow",
    "actRVPopupAddColumn",      "actRVPopupTableSplit",         "actRVPopupTableMergeCells"};
const char* const kRichPopupVertAligns[] = {"actRVPopupVertAlignTop", "actRVPopupVertAlignMid",
                                            "actRVPopupVertAlignBottom", "actRVPopupVertAlignDefault"};

}  // namespace

void AeroRule(const TActionSnapshot& s, TRuleResult& r) {
  if (s.Destroying) return;
  r.Check("actDwmOff", !s.CompositionOn);
  // The menu stays visible after the studio itself switched composition off, since it would
  // otherwise vanish together with the command that is now checked.
  r.Controls.AeroMenuVisible = s.CompositionOn || s.StudioSwitchedCompositionOff;
}

void ServerRules(const TActionSnapshot& s, TRuleResult& r) {
  if (s.Destroying) return;
  const TTerms t = Terms(s);
  // With a project exactly one of start and stop holds, without one neither does, so the two
  // commands are never shown together.
  const bool start = t.P && !s.ServerListening;
  const bool stop = t.P && !start;
  r.Show("actStartHelperTomcat", start);
  r.Show("actStopHelperTomcat", stop);
  // The window defines "Stop Tomcat" disabled: shown, it must also run.
  r.Enable("actStartHelperTomcat", start);
  r.Enable("actStopHelperTomcat", stop);
  r.Show("actOpenFolderHelperTomcat", t.P);
  // Going to the host needs a running server as well as a finished host build.
  r.Enable("actDeployGotoHost", s.HostBuilt && stop);
  r.Enable("actBuildAndTest", stop);
  TActionState& port = r["actShowTomcatPort"];
  port.Enabled = t.P;
  if (start) {
    port.Caption = ":: 0";
    port.ImageIndex = 215;
  } else {
    port.ImageIndex = 214;
    port.Caption = ":: " + std::to_string(s.ServicePort);
    std::string hint = s.JavaDebug ? "Tomcat is running on port: %s. Shutdown port: %s, Java debug port: %s"
                                   : "Tomcat is running on port: %s. Shutdown port: %s";
    // The calls rely on the order of the placeholders: with the ports 8080, 8005 and 8000 the
    // first call writes 8080, the second 8005 and the third, made only for Java debugging, 8000.
    // That condition must match the one that chose the longer text.
    hint = Replace(hint, std::to_string(s.ServicePort));
    hint = Replace(hint, std::to_string(s.ShutdownPort));
    if (s.JavaDebug) hint = Replace(hint, std::to_string(s.DebugPort));
    port.Hint = hint;
  }
}

void ViewRules(const TActionSnapshot& s, TRuleResult& r) {
  if (s.Destroying) return;
  r.Controls.ExplorerVisible = s.ExplorerChecked;
  r["actShowHideExplorerPage1"].Hint = s.ExplorerChecked ? "Hide project explorer" : "Show project explorer";
  r.Check("actShowPropertyEditor1", s.PropertyEditorShowing);
  r.Check("actViewLibrary1", s.LibraryExplorerShowing);
  r.Check("actHelpTipOfDay", s.TipShowing);
  r.Check("actShowAlignmentPalette1", s.AlignSizeBarVisible);
  r.Check("actShowFormatBar1", s.FormatBarVisible);
}

void EventLogRules(const TActionSnapshot& s, TRuleResult& r) {
  if (s.Destroying) return;
  // Unseen errors alone do not show the flasher: once the log is empty it goes away.
  r.Show("actStatusErrorFlasher1", s.ErrorsUnseen && s.EventLogCount > 0);
  r.Check("actToolShowErrorLog1", s.EventLogShowing);
}

void DesignStateRule(const TActionSnapshot& s, TRuleResult& r) {
  if (s.Destroying) return;
  const TTerms t = Terms(s);
  TActionState& state = r["actRunChangeDesignState"];
  state.Enabled = t.W;
  if (t.W) {
    // The caption names the state the command leads to, not the present one. The hint is the same
    // text without the mnemonic sign; without a page window neither is set.
    state.Caption = t.design ? "&Edit state" : "&Design state";
    state.Hint = WithoutAmpersand(*state.Caption);
  }
}

void WindowRules(const TActionSnapshot& s, TRuleResult& r) {
  if (s.Destroying) return;
  // A given window is enough by itself; otherwise at least two child windows must be open.
  const bool on = s.WindowGiven || s.MdiChildren >= 2;
  EnableAll(r,
            {"actWindowsTileHorz1", "actWindowsTileVert1", "actWindowsCascade1", "actWindowsArrangeIcons1",
             "actWindowsNextWindow1", "actWindowsPreviousWindow1"},
            on);
  // The insert tool is let go when no child window is left to insert into, or when the given
  // window is not a page window.
  if ((!s.WindowGiven && s.MdiChildren == 0) || (s.WindowGiven && !s.Window.IsPageWindow))
    r.Controls.ReleaseInsertTool = true;
}

void ProjectRules(const TActionSnapshot& s, TRuleResult& r) {
  if (s.Destroying) return;
  // The runner supplies this flag. Returning here leaves this rule's commands unset for the run,
  // and the runner starts the undo once the result has been applied.
  if (s.PendingUndo) {
    // An insertion that duplicated a name is taken back instead.
    r.Controls.RunUndo = true;
    return;
  }
  const TTerms t = Terms(s);
  r.Enable("actPreviewInDefaultBrowser1", t.P && t.W);
  r.Controls.BrowsersListEnabled = t.P && t.W;
  EnableAll(r, {"actRunBuildActiveDeployment1", "actRunFullBuildActDeployment", "actDeploymentConfiguration"}, t.P);
  // SaveRules and ExplorerRules set this command too; all of them go through SaveAllEnabled, so
  // the order of the rules does not change the answer.
  r.Enable("actFileSaveProject1", SaveAllEnabled(s, t));
  r.Show("actDeployGotoBuild", s.HostBuilt);
  r.Enable("actDeployGotoBuild", s.HostBuilt);
  EnableAll(r, {"actRunPublish", "actBuildAndPublish"}, t.P && s.HostBuilt);
  EnableAll(r, {"actFileClearMRU1", "actFileRemoveInvalidMRUs1"}, !s.MruEmpty);
}

void ElementRules(const TActionSnapshot& s, TRuleResult& r, bool fromPopup) {
  if (s.Destroying) return;
  const TTerms t = Terms(s);
  const TWindowSnapshot& w = s.Window;
  // Outside an unlocked design state the selection counts as zero, so the single-element tests
  // below fail there without checks of their own.
  const int n = t.design && !t.locked ? w.Selected : 0;
  // An unlocked page in design state with nothing selected still offers properties and help, just
  // as a selection does.
  const bool nothingSelected = t.design && n == 0 && !t.locked && !t.minimised;
  const bool some = n > 0 && !t.minimised;
  EnableAll(r, {"actDesignerElementProperties", "actElementHelp"}, some || nothingSelected);
  // Locate works on the first selected element or on the page; no rule group names it, so it
  // follows the properties command instead of staying disabled for good.
  r.Enable("actDesignerLocateInTree1", some || nothingSelected);
  EnableAll(r, {"actPopupAlignToGrid", "actPopupBringToFront", "actPopupSendToBack"}, some);
  const bool one = n == 1;
  const bool imageOrAction = one && (w.SingleKind == ekImage || w.SingleKind == ekAction);
  const bool image = one && w.SingleKind == ekImage;
  const bool multiLine = one && w.SingleKind == ekText && !w.SingleMultilineIsMacro;
  const std::pair<const char*, bool> shown[] = {{"actPopupSetOriginalSize1", imageOrAction},
                                                {"actDesignerReloadImage1", imageOrAction},
                                                {"actPopupImageMapper1", image},
                                                {"actPopupSetSource1", image},
                                                {"actPopupTextMultiLine", multiLine}};
  for (const auto& [name, on] : shown) {
    r.Enable(name, on);
    // Only a popup hides what does not fit the element. Elsewhere the commands are merely disabled
    // and their visibility stays unset.
    if (fromPopup) r.Show(name, on);
  }
  // The check mark needs both a fitting element and a property text that reads as true, so it does
  // not linger when another element is selected.
  r.Check("actPopupTextMultiLine", multiLine && IsTrueText(w.SingleMultiline));
}

void AlignSizeRules(const TActionSnapshot& s, TRuleResult& r) {
  if (s.Destroying) return;
  const TTerms t = Terms(s);
  const bool ok = t.design && !t.minimised && !t.locked;
  const int n = s.Window.Selected;
  // Centring makes sense for a single element, so one is enough here, while the commands of the
  // list below need two.
  EnableAll(r, {"actAlignCenterVertical", "actAlignCenterHorizontal"}, ok && n > 0);
  for (const char* name : kAlignSizeMulti) r.Enable(name, ok && n > 1);
  r.Enable("actSizeShrinkContainer1", ok && s.Window.SelectedPanels > 0);
  // Numbering needs more than one selected control, as the command itself does.
  r.Enable("actSetTabIndexes", ok && n > 1);
}

void RollUpRule(const TActionSnapshot& s, TRuleResult& r) {
  if (s.Destroying) return;
  const TTerms t = Terms(s);
  r.Enable("actPanelRollUpDown", t.design && !t.minimised && !t.locked && s.Window.SelectedPanels > 0);
}

void EditRules(const TActionSnapshot& s, TRuleResult& r) {
  if (s.Destroying) return;
  const TTerms t = Terms(s);
  const TWindowSnapshot& w = s.Window;
  // need covers the window and the project, ep adds that the page can be edited. Most commands
  // below ask for ep; those for libraries and themes ask for need only.
  const bool need = t.W && !t.minimised && s.ControllerExists && s.ProjectOpen;
  const bool ep = need && t.editablePage;
  const bool design = t.design, live = t.W && !t.design;
  const bool edit = w.Control == TActiveControl::EditBox, rich = w.Control == TActiveControl::RichText;
  // Find and replace only need an edit box or rich text as the active control; the clipboard
  // commands also need it to have the focus, hence the second term.
  const bool liveControl = live && (edit || rich);
  const bool focused = live && w.Focused && (edit || rich);

  r.Enable("actEditSearch1", ep && design);
  EnableAll(r, {"actEditReplace1", "actEditFindText1"}, ep && (design || liveControl));
  r.Enable("actEditFindNext1", ep && liveControl && w.HasSearchText);
  // In design state the page's own undo decides. In the live state only rich text answers, so an
  // edit box gets neither undo nor redo from this rule.
  const bool undo = ep && (design ? w.CanUndo : rich && w.RichCanUndo);
  EnableAll(r, {"actEditUndo1", "actEditUndoAll1"}, undo);
  r.Enable("actEditRedo1", ep && (design ? w.CanRedo : rich && w.RichCanRedo));
  r.Enable("actCopyElementPath1", ep && design && w.Selected > 0);

  // The first selected element speaks for the whole selection: if it has no element behind it,
  // copy and cut are off even with more selected.
  const bool copyDesign = design && w.Selected > 0 && w.FirstHasElement;
  const bool copy = ep && (design ? copyDesign : focused && (edit ? w.EditHasText : w.RichHasSelection));
  // Cutting asks for more than copying. In design the first element must be deletable; in a
  // focused control the text must be writable, and the caret of rich text must be outside a table.
  const bool cut = ep && (design ? copyDesign && w.FirstDeletable
                                 : focused && (edit ? w.EditHasText && !w.EditReadOnly
                                                    : w.RichHasSelection && w.RichWritable && !w.RichCaretInTable));
  // In design, a selected container must accept the clipboard's content; without a selection, or
  // with a first element that is no container, having data is enough. A focused edit box looks at
  // the system clipboard instead.
  const bool paste =
      ep && (design ? s.ClipboardHasData && (w.Selected == 0 || !w.FirstIsContainer || w.FirstAcceptsClipboard)
                    : focused && (edit ? !w.EditReadOnly && s.SystemClipboardHasText
                                       : w.RichWritable && !w.RichCaretInTable && w.RichCanPaste));
  r.Enable("actEditCopy1", copy);
  EnableAll(r, {"actEditCut1", "actEditDelete1"}, cut);
  EnableAll(r, {"actEditPaste1", "actEditRighclickPaste"}, paste);
  r.Enable("actEditSelectAll1", ep && (design || focused));

  // The library commands work on one element in the design state only.
  const bool one = need && design && w.Selected == 1 && copyDesign;
  EnableAll(r, {"actElementAddToLibrary", "actElementEditPropsAttrs", "actElementAddToProjectLibrary"}, one);
  r.Enable("actElementSaveToLibrary", one && w.SingleHasLibraryName);
  // Within the design state this is off only for two or more selected elements whose first has an
  // element behind it; with none or one selected it is on.
  r.Enable("actElementSaveAsTheme", need && design && !(copyDesign && w.Selected >= 2));
}

void ExpandCollapseRules(const TActionSnapshot& s, TRuleResult& r) {
  if (s.Destroying) return;
  const bool has = s.Node.Kind != TExplorerKind::None && s.Node.HasChildren;
  r.Controls.ExpandCollapseVisible = has;
  // At most one of the pair is on, depending on whether the node is open, whereas the commands for
  // the whole branch need children only.
  r.Enable("actEditExpand1", has && !s.Node.Expanded);
  r.Enable("actEditCollapse1", has && s.Node.Expanded);
  EnableAll(r, {"actEditExpandAll1", "actEditCollapseAll1"}, has);
}

void SaveRules(const TActionSnapshot& s, TRuleResult& r) {
  if (s.Destroying) return;
  const TTerms t = Terms(s);
  r.Enable("actFileSaveProject1", SaveAllEnabled(s, t));
  r.Enable("actFileSavePage1", t.P && t.W && s.Window.PageLoaded && !s.Window.Locked && s.Window.PageModified);
}

void ExplorerRules(const TActionSnapshot& s, TRuleResult& r) {
  // Shutting down ends this rule too, and with it the call of SaveRules at its end.
  if (s.Destroying || s.ShuttingDown) return;
  const TTerms t = Terms(s);
  const TNodeSnapshot& node = s.Node;

  // The read-only state of the node's file.
  TActionState& readOnly = r["actFileResetReadonly"];
  if ((t.PRJ || t.PAGE || t.TPL || t.DSP || t.SITE) && !node.FileCheckFailed) {
    // A project file that is held counts as writable whatever FileWritable says, so the command
    // stays available on the project node.
    const bool writable = (t.PRJ && node.ProjectFileHeld) || node.FileWritable;
    // A file that is neither read-only nor writable disables the command, as does a missing one.
    // The check mark follows the read-only flag alone.
    readOnly.Enabled = node.FileExists && (node.FileReadOnly || writable);
    readOnly.Checked = node.FileExists && node.FileReadOnly;
  } else {
    readOnly.Enabled = false;
    readOnly.Checked = false;
  }

  // The node's commands.
  r.Enable("actFileRename1", (t.PAGE || t.SITE) && !node.FileReadOnly);
  r.Enable("actFileInsertPage1", t.BASE || t.SITE);
  // Variants are restored into a page that is no variant, the site template included.
  r.Enable("actFileInsertAlternatePage1", t.BASE || t.TPL);
  EnableAll(r, {"actFileInsertFile1", "actFileBringFile1"}, t.FOLDER || t.BASE || t.SITE);
  EnableAll(r, {"actFileChangeFile1", "actFileRemoveFile1"}, t.FILE);
  r.Enable("actFileRemoveFolder1", t.FOLDER);
  EnableAll(r, {"actFileInsertFolder1", "actFileRestoreFolder1"}, t.FOLDER || t.SITE);
  EnableAll(r, {"actProjectServerItemTypes1", "actProjectEditDatasources1", "actFileNewPage1", "actProjectProperties1"},
            t.P);
  r.Enable("actEditSysinfoFile", t.P && !s.SubApplication);
  EnableAll(r, {"actDeployShowBuildLog", "actFileCloseProject1"}, t.P);
  EnableAll(r, {"actProjectOpenSiteTemplate", "actProjectOpenDataSourcePage"}, t.TPL || t.DSP);
  r.Enable("actFileSavePage1", t.A && !s.Window.Locked && s.Window.PageModified);
  r.Enable("actFileSavePageAs1", t.A && !s.Window.Locked && !s.Window.PageIsVariant);
  r.Enable("actFileClonePage1", t.BASE);
  EnableAll(r, {"actFileClosePage1", "actFileCloseAllPages1"}, t.A);
  r.Enable("actFileSaveProject1", SaveAllEnabled(s, t));
  r.Enable("actFileOpenPage1", t.PAGE || t.TPL || t.DSP);
  EnableAll(r, {"actFileRemovePage1", "actFileDeletePage1"}, t.PAGE);
  // An element node already implies a loaded page in a page window through A; for page nodes these
  // conditions are tested here, along with the lock.
  r.Enable("actElementProperties",
           t.ELEM || ((t.PAGE || t.TPL || t.DSP) && t.W && !s.Window.Locked && s.Window.PageLoaded));
  // A variant of a template is a page too, but it is neither built nor excluded by itself, so TVAR
  // is taken out.
  EnableAll(r, {"actPageBuildPage", "actPageCanGenerate"}, t.PAGE && !t.TVAR);
  r.Enable("actPageGenerationCase", t.BASE || t.FOLDER);
  r.Show("actPageGenerationCase", true);
  r.Enable("actPageSelectAsTemplate", t.BASE || t.DSP);
  r.Enable("actPageClearSelectedTemplate", !s.TemplateName.empty());
  EnableAll(r, {"actEditSelectElement1", "actElementBringToFront1", "actElementSendToBack1"}, t.ELEM);
  EnableAll(r, {"actShellOpen1", "actShellSendToQxEdit1", "actShellOpenFolder1"}, t.P);
  r.Show("actShellOpen1", !t.FOLDER);
  r.Show("actShellSendToQxEdit1", !t.FOLDER);
  r.Enable("actRunRefreshLibrary", s.LibraryExplorerOpen);

  // The site name display.
  TActionState& site = r["actProjectSiteName1"];
  site.Visible = t.SITE;
  // Names are shown as written: an "&" in them is no mnemonic.
  site.Caption =
      t.SITE ? " " + ReplaceAllNoCase(node.SiteName, "&", "&&") + " : " + ReplaceAllNoCase(node.SiteCaption, "&", "&&")
             : std::string();

  // Exclusion from build.
  r["actPageCanGenerate"].Caption = t.PAGE && node.Excluded ? "Include in Build" : "Exclude from Build";

  // The template choice.
  r.Controls.TemplateFieldEnabled = t.P && s.UseSelectedTemplate;
  r["actPageUseSelectedTemplate"].ImageIndex = s.UseSelectedTemplate ? 122 : 123;

  // The page status menu.
  const bool statusNode = t.PAGE || t.TPL || t.DSP;
  r.Controls.PageStatusEnabled = statusNode;
  // Status values from 1 to 3 pass through; any other value, or a node without a status, gives 0.
  r.Controls.PageStatus = statusNode && node.Status >= 1 && node.Status <= 3 ? node.Status : 0;

  // The tree clipboard commands.
  const bool pageNode = t.PAGE || t.TPL || t.DSP;
  // The node's own page must be in the project, loaded, shown in a window and not busy, besides
  // the active page that A asks for.
  const bool base =
      t.A && (t.ELEM || pageNode) && node.PageInProject && node.PageLoaded && node.HasWindow && !node.WindowBusy;
  bool copy = base && t.ELEM && !node.WindowLocked;
  bool cut = copy;
  // Taken before the change below on purpose: a condition cannot be copied or cut, yet deleting it
  // stays possible.
  const bool del = copy;
  const bool paste =
      base && !node.WindowLocked && s.ClipboardHasData &&
      (t.ELEM ? !node.ElemIsCondPanel && node.ElemIsContainer && node.ElemAcceptsClipboard : node.PageAcceptsClipboard);
  bool clone = false;
  if (t.ELEM && node.ElemIsCondition) {
    copy = false;
    // A condition is cloned inside its condition panel instead of being copied, so its owner has
    // to be one.
    clone = base && node.OwnerIsCondPanel;
  }
  // cut keeps its first value when copy is withdrawn for a condition, so both are needed to switch
  // the command off there.
  r.Enable("actTreeCutNodeElement", copy && cut);
  r.Enable("actTreeCopyNodeElement", copy);
  r.Enable("actTreeDeleteNodeElement", del);
  r.Enable("actTreePasteInNodeElement", paste);
  r.Enable("actTreeCloneNodeElement", clone);

  SaveRules(s, r);
}

void FormatRules(const TActionSnapshot& s, TRuleResult& r, bool fromPopup) {
  if (s.Destroying) return;
  const TTerms t = Terms(s);
  const TTargetSnapshot& target = s.Target;
  const auto& props = target.Props;

  // The context the target gives.
  bool rich = false, format = false, align = false, justified = false;
  if (t.W && !t.minimised && !t.locked && target.Exists) {
    const int kind = target.Kind;
    if (kind == ekRichText) {
      // Rich text gives a context only in the live state. In design state it gives none, and the
      // rich-text commands go off below.
      rich = format = align = !t.design;
    } else {
      if (KindIn(kind, {ekEditBox, ekText, ekEditArea})) {
        // These kinds offer alignment even without an align property at this point; an editable
        // target may lose it again below. Only ekText offers the tiled alignment.
        align = true;
        justified = kind == ekText;
      }
      if (kind != ekHtml) {
        format = props[tpFont].Exists;
        align = align || props[tpAlign].Exists;
      }
    }
  }
  const bool context = rich || format || align;

  // Narrowed by the properties of an editable target.
  bool bold = format, italic = format, underline = format, family = format, size = format, color = format;
  bool valueEditable = rich;
  // For a target not marked editable, the flags stay as its kind and its properties gave them.
  if (target.Exists && target.Editable) {
    valueEditable = rich && IsPropEditable(props[tpXmlValue], false, true);
    // Rich text keeps its alignment inside its value, so the value must be writable; other kinds
    // need a writable align property, and a missing one counts as not editable.
    align = align && (rich ? valueEditable : IsPropEditable(props[tpAlign]));
    // The font property gates its parts: if it is missing or hidden, all six switches go off
    // without a look at the sub-properties.
    if (props[tpFont].Exists && !props[tpFont].Hidden) {
      bold = format && IsPropEditable(props[tpFontWeight]);
      italic = format && IsPropEditable(props[tpFontStyle]);
      underline = format && IsPropEditable(props[tpFontDecoration]);
      family = format && IsPropEditable(props[tpFontFamily]);
      size = format && IsPropEditable(props[tpFontSize]);
      color = format && IsPropEditable(props[tpFontColor]);
    } else {
      bold = italic = underline = family = size = color = false;
    }
  }
  // Done after the narrowing, so that tiled alignment cannot stay on when the other alignments are
  // off.
  justified = justified && align;

  // Enabled.
  r.Enable("actFormatBold1", bold);
  r.Enable("actFormatItalic1", italic);
  r.Enable("actFormatUnderlined1", underline);
  // Strike-out has no flag of its own: like underlining it depends on the font decoration.
  r.Enable("actFormatStrikeOut1", underline);
  r.Controls.FontNameEnabled = family;
  r.Controls.FontSizeEnabled = size;
  r.Controls.FontColorEnabled = color;
  EnableAll(r, {"actFormatAlgnLeft1", "actFormatAlgnCenter1", "actFormatAlgnRight1"}, align);
  r.Enable("actFormatAlgnTiled1", justified);
  const bool richEdit = rich && valueEditable;
  r.Controls.StyleEnabled = richEdit;
  EnableAll(r,
            {"actRVInsertBulletList", "actRVTableInsert", "actRVInsertPicture", "actRVInsertLine",
             "actRVParagraphProperties", "actRVDecreaseIndent", "actRVIncreaseIndent", "actRVPlainBullets",
             "actRVNumberBullets", "actRVBulletsAndNumbering", "actRVBulletItemProperties"},
            richEdit);
  if (fromPopup) r.Show("actRVPopupTableInsert", richEdit);

  // Without a context the rich-text commands are off.
  if (!context) {
    EnableAll(r, {"actRVClearLink", "actRVInsertBookmark", "actRVInsertBulletItem", "actRVDeleteBulletItem"}, false);
    for (const char* name : kRichTableMenu) r.Enable(name, false);
    for (const char* name : kRichVertAligns) {
      r.Enable(name, false);
      r.Check(name, false);
    }
    r.Check("actRVPlainBullets", false);
    r.Check("actRVNumberBullets", false);
    if (fromPopup) {
      for (const char* name : kRichPopupTable) r.Show(name, false);
      for (const char* name : kRichPopupVertAligns) {
        r.Show(name, false);
        r.Check(name, false);
      }
    }
  }

  // Hyperlink follows its own rule.
  const TPropState& href = props[tpHref];
  // The link property and its value must both exist and be visible. Asking for not locked already
  // implies a page window, and a read-only state is not tested here.
  r.Enable("actEditHyperlink", !t.minimised && !t.locked && (rich || t.design) && target.Exists && href.Exists &&
                                   target.HrefIsLinkWithSubProps && !href.Hidden && props[tpHrefValue].Exists &&
                                   !props[tpHrefValue].Hidden);

  // The values shown; while rich text is edited its own state routine sets them.
  const char* const aligns[] = {"actFormatAlgnLeft1", "actFormatAlgnRight1", "actFormatAlgnCenter1",
                                "actFormatAlgnTiled1"};
  // A locked target still shows its values, as the lock is not tested. It also makes rich false,
  // so locked rich text is shown through this branch.
  if (t.W && !t.minimised && target.Exists && !rich) {
    r.Controls.FontName = target.FontName;
    r.Controls.FontSize = target.FontSizeText;
    r.Controls.FontColor = target.FontColor;
    r.Check("actFormatBold1", target.Bold);
    r.Check("actFormatItalic1", target.Italic);
    r.Check("actFormatUnderlined1", target.Underline);
    r.Check("actFormatStrikeOut1", target.StrikeOut);
    // The place in aligns is the alignment code: 0 left, 1 right, 2 centre, 3 tiled. A code
    // outside this range clears all four marks.
    for (int i = 0; i < 4; ++i) r.Check(aligns[i], target.Align == i);
    r.Check("actRVPlainBullets", false);
    r.Check("actRVNumberBullets", false);
  } else if (!t.W || t.minimised || !target.Exists) {
    r.Controls.FontName = "";
    r.Controls.FontSize = "";
    r.Controls.FontColor = "";
    for (const char* name : {"actFormatBold1", "actFormatItalic1", "actFormatUnderlined1", "actFormatStrikeOut1",
                             "actRVPlainBullets", "actRVNumberBullets"})
      r.Check(name, false);
    for (const char* name : aligns) r.Check(name, false);
  }
}

void BackgroundRules(const TActionSnapshot& s, TRuleResult& r) {
  if (s.Destroying) return;
  const TTerms t = Terms(s);
  const TTargetSnapshot& target = s.Target;
  const auto& props = target.Props;
  const bool ok = t.W && !t.minimised && !t.locked && target.Exists;
  const int kind = target.Kind;
  // The two kind lists overlap but differ: rich text takes a colour and no picture, an image takes
  // a picture and no colour.
  const bool colorType =
      ok && (IsPageKind(kind) ||
             KindIn(kind, {ekForm, ekPanel, ekCondition, ekScript, ekXslTemplate, ekCss, ekEditBox, ekFileBox, ekXsl,
                           ekText, ekEditArea, ekRichText, ekListBox, ekComboBox, ekAction, ekGrText}));
  const bool pictureType =
      ok &&
      (IsPageKind(kind) || KindIn(kind, {ekForm, ekPanel, ekCondition, ekDummy, ekText, ekImage, ekAction, ekGrText}));
  bool color = colorType, picture = pictureType;
  if (ok && target.Editable) {
    // Without a background property, and for rich text in any case, the colour comes from the
    // simpler tpBgColor and there is no picture.
    if (kind == ekRichText || !props[tpBackground].Exists) {
      picture = false;
      color = colorType && IsPropEditable(props[tpBgColor]);
    } else if (props[tpBackground].Hidden) {
      color = picture = false;
    } else {
      color = colorType && IsPropEditable(props[tpBackgroundColor]);
      picture = pictureType && IsPropEditable(props[tpBackgroundImage]);
    }
  }
  r.Controls.BackgroundColorEnabled = color;
  r.Enable("actBkgroundPicture", picture);
  // For a kind without a background colour the shown value stays unset instead of being emptied.
  if (colorType) r.Controls.BackgroundColor = target.BackgroundColor;
}

void BorderRules(const TActionSnapshot& s, TRuleResult& r) {
  if (s.Destroying) return;
  const TTerms t = Terms(s);
  const TTargetSnapshot& target = s.Target;
  const auto& props = target.Props;
  const bool ok = t.W && !t.minimised && !t.locked && target.Exists;
  const bool type =
      ok && KindIn(target.Kind, {ekForm, ekPanel, ekCondition, ekText, ekRichText}) && props[tpBorder].Exists;
  bool color = type, width = type;
  // A hidden border switches off colour and width together; otherwise each follows its own
  // sub-property.
  if (type && target.Editable) {
    color = !props[tpBorder].Hidden && IsPropEditable(props[tpBorderColor]);
    width = !props[tpBorder].Hidden && IsPropEditable(props[tpBorderWidth]);
  }
  r.Controls.BorderColorEnabled = color;
  r.Controls.BorderWidthEnabled = width;
  if (ok) {
    r.Controls.BorderColor = target.BorderColor;
    int value = 0;
    try {
      size_t used = 0;
      value = std::stoi(target.BorderWidth, &used);
      // stoi stops at the first character that does not fit, so the whole text must have been
      // used: "3" gives 3, but "2px" uses one character of three and gives 0. Empty text and
      // numbers too large for int throw and give 0 as well.
      if (used != target.BorderWidth.size()) value = 0;
    } catch (const std::exception&) {
      value = 0;  // not a number
    }
    r.Controls.BorderWidth = value;
  }
}

void LayoutRules(const TActionSnapshot& s, TRuleResult& r) {
  // An unknown layout leaves the docking and anchor commands untouched rather than switching them
  // off.
  if (s.Destroying || !s.Layout.Known) return;
  const TLayoutSnapshot& l = s.Layout;
  // By dock code: none, top, bottom, left, right, client.
  static const char* const kDocks[6] = {"actDockNone", "actDockTop",   "actDockBottom",
                                        "actDockLeft", "actDockRight", "actDockClient"};
  // By side: left, top, right, bottom, client.
  static const char* const kSides[5] = {"actDockLeft", "actDockTop", "actDockRight", "actDockBottom", "actDockClient"};
  static const char* const kAnchors[4] = {"actAnchorLeft", "actAnchorTop", "actAnchorRight", "actAnchorBottom"};
  bool any = false;
  for (int i = 0; i < 5; ++i) {
    r.Enable(kSides[i], l.Offered[i]);
    any = any || l.Offered[i];
  }
  // Undocking is on as soon as at least one side is offered.
  r.Enable("actDockNone", any);
  for (int i = 0; i < 4; ++i) {
    r.Enable(kAnchors[i], l.AnchorsEditable);
    r.Check(kAnchors[i], l.Anchors[i]);
  }
  // Offered and Dock count differently, hence the two tables: dock code 3 checks actDockLeft,
  // which is side 0 above. A code outside 0 to 5 checks none.
  for (int i = 0; i < 6; ++i) r.Check(kDocks[i], l.Dock == i);
}

void IdleRules(const TActionSnapshot& s, TRuleResult& r) {
  if (s.Destroying) return;
  AeroRule(s, r);
  ServerRules(s, r);
  // During the insertion of an element only the composition and server states are kept up; the
  // other commands stay untouched until it is over, and so does a pending undo.
  if (s.Window.InsertingElement) return;
  ViewRules(s, r);
  EventLogRules(s, r);
  DesignStateRule(s, r);
  WindowRules(s, r);
  ProjectRules(s, r);
  ElementRules(s, r, false);
  AlignSizeRules(s, r);
  EditRules(s, r);
  ExpandCollapseRules(s, r);
  // An edit that marks a page modified without a command or a change event
  // (the Property Editor's write-back) is followed here.
  SaveRules(s, r);
  r.Check("actShowXmlDataViewer", s.XmlViewerShowing);
  r.Check("actShowConsole", s.ConsoleShowing);
  r.Controls.ClearRenameFlag = true;
}

void FullRules(const TActionSnapshot& s, TRuleResult& r) {
  // Stops earlier than IdleRules: during an insertion this bundle sets nothing at all.
  if (s.Destroying || s.Window.InsertingElement) return;
  ViewRules(s, r);
  EventLogRules(s, r);
  ExplorerRules(s, r);
  DesignStateRule(s, r);
  WindowRules(s, r);
  ProjectRules(s, r);
  ElementRules(s, r, false);
  AlignSizeRules(s, r);
  EditRules(s, r);
  FormatRules(s, r, false);
  BackgroundRules(s, r);
  BorderRules(s, r);
  RollUpRule(s, r);
  AlignSizeRules(s, r);
  LayoutRules(s, r);
  ExpandCollapseRules(s, r);
}

// Serves changes of the selection and popup menus. ProjectRules is not part of it, so a pending
// undo waits for an idle or full run.
void RefreshRules(const TActionSnapshot& s, TRuleResult& r, bool fromPopup) {
  if (s.Destroying) return;
  BackgroundRules(s, r);
  FormatRules(s, r, fromPopup);
  BorderRules(s, r);
  RollUpRule(s, r);
  ElementRules(s, r, fromPopup);
  AlignSizeRules(s, r);
  EditRules(s, r);
  SaveRules(s, r);
  LayoutRules(s, r);
}

bool TIdleGate::Due(std::uint32_t now) {
  // The unsigned difference survives the wrap of the tick counter: from 0xFFFFFF00 to 500 it is
  // 756, so not yet due. A refused call leaves last_ alone; otherwise frequent calls would put the
  // next run off for ever.
  if (static_cast<std::uint32_t>(now - last_) < 1000) return false;
  last_ = now;
  return true;
}

void TUpdateCounters::EndFormatControlsUpdate() {
  DecFormatUpdate();
  DecBackgroundUpdate();
}

template <typename Rules>
void TCommandStateRunner::Run(const TActionSnapshot& snapshot, Rules rules) {
  result_.Clear();
  // Copied because the snapshot is const and the undo flag must come from the runner, whatever the
  // caller put there.
  TActionSnapshot s = snapshot;
  s.PendingUndo = PendingUndo;
  rules(s, result_);
  if (Apply) Apply(result_);
  if (result_.Controls.RunUndo) {
    // Lowered before the call, so a state update started by the undo itself does not ask for the
    // same undo again. If Apply throws, this point is not reached and the undo stays pending.
    PendingUndo = false;
    if (RunUndo) RunUndo();
  }
}

bool TCommandStateRunner::UpdateCommandStates(std::uint32_t now, const std::function<TActionSnapshot()>& snapshot) {
  // The snapshot is a function so that its cost arises only when a run is due.
  if (!IdleGate.Due(now)) return false;
  try {
    Run(snapshot(), [](const TActionSnapshot& s, TRuleResult& r) { IdleRules(s, r); });
  } catch (const std::exception&) {
    // A state that could not be read leaves the commands as they were.
  }
  // True means that the gate opened, not that the states were read: after an exception the next
  // try also waits for the gate.
  return true;
}

void TCommandStateRunner::UpdateActionStates(const TActionSnapshot& snapshot) {
  // Raised before the try, so the scope still holds the counters while the rules run and Apply
  // writes to the controls, and lowers them however the block is left.
  TFormatUpdateScope raised(Counters);
  try {
    Run(snapshot, [](const TActionSnapshot& s, TRuleResult& r) { FullRules(s, r); });
  } catch (const std::exception&) {
    // Ends the run silently; the counter is lowered by the scope.
  }
}

void TCommandStateRunner::RefreshCommandStates(const TActionSnapshot& snapshot, bool fromPopup) {
  // Same protection as in UpdateActionStates; an exception ends the refresh quietly, and the next
  // run starts from a cleared result.
  TFormatUpdateScope raised(Counters);
  try {
    Run(snapshot, [fromPopup](const TActionSnapshot& s, TRuleResult& r) { RefreshRules(s, r, fromPopup); });
  } catch (const std::exception&) {
  }
}

// No counters are raised and nothing is caught here: an exception from the rules or from Apply
// reaches the caller. The same goes for UpdateSaveActions.
void TCommandStateRunner::UpdateExplorerActions(const TActionSnapshot& snapshot) {
  Run(snapshot, [](const TActionSnapshot& s, TRuleResult& r) { ExplorerRules(s, r); });
}

void TCommandStateRunner::UpdateSaveActions(const TActionSnapshot& snapshot) {
  Run(snapshot, [](const TActionSnapshot& s, TRuleResult& r) { SaveRules(s, r); });
}

}  // namespace qx
