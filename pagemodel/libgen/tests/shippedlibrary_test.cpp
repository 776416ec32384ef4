// The element library as committed in library/cpn: exactly what the writer
// gives, byte for byte; every element file read back without an error and
// written again unchanged; the standard definitions found where the cache
// keeps them; and the maintenance directives of the four views. The library
// is the one the studio finds by itself from the build tree: no settings, a
// fresh home folder.
#include "pagemodel/libgen/shippedlibrary.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <algorithm>
#include <map>

#include "foundation/eventlog.h"
#include "foundation/nativepath.h"
#include "foundation/pathfuncs.h"
#include "foundation/pathorganizer.h"
#include "foundation/qtstring.h"
#include "foundation/testing/tempuser.h"
#include "foundation/vocabulary.h"
#include "model/builtindefs.h"
#include "model/element.h"
#include "model/elementloader.h"
#include "model/elementsaver.h"
#include "model/libcash.h"
#include "model/libmaint.h"
#include "model/page.h"

namespace qx {
namespace {

// The path comes from the source root fixed at compile time, so the tests read the folder in the
// source tree whatever the working directory is.
const QString kCommitted = QStringLiteral(QX_SOURCE_ROOT "/library/cpn");

// Every file below a folder, relative to it, with its bytes.
std::map<std::string, QByteArray> Files(const QString& folder) {
  std::map<std::string, QByteArray> files;
  const QDir root(folder);
  // On Unix a name with a leading dot counts as hidden, and QDir::Files alone skips it. The view
  // names used below, such as .maint.basic, begin with a dot, so without QDir::Hidden files named
  // that way would be missing from the map.
  QDirIterator it(folder, QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
  while (it.hasNext()) {
    const QString path = it.next();
    QFile f(path);
    // ASSERT macros work only in functions returning void, so a file that cannot be opened is
    // reported here and stays in the map with empty bytes.
    EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << path.toStdString();
    files[root.relativeFilePath(path).toStdString()] = f.readAll();
  }
  return files;
}

// Copies the texts in log order. The tests compare the whole vector with an empty one, so a
// failure prints the messages themselves and not just their number.
std::vector<std::string> Logged() {
  std::vector<std::string> out;
  TVantorEventHandler* log = GetEventHandler();
  for (int i = 0; i < log->Count(); ++i) out.push_back(log->GetItem(i)->Text());
  return out;
}

class ShippedLibraryTest : public testing::Test {
protected:
  // Runs once for the suite, so its tests share one set of definitions and one definition cache.
  static void SetUpTestSuite() {
    InstallPageElementFactory();
    BuildBaseDefinitions();
    LoadElementTypeDefinitions();
  }
  // Takes away what could point to another library, the environment variable and a path organizer
  // left from before, and empties the log so that a test sees the messages of its own run.
  void SetUp() override {
    qunsetenv("QX_INSTALL_DIR");
    SetPathOrganizer(nullptr);
    GetEventHandler()->ResetClearLock();
    GetEventHandler()->Clear();
  }
  // The maintainer and the path organizer are reached through global functions, so directives or
  // paths left by one test would reach the next.
  void TearDown() override {
    LibMaintainer().Clear();
    SetPathOrganizer(nullptr);
  }

  static std::string Library() { return PathOrganizer().GetLibraryDir(); }

  // GoogleTest makes a new fixture object for each test, so this is built before SetUp and
  // destroyed after TearDown.
  test::TempUser user;
};

TEST_F(ShippedLibraryTest, TheStudioFindsTheCommittedLibraryWithoutSettings) {
  EXPECT_EQ(ToNativePath(PathStripBackslash(Library())), QDir::cleanPath(QX_SOURCE_ROOT "/library").toStdString());
  EXPECT_TRUE(QFileInfo(ToQString(ToNativePath(ResolveNotationPath("\\cpn\\panel.qxel", false)))).isFile());
}

// Compares in both directions, names first and then bytes. The total at the end is 24 + 4 * 2 + 3
// * 2 + 5 = 43 files, so a change to the library's contents has to change that sum too.
TEST_F(ShippedLibraryTest, TheCommittedFolderIsWhatTheWriterWrites) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  const std::vector<std::string> written = WriteShippedLibrary(FromNativePath(dir.path().toStdString()));
  EXPECT_EQ(Logged(), std::vector<std::string>{});

  const std::map<std::string, QByteArray> made = Files(dir.path() + "/cpn");
  const std::map<std::string, QByteArray> committed = Files(kCommitted);
  std::vector<std::string> names;
  for (const auto& [name, bytes] : made) names.push_back(name);
  // The map already gives its names sorted, while the writer answers in its own order. Duplicates
  // survive the sort, so a file answered twice makes the two lists differ.
  std::vector<std::string> sorted = written;
  std::sort(sorted.begin(), sorted.end());
  EXPECT_EQ(sorted, names) << "the writer answers what it wrote";

  for (const auto& [name, bytes] : made) {
    const auto at = committed.find(name);
    if (at == committed.end())
      ADD_FAILURE() << name << " is not committed: run the target qx_library_cpn";
    else
      EXPECT_TRUE(at->second == bytes) << name << " differs from what the writer gives: run the target qx_library_cpn";
  }
  // The loop above cannot see a file that stayed in the committed folder after the writer stopped
  // making it; this one does.
  for (const auto& [name, bytes] : committed)
    EXPECT_TRUE(made.count(name)) << name << " is committed but not written by the writer";
  // The standard definitions, the components with their icons, the folders' icons, the views.
  EXPECT_EQ(made.size(), 24u + 4 * 2 + 3 * 2 + 5);
}

TEST_F(ShippedLibraryTest, EveryElementFileReadsWithoutAnErrorAndWritesBackTheSame) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  int read = 0;
  for (const auto& [name, bytes] : Files(kCommitted)) {
    if (!QString::fromStdString(name).endsWith(".qxel")) continue;
    // Emptied for each file, so that a message is reported under the name of the file that caused
    // it.
    GetEventHandler()->Clear();
    // The map's names use "/", the loader takes a notation path: "forms/LoginForm.qxel" becomes
    // "\cpn\forms\LoginForm.qxel".
    const std::string libraryPath = "\\cpn\\" + BackslashesForSlashes(name);
    // Read as a copy would be, without the cache; the page's definition as a page.
    const int kind = name == "page.qxel" ? 2 : 0;
    TElementLoader loader(nullptr, nullptr, kind, libraryPath, false, "", false);
    // TakeResult hands the element over to this NodePtr, which frees it at the end of the round.
    // The cached loads in the later tests use Result and leave the element where it is.
    NodePtr<TBaseElement> root = loader.TakeResult();
    ASSERT_NE(root, nullptr) << name;
    EXPECT_EQ(Logged(), std::vector<std::string>{}) << name;
    ASSERT_NE(root->GetBase(), nullptr) << name;
    EXPECT_TRUE(root->GetBase()->IsStandardDefinition()) << name;

    // Only the bare file name is kept, so the copies lie flat in the temporary folder. Each one is
    // read back before the next is written.
    const std::string again = FromNativePath(dir.path().toStdString()) + "\\" + ExtractFileName(libraryPath);
    TElementSaver::Create(root.get(), true, again);
    QFile f(ToQString(ToNativePath(again)));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << name;
    EXPECT_TRUE(f.readAll() == bytes) << name << " is written differently after reading";
    ++read;
  }
  // The 24 standard definitions and the 4 components. Without this count the test would pass on an
  // empty folder.
  EXPECT_EQ(read, 28);
}

TEST_F(ShippedLibraryTest, TheComponentsHoldWhatTheyAreNamedFor) {
  struct Case {
    const char* file;
    const char* kind;
    std::vector<std::string> children;
  } const cases[] = {
      {"\\cpn\\navigation\\NavigationBar.qxel", "panel", {"ToHome", "ToCatalog", "ToContact"}},
      {"\\cpn\\forms\\LoginForm.qxel", "form", {"UserLabel", "User", "PasswordLabel", "Password", "LogIn"}},
      {"\\cpn\\forms\\SearchBox.qxel", "form", {"Query", "Go"}},
      {"\\cpn\\layout\\TwoColumns.qxel", "panel", {"Side", "Main"}},
  };
  for (const Case& c : cases) {
    // With the cache switched on, the element stays in the cache after the loader is gone; the
    // lookup below must give the very same pointer.
    TElementLoader loader(nullptr, nullptr, 0, c.file, true, "", false);
    TBaseElement* component = loader.Result();
    ASSERT_NE(component, nullptr) << c.file;
    EXPECT_EQ(LibCash()->Find(c.file), component) << "read once and kept: " << c.file;
    EXPECT_EQ(ElementKindName(component->GetElementType()), c.kind) << c.file;
    std::vector<std::string> names;
    for (int i = 0; i < component->Children().Count(); ++i) {
      TBaseElement* child = component->Children().GetElement(i);
      names.push_back(child->GetName());
      EXPECT_NE(child->GetIdNumber(), 0u) << child->GetName();
    }
    EXPECT_EQ(names, c.children) << c.file;
    // The icon's name is the full file name with ".icon" added, as in LoginForm.qxel.icon. That
    // ending names no image format, so BMP is passed explicitly. An image that fails to load has
    // size 0 x 0, so this check covers a missing file as well.
    EXPECT_TRUE(QImage(ToQString(ToNativePath(ResolveNotationPath(c.file, false))) + ".icon", "BMP").size() ==
                QSize(16, 16))
        << "an icon beside " << c.file;
  }
  EXPECT_EQ(Logged(), std::vector<std::string>{});
  TElementLoader loader(nullptr, nullptr, 0, "\\cpn\\forms\\LoginForm.qxel", true, "", false);
  TBaseElement* login = loader.Result();
  ASSERT_NE(login, nullptr);
  EXPECT_EQ(login->Children().FindByName("Password")->GetSubValue("kind"), "Password");
  EXPECT_EQ(login->GetSubValue("method"), "Post");
  EXPECT_EQ(login->Children().FindByName("LogIn")->GetSubValue("value"), "Log in");
}

TEST_F(ShippedLibraryTest, TheStandardDefinitionsAreTheCachedOnes) {
  // Taken before the loads and compared after them, since earlier tests in the suite may already
  // have added components to the cache.
  const int cached = LibCash()->Count();
  for (const char* type : BaseElementTypes()) {
    const std::string file = std::string("\\cpn\\") + type + ".qxel";
    TElementLoader loader(nullptr, nullptr, 0, file, true, "", false);
    EXPECT_EQ(loader.Result(), LibCash()->Find(file)) << file;
    EXPECT_EQ(loader.Result(), StandardDefinition(ElementKindFromName(type))) << file;
  }
  EXPECT_EQ(Logged(), std::vector<std::string>{});
  EXPECT_EQ(LibCash()->Count(), cached) << "no second copy of a standard definition";
}

TEST_F(ShippedLibraryTest, TheViewsHideWhatTheirDirectivesSay) {
  // The components and their folders must stay visible in each view, even in .maint.custom, which
  // hides the standard definitions asked for there.
  const std::vector<std::string> components = {"\\cpn\\navigation\\NavigationBar.qxel",
                                               "\\cpn\\forms\\LoginForm.qxel",
                                               "\\cpn\\forms\\SearchBox.qxel",
                                               "\\cpn\\layout\\TwoColumns.qxel",
                                               "\\cpn\\navigation",
                                               "\\cpn\\forms",
                                               "\\cpn\\layout"};
  struct Case {
    const char* view;
    std::vector<std::string> shown, hidden;
  } const cases[] = {
      {"",
       {"\\cpn\\panel.qxel", "\\cpn\\script.qxel", "\\cpn\\object.qxel"},
       {"\\cpn\\page.qxel", "\\cpn\\condition.qxel"}},
      {".maint.basic",
       {"\\cpn\\panel.qxel", "\\cpn\\form.qxel", "\\cpn\\editbox.qxel", "\\cpn\\button.qxel", "\\cpn\\text.qxel"},
       {"\\cpn\\page.qxel", "\\cpn\\condition.qxel", "\\cpn\\script.qxel", "\\cpn\\html.qxel", "\\cpn\\object.qxel"}},
      {".maint.imediate",
       {"\\cpn\\panel.qxel", "\\cpn\\script.qxel", "\\cpn\\html.qxel", "\\cpn\\condpanel.qxel"},
       {"\\cpn\\page.qxel", "\\cpn\\object.qxel", "\\cpn\\xsltemplate.qxel", "\\cpn\\dummy.qxel"}},
      {".maint.full",
       {"\\cpn\\panel.qxel", "\\cpn\\object.qxel", "\\cpn\\xsltemplate.qxel", "\\cpn\\dummy.qxel"},
       {"\\cpn\\page.qxel", "\\cpn\\condition.qxel"}},
      {".maint.custom", {}, {"\\cpn\\panel.qxel", "\\cpn\\button.qxel", "\\cpn\\object.qxel", "\\cpn\\page.qxel"}},
  };
  // The views are loaded one after another without a Clear in between, so Load has to replace the
  // directives of the view before. "\cpn\script.qxel" shows it: hidden in .maint.basic, it must be
  // visible again in .maint.imediate.
  for (const Case& c : cases) {
    GetEventHandler()->Clear();
    LibMaintainer().Load(c.view);
    EXPECT_EQ(Logged(), std::vector<std::string>{}) << c.view;
    for (const std::string& path : components)
      EXPECT_FALSE(LibMaintainer().IsPathHidden(path)) << c.view << " " << path;
    for (const std::string& path : c.shown) EXPECT_FALSE(LibMaintainer().IsPathHidden(path)) << c.view << " " << path;
    for (const std::string& path : c.hidden) EXPECT_TRUE(LibMaintainer().IsPathHidden(path)) << c.view << " " << path;
    // The explorer asks with absolute paths.
    EXPECT_TRUE(LibMaintainer().IsPathHidden(PathAppendBackslash(Library()) + "cpn\\page.qxel")) << c.view;
  }
}

}  // namespace
}  // namespace qx
