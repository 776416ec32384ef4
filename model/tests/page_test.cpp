/*
 * Checks pages, folders and file items through their public calls, using the real base
 * definitions, which are built once for the suite. Most tests make a page on the standard
 * definition of element type 2. Those that need a tree hang pages below a TTestSite, which records
 * the notifications that reach it. File access goes through service callbacks set for one test and
 * dropped in TearDown, while the save tests write real files to a temporary directory. Expected
 * errors are turned into strings by RaisedBy, so one comparison covers both the kind of error and
 * its text.
 */
#include "model/page.h"

#include <gtest/gtest.h>

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include "foundation/eventlog.h"
#include "foundation/locales.h"
#include "foundation/nativepath.h"
#include "foundation/qtstring.h"
#include "model/builtindefs.h"
#include "model/elementsaver.h"
#include "model/libcash.h"
#include "model/tests/elementfixture.h"
#include "model/tests/testnodes.h"

namespace qx {
namespace {

constexpr int kPanel = 6, kText = 19;

// A site stand-in: the root of its page tree and its own site.
class TTestSite : public TEPage {
  QX_OM_NODE_CLASS(TTestSite)
  explicit TTestSite(TOMNode* owner = nullptr) : TEPage(owner) {
    // Both links point at the object itself, so pages added below it report it from GetSite() and
    // their notifications end here.
    SetKind(okSite);
    SetPage(this);
    SetSite(this);
  }
  // Records the call before handing it to TEPage, as the node's name at that moment and the kind:
  // a state change on page "home" is kept as "home:8".
  void PropertyChanged(TOMNode* node, int kind) override {
    heard.push_back(node->GetName() + ":" + std::to_string(kind));
    TEPage::PropertyChanged(node, kind);
  }
  std::vector<std::string> heard;
};

// The base is set here because MakeNode alone gives a page with no definition; tests of derived
// pages replace it with a master page. The caller owns the result.
NodePtr<TEPage> NewPage(const std::string& name = "home") {
  NodePtr<TEPage> page = MakeNode<TEPage>();
  page->SetName(name);
  page->SetBase(StandardDefinition(2));
  return page;
}

// Returns the message of the error raised by fn, or an empty string when nothing is raised. The
// "user: " prefix tells an EOMUserError from an EOMInternalError, so expected strings must carry
// it. Exceptions of other types pass through and fail the test.
std::string RaisedBy(const std::function<void()>& fn) {
  try {
    fn();
  } catch (const EOMInternalError& e) {
    return e.Message();
  } catch (const EOMUserError& e) {
    return "user: " + e.Message();
  }
  return "";
}

class PageTest : public ::testing::Test {
protected:
  static void SetUpTestSuite() {
    // The factory has to be in place before the definitions are built, since the standard
    // definition of type 2 must itself be a TEPage; the last test checks this.
    InstallPageElementFactory();
    BuildBaseDefinitions();
    LoadElementTypeDefinitions();
  }
  static void TearDownTestSuite() { test::StartDefinitions(); }

