// The multi-selection view over the elements of a designer page: merged
// values, writes to every selected element in one undo step, names, rules
// and fonts.
#include "pagemodel/multielement.h"

#include <gtest/gtest.h>

#include "foundation/testing/testutil.h"
#include "pagemodel/objectmodelservices.h"
#include "pagemodel/project.h"
#include "pagemodel/tests/projectfixture.h"
#include "pagemodel/velement.h"
#include "pagemodel/vpage.h"
#include "pagemodel/vproperty.h"

namespace qx {
namespace {

// Each test gets a page freshly loaded from files that SetUp writes, and drives it through the
// page's own selection object. The tests find elements by name path with E, hand them to the
// selection, then read or write the merged properties and compare them with the elements
// themselves. Page, elements and selection are thus two views of the same data: a write through
// the selection must show up in Width, and an edit of the page must show up in the selection.
class MultiSelectionTest : public test::ProjectTest {
protected:
  // Runs once for the whole suite, while the files and the page below are made anew for each test.
  static void SetUpTestSuite() {
    ProjectTest::SetUpTestSuite();
    InstallObjectModelServices();
  }

  void SetUp() override {
    ProjectTest::SetUp();
    Put("S.qxsi", {"<site name=\"S\">", "\t<page name=\"p\"/>", "</site>"});
    // The data is chosen for agreement and conflict: P1 and P2 share the width 100 while P3 has
    // 120, and Button1 and BUTTON1 differ only in case. Changing a value here changes what several
    // tests expect.
    Put("S/p.qxpa", {"<?qxf version=\"1.3\"?>",
                     "<page locked=\"false\">",
                     "\t<elements>",
                     "\t\t<panel name=\"P1\" id=\"1\">",
                     "\t\t\t<rect>",
                     "\t\t\t\t<width>100</width>",
                     "\t\t\t</rect>",
                     "\t\t\t<elements>",
                     "\t\t\t\t<button name=\"Button1\" id=\"11\"/>",
                     "\t\t\t</elements>",
                     "\t\t</panel>",
                     "\t\t<panel name=\"P2\" id=\"2\">",
                     "\t\t\t<rect>",
                     "\t\t\t\t<width>100</width>",
                     "\t\t\t</rect>",
                     "\t\t\t<elements>",
                     "\t\t\t\t<button name=\"BUTTON1\" id=\"12\"/>",
                     "\t\t\t\t<editbox name=\"Box\" id=\"13\"/>",
                     "\t\t\t</elements>",
                     "\t\t</panel>",
                     "\t\t<panel name=\"P3\" id=\"3\">",
                     "\t\t\t<rect>",
                     "\t\t\t\t<width>120</width>",
                     "\t\t\t</rect>",
                     "\t\t</panel>",
                     "\t</elements>",
                     "</page>"});
    project = NewProject();
    project->SetFileName(Shop("@.qxpr"));
    SetCurrentProject(project);
    TProjectSite* site = project->Sites().AddNew("S");
    site->LoadFromFile("S.qxsi");
    // A fatal assertion in SetUp keeps the test body from running, so no test works with a null
    // page or selection. Errors are checked after each load to show which file failed.
    ASSERT_EQ(Errors(), std::vector<std::string>{});
    page = dynamic_cast<TVPage*>(site->SubPages().Find("p"));
    ASSERT_NE(page, nullptr);
    // The site file only names the page; its panels come from the page's own file, so this second
    // load is needed.
    page->LoadFromFile(page->GetFileName(), "");
    ASSERT_EQ(Errors(), std::vector<std::string>{});
    selection = page->Selection();
    ASSERT_NE(selection, nullptr);
  }

  // Walks down one name per slash: "P1/Button1" finds P1 among the page's children, then Button1
  // among those of P1. A name that is not found ends the walk with null, which tests use to prove
  // that an element is gone; an empty path gives the page itself.
  TBaseElement* E(const std::string& path) const {
    TBaseElement* e = page;
    std::string rest = path;
    while (e && !rest.empty()) {
      const size_t slash = rest.find('/');
      e = e->Children().FindLive(rest.substr(0, slash));
      rest = slash == std::string::npos ? std::string() : rest.substr(slash + 1);
    }
    return e;
  }

  // The path must exist, since neither lookup is checked for null.
  std::string Width(const std::string& path) const { return E(path)->FindByPath("rect.width")->GetValue(); }

