/*
 * Checks the snapshots of a page window and of a selected element. Each is built from a live
 * object and then read as plain values, and a null pointer gives a snapshot whose Exists is false.
 */
#include <gtest/gtest.h>

#include "designer/pageform.h"
#include "model/element.h"
#include "studio/actionsstate.h"

namespace qx {
namespace {

TEST(ActionsState, PageWindowWithoutPage) {
  TPageForm form;
  const TWindowSnapshot w = PageWindowState(&form, false);
  EXPECT_TRUE(w.Exists);
  EXPECT_FALSE(w.PageLoaded);
  EXPECT_FALSE(w.Locked);
  EXPECT_FALSE(w.Minimised);
  EXPECT_FALSE(PageWindowState(nullptr, false).Exists);
}

TEST(ActionsState, TargetPropertiesAndValues) {
  TBaseElement text;
  text.SetElementType(ekText);
  text.SetSubValueByPath("font.family", "Verdana");
  text.SetSubValueByPath("font.weight", "bold");
  // One value holds two decorations; it must be split into words to set both Underline and
  // StrikeOut.
  text.SetSubValueByPath("font.decoration", "underline line-through");
  // The spaces and the capital are deliberate: the value must still be read as centre, which is
  // Align 2.
  text.SetSubValueByPath("align", " Center ");
  text.SetSubValueByPath("border.width", "2");
  const TTargetSnapshot t = TargetState(&text);
  EXPECT_TRUE(t.Exists);
  EXPECT_EQ(t.Kind, ekText);
  EXPECT_TRUE(t.Props[tpFont].Exists);
  EXPECT_TRUE(t.Props[tpFontWeight].Exists);
  // font.style was never set, so the property is absent and Italic stays false.
  EXPECT_FALSE(t.Props[tpFontStyle].Exists);
  EXPECT_TRUE(t.Props[tpBorderWidth].Exists);
  EXPECT_EQ(t.FontName, "Verdana");
  EXPECT_TRUE(t.Bold);
  EXPECT_FALSE(t.Italic);
  EXPECT_TRUE(t.Underline);
  EXPECT_TRUE(t.StrikeOut);
  EXPECT_EQ(t.Align, 2);
  EXPECT_EQ(t.BorderWidth, "2");
  EXPECT_FALSE(TargetState(nullptr).Exists);
}

}  // namespace
}  // namespace qx
