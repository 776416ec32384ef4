// The colour palette, the font editor, the note dialog, the process list
// editor and the Conditions window as the property
// runner reaches them through the registry, on the fixture page.
#include <gtest/gtest.h>

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTest>
#include <QTreeWidget>

#include "foundation/gui/ambrelbutton.h"
#include "foundation/gui/tests/guitestutil.h"
#include "inspector/conditioneditor.h"
#include "inspector/dialogs/colordialogs.h"
#include "inspector/dialogs/fontdialogs.h"
#include "inspector/dialogs/opendialogs.h"
#include "inspector/dialogs/postitform.h"
#include "inspector/dialogs/registerdialogs.h"
#include "inspector/processeditor.h"
#include "inspector/proprunner.h"
#include "inspector/tests/inspectfixture.h"
#include "inspector/valuedialogs.h"
#include "inspector/codeeditors.h"
#include "inspector/codehighlighters.h"
#include "inspector/dialogs/paramseditors.h"
#include "xmleditor/textview.h"
#include <QPushButton>
#include "pagemodel/xmlvalues.h"
#include "uikit/mac/macbutton.h"
#include "uikit/mac/maccolorpalette.h"

namespace qx::test {
namespace {

// Drives the inspector's dialogs the way the property runner does: SetUp registers their makers, a
// test gets a dialog from the registry or lets TPropRunner open it, and the result is read from
// the text or property. A modal call returns only once its dialog closes, so WhenModal has to be
// given its handler before that call. The registrations are shared state outside the fixture,
// which is why TearDown takes them back.
class RegisteredDialogsTest : public InspectTest {
protected:
  void SetUp() override {
    InspectTest::SetUp();
    RegisterChooserDialogs();
  }
  void TearDown() override {
    // A null maker undoes the registration of one kind. The list is kept by hand, so a kind that
    // RegisterChooserDialogs gains has to be added here too, or its maker stays registered for
    // later tests.
    for (TValueDialogKind k :
         {TValueDialogKind::ColorPalette, TValueDialogKind::FontEditor, TValueDialogKind::Theme,
          TValueDialogKind::Postit, TValueDialogKind::OpenDialog, TValueDialogKind::OpenPictureDialog,
          TValueDialogKind::ProcessEditor, TValueDialogKind::ConditionEditor,
          TValueDialogKind::VisualURLEditor, TValueDialogKind::ParamsEditor, TValueDialogKind::EventQueueEditor,
          TValueDialogKind::ImageMapEditor, TValueDialogKind::HighlightEditor, TValueDialogKind::JsEditor,
          TValueDialogKind::XmlEditor, TValueDialogKind::MetaEditor, TValueDialogKind::OptionsEditor,
          TValueDialogKind::ScriptEditor})
      detail::RegisterValueDialogMaker(k, nullptr);
    // The value editor is a static setting of the form class, not a registry entry, so the loop
    // above does not reach it.
    TParamsEditorForm::SetValueEditor(nullptr);
    InspectTest::TearDown();
  }
};

TEST_F(RegisteredDialogsTest, TheKindsAreRegistered) {
  for (TValueDialogKind k :
       {TValueDialogKind::ColorPalette, TValueDialogKind::FontEditor, TValueDialogKind::Theme, TValueDialogKind::Postit,
        TValueDialogKind::OpenDialog, TValueDialogKind::OpenPictureDialog, TValueDialogKind::ProcessEditor,
        TValueDialogKind::ConditionEditor, TValueDialogKind::ImageMapEditor})
    EXPECT_TRUE(IsValueDialogRegistered(k)) << static_cast<int>(k);
  // The registry's palette is the program's one palette.
  TColorValueDialog* palette = ValueDialog<TValueDialogKind::ColorPalette>();
  // Green has its byte in the middle, so it reads the same in RGB and BGR order. This pair of
  // lines shows that both accessors reach one palette, not which byte order it uses.
  palette->SetSelectedColor(0x00FF00);
  EXPECT_EQ(ColorPaletteForm()->GetSelectedColor(), 0x00FF00);
  // ExistingValueDialog only looks and does not create, so null here shows that the palette was
  // really released.
  FreeValueDialogs();
  EXPECT_EQ(ExistingValueDialog(TValueDialogKind::ColorPalette), nullptr);
}

// The text dialogs of the registry: the SQL editor with its rules and the
// Query Wizard button, and OK hands the edited text back.
TEST_F(RegisteredDialogsTest, TheCodeEditorsAreTheRegistrysTextDialogs) {
  for (TValueDialogKind k : {TValueDialogKind::HighlightEditor, TValueDialogKind::JsEditor, TValueDialogKind::XmlEditor,
                             TValueDialogKind::MetaEditor, TValueDialogKind::OptionsEditor,
                             TValueDialogKind::ScriptEditor})
    EXPECT_TRUE(IsValueDialogRegistered(k)) << static_cast<int>(k);
  TTextValueDialog* sql = ValueDialog<TValueDialogKind::HighlightEditor>();
  sql->SetCaption("SQL editor");
  sql->SetText("select 1");
  // Syntax 6 is the setting for which the handler below expects the SQL highlighter and a visible
  // Query Wizard button.
  sql->SetSyntax(6);
  WhenModal([](QWidget* w) {
    auto* form = qobject_cast<THighlightEditorForm*>(w);
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(form->windowTitle(), "SQL editor");
    EXPECT_TRUE(form->QueryWizardButton()->isVisible());
    EXPECT_EQ(form->Highlighter()->Language(), TCodeLanguage::Sql);
    // insertPlainText inserts at the cursor, so the cursor must be at the end first for "select 1"
    // to become "select 1 from t".
    form->Memo()->moveCursor(QTextCursor::End);
    form->Memo()->insertPlainText(" from t");
    // The save action ends the dialog, and ShowModal then returns 1. Without it the modal call
    // would keep waiting.
    form->actFileSave->trigger();
  });
  EXPECT_EQ(sql->ShowModal(), 1);
  EXPECT_EQ(sql->GetText(), "select 1 from t");
  FreeValueDialogs();
}

TEST_F(RegisteredDialogsTest, TheRunnerChoosesAColourInThePalette) {
  TBaseElement* text = E("Panel1/Text1");
  TProperty* tint = text->FindByPath("tint");
  ASSERT_NE(tint, nullptr);
  WhenModal([](QWidget* w) {
    auto* palette = qobject_cast<TColorPaletteForm*>(w);
    ASSERT_NE(palette, nullptr);
    // The palette opens on the property's present colour, shown as six hex digits.
    EXPECT_EQ(palette->RGBEdit()->text(), "0000FF");
    TmacColorPalette* basic = palette->MinColorPalette();
    // One click in the middle of cell 6 is the whole choice, with no OK button pressed.
    // EditProperty then returns true and the property holds the colour name "red", not hex digits.
    QTest::mouseClick(basic, Qt::LeftButton, {}, basic->CellRect(6).ToQRect().center());
  });
  TPropRunner runner;
  EXPECT_TRUE(runner.EditProperty(text, tint));
  EXPECT_EQ(tint->GetValue(), "red");
}

TEST_F(RegisteredDialogsTest, TheRunnerEditsANoteInTheNoteDialog) {
  TProperty* note = page->FindByPath("note");
  ASSERT_NE(note, nullptr);
  QString caption;
  // The caption is captured by reference and filled while EditProperty runs, so the local is still
  // alive. It is compared only after the dialog has closed.
  WhenModal([&caption](QWidget* w) {
    auto* form = qobject_cast<TPostitForm*>(w);
    ASSERT_NE(form, nullptr);
    caption = form->windowTitle();
    QTest::keyClicks(form->NoteMemo(), "first");
    // The Return key breaks the line inside the memo and does not close the dialog. The break is
    // stored as CR LF, giving "first\r\nsecond".
    QTest::keyClick(form->NoteMemo(), Qt::Key_Return);
    QTest::keyClicks(form->NoteMemo(), "second");
    QTest::mouseClick(form->OKButton(), Qt::LeftButton);
  });
  TPropRunner runner;
  EXPECT_TRUE(runner.EditProperty(page, note));
  EXPECT_EQ(note->GetValue(), "first\r\nsecond");
  // The runner names the property in the caption and puts the dialog's own back afterwards.
  EXPECT_TRUE(caption.endsWith(" : note")) << caption.toStdString();
  EXPECT_EQ(PostitForm()->windowTitle(), "Note");
}

TEST_F(RegisteredDialogsTest, TheRunnerStoresAnOlderProcessListAsXml) {
  TBaseElement* panel = E("Panel1");
  TProperty* procs =
      panel->SubProperties().AddProperty("procs", static_cast<std::uint8_t>(PropertyTypeFromName("proclist")));
  // Entries are split at ";" and the second field works as the nesting depth. "a,0,s1#B1" gives a
  // with step s1 and block B1, and "b,1" goes below it, hence one top-level item in the tree and
  // one nested element in the XML.
  procs->SetValue("a,0,s1#B1;b,1");
  WhenModal([](QWidget* w) {
    auto* form = qobject_cast<TProcessEditorForm*>(w);
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(form->ProcessTreeList()->topLevelItemCount(), 1);
    // OK is pressed without an edit, so the change of format comes from opening and accepting
    // alone.
    QTest::mouseClick(form->OKButton(), Qt::LeftButton);
  });
  TPropRunner runner;
  EXPECT_TRUE(runner.EditProperty(panel, procs));
  EXPECT_EQ(procs->GetValue(),
            "<callQueryProcess name=\"a\" stepName=\"s1\" blockName=\"B1\">\r\n  <callProcess name=\"b\"/>\r\n"
            "</callQueryProcess>");
  // The dialog is left empty for its next use.
  EXPECT_EQ(ProcessEditorForm()->GetValue(), "");
}

TEST_F(RegisteredDialogsTest, TheConditionsWindowShowsWithoutWaiting) {
  TBaseElement* cond = E("Panel1/Cond1");
  ASSERT_NE(cond, nullptr);
  TConditionsValueWindow* window = ValueDialog<TValueDialogKind::ConditionEditor>();
  ASSERT_NE(window, nullptr);
  window->SetElement(cond);
  // Show returns at once, so no WhenModal handler is needed and the window can be examined
  // directly.
  window->Show();
  ASSERT_NE(ExistingConditionEditorForm(), nullptr);
  EXPECT_TRUE(ExistingConditionEditorForm()->isVisible());
  EXPECT_FALSE(ExistingConditionEditorForm()->isModal());
  EXPECT_EQ(ExistingConditionEditorForm()->Panel(), cond);
}

TEST_F(RegisteredDialogsTest, TheRunnerTakesTheSizeChosenInTheFontEditor) {
  TBaseElement* text = E("Panel1/Text1");
  TProperty* font = text->FindByPath("font");
  ASSERT_NE(font, nullptr);
  WhenModal([](QWidget* w) {
    auto* editor = qobject_cast<TFontEditorForm*>(w);
    ASSERT_NE(editor, nullptr);
    // Index 5 is the sixth row of the size list, and choosing it stores "5" in font.size.
    editor->FontSizeTreeList()->setCurrentItem(editor->FontSizeTreeList()->topLevelItem(5));
    QTest::mouseClick(editor->OKButton(), Qt::LeftButton);
  });
  TPropRunner runner;
  EXPECT_TRUE(runner.EditProperty(text, font));
  EXPECT_EQ(text->FindByPath("font.size") ? text->FindByPath("font.size")->GetValue() : "<none>", "5");
}

// Runs the picture chooser on Text1's picture; Choose picks a file in it.
bool ChoosePicture(InspectTest& t, const std::string& folder, const std::string& file) {
  TBaseElement* text = t.E("Panel1/Text1");
  TProperty* picture = text->FindByPath("picture");
  // ASSERT macros return without a value and so cannot be used in a function returning bool;
  // EXPECT takes their place here.
  EXPECT_NE(picture, nullptr);
  WhenModal([&](QWidget* w) {
    auto* chooser = dynamic_cast<TOpenPictureDialogForm*>(w);
    ASSERT_NE(chooser, nullptr);
    EXPECT_EQ(chooser->ActiveKind(), 8);
    std::vector<std::string> places;
    for (int i = 0; i < chooser->SideBar()->count(); ++i)
      places.push_back(FromQString(chooser->SideBar()->item(i)->text()));
    EXPECT_EQ(places, (std::vector<std::string>{"Site", "Library"}));
    // The chooser's root folder carries a trailing backslash, which Work does not add.
    EXPECT_EQ(chooser->RootFolder(), t.Work("inspect/Site") + "\\");
    chooser->NavigateTo(folder);
    EXPECT_TRUE(chooser->FileList()->SelectPath(file));
    QTest::mouseClick(chooser->OpenButton(), Qt::LeftButton);
    // A refused file leaves the chooser open. It must then be rejected, or EditProperty would
    // never return; after an accepted file the chooser is already hidden.
    if (chooser->isVisible()) chooser->reject();
  });
  TPropRunner runner;
  return runner.EditProperty(text, picture);
}

TEST_F(RegisteredDialogsTest, APictureBelowTheProjectIsStoredRelativeToThePage) {
  const std::string before = E("Panel1/Text1")->FindByPath("picture")->GetValue();
  EXPECT_TRUE(ChoosePicture(*this, Work("inspect/Site/img"), Work("inspect/Site/img/logo.gif")));
  // The old value must differ from the expected one, or the next check would also pass if nothing
  // had been stored.
  EXPECT_NE(before, "img\\logo.gif");
  EXPECT_EQ(E("Panel1/Text1")->FindByPath("picture")->GetValue(), "img\\logo.gif");
  EXPECT_TRUE(Recorder().Calls.empty());
}

TEST_F(RegisteredDialogsTest, APictureOutsideProjectAndLibraryIsRefused) {
  ASSERT_TRUE(QDir().mkpath(user.Native("elsewhere")));
  // A real picture is copied to the outside folder, so the refusal is due to its place and not to
  // a missing or unreadable file.
  ASSERT_TRUE(QFile::copy(ToQString(ToNativePath(Work("inspect/Site/img/logo.gif"))), user.Native("elsewhere/a.gif")));
  const std::string before = E("Panel1/Text1")->FindByPath("picture")->GetValue();
  const std::string outside = user.Studio("elsewhere/a.gif");
  ChoosePicture(*this, user.Studio("elsewhere"), outside);
  EXPECT_EQ(E("Panel1/Text1")->FindByPath("picture")->GetValue(), before);
  // The count is asserted before Calls[0] is read, and it also shows that the user is told exactly
  // once.
  ASSERT_EQ(Recorder().Calls.size(), 1u);
  EXPECT_EQ(Recorder().Calls[0].message,
            "Invalid file '" + ToDisplayPath(outside) + "'.\rIt is outside of the project or library paths.");
}

}  // namespace
}  // namespace qx::test
