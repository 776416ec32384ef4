/*
 * Writes small XML files into temporary folders and checks what THFile reads from their helpfile
 * element: the resolved file name, whether there is one, and the helpbm bookmark. The table rows
 * share one parameterized test, which completes each expected path at run time because the
 * temporary folder is not known earlier. A separate test covers the content "*", which must give
 * the path organizer's help file, and an XML path that does not exist.
 */
#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include "foundation/nativepath.h"
#include "foundation/pathorganizer.h"
#include "foundation/testing/tempuser.h"
#include "studio/helpviewer.h"

namespace qx {
namespace {

struct HelpRefCase {
  const char* name;
  const char* xml;
  const char* helpFile;  // "" for none; "{dir}" stands for the XML file's folder
  const char* bookmark;
  friend std::ostream& operator<<(std::ostream& os, const HelpRefCase& c) { return os << c.name; }
};

class HelpReference : public testing::TestWithParam<HelpRefCase> {};

TEST_P(HelpReference, NamesTheHelpFile) {
  const HelpRefCase& c = GetParam();
  QTemporaryDir dir;
  const QString native = dir.path() + "/page.help.xml";
  QFile f(native);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.write(c.xml);
  f.close();
  // Ends in a backslash because the table writes "{dir}guide.rtf" with no separator after the
  // marker.
  const std::string studioDir = FromNativePath(dir.path().toStdString()) + "\\";
  THFile ref(FromNativePath(native.toStdString()));
  std::string expected = c.helpFile;
  // 5 is the length of "{dir}"; an expectation without the marker, such as the Z: path, is
  // compared as it stands.
  if (const auto pos = expected.find("{dir}"); pos != std::string::npos) expected.replace(pos, 5, studioDir);
  EXPECT_EQ(ref.HelpFileName(), expected);
  EXPECT_EQ(ref.HasHelpFile(), !expected.empty());
  EXPECT_EQ(ref.Bookmark(), c.bookmark);
}

// The last row stops inside an unclosed element: the helpfile read before the error must still
// count.
INSTANTIATE_TEST_SUITE_P(
    HelpViewer, HelpReference,
    testing::Values(HelpRefCase{"relative", "<help><helpfile helpbm=\"orders\">docs\\orders.rtf</helpfile></help>",
                                "{dir}docs\\orders.rtf", "orders"},
                    HelpRefCase{"normalised", "<helpfile>sub\\..\\guide.rtf</helpfile>", "{dir}guide.rtf", ""},
                    HelpRefCase{"drive_kept", "<helpfile helpbm=\"a\">Z:\\srv\\help.chm</helpfile>",
                                "Z:\\srv\\help.chm", "a"},
                    HelpRefCase{"no_element", "<help/>", "", ""},
                    HelpRefCase{"broken_after_element", "<h><helpfile>a.rtf</helpfile><x>", "{dir}a.rtf", ""}));

TEST(HelpViewer, StarNamesTheProductHelpFile) {
  test::TempUser user;
  QTemporaryDir dir;
  QFile f(dir.path() + "/a.xml");
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.write("<helpfile helpbm=\"intro\">*</helpfile>");
  f.close();
  THFile ref(FromNativePath((dir.path() + "/a.xml").toStdString()));
  EXPECT_EQ(ref.HelpFileName(), PathOrganizer().GetHelpFile());
  EXPECT_EQ(ref.Bookmark(), "intro");
  EXPECT_FALSE(THFile("Z:\\no\\such\\file.xml").HasHelpFile());
}

}  // namespace
}  // namespace qx
