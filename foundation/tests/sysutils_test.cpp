#include "foundation/sysutils.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QHostAddress>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>

#include "foundation/colorutils.h"
#include "foundation/exceptions.h"
#include "foundation/nativepath.h"
#include "foundation/qtstring.h"
#include "foundation/testing/testutil.h"

namespace qx {
namespace {

TEST(SysUtils, Crc32KeysOfTexts) {
  struct Case {
    const char* text;
    const char* key;
  };
  const Case cases[] = {
      {"abc", "CADBBE3D"}, {"", "FFFFFFFF"}, {"123456789", "340BC6D9"},  // the check value CBF43926, not inverted
  };
  for (const Case& c : cases) EXPECT_EQ(StringCrc32Hex(c.text), c.key) << c.text;

  std::uint32_t crc = 0xFFFFFFFFu;
  CrcUpdate("ab", 2, crc);
  CrcUpdate("c", 1, crc);  // the register carries on across calls
  EXPECT_EQ(crc, 0xCADBBE3Du);
}

TEST(SysUtils, PortProbeSeesOnlyListeningSockets) {
  QTcpServer server;
  ASSERT_TRUE(server.listen(QHostAddress::LocalHost, 0));
  const int port = server.serverPort();
  EXPECT_TRUE(PortChecker().IsPortListening(port));

  QTcpSocket client;
  client.connectToHost(QHostAddress::LocalHost, port);
  ASSERT_TRUE(client.waitForConnected(5000));
  ASSERT_TRUE(server.waitForNewConnection(5000));
  QTcpSocket* accepted = server.nextPendingConnection();
  ASSERT_NE(accepted, nullptr);

  server.close();  // the accepted connection still holds the port, established
  EXPECT_FALSE(PortChecker().IsPortListening(port));
  EXPECT_FALSE(PortChecker().IsPortListening(-1));
  EXPECT_FALSE(PortChecker().IsPortListening(70000));
  accepted->close();
}

TEST(SysUtils, ScrambleRoundTrips) {
  const std::string texts[] = {"", "a", "secret", std::string("p\xC3\xA4ss w\0rd", 10), std::string(300, 'x')};
  for (const std::string& t : texts) {
    const std::string s = ScramblePassword(t);
    EXPECT_EQ(s.size(), 2 * t.size());
    EXPECT_EQ(s.find_first_not_of("0123456789ABCDEF"), std::string::npos);
    EXPECT_EQ(UnscramblePassword(s), t);
  }
  EXPECT_NE(ScramblePassword("aaaa"), "61616161");
  EXPECT_EQ(UnscramblePassword("ABC"), "");
  EXPECT_EQ(UnscramblePassword("ZZ"), "");
}

TEST(SysUtils, FileContentHasThreeAnswers) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  const std::string root = FromNativePath(FromQString(dir.path()));
  QFile empty(dir.filePath("empty.txt"));
  ASSERT_TRUE(empty.open(QIODevice::WriteOnly));
  empty.close();
  QFile full(dir.filePath("full.txt"));
  ASSERT_TRUE(full.open(QIODevice::WriteOnly));
  full.write("12345");
  full.close();

  struct Case {
    const char* name;
    TFileContent content;
    bool notEmpty;
  };
  const Case cases[] = {{"missing.txt", TFileContent::Missing, false},
                        {"empty.txt", TFileContent::Empty, false},
                        {"full.txt", TFileContent::HasContent, true}};
  for (const Case& c : cases) {
    const std::string file = root + "\\" + c.name;
    EXPECT_EQ(FileContentOf(file), c.content) << c.name;
    EXPECT_EQ(FileIsNotEmpty(file), c.notEmpty) << c.name;
  }
  EXPECT_EQ(FileSizeOf(root + "\\full.txt"), 5);
  EXPECT_EQ(FileSizeOf(root + "\\empty.txt"), 0);
  EXPECT_THROW(FileSizeOf(root + "\\missing.txt"), EFileOpenError);
}

TEST(SysUtils, ResourcesAreWrittenIntoNewFolders) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  const std::string root = FromNativePath(FromQString(dir.path()));
  const std::string target = "  " + root + "\\a\\b\\ spacer.gif ";
  ExtractResourceToFile("TESTFILE", "SAMPLE", target);
  QFile written(dir.filePath("a/b/spacer.gif"));
  ASSERT_TRUE(written.open(QIODevice::ReadOnly));
  EXPECT_EQ(written.readAll(), QByteArray("GIF89a-test-bytes"));

  EXPECT_THROW(ExtractResourceToFile("TESTFILE", "NONE", root + "\\x.gif"), Exception);
  QFile blocker(dir.filePath("file"));
  ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
  blocker.close();
  try {
    ExtractResourceToFile("TESTFILE", "SAMPLE", root + "\\file\\sub\\x.gif");
    FAIL() << "no error";
  } catch (const EqxFatalException& e) {
    EXPECT_EQ(std::string(e.what()),
              "An error occurred while creating folder \"" + ToNativePath(root + "\\file\\sub\\") + "\".");
  }
}

TEST(SysUtils, NoOldFamilyHere) {
  EXPECT_EQ(GetOSCode(), 8);
  test::Recorder().Calls.clear();
  EXPECT_TRUE(WarnLowResources(10));
  EXPECT_TRUE(WarnIfLowResources("low", 100));
  EXPECT_TRUE(test::Recorder().Calls.empty());
  EXPECT_EQ(GetHoverColor(1, 2, 3, 4), clBtnFace);
  EXPECT_EQ(static_cast<std::uint32_t>(clBtnFace), 0x8000000Fu);
}

TEST(SysUtils, RandomIdsVary) {
  const std::uint32_t first = GuidRandom();
  bool differs = false;
  for (int i = 0; i < 8 && !differs; ++i) differs = GuidRandom() != first;
  EXPECT_TRUE(differs);
}

}  // namespace
}  // namespace qx
