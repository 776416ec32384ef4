/*
 * Runs the project helpers against real files: item names, path text, locks, attributes, renames,
 * skeleton files, the help launcher and the folders of the path organizer. The fixture tests
 * prepare a temporary folder, pass backslash paths to a helper and then read the disk back through
 * native paths. Questions and messages end up in a shared recorder, where Answers holds the
 * replies to give and Calls what was asked. The recorder, the help viewers, PATH and the
 * application version outlive a test, so the tests clear or restore what they depend on.
 */
#include "foundation/projectutils.h"

#include <gtest/gtest.h>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QThread>

#include "foundation/eventlog.h"
#include "foundation/exceptions.h"
#include "foundation/nativepath.h"
#include "foundation/pathorganizer.h"
#include "foundation/qtstring.h"
#include "foundation/settings.h"
#include "foundation/testing/tempdesktop.h"
#include "foundation/testing/testutil.h"
#include "foundation/tests/pathfakes.h"

namespace qx {
namespace {

// A temporary folder in the studio's notation, with "\".
class ProjectUtilsTest : public ::testing::Test {
protected:
  // Both recorder lists are emptied because they survive from test to test; a check such as
  // Calls.size() == 1 depends on starting from zero. ASSERT_TRUE stops the setup before root_ is
  // built from a folder that could not be created.
  void SetUp() override {
    ASSERT_TRUE(tmp_.isValid());
    // The trailing backslash lets Path("a.txt") join without a separator. Path("") is then the
    // folder itself in its backslash form, which several tests pass on purpose.
    root_ = FromNativePath(FromQString(tmp_.path())) + "\\";
    test::Recorder().Calls.clear();
    test::Recorder().Answers.clear();
  }
  std::string Path(const std::string& rel) const { return root_ + rel; }
  QString Native(const std::string& rel) const { return ToQString(ToNativePath(Path(rel))); }
  // Creates the parent folders first, so Touch("site\\home\\_.de.qxpa") also makes site\home.
  // WriteOnly truncates, so a second Touch replaces the content. The file is closed when f goes
  // out of scope, before a helper under test gets to open it.
  void Touch(const std::string& rel, const QByteArray& data = "x") {
    QDir().mkpath(QFileInfo(Native(rel)).absolutePath());
    QFile f(Native(rel));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(data);
  }
  // ASSERT macros need a void function, and a failure leaves just this helper, not the calling
  // test.
  void MkDir(const std::string& rel) { ASSERT_TRUE(QDir().mkpath(Native(rel))); }
  // A file that can not be opened reads as an empty array, just like an empty file. Tests that
  // care about absence therefore ask QFile::exists as well.
  QByteArray Read(const std::string& rel) const {
    QFile f(Native(rel));
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
  }
  // The fallback text differs from the empty array that Read returns, so a missing golden file can
  // not match a skeleton that was not written either.
  static QByteArray Golden(const std::string& name) {
    QFile f(ToQString(test::DataPath(name)));
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("missing golden file");
  }

