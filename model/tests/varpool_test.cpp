/*
 * Exercises the variable pool: scoped and stacked variables, names computed from the page being
 * compiled, recording of reads and writes during a build, and text expansion. A fake compiler and
 * fake dependency items stand in for the services the pool asks, and tests change their fields
 * between lookups to steer the answers. Those services, the build flag, the sub-application and
 * the hooks are global, so the fixture resets them after each test. The path tests use another
 * fixture and a real path organizer.
 */
#include "model/varpool.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <utility>
#include <vector>

#include "foundation/buildstate.h"
#include "foundation/tests/pathfakes.h"
#include "model/buildservices.h"
#include "model/compilerservices.h"
#include "model/property.h"

namespace qx {
namespace {

// A page compiler in the middle of a page.
class FakeCompiler : public TCompilerServices {
public:
  // Reads s:who from the pool it is handed and puts it into the result, which proves that the
  // caller passed its own pool. With s:who set to "ann", "50%" comes back as "[50%|ann]".
  std::string ExpandTemplateText(TVarPool& pool, const std::string& text, TProperty* property) override {
    expanded.push_back(text);
    contexts.push_back(property);
    std::string value;
    pool.ResolveVariable("s:who", value);
    return "[" + text + "|" + value + "]";
  }
  TProperty* CompilingNode() const override { return compiling; }
  // While repeating is set, the compiling node also serves as the repeat node, which turns the
  // POSITION names into expressions.
  TProperty* FindRepeatNode() const override { return repeating ? compiling : nullptr; }
  std::string ComponentInstanceTop() const override { return instance; }
  std::string FormNameTop() const override { return "loginform"; }
  std::string SourcePrefix() const override { return srcPrefix; }
  bool CompilesStaticHtml() const override { return staticHtml; }
  std::string StaticHtmlRootPath() const override { return "../.."; }
  std::string MakePageRelativePath(const std::string& path) const override { return "..\\.." + path; }
  std::string PageInfo() const override { return "info"; }
  std::string PageName() const override { return "home"; }
  std::string Language() const override { return "de"; }
  std::string Charset() const override { return "UTF-8"; }
  bool IsConfigPage() const override { return configPage; }
  std::string PagePath() const override { return "shop\\home"; }
  // Counts up on each call. Starting from 6, the first UXV is "xv7", so a second lookup of UXV in
  // the same test would give another value.
  int NextXvValue() override { return ++xv; }
  std::string BlockSequenceTop() const override { return block; }
  char DecimalSeparator() const override { return ','; }
  char GroupingSeparator() const override { return grouping; }
  std::string EmptyElementClose() const override { return "/"; }

  TProperty* compiling = nullptr;
  bool repeating = false;
  // Component name and instance name, parted by a colon. The whole text is also the prefix under
  // which c: variables of the component are stored.
  std::string instance = "cart:cart1";
  std::string srcPrefix;
  bool staticHtml = false;
  bool configPage = false;
  int xv = 6;
  std::string block;
  char grouping = '.';
  // Filled in step with contexts: entries at the same index belong to the same call.
  std::vector<std::string> expanded;
  std::vector<TProperty*> contexts;
};

// A dependency item of a fake build: remembers what was recorded on it.
class FakeDepItem : public TDepItemBase {
public:
  // The same type and name give the same item, so a repeated dependency overwrites its value
  // instead of adding a line. The map owns the items, and the returned pointers stay valid when
  // more are added.
  TDepItemBase* AddDependency(int type, const std::string& name) override {
    auto& target = targets[{type, name}];
    if (!target) target = std::make_unique<FakeDepItem>();
    return target.get();
  }
  void SetValue(const std::string& text) override { value = text; }

  // "type name=value" of every recorded dependency, in key order.
  std::vector<std::string> Recorded() const {
    std::vector<std::string> out;
    for (const auto& [key, item] : targets)
      out.push_back(std::to_string(key.first) + " " + key.second + "=" + item->value);
    return out;
  }

