// New pages and their names, removing and deleting pages, new variants, the
// page preview and the browser start, on a copy of the sample project.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QFile>

#include "compiler/expr/evaluator.h"
#include "controller/controllerlists.h"
#include "controller/pagecommands.h"
#include "controller/tests/controllerfixture.h"
#include "deploy/buildsubsystem.h"
#include "designer/pageform.h"
#include "foundation/locales.h"
#include "foundation/strutils.h"
#include "pagemodel/sitepages.h"
#include "pagemodel/vpage.h"

namespace qx {
namespace {

using test::ControllerTest;
using test::Recorder;

QString Q(const std::string& s) {
  return QString::fromStdString(s);
}
bool IsFile(const std::string& native) {
  return QFileInfo(Q(native)).isFile();
}
bool IsDir(const std::string& native) {
  return QFileInfo(Q(native)).isDir();
}
// A file that cannot be opened reads as an empty string, the same as an empty file.
std::string Read(const std::string& native) {
  QFile f(Q(native));
  if (!f.open(QIODevice::ReadOnly)) return {};
  return f.readAll().toStdString();
}
// Creates the folders on the way and replaces a file that already exists. A failed ASSERT here
// leaves only this helper, and the calling test goes on.
void Write(const std::string& native, const std::string& text) {
  QDir().mkpath(QFileInfo(Q(native)).absolutePath());
  QFile f(Q(native));
  ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
  f.write(text.c_str());
}

// Opens the shop project, keeps its site Shop at hand and provides lookups for pages and events.
// Forms made by Show belong to the fixture, which deletes them in TearDown.
class PageCommands : public ControllerTest {
protected:
  // The compiler as the program installs it.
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
    // Messages recorded while the project was opened are dropped, so the tests can count from
    // zero.
    Recorder().Calls.clear();
  }
  void TearDown() override {
    // The loop runs over a copy of the window list, so a form that leaves the list while it is
    // deleted does not disturb it.
    for (TPageForm* w : std::vector<TPageForm*>(PageWindows())) delete w;
    // Also resets the flag when a test stopped at an assertion before doing so itself.
    SetBuildRunning(false);
    ControllerTest::TearDown();
  }

  // Walks down one level per part: "catalog\detail" looks for catalog in the site, then for detail
  // in catalog. Once a part is missing the result stays null, and a page that is not a TVPage
  // gives null too.
  TVPage* Page(const std::string& path) {
    TEPage* page = shop;
    for (const std::string& part : SplitAndTrim(path, '\\')) page = page ? page->SubPages().Find(part) : nullptr;
    return dynamic_cast<TVPage*>(page);
  }

  // The caller need not delete the form. Events are processed before returning, so pending work
  // from showing and attaching is done when the test goes on.
  TPageForm* Show(TVPage* page) {
    auto* w = new TPageForm();
    w->resize(900, 700);
    w->show();
    w->AttachPage(page);
    QApplication::processEvents();
    return w;
  }

  // Looks for the text anywhere inside an event, so callers clear the list first when an older
  // event could match.
  bool HasEvent(const std::string& part) {
    for (int i = 0; i < GetEventHandler()->Count(); ++i)
      if (GetEventHandler()->GetItem(i)->Text().find(part) != std::string::npos) return true;
    return false;
  }

