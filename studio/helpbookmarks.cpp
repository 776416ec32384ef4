/*
 * Maps the component name of a window to its help topic through a constant table searched from the
 * top. Both lookups share one search, so they agree on trimming, letter case and which row wins.
 * The context help of the main window passes its component path here and takes an empty result as
 * no topic.
 */
#include "studio/helpbookmarks.h"

#include "foundation/projectutils.h"
#include "foundation/strutils.h"

namespace qx {

namespace {

// The constant in the header fixes the size. A row too many does not compile, while a constant set
// too high leaves rows with null pointers that the search would read.
constexpr qxHelpBookmark kBookmarks[kHelpBookmarkCount] = {
    {"FormServerItemTypes", "ServerItemTypes"},
    {"FormPublishing", "host.publish"},
    {"FormDepConfigSettings", "DepConfigSettings"},
    {"ProgressDlg", "PublishingDialogue"},
    {"AltLangsForm", "crraltpages"},
    {"ConditionEditorForm", "conditionpanel"},
    {"FontEditorForm", "prop.font"},
    {"FontHistoryEditor", "font.family"},
    {"ImageMapEditorForm", "ImageMapEditor"},
    {"PEditForm", "propertyeditor"},
    {"ElementSearchForm", "searchdialog"},
    {"BrowserEditForm", "pagepreview"},
    {"BrowsersForm", "pagepreview"},
    {"SystemOptionsForm", "systemoptions"},
    {"DatasourceSelectForm", "datasources"},
    {"ProjectPropsForm", "ProjectOptions"},
    {"ShellCommandsForm", "shell"},
    {"CustomColorForm", "DefiningCustomColors"},
    {"VisualURLEditorForm", "prop.href"},
    {"URLParamsForm", "prop.href"},
    {"XmlEditorForm", "prop.xslcode"},
    {"JsEditorForm", "script.editor"},
    {"ProcessEditorForm", "prop.ctdef"},
    {"InsertPageForm", "page.remove"},
    {"InsertFolderForm", "folder.new"},
    {"InsertFileForm", "file.insert"},
    {"RV_LineForm", "richtext.hline"},
    {"RV_BookmarkForm", "richtext.bookmark"},
    {"RV_InsertNewTableForm", "richtext.table"},
    {"RV_ParagraphPropsForm", "richtext.paragraph"},
    {"RepeatParametersForm", "repeat.parms"},
    {"RepeatSortForm", "repeat.sort"},
    {"RV_NewCellPropsForm", "richtext.table"},
    {"RV_TableSplitForm", "richtext.table"},
    {"RepeatForm", "repeat"},
    {"EmailURLForm", "prop.href"},
    {"ShortcutsForm", "customizing_shortcuts"},
    {"", ""},
};

}  // namespace

std::vector<std::string> FixedHelpTopics() {
  return {kLibraryExplorerHelpTopic, kProjectExplorerHelpTopic, kPageDesignShortcutsHelpTopic, kPageContextHelpTopic};
}

const qxHelpBookmark* HelpBookmarks() {
  return kBookmarks;
}

int FindHelpBookmarkIndex(const std::string& context) {
  const std::string c = Trim(context);
  // Without this test an empty context would match the closing empty row and return 37.
  if (c.empty()) return -1;
  for (int i = 0; i < kHelpBookmarkCount; ++i)
    if (SameText(c, kBookmarks[i].Context)) return i;
  return -1;
}

std::string FindHelpBookmark(const std::string& context) {
  // For example " fonteditorform " is trimmed, matches row 6 whatever its case and gives
  // "prop.font".
  const int i = FindHelpBookmarkIndex(context);
  return i < 0 ? std::string() : kBookmarks[i].Bookmark;
}

}  // namespace qx
