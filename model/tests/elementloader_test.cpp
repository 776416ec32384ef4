/*
 * Reads small XML page and element files into object trees and checks the trees, the entries of
 * the event log and the files saved back from them. The suite set-up installs the page factory,
 * the saver, the loader and the definitions, and the event log, which is global, is emptied before
 * a test starts. A load happens inside the TElementLoader constructor, so the load helpers drop
 * the loader and hand back the page. A derived fixture adds a project folder with a path
 * organizer, for bases that follow from where a page lies. Line numbers in expected messages count
 * the lines the write helpers put before the test's own.
 */
#include "model/elementloader.h"

#include <gtest/gtest.h>

#include <QBuffer>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include "foundation/eventlog.h"
#include "foundation/nativepath.h"
#include "foundation/pathorganizer.h"
#include "foundation/qtstring.h"
#include "foundation/settings.h"
#include "foundation/testing/tempuser.h"
#include "foundation/testing/testutil.h"
#include "foundation/vocabulary.h"
#include "model/builtindefs.h"
#include "model/elementsaver.h"
#include "model/libcash.h"
#include "model/libmaint.h"
#include "model/objectmodel.h"
#include "model/page.h"
#include "model/tests/elementfixture.h"

namespace qx {
namespace {

// Opened without text mode, so CR LF stays visible to byte comparisons. A file that can't be
// opened gives a text with its path, so a comparison with golden bytes fails and shows which file
// it was.
std::string ReadBytes(const QString& native) {
  QFile f(native);
  if (!f.open(QIODevice::ReadOnly)) return "<missing " + native.toStdString() + ">";
  return f.readAll().toStdString();
}

// Meant for failure messages: a line for every entry with the level first, so a failed level check
// shows what was logged.
std::string Logged() {
  std::string out;
  TVantorEventHandler* log = GetEventHandler();
  for (int i = 0; i < log->Count(); ++i)
    out += std::to_string(log->GetItem(i)->Level()) + " " + log->GetItem(i)->Text() + "\n";
  return out;
}

// Everything of a tree that a file can carry, one line per node.
void Dump(const TOMNode* node, int level, std::string& out) {
  // The two casts are not alternatives. An element has attributes and sub-properties as well as
  // children, so a page passes through both branches and its line carries the property part first,
  // then the element part.
  const auto* p = dynamic_cast<const TProperty*>(node);
  out += std::string(level * 2, ' ') + node->ClassName() + " " + node->GetName();
  if (p) {
    out += " =[" + p->GetValue() + "] t" + std::to_string(p->GetValueType());
    // The user flag and the value type are printed because a property can carry the right value
    // and still hang on the wrong definition.
    if (p->IsUserDefined()) out += " user";
    for (int i = 0; i < p->Attributes().Count(); ++i)
      // Pages are given a fresh id on every load; it is never written.
      if (!(node->GetKind() == okPage && p->Attributes().GetItem(i)->GetName() == "id"))
        out += " @" + p->Attributes().GetItem(i)->GetName() + "=" + p->Attributes().GetItem(i)->GetValue();
  }
  if (const auto* e = dynamic_cast<const TBaseElement*>(node)) {
    // The base is written as name and file rather than followed or compared by address, so two
    // trees still dump alike when their bases are different objects read from the same file.
    out += " k" + std::to_string(e->GetElementType());
    if (e->IsDeleted()) out += " deleted";
    if (e->GetBase()) out += " base:" + e->GetBase()->GetName() + "|" + e->GetBase()->GetFileName();
  }
  out += "\n";
  // Sub-properties come before child elements, both one level deeper and in stored order, so a
  // changed order shows up as a difference too.
  if (p)
    for (int i = 0; i < p->SubProperties().Count(); ++i) Dump(p->SubProperties().GetItem(i), level + 1, out);
  if (const auto* e = dynamic_cast<const TBaseElement*>(node))
    for (int i = 0; i < e->Children().Count(); ++i) Dump(e->Children().GetItem(i), level + 1, out);
}

std::string Dump(const TOMNode* node) {
  std::string out;
  Dump(node, 0, out);
  return out;
}

// Gives every test a temporary folder of its own and an empty event log. The definitions and the
// library cache are global and are shared by the tests of a suite.
class ElementLoaderTest : public ::testing::Test {
protected:
  // The page factory goes in before the base definitions are built, the same order as in
  // StartDefinitions, so that pages made while building come from this factory and not from the
  // recording one. Suites of derived fixtures run this again.
  static void SetUpTestSuite() {
    InstallPageElementFactory();
    InstallElementSaver();
    InstallElementLoader();
    BuildBaseDefinitions();
    LoadElementTypeDefinitions();
  }
  // Puts the recording pages back and rebuilds the definitions with them, because other suites in
  // the same process may rely on that state. The installed saver and loader stay.
  static void TearDownTestSuite() { test::StartDefinitions(); }
  // The log outlives a test, so without clearing it an error provoked by one test would fail the
  // level checks of the next. A fatal failure here keeps the test body from running.
  void SetUp() override {
    ASSERT_TRUE(dir.isValid());
    GetEventHandler()->ResetClearLock();
    GetEventHandler()->Clear();
  }
  // Gives a path in the program's own form, as the loader and saver take it. Written and Write go
  // to the disk through Qt and use the native path of the same file.
  std::string File(const std::string& rel) const { return FromNativePath(dir.path().toStdString() + "/" + rel); }
  std::string Written(const std::string& rel) const { return ReadBytes(dir.path() + "/" + ToQString(rel)); }
  // Data names a stored test file for the loader, while Golden returns the bytes of such a file
  // for comparison with what was saved.
  static std::string Data(const std::string& name) { return FromNativePath(test::DataPath("loader/" + name)); }
  static std::string Golden(const std::string& name) { return ReadBytes(ToQString(test::DataPath("loader/" + name))); }

  NodePtr<TEPage> LoadPage(const std::string& file) {
    NodePtr<TEPage> page = MakeNode<TEPage>();
    // The constructor does the whole load, so nothing has to be called on the loader and it may
    // end with this function. Problems are not returned: callers find them in the event log. The 2
    // is the element type that NewPage also gives a page.
    TElementLoader loader(nullptr, page.get(), 2, file, true, "", false);
    return page;
  }

  // Writes a page file: the declaration and format instruction, then the lines, each ended by CR LF.
  std::string Write(const std::string& rel, const std::vector<std::string>& lines) const {
    std::string text = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<?qxf version=\"1.3\"?>\r\n";
    for (const std::string& line : lines) text += line + "\r\n";
    // WriteOnly truncates, so a test can write the same name again with new content. Without text
    // mode the CR LF ends reach the disk unchanged on every platform.
    QFile f(dir.path() + "/" + ToQString(rel));
    // An EXPECT, because the fatal ASSERT forms return without a value and can't be used in a
    // function that returns a string.
    EXPECT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(text.data(), static_cast<qint64>(text.size()));
    return File(rel);
  }