  TProjectSite* shop = nullptr;
};

// --- names ---

struct NameCase {
  const char* Name;
  // Passed unchanged to both NewPage calls; First and Second are the names the two pages must end
  // up with.
  const char* Typed;
  const char* OnDisk;  // a file or folder left in the site folder
  bool Folder;
  const char* First;
  const char* Second;
};
// Makes the test framework print the case name in failure messages instead of the raw bytes of the
// struct.
void PrintTo(const NameCase& c, std::ostream* os) {
  *os << c.Name;
}
class PageNames : public PageCommands, public ::testing::WithParamInterface<NameCase> {};

TEST_P(PageNames, NewPagesTakeTheFirstFreeNumber) {
  const NameCase& c = GetParam();
  // An empty OnDisk means that nothing is planted in the site folder.
  if (*c.OnDisk) {
    if (c.Folder)
      ASSERT_TRUE(QDir().mkpath(Q(Native(std::string("shop/Shop/") + c.OnDisk))));
    else
      Write(Native(std::string("shop/Shop/") + c.OnDisk), "<page/>");
  }
  TEPage* first = handler->NewPage(shop, c.Typed, false, "");
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->GetName(), c.First);
  // The same name is asked for again, now that the first page exists. For "offers" the second page
  // does not become "offers1" but falls back to "Page1".
  TEPage* second = handler->NewPage(shop, c.Typed, false, "");
  ASSERT_NE(second, nullptr);
  EXPECT_EQ(second->GetName(), c.Second);
  EXPECT_TRUE(IsFile(Native(std::string("shop/Shop/") + c.First + ".qxpa")));
  EXPECT_TRUE(IsFile(Native(std::string("shop/Shop/") + c.Second + ".qxpa")));
}

// A number is taken when something of that name lies on disk, even if the project does not know
// it: a stray Page1.qxpa, file or folder, moves the result to Page2. Blanks count as no name, and
// "home", which the site already has, falls back to Page1.
INSTANTIATE_TEST_SUITE_P(All, PageNames,
                         ::testing::Values(NameCase{"no_name", "", "", false, "Page1", "Page2"},
                                           NameCase{"stray_file", "", "Page1.qxpa", false, "Page2", "Page3"},
                                           NameCase{"stray_folder", "  ", "Page1.qxpa", true, "Page2", "Page3"},
                                           NameCase{"taken_name", "home", "", false, "Page1", "Page2"},
                                           NameCase{"free_name", "offers", "", false, "offers", "Page1"}),
                         [](const ::testing::TestParamInfo<NameCase>& info) { return info.param.Name; });

TEST_F(PageCommands, UniqueNamesBelowAPageLookInItsOwnFolder) {
  TVPage* catalog = Page("catalog");
  ASSERT_NE(catalog, nullptr);
  Write(Native("shop/Shop/catalog/Page1.qxpa"), "<page/>");
  // Page1 is blocked by the stray file, so an empty wish gives Page2. The call reserves nothing,
  // which is why NewPage below still gets the same name.
  EXPECT_EQ(handler->MakeUniquePageName(catalog, ""), "Page2");
  // The wish is trimmed to "detail", which exists below catalog, so a number is appended. NewPage
  // treats a taken name differently and falls back to the Page numbers.
  EXPECT_EQ(handler->MakeUniquePageName(catalog, "  detail"), "detail1");
  // Without a parent there is no folder to look in, and the result is empty rather than the wished
  // name.
  EXPECT_EQ(handler->MakeUniquePageName(nullptr, "x"), "");
  TEPage* page = handler->NewPage(catalog, "", false, "");
  ASSERT_NE(page, nullptr);
  EXPECT_EQ(page->GetName(), "Page2");
  EXPECT_TRUE(IsFile(Native("shop/Shop/catalog/Page2.qxpa")));
}

// --- bases and the new mark ---

struct BaseCase {
  const char* Name;
  const char* Base;
  // True when the base must appear in the written file, false when it is dropped and the defaults
  // are written instead.
  bool Kept;
};
void PrintTo(const BaseCase& c, std::ostream* os) {
  *os << c.Name;
}
class PageBases : public PageCommands, public ::testing::WithParamInterface<BaseCase> {};

// A kept base leaves language and width out of the file and the page is not marked new. Without a
// base the file gets the default language, charset and width, and the page is marked new.
TEST_P(PageBases, OnlyKnownBasesAreKeptAndOthersGetTheDefaults) {
  const BaseCase& c = GetParam();
  auto* page = dynamic_cast<TVPage*>(handler->NewPage(shop, "fresh", false, c.Base));
  ASSERT_NE(page, nullptr);
  const std::string text = Read(Native("shop/Shop/fresh.qxpa"));
  if (c.Kept) {
    // The base is written trimmed, so " !site " has to appear as "!site".
    EXPECT_NE(text.find(std::string("basedon=\"") + Trim(c.Base) + "\""), std::string::npos) << text;
    EXPECT_EQ(text.find("<language>"), std::string::npos) << text;
    EXPECT_EQ(text.find("<width>"), std::string::npos) << text;
    EXPECT_FALSE(page->IsNew());
  } else {
    EXPECT_EQ(text.find("basedon"), std::string::npos) << text;
    EXPECT_NE(text.find("<language>1033</language>"), std::string::npos) << text;
    EXPECT_NE(text.find("<charset>UTF-8</charset>"), std::string::npos) << text;
    EXPECT_NE(text.find("<width>1024</width>"), std::string::npos) << text;
    EXPECT_TRUE(page->IsNew());
  }
  // No id number is given at creation, whichever way the base was handled.
  EXPECT_EQ(page->GetIdNumber(), 0u);
}