  std::string value;
  std::map<std::pair<int, std::string>, std::unique_ptr<FakeDepItem>> targets;
};

using Lines = std::vector<std::string>;

class VarPoolTest : public ::testing::Test {
protected:
  void SetUp() override {
    // The raw pointer is taken before ownership moves away. It is only for adjusting the fake and
    // must not be used once the services have been replaced.
    auto fake = std::make_unique<FakeCompiler>();
    compiler = fake.get();
    SetCompilerServices(std::move(fake));
  }
  // The dependency hooks capture the fixture, so they must be gone before it is destroyed. The
  // other resets keep one test's settings from reaching the next.
  void TearDown() override {
    SetCompilerServices(nullptr);
    SetDepItemHooks(nullptr, nullptr);
    SetBuildRunning(false);
    SetSubApplication("");
    SetElementSymbolHook(nullptr);
    SetCurrentProperty(nullptr);
  }
  // A build is running with a page item and, when asked, a component item.
  void StartBuild(bool withComponent) {
    SetBuildRunning(true);
    SetDepItemHooks([this] { return &pageItem; },
                    [this, withComponent]() -> TDepItemBase* { return withComponent ? &componentItem : nullptr; });
  }
  std::string Resolve(const std::string& name, bool* found = nullptr) {
    // The starting text shows whether a failed lookup clears the value: tests expect "" and would
    // see "stale" otherwise.
    std::string value = "stale";
    const bool f = pool.ResolveVariable(name, value);
    if (found) *found = f;
    return value;
  }

