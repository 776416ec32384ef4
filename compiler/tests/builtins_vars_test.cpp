// The built-ins on variables, on the page being compiled and on the build,
// called the way templates call them while an element compiles.
#include <gtest/gtest.h>

#include <memory>

#include "compiler/emit/links.h"
#include "compiler/expr/builtins.h"
#include "compiler/expr/evaluator.h"
#include "compiler/expr/processlist.h"
#include "compiler/expr/userfuncs.h"
#include "compiler/tests/emitfixture.h"
#include "foundation/eventlog.h"
#include "foundation/sysutils.h"
#include "foundation/uiservices.h"
#include "inspector/core/processlist.h"
#include "pagemodel/project.h"

namespace qx {
namespace {

using test::kIn;
using test::kNl;
using test::kOut;

// What Eval returns for a call that acts but has nothing to print. The constructor takes the count
// first, so this is a text of one character.
const std::string kMark(1, '\x07');

struct CallCase {
  const char* call;
  // A std::string because some expectations are joined at run time from the printer's layout
  // marks. A leading "!" means that Eval must catch a script error with the message that follows.
  std::string result;
};

// Runs calls with form1 as the element being compiled. The variable pool, the printer and the
// hooks are reached through global functions, so effects of one Eval are visible to the next, and
// whatever a test installs there has to be taken out again.
class PageBuiltins : public test::EmitTest {
protected:
  void SetUp() override {
    // Comes first because page, used a few lines below, belongs to the base fixture.
    test::EmitTest::SetUp();
    // Keeps the services that were installed before and puts a recorder in their place, so echo
    // can be checked through Ui() without showing anything.
    previousUi = SetUIServices(std::make_unique<RecordingUIServices>());
    form = Add(page.get(), "form1", test::kForm);
    MakeCurrent(form);
  }
  // Undoes the global state in this class before the base fixture goes down. The hooks and the
  // factory hold lambdas that refer to locals of the test body, which are gone by now, so they
  // must not stay installed for a later test.
  void TearDown() override {
    SetControllerHooks({});
    SetProcessListFactory({});
    ClearLibraryFolders();
    DefinedFuncs().ClearPageFunctions();
    SetUIServices(std::move(previousUi));
    test::EmitTest::TearDown();
  }

  // The call's text, or "!" and the script error's message.
  static std::string Eval(const std::string& call) {
    // Resolves against the global pool, the same one the tests read through VarPool(), so a set in
    // one call can be checked or used afterwards.
    T_QXSymbolResolver resolver(VarPool());
    try {
      return T_Expression(call).EvaluateText(resolver);
    } catch (const T_MScriptException& e) {
      // The prefix keeps an error apart from a normal answer with the same words. Exceptions of
      // other types are not caught here and fail the test.
      return "!" + e.Message();
    }
  }
  // Casts to a reference, so it throws std::bad_cast instead of giving null if something other
  // than the recorder is installed.
  static RecordingUIServices& Ui() { return dynamic_cast<RecordingUIServices&>(GetUIServices()); }