// The keywords are matched with their case, so "!Parent" is not accepted. A path counts only if
// its file exists: contact.qxpa is kept and nothing.qxpa is dropped.
INSTANTIATE_TEST_SUITE_P(All, PageBases,
                         ::testing::Values(BaseCase{"parent", "!parent", true}, BaseCase{"site", " !site ", true},
                                           BaseCase{"parentpage", "!parentpage", true},
                                           BaseCase{"parent_other_case", "!Parent", false},
                                           BaseCase{"existing_file", ":\\Shop\\contact.qxpa", true},
                                           BaseCase{"missing_file", ":\\Shop\\nothing.qxpa", false},
                                           BaseCase{"none", "", false}),
                         [](const ::testing::TestParamInfo<BaseCase>& info) { return info.param.Name; });

struct ExistingCase {
  const char* Name;
  bool Overwrite;
  int Answer;  // to "use it instead"; 0 when no question is expected
  // Expected both for the file's content and for the page's new mark, which must agree.
  bool Rewritten;
};
void PrintTo(const ExistingCase& c, std::ostream* os) {
  *os << c.Name;
}
class ExistingFile : public PageCommands, public ::testing::WithParamInterface<ExistingCase> {};

TEST_P(ExistingFile, IsMarkedNewOnlyWhenTheCommandWroteIt) {
  const ExistingCase& c = GetParam();
  Write(Native("shop/Shop/kept.qxpa"), "<page><title>Mine</title></page>");
  // The answer has to be queued before the command runs, because the question is asked and
  // answered inside NewPage.
  if (c.Answer) Recorder().Answers.push_back(c.Answer);
  auto* page = dynamic_cast<TVPage*>(handler->NewPage(shop, "kept", c.Overwrite, ""));
  ASSERT_NE(page, nullptr);
  EXPECT_EQ(Recorder().Calls.size(), c.Answer ? 1u : 0u);
  const std::string text = Read(Native("shop/Shop/kept.qxpa"));
  // The title "Mine" exists only in the planted file, so its absence shows that the file was
  // written anew.
  EXPECT_EQ(text.find("Mine") == std::string::npos, c.Rewritten) << text;
  EXPECT_EQ(page->IsNew(), c.Rewritten);
}

// Without Overwrite the existing file is taken over and no question is asked. With it the question
// is whether to use the file instead, so Yes keeps the content and No replaces it.
INSTANTIATE_TEST_SUITE_P(All, ExistingFile,
                         ::testing::Values(ExistingCase{"reused_silently", false, 0, false},
                                           ExistingCase{"yes_keeps_it", true, mrYes, false},
                                           ExistingCase{"no_overwrites_it", true, mrNo, true}),
                         [](const ::testing::TestParamInfo<ExistingCase>& info) { return info.param.Name; });

TEST_F(PageCommands, NewPageNeedsASavedProjectAndAParent) {
  EXPECT_EQ(handler->NewPage(nullptr, "x", false, ""), nullptr);
  ASSERT_TRUE(handler->NewProject(true));
  TProjectSite* site = handler->Project()->Sites().Count() ? handler->Project()->Sites().GetItem(0) : nullptr;
  // The new project may come without a site. The defaults then supply one, so that the refusal
  // below is due to the unsaved project and not to a missing parent.
  if (!site) {
    handler->EnsureProjectDefaults();
    site = handler->Project()->Sites().GetItem(0);
  }
  ASSERT_NE(site, nullptr);
  // Anything recorded while the project was set up is dropped, which leaves the refusal as the
  // single message.
  Recorder().Calls.clear();
  EXPECT_EQ(handler->NewPage(site, "x", false, ""), nullptr);
  ASSERT_EQ(Recorder().Calls.size(), 1u);
  EXPECT_EQ(Recorder().Calls[0].message, "Project is not saved. Please save it first.");
}

