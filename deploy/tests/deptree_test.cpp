// The dependency tree and its "@.dep" file: reading and writing keep every
// line, deleted items drop out and the references are renumbered, the file
// lock keeps a second run off the folder, and the date rules that decide
// whether a page is stale.
#include "deploy/deptree.h"

#include <gtest/gtest.h>

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "deploy/buildlist.h"
#include "deploy/filedates.h"
#include "deploy/runstate.h"
#include "foundation/nativepath.h"
#include "foundation/pathfuncs.h"
#include "foundation/qtstring.h"
#include "foundation/testing/tempuser.h"
#include "foundation/testing/testutil.h"
#include "model/varpool.h"

namespace qx {
namespace {

// A file date some seconds from now.
std::uint32_t Dos(int seconds) {
  // A negative number gives a date in the past. The packed format counts in steps of two seconds,
  // so the tests keep their dates at least ten seconds apart.
  return static_cast<std::uint32_t>(DosDateOf(QDateTime::currentDateTime().addSecs(seconds)));
}

class DepTreeTest : public ::testing::Test {
protected:
  void SetUp() override {
    QDir().mkpath(user.Native("app"));
    // The closing backslash matters, since file names are appended directly, as in app + "@.dep".
    app = user.Studio("app") + "\\";
    list = std::make_unique<TBuildList>(blkProject, app);
  }

  std::string Read(const QString& rel) const {
    QFile f(user.Native(rel));
    // The marker differs from the contents the tests expect, so a missing file fails a comparison
    // instead of passing for an empty one.
    if (!f.open(QIODevice::ReadOnly)) return "<missing>";
    return f.readAll().toStdString();
  }
  void Write(const QString& rel, const std::string& text) const {
    // Opened without text mode, so the \r\n in the test data reaches the disk unchanged.
    QFile f(user.Native(rel));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(text.data(), static_cast<qint64>(text.size()));
  }
  static std::string Fixture(const std::string& name) {
    QFile f(ToQString(test::DataPath("b1/" + name)));
    // EXPECT and not ASSERT, because ASSERT returns without a value and does not compile in a
    // function that returns a string.
    EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << name;
    return f.readAll().toStdString();
  }
  // The file without its first line, which carries the time of saving.
  static std::string AfterHost(const std::string& text) { return text.substr(text.find('\n') + 1); }

