/*
 * Checks how an element's rectangle, border, anchors and font are worked out from its own
 * properties, its base and the standard definition of its kind, and what the setters write back.
 * The definitions must be loaded first, since sizes such as 220 x 60 for a panel come from there.
 * Most tests add elements to a recording page, whose log of undo groups shows how a change was
 * framed. Rectangles are compared as top, left, width, height, while SetRect takes left before
 * top.
 */
#include "model/geometry.h"

#include <gtest/gtest.h>

#include "model/tests/elementfixture.h"

namespace qx {
namespace {

using test::NewPage;
using test::TRecordingPage;

constexpr int kPanel = 6, kText = 19, kCheckbox = 25, kAction = 28, kHtml = 17;

class GeometryTest : public ::testing::Test {
protected:
  void SetUp() override { test::EnsureDefinitions(); }

  // The initializer runs anew for every test, so neither elements nor logged groups carry over
  // from one test to the next.
  NodePtr<TRecordingPage> page = NewPage();
};

// Writes one part of an element's own rectangle and creates the property, of type 10, only if the
// element has none. Parts that are not written stay open for the fallback.
void SetRectValue(TBaseElement* e, const std::string& part, const std::string& value) {
  TProperty* rect = e->SubProperties().Find("rect");
  if (!rect) rect = e->SubProperties().AddProperty("rect", 10);
  rect->SetSubValue(part, value);
}

TEST_F(GeometryTest, RecordsStartNotSetAndWithTheFontDefaults) {
  EXPECT_EQ(TElementRect(), (TElementRect{-1, -1, -1, -1}));
  const TQXElmFontRec font;
  EXPECT_EQ(font.Inherit, "false");
  EXPECT_EQ(font.Family, "Verdana");
  EXPECT_EQ(font.Size, "2");
  EXPECT_EQ(font.Style, "Normal");
  EXPECT_EQ(font.Weight, "Normal");
  EXPECT_EQ(font.Decoration, "None");
  EXPECT_EQ(font.Color, "black");
  // One above the smallest 32-bit integer, so a real distance of 0 cannot be taken for one that
  // was never filled in.
  EXPECT_EQ(TAnchorDistances().Right, -2147483647);
  EXPECT_EQ(TAnchorDistances().Bottom, -2147483647);
}

TEST_F(GeometryTest, NewElementsReportTheirDefaultRectangles) {
  struct Case {
    int type;
    int width, height;
  };
  // None of these elements is given a rectangle, so width and height are those of the kind's
  // definition, while left and top stay at -1.
  const Case cases[] = {{kPanel, 220, 60}, {kText, 127, 26}, {kCheckbox, 20, 26}, {kAction, 51, 23}, {11, 20, 20}};
  for (const Case& c : cases) {
    TBaseElement* e = page->Children().AddElement("E" + std::to_string(c.type), c.type);
    TElementRect r;
    e->GetRect(r);
    EXPECT_EQ(r, (TElementRect{-1, -1, c.width, c.height})) << c.type;
  }
  TElementRect r;
  page->GetRect(r);
  EXPECT_EQ(r.Width, 1024);
  EXPECT_EQ(r.Height, 1600);
  // The page's size carries its ranges to the inspector.
  EXPECT_EQ(StandardDefinition(2)->FindByPath("rect.width")->GetDefinition()->GetAttribute("range"), "5,2500");
  EXPECT_EQ(StandardDefinition(2)->FindByPath("rect.height")->GetDefinition()->GetAttribute("range"), "5,32000");
}

TEST_F(GeometryTest, RectanglesFallBackToTheBaseThenTheDefinition) {
  NodePtr<TBaseElement> library = MakeNode<TBaseElement>();
  library->SetElementType(kPanel);
  library->Pin();
  // The chain is element, library, standard panel. The library gives only left 10 and top 20, so a
  // missing width or height has to come from the panel definition, 220 and 60.
  library->SetBase(StandardDefinition(kPanel));
  SetRectValue(library.get(), "left", "10");
  SetRectValue(library.get(), "top", "20");
  struct Case {
    const char* name;
    const char* text;  // the older form in the value of "rect"
    std::vector<std::pair<const char*, const char*>> parts;
    TElementRect expected;
  };
  // The text form lists left, top, width, height, but the expected record starts with top:
  // "1,2,100,50" gives {2, 1, 100, 50}. Negative positions become 0, and a missing fourth number
  // leaves the height to the definition, 60. In the last case the part "height" replaces 50 with
  // 70, while the left part "x" is no number, so the 1 from the text stays.
  const Case cases[] = {
      {"only a width", "", {{"width", "50"}}, {20, 10, 50, 60}},
      {"nothing", "", {}, {20, 10, 220, 60}},
      {"older text form", "1,2,100,50", {}, {2, 1, 100, 50}},
      {"negative text left and top", "-5,-3,100", {}, {0, 0, 100, 60}},
      {"parts win over the text", "1,2,100,50", {{"height", "70"}, {"left", "x"}}, {2, 1, 100, 70}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TBaseElement* e = page->Children().AddElement("P", kPanel);
    e->SetBase(library.get());
    // The case "nothing" gets no rectangle property at all, which is a different path from a
    // property with an empty value.
    if (*c.text || !c.parts.empty()) {
      TProperty* rect = e->SubProperties().AddProperty("rect", 10);
      rect->SetValue(c.text);
      for (const auto& [part, value] : c.parts) rect->SetSubValue(part, value);
    }
    TElementRect r;
    e->GetRect(r);
    EXPECT_EQ(r, c.expected);
    page->Children().Remove(e);
  }
}

TEST_F(GeometryTest, SetRectWritesOnlyWhatChanged) {
  TBaseElement* e = page->Children().AddElement("Panel1", kPanel);
  // The left edge -5 is stored as 0. Width and height equal what the panel inherits, so no own
  // value is written and they keep following the definition.
  e->SetRect(-5, 30, 220, 60);
  TProperty* rect = e->SubProperties().Find("rect");
  ASSERT_NE(rect, nullptr);
  EXPECT_EQ(rect->GetValueType(), 10);
  EXPECT_EQ(rect->SubProperties().GetValue("left"), "0");
  EXPECT_EQ(rect->SubProperties().GetValue("top"), "30");
  EXPECT_EQ(rect->SubProperties().Find("width"), nullptr);  // as inherited
  EXPECT_EQ(rect->SubProperties().Find("left")->GetValueType(), 1);
  TElementRect r;
  e->GetRect(r);
  EXPECT_EQ(r, (TElementRect{30, 0, 220, 60}));
  // The state must not outlast the call.
  EXPECT_FALSE(e->HasState(nsBounds));
}

TEST_F(GeometryTest, BorderWidths) {
  TBaseElement* panel = page->Children().AddElement("Panel1", kPanel);
  EXPECT_EQ(panel->GetBorderWidth(), 0);  // the definition's "0"
  panel->SetSubValue("border", "");
  // An own width takes precedence over the one in the definition.
  panel->SubProperties().Find("border")->SetSubValue("width", "3");
  EXPECT_EQ(panel->GetBorderWidth(), 3);
  NodePtr<TBaseElement> bare = MakeNode<TBaseElement>();
  // Without a type, a base or a border there is nothing to read, and -1 keeps that apart from a
  // real width of 0.
  EXPECT_EQ(bare->GetBorderWidth(), -1);
}

TEST_F(GeometryTest, DockedElementsAnchorByTheirDock) {
  const std::pair<const char*, TElementAnchors> cases[] = {
      {"none", akLeft | akTop},
      {"top", akLeft | akTop | akRight},
      {"bottom", akLeft | akRight | akBottom},
      {"left", akLeft | akTop | akBottom},
      {"right", akTop | akRight | akBottom},
      {"client", akLeft | akTop | akRight | akBottom},
  };
  for (const auto& [dock, anchors] : cases) {
    TBaseElement* e = page->Children().AddElement("Panel1", kPanel);
    e->SetSubValue("dock", dock);
    // Whatever the anchors say.
    e->SetSubValue("anchors", "");
    e->SubProperties().Find("anchors")->SetSubValue("left", "false");
    e->SubProperties().Find("anchors")->SetSubValue("top", "false");
    // Only an undocked element listens to its anchors property, and with left and top both "false"
    // it has no anchors left, hence 0. For the other docks the two "false" values are ignored.
    // DockAnchors answers for the dock alone, so for "none" it still gives left and top.
    EXPECT_EQ(e->GetAnchors(), std::string(dock) == "none" ? 0 : anchors) << dock;
    EXPECT_EQ(DockAnchors(GetDockKind(e)), anchors);
    page->Children().Remove(e);
  }
  // An element's dock may come from its base; the standard definitions anchor left and top.
  TBaseElement* plain = page->Children().AddElement("Panel2", kPanel);
  EXPECT_EQ(GetDockKind(plain), dkNone);
  EXPECT_EQ(plain->GetAnchors(), akLeft | akTop);
}

TEST_F(GeometryTest, AnchorDistances) {
  struct Case {
    const char* right;
    const char* rightDistance;  // nullptr: no attribute
    const char* bottom;
    const char* bottomDistance;
    TAnchorDistances expected;
  };
  // A distance counts only where its edge is anchored: "false" with "12" reports not anchored, and
  // "TRUE" shows that case does not matter. The edges differ on a distance that is no number: on
  // the right it counts as not anchored, at the bottom it has a value of its own. A missing
  // attribute is reported as not set for both.
  const Case cases[] = {
      {"true", "12", "true", "7", {12, 7}},
      {"true", "x", "true", "x", {kAnchorDistanceNotAnchored, kAnchorDistanceInvalidBottom}},
      {"false", "12", "TRUE", "7", {kAnchorDistanceNotAnchored, 7}},
      {"true", nullptr, "true", nullptr, {kAnchorDistanceNotSet, kAnchorDistanceNotSet}},
  };
  for (const Case& c : cases) {
    // A bare element has no definition to fall back on, so the answers come from the properties
    // set here alone.
    NodePtr<TBaseElement> e = MakeNode<TBaseElement>();
    TProperty* anchors = e->SubProperties().AddProperty("anchors", 53);
    anchors->SetSubValue("right", c.right);
    anchors->SetSubValue("bottom", c.bottom);
    if (c.rightDistance) anchors->FindByPath("right")->SetAttr("distance", c.rightDistance);
    if (c.bottomDistance) anchors->FindByPath("bottom")->SetAttr("distance", c.bottomDistance);
    TAnchorDistances d;
    e->GetAnchorDistances(d);
    EXPECT_EQ(d, c.expected) << c.right << c.bottom;
  }
}

TEST_F(GeometryTest, SetAnchorsKeepsOneEdgeOfEachDirectionAndOpensAnUndoGroup) {
  TBaseElement* e = page->Children().AddElement("Panel1", kPanel);
  // Start with an empty log, so that the comparison sees only what SetAnchors opens and closes.
  page->groups.clear();
  // The arguments are left, top, right, bottom. Right alone is enough for the horizontal
  // direction, but neither vertical edge is asked for, so top is switched on; otherwise nothing
  // would fix the element vertically.
  e->SetAnchors(false, false, true, false);
  EXPECT_EQ(page->groups, (std::vector<std::string>{"begin changing anchors", "end changing anchors"}));
  TProperty* anchors = e->SubProperties().Find("anchors");
  ASSERT_NE(anchors, nullptr);
  EXPECT_EQ(anchors->GetValueType(), 53);
  EXPECT_EQ(anchors->GetSubValue("left"), "false");
  EXPECT_EQ(anchors->GetSubValue("top"), "true");
  EXPECT_EQ(anchors->GetSubValue("right"), "true");
  EXPECT_EQ(anchors->GetSubValue("bottom"), "false");
  EXPECT_EQ(e->GetAnchors(), akTop | akRight);
  e->SetSubValue("dock", "bottom");
  // Setting the dock does not count on the stored anchors being right. ReapplyAnchors brings them
  // in line with the dock, so top gives way to bottom.
  e->ReapplyAnchors();
  EXPECT_EQ(anchors->GetSubValue("top"), "false");
  EXPECT_EQ(anchors->GetSubValue("bottom"), "true");
  // A kind whose definition has no anchors keeps none.
  TBaseElement* condition = page->Children().AddElement("Cond1", 8);
  condition->SetAnchors(true, true, true, true);
  EXPECT_EQ(condition->SubProperties().Find("anchors"), nullptr);
}

// With both sides anchored the width follows: 300 - 10 - 20 = 270. With only the right side the
// element moves: 300 - 20 - 100 = 180. The check box is anchored on both sides too, but moves as
// if only the right one were set. A border of 5 takes 10 off the parent's width, so 290 - 10 - 20
// = 260.
TEST_F(GeometryTest, AnchoredElementsFollowTheirParent) {
  struct Case {
    const char* name;
    int type;
    bool left, right;
    int border;
    TElementRect expected;
  };
  // Parent 300 x 200; child at left 10, top 5, 100 x 26, 20 from the right edge.
  const Case cases[] = {
      {"stretches", kPanel, true, true, 0, {5, 10, 270, 26}},
      {"moves", kPanel, false, true, 0, {5, 180, 100, 26}},
      {"a check box keeps its width", kCheckbox, true, true, 0, {5, 180, 100, 26}},
      {"inside the parent's border", kPanel, true, true, 5, {5, 10, 260, 26}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TBaseElement* parent = page->Children().AddElement("Panel1", kPanel);
    parent->SetRect(0, 0, 300, 200);
    if (c.border) {
      parent->SetSubValue("border", "");
      parent->SubProperties().Find("border")->SetSubValue("width", std::to_string(c.border));
    }
    TBaseElement* child = parent->Children().AddElement("Child1", c.type);
    child->SetRect(10, 5, 100, 26);
    child->SetAnchors(c.left, true, c.right, false);
    // SetAnchors comes first because it makes the property that carries the distance. At left 10
    // and width 100 the child really ends 190 from the parent's right edge, so the 20 written here
    // forces ApplyAnchors to change something.
    child->SubProperties().Find("anchors")->FindByPath("right")->SetAttr("distance", "20");
    page->ApplyAnchors();
    TElementRect r;
    child->GetRect(r);
    EXPECT_EQ(r, c.expected);
    page->Children().Remove(parent);
  }
}

TEST_F(GeometryTest, FontsComeFromTheSourceOrTheKindsDefinition) {
  TBaseElement* text = page->Children().AddElement("Text1", kText);
  TQXElmFontRec font;
  // The colour tells where the font came from: the definition says "#000000", while an untouched
  // record says "black".
  text->GetFont(true, font);
  // The page's definition speaks for everything on the page.
  EXPECT_EQ(font, (TQXElmFontRec{"false", "Verdana", "2", "Normal", "Normal", "None", "#000000"}));
  NodePtr<TBaseElement> html = MakeNode<TBaseElement>();
  html->SetElementType(kHtml);
  // This element is on no page, so the definition of its own kind is used.
  html->GetFont(true, font);
  EXPECT_EQ(font.Family, "Courier New");
  EXPECT_EQ(FontSource(html.get(), true), StandardDefinition(kHtml));
  // An own font that does not inherit is the source.
  text->SubProperties().AddProperty("font", 19);
  // Writing one part also settles the rest: inherit becomes "false" and the family is filled in,
  // so the element's font is complete once it stops following the page.
  text->SetFontPart("size", "4", true);
  EXPECT_EQ(text->FindByPath("font.size")->GetValue(), "4");
  EXPECT_EQ(text->FindByPath("font.inherit")->GetValue(), "false");
  EXPECT_EQ(text->FindByPath("font.family")->GetValue(), "Verdana");
  EXPECT_EQ(FontSource(text, true), text);
  text->GetFont(true, font);
  EXPECT_EQ(font.Size, "4");
  // The two writes above that change the font go through a single SetFontPart call and so give one
  // undo group, not one for each part.
  EXPECT_EQ(page->groups, (std::vector<std::string>{"begin fontchanging", "end fontchanging"}));
  // "auto" is no colour.
  text->SetFontPart("color", "Auto", true);
  EXPECT_EQ(text->FindByPath("font.color")->GetValue(), "");
}

TEST_F(GeometryTest, SettingInheritFramesTheWritesWithTheFontUpdateState) {
  struct Probe : TBaseElement {
    using TBaseElement::TBaseElement;
    // Notes each part as it is written, with a "+" if the font property carries the update state
    // at that moment, and then passes the call on so that the real write still happens.
    void SetFontValue(const std::string& part, const std::string& value, bool onlyWhenGiven) override {
      TProperty* font = SubProperties().Find("font");
      seen.push_back(part + (font && font->HasState(nsFontUpdate) ? "+" : ""));
      TBaseElement::SetFontValue(part, value, onlyWhenGiven);
    }
    std::vector<std::string> seen;
  };
  NodePtr<Probe> e(new Probe());
  e->AfterConstruction();
  e->SetElementType(kText);
  e->SubProperties().AddProperty("font", 19);
  e->SetFontPart("inherit", "True", false);
  // Changing inherit writes all seven parts. Inherit comes last, and the state is set throughout,
  // that last write included.
  EXPECT_EQ(e->seen,
            (std::vector<std::string>{"family+", "style+", "weight+", "decoration+", "size+", "color+", "inherit+"}));
  // The value was given as "True" and is stored in lower case.
  EXPECT_EQ(e->FindByPath("font.inherit")->GetValue(), "true");
  EXPECT_FALSE(e->SubProperties().Find("font")->HasState(nsFontUpdate));
}

}  // namespace
}  // namespace qx
