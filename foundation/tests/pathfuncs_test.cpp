/*
 * Checks the path functions in three groups: plain text rewriting, which runs without a fixture;
 * resolving of project and library notation, which needs a bound organizer; and folders and dates
 * on disk, done below a temporary user's folder. Most tests walk a table of inputs and expected
 * results and print the input when a row fails. The resolver tests share a fixture that writes the
 * library folder to the settings before it makes the organizer and binds the project. The
 * sub-application and the current-site hook live outside that fixture, so the test that sets them
 * also resets them.
 */
#include "foundation/pathfuncs.h"

#include <gtest/gtest.h>

#include <QDateTime>
#include <QDir>
#include <QFileInfo>

#include "foundation/buildstate.h"
#include "foundation/eventlog.h"
#include "foundation/exceptions.h"
#include "foundation/nativepath.h"
#include "foundation/strutils.h"
#include "foundation/tests/pathfakes.h"

namespace qx {
namespace {

using test::PathsTest;

// One row of a table: the text given to a function and the exact text expected back. Several tests
// share it, and the input doubles as the failure message.
struct TextCase {
  std::string in;
  std::string out;
};

// A ".." takes away the folder before it, but text that would climb above its own start comes back
// whole: "a\..\..\b" is unchanged, not shortened to "..\b". A drive path stops at its root
// instead, so "Z:\a\..\..\x" gives "Z:\x". Outer blanks are trimmed, and a path that starts with a
// slash is left alone.
TEST(PathText, NormalizePath) {
  const TextCase cases[] = {
      {":\\a\\..\\b.gif", ":\\b.gif"},
      {"\\cpn\\x\\..\\y.qxel", "\\cpn\\y.qxel"},
      {"\\CPN\\x\\..\\y.qxel", "\\cpn\\y.qxel"},
      {"\\sys\\a\\.\\b\\..\\c.xml", "\\sys\\a\\c.xml"},
      {"\\cpn\\..\\x.qxel", "\\cpn\\..\\x.qxel"},  // would leave the component library
      {"\\a\\..\\b", "\\b"},
      {"a\\..\\..\\b", "a\\..\\..\\b"},  // climbs above its start
      {"a\\b\\..\\c", "a\\c"},
      {"a\\.\\b", "a\\b"},
      {"..\\x", "..\\x"},
      {".\\x", ".\\x"},
      {"/a/../b", "/a/../b"},
      {".", "."},
      {"", ""},
      {"  :\\a\\..\\b  ", ":\\b"},
      {":\\x", ":\\x"},
      {":\\", ":\\"},
      {":\\..", ":\\.."},
      {":\\a\\..\\b$vof(x\\..\\y)", ":\\b$vof(x\\..\\y)"},  // the macro tail stays as it is
      {"a\\..\\b$xsl(..)", "b$xsl(..)"},
      {"http://host/a/../b.html", "http://host/b.html"},
      {"http://host/a%20b/../c.html", "http://host/c.html"},
      {"http:\\\\host\\a\\..\\b", "http:\\\\host\\b"},
      {"Z:\\a\\.\\b\\..\\c", "Z:\\a\\c"},
      {"Z:\\a\\..\\..\\x", "Z:\\x"},
      {"Z:/a/b/../c/", "Z:\\a\\c\\"},
      {"Z:\\a\\\\b", "Z:\\a\\b"},
      {"\\\\srv\\share\\a\\..\\b", "\\\\srv\\share\\b"},
      {"plain.gif", "plain.gif"},
  };
  for (const TextCase& c : cases) EXPECT_EQ(NormalizePath(c.in), c.out) << c.in;
  // Project notation is not taken as relative to the current folder, so the result is the
  // normalised notation and no drive is put in front.
  EXPECT_EQ(ExpandFromCurrentDir(":\\a\\..\\b"), ":\\b");
}

// Both conversions run on the same input and differ just where the path is absolute. Z: is the
// pseudo drive for the native root and disappears from a file URL, while C: has no native place
// and is kept as a drive letter.
TEST(PathText, UrlConversions) {
  struct Case {
    std::string path, url, fileUrl;
  };
  // A blank becomes %20 unless the text holds a macro, and text in quotes or angle brackets keeps
  // its backslashes. In "x<a\b>\c" the separator after the bracket is turned and the one inside is
  // not.
  const Case cases[] = {
      {"a\\b c\\d.gif", "a/b%20c/d.gif", "a/b%20c/d.gif"},
      {"\\cpn\\x.gif", "/cpn/x.gif", "/cpn/x.gif"},
      {"Z:\\home\\me\\a b.png", "Z:/home/me/a%20b.png", "file:///home/me/a%20b.png"},
      {"C:\\x\\y.png", "C:/x/y.png", "file:///C:/x/y.png"},
      {"\\\\srv\\share\\f.txt", "//srv/share/f.txt", "file://srv/share/f.txt"},
      {"a\\$vof('x\\y') b", "a/$vof('x\\y') b", "a/$vof('x\\y') b"},  // quotes protect, a macro keeps blanks
      {"x<a\\b>\\c", "x<a\\b>/c", "x<a\\b>/c"},
      {"no-separators here", "no-separators%20here", "no-separators%20here"},
      {"Z:\\site\\", "Z:/site", "file:///site"},  // a trailing separator gives no empty item
      {"Z:\\", "Z:", "file:///"},
      {"", "", ""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(PathToUrl(c.path), c.url) << c.path;
    EXPECT_EQ(PathToFileUrl(c.path), c.fileUrl) << c.path;
  }
  // The way back does two things at once: it turns the slashes and decodes %20 to a blank. The two
  // functions below it swap separators without any decoding, and the first of them respects
  // quotes.
  EXPECT_EQ(UrlToPath("/a/b%20c/d"), "\\a\\b c\\d");
  EXPECT_EQ(SlashesForBackslashes("a\\'b\\c'"), "a/'b/c'");
  EXPECT_EQ(BackslashesForSlashes("a/b/"), "a\\b\\");
}

TEST(PathText, NamesAndParts) {
  // A blank inside a name is allowed, but one at either end is refused, as are separators,
  // wildcards, quotes and brackets. Letters outside ASCII are valid.
  const std::pair<std::string, bool> names[] = {
      {"page.qxpa", true}, {"Grüße", true},  {"", false},     {"   ", false}, {" a", false},
      {"a ", false},       {"a/b", false},   {"a\\b", false}, {"a:b", false}, {"a*", false},
      {"a?", false},       {"\"a\"", false}, {"<a>", false},  {"a|b", false}, {"a b", true},
  };
  for (const auto& [name, valid] : names) EXPECT_EQ(IsValidPathName(name), valid) << name;

  EXPECT_EQ(ExtractFilePath(":\\Site1\\home.qxpa"), ":\\Site1\\");
  EXPECT_EQ(ExtractFileName("Z:\\a\\b.tar.gz"), "b.tar.gz");
  // The dot belongs to the folder "a.d", not to the file "b", so there is no extension. A search
  // for the last dot in the whole text would wrongly give ".d\b".
  EXPECT_EQ(ExtractFileExt("Z:\\a.d\\b"), "");
  EXPECT_EQ(ExtractFileTitle("\\cpn\\forms\\button.qxel"), "button");
  EXPECT_EQ(PathAppendBackslash(""), "");
  EXPECT_EQ(PathAppendBackslash("a"), "a\\");
  // One backslash is taken off, not all of them: of the two at the end, one stays.
  EXPECT_EQ(PathStripBackslash("a\\\\"), "a\\");
  EXPECT_TRUE(SamePathText("Z:\\A\\b", "z:\\a\\B"));
  // Folders are compared without regard to case, so "Site1" and "site1" are the same folder and
  // one step up from "a" is enough.
  EXPECT_EQ(ExtractRelativePath(":\\Site1\\a\\page.qxpa", ":\\site1\\img\\x.gif"), "..\\img\\x.gif");
  EXPECT_EQ(ExtractRelativePath("Z:\\a\\b\\", "Z:\\a\\b\\c\\d.txt"), "c\\d.txt");
  // Between two drives there is no relative path, so the target comes back whole.
  EXPECT_EQ(ExtractRelativePath("Z:\\a\\f.txt", "C:\\a\\g.txt"), "C:\\a\\g.txt");
}

// Resolvers against a bound project in Z:\...\home\work\shop\ and a library from main.ini.
class Resolvers : public PathsTest {
protected:
  // The base class goes first because it makes the temporary user and points the install folder at
  // it. The library must be in the settings before Fresh(), since an organizer reads them when it
  // is made and later just on a reload.
  void SetUp() override {
    PathsTest::SetUp();
    ASSERT_TRUE(WriteIniString("Paths", "Library", user.Studio("lib")));
    Fresh().SetProject(&project);
    lib = user.Studio("lib") + "\\";
  }
  // Library folder in studio form with its closing backslash, so that tests can append "cpn\..."
  // directly.
  std::string lib;
};

// Runs the call and returns the message of the E it throws. With no exception the marker text
// comes back, so the comparison fails with a readable value; an exception of another type passes
// through and fails the test.
template <class E, class F>
std::string MessageOf(F&& f) {
  try {
    f();
  } catch (const E& e) {
    return e.Message();
  }
  return "<no exception>";
}

// The second argument chooses strictness: with true a path that is not in notation raises, with
// false it is returned as it came. A leading ":\" stands for the project folder and a leading "\"
// for the library folder.
TEST_F(Resolvers, ProjectAndLibraryNotation) {
  EXPECT_EQ(ResolveProjectPath(":\\Site1\\a.qxpa", true), Prj() + "Site1\\a.qxpa");
  EXPECT_EQ(ResolveProjectPath("\\cpn\\b.qxel", true), lib + "cpn\\b.qxel");
  EXPECT_EQ(ResolveProjectPath("", false), "");
  EXPECT_EQ(ResolveProjectPath("Z:\\abs\\x", false), "Z:\\abs\\x");
  // A colon without a backslash after it is not project notation, so the lenient call hands it
  // back.
  EXPECT_EQ(ResolveProjectPath(":x", false), ":x");
  EXPECT_EQ(ResolveProjectPath(":\\a\\..\\b", false), Prj() + "a\\..\\b");  // not normalised

  // The prefix of the message tells which check refused the path. Blank text and text starting
  // with a colon end in ValidatePRJ; other text, such as a drive path, ends in ValidateLIB.
  EXPECT_EQ(MessageOf<EOMInternalError>([] { ResolveProjectPath("", true); }),
            "ValidatePRJ: Blank file or directory name");
  EXPECT_EQ(MessageOf<EOMInternalError>([] { ResolveProjectPath(":x", true); }),
            "ValidatePRJ: Invalid project file or directory name");
  EXPECT_EQ(MessageOf<EOMInternalError>([] { ResolveProjectPath("Z:\\abs", true); }),
            "ValidateLIB: Invalid library file or directory name");
  // The internal error is also written to the event log. This looks at the last entry, so it has
  // to follow the failing call directly, before anything else can log.
  EXPECT_EQ(GetEventHandler()->GetItem(GetEventHandler()->Count() - 1)->Text(),
            "Internal error: ValidateLIB: Invalid library file or directory name");

  // Unlike ResolveProjectPath above, these two normalise as well: ":\a\..\b.gif" loses "a\.."
  // before the project folder is put in front.
  EXPECT_EQ(ResolveProjectNotation(":\\a\\..\\b.gif", true), Prj() + "b.gif");
  EXPECT_EQ(ResolveLibraryNotation("\\cpn\\x\\..\\y.qxel", true), lib + "cpn\\y.qxel");
  EXPECT_EQ(ResolveLibraryNotation("x", false), "x");
  EXPECT_THROW(ResolveProjectNotation("\\x", true), EOMInternalError);

  const TextCase notation[] = {
      {"/web/a.html", "/web/a.html"},
      {":\\a.gif", Prj() + "a.gif"},
      {"\\sys\\a.xml", lib + "sys\\a.xml"},
      {"rel\\a.gif", "???"},
      {"", "???"},
  };
  for (const TextCase& c : notation) EXPECT_EQ(ResolveNotationPath(c.in, true), c.out) << c.in;
  EXPECT_EQ(ResolveNotationPath("rel\\a.gif", false), "rel\\a.gif");

  // The file name of the referrer is dropped and the link is joined to its folder:
  // "\cpn\forms\f.qxel" with "..\b.gif" leads to "\cpn\b.gif", which is then resolved below the
  // library.
  EXPECT_EQ(ResolveNotationPathFrom(":\\Site1\\pages\\a.qxpa", "img\\x.gif", true), Prj() + "Site1\\pages\\img\\x.gif");
  EXPECT_EQ(ResolveNotationPathFrom("\\cpn\\forms\\f.qxel", "..\\b.gif", true), lib + "cpn\\b.gif");
  EXPECT_EQ(ResolveNotationPathFrom("Z:\\x\\a.qxpa", "img\\x.gif", true), "???");
  EXPECT_EQ(ResolveNotationPathFrom("Z:\\x\\a.qxpa", "img\\x.gif", false), "img\\x.gif");
}

TEST_F(Resolvers, ReferrersAndRelativePaths) {
  // Relative links are joined to the referrer's folder ":\Site1\" and normalised. Links that are
  // already in notation or absolute ignore the referrer, and blanks around them are trimmed.
  const TextCase against[] = {
      {"img\\a.gif", ":\\Site1\\img\\a.gif"},
      {"..\\b.gif", ":\\b.gif"},
      {"  \\cpn\\x.gif  ", "\\cpn\\x.gif"},
      {"Z:\\abs.gif", "Z:\\abs.gif"},
      {"   ", ""},
  };
  for (const TextCase& c : against) EXPECT_EQ(ResolveAgainstReferrer(":\\Site1\\home.qxpa", c.in), c.out) << c.in;
  EXPECT_EQ(ResolveAgainstReferrer("/shop/a/page.html", "x.gif"), "/shop/a/x.gif");
  // The message names the referrer, not the link, and shows it in native form, without the pseudo
  // drive.
  EXPECT_EQ(MessageOf<EOMUserError>([] { ResolveAgainstReferrer("Z:\\a\\page.qxpa", "x.gif"); }),
            "File name \"/a/page.qxpa\" is not relative.");

  // The reverse of resolving: the project or library folder is cut off and the notation prefix
  // takes its place. The match ignores case, as the lower-cased project folder shows.
  EXPECT_EQ(ToNotationPath(Prj() + "Site1\\a.gif", true), ":\\Site1\\a.gif");
  EXPECT_EQ(ToNotationPath(LowerCase(Prj()) + "x.gif", true), ":\\x.gif");
  EXPECT_EQ(ToNotationPath(lib + "cpn\\b.qxel", true), "\\cpn\\b.qxel");
  // For a path outside both folders the flag decides: lenient returns it unchanged, strict raises
  // an error for the user.
  EXPECT_EQ(ToNotationPath("Z:\\elsewhere\\c.gif", false), "Z:\\elsewhere\\c.gif");
  EXPECT_EQ(MessageOf<EOMUserError>([] { ToNotationPath("Z:\\elsewhere\\c.gif", true); }),
            "File name \"/elsewhere/c.gif\" invalid. It is outside of the project or library paths");
  EXPECT_EQ(ToNotationPath("rel.gif", false), "rel.gif");
  EXPECT_EQ(MessageOf<EOMUserError>([] { ToNotationPath("rel.gif", true); }), "File name \"rel.gif\" is not relative.");
  EXPECT_THROW(ToNotationPath("", true), EOMUserError);

  // With no referrer the result is plain notation. With one, a target in the project becomes
  // relative to the referrer's folder, while library and web targets keep their full form.
  EXPECT_EQ(ToRelativePathFrom("", Prj() + "a.gif", true), ":\\a.gif");
  EXPECT_EQ(ToRelativePathFrom(":\\Site1\\pages\\a.qxpa", Prj() + "Site1\\img\\x.gif", true), "..\\img\\x.gif");
  EXPECT_EQ(ToRelativePathFrom(":\\Site1\\a.qxpa", lib + "cpn\\x.gif", true), "\\cpn\\x.gif");
  EXPECT_EQ(ToRelativePathFrom(":\\Site1\\a.qxpa", "/web/x.gif", true), "/web/x.gif");
  // A target outside the project and the library raises here even with the lenient flag, unlike in
  // ToNotationPath.
  EXPECT_THROW(ToRelativePathFrom(":\\a.qxpa", "Z:\\elsewhere\\x", false), EOMUserError);
}

TEST_F(Resolvers, NativePathsRoundTripThroughThePseudoDrive) {
  // The files must really exist, because the second half of the test asks the disk for them. The
  // blank in the name shows that it survives the round trip and becomes %20 in the URL alone.
  Touch("home/work/shop/Site1/img/a b.gif");
  Touch("lib/cpn/forms/button.qxel");
  const std::string native = user.Native("home/work/shop/Site1/img/a b.gif").toStdString();
  const std::string stored = ToNotationPath(FromNativePath(native), true);
  EXPECT_EQ(stored, ":\\Site1\\img\\a b.gif");
  EXPECT_EQ(ToNativePath(ResolveNotationPath(stored, true)), native);
  EXPECT_EQ(PathToFileUrl(ResolveNotationPath(stored, true)),
            "file://" + user.Native("home/work/shop/Site1/img/a%20b.gif").toStdString());

  EXPECT_TRUE(ProjectOrLibraryFileExists(stored));
  EXPECT_TRUE(ProjectOrLibraryFileExists("\\cpn\\forms\\button.qxel"));
  EXPECT_FALSE(ProjectOrLibraryFileExists(":\\Site1\\img\\missing.gif"));
  EXPECT_FALSE(ProjectOrLibraryFileExists("rel.gif"));
  // Malformed notation raises, whereas a plain relative name, as in the line above, just answers
  // false.
  EXPECT_THROW(ProjectOrLibraryFileExists(":x"), EOMInternalError);
  EXPECT_TRUE(RelativeFileExists(":\\Site1\\home.qxpa", "img\\a b.gif"));
  // A library path does not depend on the referrer, so a referrer outside the project does no
  // harm. The relative name in the next check cannot be resolved from there and counts as missing.
  EXPECT_TRUE(RelativeFileExists("Z:\\x\\y.qxpa", "\\cpn\\forms\\button.qxel"));
  EXPECT_FALSE(RelativeFileExists("Z:\\x\\y.qxpa", "img\\a b.gif"));
}

// What a person reads: the native path a file manager takes, typed back in either form.
TEST_F(Resolvers, ShownPathsAreNative) {
  const std::string prj = user.Native("home/work/shop").toStdString() + "/";
  const std::string library = user.Native("lib").toStdString() + "/";
  // Notation is resolved through the bound project and library; other text, such as relative paths
  // and macros, just has its separators turned.
  const TextCase cases[] = {
      {"Z:\\home\\me\\a.png", "/home/me/a.png"},
      {"Z:\\", "/"},
      {":\\Shop\\contact.qxpa", prj + "Shop/contact.qxpa"},
      {":\\Shop\\home", prj + "Shop/home"},
      {":\\", prj},
      {"\\cpn\\forms\\button.qxel", library + "cpn/forms/button.qxel"},
      {"\\\\server\\share\\x", "//server/share/x"},
      {"/shop/home.html", "/shop/home.html"},
      {"Shop\\img\\logo.png", "Shop/img/logo.png"},
      {"{PRJ_DIR}\\publish", "{PRJ_DIR}/publish"},
      {"", ""},
  };
  for (const TextCase& c : cases) {
    EXPECT_EQ(ToDisplayPath(c.in), c.out) << c.in;
    // Showing a path that is already in shown form must leave it alone, so callers may convert
    // twice without harm.
    EXPECT_EQ(ToDisplayPath(c.out), c.out) << "shown twice: " << c.in;
  }
  EXPECT_EQ(FromDisplayPath("/home/me/a.png"), "Z:\\home\\me\\a.png");
  EXPECT_EQ(FromDisplayPath("Z:\\home\\me\\a.png"), "Z:\\home\\me\\a.png");
  // The trip through the shown form does not return to notation: what comes back is the absolute
  // path on the pseudo drive.
  EXPECT_EQ(FromDisplayPath(ToDisplayPath(":\\Shop\\home.qxpa")), Prj() + "Shop\\home.qxpa");

  // Without a bound project (and before the organizer exists) a notation stays one.
  Fresh().SetProject(nullptr);
  EXPECT_EQ(ToDisplayPath(":\\Shop\\home"), ":\\Shop\\home");
  SetPathOrganizer(nullptr);
  EXPECT_EQ(ToDisplayPath("\\cpn\\x.qxel"), "\\cpn\\x.qxel");
  EXPECT_EQ(ToDisplayPath("Z:\\tmp\\x"), "/tmp/x");
  // Showing paths must not bring the organizer into being as a side effect, so after the calls
  // above there is still none.
  EXPECT_FALSE(PathOrganizerExists());
}

TEST_F(Resolvers, ResolveAgainstBaseNeverChangesTheCurrentFolder) {
  // The base is looked up on disk, so the file has to be there: a base that is a file stands for
  // its folder, while an existing folder stands for itself.
  Touch("home/work/shop/Site1/home.qxpa");
  const QString cwd = QDir::currentPath();
  const std::string site = Prj() + "Site1";
  EXPECT_EQ(ResolveAgainstBase(site + "\\home.qxpa", "img\\a.gif"), site + "\\img\\a.gif");
  EXPECT_EQ(ResolveAgainstBase(site, "..\\x.gif"), Prj() + "x.gif");
  // A single leading backslash is taken as below the base here, not as library notation.
  EXPECT_EQ(ResolveAgainstBase(site, "\\x.gif"), site + "\\x.gif");
  EXPECT_EQ(ResolveAgainstBase(site, "Z:\\abs.gif"), "Z:\\abs.gif");
  EXPECT_EQ(ResolveAgainstBase(site, "  "), "  ");
  EXPECT_EQ(QDir::currentPath(), cwd);
  // A base in notation or a missing folder is joined as text.
  EXPECT_EQ(ResolveAgainstBase(":\\Site1\\home.qxpa", "img\\..\\a.gif"), ":\\Site1\\a.gif");
  EXPECT_EQ(ResolveAgainstBase(":\\Site1\\home.qxpa", ":\\Site1\\a.gif"), ":\\Site1\\a.gif");
  // With nothing on disk to look at, the last part of the base is dropped as if it were a file
  // name.
  EXPECT_EQ(ResolveAgainstBase("Z:\\missing\\f.txt", "a.gif"), "Z:\\missing\\a.gif");
}

TEST_F(Resolvers, WebPaths) {
  // Each row holds the path, the expected result and the site name to look for. The site's folder
  // is found deeper down too: for "Site01", ":\old\Site01\a.gif" gives "a.gif". If the site is not
  // in the path, just the ":\" is cut off.
  const std::pair<TextCase, std::string> sitePaths[] = {
      {{":\\Site1\\home.html", "home.html"}, "Site1"},
      {{":\\Site1\\img\\a.gif", "Site1\\img\\a.gif"}, "Other"},
      {{":\\plib\\a.gif", "plib\\a.gif"}, "plib"},
      {{":\\Site1\\..\\..\\x\\y", "..\\..\\x\\y"}, "Other"},
      {{":\\old\\Site01\\a.gif", "a.gif"}, "Site01"},
      {{":\\file.gif", ":\\file.gif"}, "Site1"},
      {{"\\cpn\\a.gif", "a.gif"}, "cpn"},
  };
  for (const auto& [c, site] : sitePaths) EXPECT_EQ(SitePathOf(c.in, site), c.out) << c.in;
  EXPECT_EQ(SiteOfProjectPath(":\\Shop\\a\\b.gif"), "Shop");
  EXPECT_EQ(SiteOfProjectPath(":\\b.gif"), "");
  EXPECT_EQ(SiteOfProjectPath("\\cpn\\b.gif"), "");

  // Without a current site the site named in the path is taken.
  SetCurrentSiteNameHook(nullptr);
  SetSubApplication("");
  // With no sub-application the site folder drops out of the path. Where the path climbs out of
  // the project, the part from the site folder on counts: "..\..\main\Site1\a.gif" gives "a.gif".
  const TextCase web[] = {
      {":\\Shop\\img\\a.gif", "img\\a.gif"},
      {"/abs/x.html", "abs/x.html"},
      {"\\cpn\\x.gif", "cpn\\x.gif"},
      {"\\sys\\quillon\\ROOT\\js\\a.js", "js\\a.js"},  // the shipped run-time application is the web root
      {":\\Shop\\..\\..\\main\\Site1\\a.gif", "a.gif"},
      {":\\Shop\\..\\..\\x\\Site1\\b\\c.gif", "b\\c.gif"},
      {":\\Shop\\..\\..\\x\\y\\c.gif", "y\\c.gif"},
      {"rel.gif", "???"},
      {"", ""},
  };
  for (const TextCase& c : web) EXPECT_EQ(ToWebPath(c.in), c.out) << c.in;

  // With a sub-application and a current site.
  SetSubApplication("sub");
  SetCurrentSiteNameHook([] { return std::optional<std::string>("Shop"); });
  // The current site's name is dropped but another site's is kept: ":\Other\img\a.gif" becomes
  // "sub\Other\img\a.gif". Paths below \cpn and \sys are shared and get no sub-application in
  // front, while "\mine" does.
  const TextCase sub[] = {
      {":\\Shop\\img\\a.gif", "sub\\img\\a.gif"},
      {":\\Other\\img\\a.gif", "sub\\Other\\img\\a.gif"},
      {"/abs/x.html", "sub\\abs/x.html"},
      {"\\cpn\\x.gif", "cpn\\x.gif"},
      {"\\sys\\x.gif", "sys\\x.gif"},
      {"\\mine\\x.gif", "sub\\mine\\x.gif"},
      {"\\quillon\\sys\\quillon\\ROOT\\a.js", "quillon\\a.js"},
  };
  for (const TextCase& c : sub) EXPECT_EQ(ToWebPath(c.in), c.out) << c.in;
  EXPECT_EQ(SitePathOf(":\\Shop\\a.gif"), "a.gif");  // the current site by default
  // The link is first joined to the folder of the referrer, giving ":\Shop\img\b.gif", and then
  // turned into a web path, which adds the sub-application. The site-relative form below leaves
  // that prefix out.
  EXPECT_EQ(ResolveRelativeTo(":\\Shop\\pages\\home.qxpa", "..\\img\\b.gif"), "sub\\img\\b.gif");
  EXPECT_EQ(ToSiteRelativePath(":\\Shop\\img\\a.gif"), "img\\a.gif");
  EXPECT_EQ(ToSiteRelativePath(Prj() + "Shop\\img\\a.gif"), "img\\a.gif");
  EXPECT_EQ(ToSiteRelativePath(lib + "cpn\\x.gif"), "cpn\\x.gif");
  // TearDown does not reset these two, so without this they would carry over into later tests.
  SetSubApplication("");
  SetCurrentSiteNameHook(nullptr);
}

TEST_F(Resolvers, LinksBelowAFolder) {
  const std::string web = Prj() + "out\\";
  struct Case {
    std::string folder, link;
    bool useLinkFolder, below;
  };
  // Relative links are followed step by step: "a/../../b.gif" goes one down and two up and so
  // leaves the folder. Web paths, URLs and macros count as below it. A relative folder, an empty
  // link, or a leading blank in either gives false.
  const Case cases[] = {
      {web, "img/a.gif", false, true},
      {web, "../a.gif", false, false},
      {web, "a/../../b.gif", false, false},
      {web, web + "x.gif", false, true},
      {web, "Z:\\elsewhere\\x.gif", false, false},
      {web, "/shop/x.gif", false, true},
      {web, "http://host/x", false, true},
      {web, "$vof(x)", false, true},
      {web, ":\\out\\a.gif", false, true},
      {web, ":\\other\\a.gif", false, false},
      {web, "img/", true, true},
      {web, "img/a.gif", true, true},
      {web, "../img/a.gif", true, false},
      {"rel\\folder", "a.gif", false, false},
      {" " + web, "a.gif", false, false},
      {web, " a.gif", false, false},
      {web, "", false, false},
  };
  for (const Case& c : cases) EXPECT_EQ(IsLinkBelowFolder(c.folder, c.link, c.useLinkFolder), c.below) << c.link;
}

TEST_F(PathsTest, FolderTreesOnDisk) {
  const std::string deep = user.Studio("a/b/c");
  // A closing backslash makes no difference, and the missing folders on the way are made too.
  EXPECT_TRUE(PathCreateFolderTree(deep + "\\"));
  EXPECT_TRUE(PathFolderExists(deep));
  EXPECT_TRUE(PathCreateFolderTree(deep));  // exists
  EXPECT_TRUE(PathCreateFolderTree("Z:\\"));
  EXPECT_TRUE(PathCreateFolderTree("Z:"));
  EXPECT_FALSE(PathCreateFolderTree(""));
  EXPECT_FALSE(PathCreateFolderTree("C:\\x"));  // no native place
  Touch("file");
  // A file stands where a folder would be needed, so the tree cannot be made.
  EXPECT_FALSE(PathCreateFolderTree(user.Studio("file\\sub")));
  EXPECT_FALSE(PathFolderExists(user.Studio("file")));

  Touch("src/a.txt", "new a");
  Touch("src/.svn/entries");
  Touch("src/sub/deep/b.txt", "b");
  Touch("dst/a.txt", "old a");
  // The old target file is made read-only, so the copy has to replace a file it has no permission
  // to write to.
  QFile::setPermissions(user.Native("dst/a.txt"), QFile::ReadOwner);
  EXPECT_TRUE(CopyFolderTree(user.Studio("src"), user.Studio("dst")));
  QFile a(user.Native("dst/a.txt"));
  ASSERT_TRUE(a.open(QIODevice::ReadOnly));
  EXPECT_EQ(a.readAll(), "new a");
  EXPECT_TRUE(QFileInfo::exists(user.Native("dst/sub/deep/b.txt")));
  // Version control folders are left out of the copy, although the source has one with a file in
  // it.
  EXPECT_FALSE(QFileInfo::exists(user.Native("dst/.svn")));
  // A missing source is not an error: the call succeeds and still makes the empty target folder.
  EXPECT_TRUE(CopyFolderTree(user.Studio("missing"), user.Studio("dst2")));
  EXPECT_TRUE(PathFolderExists(user.Studio("dst2")));
}

// The packed value holds the date in its upper 16 bits and the time in its lower 16. The year
// counts from 1980, so 2021 is stored as 41, and seconds are stored halved, so 26 is stored as 13.
// An odd second could not come back exactly.
TEST_F(PathsTest, SetFileDateTakesADosDateTime) {
  Touch("f.txt");
  // 2021-03-14 15:09:26 local time.
  const std::uint32_t dos = ((2021 - 1980) << 25) | (3 << 21) | (14 << 16) | (15 << 11) | (9 << 5) | (26 / 2);
  ASSERT_TRUE(SetFileDate(user.Studio("f.txt"), dos));
  EXPECT_EQ(QFileInfo(user.Native("f.txt")).lastModified(), QDateTime(QDate(2021, 3, 14), QTime(15, 9, 26)));
  EXPECT_FALSE(SetFileDate(user.Studio("missing.txt"), dos));
  // Second 60 (the packed second field past 29) is refused and leaves the
  // date alone; it once dated the file at midnight.
  EXPECT_FALSE(SetFileDate(user.Studio("f.txt"), (dos & ~0x1Fu) | 30u));
  // The mask 0x1F clears the five bits of the seconds field and 30 stands for second 60. The date
  // set by the first call must still be there.
  EXPECT_EQ(QFileInfo(user.Native("f.txt")).lastModified(), QDateTime(QDate(2021, 3, 14), QTime(15, 9, 26)));
}

}  // namespace
}  // namespace qx
