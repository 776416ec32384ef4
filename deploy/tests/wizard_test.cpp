// Wizards: the definition file of a wizard element, the deployment of its
// required items into the local server's ROOT application, and the wizard
// window's callbacks and response, driven through a fake browser.
#include <gtest/gtest.h>

#include <QDateTime>
#include <QFile>
#include <QTest>
#include <ostream>
#include <string>
#include <vector>

#include "deploy/gui/wizardform.h"
#include "deploy/server/wizardfile.h"
#include "deploy/tests/serverfixture.h"
#include "deploy/tests/wizardfakebrowser.h"
#include "foundation/strutils.h"
#include "model/dictionaries.h"

namespace qx {
namespace {

// Lib writes a source file into the test user's library folder, Root names its copy in the local
// server's ROOT application, and MakeOlder moves a file time back so that a test decides which of
// the two is newer.
class WizardTest : public test::ServerTest {
protected:
  // A file of the library folder.
  std::string Lib(const std::string& rel, const std::string& text) {
    const QString native = user.Native(ToQString("lib/" + rel));
    test::WriteNative(native, text);
    return FromNativePath(native.toStdString());
  }
  QString Root(const QString& rel) {
    // The path organizer is shared and is asked for a folder of this project, so the project is
    // set first each time.
    PathOrganizer().SetProject(&project->PathView());
    return ToQString(ToNativePath(PathOrganizer().GetTomcatRootAppDir())) + rel;
  }
  static void MakeOlder(const QString& path, int seconds) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadWrite));
    f.setFileTime(QDateTime::currentDateTime().addSecs(-seconds), QFileDevice::FileModificationTime);
  }
};

// One definition file and what is to be read from it. hasItems tells a file without an item list,
// where RequiredItems is null, from one with a list.
struct DefinitionCase {
  const char* name;
  const char* text;
  const char* pageType;
  const char* width;
  const char* height;
  std::vector<TReqItem> items;
  bool hasItems;
};
// GoogleTest finds this by argument lookup and shows the case name in place of the raw bytes of
// the struct.
void PrintTo(const DefinitionCase& c, std::ostream* os) {
  *os << c.name;
}

class WizardDefinitionTest : public WizardTest, public ::testing::WithParamInterface<DefinitionCase> {};

TEST_P(WizardDefinitionTest, ReadsTypeSizeAndRequiredItems) {
  const DefinitionCase& c = GetParam();
  const std::string file = Lib("Wizards/W.qxel", c.text);
  TWizardDefinitionFile wizard(file);
  // The name starts behind the library folder and keeps the backslash, so lib\Wizards\W.qxel gives
  // \Wizards\W.qxel.
  EXPECT_EQ(wizard.LibraryName(), "\\Wizards\\W.qxel");
  EXPECT_EQ(wizard.PageType(), c.pageType);
  EXPECT_EQ(wizard.WidthText(), c.width);
  EXPECT_EQ(wizard.HeightText(), c.height);
  ASSERT_EQ(wizard.RequiredItems() != nullptr, c.hasItems);
  if (!c.hasItems) return;
  ASSERT_EQ(wizard.RequiredItems()->size(), c.items.size());
  for (size_t i = 0; i < c.items.size(); ++i) {
    EXPECT_EQ((*wizard.RequiredItems())[i].Name, c.items[i].Name);
    EXPECT_EQ((*wizard.RequiredItems())[i].SourcePrefix, c.items[i].SourcePrefix);
    EXPECT_EQ((*wizard.RequiredItems())[i].TargetPrefix, c.items[i].TargetPrefix);
  }
}

// The first case has an item outside the list, which is skipped, and blanks around the two masks,
// which are trimmed; attributes that are absent read as empty. The second shows that the page type
// is taken from another first element too, but the width is not. In the third the check-in call
// turns normal into config. In the last the values in front of the parse error stay.
INSTANTIATE_TEST_SUITE_P(
    Cases, WizardDefinitionTest,
    ::testing::Values(
        DefinitionCase{"wizardElement",
                       "<qx:wizard pagetype=\"normal\" wizard=\"grid\" wwidth=\"600\" wheight=\"450\">"
                       "<item>ignored before the list</item>"
                       "<qx:reqitems><item source-prefix=\"src\" target-prefix=\"/WEB-INF/lib/\"> *.jar|*.xml "
                       "</item><item>helper.js</item></qx:reqitems></qx:wizard>",
                       "normal",
                       "600",
                       "450",
                       {{"*.jar|*.xml", "src", "/WEB-INF/lib/"}, {"helper.js", "", ""}},
                       true},
        DefinitionCase{
            "otherFirstElementHasNoSize", "<panel pagetype=\"normal\" wwidth=\"600\"/>", "normal", "", "", {}, false},
        DefinitionCase{"configCheckMakesAConfigWizard",
                       "<qx:wizard pagetype=\"normal\"><script>%check-in-config-page()</script></qx:wizard>",
                       "config",
                       "",
                       "",
                       {},
                       false},
        DefinitionCase{"brokenFileKeepsWhatWasRead",
                       "<qx:wizard pagetype=\"config\" wwidth=\"7\"><unclosed>",
                       "config",
                       "7",
                       "",
                       {},
                       false}));

