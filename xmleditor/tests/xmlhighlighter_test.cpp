#include "xmleditor/xmlhighlighter.h"

#include "xmleditor/textstore.h"

#include <gtest/gtest.h>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <string>
#include <vector>

namespace qx {
namespace {

// The kinds of text a line is coloured with, by their foreground colours,
// as "start:length:colour" items.
std::vector<std::string> Colours(const QTextDocument& doc, int block) {
  std::vector<std::string> out;
  for (const QTextLayout::FormatRange& r : TXmlHighlighter::FormatsOf(doc.findBlockByNumber(block)))
    out.push_back(std::to_string(r.start) + ":" + std::to_string(r.length) + ":" +
                  r.format.foreground().color().name().toStdString());
  return out;
}

std::string ColourAt(const QTextDocument& doc, int block, int column) {
  std::string colour;
  // Later ranges are drawn over earlier ones.
  for (const QTextLayout::FormatRange& r : TXmlHighlighter::FormatsOf(doc.findBlockByNumber(block)))
    if (column >= r.start && column < r.start + r.length) colour = r.format.foreground().color().name().toStdString();
  return colour;
}

class Highlighting : public ::testing::Test {
protected:
  Highlighting() { highlighter_.setDocument(&doc_); }
  std::string Kind(THighlightKind kind) const {
    return highlighter_.Format(kind).foreground().color().name().toStdString();
  }

  QTextDocument doc_;
  TXmlHighlighter highlighter_;
};

TEST_F(Highlighting, OnlyTheLinesDrawnAreColouredAndStatesCarryAcrossLines) {
  std::string text = "<a x=\"1\">\n<!-- a comment\n";
  for (int i = 0; i < 5000; ++i) text += "still comment " + std::to_string(i) + "\n";
  text += "end -->\n<b>http://example.org &amp;</b>\n</a>";
  doc_.setPlainText(QString::fromStdString(text));
  const int last = doc_.blockCount() - 1;

  // Nothing is coloured until a line is drawn.
  for (int b : {0, 100, last}) EXPECT_TRUE(Colours(doc_, b).empty()) << b;

  // Drawing the end of the text works out the states before it on the spot.
  highlighter_.HighlightRange(last - 2, last);
  EXPECT_EQ(highlighter_.KnownStates(), last + 1);
  EXPECT_EQ(ColourAt(doc_, last - 2, 0), Kind(hkComment));  // "end -->" is still inside the comment
  EXPECT_EQ(ColourAt(doc_, last - 1, 1), Kind(hkKeyword));  // the tag name of <b>
  EXPECT_EQ(ColourAt(doc_, last - 1, 3), Kind(hkWebUrl));
  EXPECT_EQ(ColourAt(doc_, last - 1, 23), Kind(hkSpecialChars));
  // The lines between were not coloured.
  EXPECT_TRUE(Colours(doc_, 100).empty());
  EXPECT_TRUE(Colours(doc_, 0).empty());

  highlighter_.HighlightRange(0, 0);
  EXPECT_EQ(ColourAt(doc_, 0, 1), Kind(hkKeyword));
  EXPECT_EQ(ColourAt(doc_, 0, 3), Kind(hkAttribute));
  EXPECT_EQ(ColourAt(doc_, 0, 5), Kind(hkAttributeValue));
}

TEST_F(Highlighting, AnEditRecoloursTheLinesItChangesTheStateOf) {
  doc_.setPlainText("<a>\ntext\n<b/>\n</a>");
  highlighter_.HighlightRange(0, 3);
  EXPECT_EQ(ColourAt(doc_, 2, 1), Kind(hkKeyword));

  // Opening a comment on line 2 turns the lines below into comment.
  QTextCursor cursor(doc_.findBlockByNumber(1));
  cursor.insertText("<!--");
  highlighter_.HighlightRange(0, 3);
  EXPECT_EQ(ColourAt(doc_, 1, 5), Kind(hkComment));
  EXPECT_EQ(ColourAt(doc_, 2, 1), Kind(hkComment));
  EXPECT_EQ(ColourAt(doc_, 3, 1), Kind(hkComment));

  // And closing it gives the tags back.
  cursor.insertText("-->");
  highlighter_.HighlightRange(0, 3);
  EXPECT_EQ(ColourAt(doc_, 2, 1), Kind(hkKeyword));

  // FinishStates works out every line at once.
  highlighter_.FinishStates();
  EXPECT_EQ(highlighter_.KnownStates(), doc_.blockCount());

  // Detached, the lines lose their colours.
  highlighter_.setDocument(nullptr);
  for (int b = 0; b < doc_.blockCount(); ++b) EXPECT_TRUE(Colours(doc_, b).empty()) << b;
}

// With a text store the view asks for each line's colours as it lays it out.
class StoreHighlighting : public Highlighting {
protected:
  StoreHighlighting() { highlighter_.SetStore(&store_); }
  std::string StoreColourAt(int line, int column) {
    const std::u16string text = store_.LineText(line);
    std::string colour;
    for (const QTextLayout::FormatRange& r : highlighter_.LineFormats(line, QString::fromStdU16String(text)))
      if (column >= r.start && column < r.start + r.length) colour = r.format.foreground().color().name().toStdString();
    return colour;
  }
  TTextStore store_;
};

TEST_F(StoreHighlighting, StatesCarryAcrossLinesAndFollowEdits) {
  std::u16string text = u"<a x=\"1\">\n<!-- a comment\n";
  for (int i = 0; i < 3000; ++i) text += u"still comment\n";
  text += u"end -->\n<b>http://example.org &amp;</b>\n</a>";
  store_.SetText(text);
  EXPECT_EQ(highlighter_.document(), nullptr);
  const int last = store_.LineCount() - 1;
  EXPECT_EQ(highlighter_.KnownStates(), 0);

  // The last lines, asked for first, know what the lines above left open.
  EXPECT_EQ(StoreColourAt(last - 2, 0), Kind(hkComment));
  EXPECT_EQ(StoreColourAt(last - 1, 1), Kind(hkKeyword));
  EXPECT_EQ(StoreColourAt(last - 1, 3), Kind(hkWebUrl));
  EXPECT_EQ(StoreColourAt(last - 1, 23), Kind(hkSpecialChars));
  EXPECT_EQ(StoreColourAt(0, 3), Kind(hkAttribute));

  // Closing the comment on its first line gives the tags below back.
  store_.Insert(store_.LineEnd(1), u"-->");
  EXPECT_LE(highlighter_.KnownStates(), 1);
  EXPECT_EQ(StoreColourAt(last - 2, 0), Kind(hkDefaultText));
  EXPECT_EQ(StoreColourAt(last - 1, 1), Kind(hkKeyword));
  highlighter_.FinishStates();
  EXPECT_EQ(highlighter_.KnownStates(), store_.LineCount());

  // Detached, no line has colours.
  highlighter_.SetStore(nullptr);
  EXPECT_TRUE(highlighter_.LineFormats(0, "<a>").isEmpty());
}

}  // namespace
}  // namespace qx
