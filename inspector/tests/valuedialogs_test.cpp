// The registry of shared value dialogs and the conventions every value
// dialog follows: position memory, the on-screen rule, the hover colour,
// Escape, the quick-edit keys and the read-only mode.
#include "inspector/valuedialogs.h"

#include <gtest/gtest.h>

#include <QDialog>
#include <QGuiApplication>
#include <QLineEdit>
#include <QScreen>
#include <QTest>

#include "designer/quickedit.h"
#include "foundation/gui/ambrelbutton.h"
#include "foundation/gui/winutils.h"
#include "foundation/inifile.h"
#include "foundation/settings.h"
#include "foundation/testing/tempuser.h"
#include "inspector/dialogconventions.h"

namespace qx {
namespace {

// Counts the FakePalette objects alive, so a test can see when the registry frees an instance
// without touching a pointer that may be gone.
int gLive = 0;

// Shows no window: both modal calls return 1 at once. The colour is its only state, enough to tell
// whether two callers got the same object.
class FakePalette : public TColorValueDialog {
public:
  FakePalette() { ++gLive; }
  ~FakePalette() override { --gLive; }
  void SetSelectedColor(TColor c) override { color = c; }
  TColor GetSelectedColor() const override { return color; }
  int ShowModalAt(int, int) override { return 1; }
  int ShowModalCentered() override { return 1; }
  TColor color = 0;
};

class RegistryTest : public ::testing::Test {
protected:
  void SetUp() override { gLive = 0; }
  // The registry's table is static and outlives each test. Registering nullptr removes the maker
  // and frees the instance, so the next test starts with an empty slot.
  void TearDown() override { RegisterValueDialog<TValueDialogKind::ColorPalette>(nullptr); }
};

// Without a maker the lookup returns nullptr before it tries to make anything, and the typed
// wrapper passes that null on.
TEST_F(RegistryTest, AnUnregisteredKindAnswersNothing) {
  EXPECT_FALSE(IsValueDialogRegistered(TValueDialogKind::ColorPalette));
  EXPECT_EQ(ValueDialog<TValueDialogKind::ColorPalette>(), nullptr);
  EXPECT_EQ(ExistingValueDialog(TValueDialogKind::ColorPalette), nullptr);
}

TEST_F(RegistryTest, OneInstanceMadeOnFirstUseAndSharedByEveryCaller) {
  int made = 0;
  // The maker holds the local counter by reference. That works because TearDown removes the maker
  // before another test could call it.
  RegisterValueDialog<TValueDialogKind::ColorPalette>([&] {
    ++made;
    return std::make_unique<FakePalette>();
  });
  EXPECT_TRUE(IsValueDialogRegistered(TValueDialogKind::ColorPalette));
  EXPECT_EQ(made, 0) << "nothing is made before a caller needs it";
  TColorValueDialog* first = ValueDialog<TValueDialogKind::ColorPalette>();
  ASSERT_NE(first, nullptr);
  first->SetSelectedColor(0x123456);
  TColorValueDialog* second = ValueDialog<TValueDialogKind::ColorPalette>();
  EXPECT_EQ(first, second);
  EXPECT_EQ(second->GetSelectedColor(), 0x123456) << "the same instance keeps its state between uses";
  EXPECT_EQ(made, 1);
  EXPECT_EQ(ExistingValueDialog(TValueDialogKind::ColorPalette), first);
}

// A new registration frees the old instance at once but does not run the new maker, so the count
// goes from 1 to 0 and no instance exists until the next request. Registering nothing also frees
// it, and then the request itself gives null.
TEST_F(RegistryTest, RegisteringAnewOrNothingFreesTheInstance) {
  RegisterValueDialog<TValueDialogKind::ColorPalette>([] { return std::make_unique<FakePalette>(); });
  ASSERT_NE(ValueDialog<TValueDialogKind::ColorPalette>(), nullptr);
  EXPECT_EQ(gLive, 1);
  RegisterValueDialog<TValueDialogKind::ColorPalette>([] { return std::make_unique<FakePalette>(); });
  EXPECT_EQ(gLive, 0);
  EXPECT_EQ(ExistingValueDialog(TValueDialogKind::ColorPalette), nullptr);
  ASSERT_NE(ValueDialog<TValueDialogKind::ColorPalette>(), nullptr);
  RegisterValueDialog<TValueDialogKind::ColorPalette>(nullptr);
  EXPECT_EQ(gLive, 0);
  EXPECT_EQ(ValueDialog<TValueDialogKind::ColorPalette>(), nullptr);
}

// Freeing empties the instance of each slot and leaves its maker, so the next request builds a
// second dialog: the count goes 1, 0, 1.
TEST_F(RegistryTest, FreeingKeepsTheMakers) {
  RegisterValueDialog<TValueDialogKind::ColorPalette>([] { return std::make_unique<FakePalette>(); });
  ASSERT_NE(ValueDialog<TValueDialogKind::ColorPalette>(), nullptr);
  FreeValueDialogs();
  EXPECT_EQ(gLive, 0);
  EXPECT_NE(ValueDialog<TValueDialogKind::ColorPalette>(), nullptr);
  EXPECT_EQ(gLive, 1);
}

// --- the conventions ------------------------------------------------------------------

class Dialog : public QDialog {
public:
  // The fixed size of 300 by 200 enters the centring test. The button is moved down, clear of the
  // edit at the top left that receives the key and mouse events.
  explicit Dialog(const std::string& section) {
    resize(300, 200);
    edit = new QLineEdit(this);
    ok = new TAmbrelButton(this);
    ok->move(10, 150);
    conventions = new TDialogConventions(this, section);
  }
  QLineEdit* edit;
  TAmbrelButton* ok;
  TDialogConventions* conventions;
};

class ConventionsTest : public ::testing::Test {
protected:
  // The quick-edit flag and the hover colour are shared by the whole program, so they are put back
  // for the next test.
  void TearDown() override {
    SetQuickEditKeyActive(false);
    SetButtonHoverColor(clBtnFace);
  }
  // The full geometry of the screen, including any area that panels or a task bar take up.
  QRect Screen() const { return QGuiApplication::primaryScreen()->geometry(); }
  test::TempUser user;
};

// On a screen of 1000 by 800 the first show would place the dialog at (350, 300). After the move
// the second show must leave it at (40, 30), so the placing happens once.
TEST_F(ConventionsTest, WithoutItsSectionItCentresOnTheFirstShowOnly) {
  Dialog d("ConvA");
  d.show();
  const QRect s = Screen();
  EXPECT_EQ(d.pos(), QPoint((s.width() - d.width()) / 2, (s.height() - d.height()) / 2));
  d.hide();
  d.move(40, 30);
  d.show();
  EXPECT_EQ(d.pos(), QPoint(40, 30));
}

TEST_F(ConventionsTest, ASavedSectionPlacesItAndTheOnScreenRuleApplies) {
  // The section is written before the dialog is made. The saved corner lies 20 and 10 pixels
  // inside the right and bottom edges, and the dialog must come up 100 inside both: on 1000 by
  // 800, (980, 790) becomes (900, 700).
  const QRect s = Screen();
  TIniFile ini(GetPositionsIniPath());
  ini.WriteInteger("ConvB", "Left", s.width() - 20);
  ini.WriteInteger("ConvB", "Top", s.height() - 10);
  ini.WriteInteger("ConvB", "Width", 300);
  ini.WriteInteger("ConvB", "Height", 200);
  Dialog d("ConvB");
  d.show();
  EXPECT_EQ(d.pos(), QPoint(s.width() - 100, s.height() - 100));
  d.hide();
  d.move(40, 30);
  d.show();
  EXPECT_EQ(d.pos(), QPoint(40, 30)) << "a window well inside stays";
}

// Each axis is judged on its own. The cases put the limit about 50 pixels from the right edge and
// 30 from the bottom. Past it the corner goes to 100 from that edge: x 951 becomes 900 and y 771
// becomes 700, while 949 and 769 stay.
TEST(ConventionsRule, KeepReachable) {
  const QSize screen(1000, 800);
  struct Case {
    QPoint in, out;
  } cases[] = {
      {{10, 10}, {10, 10}},   {{10, 769}, {10, 769}}, {{10, 771}, {10, 700}},
      {{949, 10}, {949, 10}}, {{951, 10}, {900, 10}}, {{990, 790}, {900, 700}},
  };
  for (const Case& c : cases)
    EXPECT_EQ(TDialogConventions::KeepReachable(c.in, screen), c.out) << c.in.x() << "," << c.in.y();
}

TEST_F(ConventionsTest, ButtonsTakeTheHoverColourOnShowAndOnAColourChange) {
  SetButtonHoverColor(0x00AA5500);
  Dialog d("ConvC");
  d.show();
  EXPECT_EQ(d.ok->MouseEnterColor(), 0x00AA5500);
  SetButtonHoverColor(0x000000FF);
  // The event is sent by hand and handled before sendEvent returns, so the new colour can be
  // checked on the next line.
  QEvent change(QEvent::PaletteChange);
  QCoreApplication::sendEvent(&d, &change);
  EXPECT_EQ(d.ok->MouseEnterColor(), 0x000000FF);
}

// The key goes to the focused edit, so it must get past a child to reach the dialog. Rejected is
// also the result of a dialog never closed, so the visibility check is what proves the closing.
TEST_F(ConventionsTest, EscapeClosesWithoutAResult) {
  Dialog d("ConvD");
  d.show();
  d.edit->setFocus();
  QTest::keyClick(d.edit, Qt::Key_Escape);
  EXPECT_FALSE(d.isVisible());
  EXPECT_EQ(d.result(), QDialog::Rejected);
}

struct QuickCase {
  const char* name;
  bool quickMode;
  Qt::Key endFirst;  // pressed before the release; Key_unknown for none
  bool pressFirst;   // a mouse press before the release
  Qt::Key released;
  Qt::KeyboardModifiers modifiers;
  bool closes;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// QuickCase. Without it a failing case would be printed as raw bytes.
void PrintTo(const QuickCase& c, std::ostream* os) {
  *os << c.name;
}

class QuickEdit : public ConventionsTest, public ::testing::WithParamInterface<QuickCase> {};

// The steps keep the order of real use: the dialog is open, quick mode is on, the user may press a
// key or the mouse, and then the key is released. An F2 or mouse press in between must keep the
// dialog open.
TEST_P(QuickEdit, ReleasingTheKeyClosesUnlessTheUserTookOver) {
  const QuickCase& c = GetParam();
  Dialog d("ConvE");
  d.show();
  SetQuickEditKeyActive(c.quickMode);
  if (c.endFirst != Qt::Key_unknown) QTest::keyPress(d.edit, c.endFirst);
  if (c.pressFirst) QTest::mousePress(d.edit, Qt::LeftButton);
  QTest::keyRelease(d.edit, c.released, c.modifiers);
  EXPECT_EQ(!d.isVisible(), c.closes);
  if (c.closes) {
    EXPECT_EQ(d.result(), QDialog::Rejected);
  }
  // A dialog that closed must have switched quick mode off. For the cases that stay open this
  // checks nothing, since closes is false.
  EXPECT_FALSE(QuickEditKeyActive() && c.closes);
}

// Each case that stays open differs from a closing one in a single field, so a failure points to
// one condition. The names become part of the test names and may hold only letters, digits and
// underscores.
INSTANTIATE_TEST_SUITE_P(
    Cases, QuickEdit,
    ::testing::Values(QuickCase{"F3", true, Qt::Key_unknown, false, Qt::Key_F3, Qt::NoModifier, true},
                      QuickCase{"AltS", true, Qt::Key_unknown, false, Qt::Key_S, Qt::AltModifier, true},
                      QuickCase{"SWithoutAlt", true, Qt::Key_unknown, false, Qt::Key_S, Qt::NoModifier, false},
                      QuickCase{"NotInQuickMode", false, Qt::Key_unknown, false, Qt::Key_F3, Qt::NoModifier, false},
                      QuickCase{"F2First", true, Qt::Key_F2, false, Qt::Key_F3, Qt::NoModifier, false},
                      QuickCase{"MousePressFirst", true, Qt::Key_unknown, true, Qt::Key_F3, Qt::NoModifier, false}),
    [](const auto& info) { return std::string(info.param.name); });

// Key releases are tried on another visible window and then on the dialog's own edit while it is
// hidden. Neither may end quick mode, so the flag is checked after both.
TEST_F(ConventionsTest, QuickEditKeysOfAnotherWindowAreNotOurs) {
  Dialog d("ConvF");
  QWidget other;
  other.show();
  d.show();
  SetQuickEditKeyActive(true);
  QTest::keyRelease(&other, Qt::Key_F3);
  EXPECT_TRUE(d.isVisible());
  EXPECT_TRUE(QuickEditKeyActive());
  d.hide();
  QTest::keyRelease(d.edit, Qt::Key_F3);
  EXPECT_TRUE(QuickEditKeyActive()) << "a hidden dialog watches nothing";
}

// The mode starts off, so the first call changes nothing and is not reported, and neither is the
// repeated true. Four calls give two reports.
TEST_F(ConventionsTest, ReadOnlyModeReportsOnlyChanges) {
  Dialog d("ConvG");
  std::vector<bool> seen;
  d.conventions->OnReadOnlyChanged = [&](bool ro) { seen.push_back(ro); };
  d.conventions->SetReadOnly(false);
  d.conventions->SetReadOnly(true);
  d.conventions->SetReadOnly(true);
  d.conventions->SetReadOnly(false);
  EXPECT_EQ(seen, (std::vector<bool>{true, false}));
  EXPECT_FALSE(d.conventions->ReadOnly());
}

}  // namespace
}  // namespace qx
