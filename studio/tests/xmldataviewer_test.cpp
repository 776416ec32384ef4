/*
 * Runs the XML data viewer against a web application in a temporary folder and checks its list,
 * its editor window and the two text helpers behind it. The form learns through host callbacks
 * whether a project is open and where its web application lies; these read the fixture's fields,
 * so a test changes a field and then calls the timer's method itself. Data files are written to
 * disk first, and deletions and renames are checked there. The host is shared by the whole
 * program, so it is filled before the form is made and emptied after the form is gone.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QListWidget>
#include <QMainWindow>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

#include "foundation/nativepath.h"
#include "foundation/testing/tempuser.h"
#include "studio/xmldataviewer.h"
#include "inspector/xmleditorform.h"
#include "studio/services.h"

namespace qx {
namespace {

class XmlDataViewer : public testing::Test {
protected:
  void SetUp() override {
    webApp_ = FromNativePath(tmp_.path().toStdString() + "/webapps/shop");
    auto& host = GetXmlDataViewerHost();
    // The callbacks read the fields at each call, so a later change of projectOpen_ or webApp_
    // reaches the form without a new setup.
    host.ProjectOpen = [this] { return projectOpen_; };
    host.WebAppDir = [this] { return webApp_; };
    main_.show();
    form_ = new TXmlDataViewerForm(&main_);
  }
  void TearDown() override {
    // The form goes before the host is emptied and before main_, its parent, is destroyed, which
    // would otherwise delete it too. A test that has deleted the form itself must set form_ to
    // null.
    delete form_;
    GetXmlDataViewerHost() = {};
  }
  // Stays on the shop folder in native notation, even when a test points webApp_ elsewhere.
  QString DataDir() const { return tmp_.path() + "/webapps/shop/WEB-INF/QX-INF/pageXml"; }
  void WriteData(const QString& name, const QByteArray& bytes) {
    // Makes the folder when the form has not been shown yet; an existing one is left alone. The
    // bytes reach the disk when the file closes at the end of the method.
    QDir().mkpath(DataDir());
    QFile f(DataDir() + "/" + name);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
  }
  // Replaces the selection. Names that are not in the list are passed over in silence, so a test
  // that depends on the number checks it.
  void Select(const QStringList& names) {
    form_->Jam1()->clearSelection();
    for (int i = 0; i < form_->Jam1()->count(); ++i)
      if (names.contains(form_->Jam1()->item(i)->text())) form_->Jam1()->item(i)->setSelected(true);
  }

  test::TempUser user_;
  QTemporaryDir tmp_;
  QMainWindow main_;
  std::string webApp_;
  bool projectOpen_ = true;
  TXmlDataViewerForm* form_ = nullptr;
};

TEST_F(XmlDataViewer, FollowsTheProjectThroughTheTimer) {
  EXPECT_FALSE(form_->Jam1()->isEnabled());
  // Showing the form starts the timer and reads the folder at once, so the checks below need no
  // tick.
  form_->show();
  EXPECT_TRUE(form_->Timer1().isActive());
  EXPECT_EQ(form_->Timer1().interval(), 1000);
  EXPECT_TRUE(QDir(DataDir()).exists());  // created when missing
  // This folder came without a closing backslash and gets one; the second project's folder below
  // already ends in one and must not get another.
  EXPECT_EQ(form_->Folder(), webApp_ + "\\WEB-INF\\QX-INF\\pageXml\\");
  EXPECT_TRUE(form_->Jam1()->isEnabled());
  EXPECT_TRUE(form_->Jam1()->isVisible());

  projectOpen_ = false;
  // Called directly, which spares the wait of a second and makes the moment of the refresh
  // certain.
  form_->Timer1Timer();
  EXPECT_FALSE(form_->Jam1()->isEnabled());
  EXPECT_FALSE(form_->Jam1()->isVisible());
  EXPECT_TRUE(form_->Folder().empty());

  // Another project with its own web application.
  webApp_ = FromNativePath(tmp_.path().toStdString() + "/webapps/other\\");
  projectOpen_ = true;
  form_->Timer1Timer();
  EXPECT_TRUE(form_->Jam1()->isVisible());
  EXPECT_EQ(form_->Folder(), webApp_ + "WEB-INF\\QX-INF\\pageXml\\");
  EXPECT_TRUE(QDir(tmp_.path() + "/webapps/other/WEB-INF/QX-INF/pageXml").exists());

  // A project without a known web application folder lists nothing.
  webApp_.clear();
  // The project still counts as open here; the empty folder alone must disable the list.
  form_->RefreshFolder();
  EXPECT_FALSE(form_->Jam1()->isEnabled());
}

TEST_F(XmlDataViewer, ListsXmlFilesAndPicksUpNewOnes) {
  WriteData("orders.xml", "<a/>");
  WriteData("notes.txt", "x");
  form_->show();
  ASSERT_EQ(form_->Jam1()->count(), 1);
  EXPECT_EQ(form_->Jam1()->item(0)->text(), "orders.xml");
  WriteData("basket.xml", "<b/>");
  // The new file appears only with a refresh. The count is 2 and not 3, because notes.txt stays
  // out.
  form_->Timer1Timer();
  EXPECT_EQ(form_->Jam1()->count(), 2);
}

TEST_F(XmlDataViewer, OpensOneFileFormattedAndReadOnly) {
  WriteData("orders.xml",
            "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<page><row id=\"1\">caf\xc3\xa9</row><row id=\"2\"/></page>");
  form_->show();
  Select({"orders.xml"});
  // The Return key on the list opens the selected file.
  QTest::keyClick(form_->Jam1(), Qt::Key_Return);
  TXmlEditorWindow* editor = form_->XmlEditorWindow();
  ASSERT_NE(editor, nullptr);
  EXPECT_EQ(editor->Window()->windowTitle(), "XML editor - orders.xml");
  EXPECT_TRUE(editor->ReadOnly());
  EXPECT_FALSE(editor->Modified());
  EXPECT_TRUE(editor->Window()->isVisible());
  const QString text = editor->Text();
  EXPECT_TRUE(text.contains(QString::fromUtf8("caf\xc3\xa9"))) << text.toStdString();
  // The data was written on one line, so the line break and the two blanks come from the
  // formatting.
  EXPECT_TRUE(text.contains("\n  <row id=\"1\">")) << text.toStdString();
}

// The studio's own editor: the XML editor, shown without waiting, read-only,
// the data normalised.
TEST_F(XmlDataViewer, OpensTheFileInTheXmlEditor) {
  // Sets the editor factory for the whole program, so the test has to take it back at its end.
  InstallXmlDataViewerEditor();
  WriteData("orders.xml",
            "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<page><row id=\"1\">  caf\xc3\xa9  </row><row id=\"2\"/></page>");
  form_->show();
  Select({"orders.xml"});
  QTest::keyClick(form_->Jam1(), Qt::Key_Return);
  TXmlEditorWindow* editor = form_->XmlEditorWindow();
  ASSERT_NE(editor, nullptr);
  auto* xml = qobject_cast<TXmlEditorForm*>(editor->Window());
  ASSERT_NE(xml, nullptr);
  EXPECT_TRUE(xml->isVisible());
  EXPECT_FALSE(xml->isModal());
  EXPECT_TRUE(xml->ReadOnly());
  EXPECT_FALSE(xml->Modified());
  EXPECT_FALSE(xml->actXMLPrettyFormat->isEnabled());
  EXPECT_TRUE(xml->MessageText().isEmpty()) << xml->MessageText().toStdString();
  // The blanks around the word in the first row are gone, and no line break follows the last tag.
  EXPECT_EQ(xml->GetText(),
            "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<page>\n  <row id=\"1\">caf\xc3\xa9</row>\n  <row id=\"2\"/>\n</page>");
  // Deleted while the factory is still set; the null keeps TearDown from deleting the form again.
  delete form_;
  form_ = nullptr;
  SetXmlEditorFactory(nullptr);
}

struct DecodeCase {
  const char* name;
  QByteArray bytes;
  QString expected;
  // Lets a failure name the case instead of printing the raw bytes.
  friend std::ostream& operator<<(std::ostream& os, const DecodeCase& c) { return os << c.name; }
};

class DataFileDecoding : public testing::TestWithParam<DecodeCase> {};

TEST_P(DataFileDecoding, Decodes) {
  EXPECT_EQ(DecodeDataFile(GetParam().bytes), GetParam().expected);
}

// Without a declaration the bytes are read as UTF-8. In the windows-1252 case E9 becomes é and 80
// becomes the euro sign, which Latin-1 would turn into a control character. The declaration itself
// stays in the text unchanged.
INSTANTIATE_TEST_SUITE_P(
    XmlDataViewer, DataFileDecoding,
    testing::Values(DecodeCase{"declared_in_capitals", "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<a>\xc3\xa9</a>",
                               QString::fromUtf8("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<a>\xc3\xa9</a>")},
                    DecodeCase{"undeclared_utf8", "<a>\xc3\xa9</a>", QString::fromUtf8("<a>\xc3\xa9</a>")},
                    DecodeCase{"windows_1252", "<?xml version=\"1.0\" encoding=\"windows-1252\"?>\n<a>\xe9\x80</a>",
                               QString::fromUtf8(
                                   "<?xml version=\"1.0\" encoding=\"windows-1252\"?>\n<a>\xc3\xa9\xe2\x82\xac</a>")}));

TEST_F(XmlDataViewer, TwoSelectedFilesOpenNothing) {
  WriteData("a.xml", "<a/>");
  WriteData("b.xml", "<b/>");
  form_->show();
  Select({"a.xml", "b.xml"});
  // Proves that the list really holds two selected rows; with just one, the key would open an
  // editor.
  ASSERT_EQ(form_->Jam1()->selectedItems().size(), 2);
  QTest::keyClick(form_->Jam1(), Qt::Key_Return);
  EXPECT_EQ(form_->XmlEditorWindow(), nullptr);
}

TEST_F(XmlDataViewer, AnUnreadableFileLeavesTheEditorAsItWas) {
  WriteData("a.xml", "<a/>");
  form_->show();
  form_->OpenDataFile("gone.xml");
  // The failed read must not even create the window.
  EXPECT_EQ(form_->XmlEditorWindow(), nullptr);
  form_->OpenDataFile("a.xml");
  ASSERT_NE(form_->XmlEditorWindow(), nullptr);
  form_->OpenDataFile("gone.xml");
  // The title still names the last file that could be read.
  EXPECT_EQ(form_->XmlEditorWindow()->Window()->windowTitle(), "XML editor - a.xml");
}

TEST_F(XmlDataViewer, DeleteAllTheFiles) {
  form_->show();
  EXPECT_EQ(form_->ClearLogsButton()->toolTip(), "Delete all the files");
  form_->ClearLogsButton()->click();  // an empty folder: nothing happens
  EXPECT_TRUE(QDir(DataDir()).exists());
  WriteData("a.xml", "<a/>");
  WriteData("b.xml", "<b/>");
  WriteData("keep.txt", "x");
  // The list must know the new files before the button is pressed.
  form_->Timer1Timer();
  ASSERT_EQ(form_->Jam1()->count(), 2);
  form_->ClearLogsButton()->click();
  EXPECT_EQ(form_->Jam1()->count(), 0);
  // The text file was never listed and survives, so the button does not empty the whole folder.
  EXPECT_EQ(QDir(DataDir()).entryList(QDir::Files), QStringList{"keep.txt"});
}

TEST_F(XmlDataViewer, RenamingInPlaceStaysInTheFolder) {
  WriteData("a.xml", "<a/>");
  form_->show();
  ASSERT_EQ(form_->Jam1()->count(), 1);
  // Setting the text stands for an edit in place. A name that leads out of the folder is put back
  // to the old one, while a plain name renames the file on disk.
  form_->Jam1()->item(0)->setText("..\\escape.xml");
  EXPECT_EQ(form_->Jam1()->item(0)->text(), "a.xml");
  form_->Jam1()->item(0)->setText("renamed.xml");
  EXPECT_TRUE(QFile::exists(DataDir() + "/renamed.xml"));
  EXPECT_FALSE(QFile::exists(DataDir() + "/a.xml"));
}

TEST(XmlDataFormatting, ReindentsAndKeepsBrokenText) {
  EXPECT_EQ(FormatXmlText("<a><b>x</b></a>"), "<a>\n  <b>x</b>\n</a>\n");
  // The inner b is never closed, so the text comes back exactly as it was, without the line break
  // added above.
  EXPECT_EQ(FormatXmlText("<a><b></a>"), "<a><b></a>");
}

}  // namespace
}  // namespace qx
