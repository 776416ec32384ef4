// The rich-text element's editor events: style changes at the caret, keys the
// handlers may consume, the item under the mouse, typing after a link, the
// program's own clipboard data and the drawing hooks.
#include <QApplication>
#include <QMimeData>
#include <QSignalSpy>
#include <QTest>
#include <QTextBlock>
#include <QTextCursor>
#include <map>
#include <memory>
#include <set>

#include "elements/richtext.h"
#include "elements/tests/formcontrolfixture.h"
#include "foundation/qtstring.h"
#include "foundation/richdoc/richdocqt.h"
#include "foundation/richdoc/richedit.h"

namespace qx {
namespace {

// The start kind is set before the item is moved into the document, because the local pointer is
// empty afterwards. The returned reference lets the caller go on changing the stored item, as the
// link's tag shows.
TRichTextItem& AddText(TRichDocument& doc, const std::string& text, int style, TRichItemStart start = rsSameLine) {
  auto item = std::make_unique<TRichTextItem>(text, style);
  item->Start = start;
  return doc.Add(std::move(item));
}

// A shown editor with two paragraphs, "normal headinglink" and "second". They are made of four
// items numbered from 0, and the tests rely on these numbers.
struct LiveEditor : ::testing::Test {
  QWidget window;
  // The window is the parent and deletes the editor, so the fixture needs no clean-up of its own.
  TERichViewEdit* edit = new TERichViewEdit(&window);

  LiveEditor() {
    window.resize(400, 300);
    edit->setGeometry(0, 0, 300, 200);
    window.show();
    // Works on a copy of the editor's data; the changes take effect with LoadData. The link style
    // lands at number 4 because the default sheet already holds styles 0 to 3.
    TRichData d = edit->Data();
    TRichTextStyle link;
    link.Jump = true;
    link.NextStyleNo = 0;
    d.Style.TextStyles.push_back(link);  // 4
    d.Document.Clear();
    AddText(d.Document, "normal ", 0, rsParagraph);
    AddText(d.Document, "heading", 1);
    AddText(d.Document, "link", 4).Tag = "<a.qxpa><><><><>";
    AddText(d.Document, "second", 0, rsParagraph);
    edit->LoadData(d);
    // Pending events are handled here, so that a test can ask for cursor rectangles and send
    // clicks straight away.
    QApplication::processEvents();
  }

