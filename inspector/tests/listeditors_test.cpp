// The Metas and Options dialogs: the stored forms they write, the escaping
// both ways, and Escape during a cell edit.
#include "inspector/listeditors.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include "compiler/compilesettings.h"
#include "foundation/uiservices.h"
#include "inspector/dialogs/listgrid.h"

namespace qx::test {
namespace {

// Drives the string writers for metas and options directly, then passes the same strings through
// the forms' SetValue and GetValue, and finally works the script dialog, whose single grid holds
// both file rows and embedded script rows. The script dialog gathers its result in done(mrOk), so
// its tests close the form before comparing the final lists. Hooks such as OnChooseFile and
// OnEditScript answer in place of further dialogs, and the ScriptsTest fixture records messages so
// that a test can compare their text.
TEST(ListValuesTest, MetasAreWrittenWithTheirTypeAndTerminator) {
  // CompileSettings is shared by the whole process, so the old value is kept here and put back at
  // the end. The checks between are EXPECT, which do not return early and skip that.
  const bool xhtml = CompileSettings().Xhtml;
  EXPECT_EQ(MetasValueFromRows({{kHttpEquivType, "refresh", "5"}}), "<meta name=\"refresh\" ishttp=\"true\">5</meta>");
  CompileSettings().Xhtml = true;
  EXPECT_EQ(EmptyElementTerminator(), "/");
  // An empty value leaves a single tag closed by the terminator, and an empty name drops the name
  // attribute while ishttp stays. CR LF stands between rows, not after the last.
  EXPECT_EQ(MetasValueFromRows({{kUserDefinedType, "robots", ""}, {"system (HTTP-EQUIV)", "", ""}}),
            "<meta name=\"robots\"/>\r\n<meta ishttp=\"true\"/>");
  CompileSettings().Xhtml = false;
  EXPECT_EQ(MetasValueFromRows({{kUserDefinedType, "robots", ""}}), "<meta name=\"robots\">");
  CompileSettings().Xhtml = xhtml;
}

TEST(ListValuesTest, OptionsAreWrittenWithTheirSelection) {
  EXPECT_EQ(OptionsValueFromRows({{"a", "", true}}), "<option name=\"a\" selected=\"true\"/>");
  // An unselected row gets no selected attribute at all, rather than one saying false.
  EXPECT_EQ(OptionsValueFromRows({{"a", "Apple", false}, {"", "x", false}}),
            "<option name=\"a\">Apple</option>\r\n<option>x</option>");
}

TEST(ListValuesTest, SpecialCharactersAreEscapedAndReadBack) {
  // The three UTF-8 bytes are one character, code point 0x20AC or 8364, so it must come out as the
  // single reference &#8364; and not as three.
  const std::string value = "a < b & \xE2\x82\xAC";  // the euro sign is above 255
  const std::string metas = MetasValueFromRows({{kUserDefinedType, "n\"1", value}});
  EXPECT_EQ(metas, "<meta name=\"n&quot;1\">a &lt; b &amp; &#8364;</meta>");
  const std::vector<TMetaRow> back = MetaRowsFromValue(metas);
  ASSERT_EQ(back.size(), 1u);
  EXPECT_EQ(back[0].Name, "n\"1");
  EXPECT_EQ(back[0].Value, value);
  const std::string options = OptionsValueFromRows({{"c<", value, true}});
  const std::vector<TOptionRow> again = OptionRowsFromValue(options);
  ASSERT_EQ(again.size(), 1u);
  EXPECT_EQ(again[0].Choice, "c<");
  EXPECT_EQ(again[0].Value, value);
  EXPECT_TRUE(again[0].Selected);
}

TEST(ListEditorsTest, TheFormsReadAndWriteTheirValues) {
  TMetaEditorForm metas;
  // The blanks around the list are absent from GetValue, and the ishttp attribute alone decides
  // the type shown in column 0.
  metas.SetValue("  <meta name=\"refresh\" ishttp=\"true\">5</meta>\r\n<meta name=\"x\">y</meta>  ");
  EXPECT_EQ(metas.Grid()->Cell(0, 0), kHttpEquivType);
  EXPECT_EQ(metas.Grid()->Cell(1, 0), kUserDefinedType);
  EXPECT_EQ(metas.GetValue(), "<meta name=\"refresh\" ishttp=\"true\">5</meta>\r\n<meta name=\"x\">y</meta>");
  TOptionsEditorForm options;
  options.SetValue("<option name=\"a\" selected=\"true\"/>\r\n<option name=\"b\">B</option>");
  EXPECT_TRUE(options.Selected(0));
  EXPECT_FALSE(options.Selected(1));
  // Selecting the second row leaves the first selected; the list may hold several selected
  // options.
  options.SetSelected(1, true);
  EXPECT_EQ(options.GetValue(), "<option name=\"a\" selected=\"true\"/>\r\n<option name=\"b\" selected=\"true\">B</option>");
}

TEST(ListEditorsTest, EscapeDuringACellEditKeepsTheDialogOpen) {
  TOptionsEditorForm options;
  options.SetValue("<option name=\"a\">A</option>");
  options.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&options));
  options.Grid()->EditCell(0, 1);
  ASSERT_TRUE(options.Grid()->IsEditing());
  QWidget* editor = QApplication::focusWidget();
  ASSERT_NE(editor, nullptr);
  // The key goes to the cell editor. If it passed on unhandled to the parent, QDialog would take
  // Escape as a reject and close.
  QTest::keyClick(editor, Qt::Key_Escape);
  EXPECT_FALSE(options.Grid()->IsEditing());
  EXPECT_TRUE(options.isVisible());
  options.hide();
}

