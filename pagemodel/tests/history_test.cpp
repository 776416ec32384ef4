#include "pagemodel/history.h"

#include <gtest/gtest.h>

#include "foundation/eventlog.h"
#include "foundation/testing/testutil.h"
#include "pagemodel/objectmodelservices.h"
#include "pagemodel/project.h"
#include "pagemodel/tests/designerfixture.h"
#include "pagemodel/tests/projectfixture.h"
#include "pagemodel/vpage.h"

namespace qx {

static void PrintTo(TUndoResult result, std::ostream* os) {
  *os << (result == TUndoResult::Done ? "Done" : result == TUndoResult::Partial ? "Partial" : "Failed");
}

namespace {

using test::kButton;
using test::kPanel;

// A template page with a panel Head (title "Hello", a child Logo), a designer
// page based on it and an own button with a caption.
class HistoryTest : public test::PageModelTest {
protected:
  void SetUp() override {
    PageModelTest::SetUp();
    templ = NewPage("Site1", ":\\Site1\\Site1.qxst");
    templ->Pin();
    head = Add(templ.get(), "Head", kPanel);
    AddProp(head, "title", 1, "Hello");
    AddProp(Add(head, "Logo", kButton), "caption", 1, "Shop");

    page = MakeNode<test::TStandInPage>();
    page->Open("home", templ.get());
    history = &page->history;
    button = Designer(page->Children().AddElement("Button1", kButton));
    caption = button->SubProperties().AddProperty("caption", 1);
    caption->SetValue("a");
    history->Clear();
  }
  void TearDown() override {
    page.reset();
    templ.reset();
    PageModelTest::TearDown();
  }

  static TVElement* Designer(TOMNode* node) { return dynamic_cast<TVElement*>(node); }
  TOMUndoInfo* Record(int index) const { return dynamic_cast<TOMUndoInfo*>(history->GetItem(index)); }