  TProject* project = nullptr;
  TVPage* page = nullptr;
  TMultiElement* selection = nullptr;
};

TEST_F(MultiSelectionTest, OneInspectorEditReachesEveryElementAndIsUndoneInOneStep) {
  selection->SetSelection({E("P1"), E("P2"), E("P3")});
  EXPECT_EQ(selection->GetElementCount(), 3);
  TProperty* width = selection->FindByPath("rect.width");
  ASSERT_NE(width, nullptr);
  // The widths 100, 100 and 120 disagree, so the merged text is empty and the merged rectangle
  // reports -1.
  EXPECT_EQ(width->GetValue(), "");
  TElementRect rect;
  selection->GetRect(rect);
  EXPECT_EQ(rect.Width, -1);

  width->SetValue("150");
  EXPECT_EQ(Width("P1"), "150");
  EXPECT_EQ(Width("P2"), "150");
  EXPECT_EQ(Width("P3"), "150");
  EXPECT_EQ(selection->FindByPath("rect.width")->GetValue(), "150");
  EXPECT_TRUE(page->GetModified());

  page->Undo();
  EXPECT_EQ(Width("P1"), "100");
  EXPECT_EQ(Width("P2"), "100");
  EXPECT_EQ(Width("P3"), "120");
  // Nothing is left to undo after a single Undo, which proves that the three writes were recorded
  // as one step.
  EXPECT_FALSE(page->CanUndo());
  page->Redo();
  EXPECT_EQ(Width("P3"), "150");
}

TEST_F(MultiSelectionTest, NamesKindsAndRenaming) {
  struct Case {
    std::vector<std::string> paths;
    std::string name;
    int kind;
  };
  // Names that differ only in case count as equal, and the first element's spelling is shown. The
  // kind of the empty selection is not checked, so its 0 is only a filler.
  const Case cases[] = {
      {{"P1/Button1", "P2/BUTTON1"}, "Button1", 27},
      {{"P1/Button1", "P2/Box"}, "Multiple selection", kMixedElementKinds},
      {{"P1"}, "P1", 6},
      {{}, "", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<TBaseElement*> elements;
    for (const std::string& p : c.paths) elements.push_back(E(p));
    selection->SetSelection(elements);
    EXPECT_EQ(selection->GetName(), c.name);
    if (!c.paths.empty()) {
      EXPECT_EQ(selection->GetElementType(), c.kind);
    }
  }
  // Renaming acts on a single element only.
  selection->SetSelection({E("P1/Button1"), E("P2/Box")});
  EXPECT_NO_THROW(selection->SetName("Other"));
  EXPECT_NE(E("P1/Button1"), nullptr);
  EXPECT_NE(E("P2/Box"), nullptr);
  // With one element selected the rename goes through: the old path finds nothing and the
  // selection shows the new name.
  selection->SetSelection({E("P3")});
  selection->SetName("P4");
  EXPECT_EQ(E("P3"), nullptr);
  ASSERT_NE(E("P4"), nullptr);
  EXPECT_EQ(selection->GetName(), "P4");
}

TEST_F(MultiSelectionTest, OnlyPropertiesOfBothElementsWithTheSameTypeAreMerged) {
  TBaseElement* button = E("P1/Button1");
  TBaseElement* box = E("P2/Box");
  selection->SetSelection({button, box});
  TOMPropList& merged = selection->SubProperties();
  // Without this the loop below would pass on an empty list and prove nothing.
  ASSERT_GT(merged.Count(), 0);
  for (int i = 0; i < merged.Count(); ++i) {
    TProperty* m = merged.GetItem(i);
    for (TBaseElement* e : {button, box}) {
      TProperty* own = e->SubProperties().Find(m->GetName());
      ASSERT_NE(own, nullptr) << m->GetName();
      EXPECT_EQ(own->GetValueType(), m->GetValueType()) << m->GetName();
    }
  }
  // The loop above shows that nothing wrong is merged, this one that nothing is left out. A button
  // property the box lacks makes the expected value false before its type is read.
  for (int i = 0; i < button->SubProperties().Count(); ++i) {
    TProperty* p = button->SubProperties().GetItem(i);
    TProperty* other = box->SubProperties().Find(p->GetName());
    EXPECT_EQ(merged.Find(p->GetName()) != nullptr, other && other->GetValueType() == p->GetValueType())
        << p->GetName();
  }
}

TEST_F(MultiSelectionTest, RulesAreCombined) {
  auto* p1 = dynamic_cast<TVElement*>(E("P1"));
  auto* p2 = dynamic_cast<TVElement*>(E("P2"));
  ASSERT_NE(p1, nullptr);
  ASSERT_NE(p2, nullptr);
  p1->SetAttribute("rules", "nd");
  p2->SetAttribute("rules", "-nd");
  p1->FindByPath("rect.width")->SetAttr("rules", "ro");
  p2->FindByPath("rect.width")->SetAttr("rules", "-ro");
  selection->SetSelection({p1, p2});
  // P1 has the plain rule and P2 the same one with a minus; the plain form is what the selection
  // shows, for the element as for its width.
  EXPECT_EQ(selection->GetAttr("rules"), "nd");
  EXPECT_EQ(selection->FindByPath("rect.width")->GetAttr("rules"), "ro");
}

TEST_F(MultiSelectionTest, AnElementThatGoesLeavesTheSelection) {
  selection->SetSelection({E("P1"), E("P2"), E("P3")});
  // The pointer is kept from before the removal, so that the selection can still be asked about
  // that very element.
  TBaseElement* p3 = E("P3");
  page->Children().Remove(p3);
  EXPECT_EQ(selection->GetElementCount(), 2);
  EXPECT_FALSE(selection->ContainsElement(p3));
  // With the 120 of P3 gone, the remaining two widths agree and the merged value is no longer
  // empty.
  EXPECT_EQ(selection->FindByPath("rect.width")->GetValue(), "100");
  selection->FindByPath("rect.width")->SetValue("90");
  EXPECT_EQ(Width("P1"), "90");
  EXPECT_EQ(Width("P2"), "90");
  // Clearing the page empties the selection.
  page->ResetPage();
  EXPECT_EQ(selection->GetElementCount(), 0);
}

TEST_F(MultiSelectionTest, SelectionsGrowAndShrink) {
  selection->SetSelection({E("P1")});
  selection->SetSelection({E("P1"), E("P2")});  // grows from the same first element
  EXPECT_EQ(selection->GetElementCount(), 2);
  EXPECT_FALSE(selection->Refresh());
  // A list with another first element replaces the old selection, so P1 is out and the count stays
  // 2.
  selection->SetSelection({E("P2"), E("P3")});
  EXPECT_EQ(selection->FirstElement(), E("P2"));
  EXPECT_EQ(selection->GetElementCount(), 2);
  selection->BeginUpdate();
  selection->AddElement(E("P1"));
  // An element added between BeginUpdate and EndUpdate does not show in the count.
  EXPECT_EQ(selection->GetElementCount(), 2);
  selection->EndUpdate();
  selection->AddElement(E("P1"));
  // The selection keeps the order of adding, not that of the page: P2 is 0, P3 is 1, and P1 comes
  // last at 2.
  EXPECT_EQ(selection->IndexOfElement(E("P1")), 2);
  selection->RemoveElement(E("P2"));
  // The next element moves up when the first one leaves. P3 and P1 have different names, hence the
  // general text.
  EXPECT_EQ(selection->FirstElement(), E("P3"));
  EXPECT_EQ(selection->GetName(), "Multiple selection");
}

TEST_F(MultiSelectionTest, Fonts) {
  TQXElmFontRec font;
  selection->Clear();
  selection->GetFontRec(font);
  EXPECT_EQ(font, TQXElmFontRec());

  // Both fonts inherit the page's.
  selection->SetSelection({E("P1/Button1"), E("P2/Box")});
  TProperty* merged = selection->SubProperties().Find("font");
  ASSERT_NE(merged, nullptr);
  TProperty* pageFont = page->SubProperties().Find("font");
  ASSERT_NE(pageFont, nullptr);
  EXPECT_EQ(merged->GetSubValue("inherit"), "true");
  EXPECT_EQ(merged->GetSubValue("family"), pageFont->GetSubValue("family"));
  EXPECT_EQ(merged->GetSubValue("size"), pageFont->GetSubValue("size"));

  // One with a font of its own: the inherit value is mixed.
  E("P2/Box")->FindByPath("font.inherit")->SetValue("false");
  selection->SetSelection({E("P1/Button1"), E("P2/Box")});
  selection->Reselect();
  // The merged font is looked up again because the earlier pointer dates from before Reselect.
  ASSERT_NE(selection->SubProperties().Find("font"), nullptr);
  EXPECT_EQ(selection->SubProperties().Find("font")->GetSubValue("inherit"), "");
  bool own = false;
  // The starting point may be a part of the font or any other property of the element, such as
  // value. With inherit set to false the box is governed by its own font, while the button still
  // leads to the page's. The flag changes from false to true and back, so both calls are seen to
  // write it.
  EXPECT_EQ(GetGoverningFontProperty(E("P2/Box")->FindByPath("font.size"), own), E("P2/Box")->FindByPath("font"));
  EXPECT_TRUE(own);
  EXPECT_EQ(GetGoverningFontProperty(E("P1/Button1")->FindByPath("value"), own), pageFont);
  EXPECT_FALSE(own);
}

}  // namespace
}  // namespace qx