TEST_F(WizardTest, AMissingDefinitionLeavesEverythingEmpty) {
  TWizardDefinitionFile wizard(user.Studio("lib/none.qxel"));
  EXPECT_EQ(wizard.PageType(), "");
  EXPECT_EQ(wizard.RequiredItems(), nullptr);
  EXPECT_EQ(wizard.Deploy(), 0);
}

TEST_F(WizardTest, MaskItemsCopyTheirFilesWithSubFoldersAndOnlyWhenChanged) {
  const std::string file = Lib("Wizards/DB/Conn.qxel",
                               "<qx:wizard pagetype=\"normal\"><qx:reqitems>"
                               "<item source-prefix=\"src\" target-prefix=\"/WEB-INF/lib/\">*.jar|*.xml</item>"
                               "</qx:reqitems></qx:wizard>");
  Lib("Wizards/DB/src/driver.jar", "jar bytes");
  Lib("Wizards/DB/src/conf.xml", "<x/>");
  Lib("Wizards/DB/src/readme.txt", "not copied");
  Lib("Wizards/DB/src/more/extra.xml", "<y/>");
  // Sources a minute old are clearly older than the copies made below, which the second Deploy
  // relies on to copy nothing.
  for (const char* rel : {"driver.jar", "conf.xml", "more/extra.xml"})
    MakeOlder(user.Native(QString("lib/Wizards/DB/src/") + rel), 60);

  TWizardDefinitionFile wizard(file);
  EXPECT_EQ(wizard.Deploy(), 12);
  EXPECT_EQ(test::ReadNative(Root("WEB-INF/lib/driver.jar")), "jar bytes");
  EXPECT_EQ(test::ReadNative(Root("WEB-INF/lib/conf.xml")), "<x/>");
  EXPECT_EQ(test::ReadNative(Root("WEB-INF/lib/more/extra.xml")), "<y/>");
  EXPECT_FALSE(QFileInfo::exists(Root("WEB-INF/lib/readme.txt")));
  // The ROOT application's build list knows the copies.
  const std::string list = test::ReadNative(Root("@.pbl"));
  // The list holds names relative to ROOT with backslashes; the semicolon makes sure the name ends
  // there.
  EXPECT_NE(list.find("WEB-INF\\lib\\driver.jar;"), std::string::npos) << list;

  // Unchanged sources copy nothing; a changed one is copied again.
  TWizardDefinitionFile again(file);
  EXPECT_EQ(again.Deploy(), 0);
  Lib("Wizards/DB/src/conf.xml", "<x changed=\"1\"/>");
  // Puts the copy 30 seconds behind the source written just now; without this both could have
  // nearly the same time and the change could be missed.
  MakeOlder(Root("WEB-INF/lib/conf.xml"), 30);
  EXPECT_EQ(TWizardDefinitionFile(file).Deploy(), 1);
  EXPECT_EQ(test::ReadNative(Root("WEB-INF/lib/conf.xml")), "<x changed=\"1\"/>");
}

// The first item has no source prefix and comes from the folder of the wizard file. The prefix of
// the second starts with a backslash, which counts from the library folder:
// lib/cpn/shared/common.xml. The third target climbs out of ROOT with /../../, so it is neither
// copied nor counted, and Deploy returns 2 for three items.
TEST_F(WizardTest, PlainItemsGoToTheirTargetAndNeverLeaveTheApplication) {
  const std::string file = Lib("Wizards/Grid.qxel",
                               "<qx:wizard><qx:reqitems>"
                               "<item target-prefix=\"/js/\">grid.js</item>"
                               "<item source-prefix=\"\\cpn\\shared\" target-prefix=\"/WEB-INF/\">common.xml</item>"
                               "<item target-prefix=\"/../../escape/\">grid.js</item>"
                               "</qx:reqitems></qx:wizard>");
  Lib("Wizards/grid.js", "var grid;");
  Lib("cpn/shared/common.xml", "<common/>");
  MakeOlder(user.Native("lib/Wizards/grid.js"), 60);
  MakeOlder(user.Native("lib/cpn/shared/common.xml"), 60);
  EXPECT_EQ(TWizardDefinitionFile(file).Deploy(), 2);
  EXPECT_EQ(test::ReadNative(Root("js/grid.js")), "var grid;");
  EXPECT_EQ(test::ReadNative(Root("WEB-INF/common.xml")), "<common/>");
  EXPECT_FALSE(QFileInfo::exists(Root("../../escape/grid.js")));
}

