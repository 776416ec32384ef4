/*
 * Runs the parser over sample files and strings and compares everything it reports with an
 * expected text. A transcript hooks into the parser's callbacks and turns each event into a line,
 * so the order, paths and contents of events are checked together. The include tests first set a
 * library folder and bind a project, because these two decide which files may be included;
 * refusals are then looked up in the shared event log and not among the parser's errors.
 */
#include "model/qxaxparser.h"

#include <gtest/gtest.h>

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "foundation/eventlog.h"
#include "foundation/nativepath.h"
#include "foundation/qtstring.h"
#include "foundation/settings.h"
#include "foundation/testing/testutil.h"
#include "foundation/tests/pathfakes.h"
#include "model/dictionaries.h"

namespace qx {
namespace {

// Gives a test file's path in the form ParseFile takes; the expected log messages use the native
// form from DataPath instead.
std::string data(const std::string& rel) {
  return FromNativePath(test::DataPath("sax/" + rel));
}

// The reader's events, one line each.
struct Transcript {
  std::string text;
  int errors = 0;
  std::string firstError;

  // The handlers hold pointers to this transcript and to the parser, so both have to stay in place
  // until parsing is over.
  void attach(TQXAXParser& p) {
    p.OnStartElement = [this, &p](std::string_view name, TESAXAttributes& a, bool&, std::string&, std::string&) {
      text += "start " + std::string(name) + " @" + p.GetState().Path;
      for (int i = 0; i < a.Count(); ++i) text += " " + a.GetName(i) + "=[" + a.GetValue(i) + "]";
      text += "\n";
    };
    p.OnEndElementData = [this](const std::string& name, const std::string& chars, bool acc, const std::string& cdata,
                                const std::string& comment) {
      // The character data is always written, even when empty; CDATA and comments appear only when
      // there are any, so a plain "chars=[]" means an element without content.
      text += "end " + name + " chars=[" + chars + "]" + (acc ? " acc" : "");
      if (!cdata.empty()) text += " cdata=[" + cdata + "]";
      if (!comment.empty()) text += " comment=[" + comment + "]";
      text += "\n";
    };
    p.OnProcessingInstruction = [this](const std::string& t, const std::string& d) {
      text += "pi " + t + " [" + d + "]\n";
    };
    p.OnError = [this](const ESAXError& e) {
      // Every error is counted but only the first is kept, since later ones may merely follow from
      // it.
      if (errors++ == 0) firstError = Format("%d %d:%d %s", e.ErrorCode, e.Line, e.Column, e.Message());
    };
  }
};

// The expected result is true unless told otherwise, so every plain call also checks that
// ParseFile succeeded.
Transcript read(const std::string& rel, bool expected = true) {
  TQXAXParser p;
  Transcript t;
  t.attach(p);
  EXPECT_EQ(p.ParseFile(data(rel)), expected) << rel;
  return t;
}

// Entities are resolved in values and text, while CDATA is reported apart from the characters and
// keeps its "\r\n". The line break in the page's own characters arrives as a single "\n".
const char* const kSample =
    "pi qxf [version=\"1.3\"]\n"
    "start page @.page name=[Café]\n"
    "start text @.page.text value=[a & b]\n"
    "end text chars=[Prix: 5 € <net>]\n"
    "start code @.page.code\n"
    "end code chars=[] cdata=[if (a < b)\r\n  c();] comment=[ note 2]\n"
    "end page chars=[\n]\n";

TEST(QXAXParser, EncodingsReadAlike) {
  for (const char* file : {"sample.xml", "sample-bom.xml", "sample-utf16le.xml", "sample-utf16be.xml"}) {
    const Transcript t = read(file);
    EXPECT_EQ(t.text, kSample) << file;
    EXPECT_EQ(t.errors, 0) << file;
  }
  // Written on the original platform without a declaration: Windows-1252.
  EXPECT_EQ(read("cp1252.xml").text, "start page @.page name=[Café]\nend page chars=[5 €]\n");
}

// An empty firstError means that no error may be reported at all.
struct EndCase {
  const char* name;
  std::string bytes;
  bool parsed;
  std::string firstError;  // code line:column message
};

TEST(QXAXParser, ACutOrDamagedFileNeverReadsAsWhole) {
  // Positions are line and column in the text, and an open element is reported by the innermost
  // name. "<page><a><b/>" is 13 characters long, hence 1:13 and "a". The UTF-8 mark does not
  // count: after "<p>" the first bad byte is in column 4, and after "<n>Caf" in column 7.
  const EndCase cases[] = {
      {"whole", "<page>\r\n<a/>\r\n</page>\r\n", true, ""},
      {"root never closed", "<page>\r\n<a>x</a>\r\n", false,
       "-1008 3:0 The document ends while element \"page\" is still open."},
      {"inner element never closed", "<page><a><b/>", false,
       "-1008 1:13 The document ends while element \"a\" is still open."},
      {"cut inside a tag", "<page><a", false,
       "-1004 1:8 Unrecognized token sequence. Released token: \"TAG\", entered token: \"NULL\"."},
      // Declared UTF-8 without a mark: written on the original platform in Windows-1252.
      {"declared UTF-8 holding Windows-1252", "<?xml version=\"1.0\" encoding=\"UTF-8\"?><p n=\"Caf\xE9\"/>", true, ""},
      {"marked UTF-8 holding a stray byte", "\xEF\xBB\xBF<p>\r\n<n>Caf\xE9</n></p>", false,
       "-1009 2:7 The file is marked as UTF-8 but holds bytes that are not UTF-8."},
      {"marked UTF-8 with an overlong form", "\xEF\xBB\xBF<p>\xC0\xAF</p>", false,
       "-1009 1:4 The file is marked as UTF-8 but holds bytes that are not UTF-8."},
      {"marked UTF-8 cut inside a character", "\xEF\xBB\xBF<p>\xE2\x82", false,
       "-1009 1:4 The file is marked as UTF-8 but holds bytes that are not UTF-8."},
  };
  for (const EndCase& c : cases) {
    TQXAXParser p;
    Transcript t;
    t.attach(p);
    p.SetFileName("Z:\\t.xml");
    EXPECT_EQ(p.ParseBytes(c.bytes), c.parsed) << c.name;
    EXPECT_EQ(t.firstError, c.firstError) << c.name;
  }
  TQXAXParser p;
  Transcript t;
  t.attach(p);
  // The byte E9 is read as é, which the transcript shows as the UTF-8 pair C3 A9.
  ASSERT_TRUE(p.ParseBytes("<?xml version=\"1.0\" encoding=\"UTF-8\"?><p n=\"Caf\xE9\"/>"));
  EXPECT_EQ(t.text, "start p @.p n=[Caf\xC3\xA9]\nend p chars=[]\n");
  // Wherever the one 8-bit byte stands, early or late in the text, it decides how the text reads.
  const std::pair<std::string, std::string> texts[] = {
      {"<?xml version=\"1.0\" encoding=\"UTF-8\"?><p n=\"\xE9t\xC3\xA9\" m=\"plain ascii text\"/>",
       "start p @.p n=[\xC3\xA9t\xC3\x83\xC2\xA9] m=[plain ascii text]\nend p chars=[]\n"},
      {"<?xml version=\"1.0\" encoding=\"UTF-8\"?><p n=\"\xC3\xA9t\xC3\xA9\" m=\"plain ascii text\"/>",
       "start p @.p n=[\xC3\xA9t\xC3\xA9] m=[plain ascii text]\nend p chars=[]\n"},
      {"<?xml version=\"1.0\" encoding=\"UTF-8\"?><p n=\"plain\" m=\"ascii\"/>",
       "start p @.p n=[plain] m=[ascii]\nend p chars=[]\n"},
  };
  // In the first text the lone E9 is not UTF-8, so the whole text is read as Windows-1252 and the
  // later pair C3 A9 becomes two characters, Ã and ©. In the second text all bytes are valid UTF-8
  // and the same pair stays one é.
  for (const auto& [bytes, text] : texts) {
    TQXAXParser q;
    Transcript r;
    r.attach(q);
    q.SetFileName("Z:\\t.xml");
    ASSERT_TRUE(q.ParseBytes(bytes));
    EXPECT_EQ(r.text, text) << bytes;
  }
}

TEST(QXAXParser, NothingToRead) {
  const Transcript t = read("empty.xml", false);
  EXPECT_EQ(t.text, "");
  EXPECT_EQ(t.errors, 0);

  QBuffer buffer;
  buffer.setData("<a/>");
  ASSERT_TRUE(buffer.open(QIODevice::ReadOnly));
  // Moves behind the four bytes of "<a/>". The stream is read from where it stands, so nothing is
  // left to parse.
  buffer.seek(4);
  TQXAXParser p;
  Transcript s;
  s.attach(p);
  EXPECT_FALSE(p.ParseStream(buffer));
  EXPECT_EQ(s.text, "");

  TQXAXParser q;
  EXPECT_FALSE(q.ParseText("<a/>", ""));
  // A missing file raises an exception, while an empty one only returns false.
  EXPECT_THROW(q.ParseFile(data("none.xml")), EFileOpenError);
}

// A file is read whole whatever its size, as the same text parsed in memory;
// an empty file gives no event, and what is not a file raises as a missing one.
TEST(QXAXParser, AFileReadsAsItsTextDoes) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  // The file is closed when the lambda returns, so the parser opens it with all bytes written.
  const auto write = [&dir](const QString& name, const std::string& bytes) {
    QFile f(dir.filePath(name));
    EXPECT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes.data(), static_cast<qint64>(bytes.size()));
    return FromNativePath(dir.filePath(name).toStdString());
  };
  std::string large = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<page>\r\n";
  // Grows the text past 300000 bytes. The numbers get longer on the way, so the two-byte é falls
  // at shifting offsets, where reading in separate blocks could cut it.
  for (int i = 0; large.size() < 300000; ++i)
    large += "\t<text name=\"t" + std::to_string(i) + "\">caf\xC3\xA9 &amp; " + std::to_string(i) + "</text>\r\n";
  large += "</page>\r\n";
  for (const std::string& text : {std::string("<a x=\"1\">b</a>"), large}) {
    TQXAXParser fromFile;
    Transcript a;
    a.attach(fromFile);
    EXPECT_TRUE(fromFile.ParseFile(write("f.xml", text)));
    TQXAXParser inMemory;
    Transcript b;
    b.attach(inMemory);
    EXPECT_TRUE(inMemory.ParseText(text, "Z:\\mem.xml"));
    // The transcript holds no file names, so the two ways of reading can be compared directly.
    EXPECT_EQ(a.text, b.text);
    EXPECT_EQ(a.errors, 0);
  }
  TQXAXParser empty;
  Transcript e;
  e.attach(empty);
  EXPECT_FALSE(empty.ParseFile(write("empty.xml", "")));
  EXPECT_EQ(e.text, "");
  // A folder exists under its name but cannot be read as a file, and it must raise the same
  // exception as a missing one.
  ASSERT_TRUE(QDir(dir.path()).mkdir("folder.xml"));
  TQXAXParser folder;
  EXPECT_THROW(folder.ParseFile(FromNativePath(dir.filePath("folder.xml").toStdString())), EFileOpenError);
}