TEST_F(PageCommands, NamesLeadingOutOfTheProjectWriteNothing) {
  GetEventHandler()->Clear();
  // Two steps up from shop/Shop is the folder that holds shop, so the file would land at evil.qxpa
  // there. The next lines check that place, the logged error and that no page stays in the site.
  EXPECT_EQ(handler->NewPage(shop, "..\\..\\evil", false, ""), nullptr);
  EXPECT_FALSE(IsFile(Native("evil.qxpa")));
  EXPECT_TRUE(HasEvent("An error occurred while creating new page"));
  EXPECT_EQ(shop->SubPages().Find("..\\..\\evil"), nullptr);
  // Cleared again so that the search below can only match the event of the variant.
  GetEventHandler()->Clear();
  EXPECT_EQ(handler->NewVariant(Page("home"), "..\\..\\..\\..\\..\\x", ""), nullptr);
  EXPECT_FALSE(IsFile(Native("x.qxpa")));
  EXPECT_TRUE(HasEvent("An error occurred while creating new page variant"));
}

// --- remove and delete ---

TEST_F(PageCommands, AnOpenPageIsNeitherRemovedNorDeleted) {
  TVPage* contact = Page("contact");
  ASSERT_NE(contact, nullptr);
  // The page counts as open because a form has it loaded; both commands must then refuse it and
  // leave list, object and file as they were.
  TPageForm* w = Show(contact);
  ASSERT_TRUE(w->IsPageLoaded());
  const int before = shop->SubPages().Count();
  EXPECT_FALSE(handler->RemovePage(contact));
  EXPECT_FALSE(handler->DeletePage(contact, false));
  EXPECT_EQ(shop->SubPages().Count(), before);
  EXPECT_EQ(Page("contact"), contact);
  EXPECT_TRUE(IsFile(Native("shop/Shop/contact.qxpa")));
}

TEST_F(PageCommands, RemoveKeepsTheFileAndMarksTheProject) {
  // The flag is lowered first, so finding it raised afterwards is the effect of the removal.
  handler->SetProjectModified(false);
  ASSERT_TRUE(handler->RemovePage(Page("contact")));
  EXPECT_EQ(Page("contact"), nullptr);
  EXPECT_TRUE(IsFile(Native("shop/Shop/contact.qxpa")));
  EXPECT_TRUE(handler->IsProjectModified());
}

// Once detail is gone the folder catalog is empty and goes with it. The page catalog itself lies
// beside that folder as catalog.qxpa and must remain.
TEST_F(PageCommands, DeletingTheLastSubPageRemovesItsEmptyFolder) {
  ASSERT_TRUE(handler->DeletePage(Page("catalog\\detail"), false));
  EXPECT_EQ(Page("catalog\\detail"), nullptr);
  EXPECT_FALSE(IsFile(Native("shop/Shop/catalog/detail.qxpa")));
  EXPECT_FALSE(IsDir(Native("shop/Shop/catalog")));
  EXPECT_TRUE(IsFile(Native("shop/Shop/catalog.qxpa")));
}

// Here the sub page's file goes as before, but notes.txt keeps the folder from being empty, so the
// folder and the note stay.
TEST_F(PageCommands, AFolderWithOtherFilesStays) {
  Write(Native("shop/Shop/catalog/notes.txt"), "mine");
  ASSERT_TRUE(handler->DeletePage(Page("catalog\\detail"), false));
  EXPECT_FALSE(IsFile(Native("shop/Shop/catalog/detail.qxpa")));
  EXPECT_TRUE(IsFile(Native("shop/Shop/catalog/notes.txt")));
}

