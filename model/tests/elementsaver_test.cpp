/*
 * Saves trees of pages, panels and texts through TElementSaver and compares the resulting bytes
 * with golden files or with strings spelled out in the tests. A test builds its tree with the
 * small helpers, writes it into a temporary folder, and reads the file back raw or through
 * TQXAXParser. Failures are looked up in the event log, which is shared by the process together
 * with the saver and element services. The fixture therefore resets that state around each test,
 * and tests that save twice clear the log in between.
 */
#include "model/elementsaver.h"

#include <gtest/gtest.h>

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <map>

#include "foundation/eventlog.h"
#include "foundation/nativepath.h"
#include "foundation/qtstring.h"
#include "foundation/testing/testutil.h"
#include "model/builtindefs.h"
#include "model/libcash.h"
#include "model/page.h"
#include "model/qxaxparser.h"
#include "model/tests/elementfixture.h"

namespace qx {
namespace {

// The same numbers serve as the type given to AddElement and SetElementType and as the key for
// StandardDefinition.
constexpr int kPanel = 6, kText = 19, kButton = 27, kRichText = 21;

// A file that cannot be opened yields a marker with its path instead of an empty string. A missing
// result then never equals a missing golden file, and the failed comparison names the path.
std::string ReadBytes(const QString& native) {
  QFile f(native);
  if (!f.open(QIODevice::ReadOnly)) return "<missing " + native.toStdString() + ">";
  return f.readAll().toStdString();
}

std::string Golden(const std::string& name) {
  return ReadBytes(ToQString(test::DataPath("elements/" + name)));
}

// The page gets a standard definition as its base because an element without one cannot be saved.
// Tests that need another base replace it with SetBase.
NodePtr<TEPage> NewPage(const std::string& name) {
  NodePtr<TEPage> page = MakeNode<TEPage>();
  page->SetName(name);
  page->SetBase(StandardDefinition(2));
  return page;
}

// An id of 0 leaves the new element without an id of its own, which the language alternate test
// relies on.
TBaseElement* AddChild(TBaseElement* parent, const std::string& name, int type, std::uint32_t id) {
  TBaseElement* e = parent->Children().AddElement(name, type);
  if (id) e->SetIdNumber(id);
  return e;
}

// The event log's entries of a level, one text each.
std::vector<std::string> Logged(int level) {
  std::vector<std::string> out;
  TVantorEventHandler* log = GetEventHandler();
  // The level must match exactly: Logged(3) leaves out an entry of level 4, so a test can check
  // the cause and the summary of a failure apart.
  for (int i = 0; i < log->Count(); ++i)
    if (log->GetItem(i)->Level() == level) out.push_back(log->GetItem(i)->Text());
  return out;
}

// The definitions as the program starts them, with the pages of this library.
class ElementSaverTest : public ::testing::Test {
protected:
  // Runs once before the first test of the suite; the tests share these definitions and must not
  // change them.
  static void SetUpTestSuite() {
    InstallPageElementFactory();
    BuildBaseDefinitions();
    LoadElementTypeDefinitions();
  }
  // The element tests expect their own page class in the cache.
  static void TearDownTestSuite() { test::StartDefinitions(); }

  // The log and the services outlive a single test, so entries or callbacks from an earlier one
  // would otherwise show up here. If the temporary folder is not valid, the fatal assertion keeps
  // the test body from running.
  void SetUp() override {
    ASSERT_TRUE(dir.isValid());
    GetEventHandler()->ResetClearLock();
    GetEventHandler()->Clear();
    SetElementSaverServices({});
  }
  // Some tests install lambdas that capture their local variables by reference. Those variables
  // are gone once the body ends, so the callbacks must be dropped before anything can call them.
  void TearDown() override {
    SetElementSaverServices({});
    SetElementServices({});
  }

  // The saver takes its paths in the converted form that FromNativePath gives, while Written opens
  // the same file by its native path.
  std::string File(const std::string& rel) const { return FromNativePath(dir.path().toStdString() + "/" + rel); }
  std::string Written(const std::string& rel) const { return ReadBytes(dir.path() + "/" + ToQString(rel)); }