  void SetUp() override {
    GetEventHandler()->ResetClearLock();
    GetEventHandler()->Clear();
  }
  // The services outlive a test, but their callbacks capture its local variables by reference, so
  // they are dropped before another test can call them.
  void TearDown() override {
    SetPageServices({});
    SetElementSaverServices({});
  }
};

// --- construction, flags and states ----------------------------------------------------------

TEST_F(PageTest, ANewPageIsAnEmptyGeneratedPageOfKindFive) {
  NodePtr<TEPage> page = MakeNode<TEPage>();
  EXPECT_EQ(page->GetKind(), okPage);
  EXPECT_EQ(page->GetElementType(), 2);
  EXPECT_TRUE(page->GetGenerate());
  EXPECT_EQ(page->GetPageState(), 0);
  EXPECT_FALSE(page->IsLoaded());
  EXPECT_FALSE(page->IsAlternatePage());
  EXPECT_FALSE(page->IsPending());
  // The two lists are exclusive: sub-pages take only pages and file items take only file items.
  EXPECT_EQ(page->SubPages().AllowedKinds(), KindBit(okPage));
  EXPECT_EQ(page->FileItems().AllowedKinds(), KindBit(okFileItem));
  EXPECT_EQ(page->GetThemeReport(), nullptr);
  EXPECT_TRUE(page->IsHistoryEmpty());
  EXPECT_FALSE(page->CanUndo());
}

TEST_F(PageTest, PageStatesAreNeverNegativeAndChangesReachTheSite) {
  NodePtr<TTestSite> site = MakeNode<TTestSite>();
  site->SetName("S");
  TEPage* page = site->SubPages().AddPage("home");
  struct Case {
    int set;
    int stored;
    bool heard;
  };
  // The rows run in order on one page, so each starts from the state the row before left. -1 is
  // stored as 0, which the page already has, so the site hears nothing; -5 is also stored as 0,
  // but after 3 that is a change and is heard.
  const Case cases[] = {{-1, 0, false}, {2, 2, true}, {2, 2, false}, {3, 3, true}, {-5, 0, true}, {0, 0, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.set);
    site->heard.clear();
    page->SetPageState(c.set);
    EXPECT_EQ(page->GetPageState(), c.stored);
    EXPECT_EQ(site->heard, c.heard ? std::vector<std::string>{"home:8"} : std::vector<std::string>{});
  }
  // Three calls give two notifications: the second precondition equals the first and is silent.
  site->heard.clear();
  page->SetGenerate(false);
  page->SetGenPrecondition("$x");
  page->SetGenPrecondition("$x");
  EXPECT_EQ(site->heard, (std::vector<std::string>{"home:8", "home:8"}));
}

TEST_F(PageTest, ALockedPageRefusesDeleteSelectAndAddWhateverItsRules) {
  // A template page that other pages derive from: pages based on it use their own rules.
  NodePtr<TEPage> master = NewPage("master");
  master->Pin();
  master->SetFileName(":\\S\\master.qxpa");
  struct Case {
    const char* rules;
    bool locked;
    bool derived;
    bool del, sel, add;
  };
  // On a derived page "nd" takes away delete, "nl" select and "nc" adding, each on its own. A lock
  // takes away all three even when the rules are empty.
  const Case cases[] = {
      {"", false, false, true, true, true},         {"", true, false, false, false, false},
      {"", true, true, false, false, false},        {"nd,nl,nc", true, true, false, false, false},
      {"nd", false, true, false, true, true},       {"nl,nc", false, true, true, false, false},
      {"nd,nl,nc", false, false, true, true, true},  // on its kind's definition: no rules of its own
      {"nd,-nd", false, true, true, true, true},     // the allow word wins over its negation
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.rules) + (c.locked ? " locked" : "") + (c.derived ? " derived" : ""));
    NodePtr<TEPage> page = NewPage("p");
    if (c.derived) page->SetBase(master.get());
    // Rows with empty rules leave the attribute out altogether instead of setting it to an empty
    // text.
    if (*c.rules) page->SetAttr("rules", c.rules);
    page->SetLocked(c.locked);
    EXPECT_EQ(page->IsLocked(), c.locked);
    EXPECT_EQ(page->UsesOwnRules(), c.derived);
    EXPECT_EQ(page->AllowsDelete(), c.del);
    EXPECT_EQ(page->AllowsSelect(), c.sel);
    EXPECT_EQ(page->AllowsAddChild(), c.add);
  }
}

TEST_F(PageTest, APageIsTheRootOfRuleInheritance) {
  NodePtr<TEPage> page = NewPage();
  EXPECT_EQ(page->OwnerRules(), 0x154);
  EXPECT_EQ(page->OwnerDesignRules(), 0x5A5500u);
  // Normalizing fills in the groups the word says nothing about: a word with only drNoDelete keeps
  // it and gains selectable, not read-only and add child.
  std::uint32_t word = drNoDelete;
  page->NormalizeDesignRules(word);
  EXPECT_EQ(word, drNoDelete | drSelectable | drNotReadOnly | drAddChild);

  TBaseElement* panel = page->Children().AddElement("Panel1", kPanel);
  EXPECT_TRUE(panel->AllowsDelete());
  EXPECT_FALSE(page->IsReadOnly());
  EXPECT_FALSE(page->IsHidden());
  // "ro" takes effect although the page stands directly on its kind's definition, where "nd", "nl"
  // and "nc" change nothing. Both rule words are parsed again before the question is repeated.
  page->SetAttr("rules", "ro");
  page->ReparseRules();
  page->ReparseDesignRules();
  EXPECT_TRUE(page->IsReadOnly());
}

