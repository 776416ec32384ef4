// The paragraph, picture, bookmark, link and line commands of the controller on
// a rich-text editor: what the dialogs are given (answered by the test), what
// the document holds afterwards, one undo step each. The link and picture
// commands run on the element of a page window in live editing.
#include "controller/richtextitems.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QImage>
#include <QLineEdit>
#include <QSpinBox>
#include <QTextBlock>
#include <QTextCursor>
#include <functional>
#include <string>

#include "controller/projecthandler.h"
#include "controller/richtextevents.h"
#include "controller/tests/bindingfixture.h"
#include "designer/dialogs/bookmarkdialogs.h"
#include "designer/dialogs/paragraphdialogs.h"
#include "elements/richtext.h"
#include "foundation/exceptions.h"
#include "foundation/gui/ambrelbutton.h"
#include "foundation/nativepath.h"
#include "foundation/qtstring.h"
#include "foundation/richdoc/richdocqt.h"
#include "foundation/richdoc/richedit.h"

namespace qx {
namespace {

// The document takes ownership of the item, so the returned reference lasts only as long as doc
// keeps it. The fields are filled before the move, because the pointer is empty afterwards.
TRichTextItem& AddText(TRichDocument& doc, const std::string& text, int para = 0, TRichItemStart start = rsSameLine) {
  auto item = std::make_unique<TRichTextItem>(text, 0);
  item->ParaNo = para;
  item->Start = start;
  return doc.Add(std::move(item));
}

// The dialog runner answers with Result after Choose; what the dialog showed is kept.
struct DialogAnswer {
  // Outcome reported to the command: the tests use 1 for OK, 2 for Cancel and 3 for the bookmark
  // dialog's Delete.
  int result = 1;
  // Gets the form as the command has filled it, so reading it shows the initial values and setting
  // it stands in for the user's input. May be empty; the runner then only counts and answers.
  std::function<void(TRVItemDialog&)> choose;
  int shown = 0;
};

// Runs the commands without a modal dialog by swapping the global dialog runner for one that
// consults answer. A test sets answer and a selection, calls a command on handler, then inspects
// the document and its undo stack.
class RichItemCommands : public ::testing::Test {
protected:
  void SetUp() override {
    SetRichTextHost({});
    window.resize(400, 300);
    edit = new TERichViewEdit(&window);
    edit->setGeometry(10, 10, 300, 200);
    handler.AttachRichTextEvents(edit);
    window.show();
    QApplication::processEvents();
    // Must be read before the next assignment. The replacement captures this, so TearDown has to
    // put the old runner back before the fixture is destroyed.
    saved = RichItemDialogRunner();
    RichItemDialogRunner() = [this](TRVItemDialog& form) {
      ++answer.shown;
      if (answer.choose) answer.choose(form);
      return answer.result;
    };
  }
  void TearDown() override { RichItemDialogRunner() = saved; }

  // Paragraphs "first" and "second" of paragraph styles A and B appended to the sheet.
  void TwoParagraphs(const TRichParaStyle& a, const TRichParaStyle& b) {
    TRichData d = edit->Data();
    d.Document.Clear();
    // Index that a will get, taken before the sheet grows: with two styles present, a becomes 2
    // and b becomes 3. The styles already there keep their numbers.
    const int na = static_cast<int>(d.Style.ParaStyles.size());
    d.Style.ParaStyles.push_back(a);
    d.Style.ParaStyles.push_back(b);
    AddText(d.Document, "first", na, rsParagraph);
    AddText(d.Document, "second", na + 1, rsParagraph);
    edit->LoadData(d);
  }
  // Selects from the start of the first match of from to the end of the first match of to, both
  // searched from the top of the document. Both words must occur; passing the same word twice
  // selects just that word.
  void Select(const char* from, const char* to) {
    QTextCursor c(edit->document());
    c.setPosition(edit->document()->find(QString::fromUtf8(from)).selectionStart());
    c.setPosition(edit->document()->find(QString::fromUtf8(to)).selectionEnd(), QTextCursor::KeepAnchor);
    edit->SetEditCursor(c);
  }
  // Takes the style number from the block in the live document on each call, so it follows a
  // command or an undo that gives the paragraph another style. Call it again after each command
  // instead of keeping the reference.
  const TRichParaStyle& ParaOf(const char* word) {
    const int no = RichParaStyleNoOf(edit->document()->find(QString::fromUtf8(word)).blockFormat());
    return edit->Data().Style.ParaStyles.at(no);
  }

