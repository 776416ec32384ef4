// The rules of the build and test commands that need no window: project
// names, the context file, the test address and the browser command rule.
#include "studio/buildcommands.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include "foundation/nativepath.h"
#include "foundation/qtstring.h"
#include "foundation/testing/testutil.h"
#include "studio/projectcommands.h"

namespace qx {

// GoogleTest finds this by the argument's namespace, so it must stay outside the unnamed one
// below. The brackets show where arguments are split: "[-a b]" is one, "[-a] [b]" two.
void PrintTo(const TBrowserCommand& c, std::ostream* os) {
  *os << "[" << c.Program << "]";
  for (const std::string& a : c.Arguments) *os << " [" << a << "]";
}

namespace {

// A file that cannot be opened gives a text of its own, so a failed comparison tells it from an
// empty file.
std::string ReadAll(const QString& path) {
  QFile f(path);
  if (!f.open(QIODevice::ReadOnly)) return "<missing>";
  return f.readAll().toStdString();
}

// Returns void because ASSERT_TRUE needs it; a failure leaves only this helper, not the calling
// test. Opening for writing drops the old content, and the file is closed on return, so it can be
// read at once.
void WriteAll(const QString& path, const std::string& bytes) {
  QFile f(path);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.write(bytes.data(), static_cast<qint64>(bytes.size()));
}

struct NameCase {
  const char* name;
  bool valid;
};

void PrintTo(const NameCase& c, std::ostream* os) {
  *os << '"' << c.name << '"';
}

class ProjectNameTest : public testing::TestWithParam<NameCase> {};

TEST_P(ProjectNameTest, FollowsTheRule) {
  EXPECT_EQ(IsValidProjectName(GetParam().name), GetParam().valid) << GetParam().name;
}

// A digit or underscore may come first, a hyphen only later. Blanks, dots, backslashes, letters
// outside ASCII and the empty name are refused.
INSTANTIATE_TEST_SUITE_P(Names, ProjectNameTest,
                         testing::Values(NameCase{"9shop", true}, NameCase{"my-shop", true}, NameCase{"_a", true},
                                         NameCase{"Shop_2-b", true}, NameCase{"-shop", false},
                                         NameCase{"my shop", false}, NameCase{"sh\xC3\xB6p", false},
                                         NameCase{"", false}, NameCase{"a.b", false}, NameCase{"a\\b", false}));

TEST(ContextFileTest, LineMatchesTheGoldenFileByteForByte) {
  // The file is read without text conversion, so the closing "\r\n" counts in the comparison too.
  EXPECT_EQ(ContextFileLine("shop", "/home/me/builds/shop/"),
            ReadAll(ToQString(test::DataPath("commands/shop-context.xml"))));
}

TEST(ContextFileTest, ValuesAreEscaped) {
  EXPECT_EQ(ContextFileLine("a", "/x/\"&<q>/"),
            "<Context path=\"/a\" docBase=\"/x/&quot;&amp;&lt;q&gt;/\" reloadable=\"true\"/>\r\n");
}

TEST(ContextFileTest, DiffersOnlyBeforeTheClose) {
  QTemporaryDir dir;
  const QString native = dir.path() + "/shop.xml";
  // The test writes through the native path, while the function under test takes the studio form
  // of the same file. Nothing is written before the loop, so the first check meets a missing file.
  const std::string file = FromNativePath(native.toStdString());
  const std::string line = ContextFileLine("shop", "/b/shop/");
  // No file at all counts as different.
  EXPECT_TRUE(ContextFileDiffers(file, line));
  struct {
    std::string content;
    bool differs;
  } cases[] = {
      {line, false},
      // What follows "/>" is not looked at.
      {"<Context path=\"/shop\" docBase=\"/b/shop/\" reloadable=\"true\"/>   <!-- mine -->\n", false},
      {"<Context path=\"/shop\" docBase=\"/b/shop/\" reloadable=\"true\"/>", false},
      {"<Context path=\"/shop\" docBase=\"/b/other/\" reloadable=\"true\"/>\r\n", true},
      {"<Context path=\"/shop\" docBase=\"/b/shop/\" reloadable=\"false\"/>\r\n", true},
      {"", true},
  };
  // Each pass writes over the same file, so no case sees what an earlier one left.
  for (const auto& c : cases) {
    WriteAll(native, c.content);
    EXPECT_EQ(ContextFileDiffers(file, line), c.differs) << c.content;
  }
}

TEST(ContextFileTest, NameStaysInsideTheContextFolder) {
  const std::string base = "Z:\\home\\me\\base\\";
  EXPECT_EQ(ContextFileName(base, "shop"), "Z:\\home\\me\\base\\conf\\Standalone\\localhost\\shop.xml");
  // With or without a closing backslash on the base, exactly one separator comes before "conf".
  // Single dots pass here, though the project name rule refuses "a.b".
  EXPECT_EQ(ContextFileName("Z:\\home\\me\\base", "a.b_c-d"),
            "Z:\\home\\me\\base\\conf\\Standalone\\localhost\\a.b_c-d.xml");
  for (const char* refused : {"", "..", "a..b", "../x", "a/b", "a\\b", "a b", "a\"b", "<x>", "sh\xC3\xB6p", "a&b"}) {
    EXPECT_FALSE(IsSafeWebApplicationName(refused)) << refused;
    // A refused name gives an empty file name instead of a path, so "../x" never becomes part of
    // one.
    EXPECT_EQ(ContextFileName(base, refused), "") << refused;
  }
}

TEST(TestUrlTest, PortAndNameOnly) {
  EXPECT_EQ(TestUrl(18080, "shop"), "http://127.0.0.1:18080/shop");
  // Port 0 is put in as it stands; the function does not check for a running server.
  EXPECT_EQ(TestUrl(0, "shop"), "http://127.0.0.1:0/shop");
}

// "URL" in the expected arguments marks where the test puts the real address.
struct BrowserCase {
  const char* command;
  TBrowserCommand expected;
};

void PrintTo(const BrowserCase& c, std::ostream* os) {
  *os << '"' << c.command << '"';
}

class BrowserCommandTest : public testing::TestWithParam<BrowserCase> {};

TEST_P(BrowserCommandTest, GivesProgramAndArguments) {
  // The blank and the "&" show that the address is put in after the command is split: it must stay
  // one argument.
  const std::string url = "http://127.0.0.1:8080/shop?a=1&b=2 x";
  TBrowserCommand expected = GetParam().expected;
  // The search minds case, so in "--url=URL" it passes over the option's name and replaces the
  // three letters at position 6.
  for (std::string& a : expected.Arguments)
    if (const std::size_t at = a.find("URL"); at != std::string::npos) a.replace(at, 3, url);
  EXPECT_EQ(BrowserCommand(GetParam().command, url), expected) << GetParam().command;
}

// The extension is found in any case, as "BROWSER.EXE" shows, and the quotes around a program are
// taken off. An empty or blank command gives no program and no arguments, not even the address.
INSTANTIATE_TEST_SUITE_P(
    Rule, BrowserCommandTest,
    testing::Values(
        // Apostrophes around a program path with a blank, a switch and a bare "%1".
        BrowserCase{"'/opt/My Browser/browser.exe' -new %1", {"/opt/My Browser/browser.exe", {"-new", "URL"}}},
        // "%1" in quotes is the same single argument.
        BrowserCase{"\"/opt/b/browser.exe\" -a \"%1\"", {"/opt/b/browser.exe", {"-a", "URL"}}},
        BrowserCase{"/opt/b/BROWSER.EXE %1", {"/opt/b/BROWSER.EXE", {"URL"}}},
        BrowserCase{"/opt/b/start.bat --url=%1", {"/opt/b/start.bat", {"--url=URL"}}},
        // After the extension without "%1": no address is passed.
        BrowserCase{"/opt/b/browser.exe -private", {"/opt/b/browser.exe", {"-private"}}},
        // Without ".exe" or ".bat" the whole text is the program and the address its only argument.
        BrowserCase{"  /usr/bin/firefox  ", {"/usr/bin/firefox", {"URL"}}},
        BrowserCase{"'/usr/bin/my browser'", {"/usr/bin/my browser", {"URL"}}}, BrowserCase{"", {"", {}}},
        BrowserCase{"   ", {"", {}}}));

}  // namespace
}  // namespace qx