// --- modification -------------------------------------------------------------------------

TEST_F(PageTest, EditsMarkALoadedPageOnlyAndStayInsideIt) {
  NodePtr<TTestSite> site = MakeNode<TTestSite>();
  site->SetName("S");
  TEPage* page = site->SubPages().AddPage("home");
  page->SetBase(StandardDefinition(2));
  TBaseElement* panel = page->Children().AddElement("Panel1", kPanel);

  // While the page is not loaded, an edit neither marks it modified nor gives it a modification
  // date, so building a tree does not look like a user's change.
  panel->SetSubValueByPath("title", "one");
  EXPECT_FALSE(page->GetModified());
  EXPECT_EQ(page->Attributes().Find("modate"), nullptr);
  EXPECT_EQ(page->GetModate(), 0);

  page->SetLoaded(true);
  // Drops what was heard while the tree was built, so that the list shows the effect of the next
  // edit alone.
  site->heard.clear();
  panel->SetSubValueByPath("title", "two");
  EXPECT_TRUE(page->GetModified());
  EXPECT_NE(page->Attributes().GetValue("modate"), "");
  EXPECT_NE(page->GetModate(), 0);
  EXPECT_EQ(site->heard, std::vector<std::string>{}) << "an element's edit is the page's business";

  // A rename of the page itself goes on to the site.
  page->SetModified(false);
  // The flag was cleared just before, so only the rename can set it again. The site hears the new
  // name, "start:7", which means the name is already changed when the notification goes out.
  page->SetName("start");
  EXPECT_TRUE(page->GetModified());
  EXPECT_EQ(site->heard, std::vector<std::string>{"start:7"});
}

// --- file names -------------------------------------------------------------------------------

TEST_F(PageTest, PagesAddedToTheTreeAreStoredAfterTheirFolders) {
  NodePtr<TTestSite> site = MakeNode<TTestSite>();
  site->SetName("S");
  TEPage* a = site->SubPages().AddPage("a");
  TEPage* b = a->SubPages().AddPage("b");
  TEPage* c = b->SubPages().AddPage("c");
  // A page's folder is its owner's file without the extension: a is stored in ":\S\a.qxpa", so b
  // goes to ":\S\a\b.qxpa" and c one level deeper.
  EXPECT_EQ(a->GetFileName(), ":\\S\\a.qxpa");
  EXPECT_EQ(b->GetFileName(), ":\\S\\a\\b.qxpa");
  EXPECT_EQ(c->GetFileName(), ":\\S\\a\\b\\c.qxpa");
  EXPECT_EQ(site->SubPages().Find("A"), a) << "page names compare as paths";

  // References: a page's page is what holds it, its site the tree's site.
  EXPECT_EQ(b->GetPageElement(), a);
  EXPECT_EQ(b->GetSite(), site.get());
  TBaseElement* panel = b->Children().AddElement("Panel1", kPanel);
  EXPECT_EQ(panel->GetPageElement(), b);
  b->SetPage(a);
  EXPECT_EQ(panel->GetPageElement(), b) << "a page's own elements stay on it";
  // Extract hands over ownership, and out keeps b alive while the raw pointer is still used below.
  // Leaving the tree clears both the page and the site link.
  NodePtr<TOMNode> out = a->SubPages().Extract(b);
  EXPECT_EQ(b->GetPageElement(), nullptr);
  EXPECT_EQ(b->GetSite(), nullptr);

  // A page without a file of its own derives one from its owner.
  NodePtr<TEPage> owner = NewPage("home");
  owner->SetFileName(":\\S\\home.qxpa");
  TEPage* sub = dynamic_cast<TEPage*>(owner->SubPages().AddNew("x.qxpa"));
  // Emptying the name makes GetFileName derive one from the owner's file. The derived name has no
  // page extension: "x.qxpa" below home gives ":\S\home\x".
  sub->SetFileName("");
  EXPECT_EQ(sub->GetFileName(), ":\\S\\home\\x");
  TEPage* alt = dynamic_cast<TEPage*>(owner->SubPages().AddNew("_.de"));
  alt->SetFileName("");
  alt->SetAlternatePage(true);
  EXPECT_EQ(alt->GetFileName(), ":\\S\\home\\de");
}

