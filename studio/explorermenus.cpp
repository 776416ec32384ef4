/*
 * Turns static lists of entry names into the explorer's popup menus. MenuKey maps a node kind to a
 * key of Table, and both ExplorerMenuEntries and TExplorerMenus::Menu go through it, so they agree
 * on which list a kind uses. Menu builds a QMenu from that list on first request, resolving names
 * through the lookup function, and caches it under the key. The two static helpers read a finished
 * menu recursively and take the current visibility of its actions into account.
 */
#include "studio/explorermenus.h"

#include <QAction>

#include "controller/explorernodes.h"
#include "foundation/qtstring.h"

namespace qx {

namespace {

using Entries = std::vector<std::string>;

// A shared group carries its own ">" and "<", so it can be spliced into a list at any place and
// leave the nesting level unchanged.
const Entries& Shell() {
  static const Entries e = {
      ">Shell", "actShellSendToQxEdit1", "actShellOpen1",     "actShellOpenFolder1",     "-", "#Menu_SentToItems",
      "<",      "actWinShellFile",       "actWinShellFolder", "actWinShellFileandFolder"};
  return e;
}

const Entries& ExpandCollapse() {
  static const Entries e = {
      ">Expand-Collapse", "actEditExpand1", "actEditExpandAll1", "-", "actEditCollapse1", "actEditCollapseAll1", "<"};
  return e;
}

const Entries& Status() {
  static const Entries e = {">Status",
                            "#PageStatusCompleted",
                            "#PageStatusUnderConstruction",
                            "#PageStatusNeedsReview",
                            "#PageStatusOutOfDate",
                            "<"};
  return e;
}

// Builds an entry list from pieces: the shared groups are spliced in by name.
Entries Join(std::initializer_list<std::string> parts) {
  Entries out;
  for (const std::string& p : parts) {
    // A piece that is no group name passes through as an ordinary entry. For example, Join({"@ec",
    // "-"}) yields the seven Expand-Collapse entries followed by a separator, eight in all. The
    // pointers refer to function-local statics and so stay valid.
    const Entries* group = p == "@shell"    ? &Shell()
                           : p == "@ec"     ? &ExpandCollapse()
                           : p == "@status" ? &Status()
                                            : nullptr;
    if (group)
      out.insert(out.end(), group->begin(), group->end());
    else
      out.push_back(p);
  }
  return out;
}

// Built once, on the first call. Key -1 must stay in the map, because MenuKey falls back to it for
// kinds without a list of their own.
const std::map<int, Entries>& Table() {
  static const std::map<int, Entries> table = {
      {nkProject, Join({"@shell", "-", "actFileSaveProject1", "actFileCloseAllPages1", "actFileCloseProject1", "-",
                        "actFileResetReadonly", "-", "@ec", "-", "actProjectEditDatasources1", "actEditSysinfoFile",
                        "actProjectServerItemTypes1"})},
      {nkSite, Join({"@shell", "-", "actFileNewPage1", "actFileInsertPage1", "-", "actFileInsertFolder1",
                     "actFileRestoreFolder1", "-", "actFileInsertFile1", "actFileBringFile1", "actFileResetReadonly",
                     "-", "@ec"})},
      {nkFolder, Join({"@shell", "-", "actPageGenerationCase", "-", "actFileInsertFolder1", "actFileRemoveFolder1",
                       "actFileRestoreFolder1", "-", "actFileRename1", "-", "actFileInsertFile1", "actFileBringFile1",
                       "-", "@ec"})},
      {nkFileItem, Join({"@shell", "-", "actFileChangeFile1", "actFileRemoveFile1"})},
      {nkPage, Join({"@shell",
                     "-",
                     "actPageCanGenerate",
                     "actPageGenerationCase",
                     "actPageBuildPage",
                     "-",
                     "actEditRighclickPaste",
                     "-",
                     "actFileNewPage1",
                     "actFileClonePage1",
                     "actPageSelectAsTemplate",
                     "-",
                     "actFileInsertPage1",
                     "actFileRemovePage1",
                     "actFileDeletePage1",
                     "actFileRename1",
                     "-",
                     "actFileResetReadonly",
                     "-",
                     "actDesignerElementProperties",
                     "@status",
                     "-",
                     "actPageAddAltLanguage",
                     "actFileInsertAlternatePage1",
                     "-",
                     "@ec",
                     "-",
                     "actFileInsertFile1",
                     "actFileBringFile1"})},
      {nkVariantPage, Join({"@shell", "actPageCanGenerate", "-", "actEditRighclickPaste", "-", "actFileOpenPage1",
                            "actFileRename1", "actFileRemovePage1", "actFileDeletePage1", "-", "actFileResetReadonly",
                            "-", "actDesignerElementProperties", "@status", "-", "@ec"})},
      {nkSiteTemplate, Join({"@shell", "-", "actProjectOpenSiteTemplate", "-", "actEditRighclickPaste", "-",
                             "actPageAddAltLanguage", "actFileInsertAlternatePage1", "-", "actFileResetReadonly",
                             "actDesignerElementProperties", "@status", "-", "@ec"})},
      {nkDataSourcePage, Join({"@shell", "-", "actProjectOpenDataSourcePage", "-", "actEditRighclickPaste", "-",
                               "actFileResetReadonly", "actDesignerElementProperties", "-", "@ec"})},
      {nkElement,
       Join({"actElementProperties", "-", "actEditSelectElement1", "-", "actTreeCutNodeElement",
             "actTreeCopyNodeElement", "actTreePasteInNodeElement", "actTreeDeleteNodeElement",
             "actTreeCloneNodeElement", "-", "actElementSendToBack1", "actElementBringToFront1", "-", "@ec"})},
      // Other node kinds have nothing but the tree's own commands.
      {-1, Join({"@ec"})},
  };
  return table;
}

// Returns -2 for the two kinds that get no menu, the kind itself when Table has a list for it, and
// -1 for the rest, which share one menu.
int MenuKey(int kind) {
  if (kind == nkOther || kind == nkNone) return -2;
  return Table().count(kind) ? kind : -1;
}

}  // namespace

// The kinds named here are the same as those in Table. A kind added to just one of the two would
// get the fallback's name with its own entries, or its own name with the fallback's entries.
std::string ExplorerMenuName(int kind) {
  switch (kind) {
    case nkProject: return "dxProjectPopupMenu";
    case nkFolder: return "dxFolderPopupMenu";
    case nkSite: return "dxSitePopupMenu";
    case nkSiteTemplate: return "dxSiteTemplatePopupMenu";
    case nkDataSourcePage: return "dxDataSourcePagePopupMenu";
    case nkFileItem: return "dxFileItemPopupMenu";
    case nkPage: return "dxPagePopupMenu";
    case nkVariantPage: return "dxAltPagePopupMenu";
    case nkElement: return "dxUsedElementPopupMenu";
    case nkOther:
    case nkNone: return "";
    default: return "dxOtherNodeTypesPopupMenu";
  }
}

const std::vector<std::string>& ExplorerMenuEntries(int kind) {
  static const Entries none;
  const int key = MenuKey(kind);
  if (key == -2) return none;
  // at() finds the key, since MenuKey returns either a key it has just seen in the table or -1,
  // which the table holds. The reference stays valid because the table is static.
  return Table().at(key);
}

TExplorerMenus::TExplorerMenus(QWidget* parent, std::function<QAction*(const std::string&)> lookup)
    : parent_(parent), lookup_(std::move(lookup)) {}

TExplorerMenus::~TExplorerMenus() = default;

QMenu* TExplorerMenus::Menu(int kind) {
  const int key = MenuKey(kind);
  if (key == -2) return nullptr;
  // Kinds that fall back to -1 share this slot. Whichever of them comes first builds the menu, and
  // ExplorerMenuName gives the same name for them all.
  auto& slot = menus_[key];
  // A cached menu is returned without asking the lookup again, so an entry that had no action at
  // the first build stays out of the menu. Later changes of an action's text or visibility still
  // show, because the menu holds the action itself.
  if (slot) return slot.get();
  slot = std::make_unique<QMenu>(parent_);
  slot->setObjectName(ToQString(ExplorerMenuName(kind)));
  // The back of the stack is the menu being filled. ">Shell" adds a submenu and pushes it, the
  // following names go into it, and "<" returns to the menu around it. Entries must not be empty
  // strings, since their first character is read.
  std::vector<QMenu*> stack{slot.get()};
  for (const std::string& entry : ExplorerMenuEntries(kind)) {
    QMenu* menu = stack.back();
    if (entry == "-") {
      menu->addSeparator();
    } else if (entry.front() == '>') {
      QMenu* sub = menu->addMenu(ToQString(entry.substr(1)));
      stack.push_back(sub);
    } else if (entry == "<") {
      // The root menu stays on the stack even after a surplus "<", so stack.back() remains valid.
      if (stack.size() > 1) stack.pop_back();
    } else if (QAction* action = lookup_ ? lookup_(entry.front() == '#' ? entry.substr(1) : entry) : nullptr) {
      // A leading "#" has been stripped for the lookup, so "#PageStatusCompleted" asks for
      // "PageStatusCompleted". QMenu does not take ownership of an added action, which lets one
      // action appear in several menus.
      menu->addAction(action);
    }
  }
  return slot.get();
}

bool TExplorerMenus::HasVisibleEntries(const QMenu* menu) {
  if (!menu) return false;
  for (QAction* a : menu->actions()) {
    if (!a->isVisible() || a->isSeparator()) continue;
    // A submenu counts just when something inside it would show, so a visible "Status" caption
    // over hidden items does not make the menu worth opening.
    if (a->menu() && !HasVisibleEntries(a->menu())) continue;
    return true;
  }
  return false;
}

// A visible submenu "Shell" holding one visible action "Open" gives "Shell>", "Open", "<". Unlike
// HasVisibleEntries, this lists a submenu even when nothing in it is visible, and keeps
// separators. A null menu gives an empty list.
std::vector<std::string> TExplorerMenus::VisibleCaptions(const QMenu* menu) {
  std::vector<std::string> out;
  if (!menu) return out;
  for (QAction* a : menu->actions()) {
    if (!a->isVisible()) continue;
    if (a->isSeparator()) {
      out.push_back("-");
    } else if (a->menu()) {
      out.push_back(FromQString(a->text()) + ">");
      for (const std::string& s : VisibleCaptions(a->menu())) out.push_back(s);
      out.push_back("<");
    } else {
      out.push_back(FromQString(a->text()));
    }
  }
  return out;
}

}  // namespace qx