// Swaps in a recording UI service for each test. SetUIServices takes ownership and hands back the
// previous service, which is held here until TearDown returns it.
class ScriptsTest : public ::testing::Test {
protected:
  void SetUp() override {
    auto ui = std::make_unique<RecordingUIServices>();
    ui_ = ui.get();
    previousUi_ = SetUIServices(std::move(ui));
  }
  void TearDown() override { SetUIServices(std::move(previousUi_)); }
  // Borrowed pointer to the installed recorder, for reading its Calls; not to be used once
  // TearDown has replaced the service.
  RecordingUIServices* ui_ = nullptr;
  std::unique_ptr<UIServices> previousUi_;
};

TEST_F(ScriptsTest, ExternalFilesComeFirstAndAReorderStaysInsideItsGroup) {
  TScriptEditorForm form;
  // The scripts are set before the files on purpose: the row order must come from the kind, not
  // from the order of the calls.
  form.SetScripts({"alert(1);", "alert(2);"});
  form.SetSources({":\\js\\a.js", ":\\js\\b.js"});
  form.show();
  ASSERT_EQ(form.Grid()->RowCount(), 4);
  EXPECT_EQ(form.Grid()->Cell(0, 0), ":\\js\\a.js");
  EXPECT_EQ(form.Grid()->Cell(2, 0), TScriptEditorForm::kEmbeddedText);
  // Still empty although the grid has rows, because the lists are filled on closing.
  EXPECT_TRUE(form.Scripts().empty());
  // The second script goes first of all, the first file last of all.
  form.Grid()->SetFocusedRow(3);
  // Rows 0 and 1 are files, so the first place open to the script from row 3 is row 2, ahead of
  // alert(1).
  form.Grid()->MoveFocusedFirst();
  form.Grid()->SetFocusedRow(1);
  form.Grid()->MoveFocusedLast();
  form.done(mrOk);
  EXPECT_EQ(form.Scripts(), (std::vector<std::string>{"alert(2);", "alert(1);"}));
  EXPECT_EQ(form.Sources(), (std::vector<std::string>{":\\js\\b.js", ":\\js\\a.js"}));
}

TEST_F(ScriptsTest, AFileOutsideProjectAndLibraryIsRefused) {
  TScriptEditorForm form;
  form.SetSources({":\\js\\a.js"});
  form.show();
  form.OnChooseFile = [](std::string& file) {
    file = "Z:\\elsewhere\\x.js";
    return true;
  };
  form.OpenEntry(0);
  EXPECT_EQ(form.Grid()->Cell(0, 0), ":\\js\\a.js");
  ASSERT_EQ(ui_->Calls.size(), 1u);
  // The message shows the path without its drive and with forward slashes, and the row above keeps
  // its old file.
  EXPECT_EQ(ui_->Calls[0].message, "Invalid file '/elsewhere/x.js'.\rIt is outside of the project or library paths.");
  EXPECT_EQ(ui_->Calls[0].type, TMsgDlgType::mtError);
}

