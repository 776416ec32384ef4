/*
 * Runs the open and save dialogs with their encoding list, first alone and then through the main
 * form, without a person at the screen. The hook set by SetFileDialogExec receives the QFileDialog
 * in place of its normal run: FileDialogUser records what it shows and plays the next of its
 * Answers, and one test installs a hook of its own. The hook is shared, so it has to be in place
 * before Execute and removed before what it refers to is gone.
 */
#include "xmleditor/encodingdialogs.h"

#include "foundation/nativepath.h"

#include <gtest/gtest.h>
#include <QApplication>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QFontMetrics>
#include <QLabel>
#include <QPushButton>
#include <memory>

#include "foundation/pathfuncs.h"
#include "foundation/testing/tempuser.h"
#include "xmleditor/mainform.h"
#include "xmleditor/tests/docfiles.h"
#include "xmleditor/tests/filedialoguser.h"

namespace qx {
namespace {

using test::DocFiles;
using test::FileDialogUser;

TEST(EncodingDialogs, SaveDialogKeepsThePickOnOkAndOldStyleHasNoList) {
  DocFiles files;
  const std::string target = files.Name("out.xml");
  TAmbrelSaveDialog dialog;
  dialog.LabelCaption = "&Encoding:";
  for (const char* name : EncodingChoiceNames) dialog.ComboItems << name;
  dialog.ComboItemIndex = 3;
  {
    FileDialogUser user;
    // The answer picks entry 1 over the preset 3. The record is taken before the pick, so it shows
    // 3 while ComboItemIndex ends as 1.
    user.Answers = {{target, 1}};
    ASSERT_TRUE(dialog.Execute());
    ASSERT_EQ(user.Dialogs.size(), 1u);
    EXPECT_EQ(user.Dialogs[0].Items.size(), 5);
    EXPECT_EQ(user.Dialogs[0].Encoding, 3);
    EXPECT_TRUE(user.Dialogs[0].ListVisible);
    EXPECT_EQ(user.Dialogs[0].Label, "&Encoding:");
    EXPECT_EQ(dialog.ComboItemIndex, 1);
    EXPECT_EQ(dialog.FileName, target);

    // Cancel confirms nothing; the pick made in it is still followed.
    user.Answers = {{"", 4}};
    EXPECT_FALSE(dialog.Execute());
    EXPECT_EQ(dialog.ComboItemIndex, 4);

    // The open dialog hides its list unless asked; the old style has none.
    TAmbrelOpenDialog open;
    open.ComboItems = {"a"};
    user.Answers = {{target, -1}};
    EXPECT_TRUE(open.Execute());
    EXPECT_FALSE(user.Dialogs.back().ListVisible);
    dialog.Options = ofOldStyleDialog;
    user.Answers = {{target, -1}};
    EXPECT_TRUE(dialog.Execute());
    EXPECT_TRUE(user.Dialogs.back().Items.isEmpty());
  }
}

TEST(EncodingDialogs, ColumnsOfTheListAreWideEnoughForTheirTexts) {
  DocFiles files;
  files.Write("a somewhat longer file name.xml", "<a/>");
  const std::string folder = ExtractFilePath(files.Write("b.xml", QByteArray(5000, 'b')));
  FileDialogUser user;
  // Measuring really shows the dialog and waits up to ten seconds for the folder's rows, since the
  // widths are judged against the loaded texts. The Cancel below is played after the measuring.
  user.MeasureColumns = true;
  TAmbrelOpenDialog open;
  open.InitialDir = folder;
  user.Answers = {{"", -1}};
  open.Execute();
  ASSERT_EQ(user.Dialogs.size(), 1u);
  ASSERT_TRUE(user.Dialogs[0].RowsLoaded);
  EXPECT_TRUE(user.Dialogs[0].CutColumns.isEmpty()) << user.Dialogs[0].CutColumns.join(", ").toStdString();
  // Room for a name of forty average characters.
  EXPECT_GE(user.Dialogs[0].NameColumnWidth, QFontMetrics(QApplication::font()).averageCharWidth() * 40);
}

TEST(EncodingDialogs, CaptionsReplaceOnlyWhereGivenAndThePlacesBarHides) {
  QString accept, cancel, fileName;
  bool sidebarShown = true;
  // FileDialogUser does not record button texts or the side bar, so this test reads them itself.
  // Returning Rejected ends the run without a chosen file.
  SetFileDialogExec([&](QFileDialog& dialog) {
    auto* box = dialog.findChild<QDialogButtonBox*>("buttonBox");
    accept = box->button(QDialogButtonBox::Open)->text();
    cancel = box->button(QDialogButtonBox::Cancel)->text();
    fileName = dialog.labelText(QFileDialog::FileName);
    sidebarShown = !dialog.findChild<QWidget*>("sidebar")->isHidden();
    return int(QDialog::Rejected);
  });
  TAmbrelOpenDialog dialog;
  dialog.Execute();
  const QString ownAccept = accept, ownFileName = fileName;
  EXPECT_TRUE(sidebarShown);

  dialog.Captions.CancelText = "Leave";
  dialog.Captions.FileNameText = "Name:";
  dialog.ShowPlacesBar = false;
  dialog.Execute();
  EXPECT_EQ(accept, ownAccept);  // an empty OKText leaves the dialog's own
  EXPECT_EQ(cancel, "Leave");
  EXPECT_EQ(fileName, "Name:");
  EXPECT_NE(fileName, ownFileName);
  EXPECT_FALSE(sidebarShown);
  // The hook writes to locals of this test by reference, so it is removed before they go out of
  // scope.
  SetFileDialogExec(nullptr);
}

TEST(EncodingDialogs, SaveAsOfTheFrameOffersTheDocumentsNameFolderAndEncoding) {
  test::TempUser user;
  DocFiles files;
  auto frame = std::make_unique<TMainXmlEditForm>();
  EXPECT_EQ(frame->OpenDialog()->LabelCaption, "&Encoding:");
  EXPECT_TRUE(frame->OpenDialog()->ComboItems.isEmpty());

  const std::string existing = files.Write("page.qxpa", "<a/>");
  FileDialogUser dialogs;
  // Two runs are queued: the first accepts a file with entry 2, the second picks entry 0 and then
  // cancels.
  dialogs.Answers = {{files.Name("copy.qxpa"), 2}, {"", 0}};
  int index = 3;
  std::string chosen;
  ASSERT_TRUE(frame->ExecuteSaveAsDialog(existing, index, chosen));
  const FileDialogUser::Shown& shown = dialogs.Dialogs.at(0);
  EXPECT_EQ(shown.Title, "Save As");
  EXPECT_EQ(shown.DefaultSuffix, "qxpa");
  // The directory is recorded without a closing slash while ExtractFilePath keeps one, so the
  // slash is added before comparing.
  EXPECT_EQ(shown.Directory.toStdString() + "/", ToNativePath(ExtractFilePath(existing)));
  EXPECT_EQ(shown.Encoding, 3);
  EXPECT_EQ(shown.Items.join('|'), "ANSI|Utf-8|Utf-8 without BOM|Unicode|Unicode big endian");
  EXPECT_EQ(index, 2);
  EXPECT_EQ(chosen, files.Name("copy.qxpa"));

  // A name without extension proposes "xml"; an index outside the list the first entry; Cancel gives -1.
  index = 9;
  EXPECT_FALSE(frame->ExecuteSaveAsDialog("New page 1", index, chosen));
  EXPECT_EQ(dialogs.Dialogs.at(1).DefaultSuffix, "xml");
  EXPECT_EQ(dialogs.Dialogs.at(1).Encoding, 0);
  // Entry 0 was picked before the Cancel, so -1 shows that the pick of a cancelled Save As does
  // not reach the caller.
  EXPECT_EQ(index, -1);
}

}  // namespace
}  // namespace qx
