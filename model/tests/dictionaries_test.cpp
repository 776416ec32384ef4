#include "model/dictionaries.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "foundation/nativepath.h"
#include "foundation/qtstring.h"

namespace qx {
namespace {

// A qxgen folder with one steering file and a German dictionary stored as UTF-16.
class Dictionaries : public ::testing::Test {
protected:
  void SetUp() override {
    ASSERT_TRUE(dir_.isValid());
    QDir d(dir_.path());
    d.mkpath("qxgen/_steer/ignored.folder");
    d.mkpath("qxgen/_dict/de");
    write("qxgen/_steer/forms_en.txt", "cpn\\forms\\dialog.qxel\r\n  cpn\\forms\\other.qxel  \r\n\r\n");
    write("qxgen/_steer/menus.lst", "cpn\\menus\\bar.qxel\n");
    // UTF-16LE with its mark: "Ok = Gut", "Dialog:~Cancel=Abbrechen", a line without "=", "Größe=Size".
    const QString dict = QString::fromUtf8("Ok=Gut\r\nDialog:~Cancel=Abbrechen\r\nno pair here\r\n Größe=Grösse \r\nLoop=x^Loop^\r\n");
    QByteArray bytes("\xFF\xFE", 2);
    bytes.append(reinterpret_cast<const char*>(dict.utf16()), dict.size() * 2);
    write("qxgen/_dict/de/forms.dict", bytes);
    qxgen_ = FromNativePath(FromQString(dir_.filePath("qxgen")));
  }
  void TearDown() override {
    SetUILanguage("en");
    FreeDictPool();
  }
  void write(const QString& rel, const QByteArray& bytes) {
    QFile f(dir_.filePath(rel));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
  }
  std::string translate(TDictPool& pool, const std::string& file, std::string text) {
    pool.SelectDictionary(file);
    pool.Translate(text);
    return text;
  }

  QTemporaryDir dir_;
  std::string qxgen_;
};

TEST_F(Dictionaries, EnglishOnlyRemovesTheCarets) {
  TDictPool pool(qxgen_);
  const std::string file = "\\cpn\\forms\\dialog.qxel";
  EXPECT_EQ(translate(pool, file, "<b caption=\"^Ok^\"/>"), "<b caption=\"Ok\"/>\r\n");
  EXPECT_EQ(translate(pool, file, "^Dialog:~Cancel^ and ^Menu~:Close^"), "Cancel and Close\r\n");
  EXPECT_EQ(translate(pool, "CPN\\Forms\\Other.qxel", "^Ok^"), "Ok\r\n");
  EXPECT_EQ(pool.GetDictionaryFile(file), "*");
  EXPECT_EQ(pool.GetDictionaryFile("\\cpn\\none.qxel"), "");
}

TEST_F(Dictionaries, OtherLanguageLooksUpKeys) {
  SetUILanguage("de");
  TDictPool pool(qxgen_);
  const std::string file = "cpn\\forms\\dialog.qxel";
  struct Case {
    const char* in;
    const char* out;
  };
  const Case cases[] = {
      {"^Ok^", "Gut\r\n"},
      {"^ok^", "Gut\r\n"},                    // keys ignore case
      {"^Dialog:~Cancel^", "Abbrechen\r\n"},  // the full key
      {"^Other:~Cancel^", "Abbrechen\r\n"},   // the part after the marker is a key too
      {"^Other:~Missing^", "?Missing?\r\n"},
      {"^Missing^", "?Missing?\r\n"},
      {"^GRÖßE^", "Grösse\r\n"},
      {"a ^Ok^\nb ^Ok", "a Gut\r\nb ^Ok\r\n"},  // an unpaired caret stays
      {"no keys", "no keys"},                   // no caret: unchanged, no line break
      {"x='^Ok^'", "x='Gut'\r\n"},
  };
  for (const Case& c : cases) EXPECT_EQ(translate(pool, file, c.in), c.out) << c.in;
  EXPECT_EQ(pool.GetDictionaryFile(file), qxgen_ + "\\_dict\\de\\forms.dict");

  // A value holding its own key ends after a bounded number of passes.
  const std::string looped = translate(pool, file, "^Loop^");
  EXPECT_EQ(looped.substr(0, 3), "xxx");
  EXPECT_LT(looped.size(), 2000u);
}

TEST_F(Dictionaries, MissingDictionaryClearsTheSelection) {
  SetUILanguage("de");
  TDictPool pool(qxgen_);
  EXPECT_EQ(translate(pool, "cpn\\forms\\dialog.qxel", "^Ok^"), "Gut\r\n");
  // menus.dict does not exist in German: keys are left as they are, not
  // translated with the forms dictionary still selected.
  EXPECT_EQ(translate(pool, "cpn\\menus\\bar.qxel", "^Ok^"), "^Ok^");
  EXPECT_EQ(pool.Selected(), nullptr);
  // A file that is not mapped selects nothing either.
  EXPECT_EQ(translate(pool, "cpn\\forms\\dialog.qxel", "^Ok^"), "Gut\r\n");
  EXPECT_EQ(translate(pool, "cpn\\unknown.qxel", "^Ok^"), "^Ok^");
}

TEST_F(Dictionaries, PoolExistsOnlyWithTheFolder) {
  EXPECT_EQ(RecreateDictPool(qxgen_ + "\\missing"), nullptr);
  EXPECT_EQ(DictPool(), nullptr);
  TDictPool* pool = RecreateDictPool(qxgen_);
  ASSERT_NE(pool, nullptr);
  EXPECT_EQ(DictPool(), pool);
  FreeDictPool();
  EXPECT_EQ(DictPool(), nullptr);
}

}  // namespace
}  // namespace qx