TEST_F(PageCommands, DeleteAsksAndNoChangesNothing) {
  // One answer is queued per question: No leaves page and file alone, and the second call with Yes
  // deletes them. The second argument of DeletePage turns the question on.
  Recorder().Answers.push_back(mrNo);
  EXPECT_FALSE(handler->DeletePage(Page("contact"), true));
  ASSERT_EQ(Recorder().Calls.size(), 1u);
  EXPECT_EQ(Recorder().Calls[0].message,
            "Page \"contact\" will also be deleted from disk. Are you sure you want to delete this file permanently?");
  EXPECT_NE(Page("contact"), nullptr);
  EXPECT_TRUE(IsFile(Native("shop/Shop/contact.qxpa")));
  Recorder().Answers.push_back(mrYes);
  EXPECT_TRUE(handler->DeletePage(Page("contact"), true));
  EXPECT_FALSE(IsFile(Native("shop/Shop/contact.qxpa")));
}

TEST_F(PageCommands, ClosingANeverSavedNewPageDeletesItAndItsFile) {
  auto* page = dynamic_cast<TVPage*>(handler->NewPage(shop, "scratch", false, ""));
  ASSERT_NE(page, nullptr);
  ASSERT_TRUE(page->IsNew());
  TPageForm* w = Show(page);
  ASSERT_TRUE(w->IsPageLoaded());
  // Hands the page's new mark to the form, which needs it when closing to treat the page as never
  // saved.
  w->SetPageNew(page->IsNew());
  EXPECT_TRUE(w->QueryClosePage());
  // The page is looked up by name from here on, because closing has deleted it and the pointer
  // must not be used any more.
  EXPECT_EQ(shop->SubPages().Find("scratch"), nullptr);
  EXPECT_FALSE(IsFile(Native("shop/Shop/scratch.qxpa")));
}

// --- variants ---

TEST_F(PageCommands, AVariantWithoutLanguageWritesTheUsersLocale) {
  TVPage* contact = Page("contact");
  TEPage* variant = handler->NewVariant(contact, " en ", "");
  ASSERT_NE(variant, nullptr);
  EXPECT_TRUE(variant->IsAlternatePage());
  EXPECT_EQ(variant->GetName(), "en");
  // A variant lies in a folder named after its page, with "_." before its own name. The name was
  // trimmed, so " en " gives contact/_.en.qxpa.
  const std::string text = Read(Native("shop/Shop/contact/_.en.qxpa"));
  EXPECT_NE(text.find("<language>" + GetUserLCIDText() + "</language>"), std::string::npos) << text;
  EXPECT_NE(text.find("basedon=\"^baselang\""), std::string::npos) << text;
  // The user's locale is written to the file only; the variant object keeps an empty language, as
  // it was given none.
  EXPECT_EQ(Trim(variant->GetLanguage()), "");
  // A variant shares the id number of the page it belongs to.
  EXPECT_EQ(variant->GetIdNumber(), contact->GetIdNumber());
  EXPECT_TRUE(handler->IsProjectModified());
}

// Unlike the case without a language, a given one ends up both in the file and in the variant
// object.
TEST_F(PageCommands, AVariantKeepsTheLanguageItWasGiven) {
  TEPage* variant = handler->NewVariant(Page("contact"), "fr", "1036");
  ASSERT_NE(variant, nullptr);
  EXPECT_NE(Read(Native("shop/Shop/contact/_.fr.qxpa")).find("<language>1036</language>"), std::string::npos);
  EXPECT_EQ(variant->GetLanguage(), "1036");
}

// "DE" collides with the existing variant "de", so names are compared without regard to case. The
// refusal comes as an exception, not as a null result or a message box.
TEST_F(PageCommands, ATakenVariantNameIsRefusedBeforeAnyFileIsWritten) {
  const std::string before = Read(Native("shop/Shop/home/_.de.qxpa"));
  ASSERT_FALSE(before.empty());
  // The exception is caught by hand because its text is checked, and reaching the line after the
  // call is itself a failure.
  try {
    handler->NewVariant(Page("home"), "DE", "1031");
    ADD_FAILURE() << "no exception";
  } catch (const std::exception& e) {
    EXPECT_NE(std::string(e.what()).find("A page variant with name DE already exists."), std::string::npos) << e.what();
  }
  EXPECT_TRUE(Recorder().Calls.empty());
  EXPECT_EQ(Read(Native("shop/Shop/home/_.de.qxpa")), before);
  EXPECT_FALSE(IsFile(Native("shop/Shop/home/_.DE.qxpa")));
}

