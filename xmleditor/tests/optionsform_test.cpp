/*
 * Checks the options dialog by what it changes in its own sample, in open documents and in the
 * settings file, and by what a dialog or frame built later reads back. A table first tests how a
 * click position in the sample maps to a colour category. Tests then either build the dialog
 * directly or let the frame open it through ExecDialog, where a lambda plays the user and returns
 * the result. The list of file types and InformUnmatchingEncoding are global, so the fixture
 * resets them around the tests.
 */
#include "xmleditor/optionsform.h"

#include <gtest/gtest.h>
#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QFontDatabase>
#include <QFontInfo>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QTest>
#include <QTreeWidget>
#include <memory>
#include <ostream>

#include "foundation/gui/winutils.h"
#include "foundation/inifile.h"
#include "foundation/qtstring.h"
#include "foundation/testing/tempdesktop.h"
#include "foundation/testing/tempuser.h"
#include "foundation/testing/testutil.h"
#include "foundation/widestrings.h"
#include "uikit/colorcontrols.h"
#include "xmleditor/associations.h"
#include "xmleditor/definedexts.h"
#include "xmleditor/mainform.h"
#include "xmleditor/texteditview.h"
#include "xmleditor/textview.h"
#include "xmleditor/xmlhighlighter.h"

namespace qx {
namespace {

using test::Recorder;

// Line and column count from 0 in the sample text; category is the one the click should pick.
struct ClickCase {
  const char* name;
  int line, column, category;
};
// The test framework finds this function by the argument's type and prints the case's name instead
// of its raw bytes.
void PrintTo(const ClickCase& c, std::ostream* os) {
  *os << c.name;
}

class SampleClicks : public ::testing::TestWithParam<ClickCase> {};

TEST_P(SampleClicks, PickTheCategoryOfWhatWasClicked) {
  // The last argument is the category in force before the click; it comes back when the click hits
  // a blank or falls outside the text.
  EXPECT_EQ(SampleCategoryAt(GetParam().line, GetParam().column, ccDefaultText), GetParam().category);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SampleClicks,
    ::testing::Values(ClickCase{"BracketOfTheInstruction", 0, 0, ccBracket},
                      ClickCase{"InstructionText", 0, 5, ccInstruction},
                      ClickCase{"BracketOnTheCommentLineIsComment", 1, 0, ccComment},
                      ClickCase{"CommentWord", 1, 6, ccComment}, ClickCase{"TagName", 2, 2, ccKeywords},
                      ClickCase{"EqualsSign", 2, 14, ccAttribute}, ClickCase{"AttributeName", 2, 7, ccAttribute},
                      ClickCase{"Quote", 2, 15, ccValue}, ClickCase{"QuotedWord", 2, 17, ccValue},
                      ClickCase{"DefaultTextWord", 3, 18, ccDefaultText}, ClickCase{"Ampersand", 3, 22, ccSpecialChars},
                      ClickCase{"EntityName", 3, 25, ccSpecialChars}, ClickCase{"Slash", 3, 42, ccKeywords},
                      ClickCase{"WebScheme", 4, 11, ccWebUrl}, ClickCase{"WebHost", 4, 20, ccWebUrl},
                      ClickCase{"EmailAddress", 5, 20, ccEmailUrl}, ClickCase{"FtpHost", 6, 18, ccFtpUrl},
                      ClickCase{"NntpScheme", 7, 10, ccNntpUrl},
                      ClickCase{"BlankKeepsTheCategory", 3, 1, ccDefaultText},
                      ClickCase{"OutsideTheTextKeepsIt", 9, 0, ccDefaultText}));

class OptionsDialog : public ::testing::Test {
protected:
  void SetUp() override {
    Recorder().Calls.clear();
    Recorder().Answers.clear();
    QGuiApplication::setQuitOnLastWindowClosed(false);
    // Each test may run in a process of its own: start from the stored types.
    LoadDefinedExtensions(GetSettingsIniName());
  }
  // The type list and the flag outlive the fixture, so changes a test made must not reach the next
  // one. The user is still in place here, since members are destroyed after TearDown.
  void TearDown() override {
    LoadDefinedExtensions(GetSettingsIniName());
    InformUnmatchingEncoding = true;
  }
  // Compares the first column exactly, with case, and gives -1 when no row fits; callers that go
  // on to use the row need it to exist.
  static int Row(const QTreeWidget* list, const QString& extension) {
    for (int i = 0; i < list->topLevelItemCount(); ++i)
      if (list->topLevelItem(i)->text(0) == extension) return i;
    return -1;
  }

