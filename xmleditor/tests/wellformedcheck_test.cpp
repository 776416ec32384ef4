// "Check well-form" through the editor's main window as main wires it: a file
// opened from disk, the command's action triggered, the message bar and the
// caret looked at.

#include <gtest/gtest.h>
#include <QAction>
#include <QGuiApplication>
#include <memory>
#include <ostream>

#include "foundation/testing/tempuser.h"
#include "foundation/testing/testutil.h"
#include "foundation/widestrings.h"
#include "xmleditor/childeditform.h"
#include "xmleditor/domtree.h"
#include "xmleditor/editdocument.h"
#include "xmleditor/mainform.h"
#include "xmleditor/tests/docfiles.h"
#include "xmleditor/textstore.h"

namespace qx {
namespace {

using test::DocFiles;
using test::Recorder;

class CheckInTheEditor : public ::testing::Test {
protected:
  void SetUp() override {
    Recorder().Calls.clear();
    QGuiApplication::setQuitOnLastWindowClosed(false);
    frame_ = std::make_unique<TMainXmlEditForm>();
    frame_->show();
  }
  void TearDown() override { frame_.reset(); }

  // Opens the file and runs the command as its menu item does.
  TChildEditForm* OpenAndCheck(const QString& file, const QByteArray& bytes) {
    const std::string name = files_.Write(file, bytes);
    if (!frame_->OpenFileAt(name, 1, 0)) return nullptr;
    TChildEditForm* document = frame_->ActiveDocument();
    frame_->Action("actXMLCheckWellForm")->trigger();
    return document;
  }
  static std::string Message(const TChildEditForm* document) { return document->MessageBar()->Text().toStdString(); }

  test::TempUser user_;
  DocFiles files_;
  std::unique_ptr<TMainXmlEditForm> frame_;
};

struct TFileCase {
  const char* name;
  const char* file;
  QByteArray bytes;
  const char* message;
  int line, column;  // the caret after the check
};
void PrintTo(const TFileCase& c, std::ostream* os) {
  *os << c.name;
}

class CheckOfAFile : public CheckInTheEditor, public ::testing::WithParamInterface<TFileCase> {};

TEST_P(CheckOfAFile, ShowsTheVerdictAndPutsTheCaretAtTheFault) {
  const TFileCase& c = GetParam();
  TChildEditForm* document = OpenAndCheck(c.file, c.bytes);
  ASSERT_NE(document, nullptr);
  const bool wellFormed = std::string(c.message) == "Document is well formed.";
  EXPECT_EQ(document->MessageBar()->Kind(), wellFormed ? mkWellformed : mkError);
  EXPECT_EQ(Message(document), c.message);
  EXPECT_FALSE(document->MessageBar()->isHidden());
  EXPECT_EQ(document->CaretLine(), c.line);
  EXPECT_EQ(document->CaretColumn(), c.column);
}

const TFileCase kFileCases[] = {
    {"UnclosedQuoteFoundWhereTheLtShowsIt", "quote.xml",
     "<?xml version=\"1.0\"?>\n<doc>\n  <a>one</a>\n  <b attr=\"x>two</b>\n  <c>three</c>\n</doc>\n<!-- end -->",
     "The character '<' cannot be used in 'attribute value'. Line 4, Position 17.", 4, 17},
    {"NulTheViewShowsAsABlank", "nul.xml", QByteArray("<a>\r\n  x\0y\r\n</a>", 15),
     "Invalid unicode character. Line 2, Position 4.", 2, 4},
    {"Latin1BytesWithoutDeclaration", "latin.xml", "<a>\n  caf\xE9\n</a>",
     "The bytes are not valid in the encoding 'UTF-8'. Line 2, Position 6.", 2, 6},
    {"Utf8MarkDeclaredUtf16", "mark.xml", "\xEF\xBB\xBF<?xml version=\"1.0\" encoding=\"UTF-16\"?>\r\n<a/>",
     "The document is not in the declared encoding 'UTF-16'. Line 1, Position 31.", 1, 31},
    {"UndefinedEntity", "entity.xml", "<p>\r\n  a&nbsp;b\r\n</p>", "Reference to undefined entity. Line 2, Position 4.",
     2, 4},
    {"CrLineEnds", "cr.xml", "<a>\r<b>\r</c>\r</a>", "Closed element does not have an opened pair. Line 3, Position 4.",
     3, 4},
    {"SubsetTheLenientReadingRefused", "subset.xml",
     "<!DOCTYPE a [\n<?pi x?>\n<!NOTATION n SYSTEM \"n\">\n<!ENTITY s SYSTEM \"s.xml\">\n"
     "<!ENTITY e \"<b>x</b>\">\n]>\n<a\xC2\xB7x>&e;</a\xC2\xB7x>",
     "Document is well formed.", 1, 0},
    {"Utf16File", "wide.xml", QByteArray("\xFF\xFE<\0a\0>\0\xE9\0<\0/\0a\0>\0", 18), "Document is well formed.", 1, 0},
};

INSTANTIATE_TEST_SUITE_P(Table, CheckOfAFile, ::testing::ValuesIn(kFileCases),
                         [](const ::testing::TestParamInfo<TFileCase>& info) { return std::string(info.param.name); });

// Once the text differs from the file, the check reads the text as saving would
// write it: the NUL the view shows as a blank is a blank then.
TEST_F(CheckInTheEditor, AnEditedTextIsCheckedAsItWouldBeSaved) {
  TChildEditForm* document = OpenAndCheck("edited.xml", QByteArray("<a>x\0y</a>", 10));
  ASSERT_NE(document, nullptr);
  EXPECT_EQ(Message(document), "Invalid unicode character. Line 1, Position 5.");
  TTextStore* store = document->Document().TextStore();
  store->Replace(0, 0, u" ");
  ASSERT_TRUE(document->Document().Modified());
  frame_->Action("actXMLCheckWellForm")->trigger();
  EXPECT_EQ(Message(document), "Document is well formed.");
  EXPECT_EQ(document->MessageBar()->Kind(), mkWellformed);
  // A fault typed into the text is found at its place.
  store->Replace(4, 4, u"&#0;");
  frame_->Action("actXMLCheckWellForm")->trigger();
  EXPECT_EQ(Message(document), "Invalid unicode character. Line 1, Position 5.");
  EXPECT_EQ(document->CaretColumn(), 5);
}

// A file changed by another program since it was read is not what the view
// shows: the check reads the view's text.
TEST_F(CheckInTheEditor, AFileChangedOnDiskIsNotTakenForTheText) {
  TChildEditForm* document = OpenAndCheck("changed.xml", "<a>ok</a>");
  ASSERT_NE(document, nullptr);
  EXPECT_EQ(Message(document), "Document is well formed.");
  files_.Write("changed.xml", "<a>broken");
  frame_->Action("actXMLCheckWellForm")->trigger();
  EXPECT_EQ(Message(document), "Document is well formed.");
  // After a save the file is the text again, and is read as such.
  ASSERT_TRUE(document->Save());
  frame_->Action("actXMLCheckWellForm")->trigger();
  EXPECT_EQ(Message(document), "Document is well formed.");
}

}  // namespace
}  // namespace qx
