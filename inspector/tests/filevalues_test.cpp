// File values of the inspector over the fixture project, the caption of the
// inspected element, path captions and help references.
#include "inspector/filevalues.h"

#include <gtest/gtest.h>

#include <functional>

#include "foundation/nativepath.h"
#include "foundation/pathfuncs.h"
#include "foundation/pathorganizer.h"
#include "foundation/projectutils.h"
#include "foundation/vocabulary.h"
#include "inspector/tests/inspectfixture.h"
#include "model/selectors.h"
#include "pagemodel/designernode.h"

namespace qx {
namespace {

using test::InspectTest;
using test::Recorder;

struct FileCase {
  const char* name;
  std::function<void(InspectTest& t)> run;
};

void PrintTo(const FileCase& c, std::ostream* os) {
  *os << c.name;
}

class FileValues : public InspectTest, public ::testing::WithParamInterface<FileCase> {};

TEST_P(FileValues, FollowTheRules) {
  GetParam().run(*this);
}

TBaseElement* Text1(InspectTest& t) {
  return t.E("Panel1/Text1");
}

std::vector<std::string> Shown() {
  std::vector<std::string> out;
  for (const auto& c : Recorder().Calls) out.push_back(c.message);
  return out;
}

const FileCase kFileCases[] = {
    {"MacroFoldersStayAsStored",
     [](InspectTest& t) {
       for (const char* value : {"{INST_DIR}\\img\\a.gif", "{PRJ_DIR}\\a.gif"}) {
         SetElementPropValue(Text1(t), "picture", value);
         TProperty* p = Text1(t)->FindByPath("picture");
         EXPECT_EQ(NormalizeFileValue(Text1(t), p, true), value);
         t.binding->InspectNode(Text1(t));
         EXPECT_EQ(t.Text(t.Row("Picture")), value);
         t.binding->InspectNode(nullptr);
       }
       EXPECT_TRUE(Shown().empty());
     }},
    {"ImageChosenOutsideIsRefused",
     [](InspectTest& t) {
       std::string value = "unchanged";
       const std::string outside = t.user.Studio("elsewhere/a.gif");
       EXPECT_FALSE(ChosenFileToValue(Text1(t), outside, value));
       EXPECT_EQ(value, "unchanged");
       ASSERT_EQ(Recorder().Calls.size(), 1u);
       EXPECT_EQ(Recorder().Calls[0].message,
                 "Invalid file '" + ToDisplayPath(outside) + "'.\rIt is outside of the project or library paths.");
     }},
    {"ImageChosenInsideIsRelativeToThePage",
     [](InspectTest& t) {
       std::string value;
       EXPECT_TRUE(ChosenFileToValue(Text1(t), t.Work("inspect/Site/img/logo.gif"), value));
       EXPECT_EQ(value, "img\\logo.gif");
     }},
    {"ExternalFileChosenOutsideStaysAbsolute",
     [](InspectTest& t) {
       const std::string outside = t.user.Studio("elsewhere/doc.pdf");
       const std::string first = ChosenPathToValue(outside);
       EXPECT_EQ(first, outside);
       TProperty* doc = Text1(t)->FindByPath("doc");
       doc->SetValue(first);
       EXPECT_EQ(NormalizeFileValue(Text1(t), doc, true), outside);
       EXPECT_TRUE(Shown().empty());
     }},
    {"TypedAbsoluteFileBelowTheProject",
     [](InspectTest& t) {
       t.binding->InspectNode(Text1(t));
       t.Type(t.Row("Attach"), "  " + t.Work("inspect/Site/img/logo.gif") + " ");
       EXPECT_EQ(t.Value(Text1(t), "attach"), "img\\logo.gif");
       EXPECT_EQ(t.Text(t.Row("Attach")), "img\\logo.gif");
     }},
    {"TypedFileOutsideKeepsItsText",
     [](InspectTest& t) {
       const std::string outside = t.user.Studio("elsewhere/x.gif");
       EXPECT_EQ(TypedFileValue(Text1(t), 7, outside), outside);
       EXPECT_EQ(TypedFileValue(Text1(t), 8, outside), outside);
       EXPECT_TRUE(Shown().empty());
     }},
    {"ValuesInAndBelowTheHoldersFolderKeepTheirName",
     [](InspectTest& t) {
       // Written by hand into the page file: the designer itself stores notation.
       TProperty* attach = Text1(t)->FindByPath("attach");
       TProperty* stored = AsDesignerNode(attach)->ModelCounterpart();
       ASSERT_NE(stored, nullptr);
       stored->SetValue(t.Work("inspect/Site/x.gif"));
       ASSERT_EQ(attach->GetValue(), t.Work("inspect/Site/x.gif"));
       EXPECT_EQ(NormalizeFileValue(Text1(t), attach, false), "x.gif");
       stored->SetValue(t.Work("inspect/Site/img/logo.gif"));
       EXPECT_EQ(NormalizeFileValue(Text1(t), attach, false), "img\\logo.gif");
       stored->SetValue(t.Work("inspect/other.gif"));
       EXPECT_EQ(NormalizeFileValue(Text1(t), attach, false), ":\\other.gif") << "above the page: notation";
     }},
    {"ComponentElementsAreRelativeToTheirDefinition",
     [](InspectTest& t) {
       Text1(t)->SetDefinitionFile(":\\Site\\parts\\card.qxel");
       bool fromComponent = false;
       EXPECT_EQ(GetHolderBase(Text1(t), fromComponent), ":\\Site\\parts\\card.qxel");
       EXPECT_TRUE(fromComponent);
       EXPECT_EQ(TypedFileValue(Text1(t), 7, t.Work("inspect/Site/parts/img/a.gif")), "img\\a.gif");
       EXPECT_EQ(TypedFileValue(Text1(t), 7, t.Work("inspect/Site/img/logo.gif")), "..\\img\\logo.gif");
     }},
};

INSTANTIATE_TEST_SUITE_P(Cases, FileValues, ::testing::ValuesIn(kFileCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(InspectTest, InitialFileNameIsTheAbsoluteFile) {
  TProperty* attach = E("Panel1/Text1")->FindByPath("attach");
  attach->SetValue("img\\logo.gif");
  EXPECT_EQ(NormalizePath(GetInitialFileName(attach)), Work("inspect/Site/img/logo.gif"));
  EXPECT_EQ(GetInitialFileName(nullptr), "");
}

// --- captions and help ---------------------------------------------------------------

TEST_F(InspectTest, SiteFilesNamedAtShowTheirFolder) {
  NodePtr<TBaseElement> site = MakeNode<TBaseElement>();
  site->SetFileName(Work("shop/@.qxsi"));
  EXPECT_EQ(GetInspectorCaption(site.get(), 19), ToDisplayPath(Work("shop")) + ".qxsi : " + ElementKindName(19));
  NodePtr<TBaseElement> loose = MakeNode<TBaseElement>();
  EXPECT_EQ(GetInspectorCaption(loose.get(), 19), ": " + ElementKindName(19));
}

TEST_F(InspectTest, PathCaptionWalksUpToThePage) {
  TProperty* size = E("Panel1/Text1")->FindByPath("font.size");
  ASSERT_NE(size, nullptr);
  // The page reads as its native file.
  const std::string shown = ToNativePath(PathOrganizer().ProjectDir()) + "Site/home.qxpa";
  EXPECT_EQ(page->GetFileName(), ":\\Site\\home.qxpa");
  EXPECT_EQ(GetPropertyPathCaption(size), shown + " : Panel1/Text1/font.size");
  EXPECT_EQ(GetPropertyPathCaption(E("Panel1/Text1")), shown + " : Panel1/Text1");
}

TEST_F(InspectTest, HelpReferences) {
  TBaseElement* text = E("Panel1/Text1");
  EXPECT_EQ(GetElementHelpTopic(text), GetHelpFilePath() + ":*?*:b");
  TBaseElement* edit = E("Panel1/Edit1");
  edit->SetAttr("shbm", "x");
  EXPECT_EQ(GetElementHelpTopic(edit), "topic::x");
  binding->InspectNode(text);
  EXPECT_EQ(binding->GetRowHelpTopic(binding->NameRow()), "prop.name");
  EXPECT_EQ(binding->GetRowHelpTopic(RowOf(text, "dock")), "prop.dock") << "no help file exists";
  EXPECT_EQ(binding->GetElementHelpTopic(), GetHelpFilePath() + ":*?*:b");
}

}  // namespace
}  // namespace qx
