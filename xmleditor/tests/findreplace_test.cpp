// Find and replace in a document, find in files and go to.

#include <gtest/gtest.h>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>
#include <QThread>
#include <QTreeWidget>
#include <algorithm>
#include <deque>
#include <functional>
#include <memory>
#include <ostream>

#include "foundation/nativepath.h"
#include "foundation/qtstring.h"
#include "foundation/testing/tempuser.h"
#include "foundation/testing/testutil.h"
#include "foundation/widestrings.h"
#include "uikit/filefinder.h"
#include "uikit/mac/mactabset.h"
#include "xmleditor/childeditform.h"
#include "xmleditor/documentsearch.h"
#include "xmleditor/findreplaceform.h"
#include "xmleditor/gotoform.h"
#include "xmleditor/mainform.h"
#include "xmleditor/searchresultsform.h"
#include "xmleditor/tests/docfiles.h"
#include "xmleditor/texteditview.h"
#include "xmleditor/textstore.h"

namespace qx {
namespace {

using test::DocFiles;
using test::Recorder;

// "|" is the caret, "{" and "}" the ends of a selection.
void SetMarked(TChildEditForm& window, const QString& marked) {
  QString text = marked;
  int anchor, caret;
  if (const qsizetype open = text.indexOf('{'); open >= 0) {
    text.remove(open, 1);
    // The closing brace is looked up after the opening one is gone, so both numbers are offsets in
    // the bare text: "{ab\ncdef}\ng" gives 0 and 7.
    const qsizetype close = text.indexOf('}');
    text.remove(close, 1);
    anchor = static_cast<int>(open);
    caret = static_cast<int>(close);
  } else {
    // Without an opening brace the text has to contain a "|". Both ends take its offset, which
    // makes the selection empty.
    caret = anchor = static_cast<int>(text.indexOf('|'));
    text.remove(caret, 1);
  }
  window.Document().SetText(text.toStdU16String());
  window.TextView()->SetSelection(anchor, caret);
}

// Turns the window's text and selection back into the notation of SetMarked, so that a single
// string comparison covers text, caret and selection. With a selection it does not tell at which
// end the caret stands.
QString Marked(const TChildEditForm& window) {
  const TTextEditView* view = window.TextView();
  QString text = QString::fromStdU16String(view->Store()->ToString());
  if (!view->HasSelection()) return text.insert(view->Position(), '|');
  // The end mark goes in first, because inserting the start mark would move the end by one.
  text.insert(view->SelectionEnd(), '}');
  return text.insert(view->SelectionStart(), '{');
}

enum TDirection { dAll, dUp, dDown };

// One row of the table: the marked text before, the settings of the search, the replies to its
// questions in the order they are asked, and the marked text and messages expected after it.
struct SearchCase {
  const char* name;
  const char* before;
  const char16_t* find;
  const char16_t* replace;  // nullptr: a find
  TDirection direction;
  bool caseSensitive, wholeWords, prompt;
  std::deque<int> answers;
  const char* after;
  int questions;  // replace questions asked
  bool notFound;
};
// GoogleTest finds this function by the type of its argument and uses it in failure messages,
// which then show the case's name instead of the raw bytes of the struct.
void PrintTo(const SearchCase& c, std::ostream* os) {
  *os << c.name;
}

class DocumentSearch : public ::testing::TestWithParam<SearchCase> {
protected:
  // The recorder is shared by all tests of the program. Old calls would be counted as messages of
  // this case, and old answers would be given to its questions.
  void SetUp() override {
    Recorder().Calls.clear();
    Recorder().Answers.clear();
  }
  void TearDown() override { Recorder().Answers.clear(); }
};

TEST_P(DocumentSearch, FindsAndReplacesFromTheCaret) {
  const SearchCase& c = GetParam();
  TChildEditForm window(nullptr);
  SetMarked(window, QString::fromUtf8(c.before));
  TSearchSettings kept;
  kept.FindText = c.find;
  kept.ReplaceText = c.replace ? c.replace : u"";
  // The three directions map onto two flags: dAll is forward from the start, dDown forward from
  // the caret and dUp backward from the caret.
  kept.Forward = c.direction != dUp;
  kept.FromStart = c.direction == dAll;
  kept.CaseSensitive = c.caseSensitive;
  kept.WholeWords = c.wholeWords;
  kept.PromptOnReplace = c.prompt;
  Recorder().Answers = c.answers;
  SearchDocument(window, kept, c.replace != nullptr);
  EXPECT_EQ(Marked(window).toStdString(), c.after);
  int questions = 0, notFound = 0;
  for (const auto& call : Recorder().Calls) {
    // Caption and message are compared whole, with the search text filled in. A change of wording
    // in the search code therefore shows up here as a count of 0.
    questions += call.caption == "Confirm" && call.message == "Replace this occurence of '" + WideToUtf8(c.find) + "'";
    notFound += call.caption == "Information" && call.message == "Search string '" + WideToUtf8(c.find) + "' not found";
  }
  EXPECT_EQ(questions, c.questions);
  EXPECT_EQ(notFound, c.notFound ? 1 : 0);
  // "All" leaves a forward search from the caret behind.
  if (c.direction == dAll) {
    EXPECT_TRUE(kept.Forward && !kept.FromStart);
  }
}

// Up takes a match that ends at the caret ("a a| a" selects the second a) but not one that spans
// it. In PromptNoThenAll the first match is skipped, All replaces the second and the third goes
// without asking, hence two questions. Cancel leaves the match it was asked about selected.
// Replacing a by aa goes on behind the inserted text, so "aXa" becomes "aaXaa" and the search
// ends.
const SearchCase kSearchCases[] = {
    {"AllSelectsFirstMatch", "b a ab |a", u"a", nullptr, dAll, false, false, false, {}, "b {a} ab a", 0, false},
    {"DownFromCaret", "a a| a", u"a", nullptr, dDown, false, false, false, {}, "a a {a}", 0, false},
    {"UpFromCaret", "a a| a", u"a", nullptr, dUp, false, false, false, {}, "a {a} a", 0, false},
    {"UpSkipsMatchAroundCaret", "xab|cd", u"abc", nullptr, dUp, false, false, false, {}, "xab|cd", 0, true},
    {"IgnoresCase", "x|AB ab", u"ab", nullptr, dDown, false, false, false, {}, "x{AB} ab", 0, false},
    {"MatchesCase", "x|AB ab", u"ab", nullptr, dDown, true, false, false, {}, "xAB {ab}", 0, false},
    {"WholeWordsOnly",
     "cat| catalog cat.",
     u"cat",
     nullptr,
     dDown,
     false,
     true,
     false,
     {},
     "cat catalog {cat}.",
     0,
     false},
    {"NeverWrapsAround", "a b|", u"a", nullptr, dDown, false, false, false, {}, "a b|", 0, true},
    {"NotFoundFromStart", "abc|", u"zz", nullptr, dAll, false, false, false, {}, "abc|", 0, true},
    {"ReplaceAllEveryMatch", "a b| a b a", u"a", u"xy", dAll, false, false, false, {}, "xy b xy b xy|", 0, false},
    {"ReplaceDownFromCaret", "a b| a b a", u"a", u"x", dDown, false, false, false, {}, "a b x b x|", 0, false},
    {"ReplaceUpBeforeCaret", "a a| a", u"a", u"b", dUp, false, false, false, {}, "|b b a", 0, false},
    {"ReplaceWholeWordsMatchingCase",
     "|Ab ab abc ab",
     u"ab",
     u"z",
     dDown,
     true,
     true,
     false,
     {},
     "Ab z abc z|",
     0,
     false},
    {"PromptNoThenAllReplacesTheRest",
     "|a a a",
     u"a",
     u"b",
     dAll,
     false,
     false,
     true,
     {mrNo, mrAll},
     "a b b|",
     2,
     false},
    {"PromptCancelStops", "a a a|", u"a", u"b", dAll, false, false, true, {mrYes, mrCancel}, "b {a} a", 2, false},
    {"PromptYesEach", "|aa", u"a", u"bc", dDown, false, false, true, {mrYes, mrYes}, "bcbc|", 2, false},
    {"ReplaceLongerTextWithPattern", "|aXa", u"a", u"aa", dDown, false, false, false, {}, "aaXaa|", 0, false},
};

// The row's name becomes part of the test's name, so names have to be unique and made of letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(Table, DocumentSearch, ::testing::ValuesIn(kSearchCases),
                         [](const ::testing::TestParamInfo<SearchCase>& info) { return std::string(info.param.name); });

// Counts the state messages a document window sends its frame.
class TStateCounter : public TDocMessageTarget {
public:
  // The comparison adds 1 for a state message and 0 for any other. Every message is answered with
  // 0.
  std::intptr_t Perform(const TDocMessage& message) override {
    states += message.Msg == WM_DOC_STATE_CHANGED;
    return 0;
  }
  // Delivers at once instead of later, so posted messages are counted too although this test runs
  // no event loop.
  void Post(const TDocMessage& message) override { Perform(message); }
  int states = 0;
};

TEST(DocumentSearchLimits, AReplaceAllUndoesInOneStepAndTellsTheFrameOnce) {
  TStateCounter frame;
  // The window holds a pointer to the counter, which is declared first and so is destroyed last.
  TChildEditForm window(&frame);
  std::u16string text;
  for (int i = 0; i < 500; ++i) text += u"<item>x</item>\n";
  window.Document().SetText(text);
  TSearchSettings kept;
  kept.FindText = u"item";
  kept.ReplaceText = u"thing";
  // Messages sent while the text was being set are not part of the replace, so counting starts
  // here.
  frame.states = 0;
  SearchDocument(window, kept, true);
  const std::u16string replaced = window.TextView()->Store()->ToString();
  EXPECT_EQ(replaced.find(u"item"), std::u16string::npos);
  // Lines count from 0, so 499 is the last of the 500 items. Both of its tags must have changed.
  EXPECT_EQ(window.TextView()->Store()->LineText(499), u"<thing>x</thing>");
  // There are 1000 matches, two on each line. A message for each replacement would go far past
  // this limit, which leaves room for a few around the whole run.
  EXPECT_LE(frame.states, 3);
  // A single Undo has to bring back all 1000 matches, and with them the unmodified state that the
  // document had after SetText.
  window.Undo();
  EXPECT_EQ(window.TextView()->Store()->ToString(), text);
  EXPECT_FALSE(window.IsModified());
}

TEST(DocumentSearchLimits, ReadOnlyDocumentIsNotReplaced) {
  TChildEditForm window(nullptr);
  SetMarked(window, "|a a");
  // Read-only is switched on after the text and caret are in place, so only the replace meets it.
  window.TextView()->SetReadOnly(true);
  TSearchSettings kept;
  kept.FindText = u"a";
  kept.ReplaceText = u"b";
  SearchDocument(window, kept, true);
  EXPECT_EQ(Marked(window).toStdString(), "|a a");
}

TEST(SearchTexts, SizeAndEncodingColumns) {
  EXPECT_EQ(FileSizeText(0), "0");
  EXPECT_EQ(FileSizeText(1023), "1023");
  EXPECT_EQ(FileSizeText(1024), "1 KB");
  // 1536 bytes are exactly 1.5 KB, a half that goes up to the even 2. The next half, 2.5, goes
  // down to the same 2.
  EXPECT_EQ(FileSizeText(1536), "2 KB");
  EXPECT_EQ(FileSizeText(2560), "2 KB");  // halves go to the even number
  EXPECT_EQ(FileSizeText(2561), "3 KB");
  EXPECT_EQ(EncodingDisplayName(ecAnsi), "Ansi");
  EXPECT_EQ(EncodingDisplayName(ecUtf8), "Utf-8 without BOM");
  // The plain name stands for UTF-8 with the mark, and the form without it is the one spelled out.
  // The save dialog's list makes the same distinction.
  EXPECT_EQ(EncodingDisplayName(ecUtf8Bom), "Utf-8");
  EXPECT_EQ(EncodingDisplayName(ecUtf16LE), "Unicode");
  EXPECT_EQ(EncodingDisplayName(ecUtf16BE), "Unicode big endian");
}

TEST(FindDialog, TabsPagesKeysAndTheOneLineBoxes) {
  test::TempUser user;
  Recorder().Calls.clear();
  TFindReplaceForm dialog;
  dialog.show();
  dialog.ShowTab(ftFind);
  EXPECT_TRUE(dialog.ReplaceMemo()->isHidden());
  EXPECT_TRUE(dialog.PromptCheck()->isHidden());
  EXPECT_FALSE(dialog.OkButton()->isEnabled());  // nothing to find yet
  // The box holds one line, so a text with a line break is cut at the break and only "first"
  // stays.
  dialog.SetFindText(u"first\nsecond");
  EXPECT_EQ(dialog.FindText(), u"first");
  EXPECT_TRUE(dialog.OkButton()->isEnabled());

  // Ctrl+Tab walks the tabs that show, and wraps.
  QTest::keyClick(dialog.FindMemo(), Qt::Key_Tab, Qt::ControlModifier);
  EXPECT_EQ(dialog.Tab(), ftReplace);
  EXPECT_FALSE(dialog.ReplaceMemo()->isHidden());
  QTest::keyClick(dialog.FindMemo(), Qt::Key_Tab, Qt::ControlModifier);
  EXPECT_EQ(dialog.Tab(), ftFind);
  dialog.ShowTab(ftReplace);
  dialog.SetReplaceText(u"new");
  EXPECT_TRUE(dialog.Settings().IsReplace);
  EXPECT_EQ(dialog.Settings().ReplaceText, u"new");
  dialog.ShowTab(ftFind);
  // The replace text was set on the other tab. On the find tab the dialog answers with an empty
  // one, so a plain find carries no replacement.
  EXPECT_EQ(dialog.ReplaceText(), u"");

  // Find in files stands alone; OK needs no text there.
  dialog.FindMemo()->clear();
  dialog.ShowTab(ftFindInFiles);
  EXPECT_FALSE(dialog.Tabset()->Tabs().Items(ftFind)->Visible());
  EXPECT_TRUE(dialog.OkButton()->isEnabled());
  EXPECT_FALSE(dialog.FolderEdit()->text().isEmpty());  // the current folder
  EXPECT_TRUE(dialog.SubFoldersCheck()->isChecked());

  // A paste takes the first line; Enter inserts nothing and confirms.
  QApplication::clipboard()->setText("one\r\ntwo");
  QTest::keyClick(dialog.FindMemo(), Qt::Key_V, Qt::ControlModifier);
  EXPECT_EQ(dialog.FindMemo()->text(), "one");
  // The dialog was opened with show, so nothing waits for it to close. That Enter confirmed it is
  // read from result afterwards.
  QTest::keyClick(dialog.FindMemo(), Qt::Key_Return);
  EXPECT_EQ(dialog.result(), QDialog::Accepted);
  EXPECT_EQ(dialog.FindMemo()->text(), "one");
}

class SearchFrame : public ::testing::Test {
protected:
  void SetUp() override {
    Recorder().Calls.clear();
    Recorder().Answers.clear();
    // Closing the last window would otherwise ask the application to quit, and the tests that
    // follow still need it.
    QGuiApplication::setQuitOnLastWindowClosed(false);
    frame_ = std::make_unique<TMainXmlEditForm>();
    frame_->show();
    // The dialogs do not wait for a click: the test fills them in.
    frame_->ExecDialog = [this](QDialog& dialog) {
      ++shown_;
      if (auto* find = qobject_cast<TFindReplaceForm*>(&dialog); find && fillFind_) return fillFind_(*find);
      if (auto* go = qobject_cast<TGotoForm*>(&dialog); go && fillGoto_) return fillGoto_(*go);
      return int(QDialog::Rejected);
    };
  }
  void TearDown() override {
    // The frame's ExecDialog uses shown_ and the two fillers, which are declared after frame_ and
    // would be destroyed before it. Ending the frame here keeps them alive as long as it can call
    // them.
    frame_.reset();
    Recorder().Answers.clear();
  }
  // Waits for the file search to end.
  void WaitForSearch() {
    QDeadlineTimer deadline(10000);
    // The finder being idle is not enough: the result window must exist and its Stop button must
    // be off. Events are processed meanwhile, and after ten seconds the loop gives up.
    while ((frame_->FileFinder()->Busy() || !frame_->SearchResults() ||
            frame_->SearchResults()->StopButton()->isEnabled()) &&
           !deadline.hasExpired()) {
      QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
      QThread::msleep(5);
    }
    // A failed ASSERT leaves only this helper, not the test that called it, so the checks after a
    // timeout still run.
    ASSERT_FALSE(frame_->FileFinder()->Busy());
  }
  // Gives path, size and encoding of each row, without column 2. The rows are sorted so that a
  // test need not know the order in which files were found. The result window has to exist
  // already.
  std::vector<std::string> Results() const {
    std::vector<std::string> rows;
    const QTreeWidget* list = frame_->SearchResults()->ResultList();
    for (int i = 0; i < list->topLevelItemCount(); ++i) {
      const QTreeWidgetItem* row = list->topLevelItem(i);
      rows.push_back(row->text(0).toStdString() + " | " + row->text(1).toStdString() + " | " +
                     row->text(3).toStdString());
    }
    std::sort(rows.begin(), rows.end());
    return rows;
  }

