// The colour palette, the font editor and the note dialog as the property
// runner reaches them through the registry, on the fixture page.
#include <gtest/gtest.h>

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTest>
#include <QTreeWidget>

#include "foundation/gui/ambrelbutton.h"
#include "foundation/gui/tests/guitestutil.h"
#include "inspector/dialogs/colordialogs.h"
#include "inspector/dialogs/fontdialogs.h"
#include "inspector/dialogs/postitform.h"
#include "inspector/dialogs/registerdialogs.h"
#include "inspector/proprunner.h"
#include "inspector/tests/inspectfixture.h"
#include "inspector/valuedialogs.h"
#include "pagemodel/xmlvalues.h"
#include "uikit/mac/macbutton.h"
#include "uikit/mac/maccolorpalette.h"

namespace qx::test {
namespace {

class RegisteredDialogsTest : public InspectTest {
protected:
  void SetUp() override {
    InspectTest::SetUp();
    RegisterChooserDialogs();
  }
  void TearDown() override {
    for (TValueDialogKind k : {TValueDialogKind::ColorPalette, TValueDialogKind::FontEditor, TValueDialogKind::Theme,
                               TValueDialogKind::Postit})
      detail::RegisterValueDialogMaker(k, nullptr);
    InspectTest::TearDown();
  }
};

TEST_F(RegisteredDialogsTest, TheKindsAreRegistered) {
  for (TValueDialogKind k : {TValueDialogKind::ColorPalette, TValueDialogKind::FontEditor, TValueDialogKind::Theme,
                             TValueDialogKind::Postit})
    EXPECT_TRUE(IsValueDialogRegistered(k)) << static_cast<int>(k);
  // The registry's palette is the program's one palette.
  TColorValueDialog* palette = ValueDialog<TValueDialogKind::ColorPalette>();
  palette->SetSelectedColor(0x00FF00);
  EXPECT_EQ(ColorPaletteForm()->GetSelectedColor(), 0x00FF00);
  FreeValueDialogs();
  EXPECT_EQ(ExistingValueDialog(TValueDialogKind::ColorPalette), nullptr);
}

TEST_F(RegisteredDialogsTest, TheRunnerChoosesAColourInThePalette) {
  TBaseElement* text = E("Panel1/Text1");
  TProperty* tint = text->FindByPath("tint");
  ASSERT_NE(tint, nullptr);
  WhenModal([](QWidget* w) {
    auto* palette = qobject_cast<TColorPaletteForm*>(w);
    ASSERT_NE(palette, nullptr);
    EXPECT_EQ(palette->RGBEdit()->text(), "0000FF");
    TmacColorPalette* basic = palette->MinColorPalette();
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
  WhenModal([&caption](QWidget* w) {
    auto* form = qobject_cast<TPostitForm*>(w);
    ASSERT_NE(form, nullptr);
    caption = form->windowTitle();
    QTest::keyClicks(form->NoteMemo(), "first");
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

TEST_F(RegisteredDialogsTest, TheRunnerTakesTheSizeChosenInTheFontEditor) {
  TBaseElement* text = E("Panel1/Text1");
  TProperty* font = text->FindByPath("font");
  ASSERT_NE(font, nullptr);
  WhenModal([](QWidget* w) {
    auto* editor = qobject_cast<TFontEditorForm*>(w);
    ASSERT_NE(editor, nullptr);
    editor->FontSizeTreeList()->setCurrentItem(editor->FontSizeTreeList()->topLevelItem(5));
    QTest::mouseClick(editor->OKButton(), Qt::LeftButton);
  });
  TPropRunner runner;
  EXPECT_TRUE(runner.EditProperty(text, font));
  EXPECT_EQ(text->FindByPath("font.size") ? text->FindByPath("font.size")->GetValue() : "<none>", "5");
}

}  // namespace
}  // namespace qx::test
