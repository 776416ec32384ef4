// The site, folder and file commands on the sample project with their real
// dialogs (answered by the test instead of a user), the exclude filter and
// the two restore dialogs that follow their folder while they are open.

#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTreeWidget>

#include "controller/explorernodes.h"
#include "foundation/exceptions.h"
#include "pagemodel/vpage.h"
#include "studio/insertdialogs.h"
#include "studio/restoredialogs.h"
#include "studio/sitecommands.h"
#include "studio/tests/explorerfixture.h"

namespace qx::test {
namespace {

// The parent folder is made first, because QFile::open does not create folders. WriteOnly
// truncates a file that is already there, and the QFile closes on return, so the bytes are on disk
// before the test goes on. A failed ASSERT_TRUE leaves this helper but not the test that called
// it.
void WriteFile(const QString& path, const QByteArray& bytes = "x") {
  QDir().mkpath(QFileInfo(path).path());
  QFile f(path);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.write(bytes);
}

// Adds a TSiteCommands of its own to the explorer window. A test selects a node, puts a lambda in
// one of the Run... hooks to play the user, runs the command, and then checks the project model,
// the tree and the disk.
class SiteCommandsTest : public ExplorerWindowTest {
protected:
  void SetUp() override {
    ExplorerWindowTest::SetUp();
    // The controller is passed as a lambda, so it is asked for again at each use. SetUp runs
    // before the test calls OpenShop, and a pointer taken here would be fixed at that early
    // moment.
    commands = std::make_unique<TSiteCommands>(form.get(), tree, [this] { return form->Controller(); });
  }
  void TearDown() override {
    // The commands hold the form and the tree as plain pointers, so they go before the base
    // fixture tears down its window.
    commands.reset();
    ExplorerWindowTest::TearDown();
  }
  // An empty path selects the project root, which has no caption path of its own. When the node is
  // not found, the assertion ends just this helper: the former selection stays and the test runs
  // on.
  void Select(const std::string& path) {
    QTreeWidgetItem* node = *path.c_str() ? Find(path) : ex->ProjectRootNode();
    ASSERT_NE(node, nullptr) << path;
    tree->setCurrentItem(node);
  }
  // The New folder dialog answered with a typed name.
  void TypeFolderName(const std::string& name) {
    // The name is captured by value because the lambda runs later, inside NewFolder, when the
    // argument may be gone. The name is typed after PrepareShow, and the true it returns stands
    // for OK. The hook stays in place until a test sets another.
    commands->RunInsertFolder = [name](TInsertFolderForm& d) {
      d.PrepareShow();
      d.NameEdit()->setText(ToQString(name));
      return true;
    };
  }
  // The message of the designer error the command raises; empty for none.
  template <class F>
  std::string DesignerError(F run) {
    // Just this one exception type is turned into text. Any other exception leaves the helper and
    // fails the test, so a wrong kind of error cannot pass for "no error".
    try {
      run();
    } catch (const EQXDesignerErrorMessage& e) {
      return e.what();
    }
    return {};
  }
  std::unique_ptr<TSiteCommands> commands;
};

// One row for each kind of node, with every accessor asked in each row, so an accessor that
// answers for a foreign kind fails too. A language variant such as "Web Shop/home/de" counts as a
// page, the site template is a page only when templates are asked for, and the project root is
// none of these.
TEST_F(SiteCommandsTest, SelectionAccessors) {
  OpenShop();
  const struct {
    const char* node;
    bool site, folder, file, page, pageOrTemplate, tpl;
  } cases[] = {
      {"Web Shop", true, false, false, false, false, false},
      {"Web Shop/css", false, true, false, false, false, false},
      {"Web Shop/robots.txt", false, false, true, false, false, false},
      {"Web Shop/home", false, false, false, true, true, false},
      {"Web Shop/home/de", false, false, false, true, true, false},
      {"Web Shop/Site Template", false, false, false, false, true, true},
      {"", false, false, false, false, false, false},
  };
  for (const auto& c : cases) {
    Select(c.node);
    EXPECT_EQ(commands->GetSelectedSite() != nullptr, c.site) << c.node;
    EXPECT_EQ(commands->GetSelectedFolder() != nullptr, c.folder) << c.node;
    EXPECT_EQ(commands->GetSelectedFileItem() != nullptr, c.file) << c.node;
    EXPECT_EQ(commands->GetSelectedPage(false) != nullptr, c.page) << c.node;
    EXPECT_EQ(commands->GetSelectedPage(true) != nullptr, c.pageOrTemplate) << c.node;
    EXPECT_EQ(commands->GetSelectedSiteTemplate() != nullptr, c.tpl) << c.node;
  }
}

// One attempt to make a folder: the node selected, the name typed and the outcome expected. The
// name field becomes part of the test's name, so it must be unique and consist of letters, digits
// or underscores.
struct NewFolderCase {
  const char* name;
  const char* node;
  const char* typed;
  const char* error;  // the designer error; "" when the folder is made
};

class NewFolderTest : public SiteCommandsTest, public ::testing::WithParamInterface<NewFolderCase> {};

TEST_P(NewFolderTest, NamesAndPlaces) {
  OpenShop();
  const NewFolderCase& c = GetParam();
  Select(c.node);
  TypeFolderName(c.typed);
  // Looks up the site and reads its names anew at each call, so the lists taken before and after
  // the command are independent copies. It covers the folders directly under the site, not nested
  // ones.
  const auto foldersOf = [&] {
    std::vector<std::string> out;
    TProjectSite* shop = Site("Shop");
    for (int i = 0; i < shop->Folders().Count(); ++i) out.push_back(shop->Folders().GetItem(i)->GetName());
    return out;
  };
  const std::vector<std::string> before = foldersOf();
  // DesignerError gives "" when nothing is thrown, so this one comparison covers both the refused
  // names and the accepted one.
  EXPECT_EQ(DesignerError([&] { commands->NewFolder(); }), c.error);
  // A name refused under the site must leave the site's folders as they were. For a refusal under
  // a page or a file the message is the whole check.
  if (*c.error && std::string(c.node) == "Web Shop") {
    EXPECT_EQ(foldersOf(), before);
  } else if (!*c.error) {
    // The tree path comes from the node, but the disk path from the typed name alone: "media"
    // gives "Web Shop/media" and shop/Shop/media. That fits cases made directly under the site; a
    // successful case under a subfolder would need its own disk path.
    EXPECT_NE(Find(std::string(c.node) + "/" + c.typed), nullptr);
    EXPECT_TRUE(QFileInfo(ToQString(Native("shop/Shop/" + std::string(c.typed)))).isDir());
  }
}

// The lambda at the end names each test after its case, so a failure reads NamesAndPlaces/DotDot
// instead of a number.
INSTANTIATE_TEST_SUITE_P(
    Cases, NewFolderTest,
    ::testing::Values(NewFolderCase{"UnderSite", "Web Shop", "media", ""},
                      NewFolderCase{"UnderPage", "Web Shop/home", "docs",
                                    "Folders can be created under sites and other folders."},
                      NewFolderCase{"UnderFile", "Web Shop/robots.txt", "docs",
                                    "Folders can be created under sites and other folders."},
                      NewFolderCase{"Duplicate", "Web Shop", "css",
                                    "A folder named \"css\" already exists. Specify a different name."},
                      NewFolderCase{"Blank", "Web Shop", "   ", "A folder name cannot be blank."},
                      NewFolderCase{"Slash", "Web Shop", "a/b", "\"a/b\" is not a valid folder name."},
                      NewFolderCase{"Star", "Web Shop", "a*", "\"a*\" is not a valid folder name."},
                      NewFolderCase{"Dot", "Web Shop", ".", "\".\" is not a valid folder name."},
                      NewFolderCase{"DotDot", "Web Shop", "..", "\"..\" is not a valid folder name."},
                      NewFolderCase{"TrailingDot", "Web Shop", "old.", "\"old.\" is not a valid folder name."}),
    [](const auto& info) { return std::string(info.param.name); });

// The two ways to name a folder: typed by hand, the one way open under another folder, or taken
// from a server item type, which is possible under a site.
TEST_F(SiteCommandsTest, NewFolderUnderAFolderAndAsServerItemType) {
  OpenShop();
  Select("Web Shop/css");
  TypeFolderName("print");
  commands->NewFolder();
  EXPECT_NE(Find("Web Shop/css/print"), nullptr);
  EXPECT_TRUE(QFileInfo(ToQString(Native("shop/Shop/css/print"))).isDir());
  // Under a folder only a typed name is possible.
  EXPECT_FALSE(commands->InsertFolderForm().TypeList()->isEnabled());
  // Under a site a server item type gives name and caption.
  Select("Web Shop");
  // SetUserDefinedOnly(false) and the click on the server item check open the type list for a
  // choice. findText gives -1 when the project has no such type; the list is then left alone and
  // the checks on the folder decide the test.
  commands->RunInsertFolder = [](TInsertFolderForm& d) {
    d.SetUserDefinedOnly(false);
    d.PrepareShow();
    d.ServerItemCheck()->click();
    const int at = d.TypeList()->findText("Java Class");
    if (at >= 0) d.TypeList()->setCurrentIndex(at);
    return true;
  };
  commands->NewFolder();
  // The type chosen as "Java Class" makes a folder named "java". It is looked up by that name,
  // while its tree node must show the caption, so the two must not be mixed up.
  TEFolder* java = Site("Shop")->Folders().Find("java");
  ASSERT_NE(java, nullptr);
  EXPECT_TRUE(java->IsExecutable());
  EXPECT_EQ(FromQString(ex->NodeOf(java)->text(0)), java->GetCaption());
}

// Removing takes the item out of the project and the tree but deletes nothing on disk. For the
// folder, the file inside it is checked, which proves that the contents survive as well as the
// folder.
TEST_F(SiteCommandsTest, RemoveFolderAndFileLeaveTheDisk) {
  OpenShop();
  Select("Web Shop/css");
  commands->RemoveSelectedFolder();
  EXPECT_EQ(Find("Web Shop/css"), nullptr);
  EXPECT_EQ(Site("Shop")->Folders().Find("css"), nullptr);
  EXPECT_TRUE(QFileInfo(ToQString(Native("shop/Shop/css/shop.css"))).isFile());
  Select("Web Shop/robots.txt");
  commands->RemoveSelectedFile();
  EXPECT_EQ(Find("Web Shop/robots.txt"), nullptr);
  EXPECT_EQ(Site("Shop")->FileItems().Find("robots.txt"), nullptr);
  EXPECT_TRUE(QFileInfo(ToQString(Native("shop/Shop/robots.txt"))).isFile());
}

// The folders are on disk before the project opens, so the dialog meets folders the project does
// not know. Two of them, img.old and home2, begin like the known img and home: names must be
// compared whole, not by their beginning.
TEST_F(SiteCommandsTest, RestoreFolderOffersOnlyWhatTheProjectLacks) {
  for (const char* folder : {"img.old", "extra", "java", "home2"})
    QDir().mkpath(ToQString(Native("shop/Shop/") + folder));
  OpenShop();
  Select("Web Shop");
  std::vector<std::string> offered;
  // The hook stands in for the dialog's run: it waits, notes the rows, unmarks one and accepts by
  // returning true.
  commands->RunRestoreFolder = [&](TRestoreFoldersForm& d) {
    // The search goes on while the dialog is open, so rows read earlier could be incomplete.
    // EXPECT is used because ASSERT needs a function that returns void, and this lambda returns
    // bool.
    EXPECT_TRUE(WaitFor([&] { return !d.Searching(); }));
    offered = d.RowNames();
    // The order in which the search finds folders is not part of the test, so the names are sorted
    // before they are compared.
    std::sort(offered.begin(), offered.end());
    // Space unmarks the focused row: "extra" stays out.
    for (int i = 0; i < d.Tree()->topLevelItemCount(); ++i)
      if (d.Tree()->topLevelItem(i)->text(0) == "extra") d.ToggleRow(d.Tree()->topLevelItem(i));
    return true;
  };
  commands->RestoreFolders();
  // Not css and img (folders), catalog and home (pages' folders), java (a server item type).
  EXPECT_EQ(offered, (std::vector<std::string>{"extra", "home2", "img.old"}));
  // Nothing marked these two rows, yet both are restored: rows start out marked, and ToggleRow
  // took the mark from "extra" alone.
  EXPECT_NE(Find("Web Shop/img.old"), nullptr);
  EXPECT_NE(Find("Web Shop/home2"), nullptr);
  EXPECT_EQ(Find("Web Shop/extra"), nullptr);
  // A page cannot hold folders, so restoring there is refused with the same message as making a
  // new one.
  Select("Web Shop/home");
  EXPECT_EQ(DesignerError([&] { commands->RestoreFolders(); }),
            "Folders can be created under sites and other folders.");
}

// The dialog is used here by itself, without an open project, so the folder and the names to hide
// come from the test alone.
TEST_F(SiteCommandsTest, ExistingFolderGivenAsProjectPathIsHidden) {
  QDir().mkpath(ToQString(Native("shop/Shop/images")));
  QDir().mkpath(ToQString(Native("shop/Shop/media")));
  TRestoreFoldersForm d;
  // The folder and the names to hide are both set between BeginUpdate and EndUpdate, so they
  // belong to one change and the wait below covers its result.
  d.BeginUpdate();
  d.SetFolder(FromNativePath(Native("shop/Shop/")));
  // Two spellings must come down to a bare folder name: ":\Shop\images\" to "images", and "  css
  // " to "css". Both exist on disk, so without that step they would show up among the rows.
  d.SetExistingFolders({":\\Shop\\images\\", "  css  "});
  d.EndUpdate();
  ASSERT_TRUE(WaitFor([&] { return !d.Searching(); }));
  std::vector<std::string> rows = d.RowNames();
  std::sort(rows.begin(), rows.end());
  // img stays although images is hidden, which again asks for whole names. The count of 4 shows
  // that every row starts out marked.
  EXPECT_EQ(rows, (std::vector<std::string>{"catalog", "home", "img", "media"}));
  EXPECT_EQ(d.GetMarkedFolders().size(), 4u);
}

TEST_F(SiteCommandsTest, InsertFileOnAPageHidesVariantsAndPresentFiles) {
  // Both files lie in the site's folder, and home is selected below: the list for a page is drawn
  // from that folder, with the "_." variant files left out.
  WriteFile(ToQString(Native("shop/Shop/_.fr.qxpa")));
  WriteFile(ToQString(Native("shop/Shop/new.txt")));
  OpenShop();
  Select("Web Shop/home");
  std::vector<std::string> listed;
  // Ticks one file by name and accepts. The list is copied out first, because the checks run after
  // the command has returned.
  commands->RunInsertFile = [&](TInsertFileForm& d) {
    listed = d.ListedNames();
    d.SetChecked("new.txt", true);
    return true;
  };
  commands->InsertFiles();
  EXPECT_TRUE(std::find(listed.begin(), listed.end(), "new.txt") != listed.end());
  EXPECT_TRUE(std::find(listed.begin(), listed.end(), "_.fr.qxpa") == listed.end());
  // Files the site and its pages already hold are not offered again.
  for (const char* present : {"robots.txt", "home.qxpa", "contact.qxpa", "home.css"})
    EXPECT_TRUE(std::find(listed.begin(), listed.end(), present) == listed.end()) << present;
  // The file becomes an item of the selected page, not of the site, so it is looked up among the
  // file items of home.
  EXPECT_NE(Site("Shop")->SubPages().Find("home")->FileItems().Find("new.txt"), nullptr);
  EXPECT_NE(Find("Web Shop/home/new.txt"), nullptr);
  // On a site the variant files are offered.
  Select("Web Shop");
  // Returning false stands for Cancel: here the list alone matters and nothing is to be inserted.
  commands->RunInsertFile = [&](TInsertFileForm& d) {
    listed = d.ListedNames();
    return false;
  };
  commands->InsertFiles();
  EXPECT_TRUE(std::find(listed.begin(), listed.end(), "_.fr.qxpa") != listed.end());
}

// Changing a file item to a name the project already holds must do nothing, while a free name is
// taken over by both the item and its tree node.
TEST_F(SiteCommandsTest, ChangeFileToAPresentNameChangesNothing) {
  WriteFile(ToQString(Native("shop/Shop/other.txt")));
  OpenShop();
  Select("Web Shop/robots.txt");
  // The same pointer is read after both changes, so the test relies on ChangeFile altering the
  // item in place instead of putting a new one in its stead.
  TFileItem* item = commands->GetSelectedFileItem();
  ASSERT_NE(item, nullptr);
  // The list never offers a present name; a choice of one (the list of another
  // moment) leaves the item as it is.
  commands->RunInsertFile = [](TInsertFileForm& d) {
    // The dialog's own list is thrown away and a taken name put in as the single row, so the
    // command itself has to refuse it and cannot lean on the list's filter.
    d.List()->clear();
    d.List()->addItem("home.qxpa");
    d.List()->setCurrentRow(0);
    return true;
  };
  commands->ChangeFile();
  EXPECT_EQ(item->GetName(), "robots.txt");
  // Another name in the folder becomes the item's.
  commands->RunInsertFile = [](TInsertFileForm& d) {
    const std::vector<std::string> names = d.ListedNames();
    for (int i = 0; i < d.List()->count(); ++i)
      if (d.List()->item(i)->text() == "other.txt") d.List()->setCurrentRow(i);
    return true;
  };
  commands->ChangeFile();
  EXPECT_EQ(item->GetName(), "other.txt");
  // The tree shows the name in a node of its own, which must follow the item.
  EXPECT_EQ(FromQString(ex->NodeOf(item)->text(0)), "other.txt");
}

// Bringing copies files from elsewhere into the selected site's folder and never overwrites a file
// of the same name there.
TEST_F(SiteCommandsTest, BringFileCopiesOnlyWhatTheTargetLacks) {
  const QString outside = user.Native("outside");
  WriteFile(outside + "/fresh.txt", "fresh");
  WriteFile(outside + "/robots.txt", "other robots");
  OpenShop();
  Select("Web Shop");
  // Reads the bytes before the command, in a lambda called on the spot so that the file is closed
  // again at once. The copy outside has other text, so an overwrite would show in the comparison
  // below.
  const QByteArray robotsBefore = [&] {
    QFile f(ToQString(Native("shop/Shop/robots.txt")));
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
  }();
  commands->ChooseFilesToBring = [&](std::vector<std::string>& files) {
    // Four choices with four reasons: fresh.txt is new, robots.txt clashes with a file of the
    // target, home.css already lies in the target folder itself, and missing.txt does not exist.
    // The last three must not stop the first from being copied.
    files = {FromNativePath((outside + "/fresh.txt").toStdString()),
             FromNativePath((outside + "/robots.txt").toStdString()), FromNativePath(Native("shop/Shop/home.css")),
             FromNativePath((outside + "/missing.txt").toStdString())};
    return true;
  };
  commands->BringFiles();
  QFile fresh(ToQString(Native("shop/Shop/fresh.txt")));
  ASSERT_TRUE(fresh.open(QIODevice::ReadOnly));
  EXPECT_EQ(fresh.readAll(), "fresh");
  QFile robots(ToQString(Native("shop/Shop/robots.txt")));
  ASSERT_TRUE(robots.open(QIODevice::ReadOnly));
  EXPECT_EQ(robots.readAll(), robotsBefore);
  // Bringing adds no project items.
  EXPECT_EQ(Site("Shop")->FileItems().Find("fresh.txt"), nullptr);
}

// The project root, the site template and a file cannot take files, and all three are refused with
// the same message.
TEST_F(SiteCommandsTest, FileCommandsNeedAContainer) {
  OpenShop();
  for (const char* path : {"", "Web Shop/Site Template", "Web Shop/robots.txt"}) {
    Select(path);
    EXPECT_EQ(DesignerError([&] { commands->InsertFiles(); }),
              "Selected item is not a valid container to insert a file.")
        << path;
  }
}

TEST_F(SiteCommandsTest, RestorePagesBringsBackFilesOfTheFolder) {
  // Three files the project does not list, each for another rule: old.qxpa is a page of the site,
  // _.it.qxpa a variant file in the site's folder, and home/_.fr.qxpa a variant in the folder of
  // the page home.
  WriteFile(ToQString(Native("shop/Shop/old.qxpa")), "<page/>");
  WriteFile(ToQString(Native("shop/Shop/_.it.qxpa")), "<page/>");
  WriteFile(ToQString(Native("shop/Shop/home/_.fr.qxpa")), "<page/>");
  OpenShop();
  Select("Web Shop");
  std::vector<std::string> listed;
  commands->RunInsertPage = [&](TInsertPageForm& d) {
    listed = d.ListedNames();
    d.SetChecked("old.qxpa", true);
    return true;
  };
  commands->RestorePages();
  // The exact list proves two exclusions at once: pages the site already has, such as home and
  // contact, and the variant file _.it.qxpa.
  EXPECT_EQ(listed, (std::vector<std::string>{"old.qxpa"}));
  TEPage* old = Site("Shop")->SubPages().Find("old");
  ASSERT_NE(old, nullptr);
  EXPECT_EQ(old->GetFileName(), ":\\Shop\\old.qxpa");
  EXPECT_NE(Find("Web Shop/old"), nullptr);
  // Variants of a page: only the "_." files of its folder that it lacks.
  Select("Web Shop/home");
  // With home selected the same hook serves the variants, and the names now come from the folder
  // of that page. The de variant that home already has is not offered.
  commands->RunInsertPage = [&](TInsertPageForm& d) {
    listed = d.ListedNames();
    d.SetChecked("_.fr.qxpa", true);
    return true;
  };
  commands->RestorePageVariants();
  EXPECT_EQ(listed, (std::vector<std::string>{"_.fr.qxpa"}));
  // Find gives the page by a more general type, and the variants are reached through TVPage. The
  // && in the next line keeps Alternates from being called when the cast gives null.
  auto* home = dynamic_cast<TVPage*>(Site("Shop")->SubPages().Find("home"));
  ASSERT_TRUE(home && home->Alternates().FindPage("fr"));
  EXPECT_NE(Find("Web Shop/home/fr"), nullptr);
}

// --- the exclude filter ------------------------------------------------------------------------

TEST(ExcludeFilter, Table) {
  // A semicolon separates patterns and a star separates the parts of one. A name is excluded when
  // some pattern has all its parts in the name in their order. For "a*b", "xaxb" has an a at 1 and
  // a b at 3, while in "xbxa" no b follows the a at 3.
  const struct {
    const char* filter;
    const char* name;
    bool excluded;
  } cases[] = {
      {"_.*", "_.de.qxpa", true},
      {"_.*", "home.qxpa", false},
      {"_.*", "x_.y", true},  // "_." anywhere in the name
      {"a*b", "xaxb", true},
      {"a*b", "xbxa", false},  // the parts out of order
      {"a*b", "ab", true},
      {"a*b", "a", false},
      {"*.tmp;_.*", "hi.tmp", true},
      {"*.tmp;_.*", "_.x", true},
      {"*.tmp;_.*", "page.qxpa", false},
      {"", "anything", false},
      {";;", "anything", false},
      {"*", "anything", false},  // a pattern without parts excludes nothing
  };
  for (const auto& c : cases)
    EXPECT_EQ(IsExcludedByFilter(c.name, ParseExcludeFilter(c.filter)), c.excluded) << c.filter << " " << c.name;
  // The parsed form is one list of parts for each pattern. The stars around c leave no empty parts
  // and the last semicolon leaves no empty pattern, so "a*b;*c*;" gives two lists and not three.
  EXPECT_EQ(ParseExcludeFilter("a*b;*c*;"), (TExcludeFilter{{"a", "b"}, {"c"}}));
}

TEST(ExcludeFilter, SlashAndColonAreRefused) {
  for (const char* text : {"a/b", "x:*.qxsi", ":"}) {
    // ADD_FAILURE is reached just when CheckFilterText lets the text through, so a text that is
    // not refused fails the test by name.
    try {
      CheckFilterText(text);
      ADD_FAILURE() << text;
    } catch (const EqxSafeException& e) {
      EXPECT_STREQ(e.what(), "Filters cannot include \"/,:\" charactes.");
    }
  }
  // The setters of both dialogs refuse such a text as well, so a bad filter is stopped there
  // without going through CheckFilterText by hand.
  TInsertPageForm pages;
  EXPECT_THROW(pages.SetExcludeFilter("a/b"), EqxSafeException);
  TDovaruVivaForm sites;
  EXPECT_THROW(sites.SetFileMask("x:*.qxsi"), EqxSafeException);
}

// --- New folder dialog ----------------------------------------------------------------------------

TEST_F(SiteCommandsTest, NewFolderDialogControls) {
  OpenShop();  // the project's server item types fill the list
  TInsertFolderForm d;
  d.PrepareShow();
  // The state with no name yet: OK is off and Cancel is the default button, so Return cannot make
  // a folder without a name.
  EXPECT_TRUE(d.UserDefinedCheck()->isChecked());
  EXPECT_FALSE(d.OkButton()->isEnabled());
  EXPECT_TRUE(d.CancelButton()->isDefault());
  // Blanks alone do not count as a name and leave OK off.
  d.NameEdit()->setText("   ");
  EXPECT_FALSE(d.OkButton()->isEnabled());
  d.show();
  d.NameEdit()->setFocus();
  d.NameEdit()->clear();
  // Typed key by key, so the field can refuse single characters: "?" is dropped and "a?b" arrives
  // as "ab". With a usable name OK is switched on and takes over as the default button.
  QTest::keyClicks(d.NameEdit(), "a?b");
  EXPECT_EQ(d.NameEdit()->text(), "ab");
  EXPECT_TRUE(d.OkButton()->isEnabled());
  EXPECT_TRUE(d.OkButton()->isDefault());
  EXPECT_EQ(d.GetFolderName(), "ab");
  // The checks are exclusive.
  d.ServerItemCheck()->click();
  EXPECT_FALSE(d.UserDefinedCheck()->isChecked());
  EXPECT_TRUE(d.IsServerItemType());
  // Allowing user-defined names alone must also undo a choice made before: the server item type
  // picked above is given up.
  d.SetUserDefinedOnly(true);
  EXPECT_TRUE(d.IsUserDefined());
  EXPECT_FALSE(d.IsServerItemType());
  // A click on a disabled button has no effect in Qt, so the check is enabled first. Clicking it
  // while it is already checked must not clear it, as one of the two has to stay chosen.
  d.UserDefinedCheck()->setEnabled(true);
  d.UserDefinedCheck()->click();
  EXPECT_TRUE(d.UserDefinedCheck()->isChecked());
  d.hide();
}

// --- Restore site ----------------------------------------------------------------------------------

TEST_F(SiteCommandsTest, RestoreSiteListsMissingSitesAndFollowsTheFolder) {
  const QString folder = user.Native("sites");
  WriteFile(folder + "/a.qxsi");
  WriteFile(folder + "/b.qxsi");
  WriteFile(folder + "/c.qxsi");
  WriteFile(folder + "/notes.txt");
  TDovaruVivaForm d;
  // Folder, mask and excluded names are set while the search is suspended, so the first search
  // sees all three together.
  d.SuspendSearch();
  d.SetSearchFolder(FromNativePath(folder.toStdString()));
  d.SetFileMask("*.qxsi");
  d.ExcludedNames() = {"a.qxsi"};
  d.ResumeSearch();
  d.show();
  // Both conditions are needed: before the first search begins, Searching() is false too, and the
  // wait would end with no rows.
  ASSERT_TRUE(WaitFor([&] { return d.Searches() >= 1 && !d.Searching(); }));
  std::vector<std::string> rows = d.RowNames();
  std::sort(rows.begin(), rows.end());
  // Of the four files, a.qxsi is excluded by name and notes.txt does not fit the mask.
  EXPECT_EQ(rows, (std::vector<std::string>{"b.qxsi", "c.qxsi"}));
  // Tick b, focus c; a site file copied in while open shows up, ticks and focus kept.
  for (int i = 0; i < d.Tree()->topLevelItemCount(); ++i) {
    QTreeWidgetItem* row = d.Tree()->topLevelItem(i);
    // Column 1 holds the file name, and the check box sits in column 0.
    if (row->text(1) == "b.qxsi") row->setCheckState(0, Qt::Checked);
    if (row->text(1) == "c.qxsi") d.Tree()->setCurrentItem(row);
  }
  // The count is taken before the copy; taken after it, a quick new search could already be
  // included and the wait would never see the number rise.
  const int before = d.Searches();
  ASSERT_TRUE(QFile::copy(folder + "/b.qxsi", folder + "/d.qxsi"));
  ASSERT_TRUE(WaitFor([&] { return d.Searches() > before && !d.Searching(); }));
  rows = d.RowNames();
  std::sort(rows.begin(), rows.end());
  EXPECT_EQ(rows, (std::vector<std::string>{"b.qxsi", "c.qxsi", "d.qxsi"}));
  // The new row d.qxsi arrives without a tick, and the one tick set by hand is still on b.qxsi.
  EXPECT_EQ(d.GetCheckedNames(), (std::vector<std::string>{"b.qxsi"}));
  ASSERT_NE(d.Tree()->currentItem(), nullptr);
  EXPECT_EQ(d.Tree()->currentItem()->text(1), "c.qxsi");
  d.reject();
}

TEST_F(SiteCommandsTest, RestoreSiteCommandAddsTheChosenSite) {
  // A third site's file beside the project that the project does not list.
  WriteFile(ToQString(Native("shop/Extra.qxsi")),
            "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<site name=\"Extra\" caption=\"Extra Site\">\n</site>\n");
  QDir().mkpath(ToQString(Native("shop/Extra")));
  OpenShop();
  std::vector<std::string> rows;
  // The dialog is not shown in this hook, so StartWatching is called by hand to get the search
  // going.
  commands->RunRestoreSite = [&](TDovaruVivaForm& d) {
    d.StartWatching();
    EXPECT_TRUE(WaitFor([&] { return d.Searches() >= 1 && !d.Searching(); }));
    rows = d.RowNames();
    // Every row is ticked, which restores just the Extra site because it must be the only row: the
    // sites the project already lists are not offered.
    for (int i = 0; i < d.Tree()->topLevelItemCount(); ++i) d.Tree()->topLevelItem(i)->setCheckState(0, Qt::Checked);
    return true;
  };
  commands->RestoreSite();
  EXPECT_EQ(rows, (std::vector<std::string>{"Extra.qxsi"}));
  EXPECT_NE(Site("Extra"), nullptr);
}

}  // namespace
}  // namespace qx::test