TEST_F(PageTest, ConfigurationPagesAreToldByFlagValueOrFile) {
  int marked = 0;
  TPageServices services;
  services.MarkProjectModified = [&marked] { ++marked; };
  SetPageServices(services);

  NodePtr<TEPage> page = NewPage();
  EXPECT_FALSE(page->IsConfigPage());
  // The second call changes nothing, so the project is marked modified once, not twice.
  page->SetConfigPage(true);
  page->SetConfigPage(true);
  EXPECT_EQ(marked, 1);
  EXPECT_TRUE(page->IsConfigPage()) << "the site file's flag counts while the page is not loaded";
  // Once the page is loaded, its own "confpage" value decides and the flag set above no longer
  // counts. The value is compared without regard to case, as "TRUE" shows.
  page->SetLoaded(true);
  EXPECT_FALSE(page->IsConfigPage());
  page->SetSubValueByPath("confpage", "TRUE");
  EXPECT_TRUE(page->IsConfigPage());

  NodePtr<TEPage> dp = NewPage("data");
  // The .qxdp extension alone makes this a configuration page; neither the flag nor the value is
  // set.
  dp->SetFileName(":\\S\\S.qxdp");
  EXPECT_TRUE(dp->IsConfigPage());
  EXPECT_FALSE(dp->IsAjaxSourcePage());
  dp->SetAjaxSourcePage(true);
  EXPECT_TRUE(dp->IsConfigOrAjaxSourcePage());
  EXPECT_EQ(marked, 2);
}

TEST_F(PageTest, LanguageAndAlternates) {
  NodePtr<TEPage> page = NewPage();
  // The list is kept sorted and without duplicates that differ only in case: "DE" is dropped
  // because "de" is already there.
  page->SetAlternates({"fr", "de", "DE", "en"});
  EXPECT_EQ(page->GetAlternates(), (std::vector<std::string>{"de", "en", "fr"}));
  EXPECT_TRUE(page->HasAlternate("EN"));
  EXPECT_FALSE(page->HasAlternate("it"));

  EXPECT_EQ(page->GetLanguage(), "");
  page->SetLanguage("de");
  EXPECT_EQ(page->SubProperties().GetValue("language"), "de");
  // Takes the language from the user's locale, and must not leave nsConstructing set on the page
  // afterwards.
  page->SetDefaultLanguage();
  EXPECT_EQ(page->GetLanguage(), GetUserLCIDText());
  EXPECT_FALSE(page->HasState(nsConstructing));
}

TEST_F(PageTest, PendingNeedsEverySubPagePendingAndUnloaded) {
  NodePtr<TEPage> page = NewPage();
  page->SetPending(true);
  EXPECT_TRUE(page->IsPending());
  TEPage* sub = dynamic_cast<TEPage*>(page->SubPages().AddNew("sub"));
  EXPECT_FALSE(page->IsPending());
  // The owner is not set again: its answer follows the sub-page, so it turns pending once the
  // sub-page is.
  sub->SetPending(true);
  EXPECT_TRUE(page->IsPending());
  // A loaded sub-page counts as not pending even though its own flag is still set.
  sub->SetLoaded(true);
  EXPECT_FALSE(page->IsPending());
  sub->SetLoaded(false);
  sub->SetPending(false);
  EXPECT_FALSE(page->IsPending()) << "clearing passes up to the owner page";
  page->SetPending(true);
  EXPECT_FALSE(page->IsPending()) << "set only when all sub-pages are pending";

  // An alternate is pending only while it has no alternates of its own.
  NodePtr<TEPage> alt = NewPage("de");
  alt->SetAlternatePage(true);
  alt->SetPending(true);
  EXPECT_TRUE(alt->IsPending());
  alt->SetAlternates({"x"});
  EXPECT_FALSE(alt->IsPending());
}