// A site template has no page folder of its own, so the file goes straight into the site folder as
// _.it.qxpa. The stored file name starts with ":\", which stands for the project folder.
TEST_F(PageCommands, ASiteTemplatesVariantLiesBesideTheTemplate) {
  TSiteTemplate* templ = shop->GetSiteTemplate();
  ASSERT_NE(templ, nullptr);
  TEPage* variant = handler->NewVariant(templ, "it", "");
  ASSERT_NE(variant, nullptr);
  EXPECT_TRUE(IsFile(Native("shop/Shop/_.it.qxpa")));
  EXPECT_EQ(variant->GetFileName(), ":\\Shop\\_.it.qxpa");
}

// --- preview ---

TEST_F(PageCommands, AnXslPageWithoutItsPreviewXmlRunsOnTheProjectsOne) {
  TVPage* catalog = Page("catalog");
  Show(catalog);
  // Without catalog.xml beside the page, the preview falls back to ~.xml in the project folder.
  ASSERT_TRUE(QFile::remove(Q(Native("shop/Shop/catalog.xml"))));
  std::string xml, html, xsl;
  // The three strings are filled by the call with the files it used or wrote; the false keeps the
  // result from being opened in a browser.
  EXPECT_TRUE(handler->PreviewPage(catalog, xml, false, html, xsl));
  EXPECT_EQ(xml, Work("shop/~.xml"));
  EXPECT_EQ(xsl, Work("shop/Shop/catalog.xsl"));
  EXPECT_EQ(html, Work("shop/Shop/catalog.html"));
  EXPECT_TRUE(IsFile(Native("shop/~.xml")));
  EXPECT_TRUE(IsFile(Native("shop/Shop/catalog.xsl")));
  EXPECT_NE(Read(Native("shop/Shop/catalog.xsl")).find("xsl:stylesheet"), std::string::npos);
  EXPECT_TRUE(IsFile(Native("shop/Shop/catalog.html")));
}

TEST_F(PageCommands, AnXslPageWithItsPreviewXmlShowsItsRows) {
  TVPage* catalog = Page("catalog");
  Show(catalog);
  std::string xml, html, xsl;
  ASSERT_TRUE(handler->PreviewPage(catalog, xml, false, html, xsl));
  EXPECT_EQ(xml, Work("shop/Shop/catalog.xml"));
  const std::string text = Read(Native("shop/Shop/catalog.html"));
  // The text has to come through from the page's own preview data. On failure only the first 400
  // characters of the output are printed.
  EXPECT_NE(text.find("Sold out"), std::string::npos) << text.substr(0, 400);
}

TEST_F(PageCommands, APageWithoutXslWritesItsHtmlDirectly) {
  TVPage* contact = Page("contact");
  Show(contact);
  // The two strings start with a marker, so it shows if the call touches them. A page without XSL
  // writes only its html and must leave both alone.
  std::string xml = "given", html, xsl = "given";
  ASSERT_TRUE(handler->PreviewPage(contact, xml, false, html, xsl));
  EXPECT_EQ(html, Work("shop/Shop/contact.html"));
  EXPECT_EQ(xml, "given");
  EXPECT_EQ(xsl, "given");
  EXPECT_FALSE(IsFile(Native("shop/Shop/contact.xsl")));
  EXPECT_NE(Read(Native("shop/Shop/contact.html")).find("<html"), std::string::npos);
}

TEST_F(PageCommands, NoPreviewWhileABuildRuns) {
  // While the flag is set the preview is refused, and it must return before any html file is
  // written.
  SetBuildRunning(true);
  std::string xml, html, xsl;
  EXPECT_FALSE(handler->PreviewPage(Page("contact"), xml, false, html, xsl));
  SetBuildRunning(false);
  EXPECT_FALSE(IsFile(Native("shop/Shop/contact.html")));
}

