// The compile support functions: a container's children by category, the
// table stack, fonts, borders, backgrounds and table sizes made CSS,
// generated names, the test whether a page needs an XSL transformation, the
// ancestor search, the collection of exported properties, and the sandboxed
// XSL transformation of a small fixture.
#include "compiler/emit/support.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <chrono>
#include <optional>
#include <thread>
#include <tuple>

#include "compiler/tests/emitfixture.h"
#include "foundation/qtstring.h"
#include "foundation/testing/testutil.h"
#include "model/page.h"
#include "model/varpool.h"

namespace qx {
namespace {

constexpr int kScript = 11, kXslTemplate = 12, kDummy = 13, kEditBox = 15, kText = 19, kImage = 22;

class CompileSupportTest : public test::EmitTest {
protected:
  TBaseElement* Child(TBaseElement* parent, const std::string& name, int type, int left, int top) {
    TBaseElement* e = Add(parent, name, type);
    e->SetRect(left, top, 40, 20);
    return e;
  }
  static std::vector<std::string> Names(int count, const std::function<TElmNode*(int)>& at) {
    std::vector<std::string> names;
    for (int i = 0; i < count; ++i) names.push_back(at(i)->Element()->GetName());
    return names;
  }
  // The buffer's attributes after Fill, with the stacked values of its own level.
  static std::string Css(std::uint8_t kind, const std::function<void(TStyleBuffer&)>& fill) {
    StyleStacks().PushAll(kind);
    TStyleBuffer& b = ElementStyle();
    b.Reset(kind);
    fill(b);
    const std::string text = b.GetAttributes(false, true);
    StyleStacks().PopAll(0);
    return text;
  }
};

TEST_F(CompileSupportTest, ChildrenAreSeparatedByCategoryInPositionOrder) {
  Child(panel, "B2", test::kButton, 50, 10);
  Child(panel, "E1", kEditBox, 10, 40);
  Set(Child(panel, "H1", kEditBox, 0, 0), "kind", "HIDDEN");
  Child(panel, "S1", kScript, 0, 0);
  Set(Child(panel, "D1", kDummy, 5, 0), "value", "<cti:define name='x'>1</cti:define>");
  Set(Child(panel, "D2", kDummy, 0, 0), "value", "plain");
  Child(panel, "B1", test::kButton, 10, 5);

  TElmNode* node = MakeCurrent(panel);
  TSeperateElements parts(node, false);
  EXPECT_EQ(Names(parts.LayoutCount(), [&](int i) { return parts.Layout(i); }),
            (std::vector<std::string>{"B1", "E1", "B2"}));
  EXPECT_EQ(Names(parts.DefinitionCount(), [&](int i) { return parts.Definition(i); }), std::vector<std::string>{"D1"});
  EXPECT_EQ(Names(parts.NonVisualCount(), [&](int i) { return parts.NonVisual(i); }),
            (std::vector<std::string>{"S1", "D2"}));
  EXPECT_EQ(Names(parts.HiddenCount(), [&](int i) { return parts.Hidden(i); }), std::vector<std::string>{"H1"});

  TSeperateElements flat(MakeCurrent(panel), true);
  EXPECT_EQ(flat.LayoutCount(), 7);
  EXPECT_EQ(flat.HiddenCount() + flat.NonVisualCount() + flat.DefinitionCount(), 0);

  // Only non-visual and hidden children: nothing for the grid.
  TBaseElement* other = Add(page.get(), "Panel2", test::kPanel);
  Child(other, "S2", kScript, 0, 0);
  Set(Child(other, "H2", kEditBox, 0, 0), "kind", "hidden");
  TSeperateElements none(MakeCurrent(other), false);
  EXPECT_EQ(none.LayoutCount(), 0);
  EXPECT_EQ(none.NonVisualCount() + none.HiddenCount(), 2);
}

TEST_F(CompileSupportTest, TheTableStackNumbersItsTables) {
  TTableStack& stack = TableStack();
  EXPECT_EQ(stack.Top(), nullptr);
  EXPECT_FALSE(stack.ParentIsCompact());
  TTableInfo* outer = stack.PushNew();
  EXPECT_EQ(std::make_tuple(outer->Id, outer->Compact, outer->HiddensPending, outer->InConditional, outer->Hiddens),
            std::make_tuple(1, std::uint8_t{0}, true, false, std::string()));
  EXPECT_FALSE(stack.ParentIsCompact());
  outer->Compact = 1;
  EXPECT_EQ(stack.PushNew()->Id, 2);
  EXPECT_TRUE(stack.ParentIsCompact());
  stack.Pop();
  EXPECT_EQ(stack.Top(), outer);
  stack.Clear();
  EXPECT_EQ(stack.Count(), 0);
  EXPECT_EQ(stack.PushNew()->Id, 1);

  // Every page starts with one fixed-size entry on each mode stack.
  WidthModeStack().Push(1);
  ResetCompileStacks();
  EXPECT_EQ(std::make_tuple(WidthModeStack().Count(), WidthModeStack().Top(), HeightModeStack().Count(),
                            TableStack().Count()),
            std::make_tuple(1, 0, 1, 0));
}

TEST_F(CompileSupportTest, FontSizesFamiliesAndColoursAsCss) {
  const std::pair<int, std::string> sizes[] = {{0, "12pt"}, {1, "8pt"}, {2, "10pt"},  {7, "36pt"},
                                               {8, ""},     {9, ""},    {10, "12pt"}, {-3, "12pt"}};
  for (const auto& [n, name] : sizes) EXPECT_EQ(FontSizeName(n), name) << n;
  const std::pair<std::string, std::string> families[] = {
      {"Arial, Times New Roman ,serif", "Arial,'Times New Roman',serif"},
      {"'Courier New', monospace", "'Courier New',monospace"},
      {"\"Lucida Sans\"", "'Lucida Sans'"},
      {"$vof(/style.font)", "$vof(/style.font)"},
      {"", ""},
  };
  for (const auto& [text, quoted] : families) EXPECT_EQ(QuoteFontFamilies(text), quoted) << text;
  const std::pair<std::string, std::string> colors[] = {
      {"", ""}, {"red", "#FF0000"}, {"Navy", "#000080"}, {"#00ff7f", "#00FF7F"}, {"clRed", "#FF0000"}};
  for (const auto& [text, html] : colors) EXPECT_EQ(ColorToHtml(text), html) << text;
}

TEST_F(CompileSupportTest, FontsComeFromTheElementOrTheOwnerItInherits) {
  Set(panel, "font.family", "Verdana, Times New Roman");
  Set(panel, "font.size", "9");
  Set(panel, "font.weight", "bold");
  Set(panel, "font.style", "italic");
  Set(panel, "font.decoration", "underline");
  Set(panel, "font.color", "red");
  TBaseElement* text = Add(panel, "T1", kText);
  Set(text, "font.inherit", "true");
  Set(text, "font.size", "1");
  TBaseElement* edit = Add(panel, "E1", kEditBox);
  Set(edit, "font.size", "13px");
  TBaseElement* condPanel = Add(panel, "CP1", test::kCondPanel);
  TBaseElement* bare = Add(panel, "B1", test::kButton);

  const auto font = [&](TBaseElement* e, bool plain) {
    const TFontProperties f = GetFontProperties(MakeCurrent(e), plain);
    return std::make_tuple(f.Found, f.Family, f.Size, f.Weight, f.Style, f.Decoration, f.Color);
  };
  const auto panelFont =
      std::make_tuple(true, std::string("Verdana,'Times New Roman'"), std::string("12pt"), std::string("bold"),
                      std::string("italic"), std::string("underline"), std::string("red"));
  EXPECT_EQ(font(panel, false), panelFont);
  EXPECT_EQ(font(text, false), panelFont);
  EXPECT_EQ(font(condPanel, false), panelFont);
  EXPECT_EQ(font(panel, true),
            std::make_tuple(true, std::string("Verdana,'Times New Roman'"), std::string("12pt"), std::string("bold"),
                            std::string("italic"), std::string(), std::string()));
  EXPECT_EQ(std::get<2>(font(edit, false)), "13px");
  EXPECT_FALSE(std::get<0>(font(bare, false)));
}

// Within a page's fonts scope a font is read once per element; every answer,
// and the property remembered as read, stays what reading afresh gives, also
// for a node hung under the node of another element. The scope ends with its page.
TEST_F(CompileSupportTest, APagesFontsAreReadOnceAndAnswerAsReadAfresh) {
  Set(panel, "font.family", "Verdana");
  Set(panel, "font.size", "2");
  Set(panel, "font.color", "navy");
  TBaseElement* inner = Add(panel, "P2", test::kPanel);
  Set(inner, "font.family", "Arial");
  TBaseElement* bare = Add(panel, "P3", test::kPanel);  // no font group: nothing to inherit
  std::vector<TBaseElement*> elements{panel, inner, bare};
  for (TBaseElement* owner : {panel, inner, panel, bare})
    for (const char* name : {"T1", "T2"}) {
      TBaseElement* text = Add(owner, owner->GetName() + name + std::to_string(elements.size()), kText);
      Set(text, "font.inherit", "true");
      elements.push_back(text);
    }
  TElmNode innerNode(nullptr, dmUndecided, inner);
  const auto read = [&] {
    std::vector<std::tuple<bool, std::string, std::string, std::string, std::string>> answers;
    const auto answer = [&](TEPropRoot* node, bool plain) {
      NotePropertyRead("none", "yet");
      const TFontProperties f = GetFontProperties(node, plain);
      answers.emplace_back(f.Found, f.Family, f.Size, f.Color, CurrentPropertyName());
    };
    for (bool plain : {false, true, false}) {
      for (TBaseElement* e : elements) answer(MakeCurrent(e), plain);
      // A panel's text under the other panel's node climbs to that node.
      TElmNode stray(&innerNode, dmUndecided, elements[3]);
      answer(&stray, plain);
    }
    return answers;
  };
  const auto afresh = read();
  EXPECT_EQ(std::get<1>(afresh[elements.size()]), "Arial");
  BeginPageFonts();
  EXPECT_EQ(read(), afresh);
  EXPECT_EQ(read(), afresh);
  EndPageFonts();
  // A page compiled later reads the fonts its own model has.
  Set(panel, "font.family", "Tahoma");
  BeginPageFonts();
  EXPECT_EQ(std::get<1>(read()[3]), "Tahoma");
  EndPageFonts();
  EXPECT_EQ(std::get<1>(read().front()), "Tahoma");
}

// Other code may run while pending messages are processed, so an element's
// properties are looked for again afterwards.
TEST_F(CompileSupportTest, ProcessingMessagesDropsTheReadTables) {
  TProperty* property = Set(panel, "title", "before");
  MakeCurrent(panel);
  const TElementReadScope reads(panel);
  EXPECT_EQ(GetProp("title"), "before");
  property->SetNameRaw("caption2");
  std::this_thread::sleep_for(kMessageInterval + std::chrono::milliseconds(1));  // the messages are due
  ProcessPendingMessages();
  EXPECT_EQ(GetProp("title"), "");
  EXPECT_EQ(GetProp("caption2"), "before");
}

// Messages are let in at the first call and then once per interval, however
// often a compile asks.
TEST_F(CompileSupportTest, PendingMessagesAreLetInOncePerInterval) {
  using namespace std::chrono_literals;
  TMessagePacer pacer(15ms);
  const std::chrono::steady_clock::time_point t0{std::chrono::seconds(100)};
  const struct {
    std::chrono::milliseconds at;
    bool due;
  } calls[] = {{0ms, true},   {0ms, false},  {5ms, false}, {14ms, false}, {15ms, true},
               {16ms, false}, {29ms, false}, {30ms, true}, {200ms, true}, {201ms, false}};
  for (const auto& call : calls) EXPECT_EQ(pacer.Due(t0 + call.at), call.due) << call.at.count() << " ms";
  TMessagePacer first(15ms);
  EXPECT_TRUE(first.Due(std::chrono::steady_clock::time_point{}));  // the very first call, whatever the clock says
}

TEST_F(CompileSupportTest, BordersAndBackgroundsAsCss) {
  TBaseElement* edit = Add(panel, "E1", kEditBox);
  Set(edit, "border.color", "navy");
  MakeCurrent(edit);
  const std::pair<std::string, std::string> borders[] = {
      {"2", " style=\"border-style:solid; border-width:2px; border-color:navy\""},
      {"thin", " style=\"border-style:solid; border-width:thin; border-color:navy\""},
      {"-1", " style=\"border-style:solid; border-width:-1; border-color:navy\""},
      {"0", ""},
      {" ", ""},
  };
  for (const auto& [width, css] : borders) {
    Set(edit, "border.width", width);
    EXPECT_EQ(Css(tkDiv, [](TStyleBuffer& b) { ApplyBorderStyles(b); }), css) << width;
  }

  Set(edit, "background.color", "Red");
  Set(edit, "background.image", "img\\bg.png");
  Set(edit, "background.repeat", "no-repeat");
  SetResourceLinkHooks(
      {[](const std::string& property, const std::string& value, TEPropRoot*) { return property + "->" + value; },
       {},
       {}});
  EXPECT_EQ(Css(tkDiv, [](TStyleBuffer& b) { ApplyBackgroundStyles(b); }),
            " style=\"background-image:url('background.image->img\\bg.png'); background-repeat:no-repeat; "
            "background-color:#ff0000\"");
}

TEST_F(CompileSupportTest, LayoutTablesTakeTheirSizeFromTheModeStacks) {
  panel->SetRect(0, 0, 300, 200);
  MakeCurrent(panel);
  const std::string percent = std::string("100") + kPercentMarker;
  struct Case {
    int widthMode, heightMode;
    std::string attributes;
  };
  const Case cases[] = {
      {0, 0, " cellspacing=\"0\" cellpadding=\"0\" width=\"300\" height=\"200\""},
      {1, 1, " cellspacing=\"0\" cellpadding=\"0\" width=\"" + percent + "\" height=\"" + percent + "\""},
      {2, 2, " cellspacing=\"0\" cellpadding=\"0\""},
  };
  for (const Case& c : cases) {
    WidthModeStack().Push(c.widthMode);
    HeightModeStack().Push(c.heightMode);
    EXPECT_EQ(Css(tkTable, [](TStyleBuffer& b) { ApplyTableSizeStyles(b); }), c.attributes) << c.widthMode;
    WidthModeStack().Pop();
    HeightModeStack().Pop();
  }
  // A conditional child of an "auto" width container leaves the width to the browser.
  Set(panel, "fixedwidth", "Auto");
  Set(Add(panel, "B1", test::kButton), "dispif", "/show", 41);
  EXPECT_EQ(Css(tkTable, [](TStyleBuffer& b) { ApplyTableSizeStyles(b); }),
            " cellspacing=\"0\" cellpadding=\"0\" height=\"200\"");
}

TEST_F(CompileSupportTest, GeneratedNames) {
  TBaseElement* button = Add(panel, "Button1", test::kButton);
  EXPECT_EQ(AutoElementName(button), "XADF8C8F1");
  EXPECT_EQ(AutoElementName(nullptr), "");
  MakeCurrent(button);
  EXPECT_EQ(RepeatTemplateName(), "TMPL_XADF8C8F1");
  EXPECT_EQ(ElementPathName(button), "home:/Panel1/Button1");
  EXPECT_EQ(ElementPathName(page.get()), "home:/");

  TBaseElement* image = Add(panel, "Image1", kImage);
  Set(image, "source", "/img/a.png");
  Set(image, "rect.width", "120");
  VarPool().SetVariable("H", "80", '0');
  Set(image, "rect.height", "%vof(H)");
  EXPECT_EQ(ThumbnailName(image), "");  // no thumbnail asked for
  Set(image, "thumbnail", "true");
  EXPECT_EQ(ThumbnailName(button), "");
  std::optional<bool> resize;
  std::tuple<std::string, int, int> asked;
  SetThumbnailProbe([&](const std::string& source, int width, int height) {
    asked = {source, width, height};
    return resize;
  });
  // The height's template expands to 80; the names are CRCs of the joined text.
  const std::tuple<std::optional<bool>, std::string, std::string> cases[] = {
      {std::nullopt, "/img/a.png", "/img/a.png12080"},
      {false, "/img/a.png", "/img/a.png"},
      {true, "/img/a.png", "13EB52AA.png"},
      {true, "/img/a", "F2FF88B8.gif"},
  };
  for (const auto& [answer, source, name] : cases) {
    resize = answer;
    Set(image, "source", source);
    EXPECT_EQ(ThumbnailName(image), name) << source;
  }
  EXPECT_EQ(asked, std::make_tuple(std::string("/img/a"), 120, 80));
}

TEST_F(CompileSupportTest, OnlyDynamicContentNeedsAnXslTransformation) {
  struct Case {
    const char* what;
    std::function<void(TBaseElement* page, TBaseElement* element)> make;
    bool needed;
  };
  const Case cases[] = {
      {"static text", [](TBaseElement*, TBaseElement* e) { Set(e, "value", "<b>hello</b>"); }, false},
      {"a display condition", [](TBaseElement*, TBaseElement* e) { Set(e, "dispif", "/show", 41); }, true},
      {"a macro in a sub-property", [](TBaseElement*, TBaseElement* e) { Set(e, "href.value", "$vof(/url)"); }, true},
      {"a number format", [](TBaseElement*, TBaseElement* e) { Set(e, "numfmt", "#,##0", 56); }, true},
      {"XSL code", [](TBaseElement*, TBaseElement* e) { Set(e, "code", "<xsl:value-of select='a'/>", 29); }, true},
      {"plain code", [](TBaseElement*, TBaseElement* e) { Set(e, "code", "<b/>", 29); }, false},
      {"an XSL template", [](TBaseElement* p, TBaseElement*) { Add(p, "T1", kXslTemplate); }, true},
      {"an XSL template of a static page",
       [](TBaseElement* p, TBaseElement*) {
         Set(p, "genhtml", "true");
         Add(p, "T1", kXslTemplate);
       },
       false},
      {"conditions as choose",
       [](TBaseElement* p, TBaseElement*) { Set(Add(p, "CP1", test::kCondPanel), "genas", "xsl:when"); }, true},
      {"conditions as divs",
       [](TBaseElement* p, TBaseElement*) { Set(Add(p, "CP1", test::kCondPanel), "genas", "div"); }, false},
  };
  for (const Case& c : cases) {
    NodePtr<TEPage> p = NewPage("p", ":\\Site1\\p.qxpa");
    c.make(p.get(), Add(Add(p.get(), "Panel1", test::kPanel), "T1", kText));
    EXPECT_EQ(PageNeedsXslTransform(p.get()), c.needed) << c.what;
  }
  NodePtr<TEPage> file = NewPage("p.html", ":\\Site1\\p.html");
  Set(Add(file.get(), "T1", kText), "dispif", "/show", 41);
  EXPECT_FALSE(PageNeedsXslTransform(file.get()));
}

TEST_F(CompileSupportTest, AncestorsAreFoundByComparingAPropertyAsText) {
  Set(page.get(), "level", "x");
  Set(panel, "level", "b");
  MakeCurrent(Add(panel, "B1", test::kButton));
  const std::tuple<std::string, std::string, std::string> cases[] = {
      {"b", "=", "/Panel1"}, {"a", ">", "/Panel1"}, {"c", "<", "/Panel1"}, {"b", "<=", "/Panel1"},
      {"x", "=", "/"},       {"b", "!=", "/"},      {"a", ">=", ""},       {"y", "=", ""},
  };
  for (const auto& [value, op, path] : cases) EXPECT_EQ(FindAncestorByProperty("level", value, op), path) << op;
}

TEST_F(CompileSupportTest, AjaxComponentsAreFoundAlongTheDefinitionChain) {
  NodePtr<TBaseElement> processForm = MakeNode<TBaseElement>();
  processForm->SetFileName("\\cpn\\kelvo\\ProcessForm.qxel");
  NodePtr<TBaseElement> grid = MakeNode<TBaseElement>();
  grid->SetFileName("\\cpn\\vessar\\Ajax\\grid.qxel");
  // Definitions outlive the elements based on them.
  processForm->Pin();
  grid->Pin();
  TBaseElement* form = Add(panel, "F1", test::kForm);
  form->SetBase(processForm.get());

  SetProcessFormComponentUsed(false);
  EXPECT_FALSE(PageUsesAjaxComponents(page.get()));
  EXPECT_TRUE(ProcessFormComponentUsed());
  Add(form, "G1", test::kPanel)->SetBase(grid.get());
  EXPECT_TRUE(PageUsesAjaxComponents(page.get()));
  SetProcessFormComponentUsed(false);
  page->Children().Delete(0);
}

TEST_F(CompileSupportTest, ExportedPropertiesOfTheTreeAreCollectedInOrder) {
  Set(page.get(), "a", "1")->SetAttr("export", "true");
  Set(panel, "b.c", "2")->SetAttr("export", "true");
  Set(panel, "b.d", "3");
  Set(Add(panel, "B1", test::kButton), "e", "4")->SetAttr("export", "yes");
  std::vector<std::unique_ptr<TPropNode>> list;
  CollectFlaggedPropsOfTree(*MakeCurrent(page.get()), list);
  std::vector<std::string> found;
  for (const auto& node : list) found.push_back(node->Prop()->GetName() + "=" + node->Prop()->GetValue());
  EXPECT_EQ(found, (std::vector<std::string>{"a=1", "c=2", "e=4"}));
}

// A property counts as exported exactly when the "export" attribute its list's
// search finds says so: the last of the name, compared as the list compares.
TEST_F(CompileSupportTest, ExportIsReadFromTheAttributeTheListFinds) {
  struct Case {
    const char* name;
    std::function<void(TOMAttrList&)> arrange;
    bool exported;
  };
  const auto add = [](TOMAttrList& attrs, const std::string& name, const std::string& value) {
    attrs.Add(name + "~")->SetValue(value);
    attrs.GetItem(attrs.Count() - 1)->SetNameRaw(name);
  };
  const Case cases[] = {
      {"no attributes", [](TOMAttrList&) {}, false},
      {"true", [&](TOMAttrList& a) { add(a, "export", "true"); }, true},
      {"false", [&](TOMAttrList& a) { add(a, "export", "false"); }, false},
      {"another name", [&](TOMAttrList& a) { add(a, "exports", "true"); }, false},
      {"the last of two",
       [&](TOMAttrList& a) {
         add(a, "export", "true");
         add(a, "export", "false");
       },
       false},
      {"the last of two, true",
       [&](TOMAttrList& a) {
         add(a, "export", "false");
         add(a, "export", "yes");
       },
       true},
      {"other case, exact list", [&](TOMAttrList& a) { add(a, "EXPORT", "true"); }, false},
      {"other case, case-blind list",
       [&](TOMAttrList& a) {
         a.SetIgnoreCase(true);
         add(a, "Export", "true");
       },
       true},
      {"among many",
       [&](TOMAttrList& a) {
         for (int i = 0; i < 12; ++i) add(a, "a" + std::to_string(i), "true");
         add(a, "export", "true");
         add(a, "z", "false");
       },
       true},
  };
  int n = 0;
  for (const Case& c : cases) {
    TProperty* property = Set(panel, "p" + std::to_string(n++), "1");
    TOMAttrList& attrs = property->Attributes();
    c.arrange(attrs);
    const TAttribute* found = attrs.Find("export");
    EXPECT_EQ(found && TextToBool(found->GetValue()) != 0, c.exported) << c.name;
    EXPECT_EQ(IsExportedProperty(property), c.exported) << c.name;
  }
}

class TransformTest : public CompileSupportTest {
protected:
  void SetUp() override {
    CompileSupportTest::SetUp();
    QDir().mkpath(user.Native("out"));
  }
  std::string Out(const std::string& name) const { return user.Studio(ToQString("out/" + name)); }
  std::optional<std::string> Read(const std::string& name) const {
    QFile f(user.Native(ToQString("out/" + name)));
    if (!f.open(QIODevice::ReadOnly)) return std::nullopt;
    return f.readAll().toStdString();
  }
  static std::string Data(const std::string& name) { return FromNativePath(test::DataPath("transform/" + name)); }
  static std::string Golden(const std::string& name) {
    QFile f(ToQString(test::DataPath("transform/" + name)));
    EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << name;
    return f.readAll().toStdString();
  }
};

TEST_F(TransformTest, APreviewIsTransformedAndWrittenAsUtf8) {
  EXPECT_EQ(TransformXmlWithXsl(Data("list.xml"), Data("list.xsl"), Out("list.html")), "");
  EXPECT_EQ(Read("list.html"), Golden("list.html"));
  // Without an output file the transformation only runs.
  EXPECT_EQ(TransformXmlWithXsl(Data("list.xml"), Data("list.xsl"), ""), "");
}

TEST_F(TransformTest, ProblemsComeBackAsText) {
  const std::string broken = TransformXmlWithXsl(Data("broken.xml"), Data("list.xsl"), Out("x.html"));
  EXPECT_EQ(broken.rfind(Data("broken.xml") + " line: 5 pos: 1. ", 0), 0u) << broken;
  const std::string missing = TransformXmlWithXsl(Data("list.xml"), Data("none.xsl"), Out("x.html"));
  EXPECT_EQ(missing.rfind(Data("none.xsl") + " line: ", 0), 0u) << missing;
  // The stylesheet may not write files of its own.
  QFile writer(user.Native("out/writer.xsl"));
  ASSERT_TRUE(writer.open(QIODevice::WriteOnly));
  writer.write(("<xsl:stylesheet version=\"1.1\" xmlns:xsl=\"http://www.w3.org/1999/XSL/Transform\">"
                "<xsl:template match=\"/\"><xsl:document href=\"" +
                user.Native("out/written.txt").toStdString() + "\">x</xsl:document></xsl:template></xsl:stylesheet>")
                   .c_str());
  writer.close();
  const std::string refused = TransformXmlWithXsl(Data("list.xml"), Out("writer.xsl"), Out("x.html"));
  EXPECT_NE(refused.find("written.txt"), std::string::npos) << refused;
  EXPECT_FALSE(QFile::exists(user.Native("out/written.txt")));
  EXPECT_FALSE(Read("x.html"));
}

}  // namespace
}  // namespace qx