  // A page with a panel holding two texts and a button.
  NodePtr<TEPage> PanelPage() {
    NodePtr<TEPage> page = NewPage("home");
    page->SetSubValueByPath("title", "Shop & Co");
    TBaseElement* panel = AddChild(page.get(), "Panel1", kPanel, 0x1A);
    // This first path gives a type for rect as well as for left; the following paths name rect
    // without one, since it exists by then.
    panel->SetSubValueByPath("rect:rect.left:integer", "10");
    panel->SetSubValueByPath("rect.top:integer", "20");
    panel->SetSubValueByPath("rect.width:integer", "300");
    panel->SetSubValueByPath("rect.height:integer", "200");
    AddChild(panel, "Text1", kText, 0x1B)->SetSubValueByPath("htmlid", "intro");
    TBaseElement* button = AddChild(panel, "Button1", kButton, 0x1C);
    button->SetSubValueByPath("value", "Buy");
    // A title set to an empty value differs from one never set, so the golden files also fix how
    // the empty one is treated.
    button->SetSubValueByPath("title", "");
    AddChild(panel, "Text2", kText, 0x1D);
    return page;
  }

  // Googletest makes a new fixture object for each test, so each has its own folder, deleted with
  // the object.
  QTemporaryDir dir;
};

TEST_F(ElementSaverTest, APanelWithChildrenIsWrittenLevelByLevel) {
  NodePtr<TEPage> page = PanelPage();
  TElementSaver::Create(page.get(), false, File("home.qxpa"));
  // A failed save is reported through the log and does not throw, so the log is checked as well as
  // the bytes.
  EXPECT_EQ(GetEventHandler()->HighestLevel(), 0);
  EXPECT_EQ(Written("home.qxpa"), Golden("panelpage.qxpa"));
}

TEST_F(ElementSaverTest, TheStreamFormIsUtf16WithItsOwnDeclaration) {
  NodePtr<TEPage> page = PanelPage();
  QBuffer buffer;
  ASSERT_TRUE(buffer.open(QIODevice::WriteOnly));
  TElementSaver::CreateToStream(page.get(), ":\\History\\hi_home_1.tmp", &buffer);
  // UTF-16 text has zero bytes in its ASCII characters; the conversion goes by length and keeps
  // them.
  const std::string bytes = buffer.data().toStdString();
  ASSERT_GE(bytes.size(), 2u);
  // FF FE is the byte order mark of little-endian UTF-16.
  EXPECT_EQ(bytes.substr(0, 2), "\xFF\xFE");
  EXPECT_EQ(bytes, Golden("panelpage.stream"));

  // Nothing happens without a stream or a root.
  TElementSaver::CreateToStream(page.get(), "x", nullptr);
  TElementSaver::CreateToStream(nullptr, "x", &buffer);
  // The second call had a usable buffer, so unchanged contents show that a null root writes
  // nothing, not even the mark or a declaration.
  EXPECT_EQ(buffer.data().toStdString(), bytes);
}

TEST_F(ElementSaverTest, ALookupPageCarriesItsUnitAndTheFingerprint) {
  TElementSaverServices services;
  services.ProjectFingerprint = [] { return std::string("SCM:1234"); };
  // Records each page the service is asked about, so the test can tell a lookup that was never
  // requested from one whose result was dropped.
  std::vector<std::string> asked;
  services.LookupUnit = [&asked](const TEPage& page) -> std::optional<std::vector<TLookupCommentEntry>> {
    asked.push_back(page.GetName());
    return std::vector<TLookupCommentEntry>{
        {"form", "OrderForm", "/OrderForm", "\\cpn\\form.qxel", "form", "", "of1"},
        {"editbox", "Qty", "/OrderForm/Qty", "\\cpn\\editbox.qxel", "editbox", "\\cpn\\icons\\edit.gif", "qty"}};
  };
  SetElementSaverServices(services);

  NodePtr<TEPage> page = NewPage("orders");
  // This value makes the page a lookup page; the plain page below lacks it and the service is not
  // asked for it.
  page->SetSubValueByPath("confpage:boolean", "true");
  TElementSaver::Create(page.get(), false, File("orders.qxpa"));
  EXPECT_EQ(Written("orders.qxpa"), Golden("lookup.qxpa"));
  EXPECT_EQ(asked, std::vector<std::string>{"orders"});

  // No comment for a page that is not a lookup page, nor for an alternate of one.
  NodePtr<TEPage> plain = NewPage("plain");
  TElementSaver::Create(plain.get(), false, File("plain.qxpa"));
  // The page keeps its confpage value, so the alternate flag alone is what stops the lookup. The
  // count staying at 1 covers both later saves.
  page->SetAlternatePage(true);
  TElementSaver::Create(page.get(), false, File("alt.qxpa"));
  EXPECT_EQ(asked.size(), 1u);
  EXPECT_EQ(Written("plain.qxpa").find("LookUp"), std::string::npos);
  EXPECT_EQ(Written("alt.qxpa").find("LookUp"), std::string::npos);
}

TEST_F(ElementSaverTest, ValuesAreEscapedCodeGoesIntoCDataAndTemporaryPropertiesStayOut) {
  NodePtr<TEPage> page = NewPage("values");
  page->SetSubValueByPath("metas", "  <meta name=\"author\" content=\"me\"/>\n  <meta name=\"robots\"/>");
  page->SetSubValueByPath("note", "first line  \r\nsecond  ");
  TBaseElement* panel = AddChild(page.get(), "Panel1", kPanel, 0x2A);
  const std::string type = "Process \"A\" & B";
  panel->SetAttr("elmtype", type);
  panel->SetSubValueByPath("title", "Tom & Jerry");
  // Contains the sequence that ends a CDATA section, so it cannot go into a single one. The parser
  // must join the pieces to give back the same string.
  const std::string code = "<xsl:if test=\"$a\">]]></xsl:if>";
  panel->SetSubValueByPath("xslcode:xslcode", code);
  panel->SetSubValueByPath("htmlcode:htmlcode", "");
  panel->SetSubValueByPath("restr", "");
  panel->SetSubValueByPath("scratch", "x");
  // The attribute can only be set once the line above has created the property.
  panel->FindByPath("scratch")->SetAttr("rules", "hid,temp");
  panel->SetSubValueByPath("myflag", "yes");
  TBaseElement* rich = AddChild(page.get(), "Rich1", kRichText, 0x2B);
  rich->SetSubValueByPath("xmlvalue", "<![CDATA[<p>x</p>]]>");
  rich->SetSubValueByPath("streamvalue", "binary");

  TElementSaver::Create(page.get(), false, File("values.qxpa"));
  EXPECT_EQ(Written("values.qxpa"), Golden("values.qxpa"));

  // What the reader gets back is what was written.
  std::map<std::string, std::string> cdata, attrs;
  TQXAXParser parser;
  parser.OnStartElement = [&attrs](std::string_view name, TESAXAttributes& a, bool&, std::string&, std::string&) {
    // Keys have the form tag@attribute, and a later element with the same key overwrites the
    // earlier value. That is enough here, as the page holds a single panel.
    for (int i = 0; i < a.Count(); ++i) attrs[std::string(name) + "@" + a.GetName(i)] = a.GetValue(i);
  };
  parser.OnEndElementData = [&cdata](const std::string& name, const std::string&, bool, const std::string& c,
                                     const std::string&) { cdata[name] = c; };
  ASSERT_TRUE(parser.ParseFile(File("values.qxpa")));
  EXPECT_EQ(cdata["xslcode"], code);
  EXPECT_EQ(attrs["panel@elmtype"], type);
}

TEST_F(ElementSaverTest, CodeValuesTakeCDataOnlyWhenTheyNeedIt) {
  struct Case {
    const char* value;
    const char* written;
  };
  // A value without a less-than sign is escaped, even if it is just the CDATA end sequence. With
  // one it goes into CDATA, cut between the brackets and the greater-than sign of each end
  // sequence: the fourth value has two of them and becomes three sections.
  const Case cases[] = {
      {"a & b", "a &amp; b"},
      {"<b>", "<![CDATA[<b>]]>"},
      {"]]>", "]]&gt;"},
      {"<a>]]>]]></a>", "<![CDATA[<a>]]]]><![CDATA[>]]]]><![CDATA[></a>]]>"},
      {"", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(XmlTextOrCData(c.value), c.written) << c.value;
  EXPECT_EQ(IndentTabs(3), "\t\t\t");
  EXPECT_EQ(IndentTabs(0), "");
}

TEST_F(ElementSaverTest, ALanguageAlternateWritesInheritedChildrenByNameAndTombstones) {
  NodePtr<TEPage> main = NewPage("home");
  main->Pin();  // the test frees it
  main->SetFileName(":\\Site1\\home.qxpa");
  TBaseElement* p1 = AddChild(main.get(), "Panel1", kPanel, 0x2A);
  TBaseElement* p2 = AddChild(main.get(), "Panel2", kPanel, 0x2B);
  NodePtr<TBaseElement> box = MakeNode<TBaseElement>();
  box->SetElementType(kPanel);
  box->SetName("box");
  box->SetFileName("\\cpn\\forms\\box.qxel");
  box->Pin();

  NodePtr<TEPage> alt = NewPage("de");
  alt->SetAlternatePage(true);
  alt->SetBase(main.get());
  alt->SetLanguage("de");
  // Passes no id; the check at the end expects 0x2A, which is the id of p1, the base set on the
  // next line.
  TBaseElement* a1 = AddChild(alt.get(), "Panel1", kPanel, 0);
  a1->SetBase(p1);
  a1->SetSubValueByPath("title", "Willkommen");
  // A tombstone for a child that the main page has. Panel3 below is one whose base is the
  // component box, which is no child of the main page.
  TBaseElement* a2 = alt->Children().AddDeletedElement("Panel2", kPanel);
  a2->SetBase(p2);
  TBaseElement* a3 = alt->Children().AddDeletedElement("Panel3", kPanel);
  a3->SetBase(box.get());
  // Box1 has no counterpart on the main page, so it carries its own id.
  AddChild(alt.get(), "Box1", kPanel, 0x3C)->SetBase(box.get());

  TElementSaver::Create(alt.get(), false, File("home/_.de.qxpa"));
  EXPECT_EQ(GetEventHandler()->HighestLevel(), 0);
  EXPECT_EQ(Written("home/_.de.qxpa"), Golden("alternate.qxpa"));
  // The alternate's elements share the ids of the main page's.
  EXPECT_EQ(a1->GetIdNumber(), 0x2Au);
}

TEST_F(ElementSaverTest, PagesBasedOnOtherPagesNameTheirBase) {
  NodePtr<TEPage> master = NewPage("master");
  master->Pin();
  master->SetFileName(":\\Site1\\master.qxpa");
  // An empty own value leaves the attribute unset. Values starting with an exclamation mark are
  // written as they stand, while other.qxpa gives way to the file name of the actual base, master.
  struct Case {
    const char* own;
    const char* basedon;
  };
  const Case cases[] = {{"", ":\\Site1\\master.qxpa"},
                        {"!parentpage", "!parentpage"},
                        {"!site", "!site"},
                        {"!parent", "!parent"},
                        {"other.qxpa", ":\\Site1\\master.qxpa"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.own);
    NodePtr<TEPage> page = NewPage("p");
    page->SetBase(master.get());
    if (*c.own) page->SetAttr("basedon", c.own);
    TElementSaver::Create(page.get(), false, File("p.qxpa"));
    // The match includes the closing slash, so the page may carry no further attributes or
    // children.
    EXPECT_NE(Written("p.qxpa").find(std::string("<page basedon=\"") + c.basedon + "\"/>"), std::string::npos)
        << Written("p.qxpa");
  }
}

TEST_F(ElementSaverTest, AFailedSaveKeepsTheOldFileAndSaysWhichFile) {
  const std::string file = File("keep.qxpa");
  NodePtr<TEPage> page = PanelPage();
  TElementSaver::Create(page.get(), false, file);
  const std::string before = Written("keep.qxpa");
  ASSERT_EQ(before, Golden("panelpage.qxpa"));

  // An element without a base cannot be written; the old file stays whole.
  page->Children().GetElement(0)->Children().GetElement(0)->SetBase(nullptr);
  GetEventHandler()->Clear();
  TElementSaver::Create(page.get(), false, file);
  EXPECT_EQ(Written("keep.qxpa"), before);
  // The cause is logged at level 4 with the element's name, and the file that could not be saved
  // at level 3.
  EXPECT_EQ(Logged(4), std::vector<std::string>{"Internal error: Basedon is not assigned for element Text1."});
  EXPECT_EQ(Logged(3), std::vector<std::string>{Format("Unable to save file \"%s\"", ToNativePath(file))});
  EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{"keep.qxpa"});  // no temporary left

  // The same through the page, which turns the log into its own error.
  GetEventHandler()->Clear();
  try {
    // Unlike Create, which returned normally after this failure, SaveToFile must throw. Without
    // the next line a missing exception would pass unnoticed.
    page->SaveToFile(file, false);
    ADD_FAILURE() << "no error";
  } catch (const EOMUserError& e) {
    EXPECT_EQ(e.Message(), Format("Error saving page: \"%s\".", ToNativePath(file)));
  }
  EXPECT_EQ(Written("keep.qxpa"), before);
}

TEST_F(ElementSaverTest, MissingFoldersAreMadeAndAFolderThatCannotBeIsReported) {
  NodePtr<TEPage> page = NewPage("deep");
  TElementSaver::Create(page.get(), false, File("a/b/deep.qxpa"));
  // The page has a name, yet the expected root is a bare tag: the name is not written. Lines end
  // in CR LF.
  EXPECT_EQ(Written("a/b/deep.qxpa"),
            std::string("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<?qxf version=\"1.3\"?>\r\n<page/>\r\n"));

  // A file where the folder should be.
  QFile blocker(dir.path() + "/blocked");
  ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
  // The empty file now occupies the name blocked, so the folder blocked/x cannot be created
  // beneath it.
  blocker.close();
  GetEventHandler()->Clear();
  TElementSaver::Create(page.get(), false, File("blocked/x/deep.qxpa"));
  EXPECT_EQ(Logged(3), std::vector<std::string>{"Cannot create page directory path."});
}

TEST_F(ElementSaverTest, AFingerprintThatWouldEndTheInstructionIsLeftOut) {
  struct Case {
    std::string project;
    const char* instruction;
    int warnings;
  };
  // Text from the project is set off by a space on both sides. The third value contains the
  // sequence that ends an XML processing instruction, so it is dropped whole and a warning is
  // logged.
  const Case cases[] = {
      {"", "<?qxf version=\"1.3\"?>", 0},
      {"rev 42", "<?qxf version=\"1.3\" rev 42 ?>", 0},
      {"a?>b", "<?qxf version=\"1.3\"?>", 1},
  };
  NodePtr<TEPage> page = NewPage("fp");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.project);
    TElementSaverServices services;
    // Capturing c by reference holds because the service is replaced on each pass and cleared in
    // TearDown.
    services.ProjectFingerprint = [&c] { return c.project; };
    SetElementSaverServices(services);
    GetEventHandler()->Clear();
    EXPECT_EQ(MakeFormatInstruction(), c.instruction);
    TElementSaver::Create(page.get(), false, File("fp.qxpa"));
    // The log was cleared before MakeFormatInstruction and Create, so the expected number is the
    // total for both calls.
    EXPECT_EQ(static_cast<int>(Logged(2).size()), c.warnings);
    const std::string text = Written("fp.qxpa");
    // Skips the XML declaration and its CR LF, two characters, to compare the start of the second
    // line.
    EXPECT_EQ(text.substr(text.find("\r\n") + 2, std::string(c.instruction).size()), c.instruction);
    TQXAXParser parser;
    int errors = 0;
    parser.OnError = [&errors](const ESAXError&) { ++errors; };
    EXPECT_TRUE(parser.ParseFile(File("fp.qxpa")));
    EXPECT_EQ(errors, 0);
  }
}

TEST_F(ElementSaverTest, TheDefinitionFormKeepsCaptionsAndDropsTheRootPosition) {
  NodePtr<TBaseElement> cpn = MakeNode<TBaseElement>();
  cpn->SetElementType(kPanel);
  cpn->SetName("Box");
  cpn->SetBase(StandardDefinition(kPanel));
  cpn->SetIdNumber(0x10);
  cpn->SetAttr("caption", "Box");
  cpn->SetAttr("defprop", "title");
  cpn->SetSubValueByPath("rect:rect.left:integer", "5");
  cpn->SetSubValueByPath("rect.width:integer", "50");
  cpn->SetSubValueByPath("colour", "red");  // user-defined
  TProperty* colour = cpn->FindByPath("colour");
  colour->SetUserDefined(true);
  colour->SetAttr("caption", "Say \"red\"");

  TElementSaver::Create(cpn.get(), true, File("box.qxel"));
  const std::string defForm = Written("box.qxel");
  // The tag closes right after defprop, so the caption set on the root is not written, whereas the
  // one on the user-defined property is.
  EXPECT_NE(defForm.find("<panel name=\"Box\" id=\"00000010\" defprop=\"title\">"), std::string::npos) << defForm;
  // Width follows directly on the opening rect tag, which shows that the left value of 5 was
  // dropped for the root.
  EXPECT_NE(defForm.find("\t<rect>\r\n\t\t<width>50</width>\r\n\t</rect>"), std::string::npos) << defForm;
  EXPECT_NE(defForm.find("<prop name=\"colour\" caption=\"Say &quot;red&quot;\">red</prop>"), std::string::npos)
      << defForm;

  // The same object saved with the flag off: left comes back, while defprop and the property's
  // caption disappear.
  TElementSaver::Create(cpn.get(), false, File("box.qxpa"));
  const std::string fileForm = Written("box.qxpa");
  EXPECT_NE(fileForm.find("<panel name=\"Box\" id=\"00000010\">"), std::string::npos) << fileForm;
  EXPECT_NE(fileForm.find("<left>5</left>"), std::string::npos);
  EXPECT_NE(fileForm.find("<prop name=\"colour\">red</prop>"), std::string::npos) << fileForm;
}

TEST_F(ElementSaverTest, ThemeObjectsKeepOnlyThemeableValues) {
  NodePtr<TEPage> page = PanelPage();
  page->SetAttr("locked", "true");
  page->SetSubValueByPath("rect:rect.width:integer", "800");
  page->SetSubValueByPath("rect.height:integer", "600");
  // Only width is marked as themeable; height stays unmarked so that the second save can show the
  // difference.
  page->FindByPath("rect.width")->SetAttr("theme", "true");
  NodePtr<TProperty> font = MakeNode<TProperty>();
  font->SetName("font");
  font->SubProperties().AddProperty("family", 4)->SetValue("Arial");

  // With the flag set, the page's own width is left out despite its mark, and so are the children.
  // Just the font remains, with an inherit entry that the font built above does not have.
  TElementSaver::CreateTheme(page.get(), true, font.get(), File("theme.qxpa"));
  EXPECT_EQ(Written("theme.qxpa"), std::string("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n"
                                               "<?qxf version=\"1.3\"?>\r\n"
                                               "<page>\r\n"
                                               "\t<font>\r\n"
                                               "\t\t<family>Arial</family>\r\n"
                                               "\t\t<inherit>false</inherit>\r\n"
                                               "\t</font>\r\n"
                                               "</page>\r\n"));

  TElementSaver::CreateTheme(page.get(), false, nullptr, File("theme2.qxpa"));
  const std::string all = Written("theme2.qxpa");
  // The rect closes right after width, so the unmarked height of 600 is gone, and the locked
  // attribute is missing from the page tag. Children are written in this form and keep their name
  // and id.
  EXPECT_NE(all.find("<page>\r\n\t<rect>\r\n\t\t<width>800</width>\r\n\t</rect>\r\n"), std::string::npos) << all;
  EXPECT_NE(all.find("\t\t<panel name=\"Panel1\" id=\"0000001A\">\r\n"), std::string::npos) << all;
  // Covers both the page's title and the empty one on the button, neither of which is marked.
  EXPECT_EQ(all.find("<title>"), std::string::npos) << all;
}

TEST_F(ElementSaverTest, ElementsSavedOnTheirOwnGoThroughTheWriter) {
  // Has to come before the element's SaveToFile, as no step of the fixture does it.
  InstallElementSaver();
  NodePtr<TEPage> page = PanelPage();
  TBaseElement* panel = page->Children().GetElement(0);
  panel->SaveToFile(File("panel.qxel"), false);
  const std::string text = Written("panel.qxel");
  // Searching backwards from position 0 can match only at the very start, so this tests for a
  // prefix without fixing the rest of the file.
  EXPECT_EQ(
      text.rfind("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<?qxf version=\"1.3\"?>\r\n<panel name=\"Panel1\"", 0),
      0u)
      << text;
}

}  // namespace
}  // namespace qx
