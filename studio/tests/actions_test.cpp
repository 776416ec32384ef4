/*
 * Checks the fixed command table without building a window. One test compares the printed listing
 * with a golden file, and the others walk the table entry by entry for rules a listing can't show:
 * unique names, flags that agree, shortcuts that don't collide, and bars that refer to known
 * commands. Lookups go through FindActionDef, which has to return the entry inside the table
 * itself. The tests share no state and can run in any order.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <set>
#include <sstream>

#include "studio/actions.h"
#include "uikit/shortcuts/shortcutkeys.h"

namespace qx {
namespace {

// A file that can't be opened yields an empty string, so the caller's comparison fails instead of
// throwing. Binary mode keeps line ends as they are on disk.
std::string ReadFile(const std::string& name) {
  std::ifstream in(name, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

TEST(ActionTable, MatchesTheGoldenList) {
  EXPECT_EQ(ActionTableListing(), ReadFile(std::string(QX_TEST_DATA) + "/actions.txt"));
  // Adding or removing a command means changing this count, the golden file and the item total in
  // the bar manager test together.
  EXPECT_EQ(MainActionTable().size(), 314u);
  EXPECT_EQ(ActionCategories().size(), 30u);
}

TEST(ActionTable, NamesAreUniqueAndFound) {
  std::set<std::string> names;
  for (const TActionDef& def : MainActionTable()) {
    EXPECT_TRUE(names.insert(def.Name).second) << def.Name;
    // Addresses are compared, so a copy of the entry would not do.
    EXPECT_EQ(FindActionDef(def.Name), &def);
  }
  // Lookup by name respects case: this is actFileSavePage1 in lower case, and it must not match.
  EXPECT_EQ(FindActionDef("actfilesavepage1"), nullptr);
  EXPECT_EQ(FindActionDef(""), nullptr);
}

TEST(ActionTable, StatesHoldTogether) {
  std::map<int, int> groupSizes;
  for (const TActionDef& def : MainActionTable()) {
    if (def.Flags & afChecked) {
      EXPECT_TRUE(def.Flags & afCheckable) << def.Name;
    }
    // Group 0 means the command belongs to no exclusive group.
    if (def.Group) {
      EXPECT_TRUE(def.Flags & afCheckable) << def.Name;
      ++groupSizes[def.Group];
    }
  }
  for (const auto& [group, size] : groupSizes) EXPECT_GE(size, 2) << group;
  // One of each exclusive group is down at start at most.
  std::map<int, int> down;
  for (const TActionDef& def : MainActionTable()) {
    if (def.Group && (def.Flags & afChecked)) {
      // The count rises before it is compared, so a second checked member of a group gives 2 and
      // is reported by name.
      EXPECT_EQ(++down[def.Group], 1) << def.Name;
    }
  }
}

TEST(ActionTable, DefaultShortcutsAreValidAndLiveOncePerScope) {
  const struct {
    const char* name;
    const char* shortcut;
  } cases[] = {{"actFileSavePage1", "Ctrl+S"},
               {"actFileSaveProject1", "Shift+Ctrl+S"},
               {"actEditDelete1", "Del"},
               {"actEditProperties1", "Alt+Enter"},
               {"actShowConsole", "Ctrl+Alt+C"},
               {"actPaletteInsertArrowButton1", "Shift+Esc"},
               {"actFileRename1", "F2"},
               {"actRunChangeDesignState", "F2"},
               {"actPreviewInDefaultBrowser1", "F9"},
               {"actViewElementBorders1", ""},
               {"actRVFormatItemProperties", "Ctrl+Enter"}};
  for (const auto& c : cases) {
    const TActionDef* def = FindActionDef(c.name);
    ASSERT_NE(def, nullptr) << c.name;
    EXPECT_STREQ(def->ShortCut, c.shortcut) << c.name;
  }
  // F2 appears twice among the cases, which is allowed only because the two commands have
  // different scopes.
  EXPECT_EQ(FindActionDef("actFileRename1")->Scope, TShortcutScope::Explorer);
  EXPECT_EQ(FindActionDef("actRunChangeDesignState")->Scope, TShortcutScope::PageWindow);

  // Two window-wide shortcuts with one key would fire neither.
  std::map<std::pair<int, TShortcutScope>, std::string> owners;
  for (const TActionDef& def : MainActionTable()) {
    // Commands without a shortcut are skipped, or they would all collide on the same value.
    if (!*def.ShortCut) continue;
    const int value = TextToShortcut(def.ShortCut);
    EXPECT_NE(value, 0) << def.Name << " " << def.ShortCut;
    // The text must survive the trip to a number and back, so the table has to spell modifiers in
    // the converter's order: "Shift+Ctrl+S".
    EXPECT_EQ(ShortcutToText(value), def.ShortCut) << def.Name;
    // emplace leaves an existing entry alone, so on a clash the iterator points to the first owner
    // and the message names both commands.
    const auto [it, fresh] = owners.emplace(std::make_pair(value, def.Scope), def.Name);
    EXPECT_TRUE(fresh) << def.Name << " and " << it->second << " share " << def.ShortCut;
  }
}

TEST(ActionTable, MenusAndToolbarsNameKnownCommands) {
  std::vector<const TBarDef*> bars;
  for (const TBarDef& bar : MainMenus()) bars.push_back(&bar);
  for (const TBarDef& bar : MainToolbars()) bars.push_back(&bar);
  for (const TBarDef* bar : bars) {
    int depth = 0;
    for (const char* item : bar->Items) {
      const std::string entry = item;
      ASSERT_FALSE(entry.empty()) << bar->Name;
      if (entry == "-") continue;
      if (entry[0] == '>') {
        ++depth;
      } else if (entry == "<") {
        // Checks each close as it comes: "<" before any ">" takes depth to -1 and fails here,
        // while a submenu left open shows up as a nonzero depth after the loop.
        EXPECT_GE(--depth, 0) << bar->Name;
      } else if (entry[0] == '#') {
        EXPECT_NE(entry.find('|'), std::string::npos) << entry;
      } else if (entry[0] != '@') {
        EXPECT_NE(FindActionDef(entry), nullptr) << bar->Name << ": " << entry;
      }
    }
    EXPECT_EQ(depth, 0) << bar->Name;
  }
  std::vector<std::string> menus, toolbars;
  for (const TBarDef& bar : MainMenus()) menus.push_back(bar.Caption);
  for (const TBarDef& bar : MainToolbars()) toolbars.push_back(bar.Name);
  EXPECT_EQ(menus, (std::vector<std::string>{"&File", "&Edit", "&View", "&Project", "Tools", "&Windows", "&Help"}));
  EXPECT_EQ(toolbars, (std::vector<std::string>{"MainMenu", "File", "Edit", "View", "Format", "BasicElements",
                                                "AlignSize", "Template", "Deployment", "DockAnchors", "Simplified"}));
}

TEST(ActionTable, ObjectInsertCommands) {
  EXPECT_TRUE(IsObjectInsertAction("actPaletteInsertObject1"));
  EXPECT_TRUE(IsObjectInsertAction("actPopupInsertObject1"));
  EXPECT_FALSE(IsObjectInsertAction("actPaletteInsertImage1"));
  EXPECT_TRUE(FindActionDef("actPopupInsertObject1")->Flags & afHidden);
}

}  // namespace
}  // namespace qx