  test::TempUser user;
  std::string app;
  // The trees get this as a plain pointer, so the list must outlive them. It does, as they are
  // locals of the test bodies.
  std::unique_ptr<TBuildList> list;
};

TEST_F(DepTreeTest, ANewFolderGetsTheHostLine) {
  TDepTree tree(app, list.get());
  // The constructor alone writes the file; Load has not run yet. The fields are kind, name, value
  // and references.
  EXPECT_EQ(Read("app/@.dep"), "100,host,0,\r\n");
  ASSERT_TRUE(tree.Load());
  ASSERT_NE(tree.Host(), nullptr);
  EXPECT_EQ(tree.Host()->Kind(), dkHost);
  // The file has one line but the count is 2, so Count() must not be read as the number of lines.
  EXPECT_EQ(tree.Count(), 2);
}

TEST_F(DepTreeTest, TheFileRoundTripsLineForLine) {
  const std::string fixture = Fixture("sample.dep");
  Write("app/@.dep", fixture);
  {
    TDepTree tree(app, list.get());
    ASSERT_TRUE(tree.Load());
    TDepItem* variable = tree.Find(dkVariableRead, "s:title");
    ASSERT_NE(variable, nullptr);
    // The file spells commas and line breaks inside a field as $comma; and $newline; because both
    // would otherwise split the line. Reading turns them back.
    EXPECT_EQ(variable->Value(), "Shop, the \nbest");
    TDepItem* page = tree.Find(dkPage, ":\\Shop\\home");
    ASSERT_NE(page, nullptr);
    // References are positions in the file counted from 1: the host is 1 and this page is 2.
    EXPECT_EQ(page->ChildIndices(), (std::vector<int>{3, 4, 5, 7}));
    EXPECT_EQ(tree.Find(dkPageFile, ":\\Shop\\home.qxpa")->ParentIndices(), std::vector<int>{2});
    // Lookups ignore the case of names.
    EXPECT_EQ(tree.Find(dkPage, ":\\shop\\HOME"), page);
    tree.Save();
  }
  const std::string saved = Read("app/@.dep");
  EXPECT_EQ(AfterHost(saved), AfterHost(fixture));
  // The host line carries the time of saving, two units on.
  const std::string host = saved.substr(0, saved.find('\n'));
  ASSERT_EQ(host.rfind("100,host,", 0), 0u) << host;
  // "100,host," has 9 characters, so the stamp starts at index 9, and stoll stops at the comma
  // after it. The tolerance of 4 leaves room for the clock moving on between saving and checking.
  const long long stamp = std::stoll(host.substr(9));
  EXPECT_NEAR(static_cast<double>(stamp), static_cast<double>(FileDateNow() + 2), 4.0);
  // The cut at \n leaves the \r in place, and a blank follows each reference, hence ",2 " before
  // it.
  EXPECT_EQ(host.substr(host.size() - 4), ",2 \r");
}

TEST_F(DepTreeTest, DeletedItemsLeaveTheFileAndReferencesAreRenumbered) {
  Write("app/@.dep", Fixture("sample.dep"));
  {
    TDepTree tree(app, list.get());
    ASSERT_TRUE(tree.Load());
    TDepItem* page = tree.Find(dkPage, ":\\Shop\\home");
    // The output goes, and with it its build list entry is obsolete.
    list->Add("home.html", 0);
    // The page was the only parent of the output, so removing the reference deletes the item as
    // well and marks the build list entry of the same name as obsolete.
    page->RemoveChild(tree.Find(dkOutput, "home.html"));
    EXPECT_EQ(tree.Find(dkOutput, "home.html"), nullptr);
    EXPECT_TRUE(list->Find("home.html")->Obsolete);
    // A name with commas and line breaks survives.
    TDepItem* link = page->AddDependency(dkInputFile, ":\\Shop\\a,b\nc.css");
    ASSERT_NE(link, nullptr);
    // Both \r\n and a lone \r become \n, so a value has one form whichever line ends it came with.
    link->SetValue("x\r\ny\rz");
    EXPECT_EQ(link->Value(), "x\ny\nz");
    tree.Save();
  }
  // The output stood at position 5. Without it the panel moves from 6 to 5 and the image from 7 to
  // 6, and the new style sheet becomes 7. The page's references 3 4 5 7 therefore turn into 3 4 6
  // 7, and the page file now points to 5.
  const std::string saved = AfterHost(Read("app/@.dep"));
  EXPECT_EQ(saved,
            "210,:\\Shop\\home,home.html,3 4 6 7 \r\n"
            "220,:\\Shop\\home.qxpa,myhost#1234567,5 \r\n"
            "310,s:title,Shop$comma; the $newline;best,\r\n"
            "220,\\cpn\\panel.qxel,,\r\n"
            "240,img\\logo.txt<--:\\Shop\\home.qxpa:,:\\Shop\\img\\logo.txt,\r\n"
            "250,:\\Shop\\a$comma;b$newline;c.css,x$newline;y$newline;z,\r\n");
  TDepTree again(app, list.get());
  ASSERT_TRUE(again.Load());
  EXPECT_NE(again.Find(dkInputFile, ":\\Shop\\a,b\nc.css"), nullptr);
}

TEST_F(DepTreeTest, ALockedFileRefusesASecondRun) {
  // Load takes the lock and Save gives it up. A refused Load leaves the second tree without a
  // lock, and the same object can load once the first has saved.
  TDepTree first(app, list.get());
  ASSERT_TRUE(first.Load());
  EXPECT_TRUE(first.Locked());
  TDepTree second(app, list.get());
  EXPECT_FALSE(second.Load());
  EXPECT_FALSE(second.Locked());
  // Saving lets go of the file.
  first.Save();
  EXPECT_FALSE(first.Locked());
  EXPECT_TRUE(second.Load());
}

TEST_F(DepTreeTest, ADamagedLineEndsTheRead) {
  Write("app/@.dep", "100,host,0,2 \r\n210,:\\Shop\\home,home.html,\r\nno commas here\r\n230,x.html,,\r\n");
  TDepTree tree(app, list.get());
  // The line without commas makes Load return false and stops the reading there. The page before
  // it stays in the tree; the output after it is not read, although its own line is sound.
  EXPECT_FALSE(tree.Load());
  EXPECT_NE(tree.Find(dkPage, ":\\Shop\\home"), nullptr);
  EXPECT_EQ(tree.Find(dkOutput, "x.html"), nullptr);
}

TEST_F(DepTreeTest, AHostStampFarFromTheFileDateGivesATimeOffset) {
  // A project moved to another machine: every stored date moved with it.
  Write("app/@.dep", "100,host,1000,2 \r\n210,:\\Shop\\home,home.html,3 \r\n220,:\\Shop\\home.qxpa,me#5000,\r\n");
  TDepTree tree(app, list.get());
  ASSERT_TRUE(tree.Load());
  // With F as the date of the file on disk, the offset is 1000 - F. The stored 5000 then reads as
  // 5000 - (1000 - F) = F + 4000, so it keeps its distance of 4000 from the host stamp.
  const std::int64_t offset = 1000 - FileDateOf(app + "@.dep");
  EXPECT_EQ(tree.TimeOffset(), offset);
  EXPECT_EQ(tree.Find(dkPageFile, ":\\Shop\\home.qxpa")->StoredDate(), 5000 - offset);
}

// A file's date is its modification time in local time, packed, as the
// toolkit's file information gives it; folders and what is not there have none.
TEST_F(DepTreeTest, AFileDateIsTheLocalTimeOfTheFileAndFoldersHaveNone) {
  Write("plain.txt", "x");
  Write("caf\u00e9 \u00fc.txt", "y");
  Write("old.txt", "z");
  QDir().mkpath(user.Native("folder"));
  ASSERT_TRUE(QFile::link(user.Native("plain.txt"), user.Native("link.txt")));
  ASSERT_TRUE(QFile::link(user.Native("gone.txt"), user.Native("dangling.txt")));
  // An hour back, so a function that returned the present time would fail on this file.
  ASSERT_TRUE(SetFileDate(user.Studio("plain.txt"), Dos(-3601)));
  QFile old(user.Native("old.txt"));
  ASSERT_TRUE(old.open(QIODevice::ReadWrite));
  // 1975 lies before 1980, where the packed format begins. The file exists but its date cannot be
  // expressed, so the result is 0, unlike the -1 for folders and missing files.
  ASSERT_TRUE(old.setFileTime(QDateTime(QDate(1975, 6, 1), QTime(12, 0)), QFileDevice::FileModificationTime));
  old.close();
  const struct {
    QString name;
    std::int64_t expected;  // -2: what the toolkit reads
  } cases[] = {
      {"plain.txt", -2}, {"caf\u00e9 \u00fc.txt", -2}, {"link.txt", -2},     {"old.txt", 0},
      {"folder", -1},    {"missing.txt", -1},          {"dangling.txt", -1},
  };
  for (const auto& c : cases) {
    const std::int64_t date = FileDateOf(user.Studio(c.name));
    if (c.expected == -2) {
      EXPECT_EQ(date, DosDateOf(QFileInfo(user.Native(c.name)).lastModified())) << c.name.toStdString();
      EXPECT_GT(date, 0) << c.name.toStdString();
    } else {
      EXPECT_EQ(date, c.expected) << c.name.toStdString();
    }
  }
  // A link gives the date of its target, which is also why the dangling one has none.
  EXPECT_EQ(FileDateOf(user.Studio("link.txt")), FileDateOf(user.Studio("plain.txt")));
  EXPECT_EQ(FileDateOf(""), -1);
}

TEST_F(DepTreeTest, APageIsOutOfDateWhenAnInputIsNewerThanItsOutput) {
  TDepTree tree(app, list.get());
  ASSERT_TRUE(tree.Load());
  Write("app/home.html", "x");
  // The output is 50 seconds old, between old.css at 100 seconds and new.css written just now.
  // Only the second is newer than the output.
  ASSERT_TRUE(SetFileDate(app + "home.html", Dos(-50)));
  Write("old.css", "y");
  ASSERT_TRUE(SetFileDate(user.Studio("old.css"), Dos(-100)));
  Write("new.css", "z");
  // Makes a page under the host whose value names its output, with at most one input file. Each
  // case uses its own key, so the inputs of one do not count for another.
  const auto page = [&](const std::string& key, const std::string& output, const std::string& input) {
    TDepItem* item = tree.Host()->AddDependency(dkPage, key);
    item->SetValue(output);
    if (!input.empty()) item->AddDependency(dkAbsoluteFile, user.Studio(ToQString(input)));
    return item;
  };
  // No output yet.
  EXPECT_TRUE(page(":\\Shop\\a", "missing.html", "")->IsOutOfDate());
  EXPECT_FALSE(page(":\\Shop\\b", "home.html", "old.css")->IsOutOfDate());
  TDepItem* stale = page(":\\Shop\\c", "home.html", "new.css");
  EXPECT_TRUE(stale->IsOutOfDate());
  // ReasonName tells which input made the page stale, here the full path of the newer file.
  EXPECT_EQ(stale->ReasonName(), user.Studio("new.css"));
  // An input that is gone counts as changed just now.
  EXPECT_TRUE(page(":\\Shop\\d", "home.html", "gone.css")->IsOutOfDate());
}

TEST_F(DepTreeTest, AChangedVariableReadMakesThePageStale) {
  TDepTree tree(app, list.get());
  ASSERT_TRUE(tree.Load());
  Write("app/home.html", "x");
  // The output has to exist, or the page would be stale for that reason and the variable would
  // prove nothing.
  ASSERT_TRUE(SetFileDate(app + "home.html", Dos(-50)));
  TDepItem* page = tree.Host()->AddDependency(dkPage, ":\\Shop\\home");
  page->SetValue("home.html");
  // Line breaks do not count.
  VarPool().SetVariable("s:title", "one\r\ntwo", ' ');
  // The value stored with the dependency is the one the page was built with. It is compared with
  // the present value in the pool, so the page turns stale without a change to a file.
  page->AddDependency(dkVariableRead, "s:title")->SetValue("one\ntwo");
  EXPECT_FALSE(page->PreviewOrVariableNewer());
  EXPECT_FALSE(page->IsOutOfDate());
  VarPool().SetVariable("s:title", "three", ' ');
  EXPECT_TRUE(page->PreviewOrVariableNewer());
  // The pool is not part of the fixture, so the variable is cleared here to keep it out of later
  // tests.
  VarPool().ClearScope(1);
}

TEST_F(DepTreeTest, ALongChainCountsAsChanged) {
  TDepTree tree(app, list.get());
  ASSERT_TRUE(tree.Load());
  Write("app/home.html", "x");
  // The output is 10 seconds old and the chain files 100, so no file is newer and only the length
  // of the chain can make a page stale.
  ASSERT_TRUE(SetFileDate(app + "home.html", Dos(-10)));
  QDir().mkpath(user.Native("defs"));
  // A chain of old definition files: short, the page is current; past the
  // visit limit, it counts as changed.
  const auto chain = [&](const std::string& key, int length) {
    TDepItem* page = tree.Host()->AddDependency(dkPage, key);
    page->SetValue("home.html");
    TDepItem* at = page;
    for (int i = 0; i < length; ++i) {
      // The length is part of the file name, so the chains of 20 and 1200 share no files and no
      // items.
      const QString rel = QString("defs/%1-%2.qxel").arg(length).arg(i);
      if (!QFile::exists(user.Native(rel))) {
        Write(rel, "d");
        EXPECT_TRUE(SetFileDate(user.Studio(rel), Dos(-100)));
      }
      // Each file hangs below the one before it, so the depth grows by one per step and the check
      // has to go down the whole chain.
      at = at->AddDependency(dkPageFile, user.Studio(rel));
    }
    return page;
  };
  EXPECT_FALSE(chain(":\\Shop\\short", 20)->IsOutOfDate());
  EXPECT_TRUE(chain(":\\Shop\\long", 1200)->IsOutOfDate());
}

TEST_F(DepTreeTest, LinksAreNormalisedAgainstThePageBeingCompiled) {
  TDepTree tree(app, list.get());
  ASSERT_TRUE(tree.Load());
  // Relative links are resolved against the folder of this page, :\Shop\catalog, so it has to be
  // set before NormalizeLink is called.
  BuildRun().CompilingPageFile = ":\\Shop\\catalog\\detail.qxpa";
  TDepItem* page = tree.Host()->AddDependency(dkPage, ":\\Shop\\catalog\\detail");
  struct Case {
    std::string link, key;
  };
  const Case cases[] = {
      {"..\\home?x=1#top<--page:/a", ":\\Shop\\home#top<--page:/a"},
      {"other<--p", ":\\Shop\\catalog\\other<--p"},
      {":\\Shop\\home<--p", ":\\Shop\\home<--p"},
      {"http://x.org/a<--p", ""},
      {"pic.gif<--p", ""},
      {"$if(a,b,c)<--p", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(page->NormalizeLink(c.link), c.key) << c.link;
  // A language alternate links from its page's place, not from the variant folder.
  BuildRun().CompilingPageFile = ":\\Shop\\catalog\\detail\\_.de.qxpa";
  EXPECT_EQ(page->NormalizeLink("other<--p"), ":\\Shop\\catalog\\other<--p");
  BuildRun().CompilingPageFile = ":\\Shop\\catalog\\detail.qxpa";
  // A link with an empty key creates no item, so AddDependency returns null and a caller has to
  // expect that. A bare anchor belongs to the page itself and gets the page's full name in front.
  EXPECT_EQ(page->AddDependency(dkLink, "pic.gif<--p"), nullptr);
  EXPECT_EQ(page->AddDependency(dkAnchor, "#top")->Name(), ":\\Shop\\catalog\\detail#top");
  // The run state outlives the test, and a page left in it would become the base for links in
  // later tests.
  BuildRun().CompilingPageFile.clear();
}

}  // namespace
}  // namespace qx