TEST(QXAXParser, AccumulatedContentIsRaw) {
  TQXAXParser p;
  Transcript t;
  t.attach(p);
  // Replaces the start handler that attach has set, which is why the transcript below has no
  // "start" lines.
  p.OnStartElement = [](std::string_view name, TESAXAttributes&, bool& acc, std::string&, std::string&) {
    // Turning the flag on for "xsl" makes its content arrive as one raw text: the inner element
    // gives no events, "&amp;" stays as written, and the white space around it is cut off.
    acc = name == "xsl";
  };
  EXPECT_TRUE(p.ParseText("<r><xsl>\r\n  <x:if test=\"a &amp; b\"/>\r\n</xsl></r>", "Z:\\mem.xml"));
  EXPECT_EQ(t.text, "end xsl chars=[<x:if test=\"a &amp; b\"/>] acc\nend r chars=[]\n");
}

TEST(QXAXParser, TranslatesLibraryFiles) {
  QTemporaryDir dir;
  QDir(dir.path()).mkpath("qxgen/_steer");
  QFile steer(dir.filePath("qxgen/_steer/forms_en.txt"));
  ASSERT_TRUE(steer.open(QIODevice::WriteOnly));
  steer.write("cpn\\forms\\dialog.qxel\r\n");
  // Closed before the pool is set up on this folder, so the list is complete on disk.
  steer.close();
  RecreateDictPool(FromNativePath(FromQString(dir.filePath("qxgen"))));

  TQXAXParser p;
  Transcript t;
  t.attach(p);
  // The same file as listed above, here with a leading backslash.
  p.TranslationFileName = "\\cpn\\forms\\dialog.qxel";
  // Text between carets is marked for translation. The test writes no dictionary, so the source
  // text itself comes out, without the carets and without the part up to the tilde:
  // "^Dialog:~Cancel^" gives "Cancel".
  EXPECT_TRUE(p.ParseBytes("<b caption=\"^Dialog:~Cancel^\">^Ok^</b>"));
  EXPECT_EQ(t.text, "start b @.b caption=[Cancel]\nend b chars=[Ok]\n");
  // The pool is shared, and its temporary folder goes away with this test.
  FreeDictPool();
}