  TBaseElement* form = nullptr;
  // Owns the earlier services while the recorder is in use; TearDown moves them back.
  std::unique_ptr<UIServices> previousUi;
};

TEST(BuiltinNames, MatchWithExactLetterCase) {
  const char* const names[] = {"vof",
                               "set",
                               "pos",
                               "len",
                               "num",
                               "bool",
                               "not",
                               "trim",
                               "sstr",
                               "vofd",
                               "ucase",
                               "lcase",
                               "acc",
                               "sstra",
                               "sstrb",
                               "sstral",
                               "sstrbl",
                               "rsstr",
                               "chr",
                               "chrcode",
                               "nl",
                               "lpos",
                               "triml",
                               "trimr",
                               "isnull",
                               "isnum",
                               "round",
                               "exists",
                               "push",
                               "pop",
                               "now",
                               "fmtdate",
                               "incrdate",
                               "parsedate",
                               "fmtnum",
                               "echo",
                               "escape",
                               "repl",
                               "accfs",
                               "define",
                               "voq",
                               "vov",
                               "br",
                               "config",
                               "parpath",
                               "crehi",
                               "glojs",
                               "attr",
                               "style",
                               "href",
                               "fname",
                               "access-control",
                               "shared-source",
                               "reqprops",
                               "check-required-props",
                               "check-name-assigned",
                               "check-in-config-page",
                               "process-list",
                               "js-props",
                               "decfmt",
                               "regds",
                               "xf",
                               "elmselect",
                               "lookup",
                               "pagelist",
                               "error",
                               "encpass",
                               "cfgname",
                               "dyn",
                               "genattrs",
                               "cdata",
                               "reqitem"};
  // Catches an entry lost from or added to the list by accident. A new built-in needs both its
  // name above and a higher count here.
  EXPECT_EQ(std::size(names), 72u);
  for (const char* name : names) EXPECT_NE(FindBuiltinFunction(name), nullptr) << name;
  // Lookup depends on letter case: set is found, Set is not.
  EXPECT_EQ(FindBuiltinFunction("Set"), nullptr);
  TVarPool pool;
  T_QXSymbolResolver resolver(pool);
  try {
    T_Expression("LEN('a')").Evaluate(resolver);
    // Reached only if the call did not throw, so a silently accepted LEN fails the test as well.
    ADD_FAILURE();
  } catch (const T_MScriptException& e) {
    EXPECT_EQ(e.Message(), "Invalid function \"LEN\" encountered.");
  }
}

// These calls work through their side effects, so each must answer the marker and not an empty
// text. The next test shows the purpose: the template expansion can drop the whole line of such a
// call.
TEST_F(PageBuiltins, EffectsAnswerTheNoOutputMarker) {
  for (const char* call :
       {"set(X, 1)", "acc(T, 5)", "push(P, 'a')", "pop(P)", "define(f, 1)", "echo('hi')", "error('e')",
        "config('<c/>')", "decfmt(d, ',', '.')", "glojs('x')", "regds('/a.b')", "xf('x')", "crehi(h)", "attr(a, 1)",
        "style(s, 1)", "reqprops('')", "check-required-props('')", "check-name-assigned()", "shared-source('x')"})
    EXPECT_EQ(Eval(call), kMark) << call;
}

TEST_F(PageBuiltins, ASetLineLeavesNoTraceAndTheElementKeepsItsCopy) {
  // The % line disappears together with its line break. Had only the call been replaced by
  // nothing, the result would hold an empty line between a and b.
  EXPECT_EQ(ExpandTemplateText(nullptr, "a\n%set(X,'1')\nb", nullptr), "a\nb");
  EXPECT_EQ(VarPool().GetVariable("X"), "1");
  // Besides the plain variable, a copy is kept under the name of the element being compiled:
  // _form1_ followed by X.
  EXPECT_EQ(VarPool().GetVariable("_form1_X"), "1");
  // Without a compiled element only the variable is set; set and push take the name as written.
  SetCurrentElementNode(nullptr);
  // The current element is held in two places, and both must be cleared to reach the state outside
  // a compile.
  CompileSettings().CurrentElement = nullptr;
  EXPECT_EQ(Eval("set(ns:Y, 2)"), kMark);
  // Together with the next check this shows that ns:Y is stored whole: neither a shortened name
  // nor a copy for form1 comes into being.
  EXPECT_EQ(VarPool().GetVariable("s:Y"), "");
  EXPECT_EQ(VarPool().GetVariable("ns:Y"), "2");
  EXPECT_EQ(VarPool().GetVariable("_form1_Y"), "");
  // None of these calls may log anything; the logged texts are printed if one did.
  EXPECT_TRUE(GetEventHandler()->Count() == 0) << testing::PrintToString(Logged());
}

// Blank arguments count as given. accfs('1', ',', , ) has four and passes with an empty answer,
// while the same call with two is refused. Names that are to be written must be valid symbols, so
// 1x and "a b" are rejected.
TEST_F(PageBuiltins, ArgumentsAreCountedAndNamesChecked) {
  const CallCase cases[] = {
      {"set(x)", "!Parameters of function \"set()\" are less than expected."},
      {"set(1x, 2)", "!Parameter \"1x\" is not a valid symbol in function \"set()\""},
      {"acc(a b, 2)", "!Parameter \"a b\" is not a valid symbol in function \"acc()\""},
      {"push(x)", "!Parameters of function \"push()\" are less than expected."},
      {"pop()", "!Parameters of function \"pop()\" are less than expected."},
      {"define(1f, 2)", "!Parameter \"1f\" is not a valid symbol in function \"define()\""},
      {"accfs('1', ',', , )", ""},
      {"accfs('1', ',')", "!Parameters of function \"accfs()\" are less than expected."},
      {"decfmt(a, b)", "!Parameters of function \"decfmt()\" are less than expected."},
      {"parpath(a, b)", "!Parameters of function \"parpath()\" are less than expected."},
      {"js-props()", "!Parameters of function \"pf-props()\" are less than expected."},
      {"process-list('a', 'b')", "!Parameters of function \"process-list()\" are less than expected."},
      {"crehi()", "!Parameters of function \"crehi()\" are less than expected."},
  };
  for (const CallCase& c : cases) EXPECT_EQ(Eval(c.call), c.result) << c.call;
}

// Setting USE_CLASSES does more than store a variable: it also switches the printer. The word
// chooses the mode, from 0 for false to 3 for "compact always". A value with compact turns the
// compact flag on and oneforeach turns it off; in the other rows the flag ends as it started.
TEST_F(PageBuiltins, UseClassesSetsTheClassUsageOfThePrinter) {
  struct Case {
    const char* value;
    // The flag before the call. For oneforeach and the compact values it is the opposite of the
    // expected result, so a call that leaves it alone would be noticed.
    bool compactBefore;
    int mode;
    bool compact;
  };
  const Case cases[] = {
      {"false", true, 0, true},    {"true", false, 2, false},
      {"1", true, 2, true},        {"oneforeach", true, 2, false},
      {"compact", false, 2, true}, {"compact always", false, 3, true},
      {"exceptwh", true, 1, true}, {"oneforeach exceptwh", true, 1, false},
  };
  TXSLPrinter& printer = XSLPrinter();
  for (const Case& c : cases) {
    // 7 is none of the expected modes, so a value that failed to set the mode could not pass by
    // luck.
    printer.SetClassUsageMode(7);
    printer.SetCompactClasses(c.compactBefore);
    EXPECT_EQ(Eval(std::string("set(USE_CLASSES, '") + c.value + "')"), kMark);
    EXPECT_EQ(printer.ClassUsageMode(), c.mode) << c.value;
    EXPECT_EQ(printer.CompactClasses(), c.compact) << c.value;
    EXPECT_EQ(VarPool().GetVariable("USE_CLASSES"), c.value);
  }
}

// acc adds when both sides are numbers, 5 + 2 = 7, and otherwise joins texts. The separator
// belongs to the single call: 'b' with ', ' gives "a, b", then 3 without one gives "a, b3".
TEST_F(PageBuiltins, AccumulateAddsNumbersAndJoinsTexts) {
  EXPECT_EQ(Eval("acc(total, 5)"), kMark);
  EXPECT_EQ(Eval("acc(total, 2)"), kMark);
  EXPECT_EQ(VarPool().GetVariable("total"), "7");
  VarPool().SetVariable("names", "a", '0');
  Eval("acc(names, 'b', ', ')");
  Eval("acc(names, 3)");
  EXPECT_EQ(VarPool().GetVariable("names"), "a, b3");
  // A variable that has no value yet gets no separator in front: the result is x, not -x.
  Eval("acc(fresh, 'x', '-')");
  EXPECT_EQ(VarPool().GetVariable("fresh"), "x");

  // The arguments are list, separator, filter, item expression and joiner, with a dot for the
  // current item. '1, 2, 3' filtered by .>1 gives 2 + 3 = 5. An empty separator splits into
  // characters, and a separator inside parentheses does not split. A joiner turns adding into
  // joining, so 2,3 doubled gives 4|6 and not 10.
  const CallCase cases[] = {
      {"accfs('1,2,3', ',', , ., )", "6"},
      {"accfs('1, 2, 3', ',', .>1, ., )", "5"},
      {"accfs('abc', '', , ., '-')", "a-b-c"},
      {"accfs('a;(b;c)', ';', , ., '+')", "a+(b;c)"},
      {"accfs('', ',', , 0, )", "0"},
      {"accfs('', ',', , 'x', )", ""},
      {"accfs('2,3', ',', , . * 2, '|')", "4|6"},
  };
  for (const CallCase& c : cases) EXPECT_EQ(Eval(c.call), c.result) << c.call;
}

TEST_F(PageBuiltins, StacksAndDefinitions) {
  Eval("push(P, 'a')");
  Eval("push(P, 'b')");
  // Reading the variable gives the top of its stack; pop takes b off and brings a back.
  EXPECT_EQ(Eval("P"), "b");
  Eval("pop(P)");
  EXPECT_EQ(Eval("P"), "a");
  Eval("define(twice, prm1 + prm1)");
  // Functions made with define are found in any letter case, unlike the built-ins. The argument
  // arrives in prm1 with its quotes, so joining it to itself gives two quoted texts.
  EXPECT_EQ(Eval("Twice('a')"), "'a''a'");
}

TEST_F(PageBuiltins, MessagesGoToTheUserAndTheLog) {
  Eval("echo('hello ' + 'you')");
  // An assertion, because the next line reads the first entry and must not run on an empty list.
  ASSERT_EQ(Ui().Calls.size(), 1u);
  EXPECT_EQ(Ui().Calls[0].message, "hello you");
  Eval("error('broken')");
  // error goes to the event log and lets the evaluation carry on; nothing is thrown to Eval.
  EXPECT_EQ(Logged(), std::vector<std::string>{"3 broken"});
}

TEST_F(PageBuiltins, PageOutputReachesThePrinter) {
  TXSLPrinter& printer = XSLPrinter();
  Eval("config('<cfg/>')");
  EXPECT_EQ(printer.GetConfigBlocks(), "<cfg/>");
  // The grouping separator comes before the decimal one in the arguments.
  Eval("decfmt(eu, '.', ',')");
  EXPECT_EQ(printer.GetDecimalFormats(),
            "<xsl:decimal-format name=\"eu\" grouping-separator=\".\" decimal-separator=\",\"/>");

  // The first argument decides what happens to the script. 'false' drops it, 'init' puts it among
  // the page scripts, and 'true' or no such argument puts it among the process scripts. Of the two
  // init calls the first one stays, with its < escaped.
  Eval("glojs('false', 'never()')");
  Eval("glojs('init', 'a < b')");
  Eval("glojs('init', 'other()')");
  EXPECT_EQ(printer.GetPageScripts(), "a &lt; b");
  Eval("glojs('one()')");
  Eval("glojs('true', 'two()')");
  EXPECT_EQ(printer.GetProcessScripts(), "one()" + kNl + "two()" + kNl);

  // The leading slash is dropped before the requirement is stored.
  Eval("regds('/customer.name')");
  EXPECT_EQ(printer.DataRequirements(), std::vector<std::string>({"customer.name"}));
  // Compares against the count at this point, so the checks hold whatever requests the printer
  // already has.
  const int requests = printer.DataRequests().Count();
  // Blanks before the tag are allowed, as the accepted request below also has one. This text is
  // passed over because its element is not a dataRequest.
  Eval("xf('  <other/>')");
  EXPECT_EQ(printer.DataRequests().Count(), requests);
  Eval("xf(' <dataRequest name=\"orders\"/>')");
  ASSERT_EQ(printer.DataRequests().Count(), requests + 1);
  EXPECT_EQ(printer.DataRequests().GetItem(requests)->Name, "orders");

  // dyn expands $vof inside a plain text and leaves the text around it alone; the path /x.y
  // becomes /root/x/y.
  EXPECT_EQ(Eval("dyn('a $vof(/x.y) b')"), "a <xsl:value-of select=\"/root/x/y\"/> b");
}

// The tag is written to the printer's capture, while the call itself answers the marker. After
// name and id, a single argument is the value, and several are read as pairs of attribute and
// value. An odd one left at the end is dropped: a, 1, b gives only a="1". A value with $vof cannot
// stand in a plain attribute, so it becomes an xsl:attribute inside the tag.
TEST_F(PageBuiltins, HiddenInputsAreCollected) {
  const CallCase cases[] = {
      {"crehi(h1, , 'v')", "<input type=\"hidden\" name=\"h1\" value=\"v\"/>"},
      {"crehi(h1, i1, 'a<b')", "<input type=\"hidden\" name=\"h1\" id=\"i1\" value=\"a&lt;b\"/>"},
      {"crehi(h1, , a, 1, b, 'x')", "<input type=\"hidden\" name=\"h1\" a=\"1\" b=\"x\"/>"},
      {"crehi(h1, , a, 1, b)", "<input type=\"hidden\" name=\"h1\" a=\"1\"/>"},
      {"crehi(h1, , a)", "<input type=\"hidden\" name=\"h1\" value=\"a\"/>"},
      {"crehi(h1, , '$vof(/x.y)')",
       "<input type=\"hidden\" name=\"h1\">" + std::string(kIn) + kNl +
           "<xsl:attribute name=\"value\"><xsl:value-of select=\"/root/x/y\"/></xsl:attribute>" + kOut + "</input>"},
  };
  // One case passes the bare name a as the value. Since the variable holds its own name, value="a"
  // comes out whether the argument is evaluated or taken as written.
  VarPool().SetVariable("a", "a", '0');
  for (const CallCase& c : cases) {
    // Clears what the case before has written, so each comparison sees one tag.
    XSLPrinter().ClearCapture();
    EXPECT_EQ(Eval(c.call), kMark);
    EXPECT_EQ(XSLPrinter().GetCapture(), c.result) << c.call;
  }
}

// vofd answers a mark with the full path of the property, not its value. A bare name or ./ refers
// to the current element, ../ starts at its parent and a leading slash at the page. An element
// that is not found leaves the path empty and raises no error.
TEST_F(PageBuiltins, VofdMarksThePropertyOfAnElement) {
  const CallCase cases[] = {
      {"vofd(name)", "***VOFD_INSERTION_POINT:/form1/name|0;"},
      {"vofd(/Panel1/name)", "***VOFD_INSERTION_POINT:/Panel1/name|0;"},
      {"vofd(../Panel1/caption)", "***VOFD_INSERTION_POINT:/Panel1/caption|0;"},
      {"vofd(./name)", "***VOFD_INSERTION_POINT:/form1/name|0;"},
      {"vofd(nosuch/name)", "***VOFD_INSERTION_POINT:|0;"},
  };
  for (const CallCase& c : cases) EXPECT_EQ(Eval(c.call), c.result) << c.call;
  // With the panel current, an absolute path still reaches form1, so the result does not depend on
  // where the call stands.
  MakeCurrent(panel);
  EXPECT_EQ(Eval("vofd(/form1/name)"), "***VOFD_INSERTION_POINT:/form1/name|0;");
  // The number at the end of the mark follows the printer's indent, which goes from 0 to 1 here.
  XSLPrinter().Indent();
  // Has to be a named local: it must still be alive while the next call runs, which then answers a
  // mark with XSL_TEXT: in it.
  TEmbeddedScriptRead script;
  EXPECT_EQ(Eval("vofd(name)"), "***VOFD_INSERTION_POINT:XSL_TEXT:/Panel1/name|1;");
}

// Attributes and styles are collected in one list, in the order of the calls. align is turned into
// the style text-align and marked ?s: just like an entry made by style, while title stays a plain
// attribute.
TEST_F(PageBuiltins, AttrAndStyleLeaveEntriesForTheTag) {
  Eval("attr(align, 'center')");
  Eval("attr(title, 'a b')");
  Eval("style(color, 'red')");
  EXPECT_FALSE(XSLPrinter().UsesQzNamespace());
  // The qz: prefix is noticed even behind a target tag such as input!, and the printer then
  // records that the namespace is in use.
  Eval("attr(input!qz:x, 1)");
  EXPECT_TRUE(XSLPrinter().UsesQzNamespace());
  const TXSLAttrList& list = ExtraAttributes();
  std::vector<std::string> entries;
  for (int i = 0; i < list.Count(); ++i) entries.push_back(list.GetName(i) + "=" + list.GetValue(i));
  EXPECT_EQ(entries, std::vector<std::string>({"text-align=?s:center", "title=a b", "color=?s:red", "input!qz:x=1"}));
  // Reset by hand, because the flag is already on and the bare qz:y below could otherwise not be
  // seen to set it.
  XSLPrinter().SetUsesQzNamespace(false);
  Eval("attr(qz:y, 1)");
  EXPECT_TRUE(XSLPrinter().UsesQzNamespace());
}

// The questions are asked from P2, a panel inside form1, so results that depend on the current
// element differ from those counted from the page.
TEST_F(PageBuiltins, QueriesAboutElementsPagesAndSites) {
  TBaseElement* inner = Add(form, "P2", test::kPanel);
  inner->SetAttr("elmtype", "Block");
  panel->SetAttr("elmtype", "Block");
  Set(form, "mode", "edit");
  MakeCurrent(inner);
  // Looks upward for an element whose property meets the comparison. form1 has mode edit and is
  // found; asking for view finds none and gives an empty text.
  EXPECT_EQ(Eval("parpath(mode, '=', 'edit')"), "/form1");
  EXPECT_EQ(Eval("parpath(mode, '=', 'view')"), "");
  // Paths in the answer are relative to the starting point. From the page the inner panel is
  // form1/P2, and from its parent, as in the next check, it is P2.
  EXPECT_EQ(Eval("elmselect(/;Block)"), "Panel1,form1/P2");
  EXPECT_EQ(Eval("elmselect(..;Block)"), "P2");
  EXPECT_EQ(Eval("cfgname('a b')"), "a b");
  EXPECT_EQ(Eval("access-control('cp')"), "<accessControl checkPoint=\"cp\" />");

  // These pointers own the two pages. The hook below hands out raw pointers to them, so they must
  // live until the last pagelist() call.
  NodePtr<TBaseElement> alpha = MakeNode<TBaseElement>(), beta = MakeNode<TBaseElement>();
  alpha->SetName("alpha");
  beta->SetName("Beta");
  // Delivers the pages in the wrong order on purpose. The answer must be sorted without regard to
  // case; a comparison by character code would put Beta before alpha.
  SetControllerHooks({{}, [&](TOMNode*, std::vector<TBaseElement*>& pages) { pages = {beta.get(), alpha.get()}; }});
  EXPECT_EQ(Eval("pagelist()"), "alpha,Beta");

  SetResourceLinkHooks(
      {[](const std::string& property, const std::string& value, TEPropRoot*) { return property + "|" + value; },
       {},
       {}});
  // With one argument the hook gets x as the property name; with two, the first argument is taken
  // as the property.
  EXPECT_EQ(Eval("fname('a.gif')"), "x|a.gif");
  EXPECT_EQ(Eval("fname(image, 'a.gif')"), "image|a.gif");

  // Outside a compile there is no element to ask.
  SetCurrentElementNode(nullptr);
  CompileSettings().CurrentElement = nullptr;
  // Without a current element both calls answer the marker instead of raising an error, even
  // though the page hook is still installed.
  EXPECT_EQ(Eval("elmselect(/;Block)"), kMark);
  EXPECT_EQ(Eval("pagelist()"), kMark);
}

TEST_F(PageBuiltins, HrefMakesPageNamesUrls) {
  NodePtr<TProjectSite> site = MakeNode<TProjectSite>();
  site->SetName("Site1");
  page->SetSite(site.get());
  XSLPrinter().SetPage(page.get());
  // Link building reads the page's file from these settings and not only from the printer, so both
  // are prepared.
  LinkSettings().LinkPageFile = page->GetFileName();
  XSLPrinter().SetOutputStem("\\pages\\home");
  // A bare page name is resolved against the output stem and goes up one level. A name with a
  // slash or an extension counts as a finished address and stays as it is.
  EXPECT_EQ(Eval("href('basket')"), "../basket");
  EXPECT_EQ(Eval("href('shop/basket')"), "shop/basket");
  EXPECT_EQ(Eval("href('basket.htm')"), "basket.htm");
  // Printer and link settings are global, so they are put back by hand; the fixture's own TearDown
  // does not do it.
  XSLPrinter().SetPage(nullptr);
  XSLPrinter().SetOutputStem("");
  LinkSettings().LinkPageFile.clear();
}

TEST_F(PageBuiltins, LookupListsTheNamedElementsOfTheActivePage) {
  // With no active page from a hook, the lookup gives an empty list and no error.
  EXPECT_EQ(Eval("lookup(ProcessBlock, true)"), "[]");
  NodePtr<TProjectSite> site = MakeNode<TProjectSite>();
  site->SetName("Site1");
  page->SetSite(site.get());
  TBaseElement* orders = Add(page.get(), "Orders", test::kPanel);
  orders->SetAttr("elmtype", "ProcessBlock");
  Add(form, "Payments", test::kPanel)->SetAttr("elmtype", "ProcessBlock");
  // The first hook names the active page, where the search then starts. Payments lies inside form1
  // and is found too, so the search goes below the top level.
  SetControllerHooks({[&] { return static_cast<TBaseElement*>(page.get()); }, {}});
  EXPECT_EQ(Eval("lookup(ProcessBlock, true)"),
            "[{name:'Orders',unit:'{This Page}',path:'/Orders',htmlid:'',page:'/pages/home/',form:''},"
            "{name:'Payments',unit:'{This Page}',path:'/form1/Payments',htmlid:'',page:'/pages/home/',form:''}]");
  // A second field other than the markers roots the search at the element being compiled.
  EXPECT_EQ(Eval("lookup(ProcessBlock;here, true)"),
            "[{name:'Payments',unit:'',path:'/form1/Payments',htmlid:'',page:'//',form:''}]");
  // These two words are the markers meant above: they leave the search on the active page, so the
  // answer equals the one without them.
  EXPECT_EQ(Eval("lookup(ProcessBlock;*co *un, true)"), Eval("lookup(ProcessBlock, true)"));
  EXPECT_EQ(Eval("lookup(Other, true)"), "[]");
}

// The hook receives an element that carries the request as a property named reqitem, and notes
// down what it sees. The element has the name of form1 but the file of its definition.
TEST_F(PageBuiltins, ReqItemChecksAStandInOfTheElement) {
  std::vector<std::string> seen;
  SetResourceLinkHooks({{},
                        [&](TBaseElement* element) {
                          // Find gives null when the property is missing; that case is noted as
                          // none, so it shows up in the comparison instead of crashing.
                          TProperty* item = element->SubProperties().Find("reqitem");
                          seen.push_back(element->GetName() + "|" + element->GetFileName() + "|" +
                                         (item ? item->GetValue() + "|" + item->GetAttr("item-type") + "|" +
                                                     item->GetAttr("source-prefix") + "|" +
                                                     item->GetAttr("target-prefix")
                                               : std::string("none")));
                        },
                        {}});
  EXPECT_EQ(Eval("reqitem('js/a.js', 'script', 'src', 'web')"), kMark);
  // Arguments that are left out arrive as empty attributes, hence the three bars at the end of the
  // expected entry.
  EXPECT_EQ(Eval("reqitem('b.css')"), kMark);
  // References resolve from the element's definition.
  const std::string file = form->GetBase()->GetFilePath();
  // Fixes the path to the definition's file, so the comparison below cannot pass with an empty or
  // unexpected name.
  ASSERT_EQ(file, "\\cpn\\form.qxel");
  EXPECT_EQ(seen,
            std::vector<std::string>({"form1|" + file + "|js/a.js|script|src|web", "form1|" + file + "|b.css|||"}));
}

TEST_F(PageBuiltins, SharedSourceAndEncpass) {
  // Asked before the call as well, to prove that the folder becomes a library folder through
  // shared-source. TearDown clears the folders again.
  EXPECT_FALSE(IsLibraryOrSystemPath("\\shared\\a.js"));
  Eval("shared-source('\\shared\\')");
  EXPECT_TRUE(IsLibraryOrSystemPath("\\shared\\a.js"));
  EXPECT_EQ(Eval("encpass('pw')"), ScramblePassword("pw"));
}

// Stands in for the inspector's model. It notes which reader was chosen and when items were
// resolved, and answers fixed texts, so the test sees how the built-in drives a model and not what
// a real one makes of the list.
class TFakeProcessList : public TProcessListModel {
public:
  explicit TFakeProcessList(std::vector<std::string>& log) : log_(log) {}
  bool ReadXml(const std::string& text) override { return Read("xml " + text); }
  bool ReadShortForm(const std::string& text) override { return Read("short " + text); }
  void ResolveItems() override { log_.push_back("resolve"); }
  void SetParameter(const std::string& text) override { parameter_ = text; }
  // Puts the parameter and the indent into the answer, which makes both visible in the variable:
  // p1 and an indent of 2 give <call p="p1"/>2.
  std::string GetXml(int indent) override { return "<call p=\"" + parameter_ + "\"/>" + std::to_string(indent); }
  std::string GetBindingList() override { return "a:1,b:2"; }

private:
  // Both readers end here. A text containing "bad" plays the unreadable list.
  bool Read(const std::string& what) {
    log_.push_back(what);
    return what.find("bad") == std::string::npos;
  }
  // A reference to the test's own list, so the notes of successive models and of the factory form
  // one sequence. The list must outlive every model.
  std::vector<std::string>& log_;
  std::string parameter_;
};

TEST_F(PageBuiltins, ProcessListsComeFromTheInspectorsModel) {
  const std::string invalid = "!The value of \"Process List\" property is invalid";
  // No factory is installed yet, and the call reports this with the same message as an unreadable
  // list.
  EXPECT_EQ(Eval("process-list('a', , )"), invalid);

  std::vector<std::string> log;
  SetProcessListFactory([&](TProperty* element, const std::string& source) {
    // Notes the element and source the factory receives. The source is the argument as written,
    // quotes included, while the readers get the bare text.
    log.push_back((element ? element->GetName() : std::string("-")) + " " + source);
    return std::make_unique<TFakeProcessList>(log);
  });
  // The third and fourth arguments name the variables that take the XML and the binding list.
  // Either can be left out, as the later calls show.
  EXPECT_EQ(Eval("process-list(' <call name=\"x\"/>', 'p1', xv, nv)"), kMark);
  EXPECT_EQ(VarPool().GetVariable("xv"), "<call p=\"p1\"/>2");
  EXPECT_EQ(VarPool().GetVariable("nv"), "a:1,b:2");
  EXPECT_EQ(Eval("process-list('a,b;c', , , names)"), kMark);
  EXPECT_EQ(VarPool().GetVariable("names"), "a:1,b:2");
  // Checks the order of work: the factory, one reader, then resolving. A text whose first
  // character after blanks is < is read as XML, the other in the short form.
  EXPECT_EQ(log, std::vector<std::string>({"form1 ' <call name=\"x\"/>'", "xml  <call name=\"x\"/>", "resolve",
                                           "form1 'a,b;c'", "short a,b;c", "resolve"}));
  // A reader that answers false ends in the compile error.
  EXPECT_EQ(Eval("process-list('bad', , xv)"), invalid);
  EXPECT_EQ(Eval("process-list('a', , 1x)"), "!Parameter \"1x\" is not a valid symbol in function \"process-list()\"");
}

// The inspector's own model, as the studio and the batch builds install it.
TEST_F(PageBuiltins, ProcessListsCompileThroughTheRealModel) {
  InstallProcessListModel();
  TProperty* list =
      form->SubProperties().AddProperty("proclist", static_cast<std::uint8_t>(PropertyTypeFromName("proclist")));
  list->SetValue(
      "<callQueryProcess name=\"blk/q\" stepName=\"s1\" blockName=\"B1\" recordFilter=\"_selected:OnlyOne\">"
      "<callProcess name=\"p\" blockName=\"B2\" recordFilter=\"_modified:AtLeastOne\"/></callQueryProcess>"
      "<callTemplate name=\"t\" blockName=\"B1:aom,B3:oos\"/>");
  // The list is passed through a variable, so the built-in has to evaluate its first argument here
  // rather than take a quoted text.
  VarPool().SetVariable("pl", list->GetValue(), '0');
  EXPECT_EQ(Eval("process-list(pl, 'F', xv, nv)"), kMark);
  // The parameter F becomes the prefix of the process names, replacing the block in blk/q, while
  // the template name t stays. Filters lose the part after the colon. In the template's block list
  // B1:aom stays and B3:oos goes.
  EXPECT_EQ(VarPool().GetVariable("xv"),
            "  <callQueryProcess name=\"F.q\" stepName=\"s1\" blockName=\"B1\" recordFilter=\"_selected\">\r\n"
            "    <callProcess name=\"F.p\" blockName=\"B2\" recordFilter=\"_modified\"/>\r\n"
            "  </callQueryProcess>\r\n"
            "  <callTemplate name=\"t\" blockName=\"B1:aom\"/>");
  // The parts missing from the XML come back here as selection rules for each block:
  // _selected:OnlyOne gives OnlyOneSelected, and so does oos for B3. B1 appears twice in the list
  // but once in the answer.
  EXPECT_EQ(VarPool().GetVariable("nv"), "B1:OnlyOneSelected,B2:AtLeastOneModified,B3:OnlyOneSelected");

  // The older form is read too.
  EXPECT_EQ(Eval("process-list('a,0,s1#B1;b,1', 'F', xv)"), kMark);
  // In this form the second field is the nesting level, so b at level 1 goes inside a at level 0.
  // In s1#B1 the step comes before the block.
  EXPECT_EQ(VarPool().GetVariable("xv"),
            "  <callQueryProcess name=\"F.a\" stepName=\"s1\" blockName=\"B1\">\r\n"
            "    <callProcess name=\"F.b\"/>\r\n  </callQueryProcess>");

  // What cannot be read is logged, then the compile error is raised.
  GetEventHandler()->Clear();
  const std::string invalid = "!The value of \"Process List\" property is invalid";
  EXPECT_EQ(Eval("process-list('<callProcess name=\"a\"><x></callProcess>', 'F', xv)"), invalid);
  // An assertion, since the next check takes the last entry by index and needs at least one.
  ASSERT_GE(GetEventHandler()->Count(), 1);
  EXPECT_NE(GetEventHandler()->GetItem(GetEventHandler()->Count() - 1)->Text().find("Process list: "),
            std::string::npos);
  // A level that is not a number makes the short form unreadable too, with the same error as the
  // broken XML.
  EXPECT_EQ(Eval("process-list('a,x', 'F', xv)"), invalid);
}

}  // namespace
}  // namespace qx
