// The rich-text element: the document loaded from the stored rich-text XML
// is shown in the editor, edits are written back, the stream form escapes
// control characters, and the element's feature set.
#include "elements/richtext.h"

#include <QFile>
#include <QTest>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextTable>

#include "elements/tests/formcontrolfixture.h"
#include "foundation/qtstring.h"
#include "foundation/richdoc/richdocxml.h"

namespace qx {
namespace {

using test::SimFixture;

// EXPECT_TRUE is used because the ASSERT macros cannot stand in a function that returns a value. A
// missing file is therefore recorded as a failure, but the test goes on with an empty string.
std::string ReadFixture(const char* name) {
  QFile f(QStringLiteral(QX_TEST_DATA "/e2/") + QLatin1String(name));
  EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << name;
  return f.readAll().toStdString();
}

struct RichFixture : SimFixture {
  TERichViewEdit* edit = nullptr;
  void SetUp() override { edit = Create<TERichViewEdit>("TERichViewEdit"); }
};

TEST_F(RichFixture, NewElementIsEmpty) {
  EXPECT_EQ(edit->size(), QSize(185, 89));
  EXPECT_EQ(edit->HTMLAttributes()->XmlValue(), "");
  const TRichStyleSheet sheet = TERichViewEdit::DefaultStyleSheet();
  // The size is asserted before the styles are indexed, since reading past the end of the list
  // would be undefined.
  ASSERT_EQ(sheet.TextStyles.size(), 4u);
  EXPECT_EQ(sheet.TextStyles[1].StyleName, "Heading");
  EXPECT_EQ(sheet.TextStyles[1].Color, 0x00FF0000);
  EXPECT_TRUE(sheet.TextStyles[1].Bold);
  ASSERT_EQ(sheet.ParaStyles.size(), 8u);
  EXPECT_EQ(sheet.ParaStyles[1].Alignment, raCenter);
  EXPECT_TRUE(sheet.ParaStyles[4].StyleProtect);
}

TEST_F(RichFixture, StoredXmlIsShownAndEditsAreWrittenBack) {
  const std::string stored = ReadFixture("letter.xml");
  // The CDATA wrapper lets the document's own tags travel as plain text inside the property, so
  // the fixture must not contain "]]>" itself.
  Set(edit, "xmlvalue", "<![CDATA[" + stored + "]]>");
  EXPECT_EQ(edit->toPlainText(), "Dear reader\nThe second paragraph.");
  QTextCursor c(edit->document());
  c.movePosition(QTextCursor::Start);
  // Bold may be carried by the cursor's format, the block's format or the first fragment's format.
  // Any one of them satisfies the check, and so does a weight above Bold.
  EXPECT_TRUE(c.charFormat().fontWeight() >= QFont::Bold || c.block().charFormat().fontWeight() >= QFont::Bold ||
              c.block().begin().fragment().charFormat().fontWeight() >= QFont::Bold);

  // Typing in the editor reaches the stored value.
  edit->setFocus();
  c.movePosition(QTextCursor::End);
  // The cursor is a separate copy, so moving it leaves the widget's caret alone. Without this call
  // the typed text would not land at the end of the document.
  edit->setTextCursor(c);
  QTest::keyClicks(edit, " Bye");
  const QString value = edit->HTMLAttributes()->XmlValue();
  ASSERT_TRUE(value.startsWith("\r\n<![CDATA[<richdata"));
  ASSERT_TRUE(value.endsWith("]]>"));
  TRichData back;
  // The wrapper is cut off by length: CR LF and "<![CDATA[" make 11 characters and "]]>" makes 3,
  // so the XML starts at 11 and is 14 shorter than the value.
  ASSERT_TRUE(ReadRichXml(FromQString(value.mid(11, value.size() - 14)), back));
  ASSERT_GE(back.Document.Count(), 2);
  const auto& last = static_cast<const TRichTextItem&>(back.Document.Item(back.Document.Count() - 1));
  EXPECT_EQ(last.Text, "The second paragraph. Bye");

  // Writing the value back, with or without the wrapper, gives the same document.
  auto* other = Create<TERichViewEdit>("TERichViewEdit", QPoint(300, 10));
  other->HTMLAttributes()->SetXmlValue(value);
  EXPECT_EQ(other->toPlainText(), edit->toPlainText());
  other->HTMLAttributes()->SetXmlValue(value.mid(11, value.size() - 14));
  // The bare XML was set, yet the value reads back with the wrapper, identical to the first
  // editor's.
  EXPECT_EQ(other->HTMLAttributes()->XmlValue(), value);
}

TEST_F(RichFixture, EmptyValuesAndWrongRoots) {
  Set(edit, "xmlvalue", ReadFixture("letter.xml"));
  const QString before = edit->toPlainText();
  // An empty value and one of nothing but white space are both ignored, so the shown text stays.
  // The well-formed XML with another root below does empty the editor, and the value then reads as
  // an empty string.
  edit->HTMLAttributes()->SetXmlValue("");
  edit->HTMLAttributes()->SetXmlValue("  \r\n ");
  EXPECT_EQ(edit->toPlainText(), before);
  edit->HTMLAttributes()->SetXmlValue("<other><document/></other>");
  EXPECT_EQ(edit->toPlainText(), "");
  EXPECT_EQ(edit->HTMLAttributes()->XmlValue(), "");
}

TEST_F(RichFixture, StreamValueEscapesControlCharacters) {
  Set(edit, "xmlvalue", ReadFixture("letter.xml"));
  const QString stream = edit->HTMLAttributes()->StreamValue();
  ASSERT_FALSE(stream.isEmpty());
  // 33 is the first code after the blank (32), so blanks have to be escaped as well as control
  // characters.
  for (QChar ch : stream) EXPECT_GE(ch.unicode(), 33u);
  auto* other = Create<TERichViewEdit>("TERichViewEdit", QPoint(300, 10));
  other->SetLines(stream);
  EXPECT_EQ(other->toPlainText(), edit->toPlainText());
  EXPECT_EQ(other->Lines(), stream);
}

TEST_F(RichFixture, AlertNeedsCanAlertAndBoundsObeyTheLocks) {
  edit->SetCanAlert(false);
  edit->Border()->SetAlert(true);
  EXPECT_FALSE(edit->GetAlert());
  edit->SetCanAlert(true);
  edit->SetAlert(true);
  EXPECT_TRUE(edit->GetAlert());
  // Withdrawing the permission also takes down an alert that is already showing.
  edit->SetCanAlert(false);
  EXPECT_FALSE(edit->GetAlert());

  edit->SetBounds(10, 10, 185, 89);
  edit->SetDesignFlags(dfPositionLocked | dfSizeLocked);
  edit->SetBounds(40, 40, 300, 300);
  EXPECT_EQ(edit->BoundsRect(), QRect(10, 10, 185, 89));
  // The new flags replace the earlier two locks. With the width alone locked, the requested 300 is
  // dropped and 185 stays, while the height goes from 89 to 120.
  edit->SetDesignFlags(dfWidthLocked);
  edit->SetBounds(10, 10, 300, 120);
  EXPECT_EQ(edit->BoundsRect(), QRect(10, 10, 185, 120));
}

// Selects exactly what lies between the two words, which is the table, and presses Backspace. The
// table count has to be 1 before and after the key.
TEST_F(RichFixture, BackspaceKeepsAWholeTable) {
  QTextCursor c(edit->document());
  c.insertText("before");
  c.insertTable(2, 2);
  c.movePosition(QTextCursor::End);
  c.insertText("after");
  const int tables = [&] {
    int n = 0;
    // The cast gives null for a frame that is not a table, so other child frames add nothing to
    // the count.
    for (QTextFrame* f : edit->document()->rootFrame()->childFrames()) n += qobject_cast<QTextTable*>(f) ? 1 : 0;
    return n;
  }();
  ASSERT_EQ(tables, 1);
  QTextCursor all(edit->document());
  all.select(QTextCursor::Document);
  all.setPosition(6);
  // Position 6 is the end of "before". The character count includes the closing paragraph mark, so
  // "after" plus that mark takes 6 characters and the selection ends right in front of "after".
  all.setPosition(edit->document()->characterCount() - 6, QTextCursor::KeepAnchor);
  edit->setTextCursor(all);
  QTest::keyClick(edit, Qt::Key_Backspace);
  int after = 0;
  for (QTextFrame* f : edit->document()->rootFrame()->childFrames()) after += qobject_cast<QTextTable*>(f) ? 1 : 0;
  EXPECT_EQ(after, 1);
}

}  // namespace
}  // namespace qx
