/*
 * Checks how the maintenance rules in a library's `.maint` files are read and applied. The fixture
 * lays out a small library on disk, and each test then calls Load on its own maintainer, so a test
 * can add or delete files before the walk. The loaded rules are queried by property path, library
 * path or deployed item, while server item types land in a shared list outside the maintainer.
 * Value conversions also go through a process-wide evaluator and hook, so the tests install what
 * they need and take it out again.
 */
#include "model/libmaint.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

#include "foundation/eventlog.h"
#include "foundation/tests/pathfakes.h"
#include "model/compilerservices.h"
#include "model/dictionaries.h"
#include "model/property.h"
#include "model/serveritemtypes.h"

namespace qx {
namespace {

// Evaluates the few expressions the tests use, through the resolver as the
// expression language would.
class FakeEvaluator : public TCompilerServices {
public:
  // Expressions are matched as whole strings, not parsed, so a test that uses a new expression
  // needs a branch here. The second branch also sets a variable and registers an object, which
  // makes the resolver handle both during a conversion.
  std::string EvaluateExpression(const std::string& expression, T_SymbolResolver& resolver) override {
    if (expression == ". + 'pt'") return resolver.GetValue(".") + "pt";
    if (expression == "set(unit, 'em'); . + unit + elmname") {
      resolver.SetValue("unit", "em");
      resolver.Register(std::make_unique<T_Object>());
      return resolver.GetValue(".") + resolver.GetValue("unit") + resolver.GetValue("elmname");
    }
    // The failing-conversion test sends "1 ~ 2" here and looks for this exact message in the log.
    throw Exception("Invalid operator: ~");
  }
};

class LibMaintTest : public test::PathsTest {
protected:
  void SetUp() override {
    PathsTest::SetUp();
    project.props["library"] = user.Studio("lib");
    Fresh().SetProject(&project);
    // Covers CRLF line ends, a comment line, blanks around an entry and the same undeploy item in
    // two casings. The visible entry lies inside the hidden folder.
    Write("lib/.maint",
          "# the library root\r\n"
          "hidden \\cpn\\a\r\n"
          "visible \\cpn\\a\\b\r\n"
          "  undeploy WEB-INF/lib/old.jar  \r\n"
          "undeploy web-inf/lib/OLD.JAR\r\n");
    // Mixes good lines with ones that must give no rule: no separator, no source name, a keyword
    // in capitals, and "--" without blanks around it. "dropme --" is valid, with an empty target.
    Write("lib/cpn/forms/.maint",
          "propconv caption -- title\n"
          "propconv oldfont.size -- font.size = . + 'pt'\n"
          "propconv dropme --\n"
          "propconv noseparator\n"
          "propconv -- nameless\n"
          "PROPCONV upper -- x\n"
          "libconv edit.qxel -- input.qxel\n"
          "libconv \\cpn\\old\\* -- \\cpn\\mid\\*\n"
          "libconv tight--x\n"
          "obsolete legacy\n"
          "sitype beans | ^Beans^ | /WEB-INF/beans\n");
    // The later prefix rule: it only chains when the walk reads "forms" before "zz".
    Write("lib/cpn/zz/.maint", Utf16("libconv \\cpn\\mid\\* -- \\cpn\\new\\*\r\nundeploy zz.txt\r\n"));
    // If this file were read, the whole of \cpn would count as hidden.
    Write("lib/cpn/forms/.svn/.maint", "hidden \\cpn\r\n");
    // A plain Load takes neither of these two names; the first is loaded later by explicit name.
    Write("lib/cpn/extra/more.maint", "undeploy extra.txt\n");
    Write("lib/cpn/extra/not.maint.txt", "undeploy never.txt\n");
  }
  // Services, dictionaries, language and the organizer's project pointer outlive a single test, so
  // they are put back here before the base fixture is torn down.
  void TearDown() override {
    maint.Clear();
    SetCompilerServices(nullptr);
    FreeDictPool();
    SetUILanguage("en");
    PathOrganizer().SetProject(nullptr);
    PathsTest::TearDown();
  }
  // Creates the parent folders and replaces a file that already exists. A failed ASSERT leaves
  // just this helper, so the calling test still runs on.
  void Write(const QString& rel, const QByteArray& bytes) {
    QDir().mkpath(QFileInfo(user.Native(rel)).absolutePath());
    QFile f(user.Native(rel));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
  }
  // Gives little-endian UTF-16 with its byte order mark: "l" becomes the bytes 6C 00. The undeploy
  // check for zz.txt passes only if Load decodes this.
  static QByteArray Utf16(const QString& text) {
    QByteArray bytes("\xFF\xFE", 2);
    for (QChar c : text) {
      bytes.append(static_cast<char>(c.unicode() & 0xFF));
      bytes.append(static_cast<char>(c.unicode() >> 8));
    }
    return bytes;
  }
  std::string Lib() const { return user.Studio("lib") + "\\"; }

