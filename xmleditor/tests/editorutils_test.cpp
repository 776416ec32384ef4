/*
 * Checks on real files that a stamp changes with size and write access, and on the current palette
 * that colour shifts stop at 255. The two tests share nothing.
 */
#include "xmleditor/editorutils.h"

#include <gtest/gtest.h>
#include <QFile>
#include <QTemporaryDir>

#include "foundation/colorutils.h"
#include "foundation/nativepath.h"

namespace qx {
namespace {

TEST(FileStamps, ChangesOfSizeAndWriteAccessShow) {
  QTemporaryDir dir;
  const QString native = dir.filePath("Doc.xml");
  const std::string file = FromNativePath(native.toStdString());
  const TFileStamp none = FileStampOf(file);
  EXPECT_EQ(none.Size, -1);
  EXPECT_EQ(none.Attr, -1);

  QFile f(native);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.write("<a/>");
  f.close();
  const TFileStamp first = FileStampOf(file);
  EXPECT_EQ(first.Size, 4);
  EXPECT_EQ(first.Name, "Doc.xml");
  EXPECT_EQ(first.Attr & faReadOnly, 0);
  EXPECT_TRUE(SameSearchRec(first, FileStampOf(file)));

  ASSERT_TRUE(f.open(QIODevice::Append));
  f.write("\n");
  f.close();
  const TFileStamp grown = FileStampOf(file);
  EXPECT_FALSE(SameSearchRec(first, grown));
  // Taking away write permission leaves the size at 5 bytes, so the difference from the grown
  // stamp has to come from the attribute.
  ASSERT_TRUE(f.setPermissions(QFile::ReadOwner));
  EXPECT_NE(FileStampOf(file).Attr & faReadOnly, 0);
  EXPECT_FALSE(SameSearchRec(grown, FileStampOf(file)));
}

TEST(EditorColors, ShiftedSystemColorsStopAt255) {
  const TColor window = ColorToRGB(clWindow);
  // Adding 300 overshoots for every red from 0 to 255, so the low byte must be 255 under any
  // palette while green and blue stay.
  const TColor shifted = ShiftSysColor(COLOR_WINDOW, 300, 0, 0);
  EXPECT_EQ(shifted & 0xFF, 255);
  EXPECT_EQ(shifted & 0xFFFF00, window & 0xFFFF00);
  const TColor highlight = ColorToRGB(clHighlight);
  const TColor hover = EditorButtonHoverColor();
  EXPECT_EQ(hover & 0xFF, std::min(255, (highlight & 0xFF) + 172));
  EXPECT_EQ((hover >> 16) & 0xFF, std::min(255, ((highlight >> 16) & 0xFF) + 104));
}

}  // namespace
}  // namespace qx
