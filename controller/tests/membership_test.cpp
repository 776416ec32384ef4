// What belongs to the open project, the page-file layout and the name checks.
#include <gtest/gtest.h>

#include "controller/membership.h"
#include "controller/tests/controllerfixture.h"
#include "pagemodel/vpage.h"

namespace qx {
namespace {

using test::ControllerTest;

// Site Main with Page1 (its sub-page Sub1 and its variant en), Page2, in the current project.
class Membership : public ControllerTest {
protected:
  void SetUp() override {
    ControllerTest::SetUp();
    ASSERT_TRUE(handler->NewProject(true));
    project = handler->Project();
    main = project->Sites().AddNew("Main");
    main->SetCaption("Main Site");
    page1 = main->SubPages().AddPage("Page1");
    sub1 = page1->SubPages().AddPage("Sub1");
    page2 = main->SubPages().AddPage("Page2");
    auto* vpage = dynamic_cast<TVPage*>(page1);
    ASSERT_NE(vpage, nullptr);
    variant = vpage->Alternates().AddAlternate("en", "");
    stray = MakeNode<TVPage>();
    stray->SetName("Loose");
  }

  TProject* project = nullptr;
  TProjectSite* main = nullptr;
  TEPage *page1 = nullptr, *sub1 = nullptr, *page2 = nullptr, *variant = nullptr;
  NodePtr<TVPage> stray;
};

TEST_F(Membership, PageFileNamesFollowTheTree) {
  EXPECT_EQ(GetPageFileName(sub1), ":\\Main\\Page1\\Sub1.qxpa");
  EXPECT_EQ(GetPageFileName(page1), ":\\Main\\Page1.qxpa");
  EXPECT_EQ(GetPageFileName(variant), ":\\Main\\Page1\\_.en.qxpa");
  EXPECT_EQ(GetPageFileName(main), ":\\Main.qxsi");
  EXPECT_EQ(GetPageFileName(stray.get()), "Loose");
  EXPECT_EQ(GetPageFileName(main->GetSiteTemplate()), main->GetSiteTemplate()->GetFileName());
  EXPECT_EQ(GetPageFileName(main->GetDataSourcePage()), main->GetDataSourcePage()->GetFileName());
}

TEST_F(Membership, FoldersAndCaptionPaths) {
  EXPECT_EQ(GetNodeFolderPath(sub1), ":\\Main\\Page1\\Sub1");
  EXPECT_EQ(GetPageCaptionPath(sub1), "Main Site\\Page1\\Sub1");
  handler->SetProjectFolder(Work("p/p.qxpr"));
  EXPECT_EQ(GetPageOwnFolder(page1), Work("p/Main/Page1"));
}

TEST_F(Membership, WhatBelongsToTheProject) {
  EXPECT_TRUE(IsProjectNode(project, main));
  EXPECT_TRUE(IsProjectNode(project, sub1));
  EXPECT_TRUE(IsProjectNode(project, variant));
  EXPECT_TRUE(IsProjectNode(project, main->GetDataSourcePage()));
  EXPECT_FALSE(IsProjectNode(project, stray.get()));
  EXPECT_FALSE(IsProjectNode(nullptr, main));
  EXPECT_EQ(IndexOfPageInSite(main, page2), 1);
  EXPECT_EQ(IndexOfPageInSite(main, sub1), -1);
  EXPECT_EQ(IndexOfTopLevelPage(project, page2), 1);
  EXPECT_EQ(IndexOfTopLevelPage(project, main), -1);
  EXPECT_TRUE(SiteContainsPage(main, sub1));
  EXPECT_TRUE(SiteContainsPage(main, variant));
  EXPECT_FALSE(SiteContainsPage(main, stray.get()));
  EXPECT_TRUE(PageContainsNode(page1, sub1));
  EXPECT_TRUE(PageContainsNode(page1, variant));
  EXPECT_FALSE(PageContainsNode(page2, sub1));
  EXPECT_TRUE(ProjectContainsNode(project, project));
  EXPECT_TRUE(ProjectContainsNode(project, sub1));
  EXPECT_FALSE(ProjectContainsNode(project, stray.get()));
  EXPECT_TRUE(IsSiteOfProject(project, main));
  EXPECT_FALSE(IsSiteOfProject(project, page1));
}

TEST_F(Membership, OpenPagesCountLoadedFlagWithoutWindows) {
  EXPECT_EQ(FindPageFormOfNode(page1), nullptr);
  EXPECT_FALSE(IsPageShownInWindow(page1));
  sub1->SetLoaded(false);
  page1->SetLoaded(false);
  page2->SetLoaded(false);
  variant->SetLoaded(false);
  EXPECT_FALSE(SiteHasOpenPage(main));
  sub1->SetLoaded(true);
  EXPECT_TRUE(IsPageOrSubPageOpen(page1));
  EXPECT_FALSE(IsPageOrSubPageOpen(page2));
  EXPECT_TRUE(SiteHasOpenPage(main));
}

TEST_F(Membership, SitePagesListTheGeneratingOnes) {
  page1->SetGenerate(false);
  std::vector<std::string> list{"old"};
  ListSitePages(sub1, list);
  EXPECT_EQ(list, (std::vector<std::string>{"\\Page1\\Sub1", "\\Page2"}));
  page1->SetGenerate(true);
  ListSitePages(main, list);
  EXPECT_EQ(list, (std::vector<std::string>{"\\Page1", "\\Page1\\Sub1", "\\Page2"}));
  ListSitePages(stray.get(), list);
  EXPECT_TRUE(list.empty());
}

TEST_F(Membership, SitePageModelsComeInTheOrderOfTheirPaths) {
  page1->SetGenerate(false);
  std::vector<TBaseElement*> pages{page1};
  ListSitePageModels(sub1, pages);
  EXPECT_EQ(pages, (std::vector<TBaseElement*>{sub1, page2}));
  page1->SetGenerate(true);
  ListSitePageModels(main, pages);
  EXPECT_EQ(pages, (std::vector<TBaseElement*>{page1, sub1, page2}));
  ListSitePageModels(stray.get(), pages);
  EXPECT_TRUE(pages.empty());
}

TEST_F(Membership, ServerItemTypesNeedAProject) {
  std::vector<std::string> names, captions;
  ListServerItemTypeNames(names);
  ListServerItemTypeCaptions(captions);
  EXPECT_FALSE(names.empty());
  EXPECT_EQ(names.size(), captions.size());
  handler->ReleaseProject();
  ListServerItemTypeNames(names);
  EXPECT_TRUE(names.empty());
}

struct NameCase {
  const char* name;
  bool valid;
  int message;  // 0 none, 1 the first-character message, 2 the inner-character message
};

class ElementNames : public ::testing::TestWithParam<NameCase> {};

TEST_P(ElementNames, AreChecked) {
  const NameCase c = GetParam();
  std::string message = "stale";
  EXPECT_EQ(ValidateElementName(c.name, message), c.valid);
  const char* expected[] = {
      "",
      "A name can not start with the following characters:  -:.0123456789",
      "A name cannot contain the following characters:  ?<>[]{}()$@\"=*&/\\!'^+%~;,|` ",
  };
  EXPECT_EQ(message, expected[c.message]);
}

INSTANTIATE_TEST_SUITE_P(Table, ElementNames,
                         ::testing::Values(NameCase{"1abc", false, 1}, NameCase{".x", false, 1},
                                           NameCase{"a b", false, 2}, NameCase{"a;b", false, 2},
                                           NameCase{"a-b", true, 0}, NameCase{"", false, 0},
                                           NameCase{"Button1", true, 0}));

TEST(ElementIdentifiers, OwnRule) {
  for (const char* good : {"a-b", "_x1", "Z"}) EXPECT_TRUE(IsValidElementIdentifier(good)) << good;
  for (const char* bad : {"1x", "x.y", "", "-a", "a b"}) EXPECT_FALSE(IsValidElementIdentifier(bad)) << bad;
}

}  // namespace
}  // namespace qx
