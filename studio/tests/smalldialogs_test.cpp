/*
 * Drives two small studio dialogs directly, without the main window: a one-line text prompt and
 * the list of file extensions for ASCII transfer. Each test fills a dialog through its setters,
 * works its buttons and edit field, and reads the result back. The extension list is compared both
 * as rows and as the text joined with semicolons.
 */
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QLineEdit>
#include <QTreeWidget>

#include "foundation/gui/ambrelbutton.h"
#include "foundation/testing/tempuser.h"
#include "foundation/uiservices.h"
#include "studio/dialogs/ftpasciiform.h"
#include "studio/dialogs/inputform.h"

namespace qx {
namespace {

TEST(InputDialog, CaretAfterTheTextAndCancelKeepsTheValue) {
  // Declared before the form, so it is destroyed after it.
  test::TempUser user;
  TInputForm form;
  form.SetPrompt("Generate when:");
  const std::string precondition = "$page.mode = 'edit' and $user.role = 'admin' and count(/data/rows/row) > 0";
  form.SetText(precondition);
  form.show();
  // Lets the events of showing run before the caret and the height are read. The text is plain
  // ASCII, so its byte count equals the caret position.
  QCoreApplication::processEvents();
  EXPECT_EQ(form.InputEdit()->cursorPosition(), static_cast<int>(precondition.size()));
  EXPECT_FALSE(form.InputEdit()->hasSelectedText());
  EXPECT_EQ(form.height(), 128);

  form.InputEdit()->setText("changed");
  form.CancelButton()->click();
  EXPECT_EQ(form.result(), mrCancel);
  EXPECT_EQ(form.GetText(), "changed");  // the caller takes the text only on OK
}

std::vector<std::string> Rows(const TFtpASCIIForm& form) {
  std::vector<std::string> rows;
  for (int i = 0; i < form.ASCIITreeList()->topLevelItemCount(); ++i)
    rows.push_back(form.ASCIITreeList()->topLevelItem(i)->text(0).toStdString());
  return rows;
}

TEST(FtpAsciiDialog, ListTextsAndEdits) {
  test::TempUser user;
  TFtpASCIIForm form;
  // Blanks are trimmed, empty entries dropped and doubles found without regard to case, the first
  // spelling winning: "TXT;txt;log" keeps TXT and log.
  const struct {
    const char* text;
    std::vector<std::string> rows;
    const char* back;
  } cases[] = {{"TXT;txt;log", {"TXT", "log"}, "TXT;log;"},
               {"js;c", {"js", "c"}, "js;c;"},
               {"  ; pl ;;sh; ", {"pl", "sh"}, "pl;sh;"},
               {"", {}, ""}};
  for (const auto& c : cases) {
    form.SetText(c.text);
    EXPECT_EQ(Rows(form), c.rows) << c.text;
    EXPECT_EQ(form.GetText(), c.back) << c.text;
  }

  form.SetText("js;txt;");
  form.ExtEdit()->setText(" JS ");
  form.Add();
  EXPECT_EQ(Rows(form), (std::vector<std::string>{"js", "txt"}));
  form.ExtEdit()->setText("php");
  form.Add();
  // Making a row current copies its text into the edit field, and Replace and Remove then work on
  // that row. After the second Replace it holds "log", so Remove leaves js and php.
  form.ASCIITreeList()->setCurrentItem(form.ASCIITreeList()->topLevelItem(1));
  EXPECT_EQ(form.ExtEdit()->text(), "txt");
  form.ExtEdit()->setText("TXT");
  form.Replace();  // its own text in another case changes nothing
  form.ExtEdit()->setText("log");
  form.Replace();
  EXPECT_EQ(Rows(form), (std::vector<std::string>{"js", "log", "php"}));
  form.Remove();
  EXPECT_EQ(form.GetText(), "js;php;");

  form.SetDefaults();
  EXPECT_EQ(form.GetText(), kDefaultFtpAsciiExtensions);
}

}  // namespace
}  // namespace qx
