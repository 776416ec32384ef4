/*
 * Checks how links of the First Aid pages become studio commands. The quoted text behind a command
 * splits at its first space, and the part after it is the argument. Macros in that argument are
 * expanded in a separate step. The history tests feed addresses to one TFirstAidLinks in sequence,
 * because each answer depends on the pages it was given before.
 */
#include <gtest/gtest.h>

#include "studio/firstaid.h"

namespace qx {
namespace {

struct ArgumentCase {
  const char* address;
  const char* argument;
  // GoogleTest prints a failing case through this operator, so the report shows the link.
  friend std::ostream& operator<<(std::ostream& os, const ArgumentCase& c) { return os << c.address; }
};

class FirstAidArgument : public testing::TestWithParam<ArgumentCase> {};

TEST_P(FirstAidArgument, Extracts) {
  EXPECT_EQ(FirstAidLinkArgument(GetParam().address), GetParam().argument);
}

INSTANTIATE_TEST_SUITE_P(FirstAid, FirstAidArgument,
                         testing::Values(ArgumentCase{"file:///x.htm#open_prj 'sample $prjs/Shop/shop.qxp'",
                                                      "$prjs/Shop/shop.qxp"},
                                         ArgumentCase{"file:///x.htm#open_prj 'nospace'", ""},
                                         ArgumentCase{"file:///x.htm#open_prj 'word path", ""},
                                         ArgumentCase{"file:///x.htm#open_prj word path", ""},
                                         ArgumentCase{"x#shell_open 'doc $qx/help/a b.pdf' tail", "$qx/help/a b.pdf"}));

TEST(FirstAid, ExpandsMacrosOnceAndIgnoresCase) {
  // The folder's closing backslash and the link's converted slash both stay, hence the doubled
  // backslash before Shop.
  EXPECT_EQ(ExpandFirstAidPath("$prjs/Shop/shop.qxp", "Z:\\home\\me\\Projects\\", "Z:\\lib\\", "Z:\\opt\\qx\\"),
            "Z:\\home\\me\\Projects\\\\Shop\\shop.qxp");
  // The $qx that arrives with the value of $Lib stays as text, since inserted values are not
  // expanded again.
  EXPECT_EQ(ExpandFirstAidPath("$QX/help/$Lib", "P", "Z:\\$qx\\", "Z:\\opt\\qx\\"), "Z:\\opt\\qx\\help\\Z:\\$qx\\");
}

TEST(FirstAid, OpenProjectLinkCarriesItsArgument) {
  TFirstAidLinks links;
  const TFirstAidDecision d = links.BeforeNavigate("file:///i.htm#open_prj%20'open%20$prjs/Shop/shop.qxp'");
  EXPECT_EQ(d.action, TFirstAidAction::OpenProject);
  EXPECT_FALSE(d.cancel);
  EXPECT_EQ(d.argument, "$prjs/Shop/shop.qxp");
  EXPECT_EQ(links.BeforeNavigate("file:///i.htm#open_help 'nospace'").action, TFirstAidAction::None);
  // Neither command link is a page, so neither enters the history.
  EXPECT_TRUE(links.History().empty());
}

TEST(FirstAid, HistoryGoReturnsWithoutPushingAgain) {
  TFirstAidLinks links;
  links.BeforeNavigate("file:///introduction.htm");
  TFirstAidDecision d = links.BeforeNavigate("javascript:history.go(-1)");
  EXPECT_TRUE(d.cancel);
  EXPECT_TRUE(d.navigateTo.empty());  // one page: nowhere to go

  links.BeforeNavigate("file:///a.htm");
  links.BeforeNavigate("file:///b.htm");
  links.BeforeNavigate("file:///b.htm");  // the same page twice counts once
  ASSERT_EQ(links.History().size(), 3u);
  d = links.BeforeNavigate("javascript:history.go(-1)");
  EXPECT_TRUE(d.cancel);
  EXPECT_EQ(d.navigateTo, "file:///a.htm");
  // The flag stays set until the window reports the address it was sent to, which keeps that
  // return from being pushed as a new page.
  EXPECT_TRUE(links.InternalNavigation());
  links.BeforeNavigate("file:///a.htm");  // the window's own return
  EXPECT_FALSE(links.InternalNavigation());
  EXPECT_EQ(links.History(), (std::vector<std::string>{"file:///introduction.htm", "file:///a.htm"}));
}

}  // namespace
}  // namespace qx