  // Removed with its content when the fixture object is destroyed. GoogleTest makes a new fixture
  // object for each test, so files don't carry over.
  QTemporaryDir dir;
};

using test::Repeat;

// The entries at level 3 and above.
std::vector<std::string> Errors() {
  // Entries below level 3 are left out, so an empty result doesn't prove a silent load. Tests that
  // need one check that HighestLevel is 0.
  std::vector<std::string> out;
  TVantorEventHandler* log = GetEventHandler();
  for (int i = 0; i < log->Count(); ++i)
    if (log->GetItem(i)->Level() >= 3)
      out.push_back(std::to_string(log->GetItem(i)->Level()) + " " + log->GetItem(i)->Text());
  return out;
}

// Builds the ending that a message about a file position has in the log. The path is turned into
// its native form there, so a test may pass the path it gave to the loader.
std::string At(const std::string& file, int line) {
  return " File \"" + ToNativePath(file) + "\" Line \"" + std::to_string(line) + "\".";
}

// Two round trips are needed. The first compares the saved bytes with the golden file. The second
// reads the golden file back and compares trees, then saves again, which shows that the written
// form holds everything Dump sees and no longer changes when it is read and saved.
TEST_F(ElementLoaderTest, AGoldenPageLoadsBackIntoTheSameTreeAndTheSameBytes) {
  NodePtr<TEPage> fromSource = LoadPage(Data("source.qxpa"));
  ASSERT_EQ(GetEventHandler()->HighestLevel(), 0) << Logged();
  TElementSaver::Create(fromSource.get(), false, File("golden.qxpa"));
  ASSERT_EQ(GetEventHandler()->HighestLevel(), 0) << Logged();
  EXPECT_EQ(Written("golden.qxpa"), Golden("golden.qxpa"));

  NodePtr<TEPage> fromGolden = LoadPage(Data("golden.qxpa"));
  ASSERT_EQ(GetEventHandler()->HighestLevel(), 0) << Logged();
  EXPECT_EQ(Dump(fromGolden.get()), Dump(fromSource.get()));
  TElementSaver::Create(fromGolden.get(), false, File("again.qxpa"));
  EXPECT_EQ(Written("again.qxpa"), Golden("golden.qxpa"));
}

TEST_F(ElementLoaderTest, ProblemsAreLoggedWithFileAndLineAndTheRestIsRead) {
  // An expected error is written as the message followed by "@" and a line number. The loop cuts
  // that off and puts the full position text in its place, since the path of the temporary folder
  // isn't known here.
  struct Case {
    const char* what;
    std::vector<std::string> lines;
    std::vector<std::string> errors;  // "%s" stands for the position
    std::vector<std::string> loaded;  // children of the page that were read
  };
  const Case cases[] = {
      {"root of the wrong kind",
       {"<panel name=\"P1\"/>"},
       {"3 The first element \"panel\" is invalid. Expected element is: \"page\"@3"},
       {}},
      {"element not allowed in its parent",
       {"<page>", "\t<elements>", "\t\t<panel name=\"P1\">", "\t\t\t<elements>",
        "\t\t\t\t<condition name=\"C1\"><elements><text name=\"T9\"/></elements></condition>",
        "\t\t\t\t<text name=\"T1\"/>", "\t\t\t</elements>", "\t\t</panel>", "\t\t<text name=\"T2\"/>", "\t</elements>",
        "</page>"},
       {"3 \"condition\" is Invalid in \"panel\".@7"},
       {"P1", "P1/T1", "T2"}},
      {"a name taken twice",
       {"<page>", "<elements>", "<text name=\"T1\"/>", "<text name=\"T1\"/>", "<text name=\"T2\"/>", "</elements>",
        "</page>"},
       {"3 Name \"T1\" already exists in \"/\".@6"},
       {"T1", "T2"}},
      {"a blank name and an attribute the definition does not know",
       {"<page>", "<elements>", "<text name=\" \"/>", "<text name=\"T1\" colour=\"red\"/>", "<text name=\"T2\"/>",
        "</elements>", "</page>"},
       {"3 Blank element names can not be used.@5", "3 Invalid Attribute \"colour\" detected.@6"},
       {"T2"}},
      {"attributes named twice",
       {"<page>", "<elements>", "<text name=\"T1\" caption=\"a\" caption=\"b\"/>",
        "<text name=\"T2\" caption=\"a\" colour=\"c\" caption=\"b\" colour=\"d\"/>", "</elements>", "</page>"},
       {"3 Invalid Attribute \"colour\" detected.@6"},
       {"T1"}},
      {"an attribute not known after many named twice",
       {"<page>", "<elements>",
        "<text name=\"T1\"" + Repeat(" caption=\"a\" rules=\"\"", 12) + " colour=\"c\" caption=\"b\"/>",
        "<text name=\"T2\"" + Repeat(" caption=\"a\"", 24) + "/>", "</elements>", "</page>"},
       {"3 Invalid Attribute \"colour\" detected.@5"},
       {"T2"}},
      {"attributes without names on a property",
       {"<page>", "<title \t=\"1\" \t=\"2\">T</title>", "</page>"},
       {"3 Invalid Attribute \"Attribute1\" detected.@4"},
       {}},
      {"a page inside a page",
       {"<page>", "<elements>", "<page/>", "<text name=\"T1\"/>", "</elements>", "</page>"},
       {"3 \"page\" is Invalid in \"page\".@5"},
       {"T1"}},
      {"an element where none is known",
       {"<page>", "<elements>", "<Ghost/>", "<text name=\"T1\"/>", "</elements>", "</page>"},
       {"3 An element is expected but \"Ghost\" found.@5"},
       {"T1"}},
      {"user-defined properties without a name and with a reserved one",
       {"<page>", "<prop type=\"string\"/>", "<prop name=\"title\" type=\"string\"/>",
        "<prop name=\"mine\" type=\"string\">x</prop>", "</page>"},
       {"3 \"name\" attribute is required for \"prop\".@4", "3 User-defined property \"title\" is reserved.@5"},
       {}},
      {"a parse error", {"<page>", "<elements>", "<text name=\"T1\">", "</page>"}, {}, {}},
  };
  for (const Case& c : cases) {
    // All cases share the log and the file name, so the log is emptied and the file overwritten
    // for each.
    GetEventHandler()->Clear();
    const std::string file = Write("case.qxpa", c.lines);
    NodePtr<TEPage> page = LoadPage(file);
    std::vector<std::string> expected;
    for (std::string e : c.errors) {
      // Searches from the end, so an "@" inside the message itself would do no harm. For a message
      // ending in "@6" the part before it is kept and 6 goes to At. An entry without a number
      // would make stoi throw.
      const size_t at = e.rfind('@');
      expected.push_back(e.substr(0, at) + At(file, std::stoi(e.substr(at + 1))));
    }
    if (std::string(c.what) == "a parse error") {
      ASSERT_EQ(Errors().size(), 1u) << c.what;
      EXPECT_EQ(GetEventHandler()->HighestLevel(), 4) << c.what;
      EXPECT_NE(Errors()[0].find(At(file, 6)), std::string::npos) << Errors()[0];
      continue;
    }
    EXPECT_EQ(Errors(), expected) << c.what;
    // Collects names two levels deep: a child of the page as "P1", a child of that as "P1/T1".
    // Anything deeper would not be noticed here.
    std::vector<std::string> loaded;
    for (int i = 0; i < page->Children().Count(); ++i) {
      TBaseElement* e = page->Children().GetElement(i);
      loaded.push_back(e->GetName());
      for (int j = 0; j < e->Children().Count(); ++j)
        loaded.push_back(e->GetName() + "/" + e->Children().GetElement(j)->GetName());
    }
    EXPECT_EQ(loaded, c.loaded) << c.what;
  }
}

// Unlike an unknown attribute, an unknown property tag is no error. It is kept in memory with its
// sub-properties, and marked so that the saver skips it.
TEST_F(ElementLoaderTest, AnUnknownPropertyStaysHiddenAndIsNotWrittenBack) {
  NodePtr<TEPage> page =
      LoadPage(Write("p.qxpa", {"<page>", "\t<title>T</title>", "\t<mystery><deep>1</deep></mystery>", "</page>"}));
  EXPECT_EQ(GetEventHandler()->HighestLevel(), 0) << Logged();
  TProperty* mystery = page->SubProperties().Find("mystery");
  ASSERT_NE(mystery, nullptr);
  // Checked in both forms: the rules attribute as text and the bit that GetRules derives for it.
  EXPECT_EQ(mystery->GetAttr("rules"), "hid,temp");
  EXPECT_NE(mystery->GetRules() & prHidden, 0);
  ASSERT_NE(mystery->FindByPath("deep"), nullptr);
  EXPECT_EQ(mystery->FindByPath("deep")->GetValue(), "1");
  TElementSaver::Create(page.get(), false, File("out.qxpa"));
  EXPECT_EQ(Written("out.qxpa").find("mystery"), std::string::npos) << Written("out.qxpa");
  // Shows that the page was really written. An empty or failed save would also contain no
  // "mystery".
  EXPECT_NE(Written("out.qxpa").find("<title>T</title>"), std::string::npos);
}

TEST_F(ElementLoaderTest, ABaseThatRefersToItselfIsRecursive) {
  // The path is needed before the file exists, because the text of the file refers to it. File
  // gives the same path that Write returns.
  const std::string file = File("self.qxpa");
  Write("self.qxpa", {"<page basedon=\"" + file + "\">", "</page>"});
  NodePtr<TEPage> page = LoadPage(file);
  EXPECT_EQ(Errors(), std::vector<std::string>{"3 Recursive use of \"" + ToNativePath(file) + "\"." + At(file, 3)});
}

// A user-defined property that the base page defines stands on it by its name
// path, which differs from its tag path ("prop.prop") at every level.
TEST_F(ElementLoaderTest, UserDefinedPropertiesOfTheBaseAreFoundByTheirNames) {
  const std::string base =
      Write("base.qxpa",
            {"<page>", "<prop name=\"shipping\" type=\"string\">5</prop>",
             "<prop name=\"box\" type=\"string\"><prop name=\"size\" type=\"integer\">3</prop></prop>", "</page>"});
  // The properties of the derived page carry no type, apart from "own", which the base doesn't
  // have. Their types have to come from the base, as the last check of the test confirms for
  // box.size.
  NodePtr<TEPage> page = LoadPage(Write(
      "p.qxpa", {"<page basedon=\"" + base + "\">", "<prop name=\"shipping\">7</prop>",
                 "<prop name=\"box\"><prop name=\"size\">4</prop><prop name=\"own\" type=\"string\">x</prop></prop>",
                 "</page>"}));
  ASSERT_EQ(GetEventHandler()->HighestLevel(), 0) << Logged();
  ASSERT_NE(page->GetBase(), nullptr);
  TBaseElement* b = page->GetBase();
  struct Case {
    const char* path;
    const char* value;
    // True where the base page defines the property. Such a property points to its counterpart in
    // the base and doesn't count as user-defined on the derived page, though it is written with a
    // prop tag there. box.own exists just here, so it has no template source and is user-defined.
    bool fromBase;
  };
  for (const Case& c :
       {Case{"shipping", "7", true}, Case{"box", "", true}, Case{"box.size", "4", true}, Case{"box.own", "x", false}}) {
    SCOPED_TRACE(c.path);
    TProperty* p = page->FindByPath(c.path);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->GetValue(), c.value);
    // Compares addresses: the template source has to be the very object in the base page, found by
    // the same path of names, and not an equal property elsewhere.
    EXPECT_EQ(p->GetTemplateSource(), c.fromBase ? b->FindByPath(c.path) : nullptr);
    EXPECT_EQ(p->IsUserDefined(), !c.fromBase);
  }
  EXPECT_EQ(page->FindByPath("box.size")->GetValueType(), b->FindByPath("box.size")->GetValueType());
}

// Below a user-defined property of the base, whose definition lets any
// sub-property be defined, every level is user-defined too; below another
// property a tag without a definition stays a hidden one.
TEST_F(ElementLoaderTest, PropertiesBelowAUserDefinedOneOfTheBaseAreUserDefinedAtEveryDepth) {
  const std::string base = Write("base.qxpa", {"<page>", "<prop name=\"box\" type=\"string\">b</prop>", "</page>"});
  NodePtr<TEPage> page = LoadPage(Write(
      "p.qxpa", {"<page basedon=\"" + base + "\">",
                 "<box><inner type=\"string\"><deeper type=\"integer\"><deepest type=\"string\">5</deepest></deeper>"
                 "</inner></box>",
                 "<title>T<junk><more>j</more></junk></title>", "</page>"}));
  ASSERT_EQ(GetEventHandler()->HighestLevel(), 0) << Logged();
  // One definition serves all depths. Going down from inner to deepest adds nothing to the
  // definition path, so all three properties are expected to hold this same object.
  TOMDef* wildcard = ElementDefinitions()->FindDefinition(".page.prop.x-x");
  ASSERT_NE(wildcard, nullptr);
  EXPECT_EQ(page->FindByPath("box")->GetTemplateSource(), page->GetBase()->FindByPath("box"));
  for (const char* path : {"box.inner", "box.inner.deeper", "box.inner.deeper.deepest"}) {
    SCOPED_TRACE(path);
    TProperty* p = page->FindByPath(path);
    ASSERT_NE(p, nullptr);
    EXPECT_TRUE(p->IsUserDefined());
    EXPECT_EQ(p->GetDefinition(), wildcard);
  }
  // The type comes from the tag's own attribute, as the shared definition can't tell an integer
  // from a string.
  EXPECT_EQ(page->FindByPath("box.inner.deeper")->GetValueType(), PropertyTypeFromName("integer"));
  EXPECT_EQ(page->FindByPath("box.inner.deeper.deepest")->GetValue(), "5");
  // The contrast: title is an ordinary property, so the tags below it get no definition, are not
  // user-defined and carry the rules of an unknown property at both depths.
  for (const char* path : {"title.junk", "title.junk.more"}) {
    SCOPED_TRACE(path);
    TProperty* p = page->FindByPath(path);
    ASSERT_NE(p, nullptr);
    EXPECT_FALSE(p->IsUserDefined());
    EXPECT_EQ(p->GetAttr("rules"), "hid,temp");
  }
}

// A property whose start marker has no end marker is read as markup; the next
// one with both still takes the text between them raw.
TEST_F(ElementLoaderTest, AMarkerWithoutItsEndLeavesTheNextPropertysMarkersWorking) {
  // The markers are XML comments that bear the property's name. For "a" the lone start marker is
  // skipped like any comment and the value is "x". For "b" the markup between the markers becomes
  // the value as text, where ordinary reading would make a sub-property of the i tag. The line
  // breaks outside the markers don't get into the value.
  NodePtr<TEPage> page = LoadPage(
      Write("p.qxpa", {"<page>", "<prop name=\"a\" type=\"string\" valuetype=\"begin-end\"><!--a-begin-->x</prop>",
                       "<prop name=\"b\" type=\"string\" valuetype=\"begin-end\">",
                       "<!--b-begin--><i>raw</i><!--b-end-->", "</prop>", "</page>"}));
  ASSERT_EQ(GetEventHandler()->HighestLevel(), 0) << Logged();
  EXPECT_EQ(page->FindByPath("a")->GetValue(), "x");
  EXPECT_EQ(page->FindByPath("b")->GetValue(), "<i>raw</i>");
}

// Old forms are converted while they are read, and without a log entry. The panel file is reached
// through the basedon of P1, so this covers bases as well as the page itself.
TEST_F(ElementLoaderTest, LegacyFormsAreConverted) {
  const std::string comp =
      Write("comp.qxel", {"<panel name=\"Comp\" id=\"00000100\">", "\t<restr>", "\t\t<nd>true</nd>",
                          "\t\t<ns>false</ns>", "\t</restr>", "\t<rect>-5,20,100,50</rect>", "</panel>"});
  NodePtr<TEPage> page = LoadPage(
      Write("p.qxpa", {"<page>", "<elements>", "<panel name=\"P1\" basedon=\"" + comp + "\"/>", "<text name=\"T1\">",
                       "<buildbreaks>2.</buildbreaks>", "<value>vessar_security_userlist^1 a&nbsp;b</value>", "</text>",
                       "</elements>", "</page>"}));
  ASSERT_EQ(GetEventHandler()->HighestLevel(), 0) << Logged();
  TBaseElement* p1 = page->Children().FindLive("P1");
  ASSERT_NE(p1, nullptr);
  TBaseElement* base = p1->GetBase();
  ASSERT_NE(base, nullptr);
  EXPECT_EQ(base->GetName(), "Comp");
  // From the restr block: nd set to true becomes "nd", and ns set to false becomes "-nl".
  EXPECT_EQ(base->GetAttr("rules"), "nd,-nl");
  // The four numbers of the old rect become sub-properties in the order left, top, width, height.
  // The left of -5 is raised to 0, the others are kept, and the value of rect itself ends up empty
  // so that the numbers aren't held twice.
  EXPECT_EQ(base->GetSubValue("rect.left"), "0");
  EXPECT_EQ(base->GetSubValue("rect.top"), "20");
  EXPECT_EQ(base->GetSubValue("rect.width"), "100");
  EXPECT_EQ(base->GetSubValue("rect.height"), "50");
  EXPECT_EQ(base->FindByPath("rect")->GetValue(), "");
  TBaseElement* t1 = page->Children().FindLive("T1");
  ASSERT_NE(t1, nullptr);
  EXPECT_EQ(t1->SubProperties().Find("buildbreaks"), nullptr);
  // The old buildbreaks tag is gone and its short value "2." stands as the full text in wsidv.
  EXPECT_EQ(t1->GetSubValue("wsidv"), "2. Build Break Tags and Space Chars");
  // The ending "^1" of the list name becomes "_main". The nbsp entity is read although the file
  // doesn't declare it, which plain XML, knowing five named entities, would refuse.
  EXPECT_EQ(t1->GetSubValue("value"), "vessar_security_userlist_main a b");
}

TEST_F(ElementLoaderTest, ACachedLibraryElementIsReadAgainOnlyWhenItsFileIsNewer) {
  const std::string comp = Write("comp.qxel", {"<panel name=\"Comp\">", "<title>one</title>", "</panel>"});
  const std::string pageFile = Write(
      "p.qxpa", {"<page>", "<elements>", "<panel name=\"P1\" basedon=\"" + comp + "\"/>", "</elements>", "</page>"});
  NodePtr<TEPage> first = LoadPage(pageFile);
  NodePtr<TEPage> second = LoadPage(pageFile);
  ASSERT_EQ(GetEventHandler()->HighestLevel(), 0) << Logged();
  TBaseElement* base = first->Children().FindLive("P1")->GetBase();
  // Same address, not just same content: both pages derive from one cached object, which is also
  // the one the cache finds under the file's path.
  EXPECT_EQ(second->Children().FindLive("P1")->GetBase(), base);
  EXPECT_EQ(LibCash()->Find(comp), base);

  // The same file, changed and newer than the cached copy.
  Write("comp.qxel", {"<panel name=\"Comp\">", "<title>two</title>", "</panel>"});
  QFile f(ToQString(ToNativePath(comp)));
  ASSERT_TRUE(f.open(QIODevice::ReadWrite));
  // Set a minute ahead, because the two writes can fall so close together that the file system
  // gives them the same time. Qt sets the time through an open file, hence the ReadWrite.
  ASSERT_TRUE(f.setFileTime(QDateTime::currentDateTime().addSecs(60), QFileDevice::FileModificationTime));
  f.close();
  NodePtr<TEPage> third = LoadPage(pageFile);
  TBaseElement* fresh = third->Children().FindLive("P1")->GetBase();
  ASSERT_NE(fresh, nullptr);
  // Comparing addresses is valid because the pages read before still keep the old copy. Had it
  // been freed, the new element could have landed at the same address.
  EXPECT_NE(fresh, base);
  EXPECT_EQ(fresh->GetSubValue("title"), "two");
  EXPECT_EQ(LibCash()->Find(comp), fresh);
  // The pages read earlier keep the copy they derive from.
  EXPECT_EQ(first->Children().FindLive("P1")->GetBase()->GetSubValue("title"), "one");
}

// The age kept with a cached element and the age its file is checked against
// agree to the millisecond: a file a millisecond newer is read again, one of
// the same age or older is not.
TEST_F(ElementLoaderTest, ACachedElementIsComparedWithItsFileToTheMillisecond) {
  // shiftMs is the distance between the file time at the first load and the one at the second, and
  // readAgain tells whether the second load must drop the cached element.
  struct Case {
    const char* name;
    qint64 shiftMs;
    bool readAgain;
  };
  // The three cases fix the comparison as strictly newer. Equal times keep the cached copy, one
  // millisecond more reads the file again, and a second less keeps the copy too, which a test for
  // mere inequality would get wrong.
  const Case cases[] = {{"same", 0, false}, {"a millisecond newer", 1, true}, {"a second older", -1000, false}};
  int round = 0;
  for (const Case& c : cases) {
    // A new name in each round, since the cache is global and would still hold the element of the
    // round before.
    const std::string file = "comp" + std::to_string(round++) + ".qxel";
    const std::string comp = Write(file, {"<panel name=\"Comp\">", "<title>one</title>", "</panel>"});
    const QString native = ToQString(ToNativePath(comp));
    // An hour in the past, well apart from the times the writes themselves leave on the file.
    const QDateTime first = QDateTime::fromMSecsSinceEpoch(QDateTime::currentMSecsSinceEpoch() - 3600 * 1000 + 123);
    {
      // The block ends the life of the QFile, which closes it before the loader opens the file.
      QFile f(native);
      ASSERT_TRUE(f.open(QIODevice::ReadWrite));
      ASSERT_TRUE(f.setFileTime(first, QFileDevice::FileModificationTime));
    }
    const std::string pageFile = Write(
        "p.qxpa", {"<page>", "<elements>", "<panel name=\"P1\" basedon=\"" + comp + "\"/>", "</elements>", "</page>"});
    NodePtr<TEPage> before = LoadPage(pageFile);
    ASSERT_EQ(GetEventHandler()->HighestLevel(), 0) << Logged();
    TBaseElement* cached = LibCash()->Find(comp);
    ASSERT_NE(cached, nullptr) << c.name;
    // Compared with the time read back from the disk and not with first, because a file system may
    // store times more coarsely than they were set.
    EXPECT_EQ(cached->GetFileAge(), QFileInfo(native).lastModified().toMSecsSinceEpoch()) << c.name;

    Write(file, {"<panel name=\"Comp\">", "<title>two</title>", "</panel>"});
    {
      QFile f(native);
      ASSERT_TRUE(f.open(QIODevice::ReadWrite));
      // Has to come after the second write, which stamps the file with the current time and would
      // make it newer in all three cases.
      ASSERT_TRUE(f.setFileTime(first.addMSecs(c.shiftMs), QFileDevice::FileModificationTime));
    }
    NodePtr<TEPage> after = LoadPage(pageFile);
    ASSERT_EQ(GetEventHandler()->HighestLevel(), 0) << Logged();
    TBaseElement* base = after->Children().FindLive("P1")->GetBase();
    ASSERT_NE(base, nullptr) << c.name;
    EXPECT_EQ(base != cached, c.readAgain) << c.name;
    // The file says "two" in every round. "one" therefore proves that the cached copy was used and
    // that the changed content alone doesn't cause a new read.
    EXPECT_EQ(base->GetSubValue("title"), c.readAgain ? "two" : "one") << c.name;
  }
}

// The content comes from the buffer. The name under History is merely passed along and ends up as
// the file name of the copy.
TEST_F(ElementLoaderTest, AnUndoSnapshotIsReadFromItsStream) {
  NodePtr<TEPage> page = LoadPage(Data("golden.qxpa"));
  QBuffer buffer;
  ASSERT_TRUE(buffer.open(QIODevice::WriteOnly));
  TElementSaver::CreateToStream(page.get(), ":\\History\\hi_home_1.tmp", &buffer);
  buffer.close();
  // Closing a QBuffer keeps its data, and opening it again puts the position back to the start.
  // Without this the loader would begin behind the last byte written.
  ASSERT_TRUE(buffer.open(QIODevice::ReadOnly));
  NodePtr<TEPage> copy = MakeNode<TEPage>();
  TElementLoader loader(buffer, true, true, "", ":\\History\\hi_home_1.tmp", 2, copy.get(), nullptr);
  ASSERT_EQ(GetEventHandler()->HighestLevel(), 0) << Logged();
  // Dump leaves out the id of a page, which differs between any two loads, so the trees can be
  // compared as text.
  EXPECT_EQ(Dump(copy.get()), Dump(page.get()));
  EXPECT_EQ(copy->GetFileName(), ":\\History\\hi_home_1.tmp");
}

// Pages of a site in a project folder bound to the path organizer.
class SitePageBases : public ElementLoaderTest {
protected:
  // Supplies the little that the path organizer asks of a project. It has no properties and no
  // active configuration, so paths follow from fileName alone, which SetUp fills in once the
  // user's folder is known.
  class FakeProject : public TPathProject {
  public:
    std::string GetFileName() const override { return fileName; }
    std::string GetProjectName() const override { return "shop"; }
    std::string GetId() const override { return "1A2B3C4D"; }
    std::string GetProjectProperty(const std::string&) const override { return ""; }
    TPathConfig* GetActiveDepConfig() const override { return nullptr; }
    std::string fileName;
  };