// The library folder and the bound project's folder come from the path organizer.
class Includes : public test::PathsTest {
protected:
  void SetUp() override {
    PathsTest::SetUp();
    useLibrary(data("inc\\lib"));
    project.fileName = data("inc\\prj\\shop.qxpr");
    // The organizer is given a pointer to the fixture's own project, so TearDown has to unbind it
    // before the fixture is destroyed.
    PathOrganizer().SetProject(&project);
    // The event log is shared by all tests; what earlier ones left would spoil the comparison of
    // the whole log.
    GetEventHandler()->Clear();
  }
  void TearDown() override {
    PathOrganizer().SetProject(nullptr);
    PathsTest::TearDown();
  }
  void useLibrary(const std::string& folder) {
    // A failed assertion leaves only this helper: Fresh is skipped and the test is marked as
    // failed, but the caller goes on.
    ASSERT_TRUE(WriteIniString("Paths", "Library", folder));
    Fresh();
  }
  static std::string log() {
    std::string all;
    for (int i = 0; i < GetEventHandler()->Count(); ++i) {
      const TEEventItem* e = GetEventHandler()->GetItem(i);
      all += Format("%d %s\n", e->Level(), e->Text());
    }
    return all;
  }
};

TEST_F(Includes, IncludedEventsArriveInPlace) {
  // The included elements stand between "a" and "b", and their paths continue that of the
  // including document, as in ".root.part.p".
  const Transcript t = read("inc/lib/main.xml");
  EXPECT_EQ(t.text,
            "start root @.root\n"
            "start a @.root.a\nend a chars=[]\n"
            "start part @.root.part\n"
            "start p @.root.part.p x=[1]\nend p chars=[in part]\n"
            "end part chars=[\n]\n"
            "start b @.root.b\nend b chars=[after]\n"
            "end root chars=[\n]\n");
  EXPECT_EQ(log(), "");
  // A project file may include from the library.
  EXPECT_EQ(read("inc/prj/page.xml").errors, 0);
  EXPECT_EQ(log(), "");
}

