#include "foundation/richdoc/richdocqt.h"

#include <gtest/gtest.h>

#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextList>
#include <QUrl>
#include <functional>
#include <string>
#include <vector>

#include "foundation/qtstring.h"
#include "foundation/richdoc/richdocxml.h"
#include "foundation/tests/richdoc_sample.h"

namespace qx {
namespace {

using test::AddRichItem;
using test::AddRichText;

TRichData Lines() {
  TRichData d;
  TRichDocument& doc = d.Document;
  AddRichText(doc, "a", 0, 1, rsParagraph);
  AddRichText(doc, "", 0, 1, rsNewLine);
  AddRichText(doc, "b", 2, 1, rsNewLine);
  AddRichText(doc, "", 3, 2, rsParagraph);
  AddRichText(doc, "", 0, 0, rsParagraph);
  AddRichText(doc, "c", 0, 0, rsNewLine);
  AddRichText(doc, "d", 1, 3, rsParagraph);
  AddRichText(doc, "", 1, 3, rsNewLine);
  return d;
}

TRichData Tables() {
  TRichData d;
  TRichDocument& doc = d.Document;
  AddRichItem(doc, std::make_unique<TRichTableItem>(1, 2), 1, rsParagraph);
  auto second = std::make_unique<TRichTableItem>(2, 1);
  second->MergeCells(0, 0, 1, 2);
  AddRichItem(doc, std::move(second), 0, rsParagraph);
  AddRichText(doc, "between", 0, 0, rsParagraph);
  AddRichItem(doc, std::make_unique<TRichTableItem>(1, 1), 2, rsParagraph);
  return d;
}

TRichData Lists() {
  TRichData d = test::RichSample();
  TRichDocument& doc = d.Document;
  doc.Clear();
  for (int level : {0, 1, 1, 0, 1}) {
    test::AddRichMarker(doc, 0, level);
    AddRichText(doc, "item", 0);
  }
  AddRichText(doc, "plain", 0, 0, rsParagraph);
  auto& restart = test::AddRichMarker(doc, 0, 0);
  restart.UseStartFrom = true;
  restart.StartFrom = 4;
  AddRichText(doc, "restart", 0);
  test::AddRichMarker(doc, 1, 0, 2);
  AddRichText(doc, "", 0, 2);  // an empty list item
  return d;
}

TEST(RichQt, DocumentsComeBackFromQTextDocument) {
  struct Case {
    const char* name;
    std::function<TRichData()> make;
  };
  const Case cases[] = {
      {"every item kind", test::RichSample},           {"line breaks and empty lines", Lines},
      {"tables first, last and back to back", Tables}, {"lists", Lists},
      {"empty", [] { return TRichData(); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const TRichData original = c.make();
    QTextDocument doc;
    RichToTextDocument(original, doc);
    TRichData back;
    back.Style = original.Style;
    RichFromTextDocument(doc, back);
    EXPECT_EQ(WriteRichXml(back), WriteRichXml(original));
    EXPECT_TRUE(back == original);
  }
}

TEST(RichQt, TheModelShowsInQTextDocument) {
  const TRichData sample = test::RichSample();
  std::vector<std::string> asked;
  TRichQtImages images;
  images.Picture = [&](const std::string& name) {
    asked.push_back(name);
    QImage image(4, 4, QImage::Format_RGB32);
    image.fill(Qt::red);
    return image;
  };
  images.Bullet = [](int) { return QImage(); };
  QTextDocument doc;
  RichToTextDocument(sample, doc, images);
  EXPECT_EQ(asked, (std::vector<std::string>{"img\\logo.gif", "img\\button.gif"}));
  EXPECT_FALSE(doc.resource(QTextDocument::ImageResource, QUrl("img\\logo.gif")).isNull());
  EXPECT_TRUE(doc.resource(QTextDocument::ImageResource, QUrl(ToQString(RichBulletResourceName(1)))).isNull());

  QTextBlock first = doc.begin();
  EXPECT_EQ(first.text(), QString::fromUtf8("Hello, worldlink\u2028x < y & \"q\" #0x$0A; tab\there\uFFFC"));
  EXPECT_EQ(first.blockFormat().alignment(), Qt::AlignHCenter);
  QTextBlock::iterator it = first.begin();
  EXPECT_EQ(it.fragment().charFormat().anchorNames(), QStringList{"Top anchor"});
  EXPECT_EQ((++it).fragment().charFormat().fontWeight(), QFont::Bold);
  EXPECT_EQ((++it).fragment().charFormat().anchorHref(), "<page.qxpa><><_blank><menu><k>");

  // The list paragraphs: bullets, nested bullets, upper roman.
  std::vector<QTextListFormat::Style> styles;
  std::vector<int> indents;
  for (QTextBlock b = doc.begin(); b.isValid(); b = b.next())
    if (QTextList* list = b.textList()) {
      styles.push_back(list->format().style());
      indents.push_back(list->format().indent());
    }
  EXPECT_EQ(styles, (std::vector<QTextListFormat::Style>{QTextListFormat::ListDisc, QTextListFormat::ListCircle,
                                                         QTextListFormat::ListUpperRoman}));
  EXPECT_EQ(indents, (std::vector<int>{1, 2, 1}));
}

// Text typed into an empty document is in the first text and paragraph styles, looks like them and
// reads back as them.
TEST(RichQt, TextTypedIntoAnEmptyDocumentTakesTheFirstStyles) {
  TRichData d = test::RichSample();
  d.Document.Clear();
  d.Style.TextStyles[0].Size = 17;
  d.Style.TextStyles[0].Italic = true;
  d.Style.ParaStyles[0].Alignment = raCenter;
  QTextDocument doc;
  RichToTextDocument(d, doc, {});
  QTextCursor c(&doc);
  c.insertText("typed");
  QTextCursor at(&doc);
  at.setPosition(2);
  EXPECT_EQ(RichTextStyleNoOf(at.charFormat()), 0);
  EXPECT_EQ(RichParaStyleNoOf(at.blockFormat()), 0);
  EXPECT_EQ(at.charFormat().font().pointSize(), 17);
  EXPECT_TRUE(at.charFormat().fontItalic());
  EXPECT_EQ(at.blockFormat().alignment(), Qt::AlignHCenter);
  RichFromTextDocument(doc, d);
  ASSERT_EQ(d.Document.Count(), 1);
  EXPECT_EQ(d.Document.Item(0).ParaNo, 0);
  EXPECT_EQ(d.Style.TextStyles.size(), test::RichSample().Style.TextStyles.size());
  // Nothing typed: still empty.
  TRichData back = d;
  back.Document.Clear();
  QTextDocument untouched;
  RichToTextDocument(back, untouched, {});
  RichFromTextDocument(untouched, back);
  EXPECT_EQ(back.Document.Count(), 0);
}

// Formats the editor changed become styles of the style sheet: equal ones are reused, others appended.
TEST(RichQt, EditedFormatsFindOrAddStyles) {
  TRichData data;
  AddRichText(data.Document, "one two three", 0, 0, rsParagraph);
  AddRichText(data.Document, "link", 0, 0, rsParagraph);
  data.Style.TextStyles[0].Jump = false;
  TRichTextStyle link = data.Style.TextStyles[0];
  link.Jump = true;
  data.Style.TextStyles.push_back(link);  // 4
  static_cast<TRichTextItem&>(data.Document.Item(1)).TextStyleNo = 4;
  data.Document.Item(1).Tag = "<x.qxpa>";
  QTextDocument doc;
  RichToTextDocument(data, doc);

  QTextCursor c(&doc);
  auto select = [&](int from, int to) {
    c.setPosition(from);
    c.setPosition(to, QTextCursor::KeepAnchor);
  };
  QTextCharFormat red;
  red.setForeground(QColor(255, 0, 0));
  select(0, 3);
  c.mergeCharFormat(red);
  select(8, 13);
  c.mergeCharFormat(red);
  QTextCharFormat blueBold;
  blueBold.setForeground(QColor(0, 0, 255));
  blueBold.setFontWeight(QFont::Bold);
  select(4, 7);
  c.mergeCharFormat(blueBold);  // looks like "Heading"
  QTextBlockFormat centered;
  centered.setAlignment(Qt::AlignHCenter);
  c.mergeBlockFormat(centered);
  QTextCharFormat plain;
  plain.setAnchor(false);
  plain.setAnchorHref(QString());
  select(14, 18);
  c.mergeCharFormat(plain);
  c.movePosition(QTextCursor::End);
  c.insertBlock();
  c.createList(QTextListFormat::ListLowerRoman);
  c.insertText("new");

  TRichData back;
  back.Style = data.Style;
  RichFromTextDocument(doc, back);
  ASSERT_EQ(back.Style.TextStyles.size(), 6u);
  EXPECT_EQ(back.Style.TextStyles[5].Color, 0x0000FF);
  EXPECT_FALSE(back.Style.TextStyles[5].Standard);
  std::vector<int> styles;
  std::vector<std::string> tags;
  for (const auto& item : back.Document) {
    styles.push_back(item->StyleNo());
    tags.push_back(item->Tag);
  }
  // red, blank, Heading, blank, red; the link made plain; the new list item.
  EXPECT_EQ(styles, (std::vector<int>{5, 0, 1, 0, 5, 0, rkListMarker, 0}));
  EXPECT_EQ(tags, (std::vector<std::string>(8)));
  EXPECT_EQ(back.Document.Item(0).ParaNo, 1);  // "Centered"
  ASSERT_EQ(back.Style.ListStyles.size(), 1u);
  EXPECT_EQ(back.Style.ListStyles[0].Levels[0].ListType, ltLowerRoman);
  EXPECT_FALSE(back.Style.ListStyles[0].Standard);
}

TEST(RichQt, ItemsInsertedAtTheCursorReadBack) {
  TRichData data;
  AddRichText(data.Document, "abcd", 0, 0, rsParagraph);
  QTextDocument doc;
  RichToTextDocument(data, doc);
  QTextCursor c(&doc);
  c.setPosition(2);
  TRichDocument picture;
  auto pic = std::make_unique<TRichPictureItem>();
  pic->FileName = "a.gif";
  AddRichItem(picture, std::move(pic), 0, rsSameLine);
  RichInsertDocument(c, data, picture);
  c.movePosition(QTextCursor::End);
  TRichDocument table;
  AddRichItem(table, std::make_unique<TRichTableItem>(1, 2), 0, rsParagraph);
  RichInsertDocument(c, data, table);
  TRichDocument line;
  AddRichItem(line, std::make_unique<TRichBreakItem>(), 0, rsParagraph);
  RichInsertDocument(c, data, line);

  RichFromTextDocument(doc, data);
  std::vector<int> kinds;
  for (const auto& item : data.Document) kinds.push_back(item->StyleNo());
  EXPECT_EQ(kinds, (std::vector<int>{0, rkPicture, 0, rkTable, rkBreak}));
  EXPECT_EQ(static_cast<const TRichTextItem&>(data.Document.Item(2)).Text, "cd");
  EXPECT_EQ(data.Document.Item(2).Start, rsSameLine);
}

}  // namespace
}  // namespace qx
