// The custom colours dialog over the controller's colour list, with a palette
// that answers as the test says, and the main window's command that stores
// the list and refills the format toolbar's colour drop-downs.
#include "studio/dialogs/customcolorform.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QToolButton>
#include <QTreeWidget>
#include <deque>

#include "controller/controllerlists.h"
#include "foundation/colorutils.h"
#include "foundation/gui/ambrelbutton.h"
#include "foundation/inifile.h"
#include "studio/actionsgui.h"
#include "studio/actionsmain.h"
#include "studio/dialogs/dialogcommands.h"
#include "studio/dialogs/dialogcommon.h"
#include "studio/mainform.h"
#include "studio/tests/dialogfixture.h"
#include "uikit/formatcombos.h"

namespace qx {
namespace {

// Runs the custom colours form and the main window's command against a scripted palette. SetUp
// replaces the runner that ColorPaletteRunner() holds with one that takes its colour from the
// front of answers, and an empty queue makes it return false as a cancelled palette would. Each
// call also leaves its start colour in seeds and its request in requests, so a test fills answers
// first, triggers the form and then reads both. The runner captures the fixture, so TearDown must
// put the saved one back before the fixture goes.
class CustomColorsTest : public testing::Test {
protected:
  void SetUp() override {
    saved = ColorPaletteRunner();
    ColorPaletteRunner() = [this](TColor& color, const TPaletteRequest& request) {
      requests.push_back(request);
      // Stored before color is overwritten, so seeds holds what the form offered and not what the
      // palette returned.
      seeds.push_back(color);
      if (answers.empty()) return false;
      color = answers.front();
      answers.pop_front();
      return true;
    };
  }
  void TearDown() override { ColorPaletteRunner() = saved; }

  static std::vector<std::string> Rows(const TCustomColorForm& form) {
    std::vector<std::string> out;
    for (int i = 0; i < form.RowCount(); ++i) out.push_back(form.RowText(i));
    return out;
  }

