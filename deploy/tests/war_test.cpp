/*
 * Packs small temporary folders with PackWarFile and reads the archives back through libzip. Put
 * builds the folder tree, and Entries turns an archive into a set of entry names, so that one
 * comparison catches missing and surplus entries alike. A last case has no folder to pack and
 * checks that no archive appears.
 */
#include <gtest/gtest.h>
#include <zip.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <set>
#include <string>

#include "deploy/publish/warpack.h"
#include "foundation/nativepath.h"

namespace qx {
namespace {

std::set<std::string> Entries(const QString& archive) {
  std::set<std::string> names;
  int err = 0;
  // An archive that cannot be opened gives an empty set, which fails the comparison in the tests.
  zip_t* z = zip_open(QFile::encodeName(archive).constData(), ZIP_RDONLY, &err);
  if (!z) return names;
  for (zip_int64_t i = 0; i < zip_get_num_entries(z, 0); ++i) names.insert(zip_get_name(z, i, 0));
  zip_discard(z);
  return names;
}

void Put(const QString& path, const QByteArray& data) {
  QDir().mkpath(QFileInfo(path).path());
  QFile f(path);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.write(data);
}

TEST(WarPackaging, PacksTheFolderWithItsSubFoldersAndWithoutTheBuildFiles) {
  QTemporaryDir dir;
  const QString app = dir.path() + "/app";
  Put(app + "/index.htm", "<html/>");
  Put(app + "/WEB-INF/web.xml", "<web-app/>");
  Put(app + "/WEB-INF/lib/x.jar", "jar");
  Put(app + "/@.pbl", "list");
  Put(app + "/@.dep", "deps");
  QDir().mkpath(app + "/empty");
  const QString war = dir.path() + "/out/shop.war";
  QDir().mkpath(dir.path() + "/out");
  // The target already holds bytes that are no zip archive; Entries can list the expected names
  // only after they were replaced.
  Put(war, "an older archive");
  // Starts outside the percent range, so the final 100 proves the callback ran.
  int last = -1;
  EXPECT_EQ(PackWarFile(FromNativePath(app.toStdString()), FromNativePath(war.toStdString()), [&](int p) { last = p; }),
            TWarResult::Written);
  EXPECT_EQ(Entries(war), (std::set<std::string>{"index.htm", "WEB-INF/", "WEB-INF/web.xml", "WEB-INF/lib/",
                                                 "WEB-INF/lib/x.jar", "empty/"}));
  EXPECT_EQ(last, 100);
  EXPECT_FALSE(QFile::exists(war + ".zip"));
}

TEST(WarPackaging, AWarInsideThePackedFolderDoesNotPackItself) {
  QTemporaryDir dir;
  Put(dir.path() + "/a.htm", "a");
  const QString war = dir.path() + "/self.war";
  EXPECT_EQ(PackWarFile(FromNativePath(dir.path().toStdString()), FromNativePath(war.toStdString())),
            TWarResult::Written);
  EXPECT_EQ(Entries(war), (std::set<std::string>{"a.htm"}));
}

TEST(WarPackaging, AMissingFolderWritesNothing) {
  QTemporaryDir dir;
  const QString war = dir.path() + "/x.war";
  EXPECT_EQ(PackWarFile(FromNativePath((dir.path() + "/none").toStdString()), FromNativePath(war.toStdString())),
            TWarResult::Failed);
  EXPECT_FALSE(QFile::exists(war));
}

}  // namespace
}  // namespace qx
