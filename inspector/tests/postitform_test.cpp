// The note dialog: the text comes back as it was written, read-only mode,
// and its place on the screen.
#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QPlainTextEdit>
#include <QScreen>
#include <QTest>

#include "foundation/gui/tests/guitestutil.h"
#include "foundation/settings.h"
#include "foundation/testing/tempuser.h"
#include "foundation/uiservices.h"
#include "inspector/dialogs/postitform.h"
#include "uikit/mac/macbutton.h"

namespace qx::test {
namespace {

// The tests work on the one form that PostitForm() returns. TearDown deletes it, so the next
// PostitForm() call starts with a new form and no text, caption or read-only state passes from one
// test to another.
class PostitTest : public ::testing::Test {
protected:
  void TearDown() override { delete PostitForm(); }
  TempUser user;
};

TEST_F(PostitTest, SeveralLinesComeBackUnchangedWithTheirLineBreaks) {
  std::string note = "first line\r\nsecond line\r\n\r\nlast, after an empty one";
  const std::string given = note;
  // The click is arranged first, because ExecuteNoteDialog runs the dialog modally and returns
  // only once it is closed. macSpeedButton1 accepts the note; macSpeedButton2, used further down,
  // cancels.
  WhenModal([](QWidget* w) { QTest::mouseClick(w->findChild<TmacSpeedButton*>("macSpeedButton1"), Qt::LeftButton); });
  ASSERT_TRUE(ExecuteNoteDialog(note, "home.Panel1.note", false));
  EXPECT_EQ(note, given);
  // The dialog is left as it was found: its caption, an empty text, writable.
  EXPECT_EQ(PostitForm()->windowTitle(), "Note");
  EXPECT_EQ(PostitForm()->GetNoteText(), "");
  EXPECT_FALSE(PostitForm()->ReadOnly());
}

TEST_F(PostitTest, TypedLinesAreJoinedWithCrLf) {
  TPostitForm* form = PostitForm();
  form->SetNoteText("a");
  form->show();
  QPlainTextEdit* memo = form->NoteMemo();
  memo->moveCursor(QTextCursor::End);
  // The memo keeps the new line as a paragraph break, which Qt reports as a bare \n, so
  // GetNoteText has to turn it into \r\n.
  QTest::keyClick(memo, Qt::Key_Return);
  QTest::keyClicks(memo, "b");
  EXPECT_EQ(form->GetNoteText(), "a\r\nb");
}

TEST_F(PostitTest, TheCaptionNamesThePropertyWhileTheDialogRuns) {
  std::string note = "x";
  QString seen;
  WhenModal([&seen](QWidget* w) {
    seen = w->windowTitle();
    QTest::mouseClick(w->findChild<TmacSpeedButton*>("macSpeedButton2"), Qt::LeftButton);
  });
  EXPECT_FALSE(ExecuteNoteDialog(note, "home.Panel1.note", false));
  EXPECT_EQ(seen, "Note editor - home.Panel1.note");
  EXPECT_EQ(note, "x");
}

TEST_F(PostitTest, ReadOnlyShowsTheTextButOffersNoOK) {
  std::string note = "keep me";
  bool okEnabled = true, memoReadOnly = false;
  QString shown;
  WhenModal([&](QWidget* w) {
    auto* form = static_cast<TPostitForm*>(w);
    okEnabled = form->OKButton()->isEnabled();
    memoReadOnly = form->NoteMemo()->isReadOnly();
    shown = form->NoteMemo()->toPlainText();
    // OK is disabled here, yet the callback must still end the modal loop, or ExecuteNoteDialog
    // would not return. Escape does that and counts as a cancel.
    QTest::keyClick(form->NoteMemo(), Qt::Key_Escape);
  });
  EXPECT_FALSE(ExecuteNoteDialog(note, "p", true));
  EXPECT_FALSE(okEnabled);
  EXPECT_TRUE(memoReadOnly);
  EXPECT_EQ(shown, "keep me");
  EXPECT_EQ(note, "keep me");
}

TEST_F(PostitTest, FirstShowCentresLaterShowsKeepTheSavedPlace) {
  const QRect screen = QGuiApplication::primaryScreen()->geometry();
  {
    TPostitForm* form = PostitForm();
    form->show();
    EXPECT_EQ(form->x(), (screen.width() - form->width()) / 2);
    EXPECT_EQ(form->y(), (screen.height() - form->height()) / 2);
    // The place must outlive the form object. This form is moved, closed through done() and then
    // deleted, so the second form can get 40, 50 only from a place stored outside the first.
    form->move(40, 50);
    form->done(mrCancel);
    delete form;
  }
  TPostitForm* again = PostitForm();
  again->show();
  EXPECT_EQ(again->pos(), QPoint(40, 50));
}

}  // namespace
}  // namespace qx::test
