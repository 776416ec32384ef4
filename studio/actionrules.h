#pragma once
// The rules that enable, check, show and caption the main window's commands.
// Each group is a pure function from a snapshot of the studio's state (the
// project, the focused explorer node, the active page window, its selection
// and the format target) to the states it decides; the main window takes the
// snapshot and applies the result. Nothing here touches a window.

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace qx {

// Node kinds of the project explorer.
enum class TExplorerKind {
  Project = 0,
  Folder = 1,
  Site = 2,
  SiteTemplate = 3,
  DataSourcePage = 4,
  FileItem = 7,
  Page = 8,
  VariantPage = 9,
  Element = 11,
  Other = 20,
  None = 21
};

// Element kind codes the rules look at.
enum TElementKind : int {
  ekPage = 2,
  ekPageAlt = 3,
  ekForm = 5,
  ekPanel = 6,
  ekCondPanel = 7,
  ekCondition = 8,
  ekScript = 11,
  ekXslTemplate = 12,
  ekDummy = 13,
  ekCss = 14,
  ekEditBox = 15,
  ekFileBox = 16,
  ekHtml = 17,
  ekXsl = 18,
  ekText = 19,
  ekEditArea = 20,
  ekRichText = 21,
  ekImage = 22,
  ekListBox = 23,
  ekComboBox = 26,
  ekAction = 28,
  ekGrText = 29,
};

// The properties of the format target that the rules test.
enum TTargetProp : int {
  tpFont,
  tpFontWeight,
  tpFontStyle,
  tpFontDecoration,
  tpFontFamily,
  tpFontSize,
  tpFontColor,
  tpAlign,
  tpXmlValue,
  tpBackground,
  tpBackgroundColor,
  tpBackgroundImage,
  tpBgColor,
  tpBorder,
  tpBorderColor,
  tpBorderWidth,
  tpHref,
  tpHrefValue,
  tpCount
};

struct TPropState {
  bool Exists = false;
  bool Hidden = false;
  bool ReadOnly = false;
};

// The property exists and is neither hidden (when checked) nor read-only (when checked).
bool IsPropEditable(const TPropState& prop, bool checkHidden = true, bool checkReadOnly = true);

// The element the format commands act on.
struct TTargetSnapshot {
  bool Exists = false;
  int Kind = 0;           // element kind code; ekPage for the page itself
  bool Editable = false;  // the target's own editability answer
  std::array<TPropState, tpCount> Props{};
  bool HrefIsLinkWithSubProps = false;  // "href" is of the link type and has sub-properties
  // Values shown in the format controls.
  std::string FontName, FontSizeText, FontColor;
  bool Bold = false, Italic = false, Underline = false, StrikeOut = false;
  int Align = -1;  // 0 left, 1 right, 2 center, 3 tiled
  std::string BackgroundColor, BorderColor, BorderWidth;
};

enum class TActiveControl { None, EditBox, RichText };

// The page window the rules look at: the given one, else the active one.
struct TWindowSnapshot {
  bool Exists = false;
  bool IsPageWindow = true;
  bool Design = false;
  bool Locked = true;  // without a page window: locked and minimised
  bool Minimised = true;
  bool Busy = false;
  bool PageLoaded = false;
  bool PageModified = false;
  bool PageIsVariant = false;
  unsigned PageStateFlags = 0;
  bool CanUndo = false, CanRedo = false;
  // Design-state selection.
  int Selected = 0;
  bool FirstHasElement = false;
  bool FirstDeletable = false;
  bool FirstIsContainer = false;
  bool FirstAcceptsClipboard = false;
  int SelectedPanels = 0;  // panels and condition panels among the selection
  int SingleKind = 0;      // kind of the one selected element, 0 unless exactly one
  bool SingleHasLibraryName = false;
  std::string SingleMultiline;  // "multiline" of the one selected text element
  bool SingleMultilineIsMacro = false;
  // Live-state focus.
  bool Focused = false;  // W holds the keyboard focus and its control is an edit box or rich text
  TActiveControl Control = TActiveControl::None;
  bool EditHasText = false, EditReadOnly = false;
  bool RichHasSelection = false, RichWritable = false, RichCaretInTable = false, RichCanPaste = false;
  bool RichCanUndo = false, RichCanRedo = false;
  bool HasSearchText = false;
  bool InsertingElement = false;
};

// The focused node of the project explorer.
struct TNodeSnapshot {
  TExplorerKind Kind = TExplorerKind::None;
  bool VariantOfTemplate = false;  // a language variant whose parent is the site template
  bool HasChildren = false, Expanded = false;
  bool FileExists = false, FileReadOnly = false, FileWritable = false;
  bool FileCheckFailed = false;  // examining the file failed
  bool ProjectFileHeld = false;  // the controller holds the project file open
  bool Excluded = false;         // a page excluded from build
  int Status = 0;                // page work status code
  std::string SiteName, SiteCaption;
  // Tree clipboard commands.
  bool PageInProject = false, PageLoaded = false, HasWindow = false, WindowBusy = false, WindowLocked = false;
  bool ElemIsCondPanel = false, ElemIsContainer = false, ElemAcceptsClipboard = false;
  bool ElemIsCondition = false, OwnerIsCondPanel = false;
  bool PageAcceptsClipboard = false;
};

// The dock and anchor state of the target, as the controller reads it.
struct TLayoutSnapshot {
  bool Known = false;    // read this time; the layout rules leave the commands alone otherwise
  int Dock = 0;          // 0 none, 1 top, 2 bottom, 3 left, 4 right, 5 client
  bool Offered[5] = {};  // left, top, right, bottom, client
  bool Anchors[4] = {};  // left, top, right, bottom
  bool AnchorsEditable = false;
};

struct TActionSnapshot {
  bool Destroying = false;    // every rule group does nothing
  bool ShuttingDown = false;  // the explorer rules do nothing
  bool ControllerExists = false, OpeningProject = false, ProjectOpen = false, ProjectModified = false;
  bool SubApplication = false;  // the active deployment configuration has one
  bool HostBuilt = false;
  bool ProgramBusy = false;
  bool MruEmpty = true;
  std::string TemplateName;
  bool UseSelectedTemplate = true;  // the check of "Use Selected Template"
  bool LibraryExplorerOpen = false;
  int MdiChildren = 0;
  bool WindowGiven = false;  // the page window was handed to the recomputation
  bool AnyPageModified = false;
  bool PendingUndo = false;
  bool ClipboardHasData = false, SystemClipboardHasText = false;
  bool ErrorsUnseen = false;
  int EventLogCount = 0;
  bool ExplorerChecked = true;
  bool EventLogShowing = false, ConsoleShowing = false, XmlViewerShowing = false, PropertyEditorShowing = false;
  bool LibraryExplorerShowing = false, TipShowing = false, AlignSizeBarVisible = false, FormatBarVisible = false;
  bool CompositionOn = false, StudioSwitchedCompositionOff = false;
  bool ServerListening = false;
  int ServicePort = 0, ShutdownPort = 0, DebugPort = 0;
  bool JavaDebug = false;
  TWindowSnapshot Window;
  TTargetSnapshot Target;
  TNodeSnapshot Node;
  TLayoutSnapshot Layout;
};

// What a rule decided about one command; unset parts stay as they are.
struct TActionState {
  std::optional<bool> Enabled, Visible, Checked;
  std::optional<std::string> Caption, Hint;
  std::optional<int> ImageIndex;
};

// States of the controls beside the commands.
struct TControlStates {
  std::optional<bool> ExplorerVisible;
  std::optional<bool> AeroMenuVisible;
  std::optional<bool> BrowsersListEnabled;
  std::optional<bool> ExpandCollapseVisible;
  std::optional<bool> TemplateFieldEnabled;
  std::optional<bool> PageStatusEnabled;
  std::optional<int> PageStatus;  // pressed item: 0 completed, 1 .. 3
  std::optional<bool> FontNameEnabled, FontSizeEnabled, FontColorEnabled, StyleEnabled;
  std::optional<bool> BackgroundColorEnabled, BorderColorEnabled, BorderWidthEnabled;
  std::optional<std::string> FontName, FontSize, FontColor;  // "" empties the combo
  std::optional<std::string> BackgroundColor, BorderColor;   // "" is the automatic colour
  std::optional<int> BorderWidth;
  bool ReleaseInsertTool = false;  // put the palette back on the arrow
  bool RunUndo = false;            // run "&Undo" once and clear the pending flag
  bool ClearRenameFlag = false;
};

class TRuleResult {
public:
  TRuleResult();
  TActionState& operator[](const char* name);
  // The state decided for a command, or nil when no rule touched it.
  const TActionState* Find(const char* name) const;
  void Enable(const char* name, bool on) { (*this)[name].Enabled = on; }
  void Show(const char* name, bool on) { (*this)[name].Visible = on; }
  void Check(const char* name, bool on) { (*this)[name].Checked = on; }
  // Commands in table order with the states decided for them.
  const std::vector<TActionState>& States() const { return states_; }
  const std::vector<bool>& Touched() const { return touched_; }
  void Clear();
  TControlStates Controls;

private:
  std::vector<TActionState> states_;
  std::vector<bool> touched_;
};

// The rule groups.
void AeroRule(const TActionSnapshot& s, TRuleResult& r);
void ServerRules(const TActionSnapshot& s, TRuleResult& r);
void ViewRules(const TActionSnapshot& s, TRuleResult& r);
void EventLogRules(const TActionSnapshot& s, TRuleResult& r);
void DesignStateRule(const TActionSnapshot& s, TRuleResult& r);
void WindowRules(const TActionSnapshot& s, TRuleResult& r);
void ProjectRules(const TActionSnapshot& s, TRuleResult& r);
void ElementRules(const TActionSnapshot& s, TRuleResult& r, bool fromPopup);
void AlignSizeRules(const TActionSnapshot& s, TRuleResult& r);
void EditRules(const TActionSnapshot& s, TRuleResult& r);
void ExpandCollapseRules(const TActionSnapshot& s, TRuleResult& r);
void ExplorerRules(const TActionSnapshot& s, TRuleResult& r);
void SaveRules(const TActionSnapshot& s, TRuleResult& r);
void FormatRules(const TActionSnapshot& s, TRuleResult& r, bool fromPopup);
void BackgroundRules(const TActionSnapshot& s, TRuleResult& r);
void BorderRules(const TActionSnapshot& s, TRuleResult& r);
void RollUpRule(const TActionSnapshot& s, TRuleResult& r);
// The dock and anchor commands (the main window's UpdateLayoutActions).
void LayoutRules(const TActionSnapshot& s, TRuleResult& r);

// The recomputations in their orders; the full one and the refresh end with
// the layout rules.
void IdleRules(const TActionSnapshot& s, TRuleResult& r);
void FullRules(const TActionSnapshot& s, TRuleResult& r);
void RefreshRules(const TActionSnapshot& s, TRuleResult& r, bool fromPopup);

// The idle recomputation runs at most once per 1000 ms of tick count; the
// difference is taken unsigned so that a wrapped counter still lets it run.
class TIdleGate {
public:
  bool Due(std::uint32_t now);
  std::uint32_t LastIdleUpdate() const { return last_; }

private:
  std::uint32_t last_ = 0;
};

// The format-controls and background counters: while one is raised the
// toolbar handlers ignore values that the program writes into the controls.
class TUpdateCounters {
public:
  void BeginFormatControlsUpdate() { ++format_, ++background_; }
  void EndFormatControlsUpdate();
  void IncFormatUpdate() { ++format_; }
  void DecFormatUpdate() { format_ = format_ > 0 ? format_ - 1 : 0; }
  void IncBackgroundUpdate() { ++background_; }
  void DecBackgroundUpdate() { background_ = background_ > 0 ? background_ - 1 : 0; }
  int Format() const { return format_; }
  int Background() const { return background_; }
  bool Border = false;

private:
  int format_ = 0, background_ = 0;
};

// Raises the format counter for a scope, lowered however the scope ends.
class TFormatUpdateScope {
public:
  explicit TFormatUpdateScope(TUpdateCounters& counters) : counters_(counters) { counters_.IncFormatUpdate(); }
  ~TFormatUpdateScope() { counters_.DecFormatUpdate(); }
  TFormatUpdateScope(const TFormatUpdateScope&) = delete;
  TFormatUpdateScope& operator=(const TFormatUpdateScope&) = delete;

private:
  TUpdateCounters& counters_;
};

// The main window's recomputations over the rule groups: it hands in the
// snapshot it took and gets the result to apply. Keeps the idle gate, the
// update counters and the pending undo of an insertion that duplicated names.
class TCommandStateRunner {
public:
  std::function<void(const TRuleResult&)> Apply;
  std::function<void()> RunUndo;  // the "&Undo" command
  bool PendingUndo = false;
  TIdleGate IdleGate;
  TUpdateCounters Counters;

  // The idle recomputation: nothing (and no snapshot taken) within 1000 ms of
  // the last one. Answers whether it ran.
  bool UpdateCommandStates(std::uint32_t now, const std::function<TActionSnapshot()>& snapshot);
  // The full recomputation, with the format counter raised throughout.
  void UpdateActionStates(const TActionSnapshot& snapshot);
  // After the controller reported a change.
  void RefreshCommandStates(const TActionSnapshot& snapshot, bool fromPopup);
  void UpdateExplorerActions(const TActionSnapshot& snapshot);
  void UpdateSaveActions(const TActionSnapshot& snapshot);

private:
  template <typename Rules>
  void Run(const TActionSnapshot& snapshot, Rules rules);
  TRuleResult result_;
};

}  // namespace qx