  test::DialogUser u;
  TColorPaletteRunner saved;
  std::deque<TColor> answers;
  std::vector<TColor> seeds;
  std::vector<TPaletteRequest> requests;
};

TEST_F(CustomColorsTest, AColourIsListedOnceByItsValue) {
  std::vector<std::string> list = {"navy", "not a colour", "#123456"};
  TCustomColorForm form(list);
  EXPECT_EQ(form.objectName(), "CustomColorForm");
  EXPECT_EQ(form.property(kHelpContextProperty).toInt(), 1);
  EXPECT_EQ(form.windowTitle(), "Custom Colors...");
  form.setModal(true);
  form.show();
  EXPECT_EQ(Rows(form), (std::vector<std::string>{"navy", "#123456"}));
  // TColor keeps blue in the high byte and red in the low one, the reverse of the #RRGGBB text.
  EXPECT_EQ(form.RowColor(0), 0x00800000);  // navy, drawn as #000080

  // The two Add calls use up two of these; the third waits for the Edit below.
  answers = {0x000000FF, 0x000000FF, 0x000000FF};  // red three times
  form.Add();
  form.Add();
  EXPECT_EQ(Rows(form), (std::vector<std::string>{"navy", "#123456", "red"}));
  ASSERT_EQ(requests.size(), 2u);
  EXPECT_FALSE(requests[0].CustomColorsVisible);
  EXPECT_EQ(requests[0].At, form.AddButton()->mapToGlobal(form.AddButton()->rect().bottomLeft()));
  // "#FF0000" after "red": the same value.
  form.SetFocusedRow(1);
  form.Edit();
  // Row 1 is #123456, whose bytes 12, 34, 56 are turned round to 0x563412. The palette answers
  // red, which row 2 already holds, so the edit is dropped.
  EXPECT_EQ(seeds.back(), 0x00563412);
  EXPECT_FALSE(requests.back().At.has_value());
  EXPECT_EQ(Rows(form), (std::vector<std::string>{"navy", "#123456", "red"}));
  answers = {0x00ABCDEF};
  form.Edit();
  // 0x00ABCDEF has red EF, green CD and blue AB, and a colour without a name is listed as hex.
  EXPECT_EQ(form.RowText(1), "#EFCDAB");

  // The edited row still has the focus: Ctrl+End moves it to the end, and Ctrl+Delete then removes
  // it there.
  QTest::keyClick(form.ColorsTreeList(), Qt::Key_End, Qt::ControlModifier);
  EXPECT_EQ(Rows(form), (std::vector<std::string>{"navy", "red", "#EFCDAB"}));
  QTest::keyClick(form.ColorsTreeList(), Qt::Key_Delete, Qt::ControlModifier);
  EXPECT_FALSE(form.DownButton()->isEnabled());
  form.OKButton()->click();
  // The form works on its own rows and writes to the caller's list on OK. The entry that was no
  // colour is gone with it.
  EXPECT_EQ(list, (std::vector<std::string>{"navy", "red"}));

  // Cancel leaves no trace at the next show.
  form.show();
  form.Delete();
  form.CancelButton()->click();
  form.show();
  EXPECT_EQ(Rows(form), (std::vector<std::string>{"navy", "red"}));
}

TEST_F(CustomColorsTest, TheCommandStoresTheListAndRefillsTheCombos) {
  {
    TIniFile ini(GetMainIniPath());
    ini.WriteString("CustomColors", "Color1", "navy");
    ini.WriteString("CustomColors", "Color3", "LightBlue");
  }
  TMainFormHooks hooks;
  hooks.ShowFirstAid = [] {};
  hooks.ShowStartPage = [] {};
  TMainForm main(nullptr, TMainFormProject{}, std::move(hooks));
  // The format toolbar's own three colour combos.
  std::vector<TFormatColorCombo*> combos;
  for (const char* name : {"FontColor", "BackgroundColor", "BorderColor"}) {
    auto* combo = qobject_cast<TFormatColorCombo*>(main.Commands().Actions().Control(name));
    ASSERT_NE(combo, nullptr) << name;
    // An item that the refill has to throw away; if it stayed, the counts below would be one too
    // high.
    combo->addItem("stale");
    combos.push_back(combo);
  }
  // Only "Color1" and "Color3": the keys are read by number up to the count.
  main.ReadCustomColors();
  // Two keys give a count of 2, so Color1 and Color2 are tried; Color2 is absent and LightBlue
  // under Color3 is not reached.
  EXPECT_EQ(CustomColorList(), (std::vector<std::string>{"navy"}));
  for (TFormatColorCombo* combo : combos) {
    // 17 standard items plus one custom colour, which lands at index 17.
    ASSERT_EQ(combo->count(), 18);
    EXPECT_EQ(combo->itemText(17), "Navy");
  }

  answers = {0x00E6D8AD};  // lightblue
  // Queued before the command, because the command does not return until its modal dialog is
  // closed.
  test::WhenModal<TCustomColorForm>([](TCustomColorForm& form) {
    form.Add();
    form.OKButton()->click();
  });
  ASSERT_TRUE(main.ExecuteCommand("actToolCustomColors"));
  EXPECT_EQ(CustomColorList(), (std::vector<std::string>{"navy", "lightblue"}));
  const TIniFile ini(GetMainIniPath());
  // Storing numbers the keys afresh from 1, so the old Color3 does not survive beside them.
  EXPECT_EQ(ini.ReadSection("CustomColors"), (std::vector<std::string>{"Color1", "Color2"}));
  EXPECT_EQ(ini.ReadString("CustomColors", "Color1", ""), "navy");
  for (TFormatColorCombo* combo : combos) {
    ASSERT_EQ(combo->count(), 19);
    EXPECT_EQ(FromQString(combo->itemText(16)), TFormatColorCombo::StandardEntries()[16]);
    EXPECT_EQ(combo->itemText(18), "Lightblue");
  }

  // An empty list leaves each combo with its first 17 items.
  test::WhenModal<TCustomColorForm>([](TCustomColorForm& form) {
    while (form.RowCount() > 0) {
      form.SetFocusedRow(0);
      form.Delete();
    }
    form.OKButton()->click();
  });
  main.ExecuteCommand("actToolCustomColors");
  EXPECT_TRUE(CustomColorList().empty());
  // An empty list takes the whole section out of the file.
  EXPECT_FALSE(TIniFile(GetMainIniPath()).SectionExists("CustomColors"));
  for (TFormatColorCombo* combo : combos) EXPECT_EQ(combo->count(), 17);
}

}  // namespace
}  // namespace qx
