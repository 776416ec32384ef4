/*
 * Checks how the JDBC driver list is found, parsed and handed out as two comma-joined strings, one
 * of classes and one of URLs. Each test puts a jdbcdrivers.xml into a temporary program folder,
 * calls ReadJdbcDrivers and then looks at the lists. The lists and the last error outlive a call
 * and also a test, so a test may find what an earlier one read. The library folder takes part only
 * while a path organizer exists, which is why the organizer is dropped before and after each test.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <algorithm>
#include <array>

#include "foundation/nativepath.h"
#include "foundation/pathorganizer.h"
#include "foundation/qtstring.h"
#include "foundation/testing/testutil.h"
#include "model/libcash.h"

namespace qx {
namespace {

// A program folder of its own (QX_INSTALL_DIR) and a private home, so that
// neither the build tree nor the user's settings take part.
class JdbcDriversTest : public ::testing::Test {
protected:
  void SetUp() override {
    ASSERT_TRUE(dir_.isValid());
    home_ = dir_.path() + "/home";
    install_ = dir_.path() + "/install";
    QDir().mkpath(home_);
    QDir().mkpath(install_);
    // Taken before the variables are overwritten. A variable that was not set gives a null array,
    // which restore tells apart from an empty one and unsets again.
    saved_ = {qgetenv("QX_INSTALL_DIR"), qgetenv("HOME"), qgetenv("XDG_CONFIG_HOME")};
    qputenv("QX_INSTALL_DIR", install_.toUtf8());
    qputenv("HOME", home_.toUtf8());
    qputenv("XDG_CONFIG_HOME", (home_ + "/.config").toUtf8());
    SetPathOrganizer(nullptr);
  }
  void TearDown() override {
    SetPathOrganizer(nullptr);
    restore("QX_INSTALL_DIR", saved_[0]);
    restore("HOME", saved_[1]);
    restore("XDG_CONFIG_HOME", saved_[2]);
  }
  static void restore(const char* name, const QByteArray& value) {
    if (value.isNull())
      qunsetenv(name);
    else
      qputenv(name, value);
  }
  void Place(const QString& folder, const std::string& fixture) {
    QDir().mkpath(folder);
    // QFile::copy does not overwrite, so a list placed earlier in the same folder has to go first.
    QFile::remove(folder + "/jdbcdrivers.xml");
    ASSERT_TRUE(QFile::copy(ToQString(test::DataPath("jdbc/" + fixture)), folder + "/jdbcdrivers.xml"));
  }

  QTemporaryDir dir_;
  QString home_, install_;
  std::array<QByteArray, 3> saved_;
};

TEST_F(JdbcDriversTest, ClassesAndUrlsFromAnyDepthWithAngleBracketsEscaped) {
  Place(install_ + "/conf", "drivers.xml");
  // An empty answer means that no error occurred.
  EXPECT_EQ(ReadJdbcDrivers(), "");
  EXPECT_EQ(JdbcDriverClasses(), "org.example.First,org.example.Second");
  EXPECT_EQ(JdbcDriverUrls(), "jdbc:first://&lt;host&gt;/&lt;db&gt;,jdbc:second:&lt;file&gt;");
}

TEST_F(JdbcDriversTest, AParseErrorIsAnsweredWithItsLineAndKeepsWhatCameBefore) {
  Place(install_ + "/conf", "broken.xml");
  const std::string error = ReadJdbcDrivers();
  EXPECT_NE(error.find(". Line: 8"), std::string::npos) << error;
  EXPECT_EQ(JdbcDriversError(), error);
  // The driver read before the faulty place stays in the list, and nothing after it is added.
  EXPECT_EQ(JdbcDriverClasses(), "org.example.First");
}

TEST_F(JdbcDriversTest, WithoutAFileTheListsKeepTheirLastContents) {
  Place(install_ + "/conf", "drivers.xml");
  ReadJdbcDrivers();
  QFile::remove(install_ + "/conf/jdbcdrivers.xml");
  // A missing file is no error, and it does not clear the lists either.
  EXPECT_EQ(ReadJdbcDrivers(), "");
  EXPECT_EQ(JdbcDriverClasses(), "org.example.First,org.example.Second");
}

TEST_F(JdbcDriversTest, TheLibraryFolderIsAskedOnlyOnceThePathOrganizerExists) {
  // With QX_INSTALL_DIR set the library folder is the program folder's "lib".
  Place(install_ + "/lib/conf", "broken.xml");
  Place(install_ + "/conf2", "drivers.xml");  // not a candidate
  // Compared with the earlier contents and not with an empty string, since another test may have
  // filled the lists already.
  const std::string before = JdbcDriverClasses();
  ReadJdbcDrivers();
  EXPECT_EQ(JdbcDriverClasses(), before);
  // Reading the list must not bring the organizer into being, or the library folder would be
  // searched from the first call on.
  EXPECT_FALSE(PathOrganizerExists());
  // Asking for the organizer creates it, and from here on "lib/conf" is searched as well.
  PathOrganizer();
  ReadJdbcDrivers();
  EXPECT_EQ(JdbcDriverClasses(), "org.example.First");
  // The folder beside the program comes first.
  Place(install_ + "/conf", "drivers.xml");
  // Both folders now hold a list. The second class appears only in the one beside the program,
  // which shows that this one was read.
  ReadJdbcDrivers();
  EXPECT_EQ(JdbcDriverClasses(), "org.example.First,org.example.Second");
}

TEST_F(JdbcDriversTest, TheShippedListReadsCleanly) {
  QDir().mkpath(install_ + "/conf");
  ASSERT_TRUE(
      QFile::copy(QString(QX_SOURCE_ROOT) + "/library/conf/jdbcdrivers.xml", install_ + "/conf/jdbcdrivers.xml"));
  EXPECT_EQ(ReadJdbcDrivers(), "");
  EXPECT_NE(JdbcDriverClasses().find("org.postgresql.Driver"), std::string::npos);
  EXPECT_NE(JdbcDriverUrls().find("jdbc:postgresql://&lt;host&gt;:&lt;port&gt;/&lt;database&gt;"), std::string::npos);
  // Items are joined with commas: no item may hold one.
  const std::string classes = JdbcDriverClasses(), urls = JdbcDriverUrls();
  // A list of n items has n - 1 commas, so equal counts mean as many URLs as classes. With three
  // of each, a comma inside one URL would make it 3 against 2.
  EXPECT_EQ(std::count(classes.begin(), classes.end(), ','), std::count(urls.begin(), urls.end(), ','));
}

}  // namespace
}  // namespace qx