TEST_F(WizardTest, LibraryFilesWithADictionaryAreCopiedThroughTheTextIdTranslation) {
  // The English selection of a mapped file strips the markers to their default texts.
  QDir().mkpath(user.Native("qxgen/_steer"));
  QDir().mkpath(user.Native("qxgen/_dict"));
  // Names the file to translate, relative to the library folder; plain.js is not in it.
  test::WriteNative(user.Native("qxgen/_steer/wizards_en.txt"), "Wizards\\grid.js\r\n");
  ASSERT_NE(RecreateDictPool(FromNativePath(user.Native("qxgen").toStdString())), nullptr);
  const std::string file = Lib("Wizards/Grid.qxel",
                               "<qx:wizard><qx:reqitems>"
                               "<item target-prefix=\"/js/\">grid.js</item>"
                               "<item target-prefix=\"/js/\">plain.js</item>"
                               "</qx:reqitems></qx:wizard>");
  Lib("Wizards/grid.js", "var title = '^Grid.Title~:Orders^';");
  // The text is the same as in grid.js, so only the entry in the steering file can explain the
  // different results.
  Lib("Wizards/plain.js", "var title = '^Grid.Title~:Orders^';");
  MakeOlder(user.Native("lib/Wizards/grid.js"), 60);
  MakeOlder(user.Native("lib/Wizards/plain.js"), 60);
  EXPECT_EQ(TWizardDefinitionFile(file).Deploy(), 2);
  // The pool is global, so it is released before the last checks; a failed expectation above does
  // not end the test and so cannot skip this.
  FreeDictPool();
  // Of the marker only the text behind ~: is left, and the translated file gets a line end that
  // the source did not have.
  EXPECT_EQ(test::ReadNative(Root("js/grid.js")), "var title = 'Orders';\r\n");
  // A file the dictionaries do not name is copied as it is.
  EXPECT_EQ(test::ReadNative(Root("js/plain.js")), "var title = '^Grid.Title~:Orders^';");
}

// --- the wizard window ---------------------------------------------------------------------------------------

struct ResponseCase {
  const char* name;
  const char* html;
  bool ok;
  TWizardResponse expected;
};
void PrintTo(const ResponseCase& c, std::ostream* os) {
  *os << c.name;
}

class WizardResponseTest : public ::testing::TestWithParam<ResponseCase> {};

TEST_P(WizardResponseTest, ReadsTextCommandAndElementName) {
  TWizardResponse r;
  ASSERT_EQ(ParseWizardResponse(GetParam().html, r), GetParam().ok);
  if (!GetParam().ok) return;
  EXPECT_EQ(r.text, GetParam().expected.text);
  EXPECT_EQ(r.command, GetParam().expected.command);
  EXPECT_EQ(r.elementName, GetParam().expected.elementName);
}

// Blanks and line ends around the text are cut. Without an end tag the text runs to the end of the
// input. Element and attribute names are found in lower case too, while the value Grid1 keeps its
// capital. A body with no response element gives false.
INSTANTIATE_TEST_SUITE_P(
    Cases, WizardResponseTest,
    ::testing::Values(
        ResponseCase{"full",
                     "<qx:wizardResponse command=\"insert\" elmName=\"e1\">  <panel/> \r\n</qx:wizardResponse>",
                     true,
                     {"<panel/>", "insert", "e1"}},
        ResponseCase{"noEndTag", "<qx:wizardResponse> text to the end ", true, {"text to the end", "", ""}},
        // As a browser serializes an HTML body: names in lower case, values as written.
        ResponseCase{"lowerCaseNames",
                     "<qx:wizardresponse command=\"insert\" elmname=\"Grid1\"><b>x</b></qx:wizardresponse>",
                     true,
                     {"<b>x</b>", "insert", "Grid1"}},
        ResponseCase{"otherBody", "<p>no</p>", false, {}}));