  void SetUp() override {
    ElementLoaderTest::SetUp();
    // Remembered apart from the value, because qgetenv returns an empty array both for a variable
    // that is unset and for one that is empty.
    hadInstall_ = qEnvironmentVariableIsSet("QX_INSTALL_DIR");
    oldInstall_ = qgetenv("QX_INSTALL_DIR");
    QDir().mkpath(user.Native("inst"));
    qputenv("QX_INSTALL_DIR", user.Native("inst").toUtf8());
    for (const char* folder : {"shop/S/a", "lib"}) QDir().mkpath(user.Native(folder));
    ASSERT_TRUE(WriteIniString("Paths", "Library", user.Studio("lib")));
    project.fileName = user.Studio("shop/@.qxpr");
    // Lets go of the organizer of an earlier test, so that PathOrganizer starts afresh with the
    // folders and the library path set above. The project is bound before any page is loaded.
    SetPathOrganizer(nullptr);
    PathOrganizer().SetProject(&project);
    // The site: a template S.qxst, a page a.qxpa beside it, and in the folder "a" a sub-page
    // b.qxpa and the English alternate of a.qxpa. The bases are written as symbols, so the loader
    // has to work out the files. The ids tie the elements of the alternate to those of the main
    // page.
    Put("S/S.qxst", {"<page>", "<title>Template</title>", "<elements>", "<panel name=\"Head\" id=\"00000010\"/>",
                     "</elements>", "</page>"});
    Put("S/a.qxpa", {"<page basedon=\"!parent\">", "<elements>", "<panel name=\"Body\" id=\"00000020\">", "<elements>",
                     "<text name=\"Inner\" id=\"00000021\"/>", "</elements>", "</panel>", "</elements>", "</page>"});
    Put("S/a/b.qxpa", {"<page basedon=\"!parentpage\">", "</page>"});
    Put("S/a/_.en.qxpa",
        {"<page basedon=\"^baselang\">", "<elements>", "<Body id=\"00000020\">", "<title>Hello</title>", "</Body>",
         "<Inner id=\"00000021\">", "<value>Hi</value>", "</Inner>", "</elements>", "</page>"});
    // Cleared once more, as the steps above may have logged something and the tests demand a
    // highest level of 0.
    GetEventHandler()->Clear();
  }
  void TearDown() override {
    // The organizer holds a pointer to project, a member of this fixture, and has to be let go
    // before the members are destroyed. The environment belongs to the whole process, so the
    // variable is put back, or removed again if it wasn't set.
    SetPathOrganizer(nullptr);
    if (hadInstall_)
      qputenv("QX_INSTALL_DIR", oldInstall_);
    else
      qunsetenv("QX_INSTALL_DIR");
  }
  void Put(const std::string& rel, const std::vector<std::string>& lines) {
    // One line of declaration here, against two in Write, so lines[i] stands on line i + 2 of
    // these files.
    std::string text = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n";
    for (const std::string& line : lines) text += line + "\r\n";
    QFile f(user.Native(ToQString("shop/" + rel)));
    // Possible because the function returns void. A failure leaves just Put, not the test that
    // called it.
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(text.data(), static_cast<qint64>(text.size()));
  }
  NodePtr<TEPage> Load(const std::string& file, const std::string& variant, bool alternate = false) {
    NodePtr<TEPage> page = MakeNode<TEPage>();
    // Has to be set before the loader is made, since its constructor already reads the file. The
    // paths passed in begin with a colon for the project folder: Put("S/a.qxpa") is loaded as
    // ":\S\a.qxpa".
    page->SetAlternatePage(alternate);
    TElementLoader loader(nullptr, page.get(), 2, file, true, variant, false);
    return page;
  }

