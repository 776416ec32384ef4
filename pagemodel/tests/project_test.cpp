#include "pagemodel/project.h"

#include <gtest/gtest.h>

#include <QDateTime>
#include <QFileInfo>
#include <regex>
#include <stdexcept>

#include "foundation/exceptions.h"
#include "foundation/nativepath.h"
#include "foundation/pathfuncs.h"
#include "foundation/strutils.h"
#include "model/elementloader.h"
#include "model/serveritemtypes.h"
#include "pagemodel/projectfile.h"
#include "pagemodel/sitefile.h"
#include "pagemodel/tests/projectfixture.h"
#include "pagemodel/vpage.h"

namespace qx {
namespace {

using test::ProjectTest;

// What the project and site files carry of a project, one line per node.
void Dump(const TOMNode* node, int level, std::string& out) {
  out += std::string(level * 2, ' ') + node->ClassName() + " " + node->GetName();
  if (const auto* p = dynamic_cast<const TProperty*>(node)) {
    out += " =[" + p->GetValue() + "]";
    for (int i = 0; i < p->Attributes().Count(); ++i)
      out += " @" + p->Attributes().GetItem(i)->GetName() + "=" + p->Attributes().GetItem(i)->GetValue();
    for (int i = 0; i < p->SubProperties().Count(); ++i) Dump(p->SubProperties().GetItem(i), level + 1, out);
  }
  if (const auto* page = dynamic_cast<const TEPage*>(node)) {
    out += " gen=" + std::to_string(page->GetGenerate()) + " state=" + std::to_string(page->GetPageState());
    for (int i = 0; i < page->SubPages().Count(); ++i) Dump(page->SubPages().GetItem(i), level + 1, out);
    for (int i = 0; i < page->FileItems().Count(); ++i) Dump(page->FileItems().GetItem(i), level + 1, out);
  }
  if (const auto* folder = dynamic_cast<const TEFolder*>(node)) {
    for (int i = 0; i < folder->SubFolders().Count(); ++i) Dump(folder->SubFolders().GetItem(i), level + 1, out);
    for (int i = 0; i < folder->Items().Count(); ++i) Dump(folder->Items().GetItem(i), level + 1, out);
  }
  if (const auto* site = dynamic_cast<const TProjectSite*>(node))
    for (int i = 0; i < site->Folders().Count(); ++i) Dump(site->Folders().GetItem(i), level + 1, out);
  out += "\n";
}

// A logged position names the site file as a person reads it: the native path in the bound project.
std::string Shown(const std::string& text) {
  return ReplaceAllNoCase(text, "File \":\\S.qxsi\"", "File \"" + ToDisplayPath(":\\S.qxsi") + "\"");
}

std::string Dump(const TProject* project) {
  std::string out;
  Dump(project, 0, out);
  for (int i = 0; i < project->Sites().Count(); ++i) Dump(project->Sites().GetItem(i), 1, out);
  for (int i = 0; i < project->DepConfigs().Count(); ++i) Dump(project->DepConfigs().GetItem(i), 1, out);
  Dump(&project->ServerItemTypeHolder(), 1, out);
  return out;
}

// A project file with the given lines inside the project element.
std::vector<std::string> ProjectLines(const std::vector<std::string>& inner) {
  std::vector<std::string> lines = {"<?qxf version=\"1.3\"?>", "<project id=\"0A1B2C3D\">"};
  lines.insert(lines.end(), inner.begin(), inner.end());
  lines.push_back("</project>");
  return lines;
}

TEST_F(ProjectTest, ANewProjectGetsAnIdOfItsOwn) {
  TProject* a = NewProject();
  TProject* b = NewProject();
  EXPECT_TRUE(std::regex_match(a->GetId(), std::regex("[0-9A-F]{8}"))) << a->GetId();
  EXPECT_NE(a->GetId(), b->GetId());
}

TEST_F(ProjectTest, TheActiveConfigurationIsTheLastMarkedOrTheFirst) {
  struct Case {
    const char* first;
    const char* second;
    const char* active;
  };
  const Case cases[] = {
      {"", " active=\"true\"", "B"},
      {"", "", "A"},
      {" active=\"true\"", " active=\"true\"", "B"},
      {" active=\"true\"", "", "A"},
  };
  for (const Case& c : cases) {
    const std::string file =
        Put("@.qxpr",
            ProjectLines({"\t<site name=\"S.qxsi\"/>", std::string("\t<deployment-config name=\"A\"") + c.first + "/>",
                          std::string("\t<deployment-config name=\"B\"") + c.second + "/>"}));
    Put("S.qxsi", {"<site name=\"S\" caption=\"S\"/>"});
    TProject* project = NewProject();
    project->LoadFromFile(file);
    ASSERT_NE(project->GetActiveDepConfig(), nullptr);
    EXPECT_EQ(project->GetActiveDepConfig()->GetName(), c.active) << c.first << "|" << c.second;
    int active = 0;
    for (int i = 0; i < project->DepConfigs().Count(); ++i) active += project->DepConfigs().GetItem(i)->IsActive();
    EXPECT_EQ(active, 1);
  }
}

TEST_F(ProjectTest, AProjectWithoutSitesAndConfigurationsGetsTheDefaults) {
  const std::string file = Put("@.qxpr", ProjectLines({}));
  TProject* project = NewProject();
  project->LoadFromFile(file);
  EXPECT_EQ(Errors(), std::vector<std::string>{});
  ASSERT_EQ(project->Sites().Count(), 1);
  EXPECT_EQ(project->Sites().GetItem(0)->GetName(), "Site1");
  ASSERT_EQ(project->DepConfigs().Count(), 1);
  TDepConfig* config = project->DepConfigs().GetItem(0);
  EXPECT_EQ(config->GetName(), "DepConfig1");
  EXPECT_EQ(config->GetCaption(), "Default Configuration");
  EXPECT_TRUE(config->IsActive());
  EXPECT_EQ(project->GetId(), "0A1B2C3D");
  EXPECT_FALSE(project->GetModified());
  EXPECT_EQ(CurrentProject(), project);
  EXPECT_EQ(PathOrganizer().Configuration(), &config->PathView());
}

TEST_F(ProjectTest, ProjectAndConfigurationAnswers) {
  TProject* project = NewProject();
  TDepConfig* config = project->DepConfigs().AddNew("C1");
  EXPECT_EQ(config->GetApplicationName(), "ROOT");
  config->SetApplicationName("shop");
  EXPECT_EQ(config->GetApplicationName(), "shop");

  TProperty* props = project->SubProperties().FindOrAdd("projectprops");
  props->SubProperties().SetValue("randomParameters", "2. Do Not Auto Generate");
  props->SubProperties().SetValue("wizardProject", "TRUE");
  props->SubProperties().SetValue("tomcat", "Z:\\opt\\tomcat");
  EXPECT_EQ(project->GetProjectProperty("randomParameters", ""), "2");
  EXPECT_EQ(project->GetProjectProperty("wizardProject", ""), "true");
  EXPECT_TRUE(project->GetPropertyBool("wizardProject"));
  EXPECT_EQ(project->GetProjectProperty("missing", "dflt"), "dflt");
  EXPECT_EQ(config->GetTomcatHome(), "Z:\\opt\\tomcat");
  config->SetSubValue("tomcat-home", "Z:\\own");
  EXPECT_EQ(config->GetTomcatHome(), "Z:\\own");

  project->SetFileName("Z:\\p\\Shop\\@.qxpr");
  EXPECT_EQ(project->GetProjectName(), "Shop");
  project->SetFileName("Z:\\p\\Shop\\test.qxpr");
  EXPECT_EQ(project->GetProjectName(), "Shop-test");

  TDepConfig* other = project->DepConfigs().AddNew("C2");
  config->SetActive(true);
  other->SetActive(true);
  EXPECT_FALSE(config->IsActive());
  EXPECT_EQ(project->GetActiveDepConfig(), other);
  other->SetActive(false);
  EXPECT_EQ(project->GetActiveDepConfig(), nullptr);
}

// A site file that cannot be read fails the open and leaves both projects as they were.
TEST_F(ProjectTest, ABrokenSiteFileLeavesTheOpenProjectUntouched) {
  const std::string good =
      Put("@.qxpr", ProjectLines({"\t<site name=\"S.qxsi\"/>", "\t<deployment-config name=\"A\"/>"}));
  Put("S.qxsi", {"<site name=\"S\" caption=\"S\">", "\t<page name=\"home\"/>", "</site>"});
  TProject* open = NewProject();
  open->LoadFromFile(good);
  ASSERT_EQ(Errors(), std::vector<std::string>{});
  ASSERT_EQ(CurrentProject(), open);

  const std::string broken =
      Put("other/@.qxpr", ProjectLines({"\t<site name=\"T.qxsi\"/>", "\t<deployment-config name=\"B\"/>"}));
  Put("other/T.qxsi", {"<site name=\"T\">", "\t<page name=\"a\">", "</site>"});
  TProject* fresh = NewProject();
  const std::string id = fresh->GetId();
  const bool paused = MessengerPaused();
  try {
    fresh->LoadFromFile(broken);
    ADD_FAILURE() << "no error";
  } catch (const EOMUserError& e) {
    EXPECT_EQ(std::string(e.what()), "Error loading project: \"" + ToNativePath(broken) + "\".");
  }
  EXPECT_EQ(fresh->Sites().Count(), 0);
  EXPECT_EQ(fresh->DepConfigs().Count(), 0);
  EXPECT_EQ(fresh->GetId(), id);
  EXPECT_FALSE(fresh->HasState(nsLoading));
  EXPECT_EQ(MessengerPaused(), paused);
  EXPECT_EQ(GetEventHandler()->ClearLock(), 0);
  // The open project is still the program's, with its folder.
  EXPECT_EQ(CurrentProject(), open);
  EXPECT_FALSE(OMNotificationsLocked());
  EXPECT_EQ(PathOrganizer().ProjectDir(), Shop(""));
  ASSERT_EQ(open->Sites().Count(), 1);
  EXPECT_EQ(open->Sites().GetItem(0)->SubPages().Count(), 1);

  // A listed site whose file is missing fails the same way.
  const std::string missing = Put("m/@.qxpr", ProjectLines({"\t<site name=\"Gone.qxsi\"/>"}));
  EXPECT_THROW(NewProject()->LoadFromFile(missing), EOMUserError);
  EXPECT_EQ(CurrentProject(), open);
}

// No node of the tree is left loading or detached.
void ExpectSettled(const TOMNode* node, const std::string& path) {
  EXPECT_FALSE(node->HasState(nsLoading | nsDetached)) << path;
  if (const auto* p = dynamic_cast<const TProperty*>(node))
    for (int i = 0; i < p->SubProperties().Count(); ++i)
      ExpectSettled(p->SubProperties().GetItem(i), path + "." + p->SubProperties().GetItem(i)->GetName());
  if (const auto* page = dynamic_cast<const TEPage*>(node)) {
    for (int i = 0; i < page->SubPages().Count(); ++i)
      ExpectSettled(page->SubPages().GetItem(i), path + "/" + page->SubPages().GetItem(i)->GetName());
    for (int i = 0; i < page->FileItems().Count(); ++i) ExpectSettled(page->FileItems().GetItem(i), path + "/item");
  }
  if (const auto* site = dynamic_cast<const TProjectSite*>(node))
    for (int i = 0; i < site->Folders().Count(); ++i) ExpectSettled(site->Folders().GetItem(i), path + "/folder");
  if (const auto* project = dynamic_cast<const TProject*>(node)) {
    for (int i = 0; i < project->Sites().Count(); ++i)
      ExpectSettled(project->Sites().GetItem(i), path + "/" + project->Sites().GetItem(i)->GetName());
    for (int i = 0; i < project->DepConfigs().Count(); ++i)
      ExpectSettled(project->DepConfigs().GetItem(i), path + "/" + project->DepConfigs().GetItem(i)->GetName());
  }
}

// The trial passes, the real read fails: binding the project to the path
// organizer runs its reload hook, once when the project becomes current and
// once more for the library folder the file names (after the site was read).
TEST_F(ProjectTest, ARealReadThatFailsAfterThePassingTrialLeavesTheOpenProjectUntouched) {
  const std::string good =
      Put("@.qxpr", ProjectLines({"\t<site name=\"S.qxsi\"/>", "\t<deployment-config name=\"A\"/>",
                                  "\t<server-item-types><type name=\"docs\" defloc=\"/d\"/></server-item-types>"}));
  Put("S.qxsi", {"<site name=\"S\" caption=\"S\">", "\t<page name=\"home\"/>", "</site>"});
  TProject* open = NewProject();
  open->LoadFromFile(good);
  ASSERT_EQ(Errors(), std::vector<std::string>{});
  const std::string openDump = Dump(open);

  const std::string other =
      Put("other/@.qxpr",
          ProjectLines({"\t<site name=\"T.qxsi\"/>", "\t<deployment-config name=\"B\"/>",
                        "\t<properties><projectprops><library>{PRJ_DIR}\\lib</library></projectprops></properties>"}));
  Put("other/T.qxsi", {"<site name=\"T\">", "\t<page name=\"a\">", "\t\t<page name=\"b\"/>", "\t</page>",
                       "\t<folder name=\"img\"><item name=\"x.png\"/></folder>", "</site>"});
  struct Case {
    int failingReload;  // of the reloads while the project read is the current one
    std::string raised;
  };
  const Case cases[] = {
      {1, "the library cannot be bound"},
      {2, "Error loading project: \"" + ToNativePath(other) + "\"."},
  };
  for (const Case& c : cases) {
    TProject* fresh = NewProject();
    int reloads = 0;
    PathOrganizer().SetOnSettingsReloaded([&] {
      if (CurrentProject() == fresh && ++reloads == c.failingReload)
        throw std::runtime_error("the library cannot be bound");
    });
    const bool paused = MessengerPaused();
    try {
      fresh->LoadFromFile(other);
      ADD_FAILURE() << "no error";
    } catch (const std::exception& e) {
      EXPECT_EQ(std::string(e.what()), c.raised);
    }
    PathOrganizer().SetOnSettingsReloaded(nullptr);
    EXPECT_EQ(reloads, c.failingReload);
    EXPECT_EQ(MessengerPaused(), paused);
    EXPECT_FALSE(OMNotificationsLocked());
    EXPECT_EQ(GetEventHandler()->ClearLock(), 0);
    ExpectSettled(fresh, "fresh");
    // The open project is the program's again, with its folder and its server item types.
    EXPECT_EQ(CurrentProject(), open);
    EXPECT_EQ(PathOrganizer().ProjectDir(), Shop(""));
    EXPECT_NE(ServerItemTypes().FindByName("docs"), nullptr);
    EXPECT_EQ(Dump(open), openDump);
  }
  // What was read before the failure is there, settled.
  EXPECT_EQ(projects.back()->Sites().GetItem(0)->SubPages().Find("a")->SubPages().Count(), 1);
}

TEST_F(ProjectTest, SavingAndReadingAgainGivesTheSameProject) {
  TProject* project = NewProject();
  project->SetFileName(Shop("@.qxpr"));
  SetCurrentProject(project);
  TProperty* props = project->SubProperties().FindOrAdd("projectprops");
  props->SubProperties().SetValue("fingerprint", "$Id: x $");
  props->SubProperties().SetValue("wizardProject", "false");
  TProjectSite* site = project->Sites().AddNew("Shop");
  site->SetCaption("The \"best\" <shop>");
  TEPage* home = site->SubPages().AddPage("home");
  home->SubPages().AddPage("detail")->SetGenerate(false);
  home->FileItems().Add("logo.gif");
  site->Folders().FindOrAdd("img")->Items().Add("a.png");
  TDepConfig* config = project->DepConfigs().AddNew("Local");
  config->SetCaption("Say \"hi\" <now> & then");
  config->SetSubValue("build-dir", "build");
  TProperty* params = config->SubProperties().FindOrAdd("build-parameters");
  TProperty* param = params->SubProperties().FindOrAdd("debug");
  param->SetValue("on");
  param->SetAttr("bptype", "boolean");
  config->SetActive(true);
  TProperty* type = project->ServerItemTypeHolder().SubProperties().AddProperty("docs", 4);
  type->SetAttr("defloc", "/WEB-INF/docs");
  type->SetCaption("Documents");

  project->SaveToFile(Shop("@.qxpr"));
  ASSERT_EQ(Errors(), std::vector<std::string>{});
  const std::string written = Read("@.qxpr");
  EXPECT_NE(written.find("<fingerprint>%%Id: x %%</fingerprint>"), std::string::npos) << written;
  EXPECT_NE(written.find("<?qxf version=\"1.3\" $Id: x $ ?>"), std::string::npos) << written;
  EXPECT_NE(written.find("caption=\"Say &quot;hi&quot; &lt;now&gt; &amp; then\""), std::string::npos);

  TProject* again = NewProject();
  again->LoadFromFile(Shop("@.qxpr"));
  ASSERT_EQ(Errors(), std::vector<std::string>{});
  EXPECT_EQ(again->GetStoredProjectProperty("fingerprint"), "$Id: x $");
  ASSERT_EQ(again->DepConfigs().Count(), 1);
  EXPECT_EQ(again->DepConfigs().GetItem(0)->GetCaption(), "Say \"hi\" <now> & then");
  EXPECT_EQ(again->DepConfigs().GetItem(0)->GetSetting("build-dir"), "build");
  EXPECT_EQ(again->DepConfigs().GetItem(0)->GetSubValue("build-parameters.debug"), "on");
  ASSERT_EQ(again->Sites().Count(), 1);
  TProjectSite* s = again->Sites().GetItem(0);
  EXPECT_EQ(s->GetCaption(), "The \"best\" <shop>");
  ASSERT_NE(s->SubPages().Find("home"), nullptr);
  EXPECT_FALSE(s->SubPages().Find("home")->SubPages().Find("detail")->GetGenerate());
  EXPECT_EQ(s->SubPages().Find("home")->SubPages().Find("detail")->GetFileName(), ":\\Shop\\home\\detail.qxpa");
  EXPECT_NE(s->Folders().Find("img")->Items().Find("a.png"), nullptr);
  ASSERT_NE(ServerItemTypes().FindByName("docs"), nullptr);
  EXPECT_EQ(ServerItemTypes().FindByName("docs")->Location(), "/WEB-INF/docs");

  // Writing the project read back gives the same files.
  const std::string site1 = Read("Shop.qxsi");
  again->SaveToFile(Shop("@.qxpr"));
  EXPECT_EQ(Read("@.qxpr"), written);
  EXPECT_EQ(Read("Shop.qxsi"), site1);
  // And reading that again gives the same tree.
  TProject* third = NewProject();
  third->LoadFromFile(Shop("@.qxpr"));
  EXPECT_EQ(Dump(third), Dump(again));
}

TEST_F(ProjectTest, OldProjectFilesAreRead) {
  const std::string file =
      Put("@.qxpr",
          ProjectLines(
              {"\t<properties><builddir>x</builddir><projectprops><library>{PRJ_DIR}\\mylib</library></projectprops></"
               "properties>",
               "\t<site name=\"S.qxsi\"/>", "\t<server-item-types>",
               "\t\t<type name=\"bsp\" caption=\"Brokers\" defloc=\"/WEB-INF/QX-INF\" modate=\"77\"/>",
               "\t\t<type name=\"java\" caption=\"ignored\" defloc=\"/x\"/>", "\t</server-item-types>",
               "\t<deployment-config name=\"A\" generate=\"true\">",
               "\t\t<webapp name=\"w\" caption=\"shopapp\"><site-mappings><mapping subappname=\"sub\"/></site-mappings>"
               "<package-option>war</package-option></webapp>",
               "\t</deployment-config>"}));
  Put("S.qxsi", {"<site name=\"S\"/>"});
  TProject* project = NewProject();
  project->LoadFromFile(file);
  ASSERT_EQ(Errors(), std::vector<std::string>{});
  TDepConfig* config = project->DepConfigs().Find("A");
  ASSERT_NE(config, nullptr);
  EXPECT_EQ(config->GetApplicationName(), "shopapp");
  EXPECT_EQ(config->GetSubApplication(), "sub");
  EXPECT_EQ(config->GetSetting("package-option"), "war");
  EXPECT_EQ(config->GetSetting("generate"), "true");
  TProperty* bsp = project->ServerItemTypeHolder().SubProperties().Find("bsp");
  ASSERT_NE(bsp, nullptr);
  EXPECT_EQ(bsp->GetAttr("defloc"), "/WEB-INF/QX-INF/config/security/bsp");
  EXPECT_EQ(bsp->GetModate(), 77);
  EXPECT_EQ(project->ServerItemTypeHolder().SubProperties().Find("java"), nullptr);
  EXPECT_EQ(project->FindByPath("projectprops.builddir"), nullptr);
  EXPECT_EQ(PathOrganizer().GetLibraryDir(), Shop("mylib") + "\\");
}

TEST_F(ProjectTest, AnEmptyProjectIsItsStartTagSiteLinesAndEndTag) {
  TProject* project = NewProject();
  project->SetId("00000001");
  project->Sites().AddNew("S");
  SetCurrentProject(project);
  project->SaveToFile(Shop("empty.qxpr"));
  ASSERT_EQ(Errors(), std::vector<std::string>{});
  EXPECT_EQ(Read("empty.qxpr"),
            "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<?qxf version=\"1.3\"?>\r\n<project id=\"00000001\">\r\n"
            "\t<site name=\"S.qxsi\"/>\r\n</project>\r\n");
  EXPECT_EQ(Read("S.qxsi"), "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<site name=\"S\" caption=\"S\"/>\r\n");
  EXPECT_THROW(project->SaveToFile(""), EOMInternalError);
}

TEST_F(ProjectTest, SiteFilesKeepTheirTree) {
  const std::vector<std::string> lines = {
      "<site name=\"S\" caption=\"Shop &amp; more\">",
      "\t<template state=\"1\" alternates=\"de;en?3\"/>",
      "\t<page name=\"a\" lookup=\"true\" confpage=\"true\" genprecond=\"$x = &apos;1&apos;\" state=\"2\" "
      "alternates=\":en;de?2\">",
      "\t\t<page name=\"b\" generate=\"false\"/>",
      "\t\t<item name=\"a.css\"/>",
      "\t</page>",
      "\t<page name=\"c\" lookup=\"true\" ajaxsourcepage=\"true\"/>",
      "\t<folder name=\":bin\">",
      "\t\t<folder name=\"sub\">",
      "\t\t\t<item name=\"x.sh\"/>",
      "\t\t</folder>",
      "\t</folder>",
      "\t<item name=\"robots.txt\"/>",
      "</site>"};
  std::string expected = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n";
  for (size_t i = 0; i < lines.size(); ++i) expected += lines[i] + (i + 1 < lines.size() ? "\r\n" : "\r\n");
  Put("S.qxsi", lines);
  TProject* project = NewProject();
  project->SetFileName(Shop("@.qxpr"));
  SetCurrentProject(project);
  TProjectSite* site = project->Sites().AddNew("S");
  site->LoadFromFile("S.qxsi");
  ASSERT_EQ(Errors(), std::vector<std::string>{});
  TEPage* a = site->SubPages().Find("a");
  ASSERT_NE(a, nullptr);
  EXPECT_TRUE(a->IsConfigPage());
  EXPECT_EQ(a->GetPageState(), 2);
  EXPECT_EQ(a->GetGenPrecondition(), "$x = '1'");
  // Listed, but not generated.
  EXPECT_FALSE(a->HasAlternate("en"));
  EXPECT_TRUE(a->HasAlternate("de"));
  EXPECT_EQ(a->GetAlternates(), (std::vector<std::string>{"de", "en"}));
  EXPECT_EQ(site->GetAlternateEntries(*a), (std::vector<std::string>{"de?2", ":en"}));
  EXPECT_EQ(a->SubPages().Find("b")->GetFileName(), ":\\S\\a\\b.qxpa");
  EXPECT_TRUE(site->Folders().Find("bin")->IsExecutable());
  EXPECT_EQ(site->GetSiteTemplate()->GetPageState(), 1);
  EXPECT_EQ(site->GetSiteTemplate()->GetFileName(), ":\\S\\S.qxst");
  EXPECT_EQ(site->GetDataSourcePage()->GetFileName(), ":\\S\\S.qxdp");
  EXPECT_TRUE(site->IsLoaded());

  TSiteSaver(*site, Shop("S2.qxsi"));
  // The alternates come out in the order the list keeps them.
  std::string reordered = expected;
  reordered.replace(reordered.find(":en;de?2"), 8, "de?2;:en");
  EXPECT_EQ(Read("S2.qxsi"), reordered);

  TProjectSite* empty = project->Sites().AddNew("E");
  EXPECT_EQ(BuildSiteText(*empty), "<site name=\"E\" caption=\"E\"/>");
}

TEST_F(ProjectTest, SiteFileProblemsAreLoggedWithTheirPosition) {
  struct Case {
    std::vector<std::string> lines;
    std::string error;
  };
  const Case cases[] = {
      {{"<project/>"},
       "The first element \"project\" is invalid. Expected element is: \"site\" File \":\\S.qxsi\" Line \"2\"."},
      {{"<site name=\"S\">", "\t<folder name=\"f\"><folder name=\":bin\"/></folder>", "</site>"},
       "Executable folder \"bin\" is mislocated. File \":\\S.qxsi\" Line \"3\"."},
      {{"<site name=\"S\">", "\t<shelf/>", "</site>"},
       "Invalid Element or Property \"shelf\" detected File \":\\S.qxsi\" Line \"3\"."},
      {{"<site name=\"S\">", "\t<page name=\"a\" colour=\"red\"/>", "</site>"},
       "Invalid Attribute \"colour\" detected. File \":\\S.qxsi\" Line \"3\"."},
      {{"<site name=\"S\">", "\t<page name=\"..\"/>", "</site>"},
       "The name \"..\" can not be used for a file or folder; it is left out. File \":\\S.qxsi\" Line \"3\"."},
      {{"<site name=\"S\">", "\t<folder name=\"a\\..\\..\\x\"/>", "</site>"},
       "The name \"a\\..\\..\\x\" can not be used for a file or folder; it is left out. File \":\\S.qxsi\" Line "
       "\"3\"."},
      {{"<site name=\"S\">", "\t<item name=\"Z:\\etc\\passwd\"/>", "</site>"},
       "The name \"Z:\\etc\\passwd\" can not be used for a file or folder; it is left out. File \":\\S.qxsi\" Line "
       "\"3\"."},
  };
  for (const Case& c : cases) {
    GetEventHandler()->Clear();
    Put("S.qxsi", c.lines);
    TProject* project = NewProject();
    project->SetFileName(Shop("@.qxpr"));
    SetCurrentProject(project);
    TProjectSite* site = project->Sites().AddNew("S");
    TSiteLoader(*site, "S.qxsi");
    EXPECT_EQ(Errors(), std::vector<std::string>{Shown(c.error)});
    EXPECT_EQ(site->SubPages().Count() + site->Folders().Count() + site->FileItems().Count(),
              c.lines.size() > 2 && c.lines[1].find("<folder name=\"f\">") != std::string::npos ? 1 : 0);
    projects.clear();
  }

  // A second template is ignored.
  GetEventHandler()->Clear();
  Put("S.qxsi", {"<site name=\"S\">", "\t<template alternates=\"en\"/>", "\t<template alternates=\"de\"/>", "</site>"});
  TProject* project = NewProject();
  project->SetFileName(Shop("@.qxpr"));
  SetCurrentProject(project);
  TProjectSite* site = project->Sites().AddNew("S");
  TSiteLoader(*site, "S.qxsi");
  EXPECT_EQ(Errors(), std::vector<std::string>{});
  EXPECT_EQ(site->GetSiteTemplate()->GetAlternates(), std::vector<std::string>{"en"});
}

TEST_F(ProjectTest, AnUnsafeSiteFileNameIsLeftOut) {
  const std::string file = Put("@.qxpr", ProjectLines({"\t<site name=\"..\\outside.qxsi\"/>"}));
  TProject* project = NewProject();
  EXPECT_THROW(project->LoadFromFile(file), EOMUserError);
  ASSERT_FALSE(Errors().empty());
  EXPECT_EQ(Errors()[0].rfind("The name \"..\\outside.qxsi\" can not be used for a file or folder; it is left out.", 0),
            0u)
      << Errors()[0];
}

// Language alternates become files "_.<name>.qxpa" beside the page's own files.
TEST_F(ProjectTest, AnAlternateNameThatIsNoFileNameIsLeftOut) {
  Put("S.qxsi", {"<site name=\"S\">", "\t<template alternates=\"en;..\"/>",
                 "\t<page name=\"home\" alternates=\"de;:x/../../../../../../tmp/evil?2;fr\"/>", "</site>"});
  TProject* project = NewProject();
  project->SetFileName(Shop("@.qxpr"));
  SetCurrentProject(project);
  TProjectSite* site = project->Sites().AddNew("S");
  TSiteLoader(*site, "S.qxsi");
  EXPECT_EQ(Errors(),
            (std::vector<std::string>{
                Shown("The name \"..\" can not be used for a file or folder; it is left out. File \":\\S.qxsi\" Line "
                      "\"3\"."),
                Shown("The name \"x/../../../../../../tmp/evil\" can not be used for a file or folder; it is left "
                      "out. File \":\\S.qxsi\" Line \"4\".")}));
  EXPECT_EQ(site->GetSiteTemplate()->GetAlternates(), std::vector<std::string>{"en"});
  auto* home = dynamic_cast<TVPage*>(site->SubPages().Find("home"));
  ASSERT_NE(home, nullptr);
  EXPECT_EQ(home->GetAlternates(), (std::vector<std::string>{"de", "fr"}));
  ASSERT_EQ(home->Alternates().Count(), 2);
  for (int i = 0; i < home->Alternates().Count(); ++i)
    EXPECT_EQ(ExtractFilePath(home->Alternates().GetPage(i)->GetFileName()), ":\\S\\home\\");
}

// Folders are made and removed, and site files written, only inside the project folder.
TEST_F(ProjectTest, PathsOutsideTheProjectFolderAreRefused) {
  TProject* project = NewProject();
  project->SetFileName(Shop("@.qxpr"));
  SetCurrentProject(project);
  TProjectSite* site = project->Sites().AddNew("S");
  TEFolder* up = site->Folders().FindOrAdd("..")->SubFolders().FindOrAdd("..");
  try {
    GetFolderNodePath(up);
    ADD_FAILURE() << "no error";
  } catch (const EOMUserError& e) {
    EXPECT_EQ(e.Message(), "The folder \"" + ToNativePath(PathOrganizer().ProjectDir() + "S\\..\\..\\") +
                               "\" lies outside the project folder.");
  }
  EXPECT_EQ(GetFolderNodePath(project), PathOrganizer().ProjectDir());
  TProjectSite* climbing = project->Sites().AddNew("..");
  EXPECT_THROW(GetSiteNodePath(climbing), EOMUserError);

  GetEventHandler()->Clear();
  const std::string outside = PathOrganizer().ProjectDir() + "..\\outside.qxsi";
  TSiteSaver(*site, outside);
  EXPECT_EQ(Errors(), std::vector<std::string>{"The file \"" + ToNativePath(outside) +
                                               "\" lies outside the project folder; it is not written."});
  EXPECT_FALSE(QFileInfo::exists(user.Native("outside.qxsi")));
  // The project saver writes no site file named out of the folder either.
  GetEventHandler()->Clear();
  site->SetListedFileName("..\\outside.qxsi");
  EXPECT_THROW(project->SaveToFile(Shop("@.qxpr")), EOMUserError);
  EXPECT_FALSE(QFileInfo::exists(user.Native("outside.qxsi")));
}

TEST_F(ProjectTest, NodeFoldersLieInTheProjectFolder) {
  TProject* project = NewProject();
  project->SetFileName(Shop("@.qxpr"));
  SetCurrentProject(project);
  TProjectSite* site = project->Sites().AddNew("S");
  TEFolder* img = site->Folders().FindOrAdd("img");
  TEFolder* icons = img->SubFolders().FindOrAdd("icons");
  EXPECT_EQ(GetSiteNodePath(site), Shop("S") + "\\");
  EXPECT_EQ(GetSiteNodePath(nullptr), "");
  EXPECT_EQ(GetFolderNodePath(icons), Shop("S\\img\\icons") + "\\");
  EXPECT_EQ(GetFolderNodePath(site), Shop("S") + "\\");
}

TEST_F(ProjectTest, ALookupPageIsAnsweredFromItsFileUntilItChanges) {
  Put("S.qxsi", {"<site name=\"S\">", "\t<page name=\"conf\" lookup=\"true\" confpage=\"true\"/>", "</site>"});
  Put("S/conf.qxpa", {"<?qxf version=\"1.3\"?>",
                      "<!-- LookUp Cache -- ProcessBlock;Orders;/Orders;\\cpn\\pb.qxel;pb;\\cpn\\pb.gif;orders -- "
                      "ProcessBlock;_hidden;/_hidden;;;; -->",
                      "<page/>"});
  TProject* project = NewProject();
  project->SetFileName(Shop("@.qxpr"));
  SetCurrentProject(project);
  TProjectSite* site = project->Sites().AddNew("S");
  site->LoadFromFile("S.qxsi");
  ASSERT_EQ(Errors(), std::vector<std::string>{});
  TLookupList list = site->LookupCache().GetLookupList("*ProcessBlock", 0);
  ASSERT_EQ(list.size(), 1u);
  EXPECT_EQ(list[0].first, "conf^/Orders");
  EXPECT_EQ(list[0].second.ElementName, "Orders");
  EXPECT_EQ(list[0].second.DefinitionFile, "\\cpn\\pb.qxel");
  EXPECT_EQ(list[0].second.HtmlId, "orders");
  EXPECT_EQ(list[0].second.UnitCaption, "conf");
  EXPECT_FALSE(site->SubPages().Find("conf")->IsLoaded());
  EXPECT_TRUE(site->LookupCache().GetLookupList("Other", 0).empty());

  Put("S/conf.qxpa",
      {"<?qxf version=\"1.3\"?>", "<!-- LookUp Cache -- ProcessBlock;Payments;/Payments;;;;pay -->", "<page/>"});
  QFile f(user.Native("shop/S/conf.qxpa"));
  ASSERT_TRUE(f.open(QIODevice::ReadWrite));
  ASSERT_TRUE(f.setFileTime(QDateTime::currentDateTime().addSecs(60), QFileDevice::FileModificationTime));
  f.close();
  list = site->LookupCache().GetLookupList("*ProcessBlock", 0);
  ASSERT_EQ(list.size(), 1u);
  EXPECT_EQ(list[0].second.ElementName, "Payments");
}

}  // namespace
}  // namespace qx