// --- loading, resetting, saving ------------------------------------------------------------------

TEST_F(PageTest, LoadingNamesThePageAfterItsFileAndGivesAnAlternateItsLanguage) {
  std::vector<std::string> reads;
  TPageServices services;
  // Stands in for the file reader. The element edit it makes must not mark the page, because it
  // happens under nsLoading; the load ends with GetModified() false.
  services.ReadPageFile = [&reads](TEPage& page, const std::string& file, const std::string& language) {
    reads.push_back(file + "|" + language);
    EXPECT_TRUE(page.HasState(nsLoading));
    page.Children().AddElement("Panel1", kPanel)->SetSubValueByPath("title", "read");
  };
  SetPageServices(services);

  NodePtr<TEPage> alt = NewPage("x");
  alt->SetAlternatePage(true);
  alt->SetAttr("locked", "true");
  // The alternate's name and language both come from the file name: "_.de.qxpa" gives "de", and as
  // the language argument is empty, "de" is passed to the reader. The lock set above does not
  // survive the load.
  alt->LoadFromFile(":\\S\\home\\_.de.qxpa", "");
  EXPECT_EQ(reads, std::vector<std::string>{":\\S\\home\\_.de.qxpa|de"});
  EXPECT_EQ(alt->GetName(), "de");
  EXPECT_TRUE(alt->IsLoaded());
  EXPECT_FALSE(alt->GetModified());
  EXPECT_FALSE(alt->IsLocked());
  EXPECT_FALSE(alt->HasState(nsLoading | nsDetached | nsResetting));
  EXPECT_EQ(alt->Children().Count(), 1);

  // Loading again resets first; a given language is passed as it is.
  NodePtr<TEPage> page = NewPage("y");
  page->LoadFromFile(":\\S\\home.qxpa", "en");
  // The reader adds a panel on every call, so a count of 1 below shows that the first one was
  // removed. This page is no alternate, so its empty language stays empty.
  page->LoadFromFile(":\\S\\home.qxpa", "");
  EXPECT_EQ(reads.back(), ":\\S\\home.qxpa|");
  EXPECT_EQ(page->GetName(), "home");
  EXPECT_EQ(page->Children().Count(), 1);

  EXPECT_EQ(RaisedBy([&] { page->LoadFromFile(" ", ""); }), "File name is empty.");
}

TEST_F(PageTest, AFailedLoadLeavesThePageClearedAndNotLoading) {
  TPageServices services;
  // The reader reports failure only by logging an event of level 3, without throwing. LoadFromFile
  // must notice this, raise the user error itself and remove the panel already added.
  services.ReadPageFile = [](TEPage& page, const std::string& file, const std::string&) {
    page.Children().AddElement("Panel1", kPanel);
    GetEventHandler()->AddEvent("Broken \"" + file + "\"", 3);
  };
  SetPageServices(services);
  NodePtr<TEPage> page = NewPage();
  EXPECT_EQ(RaisedBy([&] { page->LoadFromFile(":\\S\\bad.qxpa", ""); }),
            "user: Error loading page: \"" + ToDisplayPath(":\\S\\bad.qxpa") + "\".");
  EXPECT_EQ(page->Children().Count(), 0);
  EXPECT_FALSE(page->IsLoaded());
  EXPECT_FALSE(page->HasState(nsLoading));

  // Without a reader nothing can be loaded.
  SetPageServices({});
  EXPECT_EQ(RaisedBy([&] { page->LoadFromFile(":\\S\\home.qxpa", ""); }),
            "user: Error loading page: \"" + ToDisplayPath(":\\S\\home.qxpa") + "\".");
}