TEST_F(PageCommands, PreviewOpensTheInternalBrowserOnTheFile) {
  std::vector<std::string> shown;
  // The fixture's host is made once more with one callback added, then handed to the handler in
  // place of the one set up before.
  TControllerHost h = host.Make();
  h.ShowInInternalBrowser = [&shown](const std::string& file) { shown.push_back(file); };
  handler->SetHost(h);
  handler->SetBrowserChoice(0);
  TVPage* contact = Page("contact");
  Show(contact);
  std::string xml, html, xsl;
  // With true as the third argument the preview also opens its html file. Browser choice 0 sends
  // it to the internal browser, exactly once.
  ASSERT_TRUE(handler->PreviewPage(contact, xml, true, html, xsl));
  EXPECT_EQ(shown, std::vector<std::string>{Work("shop/Shop/contact.html")});
}

// --- browser start ---

struct BrowserCase {
  const char* Name;
  const char* Entry;
  const char* Program;
  std::vector<std::string> Arguments;  // "{F}" stands for the file
};
void PrintTo(const BrowserCase& c, std::ostream* os) {
  *os << c.Name;
}
class BrowserCommands : public ::testing::TestWithParam<BrowserCase> {};

TEST_P(BrowserCommands, SplitIntoProgramAndArguments) {
  const BrowserCase& c = GetParam();
  // The path contains a space on purpose: it must arrive as one argument and not be split at "my
  // page".
  const std::string file = "/home/me/shop/Shop/my page.html";
  const TBrowserCommand command = SplitBrowserCommand(c.Entry, file);
  EXPECT_EQ(command.Program, c.Program);
  std::vector<std::string> expected;
  // Replaces the marker wherever it stands, so "--url={F}" turns into one argument holding the
  // whole path.
  for (const std::string& a : c.Arguments) expected.push_back(ReplaceAllNoCase(a, "{F}", file));
  EXPECT_EQ(command.Arguments, expected);
}

// An unquoted program path with blanks ends after its .exe, and .BAT is recognized in capitals
// too; quotes and apostrophes are removed. The file is added by itself only when the entry has no
// arguments, so "--kiosk" stays alone. No shell takes part, so ";rm" is simply the tail of the
// argument. A blank entry gives an empty program with the file.
INSTANTIATE_TEST_SUITE_P(
    All, BrowserCommands,
    ::testing::Values(
        BrowserCase{"exe_new_file",
                    "C:\\Program Files\\Web\\web.exe -new %1",
                    "C:\\Program Files\\Web\\web.exe",
                    {"-new", "{F}"}},
        BrowserCase{"quoted_exe", "\"C:\\Web Tools\\web.exe\" \"%1\"", "C:\\Web Tools\\web.exe", {"{F}"}},
        BrowserCase{
            "apostrophes", "'C:\\Web Tools\\web.exe' -private '%1'", "C:\\Web Tools\\web.exe", {"-private", "{F}"}},
        BrowserCase{"batch_file", "run.BAT %1", "run.BAT", {"{F}"}},
        BrowserCase{"no_placeholder", "/usr/bin/web --kiosk", "/usr/bin/web", {"--kiosk"}},
        BrowserCase{"program_alone", "/usr/bin/web", "/usr/bin/web", {"{F}"}},
        BrowserCase{"placeholder_inside", "web --url=%1", "web", {"--url={F}"}},
        BrowserCase{"quoted_program", "\"/opt/My Web/web\" %1", "/opt/My Web/web", {"{F}"}},
        BrowserCase{"shell_characters", "web %1;rm", "web", {"{F};rm"}}, BrowserCase{"empty", "  ", "", {"{F}"}}),
    [](const ::testing::TestParamInfo<BrowserCase>& info) { return info.param.Name; });

