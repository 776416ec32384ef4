#include "foundation/xmltext.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include "foundation/exceptions.h"
#include "foundation/nativepath.h"
#include "foundation/qtstring.h"

namespace qx {
namespace {

// Installs the compiler's mode for one test and takes it back.
struct CompileMode {
  CompileMode(bool html, bool running) {
    SetXmlTextCompileHooks({[html] { return html; }, [running] { return running; }});
  }
  ~CompileMode() { SetXmlTextCompileHooks({}); }
};

std::string readFile(const QString& path) {
  QFile f(path);
  if (!f.open(QIODevice::ReadOnly)) return "<missing>";
  return f.readAll().toStdString();
}

void writeFile(const QString& path, const std::string& bytes) {
  QFile f(path);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.write(bytes.data(), static_cast<qint64>(bytes.size()));
}

TEST(XmlText, Escaping) {
  EXPECT_EQ(EscapeXmlContent("a<b> & \"c\" 'd'"), "a&lt;b&gt; &amp; \"c\" 'd'");
  EXPECT_EQ(EscapeXmlContent("&amp;"), "&amp;amp;");
  EXPECT_EQ(EscapeXmlText("a<b> & \"c\" 'd'"), "a&lt;b&gt; &amp; &quot;c&quot; &apos;d&apos;");
  CompileMode html(true, false);
  EXPECT_EQ(EscapeXmlText("'d' & \"e\""), "'d' &amp; &quot;e&quot;");
}

TEST(XmlText, UnescapeSpaces) {
  struct Case {
    const char* in;
    const char* out;
  };
  const Case cases[] = {
      {"", ""},
      {"a&nbsp;b", "a b"},
      {"a&NBSP;b", "a&NBSP;b"},
      {"&#x20;&#X20;", "  "},
      {"x&#xa;y&#xA;z", "x\r\ny\r\nz"},
      {"&#xa0;&amp;", "&#xa0;&amp;"},
  };
  for (const Case& c : cases) EXPECT_EQ(UnescapeSpaces(c.in), c.out) << c.in;
}

TEST(XmlText, ContainsMacroCall) {
  struct Case {
    const char* text;
    bool dynamic;
  };
  const Case cases[] = {
      {"$if(", true},         {"$if", false},       {"price: $vof(/r/p)", true}, {"$bind(x)", true},
      {"a $xsl(<b/>)", true}, {"$repeat(t)", true}, {"$html(<b>)", false},       {"$$vof(x)", false},
      {"$$$vof(x)", false},   {"$a $vof(x)", true}, {"$VOF(x)", false},          {"x***VOFD_INSERTION_POINT:1", true},
      {"plain", false},
  };
  for (const Case& c : cases) EXPECT_EQ(ContainsMacroCall(c.text), c.dynamic) << c.text;
  {
    CompileMode html(true, true);
    EXPECT_FALSE(ContainsMacroCall("$vof(x)"));
  }
  // Static-HTML mode left over from a finished compile does not hide macros.
  CompileMode finished(true, false);
  EXPECT_TRUE(ContainsMacroCall("$vof(x)"));
}

TEST(XmlText, FindDelimiterOutsideNesting) {
  struct Case {
    const char* text;
    int from;
    char delim;
    int pos;
  };
  const Case cases[] = {
      {"a;b", 1, ';', 2},
      {"a;b", 0, ';', 2},
      {"a;b;c", 3, ';', 4},
      {"x='a;b';1", 1, ';', 8},
      {"f(a;b);c", 1, ';', 7},
      {"[a;(b;c)];d", 1, ';', 10},
      {"{a;b};c", 1, ';', 6},
      {"(a];b);c", 1, ';', 7},
      {"\x0E"
       "amp;x;y",
       1, ';', 7},
      {"\x0F;\x0F;", 1, ';', 4},
      {"\"a)\")", 1, ')', 5},
      {"vof(f(x)", 5, ')', 0},
      {"no delimiter", 1, ';', 0},
      {"a^b^c", 3, '^', 4},
  };
  for (const Case& c : cases) EXPECT_EQ(FindDelimiterOutsideNesting(c.text, c.from, c.delim), c.pos) << c.text;
  // Deep nesting is counted, never overrun.
  const std::string deep = std::string(100, '(') + ";" + std::string(100, ')') + ";";
  EXPECT_EQ(FindDelimiterOutsideNesting(deep, 1, ';'), 202);
}

TEST(XmlText, LibraryOrSystemPath) {
  EXPECT_TRUE(IsLibraryOrSystemPath("\\cpn\\a.qxel"));
  EXPECT_TRUE(IsLibraryOrSystemPath("\\sys\\x"));
  EXPECT_FALSE(IsLibraryOrSystemPath("\\CPN\\a.qxel"));
  EXPECT_FALSE(IsLibraryOrSystemPath("\\shared\\a.js"));
  AddLibraryFolder("\\shared\\");
  AddLibraryFolder("");
  EXPECT_TRUE(IsLibraryOrSystemPath("\\shared\\a.js"));
  EXPECT_FALSE(IsLibraryOrSystemPath("\\other\\a.js"));
  ClearLibraryFolders();
  EXPECT_FALSE(IsLibraryOrSystemPath("\\shared\\a.js"));
}

TEST(XmlText, SaveTextAsUtf8File) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  const QString native = dir.filePath("out.xml");
  const std::string file = FromNativePath(FromQString(native));

