// The code, script and XML editors: the closing question, unchanged texts,
// code samples, the highlighter codes and the Query Wizard button, the
// status bar, the font setting, and the XML commands over the memo's text.
#include "inspector/codeeditors.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QFileDialog>
#include <QFrame>
#include <QImage>
#include <QLabel>
#include <QPushButton>
#include <QStatusBar>
#include <QTest>
#include <QTextBlock>
#include <QTimer>
#include <cstdlib>
#include <deque>
#include <functional>

#include "foundation/gui/winutils.h"
#include "foundation/settings.h"
#include "foundation/testing/tempuser.h"
#include "foundation/uiservices.h"
#include "inspector/codehighlighters.h"
#include "inspector/dialogs/listgrid.h"
#include "inspector/dialogs/paramseditors.h"
#include "inspector/xmleditorform.h"
#include "uikit/mac/mactabset.h"
#include "xmleditor/encodingdialogs.h"
#include "xmleditor/findreplaceform.h"
#include "xmleditor/textview.h"

namespace qx::test {
namespace {

// Drives the editor forms through key clicks, actions and answered dialogs, then checks text,
// caret, status panels and the questions asked. The fixture installs a RecordingUIServices: a test
// queues replies in Answers before an action and reads Calls after it. Find, replace and file
// dialogs are answered through hooks the tests set, so no user is needed. XmlEditorTest adds a
// shown XML form to the same fixture, while sample parsing and import decoding are tested as plain
// functions without a form.
class CodeEditorsTest : public ::testing::Test {
protected:
  void SetUp() override {
    auto ui = std::make_unique<RecordingUIServices>();
    // The plain pointer is taken before the move, since SetUIServices takes over ownership. It
    // stays usable until TearDown.
    ui_ = ui.get();
    previousUi_ = SetUIServices(std::move(ui));
  }
  // Putting the former services back ends the recorder's life, so nothing may use ui_ after this.
  void TearDown() override { SetUIServices(std::move(previousUi_)); }
  RecordingUIServices* ui_ = nullptr;
  std::unique_ptr<UIServices> previousUi_;
};

TEST_F(CodeEditorsTest, EscapeOnAModifiedScriptAsksAndFollowsTheAnswer) {
  struct Case {
    int answer;
    bool staysOpen;
    int result;
  };
  // Cancel keeps the form open, so its result is not checked; No closes it with mrCancel and Yes
  // with mrOk.
  for (const Case& c : {Case{mrCancel, true, 0}, Case{mrNo, false, mrCancel}, Case{mrYes, false, mrOk}}) {
    SCOPED_TRACE(c.answer);
    TJsEditorForm form;
    form.SetText("var a = 1;");
    form.show();
    // Visibility is accepted too, for platforms that do not report a window as exposed.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form) || form.isVisible());
    form.Memo()->setFocus();
    form.Memo()->moveCursor(QTextCursor::End);
    // Real key events make the text modified: it becomes "var a = 1;2". Without them Escape would
    // have nothing to ask about.
    QTest::keyClicks(form.Memo(), "2");
    ASSERT_TRUE(form.Modified());
    ui_->Answers.push_back(c.answer);
    // Clearing first lets the count below cover the Escape key alone.
    ui_->Calls.clear();
    QTest::keyClick(form.Memo(), Qt::Key_Escape);
    ASSERT_EQ(ui_->Calls.size(), 1u);
    EXPECT_EQ(ui_->Calls[0].caption, "Confirmation");
    EXPECT_EQ(ui_->Calls[0].message, "Script has been modified.\r\rDo you want to save the changes?");
    EXPECT_EQ(form.isVisible(), c.staysOpen);
    if (!c.staysOpen) {
      EXPECT_EQ(form.result(), c.result);
    }
    form.hide();
  }
}

TEST_F(CodeEditorsTest, SaveOnAnUnchangedTextEndsWithCancel) {
  THighlightEditorForm form;
  form.SetText("select 1");
  form.show();
  form.actFileSave->trigger();
  EXPECT_FALSE(form.isVisible());
  // Although Save was triggered, the result is mrCancel, which tells the caller that there is no
  // new text to take over.
  EXPECT_EQ(form.result(), mrCancel);
  EXPECT_TRUE(ui_->Calls.empty());
}

TEST(CodeSamplesTest, SamplesAreCutAtTheirMarkersAndTitledByTheirFirstStarLine) {
  const std::string file =
      "// header\r\n/**\r\n * \r\n *   Loop  \r\n */\r\nfor (;;) {}\r\n/**/\r\n/**\r\n * "
      "Alert\r\nalert(1);\r\n/**/\r\n/**\r\n"
      " * cut\r\n";
  const std::vector<TCodeSample> samples = ParseCodeSamples(file);
  ASSERT_EQ(samples.size(), 2u);
  EXPECT_EQ(samples[0].Title, "Loop");
  EXPECT_EQ(samples[0].Text, "/**\r\n * \r\n *   Loop  \r\n */\r\nfor (;;) {}");
  EXPECT_EQ(samples[1].Title, "Alert");
}

TEST_F(CodeEditorsTest, AMissingSamplesFileGivesAnEmptyList) {
  TJsEditorForm form;
  form.show();
  // The list may be filled only if the working directory happens to hold the samples file. The
  // prompt must show in both cases.
  EXPECT_TRUE(form.Samples().empty() || QFile::exists("help/CodeSamples.js"));
  EXPECT_EQ(form.CodeSample()->currentText(), TJsEditorForm::kSamplesPrompt);
}

TEST_F(CodeEditorsTest, SyntaxCodesChooseTheRulesAndOnlySqlShowsTheQueryWizard) {
  THighlightEditorForm form;
  form.show();
  // A new form starts with code 1, the XML rules, before SetSyntax is called.
  EXPECT_EQ(form.Syntax(), 1);
  EXPECT_TRUE(form.XmlRules());
  // Several codes share a language, as 5 and 15 do with Html. Codes 0, 4 and 18 give plain text
  // but are still accepted, so Syntax() reports them back.
  const std::pair<int, TCodeLanguage> rules[] = {
      {0, TCodeLanguage::Plain}, {2, TCodeLanguage::Css1},  {3, TCodeLanguage::Css2},       {4, TCodeLanguage::Plain},
      {5, TCodeLanguage::Html},  {6, TCodeLanguage::Sql},   {8, TCodeLanguage::JavaScript}, {15, TCodeLanguage::Html},
      {13, TCodeLanguage::Xml},  {18, TCodeLanguage::Plain}};
  for (const auto& [code, language] : rules) {
    SCOPED_TRACE(code);
    form.SetSyntax(code);
    EXPECT_EQ(form.Syntax(), code);
    // The XML rules are asked first because they are reported apart from Highlighter(). With
    // neither of them in force the text counts as plain.
    const TCodeLanguage now = form.XmlRules()      ? TCodeLanguage::Xml
                              : form.Highlighter() ? form.Highlighter()->Language()
                                                   : TCodeLanguage::Plain;
    EXPECT_EQ(now, language);
    EXPECT_EQ(form.QueryWizardButton()->isVisible(), code == 6);
  }
  form.SetSyntax(6);
  TCodeHighlighter* before = form.Highlighter();
  // Code 20 is outside the accepted 0 to 19 and is ignored as a whole: the code, the highlighter
  // object and the button all stay as 6 left them.
  form.SetSyntax(20);
  EXPECT_EQ(form.Syntax(), 6);
  EXPECT_EQ(form.Highlighter(), before);
  EXPECT_TRUE(form.QueryWizardButton()->isVisible());
  // Going through the codes in order also catches a button that stays visible when 7 follows 6.
  for (int code = 0; code <= 19; ++code) {
    form.SetSyntax(code);
    EXPECT_EQ(form.QueryWizardButton()->isVisible(), code == 6) << code;
  }
}

TEST_F(CodeEditorsTest, SqlRulesColourKeywordsStringsAndComments) {
  THighlightEditorForm form;
  form.SetSyntax(6);
  form.SetText("SELECT name FROM t WHERE a = 'x' -- note");
  const QTextBlock block = form.Memo()->document()->firstBlock();
  // A syntax highlighter puts its colours in the block's layout and leaves the document's own
  // character formats alone, so they are read from there.
  const QList<QTextLayout::FormatRange> formats = block.layout()->formats();
  auto formatAt = [&](int pos) {
    for (const auto& r : formats)
      if (pos >= r.start && pos < r.start + r.length) return r.format;
    // A position that no range covers yields the default format, which is what plain text is
    // compared with below.
    return QTextCharFormat();
  };
  const TCodeHighlighter* h = form.Highlighter();
  // Position 0 is the S of SELECT, 8 lies in "name", 29 is the opening quote of 'x' and 36 is the
  // n of "note" behind the two dashes.
  EXPECT_EQ(formatAt(0), h->Format(TCodeHighlighter::Keyword));
  EXPECT_EQ(formatAt(8), QTextCharFormat());
  EXPECT_EQ(formatAt(29), h->Format(TCodeHighlighter::String));
  EXPECT_EQ(formatAt(36), h->Format(TCodeHighlighter::Comment));
}

TEST_F(CodeEditorsTest, TheStatusBarShowsTheCaretFromOneAndReadOnly) {
  THighlightEditorForm form;
  form.SetText("one\ntwo\nthree and more\n");
  form.show();
  form.Memo()->SetCaretPosition(3, 4);
  EXPECT_EQ(form.PanelText(0), "3: 5");
  EXPECT_EQ(form.PanelText(2), "");
  form.SetReadOnly(true);
  EXPECT_EQ(form.PanelText(2), "Read Only");
  EXPECT_FALSE(form.actEditCut->isEnabled());
  EXPECT_FALSE(form.actSearchReplace->isEnabled());
  // Searching changes no text and stays allowed. Find Next is off for another reason: there has
  // been no search to repeat yet.
  EXPECT_TRUE(form.actSearchFind->isEnabled());
  EXPECT_FALSE(form.actSearchFindNext->isEnabled());
}

TEST_F(CodeEditorsTest, TheCodeEditorTakesItsFontSizeFromMainIni) {
  TempUser user;
  WriteIniInteger("Highlight Editor", "Font.Size", 14);
  THighlightEditorForm form;
  form.show();
  EXPECT_EQ(form.Memo()->font().pointSize(), 14);
  // The script editor keeps its size of 10, so the "Highlight Editor" setting does not reach it.
  TJsEditorForm script;
  script.show();
  EXPECT_EQ(script.Memo()->font().pointSize(), 10);
}

// The find dialog as the user fills it: "All", "Up" or "Down", the checks.
struct DialogAnswer {
  int tab;  // the tab the dialog must open on
  const char* find;
  // Null leaves the dialog's replace field untouched.
  const char* replace;
  // An index into the direction box. In the cases below 0 covers the whole text and 2 goes down
  // from the caret.
  int direction;
  bool caseSensitive, wholeWords, prompt;
};

std::function<int(QDialog&)> Answer(const DialogAnswer& a, bool* seen = nullptr) {
  return [a, seen](QDialog& dialog) {
    // The cast to a reference throws if the editor opens some other dialog, so the test cannot
    // pass by accident.
    auto& form = dynamic_cast<TFindReplaceForm&>(dialog);
    EXPECT_EQ(form.Tab(), a.tab);
    // The code editors search their own text only.
    EXPECT_FALSE(form.Tabset()->Tabs().Items(ftFindInFiles)->Visible());
    // isVisibleTo asks whether the field would show once its form does, so the check holds even
    // while the dialog is not on screen.
    EXPECT_EQ(form.ReplaceMemo()->isVisibleTo(&form), a.tab == ftReplace);
    form.FindMemo()->setText(QString::fromUtf8(a.find));
    if (a.replace) form.ReplaceMemo()->setText(QString::fromUtf8(a.replace));
    form.DirectionBox()->setCurrentIndex(a.direction);
    form.CaseCheck()->setChecked(a.caseSensitive);
    form.WholeWordsCheck()->setChecked(a.wholeWords);
    form.PromptCheck()->setChecked(a.prompt);
    if (seen) *seen = true;
    return static_cast<int>(QDialog::Accepted);
  };
}

TEST_F(CodeEditorsTest, FindUsesTheEditorsFindDialogWithItsOptionsAndFindNextGoesOn) {
  THighlightEditorForm form;
  form.SetText("Abc abcd abc ABC abc");
  form.show();
  bool seen = false;
  form.ExecDialog = Answer({ftFind, "abc", nullptr, 2, true, true, false}, &seen);
  // The caret starts at position 2, inside the first word. The words begin at 0, 4, 9, 13 and 17,
  // and only those at 9 and 17 match in case and as whole words.
  form.Memo()->SetCaretPosition(1, 2);
  form.Find();
  ASSERT_TRUE(seen);
  // Case and whole words pass over "Abc" and "abcd".
  EXPECT_EQ(form.Memo()->textCursor().selectionStart(), 9);
  EXPECT_EQ(form.Memo()->textCursor().selectionEnd(), 12);
  EXPECT_TRUE(form.SearchDone());
  EXPECT_EQ(form.SearchText(), "abc");
  ASSERT_TRUE(form.actSearchFindNext->isEnabled());
  form.FindNext();
  EXPECT_EQ(form.Memo()->textCursor().selectionStart(), 17);
  EXPECT_TRUE(ui_->Calls.empty());
  // No match follows the one at 17. The search does not wrap to the one at 9: the selection stays
  // and one message is recorded.
  form.FindNext();
  EXPECT_EQ(form.Memo()->textCursor().selectionStart(), 17);
  ASSERT_EQ(ui_->Calls.size(), 1u);
  EXPECT_EQ(ui_->Calls[0].message, "Search string 'abc' not found");
}

TEST_F(CodeEditorsTest, ACancelledFindChangesNothing) {
  THighlightEditorForm form;
  form.SetText("abc abc");
  form.show();
  // The dialog is turned down, so no search counts as done and Find Next stays disabled.
  form.ExecDialog = [](QDialog&) { return static_cast<int>(QDialog::Rejected); };
  form.Find();
  EXPECT_FALSE(form.SearchDone());
  EXPECT_FALSE(form.Memo()->textCursor().hasSelection());
  EXPECT_FALSE(form.actSearchFindNext->isEnabled());
}

TEST_F(CodeEditorsTest, ReplaceAsksAboutEveryHitAndFollowsTheAnswers) {
  struct Case {
    const char* name;
    DialogAnswer dialog;
    std::deque<int> answers;
    const char* after;
    int questions;
  };
  // The hits stand at 0, 3, 6 and 9. With yes, no, yes, no each is asked about and the first and
  // third change. After a no, All replaces the remaining three without asking again, so two
  // questions are counted. Cancel is the second question of its run and leaves that hit and all
  // later ones alone. A capital A matches nothing once case counts.
  const Case cases[] = {
      {"yes no yes", {ftReplace, "a", "b", 0, false, false, true}, {mrYes, mrNo, mrYes, mrNo}, "b1 a2 b3 a4", 4},
      {"all after the first", {ftReplace, "a", "b", 0, false, false, true}, {mrNo, mrAll}, "a1 b2 b3 b4", 2},
      {"cancel ends the run", {ftReplace, "a", "b", 0, false, false, true}, {mrYes, mrCancel}, "b1 a2 a3 a4", 2},
      {"no prompt replaces all", {ftReplace, "a", "b", 0, false, false, false}, {}, "b1 b2 b3 b4", 0},
      {"case sensitive", {ftReplace, "A", "b", 0, true, false, false}, {}, "a1 a2 a3 a4", 0},
      {"down from the caret", {ftReplace, "a", "b", 2, false, false, false}, {}, "a1 a2 b3 b4", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    THighlightEditorForm form;
    form.SetText("a1 a2 a3 a4");
    form.show();
    // Column 5 lies behind the second hit. Direction 2 therefore changes only "a3" and "a4", while
    // direction 0 also reaches "a1" before the caret.
    form.Memo()->SetCaretPosition(1, 5);
    form.ExecDialog = Answer(c.dialog);
    ui_->Calls.clear();
    ui_->Answers = c.answers;
    form.Replace();
    EXPECT_EQ(form.GetText(), c.after);
    int questions = 0;
    // Only the replace questions are counted, by caption and text, so other recorded calls do not
    // disturb the number.
    for (const auto& call : ui_->Calls)
      questions +=
          call.caption == "Confirm" && call.message == std::string("Replace this occurence of '") + c.dialog.find + "'";
    EXPECT_EQ(questions, c.questions);
    // The run undoes as the user made it: one step without questions.
    if (c.questions == 0 && std::string(c.after) != "a1 a2 a3 a4") {
      form.actEditUndo->trigger();
      EXPECT_EQ(form.GetText(), "a1 a2 a3 a4");
    }
    form.hide();
  }
}

TEST_F(CodeEditorsTest, AReadOnlyEditorReplacesNothingEvenFromTheReplaceTab) {
  THighlightEditorForm form;
  form.SetText("a1 a2");
  form.SetReadOnly(true);
  form.show();
  EXPECT_FALSE(form.actSearchReplace->isEnabled());
  // The find dialog's replace tab, chosen in the dialog, finds only.
  form.ExecDialog = [](QDialog& dialog) {
    auto& f = dynamic_cast<TFindReplaceForm&>(dialog);
    f.Tabset()->SetSelected(ftReplace);
    f.FindMemo()->setText("a");
    f.ReplaceMemo()->setText("b");
    return static_cast<int>(QDialog::Accepted);
  };
  // The accepted answer carries a replacement text, yet the read-only editor must leave its own
  // text as it was.
  form.Find();
  EXPECT_EQ(form.GetText(), "a1 a2");
}

// --- the XML editor --------------------------------------------------------------

class XmlEditorTest : public CodeEditorsTest {
protected:
  void SetUp() override {
    // The recorder is installed before the form is built, so whatever the form asks from the start
    // is recorded.
    CodeEditorsTest::SetUp();
    form = std::make_unique<TXmlEditorForm>();
    form->show();
  }
  void TearDown() override {
    // The form goes first, while the recorder it may still call exists; the base TearDown then
    // removes that recorder.
    form.reset();
    CodeEditorsTest::TearDown();
  }
  // Counts the beeps since SetUp, as the count is taken over everything recorded in Calls.
  int Beeps() const {
    return static_cast<int>(
        std::count_if(ui_->Calls.begin(), ui_->Calls.end(), [](const auto& c) { return c.kind == "beep"; }));
  }
  std::unique_ptr<TXmlEditorForm> form;
};

TEST_F(XmlEditorTest, TwoTopLevelElementsAreWellFormedAndStayTwoAfterPrettyFormat) {
  // Two top-level elements would not make one XML document, but the editor accepts such a
  // fragment. Formatting indents the child by two spaces, keeps an element that holds only text on
  // one line and adds no common root.
  form->SetText("<a><b/></a>\n<c>text</c>");
  form->ValidateWellFormed();
  EXPECT_EQ(form->MessageText(), "Document is well formed.");
  EXPECT_FALSE(form->MessageIsError());
  EXPECT_TRUE(form->MessagePanel()->isVisible());
  form->FormatXml(false);
  EXPECT_EQ(form->GetText(), "<a>\n  <b/>\n</a>\n<c>text</c>");
  form->ValidateWellFormed();
  EXPECT_EQ(form->MessageText(), "Document is well formed.");
}

TEST_F(XmlEditorTest, AnEmptyTextIsLeftAlone) {
  form->SetText("");
  form->ValidateWellFormed();
  form->SelectCurrentTag();
  // Neither formatting mode may add anything to an empty text, and no message or beep may come up.
  form->FormatXml(false);
  form->FormatXml(true);
  EXPECT_EQ(form->GetText(), "");
  EXPECT_TRUE(form->MessageText().isEmpty());
  EXPECT_FALSE(form->MessagePanel()->isVisible());
  EXPECT_EQ(Beeps(), 0);
}

TEST_F(XmlEditorTest, AnUnclosedElementIsReportedAtItsOwnLine) {
  form->SetText("<a>\n  <b>x</b>\n  <c>\n</a>");
  form->ValidateWellFormed();
  EXPECT_TRUE(form->MessageIsError());
  EXPECT_EQ(Beeps(), 1);
  EXPECT_NE(form->MessageText().indexOf("Line 4"), -1) << form->MessageText().toStdString();
  EXPECT_NE(form->MessageText().indexOf("Position"), -1);
  // The end tag on line 4 is where the parser finds c unclosed.
  EXPECT_EQ(form->Memo()->CaretLine(), 4);
  const std::string before = form->GetText();
  // Formatting needs a text that parses. When it does not, the text stays exactly as it was and
  // the error remains shown.
  form->FormatXml(false);
  EXPECT_EQ(form->GetText(), before);
  EXPECT_TRUE(form->MessageIsError());
}

TEST_F(XmlEditorTest, AnErrorOnLineThreeMovesTheCaretThere) {
  form->SetText("<a>\n<b>\n<c x=1/>\n</b></a>");
  form->ValidateWellFormed();
  EXPECT_TRUE(form->MessageIsError());
  EXPECT_EQ(form->Memo()->CaretLine(), 3);
  EXPECT_NE(form->MessageText().indexOf("Line 3"), -1) << form->MessageText().toStdString();
}

TEST_F(XmlEditorTest, ADeclarationStaysFirstAndErrorsKeepTheirLines) {
  form->SetText("<?xml version=\"1.0\"?>\n<a>\n<b x=1/>\n</a>");
  form->ValidateWellFormed();
  EXPECT_TRUE(form->MessageIsError());
  EXPECT_EQ(form->Memo()->CaretLine(), 3);
  form->SetText("<?xml version=\"1.0\"?>\n<a><b/></a>");
  form->FormatXml(false);
  EXPECT_EQ(form->GetText(), "<?xml version=\"1.0\"?>\n<a>\n  <b/>\n</a>");
  // After formatting, the third line is "  <b/>", and column 3 lies just behind its opening
  // bracket.
  form->Memo()->SetCaretPosition(3, 3);
  form->SelectCurrentTag();
  EXPECT_EQ(form->Memo()->textCursor().selectedText(), "<b/>");
}

TEST_F(XmlEditorTest, SelectCurrentTagSelectsTheInnermostElement) {
  form->SetText("<a>\n  <b><c>x</c></b>\n</a>");
  // Columns count from zero: in "  <b><c>x</c></b>" the tag of b starts at 2 and that of c at 5,
  // so 6 is inside c and 3 still inside b.
  form->Memo()->SetCaretPosition(2, 6);  // inside <c>
  form->SelectCurrentTag();
  EXPECT_EQ(form->Memo()->textCursor().selectedText(), "<c>x</c>");
  form->Memo()->SetCaretPosition(2, 3);  // inside <b>'s start tag
  form->SelectCurrentTag();
  EXPECT_EQ(form->Memo()->textCursor().selectedText(), "<b><c>x</c></b>");
}

TEST_F(XmlEditorTest, TypingTheClosingBracketAddsTheEndTag) {
  struct Case {
    const char* before;
    const char* text;
    int caret;
  };
  // "<abc" gets its end tag, with the caret left between the tags at 5. In the second case the
  // bracket inside the quotes does not end the tag, so the typed one does and the caret is at 11.
  // An end tag and a self-closing tag get nothing added.
  for (const Case& c : {Case{"<abc", "<abc></abc>", 5}, Case{"<a x=\"1>2\"", "<a x=\"1>2\"></a>", 11},
                        Case{"<abc></abc", "<abc></abc>", 11}, Case{"<abc/", "<abc/>", 6}}) {
    SCOPED_TRACE(c.before);
    form->SetText(c.before);
    form->Memo()->setFocus();
    form->Memo()->moveCursor(QTextCursor::End);
    QTest::keyClick(form->Memo(), '>');
    EXPECT_EQ(form->GetText(), c.text);
    EXPECT_EQ(form->Memo()->textCursor().position(), c.caret);
  }
}

TEST_F(XmlEditorTest, ReadOnlyKeepsOnlyTheCommandsThatChangeNothing) {
  form->SetText("<a/>");
  form->SetReadOnly(true);
  for (QAction* a : {form->actXMLCloseTag, form->actFormatIncreaseIndent, form->actFormatDecreaseIndent,
                     form->actXMLPrettyFormat, form->actXMLNormalizeData})
    EXPECT_FALSE(a->isEnabled()) << a->objectName().toStdString();
  for (QAction* a : {form->actXMLValidateWellForm, form->actXMLSelectTag, form->actSearchGotoLine})
    EXPECT_TRUE(a->isEnabled()) << a->objectName().toStdString();
  // The XML editor shows this in panel 3, where the code editor uses panel 2.
  EXPECT_EQ(form->PanelText(3), "Read Only");
  EXPECT_EQ(form->Memo()->GutterColor(), clWindow);
  EXPECT_TRUE(form->Memo()->GutterGradient());
  // Read-only is not a one-way switch: turning it off gives the commands back.
  form->SetReadOnly(false);
  EXPECT_TRUE(form->actXMLPrettyFormat->isEnabled());
}

// The gutter runs from the button face at its top to the button shadow at
// its bottom, with a shadow line at its right edge, also after the numbers
// were hidden and shown again.
TEST_F(XmlEditorTest, TheGutterIsAVerticalGradientWithAShadowLine) {
  form->SetText("<a/>");
  form->resize(500, 400);
  QApplication::processEvents();
  for (int round = 0; round < 2; ++round) {
    SCOPED_TRACE(round);
    QWidget* gutter = form->Memo()->Gutter();
    ASSERT_TRUE(gutter->isVisible());
    // The height keeps the two ends of the gradient well apart, so that the top and bottom samples
    // are worth comparing.
    ASSERT_GT(gutter->height(), 100);
    const QImage shot = gutter->grab().toImage();
    const QColor face = ColorToQColor(clBtnFace), shadow = ColorToQColor(clBtnShadow);
    // Away from the numbers, which are drawn at the top right.
    const QColor top = shot.pixelColor(1, 0), bottom = shot.pixelColor(1, shot.height() - 1);
    // A small difference is allowed because the first and last pixel rows need not have exactly
    // the end colours of the gradient. The shadow line below must match exactly.
    EXPECT_LE(std::abs(top.red() - face.red()) + std::abs(top.green() - face.green()), 8) << top.name().toStdString();
    EXPECT_LE(std::abs(bottom.red() - shadow.red()) + std::abs(bottom.green() - shadow.green()), 8)
        << bottom.name().toStdString();
    EXPECT_EQ(shot.pixelColor(shot.width() - 1, shot.height() / 2).rgb(), shadow.rgb());
    // Triggered twice, the action hides the gutter and shows it again, so the second round checks
    // the restored one.
    form->actViewGutter->trigger();
    form->actViewGutter->trigger();
    QApplication::processEvents();
  }
}

TEST_F(XmlEditorTest, IndentShiftsTheSelectedLines) {
  form->SetText("<a>\n<b/>\n</a>");
  QTextCursor c(form->Memo()->document());
  // Positions 4 to 8 span "<b/>" without its line break, so only the second line shifts.
  // DecreaseIndent follows with no new selection and takes the two spaces off again.
  c.setPosition(4);
  c.setPosition(8, QTextCursor::KeepAnchor);
  form->Memo()->setTextCursor(c);
  form->IncreaseIndent();
  EXPECT_EQ(form->GetText(), "<a>\n  <b/>\n</a>");
  form->DecreaseIndent();
  EXPECT_EQ(form->GetText(), "<a>\n<b/>\n</a>");
}

TEST(ImportDecodingTest, TheMarksAndTheUtf8TestChooseTheDecoding) {
  const std::string text = "<a>caf\xC3\xA9</a>";
  EXPECT_EQ(DecodeImportedBytes(text), text);
  EXPECT_EQ(DecodeImportedBytes("<a>plain</a>"), "<a>plain</a>");
  EXPECT_EQ(DecodeImportedBytes("\xEF\xBB\xBF<a/>"), "<a/>");
  // A lone E9 byte followed by "<" is not valid UTF-8, so the text is read as ANSI and the byte
  // becomes the same letter as in the UTF-8 text.
  EXPECT_EQ(DecodeImportedBytes("<a>caf\xE9</a>"), text);
  // The length is given because the bytes contain zeros; without it the string would end at the
  // first one.
  const std::string le("\xFF\xFE<\0a\0>\0\xE9\0", 10);
  const std::string be("\xFE\xFF\0<\0a\0>\0\xE9", 10);
  EXPECT_EQ(DecodeImportedBytes(le), "<a>\xC3\xA9");
  EXPECT_EQ(DecodeImportedBytes(be), DecodeImportedBytes(le));
  // A sequence cut at byte 1000 is finished from the bytes after it.
  const std::string cut = std::string(999, 'a') + "\xC3\xA9" + "b";
  EXPECT_EQ(DecodeImportedBytes(cut), cut);
}

TEST_F(XmlEditorTest, ImportReadsTheFileAndExportWritesTheLines) {
  TempUser user;
  const std::string in = user.Studio("in.xml");
  {
    // The file is closed at the end of this block, so its bytes are on disk before Import reads
    // them. They are "<a/>" in big-endian UTF-16 with its mark.
    QFile f(user.Native("in.xml"));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(QByteArray("\xFE\xFF\0<\0a\0/\0>", 10));
  }
  // The hook takes the place of the file dialog: it fills in the name and returns true, as if the
  // user had chosen a file.
  form->OnChooseImportFile = [&](std::string& name) {
    name = in;
    return true;
  };
  form->Import();
  EXPECT_EQ(form->GetText(), "<a/>");
  form->SetText("<a>\n</a>");
  form->OnChooseExportFile = [&](std::string& name) {
    name = user.Studio("out");
    return true;
  };
  form->Export();
  // The chosen name "out" had no extension, so ".xml" was added. The lines are written with CR LF
  // between them and none after the last.
  QFile out(user.Native("out.xml"));
  ASSERT_TRUE(out.open(QIODevice::ReadOnly));
  EXPECT_EQ(out.readAll(), QByteArray("<a>\r\n</a>"));
}

TEST_F(XmlEditorTest, ImportAndExportDialogsOfferTheEncodingsAndExportAsksBeforeReplacing) {
  TempUser user;
  struct Seen {
    QString title, label, suffix;
    QStringList encodings;
    bool confirms = false, saves = false, mustExist = false;
  } seen;
  // The hook notes how the dialog was set up and turns it down, so ChooseXmlFile returns false and
  // no file is touched. The former hook is kept to be put back.
  const TFileDialogExec previous = SetFileDialogExec([&](QFileDialog& d) {
    seen.title = d.windowTitle();
    seen.suffix = d.defaultSuffix();
    seen.confirms = !d.testOption(QFileDialog::DontConfirmOverwrite);
    seen.saves = d.acceptMode() == QFileDialog::AcceptSave;
    seen.mustExist = d.fileMode() == QFileDialog::ExistingFile;
    if (auto* l = d.findChild<QLabel*>("ComboLabel")) seen.label = l->text();
    // The record is shared by both rounds; without clearing, the second would hold ten encodings
    // instead of five.
    seen.encodings.clear();
    if (auto* c = d.findChild<QComboBox*>("ItemsCombo"))
      for (int i = 0; i < c->count(); ++i) seen.encodings << c->itemText(i);
    return int(QDialog::Rejected);
  });
  const QStringList encodings = {"ANSI", "Utf-8", "Utf-8 without BOM", "Unicode", "Unicode big endian"};
  // Import takes an existing file; Export saves, asks before replacing one and adds ".xml".
  const struct {
    bool exporting;
    const char* title;
    bool saves, mustExist, confirms;
    const char* suffix;
  } dialogs[] = {{false, "Import...", false, true, false, ""}, {true, "Export...", true, false, true, "xml"}};
  for (const auto& c : dialogs) {
    std::string name;
    EXPECT_FALSE(ChooseXmlFile(c.exporting, form.get(), name));
    EXPECT_EQ(seen.title, c.title);
    EXPECT_EQ(seen.label, "&Encoding:");
    EXPECT_EQ(seen.encodings, encodings);
    EXPECT_EQ(seen.saves, c.saves) << c.title;
    EXPECT_EQ(seen.mustExist, c.mustExist) << c.title;
    // The question before overwriting matters only when saving, so it is not compared for Import.
    if (c.saves) {
      EXPECT_EQ(seen.confirms, c.confirms) << c.title;
    }
    EXPECT_EQ(seen.suffix, c.suffix) << c.title;
  }
  // The hook refers to the local record, so it must not stay installed after this test.
  SetFileDialogExec(previous);
}

TEST_F(XmlEditorTest, NewOnAModifiedTextAsksAndNoKeepsIt) {
  form->SetText("<a/>");
  form->Memo()->setFocus();
  QTest::keyClicks(form->Memo(), "x");
  ui_->Answers.push_back(mrNo);
  form->actFileNew->trigger();
  // The typed letter stands in front, as the caret is at the start after SetText. No keeps the
  // modified text; Yes below empties it.
  EXPECT_EQ(form->GetText(), "x<a/>");
  ASSERT_FALSE(ui_->Calls.empty());
  EXPECT_EQ(ui_->Calls.back().caption, "Code Editor");
  EXPECT_EQ(ui_->Calls.back().message, "Code has been modified. Do you want to continue?");
  ui_->Answers.push_back(mrYes);
  form->actFileNew->trigger();
  EXPECT_EQ(form->GetText(), "");
}

// The params editor's button cell edits the row's value in a new XML
// editor; OK takes the edited text, Escape leaves the row alone.
TEST_F(CodeEditorsTest, TheParamsButtonEditsTheValueInTheXmlEditor) {
  RegisterXmlEditor();
  TParamsEditorForm params;
  params.LoadValue("<param name=\"a\">&lt;b/&gt;</param>");
  // The escaped brackets are decoded on loading, so the cell holds the markup itself.
  ASSERT_EQ(params.Grid()->Cell(0, 1), "<b/>");
  std::string shownTitle, shownText;
  bool editable = false;
  auto editThen = [&](bool ok) {
    // EditRowValue blocks in a modal dialog, so the timer is set first and fires inside that
    // dialog's event loop. ok is captured by value because editThen has returned by then.
    QTimer::singleShot(0, [&, ok] {
      auto* form = qobject_cast<TXmlEditorForm*>(QApplication::activeModalWidget());
      ASSERT_NE(form, nullptr);
      shownTitle = form->windowTitle().toStdString();
      shownText = form->GetText();
      editable = !form->ReadOnly();
      form->Memo()->moveCursor(QTextCursor::End);
      form->Memo()->insertPlainText("<c/>");
      if (ok)
        form->actFileSave->trigger();
      else
        form->done(mrCancel);
    });
  };
  // The No is queued for the question about modified text, so the cancelled round drops its
  // "<c/>".
  ui_->Answers.push_back(mrNo);
  editThen(false);
  params.EditRowValue(0);
  EXPECT_EQ(params.Grid()->Cell(0, 1), "<b/>");
  editThen(true);
  params.EditRowValue(0);
  EXPECT_EQ(shownTitle, "Code editor");
  // The second round starts from "<b/>" again, which shows that nothing of the cancelled edit was
  // kept; saving then gives "<b/><c/>".
  EXPECT_EQ(shownText, "<b/>");
  EXPECT_TRUE(editable);
  EXPECT_EQ(params.Grid()->Cell(0, 1), "<b/><c/>");
  // The registered editor is static and would outlast this test, so it is taken out again.
  TParamsEditorForm::SetValueEditor(nullptr);
}

// Pictures to look at (run under xvfb-run with QX_SHOTS_DIR set).
TEST_F(CodeEditorsTest, PictureOfTheSqlCodeEditor) {
  THighlightEditorForm form;
  form.SetSyntax(6);
  form.SetText(
      "-- the open orders of a customer\nSELECT o.id, o.placed, SUM(l.qty * l.price) AS total\nFROM orders o\n"
      "  INNER JOIN lines l ON l.order_id = o.id\nWHERE o.customer = 'C042' AND o.state <> 2\n"
      "GROUP BY o.id, o.placed\nORDER BY o.placed DESC");
  form.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
  form.Memo()->SetCaretPosition(3, 4);
  const QImage image = form.grab().toImage();
  ASSERT_FALSE(image.isNull());
  // The directory must already exist, since saving an image does not create it.
  if (const QByteArray dir = qgetenv("QX_SHOTS_DIR"); !dir.isEmpty()) {
    EXPECT_TRUE(image.save(QString::fromUtf8(dir) + "/codeeditor-sql.png"));
  }
  form.hide();
}

TEST_F(XmlEditorTest, PictureOfAParseError) {
  form->SetText("<page>\n  <title>Shop</title>\n  <list>\n    <item id=\"1\"/>\n</page>");
  form->ValidateWellFormed();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(form.get()));
  const QImage image = form->grab().toImage();
  ASSERT_FALSE(image.isNull());
  if (const QByteArray dir = qgetenv("QX_SHOTS_DIR"); !dir.isEmpty()) {
    EXPECT_TRUE(image.save(QString::fromUtf8(dir) + "/xmleditor-error.png"));
  }
}

}  // namespace
}  // namespace qx::test