  TVarPool pool;
  FakeCompiler* compiler = nullptr;
  FakeDepItem pageItem, componentItem;
};

TEST(VarPoolNames, ScopeSplitting) {
  struct Case {
    const char* name;
    int code;
    const char* bare;
  } cases[] = {
      {"x", vsPlain, "x"},   {"s:x", vsS, "x"},         {"g:x", vsG, "x"},         {"c:x", vsC, "x"},
      {"p:x", vsP, "x"},     {"a:x", vsA, "x"},         {"x:abc", vsPlain, "abc"}, {"S:x", vsPlain, "x"},
      {"s:", vsPlain, "s:"}, {"ab:c", vsPlain, "ab:c"}, {":ab", vsPlain, ":ab"},   {"s:a:b", vsS, "a:b"},
      {"", vsPlain, ""},
  };
  for (const Case& c : cases) {
    int code = 0;
    std::string bare;
    TVarPool::SplitName(c.name, code, bare);
    EXPECT_EQ(code, c.code) << c.name;
    EXPECT_EQ(bare, c.bare) << c.name;
  }
}

TEST_F(VarPoolTest, ScopesKeepTheirOwnVariables) {
  pool.SetVariable("x", "plain", '0');
  pool.SetVariable("s:x", "session", '0');
  pool.SetVariable("g:x", "global", '0');
  EXPECT_EQ(pool.GetVariable("x"), "plain");
  // Variable names ignore case, unlike the built-in names.
  EXPECT_EQ(pool.GetVariable("X"), "plain");
  EXPECT_EQ(pool.GetVariable("s:x"), "session");
  EXPECT_EQ(pool.GetVariable("g:x"), "global");
  EXPECT_EQ(pool.GetVariable("p:x"), "");
  EXPECT_TRUE(pool.HasVariable("x", vsG));
  EXPECT_FALSE(pool.HasVariable("x", vsA));
  // Resolution reads g: and a: names from the plain scope.
  EXPECT_EQ(Resolve("g:x"), "plain");
  EXPECT_EQ(Resolve("s:x"), "session");
  bool found = true;
  EXPECT_EQ(Resolve("p:x", &found), "");
  EXPECT_FALSE(found);
  EXPECT_EQ(Resolve("", &found), "");
  EXPECT_FALSE(found);
}

TEST_F(VarPoolTest, StackedValues) {
  pool.SetVariable("n", "1", '0');
  pool.PushVariable("n", "2");
  EXPECT_EQ(pool.GetVariable("n"), "2");
  // The tracked setter replaces only the top of the stack and the source. Over "2" and "1" it
  // leaves "3" and "1", so the pop below brings back "1".
  pool.SetVariableTracked("n", "3", '5');
  EXPECT_EQ(pool.GetVariable("n"), "3");
  // A scope has to be selected before its items are read by index. The whole stack is one item
  // whose value holds the entries newest first, joined by the delimiter.
  pool.SelectScope(vsPlain);
  ASSERT_EQ(pool.GetScopeCount(vsPlain), 1);
  EXPECT_EQ(pool.GetSelectedItem(0)->Value, std::string("3") + kStackDelimiter + "1");
  EXPECT_EQ(pool.GetSelectedItem(0)->Source, '5');
  pool.PopVariable("n");
  EXPECT_EQ(pool.GetVariable("n"), "1");
  // Without a stack a pop empties the variable, which stays defined.
  pool.PopVariable("n");
  EXPECT_EQ(pool.GetVariable("n"), "");
  EXPECT_TRUE(pool.HasVariable("n", vsPlain));
  // A pop on an unknown name does not define it.
  pool.PopVariable("absent");
  EXPECT_FALSE(pool.HasVariable("absent", vsPlain));

  // A push on an absent variable makes it with source "0"; SetVariable replaces the whole stack.
  pool.PushVariable("s:m", "a");
  pool.PushVariable("s:m", "b");
  pool.SetVariable("s:m", "c", '7');
  pool.PopVariable("s:m");
  EXPECT_EQ(pool.GetVariable("s:m"), "");
}

TEST_F(VarPoolTest, ClearingScopesAndSequence) {
  pool.SetVariable("b", "1", '0');
  pool.SetVariable("A", "2", '0');
  pool.SetVariable("s:c", "3", '0');
  pool.Objects()["obj"] = std::make_unique<T_Object>();
  // This selection lists "A" before "b" although "b" was set first. Sequence still tells the order
  // of setting.
  pool.SelectScope(0x80 | vsPlain);
  ASSERT_EQ(pool.GetScopeCount(vsPlain), 2);
  EXPECT_EQ(pool.GetSelectedItem(0)->Name, "A");
  EXPECT_EQ(pool.GetSelectedItem(0)->Sequence, 2);
  EXPECT_EQ(pool.GetSelectedItem(1)->Name, "b");
  EXPECT_EQ(pool.GetSelectedItem(2), nullptr);

  // Clearing another scope leaves the plain variables and the objects alone. The objects go
  // together with the plain scope.
  pool.ClearScope(vsS);
  EXPECT_EQ(pool.GetScopeCount(vsS), 0);
  EXPECT_EQ(pool.GetScopeCount(vsPlain), 2);
  EXPECT_EQ(pool.Objects().size(), 1u);

  pool.ClearScope(vsPlain);
  EXPECT_EQ(pool.GetScopeCount(vsPlain), 0);
  EXPECT_TRUE(pool.Objects().empty());

  pool.SetVariable("s:d", "4", '0');
  // After everything is cleared, numbering starts over, so the next variable has sequence 1.
  pool.ClearScope(vsAll);
  EXPECT_EQ(pool.GetScopeCount(vsS), 0);
  pool.SetVariable("e", "5", '0');
  pool.SelectScope(vsPlain);
  EXPECT_EQ(pool.GetSelectedItem(0)->Sequence, 1);
}

TEST_F(VarPoolTest, BuiltInNames) {
  auto page = MakeNode<TProperty>();
  page->SetName("home");
  compiler->compiling = page.get();
  compiler->block = "12";
  // CONFIG_NAME joins the page path, with forward slashes, and the name of the compiling node:
  // "shop\home" and "home" give "/shop/home/home". Character codes are strung together and a part
  // without a number is skipped, so "#65#x#66" is "AB"; "#233" yields the two UTF-8 bytes of that
  // character.
  struct Case {
    const char* name;
    const char* value;
  } cases[] = {
      {"QXCINST", "cart1"},
      {"QXCNAME", "cart"},
      {"FORM_NAME", "loginform"},
      {"POSITION_1", "0"},
      {"POSITION", "1"},
      {"UXV", "xv7"},
      {"REL", ""},
      {"DS", ","},
      {"GS", "."},
      {"TCC", "/"},
      {"CSOL", ""},
      {"CSOR", "?"},
      {"PAGE_INFO", "info"},
      {"PAGE_NAME", "home"},
      {"LANG", "de"},
      {"CHARSET", "UTF-8"},
      {"IS_CONFIG_PAGE", "false"},
      {"CONFIG_NAME", "/shop/home/home"},
      {"PBSEQ", "12"},
      {"PFIX", "pf_12_"},
      {"#13#10", "\r\n"},
      {"#65#x#66", "AB"},
      {"#233", "\xC3\xA9"},
  };
  for (const Case& c : cases) {
    bool found = false;
    EXPECT_EQ(Resolve(c.name, &found), c.value) << c.name;
    EXPECT_TRUE(found) << c.name;
  }
  // Built-in names are exact and plain; "_" never names one.
  pool.SetVariable("_PAGE_NAME", "mine", '0');
  EXPECT_EQ(Resolve("_PAGE_NAME"), "mine");
  bool found = true;
  EXPECT_EQ(Resolve("page_name", &found), "");
  EXPECT_FALSE(found);
  // With a scope prefix the name is an ordinary variable, and none was set in that scope.
  EXPECT_EQ(Resolve("s:PAGE_NAME"), "");
}

TEST_F(VarPoolTest, BuiltInNamesFollowThePage) {
  auto page = MakeNode<TProperty>();
  page->SetName("cfg");
  compiler->compiling = page.get();
  compiler->repeating = true;
  compiler->instance = "cart";
  // A comma as grouping sign swaps the values of CSOL and CSOR compared with the previous test.
  compiler->grouping = ',';
  compiler->staticHtml = true;
  compiler->configPage = true;
  SetSubApplication("sub");
  struct Case {
    const char* name;
    const char* value;
  } cases[] = {
      {"QXCINST", "??"},
      {"QXCNAME", "cart"},
      {"POSITION_1", "$vof(position() - 1)"},
      {"POSITION", "$vof(position())"},
      {"REL", "../.."},
      {"CSOL", "?"},
      {"CSOR", ""},
      {"IS_CONFIG_PAGE", "true"},
      {"CONFIG_NAME", "cfg"},
      {"PBSEQ", ""},
      {"PFIX", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(Resolve(c.name), c.value) << c.name;

  // Off a configuration page the name gets the sub-application and the page path in front. Without
  // a compiling node it is empty.
  compiler->configPage = false;
  EXPECT_EQ(Resolve("CONFIG_NAME"), "/sub/shop/home/cfg");
  compiler->compiling = nullptr;
  EXPECT_EQ(Resolve("CONFIG_NAME"), "");

  // Each read makes a new identifier, so only the "ID" at its start and the difference between two
  // reads can be checked.
  const std::string first = Resolve("UID"), second = Resolve("UID");
  EXPECT_EQ(first.rfind("ID", 0), 0u);
  EXPECT_NE(first, second);
}

TEST_F(VarPoolTest, LibraryPathDuringABuild) {
  // The steps build on each other: the sub-application is added in encoded form, then static HTML
  // puts the root path in front. The source prefix takes the place of that root path although
  // static HTML is still on.
  StartBuild(false);
  EXPECT_EQ(Resolve("LIB_PATH"), "cpn");
  SetSubApplication("my app");
  EXPECT_EQ(Resolve("LIB_PATH"), "my%20app/cpn");
  compiler->staticHtml = true;
  EXPECT_EQ(Resolve("LIB_PATH"), "../../my%20app/cpn");
  compiler->srcPrefix = "http://cdn.example";
  EXPECT_EQ(Resolve("LIB_PATH"), "http://cdn.example/my%20app/cpn");
}

class VarPoolPathsTest : public test::PathsTest {};

// No build is running here, so the folders come from the path organizer and the library path
// becomes a file URL. The values carry no trailing backslash, which is why the checks cut it from
// the project folder or add it before comparing.
TEST_F(VarPoolPathsTest, FoldersOfThePathOrganizer) {
  TPathOrganizer& paths = Fresh();
  project.props["library"] = user.Studio("my lib");
  paths.SetProject(&project);
  TVarPool pool;
  std::string value;
  ASSERT_TRUE(pool.ResolveVariable("LIB_PATH", value));
  EXPECT_EQ(value, "file://" + user.Native("my lib").replace(" ", "%20").toStdString() + "/cpn");
  ASSERT_TRUE(pool.ResolveVariable("PRJ_PATH", value));
  EXPECT_EQ(value, Prj().substr(0, Prj().size() - 1));
  ASSERT_TRUE(pool.ResolveVariable("PRJS_PATH", value));
  EXPECT_EQ(value, paths.DefaultProjectsDir());
  ASSERT_TRUE(pool.ResolveVariable("BUILDS_PATH", value));
  EXPECT_EQ(value, paths.BuildRoot());
  ASSERT_TRUE(pool.ResolveVariable("TARGET_PATH", value));
  EXPECT_EQ(value + "\\", paths.GetWebAppDir());
  ASSERT_TRUE(pool.ResolveVariable("APPSVR_PATH", value));
  EXPECT_EQ(value + "\\", paths.GetTomcatDir());
  // The project belongs to the fixture, so the organizer is detached from it before the test ends.
  paths.SetProject(nullptr);
}

TEST_F(VarPoolPathsTest, PrivatePoolOfTheOrganizer) {
  TPathOrganizer& paths = Fresh();
  // The organizer has no pool until one is installed. After that, its SetVar writes into the very
  // pool returned here.
  EXPECT_EQ(PathOrganizerPool(paths), nullptr);
  InstallPathOrganizerPool(paths);
  TVarPool* pool = PathOrganizerPool(paths);
  ASSERT_NE(pool, nullptr);
  paths.SetVar("s:out", "x");
  EXPECT_EQ(pool->GetVariable("s:out"), "x");
  EXPECT_EQ(paths.ExpandText("plain"), "plain");
}

TEST_F(VarPoolTest, TrackedReadsAreRecordedDuringABuild) {
  pool.SetVariable("s:user", "ann", '0');
  pool.SetVariable("p:title", "Shop", '0');
  // Stored under the full instance name. "c:total" finds it because the current instance and a dot
  // are put in front of the bare name, while a name with a backslash, as in the next line, is used
  // unchanged.
  pool.SetVariable("c:cart:cart1.total", "9", '0');
  pool.SetVariable("c:cpn\\shared", "1", '0');

  // Outside a build nothing is recorded.
  EXPECT_EQ(Resolve("s:user"), "ann");
  EXPECT_TRUE(pageItem.targets.empty());

  StartBuild(false);
  bool found = true;
  EXPECT_EQ(Resolve("s:user"), "ann");
  // A read that finds nothing is recorded as well, with an empty value.
  EXPECT_EQ(Resolve("s:none", &found), "");
  EXPECT_FALSE(found);
  EXPECT_EQ(Resolve("p:title"), "Shop");  // p: and c: reads are a component's only
  EXPECT_EQ(Resolve("c:total"), "9");
  EXPECT_EQ(pageItem.Recorded(), (Lines{"310 s:none=", "310 s:user=ann"}));

  StartBuild(true);
  EXPECT_EQ(Resolve("s:user"), "ann");
  EXPECT_EQ(Resolve("p:title"), "Shop");
  EXPECT_EQ(Resolve("c:total"), "9");
  EXPECT_EQ(Resolve("c:cpn\\shared"), "1");
  EXPECT_EQ(componentItem.Recorded(),
            (Lines{"310 c:cart:cart1.total=9", "310 c:cpn\\shared=1", "310 p:title=Shop", "310 s:user=ann"}));
  // The component's reads went to its own item; the page item still holds just the two records
  // from before.
  EXPECT_EQ(pageItem.Recorded().size(), 2u);
}

TEST_F(VarPoolTest, TrackedWritesAreRecordedDuringABuild) {
  // Written before the build starts, so it is stored but not recorded.
  pool.SetVariableTracked("s:before", "x", '0');
  EXPECT_TRUE(pageItem.targets.empty());

  StartBuild(false);
  pool.SetVariableTracked("s:text", "a\r\nb\rc", '0');
  pool.SetVariableTracked("p:t", "1", '3');
  pool.SetVariableTracked("c:n", "2", '0');
  pool.SetVariableTracked("g:n", "3", '0');
  pool.SetVariableTracked("plain", "4", '0');
  // A record holds the source character followed by the value: source 3 and value "1" give "31".
  // Line ends become plain line feeds in the record only, as the pool keeps the original text.
  // Writes to g: and plain names leave no record.
  EXPECT_EQ(pageItem.Recorded(), (Lines{"320 c:n=02", "320 p:t=31", "320 s:text=0a\nb\nc"}));
  EXPECT_EQ(pool.GetVariable("s:text"), "a\r\nb\rc");

  // A component's c: variable is stored under its instance.
  StartBuild(true);
  pool.SetVariableTracked("c:total", "9", '0');
  pool.SetVariableTracked("c:cpn\\shared", "1", '0');
  pool.SetVariableTracked("s:u", "v", '0');
  EXPECT_EQ(componentItem.Recorded(), (Lines{"320 c:cart:cart1.total=09", "320 c:cpn\\shared=01", "320 s:u=0v"}));
  // The bare name is not defined in the c: scope; only the name with the instance in front is. The
  // lookup below finds it by adding the same prefix.
  EXPECT_TRUE(pool.HasVariable("cart:cart1.total", vsC));
  EXPECT_FALSE(pool.HasVariable("total", vsC));
  EXPECT_EQ(Resolve("c:total"), "9");
}

TEST_F(VarPoolTest, ElementSymbolsOfTheNearestContext) {
  std::vector<std::string> asked;
  // Logs each question before answering, so the list at the end shows which property was asked and
  // in what order. Returning false means the name is unknown.
  SetElementSymbolHook([&](TProperty* property, const std::string& name, std::string& value) {
    asked.push_back(property->GetName() + "." + name);
    if (name != "elmpath") return false;
    value = "/" + property->GetName();
    return true;
  });
  auto page = MakeNode<TProperty>();
  page->SetName("page");
  TProperty* first = page->SubProperties().AddProperty("title", 4);
  auto context = MakeNode<TProperty>();
  context->SetName("context");
  auto current = MakeNode<TProperty>();
  current->SetName("current");

  bool found = true;
  EXPECT_EQ(Resolve("elmpath", &found), "");  // nothing to ask
  EXPECT_FALSE(found);
  compiler->compiling = page.get();
  // With only a compiling page, its first sub-property is asked rather than the page itself. A
  // context property takes precedence over that, and the current property over both.
  EXPECT_EQ(Resolve("elmpath"), "/title");
  ASSERT_EQ(first->GetName(), "title");
  pool.SetContextProperty(context.get());
  EXPECT_EQ(Resolve("g:elmpath"), "/context");
  SetCurrentProperty(current.get());
  EXPECT_EQ(Resolve("elmpath"), "/current");
  EXPECT_EQ(Resolve("nothing", &found), "");
  EXPECT_FALSE(found);
  // A plain variable comes before the element.
  pool.SetVariable("elmpath", "var", '0');
  EXPECT_EQ(Resolve("elmpath"), "var");
  // Four questions for six lookups: the first had no element to ask, and the last was answered by
  // the plain variable.
  EXPECT_EQ(asked, (Lines{"title.elmpath", "context.elmpath", "current.elmpath", "current.nothing"}));
}

TEST_F(VarPoolTest, ExpandTextUsesTheTemplateLanguageOnlyWhenNeeded) {
  auto property = MakeNode<TProperty>();
  pool.SetVariable("s:who", "ann", '0');
  EXPECT_EQ(pool.ExpandText("", property.get()), "");
  EXPECT_EQ(pool.ExpandText("no template", property.get()), "no template");
  // A percent sign is enough to send the text to the compiler, as is the cti tag below. Empty and
  // ordinary text come back directly.
  EXPECT_EQ(pool.ExpandText("50%", property.get()), "[50%|ann]");
  EXPECT_EQ(pool.ExpandText("<cti:define name=\"f\"/>"), "[<cti:define name=\"f\"/>|ann]");
  // Two entries show that the first two texts never reached the compiler. Leaving out the property
  // passes null.
  EXPECT_EQ(compiler->contexts, (std::vector<TProperty*>{property.get(), nullptr}));

  // Without a compiler the text stays as written.
  SetCompilerServices(nullptr);
  EXPECT_EQ(pool.ExpandText("%if(x)"), "%if(x)");
}

TEST(GlobalVarPools, TwoPoolsOfTheirOwn) {
  VarPool().SetVariable("s:g", "1", '0');
  EXPECT_EQ(BuildVarPool().GetVariable("s:g"), "");
  EXPECT_NE(&VarPool(), &BuildVarPool());
  // This pool outlives the test, so the variable is removed again.
  VarPool().ClearScope(vsAll);
}

}  // namespace
}  // namespace qx
