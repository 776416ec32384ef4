/*
 * Runs document windows that have no frame against files on disk, and compares bytes, encoding,
 * modified state and the questions asked. A typical test writes a file, loads it, edits through
 * the text view, saves and reads the file back. Questions to the user end up in the Recorder,
 * which is shared by the tests: answers are queued there before the step that asks, and the
 * recorded calls are counted afterwards. The decoding rules are also tested directly, without a
 * window.
 */
#include "xmleditor/childeditform.h"

#include <gtest/gtest.h>
#include <QFile>
#include <QTest>

#include "foundation/exceptions.h"
#include "foundation/nativepath.h"
#include "foundation/projectutils.h"
#include "foundation/testing/testutil.h"
#include "foundation/widestrings.h"
#include "xmleditor/definedexts.h"
#include "xmleditor/editdocument.h"
#include "xmleditor/tests/docfiles.h"
#include "xmleditor/texteditview.h"
#include "xmleditor/textstore.h"

namespace qx {
namespace {

using test::DocFiles;
using test::Recorder;

// Takes the length from the view, so zero bytes inside UTF-16 data survive; building from a plain
// char pointer would stop at the first one.
QByteArray Bytes(std::string_view s) {
  return QByteArray(s.data(), static_cast<qsizetype>(s.size()));
}

// Gives each test its own files and a window without a parent. The window is declared last, so it
// is destroyed before the files object.
class DocumentWindow : public ::testing::Test {
protected:
  void SetUp() override {
    GetDefinedExtensions().AddDefaults();
    // The Recorder outlives each test, so calls and answers left by an earlier one would distort
    // the counts.
    Recorder().Calls.clear();
    Recorder().Answers.clear();
  }
  // Runs before window_ is destroyed, so an unused answer cannot be taken by a question asked
  // during that.
  void TearDown() override { Recorder().Answers.clear(); }

  // Loads a file into the window and checks that it loaded.
  TEncodingCode Load(const std::string& name) {
    bool loaded = false;
    const TEncodingCode code = window_.LoadDocument(name, loaded);
    // ASSERT_TRUE would not compile here, because it returns without a value and this method
    // returns the encoding.
    EXPECT_TRUE(loaded) << name;
    return code;
  }
  // With nothing selected the text is inserted at the caret. Right after a load that is the start,
  // so "new " typed into "old" gives "new old".
  void Type(const QString& text) { window_.TextView()->ReplaceSelection(text.toStdU16String()); }
  // Counts the recorded messages that contain the given part, since Calls was last cleared. A
  // fragment is enough, so file names in the message need not be known.
  int Questions(const std::string& part) const {
    int n = 0;
    for (const auto& call : Recorder().Calls) n += call.message.find(part) != std::string::npos ? 1 : 0;
    return n;
  }