  QWidget window;
  // Owned by window as its Qt parent. Because handler is declared after window, it is destroyed
  // first, while the editor still exists.
  TERichViewEdit* edit = nullptr;
  TProjectHandler handler;
  DialogAnswer answer;
  std::function<int(TRVItemDialog&)> saved;
};

// --- link texts ----------------------------------------------------------------------------------

TEST(LinkTags, SplitAndJoin) {
  struct Case {
    const char* text;
    TRichLinkFields fields;
  };
  // The rules in numbers: five fields at most, so the sixth part <f> is dropped; missing parts
  // stay empty; spaces around a value go, "<v >" giving "v"; text without brackets becomes the
  // first field as a whole.
  const Case cases[] = {
      {"<page.qxpa><Site1><_blank><nav><k>", {"page.qxpa", "Site1", "_blank", "nav", "k"}},
      {"  <v >  <> ", {"v", "", "", "", ""}},
      {"<v><><><><>", {"v", "", "", "", ""}},
      {"plain", {"plain", "", "", "", ""}},
      {"", {}},
      {"<a><b><c><d><e><f>", {"a", "b", "c", "d", "e"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(SplitLinkTag(c.text), c.fields);
  }
  // Joining trims as well and writes all five bracket pairs, even for empty fields, so the
  // position of a field is never lost.
  EXPECT_EQ(JoinLinkTag({" V ", "", "", "", ""}), "<V><><><><>");
  EXPECT_EQ(TProjectHandler::MakeLinkTag(nullptr, "<V><><><><>"), "<V><><><><>");
  // A text of "0" or of spaces only counts as no link and gives an empty tag.
  EXPECT_EQ(TProjectHandler::MakeLinkTag(nullptr, "0"), "");
  EXPECT_EQ(TProjectHandler::MakeLinkTag(nullptr, "  "), "");
}

// --- the paragraph command -----------------------------------------------------------------------

TEST_F(RichItemCommands, ParagraphDialogGetsSharedValuesAndMixedOnes) {
  TRichParaStyle a, b;
  // The two styles differ in left indent and alignment only; the other values set here are equal,
  // so one dialog run covers both the mixed and the shared case.
  a.LeftIndent = 10;
  b.LeftIndent = 30;
  a.Alignment = raCenter;
  b.Alignment = raRight;
  a.SpaceBefore = b.SpaceBefore = 7;
  a.RightIndent = b.RightIndent = 5;
  a.FirstIndent = b.FirstIndent = -20;
  a.LineSpacing = b.LineSpacing = 200;
  TwoParagraphs(a, b);
  Select("first", "second");
  int left = 0, right = 0, before = 0, first = 0, align = -1, spacing = 0;
  bool hanging = false;
  answer.result = 1;  // OK without touching anything
  answer.choose = [&](TRVItemDialog& form) {
    // The cast is unchecked. It relies on ParagraphProperties running this form class, as the
    // similar casts below rely on their own command.
    auto& p = static_cast<TRV_ParagraphPropsForm&>(form);
    left = p.LeftIndentEdit()->value();
    right = p.GetRightIndent();
    before = p.GetSpaceBefore();
    // The field shows the indent without its sign. An indent of -20 appears as 20, and the hanging
    // state is read from the sign of GetFirstLineIndent.
    first = p.FirstLineIndentEdit()->value();
    hanging = p.GetFirstLineIndent() < 0;
    align = p.GetAlignment();
    spacing = p.GetLineSpacing();
    // A picture to look at, when asked for.
    if (const QByteArray folder = qgetenv("QX_RICH_SHOTS"); !folder.isEmpty()) {
      // The replaced runner never shows the form, so it is shown and its events are processed
      // before the grab, then hidden again.
      p.show();
      QApplication::processEvents();
      p.grab().save(QString::fromUtf8(folder) + "/paragraph-over-two.png");
      p.hide();
    }
  };
  handler.ParagraphProperties(edit);
  // Stops here if the dialog did not run, since the values compared below would then only be their
  // own starting values.
  ASSERT_EQ(answer.shown, 1);
  // Left indents 10 and 30 differ, and the field holds -1 for "no common value". For the
  // alignment, centre against right gives 0 in the same way.
  EXPECT_EQ(left, -1);
  EXPECT_EQ(right, 5);
  EXPECT_EQ(before, 7);
  EXPECT_EQ(first, 20);
  EXPECT_TRUE(hanging);
  EXPECT_EQ(align, 0);
  EXPECT_EQ(spacing, 200);
  // Left alone, the mixed values stay each paragraph's own.
  EXPECT_EQ(ParaOf("first").LeftIndent, 10);
  EXPECT_EQ(ParaOf("second").LeftIndent, 30);
  EXPECT_EQ(ParaOf("first").Alignment, raCenter);
  EXPECT_EQ(ParaOf("second").Alignment, raRight);
  // The sign survives the trip through the dialog: 20 together with "hanging" is written back as
  // -20.
  EXPECT_EQ(ParaOf("first").FirstIndent, -20);
}

TEST_F(RichItemCommands, ParagraphValuesAppliedAsOneUndoStepExceptToProtectedOnes) {
  TRichParaStyle a, b;
  b.StyleProtect = true;
  // A value unlike the default and unlike the 40 set below, so an unwanted change to the protected
  // paragraph would show.
  b.LeftIndent = 3;
  TwoParagraphs(a, b);
  const TRichData before = edit->Data();
  Select("first", "second");
  answer.choose = [](TRVItemDialog& form) {
    auto& p = static_cast<TRV_ParagraphPropsForm&>(form);
    p.SetLeftIndent(40);
    // The dialog's alignment 4 arrives in the document as raJustify, checked below.
    p.SetAlignment(4);
    p.SetLineSpacing(150);
    p.SetBackColor(0x00FF00);
  };
  handler.ParagraphProperties(edit);
  EXPECT_EQ(ParaOf("first").LeftIndent, 40);
  EXPECT_EQ(ParaOf("first").Alignment, raJustify);
  EXPECT_EQ(ParaOf("first").LineSpacing, 150);
  EXPECT_EQ(ParaOf("first").BackColor, 0x00FF00);
  EXPECT_FALSE(ParaOf("first").Standard);
  EXPECT_EQ(ParaOf("second").LeftIndent, 3);  // style-protected
  EXPECT_EQ(ParaOf("second").Alignment, raLeft);
  ASSERT_TRUE(edit->document()->isUndoAvailable());
  edit->document()->undo();
  // A single undo empties the stack, so indent, alignment, spacing and colour went in together,
  // and loading the data had left no step of its own.
  EXPECT_FALSE(edit->document()->isUndoAvailable());
  EXPECT_EQ(ParaOf("first").LeftIndent, 0);
  // Cancel changes nothing.
  answer.result = 2;
  // The choose function still sets its four values in this run, so it is the answer 2 alone that
  // keeps them out of the document.
  handler.ParagraphProperties(edit);
  EXPECT_FALSE(edit->document()->isUndoAvailable());
}

TEST_F(RichItemCommands, BorderKeepsItsRoom) {
  TRichParaStyle boxed;
  boxed.Border.Style = 1;
  boxed.Border.Width = 2;
  boxed.Border.OffsetLeft = 3;
  boxed.Border.OffsetTop = 1;
  TwoParagraphs(boxed, TRichParaStyle{});
  Select("first", "first");
  answer.choose = [](TRVItemDialog& form) {
    auto& p = static_cast<TRV_ParagraphPropsForm&>(form);
    p.SetLeftIndent(0);
    p.SetSpaceBefore(0);
  };
  handler.ParagraphProperties(edit);
  // The results fit offset plus half the border width of 2: left 3 + 1 = 4 and top 1 + 1 = 2. The
  // right side, whose offset was not set, gets 1. The zeros entered in the dialog are raised to
  // these minimums.
  EXPECT_EQ(ParaOf("first").LeftIndent, 4);
  EXPECT_EQ(ParaOf("first").SpaceBefore, 2);
  EXPECT_EQ(ParaOf("first").RightIndent, 1);
  EXPECT_EQ(ParaOf("second").LeftIndent, 0);  // not selected
}

// --- lines, bookmarks and the type checks --------------------------------------------------------

TEST_F(RichItemCommands, LineFromTheDialog) {
  TwoParagraphs({}, {});
  Select("second", "second");
  answer.choose = [](TRVItemDialog& form) {
    auto& line = static_cast<TRV_LineForm&>(form);
    line.WidthEdit()->setValue(3);
    line.SetColor(0x0000FF);
  };
  handler.InsertLine(edit);
  // The copy supplies the style sheet; the next call then reads the items from the live document,
  // where the new line is.
  TRichData back = edit->Data();
  RichFromTextDocument(*edit->document(), back);
  const TRichBreakItem* line = nullptr;
  for (const auto& item : back.Document)
    if (item->Kind() == rkBreak) line = static_cast<const TRichBreakItem*>(item.get());
  ASSERT_TRUE(line);
  EXPECT_EQ(line->Width, 3);
  EXPECT_EQ(line->Color, 0x0000FF);
  // The dialog's style was left alone, so this is the value it starts with.
  EXPECT_EQ(line->Style, 0);
}

TEST_F(RichItemCommands, BookmarkSetRemovedAndDeleted) {
  TwoParagraphs({}, {});
  Select("second", "second");
  answer.choose = [](TRVItemDialog& form) { static_cast<TRV_BookmarkForm&>(form).BookmarkEdit()->setText(" here "); };
  handler.EditBookmark(edit);
  TRichCheckpointState cp;
  // Looks at the editor's own cursor, so it also shows that the bookmark sits where the command
  // left the cursor. The name has lost the spaces typed around it.
  ASSERT_TRUE(RichCurrentCheckpoint(edit->EditCursor(), cp));
  EXPECT_EQ(cp.Name, "here");
  EXPECT_EQ(RichLastUndoName(*edit->document()), kRichUndoInsertBookmark);
  // The dialog shows it next time.
  std::string status, shownName;
  bool canDelete = false;
  answer.choose = [&](TRVItemDialog& form) {
    auto& b = static_cast<TRV_BookmarkForm&>(form);
    status = b.Status();
    shownName = b.GetBookmarkName();
    canDelete = b.DeleteButton()->isEnabled();
    // Confirming a blank name is a way to remove a bookmark, separate from the Delete answer
    // tested at the end.
    b.BookmarkEdit()->setText("   ");
  };
  handler.EditBookmark(edit);
  // Bookmarks are numbered from 0 in the status text, so the only one in the document is #0.
  EXPECT_EQ(status, "Editing bookmark: #0");
  EXPECT_EQ(shownName, "here");
  EXPECT_TRUE(canDelete);
  EXPECT_FALSE(RichCurrentCheckpoint(edit->EditCursor(), cp));  // only spaces: removed
  EXPECT_EQ(RichLastUndoName(*edit->document()), kRichUndoRemoveBookmark);
  answer.choose = [&](TRVItemDialog& form) {
    auto& b = static_cast<TRV_BookmarkForm&>(form);
    status = b.Status();
    canDelete = b.DeleteButton()->isEnabled();
    b.BookmarkEdit()->setText("again");
  };
  handler.EditBookmark(edit);
  EXPECT_EQ(status, "Bookmark does not exist.");
  EXPECT_FALSE(canDelete);
  answer.choose = nullptr;
  // The bookmark "again" from the previous run is what gets deleted. No choose function is needed,
  // as the answer alone selects the deletion.
  answer.result = 3;  // "Delete"
  handler.EditBookmark(edit);
  EXPECT_FALSE(RichCurrentCheckpoint(edit->EditCursor(), cp));
  // After Delete the last undo name is empty, whereas removal through a blank name leaves
  // kRichUndoRemoveBookmark.
  EXPECT_EQ(RichLastUndoName(*edit->document()), "");
}

TEST_F(RichItemCommands, MixedSelectionsAreRefusedWithTheirOwnWording) {
  TwoParagraphs({}, {});
  // "second", a picture and "tail" in the last paragraph.
  QTextCursor c(edit->document());
  c.movePosition(QTextCursor::End);
  RichInsertPicture(c, edit->Data().Style, ":\\a.png", QImage(), vaBaseline);
  c.insertText("tail");
  const int secondStart = edit->document()->find("second").selectionStart();
  // The picture directly follows "second" and takes one character position, so it spans picture to
  // picture + 1.
  const int picture = edit->document()->find("second").selectionEnd();
  const int tailEnd = edit->document()->find("tail").selectionEnd();
  int asked = 0;
  bool clearShown = true;
  // The function refers to local variables, so it is emptied at the end of the test. Answering 2
  // cancels, which leaves the document and the positions computed above unchanged.
  RichLinkEditor() = [&](TRichLinkRequest& r) {
    ++asked;
    clearShown = r.ClearVisible;
    return 2;
  };
  // Text and then a picture: the picture alone is asked about.
  QTextCursor textThenPicture(edit->document());
  textThenPicture.setPosition(secondStart);
  textThenPicture.setPosition(picture + 1, QTextCursor::KeepAnchor);
  edit->SetEditCursor(textThenPicture);
  // The order within the selection matters: text followed by a picture is accepted, while the
  // picture followed by text below is refused.
  EXPECT_NO_THROW(handler.EditHyperlink(edit, false));
  EXPECT_EQ(asked, 1);
  EXPECT_FALSE(clearShown);
  // A picture and then text.
  QTextCursor mixed(edit->document());
  mixed.setPosition(picture);
  mixed.setPosition(tailEnd, QTextCursor::KeepAnchor);
  edit->SetEditCursor(mixed);
  try {
    handler.EditHyperlink(edit, false);
    ADD_FAILURE() << "no refusal";
  } catch (const EQXDesignerErrorMessage& e) {
    EXPECT_STREQ(e.what(), "Link can not be inserted if selection contains more than one type.");
  }
  // Set again so that the bookmark command starts from the same mixed selection, whatever the
  // refused link command did to the cursor.
  edit->SetEditCursor(mixed);
  try {
    handler.EditBookmark(edit);
    ADD_FAILURE() << "no refusal";
  } catch (const EQXDesignerErrorMessage& e) {
    EXPECT_STREQ(e.what(), "Bookmark can not be inserted if selection contains more than one type.");
  }
  // Neither count has moved, so both refusals come before any dialog is opened.
  EXPECT_EQ(asked, 1);
  EXPECT_EQ(answer.shown, 0);
  RichLinkEditor() = {};
}

}  // namespace
}  // namespace qx

// --- on the element of a page window ---------------------------------------------------------------

namespace qx::test {
namespace {

// Repeats the dialog swap on the "Notes" editor of an opened project page, which makes two results
// visible: the text in the editor and the value written back to the page element.
class RichItemsOnPage : public BindingTest {
protected:
  void SetUp() override {
    BindingTest::SetUp();
    OpenProject(Work("bind/bind.qxpr"));
    page = Page("Site1", "fixture");
    ASSERT_NE(page, nullptr);
    window = Show(page);
    // Leaves designer mode, so the commands act on the element's content in live editing.
    window->SetDesignerActive(false);
    notes = qobject_cast<TECustomRichViewEdit*>(ElementControlWidget(Find(page, "Notes")));
    ASSERT_NE(notes, nullptr);
    saved = RichItemDialogRunner();
    RichItemDialogRunner() = [this](TRVItemDialog& form) {
      ++shown;
      if (choose) choose(form);
      return result;
    };
    // The two files differ in size so that a test can tell which one was loaded; their pixels are
    // never compared. They must exist before a command looks for them.
    QImage(6, 4, QImage::Format_RGB32).save(ToQString(Native("bind/a.png")));
    QImage(9, 7, QImage::Format_RGB32).save(ToQString(Native("bind/b.png")));
  }
  void TearDown() override {
    RichItemDialogRunner() = saved;
    // The tests install functions that refer to their own local variables, so these must not stay
    // behind for the next test.
    RichLinkEditor() = {};
    RichPictureChooser() = {};
    BindingTest::TearDown();
  }
  void SelectWord(const char* word) {
    QTextCursor c = notes->document()->find(QString::fromUtf8(word));
    // A failed assertion leaves only this helper, not the test that called it; the message names
    // the word that was not found.
    ASSERT_TRUE(c.hasSelection()) << word;
    notes->SetEditCursor(c);
  }
  // Reads the element's value on the page rather than the editor, so it proves that an edit was
  // written back.
  std::string Stored() { return Find(page, "Notes")->FindByPath("xmlvalue")->GetValue(); }
  TRichData ReadBack() {
    TRichData back = notes->Data();
    RichFromTextDocument(*notes->document(), back);
    return back;
  }
  // "Hello" followed by picture a.png (middle, tag "t") and " there".
  void WithPicture() {
    QTextCursor c(notes->document());
    c.movePosition(QTextCursor::End);
    RichInsertPicture(c, notes->Data().Style, ":\\a.png", QImage(6, 4, QImage::Format_RGB32), vaMiddle);
    c.insertText(" there");
    QTextCursor pic(notes->document());
    // The picture stands right after "Hello", so the end of that word is its position and one
    // character more selects it alone.
    pic.setPosition(notes->document()->find("Hello").selectionEnd());
    pic.setPosition(pic.position() + 1, QTextCursor::KeepAnchor);
    RichSetCurrentItemTag(pic, "t");
    notes->SetEditCursor(pic);
    while (notes->document()->isUndoAvailable()) notes->document()->clearUndoRedoStacks();
  }

