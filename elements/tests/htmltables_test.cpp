/*
 * Checks the lookup tables for colour names, frame targets, page states and message dialogs, and
 * the message carried by the designer error. The tests share no fixture or state and can run in
 * any order. They pin table sizes and the values at chosen positions, so inserting or reordering
 * entries shows up here, and they also fix what a lookup gives for an unknown key.
 */
#include "elements/htmltables.h"

#include <gtest/gtest.h>

#include "foundation/colorutils.h"
#include "foundation/vocabulary.h"

namespace qx {
namespace {

// TColor holds blue, green and red from high to low byte, so #00FA9A is written 0x009AFA00.
TEST(HtmlColours, SharedValuesTakeTheAlphabeticallyFirstName) {
  EXPECT_EQ(HtmlColorTable().size(), 140u);
  EXPECT_EQ(ColorToHtmlName(0x009AFA00), "mediumspringgreen");  // #00FA9A
  EXPECT_EQ(HtmlColorToColor("deepskyblue"), 0x00FFBF00);       // #00BFFF
  // Aqua and cyan are one colour in HTML, as are fuchsia and magenta. The reverse lookup must
  // settle on the name that sorts first.
  EXPECT_EQ(ColorToHtmlName(0x00FFFF00), "aqua");
  EXPECT_EQ(ColorToHtmlName(0x00FF00FF), "fuchsia");
  EXPECT_EQ(HtmlColorNameOf(0x00D3D3D3), "lightgrey");
  bool lightgray = false;
  for (const auto& c : HtmlColorTable()) lightgray = lightgray || std::string(c.Name) == "lightgray";
  EXPECT_FALSE(lightgray);
}

TEST(TargetFrames, SearchedNotIndexed) {
  ASSERT_EQ(TargetFrames().size(), 5u);
  EXPECT_STREQ(TargetFrames()[2].DisplayName, "Same Frame");
  EXPECT_EQ(TargetToDisplayName(""), "Default");
  EXPECT_EQ(TargetToDisplayName("_top"), "Whole Page");
  // This direction matches case exactly and hands an unknown target back unchanged. The reverse
  // direction below ignores case, so "whole page" still finds "_top".
  EXPECT_EQ(TargetToDisplayName("_TOP"), "_TOP");
  EXPECT_EQ(DisplayNameToTarget("whole page"), "_top");
  EXPECT_EQ(DisplayNameToTarget("Parent Frame"), "_parent");
  EXPECT_EQ(DisplayNameToTarget("main"), "main");
}

TEST(PageStates, GiveTheExplorerColours) {
  ASSERT_EQ(PageStates().size(), 4u);
  const TEPageState* out = FindPageState(3);
  ASSERT_NE(out, nullptr);
  EXPECT_STREQ(out->DisplayName, "Out of date");
  EXPECT_EQ(out->Background, 0x000000FF);
  EXPECT_EQ(out->Text, 0x00FFFFFF);
  EXPECT_EQ(FindPageState(0)->Background, clNone);
  EXPECT_STREQ(FindPageState(1)->DisplayName, "Under construction");
  // The four states are numbered 0 to 3. A number on either side gives null, so a caller must test
  // the pointer before using it.
  EXPECT_EQ(FindPageState(4), nullptr);
  EXPECT_EQ(FindPageState(-1), nullptr);
}

TEST(MessageDialogTables, KindsAndButtons) {
  ASSERT_EQ(MessageDialogKinds().size(), 5u);
  EXPECT_STREQ(MessageDialogKinds()[3].Caption, "Confirm");
  // The last kind has no caption at all, not an empty one; building a string from it without a
  // test would be undefined.
  EXPECT_EQ(MessageDialogKinds()[4].Caption, nullptr);
  ASSERT_EQ(MessageDialogButtons().size(), 11u);
  EXPECT_STREQ(MessageDialogButtons()[3].Caption, "N&o to All");
  EXPECT_EQ(MessageDialogButtons()[3].ModalResult, 9);
  EXPECT_EQ(MessageDialogButtons()[10].ModalResult, 0);
}

TEST(DesignerError, CarriesOnlyItsMessage) {
  try {
    // Catching it as Exception shows that general handlers receive this error too, with the
    // message unaltered.
    throw EQXDesignerErrorMessage("Blank names are not allowed.");
  } catch (const Exception& e) {
    EXPECT_STREQ(e.what(), "Blank names are not allowed.");
  }
}

}  // namespace
}  // namespace qx