  SaveTextAsUtf8File("<a>é</a>", file, true);
  EXPECT_EQ(readFile(native), "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<a>é</a>");
  SaveTextAsUtf8File("x", file, false);
  EXPECT_EQ(readFile(native), "x");
  SaveTextAsUtf8File("", file, true);
  EXPECT_EQ(readFile(native), "");

  // A folder that does not exist: the error names the file.
  const std::string bad = FromNativePath(FromQString(dir.filePath("none/out.xml")));
  try {
    SaveTextAsUtf8File("x", bad, false);
    FAIL() << "no error";
  } catch (const EFileCreateError& e) {
    EXPECT_NE(std::string(e.what()).find("Cannot create file \"" + ToNativePath(bad) + "\""), std::string::npos)
        << e.what();
  }

  // A failed write leaves the old file whole and no temporary file behind.
  SaveTextAsUtf8File("old", file, false);
  QFile::setPermissions(dir.path(), QFile::ReadOwner | QFile::ExeOwner);
  const bool canStillWrite = QFile(dir.filePath("probe")).open(QIODevice::WriteOnly);  // true as root
  if (!canStillWrite) {
    EXPECT_THROW(SaveTextAsUtf8File("new", file, false), EFileCreateError);
  }
  QFile::setPermissions(dir.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
  if (!canStillWrite) {
    EXPECT_EQ(readFile(native), "old");
  }
  QDir d(dir.path());
  d.remove("probe");
  EXPECT_EQ(d.entryList(QDir::Files), QStringList{"out.xml"});
}

// Build outputs go through SaveGeneratedFile: on the disk it must behave as
// SaveTextAsUtf8File does, for new and replaced files, kept permissions and links.
TEST(XmlText, SaveGeneratedFileWritesAsSaveTextAsUtf8File) {
  using TSave = void (*)(std::string_view, const std::string&, bool);
  const struct {
    const char* name;
    TSave save;
  } kWriters[] = {{"SaveTextAsUtf8File", &SaveTextAsUtf8File}, {"SaveGeneratedFile", &SaveGeneratedFile}};
  for (const auto& writer : kWriters) {
    SCOPED_TRACE(writer.name);
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString native = dir.filePath("out.xml");
    const std::string file = FromNativePath(FromQString(native));
    const struct {
      const char* text;
      bool declaration;
      const char* bytes;
    } kCases[] = {{"<a>é</a>", true, "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<a>é</a>"},
                  {"x", false, "x"},
                  {"", true, ""},
                  {"longer\r\ntext", false, "longer\r\ntext"}};
    for (const auto& c : kCases) {
      writer.save(c.text, file, c.declaration);
      EXPECT_EQ(readFile(native), c.bytes);
    }

    // A replaced file keeps its permissions.
    const QFile::Permissions own = QFile::ReadOwner | QFile::WriteOwner;
    ASSERT_TRUE(QFile::setPermissions(native, own));
    writer.save("again", file, false);
    EXPECT_EQ(readFile(native), "again");
    EXPECT_EQ(QFile::permissions(native) & 0x7077, own);  // owner, group, others

    // Through a link the linked file is written and the link stays.
    const QString real = dir.filePath("real.xml"), link = dir.filePath("link.xml");
    writeFile(real, "old");
    ASSERT_TRUE(QFile::link(real, link));
    writer.save("new", FromNativePath(FromQString(link)), false);
    EXPECT_TRUE(QFileInfo(link).isSymLink());
    EXPECT_EQ(readFile(real), "new");

    // A folder that does not exist, and a folder in the file's place: the
    // error names the file, and no temporary file is left behind.
    for (const char* bad : {"none/out.xml", "sub"}) {
      QDir(dir.path()).mkdir("sub");
      const std::string badFile = FromNativePath(FromQString(dir.filePath(bad)));
      try {
        writer.save("x", badFile, false);
        ADD_FAILURE() << "no error for " << bad;
      } catch (const EFileCreateError& e) {
        EXPECT_NE(std::string(e.what()).find("Cannot create file \"" + ToNativePath(badFile) + "\""), std::string::npos)
            << e.what();
      }
    }
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden | QDir::System),
              (QStringList{"link.xml", "out.xml", "real.xml"}));
    EXPECT_TRUE(QDir(dir.filePath("sub")).isEmpty());
  }
}

