// Designer pages on the sample project: loading, editing, saving only what
// differs, undo and redo, language alternates, load errors.
#include "pagemodel/vpage.h"

#include <gtest/gtest.h>

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <functional>

#include "foundation/nativepath.h"
#include "foundation/pathfuncs.h"
#include "foundation/projectutils.h"
#include "foundation/qtstring.h"
#include "foundation/testing/testutil.h"
#include "model/libcash.h"
#include "pagemodel/history.h"
#include "pagemodel/objectmodelservices.h"
#include "pagemodel/project.h"
#include "pagemodel/sitepages.h"
#include "pagemodel/tests/projectfixture.h"
#include "pagemodel/velement.h"
#include "pagemodel/vproperty.h"

namespace qx {
namespace {

class DesignerPageTest : public test::ProjectTest {
protected:
  static void SetUpTestSuite() {
    ProjectTest::SetUpTestSuite();
    InstallObjectModelServices();
  }

  void SetUp() override {
    ProjectTest::SetUp();
    const QString source = QDir::cleanPath(ToQString(test::DataPath("../../../samples/shop")));
    ASSERT_TRUE(CopyFolderTree(FromNativePath(source.toStdString()), user.Studio("work/shop")));
    folder = user.Studio("work/shop") + "\\";
  }

  TProject* OpenSample() {
    TProject* project = NewProject();
    project->LoadFromFile(folder + "shop.qxpr");
    EXPECT_EQ(Errors(), std::vector<std::string>{});
    return project;
  }

  static TVPage* PageOf(TProject* project, const std::string& site, const std::string& page) {
    TProjectSite* s = project->Sites().FindByName(site);
    return s ? dynamic_cast<TVPage*>(s->SubPages().Find(page)) : nullptr;
  }

  std::string File(const std::string& rel) const {
    QFile f(user.Native(ToQString("work/shop/" + rel)));
    if (!f.open(QIODevice::ReadOnly)) return "<missing " + rel + ">";
    return f.readAll().toStdString();
  }

