/*
 * Drives the small dialogs of the main form without showing them modally: a test puts a handler
 * into ExecDialog, which receives the real dialog, works its controls and returns the result code
 * that the form then acts on. The outcome is read from the open documents and from the files on
 * disk. File type captions and the version text are also checked directly. Defined extensions and
 * the application version outlast a test, so they are put back afterwards.
 */
#include "xmleditor/smallforms.h"

#include <gtest/gtest.h>
#include <QAction>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QLabel>
#include <QListWidget>
#include <QTreeWidget>
#include <memory>
#include <ostream>

#include "foundation/nativepath.h"
#include "foundation/pathfuncs.h"
#include "foundation/testing/tempuser.h"
#include "foundation/testing/testutil.h"
#include "xmleditor/definedexts.h"
#include "xmleditor/editorsettings.h"
#include "xmleditor/mainform.h"
#include "xmleditor/tests/docfiles.h"
#include "xmleditor/tests/filedialoguser.h"
#include "xmleditor/texteditview.h"
#include "xmleditor/textstore.h"

namespace qx {
namespace {

using test::DocFiles;
using test::Recorder;

class SmallDialogs : public ::testing::Test {
protected:
  void SetUp() override {
    // The recorder is shared by all tests, so calls and answers left by an earlier one are dropped
    // first.
    Recorder().Calls.clear();
    Recorder().Answers.clear();
    // The tests close the main window, which by default would make Qt quit the application that
    // runs the remaining tests.
    QGuiApplication::setQuitOnLastWindowClosed(false);
    frame_ = std::make_unique<TMainXmlEditForm>();
    frame_->show();
  }
  void TearDown() override {
    frame_.reset();
    // The defaults again for the tests that follow.
    LoadDefinedExtensions(GetSettingsIniName());
  }
  // The file on disk holds "x" and the text becomes "1x", as the "1" goes in at the start where
  // the caret stands after loading. The tests tell saved from unsaved files by this difference.
  TChildEditForm* OpenModified(const QString& name) {
    EXPECT_TRUE(frame_->OpenOrActivateFile(files_.Write(name, "x")));
    frame_->ActiveDocument()->TextView()->ReplaceSelection(u"1");
    return frame_->ActiveDocument();
  }

