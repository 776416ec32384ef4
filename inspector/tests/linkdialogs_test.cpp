// The parameters and e-mail dialogs of the link editor: how a link is taken
// apart into fields and rows and put together again.
#include <gtest/gtest.h>

#include <QImage>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTest>

#include "foundation/gui/ambrelbutton.h"
#include "foundation/qtstring.h"
#include "foundation/testing/tempuser.h"
#include "foundation/uiservices.h"
#include "inspector/dialogs/listgrid.h"
#include "inspector/linkdialogs.h"
#include "uikit/mac/macbutton.h"

namespace qx::test {
namespace {

// Reads the link while the dialog stays open, so a test can tell a change that rebuilds the link
// at once from one that waits for done(mrOk).
std::string Link(TURLParamsForm& form) {
  return form.GetLink();
}

class URLParamsTest : public ::testing::Test {
protected:
  TempUser user;  // positions.ini goes to a throw-away settings folder
  // Declared after user: members are built in order and destroyed in reverse, so the settings
  // folder is there for the form's whole life.
  TURLParamsForm form;
};

TEST_F(URLParamsTest, ALinkIsTakenApartAndOKUnchangedGivesItBack) {
  form.SetLink("page.htm?a=1&b=2#top");
  EXPECT_EQ(FromQString(form.LinkEdit()->toPlainText()), "page.htm");
  EXPECT_EQ(FromQString(form.BookmarkEdit()->text()), "top");
  TListGrid* grid = form.ParamsTreeList();
  ASSERT_EQ(grid->RowCount(), 2);
  EXPECT_EQ(grid->Cell(0, 0), "a");
  EXPECT_EQ(grid->Cell(0, 1), "1");
  EXPECT_EQ(grid->Cell(1, 0), "b");
  EXPECT_EQ(grid->Cell(1, 1), "2");
  // The link is read before and after OK because OK puts it together again from the fields and
  // rows; neither reading may reorder or lose a part.
  EXPECT_EQ(Link(form), "page.htm?a=1&b=2#top");
  form.done(mrOk);
  EXPECT_EQ(Link(form), "page.htm?a=1&b=2#top");
}

TEST_F(URLParamsTest, DeletingAllRowsLeavesAddressAndBookmark) {
  form.SetLink("page.htm?a=1#top");
  TListGrid* grid = form.ParamsTreeList();
  grid->SetFocusedRow(0);
  EXPECT_TRUE(form.DeleteParamButton()->isEnabled());
  grid->DeleteFocusedRow();
  // With the last row gone there is no row left to delete, so the button goes off again, and the
  // link drops its "?" as well: "page.htm?a=1#top" becomes "page.htm#top".
  EXPECT_EQ(grid->RowCount(), 0);
  EXPECT_FALSE(form.DeleteParamButton()->isEnabled());
  EXPECT_EQ(Link(form), "page.htm#top");
}

TEST_F(URLParamsTest, TheButtonsFollowTheFocusedRow) {
  form.SetLink("p?a=1&b=2&c=3");
  TListGrid* grid = form.ParamsTreeList();
  EXPECT_TRUE(form.AddParamButton()->isEnabled());
  EXPECT_FALSE(form.DeleteParamButton()->isEnabled()) << "no row focused yet";
  grid->SetFocusedRow(0);
  EXPECT_TRUE(form.DeleteParamButton()->isEnabled());
  // Row 0 has nothing above it and row 2 is the last of three, so at each end one of the two move
  // buttons is off.
  EXPECT_FALSE(form.MoveParamUpButton()->isEnabled());
  EXPECT_TRUE(form.MoveParamDownButton()->isEnabled());
  grid->SetFocusedRow(2);
  EXPECT_TRUE(form.MoveParamUpButton()->isEnabled());
  EXPECT_FALSE(form.MoveParamDownButton()->isEnabled());
  // Moving a row rebuilds the link at once.
  grid->MoveFocusedUp();
  // The focused row c=3 goes from index 2 to 1 and takes the focus with it, so a second move would
  // carry the same row on.
  EXPECT_EQ(Link(form), "p?a=1&c=3&b=2");
  EXPECT_EQ(grid->FocusedRow(), 1);
}

TEST_F(URLParamsTest, TheKeysOfTheGrid) {
  form.SetLink("p?a=1&b=2&c=3");
  // A hidden widget can't take the keyboard focus, so the form is shown before the grid gets its
  // keys.
  form.show();
  TListGrid* grid = form.ParamsTreeList();
  grid->setFocus();
  grid->SetFocusedRow(2);
  QTest::keyClick(grid, Qt::Key_Home, Qt::ControlModifier);
  // The keys act on the focused row, and the focus follows it. The names run a,b,c, then c,a,b
  // after Ctrl+Home, a,c,b after Ctrl+Down and a,b,c after Ctrl+End, so Ctrl+Delete then removes
  // c.
  EXPECT_EQ(grid->Cell(0, 0), "c");
  EXPECT_EQ(Link(form), "p?a=1&b=2&c=3") << "moving to the top waits for OK";
  QTest::keyClick(grid, Qt::Key_Down, Qt::ControlModifier);
  EXPECT_EQ(grid->Cell(1, 0), "c");
  QTest::keyClick(grid, Qt::Key_End, Qt::ControlModifier);
  EXPECT_EQ(grid->Cell(2, 0), "c");
  QTest::keyClick(grid, Qt::Key_Delete, Qt::ControlModifier);
  EXPECT_EQ(grid->RowCount(), 2);
  QTest::keyClick(grid, Qt::Key_Delete, Qt::ControlModifier | Qt::ShiftModifier);
  EXPECT_EQ(grid->RowCount(), 2) << "Ctrl alone";
  QTest::keyClick(grid, Qt::Key_Insert);
  EXPECT_EQ(grid->RowCount(), 3);
  // Rows a and b are left at this point, so the new row stands behind them at index 2 and has the
  // focus.
  EXPECT_EQ(grid->FocusedRow(), 2);
  EXPECT_TRUE(grid->IsEditing()) << "a new row is edited at once";
  form.hide();
}

TEST_F(URLParamsTest, PictureWithThreeRows) {
  form.SetLink("\\Shop\\Products?a=1&sort=name&page=2#top");
  form.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
  form.ParamsTreeList()->SetFocusedRow(1);
  EXPECT_EQ(form.ParamsTreeList()->RowCount(), 3);
  const QImage image = form.grab().toImage();
  ASSERT_FALSE(image.isNull());
  // Without the variable the test ends with the check that something was drawn. QImage::save makes
  // no folders, so the folder named here must exist.
  if (const QByteArray dir = qgetenv("QX_SHOTS_DIR"); !dir.isEmpty())
    EXPECT_TRUE(image.save(QString::fromUtf8(dir) + "/urlparams.png"));
  form.hide();
}

struct BuildCase {
  const char* address;
  const char* bookmark;
  // Name and value of each row, in the order in which they appear in the link.
  std::vector<std::pair<std::string, std::string>> rows;
  const char* link;
};

class URLParamsBuild : public ::testing::TestWithParam<BuildCase> {};

TEST_P(URLParamsBuild, TheLinkOfTheFields) {
  const BuildCase& c = GetParam();
  EXPECT_EQ(BuildURLParamsLink(c.address, c.bookmark, c.rows), c.link);
}

// A row without a name is dropped even when it has a value, while an empty value keeps its "=":
// {"", "9"} and {"c", ""} give "p?c=". Marks typed into the bookmark are read as link text:
// "sec?x=9" adds x=9 behind the rows and "sec#top" leaves "top". Blanks around address, names and
// values are cut off.
INSTANTIATE_TEST_SUITE_P(
    LinkParts, URLParamsBuild,
    ::testing::Values(BuildCase{"page.htm", "top", {{"a", "1"}, {"b", "2"}}, "page.htm?a=1&b=2#top"},
                      BuildCase{"page.htm", "top", {}, "page.htm#top"},
                      BuildCase{"p", "", {{"", "9"}, {"c", ""}}, "p?c="},
                      BuildCase{"p", "sec?x=9", {{"a", "1"}}, "p?a=1&x=9"}, BuildCase{"p", "sec#top", {}, "p#top"},
                      BuildCase{"p", "#top", {}, "p#top"},
                      // Query text typed into the address comes behind the rows.
                      BuildCase{"p?z=0#old", "", {{"a", "1"}}, "p?a=1&z=0#old"},
                      BuildCase{" p ", " ", {{" n ", " v "}}, "p?n=v"}, BuildCase{"", "", {}, ""},
                      BuildCase{"", "", {{"a", "1"}}, "?a=1"}));

TEST_F(URLParamsTest, EditingTheFieldsRebuildsTheLink) {
  form.SetLink("p?a=1");
  form.BookmarkEdit()->setText("sec?x=9");
  EXPECT_EQ(Link(form), "p?a=1&x=9");
  // The new text replaces the old one whole: x=9 came from the bookmark field and leaves the link
  // together with it, while the row a=1 stays.
  form.BookmarkEdit()->setText("sec#top");
  EXPECT_EQ(Link(form), "p?a=1#top");
  form.ParamsTreeList()->SetCell(0, 1, "5");
  form.done(mrOk);  // the grid's cells count on OK
  EXPECT_EQ(Link(form), "p?a=5#top");
}

TEST_F(URLParamsTest, TheBookmarkShowsWithoutItsMarks) {
  form.SetLink("p#");
  EXPECT_EQ(FromQString(form.BookmarkEdit()->text()), "");
  // Marks are taken off at both ends, however many there are: "##top#" shows as "top". The second
  // SetLink also shows that the fields are filled afresh.
  form.SetLink("p##top#");
  EXPECT_EQ(FromQString(form.BookmarkEdit()->text()), "top");
}

// --- e-mail ---

struct MailCase {
  const char* address;
  const char* subject;
  const char* link;
};

class MailBuild : public ::testing::TestWithParam<MailCase> {};

TEST_P(MailBuild, TheLinkOfAddressAndSubject) {
  const MailCase& c = GetParam();
  EXPECT_EQ(BuildMailLink(c.address, c.subject), c.link);
}

// The prefix is added when it is missing and written in small letters when it is there. The
// subject goes in front of the other parameters, and one found in the address beats the subject
// field: "Old" stays and "Hi" is dropped. A blank address gives an empty link whatever the subject
// is.
INSTANTIATE_TEST_SUITE_P(MailParts, MailBuild,
                         ::testing::Values(MailCase{"info@example.org", "Hi", "mailto:info@example.org?subject=Hi"},
                                           MailCase{"mailto:info@example.org", "", "mailto:info@example.org"},
                                           MailCase{"info@example.org?cc=boss@example.org", "Hi",
                                                    "mailto:info@example.org?subject=Hi&cc=boss@example.org"},
                                           // A subject in the address field stands once, in front.
                                           MailCase{"MAILTO:a@b.c?cc=d@e.f&subject=Old", "Hi",
                                                    "mailto:a@b.c?subject=Old&cc=d@e.f"},
                                           MailCase{"", "Hi", ""}, MailCase{"   ", "Hi", ""}));

TEST(MailParse, APlaceholderStandsForAnAddressWithoutAt) {
  std::string address, subject;
  ParseMailLink("mailto:info?subject=Hi", address, subject);
  EXPECT_EQ(address, "mailto:someone@example.com");
  EXPECT_EQ(subject, "Hi");
  // The same two strings are passed again on purpose: an empty link must overwrite the "Hi" of the
  // call before.
  ParseMailLink("", address, subject);
  EXPECT_EQ(address, "mailto:someone@example.com");
  EXPECT_EQ(subject, "");
  // Both subject parameters are taken out of the address, in any case of letters, while cc and the
  // bookmark #m stay in it.
  ParseMailLink("MailTo:a@b.c?Subject=One&cc=x@y.z&subject=Two#m", address, subject);
  EXPECT_EQ(address, "mailto:a@b.c?cc=x@y.z#m") << "the prefix in any case";
  EXPECT_EQ(subject, "Two") << "the last subject wins";
}

TEST(EmailForm, TheFieldsBuildTheLink) {
  TempUser user;
  TEmailURLForm form;
  EXPECT_EQ(form.height(), 138);
  EXPECT_EQ(form.minimumWidth(), 412);
  form.SetLink("mailto:info?subject=Hi");
  EXPECT_EQ(FromQString(form.EmailEdit()->text()), "mailto:someone@example.com");
  EXPECT_EQ(FromQString(form.SubjectEdit()->text()), "Hi");
  // The placeholder is ordinary field text, so it goes into the link: "mailto:info?subject=Hi"
  // doesn't come back as it was set.
  EXPECT_EQ(form.GetLink(), "mailto:someone@example.com?subject=Hi");
  form.EmailEdit()->setText("info@example.org?cc=boss@example.org");
  EXPECT_EQ(form.GetLink(), "mailto:info@example.org?subject=Hi&cc=boss@example.org");
  // An empty address empties the whole link, although the subject field still holds "Hi".
  form.EmailEdit()->setText("");
  EXPECT_EQ(form.GetLink(), "");
}

}  // namespace
}  // namespace qx::test