// Replaces everything that would leave the process with lists: started programs, files shown
// internally and system events. No browser is run, and each test compares these lists after
// OpenInBrowser.
class BrowserStart : public PageCommands {
protected:
  void SetUp() override {
    PageCommands::SetUp();
    BrowsersList().Clear();
    // An entry holds the shown name and the command line, each in angle brackets. This one is the
    // first in the list.
    BrowsersList().Add("<Web><C:\\Web\\web.exe -new %1>");
    TControllerHost h = host.Make();
    h.AddSystemEvent = [this](const std::string& text, int level) {
      // The level is put before the text, so an event of level -1 is recorded as "-1 " and its
      // message.
      events.push_back(std::to_string(level) + " " + text);
    };
    h.ShowInInternalBrowser = [this](const std::string& file) { internal.push_back(file); };
    handler->SetHost(h);
    handler->StartProgram = [this](const std::string& program, const std::vector<std::string>& args) {
      // Program and arguments go into one flat list, with the program first.
      started.push_back(program);
      for (const std::string& a : args) started.push_back(a);
    };
    file = Work("shop/out.html");
    // The file has to exist and have content, because a missing or an empty one takes a different
    // path in OpenInBrowser.
    Write(Native("shop/out.html"), "<html/>");
  }
  void TearDown() override {
    // The browser list is shared by the whole program, so an entry left behind would show up in
    // later tests.
    BrowsersList().Clear();
    PageCommands::TearDown();
  }
  std::vector<std::string> events, internal, started;
  std::string file;
};

TEST_F(BrowserStart, AListEntryStartsItsProgramWithTheFile) {
  // Choices 0 and 1 are built in, so 2 selects the first entry of the browser list.
  handler->SetBrowserChoice(2);
  EXPECT_TRUE(handler->OpenInBrowser(file));
  EXPECT_EQ(started, (std::vector<std::string>{"C:\\Web\\web.exe", "-new", Native("shop/out.html")}));
  EXPECT_TRUE(internal.empty());
}

TEST_F(BrowserStart, TheDesktopsOpenerGetsTheFileAlone) {
  handler->SetBrowserChoice(1);
  EXPECT_TRUE(handler->OpenInBrowser(file));
  // An empty program name stands for the desktop's own opener. The file is passed in its native
  // form, as it is for a list entry.
  EXPECT_EQ(started, (std::vector<std::string>{"", Native("shop/out.html")}));
}

TEST_F(BrowserStart, ChoiceZeroNavigatesTheInternalBrowser) {
  handler->SetBrowserChoice(0);
  EXPECT_TRUE(handler->OpenInBrowser(file));
  // The internal browser receives the path just as it was passed in, without the change to native
  // form.
  EXPECT_EQ(internal, std::vector<std::string>{file});
  EXPECT_TRUE(started.empty());
}

TEST_F(BrowserStart, AnEmptyOutputIsReportedAndStillShown) {
  Write(Native("shop/out.html"), "");
  handler->SetBrowserChoice(0);
  EXPECT_TRUE(handler->OpenInBrowser(file));
  ASSERT_EQ(events.size(), 1u);
  // rfind with position 0 matches only at the start of the text. The name of the encoding that
  // follows the quote is left out of the comparison.
  EXPECT_EQ(events[0].rfind("-1 XSLT Process Failed. Probably your operating system does not support current "
                            "encoding \"",
                            0),
            0u)
      << events[0];
  EXPECT_EQ(internal.size(), 1u);
}

// A missing file gives false and no event, whereas an empty one is reported and still opened.
TEST_F(BrowserStart, AMissingFileStartsNothing) {
  handler->SetBrowserChoice(2);
  EXPECT_FALSE(handler->OpenInBrowser(Work("shop/none.html")));
  EXPECT_TRUE(started.empty());
  EXPECT_TRUE(events.empty());
}

TEST(XsltInvalid, NamesTheFile) {
  // This test has no fixture to empty the recorder, so it does that itself before counting.
  Recorder().Calls.clear();
  ShowXsltInvalid("/opt/q/msxsl.exe");
  ASSERT_EQ(Recorder().Calls.size(), 1u);
  EXPECT_EQ(Recorder().Calls[0].caption, "Error");
  EXPECT_EQ(Recorder().Calls[0].message,
            "\"/opt/q/msxsl.exe\" is invalid for XSLT processing.\rPlease check if this file exists in the given "
            "application path.");
}

}  // namespace
}  // namespace qx