  void Caret(const char* word, int offset) {
    QTextCursor c = edit->document()->find(QString::fromUtf8(word));
    // find returns the word as a selection. Setting the position drops it and leaves a bare caret,
    // so Caret("link", 4) stands directly behind the link.
    c.setPosition(c.selectionStart() + offset);
    edit->SetEditCursor(c);
  }
};

TEST_F(LiveEditor, StyleChangesAtTheCaretAreReported) {
  QSignalSpy text(edit, &TECustomRichViewEdit::CurTextStyleChanged);
  QSignalSpy para(edit, &TECustomRichViewEdit::CurParaStyleChanged);
  QSignalSpy moved(edit, &TECustomRichViewEdit::CaretMoved);
  Caret("normal", 2);
  Caret("normal", 3);  // the same style: no report
  // The count so far is the base line, so the test does not fix how many reports the first two
  // moves gave. The move into "heading" has to add exactly one.
  const int afterNormal = text.count();
  Caret("heading", 2);
  EXPECT_EQ(edit->CurTextStyleNo(), 1);
  EXPECT_EQ(text.count(), afterNormal + 1);
  EXPECT_GE(moved.count(), 3);
  const int paras = para.count();
  Caret("second", 1);
  EXPECT_EQ(edit->CurTextStyleNo(), 0);
  EXPECT_EQ(para.count(), paras) << "both paragraphs have style 0";
}

TEST_F(LiveEditor, KeysTheHandlersConsumeDoNotReachTheEditor) {
  Caret("second", 0);
  edit->setFocus();
  // The flag is a pointer that the sender reads after the signal, so the handler must run directly
  // during the emit. Of the typed "xy" just the "y" arrives.
  QObject::connect(edit, &TECustomRichViewEdit::RichKeyDown, edit, [](int key, Qt::KeyboardModifiers, bool* consumed) {
    if (key == Qt::Key_X) *consumed = true;
  });
  QTest::keyClicks(edit, "xy");
  EXPECT_TRUE(edit->toPlainText().endsWith("ysecond"));
}

TEST_F(LiveEditor, TypingRightAfterALinkIsPlainText) {
  Caret("link", 4);
  edit->setFocus();
  QTest::keyClicks(edit, "zz");
  QTextCursor c = edit->document()->find("zz");
  ASSERT_TRUE(c.hasSelection());
  // 0 is also the number that the fixture's link style names as its NextStyleNo.
  EXPECT_EQ(RichTextStyleNoOf(c.charFormat()), 0);
  EXPECT_FALSE(c.charFormat().isAnchor());
  Caret("link", 2);
  QTest::keyClicks(edit, "q");
  EXPECT_NE(edit->toPlainText().indexOf("liqnk"), -1);
  const QTextCursor inLink = edit->document()->find("liqnk");
  EXPECT_TRUE(inLink.charFormat().isAnchor()) << "typing inside a link goes on in the link";
}

TEST_F(LiveEditor, AcceptsChangesOnlyInLiveEditing) {
  EXPECT_TRUE(edit->AcceptsChanges());
  edit->setReadOnly(true);
  EXPECT_FALSE(edit->AcceptsChanges());
  // Read-only is lifted again before design mode is set, so that each refusal has a single cause.
  edit->setReadOnly(false);
  edit->SetDesigning(true);
  EXPECT_FALSE(edit->AcceptsChanges());
}

TEST_F(LiveEditor, MouseUpNamesTheItemUnderTheMouse) {
  QSignalSpy up(edit, &TECustomRichViewEdit::RVMouseUp);
  QTextCursor at = edit->document()->find("heading");
  at.setPosition(at.selectionStart() + 2);
  const QPoint point = edit->cursorRect(at).center();
  // cursorRect gives viewport coordinates, so the click goes to the viewport and not to the editor
  // widget itself.
  QTest::mouseClick(edit->viewport(), Qt::RightButton, Qt::NoModifier, point);
  ASSERT_EQ(up.count(), 1);
  EXPECT_EQ(up.at(0).at(0).value<Qt::MouseButton>(), Qt::RightButton);
  EXPECT_EQ(up.at(0).at(2).toInt(), 1) << "\"heading\" is the second item";
  EXPECT_EQ(edit->ItemAtPoint(QPoint(290, 190)), -1) << "below the text";
}

TEST_F(LiveEditor, CopyCarriesTheRichDataAndPasteMapsTheStyles) {
  QTextCursor c = edit->document()->find("heading");
  c.setPosition(c.selectionStart());
  // The selection runs from the first letter of "heading" to the last of "link", which makes two
  // neighbouring items with different styles.
  c.setPosition(edit->document()->find("link").selectionEnd(), QTextCursor::KeepAnchor);
  edit->SetEditCursor(c);
  // The caller owns the returned data, hence the unique_ptr.
  std::unique_ptr<QMimeData> mime(edit->CreateMimeData());
  ASSERT_TRUE(mime->hasFormat(TECustomRichViewEdit::RichMimeType()));
  EXPECT_TRUE(mime->property(TECustomRichViewEdit::OwnDataProperty()).toBool());

  // This editor is on the stack although it has a parent. It is destroyed at the end of the test,
  // before the window, and then takes itself off the window's list of children.
  TERichViewEdit other(&window);
  std::vector<int> seen;
  other.OnItemInserted = [&](TRichItem& item, TRichData&) { seen.push_back(item.StyleNo()); };
  other.PasteMimeData(mime.get());
  EXPECT_EQ(other.toPlainText(), "headinglink");
  // The document is read back from the editor first, so that the data inspected below contains the
  // pasted items.
  other.ReadBack();
  const TRichData& got = other.Data();
  ASSERT_EQ(got.Document.Count(), 2);
  EXPECT_TRUE(got.TextStyleOf(got.Document.Item(0)).Bold) << "the heading style";
  EXPECT_EQ(got.Document.Item(0).StyleNo(), 1) << "an equal style of the editor is reused";
  // The link style was added to the source editor alone, so the pasted item has to stay a jump in
  // an editor that never loaded that style.
  EXPECT_TRUE(got.IsJump(got.Document.Item(1)));
  EXPECT_EQ(got.Document.Item(1).Tag, "<a.qxpa><><><><>");
  EXPECT_EQ(seen.size(), 2u);

  QMimeData plain;
  plain.setText("just text");
  // Data without the rich format is still accepted and goes in as its plain text.
  other.PasteMimeData(&plain);
  EXPECT_TRUE(other.toPlainText().contains("just text"));
}

}  // namespace
}  // namespace qx
