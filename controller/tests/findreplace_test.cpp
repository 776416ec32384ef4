// Find and replace in the text elements of a page window in live editing: the
// edit-box search rules, the replacement question, stepping on to the next
// element, rich text, the conditions under which nothing is searched, and a
// long Replace All.
#include <QApplication>
#include <QDialog>
#include <QFile>
#include <QLineEdit>
#include <QAbstractButton>
#include <QTest>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextTable>
#include <QTimer>
#include <functional>

#include "controller/tests/bindingfixture.h"
#include "designer/finddialogs.h"
#include "elements/designholder.h"
#include "elements/elementcontrols.h"
#include "foundation/gui/messagedlg.h"
#include "elements/richtext.h"

namespace qx::test {
namespace {

// Drives a page window's search with the designer switched off and checks its effect on real edit
// controls. A test stores the search text and options in the window through Search or Replacing,
// then Again runs the search with them. What happened is read from the counters found and
// replaced, from the selection, caret and focus of the controls, and from the messages the
// recorder kept. The boolean result alone does not mean a hit: it is also true where nothing could
// be searched.
class FindReplaceTest : public BindingTest {
protected:
  void SetUp() override {
    BindingTest::SetUp();
    OpenProject(Work("bind/bind.qxpr"));
    page = Page("Site1", "fixture");
    ASSERT_NE(page, nullptr);
    window = Show(page);
    ASSERT_TRUE(window->IsPageLoaded());
    // Design mode has to go off first: a search in design mode finds nothing, as a later test
    // checks.
    window->SetDesignerActive(false);
    ASSERT_FALSE(window->IsDesignMode());
    name = qobject_cast<QLineEdit*>(Control("Name"));
    loose = qobject_cast<QLineEdit*>(Control("Loose"));
    notes = qobject_cast<TECustomRichViewEdit*>(Control("Notes"));
    ASSERT_TRUE(name && loose && notes);
    // Drops whatever was recorded while the project and page opened, so that a test sees its own
    // messages.
    Recorder().Calls.clear();
  }

  QWidget* Control(const std::string& n) { return ElementControlWidget(Find(page, n)); }
  void Focus(QWidget* w) {
    w->setFocus();
    QApplication::processEvents();
  }
  // A search with the stored text and options, as Find next makes it.
  bool Again(bool replaceMode = false) {
    // The empty strings leave text and replacement to what the window has stored. The call adds to
    // found and replaced, so a test with several runs sets them back itself. The sixth argument is
    // true here; the replace-dialog test passes false there and gets the dialog first.
    return window->FindReplaceText("", "", replaced, found, window->SearchOptions().StepToNext, true, false, false,
                                   replaceMode);
  }
  // Sets direction, whole words and case on each call, so a value from an earlier search does not
  // linger. StepToNext and the replacement options stay as they were; a test that needs stepping
  // sets it afterwards.
  void Search(const std::string& text, bool up = false, bool wholeWords = false, bool matchCase = false) {
    window->SetLastSearchText(text);
    auto& o = window->SearchOptions();
    o.SearchUp = up;
    o.WholeWords = wholeWords;
    o.MatchCase = matchCase;
  }
  // Starts with Search, whose defaults make the run go down and match parts of words in either
  // case. With step left at false the run stays in the focused element.
  void Replacing(const std::string& search, const std::string& with, bool prompt, bool all, bool step = false) {
    Search(search);
    auto& o = window->SearchOptions();
    o.Replacement = with;
    o.Prompt = prompt;
    o.ReplaceAll = all;
    o.StepToNext = step;
  }
  // Runs Act on the next modal dialog once it is up (the search processes pending events first).
  static void WhenModal(std::function<void(QWidget*)> act) {
    // Must be called before the search, because a modal dialog blocks the caller until it closes;
    // the timer then fires within the dialog's own event loop. Locals that act captured by
    // reference have to live until the dialog is done.
    auto* timer = new QTimer(qApp);
    QObject::connect(timer, &QTimer::timeout, [timer, act] {
      if (QWidget* modal = QApplication::activeModalWidget()) {
        // Stopped before act runs, since act may process events itself and a further tick would
        // run it twice. The timer is the sender of the signal being handled, hence deleteLater
        // instead of delete.
        timer->stop();
        timer->deleteLater();
        act(modal);
      }
    });
    timer->start(10);
  }
  int Questions() const {
    int n = 0;
    for (const auto& c : Recorder().Calls)
      if (c.kind == "message" && c.caption == "Confirm") ++n;
    return n;
  }