TEST_F(ScriptsTest, AnEmbeddedRowOpensTheScriptEditor) {
  TScriptEditorForm form;
  form.SetScripts({"old();"});
  form.show();
  std::string shown;
  // The hook receives the current text by reference and returns true to accept what it leaves
  // there.
  form.OnEditScript = [&](std::string& script) {
    shown = script;
    script = "new();";
    return true;
  };
  form.OpenEntry(0);
  EXPECT_EQ(shown, "old();");
  form.done(mrOk);
  EXPECT_EQ(form.Scripts(), (std::vector<std::string>{"new();"}));
}

TEST_F(ScriptsTest, AddAsksWhatToAdd) {
  TScriptEditorForm form;
  form.SetSources({":\\js\\a.js"});
  form.show();
  // One answer is used up per call, in order: AddScript gets the embedded script, the Insert key
  // the file. There must be an entry for each call, as front() needs a non-empty vector.
  std::vector<std::pair<bool, std::string>> answers = {{true, ""}, {false, ":\\js\\b.js"}};
  form.OnNewScript = [&](bool& internal, std::string& path) {
    internal = answers.front().first;
    path = answers.front().second;
    answers.erase(answers.begin());
    return true;
  };
  form.AddScript();
  form.Grid()->setFocus();
  QTest::keyClick(form.Grid(), Qt::Key_Insert);
  ASSERT_EQ(form.Grid()->RowCount(), 3);
  EXPECT_TRUE(form.IsEmbedded(1));
  // New rows go to the end, so this file sits behind the embedded script in row 1. Closing sorts
  // the rows into Sources and Scripts by kind.
  EXPECT_EQ(form.Grid()->Cell(2, 0), ":\\js\\b.js");
  form.done(mrOk);
  EXPECT_EQ(form.Sources(), (std::vector<std::string>{":\\js\\a.js", ":\\js\\b.js"}));
  EXPECT_EQ(form.Scripts(), (std::vector<std::string>{""}));
}

TEST(NewScriptTest, TheBoxesExcludeEachOtherAndOkNeedsAPathForAFile) {
  TNewScriptForm form;
  EXPECT_TRUE(form.IsInternal());
  EXPECT_TRUE(form.OKButton()->isEnabled());
  form.ExternalBox()->setChecked(true);
  EXPECT_FALSE(form.InternalBox()->isChecked());
  EXPECT_FALSE(form.IsInternal());
  EXPECT_FALSE(form.OKButton()->isEnabled());
  // A path of blanks counts as none, and blanks around a real path are cut off by GetExternalPath.
  form.PathEdit()->setText("   ");
  EXPECT_FALSE(form.OKButton()->isEnabled());
  form.PathEdit()->setText("  :\\js\\c.js ");
  EXPECT_TRUE(form.OKButton()->isEnabled());
  EXPECT_EQ(form.GetExternalPath(), ":\\js\\c.js");
  form.InternalBox()->setChecked(true);
  EXPECT_FALSE(form.ExternalBox()->isChecked());
  EXPECT_TRUE(form.IsInternal());
}

TEST_F(ScriptsTest, PictureOfTheScriptsDialog) {
  TScriptEditorForm form;
  form.SetScripts({"function init() {}"});
  form.SetSources({":\\js\\shop.js", "\\sys\\quillon\\face.js"});
  form.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
  // Row 2 is the embedded script, behind the two files.
  form.Grid()->SetFocusedRow(2);
  const QImage image = form.grab().toImage();
  ASSERT_FALSE(image.isNull());
  if (const QByteArray dir = qgetenv("QX_SHOTS_DIR"); !dir.isEmpty())
    EXPECT_TRUE(image.save(QString::fromUtf8(dir) + "/scripts.png"));
  form.hide();
}

}  // namespace
}  // namespace qx::test
