// The font history, the browsers, the shell commands and the link parameters.
#include <gtest/gtest.h>

#include "controller/controllerlists.h"
#include "foundation/inifile.h"
#include "foundation/settings.h"
#include "foundation/testing/tempuser.h"

namespace qx {
namespace {

TEST(FontHistory, AddFindsStoredNameInAnyCase) {
  TQXFontHistory fonts;
  EXPECT_EQ(fonts.Add("Tahoma"), 0);
  EXPECT_EQ(fonts.Add("Verdana"), 1);
  EXPECT_EQ(fonts.Add(" verdana "), 1);
  EXPECT_EQ(fonts.Add("   "), -1);
  EXPECT_EQ(fonts.Count(), 2);
  std::vector<std::string> list{"Arial", "", "  ", "Courier"};
  fonts.Assign(list);
  EXPECT_EQ(list, (std::vector<std::string>{"Arial", "Courier"})) << "the caller's list loses its blanks";
  std::vector<std::string> out;
  fonts.AssignTo(out);
  EXPECT_EQ(out, list);
}

TEST(BrowsersList, DefaultIndexIsClamped) {
  TQXBrowsersList browsers;
  EXPECT_EQ(browsers.DefaultIndex(), -1);
  browsers.SetDefaultIndex(-5);
  EXPECT_EQ(browsers.DefaultIndex(), 0);
  for (const char* e : {"<A><a %1>", "<B><b %1>", "<C><c %1>"}) browsers.Add(e);
  browsers.SetDefaultIndex(9);
  EXPECT_EQ(browsers.DefaultIndex(), 4);
}

TEST(BrowsersList, EntriesGiveNameAndCommand) {
  TQXBrowsersList browsers;
  browsers.Add("<Firefox></usr/bin/firefox \"%1\">");
  browsers.Add("<Name>");
  browsers.Add("no brackets");
  EXPECT_EQ(browsers.GetName(0), "Firefox");
  EXPECT_EQ(browsers.GetCommand(0), "/usr/bin/firefox \"%1\"");
  EXPECT_EQ(browsers.GetName(1), "Name");
  EXPECT_EQ(browsers.GetCommand(1), "");
  EXPECT_EQ(browsers.GetName(2), "");
  EXPECT_EQ(browsers.GetCommand(2), "");
}

struct LinkCase {
  const char* link;
  const char* address;
  const char* query;
  std::vector<std::pair<std::string, std::string>> params;
  const char* bookmark;
};

class ParseLinks : public ::testing::TestWithParam<LinkCase> {};

TEST_P(ParseLinks, SplitsAddressQueryAndBookmark) {
  const LinkCase& c = GetParam();
  std::string address, bookmark, query;
  std::unique_ptr<TURLParamList> list = ParseURLParams(c.link, address, bookmark, query);
  EXPECT_EQ(address, c.address);
  EXPECT_EQ(query, c.query);
  EXPECT_EQ(bookmark, c.bookmark);
  std::vector<std::pair<std::string, std::string>> params;
  for (int i = 0; list && i < list->Count(); ++i) {
    std::string n, v;
    ASSERT_TRUE(list->GetParam(i, n, v));
    params.emplace_back(n, v);
  }
  EXPECT_EQ(params, c.params);
  EXPECT_EQ(list == nullptr, c.params.empty());
}

INSTANTIATE_TEST_SUITE_P(
    Table, ParseLinks,
    ::testing::Values(LinkCase{"page.doms?x=1&x=2#top", "page.doms", "x=1&x=2", {{"x", "1"}, {"x", "2"}}, "#top"},
                      LinkCase{"page.doms?abc&n=1", "page.doms?abc&", "n=1", {{"n", "1"}}, ""},
                      LinkCase{"a.doms? p = 1 & & q", "a.doms", "p=1&q=", {{"p", "1"}, {"q", ""}}, ""},
                      LinkCase{"a.doms##mark###", "a.doms", "", {}, "#mark"},
                      LinkCase{"a.doms?f(x)&v='a&b'", "a.doms?f(x)&", "v='a&b'", {{"v", "'a&b'"}}, ""},
                      LinkCase{"a.doms?x=1&sum(a,b)", "a.doms", "x=1&sum(a,b)", {{"x", "1"}, {"sum(a,b)", ""}}, ""},
                      LinkCase{"   ", "", "", {}, ""}));

TEST(CommandList, SaveOverLongerListLeavesOnlyNewSections) {
  test::TempUser user;
  const std::string file = user.Studio("main.ini");
  TCommandList five;
  for (int i = 1; i <= 5; ++i) five.Add()->SetCaption("Old " + std::to_string(i));
  five.SaveToIni(file);
  TCommandList two;
  TCommandItem* a = two.Add();
  a->SetCaption("Edit");
  a->SetApplication("/usr/bin/kate");
  a->SetWorkingDir("/tmp");
  a->SetParameters("%f");
  a->OnExplorer = true;
  two.Add()->SetCaption("List");
  two.SaveToIni(file);

  TIniFile ini(file);
  EXPECT_EQ(ini.ReadInteger("CommandList", "Count", 0), 2);
  EXPECT_EQ(ini.ReadSections(), (std::vector<std::string>{"CommandList", "Command_1", "Command_2"}));
  TCommandList back;
  back.LoadFromIni(file);
  ASSERT_EQ(back.Count(), 2);
  EXPECT_EQ(back.GetCommand(0)->Caption(), "Edit");
  EXPECT_EQ(back.GetCommand(0)->Application(), "/usr/bin/kate");
  EXPECT_EQ(back.GetCommand(0)->WorkingDir(), "/tmp");
  EXPECT_EQ(back.GetCommand(0)->Parameters(), "%f");
  EXPECT_TRUE(back.GetCommand(0)->OnExplorer);
  EXPECT_FALSE(back.GetCommand(1)->OnExplorer);
  EXPECT_EQ(back.GetCommand(2), nullptr);
  EXPECT_EQ(back.GetCommand(-1), nullptr);
}

TEST(CommandList, ShellCommandsComeFromMainIni) {
  test::TempUser user;
  FreeControllerLists();
  ASSERT_TRUE(WriteIniInteger("CommandList", "Count", 1));
  ASSERT_TRUE(WriteIniString("Command_1", "Caption", "Terminal"));
  EXPECT_EQ(ShellCommandList().Count(), 1);
  EXPECT_EQ(ShellCommandList().GetCommand(0)->Caption(), "Terminal");
  FontHistory().Add("Verdana");
  EXPECT_EQ(&FontHistory(), &FontHistory());
  CustomColorList().push_back("ColorA=FFFFFF");
  FreeControllerLists();
  EXPECT_EQ(FontHistory().Count(), 0);
  EXPECT_TRUE(CustomColorList().empty());
  FreeControllerLists();
}

}  // namespace
}  // namespace qx
