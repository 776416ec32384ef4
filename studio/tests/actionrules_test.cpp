/*
 * Runs the command rules on hand-built snapshots, so no real window, project or server is needed.
 * A test changes a few fields of a snapshot, passes it to one rule function or a whole group, and
 * reads the outcome from the result object, by command name or through its toolbar control values.
 * The last tests cover what surrounds the rules: the idle gate, the runner that hands results to a
 * callback, and the nesting counters. Many tests walk a table whose rows hold both the input and
 * the expected states.
 */
#include <gtest/gtest.h>

#include <climits>

#include "studio/actionrules.h"
#include "studio/actions.h"

namespace qx {
namespace {

// A project open with one page window in the design state, its page loaded.
TActionSnapshot OpenProject() {
  // The common starting point: a test changes just the fields it is about, so a new precondition
  // in a rule has to be met here or the tests that expect enabled commands fail.
  TActionSnapshot s;
  s.ControllerExists = s.ProjectOpen = true;
  s.MdiChildren = 1;
  TWindowSnapshot& w = s.Window;
  w.Exists = w.PageLoaded = w.Design = true;
  w.Locked = w.Minimised = false;
  return s;
}

// Answers no value both when the rules never touched the command and when they touched it without
// setting Enabled. A comparison with false therefore passes only if a rule wrote false; a command
// left alone does not count as disabled.
std::optional<bool> Enabled(const TRuleResult& r, const char* name) {
  const TActionState* state = r.Find(name);
  return state ? state->Enabled : std::nullopt;
}
std::optional<bool> Checked(const TRuleResult& r, const char* name) {
  const TActionState* state = r.Find(name);
  return state ? state->Checked : std::nullopt;
}

// The window commands turn on with two children, or with one window when it is given explicitly.
// The insert tool is released when no child is left or when the given window is not a page window,
// so the internal browser both enables the commands and releases the tool.
TEST(WindowRules, NeedAGivenWindowOrTwoChildren) {
  const struct {
    int children;
    bool given, pageWindow, on, release;
  } cases[] = {
      {1, false, true, false, false},  // one page window, none given
      {1, true, true, true, false},    // that window given on its activation
      {2, false, true, true, false},  {0, false, true, false, true},
      {1, true, false, true, true},  // the internal browser given
  };
  for (const auto& c : cases) {
    TActionSnapshot s = OpenProject();
    s.MdiChildren = c.children;
    s.WindowGiven = c.given;
    s.Window.IsPageWindow = c.pageWindow;
    TRuleResult r;
    WindowRules(s, r);
    for (const char* name : {"actWindowsTileHorz1", "actWindowsTileVert1", "actWindowsCascade1",
                             "actWindowsArrangeIcons1", "actWindowsNextWindow1", "actWindowsPreviousWindow1"})
      EXPECT_EQ(Enabled(r, name), c.on) << name << " children " << c.children << " given " << c.given;
    EXPECT_EQ(r.Controls.ReleaseInsertTool, c.release) << c.children << " " << c.given;
  }
}

// The read-only command needs an existing file and shows a check mark when that file is read-only;
// renaming works the other way round and is off for a read-only file. A missing file still allows
// renaming, but a failed check turns both commands off, because nothing is known about the file
// then.
TEST(ExplorerRules, ReadOnlyFileOfTheNode) {
  const struct {
    const char* what;
    TExplorerKind kind;
    bool exists, readOnly, writable, failed;
    bool readonlyOn, readonlyChecked, renameOn;
  } cases[] = {
      {"read-only page file", TExplorerKind::Page, true, true, false, false, true, true, false},
      {"writable page file", TExplorerKind::Page, true, false, true, false, true, false, true},
      {"missing page file", TExplorerKind::Page, false, false, false, false, false, false, true},
      {"failed check", TExplorerKind::Page, true, true, false, true, false, false, false},
      {"read-only site file", TExplorerKind::Site, true, true, false, false, true, true, false},
      {"folder", TExplorerKind::Folder, true, true, true, false, false, false, false},
  };
  for (const auto& c : cases) {
    TActionSnapshot s = OpenProject();
    s.Node.Kind = c.kind;
    s.Node.FileExists = c.exists;
    s.Node.FileReadOnly = c.readOnly;
    s.Node.FileWritable = c.writable;
    s.Node.FileCheckFailed = c.failed;
    TRuleResult r;
    ExplorerRules(s, r);
    EXPECT_EQ(Enabled(r, "actFileResetReadonly"), c.readonlyOn) << c.what;
    EXPECT_EQ(Checked(r, "actFileResetReadonly"), c.readonlyChecked) << c.what;
    EXPECT_EQ(Enabled(r, "actFileRename1"), c.renameOn) << c.what;
  }
}

// The file exists, but the test marks it neither read-only nor writable, which leaves the command
// off. Once the project file is held, the missing writable mark no longer counts and the command
// comes on unchecked.
TEST(ExplorerRules, HeldProjectFileSkipsTheWritabilityTest) {
  TActionSnapshot s = OpenProject();
  s.Node.Kind = TExplorerKind::Project;
  s.Node.FileExists = true;
  TRuleResult r;
  ExplorerRules(s, r);
  EXPECT_EQ(Enabled(r, "actFileResetReadonly"), false);
  s.Node.ProjectFileHeld = true;
  // Emptied first, so that the second set of checks cannot pass on states left by the first run.
  r.Clear();
  ExplorerRules(s, r);
  EXPECT_EQ(Enabled(r, "actFileResetReadonly"), true);
  EXPECT_EQ(Checked(r, "actFileResetReadonly"), false);
}

// The caption names what the command would do next, so an excluded page offers inclusion. A folder
// keeps the exclude caption even with its flag set, and the caption is written even where the
// command is off. Building a single page is enabled under the same conditions as the exclusion
// command.
TEST(ExplorerRules, ExclusionFromBuild) {
  const struct {
    const char* what;
    TExplorerKind kind;
    bool excluded, variantOfTemplate;
    const char* caption;
    bool on;
  } cases[] = {
      {"excluded page", TExplorerKind::Page, true, false, "Include in Build", true},
      {"generated page", TExplorerKind::Page, false, false, "Exclude from Build", true},
      {"folder", TExplorerKind::Folder, true, false, "Exclude from Build", false},
      {"variant of a page", TExplorerKind::VariantPage, false, false, "Exclude from Build", true},
      {"variant under the site template", TExplorerKind::VariantPage, false, true, "Exclude from Build", false},
  };
  for (const auto& c : cases) {
    TActionSnapshot s = OpenProject();
    s.Node.Kind = c.kind;
    s.Node.Excluded = c.excluded;
    s.Node.VariantOfTemplate = c.variantOfTemplate;
    TRuleResult r;
    ExplorerRules(s, r);
    // Stops the test here if the entry is absent, since the next line dereferences it.
    ASSERT_NE(r.Find("actPageCanGenerate"), nullptr);
    EXPECT_EQ(r.Find("actPageCanGenerate")->Caption, c.caption) << c.what;
    EXPECT_EQ(Enabled(r, "actPageCanGenerate"), c.on) << c.what;
    EXPECT_EQ(Enabled(r, "actPageBuildPage"), c.on) << c.what;
  }
}

// Status values 0 to 3 press the item of the same number. Others, such as 7 or -1, fall back to
// item 0 while the group stays enabled. A folder has no page status: its value 2 is ignored, item
// 0 is pressed and the group is off.
TEST(ExplorerRules, PageStatusPressesItsItem) {
  const struct {
    TExplorerKind kind;
    int status, pressed;
    bool on;
  } cases[] = {{TExplorerKind::Page, 0, 0, true},
               {TExplorerKind::Page, 1, 1, true},
               {TExplorerKind::Page, 2, 2, true},
               {TExplorerKind::Page, 3, 3, true},
               {TExplorerKind::Page, 7, 0, true},
               {TExplorerKind::SiteTemplate, 2, 2, true},
               {TExplorerKind::DataSourcePage, -1, 0, true},
               {TExplorerKind::Folder, 2, 0, false}};
  for (const auto& c : cases) {
    TActionSnapshot s = OpenProject();
    s.Node.Kind = c.kind;
    s.Node.Status = c.status;
    TRuleResult r;
    ExplorerRules(s, r);
    EXPECT_EQ(r.Controls.PageStatus, c.pressed) << c.status;
    EXPECT_EQ(r.Controls.PageStatusEnabled, c.on) << c.status;
  }
}

// Two different kinds of nothing are told apart. During shutdown the rules write no state at all,
// so the lookup finds no entry; while a project is opening they do write, and what they write is
// false.
TEST(ExplorerRules, NothingWhileShuttingDownOrWithoutProject) {
  TActionSnapshot s = OpenProject();
  s.Node.Kind = TExplorerKind::Page;
  s.ShuttingDown = true;
  TRuleResult r;
  ExplorerRules(s, r);
  EXPECT_EQ(r.Find("actFileOpenPage1"), nullptr);
  s.ShuttingDown = false;
  s.OpeningProject = true;  // not yet a project: every node command is off
  ExplorerRules(s, r);
  EXPECT_EQ(Enabled(r, "actFileOpenPage1"), false);
  EXPECT_EQ(Enabled(r, "actFileNewPage1"), false);
}

// A plain element can be cut, copied and deleted unless its window is locked. A condition inside a
// condition panel follows its own scheme: it cannot be cut or copied, but it can be deleted and
// cloned.
TEST(ExplorerRules, TreeClipboardOnConditions) {
  const struct {
    const char* what;
    bool condition, ownerIsCondPanel, locked;
    bool cut, copy, del, clone;
  } cases[] = {
      {"element", false, false, false, true, true, true, false},
      {"element in a locked window", false, false, true, false, false, false, false},
      {"condition of a condition panel", true, true, false, false, false, true, true},
  };
  for (const auto& c : cases) {
    TActionSnapshot s = OpenProject();
    TNodeSnapshot& n = s.Node;
    n.Kind = TExplorerKind::Element;
    // The page must belong to the project, be loaded and have a window; the three are set together
    // so that the lock and the condition flags alone make the difference between the rows.
    n.PageInProject = n.PageLoaded = n.HasWindow = true;
    n.WindowLocked = c.locked;
    n.ElemIsCondition = c.condition;
    n.OwnerIsCondPanel = c.ownerIsCondPanel;
    TRuleResult r;
    ExplorerRules(s, r);
    EXPECT_EQ(Enabled(r, "actTreeCutNodeElement"), c.cut) << c.what;
    EXPECT_EQ(Enabled(r, "actTreeCopyNodeElement"), c.copy) << c.what;
    EXPECT_EQ(Enabled(r, "actTreeDeleteNodeElement"), c.del) << c.what;
    EXPECT_EQ(Enabled(r, "actTreeCloneNodeElement"), c.clone) << c.what;
  }
}

// These commands relate elements to each other, so the test below expects them on only with two
// selected elements. Centring in the parent is left out because one element is enough for it.
const char* const kTwoElementCommands[] = {
    "actAlignToLeft",  "actAlignToRight",         "actAlignToTop",       "actAlignToBottom",  "actAlignVCenter",
    "actAlignHCenter", "actAlignSpaceVertically", "actSizeHorizontally", "actSizetoLeftMost", "actSizeEnlargeHeight"};

// The first three rows vary the selection and the last three keep two elements selected while the
// window is locked, minimised or in live state. Each of those states alone is enough to turn the
// commands off, even the centring commands that need one element.
TEST(AlignSizeRules, BySelectionAndWindowState) {
  const struct {
    const char* what;
    int selected;
    bool locked, minimised, design;
    bool two, inParent;
  } cases[] = {
      {"one element", 1, false, false, true, false, true},       {"two elements", 2, false, false, true, true, true},
      {"nothing selected", 0, false, false, true, false, false}, {"locked page", 2, true, false, true, false, false},
      {"minimised window", 2, false, true, true, false, false},  {"live state", 2, false, false, false, false, false},
  };
  for (const auto& c : cases) {
    TActionSnapshot s = OpenProject();
    s.Window.Selected = c.selected;
    s.Window.Locked = c.locked;
    s.Window.Minimised = c.minimised;
    s.Window.Design = c.design;
    TRuleResult r;
    AlignSizeRules(s, r);
    for (const char* name : kTwoElementCommands) EXPECT_EQ(Enabled(r, name), c.two) << c.what << " " << name;
    EXPECT_EQ(Enabled(r, "actSetTabIndexes"), c.two) << c.what;
    EXPECT_EQ(Enabled(r, "actAlignCenterVertical"), c.inParent) << c.what;
    EXPECT_EQ(Enabled(r, "actAlignCenterHorizontal"), c.inParent) << c.what;
  }
}

// Three selected elements are not enough, since none of them is counted as a panel; a single
// selected panel switches both commands on. The result is not cleared in between, so the second
// run also has to overwrite the false values of the first.
TEST(AlignSizeRules, ShrinkAndRollUpNeedAPanel) {
  TActionSnapshot s = OpenProject();
  s.Window.Selected = 3;
  TRuleResult r;
  AlignSizeRules(s, r);
  RollUpRule(s, r);
  EXPECT_EQ(Enabled(r, "actSizeShrinkContainer1"), false);
  EXPECT_EQ(Enabled(r, "actPanelRollUpDown"), false);
  s.Window.SelectedPanels = 1;
  AlignSizeRules(s, r);
  RollUpRule(s, r);
  EXPECT_EQ(Enabled(r, "actSizeShrinkContainer1"), true);
  EXPECT_EQ(Enabled(r, "actPanelRollUpDown"), true);
}

// With nothing selected the properties and locate commands stay on, while bringing to front needs
// at least one element. Original size and the image mapper depend on the kind of a single element,
// so two images get neither. The multiline text is compared without regard to case or surrounding
// spaces: " TRUE " counts as checked.
TEST(ElementRules, BySelection) {
  const struct {
    const char* what;
    int selected, kind;
    bool locked;
    const char* multiline;
    bool props, front, originalSize, mapper, multiLine, multiChecked;
  } cases[] = {
      {"nothing selected", 0, 0, false, "", true, false, false, false, false, false},
      {"one image", 1, ekImage, false, "", true, true, true, true, false, false},
      {"one action", 1, ekAction, false, "", true, true, true, false, false, false},
      {"one text", 1, ekText, false, " TRUE ", true, true, false, false, true, true},
      {"one text, false", 1, ekText, false, "false", true, true, false, false, true, false},
      {"two images", 2, 0, false, "", true, true, false, false, false, false},
      {"locked page", 1, ekImage, true, "", false, false, false, false, false, false},
  };
  for (const auto& c : cases) {
    TActionSnapshot s = OpenProject();
    s.Window.Selected = c.selected;
    // The kind is filled in for exactly one selected element and is 0 otherwise, which keeps the
    // snapshot consistent with the selection count.
    s.Window.SingleKind = c.selected == 1 ? c.kind : 0;
    s.Window.SingleMultiline = c.multiline;
    s.Window.Locked = c.locked;
    TRuleResult r;
    // The last argument asks for the popup run, in which the rules also set visibility; the next
    // test passes false and expects Visible to stay unset.
    ElementRules(s, r, true);
    EXPECT_EQ(Enabled(r, "actDesignerElementProperties"), c.props) << c.what;
    EXPECT_EQ(Enabled(r, "actDesignerLocateInTree1"), c.props) << c.what;
    EXPECT_EQ(Enabled(r, "actPopupBringToFront"), c.front) << c.what;
    EXPECT_EQ(Enabled(r, "actPopupSetOriginalSize1"), c.originalSize) << c.what;
    EXPECT_EQ(r.Find("actPopupSetOriginalSize1")->Visible, c.originalSize) << c.what;
    EXPECT_EQ(Enabled(r, "actPopupImageMapper1"), c.mapper) << c.what;
    EXPECT_EQ(Enabled(r, "actPopupTextMultiLine"), c.multiLine) << c.what;
    EXPECT_EQ(Checked(r, "actPopupTextMultiLine"), c.multiChecked) << c.what;
  }
}

// A multiline value that comes from a macro has no fixed true or false to toggle, so the command
// is off even for a single text element.
TEST(ElementRules, MacroMultilineAndNoPopupKeepVisibility) {
  TActionSnapshot s = OpenProject();
  s.Window.Selected = 1;
  s.Window.SingleKind = ekText;
  s.Window.SingleMultilineIsMacro = true;
  TRuleResult r;
  ElementRules(s, r, false);
  EXPECT_EQ(Enabled(r, "actPopupTextMultiLine"), false);
  EXPECT_FALSE(r.Find("actPopupTextMultiLine")->Visible.has_value());
}

// A text element that carries a font and an alignment.
TActionSnapshot TextTarget() {
  // Every property listed here merely exists; hidden and read-only flags are left for the
  // individual tests to set. Alignment 2 is the centred one, as the check marks tested further
  // down show.
  TActionSnapshot s = OpenProject();
  TTargetSnapshot& t = s.Target;
  t.Exists = t.Editable = true;
  t.Kind = ekText;
  for (TTargetProp p :
       {tpFont, tpFontWeight, tpFontStyle, tpFontDecoration, tpFontFamily, tpFontSize, tpFontColor, tpAlign,
        tpBackground, tpBackgroundColor, tpBackgroundImage, tpBorder, tpBorderColor, tpBorderWidth})
    t.Props[p].Exists = true;
  t.FontName = "Verdana";
  t.FontSizeText = "10pt";
  t.Bold = true;
  t.Align = 2;
  return s;
}

// A hidden font turns off all font controls, while a read-only weight turns off bold alone and
// leaves family, size and colour usable. Rich text gets its font commands only while it is being
// edited, not in the design state. Tiled alignment goes with the text element and is off for an
// edit box, although its other alignment commands are on.
TEST(FormatRules, ByTarget) {
  const struct {
    const char* what;
    int kind;
    bool design, locked, fontHidden, weightReadOnly, editable;
    bool bold, family, align, tiled, bullets;
  } cases[] = {
      {"text in design", ekText, true, false, false, false, true, true, true, true, true, false},
      {"hidden font", ekText, true, false, true, false, true, false, false, true, true, false},
      {"read-only weight", ekText, true, false, false, true, true, false, true, true, true, false},
      {"locked page", ekText, true, true, false, false, true, false, false, false, false, false},
      {"html element", ekHtml, true, false, false, false, true, false, false, false, false, false},
      {"edit box", ekEditBox, true, false, false, false, true, true, true, true, false, false},
      {"rich text in design", ekRichText, true, false, false, false, true, false, false, false, false, false},
      {"rich text edited", ekRichText, false, false, false, false, true, true, true, false, false, false},
      {"hidden font, target not editable", ekText, true, false, true, false, false, true, true, true, true, false},
  };
  for (const auto& c : cases) {
    TActionSnapshot s = TextTarget();
    s.Target.Kind = c.kind;
    s.Window.Design = c.design;
    s.Window.Locked = c.locked;
    s.Target.Props[tpFont].Hidden = c.fontHidden;
    s.Target.Props[tpFontWeight].ReadOnly = c.weightReadOnly;
    // For a target that is not editable the property flags do not count and the element kind
    // decides, which is why the last row has bold and family on in spite of the hidden font.
    s.Target.Editable = c.editable;
    TRuleResult r;
    FormatRules(s, r, false);
    EXPECT_EQ(Enabled(r, "actFormatBold1"), c.bold) << c.what;
    EXPECT_EQ(r.Controls.FontNameEnabled, c.family) << c.what;
    EXPECT_EQ(r.Controls.FontSizeEnabled, c.family) << c.what;
    EXPECT_EQ(r.Controls.FontColorEnabled, c.family) << c.what;
    // The row that is not editable is left out, because there the hidden flag has no effect and
    // these commands are not expected to be off.
    if (c.fontHidden && c.editable) {
      for (const char* name : {"actFormatItalic1", "actFormatUnderlined1", "actFormatStrikeOut1"})
        EXPECT_EQ(Enabled(r, name), false) << c.what << " " << name;
    }
    EXPECT_EQ(Enabled(r, "actFormatAlgnCenter1"), c.align) << c.what;
    EXPECT_EQ(Enabled(r, "actFormatAlgnTiled1"), c.tiled) << c.what;
    EXPECT_EQ(Enabled(r, "actRVPlainBullets"), c.bullets) << c.what;
  }
}

// Enabling and displaying are separate: a locked page turns the commands off, yet font name, size
// and check marks still show the element. Only the loss of the window empties them, and then the
// check marks become false, not unset.
TEST(FormatRules, LockedPageStillShowsTheValues) {
  TActionSnapshot s = TextTarget();
  s.Window.Locked = true;
  TRuleResult r;
  FormatRules(s, r, false);
  EXPECT_EQ(Enabled(r, "actFormatBold1"), false);
  EXPECT_EQ(r.Controls.FontName, "Verdana");
  EXPECT_EQ(r.Controls.FontSize, "10pt");
  EXPECT_EQ(Checked(r, "actFormatBold1"), true);
  EXPECT_EQ(Checked(r, "actFormatAlgnCenter1"), true);
  EXPECT_EQ(Checked(r, "actFormatAlgnLeft1"), false);
  // Without a window the controls are emptied.
  s.Window = TWindowSnapshot{};
  r.Clear();
  FormatRules(s, r, false);
  EXPECT_EQ(r.Controls.FontName, "");
  EXPECT_EQ(Checked(r, "actFormatBold1"), false);
}

// Rich text accepts a hyperlink in the design state as well as while edited, unlike its font
// commands. The command also needs both the href and its value to be visible, and the href to be a
// link with sub-properties; a row that breaks just one of these turns it off.
TEST(FormatRules, HyperlinkByItsOwnRule) {
  const struct {
    const char* what;
    int kind;
    bool design, hrefHidden, valueHidden, link, on;
  } cases[] = {
      {"rich text in design", ekRichText, true, false, false, true, true},
      {"rich text edited", ekRichText, false, false, false, true, true},
      {"text in live state", ekText, false, false, false, true, false},
      {"hidden href", ekRichText, true, true, false, true, false},
      {"hidden value", ekRichText, true, false, true, true, false},
      {"href not a link", ekRichText, true, false, false, false, false},
  };
  for (const auto& c : cases) {
    TActionSnapshot s = TextTarget();
    s.Target.Kind = c.kind;
    s.Window.Design = c.design;
    // The first two members are Exists and Hidden, so both properties are present in every row and
    // only their visibility changes.
    s.Target.Props[tpHref] = {true, c.hrefHidden, false};
    s.Target.Props[tpHrefValue] = {true, c.valueHidden, false};
    s.Target.HrefIsLinkWithSubProps = c.link;
    TRuleResult r;
    FormatRules(s, r, false);
    EXPECT_EQ(Enabled(r, "actEditHyperlink"), c.on) << c.what;
    // In the design state the link command must be the exception: the ordinary text and table
    // commands for rich text stay off at the same time.
    if (c.kind == ekRichText && c.design) {
      EXPECT_EQ(Enabled(r, "actFormatBold1"), false) << c.what;
      EXPECT_EQ(Enabled(r, "actRVTableDeleteRows"), false) << c.what;
    }
  }
}

// The popup run has to write false for both visibility and the check mark, not leave them unset,
// since values from an earlier popup would otherwise remain on the menu.
TEST(FormatRules, NoContextHidesThePopupTableCommands) {
  TActionSnapshot s = OpenProject();  // the page itself, without a font
  s.Target.Exists = true;
  s.Target.Kind = ekPage;
  TRuleResult r;
  FormatRules(s, r, true);
  EXPECT_EQ(r.Find("actRVPopupTableMergeCells")->Visible, false);
  EXPECT_EQ(r.Find("actRVPopupVertAlignTop")->Checked, false);
  EXPECT_EQ(Enabled(r, "actRVCellProperties"), false);
}

// Colour and picture are decided separately. An image takes a picture but no colour, while rich
// text takes its colour from bgcolor and no picture. For an html element neither is offered even
// though both properties exist. When the target is not editable the kind decides and the hidden
// flag is ignored.
TEST(BackgroundRules, ByTypeAndProperties) {
  const struct {
    const char* what;
    int kind;
    bool background, backgroundHidden, bgcolor, editable;
    bool color, picture;
  } cases[] = {
      {"text with background", ekText, true, false, false, true, true, true},
      {"hidden background", ekText, true, true, false, true, false, false},
      {"image: picture only", ekImage, true, false, false, true, false, true},
      {"rich text uses bgcolor", ekRichText, true, false, true, true, true, false},
      {"edit box without background or bgcolor", ekEditBox, false, false, false, true, false, false},
      {"not editable: type decides", ekPanel, true, true, false, false, true, true},
      {"html element", ekHtml, true, false, true, true, false, false},
  };
  for (const auto& c : cases) {
    TActionSnapshot s = TextTarget();
    s.Target.Kind = c.kind;
    s.Target.Editable = c.editable;
    s.Target.Props[tpBackground] = {c.background, c.backgroundHidden, false};
    s.Target.Props[tpBgColor].Exists = c.bgcolor;
    TRuleResult r;
    BackgroundRules(s, r);
    EXPECT_EQ(r.Controls.BackgroundColorEnabled, c.color) << c.what;
    EXPECT_EQ(Enabled(r, "actBkgroundPicture"), c.picture) << c.what;
  }
}

// The width shown does not depend on whether the width control is enabled: a hidden border still
// shows 2 and an image shows 1. Text that is not a number, such as "x", is shown as 0. A read-only
// width leaves the colour usable.
TEST(BorderRules, ByTypeAndProperties) {
  const struct {
    const char* what;
    int kind;
    bool borderHidden, widthReadOnly;
    const char* width;
    bool color, widthOn;
    int shown;
  } cases[] = {
      {"text", ekText, false, false, "3", true, true, 3},
      {"hidden border", ekText, true, false, "2", false, false, 2},
      {"read-only width", ekPanel, false, true, "x", true, false, 0},
      {"image has none", ekImage, false, false, "1", false, false, 1},
  };
  for (const auto& c : cases) {
    TActionSnapshot s = TextTarget();
    s.Target.Kind = c.kind;
    s.Target.Props[tpBorder].Hidden = c.borderHidden;
    s.Target.Props[tpBorderWidth].ReadOnly = c.widthReadOnly;
    s.Target.BorderWidth = c.width;
    TRuleResult r;
    BorderRules(s, r);
    EXPECT_EQ(r.Controls.BorderColorEnabled, c.color) << c.what;
    EXPECT_EQ(r.Controls.BorderWidthEnabled, c.widthOn) << c.what;
    EXPECT_EQ(r.Controls.BorderWidth, c.shown) << c.what;
  }
}

// In the design state the commands follow the selected elements, and select-all is on even with
// nothing selected. In the live state they follow the focused control: a read-only edit box allows
// copying and selecting but neither cutting nor pasting. Without focus all five are off, although
// the edit box has text and the clipboard is filled.
TEST(EditRules, DesignAndLiveStates) {
  const struct {
    const char* what;
    bool design, focused;
    TActiveControl control;
    bool editHasText, clipboard, readOnlyEdit;
    int selected;
    bool copy, cut, paste, selectAll;
  } cases[] = {
      {"design, one deletable element", true, false, TActiveControl::None, false, true, false, 1, true, true, true,
       true},
      {"design, nothing selected", true, false, TActiveControl::None, false, false, false, 0, false, false, false,
       true},
      {"live edit box with text", false, true, TActiveControl::EditBox, true, true, false, 0, true, true, true, true},
      {"live read-only edit box", false, true, TActiveControl::EditBox, true, true, true, 0, true, false, false, true},
      {"live, focus elsewhere", false, false, TActiveControl::EditBox, true, true, false, 0, false, false, false,
       false},
  };
  for (const auto& c : cases) {
    TActionSnapshot s = OpenProject();
    TWindowSnapshot& w = s.Window;
    w.Design = c.design;
    w.Focused = c.focused;
    w.Control = c.control;
    w.EditHasText = c.editHasText;
    w.EditReadOnly = c.readOnlyEdit;
    w.Selected = c.selected;
    // Both flags describe the first selected element, so they may be true only when something is
    // selected.
    w.FirstHasElement = w.FirstDeletable = c.selected > 0;
    // Both clipboard flags are set from one column; the rows do not tell which of them a given
    // state reads.
    s.ClipboardHasData = s.SystemClipboardHasText = c.clipboard;
    TRuleResult r;
    EditRules(s, r);
    EXPECT_EQ(Enabled(r, "actEditCopy1"), c.copy) << c.what;
    EXPECT_EQ(Enabled(r, "actEditCut1"), c.cut) << c.what;
    // Deleting is expected to share the conditions of cutting in each row, hence the same column.
    EXPECT_EQ(Enabled(r, "actEditDelete1"), c.cut) << c.what;
    EXPECT_EQ(Enabled(r, "actEditPaste1"), c.paste) << c.what;
    EXPECT_EQ(Enabled(r, "actEditSelectAll1"), c.selectAll) << c.what;
  }
}

// 0x1042 is 0x1000, 0x40 and 0x2 combined. The loop tries the combination and then each bit alone,
// so one bit of the mask is enough to disable the commands; 0x4 lies outside the mask and changes
// nothing.
TEST(EditRules, LockedOrFlaggedPageDisablesAll) {
  for (unsigned flags : {0x1042u, 0x2u, 0x40u, 0x1000u}) {
    TActionSnapshot s = OpenProject();
    s.Window.PageStateFlags = flags;
    // Set so that undo would be available and only the page flags can turn it off.
    s.Window.CanUndo = true;
    TRuleResult r;
    EditRules(s, r);
    EXPECT_EQ(Enabled(r, "actEditUndo1"), false) << flags;
    EXPECT_EQ(Enabled(r, "actEditSelectAll1"), false) << flags;
  }
  TActionSnapshot s = OpenProject();
  s.Window.CanUndo = true;
  s.Window.PageStateFlags = 0x4;  // a flag outside the mask
  TRuleResult r;
  EditRules(s, r);
  EXPECT_EQ(Enabled(r, "actEditUndo1"), true);
}

// Building needs an open project, and publishing also needs a finished build. The go-to-build
// command is governed by visibility and not by Enabled, and the command that clears the recent
// list is on when that list has entries.
TEST(ProjectRules, BuildAndPublish) {
  const struct {
    bool open, built, mruEmpty;
    bool build, publish, mru;
  } cases[] = {{false, false, true, false, false, false},
               {true, false, false, true, false, true},
               {true, true, true, true, true, false}};
  for (const auto& c : cases) {
    TActionSnapshot s = OpenProject();
    s.ProjectOpen = c.open;
    s.HostBuilt = c.built;
    s.MruEmpty = c.mruEmpty;
    TRuleResult r;
    ProjectRules(s, r);
    EXPECT_EQ(Enabled(r, "actRunBuildActiveDeployment1"), c.build);
    EXPECT_EQ(Enabled(r, "actRunPublish"), c.publish);
    EXPECT_EQ(r.Find("actDeployGotoBuild")->Visible, c.built);
    EXPECT_EQ(Enabled(r, "actFileClearMRU1"), c.mru);
  }
}

// While the server is stopped the port caption reads 0. Start and stop are shown and hidden, not
// enabled and disabled, so just one of them appears. Once listening, the caption takes the service
// port, and the hint adds the shutdown port and, with Java debugging on, the debug port.
TEST(ServerRules, StartStopAndThePort) {
  TActionSnapshot s = OpenProject();
  TRuleResult r;
  ServerRules(s, r);
  EXPECT_EQ(r.Find("actStartHelperTomcat")->Visible, true);
  EXPECT_EQ(r.Find("actStopHelperTomcat")->Visible, false);
  EXPECT_EQ(r.Find("actShowTomcatPort")->Caption, ":: 0");
  EXPECT_EQ(r.Find("actShowTomcatPort")->ImageIndex, 215);
  s.ServerListening = true;
  s.HostBuilt = true;
  s.ServicePort = 18080;
  s.ShutdownPort = 19080;
  s.DebugPort = 17080;
  s.JavaDebug = true;
  r.Clear();
  ServerRules(s, r);
  EXPECT_EQ(r.Find("actStopHelperTomcat")->Visible, true);
  EXPECT_EQ(Enabled(r, "actDeployGotoHost"), true);
  EXPECT_EQ(r.Find("actShowTomcatPort")->Caption, ":: 18080");
  EXPECT_EQ(r.Find("actShowTomcatPort")->Hint,
            "Tomcat is running on port: 18080. Shutdown port: 19080, Java debug port: 17080");
}

// Modification and lock are checked together: a modified page that is locked cannot be saved, nor
// can an unlocked page without changes.
TEST(SaveRules, SavePageNeedsAModifiedUnlockedPage) {
  const struct {
    bool modified, locked, on;
  } cases[] = {{true, false, true}, {false, false, false}, {true, true, false}};
  for (const auto& c : cases) {
    TActionSnapshot s = OpenProject();
    s.Window.PageModified = c.modified;
    s.Window.Locked = c.locked;
    TRuleResult r;
    SaveRules(s, r);
    EXPECT_EQ(Enabled(r, "actFileSavePage1"), c.on);
  }
}

// The caption names the state the command switches to, not the current one, so a window in design
// offers the edit state. The hint is the same text without the ampersand that marks the menu
// shortcut. Without a window the command is off.
TEST(DesignStateRule, CaptionFollowsTheState) {
  TActionSnapshot s = OpenProject();
  TRuleResult r;
  DesignStateRule(s, r);
  EXPECT_EQ(r.Find("actRunChangeDesignState")->Caption, "&Edit state");
  EXPECT_EQ(r.Find("actRunChangeDesignState")->Hint, "Edit state");
  s.Window.Design = false;
  DesignStateRule(s, r);
  EXPECT_EQ(r.Find("actRunChangeDesignState")->Caption, "&Design state");
  s.Window = TWindowSnapshot{};
  DesignStateRule(s, r);
  EXPECT_EQ(Enabled(r, "actRunChangeDesignState"), false);
}

// The snapshot would otherwise enable many commands, which makes an untouched result meaningful.
// All three groups write into one result, so a single group that ignores the flag is enough to
// fail the test.
TEST(RuleGroups, DoNothingWhileTheWindowIsDestroyed) {
  TActionSnapshot s = TextTarget();
  s.Destroying = true;
  TRuleResult r;
  FullRules(s, r);
  IdleRules(s, r);
  RefreshRules(s, r, true);
  for (bool touched : r.Touched()) EXPECT_FALSE(touched);
}

// A side is enabled when it is offered, and removing the dock is enabled as soon as at least one
// side is. The two arrays are ordered differently: offered starts with left, whereas enabled has
// the none command in front, so its left is at index 1.
TEST(LayoutRules, DockCommandsBySidesOffered) {
  const char* const docks[] = {"actDockNone",  "actDockLeft",   "actDockTop",
                               "actDockRight", "actDockBottom", "actDockClient"};
  const struct {
    const char* what;
    bool offered[5];  // left, top, right, bottom, client
    bool enabled[6];  // in the order of docks
  } cases[] = {
      {"left and right", {true, false, true, false, false}, {true, true, false, true, false, false}},
      {"nothing offered", {false, false, false, false, false}, {false, false, false, false, false, false}},
      {"client alone", {false, false, false, false, true}, {true, false, false, false, false, true}},
      {"every side", {true, true, true, true, true}, {true, true, true, true, true, true}},
  };
  for (const auto& c : cases) {
    TActionSnapshot s = OpenProject();
    s.Layout.Known = true;
    for (int i = 0; i < 5; ++i) s.Layout.Offered[i] = c.offered[i];
    TRuleResult r;
    LayoutRules(s, r);
    for (int i = 0; i < 6; ++i) EXPECT_EQ(Enabled(r, docks[i]), c.enabled[i]) << c.what << " " << docks[i];
  }
}

// The check marks show the target even where the anchors cannot be edited: left, top and right are
// checked while the four commands are off. Anchors are indexed left, top, right, bottom.
TEST(LayoutRules, AnchorsAndTheCurrentDockShowTheTarget) {
  TActionSnapshot s = OpenProject();
  s.Layout.Known = true;
  s.Layout.Dock = 1;  // top
  s.Layout.Anchors[0] = s.Layout.Anchors[1] = s.Layout.Anchors[2] = true;
  s.Layout.AnchorsEditable = false;
  TRuleResult r;
  LayoutRules(s, r);
  const char* const anchors[] = {"actAnchorLeft", "actAnchorTop", "actAnchorRight", "actAnchorBottom"};
  const bool shown[] = {true, true, true, false};
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(Enabled(r, anchors[i]), false) << anchors[i];
    EXPECT_EQ(Checked(r, anchors[i]), shown[i]) << anchors[i];
  }
  // Exactly the dock of the code is checked: 0 none, 1 top, 2 bottom, 3 left, 4 right, 5 client.
  const char* const byCode[] = {"actDockNone", "actDockTop",   "actDockBottom",
                                "actDockLeft", "actDockRight", "actDockClient"};
  for (int code = 0; code < 6; ++code) {
    s.Layout.Dock = code;
    s.Layout.AnchorsEditable = true;
    // A fresh result for each code, so a check mark from the previous code cannot remain.
    TRuleResult each;
    LayoutRules(s, each);
    for (int i = 0; i < 6; ++i) EXPECT_EQ(Checked(each, byCode[i]), i == code) << code << " " << byCode[i];
    for (const char* anchor : anchors) EXPECT_EQ(Enabled(each, anchor), true) << anchor;
  }
}

// As long as the layout is not marked as known, the rules must not write to its commands, even
// though a side is already offered. Writing false instead would switch off commands on the basis
// of a state nobody has read.
TEST(LayoutRules, UnreadStateLeavesTheCommandsAlone) {
  TActionSnapshot s = OpenProject();
  s.Layout.Offered[0] = true;
  TRuleResult r;
  FullRules(s, r);
  RefreshRules(s, r, false);
  for (const char* name : {"actDockNone", "actDockLeft", "actAnchorLeft", "actAnchorBottom"})
    EXPECT_EQ(r.Find(name), nullptr) << name;
  // Read once, both the full and the refresh run carry it.
  s.Layout.Known = true;
  TRuleResult full, refresh;
  FullRules(s, full);
  RefreshRules(s, refresh, false);
  EXPECT_EQ(Enabled(full, "actDockLeft"), true);
  EXPECT_EQ(Enabled(refresh, "actDockLeft"), true);
  EXPECT_EQ(Enabled(refresh, "actDockTop"), false);
}

// The distance is an unsigned 32-bit difference, so it stays right when the counter wraps. From
// UINT32_MAX - 100 to 899 it is 101 + 899 = 1000 ms, which is due; to 800 it is 901 ms, which is
// not. A plain comparison of the two times would fail here.
TEST(IdleGate, OncePerSecondAcrossAWrap) {
  const struct {
    std::uint32_t first, second;
    bool runs;
  } cases[] = {
      {5000, 5999, false},  // 999 ms apart
      {5000, 6000, true},
      {UINT32_MAX - 100, 899, true},  // the counter wrapped: 1000 ms passed
      {UINT32_MAX - 100, 800, false},
  };
  for (const auto& c : cases) {
    TIdleGate gate;
    // The first call on a new gate is due whatever the time, and it starts the interval that the
    // second call is measured against.
    EXPECT_TRUE(gate.Due(c.first));
    EXPECT_EQ(gate.Due(c.second), c.runs) << c.first << " " << c.second;
  }
}

TEST(CommandStateRunner, IdleUpdateTakesNoSnapshotWhenNotDue) {
  TCommandStateRunner runner;
  int snapshots = 0, applied = 0;
  runner.Apply = [&](const TRuleResult&) { ++applied; };
  // The snapshot is passed as a function, so the runner can ask the gate first and skip the cost
  // of reading the state; at 10999 only 999 ms have passed and the function must not be called.
  const auto take = [&] {
    ++snapshots;
    return OpenProject();
  };
  EXPECT_TRUE(runner.UpdateCommandStates(10000, take));
  EXPECT_FALSE(runner.UpdateCommandStates(10999, take));
  EXPECT_EQ(snapshots, 1);
  EXPECT_EQ(applied, 1);
}

// A pending undo takes the place of the normal run: the undo is executed, the flag is cleared, and
// the project rules are not evaluated. The next call finds the flag clear and computes the states
// as usual, without a second undo.
TEST(CommandStateRunner, PendingUndoRunsUndoExactlyOnce) {
  TCommandStateRunner runner;
  int undos = 0;
  std::optional<bool> build;
  runner.RunUndo = [&] { ++undos; };
  runner.Apply = [&](const TRuleResult& r) {
    const TActionState* state = r.Find("actRunBuildActiveDeployment1");
    // Stays without a value if the callback is not called or if the result lacks the command, so
    // the check below holds in either case.
    build = state ? state->Enabled : std::nullopt;
  };
  runner.PendingUndo = true;
  runner.UpdateActionStates(OpenProject());
  EXPECT_EQ(undos, 1);
  EXPECT_FALSE(runner.PendingUndo);
  EXPECT_FALSE(build.has_value());  // the project rules did not recompute
  runner.UpdateActionStates(OpenProject());
  EXPECT_EQ(undos, 1);
  EXPECT_EQ(build, true);
}

// During the callback the format counter must be 1, which lets code reacting to control changes
// know that an update is in progress. The exception must not leave the runner, and the counter
// must still return to 0, or later updates would look nested for good.
TEST(CommandStateRunner, FullRunRaisesTheFormatCounterAndLowersItAfterAFailure) {
  TCommandStateRunner runner;
  // Starts at -1, a value the counter never takes, so the check also proves that the callback ran.
  int seen = -1;
  runner.Apply = [&](const TRuleResult&) {
    seen = runner.Counters.Format();
    throw std::runtime_error("window gone");
  };
  runner.UpdateActionStates(TextTarget());
  EXPECT_EQ(seen, 1);
  EXPECT_EQ(runner.Counters.Format(), 0);
}

// The format calls move the background counter along with their own. An end without a begin has to
// stop at 0: if it went to -1, the two begins that follow would reach only 1 instead of 2. The
// same holds for the third end after two begins.
TEST(UpdateCounters, NeverBelowZero) {
  TUpdateCounters counters;
  counters.EndFormatControlsUpdate();
  EXPECT_EQ(counters.Format(), 0);
  EXPECT_EQ(counters.Background(), 0);
  counters.BeginFormatControlsUpdate();
  counters.BeginFormatControlsUpdate();
  EXPECT_EQ(counters.Format(), 2);
  EXPECT_EQ(counters.Background(), 2);
  counters.EndFormatControlsUpdate();
  counters.EndFormatControlsUpdate();
  counters.EndFormatControlsUpdate();
  EXPECT_EQ(counters.Format(), 0);
  EXPECT_EQ(counters.Background(), 0);
}

// Writing to an unknown command throws, so a misspelt name in a rule shows up at once. Looking one
// up just answers null, the same as for a command not yet touched, so names in the tests must be
// spelt exactly.
TEST(RuleResult, UnknownNameIsRefused) {
  TRuleResult r;
  EXPECT_THROW(r.Enable("actNoSuchCommand", true), std::logic_error);
  EXPECT_EQ(r.Find("actNoSuchCommand"), nullptr);
}

}  // namespace
}  // namespace qx
