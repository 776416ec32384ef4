// What the inspector and its value editors are given in the studio as main
// wires it: the inspector services the controller calls answer from the
// Property Editor and its binding, every host slot and window hook the
// Parts give a behaviour to is filled, every value dialog is registered and
// the property runner and the insertion's property editor are installed. A
// service left at its empty default fails here.
//
// What may stay empty, and why:
// - TPropEdit::OnEditParamGroup: what a row of the second "params" type
//   should open is not settled; its button does nothing.
// - THighlightEditorForm::QueryWizardHook: a test seam; empty, the code
//   editor runs the Query Wizard itself.
// - SetFolderDialogHook, SetOpenFileDialogHook, TOpenDialogForm's choose-files
//   hook, the params editor's value editor hook, the XML editor's and the list
//   editors' OnChoose... and OnAsk... members, the code editors' ExecDialog:
//   test seams; empty, the platform's own dialog opens.
#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>
#include <string>
#include <vector>

#include "controller/inspectorservices.h"
#include "foundation/testing/testutil.h"
#include "inspector/codeeditors.h"
#include "inspector/conditioneditor.h"
#include "inspector/dialogs/colordialogs.h"
#include "inspector/proprunner.h"
#include "inspector/valuedialogs.h"
#include "model/notify.h"
#include "pagemodel/insertionservices.h"
#include "studio/tests/inspectorstudio.h"
#include "uikit/captionbar.h"
#include "xmleditor/findreplaceform.h"
#include "xmleditor/textview.h"