  // Members are destroyed in reverse order, so the user set up here outlasts the files and the
  // frame.
  test::TempUser user_;
  DocFiles files_;
  std::unique_ptr<TMainXmlEditForm> frame_;
};

TEST_F(SmallDialogs, ModifiedFilesDialogSavesTheMarkedOnesOnClose) {
  std::vector<std::string> names;
  // The dialog lists the paths as the system writes them.
  for (int i = 0; i < 5; ++i) names.push_back(OpenModified(QString("f%1.txt").arg(i))->ShownName());

  // Cancel keeps every document open and unsaved.
  std::vector<std::string> offered;
  frame_->ExecDialog = [&](QDialog& dialog) {
    // A cast to a reference throws std::bad_cast for any other dialog, so a wrong dialog fails the
    // test at once.
    auto& form = dynamic_cast<TModifiedFilesForm&>(dialog);
    for (int i = 0; i < form.List()->count(); ++i) offered.push_back(form.List()->item(i)->text().toStdString());
    return int(QDialog::Rejected);
  };
  EXPECT_FALSE(frame_->close());
  EXPECT_EQ(offered, names);
  EXPECT_EQ(frame_->Documents().size(), 5u);
  // ShownName gives the native form of the path, while the reader takes the internal one.
  EXPECT_EQ(DocFiles::Read(FromNativePath(names[0])), "x");

  std::vector<std::string> marked;
  frame_->ExecDialog = [&](QDialog& dialog) {
    auto& form = dynamic_cast<TModifiedFilesForm&>(dialog);
    // Starting from no marks and then from all of them makes the outcome independent of the
    // dialog's initial state. Taking away items 1 and 3 leaves 0, 2 and 4.
    form.UnmarkAll();
    EXPECT_TRUE(form.Result().empty());
    form.MarkAll();
    form.List()->item(1)->setCheckState(Qt::Unchecked);
    form.List()->item(3)->setCheckState(Qt::Unchecked);
    for (const auto& [name, document] : form.Result()) marked.push_back(name);
    // accept() sets the result code even though the dialog never ran its own loop, so result() can
    // be returned like that of exec().
    form.accept();
    return form.result();
  };
  EXPECT_TRUE(frame_->close());
  EXPECT_EQ(marked, (std::vector<std::string>{names[0], names[2], names[4]}));
  // Odd numbers were unmarked and keep "x" on disk; even ones were saved as "1x".
  for (int i = 0; i < 5; ++i) EXPECT_EQ(DocFiles::Read(FromNativePath(names[i])), i % 2 ? "x" : "1x") << i;
}

TEST_F(SmallDialogs, AnUnnamedDocumentMarkedForSavingAsksForANameAndCancelKeepsItOpen) {
  TChildEditForm* named = OpenModified("named.txt");
  const std::string namedFile = named->Document().FileName();
  TChildEditForm* unnamed = frame_->NewDocument();
  unnamed->TextView()->ReplaceSelection(u"<a/>");
  // Accepts the dialog with the marks it opens with, which cover both documents, as the files read
  // at the end show.
  frame_->ExecDialog = [](QDialog& dialog) {
    dialog.accept();
    return dialog.result();
  };
  test::FileDialogUser dialogs;
  // An empty file name plays the user who cancels the file dialog. That must stop the whole close,
  // not just the saving of this one document.
  dialogs.Answers = {{"", 0}};
  EXPECT_FALSE(frame_->close());
  ASSERT_EQ(dialogs.Dialogs.size(), 1u);
  EXPECT_EQ(frame_->Documents().size(), 2u);
  // Both ask again next time.
  EXPECT_TRUE(named->AskOnClose());
  EXPECT_TRUE(unnamed->AskOnClose());

  const std::string target = files_.Name("unnamed.xml");
  dialogs.Answers = {{target, 2}};  // "Utf-8 without BOM"
  // Cleared here so that the check at the end covers just the second close.
  Recorder().Calls.clear();
  EXPECT_TRUE(frame_->close());
  EXPECT_EQ(DocFiles::Read(target), "<a/>");
  EXPECT_EQ(DocFiles::Read(namedFile), "1x");
  EXPECT_TRUE(Recorder().Calls.empty());
}

struct CaptionCase {
  const char* name;
  std::string extension, description, caption;
};
// GoogleTest finds this function by argument lookup and prints the case by name instead of dumping
// its bytes.
void PrintTo(const CaptionCase& c, std::ostream* os) {
  *os << c.name;
}

TEST(NewTypeCaptions, DescriptionElseExtensionWithItsMaskOnce) {
  // An empty description is built from the extension, with a capital first letter and small ones
  // after it: "DAT" gives "Dat File (*.dat)". A description gets the mask appended unless it
  // already names the extension, as ".qxpr" does, and blanks around it are trimmed.
  const CaptionCase cases[] = {
      {"NoDescription", "xml", "", "Xml File (*.xml)"},
      {"DescriptionNamesTheExtension", "qxpr", "Quillon Project File (.qxpr)", "Quillon Project File (.qxpr)"},
      {"PlainDescription", "dat", "Data", "Data (*.dat)"},
      {"BlanksGo", "txt", "  Text  ", "Text (*.txt)"},
      {"CapitalExtension", "DAT", "", "Dat File (*.dat)"},
  };
  for (const CaptionCase& c : cases) {
    TDefinedExtension type(nullptr);
    type.SetExtension(c.extension);
    type.SetDescription(c.description);
    EXPECT_EQ(NewTypeCaption(type), c.caption) << ::testing::PrintToString(c);
  }
}

TEST_F(SmallDialogs, NewFileTypeMakesADocumentOfTheChosenType) {
  // The two added types come after the five that are already defined, so they are rows 5 and 6 of
  // the seven expected below.
  GetDefinedExtensions().Add("dat", "None", "Data");
  GetDefinedExtensions().Add("u16x", "utf-16", "");
  std::vector<std::string> rows;
  // Captured by reference, so changing it between triggers makes the same handler pick another
  // row.
  int choose = 0;
  frame_->ExecDialog = [&](QDialog& dialog) {
    auto& form = dynamic_cast<TNewAsForm&>(dialog);
    // The handler runs once for each trigger and would otherwise append a second set of rows.
    rows.clear();
    for (int i = 0; i < form.TypeList()->topLevelItemCount(); ++i)
      rows.push_back(form.TypeList()->topLevelItem(i)->text(0).toStdString());
    form.TypeList()->setCurrentItem(form.TypeList()->topLevelItem(choose));
    form.accept();
    return form.result();
  };
  choose = 6;
  frame_->Action("actFileNewWithType")->trigger();
  ASSERT_EQ(rows.size(), 7u);
  EXPECT_EQ(rows[0], "Xml File (*.xml)");
  EXPECT_EQ(rows[5], "Data (*.dat)");
  EXPECT_EQ(rows[6], "U16x File (*.u16x)");
  TChildEditForm* document = frame_->ActiveDocument();
  ASSERT_TRUE(document);
  EXPECT_EQ(ExtractFileExt(document->GetDocumentName()), ".u16x");
  EXPECT_TRUE(QString::fromStdU16String(document->TextView()->Store()->ToString()).startsWith("<?xml version=\"1.0\" encoding=\"utf-16\"?>"));
  // The XML declaration comes with the new document and is not an edit, so closing it untouched
  // needs no question.
  EXPECT_FALSE(document->IsModified());

  // A type without a known encoding: an empty document of that type.
  choose = 5;
  frame_->Action("actFileNewWithType")->trigger();
  ASSERT_NE(frame_->ActiveDocument(), document);
  EXPECT_EQ(ExtractFileExt(frame_->ActiveDocument()->GetDocumentName()), ".dat");
  EXPECT_TRUE(frame_->ActiveDocument()->TextView()->Store()->IsEmpty());
  EXPECT_FALSE(frame_->ActiveDocument()->IsModified());

  // Cancel makes nothing.
  frame_->ExecDialog = [](QDialog&) { return int(QDialog::Rejected); };
  frame_->Action("actFileNewWithType")->trigger();
  // The two documents are those made by the earlier triggers.
  EXPECT_EQ(frame_->Documents().size(), 2u);
}

TEST_F(SmallDialogs, AboutShowsTheProgramVersion) {
  // The version belongs to the whole application, so it is kept here and set again at the end for
  // later tests.
  const QString saved = QCoreApplication::applicationVersion();
  QCoreApplication::setApplicationVersion("6.1.2.345");
  // The four parts are split in pairs: "6.1" is the version and "2.345" the build.
  EXPECT_EQ(AboutVersionText(), "v6.1 (Build 2.345)");
  QString shown;
  frame_->ExecDialog = [&](QDialog& dialog) {
    shown = dynamic_cast<TAboutForm&>(dialog).VersionLabel()->text();
    return int(QDialog::Accepted);
  };
  frame_->Action("actHelpAbout")->trigger();
  EXPECT_EQ(shown, "v6.1 (Build 2.345)");
  QCoreApplication::setApplicationVersion(saved);
}

}  // namespace
}  // namespace qx
