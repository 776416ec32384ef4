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

TRichTextItem& AddText(TRichDocument& doc, const std::string& text, int para = 0, TRichItemStart start = rsSameLine) {
  auto item = std::make_unique<TRichTextItem>(text, 0);
  item->ParaNo = para;
  item->Start = start;
  return doc.Add(std::move(item));
}

// The dialog runner answers with Result after Choose; what the dialog showed is kept.
struct DialogAnswer {
  int result = 1;
  std::function<void(TRVItemDialog&)> choose;
  int shown = 0;
};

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
    const int na = static_cast<int>(d.Style.ParaStyles.size());
    d.Style.ParaStyles.push_back(a);
    d.Style.ParaStyles.push_back(b);
    AddText(d.Document, "first", na, rsParagraph);
    AddText(d.Document, "second", na + 1, rsParagraph);
    edit->LoadData(d);
  }
  void Select(const char* from, const char* to) {
    QTextCursor c(edit->document());
    c.setPosition(edit->document()->find(QString::fromUtf8(from)).selectionStart());
    c.setPosition(edit->document()->find(QString::fromUtf8(to)).selectionEnd(), QTextCursor::KeepAnchor);
    edit->SetEditCursor(c);
  }
  const TRichParaStyle& ParaOf(const char* word) {
    const int no = RichParaStyleNoOf(edit->document()->find(QString::fromUtf8(word)).blockFormat());
    return edit->Data().Style.ParaStyles.at(no);
  }

  QWidget window;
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
  EXPECT_EQ(JoinLinkTag({" V ", "", "", "", ""}), "<V><><><><>");
  EXPECT_EQ(TProjectHandler::MakeLinkTag(nullptr, "<V><><><><>"), "<V><><><><>");
  EXPECT_EQ(TProjectHandler::MakeLinkTag(nullptr, "0"), "");
  EXPECT_EQ(TProjectHandler::MakeLinkTag(nullptr, "  "), "");
}

// --- the paragraph command -----------------------------------------------------------------------

TEST_F(RichItemCommands, ParagraphDialogGetsSharedValuesAndMixedOnes) {
  TRichParaStyle a, b;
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
    auto& p = static_cast<TRV_ParagraphPropsForm&>(form);
    left = p.LeftIndentEdit()->value();
    right = p.GetRightIndent();
    before = p.GetSpaceBefore();
    first = p.FirstLineIndentEdit()->value();
    hanging = p.GetFirstLineIndent() < 0;
    align = p.GetAlignment();
    spacing = p.GetLineSpacing();
  };
  handler.ParagraphProperties(edit);
  ASSERT_EQ(answer.shown, 1);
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
  EXPECT_EQ(ParaOf("first").FirstIndent, -20);
}

TEST_F(RichItemCommands, ParagraphValuesAppliedAsOneUndoStepExceptToProtectedOnes) {
  TRichParaStyle a, b;
  b.StyleProtect = true;
  b.LeftIndent = 3;
  TwoParagraphs(a, b);
  const TRichData before = edit->Data();
  Select("first", "second");
  answer.choose = [](TRVItemDialog& form) {
    auto& p = static_cast<TRV_ParagraphPropsForm&>(form);
    p.SetLeftIndent(40);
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
  EXPECT_FALSE(edit->document()->isUndoAvailable());
  EXPECT_EQ(ParaOf("first").LeftIndent, 0);
  // Cancel changes nothing.
  answer.result = 2;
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
  TRichData back = edit->Data();
  RichFromTextDocument(*edit->document(), back);
  const TRichBreakItem* line = nullptr;
  for (const auto& item : back.Document)
    if (item->Kind() == rkBreak) line = static_cast<const TRichBreakItem*>(item.get());
  ASSERT_TRUE(line);
  EXPECT_EQ(line->Width, 3);
  EXPECT_EQ(line->Color, 0x0000FF);
  EXPECT_EQ(line->Style, 0);
}

TEST_F(RichItemCommands, BookmarkSetRemovedAndDeleted) {
  TwoParagraphs({}, {});
  Select("second", "second");
  answer.choose = [](TRVItemDialog& form) { static_cast<TRV_BookmarkForm&>(form).BookmarkEdit()->setText(" here "); };
  handler.EditBookmark(edit);
  TRichCheckpointState cp;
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
    b.BookmarkEdit()->setText("   ");
  };
  handler.EditBookmark(edit);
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
  answer.result = 3;  // "Delete"
  handler.EditBookmark(edit);
  EXPECT_FALSE(RichCurrentCheckpoint(edit->EditCursor(), cp));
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
  const int picture = edit->document()->find("second").selectionEnd();
  const int tailEnd = edit->document()->find("tail").selectionEnd();
  int asked = 0;
  bool clearShown = true;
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
  edit->SetEditCursor(mixed);
  try {
    handler.EditBookmark(edit);
    ADD_FAILURE() << "no refusal";
  } catch (const EQXDesignerErrorMessage& e) {
    EXPECT_STREQ(e.what(), "Bookmark can not be inserted if selection contains more than one type.");
  }
  EXPECT_EQ(asked, 1);
  EXPECT_EQ(answer.shown, 0);
  RichLinkEditor() = {};
}

}  // namespace
}  // namespace qx