TEST(WizardTitleTest, ValuesUpToTheNextQuote) {
  EXPECT_EQ(TitleValue("Grid wwidth=\"640\" wtitle=\"Grid Wizard\"", "wwidth"), "640");
  EXPECT_EQ(TitleValue("Grid wwidth=\"640\" wtitle=\"Grid Wizard\"", "wtitle"), "Grid Wizard");
  EXPECT_EQ(TitleValue("Grid", "wheight"), "");
}

// The callbacks and the browser factory are global. This fixture restores the callbacks after each
// test, and its factory member is in place before a test makes its form and is taken down with the
// fixture.
class WizardFormTest : public WizardTest {
protected:
  void SetUp() override {
    WizardTest::SetUp();
    saved = WizardCallbacks();
  }
  void TearDown() override {
    SetWizardCallbacks(saved);
    WizardTest::TearDown();
  }
  // The cast holds because the installed factory makes only FakeBrowser objects. The reference is
  // good only while the form lives.
  test::FakeBrowser& Browser(TWizardForm& form) { return *static_cast<test::FakeBrowser*>(form.Browser()); }

  test::FakeBrowserFactory browsers;
  TWizardCallbacks saved;
};

// A page calls the studio through javascript addresses. The form answers by adding $$$ and the
// result to the document title, and the navigation hook returns false, so the browser does not go
// there. The callbacks below record their arguments in calls.
TEST_F(WizardFormTest, CallbacksAreCancelledAndAnsweredInTheTitle) {
  std::vector<std::string> calls;
  TWizardCallbacks hooks;
  hooks.EditColor = [&calls](const std::string& color, std::string& chosen) {
    calls.push_back("color " + color);
    // Returned unchanged, so the capitals in FF0000 below come from the form.
    chosen = color;
    return true;
  };
  hooks.PickDataSource = [&calls](const std::string& source, const std::string& caption, const std::string& value,
                                  std::string& chosen) {
    calls.push_back("lookup " + source + "|" + caption + "|" + value);
    chosen = "picked";
    return true;
  };
  hooks.ShellOpen = [&calls](const std::string& path) { calls.push_back("shell " + path); };
  hooks.DownloadJar = [&calls](const std::string& id, QWidget*) { calls.push_back("jar " + id); };
  SetWizardCallbacks(hooks);

  TWizardForm form;
  test::FakeBrowser& b = Browser(form);
  b.TitleText = "T";
  EXPECT_FALSE(b.OnBeforeNavigate("javascript:qxstudio.color$$ff0000"));
  EXPECT_EQ(b.TitleText, "T$$$FF0000");
  // Without a palette the answer is the argument as it came.
  EXPECT_FALSE(b.OnBeforeNavigate("javascript:qxstudio.colorpalette$$00ff00"));
  EXPECT_EQ(b.TitleText, "T$$$FF0000$$$00ff00");
  // In Tables@@db.tables$$old the caption is in front of @@, the source behind it, and the old
  // value behind $$.
  EXPECT_FALSE(b.OnBeforeNavigate("javascript:qxstudio.lookup$$Tables@@db.tables$$old"));
  EXPECT_EQ(b.TitleText, "T$$$FF0000$$$00ff00$$$picked");
  EXPECT_FALSE(b.OnBeforeNavigate("javascript:qxstudio.resolve$$plain%20text"));
  EXPECT_TRUE(EndsWithText(FromQString(b.TitleText), "$$$plain text"));
  EXPECT_FALSE(b.OnBeforeNavigate("javascript:qxstudio.shellopen$$$lib/cpn"));
  EXPECT_FALSE(b.OnBeforeNavigate("javascript:qxstudio.jardownload$$derby"));
  // The relative path lib/cpn reaches the callback completed with the test user's studio folder.
  EXPECT_EQ(calls, (std::vector<std::string>{"color ff0000", "lookup db.tables|Tables|old",
                                             "shell " + user.Native("lib").toStdString() + "/cpn", "jar derby"}));
  EXPECT_FALSE(b.OnBeforeNavigate("javascript:history.go(-1)"));
  EXPECT_TRUE(b.OnBeforeNavigate("http://127.0.0.1:1/next.doms"));
}

