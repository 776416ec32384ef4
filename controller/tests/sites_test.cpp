// Adding sites, the default files of site templates and data-source pages, and page defaults.
#include <gtest/gtest.h>

#include <QFile>

#include "controller/tests/controllerfixture.h"
#include "pagemodel/sitepages.h"

namespace qx {
namespace {

using test::ControllerTest;
using test::PumpUntil;
using test::Recorder;

// Drives the project handler through adding sites and writing their default files, then checks the
// result both in the project model and on disk. Each test starts from a fresh project, from the
// one SavedProject leaves behind, or from the shop project opened through OpenTwoPasses. The
// handler and host belong to the fixture, so a site or file made in one step is what the next step
// meets. Refusals are read back from Recorder, and the page size rules run from a table of values.
bool IsFile(const std::string& native) {
  return QFileInfo(QString::fromStdString(native)).isFile();
}
bool IsDir(const std::string& native) {
  return QFileInfo(QString::fromStdString(native)).isDir();
}

class Sites : public ControllerTest {
protected:
  // A saved project "p" with the site Site1 and nothing else.
  void SavedProject() {
    // An ASSERT in this helper returns from the helper only, so after a failure here the calling
    // test still runs on.
    ASSERT_TRUE(handler->NewProject(false));
    // The answer must be in place before SaveProject asks for a path. Its folder, p, is where the
    // tests then look for site files.
    host.saveAnswer = Work("p/p.qxpr");
    ASSERT_TRUE(handler->SaveProject());
    bool created = false;
    // Takes the name Site1, which the tests for free names rely on.
    ASSERT_NE(handler->AddSite("Site1", created), nullptr);
    ASSERT_TRUE(created);
  }
};

TEST_F(Sites, AddSiteWithFileNameMakesSiteFolderAndFile) {
  SavedProject();
  bool created = false;
  // The extension is dropped from the name: "News.qxsi" gives the site News, with its own file
  // beside the project and the template and data-source page inside the folder News.
  TProjectSite* site = handler->AddSite("News.qxsi", created);
  ASSERT_NE(site, nullptr);
  EXPECT_TRUE(created);
  EXPECT_EQ(site->GetName(), "News");
  EXPECT_EQ(site->GetCaption(), "News");
  EXPECT_TRUE(IsDir(Native("p/News")));
  EXPECT_TRUE(IsFile(Native("p/News.qxsi")));
  EXPECT_TRUE(IsFile(Native("p/News/News.qxst")));
  EXPECT_TRUE(IsFile(Native("p/News/News.qxdp")));
  EXPECT_TRUE(handler->IsProjectModified());
  EXPECT_GE(handler->FindSnapshot(Work("p/News.qxsi")), 0);
}

TEST_F(Sites, EmptyNameSkipsNamesTakenOnDisk) {
  SavedProject();
  // Site1 is taken in the project and Site2 only by this empty file on disk, so the next free name
  // must be Site3.
  QFile stray(QString::fromStdString(Native("p/Site2.qxsi")));
  ASSERT_TRUE(stray.open(QIODevice::WriteOnly));
  stray.close();
  bool created = false;
  TProjectSite* site = handler->AddSite("", created);
  ASSERT_NE(site, nullptr);
  EXPECT_EQ(site->GetName(), "Site3");
}

TEST_F(Sites, NamesLeadingOutOfTheProjectTakeTheNextFreeName) {
  SavedProject();
  for (const char* name : {"..", ".", "a/b", "Z:"}) {
    bool created = false;
    GetEventHandler()->Clear();
    TProjectSite* site = handler->AddSite(name, created);
    ASSERT_NE(site, nullptr) << name;
    // Searching backwards from position 0 can match only at the start, so this is a test for the
    // prefix "Site".
    EXPECT_EQ(site->GetName().rfind("Site", 0), 0u) << name << " became " << site->GetName();
    EXPECT_TRUE(IsFile(Native("p/" + site->GetName() + ".qxsi"))) << name;
  }
  EXPECT_FALSE(IsFile(Native("..qxsi")));
  EXPECT_FALSE(IsFile(Native("p/a/b.qxsi")));
}

TEST_F(Sites, AddSiteFromFileOfExistingSiteAddsNothing) {
  ASSERT_TRUE(OpenTwoPasses(shopFile));
  bool saved = false;
  // The two results are independent: false with saved set means the project is saved but the site
  // was already there. An unsaved project gives false for both.
  EXPECT_FALSE(handler->AddSiteFromFile(Work("shop/Shop.qxsi"), saved));
  EXPECT_TRUE(saved);
  EXPECT_EQ(handler->Project()->Sites().Count(), 2);
}

TEST_F(Sites, AddSiteFromFileReadsTheSite) {
  ASSERT_TRUE(OpenTwoPasses(shopFile));
  {
    // The enclosing braces destroy both QFile objects, which closes and flushes the copy before
    // AddSiteFromFile reads it.
    QFile admin(QString::fromStdString(Native("shop/Admin.qxsi")));
    ASSERT_TRUE(admin.open(QIODevice::ReadOnly));
    QByteArray text = admin.readAll();
    // The name inside the text changes along with the file name, because the site is looked up as
    // Backoffice below.
    text.replace("name=\"Admin\"", "name=\"Backoffice\"");
    QFile copy(QString::fromStdString(Native("shop/Backoffice.qxsi")));
    ASSERT_TRUE(copy.open(QIODevice::WriteOnly));
    copy.write(text);
  }
  ASSERT_TRUE(CopyFolderTree(Work("shop/Admin"), Work("shop/Backoffice")));
  bool saved = false;
  ASSERT_TRUE(handler->AddSiteFromFile(Work("shop/Backoffice.qxsi"), saved));
  TProjectSite* site = handler->Project()->Sites().FindByName("Backoffice");
  ASSERT_NE(site, nullptr);
  EXPECT_EQ(site->GetListedFileName(), "Backoffice.qxsi");
  EXPECT_EQ(site->SubPages().Count(), 2) << "the pages of the file, which the next save keeps";
  EXPECT_GE(handler->FindSnapshot(Work("shop/Backoffice.qxsi")), 0);
  EXPECT_FALSE(handler->AddingSite);
}

TEST_F(Sites, UnsavedProjectSaysSoAndAddsNothing) {
  ASSERT_TRUE(handler->NewProject(false));
  // Both flags start with the opposite of the expected value, which proves that the refused calls
  // write them.
  bool created = true;
  EXPECT_EQ(handler->AddSite("A", created), nullptr);
  EXPECT_FALSE(created);
  bool saved = true;
  EXPECT_FALSE(handler->AddSiteFromFile(Work("shop/Shop.qxsi"), saved));
  EXPECT_FALSE(saved);
  ASSERT_EQ(Recorder().Calls.size(), 2u);
  EXPECT_EQ(Recorder().Calls[0].message, "Project is not saved. Please save it first.");
  EXPECT_EQ(handler->Project()->Sites().Count(), 0);
}

struct SizeCase {
  const char* width;
  const char* height;
  bool mainWindow;
  int expectedWidth, expectedHeight;
};

class PageDefaultSize : public Sites, public ::testing::WithParamInterface<SizeCase> {};

TEST_P(PageDefaultSize, ProjectValuesOverMainWindowDefaults) {
  const SizeCase c = GetParam();
  if (c.mainWindow) host.defaultSize = std::make_pair(700, 500);
  ASSERT_TRUE(handler->NewProject(true));
  // Width and height are null together in the table, so testing the width is enough to leave the
  // project without page defaults.
  if (c.width) {
    TProperty* defaults = handler->Project()->SubProperties().FindOrAdd("pagedefaults");
    defaults->SetSubValue("width", c.width);
    defaults->SetSubValue("height", c.height);
  }
  int w = 0, h = 0;
  handler->GetPageDefaultSize(w, h);
  EXPECT_EQ(w, c.expectedWidth);
  EXPECT_EQ(h, c.expectedHeight);
}

// Each dimension falls back on its own: "1024" with "x" keeps the width and takes 500 from the
// main window. Zero and negative values count as missing, and without a main window size the
// result is 800 x 600.
INSTANTIATE_TEST_SUITE_P(Table, PageDefaultSize,
                         ::testing::Values(SizeCase{"0", "-5", true, 700, 500}, SizeCase{"1024", "x", true, 1024, 500},
                                           SizeCase{nullptr, nullptr, true, 700, 500},
                                           SizeCase{nullptr, nullptr, false, 800, 600},
                                           SizeCase{"640", "480", false, 640, 480}));

TEST_F(Sites, MissingDataSourcePageIsWrittenAgainExistingOneKept) {
  ASSERT_TRUE(OpenTwoPasses(shopFile));
  TProjectSite* shop = handler->Project()->Sites().FindByName("Shop");
  ASSERT_NE(shop, nullptr);
  const QString ds = QString::fromStdString(Native("shop/Shop/Shop.qxdp"));
  QFile existing(ds);
  ASSERT_TRUE(existing.open(QIODevice::ReadOnly));
  const QByteArray before = existing.readAll();
  existing.close();
  // Success here means that the file is present, not that it was written; the bytes must stay as
  // they were.
  EXPECT_TRUE(handler->EnsureDataSourcePageFile(shop));
  QFile again(ds);
  ASSERT_TRUE(again.open(QIODevice::ReadOnly));
  EXPECT_EQ(again.readAll(), before);
  // Closed before the removal, since Windows does not delete a file that is still open.
  again.close();
  ASSERT_TRUE(QFile::remove(ds));
  EXPECT_TRUE(handler->EnsureDataSourcePageFile(shop));
  QFile written(ds);
  ASSERT_TRUE(written.open(QIODevice::ReadOnly));
  const QByteArray text = written.readAll();
  EXPECT_TRUE(text.contains("1033")) << text.toStdString();
  EXPECT_TRUE(text.contains("Verdana")) << text.toStdString();
}

TEST_F(Sites, TemplateFileUsesProjectDefaults) {
  ASSERT_TRUE(OpenTwoPasses(shopFile));
  TProjectSite* admin = handler->Project()->Sites().FindByName("Admin");
  ASSERT_NE(admin, nullptr);
  const std::string file = ResolveProjectPath(admin->GetSiteTemplate()->GetFileName(), false);
  QFile::remove(QString::fromStdString(ToNativePath(file)));
  EXPECT_TRUE(handler->EnsureSiteTemplateFile(admin));
  QFile f(QString::fromStdString(ToNativePath(file)));
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  const QByteArray text = f.readAll();
  EXPECT_TRUE(text.contains("1024")) << text.toStdString();
  EXPECT_TRUE(text.contains("1600")) << text.toStdString();
  // This site belongs to no project, so the handler must refuse to write a template for it.
  NodePtr<TProjectSite> foreign = MakeNode<TProjectSite>();
  EXPECT_FALSE(handler->EnsureSiteTemplateFile(foreign.get()));
}

TEST_F(Sites, NewSiteFilesAreNeverReportedAsOutsideChanges) {
  ASSERT_TRUE(OpenTwoPasses(shopFile));
  int notified = 0;
  // The assignment replaces the previous callback, so the lambda has to call ProjectFolderChanged
  // itself.
  handler->DirWatcher()->OnChange = [&](TProjectDirWatcher*, const std::string&) {
    ++notified;
    handler->ProjectFolderChanged();
  };
  bool created = false;
  ASSERT_NE(handler->AddSite("News", created), nullptr);
  EXPECT_TRUE(handler->DirWatcher()->IsWatching()) << "started again";
  ASSERT_TRUE(WatchArmed());
  // Something else in the folder wakes the watch; the check finds nothing of ours.
  QFile other(QString::fromStdString(Native("shop/notes.txt")));
  ASSERT_TRUE(other.open(QIODevice::WriteOnly));
  other.close();
  // Without this wait the empty lists below could pass merely because the watch had not fired yet.
  ASSERT_TRUE(PumpUntil([&] { return notified > 0; }));
  handler->CheckProjectFiles();
  EXPECT_EQ(Recorder().Calls.size(), 0u);
  EXPECT_TRUE(host.modifiedLists.empty());
}

TEST_F(Sites, ProjectDefaultsAddSiteAndConfiguration) {
  ASSERT_TRUE(handler->NewProject(true));
  EXPECT_TRUE(handler->EnsureProjectDefaults());
  EXPECT_NE(handler->Project()->Sites().FindByName("Site1"), nullptr);
  ASSERT_NE(handler->Project()->GetActiveDepConfig(), nullptr);
  EXPECT_EQ(handler->Project()->GetActiveDepConfig()->GetName(), "DepConfig1");
}

TEST_F(Sites, NextSiteNameWithoutFolderUsesTheList) {
  ASSERT_TRUE(handler->NewProject(true));
  handler->Project()->Sites().AddNew("Site1");
  // An unsaved project has no folder to search, so the list of sites alone decides which names are
  // taken.
  EXPECT_EQ(handler->NextSiteName("", ""), handler->Project()->Sites().MakeUniqueName("Site"));
  EXPECT_NE(handler->NextSiteName("  Site", ""), "Site1");
}

}  // namespace
}  // namespace qx