TEST_F(Includes, ErrorInsideIncludedFileReachesTheHandler) {
  const Transcript t = read("inc/lib/broken.xml");
  // An error in the included file arrives through the same handler, and only once. As read expects
  // success, it does not make the outer ParseFile return false.
  EXPECT_EQ(t.errors, 1);
  EXPECT_EQ(t.firstError, "-1003 2:9 Required white space was missing.");
}

TEST_F(Includes, FilesOutsideTheRootsAreRefused) {
  const Transcript t = read("inc/lib/escape.xml");
  // A refused include leaves no trace among the events, and the document around it is read to its
  // end.
  EXPECT_EQ(t.text, "start root @.root\nend root chars=[]\n");
  const std::string outside = test::DataPath("sax/inc/outside.xml");
  // Ends both messages below: it names the including file and the line of the include, not the
  // file that was refused.
  const std::string position = " File \"" + test::DataPath("sax/inc/lib/escape.xml") + "\" Line \"1\".\n";
  EXPECT_EQ(log(), "3 The included file \"" + outside +
                       "\" lies outside the library folder and the project folder; it is not read." + position +
                       "3 The included file \"" + "../../../../../../../../../../../etc/passwd" +
                       "\" lies outside the library folder and the project folder; it is not read." + position);
  // With another library and no project bound, the library file is not included.
  useLibrary(data("inc\\prj"));
  // Removes the two refusals above, so the highest level found below can only come from the next
  // read.
  GetEventHandler()->Clear();
  // The library is now the project's folder, so the part that main.xml includes lies outside it
  // and its elements are missing.
  EXPECT_EQ(read("inc/lib/main.xml").text.find("part"), std::string::npos);
  EXPECT_EQ(GetEventHandler()->HighestLevel(), 3);
}

TEST_F(Includes, CyclesAreRefused) {
  EXPECT_EQ(read("inc/lib/self.xml").text, "start root @.root\nend root chars=[]\n");
  EXPECT_EQ(log(), "3 The included file \"" + test::DataPath("sax/inc/lib/self.xml") +
                       "\" includes itself; it is not read again. File \"" + test::DataPath("sax/inc/lib/self.xml") +
                       "\" Line \"1\".\n");
  GetEventHandler()->Clear();
  // Going from a to b is allowed; the include in b that leads back to a is refused. Each element
  // therefore appears once, with b nested at ".a.b".
  EXPECT_EQ(read("inc/lib/cycle-a.xml").text, "start a @.a\nstart b @.a.b\nend b chars=[]\nend a chars=[]\n");
  EXPECT_NE(log().find("\"" + test::DataPath("sax/inc/lib/cycle-a.xml") + "\" includes itself"), std::string::npos)
      << log();
}

}  // namespace
}  // namespace qx
