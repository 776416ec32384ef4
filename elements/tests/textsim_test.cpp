// Edit box, text area and text element: heights by the font, the holder
// words (Kind, Align, VAlign), typed text read back with CR LF.
#include "elements/textsim.h"

#include <QApplication>
#include <QClipboard>
#include <QFontMetrics>
#include <QTest>
#include <ostream>

#include "elements/tests/formcontrolfixture.h"

namespace qx {
namespace {

using test::SimFixture;

// Works out the expected height on its own instead of asking the control. A font cell of 16 gives
// 15 + 9 = 24, where the minimum of 9 applies; a cell of 31 gives 30 + 15 = 45.
int LineBox(const QWidget* w) {
  const QFontMetrics fm(w->font());
  const int h = fm.ascent() + fm.descent();
  return (h - 1) + std::max(9, (h - 1) / 2);
}

TEST_F(SimFixture, EditBoxHeightFollowsTheFont) {
  auto* e = Create<TEEditBoxSim>("TEEditBoxSim");
  // The requested height of 90 is replaced by the line box, while the width is taken as given.
  e->SetBounds(10, 10, 200, 90);
  EXPECT_EQ(e->height(), LineBox(e));
  EXPECT_EQ(e->width(), 200);
  QFont f = e->font();
  f.setPixelSize(30);
  // The new font alone has to change the height; SetBounds is not called again by the test.
  e->setFont(f);
  EXPECT_EQ(e->height(), LineBox(e));
}

// Written is the word passed in and Stored the word expected back, which is in lower case.
struct KindCase {
  const char* Written;
  const char* Stored;
  QLineEdit::EchoMode Echo;
  bool CanAlert;
};
// GoogleTest finds this function by its name and argument type, and then prints the word instead
// of the raw bytes of the struct.
void PrintTo(const KindCase& c, std::ostream* os) {
  *os << c.Written;
}

class EditBoxKinds : public SimFixture, public ::testing::WithParamInterface<KindCase> {};

TEST_P(EditBoxKinds, KindSetsEchoAndAlerts) {
  const KindCase& c = GetParam();
  auto* e = Create<TEEditBoxSim>("TEEditBoxSim");
  Set(e, "kind", c.Written);
  EXPECT_EQ(e->HTMLAttributes()->Kind(), c.Stored);
  EXPECT_EQ(e->echoMode(), c.Echo);
  EXPECT_EQ(e->Border()->CanAlert(), c.CanAlert);
}

// "HIDDEN" and "normal" share the echo mode and differ in the alert permission. "checkbox" is no
// known kind, so the control keeps the "normal" it started with.
INSTANTIATE_TEST_SUITE_P(Cases, EditBoxKinds,
                         ::testing::Values(KindCase{"Password", "password", QLineEdit::Password, true},
                                           KindCase{"HIDDEN", "hidden", QLineEdit::Normal, false},
                                           KindCase{"normal", "normal", QLineEdit::Normal, true},
                                           KindCase{"checkbox", "normal", QLineEdit::Normal, true}));

TEST_F(SimFixture, EditBoxWordsAndStoredValues) {
  auto* e = Create<TEEditBoxSim>("TEEditBoxSim");
  TEditBoxHTMLAttributes* a = e->HTMLAttributes();
  EXPECT_EQ(a->Name(), "T1");
  a->SetAlign("  Right ");
  EXPECT_EQ(e->Alignment(), taRightJustify);
  // An unknown word does not keep the previous "right" but falls back to left.
  a->SetAlign("justify");
  EXPECT_EQ(a->Align(), "left");
  // The attribute is stored for the page; the widget itself stays enabled and can still be edited
  // here.
  a->SetDisabled(true);
  EXPECT_TRUE(e->isEnabled());
  EXPECT_TRUE(a->Disabled());
  Set(e, "value", "typed");
  EXPECT_EQ(e->FieldText(), "typed");
  QTest::keyClicks(e, "!");
  EXPECT_EQ(a->Value(), "typed!");
}

TEST_F(SimFixture, TextAreaValueUsesCrLf) {
  auto* m = Create<TEMultiEditBoxSim>("TEMultiEditBoxSim");
  EXPECT_EQ(m->size(), QSize(120, 117));
  TMultiEditBoxHTMLAttributes* a = m->HTMLAttributes();
  EXPECT_EQ(a->Kind(), "textarea");
  // A lone LF and a lone CR both count as a line break and come back as CR LF, whereas the
  // widget's own text uses a bare LF.
  a->SetValue("one\ntwo\rthree");
  EXPECT_EQ(a->Value(), "one\r\ntwo\r\nthree");
  EXPECT_EQ(m->toPlainText(), "one\ntwo\nthree");
}

TEST_F(SimFixture, TextElementWrapsOnlyWhenMultiline) {
  auto* t = Create<TETextField>("TETextField");
  TETextFieldHTMLAttributes* a = t->HTMLAttributes();
  EXPECT_FALSE(a->Multiline());
  EXPECT_TRUE(a->NoWrap());
  t->SetBounds(10, 10, 127, 80);
  EXPECT_EQ(t->height(), LineBox(t));
  t->setFocus();
  QTest::keyClicks(t, "ab");
  // Return is swallowed in the single-line form, so the "c" joins the "ab" directly.
  QTest::keyClick(t, Qt::Key_Return);
  QTest::keyClicks(t, "c");
  EXPECT_EQ(a->Value(), "abc");

  a->SetMultiline(true);
  // Switching to multiline creates the inner editor, and the lines below would use a null pointer
  // without it.
  ASSERT_NE(t->WrapEdit(), nullptr);
  t->SetBounds(10, 10, 127, 80);
  EXPECT_EQ(t->height(), 80);
  // The inner editor was filled by setPlainText, which leaves the caret at the start. Without the
  // End key the new line would go in front of "abc".
  QTest::keyClick(t->WrapEdit(), Qt::Key_End);
  QTest::keyClick(t->WrapEdit(), Qt::Key_Return);
  QTest::keyClicks(t->WrapEdit(), "d");
  EXPECT_EQ(a->Value(), "abc\r\nd");
}

TEST_F(SimFixture, TextElementHolderWords) {
  auto* t = Create<TETextField>("TETextField");
  TETextFieldHTMLAttributes* a = t->HTMLAttributes();
  EXPECT_EQ(a->VAlign(), "baseline");
  a->SetVAlign("Middle");
  EXPECT_EQ(a->VAlign(), "Middle");
  // An unknown word keeps the last valid one, unlike Align, which falls back to left.
  a->SetVAlign("centre");
  EXPECT_EQ(a->VAlign(), "Middle");
  EXPECT_EQ(a->BorderColor(), clSilver);
  a->SetBorderColor(0x00FF0000);
  EXPECT_EQ(t->Border()->FlatColor(), 0x00FF0000);

  // A holder without a control has to answer with its built-in defaults.
  TETextFieldHTMLAttributes bare(nullptr);
  EXPECT_EQ(bare.Width(), 100u);
  EXPECT_EQ(bare.Height(), 22u);
  EXPECT_TRUE(bare.NoWrap());
  EXPECT_EQ(bare.BorderColor(), clSilver);
}

TEST_F(SimFixture, CharCaseCasesWhatIsSetTypedAndPasted) {
  struct Case {
    const char* charCase;
    const char* shown;
    const char* typed;
    const char* pasted;
  };
  // The expected texts build on each other: the set text, then the same with "aB" typed, then with
  // "MiXeD" pasted. The third mode is written in lower case to show that the case of the word does
  // not matter.
  const Case cases[] = {
      {"ecNormal", "Mixed Case", "Mixed CaseaB", "Mixed CaseaBMiXeD"},
      {"ecUpperCase", "MIXED CASE", "MIXED CASEAB", "MIXED CASEABMIXED"},
      {"eclowercase", "mixed case", "mixed caseab", "mixed caseabmixed"},
  };
  for (const Case& c : cases) {
    TEEditBoxSim edit;
    TEMultiEditBoxSim memo;
    // setProperty returns false for a name that is not a declared property, so this also checks
    // that CharCase can be reached by name.
    EXPECT_TRUE(edit.setProperty("CharCase", c.charCase)) << c.charCase;
    EXPECT_TRUE(memo.setProperty("CharCase", c.charCase)) << c.charCase;
    edit.SetFieldText("Mixed Case");
    memo.SetLines("Mixed Case");
    EXPECT_EQ(edit.FieldText(), c.shown) << c.charCase;
    EXPECT_EQ(memo.Lines(), c.shown) << c.charCase;
    edit.setCursorPosition(static_cast<int>(edit.text().size()));
    QTest::keyClicks(&edit, "aB");
    EXPECT_EQ(edit.text(), c.typed) << c.charCase;
    memo.moveCursor(QTextCursor::End);
    QTest::keyClicks(&memo, "aB");
    EXPECT_EQ(memo.toPlainText(), c.typed) << c.charCase;
    QApplication::clipboard()->setText("MiXeD");
    // The two widgets take different routes: the edit box cases the paste in its key handler, the
    // text area in insertFromMimeData.
    QTest::keySequence(&edit, QKeySequence::Paste);
    EXPECT_EQ(edit.text(), c.pasted) << c.charCase;
    QTest::keySequence(&memo, QKeySequence::Paste);
    EXPECT_EQ(memo.toPlainText(), c.pasted) << c.charCase;
  }
  // A word outside the three leaves the mode as it was.
  TEEditBoxSim edit;
  edit.SetCharCase("ecUpperCase");
  edit.SetCharCase("shouting");
  EXPECT_EQ(edit.CharCase(), "ecUpperCase");
  // Switching the mode recases what is shown.
  edit.SetFieldText("abc");
  edit.SetCharCase("ecLowerCase");
  edit.SetFieldText("ABC");
  EXPECT_EQ(edit.FieldText(), "abc");
}

}  // namespace
}  // namespace qx
