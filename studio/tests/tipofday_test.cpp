/*
 * Checks how tip files are parsed and how the tip window steps through the tips, remembers its
 * place and lays itself out. The parser gets its bytes directly, while the window tests write
 * small tip files into a temporary user's help folder and open the form on it. The form reads the
 * files and the stored position when it is constructed, so both must be in place before that. Each
 * showing then moves on by one tip, and the position and the start-up choice pass from one form to
 * the next through the main ini file.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFontMetrics>
#include <QLabel>
#include <QTest>

#include "foundation/inifile.h"
#include "foundation/nativepath.h"
#include "foundation/pathfuncs.h"
#include "foundation/projectutils.h"
#include "foundation/settings.h"
#include "foundation/testing/tempuser.h"
#include "studio/dialogs/tipofday.h"
#include "studio/startup.h"
#include "uikit/mac/maccheckbox.h"
#include "uikit/mac/mactipcontainer.h"

namespace qx {
namespace {

// Writes the byte order mark and then each 16-bit unit as two bytes: U+00E9 becomes E9 00 in
// little endian and 00 E9 in big endian. The pairs are built from braces, which keep a zero byte
// that a C string would end at.
std::string Utf16(const std::u16string& text, bool bigEndian) {
  std::string bytes = bigEndian ? "\xFE\xFF" : "\xFF\xFE";
  for (char16_t c : text) {
    const char hi = static_cast<char>(c >> 8), lo = static_cast<char>(c & 0xFF);
    bytes += bigEndian ? std::string{hi, lo} : std::string{lo, hi};
  }
  return bytes;
}

TEST(TipFiles, EveryEncodingGivesTheSameTips) {
  // The text covers the rules in one go: tag names match in any case, other elements are skipped,
  // entities and CDATA are resolved, outer blanks are trimmed, and blank or empty tips are
  // dropped. Each kept tip gets a line break in front.
  const std::u16string xml =
      u"<Tips>\r\n <tip>  Caf\u00e9 &lt;b&gt; first </tip><other>x</other>\r\n <TIP><![CDATA[second]]></TIP>"
      u"<tip>   </tip><tip/></Tips>";
  const std::vector<std::u16string> expected = {u"\r\nCaf\u00e9 <b> first", u"\r\nsecond"};
  std::string utf8;
  // The accented letter is the only character above ASCII here, so it alone needs two bytes and
  // all others are copied as one.
  for (char16_t c : xml) utf8 += c == u'\u00e9' ? std::string("\xC3\xA9") : std::string(1, static_cast<char>(c));
  std::string ansi;
  // In windows-1252 the letter is the single byte E9. Followed by a blank that is not valid UTF-8,
  // so these bytes cannot be read as the unmarked UTF-8 case.
  for (char16_t c : xml) ansi += static_cast<char>(c);
  const struct {
    const char* name;
    std::string bytes;
  } files[] = {{"utf-16 le", Utf16(xml, false)},
               {"utf-16 be", Utf16(xml, true)},
               {"utf-8 with mark", "\xEF\xBB\xBF" + utf8},
               {"utf-8", utf8},
               {"windows-1252", ansi}};
  for (const auto& f : files) EXPECT_EQ(ParseTips(f.bytes), expected) << f.name;
  EXPECT_TRUE(ParseTips("").empty());
  // Text that breaks off inside a tip still gives the tips completed before it.
  EXPECT_EQ(ParseTips("<tips><tip>kept</tip><tip>broken").size(), 1u);
}

class TipWindow : public ::testing::Test {
protected:
  // The two files together give three tips in the order one, two, three; the numbers in the file
  // names have a gap that must not end the search.
  void SetUp() override {
    folder_ = user_.Native("help");
    QDir().mkpath(folder_);
    Write("tips1", "<tips><tip>one</tip><tip>two</tip></tips>");
    Write("tips3", "<tips><tip>three</tip></tips>");
  }
  void Write(const char* name, const char* text) {
    QFile file(folder_ + "/" + name + ".xml");
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(text);
  }
  // Needs a current tip, so it is called after show: before that the index can be -1.
  static QString Shown(const TTipOfDayForm& form) {
    const TmacTipContainer* tips = form.TipOfDayPanel();
    return tips->Tips().Items(tips->TipIndex())->Tip();
  }

  test::TempUser user_;
  QString folder_;
};

TEST_F(TipWindow, EachShowingMovesOnAndTheLastIsRemembered) {
  {
    // The index starts at 0 and each show steps on before displaying, so the three showings give
    // 1, 2 and 0, and "one" comes last.
    TTipOfDayForm form(nullptr, user_.Studio("help"));
    ASSERT_EQ(form.TipOfDayPanel()->Tips().Count(), 3);
    EXPECT_EQ(form.TipOfDayPanel()->TipIndex(), 0);  // no "Last" yet
    form.show();
    EXPECT_EQ(Shown(form), "\r\ntwo");
    form.hide();
    form.show();
    EXPECT_EQ(Shown(form), "\r\nthree");
    form.hide();
    form.show();
    EXPECT_EQ(Shown(form), "\r\none");  // past the last tip it starts again
  }
  // The default of -2 is no value the form would store, so a missing entry cannot pass for a
  // stored 0.
  EXPECT_EQ(TIniFile(GetMainIniPath()).ReadInteger("TipOfDay", "Last", -2), 0);

  // A stored 7 is out of range for three tips. The form then starts at -1, and the step made by
  // show leads to the first tip.
  TIniFile(GetMainIniPath()).WriteInteger("TipOfDay", "Last", 7);
  TTipOfDayForm form(nullptr, user_.Studio("help"));
  EXPECT_EQ(form.TipOfDayPanel()->TipIndex(), -1) << TIniFile(GetMainIniPath()).ReadInteger("TipOfDay", "Last", -2);
  form.show();
  EXPECT_EQ(Shown(form), "\r\none");
}

TEST_F(TipWindow, TheStartupBoxIsStoredAtOnce) {
  TTipOfDayForm form(nullptr, user_.Studio("help"));
  EXPECT_FALSE(form.ShowTipsCheckbox()->Checked());
  form.ShowTipsCheckbox()->Toggle();
  // Read while the form is still open, so the value must come from the toggle itself and not from
  // closing the window.
  EXPECT_TRUE(TIniFile(GetMainIniPath()).ReadBool("TipOfDay", "Visible", false));
  TTipOfDayForm again(nullptr, user_.Studio("help"));
  EXPECT_TRUE(again.ShowAtStartup());
}

// The panel at the top with the banner in its top-left corner and the
// previous and next buttons in its top-right one, the text between them;
// below it the start-up box at the left and the link at the right.
class TipWindowLayout : public TipWindow, public ::testing::WithParamInterface<QSize> {};

TEST_P(TipWindowLayout, ShowsTheButtonsAndTheStartupBox) {
  TTipOfDayForm form(nullptr, user_.Studio("help"));
  form.resize(GetParam());
  form.show();
  QApplication::processEvents();
  TmacTipContainer* tips = form.TipOfDayPanel();
  const QRect panel = tips->geometry();
  // These rectangles are in the panel's own coordinates, as are the clicks below. The check box
  // and the link are measured in the form's, where the panel's geometry lies too.
  const QRect prior = tips->GetPriorRect().ToQRect(), next = tips->GetNextRect().ToQRect();
  const QRect banner = tips->GetTipImageRect().ToQRect(), text = tips->GetTipTextRect().ToQRect();
  ASSERT_FALSE(prior.isEmpty());
  ASSERT_FALSE(next.isEmpty());
  ASSERT_FALSE(banner.isEmpty());
  EXPECT_EQ(prior.size(), QSize(kTipButtonSize, kTipButtonSize));
  // QRect's right edge is the last pixel inside it, so one pixel further on is where an adjoining
  // button starts.
  EXPECT_EQ(prior.topRight() + QPoint(1, 0), next.topLeft());
  EXPECT_GT(prior.left(), panel.width() / 2);
  EXPECT_LE(next.right(), panel.width() - 1 - tips->HorzIndent());
  EXPECT_LE(next.top(), tips->VertIndent() + 1);
  EXPECT_EQ(banner.topLeft(), QPoint(tips->HorzIndent(), tips->VertIndent()));
  EXPECT_FALSE(text.isEmpty());
  EXPECT_FALSE(text.intersects(prior) || text.intersects(next) || text.intersects(banner));
  EXPECT_EQ(tips->font().family(), QString::fromStdString(IdeFontName));

  const QRect box = form.ShowTipsCheckbox()->geometry(), site = form.SiteLabel()->geometry();
  EXPECT_TRUE(form.ShowTipsCheckbox()->isVisible());
  EXPECT_TRUE(form.rect().contains(box));
  EXPECT_TRUE(form.rect().contains(site));
  EXPECT_GT(box.top(), panel.bottom());
  EXPECT_LT(box.left(), form.width() / 4);
  EXPECT_LT(box.right(), site.left());
  const QFontMetrics metrics(form.ShowTipsCheckbox()->font());
  EXPECT_GE(box.width(), metrics.horizontalAdvance("Show tips on startup"));
  EXPECT_GE(box.height(), metrics.height());
  // The address is shown whole where it fits and shortened in its middle where it does not.
  const QString address = QString::fromLatin1(kProductWebAddress), shownAddress = form.SiteLabel()->text();
  EXPECT_LE(form.SiteLabel()->fontMetrics().horizontalAdvance(shownAddress), site.width());
  if (form.SiteLabel()->fontMetrics().horizontalAdvance(address) <= site.width()) {
    EXPECT_EQ(shownAddress, address);
  } else {
    EXPECT_TRUE(shownAddress.startsWith(address.left(4)) && shownAddress.endsWith(address.right(4)))
        << shownAddress.toStdString();
  }

  // The buttons step through the tips.
  const int shown = tips->TipIndex();
  QTest::mouseClick(tips, Qt::LeftButton, {}, next.center());
  // Taken modulo the three tips: from index 1, next leads to 2 and previous back to 1.
  EXPECT_EQ(tips->TipIndex(), (shown + 1) % 3);
  QTest::mouseClick(tips, Qt::LeftButton, {}, prior.center());
  EXPECT_EQ(tips->TipIndex(), shown);
}

INSTANTIATE_TEST_SUITE_P(All, TipWindowLayout, ::testing::Values(QSize(340, 150), QSize(380, 200), QSize(700, 420)));

TEST_F(TipWindow, OneTipShowsNoButtons) {
  // Removed before the form is made, which leaves only the tip in tips3.xml.
  QFile::remove(folder_ + "/tips1.xml");
  TTipOfDayForm form(nullptr, user_.Studio("help"));
  form.show();
  ASSERT_EQ(form.TipOfDayPanel()->Tips().Count(), 1);
  const int shown = form.TipOfDayPanel()->TipIndex();
  const QRect next = form.TipOfDayPanel()->GetNextRect().ToQRect();
  // With a single tip a click at the centre of the next button's rectangle must change nothing,
  // and the text area takes in that point.
  QTest::mouseClick(form.TipOfDayPanel(), Qt::LeftButton, {}, next.center());
  EXPECT_EQ(form.TipOfDayPanel()->TipIndex(), shown);
  EXPECT_TRUE(form.TipOfDayPanel()->GetTipTextRect().ToQRect().contains(next.center()));
}

}  // namespace
}  // namespace qx