  test::TempUser user_;
  DocFiles files_;
  std::unique_ptr<TMainXmlEditForm> frame_;
  int shown_ = 0;
  std::function<int(TFindReplaceForm&)> fillFind_;
  std::function<int(TGotoForm&)> fillGoto_;
};

TEST_F(SearchFrame, FindAllThenFindNextGoesOnForward) {
  TChildEditForm* document = frame_->NewDocument();
  SetMarked(*document, "x ab ab ab|");
  fillFind_ = [](TFindReplaceForm& dialog) {
    EXPECT_EQ(dialog.FindText(), u"ab");  // the word at the caret
    // The first entry searches the whole text from its start, which is why the first "ab" is found
    // although the caret stands behind the last one.
    dialog.DirectionBox()->setCurrentIndex(0);
    return int(QDialog::Accepted);
  };
  frame_->ShowFindDialog(ftFind);
  EXPECT_EQ(Marked(*document).toStdString(), "x {ab} ab ab");
  // A search of the whole text leaves its settings at forward from the caret, so this goes on
  // behind the selected match instead of finding the first again.
  frame_->FindNext();
  EXPECT_EQ(Marked(*document).toStdString(), "x ab {ab} ab");
  // The first of these two calls reaches the third match. The second finds nothing, leaves the
  // selection alone and adds the one recorded message.
  frame_->FindNext();
  frame_->FindNext();
  EXPECT_EQ(Marked(*document).toStdString(), "x ab ab {ab}");
  EXPECT_EQ(shown_, 1);
  EXPECT_EQ(Recorder().Calls.size(), 1u);  // the last one found nothing more
}

TEST_F(SearchFrame, FindNextWithoutSearchOpensTheDialog) {
  TChildEditForm* document = frame_->NewDocument();
  SetMarked(*document, "word|");
  fillFind_ = [](TFindReplaceForm& dialog) {
    // Find Next does not take the word at the caret.
    EXPECT_EQ(dialog.FindText(), u"");
    EXPECT_EQ(dialog.Tab(), ftFind);
    return int(QDialog::Rejected);
  };
  frame_->FindNext();
  EXPECT_EQ(shown_, 1);
}

TEST_F(SearchFrame, DialogTakesFirstLineOfSelectionAndProposesPattern) {
  struct Case {
    const char* file;
    const char* pattern;
  };
  // The pattern grows only for a file it does not cover yet: notes.txt adds *.txt, while page.qxpa
  // already falls under *.qx*.
  const Case cases[] = {
      {"notes.txt", "*.xml; *.xsl; *.qx*; *.txt"},
      {"page.qxpa", DefaultFindPattern},
      {"style.xsl", DefaultFindPattern},
  };
  for (const Case& c : cases) {
    const std::string name = files_.Write(c.file, "one\ntwo");
    ASSERT_TRUE(frame_->OpenOrActivateFile(name));
    frame_->ActiveDocument()->SelectAll();
    fillFind_ = [&](TFindReplaceForm& dialog) {
      EXPECT_EQ(dialog.FindText(), u"one") << c.file;
      EXPECT_EQ(dialog.PatternEdit()->text().toStdString(), c.pattern) << c.file;
      EXPECT_EQ(dialog.Folder(), files_.Name("") + "\\");
      EXPECT_FALSE(dialog.Tabset()->Tabs().Items(ftFind)->Visible());
      EXPECT_TRUE(dialog.OkButton()->isEnabled());
      // The frame keeps one dialog for all three cases, so an extended pattern would otherwise
      // still be there in the next.
      dialog.SetPattern(DefaultFindPattern);  // as the next case finds it
      return int(QDialog::Rejected);
    };
    frame_->ShowFindDialog(ftFindInFiles);
  }
  EXPECT_EQ(shown_, 3);
  EXPECT_EQ(frame_->FindDialog()->PatternEdit()->text().toStdString(), DefaultFindPattern);
  // A pattern of blanks counts as none, and the dialog then answers with one for all files.
  frame_->FindDialog()->PatternEdit()->setText("   ");
  EXPECT_EQ(frame_->FindDialog()->Pattern(), "*.*");
}

TEST_F(SearchFrame, FindInFilesListsMatchingFilesWithTheirEncoding) {
  QDir(QString::fromStdString(ToNativePath(files_.Name("")))).mkpath("tree/sub");
  files_.Write("tree/a.xml", "<a>needle</a>");
  // The length is given because the text contains zero bytes and would otherwise end after the N.
  // With the two bytes of the mark the file has 14 bytes, the size expected below.
  files_.Write("tree/sub/b.xml", QByteArray("\xFF\xFE") + QByteArray("N\0E\0E\0D\0L\0E\0", 12));
  files_.Write("tree/sub/c.xml", "<c/>");
  files_.Write("tree/skip.txt", "needle");
  files_.Write("tree/u.xml", "\xC3\x84rger");  // "Ärger" in UTF-8
  // 1536 and 6 bytes make 1542, a little over 1.5 KB, which is listed as 2 KB. The match lies at
  // the very end of the file.
  files_.Write("tree/big.xml", QByteArray(1536, 'x') + "needle");
  const std::string folder = files_.Name("tree");
  auto search = [&](const char16_t* text, bool sub) {
    // The filler stays in fillFind_ after this call has returned, so the text and the flag are
    // copied. The folder is a local of the test and may be referred to.
    fillFind_ = [&, text, sub](TFindReplaceForm& dialog) {
      dialog.SetFindText(text);
      dialog.SetFolder(folder);
      dialog.SetPattern(" *.xml ");
      dialog.SubFoldersCheck()->setChecked(sub);
      // Two clicks bring the box back to its first state. The case box of the document search has
      // to be off after them as well.
      dialog.FilesCaseCheck()->click();
      dialog.FilesCaseCheck()->click();
      EXPECT_FALSE(dialog.CaseCheck()->isChecked());
      return int(QDialog::Accepted);
    };
    frame_->ShowFindDialog(ftFindInFiles);
    WaitForSearch();
  };
  // Rows show the files' paths as the system writes them.
  const std::string a = ToNativePath(files_.Name("tree/a.xml")), b = ToNativePath(files_.Name("tree/sub/b.xml")),
                    big = ToNativePath(files_.Name("tree/big.xml"));
  search(u"needle", true);
  // The lower-case text also finds NEEDLE in the UTF-16 file, since case is off. skip.txt contains
  // the word but not the extension, and c.xml the reverse.
  EXPECT_EQ(Results(), (std::vector<std::string>{a + " | 13 | Ansi", big + " | 2 KB | Ansi", b + " | 14 | Unicode"}));
  EXPECT_EQ(frame_->SearchResults()->SearchedBox()->text(), "needle");
  EXPECT_FALSE(frame_->SearchResults()->SubFoldersLabel()->isHidden());
  EXPECT_FALSE(frame_->SearchResults()->StopButton()->isEnabled());

  // Case is ignored for ANSI files only; without sub-folders the tree's top alone.
  search(u"\u00E4rger", false);
  EXPECT_TRUE(Results().empty());
  search(u"\u00C4rger", false);
  EXPECT_EQ(Results(),
            (std::vector<std::string>{ToNativePath(files_.Name("tree/u.xml")) + " | 6 | Utf-8 without BOM"}));

  // No text: every file of the pattern.
  search(u"", false);
  // These are a.xml, u.xml and big.xml. The two files in sub are left out because sub-folders are
  // off.
  EXPECT_EQ(Results().size(), 3u);

  // A row opens its file.
  QTreeWidget* list = frame_->SearchResults()->ResultList();
  list->setCurrentItem(list->topLevelItem(0));
  EXPECT_TRUE(frame_->SearchResults()->OpenButton()->isEnabled());
  frame_->SearchResults()->OpenButton()->click();
  // The row shows a native path, while open documents are looked up by the studio's notation, so
  // the text is converted first.
  EXPECT_NE(frame_->FindOpenDocument(FromNativePath(FromQString(list->topLevelItem(0)->text(0)))), nullptr);

  // Find Next after find in files opens the dialog.
  fillFind_ = nullptr;
  shown_ = 0;
  frame_->FindNext();
  EXPECT_EQ(shown_, 1);
}

TEST_F(SearchFrame, GoToPutsTheCaretWithinTheText) {
  TChildEditForm* document = frame_->NewDocument();
  SetMarked(*document, "{ab\ncdef}\ng");
  fillGoto_ = [](TGotoForm& dialog) {
    EXPECT_EQ(dialog.LineBox()->minimum(), 1);
    EXPECT_EQ(dialog.ColumnBox()->minimum(), 0);
    dialog.LineBox()->setValue(2);
    dialog.ColumnBox()->setValue(99);
    return int(QDialog::Accepted);
  };
  frame_->GotoLine();
  EXPECT_EQ(Marked(*document).toStdString(), "ab\ncdef|\ng");
  fillGoto_ = [](TGotoForm& dialog) {
    dialog.LineBox()->setValue(50);
    dialog.ColumnBox()->setValue(1);
    return int(QDialog::Accepted);
  };
  frame_->GotoLine();
  EXPECT_EQ(Marked(*document).toStdString(), "ab\ncdef\ng|");
}

}  // namespace
}  // namespace qx
