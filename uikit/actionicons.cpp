/*
 * Turns the studio's names and numbers into icons. Constant tables map a command name, submenu
 * caption, image number, element kind or library image index to an icon name, and ThemeIcon makes
 * the QIcon from it: out of the program's resources for names beginning with "qx-", out of the
 * icon theme for the rest. The functions ending in IconName do the table step alone, and their
 * partners pass the result to ThemeIcon. A key without a row gives an empty name and then a null
 * icon, so a miss travels through without an error. The icon theme is set up before the first
 * lookup.
 */
#include "uikit/actionicons.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QIcon>
#include <QPainter>
#include <QStandardPaths>
#include <algorithm>
#include <mutex>

namespace qx {

namespace {

// A command's picture: an icon name, or (Kind above 0) the picture of the
// element kind the command inserts.
struct TIconEntry {
  // The key of a command row, compared whole and with case by Lookup. The element kind table is
  // searched by Kind instead.
  const char* Action;
  // Null in the command rows that set Kind, so Kind has to be tested before a string is made from
  // this pointer. The element kind table fills in both.
  const char* Icon;
  // Rows written with two values leave this at 0, which makes Icon the answer. The kind codes
  // start at 5, so 0 cannot be mistaken for one of them.
  int Kind = 0;
};

// Element kind codes of the insert commands.
enum : int {
  // The numbers are what callers pass to ElementKindIconName, so they are fixed values and not
  // just positions. The enum is unscoped so that a code converts to the int in TIconEntry without
  // a cast.
  kForm = 5,
  kPanel = 6,
  kCondPanel = 7,
  // No command row in kStudio carries this code, so its picture is reached by kind only, through
  // ElementKindIconName.
  kCondition = 8,
  // The codes 9 and 10 have no name and no row here; a lookup by either gives an empty icon name.
  kScript = 11,
  // Shares its icon name with kXsl, so the two kinds look the same although their codes differ.
  kXslTemplate = 12,
  kDummy = 13,
  kCss = 14,
  kEditBox = 15,
  kFileBox = 16,
  kHtml = 17,
  kXsl = 18,
  kText = 19,
  kEditArea = 20,
  kRichText = 21,
  kImage = 22,
  kListBox = 23,
  kRadioButton = 24,
  kCheckBox = 25,
  kComboBox = 26,
  kButton = 27,
  kAction = 28,
  // Its row in kElementKinds is the one keyed "grtext".
  kGraphicText = 29,
  // A kind added to this list also needs a row in kElementKinds; without one, each command row
  // that refers to it ends up without a picture.
  kObject = 30,
};

// The one place where an element kind gets its picture. The palette and popup insert commands hold
// only the kind, so changing a row here changes both commands and the kind's own icon together.
// ElementKindIconName takes the first row with the wanted kind, and each kind has exactly one.
const TIconEntry kElementKinds[] = {
    {"form", "view-form", kForm},
    {"panel", "window", kPanel},
    {"condpanel", "choice-rhomb", kCondPanel},
    {"condition", "view-filter", kCondition},
    {"script", "text-x-script", kScript},
    {"xsltemplate", "application-xslt+xml", kXslTemplate},
    {"dummy", "edit-none", kDummy},
    {"css", "text-css", kCss},
    {"editbox", "text-field-framed", kEditBox},
    {"filebox", "document-import", kFileBox},
    {"html", "text-html", kHtml},
    {"xsl", "application-xslt+xml", kXsl},
    {"text", "draw-text", kText},
    {"editarea", "story-editor", kEditArea},
    {"richtext", "text-enriched", kRichText},
    {"image", "insert-image", kImage},
    {"listbox", "gnumeric-object-list", kListBox},
    {"radiobutton", "qx-radio-button", kRadioButton},
    {"checkbox", "qx-check-box", kCheckBox},
    {"combobox", "gnumeric-object-combo", kComboBox},
    {"button", "insert-button", kButton},
    {"action", "view-form-action", kAction},
    {"grtext", "artistictext-tool", kGraphicText},
    {"object", "application-x-object", kObject},
};

// The studio's commands, by category as the command table holds them, then
// the library explorer's own.
const TIconEntry kStudio[] = {
    // Horizontal Align
    {"actAlignToLeft", "align-horizontal-left"},
    {"actAlignSpaceHorizontallyEqually", "distribute-horizontal-equal"},
    {"actAlignSpaceHorizontally", "distribute-horizontal-gaps"},
    {"actAlignToRight", "align-horizontal-right"},
    {"actAlignVCenter", "align-horizontal-center"},
    {"actAlignCenterVertical", "distribute-horizontal-page"},
    // Vertical Align
    {"actAlignHCenter", "align-vertical-center"},
    {"actAlignCenterHorizontal", "distribute-vertical-page"},
    {"actAlignToTop", "align-vertical-top"},
    {"actAlignSpaceVerticallyEqually", "distribute-vertical-equal"},
    {"actAlignSpaceVertically", "distribute-vertical-gaps"},
    {"actAlignToBottom", "align-vertical-bottom"},
    // Edit
    {"actEditUndo1", "edit-undo"},
    {"actEditUndoAll1", "edit-undo-history"},
    {"actEditRedo1", "edit-redo"},
    {"actEditSelectAll1", "edit-select-all"},
    {"actEditCut1", "edit-cut"},
    {"actEditCopy1", "edit-copy"},
    {"actEditPaste1", "edit-paste"},
    {"actEditRighclickPaste", "edit-paste"},
    {"actEditDelete1", "edit-delete"},
    {"actEditSearch1", "edit-find-project"},
    {"actEditFindText1", "edit-find"},
    {"actEditFindNext1", "go-down-search"},
    {"actEditReplace1", "edit-find-replace"},
    {"actEditProperties1", "document-properties"},
    {"actEditExpand1", "go-down"},
    {"actEditExpandAll1", "go-bottom"},
    {"actEditCollapse1", "go-up"},
    {"actEditCollapseAll1", "go-top"},
    {"actEditSelectElement1", "edit-select"},
    {"actEditShortcuts1", "configure-shortcuts"},
    {"actEditHyperlink", "insert-link"},
    {"actCopyElementPath1", "edit-copy-path"},
    {"actSetTabIndexes", "format-list-ordered"},
    {"actEditCopy2", "edit-copy"},
    // View
    {"actDwmOff", "preferences-desktop-effects"},
    {"actHideProjectExplorer1", "view-left-close"},
    {"actShowAlignmentPalette1", "align-horizontal-left"},
    {"actShowFormatBar1", "format-text-bold"},
    {"actViewLibrary1", "view-catalog"},
    {"actShowPropertyEditor1", "document-properties"},
    {"actShowHideExplorerPage1", "view-list-tree"},
    {"actShowFullScreen1", "view-fullscreen"},
    {"actViewPageLayout1", "view-pages-single"},
    {"actViewHTMLLayout1", "viewhtml"},
    {"actViewGrid1", "view-grid"},
    {"actViewResolutionMarkers1", "snap-page"},
    {"actViewElementBorders1", "snap-bounding-box"},
    {"actShowConsole", "utilities-terminal"},
    {"actShowIBrowser", "internet-web-browser"},
    {"actShowXmlDataViewer", "dialog-xml-editor"},
    // File
    {"actFileNewProject1", "project-development-new-template"},
    {"actFileOpenProject1", "project-open"},
    {"actFileSaveProject1", "document-save-all"},
    {"actFileCloseProject1", "project-development-close"},
    {"actFileNewSite1", "folder-html"},
    {"actFileNewPage1", "document-new"},
    {"actFileOpenPage1", "document-open"},
    {"actFileSavePage1", "document-save"},
    {"actFileSavePageAs1", "document-save-as"},
    {"actFileClonePage1", "edit-clone"},
    {"actFileClosePage1", "document-close"},
    {"actFileRemovePage1", "list-remove"},
    {"actFileDeletePage1", "edit-delete"},
    {"actFileInsertPage1", "document-revert"},
    {"actFileInsertAlternatePage1", "document-revert"},
    {"actFileCloseAllPages1", "project-development-close-all"},
    {"actFileExit1", "application-exit"},
    {"actFileMenuExit1", "application-exit"},
    {"actFileClearMRU1", "edit-clear-history"},
    {"actFileRemoveInvalidMRUs1", "edit-clear-list"},
    {"actFileReopenMRUItem1", "document-open-recent"},
    {"actFileRename1", "edit-rename"},
    {"actFileInsertFolder1", "folder-new"},
    {"actFileRemoveFolder1", "edit-delete-remove"},
    {"actFileInsertFile1", "list-add"},
    {"actFileBringFile1", "edit-download"},
    {"actFileRemoveFile1", "list-remove"},
    {"actFileChangeFile1", "document-swap"},
    {"actFileRestoreFolder1", "folder-sync"},
    {"actFileResetReadonly", "object-locked"},
    // Help
    {"actHelpAbout1", "help-about"},
    {"actHelpVantor1", "help-contents"},
    {"actHelpQuillonHomePage1", "go-home"},
    {"actHelpNeedFor1", "help-contextual"},
    {"actHelpTipOfDay", "help-hint"},
    {"actStartWelcome", "tools-wizard"},
    {"actOpenStartPage", "view-pim-news"},
    {"actHelpPageDesignShortcuts", "help-keybord-shortcuts"},
    // no category
    {"InitiateForm1", "window-new"},
    // Tool
    {"actToolSystemOptions1", "configure"},
    {"actToolShowErrorLog1", "viewlog"},
    {"actToolShowFontFamilyList1", "preferences-desktop-font"},
    {"actToolShellCommands", "run-build-configure"},
    {"actToolCustomColors", "color-management"},
    // Preview
    {"actPreviewInDefaultBrowser1", "document-preview"},
    {"actPreviewEditBrowsers1", "internet-web-browser"},
    // PaletteInsert
    {"actPaletteInsertFormPanel1", nullptr, kForm},
    {"actPaletteInsertOneLineTextInput1", nullptr, kEditBox},
    {"actPaletteInsertScrollingTextInput1", nullptr, kEditArea},
    {"actPaletteInsertCheckBox1", nullptr, kCheckBox},
    {"actPaletteInsertRadioButton1", nullptr, kRadioButton},
    {"actPaletteInsertDropDownMenu1", nullptr, kComboBox},
    {"actPaletteInsertListBox1", nullptr, kListBox},
    {"actPaletteInsertPushButton1", nullptr, kButton},
    {"actPaletteInsertBasicPanel1", nullptr, kPanel},
    {"actPaletteInsertRichedit1", nullptr, kRichText},
    {"actPaletteInsertTextfield1", nullptr, kText},
    {"actPaletteInsertHtmlField1", nullptr, kHtml},
    {"actPaletteInsertImage1", nullptr, kImage},
    {"actPaletteInsertObject1", nullptr, kObject},
    {"actPaletteInsertAction1", nullptr, kAction},
    {"actPaletteInsertCondPanel1", nullptr, kCondPanel},
    {"actPaletteInsertArrowButton1", "edit-select"},
    {"actPaletteInsertFilebox1", nullptr, kFileBox},
    {"actPaletteInsertScript1", nullptr, kScript},
    {"actPaletteInsertDummy1", nullptr, kDummy},
    {"actPaletteInsertXSL1", nullptr, kXsl},
    {"actPaletteInsertXslTemplate1", nullptr, kXslTemplate},
    {"actPaletteInsertGraphicText1", nullptr, kGraphicText},
    {"actPaletteInsertCss1", nullptr, kCss},
    // PopupInsert
    {"actPopupInsertFormPanel1", nullptr, kForm},
    {"actPopupInsertOneLineTextInput1", nullptr, kEditBox},
    {"actPopupInsertScrollingTextInput1", nullptr, kEditArea},
    {"actPopupInsertCheckBox1", nullptr, kCheckBox},
    {"actPopupInsertRadioButton1", nullptr, kRadioButton},
    {"actPopupInsertDropDownMenu1", nullptr, kComboBox},
    {"actPopupInsertListBox1", nullptr, kListBox},
    {"actPopupInsertPushButton1", nullptr, kButton},
    {"actPopupInsertBasicPanel1", nullptr, kPanel},
    {"actPopupInsertRichedit1", nullptr, kRichText},
    {"actPopupInsertTextfield1", nullptr, kText},
    {"actPopupInsertHtmlField1", nullptr, kHtml},
    {"actPopupInsertImage1", nullptr, kImage},
    {"actPopupInsertObject1", nullptr, kObject},
    {"actPopupInsertAction1", nullptr, kAction},
    {"actPopupInsertCondPanel1", nullptr, kCondPanel},
    {"actPopupInsertFilebox1", nullptr, kFileBox},
    {"actPopupInsertScript1", nullptr, kScript},
    {"actPopupInsertDummy1", nullptr, kDummy},
    {"actPopupInsertXsl1", nullptr, kXsl},
    {"actPopupInsertXslTemplate1", nullptr, kXslTemplate},
    {"actPopupInsertGraphicText1", nullptr, kGraphicText},
    {"actPopupInsertCss1", nullptr, kCss},
    // Windows
    {"actWindowsShowOpenedPage1", "document-open-recent"},
    {"actWindowsReopen1", "document-open-recent"},
    {"actWindowsOtherOpenedPages1", "view-list-text"},
    {"actWindowsTileHorz1", "view-split-top-bottom"},
    {"actWindowsTileVert1", "view-split-left-right"},
    {"actWindowsCascade1", "window-duplicate"},
    {"actWindowsArrangeIcons1", "view-list-icons"},
    {"actWindowsNextWindow1", "go-next"},
    {"actWindowsPreviousWindow1", "go-previous"},
    // Run
    {"actRunRefreshLibrary", "view-refresh"},
    {"actRunChangeDesignState", "document-edit"},
    {"actRunChangeSnapToGrid", "snap"},
    {"actRunDeployProject", "run-install"},
    {"actRunStartAppServer1", "media-playback-start"},
    {"actRunStopAppServer1", "media-playback-stop"},
    {"actRunBuildActiveDeployment1", "run-build"},
    {"actRunFullBuildActDeployment", "run-build-clean"},
    {"actRunPublish", "document-send"},
    {"actBuildAndPublish", "run-build-install"},
    {"actBuildAndTest", "debug-run"},
    {"actShowTomcatPort", "network-disconnect"},
    // Popup
    {"actPopupAlignToGrid", "view-grid"},
    {"actPopupBringToFront", "object-order-front"},
    {"actPopupSendToBack", "object-order-back"},
    {"actPopupSetOriginalSize1", "zoom-original"},
    {"actPopupSetSource1", "document-open"},
    {"actPopupImageMapper1", "edit-image"},
    {"actPopupTextMultiLine", "text-wrap"},
    // Tree
    {"actTreeSavePage1", "document-save"},
    {"actTreeSavePageAs1", "document-save-as"},
    {"actTreeClosePage1", "document-close"},
    {"actTreeCutNodeElement", "edit-cut"},
    {"actTreeCopyNodeElement", "edit-copy"},
    {"actTreePasteInNodeElement", "edit-paste"},
    {"actTreeDeleteNodeElement", "edit-delete"},
    {"actTreeCloneNodeElement", "edit-clone"},
    // Format
    {"actFormatBold1", "format-text-bold"},
    {"actFormatItalic1", "format-text-italic"},
    {"actFormatUnderlined1", "format-text-underline"},
    {"actFormatStrikeOut1", "format-text-strikethrough"},
    {"actFormatAlgnLeft1", "format-justify-left"},
    {"actFormatAlgnCenter1", "format-justify-center"},
    {"actFormatAlgnRight1", "format-justify-right"},
    {"actFormatAlgnTiled1", "format-justify-fill"},
    // Others
    {"actStatusErrorFlasher1", "dialog-warning"},
    // Size
    {"actSizeShrinkContainer1", "zoom-fit-selection"},
    {"actSizeShrinkWidth", "zoom-out-x"},
    {"actSizeEnlargeWidth", "zoom-in-x"},
    {"actSizeShrinkHeight", "zoom-out-y"},
    {"actSizeEnlargeHeight", "zoom-fit-height"},
    {"actSizetoLeftMost", "align-horizontal-left-out"},
    {"actSizetoRightMost", "align-horizontal-right-out"},
    {"actSizetoTopMost", "align-vertical-top-out"},
    {"actSizetoBottomMost", "align-vertical-bottom-out"},
    {"actSizeHorizontally", "zoom-fit-width"},
    {"actSizeVertically", "zoom-fit-height"},
    // Page
    {"actPageEditAltLangs", "preferences-desktop-locale"},
    {"actPageAltLanguagesList", "languages"},
    {"actPageAddAltLanguage", "document-new-from-template"},
    {"actPageSelectAsTemplate", "template"},
    {"actPageUseParentTemplate", "go-parent-folder"},
    {"actPageUseSelectedTemplate", "insert-link"},
    {"actPageClearSelectedTemplate", "edit-clear"},
    {"actPageCanGenerate", "run-build-prune"},
    {"actPageGenerationCase", "view-filter"},
    {"actPageBuildPage", "run-build-file"},
    // Designer
    {"actDesignerSetDefaultImageSize1", "zoom-original"},
    {"actDesignerSetImageSource1", "insert-image"},
    {"actDesignerLocateInTree1", "go-jump"},
    {"actDesignerReloadImage1", "view-refresh"},
    {"actDesignerElementProperties", "document-properties"},
    // Project
    {"actProjectEditDatasources1", "server-database"},
    {"actProjectServerItemTypes1", "folder-templates"},
    {"actProjectDovaruViva1", "document-revert"},
    {"actProjectRemoveSite1", "list-remove"},
    {"actProjectSiteName1", "globe"},
    {"actProjectProperties1", "document-properties"},
    {"actProjectOpenSiteTemplate", "document-open"},
    {"actProjectOpenDataSourcePage", "document-open"},
    {"actEditSysinfoFile", "configure"},
    // Richview
    {"actRVFormatItemProperties", "document-properties"},
    {"actRVFormatBackGroudPicture", "games-config-background"},
    {"actRVInsertBulletList", "format-list-unordered"},
    {"actRVInsertBulletItem", "list-add"},
    {"actRVDeleteBulletItem", "list-remove"},
    {"actRVInsertPicture", "insert-image"},
    {"actRVInsertBookmark", "bookmark-new"},
    {"actRVInsertLine", "insert-horizontal-rule"},
    {"actRVTableInsert", "insert-table"},
    {"actRVTableProperties", "table"},
    {"actRVCellProperties", "insertcell"},
    {"actRVTableRepeat", "edit-duplicate"},
    {"actRVTableMergeCells", "edit-table-cell-merge"},
    {"actRVTableDeleteColumns", "edit-table-delete-column"},
    {"actRVTableDeleteRows", "edit-table-delete-row"},
    {"actRVTableInsertRowAbove", "edit-table-insert-row-above"},
    {"actRVTableInsertRowBelow", "edit-table-insert-row-below"},
    {"actRVTableInsertColumnLeft", "edit-table-insert-column-left"},
    {"actRVTableInsertColumnRight", "edit-table-insert-column-right"},
    {"actRVTableSplitVertically", "view-split-left-right"},
    {"actRVTableSplitHorizontally", "view-split-top-bottom"},
    {"actRVTableUnmergeRows", "edit-table-cell-split"},
    {"actRVTableUnmergeColumns", "edit-table-cell-split"},
    {"actRVTableUnmergeRowsAndColumns", "edit-table-cell-split"},
    {"actRVClearLink", "remove-link"},
    {"actRVDecreaseIndent", "format-indent-less"},
    {"actRVIncreaseIndent", "format-indent-more"},
    {"actRVBulletsAndNumbering", "view-list-text"},
    {"actRVPlainBullets", "format-list-unordered"},
    {"actRVNumberBullets", "format-list-ordered"},
    {"actRVBulletItemProperties", "document-properties"},
    {"actRVParagraphProperties", "text_line_spacing"},
    {"actRVVertAlignTop", "format-align-vertical-top"},
    {"actRVVertAlignMid", "format-align-vertical-center"},
    {"actRVVertAlignBottom", "format-align-vertical-bottom"},
    {"actRVVertAlignDefault", "format-border-set-none"},
    // Element
    {"actElementAddToLibrary", "bookmark-new"},
    {"actElementSaveToLibrary", "document-save"},
    {"actElementAddToProjectLibrary", "bookmark-add-folder"},
    {"actElementBringToFront1", "object-order-front"},
    {"actElementSendToBack1", "object-order-back"},
    {"actElementSaveAsTheme", "preferences-desktop-theme"},
    {"actElementProperties", "document-properties"},
    {"actElementHelp", "help-contextual"},
    {"actElementEditPropsAttrs", "document-edit"},
    // Shell
    {"actShellOpen1", "system-run"},
    {"actShellSendToQxEdit1", "accessories-text-editor"},
    {"actShellOpenFolder1", "document-open-folder"},
    {"actWinShellFile", "document-properties"},
    {"actWinShellFolder", "folder"},
    {"actWinShellFileandFolder", "document-multiple"},
    // Deployment
    {"actDeploymentConfiguration", "run-build-configure"},
    {"actDeployGotoHost", "internet-web-browser"},
    {"actDeployGotoBuild", "folder-open"},
    {"actDeployShowBuildLog", "text-x-log"},
    {"actSetActiveDepConfig", "dialog-ok-apply"},
    {"actStartHelperTomcat", "media-playback-start"},
    {"actStopHelperTomcat", "media-playback-stop"},
    {"actDeployHost", "run-install"},
    {"actOpenFolderHelperTomcat", "folder-open"},
    {"actOpenFolderWizardData", "folder-open"},
    // Background
    {"actBkgroundPicture", "games-config-background"},
    // Rollup-Down
    {"actPanelRollUpDown", "window-shade"},
    // Dock
    {"actDockNone", "qx-dock-none"},
    {"actDockLeft", "qx-dock-left"},
    {"actDockRight", "qx-dock-right"},
    {"actDockTop", "qx-dock-top"},
    {"actDockBottom", "qx-dock-bottom"},
    {"actDockClient", "qx-dock-client"},
    // Anchor
    {"actAnchorLeft", "qx-anchor-left"},
    {"actAnchorTop", "qx-anchor-top"},
    {"actAnchorRight", "qx-anchor-right"},
    {"actAnchorBottom", "qx-anchor-bottom"},
    // Richview Popup
    {"actRVPopupTableInsert", "insert-table"},
    {"actRVPopupTableProperties", "table"},
    {"actRVPopupCellProperties", "insertcell"},
    {"actRVPopupTableRepeat", "edit-duplicate"},
    {"actRVPopupTableDeleteColumns", "edit-table-delete-column"},
    {"actRVPopupTableDeleteRows", "edit-table-delete-row"},
    {"actRVPopupTableInsertRow", "edit-table-insert-row-above"},
    {"actRVPopupTableInsertColumn", "edit-table-insert-column-left"},
    {"actRVPopupTableAddRow", "edit-table-insert-row-under"},
    {"actRVPopupAddColumn", "edit-table-insert-column-right"},
    {"actRVPopupTableSplit", "edit-table-cell-split"},
    {"actRVPopupTableMergeCells", "edit-table-cell-merge"},
    {"actRVPopupVertAlignTop", "format-align-vertical-top"},
    {"actRVPopupVertAlignMid", "format-align-vertical-center"},
    {"actRVPopupVertAlignBottom", "format-align-vertical-bottom"},
    {"actRVPopupVertAlignDefault", "format-border-set-none"},
    // The library explorer's commands
    {"actBasicView", "view-list-text"},
    {"actIMediateView", "view-list-details"},
    {"actFullView", "view-list-tree"},
    {"actCustomView", "view-filter"},
    {"actRefreshTree", "view-refresh"},
    {"actTreeRefreshNode", "view-refresh"},
    {"actShellOpenWithqxEdit1", "accessories-text-editor"},
    {"actOpenLibRoot", "folder-root"},
    {"actShellResetReadonly", "object-locked"},
    {"actElmHelp", "help-contextual"},
    {"actWinShellFileAndFolder", "document-multiple"},
};

// Kept apart from kStudio because the editor names its commands differently: "actEditUndo" is
// found here, while the studio's table has "actEditUndo1". Every row gives its icon name directly,
// so Kind stays 0 throughout.
const TIconEntry kEditor[] = {
    {"actFileNew", "document-new"},
    {"actFileNewWithType", "document-new-from-template"},
    {"actFileOpen", "document-open"},
    {"actFileSave", "document-save"},
    {"actFileSaveAs", "document-save-as"},
    {"actFileSaveAll", "document-save-all"},
    {"actFileClose", "document-close"},
    {"actFilePrint", "document-print"},
    {"actFileDirectPrint", "document-print-direct"},
    {"actFilePrintPreview", "document-print-preview"},
    {"actFileExit", "application-exit"},
    {"actEditUndo", "edit-undo"},
    {"actEditRedo", "edit-redo"},
    {"actEditUndoAll", "edit-undo-history"},
    {"actEditClearUndo", "edit-clear-history"},
    {"actEditCut", "edit-cut"},
    {"actEditCopy", "edit-copy"},
    {"actEditPaste", "edit-paste"},
    {"actEditDeleteLine", "edit-delete"},
    {"actEditSelectAll", "edit-select-all"},
    {"actEditReadOnly", "object-locked"},
    {"actSearchFind", "edit-find"},
    {"actSearchFindInFiles", "find-location"},
    {"actSearchFindNext", "go-down-search"},
    {"actSearchReplace", "edit-find-replace"},
    {"actSearchGotoLine", "go-jump"},
    {"actViewShowGutter", "view-left-new"},
    {"actViewOptions", "configure"},
    {"actViewShortcuts1", "configure-shortcuts"},
    {"actFormatWordWrap", "text-wrap"},
    {"actFormatIncreaseIndent", "format-indent-more"},
    {"actFormatDecreaseIndent", "format-indent-less"},
    {"actFormatIncreaseIndentByTab", "format-indent-more"},
    {"actFormatDecreaseIndentByTab", "format-indent-less"},
    {"actFormatTabsToSpaces", "format-text-code"},
    {"actXMLTextView", "text-plain"},
    {"actXMLDOMView", "view-web-browser-dom-tree"},
    {"actXMLCloseTag", "xml-element-new"},
    {"actXMLSelectCurrentTag", "edit-select-text"},
    {"actXMLCheckWellForm", "dialog-ok-apply"},
    {"actXMLPretyFormat", "format-justify-left"},
    {"actXMLNormalizeData", "edit-clear-all"},
    {"actWindowNext", "go-next"},
    {"actWindowPrevious", "go-previous"},
    {"actWindowTile", "view-split-left-right"},
    {"actWindowCascade", "window-duplicate"},
    {"actWindowArrange", "view-list-icons"},
    {"actToolsShellCommands", "run-build-configure"},
    {"actHelpWebSite", "internet-web-browser"},
    {"actHelpAbout", "help-about"},
};

// Keyed by the caption as the menu holds it, ampersand included: "&Reopen" finds its row and
// "Reopen" does not. A caption that is reworded or translated before the lookup gets no picture.
const std::pair<const char*, const char*> kSubMenus[] = {
    {"&Reopen", "document-open-recent"},
    {"Status", "flag"},
    {"Preview in Browser", "document-preview"},
    {"Page", "text-x-generic"},
    {"Insert", "list-add"},
    {"Table", "insert-table"},
    {"Split", "edit-table-cell-split"},
    // The designer's context menu
    {"Alignment", "align-horizontal-left"},
    {"Size", "zoom-fit-width"},
    {"Dock", "qx-dock-left"},
    {"Format", "format-text-bold"},
    {"Context", "view-list-details"},
    {"Library", "view-catalog"},
};

// The images a command switches at run time.
const std::pair<int, const char*> kImages[] = {
    {20, "view-fullscreen"},      // full screen: off
    {21, "view-restore"},         // full screen: on
    {122, "insert-link"},         // "Use Selected Template" checked
    {123, "remove-link"},         // and not
    {214, "network-connect"},     // the local server runs on the port shown
    {215, "network-disconnect"},  // it does not run
};

// The position is the key: 0 is "folder", 1 "folder-open", 2 "folder-templates" and 3
// "application-x-object". Inserting or reordering entries changes what existing index numbers
// show; appending at the end does not.
const char* const kLibraryImages[] = {"folder", "folder-open", "folder-templates", "application-x-object"};

// Scans a command table from the front, so the first row wins if a name is listed twice.
// "actEditCut1" has Kind 0 and gives "edit-cut"; "actPaletteInsertImage1" has Kind 22 and gives
// "insert-image" by way of kElementKinds. The returned view points at a string literal and stays
// valid for the life of the program.
std::string_view Lookup(const TIconEntry* begin, const TIconEntry* end, std::string_view action) {
  // Comparing a string_view with a C string compares the characters, not the pointers, so the
  // caller's name may come from any buffer.
  const auto it = std::find_if(begin, end, [action](const TIconEntry& e) { return action == e.Action; });
  // An unknown command is an ordinary result here: the empty view becomes a null icon in
  // ThemeIcon.
  if (it == end) return {};
  // Kind is looked at first because Icon is null in the rows that have one, and building a
  // string_view from a null pointer is undefined behaviour.
  return it->Kind > 0 ? ElementKindIconName(it->Kind) : std::string_view(it->Icon);
}

// Where a desktop's platform names no icon folders (the offscreen platform,
// a bare window system) the XDG data folders are searched as the desktops do.
void AddXdgIconFolders() {
  // Starts from the paths Qt already has and appends to them, so folders named by the platform
  // keep their precedence.
  QStringList paths = QIcon::themeSearchPaths();
  // The icon folder in the user's home goes ahead of the shared ones, since theme paths are
  // searched in order.
  QStringList folders{QDir::homePath() + "/.icons"};
  // On a Linux desktop these are typically the user's local share folder followed by the system's
  // share folders, each of which may hold an "icons" folder.
  for (const QString& data : QStandardPaths::standardLocations(QStandardPaths::GenericDataLocation))
    folders << data + "/icons";
  // Remembers whether the list grew, so that the search paths are left untouched when there is
  // nothing new to add.
  bool added = false;
  for (const QString& folder : folders) {
    // Because paths grows inside the loop, this test also drops a folder that comes up twice among
    // the candidates, not just one that Qt already knew. Folders that do not exist are left out.
    if (paths.contains(folder) || !QDir(folder).exists()) continue;
    paths << folder;
    added = true;
  }
  // Replaces the whole list, which is why the earlier paths had to be copied into it first.
  if (added) QIcon::setThemeSearchPaths(paths);
}

}  // namespace

// Prepares QIcon's global theme settings: first the folders to search, then the theme to fall back
// on, and last a current theme if there is none. A theme chosen by the desktop is kept. Running it
// again does no harm, since folders already in the search paths are skipped and the names are set
// to the same values.
void InstallIconTheme() {
  AddXdgIconFolders();
  // Used for names that the current theme does not have, so a desktop theme with fewer icons still
  // yields pictures where breeze is installed.
  QIcon::setFallbackThemeName(QStringLiteral("breeze"));
  // Without a theme of the desktop, lookups never reach the fallback.
  if (QIcon::themeName().isEmpty()) QIcon::setThemeName(QStringLiteral("breeze"));
}

// The single way from an icon name to a QIcon; the other icon functions end here. A null icon
// comes back for an empty name and for a picture that cannot be found, so callers that must not
// lose an existing picture test isNull, as SetActionImage does.
QIcon ThemeIcon(std::string_view iconName) {
  // Returns before the theme is set up, so a table miss costs nothing more.
  if (iconName.empty()) return {};
  static std::once_flag installed;
  // The theme has to be in place before fromTheme is asked. The flag lets the first lookup with a
  // name do the work, and a second thread arriving meanwhile waits until it has finished.
  std::call_once(installed, InstallIconTheme);
  // The length is passed along because a string_view need not end in a zero byte.
  const QString name = QString::fromUtf8(iconName.data(), static_cast<qsizetype>(iconName.size()));
  // Names with this prefix belong to the program and are never looked up in the theme.
  // "qx-dock-left" becomes ":/qx/icons/qx-dock-left.svg".
  if (name.startsWith(QLatin1String("qx-"))) {
    const QString own = QStringLiteral(":/qx/icons/") + name + QStringLiteral(".svg");
    // A QIcon built from a file name is not null even if the file is missing, so the check is what
    // keeps isNull meaningful for the callers.
    return QFile::exists(own) ? QIcon(own) : QIcon();
  }
  return QIcon::fromTheme(name);
}

// Also answers for the library explorer's commands, whose rows stand at the end of the same table.
// "actDockLeft" gives "qx-dock-left"; an editor name such as "actFileNew" gives an empty view.
std::string_view StudioActionIconName(std::string_view actionName) {
  return Lookup(std::begin(kStudio), std::end(kStudio), actionName);
}

// Searches the editor's table only. A name that just kStudio knows is not found, so the caller has
// to choose the function that fits the window the command belongs to.
std::string_view EditorActionIconName(std::string_view actionName) {
  return Lookup(std::begin(kEditor), std::end(kEditor), actionName);
}

// For "actPaletteInsertCheckBox1" the path runs from the command row to kind 25, then to
// "qx-check-box", and ends at the program's own resource file.
QIcon StudioActionIcon(std::string_view actionName) {
  return ThemeIcon(StudioActionIconName(actionName));
}

// Takes the same route as StudioActionIcon but with the editor's table, where the icon name is
// always in the row itself.
QIcon EditorActionIcon(std::string_view actionName) {
  return ThemeIcon(EditorActionIconName(actionName));
}

// Gives the name alone; the caller gets the picture by passing it to ThemeIcon. The match is
// exact, so "insert" does not find "Insert".
std::string_view SubMenuIconName(std::string_view caption) {
  for (const auto& [name, icon] : kSubMenus)
    if (caption == name) return icon;
  // Submenus without a row are expected, and an empty name stands for no picture.
  return {};
}

// The numbers are sparse keys, not positions, so the table is searched instead of indexed: 122
// gives "insert-link", and 121 has no row and gives an empty name.
std::string_view ImageIconName(int imageNumber) {
  for (const auto& [number, name] : kImages)
    if (number == imageNumber) return name;
  return {};
}

// Null for a number without a row as well as for a name the theme lacks; SetActionImage treats
// both cases alike.
QIcon ImageIcon(int imageNumber) {
  return ThemeIcon(ImageIconName(imageNumber));
}

// Switches the picture of a command whose state has changed. Going to full screen, for instance,
// means calling it with 21 for "view-restore", and leaving it with 20 for "view-fullscreen".
void SetActionImage(QAction* action, int imageNumber) {
  // A null action is accepted and ignored, so callers need not test for a command that does not
  // exist.
  if (!action) return;
  // Set before the icon is looked up and whatever the outcome, so the action carries the number
  // last asked for even when no picture was found for it.
  action->setProperty("qxImageIndex", imageNumber);
  const QIcon icon = ImageIcon(imageNumber);
  // Setting a null icon would take away the picture the action has; keeping the old one leaves the
  // command recognisable.
  if (!icon.isNull()) action->setIcon(icon);
}

// Serves callers that know an element's kind and also Lookup, for the insert commands. Kinds 12
// and 18 both give "application-xslt+xml"; 0, 9 or any other code without a row gives an empty
// name.
std::string_view ElementKindIconName(int kind) {
  for (const TIconEntry& e : kElementKinds)
    if (e.Kind == kind) return e.Icon;
  return {};
}

// An element shown by its kind gets the same picture as the command that inserts it, since both
// names come from kElementKinds.
QIcon ElementKindIcon(int kind) {
  return ThemeIcon(ElementKindIconName(kind));
}

std::string_view LibraryImageIconName(int index) {
  // Valid indexes run from 0 to 3. The size is cast to int so that the comparison stays signed,
  // and both -1 and 4 give an empty name instead of reading outside the array.
  if (index < 0 || index >= static_cast<int>(std::size(kLibraryImages))) return {};
  return kLibraryImages[index];
}

// An index out of range ends as a null icon, so a caller may pass a number such as -1 for an entry
// without a picture.
QIcon LibraryImageIcon(int index) {
  return ThemeIcon(LibraryImageIconName(index));
}

// Draws an icon into a square image of size by size pixels, for callers that need pixels and not a
// QIcon. The result has these dimensions whether or not there was anything to draw.
QImage IconPicture(const QIcon& icon, int size) {
  // The format has an alpha channel, so the parts the icon does not cover can stay see-through.
  QImage image(size, size, QImage::Format_ARGB32);
  // A new QImage has undefined pixels, and the icon may not cover them all, so they are cleared
  // before anything is painted or returned.
  image.fill(Qt::transparent);
  // Gives a fully transparent picture for a missing icon, so a caller that lays images out side by
  // side keeps its spacing.
  if (icon.isNull()) return image;
  QPainter p(&image);
  // With the default alignment, an icon that comes out smaller than the square is centred in it.
  icon.paint(&p, QRect(0, 0, size, size));
  return image;
}

}  // namespace qx