  TVPage* page = nullptr;
  TPageForm* window = nullptr;
  QLineEdit* name = nullptr;
  QLineEdit* loose = nullptr;
  TECustomRichViewEdit* notes = nullptr;
  int found = 0;
  int replaced = 0;
};

TEST_F(FindReplaceTest, SuccessiveSearchesInAnEditBox) {
  // An upward hit has its anchor behind the caret: {7, 4} selects 4 to 7 with the caret at 4. In
  // the row with the caret inside "alphabet" the whole-word hit starts at 0, before the caret.
  struct Hit {
    int anchor, caret;
  };
  const struct {
    const char* what;
    const char* text;
    int caret;
    const char* search;
    bool up, wholeWords, matchCase;
    std::vector<Hit> hits;  // then nothing more is found
  } cases[] = {
      {"up from the end", "abc abc", 7, "abc", true, false, false, {{7, 4}, {3, 0}}},
      {"down from the start", "abc abc", 0, "abc", false, false, false, {{0, 3}, {4, 7}}},
      {"whole words, caret inside the word", "alphabet soup", 3, "alphabet", false, true, false, {{0, 8}}},
      {"whole words skip a longer word", "alphabets alphabet", 0, "alphabet", false, true, false, {{10, 18}}},
      {"match case", "Abc abc", 0, "abc", false, false, true, {{4, 7}}},
      {"any case", "Abc abc", 0, "abc", false, false, false, {{0, 3}, {4, 7}}},
      {"not at all", "xyz", 0, "abc", false, false, false, {}},
  };
  for (const auto& c : cases) {
    name->setText(QString::fromUtf8(c.text));
    Focus(name);
    // Comes after setText, which moves the caret to the end.
    name->setCursorPosition(c.caret);
    Search(c.search, c.up, c.wholeWords, c.matchCase);
    found = 0;
    for (const Hit& h : c.hits) {
      ASSERT_TRUE(Again()) << c.what;
      const int start = std::min(h.anchor, h.caret);
      EXPECT_EQ(name->selectionStart(), start) << c.what;
      EXPECT_EQ(name->selectedText().size(), std::abs(h.anchor - h.caret)) << c.what;
      EXPECT_EQ(name->cursorPosition(), h.caret) << c.what;
    }
    // After the last hit a further search fails and does not wrap round; found keeps the number of
    // hits.
    EXPECT_FALSE(Again()) << c.what;
    EXPECT_EQ(found, static_cast<int>(c.hits.size())) << c.what;
  }
}

TEST_F(FindReplaceTest, TheReplacementQuestionAllAndCancel) {
  const struct {
    const char* what;
    std::vector<int> answers;
    int questions, found, replaced;
    bool aborted;
    const char* text;
  } cases[] = {
      {"All at the first question", {mrAll}, 1, 4, 4, false, "b b b b"},
      {"Cancel at the third", {mrYes, mrYes, mrCancel}, 3, 3, 2, true, "b b a a"},
      {"No to one", {mrYes, mrNo, mrYes, mrYes}, 4, 4, 3, false, "b a b b"},
  };
  for (const auto& c : cases) {
    name->setText("a a a a");
    Focus(name);
    name->setCursorPosition(0);
    Replacing("a", "b", true, true);
    Recorder().Calls.clear();
    // Answers are used up in order, one per question. In the Cancel row two hits become "b" and
    // the third is found but left, giving found 3, replaced 2 and "b b a a".
    Recorder().Answers.assign(c.answers.begin(), c.answers.end());
    found = replaced = 0;
    const bool result = Again(true);
    EXPECT_EQ(result, c.aborted) << c.what;
    EXPECT_EQ(window->SearchAborted(), c.aborted) << c.what;
    EXPECT_EQ(Questions(), c.questions) << c.what;
    EXPECT_EQ(found, c.found) << c.what;
    EXPECT_EQ(replaced, c.replaced) << c.what;
    EXPECT_EQ(name->text(), c.text) << c.what;
  }
  // The question's text, and All and Cancel only with replace all.
  ASSERT_FALSE(Recorder().Calls.empty());
  // Calls was cleared for each row, so the first entry is the first question of the last row.
  EXPECT_EQ(Recorder().Calls.front().message, "Replace this occurence of \"a\"?");
  EXPECT_EQ(Recorder().Calls.front().buttons, mbYesNo | MsgButton(mbCancel) | MsgButton(mbAll));
  name->setText("a a");
  name->setCursorPosition(0);
  Replacing("a", "b", true, false);
  Recorder().Calls.clear();
  Again(true);
  ASSERT_FALSE(Recorder().Calls.empty());
  EXPECT_EQ(Recorder().Calls.front().buttons, mbYesNo);
}

TEST_F(FindReplaceTest, StepsOnToTheNextTextElementInTabOrder) {
  // Tab order on the page: Name (in Box), Notes, Loose, Broken.
  name->setText("nothing here");
  loose->setText("a target");
  Focus(name);
  name->setCursorPosition(0);
  Search("target");
  window->SearchOptions().StepToNext = true;
  EXPECT_TRUE(Again());
  EXPECT_EQ(window->focusWidget(), loose);
  EXPECT_EQ(loose->selectedText(), "target");
  EXPECT_EQ(loose->selectionStart(), 2);
  EXPECT_EQ(found, 1);
  // Without the option the search stays in its element.
  Focus(name);
  // Loose still holds "target", so a false result here is due to the option.
  window->SearchOptions().StepToNext = false;
  EXPECT_FALSE(Again());
  EXPECT_EQ(window->focusWidget(), name);
}

TEST_F(FindReplaceTest, SearchingUpStepsToThePreviousElementFromItsEnd) {
  notes->setReadOnly(false);
  notes->setPlainText("Hello and Hello");
  loose->setText("nothing");
  Focus(loose);
  loose->setCursorPosition(0);
  Search("Hello", true);
  window->SearchOptions().StepToNext = true;
  EXPECT_TRUE(Again());
  EXPECT_EQ(window->focusWidget(), notes);
  // From the end backwards: the second one.
  EXPECT_EQ(notes->textCursor().selectedText(), "Hello");
  // The two words start at 0 and 10; 10 shows that the search entered Notes at its end.
  EXPECT_EQ(notes->textCursor().selectionStart(), 10);
}

TEST_F(FindReplaceTest, AWordInARichTextTableCellIsFoundAndScrolledIntoView) {
  // The small window leaves part of the page out of view, and the scroll bar is put at 0, so a
  // value above 0 later proves that the search scrolled.
  window->resize(300, 200);
  QApplication::processEvents();
  QScrollBar* v = window->PageScrlBox()->verticalScrollBar();
  v->setValue(0);
  notes->setReadOnly(false);
  QTextCursor c(notes->document());
  c.movePosition(QTextCursor::End);
  QTextTable* table = c.insertTable(2, 2);
  table->cellAt(1, 1).firstCursorPosition().insertText("inside a cell");
  c = QTextCursor(notes->document());
  notes->setTextCursor(c);
  Focus(notes);
  Search("cell");
  EXPECT_TRUE(Again());
  EXPECT_EQ(notes->textCursor().selectedText(), "cell");
  EXPECT_EQ(notes->document()->findBlock(notes->textCursor().position()).text(), "inside a cell");
  EXPECT_GT(v->value(), 0);
  const QRect shown = window->PageScrlBox()->viewport()->rect();
  EXPECT_TRUE(shown.intersects(QRect(notes->mapTo(window->PageScrlBox()->viewport(), QPoint(0, 0)), notes->size())));
}

TEST_F(FindReplaceTest, ReplacingInRichTextKeepsTheFormattingOfTheRest) {
  notes->setReadOnly(false);
  notes->clear();
  QTextCursor c(notes->document());
  c.insertText("one word ");
  QTextCharFormat bold;
  bold.setFontWeight(QFont::Bold);
  c.insertText("two", bold);
  notes->setTextCursor(QTextCursor(notes->document()));
  Focus(notes);
  Replacing("word", "term", false, false);
  // False although one hit was replaced, so the counters tell the outcome.
  EXPECT_FALSE(Again(true));
  EXPECT_EQ(notes->toPlainText(), "one term two");
  EXPECT_EQ(found, 1);
  EXPECT_EQ(replaced, 1);
  QTextCursor at(notes->document());
  // charFormat describes the character before the cursor. In "one term two" position 11 is after
  // the "w" of "two" and 6 after the "e" of "term".
  at.setPosition(11);  // inside "two"
  EXPECT_EQ(at.charFormat().fontWeight(), QFont::Bold);
  at.setPosition(6);  // inside "term"
  EXPECT_NE(at.charFormat().fontWeight(), QFont::Bold);
}

TEST_F(FindReplaceTest, NothingIsSearchedWhereThePageCannotBeSearched) {
  name->setText("abc");
  Focus(name);
  name->setCursorPosition(0);
  Search("abc");
  const TOMNodeState before = page->GetState();
  // reset has to undo its own condition, or the next row would be blocked by the one before.
  const struct {
    const char* what;
    std::function<void()> set, reset;
  } cases[] = {
      {"design mode", [&] { window->SetDesignerActive(true); }, [&] { window->SetDesignerActive(false); }},
      {"busy", [&] { window->SetPasting(true); }, [&] { window->SetPasting(false); }},
      {"page state", [&] { page->SetState(before | 0x1000); }, [&] { page->SetState(before); }},
  };
  for (const auto& c : cases) {
    c.set();
    found = 0;
    Recorder().Calls.clear();
    EXPECT_TRUE(Again()) << c.what;
    EXPECT_EQ(found, 0) << c.what;
    EXPECT_TRUE(Recorder().Calls.empty()) << c.what;
    c.reset();
  }
  // The stored search is unchanged and now succeeds, so it was the conditions that held it back.
  Focus(name);
  EXPECT_TRUE(Again());
  EXPECT_EQ(found, 1);
}

TEST_F(FindReplaceTest, ALockedPageIsNotSearched) {
  // A page whose file says it is locked.
  QFile file(user.Native("work/bind/Site1/fixture.qxpa"));
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  QByteArray text = file.readAll();
  file.close();
  // Matches a page tag without attributes; with another form nothing would be replaced and the
  // IsLocked check below would fail.
  text.replace("<page>", "<page locked=\"true\">");
  ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
  file.write(text);
  file.close();
  ASSERT_TRUE(window->LoadPage(page));
  // Design mode blocks a search too, so it is switched off again to leave the lock as the cause.
  window->SetDesignerActive(false);
  ASSERT_TRUE(window->IsLocked());
  // Looked up again, since name was taken before the page was reloaded.
  auto* box = qobject_cast<QLineEdit*>(Control("Name"));
  ASSERT_NE(box, nullptr);
  box->setText("abc");
  Focus(box);
  box->setCursorPosition(0);
  Search("abc");
  found = 0;
  EXPECT_TRUE(Again());
  EXPECT_EQ(found, 0);
  EXPECT_FALSE(box->hasSelectedText());
  EXPECT_TRUE(Recorder().Calls.empty());
}

// The real question, as the user gets it: the hit it asks about stays selected and drawn in
// the edit box underneath while the question has the focus.
TEST_F(FindReplaceTest, TheHitStaysSelectedUnderTheReplacementQuestion) {
  SetUIServices(std::make_unique<QtUIServices>());
  // Puts the recording services back on any way out, because the other tests read the recorder.
  struct RestoreRecorder {
    ~RestoreRecorder() { SetUIServices(std::make_unique<RecordingUIServices>()); }
  } restore;
  name->setText("one word, two word");
  Focus(name);
  name->setCursorPosition(0);
  Replacing("word", "term", true, true);
  QString selectedMeanwhile;
  bool focusLeft = false;
  WhenModal([&](QWidget* question) {
    focusLeft = !name->hasFocus();
    selectedMeanwhile = name->selectedText();
    if (const QByteArray dir = qgetenv("QX_SHOT_DIR"); !dir.isEmpty()) {
      QTest::qWait(300);
      window->window()->grab().save(QString::fromUtf8(dir) + "/find-question-page.png");
      question->grab().save(QString::fromUtf8(dir) + "/find-question.png");
    }
    // "All": the rest goes without asking.
    if (auto* all = question->findChild<QAbstractButton*>("All")) QTest::mouseClick(all, Qt::LeftButton);
  });
  found = replaced = 0;
  EXPECT_FALSE(Again(true));
  EXPECT_TRUE(focusLeft);
  EXPECT_EQ(selectedMeanwhile, "word");
  EXPECT_EQ(found, 2);
  EXPECT_EQ(replaced, 2);
  EXPECT_EQ(name->text(), "one term, two term");
}

TEST_F(FindReplaceTest, FindNextBeforeAnySearchOpensTheFindDialog) {
  Focus(name);
  window->SetLastSearchText("");
  bool opened = false;
  WhenModal([&](QWidget* modal) {
    opened = modal == FindDialogForm();
    // The dialog has to be closed here or Again would not return.
    static_cast<QDialog*>(modal)->reject();
  });
  EXPECT_TRUE(Again());
  EXPECT_TRUE(opened);
  EXPECT_EQ(found, 0);
}

TEST_F(FindReplaceTest, TheReplaceDialogReplacesDownwardWhateverTheLastFindUsed) {
  name->setText("a a a");
  Focus(name);
  name->setCursorPosition(0);
  Search("a", true);  // the last find ran up
  WhenModal([](QWidget*) {
    TReplaceDialogForm* d = ReplaceDialogForm();
    d->FindEdit()->setText("a");
    d->ReplaceEdit()->setText("b");
    d->ReplaceAllButtonClick();
  });
  // The caret is at 0, where an upward search would have nothing before it, so "b b b" shows that
  // the run went down.
  window->FindReplaceText("", "", replaced, found, true, false, false, false, true);
  EXPECT_FALSE(window->SearchOptions().SearchUp);
  EXPECT_TRUE(window->SearchOptions().ReplaceAll);
  EXPECT_EQ(name->text(), "b b b");
  EXPECT_EQ(replaced, 3);
}

TEST_F(FindReplaceTest, ReplaceAllOfTenThousandHitsInATextArea) {
  TBaseElement* area = page->Children().AddElement("Area", 20);
  ASSERT_NE(area, nullptr);
  area->SetRect(10, 600, 300, 100);
  // SetRect changes the element; this call carries the rectangle over to its control.
  ApplyElementRectToControl(ElementControlWidget(area));
  auto* memo = qobject_cast<QPlainTextEdit*>(ElementControlWidget(area));
  ASSERT_NE(memo, nullptr);
  memo->setPlainText(QString("word ").repeated(10000));
  Focus(memo);
  memo->moveCursor(QTextCursor::Start);
  // "term" does not contain "word", so a replaced hit cannot be found again and both counters must
  // end at exactly 10000.
  Replacing("word", "term", false, true);
  EXPECT_FALSE(Again(true));
  EXPECT_EQ(found, 10000);
  EXPECT_EQ(replaced, 10000);
  EXPECT_EQ(memo->toPlainText(), QString("term ").repeated(10000));
}

}  // namespace
}  // namespace qx::test