TEST_F(PageTest, ResetKeepsFileAndBaseButEmptiesTheTree) {
  NodePtr<TEPage> master = NewPage("master");
  master->Pin();
  master->SetFileName(":\\S\\master.qxpa");
  master->SetAttr("locked", "true");
  NodePtr<TEPage> page = NewPage();
  page->SetBase(master.get());
  page->SetFileName(":\\S\\home.qxpa");
  page->SetLoaded(true);
  page->Children().AddElement("Panel1", kPanel);
  page->SetSubValueByPath("title", "t");
  page->SetModified(true);
  // Resetting uses state flags of its own while it runs; comparing with this copy shows that none
  // of them is left behind or lost.
  const TOMNodeState state = page->GetState();

  page->ResetPage();
  EXPECT_EQ(page->GetFileName(), ":\\S\\home.qxpa");
  EXPECT_EQ(page->GetBase(), master.get());
  EXPECT_EQ(page->Children().Count(), 0);
  EXPECT_EQ(page->SubProperties().Count(), 0);
  EXPECT_FALSE(page->GetModified());
  EXPECT_FALSE(page->IsLoaded());
  EXPECT_EQ(page->GetState(), state);
  EXPECT_EQ(master->Attributes().Find("locked"), nullptr) << "removed along the base pages";
}

TEST_F(PageTest, SavingClearsModifiedAndPendingAndDatesTheFile) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  const std::string file = FromNativePath(dir.path().toStdString() + "/home.qxpa");
  NodePtr<TEPage> page = NewPage();
  page->SetLoaded(true);
  page->SetSubValueByPath("confpage", "true");
  // Set after the edit above, because an edit of a loaded page stamps the date anew. The saved
  // file must get exactly this date, not the time of the save.
  page->SetModate(0x5A8C6000);  // 2025-04-12 12:00:00
  page->SetModified(true);
  page->SetPending(true);
  page->SaveToFile(file, false);
  EXPECT_FALSE(page->GetModified());
  EXPECT_FALSE(page->IsPending());
  EXPECT_TRUE(page->GetLookupFlag());
  EXPECT_EQ(QFileInfo(dir.path() + "/home.qxpa").lastModified(), QDateTime(QDate(2025, 4, 12), QTime(12, 0, 0)));
  EXPECT_EQ(RaisedBy([&] { page->SaveToFile("", false); }), "File name is empty.");
}

// The old file keeps its bytes and its date when the save fails.
TEST_F(PageTest, AFailedSaveLeavesTheOldFileAndItsDate) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  const QString native = dir.path() + "/home.qxpa";
  const std::string file = FromNativePath(native.toStdString());
  NodePtr<TEPage> page = NewPage();
  page->SetLoaded(true);
  TBaseElement* panel = page->Children().AddElement("Panel1", kPanel);
  page->SaveToFile(file, false);
  QFile written(native);
  // The file has to be open for its time to be set, and it is closed again before the page saves
  // over the same path.
  ASSERT_TRUE(written.open(QIODevice::ReadWrite));
  const QByteArray before = written.readAll();
  const QDateTime dated(QDate(2024, 1, 2), QTime(3, 4, 6));
  ASSERT_TRUE(written.setFileTime(dated, QFileDevice::FileModificationTime));
  written.close();

  // An element without a base cannot be written.
  panel->SetBase(nullptr);
  // Differs from the date given to the file, so a failed save that still dated the file would show
  // up below.
  page->SetModate(0x5A8C6000);  // 2025-04-12 12:00:00
  page->SetModified(true);
  EXPECT_EQ(RaisedBy([&] { page->SaveToFile(file, false); }),
            "user: Error saving page: \"" + ToNativePath(file) + "\".");
  ASSERT_TRUE(written.open(QIODevice::ReadOnly));
  EXPECT_EQ(written.readAll(), before);
  EXPECT_EQ(QFileInfo(native).lastModified(), dated);
  // The page stays modified, so the unsaved changes are not taken for saved ones.
  EXPECT_TRUE(page->GetModified());
}