  DocFiles files_;
  TChildEditForm window_{nullptr};
};

TEST_F(DocumentWindow, EveryEncodingSavesBackTheBytesItLoaded) {
  struct Case {
    const char* file;
    std::string_view bytes;
    TEncodingCode code;
  };
  using namespace std::string_view_literals;
  // The sv suffix keeps zero bytes that a plain literal would lose on conversion. The
  // little-endian literal is split after its mark because "\xFEa" would be read as one longer hex
  // escape. Its last four bytes are a surrogate pair, just as the marked UTF-8 case holds a
  // four-byte character.
  const Case cases[] = {
      {"empty.txt", ""sv, ecAnsi},
      {"ansi.txt", "caf\xE9 \xA0\x80\t1\r\nline 2\r\n"sv, ecAnsi},
      {"utf8.txt", "<a>\xC3\xA9\xE2\x82\xAC</a>\nend"sv, ecUtf8},
      {"bom.txt", "\xEF\xBB\xBFx\xF0\x9F\x98\x80y\r\n"sv, ecUtf8Bom},
      {"le.txt",
       "\xFF\xFE"
       "a\0\r\0\n\0\x3D\xD8\x00\xDE"sv,
       ecUtf16LE},
      {"be.txt", "\xFE\xFF\0a\0\r\0\n\0b"sv, ecUtf16BE},
      {"markonly.txt", "\xFF\xFE"sv, ecUtf16LE},
  };
  for (const Case& c : cases) {
    const std::string name = files_.Write(c.file, Bytes(c.bytes));
    EXPECT_EQ(int(Load(name)), int(c.code)) << c.file;
    EXPECT_FALSE(window_.IsModified()) << c.file;
    const std::string out = files_.Name(QString(c.file) + ".out");
    // ecNone leaves the choice to the document, so the encoding found on loading is written back,
    // mark included.
    EXPECT_TRUE(window_.SaveDocument(out, ecNone)) << c.file;
    EXPECT_EQ(DocFiles::Read(out), Bytes(c.bytes)) << c.file;
  }
  // Checked after the loop, so it covers each load and save above: none may ask anything.
  EXPECT_TRUE(Recorder().Calls.empty());
}

TEST(DocumentBytes, EncodingComesFromMarkUtf8TestAndDeclaration) {
  struct Case {
    std::string bytes;
    bool xmlType;
    TEncodingCode code;
    std::u16string text;
  };
  // The three bytes of the euro sign then sit at offsets 998 to 1000, so the first 1000 bytes hold
  // only two of them. Without completing the sequence, the text would look like invalid UTF-8 and
  // be taken for ANSI.
  const std::string ascii998(998, 'a');
  const std::string declared = "<?xml version=\"1.0\" encoding=\"UTF-8\"?><a/>";
  // The declared text is plain ASCII, so the bytes alone do not tell UTF-8 from ANSI. Only the
  // xmlType flag lets the declaration decide, which is why the same bytes appear twice with
  // different codes.
  const Case cases[] = {
      {"\xFF\xFE\x41", false, ecUtf16LE, u""},  // the odd byte goes
      {declared, true, ecUtf8, Utf8ToWide(declared)},
      {declared, false, ecAnsi, Utf8ToWide(declared)},
      {"\xE9t\xE9", true, ecAnsi, u"\u00E9t\u00E9"},
      // A sequence cut by the 1000-byte boundary is completed from what follows.
      {ascii998 + "\xE2\x82\xAC" + "b", false, ecUtf8, Utf8ToWide(ascii998) + u"\u20ACb"},
      {ascii998 + "\xE2\x82\xAC" + std::string(2000, 'b'), false, ecUtf8,
       Utf8ToWide(ascii998) + u"\u20AC" + std::u16string(2000, u'b')},
  };
  for (const Case& c : cases) {
    std::u16string text;
    EXPECT_EQ(DecodeDocumentBytes(c.bytes, c.xmlType, text), c.code) << c.bytes.substr(0, 40);
    EXPECT_EQ(text, c.text) << c.bytes.substr(0, 40);
  }
}

TEST_F(DocumentWindow, DeclarationThatDisagreesAsksBeforeTheEncodingChanges) {
  struct Case {
    const char* bytes;
    int answer;
    bool asked;
    const char* saved;
  };
  // The first two cases load the same bytes: No keeps the three mark bytes, Yes drops them to
  // match the declaration. The third queues an answer that must stay unused.
  const Case cases[] = {
      // UTF-8 with a mark is not the "utf-8" the declaration names.
      {"\xEF\xBB\xBF<?xml version=\"1.0\" encoding=\"utf-8\"?><a/>", mrNo, true,
       "\xEF\xBB\xBF<?xml version=\"1.0\" encoding=\"utf-8\"?><a/>"},
      {"\xEF\xBB\xBF<?xml version=\"1.0\" encoding=\"utf-8\"?><a/>", mrYes, true,
       "<?xml version=\"1.0\" encoding=\"utf-8\"?><a/>"},
      // The type's default alone does not turn ANSI into UTF-8.
      {"<a>\xE9</a>", mrYes, false, "<a>\xE9</a>"},
  };
  for (const Case& c : cases) {
    Recorder().Calls.clear();
    Recorder().Answers = {c.answer};
    const std::string name = files_.Write("doc.xml", c.bytes);
    Load(name);
    window_.SaveDocument(name, ecNone);
    EXPECT_EQ(Questions("does not match save encoding"), c.asked ? 1 : 0) << c.bytes;
    EXPECT_EQ(DocFiles::Read(name), QByteArray(c.saved)) << c.bytes;
    // The last case asks nothing, so its answer would still be waiting in the queue.
    Recorder().Answers.clear();
  }
}

TEST_F(DocumentWindow, CharacterAnsiCannotHoldIsKeptUnlessItsLossIsConfirmed) {
  struct Case {
    std::deque<int> answers;
    QByteArray saved;
    TEncodingCode code;
  };
  // The UTF-16 results contain zero bytes, so their length is given: a two-byte mark and three
  // characters of two bytes make 8. In the ANSI result the alpha has become a question mark.
  const Case cases[] = {
      {{}, QByteArray("\xFF\xFEx\0\xB1\x03y\0", 8), ecUtf16LE},  // the default answer keeps it
      {{mrYes}, QByteArray("\xFF\xFEx\0\xB1\x03y\0", 8), ecUtf16LE},
      {{mrNo}, "x?y", ecAnsi},
  };
  const std::string name = files_.Name("alpha.txt");
  for (const Case& c : cases) {
    Recorder().Calls.clear();
    Recorder().Answers = c.answers;
    // Starts from a blank document, so the text is just the three typed characters and not an
    // addition to the previous case.
    window_.ResetDocument();
    Type(QString::fromUtf16(u"x\u03B1y"));
    window_.SaveDocument(name, ecAnsi);
    EXPECT_EQ(Questions("will be lost if you save it in ANSI format"), 1);
    EXPECT_EQ(DocFiles::Read(name), c.saved);
    // Keeping the character changes the document's own encoding, not merely the bytes of this one
    // save.
    EXPECT_EQ(window_.Document().Encoding(), c.code);
    EXPECT_FALSE(window_.IsModified());
  }
}

TEST_F(DocumentWindow, FailedWriteLeavesTheFileAndTheDocumentAlone) {
  const std::string name = files_.Write("locked.txt", "old");
  Load(name);
  Type("new ");
  // The window works with names in its own notation, while QFile needs the system's path.
  QFile::setPermissions(QString::fromStdString(ToNativePath(name)), QFile::ReadOwner | QFile::ReadUser);
  EXPECT_THROW(window_.SaveDocument(name, ecUtf8), EFileCreateError);
  EXPECT_EQ(DocFiles::Read(name), QByteArray("old"));
  EXPECT_TRUE(window_.IsModified());
  // UTF-8 was requested, but the document may take over the new encoding only after a successful
  // write.
  EXPECT_EQ(window_.Document().Encoding(), ecAnsi);
  // Saving needs a new name for a read-only file; without a frame there is none.
  EXPECT_FALSE(window_.Save());
  EXPECT_EQ(window_.Document().FileName(), name);
}

TEST_F(DocumentWindow, ClosingWithChangesAsksToSaveThem) {
  struct Case {
    std::deque<int> answers;
    bool askOnClose;
    bool closes;
    const char* file;
  };
  // Cancel keeps the window open, No closes it without writing, and Yes writes first. With asking
  // switched off the window closes although it has changes, and the file stays as it was.
  const Case cases[] = {
      {{mrCancel}, true, false, "old"},
      {{mrNo}, true, true, "old"},
      {{mrYes}, true, true, "new old"},
      {{}, false, true, "old"},  // the frame has already asked
  };
  for (const Case& c : cases) {
    Recorder().Calls.clear();
    Recorder().Answers = c.answers;
    // A fresh window per case, so that no text, modified state or ask-on-close setting carries
    // over.
    TChildEditForm window(nullptr);
    const std::string name = files_.Write("close.txt", "old");
    bool loaded = false;
    window.LoadDocument(name, loaded);
    EXPECT_FALSE(window.IsModified());
    window.TextView()->ReplaceSelection(u"new ");
    EXPECT_TRUE(window.IsModified());
    window.SetAskOnClose(c.askOnClose);
    EXPECT_EQ(window.CloseQuery(), c.closes);
    EXPECT_EQ(Questions("has been modified.\rDo you want to save the changes?"), c.askOnClose ? 1 : 0);
    EXPECT_EQ(DocFiles::Read(name), QByteArray(c.file));
  }
}

TEST_F(DocumentWindow, ChangeByAnotherProgramIsReloadedButOwnSavesAreNot) {
  const std::string name = files_.Write("watched.txt", "one");
  Load(name);
  // Watching does not have to be active as soon as the load returns, and a change written too
  // early could be missed. qWaitFor keeps the event loop running and returns as soon as the
  // condition holds.
  ASSERT_TRUE(QTest::qWaitFor([&] { return window_.Document().IsWatching(); }, 5000));
  const std::string question = "changed. Do you want to reload?";

  // No answer is queued here, so the reload that follows also shows that the default answer is to
  // reload. The successive contents are 3, 7, 9 and 11 bytes long, so they differ in size too.
  files_.Write("watched.txt", "two two");
  ASSERT_TRUE(QTest::qWaitFor([&] { return window_.Document().Text() == u"two two"; }, 5000));
  EXPECT_EQ(Questions(question), 1);

  // Answered No, the text stays; the next change asks again.
  Recorder().Answers = {mrNo};
  ASSERT_TRUE(QTest::qWaitFor([&] { return window_.Document().IsWatching(); }, 5000));
  files_.Write("watched.txt", "three 333");
  // After No the text does not change, so the question count is the only thing to wait for.
  ASSERT_TRUE(QTest::qWaitFor([&] { return Questions(question) == 2; }, 5000));
  EXPECT_EQ(window_.Document().Text(), u"two two");
  // The single No has been used up, so this change gets the default answer again and is reloaded.
  files_.Write("watched.txt", "four 4444 4");
  ASSERT_TRUE(QTest::qWaitFor([&] { return Questions(question) == 3; }, 5000));
  EXPECT_EQ(window_.Document().Text(), u"four 4444 4");

  Type("mine ");
  window_.SaveDocument(name, ecNone);
  // Something that must not happen cannot be waited for, so a fixed pause gives a late change
  // notice time to arrive. The count must then still be 3.
  QTest::qWait(400);
  EXPECT_EQ(Questions(question), 3);
  EXPECT_EQ(DocFiles::Read(name), QByteArray("mine four 4444 4"));
}

TEST_F(DocumentWindow, NewDocumentTakesItsTypeFromTheFrame) {
  struct Case {
    const char* extension;
    const char* encodingName;
    TEncodingCode code;
    bool highlighted;
    const char* text;
  };
  // The extension is accepted with a leading dot or surrounding blanks. The first two types get a
  // highlighter and an encoding that agrees with the inserted declaration; the text type gets
  // neither highlighter nor declaration.
  const Case cases[] = {
      {".qxpa", "utf-16", ecUtf16LE, true, "<?xml version=\"1.0\" encoding=\"utf-16\"?>\r\n"},
      {" xml ", "utf-8", ecUtf8, true, "<?xml version=\"1.0\" encoding=\"utf-8\"?>\r\n"},
      {"txt", "  ", ecAnsi, false, ""},  // a blank name inserts nothing
  };
  for (const Case& c : cases) {
    TChildEditForm window(nullptr);
    // No case expects this encoding, so a message that failed to set one would show.
    window.Document().SetEncoding(ecUtf16BE);
    TDocMessage extension(WM_DOC_SET_EXTENSION);
    extension.Text = c.extension;
    window.Perform(extension);
    TDocMessage declaration(WM_DOC_INSERT_DECLARATION);
    declaration.Text = c.encodingName;
    window.Perform(declaration);
    // Sent last, because inserting the declaration is an edit and the window must still end up
    // unmodified.
    window.Perform(TDocMessage(WM_DOC_SET_MODIFIED));
    EXPECT_EQ(int(window.Document().Encoding()), int(c.code)) << c.extension;
    EXPECT_EQ(window.HasHighlighter(), c.highlighted) << c.extension;
    EXPECT_EQ(window.Document().Text(), Utf8ToWide(c.text)) << c.extension;
    // Lines count from 1, as the empty document shows, so the caret stays on the declaration's
    // line and does not move below it.
    EXPECT_EQ(window.CaretLine(), 1);
    EXPECT_FALSE(window.IsModified());
  }
}

TEST_F(DocumentWindow, ReadOnlyCommandFlipsTheFileAndTheView) {
  window_.ToggleFileReadOnly();  // a document without a file has nothing to flip
  EXPECT_FALSE(window_.IsReadOnly());
  const std::string name = files_.Write("flip.txt", "x");
  Load(name);
  window_.ToggleFileReadOnly();
  EXPECT_TRUE(window_.IsReadOnly());
  // Asks the file itself, since the window's flag could change without the file's permission
  // following.
  EXPECT_TRUE(IsReadOnlyFile(name, false));
  // The caption shows the path as the system writes it.
  EXPECT_EQ(window_.windowTitle().toStdString(), ToNativePath(name) + " - (Readonly)");
  window_.ToggleFileReadOnly();
  EXPECT_FALSE(window_.IsReadOnly());
  EXPECT_EQ(window_.windowTitle().toStdString(), ToNativePath(name));
  EXPECT_TRUE(Recorder().Calls.empty());
}

TEST_F(DocumentWindow, TabsExpandedOnLoadShowAsAChangeAndOtherLoadsKeepTheBytes) {
  const QByteArray indented = "<a>\r\n\t<b/>\r\n\t<c/>\r\n</a>\r\n";
  const std::string name = files_.Write("tabs.xml", indented);
  struct Case {
    bool convert;
    bool modified;
  };
  for (const Case c : {Case{true, true}, Case{false, false}}) {
    std::uint16_t flags = window_.EditorOptionFlags();
    // Changes just the one bit, so the window's other editor options stay as they were.
    flags = c.convert ? flags | eoConvertTabsToSpacesOnLoad : flags & ~eoConvertTabsToSpacesOnLoad;
    window_.ApplyEditorOptions(flags);
    Load(name);
    EXPECT_EQ(window_.IsModified(), c.modified) << c.convert;
    EXPECT_EQ(window_.TabsConvertedOnLoad(), c.modified) << c.convert;
    EXPECT_EQ(DocFiles::Read(name), indented) << "loading never writes";
    // Gives the next load a document without pending changes.
    window_.SetModified(false);
  }
  // Option off: one edited line is the only change the save makes.
  window_.TextView()->SetCaretPosition(3, 2);
  Type("x");
  ASSERT_TRUE(window_.Save());
  EXPECT_EQ(DocFiles::Read(name), QByteArray("<a>\r\n\t<b/>\r\n\t<xc/>\r\n</a>\r\n"));
}

TEST_F(DocumentWindow, GutterWidensUntilTheLastLineNumberShowsWhole) {
  TTextEditView* view = window_.TextView();
  struct Case {
    int lines;
  };
  // The last case drops from 548452 lines to 12, so the gutter must also become narrow again.
  for (const Case c : {Case{3}, Case{99999}, Case{548452}, Case{12}}) {
    // Repeating "x\n" one time less than the line count and adding a final "x" gives exactly that
    // many lines; 3 makes "x\nx\nx".
    window_.Document().SetText(QString("x\n").repeated(c.lines - 1).append('x').toStdU16String());
    ASSERT_EQ(view->Store()->LineCount(), c.lines);
    // The width of the last line number in the view's font plus 4 pixels is the least that shows
    // it whole.
    const int needed = view->fontMetrics().horizontalAdvance(QString::number(c.lines)) + 4;
    EXPECT_GE(view->GutterWidthNow(), std::max(needed, TTextEditView::GutterWidth)) << c.lines;
    // The computed width must also have reached the gutter widget.
    EXPECT_EQ(view->Gutter()->width(), view->GutterWidthNow()) << c.lines;
    if (c.lines < 100) {
      EXPECT_EQ(view->GutterWidthNow(), TTextEditView::GutterWidth);
    }
  }
}

}  // namespace
}  // namespace qx