  test::TempUser user;
  FakeProject project;

private:
  QByteArray oldInstall_;
  bool hadInstall_ = false;
};

// Three ways to a base: the site template for a page at the top, the parent page for a page in the
// folder named after it, and the alternate of the parent page when a variant is asked for.
TEST_F(SitePageBases, BasesFollowFromThePageFile) {
  NodePtr<TEPage> a = Load(":\\S\\a.qxpa", "");
  ASSERT_EQ(GetEventHandler()->HighestLevel(), 0) << Logged();
  ASSERT_NE(a->GetBase(), nullptr);
  EXPECT_EQ(a->GetBase()->GetFileName(), ":\\S\\S.qxst");  // "!parent" at the top of a site: the template
  EXPECT_EQ(a->GetBase()->GetSubValue("title"), "Template");

  NodePtr<TEPage> b = Load(":\\S\\a\\b.qxpa", "");
  ASSERT_NE(b->GetBase(), nullptr);
  EXPECT_EQ(b->GetBase()->GetFileName(), ":\\S\\a.qxpa");

  // With the variant en the parent page's alternate is the base, itself on the main page.
  NodePtr<TEPage> bEn = Load(":\\S\\a\\b.qxpa", "en");
  ASSERT_EQ(GetEventHandler()->HighestLevel(), 0) << Logged();
  ASSERT_NE(bEn->GetBase(), nullptr);
  EXPECT_EQ(bEn->GetBase()->GetFileName(), ":\\S\\a\\_.en.qxpa");
  // The alternate names its base as "^baselang", which leads back to the main page. The chain for
  // the variant is thus b.qxpa, _.en.qxpa, a.qxpa.
  ASSERT_NE(bEn->GetBase()->GetBase(), nullptr);
  EXPECT_EQ(bEn->GetBase()->GetBase()->GetFileName(), ":\\S\\a.qxpa");
}

TEST_F(SitePageBases, AnAlternateInheritsItsMainPagesElementsByNameAndId) {
  // The tags in an alternate are names of elements, not types: Body and Inner are known because
  // the main page has them. The last argument marks the page as an alternate before it is read.
  NodePtr<TEPage> en = Load(":\\S\\a\\_.en.qxpa", "", true);
  ASSERT_EQ(GetEventHandler()->HighestLevel(), 0) << Logged();
  TBaseElement* body = en->Children().FindLive("Body");
  ASSERT_NE(body, nullptr);
  ASSERT_NE(body->GetBase(), nullptr);
  // The base of Body belongs to the base page, so it is the panel of a.qxpa itself and not a
  // standard definition. The id is the one both files carry, read as hexadecimal.
  EXPECT_EQ(body->GetBase()->GetOwner(), en->GetBase());
  EXPECT_EQ(body->GetIdNumber(), 0x20u);
  EXPECT_EQ(body->GetSubValue("title"), "Hello");
  // Inner lies inside Body in the main page: it is read back into its place there.
  ASSERT_NE(body->Children().FindLive("Inner"), nullptr);
  EXPECT_EQ(body->Children().FindLive("Inner")->GetSubValue("value"), "Hi");
  // In the file Inner stands next to Body. It must move into Body and not appear a second time at
  // the top.
  EXPECT_EQ(en->Children().FindLive("Inner"), nullptr);
}

TEST_F(SitePageBases, MaintenanceRulesRenameOrDropPropertiesOfThePagesRead) {
  // Conversions for the standard definitions, which lie in the library's "cpn" folder.
  QDir().mkpath(user.Native("lib/cpn"));
  QFile rules(user.Native("lib/cpn/.maint"));
  ASSERT_TRUE(rules.open(QIODevice::WriteOnly));
  // The name before the dashes is the old tag and the one after them the new. With nothing after
  // the dashes the property is dropped.
  rules.write("propconv heading -- title\r\npropconv obsolete --\r\n");
  rules.close();
  // The rules are global. A failed ASSERT returns at once, and the destructor still clears them,
  // so later tests don't load with these conversions.
  struct Cleared {
    ~Cleared() { LibMaintainer().Clear(); }
  } cleared;
  // The rules file has to be on the disk by now, and the rules have to be in place before the page
  // is read, as the conversion happens during the load.
  LibMaintainer().Load();
  Put("S/m.qxpa", {"<page>", "<elements>", "<text name=\"T1\">", "<heading>Hello</heading>", "<obsolete>x</obsolete>",
                   "<value>v</value>", "</text>", "</elements>", "</page>"});

  NodePtr<TEPage> page = Load(":\\S\\m.qxpa", "");
  ASSERT_EQ(GetEventHandler()->HighestLevel(), 0) << Logged();
  TBaseElement* text = page->Children().FindLive("T1");
  ASSERT_NE(text, nullptr);
  EXPECT_EQ(text->GetSubValue("title"), "Hello");
  EXPECT_EQ(text->SubProperties().Find("heading"), nullptr);
  EXPECT_EQ(text->SubProperties().Find("obsolete"), nullptr);
  EXPECT_EQ(text->GetSubValue("value"), "v");

  // Without the rules both old tags are kept, as hidden temporary properties.
  LibMaintainer().Clear();
  // Reads the same file a second time, so the difference between the two trees comes from the
  // rules alone.
  NodePtr<TEPage> unconverted = Load(":\\S\\m.qxpa", "");
  TBaseElement* plain = unconverted->Children().FindLive("T1");
  ASSERT_NE(plain, nullptr);
  for (const char* name : {"heading", "obsolete"}) {
    ASSERT_NE(plain->SubProperties().Find(name), nullptr) << name;
    EXPECT_EQ(plain->SubProperties().Find(name)->GetAttr("rules"), "hid,temp") << name;
  }
  // The text of heading stays under its old name and doesn't leak into title.
  EXPECT_EQ(plain->GetSubValue("title"), "");
}

// A rule with an expression renames the property and computes its value. When the computing fails,
// the rename still holds and the old value is kept as it was.
TEST_F(SitePageBases, AConversionThatFailsKeepsTheValueAndNamesTheLineOfTheEndTag) {
  QDir().mkpath(user.Native("lib/cpn"));
  QFile rules(user.Native("lib/cpn/.maint"));
  ASSERT_TRUE(rules.open(QIODevice::WriteOnly));
  // No expression evaluator is set up here, so the expression fails.
  rules.write("propconv heading -- title = . + 'pt'\r\n");
  rules.close();
  struct Cleared {
    ~Cleared() { LibMaintainer().Clear(); }
  } cleared;
  LibMaintainer().Load();
  Put("S/m.qxpa", {"<page>", "<elements>", "<text name=\"T1\">", "<heading>Hello,", "world</heading>", "</text>",
                   "</elements>", "</page>"});

  NodePtr<TEPage> page = Load(":\\S\\m.qxpa", "");
  const std::string logged = Logged();
  EXPECT_NE(logged.find("Value of property \"heading\" not converted: "), std::string::npos) << logged;
  EXPECT_NE(logged.find(" Line \"6\"."), std::string::npos) << logged;
  TBaseElement* text = page->Children().FindLive("T1");
  ASSERT_NE(text, nullptr);
  // The file has CR LF between the two words. XML reading turns line ends into a single LF.
  EXPECT_EQ(text->GetSubValue("title"), "Hello,\nworld");
}

// Panels nested in one another, one a line, under a page.
struct NestingCase {
  const char* name;
  int panels;
  bool whole;  // all of them are read
};

// GoogleTest finds this through the namespace of the struct and prints the name in failure
// reports. Without it the raw bytes of the struct would be shown.
void PrintTo(const NestingCase& c, std::ostream* os) {
  *os << c.name;
}

class ElementNesting : public ElementLoaderTest, public ::testing::WithParamInterface<NestingCase> {};

TEST_P(ElementNesting, DeeperThanTheLimitIsCutWithAnErrorAtTheElement) {
  const NestingCase& c = GetParam();
  std::vector<std::string> lines{"<page>"};
  // One opening per line makes the line number tell the depth: panel n, counted from 1, stands on
  // line n + 3. All share the name P but have ids of their own.
  for (int i = 0; i < c.panels; ++i) lines.push_back(Format("<elements><panel name=\"P\" id=\"%X\">", i + 1));
  for (int i = 0; i < c.panels; ++i) lines.push_back("</panel></elements>");
  lines.push_back("</page>");
  const std::string file = Write("deep.qxpa", lines);
  NodePtr<TEPage> page = LoadPage(file);

  int levels = 0;
  // Goes down by the first child. The page isn't counted, so the result is the number of panels
  // that were kept.
  for (TBaseElement* e = page.get(); e->Children().Count() > 0; e = e->Children().GetElement(0)) ++levels;
  const std::vector<std::string> errors = Errors();
  if (c.whole) {
    EXPECT_EQ(errors, std::vector<std::string>{});
    // The page takes up a level of its own. With the limit of 256, 255 panels fit below it.
    EXPECT_EQ(levels, c.panels);
    // Saved and read back whole.
    TElementSaver::Create(page.get(), false, File("again.qxpa"));
    NodePtr<TEPage> again = LoadPage(File("again.qxpa"));
    EXPECT_EQ(Errors(), std::vector<std::string>{});
    EXPECT_EQ(Dump(again.get()), Dump(page.get()));
    return;
  }
  // The page and the panels above the limit stay; the first panel too many is
  // on line 3 + kMaxElementDepth (two lines of declarations, then the page).
  EXPECT_EQ(levels, kMaxElementDepth - 1);
  ASSERT_FALSE(errors.empty());
  EXPECT_EQ(errors[0], "3 Elements are nested deeper than 256 levels." + At(file, 3 + kMaxElementDepth));
  if (c.panels > 1024) {
    // The parser, reading on through the skipped panels, ends the file at its own limit.
    ASSERT_EQ(errors.size(), 2u);
    // Each panel costs the parser two levels, elements and panel, and the page one. Panel n opens
    // at level 2n + 1, so panel 1024 would be level 2049, one more than the parser takes. This
    // error is of level 4, like other parse errors.
    EXPECT_EQ(errors[1], "4 Elements are nested deeper than 2048 levels." + At(file, 3 + 1024));
  } else {
    // The content of the skipped panel is passed over without further messages.
    EXPECT_EQ(errors.size(), 1u);
  }
}

// The names become part of the test names, where GoogleTest allows letters and digits but no
// spaces.
INSTANTIATE_TEST_SUITE_P(Cases, ElementNesting,
                         ::testing::Values(NestingCase{"AtTheLimit", kMaxElementDepth - 1, true},
                                           NestingCase{"OneBeyond", kMaxElementDepth, false},
                                           NestingCase{"HundredThousand", 100000, false}),
                         [](const ::testing::TestParamInfo<NestingCase>& info) {
                           return std::string(info.param.name);
                         });

// Property tags nested in one another, one a line, in a panel of a page; a
// second panel follows.
struct PropertyNestingCase {
  // The same shape as the element cases, but levels counts nested property tags below a panel.
  const char* name;
  int levels;
  bool whole;
};

void PrintTo(const PropertyNestingCase& c, std::ostream* os) {
  *os << c.name;
}

class PropertyNesting : public ElementLoaderTest, public ::testing::WithParamInterface<PropertyNestingCase> {};

TEST_P(PropertyNesting, DeeperThanTheLimitIsCutWithAnErrorAtTheTag) {
  const PropertyNestingCase& c = GetParam();
  std::vector<std::string> lines{"<page>", "<elements>", "<panel name=\"P\">"};
  // The tag x has no definition, so this nests unknown properties. The nth one stands on line n +
  // 5.
  for (int i = 0; i < c.levels; ++i) lines.push_back("<x>");
  for (int i = 0; i < c.levels; ++i) lines.push_back("</x>");
  // Q comes after the deep tags and shows that the loader finds its way back out of the part it
  // skipped.
  lines.insert(lines.end(), {"</panel>", "<panel name=\"Q\"/>", "</elements>", "</page>"});
  const std::string file = Write("deep.qxpa", lines);
  NodePtr<TEPage> page = LoadPage(file);

  TBaseElement* panel = page->Children().FindLive("P");
  ASSERT_NE(panel, nullptr);
  int levels = 0;
  for (TProperty* p = panel->SubProperties().Find("x"); p; p = p->SubProperties().Find("x")) ++levels;
  EXPECT_NE(page->Children().FindLive("Q"), nullptr);
  if (c.whole) {
    EXPECT_EQ(Errors(), std::vector<std::string>{});
    EXPECT_EQ(levels, c.levels);
    return;
  }
  // The first tag too many stands on line 5 + kMaxPropertyDepth + 1 (two
  // lines of declarations, the page, its elements and the panel before it).
  EXPECT_EQ(levels, kMaxPropertyDepth);
  EXPECT_EQ(Errors(), std::vector<std::string>{"3 Properties are nested deeper than 256 levels." +
                                               At(file, 5 + kMaxPropertyDepth + 1)});
}

// With page, elements and panel above them, 2,000 tags reach 2,003 levels. That stays below the
// parser's 2,048, so the loader's own limit is the one that is met.
INSTANTIATE_TEST_SUITE_P(Cases, PropertyNesting,
                         ::testing::Values(PropertyNestingCase{"AtTheLimit", kMaxPropertyDepth, true},
                                           PropertyNestingCase{"OneBeyond", kMaxPropertyDepth + 1, false},
                                           PropertyNestingCase{"TwoThousand", 2000, false}),
                         [](const ::testing::TestParamInfo<PropertyNestingCase>& info) {
                           return std::string(info.param.name);
                         });

// Pages of a few hundred kilobytes at most that once kept the loader busy for
// minutes, each read to its proper end. CTest gives each test of the
// HostileInput suite a time limit (cmake/QxHelpers.cmake); the pages are
// sized so that the loader as it was took more than ten times that limit.
class HostileInput : public ElementLoaderTest {};

// Twelve panels, each with property tags nested 2,000 deep (170 KB; about 5
// minutes: each tag tried every path above it along the panel's bases).
TEST_F(HostileInput, PropertyTagsNestedThousandsDeep) {
  std::vector<std::string> lines{"<page>", "<elements>"};
  for (int i = 0; i < 12; ++i)
    lines.push_back("<panel name=\"P" + std::to_string(i) + "\">" + Repeat("<x>", 2000) + Repeat("</x>", 2000) +
                    "</panel>");
  lines.insert(lines.end(), {"</elements>", "</page>"});
  const std::string file = Write("deep.qxpa", lines);
  NodePtr<TEPage> page = LoadPage(file);
  // The panels survive the cut inside them, and each reports it once, however many tags are
  // skipped.
  EXPECT_EQ(page->Children().Count(), 12);
  const std::vector<std::string> errors = Errors();
  ASSERT_EQ(errors.size(), 12u);
  for (int i = 0; i < 12; ++i)
    EXPECT_EQ(errors[i], "3 Properties are nested deeper than 256 levels." + At(file, 5 + i));
}

// 450,000 attributes on a panel tag (5 MB; about 6 minutes), and 10,000
// without names on a property tag (60 KB; about 12 minutes: each nameless one
// tried every number for a free name against every attribute before it).
TEST_F(HostileInput, TagsWithVeryManyAttributes) {
  std::string many;
  // The names all differ, so each attribute has to be looked at as a new one and none can be set
  // aside as a repeat.
  for (int i = 0; i < 450000; ++i) many += " a" + std::to_string(i) + "=\"1\"";
  const std::string file =
      Write("many.qxpa", {"<page>", "<title" + Repeat(" \t=\"1\"", 10000) + ">T</title>", "<elements>",
                          "<panel name=\"P\"" + many + "/>", "<panel name=\"Q\"/>", "</elements>", "</page>"});
  NodePtr<TEPage> page = LoadPage(file);
  EXPECT_EQ(Errors(), (std::vector<std::string>{"3 Invalid Attribute \"Attribute1\" detected." + At(file, 4),
                                                "3 Invalid Attribute \"a0\" detected." + At(file, 6)}));
  // A property keeps its unknown attributes, and the count shows that none of the nameless ones
  // was merged with another. The panel is dropped for a single unknown attribute, and reading goes
  // on with Q.
  EXPECT_EQ(page->FindByPath("title")->Attributes().Count(), 10000);
  EXPECT_EQ(page->Children().FindLive("P"), nullptr);
  EXPECT_NE(page->Children().FindLive("Q"), nullptr);
}

}  // namespace
}  // namespace qx