  NodePtr<TEPage> templ;
  TBaseElement* head = nullptr;
  NodePtr<test::TStandInPage> page;
  THistory* history = nullptr;
  TVElement* button = nullptr;
  TProperty* caption = nullptr;
};

TEST_F(HistoryTest, AValueChangeIsUndoneAndRedone) {
  caption->SetValue("b");
  ASSERT_EQ(history->Count(), 1);
  TOMUndoInfo* info = Record(0);
  ASSERT_NE(info, nullptr);
  EXPECT_EQ(info->Kind, TOMUndoInfo::ukValue);
  EXPECT_EQ(info->NodePath, "home\\Button1\\caption\\");
  EXPECT_EQ(info->OwnerElementPath, "home\\Button1\\");
  EXPECT_EQ(info->GetValue(), "a");
  EXPECT_EQ(info->Serial, 1);

  EXPECT_EQ(history->Undo(), TUndoResult::Done);
  EXPECT_EQ(caption->GetValue(), "a");
  EXPECT_TRUE(history->CanRedo());
  EXPECT_FALSE(history->CanUndo());
  EXPECT_EQ(history->Redo(), TUndoResult::Done);
  EXPECT_EQ(caption->GetValue(), "b");
  EXPECT_EQ(history->ItemCount(), 1);
}

TEST_F(HistoryTest, AGroupIsUndoneInOneStepInReverseOrderAndRedoneInOrder) {
  history->BeginGroupNamed("multi set-value");
  for (const char* value : {"b", "c", "d"}) caption->SetValue(value);
  history->EndGroupNamed("multi set-value");
  ASSERT_EQ(history->Count(), 1);
  auto* group = dynamic_cast<TOMUndoGroup*>(history->GetItem(0));
  ASSERT_NE(group, nullptr);
  EXPECT_EQ(group->Count(), 3);
  EXPECT_EQ(group->Caption, "multi set-value");

  // Taken back last first the value ends where it began; first to last it would end at "c".
  EXPECT_EQ(history->Undo(), TUndoResult::Done);
  EXPECT_EQ(caption->GetValue(), "a");
  EXPECT_EQ(history->RedoStack().Count(), 1);
  EXPECT_EQ(history->Redo(), TUndoResult::Done);
  EXPECT_EQ(caption->GetValue(), "d");

  // A group made after ReverseNextGroup runs the other way round in both directions.
  history->ReverseNextGroup();
  history->BeginGroup();
  for (const char* value : {"e", "f"}) caption->SetValue(value);
  history->EndGroup();
  EXPECT_EQ(history->Undo(), TUndoResult::Done);
  EXPECT_EQ(caption->GetValue(), "e");  // "f" goes back to "e" last
}

TEST_F(HistoryTest, GroupsCollapseNestAndANewChangeEmptiesRedo) {
  history->BeginGroupNamed("boundschanging");
  caption->SetValue("b");
  history->EndGroupNamed("boundschanging");
  ASSERT_EQ(history->Count(), 1);
  EXPECT_NE(Record(0), nullptr);  // the record itself, no group around it

  // A nested group of another caption only counts as depth.
  history->BeginGroupNamed("outer");
  caption->SetValue("c");
  history->BeginGroupNamed("inner");
  caption->SetValue("d");
  history->EndGroupNamed("inner");
  caption->SetValue("e");
  history->EndGroupNamed("outer");
  ASSERT_EQ(history->Count(), 2);
  auto* group = dynamic_cast<TOMUndoGroup*>(history->GetItem(1));
  ASSERT_NE(group, nullptr);
  EXPECT_EQ(group->Count(), 3);

  EXPECT_EQ(history->UndoAll(), TUndoResult::Done);
  EXPECT_EQ(caption->GetValue(), "a");
  EXPECT_EQ(history->RedoStack().Count(), 2);
  caption->SetValue("x");
  EXPECT_FALSE(history->CanRedo());
  EXPECT_EQ(history->Count(), 1);
  history->Clear();
  EXPECT_TRUE(history->IsEmpty());
  caption->SetValue("y");
  EXPECT_EQ(Record(0)->Serial, 1);  // the counter starts again
}

TEST_F(HistoryTest, WhatIsNotRecorded) {
  history->LockRecording("ApplyTheme");
  caption->SetValue("b");
  history->UnlockRecording("ApplyTheme");
  TProperty* rolled = button->SubProperties().AddProperty("unrolledheight", 1);
  rolled->SetValue("20");
  history->Lock();
  caption->SetValue("c");
  history->Unlock();
  history->SetRecording(false);
  caption->SetValue("d");
  history->SetRecording(true);
  EXPECT_TRUE(history->IsEmpty());
  caption->SetValue("e");
  EXPECT_EQ(history->Count(), 1);
}

TEST_F(HistoryTest, LongValuesAreKeptCompressed) {
  const std::string long_(6000, 'x');
  std::string varied;
  for (int i = 0; i < 6000; ++i) varied += static_cast<char>('a' + (i * 7) % 26);
  caption->SetValue(varied);
  caption->SetValue(long_);
  ASSERT_EQ(history->Count(), 2);
  EXPECT_FALSE(Record(0)->ValueCompressed());
  EXPECT_TRUE(Record(1)->ValueCompressed());
  EXPECT_EQ(Record(1)->GetValue(), varied);
  EXPECT_EQ(history->Undo(), TUndoResult::Done);
  EXPECT_EQ(caption->GetValue(), varied);
  EXPECT_EQ(history->Redo(), TUndoResult::Done);
  EXPECT_EQ(caption->GetValue(), long_);

  // So is the copy of a destroyed element that holds such a value.
  caption->SetValue(varied);
  history->Clear();
  TOMNode::Free(button);
  ASSERT_EQ(history->Count(), 1);
  EXPECT_EQ(Record(0)->Kind, TOMUndoInfo::ukDestroyed);
  EXPECT_TRUE(Record(0)->SnapshotCompressed());
  EXPECT_EQ(history->Undo(), TUndoResult::Done);
  ASSERT_NE(page->Designer("Button1"), nullptr);
  EXPECT_EQ(page->Designer("Button1")->GetSubValue("caption"), varied);
}

TEST_F(HistoryTest, RedoAllRedoesInOrderAndAFailingRedoEmptiesTheRedoStack) {
  TProperty* width = button->SubProperties().AddProperty("width", 1);
  width->SetValue("50");
  history->Clear();
  caption->SetValue("b");
  width->SetValue("80");
  caption->SetValue("c");
  EXPECT_EQ(history->UndoAll(), TUndoResult::Done);
  EXPECT_EQ(caption->GetValue(), "a");
  EXPECT_EQ(width->GetValue(), "50");
  EXPECT_EQ(history->RedoAll(), TUndoResult::Done);
  EXPECT_EQ(caption->GetValue(), "c");
  EXPECT_EQ(width->GetValue(), "80");
  EXPECT_EQ(history->Count(), 3);
  EXPECT_FALSE(history->CanRedo());

  // Without the width its change cannot be made again; the change after it goes too.
  EXPECT_EQ(history->UndoAll(), TUndoResult::Done);
  history->SetRecording(false);
  TOMNode::Free(width);
  history->SetRecording(true);
  GetEventHandler()->Clear();
  EXPECT_EQ(history->RedoAll(), TUndoResult::Partial);
  EXPECT_EQ(GetEventHandler()->HighestLevel(), 3);
  EXPECT_EQ(caption->GetValue(), "b");
  EXPECT_FALSE(history->CanRedo());
  EXPECT_EQ(history->Count(), 1);
  EXPECT_EQ(history->RedoAll(), TUndoResult::Failed);
}

TEST_F(HistoryTest, ARenameIsUndoneAndRedone) {
  button->SetName("Submit");
  ASSERT_EQ(history->Count(), 1);
  EXPECT_EQ(Record(0)->Kind, TOMUndoInfo::ukRename);
  EXPECT_EQ(history->Undo(), TUndoResult::Done);
  EXPECT_EQ(button->GetName(), "Button1");
  EXPECT_NE(page->model->Children().FindLive("Button1"), nullptr);
  EXPECT_EQ(history->Redo(), TUndoResult::Done);
  EXPECT_EQ(button->GetName(), "Submit");
}

TEST_F(HistoryTest, DeletingAnInheritedElementIsUndoneWithItsPropertiesAndChildren) {
  TOMNode::Free(page->Designer("Head"));
  ASSERT_EQ(history->Count(), 1);
  EXPECT_EQ(Record(0)->Kind, TOMUndoInfo::ukMarkedDeleted);
  EXPECT_EQ(Record(0)->NodePath, "home\\Head\\");

  EXPECT_EQ(history->Undo(), TUndoResult::Done);
  TVElement* back = page->Designer("Head");
  ASSERT_NE(back, nullptr);
  EXPECT_EQ(back->GetSubValue("title"), "Hello");
  TBaseElement* logo = back->Children().FindLive("Logo");
  ASSERT_NE(logo, nullptr);
  EXPECT_EQ(logo->GetSubValue("caption"), "Shop");
  TBaseElement* own = page->model->Children().FindByName("Head");
  ASSERT_NE(own, nullptr);
  EXPECT_FALSE(own->IsDeleted());

  // Taking the insertion back again goes through its control.
  test::TFakeControl control(back);
  EXPECT_EQ(history->Redo(), TUndoResult::Done);
  EXPECT_EQ(page->Designer("Head"), nullptr);
  EXPECT_TRUE(page->model->Children().FindByName("Head")->IsDeleted());
}

TEST_F(HistoryTest, ADestroyedElementComesBackFromItsCopy) {
  TProperty* width = button->SubProperties().AddProperty("width", 1);
  width->SetValue("80");
  history->Clear();
  TOMNode::Free(button);
  EXPECT_EQ(page->model->Children().FindByName("Button1"), nullptr);
  ASSERT_EQ(history->Count(), 1);
  TOMUndoInfo* info = Record(0);
  EXPECT_EQ(info->Kind, TOMUndoInfo::ukDestroyed);
  EXPECT_EQ(info->SnapshotName, ":\\History\\hi_home_1.tmp");
  EXPECT_EQ(info->ElementKind, kButton);
  EXPECT_FALSE(info->GetSnapshot().empty());

  EXPECT_EQ(history->Undo(), TUndoResult::Done) << GetEventHandler()->HighestLevel();
  TVElement* back = page->Designer("Button1");
  ASSERT_NE(back, nullptr);
  EXPECT_EQ(back->GetSubValue("caption"), "a");
  EXPECT_EQ(back->GetSubValue("width"), "80");
  ASSERT_NE(back->GetSource(), nullptr);
  EXPECT_EQ(back->GetSource()->GetOwner(), page->model.get());
  EXPECT_EQ(back->GetSource()->GetFileName(), "");

  test::TFakeControl control(back);
  EXPECT_EQ(history->Redo(), TUndoResult::Done);
  EXPECT_EQ(page->Designer("Button1"), nullptr);
  EXPECT_EQ(page->model->Children().FindByName("Button1"), nullptr);
}

TEST_F(HistoryTest, AnInsertionIsTakenBackThroughTheControlAndRedoneFromTheCopy) {
  // Without its control an insertion cannot be taken back.
  page->Children().AddElement("Button3", kButton);
  ASSERT_EQ(history->Count(), 1);
  EXPECT_EQ(Record(0)->Kind, TOMUndoInfo::ukInserted);
  EXPECT_EQ(history->Undo(), TUndoResult::Failed);
  EXPECT_TRUE(history->IsEmpty());

  TVElement* added = Designer(page->Children().AddElement("Button4", kButton));
  test::TFakeControl control(added);
  EXPECT_EQ(history->Undo(), TUndoResult::Done);
  EXPECT_EQ(page->Designer("Button4"), nullptr);
  EXPECT_EQ(page->model->Children().FindByName("Button4"), nullptr);
  ASSERT_TRUE(history->CanRedo());
  EXPECT_EQ(history->Redo(), TUndoResult::Done);
  EXPECT_NE(page->Designer("Button4"), nullptr);
  EXPECT_NE(page->model->Children().FindLive("Button4"), nullptr);
}

TEST_F(HistoryTest, AnEmptyRichTextValueComesBackAsAnEmptyDocument) {
  TVElement* rich = Designer(page->Children().AddElement("Rich1", 21));
  TProperty* xml = rich->SubProperties().Find("xmlvalue");
  ASSERT_NE(xml, nullptr);
  ASSERT_EQ(xml->GetValue(), "");
  history->Clear();
  xml->SetValue("<richdata><document>x</document></richdata>");
  EXPECT_EQ(Record(0)->GetValue(), "<richdata> <document> </document> </richdata>");
}

TEST_F(HistoryTest, AGroupWithChangesThatCannotBeTakenBackReportsAPartialUndo) {
  TVElement* other = Designer(page->Children().AddElement("Button2", kButton));
  TProperty* otherCaption = other->SubProperties().AddProperty("caption", 1);
  history->Clear();
  history->BeginGroupNamed("multi set-value");
  caption->SetValue("b");
  otherCaption->SetValue("z");
  history->EndGroupNamed("multi set-value");
  // The second element goes without a record.
  history->SetRecording(false);
  TOMNode::Free(other);
  history->SetRecording(true);

  GetEventHandler()->Clear();
  EXPECT_EQ(history->Undo(), TUndoResult::Partial);
  EXPECT_EQ(caption->GetValue(), "a");
  EXPECT_EQ(GetEventHandler()->HighestLevel(), 3);
  EXPECT_EQ(history->RedoStack().Count(), 1);  // what was done can be redone
}

TEST_F(HistoryTest, AValueThatCannotBeSetStaysStoredForTheNextAttempt) {
  TProperty* picture = button->SubProperties().AddProperty("picture", 7);
  // An old value outside the project and library folders, stored before the studio checked it.
  dynamic_cast<TVProperty*>(picture)->GetSource()->SetValue("Z:\\elsewhere\\a.png");
  history->Clear();
  picture->SetValue("");
  ASSERT_EQ(history->Count(), 1);

  GetEventHandler()->Clear();
  EXPECT_EQ(history->Undo(), TUndoResult::Failed);
  EXPECT_GE(GetEventHandler()->HighestLevel(), 3);
  EXPECT_EQ(picture->GetValue(), "");

  // In a group the record stays, still holding the value it could not set.
  history->BeginGroup();
  caption->SetValue("b");
  picture->SetValue("");
  history->EndGroup();
  dynamic_cast<TVProperty*>(picture)->GetSource()->SetValue("Z:\\elsewhere\\b.png");
  history->Clear();
  history->BeginGroup();
  caption->SetValue("c");
  picture->SetValue("");
  history->EndGroup();
  EXPECT_EQ(history->Undo(), TUndoResult::Partial);
  EXPECT_EQ(caption->GetValue(), "b");
  auto* group = dynamic_cast<TOMUndoGroup*>(history->RedoStack().GetItem(0));
  ASSERT_NE(group, nullptr);
  auto* kept = dynamic_cast<TOMUndoInfo*>(group->GetItem(1));
  ASSERT_NE(kept, nullptr);
  EXPECT_EQ(kept->GetValue(), "Z:\\elsewhere\\b.png");
}

// A property that refuses new values while told to.
class TRefusingProperty : public TProperty {
  QX_OM_NODE_CLASS(TRefusingProperty)
  explicit TRefusingProperty(TOMNode* owner = nullptr) : TProperty(owner) {}
  void SetValue(const std::string& value) override {
    if (refuse) RaiseOMError<EOMUserError>("refused");
    TProperty::SetValue(value);
  }
  bool refuse = false;
};

// One undo or redo of a group of three possible changes: the caption "a" to
// "b", the value "A" to "B" and the name Button2 to Submit.
struct TGroupStep {
  bool redo;
  const char* failing;  // "value" refuses the value, "name" finds the name taken
  TUndoResult result;
  const char* state;   // caption, value and name afterwards
  const char* stacks;  // items on the undo and the redo stack afterwards
};

struct TGroupCase {
  const char* name;
  const char* changes;
  std::vector<TGroupStep> steps;
};

void PrintTo(const TGroupCase& c, std::ostream* os) {
  *os << c.name;
}

class HistoryGroupTest : public HistoryTest, public ::testing::WithParamInterface<TGroupCase> {};

// An item that failed keeps its change where it was, so the group's next run
// must leave it alone and the run after that must try it again.
TEST_P(HistoryGroupTest, AnItemThatFailedStaysInStepWithItsGroup) {
  const TGroupCase& c = GetParam();
  const std::string changes = c.changes;
  NodePtr<TRefusingProperty> made = MakeNode<TRefusingProperty>();
  made->SetNameRaw("flaky");
  made->SetValueType(1);
  TRefusingProperty* value = made.get();
  ASSERT_GE(button->SubProperties().Add(made), 0);
  value->SetValue("A");
  TVElement* other = Designer(page->Children().AddElement("Button2", kButton));
  history->Clear();
  history->BeginGroup();
  if (changes.find("caption") != std::string::npos) caption->SetValue("b");
  if (changes.find("value") != std::string::npos) value->SetValue("B");
  if (changes.find("name") != std::string::npos) other->SetName("Submit");
  history->EndGroup();
  ASSERT_EQ(history->Count(), 1);

  for (std::size_t i = 0; i < c.steps.size(); ++i) {
    const TGroupStep& step = c.steps[i];
    SCOPED_TRACE(testing::Message() << "step " << i + 1);
    const std::string failing = step.failing;
    value->refuse = failing.find("value") != std::string::npos;
    TBaseElement* blocker = nullptr;
    history->SetRecording(false);
    if (failing.find("name") != std::string::npos)
      blocker = page->Children().AddElement(step.redo ? "Submit" : "Button2", kButton);
    history->SetRecording(true);

    EXPECT_EQ(step.redo ? history->Redo() : history->Undo(), step.result);

    value->refuse = false;
    history->SetRecording(false);
    if (blocker) TOMNode::Free(blocker);
    history->SetRecording(true);
    EXPECT_EQ(caption->GetValue() + " " + value->GetValue() + " " + other->GetName(), step.state);
    EXPECT_EQ(std::to_string(history->Count()) + "/" + std::to_string(history->RedoStack().Count()), step.stacks);
  }
}

const TUndoResult kDone = TUndoResult::Done, kPartial = TUndoResult::Partial, kFailed = TUndoResult::Failed;

INSTANTIATE_TEST_SUITE_P(
    Cases, HistoryGroupTest,
    ::testing::Values(TGroupCase{"ValueSet",
                                 "caption value",
                                 {{false, "value", kPartial, "a B Button2", "0/1"},
                                  {true, "", kDone, "b B Button2", "1/0"},
                                  {false, "", kDone, "a A Button2", "0/1"},
                                  {true, "", kDone, "b B Button2", "1/0"}}},
                      TGroupCase{"Rename",
                                 "caption name",
                                 {{false, "name", kPartial, "a A Submit", "0/1"},
                                  {true, "", kDone, "b A Submit", "1/0"},
                                  {false, "", kDone, "a A Button2", "0/1"},
                                  {true, "", kDone, "b A Submit", "1/0"}}},
                      TGroupCase{"Mixed",
                                 "caption value name",
                                 {{false, "name", kPartial, "a A Submit", "0/1"},
                                  {true, "value", kPartial, "b A Submit", "1/0"},
                                  {false, "", kDone, "a A Button2", "0/1"},
                                  {true, "", kDone, "b B Submit", "1/0"}}},
                      // A run that changes nothing fails: the redo stack goes, the page stays as it is.
                      TGroupCase{"NothingChanged",
                                 "value name",
                                 {{false, "value", kPartial, "a B Button2", "0/1"},
                                  {true, "name", kFailed, "a B Button2", "0/0"}}}),
    [](const ::testing::TestParamInfo<TGroupCase>& info) { return std::string(info.param.name); });

// The designer page answers what its history did and marks itself modified
// only when something changed.
class PageHistoryTest : public test::ProjectTest {
protected:
  static void SetUpTestSuite() {
    ProjectTest::SetUpTestSuite();
    InstallObjectModelServices();
  }
  void SetUp() override {
    ProjectTest::SetUp();
    Put("S.qxsi", {"<site name=\"S\">", "\t<page name=\"p\"/>", "</site>"});
    Put("S/p.qxpa",
        {"<?qxf version=\"1.3\"?>", "<page locked=\"false\">", "\t<elements>", "\t\t<panel name=\"P1\" id=\"1\">",
         "\t\t\t<rect>", "\t\t\t\t<width>100</width>", "\t\t\t</rect>", "\t\t</panel>", "\t</elements>", "</page>"});
    TProject* project = NewProject();
    project->SetFileName(Shop("@.qxpr"));
    SetCurrentProject(project);
    TProjectSite* site = project->Sites().AddNew("S");
    site->LoadFromFile("S.qxsi");
    page = dynamic_cast<TVPage*>(site->SubPages().Find("p"));
    ASSERT_NE(page, nullptr);
    page->LoadFromFile(page->GetFileName(), "");
    ASSERT_EQ(Errors(), std::vector<std::string>{});
  }
  TVPage* page = nullptr;
};

TEST_F(PageHistoryTest, UndoAndRedoAnswerWhatTheyDid) {
  auto* panel = dynamic_cast<TVElement*>(page->Children().FindLive("P1"));
  ASSERT_NE(panel, nullptr);
  auto width = [panel] { return panel->FindByPath("rect.width")->GetValue(); };
  auto* picture = dynamic_cast<TVProperty*>(panel->SubProperties().AddProperty("picture", 7));
  ASSERT_NE(picture, nullptr);
  // An old value outside the project and library folders cannot be set again.
  picture->GetSource()->SetValue("Z:\\elsewhere\\a.png");
  page->ClearHistory();
  page->BeginUndoGroup();
  panel->FindByPath("rect.width")->SetValue("345");
  picture->SetValue("");
  page->EndUndoGroup();

  page->SetModified(false);
  EXPECT_EQ(page->Undo(), TUndoResult::Partial);
  EXPECT_TRUE(page->GetModified());
  EXPECT_EQ(width(), "100");
  EXPECT_EQ(picture->GetValue(), "");
  page->SetModified(false);
  EXPECT_EQ(page->Redo(), TUndoResult::Done);
  EXPECT_TRUE(page->GetModified());
  EXPECT_EQ(width(), "345");

  page->ClearHistory();
  picture->GetSource()->SetValue("Z:\\elsewhere\\b.png");
  picture->SetValue("");
  page->SetModified(false);
  EXPECT_EQ(page->Undo(), TUndoResult::Failed);
  EXPECT_FALSE(page->GetModified());
  EXPECT_FALSE(page->CanUndo());
  EXPECT_EQ(page->Redo(), TUndoResult::Failed);
}

}  // namespace
}  // namespace qx