  TLibMaintainer maint;
};

TEST_F(LibMaintTest, PropertyConversions) {
  maint.Load();
  EXPECT_EQ(maint.LibraryRoot(), Lib());
  const TPropConvDef* rename = maint.FindPropConv("caption", "\\cpn\\forms\\edit.qxel");
  ASSERT_NE(rename, nullptr);
  EXPECT_EQ(rename->Target, "title");
  EXPECT_EQ(rename->Expression, "");
  EXPECT_EQ(rename->Folder, "\\cpn\\forms");
  // Comparing pointers shows that both spellings reach the same definition, so property path and
  // folder ignore case.
  EXPECT_EQ(maint.FindPropConv("CAPTION", "\\CPN\\Forms\\other.qxel"), rename);

  const TPropConvDef* converted = maint.FindPropConv("oldfont.size", "\\cpn\\forms\\edit.qxel");
  ASSERT_NE(converted, nullptr);
  EXPECT_EQ(converted->Target, "font.size");
  EXPECT_EQ(converted->Expression, ". + 'pt'");

  // An empty target on a found definition means the property is dropped; that differs from null,
  // which means no rule applies.
  const TPropConvDef* dropped = maint.FindPropConv("dropme", "\\cpn\\forms\\edit.qxel");
  ASSERT_NE(dropped, nullptr);
  EXPECT_EQ(dropped->Target, "");

  // The first two ask for a real rule from outside its folder; the rest ask for names from the
  // malformed lines.
  struct Missing {
    const char* path;
    const char* file;
  } missing[] = {
      {"caption", "\\cpn\\other\\edit.qxel"},  {"caption", "edit.qxel"},
      {"noseparator", "\\cpn\\forms\\x.qxel"}, {"", "\\cpn\\forms\\x.qxel"},
      {"upper", "\\cpn\\forms\\x.qxel"},
  };
  for (const Missing& m : missing) EXPECT_EQ(maint.FindPropConv(m.path, m.file), nullptr) << m.path << " " << m.file;
}

TEST_F(LibMaintTest, ValueConversionsThroughTheEvaluator) {
  maint.Load();
  SetCompilerServices(std::make_unique<FakeEvaluator>());
  // Answers names the resolver does not hold itself, so "elmname" on the property "size" reads as
  // "size.elmname".
  SetPseudoPropertyHook([](TProperty* property, const std::string& name) { return property->GetName() + "." + name; });
  auto property = MakeNode<TProperty>();
  property->SetName("size");

  const TPropConvDef* rename = maint.FindPropConv("caption", "\\cpn\\forms\\edit.qxel");
  EXPECT_EQ(ConvertPropertyValue(*rename, property.get(), "Hello", "Z:\\p\\home.qxpa", 3), "Hello");
  const TPropConvDef* converted = maint.FindPropConv("oldfont.size", "\\cpn\\forms\\edit.qxel");
  EXPECT_EQ(ConvertPropertyValue(*converted, property.get(), "10", "Z:\\p\\home.qxpa", 4), "10pt");

  // Traced through the fake: "." is "2", unit was set to "em", and elmname comes from the hook,
  // giving "2" + "em" + "size.elmname".
  TPropConvDef assigning{"x", "y", "set(unit, 'em'); . + unit + elmname", "\\cpn"};
  EXPECT_EQ(ConvertPropertyValue(assigning, property.get(), "2", "Z:\\p\\home.qxpa", 5), "2emsize.elmname");
  // The fixture's TearDown does not reset this hook, so the test does.
  SetPseudoPropertyHook(nullptr);
}

TEST_F(LibMaintTest, FailingConversionKeepsTheValueAndWarns) {
  maint.Load();
  TPropConvDef failing{"old", "new", "1 ~ 2", "\\cpn"};
  struct Case {
    bool withEvaluator;
    const char* reason;
  } cases[] = {{true, "Invalid operator: ~"}, {false, "No expression evaluator"}};
  // One pass fails inside the evaluator, the other because none is installed. Both must hand back
  // the old value and log a single entry, so the second pass must not see the first one's.
  for (const Case& c : cases) {
    SetCompilerServices(c.withEvaluator ? std::make_unique<FakeEvaluator>() : nullptr);
    TEventLogScope scope(true);
    EXPECT_EQ(ConvertPropertyValue(failing, nullptr, "keep me", "Z:\\p\\home.qxpa", 12), "keep me");
    ASSERT_EQ(GetEventHandler()->Count(), 1);
    const TEEventItem* item = GetEventHandler()->GetItem(0);
    EXPECT_EQ(item->Level(), 2);
    EXPECT_NE(item->Text().find(c.reason), std::string::npos) << item->Text();
    // The file passed in as Z:\p\home.qxpa is logged without its drive and with forward slashes.
    EXPECT_NE(item->Text().find("File \"/p/home.qxpa\" Line \"12\"."), std::string::npos) << item->Text();
  }
}

TEST_F(LibMaintTest, LibraryPathConversions) {
  maint.Load();
  // A rule for a single file matches in any case and yields the spelling of the rule, hence the
  // lower-case result for the capitals.
  struct Case {
    const char* in;
    const char* out;
  } cases[] = {
      {"\\cpn\\forms\\edit.qxel", "\\cpn\\forms\\input.qxel"},
      {"\\CPN\\FORMS\\EDIT.QXEL", "\\cpn\\forms\\input.qxel"},
      {"\\cpn\\old\\x.qxel", "\\cpn\\new\\x.qxel"},  // both prefix rules, one after the other
      {"\\cpn\\mid\\y.qxel", "\\cpn\\new\\y.qxel"},
      {"\\CPN\\old\\x.qxel", "\\CPN\\old\\x.qxel"},  // prefixes compare in exact case
      {"\\cpn\\forms\\tight--x", "\\cpn\\forms\\tight--x"},
      {"\\cpn\\other.qxel", "\\cpn\\other.qxel"},
  };
  for (const Case& c : cases) {
    std::string path = c.in;
    maint.ConvertLibraryPath(path);
    EXPECT_EQ(path, c.out) << c.in;
  }
}

TEST_F(LibMaintTest, AFoldersOwnFileComesFirstThenItsSubfoldersInNameOrder) {
  // Each file takes the path one step further, so the last step is reached only
  // in that order. The subfolders are made in a scrambled order: a file system
  // that lists by creation (or its reverse) or by hash hardly gives name order.
  Write("lib/cpn/chain/.maint", "libconv \\cpn\\step0\\* -- \\cpn\\step1\\*\n");
  // File fK turns step K-1 into step K. Were f3 read before f2, its rule would look for step2 too
  // early and the path would stop there.
  for (int k : {5, 2, 8, 3, 7, 4, 6})
    Write(QString("lib/cpn/chain/f%1/.maint").arg(k),
          QString("libconv \\cpn\\step%1\\* -- \\cpn\\step%2\\*\n").arg(k - 1).arg(k).toUtf8());
  maint.Load();
  std::string path = "\\cpn\\step0\\x.qxel";
  maint.ConvertLibraryPath(path);
  EXPECT_EQ(path, "\\cpn\\step8\\x.qxel");
}

TEST_F(LibMaintTest, HiddenAndVisibleTheDeepestEntryWins) {
  maint.Load();
  // For \cpn\a\b\x both \cpn\a (hidden) and \cpn\a\b (visible) apply, and the longer one decides.
  // The "obsolete legacy" line hides that folder's contents too, and full paths under the library
  // root give the same answers as relative ones.
  struct Case {
    std::string path;
    bool hidden;
  } cases[] = {
      {"\\cpn\\a\\b\\x", false},
      {"\\cpn\\a\\c", true},
      {"\\cpn\\a", true},
      {"\\cpn\\A\\C", true},
      {"\\cpn\\a\\b", false},
      {"\\cpn", false},  // the .svn folder's file is not read
      {"\\cpn\\forms\\legacy\\old.qxel", true},
      {"\\cpn\\forms\\edit.qxel", false},
      {Lib() + "cpn\\a\\b\\x", false},
      {Lib() + "cpn\\a\\c", true},
      {"", false},
  };
  for (const Case& c : cases) EXPECT_EQ(maint.IsPathHidden(c.path), c.hidden) << c.path;
}

TEST_F(LibMaintTest, UndeployedItemsAndTheExtraFile) {
  maint.Load();
  EXPECT_TRUE(maint.IsUndeployed("WEB-INF/lib/old.jar"));
  EXPECT_TRUE(maint.IsUndeployed("web-inf/lib/old.jar"));
  EXPECT_TRUE(maint.IsUndeployed("zz.txt"));
  EXPECT_FALSE(maint.IsUndeployed("extra.txt"));
  EXPECT_FALSE(maint.IsUndeployed("never.txt"));

  // The extra file is named relative to the library's cpn folder. Its entries join those of the
  // normal walk, so zz.txt must still be found.
  maint.Load("extra\\more.maint");
  EXPECT_TRUE(maint.IsUndeployed("extra.txt"));
  EXPECT_TRUE(maint.IsUndeployed("zz.txt"));

  maint.Clear();
  EXPECT_FALSE(maint.IsUndeployed("zz.txt"));
  EXPECT_FALSE(maint.IsPathHidden("\\cpn\\a"));
}

TEST_F(LibMaintTest, ServerItemTypesAreTranslatedAndGoWithTheirFile) {
  // The caption in the sitype line is written ^Beans^, and this German entry supplies its
  // translation.
  Write("qxgen/_steer/lib.txt", "cpn\\forms\\.maint\r\n");
  Write("qxgen/_dict/de/lib.dict", "Beans=Bohnen\r\n");
  SetUILanguage("de");
  ASSERT_NE(RecreateDictPool(user.Studio("qxgen")), nullptr);

  maint.Load();
  const TServerItemType* beans = ServerItemTypes().FindByName("beans");
  ASSERT_NE(beans, nullptr);
  EXPECT_EQ(beans->Caption(), "Bohnen");
  EXPECT_EQ(beans->Location(), "/WEB-INF/beans");
  EXPECT_EQ(beans->Kind(), sikLibrary);
  // No .maint file here defines "java", so it must be present beside the library's types and
  // survive the reload below.
  EXPECT_NE(ServerItemTypes().FindByName("java"), nullptr);

  // Reloading without the file must take its type out of the shared list, so the beans pointer
  // from above is not used past this point.
  ASSERT_TRUE(QFile::remove(user.Native("lib/cpn/forms/.maint")));
  maint.Load();
  EXPECT_EQ(ServerItemTypes().FindByName("beans"), nullptr);
  EXPECT_NE(ServerItemTypes().FindByName("java"), nullptr);
}

}  // namespace
}  // namespace qx
