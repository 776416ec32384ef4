// The font editor and the Font-Family List.
#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QScreen>
#include <QTest>
#include <QTreeWidget>
#include <functional>

#include "controller/controllerlists.h"
#include "foundation/gui/tests/guitestutil.h"
#include "foundation/qtstring.h"
#include "foundation/testing/tempuser.h"
#include "foundation/uiservices.h"
#include "inspector/dialogs/colordialogs.h"
#include "inspector/dialogs/fontdialogs.h"
#include "uikit/ambrelbmpbutton.h"
#include "uikit/mac/maccolorpalette.h"
#include "uikit/mac/maccolorselector.h"

namespace qx::test {
namespace {

std::vector<std::string> Rows(const QTreeWidget* list) {
  std::vector<std::string> out;
  for (int i = 0; i < list->topLevelItemCount(); ++i) out.push_back(FromQString(list->topLevelItem(i)->text(0)));
  return out;
}

int Focused(const QTreeWidget* list) {
  return list->currentItem() ? list->indexOfTopLevelItem(list->currentItem()) : -1;
}

void Select(QTreeWidget* list, std::initializer_list<int> rows) {
  list->clearSelection();
  for (int r : rows) list->topLevelItem(r)->setSelected(true);
}

class FontDialogsTest : public ::testing::Test {
protected:
  void SetUp() override { FontHistory().Clear(); }
  void TearDown() override {
    delete FontEditorForm();
    delete FontHistoryEditor();
    delete ColorPaletteForm();
    FontHistory().Clear();
  }
  TempUser user;
};

// --- sizes -------------------------------------------------------------------------------

struct SizeCase {
  const char* what;
  int before;  // set first; 0 for nothing
  std::function<void(TFontEditorForm*)> act;
  int points;
  const char* edit;
  int focusedRow;  // -1 none
};

void SetSize(TFontEditorForm* f, int n) {
  f->SetFontSize(n);
}
void Choose(TFontEditorForm* f, int row) {
  f->FontSizeTreeList()->setCurrentItem(f->FontSizeTreeList()->topLevelItem(row));
}
void Type(TFontEditorForm* f, const char* text) {
  f->FontSizeEdit()->clear();
  QTest::keyClicks(f->FontSizeEdit(), text);
}

class FontSizeTest : public FontDialogsTest, public ::testing::WithParamInterface<SizeCase> {};

TEST_P(FontSizeTest, SizeEditAndSizeListAgree) {
  const SizeCase& c = GetParam();
  TFontEditorForm* editor = FontEditorForm();
  if (c.before) editor->SetFontSize(c.before);
  c.act(editor);
  EXPECT_EQ(editor->FontSize(), c.points);
  EXPECT_EQ(editor->FontSizeEdit()->text().toStdString(), c.edit);
  EXPECT_EQ(Focused(editor->FontSizeTreeList()), c.focusedRow);
}

INSTANTIATE_TEST_SUITE_P(
    Sizes, FontSizeTest,
    ::testing::Values(SizeCase{"3 is raised to 6", 0, [](auto* f) { SetSize(f, 3); }, 6, "6pt", -1},
                      SizeCase{"100 is lowered to 72", 0, [](auto* f) { SetSize(f, 100); }, 72, "72pt", -1},
                      SizeCase{"12 is Normal", 0, [](auto* f) { SetSize(f, 12); }, 12, "", 0},
                      SizeCase{"14 is HTML size 4", 0, [](auto* f) { SetSize(f, 14); }, 14, "4  (14 pt)", 4},
                      SizeCase{"row 3 keeps 12 pt", 12, [](auto* f) { Choose(f, 3); }, 12, "3", 3},
                      SizeCase{"row 3 from 14 pt stays focused", 14, [](auto* f) { Choose(f, 3); }, 12, "3", 3},
                      SizeCase{"row Normal gives 12 pt", 14, [](auto* f) { Choose(f, 0); }, 12, "", 0},
                      SizeCase{"typed points", 0, [](auto* f) { Type(f, "13pt"); }, 13, "13pt", -1},
                      SizeCase{"typed HTML size", 0, [](auto* f) { Type(f, "5"); }, 18, "5", 5},
                      SizeCase{"an emptied edit is Normal", 14, [](auto* f) { Type(f, ""); }, 12, "", 0}),
    [](const auto& info) {
      std::string name = info.param.what;
      for (char& ch : name)
        if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
      return name;
    });

// --- family, style, decoration -----------------------------------------------------------

TEST_F(FontDialogsTest, TheFamilyTextBecomesRowsAndBack) {
  TFontEditorForm* editor = FontEditorForm();
  editor->SetFontFamily("Arial; ;Verdana;");
  EXPECT_EQ(Rows(editor->SelectedFontsTreeList()), (std::vector<std::string>{"Arial", "Verdana"}));
  EXPECT_EQ(Focused(editor->SelectedFontsTreeList()), 0);
  EXPECT_EQ(editor->GetFontFamily(), "Arial;Verdana");
  editor->SetFontFamily("");
  EXPECT_EQ(editor->GetFontFamily(), "");
}

TEST_F(FontDialogsTest, AddingTakesTheSelectedNamesAndSkipsThoseAlreadyThereInAnyCase) {
  TFontEditorForm* editor = FontEditorForm();
  QTreeWidget* names = editor->FontNamesTreeList();
  ASSERT_GE(names->topLevelItemCount(), 2) << "the test needs two installed fonts";
  const std::string first = Rows(names)[0], second = Rows(names)[1];
  editor->SetFontFamily(FromQString(ToQString(first).toLower()));
  Select(names, {0});
  editor->AddFonts();
  EXPECT_EQ(editor->SelectedFontsTreeList()->topLevelItemCount(), 1) << "nothing added";
  Select(names, {0, 1});
  editor->AddFonts();
  EXPECT_EQ(Rows(editor->SelectedFontsTreeList()),
            (std::vector<std::string>{FromQString(ToQString(first).toLower()), second}));
  // Ctrl+Insert and the focused row when nothing is selected; Ctrl with Shift is no command.
  editor->SetFontFamily("");
  names->clearSelection();
  names->setCurrentItem(names->topLevelItem(1), 0, QItemSelectionModel::NoUpdate);
  QTest::keyClick(names, Qt::Key_Insert, Qt::ControlModifier | Qt::ShiftModifier);
  EXPECT_EQ(editor->SelectedFontsTreeList()->topLevelItemCount(), 0);
  QTest::keyClick(names, Qt::Key_Insert, Qt::ControlModifier);
  EXPECT_EQ(Rows(editor->SelectedFontsTreeList()), std::vector<std::string>{second});
}

TEST_F(FontDialogsTest, RemovingAndMovingFamilyRows) {
  TFontEditorForm* editor = FontEditorForm();
  QTreeWidget* family = editor->SelectedFontsTreeList();
  editor->SetFontFamily("A;B;C;D");
  Select(family, {1, 2});
  EXPECT_FALSE(editor->UpButton()->isEnabled()) << "two rows cannot move";
  editor->RemoveFonts();
  EXPECT_EQ(Rows(family), (std::vector<std::string>{"A", "D"}));
  EXPECT_EQ(Focused(family), 0);
  EXPECT_TRUE(family->topLevelItem(0)->isSelected());

  Select(family, {1});
  EXPECT_TRUE(editor->UpButton()->isEnabled());
  EXPECT_FALSE(editor->DownButton()->isEnabled());
  QTest::keyClick(family, Qt::Key_Up, Qt::ControlModifier);
  EXPECT_EQ(Rows(family), (std::vector<std::string>{"D", "A"}));

  editor->SetFontFamily("A;B;C;D");
  Select(family, {0});
  QTest::keyClick(family, Qt::Key_End, Qt::ControlModifier);
  EXPECT_EQ(Rows(family), (std::vector<std::string>{"B", "C", "D", "A"}));
  QTest::keyClick(family, Qt::Key_Home, Qt::ControlModifier);
  EXPECT_EQ(Rows(family), (std::vector<std::string>{"A", "B", "C", "D"}));

  family->selectAll();
  QTest::keyClick(family, Qt::Key_Delete, Qt::ControlModifier);
  EXPECT_EQ(family->topLevelItemCount(), 0);
  EXPECT_FALSE(editor->RemoveButton()->isEnabled());
  EXPECT_FALSE(editor->AddToHistoryButton()->isEnabled());
}

TEST_F(FontDialogsTest, StyleAndDecorationRowsAreTheirCodes) {
  TFontEditorForm* editor = FontEditorForm();
  editor->SetFontStyle(3);
  EXPECT_EQ(Focused(editor->FontStyleTreeList()), 3);
  editor->FontStyleTreeList()->setCurrentItem(editor->FontStyleTreeList()->topLevelItem(2));
  EXPECT_EQ(editor->FontStyle(), 2);
  editor->SetDecoration(2);
  EXPECT_EQ(Focused(editor->FontEffectsTreeList()), 2);
  editor->FontEffectsTreeList()->setCurrentItem(editor->FontEffectsTreeList()->topLevelItem(1));
  EXPECT_EQ(editor->Decoration(), 1);
}

TEST_F(FontDialogsTest, ThePreviewShowsTheCurrentFontWithTheValues) {
  TFontEditorForm* editor = FontEditorForm();
  const std::vector<std::string> installed = InstalledFontNames();
  ASSERT_FALSE(installed.empty());
  editor->show();
  editor->BeginValueUpdate();
  editor->SetFontFamily("No Such Font;Nor This One");
  editor->SetFontSize(18);
  editor->SetFontStyle(3);
  editor->SetDecoration(2);
  editor->SetFontColor(0x0000FF);
  editor->EndValueUpdate();
  editor->SelectedFontsTreeList()->setFocus();
  EXPECT_EQ(editor->CurrentFontName(), installed.front()) << "a family of fonts that are not installed";
  const QFont font = editor->TestEdit()->font();
  EXPECT_EQ(font.family().toStdString(), installed.front());
  EXPECT_EQ(font.pointSize(), 18);
  EXPECT_TRUE(font.bold());
  EXPECT_TRUE(font.italic());
  EXPECT_TRUE(font.strikeOut());
  EXPECT_FALSE(font.underline());
  EXPECT_EQ(editor->TestEdit()->palette().color(QPalette::Text), QColor(255, 0, 0));
  EXPECT_EQ(editor->TestLabel()->text().toStdString(), "Testing: " + installed.front());

  // An installed name of the family focused in the list entered last.
  const std::string last = installed.back();
  editor->SetFontFamily("No Such Font;" + last);
  editor->SelectedFontsTreeList()->setCurrentItem(editor->SelectedFontsTreeList()->topLevelItem(1));
  EXPECT_EQ(editor->CurrentFontName(), last);
  EXPECT_EQ(editor->TestEdit()->font().family().toStdString(), last);
}

TEST_F(FontDialogsTest, TheColourButtonDropsThePaletteUnderItself) {
  TFontEditorForm* editor = FontEditorForm();
  editor->show();
  editor->SetFontColor(0x00FF00);
  QPoint at;
  int paletteWidth = 0;
  QWidget* keepActive = nullptr;
  // An inactive look of its own, to tell the two apart.
  QPalette look = editor->palette();
  look.setColor(QPalette::Inactive, QPalette::Highlight, QColor(201, 202, 203));
  editor->setPalette(look);
  const QColor activeHighlight = editor->palette().color(QPalette::Active, QPalette::Highlight);
  const QColor inactiveHighlight = editor->palette().color(QPalette::Inactive, QPalette::Highlight);
  QColor heldHighlight;
  WhenModal([&](QWidget* w) {
    auto* palette = static_cast<TColorPaletteForm*>(w);
    at = palette->frameGeometry().topLeft();
    paletteWidth = palette->frameGeometry().width();
    keepActive = palette->KeepActiveForm();
    heldHighlight = editor->palette().color(QPalette::Inactive, QPalette::Highlight);
    TmacColorPalette* grays = palette->GraysColorPalette();
    QTest::mouseClick(grays, Qt::LeftButton, {}, grays->CellRect(4).ToQRect().center());
  });
  QTest::mousePress(editor->FontColorButton(), Qt::LeftButton, {}, QPoint(5, 5));
  QTest::mouseRelease(editor->FontColorButton(), Qt::LeftButton, {}, QPoint(5, 5));
  // The bottom-left corner of the button, moved left as far as the screen needs.
  const QPoint corner = editor->FontColorButton()->mapToGlobal(QPoint(0, editor->FontColorButton()->height()));
  const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
  EXPECT_EQ(at, QPoint(std::min(corner.x(), area.right() + 1 - paletteWidth), corner.y()));
  EXPECT_EQ(keepActive, editor);
  // While the palette was up the editor kept the look of the active window.
  EXPECT_EQ(heldHighlight, activeHighlight);
  EXPECT_EQ(editor->palette().color(QPalette::Inactive, QPalette::Highlight), inactiveHighlight);
  EXPECT_EQ(editor->FontColor(), 0x808080);
  EXPECT_EQ(ColorPaletteForm()->KeepActiveForm(), nullptr);
  editor->setPalette(QPalette());
}

TEST_F(FontDialogsTest, TheFamilyGoesToTheHistoryAndComesBackFromIt) {
  TFontEditorForm* editor = FontEditorForm();
  editor->SetFontFamily("Verdana;Arial");
  editor->AddToFontHistory();
  editor->AddToFontHistory();
  ASSERT_EQ(FontHistory().Count(), 1);
  EXPECT_EQ(FontHistory().GetFont(0), "Verdana;Arial");
  FontHistory().Add("Georgia;Times New Roman");
  WhenModal([](QWidget* w) {
    auto* history = static_cast<TFontHistoryEditor*>(w);
    history->FontHistoryTreeList()->setCurrentItem(history->FontHistoryTreeList()->topLevelItem(1));
    QTest::mouseClick(history->OKButton(), Qt::LeftButton);
  });
  editor->ShowFontHistory();
  EXPECT_EQ(editor->GetFontFamily(), "Georgia;Times New Roman");
}

// --- the Font-Family List ------------------------------------------------------------------

TEST_F(FontDialogsTest, OKAfterRemovingEveryRowEmptiesTheHistoryCancelKeepsIt) {
  FontHistory().Add("Arial;Helvetica");
  FontHistory().Add("Courier New");
  TFontHistoryEditor* history = FontHistoryEditor();
  history->open();
  ASSERT_EQ(Rows(history->FontHistoryTreeList()), (std::vector<std::string>{"Arial;Helvetica", "Courier New"}));
  history->FontHistoryTreeList()->setCurrentItem(history->FontHistoryTreeList()->topLevelItem(0));
  history->RemoveItem();
  history->RemoveItem();
  EXPECT_EQ(history->FontHistoryTreeList()->topLevelItemCount(), 0);
  QTest::keyClick(history, Qt::Key_Escape);
  EXPECT_EQ(FontHistory().Count(), 2) << "Cancel leaves the history";

  history->open();
  EXPECT_EQ(history->FontHistoryTreeList()->topLevelItemCount(), 2) << "refilled on show";
  QTest::keyClick(history->FontHistoryTreeList(), Qt::Key_Delete, Qt::ControlModifier);
  QTest::keyClick(history->FontHistoryTreeList(), Qt::Key_Delete, Qt::ControlModifier);
  QTest::mouseClick(history->OKButton(), Qt::LeftButton);
  EXPECT_EQ(FontHistory().Count(), 0);
}

TEST_F(FontDialogsTest, EditingAnItemSplitsItWithoutBlanksOrEmptyParts) {
  FontHistory().Add(" Verdana ; ;Arial;Helvetica; ");
  TFontHistoryEditor* history = FontHistoryEditor();
  history->open();
  history->FontHistoryTreeList()->setCurrentItem(history->FontHistoryTreeList()->topLevelItem(0));
  history->EditItem();
  EXPECT_EQ(Rows(history->ChoosenFontsTreeList()), (std::vector<std::string>{"Verdana", "Arial", "Helvetica"}));
  EXPECT_EQ(Focused(history->ChoosenFontsTreeList()), 0);
  history->done(mrCancel);
}

TEST_F(FontDialogsTest, ChosenFontsMakeNewAndReplacedItems) {
  FontHistory().Add("Courier New");
  TFontHistoryEditor* history = FontHistoryEditor();
  history->open();
  QTreeWidget* system = history->SystemFontsTreeList();
  QTreeWidget* chosen = history->ChoosenFontsTreeList();
  QTreeWidget* items = history->FontHistoryTreeList();
  ASSERT_GE(system->topLevelItemCount(), 2);
  const std::vector<std::string> fonts = Rows(system);
  EXPECT_FALSE(history->Button(4)->isEnabled()) << "nothing chosen yet";
  Select(system, {1, 0});
  QTest::keyClick(system, Qt::Key_Left, Qt::ControlModifier);
  history->AddToSelection();  // nothing new
  EXPECT_EQ(Rows(chosen), (std::vector<std::string>{fonts[0], fonts[1]}));
  Select(chosen, {1});
  history->MoveChosen(TFontEditorForm::mvUp);
  EXPECT_EQ(Rows(chosen), (std::vector<std::string>{fonts[1], fonts[0]}));
  history->AddToList();
  history->AddToList();
  const std::string text = fonts[1] + ";" + fonts[0];
  EXPECT_EQ(Rows(items), (std::vector<std::string>{"Courier New", text}));
  EXPECT_EQ(Focused(items), 1);
  // Replacing with a text already listed changes nothing; another text replaces the focused row.
  items->setCurrentItem(items->topLevelItem(0));
  history->ReplaceItem();
  EXPECT_EQ(Rows(items)[0], "Courier New");
  Select(chosen, {0});
  QTest::keyClick(chosen, Qt::Key_Delete, Qt::ControlModifier);
  history->ReplaceItem();
  EXPECT_EQ(Rows(items), (std::vector<std::string>{fonts[0], text}));
  QTest::keyClick(items, Qt::Key_End, Qt::ControlModifier);
  EXPECT_EQ(Rows(items), (std::vector<std::string>{text, fonts[0]}));
  QTest::mouseClick(history->OKButton(), Qt::LeftButton);
  ASSERT_EQ(FontHistory().Count(), 2);
  EXPECT_EQ(FontHistory().GetFont(0), text);
  EXPECT_EQ(FontHistory().GetFont(1), fonts[0]);
}

}  // namespace
}  // namespace qx::test