  std::string folder;
};

// The width of the condition panel "Stock" in the catalog's repeated panel is the library's.
TEST_F(DesignerPageTest, APageFileHoldsOnlyWhatDiffersFromItsBase) {
  TProject* project = OpenSample();
  TVPage* catalog = PageOf(project, "Shop", "catalog");
  ASSERT_NE(catalog, nullptr);
  const std::string original = File("Shop/catalog.qxpa");
  catalog->LoadFromFile(catalog->GetFileName(), "");
  ASSERT_EQ(Errors(), std::vector<std::string>{});
  EXPECT_TRUE(catalog->IsLoaded());
  EXPECT_TRUE(catalog->IsHistoryEmpty());  // nothing recorded while loading
  EXPECT_FALSE(catalog->GetModified());
  // The designer page shows the template's elements too.
  ASSERT_NE(catalog->Children().FindLive("Header"), nullptr);
  auto* stock = dynamic_cast<TVElement*>(catalog->Children().FindLive("Items")->Children().FindLive("Stock"));
  ASSERT_NE(stock, nullptr);
  auto* width = dynamic_cast<TVProperty*>(stock->FindByPath("rect.width"));
  ASSERT_NE(width, nullptr);
  const std::string libraryWidth = width->GetValue();
  EXPECT_EQ(libraryWidth, "200");

  width->SetValue("345");
  EXPECT_TRUE(catalog->GetModified());
  EXPECT_TRUE(catalog->CanUndo());
  catalog->SaveToOwnFile();
  ASSERT_EQ(Errors(), std::vector<std::string>{});
  EXPECT_FALSE(catalog->GetModified());
  // The edit stamps the page; apart from the stamp the file gains only the width.
  const std::string stamp = " modate=\"" + std::to_string(catalog->GetModate()) + "\"";
  std::string expected = original;
  expected.replace(expected.find(" locked=\"false\">"), 16, " locked=\"false\"" + stamp + ">");
  const std::string stockLine = "<condpanel name=\"Stock\" id=\"10000020\">\r\n";
  // A new value goes after the values the element already holds.
  const std::string lastLine = "<height>30</height>\r\n";
  expected.insert(expected.find(lastLine, expected.find(stockLine)) + lastLine.size(),
                  "\t\t\t\t\t\t<width>345</width>\r\n");
  EXPECT_EQ(File("Shop/catalog.qxpa"), expected);

  // Back to the library's value: the page's own rect goes again.
  width->SetValue(libraryWidth);
  catalog->SaveToOwnFile();
  ASSERT_EQ(Errors(), std::vector<std::string>{});
  // The second edit stamps the page again, a second later when the clock moved on.
  const std::string restamp = " modate=\"" + std::to_string(catalog->GetModate()) + "\"";
  std::string unchanged = original;
  unchanged.replace(unchanged.find(" locked=\"false\">"), 16, " locked=\"false\"" + restamp + ">");
  EXPECT_EQ(File("Shop/catalog.qxpa"), unchanged);

  // Undo and redo walk between the two values and mark the page modified.
  EXPECT_FALSE(catalog->GetModified());
  catalog->Undo();
  EXPECT_TRUE(catalog->GetModified());
  width = dynamic_cast<TVProperty*>(stock->FindByPath("rect.width"));
  ASSERT_NE(width, nullptr);
  EXPECT_EQ(width->GetValue(), "345");
  catalog->Undo();
  EXPECT_EQ(stock->FindByPath("rect.width")->GetValue(), libraryWidth);
  EXPECT_FALSE(catalog->CanUndo());
  catalog->SaveToOwnFile();
  catalog->Redo();
  EXPECT_TRUE(catalog->GetModified());
  EXPECT_EQ(stock->FindByPath("rect.width")->GetValue(), "345");
  catalog->Redo();
  EXPECT_EQ(stock->FindByPath("rect.width")->GetValue(), libraryWidth);

  // Reopened, the page reads what was saved last.
  catalog->Undo();
  catalog->SaveToOwnFile();
  catalog->ResetPage();
  EXPECT_FALSE(catalog->IsLoaded());
  EXPECT_EQ(catalog->Children().Count(), 0);
  EXPECT_EQ(catalog->GetFileName(), ":\\Shop\\catalog.qxpa");
  catalog->Reload();
  ASSERT_EQ(Errors(), std::vector<std::string>{});
  EXPECT_EQ(catalog->Children().FindLive("Items")->Children().FindLive("Stock")->FindByPath("rect.width")->GetValue(),
            "345");
  EXPECT_TRUE(catalog->IsHistoryEmpty());
}

// Unloading unbinds the theme sources with the updating bit on everything the
// page reaches. Without a bound theme source nothing needs the bit: the page
// unloads the same without walking its tree for it, which shows only on a bit
// put on its template by hand.
TEST_F(DesignerPageTest, UnloadingWalksThePageForTheUpdatingBitOnlyWhileThemesAreBound) {
  TProject* project = OpenSample();
  TVPage* catalog = PageOf(project, "Shop", "catalog");
  ASSERT_NE(catalog, nullptr);
  for (const bool themed : {true, false}) {
    SCOPED_TRACE(themed ? "themed" : "plain");
    catalog->LoadFromFile(catalog->GetFileName(), "");
    ASSERT_EQ(Errors(), std::vector<std::string>{});
    TBaseElement* tmpl = catalog->GetModelPage()->GetBase();
    ASSERT_NE(tmpl, nullptr);
    auto* stock = NodeCast<TVElement>(catalog->Children().FindLive("Items")->Children().FindLive("Stock"));
    ASSERT_NE(stock, nullptr);
    auto* rect = NodeCast<TVProperty>(stock->SubProperties().Find("rect"));
    ASSERT_NE(rect, nullptr);
    ASSERT_GT(catalog->SubProperties().Count(), 0);
    auto* own = NodeCast<TVProperty>(catalog->SubProperties().GetItem(0));
    ASSERT_NE(own, nullptr);

    const int before = TVProperty::BoundThemeSources();
    NodePtr<TProperty> theme = MakeNode<TProperty>();
    if (themed) {
      rect->SetThemeSource(theme.get());
      own->SetThemeSource(theme.get());
      EXPECT_EQ(TVProperty::BoundThemeSources(), before + 2);
    }
    tmpl->AdjustReference(tmpl, true);  // the template stays when its last page unloads
    tmpl->IncludeState(nsUpdating);
    catalog->ResetPage();
    EXPECT_FALSE(catalog->IsLoaded());
    EXPECT_EQ(catalog->Children().Count(), 0);
    EXPECT_FALSE(catalog->HasState(nsUpdating));
    EXPECT_EQ(tmpl->HasState(nsUpdating), !themed);
    tmpl->ExcludeState(nsUpdating);
    tmpl->ReleaseReference(tmpl);
    EXPECT_EQ(TVProperty::BoundThemeSources(), before);
    theme.reset();  // no unloaded property still listens to it
    catalog->Reload();
    ASSERT_EQ(Errors(), std::vector<std::string>{});
    EXPECT_NE(catalog->Children().FindLive("Items"), nullptr);
  }
}

// A load ends with the detached, loading and resetting bits out of all that
// the page reaches, as the deep walk leaves it: the bit a reset of a page on
// the same template leaves along the bases, one deep in a library definition
// the page stands on. A page loaded beside it, which it does not reach, keeps
// the bit it holds.
TEST_F(DesignerPageTest, ALoadTakesTheLoadBitsOutOfAllItReachesAndOfNothingElse) {
  TProject* project = OpenSample();
  TVPage* catalog = PageOf(project, "Shop", "catalog");
  TVPage* home = PageOf(project, "Shop", "home");
  ASSERT_NE(catalog, nullptr);
  ASSERT_NE(home, nullptr);
  home->Reload();
  catalog->Reload();
  ASSERT_EQ(Errors(), std::vector<std::string>{});
  TBaseElement* tmpl = catalog->GetModelPage()->GetBase();
  ASSERT_NE(tmpl, nullptr);
  ASSERT_EQ(home->GetModelPage()->GetBase(), tmpl);  // which keeps it while the catalog reloads
  TBaseElement* definition = tmpl->GetBase();
  ASSERT_NE(definition, nullptr);
  auto* stock = NodeCast<TVElement>(catalog->Children().FindLive("Items")->Children().FindLive("Stock"));
  ASSERT_NE(stock, nullptr);
  TBaseElement* kind = StandardDefinition(stock->GetElementType());
  ASSERT_NE(kind, nullptr);
  TProperty* kindRect = kind->SubProperties().Find("rect");
  ASSERT_NE(kindRect, nullptr);
  TEPage* beside = home->GetModelPage();
  const auto holds = [](const TBaseElement* e, TOMNodeState bit) {
    return (e->TOMNode::GetState() & bit) || (e->Attributes().ListState() & bit) ||
           (e->SubProperties().ListState() & bit) || (e->Children().ListState() & bit);
  };
  struct Case {
    const char* what;
    bool deep;
    bool besideLoading;
  };
  const Case cases[] = {
      {"along the bases only", false, false},
      {"in a definition too", true, false},
      {"with a page beside that is loading", false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    tmpl->IncludeState(nsResetting);  // as a reset of a page on the template leaves it
    ASSERT_TRUE(holds(tmpl, nsResetting));
    ASSERT_TRUE(holds(definition, nsResetting));
    if (c.deep) kindRect->IncludeState(nsDetached);
    if (c.besideLoading) beside->SetState(beside->GetState() | nsLoading);
    catalog->Reload();
    ASSERT_EQ(Errors(), std::vector<std::string>{});
    ASSERT_EQ(catalog->GetModelPage()->GetBase(), tmpl);
    EXPECT_FALSE(holds(tmpl, TOMNode::kLoadBits));
    EXPECT_FALSE(holds(definition, TOMNode::kLoadBits));
    EXPECT_FALSE(kindRect->HasState(TOMNode::kLoadBits));
    EXPECT_FALSE(catalog->HasState(TOMNode::kLoadBits));
    EXPECT_EQ(beside->HasState(nsLoading), c.besideLoading);
    beside->SetState(beside->GetState() & ~nsLoading);
  }
}

TEST_F(DesignerPageTest, ALanguageAlternateIsCreatedEditedSavedAndReopened) {
  TProject* project = OpenSample();
  TVPage* catalog = PageOf(project, "Shop", "catalog");
  ASSERT_NE(catalog, nullptr);
  catalog->LoadFromFile(catalog->GetFileName(), "");
  ASSERT_EQ(Errors(), std::vector<std::string>{});

  TVPage* de = catalog->Alternates().AddAlternate("de", "1031");
  ASSERT_NE(de, nullptr);
  EXPECT_TRUE(de->IsAlternatePage());
  EXPECT_EQ(de->GetFileName(), ":\\Shop\\catalog\\_.de.qxpa");
  EXPECT_EQ(catalog->GetAlternates(), std::vector<std::string>{"de"});
  EXPECT_TRUE(catalog->HasAlternate("de"));
  // The controller writes the new alternate's file; the page then opens it.
  ASSERT_TRUE(CreateLanguagePageFile(ResolveNotationPath(de->GetFileName(), false), "1031", "", ""));
  de->LoadFromFile(de->GetFileName(), "");
  ASSERT_EQ(Errors(), std::vector<std::string>{});
  EXPECT_EQ(de->GetName(), "de");
  EXPECT_EQ(de->GetLanguage(), "1031");
  TBaseElement* available = de->Children()
                                .FindLive("Items")
                                ->Children()
                                .FindLive("Stock")
                                ->Children()
                                .FindLive("InStock")
                                ->Children()
                                .FindLive("Available");
  ASSERT_NE(available, nullptr);
  EXPECT_EQ(available->GetSubValue("value"), "In stock");  // from the main page
  available->SubProperties().Find("value")->SetValue("Vorrätig");
  de->SaveToOwnFile();
  project->SaveToFile(folder + "shop.qxpr");
  ASSERT_EQ(Errors(), std::vector<std::string>{});
  EXPECT_NE(File("Shop.qxsi").find("<page name=\"catalog\" alternates=\"de\">"), std::string::npos)
      << File("Shop.qxsi");
  // The main page keeps its own text.
  EXPECT_EQ(catalog->Children()
                .FindLive("Items")
                ->Children()
                .FindLive("Stock")
                ->Children()
                .FindLive("InStock")
                ->Children()
                .FindLive("Available")
                ->GetSubValue("value"),
            "In stock");
  EXPECT_FALSE(catalog->GetModified());

  projects.clear();
  project = OpenSample();
  catalog = PageOf(project, "Shop", "catalog");
  ASSERT_NE(catalog, nullptr);
  de = catalog->Alternates().FindPage("de");
  ASSERT_NE(de, nullptr);
  de->LoadFromFile(de->GetFileName(), "");
  ASSERT_EQ(Errors(), std::vector<std::string>{});
  EXPECT_EQ(de->GetLanguage(), "1031");
  EXPECT_EQ(de->Children()
                .FindLive("Items")
                ->Children()
                .FindLive("Stock")
                ->Children()
                .FindLive("InStock")
                ->Children()
                .FindLive("Available")
                ->GetSubValue("value"),
            "Vorrätig");
  catalog->LoadFromFile(catalog->GetFileName(), "");
  EXPECT_EQ(catalog->Children()
                .FindLive("Items")
                ->Children()
                .FindLive("Stock")
                ->Children()
                .FindLive("InStock")
                ->Children()
                .FindLive("Available")
                ->GetSubValue("value"),
            "In stock");
}

TEST_F(DesignerPageTest, ALoadErrorLeavesThePageClearedAndRecordingOn) {
  TProject* project = OpenSample();
  TVPage* catalog = PageOf(project, "Shop", "catalog");
  ASSERT_NE(catalog, nullptr);
  catalog->LoadFromFile(catalog->GetFileName(), "");
  ASSERT_GT(catalog->Children().Count(), 0);
  QFile f(user.Native("work/shop/Shop/catalog.qxpa"));
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.write(
      "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<?qxf version=\"1.3\"?>\r\n<page basedon=\"!parent\">\r\n"
      "\t<title>Catalog</page>\r\n");
  f.close();
  try {
    catalog->LoadFromFile(catalog->GetFileName(), "");
    FAIL() << "no error";
  } catch (const EOMUserError& e) {
    EXPECT_EQ(std::string(e.what()), "Error loading page: \"" + ToDisplayPath(":\\Shop\\catalog.qxpa") + "\".");
  }
  EXPECT_FALSE(Errors().empty());  // the details stay in the log
  EXPECT_EQ(catalog->Children().Count(), 0);
  EXPECT_FALSE(catalog->IsLoaded());
  ASSERT_NE(catalog->History(), nullptr);
  EXPECT_TRUE(catalog->History()->IsRecording());
  EXPECT_FALSE(catalog->HasState(nsLoading));

  EXPECT_THROW(catalog->LoadFromFile(" ", ""), EOMInternalError);
  EXPECT_THROW(catalog->SaveToFile("", false), EOMInternalError);
}

TEST_F(DesignerPageTest, AlternatesFollowTheirList) {
  TProject* project = OpenSample();
  TVPage* catalog = PageOf(project, "Shop", "catalog");
  ASSERT_NE(catalog, nullptr);
  catalog->SetAlternates({"de", " :fr?3 "});
  EXPECT_EQ(catalog->GetAlternates(), (std::vector<std::string>{"de", "fr"}));
  ASSERT_EQ(catalog->Alternates().Count(), 2);
  TVPage* de = catalog->Alternates().FindPage("de");
  TVPage* fr = catalog->Alternates().FindPage("fr");
  ASSERT_NE(de, nullptr);
  ASSERT_NE(fr, nullptr);
  EXPECT_TRUE(de->GetGenerate());
  EXPECT_FALSE(fr->GetGenerate());
  EXPECT_EQ(fr->GetPageState(), 3);
  EXPECT_EQ(catalog->GetAlternateState("fr"), 3);
  EXPECT_FALSE(catalog->HasAlternate("fr"));
  EXPECT_EQ(project->Sites().FindByName("Shop")->GetAlternateEntries(*catalog),
            (std::vector<std::string>{"de", ":fr?3"}));

  // Renaming an alternate renames its entry; the base page's new file moves every alternate.
  fr->SetName("it");
  EXPECT_EQ(catalog->GetAlternates(), (std::vector<std::string>{"de", "it"}));
  EXPECT_EQ(fr->GetFileName(), ":\\Shop\\catalog\\_.it.qxpa");
  catalog->SetFileName(":\\Shop\\products.qxpa");
  EXPECT_EQ(de->GetFileName(), ":\\Shop\\products\\_.de.qxpa");
  EXPECT_EQ(fr->GetFileName(), ":\\Shop\\products\\_.it.qxpa");
  EXPECT_EQ(catalog->SubPages().Find("detail")->GetFileName(), ":\\Shop\\products\\detail.qxpa");
  // Renaming the base page names its file, and the alternates follow.
  catalog->SetName("goods");
  EXPECT_EQ(catalog->GetFileName(), ":\\Shop\\goods.qxpa");
  EXPECT_EQ(de->GetFileName(), ":\\Shop\\goods\\_.de.qxpa");
  EXPECT_EQ(fr->GetFileName(), ":\\Shop\\goods\\_.it.qxpa");
  EXPECT_EQ(catalog->SubPages().Find("detail")->GetFileName(), ":\\Shop\\goods\\detail.qxpa");
  EXPECT_EQ(catalog->GetAlternates(), (std::vector<std::string>{"de", "it"}));

  try {
    catalog->Alternates().AddAlternate("de", "");
    FAIL();
  } catch (const EOMUserError& e) {
    EXPECT_EQ(std::string(e.what()), "A page variant with name de already exists.");
  }
  try {
    catalog->Alternates().AddAlternate(" ", "");
    FAIL();
  } catch (const EOMInternalError& e) {
    EXPECT_NE(std::string(e.what()).find("Blank names are not allowed."), std::string::npos) << e.what();
  }
  EXPECT_EQ(catalog->Alternates().Count(), 2);

  // An alternate left out of the list goes.
  catalog->SetAlternates({"it"});
  EXPECT_EQ(catalog->Alternates().Count(), 1);
  EXPECT_EQ(catalog->Alternates().FindPage("de"), nullptr);
  catalog->SetAlternates({});
  EXPECT_EQ(catalog->Alternates().Count(), 0);
}

TEST_F(DesignerPageTest, AnAlternateFileLoadsUnderItsVariantName) {
  EXPECT_EQ(TVPage::VariantNameOf(":\\Shop\\home\\_.en.qxpa"), "en");
  EXPECT_EQ(TVPage::VariantNameOf(":\\Shop\\home.qxpa"), "");
  TProject* project = OpenSample();
  TVPage* home = PageOf(project, "Shop", "home");
  ASSERT_NE(home, nullptr);
  TVPage* de = home->Alternates().FindPage("de");
  ASSERT_NE(de, nullptr);
  EXPECT_EQ(de->GetFileName(), ":\\Shop\\home\\_.de.qxpa");
  de->LoadFromFile(de->GetFileName(), "");
  ASSERT_EQ(Errors(), std::vector<std::string>{});
  EXPECT_EQ(de->GetName(), "de");
  EXPECT_EQ(de->GetModelPage()->GetName(), "de");
  EXPECT_EQ(de->GetLanguage(), "1031");
  TBaseElement* intro = de->Children().FindLive("Content")->Children().FindLive("Intro");
  ASSERT_NE(intro, nullptr);
  EXPECT_EQ(intro->GetSubValue("value"), "Unsere Angebote der Woche");
  // The search form comes from the main page.
  EXPECT_NE(de->Children().FindLive("Content")->Children().FindLive("Search"), nullptr);
}

// The designer's view of the search box below the content panel.
TBaseElement* QueryOf(TVPage* page) {
  TBaseElement* content = page->Children().FindLive("Content");
  TBaseElement* search = content ? content->Children().FindLive("Search") : nullptr;
  return search ? search->Children().FindLive("Query") : nullptr;
}

TEST_F(DesignerPageTest, AnAlternateStandsOnItsMainPageAsItIsInMemory) {
  TProject* project = OpenSample();
  TVPage* home = PageOf(project, "Shop", "home");
  ASSERT_NE(home, nullptr);
  TVPage* de = home->Alternates().FindPage("de");
  ASSERT_NE(de, nullptr);
  const std::string deFile = File("Shop/home/_.de.qxpa");
  auto expectOwnTexts = [&] {
    EXPECT_EQ(de->FindByPath("title")->GetValue(), "Willkommen");
    EXPECT_EQ(de->Children().FindLive("Content")->Children().FindLive("Intro")->GetSubValue("value"),
              "Unsere Angebote der Woche");
  };
  // Opened after its main page, and before it.
  for (const bool mainFirst : {true, false}) {
    SCOPED_TRACE(mainFirst ? "main page first" : "alternate first");
    if (mainFirst) home->LoadFromFile(home->GetFileName(), "");
    de->LoadFromFile(de->GetFileName(), "");
    if (!mainFirst) home->LoadFromFile(home->GetFileName(), "");
    ASSERT_EQ(Errors(), std::vector<std::string>{});
    EXPECT_EQ(de->GetModelPage()->GetBase(), home->GetModelPage());
    ASSERT_NE(QueryOf(de), nullptr);
    EXPECT_EQ(QueryOf(de)->GetSubValue("value"), "shoes < 50 EUR");

    // An edit of the main page that is not saved shows in the alternate.
    QueryOf(home)->FindByPath("value")->SetValue("boots");
    EXPECT_EQ(QueryOf(de)->GetSubValue("value"), "boots");
    expectOwnTexts();
    EXPECT_FALSE(de->GetModified());

    // The main page unloads: the alternate shows its file again and keeps its own texts.
    home->ResetPage();
    EXPECT_NE(de->GetModelPage()->GetBase(), home->GetModelPage());
    ASSERT_TRUE(de->IsLoaded());
    ASSERT_NE(QueryOf(de), nullptr);
    EXPECT_EQ(QueryOf(de)->GetSubValue("value"), "shoes < 50 EUR");
    expectOwnTexts();
    de->ResetPage();
  }
  // Standing on the main page, the alternate's file still holds only what is its own.
  home->LoadFromFile(home->GetFileName(), "");
  de->LoadFromFile(de->GetFileName(), "");
  // Besides the date of the file it was read from.
  std::string expected = deFile;
  expected.replace(expected.find(" locked=\"false\">"), 16,
                   " locked=\"false\" modate=\"" + std::to_string(de->GetModate()) + "\">");
  de->SaveToOwnFile();
  ASSERT_EQ(Errors(), std::vector<std::string>{});
  EXPECT_EQ(File("Shop/home/_.de.qxpa"), expected);
}

// A page's file and an alternate's file made of names that climb out of the project folder.
TEST_F(DesignerPageTest, AFileOutsideTheProjectFolderIsNotWritten) {
  TProject* project = OpenSample();
  TVPage* catalog = PageOf(project, "Shop", "catalog");
  ASSERT_NE(catalog, nullptr);
  catalog->LoadFromFile(catalog->GetFileName(), "");
  TVPage* alternate = catalog->Alternates().AddAlternate("x/../../../../outside", "");
  ASSERT_NE(alternate, nullptr);
  struct Case {
    std::string file;  // as the save is given it
    std::function<void()> save;
  };
  const Case cases[] = {
      {folder + "Shop\\catalog\\_.x/../../../../outside.qxpa", [&] { alternate->SaveToOwnFile(); }},
      {folder + "Shop\\..\\..\\outside.qxpa",
       [&] {
         catalog->SetFileName(":\\Shop\\..\\..\\outside.qxpa");
         catalog->SaveToOwnFile();
       }},
      // The model page itself, as a plain page of the site.
      {folder + "..\\outside.qxpa", [&] { catalog->GetModelPage()->SaveToFile(folder + "..\\outside.qxpa", false); }},
  };
  for (const Case& c : cases) {
    GetEventHandler()->Clear();
    try {
      c.save();
      ADD_FAILURE() << "no error for " << c.file;
    } catch (const EOMUserError& e) {
      EXPECT_EQ(e.Message(), "Error saving page: \"" + ToNativePath(c.file) + "\".");
    }
    ASSERT_FALSE(Errors().empty());
    EXPECT_EQ(Errors().front(),
              "The file \"" + ToNativePath(c.file) + "\" lies outside the project folder; it is not written.");
    EXPECT_FALSE(QFileInfo::exists(user.Native("work/outside.qxpa")));
    EXPECT_FALSE(QFileInfo::exists(user.Native("outside.qxpa")));
  }
  EXPECT_TRUE(catalog->GetModified());
}

// A save that fails leaves the page's old file with its bytes and its date.
TEST_F(DesignerPageTest, AFailedSaveLeavesTheOldFileAndItsDate) {
  TProject* project = OpenSample();
  TVPage* catalog = PageOf(project, "Shop", "catalog");
  catalog->LoadFromFile(catalog->GetFileName(), "");
  const std::string before = File("Shop/catalog.qxpa");
  const QDateTime dated(QDate(2024, 1, 2), QTime(3, 4, 6));
  {
    QFile f(user.Native("work/shop/Shop/catalog.qxpa"));
    ASSERT_TRUE(f.open(QIODevice::ReadWrite));
    ASSERT_TRUE(f.setFileTime(dated, QFileDevice::FileModificationTime));
  }
  catalog->FindByPath("title")->SetValue("Products");
  ASSERT_NE(catalog->GetModate(), 0);
  // An element without a base cannot be written.
  catalog->GetModelPage()->Children().FindLive("Items")->Children().FindLive("Stock")->SetBase(nullptr);
  EXPECT_THROW(catalog->SaveToOwnFile(), EOMUserError);
  EXPECT_EQ(File("Shop/catalog.qxpa"), before);
  EXPECT_EQ(QFileInfo(user.Native("work/shop/Shop/catalog.qxpa")).lastModified(), dated);
  EXPECT_TRUE(catalog->GetModified());
}

TEST_F(DesignerPageTest, ALoadedPageTakesItsFilesDate) {
  TProject* project = OpenSample();
  TVPage* catalog = PageOf(project, "Shop", "catalog");
  {
    QFile f(user.Native("work/shop/Shop/catalog.qxpa"));
    ASSERT_TRUE(f.open(QIODevice::ReadWrite));
    ASSERT_TRUE(f.setFileTime(QDateTime(QDate(2023, 5, 6), QTime(7, 8, 10)), QFileDevice::FileModificationTime));
  }
  catalog->LoadFromFile(catalog->GetFileName(), "");
  const auto stamp = static_cast<std::uint32_t>(catalog->GetModate());
  EXPECT_EQ(stamp >> 25, 2023u - 1980);
  EXPECT_EQ((stamp >> 21) & 0xF, 5u);
  EXPECT_EQ((stamp >> 16) & 0x1F, 6u);
  EXPECT_EQ((stamp >> 11) & 0x1F, 7u);
  EXPECT_EQ((stamp >> 5) & 0x3F, 8u);
  EXPECT_EQ((stamp & 0x1F) * 2, 10u);
  // Reading is no change.
  EXPECT_FALSE(catalog->GetModified());
}

// Whatever moment the file was written at, the stamp is the one the toolkit's
// file information gives for it.
TEST_F(DesignerPageTest, ALoadedPageTakesItsFilesDateAsTheToolkitGivesIt) {
  TProject* project = OpenSample();
  TVPage* catalog = PageOf(project, "Shop", "catalog");
  ASSERT_NE(catalog, nullptr);
  const QString native = user.Native("work/shop/Shop/catalog.qxpa");
  const QDateTime moments[] = {
      QDateTime(QDate(2024, 6, 30), QTime(23, 59, 59, 999)), QDateTime(QDate(2001, 1, 1), QTime(0, 0, 0)),
      QDateTime(QDate(2019, 3, 10), QTime(2, 30, 1, 500)), QDateTime(QDate(1980, 1, 2), QTime(12, 0, 3, 1)),
      QDateTime(QDate(2037, 12, 31), QTime(13, 14, 15))};
  for (const QDateTime& moment : moments) {
    {
      QFile f(native);
      ASSERT_TRUE(f.open(QIODevice::ReadWrite));
      ASSERT_TRUE(f.setFileTime(moment, QFileDevice::FileModificationTime));
    }
    const QDateTime written = QFileInfo(native).lastModified();
    const QDate d = written.date();
    const QTime t = written.time();
    const auto expected = static_cast<std::int32_t>(
        (static_cast<std::uint32_t>(d.year() - 1980) << 25) | (static_cast<std::uint32_t>(d.month()) << 21) |
        (static_cast<std::uint32_t>(d.day()) << 16) | (static_cast<std::uint32_t>(t.hour()) << 11) |
        (static_cast<std::uint32_t>(t.minute()) << 5) | static_cast<std::uint32_t>(t.second() / 2));
    if (catalog->IsLoaded()) catalog->ResetPage();
    catalog->Reload();
    ASSERT_EQ(Errors(), std::vector<std::string>{});
    EXPECT_EQ(catalog->GetModate(), expected) << moment.toString(Qt::ISODateWithMs).toStdString();
    EXPECT_FALSE(catalog->GetModified());
  }
}

TEST_F(DesignerPageTest, ANewPageFileCountsAsModifiedAndIsStampedWithThePageDate) {
  TProject* project = OpenSample();
  TProjectSite* shop = project->Sites().FindByName("Shop");
  auto* fresh = dynamic_cast<TVPage*>(shop->SubPages().AddPage("fresh"));
  ASSERT_NE(fresh, nullptr);
  EXPECT_EQ(fresh->GetFileName(), ":\\Shop\\fresh.qxpa");
  EXPECT_TRUE(fresh->GetModified());  // no file yet
  // A page loaded from one file and saved under a new one.
  TVPage* catalog = PageOf(project, "Shop", "catalog");
  catalog->LoadFromFile(catalog->GetFileName(), "");
  catalog->FindByPath("title")->SetValue("Products");
  const std::int32_t stamp = catalog->GetModate();
  ASSERT_NE(stamp, 0);
  catalog->SetFileName(":\\Shop\\products.qxpa");
  EXPECT_TRUE(catalog->GetModified());
  catalog->SaveToOwnFile();
  ASSERT_EQ(Errors(), std::vector<std::string>{});
  const QFileInfo info(user.Native("work/shop/Shop/products.qxpa"));
  ASSERT_TRUE(info.isFile());
  const QDateTime t = info.lastModified();
  EXPECT_EQ(t.date().year() - 1980, (static_cast<std::uint32_t>(stamp) >> 25) & 0x7F);
  EXPECT_EQ(t.time().minute(), static_cast<int>((static_cast<std::uint32_t>(stamp) >> 5) & 0x3F));
  EXPECT_FALSE(catalog->GetModified());
}

TEST_F(DesignerPageTest, SiteTemplateAndDataSourcePage) {
  TProject* project = OpenSample();
  TProjectSite* shop = project->Sites().FindByName("Shop");
  TSiteTemplate* tmpl = shop->GetSiteTemplate();
  TDataSourcePage* data = shop->GetDataSourcePage();
  ASSERT_NE(tmpl, nullptr);
  ASSERT_NE(data, nullptr);
  EXPECT_EQ(tmpl->GetName(), "Shop");
  EXPECT_EQ(data->GetName(), "");
  EXPECT_EQ(tmpl->GetFileName(), ":\\Shop\\Shop.qxst");
  EXPECT_EQ(data->GetFileName(), ":\\Shop\\Shop.qxdp");
  EXPECT_EQ(tmpl->GetSite(), shop);
  EXPECT_TRUE(tmpl->IsNameLocked());
  EXPECT_TRUE(data->IsNameLocked());
  tmpl->SetName("Other");
  tmpl->SetFileName(":\\x.qxst");
  EXPECT_EQ(tmpl->GetName(), "Shop");
  EXPECT_EQ(tmpl->GetFileName(), ":\\Shop\\Shop.qxst");
  EXPECT_TRUE(tmpl->IsSiteTemplate());
  EXPECT_TRUE(data->IsDataSourcePage());
  EXPECT_TRUE(data->IsConfigPage());

  // Loaded with a variant name, they load without one; after a reset and a new load the flag is there again.
  tmpl->LoadFromFile(tmpl->GetFileName(), "de");
  ASSERT_EQ(Errors(), std::vector<std::string>{});
  EXPECT_NE(tmpl->Children().FindLive("Header"), nullptr);
  EXPECT_EQ(tmpl->GetLanguage(), "1033");
  tmpl->ResetPage();
  EXPECT_TRUE(tmpl->GetModelPage()->IsSiteTemplate());
  tmpl->Reload();
  EXPECT_TRUE(tmpl->GetModelPage()->IsSiteTemplate());
  data->LoadFromFile(data->GetFileName(), "de");
  ASSERT_EQ(Errors(), std::vector<std::string>{});
  EXPECT_TRUE(data->GetModelPage()->IsDataSourcePage());

  // Without a site they have no file and no site.
  NodePtr<TSiteTemplate> loose = MakeNode<TSiteTemplate>();
  EXPECT_EQ(loose->GetFileName(), "");
  EXPECT_EQ(loose->GetSite(), nullptr);
  EXPECT_EQ(loose->GetName(), "");
}

}  // namespace
}  // namespace qx