namespace qx {
namespace {

using test::WhenShown;

class InspectorWiringTest : public test::InspectorStudioTest {
protected:
  // The home page open with Intro selected and shown in the Property Editor.
  void OpenIntro() {
    intro = SelectOnPage("Shop", "home", "Intro");
    ASSERT_NE(intro, nullptr);
  }
  TBaseElement* intro = nullptr;
};

TEST_F(InspectorWiringTest, EveryValueDialogIsRegistered) {
  for (int k = 0; k < static_cast<int>(TValueDialogKind::Count); ++k)
    EXPECT_TRUE(IsValueDialogRegistered(static_cast<TValueDialogKind>(k))) << "kind " << k;
  EXPECT_NE(MainPropRunner(), nullptr);
  EXPECT_TRUE(InsertionServices().RunPropertyEditor);
}

TEST_F(InspectorWiringTest, EveryHostSlotAndWindowHookIsFilled) {
  TPEditForm* pedit = PEditForm();
  ASSERT_NE(pedit, nullptr);
  const TPEditHost& host = pedit->Host();
  EXPECT_TRUE(host.MainWindowAlive);
  EXPECT_TRUE(host.DockPanel);
  EXPECT_TRUE(host.ExplorerPanelHeight);
  EXPECT_TRUE(host.FirstStart);
  EXPECT_TRUE(host.RefreshInspectorSelection);
  EXPECT_TRUE(host.RefreshActivePageSelection);
  ASSERT_TRUE(host.MainWindowAlive && host.DockPanel);
  EXPECT_TRUE(host.MainWindowAlive());
  EXPECT_EQ(host.DockPanel(1), form->PEditPanel_Bottom());
  EXPECT_EQ(host.DockPanel(2), form->PEditPanel_Right());

  TPropEdit* b = Binding();
  ASSERT_NE(b, nullptr);
  EXPECT_EQ(b, SharedPropEdit());
  const std::pair<const char*, bool> hostSlots[] = {
      {"OnEditColor", bool(b->OnEditColor)},
      {"OnEditFont", bool(b->OnEditFont)},
      {"OnEditExternalFile", bool(b->OnEditExternalFile)},
      {"OnEditFolder", bool(b->OnEditFolder)},
      {"OnEditFile", bool(b->OnEditFile)},
      {"OnEditImageFile", bool(b->OnEditImageFile)},
      {"OnEditMemo", bool(b->OnEditMemo)},
      {"OnEditMetas", bool(b->OnEditMetas)},
      {"OnEditEvent", bool(b->OnEditEvent)},
      {"OnEditXslCode", bool(b->OnEditXslCode)},
      {"OnEditXmlData", bool(b->OnEditXmlData)},
      {"OnEditHtmlCode", bool(b->OnEditHtmlCode)},
      {"OnEditCssCode", bool(b->OnEditCssCode)},
      {"OnEditSql", bool(b->OnEditSql)},
      {"OnEditMemoEx", bool(b->OnEditMemoEx)},
      {"OnEditEmbeddedScript", bool(b->OnEditEmbeddedScript)},
      {"OnEditScripts", bool(b->OnEditScripts)},
      {"OnEditOptions", bool(b->OnEditOptions)},
      {"OnEditTheme", bool(b->OnEditTheme)},
      {"OnShowConditions", bool(b->OnShowConditions)},
      {"OnEditImageMap", bool(b->OnEditImageMap)},
      {"OnEditParams", bool(b->OnEditParams)},
      {"OnEditEventQueue", bool(b->OnEditEventQueue)},
      {"OnEditNote", bool(b->OnEditNote)},
      {"OnEditLinkGroup", bool(b->OnEditLinkGroup)},
      {"OnEditSort", bool(b->OnEditSort)},
      {"OnEditDatasource", bool(b->OnEditDatasource)},
      {"OnEditLookup", bool(b->OnEditLookup)},
      {"OnEditRepeatParams", bool(b->OnEditRepeatParams)},
      {"OnEditXslSelect", bool(b->OnEditXslSelect)},
      {"OnEditProcessList", bool(b->OnEditProcessList)},
      {"OnPropertyFocused", bool(b->OnPropertyFocused)},
      {"OnEditHtmlLayout", bool(b->OnEditHtmlLayout)},
      {"OnEditXslLayout", bool(b->OnEditXslLayout)},
      {"OnCaptionChanged", bool(b->OnCaptionChanged)},
      {"OnBeforeInspect", bool(b->OnBeforeInspect)},
      {"OnInspecting", bool(b->OnInspecting)},
      {"OnDescriptorBuilt", bool(b->OnDescriptorBuilt)},
      {"OnValidatePageName", bool(b->OnValidatePageName)},
      {"OnAfterInspect", bool(b->OnAfterInspect)},
      {"OnQueryVisible", bool(b->OnQueryVisible)},
  };
  for (const auto& [name, filled] : hostSlots) EXPECT_TRUE(filled) << name;
  EXPECT_FALSE(b->OnEditParamGroup) << "left empty: see the list at the top";
}

// Each member of the services the controller calls, against what the
// Property Editor shows; the do-nothing base answers otherwise.
TEST_F(InspectorWiringTest, TheInspectorServicesAnswerFromThePropertyEditor) {
  OpenIntro();
  TInspectorServices& s = InspectorServices();
  ASSERT_NE(&s, nullptr);
  TPEditForm* pedit = PEditForm();
  TInspectorGrid* grid = pedit->Inspector();

  EXPECT_TRUE(s.PropertyEditorExists());
  EXPECT_TRUE(s.IsPropertyEditorShowing());
  EXPECT_TRUE(s.CanRefresh());
  EXPECT_EQ(s.ShownNode(), Binding()->Node());

  // Showing a node, again, and nothing.
  TVPage* page = window->PageModel();
  s.InspectNode(page);
  EXPECT_EQ(s.ShownNode(), page);
  s.Reinspect();
  EXPECT_EQ(s.ShownNode(), page);
  EXPECT_FALSE(pedit->CaptionPanel()->Caption().isEmpty());
  s.ClearCaption();
  EXPECT_TRUE(pedit->CaptionPanel()->Caption().isEmpty());
  s.InspectNode(nullptr);
  EXPECT_EQ(s.ShownNode(), nullptr);

  // The lock: nothing is shown while it is set.
  SetInspectorLocked(true);
  EXPECT_TRUE(s.IsInspectorLocked());
  s.InspectNode(intro);
  EXPECT_EQ(s.ShownNode(), nullptr);
  SetInspectorLocked(false);
  EXPECT_FALSE(s.IsInspectorLocked());
  s.InspectNode(intro);
  ASSERT_EQ(ShownElement() ? ShownElement() : AsElement(s.ShownNode()), intro);

  // The Name row takes a new name; a row is focused.
  s.SetNameRowText("Headline");
  ASSERT_NE(Binding()->NameRow(), nullptr);
  EXPECT_EQ(Binding()->NameRow()->Text(), "Headline");
  TProperty* value = intro->FindByPath("value");
  ASSERT_NE(value, nullptr);
  s.FocusPropertyRow(value);
  EXPECT_EQ(grid->FocusedRow(), Binding()->FindPropertyRow(value));

  // A value being typed is committed.
  test::TypeUnposted(grid, RowOf(intro, "value"), "Typed, not yet entered");
  s.PostPendingEdit();
  EXPECT_EQ(intro->FindByPath("value")->GetValue(), "Typed, not yet entered");

  // The part of "rect" the number row writes, while it writes it.
  std::string partSeen;
  TOMNotifyLink link;
  link.OnValueChanged = [&](TOMNode*, const std::string&, const std::string&) {
    if (partSeen.empty()) partSeen = s.RectPartBeingWritten();
  };
  RegisterNotifyLink(&link);
  test::TypeUnposted(grid, RowOf(intro, "rect.left"), "30");
  s.PostPendingEdit();
  UnregisterNotifyLink(&link);
  EXPECT_EQ(partSeen, "left");
  EXPECT_EQ(s.RectPartBeingWritten(), "");

  // While a value dialog of a row runs.
  EXPECT_FALSE(s.IsValueDialogRunning());
  bool running = false;
  WhenShown<TColorPaletteForm>([&](TColorPaletteForm* palette) {
    running = s.IsValueDialogRunning();
    palette->reject();
  });
  PressRowButton(grid, RowOf(intro, "font.color"));
  EXPECT_TRUE(running);
  EXPECT_FALSE(s.IsValueDialogRunning());

  // The property runner, outside the inspector.
  EXPECT_FALSE(s.IsPropertyRunnerRunning());
  bool runnerRunning = false;
  WhenShown<TColorPaletteForm>([&](TColorPaletteForm* palette) {
    runnerRunning = s.IsPropertyRunnerRunning();
    palette->SetSelectedColor(0x00FF00);
    palette->accept();
  });
  EXPECT_TRUE(s.RunPropertyRunner(intro, intro->FindByPath("font.color")));
  EXPECT_TRUE(runnerRunning);
  EXPECT_FALSE(s.IsPropertyRunnerRunning());
  EXPECT_TRUE(SameText(intro->FindByPath("font.color")->GetValue(), "lime"))
      << intro->FindByPath("font.color")->GetValue();
}

TEST_F(InspectorWiringTest, TheConditionEditorAnswersThroughTheServices) {
  OpenShop();
  window = OpenPage("Shop", "catalog");
  ASSERT_NE(window, nullptr);
  TBaseElement* stock = Find(window->PageModel(), "Stock");
  ASSERT_NE(stock, nullptr);
  TInspectorServices& s = InspectorServices();
  EXPECT_EQ(s.ConditionEditorPanel(), nullptr);
  EXPECT_FALSE(s.IsConditionEditorShowing());

  // The Conditions row of the condition panel opens the window.
  s.InspectNode(stock);
  TInspectorRow* conditions = Binding()->ConditionsRow();
  ASSERT_NE(conditions, nullptr);
  PressRowButton(PEditForm()->Inspector(), conditions);
  ASSERT_TRUE(QTest::qWaitFor([&] { return s.IsConditionEditorShowing(); }, 5000));
  EXPECT_EQ(s.ConditionEditorPanel(), stock);
  TConditionEditorForm* editor = ExistingConditionEditorForm();
  ASSERT_NE(editor, nullptr);
  QTreeWidget* list = editor->ConditionTreeList();
  ASSERT_GE(list->topLevelItemCount(), 2);
  TBaseElement* inStock = editor->ConditionOfRow(0);
  ASSERT_NE(inStock, nullptr);
  ASSERT_EQ(inStock->GetName(), "InStock");

  s.ConditionValueChanged(inStock, "test", "stock > 10");
  EXPECT_EQ(list->topLevelItem(0)->text(TConditionEditorForm::TestColumn), "stock > 10");
  s.ConditionValueChanged(inStock, "genprecond", "true()");
  EXPECT_EQ(list->topLevelItem(0)->text(TConditionEditorForm::GenPrecondColumn), "true()");
  s.ConditionRenamed(inStock, "Plenty");
  EXPECT_EQ(list->topLevelItem(0)->text(TConditionEditorForm::NameColumn), "Plenty");
  // Read again from the model, the list shows what the model holds.
  s.RefreshConditionEditor();
  EXPECT_EQ(list->topLevelItem(0)->text(TConditionEditorForm::NameColumn), "InStock");
  EXPECT_EQ(list->topLevelItem(0)->text(TConditionEditorForm::TestColumn),
            QString::fromStdString(inStock->FindByPath("test")->GetValue()));

  s.CloseConditionEditor();
  EXPECT_FALSE(s.IsConditionEditorShowing());
  EXPECT_EQ(s.ConditionEditorPanel(), nullptr);
}

// An event's script editor, opened from its row: Replace runs the editor's
// find dialog and asks about each hit; what the user keeps is written back
// on save.
TEST_F(InspectorWiringTest, TheScriptEditorReplacesThroughTheFindDialogAskingAboutEachHit) {
  OpenIntro();
  TInspectorRow* row = RowOf(intro, "events.onclick");
  ASSERT_NE(row, nullptr);
  bool dialogSeen = false, editorSeen = false;
  WhenShown<TJsEditorForm>(
      [&](TJsEditorForm* editor) {
        editor->Memo()->insertPlainText("go(1); go(2);");
        WhenShown<TFindReplaceForm>(
            [&](TFindReplaceForm* dialog) {
              EXPECT_EQ(dialog->Tab(), ftReplace);
              dialog->FindMemo()->setText("go(");
              dialog->ReplaceMemo()->setText("run(");
              dialog->PromptCheck()->setChecked(true);
              // The first hit is replaced, the second kept.
              test::Recorder().Calls.clear();
              test::Recorder().Answers = {mrYes, mrNo};
              QTest::mouseClick(dialog->OkButton(), Qt::LeftButton);
            },
            &dialogSeen);
        editor->actSearchReplace->trigger();
        EXPECT_EQ(editor->GetText(), "run(1); go(2);");
        editor->actFileSave->trigger();
      },
      &editorSeen);
  PressRowButton(PEditForm()->Inspector(), row);
  EXPECT_TRUE(editorSeen);
  EXPECT_TRUE(dialogSeen);
  std::vector<std::string> questions;
  for (const auto& call : test::Recorder().Calls) questions.push_back(call.caption + ": " + call.message);
  EXPECT_EQ(questions, (std::vector<std::string>{"Confirm: Replace this occurence of 'go('",
                                                 "Confirm: Replace this occurence of 'go('"}));
  EXPECT_EQ(intro->GetSubValue("events.onclick"), "run(1); go(2);");
}

}  // namespace
}  // namespace qx