// A compile sets the old output aside, so that a failed one leaves none; the
// save that follows writes over the old file (the same one, its permissions
// kept, cut to the new length) and puts it back under its name.
TEST(XmlText, ASetAsideFileIsWrittenOverByTheNextSave) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  const QString native = dir.filePath("page.html");
  const std::string file = FromNativePath(FromQString(native));
  const auto names = [&dir] { return QDir(dir.path()).entryList(QDir::Files | QDir::Hidden | QDir::System); };
  EXPECT_FALSE(SetAsideGeneratedFile(file));  // nothing to move

  SaveGeneratedFile("a longer first version", file, false);
  const QFile::Permissions own = QFile::ReadOwner | QFile::WriteOwner;
  ASSERT_TRUE(QFile::setPermissions(native, own));
  const auto inodeOf = [](const QString& path) {
    struct stat st {};
    return ::stat(qPrintable(path), &st) == 0 ? st.st_ino : ino_t(0);
  };
  const ino_t inode = inodeOf(native);
  ASSERT_TRUE(SetAsideGeneratedFile(file));
  EXPECT_FALSE(QFileInfo::exists(native));
  SaveGeneratedFile("second", file, true);
  EXPECT_EQ(readFile(native), "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\nsecond");
  EXPECT_EQ(inodeOf(native), inode);
  EXPECT_EQ(QFile::permissions(native) & 0x7077, own);
  DropSetAsideGeneratedFile(file);  // nothing left to drop
  EXPECT_EQ(names(), QStringList{"page.html"});

  // A compile that writes nothing leaves nothing.
  ASSERT_TRUE(SetAsideGeneratedFile(file));
  DropSetAsideGeneratedFile(file);
  EXPECT_TRUE(names().isEmpty());

  // A file of two names, and a link, are deleted, never written over: the
  // other name and the linked file keep what they hold.
  const QString other = dir.filePath("other.html"), real = dir.filePath("real.html");
  writeFile(other, "shared");
  ASSERT_EQ(::link(qPrintable(other), qPrintable(native)), 0);
  EXPECT_FALSE(SetAsideGeneratedFile(file));
  SaveGeneratedFile("new", file, false);
  EXPECT_EQ(readFile(other), "shared");
  EXPECT_EQ(readFile(native), "new");
  QFile::remove(native);
  writeFile(real, "linked");
  ASSERT_TRUE(QFile::link(real, native));
  EXPECT_FALSE(SetAsideGeneratedFile(file));
  EXPECT_FALSE(QFileInfo(native).isSymLink());
  EXPECT_EQ(readFile(real), "linked");
  EXPECT_EQ(names(), (QStringList{"other.html", "real.html"}));
}

// The flush before a build's record is saved reaches the file system of a
// file or folder there, and answers false for a path that does not exist.
TEST(XmlText, FlushGeneratedFilesReachesTheFileSystemOfAPath) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  const std::string folder = FromNativePath(FromQString(dir.path())) + "/";
  SaveGeneratedFile("x", folder + "out.xml", false);
  EXPECT_TRUE(FlushGeneratedFiles(folder));
  EXPECT_TRUE(FlushGeneratedFiles(folder + "out.xml"));
  EXPECT_FALSE(FlushGeneratedFiles(folder + "missing/"));
}

TEST(XmlText, EightBitText) {
  EXPECT_TRUE(IsValidUtf8("plain é ✓ 𝄞"));
  EXPECT_FALSE(IsValidUtf8("\xE9t\xE9"));
  EXPECT_FALSE(IsValidUtf8("\xC0\xAF"));      // overlong
  EXPECT_FALSE(IsValidUtf8("\xED\xA0\x80"));  // surrogate
  EXPECT_FALSE(IsValidUtf8("\xE2\x82"));      // cut short
  EXPECT_EQ(EightBitToUtf8("caf\xC3\xA9"), "café");
  EXPECT_EQ(EightBitToUtf8("caf\xE9 \x80 \x96"), "café € –");
  using namespace std::string_literals;
  EXPECT_EQ(TextFileBytesToUtf8("\xFF\xFE"s
                                "a\0\xE9\0\x34\xD8\x1E\xDD!"s),
            "aé𝄞");  // odd byte dropped
  EXPECT_EQ(TextFileBytesToUtf8("\xFE\xFF"s
                                "\0a\0\xE9"s),
            "aé");
  EXPECT_EQ(TextFileBytesToUtf8("\xFF\xFE"s
                                "\x00\xD8"s),
            "\uFFFD");
  EXPECT_EQ(TextFileBytesToUtf8("\xEF\xBB\xBF"
                                "é"),
            "é");
  EXPECT_EQ(TextFileBytesToUtf8("\xE9"), "é");
}

}  // namespace
}  // namespace qx
