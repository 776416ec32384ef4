// The item operations of the editor: paragraphs of a selection, pictures,
// bookmarks, tags and lines, each one undo step, read back through the bridge.
#include <gtest/gtest.h>

#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QUrl>

#include "foundation/qtstring.h"
#include "foundation/richdoc/richdocqt.h"
#include "foundation/richdoc/richedit.h"
#include "foundation/tests/richdoc_sample.h"

namespace qx {
namespace {

using test::AddRichItem;
using test::AddRichText;

// Plain picture whose size tells the sources apart: 8 for loaded pictures, 12 for a replacement, 5
// for an inserted one.
QImage Square(int size) {
  QImage image(size, size, QImage::Format_RGB32);
  image.fill(Qt::red);
  return image;
}

// "one " "pic" picture "two", then a table-free second paragraph "three".
TRichData WordsAndPicture() {
  // The items read back in this order, which the tests index directly: 0 is "one ", 1 the picture,
  // 2 "two" and 3 "three".
  TRichData d;
  AddRichText(d.Document, "one ", 0, 0, rsParagraph);
  auto pic = std::make_unique<TRichPictureItem>();
  pic->FileName = ":\\img\\a.png";
  pic->Width = 20;
  pic->Height = 10;
  // Alignment and tag are set to recognisable values because a change of picture has to carry them
  // over.
  pic->VAlign = vaMiddle;
  pic->Tag = "keep";
  AddRichItem(d.Document, std::move(pic), 0, rsSameLine);
  AddRichText(d.Document, "two", 0, 0, rsSameLine);
  // The fourth argument is the paragraph style, so the two paragraphs differ: 0 for the first and
  // 1 for this one.
  AddRichText(d.Document, "three", 0, 1, rsParagraph);
  return d;
}

struct Doc {
  explicit Doc(TRichData d) : data(std::move(d)) {
    TRichQtImages images;
    // Stands in for loading from disk: whatever the file name, an 8 by 8 picture comes back, so no
    // image files are needed.
    images.Picture = [](const std::string&) { return Square(8); };
    RichToTextDocument(data, doc, images);
  }
  // Finds the first occurrence from the start of the document and returns it selected; a word that
  // does not occur gives a null cursor.
  QTextCursor Select(const std::string& word) { return doc.find(ToQString(word)); }
  // The picture selected: it is the character after "one ".
  QTextCursor SelectPicture() {
    QTextCursor c = Select("one ");
    // Setting the position without KeepAnchor drops the word selection, so the anchor stands right
    // before the picture when the next line extends by one character.
    c.setPosition(c.selectionEnd());
    c.setPosition(c.position() + 1, QTextCursor::KeepAnchor);
    return c;
  }
  // Reads into a copy, so data keeps the state the document was built from and several results can
  // be compared with each other.
  TRichData ReadBack() {
    TRichData back = data;
    RichFromTextDocument(doc, back);
    return back;
  }
  TRichData data;
  QTextDocument doc;
};

TEST(RichItems, CurrentPictureAndChangeKeepAlignmentAndTag) {
  Doc d(WordsAndPicture());
  QTextCursor c = d.SelectPicture();
  TRichPictureState p;
  ASSERT_TRUE(RichCurrentPicture(c, p));
  EXPECT_EQ(p.FileName, ":\\img\\a.png");
  EXPECT_EQ(p.Width, 20);
  EXPECT_EQ(p.Height, 10);
  EXPECT_EQ(p.VAlign, vaMiddle);
  EXPECT_EQ(p.Tag, "keep");
  // The width of the image itself, 8 from the fixture's callback, is separate from the display
  // width of 20 stored in the item.
  EXPECT_EQ(p.Picture.width(), 8);
  const TRichData original = d.ReadBack();
  // The last two arguments are the new width and height. Alignment and tag are not passed, so they
  // have to come from the picture being replaced.
  ASSERT_TRUE(RichSetCurrentPicture(c, ":\\img\\b.png", Square(12), 0, 30));
  // One undo step.
  d.doc.undo();
  // One undo empties the stack, so the replacement was a single step and building the document
  // left none of its own.
  EXPECT_FALSE(d.doc.isUndoAvailable());
  EXPECT_EQ(d.ReadBack().Document, original.Document);
  d.doc.redo();
  EXPECT_EQ(RichLastUndoName(d.doc), kRichUndoChangePicture);
  const TRichData back = d.ReadBack();
  const auto& pic = static_cast<const TRichPictureItem&>(back.Document.Item(1));
  // The cast above is unchecked, so the kind is asserted before any picture field is read.
  ASSERT_EQ(pic.Kind(), rkPicture);
  EXPECT_EQ(pic.FileName, ":\\img\\b.png");
  EXPECT_EQ(pic.Width, 0);
  EXPECT_EQ(pic.Height, 30);
  EXPECT_EQ(pic.VAlign, vaMiddle);
  EXPECT_EQ(pic.Tag, "keep");
  // Text is no picture.
  QTextCursor text = d.Select("three");
  EXPECT_FALSE(RichCurrentPicture(text, p));
  EXPECT_FALSE(RichSetCurrentPicture(text, "x", {}, 0, 0));
}

TEST(RichItems, InsertPictureAtTheCaret) {
  Doc d(WordsAndPicture());
  QTextCursor c = d.Select("three");
  // Collapses the selection behind the word, so the picture is inserted after "three" and does not
  // replace it.
  c.setPosition(c.selectionEnd());
  RichInsertPicture(c, d.data.Style, ":\\img\\new.gif", Square(5), vaBaseline);
  EXPECT_EQ(RichLastUndoName(d.doc), kRichUndoInsertPicture);
  const TRichData back = d.ReadBack();
  // The four original items plus the new picture, which is therefore item 4.
  ASSERT_EQ(back.Document.Count(), 5);
  const auto& pic = static_cast<const TRichPictureItem&>(back.Document.Item(4));
  ASSERT_EQ(pic.Kind(), rkPicture);
  EXPECT_EQ(pic.FileName, ":\\img\\new.gif");
  EXPECT_FALSE(pic.StartsLine());
  // The image must also be registered as a document resource under its file name, since Qt looks
  // pictures up there when it draws them.
  EXPECT_FALSE(d.doc.resource(QTextDocument::ImageResource, QUrl(ToQString(":\\img\\new.gif"))).isNull());
}

TEST(RichItems, BookmarkSetRenamedAndRemoved) {
  TRichData data = WordsAndPicture();
  TRichCheckpoint before;
  before.Name = "first";
  data.Document.Item(0).Checkpoint = before;
  TRichCheckpoint tagged;
  tagged.Tag = "t1";
  tagged.RaiseEvent = true;
  data.Document.Item(3).Checkpoint = tagged;  // an unnamed one with a tag
  Doc d(data);
  TRichCheckpointState cp;
  QTextCursor three = d.Select("three");
  ASSERT_TRUE(RichCurrentCheckpoint(three, cp));
  EXPECT_EQ(cp.Name, "");
  // Checkpoints are numbered from 0 in document order: the one on item 0 comes first, so this one
  // is 1.
  EXPECT_EQ(cp.Number, 1);
  EXPECT_EQ(cp.Tag, "t1");
  RichSetCurrentCheckpoint(three, "here", kRichUndoInsertBookmark);
  EXPECT_EQ(RichLastUndoName(d.doc), kRichUndoInsertBookmark);
  ASSERT_TRUE(RichCurrentCheckpoint(three, cp));
  EXPECT_EQ(cp.Name, "here");
  EXPECT_EQ(cp.Tag, "t1");  // kept
  // Setting a name keeps the tag but resets RaiseEvent, which was true in the source data.
  EXPECT_FALSE(cp.RaiseEvent);
  TRichData back = d.ReadBack();
  ASSERT_TRUE(back.Document.Item(3).Checkpoint);
  EXPECT_EQ(back.Document.Item(3).Checkpoint->Name, "here");
  RichRemoveCurrentCheckpoint(three, kRichUndoRemoveBookmark);
  EXPECT_EQ(RichLastUndoName(d.doc), kRichUndoRemoveBookmark);
  EXPECT_FALSE(RichCurrentCheckpoint(three, cp));
  back = d.ReadBack();
  EXPECT_FALSE(back.Document.Item(3).Checkpoint);
  // Removal is limited to the checkpoint at the cursor; the one on the first item survives.
  EXPECT_TRUE(back.Document.Item(0).Checkpoint);
  // Without a checkpoint.
  QTextCursor two = d.Select("two");
  EXPECT_FALSE(RichCurrentCheckpoint(two, cp));
}

TEST(RichItems, TagOfTheCurrentItemAndOfALink) {
  Doc d(WordsAndPicture());
  QTextCursor two = d.Select("two");
  EXPECT_EQ(RichCurrentItemTag(two), "");
  RichSetCurrentItemTag(two, "<v><><><><>");
  EXPECT_EQ(RichCurrentItemTag(two), "<v><><><><>");
  // The tag has to come back character for character, angle brackets included.
  EXPECT_EQ(d.ReadBack().Document.Item(2).Tag, "<v><><><><>");
  QTextCursor pic = d.SelectPicture();
  EXPECT_EQ(RichCurrentItemTag(pic), "keep");
  RichSetCurrentItemTag(pic, "");
  EXPECT_EQ(d.ReadBack().Document.Item(1).Tag, "");
}

TEST(RichItems, SelectionReducedToItsLastPicture) {
  Doc d(WordsAndPicture());
  QTextCursor c = d.Select("one ");
  const int start = c.selectionStart();
  c.setPosition(start);
  c.setPosition(start + 5, QTextCursor::KeepAnchor);  // "one " and the picture
  // Text and a picture together do not count as uniform; after the reduction to the picture alone,
  // the selection does.
  EXPECT_FALSE(RichSelectionUniform(c));
  ASSERT_TRUE(RichReduceToLastPicture(c));
  // "one " takes four characters and the picture one, so the reduced selection runs from start + 4
  // to start + 5.
  EXPECT_EQ(c.selectionStart(), start + 4);
  EXPECT_EQ(c.selectionEnd(), start + 5);
  EXPECT_TRUE(RichSelectionUniform(c));
  // Text last: the selection stays.
  QTextCursor all(&d.doc);
  all.select(QTextCursor::Document);
  // The result is true here although nothing is reduced, so true does not mean that a picture is
  // selected.
  ASSERT_TRUE(RichReduceToLastPicture(all));
  // characterCount includes the final paragraph separator, which a selection cannot cover, hence
  // the minus one.
  EXPECT_EQ(all.selectionEnd() - all.selectionStart(), d.doc.characterCount() - 1);
  QTextCursor none(&d.doc);
  EXPECT_FALSE(RichReduceToLastPicture(none));
}

TEST(RichItems, LineWithWidthStyleAndColour) {
  Doc d(WordsAndPicture());
  QTextCursor c = d.Select("three");
  c.setPosition(c.selectionEnd());
  RichInsertLine(c, d.data.Style, 0, 0, 0x0000FF);
  EXPECT_EQ(RichLastUndoName(d.doc), kRichUndoInsertLine);
  const TRichData back = d.ReadBack();
  // Searched by kind, so the test does not depend on the index at which the line lands.
  const TRichBreakItem* line = nullptr;
  for (const auto& item : back.Document)
    if (item->Kind() == rkBreak) line = static_cast<const TRichBreakItem*>(item.get());
  ASSERT_TRUE(line);
  EXPECT_EQ(line->Width, 1);  // never thinner than 1
  EXPECT_EQ(line->Color, 0x0000FF);
  EXPECT_EQ(line->Style, 0);
}

TEST(RichItems, ParagraphStylesOfTheSelectionAndBorderWidth) {
  TRichData data = WordsAndPicture();
  Doc d(data);
  QTextCursor all(&d.doc);
  all.select(QTextCursor::Document);
  EXPECT_EQ(RichSelectedParaStyles(all, d.data.Style), (std::vector<int>{0, 1}));
  QTextCursor caret = d.Select("three");
  EXPECT_EQ(RichSelectedParaStyles(caret, d.data.Style), (std::vector<int>{1}));
  TRichBorder b;
  b.Width = 2;
  b.InternalWidth = 1;
  // Indexed by border style, for Width 2 and InternalWidth 1: 5 adds up as 2 + 1 + 2, 8 as 2 + 1 +
  // 2 + 1 + 2, and 7 as three widths and one gap.
  const int widths[] = {0, 2, 5, 8, 7, 7};
  for (int style = 0; style <= 5; ++style) {
    b.Style = style;
    EXPECT_EQ(RichBorderTotalWidth(b), widths[style]) << style;
  }
}

TEST(RichItems, CollapseGivesTheStyleForTyping) {
  Doc d(WordsAndPicture());
  QTextCursor c = d.Select("two");
  // The style is left on the cursor itself, so the text inserted next through the same cursor
  // takes it.
  RichCollapseWithStyle(c, d.data.Style, 1);
  EXPECT_FALSE(c.hasSelection());
  c.insertText("x");
  // No other word of the sample contains an "x", so the search can only hit the typed letter.
  QTextCursor x = d.Select("x");
  // charFormat describes the character before the position, so the cursor has to stand behind the
  // "x".
  x.setPosition(x.selectionEnd());
  EXPECT_EQ(RichTextStyleNoOf(x.charFormat()), 1);
}

}  // namespace
}  // namespace qx