  QTemporaryDir tmp_;
  std::string root_;
};

TEST(ProjectNames, IsValidItemName) {
  // A letter or an underscore may start a name, a digit or a dash may not. Blanks are fine inside
  // but not at either end, and "_.x" fails although its first character is allowed. The last case
  // has non-ASCII bytes around a plain t.
  const std::pair<const char*, bool> cases[] = {
      {"home", true},   {"_private", true}, {"Page2", true},
      {"a b", true},    {"", false},        {"   ", false},
      {" home", false}, {"home ", false},   {"2home", false},
      {"_.x", false},   {"-x", false},      {"a:b", false},
      {"a\\b", false},  {"a/b", false},     {"a*b", false},
      {"a?b", false},   {"a\"b", false},    {"a<b", false},
      {"a>b", false},   {"a|b", false},     {"\xc3\xa9t\xc3\xa9", false},
  };
  for (const auto& [name, valid] : cases) EXPECT_EQ(IsValidItemName(name), valid) << '"' << name << '"';
}

TEST(ProjectNames, SmallTextHelpers) {
  // One ampersand goes, the first; the second in "&File &Open" stays.
  EXPECT_EQ(StripAmpersand("&File &Open"), "File &Open");
  EXPECT_EQ(StripAmpersand("None"), "None");
  // The remaining letters are lowered too, so this is more than a change of the first one. A
  // leading blank counts as the first character, which is why " lead" comes back unchanged.
  EXPECT_EQ(CapitalizeFirst("hELLO wORLD"), "Hello world");
  EXPECT_EQ(CapitalizeFirst(" lead"), " lead");
  EXPECT_EQ(CapitalizeFirst(""), "");

  struct Case {
    std::string text, sep;
    bool found;
    std::string token, rest;
  };
  // Text without a separator is still a token: "abc" gives "abc" and an empty rest, while empty
  // text gives found = false. A loop that runs while found is true thus gets the last piece too. A
  // separator may be longer than one character, as "::" shows.
  const Case cases[] = {{"a,b,c", ",", true, "a", "b,c"},
                        {"abc", ",", true, "abc", ""},
                        {"", ",", false, "", ""},
                        {",x", ",", true, "", "x"},
                        {"a::b", "::", true, "a", "b"}};
  for (const Case& c : cases) {
    std::string text = c.text, token = "old";
    // The outputs start with wrong values, found inverted and token as "old", so a call that
    // leaves them untouched fails. For empty text the token must even be reset to "".
    bool found = !c.found;
    SplitFirstToken(text, c.sep, found, token);
    EXPECT_EQ(found, c.found) << c.text;
    EXPECT_EQ(token, c.token) << c.text;
    EXPECT_EQ(text, c.rest) << c.text;
  }

  const std::string id = TimeStampId();
  // The value can not be predicted, so its shape is checked: eight characters, all of them digits
  // or capital A to F. ASSERT guards the length before the character check.
  ASSERT_EQ(id.size(), 8u);
  EXPECT_EQ(id.find_first_not_of("0123456789ABCDEF"), std::string::npos) << id;
}

TEST(ProjectPaths, TextHelpers) {
  // Empty text gets a backslash as well, while a path that already ends in one is not given a
  // second.
  EXPECT_EQ(AppendBackslash(""), "\\");
  EXPECT_EQ(AppendBackslash("Z:\\a"), "Z:\\a\\");
  EXPECT_EQ(AppendBackslash("Z:\\a\\"), "Z:\\a\\");
  EXPECT_EQ(StripBackslash("Z:\\a\\"), "Z:\\a");
  EXPECT_TRUE(EndsWithBackslash("a\\"));
  EXPECT_FALSE(EndsWithBackslash(""));

  // A dot starts an extension when it lies in the last path part and is not that part's first
  // character. So ".xyz" stays whole, the dot in the folder "s.d" is ignored, and "a.b.c" loses
  // just ".c".
  const std::pair<const char*, const char*> strip[] = {{"Z:\\s\\home.qxpa", "Z:\\s\\home"},
                                                       {"Z:\\s\\.xyz", "Z:\\s\\.xyz"},
                                                       {"Z:\\s.d\\home", "Z:\\s.d\\home"},
                                                       {"a.b.c", "a.b"}};
  for (const auto& [in, out] : strip) EXPECT_EQ(StripFileExt(in), out) << in;

  // The extension to remove is matched without regard to case. One that does not match leaves
  // "home.qxpa" whole, and an empty one removes whatever extension the name has.
  EXPECT_EQ(ExtractNameWithoutExt("Z:\\s\\home.QXPA", "qxpa"), "home");
  EXPECT_EQ(ExtractNameWithoutExt("Z:\\s\\home.qxpa", ".qxsi"), "home.qxpa");
  EXPECT_EQ(ExtractNameWithoutExt("Z:\\s\\home.qxpa", ""), "home");
  EXPECT_EQ(ExtractBaseName("Z:\\s\\shop.site.qxsi"), "shop.site");

  EXPECT_TRUE(IsFloppyRoot("A:\\"));
  EXPECT_TRUE(IsFloppyRoot("a:/"));
  EXPECT_FALSE(IsFloppyRoot("b:"));
  // The whole name has to be compared, not its beginning: ".." is the parent entry, but "...x" is
  // an ordinary name.
  EXPECT_FALSE(IsRealEntryName(".."));
  EXPECT_TRUE(IsRealEntryName("...x"));
}

TEST(ProjectPaths, FilterAcceptsExt) {
  struct Case {
    const char *filter, *defaultExt, *ext;
    bool expected;
  };
  // The filter alternates labels and masks between "|" signs. The extension may come bare, with a
  // dot or with "*.", and case does not matter. The default extension is accepted beside the
  // masks, as with "xml", but not when the filter is blank. A combined mask such as "*.gif;*.png"
  // does not accept ".gif".
  const Case cases[] = {
      {"Pages|*.qxpa|Sites|*.QXSI", "", "qxsi", true},
      {"Pages|*.qxpa", "", "*.qxpa", true},
      {"Pages|*.qxpa", "xml", ".xml", true},
      {"Pages|*.qxpa", "", ".txt", false},
      {"All files|*.*", "", ".anything", true},
      {"Images|*.gif;*.png", "", ".gif", false},
      {"  ", "xml", ".xml", false},
  };
  for (const Case& c : cases)
    EXPECT_EQ(FilterAcceptsExt(c.filter, c.defaultExt, c.ext), c.expected) << c.filter << " " << c.ext;
}

TEST(ProjectPaths, SearchRecords) {
  TSearchRec a{10, 20, 32, "Home.qxpa"}, b;
  EXPECT_FALSE(SameSearchRec(a, b));
  CopySearchRec(a, b);
  // The names now differ in case alone, and the records must still count as the same.
  b.Name = "HOME.QXPA";
  EXPECT_TRUE(SameSearchRec(a, b));
  ClearSearchRec(b);
  // Cleared numbers are -1 rather than 0, since 0 is also the size of a real empty file.
  EXPECT_EQ(b.Time, -1);
  EXPECT_EQ(b.Size, -1);
  EXPECT_TRUE(b.Name.empty());
}

// Counting starts at 2 and goes on while a file or a folder has the name: with the file "page" the
// result is "page (2)", and once a folder takes that, "page (3)".
TEST_F(ProjectUtilsTest, MakeUniqueName) {
  EXPECT_EQ(MakeUniqueName(Path(""), "page"), "page");
  Touch("page");
  EXPECT_EQ(MakeUniqueName(Path(""), "page"), "page (2)");
  // The folder may lack its final backslash, and the wanted name is trimmed of the backslash and
  // blanks around it, so this asks for plain "page".
  EXPECT_EQ(MakeUniqueName(StripBackslash(Path("")), "\\  page "), "page (2)");
  MkDir("page (2)");
  EXPECT_EQ(MakeUniqueName(Path(""), "page"), "page (3)");
  // Empty text is the sign of failure, for a missing folder as well as for a name with nothing but
  // blanks. Callers have to test for it before building a path.
  EXPECT_EQ(MakeUniqueName(Path("missing"), "page"), "");
  EXPECT_EQ(MakeUniqueName(Path(""), "  "), "");
}

TEST_F(ProjectUtilsTest, FoldersAndFileTests) {
  EXPECT_TRUE(FolderExists(Path("")));
  EXPECT_TRUE(IsFolderEmpty(Path("")));
  // Directory listings often leave out dot files; if this one were skipped, a folder with content
  // would pass as empty.
  Touch(".hidden");
  EXPECT_FALSE(IsFolderEmpty(Path("")));
  // A missing folder is not an empty one, so a true result also tells that the folder exists.
  EXPECT_FALSE(IsFolderEmpty(Path("missing")));

  EXPECT_FALSE(CanOpenFile(Path("missing.txt")));
  // For a missing file the question is whether it could be created. The probe must leave nothing
  // behind, which the next check verifies, and it fails when the parent folder is missing.
  EXPECT_TRUE(CanWriteFile(Path("missing.txt")));
  EXPECT_FALSE(QFile::exists(Native("missing.txt")));
  EXPECT_FALSE(CanWriteFile(Path("nofolder\\missing.txt")));
  Touch("a.txt");
  EXPECT_TRUE(CanOpenFile(Path("a.txt")));
  EXPECT_TRUE(IsFileWritable(Path("a.txt")));
  EXPECT_EQ(GetLongFileName(Path("a.txt")), Path("a.txt"));
  // The lookup respects case and does not expand wildcards: a.txt exists, yet "A.txt" and "*.txt"
  // both give empty text. This needs a file system that tells case apart.
  EXPECT_EQ(GetLongFileName(Path("A.txt")), "");
  EXPECT_EQ(GetLongFileName(Path("*.txt")), "");

  // The lock of one holder keeps the file from others.
  int handle = OpenFileLock(Path("a.txt"));
  // OpenFileLock has three kinds of result: a positive handle, -1 when the file is already locked,
  // and 0 when it does not exist. A plain test for non-zero would take -1 for a handle.
  ASSERT_GT(handle, 0);
  EXPECT_FALSE(IsFileWritable(Path("a.txt")));
  EXPECT_FALSE(CanWriteFile(Path("a.txt")));
  EXPECT_EQ(OpenFileLock(Path("a.txt")), -1);
  // The second argument decides whether a lock counts as read-only. With false the locked file is
  // reported as writable, because its attribute is not set.
  EXPECT_TRUE(IsReadOnlyFile(Path("a.txt"), true));
  EXPECT_FALSE(IsReadOnlyFile(Path("a.txt"), false));
  EXPECT_TRUE(CloseFileHandle(handle));
  // The handle is reset to 0 on closing, so closing it twice is harmless: the second call finds
  // nothing to close and returns false.
  EXPECT_EQ(handle, 0);
  EXPECT_FALSE(CloseFileHandle(handle));
  EXPECT_TRUE(IsFileWritable(Path("a.txt")));
  EXPECT_EQ(OpenFileLock(Path("missing.txt")), 0);
}

TEST_F(ProjectUtilsTest, ReadOnlyAttribute) {
  Touch("r.txt");
  bool isReadOnly = true;
  // Clearing an attribute that is not set returns false, the same as for a missing file, so false
  // alone does not mean failure. isReadOnly starts as true to prove that the call fills it in.
  EXPECT_FALSE(SetFileReadOnly(Path("r.txt"), false, isReadOnly));
  EXPECT_FALSE(isReadOnly);
  EXPECT_TRUE(SetFileReadOnly(Path("r.txt"), true, isReadOnly));
  EXPECT_TRUE(isReadOnly);
  EXPECT_TRUE(IsReadOnlyFile(Path("r.txt"), false));
  ClearReadOnlyAttr(Path("r.txt"));
  EXPECT_FALSE(IsReadOnlyFile(Path("r.txt"), false));
  EXPECT_FALSE(SetFileReadOnly(Path("missing.txt"), true, isReadOnly));
  EXPECT_FALSE(IsReadOnlyFile(Path("missing.txt"), true));
}

TEST_F(ProjectUtilsTest, RenameMovesThePageWithItsCompanionFolder) {
  Touch("site\\home.qxpa", "page");
  Touch("site\\home\\_.de.qxpa", "alt");
  EXPECT_TRUE(RenameFileOrFolder(Path("site\\home.qxpa"), Path("site\\start.qxpa")));
  EXPECT_EQ(Read("site\\start.qxpa"), "page");
  EXPECT_EQ(Read("site\\start\\_.de.qxpa"), "alt");
  EXPECT_FALSE(QFile::exists(Native("site\\home.qxpa")));
  EXPECT_FALSE(QFile::exists(Native("site\\home")));

  // Into a folder that does not exist yet.
  EXPECT_TRUE(RenameFileOrFolder(Path("site\\start.qxpa"), Path("other\\start.qxpa")));
  EXPECT_EQ(Read("other\\start\\_.de.qxpa"), "alt");

  Touch("plain.txt", "p");
  EXPECT_TRUE(RenameFileOrFolder(Path("plain.txt"), Path("renamed.txt")));
  EXPECT_EQ(Read("renamed.txt"), "p");
  // A missing source is not an error: the call returns true and creates no target.
  EXPECT_TRUE(RenameFileOrFolder(Path("gone.txt"), Path("x.txt")));
  EXPECT_FALSE(QFile::exists(Native("x.txt")));
}

// Depends on a file system that tells case apart. On one that does not, Touch("Y.qxpa") would
// overwrite y.qxpa and the two reads at the end could not differ.
TEST_F(ProjectUtilsTest, RenameChangingOnlyTheCase) {
  Touch("x.qxpa", "mine");
  EXPECT_TRUE(RenameFileOrFolder(Path("x.qxpa"), Path("X.qxpa")));
  EXPECT_EQ(Read("X.qxpa"), "mine");

  // Another file that differs only in case is another file here: it stays.
  Touch("y.qxpa", "y");
  Touch("Y.qxpa", "other");
  try {
    RenameFileOrFolder(Path("y.qxpa"), Path("Y.qxpa"));
    // Reached when the rename returns without throwing; FAIL records the failure and leaves the
    // test.
    FAIL() << "renamed over another file";
  } catch (const EQXDesignerErrorMessage& e) {
    // The whole message is compared, so its wording is fixed by this test. It names the target of
    // the rename, not the source.
    EXPECT_EQ(e.Message(), "Can not rename \"" + Path("Y.qxpa") +
                               "\". A file with the name you specified already exists. Specify a diferent name.");
  }
  EXPECT_EQ(Read("Y.qxpa"), "other");
  EXPECT_EQ(Read("y.qxpa"), "y");
}

// With a companion folder, a change of case has to be carried through twice, for the file and for
// the folder, and neither old name may remain.
TEST_F(ProjectUtilsTest, RenameChangingOnlyTheCaseWithACompanionFolder) {
  Touch("x.qxpa", "mine");
  Touch("x\\_.de.qxpa", "alt");
  EXPECT_TRUE(RenameFileOrFolder(Path("x.qxpa"), Path("X.qxpa")));
  EXPECT_EQ(Read("X.qxpa"), "mine");
  EXPECT_EQ(Read("X\\_.de.qxpa"), "alt");
  EXPECT_FALSE(QFile::exists(Native("x.qxpa")));
  EXPECT_FALSE(QFile::exists(Native("x")));

  // A folder that differs only in case belongs to another page: it stays.
  Touch("y.qxpa", "y");
  Touch("y\\_.de.qxpa", "y alt");
  Touch("Y\\_.de.qxpa", "other");
  try {
    // Y.qxpa is free here, so the refusal comes from the folder Y alone. The checks below make
    // sure that the page has not been renamed without its folder.
    RenameFileOrFolder(Path("y.qxpa"), Path("Y.qxpa"));
    FAIL() << "renamed into another folder";
  } catch (const EQXDesignerErrorMessage& e) {
    EXPECT_EQ(e.Message(), "Can not rename \"" + Path("Y") +
                               "\". A folder with the name you specified already exists. Specify a diferent name.");
  }
  EXPECT_EQ(Read("y.qxpa"), "y");
  EXPECT_EQ(Read("y\\_.de.qxpa"), "y alt");
  EXPECT_EQ(Read("Y\\_.de.qxpa"), "other");
  EXPECT_FALSE(QFile::exists(Native("Y.qxpa")));
}

TEST_F(ProjectUtilsTest, RenameRefusesATakenFolder) {
  Touch("a.qxpa");
  MkDir("a");
  // An empty folder is enough for a refusal: what counts is that the name is taken, not what is
  // inside.
  MkDir("b");
  try {
    RenameFileOrFolder(Path("a.qxpa"), Path("b.qxpa"));
    FAIL();
  } catch (const EQXDesignerErrorMessage& e) {
    EXPECT_EQ(e.Message(), "Can not rename \"" + Path("b") +
                               "\". A folder with the name you specified already exists. Specify a diferent name.");
  }
  EXPECT_TRUE(QFile::exists(Native("a.qxpa")));
}

TEST_F(ProjectUtilsTest, AFailedRenameSaysWhyAndChangesNothing) {
  Touch("p.qxpa");
  MkDir("p");
  // A file where the new parent folder would go.
  Touch("blocked");
  try {
    RenameFileOrFolder(Path("p.qxpa"), Path("blocked\\q.qxpa"));
    FAIL();
  } catch (const EQXDesignerErrorMessage& e) {
    // The folder is the part that fails, so the message names blocked\q without the extension,
    // here as a native path. The system's own text differs between platforms; therefore the test
    // compares the beginning and searches for the lead-in of the system part.
    const std::string head = "An error occurred while renaming folder to \"" + ToNativePath(Path("blocked\\q")) + "\".";
    EXPECT_EQ(e.Message().substr(0, head.size()), head);
    EXPECT_NE(e.Message().find("\r\rSystem message: ("), std::string::npos) << e.Message();
  }
  // Page and folder must both still be there, since a half-done rename would separate them.
  EXPECT_TRUE(QFile::exists(Native("p")));
  EXPECT_TRUE(QFile::exists(Native("p.qxpa")));
}

TEST_F(ProjectUtilsTest, SkeletonFilesMatchTheirGoldenFiles) {
  struct Case {
    // Wrapping the calls in one function type lets creators with different argument lists share
    // the loop below.
    std::function<bool(const std::string&)> write;
    std::string file, golden;
  };
  const Case cases[] = {
      {[](auto& f) { return CreateSiteTemplateFile(f, "1031", "ISO-8859-1", "780", "500"); }, "s\\full.qxst",
       "sitetemplate_full.qxst"},
      {[](auto& f) { return CreateSiteTemplateFile(f, "-1", "", "", "0"); }, "s\\bare.qxst", "sitetemplate_bare.qxst"},
      {[](auto& f) { return CreateDataSourcePageFile(f, "1033", "a <&> \"b\""); }, "s\\ds.qxdp", "datasource.qxdp"},
      {[](auto& f) { return CreateLanguagePageFile(f, "1036", "x", "300"); }, "s\\home\\_.fr.qxpa", "language.qxpa"},
      {[](auto& f) { return CreatePreviewXmlFile(f); }, "prev\\home.xml", "preview.xml"},
  };
  for (const Case& c : cases) {
    // The folders s, s\home and prev are not prepared by the test, so the creators have to make
    // them. The comparison is byte for byte and so covers line ends and escaping too.
    EXPECT_TRUE(c.write(Path(c.file))) << c.file;
    EXPECT_EQ(Read(c.file), Golden(c.golden)) << c.file;
  }
  // New files are written without a question; asking is reserved for targets that exist.
  EXPECT_TRUE(test::Recorder().Calls.empty());
}

TEST_F(ProjectUtilsTest, ExistingSkeletonsAreKeptOrReplacedAsAsked) {
  Touch("t.qxst", "mine");
  // An existing site template is kept without a question. The single recorded call further down
  // belongs to the language page, which proves that this one was silent.
  EXPECT_TRUE(CreateSiteTemplateFile(Path("t.qxst"), "1", "", "", ""));
  EXPECT_EQ(Read("t.qxst"), "mine");

  Touch("home\\_.de.qxpa", "mine");
  // Yes keeps the present file and no replaces it. Both return true, so the caller can not tell
  // from the result which of them happened.
  test::Recorder().Answers = {mrYes};
  EXPECT_TRUE(CreateLanguagePageFile(Path("home\\_.de.qxpa"), "1031", "", ""));
  EXPECT_EQ(Read("home\\_.de.qxpa"), "mine");
  ASSERT_EQ(test::Recorder().Calls.size(), 1u);
  // The file appears as its base name in quotes, without folder or extension; a full path in the
  // message would not match this search.
  EXPECT_NE(test::Recorder().Calls[0].message.find("\"_.de\""), std::string::npos);

  test::Recorder().Answers = {mrNo};
  EXPECT_TRUE(CreateLanguagePageFile(Path("home\\_.de.qxpa"), "1031", "", ""));
  EXPECT_TRUE(Read("home\\_.de.qxpa").contains("<language>1031</language>"));
}

TEST_F(ProjectUtilsTest, ASkeletonThatCannotBeWrittenSaysWhich) {
  Touch("blocked");
  // A parent folder that can not be made, because a file has its name, raises the fatal type. A
  // folder that exists but refuses the new file raises EqxSafeException with the file's path.
  EXPECT_THROW(CreateSiteTemplateFile(Path("blocked\\t.qxst"), "", "", "", ""), EqxFatalException);
  MkDir("ro");
  // The folder can still be read and entered but takes no new entries, so the failure comes from
  // creating the file and not from finding its folder.
  QFile::setPermissions(Native("ro"), QFile::ReadOwner | QFile::ExeOwner);
  if (!CanWriteFile(Path("ro\\probe.txt"))) {  // root writes anyway
    try {
      CreateDataSourcePageFile(Path("ro\\d.qxdp"), "1", "x");
      FAIL();
    } catch (const EqxSafeException& e) {
      EXPECT_EQ(e.Message(), "File \"" + Path("ro\\d.qxdp") + "\" can not be created.");
    }
  }
  QFile::setPermissions(Native("ro"), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

TEST_F(ProjectUtilsTest, OpenHelpFileByKind) {
  // No application registered and none on the search path: nothing is started.
  test::TempDesktop desktop;
  const QByteArray savedPath = qgetenv("PATH");
  // PATH now names the test folder, so viewers installed on the machine are not found and the
  // result does not depend on them. The saved value is put back at the end.
  qputenv("PATH", ToQString(ToNativePath(Path(""))).toUtf8());
  auto& rec = test::Recorder();

  // A blank name fails silently, a missing file with a message. The count of one after both calls
  // covers the two rules.
  EXPECT_FALSE(OpenHelpFile("  ", "", 0));
  EXPECT_FALSE(OpenHelpFile(Path("missing.chm"), "", 0));
  ASSERT_EQ(rec.Calls.size(), 1u);
  EXPECT_EQ(rec.Calls[0].message, "Help file \"" + ToNativePath(Path("missing.chm")) + "\" not found.");

  Touch("help.CHM");
  Touch("old.hlp");
  // True means that the kind of file was handled, not that it was shown: without a viewer the user
  // gets a message and the result is still true. The capital extension is recognized too.
  EXPECT_TRUE(OpenHelpFile(Path("help.CHM"), "intro.page", 1));
  EXPECT_TRUE(OpenHelpFile(Path("old.hlp"), "", 0));
  ASSERT_EQ(rec.Calls.size(), 3u);
  EXPECT_EQ(rec.Calls[1].message, "HTML Help is not installed.");
  EXPECT_EQ(rec.Calls[2].message, "HTML Help is not installed.");

  std::string shown;
  // The callback refers to a local variable, so it has to be unset before the test ends; a later
  // call would otherwise write to a variable that no longer exists.
  SetRtfHelpViewer([&](const std::string& f) { shown = f; });
  Touch("notes.rtf");
  EXPECT_TRUE(OpenHelpFile(Path("notes.rtf"), "", 0));
  EXPECT_EQ(shown, Path("notes.rtf"));
  SetRtfHelpViewer(nullptr);

  Touch("guide.pdf");
  // Without an application for it, a pdf also returns true but adds no message, so the count stays
  // at 3.
  EXPECT_TRUE(OpenHelpFile(Path("guide.pdf"), "*", 0));
  EXPECT_EQ(rec.Calls.size(), 3u);
  qputenv("PATH", savedPath);
}

TEST_F(ProjectUtilsTest, HtmlHelpShowsTheTopicsPageBesideTheFile) {
  std::string shown;
  SetHtmlHelpViewer([&](const std::string& f) { shown = f; });
  Touch("help\\qxstudio.htm");
  Touch("help\\host_publish.htm");
  struct Case {
    const char* topic;
    int context;
    const char* page;
  };
  // The dot of a topic becomes an underscore to form the page name, so "host.publish" leads to
  // host_publish.htm in the folder of the given file.
  const Case cases[] = {
      {"host.publish", 1, "help\\host_publish.htm"}, {"", 1, "help\\qxstudio.htm"},
      {"host.publish", 0, "help\\qxstudio.htm"},   // only context 1 names a topic
      {"no.such.topic", 1, "help\\qxstudio.htm"},  // a missing page: the default one
      {"../secret", 1, "help\\qxstudio.htm"},      // a topic never leaves the folder
  };
  for (const Case& c : cases) {
    // Without this, a case that shows nothing could pass on the page left by the case before it.
    shown.clear();
    EXPECT_TRUE(OpenHelpFile(Path("help\\qxstudio.htm"), c.topic, c.context)) << c.topic;
    EXPECT_EQ(shown, Path(c.page)) << c.topic;
  }
  SetHtmlHelpViewer(nullptr);
}

TEST_F(ProjectUtilsTest, OnlyHelpDocumentsAreOpened) {
  test::TempDesktop desktop;
  // A program is really registered for shell scripts, so a launch would be possible and would
  // leave args.txt beside the opener. The refusal must come from the kind of file, not from a lack
  // of applications.
  const QString opener = desktop.FakeProgram("sh/opener");
  desktop.Register("application/x-shellscript", "sh.desktop", opener + " %f");
  Touch("run.sh", "#!/bin/sh\necho hi\n");
  // The refusal is reported in the event log. Emptying it first makes the single entry checked
  // below the one from this call.
  GetEventHandler()->Clear();
  EXPECT_FALSE(OpenHelpFile(Path("run.sh"), "", 1));
  // A started program runs on its own, so the test gives it time to write args.txt; without the
  // wait the file could be absent simply because it is early.
  QThread::msleep(300);
  EXPECT_FALSE(QFileInfo::exists(QFileInfo(opener).absolutePath() + "/args.txt"));
  ASSERT_EQ(GetEventHandler()->Count(), 1);
  EXPECT_NE(GetEventHandler()->GetItem(0)->Text().find(ToNativePath(Path("run.sh"))), std::string::npos);
  for (const char* name : {"a.HTM", "b.html", "c.rtf", "d.chm", "e.pdf", "f.txt"})
    EXPECT_TRUE(IsHelpDocument(name)) << name;
  // The last extension decides, so "d.htm.sh" is a script and not a page, and a name without an
  // extension is refused.
  for (const char* name : {"a.sh", "b.exe", "c", "d.htm.sh", "e.desktop"}) EXPECT_FALSE(IsHelpDocument(name)) << name;
}

TEST_F(ProjectUtilsTest, OpenHelpFileThroughTheRegisteredApplications) {
  test::TempDesktop desktop;
  auto& rec = test::Recorder();
  const QString chmViewer = desktop.FakeProgram("chm/viewer");
  const QString pdfViewer = desktop.FakeProgram("pdf/viewer");
  desktop.Register("application/vnd.ms-htmlhelp", "chm.desktop", chmViewer + " %f");
  desktop.Register("application/pdf", "pdf.desktop", pdfViewer + " --book %f");
  Touch("help.CHM");
  Touch("guide.pdf", "%PDF-1.4\n");
  const std::string folder = FromQString(QFileInfo(Native("help.CHM")).absolutePath());
  const std::string chm = FromQString(QFileInfo(Native("help.CHM")).absoluteFilePath());
  const std::string pdf = FromQString(QFileInfo(Native("guide.pdf")).absoluteFilePath());

  // The viewer takes the file alone, whatever the topic.
  EXPECT_TRUE(OpenHelpFile(Path("help.CHM"), "intro.page", 1));
  // The first recorded entry is the folder of the help file, which is not part of the registered
  // command; the arguments follow it.
  EXPECT_EQ(desktop.Recorded("chm"), (std::vector<std::string>{folder, chm}));
  // The streamed text is evaluated when the check fails, that is, when Calls has an entry, so
  // front() is not called on an empty list.
  EXPECT_TRUE(rec.Calls.empty()) << rec.Calls.front().message;

  struct Case {
    const char* topic;
    std::vector<std::string> args;
  };
  // A topic becomes one argument in front of the file, even with a blank inside. An asterisk or
  // empty text adds no argument.
  const Case cases[] = {
      {"Getting started", {"--book", "Getting started", pdf}},
      {"*", {"--book", pdf}},
      {"", {"--book", pdf}},
      {"--print", {"--book", pdf}},  // never read as an option
  };
  for (const Case& c : cases) {
    EXPECT_TRUE(OpenHelpFile(Path("guide.pdf"), c.topic, 0));
    std::vector<std::string> wanted = c.args;
    wanted.insert(wanted.begin(), folder);
    EXPECT_EQ(desktop.Recorded("pdf"), wanted) << c.topic;
  }
  EXPECT_TRUE(rec.Calls.empty());
}

TEST(ProgramVersion, FromTheApplicationVersion) {
  const QString saved = QCoreApplication::applicationVersion();
  // The text is split at the second dot: "6.0" is the version and "3.120" the build. Without an
  // application version both are empty, but the major version falls back to "1".
  QCoreApplication::setApplicationVersion("6.0.3.120");
  EXPECT_EQ(GetProgramVersion(), "6.0");
  EXPECT_EQ(GetProgramBuild(), "3.120");
  EXPECT_EQ(GetMajorVersionText(), "6");
  QCoreApplication::setApplicationVersion("");
  EXPECT_EQ(GetProgramVersion(), "");
  EXPECT_EQ(GetProgramBuild(), "");
  EXPECT_EQ(GetMajorVersionText(), "1");
  QCoreApplication::setApplicationVersion(saved);
}

// Works in the folder tree of PathsTest, where Read takes names relative to that tree and with
// forward slashes, unlike the backslash names of the fixture above.
class ProjectFoldersTest : public test::PathsTest {
protected:
  QByteArray Read(const QString& rel) const {
    QFile f(user.Native(rel));
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
  }
};

TEST_F(ProjectFoldersTest, FoldersOfTheOrganizer) {
  TPathOrganizer& org = Fresh();
  EXPECT_EQ(GetThemesFolder(), org.GetLibraryDir() + "thm");
  // The helpers return folders without a final backslash, while the organizer keeps it, so one is
  // added before comparing.
  EXPECT_EQ(GetProjectsFolder() + "\\", org.GetProjectsDir());
  // The library folder belongs to a project: it is empty until one is set.
  EXPECT_EQ(GetProjectLibFolder(), "");
  org.SetProject(&project);
  EXPECT_EQ(GetProjectLibFolder(), Prj() + "plib");
  org.SetProject(nullptr);
  EXPECT_EQ(GetPersonalFolder() + "\\", AppendBackslash(GetDocumentsFolder()));
  EXPECT_EQ(GetHelpFilePath(), Inst() + "help\\qxstudio.htm");
  std::string help = "old";
  SetApplicationHelpFile(help);
  EXPECT_EQ(help, GetHelpFilePath());
  EXPECT_THROW(CreateFolderTree(""), EqxFatalException);
  EXPECT_TRUE(CreateFolderTree(Home() + "a\\b\\c"));
  EXPECT_TRUE(FolderExists(Home() + "a\\b\\c"));
}

TEST_F(ProjectFoldersTest, PageWithParent) {
  Fresh().SetProject(&project);
  // The base page must exist for the reference to be written, and the ampersand in its name shows
  // that the value is escaped in the output.
  Touch("home/work/shop/base & co.qxpa");
  test::Recorder().Calls.clear();

  const std::string page = Prj() + "site\\home.qxpa";
  EXPECT_TRUE(CreatePageFileWithParent(page, "!site", "1033", "UTF-8", "800", "-5"));
  EXPECT_EQ(Read("home/work/shop/site/home.qxpa").toStdString(), [] {
    QFile f(ToQString(test::DataPath("pagewithparent.qxpa")));
    return f.open(QIODevice::ReadOnly) ? f.readAll().toStdString() : std::string();
  }());

  struct Case {
    std::string basedOn;
    QByteArray firstLine;
  };
  // A name starting with ":\" is looked up in the project folder. If the page is missing there,
  // the reference is dropped and the page is still created, whereas "!parentpage" is written
  // without a file of that name.
  const Case cases[] = {{":\\base & co.qxpa", "<page basedon=\":\\base &amp; co.qxpa\">"},
                        {":\\missing.qxpa", "<page>"},
                        {"", "<page>"},
                        {"!parentpage", "<page basedon=\"!parentpage\">"}};
  int n = 0;
  for (const Case& c : cases) {
    // A new name for each case, since an existing page would bring up a question.
    const QString rel = QString("home/work/shop/site/p%1.qxpa").arg(n++);
    EXPECT_TRUE(CreatePageFileWithParent(user.Studio(rel), c.basedOn, "-1", "", "", ""));
    const QByteArray text = Read(rel);
    // The line ends on both sides make this a match of the whole line, so extra attributes would
    // not go unnoticed.
    EXPECT_TRUE(text.contains("\r\n" + c.firstLine + "\r\n")) << text.toStdString();
    EXPECT_FALSE(text.contains("<language>")) << c.basedOn;
    EXPECT_FALSE(text.contains("<font>")) << c.basedOn;
  }
  EXPECT_TRUE(test::Recorder().Calls.empty());

  // An existing page: yes keeps it, no writes it anew.
  test::Recorder().Answers = {mrYes, mrNo};
  Touch("home/work/shop/site/kept.qxpa", "mine");
  // The replies are used in order: this call gets mrYes, the next one mrNo.
  EXPECT_TRUE(CreatePageFileWithParent(user.Studio("home/work/shop/site/kept.qxpa"), "", "1", "", "", ""));
  EXPECT_EQ(Read("home/work/shop/site/kept.qxpa"), "mine");
  EXPECT_TRUE(CreatePageFileWithParent(user.Studio("home/work/shop/site/kept.qxpa"), "", "1", "", "", ""));
  EXPECT_TRUE(Read("home/work/shop/site/kept.qxpa").contains("<language>1</language>"));
  ASSERT_EQ(test::Recorder().Calls.size(), 2u);
  EXPECT_NE(test::Recorder().Calls[0].message.find(user.Studio("home/work/shop/site/kept.qxpa")), std::string::npos);
  // The project is a member of the fixture and ends with the test, so the organizer is left
  // without it.
  Fresh().SetProject(nullptr);
}

}  // namespace
}  // namespace qx