  test::TempUser user_;
};

TEST_F(OptionsDialog, OkReachesEveryDocumentAndTheSettingsFile) {
  auto frame = std::make_unique<TMainXmlEditForm>();
  TChildEditForm* document = frame->NewDocument();
  const TColor yellow = 0x0000FFFF, gutter = 0x00123456;
  // Runs in place of the modal loop. The cast to a reference throws if the frame opens some other
  // dialog, so the test cannot pass on the wrong one.
  frame->ExecDialog = [&](QDialog& dialog) {
    auto& options = dynamic_cast<TxOptionsForm&>(dialog);
    EXPECT_EQ(options.OptionFlags(), frame->Options().Flags);
    EXPECT_EQ(options.TabStops(), 8);
    EXPECT_EQ(options.OptionCheck(13)->isChecked(), false);
    // click() acts as a user's click and sends the clicked signal, which setChecked() would not.
    options.OptionCheck(13)->click();  // word wrap
    options.SetTabStops(4);
    options.SetBlockIndent(3);
    options.SetSampleFontSize("14");
    options.SelectCategory(ccWebUrl);
    options.SetBackgroundColor(yellow);
    // The sample shows the new colour before OK is pressed.
    EXPECT_EQ(options.SampleHighlighter()->Format(hkWebUrl).background().color(), ColorToQColor(yellow));
    options.SelectCategory(ccGutter);
    options.SetBackgroundColor(gutter);
    // accept() sets the result that is returned next, so the frame sees the same value as from a
    // real run.
    options.accept();
    return options.result();
  };
  frame->Action("actViewOptions")->trigger();
  // The document was open before the dialog, so these checks show that OK reaches existing windows
  // and not just later ones.
  EXPECT_TRUE(document->WordWrap());
  EXPECT_EQ(document->TabStops(), 4);
  EXPECT_EQ(document->BlockIndent(), 3);
  EXPECT_EQ(document->TextView()->font().pointSize(), 14);
  EXPECT_EQ(document->TextView()->GutterColor(), gutter);
  EXPECT_EQ(document->EditorHighlighter()->Format(hkWebUrl).background().color(), ColorToQColor(yellow));

  ASSERT_TRUE(frame->close());
  // Read after the frame has closed, so settings stored on closing are included.
  const TIniFile ini(GetSettingsIniName());
  EXPECT_EQ(ini.ReadInteger("WebURL", "Backgrnd", 0), yellow);
  EXPECT_EQ(ini.ReadInteger("EditorSettings", "GutterColor", 0), gutter);
  EXPECT_EQ(ini.ReadInteger("EditorSettings", "FontSize", 0), 14);
  EXPECT_EQ(ini.ReadInteger("EditorOptions", "TabStops", 0), 4);
  EXPECT_EQ(ini.ReadString("EditorOptions", "WordWrap", ""), "1");

  // A second frame starts from the file alone and must arrive at the same values.
  frame = std::make_unique<TMainXmlEditForm>();
  EXPECT_EQ(frame->Settings().Elements[hkWebUrl].Background, yellow);
  EXPECT_EQ(frame->Options().BlockIndent, 3);
  EXPECT_TRUE(frame->Options().Flags & eoWordWrap);

  // Cancel takes nothing back.
  frame->ExecDialog = [](QDialog& dialog) {
    // The dialog's own value becomes 12, but with a rejected result the frame must keep its 4.
    dynamic_cast<TxOptionsForm&>(dialog).SetTabStops(12);
    return int(QDialog::Rejected);
  };
  frame->Action("actViewOptions")->trigger();
  EXPECT_EQ(frame->Options().TabStops, 4);
}

TEST_F(OptionsDialog, GutterCategoriesUseOnlyTheirOwnColour) {
  TxOptionsForm options;
  TEditorSettings settings;
  // All the bytes differ, so a mix-up of the two colours or of their parts would show.
  settings.GutterColor = 0x00010203;
  settings.GutterFontColor = 0x00040506;
  options.SetEditorSettings(settings);
  EXPECT_EQ(options.CaptionBar()->text(), "General");
  options.ShowPage(1);
  EXPECT_EQ(options.CaptionBar()->text(), "Colors and Fonts");

  // A click on the sample's gutter selects the category just as the list does, and the list
  // follows.
  QTest::mouseClick(options.Sample()->Gutter(), Qt::LeftButton);
  EXPECT_EQ(options.Category(), ccGutter);
  EXPECT_EQ(options.ElementList()->currentItem()->text(), "Gutter background color");
  EXPECT_EQ(options.BackgroundPicker()->SelectedColor(), 0x00010203);
  // The gutter has a background only and the gutter text a foreground only; the other picker is
  // disabled.
  EXPECT_FALSE(options.ForegroundPicker()->isEnabled());
  // The gutter is not one of the highlighted elements, so a style set now must not land in any of
  // them; the loop below looks for a stray bold.
  options.SetStyleBit(1, true);
  options.SelectCategory(ccGutterText);
  EXPECT_EQ(options.ForegroundPicker()->SelectedColor(), 0x00040506);
  EXPECT_FALSE(options.BackgroundPicker()->isEnabled());
  options.SetForegroundColor(0x00070809);
  EXPECT_EQ(options.EditorSettings().GutterFontColor, 0x00070809);
  for (const THighlightElement& e : options.EditorSettings().Elements) EXPECT_FALSE(e.Bold) << e.Section;

  // A click on the sample selects by what it hits; styles go to that category.
  options.ClickSample(2, 14);
  EXPECT_EQ(options.Category(), ccAttribute);
  EXPECT_EQ(options.ElementList()->currentItem()->text(), "Attribute");
  options.StyleCheck(0)->click();
  EXPECT_TRUE(options.EditorSettings().Elements[hkAttribute].Bold);
  EXPECT_TRUE(options.SampleHighlighter()->Format(hkAttribute).font().bold());
}

TEST_F(OptionsDialog, XmlTypesAreCheckedAndSavedOnOk) {
  // Added to the global list before the dialog is built, because the dialog fills its rows from
  // it; dat is one of the six rows.
  GetDefinedExtensions().Add("dat", "None", "Data");
  {
    TxOptionsForm options;
    QTreeWidget* types = options.TypeList();
    ASSERT_EQ(types->topLevelItemCount(), 6);
    // The column shows the encoding's description, not its name.
    EXPECT_EQ(types->topLevelItem(0)->text(2).toStdString(), AXsxEncodingMap[EncodingIndexW(u"utf-8")].Description);
    EXPECT_EQ(types->topLevelItem(Row(types, "dat"))->text(2), "None");

    // Each refusal gives one message and adds no row. XML differs from the existing xml only in
    // case, so names are compared without case, while the message quotes what was typed.
    const struct {
      const char* extension;
      const char* message;
    } refused[] = {{"a.b", "'a.b' is not a valid file extension."},
                   {"x?", "'x?' is not a valid file extension."},
                   {"XML", "Extension 'XML' already exists."}};
    for (const auto& r : refused) {
      Recorder().Calls.clear();
      options.TypeExtensionEdit()->setText(r.extension);
      options.AddType();
      ASSERT_EQ(Recorder().Calls.size(), 1u) << r.extension;
      EXPECT_EQ(Recorder().Calls[0].message, r.message);
    }
    EXPECT_EQ(types->topLevelItemCount(), 6);

    options.TypeExtensionEdit()->setText("foo");
    options.TypeDescriptionEdit()->setText("Foo files");
    // The box shows descriptions and keeps the encoding's name as data, so the entry is looked up
    // by data.
    options.TypeEncodingBox()->setCurrentIndex(options.TypeEncodingBox()->findData("utf-16"));
    options.AddType();
    // A locked row keeps its extension; "xml" is never removed.
    options.SelectType(Row(types, "qxpr"));
    options.TypeExtensionEdit()->setText("qxprx");
    options.OverwriteType();
    EXPECT_GE(Row(types, "qxpr"), 0);
    // Row 0 is still xml at this point, so the removal must do nothing.
    options.SelectType(0);
    options.RemoveType();
    options.SelectType(Row(types, "dat"));
    // Moves the selected row to the top, and OK has to keep that order.
    options.MoveType(0);
    EXPECT_EQ(types->topLevelItem(0)->text(0), "dat");
    options.InformCheck()->setChecked(false);
    options.accept();
    EXPECT_TRUE(options.ExtensionsChanged());
  }
  // The check box reaches the global flag through OK.
  EXPECT_FALSE(InformUnmatchingEncoding);
  const TDefinedExtensionList& list = GetDefinedExtensions();
  // The six rows from the start plus foo make seven, which also proves that xml was not removed.
  ASSERT_EQ(list.Count(), 7);
  EXPECT_EQ(list.Items(0)->Extension(), "dat");
  EXPECT_EQ(list.Items(0)->Encoding(), "");
  EXPECT_EQ(list.Items(6)->Extension(), "foo");
  EXPECT_EQ(list.Items(6)->Encoding(), "utf-16");
  // OK has saved the list already, so nothing is left to be written.
  EXPECT_FALSE(list.Modified());
  const TIniFile ini(GetSettingsIniName());
  EXPECT_EQ(ini.ReadString("foo", "Description", ""), "Foo files");
  EXPECT_EQ(ini.ReadString("dat", "Encoding", "?"), "");

  // Loaded again, "None" stays "None".
  LoadDefinedExtensions(GetSettingsIniName());
  TxOptionsForm again;
  EXPECT_EQ(again.TypeList()->topLevelItem(Row(again.TypeList(), "dat"))->text(2), "None");
}

TEST_F(OptionsDialog, ExtraExtensionsAreKeptAndRegisteredOnOk) {
  test::TempDesktop desktop;
  {
    TIniFile ini(GetSettingsIniName());
    // The blanks around abc are cut, ABC is the same extension in another case, and xml already is
    // a defined type, so abc alone counts as extra.
    ini.WriteString("Extensions", "Ext1", " abc ");
    ini.WriteString("Extensions", "Ext2", "ABC");
    ini.WriteString("Extensions", "Ext3", "");
    ini.WriteString("Extensions", "Ext4", "xml");
  }
  // Built from the running program's path, the same command that a registration by this program
  // has to store.
  const std::string own = EditorOpenCommand(FromQString(QCoreApplication::applicationFilePath()));
  {
    TxOptionsForm options;
    EXPECT_EQ(options.ExtraExtensions(), std::vector<std::string>{"abc"});
    EXPECT_EQ(options.AssociationList()->topLevelItemCount(), 4);
    options.RegisterNewExtension("a b");
    ASSERT_EQ(Recorder().Calls.size(), 1u);
    EXPECT_EQ(Recorder().Calls[0].message, "'a b' is not a valid file extension.");
    options.RegisterNewExtension("zzq");
    // ZZQ equals zzq without regard to case, so the two calls add one row: five, not six.
    options.RegisterNewExtension("ZZQ");
    EXPECT_EQ(options.AssociationList()->topLevelItemCount(), 5);
    // Added and removed again before OK: nothing of it stays.
    options.RemoveRegisteredExtension();
    EXPECT_EQ(options.AssociationList()->topLevelItemCount(), 4);
    options.done(QDialog::Rejected);
  }
  // Cancel rewrote the section from the list as the dialog left it.
  const TIniFile ini(GetSettingsIniName());
  EXPECT_EQ(ini.ReadSectionValues("Extensions"), std::vector<std::string>{"Ext1=abc"});

  {
    TxOptionsForm options;
    // A leading dot is accepted and cut off; the settings and the association use plain zzq.
    options.RegisterNewExtension(".zzq");
    options.accept();
  }
  EXPECT_EQ(GetFileAssociation("zzq").OpenCommand, own);
  // The entries are numbered anew from 1 in list order, so abc keeps Ext1 and zzq follows.
  EXPECT_EQ(ini.ReadSectionValues("Extensions"), (std::vector<std::string>{"Ext1=abc", "Ext2=zzq"}));
  {
    TxOptionsForm options;
    const int row = Row(options.AssociationList(), "zzq");
    ASSERT_GE(row, 0);
    // The row comes up checked because the dialog before it registered zzq on OK.
    EXPECT_EQ(options.AssociationList()->topLevelItem(row)->checkState(0), Qt::Checked);
    options.SetRegistrationMark(row, false);
    options.accept();
  }
  EXPECT_EQ(GetFileAssociation("zzq").OpenCommand, "");
}

TEST_F(OptionsDialog, ShowsTheFamilyTheTextReallyUses) {
  TEditorSettings settings;
  // The family does not exist, so the system's fixed font has to step in.
  settings.FontName = EditorFontFamily("No Such Family 42");
  TxOptionsForm options;
  options.SetEditorSettings(settings);
  const auto* box = options.findChild<QComboBox*>("FontNameBox");
  ASSERT_NE(box, nullptr);
  // QFontInfo tells which font is really used, whereas a QFont would repeat the name that was
  // asked for.
  EXPECT_EQ(box->currentText(), QFontInfo(QFontDatabase::systemFont(QFontDatabase::FixedFont)).family());
  // The sample must be drawn in the family the box names, or the user would choose by a wrong
  // picture.
  EXPECT_EQ(QFontInfo(options.Sample()->font()).family(), box->currentText());
}

}  // namespace
}  // namespace qx