// --- folders and file items ----------------------------------------------------------------------

TEST_F(PageTest, FoldersAndFileItemsFindNamesAsPathsAndBroadcast) {
  NodePtr<TEFolder> folder = MakeNode<TEFolder>();
  folder->SetName("img");
  EXPECT_EQ(folder->GetKind(), okFolder);
  EXPECT_FALSE(folder->IsPlainProperty());
  // Created after the folder is named, so it holds only the two additions. The second FindOrAdd
  // finds "icons" by its other spelling and sends no event.
  test::EventRecorder events;
  TFileItem* logo = folder->Items().Add("Logo.PNG");
  EXPECT_EQ(logo->GetKind(), okFileItem);
  EXPECT_EQ(folder->Items().Find("logo.png"), logo);
  TEFolder* icons = folder->SubFolders().FindOrAdd("icons");
  EXPECT_EQ(folder->SubFolders().FindOrAdd("ICONS"), icons);
  EXPECT_EQ(folder->SubFolders().GetItem(0), icons);
  EXPECT_EQ(events.events, (std::vector<std::string>{"0 img Logo.PNG", "0 img icons"}));

  // State reaches the items, not the sub-folders.
  folder->IncludeState(nsLoading, true);
  EXPECT_TRUE(logo->HasState(nsLoading));
  EXPECT_FALSE(icons->HasState(nsLoading));
  folder->ExcludeState(nsLoading, true);
  EXPECT_FALSE(logo->HasState(nsLoading));

  folder->SetFolderText("text");
  EXPECT_EQ(folder->GetFolderText(), "text");
}

TEST_F(PageTest, TheDesignerPageLinkGoesWithThatPage) {
  NodePtr<TEPage> entry = NewPage();
  NodePtr<TEPage> designer = NewPage("designer");
  entry->SetDesignerPage(designer.get());
  EXPECT_EQ(entry->GetDesignerPage(), designer.get());
  // The link does not keep the designer page alive: dropping the last owner frees it, and the
  // entry page then answers null instead of a stale pointer.
  designer.reset();
  EXPECT_EQ(entry->GetDesignerPage(), nullptr);
}

TEST_F(PageTest, APageOnlySizesItself) {
  NodePtr<TEPage> page = NewPage();
  TElementRect rect;
  page->GetRect(rect);
  EXPECT_EQ(rect.Left, -1);
  EXPECT_EQ(rect.Width, 1024);  // the definition's default
  // Only the size is kept: the 30 and 40 are dropped, so "rect.left" does not exist afterwards
  // while the width reads "800".
  page->SetRect(30, 40, 800, 600);
  EXPECT_EQ(page->FindByPath("rect.left"), nullptr);
  EXPECT_EQ(page->SubProperties().Find("rect")->SubProperties().GetValue("width"), "800");
  // Even a left value forced in by path is ignored: GetRect answers 0, not 25.
  page->SetSubValueByPath("rect.left", "25");
  page->GetRect(rect);
  EXPECT_EQ(rect.Left, 0);
  EXPECT_EQ(rect.Height, 600);
  TAnchorDistances d;
  page->GetAnchorDistances(d);
  EXPECT_EQ(d.Right, 0);
  EXPECT_EQ(d.Bottom, 0);
  EXPECT_EQ(page->GetBorderWidth(), 0);
}

TEST_F(PageTest, TheFactoryMakesPagesForThePageKinds) {
  NodePtr<TBaseElement> made = CreateElementOfKind(2);
  EXPECT_NE(dynamic_cast<TEPage*>(made.get()), nullptr);
  EXPECT_NE(dynamic_cast<TEPage*>(StandardDefinition(2)), nullptr);
  // An element of another kind must not come out as a page, so the factory has to look at the
  // kind.
  NodePtr<TBaseElement> text = CreateElementOfKind(kText);
  EXPECT_EQ(dynamic_cast<TEPage*>(text.get()), nullptr);
}

}  // namespace
}  // namespace qx
