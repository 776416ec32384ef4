// The previews that a page preview's links lead to, on a copy of the sample
// project: which files a written preview links to, which page a preview file
// belongs to, and writing the preview of a page that no window holds.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "compiler/compilesettings.h"
#include "compiler/expr/evaluator.h"
#include "controller/pagepreview.h"
#include "controller/tests/controllerfixture.h"
#include "deploy/buildsubsystem.h"
#include "foundation/eventlog.h"
#include "foundation/nativepath.h"
#include "foundation/strutils.h"
#include "pagemodel/sitepages.h"
#include "pagemodel/vpage.h"

namespace qx {
namespace {

using test::ControllerTest;

// A file that cannot be opened reads as an empty string, so a test that looks for text in it fails
// at the search, not here.
std::string Read(const std::string& native) {
  QFile f(QString::fromStdString(native));
  if (!f.open(QIODevice::ReadOnly)) return {};
  return f.readAll().toStdString();
}
// QFile does not create folders, so the parent path is made first. A failed ASSERT_TRUE returns
// from this helper alone; the calling test goes on.
void Write(const std::string& native, const std::string& text) {
  QDir().mkpath(QFileInfo(QString::fromStdString(native)).absolutePath());
  QFile f(QString::fromStdString(native));
  ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
  f.write(text.c_str());
}

// --- the links of a written preview ---

TEST(PreviewLinkTargets, AreTheLocalHtmlFilesItsQuotedAddressesLeadTo) {
  // The process id keeps the folders of test runs that go on side by side apart.
  const QString folder = QDir::tempPath() + "/qx_preview_links_" + QString::number(QCoreApplication::applicationPid());
  // The preview lies one folder below Shop, so "../contact.html" resolves to Shop/contact.html and
  // "sub/INDEX.HTML" to Shop/home/sub/INDEX.HTML.
  const std::string native = folder.toStdString() + "/Shop/home/_.de.html";
  Write(native,
        "<a href=\"../contact.html\">c</a>\n"
        "<a href='../catalog.html#my_part'>c</a>\n"
        "<a href=\"file://" +
            folder.toStdString() +
            "/Shop/my%20page.html?x=1&amp;y=2\">m</a>\n"
            "<button onclick=\"location.href='../catalog/detail.html'\">d</button>\n"
            "<a href=\"../contact.html\">again</a>\n"
            "<a href=\"http://example.org/x.html\">web</a>\n"
            "<a href=\"display.doms?pg=home\">servlet</a>\n"
            "<link href=\"../css/shop.css\">\n"
            "<a href=\"#top\">top</a> notes.html without quotes\n"
            "<a href=\"sub/INDEX.HTML\">upper case</a>\n");
  const std::string shop = FromNativePath(folder.toStdString() + "/Shop/");
  // Targets come in the order of their first link, and a repeated one counts once. Fragment and
  // query are cut off and %20 is decoded, so "my%20page.html?x=1&amp;y=2" becomes "my page.html".
  // The web address, the servlet call, the style sheet, the bare "#top" and the unquoted name give
  // nothing. The test does not create the target files, so a link counts even without its file.
  EXPECT_EQ(PreviewLinkTargets(FromNativePath(native)),
            (std::vector<std::string>{shop + "contact.html", shop + "catalog.html", shop + "my page.html",
                                      shop + "catalog\\detail.html", shop + "home\\sub\\INDEX.HTML"}));
  EXPECT_TRUE(PreviewLinkTargets(FromNativePath(folder.toStdString() + "/missing.html")).empty());
  QDir(folder).removeRecursively();
}

// --- on the sample ---

class PagePreview : public ControllerTest {
protected:
  // This static function hides the one of the base class, and googletest calls just the one it
  // finds through the fixture, so the base's must be called by hand. It runs once for each suite
  // built on this class.
  static void SetUpTestSuite() {
    ControllerTest::SetUpTestSuite();
    InstallExpressionServices();
    InstallBuildSubsystem();
  }
  void SetUp() override {
    ControllerTest::SetUp();
    ASSERT_TRUE(OpenTwoPasses(shopFile));
    shop = handler->Project()->Sites().FindByName("Shop");
    ASSERT_NE(shop, nullptr);
    // The hook is installed after the project was opened, so the list starts empty and holds what
    // the test itself brings about. An entry is the level, a space and the text, as in "3 The
    // preview of ...".
    std::vector<std::string>* log = &events;
    TControllerHost h = host.Make();
    h.AddSystemEvent = [log](const std::string& text, int level) {
      log->push_back(std::to_string(level) + " " + text);
    };
    handler->SetHost(h);
  }
  // Walks down from the site one name at a time: "catalog\detail" finds catalog among the site's
  // sub-pages, then detail among catalog's. A name that is not found gives null, which is carried
  // through the remaining parts to the result.
  TVPage* Page(const std::string& path) {
    TEPage* page = shop;
    for (const std::string& part : SplitAndTrim(path, '\\')) page = page ? page->SubPages().Find(part) : nullptr;
    return dynamic_cast<TVPage*>(page);
  }
  // Belongs to the open project and is looked up anew for each test.
  TProjectSite* shop = nullptr;
  std::vector<std::string> events;
};

struct PreviewFileCase {
  const char* name;
  const char* file;  // relative to the project folder
  const char* page;  // "site\page\..." of the page, "~de" for home's variant; empty for none
};
// Googletest finds this by argument type and prints the case's name instead of its raw bytes.
void PrintTo(const PreviewFileCase& c, std::ostream* os) {
  *os << c.name;
}
class PreviewFiles : public PagePreview, public testing::WithParamInterface<PreviewFileCase> {};

TEST_P(PreviewFiles, BelongToTheirPages) {
  const PreviewFileCase& c = GetParam();
  TEPage* expected = nullptr;
  if (std::string(c.page) == "~de") {
    expected = Page("home")->Alternates().FindPage("de");
  } else if (*c.page) {
    expected = Page(c.page);
  }
  // Null is also the expected value of the cases without a page. Without this check a page missing
  // from the sample would pass as "belongs to none".
  if (*c.page) {
    ASSERT_NE(expected, nullptr);
  }
  EXPECT_EQ(handler->PageOfPreviewFile(Work(std::string("shop/") + c.file)), expected);
}

// The ".." is resolved before the page is looked for, letter case counts, and a sub-page's file
// must lie in its parent's folder: "Shop/detail.html" has no page although catalog has a sub-page
// detail.
INSTANTIATE_TEST_SUITE_P(Sample, PreviewFiles,
                         testing::Values(PreviewFileCase{"APage", "Shop/home.html", "home"},
                                         PreviewFileCase{"ASubPage", "Shop/catalog/detail.html", "catalog\\detail"},
                                         PreviewFileCase{"ALanguageVariant", "Shop/home/_.de.html", "~de"},
                                         PreviewFileCase{"ThroughDotDot", "Shop/home/../contact.html", "contact"},
                                         PreviewFileCase{"ASubPageOutOfItsFolder", "Shop/detail.html", ""},
                                         PreviewFileCase{"TheSiteTemplate", "Shop/Shop.html", ""},
                                         PreviewFileCase{"OtherLetterCase", "Shop/Contact.html", ""},
                                         PreviewFileCase{"ThePageFileItself", "Shop/contact.qxpa", ""},
                                         PreviewFileCase{"AnotherSitesFolder", "Admin/contact.html", ""}),
                         [](const testing::TestParamInfo<PreviewFileCase>& info) {
                           return std::string(info.param.name);
                         });

TEST_F(PagePreview, ALinkedPageThatNoWindowHoldsIsReadForItsPreviewAndLetGo) {
  TVPage* contact = Page("contact");
  ASSERT_NE(contact, nullptr);
  ASSERT_FALSE(contact->IsLoaded());
  // The compile settings are shared by the whole program, so the preview folder is noted here and
  // compared after the call, which must leave it as it was.
  const std::string previewRoot = CompileSettings().PreviewFolder;
  std::string html;
  ASSERT_TRUE(handler->WriteLinkedPreview(contact, &html));
  EXPECT_EQ(html, Work("shop/Shop/contact.html"));
  const std::string text = Read(Native("shop/Shop/contact.html"));
  EXPECT_NE(text.find("<title>Contact</title>"), std::string::npos);
  EXPECT_NE(text.find("Your name"), std::string::npos) << "the page's own elements";
  // The text is searched as HTML source, hence the escaped ampersand.
  EXPECT_NE(text.find("Web Shop &amp; Co"), std::string::npos) << "and its template's";
  // A link from the site's root leads beside the linked page's file.
  EXPECT_NE(text.find("href=\"file://" +
                      QDir::cleanPath(QString::fromStdString(Native("shop/Shop/catalog.html"))).toStdString() + "\""),
            std::string::npos);
  // The page was read for the writing alone. Were it left loaded, a page without a window would
  // stay in memory.
  EXPECT_FALSE(contact->IsLoaded());
  EXPECT_EQ(CompileSettings().PreviewFolder, previewRoot);
  EXPECT_TRUE(events.empty());
}

TEST_F(PagePreview, APageWhoseFileIsGoneIsReportedAndWritesNothing) {
  // The page comes from the project tree, so it is still found once its file has been deleted.
  TVPage* contact = Page("contact");
  ASSERT_TRUE(QFile::remove(QString::fromStdString(Native("shop/Shop/contact.qxpa"))));
  EXPECT_FALSE(handler->WriteLinkedPreview(contact));
  EXPECT_FALSE(QFileInfo::exists(QString::fromStdString(Native("shop/Shop/contact.html"))));
  EXPECT_FALSE(contact->IsLoaded());
  ASSERT_EQ(events.size(), 1u);
  // Finding the text at position 0 with rfind is a test for the beginning of the string. The
  // reason after the colon is left open.
  EXPECT_EQ(events[0].rfind("3 The preview of \"" + Native("shop/Shop/contact.html") + "\" was not written: ", 0), 0u)
      << events[0];
}

TEST_F(PagePreview, ThePagesAClickCanReachAreWritten) {
  TVPage* home = Page("home");
  // Home's preview as the previewed page, then the pages its links reach.
  home->Reload();
  std::string xml, html, xsl;
  ASSERT_TRUE(handler->PreviewPage(home, xml, false, html, xsl));
  // The links are taken from the HTML that PreviewPage has just produced, so that call has to come
  // first.
  handler->WriteReachablePreviews(home, html);
  for (const char* file : {"shop/Shop/catalog.html", "shop/Shop/contact.html"})
    EXPECT_TRUE(QFileInfo::exists(QString::fromStdString(Native(file)))) << file;
  // Nothing links to the sub-page or the settings page.
  EXPECT_FALSE(QFileInfo::exists(QString::fromStdString(Native("shop/Shop/catalog/detail.html"))));
  EXPECT_FALSE(QFileInfo::exists(QString::fromStdString(Native("shop/Shop/settings.html"))));
  EXPECT_TRUE(home->IsLoaded()) << "the previewed page stays as it was";
  // The catalog was read to write its preview and let go again, unlike home, which was loaded
  // before.
  EXPECT_FALSE(Page("catalog")->IsLoaded());
  EXPECT_TRUE(events.empty());
}

}  // namespace
}  // namespace qx