  TVPage* page = nullptr;
  TPageForm* window = nullptr;
  TECustomRichViewEdit* notes = nullptr;
  int result = 1, shown = 0;
  std::function<void(TRVItemDialog&)> choose;
  std::function<int(TRVItemDialog&)> saved;
};

TEST_F(RichItemsOnPage, HyperlinkIsStoredAndTypingAfterItIsPlain) {
  SelectWord("Hello");
  TRichLinkRequest seen;
  RichLinkEditor() = [&](TRichLinkRequest& r) {
    seen = r;
    // The spaces are there on purpose: the tag below must come out trimmed, with empty brackets
    // for the four unused fields.
    r.Fields = {" products.qxpa ", "", "", "", ""};
    return 1;
  };
  handler->EditHyperlink(notes, false);
  EXPECT_EQ(seen.Project, handler->Project());
  EXPECT_EQ(seen.Element, Find(page, "Notes"));
  EXPECT_FALSE(seen.ClearVisible);
  EXPECT_TRUE(seen.ClassEnabled);
  const TRichData back = ReadBack();
  ASSERT_TRUE(back.IsJump(back.Document.Item(0)));
  EXPECT_EQ(back.Document.Item(0).Tag, "<products.qxpa><><><><>");
  // Written back to the page.
  EXPECT_NE(Stored().find("&lt;products.qxpa&gt;&lt;&gt;&lt;&gt;&lt;&gt;&lt;&gt;"), std::string::npos) << Stored();
  EXPECT_TRUE(page->GetModified());
  // Typing after the link.
  QTextCursor c = notes->EditCursor();
  EXPECT_FALSE(c.hasSelection());
  // Inserted through the cursor the command left behind. The new character must not take over the
  // link format of the text before it.
  c.insertText("x");
  QTextCursor x = notes->document()->find("x");
  EXPECT_FALSE(x.charFormat().isAnchor());
  // One undo step took the link.
  ASSERT_TRUE(notes->document()->isUndoAvailable());
  notes->document()->undo();  // the typing
  notes->document()->undo();  // the link
  const TRichData undone = ReadBack();
  EXPECT_FALSE(undone.IsJump(undone.Document.Item(0)));
}

TEST_F(RichItemsOnPage, ClearLinkRemovesStyleAndTag) {
  SelectWord("Hello");
  RichLinkEditor() = [](TRichLinkRequest& r) {
    r.Fields.Value = "v";
    return 1;
  };
  handler->EditHyperlink(notes, false);
  // Selected anew because a link command leaves the cursor without a selection, as the previous
  // test checks.
  SelectWord("Hello");
  bool clearShown = false;
  TRichLinkFields fields;
  RichLinkEditor() = [&](TRichLinkRequest& r) {
    clearShown = r.ClearVisible;
    fields = r.Fields;
    return 2;
  };
  handler->EditHyperlink(notes, false);  // cancelled
  EXPECT_TRUE(clearShown);
  EXPECT_EQ(fields.Value, "v");
  SelectWord("Hello");
  // The link editor still installed would answer 2 for Cancel, yet the link goes: with true the
  // command clears it without depending on that answer.
  handler->EditHyperlink(notes, true);
  const TRichData back = ReadBack();
  EXPECT_FALSE(back.IsJump(back.Document.Item(0)));
  EXPECT_EQ(back.Document.Item(0).Tag, "");
  EXPECT_EQ(Stored().find("&lt;v&gt;"), std::string::npos) << Stored();
}

TEST_F(RichItemsOnPage, PictureProperties) {
  WithPicture();
  // Unchanged file and size: nothing happens.
  std::string file;
  int width = -1, height = -1;
  std::string site;
  choose = [&](TRVItemDialog& form) {
    auto& f = static_cast<TRV_ImagePropertiesForm&>(form);
    file = f.GetFileName();
    width = f.GetImageWidth();
    height = f.GetImageHeight();
    site = f.SiteName;
  };
  handler->ItemProperties(notes);
  EXPECT_EQ(shown, 1);
  EXPECT_EQ(file, ":\\a.png");
  // Zero means that no size was set for the item; the image itself is 6 by 4.
  EXPECT_EQ(width, 0);
  EXPECT_EQ(height, 0);
  EXPECT_EQ(site, "Site1");
  EXPECT_FALSE(notes->document()->isUndoAvailable());
  // A new file and size.
  choose = [](TRVItemDialog& form) {
    auto& f = static_cast<TRV_ImagePropertiesForm&>(form);
    f.SetFileName(":\\b.png");
    // Only the width is given, so the height must stay 0 and is not worked out from the picture.
    f.SetImageWidth(18);
  };
  handler->ItemProperties(notes);
  TRichPictureState p;
  ASSERT_TRUE(RichCurrentPicture(notes->EditCursor(), p));
  EXPECT_EQ(p.FileName, ":\\b.png");
  EXPECT_EQ(p.Width, 18);
  EXPECT_EQ(p.Height, 0);
  EXPECT_EQ(p.VAlign, vaMiddle);
  EXPECT_EQ(p.Tag, "t");
  // The size of b.png proves that the new image was loaded; the width of 18 is kept apart from it.
  // Alignment and tag come over from the old picture.
  EXPECT_EQ(p.Picture.size(), QSize(9, 7));
  EXPECT_EQ(RichLastUndoName(*notes->document()), kRichUndoChangePicture);
  notes->document()->undo();
  // WithPicture emptied the undo stack, so a single undo reaching its start means that file and
  // width were changed in one step.
  EXPECT_FALSE(notes->document()->isUndoAvailable());
  // A file outside project and library is refused.
  choose = [this](TRVItemDialog& form) {
    static_cast<TRV_ImagePropertiesForm&>(form).SetFileName(FromNativePath(QDir::tempPath().toStdString()) + "\\x.png");
  };
  handler->ItemProperties(notes);
  EXPECT_FALSE(notes->document()->isUndoAvailable());
}

TEST_F(RichItemsOnPage, InsertPictureFromTheProjectOrRefused) {
  const std::string inside = Work("bind/a.png");
  const QString outsideNative = QDir::temp().filePath(QStringLiteral("qx-outside.png"));
  // The file really exists, so it is its place that gets it refused and not a failed load.
  QImage(3, 3, QImage::Format_RGB32).save(outsideNative);
  const std::string outside = FromNativePath(outsideNative.toStdString());
  TRichPictureRequest seen;
  std::string pick = inside;
  RichPictureChooser() = [&](const TRichPictureRequest& r, std::string& chosen) {
    seen = r;
    chosen = pick;
    return true;
  };
  QTextCursor end(notes->document());
  end.movePosition(QTextCursor::End);
  notes->SetEditCursor(end);
  handler->InsertPicture(notes);
  EXPECT_EQ(seen.SiteFolder, "Site1.qxsi");
  EXPECT_EQ(seen.GroupKind, 8);
  EXPECT_TRUE(seen.ProjectMode);
  EXPECT_EQ(seen.Filter, kRichPictureFilter);
  TRichData back = ReadBack();
  ASSERT_EQ(back.Document.Count(), 2);
  // The full path picked inside the project is stored relative to it, as ":\a.png".
  EXPECT_EQ(static_cast<const TRichPictureItem&>(back.Document.Item(1)).FileName, ":\\a.png");
  pick = outside;
  // Drops earlier calls, so the count of one below belongs to this refusal.
  Recorder().Calls.clear();
  handler->InsertPicture(notes);
  EXPECT_EQ(ReadBack().Document.Count(), 2);
  ASSERT_EQ(Recorder().Calls.size(), 1u);
  // The message shows the path in native form, although the chooser handed over the converted one.
  EXPECT_EQ(Recorder().Calls[0].message,
            "Invalid file '" + outsideNative.toStdString() + "'.\rIt is outside of the project or library paths.");
  // It lies in the system's temporary folder, outside the project, so the test removes it itself.
  QFile::remove(outsideNative);
}

}  // namespace
}  // namespace qx::test