TEST_F(WizardFormTest, AResponseBodyEndsTheWizardWithItsResults) {
  TWizardForm form;
  form.SetCurrentUrl("http://127.0.0.1:1/StartWizard.doms?wizardName=x");
  test::FakeBrowser& b = Browser(form);
  // Load runs the form's hooks as a browser would. The title of the first page sets size and
  // caption, and with no response in the body the wizard goes on.
  ASSERT_TRUE(b.Load("http://127.0.0.1:1/StartWizard.doms?wizardName=x",
                     "Grid wwidth=\"640\" wheight=\"480\" wtitle=\"Grid Wizard\"", "<p>step one</p>"));
  EXPECT_EQ(form.width(), 640);
  EXPECT_EQ(form.height(), 480);
  EXPECT_EQ(form.windowTitle(), "Grid Wizard");
  EXPECT_EQ(form.result(), 0);
  // The response is trimmed to the panel element and accepts the dialog; command and elmName end
  // up in the two result texts.
  ASSERT_TRUE(b.Load("http://127.0.0.1:1/done.doms", "",
                     "<qx:wizardResponse command=\"insert\" elmName=\"e1\"> <panel name=\"e1\"/> "
                     "</qx:wizardResponse>"));
  EXPECT_EQ(form.result(), QDialog::Accepted);
  EXPECT_EQ(form.ResultXml(), "<panel name=\"e1\"/>");
  EXPECT_EQ(form.ResultText1(), "insert");
  EXPECT_EQ(form.ResultText2(), "e1");
}

TEST_F(WizardFormTest, CloseWindowAndAFailedDownloadCancel) {
  {
    TWizardForm form;
    EXPECT_FALSE(Browser(form).OnBeforeNavigate("http://127.0.0.1:1/close.window"));
    EXPECT_EQ(form.result(), QDialog::Rejected);
    EXPECT_EQ(form.ResultXml(), "");
  }
  TWizardForm form;
  // A new dialog already has the result 0, the value of Rejected; -1 makes a later cancel visible.
  form.setResult(-1);
  test::FakeBrowser& b = Browser(form);
  b.HasDoc = false;
  b.OnDownloadComplete();  // the first download may come without a document
  EXPECT_EQ(form.result(), -1);
  // The second download that ends without a document counts as a failure.
  b.OnDownloadComplete();
  EXPECT_EQ(form.result(), QDialog::Rejected);
}

TEST_F(WizardFormTest, APageTheHelperApplicationDoesNotHaveIsSaidSo) {
  TWizardForm form;
  form.setResult(-1);
  test::FakeBrowser& b = Browser(form);
  b.Status = 404;
  ASSERT_TRUE(b.Load("http://127.0.0.1:1/StartWizard.doms?wizardName=x", "HTTP Status 404", "<h1>Not Found</h1>"));
  EXPECT_FALSE(form.Notice()->isHidden());
  EXPECT_TRUE(form.Browser()->Widget()->isHidden());
  // The address is shown without its query, so ?wizardName=x is cut off.
  EXPECT_EQ(form.Notice()->text().toStdString(),
            std::string(kWizardPageMissing) + "\n\nhttp://127.0.0.1:1/StartWizard.doms");
  EXPECT_EQ(form.result(), -1) << "the window stays for the user to read";
  // The next time it opens, the browser is back.
  b.Status = 200;
  form.show();
  EXPECT_TRUE(form.Notice()->isHidden());
  EXPECT_FALSE(form.Browser()->Widget()->isHidden());
  form.hide();
}

TEST_F(WizardFormTest, SizeTextsThatAreNoNumbersTakeTheDefaults) {
  TWizardForm form;
  // Neither the word nor the empty text is a number, so the width becomes 500 and the height 400.
  form.SetWizardWidth("wide");
  form.SetWizardHeight("");
  EXPECT_EQ(form.width(), 500);
  EXPECT_EQ(form.height(), 400);
  EXPECT_EQ(form.minimumHeight(), 200);
}

TEST_F(WizardFormTest, TheDelayedAddressIsShownWhenTheTimerFires) {
  TWizardForm form;
  form.SetCurrentUrl("http://127.0.0.1:1/WaitForDeploy.htm");
  form.SetDelay(50);
  form.SetDelayedUrl("http://127.0.0.1:1/StartWizard.doms");
  form.show();
  test::FakeBrowser& b = Browser(form);
  ASSERT_FALSE(b.Navigated.isEmpty());
  EXPECT_EQ(b.Navigated.front(), "http://127.0.0.1:1/WaitForDeploy.htm");
  // qWaitFor runs the event loop, without which the timer could not fire; it gives up after 3
  // seconds.
  ASSERT_TRUE(QTest::qWaitFor([&] { return b.Navigated.size() == 2; }, 3000));
  EXPECT_EQ(b.Navigated.back(), "http://127.0.0.1:1/StartWizard.doms");
  form.hide();
}

}  // namespace
}  // namespace qx
