// Script compaction line by line and over a file, and the page cache on the
// sample project.
#include "deploy/pagecache.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <ostream>
#include <vector>

#include "compiler/emit/links.h"
#include "foundation/nativepath.h"
#include "foundation/pathfuncs.h"
#include "foundation/qtstring.h"
#include "foundation/testing/testutil.h"
#include "pagemodel/objectmodelservices.h"
#include "pagemodel/project.h"
#include "pagemodel/sitepages.h"
#include "pagemodel/tests/projectfixture.h"
#include "pagemodel/vpage.h"

namespace qx {
namespace {

// Lines fed to one compactor after the marker; what is written, "" for a dropped line.
struct CompactCase {
  const char* what;
  std::vector<std::string> lines;
  // Has one entry for each entry of lines, so a dropped line still keeps its place in the
  // comparison.
  std::vector<std::string> written;
};
// Makes a failing case show its description in the test output.
void PrintTo(const CompactCase& c, std::ostream* os) {
  *os << c.what;
}

class CompactLineTest : public ::testing::TestWithParam<CompactCase> {};

// Every case gets its own compactor, because it remembers from line to line whether it is inside a
// comment, a notice or an ignored function.
TEST_P(CompactLineTest, AfterTheMarker) {
  TScriptCompactor compactor;
  std::string out;
  // The marker switches compaction on and is itself not written, hence false.
  EXPECT_FALSE(compactor.CompactScriptLine("/* @compact */", out));
  std::vector<std::string> written;
  // The text in out counts only when the call returns true; otherwise it may be left from an
  // earlier line, so an empty string is recorded.
  for (const std::string& line : GetParam().lines)
    written.push_back(compactor.CompactScriptLine(line, out) ? out : std::string());
  EXPECT_EQ(written, GetParam().written);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, CompactLineTest,
    ::testing::Values(
        CompactCase{"a line comment goes, the blank before it stays", {"var a = 1; // one"}, {"var a = 1; "}},
        CompactCase{"\"//\" inside a string stays, the comment after it goes",
                    {"var u = \"http://x\"; // link"},
                    {"var u = \"http://x\"; "}},
        CompactCase{"an escaped quote does not end the string",
                    {"var q = 'it\\'s // not'; // gone"},
                    {"var q = 'it\\'s // not'; "}},
        CompactCase{"an escaped backslash before a quote ends the string",
                    {"var b = \"a\\\\\"; // gone"},
                    {"var b = \"a\\\\\"; "}},
        CompactCase{"the other quote inside a string is text", {"var s = \"a'b\"; // gone"}, {"var s = \"a'b\"; "}},
        CompactCase{"a block comment spanning lines disappears",
                    {"a(); /* start", "inside", "end */ b();"},
                    {"a(); ", "", " b();"}},
        CompactCase{"a block comment inside a line goes", {"x = 1 /* c */ + 2;"}, {"x = 1  + 2;"}},
        CompactCase{"a notice comment survives line by line",
                    {"/* Copyright 2004", " * keep me */", "z();"},
                    {"/* Copyright 2004", " * keep me */", "z();"}},
        CompactCase{"a one-line notice comment ends on its line",
                    {"/* Copyright 2004 */", "// gone", "z();"},
                    {"/* Copyright 2004 */", "", "z();"}},
        CompactCase{"a line ending in //-< disappears", {"debug(); //-<"}, {""}},
        CompactCase{"blank and empty lines disappear", {"", "    ", "\t"}, {"", "", ""}},
        CompactCase{"a line holding only a comment disappears", {"   // note"}, {""}},
        CompactCase{"everything from function _ignore() { to the next */ disappears",
                    {"function _ignore() {", "  secret();", "  /* done */", "after();"},
                    {"", "", "", "after();"}},
        CompactCase{"trailing blanks are removed", {"keep();   "}, {"keep();"}}));

// Comments and empty lines survive before the marker, but trailing blanks already go and
// "display.doms" takes on the extension that is set.
TEST(CompactScript, BeforeTheMarkerLinesAreCopiedWithServiceNamesRewritten) {
  InstallLinkServices();
  SetServiceExtension("qxs");
  TScriptCompactor compactor;
  std::string out;
  EXPECT_TRUE(compactor.CompactScriptLine("go(\"display.doms?pg=a\"); // kept   ", out));
  EXPECT_EQ(out, "go(\"display.qxs?pg=a\"); // kept");
  EXPECT_TRUE(compactor.CompactScriptLine("", out));
  EXPECT_EQ(out, "");
  // The extension is shared by the whole program, so it is put back for the tests that run later.
  SetServiceExtension("doms");
}

TEST(CompactScript, CopiesAFile) {
  QTemporaryDir dir;
  // The code under test takes paths with backslashes, while QFile gets the native form of the same
  // folder.
  const std::string root = FromNativePath(dir.path().toStdString()) + "\\";
  {
    // The surrounding block closes the file, so its bytes are written out before the copy reads
    // them.
    QFile f(dir.path() + "/in.js");
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("// header\r\nvar a;\n/* @compact */\n\n// gone\nvar b = 2; // two\n");
  }
  ASSERT_TRUE(CompactScriptCopy(root + "in.js", root + "out.js"));
  QFile f(dir.path() + "/out.js");
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  // Line ends come out as CR LF whichever kind the source had. The marker, the empty line and the
  // comment line after it are gone, and "var b = 2; " keeps the blank before its removed comment.
  EXPECT_EQ(f.readAll().toStdString(), "// header\r\nvar a;\r\nvar b = 2; \r\n");
}

TEST(CompactScript, AMissingSourceRaises) {
  QTemporaryDir dir;
  const std::string root = FromNativePath(dir.path().toStdString()) + "\\";
  EXPECT_THROW(CompactScriptCopy(root + "none.js", root + "out.js"), EFileOpenError);
  // A failed copy must not leave an empty target behind.
  EXPECT_FALSE(QFile::exists(dir.path() + "/out.js"));
}

// --- page cache --------------------------------------------------------------------

class PageCacheTest : public test::ProjectTest {
protected:
  static void SetUpTestSuite() {
    ProjectTest::SetUpTestSuite();
    // Done once for the suite, ahead of any test that loads a project.
    InstallObjectModelServices();
  }
  void SetUp() override {
    ProjectTest::SetUp();
    const QString source = QDir::cleanPath(ToQString(std::string(QX_SOURCE_ROOT) + "/samples/shop"));
    // Tests work on a copy in the test user's studio folder, so the sample in the source tree
    // stays untouched.
    ASSERT_TRUE(CopyFolderTree(FromNativePath(source.toStdString()), user.Studio("work/shop")));
    project = NewProject();
    project->LoadFromFile(user.Studio("work/shop") + "\\shop.qxpr");
    TProjectSite* site = project->Sites().FindByName("Shop");
    ASSERT_NE(site, nullptr);
    for (const char* name : {"home", "catalog", "settings"}) {
      // The cast gives null both for a missing page and for one of another type, and the check
      // below stops the setup in either case.
      auto* page = dynamic_cast<TVPage*>(site->SubPages().Find(name));
      ASSERT_NE(page, nullptr) << name;
      // The order of the names fixes the indexes used below: 0 is home, 1 is catalog and 2 is
      // settings.
      pages.push_back(page);
    }
  }
  TProject* project = nullptr;
  std::vector<TVPage*> pages;
};

TEST_F(PageCacheTest, KeepsOnlyTheLastPagesItLoadedAndUnloadsThemAtTheEnd) {
  // Loading the project leaves its pages unloaded, so any page found loaded later was loaded by
  // the cache.
  for (TVPage* page : pages) ASSERT_FALSE(page->IsLoaded());
  {
    // Room for two: home and catalog fit, then settings pushes out home, which leaves catalog and
    // settings in loading order. The end of the block destroys the cache, and that unloads both.
    TPageCasher cache(2);
    cache.Ensure(pages[0]);
    cache.Ensure(pages[1]);
    EXPECT_TRUE(pages[0]->IsLoaded());
    EXPECT_TRUE(pages[1]->IsLoaded());
    cache.Ensure(pages[2]);
    // The oldest goes first.
    EXPECT_FALSE(pages[0]->IsLoaded());
    EXPECT_TRUE(pages[1]->IsLoaded());
    EXPECT_TRUE(pages[2]->IsLoaded());
    EXPECT_EQ(cache.Pages(), (std::vector<TVPage*>{pages[1], pages[2]}));
  }
  for (TVPage* page : pages) EXPECT_FALSE(page->IsLoaded());
}

TEST_F(PageCacheTest, APageLoadedElsewhereIsNeitherCountedNorUnloaded) {
  pages[1]->Reload();  // as an open page window has it
  ASSERT_TRUE(pages[1]->IsLoaded());
  {
    // With room for one, settings pushes out home. Had catalog been counted, it would have been
    // the oldest and gone first; it stays loaded even after the cache is destroyed.
    TPageCasher cache(1);
    cache.Ensure(pages[1]);
    // Ensure() found the page loaded already, so the cache does not take it over and will not
    // unload it.
    EXPECT_TRUE(cache.Pages().empty());
    cache.Ensure(pages[0]);
    cache.Ensure(pages[2]);
    EXPECT_FALSE(pages[0]->IsLoaded());
    EXPECT_TRUE(pages[1]->IsLoaded());
  }
  EXPECT_TRUE(pages[1]->IsLoaded());
  EXPECT_FALSE(pages[2]->IsLoaded());
}

// The oldest page goes before the next one loads, except beside its own
// language alternate, on which the next one then loads standing.
TEST_F(PageCacheTest, APageAndItsLanguageAlternateTakeTurnsInACacheOfOne) {
  TVPage* home = pages[0];
  TVPage* de = home->Alternates().FindPage("de");
  // The German alternate belongs to home, which makes the two the special pair that this test is
  // about.
  ASSERT_NE(de, nullptr);
  ASSERT_TRUE(de->IsAlternatePage());
  ASSERT_EQ(de->GetOwner(), home);
  {
    TPageCasher cache(1);
    cache.Ensure(home);
    cache.Ensure(de);
    // Home is unloaded only after the alternate has loaded, so for a moment the cache of one holds
    // two pages.
    EXPECT_FALSE(home->IsLoaded());
    ASSERT_TRUE(de->IsLoaded());
    // The alternate stands on a copy of its main page's file.
    ASSERT_NE(de->GetModelPage()->GetBase(), nullptr);
    // A base shared with home's own model would be lost when home is unloaded; a separate one
    // keeps the alternate usable by itself.
    EXPECT_NE(de->GetModelPage()->GetBase(), home->GetModelPage());
    EXPECT_GT(de->Children().Count(), 0);
    cache.Ensure(pages[1]);
    EXPECT_FALSE(de->IsLoaded());
    EXPECT_TRUE(pages[1]->IsLoaded());
    // Home was unloaded earlier in this block, so this also shows that a page can be loaded again
    // after it was pushed out.
    cache.Ensure(home);
    EXPECT_FALSE(pages[1]->IsLoaded());
    EXPECT_EQ(cache.Pages(), std::vector<TVPage*>{home});
  }
  for (TVPage* page : {home, de, pages[1]}) EXPECT_FALSE(page->IsLoaded());
}

}  // namespace
}  // namespace qx
